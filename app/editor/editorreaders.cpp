/*
 * Fills the editor's model from the text files of a test folder. LoadAllTables fixes the order:
 * the scheme, then the time tables, whose row counts may be replaced by what the editor's own
 * files hold, then the tables sized by those counts. Files are read through Items, which turns the
 * first failure in a file into a warning and treats the rest as absent, so a loader can stop
 * midway and keep what it has. ParsedTable hands readings from ReadTimes to ReadReadings, so that
 * a shared file is parsed once.
 */
#include "editorreaders.h"

#include "core/platform/files.h"
#include "core/testdata/testfiles.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <optional>

namespace quelmora::editor {

using text::FileError;
using text::FreeFormatReader;

namespace {

constexpr int MostRows = 32767;

// Items of one file. A file that ends early or an item that cannot be read ends the reading of
// this file with one warning; every later item reads as absent.
class Items
{
public:
    // If Open throws a FileError there is no reader, yet the object stays usable: AtEnd is true
    // and each item reads as absent.
    Items(const std::string& path, Warnings& w)
        : m_warnings(w)
    {
        try {
            m_reader.emplace(FreeFormatReader::Open(path));
        } catch (const FileError& e) {
            Stop(e);
        }
    }

    // Also true once reading has stopped, so loops that run to the end finish after a failure.
    // Callers ask it before an optional item, because requesting an item past the end records a
    // warning.
    bool AtEnd() const { return !m_reader || m_reader->AtEnd(); }

    // When the result is false, out is left unchanged.
    bool Text(std::string& out)
    {
        if (!Due())
            return false;
        out = m_reader->ReadText();
        return true;
    }
    // The assignment happens only after a successful parse, so out keeps its old value on failure.
    // LoadSchema relies on this: it presets its fields to zero and ignores the result.
    bool Number(float& out)
    {
        if (!Due())
            return false;
        try {
            out = m_reader->ReadSingle();
            return true;
        } catch (const FileError& e) {
            Stop(e);
            return false;
        }
    }
    bool Integer(int16_t& out)
    {
        if (!Due())
            return false;
        try {
            out = m_reader->ReadInteger();
            return true;
        } catch (const FileError& e) {
            Stop(e);
            return false;
        }
    }

private:
    // Each read passes here first. Without a reader it fails quietly, since the reason was
    // recorded when the reader was lost; at the end of a live file it records PastEnd with the
    // file name and line.
    bool Due()
    {
        if (!m_reader)
            return false;
        if (m_reader->AtEnd()) {
            Stop(FileError(FileError::Kind::PastEnd, m_reader->FileName(), m_reader->Line()));
            return false;
        }
        return true;
    }
    // One warning per file: a second reader of the same file stops there without another.
    void Stop(const FileError& e)
    {
        // The list is shared by the readers of a load, so this also finds a warning left by an
        // earlier Items on the same file.
        const bool known = std::any_of(m_warnings.begin(), m_warnings.end(),
            [&](const FileError& w) { return w.file() == e.file(); });
        if (!known)
            m_warnings.push_back(e);
        m_reader.reset();
    }

    Warnings& m_warnings;
    std::optional<FreeFormatReader> m_reader;
};

std::string Path(const Session& s, const char* name)
{
    return platform::ResolveFile(s.Folders.TestFolder, name);
}
bool Exists(const Session& s, const char* name) { return platform::FileExists(Path(s, name)); }
bool HoldsData(const Session& s, const char* name)
{
    return platform::FileLength(Path(s, name)) > 0;
}
// Present and of length 0: an empty fallback.
bool EmptyFile(const Session& s, const char* name)
{
    return platform::FileLength(Path(s, name)) == 0;
}

// A number of a test table as a cell: the missing value gives an empty cell in tables of readings.
std::string ValueText(float v, bool readings)
{
    // Outside tables of readings the missing value is treated as an ordinary number and written
    // out.
    return readings && v == MissingValue ? std::string() : CellNumberText(v);
}

// The numbers of a test table of readings as the time reader parsed them: rows of the time and
// one value per well, as many items as the file held (up to rows x columns).
struct ParsedTable
{
    // Compared by ReadReadings with the path it wants; in a cache that was never filled it is
    // empty and does not match.
    std::string File;
    int Rows = 0;
    // One more than the number of wells, because each row starts with its time.
    int Columns = 0;
    // Stored row after row; shorter than Rows x Columns if the file ended early or held an
    // unreadable item.
    std::vector<float> Values;
};

// The count comes in from the model and is replaced when the editor's file exists, since the
// length of that file decides the number of rows. The fallback keeps the count and reads at most
// that many rows of obsCount + 1 numbers. The cache is filled on the fallback path only.
void ReadTimes(Array2D<std::string>& times, int& count, const char* efile, const char* atfile,
    int obsCount, const Session& s, Warnings& w, ParsedTable* cache = nullptr)
{
    times.Redim(count, 4);
    if (Exists(s, efile)) {
        Items in(Path(s, efile), w);
        std::vector<std::string> cells;
        // Each pass adds five cells even if the file ends within the row: 12 items give 15 cells
        // and so 3 rows, the last with three empty cells and a warning for the file.
        while (!in.AtEnd()) {
            for (int c = 0; c < 5; ++c) {
                std::string cell;
                // A failed read leaves the cell empty, and it is still added so that the rows stay
                // five wide.
                in.Text(cell);
                cells.push_back(std::move(cell));
            }
        }
        // A row cut short keeps its items, the rest of it empty. Counts are 16-bit: a longer
        // file is read up to that many rows, with a warning.
        count = static_cast<int>((cells.size() + 4) / 5);
        if (count > MostRows) {
            w.push_back(
                FileError(FileError::Kind::OutOfRange, Path(s, efile), 0, std::to_string(count)));
            count = MostRows;
        }
        cells.resize(static_cast<size_t>(count) * 5);
        // The table was sized for the old count above, which need not be the number of rows found.
        times.Redim(count, 4);
        for (int r = 1; r <= count; ++r)
            for (int c = 0; c < 5; ++c)
                times(r, c) = std::move(cells[static_cast<size_t>((r - 1) * 5 + c)]);
    } else if (HoldsData(s, atfile)) {
        // The whole table is parsed once: its readings are taken from here by the next reader.
        ParsedTable local;
        ParsedTable& parsed = cache ? *cache : local;
        parsed = ParsedTable { Path(s, atfile), count, obsCount + 1, {} };
        parsed.Values.reserve(static_cast<size_t>(count) * (obsCount + 1));
        Items in(parsed.File, w);
        float v = 0.0f;
        // Stops after the last expected item, so surplus content is neither read nor reported. 10
        // rows and 2 wells ask for 10 x 3 = 30 numbers.
        for (size_t n = static_cast<size_t>(count) * (obsCount + 1); n > 0 && in.Number(v); --n)
            parsed.Values.push_back(v);
        for (int r = 1; r <= count; ++r) {
            const size_t first = static_cast<size_t>(r - 1) * (obsCount + 1);
            // With 2 wells, row 2 starts at index 1 x 3 = 3. A row whose time was read gets its
            // time cells even if its readings are cut off.
            if (first >= parsed.Values.size())
                break;
            SetTimeRow(times, r, parsed.Values[first]);
        }
    }
}

// A (well, row) table of readings: rows of `wells` items.
void ReadReadings(Array2D<std::string>& table, int wells, int rows, const char* efile,
    const char* atfile, const Session& s, Warnings& w, const ParsedTable* cache = nullptr)
{
    table.Redim(wells, rows);
    if (Exists(s, efile)) {
        Items in(Path(s, efile), w);
        // The file runs row by row while the table's first index is the well, hence the row as the
        // outer loop.
        for (int r = 1; r <= rows; ++r)
            for (int i = 1; i <= wells; ++i)
                if (!in.Text(table(i, r)))
                    return;
    } else if (HoldsData(s, atfile)) {
        const std::string path = Path(s, atfile);
        // The shape must match as well as the path, because the index below rests on it. If the
        // times came from the editor's file the cache was not filled, and the table is parsed
        // further down instead.
        if (cache && cache->File == path && cache->Rows == rows && cache->Columns == wells + 1) {
            const std::vector<float>& values = cache->Values;
            for (int r = 1; r <= rows; ++r)
                for (int i = 1; i <= wells; ++i) {
                    // Adding i steps over the time that opens the row: with 2 wells, row 2 and
                    // well 1 are at 1 x 3 + 1 = 4.
                    const size_t at = static_cast<size_t>(r - 1) * (wells + 1) + i;
                    // No warning is needed here, since ReadTimes recorded one when the values ran
                    // out.
                    if (at >= values.size())
                        return;
                    table(i, r) = ValueText(values[at], true);
                }
            return;
        }
        Items in(path, w);
        for (int r = 1; r <= rows; ++r) {
            float v = 0.0f;
            // The time that opens each row is read only to get past it; v is then reused for the
            // readings.
            if (!in.Number(v))
                return;
            for (int i = 1; i <= wells; ++i) {
                if (!in.Number(v))
                    return;
                table(i, r) = ValueText(v, true);
            }
        }
    }
}

// A (pumping well, observation well) table; returns false when the fallback was present but
// empty.
bool ReadWellMatrix(Array2D<std::string>& table, int p, int o, const char* efile,
    const char* atfile, const Session& s, Warnings& w)
{
    // Items list the observation wells of the first pumping well, then those of the next. A table
    // cut short still returns true, and so does one with neither file.
    table.Redim(p, o);
    if (Exists(s, efile)) {
        Items in(Path(s, efile), w);
        for (int i = 1; i <= p; ++i)
            for (int j = 1; j <= o; ++j)
                if (!in.Text(table(i, j)))
                    return true;
    } else if (HoldsData(s, atfile)) {
        Items in(Path(s, atfile), w);
        for (int i = 1; i <= p; ++i)
            for (int j = 1; j <= o; ++j) {
                float v = 0.0f;
                if (!in.Number(v))
                    return true;
                table(i, j) = ValueText(v, false);
            }
    } else if (EmptyFile(s, atfile)) {
        return false;
    }
    return true;
}

} // namespace

void SetTimeRow(Array2D<std::string>& times, int row, float days)
{
    // Storing each product in a float forces a rounding that a single factor from days to seconds
    // would skip, which could change the last digits. Half a day gives 0.5, 12, 720 and 43200.
    const float hours = days * 24.0f;
    const float minutes = hours * 60.0f;
    const float seconds = minutes * 60.0f;
    times(row, 0) = "1";
    times(row, 1) = CellNumberText(days);
    times(row, 2) = CellNumberText(hours);
    times(row, 3) = CellNumberText(minutes);
    times(row, 4) = CellNumberText(seconds);
}

// The editor's file fills only the texts, while the fallback also overwrites the matching fields
// of s.Test and derives the texts from them. The pump name comes from the header file in both
// cases and keeps its old value if that has no readable item.
void LoadSchema(EditorModel& m, Session& s, Warnings& w)
{
    {
        Items header(EditorPath(s, EditorHeaderName(s)), w);
        header.Text(m.Texts.PumpName);
    }
    TestTexts& t = m.Texts;
    if (Exists(s, efiles::Width)) {
        Items in(Path(s, efiles::Width), w);
        for (std::string* box :
            { &t.Width, &t.Thick, &t.Thick2, &t.ThickAquitard, &t.ThickAquitard2, &t.Head })
            in.Text(*box);
        // The last two items are optional, and AtEnd is asked first so that a file without them
        // gives no warning. A missing count becomes 20; a missing or zero angle becomes a single
        // blank.
        if (in.AtEnd() || !in.Text(t.Notr))
            t.Notr = "20";
        if (in.AtEnd() || !in.Text(t.Angle) || CellValue(t.Angle) == 0.0)
            t.Angle = " ";
        return;
    }
    if (!HoldsData(s, testfiles::Width))
        return;
    TestData& g = s.Test;
    Items in(Path(s, testfiles::Width), w);
    // A read that fails or is skipped leaves its field alone, so without this reset the values
    // held before would appear as those of this file.
    g.StripWidth = g.Thickness = g.Thickness2 = g.AquitardThickness = g.Aquitard2Thickness = 0.0f;
    g.InitialHead = g.WedgeAngle = 0.0f;
    g.ReflectionCount = 0;
    in.Number(g.StripWidth);
    in.Number(g.Thickness);
    in.Integer(g.ReflectionCount);
    // The table may end after three, six or seven items without a warning, thanks to the tests for
    // the end. An end inside the group of three is reported.
    if (!in.AtEnd()) {
        in.Number(g.Thickness2);
        in.Number(g.AquitardThickness);
        in.Number(g.Aquitard2Thickness);
    }
    if (!in.AtEnd())
        in.Number(g.InitialHead);
    if (!in.AtEnd())
        in.Number(g.WedgeAngle);
    t.Width = text::NumberText(g.StripWidth);
    t.Thick = text::NumberText(g.Thickness);
    t.Thick2 = text::NumberText(g.Thickness2);
    t.ThickAquitard = text::NumberText(g.AquitardThickness);
    t.ThickAquitard2 = text::NumberText(g.Aquitard2Thickness);
    t.Head = text::NumberText(g.InitialHead);
    // A count of zero or more gets a blank where a minus sign would stand: 20 becomes " 20", while
    // -1 becomes "-1".
    t.Notr = " " + std::to_string(g.ReflectionCount);
    if (g.ReflectionCount < 0)
        t.Notr = std::to_string(g.ReflectionCount);
    t.Angle = g.WedgeAngle != 0.0f ? text::GeneralNumberText(g.WedgeAngle) : std::string(" ");
}

void LoadConstRates(EditorModel& m, const Session& s, Warnings& w)
{
    const int p = m.EdPumpCount;
    m.EdRates.Redim(p);
    m.EdStartTimes.Redim(p);
    m.EdHeldDrawdowns.Redim(p);
    if (Exists(s, efiles::ConstRates)) {
        Items in(Path(s, efiles::ConstRates), w);
        std::string unit;
        in.Text(unit);
        // A unit outside the eight would convert every rate by nothing: m3/day is taken.
        const double u = CellValue(unit);
        // Whole numbers from 1 to 8 are kept, so 3 stays 3 while 2.5 and 9 give 1. The range is
        // tested before the cast, which therefore only meets values that fit an int.
        m.EdRateUnit = u >= 1.0 && u <= 8.0 && u == static_cast<int>(u) ? static_cast<int>(u) : 1;
        // Rate and start time alternate, well by well. The first missing item ends this loop but
        // not the function, so the held drawdowns are still read.
        for (int i = 1; i <= p; ++i)
            if (!in.Text(m.EdRates(i)) || !in.Text(m.EdStartTimes(i)))
                break;
    } else {
        // A rates table of length 0 ends the whole function: the unit keeps its value and the held
        // drawdowns are not read. An absent table only leaves the rates unfilled.
        if (EmptyFile(s, testfiles::Rates))
            return;
        if (Exists(s, testfiles::Rates)) {
            Items in(Path(s, testfiles::Rates), w);
            for (int i = 1; i <= p; ++i) {
                float rate = 0.0f, start = 0.0f;
                if (!in.Number(rate))
                    break;
                m.EdRates(i) = ValueText(rate, false);
                // Asked after the rate is stored, so a file cut between the two items keeps the
                // rate.
                if (!in.Number(start))
                    break;
                m.EdStartTimes(i) = ValueText(start, false);
            }
        }
        m.EdRateUnit = 1;
    }
    // The source is chosen anew here: the held drawdowns may come from the editor's file while the
    // rates came from the test's table, or the reverse.
    if (Exists(s, efiles::HeldDrawdowns)) {
        Items in(Path(s, efiles::HeldDrawdowns), w);
        for (int i = 1; i <= p; ++i)
            if (!in.Text(m.EdHeldDrawdowns(i)))
                break;
    } else if (HoldsData(s, testfiles::ConstHeads)) {
        Items in(Path(s, testfiles::ConstHeads), w);
        for (int i = 1; i <= p; ++i) {
            float v = 0.0f;
            if (!in.Number(v))
                break;
            m.EdHeldDrawdowns(i) = ValueText(v, false);
        }
    }
}

void LoadVarRates(EditorModel& m, const Session& s, Warnings& w)
{
    // EdPumpTimeCount must be final by now, so the pumping times are read first. No cache is
    // passed, as ReadTimes does not parse the rate table.
    ReadReadings(m.EdRateTable, m.EdPumpCount, m.EdPumpTimeCount, efiles::VarRates,
        testfiles::RateTable, s, w);
}

void LoadDistances(EditorModel& m, const Session& s, Warnings& w)
{
    const int p = m.EdPumpCount;
    const int o = m.EdObsCount;
    const bool coordinates
        = ReadWellMatrix(m.EdDistances, p, o, efiles::Distances, testfiles::WellDistances, s, w);
    m.EdPumpX.Redim(p);
    m.EdPumpY.Redim(p);
    m.EdObsX.Redim(o);
    m.EdObsY.Redim(o);
    // After a distance fallback of length 0 the coordinates are not read, even if their file
    // exists.
    if (!coordinates || !Exists(s, efiles::Coordinates))
        return;
    // The x and y pairs of the pumping wells come first, then those of the observation wells.
    Items in(Path(s, efiles::Coordinates), w);
    for (int i = 1; i <= p; ++i)
        if (!in.Text(m.EdPumpX(i)) || !in.Text(m.EdPumpY(i)))
            return;
    for (int j = 1; j <= o; ++j)
        if (!in.Text(m.EdObsX(j)) || !in.Text(m.EdObsY(j)))
            return;
}

void LoadScreenLevels(EditorModel& m, const Session& s, Warnings& w)
{
    // The result is not needed, since no second file depends on this table.
    ReadWellMatrix(m.EdScreenLevels, m.EdPumpCount, m.EdObsCount, efiles::ScreenLevels,
        testfiles::VerticalOffsets, s, w);
}

void LoadWellData(EditorModel& m, const Session& s, Warnings& w)
{
    // Pumping wells take the first rows and observation wells follow: observation well j is at row
    // EdPumpCount + j.
    const int n = m.EdPumpCount + m.EdObsCount;
    // The order matters twice: it is the order of items in a row of the editor's file, and entry k
    // here belongs to entry k of the list of fallback files below.
    Array1D<std::string>* columns[] = { &m.EdBoundDist, &m.EdBoundDist2, &m.EdScreenDepth,
        &m.EdScreenLength, &m.EdRadius, &m.EdAquifer };
    for (auto* c : columns)
        c->Redim(n);
    if (Exists(s, efiles::WellData)) {
        Items in(Path(s, efiles::WellData), w);
        for (int i = 1; i <= n; ++i)
            for (auto* c : columns)
                if (!in.Text((*c)(i)))
                    return;
        return;
    }
    const char* aquifer = Exists(s, testfiles::AquiferNumbers) ? testfiles::AquiferNumbers
                                                               : efiles::OldAquiferNumbers;
    const char* files[] = { testfiles::BoundaryDistances, testfiles::BoundaryDistances2,
        testfiles::TopDistances, testfiles::ScreenLengths, testfiles::WellRadii, aquifer };
    for (int k = 0; k < 6; ++k) {
        if (!Exists(s, files[k]))
            continue;
        if (EmptyFile(s, files[k]))
            return; // an empty table ends the well data
        Items in(Path(s, files[k]), w);
        for (int i = 1; i <= n; ++i) {
            float v = 0.0f;
            // Ends this column only; the next column has a file of its own and is still read.
            if (!in.Number(v))
                break;
            (*columns[k])(i) = ValueText(v, false);
        }
    }
}

void LoadLastDrawdowns(EditorModel& m, const Session& s, Warnings& w)
{
    const int o = m.EdObsCount;
    m.EdEndDrawdowns.Redim(o);
    if (Exists(s, efiles::LastDrawdowns)) {
        Items in(Path(s, efiles::LastDrawdowns), w);
        // The first item is the time, followed by one drawdown per observation well. If it cannot
        // be read, Tmax keeps its old text and no drawdowns are filled.
        if (!in.Text(m.Texts.Tmax))
            return;
        for (int j = 1; j <= o; ++j)
            if (!in.Text(m.EdEndDrawdowns(j)))
                return;
    } else if (HoldsData(s, testfiles::Recovery)) {
        Items in(Path(s, testfiles::Recovery), w);
        float v = 0.0f;
        if (!in.Number(v))
            return;
        m.Texts.Tmax = text::GeneralNumberText(v);
        for (int j = 1; j <= o; ++j) {
            if (!in.Number(v))
                return;
            m.EdEndDrawdowns(j) = ValueText(v, false);
        }
    }
}

// ReadTimes may change EdPumpTimeCount and EdRecovTimeCount, by which the rate table and both
// tables of readings are sized, so it must run before them. EdPumpCount and EdObsCount are only
// read here and must be set beforehand.
void LoadAllTables(EditorModel& m, Session& s, Warnings& w)
{
    // A period's table that gives both the times and the readings is parsed once.
    ParsedTable pump, recov;
    LoadSchema(m, s, w);
    ReadTimes(m.EdPumpTimes, m.EdPumpTimeCount, efiles::PumpTimes, testfiles::PumpDrawdowns,
        m.EdObsCount, s, w, &pump);
    ReadTimes(m.EdRecovTimes, m.EdRecovTimeCount, efiles::RecovTimes, testfiles::RecovDrawdowns,
        m.EdObsCount, s, w, &recov);
    LoadConstRates(m, s, w);
    LoadVarRates(m, s, w);
    ReadReadings(m.EdPumpDrawdowns, m.EdObsCount, m.EdPumpTimeCount, efiles::PumpDrawdowns,
        testfiles::PumpDrawdowns, s, w, &pump);
    ReadReadings(m.EdRecovDrawdowns, m.EdObsCount, m.EdRecovTimeCount, efiles::RecovDrawdowns,
        testfiles::RecovDrawdowns, s, w, &recov);
    LoadDistances(m, s, w);
    LoadScreenLevels(m, s, w);
    LoadWellData(m, s, w);
    LoadLastDrawdowns(m, s, w);
}

} // namespace quelmora::editor
