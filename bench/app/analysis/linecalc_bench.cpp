// The straight-line calculation follows the mouse: one CalcLineParams on "s - lg(t)" for a strip
// closed by a third boundary ("Theis-I-II-II", up to 8N image distances with N = 20), and the
// composite least-squares line over 20 wells x 5,000 times.

#include "app/plot/linecalc.h"
#include "bench/app/plot/largetest.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

void CrossStripLine(benchmark::State& state)
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = 1;
    d.Rates.Redim(1);
    d.Rates(1) = 1000.0f;
    d.Distances.Redim(1, 1);
    d.Distances(1, 1) = 30.0f;
    d.PumpBoundDist.Redim(1);
    d.PumpBoundDist(1) = 40.0f;
    d.ObsBoundDist.Redim(1);
    d.ObsBoundDist(1) = 60.0f;
    d.PumpBoundDist2.Redim(1);
    d.PumpBoundDist2(1) = 80.0f;
    d.ObsBoundDist2.Redim(1);
    d.ObsBoundDist2(1) = 90.0f;
    d.StripWidth = 200.0f;
    d.ReflectionCount = 20;
    s.Analysis.SchemeKey = "Theis-I-II-II";
    s.Analysis.PlotName = "s - lg(t)";
    float b = 1.0f;
    for (auto _ : state) {
        linecalc::CalcLineParams(s, 1, 0.5f, b);
        b = b == 1.0f ? 1.5f : 1.0f;
        benchmark::DoNotOptimize(s.Params.Transmissivity);
    }
}
BENCHMARK(CrossStripLine)->Unit(benchmark::kMicrosecond);

void CompositeFit(benchmark::State& state)
{
    Session s;
    bench::FillLargeTest(s);
    s.Analysis.PlotName = "s - lg(t / r ^ 2)";
    const plot::PlotFrame frame;
    for (auto _ : state)
        benchmark::DoNotOptimize(linecalc::FitLineComposite(s, frame, -8.0f, 2.0f));
}
BENCHMARK(CompositeFit)->Unit(benchmark::kMillisecond);

} // namespace
