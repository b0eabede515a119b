// One full redraw of the main plot, offscreen, for a large test: 20 observation wells x 5,000
// times on "s - lg(t)": axes, lines, symbols, the plotted-points file, and the refill of the main
// data table. Every resize and every edited cell costs one such redraw; the last case adds 20
// free text labels and the axis titles.

#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/plot/largetest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

using namespace quelmora;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_plot_window");
        bench::LargeTestSession(folder.path());
        main = std::make_unique<QMainWindow>();
        auto* grid = new QTableView(main.get());
        grid->setObjectName(QStringLiteral("MSFGrid"));
        grid->setModel(new plot::MainTableModel(grid));
        platform::SetMainWindow(main.get());
        PlotWindowLinks links;
        links.DataTable = grid; // every drawing refills it, as in the main window
        plot = std::make_unique<F_plot>(std::move(links));
        plot->resize(640, 480); // a plot of about 17 x 12 cm
        plot->CreatePlot();
        plot->CaptionGraf();
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<F_plot> plot;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// Layout and drawing, as a resize runs them.
void BM_RedrawPlot(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.plot->RedrawPlot();
    state.counters["draws"] = f.plot->DrawCount();
}
BENCHMARK(BM_RedrawPlot)->Unit(benchmark::kMillisecond);

// Drawing and the data table, as an edited cell runs them.
void BM_Plot(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.plot->Plot();
}
BENCHMARK(BM_Plot)->Unit(benchmark::kMillisecond);

// The redraw with 20 free text labels put back at their world points and the axis titles shown
// (the Y title drawn upwards).
void BM_RedrawPlotWithLabels(benchmark::State& state)
{
    Fixture& f = Shared();
    f.plot->PlotSettings().AxisTitle = true;
    f.plot->CaptionGraf();
    while (f.plot->TextLabels().size() < 20)
        f.plot->StartText();
    for (auto _ : state)
        f.plot->RedrawPlot();
}
BENCHMARK(BM_RedrawPlotWithLabels)->Unit(benchmark::kMillisecond);

} // namespace
