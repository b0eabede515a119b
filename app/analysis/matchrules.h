#pragma once

// The rules of the matching dialog's boxes and lists, without widgets: which plot kinds list
// times instead of wells, the units of the limit boxes, and the checks each box runs on leaving.

#include "core/solutions/plotkind.h"

#include <string>
#include <utility>

namespace quelmora::matching {

// Curve lists: the distance kinds list times, the others wells.
bool TimeListKind(PlotKind kind);
// The limit boxes show real times or distances (10 to the plot's x) on a logarithmic X axis.
bool LimitsInRealUnits(PlotKind kind, bool axisClassic);
// The default limit texts from the X range of the plot.
std::pair<std::string, std::string> DefaultLimitTexts(float xmin, float xmax, bool realUnits);

// Box checks: each takes the typed text and returns the text to show.
std::string FreqPlotText(const std::string& text); // whole, positive, at least 10
std::string MoenchText(int index, const std::string& text); // XMAX to 30000, NS 4..12
std::string LimitText(const std::string& text, bool realUnits); // +-30 unless real units
// The curves' line width: 0 or less gives "1", more than the arrows reach gives MaxCurveWidth.
constexpr int MaxCurveWidth = 20;
std::string LineWidthText(const std::string& text);
// The points' size: the arrows' range, MinPointSize..MaxPointSize.
constexpr int MinPointSize = 1;
constexpr int MaxPointSize = 50;
std::string PointSizeText(const std::string& text);

// The texts shown for a number: the general number text with "." as separator.
std::string ValueText(float value);
std::string ValueText(double value);

} // namespace quelmora::matching
