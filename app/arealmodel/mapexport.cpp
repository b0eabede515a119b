/*
 * Builds two export texts wholly in memory and leaves the writing of the file to the caller. The
 * functions share no state: one pulls block values through a callback, so it does not depend on
 * how results are stored, and the other re-splits a point file already decoded.
 */
#include "app/arealmodel/mapexport.h"

#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

namespace quelmora::amodel {

namespace {
// The mark of a block outside the aquifer in the results file.
constexpr float InactiveBlock = 1e-30f;
} // namespace

std::string GridValuesText(const ExportBlockGrid& grid,
    const std::function<float(int ix, int iy)>& drawdown, bool head, float initialHead)
{
    std::string out;
    if (grid.nx > 0 && grid.ny > 0)
        out.reserve(static_cast<size_t>(grid.nx) * static_cast<size_t>(grid.ny) * 32);
    for (int iy = 1; iy <= grid.ny; ++iy) {
        // The far edge less half a block, narrowed only at the end: y0 = 0 and dy = 10 put row 1
        // at 5.
        const float y
            = static_cast<float>(grid.y0 + iy * static_cast<double>(grid.dy) - grid.dy / 2.0);
        for (int ix = 1; ix <= grid.nx; ++ix) {
            const float x
                = static_cast<float>(grid.x0 + ix * static_cast<double>(grid.dx) - grid.dx / 2.0);
            float v = drawdown(ix, iy);
            // Without the exact test a blank block would come out as practically the static level
            // and pass for a real head.
            if (head && v != InactiveBlock)
                v = initialHead - v;
            text::AppendNumberText(out, x);
            out += ' ';
            text::AppendNumberText(out, y);
            out += ' ';
            text::AppendNumberText(out, v);
            out += "\r\n";
        }
    }
    return out;
}

std::string IsolineDataText(std::string text, const std::string& fileName)
{
    text::FreeFormatReader in(std::move(text), fileName);
    for (int line = 0; line < 5 && !in.AtEnd(); ++line)
        in.ReadLine();
    std::string out;
    while (!in.AtEnd()) {
        out += in.ReadText();
        out += "\r\n";
    }
    return out;
}

} // namespace quelmora::amodel
