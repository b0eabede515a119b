#pragma once

// Adaptive Gauss-Kronrod quadrature of the named integrands.
// Accuracy: the caller's absolute tolerance bounds the summed |Gauss - Kronrod| estimates, which
//   overstate the true error of a smooth integrand: at 1e-7 the Theis integral W(u) and Hantush's
//   W(u, b) come within 1e-7 of their exact values; at 1e-9 E1(0.001) within 1e-9. Whether the
//   tolerance was met is not reported by the entries: an integrand that oscillates or is singular
//   inside the range may fill every interval and miss it. The decaying part of the one-aquitard
//   "LeakyCapasity" kernel, integrated range by range (CapasityDecayIntegral) with its estimates
//   below 1e-9, gives that drawdown within 3e-8 of its Laplace inversion. The parts of the
//   intervals that do not depend on the time are kept per thread, so that the times of a curve
//   meet them ready.
// Testing: the rule tables against the exact moments of [-1, 1] (Kronrod exact to degree 91,
//   Gauss to 59, within 2e-14); W(u) and E1 against mpmath values; W(u, b) against the 30-digit
//   table of tools/refvalues/leaky_table.py (func2_test); nesting against an explicit outer sum;
//   the one-aquitard drawdown against the table of tools/refvalues/aquitard_storage_table.py
//   (layered_test) from u = 2.5 to the steady state.
// Implementation: the 61-point Kronrod rule with its embedded 30-point Gauss rule (Piessens et
//   al., QUADPACK, 1983, rule QK61), constants rounded to 15 significant digits. Error of an
//   interval: |Gauss - Kronrod|, unscaled; the tolerance is absolute, on the sum of the errors.
//   The interval of largest error is halved next; the intervals form a max-heap. The ranges of
//   CapasityDecayIntegral end at the kernel's singular points; each is integrated in the variable
//   t of x = r - (r - l) (1 - t)^3, whose factor (1 - t)^2 damps the oscillation there.

#include "integrands.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quelmora::integral {

// Rule tables on [-1, 1], 61 entries each, in the order the rule visits the nodes: the
// positive abscissae from 0.999484410050491 down to 0, then their negated mirror.
extern const std::array<double, 61> KronrodAbscissae;
extern const std::array<double, 61> KronrodWeights;
// The Gauss weights at the odd positions (the Gauss nodes); 0 at the even positions.
extern const std::array<double, 61> GaussWeights;

// One row of the interval table: error estimate, Kronrod integral, left end, right end.
using IntervalRow = std::array<double, 4>;

// Moves the row of largest error in rows 0..n-1 (the heap) to row n - 1 and restores the heap
// on rows 0..n-2. Equal errors are not swapped; between equal children the left one is taken.
void IntervalHeapPop(std::span<IntervalRow> table, int32_t n);
// Moves row `row` up towards the root while its error is strictly larger than its parent's.
void IntervalHeapSiftUp(std::span<IntervalRow> table, int32_t row);

// The 61-point Kronrod value of the integrand over [l, r]; error receives |Gauss - Kronrod|.
double GaussKronrodRule(const IntegrandContext& context, double l, double r, double& error);

// Frees what the quadrature of this thread keeps between calls (the time-independent parts of
// the "Boulton" and "LeakyCapasity" kernels at the intervals it integrated); the curve evaluator
// calls it when a curve is done. Values never depend on it.
void ReleaseQuadratureCaches();

// Integrates the integrand of `context` from lower to upper, halving the interval of largest
// error until the sum of the error estimates is strictly below `tolerance` or maxSubintervals
// intervals are in use. result: the sum of the interval integrals in table order; count: the
// intervals used. Returns whether the tolerance was met. upper < lower gives the signed
// integral. EvaluationError for maxSubintervals < 1, for any integrand fault and, between two
// intervals, once the curve of the context's session is stopped (Eval.Stop).
bool GaussKronrodAdaptive(const IntegrandContext& context, double lower, double upper,
    double tolerance, int32_t maxSubintervals, double& result, int32_t& count);

// The same integral over [lower, upper] (both positive) taken in the variable ln x, that is the
// integrand times x between ln lower and ln upper: for a kernel that varies with the logarithm
// of x near 0 (the constant-head kernels go as 1 / (x ln^2 x) there) the ranges of x far below
// 1 take few intervals. EvaluationError for a limit that is not positive.
bool GaussKronrodAdaptiveLog(const IntegrandContext& context, double lower, double upper,
    double tolerance, int32_t maxSubintervals, double& result, int32_t& count);

// The integral of exp(-p1 a x^2) Jp / x, the part of the "LeakyCapasity" kernel of variant 0
// that dies away with the time (p1, p2 and the aquifer of context), over the ranges [l, r] (at
// least one): each range from where Jp turns non-zero to the kernel's next singular point, where
// Jp oscillates ever faster. Each range is integrated in the variable t of
// x = r - (r - l) (1 - t)^3 from 0 to 1, the interval of largest error among all of them halved
// next, until the sum of the error estimates is strictly below `tolerance` or maxSubintervals
// intervals are in use. Returns whether the tolerance was met. EvaluationError for fewer
// intervals than ranges and for any kernel fault.
bool CapasityDecayIntegral(const IntegrandContext& context,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count);
// The same at the time p1 given in full precision rather than as the context's single.
bool CapasityDecayIntegral(const IntegrandContext& context, double p1,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count);

// The integral of exp(-p1 a x^2) (K - w exp(-x^2) / x), K the "LeakyCapasity" kernel of
// variants 1 and 2 (two aquifers joined by one aquitard) without its factor 1 - exp(-p1 a x^2),
// w = 2 p3^2 / (p2^2 + p3^2) the weight of its pole at 0 (p1..p3 and the aquifers of context),
// over the ranges [l, r] (at least one), each taken as CapasityDecayIntegral takes its ranges.
// The ranges alternate: the even ones (from 0) run from a multiple of pi to the root of the
// eigenvalue product, where the smaller eigenvalue is negative; the odd ones from that root to
// the next multiple of pi, where both are positive. Returns whether the tolerance was met.
// EvaluationError for fewer intervals than ranges and for any kernel fault.
bool TwoAquiferDecayIntegral(const IntegrandContext& context,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count);
// The same for the kernel of `variant` (1 or 2) at the time p1 given in full precision, whatever
// the session's variant.
bool TwoAquiferDecayIntegral(const IntegrandContext& context, int variant, double p1,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count);

// The integral over [0, 1] with tolerance 0.001 and at most 100 intervals (the inner integral
// of "FractureHorizont").
double IntegrateUnitInterval(const IntegrandContext& context);

// The entries: store p1..p4 (p1..p5, p1..p7) and the integrand into `context`, integrate from
// lower to upper with at most maxSubintervals intervals and the absolute tolerance, and return
// the integral. Whether the tolerance was met is not reported.
double Integrate4(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, IntegrandId integrand);
double Integrate4(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, std::string_view integrandName);
double Integrate5(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5,
    std::string_view integrandName);
double Integrate7(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5, float p6, float p7,
    std::string_view integrandName);
double Integrate7(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5, float p6, float p7,
    IntegrandId integrand);

} // namespace quelmora::integral
