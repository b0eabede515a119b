#pragma once

namespace quelmora::quick {

// The inputs of the leaky-aquifer calculator: rate Q (m3/day), conductivity k (m/day),
// diffusivity a (m2/day), leakage factor B (m), thickness m (m) and distance r (m).
struct LeakyInputs
{
    double Q = 500;
    double k = 1;
    double a = 1e5;
    double B = 100;
    double m = 20;
    double r = 10;
};

// Hantush's leaky well function W(u, b) as the calculators integrate it: exp(-y - b^2 / 4y) / y
// from u to 10000 by the core's adaptive quadrature, at most 100 intervals, tolerance 1E-7.
double LeakyWellFunction(float u, float b);

// Transient drawdown at time t (days): Q / (4 pi k m) W(u, r/B) with u = r^2 / (4 a t), u, r/B
// and the drawdown in single precision. MissingValue unless a, t, B, r, k and m are positive,
// and when u, r/B or the drawdown leave the single-precision range.
float LeakyTransientDrawdown(const LeakyInputs& in, float t);

// Steady drawdown Q / (2 pi k m) K0(r/B), r/B in double precision and the drawdown in single.
// MissingValue unless B, k, m and r are positive, and when the drawdown is not finite in single
// precision.
float LeakySteadyDrawdown(const LeakyInputs& in);

// The residual drawdown after pumping for t and recovering for tr, always by the transient
// formula: s(t + tr) - s(tr), the sum of the times rounded to single precision; MissingValue when
// either drawdown is.
float LeakyResidual(const LeakyInputs& in, double t, double tr);

} // namespace quelmora::quick
