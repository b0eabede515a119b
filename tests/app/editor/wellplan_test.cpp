// The plan of the well-coordinates dialog: its range, the distance, the measuring line.
#include "app/editor/wellplan.h"

#include <gtest/gtest.h>

using namespace quelmora::editor;

namespace {

TEST(WellPlan, RangeAroundTheWells)
{
    const struct
    {
        std::vector<double> xs, ys;
        bool equal;
        PlanRange range;
    } cases[] = {
        { { 0, 30 }, { 0, 40 }, false, { -3, 33, -4, 44 } },
        { { 0, 0 }, { 0, 0 }, false, { -1.2, 1.2, -1.2, 1.2 } },
        { { 0, 100 }, { 0, 20 }, true, { -10, 110, -50, 70 } },
        { { 0, 20 }, { 0, 100 }, true, { -50, 70, -10, 110 } },
        // One shared value keeps the axis's direction, negative too.
        { { 5, 5 }, { -50, -50 }, false, { 4.5, 5.5, -55, -45 } },
    };
    for (const auto& c : cases) {
        const PlanRange r = PlanRangeOf(c.xs, c.ys, c.equal);
        EXPECT_NEAR(r.Xmin, c.range.Xmin, 1e-12);
        EXPECT_NEAR(r.Xmax, c.range.Xmax, 1e-12);
        EXPECT_NEAR(r.Ymin, c.range.Ymin, 1e-12);
        EXPECT_NEAR(r.Ymax, c.range.Ymax, 1e-12);
    }
}

TEST(WellPlan, RulerAndZoomBox)
{
    EXPECT_EQ(WellDistance(0, 0, 30, 40), 50.0f);
    Ruler r { 1, 1, 4, 5 };
    MoveRulerEnd(r, 9, 9, 1, 2); // Ctrl: vertical
    EXPECT_EQ(r.X1, 4);
    EXPECT_EQ(r.Y1, 9);
    EXPECT_EQ(r.Length(), 4);
    MoveRulerEnd(r, 7, 0, 2, 4); // Alt: horizontal, second end
    EXPECT_EQ(r.X2, 7);
    EXPECT_EQ(r.Y2, 9);
    MoveRulerEnd(r, 2, 3, 2, 1); // Shift alone: free
    EXPECT_EQ(r.X2, 2);
    EXPECT_EQ(r.Y2, 3);
    EXPECT_FALSE(ZoomBoxTaken(0.005, 10));
    EXPECT_TRUE(ZoomBoxTaken(0.01, 0.01));
    EXPECT_EQ(PointerText(12.5, -3), " 12.5, -3");
}

} // namespace
