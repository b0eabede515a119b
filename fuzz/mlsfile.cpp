// "mls.at", the settings of the automatic least-squares search: a read either succeeds or throws
// FileError; settings that read are written back (or refused as not finite), and what that text
// reads back as is written and read back to the identical values.
#include "core/testdata/mlsfile.h"

#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("mlsfile");
    fuzz::WriteWhole(folder + "mls.at", fuzz::Bytes(data, size));
    AutoSearchSettings read;
    try {
        read = ReadAutoSearchSettings(folder);
    } catch (const text::FileError&) {
        return 0;
    }
    try {
        WriteAutoSearchSettings(folder, read);
    } catch (const text::FileError& e) {
        if (e.kind() != text::FileError::Kind::NotFinite)
            std::abort();
        return 0;
    }
    // Each value is written to seven significant digits: what it reads back as keeps them.
    const AutoSearchSettings back = ReadAutoSearchSettings(folder);
    WriteAutoSearchSettings(folder, back);
    const AutoSearchSettings again = ReadAutoSearchSettings(folder);
    if (again.StartValue != back.StartValue || again.StepValue != back.StepValue
        || again.StepDivisor != back.StepDivisor)
        std::abort();
    return 0;
}
