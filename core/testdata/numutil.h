#pragma once

#include "vbarray.h"

#include <vector>

namespace quelmora {

// Sorts every element (index 0 included) into ascending order in place; equal values keep their
// order. An exchange sort: the arrays are short (grid coordinates of a contour map).
void SortDoubles(Array1D<double>& values);
void SortDoubles(std::vector<double>& values);

// Integrand of the leaky-aquifer well function, exp(-y - b^2 / (4 y)) / y: its integral over y
// from u to infinity is W(u, b) with b = r / B (Hantush & Jacob 1955). y must not be 0; a result
// that is not finite (y = 0, or an overflow for negative y) throws std::domain_error.
double LeakyWellIntegrand(float y, float b);

} // namespace quelmora
