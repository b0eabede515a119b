#include "app/plot/extents.h"
#include "app/plot/plotkinds.h"
#include "core/solutions/theoretical.h"
#include "tests/app/plot/plotfixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::plot;

namespace {

struct Extent
{
    float xmin, xmax, ymin, ymax;
};

Extent ExtentOf(Session& session, const char* name, PlotFrame frame = {})
{
    session.Analysis.PlotName = name;
    DataExtentX(session, frame);
    DataExtentY(session, frame);
    return { frame.Xmin, frame.Xmax, frame.Ymin, frame.Ymax };
}

float lg(double v) { return static_cast<float>(std::log10(v)); }

} // namespace

TEST(DataExtents, KindsOnTheFixture)
{
    struct Case
    {
        const char* name;
        Extent expected;
    };
    // Times 0.01 .. 10 days, all selected but the second; drawdowns 0 .. 2 with one missing.
    const Case cases[] = {
        // Time kinds count every time; zero and negative drawdowns only where no lg is taken.
        { "s - lg(t)", { -2.0f, 1.0f, 0.0f, 2.0f } },
        { "lg(s) - lg(t)", { -2.0f, 1.0f, lg(0.05), lg(2.0) } },
        // Distance kinds count only the selected times (time 2, where well 1 has 0.5, is not).
        { "s - lg(r)", { 1.0f, lg(40.0), 0.0f, 2.0f } },
        { "lg(s) - lg(r)", { 1.0f, lg(40.0), lg(0.05), lg(2.0) } },
        { "s - lg(t / r ^ 2)", { lg(0.01 / 1600.0), lg(10.0 / 100.0), 0.0f, 2.0f } },
        // Only the times after pumping: 10 days, 8 after the stop.
        { "s - lg(t - t0)", { lg(8.0), lg(8.0), 1.2f, 2.0f } },
        { "s - 1 / t ^ 0.5", { static_cast<float>(1.0 / std::sqrt(10.0)), 10.0f, 0.0f, 2.0f } },
        { "Q - t", { 0.0f, 10.0f, 100.0f, 300.0f } },
        { "(s0 - s) - lg(t'')",
            { lg(2.0 * 0.01 / 2.01), lg(20.0 / 12.0), 1.5f - 1.2f, 2.5f - 0.1f } },
        { "(s / s0) - lg(t)", { -2.0f, 1.0f, 0.0f, 0.8f } },
        { "s* - lg(t)", { -2.0f, 1.0f, 0.0f, 76.0f } },
        { "ds - d / t ^ 0.5",
            { static_cast<float>(10.0 / std::sqrt(10.0)),
                static_cast<float>(std::sqrt(1700.0) / 0.1), 0.0f, std::sqrt(1700.0f) * 1.2f } },
        { "lg(s0 / s) - t", { 0.0f, 10.0f, lg(1.25), lg(40.0) } },
    };
    for (const Case& c : cases) {
        Session session = quelmora::testing::PlotFixture();
        const Extent e = ExtentOf(session, c.name);
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(e.xmin, c.expected.xmin);
        EXPECT_FLOAT_EQ(e.xmax, c.expected.xmax);
        EXPECT_FLOAT_EQ(e.ymin, c.expected.ymin);
        EXPECT_FLOAT_EQ(e.ymax, c.expected.ymax);
    }
}

TEST(DataExtents, WellKindCountsShownWellsAndStartsAtZero)
{
    Session session = quelmora::testing::PlotFixture();
    for (int j = 1; j <= 4; ++j)
        for (int o = 1; o <= 3; ++o)
            session.Test.Drawdowns(o, j) = 1.0f + o; // every drawdown positive
    const Extent e = ExtentOf(session, "s - well");
    EXPECT_EQ(e.xmin, 0.0f);
    EXPECT_EQ(e.xmax, 4.0f);
    EXPECT_EQ(e.ymin, 0.0f);
    EXPECT_EQ(e.ymax, 4.0f);
}

TEST(DataExtents, PairKinds)
{
    Session session = quelmora::testing::PlotFixture();
    PlotFrame frame;
    frame.Well1 = 3; // zero drawdown at the first time: that time is left out
    frame.Well2 = 1;
    Extent e = ExtentOf(session, "(s1 / s2) - lg(t)", frame);
    EXPECT_FLOAT_EQ(e.ymin, 2.0f / 1.2f);
    EXPECT_FLOAT_EQ(e.ymax, 2.5f);
    e = ExtentOf(session, "(s1 - s2) - lg(t)", frame);
    EXPECT_FLOAT_EQ(e.ymin, -0.8f);
    EXPECT_FLOAT_EQ(e.ymax, -0.1f);

    // The bisector kinds take the X extent on both axes.
    session.Test.WellCountKind = "Single";
    frame.Well1 = 1;
    frame.Well2 = 3;
    e = ExtentOf(session, "(s1 / s2) - (f1 / f2)", frame);
    EXPECT_LT(e.xmin, e.xmax);
    EXPECT_EQ(e.ymin, e.xmin);
    EXPECT_EQ(e.ymax, e.xmax);
    // A first time at which the theoretical drawdown of Well1 is at most 0.0001 is passed over.
    session.Test.Times(1) = 1e-6f;
    e = ExtentOf(session, "(s1 / s2) - (f1 / f2)", frame);
    auto ratio = [&](float time) {
        float t = time;
        const float f1 = schema::TheoreticalValue(session, 1, t);
        t = time;
        return schema::TheoreticalValue(session, 3, t) / f1;
    };
    // The first counted time (0.1 day) and the last give the two ends, in either order.
    EXPECT_FLOAT_EQ(e.xmin, std::min(ratio(0.1f), ratio(10.0f)));
    EXPECT_FLOAT_EQ(e.xmax, std::max(ratio(0.1f), ratio(10.0f)));

    session.Test.Treatment = 4;
    e = ExtentOf(session, "lg(s0 / s) - lg(f0 / f)", frame);
    EXPECT_EQ(session.Test.Treatment, 1);
    EXPECT_EQ(e.ymin, e.xmin);
}

TEST(DataExtents, StartValuesWhereNothingCounts)
{
    Session session = quelmora::testing::PlotFixture();
    for (int j = 1; j <= 4; ++j)
        for (int o = 1; o <= 3; ++o)
            session.Test.Drawdowns(o, j) = MissingValue;
    Extent e = ExtentOf(session, "s - lg(t)");
    EXPECT_EQ(e.ymin, 1e30f);
    EXPECT_EQ(e.ymax, -1e30f);

    // A kind whose condition does not hold keeps the X start values.
    session = quelmora::testing::PlotFixture();
    session.Test.WellCountKind = "Single";
    e = ExtentOf(session, "s - lg(t' / r' ^ 2)");
    EXPECT_EQ(e.xmin, 1e30f);
    EXPECT_EQ(e.xmax, -1e30f);
    // "s - lg(r')" under a scheme without image distances: 0 and 0.
    session.Analysis.SchemeKey = "Leaky";
    e = ExtentOf(session, "s - lg(r')");
    EXPECT_EQ(e.xmin, 0.0f);
    EXPECT_EQ(e.xmax, 0.0f);
}

TEST(DataExtents, ScannedKindsFollowThePlottedAbscissas)
{
    for (const char* name :
        { "(s / Q) - lg(t')", "(s / Q) - lg(t' / r ^ 2)", "(s / Q) - lg(t' / r' ^ 2)" }) {
        for (const char* rateKind : { "Const", "Var" }) {
            Session session = quelmora::testing::PlotFixture();
            session.Test.RateKind = rateKind;
            PlotFrame frame;
            session.Analysis.PlotName = name;
            DataExtentX(session, frame);
            float lo = 1e30f, hi = -1e30f;
            for (const PlotSeries& s : PlotPoints(session, frame))
                for (size_t j = 1; j < s.Points.size(); ++j)
                    if (s.Points[j].HasX) {
                        lo = std::min(lo, s.Points[j].X);
                        hi = std::max(hi, s.Points[j].X);
                    }
            SCOPED_TRACE(std::string(name) + " " + rateKind);
            EXPECT_EQ(frame.Xmin, lo);
            EXPECT_EQ(frame.Xmax, hi);
        }
    }
}

TEST(DataExtents, ImageProductKindFollowsItsAbscissa)
{
    Session session = quelmora::testing::PlotFixture();
    session.Test.ObsNamesShown(2) = "";
    session.Test.ObsNamesShown(3) = "";
    session.Test.Treatment = 1;
    const Extent e = ExtentOf(session, "s - lg(t' / r')");
    const double te1 = 2.0 * 0.01 / 2.01, ten = 20.0 / 12.0;
    EXPECT_FLOAT_EQ(e.xmin, lg(te1 / 2100.0));
    EXPECT_FLOAT_EQ(e.xmax, lg(ten / 2100.0));
}
