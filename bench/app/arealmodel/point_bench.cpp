// The value of the areal model at a point, five Theis wells of two rate steps each: the whole
// calculation with its file reads (BM_CalcPointValue), and one prepared point moved and evaluated
// as the grid run does it for every block (BM_PreparedPoint).

#include "app/arealmodel/pointcalc.h"
#include "core/testdata/session.h"
#include "tests/support/tempfolder.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

struct FiveWells
{
    quelmora::testing::TempFolder folder;
    amodel::PointModel model;
    Session session;

    FiveWells()
    {
        folder.Write("param.am",
            " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n"
            " 100\r\n 30\r\n");
        folder.Write("z.am", " 22.5 \r\n");
        folder.Write("runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n 1\r\n 10\r\n");
        amodel::PointModel& m = model;
        m.Folder = folder.path();
        m.WellCount = 5;
        for (auto* a :
            { &m.WellX, &m.WellY, &m.WellRadius, &m.WellDepth, &m.WellScreen, &m.WellRate })
            a->Redim(5);
        m.WellVarRate.Redim(5);
        for (int i = 1; i <= 5; ++i) {
            m.WellX(i) = 300.0f + 150.0f * static_cast<float>(i);
            m.WellY(i) = 400.0f + 40.0f * static_cast<float>(i % 3);
            m.WellRadius(i) = 0.1f;
            m.WellRate(i) = 500.0f;
            m.WellVarRate(i) = 1;
            folder.Write(amodel::RateFileName(i), " 2 \r\n 500  1\r\n 800  10\r\n");
        }
        m.LayerThickness[1] = 45;
        m.ModelThickness = 45;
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
