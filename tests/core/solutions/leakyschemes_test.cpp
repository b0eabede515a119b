// Leaky, constant-head and slug-test schemes through the scheme dispatcher: identities between
// variants, the strip series against their image sums, the guards that leave the result
// untouched, and the reductions to simpler schemes; the slug test with a skin against the
// two-zone solution of tools/refvalues/slug_skin_table.py (its table and its grid).
#include "core/solutions/evalerror.h"
#include "core/solutions/func2.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/integral.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <exception>
#include <gtest/gtest.h>
#include <span>
#include <string>

namespace quelmora::schema {
namespace {

using funcspec::Pi;

struct SlugSkinReference
{
    float ks;
    float skinStorage;
    float t;
    double value;
};
#include "slug_skin_grid_reference.inc"
#include "slug_skin_reference.inc"

// Two pumping wells and one observation well, 10 m from the first well, in a strip 100 m
// wide; lengths in metres, X = 4 a t in m2.
class Schemes : public ::testing::Test
{
protected:
    Session s;

    void SetUp() override
    {
        TestData& t = s.Test;
        t.PumpCount = 2;
        t.ObsCount = 1;
        t.Distances.Redim(2, 1);
        t.Distances(1, 1) = 10.0f;
        t.Distances(2, 1) = 30.0f;
        for (auto* a : { &t.PumpBoundDist, &t.PumpScreenLength, &t.PumpScreenDepth })
            a->Redim(2);
        for (auto* a : { &t.ObsBoundDist, &t.ObsScreenLength, &t.ObsScreenDepth })
            a->Redim(1);
        t.WellRadii.Redim(3);
        t.WellRadii(1) = 0.1f;
        t.WellRadii(2) = 0.2f;
        t.WellRadii(3) = 0.05f;
        t.PumpBoundDist(1) = 40.0f;
        t.PumpBoundDist(2) = 20.0f;
        t.ObsBoundDist(1) = 34.0f;
        t.StripWidth = 100.0f;
        t.Thickness = 20.0f;
        t.PumpScreenLength(1) = 20.0f;
        t.PumpScreenDepth(1) = 10.0f;
        t.ObsScreenLength(1) = 20.0f;
        t.ObsScreenDepth(1) = 10.0f;
        AquiferParams& p = s.Params;
        p.Transmissivity = 100.0f;
        p.Transmissivity2 = 300.0f;
        p.VerticalConductivity = 100.0f;
        p.Diffusivity = 1e4f;
        p.Diffusivity2 = 2e4f;
        p.Storativity = 1e-2f;
        p.LeakageFactor = 200.0f;
        p.LeakageFactor2 = 500.0f;
        p.CasingRadius = 0.1f;
        s.Eval.EvalPumpWell = 1;
        s.Eval.EvalDistance = 10.0f;
    }

    // EvalResult of key and variant at time argument X, starting from a marker value.
    double Value(const char* key, int variant, float X, double start = -777.0)
    {
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        s.Eval.EvalResult = start;
        SchemeSolution(s, 1, X);
        return s.Eval.EvalResult;
    }

    double LeakyW(float u, float b)
    {
        integral::IntegrandContext context(s);
        return integral::Integrate4(context, u, 10000.0, 100, 1e-7, u, b, 0, 0, "W(u,b)");
    }
};

TEST_F(Schemes, LeakyVariantsAgreeWhereTheyMust)
{
    const float X = 400.0f;
    const double w = Value("Leaky", 0, X);
    EXPECT_DOUBLE_EQ(w, LeakyW(0.25f, 0.05f));
    // The anisotropic plane with kz = T is the plain leaky well.
    EXPECT_EQ(Value("Leaky", 3, X), w);
    // Steady state: 2 K0(r / B); with T2 = T the transmissivity pair changes nothing.
    const double k0 = 2.0 * funcspec::BesselK0(static_cast<float>(10.0 / 200.0));
    EXPECT_EQ(Value("Leaky", -1, X), k0);
    s.Params.Transmissivity2 = s.Params.Transmissivity;
    EXPECT_EQ(Value("Leaky", -2, X), k0);
    // At r = 0 the steady form is K0(0) = 0.
    s.Eval.EvalDistance = 0.0f;
    EXPECT_EQ(Value("Leaky", -1, X), 0.0);
    // Late times approach the steady state.
    s.Eval.EvalDistance = 10.0f;
    EXPECT_NEAR(Value("Leaky", 0, 1e8f), k0, 1e-5);
}

TEST_F(Schemes, UnlistedVariantsAndBadTimesLeaveTheResult)
{
    EXPECT_EQ(Value("Leaky", 4, 400.0f), -777.0);
    EXPECT_EQ(Value("Leaky-I", 1, 400.0f), -777.0);
    EXPECT_EQ(Value("LeakyUnconst", 4, 400.0f), -777.0);
    EXPECT_EQ(Value("Slug test", 3, 400.0f), -777.0);
    EXPECT_EQ(Value("Constant head", 7, 400.0f), -777.0);
    EXPECT_EQ(Value("Leaky", 0, 0.0f), -777.0);
    EXPECT_EQ(Value("Leaky", 0, -1.0f), -777.0);
    s.Params.LeakageFactor = 0.0f;
    EXPECT_THROW(Value("Leaky", 0, 400.0f), EvaluationError);
}

TEST_F(Schemes, OneBoundaryAddsTheImageWithItsSign)
{
    const float X = 400.0f;
    const double image = ImageDistance(s, 1, 1);
    const double direct = LeakyW(0.25f, 0.05f);
    const double mirrored
        = LeakyW(static_cast<float>(image * image / X), static_cast<float>(image / 200.0));
    EXPECT_DOUBLE_EQ(Value("Leaky-I", 0, X), direct - mirrored);
    EXPECT_DOUBLE_EQ(Value("Leaky-II", 0, X), direct + mirrored);
    const double k = funcspec::BesselK0(static_cast<float>(10.0 / 200.0));
    const double ki = funcspec::BesselK0(static_cast<float>(image / 200.0));
    EXPECT_DOUBLE_EQ(Value("Leaky-I", -1, X), 2.0 * (k - ki));
}

TEST_F(Schemes, LeakyStripSeriesAgreeWithTheirImageSums)
{
    // Two solutions of one problem: Fourier series across the strip and image wells.
    for (const char* key : { "Leaky-I-I", "Leaky-II-II" }) {
        for (float X : { 400.0f, 4000.0f, 40000.0f }) {
            const double images = Value(key, 0, X);
            const double series = Value(key, 1, X);
            EXPECT_NEAR(series, images, 1e-3 * std::fabs(images) + 1e-6) << key << " " << X;
        }
    }
    // The mixed strip has no series of its own: variant 1 is the image sum.
    EXPECT_EQ(Value("Leaky-I-II", 1, 4000.0f), Value("Leaky-I-II", 0, 4000.0f));
    // Steady state: the image sum at very late time.
    for (const char* key : { "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" }) {
        const double steady = Value(key, -1, 1.0f);
        const double late = Value(key, 0, 1e9f);
        EXPECT_NEAR(steady, late, 1e-3 * std::fabs(late) + 1e-5) << key;
    }
}

TEST_F(Schemes, WaterTableLeakyVariantsDifferOnlyInTheLeakyTerm)
{
    const float X = 400.0f;
    const double two = Value("LeakyUnconst", 2, X);
    const double three = Value("LeakyUnconst", 3, X);
    const double c = std::sqrt(1.0 / (500.0 * 500.0) + 1.0 / (200.0 * 200.0));
    const double i = LeakyW(0.25f, static_cast<float>(10.0 * c));
    EXPECT_NEAR(two - three, (300.0 / 100.0 + 1.0) * i / 2.0, 1e-14);
    EXPECT_DOUBLE_EQ(two + three, funcspec::WellFunction(0.25f) + (3.0 - 1.0) * i / 2.0);
    // Variants 0 and 1 are the two-aquifer solution; 1 drops the terms of variant 0 that
    // need the transmissivity pair.
    const double one = Value("LeakyUnconst", 1, X);
    EXPECT_EQ(one, func2::LeakyUnconfDrawdown(s, static_cast<float>(X / 100.0), 10.0f));
    EXPECT_NE(Value("LeakyUnconst", 0, X), one);
    const double steady = Value("LeakyUnconst", -1, X);
    EXPECT_NEAR(steady, (std::log(2.25 * 4.0) + 6.0 * funcspec::BesselK0(10.0 * c)) / 2.0, 1e-12);
}

TEST_F(Schemes, FullyPenetratingLeakyLineIsTheLeakyWell)
{
    const float X = 400.0f;
    EXPECT_NEAR(Value("LeakyLine", 0, X), LeakyW(0.25f, 0.05f) / 20.0, 1e-9);
    EXPECT_EQ(Value("LeakyLine", 9, X), Value("LeakyLine", 0, X)); // variant not read
}

TEST_F(Schemes, ConstantHeadAtOrInsideTheWellIsOne)
{
    s.Eval.EvalDistance = 0.1f; // rw1
    for (int v : { 0, 1, 2, 3, 4, 5, 6, 9 })
        EXPECT_EQ(Value("Constant head", v, 400.0f), 1.0) << v;
    s.Test.WellRadii(1) = 0.0f;
    EXPECT_EQ(Value("Constant head", 0, 400.0f), -777.0);
}

TEST_F(Schemes, ConstantHeadVariants)
{
    s.Eval.EvalDistance = 1.0f;
    // Variant 6 at r = rw of the pumping well is 1.
    s.Eval.EvalPumpWell = 2;
    s.Eval.EvalDistance = 0.2f;
    EXPECT_DOUBLE_EQ(Value("Constant head", 6, 0.05f), 1.0);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 1.0f;
    // Every fraction of the held drawdown lies in [0, 1] and falls with distance.
    for (int v : { 0, 1, 2, 3, 6 }) {
        const double near = Value("Constant head", v, 1.0f);
        s.Eval.EvalDistance = 3.0f;
        const double far = Value("Constant head", v, 1.0f);
        s.Eval.EvalDistance = 1.0f;
        EXPECT_GT(near, far) << v;
        EXPECT_GE(far, 0.0) << v;
        EXPECT_LE(near, 1.0) << v;
    }
    // A zero denominator leaves the result.
    EXPECT_EQ(Value("Constant head", 1, 1e-9f), -777.0);
}

TEST_F(Schemes, CompositeConstantHeadLikeTheAquiferIsTheHomogeneousWell)
{
    // A skin zone with the aquifer's own diffusivity and transmissivity, around a well of
    // radius 1 m (where the integration limits of both forms coincide).
    s.Test.WellRadii(1) = 1.0f;
    s.Params.Diffusivity2 = s.Params.Diffusivity;
    s.Params.Transmissivity2 = s.Params.Transmissivity;
    s.Eval.EvalDistance = 2.0f;
    const double homogeneous = Value("Constant head", 0, 0.5f);
    // Both kernels behave as 1 / (x ln^2 x) at 0; with that part in closed form both hold their
    // values within 1E-7.
    EXPECT_NEAR(Value("Constant head", 4, 0.5f), homogeneous, 2e-7);
    EXPECT_GT(homogeneous, 0.0);
    EXPECT_LT(homogeneous, 1.0);
    // Far from the well, late: never below 0.
    s.Eval.EvalDistance = 200.0f;
    EXPECT_GE(Value("Constant head", 4, 0.01f), 0.0);
}

TEST_F(Schemes, SlugTestVariants)
{
    // Variant 0 is the Cooper function of T t / rc^2 and alpha = (r / rc)^2 S.
    s.Eval.EvalDistance = 0.1f;
    const double v0 = Value("Slug test", 0, 0.01f);
    EXPECT_NEAR(v0, 0.45978625849086848, 1e-5 * v0); // tools/refvalues/leaky_table.py
    const double v1 = Value("Slug test", 1, 0.01f);
    EXPECT_NEAR(v1, func2::BigWellInWell(s, 1.0f, 0.01f), 1e-6 * v1);
    // The skin-zone variant is never negative.
    s.Params.SkinStorage = 1e-3f;
    s.Params.SkinThickness = 0.1f;
    s.Eval.EvalAux1 = 1.0;
    s.Eval.EvalAux2 = 1.0;
    for (float X : { 0.01f, 1.0f, 100.0f })
        EXPECT_GE(Value("Slug test", 2, X), 0.0) << X;
}

// The slug test with a skin zone as a curve reads it: one well, 10 m of aquifer of T 10, a skin
// of the conductivity and storage given.
Session SlugSkinSession(float skinConductivity, float skinStorage)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = "Slug test";
    s.Analysis.SchemeVariant = 2;
    s.Analysis.PlotName = "Ucode";
    s.Test.Thickness = 10.0f;
    s.Test.EndDrawdowns(1) = 1.0f;
    s.Params.Transmissivity = 10.0f;
    s.Params.SkinConductivity = skinConductivity;
    s.Params.SkinStorage = skinStorage;
    return s;
}

// The slug test with a skin zone, read as a curve reads it, against the two-zone solution
// inverted at high precision: a skin five times tighter and five times more open than the
// aquifer, one equal to it (the Cooper function), and a tight skin with less storage; and the
// grid of skins from 1E-3 to 1E6 times the aquifer's conductivity with storativities from 1E-12
// to 1E-2, where the kernel's mass lies anywhere from far below to far above 1 per metre. Within
// the quadrature's tolerance of the head ratio (1E-7) and the value's rounding to single.
TEST(SlugSkin, HeadInTheWellAgreesWithTheTwoZoneSolution)
{
    for (const auto& table : { std::span<const SlugSkinReference>(SlugSkinTable),
             std::span<const SlugSkinReference>(SlugSkinGrid) })
        for (const SlugSkinReference& row : table) {
            Session s = SlugSkinSession(row.ks, row.skinStorage);
            s.Test.WellRadii(1) = 0.1f;
            AquiferParams& p = s.Params;
            p.Storativity = 1e-3f;
            p.CasingRadius = 0.1f;
            p.SkinThickness = 0.1f;
            float t = row.t;
            const double value = TheoreticalValue(s, 1, t);
            EXPECT_NEAR(value, row.value, 1e-7 + 6e-8 * row.value)
                << "k(skin) " << row.ks << " S(skin) " << row.skinStorage << " t " << row.t;
        }
}

// A skin of negative thickness would put the aquifer inside the well: every point is refused
// with the reason naming the parameter and its value; a skin of no thickness is the well
// without one.
TEST(SlugSkin, NegativeSkinThicknessIsRefusedByName)
{
    Session s = SlugSkinSession(1.0f, 1e-3f);
    s.Params.SkinThickness = -0.05f;
    float t = 0.001f;
    EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint);
    ASSERT_TRUE(s.Eval.FirstFailure);
    try {
        std::rethrow_exception(s.Eval.FirstFailure);
    } catch (const EvaluationError& e) {
        EXPECT_NE(std::string(e.what()).find("skin thickness m(skin) = -0.05"), std::string::npos)
            << e.what();
    }
    s.Eval.FirstFailure = nullptr;
    s.Params.SkinThickness = 0.0f;
    t = 0.001f;
    EXPECT_GT(TheoreticalValue(s, 1, t), 0.0f);
    EXPECT_FALSE(s.Eval.FirstFailure);
}

// A skin almost shut (1E-6 of the aquifer's conductivity) that stores as much as the water it
// holds, at an early time: the damping reaches out to 6E4 per metre, further than the budget of
// intervals takes the quadrature to its tolerance. An invalid point, with its reason, never the
// sum the quadrature stopped at.
TEST(SlugSkin, AMissedToleranceIsAnInvalidPoint)
{
    Session s = SlugSkinSession(1e-6f, 1.0f);
    float t = 0.001f;
    EXPECT_EQ(TheoreticalValue(s, 1, t), InvalidPoint);
    ASSERT_TRUE(s.Eval.FirstFailure);
    try {
        std::rethrow_exception(s.Eval.FirstFailure);
    } catch (const EvaluationError& e) {
        EXPECT_STREQ(e.what(), "Slug test: the quadrature misses its tolerance");
    }
}

} // namespace
} // namespace quelmora::schema
