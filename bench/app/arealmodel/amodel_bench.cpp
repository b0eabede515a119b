// The model window with 200 pumping and 200 observation wells spread over the 2000 m x 1000 m
// plane: one full redraw (layout, underlay, markers on plane and section, and the pictures as
// they are shown), and one mouse move over the plane with its four read-outs.

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/gridrun.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/sharedfixture.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

constexpr int Wells = 200;

void WriteLargeModel(const quelmora::testing::TempFolder& model)
{
    amodel::ArealModel m;
    for (int i = 1; i <= Wells; ++i)
        amodel::AddWellAt(
            m, 100.0f + 9.0f * static_cast<float>(i), 100.0f + 4.0f * static_cast<float>(i % 200));
    for (int i = 1; i <= Wells; ++i)
        amodel::AddObsWellAt(
            m, 50.0f + 9.5f * static_cast<float>(i), 900.0f - 4.0f * static_cast<float>(i % 150));
    for (int i = 1; i <= Wells; ++i) {
        m.ZWell(i) = m.ZWell2(i) = 22.5f;
        m.LWell(i) = m.LWell2(i) = 45.0f;
        m.ColWell(i) = (i * 40503) & 0xFFFFFF;
        m.RwWell(i) = 0.1f;
        m.RateWell(i) = 500.0f;
        m.ZObsWell(i) = m.ZObsWell2(i) = 22.5f;
        m.LObsWell(i) = m.LObsWell2(i) = 45.0f;
    }
    amodel::WriteWellFiles(m, model.path());
    amodel::WriteObsWellFiles(m, model.path());
    model.Write("layer.am", " 2000  1000  45 \r\n 50 \r\n 16777215 \r\n");
    model.Write("runtime.am", " 1  10  2 \r\n 2 \r\n 1\r\n 10\r\n");
}

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_amodel_window");
        app->setAttribute(Qt::AA_DontUseNativeDialogs);
        Session& s = platform::AppSession();
        s.Folders.AppFolder = appFolder.path();
        appFolder.Write("scale.am", "30\r\n");
        WriteLargeModel(model);
        ArealModelLinks links;
        links.ModelFolder = model.path();
        links.TestName = "large";
        links.AppFolder = appFolder.path();
        window.reset(F_amodel::Open(links));
        window->resize(1000, 700);
    }
    std::unique_ptr<QApplication> app;
    platform::RecordingServices services;
    quelmora::testing::TempFolder model;
    quelmora::testing::TempFolder appFolder;
    std::unique_ptr<F_amodel> window;
};

Fixture& Shared() { return bench::SharedFixture<Fixture>(); }

void BM_FullRedraw(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.window->Form_Resize();
        benchmark::DoNotOptimize(f.window->Plane()->ComposedImage());
        benchmark::DoNotOptimize(f.window->Cross()->ComposedImage());
    }
    state.counters["redraws"] = f.window->RedrawCount();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_MouseMoveReadOuts(benchmark::State& state)
{
    Fixture& f = Shared();
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 7.3f;
        f.window->P_Plane_MouseMove(0, 0, x, 400.0f + x / 4);
    }
}
BENCHMARK(BM_MouseMoveReadOuts)->Unit(benchmark::kMicrosecond);

// Grid results of 100 x 100 blocks in three layers, loaded on the plane.
F_Amgrid* LoadLargeGrid(Fixture& f)
{
    std::vector<amodel::BlockRecord> records(100 * 100 * 3);
    for (size_t k = 0; k < records.size(); ++k)
        records[k] = { static_cast<float>(k % 977) / 100.0f,
            static_cast<uint32_t>(k * 2654435761u) & 0xFFFFFF };
    amodel::WriteBlockFile(f.model.path() + "dd0.bin", records);
    F_Amgrid* grid = F_Amgrid::Show(f.window.get());
    for (const char* name : { "T_nx", "T_ny" }) {
        auto* box = grid->findChild<QLineEdit*>(name);
        box->selectAll();
        QTest::keyClicks(box, "100");
    }
    grid->C_load_Click();
    return grid;
}

// The grid results of 100 x 100 blocks on the plane: one redraw of every block with the
// section's level line, and the picture composed.
void BM_GridRedraw(benchmark::State& state)
{
    Fixture& f = Shared();
    F_Amgrid* grid = LoadLargeGrid(f);
    for (auto _ : state) {
        f.window->redraw();
        benchmark::DoNotOptimize(f.window->Plane()->ComposedImage());
    }
    grid->C_close_Click();
}
BENCHMARK(BM_GridRedraw)->Unit(benchmark::kMillisecond);

// One frame of the animation: the next time layer on the plane with its level line and section,
// the picture composed (50 layers should play in about 2 s).
void BM_AnimationFrame(benchmark::State& state)
{
    Fixture& f = Shared();
    F_Amgrid* grid = LoadLargeGrid(f);
    int t = 0;
    for (auto _ : state) {
        f.window->TakeVal3(t);
        t = (t + 1) % 3;
        benchmark::DoNotOptimize(f.window->Plane()->ComposedImage());
    }
    grid->C_close_Click();
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quelmora::bench::RunBenchmarksThenTearDown<Fixture>(argc, argv);
}
