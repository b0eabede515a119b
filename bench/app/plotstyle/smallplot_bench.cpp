// One redraw of a small plot window (axes, lines, circles and symbols of every well) for a
// large test, 20 observation wells x 5,000 times on "s - lg(t)", offscreen: at most 20 ms.

#include "app/platform/appstate.h"
#include "app/plotstyle/f_plot_v.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/plot/largetest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_small_plot");
        bench::LargeTestSession(folder.path());
        // Line, circle and symbol on for every well.
        std::string styles;
        for (int i = 1; i <= bench::Wells; ++i)
            styles += " 1  1  1  10  255  0  10  1  16711680  1  4  65280 \r\n";
        folder.Write("curve_s.at", styles);
        window = std::make_unique<F_plot_v>(QStringLiteral("s - lg(t)"));
        window->setWindowTitle(QStringLiteral("s - lg(t)"));
        window->resize(640, 480);
        window->minmaxX();
        window->minmaxY();
        window->LayoutPlot();
    }
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<F_plot_v> window;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void BM_SmallPlotRedraw(benchmark::State& state)
{
    F_plot_v& w = *TheFixture().window;
    for (auto _ : state) {
        w.Plot();
        w.drawplot();
    }
}
BENCHMARK(BM_SmallPlotRedraw)->Unit(benchmark::kMillisecond);

} // namespace
