// The type-curve mode builds a curve when it is entered or the well changes, and moves it on
// every arrow key: "Line-I-I" in a layer ("TB", N = 20, variants 0 and 2) spread over the cores
// and on one, "Leaky" with its quadrature per point, and a move over the 530 segments of
// "lg(s) - lg(r)".

#include "app/plot/typecurve.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

Session LayerFixture(const char* key, int variant)
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = 1;
    d.Rates.Redim(1);
    d.Rates(1) = 1000.0f;
    d.Distances.Redim(1, 1);
    d.Distances(1, 1) = 30.0f;
    d.VerticalOffsets.Redim(1, 1);
    d.VerticalOffsets(1, 1) = 2.0f;
    d.PumpScreenDepth.Redim(1);
    d.PumpScreenDepth(1) = 6.0f;
    d.ObsScreenDepth.Redim(1);
    d.ObsScreenDepth(1) = 8.0f;
    d.PumpScreenLength.Redim(1);
    d.PumpScreenLength(1) = 4.0f;
    d.ObsScreenLength.Redim(1);
    d.ObsScreenLength(1) = 4.0f;
    d.Thickness = 20.0f;
    d.ReflectionCount = 20;
    s.Params.Transmissivity = 100.0f;
    s.Params.VerticalConductivity = 5.0f;
    s.Params.Storativity = 1e-4f;
    s.Params.LeakageFactor = 300.0f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = "TB";
    s.Analysis.PlotName = "lg(s) - lg(t)";
    return s;
}

// state.range(0): the variant; state.range(1): the workers (0 = every core).
void LineLayerCurve(benchmark::State& state)
{
    const Session s = LayerFixture("Line-I-I", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto curve = typecurve::MakeTypeCurve(s, 1, static_cast<unsigned>(state.range(1)));
        benchmark::DoNotOptimize(curve.Y.data());
    }
}
BENCHMARK(LineLayerCurve)
    ->Args({ 0, 0 })
    ->Args({ 0, 1 })
    ->Args({ 2, 0 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void LeakyCurve(benchmark::State& state)
{
    const Session s = LayerFixture("Leaky", 0);
    for (auto _ : state) {
        auto curve = typecurve::MakeTypeCurve(s, 1);
        benchmark::DoNotOptimize(curve.Y.data());
    }
}
BENCHMARK(LeakyCurve)->Unit(benchmark::kMillisecond)->UseRealTime();

void MoveCurve(benchmark::State& state)
{
    Session s = LayerFixture("Leaky", 0);
    s.Analysis.PlotName = "lg(s) - lg(r)";
    const auto curve = typecurve::MakeTypeCurve(s, 1);
    std::vector<typecurve::Segment> segments;
    float dx = 0.0f;
    for (auto _ : state) {
        typecurve::MoveTypeCurve(curve, curve.Count(), dx, 0.5f, segments);
        dx += 0.01f;
        benchmark::DoNotOptimize(segments.data());
    }
}
BENCHMARK(MoveCurve)->Unit(benchmark::kMicrosecond);

} // namespace
