/*
 * Computes K0 and K1 of a complex argument together, choosing one of three methods by the squared
 * modulus. The scaled routine does the work and returns the values times exp(x), which keeps them
 * in range for large x; the unscaled routine calls it and removes that factor. The asymptotic and
 * quadrature branches get the factor by leaving exp(-x) out, while the series branch multiplies it
 * in at the end.
 */
#include "complexk.h"

#include <cmath>
#include <cstdio>

namespace quelmora::dorv {

namespace {

using Complex = std::complex<double>;

// Squared nodes and weights of the 15-point Gauss-Hermite rule: node 0 and the seven positive
// nodes (the negative ones by symmetry), as held.
constexpr double NodeSquared[8] = { 0, 0.319303633920635, 1.2907586097717285, 2.958374500274658,
    5.409031391143799, 8.80408000946045, 13.4685357432515, 20.2499163658709 };
constexpr double Weight[8]
    = { 0.5641003251075745, 0.4120287001132965, 0.1584889143705368, 0.03078003387255,
          0.002778068842913, 0.0001000044412325, 1.059115547711E-06, 1.522475804254E-09 };

constexpr double Euler = 0.5772156715393066; // single-precision Euler's constant
constexpr double Sqrt2 = 1.4142135381698608; // single-precision sqrt(2)
constexpr double SqrtPiOver2 = 0.886226925452758; // sqrt(pi) / 2
// Compared with the squared modulus, so the methods change at |z| = 4.3 and |z| = 14.
constexpr double SeriesBound = 18.49; // |z|^2
constexpr double AsymptoticBound = 196.0; // |z|^2

} // namespace

// The cast truncates: r = 0.5 gives 5.06, so 5 terms, and r = 4 gives 12.82, so 12.
int ComplexKSeriesTerms(double r)
{
    if (r < 0.8)
        return static_cast<int>(static_cast<double>(2.129f) * r + 4.0);
    return static_cast<int>(static_cast<double>(2.106f) * r + static_cast<double>(4.4f));
}

// Fewer terms are needed as r grows: r = 14 gives 9.71, so 9, and r = 100 gives 4.72, so 4.
int ComplexKAsymptoticTerms(double r)
{
    return static_cast<int>(81.2 / r + static_cast<double>(3.91f));
}

void ScaledBesselK01Complex(double x, double y, double& k0r, double& k0i, double& k1r, double& k1i)
{
    const double r2 = x * x + y * y;
    const double r = std::sqrt(r2);
    // The test on r2 also catches a tiny positive x whose square underflows to 0, which would
    // otherwise reach the logarithm and the divisions by z.
    if (r2 == 0 || x <= 0) {
        std::puts(" ARGUMENT OF THE BESSEL FUNCTIONS IS ZERO");
        std::puts(" OR LIES IN LEFT HALF COMPLEX PLANE");
        return;
    }
    const Complex z(x, y);
    // Scaling by exp(x) cancels just the real part of exp(-z); this factor restores the phase.
    const Complex rotation(std::cos(y), -std::sin(y)); // exp(-iy)
    Complex k0, k1;
    if (r2 >= AsymptoticBound) {
        const int n = ComplexKAsymptoticTerms(r);
        Complex sum[2];
        for (int nu = 0; nu <= 1; ++nu) {
            Complex term = 1.0;
            sum[nu] = term;
            for (int k = 1; k <= n; ++k) {
                // Each term follows from the one before. For k = 1 the factor is -1 / (8z) for
                // order 0 and 3 / (8z) for order 1.
                term = term * (4.0 * nu * nu - (2.0 * k - 1.0) * (2.0 * k - 1.0)) / (8.0 * k * z);
                sum[nu] += term;
            }
        }
        // x > 0 keeps r + x clear of cancellation and of zero, so the division by root holds.
        const double root = std::sqrt(r + x);
        const Complex factor = SqrtPiOver2 * Complex(root, -y / root) / r; // sqrt(pi / (2z))
        k0 = factor * sum[0] * rotation;
        k1 = factor * sum[1] * rotation;
    } else if (r2 >= SeriesBound) {
        // sqrt(t^2 + 2z) in real arithmetic: a = t^2 + 2x, b = 2y, rho = |a + ib|.
        const double b = 2.0 * y;
        Complex inverseRoots, roots;
        for (int i = 0; i <= 7; ++i) {
            const double a = NodeSquared[i] + 2.0 * x;
            const double rho = std::sqrt(a * a + b * b);
            const double s = std::sqrt(rho + a);
            // The K0 sum covers the whole line, so a positive node counts twice for its mirror
            // image and node 0 once.
            const double weight = i == 0 ? Weight[0] : 2.0 * Weight[i];
            inverseRoots += weight * Complex(s, -b / s) / rho;
            // The K1 integrand carries t^2, so node 0 adds nothing. This sum is over the half
            // line, hence the undoubled weights.
            if (i > 0)
                roots += Weight[i] * NodeSquared[i] * Complex(s, b / s);
        }
        k0 = inverseRoots / Sqrt2 * rotation;
        k1 = (2.0 / z) * (roots / Sqrt2) * rotation;
    } else {
        const int n = ComplexKSeriesTerms(r);
        const Complex h = z / 2.0;
        const Complex c0 = Complex(-(std::log(r / 2.0) + Euler), -std::atan2(y, x));
        Complex term = 1.0;
        double harmonic = 0;
        Complex sum0, sum1;
        for (int k = 0; k <= n; ++k) {
            if (k > 0) {
                // term holds (z/2)^(2k) / (k!)^2 and harmonic the sum 1 + 1/2 + ... + 1/k; both
                // must be advanced before the sums use them.
                term = term * h * h / static_cast<double>(k * k);
                harmonic += 1.0 / k;
            }
            const double nextHarmonic = harmonic + 1.0 / (k + 1);
            sum0 += term * (c0 + harmonic);
            // K1 takes the mean of two neighbouring harmonic sums: for k = 1 that is (1 + 1.5) / 2
            // = 1.25.
            sum1 += term / static_cast<double>(k + 1) * (c0 + (harmonic + nextHarmonic) / 2.0);
        }
        const double scale = std::exp(x);
        k0 = sum0 * scale;
        k1 = (1.0 / z - (z / 2.0) * sum1) * scale;
    }
    k0r = k0.real();
    k0i = k0.imag();
    k1r = k1.real();
    k1i = k1.imag();
}

void BesselK01Complex(Complex z, Complex& k0, Complex& k1)
{
    // The zeros matter: a rejected argument leaves these variables unwritten, and they become the
    // result.
    double k0r = 0, k0i = 0, k1r = 0, k1i = 0;
    ScaledBesselK01Complex(z.real(), z.imag(), k0r, k0i, k1r, k1i);
    const double scale = std::exp(-z.real());
    k0 = Complex(k0r * scale, k0i * scale);
    k1 = Complex(k1r * scale, k1i * scale);
}

} // namespace quelmora::dorv
