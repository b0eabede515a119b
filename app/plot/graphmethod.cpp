/*
 * Chooses the graphical method for a plot from two texts, the plot kind's name and the scheme's
 * key. ChooseMethod asks the list tests below and fills one MethodChoice from their answers. Names
 * must match to the last space and bracket, and a plot name that no test claims falls through to
 * the sloping straight line.
 */
#include "app/plot/graphmethod.h"

#include <algorithm>
#include <array>

namespace quelmora::plot {

namespace {

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool IsTypeCurvePlot(std::string_view plotName)
{
    static constexpr std::array<std::string_view, 6> names
        = { "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(r)", "lg(s*) - lg(t / r ^ 2)",
              "lg(s*) - lg(t)", "lg(ds) - lg(t / d ^ 2)" };
    return OneOf(plotName, names);
}

bool IsTimeListPlot(std::string_view plotName)
{
    static constexpr std::array<std::string_view, 7> names = { "lg(s) - lg(r)", "s - lg(r)",
        "s* - lg(r)", "(s / Q) - lg(r)", "(s / Q) - lg(r')", "s - lg(r')", "s - 1 / d" };
    return OneOf(plotName, names);
}

bool IsHorizontalLineScheme(std::string_view schemeKey)
{
    static constexpr std::array<std::string_view, 12> names
        = { "River", "Leaky", "Theis-I-II-II", "Theis-I-II-I", "Theis-II-II-I", "Theis-I-I-II",
              "Theis-I-I-I", "Theis-I^II", "Theis-I^I", "Theis-I-II", "Theis-I-I", "Theis-I" };
    // The prefix needs its dash, so plain "Leaky" stands in the list and "LeakyUnconst" gets no
    // horizontal line.
    return schemeKey.starts_with("Leaky-") || schemeKey.starts_with("Point")
        || schemeKey.starts_with("Line") || OneOf(schemeKey, names);
}

MethodChoice ChooseMethod(std::string_view plotName, std::string_view schemeKey)
{
    MethodChoice c;
    // Set apart from the method: "lg(s) - lg(r)" is in both lists, so it gets a type curve with
    // times listed.
    c.TimeList = IsTimeListPlot(plotName);
    if (IsTypeCurvePlot(plotName)) {
        c.MethodName = MethodType;
        c.TypeCurve = true;
    } else if (plotName == "(s1* - s2*) - lg(t)" || plotName == "(s1 - s2) - lg(t)"
        || (plotName == "s - lg(t)" && IsHorizontalLineScheme(schemeKey))) {
        c.MethodName = MethodHLine;
        c.HLineMode = true;
    } else {
        c.MethodName = MethodLine;
    }
    return c;
}

LineSteps EntryLineSteps(double xmin, double xmax, double ymin, double ymax)
{
    return { (xmax - xmin) / 10, (ymax - ymin) / 10 };
}

} // namespace quelmora::plot
