// The partially penetrating well solution and the well with storage, skin and delayed response:
// reference tables (tools/refvalues/laplace_table.py), Hantush's time-domain partial-penetration
// formula, Neuman's water-table solution, the Theis limits, and the faults that make a point
// invalid instead of hanging or returning a stale value.
#include "core/solutions/delayneuman.h"
#include "core/solutions/dorv2.h"
#include "core/solutions/dorv3.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "laplacefixture.h"
#include "theoryfixture.h"

#include <gtest/gtest.h>
#include <utility>

namespace quelmora {
namespace {

#include "laplace_reference.inc"

using testing::LaplaceSession;
using testing::Near;

// "Theis" with the finite-diameter pumping well: rw = 0.125 m, an observation well at 6.25 m
// (rD = 50), rc = 0.125 m, T = 100 m2/d, a = 1E5 m2/d, so WD = 500; skin 0.125 m of
// conductivity 1 m/d in 20 m, so SW = 5.
Session StorageSession(int variant, bool skin)
{
    Session s = LaplaceSession("Theis", variant);
    s.Test.WellRadii(1) = 0.125f;
    s.Test.WellRadii(2) = 0.05f;
    s.Test.ObsScreenLength(1) = 20.0f;
    s.Params.CasingRadius = 0.125f;
    s.Params.Transmissivity = 100.0f;
    s.Params.Diffusivity = 1e5f;
    s.Params.SkinThickness = 0.125f;
    s.Params.SkinConductivity = 1.0f;
    s.Flags.WellSkin = skin;
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 6.25f;
    return s;
}

double Dispatch(Session& s, float x)
{
    s.Eval.EvalResult = -123.0;
    EXPECT_TRUE(schema::SchemeSolution(s, 1, x));
    return s.Eval.EvalResult;
}

// Through the dispatcher, "Theis" variant 1 at the observation well and variant 2 in the pumped
// well, with and without skin. The core's Bessel approximations (relative error about 2E-7)
// reach the result through weights of up to 2E4: 1E-5 relative.
TEST(WellStorage, ReferenceTable)
{
    for (const StorageCase& c : StorageReference) {
        Session s = StorageSession(c.pumped ? 2 : 1, c.skin != 0);
        EXPECT_TRUE(Near(Dispatch(s, c.tD), c.value, 1e-5, 1e-10))
            << c.pumped << " " << c.skin << " " << c.tD << ": " << s.Eval.EvalResult;
    }
}

// Without storage and skin the finite-diameter well at rD = 50 is the Theis line source; with
// the storage WD = 500 it joins Theis at late time.
TEST(WellStorage, TendsToTheis)
{
    Session bare = StorageSession(1, false);
    bare.Params.CasingRadius = 0.0f;
    for (float u : { 0.01f, 0.1f, 0.5f }) {
        const float tD = 2500.0f / (4.0f * u);
        EXPECT_NEAR(Dispatch(bare, tD) / funcspec::WellFunction(u), 1.0, 3e-3) << u;
    }
    Session stored = StorageSession(1, false);
    for (float tD : { 1e7f, 1e8f }) {
        const double w = funcspec::WellFunction(2500.0f / (4.0f * tD));
        EXPECT_NEAR(Dispatch(stored, tD) / w, 1.0, 1e-3) << tD;
    }
    EXPECT_LT(Dispatch(stored, 1e3f), 0.5 * Dispatch(bare, 1e3f)); // storage delays the response
}

// The observation well's own storage delays its response only through a positive shape factor;
// a shape factor of 0 means no delay, whatever an earlier evaluation used.
TEST(WellStorage, DelayedResponseNeedsAPositiveShapeFactor)
{
    Session s = StorageSession(1, false);
    const double direct = Dispatch(s, 1e4f);
    s.Flags.PiezometerDelay = true;
    s.Analysis.ShapeFactorCase = 1; // F = 4 rp = 0.2 m
    const double delayed = Dispatch(s, 1e4f);
    EXPECT_LT(delayed, 0.9 * direct);
    EXPECT_NEAR(Dispatch(s, 1e8f) / funcspec::WellFunction(2500.0f / 4e8f), 1.0, 1e-3);
    s.Analysis.ShapeFactorCase = 0; // needs the screen length, which is 0 here: F = 0
    s.Test.ObsScreenLength(1) = 0.0f;
    EXPECT_EQ(Dispatch(s, 1e4f), direct);
    // The pumped well has no delayed response.
    Session pumped = StorageSession(2, false);
    const double inWell = Dispatch(pumped, 1e4f);
    pumped.Flags.PiezometerDelay = true;
    pumped.Analysis.ShapeFactorCase = 1;
    EXPECT_EQ(Dispatch(pumped, 1e4f), inWell);
}

// The whole chain of a plotted point: the time argument a t / rw^2, the solution, the scaling by
// Q / (4 pi T). With a small casing the well with storage is the Theis well.
TEST(WellStorage, TheoreticalValueOfTheFiniteDiameterWell)
{
    for (int variant : { 1, 2 }) {
        Session s = testing::TheorySession();
        s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        s.Params.CasingRadius = 0.001f;
        float x = 0.0f; // lg t: 1 day
        const float value = schema::TheoreticalValue(s, 1, x);
        const double r = variant == 1 ? 50.0 : 0.1;
        EXPECT_NEAR(value / testing::TheisDrawdown(s, 1000.0, r, 1.0), 1.0, 2e-3) << variant;
    }
}

// A partially penetrating well in a confined layer 20 m thick: screen from 5 to 11 m depth, the
// observation screen from 10 to 14 m or the point at 12 m, r = 10 m, kz / kr = 0.5.
Session HantushSession(const char* key, int variant)
{
    Session s = LaplaceSession(key, variant);
    s.Analysis.BoundaryPosition = "TB";
    s.Test.PumpScreenDepth(1) = 8.0f;
    s.Test.PumpScreenLength(1) = 6.0f;
    s.Test.ObsScreenDepth(1) = 12.0f;
    s.Test.ObsScreenLength(1) = 4.0f;
    s.Params.Transmissivity = 100.0f;
    s.Params.VerticalConductivity = 50.0f;
    s.Params.Diffusivity = 1e5f;
    s.Params.CasingRadius = 0.0f;
    s.Test.WellRadii(1) = 0.01f;
    s.Test.WellRadii(2) = 0.01f;
    return s;
}

// Against Hantush's time-domain series; the difference is the inversion error of N = 8.
TEST(PartialPenetration, MatchesHantushInTheConfinedLayer)
{
    for (const HantushCase& c : HantushReference) {
        Session s = HantushSession("Line-II-II", c.point ? 4 : 3);
        const float tD = 1.0f / (4.0f * c.u);
        EXPECT_NEAR(dorv2::Dorv2Drawdown(s, 1, 1, tD, 10.0f) / c.value, 1.0, 2e-3) << c.u;
        // The well with storage, its screen 0.01 m in radius and without storage, is the same
        // line sink: its time is taken with respect to rw, r / rw = 1000.
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.point ? 6 : 5);
        EXPECT_NEAR(dorv3::Dorv3Drawdown(s, 1, 1, tD * 1e6f, 10.0f) / c.value, 1.0, 2e-3) << c.u;
    }
}

TEST(PartialPenetration, FullScreenIsTheFullyPenetratingTerm)
{
    Session s = HantushSession("Line-II-II", 3);
    s.Test.PumpScreenDepth(1) = 10.0f;
    s.Test.PumpScreenLength(1) = 20.0f;
    const dorv2::Dorv2State state = dorv2::MakeDorv2State(s, 1, 1, 10.0f);
    EXPECT_EQ(state.Ld, 1.0);
    EXPECT_EQ(state.Dd, 0.0);
    for (float u : { 0.001f, 0.1f }) {
        const double full = dorv2::Dorv2FullPenetrationTerm(state, 0.25 / u);
        // Only rounding remains of the partial-penetration terms: sin(n pi) is not exactly 0.
        EXPECT_NEAR(dorv2::Dorv2Drawdown(s, 1, 1, 0.25f / u, 10.0f), full, 1e-8 * full);
        EXPECT_NEAR(full / funcspec::WellFunction(u), 1.0, 2e-4);
    }
}

// The confined series has no natural end at r = 0 (its terms do not decay) and never ends on a
// tolerance of 0 unless its terms vanish: it stops at its term limit and the point is invalid.
TEST(PartialPenetration, SeriesThatCannotConvergeIsInvalid)
{
    Session s = HantushSession("Line-II-II", 3);
    s.Solver.Values[0] = 0.0;
    EXPECT_THROW(dorv2::Dorv2Drawdown(s, 1, 1, 10.0f, 0.0f), EvaluationError);
    // With r > 0 the terms reach exactly 0 and even a tolerance of 0 converges.
    const double exact = dorv2::Dorv2Drawdown(s, 1, 1, 10.0f, 10.0f);
    s.Solver.Values[0] = 1e-6;
    EXPECT_NEAR(dorv2::Dorv2Drawdown(s, 1, 1, 10.0f, 10.0f), exact, 1e-5 * exact);
}

TEST(PartialPenetration, OptionsWithoutWeightsOrRootsMakeThePointInvalid)
{
    Session s = HantushSession("Line-II-II", 3);
    for (double ns : { 7.0, 22.0, 0.0 }) {
        s.Solver.Values[4] = ns;
        EXPECT_THROW(dorv2::Dorv2Drawdown(s, 1, 1, 10.0f, 10.0f), EvaluationError) << ns;
        EXPECT_THROW(dorv3::Dorv3Drawdown(s, 1, 1, 10.0f, 10.0f), EvaluationError) << ns;
    }
    Session w = HantushSession("Unconf", 4);
    w.Params.SpecificYield = 0.1f;
    w.Params.Storativity = 1e-3f;
    w.Solver.Values[1] = -1.0; // no Newton step can satisfy it
    EXPECT_THROW(dorv2::Dorv2Drawdown(w, 1, 1, 10.0f, 10.0f), EvaluationError);
    w.Analysis.SchemeVariant = 7;
    w.Params.Storativity2 = 5e-5f;
    EXPECT_THROW(dorv3::Dorv3Drawdown(w, 1, 1, 1e6f, 10.0f), EvaluationError);
    EXPECT_THROW(dorv2::Dorv2Drawdown(s, 1, 1, 0.0f, 10.0f), EvaluationError);
}

// A water-table aquifer 20 m thick, T = 10 m2/d, kz = 2 m/d, S = 1E-3, Sy = 0.1; pumping screen
// from 8 to 16 m depth, observation screen from 5 to 7 m (point at 6 m), r = 10 m.
Session WaterTableSession(int variant)
{
    Session s = LaplaceSession("Unconf", variant);
    s.Params.Transmissivity = 10.0f;
    s.Params.VerticalConductivity = 2.0f;
    s.Params.Storativity = 1e-3f;
    s.Params.SpecificYield = 0.1f;
    s.Params.Storativity2 = 5e-5f; // specific storage of the well-storage form: S / b
    s.Params.CasingRadius = 0.0f;
    s.Test.PumpScreenDepth(1) = 12.0f;
    s.Test.PumpScreenLength(1) = 8.0f;
    s.Test.ObsScreenDepth(1) = 6.0f;
    s.Test.ObsScreenLength(1) = 2.0f;
    s.Test.WellRadii(1) = 0.01f;
    s.Test.WellRadii(2) = 0.01f;
    return s;
}

// With instantaneous drainage the eigenvalue series is Neuman's (1974) solution, computed here by
// an independent integral; the well with storage, without storage and with rw = 0.01 m, is the
// same line sink (its time taken with respect to rw).
TEST(PartialPenetration, WaterTableMatchesNeuman)
{
    for (int point = 0; point <= 1; ++point) {
        for (float ts : { 1.0f, 10.0f, 100.0f, 1000.0f, 1e4f }) {
            Session s = WaterTableSession(point ? 5 : 4);
            const double value = dorv2::Dorv2Drawdown(s, 1, 1, ts, 10.0f);
            s.Analysis.SchemeVariant = static_cast<int16_t>(point);
            EXPECT_NEAR(value / delayneuman::NeumanDrawdown(s, 1, 1, ts, 10.0f), 1.0, 3e-3)
                << point << " " << ts;
            s.Analysis.SchemeVariant = static_cast<int16_t>(point ? 8 : 7);
            EXPECT_NEAR(dorv3::Dorv3Drawdown(s, 1, 1, ts * 1e6f, 10.0f) / value, 1.0, 2e-3)
                << point << " " << ts;
        }
    }
}

TEST(PartialPenetration, WaterTableWithoutEigenvaluesIsZero)
{
    Session s = WaterTableSession(4);
    s.Solver.Values[3] = 1.0;
    EXPECT_EQ(dorv2::Dorv2Drawdown(s, 1, 1, 10.0f, 10.0f), 0.0);
}

// XMAX is a count of eigenvalue terms: a limit outside 16 bits (1E300, 2E9) with a tolerance of
// 0 would loop for ever; every series refuses it and the point is invalid.
TEST(PartialPenetration, EigenvalueLimitOutside16BitsIsRefused)
{
    for (double xmax : { 1e300, 2e9, 32767.5, -4e4 }) {
        Session w = WaterTableSession(4);
        w.Solver.Values[2] = 0.0;
        w.Solver.Values[3] = xmax;
        EXPECT_THROW(dorv2::Dorv2Drawdown(w, 1, 1, 10.0f, 10.0f), EvaluationError) << xmax;
        w.Analysis.SchemeVariant = 7;
        EXPECT_THROW(dorv3::Dorv3Drawdown(w, 1, 1, 1e6f, 10.0f), EvaluationError) << xmax;
    }
}

// On the distance plots of "Unconf" the observation screen is the pumping well's; other keys of
// the family keep the observation well's.
TEST(PartialPenetration, DistancePlotsObserveThePumpingScreen)
{
    Session s = WaterTableSession(4);
    s.Analysis.PlotName = "s - lg(r)";
    const dorv2::Dorv2State own = dorv2::MakeDorv2State(s, 1, 1, 10.0f);
    EXPECT_DOUBLE_EQ(own.Z1d, 1.0 - 0.8);
    EXPECT_DOUBLE_EQ(own.Z2d, 1.0 - 0.4);
    EXPECT_DOUBLE_EQ(own.Zd, 1.0 - 0.6);
    s.Analysis.SchemeKey = "Unconf-II";
    const dorv2::Dorv2State other = dorv2::MakeDorv2State(s, 1, 1, 10.0f);
    EXPECT_DOUBLE_EQ(other.Z1d, 1.0 - 0.35);
    EXPECT_DOUBLE_EQ(other.Zd, 1.0 - 0.3);
    const dorv3::Dorv3State storage = dorv3::MakeDorv3State(WaterTableSession(9), 1, 1, 10.0f);
    EXPECT_TRUE(storage.Pumped);
    EXPECT_EQ(storage.ObservationKind, 2);
    EXPECT_EQ(storage.Rd, 1.0);
}

// The eigenvalue series stop at n >= XMAX, so XMAX = 1 takes no term and XMAX = 25 takes 24;
// with a tolerance that any change meets the series ends after its 25th term, where the
// convergence test begins. Pairs of limits that must give the same value, or must not.
TEST(WellStorage, SeriesTakesXmaxMinusOneTerms)
{
    struct Row
    {
        int a;
        int b;
        bool same;
    };
    const Row rows[] = {
        { 0, 1, true }, // no term
        { 1, 2, false }, // one term
        { 24, 25, false }, { 25, 26, false }, // 24 terms against 25
        { 26, 1000, true }, // 25 terms: the convergence test stops both
    };
    const std::pair<const char*, Session> forms[] = {
        { "confined point", HantushSession("Line-II-II", 6) },
        { "confined screen", HantushSession("Line-II-II", 5) },
        { "water-table point", WaterTableSession(8) },
    };
    for (const auto& [name, session] : forms) {
        dorv3::Dorv3State state = dorv3::MakeDorv3State(session, 1, 1, 0.5f);
        ASSERT_FALSE(state.FullPenetration) << name;
        ASSERT_FALSE(state.Pumped) << name;
        state.Rerrsum = 1e300;
        auto value = [&state](int xmax) {
            dorv3::Dorv3State s = state;
            s.Xmax = xmax;
            return s.WaterTable ? dorv3::Dorv3WaterTableDrawdown(s, 100.0)
                                : dorv3::Dorv3ConfinedDrawdown(s, 100.0);
        };
        for (const Row& r : rows)
            EXPECT_EQ(value(r.a) == value(r.b), r.same) << name << ": " << r.a << ", " << r.b;
    }
}

// The "Line" schemes hold the specific storage as T / a; neither that nor anything else of the
// user's parameters or the test is changed by an evaluation.
TEST(WellStorage, LeavesParametersAndTestUnchanged)
{
    Session s = HantushSession("Line-II-II", 5);
    s.Params.Storativity2 = 7e-4f;
    s.Flags.PiezometerDelay = true;
    s.Analysis.ShapeFactorCase = 1;
    const AquiferParams params = s.Params;
    dorv3::Dorv3Drawdown(s, 1, 1, 1e6f, 10.0f);
    EXPECT_EQ(s.Params, params);
    // rp^2 / (2 rw^2 (T / a) F) with rp = rw = 0.01 m and F = 4 rp.
    EXPECT_NEAR(dorv3::MakeDorv3State(s, 1, 1, 10.0f).Wdp, 12500.0, 1e-3);
}

// The dimensionless storage of the well bore is rc^2 over twice rw^2 times the storativity:
// T / a for "Theis"; for the partially penetrating forms the specific storage (T / a for the
// "Line" schemes, Ss for the water-table aquifer) times the screen length.
TEST(WellStorage, StorageParameterOfEachForm)
{
    Session theis = StorageSession(1, false); // 0.125^2 * 1E5 / (2 * 0.125^2 * 100)
    Session line = HantushSession("Line-II-II", 5); // screen 0.3 of 20 m, rw = 0.01 m
    line.Params.CasingRadius = 0.02f; // 4E-4 * 1E5 / (2E-4 * 100 * 0.3 * 20)
    Session waterTable = WaterTableSession(8); // screen 0.4 of 20 m, rw = 0.01 m, Ss = 5E-5
    waterTable.Params.CasingRadius = 0.02f; // 4E-4 / (2E-4 * 5E-5 * 0.4 * 20)
    const std::pair<Session*, double> rows[] = {
        { &theis, 500.0 },
        { &line, 4e4 / 120.0 },
        { &waterTable, 5000.0 },
    };
    for (const auto& [session, wd] : rows)
        EXPECT_TRUE(Near(dorv3::MakeDorv3State(*session, 1, 1, 10.0f).Wd, wd, 1e-5, 0.0))
            << session->Analysis.SchemeKey;
}

// Large-diameter pumped well, at an observation well and in the well itself: the storage of the
// casing fades and the drawdown joins Theis; a casing radius of 0 has no solution.
TEST(LargeDiameterWell, JoinsTheisAndRejectsAZeroCasing)
{
    Session s = StorageSession(3, false);
    s.Params.Transmissivity = 100.0f;
    s.Params.Diffusivity = 1e5f;
    const float x = 4.0f * 1e5f * 100.0f; // 4 a t at 100 days
    EXPECT_NEAR(Dispatch(s, x) / funcspec::WellFunction(6.25f * 6.25f / x), 1.0, 1e-2);
    s.Analysis.SchemeVariant = 4;
    EXPECT_NEAR(Dispatch(s, x) / funcspec::WellFunction(0.125f * 0.125f / x), 1.0, 1e-2);
    s.Params.CasingRadius = 0.0f;
    EXPECT_THROW(schema::SchemeSolution(s, 1, x), EvaluationError);
}

} // namespace
} // namespace quelmora
