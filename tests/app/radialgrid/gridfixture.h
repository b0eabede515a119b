#pragma once

// A radial grid for the tests of its rules, given by its column widths and layer thicknesses.
#include "app/radialgrid/gridfiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelmora::testing {

inline radialgrid::RadialGrid MakeGrid(std::vector<float> dx, std::vector<float> dz)
{
    radialgrid::RadialGrid g;
    g.NR = static_cast<int32_t>(dx.size());
    g.NZ = static_cast<int32_t>(dz.size());
    g.dx.Redim(g.NR);
    g.dz.Redim(g.NZ);
    for (int i = 1; i <= g.NR; ++i)
        g.dx(i) = dx[static_cast<size_t>(i - 1)];
    for (int i = 1; i <= g.NZ; ++i)
        g.dz(i) = dz[static_cast<size_t>(i - 1)];
    return g;
}

} // namespace quelmora::testing
