// The keys of value reading on a large test, 20 observation wells x 5,000 times on "s - lg(t)":
// one step of the cross-hair with its readouts and the highlighted table cell (at most 1 ms),
// and Ctrl+End switching every point from the first time to the last (at most 50 ms).

#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/plot/largetest.h"
#include "bench/app/plot/tablewindow.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_plot_modes");
        bench::LargeTestSession(folder.path());
        main = std::make_unique<QMainWindow>();
        grid = bench::ShowTableMainWindow(*main);
        plot = bench::ShowPlotOverTable(grid);
        plot->Menu_Value();
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QMainWindow> main;
    QTableView* grid = nullptr;
    std::unique_ptr<F_plot> plot;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// Right until the last time, then back to the first.
void BM_ValueReadingKey(benchmark::State& state)
{
    Fixture& f = Shared();
    f.plot->Frame().CurTime = 1;
    for (auto _ : state) {
        int key = f.plot->Frame().CurTime >= bench::Times ? plot::keys::Home : plot::keys::Right;
        if (key == plot::keys::Home)
            f.plot->Frame().CurTime = 1;
        else
            f.plot->KeyDown(key, 0);
    }
}
BENCHMARK(BM_ValueReadingKey)->Unit(benchmark::kMicrosecond);

// Ctrl+End from the first time, then Shift+End to switch them back.
void BM_ExcludeToEnd(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.plot->Frame().CurTime = 1;
        f.plot->PictG_KeyDown(plot::keys::End, plot::CtrlKey);
        state.PauseTiming();
        f.plot->PictG_KeyDown(plot::keys::End, plot::ShiftKey);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExcludeToEnd)->Unit(benchmark::kMillisecond);

} // namespace
