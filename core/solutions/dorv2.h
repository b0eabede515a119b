#pragma once

// Drawdown around a partially penetrating pumping well of infinitesimal diameter, in the Laplace
// domain, inverted by the Stehfest algorithm: in a confined layer between no-flow top and bottom
// (Hantush's partial-penetration series added to the Theis term) or in a water-table aquifer
// with instantaneous drainage (eigenvalue series of x tan x = W, after Moench 1997, Water
// Resources Research 33(6)). The drawdown is taken at a point or averaged over an observation
// screen; s = Q sD / (4 pi T).
// Accuracy: that of the Stehfest inversion at the solver options' N (8 by default): 0.2 %
//   relative against Hantush's time-domain partial-penetration formula, 0.02 % for a full
//   screen against Theis, 0.3 % against Neuman's water-table solution.
// Testing: the confined layer against the 30-digit Hantush values of
//   tools/refvalues/laplace_table.py; the full screen against W(u); the water-table variant
//   against delayneuman (dorv_test); series that cannot converge and options without weights
//   or roots make the point invalid.
// Implementation: the Laplace-domain sums are formed in double; the partial-penetration series
//   stops on its tolerance (MaxPartialPenetrationTerms at most), the roots of x tan x = W by
//   Newton steps (MaxNewtonSteps each).

#include "core/testdata/session.h"
#include "stehfest.h"

namespace quelmora::dorv2 {

// Largest number of Stehfest terms of this solution.
inline constexpr int MaxTerms = 20;
// The confined partial-penetration series stops on its tolerance; one that has not converged
// after this many terms (a tolerance of 0, or r = 0 where the terms do not decay) leaves the
// point without a value.
inline constexpr int MaxPartialPenetrationTerms = 100000;
// Newton steps allowed for one root of x tan x = W.
inline constexpr int MaxNewtonSteps = 100;

// What one evaluation prepares and the three parts read. Depths and heights are divided by the
// aquifer thickness b.
struct Dorv2State
{
    double Rerrh = 0.0; // relative tolerance of the confined series
    double Rerrnr = 0.0; // relative tolerance of the Newton-Raphson root search
    double Rerrsum = 0.0; // relative tolerance of the water-table series
    int Xmax = 0; // upper limit of the eigenvalue index
    int Terms = 0; // Stehfest terms N
    stehfest::WeightTable<MaxTerms> V {}; // weights V(1..N)
    double Ln2 = 0.0;
    double Alpha = 1e9; // drainage constant: instantaneous drainage
    double Sigma = 1.0; // S / Sy (water table), 1 (confined)
    double Kd = 1.0; // kz / kr, 1 when isotropic
    double Ld = 0.0; // depth of the pumping screen bottom below the top
    double Dd = 0.0; // depth of the pumping screen top below the top
    double Rd = 0.0; // r / b
    double Beta = 0.0; // rD^2 KD
    double Zd = 0.0; // height of the observation point above the base
    double Z1d = 0.0; // height of the observation screen bottom
    double Z2d = 0.0; // height of the observation screen top
    int ObservationKind = 0; // 2 point (piezometer), 0 screen average
    bool WaterTable = false;
    double BesselLimit = 708.0; // K0 arguments above it are reduced to it
};

// The state for pumping well i, observation well j and the distance r (m) from the real or image
// pumping well, by scheme, variant and plot kind: the confined form for "Line-II-II" and the
// "Line-II-II-" layers, the water-table form otherwise; a point observation for "Line-II-II-"
// variant 3, "Unconf..." variant 5 and "Line-II-II" variant 4. EvaluationError for a number of
// Stehfest terms that has no weights.
Dorv2State MakeDorv2State(const Session& session, int i, int j, float r);

// Dimensionless drawdown (>= 0; a negative sum gives 0) at the dimensionless time tD with respect
// to r. EvaluationError when the point has no value: a degenerate geometry (zero thickness or
// screen length, tD not positive), a series that does not converge, a root that Newton's method
// does not find in 100 steps.
double Dorv2Drawdown(const Session& session, int i, int j, float tD, float r);

// The root of x tan x = w on the n-th branch, by Newton-Raphson from (n - 0.75) pi, stopping when
// a step is at most tolerance times the new value. EvaluationError after 100 steps.
double EigenRoot(int n, double w, double tolerance);

// The three parts of the solution, for a state made by MakeDorv2State.
// Fully penetrating part W(1 / (4 tD)): (2 ln 2 / tD) sum V(i) K0(sqrt(p_i)) / p_i.
double Dorv2FullPenetrationTerm(const Dorv2State& state, double tD);
// Confined correction for partial penetration (Hantush), summed to the tolerance Rerrh.
double Dorv2PartialPenetrationSeries(const Dorv2State& state, double tD);
// Water-table eigenvalue series, the whole solution of the water-table form.
double Dorv2WaterTableSeries(const Dorv2State& state, double tD);

} // namespace quelmora::dorv2
