/*
 * Turns the ranges and settings of the plot's axes into lists of lines and labels for the axis
 * pictures, which another layer paints. Each drawing or relabelling function fills a Builder while
 * walking the ticks, then hands the finished list to SpacedLabelsX or SpacedLabelsY, which take
 * out labels that stand too close. On linear axes the order matters: DrawnInterval settles the
 * step, and TickLoop then walks the ticks with it; DrawAxisX and DrawAxisY also let LabelDigits
 * test the labels of that same step before drawing them. Logarithmic axes walk whole decades
 * instead, with the lg value as world coordinate.
 */
#include "axislayout.h"

#include "axisrecord.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/plotkind.h"
#include "core/text/numbertext.h"
#include "transforms.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quelmora::plot {

using funcspec::Lg;

namespace {

// The interval of a linear axis's tick loop: the one given, or a tenth of the range where that
// one would loop without end or without measure.
float TickStep(float min, float max, float step)
{
    const float range = max - min;
    // The negated comparison also catches a NaN step, which a plain step <= 0 would let through. A
    // range of 50 with a step of 0.01 would give 5000 intervals, so it is drawn with 5 instead.
    if (!(step > 0.0f) || !std::isfinite(step) || range / step > 1000.0f)
        return std::fabs(range) / 10.0f;
    return step;
}

// Collects the output of one axis. It holds references to the caller's arguments, so it must not
// outlive the call that made it, and it is initialised by position, so the order of the first four
// fields matters. Lines and labels are appended in the order they are to be painted, and the
// caller moves `out` away once the walk is done.
struct Builder
{
    const PlotFrame& f;
    const AxisSettings& s;
    const AxisPictureSizes& z;
    const TextMeasure& measure;
    AxisLayout out;

    void Line(AxisPicture p, float x1, float y1, float x2, float y2, PenColor c, int w, bool dot)
    {
        out.Lines.push_back({ p, x1, y1, x2, y2, c, w, dot });
    }
    // Full-height line of the plot area at world x.
    void VerticalAt(float x, PenColor c, int w, bool dot)
    {
        const float xg = Xgraph(f, x);
        Line(AxisPicture::PictG, xg, Ygraph(f, f.Ymin), xg, Ygraph(f, f.Ymax), c, w, dot);
    }
    void HorizontalAt(float y, PenColor c, int w, bool dot)
    {
        const float yg = Ygraph(f, y);
        Line(AxisPicture::PictG, Xgraph(f, f.Xmin), yg, Xgraph(f, f.Xmax), yg, c, w, dot);
    }
    // Runs from the top edge of PictX downwards by a share of its height: with a height of 30, a
    // length of 1/6 gives a tick of 5 pixels, ending where the labels begin.
    void TickX(float xg, double length, PenColor c, int w)
    {
        Line(AxisPicture::PictX, xg, 0.0f, xg, static_cast<float>(z.XHeight * length), c, w, false);
    }
    // `from` is where the tick starts, not its length: the line runs from that share of the width
    // to the right edge. With a width of 50, 0.92 gives 46 to 50, so a larger value means a
    // shorter tick.
    void TickY(float yg, double from, PenColor c, int w)
    {
        Line(AxisPicture::PictY, static_cast<float>(z.YWidth * from), yg,
            static_cast<float>(z.YWidth), yg, c, w, false);
    }
    // X label with its top at row 5 and its right end at xg; the one at Xmin goes to PictX0,
    // right-aligned. Returns false, adding nothing, when skipLeft and it would begin left of
    // PictX.
    bool LabelX(float xg, bool atMin, const std::string& text, bool skipLeft = false)
    {
        if (atMin) {
            const TextExtent e = measure(AxisPicture::PictX0, text);
            out.Labels.push_back({ AxisPicture::PictX0, text, z.X0Width - e.Width, 5.0 });
            return true;
        }
        const TextExtent e = measure(AxisPicture::PictX, text);
        // The text ends at xg, so it begins at xg - Width, which is negative exactly in this case.
        if (skipLeft && xg < e.Width)
            return false;
        out.Labels.push_back({ AxisPicture::PictX, text, xg - e.Width, 5.0 });
        return true;
    }
    // The text's top lies 0.95 of its height above the tick, so nearly all of it stands over the
    // tick's row. The tick at Ymax is taken to lie on the bottom edge of PictY0, hence Y0Height in
    // place of yg. Both branches keep a tenth of PictY's width free on the right, so that the
    // labels of the two pictures line up.
    void LabelY(float yg, bool atMax, const std::string& text)
    {
        if (atMax) {
            const TextExtent e = measure(AxisPicture::PictY0, text);
            out.Labels.push_back({ AxisPicture::PictY0, text, z.Y0Width - e.Width - 0.1 * z.YWidth,
                z.Y0Height - 0.95 * e.Height });
            return;
        }
        const TextExtent e = measure(AxisPicture::PictY, text);
        // One the picture's top edge would cut (a plot area lower than a line) is left out.
        if (yg - 0.95 * e.Height < 0)
            return;
        out.Labels.push_back({ AxisPicture::PictY, text, z.YWidth - e.Width - 0.1 * z.YWidth,
            yg - 0.95 * e.Height });
    }

    // The intermediate ticks 0.2 v ... v below the decade value v.
    void LogTicksX(float v, PenColor c)
    {
        // For v = 100 this gives 20, 30, ... 100; the last falls on the decade itself, and 10
        // belongs to the decade before. No tick is tested against the range here.
        for (int i = 1; i <= 9; ++i) {
            const float u = static_cast<float>(i) * v / 10.0f + v / 10.0f;
            const float xg = Xgraph(f, Lg(u));
            TickX(xg, 0.1, c, s.AxisWidth);
            if (s.InterLines && s.GridX)
                Line(AxisPicture::PictG, xg, Ygraph(f, f.Ymin), xg, Ygraph(f, f.Ymax),
                    PenColor::Grid, s.GridWidth, true);
        }
    }
    void LogTicksY(float v, PenColor c)
    {
        for (int i = 1; i <= 9; ++i) {
            const float u = static_cast<float>(i) * v / 10.0f + v / 10.0f;
            const float yg = Ygraph(f, Lg(u));
            // Starts at 0.95 of the width, so it is half as long as a decade tick, which starts at
            // 0.9.
            TickY(yg, 0.95, c, s.AxisWidth);
            if (s.InterLines && s.GridY)
                Line(AxisPicture::PictG, Xgraph(f, f.Xmin), yg, Xgraph(f, f.Xmax), yg,
                    PenColor::Grid, s.GridWidth, true);
        }
    }
};

// Runs v from min in steps while v <= max + step / 9, snapping the tick within a ninth of an
// interval of max onto max, which ends the loop.
template <typename Body> void TickLoop(float min, float max, float step, Body body)
{
    step = TickStep(min, max, step);
    // Still not positive after TickStep when the range is empty or a limit is NaN; the body is
    // then not called at all.
    if (!(step > 0.0f))
        return;
    const float limit = max + step / 9.0f;
    for (float v = min; v <= limit;) {
        // Adding 0.1 ten times from 0 gives about 1.0000001 in single precision, which the limit
        // of 1.011 still admits and this line turns into exactly 1. The callers depend on it: they
        // recognise the end ticks by comparing with == against the limits of the range.
        if (std::fabs(v - max) < step / 9.0f)
            v = max;
        body(v);
        // Near 1E9 single-precision values lie 64 apart, so adding 1 changes nothing and the loop
        // would run for ever.
        const float next = v + step;
        if (next == v)
            break; // a step too small to advance a single-precision value
        v = next;
    }
}

// The first decade of a classic logarithmic axis: the smallest whole n from -7 on whose lg of
// 10^n in single precision is not below min.
int FirstDecade(float min)
{
    // A minimum of -2.3 gives -2, and one of -9 gives -7, the lowest decade drawn. The bound 39
    // ends the search because 10^39 no longer fits a single-precision value.
    int n = -7;
    while (n < 39 && Lg(static_cast<float>(std::pow(10.0, n))) < min)
        ++n;
    return n;
}

float Decade(int n) { return static_cast<float>(std::pow(10.0, n)); }

std::string FormatFor(double digits, bool exponential)
{
    std::string format = "0";
    if (digits != 0.0) {
        // The clamp has to come before the cast: a negative count would become an enormous string
        // length. Halves round to even, so 2.5 gives two zeros.
        const double d = std::nearbyint(digits);
        format = "0." + std::string(static_cast<size_t>(std::clamp(d, 0.0, 15.0)), '0');
    }
    if (exponential)
        format += "e+00";
    return format;
}

// Left and right ends of an X label in the pixels of PictX: PictX0 ends where PictX begins.
std::pair<double, double> SpanInPictX(
    const AxisLabel& l, const AxisPictureSizes& z, const TextMeasure& measure)
{
    // With X0Width = 40, a label 25 wide stands at 15 in PictX0 and so covers -25 to 0 in PictX.
    // One common scale lets the first label be compared with its neighbour.
    const double left = l.Picture == AxisPicture::PictX0 ? l.Left - z.X0Width : l.Left;
    return { left, left + measure(l.Picture, l.Text).Width };
}

// Keeps, of the labels in `at` (indices into out.Labels in order along the axis, with their
// `spans`), those KeptLabels keeps; all other labels stay.
AxisLayout KeepSpaced(AxisLayout out, const std::vector<size_t>& at,
    const std::vector<std::pair<double, double>>& spans, double blank)
{
    // keep[k] answers for spans[k], and at[k] leads back to the label, so the two vectors must
    // have the same length and order. `drop` starts out false, which is what preserves labels not
    // listed in `at`.
    const std::vector<bool> keep = KeptLabels(spans, blank);
    std::vector<bool> drop(out.Labels.size(), false);
    for (size_t k = 0; k < at.size(); ++k)
        drop[at[k]] = !keep[k];
    std::vector<AxisLabel> kept;
    for (size_t i = 0; i < out.Labels.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(out.Labels[i]));
    out.Labels = std::move(kept);
    return out;
}

// Tick labels that would touch leave out every second (third, ...) label, counted from the first
// tick, until one blank stays free between neighbours; the labels at both ends stay, and the
// ticks themselves all do.
AxisLayout SpacedLabelsX(AxisLayout out, const AxisPictureSizes& z, const TextMeasure& measure)
{
    std::vector<std::pair<double, double>> spans;
    std::vector<size_t> at;
    // The builder adds labels in tick order, so the spans come out from left to right without
    // sorting.
    for (size_t i = 0; i < out.Labels.size(); ++i) {
        const AxisLabel& l = out.Labels[i];
        if (l.Picture == AxisPicture::PictX || l.Picture == AxisPicture::PictX0) {
            spans.push_back(SpanInPictX(l, z, measure));
            at.push_back(i);
        }
    }
    return KeepSpaced(std::move(out), at, spans, measure(AxisPicture::PictX, " ").Width);
}

// The same upwards for the Y labels, by their heights in their font: PictY0 stands on PictY.
AxisLayout SpacedLabelsY(AxisLayout out, const AxisPictureSizes& z, const TextMeasure& measure)
{
    std::vector<std::pair<double, double>> spans;
    std::vector<size_t> at;
    for (size_t i = 0; i < out.Labels.size(); ++i) {
        const AxisLabel& l = out.Labels[i];
        if (l.Picture == AxisPicture::PictY || l.Picture == AxisPicture::PictY0) {
            const double top = l.Picture == AxisPicture::PictY0 ? l.Top - z.Y0Height : l.Top;
            // Pixels grow downwards but the ticks are walked upwards, so the signs are turned to
            // make the spans rise along the axis. A label 12 high at top 100 becomes -112 to -100,
            // and one above it at top 60 becomes -72 to -60.
            spans.emplace_back(-(top + measure(l.Picture, l.Text).Height), -top);
            at.push_back(i);
        }
    }
    return KeepSpaced(std::move(out), at, spans, 1.0);
}

} // namespace

// A kind marked LogX still answers false while axisClassic is off.
bool UseLogAxisX(std::string_view plotName, bool axisClassic)
{
    return axisClassic && KindOf(plotName).LogX;
}

bool UseLogAxisY(std::string_view plotName, bool axisClassic)
{
    return axisClassic && KindOf(plotName).LogY;
}

// LabelDigits tests with this same function that the axes print with, so labels found to differ
// there also differ on the plot.
std::string LinearLabelText(float v, double digits, bool exponential)
{
    return text::PatternText(v, FormatFor(digits, exponential));
}

// The step must be the one the axis is drawn with; another would test labels that are not printed.
double LabelDigits(float min, float max, float step, double digits, bool exponential)
{
    std::vector<float> ticks;
    TickLoop(min, max, step, [&](float v) { ticks.push_back(v); });
    return LabelDigits(ticks, digits, exponential);
}

double LabelDigits(const std::vector<float>& ticks, double digits, bool exponential)
{
    // Comparing each label with the one before is enough, as the ticks run along the axis. Fewer
    // than two ticks count as apart, so the stored digits then stay.
    const auto apart = [&](double d) {
        std::string previous;
        for (size_t i = 0; i < ticks.size(); ++i) {
            std::string label = LinearLabelText(ticks[i], d, exponential);
            if (i > 0 && label == previous)
                return false;
            previous = std::move(label);
        }
        return true;
    };
    if (apart(digits))
        return digits;
    // The search starts one above the stored count after rounding, or at 1 where that count is not
    // finite. Ticks 1, 1.25, 1.5 with 0 digits read "1" twice, so one decimal is tried and parts
    // them.
    const double stored = std::isfinite(digits)
        ? std::clamp(std::nearbyint(digits), 0.0, static_cast<double>(MostLabelDigits))
        : 0.0;
    for (double d = stored + 1; d <= MostLabelDigits; ++d)
        if (apart(d))
            return d;
    return digits;
}

// The ticks are counted by the real loop, so its snapping and its replacement of unusable steps
// are included. A range of 0 to 1 with a step of 5 has one tick and gets a new interval. A step of
// 0 is returned as it is, because TickLoop replaces it again when drawing.
float DrawnInterval(float min, float max, float step, std::string_view intervals)
{
    int ticks = 0;
    TickLoop(min, max, step, [&](float) { ++ticks; });
    if (ticks >= 2)
        return step;
    return static_cast<float>(BoxValue(AutoInterval(BoxText(min), BoxText(max), intervals)));
}

std::string LogLabelFormat(float v)
{
    if (v < 0.00001f)
        return "0.000000";
    if (v < 0.0001f)
        return "0.00000";
    if (v < 0.001f)
        return "0.0000";
    if (v < 0.01f)
        return "0.000";
    if (v < 0.1f)
        return "0.00";
    if (v < 1.0f)
        return "0.0";
    return "0";
}

AxisLayout DrawAxisX(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    const float step = DrawnInterval(f.Xmin, f.Xmax, f.dX, s.IntervalsX);
    // Settled before the digits, because the exponent changes which labels read alike.
    const bool exponential = s.ExpX || platform::LabelsNeedExponent(f.Xmin, f.Xmax);
    const double digits = LabelDigits(f.Xmin, f.Xmax, step, s.DigitX, exponential);
    bool farEnd = false;
    TickLoop(f.Xmin, f.Xmax, step, [&](float x) {
        const bool atMin = x == f.Xmin;
        const bool end = atMin || x == f.Xmax;
        farEnd = farEnd || (!atMin && end);
        if (end || s.GridX) {
            // The ends take the frame's line instead of a grid line, whatever GridX says. Without
            // a frame they still get dotted lines in the grid pen, even with GridX off. The side
            // at Xmin is one pixel wider.
            if (end && s.Frame)
                b.VerticalAt(x, PenColor::Axis, s.AxisWidth + (atMin ? 1 : 0), false);
            else
                b.VerticalAt(x, PenColor::Grid, s.GridWidth, true);
        }
        const float xg = Xgraph(f, x);
        if (s.Frame)
            b.TickX(xg, 1.0 / 6.0, PenColor::Axis, s.AxisWidth + (atMin ? 1 : 0));
        b.LabelX(xg, atMin, LinearLabelText(x, digits, exponential));
    });
    // A frame keeps its right side where no tick falls on Xmax.
    if (s.Frame && !farEnd)
        b.VerticalAt(f.Xmax, PenColor::Axis, s.AxisWidth, false);
    return SpacedLabelsX(std::move(b.out), z, measure);
}

// Mirrors DrawAxisX, except that the wider line and the separate label picture belong to the far
// end, Ymax, instead of the near one.
AxisLayout DrawAxisY(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    const float step = DrawnInterval(f.Ymin, f.Ymax, f.dY, s.IntervalsY);
    const bool exponential = s.ExpY || platform::LabelsNeedExponent(f.Ymin, f.Ymax);
    const double digits = LabelDigits(f.Ymin, f.Ymax, step, s.DigitY, exponential);
    bool farEnd = false;
    TickLoop(f.Ymin, f.Ymax, step, [&](float y) {
        const bool atMax = y == f.Ymax;
        const bool end = atMax || y == f.Ymin;
        // For 0 to 10 with a step of 4 the ticks are 0, 4 and 8. None reaches Ymax, so the flag
        // stays false and the top frame line is added after the loop, without a label.
        farEnd = farEnd || (atMax && y != f.Ymin);
        if (end || s.GridY) {
            if (end && s.Frame)
                b.HorizontalAt(y, PenColor::Axis, s.AxisWidth + (atMax ? 1 : 0), false);
            else
                b.HorizontalAt(y, PenColor::Grid, s.GridWidth, true);
        }
        const float yg = Ygraph(f, y);
        if (s.Frame)
            b.TickY(yg, 0.92, PenColor::Axis, s.AxisWidth + (atMax ? 1 : 0));
        b.LabelY(yg, atMax, LinearLabelText(y, digits, exponential));
    });
    // A frame keeps its top where no tick falls on Ymax.
    if (s.Frame && !farEnd)
        b.HorizontalAt(f.Ymax, PenColor::Axis, s.AxisWidth + 1, false);
    return SpacedLabelsY(std::move(b.out), z, measure);
}

AxisLayout DrawLogAxisX(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    int n = FirstDecade(f.Xmin);
    float v = Decade(n);
    // n is both the exponent and the world coordinate, while v = 10^n is what the label shows.
    // They advance together, so after the loop v is the first decade beyond the range; for -1.5 to
    // 2.5 the labels run from 0.1 to 100 and v ends at 1000.
    for (; n < 39 && Lg(v) <= f.Xmax; v = Decade(++n)) {
        const float x = static_cast<float>(n);
        const bool atMin = x == f.Xmin;
        if (s.GridX)
            b.VerticalAt(x, PenColor::Grid, s.GridWidth, true);
        const float xg = Xgraph(f, x);
        if (s.Frame) {
            b.TickX(xg, 1.0 / 6.0, PenColor::Axis, s.AxisWidth + (atMin ? 1 : 0));
            b.LogTicksX(v, PenColor::Axis);
        }
        // The first decade may lie just right of Xmin without being on it; its label then belongs
        // to PictX but may have no room to its left.
        b.LabelX(xg, atMin, text::PatternText(v, LogLabelFormat(v)), true);
    }
    if (s.Frame) {
        b.LogTicksX(v, PenColor::XLabel); // the partial decade above the last label
        // Added after the grid lines, so that the frame is painted over a decade line at the same
        // place.
        b.VerticalAt(f.Xmin, PenColor::Axis, s.AxisWidth + 1, false);
        b.VerticalAt(f.Xmax, PenColor::Axis, s.AxisWidth, false);
    }
    return SpacedLabelsX(std::move(b.out), z, measure);
}

AxisLayout DrawLogAxisY(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    int n = FirstDecade(f.Ymin);
    float v = Decade(n);
    for (; n < 39 && Lg(v) <= f.Ymax; v = Decade(++n)) {
        const float y = static_cast<float>(n);
        // Only a whole lg at the top, such as 2, puts a label into PictY0. With Ymax = 2.5 the
        // highest label, 100, goes into PictY.
        const bool atMax = y == f.Ymax;
        if (s.GridY)
            b.HorizontalAt(y, PenColor::Grid, s.GridWidth, true);
        const float yg = Ygraph(f, y);
        if (s.Frame) {
            b.TickY(yg, 0.9, PenColor::Axis, s.AxisWidth + (atMax ? 1 : 0));
            b.LogTicksY(v, PenColor::Axis);
        }
        b.LabelY(yg, atMax, text::PatternText(v, LogLabelFormat(v)));
    }
    if (s.Frame) {
        // With Ymax = 2.5, v is 1000 here; of its ticks 200 to 1000, those at 200 and 300 lie
        // inside the range.
        b.LogTicksY(v, PenColor::YLabel);
        b.HorizontalAt(f.Ymin, PenColor::Axis, s.AxisWidth, false);
        b.HorizontalAt(f.Ymax, PenColor::Axis, s.AxisWidth + 1, false);
    }
    return SpacedLabelsY(std::move(b.out), z, measure);
}

AxisLayout DrawWellAxisX(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure, const std::vector<std::string>& shownWellNames)
{
    Builder b { f, s, z, measure, {} };
    int p = 0;
    // The position is the count within the shown names, so hiding a well moves the later ones
    // left. An empty list leaves just the two end lines.
    for (const std::string& name : shownWellNames) {
        const float x = static_cast<float>(++p);
        if (s.GridX)
            b.VerticalAt(x, PenColor::Grid, s.GridWidth, true);
        const float xg = Xgraph(f, x);
        if (s.Frame)
            b.TickX(xg, 1.0 / 6.0, PenColor::Axis, s.AxisWidth);
        // No well counts as the tick at Xmin, so PictX0 gets no label.
        b.LabelX(xg, false, name);
    }
    const PenColor end = s.Frame ? PenColor::Axis : PenColor::Grid;
    b.VerticalAt(f.Xmin, end, s.Frame ? s.AxisWidth + 1 : s.GridWidth, !s.Frame);
    b.VerticalAt(f.Xmax, end, s.AxisWidth, !s.Frame);
    return SpacedLabelsX(std::move(b.out), z, measure);
}

AxisLayout RelabelLogX(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    // Clearing takes the ticks away with the old labels, so both are drawn again below. PictG is
    // not listed and gets no new lines: the grid and frame stay as they were.
    b.out.Cleared = { AxisPicture::PictX, AxisPicture::PictX0 };
    TickLoop(f.Xmin, f.Xmax, DrawnInterval(f.Xmin, f.Xmax, f.dX, s.IntervalsX), [&](float x) {
        const double v = std::pow(10.0, static_cast<double>(x));
        // Ticks of a linear lg axis need not be whole decades, so more decimals are kept than in
        // LogLabelFormat: x = 0.5 reads "3.16", x = 2 reads "100.0" and x = 3.5 reads "3162".
        const char* format = v < 0.00001 ? "0.000000"
            : v < 0.0001                 ? "0.00000"
            : v < 0.001                  ? "0.0000"
            : v < 0.01                   ? "0.000"
            : v < 10.0                   ? "0.00"
            : v < 1000.0                 ? "0.0"
                                         : "0";
        const bool atMin = x == f.Xmin;
        const float xg = Xgraph(f, x);
        if (s.Frame)
            b.TickX(xg, 1.0 / 6.0, PenColor::Axis, s.AxisWidth + (atMin ? 1 : 0));
        b.LabelX(xg, atMin, text::PatternText(v, format));
    });
    return SpacedLabelsX(std::move(b.out), z, measure);
}

AxisLayout RelabelLogY(const PlotFrame& f, const AxisSettings& s, const AxisPictureSizes& z,
    const TextMeasure& measure)
{
    Builder b { f, s, z, measure, {} };
    b.out.Cleared = { AxisPicture::PictY, AxisPicture::PictY0 };
    TickLoop(f.Ymin, f.Ymax, DrawnInterval(f.Ymin, f.Ymax, f.dY, s.IntervalsY), [&](float y) {
        const bool atMax = y == f.Ymax;
        const float yg = Ygraph(f, y);
        if (s.Frame)
            b.TickY(yg, 0.92, PenColor::Axis, s.AxisWidth + (atMax ? 1 : 0));
        // One pattern serves all values here, unlike in RelabelLogX: y = 1.5 reads "31.62".
        b.LabelY(yg, atMax, text::PatternText(std::pow(10.0, static_cast<double>(y)), "0.00"));
    });
    b.out.RedrawYTitle = s.AxisTitle;
    return SpacedLabelsY(std::move(b.out), z, measure);
}

} // namespace quelmora::plot
