/*
 * Checks the leaky, semi-infinite and estimation calculators directly, without windows. Inputs
 * start from the design values of LeakyInputs or SemiinfiniteInputs, and tests alter just the
 * fields under study. Results are compared with literals, with a reference table, or with
 * independent sums built from standard-library special functions. Failure has two forms: drawdown
 * functions return MissingValue, while estimation functions return an empty optional. Many cases
 * push values past single precision to show that an overflow ends in one of these forms and not in
 * an infinity.
 */
#include "app/quick/estimation.h"
#include "app/quick/leaky.h"
#include "app/quick/semiinfinite.h"
#include "core/testdata/session.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace quelmora;
using namespace quelmora::quick;

namespace {

// Row type of LeakyTable. The table file is included inside this namespace, so both row types must
// be declared before it.
struct LeakyReference
{
    float u;
    float b;
    double value;
};
struct SlugReference // the table's second half, not used here
{
    float beta;
    float alpha;
    double value;
};
#include "tests/core/solutions/leaky_reference.inc"

// Divisor of the Theis-type formula s = Q / (4 pi k m) * W, also used as a rate to make that
// factor 1.
constexpr double FourPi = 12.56637061435916;

// Theis W(u) = E1(u) in full precision, for the independent image-well sums.
double E1(double u) { return -std::expint(-u); }

} // namespace

TEST(LeakyCalculator, DesignValuesAndInvalidInputs)
{
    const LeakyInputs design;
    // By t = 1 leakage already supplies the well, so the transient and steady values agree to the
    // tolerance: 2 * 500 / (4 pi * 20) * K0(10 / 100) = 9.657.
    EXPECT_NEAR(LeakyTransientDrawdown(design, 1), 9.657, 0.0005);
    EXPECT_NEAR(LeakySteadyDrawdown(design), 9.657, 0.0005);

    struct Case
    {
        const char* name;
        LeakyInputs in;
        float t;
        bool transientValid;
        bool steadyValid;
    };
    // Returns a design copy with one change applied, so a failing case points to the field that
    // was altered.
    auto with = [](auto change) {
        LeakyInputs in;
        change(in);
        return in;
    };
    // The two flags differ where only the transient formula is affected: t and a enter through u =
    // r^2 / (4 a t), which the steady formula does not contain.
    const Case cases[] = {
        { "B = 0", with([](LeakyInputs& in) { in.B = 0; }), 1, false, false },
        { "r = 0", with([](LeakyInputs& in) { in.r = 0; }), 1, false, false },
        { "k = 0", with([](LeakyInputs& in) { in.k = 0; }), 1, false, false },
        { "m = 0", with([](LeakyInputs& in) { in.m = 0; }), 1, false, false },
        { "t = 0", design, 0, false, true },
        { "a = 0", with([](LeakyInputs& in) { in.a = 0; }), 1, false, true },
        // Beyond the single-precision range within the clamps: empty, never inf or nan.
        { "huge drawdown", with([](LeakyInputs& in) {
             in.Q = 1e30;
             in.k = 1e-30;
             in.m = 1e-30;
         }),
            1, false, false },
        { "u beyond single range", with([](LeakyInputs& in) {
             in.r = 1e30;
             in.a = 1e-30;
         }),
            1e-30f, false, true },
        { "r/B beyond single range", with([](LeakyInputs& in) {
             in.r = 1e30;
             in.B = 1e-30;
         }),
            1, false, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeakyTransientDrawdown(c.in, c.t) != MissingValue, c.transientValid) << c.name;
        EXPECT_EQ(LeakySteadyDrawdown(c.in) != MissingValue, c.steadyValid) << c.name;
        // This holds for the failing cases too, so MissingValue must itself be a finite number and
        // cannot be replaced by NaN or infinity.
        EXPECT_TRUE(std::isfinite(LeakyTransientDrawdown(c.in, c.t))) << c.name;
        EXPECT_TRUE(std::isfinite(LeakySteadyDrawdown(c.in))) << c.name;
    }
}

TEST(LeakyCalculator, AgreesWithTheHantushTableAndTheBesselFunction)
{
    // With Q = 4 pi, k = m = r = t = 1 the drawdown is W(u, b) itself.
    for (const LeakyReference& row : LeakyTable) {
        // Fields run Q, k, a, B, m, r. Choosing a = 1 / (4u) and B = 1 / b makes r^2 / (4 a t)
        // equal u and r / B equal b. The divisions are done in double so that the float table
        // arguments are recovered closely.
        LeakyInputs in { FourPi, 1, 1 / (4.0 * row.u), 1 / static_cast<double>(row.b), 1, 1 };
        const double s = LeakyTransientDrawdown(in, 1);
        // The absolute part keeps the bound usable for tiny W; the relative part dominates for
        // larger ones, e.g. 1.02e-5 in total at W = 5.
        EXPECT_NEAR(s, row.value, 2e-7 + 2e-6 * row.value) << row.u << " " << row.b;
    }
    for (double rOverB : { 0.01, 0.1, 0.5, 1.0, 3.0 }) {
        // With Q = 2 pi and k = m = 1 the factor Q / (2 pi k m) is 1, and B = 1 makes r the ratio
        // itself, leaving K0(r / B).
        LeakyInputs in { 6.28318530717958, 1, 1e5, 1, 1, rOverB };
        EXPECT_NEAR(LeakySteadyDrawdown(in), std::cyl_bessel_k(0.0, rOverB),
            1e-6 * std::cyl_bessel_k(0.0, rOverB))
            << rOverB;
    }
}

TEST(LeakyCalculator, ResidualsUseTheTransientDrawdown)
{
    const LeakyInputs in;
    const float s1 = LeakyTransientDrawdown(in, 1.5f);
    const float s2 = LeakyTransientDrawdown(in, 0.5f);
    // Exact equality is intended: the residual is s(t + tr) - s(tr) in single precision, and 1 +
    // 0.5 is represented exactly.
    EXPECT_EQ(LeakyResidual(in, 1, 0.5), s1 - s2);
    // At zero recovery time s(0) has no value, so the difference must be missing as well.
    EXPECT_EQ(LeakyResidual(in, 1, 0), MissingValue);

    SemiinfiniteInputs semi;
    // Kind III is chosen because its image term also depends on dL, which the residual must carry
    // through both drawdowns.
    semi.Kind = BoundaryKind::Resistive;
    EXPECT_EQ(SemiinfiniteResidual(semi, 1, 0.5),
        SemiinfiniteTransientDrawdown(semi, 1.5f) - SemiinfiniteTransientDrawdown(semi, 0.5f));
    EXPECT_EQ(SemiinfiniteResidual(semi, 1, 0), MissingValue);
}

TEST(SemiinfiniteCalculator, DesignValuesOfEveryKind)
{
    auto in = [](BoundaryKind kind, bool leaky, double dL = 100) {
        SemiinfiniteInputs x;
        x.Kind = kind;
        x.Leaky = leaky;
        x.BdL = dL;
        return x;
    };
    constexpr auto I = BoundaryKind::ConstantHead;
    constexpr auto II = BoundaryKind::NoFlow;
    constexpr auto III = BoundaryKind::Resistive;
    struct Case
    {
        const char* name;
        SemiinfiniteInputs in;
        double transient;
        // An empty optional means that MissingValue is expected for the steady state.
        std::optional<double> steady;
        double tolerance;
    };
    const Case cases[] = {
        { "I", in(I, false), 6.392, 6.404, 0.0005 },
        { "II", in(II, false), 24.31, std::nullopt, 0.005 },
        { "III dL 100", in(III, false), 12.57, 12.88, 0.005 },
        { "III dL 0", in(III, false, 0), SemiinfiniteTransientDrawdown(in(I, false), 1),
            std::nullopt, 1e-5 },
        { "I leaky", in(I, true), 5.979, 5.979, 0.0005 },
        { "II leaky", in(II, true), 13.34, 13.34, 0.005 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SemiinfiniteTransientDrawdown(c.in, 1), c.transient, c.tolerance) << c.name;
        const float steady = SemiinfiniteSteadyDrawdown(c.in);
        if (c.steady) {
            EXPECT_NEAR(steady, *c.steady, c.tolerance) << c.name;
        } else {
            EXPECT_EQ(steady, MissingValue) << c.name;
        }
    }

    const SemiinfiniteInputs resistive = in(III, false);
    // This distance takes the place of the mirror distance 50 in the steady formula: 2 * 1.98944 *
    // ln(254.70 / 10) = 12.88.
    EXPECT_NEAR(ResistanceImageDistance(resistive), 254.70, 0.005);
    // The ratio tolerance amounts to 0.0025 in distance, twice as strict as the check above.
    EXPECT_NEAR(ResistanceImageDistance(resistive) / 250, 1.01878, 1e-5);
}

TEST(SemiinfiniteCalculator, ImageSumsAgreeWithTheTheisTerms)
{
    // Kinds I and II are the difference and the sum of two Theis terms at r and at the mirror
    // distance; the well function of the core is good to a few 1e-7 below u = 1.
    for (double t : { 0.05, 1.0, 30.0 }) {
        for (auto kind : { BoundaryKind::ConstantHead, BoundaryKind::NoFlow }) {
            SemiinfiniteInputs in;
            in.Kind = kind;
            // Square of the distance to the image well; the design gives 100 + 4 * 20 * 30 = 2500.
            const double rho2 = in.r * in.r + 4 * in.Lw * in.Lp;
            const double sign = kind == BoundaryKind::ConstantHead ? -1 : 1;
            // At t = 1 the arguments are 0.00025 and 0.00625, giving 7.717 and 4.504. Times
            // 1.98944, the difference is 6.392 and the sum 24.31. Even at t = 0.05 the larger
            // argument is 0.125, within the accurate range.
            const double F = E1(in.r * in.r / (4 * in.a * t)) + sign * E1(rho2 / (4 * in.a * t));
            const double expected = in.Q / (FourPi * in.k * in.m) * F;
            EXPECT_NEAR(SemiinfiniteTransientDrawdown(in, static_cast<float>(t)), expected,
                2e-6 * std::abs(expected) + 2e-6)
                << t;
        }
    }
}

TEST(SemiinfiniteCalculator, WellOnTheBoundaryGeometryAndInvalidInputs)
{
    SemiinfiniteInputs onBoundary;
    onBoundary.Lw = 0;
    onBoundary.r = 30;
    EXPECT_FALSE(ImpossibleObservationPoint(30, 0, 30));
    EXPECT_EQ(SemiinfiniteTransientDrawdown(onBoundary, 1), 0);
    EXPECT_EQ(SemiinfiniteSteadyDrawdown(onBoundary), 0);
    onBoundary.Kind = BoundaryKind::NoFlow;
    EXPECT_NEAR(SemiinfiniteTransientDrawdown(onBoundary, 1), 21.97, 0.005);

    // The limit is |Lp - Lw| = 10: a smaller r is impossible, an equal one lies on the line
    // through the well.
    EXPECT_TRUE(ImpossibleObservationPoint(5, 20, 30));
    EXPECT_FALSE(ImpossibleObservationPoint(10, 20, 30));

    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(SemiinfiniteInputs&);
        float t;
    };
    const Case cases[] = {
        { "k = 0", [](SemiinfiniteInputs& in) { in.k = 0; }, 1 },
        { "r = 0", [](SemiinfiniteInputs& in) { in.r = 0; }, 1 },
        { "leaky B = 0",
            [](SemiinfiniteInputs& in) {
                in.Leaky = true;
                in.BdL = 0;
            },
            1 },
        { "huge drawdown",
            [](SemiinfiniteInputs& in) {
                in.Kind = BoundaryKind::NoFlow;
                in.Q = 1e30;
                in.k = 1e-30;
                in.m = 1e-30;
            },
            1 },
        { "image beyond single range",
            [](SemiinfiniteInputs& in) {
                // The product 4 * Lw * Lp is 4e60, which no float can hold, although the well term
                // alone could be computed.
                in.Lw = 1e30;
                in.Lp = 1e30;
            },
            1 },
    };
    for (const Case& c : cases) {
        SemiinfiniteInputs in;
        c.change(in);
        EXPECT_EQ(SemiinfiniteTransientDrawdown(in, c.t), MissingValue) << c.name;
        // The steady result may be a value or MissingValue here; the check only rules out
        // infinities and NaN.
        EXPECT_TRUE(std::isfinite(SemiinfiniteSteadyDrawdown(in))) << c.name;
    }
    SemiinfiniteInputs design;
    EXPECT_EQ(SemiinfiniteTransientDrawdown(design, 0), MissingValue);
    EXPECT_NE(SemiinfiniteSteadyDrawdown(design), MissingValue); // t plays no part
}

TEST(EstimationFormulas, ReferenceValuesAndErrors)
{
    struct Case
    {
        const char* name;
        std::optional<float> got;
        // An empty pair of braces in the table stands for an expected failure, not for zero.
        std::optional<double> expected;
    };
    // Computed once because both radii come from one call: two rows check its members, and the
    // zone of 200 is then fed back to recover the time 1.
    const InfluenceRadii radii = RadiusOfInfluence(1e5, 1);
    const Case cases[] = {
        { "confined T", TransmissivityFromCapacity(100, 10, 20, false), 12.2 },
        { "unconfined T", TransmissivityFromCapacity(100, 10, 20, true), 16.2 },
        { "unconfined, m not above s0", TransmissivityFromCapacity(100, 10, 10, true), {} },
        { "zero drawdown", TransmissivityFromCapacity(100, 0, 20, false), {} },
        { "storage duration", StorageDuration(100, 0.5), 900 },
        { "storage duration, T 0", StorageDuration(0, 0.5), {} },
        { "storage duration above 1E+30 min", StorageDuration(1e-29, 1e30), {} },
        { "pumping well storage", PumpingWellStorage(0.5, 0.1, 1e-4, 1), 125000 },
        { "observation well storage", ObservationWellStorage(0.1, 0.1, 1e-4, 15), 333.3333 },
        { "observation well, F 0", ObservationWellStorage(0.1, 0.1, 1e-4, 0), {} },
        { "radius of influence", radii.Radius, 474.3416 },
        { "quasi-steady zone", radii.QuasiSteady, 200 },
        { "time of the zone", TimeOfQuasiSteadyZone(200, 1e5), 1 },
        { "time of the zone, a 0", TimeOfQuasiSteadyZone(200, 0), {} },
        { "link", LinkedQuotient(10, 1e-4), 1e5 },
        { "link, divisor 0", LinkedQuotient(10, 0), {} },
        { "link above 1E+30", LinkedQuotient(1e30, 1e-30), {} },
        { "skin", WellboreSkin(1, 0.01, 0.05, 0.1), 2 },
        { "skin, rw 0", WellboreSkin(1, 0.01, 0.05, 0), {} },
        { "time of maximum drawdown", TimeOfMaxDrawdown(1e-4, 100, 1e5), 0.7957747 },
        { "decrease of drawdown", DrawdownDecrease(1e-4, 1, 1e-4), 1 },
        { "decrease, S 0", DrawdownDecrease(1e-4, 1, 0), {} },
        // Unbounded results beyond the single-precision range show the error word.
        { "huge transmissivity", TransmissivityFromCapacity(1e30, 1e-30f, 0, false), {} },
        { "huge storage", PumpingWellStorage(1e30, 1e-30, 1e-30, 1e-30), {} },
        { "huge skin", WellboreSkin(1e30, 1e30, 1e-30, 1e-30), {} },
    };
    for (const Case& c : cases) {
        // A mismatch stops the test here, since the comparison below dereferences the result and
        // an empty optional must not be read.
        ASSERT_EQ(c.got.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            // The tolerance is relative because the results span from below 1 to 125000, where it
            // allows 0.125.
            EXPECT_NEAR(*c.got, *c.expected, 1e-6 * std::abs(*c.expected)) << c.name;
        }
    }
}

TEST(EstimationFormulas, SlugTestRadiusByAccuracy)
{
    struct Case
    {
        SlugAccuracy accuracy;
        double radius;
        double maximumTime;
    };
    // A looser accuracy gives a smaller radius and a shorter maximum time. The test time of 1 is
    // below all three maximum times.
    const Case cases[] = {
        { SlugAccuracy::OnePercent, 21.07851, 9.613611 },
        { SlugAccuracy::FivePercent, 12.73565, 2.56836 },
        { SlugAccuracy::TenPercent, 8.87122, 1.342731 },
    };
    for (const Case& c : cases) {
        const SlugRadius got = SlugTestRadius(1, 10, 1e-4, 0.1, 0.1, c.accuracy);
        ASSERT_TRUE(got.Radius && got.MaximumTime);
        EXPECT_NEAR(*got.Radius, c.radius, 2e-6 * c.radius);
        EXPECT_NEAR(*got.MaximumTime, c.maximumTime, 2e-6 * c.maximumTime);
        // Long after the maximum time the radius keeps its final size d alpha^f rw.
        const SlugRadius late = SlugTestRadius(1e6, 10, 1e-4, 0.1, 0.1, c.accuracy);
        // Two times far past the maximum must give the identical radius, and the maximum time
        // itself must not depend on the time passed in.
        EXPECT_EQ(late.Radius, SlugTestRadius(1e8, 10, 1e-4, 0.1, 0.1, c.accuracy).Radius);
        EXPECT_EQ(late.MaximumTime, got.MaximumTime);
    }
    // Zero storage leaves both members empty together.
    const SlugRadius noStorage = SlugTestRadius(1, 10, 0, 0.1, 0.1, SlugAccuracy::OnePercent);
    EXPECT_FALSE(noStorage.Radius || noStorage.MaximumTime);
}

// A well term whose u leaves the single-precision range cannot be computed: the drawdown is then
// no value, never the image term alone (which would read as a negative drawdown for kind I).
TEST(SemiinfiniteCalculator, ATermThatCannotBeComputedGivesNoValue)
{
    // Q 700, t 5, k 6.666667, a 1.5e6, m 45, Lw 400, Lp 400.
    const auto near = [](double r, BoundaryKind kind, bool leaky) {
        SemiinfiniteInputs in;
        in.Q = 700;
        in.k = 6.666667;
        in.a = 1.5e6;
        in.m = 45;
        in.Lw = 400;
        in.Lp = 400;
        // Only r, the kind and leakage vary. With 4 a t = 3e7 at t = 5, r = 1e-19 gives u =
        // 3.3e-46, below the smallest float, while r = 1e-15 gives 3.3e-38, which still fits.
        in.r = r;
        in.Kind = kind;
        in.Leaky = leaky;
        return in;
    };
    struct Case
    {
        const char* name;
        SemiinfiniteInputs in;
        bool computed;
    };
    const Case cases[] = {
        { "kind I, r 1e-19", near(1e-19, BoundaryKind::ConstantHead, false), false },
        { "kind I, r 1e-30", near(1e-30, BoundaryKind::ConstantHead, false), false },
        { "kind II, r 1e-30", near(1e-30, BoundaryKind::NoFlow, false), false },
        { "kind III, r 1e-30", near(1e-30, BoundaryKind::Resistive, false), false },
        { "kind I leaky, r 1e-30", near(1e-30, BoundaryKind::ConstantHead, true), false },
        { "kind II leaky, r 1e-30", near(1e-30, BoundaryKind::NoFlow, true), false },
        // u of about 3e-38 is still a single: the well term is computed and dominates.
        { "kind I, r 1e-15", near(1e-15, BoundaryKind::ConstantHead, false), true },
        { "kind I leaky, r 1e-15", near(1e-15, BoundaryKind::ConstantHead, true), true },
    };
    for (const Case& c : cases) {
        const float s = SemiinfiniteTransientDrawdown(c.in, 5);
        if (!c.computed) {
            EXPECT_EQ(s, MissingValue) << c.name;
            // The residual needs s(6), where u is smaller still, so it must be missing too.
            EXPECT_EQ(SemiinfiniteResidual(c.in, 5, 1), MissingValue) << c.name;
        } else {
            EXPECT_NE(s, MissingValue) << c.name;
            EXPECT_GT(s, 0) << c.name;
        }
    }
}
