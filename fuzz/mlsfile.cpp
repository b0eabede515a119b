// "mls.at", the settings of the automatic least-squares search: a read either succeeds or throws
// FileError; settings that read are written back (or refused as not finite) and read back to the
// identical values.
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
    const AutoSearchSettings back = ReadAutoSearchSettings(folder);
    if (back.StartValue != read.StartValue || back.StepValue != read.StepValue
        || back.StepDivisor != read.StepDivisor)
        std::abort();
    return 0;
}
