#pragma once

#include "app/quick/series.h"

#include <string>
#include <vector>

namespace quelmora::quick {

// The world-to-pixel frame of a small plot: x grows to the right from XMin, y grows upward to
// YMax at the top, in picture units. The steps are the spacing of ticks and grid lines.
struct SmallPlotFrame
{
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    double XScale = 1, YScale = 1;
    double XStep = 0.2, YStep = 0.2;

    double XToPixel(double x) const { return (x - XMin) * XScale; }
    double YToPixel(double y) const { return (YMax - y) * YScale; }
    double PixelToX(double px) const { return px / XScale + XMin; }
    double PixelToY(double py) const { return YMax - py / YScale; }

    // Scales that map the ranges onto a picture `width` by `height` units (last unit inclusive).
    void SetScales(double width, double height);
};

struct AxisRange
{
    double Min = 0;
    double Max = 1;
    double Step = 0.2;
};

// A typed range: a minimum above the maximum becomes the maximum; then widened and stepped.
AxisRange ManualRange(double min, double max);
// A range of zero width starts or ends at 0 (or becomes 0..1); the step is a fifth of it.
AxisRange Widened(double min, double max);

// The automatic bottom-axis range of the series rows: on a log axis from the first row whose
// lg(X) (and, with a log left axis, lg(Y)) is filled to the last row's lg(X), else from 0 to the
// last row's X. The data table does not enter the range.
AxisRange AutoRangeX(const SeriesRows& rows, bool logX, bool logY);
// The automatic left-axis range: a linear axis runs from 0 to the largest Y, a log axis over
// the smallest to the largest lg(Y). With no value the start values remain (no tick is drawn).
AxisRange AutoRangeY(const SeriesRows& rows, bool logY);

// Tick values from min to max by step; the last lands exactly on max even when the steps
// accumulate rounding. None for a step that is not positive.
std::vector<double> TickValues(const AxisRange& range);

// The label pattern of an axis: `decimals` decimals, in the exponent form ("0.00e+00") unless
// 0.01 < |max| < 10000.
std::string LabelPattern(int decimals, double max);
// A label: the value in the pattern, "." as separator.
std::string LabelText(double value, const std::string& pattern);

// The cursor readout of one axis ("x = 0.01;     lg(x) = -2"): on a log axis v is lg of the
// value, on a linear one the value itself. `name` is "x" or "y".
std::string ReadoutText(const char* name, double v, bool logAxis);

} // namespace quelmora::quick
