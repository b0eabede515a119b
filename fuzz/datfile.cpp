// The dat files of the data editor's "Load...": the input is read with and without a title line.
// A broken file may be refused with FileError; a file read must have n - 1 names and n - 1 values
// in every row. Anything else escaping is a fault.
#include "app/editor/editordat.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;
using namespace quelmora::editor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    for (bool titles : { false, true }) {
        try {
            const DatFile d = ReadDatText(input, "a.dat", titles);
            if (d.Columns < 1 || d.Names.size() != static_cast<size_t>(d.Columns) - 1
                || d.Values.size() != d.Times.size())
                std::abort();
            for (const auto& row : d.Values)
                if (row.size() != d.Names.size())
                    std::abort();
        } catch (const text::FileError& e) {
            e.Message(true);
        }
    }
    return 0;
}
