// Loading a large test: 50 observation wells by 10,000 times, 2 pumping wells; opening a small
// table, as every load and every forward run does a dozen times; a table whose row comes after
// 1 GiB of line ends, against reading the same file plainly.
#include "core/testdata/loader.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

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

// 1 GiB of CR LF, then a row of two numbers.
struct LineEndsFile
{
    std::filesystem::path folder;
    std::filesystem::path path;
    static constexpr std::int64_t Bytes = std::int64_t { 1 } << 30;
    LineEndsFile()
    {
        folder = std::filesystem::temp_directory_path() / "quelmora-bench-lineends";
        std::filesystem::create_directories(folder);
        path = folder / "dd_p.at";
        std::ofstream out(path, std::ios::binary);
        std::string block;
        for (int k = 0; k < (1 << 19); ++k)
            block += "\r\n";
        for (std::int64_t done = 0; done < Bytes; done += static_cast<std::int64_t>(block.size()))
            out << block;
        out << " 1  2\r\n";
    }
    ~LineEndsFile()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const LineEndsFile& TheLineEnds()
{
    static const LineEndsFile file;
    return file;
}

long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The row is read as a table's row is: the reader looks for the row's line and for the end of
// the file, then reads it. `peak_MiB` is how much the program's peak of resident memory grew.
void BM_RowAfterLineEnds(benchmark::State& state)
{
    const std::string path = TheLineEnds().path.string();
    const long before = PeakKilobytes();
    for (auto _ : state) {
        auto reader = quelmora::text::FreeFormatReader::Open(path);
        float row[2] = {};
        benchmark::DoNotOptimize(reader.LineOfNextItem());
        reader.ReadRow(1, row, 2);
        benchmark::DoNotOptimize(reader.AtEnd());
        benchmark::DoNotOptimize(row);
    }
    state.SetBytesProcessed(state.iterations() * LineEndsFile::Bytes);
    state.counters["peak_MiB"] = static_cast<double>(PeakKilobytes() - before) / 1024;
}
BENCHMARK(BM_RowAfterLineEnds)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same file read in pieces of 1 MiB and nothing done with them: the rate of the disk (or of
// the page cache, once the file is in it).
void BM_ReadLineEndsPlainly(benchmark::State& state)
{
    const std::filesystem::path& path = TheLineEnds().path;
    std::vector<char> piece(std::size_t { 1 } << 20);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())))
            benchmark::DoNotOptimize(piece.data());
    }
    state.SetBytesProcessed(state.iterations() * LineEndsFile::Bytes);
}
BENCHMARK(BM_ReadLineEndsPlainly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
