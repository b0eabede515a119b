/*
 * Works out the boundary lines of the plane view, where segments end at them, and the depths and
 * texts of the cross-section. DrawBoundGeometry builds the connector, the boundary and, for strip
 * codes, a parallel second line that FitLineToModel stretches to the model's borders. The two
 * clipping functions share LineBoundaryIntersection, which treats its lines as endless, so they
 * check themselves whether a crossing lies on the segment. No state is kept between calls; results
 * come back as values or through reference parameters.
 */
#include "boundgeom.h"

#include "arealmodel.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

// Slides both ends along the line to the borders of the rectangle: the first to the left border,
// the second to the right, and from there to the bottom or top where y would leave the range. In a
// 2000 x 1000 rectangle at the origin, (600, 200)-(800, 600) has slope 2 and reaches y = -1000 at
// the left and 3000 at the right, so it becomes (500, 0)-(1000, 1000).
void FitLineToModel(double& x1, double& y1, double& x2, double& y2, const ModelRect& r)
{
    const double top = r.Y0 + r.Width;
    const double right = r.X0 + r.Length;
    // A vertical line has no slope; it keeps its x and spans the full width. Two equal ends are
    // treated the same way.
    if (x2 - x1 == 0.0) {
        y1 = r.Y0;
        y2 = top;
        return;
    }
    // A level line leaves here because the steps below divide by the slope.
    if (y2 - y1 == 0.0) {
        x1 = r.X0;
        x2 = right;
        return;
    }
    const double m = (y2 - y1) / (x2 - x1);
    double ax = r.X0;
    double ay = (r.X0 - x1) * m + y1;
    if (ay < r.Y0) {
        ay = r.Y0;
        ax = (r.Y0 - y1) / m + x1;
    } else if (ay > top) {
        ay = top;
        ax = (ay - y1) / m + x1;
    }
    double bx = right;
    double by = m * (right - x1) + y1;
    if (by > top) {
        by = top;
        bx = (by - y1) / m + x1;
    } else if (by < r.Y0) {
        by = r.Y0;
        bx = (by - y1) / m + x1;
    }
    // Stored only now, since the right end is also computed from the original x1 and y1.
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
}

bool IsStripCode(int code) { return code >= 3 && code <= 5; }

int32_t BoundLineColor(int code, const BoundColors& colors)
{
    switch (code) {
    case 1:
    case 3:
    case 5:
        return colors[1];
    case 2:
    case 4:
        return colors[2];
    case 6:
        return colors[4];
    case -1:
        return colors[3];
    default:
        return 0;
    }
}

// Differs from BoundLineColor for code 5 alone, where the first line takes colors[1] and the
// second colors[2].
int32_t SecondLineColor(int code, const BoundColors& colors)
{
    if (code == 3)
        return colors[1];
    if (code == 4 || code == 5)
        return colors[2];
    return BoundLineColor(code, colors);
}

BoundLines DrawBoundGeometry(const BoundInput& in)
{
    BoundLines out;
    PlaneLine& line = out.Lines[1];
    line.Visible = true;
    line.Width = in.LineWidth;
    line.Color = BoundLineColor(in.Code, in.Colors);
    line.Line = in.Line;
    const Segment& s = line.Line;

    PlaneLine& connector = out.Lines[0];
    connector.Visible = true;
    connector.Width = 1;
    connector.Color = ConnectorColor;
    // Runs from the midpoint of the boundary line, whichever way its ends are ordered, to (Xc,
    // Yc).
    connector.Line = { std::min(s.X1, s.X2) + std::fabs(s.X1 - s.X2) / 2.0,
        std::min(s.Y1, s.Y2) + std::fabs(s.Y1 - s.Y2) / 2.0, in.Xc, in.Yc };

    PlaneLine& second = out.Lines[2];
    second.Visible = IsStripCode(in.Code);
    second.Width = in.LineWidth;
    second.Color = SecondLineColor(in.Code, in.Colors);
    // Without a strip the second line keeps its default coordinates and stays hidden.
    if (!second.Visible)
        return out;
    const double w = in.StripWidth;
    double x1, y1, x2, y2;
    if (s.X2 - s.X1 != 0.0) {
        const double k = (s.Y2 - s.Y1) / (s.X2 - s.X1);
        const double b = s.Y1 - k * s.X1;
        // The vertical shift that puts a parallel line at perpendicular distance w: w divided by
        // the cosine of the slope angle. For k = 1 and w = 100 it is about 141.4.
        const double d = w / std::sin(3.14159265358979 / 2.0 - std::atan(k));
        // Chooses the side on which (Xc, Yc) lies. The right-hand side is the signed distance of
        // that point below the raised line, which is at most w just when the point is on or above
        // the boundary. With a level line at y = 100, w = 50 and Yc = 400 it is -250, so the
        // second line goes to y = 150; with Yc = 20 it is 130, so it goes to 50.
        const bool above = w >= (b + d + k * in.Xc - in.Yc) / std::sqrt(1.0 + k * k);
        const double off = above ? d : -d;
        // Any two points of the shifted line will do here, as FitLineToModel sets the final ends.
        x1 = 0.0;
        y1 = b + off;
        x2 = in.Rect.Length;
        y2 = k * in.Rect.Length + b + off;
    } else {
        // A vertical boundary shifts towards Xc, and to the right when Xc lies on it.
        const double x = s.X1 > in.Xc ? s.X1 - w : s.X1 + w;
        x1 = x;
        y1 = s.Y1;
        x2 = x;
        y2 = s.Y2;
    }
    // The plane's line holds single-precision coordinates; they are read back from it.
    x1 = static_cast<float>(x1);
    y1 = static_cast<float>(y1);
    x2 = static_cast<float>(x2);
    y2 = static_cast<float>(y2);
    FitLineToModel(x1, y1, x2, y2, in.Rect);
    second.Line = { x1, y1, x2, y2 };
    return out;
}

// Moves a line on the bottom edge up by 1/500 of the width, or one on the right edge left by 1/500
// of the length: at length 2000, x = 2000 becomes 1998. Other lines are only rounded to single
// precision.
void CorrectEdgeLine(Segment& line, double length, double width)
{
    float x1 = static_cast<float>(line.X1), y1 = static_cast<float>(line.Y1);
    float x2 = static_cast<float>(line.X2), y2 = static_cast<float>(line.Y2);
    if (std::fabs(y1) < 0.0001f && std::fabs(y2) < 0.0001f) {
        y1 = static_cast<float>(y1 + width / 500.0);
        y2 = y1;
    } else if (x1 == static_cast<float>(length) && x2 == static_cast<float>(length)) {
        x1 = static_cast<float>(x1 - length / 500.0);
        x2 = x1;
    }
    line = { x1, y1, x2, y2 };
}

// Slopes here are x per y, so a vertical line has slope 0 and only level lines need separate
// treatment. Parallel lines, even coinciding ones, give NoCrossing in both coordinates.
std::pair<double, double> LineBoundaryIntersection(
    double x1, double y1, float x2, float y2, const Segment& bound)
{
    const bool lineLevel = y1 == y2;
    const bool boundLevel = bound.Y1 == bound.Y2;
    const std::pair<double, double> none { NoCrossing, NoCrossing };
    if (lineLevel && boundLevel)
        return none;
    if (lineLevel) {
        const double kb = (bound.X2 - bound.X1) / (bound.Y2 - bound.Y1);
        return { bound.X1 + (y1 - bound.Y1) * kb, y1 };
    }
    const double ks = (x2 - x1) / (y2 - y1);
    if (boundLevel)
        return { x1 + (bound.Y1 - y1) * ks, bound.Y1 };
    const double kb = (bound.X2 - bound.X1) / (bound.Y2 - bound.Y1);
    if (ks == kb)
        return none;
    // Solves x1 + ks (y - y1) = X1 + kb (y - Y1) for y.
    const double yi = (bound.X1 - kb * bound.Y1 + ks * y1 - x1) / (ks - kb);
    double xi;
    // The general formula divides by both slopes, so a vertical line supplies its own x. Both
    // cannot be 0, as equal slopes have already returned.
    if (ks == 0.0)
        xi = x1;
    else if (kb == 0.0)
        xi = bound.X1;
    else
        xi = (-bound.X1 / kb + bound.Y1 + x1 / ks - y1) / (1.0 / ks - 1.0 / kb);
    return { xi, yi };
}

// Keeps the start (x1, y1) and pulls the end back to the crossing. moved becomes -1 after a cut
// and 0 when the crossing lies off the segment; with code 0 or a parallel line it keeps the
// caller's value.
void ClipSegmentAtBoundary(double x1, double y1, float& x2, float& y2, int& moved, int code,
    const Segment& bound1, const Segment& bound2)
{
    if (code == 0)
        return;
    auto inside
        = [](double v, double a, double b) { return v >= std::min(a, b) && v < std::max(a, b); };
    const int lines = IsStripCode(code) ? 2 : 1;
    for (int k = 0; k < lines; ++k) {
        // The second line counts only when the first did not cut the segment.
        if (k == 1 && moved != 0)
            break;
        const auto [xi, yi] = LineBoundaryIntersection(x1, y1, x2, y2, k == 0 ? bound1 : bound2);
        if (xi == NoCrossing)
            return;
        // One coordinate in range is enough, because a level or vertical segment has an empty
        // range in the other.
        if (inside(xi, x1, x2) || inside(yi, y1, y2)) {
            x2 = static_cast<float>(xi);
            y2 = static_cast<float>(yi);
            moved = -1;
        } else {
            moved = 0;
        }
    }
}

void ClipSegmentAtNearerBoundary(double x1, double y1, float& x2, float& y2, int& moved,
    int direction, const Segment& bound1, const Segment& bound2)
{
    auto inside = [&](double xi, double yi) {
        return (xi >= std::min<double>(x1, x2) && xi < std::max<double>(x1, x2))
            || (yi >= std::min<double>(y1, y2) && yi < std::max<double>(y1, y2));
    };
    const auto c1 = LineBoundaryIntersection(x1, y1, x2, y2, bound1);
    if (c1.first == NoCrossing)
        return;
    const auto c2 = LineBoundaryIntersection(x1, y1, x2, y2, bound2);
    if (c2.first == NoCrossing)
        return;
    const bool in1 = inside(c1.first, c1.second);
    const bool in2 = inside(c2.first, c2.second);
    const std::pair<double, double>* chosen = nullptr;
    if (in1 && in2) {
        // Picks the crossing met first in the direction of travel: for 1, towards greater y,
        // crossings at y = 300 and 500 give 300. Another direction value chooses neither, and the
        // segment stays uncut.
        switch (direction) {
        case 1:
            chosen = c1.second < c2.second ? &c1 : &c2;
            break;
        case 2:
            chosen = c1.first > c2.first ? &c1 : &c2;
            break;
        case 3:
            chosen = c1.second > c2.second ? &c1 : &c2;
            break;
        case 4:
            chosen = c1.first < c2.first ? &c1 : &c2;
            break;
        default:
            break;
        }
    } else if (in1) {
        chosen = &c1;
    } else if (in2) {
        chosen = &c2;
    }
    if (!chosen) {
        moved = 0;
        return;
    }
    x2 = static_cast<float>(chosen->first);
    y2 = static_cast<float>(chosen->second);
    moved = -1;
}

// Puts the point at the given distance from (x0, y0), on the side where it already lies: from (0,
// 0) with the point (30, 40) and distance 100, the slope 4/3 gives dx = 60 and the result (60,
// 80). A negative distance instead selects the nearest well with a negative rate, and without such
// a well the point stays put.
void PointAtDistance(
    float& px, float& py, double x0, double y0, double distance, const ArealModel& m)
{
    if (distance >= 0.0) {
        if (px != x0) {
            const double slope = (py - y0) / (px - x0);
            const double dx = distance * std::cos(std::atan(slope));
            // The cosine carries no direction, so comparing x0 with px decides the side.
            const double x = x0 >= px ? x0 - dx : x0 + dx;
            py = static_cast<float>(y0 + (x - x0) * slope);
            px = static_cast<float>(x);
        } else {
            // A point coinciding with (x0, y0) goes towards smaller y.
            py = static_cast<float>(y0 >= py ? y0 - distance : y0 + distance);
        }
        return;
    }
    int best = 0;
    double nearest = 0.0;
    for (int i = 1; i <= m.WellCount; ++i) {
        if (!(m.RateWell(i) < 0.0f))
            continue;
        const double d = std::hypot(m.XWell(i) - x0, m.YWell(i) - y0);
        // Of equally near wells the one with the lowest number is kept.
        if (best == 0 || d < nearest) {
            best = i;
            nearest = d;
        }
    }
    if (best != 0) {
        px = m.XWell(best);
        py = m.YWell(best);
    }
}

// Depth counts downwards from the top: thickness 45 and head 40 give 5, while a positive
// headAboveTop of 3 gives -3.
double StaticLevelDepth(double thickness, double initialHead, double headAboveTop)
{
    return headAboveTop > 0.0 ? -headAboveTop : thickness - initialHead;
}

// Running sums of the thicknesses, preceded by 0 when the static level is not at the top: layers
// 10 and 35 with head 40 in a 45 m model give 0, 10, 45.
std::vector<double> LayerLineDepths(
    const std::vector<float>& thicknesses, double modelThickness, double initialHead)
{
    std::vector<double> out;
    if (modelThickness != initialHead)
        out.push_back(0.0);
    double d = 0.0;
    for (float t : thicknesses) {
        d += t;
        out.push_back(d);
    }
    return out;
}

double SectionDrawdown(double depth, double thickness, double initialHead)
{
    return depth - (thickness - initialHead);
}

// Lays n pieces of length d end to end, the first centred on origin, and makes the last half as
// long again. For n = 3, d = 100 and origin 0: -50 to 50, 50 to 150, 150 to 300.
std::vector<std::pair<double, double>> SectionLevelSegments(int n, double d, double origin)
{
    std::vector<std::pair<double, double>> out;
    double end = origin - d / 2.0;
    for (int c = 1; c <= n; ++c) {
        out.emplace_back(end, end + d);
        end += d;
    }
    // With n below 1 there is no last piece to lengthen.
    if (!out.empty())
        out.back().second = out.back().first + 1.5 * d;
    return out;
}

std::string HeadInfoText(float thickness, float head, bool english)
{
    if (english)
        return "RL corresponds to model bottom!";
    if (thickness < head)
        return "Напор выше кровли модели";
    // A head of 0 or less must not match here, so that it falls through to the last text.
    if (thickness > head && head > 0.0f)
        return "Напор ниже кровли модели";
    if (thickness == head)
        return "Напор на кровле модели";
    return "Напор ниже подошвы модели!!!";
}

} // namespace quelmora::amodel
