// The inverse driver end to end: T and a of a "Theis" test estimated through zirk from 100
// observations (2 wells by 50 times) and starts a factor of 4 off, every forward run a zirk
// process. The counter "forward_runs" is the number of zirk runs of one inverse run.
#include "core/text/encoding.h"
#include "core/text/numbertext.h"
#include "tests/support/ucodefiles.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before a later
// step starts a program that reads it. Binary mode keeps the CR LF pairs as given.
void Write(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened yields an empty string, which ForwardRuns turns into -1.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes its own observations: zirk runs once with the true parameters, and its output becomes the
// data that the inverse run has to fit. ok stays false if that run fails.
struct Fixture
{
    fs::path root = fs::temp_directory_path() / "quelmora-bench-invdriver";
    std::string command;
    bool ok = false;

    Fixture()
    {
        using quelmora::testing::ShortDecimal;
        constexpr int times = 50;
        const fs::path app = root / "app", test = root / "test";
        fs::create_directories(app);
        fs::create_directories(test);
        Write(test / "type.at", "0 0 0 0");
        Write(test / "bench.oat",
            "\"Bench\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n2\r\n\"OW-1\"\r\n\"OW-2\"\r\n"
                + std::to_string(times) + ",0,0\r\n");
        std::string dd, flags;
        // Sixteen times per decade, from 1E-05 at t = 0 to about 0.0116 at t = 49. The two zeros
        // fill the drawdown columns of the two wells.
        for (int t = 0; t < times; ++t)
            dd += ShortDecimal(static_cast<float>(1E-05 * std::pow(10.0, t / 16.0))) + " 0 0\r\n";
        for (int w = 1; w <= 2; ++w) {
            flags += "\"OW-" + std::to_string(w) + "\"\r\n";
            for (int t = 0; t < times; ++t)
                flags += " 1 ";
            flags += "\r\n";
        }
        Write(test / "dd_p.at", dd);
        Write(test / "observ.at", flags);
        Write(test / "q.at", "100 0\r\n");
        Write(test / "distwell.at", "10 20\r\n");
        Write(test / "distbnd.at", "100 100 100\r\n");
        // The second line must match the base name of bench.oat.
        Write(app / "zirk.opn", test.string() + "/\r\nbench\r\n");
        Write(app / "podbor.at", " 0             Theis\r\n\r\n");
        // The true values; the start values below, 50 and 5E5, are each a quarter of them.
        Write(app / "input.atu", " 200\r\n 2000000\r\n");
        const std::string zirk = "cd '" + app.string() + "' && QUELMORA_HOME='" + app.string()
            + "/' '" ZIRK_EXECUTABLE "'";
        if (std::system(zirk.c_str()) != 0)
            return;
        quelmora::testing::UcodeRun run;
        run.rows = { { 50, true }, { 5E5f, true } };
        run.tol = "1E-04";
        run.maxIter = "20";
        int k = 0;
        const auto lines = quelmora::text::SplitLines(Read(app / "output.atu"));
        // Output lines are taken well by well: k = 0 to 49 belong to well 1, 50 to 99 to well 2.
        // The first character of each line is dropped before parsing.
        for (int w = 1; w <= 2; ++w)
            for (int t = 1; t <= times; ++t, ++k)
                run.observations.push_back({ w, t,
                    *quelmora::text::ParseSingle(lines[static_cast<size_t>(k)].substr(1)) });
        Write(app / "ucode_zirk.in", run.MainInput());
        Write(app / "ucode_zirk.ins", run.InstructionFile());
        Write(app / "zirk.in.tpl", run.TemplateFile());
        command = "cd '" + app.string()
            + "' && '" INVDRIVER_EXECUTABLE "' ucode_zirk.in ucode_zirk >/dev/null";
        ok = lines.size() == 2u * times;
    }
    ~Fixture()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    int ForwardRuns() const
    {
        const std::string report = Read(root / "app" / "ucode_zirk.#uout");
        const size_t at = report.find("Forward runs: ");
        // 14 is the length of the searched label, so parsing starts at the number.
        return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 14);
    }
};

void BM_InverseRunTheis(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the setup then runs once, outside the timed loop.
    static Fixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state) {
        if (std::system(fixture.command.c_str()) != 0)
            state.SkipWithError("the inverse run did not converge");
    }
    state.counters["forward_runs"] = fixture.ForwardRuns();
}
// Real time, since the work happens in child processes, whose CPU time is not counted for this
// one.
BENCHMARK(BM_InverseRunTheis)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
