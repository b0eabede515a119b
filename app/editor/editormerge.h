#pragma once

// Moving one well's own series between the "t - s" table and the test's common tables: "Load
// well" copies the well's column of the common tables into its series, "Insert well" merges the
// series into them (a time the common table has takes the value in the well's column; a time it
// lacks becomes a new row in time order, with empty cells for every other well).

#include "editormodel.h"

#include <vector>

namespace quelmora::editor {

// The common tables a series kind (SeriesKind) works on: the time table and its row count, the
// value table (well, row) holding the well's column, and every table that shares the time rows
// (the value table among them).
struct SeriesTables
{
    int* Count = nullptr;
    Array2D<std::string>* Times = nullptr;
    Array2D<std::string>* Values = nullptr;
    std::vector<Array2D<std::string>*> Sharing;
};
SeriesTables SeriesTablesOf(EditorModel& m, int kind);

// "Load well": the series becomes the common time table of the kind with the well's column as
// values. A well outside the value table gives empty values.
void LoadWellFromTables(EditorModel& m, int well, int kind);

// The two steps of the merge on their own: series row r becomes row k of the common tables
// (later rows move down) or their new last row; every other well's cell of that row is empty.
void InsertSeriesRow(EditorModel& m, int k, int r, int well, int kind);
void AppendSeriesRow(EditorModel& m, int r, int well, int kind);

// "Insert well" after the series tables hold the grid: trailing rows without a day cell are
// dropped from the count, then every series row with a time in its unit column is placed by
// comparing that time with the same unit column of the common rows: an equal time takes the
// value, a time between two rows is inserted there, a later time is appended. A time that fits
// nowhere (at or below 0, or common times that do not increase) goes before the first later row,
// or at the end when there is none. A unit index outside 1..4 skips the row. Gives the same
// tables as placing the rows one by one, in one pass over the tables.
void MergeWellSeries(EditorModel& m, int well, int kind);

// A series handed over by the logger import: element (0, 0) the start time t0, elements (0, k)
// and (1, k) time and value of reading k (MissingValue for a missing value), times in unit u
// (1..4). The series tables become rows 1..n with the unit index u, the time since t0 (single
// precision) in all four units and the value (empty when missing).
void TakeLoggerSeries(EditorModel& m, const Array2D<float>& series, int unit);

} // namespace quelmora::editor
