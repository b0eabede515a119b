// The default contour map of a square model: the command of the model window to the labelled
// picture on the plane (21 x 21 virtual wells and the three wells evaluated, the kriging program
// run on a 51 x 51 grid, the grid read back, 10 levels traced and every level labelled).

#include "app/arealmodel/contourmap.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amodel.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/sharedfixture.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

using namespace quelmora;

namespace {

// Times the contour command of a live model window, from the click to the picture on its plane.
// The fixture fills the model folder, links in the kriging program and opens the window once. Each
// iteration then clicks the command and keeps the event loop running until the window reports a
// further drawing.
struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_amodel_contourcommand");
        platform::AppSession().IsEnglish = true;
        f.model.Write("layer.am",
            " 1000  1000  45 \r\n 50 \r\n 16777215 \r\n 45  12615680  1 \r\n 0  0  0 \r\n"
            " 0  0  0 \r\n 0  0  0 \r\n 0  0  0 \r\n 0 \r\n");
        quelmora::testing::WriteModelParams(f.model);
        // Every level labelled.
        f.model.Write("isoln.am", " 8388608  255 \r\n 0 \r\n2 0 2 10\r\n");
        // This overload throws on failure, so a link that cannot be made stops the setup here
        // instead of surfacing later as a run without a grid.
        std::filesystem::create_symlink(
            OKB2D_EXECUTABLE, f.resources.path() + amodel::KrigingProgram);
        ArealModelLinks links;
        links.ModelFolder = f.model.path();
        links.AppFolder = f.app.path();
        links.ResourceFolder = f.resources.path();
        links.TestName = "model";
        window.reset(F_amodel::Open(links));
        window->resize(1000, 700);
        window->show();
    }
    // Declared first so that it is destroyed last: members go in reverse order, and the window
    // must be gone before its QApplication.
    std::unique_ptr<QApplication> app;
    platform::RecordingServices services;
    quelmora::testing::ModelFixture f;
    std::unique_ptr<F_amodel> window;
};

void BM_ContourCommandToLabelledMap(benchmark::State& state)
{
    Fixture& fx = bench::SharedFixture<Fixture>();
    auto* command = fx.window->findChild<QAbstractButton*>("C_isoline");
    for (auto _ : state) {
        if (F_aIsoln* open = fx.window->ContourDialog())
            open->ResetRange();
        // Read before the click, so that a map drawn at any moment after it counts as new.
        const int drawn = fx.window->ContourDrawCount();
        command->click();
        F_aIsoln* dialog = fx.window->ContourDialog();
        // Waits for both the end of the run and a changed draw count. processEvents returns once
        // the queue is empty or about 1 ms has passed, so this polls without sleeping.
        while (dialog->Running() || fx.window->ContourDrawCount() == drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        benchmark::DoNotOptimize(fx.window->Plane()->Image());
    }
    // The window outlives a single call of this function, so the count can exceed the iterations
    // of the last one.
    state.counters["maps"] = fx.window->ContourDrawCount();
    state.counters["messages"] = static_cast<double>(fx.services.Messages->Messages.size());
}
BENCHMARK(BM_ContourCommandToLabelledMap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quelmora::bench::RunBenchmarksThenTearDown<Fixture>(argc, argv);
}
