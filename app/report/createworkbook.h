#pragma once

// The command "Create Excel plot": the workbook of the current plot written as .xlsx into the
// folder of generated documents and opened with the desktop's default application.

#include "core/testdata/session.h"
#include "reportplan.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quelmora::report {

// What the command takes from the windows: the main data table's heading row, the plot's
// caption and axis titles, the axis settings and what the plot window holds of the result.
struct WorkbookLinks
{
    std::function<std::vector<std::string>()> GridHeaders;
    std::string Caption;
    std::string TitleX;
    std::string TitleY;
    bool LogarithmicAxes = false;
    bool ShowAxisTitles = false;
    DrawnResult Drawn;
};

// Returns the path of the .xlsx written, "" when nothing was written (the reason was shown).
std::string CreateExcelPlot(const Session& session, const WorkbookLinks& links, QWidget* parent);

} // namespace quelmora::report
