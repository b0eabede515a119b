// A 50-point curve of "Unconf" variant 7 with drainage of the unsaturated zone: every point is one
// run of DORV-v2. For the share of process start, the same program started on an empty folder
// (it ends at once for want of its input) and a trivial program, through the same start-and-wait.

#include "benchsessions.h"
#include "core/exchange/dorvfiles.h"
#include "core/platform/process.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/session.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quelmora;
using bench::DorvFolder;
using bench::DrainageSession;
using bench::Folder;

constexpr int CurvePoints = 50;

// 50 points from 1E-3 to 1E2 days. drainpar: the test's "drainpar.at", or none for the default
// unsaturated zone (ACC 5 < AKK 30: Bessel functions of real order in every run).
void Curve(benchmark::State& state, const char* drainpar)
{
    Folder test;
    if (drainpar)
        std::ofstream(test.path() + "drainpar.at", std::ios::binary) << drainpar;
    Session s = DrainageSession(test.path());
    for (auto _ : state) {
        for (int k = 0; k < CurvePoints; ++k) {
            float lgT = -3.0f + 5.0f * static_cast<float>(k) / (CurvePoints - 1);
            const float value = schema::TheoreticalValue(s, 1, lgT);
            if (value == InvalidPoint) {
                state.SkipWithError("a point without value");
                return;
            }
            benchmark::DoNotOptimize(value);
        }
    }
}

void BM_DrainageCurve50_DefaultUnsaturatedZone(benchmark::State& state) { Curve(state, nullptr); }
BENCHMARK(BM_DrainageCurve50_DefaultUnsaturatedZone)->Unit(benchmark::kMillisecond)->UseRealTime();

// ACC = AKK: the closed form, no Bessel function of real order.
void BM_DrainageCurve50_EqualExponents(benchmark::State& state)
{
    Curve(state, "\"30\",\"30\",\"100\",\"10\"\r\n");
}
BENCHMARK(BM_DrainageCurve50_EqualExponents)->Unit(benchmark::kMillisecond)->UseRealTime();

void Start(benchmark::State& state, const std::string& program)
{
    Folder folder;
    platform::ProcessRequest request;
    request.program = program;
    request.folder = folder.path();
    for (auto _ : state)
        for (int k = 0; k < CurvePoints; ++k)
            benchmark::DoNotOptimize(platform::RunProcess(request));
}

// 50 starts of DORV-v2 that end at once (no input file): loading and starting the program.
void BM_Start50_DorvWithoutInput(benchmark::State& state)
{
    Start(state, DorvFolder() + dorv::DorvProgramName);
}
BENCHMARK(BM_Start50_DorvWithoutInput)->Unit(benchmark::kMillisecond)->UseRealTime();

// 50 starts of a trivial program.
void BM_Start50_True(benchmark::State& state) { Start(state, "/bin/true"); }
BENCHMARK(BM_Start50_True)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
