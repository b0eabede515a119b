// "curve_s.at" and "curve.opn": whatever the two files hold, the loader answers one style per
// curve with a symbol of the character table and a font of the list, and what it writes back
// loads again unchanged.
#include "app/plot/curvestyle.h"

#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("curvestyle");
    const std::string bytes = fuzz::Bytes(data, size);
    // The first half is the curve file, the rest the template.
    fuzz::WriteWhole(folder + "curve_s.at", bytes.substr(0, bytes.size() / 2));
    fuzz::WriteWhole(folder + "curve.opn", bytes.substr(bytes.size() / 2));
    const std::vector<std::string> fonts = { "Alpha", "Beta" };
    const int n = static_cast<int>(size % 4);
    const auto styles
        = plotstyle::OpenCurveStyles(folder + "curve_s.at", folder + "curve.opn", n, fonts);
    if (styles.size() != static_cast<size_t>(n))
        std::abort();
    for (const auto& s : styles)
        if (s.SymbolNumber < 1 || s.SymbolNumber > plotstyle::MaxSymbolNumber || s.FontIndex < 0
            || s.FontIndex > 1)
            std::abort();
    if (plotstyle::OpenCurveStyles(folder + "curve_s.at", folder + "curve.opn", n, fonts) != styles)
        std::abort();
    for (const auto& s : plotstyle::ReadCurveNumbers(folder + "curve.opn", n, fonts))
        if (s.SymbolNumber < 1 || s.SymbolNumber > plotstyle::MaxSymbolNumber || s.FontIndex < 0)
            std::abort();
    return 0;
}
