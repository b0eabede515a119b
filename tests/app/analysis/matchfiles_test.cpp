// The matching dialog's files and box checks: "moench.opn", "freq.opn", "curve.at", and the
// texts the limit, frequency, inversion, width and distance boxes show after leaving.
#include "app/analysis/matchfiles.h"
#include "app/analysis/matchrules.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::matching;
using quelmora::testing::TempFolder;

TEST(MatchFiles, SolverOptionsFileIsOneLine)
{
    TempFolder f;
    WriteMoenchFile(f.path(), SolverOptions {});
    EXPECT_EQ(f.Read("moench.opn"), " 1E-06 1E-09 1E-07 3000 8");
    SolverOptions o;
    o.Values = { 2.5e-7, 1e-10, 1e-8, 1000, 12 };
    EXPECT_EQ(MoenchFileText(o), " 2.5E-07 1E-10 1E-08 1000 12");
}

TEST(MatchFiles, CurvePointsFile)
{
    struct Case
    {
        const char* Content; // null: no file
        int Points;
    };
    const Case cases[] = { { nullptr, 50 }, { "75\r\n", 75 }, { "0\r\n", 10 }, { "9", 10 },
        { "", 50 }, { "abc\r\n", 50 }, { "99999999\r\n", 50 } };
    for (const Case& c : cases) {
        TempFolder f;
        if (c.Content)
            f.Write("freq.opn", c.Content);
        EXPECT_EQ(ReadFreqFile(f.path()), c.Points) << (c.Content ? c.Content : "(none)");
    }
    TempFolder f;
    WriteFreqFile(f.path(), "40");
    EXPECT_EQ(f.Read("freq.opn"), "40\r\n");
    EXPECT_EQ(ReadFreqFile(f.path()), 40);
}

TEST(MatchFiles, CurveFileCreatedWhenMissingOrEmpty)
{
    TempFolder f;
    EXPECT_TRUE(EnsureCurveFile(f.path(), 3, "2", 255));
    EXPECT_EQ(f.Read("curve.at"), "2  255\r\n2  255\r\n2  255\r\n");
    EXPECT_FALSE(EnsureCurveFile(f.path(), 3, "4", 0));
    f.Write("curve.at", "");
    EXPECT_TRUE(EnsureCurveFile(f.path(), 1, "3", 65280));
    EXPECT_EQ(f.Read("curve.at"), "3  65280\r\n");
}

TEST(MatchFiles, CurveFileReadPerWell)
{
    TempFolder f;
    f.Write("curve.at", " 3  255 \r\n2,65280\r\nthick red\r\n 1  16711680 \r\n");
    const auto styles = ReadCurveFile(f.path(), 5);
    ASSERT_EQ(styles.size(), 5u);
    EXPECT_EQ(styles[0], (CurveStyleLine { 3, 255 }));
    EXPECT_EQ(styles[1], (CurveStyleLine { 2, 65280 }));
    EXPECT_FALSE(styles[2].has_value()); // unreadable: the default style
    EXPECT_EQ(styles[3], (CurveStyleLine { 1, 16711680 }));
    EXPECT_FALSE(styles[4].has_value()); // past the end
}

TEST(MatchFiles, CurveFileUpdatedForShownWells)
{
    TempFolder f;
    const std::string lines[]
        = { " 1  100 \r\n", " 2  200 \r\n", " 3  300 \r\n", " 4  400 \r\n", " 5  500 \r\n" };
    f.Write("curve.at", lines[0] + lines[1] + lines[2] + lines[3] + lines[4]);
    UpdateCurveFile(f.path(), { false, true, false, true, false }, { { 7, 7 }, { 8, 16711680 } });
    EXPECT_EQ(
        f.Read("curve.at"), lines[0] + " 7  7 \r\n" + lines[2] + " 8  16711680 \r\n" + lines[4]);
    EXPECT_FALSE(f.Exists("curve.at2"));

    // A file shorter than the test: its last line stands for the missing wells.
    f.Write("curve.at", lines[0] + lines[1]);
    UpdateCurveFile(f.path(), { true, false, false, false }, { { 6, 6 } });
    EXPECT_EQ(f.Read("curve.at"), " 6  6 \r\n" + lines[1] + lines[1] + lines[1]);
}

TEST(MatchFiles, BoxChecks)
{
    EXPECT_EQ(FreqPlotText("-37.9"), "37");
    EXPECT_EQ(FreqPlotText("7"), "10");
    EXPECT_EQ(FreqPlotText("abc"), "10");
    EXPECT_EQ(FreqPlotText("1e999"), "10");
    EXPECT_EQ(FreqPlotText("120,7"), "120");

    struct MoenchCase
    {
        int Index;
        const char* Typed;
        const char* Shown;
    };
    const MoenchCase moench[]
        = { { 4, "15", "12" }, { 4, "2.9", "4" }, { 3, "30001", "30000" }, { 3, "1e9", "30000" },
              { 3, "2500.8", "2500" }, { 0, "0", "1e-30" }, { 1, "1,5e-9", "1.5e-9" } };
    for (const MoenchCase& c : moench)
        EXPECT_EQ(MoenchText(c.Index, c.Typed), c.Shown) << c.Index << " " << c.Typed;

    EXPECT_EQ(LimitText("500", false), "30");
    EXPECT_EQ(LimitText("-45", false), "-30");
    EXPECT_EQ(LimitText("500", true), "500");
    EXPECT_EQ(LimitText("0,25", false), "0.25");
    EXPECT_EQ(LineWidthText("0"), "1");
    EXPECT_EQ(LineWidthText("-2"), "1");
    EXPECT_EQ(LineWidthText("3"), "3");
}

TEST(MatchFiles, CurveListsAndDefaultLimits)
{
    EXPECT_TRUE(TimeListKind(PlotKind::S_LgR));
    EXPECT_TRUE(TimeListKind(PlotKind::S_InvD));
    EXPECT_FALSE(TimeListKind(PlotKind::S_LgT));
    EXPECT_TRUE(LimitsInRealUnits(PlotKind::S_LgT, true));
    EXPECT_FALSE(LimitsInRealUnits(PlotKind::S_LgT, false));
    EXPECT_FALSE(LimitsInRealUnits(PlotKind::S_TPowerN, true));
    EXPECT_EQ(
        DefaultLimitTexts(-2, 1, true), std::make_pair(std::string("0.01"), std::string("10")));
    EXPECT_EQ(DefaultLimitTexts(-2, 1, false), std::make_pair(std::string("-2"), std::string("1")));
}
