// DORV-v2's input parsing: lines 1 to 15 and every observation well's lines, with their checks.
// A parse ends normally, with a message (StopRun) or abnormally (AbnormalEnd); nothing else may
// escape. No drawdown is computed here (the whole-run target does that).
#include "programs/dorv/input.h"
#include "programs/dorv/report.h"
#include "programs/dorv/state.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace quelmora::dorv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputFile in(std::string(reinterpret_cast<const char*>(data), size));
    OutputFile out; // never opened: the records go nowhere
    DorvState s;
    try {
        ReadRunInput(s, in, out);
        for (s.IWELL = 2; s.IWELL <= s.NOBWC + 1; ++s.IWELL)
            ReadObservationWell(s, in, out);
    } catch (const StopRun&) {
    } catch (const AbnormalEnd&) { }
    return 0;
}
