#pragma once

#include "session.h"

#include <string>

namespace quelmora {

// The short list of estimated parameters shown beside the curves: one line per parameter
// (label, value, unit in the interface language), chosen by the scheme, the solution variant and
// the analysis method. Lines are joined by "\r\n" with no break after the last; a scheme or
// variant without parameters to list gives an empty text.
std::string ParamListText(const Session& session);

// Unit texts in the interface language; each begins with a blank.
std::string UnitM2PerDay(const Session& session);
std::string UnitMPerDay(const Session& session);
std::string UnitM(const Session& session);
std::string UnitPerM(const Session& session);
std::string UnitDegree(const Session& session);

// Appends the casing radius line "rc = " (left out for "Fracture" and "Multilayers2" without
// well-bore skin) and, with well-bore skin, the skin lines.
void AppendCasingAndSkinLines(const Session& session, std::string& text);
// Appends the lines "k(skin) = " and "m(skin) = ".
void AppendSkinLines(const Session& session, std::string& text);

} // namespace quelmora
