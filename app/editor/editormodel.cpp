/*
 * Reads and writes the header that describes a test and keeps the model's tables sized to it.
 * Opening a test parses the names and counts first and changes the model only when all of them are
 * accepted; a new test sets the counts itself. Both then allocate the tables from the counts,
 * which empties the cells, so table contents have to be loaded afterwards. Writing the test header
 * goes back from the model to text and counts the filled rows first.
 */
#include "editormodel.h"

#include "core/platform/files.h"
#include "core/testdata/atwriters.h"
#include "core/testdata/testfiles.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>

namespace quelmora::editor {

using text::FileError;
using text::FreeFormatReader;

namespace {

// Tables of more cells than this are refused: a damaged header must not claim gigabytes. A test
// of 500 wells and 30,000 times in each period stays well below it.
constexpr long long MostCells = 1LL << 25;

// The line is asked for before the number is read, so that an error names the line where the bad
// count stands.
int ReadCount(FreeFormatReader& r)
{
    const int line = r.LineOfNextItem();
    const int n = r.ReadInteger();
    if (n < 0)
        throw FileError(FileError::Kind::OutOfRange, r.FileName(), line, std::to_string(n));
    return n;
}

// Estimates the cells of all tables together; the 64-bit parameters keep the products out of int
// arithmetic. One well of each kind with 10 rows per period gives 22 * 10 + 2 * 2 * 2 + 4 * 4 =
// 244.
long long CellCount(long long p, long long o, long long np, long long nr)
{
    return (np + nr + 2) * (p + o + 8) + 2 * (p + 1) * (o + 1) + 4 * (p + o + 2);
}

} // namespace

std::string EditorHeaderName(const Session& s) { return s.Folders.TestName + ".eat"; }

std::string EditorPath(const Session& s, const std::string& name)
{
    return platform::ResolveFile(s.Folders.TestFolder, name);
}

void EditorFile(EditorModel& m, Session& s)
{
    const std::string header = EditorPath(s, EditorHeaderName(s));
    if (!platform::FileExists(header))
        platform::CopyFileAtomic(
            EditorPath(s, s.Folders.TestName + testfiles::HeaderExtension), header);
    // Everything is read into locals first, so that a failure partway leaves the model untouched.
    auto r = FreeFormatReader::Open(header);
    r.ReadLine(); // the title: LoadSchema reads it
    std::string scheme = r.ReadText();
    Array1D<std::string> pumpNames(ReadCount(r));
    for (int i = 1; i <= pumpNames.Upper(); ++i)
        pumpNames(i) = r.ReadText();
    Array1D<std::string> obsNames(ReadCount(r));
    for (int i = 1; i <= obsNames.Upper(); ++i)
        obsNames(i) = r.ReadText();
    const int countLine = r.LineOfNextItem();
    const int pumpRows = ReadCount(r);
    const int recovRows = ReadCount(r);
    // It still has to be read, because the boundary position follows it.
    ReadCount(r); // the third count is replaced by the pumping-period rows
    if (CellCount(pumpNames.Upper(), obsNames.Upper(), pumpRows, recovRows) > MostCells)
        throw FileError(FileError::Kind::OutOfRange, header, countLine,
            std::to_string(pumpRows) + ", " + std::to_string(recovRows));
    // The position may be absent at the end of the header, and "TB" then stands in for it.
    std::string boundary = r.AtEnd() ? std::string("TB") : r.ReadText();

    m.EdScheme = std::move(scheme);
    m.EdPumpCount = pumpNames.Upper();
    m.EdPumpNames = std::move(pumpNames);
    m.EdObsCount = obsNames.Upper();
    m.EdObsNames = std::move(obsNames);
    m.EdPumpTimeCount = pumpRows;
    m.EdRecovTimeCount = recovRows;
    s.Test.RateStepColumns = static_cast<int16_t>(pumpRows);
    // Must follow the four counts set above, since it takes the sizes from them.
    AllocateTables(m);
    s.Analysis.BoundaryPosition = std::move(boundary);
}

void AllocateTables(EditorModel& m)
{
    const int p = m.EdPumpCount;
    const int o = m.EdObsCount;
    const int np = m.EdPumpTimeCount;
    const int nr = m.EdRecovTimeCount;
    m.EdPumpDrawdowns.Redim(o, np);
    m.EdRecovDrawdowns.Redim(o, nr);
    m.EdPumpTimes.Redim(np, 4);
    m.EdRecovTimes.Redim(nr, 4);
    m.EdRates.Redim(p);
    m.EdStartTimes.Redim(p);
    m.EdHeldDrawdowns.Redim(p);
    m.EdRateTable.Redim(p, np);
    m.EdDistances.Redim(p, o);
    m.EdScreenLevels.Redim(p, o);
    // These arrays hold both kinds of wells under one numbering: with 2 pumping wells, observation
    // well 3 is element 5.
    for (auto* a : { &m.EdBoundDist, &m.EdScreenDepth, &m.EdBoundDist2, &m.EdScreenLength,
             &m.EdRadius, &m.EdAquifer })
        a->Redim(p + o);
    m.EdEndDrawdowns.Redim(o);
}

void CreateNewTestFile(EditorModel& m, Session& s)
{
    const std::string title = (s.IsEnglish ? "Aquifer test" : "Опробование")
        + std::string(" \u2013 ") + s.Folders.TestName;
    m.EdScheme = "Theis";
    m.EdPumpCount = 1;
    m.EdPumpNames.Redim(1);
    m.EdPumpNames(1) = std::to_string(1) + "w";
    m.EdObsCount = 1;
    m.EdObsNames.Redim(1);
    m.EdObsNames(1) = std::to_string(1) + "p";
    m.EdPumpTimeCount = 10;
    m.EdRecovTimeCount = 10;
    AllocateTables(m);
    s.Analysis.BoundaryPosition = "TB";

    const std::string end(text::LineEnd);
    // The items stand in the order in which EditorFile reads them: title, scheme, each count
    // followed by its names, three row counts, position.
    std::string header = title + end + "Theis" + end + " 1 " + end + m.EdPumpNames(1) + end + " 1 "
        + end + m.EdObsNames(1) + end + " 10  10  10 " + end + "TB" + end;
    platform::WriteFileAtomic(EditorPath(s, EditorHeaderName(s)), header);
    platform::WriteFileAtomic(
        EditorPath(s, testfiles::TestConditions), atfiles::ConditionsText(false, false, false, 0));
}

int FilledRows(const Array2D<std::string>& times, int count)
{
    for (int r = 1; r <= count; ++r) {
        const std::string& day = times(r, 1);
        // An empty day cell passes as blank too. For the days "1", "2", "", "5" the result is 2,
        // so rows after a gap are not counted.
        if (std::all_of(day.begin(), day.end(), [](char c) { return c == ' '; }))
            return r - 1;
    }
    return count;
}

std::string HeaderText(EditorModel& m, int pumpRows, int recovRows, const Session& s)
{
    // The default is stored in the model itself, which is why the model is not const here.
    if (m.EdScheme.empty())
        m.EdScheme = "Theis";
    atfiles::TestHeader h;
    h.Title = m.Texts.PumpName;
    h.Scheme = m.EdScheme;
    for (int i = 1; i <= m.EdPumpCount; ++i)
        h.PumpNames.push_back(m.EdPumpNames(i));
    for (int i = 1; i <= m.EdObsCount; ++i)
        h.ObsNames.push_back(m.EdObsNames(i));
    h.PumpRows = pumpRows;
    h.RecovRows = recovRows;
    // Repeats the pumping rows, in line with EditorFile, which ignores the third count and uses
    // the pumping rows.
    h.ThirdCount = pumpRows;
    h.BoundaryPosition = s.Analysis.BoundaryPosition;
    return atfiles::TestHeaderText(h);
}

void WriteTestHeader(EditorModel& m, Session& s)
{
    // The filled counts are stored beside the table sizes, which stay as they are: a table of 10
    // rows with 4 filled is announced as 4.
    m.FilledPumpRows = FilledRows(m.EdPumpTimes, m.EdPumpTimeCount);
    m.FilledRecovRows = FilledRows(m.EdRecovTimes, m.EdRecovTimeCount);
    s.Test.RateStepColumns = static_cast<int16_t>(m.FilledPumpRows);
    platform::WriteFileAtomic(EditorPath(s, s.Folders.TestName + testfiles::HeaderExtension),
        HeaderText(m, m.FilledPumpRows, m.FilledRecovRows, s));
}

double CellValue(const std::string& cell) { return text::LeadingNumber(cell); }

// Adds the zero that may be missing before the decimal point: " .25" loses its blank and becomes
// "0.25", and "-.5" becomes "-0.5". The blank has to go first, or the point would not be found at
// the front.
std::string CellNumberText(float value)
{
    std::string t = text::NumberText(value);
    if (!t.empty() && t.front() == ' ')
        t.erase(0, 1);
    if (!t.empty() && t.front() == '.')
        t.insert(0, "0");
    else if (t.size() > 1 && t[0] == '-' && t[1] == '.')
        t.insert(1, "0");
    return t;
}

} // namespace quelmora::editor
