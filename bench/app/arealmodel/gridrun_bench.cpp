// The run over the model grid with its results file: 100 x 100 blocks of five Theis wells with
// two rate steps each and ten times (BM_GridRunTheis), and 50 x 50 blocks of a "Leaky" model, a
// quadrature per term, five times (BM_GridRunLeaky); both on 1, 2, 4 and 8 threads.

#include "app/arealmodel/gridrun.h"
#include "bench/app/arealmodel/fivewells.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

struct FiveWells : bench::FiveWellModel
{
    Session session;
    amodel::GridRunJob job;

    FiveWells(const char* key, int n, int times)
    {
        std::string runtime
            = " .1  10  " + std::to_string(times) + " \r\n " + std::to_string(times) + " \r\n";
        for (int t = 1; t <= times; ++t)
            runtime += " " + std::to_string(t) + "\r\n";
        folder.Write("runtime.am", runtime);
        amodel::PointModel& m = model;
        session.Analysis.SchemeKey = key;
        session.Test.Thickness = 45;
        // The aquitard of "Leaky": without it the leakage factor is 0 and no point is evaluated.
        session.Test.AquitardThickness = 10;
        session.Test.InitialHead = 50;
        amodel::InputTimeModel(session, m);
        job.Colour = amodel::GridPlot(session, m, 8421440);
        job.Grid = { n, n, 2000.0f / static_cast<float>(n), 1000.0f / static_cast<float>(n), 0, 0 };
        job.Times = { 0 };
        for (int t = 1; t <= times; ++t)
            job.Times.push_back(static_cast<float>(t));
        for (int i = 1; i <= 5; ++i) {
            amodel::GridWell w { m.WellX(i), m.WellY(i), 0, 0 };
            amodel::FindWellBlock(job.Grid, w.X, w.Y, w.Ix, w.Iy);
            job.Wells.push_back(w);
        }
    }
};

void Run(benchmark::State& state, const char* key, int n, int times)
{
    FiveWells f(key, n, times);
    amodel::GridRunOptions o;
    o.Threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            amodel::ComputeGridResults(f.session, f.model, f.job, f.folder.path() + "dd0.bin", o));
}

void BM_GridRunTheis(benchmark::State& state) { Run(state, "Theis", 100, 10); }
BENCHMARK(BM_GridRunTheis)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GridRunLeaky(benchmark::State& state) { Run(state, "Leaky", 50, 5); }
BENCHMARK(BM_GridRunLeaky)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
