// The conversion of a model into a test: the target, the written files, and the written test
// read back by the test loader with the model's drawdowns.
#include "app/arealmodel/modeltotest.h"
#include "core/testdata/loader.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <gtest/gtest.h>
#include <map>

namespace quelmora::amodel {
namespace {

using testing::ModelFixture;
using testing::TempFolder;
using testing::WriteModelParams;

struct ConversionTest : ::testing::Test
{
    ModelFixture f;
    TempFolder target;
    Session s;
    ArealModel model;

    void SetUp() override
    {
        f.model.Write("param.am",
            " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n"
            " .01  .0001\r\n 100\r\n 30\r\n");
        f.model.Write("z.am", " 22.5 \r\n");
        f.model.Write("3.amr", " 2 \r\n 750  2\r\n 300  5\r\n"); // ends before the last time
        model = LoadModel(f.model.path(), f.app.path(), f.resources.path());
        ApplyModelToSession(model, s);
    }
    std::map<std::string, std::string> Convert(const ExportLists& lists)
    {
        const ConversionTables t
            = ConvertModelPoints(s, SnapshotOf(model, f.model.path()), model, lists);
        const auto files = TestFilesFromModel(s, model, t, f.model.path(), "model");
        WriteTestFromModel(target.path(), files);
        return { files.begin(), files.end() };
    }
};

TEST_F(ConversionTest, TheWrittenTestLoadsWithTheModelsDrawdowns)
{
    const ExportLists lists = WriteWellQuelmoraProject(model);
    EXPECT_EQ(lists.Candidates, (std::vector<std::string> { "1w", "2w", "3w", "1p" }));
    const auto files = Convert(lists);
    // Constant wells end at the last time; the third's last step ended at 5: its rate goes on.
    EXPECT_EQ(files.at("dq.at"),
        " .1  1000  500  750 \r\n 1  1000  500  750 \r\n 10  1000  500  300 \r\n");
    EXPECT_EQ(files.at("type.at"), " 1  1  0  0 \r\n");
    EXPECT_EQ(files.at("radius.at"), " .1  .1  .2  .1  .1  .1  .1 "); // the points take 0.1
    EXPECT_EQ(files.at("wellcoord.e").substr(0, 9), "500,300\r\n");

    Session back;
    back.Folders.TestFolder = target.path();
    back.Folders.TestName = "model";
    LoadTestData(back);
    ASSERT_EQ(back.Test.ObsCount, 4);
    ASSERT_EQ(back.Test.PumpCount, 3);
    EXPECT_EQ(back.Test.ObsNames(4), "1p");
    EXPECT_EQ(back.Analysis.SchemeKey, "Theis");
    EXPECT_EQ(back.Analysis.BoundaryPosition, "LR"); // written without quotes
    const float xy[4][2] = { { 500, 300 }, { 700, 500 }, { 900, 400 }, { 600, 350 } };
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 3; ++k) {
            Session copy = s;
            const float v = CalcPointValue(copy, SnapshotOf(model, f.model.path()), xy[j - 1][0],
                xy[j - 1][1], model.Times(k), 1);
            EXPECT_NEAR(back.Test.Drawdowns(j, k), v, 1e-6 * std::abs(v)) << j << " " << k;
        }
}

TEST_F(ConversionTest, NothingChosenAndTheImageCount)
{
    ExportLists lists = WriteWellQuelmoraProject(model);
    lists.Chosen.assign(lists.Chosen.size(), false);
    s.Test.ReflectionCount = 0;
    const auto files = Convert(lists);
    EXPECT_EQ(files.at("dd_p.at"), " .1 \r\n 1 \r\n 10 \r\n");
    EXPECT_EQ(files.at("model.oat").find("\r\n 0 \r\n 3  0  3 \r\n") != std::string::npos, true)
        << files.at("model.oat");
    EXPECT_EQ(files.at("width.at").substr(0, 11), " 0  45  20 ");
    EXPECT_EQ(s.Test.ReflectionCount, 20);
    EXPECT_TRUE(files.at("distbnd.at").find('\n') == std::string::npos);
}

// Every file line of a conversion against values worked out by hand: two pumping wells (the
// second with two rate steps, the first ending at a model time), a boundary line along x = 0, two
// aquifers with two aquitards, and the three points 1w, 2w and the observation well 1p.
TEST(ModelConversion, EveryFileLineOfASteppedBoundedLayeredModel)
{
    ModelFixture f;
    f.model.Write("well.am",
        " 2 \r\n1w\r\n 500  300  22.5  40\r\n 0  255 \r\n .1  1000\r\n"
        "2w\r\n 800  700  20  30\r\n 1  65280 \r\n .2  600\r\n 0 \r\n 1 \r\n");
    f.model.Write("well2.am", " 22.5  40\r\n 20  30\r\n");
    f.model.Write("obswell.am", " 1 \r\n1p\r\n 560  380  22.5  45\r\n 0 \r\n");
    f.model.Write("2.amr", " 2 \r\n 600  1\r\n 300  10\r\n"); // the first step ends at time 1
    WriteModelParams(f.model);
    f.model.Write("z.am", " 12.5 \r\n"); // the points' screen centre
    ArealModel model = LoadModel(f.model.path(), f.app.path(), f.resources.path());
    model.BoundaryCode = 1;
    model.XBound1 = 0;
    model.YBound1 = 0;
    model.XBound2 = 0;
    model.YBound2 = 1000;
    Session s;
    ApplyModelToSession(model, s);
    s.Test.StripWidth = 250;
    s.Test.ReflectionCount = 12;
    s.Test.Thickness2 = 20;
    s.Test.AquitardThickness = 5;
    s.Test.Aquitard2Thickness = 7;
    const PointModel pm = SnapshotOf(model, f.model.path());
    const ConversionTables t = ConvertModelPoints(s, pm, model, WriteWellQuelmoraProject(model));
    const auto written = TestFilesFromModel(s, model, t, f.model.path(), "model");
    const std::map<std::string, std::string> files(written.begin(), written.end());
    ASSERT_EQ(written.size(), 16u);

    // Distances: 1w-2w is a 300 x 400 m right triangle, 1p lies 60 x 80 m from 1w and 240 x 320 m
    // from 2w; a point on its own well takes the well's radius. The boundary x = 0 lies x away.
    const struct
    {
        const char* file;
        std::string content;
    } cases[] = {
        { "model.oat",
            "\"" + f.model.path() + "\"\r\n\"Theis\"\r\n 2 \r\n\"1w\",\"2w\"\r\n 3 \r\n"
                + "\"1w\",\"2w\",\"1p\"\r\n 3  0  3 \r\nLR\r\n" },
        { "q.at", " 1000  0 \r\n 600  0 \r\n" },
        { "q2.at", " 0 \r\n 0 \r\n" },
        // At time 1 the second well's first step has just ended: its rate is still 600.
        { "dq.at", " .1  1000  600 \r\n 1  1000  600 \r\n 10  1000  300 \r\n" },
        { "dqstep.at", " 1 \r\n 1000  10 \r\n 2 \r\n 600  1 \r\n 300  10 \r\n" },
        { "distwell.at", " .1  500  100 \r\n 500  .2  400 \r\n" },
        { "distbnd.at", " 500  800  500  800  560 " },
        { "distbnd2.at", " 0  0  0  0  0 " },
        { "disttop.at", " 22.5  20  12.5  12.5  12.5 " },
        { "screen.at", " 40  30  45  45  45 " },
        { "radius.at", " .1  .2  .1  .1  .1 " },
        { "width.at", " 250  45  12 \r\n 20  5  7 \r\n 50 \r\n" },
        { "dz.at", " 0  0  0 \r\n 0  0  0 \r\n" },
        { "type.at", " 1  1  0  0 \r\n" },
        { "wellcoord.e", "500,300\r\n800,700\r\n500,300\r\n800,700\r\n560,380\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.at(c.file), c.content) << c.file;

    // The drawdowns are the model's at each point and time.
    const float xy[3][2] = { { 500, 300 }, { 800, 700 }, { 560, 380 } };
    std::string dd;
    for (int k = 1; k <= 3; ++k) {
        dd += text::NumberText(model.Times(k)) + " ";
        for (const auto& p : xy) {
            Session copy = s;
            dd += text::NumberText(CalcPointValue(copy, pm, p[0], p[1], model.Times(k), 1)) + " ";
        }
        dd += "\r\n";
    }
    EXPECT_EQ(files.at("dd_p.at"), dd);
}

TEST(ModelConversion, ConditionsByWellsAndSteps)
{
    const struct
    {
        int wells;
        int steps; // of the last well
        const char* type;
    } cases[] = { { 1, 1, " 0  0  0  0 \r\n" }, { 2, 1, " 1  0  0  0 \r\n" },
        { 1, 3, " 0  1  0  0 \r\n" } };
    for (const auto& c : cases) {
        Session s;
        ArealModel m;
        m.NameWell.Redim(c.wells);
        m.XWell.Redim(c.wells);
        m.YWell.Redim(c.wells);
        m.RateWell.Redim(c.wells);
        TestData& d = s.Test;
        d.PumpCount = static_cast<int16_t>(c.wells);
        d.RateStepCounts.Redim(c.wells);
        d.RateStepRates.Redim(c.wells, c.steps);
        d.RateStepEnds.Redim(c.wells, c.steps);
        for (int i = 1; i <= c.wells; ++i)
            d.RateStepCounts(i) = 1;
        d.RateStepCounts(c.wells) = static_cast<int16_t>(c.steps);
        const auto files = TestFilesFromModel(s, m, ConversionTables {}, "/m/", "t");
        EXPECT_EQ(files[14].first, "type.at");
        EXPECT_EQ(files[14].second, c.type) << c.wells << " " << c.steps;
    }
}

TEST(ModelConversion, TargetAndTheProgramFolder)
{
    const TestTarget t = TestTargetOf("/data/tests/model.oat", "model.oat");
    EXPECT_EQ(t.Name, "model");
    EXPECT_EQ(t.Folder, "/data/tests/");
    TempFolder app;
    EXPECT_TRUE(IsProgramFolder(app.path(), app.path()));
    TempFolder other;
    EXPECT_FALSE(IsProgramFolder(other.path(), app.path()));
    EXPECT_FALSE(HoldsTestFiles(other.path()));
    other.Write("q.AT", "1");
    other.Write("x.eat", "1");
    other.Write("keep.txt", "1");
    EXPECT_TRUE(HoldsTestFiles(other.path()));
    DeleteTestFiles(other.path());
    EXPECT_FALSE(HoldsTestFiles(other.path()));
    EXPECT_FALSE(std::filesystem::exists(other.path() + "x.eat"));
    EXPECT_TRUE(std::filesystem::exists(other.path() + "keep.txt"));
}

} // namespace
} // namespace quelmora::amodel
