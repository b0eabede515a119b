#pragma once

// Writes the workbook plan as an .xlsx: the cells, the red header and green parameter rows,
// and the scatter chart over the first sheet's number columns.

#include "workbookplan.h"

#include <string>

namespace quelmora::report {

// "" on success, otherwise the reason the file could not be written.
std::string WriteWorkbook(const WorkbookPlan& plan, const std::string& path);

} // namespace quelmora::report
