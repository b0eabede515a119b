/*
 * Checks the dispatcher SchemeSolution, which takes a solution from the session's SchemeKey and
 * SchemeVariant, writes it to EvalResult and tells by its return value whether there was one.
 * Expected values are rebuilt here from WellFunction or Erfc and from image distances and signs,
 * so a failure points at how the terms are chosen and combined. Most tests keep one session and
 * change it step by step; a later block inherits the key, variant, distances and flags of the
 * blocks before it, so statements can't be reordered freely.
 */
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/schema.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace quelmora::schema {
namespace {

using funcspec::Erfc;
using funcspec::WellFunction;
using testing::TheorySession;

// Sets up pumping well 1 seen from observation well 1. The distance and vertical offset are copied
// out of Test into Eval, so a test that moves a well must also update Eval.
Session Prepared(const std::string& key, int variant)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Eval.EvalPumpWell = 1;
    s.Eval.EvalDistance = s.Test.Distances(1, 1);
    s.Eval.EvalVerticalOffset = s.Test.VerticalOffsets(1, 1);
    return s;
}

// Divides in double and narrows u to float last, as the closeness of the EXPECT_DOUBLE_EQ checks
// requires. For rho = 50 and X = 4000, u = 2500 / 4000 = 0.625.
double W(double rho, float X) { return WellFunction(static_cast<float>(rho * rho / X)); }

TEST(SchemeDispatcher, NoResultLeavesEvalResultAlone)
{
    Session s = Prepared("Theis", 0);
    // NaN compares false with everything, so a guard that only asked for X <= 0 would let it
    // through.
    const float bad[] = { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() };
    for (float X : bad) {
        s.Eval.EvalResult = 7.5;
        EXPECT_FALSE(SchemeSolution(s, 1, X));
        EXPECT_EQ(s.Eval.EvalResult, 7.5);
    }
    // The lookup is exact: a different letter case, a trailing blank or an unlisted suffix finds
    // no family. EvalResult is not reset between passes, so a write in any of them shows up as a
    // lost 7.5.
    for (const char* key : { "theis", "Theis ", "", "Theis-III" }) {
        s.Analysis.SchemeKey = key;
        EXPECT_EQ(FindSchemeFamily(key), SchemeFamily::None) << key;
        EXPECT_FALSE(SchemeSolution(s, 1, 4000.0f)) << key;
        EXPECT_EQ(s.Eval.EvalResult, 7.5);
    }
    s.Analysis.SchemeKey = "Theis";
    // One step beyond -1 and 5, the outermost variants that ClosedForms evaluates for this key.
    for (int variant : { 6, -2 }) {
        s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        EXPECT_FALSE(SchemeSolution(s, 1, 4000.0f)) << variant;
        EXPECT_EQ(s.Eval.EvalResult, 7.5);
    }
}

TEST(SchemeDispatcher, CatalogueHoldsEveryKeyOnce)
{
    // The count must be changed along with the catalogue. The loop feeds each key back through the
    // lookup, so one key listed under two families fails for one of its entries.
    EXPECT_EQ(SchemeCatalogue().size(), 57u);
    for (const CatalogueEntry& entry : SchemeCatalogue())
        EXPECT_EQ(FindSchemeFamily(entry.key), entry.family) << entry.key;
    EXPECT_EQ(FindSchemeFamily("Line-II-II-(I-II)"), SchemeFamily::LineStripLayerStrip);
    EXPECT_EQ(FindSchemeFamily("Slug test"), SchemeFamily::SlugTest);
}

TEST(SchemeDispatcher, AnisotropyFactor)
{
    Session s = TheorySession();
    s.Params.VerticalConductivity = 4.0f;
    s.Params.Transmissivity = 100.0f;
    // sqrt(4 / 100) = 0.2.
    EXPECT_FLOAT_EQ(SchemeAnisotropy(s), 0.2f);
    // The conductivities still give 0.2 here, so a factor of 1 shows that the flag takes
    // precedence.
    s.Flags.Isotropic = true;
    EXPECT_EQ(SchemeAnisotropy(s), 1.0f);
    s.Flags.Isotropic = false;
    // A zero conductivity would give a factor of 0 and a zero transmissivity a division by zero;
    // both fall back to 1, the isotropic case.
    s.Params.VerticalConductivity = 0.0f;
    EXPECT_EQ(SchemeAnisotropy(s), 1.0f);
    s.Params.VerticalConductivity = 4.0f;
    s.Params.Transmissivity = 0.0f;
    EXPECT_EQ(SchemeAnisotropy(s), 1.0f);
}

TEST(TheisFamily, ClosedForms)
{
    const float X = 4000.0f;
    const double r = 50.0;
    Session s = Prepared("Theis", 0);
    // The comma operator makes the call first and then reads the result it stored; the returned
    // bool is dropped.
    EXPECT_DOUBLE_EQ((SchemeSolution(s, 1, X), s.Eval.EvalResult), W(r, X));
    s.Analysis.SchemeVariant = -1;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    // With u = r^2 / X, X is 4 a t, so 2.25 a t becomes 0.5625 X. Here that is ln(2250 / 2500) =
    // ln 0.9, about -0.105.
    EXPECT_NEAR(s.Eval.EvalResult, std::log(0.5625 * X / (r * r)), 1e-12);
    EXPECT_LT(s.Eval.EvalResult, 0.0); // 2.25 a t < r^2
    s.Analysis.SchemeVariant = 5;
    // Equal values make the anisotropy factor 1, and variant 5 must then match variant 0 exactly.
    s.Params.VerticalConductivity = s.Params.Transmissivity;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, W(r, X));
    // The session's transmissivity is 100, so the factor is sqrt(25 / 100) = 0.5. The expected
    // value divides W by it and leaves the distance inside u unscaled.
    s.Params.VerticalConductivity = 25.0f;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, W(r, X) * 2.0);
    // r = 0: W(0) = 0, and the logarithmic form divides by zero.
    s.Eval.EvalDistance = 0.0f;
    s.Analysis.SchemeVariant = 0;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 0.0);
    s.Analysis.SchemeVariant = -1;
    // Division by zero is reported as an exception, whereas a refused X, key or variant returns
    // false.
    EXPECT_THROW(SchemeSolution(s, 1, X), EvaluationError);
}

TEST(BoundedConfined, OneBoundary)
{
    const float X = 4000.0f;
    Session s = Prepared("Theis-I", 0);
    const double image = ImageDistance(s, 1, 1);
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, W(50.0, X) - W(image, X));
    s.Analysis.SchemeVariant = -1;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    // The difference of two logarithmic forms: 0.5625 X cancels and ln(image^2 / r^2) remains, so
    // the result no longer depends on X.
    EXPECT_NEAR(s.Eval.EvalResult, 2.0 * std::log(image / 50.0), 1e-12);
    s.Analysis.SchemeKey = "Theis-II";
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    // Here the two logarithms add, ln(c / r^2) + ln(c / image^2) = 2 ln(c / (r image)) with c =
    // 0.5625 X.
    EXPECT_NEAR(s.Eval.EvalResult, 2.0 * std::log(0.5625 * X / (50.0 * image)), 1e-12);
    s.Analysis.SchemeVariant = 0;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, W(50.0, X) + W(image, X));
    // The key is known but has no variant 3, so the call is refused and the older result stays.
    s.Analysis.SchemeVariant = 3;
    s.Eval.EvalResult = 7.5;
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
    // On the boundary the image coincides with the well.
    s.Test.ObsBoundDist(1) = 0.0f;
    s.Analysis.SchemeVariant = 0;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, 2.0 * W(50.0, X));
    s.Analysis.SchemeKey = "Theis-I";
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 0.0);
}

TEST(BoundedConfined, StripImageSum)
{
    // A large X keeps u small for distant images, so several passes count: u reaches 100 only at
    // about 6325 m.
    const float X = 4e5f;
    Session s = Prepared("Theis-I-II", 0);
    s.Test.ReflectionCount = 0;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, W(50.0, X));
    // Every pass adds both images with its signs until both lie beyond u = 100.
    s.Test.ReflectionCount = 20;
    double expected = W(50.0, X);
    int passes = 0;
    for (int n = 1; n <= 20; ++n) {
        const double u1 = std::pow(StripImageDistanceA(s, 1, 1, n), 2) / X;
        const double u2 = std::pow(StripImageDistanceB(s, 1, 1, n), 2) / X;
        // Both images must be out of range. While one still counts, the pass adds the other too,
        // and the pass that meets the condition adds nothing.
        if (u1 > 100.0 && u2 > 100.0)
            break;
        ++passes;
        const ImageSignPair signs = ImageSigns("Theis-I-II", n);
        expected += signs.s1 * WellFunction(static_cast<float>(u1))
            + signs.s2 * WellFunction(static_cast<float>(u2));
    }
    // Makes sure the stop rule itself ends the sum, after more than a few passes and before
    // ReflectionCount does.
    EXPECT_GT(passes, 3);
    EXPECT_LT(passes, 20);
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_NEAR(s.Eval.EvalResult, expected, 1e-12);
}

TEST(BoundedConfined, WedgeAddsEveryImage)
{
    const float X = 4e4f;
    // A right-angle wedge: three mirrors of the well at (30, 40), the observation well at (70, 20).
    for (const char* key : { "Theis-I^I", "Theis-II^II", "Theis-I^II" }) {
        // Variant 99 must still give the plain image sum, unlike the one-boundary keys, which
        // refuse an unlisted variant.
        Session s = Prepared(key, 99);
        s.Test.WedgeAngle = 90.0f;
        // The first side is the x axis and the second the y axis, so PumpBoundDist holds y = 40
        // and PumpBoundDist2 holds x = 30.
        s.Test.PumpBoundDist(1) = 40.0f;
        s.Test.PumpBoundDist2(1) = 30.0f;
        s.Test.ObsBoundDist(1) = 20.0f;
        s.Test.ObsBoundDist2(1) = 70.0f;
        const double r = std::hypot(40.0, 20.0);
        // Replaces the 50 m that Prepared copied in; the wells are now hypot(40, 20), about 44.7
        // m, apart.
        s.Eval.EvalDistance = static_cast<float>(r);
        // The images across the second side, across both, across the first.
        const double across2 = std::hypot(-30.0 - 70.0, 40.0 - 20.0);
        const double across12 = std::hypot(-30.0 - 70.0, -40.0 - 20.0);
        const double across1 = std::hypot(30.0 - 70.0, -40.0 - 20.0);
        const std::string k = key;
        // A constant-head side (I) turns the sign of its image and a no-flow side (II) keeps it.
        // The image across both sides takes the product: +1 for I^I, -1 for I^II.
        const double s1 = k == "Theis-I^I" ? -1.0 : 1.0; // second side
        const double s2 = k == "Theis-II^II" ? 1.0 : (k == "Theis-I^I" ? 1.0 : -1.0);
        const double s3 = k == "Theis-II^II" ? 1.0 : -1.0; // first side
        const double expected = W(static_cast<float>(r), X) + s1 * W(across2, X)
            + s2 * W(across12, X) + s3 * W(across1, X);
        ASSERT_TRUE(SchemeSolution(s, 1, X)) << key;
        EXPECT_NEAR(s.Eval.EvalResult, expected, 1e-6) << key;
    }
}

TEST(BoundedConfined, UShapedThirdBoundaryFromTheLastCharacters)
{
    const float X = 4e4f;
    // The observation well on the third boundary: every image across it coincides with the
    // image it mirrors, so a constant-head third boundary cancels the strip and a no-flow one
    // doubles it.
    Session strip = Prepared("Theis-I-I", 0);
    strip.Test.ObsBoundDist2(1) = 0.0f;
    // Matches the 40 m between the wells along the strip, which with 30 m across it gives r = 50.
    strip.Test.PumpBoundDist2(1) = 40.0f;
    ASSERT_TRUE(SchemeSolution(strip, 1, X));
    const double stripValue = strip.Eval.EvalResult;
    Session u = strip;
    u.Analysis.SchemeKey = "Theis-I-I-II";
    ASSERT_TRUE(SchemeSolution(u, 1, X));
    EXPECT_NEAR(u.Eval.EvalResult, 2.0 * stripValue, 1e-5);
    u.Analysis.SchemeKey = "Theis-I-I-I";
    ASSERT_TRUE(SchemeSolution(u, 1, X));
    EXPECT_NEAR(u.Eval.EvalResult, 0.0, 1e-5);
    // "Theis-II-II-I": a no-flow strip closed by a constant-head boundary.
    Session noFlow = strip;
    noFlow.Analysis.SchemeKey = "Theis-II-II";
    ASSERT_TRUE(SchemeSolution(noFlow, 1, X));
    u.Analysis.SchemeKey = "Theis-II-II-I";
    ASSERT_TRUE(SchemeSolution(u, 1, X));
    EXPECT_NEAR(u.Eval.EvalResult, 0.0, 1e-5);
    u.Analysis.SchemeKey = "Theis-II-II-II";
    ASSERT_TRUE(SchemeSolution(u, 1, X));
    EXPECT_NEAR(u.Eval.EvalResult, 2.0 * noFlow.Eval.EvalResult, 1e-5);
    // A third boundary far away leaves the strip.
    u.Test.PumpBoundDist2(1) = 1e5f;
    u.Test.ObsBoundDist2(1) = 1e5f;
    u.Analysis.SchemeKey = "Theis-I-I-I";
    ASSERT_TRUE(SchemeSolution(u, 1, X));
    EXPECT_NEAR(u.Eval.EvalResult, stripValue, 1e-9);
}

TEST(PointSources, KernelsAndImages)
{
    const float X = 4000.0f;
    // The point-source kernel, erfc(rho / sqrt(X)) / rho. It has no value at rho = 0, so it is
    // used only for positive distances.
    auto e = [&](double rho) { return Erfc(static_cast<float>(rho / std::sqrt(X))) / rho; };
    Session s = Prepared("Point", 3);
    s.Flags.Isotropic = true;
    s.Eval.EvalVerticalOffset = 0.0f;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, e(50.0));
    s.Analysis.SchemeVariant = -7; // the variant is not read
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_DOUBLE_EQ(s.Eval.EvalResult, e(50.0));
    // Anisotropic: r scaled by sqrt(kz / T) = 0.2; z unscaled.
    s.Flags.Isotropic = false;
    s.Params.VerticalConductivity = 4.0f;
    s.Eval.EvalVerticalOffset = 3.0f;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    // r = 50 * 0.2 = 10, combined with the unscaled offset of 3 to rho of about 10.44.
    EXPECT_NEAR(s.Eval.EvalResult, e(std::hypot(10.0, 3.0)), 1e-7);
    // At the source: no value.
    s.Eval.EvalDistance = 0.0f;
    s.Eval.EvalVerticalOffset = 0.0f;
    s.Eval.EvalResult = 7.5;
    // Here a zero distance returns false, while the Theis key at r = 0 returns true with a result
    // of 0.
    EXPECT_FALSE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, 7.5);
}

TEST(PointSources, BoundariesOfTheLayer)
{
    const float X = 4000.0f;
    auto e = [&](double rho) { return Erfc(static_cast<float>(rho / std::sqrt(X))) / rho; };
    Session s = Prepared("Point-II", 0);
    s.Flags.Isotropic = true;
    // Must be set before PointImageDistance is called, since the images are placed by it.
    s.Analysis.BoundaryPosition = "TB";
    const double rho = std::hypot(50.0, 3.0);
    const double image = PointImageDistance(s, 1, 1);
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_NEAR(s.Eval.EvalResult, e(rho) + e(image), 1e-9);
    s.Analysis.SchemeKey = "Point-I";
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_NEAR(s.Eval.EvalResult, e(rho) - e(image), 1e-9);

    // A strip with no passes is the unbounded source.
    Session point = s;
    point.Analysis.SchemeKey = "Point";
    ASSERT_TRUE(SchemeSolution(point, 1, X));
    s.Analysis.SchemeKey = "Point-I-I";
    s.Test.ReflectionCount = 0;
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_EQ(s.Eval.EvalResult, point.Eval.EvalResult);
    // Every pass up to ReflectionCount is added, without a stop rule. At this time 4 leave out
    // images that still count: no value, the reason naming the 9 the sum needs.
    s.Test.ReflectionCount = 4;
    EXPECT_THROW(SchemeSolution(s, 1, X), EvaluationError);
    // The expected sum therefore runs through all 9 passes with no break, unlike the loop in
    // StripImageSum.
    s.Test.ReflectionCount = 9;
    double expected = e(rho);
    for (int n = 1; n <= 9; ++n) {
        const ImageSignPair signs = ImageSigns("Point-I-I", n);
        expected += signs.s1 * e(PointLayerImageDistanceA(s, 1, 1, n))
            + signs.s2 * e(PointLayerImageDistanceB(s, 1, 1, n));
    }
    ASSERT_TRUE(SchemeSolution(s, 1, X));
    EXPECT_NEAR(s.Eval.EvalResult, expected, 1e-9);
    // Without a boundary position the images have no place: a division by zero.
    s.Analysis.BoundaryPosition = "";
    // The same session gave a value just above, so only the changed boundary position can cause
    // this error.
    EXPECT_THROW(SchemeSolution(s, 1, X), EvaluationError);
}

} // namespace
} // namespace quelmora::schema
