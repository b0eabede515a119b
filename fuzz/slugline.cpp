// "slugline.opn", the slug-test solution of a test folder: whatever the file holds, the reader
// answers one of the five solutions and never fails.
#include "app/plot/slugline.h"

#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("slugline");
    fuzz::WriteWhole(folder + "slugline.opn", fuzz::Bytes(data, size));
    const linecalc::SlugLineChoice choice = linecalc::ReadSlugLine(folder);
    if (choice.Index < 0 || choice.Index > 4)
        std::abort();
    return 0;
}
