#pragma once

// Entering a graphical method on the plot without Qt: which method the current plot kind and
// scheme get (a type curve, a straight line, or a straight line kept horizontal), whether the
// Value window lists times or wells, and the key steps the line starts with.

#include <string>
#include <string_view>

namespace quelmora::plot {

inline constexpr std::string_view MethodType = "Type";
inline constexpr std::string_view MethodHLine = "HLine";
inline constexpr std::string_view MethodLine = "Line";

struct MethodChoice
{
    std::string MethodName; // "Type", "HLine" or "Line"
    bool HLineMode = false; // the straight line stays horizontal
    bool TypeCurve = false; // the type-curve mode instead of the straight line
    bool TimeList = false; // the Value window lists times ("Times, day:"), not wells
};

// Plot kinds, by their names, that a dimensionless type curve is matched on.
bool IsTypeCurvePlot(std::string_view plotName);
// Plot kinds whose points are taken at one time across the wells.
bool IsTimeListPlot(std::string_view plotName);
// Schemes whose late-time drawdown levels off, so the line on "s - lg(t)" is horizontal.
bool IsHorizontalLineScheme(std::string_view schemeKey);

MethodChoice ChooseMethod(std::string_view plotName, std::string_view schemeKey);

// The straight line's key steps right after entry: a tenth of each axis range.
struct LineSteps
{
    double X = 0;
    double Y = 0;
};
LineSteps EntryLineSteps(double xmin, double xmax, double ymin, double ymax);

} // namespace quelmora::plot
