// The two files of the open test the report reads: the test header (its title) and
// "slugline.opn". Whatever they hold, the title is one line at most and the slug-line number one
// of the five solutions; neither reader fails.
#include "app/report/reportphrases.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("reportreaders");
    const std::string bytes = fuzz::Bytes(data, size);
    fuzz::WriteWhole(folder + "test.oat", bytes);
    fuzz::WriteWhole(folder + "slugline.opn", bytes);
    Session session;
    session.Folders.TestFolder = folder;
    session.Folders.TestName = "test";
    const std::string title = report::ReadProjectTitle(session);
    if (title.find_first_of("\r\n") != std::string::npos)
        std::abort();
    const unsigned count = report::ReadSlugLineCount(session);
    if (count < 1 || count > 5)
        std::abort();
    return 0;
}
