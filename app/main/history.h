#pragma once

// The analysis history of a test ("history.ath" in the test folder) and the parameters of the
// results drawn since the last full redraw ("calcparam.tm" in the program folder), with the
// description lines that a history record shares with a saved plot's ".sat" file. Plain C++:
// the window side only supplies what is on screen (the scheme text, the table's well headers,
// the solver's name).

#include "core/testdata/session.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::history {

inline constexpr const char* HistoryFile = "history.ath";
inline constexpr const char* CalcParamsFile = "calcparam.tm";
inline constexpr const char* CalcFile = "calc.tm";

// A local date and time as the description's first line shows it.
struct DateTime
{
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};
// The clock of the description lines: the local time unless a test has put another in place.
using Clock = std::function<DateTime()>;
void SetClock(Clock clock);
DateTime Now();

// The words of a method in the interface language ("straight-line", "matching" ...); `words` is
// left as it was for a method outside the table.
void MethodWords(std::string_view methodName, bool english, std::string& words);
// The treatment as the description names it (0 pumping ... 4 pumping and recovery); empty for
// any other value.
std::string TreatmentText(int treatment, bool english);

// What the description lines are made of; the window fills it from the screen.
struct PlotInfo
{
    DateTime When;
    std::string SchemeStatus; // the scheme text of the status bar
    int Treatment = 0;
    std::string PlotName;
    std::vector<std::string> WellHeaders; // the data columns of the main table, 1 onward
    bool CalcExists = false; // "calc.tm" in the program folder
    std::string MethodName;
    std::string SolverName; // the matching dialog's solver; empty when it offers no choice
    bool English = true;
};
// Lines 1 to 7 of a description, each ending in CR LF: date and time (the time at the next
// print zone of 14 characters), scheme, treatment, plot, wells, and with "calc.tm" the method
// and, for matching with a named solver, the solver.
std::string WritePlotInfo(const PlotInfo& info);

// The items of a history text that begin with "#": the text read as free-format items (an item
// ends at a comma or a line end; leading blanks and enclosing quotes dropped).
int CountRecordItems(const std::string& text);
// The number of the next record of a file: one more than its "#" items, 1 when it is absent.
int NextRecordNumber(const std::string& path);

// The parameter text of a record: the lines of the current parameter list, every "," as ".",
// ending in CR LF.
std::string WriteParamsText(const std::string& paramList);

// Appends a record to the test's "history.ath" and then one to "calcparam.tm", each numbered on
// its own. Throws text::FileError when a file cannot be written; a file is never left half
// written.
void AppendHistory(const std::string& testFolder, const std::string& appFolder,
    const PlotInfo& info, const std::string& paramList);
void AppendCalcParams(const std::string& appFolder, std::string_view methodName, bool english,
    const std::string& paramList);

// One record of the history as the dialog lists it: the title (the "#" line without its "#")
// and the following lines, each followed by a line break.
struct Record
{
    std::string Title;
    std::string Text;
};
// Lines before the first "#" line belong to no record; a text without any "#" line holds no
// record.
std::vector<Record> ParseHistory(const std::string& text);

} // namespace quelmora::history
