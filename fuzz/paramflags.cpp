// "param.at" and the flag files: the input becomes each of them in turn. A read either succeeds
// or throws FileError; a "param.at" that reads must write back to a text that reads back to
// values written as the same text (or be refused as not finite), and a read that fails changes
// nothing.
#include "core/testdata/flags.h"
#include "core/testdata/loader.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "fuzz/fixture.h"

#include <cstdlib>

using namespace quelmora;

namespace {

void ParamFile(const fuzz::Fixture& fixture, const std::string& input)
{
    fuzz::WriteWhole(fixture.app + "param.at", input);
    AquiferParams params = DefaultAquiferParams();
    const AquiferParams before = params;
    try {
        ReadParamFile(fixture.app, params);
    } catch (const text::FileError&) {
        if (!(params == before))
            std::abort(); // a failed read must change nothing
        return;
    }
    std::string canonical;
    try {
        canonical = ParamFileText(params);
    } catch (const text::FileError& e) {
        if (e.kind() != text::FileError::Kind::NotFinite)
            std::abort();
        return;
    }
    fuzz::WriteWhole(fixture.app + "param.at", canonical);
    AquiferParams back = DefaultAquiferParams();
    ReadParamFile(fixture.app, back);
    // Each value is written to seven significant digits: what it reads back as is written to
    // the same text again.
    if (ParamFileText(back) != canonical)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Fixture fixture("paramflags");
    static const Session loaded = [] {
        Session s = fixture.MakeSession();
        LoadTestData(s);
        return s;
    }();
    const std::string input = fuzz::Bytes(data, size);

    ParamFile(fixture, input);
    fixture.Reset("param.at");

    const std::string appFlags[]
        = { "isotrop.at", "correctdd.at", "skin.at", "drainage.at", "nlay.at", "zirk.opn" };
    for (const auto& name : appFlags) {
        fuzz::WriteWhole(fixture.app + name, input);
        Session s = fixture.MakeSession();
        s.Folders.TestFolder.clear(); // the program folder's copies of the test-owned flags
        try {
            LoadIsotropFlag(s.Folders, s.Flags);
            LoadCorrectDdFlag(s.Folders, s.Flags);
            LoadSkinFlags(s.Folders, s.Flags);
            LoadDrainageFlag(s.Folders, s.Flags);
            LoadObservationZone(s.Folders, s.Flags);
            if (name == "zirk.opn")
                ReadCurrentTestRef(s.Folders);
        } catch (const text::FileError& e) {
            e.Message(true);
        }
        fixture.Reset(name);
    }
    fuzz::WriteWhole(fixture.app + "zirk.opn", fixture.test + "\r\npump\r\n");

    fuzz::WriteWhole(fixture.test + "observ.at", input);
    Session s = loaded;
    try {
        ReadObservationFlags(s);
        for (int i = 1; i <= s.Test.ObsCount; ++i)
            for (int j = 1; j <= s.Test.TimeCount; ++j)
                if (s.Test.PointFlags(i, j) > 1)
                    std::abort();
    } catch (const text::FileError&) {
        if (!(s.Test.PointFlags == loaded.Test.PointFlags))
            std::abort(); // transactional
    }
    fixture.Reset("observ.at");
    return 0;
}
