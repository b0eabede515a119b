#include "core/text/roundedinteger.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using quelmora::text::RoundedInteger;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

template <typename Int> struct Case
{
    double value;
    std::optional<Int> expected;
};

template <typename Int> void Check(std::initializer_list<Case<Int>> cases)
{
    for (const auto& c : cases) {
        const auto got = RoundedInteger<Int>(c.value);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.value;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.value;
        }
    }
}

} // namespace

// Nothing only when the rounded value does not fit the type: its least and largest values are
// taken, one past either end is not, and halves go to the even neighbour on both sides.
TEST(RoundedInteger, RefusesOnlyWhatDoesNotFitTheType)
{
    Check<int16_t>({
        { 32767.0, 32767 },
        { 32767.4, 32767 },
        { 32766.5, 32766 },
        { 32767.5, std::nullopt }, // rounds to 32768
        { 32768.0, std::nullopt },
        { -32768.0, -32768 },
        { -32768.5, -32768 }, // the even neighbour fits
        { -32769.0, std::nullopt },
        { 2.5, 2 },
        { -3.5, -4 },
        { NaN, std::nullopt },
        { Inf, std::nullopt },
        { -Inf, std::nullopt },
    });
    Check<int32_t>({
        { 2147483647.0, 2147483647 },
        { 2147483646.5, 2147483646 },
        { 2147483647.5, std::nullopt }, // rounds to 2^31
        { 2147483648.0, std::nullopt },
        { -2147483648.0, std::numeric_limits<int32_t>::min() },
        { -2147483649.0, std::nullopt },
        { 2e14, std::nullopt },
    });
    Check<uint8_t>({
        { 255.0, 255 },
        { 255.5, std::nullopt }, // rounds to 256
        { 0.0, 0 },
        { -0.4, 0 },
        { -1.0, std::nullopt },
    });
    // 2^63 - 1 has no double: the nearest double is 2^63, one past the largest value.
    Check<int64_t>({
        { 9223372036854775807.0, std::nullopt },
        { 9223372036854774784.0, 9223372036854774784LL },
        { -9223372036854775808.0, std::numeric_limits<int64_t>::min() },
    });
}
