/*
 * Turns the typed rows of a rate table into axis ranges, ticks, labels and bars. A first pass
 * finds the ranges, which are then adjusted so that rate 0 lies on the axis and neither axis has
 * zero length. The scales are set from them before the second pass, because that pass needs them
 * to convert the bars to pixels.
 */
#include "rateplot.h"

#include "app/platform/labelstride.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::amodel {

RatePlot ComputeRatePlot(
    const std::vector<std::pair<std::string, std::string>>& rows, double width, double height)
{
    RatePlot p;
    double rateMin = 1e37, rateMax = -1e37;
    bool anyRate = false;
    double timeMax = 0;
    for (const auto& [time, rate] : rows) {
        if (!rate.empty()) {
            const double v = text::LeadingNumber(rate);
            rateMin = std::min(rateMin, v);
            rateMax = std::max(rateMax, v);
            anyRate = true;
        }
        // The last time given ends the axis, not the largest, so the rows are expected in rising
        // time.
        if (!time.empty())
            timeMax = text::LeadingNumber(time);
    }
    if (!anyRate) {
        rateMin = 0;
        rateMax = 1;
    }
    if (rateMax < 0)
        rateMax = 0;
    // Bars stand on rate 0, so it has to be in range: rates 100 and 250 plot 0 to 250, rates -50
    // and -20 plot -50 to 0.
    if (rateMax > 0 && rateMin > 0)
        rateMin = 0;
    // Zero is in range by now, so the ends can only be equal when both are 0; 0 to 1 keeps the
    // rate step above zero.
    if (rateMin == rateMax) {
        rateMin = 0;
        rateMax = 1;
    }
    if (timeMax <= 0)
        timeMax = 1;
    quick::SmallPlotFrame& f = p.Frame;
    f.XMin = 0;
    f.XMax = timeMax;
    f.YMin = rateMin;
    f.YMax = rateMax;
    f.XStep = std::fabs(timeMax) / 5;
    f.YStep = std::fabs(rateMax - rateMin) / 5;
    f.SetScales(width, height);

    const std::string timePattern = std::fabs(timeMax) < 10000 ? "0.00" : "0.00e+00";
    // A rate axis that reaches far below zero is labelled in exponent form even where its top
    // alone would take fixed labels.
    const std::string ratePattern = quick::LabelPattern(
        2, platform::LabelsNeedExponent(rateMin, rateMax) ? platform::FixedLabelLimit : rateMax);
    p.TimeTicks = quick::TickValues({ f.XMin, f.XMax, f.XStep });
    p.RateTicks = quick::TickValues({ f.YMin, f.YMax, f.YStep });
    for (double t : p.TimeTicks)
        p.TimeLabels.push_back(quick::LabelText(t, timePattern));
    for (double q : p.RateTicks)
        p.RateLabels.push_back(quick::LabelText(q, ratePattern));

    double left = 0;
    for (const auto& [time, rate] : rows) {
        // A skipped row leaves the left edge alone, so the next bar starts where the last drawn
        // one ended.
        if (time.empty() || rate.empty())
            continue;
        RateBar b;
        b.Left = left;
        b.Right = f.XToPixel(text::LeadingNumber(time));
        b.Top = f.YToPixel(text::LeadingNumber(rate));
        b.Base = f.YToPixel(0);
        p.Bars.push_back(b);
        left = b.Right;
    }
    p.ZeroLine = rateMin < 0;
    return p;
}

} // namespace quelmora::amodel
