// One full redraw of the main plot, offscreen, for a large test: 20 observation wells x 5,000
// times on "s - lg(t)": axes, lines, symbols, the plotted-points file, and the refill of the main
// data table. Every resize and every edited cell costs one such redraw.

#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

using namespace quelmora;

namespace {

constexpr int Wells = 20;
constexpr int Times = 5000;

void FillLargeTest(Session& s)
{
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = Wells;
    d.TimeCount = Times;
    d.PumpTimeCount = Times;
    d.PumpNames.Redim(1);
    d.PumpNamesShown.Redim(1);
    d.PumpNames(1) = d.PumpNamesShown(1) = "PW";
    d.Rates.Redim(1);
    d.Rates(1) = 500.0f;
    d.ObsNames.Redim(Wells);
    d.ObsNamesShown.Redim(Wells);
    for (int o = 1; o <= Wells; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);
    d.Times.Redim(Times);
    d.TimesShown.Redim(Times);
    d.Drawdowns.Redim(Wells, Times);
    d.PointFlags.Redim(Wells, Times);
    for (int j = 1; j <= Times; ++j) {
        d.Times(j) = d.TimesShown(j) = 1e-3f * std::pow(1e5f, static_cast<float>(j) / Times);
        for (int o = 1; o <= Wells; ++o) {
            // Theis-like growth with the distance, every 50th point excluded.
            d.Drawdowns(o, j)
                = 0.2f * static_cast<float>(o) * std::log10(1.0f + 50.0f * d.Times(j));
            d.PointFlags(o, j) = j % 50 == 0 ? 0 : 1;
        }
    }
    d.Distances.Redim(1, Wells);
    for (int o = 1; o <= Wells; ++o)
        d.Distances(1, o) = 10.0f * static_cast<float>(o);
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "s - lg(t)";
}

struct Fixture
{
    Fixture()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_plot_window";
        static char* argv[] = { name, nullptr };
        app = std::make_unique<QApplication>(argc, argv);
        Session& s = platform::AppSession();
        s.Folders.AppFolder = folder.path();
        FillLargeTest(s);
        main = std::make_unique<QMainWindow>();
        auto* grid = new QTableView(main.get());
        grid->setObjectName(QStringLiteral("MSFGrid"));
        grid->setModel(new plot::MainTableModel(grid));
        platform::SetMainWindow(main.get());
        plot = std::make_unique<F_plot>();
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

} // namespace
