/*
 * Picks the first two observation wells whose shown name equals their own, then applies inversion
 * and fallbacks.
 */
#include "pairwells.h"

#include <utility>

namespace quelmora::plot {

void GetDifferenceWells(const TestData& test, bool inverted, int& first, int& second)
{
    first = 0;
    second = 0;
    for (int i = 1; i <= test.ObsCount; ++i) {
        if (test.ObsNamesShown(i) != test.ObsNames(i))
            continue;
        if (first == 0) {
            first = i;
        } else if (second == 0) {
            second = i;
            break;
        }
    }
    if (inverted)
        std::swap(first, second);
    // Matters only after a swap: a lone well 3 becomes (0, 3), then (3, 3).
    if (first == 0)
        first = second;
    if (second == 0) {
        first = 1;
        second = 1;
    }
}

} // namespace quelmora::plot
