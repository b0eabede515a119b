#pragma once

#include <complex>

namespace quelmora::dorv {

// Modified Bessel functions K0 and K1 of complex argument z = x + iy in the right half plane.
// Accuracy: about 4e-8 relative in the quadrature and asymptotic regions; in the series region
// Euler's constant is held in single precision (6.6e-9 high), an error of 6.6e-9 I0(z) that
// grows to about 1e-5 of exp(x) K0 just below |z|^2 = 18.49.
// Testing: spot values in all three regions and at their bounds against high-precision values.
// Implementation: three regions on |z|^2: power series below 18.49 (A&S 9.6.13, 9.6.11),
// 15-point Gauss-Hermite quadrature of the integral representation (A&S 9.6.23) below 196, the
// asymptotic expansion (A&S 9.7.2) above. Constants are held as in single precision.

// exp(x) K0(z) and exp(x) K1(z). For z = 0 or x <= 0 two lines go to standard output and the
// outputs are left as they were.
void ScaledBesselK01Complex(double x, double y, double& k0r, double& k0i, double& k1r, double& k1i);

// K0(z) and K1(z) (0 for a rejected argument).
void BesselK01Complex(std::complex<double> z, std::complex<double>& k0, std::complex<double>& k1);

// Number of series terms after k = 0 (region 1) and of the asymptotic expansion, as used.
int ComplexKSeriesTerms(double r);
int ComplexKAsymptoticTerms(double r);

} // namespace quelmora::dorv
