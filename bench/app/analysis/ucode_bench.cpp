// Writing the exchange files of an inverse run ("podbor.at", "param2005.uco", "ucode_zirk.in",
// "ucode_zirk.ins", "zirk.in.tpl") for 50 wells of 1,000 used times each. Target: 50 ms at most.
#include "app/analysis/ucoderules.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

using namespace quelmora;

// Builds one synthetic drawdown table before timing starts, then in each iteration assembles a run
// description from it and writes its files into a temporary folder. Collecting the observations
// from the 50,000 points is therefore part of the measured time.
static void BM_WriteUcodeRunFiles(benchmark::State& state)
{
    constexpr int wells = 50;
    constexpr int times = 1000;
    TestData t;
    t.ObsCount = wells;
    t.TimeCount = times;
    t.Drawdowns.Redim(wells, times);
    t.PointFlags.Redim(wells, times);
    for (int w = 1; w <= wells; ++w)
        for (int j = 1; j <= times; ++j) {
            // Wells and times count from 1, so values run from 0.0133 at (1, 1) to 50.0123 at (50,
            // 1000).
            t.Drawdowns(w, j) = 0.001f * static_cast<float>(w * j) + 0.0123f;
            t.PointFlags(w, j) = 1;
        }
    const auto folder = std::filesystem::temp_directory_path() / "quelmora-bench-ucode";
    std::filesystem::create_directories(folder);
    const std::string path = folder.string() + "/";

    for (auto _ : state) {
        inverse::UcodeRun run;
        run.StartValues = { 0, 250, 0.5f, 1E-05f, 12 };
        run.Estimated = { false, true, true, false, true };
        // One flag more than there are wells, so that index 50 exists when wells are numbered from
        // 1.
        run.Observations = inverse::Observations(t, std::vector<bool>(wells + 1, true));
        run.SchemeKey = "Theis";
        inverse::WriteRunFiles(run, path, path);
        benchmark::DoNotOptimize(run.Observations.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteUcodeRunFiles)->Unit(benchmark::kMillisecond);
