// The result plot's rules: the axis ranges and marker of its frame, the block chain and the
// profile distances, the time rows, the data files and clipboard text, the range marking of a
// time layer and the animation's boxes.
#include "app/arealmodel/gridrun.h"
#include "app/arealmodel/resultplot.h"
#include "app/quick/quickformat.h"
#include "tests/support/limitedchild.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace quelmora::amodel {
namespace {

PlotRows ValueRows(const std::vector<std::string>& values)
{
    PlotRows rows;
    for (size_t k = 0; k < values.size(); ++k)
        rows.push_back({ std::to_string(k + 1), std::to_string(k + 1), values[k], "", "", "", "" });
    return rows;
}

TEST(ResultPlotRange, AutomaticAndManualRangesOfTheLeftAxis)
{
    struct Case
    {
        std::vector<std::string> values;
        AxisChoice choice;
        double min, max;
    };
    const Case cases[] = {
        { {}, {}, 1e37, -1e37 }, // nothing to show: no tick and no curve
        { { "3", "3" }, {}, 0, 3 }, { { "0", "0" }, {}, 0, 1 }, { { "-2", "-2" }, {}, -2, 0 },
        { { "-1", "4", "" }, {}, -1, 4 }, // an empty cell outside the aquifer is left out
        { { "1", "2" }, { false, false, 5, 2 }, 0, 2 }, // min above max collapses, then widens
    };
    for (const auto& c : cases) {
        const auto range = ResultRangeY(ValueRows(c.values), c.choice);
        EXPECT_EQ(range.Min, c.min) << c.values.size();
        EXPECT_EQ(range.Max, c.max) << c.values.size();
    }
    EXPECT_EQ(ResultRangeX({}, {}, false).Min, 0);
    EXPECT_EQ(ResultRangeX({}, {}, false).Max, 1);
}

TEST(ResultPlotRange, TimePlotDefaultsRunOverLgTimeAndFromZeroToTheLargestDrawdown)
{
    const PlotRows rows { TimeRow(1, 0.1f, 0.5f), TimeRow(2, 1, 1.25f), TimeRow(3, 10, 2) };
    const auto x = ResultRangeX(rows, { true, true }, false);
    EXPECT_FLOAT_EQ(x.Min, -1);
    EXPECT_FLOAT_EQ(x.Max, 1);
    const auto y = ResultRangeY(rows, { false, true });
    EXPECT_EQ(y.Min, 0);
    EXPECT_EQ(y.Max, 2);
    EXPECT_EQ(quick::LabelText(12, quick::LabelPattern(0, 12)), "12.");
}

TEST(ResultPlotRange, MarkerLineOnALogAxisHidesAValueWithoutLogarithm)
{
    quick::SmallPlotFrame frame;
    frame.YMin = -1;
    frame.YMax = 1;
    frame.YScale = 100;
    EXPECT_EQ(MarkerHeight(frame, 0, true), -5);
    EXPECT_EQ(MarkerHeight(frame, -3, true), -5);
    EXPECT_NEAR(MarkerHeight(frame, 1, true), 100, 1e-4);
    EXPECT_EQ(MarkerHeight(frame, 0, false), 100);
}

TEST(ResultPlotRows, TimeRowLeavesLgOfANonPositiveValueEmpty)
{
    const auto row = TimeRow(2, 1.5f, 0);
    EXPECT_EQ(row[0], "2");
    EXPECT_EQ(row[1], "1.5");
    EXPECT_EQ(row[2], "0");
    EXPECT_FALSE(row[3].empty());
    EXPECT_TRUE(row[4].empty());
    EXPECT_TRUE(row[5].empty() && row[6].empty());
}

std::string Blocks(const std::vector<BlockNo>& chain)
{
    std::string out;
    for (const auto& b : chain)
        out += "(" + std::to_string(b.I) + "," + std::to_string(b.J) + ")";
    return out;
}

TEST(ResultPlotChain, WalksEveryBlockTheLineCrosses)
{
    struct Case
    {
        BlockNo from, to;
        int nx, ny;
        const char* chain;
    };
    const Case cases[] = {
        { { 1, 1 }, { 4, 4 }, 10, 10, "(1,1)(2,2)(3,3)(4,4)" },
        { { 1, 1 }, { 5, 3 }, 10, 10, "(1,1)(2,1)(2,2)(3,2)(4,2)(4,3)(5,3)" },
        { { 5, 3 }, { 1, 1 }, 10, 10, "(5,3)(4,3)(4,2)(3,2)(2,2)(2,1)(1,1)" },
        { { 3, 1 }, { 3, 4 }, 10, 10, "(3,1)(3,2)(3,3)(3,4)" },
        { { 4, 2 }, { 1, 2 }, 10, 10, "(4,2)(3,2)(2,2)(1,2)" },
        { { 2, 2 }, { 2, 2 }, 10, 10, "(2,2)" },
        // a walk that would leave the grid keeps what it found
        { { 1, 1 }, { 4, 4 }, 2, 2, "(1,1)(2,2)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blocks(BlockChain(c.from, c.to, 1, 1, c.nx, c.ny)), c.chain);
}

TEST(ResultPlotChain, ProfileDistancesAddCentreToCentreLengths)
{
    const auto first = ProfileRow(1, nullptr, { 1, 1 }, "2.5", 3, 4);
    EXPECT_EQ(first[1], "0");
    EXPECT_TRUE(first[3].empty()); // no lg of distance 0
    EXPECT_FALSE(first[4].empty());
    EXPECT_EQ(first[5], "1");
    const auto diagonal = ProfileRow(2, &first, { 2, 2 }, "", 3, 4);
    EXPECT_EQ(diagonal[1], "5");
    EXPECT_TRUE(diagonal[4].empty()); // outside the aquifer: no value, no lg
    EXPECT_EQ(diagonal[0], "2");

    // a whole row of 20 blocks: single-precision sums of dx
    const float dx = 7.3f;
    PlotRows rows { ProfileRow(1, nullptr, { 1, 5 }, "1", dx, 2) };
    for (int i = 2; i <= 20; ++i) {
        rows.push_back(ProfileRow(i, &rows.back(), { i, 5 }, "1", dx, 2));
    }
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_NEAR(quick::BoxValue(rows.back()[1]), 19 * dx, 1e-3);
}

TEST(ResultPlotFiles, SaveLoadAndCopyTexts)
{
    const PlotRows rows { TimeRow(1, 0.1f, 1), TimeRow(2, 1, 2.5f), TimeRow(3, 10, 0) };
    const auto dat = DatText(rows);
    EXPECT_EQ(dat, "0.1 1\r\n1 2.5\r\n10 0\r\n");
    EXPECT_EQ(PlotCopyText(rows), "0.1\t1\r\n1\t2.5\r\n10\t0\r\n");
    EXPECT_EQ(DatText({ PlotRow {} }), " \r\n"); // a cleared table

    const auto linear = ReadDatCurve(dat, false, false);
    EXPECT_TRUE(linear.Complete);
    ASSERT_EQ(linear.Points.size(), 3u);
    EXPECT_NEAR(linear.Points[1][0], 1, 1e-12);
    EXPECT_NEAR(linear.Points[1][1], 2.5, 1e-12);
    // on a log value axis the pair with value 0 has no logarithm and is skipped
    const auto log = ReadDatCurve(dat, true, true);
    ASSERT_EQ(log.Points.size(), 2u);
    EXPECT_NEAR(log.Points[0][0], -1, 1e-6);
    EXPECT_NEAR(log.Points[1][1], std::log10(2.5), 1e-6);

    const auto broken = ReadDatCurve("1 2\r\n3 4\r\nx y\r\n5 6\r\n", false, false);
    EXPECT_FALSE(broken.Complete);
    EXPECT_EQ(broken.Points.size(), 2u);
    EXPECT_TRUE(ReadDatCurve("", false, false).Points.empty());
}

// "Load..." reads a data file as its items are taken: a file reads the pairs its text does, and a
// file of 2 GB of NUL bytes (sparse) stops at its first item instead of being held whole.
TEST(ResultPlotFiles, LoadReadsTheFileAsItsItemsAreTaken)
{
    testing::TempFolder folder;
    const std::string text = "0.1 1\r\n1 2.5\r\n10 0\r\n";
    folder.Write("curve.dat", text);
    const auto read = ReadDatCurveFile(folder.path() + "curve.dat", true, false);
    EXPECT_TRUE(read.Complete);
    EXPECT_EQ(read.Points, ReadDatCurve(text, true, false).Points);
    EXPECT_FALSE(ReadDatCurveFile(folder.path() + "none.dat", false, false).Complete);

    folder.Write("zeros.dat", "");
    std::filesystem::resize_file(folder.path() + "zeros.dat", 2'100'000'000);
    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    const auto zeros = ReadDatCurveFile(folder.path() + "zeros.dat", false, false);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_FALSE(zeros.Complete);
    EXPECT_TRUE(zeros.Points.empty());
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200L * 1024); // kilobytes
}

// A file of many short lines loads in a child process whose address space may grow by less than
// the file: pairs on a log axis that have no logarithm and tens of megabytes of line ends before
// the last pair are passed, never held.
TEST(ResultPlotFiles, LoadReadsManyShortLinesInLittleMemory)
{
    testing::TempFolder folder;
    const std::string path = folder.path() + "lines.dat";
    {
        std::string text;
        for (int k = 0; k < 1'000'000; ++k)
            text += "0 0\r\n";
        for (int k = 0; k < 24'000'000; ++k)
            text += "\r\n";
        folder.Write("lines.dat", text + "10 100\r\n\r\n");
    }
    const std::string result = testing::ResultInLimitedChild(rlim_t { 24 } << 20, [&] {
        const DatCurve curve = ReadDatCurveFile(path, true, true);
        std::string text
            = std::to_string(curve.Complete) + " " + std::to_string(curve.Points.size());
        for (const auto& [x, y] : curve.Points)
            text += " at lg " + std::to_string(std::lround(std::pow(10.0, x))) + ", lg "
                + std::to_string(std::lround(std::pow(10.0, y)));
        return text;
    });
    EXPECT_EQ(result, "1 1 at lg 10, lg 100");
}

TEST(ResultPlotTrace, MarksTheBlocksOfOneLayerInTheRange)
{
    testing::TempFolder folder;
    const std::string path = folder.path() + "dd1.bin";
    // 2 x 2 blocks, layers 0 and 1, each layer 1, 2, 3, 1e-30
    std::vector<BlockRecord> records;
    for (int t = 0; t < 2; ++t)
        for (float v : { 1.0f, 2.0f, 3.0f, 1e-30f })
            records.push_back({ v, 7 });
    WriteBlockFile(path, records);
    BlockFile file;
    file.Open(path);

    struct Case
    {
        float min, max;
        bool head;
        int marked;
    };
    const Case cases[] = {
        { 2, 3, false, 2 }, // bounds included
        { 3, 2, false, 0 }, // minimum above maximum
        { 2, 2, false, 1 }, // one exact value
        { 8, 9, true, 2 }, // head 10 - s: 9, 8, 7, 10
    };
    for (const auto& c : cases) {
        WriteBlockFile(path, records);
        file.Close();
        file.Open(path);
        EXPECT_EQ(TraceLayer(file, 1, 2, 2, c.min, c.max, c.head, 10, 99), c.marked) << c.min;
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(file.Read(r).Colour, 7u); // layer 0 untouched
    }
    file.Close();
    const auto after = ReadBlockFile(path);
    EXPECT_EQ(after[4].Colour, 99u);
    EXPECT_EQ(after[5].Colour, 99u);
    EXPECT_EQ(after[6].Colour, 7u);
}

TEST(AnimationBoxes, StepAndSectionBoxesHoldWholeNumbersInRange)
{
    struct Case
    {
        const char* text;
        const char* step;
        const char* cross;
    };
    const Case cases[] = {
        { "-3", "3", "1" },
        { "2.6", "2", "2" },
        { "0", "0", "1" },
        { "abc", "0", "1" },
        { "12", "5", "8" },
        { "1E+40", "5", "8" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampTimeStepText(c.text, 5), c.step) << c.text;
        EXPECT_EQ(ClampBlockBoxText(c.text, 8), c.cross) << c.text;
    }
}

} // namespace
} // namespace quelmora::amodel
