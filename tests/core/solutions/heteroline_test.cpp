#include "core/solutions/func.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/integral.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::schema {
namespace {

using funcspec::WellFunction;

Session Hetero(const std::string& key, int variant)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 50.0f;
    return s;
}

double Solve(Session& s, float X)
{
    s.Eval.EvalResult = 7.5;
    EXPECT_TRUE(SchemeSolution(s, 1, X)) << s.Analysis.SchemeKey << " " << s.Analysis.SchemeVariant;
    return s.Eval.EvalResult;
}

TEST(HeteroLine, EqualZonesGiveTheTheisFunction)
{
    // Through the theoretical value: with equal zones the transition coefficient is 0.
    for (int variant : { 0, 2 }) {
        Session s = Hetero("HeteroLine", variant);
        s.Params.Transmissivity2 = s.Params.Transmissivity;
        s.Params.Diffusivity2 = s.Params.Diffusivity;
        Session theis = testing::TheorySession();
        for (float lgT : { -2.0f, 0.0f, 1.5f }) {
            float x = lgT;
            const float value = TheoreticalValue(s, 1, x);
            x = lgT;
            EXPECT_EQ(value, TheoreticalValue(theis, 1, x)) << variant << " " << lgT;
        }
    }
    // The observation well in the other zone, equal zones: the Theis function again.
    Session s = Hetero("HeteroLine", 1);
    s.Params.Transmissivity2 = s.Params.Transmissivity;
    s.Params.Diffusivity2 = s.Params.Diffusivity;
    s.Eval.EvalAux1 = 0.0;
    EXPECT_DOUBLE_EQ(Solve(s, 4000.0f), WellFunction(2500.0f / 4000.0f));
}

TEST(HeteroLine, GuardedCases)
{
    const float X = 4000.0f;
    Session s = Hetero("HeteroLine", 0);
    s.Eval.EvalAux1 = 1.0;
    // Points whose separation across the line exceeds r enough (-q / X > 700): 0.
    s.Eval.EvalDistance = 10.0f;
    EXPECT_EQ(Solve(s, 1.0f), 0.0); // q = 100 - 30^2
    s.Eval.EvalDistance = 50.0f;

    // Image weights that underflow: a / a2 = 0.01 and w = 6000 give g = h = 0.
    s.Analysis.SchemeVariant = 2;
    s.Params.Diffusivity2 = 1e7f;
    s.Test.PumpBoundDist(1) = 2000.0f;
    const float Xw = static_cast<float>((2000.0 * 2000.0 + 2500.0 - 1870.0 * 1870.0) / 6000.0);
    const double w = WellFunction(2500.0f / Xw);
    ASSERT_GT(w, 0.0);
    EXPECT_EQ(Solve(s, Xw), w);
    s.Analysis.SchemeVariant = 3;
    EXPECT_EQ(Solve(s, Xw), 0.0);
    // Before the line is reached (w <= 0) both give 0.
    s.Test.PumpBoundDist(1) = 0.0f;
    s.Eval.EvalDistance = 10.0f;
    EXPECT_EQ(Solve(s, X), 0.0);

    // A radially composite zone of the same properties as the aquifer gives a positive value;
    // an unknown variant none.
    s.Analysis.SchemeVariant = 5;
    s.Params.Transmissivity2 = s.Params.Transmissivity;
    s.Params.Diffusivity2 = s.Params.Diffusivity;
    EXPECT_GT(Solve(s, 1e5f), 0.0);
    s.Analysis.SchemeVariant = 6;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
}

TEST(River, ImageAcrossTheRiver)
{
    const float X = 4000.0f;
    Session s = Hetero("River", 0);
    s.Params.LeakageFactor = 0.0f; // a bed without resistance: the plain image
    // The observation well at the river: its image coincides with it.
    s.Test.ObsBoundDist(1) = 0.0f;
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Analysis.SchemeVariant = -1;
    EXPECT_EQ(Solve(s, X), 0.0);
    // Away from it: W(u) - W(u') with the bed resistance lengthening the image distance.
    s.Test.ObsBoundDist(1) = 30.0f;
    s.Params.LeakageFactor = 40.0f;
    s.Analysis.SchemeVariant = 0;
    const double image = func::RiverImageDistance(s, 1, 1);
    EXPECT_GT(image, ImageDistance(s, 1, 1));
    EXPECT_DOUBLE_EQ(Solve(s, X),
        WellFunction(2500.0f / X) - WellFunction(static_cast<float>(image * image / X)));
    s.Analysis.SchemeVariant = -1;
    EXPECT_NEAR(Solve(s, X), 2.0 * std::log(image / 50.0), 1e-12);
}

TEST(River, LeakyBedTerms)
{
    const float X = 4000.0f;
    Session s = Hetero("River", 1);
    s.Params.LeakageFactor = 40.0f;
    // Both wells at the river: the two-well value without the bed terms, not doubled.
    s.Test.PumpBoundDist(1) = 0.0f;
    s.Test.ObsBoundDist(1) = 0.0f;
    const double image = ImageDistance(s, 1, 1);
    EXPECT_EQ(Solve(s, X), WellFunction(2500.0f / X) - WellFunction(image * image / X));
    // Otherwise the bed terms add, from 1 to 10 and from 10 to 10000.
    s.Test.PumpBoundDist(1) = 100.0f;
    s.Test.ObsBoundDist(1) = 130.0f;
    const double ds = 230.0;
    const double two = WellFunction(2500.0f / X)
        - WellFunction(static_cast<float>(std::pow(ImageDistance(s, 1, 1), 2.0) / X));
    integral::IntegrandContext context(s);
    auto j = [&](double from, double to) {
        return integral::Integrate4(context, from, to, 100, 1e-7, static_cast<float>(ds * ds / X),
            static_cast<float>(ds / 40.0), static_cast<float>(std::sqrt(2500.0 - 900.0) / ds), 0.0f,
            integral::IntegrandId::JStar);
    };
    EXPECT_NEAR(Solve(s, X), 2.0 * (two + 2.0 * j(1.0, 10.0) + 2.0 * j(10.0, 10000.0)), 1e-12);

    // Partially penetrating river (variant 3): the leaky term runs to 100 only.
    s.Analysis.SchemeVariant = 3;
    s.Params.ExtraParam = 5.0f;
    const float y = DistanceAlongBoundary(s, 1, 1);
    const double in
        = integral::Integrate5(context, 0.0, 1000.0, 100, 1e-7, X, 200.0f, static_cast<float>(ds),
            static_cast<float>(2.0 * 40.0 * 20.0 / 5.0), y * y, "RiverZlotnik+Leaky");
    const double leaky = integral::Integrate4(context, 2500.0f / X, 100.0, 100, 1e-7, 2500.0f / X,
        50.0f / 200.0f, 0.0f, 0.0f, integral::IntegrandId::WellUB);
    EXPECT_DOUBLE_EQ(Solve(s, X), std::max((leaky - in) / 20.0, 0.0));
}

} // namespace
} // namespace quelmora::schema
