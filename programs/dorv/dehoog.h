#pragma once

#include <complex>
#include <functional>
#include <vector>

namespace quelmora::dorv {

// Numerical inversion of a Laplace transform by the method of de Hoog, Knight & Stokes (1982):
// the Fourier series of the Bromwich integral on Re p = alpha with half period T, accelerated by
// the quotient-difference continued fraction (METHOD 3 with the remainder estimate, any other
// value but 1 without it) or by Wynn's epsilon algorithm (METHOD 1). M = N rounded down to even;
// F is evaluated M + 1 times. N < 2 leaves f untouched. D keeps the continued-fraction
// coefficients between calls (recompute other than 1 reuses them); E is work space. Both are
// enlarged to M + 1 values when needed.
using LaplaceFunction = std::function<std::complex<double>(std::complex<double>)>;

void DeHoogInvert(double t, double alpha, double T, int N, double& f, const LaplaceFunction& F,
    int METHOD, int recompute, std::vector<std::complex<double>>& D,
    std::vector<std::complex<double>>& E);

} // namespace quelmora::dorv
