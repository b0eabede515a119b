// The radial grid's files: the input becomes "rz.kas", then "well.kas" of the grid it gave, then
// an ASCII table and a list of x, z, value triples imported into the working copy of a 3 x 2
// grid. A grid that reads is written and must read back to the same text; an import either fills
// its cells or changes nothing, and never grows the working copy.
#include "app/radialgrid/gridfiles.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cmath>
#include <cstdlib>

using namespace quelmora;
using namespace quelmora::radialgrid;

namespace {

void CheckGrid(const std::string& folder, const std::string& input)
{
    fuzz::WriteWhole(folder + "rz.kas", input);
    RadialGrid g;
    try {
        g = rzLoad(folder);
    } catch (const text::FileError&) {
        return;
    }
    if (g.NR < 1 || g.NZ < 1 || static_cast<int64_t>(g.NR) * g.NZ > MaxCells)
        std::abort();
    fuzz::WriteWhole(folder + "well.kas", input);
    try {
        (void)LoadWellFlags(folder, g.NZ);
    } catch (const text::FileError&) { }
    for (int i = 1; i <= g.NR; ++i)
        if (!std::isfinite(g.dx(i)))
            return;
    for (int i = 1; i <= g.NZ; ++i)
        if (!std::isfinite(g.dz(i)))
            return;
    // Sizes are written to seven significant digits: the grid read back from the text is
    // written to the same text again.
    const std::string text = RzKasText(g);
    fuzz::WriteWhole(folder + "rz.kas", text);
    const RadialGrid back = rzLoad(folder);
    if (back.NR != g.NR || back.NZ != g.NZ || RzKasText(back) != text)
        std::abort();
}

void CheckImports(const std::string& folder, const std::string& input)
{
    RadialGrid g;
    g.NR = 3;
    g.NZ = 2;
    g.dx.Redim(3);
    g.dz.Redim(2);
    const std::vector<BlockRecord> before(6, { -1.0f, 5 });
    amodel::WriteBlockFile(folder + "head.bi", before);
    fuzz::WriteWhole(folder + "in.txt", input);
    BlockFile work;
    work.Open(folder + "head.bi");
    try {
        ImportAscii(folder + "in.txt", g, work, 9);
    } catch (const text::FileError&) {
        for (int64_t i = 1; i <= 6; ++i)
            if (!(work.Read(i) == before[static_cast<size_t>(i - 1)]))
                std::abort();
    }
    if (work.RecordCount() != 6)
        std::abort();
    work.WriteRun(1, before);
    try {
        const bool filled = ImportDat(folder + "in.txt", g, work, 9);
        if (!filled && !(work.Read(6) == before[5]))
            std::abort();
    } catch (const text::FileError&) { }
    if (work.RecordCount() != 6)
        std::abort();
    (void)ExportAsciiText(g, work);
    (void)ExportDatText(g, work);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("radialgrid");
    const std::string input = fuzz::Bytes(data, size);
    CheckGrid(folder, input);
    CheckImports(folder, input);
    return 0;
}
