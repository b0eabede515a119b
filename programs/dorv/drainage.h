#pragma once

#include "report.h"
#include "state.h"

#include <complex>

namespace quelmora::dorv {

// Dimensionless drawdown of a water-table aquifer at dimensionless time t (> 0) by de Hoog
// inversion of WaterTableLaplaceDrawdown (ISOLN = 2): T = t, alpha = -ln(ERROR) / (2t), NNN
// terms, METHOD. Every time is computed, however small the result; NNN < 2 gives 0.
// besselLog receives the error reports of the Bessel routines.
double DrainageDrawdown(DorvState& s, OutputFile& out, OutputFile& besselLog, double t);

// Laplace transform of the dimensionless drawdown of the current well, with wellbore storage,
// skin and partial penetration: a series over the roots of e tan e = q, q the drainage term of
// the water table (instantaneous, delayed by drainage constants, or from an unsaturated zone
// with exponential moisture retention and relative permeability). A root search that fails writes
// its notice to out and stops the run.
std::complex<double> WaterTableLaplaceDrawdown(
    const DorvState& s, OutputFile& out, OutputFile& besselLog, std::complex<double> p);

// Drainage term of the water table from the unsaturated zone (IDRA = 2) at p' = p RDSQ / SIGMA.
std::complex<double> UnsaturatedZoneDrainage(
    const DorvState& s, OutputFile& besselLog, std::complex<double> pp);

} // namespace quelmora::dorv
