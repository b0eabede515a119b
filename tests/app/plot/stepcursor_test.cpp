/*
 * Checks the cursor moved by keys or clicks, whose position and steps live in a ModeValues that
 * successive calls update, and the helpers that format a value and choose the next table row.
 */
#include "app/plot/stepcursor.h"

#include <gtest/gtest.h>

using namespace quelmora::plot;

TEST(StepCursor, KeysMoveTheCursorAndEnterTakesTheCross)
{
    const WorldRange w { 0, 5, 0, 350 };
    ModeValues m;
    struct Case
    {
        int key;
        double atX;
        double atY;
        float x; // cursor after the key
        float y;
        bool redraw;
        bool write;
    };
    // The current data point is (2, 100); the first key starts there with steps 0.1 and 10.
    const Case cases[] = {
        { keys::Right, 0, 0, 2.1F, 100, true, false },
        { keys::Up, 0, 0, 2.1F, 110, true, false },
        { keys::Digit2, 0, 0, 2.1F, 110, false, false },
        { keys::Left, 0, 0, 1.9F, 110, true, false },
        { keys::Digit3, 0, 0, 1.9F, 110, false, false },
        { keys::Down, 0, 0, 1.9F, 100, true, false },
        { StepCursorClick, 7, -20, 7, -20, true, false },
        { keys::Enter, 3, 200, 3, 200, false, true },
        { StepCursorPoint, 0, 0, 2, 100, true, true },
    };
    for (const Case& c : cases) {
        const StepCursorAction a = ApplyStepCursorKey(c.key, w, m, 2, 100, c.atX, c.atY);
        EXPECT_FLOAT_EQ(m.CursorX, c.x) << c.key;
        EXPECT_FLOAT_EQ(m.CursorY, c.y) << c.key;
        EXPECT_EQ(a.Redraw, c.redraw) << c.key;
        EXPECT_EQ(a.Write, c.write) << c.key;
    }
}

TEST(StepCursor, CellTextAndRowsStayOnTheLast)
{
    EXPECT_EQ(StepCellText(2.5F), "2.5");
    EXPECT_EQ(StepCellText(0.5F), ".5");
    EXPECT_EQ(StepCellText(-1.25F), "-1.25");
    EXPECT_EQ(StepRowAfterWrite(1, 4), 2);
    EXPECT_EQ(StepRowAfterWrite(3, 4), 3);
    EXPECT_EQ(StepRowAfterWrite(0, 1), 0);
}
