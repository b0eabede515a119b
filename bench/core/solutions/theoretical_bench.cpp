// A "Theis" curve of 1,000 points on "s - lg(t)" for 5 pumping wells with 3 rate steps each:
// 15,000 well-function terms with their superposition.

#include "core/solutions/theoretical.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelmora;

Session TheisCurveSession()
{
    constexpr int pumps = 5;
    constexpr int steps = 3;
    Session s;
    TestData& t = s.Test;
    t.PumpCount = pumps;
    t.ObsCount = 1;
    t.Rates.Redim(pumps);
    t.RateStepCounts.Redim(pumps);
    t.RateStepRates.Redim(pumps, steps);
    t.RateStepEnds.Redim(pumps, steps);
    t.Distances.Redim(pumps, 1);
    t.VerticalOffsets.Redim(pumps, 1);
    t.WellRadii.Redim(pumps + 1);
    t.PumpDuration = 10.0f;
    for (int i = 1; i <= pumps; ++i) {
        t.Rates(i) = 500.0f;
        t.RateStepCounts(i) = steps;
        for (int k = 1; k <= steps; ++k) {
            t.RateStepRates(i, k) = 400.0f + 100.0f * static_cast<float>(k);
            t.RateStepEnds(i, k) = 0.001f * static_cast<float>(k);
        }
        t.RateStepEnds(i, steps) = 10.0f;
        t.Distances(i, 1) = 20.0f * static_cast<float>(i);
        t.WellRadii(i) = 0.1f;
    }
    s.Params.Transmissivity = 100.0f;
    s.Params.Storativity = 1e-3f;
    s.Params.Diffusivity = 1e5f;
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

void TheisCurve(benchmark::State& state)
{
    Session s = TheisCurveSession();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int j = 0; j < 1000; ++j) {
            // lg t from -2.5 to 0.5: every point lies beyond the second step end, so all three
            // steps of every well are superposed.
            float x = -2.5f + 0.003f * static_cast<float>(j);
            sum += schema::TheoreticalValue(s, 1, x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 5 * 3);
}

// The same curve with the scheme resolved once for all its points.
void TheisCurveResolvedOnce(benchmark::State& state)
{
    Session s = TheisCurveSession();
    for (auto _ : state) {
        const schema::ResolvedScheme scheme = schema::ResolveScheme(s.Analysis);
        float sum = 0.0f;
        for (int j = 0; j < 1000; ++j) {
            float x = -2.5f + 0.003f * static_cast<float>(j);
            sum += schema::TheoreticalValue(s, scheme, 1, x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 5 * 3);
}

} // namespace

BENCHMARK(TheisCurve)->Unit(benchmark::kMicrosecond);
BENCHMARK(TheisCurveResolvedOnce)->Unit(benchmark::kMicrosecond);
