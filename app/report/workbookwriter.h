#pragma once

// Writes the workbook plan as an .xlsx: the cells, the red header and green parameter rows,
// and the scatter chart over the first sheet's number columns.

#include "workbookplan.h"

#include <cstddef>
#include <string>

namespace quelmora::report {

// "" on success, otherwise the reason the file could not be written.
std::string WriteWorkbook(const WorkbookPlan& plan, const std::string& path);

// For tests of a scratch workbook its writer left cut short: while one lives, the scratch
// workbooks this thread reads back end after `bytes` bytes.
class ScopedCutScratchWorkbook
{
public:
    explicit ScopedCutScratchWorkbook(size_t bytes);
    ~ScopedCutScratchWorkbook();
    ScopedCutScratchWorkbook(const ScopedCutScratchWorkbook&) = delete;
    ScopedCutScratchWorkbook& operator=(const ScopedCutScratchWorkbook&) = delete;

private:
    size_t m_bytes;
    size_t* m_outer;
};

} // namespace quelmora::report
