#include "core/solutions/valueorigin.h"
#include "tests/core/solutions/theoryfixture.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora;
using quelmora::testing::TempFolder;
using quelmora::testing::TheorySession;

namespace {

constexpr float Beyond = 2e31f; // no value box takes it

// A test of 2 pumping wells and 3 observation wells whose "q.at" and "distwell.at" hold what the
// session holds: a rate and a start time per pumping well, a row of distances per pumping well.
class ValueOriginTest : public ::testing::Test
{
protected:
    ValueOriginTest()
        : session(TheorySession(2, 3))
    {
        session.Folders.TestFolder = folder.path();
        TestData& t = session.Test;
        for (int w = 1; w <= 2; ++w) {
            t.Rates(w) = 1000.0f * static_cast<float>(w);
            t.PumpStartTimes(w) = 0.5f * static_cast<float>(w);
            for (int o = 1; o <= 3; ++o)
                t.Distances(w, o) = static_cast<float>(10 * w + o);
        }
    }

    void WriteFiles() const
    {
        const TestData& t = session.Test;
        std::string rates, distances;
        for (int w = 1; w <= 2; ++w) {
            rates += Text(t.Rates(w)) + ", " + Text(t.PumpStartTimes(w)) + "\r\n";
            for (int o = 1; o <= 3; ++o)
                distances += (o > 1 ? ", " : "") + Text(t.Distances(w, o));
            distances += "\r\n";
        }
        folder.Write("q.at", rates);
        folder.Write("distwell.at", distances);
    }

    static std::string Text(float v) { return v == Beyond ? "2E+31" : std::to_string(v); }

    TempFolder folder;
    Session session;
};

void ExpectNamed(const std::optional<text::FileError>& named, const std::string& path, int line)
{
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->kind(), text::FileError::Kind::OutOfRange);
    EXPECT_EQ(named->file(), path);
    EXPECT_EQ(named->line(), line);
}

} // namespace

// The rate of a pumping well is the first item of its line of "q.at", its start time the second.
TEST_F(ValueOriginTest, ARateBeyondTheBoxesIsNamedOnItsWellsLineOfTheRates)
{
    for (const int well : { 1, 2 })
        for (const int pump : { well, 0 }) {
            SCOPED_TRACE(std::to_string(well) + " evaluated as " + std::to_string(pump));
            session.Test.Rates(1) = 1000.0f;
            session.Test.Rates(2) = 2000.0f;
            session.Test.Rates(well) = Beyond;
            WriteFiles();
            ExpectNamed(
                schema::ValueBeyondTheBoxes(session, pump, 2), folder.path() + "q.at", well);
        }
}

// "distwell.at" holds a row of the observation wells' distances for each pumping well.
TEST_F(ValueOriginTest, ADistanceBeyondTheBoxesIsNamedOnItsPumpingWellsRow)
{
    for (int w = 1; w <= 2; ++w)
        for (int o = 1; o <= 3; ++o) {
            SCOPED_TRACE(std::to_string(w) + ", " + std::to_string(o));
            const float kept = session.Test.Distances(w, o);
            session.Test.Distances(w, o) = Beyond;
            WriteFiles();
            ExpectNamed(
                schema::ValueBeyondTheBoxes(session, w, o), folder.path() + "distwell.at", w);
            ExpectNamed(
                schema::ValueBeyondTheBoxes(session, 0, o), folder.path() + "distwell.at", w);
            // Another observation well's evaluation did not use it.
            EXPECT_FALSE(schema::ValueBeyondTheBoxes(session, w, o % 3 + 1).has_value());
            session.Test.Distances(w, o) = kept;
        }
}
