#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/schema.h"
#include "core/solutions/strips.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::schema {
namespace {

using testing::TheorySession;

// A strip 400 m wide, the pumping well 100 m and the observation well 130 m from the first
// boundary, 40 m apart along it (r = 50 m).
Session StripSession(const std::string& key, int variant)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = s.Test.Distances(1, 1);
    return s;
}

double Solve(Session& s, float X)
{
    EXPECT_TRUE(SchemeSolution(s, 1, X));
    return s.Eval.EvalResult;
}

TEST(ExpErfc, EqualsTheProductAndStaysFiniteWhereTheExponentialOverflows)
{
    const double as[] = { -30.0, -2.0, 0.0, 1.5, 40.0 };
    const float xs[] = { -1.5f, -0.2f, 0.0f, 0.7f, 3.0f };
    for (double a : as)
        for (float x : xs)
            EXPECT_NEAR(ExpErfc(a, x), std::exp(a) * funcspec::Erfc(x),
                1e-13 * std::exp(a) * funcspec::Erfc(x))
                << a << " " << x;
    // e^800 overflows a double, e^800 erfc(20) does not.
    const double far = ExpErfc(800.0, 20.0f);
    EXPECT_TRUE(std::isfinite(far));
    EXPECT_NEAR(far, ExpErfc(100.0, 20.0f) * std::exp(700.0), 1e-12 * far);
}

// Places the observation well `along` metres from the pumping well along the boundaries.
void SetSeparation(Session& s, double along)
{
    const double across = s.Test.ObsBoundDist(1) - s.Test.PumpBoundDist(1);
    s.Test.Distances(1, 1) = static_cast<float>(std::hypot(along, across));
    s.Eval.EvalDistance = s.Test.Distances(1, 1);
}

// The Fourier series across the strip and the sum of image wells are two forms of one solution.
// With their fixed 20 terms the transient series of the first kind converge once 20 Q is well
// above Z (X >= 4000 here), those of the second kind once the separation along the strip is
// large against W / 20 (300 m here).
TEST(StripSeries, SeriesAgreeWithImageSums)
{
    struct Case
    {
        const char* key;
        int variant;
        double along;
        float fromX; // the mixed strip's series has period 2 W and converges later
    };
    const Case cases[] = { { "Theis-I-I", 1, 40.0, 4000.0f }, { "Theis-I-I", 2, 300.0, 4000.0f },
        { "Theis-II-II", 1, 40.0, 4000.0f }, { "Theis-II-II", 2, 300.0, 4000.0f },
        { "Theis-I-II", 1, 40.0, 4e4f } };
    const float xs[] = { 4000.0f, 4e4f, 4e5f };
    for (const Case& c : cases)
        for (float X : xs) {
            if (X < c.fromX)
                continue;
            Session images = StripSession(c.key, 0);
            Session series = StripSession(c.key, c.variant);
            SetSeparation(images, c.along);
            SetSeparation(series, c.along);
            const double sum = Solve(images, X);
            const double fourier = Solve(series, X);
            EXPECT_NEAR(fourier, sum, 1e-5 + 2e-5 * std::fabs(sum))
                << c.key << " variant " << c.variant << " X " << X;
        }
}

TEST(StripSeries, SteadyFormsAreTheLateTimeLimit)
{
    for (const char* key : { "Theis-I-I", "Theis-I-II" }) {
        Session steady = StripSession(key, -1);
        Session late = StripSession(key, 1);
        const double limit = Solve(steady, 1.0f);
        EXPECT_GT(limit, 0.1) << key;
        EXPECT_NEAR(Solve(late, 4e8f), limit, 1e-6) << key;
        // The steady form does not depend on time.
        EXPECT_EQ(Solve(steady, 4e8f), limit) << key;
    }
}

TEST(StripSeries, ZeroWhereTheSeriesHasNoForm)
{
    // At the pumping well's own position C2 = 0.
    Session s = StripSession("Theis-I-I", 1);
    s.Test.Distances(1, 1) = 0.0f;
    s.Test.ObsBoundDist(1) = s.Test.PumpBoundDist(1);
    s.Eval.EvalDistance = 0.0f;
    EXPECT_EQ(StripSeries(s, 1, 4000.0f), 0.0);
    const std::pair<const char*, int> none[]
        = { { "Theis-II-II", -1 }, { "Theis-I-II", 2 }, { "Theis-I-I", 7 }, { "Theis-I-I", 0 } };
    for (const auto& [key, variant] : none) {
        Session t = StripSession(key, variant);
        EXPECT_EQ(StripSeries(t, 1, 4000.0f), 0.0) << key << " " << variant;
    }
    // The dispatcher stores that 0 rather than keeping an older result.
    Session t = StripSession("Theis-I-I", 7);
    t.Eval.EvalResult = 3.0;
    EXPECT_EQ(Solve(t, 4000.0f), 0.0);
    Session leaky = StripSession("Leaky-I-II", 1);
    EXPECT_EQ(LeakyStripSeries(leaky, 1, 4000.0f), 0.0);
}

TEST(StripSeries, ConfinedSeriesIgnoreReflectionCountLeakyOnesUseIt)
{
    Session s = StripSession("Theis-I-I", 1);
    const double twenty = StripSeries(s, 1, 4e4f);
    s.Test.ReflectionCount = 2;
    EXPECT_EQ(StripSeries(s, 1, 4e4f), twenty);

    Session leaky = StripSession("Leaky-II-II", 1);
    leaky.Params.LeakageFactor = 2000.0f;
    const double many = LeakyStripSeries(leaky, 1, 4e4f);
    leaky.Test.ReflectionCount = 2;
    EXPECT_NE(LeakyStripSeries(leaky, 1, 4e4f), many);
}

// Steady leaky drawdown in 4 pi T units is 2 K0(rho / B) for every well (Hantush & Jacob 1955);
// the strip series must equal the sum over the images.
TEST(LeakyStrip, SteadySeriesAgreeWithImageSumsOfK0)
{
    for (const char* key : { "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" }) {
        Session s = StripSession(key, -1);
        SetSeparation(s, 300.0);
        s.Params.LeakageFactor = 150.0f;
        const double b = s.Params.LeakageFactor;
        double sum = 2.0 * funcspec::BesselK0(s.Test.Distances(1, 1) / b);
        for (int n = 1; n <= 20; ++n) {
            const ImageSignPair signs = ImageSigns(key, n);
            sum += 2.0 * signs.s1 * funcspec::BesselK0(StripImageDistanceA(s, 1, 1, n) / b)
                + 2.0 * signs.s2 * funcspec::BesselK0(StripImageDistanceB(s, 1, 1, n) / b);
        }
        EXPECT_NEAR(LeakyStripSteady(s, 1), sum, 1e-5 * sum) << key;
    }
}

TEST(LeakyStrip, TransientTendsToSteady)
{
    for (const char* key : { "Leaky-I-I", "Leaky-II-II" }) {
        Session s = StripSession(key, 1);
        const double steady = LeakyStripSteady(s, 1);
        EXPECT_GT(steady, 0.0) << key;
        EXPECT_NEAR(LeakyStripSeries(s, 1, 4e9f), steady, 1e-6 * steady) << key;
        EXPECT_LT(LeakyStripSeries(s, 1, 4000.0f), steady) << key;
    }
}

} // namespace
} // namespace quelmora::schema
