// The contour map's settings and grid: first byte 0 "isoln.am" (whatever it holds, options come
// out; written again they read back the same, and the label step is at least 1), 1 "fontl.am"
// (read whole or not at all; a font read is written and read back the same, its size 1..200), 2 the
// kriging program's "okb2d.out" on a small grid (refused with a file error, or every node a number
// or blank, the range over the numbers alone).
#include "app/arealmodel/contourlevels.h"

#include "app/arealmodel/contourmap.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "scratch.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const std::string folder = fuzz::ScratchFolder("contourlevels");
    const std::string bytes = fuzz::Bytes(data + 1, size - 1);
    const std::string text = text::DecodeText(bytes);
    switch (data[0] % 3) {
    case 0: {
        const amodel::IsolineOptions o = amodel::ReadIsolineOptions(text, "isoln.am");
        if (amodel::ReadIsolineOptions(amodel::IsolineOptionsText(o), "isoln.am") != o)
            std::abort();
        if (amodel::LabelStep(o.Skip) < 1)
            std::abort();
        break;
    }
    case 1: {
        fuzz::WriteWhole(folder + amodel::LabelFontFile, bytes);
        const auto font = amodel::LoadLabelFont(folder);
        if (font) {
            if (!(font->Size >= 1 && font->Size <= 200))
                std::abort();
            // A name holding a quote or a line end cannot be written as one quoted item.
            if (font->Name.find_first_of("\"\r\n") != std::string::npos)
                break;
            amodel::SaveLabelFont(folder, *font);
            if (amodel::LoadLabelFont(folder) != font)
                std::abort();
        }
        break;
    }
    default: {
        const int nx = 2 + data[0] / 3 % 4, ny = 2 + data[0] / 12 % 4;
        try {
            const amodel::KrigingGrid g = amodel::ReadKrigingGrid(text, "okb2d.out", nx, ny,
                { 0, 0, 100, 50 }, [](double x, double) { return x == 0; });
            bool any = false;
            for (const double z : g.Z) {
                if (z == amodel::BlankNode)
                    continue;
                if (!std::isfinite(z) || z < g.ZMin || z > g.ZMax)
                    std::abort();
                any = true;
            }
            if (!any && (g.ZMin != 1E+37f || g.ZMax != -1E+37f))
                std::abort();
        } catch (const text::FileError&) { }
        break;
    }
    }
    return 0;
}
