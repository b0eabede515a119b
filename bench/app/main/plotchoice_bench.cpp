// The plot choice's Apply switching a large test (20 observation wells x 5,000 times) from
// "s - lg(t)" to "lg(s) - lg(t / r ^ 2)", offscreen: the choice written into the session, the
// new plot set up (pairs, automatic ranges, styles) and drawn in full.

#include "app/main/f_choise.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "bench/app/offscreenapp.h"
#include "bench/app/plot/largetest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_plot_choice");
        bench::LargeTestSession(folder.path());
        main = std::make_unique<QMainWindow>();
        platform::SetMainWindow(main.get());
        plot = std::make_unique<F_plot>();
        plot->resize(640, 480);
        plot->CreatePlot();
        plot->CaptionGraf();
        SetupLinks links;
        links.PlotWindow = [this] { return plot.get(); };
        dialog = new F_choise(links, main.get());
        dialog->Open();
        for (QRadioButton* b : dialog->findChildren<QRadioButton*>())
            if (b->text() == QStringLiteral("lg(s) - lg(t / r ^ 2)"))
                target = b;
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<F_plot> plot;
    F_choise* dialog = nullptr;
    QRadioButton* target = nullptr;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_PlotChoiceApply(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.target) {
        state.SkipWithError("the plot kind is not offered");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        platform::AppSession().Analysis.PlotName = "s - lg(t)";
        f.target->setChecked(true);
        state.ResumeTiming();
        f.dialog->C_apply_Click();
    }
    state.counters["draws"] = f.plot->DrawCount();
}
BENCHMARK(BM_PlotChoiceApply)->Unit(benchmark::kMillisecond);

} // namespace
