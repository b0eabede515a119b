// Dat files of "Load...": the first line's columns and titles, the rows, the files that must
// change nothing, the global load and the column load.
#include "app/editor/editorcells.h"
#include "app/editor/editordat.h"
#include "core/text/fileerror.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

using Texts = std::vector<std::string>;

EditorModel Model()
{
    EditorModel m;
    m.EdPumpCount = 1;
    m.EdObsCount = 1;
    m.EdPumpTimeCount = 2;
    m.EdRecovTimeCount = 2;
    m.EdPumpNames.Redim(1);
    m.EdObsNames.Redim(1);
    AllocateTables(m);
    // These marked cells let the load tests tell kept data from replaced data.
    m.EdPumpTimes(1, 1) = "p-kept";
    m.EdRecovTimes(1, 1) = "r-kept";
    m.EdRateTable(1, 1) = "q";
    m.EdDistances(1, 1) = "10";
    m.EdAquifer(2) = "1";
    return m;
}

TEST(EditorDat, FirstLineGivesColumnsAndNames)
{
    // The first line fixes the number of columns, and the first column is the time, so there is
    // one name fewer than columns. In the last case two columns cut six numbers into the rows 1 2,
    // 3 4 and 5 6.
    const struct
    {
        std::string text;
        bool titles;
        Texts names;
        int rows;
        std::string firstTime;
    } cases[] = {
        { "t s1 s2\r\n0.5 1.2 1.4\r\n1 1.3 1.5\r\n", true, { "s1", "s2" }, 2, "0.5" },
        { "0.5 1.2 1.4\n1 1.3 1.5\n", false, { "1p", "2p" }, 2, "0.5" },
        // Runs of separators count once; commas and tabs never stay in a title.
        { "  time ,\tw 1 ,,b\r\n1,2,3,4\r\n", true, { "w", "1", "b" }, 1, "1" },
        { "t\ts1\ts2\t\n1\t2\t3\n", true, { "s1", "s2" }, 1, "1" },
        // Numbers in free format: a row may run over line ends.
        { "1 2\n3 4 5\n6\n", false, { "1p" }, 3, "1" },
    };
    for (const auto& c : cases) {
        const DatFile d = ReadDatText(c.text, "a.dat", c.titles);
        EXPECT_EQ(d.Names, c.names) << c.text;
        EXPECT_EQ(d.Columns, static_cast<int>(c.names.size()) + 1) << c.text;
        ASSERT_EQ(d.Rows(), c.rows) << c.text;
        EXPECT_EQ(d.Times[0], c.firstTime) << c.text;
    }
}

TEST(EditorDat, BrokenFilesNameTheirLine)
{
    const struct
    {
        std::string text;
        int line;
    } cases[] = {
        { "", 1 },
        { "\r\n1 2\r\n", 1 },
        { "t s\r\n1 2\r\n3 x\r\n", 3 },
        { "t s1 s2\r\n1 2 3\r\n4 5\r\n", 3 },
    };
    for (const auto& c : cases) {
        try {
            ReadDatText(c.text, "a.dat", true);
            // Reached only if nothing was thrown. The last case ends one number short, and its
            // error must name the line where the data ran out.
            ADD_FAILURE() << c.text;
        } catch (const text::FileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.file(), "a.dat");
        }
    }
}

TEST(EditorDat, GlobalLoadReplacesOnePeriod)
{
    const DatFile d = ReadDatText("2, 1.2, 1.4\n3, 1.3, 1.5\n", "a.dat", false);
    EditorModel m = Model();
    // Hours are column 2, which also becomes the entry mark; 2 hours give 120 minutes and 7200
    // seconds. The two drawdown columns of the file raise the observation wells from 1 to 2.
    GlobalLoad(m, d, UnitHours, true);
    EXPECT_EQ(m.EdObsCount, 2);
    EXPECT_EQ(m.EdObsNames(2), "2p");
    ASSERT_EQ(m.EdPumpTimeCount, 2);
    EXPECT_EQ(m.EdPumpTimes(1, 0), "2");
    EXPECT_EQ(m.EdPumpTimes(1, 2), "2");
    // The day cell holds 2/24 as rounded text, hence a tolerance.
    EXPECT_NEAR(CellValue(m.EdPumpTimes(1, 1)), 2.0 / 24, 1e-8);
    EXPECT_EQ(m.EdPumpTimes(1, 3), "120");
    EXPECT_EQ(m.EdPumpTimes(1, 4), "7200");
    EXPECT_EQ(m.EdPumpDrawdowns(2, 2), "1.5");
    EXPECT_EQ(m.EdRateTable(1, 1), "q");
    EXPECT_EQ(m.EdDistances(1, 1), "10");
    // Tables indexed by observation well widen for well 2, even in the period that is not loaded.
    // EdAquifer covers both kinds of wells: 1 + 2 = 3.
    EXPECT_EQ(m.EdDistances.Upper2(), 2);
    EXPECT_EQ(m.EdAquifer.Upper(), 3);
    EXPECT_EQ(m.EdRecovDrawdowns.Upper1(), 2);
    EXPECT_EQ(m.EdRecovTimes(1, 1), "r-kept");

    m = Model();
    // With false the recovery period is replaced and the pumping times stay.
    GlobalLoad(m, d, UnitDays, false);
    EXPECT_EQ(m.EdPumpTimes(1, 1), "p-kept");
    EXPECT_EQ(m.EdRecovTimes(2, 1), "3");
    EXPECT_EQ(m.EdRecovDrawdowns(1, 1), "1.2");
    EXPECT_EQ(m.EdPumpDrawdowns.Upper1(), 2);
}

TEST(EditorDat, ColumnLoadFillsTheGridUpToItsRows)
{
    std::string text;
    // Row i reads i, 10 * i, 7, so a loaded value reveals its file column.
    for (int i = 1; i <= 50; ++i)
        text += std::to_string(i) + " " + std::to_string(i * 10) + " 7\n";
    const DatFile d = ReadDatText(text, "a.dat", false);
    EditorModel m = Model();
    m.EdPumpTimeCount = 20;
    AllocateTables(m);
    GridContent g = BuildGrid(m, TimeData, true);
    // The file has 50 rows, the table 20. Unlike a paste, a column load adds no rows and ignores
    // the rest.
    ASSERT_TRUE(LoadDatColumn(m, g, d, 1, UnitMinutes));
    EXPECT_EQ(g.At(20, 3), "20");
    EXPECT_EQ(g.At(20, 4), "1200");
    EXPECT_EQ(m.EdPumpTimes(20, 0), "3");
    EXPECT_EQ(g.Rows, 21);

    g = BuildGrid(m, DrawdownData, true);
    ASSERT_TRUE(LoadDatColumn(m, g, d, 2, 1));
    EXPECT_EQ(g.At(5, 1), "50");
    // The file has 3 columns, so 4 is refused; the message gives the highest number allowed.
    EXPECT_FALSE(LoadDatColumn(m, g, d, 4, 1));
    EXPECT_EQ(ColumnNumberMessage(3).English, "Column number must be <=  3");
    EXPECT_EQ(ColumnNumberMessage(3).Russian, "Номер колонки должен быть меньше или равен  3");
}

} // namespace
