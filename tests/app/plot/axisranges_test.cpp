#include "app/plot/axisranges.h"
#include "app/plot/extents.h"
#include "tests/app/plot/plotfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

using namespace quelmora;
using namespace quelmora::plot;

TEST(AxisRanges, RefinedRoundingByWidth)
{
    struct Case
    {
        float min, max;
        float roundedMin, roundedMax;
    };
    const Case cases[] = {
        { 0.37f, 0.82f, 0.3f, 0.9f }, // step 0.1
        { 3.4f, 17.2f, 3.0f, 18.0f }, // step 1
        { 53.2f, 171.0f, 53.0f, 173.0f }, // whole-number start, a multiple of ten wide
        { 0.2f, 1.6f, 0.06f, 1.7f }, // 1 <= w <= 2: each limit to two significant digits
        { -0.82f, -0.37f, -0.9f, -0.3f }, { 250.0f, 980.0f, 200.0f, 1000.0f },
        { 1500.0f, 7300.0f, 1000.0f, 8000.0f }, { 12000.0f, 87000.0f, 10000.0f, 90000.0f },
        { 0.012f, 0.047f, 0.01f, 0.05f }, { 0.0012f, 0.0047f, 0.001f, 0.005f },
        { 0.00012f, 0.00047f, 0.0001f, 0.0005f },
        { 0.0f, 150000.0f, 0.0f, 165000.0f }, // w >= 100 000: whole numbers
        { 1.0f, 1.00005f, 1.0f, 1.0f }, // w < 0.0001: both limits round onto 1
    };
    for (const Case& c : cases) {
        float min = c.min, max = c.max;
        RoundRange(min, max, (max - min) / 10.0f);
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max));
        EXPECT_NEAR(min, c.roundedMin, 1e-6 * std::max(1.0f, std::fabs(c.roundedMin)));
        EXPECT_NEAR(max, c.roundedMax, 1e-6 * std::max(1.0f, std::fabs(c.roundedMax)));
    }
}

TEST(AxisRanges, RoundingHelpers)
{
    EXPECT_FLOAT_EQ(RoundLimitDigits(1.6f, 1, 0.14f), 1.7f);
    EXPECT_FLOAT_EQ(RoundLimitDigits(0.2f, -1, 0.14f), 0.06f);
    EXPECT_FLOAT_EQ(RoundLimitDigits(5.0f, 1, 0.0f), 5.0f); // n = 1 for 5
    EXPECT_FLOAT_EQ(RoundLimitDigits(1.0f, 1, 0.004f), 1.0f); // n = 2 for 1: 100.4 -> 100
    EXPECT_FLOAT_EQ(RoundLimitDigits(0.05f, 1, 0.0f), 0.05f); // n = 3 for 0.05
    EXPECT_FLOAT_EQ(RoundLimitDigits(12.5f, 1, 0.0f), 12.0f); // half to even
    float min = -2.5f, max = 3.5f;
    RoundRangeToStep(min, max, 2.0f);
    EXPECT_EQ(min, -4.0f);
    EXPECT_EQ(max, 4.0f);
    EXPECT_EQ(RoundToDecade(std::log10(0.0035f), Decade::Down), -3.0f);
    EXPECT_EQ(RoundToDecade(std::log10(2.9f), Decade::Up), 1.0f);
    EXPECT_EQ(RoundToDecade(-2.0f, Decade::Down), -2.0f); // a decade stays
    EXPECT_EQ(RoundToDecade(-12.0f, Decade::Up), -9.0f);
    EXPECT_EQ(RoundToDecade(-12.0f, Decade::Down), -10.0f);
}

namespace {

// A session whose "s - lg(r)" X extent is lg r of its shown wells.
Session DistancePlot(float r)
{
    Session s = quelmora::testing::PlotFixture();
    s.Analysis.PlotName = "s - lg(r)";
    s.Test.Distances(1, 1) = r;
    s.Test.ObsNamesShown(2) = s.Test.ObsNamesShown(3) = "";
    return s;
}

} // namespace

TEST(AxisRanges, DegenerateAndMissingExtents)
{
    PlotFrame f;
    Session s = DistancePlot(1e5f);
    minmaxX(s, f, {});
    EXPECT_NEAR(f.Xmin, 4.875f, 1e-5);
    EXPECT_NEAR(f.Xmax, 5.125f, 1e-5);
    EXPECT_NEAR(f.dX, 0.125f, 1e-6);
    s = DistancePlot(1.0f);
    minmaxX(s, f, {});
    EXPECT_FLOAT_EQ(f.Xmin, -0.025f);
    EXPECT_FLOAT_EQ(f.Xmax, 0.025f);
    EXPECT_FLOAT_EQ(f.dX, 0.025f);

    // A refined range whose limits round onto one value keeps the data extent.
    s = DistancePlot(10.0f);
    s.Test.ObsNamesShown(2) = s.Test.ObsNames(2);
    s.Test.Distances(1, 2) = 10.00115f;
    minmaxX(s, f, { true, false });
    EXPECT_EQ(f.Xmin, 1.0f);
    EXPECT_GT(f.Xmax, f.Xmin);
    EXPECT_GT(f.dX, 0.0f);

    // An abscissa rule that does not apply: a plain window, never an inverted one.
    s = quelmora::testing::PlotFixture();
    s.Test.WellCountKind = "Single";
    s.Analysis.PlotName = "s - lg(t' / r' ^ 2)";
    minmaxX(s, f, {});
    EXPECT_EQ(f.Xmin, 0.0f);
    EXPECT_EQ(f.Xmax, 1.0f);

    // No counted drawdown: 0 to 1 by 0.1, on the lg kinds as on the others.
    for (const char* name : { "s - lg(t)", "lg(s) - lg(t)", "(s1 - s2) - lg(t)" }) {
        s = quelmora::testing::PlotFixture();
        for (int o = 1; o <= 3; ++o)
            for (int j = 1; j <= 4; ++j)
                s.Test.Drawdowns(o, j) = MissingValue;
        s.Analysis.PlotName = name;
        minmaxY(s, f, {});
        EXPECT_EQ(f.Ymax, 1.0f) << name;
        EXPECT_LT(f.Ymin, f.Ymax) << name;
        if (std::string(name) == "s - lg(t)") {
            EXPECT_EQ(f.Ymin, 0.0f);
            EXPECT_FLOAT_EQ(f.dY, 0.1f);
        }
    }

    // A flat Y extent: 10 either side, interval 2.
    s = quelmora::testing::PlotFixture();
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    f.Well1 = f.Well2 = 1;
    minmaxY(s, f, {});
    EXPECT_EQ(f.Ymin, -10.0f);
    EXPECT_EQ(f.Ymax, 10.0f);
    EXPECT_EQ(f.dY, 2.0f);
}

TEST(AxisRanges, LogarithmicTimeAxis)
{
    Session s = quelmora::testing::PlotFixture();
    s.Test.Times(1) = 0.0035f;
    s.Test.Times(4) = 2.9f;
    s.Analysis.PlotName = "s - lg(t)";
    PlotFrame f;
    minmaxX(s, f, { true, true });
    EXPECT_EQ(f.Xmin, -3.0f);
    EXPECT_EQ(f.Xmax, 1.0f);
    EXPECT_FLOAT_EQ(f.dX, 0.4f);
    minmaxX(s, f, { true, false }); // w about 2.92: the step-1 row gives the same
    EXPECT_EQ(f.Xmin, -3.0f);
    EXPECT_EQ(f.Xmax, 1.0f);
    minmaxX(s, f, {}); // default mode: the data extent itself, ten intervals
    EXPECT_FLOAT_EQ(f.Xmin, std::log10(0.0035f));
    EXPECT_FLOAT_EQ(f.dX, (std::log10(2.9f) - std::log10(0.0035f)) / 10.0f);
}

TEST(AxisRanges, YFloorsByKind)
{
    Session s = quelmora::testing::PlotFixture();
    for (int o = 1; o <= 3; ++o)
        for (int j = 1; j <= 4; ++j)
            s.Test.Drawdowns(o, j) = 1.7f + 0.1f * static_cast<float>(o + j);
    PlotFrame f;
    s.Analysis.PlotName = "s - lg(t)";
    minmaxY(s, f, {});
    EXPECT_EQ(f.Ymin, 0.0f);

    s.Analysis.PlotName = "lg(s) - lg(t)";
    minmaxY(s, f, {});
    const float lo = std::log10(1.9f), hi = std::log10(2.4f);
    EXPECT_NEAR(f.Ymin, lo - (hi - lo) / 40.0f, 1e-6);
    EXPECT_NEAR(f.Ymax, hi, 1e-6);

    s = quelmora::testing::PlotFixture();
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    f.Well1 = 3;
    f.Well2 = 1;
    minmaxY(s, f, {});
    EXPECT_FLOAT_EQ(f.Ymin, -0.8f); // a negative difference keeps the axis below 0

    s.Analysis.SchemeKey = "Slug test";
    s.Analysis.PlotName = "(s / s0) - lg(t)";
    for (bool refined : { false, true }) {
        minmaxY(s, f, { refined, false });
        EXPECT_EQ(f.Ymin, 0.0f);
        EXPECT_EQ(f.Ymax, 1.0f);
        EXPECT_FLOAT_EQ(f.dY, 0.1f);
    }
}

TEST(AxisRanges, WellPlotHeadroomAndRefinedY)
{
    Session s = quelmora::testing::PlotFixture();
    s.Analysis.PlotName = "s - well";
    PlotFrame f;
    minmaxX(s, f, { true, false });
    EXPECT_EQ(f.Xmin, 0.0f); // never refined
    EXPECT_EQ(f.Xmax, 4.0f);
    minmaxY(s, f, {});
    EXPECT_FLOAT_EQ(f.dY, 0.2f);
    EXPECT_FLOAT_EQ(f.Ymax, 2.2f); // one interval of headroom
    s.Test.Drawdowns(1, 4) = 2.35f;
    minmaxY(s, f, { true, false });
    EXPECT_EQ(f.Ymin, 0.0f);
    EXPECT_EQ(f.Ymax, 3.0f); // 2 < w < 20: whole numbers
    EXPECT_FLOAT_EQ(f.dY, 0.3f);
}

TEST(AxisRanges, BisectorKindsShareRangeAndInterval)
{
    Session s = quelmora::testing::PlotFixture();
    s.Test.WellCountKind = "Single";
    s.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    PlotFrame f;
    f.Well1 = 1;
    f.Well2 = 3;
    minmaxX(s, f, {});
    minmaxY(s, f, {});
    EXPECT_EQ(f.Ymin, f.Xmin);
    EXPECT_EQ(f.Ymax, f.Xmax);
    EXPECT_EQ(f.dY, f.dX);
}

TEST(AxisRanges, DialogTexts)
{
    PlotFrame f;
    f.Xmin = -0.025f;
    f.Xmax = 1234567.0f;
    f.dX = 0.1f;
    const AxisTexts x = PlotX_to_Axis(f);
    EXPECT_EQ(x.Min, "-0.025");
    EXPECT_EQ(x.Max, "1234567");
    EXPECT_EQ(x.Step, "0.1");

    AxesUser(f, { "2,5", "12.5 m", "abc" }, { "-1", ".5", "1e-2" });
    EXPECT_EQ(f.Xmin, 2.0f); // a comma ends the number
    EXPECT_EQ(f.Xmax, 12.5f);
    EXPECT_EQ(f.dX, 0.0f);
    EXPECT_EQ(f.Ymin, -1.0f);
    EXPECT_EQ(f.Ymax, 0.5f);
    EXPECT_FLOAT_EQ(f.dY, 0.01f);
}

// The worked examples of the significant-digit rounding: how many digits a limit below 10 keeps
// decides where the moved limit lands.
TEST(AxisRanges, RoundLimitDigitsExamples)
{
    struct Row
    {
        float v;
        int direction;
        float interval;
        float expected;
    };
    const Row rows[] = {
        { 1.0f, 1, 0.15f, 1.15f }, // n = 2 for v = 1: 115 stays, not 11.5 -> 12
        { 5.0f, 1, 0.26f, 5.3f }, // n = 1 for v = 5: 52.6 -> 53
        { 0.05f, 1, 0.0012f, 0.051f }, // n = 3 for v = 0.05: 51.2 -> 51
        { 9.9f, -1, 0.0f, 9.9f }, // just below 10: still two digits
        { 10.0f, 1, 0.6f, 11.0f }, // from 10 on whole numbers
        { 0.5f, -1, 0.125f, 0.38f }, // 37.5 -> 38, the half to the even neighbour
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(RoundLimitDigits(r.v, r.direction, r.interval), r.expected)
            << r.v << " " << r.direction << " " << r.interval;
}

// The bottom of the Y axis by kind: a fortieth of the range below the data on the lg(s) kinds,
// the data minimum itself on the two difference kinds (a negative difference stays visible), 0 on
// every other kind. Drawdowns grow with the well's number, so well 1 minus well 3 is negative.
TEST(AxisRanges, YFloorByKindTable)
{
    enum Floor { Below, Data, Zero };
    const std::pair<const char*, Floor> rows[] = {
        { "lg(s) - lg(t)", Below },
        { "lg(s) - lg(t / r ^ 2)", Below },
        { "lg(s) - lg(r)", Below },
        { "(s1 - s2) - lg(t)", Data },
        { "(s1* - s2*) - lg(t)", Data },
        { "s - lg(t)", Zero },
        { "s* - lg(t)", Zero },
        { "s - lg(t / r ^ 2)", Zero },
        { "(s / Q) - lg(t)", Zero },
    };
    for (const auto& [kind, floor] : rows) {
        Session s = quelmora::testing::PlotFixture();
        for (int o = 1; o <= 3; ++o)
            for (int j = 1; j <= 4; ++j)
                s.Test.Drawdowns(o, j) = 1.0f + 0.1f * static_cast<float>(o * j);
        s.Analysis.PlotName = kind;
        PlotFrame extent;
        extent.Well1 = 1;
        extent.Well2 = 3;
        PlotFrame f = extent;
        DataExtentY(s, extent);
        minmaxY(s, f, {});
        const float g = std::fabs(extent.Ymax - extent.Ymin) / 40.0f;
        const float expected = floor == Below ? extent.Ymin - g
            : floor == Data                   ? extent.Ymin
                                              : 0.0f;
        EXPECT_FLOAT_EQ(f.Ymin, expected) << kind;
        if (floor == Data)
            EXPECT_LT(f.Ymin, 0.0f) << kind;
        else
            EXPECT_GT(extent.Ymin, 0.0f) << kind << ": the fixture must tell the floors apart";
    }
}
