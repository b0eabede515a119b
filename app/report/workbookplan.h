#pragma once

// The spreadsheet chart of the current plot as plain data: three sheets of cells and one
// scatter chart over the first, built from the plot's working files and the test's tables.
// A thin writer turns it into an .xlsx.

#include "core/testdata/session.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quelmora::report {

// Empty, a number or a text.
using CellValue = std::variant<std::monostate, double, std::string>;

struct WorkSheet
{
    std::string Name;
    std::map<std::pair<int, int>, CellValue> Cells; // (row, column), both from 0
    int RedRows = 0; // rows 0 .. RedRows - 1 are written in red
    int GreenFirst = 0; // rows GreenFirst .. GreenLast - 1, columns A to C, filled green
    int GreenLast = 0;

    void Set(int row, int col, CellValue v) { Cells[{ row, col }] = std::move(v); }
    const CellValue* At(int row, int col) const;
};

struct ChartSeries
{
    std::string Name; // empty: no name
    int FirstRow = 0; // rows of the first sheet, from 0
    int LastRow = 0;
    int XColumn = 0;
    bool Calculated = false; // a thick black line without markers
    bool InLegend = true;
    bool MarkerDiamond = false; // observed series after the first
};

struct ChartPlan
{
    std::string Title;
    std::string XTitle;
    std::string YTitle;
    bool LogX = false;
    bool LogY = false;
    std::optional<double> YMinimum; // 0 on a drawdown axis whose data stay above 0
    std::vector<ChartSeries> Series;
};

struct WorkbookPlan
{
    WorkSheet Chart;
    WorkSheet Pumping;
    WorkSheet Recovery;
    ChartPlan Plot;
};

// What the workbook takes from the windows and the files of the last drawing.
struct WorkbookInputs
{
    std::string Date;
    std::string Time;
    std::vector<std::string> GridHeaders; // the main data table's heading row
    std::string Caption; // L_caption
    std::string TitleX; // L_TitleX
    std::string TitleY; // L_TitleY
    bool LogarithmicAxes = false; // "Logarithmic scale" of the axis dialog
    bool ShowAxisTitles = false; // "Show axis title"
    std::string ObsText; // "obs.tm"
    std::optional<std::string> CalcText; // "calc.tm", when a result exists
    std::string ParamList; // ParamListText of the session
};

// The legend name of the calculated lines by the method.
std::string MethodSeriesLabel(const std::string& methodName, bool english);

// Throws text::FileError when a curve file or a data table is unreadable; the test's tables
// are read from TestFolder ("dd_p.at", "dq.at", "dd_r.at"; a missing one leaves its sheet empty).
WorkbookPlan BuildWorkbookPlan(const Session& session, const WorkbookInputs& inputs);

} // namespace quelmora::report
