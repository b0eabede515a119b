/*
 * Turns the editor's tables into two sets of files: the editor's own quoted texts, kept as typed,
 * and the test's number files, checked and with rates converted. Both sets are built in memory as
 * pairs of name and content and go to atfiles::WriteFileSet in one call. The builders of the
 * number files share one row buffer and one flag telling whether a table holds a value, so they
 * run one after another and set the flag anew for each table. One TableWriter parses the table
 * cells and keeps the first problem found; with a problem the number files are not written.
 */
#include "editorfiles.h"

#include "app/dialogs/units.h"
#include "core/platform/files.h"
#include "core/testdata/atwriters.h"
#include "core/testdata/testfiles.h"
#include "core/text/encoding.h"
#include "core/text/numbertext.h"
#include "editorgrid.h"
#include "editorreaders.h"

#include <cmath>

namespace quelmora::editor {

namespace {

// ---- the editor's own files: quoted texts, one line per row

class QuotedLines
{
public:
    // A text with a double quote cannot be quoted; without a comma, blanks around it or a quote
    // in front it reads back whole when written as it is.
    void Item(const std::string& cell)
    {
        // The comma goes in front of an item that is not the line's first, so no line ends in a
        // comma.
        if (m_inLine)
            m_out += ',';
        // The search for a quote comes first: once it succeeds the cell is not empty, and front()
        // and back() may be called. A cell 5"a is written as it is; one that starts with a quote
        // goes to AppendQuoted.
        const bool bare = cell.find('"') != std::string::npos
            && cell.find_first_of(",\r\n") == std::string::npos && cell.front() != '"'
            && cell.front() != ' ' && cell.back() != ' ';
        if (bare)
            m_out += cell;
        else
            atfiles::AppendQuoted(m_out, cell);
        m_inLine = true;
    }
    void EndLine()
    {
        // A line without items leaves no trace. A matrix with no observation wells therefore gives
        // an empty text, not a row of blank lines.
        if (m_inLine)
            m_out += text::LineEnd;
        m_inLine = false;
    }
    std::string Take()
    {
        // Ends an open line, so a table written as a single line needs no EndLine of its own;
        // after a finished line this adds nothing.
        EndLine();
        return std::move(m_out);
    }

private:
    std::string m_out;
    bool m_inLine = false;
};

std::string TimesText(const Array2D<std::string>& times, int rows)
{
    QuotedLines out;
    for (int r = 1; r <= rows; ++r) {
        // Column 0, the unit index, is saved with the four units, so the unit in which each time
        // was given is kept. Blank rows up to the count are written as well.
        for (int c = 0; c < 5; ++c)
            out.Item(times(r, c));
        out.EndLine();
    }
    return out.Take();
}

// A (well, row) table, one line per row.
std::string ByRowText(const Array2D<std::string>& table, int wells, int rows)
{
    QuotedLines out;
    for (int r = 1; r <= rows; ++r) {
        // The table is indexed by well first, the file by row first; the swap makes one line of
        // each time row.
        for (int i = 1; i <= wells; ++i)
            out.Item(table(i, r));
        out.EndLine();
    }
    return out.Take();
}

// A (pumping well, observation well) table, one line per pumping well.
std::string MatrixText(const Array2D<std::string>& table, int p, int o)
{
    QuotedLines out;
    for (int i = 1; i <= p; ++i) {
        for (int j = 1; j <= o; ++j)
            out.Item(table(i, j));
        out.EndLine();
    }
    return out.Take();
}

// ---- the test's tables: numbers

const char* TableName(int k, bool english)
{
    // k indexes this list directly, so the order must follow the table numbers. DurationBox is -1
    // and must not get here; Fail tests for it before asking for a name.
    static const char* const names[2][DataTableCount] = {
        { "Time", "Drawdown", "Constant rate", "Variable rate", "Distance", "Screen level",
            "Well data", "Time of recovery", "Recovery", "Last drawdown", "t - s" },
        { "Время", "Понижение", "Расход", "Расход dQ", "Расстояние", "Смещение", "Скважина",
            "Время восстан.", "Восстановление", "Окончание", "Замеры по скв." },
    };
    return names[english ? 0 : 1][k];
}

bool Blank(const std::string& cell) { return cell.find_first_not_of(" \t") == std::string::npos; }

// The duration of pumping is a box of the "Test" tab, not a table cell.
constexpr int DurationBox = -1;

// Where a cell lies, for the messages.
struct Place
{
    int Table = 0;
    int Row = 0;
    std::string Well; // empty when the table has no well there
};

class TableWriter
{
public:
    TableWriter(EditorModel& m)
        : m(m)
    { }

    std::optional<TableProblem> problem;

    // The value of a cell; an empty cell is the missing value. A cell that is no number sets
    // the problem (the first one found is kept).
    float Value(const std::string& cell, const Place& at)
    {
        if (Blank(cell))
            return MissingValue;
        // Only the part between the outer blanks is parsed: " 1.5 " is read as "1.5". The message
        // still quotes the cell as typed.
        const auto first = cell.find_first_not_of(" \t");
        const auto last = cell.find_last_not_of(" \t");
        const auto v = text::ParseSingle(std::string_view(cell).substr(first, last - first + 1));
        if (v && std::isfinite(*v))
            return *v;
        Fail(at, "\"" + cell + "\" is not a number", "\"" + cell + "\" - не число");
        // The missing value lets the caller finish its row; the result is of no use any more,
        // because the recorded problem ends TestFiles before it completes.
        return MissingValue;
    }

    void Fail(const Place& at, const std::string& english, const std::string& russian)
    {
        if (problem)
            return;
        // A full message reads like: Table "Drawdown", row 3, well 2p: "abc" is not a number. For
        // the duration box the row is left out, as a box has none.
        std::string en = at.Table == DurationBox
            ? std::string("Box \"Duration of the pumping, day\"")
            : std::string("Table \"") + TableName(at.Table, true) + "\", row "
                + std::to_string(at.Row);
        std::string ru = at.Table == DurationBox ? std::string("Поле \"Длительность откачки, сут\"")
                                                 : std::string("Таблица \"")
                + TableName(at.Table, false) + "\", ряд " + std::to_string(at.Row);
        if (!at.Well.empty()) {
            en += ", well " + at.Well;
            ru += ", скважина " + at.Well;
        }
        problem = TableProblem { en + ": " + english, ru + ": " + russian };
    }

    EditorModel& m;
};

double RateToDay(double value, int unit)
{
    // The model counts rate units from 1, RateUnitFactor from 0. The value is divided: with a
    // factor of 0.5, a rate of 10 becomes 20. A factor that is not positive leaves the value as it
    // is.
    const double factor = RateUnitFactor(unit - 1);
    return factor > 0.0 ? value / factor : value;
}

// A geometry box: its leading number, 0 when empty.
float BoxValue(const std::string& text) { return static_cast<float>(CellValue(text)); }

} // namespace

// Cells go out as text without any number check, so unfinished input can be saved too. The rows
// run to the full row counts, blank ones included, and the header is given the same counts.
FileSet EditorFiles(EditorModel& m, const Session& s)
{
    const int p = m.EdPumpCount;
    const int o = m.EdObsCount;
    FileSet files;
    files.emplace_back(
        EditorHeaderName(s), HeaderText(m, m.EdPumpTimeCount, m.EdRecovTimeCount, s));
    {
        QuotedLines out;
        const TestTexts& t = m.Texts;
        // Nothing labels the boxes in the file; only their place in the line tells them apart, so
        // the order belongs to the format.
        for (const std::string* box : { &t.Width, &t.Thick, &t.Thick2, &t.ThickAquitard,
                 &t.ThickAquitard2, &t.Head, &t.Notr, &t.Angle })
            out.Item(*box);
        files.emplace_back(efiles::Width, out.Take());
    }
    files.emplace_back(efiles::PumpTimes, TimesText(m.EdPumpTimes, m.EdPumpTimeCount));
    files.emplace_back(efiles::RecovTimes, TimesText(m.EdRecovTimes, m.EdRecovTimeCount));
    {
        QuotedLines out;
        // The rates are saved in the unit they were typed in, so the unit has to go with them; it
        // takes the first line, before the wells.
        out.Item(std::to_string(m.EdRateUnit));
        out.EndLine();
        for (int i = 1; i <= p; ++i) {
            out.Item(m.EdRates(i));
            out.Item(m.EdStartTimes(i));
            out.EndLine();
        }
        files.emplace_back(efiles::ConstRates, out.Take());
    }
    {
        QuotedLines out;
        for (int i = 1; i <= p; ++i)
            out.Item(m.EdHeldDrawdowns(i));
        files.emplace_back(efiles::HeldDrawdowns, out.Take());
    }
    files.emplace_back(efiles::VarRates, ByRowText(m.EdRateTable, p, m.EdPumpTimeCount));
    files.emplace_back(efiles::PumpDrawdowns, ByRowText(m.EdPumpDrawdowns, o, m.EdPumpTimeCount));
    files.emplace_back(
        efiles::RecovDrawdowns, ByRowText(m.EdRecovDrawdowns, o, m.EdRecovTimeCount));
    files.emplace_back(efiles::Distances, MatrixText(m.EdDistances, p, o));
    {
        QuotedLines out;
        for (int i = 1; i <= p; ++i) {
            out.Item(m.EdPumpX(i));
            out.Item(m.EdPumpY(i));
            out.EndLine();
        }
        // Observation wells follow the pumping wells with no mark between them. With p = 2 the
        // third line is the first observation well, so a reader needs the well counts.
        for (int j = 1; j <= o; ++j) {
            out.Item(m.EdObsX(j));
            out.Item(m.EdObsY(j));
            out.EndLine();
        }
        files.emplace_back(efiles::Coordinates, out.Take());
    }
    files.emplace_back(efiles::ScreenLevels, MatrixText(m.EdScreenLevels, p, o));
    {
        QuotedLines out;
        for (int i = 1; i <= p + o; ++i) {
            // The column order here is the order within each line, and it differs from the order
            // used for resizing in GlobalLoad. Wells run from 1 to p + o, pumping wells first.
            for (const auto* c : { &m.EdBoundDist, &m.EdBoundDist2, &m.EdScreenDepth,
                     &m.EdScreenLength, &m.EdRadius, &m.EdAquifer })
                out.Item((*c)(i));
            out.EndLine();
        }
        files.emplace_back(efiles::WellData, out.Take());
    }
    {
        QuotedLines out;
        out.Item(m.Texts.Tmax);
        out.EndLine();
        for (int j = 1; j <= o; ++j)
            out.Item(m.EdEndDrawdowns(j));
        files.emplace_back(efiles::LastDrawdowns, out.Take());
    }
    return files;
}

void SaveEditorTables(EditorModel& m, const Session& s)
{
    // The set is complete before WriteFileSet is called, so building it touches no file.
    atfiles::WriteFileSet(s.Folders.TestFolder, EditorFiles(m, s));
}

// Fills `files` and `removals` but writes nothing itself. When a problem is returned, both may
// already hold entries and must not be written, while the model's filled counts and the session
// are still unchanged.
std::optional<TableProblem> TestFiles(
    EditorModel& m, Session& s, FileSet& files, std::vector<std::string>& removals)
{
    const int p = m.EdPumpCount;
    const int o = m.EdObsCount;
    const int fp = FilledRows(m.EdPumpTimes, m.EdPumpTimeCount);
    const int fr = FilledRows(m.EdRecovTimes, m.EdRecovTimeCount);
    TableWriter w(m);

    // A period's rows after its first row without a time must hold nothing: the header announces
    // only the rows before it, so anything later would be lost without a word.
    auto checkTail = [&](const Array2D<std::string>& times, int filled, int count, int timeTable,
                         const Array2D<std::string>& readings, int wells, int readingTable,
                         const Array1D<std::string>& names) {
        // With times in rows 1, 2 and 4, `filled` is 2 and row 4 sets the problem. The message
        // names row 3, the gap, since that is where the time is missing.
        for (int r = filled + 1; r <= count; ++r)
            if (!Blank(times(r, 1)))
                w.Fail({ timeTable, filled + 1, {} },
                    "the row has no time, but later rows have one",
                    "в ряду нет времени, а в следующих рядах оно есть");
        for (int r = filled + 1; r <= count; ++r) {
            for (int i = 1; i <= wells; ++i)
                if (!Blank(readings(i, r)))
                    w.Fail({ readingTable, r, names(i) }, "a value in a row without a time",
                        "значение в ряду без времени");
        }
    };
    checkTail(m.EdPumpTimes, fp, m.EdPumpTimeCount, TimeData, m.EdPumpDrawdowns, o, DrawdownData,
        m.EdObsNames);
    // The pumping times are checked again here, but a gap in them was already reported by the call
    // above and the first problem stays.
    checkTail(m.EdPumpTimes, fp, m.EdPumpTimeCount, TimeData, m.EdRateTable, p, VarRateData,
        m.EdPumpNames);
    checkTail(m.EdRecovTimes, fr, m.EdRecovTimeCount, RecovTimeData, m.EdRecovDrawdowns, o,
        RecoveryData, m.EdObsNames);

    std::vector<float> row;
    bool any = false;
    // Adds a value to the current row; `any` records whether the table holds a value.
    auto add = [&](const std::string& cell, const Place& at, bool rate = false) {
        // A missing value skips the conversion: divided by a factor it would no longer equal
        // MissingValue and would pass for a real rate.
        float v = w.Value(cell, at);
        if (v != MissingValue) {
            any = true;
            if (rate)
                v = static_cast<float>(RateToDay(v, m.EdRateUnit));
        }
        // Missing values are pushed too, because a value's place in the line is what ties it to
        // its well.
        row.push_back(v);
    };
    auto addTable = [&](const char* name, std::string content, bool optional) {
        // Reads `any`, so it must be called after the whole table has been added and before the
        // flag is reset for the next one. An optional table without a value goes to the removals
        // instead of becoming a file of missing values.
        if (optional && !any)
            removals.emplace_back(name);
        else
            files.emplace_back(name, std::move(content));
    };

    // Readings by period: the time in days, then one value per well.
    auto readings = [&](const char* name, const Array2D<std::string>& times, int rows,
                        int timeTable, const Array2D<std::string>& table, int wells, int k,
                        const Array1D<std::string>& names, bool rate, bool optional) {
        std::string out;
        any = false;
        for (int r = 1; r <= rows; ++r) {
            row.clear();
            // The time goes to the row directly and not through `add`, so it does not set `any`. A
            // rate table with times but no rates thus still counts as empty.
            row.push_back(w.Value(times(r, 1), { timeTable, r, {} }));
            for (int i = 1; i <= wells; ++i)
                add(table(i, r), { k, r, names(i) }, rate);
            atfiles::AppendNumberLine(out, row);
        }
        addTable(name, std::move(out), optional);
    };
    // The drawdowns are not optional: their file is made even when each reading is missing. The
    // rate table below is left out in that case.
    readings(testfiles::PumpDrawdowns, m.EdPumpTimes, fp, TimeData, m.EdPumpDrawdowns, o,
        DrawdownData, m.EdObsNames, false, false);
    // Without filled recovery rows the loop does not run, the flag stays false and the recovery
    // file goes to the removals.
    any = false;
    {
        std::string out;
        for (int r = 1; r <= fr; ++r) {
            row.clear();
            row.push_back(w.Value(m.EdRecovTimes(r, 1), { RecovTimeData, r, {} }));
            any = true; // a recovery row is data by its time alone
            for (int i = 1; i <= o; ++i)
                add(m.EdRecovDrawdowns(i, r), { RecoveryData, r, m.EdObsNames(i) });
            atfiles::AppendNumberLine(out, row);
        }
        addTable(testfiles::RecovDrawdowns, std::move(out), true);
    }
    readings(testfiles::RateTable, m.EdPumpTimes, fp, TimeData, m.EdRateTable, p, VarRateData,
        m.EdPumpNames, true, true);

    // Per pumping well.
    {
        std::string rates, held;
        bool anyHeld = false;
        for (int i = 1; i <= p; ++i) {
            row.clear();
            add(m.EdRates(i), { ConstRateData, i, m.EdPumpNames(i) }, true);
            // Only the rate in front is converted to the day unit; the start time is added as it
            // stands.
            add(m.EdStartTimes(i), { ConstRateData, i, m.EdPumpNames(i) });
            atfiles::AppendNumberLine(rates, row);
        }
        files.emplace_back(testfiles::Rates, std::move(rates));
        // The held drawdowns form one line for all pumping wells, so the row is cleared once
        // before the loop, not for each well. Clearing it also drops the last rate and start time.
        row.clear();
        any = false;
        for (int i = 1; i <= p; ++i)
            add(m.EdHeldDrawdowns(i), { ConstRateData, i, m.EdPumpNames(i) });
        anyHeld = any;
        // Without pumping wells the row is empty and no line is added.
        if (p > 0)
            atfiles::AppendNumberLine(held, row);
        any = anyHeld;
        addTable(testfiles::ConstHeads, std::move(held), true);
    }

    // (pumping well, observation well) tables: one line per pumping well.
    auto matrix = [&](const char* name, const Array2D<std::string>& table, int k, bool optional) {
        std::string out;
        any = false;
        for (int i = 1; i <= p; ++i) {
            row.clear();
            // The line belongs to pumping well i, but a problem is reported with observation well
            // j as the table row and the pumping well as the well name.
            for (int j = 1; j <= o; ++j)
                add(table(i, j), { k, j, m.EdPumpNames(i) });
            atfiles::AppendNumberLine(out, row);
        }
        addTable(name, std::move(out), optional);
    };
    matrix(testfiles::WellDistances, m.EdDistances, DistanceData, false);
    matrix(testfiles::VerticalOffsets, m.EdScreenLevels, ScreenLevelData, true);

    // Well data: one line, pumping wells first.
    auto perWell = [&](const char* name, const Array1D<std::string>& column, bool optional) {
        std::string out;
        any = false;
        row.clear();
        // The names come from two lists: with p = 2, i = 2 is the second pumping well and i = 3 is
        // observation well 1.
        for (int i = 1; i <= p + o; ++i)
            add(column(i), { WellData, i, i <= p ? m.EdPumpNames(i) : m.EdObsNames(i - p) });
        if (p + o > 0)
            atfiles::AppendNumberLine(out, row);
        addTable(name, std::move(out), optional);
    };
    perWell(testfiles::BoundaryDistances, m.EdBoundDist, false);
    perWell(testfiles::BoundaryDistances2, m.EdBoundDist2, true);
    perWell(testfiles::TopDistances, m.EdScreenDepth, true);
    perWell(testfiles::ScreenLengths, m.EdScreenLength, true);
    perWell(testfiles::WellRadii, m.EdRadius, true);
    perWell(testfiles::AquiferNumbers, m.EdAquifer, true);

    // Duration of pumping and the last drawdowns.
    {
        std::string out;
        any = false;
        row.clear();
        // The duration stands first and goes through `add`, so a text that is no number is
        // reported and a duration alone is enough to keep the file.
        add(m.Texts.Tmax, { DurationBox, 0, {} });
        for (int j = 1; j <= o; ++j)
            add(m.EdEndDrawdowns(j), { LastDrawdownData, j, m.EdObsNames(j) });
        atfiles::AppendNumberLine(out, row);
        addTable(testfiles::Recovery, std::move(out), true);
    }

    // Geometry: strip width, thickness, reflections; the second aquifer and the aquitards; the
    // static level; the wedge angle.
    {
        const TestTexts& t = m.Texts;
        // The number of reflections is left out of this test: given alone, it does not make a
        // geometry file.
        const bool given = !Blank(t.Width) || !Blank(t.Thick) || !Blank(t.Thick2)
            || !Blank(t.ThickAquitard) || !Blank(t.ThickAquitard2) || !Blank(t.Head)
            || !Blank(t.Angle);
        std::string out;
        // Rounded to a whole number; in the default rounding mode halves go to the even neighbour,
        // so 2.5 gives 2.
        const float reflections = static_cast<float>(std::nearbyint(CellValue(t.Notr)));
        // The boxes are read by BoxValue and not by the TableWriter, so they set no problem, and
        // an empty box gives 0 instead of the missing value.
        atfiles::AppendNumberLine(out, { BoxValue(t.Width), BoxValue(t.Thick), reflections });
        atfiles::AppendNumberLine(
            out, { BoxValue(t.Thick2), BoxValue(t.ThickAquitard), BoxValue(t.ThickAquitard2) });
        atfiles::AppendNumberLine(out, { BoxValue(t.Head) });
        atfiles::AppendNumberLine(out, { BoxValue(t.Angle) });
        // The numbers above bypass `add`, so the flag is set by hand for addTable.
        any = given;
        addTable(testfiles::Width, std::move(out), true);
    }

    // Checked only after the tables have been run through. The problem reported is the first in
    // the order of the checks and tables above, and no count has been changed yet.
    if (w.problem)
        return w.problem;

    // The header announces the filled rows.
    m.FilledPumpRows = fp;
    m.FilledRecovRows = fr;
    s.Test.RateStepColumns = static_cast<int16_t>(fp);
    // Gets the filled rows, not the full counts used for the editor's own header, so that it
    // agrees with the lines in the number files. It is built after the counts are stored, since
    // HeaderText also takes the model and the session.
    files.emplace_back(s.Folders.TestName + testfiles::HeaderExtension, HeaderText(m, fp, fr, s));
    // Conditions are added only when the test folder has no such file, so existing ones are not
    // overwritten by these defaults.
    if (!platform::FileExists(
            platform::ResolveFile(s.Folders.TestFolder, testfiles::TestConditions)))
        files.emplace_back(
            testfiles::TestConditions, atfiles::ConditionsText(false, false, false, 0));
    return std::nullopt;
}

std::optional<TableProblem> CreateTestFiles(EditorModel& m, Session& s)
{
    FileSet files;
    std::vector<std::string> removals;
    // Returning here leaves the test folder as it was: the files and removals are handed over only
    // when no cell failed.
    if (auto problem = TestFiles(m, s, files, removals))
        return problem;
    atfiles::WriteFileSet(s.Folders.TestFolder, files, removals);
    return std::nullopt;
}

} // namespace quelmora::editor
