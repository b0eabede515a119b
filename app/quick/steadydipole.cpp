/*
 * Computes drawdowns where an abstraction is paired with an equal and opposite one, either as two
 * wells or as two screens at different depths. DipoleScreens sums a cosine series over the aquifer
 * thickness, with its length set by DipoleTermCount, while DipoleInfinite uses closed forms
 * without a thickness. DipoleInfinite takes the second screen's depth as a separate argument
 * rather than deriving it from z1 and z. Results pass through Shown, which turns a number that
 * cannot be displayed into MissingValue.
 */
#include "steadydipole.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quelmora::quick {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr double TwoPi = 6.28318530717958;
constexpr double FourPi = 12.56637061435916;

// The range is tested before the cast, so the narrowing never sees a value beyond the float
// limits.
float Shown(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return MissingValue;
    return static_cast<float>(value);
}

} // namespace

float DipoleWellsDrawdown(const DipoleWellsInputs& in)
{
    if (!(in.k > 0 && in.m > 0 && in.r1 > 0 && in.r2 > 0))
        return MissingValue;
    const double ratio = std::log(in.r2 / in.r1);
    if (!in.Unconfined)
        return Shown(in.Q / (in.k * TwoPi * in.m) * ratio);
    // Unconfined flow solves s^2 - 2 m s + f = 0. The smaller root is taken, as it goes to 0 with
    // f: m = 20 and f = 144 give d = 1024 and s = (40 - 32) / 2 = 4. A negative d means no real
    // drawdown satisfies the equation.
    const double f = in.Q / (in.k * Pi) * ratio;
    const double d = 4 * in.m * in.m - 4 * f;
    if (d < 0)
        return MissingValue;
    return Shown((2 * in.m - std::sqrt(d)) / 2);
}

// A thickness of 20 asks for 2000 terms. NaN and counts outside the 32-bit range give -1, which
// DipoleScreens treats as failure.
long long DipoleTermCount(float m)
{
    const double n = std::nearbyint(100.0 * static_cast<double>(m));
    if (!(n <= std::numeric_limits<int32_t>::max() && n >= std::numeric_limits<int32_t>::min()))
        return -1;
    return static_cast<long long>(n);
}

DipoleScreensResult DipoleScreens(const DipoleScreensInputs& in, bool stopEarly)
{
    const DipoleScreensResult invalid { MissingValue, MissingValue };
    if (!(in.kr > 0 && in.kz > 0 && in.z1 > 0 && in.z2 > in.z1 && in.lw > 0 && in.m > 0 && in.rw > 0
            && in.B > 0))
        return invalid;
    // A term count beyond the 32-bit range cannot be counted: no result rather than a wrapped
    // count.
    const long long count = DipoleTermCount(in.m);
    if (count < 0)
        return invalid;
    // Scaling the radius by the root of kz / kr lets the isotropic series serve an anisotropic
    // aquifer.
    const auto rhoW = static_cast<float>(in.rw * std::sqrt(in.kz / in.kr));
    // Stays 0 without leakage, so the K0 argument below reduces to the radial part.
    const double leak = in.Leaky ? (in.rw / in.B) * (in.rw / in.B) : 0.0;
    const double m = in.m;
    const double z1 = in.z1;
    const double z2 = in.z2;
    const double lw = in.lw;
    double sum1 = 0;
    double sum2 = 0;
    try {
        for (long long n = 1; n <= count; ++n) {
            const auto dn = static_cast<double>(n);
            const double radial = static_cast<double>(rhoW) * dn * Pi / m;
            const double argument = std::sqrt(radial * radial + leak);
            // The argument grows with n and the core's K0 is 0 beyond 700.
            if (stopEarly && argument > 700)
                break;
            // sin(x) / x is the mean of the cosine over a screen of length lw. It is squared
            // because it applies once to the pumping screen and once to the averaged drawdown. x
            // is positive since n starts at 1.
            const double x = dn * Pi * 0.5 * lw / m;
            const double p = (std::sin(x) / x) * (std::sin(x) / x);
            // Equals half of cos(n pi z1 / m) - cos(n pi z2 / m), the contribution of two screens
            // of opposite sign.
            const double a
                = std::sin((z2 - z1) * dn * Pi / (2 * m)) * std::sin((z2 + z1) * dn * Pi / (2 * m));
            const double k0 = funcspec::BesselK0(argument);
            sum1 += a * p * std::cos(dn * Pi * z1 / m) * k0;
            sum2 += a * p * std::cos(dn * Pi * z2 / m) * k0;
        }
    } catch (const EvaluationError&) {
        return invalid;
    }
    const double c = 2 * in.Q / (in.kr * Pi * m);
    const float s1 = Shown(sum1 * c);
    const float s2 = Shown(sum2 * c);
    // The pair is given whole or not at all, unlike DipoleInfinite, which can return s alone.
    if (s1 == MissingValue || s2 == MissingValue)
        return invalid;
    return { s1, s2 };
}

std::string DipoleZ2Text(float z1, double z)
{
    return text::GeneralNumberText(static_cast<double>(z1) + z);
}

DipoleInfiniteResult DipoleInfinite(const DipoleInfiniteInputs& in, float z2f)
{
    DipoleInfiniteResult out { MissingValue, MissingValue };
    const double z1 = in.z1;
    const double z2 = z2f;
    const double lw = in.lw;
    const double z = in.z;
    if (!(in.kr > 0 && in.kz > 0 && z1 > 0 && z2 > 0 && lw > 0 && in.r > 0 && z != 0))
        return out;
    try {
        using funcspec::Asinh;
        const double rho = static_cast<float>(in.r * std::sqrt(in.kz / in.kr));
        const double scale = in.Q / (FourPi * in.kr * lw);
        // Each pair of Asinh terms is one screen as a line from lw / 2 below its centre to lw / 2
        // above; the second pair has its signs reversed. Equal depths therefore give s = 0.
        out.s = Shown(scale
            * (Asinh((z1 + lw / 2) / rho) - Asinh((z1 - lw / 2) / rho) + Asinh((z2 - lw / 2) / rho)
                - Asinh((z2 + lw / 2) / rho)));
        // rw is needed only for sw, so a missing radius still leaves s in the result.
        if (out.s == MissingValue || !(in.rw > 0))
            return out;
        const double rhoW = static_cast<float>(in.rw * std::sqrt(in.kz / in.kr));
        double sw = 0;
        if (in.Formula == ScreenFormula::ShortScreens) {
            const auto g = [](double x) { return Asinh(x) - std::sqrt(x * x + 1) / x; };
            const double c = (z - lw) / rhoW;
            const double d = (z + lw) / rhoW;
            // g divides by its argument, and c or d is 0 exactly when the screen spacing equals
            // the screen length.
            if (c == 0 || d == 0)
                return out;
            const double t1 = 2 * g(lw / rhoW) + 2 * rhoW / z;
            const double t2 = 2 * (z / lw) * g(z / rhoW);
            const double t3 = ((z - lw) / lw) * g(c);
            const double t4 = ((z + lw) / lw) * g(d);
            sw = scale * (t1 + t2 - t3 - t4);
        } else {
            const double u = (z - lw) / z;
            const double v = (z + lw) / z;
            // Both logarithms need |z| > lw: z = 5 and lw = 1 give 0.8 and 1.2, but z = 1 and lw =
            // 2 give u = -1. In that case s is kept and sw stays missing.
            if (u <= 0 || v <= 0)
                return out;
            if (in.Formula == ScreenFormula::ThinWell) {
                const double r = std::sqrt(lw * lw + rhoW * rhoW);
                sw = scale
                    * (2 * std::log((r + lw) / rhoW) - 2 * r / lw + 2 * rhoW / lw
                        - ((z - lw) / lw) * std::log(u) - ((z + lw) / lw) * std::log(v));
            } else {
                // The limit of the ThinWell formula for rhoW much smaller than lw, where r tends
                // to lw; its common factor 2 has moved into the divisor, turning 4 pi into 2 pi.
                sw = in.Q / (TwoPi * in.kr * lw)
                    * (std::log(2 * lw / rhoW) - 1 - ((z - lw) / (2 * lw)) * std::log(u)
                        - ((z + lw) / (2 * lw)) * std::log(v));
            }
        }
        out.sw = Shown(sw);
    } catch (const EvaluationError&) {
        // An evaluation error also discards an s already computed, unlike the early returns above.
        out = { MissingValue, MissingValue };
    }
    return out;
}

} // namespace quelmora::quick
