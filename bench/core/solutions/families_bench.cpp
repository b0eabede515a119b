// One theoretical point ("s - lg(t)", one pumping well, one step, t = 2 days) of the costliest
// branch of each family of line sinks, water-table aquifers, layered systems, heterogeneous
// aquifers and special geometries.

#include "core/solutions/theoretical.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace quelmora;

// A 20 m aquifer in a 400 m strip, the observation well 50 m from the pumping well, both 100 m
// and 130 m from the first boundary; a 6 m pumping screen and a 4 m observation screen.
Session PointSession(const std::string& key, int variant, const std::string& position = "TB")
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    for (auto* a :
        { &t.Rates, &t.PumpBoundDist, &t.PumpBoundDist2, &t.PumpScreenDepth, &t.PumpScreenLength,
            &t.ObsBoundDist, &t.ObsBoundDist2, &t.ObsScreenDepth, &t.ObsScreenLength })
        a->Redim(1);
    t.RateStepCounts.Redim(1);
    t.RateStepRates.Redim(1, 1);
    t.RateStepEnds.Redim(1, 1);
    t.Distances.Redim(1, 1);
    t.VerticalOffsets.Redim(1, 1);
    t.WellRadii.Redim(2);
    t.PumpDuration = 100.0f;
    t.Thickness = 20.0f;
    t.StripWidth = 400.0f;
    t.AquitardThickness = 5.0f;
    t.Rates(1) = 1000.0f;
    t.RateStepCounts(1) = 1;
    t.RateStepRates(1, 1) = 1000.0f;
    t.RateStepEnds(1, 1) = 100.0f;
    t.Distances(1, 1) = 50.0f;
    t.VerticalOffsets(1, 1) = 4.0f;
    t.WellRadii(1) = 0.1f;
    t.WellRadii(2) = 0.05f;
    t.PumpBoundDist(1) = 100.0f;
    t.ObsBoundDist(1) = 130.0f;
    t.ObsBoundDist2(1) = 30.0f;
    t.PumpScreenDepth(1) = 8.0f;
    t.PumpScreenLength(1) = 6.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 100.0f;
    p.Storativity = 1e-3f;
    p.Diffusivity = 1e5f;
    p.VerticalConductivity = 2.0f;
    p.SpecificYield = 0.1f;
    p.LeakageFactor = 300.0f;
    p.Transmissivity2 = 50.0f;
    p.Diffusivity2 = 4e4f;
    p.Storativity2 = 1e-3f;
    p.LeakageFactor2 = 200.0f;
    p.AquitardConductivity = 0.01f;
    p.AquitardStorage = 1e-4f;
    p.Aquitard2Storage = 1e-4f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = position;
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

void OnePoint(benchmark::State& state, Session s)
{
    float probe = 0.3f;
    if (!(schema::TheoreticalValue(s, 1, probe) > 0.0f)) {
        state.SkipWithError("the point has no positive value");
        return;
    }
    for (auto _ : state) {
        float x = 0.3f;
        benchmark::DoNotOptimize(schema::TheoreticalValue(s, 1, x));
    }
}

// Line sinks: the image sum of a screened observation well between the top and the bottom.
void LineStripTB(benchmark::State& state) { OnePoint(state, PointSession("Line-I-I", 2)); }
// Water table: Boulton's kernel with 1000 intervals for the real well and every strip image.
void UnconfStripBoulton(benchmark::State& state) { OnePoint(state, PointSession("Unconf-I-I", 3)); }
// Aquitard storage: 20 quadratures of the depth series.
void LeakyCapasitySeries(benchmark::State& state)
{
    OnePoint(state, PointSession("LeakyCapasity", 4));
}
// Heterogeneity: the radially composite zone.
void HeteroLineRadial(benchmark::State& state) { OnePoint(state, PointSession("HeteroLine", 4)); }
// Special geometries: the horizontal fracture's nested quadrature and the horizontal well's
// quadrature over time.
void FractureHorizontal(benchmark::State& state) { OnePoint(state, PointSession("Fracture", 5)); }
void HorWellQuadrature(benchmark::State& state) { OnePoint(state, PointSession("HorWell", 3)); }

BENCHMARK(LineStripTB)->Unit(benchmark::kMillisecond);
BENCHMARK(UnconfStripBoulton)->Unit(benchmark::kMillisecond);
BENCHMARK(LeakyCapasitySeries)->Unit(benchmark::kMillisecond);
BENCHMARK(HeteroLineRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(FractureHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(HorWellQuadrature)->Unit(benchmark::kMillisecond);

} // namespace
