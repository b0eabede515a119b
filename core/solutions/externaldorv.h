#pragma once

// The water-table solutions with drainage of the unsaturated zone are not computed in process:
// every point runs the drawdown program DORV-v2 once. This is the one entry through which the
// scheme dispatcher asks for such a point.

#include "core/testdata/session.h"

namespace quelmora::schema {

// Dimensionless drawdown of pumping well i at observation well o at the time t (days) by one run
// of DORV-v2 ("Unconf" variants 7, 8 and 9 with Drainage set), stored in Eval.EvalResult before
// the caller divides it by the thickness. Returns false, leaving EvalResult as it was, when the
// run gives no value (a failed start, a timeout, an unreadable or missing result).
bool ExternalDorvDrawdown(Session& session, int i, int o, float t);

} // namespace quelmora::schema
