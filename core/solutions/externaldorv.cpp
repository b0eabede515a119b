#include "externaldorv.h"

#include "checked.h"
#include "core/exchange/dorvfiles.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/platform/process.h"
#include "core/testdata/testfiles.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "valueorigin.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <signal.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quelmora::schema {

namespace {

// 4 pi, as the drawdown scaling holds it.
constexpr double FourPiConstant = 12.56637061435916;

// The drawdown of a report row starts at this character (0-based) of the row with its leading
// blanks removed: a time field of 10 characters and 4 blanks come first.
constexpr size_t DrawdownColumn = 14;

// The header record of a computed well's table in the dimensional report.
constexpr std::string_view TableHeader = "TIME        DRAWDOWN";

constexpr std::string_view RunFolderPrefix = "quelmora-dorv-";

// A private folder under the system's temporary folder, removed with its contents at the end.
// Its name carries the process id, so that a process killed during a run leaves a folder that
// the next process to run DORV-v2 recognises and removes.
class RunFolder
{
public:
    RunFolder()
    {
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        static std::once_flag swept;
        std::call_once(swept, [&base] { RemoveDeadRunFolders(base.string()); });
        std::string pattern
            = (base / (std::string(RunFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
                  .string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern + "/";
    }
    ~RunFolder()
    {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Items of a report in free format: an item ends at a comma or at a line end, leading blanks
// skipped.
std::vector<std::string> ReportItems(const std::string& report)
{
    std::vector<std::string> items;
    for (const std::string& lineText : text::SplitLines(report)) {
        const std::string_view line = lineText;
        size_t start = 0;
        for (;;) {
            const size_t comma = line.find(',', start);
            std::string_view item = line.substr(start, comma - start);
            const size_t first = item.find_first_not_of(' ');
            items.emplace_back(
                first == std::string_view::npos ? std::string_view() : item.substr(first));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    return items;
}

std::string_view Trimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The drawdown of a row "time    drawdown" (leading blanks removed), or nothing when the row is
// not a time followed by a finite number starting at the drawdown column.
std::optional<double> RowDrawdown(std::string_view row)
{
    if (row.size() <= DrawdownColumn || !text::ParseDouble(Trimmed(row.substr(0, DrawdownColumn))))
        return std::nullopt;
    const auto drawdown = text::ParseDouble(Trimmed(row.substr(DrawdownColumn)));
    if (!drawdown || !std::isfinite(*drawdown))
        return std::nullopt;
    return drawdown;
}

std::string DorvProgramPath(const Session& session)
{
    const std::string folder = session.Folders.ResourceFolder.empty()
        ? platform::ResourceFolder()
        : session.Folders.ResourceFolder;
    return folder + dorv::DorvProgramName;
}

// The DORV-v2 of a thread that serves its runs from one loaded image, started at the thread's
// first run and ended with the thread: a start of the program costs several times a run of it.
struct DorvServer
{
    std::string program;
    platform::LineServer server;
    // Servers in a row that could not be started, died or answered out of step: after a few the
    // thread starts the program for every run, as without a server.
    int failures = 0;
};
constexpr int DorvServerFailuresAllowed = 3;

// "x N": the run's child exited with status N; "s N": signal N ended it.
std::optional<platform::ProcessResult> ParseServerReply(std::string_view reply)
{
    if (reply.size() < 3 || (reply[0] != 'x' && reply[0] != 's') || reply[1] != ' ')
        return std::nullopt;
    int value = -1;
    const char* end = reply.data() + reply.size();
    const auto [last, err] = std::from_chars(reply.data() + 2, end, value);
    if (err != std::errc() || last != end || value < 0 || value > 255)
        return std::nullopt;
    platform::ProcessResult result;
    if (reply[0] == 'x') {
        result.outcome = platform::ProcessResult::Outcome::Exited;
        result.exitStatus = value;
    } else {
        result.outcome = platform::ProcessResult::Outcome::Signalled;
        result.signal = value;
    }
    return result;
}

// The run in folder by this thread's server, with the time limit and the stop of a started
// program; nothing when the server cannot take it (the caller then starts the program itself).
std::optional<platform::ProcessResult> RunByServer(
    const std::string& program, const std::string& folder, const std::stop_token& stop)
{
    thread_local DorvServer t;
    // The server takes absolute folders, one per line.
    if (folder.empty() || folder.front() != '/' || folder.find('\n') != std::string::npos)
        return std::nullopt;
    if (t.program != program) {
        t.server.End();
        t.program = program;
        t.failures = 0;
    }
    if (t.failures >= DorvServerFailuresAllowed)
        return std::nullopt;
    if (!t.server.Running()) {
        // The server works in a folder removed once it has started: a program that took the
        // argument for an ordinary start would find no input there and could write nothing.
        const RunFolder serverFolder;
        if (serverFolder.path().empty()
            || !t.server.Start(program, { dorv::DorvServeArgument }, serverFolder.path())) {
            ++t.failures;
            return std::nullopt;
        }
    }
    platform::ProcessResult result;
    std::string reply;
    switch (t.server.Ask(folder, DorvTimeLimit, stop, reply)) {
    case platform::LineServer::Outcome::Answered:
        if (const auto answered = ParseServerReply(reply)) {
            t.failures = 0;
            result = *answered;
            if (stop.stop_requested())
                result.outcome = platform::ProcessResult::Outcome::Stopped;
            return result;
        }
        t.server.End();
        break;
    case platform::LineServer::Outcome::TimedOut:
        result.outcome = platform::ProcessResult::Outcome::TimedOut;
        return result;
    case platform::LineServer::Outcome::Stopped:
        result.outcome = platform::ProcessResult::Outcome::Stopped;
        return result;
    case platform::LineServer::Outcome::Failed:
        break;
    }
    ++t.failures;
    return std::nullopt;
}

int ItemLine(const std::string& path, int index)
{
    const auto item = ItemAt(path, index);
    return item ? item->first : 0;
}

// After the drawdown program stopped at a check of its input: the value of the test that its
// checks of the aquifer thickness, the unsaturated zone and the well lines refuse (the same
// checks, in its order, on the values WriteDorvInput writes), named where the test's file holds
// it. A screen outside the
// aquifer, or with its top not above its bottom, is put down to its depth ("disttop.at") when
// the depth lies outside the aquifer, else to its length ("screen.at"). Nothing when the refusal
// lies elsewhere (the aquifer parameters, a numeric failure) or the file gave no value.
std::optional<text::FileError> RefusedTestValue(const Session& session, int i, int j)
{
    const TestData& test = session.Test;
    const float bb = test.Thickness;
    const auto screen
        = [&](int index, float depth, float length) -> std::optional<text::FileError> {
        const float half = length / 2.0f;
        const float top = depth - half, bottom = half + depth;
        if (!(top < 0 || bottom < 0 || top >= bottom || top > bb || bottom > bb))
            return std::nullopt;
        if (depth < 0 || depth > bb)
            return RefusedItem(session, testfiles::TopDistances, index);
        return RefusedItem(session, testfiles::ScreenLengths, index);
    };
    if (bb <= 0)
        return RefusedItem(session, testfiles::Width, 2);
    // The unsaturated zone's characteristics: none negative, ACC not above AKK.
    const DrainageParams& d = session.Drainage;
    const double zone[] = { d.ACC, d.AKK, d.AMM, d.AXMM };
    for (int k = 0; k < 4; ++k)
        if (static_cast<float>(zone[k]) < 0)
            return RefusedItem(session, DrainageParamsFile, k + 1, true);
    if (static_cast<float>(d.ACC) > static_cast<float>(d.AKK))
        return RefusedItem(session, DrainageParamsFile, 1, true);
    if (test.WellRadii(i) <= 0)
        return RefusedItem(session, testfiles::WellRadii, i);
    if (auto refused = screen(i, test.PumpScreenDepth(i), test.PumpScreenLength(i)))
        return refused;
    const int variant = session.Analysis.SchemeVariant;
    if (variant == 9) // the pumping well itself: no observation well line
        return std::nullopt;
    const int index = test.PumpCount + j;
    if (test.Distances(i, j) <= 0)
        return RefusedItem(session, testfiles::WellDistances, (i - 1) * test.ObsCount + j);
    const float depth = test.ObsScreenDepth(j);
    if (variant == 8) { // a piezometer at the screen's depth
        if (depth < 0 || depth > bb)
            return RefusedItem(session, testfiles::TopDistances, index);
    } else if (auto refused = screen(index, depth, test.ObsScreenLength(j))) {
        return refused;
    }
    if (session.Flags.PiezometerDelay) {
        if (test.WellRadii(index) <= 0)
            return RefusedItem(session, testfiles::WellRadii, index);
        if (test.ObsScreenLength(j) <= 0)
            return RefusedItem(session, testfiles::ScreenLengths, index);
    }
    return std::nullopt;
}

// How the drawdown program's stops in its computation begin (a value that is not finite, too
// many roots or iterations); the stops at its input checks end in "PROGRAM STOPPED." instead.
constexpr std::string_view ComputationStop = "PROGRAM STOPPED BECAUSE ";

// After the drawdown program's computation stopped (a value not finite, roots or iterations
// beyond its limits): the first value written to its input (in its order) whose magnitude is
// beyond what any value box takes, named where it was read. Such a value passes the program's
// checks and throws its arithmetic out of range. Nothing when no value is that large or the
// first that is cannot be traced to a file.
std::optional<text::FileError> OverflowingValue(const Session& session, int i, int j)
{
    const TestData& test = session.Test;
    const auto huge = [](float value) { return std::fabs(value) > LargestBoxValue; };
    // A parameter beyond the boxes is the cause, named where it was read if it can be.
    std::optional<text::FileError> refused;
    const auto hugeParam = [&](float AquiferParams::*member) {
        if (!huge(session.Params.*member))
            return false;
        refused = RefusedParam(session, member);
        return true;
    };
    if (huge(test.Thickness))
        return RefusedItem(session, testfiles::Width, 2);
    // In an isotropic aquifer the vertical conductivity written is the transmissivity.
    for (auto member : { &AquiferParams::Transmissivity,
             session.Flags.Isotropic ? &AquiferParams::Transmissivity
                                     : &AquiferParams::VerticalConductivity,
             &AquiferParams::Storativity2, &AquiferParams::SpecificYield })
        if (hugeParam(member))
            return refused;
    if (huge(test.WellRadii(i)))
        return RefusedItem(session, testfiles::WellRadii, i);
    if (hugeParam(&AquiferParams::CasingRadius))
        return refused;
    if (session.Analysis.SchemeVariant != 9 && huge(test.Distances(i, j)))
        return RefusedItem(session, testfiles::WellDistances, (i - 1) * test.ObsCount + j);
    return std::nullopt;
}

// A screen's top or bottom, its depth ("disttop.at") minus or plus half its length
// ("screen.at"), that leaves single precision: the larger of the two is at fault, and is named
// by the line of the test's file that holds it (item `index`, pumping wells first) rather than
// by the line of an input file that no one sees.
[[noreturn]] void FailScreenEnd(const Session& session, int index, float depth, float length)
{
    const bool depthAtFault = std::fabs(depth) >= std::fabs(length) / 2.0f;
    const std::string path = platform::ResolveFile(session.Folders.TestFolder,
        depthAtFault ? testfiles::TopDistances : testfiles::ScreenLengths);
    throw text::FileError(text::FileError::Kind::OutOfRange, path, ItemLine(path, index),
        text::GeneralNumberText(depthAtFault ? depth : length));
}

// The message with which the drawdown program stopped: the records at the end of its report, up
// to an empty record, the dashes under the table's header or a row of the table, joined by
// blanks; empty when the report ends otherwise.
std::string DorvStopMessage(const std::string& folder)
{
    std::string report;
    try {
        report = text::ReadTextFile(platform::ResolveFile(folder, dorv::DorvOutputFileName));
    } catch (const text::FileError&) {
        return {};
    }
    const auto records = text::SplitLines(report);
    std::string message;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const std::string_view record = Trimmed(*it);
        if (record.empty() || record.find("----") != std::string_view::npos
            || (record[0] >= '0' && record[0] <= '9') || record[0] == '.')
            break;
        message = message.empty() ? std::string(record) : std::string(record) + " " + message;
    }
    return message;
}

// The input and the program-information file of one run; false when they cannot be written
// (the file error, which names the file and the value, is noted as the point's reason).
bool PrepareRunFolder(
    Session& session, int i, int o, float t, const std::string& program, const std::string& folder)
{
    if (folder.empty())
        return false;
    try {
        WriteDorvInput(session, i, o, t, folder);
        const PifRecord r = PifRecordFor(program);
        platform::WriteScratchFile(folder + DorvPifFile,
            std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
    } catch (const text::FileError&) {
        session.Eval.NoteFailure(std::current_exception());
        return false;
    }
    return true;
}

} // namespace

void RemoveDeadRunFolders(const std::string& base)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(base, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(RunFolderPrefix, 0) != 0)
            continue;
        // "quelmora-dorv-<pid>-XXXXXX": the digits up to the next dash.
        const std::string_view rest = std::string_view(name).substr(RunFolderPrefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash != rest.size() - 7)
            continue;
        pid_t pid = 0;
        const auto [end, err] = std::from_chars(rest.data(), rest.data() + dash, pid);
        if (err != std::errc() || end != rest.data() + dash || pid <= 0)
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // alive, or not ours to judge
        std::error_code removeError;
        if (it->is_directory(removeError))
            std::filesystem::remove_all(it->path(), removeError);
    }
}

void LoadDrainageParams(Session& session)
{
    DrainageParams params;
    const std::string& folder = session.Folders.TestFolder;
    const std::string path
        = folder.empty() ? std::string() : platform::ResolveFile(folder, DrainageParamsFile);
    if (!path.empty() && platform::FileExists(path)) {
        auto reader = text::FreeFormatReader::Open(path);
        // The items are the texts of the dialog's boxes, quoted.
        for (double* value : { &params.ACC, &params.AKK, &params.AMM, &params.AXMM })
            *value = static_cast<float>(text::LeadingNumber(reader.ReadText()));
    }
    session.Drainage = params;
}

void WriteDorvInput(const Session& session, int i, int j, float t, const std::string& folder)
{
    const TestData& test = session.Test;
    const AquiferParams& p = session.Params;
    const SolutionFlags& flags = session.Flags;
    const DrainageParams& d = session.Drainage;
    const int variant = session.Analysis.SchemeVariant;
    const bool pumpingWell = variant == 9;
    // In an isotropic aquifer the vertical conductivity is the horizontal one.
    const float kz = flags.Isotropic ? p.Transmissivity : p.VerticalConductivity;
    const float rw = test.WellRadii(i);
    const float sw = flags.WellSkin ? CheckedSingle(static_cast<double>(p.SkinThickness)
                             * p.Transmissivity / (static_cast<double>(p.SkinConductivity) * rw),
                         "Skin")
                                    : 0.0f;
    const float pumpHalf = test.PumpScreenLength(i) / 2.0f;

    // A value that is not finite would be written as a word the program cannot read: refused
    // with the file, line and value instead; a screen end (a screen at 3.4E+38 whose half is
    // added to it) names the test's file that holds it.
    const std::string path = folder + dorv::DorvInputFileName;
    std::vector<std::string> lines;
    auto Item = [&path, &lines](float value) {
        return text::FileNumberText(value, path, static_cast<int>(lines.size()) + 1);
    };
    auto ScreenEnd = [&](float end, int index, float depth, float length) {
        if (!std::isfinite(end))
            FailScreenEnd(session, index, depth, length);
        return Item(end);
    };
    const float pumpDepth = test.PumpScreenDepth(i);
    const float pumpLength = test.PumpScreenLength(i);
    lines.emplace_back();
    lines.emplace_back("DIMENSIONAL");
    lines.emplace_back("WATER TABLE");
    lines.push_back(Item(test.Thickness) + " " + Item(p.Transmissivity) + " " + Item(kz) + " "
        + Item(p.Storativity2) + " " + Item(p.SpecificYield));
    lines.emplace_back("2 0");
    lines.push_back(Item(static_cast<float>(d.ACC)) + " " + Item(static_cast<float>(d.AKK)) + " "
        + Item(static_cast<float>(d.AMM)) + " " + Item(static_cast<float>(d.AXMM)));
    lines.emplace_back("1 0");
    lines.emplace_back("0.0 0 0");
    lines.emplace_back("2");
    lines.emplace_back("1.0D-10 1.D-4  30  6  3");
    lines.push_back(std::string("0 1 ") + (pumpingWell ? "1" : "0"));
    lines.push_back("1. " + Item(rw) + " " + Item(p.CasingRadius) + " "
        + ScreenEnd(pumpDepth - pumpHalf, i, pumpDepth, pumpLength) + " "
        + ScreenEnd(pumpHalf + pumpDepth, i, pumpDepth, pumpLength) + " " + Item(sw));
    if (pumpingWell) {
        lines.emplace_back("1 1");
        lines.push_back(Item(t));
        lines.emplace_back("0");
    } else {
        const bool piezometer = variant == 8;
        lines.emplace_back("0 0");
        lines.emplace_back("1");
        lines.push_back(
            std::string("o1 ") + (piezometer ? "2 " : "0 ") + (flags.PiezometerDelay ? "1" : "0"));
        std::string well = Item(test.Distances(i, j)) + " ";
        if (piezometer) {
            well += "0 0 " + Item(test.ObsScreenDepth(j)) + " ";
        } else {
            const float obsDepth = test.ObsScreenDepth(j);
            const float obsLength = test.ObsScreenLength(j);
            const float obsHalf = obsLength / 2.0f;
            const int index = test.PumpCount + j;
            well += ScreenEnd(obsDepth - obsHalf, index, obsDepth, obsLength) + " "
                + ScreenEnd(obsHalf + obsDepth, index, obsDepth, obsLength) + " " + "0 ";
        }
        if (flags.PiezometerDelay)
            well += Item(test.WellRadii(test.PumpCount + j)) + " " + Item(test.ObsScreenLength(j));
        else
            well += "0 0";
        lines.push_back(std::move(well));
        lines.emplace_back("1 1");
        lines.push_back(Item(t));
    }
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += text::LineEnd;
    }
    platform::WriteScratchFile(path, content);
}

std::optional<double> ReadDorvOutput(const std::string& folder)
{
    const std::string path = platform::ResolveFile(folder, dorv::DorvOutputFileName);
    if (!platform::FileExists(path))
        return std::nullopt;
    std::string report;
    try {
        report = text::ReadTextFile(path);
    } catch (const text::FileError&) {
        return std::nullopt;
    }
    const auto items = ReportItems(report);
    for (size_t k = 0; k < items.size(); ++k) {
        if (Trimmed(items[k]) != TableHeader)
            continue;
        // The dashes follow the header, the first row follows the dashes.
        if (k + 2 >= items.size())
            return std::nullopt;
        return RowDrawdown(items[k + 2]);
    }
    return std::nullopt;
}

PifRecord InitPifRecord()
{
    PifRecord r {};
    auto put16 = [&r](size_t offset, unsigned value) {
        r[offset] = static_cast<uint8_t>(value & 0xFF);
        r[offset + 1] = static_cast<uint8_t>(value >> 8);
    };
    auto putText = [&r](size_t offset, std::string_view text) {
        for (size_t k = 0; k < text.size(); ++k)
            r[offset + k] = static_cast<uint8_t>(text[k]);
    };
    putText(0x002, std::string(30, ' ')); // window title
    put16(0x020, 640); // maximum memory, KB
    put16(0x022, 0); // minimum memory, KB
    // 0x024: program path, 63 bytes, NUL here.
    r[0x063] = 0x10; // flags
    // 0x065: working folder, 0x0A5: parameters, 64 NUL bytes each.
    r[0x0E5] = 0; // video mode
    r[0x0E6] = 1; // video pages
    r[0x0E7] = 0; // first interrupt
    r[0x0E8] = 255; // last interrupt
    r[0x0E9] = 25; // screen rows
    r[0x0EA] = 80; // screen columns
    put16(0x0ED, 7); // system memory
    // 0x0EF, 0x12F: shared program path and data file, zero; 0x16F, 0x170: flags 2 and 3, 0.
    putText(0x171, "MICROSOFT PIFEX"); // and its NUL
    put16(0x181, 0x0187); // next section
    put16(0x183, 0); // section data offset
    put16(0x185, 0x0171); // section data length
    putText(0x187, "WINDOWS 386 3.0"); // and its NUL
    put16(0x197, 0x0205);
    put16(0x199, 0x019D);
    put16(0x19B, 0x0068);
    put16(0x19D, 640); // memory limit, KB
    put16(0x19F, 0); // memory required, KB
    put16(0x1A1, 100); // foreground priority
    put16(0x1A3, 50); // background priority
    put16(0x1A5, 0xFFFF); // expanded memory limit
    put16(0x1A7, 0);
    put16(0x1A9, 0xFFFF); // extended memory limit
    put16(0x1AB, 0);
    r[0x1AD] = 0x02;
    r[0x1AE] = 0x10;
    r[0x1AF] = 0x02;
    r[0x1B0] = 0x00;
    r[0x1B1] = 0x1F; // video flags
    // 0x1B2: 47 reserved zero bytes; 0x1E1: optional parameters, 64 bytes of 1, to the end.
    for (size_t k = 0x1E1; k < PifRecordLength; ++k)
        r[k] = 1;
    return r;
}

PifRecord PifRecordFor(const std::string& programPath)
{
    constexpr size_t PathField = 0x024;
    constexpr size_t PathLength = 63;
    PifRecord r = InitPifRecord();
    const size_t n = std::min(programPath.size(), PathLength);
    for (size_t k = 0; k < n; ++k)
        r[PathField + k] = static_cast<uint8_t>(programPath[k]);
    return r;
}

void WritePifFile(const std::string& programPath, const std::string& filePath)
{
    const PifRecord r = PifRecordFor(programPath);
    platform::WriteFileAtomic(
        filePath, std::string_view(reinterpret_cast<const char*>(r.data()), r.size()));
}

bool ExternalDorvDrawdown(Session& session, int i, int o, float t)
{
    const std::string program = DorvProgramPath(session);
    try {
        LoadDrainageParams(session);
    } catch (const text::FileError&) {
        session.Eval.NoteFailure(std::current_exception());
        return false;
    }
    if (!platform::FileExists(program)) {
        session.Eval.NoteFailure(
            std::make_exception_ptr(text::FileError(text::FileError::Kind::Missing, program, 0)));
        return false;
    }
    std::optional<RunFolder> folder;
    folder.emplace();
    if (!PrepareRunFolder(session, i, o, t, program, folder->path()))
        return false;
    std::optional<platform::ProcessResult> result
        = RunByServer(program, folder->path(), session.Eval.Stop);
    if (!result) {
        // A server that failed may have left a child's files half written: the program starts
        // afresh in a folder of its own.
        folder.emplace();
        if (!PrepareRunFolder(session, i, o, t, program, folder->path()))
            return false;
        platform::ProcessRequest request;
        request.program = program;
        request.folder = folder->path();
        request.timeLimit = DorvTimeLimit;
        request.stop = session.Eval.Stop;
        result = platform::RunProcess(request);
    }
    // A stop with a message (status 1) or an abnormal end (2) leaves no value for the point. A
    // stop at a check of a value of the test names that value where the test holds it, and so
    // does a stop of the computation at a value beyond the boxes (where it was read); any other
    // stop gives the program's own message as the reason.
    if (!result->Succeeded()) {
        if (result->outcome == platform::ProcessResult::Outcome::Exited
            && result->exitStatus == 1) {
            const std::string message = DorvStopMessage(folder->path());
            std::optional<text::FileError> refused = RefusedTestValue(session, i, o);
            if (!refused && message.find(ComputationStop) != std::string::npos)
                refused = OverflowingValue(session, i, o);
            if (refused) {
                session.Eval.NoteFailure(std::make_exception_ptr(*refused));
            } else if (!message.empty()) {
                session.Eval.NoteFailure(std::make_exception_ptr(
                    EvaluationError(std::string(dorv::DorvProgramName) + ": " + message)));
            }
        }
        return false;
    }
    const std::optional<double> s = ReadDorvOutput(folder->path());
    if (!s)
        return false;
    session.Eval.EvalResult = Checked(static_cast<double>(session.Params.Transmissivity)
            * FourPiConstant * session.Test.Thickness * *s,
        "ExternalDorvDrawdown");
    return true;
}

} // namespace quelmora::schema
