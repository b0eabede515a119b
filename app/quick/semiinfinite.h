#pragma once

#include <cstdint>

namespace quelmora::quick {

// The kind of the straight boundary near the well: constant head (the image well recharges), no
// flow (the image well pumps), or constant head behind a resistance given as the additional
// length dL (the image well lies farther than the mirror image).
enum class BoundaryKind : uint8_t { ConstantHead = 0, NoFlow = 1, Resistive = 2 };

// The inputs of the semi-infinite aquifer calculator: rate Q (m3/day), conductivity k (m/day),
// diffusivity a (m2/day), thickness m (m), distance r between well and observation point (m), the
// distances Lw of the well and Lp of the point from the boundary (m), and BdL, which is the
// leakage factor B with leakage and the additional length dL of the resistive boundary (m).
struct SemiinfiniteInputs
{
    double Q = 500;
    double k = 1;
    double a = 1e5;
    double m = 20;
    double r = 10;
    double Lw = 20;
    double Lp = 30;
    double BdL = 100;
    BoundaryKind Kind = BoundaryKind::ConstantHead;
    // Leakage through B; the resistive boundary is never combined with it.
    bool Leaky = false;
};

// A point closer to the well than the difference of their distances from the boundary cannot
// exist: r < |Lw - Lp|. The calculator marks it and computes all the same.
bool ImpossibleObservationPoint(double r, double Lw, double Lp);

// The distance of the resistive boundary's image well from the observation point: the mirror
// distance rho0 = sqrt(r^2 + (Lw + Lp + 2 dL)^2 - (Lw - Lp)^2) of a boundary moved back by dL,
// times a factor f(e) of e = dL / rho0 (rho0 and e in single precision): 0.16 e + 0.96 above
// e = 2, the quartic 1 - 0.00259435 e + 0.1424847 e^2 - 0.04896219 e^3 + 0.0060177989 e^4 up to
// it (the pieces do not meet at 2).
double ResistanceImageDistance(const SemiinfiniteInputs& in);

// Transient drawdown at time t (days): Q / (4 pi k m) F with F the well function at r plus or
// minus that at the image distance (the leaky well function with leakage). MissingValue unless
// a, t, k, m and r are positive (and B with leakage), when the u of either term rounds to 0, and
// when a single-precision quantity leaves the single-precision range: never the sum of the
// terms that could be computed.
float SemiinfiniteTransientDrawdown(const SemiinfiniteInputs& in, float t);

// Steady drawdown Q / (2 pi k m) F: ln(rho / r) for the constant-head boundary, K0(r/B) -+
// K0(rho/B) with leakage, ln(image distance / r) for the resistive one. MissingValue unless k, m
// and r are positive and, for leakage or the resistive boundary, B or dL is; the no-flow boundary
// without leakage has no steady state and is MissingValue too.
float SemiinfiniteSteadyDrawdown(const SemiinfiniteInputs& in);

// s(t + tr) - s(tr) by the transient formula, the sum of the times rounded to single precision;
// MissingValue when either drawdown is.
float SemiinfiniteResidual(const SemiinfiniteInputs& in, double t, double tr);

} // namespace quelmora::quick
