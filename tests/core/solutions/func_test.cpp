// Steady line-sink terms, the river image distance, the Bouwer & Rice factor and the intake
// shape factors.
#include "core/solutions/evalerror.h"
#include "core/solutions/func.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::func {
namespace {

// One pumping well and one observation well. Pumping screen 6 m long centred 10 m below the
// aquifer top; observation point 4 m below the top; 25 m apart.
Session MakeSession()
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    t.PumpScreenDepth.Redim(1);
    t.PumpScreenLength.Redim(1);
    t.ObsScreenDepth.Redim(1);
    t.PumpBoundDist.Redim(1);
    t.ObsBoundDist.Redim(1);
    t.WellRadii.Redim(2);
    t.Distances.Redim(1, 1);
    t.PumpScreenDepth(1) = 10.0f;
    t.PumpScreenLength(1) = 6.0f;
    t.ObsScreenDepth(1) = 4.0f;
    t.Distances(1, 1) = 25.0f;
    t.Thickness = 40.0f;
    return s;
}

// Line-sink potential written with the inverse hyperbolic sine.
double AsinhTerm(double c, double d, double x) { return std::asinh(d / x) - std::asinh(c / x); }

TEST(ScreenLogTerm, IsTheDifferenceOfInverseHyperbolicSines)
{
    const Session s = MakeSession();
    for (float x : { 0.5f, 3.0f, 25.0f, 400.0f })
        for (float z : { -20.0f, -3.0f, 0.0f, 1.5f, 7.0f }) {
            const double c = z - 3.0, d = z + 3.0;
            const double expected = AsinhTerm(c, d, x);
            // Below the screen c + sqrt(c^2 + x^2) cancels and loses (c^2 + d^2) / x^2 ulps.
            const double tolerance = 1e-15 * (4.0 + (c * c + d * d) / (x * x));
            EXPECT_NEAR(ScreenLogTerm(s, x, z), expected, tolerance) << x << ", " << z;
            EXPECT_NEAR(ScreenLogTerm(s, x, -z), ScreenLogTerm(s, x, z), 2.0 * tolerance)
                << x << ", " << z;
        }
    EXPECT_NEAR(ScreenLogTerm(s, 2.0f, 0.0f), 2.0 * std::asinh(6.0 / (2.0 * 2.0)), 1e-14);
}

TEST(ScreenLogTerm, ZeroDistanceBesideTheScreenIsAnError)
{
    const Session s = MakeSession();
    EXPECT_THROW(ScreenLogTerm(s, 0.0f, 0.0f), EvaluationError);
    EXPECT_THROW(ScreenLogTerm(s, 0.0f, 3.0f), EvaluationError); // c = 0
    EXPECT_TRUE(std::isfinite(ScreenLogTerm(s, 0.0f, 5.0f))); // above the screen: c > 0
}

TEST(PartialPenetrationTerm, ImageAcrossTheTopOrTheSide)
{
    Session s = MakeSession();
    // Boundary distances 35 and 21.25 m put the side image 60 m away: 25^2 + 4 35 21.25 = 60^2.
    s.Test.PumpBoundDist(1) = 35.0f;
    s.Test.ObsBoundDist(1) = 21.25f;
    const float z = 2.5f;
    const double direct = static_cast<float>(AsinhTerm(z - 3.0, z + 3.0, 25.0));
    // Image of the screen mirrored in the top: offsets from depth 4 + 10 -+ 3.
    const double top = AsinhTerm(11.0, 17.0, 25.0);
    const double side = AsinhTerm(z - 3.0, z + 3.0, 60.0);
    struct Case
    {
        const char* scheme;
        const char* position;
        double expected;
    };
    const Case cases[] = {
        { "Line-II", "TB", direct + top },
        { "Line-I", "TB", direct - top },
        { "Line-I", "LR", direct - side },
        { "Line-II", "LR", direct + side },
        { "Line", "", direct + side },
    };
    for (const Case& c : cases) {
        s.Analysis.SchemeKey = c.scheme;
        s.Analysis.BoundaryPosition = c.position;
        EXPECT_NEAR(PartialPenetrationTerm(s, 1, z), c.expected, 1e-7)
            << c.scheme << " " << c.position;
    }
}

TEST(PartialPenetrationTerm, DirectTermIsRoundedToSingle)
{
    // The results with a positive and with a negative image average to the direct term, which
    // must be the single-precision value, not the double one.
    Session s = MakeSession();
    s.Analysis.BoundaryPosition = "TB";
    // The image across the top needs no boundary distances.
    s.Test.PumpBoundDist.Redim(-1);
    s.Test.ObsBoundDist.Redim(-1);
    const float z = 0.3f;
    const double exact = AsinhTerm(z - 3.0, z + 3.0, 25.0);
    ASSERT_GT(std::fabs(static_cast<float>(exact) - exact), 1e-9);
    s.Analysis.SchemeKey = "Line-II";
    const double plus = PartialPenetrationTerm(s, 1, z);
    s.Analysis.SchemeKey = "Line-I";
    const double minus = PartialPenetrationTerm(s, 1, z);
    EXPECT_NEAR((plus + minus) / 2.0, static_cast<float>(exact), 1e-14);
}

TEST(RiverImageDistance, WithoutBedResistanceItIsThePlainImage)
{
    Session s = MakeSession();
    s.Test.PumpBoundDist(1) = 30.0f;
    s.Test.ObsBoundDist(1) = 12.0f;
    s.Params.LeakageFactor = 0.0f;
    const double image = std::sqrt(25.0 * 25.0 + 4.0 * 30.0 * 12.0);
    EXPECT_NEAR(RiverImageDistance(s, 1, 1), image, 1e-6 * image);
    // A resistive bed moves the image further away.
    s.Params.LeakageFactor = 15.0f;
    EXPECT_GT(RiverImageDistance(s, 1, 1), image + 15.0);
}

TEST(RiverImageDistance, PolynomialUpToTwoThenLinear)
{
    // Wells beyond the river edge (negative distances) with r = 0 and dL = 2 give rho = 1 and
    // q = dL / rho = 2 exactly; a slightly smaller dL gives q just above 2.
    Session s = MakeSession();
    s.Test.Distances(1, 1) = 0.0f;
    s.Test.PumpBoundDist(1) = -1.5f;
    s.Test.ObsBoundDist(1) = -1.5f;
    s.Params.LeakageFactor = 2.0f;
    EXPECT_NEAR(RiverImageDistance(s, 1, 1), 1.2693373624, 1e-9);
    s.Params.LeakageFactor = 1.9999f;
    const double rho = 2.0 * (1.9999 - 1.5);
    EXPECT_NEAR(RiverImageDistance(s, 1, 1) / rho, 1.28, 1e-4);
}

TEST(RiverImageDistance, ZeroImageDistanceIsAnError)
{
    Session s = MakeSession();
    s.Test.Distances(1, 1) = 0.0f;
    s.Params.LeakageFactor = 0.0f;
    EXPECT_THROW(RiverImageDistance(s, 1, 1), EvaluationError);
}

// Slug test in a 100 m aquifer: screen 25 m long centred 8 m below the water table (its bottom
// Lw = 20.5 m down), radius 0.125 m; Le / rw = 200 exactly.
Session SlugSession()
{
    Session s = MakeSession();
    s.Test.WellRadii(1) = 0.125f;
    s.Test.Distances(1, 1) = 0.125f;
    s.Test.PumpScreenLength(1) = 25.0f;
    s.Test.PumpScreenDepth(1) = 8.0f;
    s.Test.Thickness = 100.0f;
    return s;
}

TEST(BouwerRiceFactor, CoefficientFitsChangeAfterLeOverRwOf200)
{
    Session s = SlugSession();
    const double at = BouwerRiceFactor(s);
    s.Test.PumpScreenLength(1) = std::nextafter(25.0f, 0.0f);
    const double below = BouwerRiceFactor(s);
    s.Test.PumpScreenLength(1) = std::nextafter(25.0f, 26.0f);
    const double above = BouwerRiceFactor(s);
    EXPECT_NEAR(at, below, 1e-6 * at);
    EXPECT_GT(std::fabs(at - above), 1e-4 * at);
    // ln(Re / rw) of a partially penetrating well lies in the range of the method's charts.
    EXPECT_GT(at, 2.0);
    EXPECT_LT(at, 8.0);
}

TEST(BouwerRiceFactor, LogTermIsLimitedToSix)
{
    // ln((D - Lw) / r) beyond +-6 is replaced by +6, so a tiny and a huge r give one value.
    Session s = SlugSession();
    s.Test.Distances(1, 1) = 1e-4f; // ln(79.5 / 1e-4) = 13.6
    const double small = BouwerRiceFactor(s);
    s.Test.Distances(1, 1) = 1e6f; // ln(79.5 / 1e6) = -9.4
    EXPECT_EQ(BouwerRiceFactor(s), small);
    s.Test.Distances(1, 1) = 10.0f; // within the range: a different value
    EXPECT_NE(BouwerRiceFactor(s), small);
}

TEST(BouwerRiceFactor, ScreenToTheBottomIgnoresTheThickness)
{
    Session s = SlugSession();
    s.Test.Thickness = 20.0f; // shorter than the screen: coefficient C alone
    const double c = BouwerRiceFactor(s);
    s.Test.Thickness = 10.0f;
    EXPECT_EQ(BouwerRiceFactor(s), c);
    s.Test.Thickness = 100.0f;
    EXPECT_NE(BouwerRiceFactor(s), c);
}

TEST(BouwerRiceFactor, RadiusFallsBackToTheDistanceAndDegenerateInputsFail)
{
    Session s = SlugSession();
    const double withRadius = BouwerRiceFactor(s);
    s.Test.WellRadii(1) = 0.0f; // the distance (also 0.125) stands in
    EXPECT_EQ(BouwerRiceFactor(s), withRadius);
    s.Test.Distances(1, 1) = 0.0f;
    EXPECT_THROW(BouwerRiceFactor(s), EvaluationError);
    s = SlugSession();
    s.Test.PumpScreenLength(1) = 0.25f; // Lw = 0.25 / 2 + 0 = rw: ln(Lw / rw) = 0
    s.Test.PumpScreenDepth(1) = 0.0f;
    EXPECT_THROW(BouwerRiceFactor(s), EvaluationError);
}

TEST(ShapeFactor, EveryShapeAndItsGuards)
{
    constexpr double Pi = 3.14159265358979;
    const float rw = 0.1f, L = 2.0f, m = 10.0f, a = 1.5f;
    const double rwd = rw, ad = a;
    const double y = 2.0 * m / (rwd * ad);
    struct Case
    {
        int shape;
        double expected;
    };
    const Case cases[] = {
        { 0, 2.0 * Pi * L / std::asinh(L / (ad * rwd)) },
        { 1, 4.0 * rwd },
        { 2, 2.0 * Pi * rwd },
        { 3, 2.0 * Pi * m / std::log(4.0 + y + std::sqrt(y * y + 1.0)) },
        { 4, 2.0 * Pi * L / std::asinh(L / (2.0 * ad * rwd)) },
        { 5, 5.5 * rwd },
        { 6, 4.0 * Pi * rwd },
        { 7, Pi * (L + m) / std::asinh(m / (ad * rwd)) },
        { 8, 0.0 },
        { -1, 0.0 },
    };
    Session s;
    for (const Case& c : cases) {
        s.Analysis.ShapeFactorCase = static_cast<int16_t>(c.shape);
        EXPECT_NEAR(ShapeFactor(s, rw, L, m, a), c.expected, 2e-7 * c.expected) << c.shape;
    }
    // The shapes that divide by an input give 0 when it is 0; the others ignore L, m and a.
    const int needsL[] = { 0, 4 };
    for (int shape : needsL) {
        s.Analysis.ShapeFactorCase = static_cast<int16_t>(shape);
        EXPECT_EQ(ShapeFactor(s, rw, 0.0f, m, a), 0.0f) << shape;
        EXPECT_EQ(ShapeFactor(s, 0.0f, L, m, a), 0.0f) << shape;
        EXPECT_EQ(ShapeFactor(s, rw, L, m, 0.0f), 0.0f) << shape;
    }
    const int needsM[] = { 3, 7 };
    for (int shape : needsM) {
        s.Analysis.ShapeFactorCase = static_cast<int16_t>(shape);
        EXPECT_EQ(ShapeFactor(s, rw, L, 0.0f, a), 0.0f) << shape;
        EXPECT_EQ(ShapeFactor(s, rw, L, m, 0.0f), 0.0f) << shape;
        EXPECT_NE(ShapeFactor(s, rw, 0.0f, m, a), 0.0f) << shape;
    }
    const int plain[] = { 1, 2, 5, 6 };
    for (int shape : plain) {
        s.Analysis.ShapeFactorCase = static_cast<int16_t>(shape);
        EXPECT_EQ(ShapeFactor(s, rw, 0.0f, 0.0f, 0.0f), ShapeFactor(s, rw, L, m, a)) << shape;
    }
}

TEST(ShapeFactor, SessionStartsWithShapeThree)
{
    const Session s;
    EXPECT_EQ(s.Analysis.ShapeFactorCase, 3);
}

} // namespace
} // namespace quelmora::func
