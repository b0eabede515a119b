// The graphical methods on a large test, 20 observation wells x 5,000 times: one drag step of
// the type curve on "lg(s) - lg(t)" (match point, segments, readouts and the repaint of the plot
// area, at most 16 ms) and one key of the straight line on "s - lg(t)" (the line placed, its
// parameters and readouts, at most 2 ms). Neither redraws the data: a step that did is an error.

#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/plot/largetest.h"
#include "bench/app/plot/tablewindow.h"
#include "bench/app/sharedfixture.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace quelmora;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_graph_methods");
        Session& s = bench::LargeTestSession(folder.path());
        s.Test.WellCountKind = "Single";
        main = std::make_unique<QMainWindow>();
        grid = bench::ShowTableMainWindow(*main);
    }
    // A new plot window of `plotName` in the graphical method.
    F_plot& Enter(const std::string& plotName)
    {
        plot.reset();
        platform::AppSession().Analysis.PlotName = plotName;
        plot = bench::ShowPlotOverTable(grid);
        plot->Menu_lines();
        QCoreApplication::processEvents();
        return *plot;
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QMainWindow> main;
    QTableView* grid = nullptr;
    std::unique_ptr<F_plot> plot;
};

Fixture& Shared() { return bench::SharedFixture<Fixture>(); }

// A drag over the plot: the match point to the next of two points, then the plot area painted.
void BM_TypeCurveDragStep(benchmark::State& state)
{
    F_plot& p = Shared().Enter("lg(s) - lg(t)");
    if (p.TypeCurveSegments() == 0)
        state.SkipWithError("no type curve");
    const int draws = p.DrawCount();
    const float x[2] = { p.Xgraph(0.0f), p.Xgraph(0.5f) };
    const float y[2] = { p.Ygraph(0.0f), p.Ygraph(-0.5f) };
    int i = 0;
    for (auto _ : state) {
        p.PictG_MouseMove(1, 0, x[i], y[i]);
        p.PictG()->repaint();
        i = 1 - i;
    }
    if (p.DrawCount() != draws)
        state.SkipWithError("the data were redrawn");
    state.counters["segments"] = p.TypeCurveSegments();
}
BENCHMARK(BM_TypeCurveDragStep)->Unit(benchmark::kMillisecond);

// Right and Left in turn on the straight line.
void BM_StraightLineKey(benchmark::State& state)
{
    F_plot& p = Shared().Enter("s - lg(t)");
    if (p.Mode() != plot::PlotMode::StraightLine)
        state.SkipWithError("no straight line");
    const float x1 = static_cast<float>(p.PictG()->LineNamed(QStringLiteral("Line_L")).X1());
    const int draws = p.DrawCount();
    int i = 0;
    for (auto _ : state) {
        int key = i == 0 ? plot::keys::Right : plot::keys::Left;
        p.KeyDown(key, 0);
        i = 1 - i;
    }
    if (i == 1 && p.PictG()->LineNamed(QStringLiteral("Line_L")).X1() == x1)
        state.SkipWithError("the line did not move");
    if (p.DrawCount() != draws)
        state.SkipWithError("the data were redrawn");
}
BENCHMARK(BM_StraightLineKey)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return quelmora::bench::RunBenchmarksThenTearDown<Fixture>(argc, argv);
}
