#include "core/testdata/loader.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "tests/support/fifo.h"
#include "tests/support/limitedchild.h"
#include "tests/support/testfolder.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quelmora;
using quelmora::testing::TestFolderFixture;
using quelmora::text::FileError;

namespace {

Session Load(TestFolderFixture& f)
{
    f.Write();
    Session s = f.MakeSession();
    LoadTestData(s);
    return s;
}

} // namespace

TEST(LoadTestData, PumpingTestWithDefaults)
{
    TestFolderFixture f;
    Session s = f.MakeSession();
    s.Analysis.MethodName = "Line";
    s.Analysis.SchemeVariant = 3;
    f.Write();
    LoadTestData(s);
    const TestData& t = s.Test;
    EXPECT_EQ(s.Analysis.SchemeKey, "Theis");
    EXPECT_EQ(s.Analysis.BoundaryPosition, "");
    EXPECT_EQ(s.Analysis.MethodName, "");
    EXPECT_EQ(s.Analysis.SchemeVariant, 0);
    EXPECT_EQ(t.WellCountKind, "Multi");
    EXPECT_EQ(t.RateKind, "Const");
    ASSERT_EQ(t.PumpCount, 2);
    ASSERT_EQ(t.ObsCount, 3);
    EXPECT_EQ(t.TimeCount, 3);
    EXPECT_EQ(t.PumpNames(2), "PW-2");
    EXPECT_EQ(t.ObsNamesShown(3), "OW-3");
    EXPECT_EQ(t.Times(3), 0.05f);
    EXPECT_EQ(t.Drawdowns(2, 2), MissingValue);
    EXPECT_EQ(t.PointFlags(2, 2), 0);
    EXPECT_EQ(t.PointFlags(2, 1), 1);
    EXPECT_EQ(t.Drawdowns(3, 3), 0.4f);
    EXPECT_EQ(t.Rates(2), 200.0f);
    EXPECT_EQ(t.PumpStartTimes(2), 0.01f);
    EXPECT_EQ(t.Distances(2, 3), 35.0f);
    EXPECT_EQ(t.ObsBoundDist(3), 130.0f);
    // Constant rate, no delayed starts: one step per well, up to the last time.
    EXPECT_EQ(t.RateStepColumns, 1);
    EXPECT_EQ(t.RateStepCounts(1), 1);
    EXPECT_EQ(t.RateStepEnds(2, 1), 0.05f);
    EXPECT_EQ(t.RateStepRates(2, 1), 200.0f);
    // Defaults of the optional files.
    EXPECT_EQ(t.ReflectionCount, 20);
    EXPECT_EQ(t.Thickness, 0.0f);
    EXPECT_EQ(t.ObsScreenLength(1), 0.0f);
    EXPECT_EQ(t.WellRadii(5), 0.1f);
    EXPECT_EQ(t.PumpDuration, 0.05f); // from "recov.at"
    EXPECT_FALSE(s.Flags.Isotropic);
    // The loader leaves the two created files with their zeros.
    EXPECT_EQ(f.test.Read("distbnd2.at"), " 0  0  0  0  0 ");
    EXPECT_EQ(f.test.Read("dz.at"), " 0  0  0 \r\n 0  0  0 \r\n");
    LoadTestData(s);
    EXPECT_EQ(s.Test.ObsBoundDist2(3), 0.0f);
    EXPECT_EQ(s.Test.VerticalOffsets(2, 3), 0.0f);
}

TEST(LoadTestData, TreatmentsChooseTheTimeTable)
{
    struct Case
    {
        const char* type;
        const char* scheme;
        int timeCount;
        std::vector<float> times;
        std::vector<float> ow1; // observation well 1 by row
        std::vector<int> ow2flags;
    };
    const Case cases[] = {
        { "0 0 0 0", "Theis", 3, { .01f, .02f, .05f }, { .1f, .15f, .2f }, { 1, 0, 1 } },
        { "0 0 0 1", "Theis", 2, { .01f, .02f }, { .5f - .3f, .5f - .2f }, { 1, 0 } },
        { "0 0 0 2", "Theis", 2, { .01f, .02f }, { .3f, .2f }, { 1, 0 } },
        { "0 0 0 3", "Theis", 2, { .01f, .02f }, { .3f, .2f }, { 1, 0 } },
        { "0 0 0 4", "Theis", 5, { .01f, .02f, .05f, .05f + .01f, .05f + .02f },
            { .1f, .15f, .2f, .5f - .3f, .5f - .2f }, { 1, 0, 1, 1, 0 } },
        // A slug test is always read as recovery counted from the start of pumping.
        { "0 0 0 0", "Slug test", 2, { .01f, .02f }, { .5f - .3f, .5f - .2f }, { 1, 0 } },
    };
    for (const auto& c : cases) {
        TestFolderFixture f;
        f.files["type.at"] = c.type;
        f.files["pump.oat"] = std::string("Title\r\n") + c.scheme
            + "\r\n2\r\nPW-1\r\nPW-2\r\n3\r\nOW-1\r\nOW-2\r\nOW-3\r\n3,2,0\r\n";
        const Session s = Load(f);
        SCOPED_TRACE(std::string(c.type) + " " + c.scheme);
        ASSERT_EQ(s.Test.TimeCount, c.timeCount);
        for (int j = 1; j <= c.timeCount; ++j) {
            EXPECT_EQ(s.Test.Times(j), c.times[j - 1]) << j;
            EXPECT_EQ(s.Test.Drawdowns(1, j), c.ow1[j - 1]) << j;
            EXPECT_EQ(s.Test.PointFlags(2, j), c.ow2flags[j - 1]) << j;
            if (!c.ow2flags[j - 1]) {
                EXPECT_EQ(s.Test.Drawdowns(2, j), MissingValue);
            }
        }
    }
}

// A well radius that is not positive (or missing with its file) becomes 0.1 m; for a slug test it
// becomes the distance from pumping well 1 to observation well 1 (10 m in the fixture).
TEST(LoadTestData, WellRadiusDefaults)
{
    struct Case
    {
        const char* scheme;
        const char* radius; // nullptr: no file
        std::vector<float> radii; // pumping wells 1, 2, then observation wells 1..3
    };
    const Case cases[] = {
        { "Theis", "0 .2 -1 0 .05", { .1f, .2f, .1f, .1f, .05f } },
        { "Slug test", "0 .2 -1 0 .05", { 10.0f, .2f, 10.0f, 10.0f, .05f } },
        { "Theis", nullptr, { .1f, .1f, .1f, .1f, .1f } },
        { "Slug test", nullptr, { 10.0f, 10.0f, 10.0f, 10.0f, 10.0f } },
    };
    for (const auto& c : cases) {
        TestFolderFixture f;
        f.files["pump.oat"] = std::string("Title\r\n") + c.scheme
            + "\r\n2\r\nPW-1\r\nPW-2\r\n3\r\nOW-1\r\nOW-2\r\nOW-3\r\n3,2,0\r\n";
        if (c.radius)
            f.files["radius.at"] = c.radius;
        else
            f.files.erase("radius.at");
        const Session s = Load(f);
        ASSERT_EQ(s.Test.Distances(1, 1), 10.0f);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(s.Test.WellRadii(k), c.radii[static_cast<size_t>(k - 1)])
                << c.scheme << " " << (c.radius ? c.radius : "(no file)") << " " << k;
    }
}

TEST(LoadTestData, RateSteps)
{
    struct Step
    {
        float rate, end;
    };
    struct Case
    {
        const char* name;
        const char* type;
        const char* q;
        const char* dqstep; // nullptr: no file
        int columns;
        std::vector<Step> well1, well2;
    };
    // Times: pumping .01 .02 .05; recovery rows shifted by tp = .05 end at .07.
    const Case cases[] = {
        { "const single t0", "0 0 1 0", "100 0\n200 .01", nullptr, 1, { { 100, .05f } },
            { { 200, .05f } } },
        { "const single t4", "0 0 0 4", "100 0\n200 .01", nullptr, 2,
            { { 100, .05f }, { 0, .07f } }, { { 200, .05f }, { 0, .07f } } },
        { "delayed t2", "1 0 1 2", "100 0\n200 .3", nullptr, 2, { { 100, .02f } },
            { { 0, .3f }, { 200, .02f } } },
        { "delayed negative start t0", "1 0 1 0", "100 -.1\n200 0", nullptr, 2,
            { { 0, -.1f }, { 100, .05f } }, { { 200, .05f } } },
        { "delayed t4", "1 0 1 4", "100 -.1\n200 .01", nullptr, 3, { { 100, .05f }, { 0, .07f } },
            { { 0, .01f }, { 200, .05f }, { 0, .07f } } },
        { "variable from file", "1 1 0 0", "100 0\n200 0",
            "2\n10 .01\n20 .05\n4\n1 .01\n2 .02\n3 "
            ".03\n4 .05\n",
            3, { { 10, .01f }, { 20, .05f } },
            { { 1, .01f }, { 2, .02f }, { 3, .03f }, { 4, .05f } } },
        { "variable from file t4", "1 1 0 4", "100 0\n200 0", "1\n10 .05\n1\n20 .05\n", 3,
            { { 10, .05f }, { 0, .07f } }, { { 20, .05f }, { 0, .07f } } },
        { "variable empty file t0", "1 1 0 0", "100 0\n200 0", "", 3, { { 100, .05f } },
            { { 200, .05f } } },
        // Recovery follows the pumping: the rate drops to 0 at the end of pumping.
        { "variable no file t4", "1 1 0 4", "100 0\n200 0", nullptr, 3,
            { { 100, .05f }, { 0, .07f } }, { { 200, .05f }, { 0, .07f } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        f.files["type.at"] = c.type;
        f.files["q.at"] = c.q;
        if (c.dqstep)
            f.files["dqstep.at"] = c.dqstep;
        const Session s = Load(f);
        const TestData& t = s.Test;
        EXPECT_EQ(t.RateStepColumns, c.columns);
        const std::vector<Step>* wells[] = { &c.well1, &c.well2 };
        for (int i = 1; i <= 2; ++i) {
            const auto& steps = *wells[i - 1];
            ASSERT_EQ(t.RateStepCounts(i), static_cast<int>(steps.size())) << i;
            EXPECT_EQ(t.RateStepEnds(i, 0), 0.0f);
            for (size_t k = 1; k <= steps.size(); ++k) {
                EXPECT_EQ(t.RateStepRates(i, k), steps[k - 1].rate) << i << "," << k;
                EXPECT_EQ(t.RateStepEnds(i, k), steps[k - 1].end) << i << "," << k;
            }
        }
        if (std::string(c.name) == "variable from file") {
            EXPECT_EQ(t.RateStepRates.Upper2(), 4);
            EXPECT_EQ(t.RateStepRates(1, 3), 0.0f);
            EXPECT_EQ(t.RateStepRates(1, 4), 0.0f);
        }
        if (!c.dqstep && std::string(c.type).substr(2, 1) == "1") {
            EXPECT_TRUE(f.test.Exists("dqstep.at")); // left behind, empty
        }
    }
}

TEST(LoadTestData, OptionalTables)
{
    TestFolderFixture f;
    f.files["q2.at"] = "";
    f.files["dq.at"] = "";
    Session s = Load(f);
    EXPECT_FALSE(f.test.Exists("q2.at"));
    EXPECT_FALSE(f.test.Exists("dq.at"));
    EXPECT_EQ(s.Test.RateTableTimes(1), 0.0f);

    f.files["type.at"] = "1 0 0 4";
    f.files["q2.at"] = "1.5 2.5";
    f.files["dq.at"] = ".01 90 190\n.02 95 195\n.05 99 199\n";
    f.files["screen.at"] = "5 0 4 4 -1";
    f.files["disttop.at"] = "0 3 1 2 3";
    f.files["radius.at"] = ".2 0 .05 .05 .05";
    f.files["aquifer.at"] = "1 2 1 1 2";
    f.files["width.at"] = "50 10 15\n";
    s = Load(f);
    const TestData& t = s.Test;
    EXPECT_EQ(t.ConstHeadDrawdowns(2), 2.5f);
    EXPECT_EQ(t.RateTable(2, 3), 199.0f);
    EXPECT_EQ(t.RateTableTimes(5), t.Times(5));
    EXPECT_EQ(t.RateTable(1, 5), 0.0f);
    EXPECT_EQ(t.PumpScreenLength(2), 10.0f); // not positive: the thickness
    EXPECT_EQ(t.ObsScreenLength(3), 10.0f);
    EXPECT_EQ(t.PumpScreenDepth(1), 5.0f); // not positive: half the thickness
    EXPECT_EQ(t.PumpScreenDepth(2), 3.0f);
    EXPECT_EQ(t.WellRadii(2), 0.1f);
    EXPECT_EQ(t.WellRadii(1), 0.2f);
    EXPECT_EQ(t.ObsAquifers(3), 2);
    EXPECT_EQ(t.ReflectionCount, 15);
}

TEST(LoadTestData, WidthFileGroups)
{
    struct Case
    {
        const char* text;
        float thickness2, aquitard, aquitard2, head, angle;
    };
    const Case cases[] = {
        { "50 10 20", 0, 0, 0, 0, 0 },
        { "50 10 20\r\n5 2 3\r\n\r\n", 5, 2, 3, 0, 0 },
        { "50 10 20\r\n5 2 3\r\n12.5\r\n22.5\r\n", 5, 2, 3, 12.5f, 22.5f },
    };
    for (const auto& c : cases) {
        TestFolderFixture f;
        f.files["width.at"] = c.text;
        const Session s = Load(f);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s.Test.StripWidth, 50.0f);
        EXPECT_EQ(s.Test.Thickness, 10.0f);
        EXPECT_EQ(s.Test.Thickness2, c.thickness2);
        EXPECT_EQ(s.Test.AquitardThickness, c.aquitard);
        EXPECT_EQ(s.Test.Aquitard2Thickness, c.aquitard2);
        EXPECT_EQ(s.Test.InitialHead, c.head);
        EXPECT_EQ(s.Test.WedgeAngle, c.angle);
    }
}

TEST(LoadTestData, HeaderForms)
{
    TestFolderFixture f;
    // Names bare or quoted, items spread over lines in any way, a boundary position, names
    // spelled in another case on disk, and a Windows-1251 well name.
    f.files.erase("pump.oat");
    f.files.erase("dd_p.at");
    f.files["Pump.OAT"] = "Title, with comma\r\n\"Theis-I\"\r\n2\r\n   PW-1  \r\n\"PW, 2\"\r\n3\r\n"
                          "\xD1\xEA\xE2-1\r\nOW-2\r\nOW-3\r\n3\r\n2\r\n0\r\nLR\r\n";
    f.files["DD_P.AT"] = ".01\r\n.1\r\n.2\r\n.3\r\n.02 .15 1E-30 .35 .05 .2 .3 .4";
    // The title is the whole first line, commas included.
    Session s = Load(f);
    EXPECT_EQ(s.Analysis.SchemeKey, "Theis-I");
    EXPECT_EQ(s.Analysis.BoundaryPosition, "LR");
    EXPECT_EQ(s.Test.PumpNames(1), "PW-1");
    EXPECT_EQ(s.Test.PumpNames(2), "PW, 2");
    EXPECT_EQ(s.Test.ObsNames(1), "Скв-1");
    EXPECT_EQ(s.Test.Drawdowns(3, 3), 0.4f);
}

TEST(LoadTestData, FailedLoadKeepsThePreviousTest)
{
    struct Case
    {
        const char* file;
        const char* content; // nullptr: the file is missing
        FileError::Kind kind;
        int line;
    };
    const Case cases[] = {
        { "type.at", nullptr, FileError::Kind::Missing, 0 },
        { "type.at", "1 0 0 5", FileError::Kind::BadValue, 1 },
        { "type.at", "1 0 0\r\n255", FileError::Kind::BadValue, 2 },
        { "type.at", "1 0 0 256", FileError::Kind::OutOfRange, 1 },
        { "type.at", "1 0", FileError::Kind::PastEnd, 1 },
        { "pump.oat", nullptr, FileError::Kind::Missing, 0 },
        { "pump.oat", "T\r\nTheis\r\n2\r\nA\r\nB\r\n3\r\nC\r\nD\r\nE\r\n3\r\n",
            FileError::Kind::PastEnd, 11 },
        { "pump.oat", "T\r\nTheis\r\ntwo\r\n", FileError::Kind::NotANumber, 3 },
        { "pump.oat", "T\r\nTheis\r\n-2\r\n", FileError::Kind::OutOfRange, 3 },
        { "dd_p.at", nullptr, FileError::Kind::Missing, 0 },
        { "dd_p.at", ".01 .1 .2 .3\r\n.02 .15 x .35\r\n", FileError::Kind::NotANumber, 2 },
        { "dd_p.at", ".01 .1 .2 .3\r\n.02 .15 .1 .35\r\n", FileError::Kind::ShortRow, 3 },
        { "q.at", nullptr, FileError::Kind::Missing, 0 },
        { "q.at", "100 0\r\n200", FileError::Kind::ShortRow, 2 },
        { "distwell.at", nullptr, FileError::Kind::Missing, 0 },
        { "distwell.at", "10 20 30\r\n15 25\r\n", FileError::Kind::ShortRow, 2 },
        { "distbnd.at", nullptr, FileError::Kind::Missing, 0 },
        { "distbnd.at", "100 200 1O 2 3", FileError::Kind::NotANumber, 1 },
        { "width.at", "50 10", FileError::Kind::PastEnd, 1 },
        { "dqstep.at", "1\r\n10 .01\r\n2\r\n20 .02\r\n", FileError::Kind::PastEnd, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.content ? c.content : "(missing)"));
        TestFolderFixture good;
        Session s = Load(good);
        const TestData before = s.Test;
        const std::string schemeBefore = s.Analysis.SchemeKey;

        TestFolderFixture bad;
        if (std::string(c.file) == "dqstep.at")
            bad.files["type.at"] = "1 1 0 0";
        if (c.content)
            bad.files[c.file] = c.content;
        else
            bad.files.erase(c.file);
        bad.Write();
        s.Folders.TestFolder = bad.test.path();
        try {
            LoadTestData(s);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.file();
        }
        EXPECT_TRUE(s.Test.Drawdowns == before.Drawdowns);
        EXPECT_TRUE(s.Test.Times == before.Times);
        EXPECT_EQ(s.Test.ObsCount, before.ObsCount);
        EXPECT_EQ(s.Analysis.SchemeKey, schemeBefore);
    }
}

// A FIFO or a folder in place of a file the test must have is refused at once, naming it; the
// previous test stays.
TEST(LoadTestData, AnythingButARegularFileIsRefusedAtOnce)
{
    const std::pair<const char*, bool> cases[] = {
        { "type.at", true }, { "pump.oat", true }, { "dd_p.at", true },
        { "distwell.at", false }, // a folder
        { "dqstep.at", true }, // of a variable rate, made empty where missing
        { "width.at", true }, // one a test may go without
    };
    for (const auto& [name, fifo] : cases) {
        SCOPED_TRACE(name);
        TestFolderFixture f;
        f.files["type.at"] = "1 1 0 0";
        Session s = Load(f);
        const TestData before = s.Test;
        const std::string path = f.test.path() + name;
        std::filesystem::remove(path);
        std::optional<quelmora::testing::Fifo> made;
        if (fifo)
            ASSERT_TRUE(made.emplace(path).Made());
        else
            std::filesystem::create_directory(path);
        try {
            LoadTestData(s);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.Message(true), path + ": not a regular file");
        }
        EXPECT_TRUE(s.Test.Drawdowns == before.Drawdowns);
    }
}

TEST(LoadTestData, PumpDurationNeverLeaksFromThePreviousTest)
{
    TestFolderFixture withRecovery;
    Session s = Load(withRecovery);
    EXPECT_EQ(s.Test.PumpDuration, 0.05f);
    TestFolderFixture without;
    without.files.erase("recov.at");
    without.Write();
    s.Folders.TestFolder = without.test.path();
    LoadTestData(s);
    EXPECT_EQ(s.Test.PumpDuration, 0.0f);
}

TEST(LoadRateSteps, RereadsOnlyTheSteps)
{
    TestFolderFixture f;
    f.files["type.at"] = "1 1 0 0";
    f.files["dqstep.at"] = "1\n10 .05\n1\n20 .05\n";
    Session s = Load(f);
    s.Test.RateStepRates(1, 1) = 999.0f; // an unsaved edit of the rate-step dialog
    LoadRateSteps(s);
    EXPECT_EQ(s.Test.RateStepRates(1, 1), 10.0f);
    f.test.Write("dqstep.at", "1\n10 .05\n");
    EXPECT_THROW(LoadRateSteps(s), FileError);
    EXPECT_EQ(s.Test.RateStepRates(2, 1), 20.0f);
}

TEST(LoadTestData, ShortRowsAreNamedWithTheirItemCounts)
{
    struct Case
    {
        const char* file;
        const char* content;
        int line, row, held, expected;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        { "dd_p.at", ".01 .1 .2 .3\r\n.02 .15 .1 .35\r\n\r\n.05 .2\r\n", 4, 3, 2, 4,
            "dd_p.at, line 4: the row is short (row 3 holds 2 items, 4 expected)",
            "dd_p.at, строка 4: строка таблицы неполна (в строке 3 значений 2, ожидается 4)" },
        { "dd_p.at", ".01 .1 .2 .3\r\n.02 .15 .1 .35\r\n", 3, 3, 0, 4, "(row 3 holds 0 items", "" },
        { "q.at", "100 0\r\n200\r\n", 2, 2, 1, 2, "q.at, line 2: the row is short", "" },
        { "distbnd.at", "100 200 110 120\r\n", 1, 1, 4, 5, "(row 1 holds 4 items, 5 expected)",
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        TestFolderFixture f;
        f.files[c.file] = c.content;
        try {
            Load(f);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::ShortRow);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.Message(true).find(c.english), std::string::npos) << e.Message(true);
            EXPECT_NE(e.Message(false).find(c.russian), std::string::npos) << e.Message(false);
        }
    }
}

TEST(LoadTestData, HeaderCountsMustFitTheirTableFiles)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> files;
        int line; // of the count in the header
        const char* count;
        const char* table;
    };
    const std::string header = "\"T\"\r\n\"Theis\"\r\n2\r\n\"PW-1\"\r\n\"PW-2\"\r\n3\r\n"
                               "\"OW-1\"\r\n\"OW-2\"\r\n\"OW-3\"\r\n";
    const Case cases[] = {
        { "pumping times", { { "pump.oat", header + "32767 , 2 , 0\r\n" } }, 10, "32767",
            "dd_p.at" },
        { "recovery times",
            { { "type.at", "1 0 0 4" }, { "pump.oat", header + "3 ,\r\n 20000 , 0\r\n" } }, 11,
            "20000", "dd_r.at" },
        { "pumping wells",
            { { "pump.oat",
                "T\r\nTheis\r\n40,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n0\r\n3,0,0\r\n" } },
            3, "40", "q.at" },
        { "observation wells",
            { { "pump.oat", "T\r\nTheis\r\n1\r\nP\r\n\r\n9,,,,,,,,,\r\n3,0,0\r\n" },
                { "q.at", "1 0" }, { "distwell.at", "1 2 3" } },
            6, "9", "distwell.at" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        for (const auto& [name, content] : c.files)
            f.files[name] = content;
        try {
            Load(f);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::CountBeyondFile);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.file().find("pump.oat"), std::string::npos);
            EXPECT_EQ(e.item(), c.count);
            EXPECT_NE(e.related().find(c.table), std::string::npos) << e.related();
            EXPECT_NE(e.Message(false).find(c.table), std::string::npos);
        }
    }
}

namespace {

// Runs the load in a child process whose address space is limited to what it uses now plus
// `extraMb`, so a load that sizes its tables from the header alone fails with bad_alloc there;
// `cpuSeconds` (when not 0) ends a child that computes longer. Returns "loaded", the FileError's
// kind and message, or what else ended the child.
std::string LoadUnderMemoryLimit(TestFolderFixture& f, long extraMb, rlim_t cpuSeconds = 0)
{
    f.Write();
    return quelmora::testing::ResultInLimitedChild(
        static_cast<rlim_t>(extraMb) * 1024 * 1024,
        [&]() -> std::string {
            try {
                Session s = f.MakeSession();
                LoadTestData(s);
                return "loaded " + std::to_string(s.Test.ObsCount) + " x "
                    + std::to_string(s.Test.TimeCount);
            } catch (const FileError& e) {
                return "FileError " + std::to_string(static_cast<int>(e.kind())) + " "
                    + e.Message(true);
            }
        },
        cpuSeconds);
}

} // namespace

TEST(LoadTestData, HugeHeaderCountsAreRefusedBeforeAllocating)
{
    // 32 KB of header: 32,767 observation wells (empty names between commas) and 32,767 times
    // would be tables of 5 GB.
    TestFolderFixture huge;
    huge.files["pump.oat"]
        = "T\r\nTheis\r\n1\r\nP\r\n32767" + std::string(32767, ',') + "\r\n32767,0,0\r\n";
    huge.files["q.at"] = "100 0\r\n";
    huge.files["distwell.at"] = std::string(32767, '1');
    const std::string refused = LoadUnderMemoryLimit(huge, 256);
    EXPECT_EQ(
        refused.rfind("FileError " + std::to_string(int(FileError::Kind::CountBeyondFile)), 0), 0u)
        << refused;
    EXPECT_NE(refused.find("dd_p.at"), std::string::npos) << refused;

    // The format's limit with a real table still loads within the same memory.
    TestFolderFixture big;
    std::string names, distances, table;
    for (int i = 1; i <= 50; ++i) {
        names += "\"OW-" + std::to_string(i) + "\"\r\n";
        distances += " 10";
    }
    big.files["pump.oat"] = "T\r\nTheis\r\n1\r\n\"PW\"\r\n50\r\n" + names + "32767,0,0\r\n";
    big.files["q.at"] = "100 0\r\n";
    big.files["distwell.at"] = distances + "\r\n";
    big.files["distbnd.at"] = distances + " 10\r\n";
    big.files.erase("recov.at");
    for (int j = 1; j <= 32767; ++j) {
        table += std::to_string(j);
        for (int i = 1; i <= 50; ++i)
            table += " .5";
        table += "\r\n";
    }
    big.files["dd_p.at"] = table;
    EXPECT_EQ(LoadUnderMemoryLimit(big, 256), "loaded 50 x 32767");
}

// Tables whose size no file backs: the rate table of many pumping wells and many times, and step
// tables widened to a count "dqstep.at" claims. Both must be refused (or fail on the file) within
// a small memory budget, naming the file, instead of taking gigabytes.
TEST(LoadTestData, TablesNoFileBacksAreBoundedInMemory)
{
    auto manyWells = [](TestFolderFixture& f, int times, const char* type) {
        const int wells = 32767;
        f.files["type.at"] = type;
        f.files["pump.oat"] = "T\r\nTheis\r\n" + std::to_string(wells) + std::string(wells, ',')
            + "\r\n1\r\n\"OW\"\r\n" + std::to_string(times) + ",0,0\r\n";
        std::string rates, distances, bounds, table;
        for (int i = 0; i < wells; ++i) {
            rates += "1 0\n";
            distances += "1\n";
            bounds += "1\n";
        }
        bounds += "1\n";
        for (int j = 1; j <= times; ++j)
            table += std::to_string(j) + " .5\n";
        f.files["q.at"] = rates;
        f.files["distwell.at"] = distances;
        f.files["distbnd.at"] = bounds;
        f.files["dd_p.at"] = table;
        f.files.erase("recov.at");
        f.files.erase("dd_r.at");
    };
    // 32,767 wells x 32,767 times without "dq.at": a rate table of 4 GB.
    TestFolderFixture rateTable;
    manyWells(rateTable, 32767, " 1  0  0  0 \r\n");
    // The message says what the count was checked against, not a file the test lacks.
    const std::string refused = LoadUnderMemoryLimit(rateTable, 200);
    EXPECT_EQ(
        refused.rfind("FileError " + std::to_string(int(FileError::Kind::TableTooLarge)), 0), 0u)
        << refused;
    EXPECT_NE(refused.find("pump.oat, line 3: the count makes a table too large (\"32767\"): "
                           "1073676289 values, at most 8388608"),
        std::string::npos)
        << refused;
    EXPECT_EQ(refused.find("dq.at"), std::string::npos) << refused;

    // Variable rates, 2 times, and a step file whose first well claims 32,767 steps but holds one.
    TestFolderFixture steps;
    manyWells(steps, 2, " 1  1  0  0 \r\n");
    steps.files["dqstep.at"] = "32767\r\n1 1\r\n";
    const std::string cut = LoadUnderMemoryLimit(steps, 200);
    EXPECT_EQ(cut.rfind("FileError " + std::to_string(int(FileError::Kind::OutOfRange)), 0), 0u)
        << cut;
    EXPECT_NE(cut.find("dqstep.at, line 1"), std::string::npos) << cut;
    EXPECT_NE(cut.find("32767"), std::string::npos) << cut;
}

// A table file of NUL bytes (a sparse file of 2 GB, or what a crash leaves of a file being
// written) is long enough for any header count. Its rows are read before its table takes
// memory: the load fails at its first row, naming the file and the line, within a small memory
// budget. The same for each table sized from header counts.
TEST(LoadTestData, TableFilesWithoutNumbersFailAtTheirFirstRowInLittleMemory)
{
    struct Case
    {
        const char* file; // the file of NUL bytes
        int pumps, observations, times;
    };
    const Case cases[] = {
        { "dd_p.at", 1, 32767, 32767 }, // drawdowns: observation wells x times
        { "dq.at", 32767, 1, 32767 }, // rates: pumping wells x times
        { "distwell.at", 32767, 32767, 1 }, // distances: pumping x observation wells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestFolderFixture f;
        f.files["type.at"] = " 1  0  0  0 \r\n";
        f.files["pump.oat"] = "T\r\nTheis\r\n" + std::to_string(c.pumps)
            + std::string(static_cast<size_t>(c.pumps), ',') + "\r\n"
            + std::to_string(c.observations) + std::string(static_cast<size_t>(c.observations), ',')
            + "\r\n" + std::to_string(c.times) + ",0,0\r\n";
        const std::string nul = c.file;
        std::string rates, distances, bounds, drawdowns, rateTable;
        for (int i = 0; i < c.pumps; ++i)
            rates += "1 0\n";
        for (long long k = 0; nul != "distwell.at" && k < 1LL * c.pumps * c.observations; ++k)
            distances += "1 ";
        for (int k = 0; k <= c.pumps + c.observations; ++k)
            bounds += "1 ";
        for (int j = 1; j <= c.times; ++j) {
            drawdowns += std::to_string(j);
            rateTable += std::to_string(j);
            for (int i = 0; nul != "dd_p.at" && i < c.observations; ++i)
                drawdowns += " .5";
            for (int i = 0; nul != "dq.at" && i < c.pumps; ++i)
                rateTable += " 1";
            drawdowns += "\n";
            rateTable += "\n";
        }
        f.files["q.at"] = rates;
        f.files["distwell.at"] = distances;
        f.files["distbnd.at"] = bounds;
        f.files["dd_p.at"] = drawdowns;
        f.files["dq.at"] = rateTable;
        f.files.erase("recov.at");
        f.files.erase("dd_r.at");
        f.files.erase(c.file);
        f.Write();
        f.test.Write(c.file, "");
        std::filesystem::resize_file(f.test.path() + c.file, 2'100'000'000);

        const std::string refused = LoadUnderMemoryLimit(f, 200);
        EXPECT_EQ(
            refused.rfind("FileError " + std::to_string(int(FileError::Kind::NotANumber)), 0), 0u)
            << refused.substr(0, 200);
        EXPECT_NE(
            refused.find(std::string(c.file) + ", line 1: a number is expected"), std::string::npos)
            << refused.substr(0, 200);
    }
}

// A header of 2 GB without a line end (a sparse file of NUL bytes) is refused at the text it
// starts in, whether that is the title line or a well name, within a small budget of memory and
// time instead of being read whole. A header whose title is just under the limit still loads.
TEST(LoadTestData, HeaderWithoutLineEndsIsRefusedAtItsFirstLongTextInLittleMemoryAndTime)
{
    struct Case
    {
        const char* name;
        const char* start; // the header before its NUL bytes
        int line;
    };
    const Case cases[] = {
        { "title", "", 1 },
        { "well name", "T\r\nTheis\r\n2\r\n\"PW-1\"\r\n", 5 },
        { "quoted well name", "T\r\nTheis\r\n2\r\n\"PW-1\"\r\n\"", 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        f.files.erase("pump.oat");
        f.Write();
        f.test.Write("pump.oat", c.start);
        std::filesystem::resize_file(f.test.path() + "pump.oat", 2'100'000'000);
        const std::string refused = LoadUnderMemoryLimit(f, 200, 2);
        EXPECT_EQ(
            refused.rfind("FileError " + std::to_string(int(FileError::Kind::LineTooLong)), 0), 0u)
            << refused.substr(0, 200);
        EXPECT_NE(
            refused.find("pump.oat, line " + std::to_string(c.line) + ": the line is too long"),
            std::string::npos)
            << refused.substr(0, 200);
    }

    TestFolderFixture longTitle;
    longTitle.files["pump.oat"] = std::string(text::MaxLineLength, 'T')
        + "\r\n\"Theis\"\r\n2\r\n\"PW-1\"\r\n\"PW-2\"\r\n3\r\n\"OW-1\"\r\n\"OW-2\"\r\n\"OW-3\"\r\n"
          "3 , 2 , 0\r\n";
    EXPECT_EQ(LoadUnderMemoryLimit(longTitle, 200, 2), "loaded 3 x 3");
}
