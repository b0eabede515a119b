/*
 * Table-driven checks of the plot screen's logic: mode and help topic, time stepping, arrow and
 * list navigation, line parameters, click picking, pointer readouts, switching points and reading
 * cell text. Most cases pass plain values to free functions and compare results, so they need no
 * window and share no state. The exception is the point-switching test, which works on one fixture
 * session and changes it step by step, so its calls depend on their order. Time and well numbers
 * start at 1 here, which leaves 0 free to mean none.
 */
#include "app/plot/plotmodes.h"
#include "tests/app/plot/plotfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace quelmora;
using namespace quelmora::plot;

TEST(PlotModes, ModeAndHelpTopicFollowTheShownOverlays)
{
    struct Case
    {
        Overlays o;
        PlotKind kind;
        PlotMode mode;
        int topic;
    };
    // The flags are positional, so reordering the fields of Overlays would silently change these
    // rows. The first flag alone gives a limit line; together with the second it gives value
    // reading. With no flags set the mode is None and the topic depends on the plot kind.
    const Case cases[] = {
        { { true, true }, PlotKind::S_LgT, PlotMode::ValueReading, 2480 },
        { { false, false, true }, PlotKind::S_LgT, PlotMode::StraightLine, 2522 },
        { { false, false, false, true }, PlotKind::S_LgT, PlotMode::FreeLine, 2526 },
        { { true, false }, PlotKind::S_LgT, PlotMode::LimitLine, 2514 },
        { { false, false, false, false, true, true }, PlotKind::LgS_LgT, PlotMode::TypeCurve,
            2524 },
        // The match-point cross means a type curve only on the log-log kinds.
        { { false, false, false, false, true, true }, PlotKind::S_LgT, PlotMode::None, 2524 },
        { {}, PlotKind::Q_T, PlotMode::None, 2470 },
        { {}, PlotKind::S_LgR, PlotMode::None, 2400 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModeOf(c.o, c.kind), c.mode) << c.topic;
        EXPECT_EQ(HelpTopic(c.o, c.kind), c.topic);
    }
}

TEST(PlotModes, TimeStepsStopOnTimePlotsAndWrapOverShownTimesOnDistancePlots)
{
    const std::vector<bool> shown = { false, true, false, true, false }; // times 1..5
    // Times count from 1 but the vector from 0. StepTime must therefore ask only about 1 to 5: a
    // query for time 0 would index outside the vector.
    const auto isShown = [&](int j) { return shown[static_cast<size_t>(j - 1)]; };
    struct Case
    {
        int current;
        int step;
        bool distance;
        int expected;
    };
    const Case cases[] = {
        { 1, -1, false, 1 }, { 5, 1, false, 5 }, { 3, 1, false, 4 },
        { 4, 1, true, 2 }, // 5 skipped, wrapped to 1, skipped
        { 2, -1, true, 4 }, { 0, 1, true, 2 }, // the start of a distance plot: the first shown time
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepTime(c.current, 5, c.step, c.distance, isShown), c.expected)
            << c.current << " " << c.step << " " << c.distance;
    // No shown time at all: the walk ends after one round and the time stays.
    EXPECT_EQ(StepTime(3, 5, 1, true, [](int) { return false; }), 3);

    // The four arrows form one cycle, Right to Down to Left to Up to Right, so the mapping is not
    // its own inverse and must be applied once per key press. Other keys pass through.
    EXPECT_EQ(RemapDistanceArrow(keys::Right), keys::Down);
    EXPECT_EQ(RemapDistanceArrow(keys::Left), keys::Up);
    EXPECT_EQ(RemapDistanceArrow(keys::Down), keys::Left);
    EXPECT_EQ(RemapDistanceArrow(keys::Up), keys::Right);
    EXPECT_EQ(RemapDistanceArrow(keys::Enter), keys::Enter);
    EXPECT_EQ(WrapListIndex(0, 3, -1), 2);
    EXPECT_EQ(WrapListIndex(2, 3, 1), 0);
    EXPECT_EQ(WrapListIndex(1, 3, 1), 2);
    // An empty list has no valid index, hence -1 instead of a wrapped value.
    EXPECT_EQ(WrapListIndex(0, 0, 1), -1);
}

TEST(PlotModes, FreeLineParameters)
{
    struct Case
    {
        float x1, y1, x2, y2;
        PlotKind kind;
        float rate;
        const char *c, *ay, *ax, *t;
    };
    // Row two: the slope is (0 - 1.5) / (2 - 1) = -1.5, the line meets x = 0 at 3 and y = 0 at 2.
    // Its T is 0.366 * 100 / 1.5 = 24.4, with the sign of the slope dropped; the next row gives
    // 0.183 * 100 / 1 = 18.3. Values that would need a division by zero stay empty.
    const Case cases[] = {
        { 1, 2, 3, 6, PlotKind::LgS_LgT, 100, "2", "0", "0", "" },
        { 1, 1.5f, 2, 0, PlotKind::S_LgR, 100, "-1.5", "3", "2", "24.4" },
        { 1, 0, 2, 1, PlotKind::S_LgT, 100, "1", "-1", "1", "18.3" },
        { 2, 1, 2, 5, PlotKind::S_LgT, 100, "", "", "2", "" }, // vertical
        { 1, 4, 3, 4, PlotKind::S_LgT, 100, "0", "4", "", "" }, // horizontal
    };
    for (const Case& c : cases) {
        const FreeLineTexts p = ParamForLine(c.x1, c.y1, c.x2, c.y2, c.kind, c.rate);
        EXPECT_EQ(p.C, c.c);
        EXPECT_EQ(p.Ay, c.ay);
        EXPECT_EQ(p.Ax, c.ax);
        EXPECT_EQ(p.T, c.t);
    }
    EXPECT_FALSE(ParamForLine(1, 2, 3, 6, PlotKind::LgS_LgT, 100).ShowsT);
    EXPECT_TRUE(ParamForLine(1, 2, 3, 6, PlotKind::S_LgTr2, 100).ShowsT);
}

TEST(PlotModes, PickingTurnsTheClickIntoATimeOrDistanceAndTiesKeepTheFirst)
{
    PickGeometry g;
    g.R = 10;
    g.Dz = 0;
    g.Tp = 2;
    g.N = 2;
    g.Treatment = 1;
    // Each kind undoes its own x axis: 10^0 * 10^2 = 100 here, then 3^2 = 9. For recovery, a ratio
    // of 3 with Tp = 2 gives 2 / (3 - 1) = 1, and for the shifted time 10^0 + 2 = 3.
    EXPECT_DOUBLE_EQ(PickedValue(PlotKind::S_LgTr2, 0.0f, g), 100.0);
    EXPECT_DOUBLE_EQ(PickedValue(PlotKind::S_TPowerN, 3.0f, g), 9.0);
    EXPECT_NEAR(PickedValue(PlotKind::S_LgTRecovery, std::log10(3.0f), g), 1.0, 1e-6);
    EXPECT_NEAR(PickedValue(PlotKind::S_LgTMinusT0, 0.0f, g), 3.0, 1e-12);
    EXPECT_NEAR(PickedValue(PlotKind::S_InvD, 0.1f, g), 10.0, 1e-5);
    EXPECT_DOUBLE_EQ(PickedValue(PlotKind::Q_T, 5.0f, g), 5.0);
    EXPECT_EQ(PickRuleOf(PlotKind::S_LgR), PickRule::NearestWellDistance);
    EXPECT_EQ(PickRuleOf(PlotKind::S_Well), PickRule::NearestPlottedWell);
    EXPECT_EQ(PickRuleOf(PlotKind::S1OverS2_F1OverF2), PickRule::Ignored);

    const std::vector<std::pair<int, double>> wells = { { 2, 30 }, { 4, 10 }, { 5, 10 } };
    // Wells 4 and 5 are equally near, so the earlier entry wins. The result is the well number
    // from the pair, not the position in the vector. For 21 the gaps are 9 and 11, which picks
    // well 2.
    EXPECT_EQ(NearestIndex(wells, 10.0), 4);
    EXPECT_EQ(NearestIndex(wells, 21.0), 2);
    EXPECT_EQ(NearestIndex({}, 1.0), 0);
}

TEST(PlotModes, PointerReadoutsAndTimeUnits)
{
    const auto p = PointerReadouts(PlotKind::S_LgT, 1.0f, 0.5f, 1, true);
    EXPECT_EQ(p[0], "x = 1");
    EXPECT_EQ(p[1], "y = 0.5");
    EXPECT_EQ(p[2], "t = 10 day");
    EXPECT_EQ(p[3], "s = 0.5 m");
    // 10^40 is beyond the range of a float, so the time readout is blank.
    EXPECT_EQ(PointerReadouts(PlotKind::S_LgT, 40.0f, 0.5f, 1, true)[2], "");
    EXPECT_EQ(PointerReadouts(PlotKind::LgS_LgR, 2.0f, 1.0f, 1, false)[2], "r = 100 м");
    EXPECT_EQ(PointerReadouts(PlotKind::LgS_LgR, 2.0f, 1.0f, 1, false)[3], "s = 10 м");
    EXPECT_EQ(PointerReadouts(PlotKind::Q_T, 2.0f, 300.0f, 1, true)[3], "Q = 300 m3/day");
    EXPECT_EQ(PointerReadouts(PlotKind::S_TPowerN, 3.0f, 1.0f, 2, true)[2], "t = 9 day");
    // A power that is not whole is used as it is.
    EXPECT_EQ(PointerReadouts(PlotKind::S_TPowerN, 4.0f, 1.0f, 0.5f, true)[2], "t = 2 day");
    EXPECT_EQ(PointerReadouts(PlotKind::S1OverS2_F1OverF2, 3.0f, 1.0f, 2, true)[3], "");

    EXPECT_EQ(ShowTimeInUnits("t = 0.5 day", 1, true), "t = 12 h");
    EXPECT_EQ(ShowTimeInUnits("t = 0.5 day", 2, true), "t = 720 m");
    EXPECT_EQ(ShowTimeInUnits("t = 0.5 day", 3, false), "t = 43200 с");
    EXPECT_EQ(ShowTimeInUnits("t = 0.5 day", 4, true), "t = 0.5 day");
    // Only a time readout is converted; here the m means metres and must stay.
    EXPECT_EQ(ShowTimeInUnits("r = 5 m", 1, true), "r = 5 m");

    EXPECT_TRUE(ZoomBoxAccepted(10, 10, 500, 400));
    EXPECT_FALSE(ZoomBoxAccepted(9, 10, 500, 400));
    EXPECT_FALSE(ZoomBoxAccepted(0, 0, 500, 400)); // dragged to the left or upwards
}

TEST(PlotModes, SwitchingPointsLeavesMissingValuesAndOtherWellsAlone)
{
    Session s = quelmora::testing::PlotFixture();
    TestData& t = s.Test;
    // Well 2 misses time 2.
    EXPECT_EQ(SwitchRange(t, 2, 1, 4, false), (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ(t.PointFlags(2, 2), 0);
    EXPECT_EQ(SwitchRange(t, 2, 4, 1, true), (std::vector<int> { 4, 3, 1 }));
    EXPECT_EQ(t.PointFlags(2, 2), 0) << "a missing value is never switched on";
    EXPECT_FALSE(SwitchPoint(t, 2, 2, true));
    // Time 1 of well 1 stays off from here on, and the first SwitchNext check below relies on it.
    EXPECT_EQ(SwitchRange(t, 1, 1, 1, false), (std::vector<int> { 1 }));
    EXPECT_EQ(t.PointFlags(1, 2), 1);
    EXPECT_EQ(t.PointFlags(3, 1), 1);
    // The next point to switch, from the current time on.
    EXPECT_EQ(SwitchNext(t, 1, 1, true), 1);
    EXPECT_EQ(SwitchNext(t, 1, 2, true), 0) << "nothing off after time 2";
    // The search includes its starting time, but time 2 is missing for this well, so the first
    // point that can be switched off is 3.
    EXPECT_EQ(SwitchNext(t, 2, 2, false), 3);
}

TEST(PlotModes, ACellTakesOneWholeNumberOnly)
{
    // Reading stops at the first character that cannot continue the number, so a comma ends it and
    // is not a decimal sign: "2,5" gives 2. Text with no leading number gives no value instead of
    // zero.
    const std::pair<const char*, std::optional<float>> cases[] = {
        { "1.5", 1.5f },
        { " -2 ", -2.0f },
        { "1E-3", 1e-3f },
        { "abc", std::nullopt },
        { "1,2", 1.0f },
        { "2,5", 2.0f },
        { "12abc", 12.0f },
        { ".5", 0.5f },
        { "-", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CellNumber(text), expected) << text;
}
