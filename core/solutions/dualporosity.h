#pragma once

// Drawdown in layered leaky systems with aquitard storage and in double-porosity (fractured)
// aquifers, from one Laplace-domain solution inverted by the Stehfest algorithm:
// - "Multilayers2": an aquifer between one or two aquitards with storage, each closed beyond by
//   a constant head or by a no-flow boundary (Hantush 1960 and Moench 1985 leakage terms),
//   observed in the aquifer or inside either aquitard;
// - "Fracture": fractures with slab-shaped or sphere-shaped matrix blocks (Moench 1984, with an
//   optional fracture skin) or the pseudo-steady exchange of Warren & Root (1963), observed in
//   the fractures or inside a block.
// Both include the pumping well's finite diameter with wellbore storage and skin when the skin
// option is on. Also the modified Bessel functions K0 and K1 of a complex argument.
// Accuracy: 1e-5 relative to the same Stehfest sum taken in 30 digits (the hyperbolic and
//   complex Bessel functions' error amplified by the weights up to 2e4); the complex K0, K1 to
//   1e-8 across the bounds of their three regions.
// Testing: the layered and double-porosity cases, with and without well skin, against the tables
//   of tools/refvalues/laplace_table.py; the Warren & Root medium joining Theis with fracture and
//   with total storage; K0, K1 against 30-digit values on both sides of |z|^2 = 18.49 and 196.
// Implementation: one Laplace-domain drawdown for both schemes, the leakage or matrix term
//   chosen by scheme and variant; zones and positions select aquifer, aquitard or block.

#include "core/testdata/session.h"
#include "stehfest.h"

namespace quelmora::dualporosity {

// Largest number of Stehfest terms of this solution.
inline constexpr int MaxTerms = 50;

// exp(x) K0(z) and exp(x) K1(z) for z = x + iy with x >= 0, z != 0, real parts only (Campbell's
// ACM Algorithm 484): the ascending series for |z|^2 < 18.49, the 15-point Gauss-Hermite
// quadrature of the integral representation for 18.49 <= |z|^2 < 196, the asymptotic expansion
// above. Relative accuracy about 1E-7. EvaluationError for z = 0 or x < 0.
void ScaledComplexBesselK01(double x, double y, double& k0, double& k1);
// K0(z) and K1(z) (real parts): the scaled values times exp(-x). For y = 0 (the only use in the
// solutions) these are K0(x) and K1(x); 0 once exp(-x) underflows.
void ComplexBesselK01(double x, double y, double& k0, double& k1);

// The leakage (or matrix) case of a scheme and variant.
enum class LeakageCase : int {
    BothConstantHead = 1, // aquitards with a constant head beyond
    BothClosed = 2, // aquitards closed beyond
    ConstantHeadThenClosed = 3, // aquitard 1 constant head, aquitard 2 closed
    Slabs = 4, // slab-shaped matrix blocks
    Spheres = 5, // sphere-shaped matrix blocks
    WarrenRoot = 6, // pseudo-steady matrix exchange
};

// What one evaluation prepares for the Laplace-domain value.
struct DualPorosityState
{
    int Terms = 0;
    stehfest::WeightTable<MaxTerms> V {};
    double Ln2 = 0.0;
    LeakageCase Case = LeakageCase::BothConstantHead;
    int Layers = 1; // layers beyond the aquifer: 1 or 2
    int Zone = 0; // output: 0 aquifer (fractures), 1 aquitard 1 (block), 2 aquitard 2
    bool WellSkin = false; // finite diameter with storage and skin
    double A1 = 0.0, A2 = 0.0; // sqrt(S'/S) rw / B, sqrt(S''/S) rw / B2
    double C1 = 0.0, C2 = 0.0; // sqrt(S'/S) / (rw / B), sqrt(S''/S) / (rw / B2)
    double Omega = 0.0; // S2 / S
    double LambdaF = 0.0; // rw / (B2 / 2) sqrt(T2 / T)
    double Lambda = 0.0; // Warren & Root: 60 rw^2 (T2 / T) / B2^2
    double Rd = 0.0; // r / rw
    double Z1 = 0.0, Z2 = 0.0; // positions inside aquitards 1 and 2
    double Zb = 0.0; // position inside a block (0 centre, 1 surface)
    double Wd = 0.0; // dimensionless wellbore storage
    double Sw = 0.0; // skin factor
    double Sf = 0.0; // fracture skin
};

// The state for pumping well i, observation well j and the distance r (m) by scheme and
// variant: "Multilayers2" variants 0..4 and "Fracture" variants 0..2; a pumping-well radius of 0
// counts as 0.1 m (the test keeps its own value). EvaluationError for any other scheme or
// variant, and for a number of Stehfest terms without weights.
DualPorosityState MakeDualPorosityState(const Session& session, int i, int j, float r);

// Dimensionless drawdown (>= 0) at the dimensionless time tD = T t / (S rw^2) in the part of the
// system that ObservationZone selects (0 for a zone outside 0..2). EvaluationError when the
// point has no value (tD not positive, a degenerate parameter set).
double DualPorosityDrawdown(const Session& session, int i, int j, float tD, float r);

} // namespace quelmora::dualporosity
