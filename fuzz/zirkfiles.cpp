// zirk's exchange files: the input becomes "podbor.at", "input.atu" and the test's "observ.at" in
// turn, and a whole forward run follows. A run either writes "output.atu" or throws what zirk
// reports (FileError, or NoValueError when no point has a value for a numeric reason) with no
// "output.atu" left behind; anything else escaping is a fault. ("zirk.opn" names the
// folder to load, so the flag-file target reads it instead of letting a run go anywhere.)
#include "programs/zirk/zirkfiles.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "fuzz/fixture.h"
#include "programs/zirk/calculation.h"

#include <cstdlib>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Fixture fixture("zirkfiles");
    const std::string input = fuzz::Bytes(data, size);
    const std::pair<std::string, std::string> files[] = {
        { fixture.app, zirk::InverseRunSetupFile },
        { fixture.app, zirk::InverseParamVectorFile },
        { fixture.test, "observ.at" },
    };
    for (const auto& [folder, name] : files) {
        fuzz::WriteWhole(folder + name, input);
        fuzz::WriteWhole(fixture.app + zirk::SimulatedValuesFile, " 1\r\n"); // a stale result
        Session session = fixture.MakeSession();
        try {
            zirk::CalculationRun(session);
        } catch (const text::FileError& e) {
            e.Message(false);
            if (platform::FileExists(fixture.app + zirk::SimulatedValuesFile))
                std::abort(); // a failed run must leave no result behind
        } catch (const zirk::NoValueError&) {
            if (platform::FileExists(fixture.app + zirk::SimulatedValuesFile))
                std::abort();
        }
        fixture.Reset(name);
        fixture.Reset("param.at");
        platform::RemoveFile(fixture.test + "param.at");
    }
    return 0;
}
