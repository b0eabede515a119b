/*
 * Turns one of the editor's tables into a grid of texts with headers and row labels, and puts the
 * edited texts back. The table index selects a case in each lookup: the size, the row label, the
 * headers and the model cell behind a grid position. Reading and storing go through the same cell
 * lookup, so an edited text returns to the place it was copied from. The grid keeps no link to the
 * model, so storing measures the table again before it writes.
 */
#include "editorgrid.h"

#include <algorithm>

namespace quelmora::editor {

namespace {

struct Texts
{
    const char* english;
    const char* russian;
};
const char* Pick(const Texts& t, bool english) { return english ? t.english : t.russian; }

const Texts TimeHeaders[] = { { "No", "№" }, { "Day", "Сутки" }, { "Hour", "Час" },
    { "Minute", "Минута" }, { "Second", "Секунда" } };
const Texts TimeTitle { "Time", "Время" };
const Texts WellTitle { "Well", "Скважина" };
const Texts RateHeaders[]
    = { { "Rate", "Расход" }, { "Delay, day", "Старт, сут" }, { "Drawdown, m", "Понижение, м" } };
const Texts WellDataHeaders[]
    = { { "Boundary", "Граница" }, { "Top/Bottom", "Верх/низ" }, { "Boundary 2", "Граница 2" },
          { "Screen", "Фильтр" }, { "Radius", "Радиус" }, { "Aquifer", "Пласт" } };
const Texts DrawdownTitle { "Drawdown", "Понижение" };
const Texts UnitSuffixes[] = { { " d", " д" }, { " h", " ч" }, { " m", " м" }, { " s", " с" } };

// Counts data rows without the header row. The sizes come from the model's counts and not from the
// arrays' bounds, so counts and allocated tables must agree before a grid is built. An index
// without its own case is treated as the series table, here and in ColCount and ModelCell.
int RowCount(const EditorModel& m, int k)
{
    switch (k) {
    case TimeData:
    case DrawdownData:
    case VarRateData:
        return m.EdPumpTimeCount;
    case ConstRateData:
        return m.EdPumpCount;
    case DistanceData:
    case ScreenLevelData:
    case LastDrawdownData:
        return m.EdObsCount;
    case WellData:
        return m.EdPumpCount + m.EdObsCount;
    case RecovTimeData:
    case RecoveryData:
        return m.EdRecovTimeCount;
    default:
        return m.EdSeriesCount;
    }
}

// Counts columns with the label column 0 included. With 2 pumping and 3 observation wells the
// distance table has 3 columns and 3 data rows, and the well data table 7 columns and 5 data rows.
int ColCount(const EditorModel& m, int k)
{
    switch (k) {
    case TimeData:
    case RecovTimeData:
        return 5;
    case DrawdownData:
    case RecoveryData:
        return m.EdObsCount + 1;
    case ConstRateData:
        return 4;
    case VarRateData:
    case DistanceData:
    case ScreenLevelData:
        return m.EdPumpCount + 1;
    case WellData:
        return 7;
    case LastDrawdownData:
        return 2;
    default:
        return 6;
    }
}

// The model cell behind data cell (r, c) of table k; none for the unit column of a time table.
std::string* ModelCell(EditorModel& m, int k, int r, int c)
{
    switch (k) {
    case TimeData:
        return &m.EdPumpTimes(r, c);
    case RecovTimeData:
        return &m.EdRecovTimes(r, c);
    case DrawdownData:
        // Value tables are stored as (well, row) but shown with the wells across, so the indices
        // swap: grid cell (4, 2) is EdPumpDrawdowns(2, 4).
        return &m.EdPumpDrawdowns(c, r);
    case RecoveryData:
        return &m.EdRecovDrawdowns(c, r);
    case ConstRateData:
        return c == 1 ? &m.EdRates(r) : c == 2 ? &m.EdStartTimes(r) : &m.EdHeldDrawdowns(r);
    case VarRateData:
        return &m.EdRateTable(c, r);
    case DistanceData:
        return &m.EdDistances(c, r);
    case ScreenLevelData:
        return &m.EdScreenLevels(c, r);
    case WellData: {
        Array1D<std::string>* columns[] = { &m.EdBoundDist, &m.EdScreenDepth, &m.EdBoundDist2,
            &m.EdScreenLength, &m.EdRadius, &m.EdAquifer };
        // Column 1 is the first array, hence c - 1. The order of the arrays must match
        // WellDataHeaders, or values would stand under the wrong titles.
        return &(*columns[c - 1])(r);
    }
    case LastDrawdownData:
        return &m.EdEndDrawdowns(r);
    default:
        // Columns 1 to 4 are the times and column 5 is the value. The unit index in column 0 is
        // not reached, because both callers start at column 1.
        return c <= 4 ? &m.EdSeriesTimes(r, c) : &m.EdSeriesValues(r);
    }
}

std::string RowLabel(const EditorModel& m, int k, int r, bool english)
{
    switch (k) {
    case DrawdownData:
    case VarRateData:
        return TimeLabel(m.EdPumpTimes, r, english);
    case RecoveryData:
        return TimeLabel(m.EdRecovTimes, r, english);
    case ConstRateData:
        return m.EdPumpNames(r);
    case DistanceData:
    case ScreenLevelData:
    case LastDrawdownData:
        return m.EdObsNames(r);
    case WellData:
        // With 2 pumping wells, row 2 is the second pumping well and row 4 is observation well 4 -
        // 2 = 2.
        return r <= m.EdPumpCount ? m.EdPumpNames(r) : m.EdObsNames(r - m.EdPumpCount);
    default:
        return std::to_string(r);
    }
}

void FillHeaders(GridContent& g, const EditorModel& m, bool english, const std::string& valueTitle)
{
    switch (g.Table) {
    case TimeData:
    case RecovTimeData:
    case SeriesData:
        for (int c = 0; c < 5; ++c)
            g.At(0, c) = Pick(TimeHeaders[c], english);
        if (g.Table == SeriesData)
            g.At(0, 5) = valueTitle;
        break;
    case DrawdownData:
    case RecoveryData:
        g.At(0, 0) = Pick(TimeTitle, english);
        for (int c = 1; c < g.Cols; ++c)
            g.At(0, c) = m.EdObsNames(c);
        break;
    case VarRateData:
        g.At(0, 0) = Pick(TimeTitle, english);
        for (int c = 1; c < g.Cols; ++c)
            g.At(0, c) = m.EdPumpNames(c);
        break;
    case DistanceData:
    case ScreenLevelData:
        g.At(0, 0) = Pick(WellTitle, english);
        for (int c = 1; c < g.Cols; ++c)
            g.At(0, c) = m.EdPumpNames(c);
        break;
    case ConstRateData:
        g.At(0, 0) = Pick(WellTitle, english);
        for (int c = 1; c < 4; ++c)
            g.At(0, c) = Pick(RateHeaders[c - 1], english);
        break;
    case WellData:
        g.At(0, 0) = Pick(WellTitle, english);
        for (int c = 1; c < 7; ++c)
            g.At(0, c) = Pick(WellDataHeaders[c - 1], english);
        break;
    default:
        g.At(0, 0) = Pick(WellTitle, english);
        g.At(0, 1) = Pick(DrawdownTitle, english);
        break;
    }
}

} // namespace

std::string TimeLabel(const Array2D<std::string>& times, int row, bool english)
{
    const std::string& unit = times(row, 0);
    const double u = CellValue(unit);
    // The value becomes a column number, so it must be whole and within 1 to 4; "2.5" falls
    // through to the unit text. Unit "2" with "1.5" in the hours column gives "1.5 h".
    if (u >= 1.0 && u <= 4.0 && u == static_cast<int>(u)) {
        const int column = static_cast<int>(u);
        return times(row, column) + Pick(UnitSuffixes[column - 1], english);
    }
    return unit;
}

GridContent BuildGrid(const EditorModel& model, int k, bool english, const std::string& valueTitle)
{
    // ModelCell needs a writable model because StoreGrid writes through the pointers it returns.
    auto& m = const_cast<EditorModel&>(model); // cells are only read here
    GridContent g;
    g.Table = k;
    g.Rows = RowCount(m, k) + 1;
    g.Cols = ColCount(m, k);
    // The cells must exist before the headers and the loop below index into them. Starting from
    // empty texts also leaves a header blank when nothing fills it.
    g.Cells.assign(static_cast<size_t>(g.Rows) * g.Cols, std::string());
    FillHeaders(g, m, english, valueTitle);
    for (int r = 1; r < g.Rows; ++r) {
        g.At(r, 0) = RowLabel(m, k, r, english);
        for (int c = 1; c < g.Cols; ++c)
            g.At(r, c) = *ModelCell(m, k, r, c);
    }
    const bool timeTable = k == TimeData || k == RecovTimeData || k == SeriesData;
    g.Top = k == SeriesData ? 840 : 480;
    g.Widths.assign(static_cast<size_t>(g.Cols), timeTable ? 1100 : 1000);
    // The general widths are set first and the exceptions after them, so a later line replaces an
    // earlier width.
    g.Widths[0] = timeTable ? 600 : 1200;
    if (k == SeriesData)
        g.Widths[5] = 900;
    if (k == ConstRateData)
        g.Widths[3] = 1500;
    g.NameLabels = k == ConstRateData || k == DistanceData || k == ScreenLevelData || k == WellData
        || k == LastDrawdownData;
    return g;
}

void StoreGrid(EditorModel& m, GridContent& g)
{
    // A default grid has Table -1. Without this test it would fall into the default cases and be
    // written over the series.
    if (g.Table < 0 || g.Table >= DataTableCount)
        return;
    // The counts may have changed since the grid was built (never by more than the grid holds).
    const int rows = std::min(g.Rows, RowCount(m, g.Table) + 1);
    // ColCount already includes the label column, while RowCount leaves out the header row and
    // needs the + 1 above.
    const int cols = std::min(g.Cols, ColCount(m, g.Table));
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c) {
            std::string& cell = g.At(r, c);
            // The reference points into the grid, so the grid's own text changes along with the
            // model's: "0,5" becomes "0.5" in both.
            std::replace(cell.begin(), cell.end(), ',', '.');
            *ModelCell(m, g.Table, r, c) = cell;
        }
}

} // namespace quelmora::editor
