// One theoretical point ("s - lg(t)", one pumping well, one step, t = 2 days) of the costliest
// branch of each family of line sinks, water-table aquifers, layered systems, heterogeneous
// aquifers and special geometries.

#include "benchsessions.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace quelmora;
using bench::PointSession;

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
// Aquitard storage: the drawdown inside the aquitard between two aquifers (variant 4), one
// inversion of its Laplace transform.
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
