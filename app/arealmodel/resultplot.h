#pragma once

// The result plot of the areal model without Qt: the rows of its 7-column table (time series and
// distance profile), the block chain between two picked blocks, the axis ranges and the marker
// line of its frame, its two-column data files and clipboard text; the range marking of a time
// layer of the block results; and the animation window's box rules.

#include "app/arealmodel/blockfile.h"
#include "app/quick/smallplotframe.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::amodel {

// One data row of the table: No, X (time or distance), value, lg(X), lg(Y), block column, block
// row; numbers are texts with "." as decimal separator, an empty cell has no value.
using PlotRow = std::array<std::string, 7>;
using PlotRows = std::vector<PlotRow>;

// Time-series row k: lg(time) always (0 for a time not above 0), lg(value) only for a value
// above 0; the block columns stay empty.
PlotRow TimeRow(int k, float time, float value);

struct BlockNo
{
    int I = 0; // column, from 1
    int J = 0; // row, from 1
    bool operator==(const BlockNo&) const = default;
};

// Profile row n after `previous` (none for the first row): the distance adds the centre-to-
// centre length in single precision (the first row is at 0), the value is the map's value text
// (empty outside the aquifer) and the logarithms are filled only for positive numbers.
PlotRow ProfileRow(
    int n, const PlotRow* previous, BlockNo block, std::string_view valueText, float dx, float dy);

// The blocks the line from the centre of `from` to that of `to` crosses, in order, both ends
// included; a step across a block corner is one diagonal move. The walk ends early (keeping the
// blocks found) when rounding would lead it off the grid 1..nx, 1..ny.
std::vector<BlockNo> BlockChain(BlockNo from, BlockNo to, double dx, double dy, int nx, int ny);

// Axis options of one axis of the result plot.
struct AxisChoice
{
    bool Log = false;
    bool Auto = true;
    double Min = 0; // the manual range
    double Max = 0;
};

// The bottom-axis range over the first `count` rows: automatic from 0 to the last X (on a log
// axis over lg X, from the first row with its logarithms filled), or the manual range; an empty
// range is widened as on every small plot.
quick::AxisRange ResultRangeX(const PlotRows& rows, const AxisChoice& x, bool logY);
// The left-axis range: automatic over the filled value (or lg) cells with 0 as the minimum when
// both ends are positive; with no value at all it stays at 1E+37 .. -1E+37 and draws nothing.
quick::AxisRange ResultRangeY(const PlotRows& rows, const AxisChoice& y);

// The height of the marker line for the map's value: on a log axis a value not above 0 has no
// logarithm and puts the line at -5, just above the picture.
double MarkerHeight(const quick::SmallPlotFrame& frame, double value, bool logY);

// The data file and the clipboard text: X, a blank (a Tab for the clipboard), the value, CR LF
// per row. A table of one empty row gives one line holding one blank.
std::string DatText(const PlotRows& rows);
std::string PlotCopyText(const PlotRows& rows);

// The pairs of a data file for drawing over the graph: free-format numbers in pairs; a log axis
// takes lg of a positive coordinate and skips the pair otherwise. Reading stops at the first
// item that does not read, keeping the pairs before it (`Complete` is then false).
struct DatCurve
{
    std::vector<std::array<double, 2>> Points;
    bool Complete = true;
};
DatCurve ReadDatCurve(std::string text, bool logX, bool logY);
// The same from a file, read as its items are taken rather than whole: a file of gigabytes
// that holds no pair stops at its first item. A file that cannot be read gives no pair.
DatCurve ReadDatCurveFile(const std::string& path, bool logX, bool logY);

// Writes `colour` into the colour slot of every block of time layer `layer` (nx by ny blocks)
// whose value (InitialHead minus the stored drawdown in head mode) lies in min..max, bounds
// included; returns how many were marked. Other layers are not touched.
int TraceLayer(BlockFile& file, int layer, int nx, int ny, float min, float max, bool head,
    float initialHead, uint32_t colour);

// The animation's time-step box: the whole part of the magnitude, at most `largest`.
std::string ClampTimeStepText(std::string_view text, int largest);

} // namespace quelmora::amodel
