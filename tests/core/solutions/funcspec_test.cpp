// Special functions: the contract values and guards, then independent cross-checks against a
// 30-digit table of E1 and the C++ standard library's Bessel functions, with tolerances from
// each Abramowitz & Stegun approximation's stated error bound.
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace quelmora::funcspec {
namespace {

double Next(double x, double toward) { return std::nextafter(x, toward); }

TEST(Funcspec, LogarithmsAreZeroForNonPositiveArguments)
{
    EXPECT_EQ(Lg(0.0f), 0.0f);
    EXPECT_EQ(Lg(-5.0f), 0.0f);
    EXPECT_EQ(Lg(1000.0f), 3.0f);
    EXPECT_EQ(Lg8(0.0), 0.0);
    EXPECT_EQ(Lg8(-2.0), 0.0);
    EXPECT_DOUBLE_EQ(Lg8(1e-7), -7.0);
}

TEST(Funcspec, HyperbolicGuardsAndOverflow)
{
    EXPECT_EQ(Cosh(700.5), 0.0);
    EXPECT_EQ(Sinh(700.5), 0.0);
    EXPECT_GT(Cosh(700.0), 1e303); // 700 itself is still evaluated
    EXPECT_GT(Sinh(700.0), 1e303);
    EXPECT_EQ(Tanh(25.5), 1.0);
    EXPECT_NEAR(Tanh(-0.5), std::tanh(-0.5), 1e-15);
    EXPECT_NEAR(Cosh(1.5), std::cosh(1.5), 1e-14);
    EXPECT_NEAR(Sinh(-1.5), std::sinh(-1.5), 1e-14);
    EXPECT_NEAR(Asinh(2.0), std::asinh(2.0), 1e-15);
    // Below about -709.78 the exponential overflows.
    EXPECT_THROW(Cosh(-710.0), EvaluationError);
    EXPECT_THROW(Sinh(-710.0), EvaluationError);
    EXPECT_THROW(Tanh(-710.0), EvaluationError);
}

TEST(Funcspec, WellFunctionContractValues)
{
    EXPECT_EQ(WellFunction(0.0f), 0.0);
    EXPECT_EQ(WellFunction(-1.0f), 0.0);
    EXPECT_NEAR(WellFunction(1.0f), 0.21938, 1e-5);
    // u = 1 takes the rational form, just below it the series: the two agree to the
    // accuracy of 5.1.56 but not bit for bit.
    const double atOne = WellFunction(1.0f);
    const double below = WellFunction(std::nextafter(1.0f, 0.0f));
    EXPECT_NE(atOne, below);
    EXPECT_NEAR(atOne, below, 5e-5 * std::exp(-1.0));
}

struct E1Row
{
    double u;
    double e1;
};

const E1Row E1Table[] = {
#include "e1_reference.inc"
};

TEST(Funcspec, WellFunctionAgainstHighPrecisionTable)
{
    for (const E1Row& row : E1Table) {
        const float u = static_cast<float>(row.u);
        // 5.1.53 states an error below 2e-7 for E1 + ln u, but the polynomial as printed
        // reaches 2.34e-7 near u = 0.07 (against this table); 5.1.56 bounds the error of
        // u e^u E1 by 5e-5.
        const double bound = u < 1.0f ? 2.4e-7 : 5e-5 * std::exp(-row.u) / row.u;
        EXPECT_NEAR(WellFunction(u), row.e1, bound + 4e-16 * row.e1) << "u = " << row.u;
    }
}

TEST(Funcspec, ErrorFunctions)
{
    // The polynomial of 7.1.26 sums to 1 - 1e-9 at t = 1.
    EXPECT_NEAR(Erfc(0.0f), 1.0, 2e-9);
    EXPECT_EQ(Erfc(-1.0f), 2.0 - Erfc(1.0f));
    EXPECT_EQ(Erf(0.7f), 1.0 - Erfc(0.7f));
    for (float x = -4.0f; x <= 4.0f; x += 0.0625f) {
        const double v = x;
        // 7.1.26 bounds the error by 1.5e-7.
        EXPECT_NEAR(Erfc(x), std::erfc(v), 1.5e-7) << "x = " << x;
        EXPECT_NEAR(Erf(x), std::erf(v), 1.5e-7) << "x = " << x;
        const double ierfc = std::exp(-v * v) / std::sqrt(M_PI) - v * std::erfc(v);
        EXPECT_NEAR(Ierfc(x), ierfc, 1.5e-7 * std::fabs(v) + 1e-14) << "x = " << x;
        // An identity of the exact function that the formula keeps.
        EXPECT_NEAR(Ierfc(-x), Ierfc(x) + 2.0 * v, 1e-14) << "x = " << x;
        EXPECT_NEAR(ErfDerivative(x), 2.0 / std::sqrt(M_PI) * std::exp(-v * v), 1e-14);
    }
}

// Error bounds of the Abramowitz & Stegun Bessel approximations, from the stated bounds of each
// formula carried through the factors that multiply it.
double BoundJ0(double x) { return x < 3.0 ? 5e-8 : std::pow(x, -0.5) * (1.6e-8 + 0.8 * 7e-8); }
double BoundJ1(double x)
{
    return x < 3.0 ? 1.3e-8 * std::fabs(x) : std::pow(x, -0.5) * (4e-8 + 0.8 * 9e-8);
}
double BoundY0(double x)
{
    return x < 3.0 ? 1.4e-8 + 2.0 / M_PI * std::fabs(std::log(x / 2.0)) * BoundJ0(x) : BoundJ0(x);
}
double BoundY1(double x)
{
    return x < 3.0 ? (1.1e-7 + 2.0 / M_PI * x * std::fabs(std::log(x / 2.0)) * BoundJ1(x)) / x
                   : BoundJ1(x);
}
double BoundI0(double x) { return x < 3.75 ? 1.6e-7 : 1.9e-7 * std::exp(x) / std::sqrt(x); }
double BoundI1(double x)
{
    return x <= 3.75 ? 8e-9 * std::fabs(x) : 2.2e-7 * std::exp(x) / std::sqrt(x);
}
double BoundK0(double x)
{
    return x < 2.0 ? 1e-8 + std::fabs(std::log(x / 2.0)) * BoundI0(x)
                   : 1.9e-7 * std::exp(-x) / std::sqrt(x);
}
double BoundK1(double x)
{
    return x <= 2.0 ? 8e-9 / x + std::fabs(std::log(x / 2.0)) * BoundI1(x)
                    : 2.2e-7 * std::exp(-x) / std::sqrt(x);
}

std::vector<double> BesselArguments()
{
    std::vector<double> xs;
    for (double x = 0.01; x < 60.0; x *= 1.07)
        xs.push_back(x);
    for (double seam : { 2.0, 3.0, 3.75 })
        for (double x : { Next(seam, 0.0), seam, Next(seam, 10.0) })
            xs.push_back(x);
    return xs;
}

TEST(Funcspec, BesselFunctionsAgainstStandardLibrary)
{
    for (double x : BesselArguments()) {
        EXPECT_NEAR(BesselJ0(x), std::cyl_bessel_j(0.0, x), BoundJ0(x)) << "x = " << x;
        EXPECT_NEAR(BesselJ1(x), std::cyl_bessel_j(1.0, x), BoundJ1(x)) << "x = " << x;
        EXPECT_NEAR(BesselY0(x), std::cyl_neumann(0.0, x), BoundY0(x)) << "x = " << x;
        EXPECT_NEAR(BesselY1(x), std::cyl_neumann(1.0, x), BoundY1(x)) << "x = " << x;
        EXPECT_NEAR(BesselI0(x), std::cyl_bessel_i(0.0, x), BoundI0(x)) << "x = " << x;
        EXPECT_NEAR(BesselI1(x), std::cyl_bessel_i(1.0, x), BoundI1(x)) << "x = " << x;
        EXPECT_NEAR(BesselK0(x), std::cyl_bessel_k(0.0, x), BoundK0(x)) << "x = " << x;
        EXPECT_NEAR(BesselK1(x), std::cyl_bessel_k(1.0, x), BoundK1(x)) << "x = " << x;
    }
    // Negative arguments: J0 and I0 even, J1 and I1 odd, all through the series branch.
    for (double x : { 0.5, 2.9, 3.7 }) {
        EXPECT_EQ(BesselI0(-x), BesselI0(x));
        EXPECT_EQ(BesselI1(-x), -BesselI1(x));
    }
    for (double x : { 0.5, 2.9 }) {
        EXPECT_EQ(BesselJ0(-x), BesselJ0(x));
        EXPECT_EQ(BesselJ1(-x), -BesselJ1(x));
    }
}

TEST(Funcspec, NegativeArgumentsOfI0AndI1StayOnTheSeries)
{
    // Beyond -3.75 the polynomials are used outside their range: 27.2380509 and -24.3351955
    // where I0(5) = 27.2398718 and I1(5) = 24.3356421.
    EXPECT_NEAR(BesselI0(-5.0), 27.2380509, 1e-7);
    EXPECT_NEAR(BesselI1(-5.0), -24.3351955, 1e-7);
}

TEST(Funcspec, BesselGuards)
{
    EXPECT_EQ(BesselY0(0.0), 0.0);
    EXPECT_EQ(BesselY1(0.0), 0.0);
    EXPECT_EQ(BesselY0(-1.0), 0.0);
    EXPECT_EQ(BesselK0(0.0), 0.0);
    EXPECT_EQ(BesselK0(-1.0), 0.0);
    EXPECT_EQ(BesselK1(-1.0), 0.0);
    EXPECT_EQ(BesselK0(701.0), 0.0);
    EXPECT_EQ(BesselK1(701.0), 0.0);
    EXPECT_GT(BesselK0(700.0), 0.0);
    EXPECT_EQ(BesselI0(700.5), 1e300);
    EXPECT_EQ(BesselI1(700.5), 1e300);
    // 700 itself is evaluated: about 1.5e302.
    EXPECT_NEAR(BesselI0(700.0) / 1.5e302, 1.0, 0.02);
    EXPECT_NEAR(BesselI1(700.0) / 1.5e302, 1.0, 0.02);
}

// The branch seams: a value equal to its right-hand neighbour (to rounding) and different
// from its left-hand one lies on the right-hand branch, and the other way round.
enum class Side { Left, Right };
struct SeamCase
{
    const char* name;
    double (*function)(double);
    double seam;
    Side branchAtSeam;
};

TEST(Funcspec, BranchSeamsTakeTheStatedSide)
{
    const SeamCase cases[] = {
        { "K0 at 2: asymptotic", BesselK0, 2.0, Side::Right },
        { "K1 at 2: series", BesselK1, 2.0, Side::Left },
        { "I0 at 3.75: asymptotic", BesselI0, 3.75, Side::Right },
        { "I1 at 3.75: series", BesselI1, 3.75, Side::Left },
        { "J0 at 3: asymptotic", BesselJ0, 3.0, Side::Right },
        { "J1 at 3: asymptotic", BesselJ1, 3.0, Side::Right },
        { "Y1 at 3: asymptotic", BesselY1, 3.0, Side::Right },
    };
    for (const SeamCase& c : cases) {
        const double at = c.function(c.seam);
        const double left = c.function(Next(c.seam, 0.0));
        const double right = c.function(Next(c.seam, 10.0));
        const double same = c.branchAtSeam == Side::Left ? left : right;
        const double other = c.branchAtSeam == Side::Left ? right : left;
        EXPECT_NEAR(at, same, 1e-14 * std::fabs(at)) << c.name;
        EXPECT_GT(std::fabs(at - other), 1e-13 * std::fabs(at)) << c.name;
    }
}

TEST(Funcspec, Factorial)
{
    EXPECT_EQ(Factorial(0), 1.0);
    EXPECT_EQ(Factorial(-3), 1.0);
    EXPECT_EQ(Factorial(10), 3628800.0);
    EXPECT_TRUE(std::isfinite(Factorial(170)));
    EXPECT_THROW(Factorial(171), EvaluationError);
}

TEST(Funcspec, BesselInAgainstStandardLibrary)
{
    for (int n = 0; n <= 20; ++n)
        for (double x : { 0.0, 0.1, 1.0, 3.0, 7.5, 10.0 }) {
            const double exact = std::cyl_bessel_i(static_cast<double>(n), x);
            EXPECT_NEAR(BesselIn(n, x), exact, 1e-13 * exact + 1e-300) << n << ", " << x;
        }
    // Order 0 against the polynomial form up to 20, to the latter's accuracy.
    for (double x = 0.5; x <= 20.0; x += 0.5)
        EXPECT_NEAR(BesselIn(0, x), BesselI0(x), BoundI0(x)) << "x = " << x;
    EXPECT_THROW(BesselIn(21, 1.0), EvaluationError);
    EXPECT_THROW(BesselIn(-1, 1.0), EvaluationError);
}

TEST(Funcspec, BesselKnAgainstStandardLibrary)
{
    for (int n = 0; n <= 8; ++n)
        for (double x = 0.05; x < 80.0; x *= 1.23) {
            const double exact = std::cyl_bessel_k(static_cast<double>(n), x);
            // The series adds terms of the size of I_m(x) ~ e^x to a result of the size of
            // K_m(x) ~ e^-x, so it keeps about 1e-16 e^(2x) of relative accuracy; the
            // asymptotic expansion's error is below its smallest term, about e^(-2x).
            const double relative
                = 1e-13 + (x > 9.55 ? 4.0 * std::exp(-2.0 * x) : 4e-16 * std::exp(2.0 * x));
            EXPECT_NEAR(BesselKn(n, x), exact, relative * exact) << n << ", " << x;
        }
    for (double x : { 0.3, 1.9, 2.0, 2.1, 9.0, 12.0, 40.0 }) {
        EXPECT_NEAR(BesselKn(0, x), BesselK0(x), BoundK0(x)) << "x = " << x;
        EXPECT_NEAR(BesselKn(1, x), BesselK1(x), BoundK1(x)) << "x = " << x;
        EXPECT_EQ(BesselKn(-3, x), BesselKn(3, x));
    }
    EXPECT_EQ(BesselKn(0, 700.0), 0.0);
    EXPECT_EQ(BesselKn(5, 700.0), 0.0);
    EXPECT_THROW(BesselKn(2, 0.0), EvaluationError);
    EXPECT_THROW(BesselKn(2, -1.0), EvaluationError);
    // Far outside any caller's range the series overflows instead of hanging.
    EXPECT_THROW(BesselKn(400, 1.0), EvaluationError);
    EXPECT_THROW(BesselKn(400, 20.0), EvaluationError);
}

TEST(Funcspec, AngleHelpersFollowTheCalculatorUnit)
{
    Session degrees;
    degrees.AngleInDegrees = true;
    Session radians;
    radians.AngleInDegrees = false;
    EXPECT_EQ(SinDeg(degrees, 3.14159265358979), 0.0);
    EXPECT_NEAR(SinDeg(radians, 3.14159265358979), 3.2e-15, 0.1e-15);
    EXPECT_EQ(CosDeg(degrees, 3.14159265358979 / 2.0), 0.0);
    EXPECT_NE(CosDeg(radians, 3.14159265358979 / 2.0), 0.0);
    // Not a whole number of degrees: the plain value, however small.
    EXPECT_EQ(SinDeg(degrees, 1e-13), std::sin(1e-13));
    EXPECT_EQ(SinDeg(degrees, 0.5), std::sin(0.5));
    EXPECT_EQ(CosDeg(degrees, 2.0), std::cos(2.0));
    // Beyond 1e9 degrees no snapping.
    EXPECT_EQ(SinDeg(degrees, 1e8), std::sin(1e8));
}

TEST(Funcspec, ArcSinAndArcCosAtTheEnds)
{
    EXPECT_NEAR(ArcSin(1.0), M_PI / 2.0, 1e-15);
    EXPECT_NEAR(ArcSin(-1.0), -M_PI / 2.0, 1e-15);
    EXPECT_NEAR(ArcCos(1.0), 0.0, 1e-15);
    EXPECT_NEAR(ArcCos(-1.0), M_PI, 1e-15);
    for (double x : { -0.9, -0.3, 0.0, 0.4, 0.99 }) {
        EXPECT_NEAR(ArcSin(x), std::asin(x), 1e-15) << x;
        EXPECT_NEAR(ArcCos(x), std::acos(x), 1e-15) << x;
    }
    EXPECT_THROW(ArcSin(1.5), EvaluationError);
    EXPECT_THROW(ArcCos(-1.0001), EvaluationError);
}

} // namespace
} // namespace quelmora::funcspec
