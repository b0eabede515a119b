// One point of each Laplace-domain solution at the default solver options (RERRH 1E-6,
// RERRNR 1E-9, RERRSUM 1E-7, XMAX 3000, N = 8; for the horizontal well RERRNR 1E-10, XMAX 30).
#include "core/solutions/dorv2.h"
#include "core/solutions/dorv3.h"
#include "core/solutions/dualporosity.h"
#include "core/solutions/horwell.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelmora;

Session MakeSession(const char* key, int variant)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    for (auto* a : { &t.PumpScreenDepth, &t.PumpScreenLength, &t.ObsScreenDepth, &t.ObsScreenLength,
             &t.ObsBoundDist2 })
        a->Redim(1);
    t.WellRadii.Redim(2);
    t.VerticalOffsets.Redim(1, 1);
    t.Thickness = 20.0f;
    t.PumpScreenDepth(1) = 12.0f;
    t.PumpScreenLength(1) = 8.0f;
    t.ObsScreenDepth(1) = 6.0f;
    t.ObsScreenLength(1) = 2.0f;
    t.ObsBoundDist2(1) = 2.0f;
    t.WellRadii(1) = 0.1f;
    t.WellRadii(2) = 0.05f;
    t.AquitardThickness = 5.0f;
    t.Aquitard2Thickness = 8.0f;
    t.VerticalOffsets(1, 1) = 2.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 10.0f;
    p.VerticalConductivity = 2.0f;
    p.Diffusivity = 1e4f;
    p.Storativity = 1e-3f;
    p.SpecificYield = 0.1f;
    p.Storativity2 = 5e-5f;
    p.AquitardStorage = 2e-4f;
    p.Aquitard2Storage = 5e-4f;
    p.LeakageFactor = 300.0f;
    p.LeakageFactor2 = 200.0f;
    p.Transmissivity2 = 5.0f;
    p.CasingRadius = 0.1f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = "TB";
    return s;
}

// Partially penetrating line sink, confined layer (series to RERRH) and water table.
void BM_PartialPenetrationConfined(benchmark::State& state)
{
    const Session s = MakeSession("Line-II-II", 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(dorv2::Dorv2Drawdown(s, 1, 1, 2.5f, 10.0f));
}
BENCHMARK(BM_PartialPenetrationConfined);

void BM_PartialPenetrationWaterTable(benchmark::State& state)
{
    Session s = MakeSession("Unconf", 4);
    s.Solver.Values[2] = state.range(0) == 0 ? 1e-7 : 1e-15;
    for (auto _ : state)
        benchmark::DoNotOptimize(dorv2::Dorv2Drawdown(s, 1, 1, 2.5f, 10.0f));
}
BENCHMARK(BM_PartialPenetrationWaterTable)->Arg(0)->Arg(1);

// Well with storage and skin: "Theis" at an observation well and in the well, a partially
// penetrating well in a confined layer and in a water-table aquifer.
void BM_WellStorage(benchmark::State& state)
{
    static const char* keys[] = { "Theis", "Theis", "Line-II-II", "Unconf" };
    static const int variants[] = { 1, 2, 5, 8 };
    const auto k = static_cast<size_t>(state.range(0));
    Session s = MakeSession(keys[k], variants[k]);
    s.Flags.WellSkin = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(dorv3::Dorv3Drawdown(s, 1, 1, 1e5f, 10.0f));
}
BENCHMARK(BM_WellStorage)->DenseRange(0, 3);

// Layered leaky system (two aquitards, in aquitard 1) and fractures with slab blocks.
void BM_DualPorosity(benchmark::State& state)
{
    Session s = state.range(0) == 0 ? MakeSession("Multilayers2", 0) : MakeSession("Fracture", 0);
    s.Flags.ObservationZone = 1;
    s.Test.VerticalOffsets(1, 1) = state.range(0) == 0 ? 2.0f : 0.5f;
    if (state.range(0) == 1) {
        s.Params.Storativity2 = 1e-2f;
        s.Params.Transmissivity2 = 0.01f;
        s.Params.LeakageFactor2 = 2.0f;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(dualporosity::DualPorosityDrawdown(s, 1, 1, 1e5f, 10.0f));
}
BENCHMARK(BM_DualPorosity)->Arg(0)->Arg(1);

// Horizontal and inclined screen, piezometer 3 m along and 2 m across the well.
void BM_HorizontalWell(benchmark::State& state)
{
    Session s = MakeSession("HorWell", 1);
    s.Solver.Values = { 1e-6, 1e-10, 1e-7, 30.0, 8.0 };
    s.Test.Thickness = 10.0f;
    s.Test.PumpScreenDepth(1) = 5.0f;
    s.Test.PumpScreenLength(1) = 20.0f;
    s.Test.ObsScreenDepth(1) = 3.0f;
    s.Params.ExtraParam = state.range(0) == 0 ? 0.0f : 10.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(horwell::HorizontalWellDrawdown(s, 1, 1, 0.1f, 3.6055513f));
}
BENCHMARK(BM_HorizontalWell)->Arg(0)->Arg(1);

} // namespace
