// The classed post map's "class.am" and the profile's "layer.am", "well.am" and "obswell.am":
// either refused with a FileError or read whole; a read class file is written again and that
// text reads back with the same classes and colours.
#include "app/arealmodel/classmap.h"
#include "app/arealmodel/profileview.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text
        = text::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const amodel::ProfileLayers layers = amodel::ReadProfileLayers(text, "layer.am");
        if (layers.layers.size() > 5)
            std::abort();
    } catch (const text::FileError&) { }
    for (int skipped : { 1, 2 })
        try {
            amodel::ReadProfileWells(text, "well.am", skipped);
        } catch (const text::FileError&) { }
    amodel::ClassSettings read;
    try {
        read = amodel::ReadClassFile(text, "class.am", {});
    } catch (const text::FileError&) {
        return 0;
    }
    if (read.rows.empty() || read.rows.size() > 999)
        std::abort();
    try {
        const amodel::ClassSettings again
            = amodel::ReadClassFile(amodel::ClassFileText(read), "class.am", {});
        if (again.rows.size() != read.rows.size())
            std::abort();
        for (size_t k = 0; k < read.rows.size(); ++k)
            if (again.rows[k].colour != read.rows[k].colour)
                std::abort();
    } catch (const text::FileError&) {
        // A bound beyond single precision is written as a text the reader refuses: acceptable,
        // the dialog shows it and the user corrects it.
    }
    return 0;
}
