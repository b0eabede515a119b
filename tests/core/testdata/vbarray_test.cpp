/*
 * Checks the arrays' inclusive upper bounds, zero filling and index errors, and how resizing
 * treats old contents.
 */
#include "core/testdata/vbarray.h"

#include <gtest/gtest.h>

using namespace quelmora;

TEST(VbArray, BoundsAreCheckedAndPreserveKeepsContents)
{
    Array2D<float> a(2, 1);
    a(2, 1) = 5.0f;
    a(1, 1) = 3.0f;
    EXPECT_THROW(a(3, 0), IndexError);
    EXPECT_THROW(a(0, 2), IndexError);
    EXPECT_THROW(a(-1, 0), IndexError);
    a.RedimPreserve(2, 4);
    EXPECT_EQ(a(2, 1), 5.0f);
    EXPECT_EQ(a(1, 1), 3.0f);
    EXPECT_EQ(a(2, 4), 0.0f);
    a.Redim(1, 1);
    // This element held 3 before; unlike RedimPreserve, Redim clears what it keeps.
    EXPECT_EQ(a(1, 1), 0.0f);

    Array1D<int> b(3);
    b(3) = 7;
    b.RedimPreserve(5);
    EXPECT_EQ(b(3), 7);
    EXPECT_EQ(b.Upper(), 5);
    EXPECT_THROW(b(6), IndexError);
    Array1D<int> empty;
    EXPECT_THROW(empty(0), IndexError);
}
