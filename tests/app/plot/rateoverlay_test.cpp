/*
 * Checks what is computed for pumping rates drawn over a plot: lines scaled to the plot's height
 * and step outlines built from table text. The text block of the bisector is compared byte for
 * byte.
 */
#include "app/plot/rateoverlay.h"
#include "core/testdata/session.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::plot;

TEST(RateOverlay, LargestRateAtTwoThirdsOfYmaxAndGapsBridged)
{
    const std::vector<double> times = { 1, 10, 100 };
    const std::vector<std::vector<float>> rates = { { 100, MissingValue, 100 }, { 200, 200, 200 } };
    // The largest rate, 200, goes to two thirds of 3, which is 2, so 100 stands at 1. The missing
    // value is skipped, leaving two points, the second at X = lg(100) = 2.
    const auto lines = RateOverlayPoints(times, rates, 3);
    ASSERT_EQ(lines.size(), 2U);
    ASSERT_EQ(lines[0].size(), 2U);
    EXPECT_DOUBLE_EQ(lines[0][0].Y, 1);
    EXPECT_DOUBLE_EQ(lines[0][1].X, 2);
    EXPECT_DOUBLE_EQ(lines[1][1].Y, 2);
    // A largest rate of 0 gives no scale: nothing is drawn.
    EXPECT_TRUE(RateOverlayPoints(times, { { 0, -5, MissingValue } }, 3).empty());
    EXPECT_TRUE(RateOverlayPoints(times, {}, 3).empty());
}

TEST(RateOverlay, StepsStandOnTheBottomAndReadOnlyTheRowsThereAre)
{
    const std::vector<std::pair<std::string, std::string>> rows
        = { { "1", "500" }, { "3", "800" } };
    // Five steps are asked for but two rows exist. A box starts where the one before ended.
    const auto boxes = StepOutlines(5, rows, -1);
    ASSERT_EQ(boxes.size(), 2U);
    const std::vector<WorldPoint> second = { { 1, -1 }, { 1, 800 }, { 3, 800 }, { 3, -1 } };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(boxes[1][k].X, second[k].X);
        EXPECT_DOUBLE_EQ(boxes[1][k].Y, second[k].Y);
    }
    EXPECT_DOUBLE_EQ(boxes[0][0].X, 0);
    EXPECT_DOUBLE_EQ(boxes[0][1].Y, 500);
    const auto bad = StepOutlines(1, { { "abc", "x" } }, 0);
    ASSERT_EQ(bad.size(), 1U);
    EXPECT_DOUBLE_EQ(bad[0][2].X, 0);
    EXPECT_DOUBLE_EQ(bad[0][2].Y, 0);
}

TEST(RateOverlay, BisectorBlock)
{
    EXPECT_EQ(BisectBlockText(2, 1.5F), "\"X_bisect\",\"Y_bisect\"\r\n0, 0\r\n2,1.5\r\n/, /\r\n");
}
