#pragma once

#include "editormodel.h"

#include <string>
#include <vector>

namespace quelmora::editor {

// The eleven tables the grid shows, by the index of their option button.
enum DataTable {
    TimeData = 0,
    DrawdownData = 1,
    ConstRateData = 2,
    VarRateData = 3,
    DistanceData = 4,
    ScreenLevelData = 5,
    WellData = 6,
    RecovTimeData = 7,
    RecoveryData = 8,
    LastDrawdownData = 9,
    SeriesData = 10,
};
inline constexpr int DataTableCount = 11;

// What the grid shows of one table: one header row (row 0) and one label column (column 0)
// around the data cells, every cell a text. The grid is a copy: edits reach the model only
// through StoreGrid.
struct GridContent
{
    int Table = -1;
    int Rows = 0;
    int Cols = 0;
    std::vector<std::string> Cells; // row by row
    std::vector<int> Widths; // twips per column
    int Top = 480; // twips
    bool NameLabels = false; // column 0 holds well names (aligned right)

    std::string& At(int r, int c) { return Cells[static_cast<size_t>(r) * Cols + c]; }
    const std::string& At(int r, int c) const { return Cells[static_cast<size_t>(r) * Cols + c]; }
};

// The label of a time row: the time in the column its unit index names, with the unit suffix
// (" d", " h", " m", " s"). A unit index that names no time column (0, another number, text)
// shows the unit cell's own text.
std::string TimeLabel(const Array2D<std::string>& times, int row, bool english);

// Builds table k of the model in the user's language. The series table takes the title of its
// value column (the chosen series kind).
GridContent BuildGrid(
    const EditorModel& m, int k, bool english, const std::string& valueTitle = {});

// Takes the grid's data cells back into table grid.Table of the model, every "," turned into
// "."; headers and column 0 are never taken back. The series table's cells go to the series
// tables (their unit column stays).
void StoreGrid(EditorModel& m, GridContent& grid);

} // namespace quelmora::editor
