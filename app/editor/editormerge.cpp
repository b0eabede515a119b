/*
 * Moves one well's measurements between its own series and the tables that the wells share. A
 * merge first trims empty rows at the end, then works out the final rows as a list of sources, and
 * only then rebuilds the time table and its value tables from that list, so that their rows stay
 * matched. The list comes from a row-by-row rule, or from a sorted pass when the times allow it.
 * Loading goes the other way and copies the shared times with one well's values, and logger
 * readings can replace the series as well.
 */
#include "editormerge.h"

#include "core/text/numbertext.h"
#include "editordat.h"
#include "editorseries.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quelmora::editor {

namespace {

// An empty text counts as blank too, since no character other than a space is found in it.
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The unit index of series row r as a whole number; 0 for anything that names no time column.
int SeriesUnit(const EditorModel& m, int r)
{
    const double v = CellValue(m.EdSeriesTimes(r, 0));
    if (!std::isfinite(v))
        return 0;
    // Rounds to the nearest whole number, so "1.8" counts as 2 (hours), while TimeLabel accepts
    // whole values only.
    const double u = std::nearbyint(v);
    return u >= 1 && u <= 4 ? static_cast<int>(u) : 0;
}

// One row of the merged time table: an old row of it, or a row made from a series row; and the
// series row whose value the well's cell takes (0: the cell keeps its own).
struct Placed
{
    // Rows are numbered from 1, so 0 can mean "none". Old and Series exclude each other: Old set
    // means that the times come from the common table, otherwise they come from series row Series.
    int Old = 0;
    int Series = 0;
    int ValueFrom = 0;
};

// A series row to place: its row and its time in its own unit.
struct SeriesTime
{
    int Row = 0;
    int Unit = 0;
    double Time = 0;
};

// The common rows as they stand and grow: their times by unit, parsed once.
class CommonTimes
{
public:
    // Keeps references to the model and the time table, so it must be used only while both are
    // alive and their cells have not been moved away.
    CommonTimes(const EditorModel& m, const Array2D<std::string>& times, int count)
        : m_model(m)
        , m_times(times)
        , m_count(count)
    { }

    // Times of the old rows 0..count in unit u (row 0 counts as 0).
    const std::vector<double>& Old(int u)
    {
        // An empty vector means that this unit is not parsed yet. Once parsed it has at least the
        // element for row 0, so even a table without rows is parsed only once. The vectors sit in
        // a fixed array, so parsing another unit leaves a returned reference valid.
        std::vector<double>& t = m_byUnit[static_cast<size_t>(u)];
        if (t.empty()) {
            t.assign(static_cast<size_t>(m_count) + 1, 0.0);
            for (int i = 1; i <= m_count; ++i)
                t[static_cast<size_t>(i)] = CellValue(m_times(i, u));
        }
        return t;
    }
    // Gives the time of a placed row in unit u, whichever table the row comes from. Rows made from
    // the series are parsed at every call, unlike the old ones.
    double Of(const Placed& p, int u)
    {
        return p.Old ? Old(u)[static_cast<size_t>(p.Old)]
                     : CellValue(m_model.EdSeriesTimes(p.Series, u));
    }

private:
    const EditorModel& m_model;
    const Array2D<std::string>& m_times;
    int m_count;
    std::array<std::vector<double>, 5> m_byUnit;
};

// The rule row by row: every placement sees the rows placed before it.
std::vector<Placed> PlaceOneByOne(
    CommonTimes& common, int count, const std::vector<SeriesTime>& series)
{
    std::vector<Placed> rows(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        rows[static_cast<size_t>(i) - 1].Old = i;
    for (const SeriesTime& s : series) {
        const Placed made { 0, s.Row, s.Row };
        // With no rows the last time counts as 0, so any positive time is simply appended.
        const double last = rows.empty() ? 0.0 : common.Of(rows.back(), s.Unit);
        if (s.Time > last) {
            rows.push_back(made);
            continue;
        }
        bool placed = false;
        // Starting at 0 lets a positive time smaller than the first row go in front of it: with
        // rows 1 and 5, time 0.5 is inserted at index 0.
        double previous = 0.0;
        for (size_t k = 0; k < rows.size(); ++k) {
            const double t = common.Of(rows[k], s.Unit);
            // An equal time adds no row. If an earlier series row already gave this value, the
            // later one replaces it.
            if (s.Time == t) {
                rows[k].ValueFrom = s.Row;
                placed = true;
                break;
            }
            if (previous < s.Time && s.Time < t) {
                rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(k), made);
                placed = true;
                break;
            }
            previous = t;
        }
        if (placed)
            continue;
        // A time that fits nowhere: before the first later row, else at the end.
        auto later = std::find_if(rows.begin(), rows.end(),
            [&](const Placed& p) { return common.Of(p, s.Unit) > s.Time; });
        // When no later row is found, the iterator is the end and the insertion appends.
        rows.insert(later, made);
    }
    return rows;
}

// The same result when every series time is in one unit and the old times increase strictly in
// it: each placement then keeps them increasing, so the merged table is the ordered union.
std::vector<Placed> PlaceByOrder(
    const std::vector<double>& old, int count, const std::vector<SeriesTime>& series)
{
    // For each old row, holds the series row that gives its value. Element 0 is unused so that
    // indices match the times in old.
    std::vector<int> oldValue(static_cast<size_t>(count) + 1, 0);
    std::vector<SeriesTime> fresh;
    const auto first = old.begin() + 1;
    const auto end = old.begin() + count + 1;
    for (const SeriesTime& s : series) {
        // The binary search relies on strictly increasing old times and skips element 0, which is
        // no real row. With old times 1, 2, 4 and series times 2, 3, the 2 goes to old row 2 and
        // the 3 becomes a fresh row.
        const auto at = std::lower_bound(first, end, s.Time);
        if (at != end && *at == s.Time)
            oldValue[static_cast<size_t>(at - old.begin())] = s.Row;
        else
            fresh.push_back(s);
    }
    // Stability keeps equal times in series order, which the rule for the first and last of them
    // below depends on.
    std::stable_sort(fresh.begin(), fresh.end(),
        [](const SeriesTime& a, const SeriesTime& b) { return a.Time < b.Time; });
    std::vector<Placed> rows;
    rows.reserve(static_cast<size_t>(count) + fresh.size());
    int i = 1;
    size_t f = 0;
    while (i <= count || f < fresh.size()) {
        // Merges two sorted lists. Equal times cannot meet here, because series times found among
        // the old rows were taken out above.
        if (f == fresh.size() || (i <= count && old[static_cast<size_t>(i)] < fresh[f].Time)) {
            rows.push_back({ i, 0, oldValue[static_cast<size_t>(i)] });
            ++i;
            continue;
        }
        // Equal times of the series: the first makes the row, the last gives its value.
        Placed made { 0, fresh[f].Row, fresh[f].Row };
        const double t = fresh[f].Time;
        while (f < fresh.size() && fresh[f].Time == t)
            made.ValueFrom = fresh[f++].Row;
        rows.push_back(made);
    }
    return rows;
}

// Moves the cell out and leaves its source unspecified, so each cell may be taken once. Outside
// the table it gives an empty text, which covers value tables with fewer rows than the time table.
std::string Take(Array2D<std::string>& a, int i, int j)
{
    return i <= a.Upper1() && j <= a.Upper2() ? std::move(a(i, j)) : std::string();
}

} // namespace

SeriesTables SeriesTablesOf(EditorModel& m, int kind)
{
    switch (kind) {
    case SeriesRecovery:
        return { &m.EdRecovTimeCount, &m.EdRecovTimes, &m.EdRecovDrawdowns,
            { &m.EdRecovDrawdowns } };
    case SeriesRate:
        // Rates and drawdowns stand on the same pumping times, so a row added for one kind has to
        // be added to both tables or the other would no longer match its times.
        return { &m.EdPumpTimeCount, &m.EdPumpTimes, &m.EdRateTable,
            { &m.EdPumpDrawdowns, &m.EdRateTable } };
    default:
        return { &m.EdPumpTimeCount, &m.EdPumpTimes, &m.EdPumpDrawdowns,
            { &m.EdPumpDrawdowns, &m.EdRateTable } };
    }
}

// Replaces the whole series. The values array is resized and then each data row is written, so
// nothing of the previous series remains in rows 1 to the count.
void LoadWellFromTables(EditorModel& m, int well, int kind)
{
    SeriesTables t = SeriesTablesOf(m, kind);
    m.EdSeriesCount = *t.Count;
    m.EdSeriesTimes = *t.Times;
    m.EdSeriesValues.RedimPreserve(m.EdSeriesCount);
    const bool inside = well >= 0 && well <= t.Values->Upper1();
    for (int r = 1; r <= m.EdSeriesCount; ++r)
        m.EdSeriesValues(r)
            = inside && r <= t.Values->Upper2() ? (*t.Values)(well, r) : std::string();
}

void AppendSeriesRow(EditorModel& m, int r, int well, int kind)
{
    InsertSeriesRow(m, *SeriesTablesOf(m, kind).Count + 1, r, well, kind);
}

void InsertSeriesRow(EditorModel& m, int k, int r, int well, int kind)
{
    SeriesTables t = SeriesTablesOf(m, kind);
    const int n = *t.Count + 1;
    // k may equal n, which appends; anything outside the ranges returns before a table is touched.
    if (k < 1 || k > n || r < 1 || r > m.EdSeriesCount || well < 0 || well > t.Values->Upper1())
        return;
    *t.Count = n;
    t.Times->RedimPreserve(n, 4);
    for (auto* a : t.Sharing)
        a->RedimPreserve(a->Upper1(), n);
    // Goes from the bottom up so that each row is moved before the one above overwrites it.
    // Inserting at k = 2 into 3 rows moves row 3 to 4 and then row 2 to 3.
    for (int j = n; j > k; --j) {
        for (int c = 0; c <= 4; ++c)
            (*t.Times)(j, c) = std::move((*t.Times)(j - 1, c));
        for (auto* a : t.Sharing)
            for (int w = 0; w <= a->Upper1(); ++w)
                (*a)(w, j) = std::move((*a)(w, j - 1));
    }
    for (int c = 0; c <= 4; ++c)
        (*t.Times)(k, c) = m.EdSeriesTimes(r, c);
    // Clearing is needed in every shared table, because moved-from texts have unspecified content.
    // The well's own cell is filled only afterwards.
    for (auto* a : t.Sharing)
        for (int w = 0; w <= a->Upper1(); ++w)
            (*a)(w, k).clear();
    (*t.Values)(well, k) = m.EdSeriesValues(r);
}

void MergeWellSeries(EditorModel& m, int well, int kind)
{
    SeriesTables t = SeriesTablesOf(m, kind);
    if (well < 0 || well > t.Values->Upper1())
        return;
    // Only rows at the end are trimmed; an empty row between filled ones stays. The new count is
    // kept even if no series row can be placed.
    int n = std::min(*t.Count, t.Times->Upper1());
    while (n >= 1 && Blank((*t.Times)(n, 1)))
        --n;
    *t.Count = n;

    std::vector<SeriesTime> series;
    const int seriesRows = std::min(m.EdSeriesCount, m.EdSeriesTimes.Upper1());
    bool oneUnit = true;
    for (int r = 1; r <= seriesRows; ++r) {
        const int u = SeriesUnit(m, r);
        if (u == 0 || Blank(m.EdSeriesTimes(r, u)))
            continue;
        const double f = CellValue(m.EdSeriesTimes(r, u));
        // The sorted pass needs one unit for all times and finite numbers; a single exception
        // sends the whole series to the row-by-row rule.
        oneUnit = oneUnit && std::isfinite(f) && (series.empty() || series.front().Unit == u);
        series.push_back({ r, u, f });
    }
    if (series.empty())
        return;

    CommonTimes common(m, *t.Times, n);
    std::vector<Placed> rows;
    bool increasing = oneUnit;
    if (oneUnit) {
        // A repeated or falling old time, such as 1, 3, 3, also rules out the sorted pass, because
        // its search would be unreliable.
        const std::vector<double>& old = common.Old(series.front().Unit);
        for (int i = 2; i <= n && increasing; ++i)
            increasing = old[static_cast<size_t>(i) - 1] < old[static_cast<size_t>(i)];
    }
    rows = increasing ? PlaceByOrder(common.Old(series.front().Unit), n, series)
                      : PlaceOneByOne(common, n, series);

    auto value = [&](int r) {
        return r <= m.EdSeriesValues.Upper() ? m.EdSeriesValues(r) : std::string();
    };
    const int merged = static_cast<int>(rows.size());
    // If the list is just the old rows 1 to n in order, no row was added, and the tables keep
    // their shape while only the well's values change.
    bool inPlace = merged == n;
    for (int i = 0; i < merged && inPlace; ++i)
        inPlace = rows[static_cast<size_t>(i)].Old == i + 1;
    if (!inPlace) {
        // The placing is finished by now, so the old cells can be moved out. Each old row stands
        // once in the list, so none is taken twice.
        Array2D<std::string> times(merged, 4);
        for (int c = 0; c <= 4; ++c)
            times(0, c) = (*t.Times)(0, c);
        for (int k = 1; k <= merged; ++k) {
            const Placed& p = rows[static_cast<size_t>(k) - 1];
            for (int c = 0; c <= 4; ++c)
                times(k, c)
                    = p.Old ? std::move((*t.Times)(p.Old, c)) : m.EdSeriesTimes(p.Series, c);
        }
        *t.Times = std::move(times);
        for (auto* a : t.Sharing) {
            Array2D<std::string> table(a->Upper1(), merged);
            for (int w = 0; w <= a->Upper1(); ++w) {
                table(w, 0) = Take(*a, w, 0);
                for (int k = 1; k <= merged; ++k)
                    if (const int old = rows[static_cast<size_t>(k) - 1].Old)
                        table(w, k) = Take(*a, w, old);
            }
            *a = std::move(table);
        }
    }
    // Written after the rebuild, when k is the final row number. An empty series value also
    // replaces what the well had at that time.
    for (int k = 1; k <= merged; ++k)
        if (const int r = rows[static_cast<size_t>(k) - 1].ValueFrom; r && k <= t.Values->Upper2())
            (*t.Values)(well, k) = value(r);
    *t.Count = merged;
}

void TakeLoggerSeries(EditorModel& m, const Array2D<float>& series, int unit)
{
    if (unit < 1 || unit > 4)
        unit = UnitDays;
    const int n = series.Upper1() >= 1 ? std::max(series.Upper2(), 0) : 0;
    // Set before the check for no readings, so an empty import clears the previous series, and
    // series(0, 0) is read only when there are readings.
    m.EdSeriesCount = n;
    m.EdSeriesTimes.Redim(n, 4);
    m.EdSeriesValues.Redim(n);
    if (n == 0)
        return;
    const float t0 = series(0, 0);
    for (int k = 1; k <= n; ++k) {
        const float t = series(0, k) - t0;
        // Seven significant digits, so that 0.6 - 0.5 reads 0.1 and not its float's last digits.
        SetDatTimeRow(m.EdSeriesTimes, k, text::GeneralNumberText(t), unit);
        // Missing values are recognised by exact equality, so the marker must arrive unchanged.
        const float v = series(1, k);
        m.EdSeriesValues(k) = v == MissingValue ? std::string() : text::GeneralNumberText(v);
    }
}

} // namespace quelmora::editor
