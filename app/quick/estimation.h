#pragma once

#include <optional>
#include <string>

namespace quelmora::quick {

// The closed-form estimates of the estimation window. Each gives its single-precision result, or
// nothing where the window shows its error word: a zero or too small operand, a quotient above
// 1E+30 where the estimate bounds it, and any result beyond the single-precision range.

// Transmissivity (m2/day) from the specific capacity of the pumping well: 1.22 Q / s0 for a
// confined aquifer; 2.43 Q m / (s0 (2 m - s0)) for an unconfined one of initial saturated
// thickness m, which must exceed s0 (compared in single precision).
std::optional<float> TransmissivityFromCapacity(double Q, float s0, double m, bool unconfined);

// Duration of the wellbore storage effect in minutes: 250 rc^2 / T days.
std::optional<float> StorageDuration(double T, double rc);
// Dimensionless storage of the pumping well, rc^2 / (2 rw^2 Ss L).
std::optional<float> PumpingWellStorage(double rc, double rw, double Ss, double L);
// Dimensionless storage of an observation well of radius rp and shape factor F, rp^2 /
// (2 rw^2 Ss F) with rw the radius of the pumping well.
std::optional<float> ObservationWellStorage(double rp, double rw, double Ss, double F);

struct InfluenceRadii
{
    std::optional<float> Radius; // 1.5 sqrt(a t)
    std::optional<float> QuasiSteady; // sqrt(0.4 a t), the quasi-steady-state zone
};
// Radius of influence and quasi-steady-state zone at time t (days); no check on a or t.
InfluenceRadii RadiusOfInfluence(double a, double t);
// The time at which the quasi-steady-state zone reaches rq: 2.5 rq^2 / a.
std::optional<float> TimeOfQuasiSteadyZone(double rq, double a);

// One of the linked pairs a = T / S: numerator / divisor, nothing when the divisor is 0 or the
// quotient is above 1E+30.
std::optional<float> LinkedQuotient(double numerator, double divisor);

// The accuracy of the slug-test radius: 1 %, 5 % or 10 %.
enum class SlugAccuracy { OnePercent = 0, FivePercent = 1, TenPercent = 2 };
struct SlugRadius
{
    std::optional<float> Radius; // m
    std::optional<float> MaximumTime; // minutes after which the radius stops growing
};
// The radius of influence of a slug test at t minutes, from transmissivity T, storage
// coefficient S, well radius rw and casing radius rc. A zero t, T, rw, rc or S gives neither
// result.
SlugRadius SlugTestRadius(
    double t, double T, double S, double rw, double rc, SlugAccuracy accuracy);

// Skin of the pumping well, k ms / (ks rw).
std::optional<float> WellboreSkin(double k, double ms, double ks, double rw);
// Time of maximum drawdown (days) under infiltration W: Q / (4 pi W a).
std::optional<float> TimeOfMaxDrawdown(double W, double Q, double a);
// Decrease of drawdown over the time t caused by infiltration W: W t / S.
std::optional<float> DrawdownDecrease(double W, double t, double S);

// The text of a result box: the single-precision value's general text with "." as separator, or
// the error word.
std::string EstimateText(std::optional<float> value, const std::string& errorWord);

} // namespace quelmora::quick
