// Apply of the wells dialog on a large well field: 1000 pumping and 1000 observation wells with
// 100 model times, written together into the model folder; and the same after a pumping well in
// the middle was deleted, when the rate files of the 100 wells after it move down with them.

#include "app/arealmodel/wellsdialog.h"
#include "tests/support/tempfolder.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

constexpr int Wells = 1000;

amodel::WellSet LargeSet(const quelmora::testing::TempFolder& folder)
{
    amodel::WellSet set;
    amodel::ArealModel& m = set.Wells;
    for (int i = 1; i <= Wells; ++i) {
        amodel::AddWellAt(m, 100.0f + 1.7f * static_cast<float>(i), 100.0f + 0.8f * (i % 997));
        m.ZWell(i) = m.ZWell2(i) = 22.5f;
        m.LWell(i) = m.LWell2(i) = 45.0f;
        m.RwWell(i) = 0.1f;
        m.RateWell(i) = 500.0f + static_cast<float>(i);
    }
    for (int i = 1; i <= Wells; ++i)
        amodel::AddObsWellAt(m, 50.0f + 1.9f * static_cast<float>(i), 900.0f - 0.7f * (i % 991));
    amodel::SyncRateSlots(set);
    for (int i = Wells - 99; i <= Wells; ++i)
        set.Rates[static_cast<size_t>(i)] = " 2 \r\n 100  1\r\n 50  " + std::to_string(i) + "\r\n";
    amodel::CommitModelFiles(folder.path(), amodel::ApplyChanges(set, {}));
    amodel::MarkApplied(set);
    return set;
}

amodel::ModelTimes HundredTimes()
{
    amodel::ModelTimes t;
    t.Count = "100";
    t.Rows.clear();
    for (int i = 1; i <= 100; ++i)
        t.Rows.push_back(std::to_string(i) + ".5");
    return t;
}

void BM_ApplyLargeWellField(benchmark::State& state)
{
    quelmora::testing::TempFolder folder;
    const amodel::WellSet set = LargeSet(folder);
    const amodel::ModelTimes times = HundredTimes();
    for (auto _ : state)
        amodel::CommitModelFiles(folder.path(), amodel::ApplyChanges(set, times));
}
BENCHMARK(BM_ApplyLargeWellField)->Unit(benchmark::kMillisecond);

void BM_ApplyAfterDeletingAMiddleWell(benchmark::State& state)
{
    quelmora::testing::TempFolder folder;
    const amodel::WellSet start = LargeSet(folder);
    const amodel::ModelTimes times = HundredTimes();
    for (auto _ : state) {
        state.PauseTiming();
        amodel::WellSet set = start;
        amodel::CommitModelFiles(folder.path(), amodel::ApplyChanges(set, times));
        amodel::DeletePumpingWell(set, Wells / 2);
        state.ResumeTiming();
        amodel::CommitModelFiles(folder.path(), amodel::ApplyChanges(set, times));
        state.PauseTiming();
        amodel::MarkApplied(set);
        // Back to the full field for the next round.
        amodel::CommitModelFiles(folder.path(), amodel::ApplyChanges(start, times));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyAfterDeletingAMiddleWell)->Unit(benchmark::kMillisecond);

} // namespace
