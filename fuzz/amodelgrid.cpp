// The files the grid views read: "nblocks.am" (counts always within 1..30000, never a throw) and
// a block results file of any length (usable only when it holds the whole grid; a search and a
// whole-layer read of a short file never read past its end).
#include "app/arealmodel/gridrun.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("amodel-grid");
    const std::string input = fuzz::Bytes(data, size);

    fuzz::WriteWhole(folder + "nblocks.am", input);
    const amodel::BlockCounts c = amodel::ReadBlockCount(folder);
    if (c.Nx < 1 || c.Nx > amodel::MaxBlockCount || c.Ny < 1 || c.Ny > amodel::MaxBlockCount)
        std::abort();

    const std::string path = folder + "dd0.bin";
    fuzz::WriteWhole(path, input);
    const int nx = 3, ny = 2, nt = 2;
    const bool usable = amodel::ResultFileUsable(path, nx, ny, nt);
    if (usable != (input.size() / 8 >= static_cast<size_t>(nx * ny * (nt + 1))))
        std::abort();
    amodel::BlockFile file;
    file.Open(path);
    const amodel::BlockGrid g { nx, ny, 1, 1, 0, 0 };
    for (int kind = 0; kind < 2; ++kind)
        if (const auto f = amodel::FindGridMinMax(file, g, kind, 0, nt, kind == 1, 10))
            if (!amodel::InGrid(g, f->Ix, f->Iy) || f->Layer < 0 || f->Layer > nt)
                std::abort();
    if (file.ReadRun(amodel::GridRecordIndex(nx, ny, nt, 1, 1), nx * ny).size() != 6u)
        std::abort();
    return 0;
}
