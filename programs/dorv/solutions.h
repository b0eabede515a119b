#pragma once

#include "report.h"
#include "state.h"

#include <chrono>

namespace quelmora::dorv {

// Dimensionless drawdown HD at dimensionless time t (> 0) for the current well (IWELL 1 the
// pumped well, else the current observation well or piezometer), by Stehfest inversion of the
// Laplace-domain solution. The pumped well with IRUN = 0 gives 0.

// Confined aquifer: fully penetrating Bessel terms plus the partial-penetration series, with
// wellbore storage, skin and delayed observation response. A series that reaches NMAX terms
// writes its notice to the report and the run goes on; an NMAX beyond MaxWaterTableRoots stops
// the run with its message.
double ConfinedDrawdown(DorvState& s, OutputFile& out, double t);

// Water-table aquifer with instantaneous (IDRA 0) or delayed (IDRA 1) drainage: the eigenvalue
// series over the roots of e tan e = w. A root search that fails writes its notice and stops.
double WaterTableDrawdown(DorvState& s, OutputFile& out, double t);

// Number of eigenvalues counted by the water-table series for a given BETA and NTMS:
// max(4, nint(NTMS * 2^(-2 - log10 BETA))); the series sums one fewer. A count beyond
// MaxWaterTableRoots comes back as MaxWaterTableRoots + 1.
int WaterTableRootCount(double beta, int ntms);

// The most eigenvalues a series may take. A very large horizontal conductivity or a very small
// well radius against the thickness asks for billions of terms per Laplace value; such an input
// stops with a message instead of running for ever.
inline constexpr int MaxWaterTableRoots = 100000;

// The count of a water-table series, or the stop with its message when it exceeds the limit.
int CheckedWaterTableRootCount(const DorvState& s, OutputFile& out);

// Counts one unit of work (a series term, a time step) and ends the run abnormally when its time
// limit has passed. The clock is read once every 256 units.
inline void CountWork(const DorvState& s)
{
    if ((++s.Work & 255u) == 0 && s.Deadline != std::chrono::steady_clock::time_point::max()
        && std::chrono::steady_clock::now() > s.Deadline)
        throw AbnormalEnd("time limit reached");
}

} // namespace quelmora::dorv
