#pragma once

#include "params.h"

#include <vector>

namespace quelmora::okb2d {

// The value of a node that could not be estimated (estimate and variance alike).
constexpr double Unestimated = -999.0;

struct NodeEstimate
{
    double estimate = Unestimated;
    double variance = Unestimated;
};

// gamma(h): 0 at h = 0, else the nugget plus c * h^omega summed over the structures.
double Variogram(const KrigingParams& params, double h);

// The data that take part: values with tmin <= v < tmax, and of several points at exactly the
// same place only the first (two wells at one place would make the system singular).
std::vector<Datum> UsedData(const std::vector<Datum>& data, const KrigingParams& params);

// Ordinary point kriging of every node, y outer and x inner from (xmn, ymn). Each node uses the
// ndmax nearest used data within the search radius (ties by data order); with fewer than ndmin
// of them, none at all, or a singular system, the node is Unestimated.
std::vector<NodeEstimate> KrigeGrid(const KrigingParams& params, const std::vector<Datum>& used);

} // namespace quelmora::okb2d
