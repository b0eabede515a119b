// A 50-point curve of "Unconf" variant 7 with drainage of the unsaturated zone: every point is one
// run of DORV-v2. For the share of process start, the same program started on an empty folder
// (it ends at once for want of its input) and a trivial program, through the same start-and-wait.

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

constexpr int CurvePoints = 50;

std::string DorvFolder()
{
    return std::filesystem::path(DORV_EXECUTABLE).parent_path().string() + "/";
}

// A test folder of the benchmark's own, removed at the end.
class Folder
{
public:
    Folder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "quelmora-bench-XXXXXX").string();
        m_path = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// One pumping well (1000 m3/d, rw = 0.1 m, screen 5 to 15 m) in a water-table aquifer 20 m thick
// (kr = 2 m/d, kz = 0.5 m/d, Ss = 1E-4 1/m, Sy = 0.1); an observation well 20 m away screened
// from 10 to 14 m.
Session DrainageSession(const std::string& testFolder)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 1;
    t.ObsCount = 1;
    for (auto* a : { &t.Rates, &t.PumpScreenDepth, &t.PumpScreenLength, &t.ObsScreenDepth,
             &t.ObsScreenLength })
        a->Redim(1);
    t.RateStepCounts.Redim(1);
    t.RateStepRates.Redim(1, 1);
    t.RateStepEnds.Redim(1, 1);
    t.Distances.Redim(1, 1);
    t.VerticalOffsets.Redim(1, 1);
    t.WellRadii.Redim(2);
    t.PumpDuration = 1000.0f;
    t.Thickness = 20.0f;
    t.Rates(1) = 1000.0f;
    t.RateStepCounts(1) = 1;
    t.RateStepRates(1, 1) = 1000.0f;
    t.RateStepEnds(1, 1) = 1000.0f;
    t.Distances(1, 1) = 20.0f;
    t.WellRadii(1) = 0.1f;
    t.WellRadii(2) = 0.05f;
    t.PumpScreenDepth(1) = 10.0f;
    t.PumpScreenLength(1) = 10.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    AquiferParams& p = s.Params;
    p.Transmissivity = 2.0f;
    p.VerticalConductivity = 0.5f;
    p.Storativity2 = 1e-4f;
    p.SpecificYield = 0.1f;
    p.CasingRadius = 0.1f;
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 7;
    s.Analysis.PlotName = "s - lg(t)";
    s.Flags.Drainage = true;
    s.Folders.TestFolder = testFolder;
    s.Folders.ResourceFolder = DorvFolder();
    return s;
}

// 50 points from 1E-3 to 1E2 days. drainpar: the test's "drainpar.at", or none for the default
// unsaturated zone (ACC 5 < AKK 30: Bessel functions of real order, which load the Octave
// library in every run).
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
