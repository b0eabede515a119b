// The workbook of a plot of 20 wells with 5,000 points each: the plan from the curve file and
// the .xlsx with its chart (at most 1 s).

#include "app/report/workbookplan.h"
#include "app/report/workbookwriter.h"
#include "core/text/numbertext.h"
#include "tests/support/tempfolder.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace quelmora;
using namespace quelmora::report;

namespace {

void BM_Workbook(benchmark::State& state)
{
    quelmora::testing::TempFolder folder;
    Session s;
    s.Folders.TestFolder = folder.path();
    s.Folders.TestName = "bench";
    WorkbookInputs in;
    in.GridHeaders = { "t" };
    for (int w = 1; w <= 20; ++w) {
        in.GridHeaders.push_back("p" + std::to_string(w));
        in.ObsText += "\"x_p" + std::to_string(w) + "\",\"y_p" + std::to_string(w) + "\"\r\n";
        for (int i = 0; i < 5000; ++i) {
            text::AppendNumberText(in.ObsText, -3.0f + 0.001f * static_cast<float>(i), false);
            in.ObsText += ',';
            text::AppendNumberText(in.ObsText, 0.1f * static_cast<float>(w) + 1e-4f * i, false);
            in.ObsText += "\r\n";
        }
        in.ObsText += "/, /\r\n";
    }
    in.LogarithmicAxes = true;
    s.Analysis.PlotName = "s - lg(t)";
    const std::string path = folder.path() + "plot.xlsx";
    for (auto _ : state) {
        const WorkbookPlan plan = BuildWorkbookPlan(s, in);
        benchmark::DoNotOptimize(WriteWorkbook(plan, path));
        // A document is never written over another.
        std::filesystem::remove(path);
    }
}
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond);

} // namespace
