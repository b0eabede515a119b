/*
 * Checks an in-place, stable sort of doubles for both vectors and Array1D, and a function of two
 * single-precision arguments against reference values and at zero.
 */
#include "core/testdata/numutil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace quelmora;

TEST(SortDoubles, SortsEveryElementFromIndexZero)
{
    // Each row is a pair: the input, then the same values sorted.
    const std::vector<std::vector<double>> cases[] = {
        { { 3, 1, 2 }, { 1, 2, 3 } },
        { { 1, 2, 3 }, { 1, 2, 3 } },
        { { 5 }, { 5 } },
        { {}, {} },
        { { 2, -1, 2, 0, -7.5, 1e300 }, { -7.5, -1, 0, 2, 2, 1e300 } },
    };
    for (const auto& c : cases) {
        std::vector<double> v = c[0];
        SortDoubles(v);
        EXPECT_EQ(v, c[1]);
    }

    // Element 0 of a 0-based array takes part.
    Array1D<double> a(3);
    // The bound 3 is inclusive, giving four elements. A sort that began at index 1 would leave the
    // 4 in front.
    a(0) = 4;
    a(1) = 3;
    a(2) = 1;
    a(3) = 2;
    SortDoubles(a);
    EXPECT_EQ(a.Data(), (std::vector<double> { 1, 2, 3, 4 }));
}

TEST(SortDoubles, EqualValuesKeepTheirOrder)
{
    // -0 and +0 compare equal, so their order shows stability.
    std::vector<double> v { 1.0, 0.0, -0.0, -1.0 };
    SortDoubles(v);
    EXPECT_EQ(v[0], -1.0);
    // An equality check cannot tell the two zeros apart, so the sign bit shows that +0 still
    // precedes -0.
    EXPECT_FALSE(std::signbit(v[1]));
    EXPECT_TRUE(std::signbit(v[2]));
    EXPECT_EQ(v[3], 1.0);
}

TEST(LeakyWellIntegrand, ReferenceValues)
{
    EXPECT_DOUBLE_EQ(LeakyWellIntegrand(1.0f, 0.0f), 0.36787944117144233);
    // The expected number is exp(-2.5) / 2: here the second argument adds 0.5 to the exponent.
    EXPECT_DOUBLE_EQ(LeakyWellIntegrand(2.0f, 2.0f), 0.0410424993119494);
    // Arguments arrive in single precision and are evaluated in double.
    EXPECT_DOUBLE_EQ(LeakyWellIntegrand(0.1f, 0.0f), std::exp(-double(0.1f)) / double(0.1f));
}

TEST(LeakyWellIntegrand, ZeroArgumentIsAnErrorNotNaN)
{
    EXPECT_THROW(LeakyWellIntegrand(0.0f, 0.0f), std::domain_error);
    EXPECT_THROW(LeakyWellIntegrand(0.0f, 1.0f), std::domain_error);
}
