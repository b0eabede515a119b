#pragma once

// The dat files of "Load...": a time column followed by one value column per well, numbers in
// free format, an optional first line of column titles. A file is read whole into a DatFile
// before anything of the editor changes, so a broken file changes nothing.

#include "editorgrid.h"
#include "editormodel.h"

#include <string>
#include <vector>

namespace quelmora::editor {

struct DatFile
{
    int Columns = 0; // n: the time column and n - 1 value columns
    std::vector<std::string> Names; // the n - 1 value columns' well names
    std::vector<std::string> Times; // one time text per row
    std::vector<std::vector<std::string>> Values; // per row, the n - 1 value texts
    int Rows() const { return static_cast<int>(Times.size()); }
};

// The columns of a first line: the runs of characters between the separators comma, blank and
// tab (a run of separators counts once).
std::vector<std::string> DatColumns(const std::string& line);

// Reads a dat file's text (fileName for messages). The first line gives the number of columns;
// with `titles` it holds the column titles (a value column's title names its well) and the data
// start on the second line, otherwise the wells are "1p", "2p", ... and the first line is data.
// The data are rows of exactly n numbers (single precision, kept as short texts). An empty first
// line, an item that is not a number and a last row cut short throw text::FileError naming the
// line.
DatFile ReadDatText(const std::string& text, const std::string& fileName, bool titles);
DatFile ReadDatFile(const std::string& path, bool titles);

// A time row of the dat file given in unit u (1..4): the unit index, the time in its column and
// the three other units computed from it.
void SetDatTimeRow(Array2D<std::string>& times, int row, const std::string& time, int unit);

// The global load: the observation wells become the file's value columns, and the pumping period
// (`pumping`) or the recovery period takes its rows, times given in unit u. The tables indexed by
// observation well are resized keeping their cells.
void GlobalLoad(EditorModel& m, const DatFile& d, int unit, bool pumping);

// The column load of file column c (1 the time) into grid column `column` of the table shown:
// rows beyond the grid are ignored; a time column of a time table spreads every time over the
// row's units and makes the column the row's unit index. False (nothing loaded) when c is beyond
// the file's columns or the grid column does not exist.
bool LoadDatColumn(EditorModel& m, GridContent& g, const DatFile& d, int c, int column);

// The message of a column number beyond the file's n columns (two blanks before the number).
struct DatMessage
{
    std::string English;
    std::string Russian;
};
DatMessage ColumnNumberMessage(int columns);

} // namespace quelmora::editor
