#include "core/solutions/func2.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/integral.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::schema {
namespace {

using funcspec::Pi;
using funcspec::WellFunction;

Session WaterTable(const std::string& key, int variant)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalRateStep = 1;
    s.Eval.EvalDistance = 50.0f;
    s.Test.PumpScreenLength(1) = 6.0f;
    s.Test.ObsScreenLength(1) = 4.0f;
    return s;
}

double Solve(Session& s, float X)
{
    s.Eval.EvalResult = 7.5;
    EXPECT_TRUE(SchemeSolution(s, 1, X)) << s.Analysis.SchemeKey << " " << s.Analysis.SchemeVariant;
    return s.Eval.EvalResult;
}

// A fully penetrating well in a 50 m water-table aquifer, conductivity 2 m/d (T = 100 m2/d),
// S = 1E-3, Sy = 0.1, observed 5 m away over the whole thickness.
Session FullPenetration(int variant)
{
    Session s = WaterTable("Unconf", variant);
    s.Flags.Isotropic = true;
    s.Params.Transmissivity = 2.0f;
    TestData& t = s.Test;
    t.Thickness = 50.0f;
    t.Distances(1, 1) = 5.0f;
    t.PumpScreenDepth(1) = 25.0f;
    t.PumpScreenLength(1) = 50.0f;
    t.ObsScreenDepth(1) = 25.0f;
    t.ObsScreenLength(1) = 50.0f;
    return s;
}

double Theis(double storage, double t)
{
    const double T = 100.0;
    return 1000.0 * WellFunction(static_cast<float>(25.0 * storage / (4.0 * T * t)))
        / (4.0 * Pi * T);
}

// Delayed yield: at early time the aquifer releases its elastic storage S, at late time the
// drained storage Sy, each time as the Theis solution with that storage.
TEST(WaterTable, EarlyAndLateTimeAreTheisWithSAndWithSy)
{
    for (int variant : { 0, 1, 2, 3, 4, 5, 6 }) {
        Session s = FullPenetration(variant);
        float lgT = 2.0f;
        const double late = TheoreticalValue(s, 1, lgT);
        EXPECT_NEAR(late, Theis(0.1, 100.0), 0.02 * late) << variant;
    }
    // The Boulton kernel of variant 3 has no elastic storage; the screen averages (0, 4) feel
    // the water table earlier than a point at mid-depth.
    for (int variant : { 1, 2, 5, 6 }) {
        Session s = FullPenetration(variant);
        float lgT = -4.0f;
        const double early = TheoreticalValue(s, 1, lgT);
        EXPECT_NEAR(early, Theis(1e-3, 1e-4), 0.02 * early) << variant;
    }
}

TEST(WaterTable, WellFunctionVariants)
{
    const float X = 4000.0f;
    Session s = WaterTable("Unconf", 10);
    const double w = WellFunction(2500.0f / X);
    EXPECT_EQ(Solve(s, X), 2.0 * w);
    Session theis = WaterTable("Theis", 0);
    EXPECT_EQ(Solve(theis, X), w);
    s.Analysis.SchemeVariant = 11;
    integral::IntegrandContext context(s);
    const double wl = integral::Integrate4(context, 2500.0f / X, 10000.0, 100, 1e-7, 2500.0f / X,
        50.0f / 300.0f, 0.0f, 0.0f, integral::IntegrandId::WellUB);
    EXPECT_EQ(Solve(s, X), 2.0 * wl);
    EXPECT_LT(wl, w);
}

TEST(WaterTable, ConvertedZoneAroundTheWell)
{
    const float X = 4000.0f;
    const float u = 2500.0f / X;
    const double S = 1e-3f;
    const double Sy = 0.1f;
    const float q = static_cast<float>(S / Sy);
    auto outer = [&](float uu, float y) {
        return WellFunction(static_cast<float>(S * uu / Sy)) * std::exp((q - 1.0) * y);
    };
    Session s = WaterTable("Unconf", 12);
    // The initial head at the top: no converted zone.
    s.Test.InitialHead = s.Test.Thickness;
    EXPECT_EQ(Solve(s, X), WellFunction(u));
    EXPECT_EQ(s.Eval.EvalAux2, 1e30);

    // Above the top, a rate change of 0 has no root: y = 0, every point lies outside.
    s.Test.InitialHead = 25.0f;
    s.Test.RateStepRates(1, 0) = 1000.0f;
    EXPECT_EQ(Solve(s, X), outer(u, 0.0f));
    EXPECT_EQ(s.Eval.EvalAux2, 0.0);

    // A real root: radius sqrt(y X); inside it the drawdown is W(u) - W(y).
    s.Test.RateStepRates(1, 0) = 0.0f;
    const double c = 1000.0 / (5.0 * 12.56637061435916 * 100.0);
    const float y = static_cast<float>(func2::DrainageRootSearch(c, q));
    ASSERT_GT(y, 0.0f);
    const double radius = std::sqrt(static_cast<double>(y) * X);
    const double value = Solve(s, X);
    EXPECT_EQ(s.Eval.EvalAux2, radius);
    if (radius > 50.0)
        EXPECT_EQ(value, WellFunction(u) - WellFunction(y));
    else
        EXPECT_EQ(value, outer(u, y));
    s.Eval.EvalDistance = static_cast<float>(radius) * 2.0f;
    const float uFar = static_cast<float>(std::pow(s.Eval.EvalDistance, 2.0) / X);
    EXPECT_EQ(Solve(s, X), outer(uFar, y));
}

TEST(WaterTable, BoundedKeysSuperposeTheKernelOfTheVariant)
{
    const float X = 400.0f; // m T t / S with the fixture's T: a dimensionless time of 0.16
    for (int variant : { 0, 2, 4 }) {
        Session unbounded = WaterTable("Unconf", variant);
        auto kernel = [&](double rho) {
            unbounded.Eval.EvalDistance = static_cast<float>(rho);
            return Solve(unbounded, X);
        };
        const double real = kernel(50.0);

        // One boundary: the image at ImageDistance; on the boundary the constant head cancels.
        Session s = WaterTable("Unconf-II", variant);
        EXPECT_NEAR(Solve(s, X), real + kernel(ImageDistance(s, 1, 1)), 1e-6 * real) << variant;
        s.Analysis.SchemeKey = "Unconf-I";
        s.Test.ObsBoundDist(1) = 0.0f;
        EXPECT_EQ(Solve(s, X), 0.0) << variant;

        // Strip: without passes the real well alone; with passes until both raw terms are small.
        Session strip = WaterTable("Unconf-II-II", variant);
        strip.Test.ReflectionCount = 0;
        EXPECT_EQ(Solve(strip, X), real) << variant;
        strip.Test.ReflectionCount = 20;
        double expected = real;
        for (int n = 1; n <= 20; ++n) {
            const double k1 = kernel(StripImageDistanceA(strip, 1, 1, n));
            const double k2 = kernel(StripImageDistanceB(strip, 1, 1, n));
            expected += k1 + k2;
            // The kernels above are already scaled by the closing step.
            const double scale = variant == 2 ? 2.0 / 20.0 : 1.0 / 20.0;
            if (k1 / scale < 1e-7 && k2 / scale < 1e-7)
                break;
        }
        // Image distances reach the kernels here rounded to single: the quadratures of "6.1.1"
        // then differ within their 1E-7 tolerance.
        EXPECT_NEAR(Solve(strip, X), expected, 1e-5 * expected) << variant;
    }
}

TEST(WaterTable, VariantsWithoutAFormulaAndTheExternalRun)
{
    const float X = 400.0f;
    for (const char* key : { "Unconf-I", "Unconf-I-I" }) {
        Session s = WaterTable(key, 9);
        s.Eval.EvalResult = 7.5;
        EXPECT_FALSE(SchemeSolution(s, 1, X)) << key;
        EXPECT_EQ(s.Eval.EvalResult, 7.5);
    }
    Session s = WaterTable("Unconf", 13);
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    // With drainage of the unsaturated zone the point needs the external program: without its
    // result there is no value.
    s.Analysis.SchemeVariant = 7;
    s.Flags.Drainage = true;
    s.Folders.ResourceFolder = "/no/such/folder/";
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
}

} // namespace
} // namespace quelmora::schema
