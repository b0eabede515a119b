#pragma once

#include "report.h"
#include "state.h"

namespace quelmora::dorv {

// One well's turn: the notice instead of a table, nothing, or the header, the computed table and
// its rows; besselLog receives the Bessel routines' error reports. Lines 16 to 19 of an observation
// well must have been read already.
void WellTurn(DorvState& s, OutputFile& out, OutputFile& besselLog);

} // namespace quelmora::dorv
