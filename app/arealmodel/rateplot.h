#pragma once

// The bar plot of a well's rate steps, without Qt: the ranges of the two axes, their ticks and
// labels, and the bars in pixels of the plot area. Each step is a bar from the end of the step
// before it (or time 0) to its own end, from rate 0 to its rate.
#include "app/quick/smallplotframe.h"

#include <string>
#include <utility>
#include <vector>

namespace quelmora::amodel {

struct RateBar
{
    double Left = 0, Right = 0, Top = 0, Base = 0; // pixels
};

struct RatePlot
{
    quick::SmallPlotFrame Frame; // time along x, rate along y
    std::vector<double> TimeTicks, RateTicks;
    std::vector<std::string> TimeLabels, RateLabels;
    std::vector<RateBar> Bars;
    bool ZeroLine = false; // a red line at rate 0 when the range reaches below it
};

// rows: the time and rate texts of the table rows, in order; width and height: the plot area
// in pixels. Rows with an empty cell draw no bar; a table without any rate plots 0..1.
RatePlot ComputeRatePlot(
    const std::vector<std::pair<std::string, std::string>>& rows, double width, double height);

} // namespace quelmora::amodel
