/*
 * Checks the decisions behind mouse and keyboard work on the model's plane, and the texts and
 * coordinates of its read-outs. The press, move and key tests copy an idle PlaneState, switch on a
 * flag or two, and compare what DispatchPress, DispatchMove and DispatchKey return for a button or
 * key plus a shift mask. The other tests call small functions directly with numbers, texts or an
 * ArealModel filled in by hand. The tests open no window and share nothing but the constant
 * prompts, so they can run in any order.
 */
#include "app/arealmodel/planeedit.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

// A placement has no flag of its own in PlaneState: it is recognised by the prompt text. The
// prompts therefore come from PlacementPrompt, so that rewording one does not break the dispatch
// tables. The observation prompt is the non-English one, which takes the second language through
// DispatchPress as well.
const std::string PumpPrompt = PlacementPrompt(Placement::PumpWell, true);
const std::string ObsPromptRu = PlacementPrompt(Placement::ObsWell, false);
const std::string BoundPrompt = PlacementPrompt(Placement::Boundary, true);

TEST(PlaneModes, PromptsNameTheirPlacementInBothLanguages)
{
    // The round trip from placement to text and back has to hold in both languages, or a placement
    // begun under one of them would not be recognised by its prompt.
    for (Placement p : { Placement::PumpWell, Placement::ObsWell, Placement::Boundary })
        for (bool english : { true, false })
            EXPECT_EQ(PlacementOf(PlacementPrompt(p, english)), p);
    EXPECT_EQ(PlacementOf(""), Placement::None);
    EXPECT_EQ(PumpPrompt, "New pumping well: Click - well, Esc - exit");
}

TEST(PlaneModes, PressesFollowTheStateInOrderOfPrecedence)
{
    struct Case
    {
        const char* what;
        PlaneState state;
        // The button is 1 for left, 2 for right and 4 for middle. The shift mask adds 1 for Shift,
        // 2 for Ctrl and 4 for Alt, so Shift+Ctrl is 3 and Ctrl+Alt is 6.
        int button, shift;
        PressAction action;
        // In value mode 1 asks for the drawdown (Shift) and 2 for the head (Ctrl). It stays 0 for
        // neither key, for both together and for the actions outside value mode.
        int valueKind;
    };
    PlaneState idle;
    PlaneState pump = idle;
    pump.Prompt = PumpPrompt;
    PlaneState obs = idle;
    obs.Prompt = ObsPromptRu;
    PlaneState bound = idle;
    bound.Prompt = BoundPrompt;
    // A prompt counts only while its frame is visible. With the frame hidden, left with Ctrl gives
    // AddWell, just as in the idle state.
    PlaneState hiddenFrame = pump;
    hiddenFrame.FrameVisible = false;
    PlaneState measuring = idle;
    measuring.Measuring = true;
    PlaneState zoom = idle;
    zoom.ZoomChecked = true;
    PlaneState grid = idle;
    grid.GridView = true;
    PlaneState value = idle;
    value.ValueMode = true;
    PlaneState gridValue = grid;
    gridValue.ValueMode = true;
    PlaneState zone = idle;
    zone.ZonePanelVisible = true;
    // Precedence shows where a row differs from the idle row for the same button and mask. Alt
    // with left starts a zoom box when idle but measures while measuring is on, and left with Ctrl
    // adds a well when idle but does nothing while the zone panel is open.
    const Case cases[] = {
        { "pumping placement, left", pump, 1, 0, PressAction::PlaceWell, 0 },
        { "pumping placement, right", pump, 2, 0, PressAction::None, 0 },
        { "observation placement", obs, 1, 2, PressAction::PlaceObsWell, 0 },
        { "boundary, left", bound, 1, 0, PressAction::BoundaryFirstEnd, 0 },
        { "boundary, right", bound, 2, 1, PressAction::BoundarySecondEnd, 0 },
        { "boundary, middle: no end", bound, 4, 0, PressAction::BoundaryRedraw, 0 },
        { "prompt without the panel", hiddenFrame, 1, 2, PressAction::AddWell, 0 },
        { "measuring beats zoom", measuring, 1, 4, PressAction::Measure, 0 },
        { "Alt starts a zoom box", idle, 1, 4, PressAction::ZoomStart, 0 },
        { "zoom mode, left with Ctrl", zoom, 1, 2, PressAction::ZoomStart, 0 },
        { "zoom mode, right", zoom, 2, 0, PressAction::DeleteWell, 0 },
        { "grid view, any button", grid, 4, 3, PressAction::GridSelect, 0 },
        { "value mode wins over the grid", gridValue, 1, 0, PressAction::ValuePoint, 0 },
        { "value, Shift: drawdown", value, 1, 1, PressAction::ValuePoint, 1 },
        { "value, Ctrl: head", value, 1, 2, PressAction::ValuePoint, 2 },
        { "value, right with Shift", value, 2, 1, PressAction::ValueCircle, 1 },
        { "value, right with Ctrl", value, 2, 2, PressAction::ValueCircle, 2 },
        { "value, Shift+Ctrl", value, 1, 3, PressAction::ValueOther, 0 },
        { "value, right alone", value, 2, 0, PressAction::ValueOther, 0 },
        { "protection-zone panel", zone, 1, 2, PressAction::None, 0 },
        { "left", idle, 1, 0, PressAction::StartDrag, 0 },
        { "left with Shift", idle, 1, 1, PressAction::OpenWellDialog, 0 },
        { "left with Ctrl", idle, 1, 2, PressAction::AddWell, 0 },
        { "left with Ctrl+Alt", idle, 1, 6, PressAction::AddObsWell, 0 },
        { "left with Shift+Ctrl", idle, 1, 3, PressAction::None, 0 },
        { "right", idle, 2, 0, PressAction::DeleteWell, 0 },
        { "right with Ctrl", idle, 2, 2, PressAction::None, 0 },
        { "middle", idle, 4, 0, PressAction::None, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PressDecision d = DispatchPress(c.state, c.button, c.shift);
        EXPECT_EQ(d.Action, c.action);
        EXPECT_EQ(d.ValueKind, c.valueKind);
    }
    // The circle stays only for the right button with Shift.
    EXPECT_FALSE(DispatchPress(value, 2, 1).HideCircle);
    // Right with Ctrl is a ValueCircle action too, yet it hides the circle, so HideCircle cannot
    // be derived from the action alone.
    EXPECT_TRUE(DispatchPress(value, 2, 2).HideCircle);
    EXPECT_TRUE(DispatchPress(value, 1, 0).HideCircle);
}

TEST(PlaneModes, MovesAndKeys)
{
    PlaneState idle;
    PlaneState measuring = idle;
    measuring.Measuring = true;
    PlaneState value = idle;
    value.ValueMode = true;
    PlaneState zoom = idle;
    zoom.ZoomChecked = true;
    PlaneState drag = idle;
    drag.Dragging = true;
    PlaneState pump = idle;
    pump.Prompt = PumpPrompt;
    PlaneState hiddenFrame = pump;
    hiddenFrame.FrameVisible = false;

    EXPECT_EQ(DispatchMove(measuring, 2, 0).Action, MoveAction::DistanceEnd);
    // Here the button is a mask of those held down: 3 is left and right together, which does not
    // move the line's end as right alone does.
    EXPECT_EQ(DispatchMove(measuring, 3, 0).Action, MoveAction::ReadOut);
    EXPECT_EQ(DispatchMove(measuring, 0, 0).Action, MoveAction::ReadOut);
    EXPECT_EQ(DispatchMove(idle, 1, 4).Action, MoveAction::ZoomGrow);
    EXPECT_EQ(DispatchMove(zoom, 1, 0).Action, MoveAction::ZoomGrow);
    EXPECT_TRUE(DispatchMove(value, 1, 1).FollowValue);
    EXPECT_FALSE(DispatchMove(value, 2, 0).FollowValue);
    EXPECT_TRUE(DispatchMove(drag, 1, 0).Drag);

    struct Case
    {
        const char* what;
        PlaneState state;
        int key, shift;
        KeyAction action;
    };
    // Two modes are on at once, so one Esc must end value mode alone. With only zoom left on, Esc
    // gives EndZoom, as the row after it shows.
    PlaneState valueZoom = value;
    valueZoom.ZoomChecked = true;
    const Case cases[] = {
        { "Ctrl+T", value, KeyT, 2, KeyAction::AddText },
        { "T alone", value, KeyT, 0, KeyAction::None },
        { "Esc in a placement", pump, KeyEscape, 0, KeyAction::EndPlacement },
        { "Esc, placement without panel", hiddenFrame, KeyEscape, 0, KeyAction::None },
        { "Insert in value mode", value, KeyInsert, 0, KeyAction::PointToCentre },
        { "Insert otherwise", idle, KeyInsert, 0, KeyAction::None },
        { "Esc ends value mode first", valueZoom, KeyEscape, 0, KeyAction::EndValueMode },
        { "Esc ends zoom", zoom, KeyEscape, 0, KeyAction::EndZoom },
        { "Esc ends measuring", measuring, KeyEscape, 0, KeyAction::EndMeasuring },
        { "F1", idle, KeyF1, 0, KeyAction::Help },
        { "arrow", idle, 38, 1, KeyAction::Arrow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DispatchKey(c.state, c.key, c.shift), c.action);
    }
    EXPECT_EQ(PlaneHelpTopic(value), 3240);
    EXPECT_EQ(PlaneHelpTopic(idle), 3200);
    EXPECT_EQ(PlaneHelpTopic(hiddenFrame), 3600);
}

// The result is 1 for the pumping well, 2 for the observation well and 0 for nothing. When just
// one pumping well is left, a hit on it falls through to an observation well at the same place, if
// there is one.
TEST(PlaneModes, DeletionKeepsTheOnlyPumpingWell)
{
    EXPECT_EQ(ChooseDeletion(true, 2, false, 0), 1);
    EXPECT_EQ(ChooseDeletion(true, 1, false, 0), 0);
    EXPECT_EQ(ChooseDeletion(true, 1, true, 1), 2);
    EXPECT_EQ(ChooseDeletion(false, 3, true, 1), 2);
}

TEST(PlaneModes, ZoomBoxOfExactlyOneFiftiethIsAccepted)
{
    // The limits are 2000 / 50 = 40 across and 1000 / 50 = 20 down, and both sides must reach
    // theirs. The height is passed as negative, so its size must count and not its sign.
    EXPECT_TRUE(ZoomBoxAccepted(2000.0 / 50, 1000.0 / 50, 2000, -1000));
    EXPECT_FALSE(ZoomBoxAccepted(2000.0 / 50, 19.99, 2000, -1000));
    EXPECT_FALSE(ZoomBoxAccepted(0, 500, 2000, -1000));
}

TEST(PlaneModes, StepKeysHalveDoubleAndReset)
{
    ArealModel m;
    m.ModelLength = 2000;
    m.ModelWidth = 1000;
    // Key 3 resets each step to a twentieth of the model's side: 2000 / 20 = 100 and 1000 / 20 =
    // 50. Each press of 1 then halves both, giving 25 and 12.5 after two.
    EXPECT_TRUE(StepKey(m, '3'));
    EXPECT_EQ(m.StepX, 100);
    EXPECT_EQ(m.StepY, 50);
    StepKey(m, '1');
    StepKey(m, '1');
    EXPECT_EQ(m.StepX, 25);
    EXPECT_EQ(m.StepY, 12.5f);
    EXPECT_FALSE(StepKey(m, '4'));
    // Doubling stops before it leaves the single-precision range.
    for (int i = 0; i < 300; ++i)
        StepKey(m, '2');
    EXPECT_TRUE(std::isfinite(m.StepX));
    // Unchecked, 300 doublings of 25 would overflow to infinity. The lower bound shows that
    // doubling goes on until close to the limit and does not stop early.
    EXPECT_GT(m.StepX, FLT_MAX / 4);
}

TEST(PlaneModes, TwentyFourCircleStepsGoOnceRound)
{
    double angle = 0;
    const float xc = 50, yc = 25, r = 30;
    std::pair<float, float> p {};
    for (int k = 1; k <= 24; ++k) {
        // CircleStep advances the caller's angle by 15 degrees and returns the point there, so the
        // first call is already one step past due west.
        p = CircleStep(angle, xc, yc, r);
        EXPECT_NEAR(p.first, xc - std::cos(k * M_PI / 12) * r, 1e-4) << k;
        EXPECT_NEAR(p.second, yc - std::sin(k * M_PI / 12) * r, 1e-4) << k;
    }
    EXPECT_NEAR(p.first, xc - r, 1e-4); // back due west
    p = CircleStep(angle, xc, yc, r);
    // The 25th call leaves one step in the angle, not 25: it starts again after a full round,
    // which keeps rounding errors from piling up over many rounds.
    EXPECT_NEAR(angle, M_PI / 12, 1e-15);
}

TEST(ReadOuts, CentreDistanceAndBoxes)
{
    ArealModel m;
    AddWellAt(m, 0, 0);
    AddWellAt(m, 100, 50);
    m.NameWell(1) = "1w";
    m.WellCount = 2;
    // The first AddWellAt grew the tables from nothing; the well count is what counts.
    const auto [xc, yc] = WellCentre(m);
    const auto [p5, p6] = CentrePanels(xc, yc);
    EXPECT_EQ(p5, "Xc = 50");
    EXPECT_EQ(p6, "Yc = 25");
    const auto [bx, by] = DefXcYc(p5, p6);
    EXPECT_EQ(bx, 50);
    EXPECT_EQ(by, 25);
    // The point (50, 75) lies straight above or below the centre (50, 25), so R is 75 - 25 = 50.
    EXPECT_EQ(DistancePanel(PanelNumber("X = 50", 3), PanelNumber("Y = 75", 3), bx, by), "R = 50");
    // The centre is read back through its seven-digit text.
    EXPECT_EQ(DefXcYc(CentrePanels(1.0f / 3, 2).first, "Yc = ").first, 0.3333333f);
    // A panel text with no number in it reads as 0.
    EXPECT_EQ(DefXcYc("Xc = ", "").second, 0);

    // Panel 3: the distance to boundary line 1 (here y = x), only while there is a boundary.
    m.XBound1 = 0;
    m.YBound1 = 0;
    m.XBound2 = 100;
    m.YBound2 = 100;
    EXPECT_EQ(BoundaryPanel(m, 100, 0), "Z = 0");
    m.BoundaryCode = 4;
    EXPECT_EQ(BoundaryPanel(m, 100, 0), "L = 70.71068"); // 100 / sqrt(2)
    EXPECT_EQ(BoundaryPanel(m, 30, 30), "L = 0");

    // An offset of 0.005 from the centre is shown as no distance at all.
    EXPECT_EQ(DistanceBoxText(50.005f, 25, 50, 25), "0");
    EXPECT_EQ(DistanceBoxText(53, 29, 50, 25), "5");
    // The point is laid off due west, at x = 50 - 30 with y unchanged.
    const auto west = PointAtDistance(50, 25, 30);
    ASSERT_TRUE(west);
    EXPECT_EQ(west->first, 20);
    EXPECT_EQ(west->second, 25);
    // 1e39 is beyond the single-precision range, so no point comes back.
    EXPECT_FALSE(PointAtDistance(50, 25, 1e39));
    EXPECT_EQ(ClampToModel(2500, 0, 2000), 2000);
    EXPECT_EQ(ClampToModel(-3, 0, 2000), 0);
    EXPECT_EQ(CasingHeight(10, 40, 0), 0); // a screen above the section's top
    // A screen 45 long centred at 22.5 reaches exactly to the top, 22.5 - 45 / 2 = 0, which leaves
    // the 5 of the last argument.
    EXPECT_EQ(CasingHeight(22.5f, 45, 5), 5);
}

TEST(ReadOuts, DistanceLineEndsAndLength)
{
    EXPECT_EQ(DistanceText("0", "0", "3", "4"), "5");
    EXPECT_EQ(DistanceText("7", "7", "7", "7"), "0");
    struct Case
    {
        const char* what;
        int button, shift;
        DistanceLine after;
    };
    // The four start values differ from each other and from the clicked point (5, 6), so a
    // coordinate copied from the wrong place shows up.
    const DistanceLine start { 1, 2, 10, 20 };
    // Left moves the first end and the other buttons move the second. Ctrl takes x from the end
    // that stays and Alt takes y from it: left with Ctrl gives X1 = X2 = 10, and right with Alt
    // gives Y2 = Y1 = 2.
    const Case cases[] = {
        { "left", 1, 0, { 5, 6, 10, 20 } },
        { "left with Ctrl: vertical", 1, 2, { 10, 6, 10, 20 } },
        { "left with Alt: horizontal", 1, 4, { 5, 20, 10, 20 } },
        { "left with Shift", 1, 1, { 5, 6, 10, 20 } },
        { "right", 2, 0, { 1, 2, 5, 6 } },
        { "middle", 4, 0, { 1, 2, 5, 6 } },
        { "right with Ctrl", 2, 2, { 1, 2, 1, 6 } },
        { "right with Alt", 2, 4, { 1, 2, 5, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // DefDistanceEnds changes the line in place, so each case needs a fresh copy.
        DistanceLine line = start;
        DefDistanceEnds(line, 5, 6, c.button, c.shift);
        EXPECT_EQ(line.X1, c.after.X1);
        EXPECT_EQ(line.Y1, c.after.Y1);
        EXPECT_EQ(line.X2, c.after.X2);
        EXPECT_EQ(line.Y2, c.after.Y2);
    }
}

} // namespace
} // namespace quelmora::amodel
