/*
 * Supplies the list of reference parameters and reads their numbered table files. ReferenceTitles
 * builds each name with ReferenceFileName and goes through ReadReferenceTable, which leaves the
 * layout of the text to ParseReferenceTable. A FileError ends as an empty table and does not reach
 * the caller.
 */
#include "reftables.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quelmora::tools {

const std::vector<ReferenceParameter>& ReferenceParameters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ReferenceParameter> parameters {
        { "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут", "k", "k.bmp", 1005,
            405 },
        { "Storage coefficient, --", "Водоотдача, --", "S", "", 0, 0 },
        { "Specific yield, --", "Гравитационная водоотдача, --", "Sy", "gransostav.bmp", 800, 575 },
        { "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут", "a", "", 0, 0 },
        { "Hydraulic diffusivity (unconfenid aquifer), m^2/day", "Уровнепроводность, м^2/сут", "ay",
            "", 0, 0 },
        { "Porosity, --", "Пористость, --", "n", "gransostav.bmp", 800, 575 },
    };
    return parameters;
}

std::string ReferenceFileName(std::string_view code, int n)
{
    return std::string(code) + std::to_string(n);
}

std::vector<std::string> ReferenceTitles(const std::string& folder, std::string_view code)
{
    std::vector<std::string> titles;
    // The tables are numbered without gaps; a gap ends the list. The bound only keeps a folder
    // of a million files from stalling the window.
    for (int n = 1; n < 10000; ++n) {
        const std::string path = platform::ResolveFile(folder, ReferenceFileName(code, n));
        if (!platform::FileExists(path))
            break;
        // A file that exists but cannot be read adds an empty title, so entry i of the list still
        // belongs to table i + 1.
        titles.push_back(ReadReferenceTable(path).Title);
    }
    return titles;
}

ReferenceTable ParseReferenceTable(std::string_view text)
{
    const std::vector<std::string> lines = text::SplitLines(text::DecodeText(std::string(text)));
    ReferenceTable table;
    if (lines.empty())
        return table;
    // The title is set before the count is checked, so a table without valid rows still has its
    // name.
    table.Title = lines[0];
    if (lines.size() < 2)
        return table;
    // The count is a 16-bit whole number: a larger one cannot be a count of this file.
    const double count = text::LeadingNumber(lines[1]);
    if (!(count >= 1) || count > std::numeric_limits<int16_t>::max())
        return table;
    // The range test above makes this cast valid; a count of 2.7 is taken as 2.
    const auto n = static_cast<size_t>(std::trunc(count));
    // Three rows need 8 lines. The last index used below is 2n + 1, so this test keeps the loop
    // inside the list; further lines are ignored.
    if (lines.size() < 2 + 2 * n)
        return table;
    for (size_t i = 0; i < n; ++i)
        table.Rows.emplace_back(lines[2 + 2 * i], lines[3 + 2 * i]);
    return table;
}

ReferenceTable ReadReferenceTable(const std::string& path)
{
    try {
        return ParseReferenceTable(text::ReadTextFile(path));
    } catch (const text::FileError&) {
        return {};
    }
}

int ReferenceRowLines(double textWidth, double columnWidth)
{
    // A column without width gets one line, which also keeps the division below from a zero
    // divisor.
    if (!(textWidth > columnWidth) || !(columnWidth > 0))
        return 1;
    const double lines = std::trunc(textWidth / (0.8 * columnWidth)) + 1;
    // The cap is applied while the number is still a double, because a huge one would not fit an
    // int.
    return lines > 1000 ? 1000 : static_cast<int>(lines);
}

} // namespace quelmora::tools
