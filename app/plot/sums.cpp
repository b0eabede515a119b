#include "sums.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/theoretical.h"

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

bool Shown(const TestData& d, int o) { return d.ObsNamesShown(o) == d.ObsNames(o); }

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
        if (!std::isfinite(value))
            continue;
        if (value < range.Min)
            range.Min = value;
        if (value > range.Max)
            range.Max = value;
    }
    return range;
}

double StripA(const Session& s, int p, int o, int n)
{
    return schema::StripImageDistanceA(s, p, o, n);
}
double StripB(const Session& s, int p, int o, int n)
{
    return schema::StripImageDistanceB(s, p, o, n);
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
    for (int k = 1; k <= n - 3; k += 4) {
        r = r * StripA(session, p, o, k) / StripA(session, p, o, k + 2);
        r = r * StripA(session, p, o, k + 1) / StripA(session, p, o, k + 3);
        r = r * StripB(session, p, o, k + 1) / StripB(session, p, o, k);
        r = r * StripB(session, p, o, k + 2) / StripB(session, p, o, k + 3);
    }
    return r * StripA(session, p, o, n);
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
    const TestData& d = session.Test;
    const float t = d.Times(j);
    float numerator = 0.0f;
    float total = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i) {
        const float q = RateInForce(d, i, t);
        numerator += q * Lg(d.Distances(i, o));
        total += q;
    }
    return total != 0.0f ? numerator / total : numerator;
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
    for (int i = 1; i <= d.PumpCount; ++i)
        if (d.PumpStartTimes(i) < t)
            s += d.Rates(i) * std::log(d.Distances(i, o));
    const float q = RateStartedBefore(session, j);
    return q != 0.0f ? std::exp(s / q) : s;
}

float EquivDistanceImage(const Session& session, int o)
{
    const TestData& d = session.Test;
    float s = 0.0f;
    for (int i = 1; i <= d.PumpCount; ++i)
        s += d.Rates(i) * std::log(schema::ImageDistance(session, i, o) * d.Distances(i, o));
    const float total = schema::TotalRate(session);
    return total != 0.0f ? std::exp(s / total) : s;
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
    for (int k = 1; k <= n - 1; k += 2) {
        r = r * StripA(session, 1, o, k) / StripA(session, 1, o, k + 1);
        r = r * StripB(session, 1, o, k) / StripB(session, 1, o, k + 1);
    }
    return r;
}

double StripLgSum(const Session& session, int o)
{
    const TestData& d = session.Test;
    const int n = d.ReflectionCount;
    double sum = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i) {
        double p = StripA(session, i, o, 1) * StripB(session, i, o, 1)
            / static_cast<double>(d.Distances(i, o));
        for (int k = 2; k <= n - 1; k += 2) {
            p = p * StripA(session, i, o, k + 1) / StripA(session, i, o, k);
            p = p * StripB(session, i, o, k + 1) / StripB(session, i, o, k);
        }
        p = p / StripA(session, i, o, n);
        sum += static_cast<double>(d.Rates(i)) * Lg(static_cast<float>(p));
    }
    return sum;
}

double StripGeomDistance(const Session& session, int o)
{
    return StripGeomDistanceOf(session, 1, o);
}

double StripGeomDistanceRated(const Session& session, int o)
{
    const TestData& d = session.Test;
    double s = 0.0;
    for (int i = 1; i <= d.PumpCount; ++i)
        s += static_cast<double>(d.Rates(i)) * std::log(StripGeomDistanceOf(session, i, o));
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
    return RangeOver(session, -1e30f, [&](int o) { return RateLgImageRatioSum(session, o); });
}

ValueRange ImageProductRange(const Session& session)
{
    return RangeOver(session, -1e30f,
        [&](int o) { return schema::ImageDistance(session, 1, o) * session.Test.Distances(1, o); });
}

ValueRange EquivDistanceImageRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return EquivDistanceImage(session, o); });
}

ValueRange StripRatioRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripImageRatio(session, o); });
}

ValueRange StripLgSumRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripLgSum(session, o); });
}

ValueRange StripGeomDistanceRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripGeomDistance(session, o); });
}

ValueRange StripGeomDistanceRatedRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripGeomDistanceRated(session, o); });
}

ValueRange StripMixedSumRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripMixedSum(session, o); });
}

ValueRange StripAltSumRange(const Session& session)
{
    return RangeOver(session, -1e30f, [&](int o) { return StripAltSum(session, o); });
}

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
            const float v = StepRateLgDistanceAt(session, o, j);
            if (!std::isfinite(v))
                continue;
            if (v < range.Min)
                range.Min = v;
            if (v > range.Max)
                range.Max = v;
        }
    }
    return range;
}

} // namespace quelmora::sums
