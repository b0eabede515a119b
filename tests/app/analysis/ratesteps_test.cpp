/*
 * Checks how measured rates are grouped into pumping steps, how a well's step table grows and
 * shrinks, and how steps travel to a text file and back. Two builders supply the data in memory:
 * one gives a single well measured rates for step detection, the other gives two wells ready-made
 * step tables for editing and writing. The round-trip and block-reading tests work on real files
 * in a temporary folder. Expected steps are written as end first, then rate, while a line of the
 * file holds the rate first, then the end.
 */
#include "app/analysis/ratesteps.h"
#include "core/testdata/loader.h"
#include "core/text/fileerror.h"
#include "tests/support/testfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::ratesteps;
using quelmora::testing::TestFolderFixture;
using quelmora::text::FileError;

namespace {

constexpr float M = MissingValue;

// The vectors count from 0 and the tables from 1, hence the j - 1. The length of `times` alone
// sets the count, so `rates` must be at least as long.
TestData RatesAt(const std::vector<float>& times, const std::vector<float>& rates)
{
    TestData t;
    t.PumpCount = 1;
    t.TimeCount = static_cast<int16_t>(times.size());
    t.Times.Redim(t.TimeCount);
    t.RateTable.Redim(1, t.TimeCount);
    for (int j = 1; j <= t.TimeCount; ++j) {
        t.Times(j) = times[static_cast<size_t>(j - 1)];
        t.RateTable(1, j) = rates[static_cast<size_t>(j - 1)];
    }
    return t;
}

// The step tables start one step wide although callers pass up to four, so the builder relies on
// StoreSteps to make room and to keep well 1 intact when well 2 is stored. The single time, 4, is
// also the last time of the test, which decides what counts as the appended zero step under
// recovery.
TestData TwoWells(const std::vector<Step>& one, const std::vector<Step>& two)
{
    TestData t;
    t.PumpCount = 2;
    t.TimeCount = 1;
    t.Times.Redim(1);
    t.Times(1) = 4.0f;
    t.RateStepCounts.Redim(2);
    t.RateStepRates.Redim(2, 1);
    t.RateStepEnds.Redim(2, 1);
    StoreSteps(t, 1, one);
    StoreSteps(t, 2, two);
    return t;
}

// Reads no further than the well's stored count, so cells left over beyond it cannot affect a
// comparison.
std::vector<Step> StepsOf(const TestData& t, int well)
{
    std::vector<Step> out;
    for (int k = 1; k <= t.RateStepCounts(well); ++k)
        out.push_back({ t.RateStepEnds(well, k), t.RateStepRates(well, k) });
    return out;
}

} // namespace

TEST(DetectSteps, Table)
{
    struct Case
    {
        const char* name;
        std::vector<float> rates; // at 1, 2, 3, ...
        float tolerance;
        std::vector<Step> expected;
    };
    // A step ends halfway between the last measured point of its group and the first of the next,
    // and the last step ends at its last point. Missing rates are passed over: 100, M, 200, 200 at
    // times 1 to 4 gives (1 + 3) / 2 = 2.0. With tolerance 5, 104 differs from 100 by 4 and joins
    // it (mean 102), while 108 differs by 8 and opens a new step.
    const Case cases[] = {
        { "constant rate", { 50, 50, 50, 50 }, 0, { { 4, 50 } } },
        { "two levels", { 100, 100, 200, 200 }, 0, { { 2.5f, 100 }, { 4, 200 } } },
        // Members are judged against the group's first rate, not a running mean.
        { "tolerance means", { 100, 104, 108, 108 }, 5, { { 2.5f, 102 }, { 4, 108 } } },
        { "missing inside a group", { 100, M, 100, 200 }, 0, { { 3.5f, 100 }, { 4, 200 } } },
        { "missing at the start", { M, 100, 100, 200 }, 0, { { 3.5f, 100 }, { 4, 200 } } },
        { "missing between groups", { 100, M, 200, 200 }, 0, { { 2.0f, 100 }, { 4, 200 } } },
        { "last point breaks", { 100, 100, 100, 300 }, 0, { { 3.5f, 100 }, { 4, 300 } } },
        { "all missing", { M, M, M }, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> times;
        for (size_t j = 1; j <= c.rates.size(); ++j)
            times.push_back(static_cast<float>(j));
        EXPECT_EQ(DetectSteps(RatesAt(times, c.rates), 1, c.tolerance), c.expected);
    }
}

TEST(DetectSteps, StopsAt999Steps)
{
    // Alternating 10 and 20 with zero tolerance would make 1200 steps of one point each. The 999th
    // keeps its ordinary end, halfway between times 999 and 1000, and is not stretched to 1200.
    std::vector<float> times, rates;
    for (int j = 1; j <= 1200; ++j) {
        times.push_back(static_cast<float>(j));
        rates.push_back(static_cast<float>(j % 2 ? 10 : 20));
    }
    const auto steps = DetectSteps(RatesAt(times, rates), 1, 0);
    // Has to stop the test on a wrong size, because back() on an empty vector is undefined.
    ASSERT_EQ(steps.size(), 999u);
    EXPECT_EQ(steps.back().End, 999.5f);
}

TEST(ChangeStepCount, InsertsAndRemovesAtTheCurrentRow)
{
    struct Case
    {
        const char* name;
        int from, to, current;
        std::vector<Step> expected;
    };
    // Steps 1..4 are (k, 10 k); the table of `from` rows has been stored before the change.
    const Case cases[] = {
        { "grow 3 to 4 at row 2", 3, 4, 2, { { 1, 10 }, { 0, 0 }, { 2, 20 }, { 3, 30 } } },
        { "shrink 4 to 3 at row 2", 4, 3, 2, { { 1, 10 }, { 3, 30 }, { 4, 40 } } },
        { "grow 2 to 4 at row 1", 2, 4, 1, { { 0, 0 }, { 1, 10 }, { 2, 20 }, { 0, 0 } } },
        { "shrink 4 to 2 at row 4", 4, 2, 4, { { 1, 10 }, { 2, 20 } } },
        { "from an empty table", 0, 2, 0, { { 0, 0 }, { 0, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> stored;
        // When the table grows, the stored rows are padded with zeros up to the new count, so
        // `from` tells ChangeStepCount how many of them are real.
        for (int k = 1; k <= std::max(c.from, c.to); ++k)
            stored.push_back(
                k <= c.from ? Step { float(k), 10.0f * float(k) } : Step { 0.0f, 0.0f });
        TestData t = TwoWells(stored, { { 1, 1 } });
        ChangeStepCount(t, 1, c.from, c.to, c.current);
        EXPECT_EQ(StepsOf(t, 1), c.expected);
        // Both wells share the step tables, so moving rows for well 1 must leave well 2 alone.
        EXPECT_EQ(StepsOf(t, 2), (std::vector<Step> { { 1, 1 } }));
    }
}

TEST(RateStepFile, Bytes)
{
    const TestData t = TwoWells({ { .125f, 500 }, { 4, 1e-30f } }, { { 2, -3.5f } });
    // A minus sign takes the place of the leading blank, and fractions lose their leading zero.
    EXPECT_EQ(RateStepFileText(t), " 2 \r\n 500   .125\r\n 1E-30   4\r\n 1 \r\n-3.5   2\r\n");
    // A well without steps still writes its count of 0; otherwise well 2's block would move into
    // first place.
    const TestData none = TwoWells({}, { { 1, 3 } });
    EXPECT_EQ(RateStepFileText(none), " 0 \r\n 1 \r\n 3   1\r\n");
}

// Under pumping and recovery the reader appends a zero step to every well: a save, reload and
// save must give the same file and the same counts. Written back with that step, the file would
// grow by one zero step per well on every save and reload (here 3 and 1 steps, then 4 and 2).
TEST(RateStepFile, RoundTripWithRecovery)
{
    for (const char* type : { "1 1 0 4", "1 1 0 0" }) {
        SCOPED_TRACE(type);
        TestFolderFixture f;
        f.files["type.at"] = type;
        // Deliberately not in the layout the writer uses, so the first save already differs from
        // this text and the second is compared with the first.
        f.files["dqstep.at"] = "2\r\n100 .01\r\n150 .05\r\n0\r\n";
        f.Write();
        Session s = f.MakeSession();
        LoadTestData(s);
        const auto counts = std::vector<int> { s.Test.RateStepCounts(1), s.Test.RateStepCounts(2) };
        WriteRateStepFile(s);
        const std::string first = f.test.Read("dqstep.at");
        // Reloads into the same session, so the old steps must be replaced and not added to.
        LoadRateSteps(s);
        EXPECT_EQ(s.Test.RateStepCounts(1), counts[0]);
        EXPECT_EQ(s.Test.RateStepCounts(2), counts[1]);
        WriteRateStepFile(s);
        EXPECT_EQ(f.test.Read("dqstep.at"), first);
        EXPECT_EQ(first, " 2 \r\n 100   .01\r\n 150   .05\r\n 0 \r\n");
    }
}

// Under pumping and recovery only the step the reader appends (rate 0, ending at the last time)
// is left out; a zero-rate step the user ended earlier is a step of the test and is written.
TEST(RateStepFile, OnlyTheAppendedZeroStepIsLeftOutUnderRecovery)
{
    // Well 1's zero step ends at 2, before the last time 4, and stays. Well 2's ends at 4 and is
    // dropped, so its written count falls from 2 to 1.
    TestData t = TwoWells({ { 1, 100 }, { 2, 0 } }, { { 1, 50 }, { 4, 0 } });
    t.Treatment = 4;
    EXPECT_EQ(RateStepFileText(t), " 2 \r\n 100   1\r\n 0   2\r\n 1 \r\n 50   1\r\n");
    t.Treatment = 0;
    EXPECT_EQ(RateStepFileText(t), " 2 \r\n 100   1\r\n 0   2\r\n 2 \r\n 50   1\r\n 0   4\r\n");
}

TEST(RateStepFile, UnwritableIsReported)
{
    Session s;
    s.Test = TwoWells({ { 1, 1 } }, { { 1, 1 } });
    s.Folders.TestFolder = "/nonexistent-folder/";
    EXPECT_THROW(WriteRateStepFile(s), FileError);
}

TEST(ReadStepBlock, BlocksAndFaults)
{
    TestFolderFixture f;
    // The two readable files differ in line ends and spacing, and both must be accepted. Blocks
    // are numbered from 1, and asking for one past the last sets fewerBlocks instead of throwing.
    f.test.Write("one.at", " 2 \r\n 100  1\r\n 200  2\r\n");
    f.test.Write("two.at", "1\n10 .5\n2\n20 1\n30 2\n");
    // Two steps are announced, but the second line has a rate and no end.
    f.test.Write("short.at", "2\n10 .5\n20\n");
    f.test.Write("word.at", "1\n10 x\n");
    const std::string dir = f.test.path();
    EXPECT_EQ(
        ReadStepBlock(dir + "one.at", 1).steps, (std::vector<Step> { { 1, 100 }, { 2, 200 } }));
    EXPECT_TRUE(ReadStepBlock(dir + "one.at", 2).fewerBlocks);
    EXPECT_EQ(ReadStepBlock(dir + "two.at", 2).steps, (std::vector<Step> { { 1, 20 }, { 2, 30 } }));
    EXPECT_TRUE(ReadStepBlock(dir + "two.at", 3).fewerBlocks);
    for (const char* bad : { "short.at", "word.at" }) {
        SCOPED_TRACE(bad);
        try {
            ReadStepBlock(dir + bad, 1);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(e.Message(true).find(bad), std::string::npos);
            // Both faults lie after the count line, so the reported line cannot be 1.
            EXPECT_GE(e.line(), 2);
        }
    }
}
