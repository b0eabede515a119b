#pragma once

// The texts the map's "save values" command writes, without Qt: the values of the grid results
// block by block, and the copy of the contour run's point file one item a line.

#include <functional>
#include <string>

namespace quelmora::amodel {

// The block grid of the results: nx x ny blocks of dx x dy metres from the model origin.
struct ExportBlockGrid
{
    int nx = 1, ny = 1;
    float dx = 1, dy = 1;
    double x0 = 0, y0 = 0;
};

// One line per block, rows iy = 1..ny from the lowest y upwards, within a row ix = 1..nx: the
// block centre's x and y and the block's value in the file number form, joined by one blank
// (" 5  5  1"), lines ending with CR LF, no header. With `head` the value is the static level
// less the stored drawdown; an inactive block (1E-30) is written as it stands.
std::string GridValuesText(const ExportBlockGrid& grid,
    const std::function<float(int ix, int iy)>& drawdown, bool head, float initialHead);

// The point lines of the contour run's point file ("isoline.am") less its five header lines,
// one free-format text item a line: an item ends at a comma or at the line end, a quoted item at
// its closing quote, so "12,5 30" gives the two lines "12" and "5 30". A file of its header
// alone (or shorter) gives an empty text; a quote left open ends at the line end. `text` is the
// decoded file, fileName names it in messages.
std::string IsolineDataText(std::string text, const std::string& fileName);

} // namespace quelmora::amodel
