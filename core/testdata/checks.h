#pragma once

#include "notifier.h"
#include "session.h"

#include <string>

namespace quelmora {

// Validates a loaded test before analysis: times (positive and increasing), distances between
// wells, aquifer thickness and screen lengths, in that order. Stops at the first failure, shows
// its message in an "Error" box in the interface language and returns -1; returns 0 when the
// test passes. Changes no data.
int CheckTestData(const Session& session, Notifier& notifier);

// Checks the strip width of the strip-shaped schemes and the angle of the wedge schemes; a valid
// wedge angle is then passed to SnapWedgeAngle. Returns 0, or -1 after an "Error" box.
int CheckBoundaryData(Session& session, Notifier& notifier);

// For the wedge with one constant-head and one no-flow boundary, replaces an angle (degrees)
// that its image-well pattern cannot use by the nearest usable one and tells the user. The
// angle changes in memory only.
void SnapWedgeAngle(Session& session, Notifier& notifier);

// Appends to a time-check message which table its row numbers count through (by treatment).
void AppendTimeNumberHint(const Session& session, std::string& message);

} // namespace quelmora
