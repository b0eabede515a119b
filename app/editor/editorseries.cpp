/*
 * Moves one well's series between the model and a text file, whose name must be in m.EdSeriesFile
 * before a load or a write. LoadWellSeries groups the items by six regardless of line breaks in
 * its own code, and SeriesText puts out the same six per row.
 */
#include "editorseries.h"

#include "core/platform/files.h"
#include "core/testdata/atwriters.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"

namespace quelmora::editor {

namespace {

constexpr int MostSeriesRows = 32767;
constexpr int NewSeriesRows = 10;

} // namespace

std::string SeriesFileName(int kind, int wellPosition)
{
    // A kind other than recovery and rate gets the plain suffix. Well 3 has 3.e, 3r.e and 3dQ.e.
    const char* suffix = kind == SeriesRecovery ? "r.e" : kind == SeriesRate ? "dQ.e" : ".e";
    return std::to_string(wellPosition) + suffix;
}

void LoadWellSeries(EditorModel& m, const Session& s, Warnings& w)
{
    const std::string path = EditorPath(s, m.EdSeriesFile);
    if (!platform::FileExists(path)) {
        m.EdSeriesCount = NewSeriesRows;
        m.EdSeriesTimes.Redim(NewSeriesRows, 4);
        m.EdSeriesValues.Redim(NewSeriesRows);
        return;
    }
    std::vector<std::string> cells;
    try {
        auto r = text::FreeFormatReader::Open(path);
        while (!r.AtEnd() && cells.size() < static_cast<size_t>(MostSeriesRows) * 6)
            cells.push_back(r.ReadText());
    } catch (const text::FileError& e) {
        // The items read before the failure are kept and become rows below.
        w.push_back(e);
    }
    // Rounds up: 13 items give (13 + 5) / 6 = 3 rows, padded to 18 cells by the resize. An
    // existing file without items gives no rows, unlike a missing one.
    const int rows = static_cast<int>((cells.size() + 5) / 6);
    cells.resize(static_cast<size_t>(rows) * 6);
    m.EdSeriesCount = rows;
    m.EdSeriesTimes.Redim(rows, 4);
    m.EdSeriesValues.Redim(rows);
    for (int r = 1; r <= rows; ++r) {
        const size_t first = static_cast<size_t>(r - 1) * 6;
        for (int c = 0; c < 5; ++c)
            m.EdSeriesTimes(r, c) = std::move(cells[first + c]);
        m.EdSeriesValues(r) = std::move(cells[first + 5]);
    }
}

std::string SeriesText(const EditorModel& m)
{
    std::string out;
    for (int r = 1; r <= m.EdSeriesCount; ++r) {
        for (int c = 0; c < 5; ++c) {
            atfiles::AppendQuoted(out, m.EdSeriesTimes(r, c));
            out += ',';
        }
        atfiles::AppendQuoted(out, m.EdSeriesValues(r));
        out += text::LineEnd;
    }
    return out;
}

void WriteWellSeries(const EditorModel& m, const Session& s)
{
    platform::WriteFileAtomic(EditorPath(s, m.EdSeriesFile), SeriesText(m));
}

} // namespace quelmora::editor
