// A reference table of the engineering tools ("parref/k1" and the like): whatever the bytes, the
// file reads as a title and either all the rows its count announces or none, and the list of
// titles stops at the first missing table.
#include "app/tools/reftables.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("reftable");
    fuzz::WriteWhole(folder + "k1", fuzz::Bytes(data, size));
    const tools::ReferenceTable table = tools::ReadReferenceTable(folder + "k1");
    if (table.Rows.size() > 32767)
        std::abort();
    const auto titles = tools::ReferenceTitles(folder, "k");
    if (titles.size() != 1 || titles[0] != table.Title)
        std::abort();
    return 0;
}
