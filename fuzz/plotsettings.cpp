// "axis.del", "prefer.opn", "delpoint.opn" and "tfont.opn": whatever they hold, each reader gives
// a whole record, and what is written from it reads back to the same record (font sizes
// once rounded to whole points).
#include "app/plot/axisrecord.h"
#include "app/plot/plotprefs.h"
#include "core/text/encoding.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    plot::AxisRecord axis;
    plot::ReadAxisCancel(axis, bytes);
    const std::string axisText = plot::WriteAxisCancel(axis);
    plot::AxisRecord again;
    plot::ReadAxisCancel(again, axisText);
    if (plot::WriteAxisCancel(again) != axisText)
        std::abort();

    plotstyle::PlotPreferences p;
    plotstyle::ReadPreferFile(p, bytes);
    plotstyle::ReadDelPointFile(p, bytes);
    plotstyle::ReadInfoFile(p, bytes);
    for (int w : p.Width)
        if (w < 1)
            std::abort();

    const plotstyle::TextFonts defaults = plotstyle::DefaultTextFonts("Sans");
    // Sizes come back whole, so the second reading is the one that must be stable. The bytes are
    // read raw and, as a saved file is, decoded: the names come back alike either way.
    for (const std::string& text : { bytes, text::DecodeText(bytes) }) {
        const plotstyle::TextFonts once = plotstyle::ReadTextFonts(
            text::DecodeText(plotstyle::WriteTextFonts(plotstyle::ReadTextFonts(text, defaults))),
            defaults);
        if (plotstyle::ReadTextFonts(text::DecodeText(plotstyle::WriteTextFonts(once)), defaults)
            != once)
            std::abort();
    }
    return 0;
}
