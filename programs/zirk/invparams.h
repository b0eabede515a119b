#pragma once

#include "core/testdata/session.h"

#include <vector>

namespace quelmora::zirk {

// The members of the aquifer parameters that an inverse run estimates, in the order the trial
// values stand in "input.atu": chosen by the scheme key, its variant, the boundary position and
// the skin options. The template writer of the inverse-solution dialog follows the same order.
std::vector<float AquiferParams::*> InverseParamMembers(const Session& session);

// Reads the trial values of "input.atu" (program folder) into those members; the others keep
// their values. Items after the last one read are ignored. Transactional: a missing or short
// file, or a non-number, throws text::FileError and changes nothing.
void ReadInverseParamVector(Session& session);

} // namespace quelmora::zirk
