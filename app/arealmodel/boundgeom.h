#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The geometry of the model's boundary lines and of the cross-section, without Qt: the window
// and the dimensions dialog draw what these functions compute.
namespace quelmora::amodel {

struct ArealModel;

struct Segment
{
    double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
    bool operator==(const Segment&) const = default;
};

// The model rectangle [X0, X0 + Length] x [Y0, Y0 + Width].
struct ModelRect
{
    double X0 = 0.0, Y0 = 0.0, Length = 0.0, Width = 0.0;
};

// The line through (x1, y1) and (x2, y2) cut to the model rectangle: the first end on the left
// edge or where the line crosses the bottom or top edge, the second on the right edge or such a
// crossing. A vertical line spans the rectangle's height, a horizontal one its length.
void FitLineToModel(double& x1, double& y1, double& x2, double& y2, const ModelRect& r);

// The colours of the boundary kinds as the dimensions dialog holds them (index 1..4: first,
// second, third kind, zone line; index 0 unused).
using BoundColors = std::array<int32_t, 5>;
inline constexpr BoundColors DefaultBoundColors = { 0, 0xFF0000, 0x000000, 0xFFFF00, 0x004080 };
inline constexpr int32_t ConnectorColor = 0x0000FF;
// The strip codes draw a second, parallel line.
bool IsStripCode(int code);
int32_t BoundLineColor(int code, const BoundColors& colors);
// The colour of the second line: its own for the strip codes, the first line's otherwise.
int32_t SecondLineColor(int code, const BoundColors& colors);

struct BoundInput
{
    int Code = 0;
    Segment Line; // the end-point boxes
    double StripWidth = 1000.0;
    int LineWidth = 4;
    ModelRect Rect;
    double Xc = 0.0, Yc = 0.0; // the calculation centre
    BoundColors Colors = DefaultBoundColors;
};

struct PlaneLine
{
    bool Visible = false;
    int Width = 1;
    int32_t Color = 0;
    Segment Line;
};

// The three plane lines: 0 the connector from the boundary's midpoint to the centre, 1 the
// boundary, 2 the second line of a strip (hidden for every other code, so no line left from an
// earlier strip stays on the plane).
struct BoundLines
{
    std::array<PlaneLine, 3> Lines;
};
BoundLines DrawBoundGeometry(const BoundInput& in);
// A line lying on y = 0 is raised by width / 500 and one on x = length moved left by
// length / 500, so that it is not hidden under the plane's edge. Single precision, as the plane
// holds its lines.
void CorrectEdgeLine(Segment& line, double length, double width);

// The crossing of the line through (x1, y1), (x2, y2) with the boundary line; NoCrossing in both
// coordinates when the lines are parallel.
inline constexpr double NoCrossing = -1E30;
std::pair<double, double> LineBoundaryIntersection(
    double x1, double y1, float x2, float y2, const Segment& bound);
// Moves the end (x2, y2) of the segment to its crossing with boundary line 1 (then line 2 of a
// strip) when the crossing lies inside it; moved is -1 then, 0 when it lies outside. Code 0
// changes nothing.
void ClipSegmentAtBoundary(double x1, double y1, float& x2, float& y2, int& moved, int code,
    const Segment& bound1, const Segment& bound2);

// As ClipSegmentAtBoundary for a strip, where both lines may cross the segment: direction 1
// takes the crossing with the smaller y, 2 the larger x, 3 the larger y, 4 the smaller x (line 2
// on equal values). A line without a crossing leaves everything as it was.
void ClipSegmentAtNearerBoundary(double x1, double y1, float& x2, float& y2, int& moved,
    int direction, const Segment& bound1, const Segment& bound2);

// Moves (px, py) along the ray from (x0, y0) through it to the given distance from (x0, y0). A
// negative distance puts it on the nearest pumping well with a negative rate (the first of
// equally near ones); without such a well it stays.
void PointAtDistance(
    float& px, float& py, double x0, double y0, double distance, const ArealModel& m);

// The cross-section.
// The depth of the static level below the top of the strata.
double StaticLevelDepth(double thickness, double initialHead, double headAboveTop);
// The depths of the layer-boundary lines: from the top (skipped when the level lies exactly on
// the top) down to the bottom of the last layer.
std::vector<double> LayerLineDepths(
    const std::vector<float>& thicknesses /*1..n*/, double modelThickness, double initialHead);
// The drawdown a level at this depth means.
double SectionDrawdown(double depth, double thickness, double initialHead);
// The level-line segments of n blocks of size d from the origin: segment c from the centre of
// block c - 1 to the centre of block c; the first starts half a block before the model, the
// last ends at the far edge of the grid.
std::vector<std::pair<double, double>> SectionLevelSegments(int n, double d, double origin);

// The head information of the dimensions dialog for the total thickness and the head.
std::string HeadInfoText(float thickness, float head, bool english);

} // namespace quelmora::amodel
