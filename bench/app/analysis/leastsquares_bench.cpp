// The automatic least-squares search on 100 used points (4 observation wells x 25 times, drawdowns
// of T = 100 m2/day, a = 1E6 m2/day): a whole "Theis" run with the default settings and two
// Continues, and one trial of the "Leaky" model, whose well function is a quadrature per term.

#include "app/analysis/leastsquares.h"
#include "tests/app/analysis/searchfixture.h"

#include <benchmark/benchmark.h>

using namespace quelmora;
using namespace quelmora::leastsquares;

namespace {

void TheisRunWithTwoContinues(benchmark::State& state)
{
    Session s = testing::SearchSession(1, 4, 25);
    for (auto _ : state) {
        int results = 0;
        SearchCallbacks callbacks;
        callbacks.Result = [&](const SearchResult&) { ++results; };
        callbacks.Continue = [&] { return results < 3; };
        benchmark::DoNotOptimize(RunAutoMatching(s, {}, callbacks));
    }
}
BENCHMARK(TheisRunWithTwoContinues)->Unit(benchmark::kMicrosecond);

void LeakyTrial(benchmark::State& state)
{
    Session s = testing::SearchSession(1, 4, 25);
    s.Analysis.SchemeKey = "Leaky";
    const Model model(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.SumsAt(1e6f));
}
BENCHMARK(LeakyTrial)->Unit(benchmark::kMicrosecond);

} // namespace
