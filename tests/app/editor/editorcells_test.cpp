// The grid's editing rules: typed times, cell blocks, clipboard text, the row commands with the
// cells that hang on the time rows, the option fields and the rate unit.
#include "app/editor/editorcells.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

using Texts = std::vector<std::string>;

// "s3" and the like, the marks of the cells that move with the rows.
std::string Mark(char c, int n)
{
    std::string mark(1, c);
    mark += std::to_string(n);
    return mark;
}

// 2 pumping wells, 2 observation wells, 4 pumping rows, 2 recovery rows.
EditorModel SmallModel()
{
    // AllocateTables takes its sizes from the counts, so they are set first, and a test that
    // changes a count later must allocate again. The series tables start without rows.
    EditorModel m;
    m.EdPumpCount = 2;
    m.EdObsCount = 2;
    m.EdPumpTimeCount = 4;
    m.EdRecovTimeCount = 2;
    m.EdPumpNames.Redim(2);
    m.EdObsNames.Redim(2);
    AllocateTables(m);
    m.EdSeriesTimes.Redim(0, 4);
    m.EdSeriesValues.Redim(0);
    return m;
}

Texts Column(const GridContent& g, int c)
{
    // Row 0 holds the headers and column 0 the row numbers, so both helpers start at 1: a grid of
    // 5 rows yields 4 texts.
    Texts column;
    for (int r = 1; r < g.Rows; ++r)
        column.push_back(g.At(r, c));
    return column;
}
Texts Row(const GridContent& g, int r)
{
    Texts row;
    for (int c = 1; c < g.Cols; ++c)
        row.push_back(g.At(r, c));
    return row;
}

TEST(EditorCells, TypedTimes)
{
    // Each further part is converted to the column's unit. In days, 1/12/30/36 is 1 + 12/24 +
    // 30/1440 + 36/86400 = 1.52125; in hours, 2\30 is 2 + 30/60 = 2.5.
    const struct
    {
        std::string typed;
        int table, column;
        std::string cellText; // CellText
        std::string committed; // what the cell keeps
    } cases[] = {
        { "90", TimeData, 3, "90", "90" },
        { "1/12", TimeData, 1, "1.5", "1.5" },
        { "2\\30", TimeData, 2, "2.5", "2.5" },
        { "1/12/30/36", TimeData, 1, "1.52125", "1.52125" },
        { "1/12/30/36/99", TimeData, 1, "1.52125", "1.52125" }, // a fourth part is ignored
        { "10/30/99", RecovTimeData, 3, "10.5", "10.5" }, // minutes take seconds only
        { "3/5", SeriesData, 4, "3", "3/5" }, // seconds are never composite
        { "3/5", DrawdownData, 1, "3", "3/5" },
        { "/5", TimeData, 1, "0", "/5" }, // the scan starts at the second character
        { "abc", TimeData, 1, "0", "abc" },
    };
    for (const auto& c : cases) {
        // The two results part ways when the text is neither a plain number nor a composite time:
        // the first is the number read from its start, the second the text as typed.
        EXPECT_EQ(TypedCellText(c.typed, c.table, c.column), c.cellText) << c.typed;
        EXPECT_EQ(CommittedCellText(c.typed, c.table, c.column), c.committed) << c.typed;
    }

    // 90 minutes spread to the row's other units; 1/12 days gives 36 hours.
    GridContent g = BuildGrid(SmallModel(), TimeData, true);
    // The source column is left to the caller, so column 3 stays blank here. The others are
    // 90/1440 = 0.0625 days, 90/60 = 1.5 hours and 90 * 60 = 5400 seconds.
    SpreadTime(g, 1, 3, "90");
    EXPECT_EQ(Row(g, 1), (Texts { "0.0625", "1.5", "", "5400" }));
    SpreadTime(g, 2, 1, TypedCellText("1/12", TimeData, 1));
    EXPECT_EQ(Row(g, 2), (Texts { "", "36", "2160", "129600" }));
    // An empty text blanks its own column too, here the 5400 left by the first call.
    SpreadTime(g, 1, 4, "");
    EXPECT_EQ(Row(g, 1), (Texts { "", "", "", "" }));
}

TEST(EditorCells, CellActions)
{
    // v is the value given with the action, x the number in the cell. Operand order matters:
    // DivideByValue is x / v, -12 / 4 = -3, but ValueByCell is v / x, 10 / 4 = 2.5. A zero divisor
    // gives no result, and a block then keeps the cell.
    const struct
    {
        int action;
        double v, x;
        std::optional<std::string> result;
    } cases[] = {
        { CopyAnchor, 2, 7, "anchor" },
        { AddValue, 1, 0.5, "1.5" },
        { MultiplyValue, 2, 0.7, "1.4" },
        { MultiplyValue, 1e-5, 1.5, "1.5E-05" },
        { DivideByValue, 0, 3, std::nullopt },
        { DivideByValue, 4, -12, "-3" },
        { ValueMinusCell, 10, 3.2, "6.8" },
        { ValueByCell, 10, 0, std::nullopt },
        { ValueByCell, 10, 4, "2.5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyCellAction(c.action, c.v, c.x, "anchor"), c.result) << c.action;
}

TEST(EditorCells, BlocksOverAColumn)
{
    EditorModel m = SmallModel();
    GridContent g = BuildGrid(m, DrawdownData, true);
    const Texts column { "0.5", "0.7", "", "0.9" };
    for (int r = 1; r <= 4; ++r)
        g.At(r, 1) = column[static_cast<size_t>(r - 1)];
    // After the value come the anchor row, the other end row and the column. A blank cell is
    // passed over, not taken as 0, so row 3 stays blank.
    ApplyCellBlock(g, MultiplyValue, 2, 1, 4, 1);
    EXPECT_EQ(Column(g, 1), (Texts { "1", "1.4", "", "1.8" }));
    ApplyCellBlock(g, DivideByValue, 0, 4, 1, 1);
    EXPECT_EQ(Column(g, 1), (Texts { "1", "1.4", "", "1.8" })) << "dividing by 0 changes nothing";
    ApplyCellBlock(g, ValueMinusCell, 10, 3, 1, 1);
    EXPECT_EQ(Column(g, 1), (Texts { "9", "8.6", "", "1.8" })) << "the anchor below works too";
    ApplyCellBlock(g, CopyAnchor, 0, 3, 4, 1);
    EXPECT_EQ(Column(g, 1), (Texts { "9", "8.6", "", "" })) << "an empty anchor empties";

    // In a time column every new time is spread over the row.
    GridContent t = BuildGrid(m, TimeData, true);
    for (int r = 1; r <= 3; ++r) {
        t.At(r, 3) = std::to_string(r * 60);
        SpreadTime(t, r, 3, t.At(r, 3));
    }
    // 180 minutes become 181 and the other units follow. 181/1440 is 0.12569444..., yet the
    // expected text ends in 45: it pins the conversion's own rounding, so a value rounded by hand
    // would fail.
    ApplyCellBlock(t, AddValue, 1, 1, 3, 3);
    EXPECT_EQ(Row(t, 1), (Texts { "0.04236111", "1.016667", "61", "3660" }));
    EXPECT_EQ(Row(t, 3), (Texts { "0.1256945", "3.016667", "181", "10860" }));
}

TEST(EditorCells, ClearCells)
{
    EditorModel m = SmallModel();
    GridContent t = BuildGrid(m, TimeData, true);
    // Column 0 of EdPumpTimes holds the number of the column a time was entered in, here 2 for
    // hours. The grid's own column 0 has the row number instead.
    for (int r = 1; r <= 4; ++r) {
        t.At(r, 2) = "1";
        SpreadTime(t, r, 2, "1");
        m.EdPumpTimes(r, 0) = "2";
    }
    // A time is one value in four units, so clearing it through one column blanks all four, and
    // the entry mark in the model with them.
    ClearCells(m, t, 2, 3, 2);
    EXPECT_EQ(Row(t, 2), (Texts { "", "", "", "" }));
    EXPECT_EQ(Row(t, 3), (Texts { "", "", "", "" }));
    EXPECT_EQ(Row(t, 4), (Texts { "0.04166667", "1", "60", "3600" }));
    EXPECT_EQ(m.EdPumpTimes(3, 0), "");
    EXPECT_EQ(m.EdPumpTimes(4, 0), "2");

    GridContent d = BuildGrid(m, DrawdownData, true);
    d.At(2, 1) = "a";
    d.At(3, 1) = "b";
    ClearCells(m, d, 2, 3, 1);
    EXPECT_EQ(Column(d, 1), (Texts { "", "", "b", "" })) << "only the current cell";
}

TEST(EditorCells, ClipboardText)
{
    GridContent g = BuildGrid(SmallModel(), TimeData, true);
    const Texts cells { "a", "b", "c", "d", "e", "f" };
    for (int i = 0; i < 6; ++i)
        g.At(1 + i / 3, 1 + i % 3) = cells[static_cast<size_t>(i)];
    EXPECT_EQ(CopyBlockText(g, 2, 3, 1, 1), "a\tb\tc\r\nd\te\tf\r\n");

    // The texts differ only in their line ends: CR LF, LF, CR, and a last line without one. A
    // closing line end adds no empty line, and a decimal comma becomes a point.
    for (const std::string text : { "1,5\t2\r\n3\r\n", "1,5\t2\n3\n", "1,5\t2\r3\r", "1,5\t2\n3" })
        EXPECT_EQ(PastedLines(text), (Texts { "1.5\t2", "3" })) << text;
    EXPECT_TRUE(PastedLines("").empty());
    EXPECT_EQ(PastedLines("a\n\nb"), (Texts { "a", "", "b" }));
}

TEST(EditorCells, PasteIntoTimeAndOtherTables)
{
    EditorModel m = SmallModel();
    m.EdPumpDrawdowns(1, 4) = "0.4";
    GridContent t = BuildGrid(m, TimeData, true);
    // Three lines from row 4 reach row 6, so the table grows by 2. Drawdowns and rates are indexed
    // by well, then time row; their second bound must follow the count without losing existing
    // cells.
    PasteCellBlock(m, t, 4, 3, "60\r\n120\n180\r\n");
    ASSERT_EQ(t.Rows, 7) << "two rows added";
    EXPECT_EQ(m.EdPumpTimeCount, 6);
    EXPECT_EQ(m.EdPumpDrawdowns.Upper2(), 6);
    EXPECT_EQ(m.EdRateTable.Upper2(), 6);
    EXPECT_EQ(Row(t, 6), (Texts { "0.125", "3", "180", "10800" }));
    EXPECT_EQ(t.At(6, 0), "6");
    for (int r = 4; r <= 6; ++r)
        EXPECT_EQ(m.EdPumpTimes(r, 0), "3");
    EXPECT_EQ(m.EdPumpDrawdowns(1, 4), "0.4");
    EXPECT_EQ(m.EdPumpDrawdowns(1, 5), "");

    m.EdSeriesCount = 1;
    m.EdSeriesTimes.Redim(1, 4);
    m.EdSeriesValues.Redim(1);
    GridContent s = BuildGrid(m, SeriesData, true, "Drawdown");
    // The paste starts in the seconds column, so 0,5 lands in column 5, the drawdown, and 9 has no
    // column left and is dropped. 120 seconds give 2 minutes and 120/86400 = 0.001388889 days.
    PasteCellBlock(m, s, 1, 4, "120\t0,5\t9");
    EXPECT_EQ(Row(s, 1), (Texts { "0.001388889", "0.03333334", "2", "120", "0.5" }));
    EXPECT_EQ(m.EdSeriesTimes(1, 0), "4");

    GridContent d = BuildGrid(m, DistanceData, true);
    PasteCellBlock(m, d, 1, 1, "10\n20\n30\n");
    EXPECT_EQ(d.Rows, 3);
    EXPECT_EQ(Column(d, 1), (Texts { "10", "20" })) << "the third line is dropped";
}

// Rows of "Time" with drawdowns and variable rates hanging on them.
struct TimeFixture
{
    EditorModel m = SmallModel();
    GridContent g;
    TimeFixture()
    {
        // The digit in a mark is the row the cell started in, so after a row command each text
        // shows where it came from: s for drawdowns, q for rates.
        for (int r = 1; r <= 4; ++r) {
            m.EdPumpTimes(r, 2) = std::to_string(r);
            m.EdPumpTimes(r, 0) = "2";
            m.EdPumpDrawdowns(2, r) = Mark('s', r);
            m.EdRateTable(1, r) = Mark('q', r);
        }
        g = BuildGrid(m, TimeData, true);
    }
    Texts Drawdowns() const
    {
        Texts t;
        // The bound is the model's count, so the length of the result also checks that a row
        // command updated it.
        for (int r = 1; r <= m.EdPumpTimeCount; ++r)
            t.push_back(m.EdPumpDrawdowns(2, r));
        return t;
    }
    Texts Rates() const
    {
        Texts t;
        for (int r = 1; r <= m.EdPumpTimeCount; ++r)
            t.push_back(m.EdRateTable(1, r));
        return t;
    }
};

TEST(EditorCells, RowCommandsCarryTheHiddenCells)
{
    TimeFixture f;
    // The hidden tables and the entry marks must shift with the times; if one lagged behind, a
    // drawdown or rate would belong to the wrong time.
    InsertRow(f.m, f.g, 2, 1);
    EXPECT_EQ(f.g.Rows, 6);
    EXPECT_EQ(f.m.EdPumpTimeCount, 5);
    EXPECT_EQ(Column(f.g, 2), (Texts { "1", "", "2", "3", "4" }));
    EXPECT_EQ(Column(f.g, 0), (Texts { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(f.Drawdowns(), (Texts { "s1", "", "s2", "s3", "s4" }));
    EXPECT_EQ(f.Rates(), (Texts { "q1", "", "q2", "q3", "q4" }));
    EXPECT_EQ(f.m.EdPumpTimes(2, 0), "");
    EXPECT_EQ(f.m.EdPumpTimes(3, 0), "2");

    DeleteRow(f.m, f.g, 1, 1);
    EXPECT_EQ(f.m.EdPumpTimeCount, 4);
    EXPECT_EQ(Column(f.g, 2), (Texts { "", "2", "3", "4" }));
    EXPECT_EQ(f.Drawdowns(), (Texts { "", "s2", "s3", "s4" }));
    NewRow(f.m, f.g);
    EXPECT_EQ(f.Drawdowns(), (Texts { "", "s2", "s3", "s4", "" })) << "a new row starts empty";
    EXPECT_EQ(f.g.At(5, 0), "5");

    // Other tables move one column only, keeping their rows.
    GridContent d = BuildGrid(f.m, DrawdownData, true);
    // No row is added here, so the shift pushes the last cell of the column out, in this case a
    // blank one.
    InsertRow(f.m, d, 3, 2);
    EXPECT_EQ(Column(d, 2), (Texts { "", "s2", "", "s3", "s4" }));
    DeleteRow(f.m, d, 3, 2);
    EXPECT_EQ(Column(d, 2), (Texts { "", "s2", "s3", "s4", "" }));
    EXPECT_EQ(d.Rows, 6);

    // The only row of "t - s": the grid keeps its header, the count falls to 0.
    EditorModel m = SmallModel();
    m.EdSeriesCount = 1;
    m.EdSeriesTimes.Redim(1, 4);
    m.EdSeriesValues.Redim(1);
    m.EdSeriesValues(1) = "0.5";
    GridContent s = BuildGrid(m, SeriesData, true, "Drawdown");
    // Rows includes the header, so 1 means that no data row is left for InsDel to act on.
    DeleteRow(m, s, 1, 1);
    EXPECT_EQ(s.Rows, 1);
    EXPECT_EQ(m.EdSeriesCount, 0);
    EXPECT_FALSE(RowButtonsFor(SeriesData, s.Rows).InsDel);
    NewRow(m, s);
    EXPECT_EQ(s.Rows, 2);
    EXPECT_EQ(m.EdSeriesValues(1), "");
    EXPECT_TRUE(RowButtonsFor(SeriesData, s.Rows).InsDel);
}

TEST(EditorCells, TableKeys)
{
    EditorModel m = SmallModel();
    GridContent t = BuildGrid(m, TimeData, true);
    const Texts minutes { "5", "5", "5", "7" };
    for (int r = 1; r <= 4; ++r) {
        t.At(r, 3) = minutes[static_cast<size_t>(r - 1)];
        SpreadTime(t, r, 3, t.At(r, 3));
        m.EdPumpDrawdowns(1, r) = std::to_string(r);
    }
    // The rows at 5 minutes shrink to one and 7 moves up to row 2. It brings drawdown 4 from its
    // old row 4, so times and drawdowns stay paired.
    RemoveRepeatedTimes(m, t);
    EXPECT_EQ(Column(t, 3), (Texts { "5", "7" }));
    EXPECT_EQ(m.EdPumpDrawdowns(1, 2), "4") << "the drawdowns lose the same rows";

    EditorModel l = SmallModel();
    l.EdPumpTimeCount = 13;
    // SmallModel allocated 4 time rows; without a second allocation the loop would write beyond
    // them.
    AllocateTables(l);
    for (int r = 1; r <= 13; ++r) {
        l.EdPumpTimes(r, 4) = std::to_string(r * 60);
        if (r <= 12)
            l.EdPumpDrawdowns(1, r) = Mark('d', r);
    }
    GridContent last = BuildGrid(l, LastDrawdownData, true);
    last.At(2, 1) = "kept";
    // Row 13 has a time but no drawdown, so the value comes from row 12. Well 2 has no drawdowns
    // at all, and its cell keeps its text.
    FillLastDrawdowns(l, last);
    EXPECT_EQ(Column(last, 1), (Texts { "d12", "kept" }));

    GridContent d = BuildGrid(l, DistanceData, true);
    d.At(1, 1) = "150";
    HalveCell(d, 1, 1);
    EXPECT_EQ(d.At(1, 1), "75");
}

TEST(EditorCells, ButtonsTooltipsAndHelp)
{
    EXPECT_TRUE(RowButtonsFor(TimeData, 5).NewRow);
    EXPECT_FALSE(RowButtonsFor(DrawdownData, 5).NewRow);
    EXPECT_TRUE(RowButtonsFor(VarRateData, 5).Rate);
    EXPECT_FALSE(RowButtonsFor(ConstRateData, 5).InsDel);
    EXPECT_EQ(RowTooltip(DrawdownData, 7, true), "No 7");
    EXPECT_EQ(RowTooltip(RecoveryData, 2, false), "№ 2");
    EXPECT_EQ(RowTooltip(TimeData, 7, true), "");
    EXPECT_EQ(RowTooltip(DrawdownData, 0, true), "");
    EXPECT_FALSE(HelpMarksFor(DistanceData, 1));
    const auto z = HelpMarksFor(ScreenLevelData, 2);
    // The result is optional and empty for the distance table, so it is asserted before use.
    // Column 6 of the wells is a different case: a result exists, with no red mark.
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->Red[0]);
    EXPECT_TRUE(z->Hidden[1] && z->Hidden[2] && !z->Bounds);
    const auto boundary = HelpMarksFor(WellData, 1);
    ASSERT_TRUE(boundary);
    EXPECT_EQ(boundary->HeightTwips, 2895);
    EXPECT_TRUE(boundary->Red[1] && boundary->Red[2] && !boundary->Hidden[1] && boundary->Bounds);
    EXPECT_TRUE(HelpMarksFor(WellData, 2)->Red[8]);
    EXPECT_TRUE(HelpMarksFor(WellData, 4)->Red[4]);
    EXPECT_EQ(HelpMarksFor(WellData, 6)->Red, (std::array<bool, 10> {})) << "nothing marked";
    EXPECT_EQ(EditorHelpTopic(0, 6), 2100);
    EXPECT_EQ(EditorHelpTopic(1, 6), 2135);
    EXPECT_EQ(EditorHelpTopic(1, 10), 2155);
    EXPECT_EQ(EditorHelpTopic(2, 0), 2160);
}

TEST(EditorCells, OptionFields)
{
    // Results are compared as texts, so spelling counts: negative input gives 1e-30, input above
    // the range 1E+30. The non-negative check keeps a plain 0 but empties 0.0.
    const struct
    {
        std::string (*check)(std::string);
        std::string in, out;
    } cases[] = {
        { CheckPositiveText, "0", "" },
        { CheckPositiveText, "-3", "1e-30" },
        { CheckPositiveText, "2,5", "2.5" },
        { CheckPositiveText, "5E+31", "1E+30" },
        { CheckPositiveText, "abc", "" },
        { CheckPositiveText, "", "" },
        { CheckNonNegativeText, "0", "0" },
        { CheckNonNegativeText, "0.0", "" },
        { CheckNonNegativeText, "-2", "0" },
        { CheckNonNegativeText, "7,5", "7.5" },
        { CheckNonNegativeText, "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.check(c.in), c.out) << c.in;

    // Both functions drop the fraction and the sign: 2.9 gives 2, -15 gives 15. The limits differ:
    // the reflection count is at least 2 and turns 12000 into 20, while OneColumnText starts at 1
    // and keeps 12000.
    const struct
    {
        std::string in, notr, column;
    } whole[] = {
        { "3.7", "3", "3" },
        { "-15", "15", "15" },
        { "1", "2", "1" },
        { "12000", "20", "12000" },
        { "abc", "2", "1" },
        { "0", "2", "1" },
        { "2.9", "2", "2" },
        { "-3", "3", "3" },
    };
    for (const auto& c : whole) {
        EXPECT_EQ(ReflectionCountText(c.in), c.notr) << c.in;
        EXPECT_EQ(OneColumnText(c.in), c.column) << c.in;
    }
}

TEST(EditorCells, RateUnitChange)
{
    EditorModel m = SmallModel();
    m.EdRates(1) = "100";
    m.EdRateTable(1, 1) = "86.4";
    m.EdRateTable(2, 3) = "864";
    GridContent g = BuildGrid(m, ConstRateData, true);
    // The shown table is converted in the grid, the hidden one in the model: 100/86.4 = 1.157407
    // in the cell, 864/86.4 = 10 in EdRateTable.
    ChangeRateUnit(m, g, 8); // m3/day to l/s
    EXPECT_EQ(g.At(1, 1), "1.157407");
    EXPECT_EQ(g.At(2, 1), "") << "blank stays blank";
    EXPECT_EQ(m.EdRateTable(1, 1), "1");
    EXPECT_EQ(m.EdRateTable(2, 3), "10");
    EXPECT_EQ(m.EdRateTable(1, 2), "");
    EXPECT_EQ(m.EdRateUnit, 8);

    // The converted cells must reach the model before another table is shown, for the next change
    // takes the constant rates from there.
    StoreGrid(m, g);
    GridContent v = BuildGrid(m, VarRateData, true);
    // 10 * 3.6 = 36 stands at row 3, column 2: the grid has times down and wells across, while
    // EdRateTable takes the well first. The constant rate becomes 1.157407 * 3.6 = 4.166665, not
    // the 4.166667 of 100/24.
    ChangeRateUnit(m, v, 2); // l/s to m3/hour
    EXPECT_EQ(v.At(3, 2), "36");
    EXPECT_EQ(m.EdRates(1), "4.166665") << "from the cell's seven digits";

    GridContent t = BuildGrid(m, TimeData, true);
    ChangeRateUnit(m, t, 1);
    EXPECT_EQ(m.EdRates(1), "4.166665") << "no rate table shown: only the unit";
    EXPECT_EQ(m.EdRateUnit, 1);
    EXPECT_EQ(EditorRateFactor(9), 1.0f) << "a damaged unit counts as m3/day";
}

} // namespace
