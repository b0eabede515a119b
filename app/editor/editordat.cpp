/*
 * Moves an already parsed dat file into the editor, either as a whole period with its observation
 * wells or as one column of the grid shown. Both ways store the index of the given unit in column
 * 0 of a time row and derive the other unit columns from the given time. The global load changes
 * the model alone; the column load writes the grid and, for a time table, the unit index in the
 * model.
 */
#include "editordat.h"

#include "app/dialogs/gridcell.h"
#include "editorcells.h"

namespace quelmora::editor {

void SetDatTimeRow(Array2D<std::string>& times, int row, const std::string& time, int unit)
{
    // Written before the conversion, so the unit index and the given text stay even when
    // TimeColumnTexts returns false. Unit 2 puts "2" in column 0 and the time in column 2.
    times(row, 0) = std::to_string(unit);
    times(row, unit) = time;
    TimeColumnUpdate update;
    if (!TimeColumnTexts(time, unit, update))
        return;
    for (int c = 1; c <= 4; ++c)
        if (update.write[static_cast<size_t>(c)])
            times(row, c) = update.texts[static_cast<size_t>(c)];
}

void GlobalLoad(EditorModel& m, const DatFile& d, int unit, bool pumping)
{
    if (unit < 1 || unit > 4)
        unit = UnitDays;
    const int wells = d.Columns - 1;
    const int rows = d.Rows();
    const int p = m.EdPumpCount;
    m.EdObsCount = wells;
    m.EdObsNames.Redim(wells);
    for (int k = 1; k <= wells; ++k)
        m.EdObsNames(k) = d.Names[static_cast<size_t>(k) - 1];
    m.EdObsX.RedimPreserve(wells);
    m.EdObsY.RedimPreserve(wells);
    m.EdDistances.RedimPreserve(p, wells);
    m.EdScreenLevels.RedimPreserve(p, wells);
    m.EdEndDrawdowns.RedimPreserve(wells);
    // These columns list the pumping wells first, so observation well k sits at p + k and the
    // resize works only at the end.
    for (auto* column : { &m.EdBoundDist, &m.EdScreenDepth, &m.EdBoundDist2, &m.EdScreenLength,
             &m.EdRadius, &m.EdAquifer })
        column->RedimPreserve(p + wells);

    Array2D<std::string> times(rows, 4);
    Array2D<std::string> values(wells, rows);
    for (int i = 1; i <= rows; ++i) {
        SetDatTimeRow(times, i, d.Times[static_cast<size_t>(i) - 1], unit);
        for (int k = 1; k <= wells; ++k)
            values(k, i) = d.Values[static_cast<size_t>(i) - 1][static_cast<size_t>(k) - 1];
    }
    if (pumping) {
        m.EdPumpTimeCount = rows;
        m.EdPumpTimes = std::move(times);
        m.EdPumpDrawdowns = std::move(values);
        // The rate table shares the pumping time rows and must follow their count.
        m.EdRateTable.RedimPreserve(p, rows);
        // The other period keeps its rows but needs the new well count too.
        m.EdRecovDrawdowns.RedimPreserve(wells, m.EdRecovDrawdowns.Upper2());
    } else {
        m.EdRecovTimeCount = rows;
        m.EdRecovTimes = std::move(times);
        m.EdRecovDrawdowns = std::move(values);
        m.EdPumpDrawdowns.RedimPreserve(wells, m.EdPumpDrawdowns.Upper2());
    }
}

bool LoadDatColumn(EditorModel& m, GridContent& g, const DatFile& d, int c, int column)
{
    if (c < 1 || c > d.Columns || column < 1 || column >= g.Cols)
        return false;
    // Grid row 0 is the header, hence one data row less than g.Rows.
    const int rows = std::min(d.Rows(), g.Rows - 1);
    const bool time = IsTimeColumn(g.Table, column);
    Array2D<std::string>* times = time ? TimeTableOf(m, g.Table) : nullptr;
    for (int i = 1; i <= rows; ++i) {
        // File column 1 is the time, so column 2 is index 0 of the row's values.
        const std::string& text = c == 1
            ? d.Times[static_cast<size_t>(i) - 1]
            : d.Values[static_cast<size_t>(i) - 1][static_cast<size_t>(c) - 2];
        g.At(i, column) = text;
        if (!time)
            continue;
        SpreadTime(g, i, column, text);
        if (times && i <= times->Upper1())
            (*times)(i, 0) = std::to_string(column);
    }
    return true;
}

DatMessage ColumnNumberMessage(int columns)
{
    DatMessage m { "Column number must be <= ", "Номер колонки должен быть меньше или равен " };
    const std::string n = std::to_string(columns);
    m.English.append(" ").append(n);
    m.Russian.append(" ").append(n);
    return m;
}

} // namespace quelmora::editor
