// A well's own series against the common tables: "Load well", the merge of "Insert well" (checked
// against placing the rows one by one), and the logger's hand-over.
#include "app/editor/editormerge.h"
#include "app/editor/editorseries.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

using Texts = std::vector<std::string>;

// Times in days with all four units, as the editor keeps them.
void SetTime(Array2D<std::string>& t, int row, double days, int unit = UnitDays)
{
    // Column 0 says which of the four time columns the row is compared in. All four are filled
    // whatever the unit.
    t(row, 0) = std::to_string(unit);
    // The leading 0 only pads the array so that f[c] fits column c. For 3 days the cells become 3,
    // 72, 4320 and 259200.
    const double f[] = { 0, 1, 24, 1440, 86400 };
    for (int c = 1; c <= 4; ++c)
        t(row, c) = CellNumberText(static_cast<float>(days * f[c]));
}

// 2 pumping and 2 observation wells over the given pumping times; every cell marked by its well
// and row ("d1.2" drawdown of well 1 at row 2, "q2.3" rate of pumping well 2 at row 3).
EditorModel Model(const std::vector<double>& days, int recovRows = 0)
{
    EditorModel m;
    m.EdPumpCount = 2;
    m.EdObsCount = 2;
    m.EdPumpTimeCount = static_cast<int>(days.size());
    m.EdRecovTimeCount = recovRows;
    m.EdPumpNames.Redim(2);
    m.EdObsNames.Redim(2);
    // AllocateTables needs the four counts in place, since the marks below are written up to those
    // counts.
    AllocateTables(m);
    for (int i = 1; i <= m.EdPumpTimeCount; ++i) {
        SetTime(m.EdPumpTimes, i, days[static_cast<size_t>(i) - 1]);
        // Drawdowns and rates share the pumping times, so both tables are marked. A row inserted
        // for one of them must move the cells of the other as well.
        for (int w = 1; w <= 2; ++w) {
            m.EdPumpDrawdowns(w, i) = "d" + std::to_string(w) + "." + std::to_string(i);
            m.EdRateTable(w, i) = "q" + std::to_string(w) + "." + std::to_string(i);
        }
    }
    for (int i = 1; i <= recovRows; ++i) {
        SetTime(m.EdRecovTimes, i, i);
        for (int w = 1; w <= 2; ++w)
            m.EdRecovDrawdowns(w, i) = "r" + std::to_string(w) + "." + std::to_string(i);
    }
    return m;
}

// A series of (time in `unit`, value) rows.
void SetSeries(
    EditorModel& m, const std::vector<std::pair<double, std::string>>& rows, int unit = UnitDays)
{
    const double f[] = { 0, 1, 24, 1440, 86400 };
    m.EdSeriesCount = static_cast<int>(rows.size());
    m.EdSeriesTimes.Redim(m.EdSeriesCount, 4);
    m.EdSeriesValues.Redim(m.EdSeriesCount);
    for (int r = 1; r <= m.EdSeriesCount; ++r) {
        // The time is turned into days first, as SetTime expects. 48 in hours becomes 2 days, and
        // SetTime writes 48 back into the hour column.
        SetTime(m.EdSeriesTimes, r, rows[static_cast<size_t>(r) - 1].first / f[unit], unit);
        m.EdSeriesValues(r) = rows[static_cast<size_t>(r) - 1].second;
    }
}

// The first index of these tables is the well and the second the time row, so this collects one
// well's values in time order.
Texts Row(const Array2D<std::string>& a, int well, int count)
{
    Texts row;
    for (int i = 1; i <= count; ++i)
        row.push_back(a(well, i));
    return row;
}
Texts Days(const EditorModel& m)
{
    Texts days;
    for (int i = 1; i <= m.EdPumpTimeCount; ++i)
        days.push_back(m.EdPumpTimes(i, 1));
    return days;
}

TEST(EditorMerge, InsertsMatchesAndAppendsByTime)
{
    EditorModel m = Model({ 1, 2, 4 });
    // The time 2 matches a row and replaces its value, 3 falls between 2 and 4 and gets a new row,
    // and 5 lies past the last row and is appended.
    SetSeries(m, { { 2, "5.0" }, { 3, "6.0" }, { 5, "7.0" } });
    MergeWellSeries(m, 1, SeriesDrawdown);
    EXPECT_EQ(m.EdPumpTimeCount, 5);
    EXPECT_EQ(Days(m), (Texts { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 1, 5), (Texts { "d1.1", "5.0", "6.0", "d1.3", "7.0" }));
    // The other well keeps its own values, moved along with their times, and has empty cells in
    // the two new rows.
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 2, 5), (Texts { "d2.1", "d2.2", "", "d2.3", "" }));
    EXPECT_EQ(Row(m.EdRateTable, 1, 5), (Texts { "q1.1", "q1.2", "", "q1.3", "" }));
    // New rows carry the series row's five cells.
    EXPECT_EQ(m.EdPumpTimes(3, 2), "72");
    EXPECT_EQ(m.EdPumpTimes(5, 4), "432000");
}

TEST(EditorMerge, ComparesInTheSeriesRowsUnit)
{
    // 48 hours is the row whose hour cell holds 48, even when its day cell says otherwise.
    EditorModel m = Model({ 1, 2, 3 });
    // The day cell now contradicts the hour cell. Compared in days, the series time 2 would fall
    // between 1 and 7 and add a fourth row.
    m.EdPumpTimes(2, 1) = "7";
    SetSeries(m, { { 48, "x" } }, UnitHours);
    EXPECT_EQ(m.EdSeriesTimes(1, 2), "48");
    MergeWellSeries(m, 2, SeriesDrawdown);
    EXPECT_EQ(m.EdPumpTimeCount, 3);
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 2, 3), (Texts { "d2.1", "x", "d2.3" }));
}

TEST(EditorMerge, DropsTrailingEmptyRowsFirst)
{
    EditorModel m = Model({ 1, 2, 0, 0, 0 });
    // Model wrote times of 0 into these rows, and "0" is not empty, so the cells have to be
    // cleared. The drawdown marks d1.3 to d1.5 stay, which shows that a row with no time is
    // dropped even if it holds a value.
    for (int i = 3; i <= 5; ++i)
        for (int c = 0; c <= 4; ++c)
            m.EdPumpTimes(i, c).clear();
    SetSeries(m, { { 3, "v" } });
    MergeWellSeries(m, 1, SeriesDrawdown);
    EXPECT_EQ(m.EdPumpTimeCount, 3);
    EXPECT_EQ(m.EdPumpTimes.Upper1(), 3);
    EXPECT_EQ(Days(m), (Texts { "1", "2", "3" }));
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 1, 3), (Texts { "d1.1", "d1.2", "v" }));
}

TEST(EditorMerge, RateAndRecoveryKindsMoveTheirSharingTables)
{
    EditorModel m = Model({ 1, 3 }, 2);
    SetSeries(m, { { 2, "100" } });
    // The time 2 goes between 1 and 3. The rates of both wells and the drawdowns move down
    // together, and only well 2 gets a value in the new row.
    MergeWellSeries(m, 2, SeriesRate);
    EXPECT_EQ(Row(m.EdRateTable, 2, 3), (Texts { "q2.1", "100", "q2.2" }));
    EXPECT_EQ(Row(m.EdRateTable, 1, 3), (Texts { "q1.1", "", "q1.2" }));
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 1, 3), (Texts { "d1.1", "", "d1.2" }));

    SetSeries(m, { { 1.5, "s" } });
    MergeWellSeries(m, 1, SeriesRecovery);
    EXPECT_EQ(m.EdRecovTimeCount, 3);
    EXPECT_EQ(Row(m.EdRecovDrawdowns, 1, 3), (Texts { "r1.1", "s", "r1.2" }));
    EXPECT_EQ(Row(m.EdRecovDrawdowns, 2, 3), (Texts { "r2.1", "", "r2.2" }));
    // The pumping rows are still the three left by the rate merge, as a recovery series touches
    // only the recovery times.
    EXPECT_EQ(m.EdPumpTimeCount, 3);
}

TEST(EditorMerge, LoadWellThenInsertWellChangesNothing)
{
    for (int kind : { SeriesDrawdown, SeriesRecovery, SeriesRate }) {
        EditorModel m = Model({ 0.5, 1, 2, 4 }, 3);
        LoadWellFromTables(m, 2, kind);
        EXPECT_EQ(m.EdSeriesCount, kind == SeriesRecovery ? 3 : 4);
        EXPECT_EQ(m.EdSeriesValues(1),
            kind == SeriesRecovery   ? "r2.1"
                : kind == SeriesRate ? "q2.1"
                                     : "d2.1");
        // Every loaded time equals the row it came from, so the merge should find a match each
        // time and write the same text back. The copy is taken after loading, which leaves the
        // merge as the only change compared.
        const EditorModel before = m;
        MergeWellSeries(m, 2, kind);
        EXPECT_EQ(m.EdPumpTimes, before.EdPumpTimes) << kind;
        EXPECT_EQ(m.EdRecovTimes, before.EdRecovTimes) << kind;
        EXPECT_EQ(m.EdPumpDrawdowns, before.EdPumpDrawdowns) << kind;
        EXPECT_EQ(m.EdRecovDrawdowns, before.EdRecovDrawdowns) << kind;
        EXPECT_EQ(m.EdRateTable, before.EdRateTable) << kind;
    }
}

TEST(EditorMerge, TimesThatFitNowhereGoBeforeTheFirstLaterRow)
{
    // Common times 5, 1, 3 do not increase.
    EditorModel m = Model({ 5, 1, 3 });
    // 0 goes before 5, the first later row; then 2 lies between 0 and 5; 4 is past the last.
    SetSeries(m, { { 0, "a" }, { 2, "b" }, { 4, "c" } });
    MergeWellSeries(m, 1, SeriesDrawdown);
    EXPECT_EQ(Days(m), (Texts { "0", "2", "5", "1", "3", "4" }));
    EXPECT_EQ(Row(m.EdPumpDrawdowns, 1, 6), (Texts { "a", "b", "d1.1", "d1.2", "d1.3", "c" }));

    // A unit index naming no time column, or no time in its column: the row is skipped.
    m = Model({ 1, 2 });
    // With valid units both times would fall between 1 and 2 and bring the count to 4.
    SetSeries(m, { { 1.5, "a" }, { 1.7, "b" } });
    m.EdSeriesTimes(1, 0) = "7";
    m.EdSeriesTimes(2, 1).clear();
    MergeWellSeries(m, 1, SeriesDrawdown);
    EXPECT_EQ(m.EdPumpTimeCount, 2);
}

// The merge row by row, with the two steps themselves: what the merge must equal.
void MergeOneByOne(EditorModel& m, int well, int kind)
{
    // The returned struct points into the model, so changing the count through it changes the
    // model itself.
    SeriesTables t = SeriesTablesOf(m, kind);
    while (*t.Count >= 1 && (*t.Times)(*t.Count, 1).empty())
        --*t.Count;
    for (int r = 1; r <= m.EdSeriesCount; ++r) {
        // The index is checked as a floating-point number before it becomes an int, so a value
        // outside 1 to 4 is never used as a column.
        const double unit = std::nearbyint(CellValue(m.EdSeriesTimes(r, 0)));
        if (unit < 1 || unit > 4)
            continue;
        const int u = static_cast<int>(unit);
        if (m.EdSeriesTimes(r, u).empty())
            continue;
        const double f = CellValue(m.EdSeriesTimes(r, u));
        // The count is read again for each series row, because an insert or append for the row
        // before has raised it.
        const int n = *t.Count;
        // Row 0 stands for time 0, so a positive time below the first row finds a gap in front of
        // it. In an empty table any positive time is past the end.
        auto time = [&](int k) { return k == 0 ? 0.0 : CellValue((*t.Times)(k, u)); };
        // This test comes before the search for a match. With common times 5, 1, 3 a series time
        // of 5 is appended, although row 1 already holds 5.
        if (f > time(n)) {
            AppendSeriesRow(m, r, well, kind);
            continue;
        }
        bool done = false;
        for (int k = 1; k <= n && !done; ++k) {
            if (f == time(k)) {
                (*t.Values)(well, k) = m.EdSeriesValues(r);
                done = true;
            } else if (time(k - 1) < f && f < time(k)) {
                InsertSeriesRow(m, k, r, well, kind);
                done = true;
            }
        }
        if (done)
            continue;
        // Out-of-order times or a time of 0 or less can end up here. The row goes before the first
        // later one. In an empty table there is none, so a time of 0 or less is appended.
        int k = 1;
        while (k <= n && !(time(k) > f))
            ++k;
        if (k <= n)
            InsertSeriesRow(m, k, r, well, kind);
        else
            AppendSeriesRow(m, r, well, kind);
    }
}

TEST(EditorMerge, EqualsPlacingRowsOneByOne)
{
    // The fixed seed lets a rerun of the same build draw the same tables, so the trial number
    // printed on failure is enough to find the case again.
    std::mt19937 random(37);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 400; ++trial) {
        const bool increasing = trial % 2 == 0;
        const int rows = pick(8);
        std::vector<double> days;
        double day = 0;
        for (int i = 0; i < rows; ++i) {
            // Even trials step forward by 0.5, 1 or 1.5 days. Odd ones draw from -1 to 4.5 in any
            // order, which brings in repeated, negative and falling times.
            day = increasing ? day + 0.5 * (1 + pick(3)) : 0.5 * (pick(12) - 2);
            days.push_back(day);
        }
        EditorModel m = Model(days);
        if (rows > 0 && pick(4) == 0)
            for (int c = 0; c <= 4; ++c)
                m.EdPumpTimes(rows, c).clear(); // an empty last row
        const int series = 1 + pick(8);
        m.EdSeriesCount = series;
        m.EdSeriesTimes.Redim(series, 4);
        m.EdSeriesValues.Redim(series);
        const bool oneUnit = pick(2) == 0;
        for (int r = 1; r <= series; ++r) {
            // Series times are on the same half-day steps as the common ones, from -1 to 6.5, so
            // exact matches come up often beside gaps and times past the end.
            SetTime(m.EdSeriesTimes, r, 0.5 * (pick(16) - 2), oneUnit ? UnitHours : 1 + pick(4));
            m.EdSeriesValues(r) = "v" + std::to_string(r);
            if (pick(10) == 0)
                m.EdSeriesTimes(r, 0) = "0";
        }
        const int kind = pick(3);
        const int well = pick(3);
        // The copy must be made before either merge, so that both start from the same tables.
        EditorModel expected = m;
        MergeOneByOne(expected, well, kind);
        MergeWellSeries(m, well, kind);
        ASSERT_EQ(m.EdPumpTimeCount, expected.EdPumpTimeCount) << trial;
        ASSERT_EQ(m.EdPumpTimes, expected.EdPumpTimes) << trial;
        ASSERT_EQ(m.EdPumpDrawdowns, expected.EdPumpDrawdowns) << trial;
        ASSERT_EQ(m.EdRateTable, expected.EdRateTable) << trial;
    }
}

TEST(EditorMerge, LoggerSeriesCountsFromItsStartTime)
{
    Array2D<float> ddplot(1, 3);
    // Cell (0, 0) is the start time and is subtracted from the rest of row 0. The times 0.6, 1 and
    // 2 become 0.1, 0.5 and 1.5 hours.
    ddplot(0, 0) = 0.5f;
    ddplot(0, 1) = 0.6f;
    ddplot(0, 2) = 1.0f;
    ddplot(0, 3) = 2.0f;
    ddplot(1, 1) = 0.25f;
    // A missing reading keeps its row and its time, and only its value cell is left empty.
    ddplot(1, 2) = MissingValue;
    ddplot(1, 3) = 1.5f;
    EditorModel m = Model({ 1 });
    // Twenty old rows are put in first to show that the hand-over replaces the series and shrinks
    // its arrays to the three readings.
    SetSeries(m, std::vector<std::pair<double, std::string>>(20, { 1.0, "old" }));
    TakeLoggerSeries(m, ddplot, UnitHours);
    ASSERT_EQ(m.EdSeriesCount, 3);
    EXPECT_EQ(m.EdSeriesTimes.Upper1(), 3);
    const Texts hours { "0.1", "0.5", "1.5" };
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.EdSeriesTimes(k, 0), "2");
        EXPECT_EQ(m.EdSeriesTimes(k, 2), hours[static_cast<size_t>(k) - 1]);
    }
    // The other unit columns are filled too: 0.5 hour is 30 minutes, and 1.5 hours are 5400
    // seconds.
    EXPECT_EQ(m.EdSeriesTimes(2, 3), "30");
    EXPECT_EQ(m.EdSeriesTimes(3, 4), "5400");
    EXPECT_EQ(m.EdSeriesValues(1), "0.25");
    EXPECT_EQ(m.EdSeriesValues(2), "");
}

} // namespace
