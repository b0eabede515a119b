// The radial grid without Qt: the bytes of "rz.kas", "well.kas", new parameter files and
// "timefile.del"; the readers' errors; the block-record file; import and export round trips and
// their bad inputs; the drawing geometry, zoom and pan, the painting rectangle and the boxes.

#include "app/radialgrid/gridgeometry.h"
#include "core/text/fileerror.h"
#include "tests/app/radialgrid/gridfixture.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::radialgrid;
using quelmora::testing::MakeGrid;
using quelmora::testing::TempFolder;

namespace {

// Collects the values of records 1 to count; record numbers start at 1. A file shorter than count
// adds zeros here instead of failing, because Read gives a zero record past the end.
std::vector<float> Values(const BlockFile& f, int64_t count)
{
    std::vector<float> v;
    for (int64_t i = 1; i <= count; ++i)
        v.push_back(f.Read(i).Value);
    return v;
}

} // namespace

// Fixes the exact text of both files, then loads them and expects the same grid and flags.
// "rz.kas" holds the two counts, the column widths and the layer thicknesses; "well.kas" has one
// line for each of the four flag kinds, with one number per layer.
TEST(GridFiles, GridAndWellFilesByteForByteAndBack)
{
    TempFolder folder;
    const RadialGrid g = MakeGrid({ 0.1f, 0.5f }, { 2.0f });
    WellFlags flags;
    flags.Redim(1);
    // Only the first and last of the four flag kinds are set, so a reader or writer that swapped
    // lines would show up. The other two are never assigned and must come out as 0.
    flags(FlagWell, 1) = 1;
    flags(FlagPackerBottom, 1) = 1;
    SaveGridFiles(folder.path(), g, flags, std::nullopt);
    EXPECT_EQ(folder.Read("rz.kas"), " 2  1 \r\n .1  .5 \r\n 2 \r\n");
    EXPECT_EQ(folder.Read("well.kas"), " 1  \r\n 0  \r\n 0  \r\n 1  \r\n");

    const RadialGrid back = rzLoad(folder.path());
    EXPECT_EQ(back.NR, 2);
    EXPECT_EQ(back.NZ, 1);
    // The widths are compared exactly: the short text ".1" has to load as the same float that was
    // saved.
    EXPECT_EQ(back.dx, g.dx);
    EXPECT_EQ(back.dz, g.dz);
    const WellFlags readFlags = LoadWellFlags(folder.path(), 1);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(readFlags(k, 1), flags(k, 1)) << k;
}

TEST(GridFiles, SaveCommitsTheParameterFileWithTheGrid)
{
    TempFolder folder;
    const RadialGrid g = MakeGrid({ 1, 1 }, { 1 });
    WellFlags flags;
    flags.Redim(1);
    const std::vector<BlockRecord> records { { 1.5f, 7 }, { -2.0f, 8 } };
    // The commit carries a file name and its finished bytes, so one call writes the grid files and
    // the parameter file together.
    SaveGridFiles(
        folder.path(), g, flags, ParameterCommit { "kx.bin", amodel::BlockBytes(records) });
    EXPECT_EQ(amodel::ReadBlockFile(folder.path() + "kx.bin"), records);
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "rz.kas"));
}

// Each case breaks one of the two files. When the grid file is the broken one, rzLoad has to throw
// before the flags are looked at; the "well.kas" cases need a good grid, since LoadWellFlags takes
// its layer count from it.
TEST(GridFiles, BrokenGridFilesNameTheFileAndLine)
{
    struct Case
    {
        const char* Name;
        const char* Rz; // nullptr: no file
        const char* Well;
        const char* File;
        // 0 means that the line of the error is not checked.
        int Line;
    };
    const Case cases[] = {
        { "no grid file", nullptr, " 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "rz.kas", 0 },
        { "block sizes cut short", " 2  1 \r\n .1 \r\n", " 0 \r\n 0 \r\n 0 \r\n 0 \r\n", "rz.kas",
            3 },
        { "no layers", " 2  0 \r\n .1 .5\r\n\r\n", " 0 \r\n", "rz.kas", 1 },
        { "too many cells", " 100000  100000 \r\n", "", "rz.kas", 1 },
        { "three lines of flags", " 2  1 \r\n .1 .5\r\n 2\r\n", " 0 \r\n 0 \r\n 0 \r\n", "well.kas",
            0 },
        { "no well file", " 2  1 \r\n .1 .5\r\n 2\r\n", nullptr, "well.kas", 0 },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // A null pointer leaves the file out, while an empty string still creates an empty file.
        if (c.Rz)
            folder.Write("rz.kas", c.Rz);
        if (c.Well)
            folder.Write("well.kas", c.Well);
        try {
            const RadialGrid g = rzLoad(folder.path());
            LoadWellFlags(folder.path(), g.NZ);
            // Reached only if both loaders accept the broken files. An exception of another type
            // is not caught below and fails the test too.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const text::FileError& e) {
            // Searched for as a part of the name, so the error may also carry the folder path.
            EXPECT_NE(e.file().find(c.File), std::string::npos) << c.Name << ": " << e.file();
            if (c.Line > 0) {
                EXPECT_EQ(e.line(), c.Line) << c.Name;
            }
            EXPECT_NE(e.Message(true), e.Message(false)) << c.Name;
        }
    }
}

TEST(GridFiles, NewParameterFileHoldsZerosInThePaintColour)
{
    TempFolder folder;
    const RadialGrid g = MakeGrid({ 1, 1, 1 }, { 1, 1 });
    const std::string path = folder.path() + "head.bin";
    // True means that the file was filled: 3 columns by 2 layers give 6 records, enough for a
    // single time layer.
    EXPECT_TRUE(EnsureParameterFile(path, g, DefaultPaintColour));
    EXPECT_EQ(amodel::ReadBlockFile(path),
        std::vector<BlockRecord>(6, BlockRecord { 0.0f, DefaultPaintColour }));
    // The length 8 is passed because the text starts with zero bytes; without it the string would
    // end at the first one and be empty.
    EXPECT_EQ(folder.Read("head.bin").substr(0, 8), std::string("\0\0\0\0\x40\x80\x80\0", 8));
    // A file with records is left as it is.
    amodel::WriteBlockFile(path, { { 3.0f, 1 } });
    // The grid has 6 cells, so a count that stays at 1 shows that the file was neither refilled
    // nor padded to the grid.
    EXPECT_FALSE(EnsureParameterFile(path, g, 5));
    EXPECT_EQ(amodel::ReadBlockFile(path).size(), 1u);
    EXPECT_EQ(WorkingCopyName("head.bin"), "head.bi");
}

// The number is T * NR * NZ + (Layer - 1) * NR + Column. Time layers count from 0, layers and
// columns from 1: for time layer 2, layer 3, column 2 this is 2 * 12 + 2 * 4 + 2 = 34.
TEST(GridFiles, RecordNumbersCountTimeLayersThenLayersThenColumns)
{
    struct Case
    {
        int T, Layer, Column;
        int64_t Record;
    };
    // NR 4, NZ 3.
    for (const Case& c : { Case { 0, 1, 1, 1 }, Case { 0, 1, 4, 4 }, Case { 0, 2, 1, 5 },
             Case { 0, 3, 4, 12 }, Case { 1, 1, 1, 13 }, Case { 2, 3, 2, 34 } })
        EXPECT_EQ(CellRecordNumber(4, 3, c.T, c.Layer, c.Column), c.Record)
            << c.T << " " << c.Layer << " " << c.Column;
}

TEST(GridFiles, ParameterTable)
{
    const auto head = DescribeParameter(0);
    // Stops the test here if there is no entry, since the lines below dereference the optional.
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Key, "Head");
    EXPECT_EQ(head->Caption.Text(true), "Initial hydraulic heads");
    EXPECT_EQ(head->Unit.Text(false), "м");
    EXPECT_EQ(DescribeParameter(6)->File, "uzone.bin");
    EXPECT_EQ(DescribeParameter(8)->Key, "Post");
    EXPECT_FALSE(DescribeParameter(10));
    EXPECT_FALSE(DescribeParameter(-1));
}

TEST(BlockFile, MirrorsTheFileAndReadsZerosPastItsEnd)
{
    TempFolder folder;
    const std::string path = folder.path() + "w.bi";
    // Two records and half of a third.
    folder.Write("w.bi", amodel::BlockBytes({ { 1, 2 }, { 3, 4 } }) + std::string(4, '\x7f'));
    BlockFile f;
    f.Open(path);
    // The file has 20 bytes and a record takes 8, so the 4 bytes left over do not count as a
    // record.
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(f.Read(2), (BlockRecord { 3, 4 }));
    EXPECT_EQ(f.Read(3), BlockRecord {});
    EXPECT_EQ(f.Read(0), BlockRecord {});
    // Writing beyond the end lengthens the file to 5 records. Record 4 was skipped and reads as
    // zeros.
    f.Write(5, { 9, 10 });
    EXPECT_EQ(f.Read(4), BlockRecord {});
    // The file is closed before it is read back by name, so the check does not depend on when
    // written records reach the disk. A closed file still answers Read, with a zero record.
    f.Close();
    EXPECT_EQ(f.Read(1), BlockRecord {});
    const auto records = amodel::ReadBlockFile(path);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4], (BlockRecord { 9, 10 }));
}

// Gives each test a fresh grid of 3 columns and 2 layers and an open working file with six records
// of value -1. No imported table contains -1, so a cell that still holds it was not written.
class GridImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = MakeGrid({ 1, 2, 3 }, { 1, 1 });
        amodel::WriteBlockFile(folder.path() + "head.bi", std::vector<BlockRecord>(6, { -1, 1 }));
        work.Open(folder.path() + "head.bi");
    }
    // Members are destroyed in reverse order, so the working file goes before the folder it lies
    // in.
    TempFolder folder;
    RadialGrid grid;
    BlockFile work;
};

TEST_F(GridImport, AsciiTablesFillFromLayerOneAndClipToTheGrid)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        std::vector<float> Expected;
    };
    // The first two numbers of a table are its columns and layers. The smaller table, 2 by 1, sets
    // only columns 1 and 2 of layer 1; in the larger one, 90 and 91 are the fourth column, which
    // the grid lacks.
    const Case cases[] = {
        { "whole grid", " 3  2 \r\n 1 2 3\r\n 4 5 6\r\n", { 1, 2, 3, 4, 5, 6 } },
        { "smaller table", "2,1\n7 8\n", { 7, 8, -1, -1, -1, -1 } },
        // Surplus columns of each row and surplus rows are skipped, not shifted into the next row.
        { "larger table", " 4  3 \r\n 1 2 3 90\r\n 4 5 6 91\r\n 92 93 94 95\r\n",
            { 1, 2, 3, 4, 5, 6 } },
        { "line ends do not matter", "3 2 1\n2\n3 4 5\n6", { 1, 2, 3, 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        // All cases share one file, so it is put back to -1 first; otherwise the smaller table
        // would show values of the case before it.
        work.WriteRun(1, std::vector<BlockRecord>(6, { -1, 1 }));
        folder.Write("in.txt", c.Text);
        ImportAscii(folder.path() + "in.txt", grid, work, 77);
        EXPECT_EQ(Values(work, 6), c.Expected) << c.Name;
        EXPECT_EQ(work.Read(1).Colour, 77u) << c.Name;
    }
}

// The header promises 6 numbers and only 4 follow. Even the complete first row must not reach the
// working file, so the whole table has to be read before the first record is written.
TEST_F(GridImport, ShortAsciiTableChangesNothing)
{
    folder.Write("in.txt", " 3  2 \r\n 1 2 3\r\n 4\r\n");
    EXPECT_THROW(ImportAscii(folder.path() + "in.txt", grid, work, 77), text::FileError);
    EXPECT_EQ(Values(work, 6), std::vector<float>(6, -1));
}

TEST_F(GridImport, ExportsReadBackAndDatCoordinatesAreIgnored)
{
    const std::vector<BlockRecord> records { { 1.5f, 1 }, { -2, 1 }, { 1e-30f, 1 }, { 4, 1 },
        { 1e20f, 1 }, { 0.25f, 1 } };
    work.WriteRun(1, records);
    const std::string ascii = ExportAsciiText(grid, work);
    EXPECT_EQ(ascii, " 3  2 \r\n 1.5 -2  1E-30 \r\n 4  1E+20  .25 \r\n");
    const std::string dat = ExportDatText(grid, work);
    // Cuts out the first two lines: the inner search finds the end of line one, the outer one the
    // end of line two, and the last + 2 keeps its line end. A line holds the centre of a cell and
    // its value; column 2 runs from 1 to 3, so its centre is 2.
    EXPECT_EQ(
        dat.substr(0, dat.find("\r\n", dat.find("\r\n") + 2) + 2), " .5  .5  1.5\r\n 2  .5 -2\r\n");
    // The last text is made a std::string so that all three tuples have one type, which a loop
    // over a braced list needs. Its coordinates are all 9 and it has no line ends, so values can
    // only be placed by their order.
    for (const auto& [name, text, filter] :
        { std::tuple { "a.txt", ascii, 2 }, std::tuple { "b.dat", dat, 3 },
            std::tuple {
                "c.dat", std::string("9 9 1.5 9 9 -2 9 9 1e-30 9 9 4 9 9 1e20 9 9 .25"), 3 } }) {
        // Cleared to zeros so that the values of the round before cannot make this one pass.
        work.WriteRun(1, std::vector<BlockRecord>(6, { 0, 0 }));
        folder.Write(name, text);
        if (filter == 2)
            ImportAscii(folder.path() + name, grid, work, 1);
        else
            EXPECT_TRUE(ImportDat(folder.path() + name, grid, work, 1));
        EXPECT_EQ(Values(work, 6), (std::vector<float> { 1.5f, -2, 1e-30f, 4, 1e20f, 0.25f }))
            << name;
    }
}

// Six cells need three numbers each, 18 in all, and the second text stops at 17. Unlike the ASCII
// import, which throws, this one reports the shortage by returning false.
TEST_F(GridImport, DatWithTooFewNumbersWritesNothing)
{
    for (const char* text : { "", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17" }) {
        folder.Write("in.dat", text);
        EXPECT_FALSE(ImportDat(folder.path() + "in.dat", grid, work, 3)) << text;
        EXPECT_EQ(Values(work, 6), std::vector<float>(6, -1)) << text;
    }
}

TEST(GridFiles, TimeFileAndClosingCleanUp)
{
    EXPECT_EQ(TimeFileText(2, 5, "head.bin"), " 2  2  5  5 \r\nhead.bin\r\n");
    TempFolder folder;
    for (const char* name : { "head.bi", "kx.bi", "head.bin", "rz.kas" })
        folder.Write(name, "x");
    RemoveWorkingCopies(folder.path());
    // "del.bi" was not written above; it is listed to show that the clean-up leaves no such file
    // behind.
    for (const char* gone : { "head.bi", "kx.bi", "del.bi" })
        EXPECT_FALSE(std::filesystem::exists(folder.path() + gone)) << gone;
    // "head.bin" begins with the name of a removed working copy, so matching on the start of a
    // name would delete real data.
    for (const char* kept : { "head.bin", "rz.kas" })
        EXPECT_TRUE(std::filesystem::exists(folder.path() + kept)) << kept;
}

TEST(GridGeometry, CellsUnderAPointAndTheReadout)
{
    const RadialGrid g = MakeGrid({ 0.1f, 1, 10 }, { 2, 3 });
    struct Case
    {
        float X;
        bool Uniform;
        CellHit Hit;
    };
    // A point on the border of two cells belongs to the lower one: 0.1 is still in column 1.
    // Corner is where the cell starts, so 11.1 falls in column 3, which starts at 0.1 + 1 = 1.1.
    // In uniform mode each cell is one unit wide.
    for (const Case& c :
        { Case { 0, true, { 1, 0 } }, Case { 1.5f, true, { 2, 1 } }, Case { 3, true, { 3, 2 } },
            Case { 0.05f, false, { 1, 0 } }, Case { 0.1f, false, { 1, 0 } },
            Case { 0.2f, false, { 2, 0.1f } }, Case { 11.1f, false, { 3, 1.1f } } }) {
        const CellHit hit = CellAt(c.X, g.dx, g.NR, c.Uniform);
        EXPECT_EQ(hit.Index, c.Hit.Index) << c.X << " " << c.Uniform;
        EXPECT_NEAR(hit.Corner, c.Hit.Corner, 1e-6) << c.X << " " << c.Uniform;
    }
    EXPECT_FLOAT_EQ(FullExtent(g.dx, 3, false), 11.1f);
    EXPECT_FLOAT_EQ(FullExtent(g.dx, 3, true), 3);
    EXPECT_FLOAT_EQ(CornerOf(3, g.dx, false), 1.1f);
    EXPECT_FLOAT_EQ(CellCentre(3, g.dx), 6.1f);
    // In unit mode the read-out maps each unit onto its real cell; the right edge is the outer
    // radius, and points beyond the grid are clamped.
    EXPECT_FLOAT_EQ(Readout(3, g.dx, 3, true), 11.1f);
    // 2.5 lies halfway through the third unit, so the result is halfway through the real column 3:
    // 1.1 + 0.5 * 10 = 6.1.
    EXPECT_FLOAT_EQ(Readout(2.5f, g.dx, 3, true), 6.1f);
    EXPECT_FLOAT_EQ(Readout(0.5f, g.dx, 3, true), 0.05f);
    EXPECT_FLOAT_EQ(Readout(-1, g.dx, 3, true), 0);
    EXPECT_FLOAT_EQ(Readout(50, g.dx, 3, false), 11.1f);
}

TEST(GridGeometry, ZoomAndPan)
{
    const ViewWindow full { 0, 10, 0, 20 };
    // Step 0 returns to the full extents whatever the window was.
    EXPECT_EQ(Zoom({ 3, 4, 5, 6 }, 0, 10, 20), full);
    // Zooming in and out are not inverse: one step scales the range by 0.8 and the other by 1.2,
    // together 0.96, so 10 becomes 9.6 and 20 becomes 19.2. The centre stays where it was.
    const ViewWindow back = Zoom(Zoom(full, 4, 10, 20), 1, 10, 20);
    EXPECT_FLOAT_EQ(back.XMAX - back.XMIN, 9.6f);
    EXPECT_FLOAT_EQ(back.ZMAX - back.ZMIN, 19.2f);
    EXPECT_FLOAT_EQ(back.XMIN + back.XMAX, 10);
    EXPECT_FLOAT_EQ(back.ZMIN + back.ZMAX, 20);
    // Steps 5 and 3 change one axis each, by a tenth of its range at both ends: Z loses 2 at each
    // end, X gains 1.
    EXPECT_EQ(Zoom(full, 5, 10, 20), (ViewWindow { 0, 10, 2, 18 }));
    EXPECT_EQ(Zoom(full, 3, 10, 20), (ViewWindow { -1, 11, 0, 20 }));

    // Each step moves the first bound by a tenth of the range, the second by a tenth of what is
    // left: left then right does not come back.
    EXPECT_EQ(Pan(full, 4), (ViewWindow { -1, 8.9f, 0, 20 }));
    // The first step leaves -1 to 8.9, a range of 9.9, so the step back adds 0.99 to the lower
    // bound and ends at -0.01 instead of 0.
    const ViewWindow there = Pan(Pan(full, 4), 6);
    EXPECT_NE(there, full);
    EXPECT_NEAR(there.XMIN, -0.01, 1e-6);
    EXPECT_EQ(Pan(full, 2), (ViewWindow { 0, 10, 2, 21.8f }));
    EXPECT_EQ(Pan(full, 9), (ViewWindow { 1, 10.9f, -2, 17.8f }));
    EXPECT_EQ(Pan(full, 5), full);
}

TEST(GridGeometry, DragRectanglesAndTheZoomToThem)
{
    // The rectangle grows right and down from the press only.
    const DragRectangle r = FollowPointer(2, 5, 4, 3);
    EXPECT_FLOAT_EQ(r.Width, 2);
    EXPECT_FLOAT_EQ(r.Height, 2);
    // The pointer is left of and above the press, so both sides stay at 0 instead of turning
    // negative. Such a rectangle gives no window, as a view without extent could not be drawn.
    const DragRectangle back = FollowPointer(2, 5, 1, 6);
    EXPECT_FLOAT_EQ(back.Width, 0);
    EXPECT_FLOAT_EQ(back.Height, 0);
    EXPECT_EQ(ZoomToRectangle(r), (ViewWindow { 2, 4, 3, 5 }));
    EXPECT_FALSE(ZoomToRectangle(back));
}

TEST(GridGeometry, FillCellsRunColumnsThenLayersUpward)
{
    // The drag goes from column 2, layer 5 to column 4, layer 3. The list starts at the lowest
    // layer of the first column and finishes each column before the next, hence (2, 5) in third
    // place.
    const std::vector<Cell> nine = FillCells({ 2, 5 }, { 4, 3 });
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine.front(), (Cell { 2, 3 }));
    EXPECT_EQ(nine[2], (Cell { 2, 5 }));
    EXPECT_EQ(nine.back(), (Cell { 4, 5 }));
    // Dragging left or up adds nothing in that direction, but the pressed cell is always in the
    // list. In the last case the drag to (4, 4) gains column 4 and stays in layer 2.
    EXPECT_EQ(FillCells({ 3, 2 }, { 1, 2 }), (std::vector<Cell> { { 3, 2 } }));
    EXPECT_EQ(FillCells({ 3, 2 }, { 3, 4 }), (std::vector<Cell> { { 3, 2 } }));
    EXPECT_EQ(FillCells({ 3, 2 }, { 4, 4 }), (std::vector<Cell> { { 3, 2 }, { 4, 2 } }));
}

TEST(GridGeometry, ArrowStepsStayInTheGrid)
{
    struct Case
    {
        Cell From;
        int Key;
        Cell To;
    };
    // The codes 37, 38, 39 and 40 step left, up, right and down, where up means the next higher
    // layer. A step over the edge of the 5 by 6 grid, or another key such as 13, returns the cell
    // unchanged.
    for (const Case& c : { Case { { 3, 1 }, 39, { 4, 1 } }, Case { { 5, 1 }, 39, { 5, 1 } },
             Case { { 1, 1 }, 37, { 1, 1 } }, Case { { 2, 1 }, 37, { 1, 1 } },
             Case { { 2, 6 }, 38, { 2, 6 } }, Case { { 2, 1 }, 38, { 2, 2 } },
             Case { { 2, 1 }, 40, { 2, 1 } }, Case { { 2, 3 }, 13, { 2, 3 } } })
        EXPECT_EQ(StepCell(c.From, c.Key, 5, 6), c.To) << c.Key;
}

TEST(GridGeometry, SizeBoxes)
{
    struct Case
    {
        const char* Text;
        int Index;
    };
    // Text that is not a number counts as the first cell, fractions are cut off, and the result is
    // held between 1 and 20. "1e400" is too large for a double and must still end at the upper
    // limit.
    for (const Case& c : { Case { "0", 1 }, Case { "abc", 1 }, Case { "", 1 }, Case { "-3", 1 },
             Case { "2.7", 2 }, Case { "99", 20 }, Case { "20", 20 }, Case { "1e400", 20 } })
        EXPECT_EQ(CellIndexFromText(c.Text, 20), c.Index) << c.Text;
    EXPECT_EQ(CapBlockSize("20000"), "10000");
    // A decimal comma is accepted and comes back as a point. Sizes stay positive: a negative one
    // becomes 1e-30, and the upper limit 10000 is itself allowed.
    EXPECT_EQ(CapBlockSize("2,5"), "2.5");
    EXPECT_EQ(CapBlockSize("-1"), "1e-30");
    EXPECT_EQ(CapBlockSize("10000"), "10000");
}

TEST(GridGeometry, ExtremesKeepTheFirstCellOfATie)
{
    TempFolder folder;
    const RadialGrid g = MakeGrid({ 1, 1, 1 }, { 1, 1 });
    // The grid has 6 cells, so the first six records are time layer 0, all equal to force a tie,
    // and time layer 1 has only two records.
    amodel::WriteBlockFile(folder.path() + "v.bi",
        { { 5, 0 }, { 5, 0 }, { 5, 0 }, { 5, 0 }, { 5, 0 }, { 5, 0 }, { 9, 0 }, { 1, 0 } });
    BlockFile f;
    f.Open(folder.path() + "v.bi");
    EXPECT_EQ(FindExtreme(f, g, 0, false), (Cell { 1, 1 }));
    EXPECT_EQ(FindExtreme(f, g, 0, true), (Cell { 1, 1 }));
    // Time layer 1 holds 9 and 1 in its first two cells; the rest lie past the file's end (0).
    EXPECT_EQ(FindExtreme(f, g, 1, true), (Cell { 1, 1 }));
    // The smallest value is 0, not the stored 1: cells past the end take part in the search, and
    // column 3 of layer 1 is the first of them.
    EXPECT_EQ(FindExtreme(f, g, 1, false), (Cell { 3, 1 }));
}
