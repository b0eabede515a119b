/*
 * Checks the text handling of a quick X/Y series and the arithmetic of its small plot, with no
 * window open. Typed or pasted text becomes rows of strings that carry their own logarithms; the
 * automatic ranges read those columns, a range yields its ticks, and the ticks are turned into
 * labels by one shared pattern. Undefined values are expected to come out as empty strings or
 * empty lists, not as NaN.
 */
#include "app/quick/series.h"
#include "app/quick/smallplotframe.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quelmora::quick;

TEST(QuickSeries, ThirtyGeometricValuesUpToTheTypedOne)
{
    // Thirty values have 29 gaps between 0.0001 and the argument, so for 1 each value is
    // 10^(4/29), about 1.374, times the one before.
    const auto up = SeriesAbscissae(1.0f);
    ASSERT_EQ(up.size(), 30u);
    EXPECT_FLOAT_EQ(up.front(), 0.0001f);
    EXPECT_NEAR(up.back(), 1.0f, 1e-6);
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_NEAR(up[i] / up[i - 1], std::pow(10.0, 4.0 / 29), 1e-6);
    const auto down = SeriesAbscissae(0.00001f); // below the start: a falling series
    EXPECT_GT(down.front(), down.back());
    const auto zero = SeriesAbscissae(0.0f); // ratio 0: the start, then zeros
    EXPECT_EQ(zero[0], 0.0001f);
    EXPECT_EQ(zero[1], 0.0f);
    EXPECT_TRUE(SeriesAbscissae(-3.0f).empty()); // no real ratio: no values, no NaN
}

TEST(QuickSeries, RowsCarryLogarithmsOfPositiveValuesOnly)
{
    // Whole logarithms have a known text (lg 0.01 is -2). The others go through LgText, so the
    // rows are checked without fixing how many digits it prints.
    EXPECT_EQ(
        MakeSeriesRow(3, "0.01", "15.4"), (SeriesRow { "3", "0.01", "15.4", "-2", LgText(15.4) }));
    EXPECT_EQ(MakeSeriesRow(1, "0.0001", ""), (SeriesRow { "1", "0.0001", "", "-4", "" }));
    EXPECT_EQ(MakeSeriesRow(2, "1", "-0.5"), (SeriesRow { "2", "1", "-0.5", "0", "" }));
    // Only X and Y are copied. The Tab stays even where Y is empty, and the last row also ends in
    // CR LF.
    EXPECT_EQ(SeriesCopyText({ MakeSeriesRow(1, "0.0001", "2"), MakeSeriesRow(2, "1", "") }),
        "0.0001\t2\r\n1\t\r\n");
}

TEST(QuickSeries, PastedTextSplitsAtAnyLineEndAndAnyRunOfBlanksAndTabs)
{
    struct Case
    {
        const char* name;
        const char* text;
        SeriesRows rows;
    };
    const Case cases[] = {
        { "CR LF, blank and Tab", "1 2\r\n3\t 4\r\n",
            { { "1", "1", "2", "0", LgText(2) }, { "2", "3", "4", LgText(3), LgText(4) } } },
        { "decimal comma", "0,5 1,5", { { "1", "0.5", "1.5", LgText(0.5), LgText(1.5) } } },
        { "LF only", "10\t100\n1000\t10000\n",
            { { "1", "10", "100", "1", "2" }, { "2", "1000", "10000", "3", "4" } } },
        { "CR only", "10 100\r1000 10000",
            { { "1", "10", "100", "1", "2" }, { "2", "1000", "10000", "3", "4" } } },
        { "leading Tab moves the fields right", "\t5 6", { { "1", "", "5", "6", LgText(5) } } },
        { "leading blanks dropped, extra fields dropped", "   10 100 7 8 9",
            { { "1", "10", "100", "1", "2" } } },
        { "third and fourth fields stay where X and Y are not positive", "0 -1 7 8",
            { { "1", "0", "-1", "7", "8" } } },
        { "one field", "10", { { "1", "10", "", "1", "" } } },
        { "no line end: one row", "1 2", { { "1", "1", "2", "0", LgText(2) } } },
        { "nothing", "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastedRows(c.text), c.rows) << c.name;
}

TEST(QuickPlotFrame, PixelsAndValuesConvertBothWays)
{
    SmallPlotFrame f;
    f.XMin = -4;
    f.XMax = 0;
    f.YMin = 0;
    f.YMax = 20;
    // 401 by 201 pixels span 400 by 200 pixel steps, so X gets 100 pixels per unit and Y 10. Pixel
    // rows count downwards, which puts the maximum of Y at 0.
    f.SetScales(401, 201);
    EXPECT_DOUBLE_EQ(f.XToPixel(-4), 0);
    EXPECT_DOUBLE_EQ(f.XToPixel(0), 400);
    EXPECT_DOUBLE_EQ(f.YToPixel(20), 0);
    EXPECT_DOUBLE_EQ(f.YToPixel(0), 200);
    for (double v : { -3.3, -1.0, -0.25 })
        EXPECT_NEAR(f.PixelToX(f.XToPixel(v)), v, 1e-12);
    for (double v : { 0.5, 7.0, 19.9 })
        EXPECT_NEAR(f.PixelToY(f.YToPixel(v)), v, 1e-12);
}

TEST(QuickPlotFrame, RangesWidenWhenDegenerateAndTicksEndExactlyAtTheMaximum)
{
    struct Case
    {
        const char* name;
        AxisRange got;
        double min, max;
    };
    // A typed minimum above the maximum gives way to 0, and the bounds stay in rising order: 5 and
    // 3 give 0 to 3, -1 and -3 give -3 to 0.
    const Case cases[] = {
        { "typed min above max", ManualRange(5, 3), 0, 3 },
        { "typed min above a negative max", ManualRange(-1, -3), -3, 0 },
        { "zero width at 0", Widened(0, 0), 0, 1 },
        { "zero width above 0", Widened(2, 2), 0, 2 },
        { "ordinary", ManualRange(1, 6), 1, 6 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.got.Min, c.min) << c.name;
        EXPECT_DOUBLE_EQ(c.got.Max, c.max) << c.name;
        EXPECT_DOUBLE_EQ(c.got.Step, (c.max - c.min) / 5) << c.name;
    }
    // Bounds such as 15.4019 and 0.7 are not whole multiples of a binary step, so ticks summed
    // step by step could miss them by a rounding error. The ends are compared exactly for that
    // reason.
    for (const AxisRange& r : { Widened(-4, 0), Widened(0, 15.4019f), Widened(0.1, 0.7) }) {
        const auto ticks = TickValues(r);
        ASSERT_EQ(ticks.size(), 6u);
        EXPECT_EQ(ticks.front(), r.Min);
        EXPECT_EQ(ticks.back(), r.Max);
    }
    EXPECT_TRUE(TickValues(AxisRange { 0, -1e37, 2e36 }).empty()); // no value: no tick
}

TEST(QuickPlotFrame, AutomaticRangesComeFromTheSeriesColumns)
{
    const SeriesRows rows = { { "1", "0.0001", "", "-4", "" },
        { "2", "0.01", "3", "-2", LgText(3) }, { "3", "1", "15", "0", LgText(15) } };
    // With a linear Y, the first row counts although its Y is empty, so X starts at -4.
    const AxisRange logX = AutoRangeX(rows, true, false);
    EXPECT_EQ(logX.Min, -4);
    EXPECT_EQ(logX.Max, 0);
    const AxisRange logXY = AutoRangeX(rows, true, true); // the first row with both logarithms
    EXPECT_EQ(logXY.Min, -2);
    const AxisRange linearX = AutoRangeX(rows, false, false);
    EXPECT_EQ(linearX.Min, 0);
    EXPECT_EQ(linearX.Max, 1);
    const AxisRange linearY = AutoRangeY(rows, false);
    EXPECT_EQ(linearY.Min, 0);
    EXPECT_EQ(linearY.Max, 15);
    const AxisRange logY = AutoRangeY(rows, true);
    EXPECT_NEAR(logY.Min, std::log10(3.0), 1e-6);
    EXPECT_NEAR(logY.Max, std::log10(15.0), 1e-6);
}

TEST(QuickPlotFrame, LabelsUseTheExponentFormOutsideTheReadableRange)
{
    // The second argument picks the form for the whole axis: 0 and 20000 give exponents, 15.4
    // plain decimals.
    const std::string wide = LabelPattern(2, 0);
    std::vector<std::string> labels;
    for (double x : TickValues(Widened(-4, 0)))
        labels.push_back(LabelText(x, wide));
    EXPECT_EQ(labels,
        (std::vector<std::string> {
            "-4.00e+00", "-3.20e+00", "-2.40e+00", "-1.60e+00", "-8.00e-01", "0.00e+00" }));
    EXPECT_EQ(LabelText(3.08, LabelPattern(2, 15.4)), "3.08");
    EXPECT_EQ(LabelText(20000, LabelPattern(1, 20000)), "2.0e+04");
    EXPECT_EQ(LabelText(3, LabelPattern(0, 15.4)), "3.");
    // The last argument tells that the value is a logarithm already: -2 is read back as 0.01.
    EXPECT_EQ(ReadoutText("x", -2, true), "x = 0.01;     lg(x) = -2");
    EXPECT_EQ(ReadoutText("y", 100, false), "y = 100;     lg(y) = 2");
    EXPECT_EQ(ReadoutText("y", -1, false), "y = -1;     lg(y) = 0");
}
