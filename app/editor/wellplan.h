#pragma once

// The rules of the well-coordinates plan without Qt: the plan's range around the wells, the
// distance between two wells, the measuring line and the zoom box.

#include <string>
#include <vector>

namespace quelmora::editor {

// The plan's coordinates: X to the right, Y upwards, metres.
struct PlanRange
{
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    bool operator==(const PlanRange&) const = default;
};

// The range over all wells with a tenth of each axis's span as margin; an axis whose wells all
// stand at 0 runs from -1.2 to 1.2, one whose wells share another value v gets a tenth of |v| on
// each side. With `equal` the narrower axis is widened on both sides to the other's span.
PlanRange PlanRangeOf(const std::vector<double>& xs, const std::vector<double>& ys, bool equal);

// Horizontal distance between two points, computed in double and returned in single precision.
float WellDistance(double x1, double y1, double x2, double y2);

// The measuring line: the left button (1) moves the first end, any other the second. With Ctrl
// alone (shift 2) the moved end keeps the other end's X (a vertical line), with Alt alone (4) its
// Y (a horizontal line).
struct Ruler
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Length() const;
};
void MoveRulerEnd(Ruler& ruler, double x, double y, int button, int shift);

// The zoom box is taken when both its width and its height reach 0.01 plan units.
bool ZoomBoxTaken(double width, double height);

// "x, y" of the pointer in single precision, each number with a leading blank when it is not
// negative.
std::string PointerText(double x, double y);

} // namespace quelmora::editor
