// The value of the areal model at a point, five Theis wells of two rate steps each: the whole
// calculation with its file reads (BM_CalcPointValue), and one prepared point moved and evaluated
// as the grid run does it for every block (BM_PreparedPoint).

#include "app/arealmodel/pointcalc.h"
#include "bench/app/arealmodel/fivewells.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

struct FiveWells : bench::FiveWellModel
{
    Session session;

    FiveWells()
    {
        folder.Write("runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n 1\r\n 10\r\n");
        session.Analysis.SchemeKey = "Theis";
        session.Test.Thickness = 45;
        session.Test.InitialHead = 50;
    }
};

void BM_CalcPointValue(benchmark::State& state)
{
    FiveWells f;
    double x = 610;
    for (auto _ : state) {
        x += 0.01;
        benchmark::DoNotOptimize(amodel::CalcPointValue(f.session, f.model, x, 455, 5, 1));
    }
}
BENCHMARK(BM_CalcPointValue)->Unit(benchmark::kMicrosecond);

void BM_PreparedPoint(benchmark::State& state)
{
    FiveWells f;
    const amodel::SavedSelection saved = amodel::PrepareCalcPoint(f.session, f.model, 610, 455);
    double x = 610;
    for (auto _ : state) {
        x += 0.01;
        amodel::MakeRObsWell(f.session, f.model, x, 455);
        amodel::DopDef(f.session, f.model, x, 455);
        benchmark::DoNotOptimize(amodel::RunSchema(f.session, f.model, 5));
    }
    amodel::SetVariantAndZone(f.session, saved);
}
BENCHMARK(BM_PreparedPoint)->Unit(benchmark::kNanosecond);

} // namespace
