// zirk on a water-table test with drainage of the unsaturated zone: every simulated value is a
// run of the DORV-v2 that lies beside zirk.
#include "core/text/encoding.h"
#include "core/text/numbertext.h"
#include "tests/support/testfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

using quelmora::testing::TestFolderFixture;

namespace {

std::vector<double> RunZirkValues(const TestFolderFixture& f)
{
    const std::string command = "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    std::vector<double> out;
    for (const auto& line : quelmora::text::SplitLines(f.app.Read("output.atu")))
        out.push_back(
            quelmora::text::ParseDouble(line.substr(line.find_first_not_of(' '))).value_or(-1.0));
    return out;
}

// One pumping well (1000 m3/d, rw = 0.1 m, screen 5 to 15 m) in a water-table aquifer 20 m
// thick; an observation well 20 m away screened from 10 to 14 m; four times from 0.01 to 10
// days. "Unconf" variant 7 with kr = 2 m/d, kz = 0.5 m/d, Ss = 1E-4 1/m, Sy = 0.1, rc = 0.1 m.
// The unsaturated zone drains at once (ACC = AKK, large).
void MakeDrainageFixture(TestFolderFixture& f)
{
    f.files["type.at"] = "0 0 0 0";
    f.files["pump.oat"] = "\"Drainage\"\r\n\"Unconf\"\r\n1\r\n\"PW\"\r\n1\r\n\"OW\"\r\n4,0,0\r\n";
    f.files["dd_p.at"] = ".01 .1\r\n.1 .2\r\n1 .3\r\n10 .4\r\n";
    f.files["q.at"] = "1000 0\r\n";
    f.files["distwell.at"] = "20\r\n";
    f.files["distbnd.at"] = "100 100\r\n";
    f.files["width.at"] = "0 20 20\r\n";
    f.files["disttop.at"] = "10 12\r\n";
    f.files["screen.at"] = "10 4\r\n";
    f.files["radius.at"] = ".1 .05\r\n";
    f.files["drainpar.at"] = "\"1E5\",\"1E5\",\"100\",\"10\"\r\n";
    f.files["observ.at"] = "\"OW\"\r\n 1  1  1  1 \r\n";
    f.files.erase("recov.at");
    f.files.erase("dd_r.at");
    f.Write();
    f.app.Write("zirk.opn", f.test.path() + "\r\npump\r\n");
    f.app.Write("podbor.at", " 7 ,\"Unconf\"\r\n\r\n");
    f.app.Write("input.atu", " 2\r\n .5\r\n .0001\r\n .1\r\n .1\r\n");
}

// With instantaneous drainage the runs of DORV-v2 give the drawdowns of the in-process solution
// (its Stehfest inversion is good to about 0.5 % at these times).
TEST(ZirkDrainage, SimulatedValuesThroughTheDrawdownProgram)
{
    TestFolderFixture f;
    MakeDrainageFixture(f);
    f.app.Write("drainage.at", "#FALSE#\r\n");
    const auto inProcess = RunZirkValues(f);
    f.app.Write("drainage.at", "#TRUE#\r\n");
    const auto external = RunZirkValues(f);
    ASSERT_EQ(inProcess.size(), 4u);
    ASSERT_EQ(external.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_GT(inProcess[k], 0.0) << k;
        EXPECT_NEAR(external[k], inProcess[k], 1e-2 * inProcess[k]) << k;
    }
    // The drawdown grows with time.
    EXPECT_LT(external[0], external[1]);
    EXPECT_LT(external[2], external[3]);

    // The default unsaturated zone (no "drainpar.at") delays the drainage: more drawdown.
    std::remove((f.test.path() + "drainpar.at").c_str());
    const auto delayed = RunZirkValues(f);
    ASSERT_EQ(delayed.size(), 4u);
    EXPECT_GT(delayed[1], 1.01 * external[1]);
}

// A well screen whose end is beyond single precision cannot be written to the drawdown
// program's input: the run fails naming the line of the test's "disttop.at" that holds the
// screen's depth (not the drawdown program's private input, which is gone when the run ends),
// for the pumping well's screen and the observation well's alike.
TEST(ZirkDrainage, AScreenThatCannotBeWrittenIsNamedWhereTheTestHoldsIt)
{
    struct Case
    {
        const char* name;
        const char* disttop;
        const char* screen;
        const char* shown;
    };
    const Case cases[] = {
        { "pumping well", "3.4E38 12\r\n", "3.4E38 4\r\n",
            "disttop.at, line 1: the number is out of range (\"3.4E+38\")" },
        { "observation well", "10\r\n3E38\r\n", "10\r\n3.4E38\r\n",
            "disttop.at, line 2: the number is out of range (\"3E+38\")" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeDrainageFixture(f);
        f.app.Write("drainage.at", "#TRUE#\r\n");
        f.test.Write("disttop.at", c.disttop);
        f.test.Write("screen.at", c.screen);
        const std::string err = f.app.path() + "stderr.txt";
        const std::string command
            = "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
        EXPECT_EQ(f.app.Read("stderr.txt"), "zirk: " + f.test.path() + c.shown + "\n");
        EXPECT_FALSE(f.app.Exists("output.atu"));
    }
}

// A value of the test that the drawdown program refuses at its input checks (a screen outside
// the aquifer, a piezometer below it, a well on the pumping well's axis, an unsaturated zone
// it cannot have) is named by the line of the test's file that holds it, not put down to
// "podbor.at". A value beyond any value box passes the checks and stops the computation: it is
// named where it stands, in the test or in zirk's "input.atu"; a computation that stops on
// values a box takes gives the program's own reason.
TEST(ZirkDrainage, AValueTheDrawdownProgramRefusesIsNamedWhereTheTestHoldsIt)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* content;
        const char* shown;
        bool inApp = false; // `file` is zirk's, in the program folder
        bool named = true; // `shown` follows the folder's path
        const char* podbor = " 7 ,\"Unconf\"\r\n\r\n";
    };
    const Case cases[] = {
        { "pumping screen's depth", "disttop.at", "3.4E38 12\r\n",
            "disttop.at, line 1: the number is out of range (\"3.4E+38\")" },
        { "pumping screen's length", "screen.at", "3.4E38 4\r\n",
            "screen.at, line 1: the number is out of range (\"3.4E+38\")" },
        { "observation screen's depth", "disttop.at", "10\r\n3.4E38\r\n",
            "disttop.at, line 2: the number is out of range (\"3.4E+38\")" },
        { "observation screen's length", "screen.at", "10\r\n\r\n3.4E38\r\n",
            "screen.at, line 3: the number is out of range (\"3.4E+38\")" },
        { "piezometer below the aquifer", "disttop.at", "10 30\r\n",
            "disttop.at, line 1: the number is out of range (\"30\")", false, true,
            " 8 ,\"Unconf\"\r\n\r\n" },
        { "well on the pumping well's axis", "distwell.at", "\r\n0\r\n",
            "distwell.at, line 2: the number is out of range (\"0\")" },
        { "negative unsaturated-zone characteristic", "drainpar.at",
            "\"1E5\",\"1E5\",\"-100\",\"10\"\r\n",
            "drainpar.at, line 1: the number is out of range (\"-100\")" },
        { "ACC above AKK", "drainpar.at", "\"1E6\",\"1E5\",\"100\",\"10\"\r\n",
            "drainpar.at, line 1: the number is out of range (\"1000000\")" },
        // Beyond the boxes: a value not finite, too many eigenvalues or iterations.
        { "pumping well's radius at the top of the range", "radius.at", "\r\n3.4E38 .05\r\n",
            "radius.at, line 2: the number is out of range (\"3.4E+38\")" },
        { "thickness at the top of the range", "width.at", "0\r\n3.4E38\r\n20\r\n",
            "width.at, line 2: the number is out of range (\"3.4E+38\")" },
        { "T at the top of the range", "input.atu", " 3.4E38\r\n .5\r\n .0001\r\n .1\r\n .1\r\n",
            "input.atu, line 1: the number is out of range (\"3.4E+38\")", true },
        { "kz at the top of the range", "input.atu", " 2\r\n 3.4E38\r\n .0001\r\n .1\r\n .1\r\n",
            "input.atu, line 2: the number is out of range (\"3.4E+38\")", true },
        { "Ss at the top of the range", "input.atu", " 2 .5\r\n 3.4E38\r\n .1\r\n .1\r\n",
            "input.atu, line 2: the number is out of range (\"3.4E+38\")", true },
        { "T within the range of the boxes", "input.atu",
            " 1E25\r\n .5\r\n .0001\r\n .1\r\n .1\r\n",
            "7 \"Unconf\": no point has a value: DORV-v2: PROGRAM STOPPED BECAUSE THE NUMBER OF "
            "EIGENVALUES EXCEEDS 100000",
            true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeDrainageFixture(f);
        f.app.Write("drainage.at", "#TRUE#\r\n");
        f.app.Write("podbor.at", c.podbor);
        (c.inApp ? f.app : f.test).Write(c.file, c.content);
        const std::string err = f.app.path() + "stderr.txt";
        const std::string command
            = "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
        EXPECT_EQ(f.app.Read("stderr.txt"),
            "zirk: "
                + (!c.named       ? std::string()
                        : c.inApp ? f.app.path()
                                  : f.test.path())
                + c.shown + "\n");
        EXPECT_FALSE(f.app.Exists("output.atu"));
    }
}

// A solver option that the evaluation refuses ("Unconf" variant 4 reads XMAX and NS) is named by
// the line of "moench.opn" that holds it, not by the scheme alone.
TEST(ZirkDrainage, ARefusedSolverOptionIsNamedWhereItStands)
{
    struct Case
    {
        const char* name;
        const char* moench;
        const char* shown;
    };
    const Case cases[] = {
        { "XMAX of 1E300", "1E-6\r\n1E-9\r\n1E-7\r\n1E300\r\n8\r\n",
            "moench.opn, line 4: the number is out of range (\"1E+300\")" },
        { "odd number of terms", "1E-6 1E-9 1E-7 3000 7\r\n",
            "moench.opn, line 1: the number is out of range (\"7\")" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeDrainageFixture(f);
        f.app.Write("drainage.at", "#FALSE#\r\n");
        f.app.Write("podbor.at", " 4 ,\"Unconf\"\r\n\r\n");
        f.app.Write("input.atu", " 2\r\n .5\r\n .0001\r\n .1\r\n");
        f.app.Write("moench.opn", c.moench);
        const std::string err = f.app.path() + "stderr.txt";
        const std::string command
            = "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
        EXPECT_EQ(f.app.Read("stderr.txt"), "zirk: " + f.app.path() + c.shown + "\n");
    }
}

// A value beyond any value box that stops the in-process evaluation ("Unconf" variant 4, no
// drainage) is named by the file and line it was read from, not only by the quantity that could
// not be computed: a step's rate in "dqstep.at" (the next step's takes the rise beyond single
// precision), T or kz in "input.atu", a screen's depth in "disttop.at", the thickness in
// "width.at".
TEST(ZirkDrainage, AValueThatStopsTheEvaluationIsNamedWhereItWasRead)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* content;
        int line;
        bool inApp = false; // `file` is zirk's, in the program folder
        const char* shown = "3.4E+38";
    };
    const Case cases[] = {
        { "a step's rate", "dqstep.at", "2\r\n3.4E38\r\n.001\r\n-3.4E38\r\n20\r\n", 2 },
        { "T", "input.atu", " 3.4E38\r\n .5\r\n .0001\r\n .1\r\n", 1, true },
        { "kz", "input.atu", " 2\r\n -3.4E38\r\n .0001\r\n .1\r\n", 2, true, "-3.4E+38" },
        { "pumping screen's depth", "disttop.at", "3.4E38\r\n12\r\n", 1 },
        { "observation screen's depth", "disttop.at", "10\r\n3.4E38\r\n", 2 },
        { "thickness", "width.at", "0\r\n3.4E38\r\n20\r\n", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolderFixture f;
        MakeDrainageFixture(f);
        f.test.Write("type.at", "0 1 0 0");
        f.test.Write("dqstep.at", "1\r\n1000\r\n20\r\n");
        f.app.Write("drainage.at", "#FALSE#\r\n");
        f.app.Write("podbor.at", " 4 ,\"Unconf\"\r\n\r\n");
        f.app.Write("input.atu", " 2\r\n .5\r\n .0001\r\n .1\r\n");
        (c.inApp ? f.app : f.test).Write(c.file, c.content);
        const std::string err = f.app.path() + "stderr.txt";
        const std::string command
            = "QUELMORA_HOME='" + f.app.path() + "' '" ZIRK_EXECUTABLE "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
        EXPECT_EQ(f.app.Read("stderr.txt"),
            "zirk: " + (c.inApp ? f.app : f.test).path() + c.file + ", line "
                + std::to_string(c.line) + ": the number is out of range (\"" + c.shown + "\")\n");
        EXPECT_FALSE(f.app.Exists("output.atu"));
    }
}

} // namespace
