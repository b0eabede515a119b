#include "forward.h"

#include "core/platform/files.h"
#include "core/platform/process.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/inputfile.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quelmora::invdriver {

using text::QuotedText;
using text::ShownPath;

namespace {

// Values of this magnitude and above are the model's mark of a point it could not compute.
constexpr double InvalidMagnitude = 1e29;

// A file's bytes, read up to one byte past MaxInputBytes so that a larger or endless file is
// known as such without reading it all; nothing when there is no file to read. Anything but a
// regular file in its place fails the run at once.
std::optional<std::string> Contents(const std::string& path)
{
    text::InputFile in;
    try {
        in = text::InputFile::Open(path);
    } catch (const text::FileError& e) {
        if (e.kind() == text::FileError::Kind::NotRegular)
            throw RunFailure(e.what());
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t want
            = std::min<std::uintmax_t>(sizeof buffer, MaxInputBytes + 1 - bytes.size());
        size_t got = 0;
        try {
            got = in.Read(buffer, want);
        } catch (const text::FileError&) {
            return std::nullopt;
        }
        bytes.append(buffer, got);
        if (got < want || bytes.size() > MaxInputBytes)
            return bytes;
    }
}

std::string Item(std::string_view line, int column)
{
    int k = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ','))
            ++i;
        if (i == line.size())
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',')
            ++i;
        if (++k == column)
            return std::string(line.substr(start, i - start));
    }
    return {};
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The last line the model wrote to its standard error (at most its last 2000 bytes read), as one
// line: what a model that fails, or leaves points without a value, says of why (zirk names the
// points and the reflections a strip needs). Empty when it said nothing.
std::string LastLineSaid(std::FILE* said)
{
    if (!said || std::fflush(said) != 0 || std::fseek(said, 0, SEEK_END) != 0)
        return {};
    const long size = std::ftell(said);
    constexpr long Tail = 2000;
    if (size <= 0 || std::fseek(said, size > Tail ? size - Tail : 0, SEEK_SET) != 0)
        return {};
    std::string text(static_cast<size_t>(std::min(size, Tail)), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), said));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const size_t start = text.find_last_of("\r\n");
    std::string line = start == std::string::npos ? text : text.substr(start + 1);
    // Whole, with control characters by their pictures, as a path is shown (the tail read is
    // shorter than any path): the line goes to a console and into a message.
    return ShownPath(line);
}

} // namespace

GuardedFiles::GuardedFiles(std::string folder, std::vector<std::string> names)
    : m_folder(std::move(folder))
{
    for (auto& name : names) {
        const std::string path = platform::ResolveFile(m_folder, name);
        auto contents = Contents(path);
        if (contents && contents->size() > MaxInputBytes)
            throw RunFailure(ShownPath(name) + " is larger than "
                + std::to_string(MaxInputBytes >> 20)
                + " MiB, which no file of a test or scheme is");
        m_files.emplace_back(std::move(name), std::move(contents));
    }
}

void GuardedFiles::Check() const
{
    for (const auto& [name, contents] : m_files)
        if (Contents(platform::ResolveFile(m_folder, name)) != contents)
            throw RunFailure(ShownPath(name)
                + " changed during the inverse run (another test or scheme "
                  "was opened); the run is stopped");
}

ModelProgram ResolveCommand(
    const std::string& command, const std::string& folder, const std::string& driverFolder)
{
    auto words = platform::SplitParameters(command);
    if (words.empty())
        throw RunFailure("the model command is empty");
    ModelProgram p;
    p.program = words.front();
    p.arguments.assign(words.begin() + 1, words.end());
    const std::string lower = Lower(p.program);
    if (p.program.find('/') == std::string::npos && lower.size() > 4
        && lower.compare(lower.size() - 4, 4, ".exe") == 0
        && !platform::FileExists(folder + p.program))
        p.program = driverFolder + p.program.substr(0, p.program.size() - 4);
    return p;
}

std::vector<double> ReadSimulatedValues(
    const std::string& text, const std::string& fileName, const Instructions& ins)
{
    // Only the lines the instructions read are split off, so an output of many lines costs no
    // more than the text itself.
    const size_t wanted = static_cast<size_t>(ins.skipLines) + ins.names.size();
    std::vector<std::string_view> lines;
    for (size_t i = 0, start = 0; i < text.size() && lines.size() < wanted; ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.data() + start, i - start);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        } else if (i + 1 == text.size()) {
            lines.emplace_back(text.data() + start, i + 1 - start);
        }
    std::vector<double> values;
    values.reserve(ins.names.size());
    for (size_t k = 0; k < ins.names.size(); ++k) {
        const std::string& name = ins.names[k];
        const size_t at = static_cast<size_t>(ins.skipLines) + k;
        if (at >= lines.size())
            throw RunFailure(ShownPath(fileName) + " ends before the value of " + QuotedText(name));
        const std::string item = Item(lines[at], ins.column);
        const std::string where = ShownPath(fileName) + ", line " + std::to_string(at + 1) + ": ";
        if (item.empty())
            throw RunFailure(where + "no value of " + QuotedText(name));
        const auto v = text::ParseDouble(item);
        if (!v)
            throw RunFailure(where + "the value of " + QuotedText(name) + " is not a number (\""
                + QuotedText(item) + "\")");
        if (!std::isfinite(*v) || std::fabs(*v) >= InvalidMagnitude)
            throw RunFailure(where + "the model gave no valid value of " + QuotedText(name) + " ("
                + QuotedText(item) + ")");
        values.push_back(*v);
    }
    return values;
}

ForwardRunner::ForwardRunner(const MainInput& input, const Template& tpl, const Instructions& ins,
    std::string folder, ModelProgram program, const GuardedFiles& guards,
    std::chrono::milliseconds timeLimit, std::stop_token stop)
    : m_input(input)
    , m_template(tpl)
    , m_instructions(ins)
    , m_folder(std::move(folder))
    , m_program(std::move(program))
    , m_guards(guards)
    , m_timeLimit(timeLimit)
    , m_stop(std::move(stop))
{ }

std::vector<double> ForwardRunner::Run(const std::vector<double>& values)
{
    if (m_stop.stop_requested())
        throw Stopped();
    m_guards.Check();
    const ControlData& c = m_input.control;
    platform::WriteFileAtomic(
        m_folder + c.modInFile, FillTemplate(m_template, m_input.parameters, values));
    // A result left from the previous run must never pass for this run's.
    const std::string output = platform::ResolveFile(m_folder, c.modOutFile);
    if (!platform::RemoveFile(output) && platform::PathExists(output))
        throw RunFailure(ShownPath(c.modOutFile) + " cannot be removed before the model run");

    platform::ProcessRequest request;
    request.program = m_program.program;
    request.arguments = m_program.arguments;
    request.folder = m_folder;
    request.timeLimit = m_timeLimit;
    request.stop = m_stop;
    request.ownProcessGroup = true;
    // What the model says on its standard error is kept, so that a failure passes its reason on.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> said(std::tmpfile(), &std::fclose);
    if (said)
        request.errorDescriptor = ::fileno(said.get());
    ++m_runs;
    const auto result = platform::RunProcess(request);
    using O = platform::ProcessResult::Outcome;
    const std::string saying = LastLineSaid(said.get());
    const std::string run
        = " (forward run " + std::to_string(m_runs) + ")" + (saying.empty() ? "" : ": " + saying);
    switch (result.outcome) {
    case O::Stopped:
        throw Stopped();
    case O::StartFailed:
        throw RunFailure("the model program " + ShownPath(m_program.program)
            + " cannot be started: " + std::strerror(result.error) + run);
    case O::TimedOut:
        throw RunFailure("the model program ran longer than "
            + text::GeneralNumberText(static_cast<double>(m_timeLimit.count()) / 1000.0)
            + " s and was ended" + run);
    case O::Signalled:
        throw RunFailure(
            "the model program ended by signal " + std::to_string(result.signal) + run);
    case O::Exited:
        if (result.exitStatus != 0)
            throw RunFailure("the model program ended with exit status "
                + std::to_string(result.exitStatus) + run);
        break;
    }
    const auto written = Contents(platform::ResolveFile(m_folder, c.modOutFile));
    if (!written)
        throw RunFailure("the model wrote no " + ShownPath(c.modOutFile) + run);
    if (written->size() > MaxInputBytes)
        throw RunFailure(ShownPath(c.modOutFile) + " is larger than "
            + std::to_string(MaxInputBytes >> 20) + " MiB" + run);
    try {
        return ReadSimulatedValues(*written, c.modOutFile, m_instructions);
    } catch (const RunFailure& e) {
        if (saying.empty())
            throw;
        throw RunFailure(e.what() + run);
    }
}

} // namespace quelmora::invdriver
