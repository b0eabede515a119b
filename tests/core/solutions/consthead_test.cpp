// The well held at a constant drawdown against the Laplace-domain solutions inverted at high
// precision (tools/refvalues/constant_head_table.py, Talbot's and de Hoog's methods agreeing to
// 1E-12): the homogeneous aquifer over r / rw 1.05 to 1000 and a t / rw^2 1E-4 to 1E10 and the
// 52 times of a test at 1, 5 and 20 m; the leaky aquifer (rw / B 1E-2 and 1E-4); two radial
// zones (the zone equal to the aquifer, which the script checks against the homogeneous rows, a
// tighter and a more open one), seen beyond the zone and inside it. The kernels of the
// homogeneous and two-zone wells go as 1 / (x ln^2 x) at 0, whose integral from 0 to d, about
// ln b / |ln d|, no quadrature from 0 reaches: integrated from 0 in double precision the
// homogeneous value stood 3 ln(r / rw) / 707 of sw too high at every time (1262 % of the value
// at 20 m and lg t -4), the two-zone ones up to 99 times the truth. The leaky kernel, integrated
// only up to x = 100, missed the part its damping leaves beyond at a t / rw^2 1E-4 (-0.011
// against 0.0004 at r / rw 1.05). With the quadrature's estimates held at the tolerance itself
// the homogeneous value at r / rw 200, a t / rw^2 1E-3 stood 2E-6 off.

#include "core/solutions/evalerror.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cstdlib>
#include <exception>
#include <gtest/gtest.h>
#include <span>
#include <stop_token>
#include <string>

namespace quelmora::schema {
namespace {

struct ConstantHeadReference
{
    float r;
    float t;
    double value;
};
struct LeakyConstantHeadReference
{
    float B;
    float r;
    float t;
    double value;
};
struct TwoZoneConstantHeadReference
{
    float T2;
    float a2;
    float r;
    float t;
    double value;
};
#include "constant_head_reference.inc"

// The well of the tables: rw 0.1 m, T 50 m2/d, a 250000 m2/d, a zone 0.5 m thick around it.
Session ConstantHeadSession(int variant)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = "Constant head";
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.PlotName = "Ucode";
    s.Test.WellRadii(1) = 0.1f;
    s.Test.ConstHeadDrawdowns(1) = 1.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 50.0f;
    p.Diffusivity = 250000.0f;
    p.Storativity = 2e-4f;
    p.SkinThickness = 0.5f;
    s.Eval.EvalPumpWell = 1;
    return s;
}

// s / sw at distance r and time t (days): the solution at X = a t (a2 t for the two zones).
double Ratio(Session& s, float r, float t)
{
    const bool zone = s.Analysis.SchemeVariant == 4 || s.Analysis.SchemeVariant == 5;
    const float X = (zone ? s.Params.Diffusivity2 : s.Params.Diffusivity) * t;
    s.Eval.EvalDistance = r;
    s.Eval.EvalResult = -777.0;
    SchemeSolution(s, 1, X);
    return s.Eval.EvalResult;
}

// Within 1E-6 of sw: the quadrature holds the ratio within 1E-7, the Bessel approximations of
// the kernels within a few 1E-8, and the single-precision u and r / rw move it by less.
constexpr double Agreement = 1e-6;

TEST(ConstantHead, HomogeneousAquiferAgreesWithTheInvertedSolution)
{
    Session s = ConstantHeadSession(0);
    for (const auto& table : { std::span<const ConstantHeadReference>(ConstantHeadGrid),
             std::span<const ConstantHeadReference>(ConstantHeadSeries) })
        for (const ConstantHeadReference& row : table)
            EXPECT_NEAR(Ratio(s, row.r, row.t), row.value, Agreement)
                << "r " << row.r << " t " << row.t;
}

TEST(ConstantHead, LeakyAquiferAgreesWithTheInvertedSolution)
{
    Session s = ConstantHeadSession(2);
    for (const LeakyConstantHeadReference& row : LeakyConstantHeadGrid) {
        s.Params.LeakageFactor = row.B;
        EXPECT_NEAR(Ratio(s, row.r, row.t), row.value, Agreement)
            << "B " << row.B << " r " << row.r << " t " << row.t;
    }
}

// Variant 4 beyond the zone (r > 0.6 m), variant 5 inside it.
TEST(ConstantHead, TwoZonesAgreeWithTheInvertedSolution)
{
    for (const TwoZoneConstantHeadReference& row : TwoZoneConstantHeadGrid) {
        Session s = ConstantHeadSession(row.r > 0.6f ? 4 : 5);
        s.Params.Transmissivity2 = row.T2;
        s.Params.Diffusivity2 = row.a2;
        EXPECT_NEAR(Ratio(s, row.r, row.t), row.value, Agreement)
            << "variant " << s.Analysis.SchemeVariant << " T2 " << row.T2 << " a2 " << row.a2
            << " r " << row.r << " t " << row.t;
    }
}

// A zone of negative thickness would put the aquifer inside the well: every point of both
// variants is refused with the reason naming the parameter and its value; a zone of no
// thickness is the homogeneous well beyond it (variant 5 then has no zone to give a drawdown in:
// see the next test).
TEST(ConstantHead, NegativeSkinRadiusIsRefusedByName)
{
    const ConstantHeadReference& at5m = ConstantHeadSeries[52 + 10]; // lg t -3
    ASSERT_EQ(at5m.r, 5.0f);
    for (int variant : { 4, 5 }) {
        Session s = ConstantHeadSession(variant);
        s.Test.Distances(1, 1) = 5.0f;
        s.Params.SkinThickness = -0.05f;
        float t = at5m.t;
        EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint) << variant;
        ASSERT_TRUE(s.Eval.FirstFailure) << variant;
        try {
            std::rethrow_exception(s.Eval.FirstFailure);
        } catch (const EvaluationError& e) {
            EXPECT_STREQ(e.what(), "Constant head: the skin radius m(skin) = -0.05 is negative");
        }
        if (variant == 5)
            continue;
        s.Eval.FirstFailure = nullptr;
        s.Params.SkinThickness = 0.0f;
        s.Params.Transmissivity2 = s.Params.Transmissivity;
        s.Params.Diffusivity2 = s.Params.Diffusivity;
        t = at5m.t;
        const float value = TheoreticalValue(s, 1, t);
        EXPECT_FALSE(s.Eval.FirstFailure) << variant;
        EXPECT_NEAR(value, at5m.value, 1e-6) << variant;
    }
}

// Variant 4 is the drawdown in the formation (r >= R1 = rw + m(skin)), variant 5 in the zone
// around the well (r <= R1). On the other side their formulas give values that are no drawdown
// of that place (variant 4 inside the zone 0.08 to 0.49 sw here and above sw elsewhere, variant 5
// beyond the zone 0 at every time, and without a zone 0.1 to 0.77 sw): such a point is refused,
// naming the side its variant needs and where the well lies, in both languages. At R1 itself
// both hold and meet.
TEST(ConstantHead, APointOnTheOtherSideOfTheZoneIsRefused)
{
    struct Case
    {
        const char* name;
        int variant;
        float skin;
        float r;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        { "formation variant inside the zone", 4, 0.5f, 0.3f,
            "Constant head: variant 4 gives the drawdown in the formation zone, r >= R1 = rw + "
            "m(skin) = 0.6 m; the well lies at r = 0.3 m, inside the well zone",
            "Откачка с постоянным понижением: вариант 4 дает понижение в основной зоне пласта, "
            "r >= R1 = rw + m(skin) = 0.6 м; скважина находится на расстоянии r = 0.3 м, в "
            "прискважинной зоне" },
        { "zone variant beyond the zone", 5, 0.5f, 5.0f,
            "Constant head: variant 5 gives the drawdown in the well zone, r <= R1 = rw + m(skin) "
            "= 0.6 m; the well lies at r = 5 m, beyond that zone",
            "Откачка с постоянным понижением: вариант 5 дает понижение в прискважинной зоне, r "
            "<= R1 = rw + m(skin) = 0.6 м; скважина находится на расстоянии r = 5 м, за ее "
            "пределами" },
        { "zone variant without a zone", 5, 0.0f, 0.15f,
            "Constant head: variant 5 gives the drawdown in the well zone, r <= R1 = rw + m(skin) "
            "= 0.1 m; the well lies at r = 0.15 m, beyond that zone",
            "Откачка с постоянным понижением: вариант 5 дает понижение в прискважинной зоне, r "
            "<= R1 = rw + m(skin) = 0.1 м; скважина находится на расстоянии r = 0.15 м, за ее "
            "пределами" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s = ConstantHeadSession(c.variant);
        s.Params.SkinThickness = c.skin;
        s.Params.Transmissivity2 = 10.0f;
        s.Params.Diffusivity2 = 50000.0f;
        s.Test.Distances(1, 1) = c.r;
        for (float t : { 1e-6f, 1e-3f, 1.0f }) {
            s.Eval.FirstFailure = nullptr;
            EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint) << t;
            EXPECT_EQ(FailureMessage(s.Eval.FirstFailure, true), c.english);
            EXPECT_EQ(FailureMessage(s.Eval.FirstFailure, false), c.russian);
        }
    }

    // At R1 = 0.6 m both variants have a value, each within 1E-7 of sw of the truth.
    for (float t : { 1e-6f, 1e-3f, 1.0f }) {
        float values[2] = {};
        for (int variant : { 4, 5 }) {
            Session s = ConstantHeadSession(variant);
            s.Params.Transmissivity2 = 10.0f;
            s.Params.Diffusivity2 = 50000.0f;
            s.Test.Distances(1, 1) = 0.6f;
            float x = t;
            values[variant - 4] = TheoreticalValue(s, 1, x);
            EXPECT_FALSE(s.Eval.FirstFailure) << variant << " " << t;
        }
        EXPECT_GT(values[0], 0.0f) << t;
        EXPECT_NEAR(values[0], values[1], 1e-6) << t;
    }
}

// A well typed at R1 = rw + m(skin) lies on both sides of the zone's edge, whatever the values
// read from the typed texts sum to in single precision (0.1 + 0.02 comes out above 0.12, 0.05 +
// 1.3 below 1.35): both variants have a value there, and they meet. A well typed a digit beyond
// or short of R1 is refused by the variant of the other side.
TEST(ConstantHead, AWellTypedAtTheZonesEdgeLiesOnBothSides)
{
    struct Case
    {
        const char* rw;
        const char* skin;
        const char* r;
        bool formation; // variant 4 has a value
        bool zone; // variant 5 has a value
    };
    const Case cases[] = {
        { "0.1", "0.02", "0.12", true, true },
        { "0.3", "0.05", "0.35", true, true },
        { "0.127", "0.025", "0.152", true, true },
        { "0.05", "1.3", "1.35", true, true },
        { "0.146", "0.07", "0.216", true, true },
        { "0.1", "0.5", "0.6", true, true },
        { "0.1", "0.02", "0.1201", true, false },
        { "0.1", "0.02", "0.1199", false, true },
        { "0.05", "1.3", "1.3501", true, false },
        { "0.05", "1.3", "1.3499", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rw) + " + " + c.skin + " at " + c.r);
        float values[2] = {};
        for (int variant : { 4, 5 }) {
            Session s = ConstantHeadSession(variant);
            s.Test.WellRadii(1) = std::strtof(c.rw, nullptr);
            s.Params.SkinThickness = std::strtof(c.skin, nullptr);
            s.Params.Transmissivity2 = 10.0f;
            s.Params.Diffusivity2 = 50000.0f;
            s.Test.Distances(1, 1) = std::strtof(c.r, nullptr);
            float t = 1e-3f;
            values[variant - 4] = TheoreticalValue(s, 1, t);
            const bool served = variant == 4 ? c.formation : c.zone;
            EXPECT_EQ(values[variant - 4] != InvalidPoint, served) << variant;
            EXPECT_EQ(!s.Eval.FirstFailure, served)
                << variant << ": " << FailureMessage(s.Eval.FirstFailure, true);
        }
        if (c.formation && c.zone) {
            EXPECT_GT(values[0], 0.0f);
            EXPECT_NEAR(values[0], values[1], 1e-6);
        }
    }
}

// A zone a million times wider than the well makes each point of variant 5 a quadrature of
// thousands of intervals (0.5 to 1 s): a stopped curve gives the point up between two intervals
// instead of computing it to the end.
TEST(ConstantHead, AStoppedCurveGivesUpThePointInsideItsQuadrature)
{
    Session s = ConstantHeadSession(5);
    s.Params.SkinThickness = 1e6f;
    s.Params.Transmissivity2 = 10.0f;
    s.Params.Diffusivity2 = 50000.0f;
    s.Test.Distances(1, 1) = 5.0f;
    std::stop_source stop;
    s.Eval.Stop = stop.get_token();
    float t = 0.1f;
    const float value = TheoreticalValue(s, 1, t);
    EXPECT_GT(value, 0.4f);
    EXPECT_FALSE(s.Eval.FirstFailure);

    stop.request_stop();
    t = 0.1f;
    EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint);
    EXPECT_EQ(FailureMessage(s.Eval.FirstFailure, true), "the evaluation was stopped");
}

// At an early time far from the well the damping reaches so far out that the kernel's
// oscillations exceed the budget of intervals: an invalid point with its reason, never the sum
// the quadrature stopped at.
TEST(ConstantHead, AMissedToleranceIsAnInvalidPoint)
{
    Session s = ConstantHeadSession(0);
    s.Test.Distances(1, 1) = 1000.0f;
    float t = 1e-12f;
    EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint);
    ASSERT_TRUE(s.Eval.FirstFailure);
    try {
        std::rethrow_exception(s.Eval.FirstFailure);
    } catch (const EvaluationError& e) {
        EXPECT_STREQ(e.what(), "Constant head: the quadrature misses its tolerance");
    }
}

} // namespace
} // namespace quelmora::schema
