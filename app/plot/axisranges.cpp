/*
 * Finds the window and tick interval of each axis from the extent of the data and converts them to
 * and from the texts of the axis settings. minmaxX and minmaxY change the PlotFrame in place: they
 * fetch the extent, widen one that is empty or has no width, round it if asked, and derive the
 * interval as a tenth of the result. minmaxX has to run first, because two kinds of plot take
 * their Y interval from dX.
 */
#include "axisranges.h"

#include "core/text/numbertext.h"
#include "extents.h"
#include "plotkinds.h"

#include <cmath>

namespace quelmora::plot {

namespace {

// The minimum starts high and the maximum low, so that any value replaces them. The exact
// comparisons below need the same start values as the extent search; a limit still equal to its
// start means that nothing was counted.
constexpr float StartMin = 1e30f;
constexpr float StartMax = -1e30f;

float Floor(float v) { return std::floor(v); }
float Ceil(float v) { return std::ceil(v); }

// Both limits of the last row of the step table.
void RoundByDigits(float& min, float& max, float interval)
{
    // Rounding works on magnitudes, so the direction depends on the sign to move the limit
    // outwards: with an interval of 0.5, a maximum of -3 becomes -2.5 and a minimum of -3 becomes
    // -3.5. A limit of 0 stays where it is.
    if (max != 0.0f) {
        const float v = std::fabs(max);
        const float r = RoundLimitDigits(v, max >= 0.0f ? 1 : -1, interval);
        max = max < 0.0f ? -r : r;
    }
    if (min != 0.0f) {
        const float v = std::fabs(min);
        const float r = RoundLimitDigits(v, min > 0.0f ? -1 : 1, interval);
        min = min < 0.0f ? -r : r;
    }
}

} // namespace

// Moves both limits outwards to multiples of s, which must be positive: 130 to 370 with s = 100
// becomes 100 to 400. A limit already on a multiple stays.
void RoundRangeToStep(float& min, float& max, float s)
{
    min = s * Floor(min / s);
    max = s * Ceil(max / s);
}

float RoundLimitDigits(float v, int direction, float interval)
{
    int n = 0;
    if (v < 10.0f) {
        float p = v;
        // Counts the decimals that show about two significant digits: 0.34 needs two steps to pass
        // 10, so with an interval of 0.05 and direction 1 it becomes 0.39. From 10 upwards n stays
        // 0 and the result is whole.
        while (!(p > 10.0f) && n < 60) { // a subnormal v ends well before 60 steps
            p *= 10.0f;
            ++n;
        }
    }
    const double scale = std::pow(10.0, n);
    const float moved = v + static_cast<float>(direction) * interval;
    double c = scale * moved;
    if (std::fabs(c) < 2147483648.0)
        c = std::nearbyint(c); // halves to even under the default rounding mode
    return static_cast<float>(c / scale);
}

// v is an lg value and the result a whole one: 2.3 gives 2 down and 3 up, and 2 stays 2 either
// way. The search begins at -9, so no result is lower than -10.
float RoundToDecade(float v, Decade direction)
{
    const double x = std::pow(10.0, static_cast<double>(v));
    int k = -9;
    // 10^k in single precision reaches infinity at k = 39, which ends the search for any x.
    while (static_cast<double>(static_cast<float>(std::pow(10.0, k))) < x)
        ++k;
    if (direction == Decade::Down
        && static_cast<double>(static_cast<float>(std::pow(10.0, k))) != x)
        --k;
    return static_cast<float>(k);
}

void RoundRange(float& min, float& max, float interval)
{
    const float w = max - min;
    // In single precision a width just under 100000 can round up to it; the double keeps such a
    // range in its branch.
    const double wide = static_cast<double>(max) - static_cast<double>(min);
    if (w > 2.0f && w < 20.0f) {
        RoundRangeToStep(min, max, 1.0f);
    } else if (w >= 20.0f && w < 200.0f) {
        // Here the width, not the maximum, is brought to whole tens: 3.4 to 57 becomes 3 to 63,
        // which ten intervals divide into whole steps of 6.
        min = Floor(min);
        max = min + 10.0f * Ceil((max - min) / 10.0f);
    } else if (w >= 200.0f && w < 1000.0f) {
        RoundRangeToStep(min, max, 100.0f);
    } else if (w >= 1000.0f && w < 10000.0f) {
        RoundRangeToStep(min, max, 1000.0f);
    } else if (w >= 10000.0f && wide < 100000.0) {
        RoundRangeToStep(min, max, 10000.0f);
    } else if (w >= 0.1f && w < 1.0f) {
        RoundRangeToStep(min, max, 0.1f);
    } else if (w >= 0.01f && w < 0.1f) {
        RoundRangeToStep(min, max, 0.01f);
    } else if (w >= 0.001f && w < 0.01f) {
        RoundRangeToStep(min, max, 0.001f);
    } else if (w >= 0.0001f && w < 0.001f) {
        RoundRangeToStep(min, max, 0.0001f);
    } else {
        // Takes the widths no branch above covers: 1 to 2, below 0.0001, and from 100000 up. The
        // interval matters here alone.
        RoundByDigits(min, max, interval);
    }
}

void minmaxX(Session& session, PlotFrame& f, const AxisRangeOptions& options)
{
    DataExtentX(session, f);
    const PlotKindInfo& info = KindOf(session.Analysis.PlotName);
    if (f.Xmin == StartMin && f.Xmax == StartMax) {
        // No abscissa rule for this kind or test: a plain unit window instead of an inverted one.
        f.Xmin = 0.0f;
        f.Xmax = 1.0f;
        f.dX = 0.1f;
        return;
    }
    // A single abscissa gets a fortieth of its size on each side: 20 becomes 19.5 to 20.5, and 0
    // becomes -0.025 to 0.025. It returns before any rounding.
    if (f.Xmax == f.Xmin) {
        f.dX = std::fabs(f.Xmax) / 40.0f;
        if (f.dX == 0.0f)
            f.dX = 1.0f / 40.0f;
        f.Xmin = f.Xmin - f.dX;
        f.Xmax = f.Xmax + f.dX;
        return;
    }
    f.dX = std::fabs(f.Xmax - f.Xmin) / 10.0f;
    if (info.Kind != PlotKind::S_Well && options.Refined) {
        float min = f.Xmin, max = f.Xmax;
        if (info.LogX && options.AxisClassic) {
            min = RoundToDecade(min, Decade::Down);
            max = RoundToDecade(max, Decade::Up);
        } else {
            RoundRange(min, max, f.dX);
        }
        // Limits that round onto one value would leave no width to draw: keep the extent.
        if (min < max) {
            f.Xmin = min;
            f.Xmax = max;
            f.dX = std::fabs(f.Xmax - f.Xmin) / 10.0f;
        }
    }
}

void minmaxY(Session& session, PlotFrame& f, const AxisRangeOptions& options)
{
    DataExtentY(session, f);
    const PlotKindInfo& info = KindOf(session.Analysis.PlotName);
    const PlotKind kind = info.Kind;
    if (kind == PlotKind::S1OverS2_F1OverF2 || kind == PlotKind::LgS0OverS_LgF0OverF) {
        // The Y limits stay as DataExtentY left them.
        f.dY = f.dX;
        return;
    }
    if (f.Ymax == StartMax) {
        f.Ymax = 1.0f;
        // Without any counted value the minimum has stayed at its start too; give every kind the
        // floor 0 so that the window is not inverted.
        if (f.Ymin == StartMin)
            f.Ymin = 0.0f;
    }
    if (f.Ymin == f.Ymax) {
        f.dY = 2.0f;
        f.Ymin = f.Ymin - 10.0f;
        f.Ymax = f.Ymax + 10.0f;
        return;
    }
    // A logarithmic kind gets a fortieth of the height as room below its lowest value. The others
    // start at 0, except the two difference kinds, which keep their own minimum.
    const float g = std::fabs(f.Ymax - f.Ymin) / 40.0f;
    if (info.LogY)
        f.Ymin = f.Ymin - g;
    else if (kind != PlotKind::S1MinusS2_LgT && kind != PlotKind::Sc1MinusSc2_LgT)
        f.Ymin = 0.0f;
    f.dY = std::fabs(f.Ymax - f.Ymin) / 10.0f;
    if (kind == PlotKind::S_Well && !options.Refined)
        f.Ymax = f.Ymax + f.dY; // one interval of headroom above the tallest bar
    if (options.Refined) {
        if (info.LogY && options.AxisClassic) {
            f.Ymin = RoundToDecade(f.Ymin, Decade::Down);
            f.Ymax = RoundToDecade(f.Ymax, Decade::Up);
        } else {
            RoundRange(f.Ymin, f.Ymax, f.dY);
        }
        f.dY = std::fabs(f.Ymax - f.Ymin) / 10.0f;
    }
    // Comes after the rounding so that the fixed window of 0 to 1 wins.
    if (session.Analysis.SchemeKey == "Slug test" && kind == PlotKind::SOverS0_LgT) {
        f.Ymin = 0.0f;
        f.Ymax = 1.0f;
        f.dY = 0.1f;
    }
    // Needed a second time because the floor of 0 can close the window: data from -3 to 0 ends up
    // as 0 to 0 and is opened to -10 to 10.
    if (f.Ymin == f.Ymax) {
        f.dY = 2.0f;
        f.Ymin = f.Ymin - 10.0f;
        f.Ymax = f.Ymax + 10.0f;
    }
}

AxisTexts PlotX_to_Axis(const PlotFrame& f)
{
    return { text::GeneralNumberText(f.Xmin), text::GeneralNumberText(f.Xmax),
        text::GeneralNumberText(f.dX) };
}

AxisTexts PlotY_to_Axis(const PlotFrame& f)
{
    return { text::GeneralNumberText(f.Ymin), text::GeneralNumberText(f.Ymax),
        text::GeneralNumberText(f.dY) };
}

// The reverse of the two functions above. Limits are taken as typed, without ordering them; a step
// that is not positive is replaced by TickStep when a linear axis is drawn.
void AxesUser(PlotFrame& f, const AxisTexts& x, const AxisTexts& y)
{
    auto value = [](const std::string& t) { return static_cast<float>(text::TypedNumber(t)); };
    f.Xmin = value(x.Min);
    f.Xmax = value(x.Max);
    f.dX = value(x.Step);
    f.Ymin = value(y.Min);
    f.Ymax = value(y.Max);
    f.dY = value(y.Step);
}

} // namespace quelmora::plot
