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
    const double r = std::nearbyint(value);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min())
            && r <= static_cast<double>(std::numeric_limits<Int>::max())))
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace quelmora::text
