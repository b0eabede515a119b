/*
 * Computes the range the plan shows around its wells and settles what pointer actions do: where a
 * ruler end lands, how long the ruler is, whether a zoom box counts. PlanRangeOf sends each axis
 * through Axis and Widen before it evens out the spans, so the margins are part of the spans
 * compared. No state is kept between calls; the ruler belongs to the caller and is changed in
 * place.
 */
#include "wellplan.h"

#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::editor {

namespace {

void Widen(double& low, double& high)
{
    // Both ends at 0 would give a margin of 0 and a range without width, so this test has to come
    // before the margin is computed.
    if (low == 0 && high == 0) {
        low = -1;
        high = 1;
    }
    // Wells sharing one value v get |v| / 10 on each side, so a negative v keeps the axis's
    // direction.
    const double margin = low == high ? std::fabs(high) / 10 : (high - low) / 10;
    low -= margin;
    high += margin;
}

void Axis(const std::vector<double>& values, double& low, double& high)
{
    low = 1e30;
    high = -1e30;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Without values the starting bounds are still reversed; setting both to 0 lets Widen open the
    // axis to -1.2 and 1.2.
    if (values.empty())
        low = high = 0;
    Widen(low, high);
}

} // namespace

PlanRange PlanRangeOf(const std::vector<double>& xs, const std::vector<double>& ys, bool equal)
{
    PlanRange r;
    Axis(xs, r.Xmin, r.Xmax);
    Axis(ys, r.Ymin, r.Ymax);
    if (equal) {
        const double wx = r.Xmax - r.Xmin;
        const double wy = r.Ymax - r.Ymin;
        // Wells over 0 to 100 by 0 to 50 give spans of 120 and 60, so half is 30 and Y grows from
        // -5..55 to -35..85 about the same centre.
        const double half = std::fabs(wx - wy) / 2;
        if (wx < wy) {
            r.Xmin -= half;
            r.Xmax += half;
        } else if (wy < wx) {
            r.Ymin -= half;
            r.Ymax += half;
        }
    }
    return r;
}

float WellDistance(double x1, double y1, double x2, double y2)
{
    return static_cast<float>(std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)));
}

double Ruler::Length() const { return WellDistance(X1, Y1, X2, Y2); }

void MoveRulerEnd(Ruler& ruler, double x, double y, int button, int shift)
{
    const bool first = button == 1;
    // References into the ruler, so the assignments below move the chosen end; ox and oy are
    // copies of the end that stays.
    double& mx = first ? ruler.X1 : ruler.X2;
    double& my = first ? ruler.Y1 : ruler.Y2;
    const double ox = first ? ruler.X2 : ruler.X1;
    const double oy = first ? ruler.Y2 : ruler.Y1;
    if (shift == 2) {
        mx = ox;
        my = y;
    } else if (shift == 4) {
        mx = x;
        my = oy;
    } else {
        mx = x;
        my = y;
    }
}

bool ZoomBoxTaken(double width, double height) { return width >= 0.01 && height >= 0.01; }

std::string PointerText(double x, double y)
{
    // The plan's units are singles: their seven digits, not the double's fifteen.
    return text::PrintedNumberText(static_cast<float>(x)) + ", "
        + text::PrintedNumberText(static_cast<float>(y));
}

} // namespace quelmora::editor
