#pragma once

// The scheme-dependent texts around the report's two figures: the name of the scheme picture,
// the scheme title that heads the report and the caption of the plot picture.

#include "core/testdata/session.h"

#include <string>
#include <vector>

namespace quelmora::report {

// The base name of the scheme's picture (no extension; the picture folder holds it); for a
// scheme or variant without a picture the name is left as it was. A slug test drawn with
// straight lines reads the slug-test line solution from the test folder.
void ReportSchemePictureName(const Session& session, std::string& name);

// The Russian title of the scheme: an opening by source kind, a body by key and variant and
// an ending that names the boundaries. A scheme with no words of its own leaves the title as
// it was.
void ReportModelTitle(const Session& session, std::string& title);

// The caption of the plot figure: its kind, the data it is drawn from and the wells shown.
// headers are the texts of the main data table's heading row: column 0 the time, then one
// column per shown well. Without a well column the well list is left out.
void ReportPlotCaption(
    const Session& session, const std::vector<std::string>& headers, std::string& caption);

} // namespace quelmora::report
