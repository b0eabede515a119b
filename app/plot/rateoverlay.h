#pragma once

// What the rate overlays and the bisector put on a plot, without Qt: the measured rates of the
// pumping wells scaled over a drawdown plot, the outline of the entered rate steps, and the
// bisector block of the line file.

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::plot {

struct WorldPoint
{
    double X = 0;
    double Y = 0;
};

// One pumping well's measured rates (one per time, MissingValue where missing) as overlay points
// at x = lg(time), scaled so that the largest rate of all wells lands at two thirds of ymax.
// Missing rates are left out, so the line bridges them. Nothing when the largest rate is 0 or
// below: the scale has no meaning then.
std::vector<std::vector<WorldPoint>> RateOverlayPoints(
    std::span<const double> times, const std::vector<std::vector<float>>& rates, double ymax);

// The outline of the rate steps: per step an open box from the previous end time (0 for the
// first) up to its rate, across to its end time and down to ymin, as four corners. Only the
// rows the table has are read, whatever the step count says; a cell that is not a number is 0.
std::vector<std::vector<WorldPoint>> StepOutlines(
    int stepCount, const std::vector<std::pair<std::string, std::string>>& rows, double ymin);

// The four lines of the bisector block, from (0, 0) to (xmax, ymax).
std::string BisectBlockText(float xmax, float ymax);

} // namespace quelmora::plot
