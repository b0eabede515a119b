/*
 * Writes a numbered text record of each calculation to the history in the test folder and a
 * shorter one to a parameter file in the application folder, and splits a history text back into
 * records. AppendHistory drives the writing: it takes the next number from the file, builds title,
 * plot details and parameters, and appends them. A leading "#" marks a record title, and both
 * numbering and parsing depend on it. The only shared state is a replaceable clock behind a mutex.
 */
#include "history.h"

#include "core/platform/files.h"
#include "core/testdata/methodwords.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/inputfile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <mutex>

namespace quelmora::history {

namespace {

constexpr const char* CrLf = "\r\n";

std::mutex& ClockMutex()
{
    static std::mutex m;
    return m;
}

// An empty clock stands for the system's local time. As function statics, the clock and its mutex
// exist from their first use, even during static initialization.
Clock& CurrentClock()
{
    static Clock clock;
    return clock;
}

DateTime LocalNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm {};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return { tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec };
}

std::string TwoDigits(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The first letter in lower case, Latin or Cyrillic (UTF-8).
std::string FirstLetterLower(std::string s)
{
    if (s.empty())
        return s;
    const auto c0 = static_cast<unsigned char>(s[0]);
    if (c0 >= 'A' && c0 <= 'Z') {
        s[0] = static_cast<char>(c0 - 'A' + 'a');
    } else if (c0 == 0xD0 && s.size() > 1) {
        const auto c1 = static_cast<unsigned char>(s[1]);
        if (c1 >= 0x90 && c1 <= 0x9F) { // А..П
            // These capitals keep their lead byte: А is D0 90 and а is D0 B0.
            s[1] = static_cast<char>(c1 + 0x20);
        } else if (c1 >= 0xA0 && c1 <= 0xAF) { // Р..Я
            // Here the small letters lie under the next lead byte: Р is D0 A0 and р is D1 80, so
            // both bytes change.
            s[0] = static_cast<char>(0xD1);
            s[1] = static_cast<char>(c1 - 0x20);
        } else if (c1 == 0x81) { // Ё
            s[0] = static_cast<char>(0xD1);
            s[1] = static_cast<char>(0x91);
        }
    }
    return s;
}

// A missing file reads as empty, so the first record starts a new file.
std::string RawFile(const std::string& path)
{
    try {
        return text::ReadFileBytes(path);
    } catch (const text::FileError&) {
        return {};
    }
}

// The record's file grows by one record; the whole file is rewritten through a temporary file,
// so a failure leaves it as it was.
void AppendToFile(const std::string& path, const std::string& record)
{
    platform::WriteFileAtomic(path, RawFile(path) + record);
}

std::string RecordTitle(int n, std::string_view methodName, bool english)
{
    std::string words;
    MethodWords(methodName, english, words);
    return "#" + std::to_string(n) + ": " + words + CrLf;
}

} // namespace

void SetClock(Clock clock)
{
    std::lock_guard lock(ClockMutex());
    CurrentClock() = std::move(clock);
}

// The mutex is held while the clock runs, so a clock set through SetClock must not call Now or
// SetClock itself.
DateTime Now()
{
    std::lock_guard lock(ClockMutex());
    return CurrentClock() ? CurrentClock()() : LocalNow();
}

void MethodWords(std::string_view methodName, bool english, std::string& words)
{
    // The qualifier is needed: without it this function would call itself without end.
    quelmora::MethodWords(methodName, english, words);
}

std::string TreatmentText(int treatment, bool english)
{
    static constexpr const char* en[] = { "Pumping", "Recovery (s - from start pumping)",
        "Recovery (s - from start recovery)", "Recovery as pumping", "Pumping and recovery" };
    static constexpr const char* ru[]
        = { "Откачка", "Восстановление (s отсчитывается от начала откачки)",
              "Восстановление (s отсчитывается от начала восстановления)",
              "Восстановление как откачка", "Откачка и восстановление" };
    // Values outside 0 to 4 give an empty text; WritePlotInfo then writes a blank line, so the
    // later lines keep their places.
    if (treatment < 0 || treatment > 4)
        return {};
    return english ? en[treatment] : ru[treatment];
}

std::string WritePlotInfo(const PlotInfo& info)
{
    const bool en = info.English;
    const DateTime& w = info.When;
    // For 5 March 2024 this is "05.03.2024", 10 characters; 14 - 10 % 14 adds 4 spaces, and the
    // time starts at the 15th character.
    std::string date = TwoDigits(w.Day) + "." + TwoDigits(w.Month) + "." + std::to_string(w.Year);
    // The time starts at the next print zone of 14 characters.
    date.append(14 - date.size() % 14, ' ');
    std::string out
        = date + TwoDigits(w.Hour) + ":" + TwoDigits(w.Minute) + ":" + TwoDigits(w.Second) + CrLf;
    out += info.SchemeStatus + CrLf;
    out += TreatmentText(info.Treatment, en) + CrLf;
    out += (en ? "Plot: " : "График: ") + info.PlotName + CrLf;
    // The singular is used for exactly one well; an empty list gets the plural and no names.
    const bool one = info.WellHeaders.size() == 1;
    out += en ? (one ? "Well: " : "Wells: ") : (one ? "Скважина: " : "Скважины: ");
    for (size_t i = 0; i < info.WellHeaders.size(); ++i)
        out += (i ? ", " : "") + info.WellHeaders[i];
    out += CrLf;
    if (info.CalcExists) {
        std::string words;
        MethodWords(info.MethodName, en, words);
        out += (en ? "Method: " : "Способ обработки: ") + words + CrLf;
        if (info.MethodName == "Podbor" && !info.SolverName.empty())
            out += (en ? "Solver: " : "Решатель: ") + FirstLetterLower(info.SolverName) + CrLf;
    }
    return out;
}

// Counts the items that begin with "#" as the free-format reader splits the text, whereas
// ParseHistory looks at whole lines.
int CountRecordItems(const std::string& text)
{
    text::FreeFormatReader in(text, HistoryFile);
    int count = 0;
    try {
        while (!in.AtEnd())
            if (const std::string item = in.ReadText(); !item.empty() && item[0] == '#')
                ++count;
    } catch (const text::FileError&) {
        // An unclosed quote ends the items; what was counted stands.
    }
    return count;
}

// The number is not stored but counted anew: three titles in the file give 4, and a missing file
// gives 1.
int NextRecordNumber(const std::string& path)
{
    if (!platform::FileExists(path))
        return 1;
    return CountRecordItems(text::DecodeText(RawFile(path))) + 1;
}

// Every comma becomes a point, so "0,5" is written as "0.5"; a comma used as a separator changes
// too.
std::string WriteParamsText(const std::string& paramList)
{
    std::string text = paramList;
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text + CrLf;
}

// The two files are numbered independently, each from its own titles. File names are joined to the
// folders as they are, with no separator added. If writing the history throws, the parameter file
// is not reached.
void AppendHistory(const std::string& testFolder, const std::string& appFolder,
    const PlotInfo& info, const std::string& paramList)
{
    const std::string path = testFolder + HistoryFile;
    std::string record = RecordTitle(NextRecordNumber(path), info.MethodName, info.English);
    record += WritePlotInfo(info);
    record += info.English ? "Parameters: " : "Параметры: ";
    record += CrLf;
    record += WriteParamsText(paramList);
    AppendToFile(path, record);
    AppendCalcParams(appFolder, info.MethodName, info.English, paramList);
}

void AppendCalcParams(const std::string& appFolder, std::string_view methodName, bool english,
    const std::string& paramList)
{
    const std::string path = appFolder + CalcParamsFile;
    AppendToFile(path,
        RecordTitle(NextRecordNumber(path), methodName, english) + WriteParamsText(paramList));
}

// A title line loses its "#", so "#2: abc" gives "2: abc"; the lines up to the next title form the
// text, each ended by "\n". Lines before the first title are dropped. A body line that began with
// "#" would start a new record.
std::vector<Record> ParseHistory(const std::string& text)
{
    std::vector<Record> records;
    for (const std::string& line : text::SplitLines(text)) {
        if (!line.empty() && line[0] == '#') {
            records.push_back({ line.substr(1), {} });
        } else if (!records.empty()) {
            records.back().Text += line;
            records.back().Text += '\n';
        }
    }
    return records;
}

} // namespace quelmora::history
