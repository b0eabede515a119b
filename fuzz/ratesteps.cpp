// A rate-step file chosen by "Load...": any block of it is either refused with a FileError or
// read into steps that the step-file writer puts back, and what it puts back is written alike
// again.
#include "app/analysis/ratesteps.h"

#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("ratesteps");
    const std::string path = folder + "steps.at";
    fuzz::WriteWhole(path, fuzz::Bytes(data, size));
    for (int block = 1; block <= 3; ++block) {
        ratesteps::StepBlock read;
        try {
            read = ratesteps::ReadStepBlock(path, block);
        } catch (const text::FileError&) {
            continue;
        }
        if (read.fewerBlocks) {
            if (!read.steps.empty())
                std::abort();
            continue;
        }
        TestData t;
        t.PumpCount = 1;
        t.RateStepCounts.Redim(1);
        ratesteps::StoreSteps(t, 1, read.steps);
        std::string text;
        try {
            text = ratesteps::RateStepFileText(t);
        } catch (const text::FileError&) {
            continue; // a value that is not finite is refused, never written
        }
        // Each value is written to seven significant digits: the steps read back from the text
        // are written to the same text again.
        fuzz::WriteWhole(path + ".back", text);
        ratesteps::StoreSteps(t, 1, ratesteps::ReadStepBlock(path + ".back", 1).steps);
        if (ratesteps::RateStepFileText(t) != text)
            std::abort();
    }
    return 0;
}
