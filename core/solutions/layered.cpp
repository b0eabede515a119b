// Aquifer systems in which the storage of the confining layers or of a second aquifer matters:
// a leaky aquifer whose aquitard stores water (Hantush 1960, Neuman & Witherspoon 1969), a
// two-layer unconfined system (Cooley & Case 1973), an aquifer between two aquitards with
// storage (Hantush 1960 early- and late-time forms) and the layered leaky system solved in the
// Laplace domain. Several forms hold only in a window of time measured against a characteristic
// time of the aquitard; outside it they store FailedSolutionMark, which the theoretical value
// turns into an invalid point.

#include "aquitarddepth.h"
#include "checked.h"
#include "dualporosity.h"
#include "evalerror.h"
#include "func2.h"
#include "funcspec.h"
#include "integral.h"
#include "schemefamilies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace quelmora::schema {

namespace {

using funcspec::Pi;
using funcspec::WellFunction;
using integral::IntegrandId;

double I4(const Session& session, IntegrandId id, double lower, double upper, double tolerance,
    float p1, float p2, float p3, float p4)
{
    integral::IntegrandContext context(session);
    return integral::Integrate4(context, lower, upper, 100, tolerance, p1, p2, p3, p4, id);
}

// WL(u, b): Hantush's leaky well function by quadrature from u to 10000.
double WL(const Session& session, float u, float b)
{
    return I4(session, IntegrandId::WellUB, u, 10000.0, 1e-7, u, b, 0.0f, 0.0f);
}

float Single(double value) { return CheckedSingle(value, "Layered"); }

// Where this thread's ScopedCapasityPathWatch keeps the path of the last point, if one lives.
thread_local CapasityPath* t_capasityPath = nullptr;

void RecordPath(CapasityPath path)
{
    if (t_capasityPath != nullptr)
        *t_capasityPath = path;
}

// The integrals of "LeakyCapasity" variants 0 to 2 over x are taken range by range where that is
// cheap: at most this many ranges (some 10 us each, with its halvings) ...
constexpr double QuadratureRanges = 1000.0;
// ... and at most this many intervals added to them by halving. Beyond either, much aquitard
// storage against a long leakage factor early in the time, the integral comes from the inversion
// of its Laplace transform (aquitarddepth::AquiferIntegrals), some 0.1 ms whatever the parameters:
// the quadrature would take seconds and still miss its tolerance.
constexpr int32_t QuadratureBudget = 4000;

// Where on (n pi, n pi + pi / 2) the argument v = a x^2 - b^2 x / tan x of the kernel's Bessel
// function turns positive: the root of x tan x = b^2 / a, the kernel being 0 before it.
double PositiveArgumentFrom(int n, double ratio)
{
    const double start = n * std::numbers::pi;
    // phi(d) = d - atan(ratio / (start + d)) rises from below 0 at d = 0 to above 0 at pi / 2, with
    // a slope between 1 and 2: Newton's steps, kept inside the bracket by halving.
    double lo = 0.0;
    double hi = std::numbers::pi / 2.0;
    double d = std::atan(ratio / (start + hi));
    for (int k = 0; k < 100; ++k) {
        const double x = start + d;
        const double phi = d - std::atan(ratio / x);
        if (phi < 0.0)
            lo = d;
        else
            hi = d;
        double next = d - phi / (1.0 + ratio / (x * x + ratio * ratio));
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (next == d)
            break;
        d = next;
    }
    return start + d;
}

// Variant 0: the integral from 0 to infinity of (1 - e) Jp / x, e = exp(-p1 a x^2), with
// Jp = J0(sqrt(v)) where v >= 0 and 0 elsewhere. Jp / x alone integrates to the steady drawdown
// K0(p2); what remains, e Jp / x, dies away with the Gaussian e. Jp has a singular point at every
// multiple of pi (v grows without bound below it, and J0 oscillates ever faster) and is 0 from
// there to the root of v, so the quadrature takes each range from a root to the next multiple of
// pi as a range of its own. It ends where the rest, at most exp(-c) / (2 c) with c = p1 a x^2, is
// below 1e-12. The error estimates of the oscillating ranges fall short of the true error by up
// to some twenty times, so the estimates are driven below a hundredth of the tolerance; a sum
// that stays at or above that within the budget is never a value: the inversion gives the point,
// or fails it.
double AquitardStorageIntegral(const Session& session, double p1, float p2, double tolerance)
{
    integral::IntegrandContext context(session);
    context.IntegrandParams[0] = static_cast<float>(p1);
    context.IntegrandParams[1] = p2;
    context.IntegrandParams[2] = 0.0f;
    context.IntegrandParams[3] = 0.0f;
    context.Integrand = IntegrandId::LeakyCapasity;
    const double steady = funcspec::BesselKn(0, p2);
    const double a = integral::CapasityGeometryOf(context).a;
    const double c = p1 * a;
    if (!(c > 0.0) || !std::isfinite(c))
        throw EvaluationError("aquitard storage: no decay with the time");
    const double upper = std::sqrt(25.0 / c);
    // The root of range n lies below n pi + pi / 2: the count is known before the ranges are.
    if (upper >= QuadratureRanges * std::numbers::pi) {
        RecordPath(CapasityPath::InversionForRangeCount);
        return aquitarddepth::AquiferIntegrals(integral::CapasityGeometryOf(context), false, p1)[0];
    }
    const double ratio = static_cast<double>(p2) * p2 / a;
    std::vector<std::array<double, 2>> ranges;
    for (int n = 0;; ++n) {
        const double l = PositiveArgumentFrom(n, ratio);
        if (l >= upper)
            break;
        ranges.push_back({ l, std::min((n + 1) * std::numbers::pi, upper) });
    }
    double decay = 0.0;
    if (!ranges.empty()) {
        int32_t count = 0;
        const auto n = static_cast<int32_t>(ranges.size());
        if (!integral::CapasityDecayIntegral(
                context, p1, ranges, tolerance / 100.0, n + QuadratureBudget, decay, count)) {
            RecordPath(CapasityPath::InversionForBudget);
            return aquitarddepth::AquiferIntegrals(
                integral::CapasityGeometryOf(context), false, p1)[0];
        }
    }
    RecordPath(CapasityPath::Ranges);
    return steady - decay;
}

// The root of G (TwoAquiferProduct) on (n pi, n pi + pi), where G rises from -infinity to
// +infinity (from below 0 at 0 when n = 0): Newton's steps kept inside the bracket by halving.
double TwoAquiferRootFrom(int n, const integral::CapasityGeometry& g)
{
    const double k = g.a * g.p3 * g.p3 + g.b * g.p2 * g.p2;
    double lo = n * std::numbers::pi;
    double hi = lo + std::numbers::pi;
    double x = 0.5 * (lo + hi);
    for (int i = 0; i < 200; ++i) {
        const double value = integral::TwoAquiferProduct(g, x);
        if (value < 0.0)
            lo = x;
        else
            hi = x;
        const double sine = std::sin(x);
        const double slope = 2.0 * g.a * g.b * x + k * (x - sine * std::cos(x)) / (sine * sine);
        double next = x - value / slope;
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (next == x)
            break;
        x = next;
    }
    return x;
}

// Variants 1 and 2 (two aquifers joined by an aquitard with storage; variant 1 the pumped one,
// variant 2 the other): the integral from 0 to infinity of (1 - e) K, e = exp(-p1 a x^2). K has a
// pole w / x at 0 (the drawdown of both grows without bound, as the log of the time) and, like
// variant 0's kernel, a singular point at every multiple of pi; it does not die away. So the
// integral is split into the part of the pole, the integral of (1 - e) w exp(-x^2) / x, which is
// (w / 2) ln(1 + p1 a); a constant, the integral of K - w exp(-x^2) / x, whose value follows from
// the late-time drawdown of the two aquifers (that of one aquifer of both transmissivities and
// all three storages, plus the steady 2 K0 of the combined leakage argument in the pumped
// aquifer's share); and the rest, the integral of e (K - w exp(-x^2) / x), which dies away with
// the Gaussian and is integrated range by range as variant 0's. Each interval between multiples
// of pi is two ranges of its own, split at the root of the eigenvalue product where the smaller
// eigenvalue's Bessel function switches on. Early in a weakly leaking system of much aquitard
// storage the drawdown of the other aquifer is the small difference of terms near 1 and needs
// tens of thousands of intervals: where the ranges or the budget do not suffice, the inversion
// gives the point (or fails it), never the sum the quadrature stopped at.
double TwoAquiferIntegral(
    const Session& session, int variant, double p1, float p2, float p3, double tolerance)
{
    integral::IntegrandContext context(session);
    context.IntegrandParams[0] = static_cast<float>(p1);
    context.IntegrandParams[1] = p2;
    context.IntegrandParams[2] = p3;
    context.IntegrandParams[3] = 0.0f;
    context.Integrand = IntegrandId::LeakyCapasity;
    const integral::CapasityGeometry g = integral::CapasityGeometryOf(context);
    const double c = p1 * g.a;
    if (!(g.a > 0.0 && g.b > 0.0 && g.p2 > 0.0 && g.p3 > 0.0 && c > 0.0)
        || !std::isfinite(g.a * g.b * c))
        throw EvaluationError("two aquifers: no storage, no leakage or no time");
    const double q2 = g.p2 * g.p2;
    const double q3 = g.p3 * g.p3;
    const double sum = q2 + q3;
    const double half = q3 / sum; // w / 2
    const double lateTime = (g.a * q3 + q2 * q3 + g.b * q2) / sum;
    const double share = variant == 1 ? q2 / sum : -q3 / sum;
    const double constant = half * (-std::numbers::egamma - std::log(lateTime / 4.0))
        + 2.0 * funcspec::BesselKn(0, std::sqrt(sum)) * share;
    const double upper = std::sqrt(25.0 / c);
    const size_t which = variant == 1 ? 0 : 1;
    // Two ranges between each two multiples of pi.
    if (upper >= QuadratureRanges / 2.0 * std::numbers::pi) {
        RecordPath(CapasityPath::InversionForRangeCount);
        return aquitarddepth::AquiferIntegrals(g, true, p1)[which];
    }
    std::vector<std::array<double, 2>> ranges;
    for (int n = 0; n * std::numbers::pi < upper; ++n) {
        const double l = n * std::numbers::pi;
        const double root = TwoAquiferRootFrom(n, g);
        ranges.push_back({ l, std::min(root, upper) });
        if (root >= upper)
            break;
        ranges.push_back({ root, std::min(l + std::numbers::pi, upper) });
    }
    double decay = 0.0;
    int32_t count = 0;
    const auto n = static_cast<int32_t>(ranges.size());
    if (!integral::TwoAquiferDecayIntegral(
            context, variant, p1, ranges, tolerance / 100.0, n + QuadratureBudget, decay, count)) {
        RecordPath(CapasityPath::InversionForBudget);
        return aquitarddepth::AquiferIntegrals(g, true, p1)[which];
    }
    RecordPath(CapasityPath::Ranges);
    return half * std::log1p(c) + constant - decay;
}

// The drawdown inside the aquitard of variants 3 and 4 at the time p1 and the depth y = z / m'
// from the pumped aquifer. Its sine series over the depth, each term the aquifers' drawdown
// delayed by one of the aquitard's modes, converges only as 1 / j: twenty terms leave it several
// per cent off at mid-depth late in the time, many times too large near the aquifer and below 0
// early. So the profile across the aquitard, sinh(g (1 - y)) / sinh g on the pumped aquifer's
// drawdown and sinh(g y) / sinh g on the far side's (0 under a constant head), is inverted whole
// from the Laplace domain, where the aquifers' transforms are known in closed form; a failed
// inversion is an evaluation failure.
double AquitardDepthDrawdown(
    const Session& session, int variant, float p1, float p2, float p3, double y)
{
    integral::IntegrandContext context(session);
    context.IntegrandParams[1] = p2;
    context.IntegrandParams[2] = variant == 3 ? 0.0f : p3;
    const integral::CapasityGeometry geometry = integral::CapasityGeometryOf(context);
    return aquitarddepth::AquitardDrawdown(geometry, variant == 4, p1, y);
}

bool LeakyCapasity(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double z = e.EvalVerticalOffset;
    const double x = call.X;
    const double B = p.LeakageFactor;
    const double B2 = p.LeakageFactor2;
    const double mPrime = session.Test.AquitardThickness;
    const int variant = call.scheme.variant;
    const IntegrandId kernel = IntegrandId::LeakyCapasity;
    switch (variant) {
    case 0: {
        const double i = AquitardStorageIntegral(session, Single(x / (r * r)), Single(r / B), 1e-7);
        e.EvalResult = 2.0 * std::max(i, 0.0);
        return true;
    }
    case 1:
    case 2: {
        const double i = TwoAquiferIntegral(
            session, variant, Single(x / (r * r)), Single(r / B), Single(r / B2), 1e-7);
        e.EvalResult = std::max(i, 0.0);
        return true;
    }
    case 3:
    case 4: {
        const float p1 = Single(x / (r * r));
        const float p2 = Single(r / B);
        // Only the second aquifer of variant 4 has a leakage factor of its own.
        const float p3 = variant == 4 ? Single(r / B2) : 0.0f;
        // Variant 3 keeps its factor 2: the one aquifer's transform is that of variant 0 without
        // its 2, so that at the pumped aquifer the value is variant 0's drawdown.
        double value = AquitardDepthDrawdown(session, variant, p1, p2, p3, z / mPrime);
        value = std::max(Checked(value, "LeakyCapasity"), 0.0);
        if (variant == 3)
            value = 2.0 * value;
        e.EvalResult = value;
        return true;
    }
    case 5: {
        const double T = p.Transmissivity;
        const double S = p.Storativity;
        const double kPrime = p.AquitardConductivity;
        const double ssPrime = p.AquitardStorage;
        const float u = Single(r * r / x);
        const double i = I4(session, kernel, u, 100000.0, 1e-12, u,
            Single((r / 4.0) * std::sqrt(kPrime * ssPrime / (T * S))),
            Single((z / r) * std::sqrt(T * ssPrime / (kPrime * S))), 0.0f);
        e.EvalResult = std::max(i, 0.0);
        return true;
    }
    case 6: {
        const double b = (Pi * r) * (Pi * r) * p.Aquitard2Storage / (4.0 * p.Diffusivity);
        e.EvalResult = 4.0 / Pi
            * func2::SlightlyLeakyDrawdown(
                session, call.X, Single(b), session.Test.AquitardThickness, e.EvalVerticalOffset);
        return true;
    }
    case 7:
        e.EvalResult
            = Checked((1.0 - z / mPrime) * WellFunction(Single(r * r / x)), "LeakyCapasity");
        return true;
    case 8: {
        const float pp = Single(r * r / (p.Diffusivity * x));
        const float q = Single(z * z / (p.Aquitard2Storage * x));
        const double sq = std::sqrt(static_cast<double>(q));
        e.EvalResult = 2.0 / std::sqrt(Pi)
            * I4(session, IntegrandId::LeakySlightlySemi, sq, 10000.0, 1e-7, pp, q, 0.0f, 0.0f);
        return true;
    }
    case 9:
        e.EvalResult = WellFunction(Single(r * r / x));
        return true;
    default:
        return false;
    }
}

bool TwoUnconf(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double x = call.X;
    const double T = p.Transmissivity;
    const double S = p.Storativity;
    const double Sy = p.SpecificYield;
    switch (call.scheme.variant) {
    case 0: {
        // Steady radius of influence R of the time-weighted argument Xe.
        const double ex = std::exp(Checked(-x / (S * e.EvalAux1), "TwoUnconf"));
        const float xe = Single(Sy * e.EvalAux1 * (1.0 - ex) + x);
        const float R = Single(std::sqrt(12.0 * T / (Sy + S) * xe));
        if (R == 0.0f)
            return false;
        const double rr = R;
        double value = Checked(2.0 * (r / rr + std::log(rr / r) - 1.0), "TwoUnconf");
        if (r > rr)
            value = 0.0;
        e.EvalResult = value;
        return true;
    }
    case 1: {
        const float tc = Single(session.Test.AquitardThickness
            * static_cast<double>(p.AquitardStorage) / p.AquitardConductivity);
        const float t = e.EvalTime;
        if (!(Single(0.1 * tc) < t)) {
            const float u = Single(r * r * S / (4.0 * T * x));
            const float b
                = Single((r / 4.0) / std::sqrt(e.EvalAux2) * std::sqrt(p.AquitardStorage / S));
            e.EvalResult = I4(session, IntegrandId::Hub, u, 100000.0, 1e-15, u, b, 0.0f, 0.0f);
        } else if (Single(10.0 * tc) > t) {
            e.EvalResult = FailedSolutionMark;
        } else {
            const float p1 = Single(r * r * e.EvalAux1 / (4.0 * T * x));
            const float p2 = Single(r * r / e.EvalAux2);
            const float p3 = Single(e.EvalAux1 / S);
            const float p4 = Single(Sy / e.EvalAux1);
            const float lower = Single(std::sqrt(static_cast<double>(p2) * p3 / (8.0 * p4)));
            e.EvalResult
                = I4(session, IntegrandId::CooleyCase, lower, 10000.0, 1e-7, p1, p2, p3, p4);
        }
        return true;
    }
    case 2: {
        const double i = I4(session, IntegrandId::Hcub, 0.0, 10000.0, 1e-7,
            Single(r * r * Sy / (4.0 * T * x)), Single(r * r / e.EvalAux2), 0.0f, 0.0f);
        e.EvalResult = std::max(i, 0.0);
        return true;
    }
    default:
        return false;
    }
}

bool Multilayers(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double T = p.Transmissivity;
    const double S = p.Storativity;
    const double B = p.LeakageFactor;
    const double B2 = p.LeakageFactor2;
    const double ss1 = p.AquitardStorage;
    const double ss2 = p.Aquitard2Storage;
    const float t = e.EvalTime;
    const int variant = call.scheme.variant;
    if (variant < 0 || variant > 5)
        return false;
    const float u = Single(r * r / call.X);
    const auto H = [&](double b) {
        return I4(session, IntegrandId::Hub, u, 10000.0, 1e-15, u, Single(b), 0.0f, 0.0f);
    };
    // The modified argument (1 + ...) u, rounded to single before it is used.
    const auto scaled = [&](double factor) { return Single(factor * u); };
    if (variant == 5) {
        e.EvalResult = H((r / 4.0) * std::sqrt(ss1 * p.AquitardConductivity / (S * T)));
        return true;
    }
    const float t1 = Single(B * B * ss1 / T);
    // A multiple of an aquitard time, rounded to single before it is compared with t.
    const auto times = [](double k, float tk) { return Single(k * tk); };
    if (variant == 3 || variant == 4) {
        if (!(times(0.1, t1) < t)) {
            e.EvalResult = H((r / (4.0 * B)) * std::sqrt(ss1 / S));
        } else if (variant == 3) {
            e.EvalResult = times(5.0, t1) > t
                ? FailedSolutionMark
                : WL(session, scaled(1.0 + ss1 / (3.0 * S)), Single(r / B));
        } else {
            e.EvalResult
                = times(10.0, t1) > t ? FailedSolutionMark : WellFunction(scaled(1.0 + ss1 / S));
        }
        return true;
    }
    const float t2 = Single(B2 * B2 * ss2 / T);
    if (times(0.1, t1) > t && times(0.1, t2) > t) {
        e.EvalResult = H((r / 4.0) * (std::sqrt(ss1 / S) / B + std::sqrt(ss2 / S) / B2));
    } else if (variant == 0) {
        e.EvalResult = times(5.0, t1) >= t || times(5.0, t2) >= t
            ? FailedSolutionMark
            : WL(session, scaled(1.0 + (ss1 + ss2) / (3.0 * S)),
                Single(r * std::sqrt(1.0 / (B2 * B2) + 1.0 / (B * B))));
    } else if (variant == 1) {
        e.EvalResult = times(10.0, t1) >= t || times(10.0, t2) >= t
            ? FailedSolutionMark
            : WellFunction(scaled(1.0 + (ss1 + ss2) / S));
    } else {
        e.EvalResult = times(5.0, t1) >= t || times(10.0, t2) >= t
            ? FailedSolutionMark
            : WL(session, scaled(1.0 + (ss1 / 3.0 + ss2) / S), Single(r / B));
    }
    return true;
}

} // namespace

ScopedCapasityPathWatch::ScopedCapasityPathWatch()
    : m_outer(t_capasityPath)
{
    t_capasityPath = &m_last;
}

ScopedCapasityPathWatch::~ScopedCapasityPathWatch() { t_capasityPath = m_outer; }

bool LayeredSolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::LeakyCapasity:
        return LeakyCapasity(session, call);
    case SchemeFamily::TwoUnconf:
        return TwoUnconf(session, call);
    case SchemeFamily::Multilayers:
        return Multilayers(session, call);
    case SchemeFamily::Multilayers2: {
        Evaluation& e = session.Eval;
        e.EvalResult = dualporosity::DualPorosityDrawdown(
            session, e.EvalPumpWell, call.o, call.X, e.EvalDistance);
        return true;
    }
    default:
        return false;
    }
}

} // namespace quelmora::schema
