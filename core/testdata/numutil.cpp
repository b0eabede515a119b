/*
 * Numeric helpers: an in-place bubble sort and a well-function integrand evaluated in double
 * precision.
 */
#include "numutil.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace quelmora {

void SortDoubles(std::vector<double>& values)
{
    // Every pass runs (no early exit); only a strictly greater element moves up.
    const size_t n = values.size();
    // Pass i leaves the i + 1 largest values settled at the end, so four values take 3, 2, 1 and 0
    // comparisons.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j + 1 < n - i; ++j)
            if (values[j] > values[j + 1])
                std::swap(values[j], values[j + 1]);
}

void SortDoubles(Array1D<double>& values) { SortDoubles(values.Data()); }

double LeakyWellIntegrand(float y, float b)
{
    const double yd = y;
    const double bd = b;
    const double result = std::exp(-yd - bd * bd / (4.0 * yd)) * (1.0 / yd);
    // With y = 0 and b = 1 the exponential is 0 and 1 / y infinite; their product is NaN.
    if (!std::isfinite(result))
        throw std::domain_error("leaky well integrand is not finite at y = " + std::to_string(y));
    return result;
}

} // namespace quelmora
