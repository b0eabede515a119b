#pragma once

// Drawdown caused by a horizontal or inclined well screen of finite length in an anisotropic
// water-table aquifer, with instantaneous or delayed drainage from the water table, at a
// piezometer or averaged over an observation screen. A Laplace-domain eigenvalue series (one
// term per root of x sin(az x) = W cos(az x)) whose terms carry a line integral of K0 along the
// screen (20-point Gauss-Legendre), inverted by the Stehfest algorithm. Co-ordinates are
// stretched to the equivalent isotropic conductivity K = (kx^2 kz)^(1/3); lengths are divided by
// the thickness b.
// Accuracy: that of the Stehfest inversion at N = 8 once the series has converged: 0.1 % relative
//   against the time-domain line sink in a closed layer, 1 % at early time (tD < 0.05).
// Testing: the confined limit (specific yield near 0, XMAX 3000) against the line-sink values of
//   tools/refvalues/laplace_table.py; the water table and delayed drainage ordered between the
//   limits; the symmetries of the point's side; the number of eigenvalue terms; faults.
// Implementation: roots by Newton steps (MaxNewtonSteps each); K0 arguments above BesselLimit
//   are reduced to it; results below SmallestResult are 0.

#include "core/testdata/session.h"
#include "stehfest.h"

namespace quelmora::horwell {

// Largest number of Stehfest terms of this solution.
inline constexpr int MaxTerms = 20;
// Newton steps allowed for one root.
inline constexpr int MaxNewtonSteps = 100;
// K0 arguments above this are reduced to it (K0(20) is about 5.7E-10).
inline constexpr double BesselLimit = 20.0;
// The number of eigenvalue terms grows with the distance; a point that would need more than this
// many (a distance of thousands of thicknesses) has no value.
inline constexpr int MaxEigenTerms = 100000;
// Results below this are returned as 0.
inline constexpr double SmallestResult = 0.01;

// What one evaluation prepares and the series read.
struct HorizontalWellState
{
    double Rerrnr = 0.0; // Newton-Raphson tolerance
    int Xmax = 0; // scale of the number of eigenvalue terms
    int Terms = 0; // Stehfest terms N
    stehfest::WeightTable<MaxTerms> V {};
    double Ln2 = 0.0;
    double K = 0.0; // (kx^2 kz)^(1/3)
    double Ax = 0.0; // sqrt(K / kx), both horizontal directions
    double Az = 0.0; // sqrt(K / kz)
    double TimeFactor = 0.0; // K / (b S): tD = TimeFactor t
    double SigmaPrime = 0.0; // S / (az Sy)
    bool Drainage = false; // delayed drainage from the water table
    double AlphaD = 0.0; // S alpha b / K, alpha = 3 kz / (Sy b)
    double Zwd = 0.0; // height of the well centre above the base, stretched
    double Ld = 0.0; // screen length, stretched
    double Theta = 0.0; // inclination, radians
    bool Inclined = false;
    int ObservationKind = 0; // 0 screen average, 1 fully penetrating, 2 point
    double Xd = 0.0, Yd = 0.0; // observation point along and across the well, stretched
    double Z1d = 0.0, Z2d = 0.0; // observation heights (screen top and bottom), stretched
};

// The state for pumping well i, observation well j and the distance r (m) from the well's
// centre: variant 1 a piezometer, variant 2 an observation well (fully penetrating when its
// screen is at least the thickness). The point lies at the offset ObsBoundDist2(j) across the
// well and sqrt(r^2 - y^2) along it (0 when r < y), on the side x < 0 for ObservationZone 1.
// EvaluationError for a number of Stehfest terms without weights or an XMAX outside the 16-bit
// range.
HorizontalWellState MakeHorizontalWellState(const Session& session, int i, int j, float r);

// Dimensionless drawdown at the time t (days); values below 0.01 are returned as 0.
// EvaluationError when the point has no value: t not positive, a degenerate parameter set, or a
// root that Newton's method does not find in 100 steps.
double HorizontalWellDrawdown(const Session& session, int i, int j, float t, float r);

// The eigenvalue series of the horizontal and the inclined screen at the dimensionless time tD,
// before the cut-off at 0.01.
double HorizontalWellSeries(
    const HorizontalWellState& state, double xD, double yD, double z1D, double z2D, double tD);
double InclinedWellSeries(
    const HorizontalWellState& state, double xD, double yD, double z1D, double z2D, double tD);

// The line integrals of K0 along the screen for one root x and the Laplace variable p.
double HorizontalLineIntegral(
    const HorizontalWellState& state, double x, double xD, double yD, double p);
double InclinedLineIntegral(
    const HorizontalWellState& state, double x, double xD, double yD, double p);

// The number of eigenvalue terms scale M = XMAX 2^(log10(xD^2 + yD^2) - 2); the horizontal
// series takes the terms j <= max(M, 4), the inclined one j <= min(M, 4).
double EigenTermScale(int xmax, double xD, double yD);

} // namespace quelmora::horwell
