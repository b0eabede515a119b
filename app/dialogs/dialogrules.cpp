/*
 * Works out small values for the dialogs: axis titles, message texts, file and help book names,
 * form positions, list selections, style numbers and colours. The functions share no state, so
 * they can be called in any order. Results are returned or written to reference parameters, which
 * are set on every path. ApplyListSelect returns selection flags in the form that ListTargets
 * turns into positions.
 */
#include "dialogrules.h"

#include "core/platform/files.h"
#include "core/solutions/plotkind.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora {

void SplitPlotTitle(const std::string& plotName, std::string& xTitle, std::string& yTitle)
{
    // The one kind whose abscissa holds a dash of its own.
    if (KindOf(plotName).Kind == PlotKind::S_LgTMinusT0) {
        xTitle = "lg(t - t0)";
        yTitle = "s";
        return;
    }
    const size_t dash = plotName.rfind('-');
    if (dash == std::string::npos) {
        xTitle.clear();
        yTitle = plotName;
        return;
    }
    // With k the 1-based position of the dash: X from position k + 2, Y the first k - 2.
    const size_t k = dash + 1;
    // "Q - t" has k = 3, so X is "t" from index 4 and Y the first character, "Q". The characters
    // beside the dash are dropped unchecked. plotName must not be the xTitle string itself, as it
    // is read again for Y.
    xTitle = k + 1 < plotName.size() ? plotName.substr(k + 1) : std::string();
    yTitle = plotName.substr(0, k >= 2 ? k - 2 : 0);
}

void FileNotFoundText(bool english, std::string& message, std::string& title)
{
    message = english ? "File not found" : "Файл не найден";
    title = english ? "Warning" : "Предупреждение";
}

void CurveFileForPlot(const Session& session, int& count, std::string& fileName)
{
    if (KindOf(session.Analysis.PlotName).Kind == PlotKind::Q_T) {
        count = session.Test.PumpCount;
        fileName = "curve_q.at";
    } else {
        count = session.Test.ObsCount;
        fileName = "curve_s.at";
    }
}

std::string HelpBookForCaption(std::string_view caption, bool english)
{
    // A caption shorter than eight characters is compared whole and simply fails to match.
    if (caption.substr(0, 8) == "QUELMORA")
        return english ? "quelmora_e" : "quelmora";
    return english ? "tolvara_e" : "tolvara";
}

PlacePoint CenterOnScreenPoint(
    double screenWidth, double screenHeight, double formWidth, double formHeight)
{
    // With 400 units of free height, the form gets 100 above it and 300 below.
    return { (screenWidth - formWidth) / 2, (screenHeight - formHeight) / 4 };
}

PlacePoint CenterInMainWindowPoint(
    double mainWidth, double mainHeight, double panelWidth, double formWidth, double formHeight)
{
    return { (mainWidth - panelWidth - formWidth) / 2, (mainHeight - formHeight) / 4 };
}

std::vector<int> ListTargets(const std::vector<bool>& selected, int current)
{
    std::vector<int> targets;
    for (size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            targets.push_back(static_cast<int>(i));
    // Any selected position outweighs the current one, even when the current one is not selected.
    if (targets.empty() && current >= 0 && static_cast<size_t>(current) < selected.size())
        targets.push_back(current);
    return targets;
}

std::vector<bool> ApplyListSelect(int chosen, std::vector<bool> selected)
{
    // A choice outside the three items leaves the flags as they came.
    for (size_t i = 0; i < selected.size(); ++i) {
        if (chosen == M1_selectAll)
            selected[i] = true;
        else if (chosen == M1_deselectAll)
            selected[i] = false;
        else if (chosen == M1_invert)
            selected[i] = !selected[i];
    }
    return selected;
}

uint8_t CurveStyleValue(std::string_view text)
{
    // -3.7 becomes 3, while 0.9 becomes 0 and so gives 1.
    const double v = std::fabs(std::trunc(text::TypedNumber(text)));
    if (v == 0.0)
        return 1;
    // Larger numbers (and an overflowing text) are the largest width the arrows reach.
    if (!(v <= MaxCurveStyleValue))
        return MaxCurveStyleValue;
    return static_cast<uint8_t>(v);
}

int32_t RandomColor(double r1, double r2, double r3)
{
    // Each part stays within 0 to 255, so none carries into the next; 0.5 gives 127.5, rounded to
    // 128.
    const auto part = [](double r) { return static_cast<int32_t>(std::nearbyint(r * 255)); };
    return part(r1) + 256 * part(r2) + 65536 * part(r3);
}

void DeleteFileIfExists(const std::string& path)
{
    if (platform::FileExists(path))
        platform::RemoveFile(path);
}

} // namespace quelmora
