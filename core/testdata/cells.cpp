/*
 * Turns an optional cell value into stored numbers, keeping a drawdown and its point flag in step
 * in one call.
 */
#include "cells.h"

namespace quelmora {

void StoreDrawdownCell(TestData& test, int well, int row, std::optional<float> value)
{
    test.Drawdowns(well, row) = value.value_or(MissingValue);
    test.PointFlags(well, row) = value ? 1 : 0;
}

void StoreRateCell(TestData& test, int well, int row, std::optional<float> value)
{
    test.RateTable(well, row) = value.value_or(MissingValue);
}

} // namespace quelmora
