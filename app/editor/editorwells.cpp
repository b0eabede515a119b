/*
 * Keeps tables and numbered series files in line with the well lists when a well is inserted,
 * deleted or swapped. InsertWell, DeleteWell and MoveWell apply one change to the arrays indexed
 * by that kind of well, and the series functions do the like for files named by position. Neither
 * group calls the other, so a change of the list needs both. The array helpers for inserting and
 * erasing take the count after the change; the file functions go on after a failed step and return
 * the names concerned.
 */
#include "editorwells.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace quelmora::editor {

namespace fs = std::filesystem;

namespace {

using Texts1 = Array1D<std::string>;
using Texts2 = Array2D<std::string>;

// Entry k of a list of `count` entries (the count after the change) opens empty; later ones move
// up one.
void InsertAt(Texts1& a, int k, int count)
{
    // Grows first, then runs from the top down so that each entry is read before it is
    // overwritten: a, b, c with k = 2 and count = 4 becomes a, empty, b, c.
    a.RedimPreserve(count);
    for (int i = count; i > k; --i)
        a(i) = std::move(a(i - 1));
    // A moved-from string has unspecified content, so the new entry is emptied explicitly.
    a(k).clear();
}
// Entry k goes; later ones move down one; `count` entries remain.
void EraseAt(Texts1& a, int k, int count)
{
    // Shrinking comes last, or the final entry would be lost before it moved: a, b, c with k = 2
    // and count = 2 becomes a, c. The second bound guards lists shorter than the count implies.
    for (int i = k; i <= count && i + 1 <= a.Upper(); ++i)
        a(i) = std::move(a(i + 1));
    a.RedimPreserve(count);
}
void SwapAt(Texts1& a, int k, int l)
{
    // A list too short to hold both entries is left alone.
    if (k <= a.Upper() && l <= a.Upper())
        std::swap(a(k), a(l));
}

// The same on the first index (the well) of a table, for every value of the second.
void InsertAt1(Texts2& a, int k, int count)
{
    a.RedimPreserve(count, a.Upper2());
    // The inner loops start at 0, so cells at index 0 travel with their well too.
    for (int i = count; i > k; --i)
        for (int j = 0; j <= a.Upper2(); ++j)
            a(i, j) = std::move(a(i - 1, j));
    for (int j = 0; j <= a.Upper2(); ++j)
        a(k, j).clear();
}
void EraseAt1(Texts2& a, int k, int count)
{
    for (int i = k; i <= count && i + 1 <= a.Upper1(); ++i)
        for (int j = 0; j <= a.Upper2(); ++j)
            a(i, j) = std::move(a(i + 1, j));
    a.RedimPreserve(count, a.Upper2());
}
void SwapAt1(Texts2& a, int k, int l)
{
    if (k <= a.Upper1() && l <= a.Upper1())
        for (int j = 0; j <= a.Upper2(); ++j)
            std::swap(a(k, j), a(l, j));
}

// ... and on the second index.
void InsertAt2(Texts2& a, int k, int count)
{
    a.RedimPreserve(a.Upper1(), count);
    for (int i = 0; i <= a.Upper1(); ++i) {
        for (int j = count; j > k; --j)
            a(i, j) = std::move(a(i, j - 1));
        a(i, k).clear();
    }
}
void EraseAt2(Texts2& a, int k, int count)
{
    for (int i = 0; i <= a.Upper1(); ++i)
        for (int j = k; j <= count && j + 1 <= a.Upper2(); ++j)
            a(i, j) = std::move(a(i, j + 1));
    a.RedimPreserve(a.Upper1(), count);
}
void SwapAt2(Texts2& a, int k, int l)
{
    if (k <= a.Upper2() && l <= a.Upper2())
        for (int i = 0; i <= a.Upper1(); ++i)
            std::swap(a(i, k), a(i, l));
}

// The order differs from that of the file reader, which has no effect here because callers do the
// same step on each column.
std::vector<Texts1*> WellDataColumns(EditorModel& m)
{
    return { &m.EdBoundDist, &m.EdScreenDepth, &m.EdBoundDist2, &m.EdScreenLength, &m.EdRadius,
        &m.EdAquifer };
}
// A list indexed by pumping wells has to appear here, or its entries would stay behind when the
// wells shift.
std::vector<Texts1*> PumpLists(EditorModel& m)
{
    return { &m.EdPumpNames, &m.EdRates, &m.EdStartTimes, &m.EdHeldDrawdowns, &m.EdPumpX,
        &m.EdPumpY };
}
std::vector<Texts1*> ObsLists(EditorModel& m)
{
    return { &m.EdObsNames, &m.EdObsX, &m.EdObsY, &m.EdEndDrawdowns };
}

// ---- Files

std::string SeriesPath(const std::string& folder, int position, const std::string& suffix)
{
    // The parts are simply joined, so the folder must end with its separator.
    return folder + std::to_string(position) + suffix;
}
std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }
bool Exists(const std::string& path)
{
    std::error_code ec;
    // An error while asking counts as no file.
    return fs::is_regular_file(path, ec);
}
bool Remove(const std::string& path, std::vector<std::string>& failed)
{
    std::error_code ec;
    // Removing a file that does not exist is no error, so that also returns true.
    fs::remove(path, ec);
    if (ec)
        failed.push_back(NameOf(path));
    return !ec;
}
bool Rename(const std::string& from, const std::string& to, std::vector<std::string>& failed)
{
    std::error_code ec;
    // An existing file at the target is replaced, so DeleteSeriesFiles checks the target first.
    fs::rename(from, to, ec);
    if (ec)
        failed.push_back(NameOf(from));
    return !ec;
}
bool Copy(const std::string& from, const std::string& to, std::vector<std::string>& failed)
{
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        failed.push_back(NameOf(from));
    return !ec;
}

// A name in the folder that no file bears.
std::string FreeTemporaryName(const std::string& folder)
{
    for (int n = 0;; ++n) {
        const std::string path = folder + "0.exchange" + std::to_string(n) + ".tmp";
        std::error_code ec;
        // The status is taken without following links, so a link that leads nowhere still counts
        // as a taken name.
        if (!fs::exists(fs::symlink_status(path, ec)))
            return path;
    }
}

} // namespace

std::string NewWellName(int kind, int position)
{
    return std::to_string(position) + (kind == PumpingWells ? "w" : "p");
}

void InsertWellDataRow(EditorModel& m, int position)
{
    // The well counts must already be raised, since the total serves as the length after
    // insertion. The position is a row of the combined list, pumping wells first.
    const int total = m.EdPumpCount + m.EdObsCount;
    if (position < 1 || position > total)
        return;
    for (Texts1* column : WellDataColumns(m))
        InsertAt(*column, position, total);
}

void DeleteWellDataRow(EditorModel& m, int position)
{
    const int total = m.EdPumpCount + m.EdObsCount;
    // The counts are already lowered, so the former last row is total + 1 and must be accepted:
    // with 2 pumping and 3 observation wells, deleting the last gives total 4 and row 5.
    if (position < 1 || position > total + 1)
        return;
    for (Texts1* column : WellDataColumns(m))
        EraseAt(*column, position, total);
}

// Exchanges wells k and k + d and leaves those between them in place, so a d of 1 or -1 moves a
// well by one. A target outside the list changes nothing.
void MoveWell(EditorModel& m, int kind, int k, int d)
{
    const bool pumping = kind == PumpingWells;
    const int count = pumping ? m.EdPumpCount : m.EdObsCount;
    const int l = k + d;
    if (k < 1 || k > count || l < 1 || l > count || k == l)
        return;
    if (pumping) {
        for (Texts1* list : PumpLists(m))
            SwapAt(*list, k, l);
        SwapAt1(m.EdRateTable, k, l);
        SwapAt1(m.EdDistances, k, l);
        SwapAt1(m.EdScreenLevels, k, l);
        for (Texts1* column : WellDataColumns(m))
            SwapAt(*column, k, l);
    } else {
        for (Texts1* list : ObsLists(m))
            SwapAt(*list, k, l);
        // Distances and screen levels have the observation well as second index, the readings have
        // it as first.
        SwapAt2(m.EdDistances, k, l);
        SwapAt2(m.EdScreenLevels, k, l);
        SwapAt1(m.EdPumpDrawdowns, k, l);
        SwapAt1(m.EdRecovDrawdowns, k, l);
        const int p = m.EdPumpCount;
        for (Texts1* column : WellDataColumns(m))
            SwapAt(*column, p + k, p + l);
    }
}

void InsertWell(EditorModel& m, int kind, int k)
{
    const bool pumping = kind == PumpingWells;
    int& count = pumping ? m.EdPumpCount : m.EdObsCount;
    // A k of count + 1 appends the well at the end.
    if (k < 1 || k > count + 1)
        return;
    // Raised through the reference before the arrays change, because InsertWellDataRow takes its
    // total from the model's counts.
    const int n = ++count;
    if (pumping) {
        for (Texts1* list : PumpLists(m))
            InsertAt(*list, k, n);
        InsertAt1(m.EdRateTable, k, n);
        InsertAt1(m.EdDistances, k, n);
        InsertAt1(m.EdScreenLevels, k, n);
        InsertWellDataRow(m, k);
        // Must follow the insertion, which clears the entry. The wells that moved up keep their
        // names.
        m.EdPumpNames(k) = NewWellName(kind, k);
    } else {
        for (Texts1* list : ObsLists(m))
            InsertAt(*list, k, n);
        InsertAt2(m.EdDistances, k, n);
        InsertAt2(m.EdScreenLevels, k, n);
        InsertAt1(m.EdPumpDrawdowns, k, n);
        InsertAt1(m.EdRecovDrawdowns, k, n);
        InsertWellDataRow(m, m.EdPumpCount + k);
        m.EdObsNames(k) = NewWellName(kind, k);
    }
}

void DeleteWell(EditorModel& m, int kind, int k)
{
    const bool pumping = kind == PumpingWells;
    int& count = pumping ? m.EdPumpCount : m.EdObsCount;
    if (k < 1 || k > count)
        return;
    // Lowered first, as DeleteWellDataRow expects the counts after the deletion.
    const int n = --count;
    if (pumping) {
        for (Texts1* list : PumpLists(m))
            EraseAt(*list, k, n);
        EraseAt1(m.EdRateTable, k, n);
        EraseAt1(m.EdDistances, k, n);
        EraseAt1(m.EdScreenLevels, k, n);
        DeleteWellDataRow(m, k);
    } else {
        for (Texts1* list : ObsLists(m))
            EraseAt(*list, k, n);
        EraseAt2(m.EdDistances, k, n);
        EraseAt2(m.EdScreenLevels, k, n);
        EraseAt1(m.EdPumpDrawdowns, k, n);
        EraseAt1(m.EdRecovDrawdowns, k, n);
        DeleteWellDataRow(m, m.EdPumpCount + k);
    }
}

std::vector<std::string> SeriesSuffixes(int kind)
{
    // These must agree with SeriesFileName. The two kinds of well share no suffix, so pumping well
    // 1 and observation well 1 can have files in the same folder.
    if (kind == PumpingWells)
        return { "dQ.e" };
    return { ".e", "r.e" };
}

// One step of making room, from position a to a + 1. If the source is missing the target is
// removed, so that the shifted well does not take over another's series. The source is removed
// only at a == k, the position being freed; higher ones are dealt with by the next step down.
std::vector<std::string> ShiftSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int a, int k)
{
    std::vector<std::string> failed;
    for (const std::string& suffix : suffixes) {
        const std::string source = SeriesPath(folder, a, suffix);
        const std::string target = SeriesPath(folder, a + 1, suffix);
        const bool present = Exists(source);
        if (present)
            Copy(source, target, failed);
        else if (Exists(target))
            Remove(target, failed);
        if (a == k && present)
            Remove(source, failed);
    }
    return failed;
}

std::vector<std::string> InsertSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int count)
{
    std::vector<std::string> failed;
    // The count is the one after the insertion. With count 4 and k 2 the steps are 3 to 4, then 2
    // to 3; going upward would put 2 over 3 before 3 had been copied.
    for (int a = count - 1; a >= k; --a) {
        const auto more = ShiftSeriesFiles(folder, suffixes, a, k);
        failed.insert(failed.end(), more.begin(), more.end());
    }
    return failed;
}

std::vector<std::string> DeleteSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int count)
{
    std::vector<std::string> failed;
    // The deleted well's own files go first, since position k is the target of the first rename.
    for (const std::string& suffix : suffixes)
        if (const std::string own = SeriesPath(folder, k, suffix); Exists(own))
            Remove(own, failed);
    // The count is the one after the deletion, so the last well was at count + 1. Going upward,
    // each rename vacates the target of the next: count 3 and k 2 give 3 to 2, then 4 to 3.
    for (int b = k + 1; b <= count + 1; ++b)
        for (const std::string& suffix : suffixes) {
            const std::string from = SeriesPath(folder, b, suffix);
            if (!Exists(from))
                continue;
            const std::string to = SeriesPath(folder, b - 1, suffix);
            // A file left at the target by a failed step is never overwritten.
            if (Exists(to))
                failed.push_back(NameOf(from));
            else
                Rename(from, to, failed);
        }
    return failed;
}

std::vector<std::string> SwapSeriesFiles(
    const std::string& folder, const std::vector<std::string>& suffixes, int k, int d)
{
    std::vector<std::string> failed;
    for (const std::string& suffix : suffixes) {
        const std::string own = SeriesPath(folder, k, suffix);
        const std::string other = SeriesPath(folder, k + d, suffix);
        // With no file on the other side a single rename is the whole swap, and position k ends
        // without one.
        if (!Exists(other)) {
            if (Exists(own))
                Rename(own, other, failed);
            continue;
        }
        // The other file waits under this name while the own file takes its place. If there is no
        // own file, it only passes through on its way to position k.
        const std::string temporary = FreeTemporaryName(folder);
        // Nothing has moved for this suffix yet, so the loop goes on to the next one.
        if (!Rename(other, temporary, failed))
            continue;
        if (Exists(own) && !Rename(own, other, failed)) {
            // Put the other file back rather than lose either.
            std::vector<std::string> ignored;
            Rename(temporary, other, ignored);
            continue;
        }
        // A failure here leaves the other well's series under the temporary name, reported.
        Rename(temporary, own, failed);
    }
    return failed;
}

} // namespace quelmora::editor
