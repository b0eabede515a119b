// "Auto" of the rate-step window over 100,000 measured rates that step up every 500 readings and
// miss every 37th reading; with a tolerance of 5 they also jitter within it. Target: at most 5 ms.
#include "app/analysis/ratesteps.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace quelmora;

static void BM_DetectSteps(benchmark::State& state)
{
    const size_t n = 100000;
    const float tolerance = static_cast<float>(state.range(0));
    std::vector<float> times(n), rates(n);
    for (size_t j = 0; j < n; ++j) {
        times[j] = static_cast<float>(j + 1) / 1440.0f;
        rates[j] = j % 37 == 0 ? MissingValue
                               : 100.0f + 50.0f * static_cast<float>(j / 500)
                + (tolerance > 0.0f ? static_cast<float>(j % 5) : 0.0f);
    }
    size_t steps = 0;
    for (auto _ : state) {
        const auto found = ratesteps::DetectSteps(times.data(), rates.data(), n, tolerance);
        steps = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_DetectSteps)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);
