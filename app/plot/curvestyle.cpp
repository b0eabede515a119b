/*
 * Converts curve styles to the text of the curve files and back, and settles which font index goes
 * with each style. OpenCurveStyles takes a curve file whole or fills all styles from the template,
 * then matches fonts by name and writes the file back; ReadCurveNumbers uses the number lines
 * alone and so depends on the stored indexes. A missing or unreadable file arrives as an empty
 * optional from ReadFile and leads to fallback styles instead of an error. NumberLine and
 * ParseNumberLine must keep the same order of the twelve numbers.
 */
#include "curvestyle.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

namespace quelmora::plotstyle {

namespace {

void AppendItem(std::string& out, long long value)
{
    if (value >= 0)
        out += ' ';
    out += std::to_string(value);
    out += ' ';
}

std::optional<std::string> ReadFile(const std::string& path)
{
    if (!platform::FileExists(path))
        return std::nullopt;
    try {
        return text::ReadTextFile(path);
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

// A font index that names no font of the list: the first font and the symbol "+".
void FitFontIndex(CurveStyle& style, const std::vector<std::string>& fonts)
{
    // With an empty font list no index passes, so the style gets index 0 and the fallback symbol.
    if (style.FontIndex < 0 || style.FontIndex >= static_cast<int>(fonts.size())) {
        style.FontIndex = 0;
        style.SymbolNumber = FallbackSymbol;
    }
}

} // namespace

CurveStyle FallbackStyle(const std::vector<std::string>& fonts)
{
    // FontIndex starts at 0, which agrees with the first font's name; an empty list leaves the
    // name empty.
    CurveStyle s;
    if (!fonts.empty())
        s.FontName = fonts.front();
    return s;
}

std::string NumberLine(const CurveStyle& s)
{
    std::string out;
    // The casts give the braced list one element type, which the loop needs, and make the byte
    // fields print as numbers.
    for (long long v : { (long long)s.SymbolShown, (long long)s.LineShown, (long long)s.CircleShown,
             (long long)s.SymbolSize, (long long)s.SymbolColor, (long long)s.FontIndex,
             (long long)s.SymbolNumber, (long long)s.LineWidth, (long long)s.LineColor,
             (long long)s.CircleWidth, (long long)s.CircleRadius, (long long)s.CircleColor })
        AppendItem(out, v);
    return out;
}

std::optional<CurveStyle> ParseNumberLine(std::string_view line)
{
    text::FreeFormatReader r(std::string(line), "curve");
    CurveStyle s;
    // One unreadable item discards the whole line, so no style comes out half filled.
    try {
        s.SymbolShown = r.ReadByte();
        s.LineShown = r.ReadByte();
        s.CircleShown = r.ReadByte();
        s.SymbolSize = r.ReadByte();
        s.SymbolColor = r.ReadLong();
        s.FontIndex = r.ReadInteger();
        s.SymbolNumber = r.ReadByte();
        s.LineWidth = r.ReadByte();
        s.LineColor = r.ReadLong();
        s.CircleWidth = r.ReadByte();
        s.CircleRadius = r.ReadByte();
        s.CircleColor = r.ReadLong();
    } catch (const text::FileError&) {
        return std::nullopt;
    }
    // A byte can hold up to 255, but SymbolText adds 33 and the sum must fit one character code:
    // 222 + 33 = 255 is the last that does.
    if (s.SymbolNumber < 1 || s.SymbolNumber > MaxSymbolNumber)
        return std::nullopt;
    return s;
}

std::string ParseFontName(std::string_view line)
{
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    line.remove_prefix(start);
    // Without a comma find gives npos, and substr then takes the rest of the line. " Name, 12"
    // gives "Name"; blanks at the end stay.
    return std::string(line.substr(0, line.find(',')));
}

std::string CurveFileText(const std::vector<CurveStyle>& styles)
{
    std::string out;
    for (const CurveStyle& s : styles) {
        out += NumberLine(s);
        out += text::LineEnd;
    }
    // Names follow in a second pass because the loader looks for the name of style i at line count
    // + i: with three curves, the second name is the fifth line.
    for (const CurveStyle& s : styles) {
        out += s.FontName;
        out += text::LineEnd;
    }
    return out;
}

std::string TemplateText(const CurveStyle& style) { return CurveFileText({ style }); }

CurveStyle ReadTemplate(const std::string& path, const std::vector<std::string>& fonts)
{
    const auto content = ReadFile(path);
    if (!content)
        return FallbackStyle(fonts);
    const std::vector<std::string> lines = text::SplitLines(*content);
    if (lines.size() < 2)
        return FallbackStyle(fonts);
    std::optional<CurveStyle> style = ParseNumberLine(lines[0]);
    if (!style)
        return FallbackStyle(fonts);
    // The font index read from the template is not checked against the list here; OpenCurveStyles
    // sets it from the name.
    style->FontName = ParseFontName(lines[1]);
    return *style;
}

std::optional<int> FontPosition(const std::vector<std::string>& fonts, const std::string& name)
{
    // The first match wins if a name stands in the list twice.
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

std::vector<CurveStyle> OpenCurveStyles(const std::string& curvePath,
    const std::string& templatePath, int n, const std::vector<std::string>& fonts)
{
    // A negative n counts as no curves, since the cast alone would turn it into a huge size.
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    std::vector<CurveStyle> styles;
    if (const auto content = ReadFile(curvePath)) {
        const std::vector<std::string> lines = text::SplitLines(*content);
        if (lines.size() == 2 * count) {
            for (size_t i = 0; i < count; ++i) {
                std::optional<CurveStyle> s = ParseNumberLine(lines[i]);
                if (!s) {
                    // One bad number line drops the styles already read; the size then differs
                    // from count, and the template fills every curve below.
                    styles.clear();
                    break;
                }
                s->FontName = ParseFontName(lines[count + i]);
                styles.push_back(*s);
            }
        }
    }
    if (styles.size() != count)
        styles.assign(count, ReadTemplate(templatePath, fonts));

    for (CurveStyle& s : styles) {
        if (const auto at = FontPosition(fonts, s.FontName)) {
            // The name decides and the index from the file is overwritten, as the same font may
            // stand elsewhere in another list.
            s.FontIndex = static_cast<int16_t>(*at);
        } else {
            s.FontName = fonts.empty() ? std::string() : fonts.front();
            s.FontIndex = 0;
            s.SymbolNumber = FallbackSymbol;
        }
    }
    try {
        // Writing comes after the font matching, so that ReadCurveNumbers later finds indexes that
        // fit this list.
        platform::WriteFileAtomic(curvePath, CurveFileText(styles));
    } catch (const text::FileError&) {
        // A test folder without write access: the plot still draws with these styles.
    }
    return styles;
}

std::vector<CurveStyle> ReadCurveNumbers(
    const std::string& curvePath, int n, const std::vector<std::string>& fonts)
{
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    std::vector<CurveStyle> styles(count, FallbackStyle(fonts));
    const auto content = ReadFile(curvePath);
    if (!content)
        return styles;
    const std::vector<std::string> lines = text::SplitLines(*content);
    for (size_t i = 0; i < count && i < lines.size(); ++i)
        if (const auto s = ParseNumberLine(lines[i]))
            styles[i] = *s;
    for (CurveStyle& s : styles)
        FitFontIndex(s, fonts);
    return styles;
}

const char* CurveFileName(bool rates) { return rates ? "curve_q.at" : "curve_s.at"; }

std::string SymbolText(int number)
{
    if (number < 1 || number > MaxSymbolNumber)
        number = FallbackSymbol;
    // The fallback number 10 gives code 43, the "+".
    const char code = static_cast<char>(number + 33);
    return text::Cp1251ToUtf8(std::string_view(&code, 1));
}

} // namespace quelmora::plotstyle
