#pragma once

// The geometry of the radial grid's drawing without Qt. Columns and layers are drawn either one
// unit wide each (unit mode) or at their real sizes in metres; x runs outward from the well axis
// and z upward from the bottom of layer 1. The visible window, zoom and pan, the cell under a
// point, the real read-out, the painting rectangle and the search for extremes.

#include "app/radialgrid/gridfiles.h"

#include <string>
#include <vector>

namespace quelmora::radialgrid {

struct ViewWindow
{
    float XMIN = 0.0f, XMAX = 1.0f, ZMIN = 0.0f, ZMAX = 1.0f;
    bool operator==(const ViewWindow&) const = default;
};

// The far edge of the grid along one axis: n in unit mode, else the sum of the sizes.
float FullExtent(const Array1D<float>& sizes, int n, bool uniform);
// The lower corner of cell `index` (from 1): index - 1, or the sum of the sizes before it.
float CornerOf(int index, const Array1D<float>& sizes, bool uniform);
// The drawn width of a cell: 1 in unit mode, else its size.
inline float DrawnSize(int index, const Array1D<float>& sizes, bool uniform)
{
    return uniform ? 1.0f : sizes(index);
}
// The real centre of cell `index`: the sum of the sizes up to it less half its own.
float CellCentre(int index, const Array1D<float>& sizes);

// The cell under a drawing coordinate (0 <= x <= the full extent) and its lower corner.
struct CellHit
{
    int Index = 1;
    float Corner = 0.0f;
    bool operator==(const CellHit&) const = default;
};
CellHit CellAt(float x, const Array1D<float>& sizes, int n, bool uniform);

// The real coordinate shown for a drawing coordinate, clamped to the full extent; in unit mode
// x between i - 1 and i lies proportionally within the real cell i.
float Readout(float x, const Array1D<float>& sizes, int n, bool uniform);

// The view buttons. Zoom 0 shows the whole grid, 1..3 widen the window by a tenth of its range
// on each side (both axes, z, x), 4..6 narrow it likewise. Pan buttons 1..9 lie as on a keypad
// (1 left and up, 2 up, 3 right and up, 4 left, 6 right, 7 left and down, 8 down, 9 right and
// down; up is toward larger z); each step moves the first bound by a tenth of the range and the
// second by a tenth of the range left after that move.
ViewWindow Zoom(ViewWindow v, int index, float xfull, float zfull);
ViewWindow Pan(ViewWindow v, int index);

// The dotted rectangle of a Shift or Alt drag pressed at (px, pz): it grows only toward larger x
// and smaller z; a pointer left of or above the press point counts as on that edge.
struct DragRectangle
{
    float Left = 0.0f, Top = 0.0f, Width = 0.0f, Height = 0.0f;
};
DragRectangle FollowPointer(float px, float pz, float x, float z);
// The Alt-drag zoom: x from the rectangle's left to its right edge, z from its lower to its
// upper edge. Nothing for a rectangle without width or height.
std::optional<ViewWindow> ZoomToRectangle(const DragRectangle& r);

// The cells of a Shift-drag fill from the press cell (c0, r0) to the cell (c1, r1) under the
// release: columns c0..c1 and, within each, layers r1..r0, in that order. The rectangle grows
// only right and down, so c1 below c0 counts as c0 and r1 above r0 as r0.
struct Cell
{
    int Column = 1, Layer = 1;
    bool operator==(const Cell&) const = default;
};
std::vector<Cell> FillCells(Cell press, Cell release);

// The arrow keys (37 left, 38 up, 39 right, 40 down) move the current cell one step within
// the grid; at the edge it stays.
Cell StepCell(Cell c, int keyCode, int nr, int nz);

// The first cell in scan order (layers 1..NZ, columns 1..NR of time layer t) holding the
// smallest (or largest) value: ties keep the first.
Cell FindExtreme(const BlockFile& file, const RadialGrid& grid, int t, bool maximum);

// The column and layer boxes: no number or a value below 1 gives 1, above `count` gives count,
// otherwise the whole part.
int CellIndexFromText(const std::string& text, int count);
// The block size and thickness boxes: positive (ClampTextPositive), at most 10000.
std::string CapBlockSize(const std::string& text);

} // namespace quelmora::radialgrid
