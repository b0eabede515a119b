// The de Hoog path of DORV-v2: the inversion, the complex K0 and K1, the water-table solution in
// the Laplace domain, the unsaturated-zone drainage term and the Bessel functions of real order.
#include "programs/dorv/amos.h"
#include "programs/dorv/complexk.h"
#include "programs/dorv/dehoog.h"
#include "programs/dorv/drainage.h"
#include "programs/dorv/report.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quelmora::dorv {
namespace {

using Complex = std::complex<double>;
using quelmora::testing::TempFolder;
constexpr double Pi = 3.141592653589793;

double Invert(int n, int method, int* calls = nullptr, double t = 1.0)
{
    std::vector<Complex> d, e;
    double f = -7;
    DeHoogInvert(
        t, -std::log(1e-4) / 2.0, 1.0, n, f,
        [&](Complex p) {
            if (calls)
                ++*calls;
            return 1.0 / (p + 1.0);
        },
        method, 1, d, e);
    return f;
}

TEST(DorvDeHoog, InvertsExponentialDecayAsPublished)
{
    // F(p) = 1 / (p + 1) at t = 1: exp(-1) = 0.3678794.
    EXPECT_NEAR(Invert(6, 3), 0.3678808, 5e-8);
    EXPECT_NEAR(Invert(6, 1), 0.3679600, 5e-8);
    EXPECT_NEAR(Invert(6, 2), 0.3679600, 5e-8);
    EXPECT_EQ(Invert(6, 0), Invert(6, 2));
    EXPECT_EQ(Invert(6, 4), Invert(6, 2));
    EXPECT_NEAR(Invert(10, 3), 0.3678844, 5e-8);
    // At t = T / 2 the continued fraction runs on z = i, where the remainder estimate is complex
    // (without it 0.6070171; exp(-0.5) = 0.6065307).
    EXPECT_NEAR(Invert(6, 3, nullptr, 0.5), 0.6066577, 5e-8);
    // More terms than any fixed table would hold.
    EXPECT_NEAR(Invert(150, 2), std::exp(-1.0), 1e-4);
}

TEST(DorvDeHoog, TermCountsAndUntouchedResult)
{
    int calls = 0;
    Invert(7, 3, &calls); // M = 6
    EXPECT_EQ(calls, 7);
    calls = 0;
    Invert(2, 3, &calls);
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_EQ(Invert(1, 3, &calls), -7.0);
    EXPECT_EQ(calls, 0);

    // Reusing the coefficients calls nothing.
    std::vector<Complex> d, e;
    double first = 0, again = 0;
    const auto f = [](Complex p) { return 1.0 / (p + 1.0); };
    DeHoogInvert(1.0, 4.6, 1.0, 6, first, f, 3, 1, d, e);
    DeHoogInvert(
        1.0, 4.6, 1.0, 6, again, [](Complex) -> Complex { throw 1; }, 3, 0, d, e);
    EXPECT_EQ(first, again);
}

// exp(x) K0(z) and exp(x) K1(z) to 17 digits (mpmath), in all three regions and at their bounds.
TEST(DorvComplexK, ScaledValuesInAllRegions)
{
    const struct
    {
        Complex z, k0, k1;
    } cases[] = {
        { { 0.5, 0.3 }, { 1.2541489312780281, -0.71571743797213239 },
            { 1.8062168067723522, -1.5575843591443444 } },
        { { 2.0, 3.0 }, { -0.613059097253803, 0.20652118920324635 },
            { -0.63915317877637257, 0.28862712716920709 } },
        { { 0.8, 0.0 }, { 1.2582031215739902, 0.0 }, { 1.9179302989409725, 0.0 } },
        { { 4.3, 0.0 }, { 0.5887114486204242, 0.0 }, { 0.65387983945925684, 0.0 } },
        { { 3.0, 3.5 }, { -0.41114230629276449, 0.39982851792574779 },
            { -0.40934097376000264, 0.45986270582348174 } },
        { { 14.0, 0.0 }, { 0.33208363830879158, 0.0 }, { 0.34374563232424442, 0.0 } },
        { { 10.0, 10.0 }, { -0.18941730196345505, 0.27169186463904048 },
            { -0.18751677465195425, 0.28309975443838548 } },
        { { 0.001, 0.002 }, { 6.2251856053949427, -1.1082483628908586 },
            { 200.19562893711654, -400.40637162846743 } },
    };
    for (const auto& c : cases) {
        double k0r = 0, k0i = 0, k1r = 0, k1i = 0;
        ScaledBesselK01Complex(c.z.real(), c.z.imag(), k0r, k0i, k1r, k1i);
        EXPECT_LT(std::abs(Complex(k0r, k0i) - c.k0), 2e-7 * std::abs(c.k0)) << c.z;
        EXPECT_LT(std::abs(Complex(k1r, k1i) - c.k1), 2e-7 * std::abs(c.k1)) << c.z;
    }
    // The published value at 3 + 3.5i, seven digits.
    double k0r = 0, k0i = 0, k1r = 0, k1i = 0;
    ScaledBesselK01Complex(3.0, 3.5, k0r, k0i, k1r, k1i);
    EXPECT_NEAR(k0r, -0.4111423, 5e-8);
    EXPECT_NEAR(k0i, 0.3998285, 5e-8);
    EXPECT_NEAR(k1r, -0.4093410, 5e-8);
    EXPECT_NEAR(k1i, 0.4598627, 5e-8);

    Complex k0, k1;
    BesselK01Complex({ 3.0, 3.5 }, k0, k1);
    EXPECT_NEAR(k0.real(), -0.4111423 * std::exp(-3.0), 5e-8);
}

TEST(DorvComplexK, TermCountsAndRejectedArguments)
{
    EXPECT_EQ(ComplexKSeriesTerms(0.8), 6);
    EXPECT_EQ(ComplexKSeriesTerms(0.5), 5);
    EXPECT_EQ(ComplexKAsymptoticTerms(14.0), 9);
    double k0r = 5, k0i = 5, k1r = 5, k1i = 5;
    ScaledBesselK01Complex(0.0, 2.0, k0r, k0i, k1r, k1i);
    ScaledBesselK01Complex(-1.0, 0.0, k0r, k0i, k1r, k1i);
    EXPECT_EQ(k0r + k0i + k1r + k1i, 20.0);
    Complex k0(9, 9), k1(9, 9);
    BesselK01Complex({ 0.0, 0.0 }, k0, k1);
    EXPECT_EQ(k0, Complex(0.0, 0.0));
}

TEST(DorvWaterTableLaplace, PublishedValuesForInstantaneousDrainage)
{
    DorvState s;
    s.IWELL = 1;
    s.IPWS = 1;
    s.DD = 0;
    s.LD = 1;
    s.IDRA = 0;
    s.BETAW = 0.01;
    s.BETA = 0.01; // 30 terms
    s.SIGMA = 0.01;
    s.NTMS = 30;
    s.RERRNR = 1e-10;
    s.RD = 1;
    s.RDSQ = 1;
    OutputFile out, log;
    const Complex f1 = WaterTableLaplaceDrawdown(s, out, log, 1.0);
    EXPECT_NEAR(f1.real(), 1.324562, 5e-7);
    EXPECT_NEAR(f1.imag(), 0.0, 1e-12);
    // The series region of the complex K0 and K1 carries Euler's constant in single precision
    // (6.6e-9 off), which moves this value by 7e-8 of its modulus.
    const Complex f2 = WaterTableLaplaceDrawdown(s, out, log, { 1.0, 2.0 });
    EXPECT_NEAR(f2.real(), 0.01965997, 5e-8);
    EXPECT_NEAR(f2.imag(), -0.4545465, 5e-8);
}

// The inputs the calling program writes (ERROR 1E-4, NNN 6, METHOD 3) invert each time t with
// alpha = -ln(1E-4) / (2 t) = 4.605170185988091 / t and the half period T = t.
TEST(DorvWaterTableLaplace, DrainageDrawdownInvertsWithAlphaFromError)
{
    DorvState s;
    s.IWELL = 1;
    s.IPWS = 1;
    s.LD = 1;
    s.BETAW = 0.01;
    s.BETA = 0.01;
    s.SIGMA = 0.01;
    s.NTMS = 30;
    s.RERRNR = 1e-10;
    s.RD = 1;
    s.RDSQ = 1;
    s.ERROR = 1e-4;
    s.NNN = 6;
    s.METHOD = 3;
    OutputFile out, log;
    for (double t : { 0.5, 3.0, 40.0 }) {
        std::vector<Complex> d, e;
        double expected = 0;
        DeHoogInvert(
            t, 4.605170185988091 / t, t, 6, expected,
            [&](Complex p) { return WaterTableLaplaceDrawdown(s, out, log, p); }, 3, 1, d, e);
        EXPECT_DOUBLE_EQ(DrainageDrawdown(s, out, log, t), expected) << t;
    }
}

// J and Y of order 1/2 in closed form: J = sqrt(2 / (pi z)) sin z, Y = -sqrt(2 / (pi z)) cos z,
// here scaled by exp(-|Im z|).
TEST(DorvAmos, OrderOneHalfMatchesClosedForms)
{
    for (const Complex z : { Complex(1.5, 0.7), Complex(3.0, -2.0), Complex(0.2, 5.0) }) {
        const Complex factor = std::sqrt(2.0 / (Pi * z)) * std::exp(-std::fabs(z.imag()));
        const AmosValue j = ScaledBesselJ(0.5, z);
        const AmosValue y = ScaledBesselY(0.5, z);
        EXPECT_EQ(j.ierr, 0);
        EXPECT_EQ(y.ierr, 0);
        EXPECT_LT(std::abs(j.value - factor * std::sin(z)), 1e-13) << z;
        EXPECT_LT(std::abs(y.value + factor * std::cos(z)), 1e-13) << z;
    }
}

// The table holds the values of the AMOS routines at the arguments of the drainage term; the
// library's values must equal them to 1e-13 relative, each pair computed afresh and again from the
// cache of recent pairs.
TEST(DorvAmos, EqualsTheAmosTable)
{
    std::ifstream table(AMOS_REFERENCE);
    ASSERT_TRUE(table) << AMOS_REFERENCE;
    std::string line;
    int rows = 0;
    double worst = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double order = 0, zr = 0, zi = 0, jr = 0, ji = 0, yr = 0, yi = 0;
        ASSERT_TRUE(fields >> order >> zr >> zi >> jr >> ji >> yr >> yi) << line;
        const Complex z(zr, zi), j(jr, ji), y(yr, yi);
        for (int pass = 0; pass < 2; ++pass) {
            const AmosValue bj = ScaledBesselJ(order, z);
            const AmosValue by = ScaledBesselY(order, z);
            EXPECT_EQ(bj.ierr, 0) << line;
            EXPECT_EQ(by.ierr, 0) << line;
            const double error = std::max(
                std::abs(bj.value - j) / std::abs(j), std::abs(by.value - y) / std::abs(y));
            EXPECT_LE(error, 1e-13) << line;
            worst = std::max(worst, error);
        }
        ++rows;
    }
    EXPECT_GT(rows, 500);
    RecordProperty("worst_relative_difference", std::to_string(worst));
}

// The flags of AMOS: partial loss of digits beyond |z| or order 32768 (a value all the same),
// complete loss beyond 2^30 (no value), Y at z = 0, and J at z = 0.
TEST(DorvAmos, ErrorFlagsAndLimits)
{
    const Complex z(40000.0, 1.0);
    const AmosValue partial = ScaledBesselJ(0.5, z);
    EXPECT_EQ(partial.ierr, 3);
    const Complex expected = std::sqrt(2.0 / (Pi * z)) * std::exp(-1.0) * std::sin(z);
    EXPECT_LT(std::abs(partial.value - expected), 1e-13 * std::abs(expected));
    // The same for an order beyond 32768 at a small argument: J_40000(1 + i) underflows.
    const AmosValue largeOrder = ScaledBesselJ(40000.0, Complex(1.0, 1.0));
    EXPECT_EQ(largeOrder.ierr, 3);
    EXPECT_EQ(largeOrder.nz, 1);
    const AmosValue complete = ScaledBesselY(0.5, Complex(2e9, 1.0));
    EXPECT_EQ(complete.ierr, 4);
    EXPECT_EQ(complete.value, Complex());
    EXPECT_EQ(ScaledBesselY(1.0, Complex()).ierr, 1);
    EXPECT_EQ(ScaledBesselJ(0.0, Complex()).value, Complex(1.0));
    EXPECT_EQ(ScaledBesselJ(2.0, Complex()).value, Complex());
    // J of large order at a small argument underflows: the value is zero and NZ counts it.
    const AmosValue tiny = ScaledBesselJ(300.0, Complex(1e-3, 1e-3));
    EXPECT_EQ(tiny.ierr, 0);
    EXPECT_EQ(tiny.nz, 1);
    EXPECT_EQ(tiny.value, Complex());
}

DorvState UnsaturatedZone(double adc, double adk, double adm, double xmaxdm)
{
    DorvState s;
    s.IDRA = 2;
    s.BETA = 1e-5;
    s.ADC = adc;
    s.ADK = adk;
    s.ADM = adm;
    s.XMAXDM = xmaxdm;
    return s;
}

TEST(DorvUnsaturatedZone, BesselCallsPerCase)
{
    OutputFile log;
    const struct
    {
        const char* name;
        DorvState s;
        long calls;
    } cases[] = {
        { "equal exponents: closed form", UnsaturatedZone(50, 50, 10, 1), 0 },
        { "nearly equal exponents", UnsaturatedZone(50, 50.005, 10, 1), 0 },
        { "unlimited zone", UnsaturatedZone(50, 300, 10, 1), 4 },
        { "thin zone", UnsaturatedZone(50, 300, 0.001, 1), 6 },
        { "thick limited zone", UnsaturatedZone(50, 300, 0.5, 1), 4 },
    };
    for (const auto& c : cases) {
        const long before = AmosCallCount();
        UnsaturatedZoneDrainage(c.s, log, 2e-3);
        EXPECT_EQ(AmosCallCount() - before, c.calls) << c.name;
    }
}

// A flag from a Bessel routine goes to "BESSEL.W", one record per call with its flag and underflow
// count. Exponents 0.0125 apart give the orders 40000 and 40001, past AMOS's 32768, at the
// argument 160i: J underflows (flag 3, partial loss, and NZ 1), Y overflows (flag 2).
TEST(DorvUnsaturatedZone, FlagsOfLargeOrdersGoToTheBesselLog)
{
    const TempFolder folder;
    const std::string path = folder.path() + "BESSEL.W";
    DorvState s = UnsaturatedZone(500, 500.0125, 10, 1);
    s.BETA = 1;
    {
        OutputFile log;
        log.OpenOnFirstRecord(path);
        UnsaturatedZoneDrainage(s, log, 2e-3);
        log.Close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
        " IERR1=           3  NZ1=           1\r\n"
        " IERR2=           3  NZ2=           1\r\n"
        " IERR4=           2  NZ4=           0\r\n"
        " IERR5=           2  NZ5=           0\r\n");
}

// For an unlimited zone the term is sqrt(p' ADC / BETA) K_nu(x) / K_nu+1(x), nu = ADC / |d|,
// x = 2 sqrt(p' ADC / (BETA d^2)): the library's K of real order is an independent reference.
// As the exponents approach each other it tends to the closed form of equal exponents.
TEST(DorvUnsaturatedZone, MatchesModifiedBesselRatioAndClosedForm)
{
    OutputFile log;
    for (const double adk : { 100.0, 150.0, 300.0 }) {
        for (const double pp : { 2e-3, 2e-2 }) {
            const DorvState s = UnsaturatedZone(50, adk, 10, 1);
            const double d = s.ADC - s.ADK;
            const double nu = s.ADC / std::fabs(d);
            const double x = 2.0 * std::sqrt(pp * s.ADC / (s.BETA * d * d));
            if (x > 6)
                continue; // J + iY cancels to about exp(2x) times the rounding of J and Y
            const double expected = std::sqrt(pp * s.ADC / s.BETA) * std::cyl_bessel_k(nu, x)
                / std::cyl_bessel_k(nu + 1, x);
            const Complex u = UnsaturatedZoneDrainage(s, log, pp);
            EXPECT_NEAR(u.real(), expected, 1e-9 * expected) << adk << " " << pp;
            EXPECT_NEAR(u.imag(), 0.0, 1e-9 * expected);
        }
    }
    // Equal exponents: (ADC / 2) (sqrt(1 + 4 p' / (BETA ADC)) - 1), unlimited and limited zone.
    const DorvState equal = UnsaturatedZone(0.5, 0.5, 10, 1);
    const double root = std::sqrt(1.0 + 4.0 * 2e-3 / (1e-5 * 0.5));
    EXPECT_NEAR(UnsaturatedZoneDrainage(equal, log, 2e-3).real(), 0.25 * (root - 1.0), 1e-12);
    const DorvState thin = UnsaturatedZone(0.5, 0.5, 0.1, 1);
    const double g = std::exp(-0.5 * 0.1 * root) * (1.0 - root) / (1.0 + root);
    EXPECT_NEAR(UnsaturatedZoneDrainage(thin, log, 2e-3).real(),
        0.25 * (root * (1.0 + g) / (1.0 - g) - 1.0), 1e-12);
}

} // namespace
} // namespace quelmora::dorv
