// A whole DORV-v2 run on the input as "INP.W", with a time limit per input: long runs (a large
// but accepted NMAX, say) end abnormally at the limit instead of stalling the fuzzer. The run
// must end with one of its exit statuses; a crash, a sanitizer report or a hang is a fault.
#include "core/exchange/dorvfiles.h"
#include "fuzz/scratch.h"
#include "programs/dorv/run.h"

#include <cstdlib>
#include <sstream>

using namespace quelmora;

namespace {
// Seconds per input; ordinary inputs take milliseconds.
constexpr double TimeLimit = 0.5;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("dorvrun");
    fuzz::WriteWhole(folder + dorv::DorvInputFileName, fuzz::Bytes(data, size));
    std::ostringstream errors;
    const int status = dorv::RunDorv(folder, TimeLimit, &errors);
    if (status != dorv::ExitNormal && status != dorv::ExitStopped && status != dorv::ExitAbnormal)
        std::abort();
    return 0;
}
