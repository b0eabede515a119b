// Whole curves of the well held at a constant drawdown through the curve evaluator, each with one
// thread and with one per core (the argument): rw 0.1 m, sw 3 m, T 50 m2/d, S 2E-4
// (a 250000 m2/d), 52 times with lg t from -4 to 1 days, the observation well at 20 m; the
// homogeneous aquifer (variant 0), the leaky one with B 100 m (variant 2), and a zone 0.5 m
// thick around the well of T2 10 m2/d, a2 50000 m2/d, seen beyond it (variant 4, 20 m) and
// inside it (variant 5, 0.4 m). The counter
// "per_point" is the wall time of one point of the curve.

#include "benchsessions.h"
#include "core/solutions/curveevaluator.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace quelmora;

Session ConstantHeadSession(int variant, float distance)
{
    Session s = bench::PointSession("Constant head", variant);
    s.Test.ConstHeadDrawdowns.Redim(1);
    s.Test.ConstHeadDrawdowns(1) = 3.0f;
    s.Test.Distances(1, 1) = distance;
    AquiferParams& p = s.Params;
    p.Transmissivity = 50.0f;
    p.Storativity = 2e-4f;
    p.Diffusivity = 250000.0f;
    p.Transmissivity2 = 10.0f;
    p.Diffusivity2 = 50000.0f;
    p.SkinThickness = 0.5f;
    p.LeakageFactor = 100.0f;
    return s;
}

void Curve(benchmark::State& state, const Session& s)
{
    constexpr int Count = 52;
    std::vector<schema::CurvePoint> points;
    for (int k = 0; k < Count; ++k)
        points.push_back({ 1, -4.0f + 0.1f * static_cast<float>(k) });
    schema::CurveOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    // Every curve has its observation well a step further than the last one, as the other
    // curve benchmarks have.
    Session moved = s;
    float& distance = moved.Test.Distances(1, 1);
    for (auto _ : state) {
        distance = std::nextafter(distance, HUGE_VALF);
        const schema::CurveValues curve = schema::EvaluateCurve(moved, points, options);
        for (float v : curve.values)
            if (v == InvalidPoint) {
                state.SkipWithError("a point without a value");
                return;
            }
        benchmark::DoNotOptimize(curve.values.data());
    }
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(Count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ConstantHeadCurve52(benchmark::State& state) { Curve(state, ConstantHeadSession(0, 20.0f)); }
void ConstantHeadLeakyCurve52(benchmark::State& state)
{
    Curve(state, ConstantHeadSession(2, 20.0f));
}
void ConstantHeadZoneBeyondCurve52(benchmark::State& state)
{
    Curve(state, ConstantHeadSession(4, 20.0f));
}
void ConstantHeadZoneInsideCurve52(benchmark::State& state)
{
    Curve(state, ConstantHeadSession(5, 0.4f));
}

const int AllCores = static_cast<int>(schema::CurveThreads(0, 1000));

BENCHMARK(ConstantHeadCurve52)->Arg(1)->Arg(AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConstantHeadLeakyCurve52)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ConstantHeadZoneBeyondCurve52)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ConstantHeadZoneInsideCurve52)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
