#pragma once

#include "report.h"
#include "state.h"

namespace quelmora::dorv {

// Dimensionless drawdown HD at dimensionless time t (> 0) for the current well (IWELL 1 the
// pumped well, else the current observation well or piezometer), by Stehfest inversion of the
// Laplace-domain solution. The pumped well with IRUN = 0 gives 0.

// Confined aquifer: fully penetrating Bessel terms plus the partial-penetration series, with
// wellbore storage, skin and delayed observation response. A series that reaches NMAX terms
// writes its notice to the report and the run goes on.
double ConfinedDrawdown(DorvState& s, OutputFile& out, double t);

// Water-table aquifer with instantaneous (IDRA 0) or delayed (IDRA 1) drainage: the eigenvalue
// series over the roots of e tan e = w. A root search that fails writes its notice and stops.
double WaterTableDrawdown(DorvState& s, OutputFile& out, double t);

// Number of eigenvalues counted by the water-table series for a given BETA and NTMS:
// max(4, nint(NTMS * 2^(-2 - log10 BETA))); the series sums one fewer.
int WaterTableRootCount(double beta, int ntms);

} // namespace quelmora::dorv
