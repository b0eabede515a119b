// The matching dialog's "freq.opn" and "curve.at": the input becomes each in turn. The points of
// a curve are never fewer than 10; "curve.at" gives a style or nothing for every well; after an
// update with every other well shown, every well reads back, the shown ones with their new style.
// The same input as a save file of curve blocks turns into a ".dat" table, and as "drainpar.at"
// gives four texts or the file's error.
#include "app/analysis/matchfiles.h"

#include "app/analysis/curvefiles.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;
using namespace quelmora::matching;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("matchfiles");
    const std::string input = fuzz::Bytes(data, size);

    fuzz::WriteWhole(folder + FreqFile, input);
    if (ReadFreqFile(folder) < MinCurvePoints)
        std::abort();

    constexpr int Wells = 6;
    fuzz::WriteWhole(folder + CurveFile, input);
    if (ReadCurveFile(folder, Wells).size() != Wells)
        std::abort();
    const std::vector<bool> shown { true, false, true, false, true, false };
    const std::vector<CurveStyleLine> mine { { 3, 255 }, { 4, -1 }, { 5, 16777215 } };
    UpdateCurveFile(folder, shown, mine);
    const auto back = ReadCurveFile(folder, Wells);
    size_t k = 0;
    for (int i = 0; i < Wells; ++i) {
        if (!back[i])
            std::abort();
        if (shown[i] && !(*back[i] == mine[k++]))
            std::abort();
    }

    (void)DatTable(input);
    fuzz::WriteWhole(folder + DrainParFile, input);
    try {
        if (!ReadDrainageFile(folder))
            std::abort();
    } catch (const text::FileError&) { }
    return 0;
}
