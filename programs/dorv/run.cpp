#include "run.h"

#include "core/exchange/dorvfiles.h"
#include "input.h"
#include "report.h"
#include "state.h"
#include "tables.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>

namespace quelmora::dorv {

namespace {

// Error reports of the Bessel routines of real order; created only when one is reported.
constexpr const char* BesselLogFileName = "BESSEL.W";

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
            == std::tolower(static_cast<unsigned char>(y));
    });
}

// The input is read whole, but never beyond this: far more than any input holds (25 wells with
// some hundred thousand times), and a bound for an input that is a link to an endless device.
constexpr std::streamsize MaxInputBytes = std::streamsize { 64 } << 20;

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AbnormalEnd("cannot open " + path);
    std::string content;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        content.append(chunk, static_cast<size_t>(in.gcount()));
        if (static_cast<std::streamsize>(content.size()) > MaxInputBytes)
            throw AbnormalEnd(path + " is larger than " + std::to_string(MaxInputBytes) + " bytes");
    }
    if (in.bad())
        throw AbnormalEnd("cannot read " + path);
    return content;
}

// A run that refused its input (missing, unreadable, too large) never opened the report: the
// report of an earlier run, left beside it, would pass for this run's to a caller that reads it.
void RemoveEarlierReport(const std::string& path, std::ostream& err)
{
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        return;
    std::filesystem::remove(path, ec);
    if (ec)
        err << "DORV-v2: cannot remove " << path << ": " << ec.message() << '\n';
}

} // namespace

std::string ResolveInFolder(const std::string& folder, const std::string& name)
{
    const std::string exact = folder + name;
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    for (const auto& entry :
        std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (SameIgnoringCase(entryName, name))
            return folder + entryName;
    }
    return exact;
}

int RunDorv(const std::string& folder, double timeLimit, std::ostream* errors)
{
    std::ostream& err = errors ? *errors : std::cerr;
    OutputFile out;
    OutputFile besselLog;
    std::string failure;
    try {
        const std::string content = ReadWholeFile(ResolveInFolder(folder, DorvInputFileName));
        // From here on an older report can never be mistaken for this run's.
        out.Open(folder + DorvOutputFileName);
        besselLog.OpenOnFirstRecord(folder + BesselLogFileName);
        InputFile in(content);
        DorvState s;
        if (timeLimit > 0)
            s.Deadline = std::chrono::steady_clock::now()
                + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(timeLimit));
        ReadRunInput(s, in, out);
        for (s.IWELL = 1; s.IWELL <= s.NOBWC + 1; ++s.IWELL) {
            if (s.IWELL >= 2)
                ReadObservationWell(s, in, out);
            WellTurn(s, out, besselLog);
        }
        out.Close();
        besselLog.Close();
        return ExitNormal;
    } catch (const StopRun&) {
        try {
            out.Close();
        } catch (const AbnormalEnd& e) {
            err << "DORV-v2: " << e.what() << '\n';
            return ExitAbnormal;
        }
        return ExitStopped;
    } catch (const AbnormalEnd& e) {
        failure = e.what();
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    err << "DORV-v2: " << failure << '\n';
    // The tables written so far must not pass for a whole run: the report says it ended here.
    const bool reportOpened = out.IsOpen();
    try {
        if (reportOpened)
            out.Record(" PROGRAM ENDED ABNORMALLY: " + failure);
        out.Close();
    } catch (const AbnormalEnd&) { }
    if (!reportOpened)
        RemoveEarlierReport(folder + DorvOutputFileName, err);
    return ExitAbnormal;
}

} // namespace quelmora::dorv
