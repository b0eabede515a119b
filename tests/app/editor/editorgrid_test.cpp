// What the grid shows of each table in both languages, the time labels, taking a grid back, and
// the series files of one well.
#include "app/editor/editorgrid.h"
#include "app/editor/editorseries.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

// 2 pumping wells, 3 observation wells, 3 pumping rows, 2 recovery rows.
EditorModel SmallModel()
{
    // The counts differ on purpose within each pair, 2 against 3 wells and 3 against 2 rows, so a
    // grid sized by the wrong count comes out with other dimensions.
    EditorModel m;
    m.EdPumpCount = 2;
    m.EdObsCount = 3;
    m.EdPumpTimeCount = 3;
    m.EdRecovTimeCount = 2;
    m.EdPumpNames.Redim(2);
    m.EdPumpNames(1) = "w1";
    m.EdPumpNames(2) = "w2";
    m.EdObsNames.Redim(3);
    for (int j = 1; j <= 3; ++j)
        m.EdObsNames(j) = "p" + std::to_string(j);
    // The counts above must be set first, because the tables are sized from them. Their cells stay
    // empty until a test fills them.
    AllocateTables(m);
    // The series has a row count of its own, here 4, so table 10 gets 5 rows with its header. Its
    // time columns run from 0 to 4, with column 0 for the unit index.
    m.EdSeriesCount = 4;
    m.EdSeriesTimes.Redim(4, 4);
    m.EdSeriesValues.Redim(4);
    return m;
}

std::vector<std::string> Row(const GridContent& g, int r)
{
    std::vector<std::string> row;
    for (int c = 0; c < g.Cols; ++c)
        row.push_back(g.At(r, c));
    return row;
}
std::vector<std::string> Column0(const GridContent& g)
{
    std::vector<std::string> column;
    for (int r = 1; r < g.Rows; ++r)
        column.push_back(g.At(r, 0));
    return column;
}
using Texts = std::vector<std::string>;

TEST(EditorGrid, LayoutOfEveryTableInBothLanguages)
{
    const EditorModel m = SmallModel();
    // The expected sizes include the header row and the label column. Table 6 lists 2 + 3 wells
    // and six values each, which makes 6 rows and 7 columns.
    const struct
    {
        int k;
        bool english;
        int rows, cols;
        Texts header;
        // The labels of tables 1, 3 and 8 are blank because they come from the times, which
        // SmallModel leaves empty.
        Texts labels;
        std::vector<int> widths;
        int top;
    } cases[] = {
        { 0, true, 4, 5, { "No", "Day", "Hour", "Minute", "Second" }, { "1", "2", "3" },
            { 600, 1100, 1100, 1100, 1100 }, 480 },
        { 0, false, 4, 5, { "№", "Сутки", "Час", "Минута", "Секунда" }, { "1", "2", "3" },
            { 600, 1100, 1100, 1100, 1100 }, 480 },
        { 1, true, 4, 4, { "Time", "p1", "p2", "p3" }, { "", "", "" }, { 1200, 1000, 1000, 1000 },
            480 },
        { 2, true, 3, 4, { "Well", "Rate", "Delay, day", "Drawdown, m" }, { "w1", "w2" },
            { 1200, 1000, 1000, 1500 }, 480 },
        { 2, false, 3, 4, { "Скважина", "Расход", "Старт, сут", "Понижение, м" }, { "w1", "w2" },
            { 1200, 1000, 1000, 1500 }, 480 },
        { 3, false, 4, 3, { "Время", "w1", "w2" }, { "", "", "" }, { 1200, 1000, 1000 }, 480 },
        { 4, true, 4, 3, { "Well", "w1", "w2" }, { "p1", "p2", "p3" }, { 1200, 1000, 1000 }, 480 },
        { 5, false, 4, 3, { "Скважина", "w1", "w2" }, { "p1", "p2", "p3" }, { 1200, 1000, 1000 },
            480 },
        { 6, true, 6, 7,
            { "Well", "Boundary", "Top/Bottom", "Boundary 2", "Screen", "Radius", "Aquifer" },
            { "w1", "w2", "p1", "p2", "p3" }, { 1200, 1000, 1000, 1000, 1000, 1000, 1000 }, 480 },
        { 6, false, 6, 7,
            { "Скважина", "Граница", "Верх/низ", "Граница 2", "Фильтр", "Радиус", "Пласт" },
            { "w1", "w2", "p1", "p2", "p3" }, { 1200, 1000, 1000, 1000, 1000, 1000, 1000 }, 480 },
        { 7, false, 3, 5, { "№", "Сутки", "Час", "Минута", "Секунда" }, { "1", "2" },
            { 600, 1100, 1100, 1100, 1100 }, 480 },
        { 8, true, 3, 4, { "Time", "p1", "p2", "p3" }, { "", "" }, { 1200, 1000, 1000, 1000 },
            480 },
        { 9, true, 4, 2, { "Well", "Drawdown" }, { "p1", "p2", "p3" }, { 1200, 1000 }, 480 },
        { 9, false, 4, 2, { "Скважина", "Понижение" }, { "p1", "p2", "p3" }, { 1200, 1000 }, 480 },
        { 10, true, 5, 6, { "No", "Day", "Hour", "Minute", "Second", "Recovery" },
            { "1", "2", "3", "4" }, { 600, 1100, 1100, 1100, 1100, 900 }, 840 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.k) + (c.english ? " English" : " Russian"));
        // The last argument heads the value column of the series grid. It is passed for every
        // table, and the headers of 0 to 9 show that it has no effect there.
        const GridContent g = BuildGrid(m, c.k, c.english, "Recovery");
        EXPECT_EQ(g.Rows, c.rows);
        EXPECT_EQ(g.Cols, c.cols);
        EXPECT_EQ(Row(g, 0), c.header);
        EXPECT_EQ(Column0(g), c.labels);
        EXPECT_EQ(g.Widths, c.widths);
        EXPECT_EQ(g.Top, c.top);
        EXPECT_EQ(g.NameLabels, c.k == 2 || c.k == 4 || c.k == 5 || c.k == 6 || c.k == 9);
    }
}

// A time label is the text of the column that the unit index in column 0 points to, followed by
// that unit's letter. Index "2" picks "1.5" and gives "1.5 h".
TEST(EditorGrid, TimeLabels)
{
    const struct
    {
        const char* unit;
        const char* english;
        const char* russian;
    } cases[] = {
        { "1", "0.0625 d", "0.0625 д" },
        { "2", "1.5 h", "1.5 ч" },
        { "3", "90 m", "90 м" },
        { "4", "5400 s", "5400 с" },
        { "", "", "" }, // read from neither file
        { "0", "0", "0" },
        { "7", "7", "7" }, // names no time column: the unit cell's own text
        { "x", "x", "x" },
    };
    for (const auto& c : cases) {
        EditorModel m = SmallModel();
        // The four times are the same moment: 0.0625 day is 1.5 hours, 90 minutes or 5400 seconds.
        // A wrong column therefore shows up as a wrong text.
        const char* cells[] = { c.unit, "0.0625", "1.5", "90", "5400" };
        for (int col = 0; col < 5; ++col)
            m.EdPumpTimes(2, col) = cells[col];
        // The drawdown and the variable rate grids both take their labels from the pumping times,
        // so one edited row serves both checks.
        EXPECT_EQ(BuildGrid(m, DrawdownData, true).At(2, 0), c.english) << c.unit;
        EXPECT_EQ(BuildGrid(m, VarRateData, false).At(2, 0), c.russian) << c.unit;
        EXPECT_EQ(BuildGrid(m, TimeData, true).At(2, 3), "90") << "time cells unchanged";
    }
    // Recovery rows have their own time table and unit index, apart from the pumping times.
    EditorModel m = SmallModel();
    m.EdRecovTimes(1, 0) = "2";
    m.EdRecovTimes(1, 2) = "12";
    EXPECT_EQ(BuildGrid(m, RecoveryData, true).At(1, 0), "12 h");
}

TEST(EditorGrid, StoringTakesDataCellsBackWithPoints)
{
    EditorModel m = SmallModel();
    // This unit index is set now so that storing the time grid further down has something to lose.
    m.EdPumpTimes(1, 0) = "3";
    GridContent g = BuildGrid(m, DrawdownData, true);
    // The grid has times down and wells across, while the table is indexed by well first, so grid
    // cell (1, 2) comes back as (2, 1). The decimal comma becomes a point.
    g.At(1, 2) = "0,25";
    g.At(0, 1) = "renamed";
    g.At(1, 0) = "label";
    StoreGrid(m, g);
    EXPECT_EQ(m.EdPumpDrawdowns(2, 1), "0.25");
    EXPECT_EQ(m.EdObsNames(1), "p1") << "headers are never taken back";

    // Column 0 of the time grid shows the row number, here "1". Storing that column would replace
    // the unit index "3" with it.
    GridContent t = BuildGrid(m, TimeData, true);
    t.At(1, 1) = "1,5";
    StoreGrid(m, t);
    EXPECT_EQ(m.EdPumpTimes(1, 1), "1.5");
    EXPECT_EQ(m.EdPumpTimes(1, 0), "3") << "the unit index stays";

    // Pumping wells come first in the well grid, so row 4 is the second observation well, and
    // index 4 in each of the per-well arrays.
    GridContent w = BuildGrid(m, WellData, true);
    for (int c = 1; c <= 6; ++c)
        w.At(4, c) = std::to_string(c);
    StoreGrid(m, w);
    // Each column was given its own number, so the joined text reads 123456 just when every column
    // has reached its own array.
    EXPECT_EQ(m.EdBoundDist(4) + m.EdScreenDepth(4) + m.EdBoundDist2(4) + m.EdScreenLength(4)
            + m.EdRadius(4) + m.EdAquifer(4),
        "123456")
        << "grid column order";

    GridContent r = BuildGrid(m, ConstRateData, true);
    r.At(2, 1) = "5";
    r.At(2, 2) = "0,1";
    r.At(2, 3) = "2";
    StoreGrid(m, r);
    EXPECT_EQ(m.EdRates(2) + "|" + m.EdStartTimes(2) + "|" + m.EdHeldDrawdowns(2), "5|0.1|2");

    GridContent d = BuildGrid(m, DistanceData, true);
    d.At(3, 2) = "35";
    StoreGrid(m, d);
    EXPECT_EQ(m.EdDistances(2, 3), "35") << "pumping wells across, observation wells down";
}

TEST(EditorSeries, FileNames)
{
    EXPECT_EQ(SeriesFileName(SeriesRecovery, 2), "2r.e");
    EXPECT_EQ(SeriesFileName(SeriesRate, 1), "1dQ.e");
    EXPECT_EQ(SeriesFileName(SeriesDrawdown, 3), "3.e");
    EXPECT_EQ(SeriesFileName(SeriesDrawdown, 0), "0.e");
}

TEST(EditorSeries, ReadWriteAndTheTenRowsOfANewSeries)
{
    quelmora::testing::TempFolder folder;
    Session s;
    s.Folders.TestFolder = folder.path();
    EditorModel m = SmallModel();
    Warnings w;

    // The folder has no such file yet, which gives ten empty rows. Each is saved as six empty
    // quoted items, 19 bytes with the line end.
    m.EdSeriesFile = "2r.e";
    LoadWellSeries(m, s, w);
    EXPECT_EQ(m.EdSeriesCount, 10);
    EXPECT_EQ(m.EdSeriesTimes.Upper1(), 10);
    WriteWellSeries(m, s);
    EXPECT_EQ(
        folder.Read("2r.e").size(), 10u * std::string("\"\",\"\",\"\",\"\",\"\",\"\"\r\n").size());

    // The rows mix quoted and bare items, and the last one is entirely empty. It still counts as a
    // row, and saving puts quotes around every item.
    folder.Write("1.e",
        "\"3\",\"0.0625\",\"1.5\",\"90\",\"5400\",\"0.5\"\r\n2,1,24,1440,86400,x\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    m.EdSeriesFile = "1.e";
    LoadWellSeries(m, s, w);
    ASSERT_EQ(m.EdSeriesCount, 3);
    GridContent g = BuildGrid(m, SeriesData, true, "Drawdown");
    EXPECT_EQ(g.At(1, 0), "1");
    EXPECT_EQ(g.At(1, 3), "90");
    EXPECT_EQ(g.At(2, 5), "x");
    g.At(1, 5) = "0,75";
    StoreGrid(m, g);
    WriteWellSeries(m, s);
    EXPECT_EQ(folder.Read("1.e"),
        "\"3\",\"0.0625\",\"1.5\",\"90\",\"5400\",\"0.75\"\r\n"
        "\"2\",\"1\",\"24\",\"1440\",\"86400\",\"x\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\"\r\n")
        << "the unit index survives a save";

    // A file that exists but is empty gives no rows at all, unlike a missing one, and the grid is
    // left with its header. Neither case adds a warning.
    folder.Write("3dQ.e", "");
    m.EdSeriesFile = "3dQ.e";
    LoadWellSeries(m, s, w);
    EXPECT_EQ(m.EdSeriesCount, 0);
    EXPECT_EQ(BuildGrid(m, SeriesData, true).Rows, 1);
    EXPECT_TRUE(w.empty());
}

} // namespace
