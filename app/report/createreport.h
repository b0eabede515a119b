#pragma once

// The command "Create report": the plan of the open test and its analysis, written as .odt and
// .pdf into the folder of generated documents, then the .odt opened with the desktop's default
// application.

#include "core/testdata/session.h"
#include "reportplan.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace quelmora::report {

// What the command takes from the windows: the plot window's composed picture, the texts of the
// main data table's heading row, the emptying of the plot's parameter label and what the plot
// window holds of the result.
struct ReportLinks
{
    std::function<QImage()> PlotPicture;
    std::function<std::vector<std::string>()> GridHeaders;
    std::function<void()> ClearParamLabel;
    std::function<DrawnResult()> Drawn;
};

// Returns the path of the .odt written, "" when nothing was written (the reason was shown).
std::string CreateWordReport(Session& session, const ReportLinks& links, QWidget* parent);

} // namespace quelmora::report
