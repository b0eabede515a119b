// The inverse solution's files that come back from outside: the input becomes "param2005.uco"
// (read; what reads is written and reads back identical), then "input.atu" read back under a
// few set-ups, first with a "podbor.at" of the same set-up, then with the input as "podbor.at".
// A read-back never gives more values than its order has.
#include "app/analysis/ucodefiles.h"

#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;
using namespace quelmora::inverse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("ucodefiles");
    const std::string input = fuzz::Bytes(data, size);

    fuzz::WriteWhole(folder + "param2005.uco", input);
    if (const auto settings = ReadUcodeSettings(folder + "param2005.uco")) {
        const std::string text = UcodeSettingsText(*settings);
        fuzz::WriteWhole(folder + "param2005.uco", text);
        const auto back = ReadUcodeSettings(folder + "param2005.uco");
        if (!back || UcodeSettingsText(*back) != text)
            std::abort();
    }

    struct Setup
    {
        const char* key;
        int variant;
        const char* position;
        bool skin;
        bool isotropic;
    };
    const Setup setups[] = { { "Theis", 1, "", true, false }, { "LeakyLine", 0, "", false, true },
        { "Line-II-II", 6, "TB", true, true }, { "Fracture", 0, "", true, false } };
    for (const Setup& s : setups) {
        Session session;
        session.Folders.AppFolder = folder;
        session.Analysis.SchemeKey = s.key;
        session.Analysis.SchemeVariant = static_cast<int16_t>(s.variant);
        session.Analysis.BoundaryPosition = s.position;
        session.Flags.WellSkin = s.skin;
        session.Flags.Isotropic = s.isotropic;
        const size_t most = InverseParamMembers(session).size();
        fuzz::WriteWhole(folder + "input.atu", input);
        fuzz::WriteWhole(folder + "podbor.at", PodborAtText(s.key, s.variant, s.position));
        const ReadBack back = ReadInverseResult(session);
        if (back.State != ReadBack::Status::Read || back.Values.size() > most)
            std::abort();
        fuzz::WriteWhole(folder + "podbor.at", input);
        if (ReadInverseResult(session).Values.size() > most)
            std::abort();
    }
    return 0;
}
