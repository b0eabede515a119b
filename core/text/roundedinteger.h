#pragma once

#include <cmath>
#include <limits>
#include <optional>

namespace quelmora::text {

// A number read from a file as an integer of type Int: rounded to the nearest (halves to even);
// nothing when it is not finite or does not fit Int. Every conversion of a value read from a
// file to an integer goes through it: a bare cast of 2E14 to int is undefined behaviour.
template <typename Int> std::optional<Int> RoundedInteger(double value)
{
    static_assert(std::numeric_limits<Int>::is_integer);
    // Both bounds are exact doubles: the least value (0 or -2^digits) and the first value past
    // the largest (2^digits). The largest itself is not always one: 2^63 - 1 reads as 2^63.
    constexpr double least = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double pastLargest
        = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    const double r = std::nearbyint(value);
    if (!(r >= least && r < pastLargest))
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace quelmora::text
