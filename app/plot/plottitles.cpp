/*
 * Turns a plot kind's name into the texts shown with the plot. CaptionGraf works in stages: it
 * rewrites the name, splits it, strips brackets, adds units and last applies the display options.
 * Each stage tests the text the previous one left, so their order matters. TitleInLanguage
 * recognises the unit titles CaptionGraf makes by exact comparison, so the spelling of units must
 * agree in both. No state is kept between calls.
 */
#include "plottitles.h"

#include "app/dialogs/dialogrules.h"
#include "core/solutions/plotkind.h"

#include <string_view>
#include <utility>

namespace quelmora::plot {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, as that would match everywhere.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to)
{
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Drops the first and last characters without looking at them; the caller has tested the opening
// bracket.
std::string StripEnds(const std::string& s)
{
    return s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
}

} // namespace

PlotTitles CaptionGraf(const std::string& plotName, const std::string& schemeKey, float timePower,
    const TitleOptions& options)
{
    PlotTitles titles;
    titles.Caption = plotName;
    // Looked up by the plot name as given, before the caption is rewritten.
    const PlotKindInfo& kind = KindOf(plotName);
    if (schemeKey.substr(0, 6) == "Unconf") {
        // Splitting this caption at its last "-" gives Y "[s1(2m-s1) - s2(2m-s2)]" and X "lg(t)".
        if (kind.Kind == PlotKind::Sc1MinusSc2_LgT) {
            titles.Caption = "[s1(2m-s1) - s2(2m-s2)] - lg(t)";
        } else {
            // The second replacement looks for what the first produces: "lg(s*)" becomes
            // "lg(s(2m-s))", then "lg[s(2m-s)]".
            ReplaceAll(titles.Caption, "s*", "s(2m-s)");
            ReplaceAll(titles.Caption, "lg(s(2m-s))", "lg[s(2m-s)]");
        }
    }
    SplitPlotTitle(titles.Caption, titles.XTitle, titles.YTitle);
    // Only the first character is tested, so "(f1 / f2)" becomes "f1 / f2" while "lg(t)" keeps its
    // brackets.
    if (!titles.XTitle.empty() && titles.XTitle.front() == '(')
        titles.XTitle = StripEnds(titles.XTitle);
    if (!titles.YTitle.empty() && (titles.YTitle.front() == '(' || titles.YTitle.front() == '['))
        titles.YTitle = StripEnds(titles.YTitle);

    const std::string length = options.IsEnglish ? "m" : "м";
    const std::string rate = options.IsEnglish ? "m3/day" : "м3/сут";
    const std::string time = options.IsEnglish ? "day" : "сут";
    // Whole titles are compared, so "lg(s)" gets no unit here.
    if (titles.YTitle == "s")
        titles.YTitle = "s, " + length;
    else if (titles.YTitle == "Q")
        titles.YTitle = "Q, " + rate;
    if (titles.XTitle == "t" || (titles.XTitle == "t ^ n" && timePower == 1.0f))
        titles.XTitle = "t, " + time;

    // Comes after the units because it replaces the titles outright: with both flags set and no
    // distance kind they are "s, m" and "t, day".
    if (options.AxisClassic) {
        if (kind.LogY)
            titles.YTitle = "s, " + length;
        // The logarithmic X axis is lg r on the distance kinds and lg t on the others.
        if (kind.LogX)
            titles.XTitle = kind.DistanceKind ? "r, " + length : "t, " + time;
    }
    // Cleared last, since both titles were cut from the caption.
    if (options.AxisTitle)
        titles.Caption.clear();
    return titles;
}

std::string TitleInLanguage(const std::string& title, bool english)
{
    static const char* const titles[][2] = { { "s, m", "s, м" }, { "Q, m3/day", "Q, м3/сут" },
        { "t, day", "t, сут" }, { "r, m", "r, м" } };
    // Both spellings are tested, so a title already in the asked language comes back unchanged.
    for (const auto& pair : titles)
        if (title == pair[0] || title == pair[1])
            return pair[english ? 0 : 1];
    return title;
}

std::string MainPlotCaption(bool english) { return english ? "Main plot" : "Основной график"; }

std::string DescriptiveTitle(const std::string& plotName)
{
    static const std::pair<const char*, const char*> titles[] = {
        { "s - lg(t)", "График временного прослеживания" },
        { "s* - lg(t)", "График временного прослеживания" },
        { "s - lg(r)", "График площадного прослеживания" },
        { "s* - lg(r)", "График площадного прослеживания" },
        { "s - lg(t / r ^ 2)", "График комбинированного прослеживания" },
        { "s* - lg(t / r ^ 2)", "График комбинированного прослеживания" },
        { "lg(s) - lg(t)", "Билогарифмический график временного прослеживания" },
        { "lg(s*) - lg(t)", "Билогарифмический график временного прослеживания" },
        { "lg(s) - lg(r)", "Билогарифмический график площадного прослеживания" },
        { "lg(s) - lg(t / r ^ 2)", "Билогарифмический график комбинированного прослеживания" },
        { "lg(s*) - lg(t / r ^ 2)", "Билогарифмический график комбинированного прослеживания" },
        { "(s1 - s2) - lg(t)", "График разности понижений" },
        { "(s1* - s2*) - lg(t)", "График разности понижений" },
        { "(s1 / s2) - lg(t)", "График отношения понижений" },
        { "(s1 / s2) - (f1 / f2)", "График отношения понижений для способа биссектрисы" },
        { "Q - t", "График расхода" },
    };
    // Names must match whole: "lg(s*) - lg(r)" has no entry and is returned as it is.
    for (const auto& [kind, title] : titles)
        if (plotName == kind)
            return title;
    return plotName;
}

} // namespace quelmora::plot
