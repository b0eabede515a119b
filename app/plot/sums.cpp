#include "sums.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/theoretical.h"

#include <algorithm>
#include <cmath>

namespace quelmora::sums {

using funcspec::Lg;

int StepInForce(const TestData& d, int i, float t)
{
    const int n = d.RateStepCounts(i);
    int k = 1;
    while (k <= n && t > d.RateStepEnds(i, k))
        ++k;
    if (k > n)
        k = n;
    return k;
}

namespace {

// The rate of pumping well i in force at t: the telescoped sum of its step changes.
float RateInForce(const TestData& d, int i, float t)
{
    const int k = StepInForce(d, i, t);
    float q = 0.0f;
    for (int m = 1; m <= k; ++m)
        q += d.RateStepRates(i, m) - d.RateStepRates(i, m - 1);
    return q;
}

// Sum over the pumping wells of q(i) lg r(i) to observation well o, q(i) the rate in force at t,
// divided by the total rate when that is not 0.
float StepRateLgDistanceIn(const TestData& d, int o, float t)
{
    float numerator = 0.0f;
    float total = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const float q = RateInForce(d, i, t);
        numerator += q * Lg(d.Distances(i, o));
        total += q;
    }
    return total != 0.0f ? numerator / total : numerator;
}

bool Shown(const TestData& d, int o) { return d.ObsNamesShown(o) == d.ObsNames(o); }

// Widens the range to the value; a value that is not finite is passed over.
void Widen(ValueRange& range, float value)
{
    if (!std::isfinite(value))
        return;
    if (value < range.Min)
        range.Min = value;
    if (value > range.Max)
        range.Max = value;
}

template <typename Value> ValueRange RangeOver(const Session& session, float maxStart, Value v)
{
    const TestData& d = session.Test;
    ValueRange range { 1e30f, maxStart };
    for (int o = 1; o <= d.ObsCount; ++o) {
        if (!Shown(d, o))
            continue;
        float value;
        try {
            value = static_cast<float>(v(o));
        } catch (const EvaluationError&) {
            continue;
        }
        Widen(range, value);
    }
    return range;
}

// The range of one of the sums above over the shown wells, the maximum from -1E+30.
template <typename Result>
ValueRange RangeOfEach(const Session& session, Result (*sum)(const Session&, int))
{
    return RangeOver(session, -1e30f, [&](int o) { return sum(session, o); });
}

double StripA(const Session& s, int p, int o, int n)
{
    return schema::StripImageDistanceA(s, p, o, n);
}
double StripB(const Session& s, int p, int o, int n)
{
    return schema::StripImageDistanceB(s, p, o, n);
}

// The two image families of a strip seen from pumping well p at observation well o: the strip's
// own, or (Mirrored) their mirrors across the third boundary of a strip closed at one end.
struct Families
{
    const Session& S;
    int P;
    int O;
    bool Mirrored = false;

    double A(int n) const
    {
        return Mirrored ? schema::CrossStripImageDistanceA(S, P, O, n) : StripA(S, P, O, n);
    }
    double B(int n) const
    {
        return Mirrored ? schema::CrossStripImageDistanceB(S, P, O, n) : StripB(S, P, O, n);
    }
};

// The image products go period by period, one factor at a time in the order written: each
// factor is R times an image distance divided by another, and that order is part of their
// rounding.

// A period of two sides of one kind: (An / An+1) (Bn / Bn+1); inverted, the reciprocals.
double PairPeriod(double R, int n, const Families& f, bool inverted)
{
    if (inverted) {
        R = R * f.A(n + 1) / f.A(n);
        R = R * f.B(n + 1) / f.B(n);
    } else {
        R = R * f.A(n) / f.A(n + 1);
        R = R * f.B(n) / f.B(n + 1);
    }
    return R;
}

// A period of a constant-head and a no-flow side: (An / An+2) (An+1 / An+3) (Bn+1 / Bn)
// (Bn+2 / Bn+3); inverted, the reciprocals.
double MixedPeriod(double R, int n, const Families& f, bool inverted)
{
    if (inverted) {
        R = R * f.A(n + 2) / f.A(n);
        R = R * f.A(n + 3) / f.A(n + 1);
        R = R * f.B(n) / f.B(n + 1);
        R = R * f.B(n + 3) / f.B(n + 2);
    } else {
        R = R * f.A(n) / f.A(n + 2);
        R = R * f.A(n + 1) / f.A(n + 3);
        R = R * f.B(n + 1) / f.B(n);
        R = R * f.B(n + 2) / f.B(n + 3);
    }
    return R;
}

double Square(double v) { return v * v; }

// ln(sinh^2 h + s) for h >= 0 and 0 <= s <= 1, without overflow many widths along a strip.
double LnSinhSquarePlus(double h, double s)
{
    const double sh = std::sinh(h);
    const double sh2 = sh * sh;
    if (sh2 <= s)
        return std::log(s) + std::log1p(sh2 / s);
    const double lnSinh
        = h > 20.0 ? h - std::log(2.0) + std::log1p(-std::exp(-2.0 * h)) : std::log(sh);
    return 2.0 * lnSinh + std::log1p(s / sh2);
}

// The closed forms of the image series of a strip for pumping well p and observation well o,
// over the width W (or 2 W for the mixed strip): with X = pi x / W, D = pi (yp + yo) / W and
// E = pi (yo - yp) / W, cosh X - cos D = 2 (sinh^2(X / 2) + sin^2(D / 2)) and cosh X + cos D =
// 2 (sinh^2(X / 2) + cos^2(D / 2)), so that neither a well near an image line nor one many widths
// along the strip loses its digits. x is the separation along the strip: that of the wells for
// the strip's own images, that of the well's mirror in a third boundary for theirs.
struct StripClosedForm
{
    double Half = 0.0; // pi / (2 W)
    double SinD = 0.0, SinE = 0.0, CosD = 0.0, CosE = 0.0; // squares of the half angles

    StripClosedForm(const Session& session, int p, int o, bool mixed)
    {
        const TestData& d = session.Test;
        const double yp = d.PumpBoundDist(p);
        const double yo = d.ObsBoundDist(o);
        Half = funcspec::Pi / (2.0 * (mixed ? 2.0 : 1.0) * static_cast<double>(d.StripWidth));
        SinD = Square(std::sin(Half * (yp + yo)));
        SinE = Square(std::sin(Half * (yo - yp)));
        CosD = Square(std::cos(Half * (yp + yo)));
        CosE = Square(std::cos(Half * (yo - yp)));
    }
    // ln of the whole product between two constant heads: half ln of (cosh X - cos D) / (cosh X
    // - cos E).
    double ConstantHead(double x) const
    {
        const double h = Half * x;
        return 0.5 * (LnSinhSquarePlus(h, SinD) - LnSinhSquarePlus(h, SinE));
    }
    // The mixed strip (with the width doubled): times (cosh X + cos E) / (cosh X + cos D).
    double Mixed(double x) const
    {
        const double h = Half * x;
        return ConstantHead(x) + 0.5 * (LnSinhSquarePlus(h, CosE) - LnSinhSquarePlus(h, CosD));
    }
    // Between two no-flow sides the product of a well's images has no whole value, but the ratio
    // of the images at x' to those at x has: half ln of the ratio of (cosh X - cos D) (cosh X -
    // cos E) at X' to that at X.
    double NoFlowRatio(double x, double xMirrored) const
    {
        const double h = Half * x;
        const double hm = Half * xMirrored;
        return 0.5
            * (LnSinhSquarePlus(hm, SinD) + LnSinhSquarePlus(hm, SinE) - LnSinhSquarePlus(h, SinD)
                - LnSinhSquarePlus(h, SinE));
    }
};

// The product `cut` a loop over the number of reflections built, where the images it leaves out
// are negligible (within ImageRestTolerance of the whole sum in units of the well function, 2 ln
// of the product), else the whole product, exp(whole) with `whole` its ln. A cut product
// converges only as 1 / N, so a count of some tens leaves out images that hold a tenth of the
// steady drawdown near the well: the product is then carried on in closed form.
double ServedProduct(double cut, double whole)
{
    // A well on an image line, or a geometry without a real image: the cut product's own
    // arithmetic stands.
    if (!std::isfinite(whole) || !(cut > 0.0))
        return cut;
    if (schema::NegligibleRest(2.0 * (whole - std::log(cut)), 2.0 * whole))
        return cut;
    return std::exp(whole);
}

// The strip's own product for pumping well p at observation well o, served or whole.
double ServedStripProduct(const Session& session, int p, int o, bool mixed, double cut)
{
    const StripClosedForm f(session, p, o, mixed);
    const double x = schema::DistanceAlongBoundary(session, p, o);
    return ServedProduct(cut, mixed ? f.Mixed(x) : f.ConstantHead(x));
}

// The separation along the strip of pumping well 1's mirror in the third boundary from
// observation well o.
double MirroredAlong(const Session& session, int o)
{
    return static_cast<double>(session.Test.PumpBoundDist2(1)) + session.Test.ObsBoundDist2(o);
}

double StripGeomDistanceOf(const Session& session, int p, int o)
{
    const int n = session.Test.ReflectionCount;
    const double power = 1.0 / (2.0 * n + 1.0);
    double g = std::pow(static_cast<double>(session.Test.Distances(p, o)), power);
    for (int k = 1; k <= n; ++k)
        g *= std::pow(StripA(session, p, o, k) * StripB(session, p, o, k), power);
    return g;
}

double StripMixedSumOf(const Session& session, int p, int o)
{
    const int n = session.Test.ReflectionCount;
    double r = 1.0 / static_cast<double>(session.Test.Distances(p, o));
    for (int k = 1; k <= n - 3; k += 4)
        r = MixedPeriod(r, k, { session, p, o }, false);
    return ServedStripProduct(session, p, o, true, r * StripA(session, p, o, n));
}

} // namespace

float StepLgTimeSum(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const int k = StepInForce(d, i, t);
        for (int m = 1; m <= k; ++m)
            sum += (d.RateStepRates(i, m) - d.RateStepRates(i, m - 1))
                * Lg(t - d.RateStepEnds(i, m - 1));
    }
    return sum;
}

float RateAtTime(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const int k = StepInForce(d, i, t);
        for (int m = 1; m <= k; ++m)
            sum += d.RateStepRates(i, m) - d.RateStepRates(i, m - 1);
    }
    return sum;
}

float StepRateLgDistanceAt(const Session& session, int o, int j)
{
    return StepRateLgDistanceIn(session.Test, o, session.Test.Times(j));
}

float StepRateLgDistance(const Session& session, int o)
{
    return StepRateLgDistanceIn(session.Test, o, session.Test.SelectedStepTime);
}

float LastStepRateSum(const Session& session)
{
    const TestData& d = session.Test;
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const int n = d.RateStepCounts(i);
        if (n >= 1)
            sum += d.RateStepRates(i, n - 1);
    }
    return sum;
}

float RateLgTimeSum(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        if (d.PumpStartTimes(i) < t)
            sum += d.Rates(i) * Lg(t - d.PumpStartTimes(i));
    return sum;
}

float RateStartedBefore(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        if (d.PumpStartTimes(i) < t)
            sum += d.Rates(i);
    return sum;
}

float RateLgHornerSum(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        sum += d.Rates(i) * Lg((d.PumpDuration - d.PumpStartTimes(i) + t) / t);
    return sum;
}

float RateLgEquivTimeSum(const Session& session, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const float delta = d.PumpDuration - d.PumpStartTimes(i);
        sum += d.Rates(i) * Lg(delta * t / (delta + t));
    }
    const float total = schema::TotalRate(session);
    return total != 0.0f ? sum / total : sum;
}

float RateLgDistanceMean(const Session& session, int o)
{
    const TestData& d = session.Test;
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        sum += d.Rates(i) * Lg(d.Distances(i, o));
    const float total = schema::TotalRate(session);
    return total != 0.0f ? sum / total : sum;
}

float EquivDistanceActive(const Session& session, int o, int j)
{
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float s = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        if (!(d.PumpStartTimes(i) < t))
            continue;
        // No logarithm of a distance of 0: the point is invalid, as in the other distance sums.
        if (!(d.Distances(i, o) > 0.0f))
            return InvalidPoint;
        s += d.Rates(i) * std::log(d.Distances(i, o));
    }
    const float q = RateStartedBefore(session, j);
    const float value = q != 0.0f ? std::exp(s / q) : s;
    return std::isfinite(value) ? value : InvalidPoint;
}

float EquivDistanceImage(const Session& session, int o)
{
    const TestData& d = session.Test;
    float s = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const float product = schema::ImageDistance(session, i, o) * d.Distances(i, o);
        if (!(product > 0.0f))
            return InvalidPoint;
        s += d.Rates(i) * std::log(product);
    }
    const float total = schema::TotalRate(session);
    const float value = total != 0.0f ? std::exp(s / total) : s;
    return std::isfinite(value) ? value : InvalidPoint;
}

float RateLgImageRatioSum(const Session& session, int o)
{
    const TestData& d = session.Test;
    float sum = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        sum += d.Rates(i) * Lg(schema::ImageDistance(session, i, o) / d.Distances(i, o));
    return sum;
}

double StripImageRatio(const Session& session, int o)
{
    const int n = session.Test.ReflectionCount;
    double r = StripA(session, 1, o, n) / static_cast<double>(session.Test.Distances(1, o));
    for (int k = 1; k <= n - 1; k += 2)
        r = PairPeriod(r, k, { session, 1, o }, false);
    return ServedStripProduct(session, 1, o, false, r);
}

double StripLgSum(const Session& session, int o)
{
    const TestData& d = session.Test;
    const int n = d.ReflectionCount;
    double sum = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i) {
        double p = StripA(session, i, o, 1) * StripB(session, i, o, 1)
            / static_cast<double>(d.Distances(i, o));
        for (int k = 2; k <= n - 1; k += 2)
            p = PairPeriod(p, k, { session, i, o }, true);
        p = ServedStripProduct(session, i, o, false, p / StripA(session, i, o, n));
        sum += static_cast<double>(d.Rates(i)) * Lg(static_cast<float>(p));
    }
    return sum;
}

ServedLgRatio StripGeomLgRatio(const Session& session, int p, int w1, int w2)
{
    const double cut = (2.0 * session.Test.ReflectionCount + 1.0)
        * std::log(StripGeomDistanceOf(session, p, w2) / StripGeomDistanceOf(session, p, w1));
    // ln of the product of every distance at a well, up to a constant of the strip: half ln of
    // (cosh X - cos D) (cosh X - cos E).
    const auto all = [&](int w) {
        const StripClosedForm f(session, p, w, false);
        const double h = f.Half * schema::DistanceAlongBoundary(session, p, w);
        return 0.5 * (LnSinhSquarePlus(h, f.SinD) + LnSinhSquarePlus(h, f.SinE));
    };
    const double whole = all(w2) - all(w1);
    // In units of the well function, twice the ln, as the image products are judged.
    if (!std::isfinite(whole) || !std::isfinite(cut)
        || schema::NegligibleRest(2.0 * (whole - cut), 2.0 * whole))
        return { cut / std::log(10.0), false };
    return { whole / std::log(10.0), true };
}

namespace {

// Pumping well p's geometric mean at observation well o as the plotted abscissa takes it: the
// count's own where its ratio to that at observation well 1 serves, else that at well 1 carried
// by the whole ratio, so that the differences between the wells, which the line reads, are the
// whole ones.
double ServedGeomDistance(const Session& session, int p, int o)
{
    const ServedLgRatio ratio = StripGeomLgRatio(session, p, 1, o);
    if (!ratio.Whole)
        return StripGeomDistanceOf(session, p, o);
    const double images = 2.0 * session.Test.ReflectionCount + 1.0;
    return StripGeomDistanceOf(session, p, 1) * std::pow(10.0, ratio.Lg / images);
}

} // namespace

double StripGeomDistance(const Session& session, int o)
{
    return ServedGeomDistance(session, 1, o);
}

double StripGeomDistanceRated(const Session& session, int o)
{
    const TestData& d = session.Test;
    double s = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i)
        s += static_cast<double>(d.Rates(i)) * std::log(ServedGeomDistance(session, i, o));
    const float total = schema::TotalRate(session);
    return total != 0.0f ? std::exp(s / total) : s;
}

double StripMixedSum(const Session& session, int o) { return StripMixedSumOf(session, 1, o); }

double StripAltSum(const Session& session, int o)
{
    const TestData& d = session.Test;
    double sum = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i)
        sum += static_cast<double>(d.Rates(i))
            * Lg(static_cast<float>(StripMixedSumOf(session, i, o)));
    return sum;
}

namespace {

constexpr double Pi = 3.14159265358979;

double Wedge(const Session& s, int o, int k)
{
    return k == 0 ? static_cast<double>(s.Test.Distances(1, o))
                  : schema::WedgeImageDistance(s, 1, o, k);
}
double CrossA(const Session& s, int o, int n)
{
    return schema::CrossStripImageDistanceA(s, 1, o, n);
}
double CrossB(const Session& s, int o, int n)
{
    return schema::CrossStripImageDistanceB(s, 1, o, n);
}

// The mixed strip closed at one end: the four factors of the two-sided mixed strip, then the
// four of its mirror across the third boundary, inverted for a constant-head third boundary.
double CrossMixed(const Session& s, int o, bool constantHeadEnd)
{
    const int n = s.Test.ReflectionCount;
    const double r = s.Test.Distances(1, o);
    const double c = schema::CrossImageDistance(s, 1, o);
    double R = StripA(s, 1, o, n) / r;
    R = constantHeadEnd ? R * c / CrossA(s, o, n) : R * CrossA(s, o, n) / c;
    for (int k = 1; k <= n - 3; k += 4) {
        R = MixedPeriod(R, k, { s, 1, o }, false);
        R = MixedPeriod(R, k, { s, 1, o, true }, constantHeadEnd);
    }
    // The mirrored images divide the product behind a constant-head end, multiply it behind a
    // no-flow one.
    const StripClosedForm f(s, 1, o, true);
    const double own = f.Mixed(schema::DistanceAlongBoundary(s, 1, o));
    const double mirrored = f.Mixed(MirroredAlong(s, o));
    return ServedProduct(R, constantHeadEnd ? own - mirrored : own + mirrored);
}

} // namespace

double WedgeEquivDistanceA(const Session& session, int o)
{
    const int m = schema::WedgeImageCount(session);
    double R = Wedge(session, o, 1) / static_cast<double>(session.Test.Distances(1, o));
    for (int k = 2; k <= m; k += 2)
        R = Wedge(session, o, k + 1) * R / Wedge(session, o, k);
    return R;
}

double WedgeEquivDistanceB(const Session& session, int o)
{
    double R = std::pow(static_cast<double>(session.Test.Distances(1, o)),
        1.0 / (schema::WedgeImageCount(session) + 1.0));
    for (int k = 1; k <= schema::WedgeImageCount(session); ++k)
        R = R * std::pow(Wedge(session, o, k), 1.0 / (schema::WedgeImageCount(session) + 1.0));
    return R;
}

double WedgeEquivDistanceC(const Session& session, int o)
{
    const int m = schema::WedgeImageCount(session);
    double R = 1.0;
    for (int k = 0; k <= m; k += 4) {
        R = Wedge(session, o, k + 2) * R / Wedge(session, o, k);
        R = R * Wedge(session, o, k + 3) / Wedge(session, o, k + 1);
    }
    return R;
}

double CrossEquivDistanceA(const Session& session, int o)
{
    const int n = session.Test.ReflectionCount;
    double R = schema::CrossImageDistance(session, 1, o)
        / static_cast<double>(session.Test.Distances(1, o));
    for (int k = 1; k <= n - 1; k += 2) {
        R = StripA(session, 1, o, k) * R / CrossA(session, o, k);
        R = StripB(session, 1, o, k) * R / CrossB(session, o, k);
        R = CrossA(session, o, k + 1) * R / StripA(session, 1, o, k + 1);
        R = CrossB(session, o, k + 1) * R / StripB(session, 1, o, k + 1);
    }
    const StripClosedForm f(session, 1, o, false);
    return ServedProduct(R,
        f.ConstantHead(schema::DistanceAlongBoundary(session, 1, o))
            - f.ConstantHead(MirroredAlong(session, o)));
}

double CrossEquivDistanceB(const Session& session, int o)
{
    const int n = session.Test.ReflectionCount;
    double R = (StripA(session, 1, o, n) / static_cast<double>(session.Test.Distances(1, o)))
        * CrossA(session, o, n) / schema::CrossImageDistance(session, 1, o);
    for (int k = 1; k <= n - 1; k += 2) {
        R = PairPeriod(R, k, { session, 1, o }, false);
        R = PairPeriod(R, k, { session, 1, o, true }, false);
    }
    const StripClosedForm f(session, 1, o, false);
    return ServedProduct(R,
        f.ConstantHead(schema::DistanceAlongBoundary(session, 1, o))
            + f.ConstantHead(MirroredAlong(session, o)));
}

double CrossEquivDistanceC(const Session& session, int o)
{
    const int n = session.Test.ReflectionCount;
    double R = schema::CrossImageDistance(session, 1, o)
        / static_cast<double>(session.Test.Distances(1, o));
    for (int k = 1; k <= n; ++k) {
        R = CrossA(session, o, k) * R / StripA(session, 1, o, k);
        R = CrossB(session, o, k) * R / StripB(session, 1, o, k);
    }
    const StripClosedForm f(session, 1, o, false);
    return ServedProduct(
        R, f.NoFlowRatio(schema::DistanceAlongBoundary(session, 1, o), MirroredAlong(session, o)));
}

double CrossEquivDistanceD(const Session& session, int o) { return CrossMixed(session, o, true); }
double CrossEquivDistanceE(const Session& session, int o) { return CrossMixed(session, o, false); }

double RateOverSpatialDistance(const Session& session, int o)
{
    const TestData& d = session.Test;
    double sum = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const double dz = d.VerticalOffsets(i, o);
        const double r = d.Distances(i, o);
        sum += d.Rates(i) / std::sqrt(dz * dz + r * r);
    }
    return sum;
}

namespace {

// The images of a leaky strip beyond the number of reflections, where they are not negligible
// (within ImageRestTolerance of the sum `cut`, of 1 below 1): K0 falls as e^-(A / B), so a count
// far below the leakage factor over the width leaves out images that hold much of the steady
// drawdown. They are carried on in double precision until a pair adds less than 1E-18 of the sum.
// A sum that does not end within MostReflections (a leakage factor thousands of widths long)
// is refused with the count it would need.
double LeakyStripRest(const Session& session, int o, double cut)
{
    const double B = session.Params.LeakageFactor;
    const int count = session.Test.ReflectionCount;
    if (!(B > 0.0) || count < 1)
        return 0.0;
    const schema::StripImages g = schema::StripImagesBeyondTheCut(session, 1, o, false);
    const schema::SignClass signs = schema::StripSignClass(session.Analysis.SchemeKey);
    const double small = 1e-18 * std::max(1.0, std::fabs(cut));
    double rest = 0.0;
    for (int k = count + 1;; ++k) {
        if (k > schema::MostReflections)
            schema::TooFewReflections(
                session.Analysis.SchemeKey, count, 0, schema::CutSum::SteadySum);
        const schema::ImageSignPair sign = schema::ImageSigns(signs, k);
        const double a = funcspec::BesselK0(std::sqrt(g.SquareA(k)) / B);
        const double b = funcspec::BesselK0(std::sqrt(g.SquareB(k)) / B);
        rest += sign.s1 * a + sign.s2 * b;
        if (a + b < small)
            break;
    }
    return schema::NegligibleRest(rest, cut + rest) ? 0.0 : rest;
}

} // namespace

double LeakyStripSum(const Session& session, int o)
{
    const TestData& d = session.Test;
    const double W = d.StripWidth;
    const double B = session.Params.LeakageFactor;
    const int n = d.ReflectionCount;
    if (session.Analysis.SchemeVariant == 0) {
        double S = 0.0;
        for (int k = 1; k <= n; ++k) {
            const schema::ImageSignPair sign = schema::ImageSigns(session, k);
            S = S + sign.s1 * funcspec::BesselK0(StripA(session, 1, o, k) / B)
                + sign.s2 * funcspec::BesselK0(StripB(session, 1, o, k) / B);
        }
        const double cut = funcspec::BesselK0(d.Distances(1, o) / B) + S;
        return cut + LeakyStripRest(session, o, cut);
    }
    const std::string& key = session.Analysis.SchemeKey;
    const double x = schema::DistanceAlongBoundary(session, 1, o);
    const double dp = d.PumpBoundDist(1);
    const double dw = d.ObsBoundDist(o);
    const bool twoKinds = key == "Leaky-I-II";
    if (!twoKinds && key != "Leaky-I-I" && key != "Leaky-II-II")
        return 0.0;
    // Term k of the series and the bound its size stays within, e^-(pi x q / W) / q.
    const double f = (twoKinds ? 2.0 : 1.0) * W / (Pi * B);
    const auto bound = [&](int k) {
        const double m = twoKinds ? 2.0 * k - 1.0 : static_cast<double>(k);
        const double q = std::sqrt(m * m + f * f);
        return std::exp(-Pi * x * q / ((twoKinds ? 2.0 : 1.0) * W)) / q;
    };
    const auto term = [&](int k) {
        if (twoKinds) {
            const double m = (2.0 * k - 1.0) * Pi / (2.0 * W);
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            return sign * bound(k) * std::cos((dp - W) * m) * std::sin((dw - 2.0 * W) * m);
        }
        return key == "Leaky-I-I"
            ? bound(k) * std::sin(k * Pi * dp / W) * std::sin(k * Pi * dw / W)
            : bound(k) * std::cos(k * Pi * dp / W) * std::cos(k * Pi * dw / W);
    };
    double sum = 0.0;
    for (int k = 1; k <= n; ++k)
        sum += term(k);
    // Both series of one kind carry the factor 2 of the strip's eigenfunctions (2 / W) in the
    // units of K0, the no-flow strip its constant mode too; the mixed strip's, over 2W, 4.
    const double factor = twoKinds ? 4.0 : 2.0;
    const double constant = key == "Leaky-II-II" ? (Pi * B / W) * std::exp(-x / B) : 0.0;
    const double cut = constant + factor * sum;
    // The terms fall as e^-(pi x k / W): a count of a few leaves out most of the series for
    // wells a fraction of a width apart along the strip. The series is carried on where its
    // rest is not negligible, and refused with the count where that does not end.
    if (n < 1 || !(B > 0.0))
        return cut;
    const std::optional<double> rest = schema::SeriesRest(
        n + 1, 1, cut, [&](int k) { return factor * term(k); },
        [&](int k) { return factor * bound(k); });
    if (!rest)
        schema::TooFewReflections(key, n, 0, schema::CutSum::SteadySeries);
    return schema::NegligibleRest(*rest, cut + *rest) ? cut : cut + *rest;
}

namespace {

// X, D and E of the closed forms over the width `width` (W, or 2W for the mixed strip).
void CoshTerms(
    const Session& s, int i, int w, double width, double& coshX, double& cosD, double& cosE)
{
    const double x = schema::DistanceAlongBoundary(s, i, w);
    const double yi = s.Test.PumpBoundDist(i);
    const double yw = s.Test.ObsBoundDist(w);
    coshX = funcspec::Cosh(Pi * x / width);
    cosD = std::cos(Pi * (yi + yw) / width);
    cosE = std::cos(Pi * (yw - yi) / width);
}

} // namespace

double StripCoshRatio(const Session& session, int i, int w)
{
    double c, d, e;
    CoshTerms(session, i, w, session.Test.StripWidth, c, d, e);
    return (c - d) / (c - e);
}

double MixedStripCoshRatio(const Session& session, int i, int w)
{
    double c, d, e;
    CoshTerms(session, i, w, 2.0 * session.Test.StripWidth, c, d, e);
    return (c - d) * (c + e) / ((c - e) * (c + d));
}

double StripCoshLgSum(const Session& session, int w)
{
    double sum = 0.0;
    for (int i = 1; i <= session.Test.PumpCount; ++i)
        sum += session.Test.Rates(i) * Lg(static_cast<float>(StripCoshRatio(session, i, w)));
    return sum;
}

double MixedStripCoshLgSum(const Session& session, int w)
{
    double sum = 0.0;
    for (int i = 1; i <= session.Test.PumpCount; ++i)
        sum += session.Test.Rates(i) * Lg(static_cast<float>(MixedStripCoshRatio(session, i, w)));
    return sum;
}

ValueRange DistanceRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return session.Test.Distances(1, o); });
}

ValueRange SpatialDistanceRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) {
        const float r = session.Test.Distances(1, o);
        const float dz = session.Test.VerticalOffsets(1, o);
        return std::sqrt(r * r + dz * dz);
    });
}

ValueRange EquivDistanceRange(const Session& session)
{
    return RangeOver(session, 0.0f, [&](int o) { return schema::EquivDistance(session, o); });
}

ValueRange ImageRatioRange(const Session& session)
{
    const bool ratio = session.Analysis.SchemeKey == "Theis-I";
    return RangeOver(session, -1e30f, [&](int o) {
        const float r = session.Test.Distances(1, o);
        const float image = schema::ImageDistance(session, 1, o);
        return ratio ? Lg(image / r) : Lg(r * image);
    });
}

ValueRange ImageRatioSumRange(const Session& session)
{
    return RangeOfEach(session, RateLgImageRatioSum);
}

ValueRange ImageProductRange(const Session& session)
{
    return RangeOver(session, -1e30f,
        [&](int o) { return schema::ImageDistance(session, 1, o) * session.Test.Distances(1, o); });
}

ValueRange EquivDistanceImageRange(const Session& session)
{
    return RangeOfEach(session, EquivDistanceImage);
}

ValueRange StripRatioRange(const Session& session) { return RangeOfEach(session, StripImageRatio); }

ValueRange StripLgSumRange(const Session& session) { return RangeOfEach(session, StripLgSum); }

ValueRange StripGeomDistanceRange(const Session& session)
{
    return RangeOfEach(session, StripGeomDistance);
}

ValueRange StripGeomDistanceRatedRange(const Session& session)
{
    return RangeOfEach(session, StripGeomDistanceRated);
}

ValueRange StripMixedSumRange(const Session& session)
{
    return RangeOfEach(session, StripMixedSum);
}

ValueRange StripAltSumRange(const Session& session) { return RangeOfEach(session, StripAltSum); }

ValueRange StepRateLgDistanceRange(const Session& session)
{
    const TestData& d = session.Test;
    ValueRange range { 1e30f, 0.0f };
    for (int o = 1; o <= d.ObsCount; ++o) {
        if (!Shown(d, o))
            continue;
        for (int j = 1; j <= d.TimeCount; ++j) {
            if (d.TimesShown(j) != d.Times(j))
                continue;
            Widen(range, StepRateLgDistanceAt(session, o, j));
        }
    }
    return range;
}

} // namespace quelmora::sums
