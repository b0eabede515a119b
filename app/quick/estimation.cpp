/*
 * Evaluates closed-form well-test estimates, each independent of the others and without shared
 * state. The functions first refuse operands that would spoil a division, some also bound the
 * quotient, and the numeric result then passes through Single, which turns anything not finite
 * into an empty optional. EstimateText finally turns a value or its absence into display text.
 */
#include "estimation.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"

#include <array>
#include <cmath>

namespace quelmora::quick {

namespace {

constexpr double Tiny = 1e-30;
constexpr double Huge = 1e30;

// NaN and infinity both end here as an empty optional, so callers need no finiteness test of their
// own.
std::optional<float> Single(double value)
{
    const float single = static_cast<float>(value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

struct SlugCoefficients
{
    float g; // exponent of the dimensionless time
    float f; // exponent of alpha
    float e; // ratio at which the radius stops growing
    float c; // coefficient of the growing branch
    float d; // coefficient of the final branch
};
constexpr std::array<SlugCoefficients, 3> SlugRows = { {
    { 0.462f, 0.495f, 2.5f, 3.54f, 8.37f },
    { 0.434f, 0.468f, 1.3f, 2.74f, 3.53f },
    { 0.41f, 0.44f, 1.0f, 2.36f, 2.32f },
} };

} // namespace

std::optional<float> TransmissivityFromCapacity(double Q, float s0, double m, bool unconfined)
{
    if (s0 == 0)
        return std::nullopt;
    if (!unconfined)
        return Single(1.22 * Q / s0);
    // Besides matching the formula's range, this keeps 2 m - s0 positive for a positive s0. Q =
    // 100, m = 10 and s0 = 2 give 2430 / 36 = 67.5.
    if (!(static_cast<float>(m) > s0))
        return std::nullopt;
    return Single(2.43 * Q * m / (s0 * (2 * m - s0)));
}

std::optional<float> StorageDuration(double T, double rc)
{
    if (!(T > Tiny))
        return std::nullopt;
    // The factor 1440 turns days into minutes: rc = 0.1 and T = 100 give 0.025 days, or 36
    // minutes.
    const double minutes = rc * rc * 250 / T * 1440;
    if (minutes > Huge)
        return std::nullopt;
    return Single(minutes);
}

std::optional<float> PumpingWellStorage(double rc, double rw, double Ss, double L)
{
    if (!(rw > Tiny && Ss > Tiny && L > Tiny))
        return std::nullopt;
    return Single(rc * rc / (2 * rw * rw * Ss * L));
}

std::optional<float> ObservationWellStorage(double rp, double rw, double Ss, double F)
{
    if (!(rw > Tiny && Ss > Tiny && F > Tiny))
        return std::nullopt;
    return Single(rp * rp / (2 * rw * rw * Ss * F));
}

InfluenceRadii RadiusOfInfluence(double a, double t)
{
    // A negative product makes the square root NaN, which Single reports as no value.
    return { Single(1.5 * std::sqrt(a * t)), Single(std::sqrt(0.4 * a * t)) };
}

std::optional<float> TimeOfQuasiSteadyZone(double rq, double a)
{
    if (a == 0 || rq * rq / a > Huge)
        return std::nullopt;
    return Single(2.5 * rq * rq / a);
}

std::optional<float> LinkedQuotient(double numerator, double divisor)
{
    if (divisor == 0 || numerator / divisor > Huge)
        return std::nullopt;
    return Single(numerator / divisor);
}

SlugRadius SlugTestRadius(double t, double T, double S, double rw, double rc, SlugAccuracy accuracy)
{
    if (t == 0 || T == 0 || rw == 0 || rc == 0 || S == 0)
        return {};
    const double tD = (T * t / 1440) / (rw * rw * S);
    const double alpha = rc * rc / (rw * rw * 2 * S);
    const SlugCoefficients& k = SlugRows[static_cast<size_t>(accuracy)];
    const double A = std::pow(tD, static_cast<double>(k.g));
    const double B = std::pow(alpha, static_cast<double>(k.f));
    // Past the ratio e the radius depends on B alone, so it no longer grows with time.
    const double x = static_cast<float>(A / B) > k.e ? k.d * B : k.c * A;
    SlugRadius out;
    const double R = x * rw;
    if (!(R > Huge))
        out.Radius = Single(R);
    // This solves A / B = e for the time: tD = (e B)^(1/g), then the definition of tD is undone.
    // Each result has its own bound, so one can be missing while the other is given.
    const double minutes = rw * rw * S * std::pow(k.e * B, 1 / static_cast<double>(k.g)) / T * 1440;
    if (!(minutes > Huge))
        out.MaximumTime = Single(minutes);
    return out;
}

std::optional<float> WellboreSkin(double k, double ms, double ks, double rw)
{
    if (!(rw > Tiny && ks > Tiny))
        return std::nullopt;
    return Single(k * ms / (ks * rw));
}

std::optional<float> TimeOfMaxDrawdown(double W, double Q, double a)
{
    if (!(W > Tiny && a > Tiny))
        return std::nullopt;
    return Single(Q / (12.56637061435916 * W * a));
}

std::optional<float> DrawdownDecrease(double W, double t, double S)
{
    if (!(S > Tiny))
        return std::nullopt;
    return Single(W * t / S);
}

std::string EstimateText(std::optional<float> value, const std::string& errorWord)
{
    return value ? CommaToDot(text::GeneralNumberText(*value)) : errorWord;
}

} // namespace quelmora::quick
