#pragma once

// What a typed cell of a measurement table means for the test in memory. The main data table
// and the data editor store every edited cell through these, so both keep one rule: an empty
// cell is a missing reading, left out of every plot and fit; a number is a reading in use.

#include "session.h"

#include <optional>

namespace quelmora {

// Drawdown of observation well `well` at time row `row` (both from 1), m: a value is stored and
// its point marked used (flag 1); nothing stores MissingValue and marks the point missing
// (flag 0). An index outside the tables throws IndexError.
void StoreDrawdownCell(TestData& test, int well, int row, std::optional<float> value);

// Rate of pumping well `well` at rate-table row `row`, m3/d: a value is stored, nothing stores
// MissingValue. Rates carry no point flags.
void StoreRateCell(TestData& test, int well, int row, std::optional<float> value);

} // namespace quelmora
