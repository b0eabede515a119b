// Hot paths of the analytical core: one W(u) per call, one Neuman drawdown per point.
#include "core/solutions/delayneuman.h"
#include "core/solutions/funcspec.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace quelmora;

// W(u) over the range the solutions use, both branches alternating.
void BM_WellFunction(benchmark::State& state)
{
    std::vector<float> us;
    for (float u = 1e-6f; u < 30.0f; u *= 1.37f)
        us.push_back(u);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(funcspec::WellFunction(us[i]));
        if (++i == us.size())
            i = 0;
    }
}
BENCHMARK(BM_WellFunction);

// A partially penetrating well observed by a piezometer screen, along a type curve.
Session NeumanSession(int variant)
{
    Session s;
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.PlotName = "s - lg(t)";
    s.Params.Transmissivity = 10.0f;
    s.Params.VerticalConductivity = 2.0f;
    s.Params.Storativity = 0.001f;
    s.Params.SpecificYield = 0.1f;
    s.Test.Thickness = 20.0f;
    s.Test.PumpScreenDepth.Redim(1);
    s.Test.PumpScreenLength.Redim(1);
    s.Test.ObsScreenDepth.Redim(1);
    s.Test.ObsScreenLength.Redim(1);
    s.Test.PumpScreenDepth(1) = 12.0f;
    s.Test.PumpScreenLength(1) = 8.0f;
    s.Test.ObsScreenDepth(1) = 6.0f;
    s.Test.ObsScreenLength(1) = 2.0f;
    return s;
}

void BM_NeumanDrawdown(benchmark::State& state)
{
    const Session s = NeumanSession(static_cast<int>(state.range(0)));
    std::vector<float> times;
    for (float ts = 0.1f; ts < 1e5f; ts *= 3.0f)
        times.push_back(ts);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(delayneuman::NeumanDrawdown(s, 1, 1, times[i], 15.0f));
        if (++i == times.size())
            i = 0;
    }
}
// Variant 0 averages over the observation screen, variant 1 takes its centre point.
BENCHMARK(BM_NeumanDrawdown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
