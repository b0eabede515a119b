// The whole test-folder load: the input becomes each file of a complete test in turn, and the
// load either succeeds or throws FileError (leaving the previous test as it was). Anything else
// escaping, or a loaded test whose tables disagree with its counts, is a fault.
#include "core/testdata/loader.h"
#include "core/text/fileerror.h"
#include "fuzz/fixture.h"

#include <cstdlib>

using namespace quelmora;

namespace {

void CheckShape(const TestData& t)
{
    const bool ok = t.Times.Upper() == t.TimeCount && t.Drawdowns.Upper1() == t.ObsCount
        && t.Drawdowns.Upper2() == t.TimeCount && t.RateTable.Upper1() == t.PumpCount
        && t.Distances.Upper1() == t.PumpCount && t.Distances.Upper2() == t.ObsCount
        && t.WellRadii.Upper() == t.PumpCount + t.ObsCount
        && t.RateStepCounts.Upper() == t.PumpCount;
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Fixture fixture("testfolder");
    const std::string input = fuzz::Bytes(data, size);
    for (const auto& [name, original] : fuzz::FixtureFiles()) {
        if (name == "observ.at")
            continue; // read by the analysis, not by the load
        fuzz::WriteWhole(fixture.test + name, input);
        Session session = fixture.MakeSession();
        try {
            LoadTestData(session);
            CheckShape(session.Test);
            LoadRateSteps(session);
        } catch (const text::FileError& e) {
            e.Message(false);
        }
        fixture.Reset(name);
    }
    return 0;
}
