// The kriging program end to end, process start and files included: the default map (two wells
// and a 21 x 21 lattice onto 51 x 51 nodes, target 20 ms) and a large set (2,000 scattered data
// onto 200 x 200 nodes with 16 neighbours, target 0.5 s) and a global neighbourhood (200 data, all
// within reach of every node and all taken, onto 51 x 51 nodes, target 0.15 s).
#include "core/platform/process.h"
#include "core/text/numbertext.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using quelmora::text::NumberText;

struct Fixture
{
    std::filesystem::path root;
    quelmora::platform::ProcessRequest request;
    Fixture(const std::string& name, int nodes, float spacing, float radius,
        const std::string& points, int ndmax = 16)
    {
        root = std::filesystem::temp_directory_path() / ("quelmora-bench-okb2d-" + name);
        std::filesystem::create_directories(root);
        std::ofstream(root / "isoline.am", std::ios::binary)
            << "Points for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n"
            << points;
        const std::string grid = " " + std::to_string(nodes) + " 0 " + NumberText(spacing) + "\r\n";
        std::ofstream(root / "okb2d.par", std::ios::binary)
            << std::string(23, ' ') << "Parameters for OKB2D\r\n"
            << std::string(23, ' ') << "********************\r\nSTART OF PARAMETERS:\r\n"
            << "isoline.am\r\n1   2   3\r\n-1.0e21   1.0e21\r\nokb2d.out\r\n3\r\nokb2d.dbg\r\n"
            << grid << grid << "1   1\r\n1   " << ndmax << "\r\n"
            << NumberText(radius) << "\r\n1   0.0\r\n"
            << "4   1.0    0.5   0.00   1.00\r\n";
        // Started as the map starts it: directly, in its working folder, no shell between.
        request.program = OKB2D_EXECUTABLE;
        request.folder = root.string() + "/";
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

std::string Line(float x, float y, float v)
{
    return NumberText(x) + " " + NumberText(y) + " " + NumberText(v) + "\r\n";
}

void Run(benchmark::State& state, const Fixture& fixture)
{
    for (auto _ : state) {
        if (!quelmora::platform::RunProcess(fixture.request).Succeeded())
            state.SkipWithError("okb2d failed");
    }
}

void BM_Okb2dDefaultMap(benchmark::State& state)
{
    static const Fixture fixture("map", 51, 40, 2000, [] {
        std::string points = Line(733.5f, 1210.25f, 3.5f) + Line(1500, 400, 1.25f);
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j)
                points += Line(100.0f * i, 100.0f * j, 0.002f * i * j + 0.01f * i);
        return points;
    }());
    Run(state, fixture);
}
BENCHMARK(BM_Okb2dDefaultMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Okb2dLarge(benchmark::State& state)
{
    static const Fixture fixture("large", 200, 5, 1000, [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0, 1000), value(0, 50);
        std::string points;
        for (int i = 0; i < 2000; ++i)
            points += Line(place(random), place(random), value(random));
        return points;
    }());
    Run(state, fixture);
}
BENCHMARK(BM_Okb2dLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Okb2dGlobalNeighbourhood(benchmark::State& state)
{
    static const Fixture fixture(
        "global", 51, 20, 5000,
        [] {
            std::mt19937 random(7);
            std::uniform_real_distribution<float> place(0, 1000), value(0, 50);
            std::string points;
            for (int i = 0; i < 200; ++i)
                points += Line(place(random), place(random), value(random));
            return points;
        }(),
        200);
    Run(state, fixture);
}
BENCHMARK(BM_Okb2dGlobalNeighbourhood)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
