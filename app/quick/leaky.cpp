/*
 * Computes drawdown around a pumped well in a leaky aquifer: transient by integrating the well
 * function, steady by a Bessel function, and residual as the difference of two transient values.
 * Inputs are checked first, the result is narrowed to single precision, and whatever is not finite
 * ends as MissingValue. An integrand fault travels the same way, as a NaN from LeakyWellFunction
 * that the finiteness test in LeakyTransientDrawdown catches.
 */
#include "leaky.h"

#include "core/solutions/funcspec.h"
#include "core/solutions/integral.h"
#include "core/testdata/session.h"

#include <cmath>
#include <stdexcept>

namespace quelmora::quick {

namespace {

// The scheme state a quadrature context points to; the "W(u,b)" integrand reads nothing of it.
const Session& QuadratureSession()
{
    static const Session session;
    return session;
}

bool Finite(float value) { return std::isfinite(value); }

} // namespace

double LeakyWellFunction(float u, float b)
{
    integral::IntegrandContext context(QuadratureSession());
    try {
        return integral::Integrate4(
            context, u, 10000.0, 100, 1e-7, u, b, 0, 0, integral::IntegrandId::WellUB);
    } catch (const std::exception&) {
        return std::nan(""); // a fault of the integrand: the drawdown cannot be evaluated
    }
}

float LeakyTransientDrawdown(const LeakyInputs& in, float t)
{
    // Each comparison is false for NaN, so negating the whole condition turns away NaN as well as
    // zero and negative inputs.
    if (!(in.a > 0 && t > 0 && in.B > 0 && in.r > 0 && in.k > 0 && in.m > 0))
        return MissingValue;
    // With r = 10, a = 1e5 and t = 1, u = 100 / 4e5 = 2.5e-4.
    const float u = static_cast<float>(in.r * in.r / (4 * in.a * static_cast<double>(t)));
    const float b = static_cast<float>(in.r / in.B);
    if (!Finite(u) || !Finite(b))
        return MissingValue;
    const float s
        = static_cast<float>(in.Q / (in.k * 12.56637061435916 * in.m) * LeakyWellFunction(u, b));
    return Finite(s) ? s : MissingValue;
}

float LeakySteadyDrawdown(const LeakyInputs& in)
{
    if (!(in.B > 0 && in.k > 0 && in.m > 0 && in.r > 0))
        return MissingValue;
    const float s = static_cast<float>(
        in.Q / (in.k * 6.28318530717958 * in.m) * funcspec::BesselK0(in.r / in.B));
    return Finite(s) ? s : MissingValue;
}

float LeakyResidual(const LeakyInputs& in, double t, double tr)
{
    const float s1 = LeakyTransientDrawdown(in, static_cast<float>(t + tr));
    // With tr = 0 this call returns MissingValue, and so does the residual.
    const float s2 = LeakyTransientDrawdown(in, static_cast<float>(tr));
    if (s1 == MissingValue || s2 == MissingValue)
        return MissingValue;
    const float residual = s1 - s2;
    return Finite(residual) ? residual : MissingValue;
}

} // namespace quelmora::quick
