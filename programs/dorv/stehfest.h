#pragma once

#include <vector>

namespace quelmora::dorv {

// Stehfest (1970) weights V(1..n) for the inversion f(t) = (ln 2 / t) sum V(i) F(i ln 2 / t);
// index 0 is unused. NH = n / 2 truncated; 0! counts as 1. An odd or zero n gives weights that
// are not meant for inversion (n = 0: none at all).
std::vector<double> StehfestWeights(int n);

} // namespace quelmora::dorv
