// A saved plot's files: the first byte picks the state file of a complete memory folder (written
// for the fixture test) that the input replaces, or the saved "calc.tm", or the test's history.
// Whatever a file holds, reading it ends with the state or a FileError, never out of bounds.
#include "app/main/savedplots.h"

#include "app/main/history.h"
#include "core/testdata/loader.h"
#include "fuzz/fixture.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace quelmora;

namespace {

const char* const StateFiles[] = { "axis.s", "schema.s", "well.s", "wellc.s", "time.s", "s.s",
    "cTest.s", "cRate.s", "cDist.s", "cLevel.s", "cWdata.s", "cLastDd.s", "title.s", "text.s" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const fuzz::Fixture fixture("savedplots");
    static Session session = [] {
        Session s = fixture.MakeSession();
        LoadTestData(s);
        return s;
    }();
    static const std::string memory = [] {
        const std::string folder = fuzz::ScratchFolder("savedplots-memory");
        savedplots::WriteStateFiles(folder, session, {});
        return folder;
    }();
    static const std::vector<std::string> written = [] {
        std::vector<std::string> contents;
        for (const char* name : StateFiles)
            contents.push_back(text::ReadTextFile(memory + name));
        return contents;
    }();
    const std::string input = fuzz::Bytes(data + 1, size - 1);
    const unsigned pick = data[0] % 16;
    try {
        if (pick < 14) {
            const std::string path = memory + StateFiles[pick];
            fuzz::WriteWhole(path, input);
            try {
                Session reopened = session;
                savedplots::ApplyTestState(
                    savedplots::ReadTestState(memory, reopened.Test), reopened);
                savedplots::ReadPictureState(memory);
            } catch (const text::FileError&) { }
            fuzz::WriteWhole(path, written[pick]);
        } else if (pick == 14) {
            const auto curves = savedplots::ReadCalcCurves(
                input, session.Test.ObsNames, { savedplots::CurveStyle { 2, 255 } }, {}, {});
            if (curves.MethodName && curves.MethodName->empty())
                std::abort();
        } else {
            const auto records = history::ParseHistory(input);
            if (history::CountRecordItems(input) < 0)
                std::abort();
            for (const auto& r : records)
                if (r.Title.find('\n') != std::string::npos)
                    std::abort();
        }
    } catch (const text::FileError&) { }
    return 0;
}
