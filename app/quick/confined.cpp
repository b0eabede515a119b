/*
 * Computes Theis drawdown in a confined aquifer and, by superposition, the residual drawdown after
 * pumping stops. ConfinedResidual calls ConfinedDrawdown twice and passes on MissingValue when
 * either call gives it.
 */
#include "confined.h"

#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>

namespace quelmora::quick {

float ConfinedDrawdown(const ConfinedInputs& in, float t)
{
    if (!(in.a > 0 && t > 0))
        return MissingValue;
    const double time = t;
    // With r = 10, a = 1e5 and t = 1, u is 100 / 4e5 = 0.00025.
    const float u = static_cast<float>(in.r * in.r / (in.a * 4 * time));
    if (u == 0.0f || !(in.k > 0) || !(in.m > 0))
        return MissingValue;
    const double s = in.Q / (in.k * 12.56637061435916 * in.m) * funcspec::WellFunction(u)
        - time * in.eps * in.a / (in.m * in.k);
    const float single = static_cast<float>(s);
    return std::isfinite(single) ? single : MissingValue;
}

float ConfinedResidual(const ConfinedInputs& in, double t, double tr)
{
    const float s1 = ConfinedDrawdown(in, static_cast<float>(t + tr));
    const float s2 = ConfinedDrawdown(in, static_cast<float>(tr));
    if (s1 == MissingValue || s2 == MissingValue)
        return MissingValue;
    return s1 - s2;
}

} // namespace quelmora::quick
