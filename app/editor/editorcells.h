#pragma once

// The editing rules of the editor's grid without Qt: what a typed cell becomes, the arithmetic
// on a block of cells, the clipboard text of a block, the row commands with the hidden cells
// that share the grid's rows, the checks of the option fields and the rate-unit change. The form
// calls these on the grid's copy of the table (GridContent) and shows the result.

#include "editorgrid.h"
#include "editormodel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::editor {

// Tables whose rows are times: "Time", "Time of recovery" and "t - s".
bool IsTimeTable(int table);
// Columns 1..4 (days, hours, minutes, seconds) of a time table.
bool IsTimeColumn(int table, int column);
// The time table behind a time-table grid (its column 0 holds the unit index); null otherwise.
Array2D<std::string>* TimeTableOf(EditorModel& m, int table);

// ---- Typing

// The value being typed, as text: the leading number of the box's text, and in the day, hour and
// minute columns of a time table a composite time "L/p1/p2/p3" (or "\") summed into the unit of
// the column (days/hours/minutes/seconds, hours/minutes/seconds, minutes/seconds). Parts beyond
// the ones the column takes are ignored.
std::string TypedCellText(const std::string& boxText, int table, int column);
// What the cell receives when the cell editor is left: the box's text; for a composite time the
// summed time in the unit of its column, so that every reader of the cell sees the same time as
// the row's other columns.
std::string CommittedCellText(const std::string& boxText, int table, int column);

// Fills the three other time columns of a row from the time `text` given in `column` (1..4), or
// empties all four for a blank text. The column itself is not written.
void SpreadTime(GridContent& g, int row, int column, const std::string& text);

// ---- Blocks

enum CellAction {
    CopyAnchor = 0, // SC: the anchor's text
    AddValue = 1, // SC + V
    MultiplyValue = 2, // SC * V
    DivideByValue = 3, // SC / V
    ValueMinusCell = 4, // V - SC
    ValueByCell = 5, // V / SC
};
// The text a cell of value x gets from the action with the value v: the anchor's text for
// CopyAnchor, else the result computed in double, rounded to single and written short ("0.5",
// "1.5E-05", "-3"). Nothing for a division by zero.
std::optional<std::string> ApplyCellAction(
    int action, double v, double x, const std::string& anchorText);

// Runs the action over rows anchorRow..rowSel (either order) of column `column`. Empty cells are
// skipped except by CopyAnchor; a time column spreads every new time to the row's other units.
void ApplyCellBlock(GridContent& g, int action, double v, int anchorRow, int rowSel, int column);

// Delete: the current cell is emptied; in a time column the time of every row of the range
// anchorRow..rowSel and its unit index are emptied.
void ClearCells(EditorModel& m, GridContent& g, int anchorRow, int rowSel, int column);

// The block between two corners as clipboard text: cells of a row joined by tabs, every row
// ended by CR LF.
std::string CopyBlockText(const GridContent& g, int row1, int col1, int row2, int col2);
// Clipboard text cut into lines at CR LF, LF or CR, every "," turned into "."; a text ending in
// a line end gives no empty last line.
std::vector<std::string> PastedLines(const std::string& text);
// Pastes the clipboard text with its top-left value at (anchorRow, anchorCol). A paste into a
// time column adds the rows it needs and spreads each line's first value over the row's time
// columns with the column as unit index; any other paste drops lines beyond the last row. Values
// beyond the last column are dropped.
void PasteCellBlock(
    EditorModel& m, GridContent& g, int anchorRow, int anchorCol, const std::string& text);

// Insert in "Last drawdown": every observation well gets its last drawdown of the pumping period
// (the last row with both a drawdown and a time in seconds); a well without one keeps its cell.
void FillLastDrawdowns(const EditorModel& m, GridContent& g);
// Insert in "Distance" or the radius column: the cell becomes half its value (single precision).
void HalveCell(GridContent& g, int row, int column);
// F8 in "Time" and "Time of recovery": rows whose time equals the row above in any unit column
// (two empty rows count as equal) are deleted like "Delete row".
void RemoveRepeatedTimes(EditorModel& m, GridContent& g);

// ---- Rows

// "New row" of a time table: one more row at the end, in the grid and in every table that hangs
// on the time rows. Nothing for other tables.
void NewRow(EditorModel& m, GridContent& g);
// "Insert row" at row r: time tables insert a whole row and move the hidden cells with it; other
// tables move the cells of `column` from r on down by one (the last one is dropped).
void InsertRow(EditorModel& m, GridContent& g, int r, int column);
// "Delete row" at row r: time tables remove the row (or only empty the grid's single data row)
// and move the hidden cells up; other tables move the cells of `column` below r up by one.
void DeleteRow(EditorModel& m, GridContent& g, int r, int column);

// Which commands the table shown offers.
struct RowButtons
{
    bool NewRow = false; // C_NewRow
    bool InsDel = false; // C_InsRow, C_DelRow
    bool Rate = false; // Cmb_rate, L_rate
    bool Load = false; // C_load
    bool InsWell = false; // C_InsWell, C_LoadTime
    bool Coord = false; // C_coord
};
RowButtons RowButtonsFor(int table, int gridRows);

// The grid's tooltip over a row: "No 7" / "№ 7" in the tables whose rows are labelled with
// times, empty elsewhere and over the header.
std::string RowTooltip(int table, int row, bool english);

// The marks of the well-geometry sketch for the current column of "Screen level" and "Well
// data": the sketch's height, the symbol labels (0..9: z, Lw, Lp, lw, lp, L, Tw, L, Tp, Q) shown
// in red and those hidden, and whether the boundary lines show. Nothing for other tables.
struct HelpMarks
{
    int HeightTwips = 2400;
    std::array<bool, 10> Red {};
    std::array<bool, 10> Hidden {};
    bool Bounds = false;
    bool operator==(const HelpMarks&) const = default;
};
std::optional<HelpMarks> HelpMarksFor(int table, int column);

// Help topic of the editor for the tab and the table shown.
int EditorHelpTopic(int tab, int table);

// ---- Fields

// Optional positive value: empty stays empty, zero or no number empties, otherwise clamped to
// 1E-30..1E+30.
std::string CheckPositiveText(std::string text);
// Optional non-negative value: empty stays empty, a zero not written "0" empties, otherwise
// clamped to 0..1E+30.
std::string CheckNonNegativeText(std::string text);
// Number of reflections: whole part of the magnitude, below 2 gives "2", above 9999 "20".
std::string ReflectionCountText(const std::string& text);
// Column of the dat import: whole part of the magnitude, 0 gives "1".
std::string OneColumnText(const std::string& text);

// ---- Rate units

// m3/day in one unit of rate unit 1..8 (single precision); a unit outside 1..8 counts as m3/day.
float EditorRateFactor(int rateUnit);
// A rate cell times e, rounded to single precision; a blank cell stays as it is.
std::string ConvertRateText(const std::string& cell, double e);
// The change of the rate unit: the rate table in the grid ("Constant rate" or "Variable rate") is
// converted in the grid, the other one in the model; with another table shown only the unit
// changes.
void ChangeRateUnit(EditorModel& m, GridContent& g, int newUnit);

} // namespace quelmora::editor
