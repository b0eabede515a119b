#pragma once

// Neuman's solution for a partially penetrating well in an anisotropic water-table aquifer with
// delayed gravity drainage (Neuman 1974, Water Resources Research 10(2)): the dimensionless
// drawdown sD, s = Q sD / (4 pi T), at a point or averaged over an observation screen.
//
// sD = integral over y > 0 of 4 y J0(y sqrt(beta)) [u0(y) + sum over n >= 1 of un(y)] dy,
// beta = (kz / kr) r^2 / m^2, sigma = S / Sy. The integral is summed piece by piece between
// successive zeros of J0(y sqrt(beta)) with a 20-point Gauss-Legendre rule, and the mean of
// the last two partial sums is tested for convergence to 1 %.
// Accuracy: the 1 % stop bounds it: the early- and late-time Theis limits hold to 1 % relative;
//   against the Laplace-domain water-table solution of dorv2 it agrees to 0.3 %.
// Testing: the published limits (Theis with S early, Theis with Sy late), partial penetration
//   and a short screen tending to the full screen and the point (0.1 %), the cross-check with
//   dorv2 (dorv_test), the observation geometry by plot kind, scheme and variant.
// Implementation: the piecewise sum over the zeros of J0 avoids one quadrature across an
//   oscillating integrand; at least five pieces are summed, and a drawdown whose last two
//   estimates are both below 0.001 is exactly 0. The parts of the integrand that do not change
//   with the time are built once per geometry, shared by every thread (the workers of a curve
//   build them between them) and never change a value.

#include "core/testdata/session.h"

namespace quelmora::delayneuman {

// What one evaluation prepares and the integrand reads. Depths and heights are divided by the
// aquifer thickness m.
struct NeumanParams
{
    double BetaTs = 0.0; // beta ts
    double Sigma = 0.0; // S / Sy
    double Beta = 0.0; // (kz / kr) r^2 / m^2
    double SqrtBeta = 0.0;
    double ScreenTopDepth = 0.0; // dD: top of the pumping screen below the aquifer top
    double ScreenBottomDepth = 0.0; // lD: bottom of the pumping screen below the aquifer top
    double PointHeight = 0.0; // zD: observation point above the aquifer bottom
    double ObsBottomHeight = 0.0; // z1D: bottom of the observation screen above the bottom
    double ObsTopHeight = 0.0; // z2D: top of the screen; > 0 selects the screen average
};

// Parameters for pumping well i and observation well j at the dimensionless time ts = T t /
// (S r^2) and the horizontal distance r (m) from the real or image pumping well. The
// observation geometry follows the plot kind, the scheme and the variant: variant 0 averages
// over a screen, the others take a point; on the distance plots of "Unconf" the observation
// screen is that of the pumping well. EvaluationError for a geometry that defines no solution
// (r = 0, zero thickness, S or Sy zero, a zero-length screen).
NeumanParams MakeNeumanParams(const Session& session, int i, int j, float ts, float r);

// Dimensionless drawdown sD; exactly 0 when the first pieces of the integral are all
// negligible. EvaluationError when the geometry is degenerate or the result is not finite.
double NeumanDrawdown(const Session& session, int i, int j, float ts, float r);

// 20-point Gauss-Legendre value of the integral of the integrand over [a, b].
double NeumanIntervalIntegral(const NeumanParams& params, double a, double b);

// 4 y J0(y sqrt(beta)) [u0(y) + sum of un(y)]; 0 for y <= 0.001.
double NeumanIntegrand(const NeumanParams& params, double y);

} // namespace quelmora::delayneuman
