#pragma once

// The two observation wells that every pair plot compares.

#include "core/testdata/session.h"

namespace quelmora::plot {

// The first and second shown observation wells (indexes from 1), exchanged when `inverted`
// (the toolbar's inversion, "s1 <-> s2"). A missing first takes the second; a missing second
// makes both 1, so one shown well gives (1, 1) in list order and (w, w) inverted.
void GetDifferenceWells(const TestData& test, bool inverted, int& first, int& second);

} // namespace quelmora::plot
