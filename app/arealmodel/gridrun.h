#pragma once

// The run over the model grid and the rules of its results, without Qt.
//
// The grid covers the model rectangle with nx x ny blocks; every block centre is evaluated for
// every model time and stored in the block results file "dd" + aquifer + ".bin": 8-byte records
// (value, colour), layer 0 the activity mask (0 or the blank mark 1E-30), layers 1..nt the
// drawdowns, record nx * (t * ny + j - 1) + i for block (i, j) of layer t. The file has no
// header: its readers take nx, ny from the grid-run window and nt from the model times.
//
// ComputeGridResults works on a snapshot (a prepared Session and a PointModel) only, so it may
// run on any thread while the windows stay usable; the blocks of many layers at once are spread
// over the curve evaluator's workers, and the file is the same byte for byte whatever the thread
// count.
#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/pointcalc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace quelmora::amodel {

// The largest block count per axis the window takes.
constexpr int MaxBlockCount = 30000;

// "dd" + k + ".bin".
std::string ResultFileName(int aquiferIndex);
// Record of block (i, j) of layer t, counted from 1; 64-bit, so no file size limit applies.
inline int64_t GridRecordIndex(int64_t nx, int64_t ny, int64_t t, int64_t i, int64_t j)
{
    return nx * (t * ny + j - 1) + i;
}
// Records a complete file of nx x ny blocks and nt times holds.
inline int64_t GridRecordCount(int64_t nx, int64_t ny, int64_t nt) { return nx * ny * (nt + 1); }

// "nblocks.am": the block counts remembered per model. Without the file, or with a count that is
// not a number, 20; counts are kept within 1..MaxBlockCount.
struct BlockCounts
{
    int Nx = 20, Ny = 20;
};
BlockCounts ReadBlockCount(const std::string& folder);
// Writes " nx  ny \r\n" from the boxes' texts (their whole numbers). Throws text::FileError.
void WriteBlockCount(
    const std::string& folder, const std::string& nxText, const std::string& nyText);

// The count box while typing: at least 1 (an empty or non-numeric text too), the whole part, at
// most MaxBlockCount.
std::string ClampBlockCountText(const std::string& text);
// The size box's text for a length split into count blocks: the single-precision quotient.
std::string BlockSizeText(double length, int count);
// Leaving the size box: the count that fills the length with blocks of the typed size, or
// nothing when the size is 0 or not a number (the previous count stays).
std::optional<int> CountFromBlockSize(double length, const std::string& sizeText);

// The block of a point: the first block, column by column and row by row within a column, whose
// limits (single precision) hold it; nx + 1, ny + 1 for a point in no block.
struct BlockGrid
{
    int Nx = 1, Ny = 1;
    float Dx = 1, Dy = 1;
    double X0 = 0, Y0 = 0;
};
void FindWellBlock(const BlockGrid& g, float x, float y, int& ix, int& iy);
inline bool InGrid(const BlockGrid& g, int ix, int iy)
{
    return ix >= 1 && ix <= g.Nx && iy >= 1 && iy <= g.Ny;
}
// The distance of a point from the centre of block (ix, iy), per axis (centre less point).
std::pair<float, float> DistanceFromBlockCentre(
    const BlockGrid& g, int ix, int iy, float x, float y);
// The centre of block (ix, iy) in single precision, where Correction moves a well.
std::pair<float, float> BlockCentre(const BlockGrid& g, int ix, int iy);

// One pumping well as the grid run sees it: its position and block.
struct GridWell
{
    float X = 0, Y = 0;
    int Ix = 0, Iy = 0;
};

struct GridRunJob
{
    BlockGrid Grid;
    std::vector<float> Times; // 1..nt in [1..], Times[0] is 0
    int32_t Colour = 0;
    bool CentreBlockPass = true;
    std::vector<GridWell> Wells; // in the order of the window's list
};

// How one point is evaluated; the defaults go through the point calculation. Each is called on
// a worker's own copy of the prepared session.
struct GridPointOps
{
    // True for a point outside the aquifer (the mask).
    std::function<bool(Session&, const PointModel&, double x, double y)> Outside;
    std::function<float(Session&, const PointModel&, double x, double y, float t)> Value;
    // Sets the point up as lying in a well (screen and variant) before Value at a well.
    std::function<void(Session&, const PointModel&, float x, float y)> AtWell;
};
GridPointOps PointCalcOps();

struct GridRunOptions
{
    unsigned Threads = 1; // 0: one per core
    std::stop_token Stop;
    // After each finished layer (0..nt), on the calling thread.
    std::function<void(int layer)> LayerDone;
    // After each stretch of records written (records so far, all records), on the calling thread.
    std::function<void(int64_t written, int64_t total)> Progress;
    // Records handed to the workers at a time, rounded up to whole runs of 32 blocks; 0: about
    // four million. Only tests set it, to run past the first batch on a small grid.
    size_t BatchRecords = 0;
};

enum class GridRunOutcome { Complete, Stopped };

// Writes the results file at path through a temporary file, renamed when complete; a stopped or
// failed run leaves no file at path (an earlier one is removed first) and no temporary file.
// Its memory is a buffer of a few million blocks whatever the grid, and a stop ends it after the
// runs of 32 blocks under way. Throws text::FileError for a file that cannot be written;
// evaluation faults pass through.
GridRunOutcome ComputeGridResults(const Session& prepared, const PointModel& m,
    const GridRunJob& job, const std::string& path, const GridRunOptions& options,
    const GridPointOps& ops = PointCalcOps());

// What a grid run asks of the machine: its results file on the disk, and memory to show the
// results (the map holds the whole file and one colour per block of a layer) besides the run's
// own buffer.
constexpr uint64_t RunBufferBytes = uint64_t { 64 } << 20;
struct GridRunNeeds
{
    uint64_t DiskBytes = 0, MemoryBytes = 0;
};
GridRunNeeds GridRunNeedsFor(int nx, int ny, int nt);
// What the machine has for a run writing resultPath: the memory available to this process (the
// system's available memory within the process's address-space limit and its control group's
// limit) and the free space of the file's folder, the file itself counted as free since the run
// removes it first.
struct MachineRoom
{
    uint64_t DiskBytes = 0, MemoryBytes = 0;
};
MachineRoom MachineRoomFor(const std::string& resultPath);
// The refusal of a run that does not fit, in both languages, naming the figures; nothing when
// it fits.
struct GridRunSize
{
    int Nx = 0, Ny = 0, Nt = 0;
    std::string FileName;
};
struct GridRunRefusal
{
    std::string English, Russian;
};
std::optional<GridRunRefusal> RefuseGridRun(
    const GridRunNeeds& needs, const MachineRoom& room, const GridRunSize& size);

// A stored block value as every read-out shows it: a value that is not finite comes from a
// damaged file, not from a run, and reads as the blank mark 1E-30.
float ShownBlockValue(float stored);
// The result table's cell text: "0.0000", head as the static level less the value; a value that
// is not finite reads as the blank mark 1E-30.
std::string ResultCellText(float value, bool head, float initialHead);

// A results file that a view may show: present and at least nx * ny * (nt + 1) records long.
bool ResultFileUsable(const std::string& path, int nx, int ny, int nt);

// The selection of the map's grid results.
struct GridSelection
{
    BlockGrid Grid;
    int Ix = 1, Iy = 1, Layer = 0;
    int64_t Record() const { return GridRecordIndex(Grid.Nx, Grid.Ny, Layer, Ix, Iy); }
};
// Column and row under a plane point, kept within the grid.
int ColumnFromX(const BlockGrid& g, double x);
int RowFromY(const BlockGrid& g, double y);
// Arrow keys 37..40: left, up (row + 1), right, down (row - 1); nothing at an edge.
void MoveBlockByKey(GridSelection& sel, int key);
// The block box's text on leaving it: "1" below 1 or for no number, at most max, the whole part.
std::string ClampBlockBoxText(const std::string& text, int max);

// The block of the smallest (kind 0) or largest (kind 1) value in layers first..last, blanks
// skipped, head as the static level less the value; ties keep the first met (layer, row,
// column). Nothing when no active block lies there.
struct FoundBlock
{
    int Ix = 0, Iy = 0, Layer = 0;
};
std::optional<FoundBlock> FindGridMinMax(const BlockFile& file, const BlockGrid& g, int kind,
    int first, int last, bool head, float initialHead);

} // namespace quelmora::amodel
