#pragma once

// The radial grid model without Qt: the R-Z grid of the external multilayer model and its files
// in the model folder. "rz.kas" holds NR and NZ, the block sizes of the columns (column 1 at the
// well axis) and the thicknesses of the layers (layer 1 the lowest, its bottom at z = 0);
// "well.kas" the well flags per layer; every model parameter has a binary file of block records
// (value and colour), NR x NZ records per time layer, which the window edits through a working
// copy ("head.bi" for "head.bin").

#include "app/arealmodel/blockfile.h"
#include "core/testdata/vbarray.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::radialgrid {

using amodel::BlockFile;
using amodel::BlockRecord;

// Colours are red + 256 green + 65536 blue.
constexpr uint32_t DefaultPaintColour = 8421440; // red 64, green 128, blue 128
constexpr uint32_t SelectionBlue = 16711680; // RGB(0, 0, 255)
// More cells than this are refused when "rz.kas" is read: every parameter file holds a record
// per cell and every redraw draws each one.
constexpr int64_t MaxCells = 4000000;

struct RadialGrid
{
    int32_t NR = 0; // columns
    int32_t NZ = 0; // layers
    Array1D<float> dx; // block sizes 1..NR, metres
    Array1D<float> dz; // thicknesses 1..NZ, metres
};

// Flag kinds 1 "Well", 2 "Screen", 3 "Packer (Top)", 4 "Packer (Bottom)", per layer 1..NZ;
// index 0 of either is not used.
enum WellFlagKind { FlagWell = 1, FlagScreen = 2, FlagPackerTop = 3, FlagPackerBottom = 4 };
struct WellFlags
{
    std::array<Array1D<uint8_t>, 5> Flags;
    void Redim(int nz)
    {
        for (auto& f : Flags)
            f.Redim(nz);
    }
    uint8_t& operator()(int kind, int layer) { return Flags.at(static_cast<size_t>(kind))(layer); }
    uint8_t operator()(int kind, int layer) const
    {
        return Flags.at(static_cast<size_t>(kind))(layer);
    }
};

// The grid of "rz.kas" in `folder` (ending with "/"). A missing, short or malformed file, or
// counts below 1 or beyond MaxCells, throw text::FileError naming the file and the line.
RadialGrid rzLoad(const std::string& folder);
// The flags of "well.kas" for nz layers; throws text::FileError as rzLoad.
WellFlags LoadWellFlags(const std::string& folder, int nz);

// The texts of the two files, CR LF line ends: " 2  1 " / " .1  .5 " / " 2 ".
std::string RzKasText(const RadialGrid& grid);
std::string WellKasText(const WellFlags& flags, int nz);
// A whole number as the system prints it: the sign position, the digits and one blank.
std::string IntegerItem(int64_t value);

// Save: "rz.kas", "well.kas" and, when given, the parameter file with its new records, written
// to temporary files first and then renamed into place together; a failure leaves every file
// as it was and throws text::FileError.
struct ParameterCommit
{
    std::string FileName; // "head.bin"
    std::string Bytes; // the working copy's records
};
void SaveGridFiles(const std::string& folder, const RadialGrid& grid, const WellFlags& flags,
    const std::optional<ParameterCommit>& parameter);

// The parameters of the list: key, file, window caption and unit in both languages.
struct Texts
{
    std::string English, Russian;
    const std::string& Text(bool english) const { return english ? English : Russian; }
};
struct ParameterInfo
{
    std::string Key; // "Head" ... "Zone", "Post"
    std::string File; // "head.bin"
    Texts Entry; // the list entry (empty for the post-processor's results)
    Texts Caption; // the window caption
    Texts Unit; // the unit label
};
// Index 0..9; nothing outside.
std::optional<ParameterInfo> DescribeParameter(int index);
// The entries 0..6 of the parameter list; the post-processor window adds 7..9.
constexpr int EditableParameterCount = 7;
// "head.bi" for "head.bin": the file name less its last letter.
std::string WorkingCopyName(const std::string& file);

// The record of time layer t, layer r and column c, counted from 1.
inline int64_t CellRecordNumber(int32_t nr, int32_t nz, int32_t t, int32_t layer, int32_t column)
{
    return static_cast<int64_t>(nr) * (static_cast<int64_t>(t) * nz + layer - 1) + column;
}

// A parameter file that does not exist or is empty is made of NR x NZ records of value 0 in
// `colour`. True when it was made (the entry value starts at 0 then). Throws text::FileError.
bool EnsureParameterFile(const std::string& path, const RadialGrid& grid, uint32_t colour);

// Import into the working copy of an ASCII table: the counts of columns n and rows m, then m
// rows of n values (line ends do not matter). Row j fills layer j, value i column i, with
// `colour`; columns and rows beyond the grid are skipped, cells beyond the table keep their
// records. The whole table is read before anything is written: a short or malformed file throws
// text::FileError and changes nothing.
void ImportAscii(const std::string& path, const RadialGrid& grid, BlockFile& file, uint32_t colour);
// Import of a list of x, z, value triples (as ExportDatText writes them): the values fill records
// 1..NR x NZ in order with `colour`. False, with nothing written, when the file holds fewer than
// 3 NR NZ numbers (an empty file too). A malformed file throws text::FileError.
bool ImportDat(const std::string& path, const RadialGrid& grid, BlockFile& file, uint32_t colour);

// Exports of time layer 0: the ASCII table (NR and NZ as in "rz.kas", then one line per layer
// from layer 1, each value followed by one blank) and the x, z, value list with the centres of
// the cells at their real sizes.
std::string ExportAsciiText(const RadialGrid& grid, const BlockFile& file);
std::string ExportDatText(const RadialGrid& grid, const BlockFile& file);

// Writes `count` records of the value and colour from record `first` on.
void PaintRun(BlockFile& file, int64_t first, int64_t count, float value, uint32_t colour);

// The start cell of a Shift drag as "timefile.del" holds it: the column twice and the layer
// twice as whole-number items, then the parameter's file name.
std::string TimeFileText(int column, int layer, const std::string& parameterFile);

// Closing: an empty "del.bi", then every "*.bi" of the folder removed.
void RemoveWorkingCopies(const std::string& folder);

} // namespace quelmora::radialgrid
