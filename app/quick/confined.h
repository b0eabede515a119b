#pragma once

namespace quelmora::quick {

// The inputs of the confined-aquifer calculator: rate Q (m3/day), conductivity k (m/day),
// diffusivity a (m2/day), thickness m (m), distance r (m) and areal recharge eps (m/day).
struct ConfinedInputs
{
    double Q = 500;
    double k = 1;
    double a = 1e5;
    double m = 20;
    double r = 10;
    double eps = 0;
};

// Theis drawdown with uniform recharge at time t (days), in single precision:
// s = Q / (4 pi k m) W(u) - eps t / S with u = r^2 / (4 a t) and S = k m / a, 4 pi taken as
// 12.56637061435916 and W the core's well function. MissingValue when a, t, k or m is not
// positive, when u rounds to 0 (r of 0) or when the value is not finite.
float ConfinedDrawdown(const ConfinedInputs& in, float t);

// The residual drawdown after pumping for t and recovering for tr: s(t + tr) - s(tr), the sum of
// the times rounded to single precision; MissingValue when either drawdown is.
float ConfinedResidual(const ConfinedInputs& in, double t, double tr);

} // namespace quelmora::quick
