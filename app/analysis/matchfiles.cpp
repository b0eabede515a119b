#include "matchfiles.h"

#include "app/main/clamps.h"
#include "core/platform/files.h"
#include "core/solutions/dorv3.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <string_view>

namespace quelmora::matching {

namespace {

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

std::string CurveLineText(float width, int32_t color)
{
    return text::NumberText(width) + " " + text::NumberText(static_cast<float>(color)) + " \r\n";
}

} // namespace

std::string MoenchFileText(const SolverOptions& options)
{
    std::string out;
    for (double v : options.Values)
        out += (v < 0 ? "" : " ") + ValueText(v);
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
        return n < MinCurvePoints ? MinCurvePoints : n;
    } catch (const text::FileError&) {
        return DefaultCurvePoints;
    }
}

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
        CurveStyleLine line = last;
        if (shown[i] && k < styles.size())
            line = styles[k++];
        out += CurveLineText(line.Width, line.Color);
    }
    platform::WriteFileAtomic(path, out);
}

bool TimeListKind(PlotKind kind)
{
    return kind == PlotKind::Sc_LgR || kind == PlotKind::S_LgR || kind == PlotKind::LgS_LgR
        || kind == PlotKind::S_InvD;
}

bool LimitsInRealUnits(PlotKind kind, bool axisClassic) { return axisClassic && InfoOf(kind).LogX; }

std::pair<std::string, std::string> DefaultLimitTexts(float xmin, float xmax, bool realUnits)
{
    if (!realUnits)
        return { ValueText(xmin), ValueText(xmax) };
    auto real = [](float x) { return ValueText(static_cast<float>(std::pow(10.0, x))); };
    return { real(xmin), real(xmax) };
}

std::string FreqPlotText(const std::string& typed)
{
    const double v = text::TypedNumber(CommaToDot(typed));
    if (!std::isfinite(v) || std::abs(v) >= 1e9)
        return std::to_string(MinCurvePoints);
    const long n = std::labs(static_cast<long>(std::trunc(v)));
    return n < MinCurvePoints ? std::to_string(MinCurvePoints) : std::to_string(n);
}

std::string MoenchText(int index, const std::string& typed)
{
    std::string out = ClampTextPositive(typed);
    if (index != 3 && index != 4)
        return out;
    double v = std::trunc(text::TypedNumber(out));
    if (index == 3 && v > 30000)
        v = 30000;
    if (index == 4)
        v = v < 4 ? 4 : (v > 12 ? 12 : v);
    return ValueText(v);
}

std::string LimitText(const std::string& typed, bool realUnits)
{
    std::string out = ClampTextSigned(typed);
    if (realUnits)
        return out;
    const double v = text::TypedNumber(out);
    if (v > 30)
        return "30";
    if (v < -30)
        return "-30";
    return out;
}

std::string LineWidthText(const std::string& typed)
{
    return text::TypedNumber(CommaToDot(typed)) <= 0 ? "1" : typed;
}

std::string DistanceText(const std::string& typed) { return ClampTextPositive(typed); }

std::string ValueText(float value) { return CommaToDot(text::GeneralNumberText(value)); }
std::string ValueText(double value) { return CommaToDot(text::GeneralNumberText(value)); }

} // namespace quelmora::matching
