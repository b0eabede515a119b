// The radial grid window with 200 columns and 100 layers, every cell in its own colour: one full
// redraw (every record read and every cell drawn, the well column with it), and the painting of
// one cell by Shift and an arrow key (write, redraw of the two cells and their layer bars).

#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/radialgrid/f_grid.h"
#include "bench/app/offscreenapp.h"
#include "tests/support/tempfolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

constexpr int Columns = 200;
constexpr int Layers = 100;

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_grid_window");
        platform::AppSession().Folders.AppFolder = appFolder.path();
        radialgrid::RadialGrid g;
        g.NR = Columns;
        g.NZ = Layers;
        g.dx.Redim(Columns);
        g.dz.Redim(Layers);
        for (int i = 1; i <= Columns; ++i)
            g.dx(i) = 0.1f * static_cast<float>(i);
        for (int i = 1; i <= Layers; ++i)
            g.dz(i) = 2.0f;
        radialgrid::WellFlags flags;
        flags.Redim(Layers);
        for (int r = 40; r <= 60; ++r) {
            flags(radialgrid::FlagWell, r) = 1;
            flags(radialgrid::FlagScreen, r) = r > 45;
        }
        radialgrid::SaveGridFiles(model.path(), g, flags, std::nullopt);
        std::vector<radialgrid::BlockRecord> records;
        for (uint32_t i = 0; i < Columns * Layers; ++i)
            records.push_back({ static_cast<float>(i), (i * 40503u) & 0xFFFFFFu });
        amodel::WriteBlockFile(model.path() + "head.bin", records);
        GridLinks links;
        links.ModelFolder = model.path();
        links.AppFolder = appFolder.path();
        window.reset(F_grid::Open(links));
        window->resize(1000, 700);
        window->Form_Resize();
    }
    std::unique_ptr<QApplication> app;
    platform::RecordingServices services;
    quelmora::testing::TempFolder model;
    quelmora::testing::TempFolder appFolder;
    std::unique_ptr<F_grid> window;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_FullRedraw(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.window->redraw();
        benchmark::DoNotOptimize(f.window->P_mesh()->ComposedImage());
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_PaintOneCell(benchmark::State& state)
{
    Fixture& f = Shared();
    int step = 0;
    for (auto _ : state) {
        // Right along layer 1 and back, painting the cell each key leaves.
        f.window->P_mesh_KeyDown((step++ / (Columns - 1)) % 2 == 0 ? 39 : 37, 1);
    }
}
BENCHMARK(BM_PaintOneCell)->Unit(benchmark::kMicrosecond);

} // namespace
