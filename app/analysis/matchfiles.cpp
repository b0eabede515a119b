/*
 * Reads and writes the small text files behind the matching dialog. When reading, a missing or
 * unreadable file becomes a default or an empty entry instead of an error. The curve functions
 * share one path: CurveLines loads the text, SplitLines cuts it into views and ParseCurveLine
 * reads one line. The line views point into a string held by the caller, which must outlive them.
 */
#include "matchfiles.h"

#include "core/platform/files.h"
#include "core/solutions/dorv3.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <string_view>

namespace quelmora::matching {

namespace {

// CR, LF and CR LF each end one line, and a final line end adds no empty line: "a\r\n\nb" gives
// "a", "" and "b". The views refer to the caller's text.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A width and a colour, separated by blanks or a comma.
std::optional<CurveStyleLine> ParseCurveLine(std::string_view line)
{
    try {
        text::FreeFormatReader reader { std::string(line), CurveFile };
        CurveStyleLine style;
        style.Width = reader.ReadInteger();
        style.Color = reader.ReadLong();
        return style;
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

// The caller passes the string that owns the characters, because the returned views point into it.
// A file that cannot be read gives no lines.
std::vector<std::string_view> CurveLines(const std::string& path, std::string& text)
{
    text.clear();
    if (platform::FileExists(path)) {
        try {
            text = text::ReadTextFile(path);
        } catch (const text::FileError&) {
            text.clear();
        }
    }
    return SplitLines(text);
}

// A colour of 0 or more gets a second blank where a negative one has its minus sign.
std::string CurveLineText(float width, int32_t color)
{
    // The colour is a whole 32-bit number: written in full, never in exponent form.
    return text::NumberText(width) + " " + (color < 0 ? "" : " ") + std::to_string(color) + " \r\n";
}

} // namespace

std::string MoenchFileText(const SolverOptions& options)
{
    std::string out;
    for (double v : options.Values)
        out += (v < 0 ? "" : " ") + text::GeneralNumberText(v);
    return out;
}

void WriteMoenchFile(const std::string& appFolder, const SolverOptions& options)
{
    platform::WriteFileAtomic(appFolder + dorv3::SolverOptionsFile, MoenchFileText(options));
}

int ReadFreqFile(const std::string& appFolder)
{
    const std::string path = platform::ResolveFile(appFolder, FreqFile);
    if (!platform::FileExists(path))
        return DefaultCurvePoints;
    try {
        auto reader = text::FreeFormatReader::Open(path);
        const int n = reader.ReadInteger();
        // Only the lower end is limited: 7 or -3 reads as 10, while a large number passes
        // unchanged.
        return n < MinCurvePoints ? MinCurvePoints : n;
    } catch (const text::FileError&) {
        return DefaultCurvePoints;
    }
}

// The text goes out unchecked; the lower limit is applied when ReadFreqFile reads it back.
void WriteFreqFile(const std::string& appFolder, const std::string& text)
{
    platform::WriteFileAtomic(appFolder + FreqFile, text + "\r\n");
}

std::vector<std::optional<CurveStyleLine>> ReadCurveFile(
    const std::string& testFolder, int obsCount)
{
    std::string text;
    const auto lines = CurveLines(platform::ResolveFile(testFolder, CurveFile), text);
    std::vector<std::optional<CurveStyleLine>> styles(obsCount > 0 ? obsCount : 0);
    // Lines beyond the well count are ignored, and wells beyond the last line stay without a
    // style.
    for (size_t i = 0; i < styles.size() && i < lines.size(); ++i)
        styles[i] = ParseCurveLine(lines[i]);
    return styles;
}

bool EnsureCurveFile(
    const std::string& testFolder, int obsCount, const std::string& widthText, int32_t color)
{
    if (platform::FileLength(platform::ResolveFile(testFolder, CurveFile)) > 0)
        return false;
    std::string out;
    // With no wells this writes an empty file and still returns true.
    for (int i = 1; i <= obsCount; ++i)
        out += widthText + "  " + std::to_string(color) + "\r\n";
    platform::WriteFileAtomic(testFolder + CurveFile, out);
    return true;
}

void UpdateCurveFile(const std::string& testFolder, const std::vector<bool>& shown,
    const std::vector<CurveStyleLine>& styles)
{
    const std::string path = platform::ResolveFile(testFolder, CurveFile);
    std::string text;
    const auto lines = CurveLines(path, text);
    CurveStyleLine last { 0.0f, 0 };
    std::string out;
    size_t k = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i < lines.size())
            if (auto style = ParseCurveLine(lines[i]))
                last = *style;
        // A new style never enters `last`. With the one line "2 255", wells shown as no, yes, no
        // and the style 3 / 0, the result is 2 / 255, 3 / 0, 2 / 255.
        CurveStyleLine line = last;
        if (shown[i] && k < styles.size())
            line = styles[k++];
        out += CurveLineText(line.Width, line.Color);
    }
    platform::WriteFileAtomic(path, out);
}

} // namespace quelmora::matching
