/*
 * Computes what a small plot draws, from the session to pixels. OrdinateOf decides which values
 * count; both DefaultY and PointOf go through it, so the automatic Y limits and the points leave
 * out the same values. Limits, automatic or typed, pass through ScaleOf to become pixels per unit,
 * and AxisWalk and the text functions serve the grid and its labels. Wells and times count from 1,
 * the vectors from 0.
 */
#include "smallplot.h"

#include "core/solutions/funcspec.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quelmora::plotstyle {

using funcspec::Lg;

namespace {

// A well beyond the end of the list counts as not selected.
bool Selected(const std::vector<bool>& wells, int i)
{
    return i >= 1 && static_cast<size_t>(i) <= wells.size() && wells[static_cast<size_t>(i - 1)];
}

bool TimeShown(const TestData& d, int j) { return d.TimesShown(j) == d.Times(j); }

// Makes the limits finite and different, since callers divide by their difference. Limits 40 and
// 40 become 39 and 41. For 0 and 0 the fortieth is 0 too, so the second equality test widens them
// to -1 and 1.
void WidenX(float& min, float& max)
{
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = 0;
        max = 1;
    }
    if (min == max) {
        const float c = std::fabs(max) / 40;
        min -= c;
        max += c;
    }
    if (min == max) {
        min -= 1;
        max += 1;
    }
}

// The result is a divisor, so a count of 0 or below becomes one interval.
int Grid(int grid) { return grid < 1 ? 1 : grid; }

} // namespace

SmallKind SmallKindOf(std::string_view title)
{
    static const std::pair<const char*, SmallKind> kinds[]
        = { { "s - lg(t)", SmallKind::S_LgT }, { "s - lg(t / r ^ 2)", SmallKind::S_LgTr2 },
              { "s - lg(r)", SmallKind::S_LgR }, { "lg(s) - lg(t / r ^ 2)", SmallKind::LgS_LgTr2 },
              { "lg(s) - lg(t)", SmallKind::LgS_LgT }, { "s - t ^ n", SmallKind::S_Tn },
              { "H - t", SmallKind::H_T }, { "H - lg(t)", SmallKind::H_LgT },
              { "Q - t", SmallKind::Q_T }, { "Q - lg(t)", SmallKind::Q_LgT } };
    for (const auto& [name, kind] : kinds)
        if (title == name)
            return kind;
    return SmallKind::None;
}

bool IsRateKind(SmallKind kind) { return kind == SmallKind::Q_T || kind == SmallKind::Q_LgT; }

int WellCount(const Session& s, SmallKind kind)
{
    return IsRateKind(kind) ? s.Test.PumpCount : s.Test.ObsCount;
}

// y may have been written even when the result is false, so a caller must test the result before
// using it.
bool OrdinateOf(const Session& s, SmallKind kind, int i, int j, float& y)
{
    const TestData& d = s.Test;
    float v;
    if (IsRateKind(kind)) {
        v = d.RateTable(i, j);
        if (v == MissingValue)
            return false;
        y = v;
    } else {
        v = d.Drawdowns(i, j);
        if (v == MissingValue)
            return false;
        switch (kind) {
        case SmallKind::LgS_LgT:
        case SmallKind::LgS_LgTr2:
            // Written as a negation so that a value that is not a number is refused too.
            if (!(v > 0))
                return false;
            y = Lg(v);
            break;
        case SmallKind::H_T:
        case SmallKind::H_LgT:
            // The H kinds plot the head: an initial head of 10 and a drawdown of 2.5 give 7.5.
            y = d.InitialHead - v;
            break;
        case SmallKind::S_LgR:
            if (!TimeShown(d, j))
                return false;
            y = v;
            break;
        default:
            y = v;
        }
    }
    return std::isfinite(y);
}

bool PointOf(const Session& s, SmallKind kind, int i, int j, float& x, float& y,
    const std::vector<float>* timeX)
{
    if (!OrdinateOf(s, kind, i, j, y))
        return false;
    // The empty list TimeAbscissae returns for kinds that need a distance fails this test, so the
    // abscissa is computed below. A caller can therefore pass the list for any kind.
    if (timeX && static_cast<size_t>(j) <= timeX->size()) {
        x = (*timeX)[static_cast<size_t>(j - 1)];
        return std::isfinite(x);
    }
    const TestData& d = s.Test;
    const float t = d.Times(j);
    switch (kind) {
    case SmallKind::S_LgTr2:
    case SmallKind::LgS_LgTr2: {
        const float r = d.Distances(1, i);
        // Time 100 at distance 10 gives lg(1) = 0.
        x = Lg(t / (r * r));
        break;
    }
    case SmallKind::S_LgR:
        x = Lg(d.Distances(1, i));
        break;
    case SmallKind::S_Tn:
        // A power of 0 has no reciprocal; the NAN makes the final test drop the point. With power
        // 2 the abscissa is the square root of the time.
        x = s.Analysis.TimePower == 0 ? NAN : std::pow(t, 1.0f / s.Analysis.TimePower);
        break;
    case SmallKind::H_T:
    case SmallKind::Q_T:
        x = t;
        break;
    default:
        x = Lg(t);
    }
    return std::isfinite(x);
}

std::vector<float> TimeAbscissae(const Session& s, SmallKind kind)
{
    std::vector<float> xs;
    // These abscissae need the well's distance, so no list by time alone can hold them.
    if (kind == SmallKind::S_LgTr2 || kind == SmallKind::LgS_LgTr2 || kind == SmallKind::S_LgR)
        return xs;
    const TestData& d = s.Test;
    xs.reserve(static_cast<size_t>(std::max<int>(0, d.TimeCount)));
    for (int j = 1; j <= d.TimeCount; ++j) {
        const float t = d.Times(j);
        switch (kind) {
        case SmallKind::S_Tn:
            // NAN is stored rather than skipped, which keeps entry j - 1 in step with time j;
            // PointOf rejects it later.
            xs.push_back(
                s.Analysis.TimePower == 0 ? NAN : std::pow(t, 1.0f / s.Analysis.TimePower));
            break;
        case SmallKind::H_T:
        case SmallKind::Q_T:
            xs.push_back(t);
            break;
        default:
            xs.push_back(Lg(t));
        }
    }
    return xs;
}

void DefaultX(const Session& s, SmallKind kind, const std::vector<bool>& wells, int grid,
    float& min, float& max, float& step)
{
    const TestData& d = s.Test;
    if (d.TimeCount < 1) {
        min = 0;
        max = 1;
    } else {
        // The first and last times stand for the smallest and largest, which relies on ascending
        // times.
        const float t1 = d.Times(1);
        const float tn = d.Times(d.TimeCount);
        float rmin = 1E+30f, rmax = 0;
        for (int i = 1; i <= d.ObsCount; ++i)
            if (Selected(wells, i)) {
                rmin = std::min(rmin, d.Distances(1, i));
                rmax = std::max(rmax, d.Distances(1, i));
            }
        switch (kind) {
        case SmallKind::S_LgTr2:
        case SmallKind::LgS_LgTr2:
            // The lowest abscissa pairs the earliest time with the farthest well, the highest the
            // latest time with the nearest. Times 1 to 100 and distances 1 to 10 give -2 to 2.
            min = Lg(t1 / (rmax * rmax));
            max = Lg(tn / (rmin * rmin));
            break;
        case SmallKind::S_LgR:
            min = Lg(rmin);
            max = Lg(rmax);
            break;
        case SmallKind::S_Tn:
            min = s.Analysis.TimePower == 0 ? NAN : std::pow(t1, 1.0f / s.Analysis.TimePower);
            max = s.Analysis.TimePower == 0 ? NAN : std::pow(tn, 1.0f / s.Analysis.TimePower);
            break;
        case SmallKind::H_T:
        case SmallKind::Q_T:
            min = t1;
            max = tn;
            break;
        default:
            min = Lg(t1);
            max = Lg(tn);
        }
    }
    WidenX(min, max);
    // Taken after the widening, so that equal limits still give a step above 0.
    step = std::fabs(max - min) / static_cast<float>(Grid(grid));
}

void DefaultY(const Session& s, SmallKind kind, const std::vector<bool>& wells, int grid,
    float& min, float& max, float& step)
{
    const TestData& d = s.Test;
    // The limits start crossed, so the first drawable value sets both.
    max = -1E+30f;
    min = 1E+30f;
    const int count = WellCount(s, kind);
    for (int i = 1; i <= count; ++i) {
        if (!Selected(wells, i))
            continue;
        for (int j = 1; j <= d.TimeCount; ++j) {
            float y;
            if (!OrdinateOf(s, kind, i, j, y))
                continue;
            if (y > max)
                max = y;
            if (y < min)
                min = y;
        }
    }
    // An untouched start value means that no selected well had a drawable value.
    if (max == -1E+30f) {
        min = 0;
        max = 1;
    }
    if (min == max) {
        min -= 10;
        max += 10;
        // The widened range of 20 gets ten intervals whatever the grid count, hence the early
        // return.
        step = 2;
        return;
    }
    step = std::fabs(max - min) / static_cast<float>(Grid(grid));
}

SmallPlotScale ScaleOf(float xmin, float xmax, float ymin, float ymax, int gridX, int gridY,
    int width, int height, int inset)
{
    SmallPlotScale s;
    // Typed limits may be equal or not finite, so they are repaired before anything is divided by
    // their difference.
    WidenX(xmin, xmax);
    if (!std::isfinite(ymin) || !std::isfinite(ymax)) {
        ymin = 0;
        ymax = 1;
    }
    if (ymin == ymax) {
        ymin -= 10;
        ymax += 10;
    }
    s.Xmin = xmin;
    s.Xmax = xmax;
    s.Ymin = ymin;
    s.Ymax = ymax;
    s.dX = std::fabs(xmax - xmin) / static_cast<float>(Grid(gridX));
    s.dY = std::fabs(ymax - ymin) / static_cast<float>(Grid(gridY));
    // An inset of 30 on a graph of 300 x 200 is cut to 20, a tenth of the shorter side.
    inset = std::max(0, std::min(inset, std::min(width, height) / MaxInsetShare));
    s.Inset = static_cast<float>(inset);
    // The last pixel column is width - 1: a width of 201 without inset over 0 to 10 gives 20
    // pixels per unit and puts 10 on column 200. The difference keeps its sign, so with reversed
    // limits Xmin still falls on the left.
    s.kx = static_cast<float>(width - 1 - 2 * inset) / (xmax - xmin);
    s.ky = static_cast<float>(height - 1 - 2 * inset) / (ymax - ymin);
    return s;
}

bool WithinLimits(float value, float min, float max)
{
    if (min > max)
        std::swap(min, max);
    if (value >= min && value <= max)
        return true;
    if (!std::isfinite(value))
        return false;
    // Read back as the window reads its boxes.
    const auto shown = static_cast<float>(text::TypedNumber(LimitText(value)));
    return shown >= min && shown <= max;
}

std::vector<float> AxisWalk(float min, float max, float step)
{
    std::vector<float> values;
    // Without a usable step or range the walk is the single value min, so the result is not empty.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max)) {
        values.push_back(min);
        return values;
    }
    // The margin absorbs rounding gathered by repeated addition: from 0 to 1 by 0.2 the walk may
    // reach about 1.022, so the line at 1 is not lost.
    const float end = max + step / 9;
    // A step too small to move a single-precision value would never end the walk.
    for (float x = min; x <= end && values.size() < 10000; x += step) {
        float v = x;
        // Only the stored copy is moved onto max; x goes on unrounded.
        if (std::fabs(v - max) < step / 9)
            v = max;
        values.push_back(v);
        if (x + step == x)
            break;
    }
    return values;
}

std::string LabelPattern(int digits)
{
    // No decimals means no decimal point either.
    if (digits <= 0)
        return "0";
    return "0." + std::string(static_cast<size_t>(digits), '0');
}

std::string LabelText(float value, const std::string& pattern)
{
    return text::PatternText(value, pattern);
}

std::string LimitText(float value)
{
    std::string t = text::PrintedNumberText(value);
    // Takes off the one blank that TimeText keeps, so the two texts of a value can differ.
    if (!t.empty() && t.front() == ' ')
        t.erase(0, 1);
    return t;
}

std::string TimeText(float value) { return text::PrintedNumberText(value); }

} // namespace quelmora::plotstyle
