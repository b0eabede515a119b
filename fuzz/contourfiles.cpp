// The contour map's outside files: "pict.am" (whatever it holds, the labels are transparent or
// not, never a fault) and "isoline.am" copied one item a line (no item carries a line end, and no
// more lines come out than the file has items).
#include "app/arealmodel/contourlabels.h"
#include "app/arealmodel/mapexport.h"
#include "core/text/encoding.h"
#include "scratch.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("contourfiles");
    const std::string bytes = fuzz::Bytes(data, size);
    fuzz::WriteWhole(folder + "pict.am", bytes);
    (void)amodel::LabelTransparency(folder, false);
    if (!amodel::LabelTransparency(folder, true))
        std::abort();
    const std::string text = text::DecodeText(bytes);
    const std::string copied = amodel::IsolineDataText(text, "isoline.am");
    size_t lines = 0;
    for (size_t at = 0; (at = copied.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    // Every line ends with CR LF; items themselves hold neither.
    if (std::count(copied.begin(), copied.end(), '\n') != static_cast<long>(lines)
        || std::count(copied.begin(), copied.end(), '\r') != static_cast<long>(lines))
        std::abort();
    const size_t items = static_cast<size_t>(std::count(text.begin(), text.end(), ','))
        + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'))
        + static_cast<size_t>(std::count(text.begin(), text.end(), '\r')) + 1;
    if (lines > items)
        std::abort();
    return 0;
}
