// A well's series merged into a large test, and a well deleted from it: 10,000 common rows with
// 50 observation wells, a series of 10,000 rows that all fall between common rows (every row
// inserted), and the deletion of one observation well with every table that follows it.

#include "app/editor/editormerge.h"
#include "app/editor/editorseries.h"
#include "app/editor/editorwells.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

constexpr int Rows = 10000;
constexpr int Wells = 50;

void SetTime(Array2D<std::string>& t, int row, double days)
{
    t(row, 0) = "1";
    t(row, 1) = CellNumberText(static_cast<float>(days));
    t(row, 2) = CellNumberText(static_cast<float>(days * 24));
    t(row, 3) = CellNumberText(static_cast<float>(days * 1440));
    t(row, 4) = CellNumberText(static_cast<float>(days * 86400));
}

EditorModel LargeTest()
{
    EditorModel m;
    m.EdPumpCount = 2;
    m.EdObsCount = Wells;
    m.EdPumpTimeCount = Rows;
    m.EdPumpNames.Redim(2);
    m.EdObsNames.Redim(Wells);
    AllocateTables(m);
    for (int i = 1; i <= Rows; ++i) {
        SetTime(m.EdPumpTimes, i, i);
        for (int w = 1; w <= Wells; ++w)
            m.EdPumpDrawdowns(w, i) = std::to_string(0.001 * (i + w));
    }
    m.EdSeriesCount = Rows;
    m.EdSeriesTimes.Redim(Rows, 4);
    m.EdSeriesValues.Redim(Rows);
    for (int r = 1; r <= Rows; ++r) {
        SetTime(m.EdSeriesTimes, r, r + 0.5);
        m.EdSeriesValues(r) = std::to_string(0.002 * r);
    }
    return m;
}

void MergeSeries(benchmark::State& state)
{
    const EditorModel base = LargeTest();
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel m = base;
        state.ResumeTiming();
        MergeWellSeries(m, 7, SeriesDrawdown);
        benchmark::DoNotOptimize(m.EdPumpTimeCount);
    }
}
BENCHMARK(MergeSeries)->Unit(benchmark::kMillisecond);

void DeleteOneWell(benchmark::State& state)
{
    const EditorModel base = LargeTest();
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel m = base;
        state.ResumeTiming();
        DeleteWell(m, ObservationWells, 25);
        benchmark::DoNotOptimize(m.EdObsCount);
    }
}
BENCHMARK(DeleteOneWell)->Unit(benchmark::kMillisecond);

} // namespace
