// Editing the data editor's grid on large tables: pasting 10,000 lines of time and value into
// the "t - s" table (every line's time spread over four units), and changing the rate unit with
// 50 pumping wells of 10,000 variable rates each.

#include "app/editor/editorcells.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

constexpr int Rows = 10000;
constexpr int Wells = 50;

void PasteSeries(benchmark::State& state)
{
    std::string text;
    for (int i = 1; i <= Rows; ++i)
        text += std::to_string(i * 30) + "\t" + std::to_string(0.001 * i) + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel m;
        m.EdSeriesCount = 1;
        m.EdSeriesTimes.Redim(1, 4);
        m.EdSeriesValues.Redim(1);
        GridContent g = BuildGrid(m, SeriesData, true, "Drawdown");
        state.ResumeTiming();
        PasteCellBlock(m, g, 1, 4, text);
        benchmark::DoNotOptimize(g.Cells.data());
    }
}
BENCHMARK(PasteSeries)->Unit(benchmark::kMillisecond);

void RateUnitChange(benchmark::State& state)
{
    EditorModel base;
    base.EdPumpCount = Wells;
    base.EdObsCount = 1;
    base.EdPumpTimeCount = Rows;
    base.EdPumpNames.Redim(Wells);
    base.EdObsNames.Redim(1);
    AllocateTables(base);
    for (int w = 1; w <= Wells; ++w) {
        base.EdRates(w) = "100";
        for (int j = 1; j <= Rows; ++j)
            base.EdRateTable(w, j) = std::to_string(w + j);
    }
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel m = base;
        GridContent g = BuildGrid(m, ConstRateData, true);
        state.ResumeTiming();
        ChangeRateUnit(m, g, 8);
        benchmark::DoNotOptimize(m.EdRateTable(1, 1).data());
    }
}
BENCHMARK(RateUnitChange)->Unit(benchmark::kMillisecond);

} // namespace
