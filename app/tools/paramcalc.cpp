/*
 * Computes hydraulic parameters from typed numbers and turns the results into box texts. The
 * formulas keep no state; those that can fail test divisors and ranges first and return an empty
 * Result, which ResultText replaces with the caller's error text. CheckParamText works at the
 * other end, on the text being typed.
 */
#include "paramcalc.h"

#include "app/dialogs/clamps.h"
#include "core/solutions/funcspec.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <limits>

namespace quelmora::tools {

std::string ResultText(const Result& result, const std::string& errorText)
{
    if (!result || !std::isfinite(static_cast<float>(*result)))
        return errorText;
    return ShortText(*result);
}

Result LeakageFactor(double T, double k1, double m1)
{
    if (k1 == 0)
        return {};
    const double q = T * m1 / k1;
    // The negated test refuses NaN as well as negative numbers, so the square root gets a valid
    // argument.
    if (q > 1e70 || !(q >= 0))
        return {};
    return std::sqrt(q);
}

Result LeakageFactor2(double T, double k1, double m1, double k2, double m2)
{
    double d = k1 * m2 + m1 * k2;
    if (d > 1e35)
        return {};
    // The bound above keeps this narrowing within the float range. The zero test has to follow it,
    // since a divisor such as 1E-50 becomes 0 only here.
    d = static_cast<float>(d);
    if (d == 0)
        return {};
    const double q = T * m1 * m2 / d;
    if (q > 1e70 || !(q >= 0))
        return {};
    return std::sqrt(q);
}

Result AquitardFromLeakage(double T, double m1, double B)
{
    if (B == 0)
        return {};
    // This reverses LeakageFactor: T = 100, m1 = 5 and B = 50 give 0.2, and sqrt(100 * 5 / 0.2) is
    // 50 again.
    return T * m1 / (B * B);
}

Result SecondAquitardFromLeakage(double T, double k1, double m1, double m2, double B)
{
    if (B == 0 || m1 == 0)
        return {};
    // Solved from T / B^2 = k1 / m1 + k2 / m2, the relation behind LeakageFactor2.
    return T * m2 / (B * B) - m2 * k1 / m1;
}

Result Diffusivity(double T, double S)
{
    if (S == 0 || T / S > 1e30)
        return {};
    return T / S;
}

Result RiverResistance(double T, double k1, double width, double m1, bool halfWidth)
{
    if (!(k1 > 0))
        return {};
    const double X = T * m1 / k1;
    if (!(X > 0))
        return {};
    const double Br = std::sqrt(X);
    const double x = width / Br;
    if (x == 0 || x > 300)
        return {};
    const double y = halfWidth ? x / 2 : x;
    const double difference = std::exp(y) - std::exp(-y);
    // Below about 1E-16 the two exponentials are equal in double precision.
    if (difference == 0)
        return {};
    // With Br = 10 and width = 10, x is 1 and the result about 13.1; with halfWidth y is 0.5 and
    // it is about 21.6.
    return Br * (std::exp(-y) + std::exp(y)) / difference;
}

Result CompressibilityFromStorage(double n, double rho, double g, double bw, double Ss)
{
    const double rhoG = rho * g;
    if (rhoG == 0 || n == 1)
        return {};
    return (Ss / rhoG - n * bw) / (1 - n);
}

double StorageFromCompressibility(double n, double rho, double g, double bw, double ac)
{
    return rho * g * (n * bw + ac * (1 - n));
}

Result PermeabilityFactor(double viscosity, double rho, double g, bool kinematic)
{
    if (g == 0 || (!kinematic && rho == 0))
        return {};
    // 86400 seconds per day bring in the m/day unit. A kinematic viscosity already contains the
    // density, so rho is ignored for it.
    return kinematic ? viscosity / (g * 86400) : viscosity / (rho * g * 86400);
}

double DarcyFromSquareMetres(double ko) { return ko * 101325 / 1e-7; }
double SquareMetresFromDarcy(double kd) { return 1e-7 * (kd / 101325); }

Result DelayIndexBoulton(double kz, double Sy, double m)
{
    if (Sy == 0 || m == 0)
        return {};
    return 3 * (kz / (m * Sy));
}

Result DelayIndexNeuman(double kz, double kr, double Sy, double m, double r)
{
    if (Sy == 0 || m == 0 || kr == 0 || kz == 0)
        return {};
    const double q = kz / (m * Sy);
    const float beta = static_cast<float>(kz / kr * (r / m) * (r / m));
    // For kz / kr = 0.1 and r / m = 10, beta is 10 and the bracket 2.493; it falls to 0 near lg
    // beta = 5.37.
    const double index = q * (3.063 - 0.57 * funcspec::Lg(beta));
    // The index as it is shown decides: a value that rounds below 0 has no physical sense.
    if (!(static_cast<float>(index) >= 0))
        return {};
    return index;
}

double WaterDensity(double salinity) { return 1000 + 0.7 * salinity; }

std::string CheckParamText(std::string text)
{
    const double v = text::TypedNumber(text);
    // This must come before the next test, which infinity would also pass and so give "1E+30".
    if (std::isinf(v))
        return "0";
    if (v > 1e30)
        return "1E+30";
    if (v < 0)
        return "0";
    return text;
}

} // namespace quelmora::tools
