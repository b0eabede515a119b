#pragma once

// The drawdown inside an aquitard with storage at a depth of it, over the aquifers that it
// touches (one aquifer with a constant head beyond the aquitard, or two aquifers that it joins),
// the aquifers' own drawdowns where their integrals over x are too costly, and the modified
// Bessel functions K0 and K1 of a complex argument they are formed from.
// Accuracy: each value within 1e-9 (within 1e-9 of itself where it is above 1); two inversions on
//   different contours must agree to that, or the evaluation fails. Over the reference table the
//   aquitard's drawdown comes within 5e-9 of itself of the 30-digit inversion (within 2e-18 where
//   it is below 1e-12). K0 and K1 within 1e-14 relative in the right half plane.
// Testing: the aquitard's drawdown against the Laplace inversions at 30 digits of
//   tools/refvalues/aquitard_depth_table.py (layered_test) within 1e-6 of itself (1e-15 below
//   1e-9), from u = 8 to the late time, r / B 0.05..1, S' / S 1..1E6, at a twentieth, a tenth,
//   half and nine tenths of the aquitard; at its faces against the aquifers' drawdowns of
//   variants 0 to 2 within their quadrature's tolerance; the aquifers' drawdowns, through variants
//   0 to 2, against aquitard_storage_table.py and two_aquifer_table.py with much aquitard storage;
//   K0 and K1 against mpmath values in the three regions, on both sides of their bounds, on the
//   imaginary axis and near 0.
// Implementation: in the Laplace domain (variable P of the time tau = T t / (S r^2)) the
//   aquitard's drawdown at the depth y is sinh(g (1 - y)) / sinh g times the pumped aquifer's
//   drawdown plus sinh(g y) / sinh g times the far side's, g = sqrt(P / a); beyond Re g = 1 the
//   ratios are formed from exp(-g y) and exp(-g (1 - y)), below from sinh itself. The pumped
//   aquifer's drawdown under a constant head is K0(sqrt(P + p2^2 g coth g)) / P, and the two
//   aquifers' the first column of K0 of the square root of their 2 x 2 matrix (Sylvester's
//   formula, its divided difference by Taylor's series where the eigenvalues lie close). It is
//   inverted by the trapezoidal rule on Talbot's contour as optimised by Trefethen, Weideman &
//   Schmelzer (2006, BIT 46, 653-670): 32 nodes (16 by symmetry), checked against 24. K0 and K1:
//   the ascending series for |z| <= 2, Steed's continued fraction (Temme 1975) for 2 < |z| < 17,
//   the asymptotic series above.

#include "integrands.h"

#include <array>
#include <complex>

namespace quelmora::aquitarddepth {

// K0(z) and K1(z) for Re z >= 0, z != 0. EvaluationError otherwise.
void ComplexBesselK01(std::complex<double> z, std::complex<double>& k0, std::complex<double>& k1);

// The drawdown inside the aquitard at the time tau and the depth y (0 at the pumped aquifer, 1 at
// its far side): the inverse of F1 sinh(g (1 - y)) / sinh g + F2 sinh(g y) / sinh g, g = sqrt(P /
// a), where F1 and F2 are the transforms of the aquifers' integrals: for one aquifer (twoAquifers
// false) that of "LeakyCapasity" variant 0 (a and p2 of the geometry) and F2 = 0, the far side at a
// constant head; for two those of variants 1 and 2 (a, b, p2, p3). EvaluationError where there is
// no aquitard storage, no leakage or no time, where y lies outside 0..1, and where the two
// inversions differ by more than the accuracy above.
double AquitardDrawdown(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau, double y);

// The aquifers' integrals F themselves at the time tau, by the same inversion with the same
// check: for one aquifer (twoAquifers false) that of "LeakyCapasity" variant 0 (second 0); for
// two those of variants 1 and 2. EvaluationError as AquitardDrawdown (y aside).
std::array<double, 2> AquiferIntegrals(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau);

} // namespace quelmora::aquitarddepth
