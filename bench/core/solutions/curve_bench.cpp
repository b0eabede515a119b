// Whole curves through the curve evaluator, each with one thread and with one per core (the
// argument): the Neuman drawdown of a screened observation well, the Boulton kernel with strip
// images ("Unconf-I-I" variant 3), one aquitard with storage ("LeakyCapasity" variant 0), the
// drawdown inside an aquitard with storage (variants 3 and 4, and variants 0, 1, 3 and 4 at the
// worst case of their parameters), two aquifers joined by an aquitard with storage (variant 1) and
// the drainage curve that runs DORV-v2 once per point, and the well held at a constant drawdown.
// The counter "per_point" is the wall time of one point of the curve.

#include "benchsessions.h"
#include "core/solutions/curveevaluator.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quelmora;

// count points of "s - lg(t)" for the observation well, lg t evenly from first to last (days).
std::vector<schema::CurvePoint> TimeCurve(int count, float first, float last)
{
    std::vector<schema::CurvePoint> points;
    for (int k = 0; k < count; ++k)
        points.push_back(
            { 1, first + (last - first) * static_cast<float>(k) / static_cast<float>(count - 1) });
    return points;
}

void Curve(
    benchmark::State& state, const Session& s, int count, float first = -3.0f, float last = 2.0f)
{
    const std::vector<schema::CurvePoint> points = TimeCurve(count, first, last);
    schema::CurveOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    // Every curve has its observation well a step further than the last one: a new geometry,
    // so no curve finds the time-independent parts of an earlier one ready.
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
    state.counters["per_point"] = benchmark::Counter(static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Neuman's solution averaged over the observation screen, 50 points: T = 10 m2/d, kz = 2 m/d,
// S = 1E-3, Sy = 0.1, m = 20 m, r = 15 m, pumping screen 8 to 16 m, observation screen 5 to 7 m
// deep; the times run over ts = T t / (S r^2) from 0.07 to 1.4E5.
void NeumanCurve50(benchmark::State& state)
{
    Session s = bench::PointSession("Unconf", 0);
    s.Params.Transmissivity = 10.0f;
    s.Params.VerticalConductivity = 2.0f;
    s.Test.Distances(1, 1) = 15.0f;
    s.Test.VerticalOffsets(1, 1) = 0.0f;
    s.Test.PumpScreenDepth(1) = 12.0f;
    s.Test.PumpScreenLength(1) = 8.0f;
    s.Test.ObsScreenDepth(1) = 6.0f;
    s.Test.ObsScreenLength(1) = 2.0f;
    Curve(state, s, 50, -5.5f, -0.5f);
}
// Boulton's kernel for the real well and every strip image, 100 points.
void UnconfStripBoultonCurve100(benchmark::State& state)
{
    Curve(state, bench::PointSession("Unconf-I-I", 3), 100);
}
// The drawdown inside the aquitard between two aquifers ("LeakyCapasity" variant 4), 20 points.
void LeakyCapasityCurve20(benchmark::State& state)
{
    Curve(state, bench::PointSession("LeakyCapasity", 4), 20);
}
// One aquitard with storage ("LeakyCapasity" variant 0), 50 points: r = 50 m, B = 300 m,
// S = 1E-3 and S' = 2E-3; tau = T t / (S r^2) from 0.04 (u = 6) to 4000.
void LeakyCapasityCurve50(benchmark::State& state)
{
    Session s = bench::PointSession("LeakyCapasity", 0);
    s.Params.AquitardStorage = 2e-3f;
    Curve(state, s, 50);
}
// The drawdown 4 m into a 5 m aquitard with storage over one aquifer ("LeakyCapasity" variant 3),
// 50 points: the aquifer and aquitard of LeakyCapasityCurve50.
void AquitardDepthCurve50(benchmark::State& state)
{
    Session s = bench::PointSession("LeakyCapasity", 3);
    s.Params.AquitardStorage = 2e-3f;
    Curve(state, s, 50);
}
// The drawdown 4 m into a 5 m aquitard with storage between two aquifers ("LeakyCapasity"
// variant 4), 50 points: the aquifer and aquitard of LeakyCapasityCurve50, B2 = 200 m and
// S2 = 1E-3.
void TwoAquiferDepthCurve50(benchmark::State& state)
{
    Session s = bench::PointSession("LeakyCapasity", 4);
    s.Params.AquitardStorage = 2e-3f;
    Curve(state, s, 50);
}
// The pumped one of two aquifers joined by an aquitard with storage ("LeakyCapasity" variant 1),
// 50 points: the same aquifer and aquitard, B2 = 200 m and S2 = 1E-3.
void TwoAquiferCurve50(benchmark::State& state)
{
    Session s = bench::PointSession("LeakyCapasity", 1);
    s.Params.AquitardStorage = 2e-3f;
    Curve(state, s, 50);
}
// The worst case of the drawdown inside the aquitard over r / B 0.05..1 and S' / S 1..1E6: the
// longest leakage factor and the most aquitard storage (r = 50 m, B = 1000 m, S = 1E-4, S' = 100),
// where the aquifer's drawdown integrated over x needs the most ranges; the drawdown 0.5 m into the
// 5 m aquitard, 50 points from tau = 2.5E-3 (lg t = -5) to 2.5E4 (lg t = 2), one aquifer (variant
// 3) and two (variant 4, B2 = 150 m, S2 = 2E-4).
Session DepthSeriesWorstCase(int variant)
{
    Session s = bench::PointSession("LeakyCapasity", variant);
    s.Params.Storativity = 1e-4f;
    s.Params.Storativity2 = 2e-4f;
    s.Params.LeakageFactor = 1000.0f;
    s.Params.LeakageFactor2 = 150.0f;
    s.Params.AquitardStorage = 100.0f;
    s.Test.VerticalOffsets(1, 1) = 0.5f;
    return s;
}
void AquitardDepthWorstCurve50(benchmark::State& state)
{
    Curve(state, DepthSeriesWorstCase(3), 50, -5.0f, 2.0f);
}
void TwoAquiferDepthWorstCurve50(benchmark::State& state)
{
    Curve(state, DepthSeriesWorstCase(4), 50, -5.0f, 2.0f);
}
// The aquifers' own drawdowns at that worst case: one aquifer (variant 0) and the pumped one of
// two (variant 1), where the integral over x would need up to millions of ranges early.
void LeakyCapasityWorstCurve50(benchmark::State& state)
{
    Curve(state, DepthSeriesWorstCase(0), 50, -5.0f, 2.0f);
}
void TwoAquiferWorstCurve50(benchmark::State& state)
{
    Curve(state, DepthSeriesWorstCase(1), 50, -5.0f, 2.0f);
}
// Variant 1 where its early points have few enough ranges for the quadrature over x but run its
// whole budget of halvings before the inversion takes them: r / B 1 (B = 50 m), S' / S = 1E5.
void TwoAquiferBudgetCurve50(benchmark::State& state)
{
    Session s = DepthSeriesWorstCase(1);
    s.Params.LeakageFactor = 50.0f;
    s.Params.AquitardStorage = 10.0f;
    Curve(state, s, 50, -5.0f, 2.0f);
}
// The evaluator's own cost: 50 "Theis" points of well-function terms.
void TheisCurve50(benchmark::State& state) { Curve(state, bench::PointSession("Theis", 0), 50); }
// One run of DORV-v2 per point with the default unsaturated zone, 50 points.
void DrainageCurve50(benchmark::State& state)
{
    const bench::Folder test;
    Curve(state, bench::DrainageSession(test.path()), 50);
}

// The well held at a constant drawdown, 52 times with lg t from -4 to 1.1 days: rw 0.1 m, sw 3 m,
// T 50 m2/d, S 2E-4 (a 250000 m2/d), the observation well at 20 m; the homogeneous aquifer
// (variant 0), the leaky one with B 100 m (variant 2), and a zone 0.5 m thick of T2 10 m2/d,
// a2 50000 m2/d around the well, seen beyond it (variant 4, 20 m) and inside it (variant 5,
// 0.4 m).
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

void ConstantHeadCurve(benchmark::State& state, int variant, float distance)
{
    Curve(state, ConstantHeadSession(variant, distance), 52, -4.0f, 1.1f);
}
void ConstantHeadCurve52(benchmark::State& state) { ConstantHeadCurve(state, 0, 20.0f); }
void ConstantHeadLeakyCurve52(benchmark::State& state) { ConstantHeadCurve(state, 2, 20.0f); }
void ConstantHeadZoneBeyondCurve52(benchmark::State& state) { ConstantHeadCurve(state, 4, 20.0f); }
void ConstantHeadZoneInsideCurve52(benchmark::State& state) { ConstantHeadCurve(state, 5, 0.4f); }

const int AllCores = static_cast<int>(schema::CurveThreads(0, 1000));

BENCHMARK(NeumanCurve50)->Arg(1)->Arg(AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnconfStripBoultonCurve100)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(LeakyCapasityCurve20)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(LeakyCapasityCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(AquitardDepthCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(TwoAquiferDepthCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(AquitardDepthWorstCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TwoAquiferDepthWorstCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LeakyCapasityWorstCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TwoAquiferWorstCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TwoAquiferBudgetCurve50)
    ->Arg(1)
    ->Arg(AllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TwoAquiferCurve50)->Arg(1)->Arg(AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TheisCurve50)->Arg(1)->Arg(AllCores)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DrainageCurve50)->Arg(1)->Arg(AllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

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
