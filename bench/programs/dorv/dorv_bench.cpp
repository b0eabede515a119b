// Wall time of one DORV-v2 run for a single time: write the input, start the program, wait for
// it, read the report; and the same run as the analytical core makes it for every computed point,
// by a serving DORV-v2 that forks a child of its loaded image per run.
#include "core/exchange/dorvfiles.h"
#include "core/platform/process.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

// The pumped-well input of the core: unsaturated-zone drainage with its default characteristics,
// de Hoog inversion (this path loads the Bessel routines of real order).
const char* const CoreInput
    = "\r\nDIMENSIONAL\r\nWATER TABLE\r\n 10  1  .1  1E-05  .2\r\n2 0\r\n 5  30  100  10\r\n"
      "1 0\r\n0.0 0 0\r\n2\r\n1.0D-10 1.D-4  30  6  3\r\n0 1 1\r\n1.  .1  .1  2  8  0\r\n"
      "1 1\r\n .5\r\n0\r\n";
// The same with instantaneous drainage (no Bessel function of real order).
const char* const InstantaneousInput
    = "\r\nDIMENSIONAL\r\nWATER TABLE\r\n 10  1  .1  1E-05  .2\r\n0 0\r\n\r\n"
      "1 0\r\n0.0 0 0\r\n2\r\n1.0D-10 1.D-4  30  6  3\r\n0 1 1\r\n"
      "1.  .1  .1  2  8  0\r\n1 1\r\n .5\r\n0\r\n";
// The Stehfest path for the same well.
const char* const StehfestInput
    = "\r\nDIMENSIONAL\r\nWATER TABLE\r\n 10  1  .1  1E-05  .2\r\n0 0\r\n\r\n"
      "1 0\r\n0.0 0 0\r\n1\r\n1.0D-10 1.D-6 100 30 8\r\n0 1 1\r\n"
      "1.  .1  .1  2  8  0\r\n1 1\r\n .5\r\n0\r\n";

// Starts program in folder and waits for it; false when it could not be started.
bool StartAndWait(const char* path, const std::string& folder, int& status)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    std::string program = path;
    char* argv[] = { program.data(), nullptr };
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started)
        waitpid(pid, &status, 0);
    return started;
}

void RunOnce(benchmark::State& state, const char* input)
{
    char pattern[] = "/tmp/quelmora-bench-dorv-XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    for (auto _ : state) {
        std::ofstream(folder + quelmora::dorv::DorvInputFileName, std::ios::binary) << input;
        int status = 0;
        if (!StartAndWait(DORV_EXECUTABLE, folder, status)) {
            state.SkipWithError("cannot start DORV-v2");
            break;
        }
        std::ifstream out(folder + quelmora::dorv::DorvOutputFileName, std::ios::binary);
        const std::string report(
            (std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
            || report.find("DRAWDOWN") == std::string::npos) {
            state.SkipWithError("DORV-v2 did not write a table");
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    std::filesystem::remove_all(folder);
}

// The cost of starting any program on this machine, for comparison.
void BM_StartTrivialProgram(benchmark::State& state)
{
    int status = 0;
    for (auto _ : state)
        if (!StartAndWait("/bin/true", "/tmp", status))
            state.SkipWithError("cannot start /bin/true");
}

void BM_DorvRunCoreInput(benchmark::State& state) { RunOnce(state, CoreInput); }

// The core input by one serving DORV-v2, started before the timing.
void BM_DorvServedRunCoreInput(benchmark::State& state)
{
    char pattern[] = "/tmp/quelmora-bench-dorv-XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    quelmora::platform::LineServer server;
    if (!server.Start(DORV_EXECUTABLE, { quelmora::dorv::DorvServeArgument }, folder))
        state.SkipWithError("cannot start DORV-v2");
    for (auto _ : state) {
        if (!server.Running())
            break;
        std::ofstream(folder + quelmora::dorv::DorvInputFileName, std::ios::binary) << CoreInput;
        std::string reply;
        if (server.Ask(folder, std::chrono::seconds(10), {}, reply)
                != quelmora::platform::LineServer::Outcome::Answered
            || reply != "x 0") {
            state.SkipWithError("the served run failed");
            break;
        }
        std::ifstream out(folder + quelmora::dorv::DorvOutputFileName, std::ios::binary);
        const std::string report(
            (std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        if (report.find("DRAWDOWN") == std::string::npos) {
            state.SkipWithError("DORV-v2 did not write a table");
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    server.End();
    std::filesystem::remove_all(folder);
}
void BM_DorvRunInstantaneousDrainage(benchmark::State& state)
{
    RunOnce(state, InstantaneousInput);
}
void BM_DorvRunStehfest(benchmark::State& state) { RunOnce(state, StehfestInput); }

BENCHMARK(BM_StartTrivialProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DorvRunCoreInput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DorvServedRunCoreInput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DorvRunInstantaneousDrainage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DorvRunStehfest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
