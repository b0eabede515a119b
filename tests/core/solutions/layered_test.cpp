#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/integral.h"
#include "core/solutions/schema.h"
#include "core/solutions/schemefamilies.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace quelmora::schema {
namespace {

using funcspec::WellFunction;

// The fixture with a 5 m aquitard, observed 2 m inside it.
Session Layered(const std::string& key, int variant)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Test.AquitardThickness = 5.0f;
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 50.0f;
    s.Eval.EvalVerticalOffset = 2.0f;
    return s;
}

double Solve(Session& s, float X)
{
    s.Eval.EvalResult = 7.5;
    EXPECT_TRUE(SchemeSolution(s, 1, X)) << s.Analysis.SchemeKey << " " << s.Analysis.SchemeVariant;
    return s.Eval.EvalResult;
}

TEST(AquitardStorage, ClosedFormsAndNoOtherVariant)
{
    const float X = 4000.0f;
    const double w = WellFunction(2500.0f / X);
    Session s = Layered("LeakyCapasity", 9);
    EXPECT_EQ(Solve(s, X), w);
    // Variant 7 falls linearly across the aquitard from the Theis value to 0.
    s.Analysis.SchemeVariant = 7;
    s.Eval.EvalVerticalOffset = 0.0f;
    EXPECT_EQ(Solve(s, X), w);
    s.Eval.EvalVerticalOffset = 5.0f;
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Analysis.SchemeVariant = 10;
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
}

// At its faces the aquitard's drawdown is that of the aquifer it touches, in the same units:
// variant 3 (under a constant head) at the pumped aquifer is variant 0's drawdown and 0 at its
// top; variant 4 (between two aquifers) is variant 1's at the pumped aquifer and variant 2's at
// the other, early, midway and late in the time, with little and with much aquitard storage.
// Variants 0 to 2 come from their own integrals over x, within their tolerance. A depth outside
// the aquitard has no drawdown of it: an invalid point.
TEST(AquitardStorage, DepthProfileMeetsTheAquifersAtTheFaces)
{
    struct Face
    {
        int variant;
        float z;
        int aquifer; // the variant of the aquifer's own drawdown; -1 for the constant head
    };
    constexpr Face Faces[] = { { 3, 0.0f, 0 }, { 3, 5.0f, -1 }, { 4, 0.0f, 1 }, { 4, 5.0f, 2 } };
    for (float aquitardS : { 2e-4f, 0.1f })
        for (float X : { 400.0f, 4000.0f, 1e6f })
            for (const Face& face : Faces) {
                Session s = Layered("LeakyCapasity", face.variant);
                s.Params.AquitardStorage = aquitardS;
                s.Eval.EvalVerticalOffset = face.z;
                const double v = Solve(s, X);
                double expected = 0.0;
                if (face.aquifer >= 0) {
                    s.Analysis.SchemeVariant = static_cast<int16_t>(face.aquifer);
                    expected = Solve(s, X);
                }
                EXPECT_NEAR(v, expected, 2e-7 * std::max(1.0, expected))
                    << "variant " << face.variant << " z " << face.z << " S' " << aquitardS << " X "
                    << X;
            }
    for (int variant : { 3, 4 })
        for (float z : { -0.1f, 5.1f }) {
            Session s = Layered("LeakyCapasity", variant);
            s.Analysis.PlotName = "s - lg(t)";
            s.Test.VerticalOffsets(1, 1) = z;
            float x = 0.0f;
            EXPECT_EQ(TheoreticalValue(s, 1, x), InvalidPoint) << variant << " " << z;
        }
}

// The value as a thread that has evaluated nothing before gives it.
double OnFreshThread(Session s, float X)
{
    double value = 0.0;
    std::thread([&] { value = Solve(s, X); }).join();
    return value;
}

// The kernel keeps the values at its nodes that do not depend on the time: a value must not depend
// on what the thread evaluated before it, whether the same geometry at another time or another
// aquitard.
TEST(AquitardStorage, AValueDoesNotDependOnTheEvaluationsBeforeIt)
{
    Session s = Layered("LeakyCapasity", 0);
    Session other = s;
    other.Params.AquitardStorage = 3e-4f;
    for (int variant : { 0, 2, 4 }) {
        SCOPED_TRACE(variant);
        s.Analysis.SchemeVariant = other.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        Solve(other, 400.0f);
        Solve(s, 1e5f);
        EXPECT_EQ(Solve(s, 4000.0f), OnFreshThread(s, 4000.0f));
        Solve(s, 400.0f);
        EXPECT_EQ(Solve(other, 4000.0f), OnFreshThread(other, 4000.0f));
    }
}

struct AquitardStorageReference
{
    float tau; // T t / (S r^2)
    float B; // with r = 1
    float S;
    float aquitardS;
    double value; // 4 pi T s / Q
};
constexpr AquitardStorageReference AquitardStorageTable[] = {
#include "aquitard_storage_reference.inc"
};

// Variant 0 is the drawdown of a line-source well under an aquitard with storage whose top is
// held at a constant head: against its Laplace inversion (the time from u = 2.5 to the steady
// 2 K0(r / B), r / B from 0.05 to 1, S' / S from 1 to 100, and with much aquitard storage,
// S' / S 1E4 to 1E6, where the integral over x needs too many ranges early) within the
// quadrature's tolerance.
// Where the aquitard is thin against the distance the early drawdown is Theis's.
TEST(AquitardStorage, OneAquitardAgreesWithItsLaplaceInversion)
{
    Session s = Layered("LeakyCapasity", 0);
    s.Eval.EvalDistance = 1.0f;
    for (const AquitardStorageReference& row : AquitardStorageTable) {
        s.Params.LeakageFactor = row.B;
        s.Params.Storativity = row.S;
        s.Params.AquitardStorage = row.aquitardS;
        const double v = Solve(s, row.tau);
        EXPECT_NEAR(v, row.value, 1e-7) << "tau " << row.tau << " B " << row.B << " S' "
                                        << row.aquitardS << ": " << v << " against " << row.value;
        const double thinness = std::sqrt(row.aquitardS / row.S) / (4.0f * row.B);
        if (row.tau <= 0.3f && thinness < 0.02) {
            const double theis = WellFunction(1.0f / (4.0f * row.tau));
            EXPECT_LT(v, theis);
            EXPECT_GT(v, 0.97 * theis) << row.tau;
        }
    }
}

// A quadrature that cannot meet its tolerance reports it, never a number: a budget that allows
// no halving misses it.
TEST(AquitardStorage, AMissedToleranceIsAFailureNotAValue)
{
    Session s = Layered("LeakyCapasity", 0);
    s.Eval.EvalDistance = 1.0f;
    integral::IntegrandContext context(s);
    context.IntegrandParams = { 0.01f, 0.5f, 0.0f, 0.0f };
    const std::array<double, 2> ranges[] = { { 1.0, funcspec::Pi }, { 3.5, 2.0 * funcspec::Pi } };
    double value = 0.0;
    int32_t count = 0;
    EXPECT_FALSE(integral::CapasityDecayIntegral(context, ranges, 1e-9, 2, value, count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(integral::CapasityDecayIntegral(context, ranges, 1e-9, 5000, value, count));
}

struct TwoAquiferReference
{
    float tau; // T t / (S r^2)
    float B; // with r = 1
    float B2;
    float S;
    float S2;
    float aquitardS;
    double pumped; // 4 pi T s1 / Q
    double other; // 4 pi T s2 / Q
};
constexpr TwoAquiferReference TwoAquiferTable[] = {
#include "two_aquifer_reference.inc"
};

// Variants 1 and 2 are the drawdowns of the pumped aquifer and of the other of two aquifers that
// an aquitard with storage joins: against their Laplace inversion (the time from u = 2.5 to where
// both follow one Theis curve, r / B from 0.05 to 1, r / B2 from 0.2 to 1, S' / S from 1 to 100,
// and with much aquitard storage, S' / S 1E4 to 1E6) within the quadrature's tolerance.
TEST(AquitardStorage, TwoAquifersAgreeWithTheirLaplaceInversion)
{
    Session s = Layered("LeakyCapasity", 1);
    s.Eval.EvalDistance = 1.0f;
    for (const TwoAquiferReference& row : TwoAquiferTable) {
        s.Params.LeakageFactor = row.B;
        s.Params.LeakageFactor2 = row.B2;
        s.Params.Storativity = row.S;
        s.Params.Storativity2 = row.S2;
        s.Params.AquitardStorage = row.aquitardS;
        for (const auto& [variant, expected] : { std::pair { 1, row.pumped }, { 2, row.other } }) {
            s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
            const double v = Solve(s, row.tau);
            EXPECT_NEAR(v, expected, 1e-7)
                << "variant " << variant << " tau " << row.tau << " B " << row.B << " B2 " << row.B2
                << " S2 " << row.S2 << " S' " << row.aquitardS << ": " << v;
        }
    }
}

// So long a leakage factor this early in the time (r / B 5E-5 at tau 0.004) that the integrals
// over x would need millions of ranges: the point has its value at once, the drawdown not yet
// arrived (below 1E-9 m); without the second aquifer's storage there is none.
TEST(AquitardStorage, AnEarlyTimeWithMuchAquitardStorageHasItsValue)
{
    for (int variant : { 0, 1, 2 }) {
        Session s = Layered("LeakyCapasity", variant);
        s.Analysis.PlotName = "s - lg(t)";
        s.Params.LeakageFactor = 1e6f;
        float x = -4.0f; // lg t: tau = 0.004
        const float v = TheoreticalValue(s, 1, x);
        EXPECT_GE(v, 0.0f) << variant;
        EXPECT_LT(v, 1e-9f) << variant;
        if (variant > 0) {
            s.Params.Storativity2 = 0.0f;
            x = -4.0f;
            EXPECT_EQ(TheoreticalValue(s, 1, x), InvalidPoint) << variant;
        }
    }
}

// Where the range-by-range quadrature exhausts its budget of halvings (some 900 ranges of much
// aquitard storage early in the time), the point is the inversion's value, within its 1e-9: the
// sum the quadrature stopped at is 1E-7 off, 0 where the drawdown is 1E-7.
TEST(AquitardStorage, AnExhaustedBudgetGivesTheInversionsValue)
{
    const AquitardStorageReference& one = AquitardStorageTable[std::size(AquitardStorageTable) - 1];
    ASSERT_EQ(one.tau, 0.125f);
    Session s = Layered("LeakyCapasity", 0);
    s.Eval.EvalDistance = 1.0f;
    s.Params.LeakageFactor = one.B;
    s.Params.Storativity = one.S;
    s.Params.AquitardStorage = one.aquitardS;
    EXPECT_NEAR(Solve(s, one.tau), one.value, 1e-9);
    const TwoAquiferReference& two = TwoAquiferTable[std::size(TwoAquiferTable) - 1];
    ASSERT_EQ(two.tau, 1.25f);
    s.Analysis.SchemeVariant = 1;
    s.Params.LeakageFactor = two.B;
    s.Params.LeakageFactor2 = two.B2;
    s.Params.Storativity = two.S;
    s.Params.Storativity2 = two.S2;
    s.Params.AquitardStorage = two.aquitardS;
    EXPECT_NEAR(Solve(s, two.tau), two.pumped, 1e-9);
}

// Much aquitard storage against a long leakage factor (r / B 0.05, S' / S 1E6) over 50 times from
// tau = 2.5E-3 to 2.5E4 (lg t = -5 to 2 at r = 50 m): early, the integrals over x would need from
// over a thousand to over a million ranges, which the quadrature takes minutes over and still
// misses its tolerance; such a point comes from the inversion at once, without a quadrature
// started. From some 1000 ranges down the quadrature gives the point. Taken in time order, so that
// a quadrature wrongly started fails the first point.
TEST(AquitardStorage, TooManyRangesGoStraightToTheInversion)
{
    for (int variant : { 0, 1, 2 }) {
        SCOPED_TRACE(variant);
        Session s = Layered("LeakyCapasity", variant);
        s.Eval.EvalDistance = 1.0f;
        s.Params.LeakageFactor = 20.0f;
        s.Params.LeakageFactor2 = 3.0f;
        s.Params.Storativity = 1e-4f;
        s.Params.Storativity2 = 2e-4f;
        s.Params.AquitardStorage = 100.0f;
        // The ranges end where the Gaussian exp(-tau a x^2) has fallen below exp(-25),
        // a = (r / B)^2 S / S' = 2.5E-9: some 1E5 / (pi sqrt(tau)) of them, two per interval of pi
        // for two aquifers.
        const double perRange = variant == 0 ? funcspec::Pi : funcspec::Pi / 2.0;
        int inverted = 0;
        int ranged = 0;
        for (int k = 0; k < 50; ++k) {
            const float tau = static_cast<float>(2.5e-3 * std::pow(10.0, 7.0 * k / 49.0));
            const double ranges = 1e5 / std::sqrt(tau) / perRange;
            const ScopedCapasityPathWatch watch;
            EXPECT_GE(Solve(s, tau), 0.0);
            if (ranges > 1100.0) {
                ASSERT_EQ(watch.Last(), CapasityPath::InversionForRangeCount) << "tau " << tau;
                ++inverted;
            } else if (ranges < 900.0) {
                // The quadrature gives the point or, where it spends its budget of halvings,
                // hands it to the inversion.
                EXPECT_TRUE(watch.Last() == CapasityPath::Ranges
                    || watch.Last() == CapasityPath::InversionForBudget)
                    << "tau " << tau;
                ++ranged;
            }
        }
        EXPECT_GT(inverted, 30);
        EXPECT_GE(ranged, 5);
    }
}

struct AquitardDepthReference
{
    int variant;
    float tau; // T t / (S r^2)
    float B; // with r = 1
    float B2; // 0 for the aquitard under a constant head
    float S;
    float S2;
    float aquitardS;
    float z; // from the pumped aquifer, of 5 m
    double value; // 4 pi T s' / Q
};
constexpr AquitardDepthReference AquitardDepthTable[] = {
#include "aquitard_depth_reference.inc"
};

// Variants 3 and 4 are the drawdown at the depth z of an aquitard with storage, under a constant
// head (3) or between two aquifers (4): against the Laplace inversion of the whole profile across
// the aquitard (z at a twentieth, a tenth, half and nine tenths of it, r / B from 0.05 to 1, S' / S
// from 1 to 100 and, with much aquitard storage, 1E4 to 1E6, the time from u = 8 to the steady
// state or the common Theis curve of two aquifers) within 1e-6 of the value, or 1e-15 where the
// value is below 1e-9 (the inversion's rounding; the drawdown has not yet arrived there).
// The sum of the first 20 terms of the profile's sine series over the depth, which the variants
// gave before, stands beside each row of the table: the series converges as 1 / j. In the pumping
// test of the table's last rows (Q 500 m3/d, r 40 m, T 200 m2/d, S 2E-4, B 141.42 m, S' 5E-3;
// Q / (4 pi T) = 0.19894 m) it was 3.2 % low at mid-depth late (0.27481 against 0.28383 m), 45 %
// low at t = 0.018 d and below 0 up to t = 0.01 d, where the drawdown is 1.2E-3 m; at z = 0.25 m
// 18.8 % high late (0.64063 against 0.53927 m) and 1444 times the drawdown at t = 1E-4 d; with
// S' / S 1E6 at z = 0.25 m 3.75 times the drawdown at t = 10 d and 1.34 times at 100 d
// (0.12380 against 0.092237 m).
TEST(AquitardStorage, DepthProfileAgreesWithItsLaplaceInversion)
{
    Session s = Layered("LeakyCapasity", 3);
    s.Eval.EvalDistance = 1.0f;
    for (const AquitardDepthReference& row : AquitardDepthTable) {
        s.Analysis.SchemeVariant = static_cast<int16_t>(row.variant);
        s.Params.LeakageFactor = row.B;
        s.Params.Storativity = row.S;
        s.Params.AquitardStorage = row.aquitardS;
        s.Eval.EvalVerticalOffset = row.z;
        // The constant head has no second aquifer: its B2 and S2 stay the fixture's, unread.
        if (row.variant == 4) {
            s.Params.LeakageFactor2 = row.B2;
            s.Params.Storativity2 = row.S2;
        }
        const double v = Solve(s, row.tau);
        EXPECT_NEAR(v, row.value, std::max(1e-6 * row.value, 1e-15))
            << "variant " << row.variant << " tau " << row.tau << " B " << row.B << " B2 " << row.B2
            << " S' " << row.aquitardS << " z " << row.z << ": " << v;
    }
}

// The pumping test of the table's last rows as a user enters it: Q 500 m3/d, r 40 m, T 200 m2/d,
// S 2E-4, B 141.4214 m (K' 0.05 m/d, m' 5 m), S' 5E-3 (two aquifers: S2 1E-3, B2 100 m) and S' 200,
// in metres: the table's values times Q / (4 pi T).
TEST(AquitardStorage, DepthProfileOfAPumpingTestInMetres)
{
    struct Case
    {
        int variant;
        float aquitardS;
        float z;
        float lgt;
        double value; // 4 pi T s' / Q from aquitard_depth_reference.inc
    };
    constexpr Case Cases[] = {
        { 3, 5e-3f, 2.5f, 1.0f, 1.4266606956787216 }, // 0.283825 m
        { 3, 5e-3f, 0.25f, 1.0f, 2.7106553217895711 }, // 0.539268 m
        { 3, 5e-3f, 0.25f, -1.74f, 1.2259906396226772 },
        { 3, 5e-3f, 2.5f, -1.74f, 0.053904129084586571 },
        { 4, 5e-3f, 0.25f, 1.0f, 4.8863677889511193 },
        { 4, 5e-3f, 2.5f, 1.0f, 4.0314792542322392 },
        { 3, 200.0f, 0.25f, 1.0f, 0.015211242489327032 },
        { 4, 200.0f, 0.25f, 2.0f, 0.46363228563967153 },
    };
    for (const Case& c : Cases) {
        Session s = Layered("LeakyCapasity", c.variant);
        s.Analysis.PlotName = "s - lg(t)";
        s.Test.Rates(1) = 500.0f;
        s.Test.RateStepRates(1, 1) = 500.0f;
        s.Test.RateStepEnds(1, 1) = 1000.0f;
        s.Test.PumpDuration = 1000.0f;
        s.Test.Distances(1, 1) = 40.0f;
        s.Test.VerticalOffsets(1, 1) = c.z;
        s.Params.Transmissivity = 200.0f;
        s.Params.Storativity = 2e-4f;
        s.Params.LeakageFactor = 141.4214f;
        s.Params.AquitardStorage = c.aquitardS;
        s.Params.Storativity2 = 1e-3f;
        s.Params.LeakageFactor2 = 100.0f;
        float x = c.lgt;
        const double expected = 500.0 / (4.0 * funcspec::Pi * 200.0) * c.value;
        EXPECT_NEAR(TheoreticalValue(s, 1, x), expected, 1e-6 * expected)
            << "variant " << c.variant << " S' " << c.aquitardS << " z " << c.z << " lg t "
            << c.lgt;
    }
}

// The aquitard's drawdown comes from its Laplace transform whatever the time against the leakage
// factor: at a time so early against so long a leakage factor that the aquifers' integrals over x
// cannot be taken to the tolerance it has its value, the aquitard not yet answering (the
// aquifer's drawdown is below 1E-3 in 4 pi T s / Q and has reached 2 m into the aquitard by
// a tau of 0.13 even less: the value is below 1E-9 m). Without the aquitard's storage, or without
// the second aquifer's storage where two aquifers are joined, there is no value: an invalid point.
TEST(AquitardStorage, DepthProfileAtAnEarlyTimeHasItsValueAndWithoutStorageNone)
{
    for (int variant : { 3, 4 }) {
        Session s = Layered("LeakyCapasity", variant);
        s.Analysis.PlotName = "s - lg(t)";
        s.Params.LeakageFactor = 1e7f;
        float x = -2.5f; // lg t: tau = 0.13
        float v = TheoreticalValue(s, 1, x);
        EXPECT_GE(v, 0.0f) << variant;
        EXPECT_LT(v, 1e-9f) << variant;
        s.Params.LeakageFactor = 300.0f;
        x = -2.5f;
        EXPECT_GE(TheoreticalValue(s, 1, x), 0.0f) << variant;
        Session none = s;
        none.Params.AquitardStorage = 0.0f;
        x = -2.5f;
        EXPECT_EQ(TheoreticalValue(none, 1, x), InvalidPoint) << variant;
        if (variant == 4) {
            none = s;
            none.Params.Storativity2 = 0.0f;
            x = -2.5f;
            EXPECT_EQ(TheoreticalValue(none, 1, x), InvalidPoint);
        }
    }
}

// The aquitard under a constant head (variant 3) has no second aquifer: its leakage factor B2
// is not read, so a B2 of 0 gives the values of any other and fails no point.
TEST(AquitardStorage, DepthProfileUnderAConstantHeadDoesNotReadB2)
{
    Session s = Layered("LeakyCapasity", 3);
    s.Analysis.PlotName = "s - lg(t)";
    for (float lgt : { -1.0f, 0.0f }) {
        s.Params.LeakageFactor2 = 150.0f;
        float x = lgt;
        const float value = TheoreticalValue(s, 1, x);
        ASSERT_GT(value, 0.0f) << lgt;
        s.Params.LeakageFactor2 = 0.0f;
        x = lgt;
        EXPECT_EQ(TheoreticalValue(s, 1, x), value) << lgt;
    }
}

TEST(TwoLayerUnconfined, SteadyRadiusOfInfluence)
{
    const float X = 10.0f;
    Session s = Layered("TwoUnconf", 0);
    s.Eval.EvalAux1 = 2.0;
    // R as the solution forms it: Xe and R rounded to single.
    const double ex = std::exp(-X / (1e-3f * 2.0));
    const float xe = static_cast<float>(0.1f * 2.0 * (1.0 - ex) + X);
    const float R
        = static_cast<float>(std::sqrt(12.0 * 100.0 / (static_cast<double>(0.1f) + 1e-3f) * xe));
    s.Eval.EvalDistance = R;
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Eval.EvalDistance = R * 2.0f;
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Eval.EvalDistance = R / 2.0f;
    EXPECT_NEAR(Solve(s, X), 2.0 * (0.5 + std::log(2.0) - 1.0), 1e-6);
    EXPECT_GT(s.Eval.EvalResult, 0.0);
}

// Outside the time windows of their forms the layered schemes mark the evaluation as failed,
// with the one mark that the theoretical value recognises exactly.
TEST(TimeWindows, FailedEvaluationsCarryTheMark)
{
    // "TwoUnconf" variant 1: tc = m' S' / K' = 5 * 1E-4 / 0.01 = 0.05 d.
    Session two = Layered("TwoUnconf", 1);
    two.Eval.EvalAux1 = 1e-4 + 1e-3 + 0.1;
    two.Eval.EvalAux2 = 100.0 * 5.0 / 0.01;
    two.Eval.EvalTime = 0.1f;
    EXPECT_EQ(Solve(two, 0.4f), FailedSolutionMark);
    two.Eval.EvalTime = 0.004f;
    EXPECT_GT(Solve(two, 0.016f), 0.0);
    two.Eval.EvalTime = 1.0f;
    EXPECT_GT(Solve(two, 4.0f), 0.0);

    // "Multilayers": t1 = B^2 S' / T = 9E4 * 1E-4 / 100 = 0.09 d, t2 = 4E4 * 1E-4 / 100 = 0.04 d.
    Session s = Layered("Multilayers", 3);
    const float X = 4000.0f;
    s.Eval.EvalTime = 0.2f; // between 0.1 t1 and 5 t1
    EXPECT_EQ(Solve(s, X), FailedSolutionMark);
    const float t1 = static_cast<float>(300.0 * 300.0 * static_cast<double>(1e-4f) / 100.0);
    s.Eval.EvalTime = static_cast<float>(0.1 * t1); // exactly 0.1 t1: the early-time form
    const double early = Solve(s, X);
    EXPECT_NE(early, FailedSolutionMark);
    EXPECT_GT(early, 0.0);
    s.Eval.EvalTime = 1.0f; // beyond 5 t1: the late-time leaky form
    integral::IntegrandContext context(s);
    const float u = static_cast<float>((1.0 + 1e-4f / (3.0 * 1e-3f)) * (2500.0f / X));
    EXPECT_EQ(Solve(s, X),
        integral::Integrate4(context, u, 10000.0, 100, 1e-7, u, 50.0f / 300.0f, 0.0f, 0.0f,
            integral::IntegrandId::WellUB));
    // Variant 0 needs both aquitards early: with only 0.1 t1 above t the late-time test fails on
    // the first aquitard.
    s.Analysis.SchemeVariant = 0;
    s.Eval.EvalTime = 0.006f; // 0.1 t2 = 0.004 < t < 0.1 t1 = 0.009
    EXPECT_EQ(Solve(s, X), FailedSolutionMark);
    s.Eval.EvalTime = 0.003f;
    EXPECT_GT(Solve(s, X), 0.0);

    // Through the theoretical value the mark becomes an invalid point.
    Session plot = Layered("Multilayers", 1);
    float lgT = -1.0f; // 0.1 d, between 0.1 t1 and 10 t1
    EXPECT_EQ(TheoreticalValue(plot, 1, lgT), InvalidPoint);
    lgT = 1.0f;
    EXPECT_GT(TheoreticalValue(plot, 1, lgT), 0.0f);
}

} // namespace
} // namespace quelmora::schema
