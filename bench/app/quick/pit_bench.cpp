// The pit window's recompute without the window: the inflow of every aquifer kind with every
// boundary kind at the window's design values (at most 1 ms each), and the infiltration radius
// with a tiny infiltration rate, where the radius lies millions of metres out (at most 10 ms).

#include "app/quick/pit.h"

#include <benchmark/benchmark.h>

using namespace quelmora::quick;

namespace {

void BM_PitInflow(benchmark::State& state)
{
    PitInputs in;
    in.aquifer = static_cast<int>(state.range(0));
    in.boundary = static_cast<int>(state.range(1));
    in.ro = 30; // the design ro of 100 leaves no room for Lo = 100
    for (auto _ : state)
        benchmark::DoNotOptimize(PitInflow(in, 0));
}
BENCHMARK(BM_PitInflow)
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } })
    ->Unit(benchmark::kMicrosecond);

void BM_InfiltrationRadius(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(InfiltrationRadius(1e-12, 1, 30, 100, 10));
}
BENCHMARK(BM_InfiltrationRadius)->Unit(benchmark::kMicrosecond);

} // namespace
