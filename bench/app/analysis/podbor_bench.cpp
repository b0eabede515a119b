// The matching dialog, offscreen: opening it on a test of 50 observation wells (captions, lists,
// panel, solver list, parameter texts, curve styles file), and re-laying out its parameter panel
// when another solver is chosen; Apply of five curves of 52 points with the events processed
// until the run ends.

#include "app/analysis/f_podbor.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "bench/app/offscreenapp.h"
#include "core/platform/files.h"
#include "tests/core/solutions/theoryfixture.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace quelmora;

namespace {

constexpr int Wells = 50;

void FillTest(Session& s)
{
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = Wells;
    d.ObsNames.Redim(Wells);
    d.ObsNamesShown.Redim(Wells);
    for (int o = 1; o <= Wells; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);
    d.Distances.Redim(1, Wells);
    for (int o = 1; o <= Wells; ++o)
        d.Distances(1, o) = 10.0f * static_cast<float>(o);
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 7;
    s.Analysis.PlotName = "s - lg(t)";
}

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_podbor");
        Session& s = platform::AppSession();
        s.Folders.AppFolder = appFolder.path();
        s.Folders.TestFolder = testFolder.path();
        FillTest(s);
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder appFolder;
    quelmora::testing::TempFolder testFolder;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

PodborLinks Links()
{
    PodborLinks links;
    links.XRange = [] { return std::pair { -2.0f, 1.0f }; };
    links.AxisClassic = [] { return true; };
    return links;
}

void BM_OpenDialog(benchmark::State& state)
{
    Shared();
    for (auto _ : state) {
        F_podbor* f = F_podbor::Open(Links());
        state.PauseTiming();
        delete f;
        SetMainWindowEnabled(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

void BM_ChooseSolver(benchmark::State& state)
{
    Shared();
    F_podbor* f = F_podbor::Open(Links());
    auto* solvers = f->findChild<QComboBox*>(QStringLiteral("Cmb_method"));
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % solvers->count();
        solvers->setCurrentIndex(index);
        emit solvers->activated(index);
    }
    delete f;
    SetMainWindowEnabled(true);
}
BENCHMARK(BM_ChooseSolver)->Unit(benchmark::kMicrosecond);

// Apply of five wells of 52 points ("Theis" and "Leaky"), the window's events processed until
// the run has ended; the curves go to "calc.tm", which is removed between runs.
void BM_Apply(benchmark::State& state)
{
    Fixture& shared = Shared();
    const Session kept = platform::AppSession();
    Session& s = platform::AppSession();
    s = quelmora::testing::TheorySession(1, 5);
    s.Test.ObsNames.Redim(5);
    s.Test.ObsNamesShown.Redim(5);
    for (int o = 1; o <= 5; ++o)
        s.Test.ObsNames(o) = s.Test.ObsNamesShown(o) = "OW-" + std::to_string(o);
    s.Folders.AppFolder = shared.appFolder.path();
    s.Folders.TestFolder = shared.testFolder.path();
    s.Analysis.SchemeKey = state.range(0) == 0 ? "Theis" : "Leaky";
    s.Analysis.PlotName = "s - lg(t)";
    F_podbor* f = F_podbor::Open(Links());
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(f, &F_podbor::ApplyFinished, &loop, &QEventLoop::quit);
        f->Apply();
        if (f->Running())
            loop.exec();
        state.PauseTiming();
        platform::RemoveFile(s.Folders.AppFolder + "calc.tm");
        state.ResumeTiming();
    }
    delete f;
    SetMainWindowEnabled(true);
    platform::AppSession() = kept;
}
BENCHMARK(BM_Apply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
