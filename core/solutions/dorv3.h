#pragma once

// Drawdown caused by a pumping well of finite diameter with wellbore storage and an optional
// skin, in a confined layer or a water-table aquifer with instantaneous drainage, seen in the
// pumping well, averaged over an observation screen or at a point, optionally with the delayed
// response of the observation well (after Moench 1997, Water Resources Research 33(6); a fully
// penetrating well in a confined layer is the finite-diameter well with storage and skin).
// Built in the Laplace domain and inverted by the Stehfest algorithm.
// Accuracy: the arithmetic to 1e-5 relative of the same Stehfest sum taken in 30 digits (the
//   Bessel approximations' 2e-7 amplified by weights up to 2e4 at N = 8); the inversion itself
//   to 0.3 % against Theis without storage and 0.1 % with it at late time, 0.2 % against
//   Hantush's partial-penetration formula and against dorv2 in the water-table aquifer.
// Testing: the well with storage and skin, observed and pumped, against the table of
//   tools/refvalues/laplace_table.py; the Theis and Hantush limits and the cross-check with
//   dorv2 (dorv_test).
// Implementation: the transform is evaluated in double at the N points i ln 2 / t of
//   stehfest::Invert; the solver options come from "moench.opn" (defaults when it is missing).
//
// Also the solver options of the Laplace-domain solutions ("moench.opn").

#include "core/testdata/session.h"
#include "stehfest.h"

#include <array>

namespace quelmora::dorv3 {

// The program-folder file of the solver options: RERRH, RERRNR, RERRSUM, XMAX, NS in free
// format.
inline constexpr const char* SolverOptionsFile = "moench.opn";
// The options used when the file is missing, and for the items a short file lacks.
inline constexpr std::array<double, 5> DefaultSolverOptions { 1e-6, 1e-9, 1e-7, 3000.0, 8.0 };

// Reads the five solver options from "moench.opn" in the program folder (name matched
// case-insensitively) into session.Solver. A missing file gives the defaults, a short one the
// defaults for the items it lacks. A malformed item throws text::FileError (naming the file and
// the line) and leaves session.Solver unchanged.
void LoadSolverOptions(Session& session);

// Largest number of Stehfest terms of this solution.
inline constexpr int MaxTerms = 20;

// What one evaluation prepares and the two forms read. Depths are divided by the thickness b.
struct Dorv3State
{
    double Rerrnr = 0.0; // Newton-Raphson tolerance
    double Rerrsum = 0.0; // series tolerance
    int Xmax = 0; // upper limit of the eigenvalue index
    int Terms = 0; // Stehfest terms N
    stehfest::WeightTable<MaxTerms> V {}; // Dorv3Weights(1..N)
    double Ln2 = 0.0;
    bool WaterTable = false;
    bool Pumped = false; // the drawdown in the pumping well itself
    int ObservationKind = 0; // 0 screen average, 1 fully penetrating, 2 point
    bool FullPenetration = false; // the pumping screen spans the whole thickness
    bool Delayed = false; // delayed response of the observation well
    double Sigma = 1.0; // b S2 / Sy (water table), 1 otherwise
    double Alpha = 1e9; // drainage constant: instantaneous drainage
    float Kd = 1.0f; // kz / kr, 1 when isotropic
    double Ld = 1.0; // depth of the pumping screen bottom
    double Dd = 0.0; // depth of the pumping screen top
    double Zd = 0.5; // depth of the observation point
    double Z1d = 1.0; // depth of the observation screen bottom
    double Z2d = 0.0; // depth of the observation screen top
    double Rwd = 0.0; // rw / b
    double BetaW = 0.0; // KD rwD^2
    double Rd = 1.0; // r / rw
    double Wd = 0.0; // dimensionless wellbore storage
    double Sw = 0.0; // skin factor
    double Wdp = 0.0; // delayed-response factor
    double BesselLimit = 708.0;
};

// The state for pumping well i, observation well j and the distance r (m), by scheme, variant
// and plot kind: "Theis" variants 1 (observation well) and 2 (pumping well), the "Line" schemes
// (confined) variants 5 (screen), 6 (point), 7 (pumping well), any other key (water table)
// variants 7, 8, 9 likewise. Reads but never changes the aquifer parameters and the test: the
// specific storage T / a of the "Line" schemes is a local value. The delayed-response factor is
// 0 (no delay) when the shape factor of the observation well is not positive. EvaluationError
// for a number of Stehfest terms without weights or an XMAX outside the 16-bit range.
Dorv3State MakeDorv3State(const Session& session, int i, int j, float r);

// Dimensionless drawdown (>= 0) at the dimensionless time tD = a t / rw^2; s = Q sD / (4 pi T)
// for "Theis" and the "Line" schemes. EvaluationError when the point has no value: tD not
// positive, a degenerate geometry, or a root that Newton's method does not find in 100 steps.
double Dorv3Drawdown(const Session& session, int i, int j, float tD, float r);

// The two forms, for a state made by MakeDorv3State; the result before the clamp at 0.
double Dorv3ConfinedDrawdown(const Dorv3State& state, double tD);
double Dorv3WaterTableDrawdown(const Dorv3State& state, double tD);

} // namespace quelmora::dorv3
