#pragma once

// Well functions of the analytical core that are built on quadrature: the Hantush
// partial-penetration function and the line-sink drawdowns of partially penetrating wells in
// confined, layered and leaky aquifers, the leaky aquifer under a water-table aquifer, the
// large-diameter well and slug-test functions, the slightly leaky aquifer series and the root
// search of the drainage form. Arguments typed float are single-precision values by contract;
// every quadrature argument is rounded to single before it is passed on. Results are
// dimensionless drawdown functions. EvaluationError for a division by zero (a zero screen
// length, thickness, leakage factor or beta) and for any integrand fault.
// Accuracy: that of the quadrature at the tolerance each member passes (absolute 1e-7 on
//   W(u, b)); the slug-test function 1e-5 relative, where the ratio of Bessel functions (good
//   to about 1e-7) is amplified near the kernel's small-x end.
// Testing: W(u, b) and the slug-test function against the 30-digit tables of
//   tools/refvalues/leaky_table.py (1e-7 absolute, 1e-5 relative); the other members by
//   identities: the well face against the observation form (1e-5), a fully penetrating layer
//   line sink against Theis (1e-7), a leaky layer without leakage against the confined one,
//   the partial-penetration screen term against Simpson's rule over beta (1.5e-6).
// Implementation: each function passes its single-precision parameters to a named integrand of
//   integral.h (Integrate4); closed forms replace the quadrature where the integrand has one.

#include "core/testdata/session.h"

#include <cstdint>

namespace quelmora::func2 {

// Slug-test function (Cooper, Bredehoeft & Papadopulos 1967): p1 = T t / rc^2, p2 = alpha.
// 0 for p1 = 0.
double CooperSlug(const Session& session, float p1, float p2);
// Drawdown in a large-diameter well (Papadopulos & Cooper 1967): p1 = u at the well radius,
// p2 = alpha.
double BigWellInWell(const Session& session, float p1, float p2);
// The same at an observation well: p2 = r / rw, p3 = alpha.
double BigWellObs(const Session& session, float p1, float p2, float p3);
// Large-diameter well in a leaky aquifer, in the well: p2 = rw / B, p3 = alpha.
double BigWellLeakyInWell(const Session& session, float p1, float p2, float p3);
// The same at an observation well: p2 = r / rw, p3 = rw / B, p4 = alpha.
double BigWellLeakyObs(const Session& session, float p1, float p2, float p3, float p4);

// Hantush's partial-penetration function M(u, beta), the integral of exp(-y) erf(beta sqrt(y)) / y
// from u to infinity: W(u) for large u, the small-u closed forms, else the quadrature of "M".
// Accuracy: 1e-5 relative, or 2e-7 absolute where M is smaller; each closed form is taken only
//   where the part of the integral it leaves out is below half of that.
// Testing: a 30-digit table over u = 1e-4..10 and beta = 0.05..20 with pairs on both sides of
//   each change of form (tools/refvalues/m_table.py).
double PartialPenetrationM(const Session& session, float u, float beta);
// The closed-form part of the integral of M(u, zeta) over zeta from z2 to z1.
double MScreenTerm(float u, float z1, float z2);

// Partial-penetration function of a line sink along the screen of pumping well j at
// observation well i (distance rho, vertical offset z), by SchemeVariant 0..2; 0 otherwise.
double LineSinkDrawdown(const Session& session, int16_t j, int16_t i, float u, float rho, float z);
// Drawdown function of a partially penetrating well in a layer of thickness Thickness: point
// observation (mode 1) or screened observation (mode 2); 0 for any other mode.
double LayerLineSinkDrawdown(
    const Session& session, int16_t j, int16_t i, float u, float rho, int16_t mode);
// The same in a leaky layer: beta = r / B, kappa the squared anisotropic distance factor.
double LeakyLineDrawdown(
    const Session& session, float u, float beta, float kappa, int16_t j, int16_t i);
// Drawdown function of a leaky aquifer under a water-table aquifer (scheme "LeakyUnconst",
// variants 0 and 1); 0 when 1 / B^2 or 1 / B2^2 exceeds 1e30.
double LeakyUnconfDrawdown(const Session& session, float tau, float r);
// 100-term series of quadratures of "LeakySlightly"; never negative.
double SlightlyLeakyDrawdown(const Session& session, float a, float b, float c, float d);
// A root of a exp(-x) - exp(-q x) / W(q x), searched downwards from 30 / q; 0 when none is
// found above 0.
double DrainageRootSearch(double a, double q);

} // namespace quelmora::func2
