/*
 * Checks the coordinates that plot kinds give to measured points, and the rate and distance sums
 * behind them. A table of hand-worked cases drives PointX and PointY one point at a time, through
 * a session that holds the data and a frame that holds the current well, time and pair. Further
 * tests compare the whole-plot pass, PlotPoints, with those single readings and with the sums, so
 * a change to shared work in that pass shows up as a difference. The rest covers the edges: hidden
 * wells, missing values, zero distances, no pumping wells and few reflections.
 */
#include "app/plot/plotkinds.h"
#include "app/plot/sums.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/theoretical.h"
#include "tests/app/plot/plotfixture.h"

#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace quelmora;
using namespace quelmora::plot;

namespace {

// Expected values are worked in double, so their own rounding stays far below the tolerance
// allowed for the float results.
double lg(double v) { return std::log10(v); }

// Fixture geometry: r from pumping well 1 is 10, 20, 40 m; the image of pumping well 1 across
// the boundary is sqrt(r^2 + 4 dp do) away: 210 m from observation well 1; that of pumping well
// 2 sqrt(900 + 4 * 200 * 110) from it.
const double Image11 = 210.0;
const double Image21 = std::sqrt(900.0 + 4.0 * 200.0 * 110.0);
// Rate-weighted geometric mean distance of observation well 1 (rates 100 and 200).
const double Equiv1 = std::exp((100.0 * std::log(10.0) + 200.0 * std::log(30.0)) / 300.0);
// Equivalent recovery time at t' = 1 day after 2 days of pumping.
const double Te = 2.0 / 3.0;

using Setup = std::function<void(Session&, PlotFrame&)>;
void Single(Session& s, PlotFrame&) { s.Test.WellCountKind = "Single"; }
void Var(Session& s, PlotFrame&) { s.Test.RateKind = "Var"; }
void SingleConst(Session& s, PlotFrame&) { s.Test.WellCountKind = "Single"; }
// With pumping of 2 days and t' = 1, treatment 1 plots lg((1 + 2) / 1) = lg(3), and treatment 2
// plots lg(1 * 2 / (1 + 2)) = lg(2/3). With delayed rates well 2, started at day 0.05, has its own
// terms: 2.95 in place of 3 and 1.95 / 2.95 in place of 2/3. The captures are by value because the
// returned function outlives the arguments.
Setup TreatmentIs(int t, bool delayed = false)
{
    return [=](Session& s, PlotFrame&) {
        s.Test.Treatment = static_cast<uint8_t>(t);
        s.Test.RateDelay = delayed;
    };
}
// The pointer itself is captured, not the text, so key must outlive the setup; the string literals
// passed in the table do.
Setup SchemeIs(const char* key, bool single = false)
{
    return [=](Session& s, PlotFrame&) {
        s.Analysis.SchemeKey = key;
        if (single)
            s.Test.WellCountKind = "Single";
    };
}
// The abscissa is t to the power 1 / p: at t = 10, p = 2 gives sqrt(10) and p = 0.5 gives 100.
Setup PowerIs(float p)
{
    return [=](Session& s, PlotFrame&) { s.Analysis.TimePower = p; };
}
// The pair lives in the frame, not the session. Order matters for differences, 1.0 - 0.6 = 0.4 for
// wells 1 and 3, while the ratio kind gives the second well over the first, 0.6 / 1.0.
Setup Pair(int w1, int w2)
{
    return [=](Session&, PlotFrame& f) {
        f.Well1 = static_cast<int16_t>(w1);
        f.Well2 = static_cast<int16_t>(w2);
    };
}

// One point of one plot kind with its expected coordinates. X and Y are independent: a missing
// drawdown leaves X valid, and a kind without an abscissa can still have a Y.
struct Case
{
    const char* name;
    Setup setup;
    int well;
    int time;
    std::optional<double> x; // nothing: the point has no X
    std::optional<double> y; // nothing: the point has no Y
};

// Every plot kind on the fixture (Multi wells at constant rate and Treatment 0 unless set).
const std::vector<Case>& Cases()
{
    // In the step sums each change of rate counts from its own start. At t = 1 well 1 gives 100 *
    // lg(1) + 200 * lg(1 - 0.5), and the single step of well 2 counts from day 0 and adds lg(1) =
    // 0, hence 200 * lg(0.5) / 500. The constant-rate sum uses the start times instead: 100 *
    // lg(1) + 200 * lg(0.95), over 300.
    static const std::vector<Case> cases = {
        { "s - lg(t)", nullptr, 1, 3, 0.0, 1.0 },
        { "s - lg(t)", nullptr, 2, 2, -1.0, std::nullopt },
        { "lg(s) - lg(t)", nullptr, 1, 2, -1.0, lg(0.5) },
        { "lg(s) - lg(t)", nullptr, 3, 1, -2.0, std::nullopt },
        { "s - t ^ n", PowerIs(2.0f), 1, 4, std::sqrt(10.0), 2.0 },
        { "s - t ^ n", PowerIs(0.5f), 1, 4, 100.0, 2.0 },
        { "s - 1 / t ^ 0.5", nullptr, 1, 2, 1.0 / std::sqrt(0.1), 0.5 },
        { "s - lg(t / r ^ 2)", nullptr, 2, 3, lg(1.0 / 400.0), 0.8 },
        { "lg(s) - lg(t / r ^ 2)", nullptr, 2, 2, lg(0.1 / 400.0), std::nullopt },
        { "s - lg(t / r' ^ 2)", nullptr, 1, 3, lg(1.0 / (Equiv1 * Equiv1)), 1.0 },
        { "s - lg(t / r' ^ 2)", SchemeIs("Theis-I"), 1, 3, std::nullopt, 1.0 },
        { "s - lg(t / r')", Single, 1, 3, lg(1.0 / (Image11 * 10.0)), 1.0 },
        { "s - lg(t / r')", nullptr, 1, 3,
            lg(1.0
                / std::exp(
                    (100.0 * std::log(Image11 * 10.0) + 200.0 * std::log(Image21 * 30.0)) / 300.0)),
            1.0 },
        { "s - lg(t - t0)", nullptr, 1, 4, lg(8.0), 2.0 },
        { "s - lg(t - t0)", nullptr, 1, 1, -0.1, 0.1 }, // a tenth of the window left of Xmin
        { "s - lg(t')", TreatmentIs(1), 1, 3, lg(3.0), 1.0 },
        { "s - lg(t')", TreatmentIs(2), 1, 3, lg(Te), 1.0 },
        { "s - lg(t')", TreatmentIs(0), 1, 3, std::nullopt, 1.0 },
        { "s - lg(t')", TreatmentIs(1, true), 1, 3, 100.0 * lg(3.0) + 200.0 * lg(2.95), 1.0 },
        { "s - lg(t')", TreatmentIs(2, true), 1, 3,
            (100.0 * lg(Te) + 200.0 * lg(1.95 / 2.95)) / 300.0, 1.0 },
        { "s - lg(t' / r ^ 2)", TreatmentIs(1), 1, 3, lg(Te / 100.0), 1.0 },
        { "s - lg(t' / r' ^ 2)", TreatmentIs(1), 1, 3, lg(Te / (Equiv1 * Equiv1)), 1.0 },
        { "s - lg(t' / r' ^ 2)", TreatmentIs(2, true), 1, 3,
            (100.0 * lg(Te) + 200.0 * lg(1.95 / 2.95)) / 300.0
                - 2.0 * (100.0 * lg(10.0) + 200.0 * lg(30.0)) / 300.0,
            1.0 },
        { "s - lg(t' / r' ^ 2)", TreatmentIs(1, true), 1, 3, std::nullopt, 1.0 },
        { "s - lg(t' / r')", TreatmentIs(1), 1, 3, lg(Te / (Image11 * 10.0)), 1.0 },
        { "(s0 - s) - lg(t'')", nullptr, 1, 3, lg(Te), 1.5 },
        { "(s0 / s) - lg(t)", nullptr, 1, 2, -1.0, 5.0 },
        { "(s0 / s) - lg(t)", nullptr, 3, 1, -2.0, std::nullopt },
        { "(s / s0) - lg(t)", nullptr, 1, 2, -1.0, 0.2 },
        { "lg(s0 / s) - t", nullptr, 1, 2, 0.1, lg(5.0) },
        { "lg(s0 / s) - t", nullptr, 3, 1, 0.01, std::nullopt },
        { "s* - lg(t)", nullptr, 1, 3, 0.0, 39.0 },
        { "s* - lg(t / r ^ 2)", nullptr, 2, 3, lg(1.0 / 400.0), (40.0 - 0.8) * 0.8 },
        { "s* - lg(r)", nullptr, 1, 3, 1.0, 39.0 },
        { "s* - lg(r)", nullptr, 1, 2, 1.0, std::nullopt }, // time 2 not selected
        { "s* - lg(t')", TreatmentIs(1), 1, 3, lg(3.0), 39.0 },
        { "s* - lg(t' / r ^ 2)", TreatmentIs(2), 1, 3, lg(Te / 100.0), 39.0 },
        { "lg(s*) - lg(t)", nullptr, 1, 3, 0.0, lg(39.0) },
        { "lg(s*) - lg(t)", nullptr, 3, 1, -2.0, std::nullopt },
        { "lg(s*) - lg(t / r ^ 2)", nullptr, 1, 3, -2.0, lg(39.0) },
        { "s - lg(r)", nullptr, 3, 1, lg(40.0), 0.0 },
        { "s - lg(r)", nullptr, 3, 2, lg(40.0), std::nullopt },
        { "lg(s) - lg(r)", nullptr, 1, 3, 1.0, 0.0 },
        { "lg(s) - lg(r)", nullptr, 3, 1, lg(40.0), std::nullopt },
        { "s - lg(r')", nullptr, 1, 3, lg(Equiv1), 1.0 },
        { "s - lg(r')", SchemeIs("Theis-I", true), 1, 3, lg(Image11 / 10.0), 1.0 },
        { "s - lg(r')", SchemeIs("Theis-I"), 1, 3,
            100.0 * lg(Image11 / 10.0) + 200.0 * lg(Image21 / 30.0), 1.0 },
        { "s - lg(r')", SchemeIs("Theis-II", true), 1, 3, lg(Image11 * 10.0), 1.0 },
        { "s - lg(r')", SchemeIs("Leaky"), 1, 3, std::nullopt, 1.0 },
        { "s - lg(r')", nullptr, 1, 2, lg(Equiv1), std::nullopt },
        { "s - 1 / d", nullptr, 2, 3, 1.0 / std::sqrt(425.0), 0.8 },
        { "s - well", nullptr, 3, 3, 3.0, 0.6 },
        { "s - well", nullptr, 3, 2, 3.0, std::nullopt },
        { "ds - d / t ^ 0.5", nullptr, 2, 3, std::sqrt(425.0), std::sqrt(425.0) * 0.8 },
        { "lg(ds) - lg(t / d ^ 2)", nullptr, 2, 3, lg(1.0 / 425.0), lg(std::sqrt(425.0) * 0.8) },
        { "lg(ds) - lg(t / d ^ 2)", nullptr, 3, 1, lg(0.01 / 1700.0), std::nullopt },
        // At t = 1 both wells run: 100 since day 0 and 200 since day 0.05; under variable rate
        // well 1 runs its second step (300 since day 0.5), so 500 m3/day are in force.
        { "(s / Q) - lg(t')", nullptr, 1, 3, 200.0 * lg(0.95) / 300.0, 1.0 / 300.0 },
        { "(s / Q) - lg(t')", nullptr, 1, 1, -2.0, 0.1 / 100.0 },
        { "(s / Q) - lg(t')", Var, 1, 3, 200.0 * lg(0.5) / 500.0, 1.0 / 500.0 },
        { "(s / Q) - lg(t')", SingleConst, 1, 3, std::nullopt, std::nullopt },
        { "(s / Q) - lg(t' / r ^ 2)", Var, 1, 3, 200.0 * lg(0.5) / 500.0 - 2.0, 1.0 / 500.0 },
        { "(s / Q) - lg(t' / r ^ 2)", nullptr, 1, 3, 200.0 * lg(0.5) / 500.0 - 2.0, 1.0 / 300.0 },
        { "(s / Q) - lg(t' / r' ^ 2)", nullptr, 1, 3, 200.0 * lg(0.95) / 300.0 - 2.0 * lg(Equiv1),
            1.0 / 300.0 },
        { "(s / Q) - lg(t' / r' ^ 2)", nullptr, 1, 1, -4.0, 0.1 / 100.0 },
        { "(s / Q) - lg(t' / r' ^ 2)", Var, 1, 3,
            200.0 * lg(0.5) / 500.0 - 2.0 * (300.0 + 200.0 * lg(30.0)) / 500.0, 1.0 / 500.0 },
        { "(s / Q) - lg(t' / r' ^ 2)", SingleConst, 1, 3, std::nullopt, std::nullopt },
        { "(s / Q) - lg(r)", nullptr, 1, 3, 1.0, 1.0 / 300.0 },
        { "(s / Q) - lg(r)", nullptr, 1, 2, 1.0, std::nullopt },
        { "(s / Q) - lg(r')", nullptr, 1, 3, lg(Equiv1), 1.0 / 300.0 },
        { "(s / Q) - lg(r')", Var, 1, 3, (300.0 + 200.0 * lg(30.0)) / 500.0, 1.0 / 500.0 },
        { "(s / Q) - lg(r')", SingleConst, 1, 3, std::nullopt, 1.0 / 300.0 },
        { "(s1 - s2) - lg(t)", Pair(1, 3), 2, 3, 0.0, 0.4 },
        { "(s1 - s2) - lg(t)", Pair(1, 2), 1, 2, -1.0, std::nullopt },
        { "(s1 / s2) - lg(t)", Pair(1, 3), 2, 3, 0.0, 0.6 },
        { "(s1 / s2) - lg(t)", Pair(3, 1), 1, 1, -2.0, std::nullopt },
        { "(s1* - s2*) - lg(t)", Pair(1, 3), 1, 3, 0.0, 39.0 - (40.0 - 0.6) * 0.6 },
        { "Q - t", nullptr, 1, 3, 1.0, 300.0 },
        { "Q - t", nullptr, 2, 2, 0.1, std::nullopt },
        { "no such kind", nullptr, 1, 3, 0.0, 1.0 },
    };
    // The last row pins the fallback: an unknown name reads as s against lg(t), so t = 1 gives X =
    // 0 and the drawdown 1.0.
    return cases;
}

} // namespace

TEST(PlotKinds, CoordinatesOfEveryKindOnTheFixture)
{
    for (const Case& c : Cases()) {
        // A new session and frame for each row keep one row's setup from reaching the next.
        Session session = quelmora::testing::PlotFixture();
        PlotFrame frame;
        // The window is one unit wide, which fixes the substitute abscissa of a time before
        // pumping stopped: 0 - 0.1 * 1 = -0.1.
        frame.Xmin = 0.0f;
        frame.Xmax = 1.0f;
        session.Analysis.PlotName = c.name;
        // A nullptr setup makes an empty function, which tests false and leaves the fixture as it
        // is.
        if (c.setup)
            c.setup(session, frame);
        frame.CurWell = static_cast<int16_t>(c.well);
        frame.CurTime = static_cast<int16_t>(c.time);
        SCOPED_TRACE(std::string(c.name) + " well " + std::to_string(c.well) + " time "
            + std::to_string(c.time));
        float x = 0.0f;
        const bool hasX = PointX(session, frame, x);
        // This has to be an ASSERT: the next block dereferences c.x, which is undefined if PointX
        // reports an abscissa where none is expected.
        ASSERT_EQ(hasX, c.x.has_value());
        if (hasX) {
            // The tolerance is relative above 1 and absolute below it: an expected 30 may be off
            // by 6e-5, an expected -0.1 by 2e-6.
            EXPECT_NEAR(x, *c.x, 2e-6 * std::max(1.0, std::fabs(*c.x)));
        }
        const float y = PointY(session, frame);
        if (c.y) {
            EXPECT_NEAR(y, *c.y, 2e-6 * std::max(1.0, std::fabs(*c.y)));
        } else {
            // Compared exactly, since the missing value is a marker and not a computed number.
            EXPECT_EQ(y, MissingValue);
        }
    }
}

// Keeps the case table complete: a kind added to MainPlotKinds fails here until a row with exactly
// the same name exists.
TEST(PlotKinds, EveryKindOfTheTableIsCovered)
{
    for (const PlotKindInfo& info : MainPlotKinds()) {
        if (info.Kind == PlotKind::S1OverS2_F1OverF2 || info.Kind == PlotKind::LgS0OverS_LgF0OverF)
            continue; // theoretical values: BisectingLineKinds
        bool found = false;
        for (const Case& c : Cases())
            found = found || info.Name == c.name;
        EXPECT_TRUE(found) << info.Name;
    }
    EXPECT_EQ(KindOf("S - lg(t)").Kind, PlotKind::Other); // compared exactly, case included
    // The count must be raised together with the table, so that a kind lost from it is noticed
    // too; the loop above cannot see that.
    EXPECT_EQ(MainPlotKinds().size(), 42u);
}

TEST(PlotKinds, WellRankCountsOnlyShownWells)
{
    Session session = quelmora::testing::PlotFixture();
    session.Analysis.PlotName = "s - well";
    // An empty shown name hides the well, so well 3 becomes the second one on the axis and its X
    // is 2, not 3.
    session.Test.ObsNamesShown(2) = "";
    PlotFrame frame;
    frame.CurWell = 3;
    frame.CurTime = 3;
    float x = 0.0f;
    ASSERT_TRUE(PointX(session, frame, x));
    EXPECT_EQ(x, 2.0f);
}

TEST(PlotKinds, BisectingLineKinds)
{
    Session session = quelmora::testing::PlotFixture();
    session.Test.WellCountKind = "Single";
    PlotFrame frame;
    frame.Well1 = 1;
    frame.Well2 = 3;
    frame.CurTime = 3;
    // Holds session by reference, so later calls see the replaced session and whatever Treatment
    // is set at that moment.
    auto theory = [&](int well, float t) {
        float x = t;
        return schema::TheoreticalValue(session, well, x);
    };

    session.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    const float f1 = theory(1, 1.0f);
    const float f3 = theory(3, 1.0f);
    // Guards the rows below: with a theoretical drawdown under the 0.0001 limit there would be no
    // abscissa to compare.
    ASSERT_GT(f1, 0.0001f);
    float x = 0.0f;
    ASSERT_TRUE(PointX(session, frame, x));
    // Both axes put the second well of the pair over the first: f3 / f1 against 0.6 / 1.0.
    EXPECT_FLOAT_EQ(x, f3 / f1);
    EXPECT_FLOAT_EQ(PointY(session, frame), 0.6f / 1.0f);
    // At 1E-6 day the theoretical drawdown of well 1 is below 0.0001: no abscissa.
    session.Test.Times(1) = 1e-6f;
    frame.CurTime = 1;
    EXPECT_FALSE(PointX(session, frame, x));

    // Starting again from the fixture restores time 1, which was changed above.
    session = quelmora::testing::PlotFixture();
    session.Test.WellCountKind = "Single";
    session.Analysis.PlotName = "lg(s0 / s) - lg(f0 / f)";
    // Neither of the two values that the calculation works with, so the check after PointX proves
    // that the call itself wrote 1 into the session.
    session.Test.Treatment = 3;
    frame.CurTime = 3;
    ASSERT_TRUE(PointX(session, frame, x));
    EXPECT_EQ(session.Test.Treatment, 1); // f0 under pumping, f under recovery, left at 1
    // Repeats the two steps by hand: f0 at the end of pumping, day 2, with treatment 0, then f at
    // t = 1 with treatment 1. The order matters because the setting is shared state that each call
    // reads.
    session.Test.Treatment = 0;
    const float f0 = theory(1, 2.0f);
    session.Test.Treatment = 1;
    const float f = theory(1, 1.0f);
    EXPECT_FLOAT_EQ(x, std::log10(f0 / f));
    EXPECT_FLOAT_EQ(PointY(session, frame), std::log10(2.5f / 1.0f));
}

TEST(PlotKinds, PlotPointsGivesOneSeriesPerShownWell)
{
    Session session = quelmora::testing::PlotFixture();
    session.Test.ObsNamesShown(2) = "";
    PlotFrame frame;
    session.Analysis.PlotName = "lg(s) - lg(t)";
    auto series = PlotPoints(session, frame);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].Well, 1);
    EXPECT_EQ(series[1].Well, 3);
    // Four times plus the unused entry 0, so Points[j] belongs to time j.
    ASSERT_EQ(series[1].Points.size(), 5u);
    EXPECT_FALSE(series[1].Points[1].Drawn()); // zero drawdown on a logarithmic axis
    EXPECT_TRUE(series[1].Points[2].Drawn());
    EXPECT_FLOAT_EQ(series[1].Points[4].Y, std::log10(1.2f));

    session.Analysis.PlotName = "(s1 / s2) - lg(t)";
    frame.Well1 = 1;
    frame.Well2 = 3;
    series = PlotPoints(session, frame);
    ASSERT_EQ(series.size(), 1u); // the pair's one curve

    session.Analysis.PlotName = "Q - t";
    // For this kind the series run over the pumping wells, so it is PumpNamesShown that hides one
    // and Well holds a pumping well number.
    session.Test.PumpNamesShown(1) = "";
    series = PlotPoints(session, frame);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].Well, 2);
    EXPECT_EQ(series[0].Points[2].Y, MissingValue);

    // A point without an abscissa is not drawn, whatever its ordinate.
    session.Analysis.PlotName = "s - lg(t')";
    // Treatment 0 gives the recovery kinds no abscissa. Well 1 has a drawdown of 1.0 at time 3, so
    // the missing X alone must keep the point from being drawn.
    session.Test.Treatment = 0;
    series = PlotPoints(session, frame);
    EXPECT_FALSE(series[0].Points[3].HasX);
    EXPECT_FALSE(series[0].Points[3].Drawn());
}

// The whole-plot pass shares work between wells and times; every point must still be the one
// a single reading gives, to the bit.
TEST(PlotKinds, PlotPointsAreTheSingleReadingsOfEveryPoint)
{
    for (const PlotKindInfo& info : MainPlotKinds()) {
        // The session has to be new for each kind, because reading the lg(f0 / f) kind changes
        // Treatment.
        Session session = quelmora::testing::PlotFixture();
        session.Analysis.PlotName = info.Name;
        PlotFrame frame;
        // Wells 1 and 3 have no missing drawdown, so the pair kinds have values to compare at all
        // four times.
        frame.Well1 = 1;
        frame.Well2 = 3;
        for (const PlotSeries& s : PlotPoints(session, frame)) {
            for (int j = 1; j <= session.Test.TimeCount; ++j) {
                SCOPED_TRACE(std::string(info.Name) + " well " + std::to_string(s.Well) + " time "
                    + std::to_string(j));
                frame.CurWell = s.Well;
                frame.CurTime = static_cast<int16_t>(j);
                const PlotPoint& p = s.Points[static_cast<size_t>(j)];
                float x = 0.0f;
                ASSERT_EQ(p.HasX, PointX(session, frame, x));
                if (p.HasX) {
                    // Comparing bits is stricter than comparing floats: it tells 0.0 from -0.0,
                    // and it would also accept two identical NaNs, which never compare equal.
                    EXPECT_EQ(std::bit_cast<uint32_t>(p.X), std::bit_cast<uint32_t>(x));
                }
                EXPECT_EQ(
                    std::bit_cast<uint32_t>(p.Y), std::bit_cast<uint32_t>(PointY(session, frame)));
            }
        }
    }
}

TEST(PlotKinds, ZeroDistanceGivesNoAbscissaInsteadOfAFault)
{
    Session session = quelmora::testing::PlotFixture();
    session.Test.Distances(1, 1) = 0.0f;
    PlotFrame frame;
    frame.CurWell = 1;
    frame.CurTime = 3;
    float x = 0.0f;
    // These kinds take a logarithm or a reciprocal of the distance. The vertical offset of this
    // pair is 0 as well, so the spatial distance d is also zero.
    for (const char* name : { "s - lg(t / r ^ 2)", "s - 1 / d", "lg(ds) - lg(t / d ^ 2)" }) {
        session.Analysis.PlotName = name;
        EXPECT_FALSE(PointX(session, frame, x)) << name;
    }
}

TEST(RateSums, StepsAndStarts)
{
    // One well: 100 m3/day until day 1, 300 after.
    Session s = quelmora::testing::PlotFixture();
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.RateStepCounts(1) = 2;
    d.RateStepRates(1, 1) = 100.0f;
    d.RateStepEnds(1, 1) = 1.0f;
    d.RateStepRates(1, 2) = 300.0f;
    d.RateStepEnds(1, 2) = 100.0f;
    // The times need not ascend here, since each sum reads the one time it is given: one inside
    // the second step, one on the boundary, one inside the first.
    d.Times(1) = 2.0f;
    d.Times(2) = 1.0f;
    d.Times(3) = 0.5f;
    // At t = 2 the sum is 100 * lg(2) + (300 - 100) * lg(2 - 1) = 30.103.
    EXPECT_NEAR(sums::StepLgTimeSum(s, 1), 30.103, 1e-4);
    EXPECT_EQ(sums::RateAtTime(s, 1), 300.0f);
    EXPECT_EQ(sums::StepLgTimeSum(s, 2), 0.0f); // a time on a step's end belongs to that step
    EXPECT_EQ(sums::RateAtTime(s, 2), 100.0f);
    EXPECT_EQ(sums::RateAtTime(s, 3), 100.0f);
    d.RateStepCounts(1) = 0; // no steps: nothing in force
    EXPECT_EQ(sums::RateAtTime(s, 1), 0.0f);

    // A well whose start equals t has not started.
    Session m = quelmora::testing::PlotFixture();
    m.Test.Times(1) = 0.05f;
    // Well 1 started at day 0 and counts with 100; the 200 of well 2 is left out.
    EXPECT_EQ(sums::RateStartedBefore(m, 1), 100.0f);
    m.Test.Times(1) = 0.0f;
    // At t = 0 no well has started, and the result is 0; a zero distance gives InvalidPoint
    // instead.
    EXPECT_EQ(sums::EquivDistanceActive(m, 1, 1), 0.0f);
    // Without pumping wells the sums are empty and must come out as 0.
    m.Test.PumpCount = 0;
    EXPECT_EQ(sums::RateLgHornerSum(m, 3), 0.0f);
    EXPECT_EQ(sums::StepLgTimeSum(m, 3), 0.0f);
}

TEST(RateSums, ImageDistancesAndRanges)
{
    Session s = quelmora::testing::PlotFixture();
    // r = 10, r' = 40 for one well of 100 m3/day: the geometric mean of r r' is 400.
    s.Test.PumpCount = 1;
    s.Test.PumpBoundDist(1) = 15.0f;
    s.Test.ObsBoundDist(1) = 25.0f; // 100 + 4 * 15 * 25 = 1600
    EXPECT_NEAR(sums::EquivDistanceImage(s, 1), 400.0f, 4e-4);
    // A distance of 0 has no logarithm: the point is invalid, not -inf.
    s.Test.Distances(1, 1) = 0.0f;
    EXPECT_EQ(sums::EquivDistanceImage(s, 1), InvalidPoint);
    s.Test.Times(1) = 1.0f;
    EXPECT_EQ(sums::EquivDistanceActive(s, 1, 1), InvalidPoint);

    s = quelmora::testing::PlotFixture();
    s.Test.ObsNamesShown(3) = "";
    auto r = sums::DistanceRange(s);
    // The range takes distances from pumping well 1: 10 and 20 m. The 40 m of hidden well 3 is
    // left out, and so is the 30 m from pumping well 2.
    EXPECT_EQ(r.Min, 10.0f);
    EXPECT_EQ(r.Max, 20.0f);
    s.Analysis.SchemeKey = "Theis-II";
    r = sums::ImageRatioRange(s); // the product, not the ratio, for any key but "Theis-I"
    // The smallest product is that of observation well 1, 210 * 10 = 2100; well 2 would give 220 *
    // 20 = 4400.
    EXPECT_FLOAT_EQ(r.Min, static_cast<float>(std::log10(2100.0)));
    for (int o = 1; o <= 3; ++o)
        s.Test.ObsNamesShown(o) = "";
    // With all wells hidden the ranges keep their starting values. Min then exceeds Max, or Max
    // stays at its floor, which is 0 for some ranges and -1e30 for the spatial distance.
    r = sums::EquivDistanceRange(s);
    EXPECT_EQ(r.Min, 1e30f);
    EXPECT_EQ(r.Max, 0.0f);
    r = sums::StepRateLgDistanceRange(s);
    EXPECT_EQ(r.Max, 0.0f);
    r = sums::SpatialDistanceRange(s);
    EXPECT_EQ(r.Max, -1e30f);
}

TEST(PlotKinds, KeptDistanceTermsEqualTheSumsAtEveryPoint)
{
    // The two rate kinds take different paths to the same axis: Var works from the rate steps,
    // Const from the rates and start times of the wells.
    for (const char* rateKind : { "Const", "Var" }) {
        Session session = quelmora::testing::PlotFixture();
        session.Test.RateKind = rateKind;
        session.Analysis.PlotName = "(s / Q) - lg(t' / r' ^ 2)";
        const bool var = std::string(rateKind) == "Var";
        int drawn = 0;
        for (const PlotSeries& s : PlotPoints(session, PlotFrame {})) {
            for (int j = 1; j <= session.Test.TimeCount; ++j) {
                const PlotPoint& p = s.Points[static_cast<size_t>(j)];
                ASSERT_TRUE(p.HasX);
                // Both forms are a rate-weighted mean of lg(t') less twice the mean lg of the
                // distance, each divided by the rate in force at time j.
                const float expected = var
                    ? sums::StepLgTimeSum(session, j) / sums::RateAtTime(session, j)
                        - 2.0f * sums::StepRateLgDistanceAt(session, s.Well, j)
                    : sums::RateLgTimeSum(session, j) / sums::RateStartedBefore(session, j)
                        - 2.0f * funcspec::Lg(sums::EquivDistanceActive(session, s.Well, j));
                // The comparison is exact, so regrouping the float arithmetic on either side can
                // break it even where the formula stays the same.
                EXPECT_EQ(p.X, expected) << rateKind << " well " << s.Well << " time " << j;
                drawn += p.Drawn();
            }
        }
        // Three wells by four times less one gives 11. The zero drawdown of well 3 counts as
        // drawn, because this ordinate is not logarithmic.
        EXPECT_EQ(drawn, 11); // every point but the missing drawdown
    }
}

// A count below four leaves out images that hold much of the steady drawdown (the rules would
// give each well's product as AN / r): each product is the whole one, the square root of the
// closed form of the image series.
TEST(RateSums, StripProductsWithFewReflections)
{
    Session s = quelmora::testing::PlotFixture();
    s.Analysis.SchemeKey = "Theis-I-II";
    // The image product cut off at n reflections. It serves as the value that the ratio must not
    // have.
    auto a = [&](int p, int n) { return schema::StripImageDistanceA(s, p, 1, n); };
    const auto whole = [&](int p) { return std::sqrt(sums::StripCoshRatio(s, p, 1)); };
    const double mixed = std::sqrt(sums::MixedStripCoshRatio(s, 1, 1));
    // The expected values do not depend on the count, so all three passes must give the same whole
    // products.
    for (int16_t count : { 1, 2, 3 }) {
        SCOPED_TRACE(count);
        s.Test.ReflectionCount = count;
        EXPECT_NE(sums::StripImageRatio(s, 1), a(1, count) / 10.0);
        EXPECT_NEAR(sums::StripImageRatio(s, 1), whole(1), 1e-12 * whole(1));
        EXPECT_NEAR(sums::StripMixedSum(s, 1), mixed, 1e-12 * mixed);
        // The products are cast to float before the logarithm, and the rates 100 and 200 multiply
        // any rounding, so the tolerance is absolute and wider than for the ratios.
        EXPECT_NEAR(sums::StripLgSum(s, 1),
            100.0 * std::log10(static_cast<float>(whole(1)))
                + 200.0 * std::log10(static_cast<float>(whole(2))),
            1e-4);
    }
}

// A zero distance has no logarithm: the equivalent distance of that observation well is the
// invalid-point value, and none of its points is drawn on a kind that plots against it, while
// the other wells keep theirs.
TEST(PlotKinds, ZeroDistanceSkipsTheWellOnEquivalentDistanceKinds)
{
    // The second number is the treatment: the recovery kind needs one other than 0, or it would
    // have no points even before the distance is changed.
    const std::pair<const char*, int> rows[] = {
        { "s - lg(t / r' ^ 2)", 0 },
        { "s - lg(t' / r' ^ 2)", 2 },
        { "s - lg(r')", 0 },
        { "(s / Q) - lg(r')", 0 },
    };
    // Counts drawn points by well number; entry 0 stays unused, which is why three wells need four
    // entries.
    auto drawn = [](Session& session) {
        std::vector<int> count(4, 0);
        for (const PlotSeries& s : PlotPoints(session, PlotFrame {}))
            for (const PlotPoint& p : s.Points)
                count[static_cast<size_t>(s.Well)] += p.Drawn();
        return count;
    };
    for (const auto& [kind, treatment] : rows) {
        Session session = quelmora::testing::PlotFixture();
        session.Analysis.PlotName = kind;
        session.Test.Treatment = treatment;
        const std::vector<int> before = drawn(session);
        // Without points beforehand, the later check for zero would pass without proving anything.
        ASSERT_GT(before[1], 0) << kind;
        // Pumping well 2 alone is put at zero distance. Its logarithm enters the weighted mean, so
        // one bad distance invalidates the whole mean although that from pumping well 1 is still
        // 10 m.
        session.Test.Distances(2, 1) = 0.0f;
        EXPECT_EQ(schema::EquivDistance(session, 1), InvalidPoint);
        const std::vector<int> after = drawn(session);
        EXPECT_EQ(after[1], 0) << kind;
        EXPECT_EQ(after[2], before[2]) << kind;
        EXPECT_EQ(after[3], before[3]) << kind;
    }
}
