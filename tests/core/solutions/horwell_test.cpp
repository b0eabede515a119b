// The horizontal and inclined well screen: the confined limit against the time-domain line-sink
// formula (tools/refvalues/laplace_table.py), the symmetries of the point's side, the number of
// eigenvalue terms, and the faults that make a point invalid.
#include "core/solutions/evalerror.h"
#include "core/solutions/horwell.h"
#include "laplacefixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::horwell {
namespace {

#include "laplace_reference.inc"

using testing::LaplaceSession;

// An isotropic aquifer 10 m thick (k = kz = 1 m/d, S = 1E-3, tD = 100 t), a screen 20 m long
// with its centre 5 m deep, a piezometer 3 m deep, 2 m across the well and 3 m along it.
Session HorizontalSession(int variant)
{
    Session s = LaplaceSession("HorWell", variant);
    s.Test.Thickness = 10.0f;
    s.Params.Transmissivity = 1.0f;
    s.Params.VerticalConductivity = 1.0f;
    s.Params.Storativity = 1e-3f;
    s.Params.SpecificYield = 0.1f;
    s.Params.ExtraParam = 0.0f;
    s.Test.PumpScreenDepth(1) = 5.0f;
    s.Test.PumpScreenLength(1) = 20.0f;
    s.Test.ObsScreenDepth(1) = 3.0f;
    s.Test.ObsScreenLength(1) = 2.0f;
    s.Test.ObsBoundDist2(1) = 2.0f;
    s.Solver.Values = { 1e-6, 1e-10, 1e-7, 30.0, 8.0 };
    return s;
}

const float Distance = std::sqrt(13.0f);

// With a vanishing specific yield the water table does not move: the layer is closed at the top
// and the solution is the line sink between two no-flow boundaries. Enough eigenvalue terms
// (XMAX 3000) make the series converge; the difference is the inversion error of N = 8.
TEST(HorizontalWell, ConfinedLimitMatchesTheLineSink)
{
    Session s = HorizontalSession(1);
    s.Params.SpecificYield = 1e-15f;
    s.Solver.Values[3] = 3000.0;
    for (const HorizontalCase& c : HorizontalReference) {
        const double value = HorizontalWellDrawdown(s, 1, 1, c.tD / 100.0f, Distance);
        EXPECT_NEAR(value / c.value, 1.0, c.tD < 0.05f ? 1e-2 : 1e-3) << c.tD;
    }
}

// A water table that drains lowers the drawdown below the confined one; delayed drainage lies
// between the two at intermediate time.
TEST(HorizontalWell, WaterTableAndDelayedDrainage)
{
    Session s = HorizontalSession(1);
    s.Solver.Values[3] = 3000.0;
    const double free = HorizontalWellDrawdown(s, 1, 1, 0.01f, Distance);
    s.Flags.Drainage = true;
    const double delayed = HorizontalWellDrawdown(s, 1, 1, 0.01f, Distance);
    s.Params.SpecificYield = 1e-15f;
    const double closed = HorizontalWellDrawdown(s, 1, 1, 0.01f, Distance);
    EXPECT_LT(free, delayed);
    EXPECT_LT(delayed, closed);
}

TEST(HorizontalWell, SideOfThePoint)
{
    Session s = HorizontalSession(2);
    const double right = HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance);
    s.Flags.ObservationZone = 1; // mirrored to the other end of the well
    EXPECT_DOUBLE_EQ(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), right);
    s.Params.ExtraParam = 10.0f; // inclined: the two ends lie at different heights
    const double left = HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance);
    s.Flags.ObservationZone = 0;
    EXPECT_GT(std::fabs(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance) - left), 1e-3 * left);
    // Closer than the offset across the well: the point is taken at x = 0.
    EXPECT_EQ(MakeHorizontalWellState(s, 1, 1, 1.0f).Xd, 0.0);
    EXPECT_EQ(
        HorizontalWellDrawdown(s, 1, 1, 0.1f, 1.0f), HorizontalWellDrawdown(s, 1, 1, 0.1f, 2.0f));
}

TEST(HorizontalWell, ObservationKinds)
{
    Session s = HorizontalSession(2);
    EXPECT_EQ(MakeHorizontalWellState(s, 1, 1, Distance).ObservationKind, 0);
    s.Test.ObsScreenLength(1) = 10.0f;
    const HorizontalWellState full = MakeHorizontalWellState(s, 1, 1, Distance);
    EXPECT_EQ(full.ObservationKind, 1);
    EXPECT_EQ(full.Z1d, 0.0);
    EXPECT_EQ(full.Z2d, full.Az);
    s.Analysis.SchemeVariant = 1;
    const HorizontalWellState point = MakeHorizontalWellState(s, 1, 1, Distance);
    EXPECT_EQ(point.ObservationKind, 2);
    EXPECT_DOUBLE_EQ(point.Z1d, 0.7);
}

// M = XMAX 2^(log10(xD^2 + yD^2) - 2): 7.5 at XMAX 30 and xD^2 + yD^2 = 1, so the horizontal
// series takes 7 terms and the inclined one 4; an inclined series with M < 1 takes none.
TEST(HorizontalWell, NumberOfEigenvalueTerms)
{
    EXPECT_DOUBLE_EQ(EigenTermScale(30, 0.6, 0.8), 7.5);
    EXPECT_DOUBLE_EQ(EigenTermScale(30, 0.0, 0.0), 0.0);
    Session s = HorizontalSession(1);
    s.Params.ExtraParam = 5.0f;
    s.Solver.Values[3] = 3.0; // M = 0.75 at the point
    EXPECT_EQ(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), 0.0);
}

// At xD = 1, yD = 0 the term scale is XMAX / 4: the horizontal series takes the whole terms
// j <= max(M, 4), the inclined one j <= min(M, 4). Pairs of XMAX that must give the same value
// (the same number of terms), or must not.
TEST(HorizontalWell, EigenTermsTakenByEachSeries)
{
    struct Row
    {
        bool inclined;
        int a;
        int b;
        bool same;
    };
    const Row rows[] = {
        { false, 30, 28, true }, // M = 7.5 and 7: 7 terms
        { false, 30, 32, false }, // 8 terms
        { false, 28, 26, false }, // M = 6.5: 6 terms
        { false, 4, 16, true }, // M = 1 and 4: at least 4 terms
        { true, 30, 16, true }, // at most 4 terms
        { true, 16, 12, false }, // M = 3: 3 terms
        { true, 1000, 16, true },
    };
    Session s = HorizontalSession(1);
    s.Params.ExtraParam = 5.0f;
    const HorizontalWellState state = MakeHorizontalWellState(s, 1, 1, Distance);
    for (const Row& r : rows) {
        auto value = [&](int xmax) {
            HorizontalWellState v = state;
            v.Xmax = xmax;
            return r.inclined ? InclinedWellSeries(v, 1.0, 0.0, v.Z1d, v.Z2d, 10.0)
                              : HorizontalWellSeries(v, 1.0, 0.0, v.Z1d, v.Z2d, 10.0);
        };
        EXPECT_EQ(value(r.a) == value(r.b), r.same)
            << (r.inclined ? "inclined " : "horizontal ") << r.a << ", " << r.b;
    }
}

TEST(HorizontalWell, SmallValuesAreZeroAndFaultsInvalid)
{
    Session s = HorizontalSession(1);
    EXPECT_EQ(HorizontalWellDrawdown(s, 1, 1, 1e-5f, Distance), 0.0); // below 0.01
    s.Solver.Values[1] = -1.0;
    EXPECT_THROW(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), EvaluationError);
    s.Solver.Values[1] = 1e-10;
    s.Solver.Values[4] = 5.0;
    EXPECT_THROW(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), EvaluationError);
    s.Solver.Values[4] = 8.0;
    EXPECT_THROW(HorizontalWellDrawdown(s, 1, 1, 0.0f, Distance), EvaluationError);
    s.Test.Thickness = 1e-8f; // 3.6E8 thicknesses away: 1E6 eigenvalue terms
    EXPECT_THROW(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), EvaluationError);
    s.Test.Thickness = 10.0f;
    s.Params.Storativity = 0.0f;
    EXPECT_THROW(HorizontalWellDrawdown(s, 1, 1, 0.1f, Distance), EvaluationError);
}

} // namespace
} // namespace quelmora::horwell
