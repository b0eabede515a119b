// zirk end to end: one forward run on a "Theis" test of 500 used observations (5 wells by 100
// times), process start and files included.
#include "core/text/numbertext.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Builds a throwaway tree under the temporary folder, with settings in app and data in test, plus
// the shell command that runs zirk on it.
struct Fixture
{
    std::filesystem::path root;
    std::string command;
    Fixture()
    {
        root = std::filesystem::temp_directory_path() / "quelmora-bench-zirk";
        std::filesystem::create_directories(root / "app");
        std::filesystem::create_directories(root / "test");
        auto write = [](const std::filesystem::path& p, const std::string& text) {
            std::ofstream(p, std::ios::binary) << text;
        };
        const auto test = root / "test";
        write(test / "type.at", "0 0 0 0");
        std::string header = "\"Bench\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n5\r\n";
        for (int i = 1; i <= 5; ++i)
            header += "\"OW-" + std::to_string(i) + "\"\r\n";
        header += "100,0,0\r\n";
        write(test / "bench.oat", header);
        std::string dd, observ;
        // One row for each time, 0.001 to 0.1, with a column for each of the five wells.
        for (int j = 1; j <= 100; ++j) {
            dd += quelmora::text::NumberText(0.001f * j);
            for (int i = 1; i <= 5; ++i)
                dd += " .1";
            dd += "\r\n";
        }
        // Grouped by well, unlike the rows above: a quoted name, then 100 marks of 1, so all 500
        // observations count.
        for (int i = 1; i <= 5; ++i) {
            observ += "\"OW-" + std::to_string(i) + "\"\r\n";
            for (int j = 1; j <= 100; ++j)
                observ += " 1 ";
            observ += "\r\n";
        }
        write(test / "dd_p.at", dd);
        write(test / "observ.at", observ);
        write(test / "q.at", "500 0\r\n");
        write(test / "distwell.at", "5 10 20 50 100\r\n");
        write(test / "distbnd.at", "100 100 100 100 100 100\r\n");
        const auto app = root / "app";
        // The second line must match the stem of bench.oat, written above.
        write(app / "zirk.opn", test.string() + "/\r\nbench\r\n");
        write(app / "podbor.at", "0,\"Theis\"\r\n\r\n");
        write(app / "input.atu", " 250\r\n 50000\r\n");
        // QUELMORA_HOME makes ResolveAppFolder choose this app folder before it tries any other.
        // The single quotes keep a path with spaces in one piece for the shell.
        command = "QUELMORA_HOME='" + app.string() + "' '" ZIRK_EXECUTABLE "'";
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_ZirkRun(benchmark::State& state)
{
    // Static, so repeated calls by the benchmark library reuse one tree, which is removed at
    // process exit.
    static Fixture fixture;
    for (auto _ : state) {
        if (std::system(fixture.command.c_str()) != 0)
            state.SkipWithError("zirk failed");
    }
}
// Wall-clock time, because the work happens in a child process whose CPU time this one is not
// charged with.
BENCHMARK(BM_ZirkRun)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
