#pragma once

#include "arealmodel.h"
#include "boundgeom.h"

#include <optional>
#include <string>
#include <vector>

// The pit of an areal model without Qt: its two files and where its outline and its section
// stand.
namespace quelmora::amodel {

namespace files {
inline constexpr const char* PitShape = "pitshape.am";
inline constexpr const char* PitPolygon = "pitpoly.amp";
} // namespace files

enum class PitKind { Circle = 0, Square = 1, Polygon = 2 };

struct Pit
{
    bool Hidden = false; // read but not shown
    int Kind = 0; // 0 circle, 1 square, 2 polygon; any other value draws no outline
    double Size = 0.0;
    int VertexCount = 0;
    float Depth = 0.0f;
    double X = 0.0, Y = 0.0;
    int32_t Color = 0;
    int Width = 4; // pixels
};

// "pitshape.am"; throws text::FileError on a missing or malformed item.
Pit ReadPitShape(const std::string& content);
// "pitpoly.amp": n vertices of four numbers each, the last two skipped. Element 0 repeats
// vertex 1. Throws text::FileError when fewer vertices are there.
void ReadPitPolygon(const std::string& content, int n, Array1D<double>& xs, Array1D<double>& ys);
// Reads both files of the folder into the model; nothing when "pitshape.am" is absent. A pit
// whose files cannot be read is left out whole.
std::optional<Pit> ReadPitFiles(ArealModel& m, const std::string& folder);

// What is drawn: the square or circle as a rectangle (left, top edge, size), or the polygon's
// closed edges; the extent a..b along the section; the section's walls and bottom.
struct PitDrawing
{
    bool Outline = false; // an outline is drawn at all
    bool Round = false;
    double Left = 0.0, Top = 0.0, Size = 0.0; // square or circle, plane metres, top = upper edge
    std::vector<Segment> Edges; // the polygon
    double A = 0.0, B = 0.0; // extent along the section
    Segment LeftWall, RightWall, Bottom; // section: (horizontal, depth)
};
PitDrawing DrawPitGeometry(const Pit& pit, const ArealModel& m, bool alongY);

// The drawdown that lowers the static level to the pit bottom.
double PitBottomDrawdown(const ArealModel& m);

} // namespace quelmora::amodel
