#pragma once

// The names of the method-description fragments the report inserts after the scheme picture.
// Each name is empty or a file name of the report folder ending in ".doc"; which of the names
// have a shipped fragment is the report content's concern (reportcontent.h).

#include "core/testdata/session.h"

#include <string>

namespace quelmora::report {

// Both names are set empty first. A graphical method ("HLine", "Line", "Type") gives
// key-prefixN.doc and key-prefixGn.doc ("Theis-101.doc", "Theis-G1.doc"); any other method an
// empty first name and key-code.doc ("Theis-Rs1.doc", "Multilayers2-20.doc"). A slug test
// analysed graphically reads the slug-test line solution from the test folder.
void ReportMethodDocNames(const Session& session, std::string& first, std::string& second);

// Replaces an empty code by the number text of the scheme, variant and observation zone (the
// variant plus one unless a scheme has numbers of its own); a code already set is kept.
void ReportMethodDocNumber(const Session& session, std::string& code);

} // namespace quelmora::report
