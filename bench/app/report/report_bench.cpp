// The report of the shipped sample test: the plan, then the .odt and the .pdf with a plot
// picture of the window's usual size and a result of two parameters (at most 1 s each).

#include "app/report/reportwriter.h"
#include "bench/app/offscreenapp.h"
#include "core/testdata/loader.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

using namespace quelmora;
using namespace quelmora::report;

namespace {

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication("bench_report");
        // Loading fills in the test's optional tables, so it works on a copy of the sample.
        std::filesystem::copy(
            QUELMORA_SOURCE_DIR "/resources/samples/sample", folder.path() + "sample");
        session.Folders.TestFolder = folder.path() + "sample/";
        session.Folders.TestName = "sample";
        session.Folders.ResourceFolder = QUELMORA_SOURCE_DIR "/resources/";
        LoadTestData(session);
        session.Analysis.MethodName = "Line";
        QImage plot(900, 650, QImage::Format_RGB32);
        plot.fill(Qt::white);
        const QString picture = QString::fromStdString(folder.path() + "plot.png");
        plot.save(picture);
        in.PlotPicture = picture.toStdString();
        in.Date = "01.02.2026";
        in.Time = "10:20";
        in.GridHeaders = { "t" };
        for (int j = 1; j <= session.Test.ObsCount; ++j)
            in.GridHeaders.push_back(session.Test.ObsNames(j));
        in.HasResult = true;
        in.CalcParamText = "#1: Line\r\nT = 250 m2/d\r\nS = 1.2E-04 -\r\n";
    }
    std::unique_ptr<QApplication> app;
    quelmora::testing::TempFolder folder;
    Session session;
    ReportInputs in;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_ReportOdt(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string path = f.folder.path() + "r.odt";
    for (auto _ : state) {
        const ReportPlan plan = BuildReportPlan(f.session, f.in);
        benchmark::DoNotOptimize(WriteReportOdt(plan, path));
        // A document is never written over another.
        std::filesystem::remove(path);
    }
}
BENCHMARK(BM_ReportOdt)->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::string path = f.folder.path() + "r.pdf";
    for (auto _ : state) {
        const ReportPlan plan = BuildReportPlan(f.session, f.in);
        benchmark::DoNotOptimize(WriteReportPdf(plan, path));
        // A document is never written over another.
        std::filesystem::remove(path);
    }
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

} // namespace
