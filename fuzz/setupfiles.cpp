// The test set-up's files: the first byte chooses "type.at" (even) or "solve.opn" (odd), the
// rest is the file. "type.at" always reads to items within their ranges (a broken file to all
// 0) and writes back to the same items. A "solve.opn" section that reads writes back to a text
// whose section reads the same values (less what a quoted item cannot hold) and the same
// defaults.
#include "app/main/solveoptions.h"
#include "app/main/testconditions.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;

namespace {

void TypeFile(const std::string& input)
{
    static const std::string folder = fuzz::ScratchFolder("setupfiles");
    fuzz::WriteWhole(folder + "type.at", input);
    const TypeItems items = ReadTypeItems(folder);
    for (const int flag : { items.Wells, items.Rate, items.Delay })
        if (flag != 0 && flag != 1)
            std::abort();
    if (items.Treatment < 0 || items.Treatment > 4)
        std::abort();
    WriteTypeItems(folder, items);
    if (!(ReadTypeItems(folder) == items))
        std::abort();
}

void SolveFile(const std::string& input)
{
    for (const char* name : { "DORV3", "WHI", ";" }) {
        const auto current = ReadSolveSection(input, name, false);
        const auto defaults = ReadSolveSection(input, name, true);
        if (!current)
            continue;
        const std::string written = WriteSolveSection(input, name, *current);
        SolveValues expected = *current;
        for (std::string& item : expected)
            item = WritableItem(item);
        if (ReadSolveSection(written, name, false) != expected)
            std::abort();
        if (ReadSolveSection(written, name, true) != defaults)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string input = fuzz::Bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        TypeFile(input);
    else
        SolveFile(input);
    return 0;
}
