// Saving a plot and restoring it on a large test, 20 observation wells x 5,000 times: Save plot
// (description, tables, settings and state files) at most 100 ms; restoring it (the snapshot
// checked and copied back, the test reopened, the plot choice's and the axes' redraws) at most
// 200 ms.

#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "bench/app/offscreenapp.h"
#include "tests/support/tempfolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace quelmora;

namespace {

// Writes a test as text files into a temporary folder, opens it in the main window and times
// saving and restoring one plot there. Both benchmarks share a single fixture, built on first use,
// so the session, the window and the recorded messages carry over from one to the other. Failures
// are looked for after the timed loops.
constexpr int Wells = 20;
constexpr int Times = 5000;

void WriteLargeTest(const quelmora::testing::TempFolder& f)
{
    std::string header
        = "\"Large\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n" + std::to_string(Wells) + "\r\n";
    // Geometry and radius start with one value ahead of the 20 per-well ones, so their lines hold
    // 21 numbers where the distance line holds 20.
    std::string dist, geometry = " 0", radius = " .1";
    for (int j = 1; j <= Wells; ++j) {
        header += "\"W" + std::to_string(j) + "\"\r\n";
        dist += " " + std::to_string(5 * j);
        geometry += "  0";
        radius += "  .05";
    }
    header += std::to_string(Times) + " , 0 , 20\r\n";
    std::string dd;
    for (int k = 1; k <= Times; ++k) {
        dd += " " + std::to_string(0.001 * k);
        // std::to_string keeps six decimals, so the 0.0001 step between times survives: well 1
        // reads 0.110100 in the first row and well 20 reads 0.800000 in the last.
        for (int j = 1; j <= Wells; ++j)
            dd += "  " + std::to_string(0.1 + 0.0001 * k + 0.01 * j);
        dd += "\r\n";
    }
    f.Write("large.oat", header);
    f.Write("type.at", " 0  0  0  0 \r\n");
    f.Write("dd_p.at", dd);
    f.Write("q.at", " 500  0 \r\n");
    f.Write("distwell.at", dist + "\r\n");
    f.Write("distbnd.at", geometry + "\r\n");
    f.Write("screen.at", geometry + "\r\n");
    f.Write("radius.at", radius + "\r\n");
    f.Write("width.at", " 0  20  20 \r\n");
}

struct Fixture
{
    Fixture()
    {
        // Qt needs the application object before any widget, so it comes ahead of the window.
        app = bench::OffscreenApplication("bench_saved_plots");
        services = std::make_unique<platform::RecordingServices>();
        Session& s = platform::AppSession();
        s.Folders.AppFolder = appFolder.path();
        s.Folders.ResourceFolder = appFolder.path();
        WriteLargeTest(test);
        main = std::make_unique<MF>();
        platform::SetMainWindow(main.get());
        main->resize(1200, 800);
        main->show();
        main->Load(test.path() + "large.oat");
        QCoreApplication::processEvents();
        // Saved once here so that RestorePlot has a plot to load even when a benchmark filter runs
        // it alone.
        main->SavePlot("bench.sat");
    }
    ~Fixture()
    {
        // The window is destroyed while the application, the services and both folders still
        // exist; the registered pointer is cleared next so that it does not dangle.
        main.reset();
        platform::SetMainWindow(nullptr);
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<platform::RecordingServices> services;
    quelmora::testing::TempFolder appFolder, test;
    std::unique_ptr<MF> main;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void SavePlot(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.main->SavePlot("bench.sat");
    // The recorded messages are not emptied between benchmarks, so one raised while the fixture
    // loaded the test also marks this run as failed.
    if (!f.services->Messages->Messages.empty())
        state.SkipWithError(f.services->Messages->Messages[0].Shown().c_str());
}
BENCHMARK(SavePlot)->Unit(benchmark::kMillisecond);

void RestorePlot(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.main->LoadPlotFromList("bench.sat");
        benchmark::DoNotOptimize(f.main->PlotWindow());
    }
    // A message left by an earlier SavePlot run counts as a failure here too.
    if (!f.main->PlotWindow() || !f.services->Messages->Messages.empty())
        state.SkipWithError("the saved plot was not restored");
}
BENCHMARK(RestorePlot)->Unit(benchmark::kMillisecond);

} // namespace
