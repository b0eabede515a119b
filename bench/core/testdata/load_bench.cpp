// Loading a large test: 50 observation wells by 10,000 times, 2 pumping wells; opening a small
// table, as every load and every forward run does a dozen times.
#include "core/testdata/loader.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

struct LargeTest
{
    std::filesystem::path folder;
    LargeTest()
    {
        folder = std::filesystem::temp_directory_path() / "quelmora-bench-load";
        std::filesystem::create_directories(folder);
        const int wells = 50, times = 10000, pumps = 2;
        auto write = [&](const char* name, const std::string& text) {
            std::ofstream(folder / name, std::ios::binary) << text;
        };
        write("type.at", " 1  0  0  0 \r\n");
        std::string header = "\"Large\"\r\n\"Theis\"\r\n2\r\n\"P1\"\r\n\"P2\"\r\n50\r\n";
        for (int i = 1; i <= wells; ++i)
            header += "\"OW-" + std::to_string(i) + "\"\r\n";
        header += std::to_string(times) + ",0,0\r\n";
        write("large.oat", header);
        std::string dd;
        for (int j = 1; j <= times; ++j) {
            dd += quelmora::text::NumberText(j * 0.001f);
            for (int i = 1; i <= wells; ++i)
                dd += " " + quelmora::text::NumberText(0.01f * i + 0.0001f * j);
            dd += "\r\n";
        }
        write("dd_p.at", dd);
        write("q.at", " 100  0\r\n 200  0\r\n");
        std::string dist;
        for (int p = 1; p <= pumps; ++p) {
            for (int i = 1; i <= wells; ++i)
                dist += " " + quelmora::text::NumberText(10.0f * i + p);
            dist += "\r\n";
        }
        write("distwell.at", dist);
        std::string bnd;
        for (int i = 0; i < pumps + wells; ++i)
            bnd += " 100 ";
        write("distbnd.at", bnd);
    }
    ~LargeTest()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const LargeTest& TheTest()
{
    static const LargeTest test;
    return test;
}

void BM_LoadTestData(benchmark::State& state)
{
    const LargeTest& test = TheTest();
    quelmora::Session session;
    session.Folders.AppFolder = test.folder.string() + "/";
    session.Folders.TestFolder = test.folder.string() + "/";
    session.Folders.TestName = "large";
    for (auto _ : state) {
        quelmora::LoadTestData(session);
        benchmark::DoNotOptimize(session.Test.Drawdowns(50, 10000));
    }
}
BENCHMARK(BM_LoadTestData)->Unit(benchmark::kMillisecond);

// "q.at" of two pumping wells: open it and read its four items.
void BM_OpenSmallTable(benchmark::State& state)
{
    const std::string path = (TheTest().folder / "q.at").string();
    for (auto _ : state) {
        auto reader = quelmora::text::FreeFormatReader::Open(path);
        float sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += reader.ReadSingle();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OpenSmallTable)->Unit(benchmark::kMicrosecond);

} // namespace
