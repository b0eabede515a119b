#pragma once

#include "core/testdata/inverseorder.h"
#include "core/testdata/session.h"

#include <vector>

namespace quelmora::zirk {

// The order of the trial values is the core's (InverseParamMembers), shared with the
// inverse-solution dialog and the read-back of the matching dialog.
using quelmora::InverseParamMembers;

// Reads the trial values of "input.atu" (program folder) into those members; the others keep
// their values, and keeps the file and line of each in session.ParamsRead. Items after the last
// one read are ignored. Transactional: a missing or short file, or a non-number, throws
// text::FileError and changes nothing.
void ReadInverseParamVector(Session& session);

} // namespace quelmora::zirk
