#pragma once

// The display style of one curve of the main plot and its files: "curve_s.at" (observation
// wells) and "curve_q.at" (pumping wells) in the test folder, the template "curve.opn" in the
// settings folder. No Qt: the windows hand in the font list as names.
//
// A curve file holds n number lines (twelve whole numbers each) and then n font-name lines; a
// file is judged by its line count alone, and one whose number lines do not read is rebuilt from
// the template like one of the wrong length.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::plotstyle {

inline constexpr int MaxSymbolNumber = 222; // code 255
inline constexpr uint8_t FallbackSymbol = 10; // "+"

struct CurveStyle
{
    uint8_t SymbolShown = 1;
    uint8_t LineShown = 1;
    uint8_t CircleShown = 0;
    uint8_t SymbolSize = 10;
    int32_t SymbolColor = 0;
    int16_t FontIndex = 0;
    uint8_t SymbolNumber = FallbackSymbol;
    uint8_t LineWidth = 1;
    int32_t LineColor = 0;
    uint8_t CircleWidth = 1;
    uint8_t CircleRadius = 4;
    int32_t CircleColor = 0;
    std::string FontName;

    bool operator==(const CurveStyle&) const = default;
};

// The style used where no file gives one: the first font of the list and the symbol "+".
CurveStyle FallbackStyle(const std::vector<std::string>& fonts);

// The twelve numbers of a style in the files' form: " 1  0  255  -3 ", each number followed by
// a blank, a number that is not negative preceded by one.
std::string NumberLine(const CurveStyle& style);
// The twelve numbers of a line, read as free-format items; nothing when an item is missing, is
// not a number, does not fit its field or the symbol number lies outside 1..222.
std::optional<CurveStyle> ParseNumberLine(std::string_view line);
// A font-name line: up to a comma or the line end, leading blanks skipped.
std::string ParseFontName(std::string_view line);

// The whole curve file of the styles: number lines, then font-name lines, CR LF each.
std::string CurveFileText(const std::vector<CurveStyle>& styles);
// The template: the style's number line and its font name.
std::string TemplateText(const CurveStyle& style);

// The template "curve.opn"; the fallback style when it is missing, short or does not read.
CurveStyle ReadTemplate(const std::string& path, const std::vector<std::string>& fonts);

// Where a font name stands in the list, compared whole and case included; nothing when absent.
std::optional<int> FontPosition(const std::vector<std::string>& fonts, const std::string& name);

// The loader of the main plot: the n styles of a curve file, rebuilt from the template when the
// file is missing, holds another number of lines than 2n or has a number line that does not
// read; every font looked up by name (a font not in the list becomes the first one with the
// symbol "+"), and the file written back with this machine's font indexes. A file that cannot be
// written leaves the styles loaded all the same.
std::vector<CurveStyle> OpenCurveStyles(const std::string& curvePath,
    const std::string& templatePath, int n, const std::vector<std::string>& fonts);

// The readers that take the number lines only (style dialog, legend, small plots): n styles,
// a record that is missing or does not read given the fallback style, a font index outside the
// list given the first font and the symbol "+".
std::vector<CurveStyle> ReadCurveNumbers(
    const std::string& curvePath, int n, const std::vector<std::string>& fonts);

// The file of a plot kind and its curve count: "curve_q.at" with the pumping wells for rates,
// else "curve_s.at" with the observation wells.
const char* CurveFileName(bool rates);

// The UTF-8 text of the symbol character: code n + 33 through the Windows-1251 table, so that a
// style shows the same character on every machine; "+" for a number outside 1..222.
std::string SymbolText(int number);

} // namespace quelmora::plotstyle
