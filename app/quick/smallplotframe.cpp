/*
 * Sets up the axes of a small plot: scales, ranges, tick positions, labels and the cursor readout.
 * The range functions end in Widened, which opens a range of zero width and derives the step that
 * TickValues later walks with. Automatic ranges are read from the texts of the series rows, where
 * an empty cell means there is no value to plot.
 */
#include "smallplotframe.h"

#include "app/dialogs/clamps.h"
#include "app/quick/quickformat.h"
#include "core/solutions/funcspec.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::quick {

// The ranges must be set beforehand and have a width other than zero. A range of 0 to 1 on a width
// of 201 gives a scale of 200, which puts XMax on the last unit.
void SmallPlotFrame::SetScales(double width, double height)
{
    XScale = (width - 1) / (XMax - XMin);
    YScale = (height - 1) / (YMax - YMin);
}

AxisRange Widened(double min, double max)
{
    // A range 5..5 becomes 0..5 with step 1, -3..-3 becomes -3..0 with step 0.6, and 0..0 becomes
    // 0..1.
    if (min == max) {
        if (min >= 0)
            min = 0;
        else
            max = 0;
        if (min == 0 && max == 0)
            max = 1;
    }
    return { min, max, std::fabs(max - min) / 5 };
}

// A typed 7..3 is first reduced to 3..3, which Widened then opens to 0..3.
AxisRange ManualRange(double min, double max) { return Widened(min > max ? max : min, max); }

namespace {

double Cell(const SeriesRow& row, size_t column) { return BoxValue(row[column]); }

} // namespace

AxisRange AutoRangeX(const SeriesRows& rows, bool logX, bool logY)
{
    if (rows.empty())
        return Widened(0, 0);
    const size_t n = rows.size();
    if (logX && n != 1) {
        // If no row qualifies, the last row serves as both ends and Widened opens the range.
        size_t first = n - 1;
        for (size_t i = 0; i < n; ++i)
            if (!rows[i][3].empty() && (!logY || !rows[i][4].empty())) {
                first = i;
                break;
            }
        return Widened(Cell(rows[first], 3), Cell(rows[n - 1], 3));
    }
    return Widened(0, Cell(rows[n - 1], 1));
}

AxisRange AutoRangeY(const SeriesRows& rows, bool logY)
{
    const size_t column = logY ? 4 : 2;
    double min = logY ? 1e37 : 0;
    double max = -1e37;
    for (const auto& row : rows) {
        if (row[column].empty())
            continue;
        const double v = Cell(row, column);
        max = std::max(max, v);
        if (logY)
            min = std::min(min, v);
    }
    return Widened(min, max);
}

std::vector<double> TickValues(const AxisRange& range)
{
    std::vector<double> ticks;
    if (!(range.Step > 0))
        return ticks;
    // A ninth of a step absorbs accumulated rounding: for 0..1 by 0.2, a tick within about 0.022
    // of 1 is set to exactly 1. The size test ends the loop at 101 ticks even if the step is too
    // small to move x.
    const double tolerance = range.Step / 9;
    const double end = range.Max + tolerance;
    for (double x = range.Min; x <= end && ticks.size() <= 100; x += range.Step) {
        if (std::fabs(x - range.Max) < tolerance)
            x = range.Max;
        ticks.push_back(x);
    }
    return ticks;
}

std::string LabelPattern(int decimals, double max)
{
    // Negative decimals count as 0. Two decimals give "0.00" for a maximum of 5 and "0.00e+00" for
    // 20000 or for 0.
    std::string pattern = "0." + std::string(static_cast<size_t>(std::max(0, decimals)), '0');
    const double magnitude = std::fabs(max);
    if (!(magnitude > 0.01 && magnitude < 10000))
        pattern += "e+00";
    return pattern;
}

std::string LabelText(double value, const std::string& pattern)
{
    return CommaToDot(text::PatternText(value, pattern));
}

std::string ReadoutText(const char* name, double v, bool logAxis)
{
    const std::string n(name);
    const auto general
        = [](double x) { return CommaToDot(text::GeneralNumberText(static_cast<float>(x))); };
    if (logAxis)
        return n + " = " + general(std::pow(10.0, v)) + ";     lg(" + n + ") = " + general(v);
    return n + " = " + general(v) + ";     lg(" + n + ") = " + general(funcspec::Lg8(v));
}

} // namespace quelmora::quick
