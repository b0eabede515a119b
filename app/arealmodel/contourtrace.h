#pragma once

// Contour lines of the areal model's map without Qt: the kriged grid, the contour levels as the
// level table gives them, and the tracer that cuts every grid cell into four triangles around its
// centre and returns the straight segments of each level, cell by cell from the top row down.
//
// The tracer draws nothing: the caller paints each segment as it arrives and refreshes its
// picture once per row of cells (the row callback), so the map grows on the screen row by row.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quelmora::amodel {

// A node the kriging left without an estimate, and the limit a cell's largest corner must stay
// below for the cell to be traced.
constexpr double ContourBlank = 1E+37;

// The kriged grid: node coordinates x(0..Nx-1) along X and y(0..Ny-1) along Y, and a value per
// node, the first index along X. Values are stored with X fastest (z[j * Nx + i]), the order in
// which the kriging program writes its records, so a reader can append them as they come.
struct KrigedGrid
{
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z; // x.size() * y.size() values, X fastest

    int Nx() const { return static_cast<int>(x.size()); }
    int Ny() const { return static_cast<int>(y.size()); }
    double Z(int i, int j) const { return z[static_cast<size_t>(j) * x.size() + i]; }
    double& Z(int i, int j) { return z[static_cast<size_t>(j) * x.size() + i]; }
    // A grid of nx x ny nodes, every node blank, coordinates 0.
    static KrigedGrid Blank(int nx, int ny);
};

// One contour level as the level table holds it. Colours are &H00BBGGRR.
struct ContourLevel
{
    double value = 0;
    bool labelFlag = false;
    int width = 1; // line width in pixels, at least 1
    std::int32_t colour = 0;
};

// A level read from the texts of one table row: the value is the number the first cell begins
// with (0 when none), the flag is set only by the text "X" exactly (a lower-case x is not), the
// width is the number of the third cell rounded half to even and raised to 1 when below 1.
ContourLevel LevelFromTableRow(std::string_view valueText, std::string_view flagText,
    std::string_view widthText, std::int32_t colour);

// One straight piece of a contour line in model coordinates, from (x1, y1) to (x2, y2), of level
// `level` (an index into the level list), found in cell (i, j), triangle 1..4 of that cell.
struct ContourSegment
{
    int level = 0;
    int i = 0, j = 0;
    int triangle = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The smaller and the larger of two values: MinOf gives b when a >= b, else a; MaxOf gives a
// when a >= b, else b.
inline double MinOf(double a, double b) { return a >= b ? b : a; }
inline double MaxOf(double a, double b) { return a >= b ? a : b; }

// The index range of the cells to walk: nodes ilb..iub along X and jlb..jub along Y.
struct CellRange
{
    int ilb = 0, iub = 0, jlb = 0, jub = 0;
    static CellRange Whole(const KrigedGrid& grid)
    {
        return { 0, grid.Nx() - 1, 0, grid.Ny() - 1 };
    }
};

using SegmentSink = std::function<void(const ContourSegment&)>;
// Called after each row of cells with its index j, also for a row that gave no segment.
using RowDone = std::function<void(int j)>;

// Traces every level through the cells of `range`: rows j from jub - 1 down to jlb, within a row
// i from ilb to iub - 1, each cell's levels in list order, triangles 1 to 4. A cell is traced
// only when its largest corner is below ContourBlank and the range of its corners meets the
// range of the levels (the smallest and the largest level, whatever the order of the list); a
// level is traced in a cell when the smallest corner <= level < the largest corner. Nothing
// happens without levels. The range is clipped to the grid.
void ContourGrid(const KrigedGrid& grid, const std::vector<ContourLevel>& levels,
    const CellRange& range, const SegmentSink& segment, const RowDone& rowDone = {});

// The segments of the whole grid in walk order.
std::vector<ContourSegment> ContourGrid(
    const KrigedGrid& grid, const std::vector<ContourLevel>& levels);

} // namespace quelmora::amodel
