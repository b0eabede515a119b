/*
 * Traces contour lines through a rectangular grid of values. Each cell is split into four
 * triangles that meet at its centre, the signs of the vertex heights relative to a level pick a
 * case from a table, and the case gives the two ends of a straight segment. Segments go to the
 * caller's sink as they are found and nothing is kept between calls. The second ContourGrid
 * collects them in a vector through the first.
 */
#include "app/arealmodel/contourtrace.h"

#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

KrigedGrid KrigedGrid::Blank(int nx, int ny)
{
    KrigedGrid grid;
    grid.x.assign(static_cast<size_t>(std::max(nx, 0)), 0.0);
    grid.y.assign(static_cast<size_t>(std::max(ny, 0)), 0.0);
    // Nodes that are never filled in stay at ContourBlank, and the tracer passes over the cells
    // they touch.
    grid.z.assign(grid.x.size() * grid.y.size(), ContourBlank);
    return grid;
}

ContourLevel LevelFromTableRow(std::string_view valueText, std::string_view flagText,
    std::string_view widthText, std::int32_t colour)
{
    ContourLevel level;
    level.value = text::TypedNumber(valueText);
    if (!std::isfinite(level.value))
        level.value = 0;
    level.labelFlag = flagText == "X";
    // Text that gives no number fails both comparisons below and ends as width 1; 2.5 rounds to 2
    // and 3.5 to 4.
    const double width = std::nearbyint(text::TypedNumber(widthText));
    // A width beyond any screen is held where a pen can still be made.
    level.width = width >= 1 && width <= 1000 ? static_cast<int>(width) : (width > 1000 ? 1000 : 1);
    level.colour = colour;
    return level;
}

namespace {

// The corners of a cell, 1 to 4, as offsets along X and Y.
constexpr int CornerI[4] = { 0, 1, 1, 0 };
// Read together with CornerI, corners 1 to 4 are (i, j), (i+1, j), (i+1, j+1) and (i, j+1), so
// consecutive corners share a cell edge.
constexpr int CornerJ[4] = { 0, 0, 1, 1 };

// The case of a triangle by the signs of its vertices m1, m2 (the centre) and m3, each + 1.
constexpr int CaseTable[3][3][3] = {
    { { 0, 0, 8 }, { 0, 2, 5 }, { 7, 6, 9 } },
    { { 0, 3, 4 }, { 1, 3, 1 }, { 4, 3, 0 } },
    { { 9, 6, 7 }, { 5, 2, 0 }, { 8, 0, 0 } },
};

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

void ContourGrid(const KrigedGrid& grid, const std::vector<ContourLevel>& levels,
    const CellRange& range, const SegmentSink& segment, const RowDone& rowDone)
{
    if (levels.empty())
        return;
    const int ilb = std::max(range.ilb, 0);
    const int iub = std::min(range.iub, grid.Nx() - 1);
    const int jlb = std::max(range.jlb, 0);
    const int jub = std::min(range.jub, grid.Ny() - 1);
    // Z does no bounds check, so a value array that does not match the coordinates must stop here.
    if (grid.z.size() != grid.x.size() * grid.y.size())
        return;
    // Levels out of order still meet the cell test: it takes their true extremes.
    double lowest = levels.front().value, highest = levels.front().value;
    for (const ContourLevel& level : levels) {
        lowest = std::min(lowest, level.value);
        highest = std::max(highest, level.value);
    }
    // Index 0 is the cell's centre and 1 to 4 its corners: height above the level, position and
    // sign.
    double h[5], xh[5], yh[5];
    int sh[5];
    for (int j = jub - 1; j >= jlb; --j) {
        for (int i = ilb; i < iub; ++i) {
            const double z1 = grid.Z(i, j), z2 = grid.Z(i + 1, j), z3 = grid.Z(i + 1, j + 1),
                         z4 = grid.Z(i, j + 1);
            // A corner that is not a number is as blank as one the kriging left.
            if (std::isnan(z1) || std::isnan(z2) || std::isnan(z3) || std::isnan(z4))
                continue;
            const double dmin = MinOf(MinOf(z1, z4), MinOf(z2, z3));
            const double dmax = MaxOf(MaxOf(z1, z4), MaxOf(z2, z3));
            if (!(dmax >= lowest && dmin <= highest && dmax < ContourBlank))
                continue;
            for (size_t k = 0; k < levels.size(); ++k) {
                const double value = levels[k].value;
                // The half-open test leaves out flat cells, where dmin equals dmax. A level equal
                // to the smallest corner is traced, one equal to the largest is not.
                if (!(dmin <= value && value < dmax))
                    continue;
                for (int m = 4; m >= 1; --m) {
                    const int ci = i + CornerI[m - 1], cj = j + CornerJ[m - 1];
                    h[m] = grid.Z(ci, cj) - value;
                    xh[m] = grid.x[static_cast<size_t>(ci)];
                    yh[m] = grid.y[static_cast<size_t>(cj)];
                    sh[m] = Sign(h[m]);
                }
                // The centre takes the mean of the corners. Where opposite corners lie on the same
                // side of the level, its sign decides how the lines run.
                h[0] = 0.25 * (h[1] + h[2] + h[3] + h[4]);
                xh[0] = (grid.x[static_cast<size_t>(i)] + grid.x[static_cast<size_t>(i) + 1]) * 0.5;
                yh[0] = (grid.y[static_cast<size_t>(j)] + grid.y[static_cast<size_t>(j) + 1]) * 0.5;
                sh[0] = Sign(h[0]);
                // Linear interpolation to height 0 between vertices p and q: heights -1 at x = 0
                // and 3 at x = 4 give (3 * 0 + 1 * 4) / 4 = 1. The cases below call it just for
                // vertices of opposite sign, so the divisor is not 0.
                const auto crossing = [&](int p, int q, double& xs, double& ys) {
                    xs = (h[q] * xh[p] - h[p] * xh[q]) / (h[q] - h[p]);
                    ys = (h[q] * yh[p] - h[p] * yh[q]) / (h[q] - h[p]);
                };
                for (int m = 1; m <= 4; ++m) {
                    const int m1 = m, m2 = 0, m3 = m == 4 ? 1 : m + 1;
                    // Reversing all three signs gives the same case. In a unit cell with corners
                    // 0, 4, 4, 0 and level 1 the heights are -1, 3, 3, -1 and the centre 1.
                    // Triangles 1 to 4 then give cases 9, 0, 8 and 7, whose segments join into the
                    // line x = 0.25.
                    const int kind = CaseTable[sh[m1] + 1][sh[m2] + 1][sh[m3] + 1];
                    if (kind == 0)
                        continue;
                    ContourSegment s;
                    s.level = static_cast<int>(k);
                    s.i = i;
                    s.j = j;
                    s.triangle = m;
                    switch (kind) {
                    case 1:
                        s.x1 = xh[m1], s.y1 = yh[m1], s.x2 = xh[m2], s.y2 = yh[m2];
                        break;
                    case 2:
                        s.x1 = xh[m2], s.y1 = yh[m2], s.x2 = xh[m3], s.y2 = yh[m3];
                        break;
                    case 3:
                        s.x1 = xh[m3], s.y1 = yh[m3], s.x2 = xh[m1], s.y2 = yh[m1];
                        break;
                    case 4:
                        s.x1 = xh[m1], s.y1 = yh[m1];
                        crossing(m2, m3, s.x2, s.y2);
                        break;
                    case 5:
                        s.x1 = xh[m2], s.y1 = yh[m2];
                        crossing(m3, m1, s.x2, s.y2);
                        break;
                    case 6:
                        s.x1 = xh[m3], s.y1 = yh[m3];
                        crossing(m1, m2, s.x2, s.y2);
                        break;
                    case 7:
                        crossing(m1, m2, s.x1, s.y1);
                        crossing(m2, m3, s.x2, s.y2);
                        break;
                    case 8:
                        crossing(m2, m3, s.x1, s.y1);
                        crossing(m3, m1, s.x2, s.y2);
                        break;
                    default: // 9
                        crossing(m3, m1, s.x1, s.y1);
                        crossing(m1, m2, s.x2, s.y2);
                        break;
                    }
                    segment(s);
                }
            }
        }
        // An empty callback is allowed; the collecting overload below passes none.
        if (rowDone)
            rowDone(j);
    }
}

std::vector<ContourSegment> ContourGrid(
    const KrigedGrid& grid, const std::vector<ContourLevel>& levels)
{
    std::vector<ContourSegment> segments;
    ContourGrid(grid, levels, CellRange::Whole(grid),
        [&](const ContourSegment& s) { segments.push_back(s); });
    return segments;
}

} // namespace quelmora::amodel
