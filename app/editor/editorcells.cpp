/*
 * Carries out the editor's work on its data grid and on the model tables that run beside it: typed
 * cells, block actions, clipboard text, rows, rate units and the checks of number fields.
 * RowTablesOf decides how a row command works: a time table gets whole rows added or removed, in
 * the grid and in the linked model tables together, while in other tables cells only shift within
 * one column. Grid row r and model row r must keep meaning the same time, so both sides change in
 * one call. Cells are texts; numbers are read from them just for a calculation.
 */
#include "editorcells.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/gridcell.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::editor {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The tables whose rows follow the rows of a time table.
struct RowTables
{
    // Null for a table that is no time table; the row commands test this pointer to choose between
    // whole rows and a single column.
    int* Count = nullptr;
    Array2D<std::string>* Times = nullptr;
    std::vector<Array2D<std::string>*> ByWell; // (well, row)
    Array1D<std::string>* Values = nullptr; // (row)
};

// The result points into the model, so it must not outlive it.
RowTables RowTablesOf(EditorModel& m, int table)
{
    switch (table) {
    case TimeData:
        return { &m.EdPumpTimeCount, &m.EdPumpTimes, { &m.EdPumpDrawdowns, &m.EdRateTable },
            nullptr };
    case RecovTimeData:
        return { &m.EdRecovTimeCount, &m.EdRecovTimes, { &m.EdRecovDrawdowns }, nullptr };
    case SeriesData:
        return { &m.EdSeriesCount, &m.EdSeriesTimes, {}, &m.EdSeriesValues };
    default:
        return {};
    }
}

// Sizes the tables of the time rows to `count` rows, keeping their cells; cells beyond the old
// size are empty.
void ResizeRows(RowTables& t, int count)
{
    *t.Count = count;
    // These are upper bounds, not sizes: row 0 exists but holds no data, and columns 0 to 4 are
    // the unit index and the time in its four units.
    t.Times->RedimPreserve(count, 4);
    for (auto* a : t.ByWell)
        a->RedimPreserve(a->Upper1(), count);
    if (t.Values)
        t.Values->RedimPreserve(count);
}

// Row `to` of the hidden tables takes the cells of row `from`; from = -1 empties it.
void MoveHidden(RowTables& t, int to, int from)
{
    // Of the times only the unit index in column 0 moves here; the time texts in columns 1 to 4
    // move with the grid's own rows.
    t.Times->operator()(to, 0) = from < 0 ? std::string() : (*t.Times)(from, 0);
    for (auto* a : t.ByWell)
        for (int w = 0; w <= a->Upper1(); ++w)
            (*a)(w, to) = from < 0 ? std::string() : (*a)(w, from);
    if (t.Values)
        (*t.Values)(to) = from < 0 ? std::string() : (*t.Values)(from);
}

void Renumber(GridContent& g, int from)
{
    // Row 0 is the header and never gets a number, even where `from` is 0.
    for (int r = std::max(from, 1); r < g.Rows; ++r)
        g.At(r, 0) = std::to_string(r);
}

void AddGridRows(GridContent& g, int n)
{
    const int first = g.Rows;
    g.Rows += n;
    // Cells are stored row by row, so growing at the end leaves the existing ones in place. A
    // change of the column count could not be done this way.
    g.Cells.resize(static_cast<size_t>(g.Rows) * g.Cols);
    Renumber(g, first);
}

// Adds n rows at the end of a time table, in the grid and the model.
void AddTimeRows(EditorModel& m, GridContent& g, int n)
{
    RowTables t = RowTablesOf(m, g.Table);
    if (!t.Count || n <= 0)
        return;
    AddGridRows(g, n);
    const int old = *t.Count;
    ResizeRows(t, old + n);
    // An array that was already longer than the count would bring old texts back into these rows,
    // so they are emptied outright.
    for (int r = old + 1; r <= old + n; ++r)
        MoveHidden(t, r, -1);
}

void SetUnitIndex(EditorModel& m, int table, int row, const std::string& unit)
{
    // Tables without times and rows outside the model's table are passed over silently.
    if (Array2D<std::string>* times = TimeTableOf(m, table);
        times && row >= 1 && row <= times->Upper1())
        (*times)(row, 0) = unit;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> values;
    size_t start = 0;
    // Empty fields are kept, a trailing tab included: "a", tab, tab, "b" gives three values with
    // an empty one in the middle. The result has at least one value, which lets PasteCellBlock use
    // front() unchecked.
    for (;;) {
        const size_t tab = line.find('\t', start);
        values.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return values;
        start = tab + 1;
    }
}

std::string WholeText(double v) { return text::GeneralNumberText(v); }

} // namespace

bool IsTimeTable(int table)
{
    return table == TimeData || table == RecovTimeData || table == SeriesData;
}

// The four columns hold the same time in days, hours, minutes and seconds.
bool IsTimeColumn(int table, int column)
{
    return IsTimeTable(table) && column >= 1 && column <= 4;
}

Array2D<std::string>* TimeTableOf(EditorModel& m, int table) { return RowTablesOf(m, table).Times; }

// ---- Typing

namespace {

// The parts after the first three "/" or "\" separators (from the second character on), and
// whether there was one at all.
bool CompositeParts(const std::string& text, double parts[3])
{
    parts[0] = parts[1] = parts[2] = 0.0;
    int found = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '/' && text[i] != '\\')
            continue;
        if (found < 3)
            parts[found] = text::LeadingNumber(std::string_view(text).substr(i + 1));
        // Separators beyond the third are counted but their parts are ignored.
        ++found;
    }
    return found > 0;
}

} // namespace

std::string TypedCellText(const std::string& boxText, int table, int column)
{
    double value = text::LeadingNumber(boxText);
    double p[3];
    // The parts of a composite entry are the next smaller units, so "1/12/36" in the day column is
    // 1 + 0.5 + 0.025 = 1.525 days, and "1/30" in the hour column is 1.5 hours. Seconds have no
    // smaller unit here, so column 4 takes just the leading number.
    if (IsTimeColumn(table, column) && column <= 3 && CompositeParts(boxText, p)) {
        if (column == 1)
            value += p[0] / 24.0 + p[1] / 1440.0 + p[2] / 86400.0;
        else if (column == 2)
            value += p[0] / 60.0 + p[1] / 3600.0;
        else
            value += p[0] / 60.0;
    }
    return text::GeneralNumberText(value);
}

// Unlike TypedCellText, which turns any entry into a number, this keeps a plain entry exactly as
// typed and computes only a composite one.
std::string CommittedCellText(const std::string& boxText, int table, int column)
{
    double p[3];
    if (IsTimeColumn(table, column) && column <= 3 && CompositeParts(boxText, p))
        return TypedCellText(boxText, table, column);
    return boxText;
}

void SpreadTime(GridContent& g, int row, int column, const std::string& text)
{
    TimeColumnUpdate update;
    // A row outside the data or a text that TimeColumnTexts refuses leaves the row as it was. The
    // unit index is not touched; callers that change the unit set it themselves.
    if (row < 1 || row >= g.Rows || !TimeColumnTexts(text, column, update))
        return;
    for (int k = 1; k <= 4 && k < g.Cols; ++k)
        if (update.write[static_cast<size_t>(k)])
            g.At(row, k) = update.texts[static_cast<size_t>(k)];
}

// ---- Blocks

std::optional<std::string> ApplyCellAction(
    int action, double v, double x, const std::string& anchorText)
{
    // With v = 10 and x = 4 the calculating cases below give 14, 40, 0.4, 6 and 2.5 in turn.
    // CopyAnchor returns before them, so its text is passed on without a detour through a number.
    double r = 0.0;
    switch (action) {
    case CopyAnchor:
        return anchorText;
    case AddValue:
        r = x + v;
        break;
    case MultiplyValue:
        r = x * v;
        break;
    case DivideByValue:
        // No value tells the caller to leave the cell alone, here and for a zero cell in
        // ValueByCell.
        if (v == 0.0)
            return std::nullopt;
        r = x / v;
        break;
    case ValueMinusCell:
        r = v - x;
        break;
    case ValueByCell:
        if (x == 0.0)
            return std::nullopt;
        r = v / x;
        break;
    default:
        return std::nullopt;
    }
    return ShortText(r);
}

void ApplyCellBlock(GridContent& g, int action, double v, int anchorRow, int rowSel, int column)
{
    if (column < 1 || column >= g.Cols)
        return;
    // The selection may run upwards: anchor 7 with rowSel 3 covers rows 3 to 7. The header row is
    // left out.
    const int lo = std::max(1, std::min(anchorRow, rowSel));
    const int hi = std::min(g.Rows - 1, std::max(anchorRow, rowSel));
    if (anchorRow < 1 || anchorRow >= g.Rows)
        return;
    // A copy, not a reference: the anchor row is itself in the range, and its cells are rewritten
    // during the loop.
    const std::string anchorText = g.At(anchorRow, column);
    for (int r = lo; r <= hi; ++r) {
        std::string& cell = g.At(r, column);
        // Arithmetic skips empty cells, since a missing value must not turn into a number; copying
        // is what fills them.
        if (cell.empty() && action != CopyAnchor)
            continue;
        const auto result = ApplyCellAction(action, v, text::LeadingNumber(cell), anchorText);
        if (!result)
            continue;
        cell = *result;
        // A changed time has to be carried into the other units of its row, or the four columns
        // would disagree.
        if (IsTimeColumn(g.Table, column))
            SpreadTime(g, r, column, *result);
    }
}

void ClearCells(EditorModel& m, GridContent& g, int anchorRow, int rowSel, int column)
{
    if (anchorRow < 1 || anchorRow >= g.Rows || column < 1 || column >= g.Cols)
        return;
    g.At(anchorRow, column).clear();
    // Outside the time columns only the anchor cell is cleared, however many rows are selected.
    // For a time the whole selection is gone through, and each row loses its unit index too.
    if (!IsTimeColumn(g.Table, column))
        return;
    const int lo = std::max(1, std::min(anchorRow, rowSel));
    const int hi = std::min(g.Rows - 1, std::max(anchorRow, rowSel));
    for (int r = lo; r <= hi; ++r) {
        SpreadTime(g, r, column, std::string());
        SetUnitIndex(m, g.Table, r, std::string());
    }
}

std::string CopyBlockText(const GridContent& g, int row1, int col1, int row2, int col2)
{
    // Unlike the editing commands, copying may take in row 0 and column 0, so headers and row
    // numbers go along when they are selected.
    const int r1 = std::max(0, std::min(row1, row2));
    const int r2 = std::min(g.Rows - 1, std::max(row1, row2));
    const int c1 = std::max(0, std::min(col1, col2));
    const int c2 = std::min(g.Cols - 1, std::max(col1, col2));
    std::vector<std::vector<std::string>> rows;
    for (int r = r1; r <= r2; ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = c1; c <= c2; ++c)
            row.push_back(g.At(r, c));
    }
    return GridRangeText(rows);
}

// Both kinds of line break are accepted, with "\r\n" as one. Empty lines are kept so that later
// values stay in their rows: "1,5", an empty line and "2" give "1.5", "" and "2". A break at the
// very end adds no line.
std::vector<std::string> PastedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // The string was moved from, which leaves its content unspecified, so it is emptied
            // before the next line is gathered.
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            // Decimal commas become dots, so a comma cannot separate values in pasted text; only
            // tabs do.
            line += c == ',' ? '.' : c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

void PasteCellBlock(
    EditorModel& m, GridContent& g, int anchorRow, int anchorCol, const std::string& text)
{
    if (anchorRow < 1 || anchorCol < 1 || anchorCol >= g.Cols)
        return;
    const std::vector<std::string> lines = PastedLines(text);
    if (lines.empty())
        return;
    const bool timePaste = IsTimeColumn(g.Table, anchorCol);
    if (timePaste) {
        // The rows the paste needs are added at once: a long series grows the tables one time.
        const int needed = anchorRow + static_cast<int>(lines.size()) - 1;
        // With three data rows (g.Rows is 4), five lines pasted at row 3 need row 7, so 4 rows are
        // added. The anchor may also be the row just below the last one. Other tables don't grow,
        // and lines past their end are dropped in the loop.
        if (anchorRow <= g.Rows && needed > g.Rows - 1)
            AddTimeRows(m, g, needed - (g.Rows - 1));
    }
    // The anchor column doubles as the unit index, 1 for days to 4 for seconds.
    const std::string unit = std::to_string(anchorCol);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = anchorRow + static_cast<int>(i);
        if (row >= g.Rows)
            break;
        const std::vector<std::string> values = SplitTabs(lines[i]);
        if (timePaste) {
            SpreadTime(g, row, anchorCol, values.front());
            SetUnitIndex(m, g.Table, row, unit);
        }
        // Written after SpreadTime on purpose: the pasted texts win over the derived ones, so the
        // anchor cell keeps its text as pasted, and further values on the line replace the
        // computed times to its right.
        for (size_t k = 0; k < values.size(); ++k) {
            const int c = anchorCol + static_cast<int>(k);
            if (c >= g.Cols)
                break;
            g.At(row, c) = values[k];
        }
    }
}

void FillLastDrawdowns(const EditorModel& m, GridContent& g)
{
    if (g.Cols < 2)
        return;
    for (int i = 1; i < g.Rows && i <= m.EdObsCount; ++i) {
        // The count and the two tables can differ in length, so the search starts at the last row
        // that all of them have.
        const int last
            = std::min({ m.EdPumpTimeCount, m.EdPumpDrawdowns.Upper2(), m.EdPumpTimes.Upper1() });
        // Going backwards finds the latest row with both a drawdown and a time. A well without
        // such a row keeps what its cell held.
        for (int j = last; j >= 1; --j)
            if (!m.EdPumpDrawdowns(i, j).empty() && !m.EdPumpTimes(j, 4).empty()) {
                g.At(i, 1) = m.EdPumpDrawdowns(i, j);
                break;
            }
    }
}

void HalveCell(GridContent& g, int row, int column)
{
    if (row < 1 || row >= g.Rows || column < 1 || column >= g.Cols)
        return;
    std::string& cell = g.At(row, column);
    cell = ShortText(text::LeadingNumber(cell) / 2.0);
}

void RemoveRepeatedTimes(EditorModel& m, GridContent& g)
{
    if (g.Table != TimeData && g.Table != RecovTimeData)
        return;
    int i = 2;
    // Only neighbours are compared, and as texts: one equal column is enough, two empty cells are
    // equal, and "1" differs from "1.0". After a deletion i stays, because the next row has moved
    // into its place and must be compared with the same predecessor.
    while (i < g.Rows) {
        bool repeated = false;
        for (int c : { 3, 1, 4, 2 })
            if (g.At(i, c) == g.At(i - 1, c))
                repeated = true;
        if (repeated)
            DeleteRow(m, g, i, 1);
        else
            ++i;
    }
}

// ---- Rows

void NewRow(EditorModel& m, GridContent& g) { AddTimeRows(m, g, 1); }

void InsertRow(EditorModel& m, GridContent& g, int r, int column)
{
    if (r < 1 || r >= g.Rows)
        return;
    RowTables t = RowTablesOf(m, g.Table);
    if (!t.Count) {
        if (column < 1 || column >= g.Cols)
            return;
        // The grid keeps its height here, so the column's last cell is lost: 5, 6, 7 with an
        // insertion at row 2 becomes 5, empty, 6.
        for (int i = g.Rows - 1; i > r; --i)
            g.At(i, column) = g.At(i - 1, column);
        g.At(r, column).clear();
        return;
    }
    // Row r starts at r * Cols in the row-by-row storage, so one insertion moves all later rows
    // down.
    g.Cells.insert(g.Cells.begin() + static_cast<std::ptrdiff_t>(r) * g.Cols,
        static_cast<size_t>(g.Cols), std::string());
    ++g.Rows;
    Renumber(g, r);
    const int n = *t.Count + 1;
    ResizeRows(t, n);
    // The tables are enlarged first so that row n exists, and the rows move from the bottom up;
    // the other way round each row would be overwritten before it was read.
    for (int j = n; j > r; --j)
        MoveHidden(t, j, j - 1);
    MoveHidden(t, r, -1);
}

void DeleteRow(EditorModel& m, GridContent& g, int r, int column)
{
    if (r < 1 || r >= g.Rows)
        return;
    RowTables t = RowTablesOf(m, g.Table);
    if (!t.Count) {
        if (column < 1 || column >= g.Cols)
            return;
        for (int i = r; i < g.Rows - 1; ++i)
            g.At(i, column) = g.At(i + 1, column);
        g.At(g.Rows - 1, column).clear();
        return;
    }
    const auto at = g.Cells.begin() + static_cast<std::ptrdiff_t>(r) * g.Cols;
    g.Cells.erase(at, at + g.Cols);
    --g.Rows;
    Renumber(g, r);
    const int n = std::max(0, *t.Count - 1);
    // Here the rows move from the top down and before the tables shrink, since the last step reads
    // row n + 1. With 4 rows and row 2 deleted, rows 2 and 3 take 3 and 4, and then row 4 is
    // dropped.
    for (int j = r; j <= n; ++j)
        MoveHidden(t, j, j + 1);
    // Rows beyond the count are dropped, so that a row added later starts empty.
    ResizeRows(t, n);
}

RowButtons RowButtonsFor(int table, int gridRows)
{
    RowButtons b;
    switch (table) {
    case TimeData:
    case RecovTimeData:
        b = { true, true, false, true, false, false };
        break;
    case DrawdownData:
    case RecoveryData:
        b = { false, true, false, true, false, false };
        break;
    case ConstRateData:
        b = { false, false, true, false, false, false };
        break;
    case VarRateData:
        b = { false, true, true, true, false, false };
        break;
    case DistanceData:
        b.Coord = true;
        break;
    case SeriesData:
        b = { true, true, false, true, true, false };
        break;
    default:
        break;
    }
    // With only the header row there is no row to insert before or to delete.
    if (gridRows <= 1)
        b.InsDel = false;
    return b;
}

std::string RowTooltip(int table, int row, bool english)
{
    if (row < 1 || (table != DrawdownData && table != VarRateData && table != RecoveryData))
        return {};
    return (english ? "No " : "№ ") + std::to_string(row);
}

std::optional<HelpMarks> HelpMarksFor(int table, int column)
{
    if (table != ScreenLevelData && table != WellData)
        return std::nullopt;
    HelpMarks h;
    // Marks 1 and 2 are hidden except for column 1 of the well data, which shows them again
    // together with the bounds.
    h.Hidden[1] = h.Hidden[2] = true;
    if (table == ScreenLevelData) {
        h.Red[0] = true;
    } else if (column == 1) {
        h.HeightTwips = 2895;
        h.Red[1] = h.Red[2] = true;
        h.Hidden[1] = h.Hidden[2] = false;
        h.Bounds = true;
    } else if (column == 2) {
        for (int i = 5; i <= 8; ++i)
            h.Red[static_cast<size_t>(i)] = true;
    } else if (column == 4) {
        h.Red[3] = h.Red[4] = true;
    }
    return h;
}

int EditorHelpTopic(int tab, int table)
{
    // The data tables have topics 5 apart, so table 3 gives 2120. A table number out of range
    // falls back to the general 2100.
    if (tab == 1 && table >= 0 && table < DataTableCount)
        return 2105 + 5 * table;
    return tab == 2 ? 2160 : 2100;
}

// ---- Fields

std::string CheckPositiveText(std::string text)
{
    if (text.empty())
        return text;
    // The comma is replaced before the number is read, so that "0,5" counts as 0.5 and is not
    // emptied as a zero.
    text = CommaToDot(std::move(text));
    if (text::TypedNumber(text) == 0.0)
        return {};
    return ClampTextPositive(std::move(text));
}

std::string CheckNonNegativeText(std::string text)
{
    if (text.empty())
        return text;
    text = CommaToDot(std::move(text));
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    const std::string trimmed
        = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    // A zero is accepted only as a plain "0", with or without spaces around it; other texts that
    // read as zero, such as "0.0", are emptied.
    if (text::TypedNumber(text) == 0.0 && trimmed != "0")
        return {};
    return ClampTextNonNegative(std::move(text));
}

std::string ReflectionCountText(const std::string& text)
{
    // Sign and fraction are dropped first, so "-7.9" gives 7. Below 2 the answer is 2, but above
    // 9999 it is 20, not the limit itself.
    const double v = std::trunc(std::fabs(text::TypedNumber(CommaToDot(text))));
    if (v < 2.0)
        return "2";
    if (v > 9999.0)
        return "20";
    return WholeText(v);
}

std::string OneColumnText(const std::string& text)
{
    // As with reflections, "-3" gives 3; "0.4" is cut to 0 and becomes column 1.
    const double v = std::trunc(std::fabs(text::TypedNumber(CommaToDot(text))));
    if (v == 0.0)
        return "1";
    // A column number beyond any file's width is kept as a whole number all the same.
    return WholeText(std::min(v, 1e15));
}

// ---- Rate units

float EditorRateFactor(int rateUnit)
{
    // Each factor turns a rate into m3/day: the first four are for cubic metres, the last four are
    // the same for litres, a thousandth as large.
    static constexpr float Factors[]
        = { 1.0f, 24.0f, 1440.0f, 86400.0f, 0.001f, 0.024f, 1.44f, 86.4f };
    // A unit index from a damaged file has no factor of its own: it is taken as m3/day.
    return rateUnit >= 1 && rateUnit <= 8 ? Factors[rateUnit - 1] : 1.0f;
}

std::string ConvertRateText(const std::string& cell, double e)
{
    // Blank cells stay blank, so a change of unit does not make up a rate.
    if (Blank(cell))
        return cell;
    return ShortText(text::LeadingNumber(cell) * e);
}

void ChangeRateUnit(EditorModel& m, GridContent& g, int newUnit)
{
    // Old factor over new one, taken before EdRateUnit is overwritten: 2 m3/hour changed to m3/day
    // is 2 * 24 / 1 = 48.
    const double e
        = static_cast<double>(EditorRateFactor(m.EdRateUnit)) / EditorRateFactor(newUnit);
    m.EdRateUnit = newUnit;
    const int p = m.EdPumpCount;
    // The rates on display are converted in the grid and those of the other rate table in the
    // model; converting the displayed table in both places is left out, as the grid holds its
    // current texts.
    if (g.Table == ConstRateData) {
        for (int r = 1; r <= p && r < g.Rows && g.Cols > 1; ++r)
            g.At(r, 1) = ConvertRateText(g.At(r, 1), e);
        const int rows = std::min(m.EdPumpTimeCount, m.EdRateTable.Upper2());
        for (int w = 1; w <= p && w <= m.EdRateTable.Upper1(); ++w)
            for (int j = 1; j <= rows; ++j) {
                std::string& cell = m.EdRateTable(w, j);
                if (!cell.empty())
                    cell = ConvertRateText(cell, e);
            }
    } else if (g.Table == VarRateData) {
        for (int r = 1; r <= m.EdPumpTimeCount && r < g.Rows; ++r)
            for (int c = 1; c <= p && c < g.Cols; ++c)
                g.At(r, c) = ConvertRateText(g.At(r, c), e);
        for (int w = 1; w <= p && w <= m.EdRates.Upper(); ++w)
            if (!m.EdRates(w).empty())
                m.EdRates(w) = ConvertRateText(m.EdRates(w), e);
    }
}

} // namespace quelmora::editor
