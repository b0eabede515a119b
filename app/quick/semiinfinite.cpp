/*
 * Estimates the drawdown of a well near a straight boundary by combining the well's own term with
 * that of an image well. The transient and steady functions check their inputs, build a
 * dimensionless F from the two terms and pass it to Drawdown, which scales it by rate,
 * conductivity and thickness. The residual is the difference of two transient results.
 * MissingValue is the failure signal throughout, so a caller must test for it before using a
 * number.
 */
#include "semiinfinite.h"

#include "app/quick/leaky.h"
#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>

namespace quelmora::quick {

namespace {

bool Finite(float value) { return std::isfinite(value); }

// The caller passes 4 pi for the transient formula and 2 pi for the steady one. The product is
// formed in double and narrowed once, and a result that is not finite becomes MissingValue.
float Drawdown(const SemiinfiniteInputs& in, double fourOrTwoPi, float F)
{
    if (!Finite(F))
        return MissingValue;
    const float s = static_cast<float>(in.Q / (in.k * fourOrTwoPi * in.m) * F);
    return Finite(s) ? s : MissingValue;
}

} // namespace

bool ImpossibleObservationPoint(double r, double Lw, double Lp) { return r < std::abs(Lw - Lp); }

// With r = 10, Lw = 20, Lp = 30 and dL = 100, far is 250 and near is -10, so rho0 = 250 and e =
// 0.4. The quartic then gives about 1.0188 and the distance is about 254.7.
double ResistanceImageDistance(const SemiinfiniteInputs& in)
{
    const double dL = in.BdL;
    const double far = in.Lw + in.Lp + 2 * dL;
    const double near = in.Lw - in.Lp;
    const float rho0 = static_cast<float>(std::sqrt(in.r * in.r + far * far - near * near));
    const float e = static_cast<float>(dL / rho0);
    const double x = e;
    const double f = e > 2 ? 0.16 * x + 0.96
                           : 1 - 0.00259435 * x + 0.1424847 * x * x - 0.04896219 * x * x * x
            + 0.0060177989 * x * x * x * x;
    return rho0 * f;
}

float SemiinfiniteTransientDrawdown(const SemiinfiniteInputs& in, float t)
{
    // Written as a negated conjunction so that a NaN input fails as well; r <= 0 would be wrong if
    // tested directly.
    if (!(in.a > 0 && t > 0 && in.k > 0 && in.m > 0 && in.r > 0))
        return MissingValue;
    const double fourAT = 4 * in.a * static_cast<double>(t);
    // u of the well's own term rounds to 0 only when it leaves the single-precision range (r is
    // positive): W(0) = 0 would drop the term and leave the image term alone as the drawdown.
    const float u = static_cast<float>(in.r * in.r / fourAT);
    // Squared distance to the mirror image, as (Lw + Lp)^2 - (Lw - Lp)^2 = 4 Lw Lp. For r = 10, Lw
    // = 20 and Lp = 30 it is 2500, a distance of 50.
    const float rho2 = static_cast<float>(in.r * in.r + 4 * in.Lw * in.Lp);
    if (u == 0 || !Finite(u) || !Finite(rho2))
        return MissingValue;
    float F = 0;
    // BdL is the length dL in this branch, so Leaky is not consulted here; the image term is
    // subtracted as for a constant head.
    if (in.Kind == BoundaryKind::Resistive) {
        const double rho3 = ResistanceImageDistance(in);
        const float uImage = static_cast<float>(rho3 * rho3 / fourAT);
        if (uImage == 0 || !Finite(uImage))
            return MissingValue;
        F = static_cast<float>(funcspec::WellFunction(u) - funcspec::WellFunction(uImage));
    } else {
        const float uImage = static_cast<float>(rho2 / fourAT);
        if (uImage == 0 || !Finite(uImage))
            return MissingValue;
        const double sign = in.Kind == BoundaryKind::ConstantHead ? -1 : 1;
        if (in.Leaky) {
            if (!(in.BdL > 0))
                return MissingValue;
            // The leaky function needs both u and distance over B, so the image term takes the
            // image distance in both arguments.
            const float b1 = static_cast<float>(in.r / in.BdL);
            const float b2 = static_cast<float>(std::sqrt(static_cast<double>(rho2)) / in.BdL);
            if (!Finite(b1) || !Finite(b2))
                return MissingValue;
            const float W1 = static_cast<float>(LeakyWellFunction(u, b1));
            F = static_cast<float>(W1 + sign * LeakyWellFunction(uImage, b2));
        } else {
            F = static_cast<float>(
                funcspec::WellFunction(u) + sign * funcspec::WellFunction(uImage));
        }
    }
    return Drawdown(in, 12.56637061435916, F);
}

float SemiinfiniteSteadyDrawdown(const SemiinfiniteInputs& in)
{
    if (!(in.k > 0 && in.m > 0 && in.r > 0))
        return MissingValue;
    // BdL is checked only where it is used, so a plain constant-head boundary works with any BdL.
    const bool usesB = in.Kind == BoundaryKind::Resistive || in.Leaky;
    if (usesB && !(in.BdL > 0))
        return MissingValue;
    const float rho = static_cast<float>(std::sqrt(in.r * in.r + 4 * in.Lw * in.Lp));
    if (!Finite(rho))
        return MissingValue;
    double F = 0;
    switch (in.Kind) {
    case BoundaryKind::ConstantHead:
        // Without leakage, r = 10 and rho = 50 give F = ln 5, about 1.609. With Q = 500, k = 1 and
        // m = 20 the drawdown is about 6.40.
        F = in.Leaky ? funcspec::BesselK0(in.r / in.BdL) - funcspec::BesselK0(rho / in.BdL)
                     : std::log(rho / in.r);
        break;
    case BoundaryKind::NoFlow:
        if (!in.Leaky)
            return MissingValue; // a no-flow boundary without leakage has no steady state
        F = funcspec::BesselK0(in.r / in.BdL) + funcspec::BesselK0(rho / in.BdL);
        break;
    case BoundaryKind::Resistive:
        F = std::log(ResistanceImageDistance(in) / in.r);
        break;
    }
    return Drawdown(in, 6.28318530717958, static_cast<float>(F));
}

float SemiinfiniteResidual(const SemiinfiniteInputs& in, double t, double tr)
{
    // Both calls need a positive time, so a tr of 0 yields MissingValue rather than the plain
    // drawdown at t.
    const float s1 = SemiinfiniteTransientDrawdown(in, static_cast<float>(t + tr));
    const float s2 = SemiinfiniteTransientDrawdown(in, static_cast<float>(tr));
    if (s1 == MissingValue || s2 == MissingValue)
        return MissingValue;
    const float residual = s1 - s2;
    return Finite(residual) ? residual : MissingValue;
}

} // namespace quelmora::quick
