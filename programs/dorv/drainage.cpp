/*
 * Computes water-table drawdown at a given time by numerical inversion of a Laplace-domain
 * solution. For each sample p the inversion calls back into the transform, which first forms the
 * drainage term q, then finds the roots that q determines and sums one term per root. The
 * unsaturated-zone form of q needs Bessel functions of real order and complex argument, whose
 * error flags go to a log without stopping the run. A root search that does not settle throws, and
 * the exception passes out through the inversion.
 */
#include "drainage.h"

#include "amos.h"
#include "complexk.h"
#include "dehoog.h"
#include "solutions.h"

#include <cmath>
#include <vector>

namespace quelmora::dorv {

namespace {

using Complex = std::complex<double>;
constexpr double Pi = 3.141592653589793;

// One list-directed diagnostic record of a Bessel routine that returned an error flag.
void LogBesselError(OutputFile& log, const char* first, int ierr, const char* second, int nz)
{
    // Right-justifies the number in 12 columns.
    const auto field = [](int value) {
        const std::string digits = std::to_string(value);
        return Blanks(12 - static_cast<int>(digits.size())) + digits;
    };
    log.Record(std::string(" ") + first + field(ierr) + second + field(nz));
}

// A nonzero error flag is logged and the returned value is used all the same; an underflow count
// alone writes nothing.
Complex BesselJ(OutputFile& log, double order, Complex z, const char* first, const char* second)
{
    const AmosValue result = ScaledBesselJ(order, z);
    if (result.ierr != 0)
        LogBesselError(log, first, result.ierr, second, result.nz);
    return result.value;
}

Complex BesselY(OutputFile& log, double order, Complex z, const char* first, const char* second)
{
    const AmosValue result = ScaledBesselY(order, z);
    if (result.ierr != 0)
        LogBesselError(log, first, result.ierr, second, result.nz);
    return result.value;
}

// J and Y of order -nu from those of order nu.
void NegativeOrder(double nu, Complex& j, Complex& y)
{
    // Both results need both inputs, so they go through temporaries. The common scale factor of J
    // and Y passes through unchanged. For nu = 0.5 the cosine vanishes and J of order -0.5 becomes
    // -Y of order 0.5.
    const double c = std::cos(nu * Pi), s = std::sin(nu * Pi);
    const Complex jn = j * c - y * s;
    const Complex yn = y * c + j * s;
    j = jn;
    y = yn;
}

} // namespace

Complex UnsaturatedZoneDrainage(const DorvState& s, OutputFile& besselLog, Complex pp)
{
    const double d = s.ADC - s.ADK;
    // Exponents closer than this (held in single precision) count as equal.
    if (std::fabs(d) < static_cast<double>(0.01f)) {
        const Complex root = std::sqrt(1.0 + 4.0 * pp / (s.BETA * s.ADC));
        if (s.ADM >= s.XMAXDM)
            return (s.ADC / 2.0) * (root - 1.0);
        // g carries the effect of the finite thickness. As ADM grows the exponential dies out, g
        // tends to 0 and the result passes into the unlimited form above.
        const Complex g = std::exp(-s.ADC * s.ADM * root) * (1.0 - root) / (1.0 + root);
        return (s.ADC / 2.0) * (root * (1.0 + g) / (1.0 - g) - 1.0);
    }
    // The orders are passed as magnitudes because the Bessel routines accept no negative order.
    // ADC = 1 and ADK = 3 give d = -2, u = 0.5 and v = 1.5; the sign is put back by NegativeOrder
    // below.
    const double u = std::fabs(s.ADC / d), v = std::fabs(s.ADK / d);
    const Complex w = pp * s.ADC / (s.BETA * d * d);
    const Complex z0 = Complex(0.0, 2.0) * std::sqrt(w);
    const bool limited = s.ADM < s.XMAXDM;
    Complex zm;
    // This start value keeps top false when the thickness is unlimited and zm is not computed.
    double m = 100.0;
    if (limited) {
        // The cap keeps exp(e) finite, as a double overflows just above exp(709).
        const double e = std::min(700.0, -d * s.ADM);
        zm = Complex(0.0, 2.0) * std::sqrt(w * std::exp(e));
        m = std::abs(zm);
    }
    // From |zm| = 20 on, the upper boundary is left out and the zone is treated as unlimited.
    const bool top = m < 20.0;
    Complex ju0 = BesselJ(besselLog, u, z0, "IERR1=", "  NZ1=");
    Complex jv0 = BesselJ(besselLog, v, z0, "IERR2=", "  NZ2=");
    Complex jum;
    if (top)
        jum = BesselJ(besselLog, u, zm, "IERR3=", "  NZ1=");
    // The Y calls repeat the arguments of the J calls. There are at most three distinct pairs,
    // which fit the four cache slots, so this order saves computing them twice.
    Complex yu0 = BesselY(besselLog, u, z0, "IERR4=", "  NZ4=");
    Complex yv0 = BesselY(besselLog, v, z0, "IERR5=", "  NZ5=");
    Complex yum;
    if (top)
        yum = BesselY(besselLog, u, zm, "IERR6=", "  NZ5=");
    if (d < 0) {
        NegativeOrder(u, ju0, yu0);
        NegativeOrder(v, jv0, yv0);
        if (top)
            NegativeOrder(u, jum, yum);
    }
    // R = i stands for an unsaturated zone of unlimited thickness.
    const Complex r = (limited && top) ? -jum / yum : Complex(0.0, 1.0);
    // ju0, yu0, jv0 and yv0 share the scale factor of z0, which cancels in a / b; that of zm has
    // already cancelled in r.
    const Complex a = ju0 + r * yu0;
    const Complex b = jv0 + r * yv0;
    if (std::abs(a) < 1e-40 || std::abs(b) < 1e-40)
        return 1.0;
    // The factor is +i: with R = i, a / b = H(1)_-u(z0) / H(1)_-v(z0) = -i K_u(x) / K_u+1(x) for
    // z0 = ix, so the term is sqrt(p' ADC / BETA) K_u(x) / K_u+1(x), positive for real p' and
    // continuous with the closed form of equal exponents as ADC - ADK tends to 0.
    return Complex(0.0, 1.0) * std::sqrt(pp * s.ADC / s.BETA) * a / b;
}

Complex WaterTableLaplaceDrawdown(
    const DorvState& s, OutputFile& out, OutputFile& besselLog, Complex p)
{
    const int terms = CheckedWaterTableRootCount(s, out);
    const double top = s.IPWS == 1 ? 1.0 : 1.0 - s.DD;
    const double bottom = s.IPWS == 1 ? 0.0 : 1.0 - s.LD;
    const double z1d = s.IOWS == 1 ? 0.0 : s.Z1D;
    const double z2d = s.IOWS == 1 ? 1.0 : s.Z2D;
    const double length = s.LD - s.DD;

    Complex q;
    if (s.IDRA == 0) {
        q = p / (s.BETAW * s.SIGMA);
    } else if (s.IDRA == 1) {
        Complex drain;
        for (int i = 1; i <= s.NGAMMA; ++i)
            drain += 1.0 / (s.BETAW * s.SIGMA + p / s.GAMMA[i]);
        // The mean over the drainage constants. As a constant grows, p / GAMMA fades and its share
        // tends to the instantaneous form p / (BETAW * SIGMA).
        q = (p / static_cast<double>(s.NGAMMA)) * drain;
    } else {
        // The called function uses p' solely as p' / BETA, and BETA is RDSQ * BETAW, so the
        // distance of the observation well cancels.
        q = UnsaturatedZoneDrainage(s, besselLog, p * s.RDSQ / s.SIGMA);
    }

    Complex wellSum, obsSum;
    // For small q, e tan e is close to e^2, so sqrt(q) is near the first root; otherwise pi / 4 is
    // the starting point.
    Complex start = std::abs(q) < 1.0 ? std::sqrt(q) : Complex(Pi / 4.0, 0.0);
    for (int n = 1; n <= terms; ++n) {
        CountWork(s);
        // Newton-Raphson on f(e) = e sin e - q cos e.
        Complex e = start, previous = start;
        for (int update = 1;; ++update) {
            previous = e;
            e = e
                - (e * std::sin(e) - q * std::cos(e)) / (e * std::cos(e) + (1.0 + q) * std::sin(e));
            // The test is relative to the new iterate, so RERRNR = 0 demands two identical
            // iterates.
            if (std::abs(e - previous) <= s.RERRNR * std::abs(e))
                break;
            if (update == 100) {
                out.Record(" PROGRAM STOPPED BECAUSE NEWTON-RAPHSON ITERATIONS EXCEED 100");
                throw StopRun {};
            }
        }
        // Successive roots lie about pi apart. The next search starts from the iterate before the
        // last, which differs from the accepted root by no more than the tolerance.
        start = previous + Pi;
        const Complex qn = std::sqrt(p + s.BETAW * e * e);
        const Complex sine = s.IPWS == 1 ? std::sin(e) : std::sin(e * top) - std::sin(e * bottom);
        Complex k0, k1;
        BesselK01Complex(qn, k0, k1);
        const Complex c = (qn * k1 / 2.0) * (e + std::sin(2.0 * e) / 2.0);
        wellSum += k0 * sine * sine / (length * e * c);
        // The weight depends on the observation well: the mean of cos(e z) over a screened
        // interval or the full thickness, or its value at the single point ZD.
        if (s.IWELL > 1) {
            Complex weight;
            if (s.IOWS == 0)
                weight = (std::sin(e * z2d) - std::sin(e * z1d)) / ((z2d - z1d) * e);
            else if (s.IOWS == 1)
                weight = std::sin(e) / e;
            else
                weight = std::cos(e * s.ZD);
            Complex k0o, k1o;
            BesselK01Complex(s.RD * qn, k0o, k1o);
            obsSum += k0o * sine * weight / c;
        }
    }
    // The skin SW adds to the well sum, and b then brings in wellbore storage; with WD = 0, b is
    // 1.
    const Complex a = wellSum + s.SW;
    const Complex b = 1.0 + s.WD * p * a;
    if (s.IWELL == 1)
        return 2.0 * a / (p * b * length);
    Complex f = 2.0 * obsSum / (p * b * length);
    // A delayed response of the observation well divides its transform by 1 + WDP p.
    if (s.IDPR == 1)
        f = f / (1.0 + s.WDP * p);
    return f;
}

double DrainageDrawdown(DorvState& s, OutputFile& out, OutputFile& besselLog, double t)
{
    double hd = 0;
    // The coefficient tables are sized from NNN, so any number of terms fits.
    std::vector<Complex> d, e;
    const LaplaceFunction laplace
        = [&](Complex p) { return WaterTableLaplaceDrawdown(s, out, besselLog, p); };
    // With T = t and this alpha, exp(alpha t) equals 1 / sqrt(ERROR) at every time: ERROR = 1e-6
    // gives 1000. The tables are local to the call, so the coefficients must be computed afresh,
    // hence the 1 for recompute.
    DeHoogInvert(t, -std::log(s.ERROR) / (2.0 * t), t, s.NNN, hd, laplace, s.METHOD, 1, d, e);
    return hd;
}

} // namespace quelmora::dorv
