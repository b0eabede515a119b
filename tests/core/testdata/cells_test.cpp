#include "core/testdata/cells.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quelmora;

namespace {

// Two observation wells and one pumping well over three times, every reading in use.
TestData SmallTest()
{
    TestData t;
    t.Drawdowns.Redim(2, 3);
    t.PointFlags.Redim(2, 3);
    t.RateTable.Redim(1, 3);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            t.Drawdowns(i, j) = static_cast<float>(10 * i + j);
            t.PointFlags(i, j) = 1;
        }
    for (int j = 1; j <= 3; ++j)
        t.RateTable(1, j) = 500.0f + static_cast<float>(j);
    return t;
}

} // namespace

// Each edit changes its one cell (and, for a drawdown, its one flag) and nothing else: the whole
// tables are compared with the expected ones.
TEST(TableCells, AnEmptyCellIsAMissingReadingANumberOneInUse)
{
    struct Case
    {
        const char* name;
        bool rate;
        int well;
        int row;
        std::optional<float> typed;
        float stored;
        int flag; // of the drawdown point; rates leave every flag as it was
    };
    const Case cases[] = {
        { "drawdown emptied", false, 2, 1, std::nullopt, MissingValue, 0 },
        { "drawdown typed", false, 1, 2, 0.3f, 0.3f, 1 },
        { "drawdown typed zero", false, 2, 3, 0.0f, 0.0f, 1 },
        { "rate emptied", true, 1, 2, std::nullopt, MissingValue, 1 },
        { "rate typed", true, 1, 3, 750.0f, 750.0f, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestData t = SmallTest();
        TestData expected = SmallTest();
        if (c.rate) {
            StoreRateCell(t, c.well, c.row, c.typed);
            expected.RateTable(c.well, c.row) = c.stored;
        } else {
            StoreDrawdownCell(t, c.well, c.row, c.typed);
            expected.Drawdowns(c.well, c.row) = c.stored;
            expected.PointFlags(c.well, c.row) = static_cast<uint8_t>(c.flag);
        }
        EXPECT_EQ(t.Drawdowns, expected.Drawdowns);
        EXPECT_EQ(t.PointFlags, expected.PointFlags);
        EXPECT_EQ(t.RateTable, expected.RateTable);
    }
}

TEST(TableCells, AMissingReadingTypedAgainIsInUse)
{
    TestData t = SmallTest();
    StoreDrawdownCell(t, 1, 1, std::nullopt);
    StoreDrawdownCell(t, 1, 1, 0.25f);
    EXPECT_EQ(t.Drawdowns(1, 1), 0.25f);
    EXPECT_EQ(t.PointFlags(1, 1), 1);
}

TEST(TableCells, ACellOutsideTheTablesIsAnError)
{
    TestData t = SmallTest();
    EXPECT_THROW(StoreDrawdownCell(t, 3, 1, 1.0f), IndexError);
    EXPECT_THROW(StoreRateCell(t, 2, 1, 1.0f), IndexError);
    EXPECT_THROW(StoreRateCell(t, 1, 4, std::nullopt), IndexError);
}
