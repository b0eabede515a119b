// One keystroke's computation in the function calculator: W(u, b) and Fb(u, b) each run an
// adaptive quadrature of up to 1000 intervals, F(u, b) and Fs(u, b) one inside the core; the
// trigonometric tab is closed-form.

#include "app/tools/funccalc.h"

#include <benchmark/benchmark.h>

using namespace quelmora;
using namespace quelmora::tools;

namespace {

void BM_LeakyW(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(WubText(session, 1e-4f, 0.01f));
}
BENCHMARK(BM_LeakyW);

void BM_Boulton(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(BoultonText(session, 1.0f, 1.0f));
}
BENCHMARK(BM_Boulton);

void BM_BigWell(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(BigWellText(session, 1.0f, 1.0f));
}
BENCHMARK(BM_BigWell);

void BM_TrigonometricTab(benchmark::State& state)
{
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(TrigTexts(session, 0.5));
}
BENCHMARK(BM_TrigonometricTab);

} // namespace
