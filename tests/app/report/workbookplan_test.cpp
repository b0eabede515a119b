#include "app/report/workbookplan.h"
#include "reportsession.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::report;
using quelmora::testing::MakeReportSession;
using quelmora::testing::ReportFacts;
using quelmora::testing::TempFolder;

namespace {

const char* const Obs = "\"x_p1\",\"y_p1\"\r\n-1,.5\r\n0,1.5\r\n/, /\r\n"
                        "\"x_p2\",\"y_p2\"\r\n-1,.25\r\n/, /\r\n";
const char* const Calc = "\"x_c1\",\"y_c1\"\r\n-1,.4\r\n1,2\r\n/, /\r\n"
                         "\"x_c2\",\"y_c2\"\r\n-1,.3\r\n1,1\r\n/, /\r\n";

class WorkbookPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s = MakeReportSession(ReportFacts { .Method = "Line", .Plot = "s - lg(t)" }, folder);
        TestData& t = s.Test;
        t.PumpCount = 1;
        t.ObsCount = 2;
        t.PumpNames.Redim(1);
        t.PumpNames(1) = "w1";
        t.ObsNames.Redim(2);
        t.ObsNames(1) = "p1";
        t.ObsNames(2) = "p2";
        in.GridHeaders = { "t", "p1", "p2" };
        in.ObsText = Obs;
    }
    double Number(const WorkSheet& sheet, int row, int col) const
    {
        const CellValue* v = sheet.At(row, col);
        return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : -999.0;
    }
    TempFolder folder;
    Session s;
    WorkbookInputs in;
};

TEST_F(WorkbookPlanTest, SeriesAreNumberColumnsUnderHeaderAndParameterRows)
{
    in.CalcText = Calc;
    in.ParamList = "T = 250,5 m2/d\r\nS = 1E-04";
    const WorkbookPlan plan = BuildWorkbookPlan(s, in);
    const WorkSheet& c = plan.Chart;
    EXPECT_EQ(c.RedRows, 2);
    EXPECT_EQ(c.GreenFirst, 2);
    EXPECT_EQ(c.GreenLast, 4);
    EXPECT_EQ(std::get<std::string>(*c.At(2, 0)), "T");
    EXPECT_DOUBLE_EQ(Number(c, 2, 1), 250.5);
    EXPECT_EQ(std::get<std::string>(*c.At(2, 2)), "m2/d");
    EXPECT_EQ(c.At(3, 2), nullptr); // a value without a unit
    // Blocks start under the parameters: header names, then numbers.
    EXPECT_EQ(std::get<std::string>(*c.At(4, 0)), "x_p1");
    EXPECT_DOUBLE_EQ(Number(c, 6, 1), 1.5);
    EXPECT_DOUBLE_EQ(Number(c, 5, 6), -1.0); // x of the first calculated block
    const auto& series = plan.Plot.Series;
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series[0].Name, "p1");
    EXPECT_EQ(series[1].Name, "p2");
    EXPECT_TRUE(series[1].MarkerDiamond);
    EXPECT_EQ(series[0].FirstRow, 5);
    EXPECT_EQ(series[0].LastRow, 6);
    EXPECT_EQ(series[2].Name, "Straight-line");
    EXPECT_TRUE(series[2].Calculated && series[2].InLegend);
    EXPECT_FALSE(series[3].InLegend);
    // A drawdown axis over data above 0 starts at 0.
    EXPECT_EQ(plan.Plot.YMinimum, 0.0);
}

// A point's cells hold the numbers its texts in the file read as, exactly: the double nearest
// to each text, whatever number of digits it has.
TEST_F(WorkbookPlanTest, SeriesCellsHoldTheNumbersOfTheFilesTexts)
{
    in.ObsText = "\"x_p1\",\"y_p1\"\r\n-.90309,.688\r\n.123456789012,2.5E-07\r\n/, /\r\n";
    const WorkbookPlan plan = BuildWorkbookPlan(s, in);
    EXPECT_EQ(Number(plan.Chart, 3, 0), -0.90309);
    EXPECT_EQ(Number(plan.Chart, 3, 1), 0.688);
    EXPECT_EQ(Number(plan.Chart, 4, 0), 0.123456789012);
    EXPECT_EQ(Number(plan.Chart, 4, 1), 2.5E-07);
}

TEST_F(WorkbookPlanTest, LogarithmicAxesHoldPowersOfTen)
{
    struct Case
    {
        const char* Plot;
        bool LogX, LogY;
    };
    for (const Case& k : { Case { "s - lg(t)", true, false }, Case { "lg(s) - lg(t)", true, true },
             Case { "s - t", false, false } }) {
        s.Analysis.PlotName = k.Plot;
        in.LogarithmicAxes = true;
        const WorkbookPlan plan = BuildWorkbookPlan(s, in);
        EXPECT_EQ(plan.Plot.LogX, k.LogX) << k.Plot;
        EXPECT_EQ(plan.Plot.LogY, k.LogY) << k.Plot;
        EXPECT_DOUBLE_EQ(Number(plan.Chart, 3, 0), k.LogX ? 0.1 : -1.0) << k.Plot;
        // 10^1.5 as the single the window computes, not its widened binary digits.
        EXPECT_EQ(Number(plan.Chart, 4, 1), k.LogY ? 31.62278 : 1.5) << k.Plot;
    }
}

// A power of ten computed in single precision is written as a single reads: seven significant
// digits at most, though its shortest full-length text runs to eight or nine ("0.0013888906").
TEST_F(WorkbookPlanTest, PowersOfTenHoldSevenDigits)
{
    s.Analysis.PlotName = "lg(s) - lg(t)";
    in.LogarithmicAxes = true;
    in.ObsText = "\"x_p1\",\"y_p1\"\r\n-2.857332,-.90309\r\n-.1249387,.1760913\r\n/, /\r\n";
    const WorkbookPlan plan = BuildWorkbookPlan(s, in);
    struct Case
    {
        int row, col;
        double cell;
    };
    const Case cases[]
        = { { 3, 0, 0.001388891 }, { 3, 1, 0.125 }, { 4, 0, 0.7500001 }, { 4, 1, 1.5 } };
    for (const Case& c : cases)
        EXPECT_EQ(Number(plan.Chart, c.row, c.col), c.cell) << c.row << "," << c.col;
}

TEST_F(WorkbookPlanTest, DataSheetsLeaveMissingValuesEmptyAndStopShortRates)
{
    folder.Write("dd_p.at", ".1, .5, 1E-30\r\n.000694444, .688, .3\r\n");
    folder.Write("dq.at", ".1, 100\r\n"); // shorter than the drawdowns
    folder.Write("dd_r.at", "1.1, 1E-30, .2\r\n");
    s.IsEnglish = false;
    const WorkbookPlan plan = BuildWorkbookPlan(s, in);
    const WorkSheet& p = plan.Pumping;
    EXPECT_EQ(p.Name, "Откачка");
    EXPECT_EQ(std::get<std::string>(*p.At(0, 1)), "w1");
    EXPECT_EQ(std::get<std::string>(*p.At(0, 3)), "p2");
    EXPECT_DOUBLE_EQ(Number(p, 1, 1), 100.0);
    EXPECT_EQ(p.At(1, 3), nullptr);
    EXPECT_EQ(p.At(2, 1), nullptr);
    // The cells hold the numbers as measured, not the singles widened to double.
    EXPECT_EQ(Number(p, 1, 0), 0.1);
    EXPECT_EQ(Number(p, 2, 0), 0.000694444);
    EXPECT_EQ(Number(p, 2, 2), 0.688);
    EXPECT_EQ(Number(p, 2, 3), 0.3);
    const WorkSheet& r = plan.Recovery;
    EXPECT_EQ(r.Name, "Восстановление");
    EXPECT_EQ(r.At(1, 1), nullptr);
    EXPECT_EQ(Number(r, 1, 2), 0.2);
    // No result: no parameter rows, blocks right under the header.
    EXPECT_EQ(plan.Chart.GreenLast, 0);
    EXPECT_EQ(std::get<std::string>(*plan.Chart.At(2, 0)), "x_p1");
}

} // namespace
