/*
 * Builds the weights from a factorial table: h[k] gathers the factors that depend on k and nh
 * alone, and each weight sums h over its range of k.
 */
#include "stehfest.h"

#include <algorithm>
#include <cmath>

namespace quelmora::dorv {

std::vector<double> StehfestWeights(int n)
{
    const int nh = n / 2;
    std::vector<double> g(std::max(n, 2 * nh) + 1, 1.0); // g[k] = k!
    for (int k = 1; k < static_cast<int>(g.size()); ++k)
        g[k] = k * g[k - 1];
    std::vector<double> h(nh + 1, 0.0);
    if (nh >= 1)
        h[1] = 2.0 / g[nh - 1];
    for (int k = 2; k <= nh; ++k)
        h[k] = std::pow(static_cast<double>(k), nh) * g[2 * k] / (g[nh - k] * g[k] * g[k - 1]);
    std::vector<double> v(std::max(n, 0) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        for (int k = (i + 1) / 2; k <= std::min(i, nh); ++k)
            sum += h[k] / (g[i - k] * g[2 * k - i]);
        // For n = 2, nh = 1 and h[1] = 2, giving v[1] = 2 and v[2] = -2.
        v[i] = ((nh + i) % 2 == 0) ? sum : -sum;
    }
    return v;
}

} // namespace quelmora::dorv
