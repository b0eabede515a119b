#pragma once

// Where a value that stopped an evaluation was read: the line of the file that holds it, so that
// a run in which no point has a value names the value at fault instead of only the quantity that
// could not be computed.

#include "core/testdata/session.h"
#include "core/text/fileerror.h"

#include <optional>
#include <utility>

namespace quelmora::schema {

// The largest magnitude that any value box of the system takes: a larger value was not typed,
// it was read from a file, and it throws the arithmetic of the solutions out of range.
inline constexpr float LargestBoxValue = 1e30f;

// The line of item `index` (1-based) of a file and its value, nothing when the file does not
// hold it. `texts`: the items are texts whose leading numbers are the values ("drainpar.at").
std::optional<std::pair<int, float>> ItemAt(const std::string& path, int index, bool texts = false);

// Item `index` of the test's file `name`, as refused: the file, its line and the value it holds.
std::optional<text::FileError> RefusedItem(
    const Session& session, const char* name, int index, bool texts = false);

// Aquifer parameter `member` as refused: the file and line it was read from (as recorded in
// ParamsRead, else "param.at" of the test, or of the program when no test is open) and its
// value; nothing when neither holds the value it has now.
std::optional<text::FileError> RefusedParam(const Session& session, float AquiferParams::*member);

// After an evaluation of observation well `obs` stopped on a numeric fault: the first value it
// used (the aquifer's thickness, the wells' screens, radii and distance, the aquifer parameters,
// the rates) whose magnitude is beyond what any value box takes, named where the file that gave
// it holds it as it is now. Pumping well `pump` was being evaluated (0: any). Nothing when no
// value is that large or the first that is cannot be traced to a file.
std::optional<text::FileError> ValueBeyondTheBoxes(const Session& session, int pump, int obs);

} // namespace quelmora::schema
