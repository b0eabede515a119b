#include "core/solutions/dualporosity.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/horwell.h"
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

Session Special(const std::string& key, int variant)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 50.0f;
    s.Flags.Isotropic = true;
    return s;
}

double Solve(Session& s, float X)
{
    s.Eval.EvalResult = 7.5;
    EXPECT_TRUE(SchemeSolution(s, 1, X)) << s.Analysis.SchemeKey << " " << s.Analysis.SchemeVariant;
    return s.Eval.EvalResult;
}

double WellUB(const Session& s, float u, float b)
{
    integral::IntegrandContext context(s);
    return integral::Integrate4(
        context, u, 10000.0, 100, 1e-7, u, b, 0.0f, 0.0f, integral::IntegrandId::WellUB);
}

TEST(Slope, ThicknessVaryingAlongTheSlope)
{
    const float X = 4000.0f;
    const float u = 2500.0f / X;
    Session s = Special("Slope", 0);
    s.Params.ExtraParam = 5.0f; // thickness 5 m at the far end, 20 m at the well
    // A point beyond the slope's end is taken at its end, b = 0; the test keeps its geometry.
    s.Test.ObsBoundDist2(1) = 170.0f;
    EXPECT_DOUBLE_EQ(Solve(s, X), std::sqrt(20.0 / 5.0) * WellUB(s, u, 0.0f) / 20.0);
    EXPECT_EQ(s.Test.ObsBoundDist2(1), 170.0f);
    EXPECT_NEAR(WellUB(s, u, 0.0f), funcspec::WellFunction(u), 1e-6);
    // Nearer the slope: the leakage length 2 x / ln(m / E) with x = 40 m.
    s.Test.ObsBoundDist2(1) = 30.0f;
    const float L = static_cast<float>(80.0 / std::log(4.0));
    EXPECT_DOUBLE_EQ(Solve(s, X), 2.0 * WellUB(s, u, static_cast<float>(50.0 / L)) / 20.0);
    // E = 0 divides by zero.
    s.Params.ExtraParam = 0.0f;
    EXPECT_THROW(SchemeSolution(s, 1, X), EvaluationError);
}

TEST(Slope, SlopingBaseByAngle)
{
    const float X = 4000.0f;
    const float u = 2500.0f / X;
    Session s = Special("Slope", 1);
    s.Test.ObsBoundDist2(1) = 30.0f;
    // A flat base: b = 0 and no exponential factor.
    s.Params.ExtraParam = 0.0f;
    EXPECT_DOUBLE_EQ(Solve(s, X), 2.0 * WellUB(s, u, 0.0f));
    // 10 degrees: L = 1.875 m / tan(10 deg); downhill (zone 1) raises, uphill lowers.
    s.Params.ExtraParam = 10.0f;
    const float L = static_cast<float>(1.875 * 20.0 / std::tan(10.0 * Pi / 180.0));
    const float c = static_cast<float>(50.0 / L);
    const double up = Solve(s, X);
    EXPECT_DOUBLE_EQ(up, 2.0 * std::exp(-c * 40.0 / 50.0) * WellUB(s, u, c));
    s.Flags.ObservationZone = 1;
    EXPECT_DOUBLE_EQ(Solve(s, X), 2.0 * std::exp(c * 40.0 / 50.0) * WellUB(s, u, c));
    // Variant 2 adds leakage to the slope's length in b only.
    s.Analysis.SchemeVariant = 2;
    const float b = static_cast<float>(
        50.0 * std::sqrt(1.0 / (static_cast<double>(L) * L) + 1.0 / (300.0 * 300.0)));
    EXPECT_DOUBLE_EQ(Solve(s, X), 2.0 * std::exp(c * 40.0 / 50.0) * WellUB(s, u, b));

    // The observation point farther along the slope than from the well: an invalid point, not
    // a value that is not a number.
    for (int variant : { 1, 2 }) {
        Session beyond = Special("Slope", variant);
        beyond.Params.ExtraParam = 10.0f;
        beyond.Test.ObsBoundDist2(1) = 170.0f;
        EXPECT_THROW(SchemeSolution(beyond, 1, X), EvaluationError);
        float lgT = 0.0f;
        EXPECT_EQ(TheoreticalValue(beyond, 1, lgT), InvalidPoint) << variant;
    }
}

TEST(Fracture, SingleFractures)
{
    const float X = 4000.0f;
    Session s = Special("Fracture", 3);
    s.Params.LeakageFactor2 = 40.0f; // fracture half-length
    // The observation well nearer than its distance to the fracture plane: p2 = 0.
    s.Test.ObsBoundDist(1) = 60.0f;
    integral::IntegrandContext context(s);
    const double in = integral::Integrate4(context, 0.0, X, 100, 1e-7, X, 0.0f,
        static_cast<float>(1.5 * 1.5), 0.0f, integral::IntegrandId::FractureShort);
    EXPECT_DOUBLE_EQ(Solve(s, X), in / 2.0 * std::sqrt(Pi));
    // Variant 4 on the fracture plane: (2 pi / Lf) sqrt(X / pi), the erf term vanishing.
    s.Analysis.SchemeVariant = 4;
    s.Test.ObsBoundDist(1) = 0.0f;
    EXPECT_NEAR(Solve(s, X), 6.28318530717958 / 40.0 * std::sqrt(X / Pi), 1e-12);
    // Far from it the value decays towards 0 but stays positive.
    s.Test.ObsBoundDist(1) = 100.0f;
    const double far = Solve(s, X);
    EXPECT_GT(far, 0.0);
    EXPECT_LT(far, 0.1);
    // Double porosity: the Laplace-domain value per unit thickness.
    s.Analysis.SchemeVariant = 1;
    EXPECT_DOUBLE_EQ(
        Solve(s, 40.0f), dualporosity::DualPorosityDrawdown(s, 1, 1, 40.0f, 50.0f) / 20.0);
    s.Analysis.SchemeVariant = 7;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
}

TEST(HorWell, TimeQuadratureOfTheLineSource)
{
    const float t = 2.0f;
    Session s = Special("HorWell", 0);
    s.Test.PumpScreenLength(1) = 100.0f;
    s.Test.PumpScreenDepth(1) = 15.0f;
    s.Test.ObsScreenDepth(1) = 15.0f;
    // Straight across the well's centre: y = r, p3 = 0.
    s.Test.ObsBoundDist2(1) = 50.0f;
    const float p1 = static_cast<float>(2.0 * 2.0 / (static_cast<double>(1e-3f) * 20.0));
    integral::IntegrandContext context(s);
    const double in = integral::Integrate7(context, 0.0, p1, 100, 1e-7, p1, 2.5f, 0.0f, 2.5f, 0.25f,
        0.25f, 0.0f, integral::IntegrandId::HorWell);
    EXPECT_DOUBLE_EQ(Solve(s, t), in / 100.0);
    EXPECT_GT(in, 0.0);
    // Farther across the well than from its centre: no value.
    s.Test.ObsBoundDist2(1) = 60.0f;
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, t));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
    s.Analysis.SchemeVariant = 5;
    EXPECT_FALSE(SchemeSolution(s, 1, t));

    // Variants 1 and 2: the Laplace-domain solution at the time itself, unscaled.
    s.Analysis.SchemeVariant = 1;
    s.Params.ExtraParam = 0.0f; // a horizontal screen
    s.Params.Transmissivity = 1.0f;
    s.Params.VerticalConductivity = 1.0f;
    s.Solver.Values = { 1e-6, 1e-10, 1e-7, 30.0, 8.0 };
    s.Eval.EvalDistance = 20.0f;
    s.Test.ObsBoundDist2(1) = 2.0f;
    const double laplace = horwell::HorizontalWellDrawdown(s, 1, 1, t, 20.0f);
    EXPECT_GT(laplace, 0.0);
    EXPECT_EQ(Solve(s, t), laplace);
}

} // namespace
} // namespace quelmora::schema
