#pragma once

// The terms of the depth series of an aquitard with storage: the drawdown of the aquifers under
// it (one aquifer with a constant head beyond the aquitard, or two aquifers that it joins)
// delayed by each of the aquitard's modes across its thickness, that drawdown itself where its
// integral over x is too costly, and the modified Bessel functions K0 and K1 of a complex
// argument they are formed from.
// Accuracy: each term within 1e-9 (within 1e-9 of itself where it is above 1); two inversions on
//   different contours must agree to that, or the evaluation fails. Over the reference table the
//   series comes within 1e-11 of the 30-digit inversion. K0 and K1 within 1e-14 relative in the
//   right half plane.
// Testing: the series against the Laplace inversions at 30 digits of
//   tools/refvalues/aquitard_depth_table.py (layered_test) at 1e-7, from u = 8 to the late time,
//   r / B 0.05..1 and S' / S 1..1E6; the aquifers' drawdowns, through variants 0 to 2, against
//   aquitard_storage_table.py and two_aquifer_table.py with much aquitard storage; K0 and K1
//   against mpmath values in the three regions, on both sides of their bounds, on the imaginary
//   axis and near 0.
// Implementation: in the Laplace domain (variable P of the time tau = T t / (S r^2)) a term is
//   lambda_j / (lambda_j + P) times the aquifers' drawdown, lambda_j = (j pi)^2 a, which for one
//   aquifer is K0(sqrt(P + p2^2 g coth g)) / P (g = sqrt(P / a)) and for two the first column of
//   K0 of the square root of their 2 x 2 matrix (Sylvester's formula, its divided difference by
//   Taylor's series where the eigenvalues lie close). It is inverted by the trapezoidal rule on
//   Talbot's contour as optimised by Trefethen, Weideman & Schmelzer (2006, BIT 46, 653-670):
//   32 nodes (16 by symmetry), checked against 24. K0 and K1: the ascending series for |z| <= 2,
//   Steed's continued fraction (Temme 1975) for 2 < |z| < 17, the asymptotic series above.

#include "integrands.h"

#include <array>
#include <complex>

namespace quelmora::depthseries {

// Terms of the series.
inline constexpr int Terms = 20;

// K0(z) and K1(z) for Re z >= 0, z != 0. EvaluationError otherwise.
void ComplexBesselK01(std::complex<double> z, std::complex<double>& k0, std::complex<double>& k1);

// The terms I_j (j = 1..20 at index j - 1) at the time tau: the integral from 0 to tau of
// lambda_j exp(-lambda_j (tau - s)) F_j(s) ds, lambda_j = (j pi)^2 a, where F_j is the aquifers'
// integral: for one aquifer (twoAquifers false) that of "LeakyCapasity" variant 0 (a and p2 of
// the geometry); for two, variant 1's minus (-1)^j variant 2's (a, b, p2, p3). EvaluationError
// where there is no aquitard storage, no leakage or no time, and where the two inversions differ
// by more than the accuracy above.
std::array<double, Terms> DelayedDrawdowns(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau);

// The aquifers' integrals F themselves at the time tau, by the same inversion with the same
// check: for one aquifer (twoAquifers false) that of "LeakyCapasity" variant 0 (second 0); for
// two those of variants 1 and 2. EvaluationError as DelayedDrawdowns.
std::array<double, 2> AquiferIntegrals(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau);

} // namespace quelmora::depthseries
