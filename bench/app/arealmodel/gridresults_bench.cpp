// Grid results of 2000 x 1000 blocks in three time layers shown after a run: Load as the end of
// a run performs it, up to a window that answers again (the table, the time list and the map's
// grid results drawn; BM_ShowGridResults/0), and one click in the time list with the table
// redrawn (BM_ShowGridResults/1).

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "bench/app/offscreenapp.h"
#include "tests/app/arealmodel/modelfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

// Measures how long a large grid result takes to appear after loading, and how long a change of
// time layer takes. The shared fixture writes the block file, opens the model window with the grid
// window on it and enters the grid size; the benchmark argument then picks the variant. Both
// repaint the table and run the pending events inside the timed loop, so work that the windows
// postpone to the event loop is counted too.
constexpr int Nx = 2000, Ny = 1000, Layers = 3;

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_amodel_gridresults");
        app->setAttribute(Qt::AA_DontUseNativeDialogs);
        platform::AppSession().IsEnglish = true;
        platform::AppSession().Folders.AppFolder = fixture.app.path();
        fixture.model.Write("runtime.am", " 1  10  2 \r\n 2 \r\n 1\r\n 10\r\n");
        std::vector<amodel::BlockRecord> records(static_cast<size_t>(Nx) * Ny * Layers);
        // The 6,000,000 records lie layer after layer, and the values repeat every 977 records
        // from 0 to 9.76. As 2,000,000 % 977 is 81, the second layer starts at 0.81 and not at 0,
        // so a change of layer really changes the numbers shown.
        for (size_t k = 0; k < records.size(); ++k)
            records[k] = { static_cast<float>(k % 977) / 100.0f,
                static_cast<uint32_t>(k * 2654435761u) & 0xFFFFFF };
        amodel::WriteBlockFile(fixture.model.path() + "dd0.bin", records);
        ArealModelLinks links;
        links.ModelFolder = fixture.model.path();
        links.AppFolder = fixture.app.path();
        links.ResourceFolder = fixture.resources.path();
        links.TestName = "large";
        window.reset(F_amodel::Open(links));
        window->resize(1000, 700);
        window->show();
        grid = F_Amgrid::Show(window.get());
        for (const auto& [name, count] : { std::pair { "T_nx", Nx }, std::pair { "T_ny", Ny } }) {
            // The size goes in as key strokes, as a user would type it. Without selectAll the
            // digits would join the text already in the box instead of replacing it.
            auto* box = grid->findChild<QLineEdit*>(name);
            box->selectAll();
            QTest::keyClicks(box, QString::number(count));
        }
        QApplication::processEvents();
    }
    std::unique_ptr<QApplication> app;
    platform::RecordingServices services;
    quelmora::testing::ModelFixture fixture;
    std::unique_ptr<F_amodel> window;
    F_Amgrid* grid = nullptr;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_ShowGridResults(benchmark::State& state)
{
    Fixture& f = Shared();
    auto* table = f.grid->findChild<QTableView*>("MSFGrid");
    if (state.range(0) == 0) {
        for (auto _ : state) {
            f.grid->C_load_Click();
            f.grid->repaint();
            // The cells are drawn on the viewport, and repaint draws at once where update would
            // only queue the work.
            table->viewport()->repaint();
            QApplication::processEvents();
        }
    } else {
        // Loaded once outside the loop, so that only the layer change is timed.
        f.grid->C_load_Click();
        QApplication::processEvents();
        int t = 0;
        for (auto _ : state) {
            // Steps through 1, 2, 0, 1 and so on, so no two iterations in a row select the same
            // layer.
            t = (t + 1) % Layers;
            f.grid->SelectLayer(t);
            table->viewport()->repaint();
            QApplication::processEvents();
        }
    }
    // The recorder belongs to the fixture and is not emptied here, so a message from the setup or
    // an earlier variant also marks the result as failed.
    if (!f.services.Messages->Messages.empty())
        state.SkipWithError("a message was shown");
}
// Wall-clock time is reported, which includes waiting and work on other threads.
BENCHMARK(BM_ShowGridResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
