// The files the wells dialog and its neighbours read from elsewhere. The input becomes, in turn,
// a rate-step file (its steps written and read back alike), an ASCII table of times and rates, a
// text file of pumping and of observation wells, the generator's "syswell.am" (written and read
// back alike), the model times "runtime.am", and each file of a pumping test that the well import
// reads ("*.oat", "q.at", "dqstep.at", "dd_p.at", "radius.at", "wellcoord.e"), the others being a
// small valid test. A failure is a text::FileError, never anything else.
#include "app/arealmodel/ratesteps.h"
#include "app/arealmodel/wellimport.h"
#include "app/arealmodel/wellsdialog.h"
#include "app/arealmodel/wellsystem.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;

namespace {

const char* const TestFiles[][2] = {
    { "t.oat", "\"T\"\r\n\"Theis\"\r\n 2 \r\n\"P1\"\r\n\"P2\"\r\n 1 \r\n\"O1\"\r\n 2  0  0 \r\n" },
    { "q.at", " 100  0 \r\n 200  0 \r\n" },
    { "dqstep.at", " 1 \r\n 100  1 \r\n 2 \r\n 200  1 \r\n 50  2 \r\n" },
    { "dd_p.at", " .5  .1 \r\n 2  .2 \r\n" },
    { "radius.at", " .1 \r\n .2 \r\n .1 \r\n" },
    { "wellcoord.e", "1,2\r\n3,4\r\n5,6\r\n" },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("awell-test");
    static const std::string model = fuzz::ScratchFolder("awell-model");
    const std::string input = fuzz::Bytes(data, size);

    const auto steps = amodel::ReadRateFile(input);
    if (!steps.empty() && amodel::ReadRateFile(amodel::RateFileText(steps)).size() != steps.size())
        std::abort();
    (void)amodel::ReadAsciiRatePairs(input);
    for (bool pumping : { true, false }) {
        // The dialog always holds a pumping well, whose screen the first observation well takes.
        amodel::ArealModel w;
        amodel::AddWellAt(w, 0, 0);
        amodel::AppendTextWells(w, amodel::ReadWellText(input, pumping), pumping, 0);
    }
    if (const auto s = amodel::ReadSysWellFile(input)) {
        const auto back = amodel::ReadSysWellFile(amodel::SysWellFileText(*s));
        if (!back || back->Layout != s->Layout || back->Mode != s->Mode)
            std::abort();
    }

    fuzz::WriteWhole(model + "runtime.am", input);
    try {
        (void)amodel::LoadModelTimes(model, model);
    } catch (const text::FileError&) { }

    for (size_t turn = 0; turn < std::size(TestFiles); ++turn) {
        for (size_t k = 0; k < std::size(TestFiles); ++k)
            fuzz::WriteWhole(folder + TestFiles[k][0], k == turn ? input : TestFiles[k][1]);
        try {
            const amodel::TestImport in = amodel::ImportWellsFromTest(folder, model);
            if (in.Rates.size() != static_cast<size_t>(in.Wells.WellCount) + 1)
                std::abort();
        } catch (const text::FileError&) { }
    }
    return 0;
}
