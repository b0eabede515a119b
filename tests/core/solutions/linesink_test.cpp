#include "core/solutions/dorv2.h"
#include "core/solutions/func2.h"
#include "core/solutions/images.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::schema {
namespace {

using func2::LayerLineSinkDrawdown;
using func2::LineSinkDrawdown;

// A 4 m screen centred 6 m below the top of a 20 m layer, a 2 m observation screen centred at
// 14 m, 10 m away; isotropic, so that f = 1.
Session LineSession(const std::string& key, int variant, const std::string& position = "TB")
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = position;
    s.Flags.Isotropic = true;
    TestData& t = s.Test;
    t.Distances(1, 1) = 10.0f;
    t.VerticalOffsets(1, 1) = 8.0f;
    t.PumpScreenDepth(1) = 6.0f;
    t.PumpScreenLength(1) = 4.0f;
    t.ObsScreenDepth(1) = 14.0f;
    t.ObsScreenLength(1) = 2.0f;
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = 10.0f;
    s.Eval.EvalVerticalOffset = 8.0f;
    return s;
}

double Solve(Session& s, float X)
{
    s.Eval.EvalResult = 7.5;
    EXPECT_TRUE(SchemeSolution(s, 1, X)) << s.Analysis.SchemeKey;
    return s.Eval.EvalResult;
}

TEST(LineSinks, OneBoundaryImages)
{
    const float X = 400.0f;
    const float u = 100.0f / X;
    Session s = LineSession("Line", 0);
    const double real = LineSinkDrawdown(s, 1, 1, u, 10.0f, 8.0f);
    EXPECT_EQ(Solve(s, X), real);
    // Without a boundary position "Line-I" is the unbounded sink.
    s.Analysis.SchemeKey = "Line-I";
    s.Analysis.BoundaryPosition = "";
    EXPECT_EQ(Solve(s, X), real);
    // "TB": the image mirrored in the top; "LR": the image across the side.
    s.Analysis.BoundaryPosition = "TB";
    EXPECT_DOUBLE_EQ(Solve(s, X), real - LineSinkDrawdown(s, 1, 1, u, 10.0f, 20.0f));
    s.Analysis.SchemeKey = "Line-II";
    s.Analysis.BoundaryPosition = "LR";
    const float image = ImageDistance(s, 1, 1);
    EXPECT_DOUBLE_EQ(Solve(s, X), real + LineSinkDrawdown(s, 1, 1, image * image / X, image, 8.0f));
    // Anisotropic: horizontal distances stretched by f = sqrt(kz / T) = 0.2.
    s.Analysis.SchemeKey = "Line";
    s.Flags.Isotropic = false;
    s.Params.VerticalConductivity = 4.0f;
    const double rf = 10.0 * SchemeAnisotropy(s);
    EXPECT_EQ(Solve(s, X),
        LineSinkDrawdown(s, 1, 1, static_cast<float>(rf * rf / X), static_cast<float>(rf), 8.0f));
    s.Flags.Isotropic = true;
    // A variant the line sink has no formula for gives 0, not the previous value.
    for (const char* key : { "Line", "Line-I" }) {
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = 3;
        EXPECT_EQ(Solve(s, X), 0.0) << key;
    }
}

TEST(LineSinks, StripImageSums)
{
    // Far from the well (u > 12) the images are never added.
    Session s = LineSession("Line-I-I", 0);
    const float early = 5.0f;
    const double alone = LineSinkDrawdown(s, 1, 1, 100.0f / early, 10.0f, 8.0f);
    EXPECT_EQ(Solve(s, early), alone);

    // "TB": every pass adds both images at their vertical co-ordinates, no stop rule.
    const float X = 400.0f;
    const float u = 100.0f / X;
    s.Test.ReflectionCount = 3;
    double expected = LineSinkDrawdown(s, 1, 1, u, 10.0f, 8.0f);
    for (int n = 1; n <= 3; ++n) {
        const ImageSignPair sign = ImageSigns("Line-I-I", n);
        expected += sign.s1
                * LineSinkDrawdown(s, 1, 1, u, 10.0f, static_cast<float>(LayerOffsetA(s, 1, 1, n)))
            + sign.s2
                * LineSinkDrawdown(s, 1, 1, u, 10.0f, static_cast<float>(LayerOffsetB(s, 1, 1, n)));
    }
    EXPECT_NEAR(Solve(s, X), expected, 1e-12);

    // "LR": a pass whose two images both lie beyond u = 12 ends the loop before it is added.
    s.Analysis.BoundaryPosition = "LR";
    s.Test.ReflectionCount = 20;
    const float lrX = 1e5f;
    expected = LineSinkDrawdown(s, 1, 1, 100.0f / lrX, 10.0f, 8.0f);
    int passes = 0;
    for (int n = 1; n <= 20; ++n) {
        const double rho1 = StripImageDistanceA(s, 1, 1, n);
        const double rho2 = StripImageDistanceB(s, 1, 1, n);
        const float u1 = static_cast<float>(rho1 * rho1 / lrX);
        const float u2 = static_cast<float>(rho2 * rho2 / lrX);
        if (u1 > 12.0f && u2 > 12.0f)
            break;
        ++passes;
        const ImageSignPair sign = ImageSigns("Line-I-I", n);
        expected += sign.s1 * LineSinkDrawdown(s, 1, 1, u1, static_cast<float>(rho1), 8.0f)
            + sign.s2 * LineSinkDrawdown(s, 1, 1, u2, static_cast<float>(rho2), 8.0f);
    }
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, 20);
    EXPECT_NEAR(Solve(s, lrX), expected, 1e-12);
}

TEST(LineSinks, ClosedLayerMethodsOfLineIIII)
{
    const float X = 400.0f;
    Session s = LineSession("Line-II-II", 1);
    for (int v : { 1, 2 }) {
        s.Analysis.SchemeVariant = static_cast<int16_t>(v);
        EXPECT_DOUBLE_EQ(Solve(s, X),
            LayerLineSinkDrawdown(s, 1, 1, 100.0f / X, 10.0f, static_cast<int16_t>(v)) / 20.0)
            << v;
    }
    s.Analysis.SchemeVariant = 3;
    EXPECT_DOUBLE_EQ(Solve(s, X), dorv2::Dorv2Drawdown(s, 1, 1, X / 4.0f / 100.0f, 10.0f) / 20.0);
    s.Analysis.SchemeVariant = 8;
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
    // The layer methods belong to "Line-II-II" with "TB" only: "Line-I-II" variant 3 and
    // "Line-II-II" with "LR" take the image sum (whose line sink has no variant 3: 0).
    s.Analysis.SchemeVariant = 3;
    s.Analysis.SchemeKey = "Line-I-II";
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Analysis.SchemeKey = "Line-II-II";
    s.Analysis.BoundaryPosition = "LR";
    EXPECT_EQ(Solve(s, X), 0.0);
}

// The image sum, the layer series and both Laplace-domain solutions describe the same
// partially penetrating well in a closed layer: their drawdowns agree while the 20 image passes
// still cover the cone.
TEST(LineSinks, ImageSumAgreesWithTheLayerSolutions)
{
    auto drawdown = [](int variant, float lgT) {
        Session s = LineSession("Line-II-II", variant);
        return TheoreticalValue(s, 1, lgT);
    };
    for (float lgT : { -3.0f, -2.0f }) {
        const float images = drawdown(0, lgT);
        EXPECT_GT(images, 0.01f);
        EXPECT_NEAR(drawdown(1, lgT), images, 1e-4f * images) << lgT;
        EXPECT_NEAR(drawdown(3, lgT), images, 3e-3f * images) << lgT;
    }
    // The finite-diameter well (point observation) at a time when its storage is spent.
    EXPECT_NEAR(drawdown(6, 0.0f), drawdown(1, 0.0f), 1e-3f * drawdown(1, 0.0f));
}

TEST(LineSinks, ClosedLayerWithSideBoundaries)
{
    const float X = 400.0f;
    // The observation well on the side boundary: its image coincides with the well, so a
    // constant-head side cancels the drawdown and a no-flow side doubles it.
    Session layer = LineSession("Line-II-II", 2);
    Session s = LineSession("Line-II-II-(II)", 1);
    s.Test.ObsBoundDist(1) = 0.0f;
    const double single = Solve(layer, X);
    EXPECT_DOUBLE_EQ(Solve(s, X), 2.0 * single); // variant 1 passes k = 2
    s.Analysis.SchemeKey = "Line-II-II-(I)";
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Analysis.SchemeVariant = 2; // the Laplace-domain well
    EXPECT_EQ(Solve(s, X), 0.0);
    s.Analysis.SchemeVariant = 4;
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);

    // In a strip: no passes is the closed layer alone; the passes stop once both raw terms are
    // below 1E-7.
    Session strip = LineSession("Line-II-II-(I-II)", 0);
    strip.Test.ReflectionCount = 0;
    layer.Analysis.SchemeVariant = 1;
    EXPECT_DOUBLE_EQ(Solve(strip, X), Solve(layer, X));
    strip.Test.ReflectionCount = 20;
    const float lateX = 4e5f;
    auto term = [&](double rho) {
        return LayerLineSinkDrawdown(
            strip, 1, 1, static_cast<float>(rho * rho / lateX), static_cast<float>(rho), 1);
    };
    double expected = term(10.0) / 20.0;
    int passes = 0;
    for (int n = 1; n <= 20; ++n) {
        const double l1 = term(StripImageDistanceA(strip, 1, 1, n));
        const double l2 = term(StripImageDistanceB(strip, 1, 1, n));
        const ImageSignPair sign = ImageSigns("Line-II-II-(I-II)", n);
        expected += sign.s1 * l1 / 20.0 + sign.s2 * l2 / 20.0;
        ++passes;
        if (l1 < 1e-7 && l2 < 1e-7)
            break;
    }
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, 20);
    EXPECT_NEAR(Solve(strip, lateX), expected, 1e-12);
}

} // namespace
} // namespace quelmora::schema
