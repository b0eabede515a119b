// The quick calculators as the user drives them, offscreen: one keystroke in a parameter box of
// the confined-aquifer calculator (guard, clamp, linked parameters, drawdown, texts), and one
// "Plot..." (30 drawdowns, the series table and the drawing); the dipole's two-screen series
// from a keystroke and alone.

#include "app/platform/appstate.h"
#include "app/quick/f_fplot.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/f_fsteadyd.h"
#include "app/quick/quickwindows.h"
#include "app/quick/steadydipole.h"
#include "bench/app/offscreenapp.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;
using namespace quelmora::quick;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_quick");
        platform::AppSession().Folders.AppFolder = folder.path();
        main = std::make_unique<QMainWindow>();
        auto* mdi = new QMdiArea;
        main->setCentralWidget(mdi);
        main->resize(1200, 900);
        main->show();
        main->activateWindow();
        QApplication::processEvents();
        platform::SetMainWindow(main.get());
        windows = std::make_unique<QuickWindows>(mdi);
        calculator = windows->ShowConfined();
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<QuickWindows> windows;
    F_fschem* calculator = nullptr;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

QLineEdit* Box(F_fschem* f, const char* name)
{
    return f->findChild<QLineEdit*>(QString::fromLatin1(name));
}

void BM_ConfinedKeystroke(benchmark::State& state)
{
    Fixture& f = Shared();
    QLineEdit* k = Box(f.calculator, "T_ck");
    k->setFocus();
    const QString texts[] = { QStringLiteral("1"), QStringLiteral("1.5") };
    int i = 0;
    for (auto _ : state)
        k->setText(texts[++i % 2]);
    if (!IsActiveControl(k))
        state.SkipWithError("the box never had the focus: nothing was recomputed");
}
BENCHMARK(BM_ConfinedKeystroke)->Unit(benchmark::kMicrosecond);

void BM_SeriesWithTableAndDrawing(benchmark::State& state)
{
    Fixture& f = Shared();
    QLineEdit* t = Box(f.calculator, "T_ct");
    for (auto _ : state) {
        t->setText(QStringLiteral("1"));
        PlotParamSeries(*f.windows, *f.calculator, t, Box(f.calculator, "T_dd"), 0);
    }
}
BENCHMARK(BM_SeriesWithTableAndDrawing)->Unit(benchmark::kMillisecond);

// The leaky-aquifer calculator: one keystroke is one W(u, r/B) quadrature (target 0.1 ms), and a
// 30-point series is 30 of them with the table and the drawing (target 30 ms).
F_fschem3* Leaky()
{
    static F_fschem3* leaky = Shared().windows->ShowLeaky();
    return leaky;
}

void BM_LeakyKeystroke(benchmark::State& state)
{
    F_fschem3* f = Leaky();
    auto* B = f->findChild<QLineEdit*>(QStringLiteral("T_cB"));
    B->setFocus();
    const QString texts[] = { QStringLiteral("100"), QStringLiteral("150") };
    int i = 0;
    for (auto _ : state)
        B->setText(texts[++i % 2]);
    if (!IsActiveControl(B))
        state.SkipWithError("the box never had the focus: nothing was recomputed");
}
BENCHMARK(BM_LeakyKeystroke)->Unit(benchmark::kMicrosecond);

void BM_LeakySeriesWithTableAndDrawing(benchmark::State& state)
{
    F_fschem3* f = Leaky();
    QLineEdit* t = f->T_ct();
    for (auto _ : state) {
        t->setText(QStringLiteral("1"));
        PlotParamSeries(*Shared().windows, *f, t, f->T_dd(), 0);
    }
}
BENCHMARK(BM_LeakySeriesWithTableAndDrawing)->Unit(benchmark::kMillisecond);
// A keystroke in the rate box of the dipole's two-screen tab: the series of 100 m terms (2000 at
// the design m = 20) and the two result texts.
void BM_DipoleScreensKeystroke(benchmark::State& state)
{
    Fixture& f = Shared();
    F_fsteadyD* dipole = f.windows->ShowSteadyDipole();
    dipole->Tabs()->setCurrentIndex(1);
    QLineEdit* q = dipole->findChild<QLineEdit*>(QStringLiteral("T_cQ_2"));
    q->setFocus();
    const QString texts[] = { QStringLiteral("500"), QStringLiteral("501") };
    int i = 0;
    for (auto _ : state)
        q->setText(texts[++i % 2]);
    if (!IsActiveControl(q))
        state.SkipWithError("the box never had the focus: nothing was recomputed");
}
BENCHMARK(BM_DipoleScreensKeystroke)->Unit(benchmark::kMicrosecond);

// The two-screen series alone, for the layer thickness m in the argument (100 m terms).
void BM_DipoleScreensSeries(benchmark::State& state)
{
    DipoleScreensInputs in;
    in.m = static_cast<float>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(DipoleScreens(in));
}
BENCHMARK(BM_DipoleScreensSeries)->Arg(20)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
