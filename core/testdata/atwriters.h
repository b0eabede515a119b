#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora::atfiles {

// Writers of the test folder's tables in the layouts the test loader reads: numbers in print
// style (each number text followed by a blank, so " 1.5  2 " on a line), texts in list style
// (quoted, separated by commas), every line ended by CR LF.

// Appends one line of `count` numbers in print style.
void AppendNumberLine(std::string& out, const float* values, int count);
inline void AppendNumberLine(std::string& out, const std::vector<float>& values)
{
    AppendNumberLine(out, values.data(), static_cast<int>(values.size()));
}

// Appends a text in double quotes. A double quote inside would end the item early on reading,
// so it is written as a single quote.
void AppendQuoted(std::string& out, std::string_view text);

// The test conditions ("type.at"): single or several pumping wells, constant or variable rate,
// delayed starts, treatment 0..4.
std::string ConditionsText(bool multiWell, bool variableRate, bool delayedStart, int treatment);

// The test header (".oat"): title, scheme key, pumping well names, observation well names, the
// count line (pumping-period rows, recovery rows and the third count) and the boundary position.
struct TestHeader
{
    std::string Title;
    std::string Scheme;
    std::vector<std::string> PumpNames;
    std::vector<std::string> ObsNames;
    int PumpRows = 0;
    int RecovRows = 0;
    int ThirdCount = 0;
    std::string BoundaryPosition;
};
std::string TestHeaderText(const TestHeader& header);

// A set of files of one folder written all or nothing: every content goes to a temporary file
// first and only when all were written are they renamed onto their names; then the files of
// `removals` are removed. A failed write removes the temporary files and leaves the folder as it
// was. Throws text::FileError (Unwritable) naming the file.
void WriteFileSet(const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& files,
    const std::vector<std::string>& removals = {});

} // namespace quelmora::atfiles
