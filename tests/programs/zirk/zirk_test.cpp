// zirk run as a program in a temporary program folder on small fixture tests.
#include "core/text/encoding.h"
#include "core/text/numbertext.h"
#include "tests/support/testfolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

using quelmora::testing::TestFolderFixture;

namespace {

struct RunResult
{
    int status;
    std::string errors;
};

// Runs zirk with the fixture's program folder as QUELMORA_HOME; `limits` are shell commands run
// before it (ulimit).
RunResult RunZirk(const TestFolderFixture& f, const std::string& limits = {})
{
    const std::string err = f.app.path() + "stderr.txt";
    const std::string command
        = limits + "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    RunResult r { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, f.app.Read("stderr.txt") };
    return r;
}

std::vector<double> Values(const std::string& text)
{
    std::vector<double> out;
    for (const auto& line : quelmora::text::SplitLines(text))
        out.push_back(*quelmora::text::ParseDouble(line.substr(line.find_first_not_of(' '))));
    return out;
}

// One pumping well (Q = 100 m3/d) and two observation wells at 10 and 20 m; three times.
void MakeTheisFixture(TestFolderFixture& f)
{
    f.files["type.at"] = "0 0 0 0";
    f.files["pump.oat"]
        = "\"Zirk test\"\r\n\"Leaky\"\r\n1\r\n\"PW\"\r\n2\r\n\"OW-1\"\r\n\"OW-2\"\r\n3,0,0\r\n";
    f.files["dd_p.at"] = ".01 .1 .05\r\n.1 .2 .1\r\n1 .3 .2\r\n";
    f.files["q.at"] = "100 0\r\n";
    f.files["distwell.at"] = "10 20\r\n";
    f.files["distbnd.at"] = "100 100 100\r\n";
    f.files.erase("recov.at");
    f.Write();
    f.app.Write("zirk.opn", f.test.path() + "\r\npump\r\n");
    // The scheme comes from "podbor.at", not from the header.
    f.app.Write("podbor.at", " 0 ,\"Theis\"\r\n\r\n");
    f.app.Write("input.atu", " 250\r\n 50000\r\n");
    f.test.Write("observ.at", "\"\"\r\n 1  1  1 \r\n\"OW-2\"\r\n 1  0  1 \r\n");
}

} // namespace

TEST(Zirk, WritesTheUsedObservationsFromTheTrialValues)
{
    TestFolderFixture f;
    MakeTheisFixture(f);
    const RunResult r = RunZirk(f);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto values = Values(f.app.Read("output.atu"));
    ASSERT_EQ(values.size(), 2u); // well 2 at times 1 and 3
    const double t[] = { 0.01, 1.0 };
    for (int k = 0; k < 2; ++k) {
        // Theis: s = Q / (4 pi T) W(r^2 / (4 a t)), W(u) = E1(u).
        const double u = 20.0 * 20.0 / (4.0 * 50000.0 * t[k]);
        const double expected = 100.0 / (4.0 * M_PI * 250.0) * -std::expint(-u);
        EXPECT_NEAR(values[k], expected, 2e-6 + 1e-6 * expected) << k;
    }
    // The test had no "param.at": it got one, identical to the program folder's.
    EXPECT_TRUE(f.test.Exists("param.at"));
    EXPECT_EQ(f.test.Read("param.at"), f.app.Read("param.at"));
}

TEST(Zirk, FailuresLeaveNoOutputAndExitNonZero)
{
    struct Case
    {
        const char* name;
        void (*spoil)(TestFolderFixture&);
    };
    const Case cases[] = {
        { "no zirk.opn",
            [](TestFolderFixture& f) { std::remove((f.app.path() + "zirk.opn").c_str()); } },
        { "no podbor.at",
            [](TestFolderFixture& f) { std::remove((f.app.path() + "podbor.at").c_str()); } },
        { "short input.atu", [](TestFolderFixture& f) { f.app.Write("input.atu", " 250\r\n"); } },
        { "non-number in input.atu",
            [](TestFolderFixture& f) { f.app.Write("input.atu", "x\r\n1\r\n"); } },
        { "no observ.at",
            [](TestFolderFixture& f) { std::remove((f.test.path() + "observ.at").c_str()); } },
        { "short observ.at",
            [](TestFolderFixture& f) { f.test.Write("observ.at", "\"\"\r\n 1 1\r\n"); } },
        { "test file missing",
            [](TestFolderFixture& f) { std::remove((f.test.path() + "q.at").c_str()); } },
        { "observ.at selects nothing",
            [](TestFolderFixture& f) {
                f.test.Write("observ.at", "\"\"\r\n 1  1  1 \r\n\"OW-2\"\r\n 0  0  0 \r\n");
            } },
        { "only flags other than 1",
            [](TestFolderFixture& f) {
                f.test.Write("observ.at", "\"OW-1\"\r\n 2  3  255 \r\n\"OW-2\"\r\n 0  2  0 \r\n");
            } },
        { "unknown scheme key",
            [](TestFolderFixture& f) { f.app.Write("podbor.at", " 0 ,\"NoSuchScheme\"\r\n"); } },
        { "unknown variant",
            [](TestFolderFixture& f) { f.app.Write("podbor.at", " 32767 ,\"Theis\"\r\n"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeTheisFixture(f);
        f.app.Write("output.atu", " 1\r\n 2\r\n"); // an earlier run's result
        c.spoil(f);
        const RunResult r = RunZirk(f);
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(f.app.Exists("output.atu"));
        EXPECT_NE(r.errors.find("zirk: "), std::string::npos);
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    }
}

TEST(Zirk, AnOldResultThatCannotBeRemovedFailsTheRun)
{
    // Even as root nothing removes a folder that holds a file: the old "output.atu" stays where
    // a read-only program folder would keep an old file.
    TestFolderFixture f;
    MakeTheisFixture(f);
    std::filesystem::create_directory(f.app.path() + "output.atu");
    f.app.Write("output.atu/old", " 1\r\n");
    const RunResult r = RunZirk(f);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("output.atu: file cannot be written"), std::string::npos) << r.errors;
}

TEST(Zirk, OnlyFlagOneMarksAUsedPoint)
{
    TestFolderFixture f;
    MakeTheisFixture(f);
    f.test.Write("observ.at", "\"OW-1\"\r\n 1  2  1 \r\n\"\"\r\n 1  1  1 \r\n");
    const RunResult r = RunZirk(f);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(Values(f.app.Read("output.atu")).size(), 2u); // times 1 and 3 of well 1
}

// A run where no point has a value says why the first point got none: the value at fault may sit
// in any file, so only a scheme without a solution for the variant is put down to "podbor.at".
TEST(Zirk, WithoutAnyValueTheFirstPointsOwnReasonIsReported)
{
    struct Case
    {
        const char* name;
        const char* podbor;
        const char* input;
        const char* shown;
    };
    const Case cases[] = {
        { "zero transmissivity in input.atu", " 0 ,\"Theis\"\r\n", " 0\r\n 50000\r\n",
            "zirk: 0 \"Theis\": no point has a value: " },
        { "variant without a solution", " 32767 ,\"Theis\"\r\n", " 250\r\n 50000\r\n",
            "podbor.at, line 1: no point has a value (\"32767 \"Theis\"\")" },
        { "negative skin thickness in input.atu", " 2 ,\"Slug test\"\r\n",
            " 1\r\n 1E-4\r\n .05\r\n 5000\r\n 1E-4\r\n-.05\r\n",
            "zirk: 2 \"Slug test\": no point has a value: Slug test: the skin thickness m(skin) = "
            "-0.05 is negative" },
        { "negative skin radius in input.atu", " 4 ,\"Constant head\"\r\n",
            " 250\r\n 50000\r\n 10\r\n 50000\r\n-.05\r\n",
            "zirk: 4 \"Constant head\": no point has a value: Constant head: the skin radius "
            "m(skin) = -0.05 is negative" },
        { "negative skin radius inside the zone", " 5 ,\"Constant head\"\r\n",
            " 250\r\n 50000\r\n 10\r\n 50000\r\n-1\r\n",
            "zirk: 5 \"Constant head\": no point has a value: Constant head: the skin radius "
            "m(skin) = -1 is negative" },
        { "wells inside the zone for the formation's drawdown", " 4 ,\"Constant head\"\r\n",
            " 250\r\n 50000\r\n 10\r\n 50000\r\n 50\r\n",
            "zirk: 4 \"Constant head\": no point has a value: Constant head: variant 4 gives the "
            "drawdown in the formation zone, r >= R1 = rw + m(skin) = 50.1 m; the well lies at r "
            "= 20 m, inside the well zone" },
        { "no zone for the zone's drawdown", " 5 ,\"Constant head\"\r\n",
            " 250\r\n 50000\r\n 10\r\n 50000\r\n 0\r\n",
            "zirk: 5 \"Constant head\": no point has a value: Constant head: variant 5 gives the "
            "drawdown in the well zone, r <= R1 = rw + m(skin) = 0.1 m; the well lies at r = 20 "
            "m, beyond that zone" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeTheisFixture(f);
        f.app.Write("podbor.at", c.podbor);
        f.app.Write("input.atu", c.input);
        const RunResult r = RunZirk(f);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.errors.find(c.shown), std::string::npos) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    }
}

// A strip 100 m wide closed by a third boundary, both sides at a constant head: 20 reflections
// serve the early times, while late in the test they would leave out the images that hold the
// drawdown on its plateau. Those points are written without a value, the others as ever, and
// the run names them with the reflections they need.
TEST(Zirk, PointsTheReflectionsCannotServeAreWrittenWithoutAValueAndNamed)
{
    TestFolderFixture f;
    MakeTheisFixture(f);
    f.files["dd_p.at"] = ".01 .1 .05\r\n.1 .2 .1\r\n1000 .3 .2\r\n";
    f.files["distwell.at"] = "50 50\r\n";
    f.files["distbnd.at"] = "30 60 60\r\n";
    f.files["distbnd2.at"] = "40 80 80\r\n";
    f.files["width.at"] = "100 20 20\r\n";
    f.Write();
    f.app.Write("podbor.at", " 0 ,\"Theis-I-I-II\"\r\n\r\n");
    const RunResult r = RunZirk(f);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto values = Values(f.app.Read("output.atu"));
    ASSERT_EQ(values.size(), 2u); // well 2 at times 0.01 and 1000
    EXPECT_GT(values[0], 0.0);
    EXPECT_EQ(values[1], -1e30);
    const std::string prefix = "zirk: 0 \"Theis-I-I-II\": 1 of 2 points have no value (OW-2 at "
                               "t = 1000): Theis-I-I-II: 20 reflections cut the image sum short "
                               "at this time; ";
    ASSERT_EQ(r.errors.rfind(prefix, 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find(" are needed (the number of reflections of the test, \"width.at\": "
                            "Analysis > Data correction..., \"Well data\", \"Number of "
                            "reflection\")\n"),
        std::string::npos)
        << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
}

// A screen between the no-flow top and bottom of a layer 10 m thick ("Line-II-II", "TB", the
// piezometer): 20 reflections serve the first hours, while after 13 days the images they leave
// out hold a fifth of the drawdown. That point is written without a value and the run names it.
TEST(Zirk, LineSinkBetweenTopAndBottomNamesTheReflectionsALatePointNeeds)
{
    TestFolderFixture f;
    MakeTheisFixture(f);
    f.files["dd_p.at"] = ".01 .1 .05\r\n.1 .2 .1\r\n13 .3 .2\r\n";
    f.files["distwell.at"] = "20 20\r\n";
    f.files["width.at"] = "0 10 20\r\n";
    f.files["disttop.at"] = "4 7 7\r\n";
    f.files["screen.at"] = "2 1 1\r\n";
    f.files["dz.at"] = "3 3\r\n";
    f.Write();
    f.app.Write("podbor.at", " 0 ,\"Line-II-II\"\r\n\"TB\"\r\n");
    f.app.Write("input.atu", " 1\r\n 1\r\n 10000\r\n");
    const RunResult r = RunZirk(f);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto values = Values(f.app.Read("output.atu"));
    ASSERT_EQ(values.size(), 2u); // well 2 at times 0.01 and 13
    EXPECT_GT(values[0], 0.0);
    EXPECT_EQ(values[1], -1e30);
    const std::string prefix = "zirk: 0 \"Line-II-II\": 1 of 2 points have no value (OW-2 at t "
                               "= 13): Line-II-II: 20 reflections cut the image sum short at this "
                               "time";
    EXPECT_EQ(r.errors.rfind(prefix, 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("\"width.at\""), std::string::npos) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
}

// Points late in the test need more reflections the later they lie. The run names the count the
// latest needs, not the first invalid point's, so that one change of the count serves them all:
// with the count named, every point has a value.
TEST(Zirk, TheRunNamesTheReflectionsThatServeEveryPoint)
{
    TestFolderFixture f;
    MakeTheisFixture(f);
    f.files["pump.oat"]
        = "\"Zirk test\"\r\n\"Leaky\"\r\n1\r\n\"PW\"\r\n2\r\n\"OW-1\"\r\n\"OW-2\"\r\n4,0,0\r\n";
    f.files["dd_p.at"] = ".01 .1 .05\r\n100 .2 .1\r\n300 .3 .2\r\n1000 .3 .2\r\n";
    f.files["distwell.at"] = "50 50\r\n";
    f.files["distbnd.at"] = "30 60 60\r\n";
    f.files["distbnd2.at"] = "40 80 80\r\n";
    f.files["width.at"] = "100 20 20\r\n";
    f.Write();
    f.test.Write("observ.at", "\"\"\r\n 1  1  1  1 \r\n\"OW-2\"\r\n 1  1  1  1 \r\n");
    f.app.Write("podbor.at", " 0 ,\"Theis-I-I-II\"\r\n\r\n");
    const RunResult r = RunZirk(f);
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto values = Values(f.app.Read("output.atu"));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[3], -1e30);
    const std::string prefix = "zirk: 0 \"Theis-I-I-II\": 3 of 4 points have no value (OW-2 at "
                               "t = 100 .. 1000): Theis-I-I-II: 20 reflections cut the image sum "
                               "short at this time; ";
    ASSERT_EQ(r.errors.rfind(prefix, 0), 0u) << r.errors;
    const int needed = std::stoi(r.errors.substr(prefix.size()));
    // The point at 1000 days needs about 198 (image_rest_reference.inc), the one at 100 days 63.
    EXPECT_GT(needed, 190) << r.errors;

    f.files["width.at"] = "100 20 " + std::to_string(needed) + "\r\n";
    f.Write();
    const RunResult enough = RunZirk(f);
    ASSERT_EQ(enough.status, 0) << enough.errors;
    EXPECT_EQ(enough.errors, "");
    for (const double v : Values(f.app.Read("output.atu")))
        EXPECT_GT(v, 0.0);
}

// A file of 2 GB without a line end (a sparse file of NUL bytes) as "zirk.opn", the test header
// or "observ.at" fails the run at its first line, naming it, within 200 MB of address space and
// 2 s of processor time for the whole program.
TEST(Zirk, FilesWithoutLineEndsAreRefusedInLittleMemoryAndTime)
{
    const std::pair<const char*, bool> cases[] = {
        { "zirk.opn", true }, // in the program folder
        { "pump.oat", false },
        { "observ.at", false },
    };
    for (const auto& [name, inApp] : cases) {
        SCOPED_TRACE(name);
        TestFolderFixture f;
        MakeTheisFixture(f);
        const auto& folder = inApp ? f.app : f.test;
        folder.Write(name, "");
        std::filesystem::resize_file(folder.path() + name, 2'100'000'000);
        const RunResult r = RunZirk(f, "ulimit -v 204800; ulimit -t 2; ");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(
            r.errors.find(std::string(name) + ", line 1: the line is too long"), std::string::npos)
            << r.errors.substr(0, 200);
        EXPECT_FALSE(f.app.Exists("output.atu"));
    }
}

// A FIFO (which would hold the run until some writer came) or a folder in place of "zirk.opn",
// the test header or "observ.at" fails the run at once, naming it. zirk runs under a time limit,
// so that a run that waits fails the test instead of holding it.
TEST(Zirk, AnythingButARegularFileIsRefusedAtOnce)
{
    struct Case
    {
        const char* name;
        bool inApp; // in the program folder
        bool fifo; // else a folder
    };
    const Case cases[] = {
        { "zirk.opn", true, true },
        { "pump.oat", false, true },
        { "observ.at", false, true },
        { "pump.oat", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " FIFO" : " folder"));
        TestFolderFixture f;
        MakeTheisFixture(f);
        const std::string path = (c.inApp ? f.app : f.test).path() + c.name;
        std::filesystem::remove(path);
        ASSERT_EQ(c.fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
        const RunResult r = RunZirk(f, "timeout 20 env ");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "zirk: " + path + ": not a regular file\n");
        EXPECT_FALSE(f.app.Exists("output.atu"));
    }
}

// A folder or test name of a megabyte in "zirk.opn" makes a path no system opens: the message
// quotes its first 40 characters, as it quotes an item, instead of echoing a megabyte.
TEST(Zirk, APathMadeFromALongLineOfZirkOpnIsQuoted)
{
    const std::string megabyte(1'000'000, 'n');
    struct Case
    {
        const char* name;
        bool folderLine;
    };
    for (const Case c : { Case { "folder line", true }, Case { "test name line", false } }) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeTheisFixture(f);
        const std::string folder = c.folderLine ? megabyte : f.test.path();
        f.app.Write("zirk.opn", folder + "\r\n" + (c.folderLine ? "pump" : megabyte) + "\r\n");
        const RunResult r = RunZirk(f);
        EXPECT_EQ(r.status, 1);
        const std::string path = c.folderLine ? megabyte + "/type.at" : folder + megabyte;
        EXPECT_EQ(r.errors, "zirk: " + path.substr(0, 40) + "...: file not found\n")
            << r.errors.substr(0, 200);
    }
}
