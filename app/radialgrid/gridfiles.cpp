/*
 * Reads and writes the files of a radial grid: the text files of block sizes and well flags, the
 * block files of parameters, and the text forms used for import and export. Block data runs layer
 * by layer with the columns inside each layer, and the record numbers here rely on that order.
 * Sizes are loaded first, since the other steps take their counts from the grid. Parameters are
 * worked on in copies with the extension .bi, which RemoveWorkingCopies deletes.
 */
#include "gridfiles.h"

#include "app/arealmodel/arealmodel.h"
#include "core/platform/files.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <filesystem>

namespace quelmora::radialgrid {

namespace {

const std::string RzKas = "rz.kas";
const std::string WellKas = "well.kas";
const std::string CrLf = "\r\n";

[[noreturn]] void Fail(
    text::FileError::Kind kind, const text::FreeFormatReader& in, int line, const std::string& item)
{
    throw text::FileError(kind, in.FileName(), line, item);
}

// A count of columns or layers: at least 1.
int32_t ReadCount(text::FreeFormatReader& in)
{
    // Asked for before the number is read, because the reader then moves on and the error should
    // name the line of the bad item.
    const int line = in.LineOfNextItem();
    const int32_t n = in.ReadLong();
    if (n < 1)
        Fail(text::FileError::Kind::OutOfRange, in, line, std::to_string(n));
    return n;
}

void ReadSizes(text::FreeFormatReader& in, Array1D<float>& sizes, int n)
{
    sizes.Redim(n);
    for (int i = 1; i <= n; ++i)
        sizes(i) = in.ReadSingle();
}

void AppendSizes(std::string& out, const Array1D<float>& sizes, int n)
{
    for (int i = 1; i <= n; ++i) {
        text::AppendNumberText(out, sizes(i));
        out += ' ';
    }
    out += CrLf;
}

// The numbers of a whole file, read until its end.
std::vector<float> ReadAllNumbers(const std::string& path)
{
    text::FreeFormatReader in = text::FreeFormatReader::Open(path);
    std::vector<float> numbers;
    while (!in.AtEnd())
        numbers.push_back(in.ReadSingle());
    return numbers;
}

} // namespace

std::string IntegerItem(int64_t value)
{
    // A sign place in front and a blank behind, so items can be joined without a separator: 12
    // becomes " 12 " and -3 becomes "-3 ".
    std::string item(1, value < 0 ? '-' : ' ');
    item += std::to_string(value < 0 ? -value : value);
    item += ' ';
    return item;
}

RadialGrid rzLoad(const std::string& folder)
{
    text::FreeFormatReader in = text::FreeFormatReader::Open(platform::ResolveFile(folder, RzKas));
    RadialGrid g;
    g.NR = ReadCount(in);
    const int nzLine = in.LineOfNextItem();
    g.NZ = ReadCount(in);
    // Each count may be valid while the product is not. It is formed in 64 bits and checked before
    // any room is made for the sizes, and the error gives the line of the second count.
    if (static_cast<int64_t>(g.NR) * g.NZ > MaxCells)
        Fail(text::FileError::Kind::OutOfRange, in, nzLine,
            std::to_string(g.NR) + " x " + std::to_string(g.NZ));
    ReadSizes(in, g.dx, g.NR);
    ReadSizes(in, g.dz, g.NZ);
    return g;
}

WellFlags LoadWellFlags(const std::string& folder, int nz)
{
    text::FreeFormatReader in
        = text::FreeFormatReader::Open(platform::ResolveFile(folder, WellKas));
    WellFlags flags;
    flags.Redim(nz);
    // Four runs of nz flags, one kind after another; WellKasText writes them in the same order, so
    // the two must change together.
    for (int kind = 1; kind <= 4; ++kind)
        for (int layer = 1; layer <= nz; ++layer)
            flags(kind, layer) = in.ReadByte();
    return flags;
}

std::string RzKasText(const RadialGrid& grid)
{
    std::string out = IntegerItem(grid.NR) + IntegerItem(grid.NZ) + CrLf;
    AppendSizes(out, grid.dx, grid.NR);
    AppendSizes(out, grid.dz, grid.NZ);
    return out;
}

std::string WellKasText(const WellFlags& flags, int nz)
{
    std::string out;
    for (int kind = 1; kind <= 4; ++kind) {
        // The extra blank comes on top of the one IntegerItem adds, so flags 1 and 0 are written
        // as " 1   0  ".
        for (int layer = 1; layer <= nz; ++layer)
            out += IntegerItem(flags(kind, layer)) + " ";
        out += CrLf;
    }
    return out;
}

void SaveGridFiles(const std::string& folder, const RadialGrid& grid, const WellFlags& flags,
    const std::optional<ParameterCommit>& parameter)
{
    // The changes are gathered in one list and passed on in a single call, so the sizes, the flags
    // and the optional parameter are committed together.
    std::vector<amodel::FileChange> changes { { RzKas, RzKasText(grid) },
        { WellKas, WellKasText(flags, grid.NZ) } };
    if (parameter)
        changes.push_back({ parameter->FileName, parameter->Bytes });
    amodel::CommitModelFiles(folder, changes);
}

std::optional<ParameterInfo> DescribeParameter(int index)
{
    // The position in this table is the parameter's index: 0 is the head, 6 the zone, and 7 to 9
    // are the postprocessor results, whose first pair of names is empty. Inserting a row shifts
    // the index of those after it.
    static const std::vector<ParameterInfo> table {
        { "Head", "head.bin", { "Initial hydraulic head", "Начальный напор" },
            { "Initial hydraulic heads", "Начальные напоры" }, { "m", "м" } },
        { "Kx", "kx.bin",
            { "Horizontal hydraulic conductivity", "Коэф. фильтрации по горизонтали" },
            { "Horizontal hydraulic conductivity", "Коэффициент фильтрации по горизонтали" },
            { "m/day", "м/сут" } },
        { "Kz", "kz.bin", { "Vertical hydraulic conductivity", "Коэф. фильтрации по вертикали" },
            { "Vertical hydraulic conductivity", "Коэффициент фильтрации по вертикали" },
            { "m/day", "м/сут" } },
        { "Ss", "ss.bin", { "Specific storage", "Водоотдача" },
            { "Specific storage", "Удельная водоотдача" }, { "1/m", "1/м" } },
        { "Sy", "sy.bin", { "Specific yield", "Гравитационная водоотдача" },
            { "Specific yield", "Гравитационная водоотдача" }, { "--", "--" } },
        { "Rate", "rate.bin", { "Rate", "Расход" }, { "Well rate", "Расход скважины" },
            { "m^3/day", "м^3/сут" } },
        { "Zone", "uzone.bin", { "Ucode zone", "Номер зоны для UCODE" },
            { "Zone for UCODE estimation parameters", "Номер искомого параметра для UCODE" },
            { "(1-99)", "(1-99)" } },
        { "Post", "phead.bin", {},
            { "Postprocessor for KASTO (head)", "Постпроцессор для KASTO (напор)" }, { "m", "м" } },
        { "Post", "pdrawdown.bin", {},
            { "Postprocessor for KASTO (drawdown)", "Постпроцессор для KASTO (понижение)" },
            { "m", "м" } },
        { "Post", "prate.bin", {},
            { "Postprocessor for KASTO (rate of layers)",
                "Постпроцессор для KASTO (расход по слоям)" },
            { "m^3/day", "м^3/сут" } },
    };
    // An index outside the table gives nothing, so callers have to test the result.
    if (index < 0 || index >= static_cast<int>(table.size()))
        return std::nullopt;
    return table[static_cast<size_t>(index)];
}

std::string WorkingCopyName(const std::string& file)
{
    // Drops the last letter, so "head.bin" becomes "head.bi", the extension that
    // RemoveWorkingCopies looks for. An empty name is returned unchanged, as its size less one
    // would wrap around.
    return file.empty() ? file : file.substr(0, file.size() - 1);
}

bool EnsureParameterFile(const std::string& path, const RadialGrid& grid, uint32_t colour)
{
    // A file that already holds data is kept, whatever its length. Otherwise one record of value 0
    // in the given colour is written for each cell of a single layer.
    if (platform::FileLength(path) > 0)
        return false;
    const auto cells = static_cast<size_t>(static_cast<int64_t>(grid.NR) * grid.NZ);
    amodel::WriteBlockFile(path, std::vector<BlockRecord>(cells, BlockRecord { 0.0f, colour }));
    return true;
}

void ImportAscii(const std::string& path, const RadialGrid& grid, BlockFile& file, uint32_t colour)
{
    text::FreeFormatReader in = text::FreeFormatReader::Open(path);
    const int n = in.ReadInteger();
    const int m = in.ReadInteger();
    // Every row of the file holds n values; only the first NR of each and the first NZ rows
    // fit the grid.
    const int columns = std::min(n, grid.NR);
    const int rows = std::min(m, grid.NZ);
    // Values are collected first and written afterwards, so a read that throws halfway leaves the
    // block file unchanged.
    std::vector<std::pair<int64_t, float>> cells;
    for (int j = 1; j <= rows; ++j)
        for (int i = 1; i <= n; ++i) {
            // Values beyond the grid's columns are read as well, to reach the start of the next
            // row: with n = 5 and NR = 3, the fourth and fifth of each row are dropped.
            const float v = in.ReadSingle();
            if (i <= columns)
                cells.emplace_back(i + static_cast<int64_t>(j - 1) * grid.NR, v);
        }
    // A file smaller than the grid changes only the cells it covers. The record number uses NR,
    // not n, so row 2, column 1 of a grid with NR = 3 is record 4.
    for (const auto& [record, value] : cells)
        file.Write(record, { value, colour });
}

bool ImportDat(const std::string& path, const RadialGrid& grid, BlockFile& file, uint32_t colour)
{
    const std::vector<float> numbers = ReadAllNumbers(path);
    const int64_t cells = static_cast<int64_t>(grid.NR) * grid.NZ;
    // Three numbers are needed per cell. With fewer nothing is written; any beyond that are
    // ignored.
    if (static_cast<int64_t>(numbers.size()) < 3 * cells)
        return false;
    std::vector<BlockRecord> records(static_cast<size_t>(cells));
    // Only the third number of each triple is used, so cell k = 1 takes numbers[5]. The two
    // coordinates are not compared with the grid, and the triples must come in record order.
    for (size_t k = 0; k < records.size(); ++k)
        records[k] = { numbers[3 * k + 2], colour };
    file.WriteRun(1, records);
    return true;
}

std::string ExportAsciiText(const RadialGrid& grid, const BlockFile& file)
{
    std::string out = IntegerItem(grid.NR) + IntegerItem(grid.NZ) + CrLf;
    // Counts on through both loops, which works because they visit the cells in record order.
    int64_t record = 1;
    for (int r = 1; r <= grid.NZ; ++r) {
        for (int c = 1; c <= grid.NR; ++c) {
            text::AppendNumberText(out, file.Read(record++).Value);
            out += ' ';
        }
        out += CrLf;
    }
    return out;
}

std::string ExportDatText(const RadialGrid& grid, const BlockFile& file)
{
    std::string out;
    int64_t record = 1;
    float z = 0.0f;
    for (int r = 1; r <= grid.NZ; ++r) {
        // Moves from centre to centre by half the previous layer and half this one: thicknesses 2
        // and 4 give 1 and then 1 + 1 + 2 = 4. The test keeps the first layer from reading a size
        // before index 1.
        z = z + (r > 1 ? grid.dz(r - 1) : 0.0f) / 2 + grid.dz(r) / 2;
        // Starts again at the axis for every layer, while z carries on.
        float x = 0.0f;
        for (int c = 1; c <= grid.NR; ++c) {
            x = x + (c > 1 ? grid.dx(c - 1) : 0.0f) / 2 + grid.dx(c) / 2;
            text::AppendNumberText(out, x);
            out += ' ';
            text::AppendNumberText(out, z);
            out += ' ';
            text::AppendNumberText(out, file.Read(record++).Value);
            out += CrLf;
        }
    }
    return out;
}

void PaintRun(BlockFile& file, int64_t first, int64_t count, float value, uint32_t colour)
{
    // An empty or negative run writes nothing; a negative count would turn into a huge size in the
    // conversion.
    if (count > 0)
        file.WriteRun(
            first, std::vector<BlockRecord>(static_cast<size_t>(count), { value, colour }));
}

std::string TimeFileText(int column, int layer, const std::string& parameterFile)
{
    // Column and layer are each written twice: column 3 and layer 2 give " 3  3  2  2 ", with the
    // file name on the next line.
    return IntegerItem(column) + IntegerItem(column) + IntegerItem(layer) + IntegerItem(layer)
        + CrLf + parameterFile + CrLf;
}

void RemoveWorkingCopies(const std::string& folder)
{
    // The name is appended directly, so the folder must end with a separator.
    platform::TouchFile(folder + "del.bi");
    // With an error code, a folder that can't be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    // The paths are listed before anything is deleted, because removing files while the folder is
    // being walked leaves it open which entries still turn up.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".bi")
            copies.push_back(entry.path().string());
    for (const std::string& path : copies)
        platform::RemoveFile(path);
}

} // namespace quelmora::radialgrid
