/*
 * Turns drawing coordinates into cells, corners and metres for the radial grid, and works out new
 * windows, cell lists and box values from buttons, drags, keys and typed text. Nothing is kept
 * between calls: windows and cells come in by value and the changed copy is returned. The
 * `uniform` flag must be the same in calls whose results are combined, because a coordinate means
 * cell counts in one mode and metres in the other. A drag goes from FollowPointer to
 * ZoomToRectangle, or from a press and a release cell to FillCells. Only FindExtreme reads a
 * parameter file.
 */
#include "gridgeometry.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::radialgrid {

float FullExtent(const Array1D<float>& sizes, int n, bool uniform)
{
    if (uniform)
        return static_cast<float>(n);
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i)
        sum += sizes(i);
    return sum;
}

float CornerOf(int index, const Array1D<float>& sizes, bool uniform)
{
    if (uniform)
        return static_cast<float>(index - 1);
    float sum = 0.0f;
    for (int i = 1; i < index; ++i)
        sum += sizes(i);
    return sum;
}

float CellCentre(int index, const Array1D<float>& sizes)
{
    // With sizes 2 and 4, cell 2 gives 6 - 4 / 2 = 4.
    float sum = 0.0f;
    for (int i = 1; i <= index; ++i)
        sum += sizes(i);
    return sum - sizes(index) / 2;
}

CellHit CellAt(float x, const Array1D<float>& sizes, int n, bool uniform)
{
    // For n = 5, x = 2.7 gives cell 3 with corner 2; negative x counts as 0, and x = 5 falls back
    // to cell 5 with corner 4. A border belongs to the cell after it here, but to the cell before
    // it in the loop below.
    if (uniform) {
        const int whole = static_cast<int>(std::floor(std::max(0.0f, x)));
        if (whole + 1 > n)
            return { n, static_cast<float>(n - 1) };
        return { whole + 1, static_cast<float>(whole) };
    }
    float sum = 0.0f;
    for (int i = 1; i <= n; ++i) {
        sum += sizes(i);
        if (sum >= x)
            return { i, sum - sizes(i) };
    }
    // Reached when x lies beyond the sum of the sizes: the last cell is taken. This reads
    // sizes(n), so n must be at least 1.
    return { n, sum - sizes(n) };
}

float Readout(float x, const Array1D<float>& sizes, int n, bool uniform)
{
    const float full = FullExtent(sizes, n, uniform);
    x = std::clamp(x, 0.0f, full);
    if (!uniform)
        return x;
    // Sizes 0.1 and 0.5 with x = 1.5 give 0.1 + 0.5 * 0.5 = 0.35. The clamp above keeps x within
    // n, so a cell is found for it.
    float before = 0.0f;
    for (int i = 1; i <= n; ++i) {
        if (x <= static_cast<float>(i))
            return before + (x - static_cast<float>(i - 1)) * sizes(i);
        before += sizes(i);
    }
    return before;
}

ViewWindow Zoom(ViewWindow v, int index, float xfull, float zfull)
{
    // Both tenths are taken before a bound moves, so the centre stays put. Narrowing 0..10 gives
    // 1..9, and widening that gives 0.2..9.8, not 0..10 again.
    const float w = (v.XMAX - v.XMIN) / 10;
    const float h = (v.ZMAX - v.ZMIN) / 10;
    const bool x = index == 1 || index == 3 || index == 4 || index == 6;
    const bool z = index == 1 || index == 2 || index == 4 || index == 5;
    const float sign = index <= 3 ? -1.0f : 1.0f; // out widens, in narrows
    if (index == 0)
        return { 0.0f, xfull, 0.0f, zfull };
    if (x) {
        v.XMIN += sign * w;
        v.XMAX -= sign * w;
    }
    if (z) {
        v.ZMIN += sign * h;
        v.ZMAX -= sign * h;
    }
    return v;
}

namespace {

// One pan step on one axis: -1 toward smaller values, +1 toward larger.
void Step(float& low, float& high, int direction)
{
    // The second line uses the new low: 0..10 moved by +1 becomes 1..10.9, and by -1 it becomes
    // -1..8.9.
    low = low + static_cast<float>(direction) * (high - low) / 10;
    high = high + static_cast<float>(direction) * (high - low) / 10;
}

} // namespace

ViewWindow Pan(ViewWindow v, int index)
{
    if (index < 1 || index > 9 || index == 5)
        return v;
    // Button 7 gives column 0 and row 2: x moves toward smaller values and z downward.
    const int column = (index - 1) % 3; // 0 left, 1 middle, 2 right
    const int row = (index - 1) / 3; // 0 up, 1 middle, 2 down
    if (column != 1)
        Step(v.XMIN, v.XMAX, column == 0 ? -1 : 1);
    if (row != 1)
        Step(v.ZMIN, v.ZMAX, row == 0 ? 1 : -1);
    return v;
}

DragRectangle FollowPointer(float px, float pz, float x, float z)
{
    return { px, pz, std::max(0.0f, x - px), std::max(0.0f, pz - z) };
}

std::optional<ViewWindow> ZoomToRectangle(const DragRectangle& r)
{
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(r.Width > 0.0f) || !(r.Height > 0.0f))
        return std::nullopt;
    return ViewWindow { r.Left, r.Left + r.Width, r.Top - r.Height, r.Top };
}

std::vector<Cell> FillCells(Cell press, Cell release)
{
    // Press (2, 5) and release (3, 4) give (2, 4), (2, 5), (3, 4), (3, 5). The press cell is in
    // the list even when the release lies left of or above it.
    const int c1 = std::max(release.Column, press.Column);
    const int r1 = std::min(release.Layer, press.Layer);
    std::vector<Cell> cells;
    for (int c = press.Column; c <= c1; ++c)
        for (int r = r1; r <= press.Layer; ++r)
            cells.push_back({ c, r });
    return cells;
}

Cell StepCell(Cell c, int keyCode, int nr, int nz)
{
    switch (keyCode) {
    case 37:
        if (c.Column > 1)
            --c.Column;
        break;
    case 39:
        if (c.Column < nr)
            ++c.Column;
        break;
    case 38:
        if (c.Layer < nz)
            ++c.Layer;
        break;
    case 40:
        if (c.Layer > 1)
            --c.Layer;
        break;
    default:
        break;
    }
    return c;
}

Cell FindExtreme(const BlockFile& file, const RadialGrid& grid, int t, bool maximum)
{
    // Stays at column 1, layer 1 when no value passes the starting limit of 1e37 in size; NaN
    // values are never chosen, since comparisons with them are false.
    Cell best;
    float bestValue = maximum ? -1e37f : 1e37f;
    for (int r = 1; r <= grid.NZ; ++r)
        for (int c = 1; c <= grid.NR; ++c) {
            const float v = file.Read(CellRecordNumber(grid.NR, grid.NZ, t, r, c)).Value;
            if (maximum ? v > bestValue : v < bestValue) {
                bestValue = v;
                best = { c, r };
            }
        }
    return best;
}

int CellIndexFromText(const std::string& text, int count)
{
    const double v = text::TypedNumber(text);
    // Catches NaN as well as small numbers. Both range checks come before the cast, so the value
    // fits an int; a count of 0 still gives 1.
    if (!(v >= 1.0))
        return 1;
    if (v > static_cast<double>(count))
        return std::max(1, count);
    return static_cast<int>(std::trunc(v));
}

std::string CapBlockSize(const std::string& text)
{
    std::string checked = ClampTextPositive(text);
    if (text::TypedNumber(checked) > 10000.0)
        checked = "10000";
    return checked;
}

} // namespace quelmora::radialgrid
