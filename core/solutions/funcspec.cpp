#include "funcspec.h"

#include "evalerror.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace quelmora::funcspec {

namespace {

// A result that is not finite is the numeric error of an evaluation.
double Finite(double value, const char* function)
{
    if (!std::isfinite(value))
        throw EvaluationError(std::string(function) + ": numeric overflow or invalid argument");
    return value;
}

// Upper limit of terms of the open-ended K_n series; far above what any convergent case needs.
constexpr int MaxSeriesTerms = 1000;

// c[0] + x (c[1] + x (c[2] + ...)), evaluated from the innermost term out as the approximations
// are written: that order is part of their rounding.
template <std::size_t N> double Horner(double x, const double (&c)[N])
{
    double p = c[N - 1];
    for (std::size_t i = N - 1; i > 0; --i)
        p = c[i - 1] + x * p;
    return p;
}

} // namespace

float Lg(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    return static_cast<float>(std::log(static_cast<double>(x)) / std::log(10.0));
}

double Lg8(double x)
{
    if (x <= 0.0)
        return 0.0;
    return std::log(x) / std::log(10.0);
}

double Cosh(double x)
{
    if (x > 700.0)
        return 0.0;
    return Finite((std::exp(x) + std::exp(-x)) / 2.0, "Cosh");
}

double Sinh(double x)
{
    if (x > 700.0)
        return 0.0;
    return Finite((std::exp(x) - std::exp(-x)) / 2.0, "Sinh");
}

double Tanh(double x)
{
    if (x > 25.0)
        return 1.0;
    const double ep = std::exp(x);
    const double em = std::exp(-x);
    return Finite((ep - em) / (em + ep), "Tanh");
}

double Asinh(double x) { return Finite(std::log(std::sqrt(x * x + 1.0) + x), "Asinh"); }

double WellFunction(float u)
{
    if (u <= 0.0f)
        return 0.0;
    const double v = u;
    if (v < 1.0) {
        // Abramowitz & Stegun 5.1.53, the constant term written with Euler's constant.
        return -std::log(v) - EulerGamma
            + v * Horner(v, { 0.99999193, -0.24991055, 0.05519968, -0.00976004, 0.00107857 });
    }
    // Abramowitz & Stegun 5.1.56.
    const double v2 = v * v;
    const double v3 = v2 * v;
    const double v4 = v3 * v;
    const double num = v4 + 8.5733287401 * v3 + 18.059016973 * v2 + 8.6347608925 * v + 0.2677737343;
    const double den
        = v4 + 9.5733223454 * v3 + 25.6329561486 * v2 + 21.0996530827 * v + 3.9584969228;
    return std::exp(-v) / v * num / den;
}

double Erfc(float x)
{
    // Abramowitz & Stegun 7.1.26 on |x|, reflected for negative x.
    const float a = std::fabs(x);
    const double ad = a;
    const double t = 1.0 / (1.0 + 0.3275911 * ad);
    const double r = t
        * Horner(t, { 0.254829592, -0.284496736, 1.421413741, -1.453152027, 1.061405429 })
        * std::exp(-(ad * ad));
    return x >= 0.0f ? r : 2.0 - r;
}

double Erf(float x) { return 1.0 - Erfc(x); }

double Ierfc(float x)
{
    const double v = x;
    return std::exp(-(v * v)) / std::sqrt(Pi) - v * Erfc(x);
}

double ErfDerivative(float x)
{
    const double v = x;
    return 2.0 / std::sqrt(Pi) * std::exp(-(v * v));
}

namespace {

// Modulus and phase of the Bessel functions of order 0 (Abramowitz & Stegun 9.4.3) and order 1
// (9.4.6) for x >= 3: J = f cos(theta) / sqrt(x), Y = f sin(theta) / sqrt(x).
struct ModulusPhase
{
    double f;
    double theta;
};

ModulusPhase Order0ModulusPhase(double x)
{
    const double s = 3.0 / x;
    const double f0 = Horner(s,
        { 0.79788456, -0.00000077, -0.0055274, -0.00009512, 0.00137237, -0.00072805, 0.00014476 });
    const double theta0 = x - 0.78539816
        + s
            * Horner(
                s, { -0.04166397, -0.00003954, 0.00262573, -0.00054125, -0.00029333, 0.00013558 });
    return { f0, theta0 };
}

ModulusPhase Order1ModulusPhase(double x)
{
    const double s = 3.0 / x;
    const double f1 = Horner(s,
        { 0.79788456, 0.00000156, 0.01659667, 0.00017105, -0.00249511, 0.00113653, -0.00020033 });
    const double theta1 = x - 2.35619449
        + s
            * Horner(
                s, { 0.12499612, 0.0000565, -0.00637879, 0.00074348, 0.00079824, -0.00029166 });
    return { f1, theta1 };
}

// x^(-1/2) of the asymptotic forms (x >= 3) as 1 / sqrt(x): within one ulp of pow(x, -0.5)
// (measured over 3 <= x <= 1E8), eight orders of magnitude below the approximations' own error,
// and a fraction of pow's cost in the kernels that call these functions at every node.
double InverseSqrt(double x) { return 1.0 / std::sqrt(x); }

// The large-argument forms of I0 and I1: e^x / sqrt(x) times a polynomial in 3.75 / x, and the
// finite 1e300 above 700.
double LargeArgumentI(double x, const double (&c)[9])
{
    if (x > 700.0)
        return 1e300;
    const double s = 3.75 / x;
    return std::exp(x) / std::sqrt(x) * Horner(s, c);
}

// The large-argument forms of K0 and K1: a polynomial in 2 / x over e^x sqrt(x), and 0 above 700.
double LargeArgumentK(double x, const double (&c)[7])
{
    if (x > 700.0)
        return 0.0;
    const double s = 2.0 / x;
    return Horner(s, c) / (std::exp(x) * std::sqrt(x));
}

} // namespace

double BesselJ0(double x)
{
    if (x < 3.0) {
        // Abramowitz & Stegun 9.4.1 (|error| < 5e-8); negative x included.
        const double t = x / 3.0;
        const double t2 = t * t;
        return Horner(
            t2, { 1.0, -2.2499997, 1.2656208, -0.3163866, 0.0444479, -0.0039444, 0.00021 });
    }
    const auto [f0, theta0] = Order0ModulusPhase(x);
    return InverseSqrt(x) * f0 * std::cos(theta0);
}

double BesselJ1(double x)
{
    if (x < 3.0) {
        // Abramowitz & Stegun 9.4.4 (|error| < 1.3e-8 x).
        const double t = x / 3.0;
        const double t2 = t * t;
        return x
            * Horner(t2,
                { 0.5, -0.56249985, 0.21093573, -0.03954289, 0.00443319, -0.00031761, 0.00001109 });
    }
    const auto [f1, theta1] = Order1ModulusPhase(x);
    return InverseSqrt(x) * f1 * std::cos(theta1);
}

double BesselY0(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x < 3.0) {
        // Abramowitz & Stegun 9.4.2 (|error| < 1.4e-8).
        const double t = x / 3.0;
        const double t2 = t * t;
        return 2.0 / Pi * std::log(x / 2.0) * BesselJ0(x) + 0.36746691
            + t2
            * Horner(
                t2, { 0.60559366, -0.74350384, 0.25300117, -0.04261214, 0.00427916, -0.00024846 });
    }
    const auto [f0, theta0] = Order0ModulusPhase(x);
    return InverseSqrt(x) * f0 * std::sin(theta0);
}

double BesselY1(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x < 3.0) {
        // Abramowitz & Stegun 9.4.5 (|error| < 1.1e-7 / x).
        const double t = x / 3.0;
        const double t2 = t * t;
        return (2.0 / Pi * x * std::log(x / 2.0) * BesselJ1(x) - 0.6366198
                   + t2
                       * Horner(t2,
                           { 0.2212091, 2.1682709, -1.3164827, 0.3123951, -0.0400976, 0.0027873 }))
            / x;
    }
    const auto [f1, theta1] = Order1ModulusPhase(x);
    return InverseSqrt(x) * f1 * std::sin(theta1);
}

double BesselI0(double x)
{
    if (x < 3.75) {
        // Abramowitz & Stegun 9.8.1 (|error| < 1.6e-7); used for every negative x.
        const double t = x / 3.75;
        const double t2 = t * t;
        return Finite(
            Horner(t2, { 1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813 }),
            "BesselI0");
    }
    // Abramowitz & Stegun 9.8.2 (|error| < 1.9e-7 in x^(1/2) e^-x I0).
    return LargeArgumentI(x,
        { 0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706, 0.02635537,
            -0.01647633, 0.00392377 });
}

double BesselI1(double x)
{
    if (x <= 3.75) {
        // Abramowitz & Stegun 9.8.3 (|error| < 8e-9 x); used for every negative x.
        const double t = x / 3.75;
        const double t2 = t * t;
        return Finite(x
                * Horner(t2,
                    { 0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733, 0.00301532,
                        0.00032411 }),
            "BesselI1");
    }
    // Abramowitz & Stegun 9.8.4 (|error| < 2.2e-7 in x^(1/2) e^-x I1).
    return LargeArgumentI(x,
        { 0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555, 0.02282967, -0.02895312,
            0.01787654, -0.00420059 });
}

double BesselK0(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x < 2.0) {
        // Abramowitz & Stegun 9.8.5 (|error| < 1e-8 with an exact I0).
        const double h = x / 2.0;
        const double h2 = h * h;
        return -std::log(x / 2.0) * BesselI0(x) - EulerGamma
            + h2
            * Horner(h2, { 0.4227842, 0.23069756, 0.0348859, 0.00262698, 0.0001075, 0.0000074 });
    }
    // Abramowitz & Stegun 9.8.6 (|error| < 1.9e-7 in x^(1/2) e^x K0).
    return LargeArgumentK(x,
        { 1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.0025154, 0.00053208 });
}

double BesselK1(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x <= 2.0) {
        // Abramowitz & Stegun 9.8.7 (|error| < 8e-9 / x with an exact I1).
        const double h = x / 2.0;
        const double h2 = h * h;
        return (x * std::log(x / 2.0) * BesselI1(x) + 1.0
                   + h2
                       * Horner(h2,
                           { 0.15443144, -0.67278579, -0.18156897, -0.01919402, -0.00110404,
                               -0.00004686 }))
            / x;
    }
    // Abramowitz & Stegun 9.8.8 (|error| < 2.2e-7 in x^(1/2) e^x K1).
    return LargeArgumentK(x,
        { 1.25331414, 0.23498619, -0.0365562, 0.01504268, -0.00780353, 0.00325614, -0.00068245 });
}

double Factorial(int n)
{
    double f = 1.0;
    for (int i = 1; i <= n; ++i)
        f *= i;
    return Finite(f, "Factorial");
}

double BesselIn(int32_t n, double x)
{
    // Orders above 20 would need factorials beyond the range of double within the 151 terms.
    if (n < 0 || n > 20)
        throw EvaluationError("BesselIn: order " + std::to_string(n) + " outside 0..20");
    const double q = x * x / 4.0;
    double kFact = 1.0; // k!
    double nkFact = Factorial(n); // (n + k)!
    double sum = 0.0;
    for (int k = 0; k <= 150; ++k) {
        if (k > 0) {
            kFact *= k;
            nkFact *= n + k;
        }
        const double c = 1.0 / (kFact * nkFact);
        // The coefficients only decrease, so once one is negligible all later ones are too.
        if (c < 1e-50)
            break;
        sum += c * std::pow(q, k);
    }
    return Finite(std::pow(x / 2.0, n) * sum, "BesselIn");
}

double BesselKn(int32_t n, double x)
{
    if (x <= 0.0)
        throw EvaluationError("BesselKn: argument not positive");
    const int64_t m = std::llabs(static_cast<int64_t>(n));
    if (x <= 9.55) {
        // The series starts from m!, which overflows a double above 170.
        if (m > 170)
            throw EvaluationError("BesselKn: order " + std::to_string(n) + " too large");
        // Abramowitz & Stegun 9.6.11, the logarithmic term folded into the second sum.
        const double z = x * x / 4.0;
        double mFact = 1.0;
        for (int64_t i = 1; i <= m; ++i)
            mFact *= static_cast<double>(i);
        double first = 0.0;
        if (m >= 1) {
            double ratio = mFact / m; // (m - k - 1)!
            double kFact = 1.0; // k!
            double power = 1.0; // (-x^2 / 4)^k
            double sum = ratio / kFact * power;
            for (int64_t k = 1; k <= m - 1; ++k) {
                ratio /= static_cast<double>(m - k);
                kFact *= static_cast<double>(k);
                power *= -z;
                sum += ratio / kFact * power;
            }
            first = 0.5 * std::pow(x / 2.0, static_cast<double>(-m)) * sum;
        }
        // Digamma by accumulation: psi(1) = -gamma, psi(j + 1) = psi(j) + 1 / j.
        double psiK = -EulerGamma; // psi(k + 1)
        double psiMK = -EulerGamma; // psi(m + k + 1)
        for (int64_t j = 1; j <= m; ++j)
            psiMK += 1.0 / static_cast<double>(j);
        const double twoLog = 2.0 * std::log(x / 2.0);
        double qk = 1.0 / mFact;
        double s = (psiK + psiMK - twoLog) * qk;
        int k = 0;
        while (!(std::fabs(qk / s) <= 5e-16)) {
            if (++k > MaxSeriesTerms || !std::isfinite(s))
                throw EvaluationError("BesselKn: series does not converge");
            qk = qk * z / (static_cast<double>(m + k) * k);
            psiK += 1.0 / k;
            psiMK += 1.0 / static_cast<double>(m + k);
            s += (psiK + psiMK - twoLog) * qk;
        }
        const double sign = (m % 2 == 1) ? -1.0 : 1.0;
        return Finite(
            first + sign * 0.5 * std::pow(x / 2.0, static_cast<double>(m)) * s, "BesselKn");
    }
    if (x > std::log(1e300))
        return 0.0;
    // Abramowitz & Stegun 9.7.2, cut where its terms begin to grow.
    const double md = static_cast<double>(m);
    const double mu = 4.0 * md * md;
    double t = 1.0;
    double sum = 1.0;
    double lastAdded = 1e300;
    int added = 0;
    for (int k = 1;; ++k) {
        if (k > MaxSeriesTerms || !std::isfinite(sum))
            throw EvaluationError("BesselKn: asymptotic series does not converge");
        const double odd = 2.0 * k - 1.0;
        t = t * (mu - odd * odd) / (k * 8.0 * x);
        if (added >= m && std::fabs(t) > lastAdded)
            break;
        sum += t;
        lastAdded = std::fabs(t);
        ++added;
        if (std::fabs(t / sum) <= 5e-16)
            break;
    }
    return Finite(std::sqrt(Pi / (2.0 * x)) * std::exp(-x) * sum, "BesselKn");
}

namespace {

// trig(x), set to an exact 0 where it is below 1e-12 at a whole number of degrees when the
// calculator works in degrees.
double WithDegreeZeros(const Session& session, double x, double (*trig)(double))
{
    const double d = x * 180.0 / Pi;
    if (std::fabs(d) > 1e9)
        return trig(x);
    const double value = trig(x);
    if (session.AngleInDegrees && d == std::nearbyint(d) && std::fabs(value) < 1e-12)
        return 0.0;
    return value;
}

// arctan(x / sqrt(1 - x^2)) = arcsin x, the quotient held at +-1e70 where the root vanishes.
double ArcSinByArcTan(double x, const char* function)
{
    const double s = std::sqrt(1.0 - x * x);
    if (std::isnan(s))
        throw EvaluationError(std::string(function) + ": argument outside -1..1");
    const double quotient = s < 1e-70 ? (x > 0.0 ? 1e70 : -1e70) : x / s;
    return std::atan(quotient);
}

} // namespace

double SinDeg(const Session& session, double x)
{
    return WithDegreeZeros(session, x, [](double a) { return std::sin(a); });
}

double CosDeg(const Session& session, double x)
{
    return WithDegreeZeros(session, x, [](double a) { return std::cos(a); });
}

double ArcSin(double x) { return ArcSinByArcTan(x, "ArcSin"); }

// arccos x = pi / 2 - arcsin x, with pi / 2 as 2 arctan 1.
double ArcCos(double x) { return ArcSinByArcTan(-x, "ArcCos") + 2.0 * std::atan(1.0); }

} // namespace quelmora::funcspec
