#pragma once

// Small pieces of report text made from the open test and the analysis. The report's texts are
// Russian whatever the interface language.

#include "core/testdata/session.h"

#include <cstdint>
#include <string>

namespace quelmora::report {

// Appends the kind of pumping (group, variable rate, delayed starts) to the text; a single
// well at a constant rate adds nothing.
void ReportPumpingKind(const Session& session, std::string& text);

// The test's title: the first item of its header TestFolder + TestName + ".oat", read as the
// test files are (a quoted title may hold commas). An unreadable or empty header gives "".
std::string ReadProjectTitle(const Session& session);

// The 1-based number of the slug-test line solution chosen in the slug-test solution dialog
// ("slugline.opn" in the test folder). A missing, empty or unreadable file counts as the
// dialog's default, the first solution, as the dialog itself treats it.
uint8_t ReadSlugLineCount(const Session& session);

// "Для определения параметров используется способ ..." naming the method of the result.
std::string ReportMethodSentence(const Session& session);

} // namespace quelmora::report
