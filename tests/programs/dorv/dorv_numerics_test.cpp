// The numerics DORV-v2 carries itself: Bessel functions, Stehfest weights, the list-directed
// line reader, the D11.4 number field and the water-table term count.
#include "programs/dorv/bessel.h"
#include "programs/dorv/listread.h"
#include "programs/dorv/report.h"
#include "programs/dorv/solutions.h"
#include "programs/dorv/stehfest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::dorv {
namespace {

// Abramowitz & Stegun 9.8.1-9.8.8 promise about 2e-7 relative (1e-8 absolute for the K series);
// the reference is the C++ library's own Bessel functions.
TEST(DorvBessel, MatchesLibraryInBothBranchesAndAtTheSeams)
{
    for (double x :
        { 0.01, 0.3, 1.0, 1.99, 2.0, 2.01, 3.0, 3.7499, 3.75, 5.0, 12.0, 40.0, 150.0 }) {
        // The two parts of the tolerance are equal at a reference of 2e-8 / 3e-7 = 0.067; below
        // that the absolute part decides, which for K is the case from x = 3 upwards.
        const auto near = [](double value, double reference) {
            return std::fabs(value - reference) <= 3e-7 * std::fabs(reference) + 2e-8;
        };
        EXPECT_PRED2(near, BesselK0(x), std::cyl_bessel_k(0.0, x)) << "K0 at " << x;
        EXPECT_PRED2(near, BesselK1(x), std::cyl_bessel_k(1.0, x)) << "K1 at " << x;
        if (x < 100) {
            EXPECT_PRED2(near, BesselI0(x), std::cyl_bessel_i(0.0, x)) << "I0 at " << x;
            EXPECT_PRED2(near, BesselI1(x), std::cyl_bessel_i(1.0, x)) << "I1 at " << x;
        }
    }
}

TEST(DorvBessel, LargestArgumentStaysFiniteAndKeepsTheRatio)
{
    // The solutions cap arguments at 708 and divide K0 by K1 there: neither may become 0.
    const double k0 = BesselK0(708.0), k1 = BesselK1(708.0);
    // K0(708) is about sqrt(pi / 1416) exp(-708) = 1.6e-309, a subnormal double: it would become 0
    // if subnormals were flushed.
    EXPECT_GT(k0, 0.0);
    EXPECT_GT(k1, 0.0);
    // For large x, K0 / K1 tends to (1 - 1 / (8x)) / (1 + 3 / (8x)), about 1 - 1 / (2x), here
    // 0.99929.
    EXPECT_NEAR(k0 / k1, 1.0 - 1.0 / (2.0 * 708.0), 1e-4);
}

TEST(DorvStehfest, WeightsOfEightTerms)
{
    const auto v = StehfestWeights(8);
    const double expected[] = { -1.0 / 3.0, 145.0 / 3.0, -906.0, 16394.0 / 3.0, -43130.0 / 3.0,
        18730.0, -35840.0 / 3.0, 8960.0 / 3.0 };
    // Weights are indexed from 1, so eight terms need nine entries; the assertion keeps the loop
    // from reading past the end.
    ASSERT_EQ(v.size(), 9u);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(v[i], expected[i - 1], 1e-9 * std::fabs(expected[i - 1])) << i;
}

TEST(DorvStehfest, InvertsUnitStepForEveryEvenCountAndSignFollowsParity)
{
    for (int n = 2; n <= 20; n += 2) {
        const auto v = StehfestWeights(n);
        double sum = 0, magnitude = 0; // inversion of 1/p: sum V(i) / i = 1
        for (int i = 1; i <= n; ++i) {
            // Stehfest's sum is ln 2 / t times the sum of V(i) F(i ln 2 / t); with F(p) = 1 / p
            // the factor ln 2 / t cancels and V(i) / i is left. For n = 2 that is 2 / 1 - 2 / 2 =
            // 1.
            sum += v[i] / i;
            magnitude += std::fabs(v[i]) / i;
        }
        // The alternating sum cancels: its rounding grows with the largest weights.
        EXPECT_NEAR(sum, 1.0, 1e-14 * magnitude) << n;
        // The first weight is positive when n / 2 is odd: 2 for n = 2, but -1/3 for n = 8, where n
        // / 2 is 4.
        EXPECT_EQ(v[1] > 0, (n / 2) % 2 == 1) << n;
    }
    const auto two = StehfestWeights(2);
    EXPECT_DOUBLE_EQ(two[1], 2.0);
    EXPECT_DOUBLE_EQ(two[2], -2.0);
    EXPECT_EQ(StehfestWeights(0).size(), 1u);
    EXPECT_EQ(StehfestWeights(1)[1], 0.0);
}

TEST(DorvReport, D11_4Field)
{
    // The field is 11 columns wide with a mantissa from 0.1 up to 1. Rounding may carry: 99995 is
    // 0.99995D+05, which becomes 0.1000D+06. An exponent of three digits takes the column of the
    // D.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 1.234, " 0.1234D+01" },
        { 0.0, " 0.0000D+00" },
        { -1.5e-3, "-0.1500D-02" },
        { 0.25, " 0.2500D+00" },
        { 1.0, " 0.1000D+01" },
        { 99995.0, " 0.1000D+06" },
        { 1.23456, " 0.1235D+01" },
        { 1e-99, " 0.1000D-98" },
        { 1e-100, " 0.1000D-99" },
        { 1e-101, " 0.1000-100" },
        { -2.5e150, "-0.2500+151" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(D11_4(c.value), c.text) << c.value;
}

TEST(DorvListLine, ValuesOfAFortranListDirectedLine)
{
    double a = 7, b = 7, c = 7;
    int i = 7, j = 7, k = 7;
    ListLine("1.0D-10 1.D-4  30  6  3").Real(a);
    EXPECT_DOUBLE_EQ(a, 1e-10);
    {
        // A comma with blanks after it is one separator, otherwise b would meet an empty value and
        // stay 7.
        ListLine l("1.D-4, .5\t-2e3");
        l.Real(a);
        l.Real(b);
        l.Real(c);
        EXPECT_DOUBLE_EQ(a, 1e-4);
        EXPECT_DOUBLE_EQ(b, 0.5);
        EXPECT_DOUBLE_EQ(c, -2000.0);
    }
    {
        ListLine l("3*2.5");
        l.Real(a);
        l.Real(b);
        l.Real(c);
        EXPECT_EQ(a + b + c, 7.5);
    }
    {
        a = b = c = 7;
        ListLine l("1.,,3.");
        l.Real(a);
        l.Real(b);
        l.Real(c);
        EXPECT_EQ(a, 1.0);
        EXPECT_EQ(b, 7.0); // empty value: unchanged
        EXPECT_EQ(c, 3.0);
    }
    {
        i = j = k = 7;
        // The slash ends the list, so the third read leaves k alone instead of throwing
        // LineTooShort.
        ListLine l("0 1 /");
        l.Integer(i);
        l.Integer(j);
        l.Integer(k);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(j, 1);
        EXPECT_EQ(k, 7); // after a slash: unchanged
    }
    {
        i = j = k = 7;
        // "2*" without a value stands for two empty values, so i and j keep their 7. The word
        // "extra" does no harm because it is not read.
        ListLine l("2* 5 9 extra");
        l.Integer(i);
        l.Integer(j);
        l.Integer(k);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(j, 7);
        EXPECT_EQ(k, 5);
    }
    {
        std::string name;
        // Quotes keep the blank inside the name, which is then padded to 10 characters; the
        // unquoted name below ends at the comma and is cut to 10.
        ListLine l("'o 1' 2 0");
        l.Name(name, 10);
        l.Integer(i);
        EXPECT_EQ(name, "o 1       ");
        EXPECT_EQ(i, 2);
        ListLine plain("observationwell12,1");
        plain.Name(name, 10);
        EXPECT_EQ(name, "observatio");
    }
}

TEST(DorvListLine, WrongTypesAndShortLines)
{
    double a = 0;
    int i = 0;
    EXPECT_THROW(ListLine("1.").Integer(i), ConversionError);
    EXPECT_THROW(ListLine("1E5").Integer(i), ConversionError);
    EXPECT_THROW(ListLine("abc").Real(a), ConversionError);
    EXPECT_THROW(ListLine("1.5x").Real(a), ConversionError);
    EXPECT_THROW(ListLine("1E").Real(a), ConversionError);
    EXPECT_THROW(ListLine("'1.5'").Real(a), ConversionError);
    EXPECT_THROW(ListLine("99999999999").Integer(i), ConversionError);
    // Overflow is an error, whereas the underflow of 1e-999 below quietly reads as 0.
    EXPECT_THROW(ListLine("1e999").Real(a), ConversionError);
    ListLine tiny("1e-999");
    tiny.Real(a);
    EXPECT_EQ(a, 0.0);
    ListLine shortLine("1 2");
    shortLine.Integer(i);
    shortLine.Integer(i);
    EXPECT_THROW(shortLine.Integer(i), LineTooShort);
    EXPECT_THROW(ListLine("   ").Real(a), LineTooShort);
}

TEST(DorvWaterTable, RootCount)
{
    // The expected counts follow NTMS * 2^(-log10(beta) - 2), rounded, and at least 4: beta 1
    // gives 30 / 4 = 7.5, beta 1E-4 gives 30 * 4 = 120.
    EXPECT_EQ(WaterTableRootCount(0.01, 30), 30);
    EXPECT_EQ(WaterTableRootCount(1.0, 30), 8); // 7.5 rounds away from zero
    EXPECT_EQ(WaterTableRootCount(1e-4, 30), 120);
    EXPECT_EQ(WaterTableRootCount(100.0, 1), 4);
    EXPECT_EQ(WaterTableRootCount(1.0, 0), 4);
    // Below the limit the count is the formula's; beyond it the count stops growing (and the run
    // stops) instead of reaching 10^9 terms.
    EXPECT_EQ(WaterTableRootCount(1e-13, 30), 61440); // 30 * 2^11
    EXPECT_EQ(WaterTableRootCount(1e-14, 30), MaxWaterTableRoots + 1); // 30 * 2^12
    EXPECT_EQ(WaterTableRootCount(1e-30, 30), MaxWaterTableRoots + 1);
    // The formula gives 2E9 * 2^298 here, beyond every integer type, so the limit has to act
    // before the count becomes an integer.
    EXPECT_EQ(WaterTableRootCount(1e-300, 2000000000), MaxWaterTableRoots + 1);
}

} // namespace
} // namespace quelmora::dorv
