#pragma once

// The literature of the report's result section and the descriptions of its parameters.

#include "core/testdata/session.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora::report {

// Paragraph numbers of the literature document, copied in order up to the first 0.
using ReferenceList = std::array<uint8_t, 4>;

// The general handbook opens every list.
inline constexpr uint8_t GeneralReference = 61;
// The literature document numbers its paragraphs 1 to this.
inline constexpr int ReferenceCount = 74;

// Entry 0 becomes the general handbook, the entries after it the sources of the method, the
// scheme and its variant, in order; the rest are left as they were (the report hands over 0s).
// A slug test analysed with straight lines reads the slug-test line solution from the test
// folder.
void ReportReferenceList(const Session& session, ReferenceList& list);

// The base name of the description of a parameter symbol ("a" is "a0" for water-table
// aquifers, "(T1+T2)/2" is "T0"); a symbol without a description leaves the name as it was.
void ReportParamDocName(const Session& session, std::string_view symbol, std::string& name);

} // namespace quelmora::report
