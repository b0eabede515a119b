// The contour map's lattice, point file, kriging exchange files and the read-back of the grid.
#include "app/arealmodel/contourmap.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::TempFolder;

namespace {

PointModel Wells(std::initializer_list<std::pair<float, float>> xy)
{
    PointModel m;
    m.WellCount = static_cast<int>(xy.size());
    m.WellX.Redim(m.WellCount);
    m.WellY.Redim(m.WellCount);
    int i = 1;
    for (auto [x, y] : xy) {
        m.WellX(i) = x;
        m.WellY(i) = y;
        ++i;
    }
    return m;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(text.substr(start, p - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

} // namespace

TEST(ContourExchange, TheParameterFileHoldsTheGridAndEveryFixedLine)
{
    const auto lines = Lines(KrigingParamText(51, 26, { 0, 0, 2000, 1000 }));
    const std::vector<std::string> expected = { std::string(23, ' ') + "Parameters for OKB2D",
        std::string(23, ' ') + "********************", "START OF PARAMETERS:", "isoline.am",
        "1   2   3", "-1.0e21   1.0e21", "okb2d.out", "3", "okb2d.dbg", " 51   0  40",
        " 26   0  40", "1   1", "1   16", " 2000", "1   0.0", "4   1.0    0.5   0.00   1.00" };
    EXPECT_EQ(lines, expected);
    // A window off the origin: negative corners keep no blank, the radius is the longer side.
    const auto off = Lines(KrigingParamText(3, 5, { -100.5, 20, 99.5, 1020 }));
    EXPECT_EQ(off[9], " 3  -100.5  100");
    EXPECT_EQ(off[10], " 5   20  250");
    EXPECT_EQ(off[13], " 1000");
    EXPECT_EQ(KrigingBatchText(), "okb2d.exe <okb2d.par\r\n");
}

TEST(ContourExchange, ThePointFileListsWellsFirstThenTheLatticeColumnByColumn)
{
    // Well 2 lies on the lattice point (1000, 500): that point is written once, as the well.
    const PointModel m = Wells({ { 333.3f, 120 }, { 1000, 500 } });
    const auto points = IsolinePoints(m, { 0, 0, 2000, 1000 }, 3, 3);
    ASSERT_EQ(points.size(), 2u + 3 * 3 - 1);
    std::vector<float> values(points.size());
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = 1.5f * static_cast<float>(k);
    values[3] = MissingValue;
    const std::vector<std::string> expected = { "GSLIB for QUELMORA", "3", "X", "Y", "s",
        "333.3 120 0", "1000 500 1.5", "0 0 3", "0 500 1E+30", "0 1000 6", "1000 0 7.5",
        "1000 1000 9", "2000 0 10.5", "2000 500 12", "2000 1000 13.5" };
    EXPECT_EQ(Lines(IsolineFileText(points, values)), expected);
    // Only the header when there is nothing to write.
    EXPECT_EQ(IsolineFileText({}, {}), "GSLIB for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n");
    // With nx = 2 the columns lie on the window's edges; 21 x 21 gives 441 points and the wells.
    EXPECT_EQ(IsolinePoints(Wells({ { 5, 5 } }), { 0, 0, 2000, 1000 }, 21, 21).size(), 442u);
}

TEST(ContourExchange, DefaultCountsFollowTheModelsProportions)
{
    struct Case
    {
        double length, width;
        MapCounts expected;
    } cases[] = {
        { 2000, 1000, { "2000", "1000", "41", "21", "101", "51", "50", "50" } },
        { 1000, 1000, { "1000", "1000", "21", "21", "51", "51", "50", "50" } },
        { 500, 1000, { "500", "1000", "21", "41", "51", "101", "25", "25" } },
        { 10000, 1000, { "10000", "1000", "150", "21", "150", "51", "67.1141", "50" } },
        // A model without a width keeps the square counts; nothing divides by zero.
        { 1000, 0, { "1000", "0", "21", "21", "51", "51", "50", "" } },
    };
    for (const Case& c : cases) {
        const MapCounts got = DefaultMapCounts(c.length, c.width);
        const auto tie = [](const MapCounts& m) {
            return std::tie(m.Length, m.Width, m.Nx, m.Ny, m.NxG, m.NyG, m.Dx, m.Dy);
        };
        EXPECT_EQ(tie(got), tie(c.expected)) << c.length << " x " << c.width;
    }
}

TEST(ContourExchange, CountBoxesStayWithinTheirLimits)
{
    const std::pair<const char*, const char*> typing[]
        = { { "0", "1" }, { "", "1" }, { "12.5", "12" }, { "300", "150" }, { "-4", "1" },
              { "abc", "1" }, { "21", "21" }, { "1e9", "150" }, { "12.", "12." }, { "12,", "12." },
              { "12.0", "12.0" }, { "7,5", "7" }, { "150.", "150." }, { "150.5", "150" } };
    for (auto [in, out] : typing)
        EXPECT_EQ(MapCountWhileTyping(in), out) << in;
    const std::pair<const char*, const char*> leaving[]
        = { { "1", "2" }, { "", "2" }, { "7", "7" }, { "999", "150" } };
    for (auto [in, out] : leaving)
        EXPECT_EQ(MapCountOnLeaving(in), out) << in;
    EXPECT_EQ(LatticeIntervalText(2000, 1), "");
    EXPECT_EQ(LatticeIntervalText(2000, 2), "2000");
    // The count of lines: not a number counts as 1, a negative one by its magnitude.
    const std::pair<const char*, int> lines[]
        = { { "x", 1 }, { "0", 1 }, { "-5", 5 }, { "12.7", 12 } };
    for (auto [in, out] : lines)
        EXPECT_EQ(LineCountOf(in), out) << in;
}

TEST(ContourExchange, TheGridIsReadRowByRowWithBlanks)
{
    // 3 x 2 nodes over (0, 0)..(200, 100); node (1, 0) is outside the aquifer.
    const std::string file = "title\r\n2\r\nEstimate\r\nEstimationVariance\r\n"
                             " 5 .1\r\n 7 .1\r\n-999 .1\r\n-999.5 .2\r\n 3 .1\r\n 9, 0\r\n";
    const KrigingGrid g = ReadKrigingGrid(file, "okb2d.out", 3, 2, { 0, 0, 200, 100 },
        [](double x, double y) { return x == 100 && y == 0; });
    EXPECT_EQ(g.X, (std::vector<double> { 0, 100, 200 }));
    EXPECT_EQ(g.Y, (std::vector<double> { 0, 100 }));
    EXPECT_EQ(g.At(0, 0), 5);
    EXPECT_EQ(g.At(1, 0), BlankNode); // outside
    EXPECT_EQ(g.At(2, 0), BlankNode); // -999: not estimated
    EXPECT_EQ(g.At(0, 1), -999.5); // an estimate like any other
    EXPECT_EQ(g.At(2, 1), 9);
    EXPECT_EQ(g.ZMin, -999.5f);
    EXPECT_EQ(g.ZMax, 9.0f);

    const RangeTexts r = ValueRangeTexts(g.ZMin, g.ZMax, 10);
    EXPECT_EQ(r.Min, "-999.5");
    EXPECT_EQ(r.Max, "9");
    EXPECT_EQ(r.Interval, "112.0556");
    EXPECT_EQ(ValueRangeTexts(1, 2, 1).Interval, "0");

    // Every node blank: the range stays at its start values.
    const KrigingGrid blank
        = ReadKrigingGrid("a\r\nb\r\nc\r\nd\r\n-999 0\r\n-999 0\r\n-999 0\r\n-999 0\r\n",
            "okb2d.out", 2, 2, { 0, 0, 1, 1 });
    const RangeTexts b = ValueRangeTexts(blank.ZMin, blank.ZMax, 10);
    EXPECT_EQ(b.Min, "1E+37");
    EXPECT_EQ(b.Max, "-1E+37");
}

TEST(ContourExchange, AGridFileShortOfRecordsIsRefused)
{
    // As after the grid counts were changed without a new run: never drawn as a smaller map.
    const std::string four = "a\r\nb\r\nc\r\nd\r\n 1 0\r\n 2 0\r\n 3 0\r\n 4 0\r\n";
    EXPECT_NO_THROW(ReadKrigingGrid(four, "okb2d.out", 2, 2, { 0, 0, 1, 1 }));
    EXPECT_THROW(ReadKrigingGrid(four, "okb2d.out", 3, 2, { 0, 0, 1, 1 }), text::FileError);
    EXPECT_THROW(ReadKrigingGrid(four, "okb2d.out", 51, 51, { 0, 0, 1, 1 }), text::FileError);
    EXPECT_THROW(ReadKrigingGrid("a\r\nb\r\n", "okb2d.out", 2, 2, { 0, 0, 1, 1 }), text::FileError);
    EXPECT_THROW(ReadKrigingGrid("a\r\nb\r\nc\r\nd\r\n 1 0\r\n x 0\r\n 3 0\r\n 4 0\r\n",
                     "okb2d.out", 2, 2, { 0, 0, 1, 1 }),
        text::FileError);
    TempFolder app;
    EXPECT_THROW(ReadKrigingGridFile(app.path(), 2, 2, { 0, 0, 1, 1 }), text::FileError);
}

namespace {

// A stand-in kriging program: a shell script in the resource folder.
void WriteProgram(const TempFolder& resources, const std::string& script)
{
    resources.Write(KrigingProgram, "#!/bin/sh\n" + script + "\n");
    std::filesystem::permissions(resources.path() + KrigingProgram,
        std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

} // namespace

TEST(ContourExchange, AFailedKrigingRunIsReportedAndLeavesNoOldGrid)
{
    TempFolder app, resources;
    KrigingRun run { app.path(), resources.path(), 3, 2, { 0, 0, 200, 100 },
        std::chrono::milliseconds(2000), {} };
    struct Case
    {
        const char* name;
        const char* script; // nullptr: no program at all
        bool ok;
    } cases[] = {
        { "missing", nullptr, false },
        { "status 3", "exit 3", false },
        { "too slow", "exec sleep 10", false },
        { "crash", "kill -SEGV $$", false },
        { "good", "printf 'a\\r\\nb\\r\\nc\\r\\nd\\r\\n' > okb2d.out; exit 0", true },
    };
    for (const Case& c : cases) {
        // Every run starts with the grid of an earlier run in place.
        app.Write(KrigingGridFile, "old\r\n");
        std::filesystem::remove(resources.path() + KrigingProgram);
        if (c.script)
            WriteProgram(resources, c.script);
        run.TimeLimit = std::chrono::milliseconds(std::string(c.name) == "too slow" ? 300 : 5000);
        const auto fault = RunKriging(run);
        EXPECT_EQ(!fault.has_value(), c.ok) << c.name;
        if (fault) {
            EXPECT_FALSE(fault->English.empty());
            EXPECT_FALSE(fault->Russian.empty());
            EXPECT_FALSE(app.Exists(KrigingGridFile)) << c.name;
        }
        EXPECT_EQ(app.Read(KrigingBatchFile), "okb2d.exe <okb2d.par\r\n");
        EXPECT_EQ(std::filesystem::file_size(app.path() + KrigingPifFile), 545u);
        EXPECT_EQ(app.Read(KrigingParamFile), KrigingParamText(3, 2, run.Window));
    }
}
