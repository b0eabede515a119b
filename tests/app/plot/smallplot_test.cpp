// The small plots' computations: default limits with their widening, the points of each kind,
// the scale of typed limits and the walk of grid lines.
#include "app/plot/smallplot.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::plotstyle;

namespace {

// Two observation wells at 10 and 100 m from the first pumping well, three times.
Session Fixture()
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = 2;
    d.TimeCount = 3;
    d.Times.Redim(3);
    d.TimesShown.Redim(3);
    const float t[] = { 0.1f, 1.0f, 10.0f };
    for (int j = 1; j <= 3; ++j)
        d.Times(j) = d.TimesShown(j) = t[j - 1];
    d.Drawdowns.Redim(2, 3);
    const float dd[2][3] = { { 1, 2, 4 }, { 0, MissingValue, 0.5f } };
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            d.Drawdowns(i, j) = dd[i - 1][j - 1];
    d.Distances.Redim(1, 2);
    d.Distances(1, 1) = 10;
    d.Distances(1, 2) = 100;
    d.RateTable.Redim(1, 3);
    for (int j = 1; j <= 3; ++j)
        d.RateTable(1, j) = 50.0f * static_cast<float>(j);
    d.InitialHead = 20;
    return s;
}

const std::vector<bool> Both = { true, true };

} // namespace

TEST(SmallPlotLimits, DefaultsAndTheirWidening)
{
    Session s = Fixture();
    float min, max, step;
    DefaultX(s, SmallKind::S_LgT, Both, 5, min, max, step);
    EXPECT_FLOAT_EQ(min, -1);
    EXPECT_FLOAT_EQ(max, 1);
    DefaultX(s, SmallKind::S_LgTr2, Both, 5, min, max, step);
    EXPECT_FLOAT_EQ(min, -5); // lg(0.1 / 100^2)
    EXPECT_FLOAT_EQ(max, -1); // lg(10 / 10^2)

    // First and last time 100 d on an lg kind: 1.95 to 2.05 by 0.02.
    s.Test.Times(1) = s.Test.Times(3) = 100;
    DefaultX(s, SmallKind::LgS_LgT, Both, 5, min, max, step);
    EXPECT_FLOAT_EQ(min, 1.95f);
    EXPECT_FLOAT_EQ(max, 2.05f);
    EXPECT_NEAR(step, 0.02f, 1e-6);

    // Both limits 0 (t = 1 on an lg kind) are widened by 1; no selected well on a distance kind
    // and n = 0 leave no finite limit, which becomes 0 to 1 before widening.
    s.Test.Times(1) = s.Test.Times(3) = 1;
    DefaultX(s, SmallKind::S_LgT, Both, 4, min, max, step);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 1);
    EXPECT_EQ(step, 0.5f);
    DefaultX(s, SmallKind::S_LgTr2, { false, false }, 5, min, max, step);
    EXPECT_TRUE(std::isfinite(min) && std::isfinite(max) && min < max);
    s.Analysis.TimePower = 0;
    DefaultX(s, SmallKind::S_Tn, Both, 5, min, max, step);
    EXPECT_TRUE(min == 0 && max == 1);

    // All drawdowns 3: -7 to 13 by 2 whatever the grid; nothing drawable: 0 to 1.
    Session flat = Fixture();
    for (int j = 1; j <= 3; ++j)
        flat.Test.Drawdowns(1, j) = 3;
    DefaultY(flat, SmallKind::S_LgT, { true, false }, 7, min, max, step);
    EXPECT_EQ(min, -7);
    EXPECT_EQ(max, 13);
    EXPECT_EQ(step, 2);
    DefaultY(flat, SmallKind::S_LgT, { false, false }, 5, min, max, step);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 1);
    // The ordinate of each kind sets the Y limits; the H kinds count from H0.
    DefaultY(s, SmallKind::H_T, Both, 5, min, max, step);
    EXPECT_EQ(min, 16);
    EXPECT_EQ(max, 20);
    DefaultY(s, SmallKind::Q_LgT, { true }, 5, min, max, step);
    EXPECT_EQ(min, 50);
    EXPECT_EQ(max, 150);
}

// The limits as their boxes hold them (seven significant digits): a value is beyond a limit only
// when its own text at those digits is.
TEST(SmallPlotLimits, AValueIsBeyondALimitOnlyWhereItsTextIs)
{
    struct Case
    {
        float value, min, max;
        bool within;
    };
    const float lg60 = std::log10(60.0f); // 1.7781513, whose limit text is "1.778151"
    const Case cases[] = { { lg60, 1.30103f, 1.778151f, true }, { -lg60, -1.778151f, 0, true },
        { lg60, 1.778151f, 1.30103f, true }, { 1.778152f, 0, 1.778151f, false },
        { 1.7781499f, 1.77815f, 2, true }, { 1.778149f, 1.77815f, 2, false },
        { 123456.74f, 0, 123456.7f, true }, { 123456.8f, 0, 123456.7f, false },
        { 1.0000004e-5f, 0, 1e-5f, true }, { 1.00001e-5f, 0, 1e-5f, false }, { 0.5f, 0, 1, true },
        { std::nanf(""), 0, 1, false } };
    for (const Case& c : cases)
        EXPECT_EQ(WithinLimits(c.value, c.min, c.max), c.within)
            << c.value << " within " << c.min << ".." << c.max;
}

TEST(SmallPlotPoints, DrawableByKind)
{
    Session s = Fixture();
    s.Test.TimesShown(2) = 0;
    struct Case
    {
        SmallKind kind;
        int well, time;
        bool drawable;
        float x, y;
    };
    for (const Case& c : {
             Case { SmallKind::S_LgT, 1, 3, true, 1, 4 },
             Case { SmallKind::S_LgT, 2, 2, false, 0, 0 }, // missing
             Case { SmallKind::LgS_LgT, 2, 1, false, 0, 0 }, // s = 0 on lg(s)
             Case { SmallKind::LgS_LgTr2, 1, 3, true, -1, std::log10(4.0f) },
             Case { SmallKind::S_LgR, 1, 1, true, 1, 1 },
             Case { SmallKind::S_LgR, 1, 2, false, 0, 0 }, // time not shown
             Case { SmallKind::S_Tn, 1, 3, true, 10, 4 },
             Case { SmallKind::H_LgT, 2, 3, true, 1, 19.5f },
             Case { SmallKind::Q_T, 1, 2, true, 1, 100 },
         }) {
        float x = 0, y = 0;
        EXPECT_EQ(PointOf(s, c.kind, c.well, c.time, x, y), c.drawable)
            << int(c.kind) << " " << c.well << " " << c.time;
        if (c.drawable) {
            EXPECT_FLOAT_EQ(x, c.x) << int(c.kind);
            EXPECT_FLOAT_EQ(y, c.y) << int(c.kind);
        }
    }
    // The abscissae taken once per time give the same points.
    for (SmallKind kind : { SmallKind::S_LgT, SmallKind::S_LgTr2, SmallKind::S_LgR,
             SmallKind::LgS_LgT, SmallKind::S_Tn, SmallKind::H_T, SmallKind::Q_LgT }) {
        const std::vector<float> xs = TimeAbscissae(s, kind);
        const int wells = IsRateKind(kind) ? 1 : 2;
        for (int i = 1; i <= wells; ++i)
            for (int j = 1; j <= 3; ++j) {
                float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                EXPECT_EQ(PointOf(s, kind, i, j, x1, y1), PointOf(s, kind, i, j, x2, y2, &xs));
                EXPECT_EQ(x1, x2) << int(kind) << " " << i << " " << j;
            }
    }
    // A distance of 0 or n = 0 gives no finite abscissa: the point is left out.
    float x, y;
    s.Test.Distances(1, 1) = 0;
    EXPECT_FALSE(PointOf(s, SmallKind::S_LgTr2, 1, 1, x, y));
    s.Analysis.TimePower = 0;
    EXPECT_FALSE(PointOf(s, SmallKind::S_Tn, 1, 1, x, y));
}

TEST(SmallPlotAxes, WalkLabelsAndScale)
{
    // 0 to 1 with three grid intervals: four lines, the last exactly on 1.
    const auto walk = AxisWalk(0, 1, 1.0f / 3);
    ASSERT_EQ(walk.size(), 4u);
    EXPECT_EQ(walk.back(), 1.0f);
    const std::string pattern = LabelPattern(2);
    std::vector<std::string> labels;
    for (float v : walk)
        labels.push_back(LabelText(v, pattern));
    EXPECT_EQ(labels, (std::vector<std::string> { "0.00", "0.33", "0.67", "1.00" }));
    EXPECT_EQ(LabelPattern(0), "0");
    EXPECT_EQ(AxisWalk(2, 2, 0).size(), 1u);

    // Equal typed limits are widened; the scale is finite.
    const SmallPlotScale s = ScaleOf(0, 0, 5, 5, 5, 5, 401, 201);
    EXPECT_EQ(s.Xmin, -1);
    EXPECT_EQ(s.Xmax, 1);
    EXPECT_EQ(s.Ymin, -5);
    EXPECT_EQ(s.Ymax, 15);
    EXPECT_EQ(s.kx, 200);
    EXPECT_EQ(XgraphSmall(s, 1), 400);
    EXPECT_EQ(YgraphSmall(s, -5), 200);

    EXPECT_EQ(LimitText(0.5f), ".5");
    EXPECT_EQ(LimitText(-7), "-7");
    EXPECT_EQ(LimitText(1.95f), "1.95");
    EXPECT_EQ(TimeText(0.5f), " .5");
}
