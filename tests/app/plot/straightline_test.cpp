/*
 * Checks the straight line laid over a plot: where it first stands, how keys move its two ends,
 * and which slope, intercept and readout texts come from it. ApplyLineKey changes the ends and the
 * step sizes in place, so some tests chain calls on the same variables to show what carries over.
 * Elsewhere the scheme and plot names steer the result: the starting position, the sign of the
 * slope and the choice of parameters shown depend on those strings.
 */
#include "app/plot/plotmodes.h"
#include "app/plot/straightline.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora::plot;

namespace {

const WorldRange World { 0, 10, 0, 5 };

// The key only labels a failure; callers without a key pass a running number instead.
void ExpectEnds(const LineEnds& got, const LineEnds& want, int key)
{
    EXPECT_NEAR(got.X1, want.X1, 1E-12) << key;
    EXPECT_NEAR(got.X2, want.X2, 1E-12) << key;
    EXPECT_NEAR(got.Y1, want.Y1, 1E-12) << key;
    EXPECT_NEAR(got.Y2, want.Y2, 1E-12) << key;
}

} // namespace

TEST(StraightLine, KeysMoveTheEndsAndAHorizontalLineOnlyShifts)
{
    const LineEnds start { 2, 8, 1, 4 };
    struct Case
    {
        int key;
        LineEnds sloped; // after the key on a "Line"
        LineEnds level; // after the key on an "HLine" (same start)
        bool place;
    };
    // PageUp and PageDown move the second end's Y, Home and End the first end's, and a horizontal
    // line ignores all four because they would tilt it. Digit0 puts the first end at (0, 0), the
    // lower corner of World. The pad keys keep the line on its course: the slope is 3 / 6 = 0.5,
    // so 1 in X goes with 0.5 in Y. A false result goes with ends left as they were.
    const Case cases[] = {
        { keys::PageUp, { 2, 8, 1, 4.5 }, start, true },
        { keys::PageDown, { 2, 8, 1, 3.5 }, start, true },
        { keys::Home, { 2, 8, 1.5, 4 }, start, true },
        { keys::End, { 2, 8, 0.5, 4 }, start, true },
        { keys::Left, { 1, 7, 1, 4 }, { 1, 7, 1, 4 }, true },
        { keys::Right, { 3, 9, 1, 4 }, { 3, 9, 1, 4 }, true },
        { keys::Up, { 2, 8, 1.5, 4.5 }, { 2, 8, 1.5, 4.5 }, true },
        { keys::Down, { 2, 8, 0.5, 3.5 }, { 2, 8, 0.5, 3.5 }, true },
        { keys::Digit0, { 0, 8, 0, 4 }, start, true },
        { keys::Pad0, { 0, 8, 0, 4 }, start, true },
        { keys::PadPlus, { 1, 9, 0.5, 4.5 }, { 1, 9, 0.5, 4.5 }, true },
        { keys::PadMinus, { 3, 7, 1.5, 3.5 }, { 3, 7, 1.5, 3.5 }, true },
        { keys::Refresh, start, start, false },
        { keys::Esc, start, start, false },
    };
    for (const Case& c : cases) {
        for (const bool horizontal : { false, true }) {
            LineEnds e = start;
            if (horizontal && (c.key == keys::PadPlus || c.key == keys::PadMinus))
                continue; // the start is sloped; stretching a level line is below
            // The call may change both the ends and the steps, so each case starts from fresh
            // copies.
            LineStepSizes steps { 1, 0.5 };
            EXPECT_EQ(ApplyLineKey(c.key, horizontal, World, e, steps), c.place) << c.key;
            ExpectEnds(e, horizontal ? c.level : c.sloped, c.key);
        }
    }
}

TEST(StraightLine, StretchingGoesBackAndLeavesAVerticalLineAlone)
{
    LineStepSizes steps { 0.7, 0.5 };
    const LineEnds sloped { 2, 8, 1, 4 };
    LineEnds e = sloped;
    ApplyLineKey(keys::PadPlus, false, World, e, steps);
    ApplyLineKey(keys::PadMinus, false, World, e, steps);
    ExpectEnds(e, sloped, keys::PadMinus);

    const LineEnds level { 2, 8, 3, 3 };
    e = level;
    ApplyLineKey(keys::PadPlus, true, World, e, steps);
    ExpectEnds(e, { 1.3, 8.7, 3, 3 }, keys::PadPlus);

    // With X1 equal to X2 there is no finite slope to stretch along, so the ends stay put, yet the
    // key still counts as handled and returns true.
    const LineEnds vertical { 4, 4, 1, 3 };
    for (const int key : { keys::PadPlus, keys::PadMinus }) {
        e = vertical;
        EXPECT_TRUE(ApplyLineKey(key, false, World, e, steps));
        ExpectEnds(e, vertical, key);
    }
}

TEST(StraightLine, StepKeysHalveDoubleAndReset)
{
    LineEnds e { 2, 8, 1, 4 };
    // Starting from zero steps shows that Digit3 takes them from World, a tenth of each range: 10
    // / 10 = 1 and 5 / 10 = 0.5. Digit1 then halves them to 0.5 and 0.25, and two Digit2 presses
    // double them to 2 and 1.
    LineStepSizes steps { 0, 0 };
    ApplyLineKey(keys::Digit3, true, World, e, steps);
    EXPECT_DOUBLE_EQ(steps.X, 1);
    EXPECT_DOUBLE_EQ(steps.Y, 0.5);
    ApplyLineKey(keys::Digit1, false, World, e, steps);
    EXPECT_DOUBLE_EQ(steps.X, 0.5);
    ApplyLineKey(keys::Digit2, false, World, e, steps);
    ApplyLineKey(keys::Digit2, false, World, e, steps);
    EXPECT_DOUBLE_EQ(steps.X, 2);
    EXPECT_DOUBLE_EQ(steps.Y, 1);
    ExpectEnds(e, { 2, 8, 1, 4 }, keys::Digit3);
}

TEST(StraightLine, DefaultEndsRiseOrFallANinthInside)
{
    // A ninth of the range is 1 in X and 2 in Y, so the ends stand at 1 and 8, and at 2 and 16.
    // The last two plots swap the Y values to get a falling line.
    const WorldRange w { 0, 9, 0, 18 };
    ExpectEnds(DefaultLineEnds("s - lg(t)", w), { 1, 8, 2, 16 }, 0);
    ExpectEnds(DefaultLineEnds("(s / Q) - lg(r)", w), { 1, 8, 16, 2 }, 1);
    ExpectEnds(DefaultLineEnds("s - lg(t - t0)", w), { 1, 8, 16, 2 }, 2);
}

TEST(StraightLine, SlopeSignAndTinyGuards)
{
    struct Case
    {
        LineEnds ends;
        const char* scheme;
        const char* plot;
        double c;
        double a;
    };
    // The line from (0, 5) to (2, 1) has slope -4 / 2 = -2; certain pairs of scheme and plot turn
    // it to 2, while the intercept stays 5. A vertical or level line gets the slope 1E-8F, and the
    // intercept follows from the second end: 4 - 3 * 1E-8F. An intercept of exactly 0 also becomes
    // 1E-8F. The float constant is widened to double because a double 1E-8 is a slightly different
    // number.
    const Case cases[] = {
        { { 0, 2, 5, 1 }, "Theis", "s - lg(r)", 2, 5 },
        { { 0, 2, 5, 1 }, "Leaky", "s - lg(r)", -2, 5 },
        { { 0, 2, 5, 1 }, "Theis-II", "s - lg(r')", 2, 5 },
        { { 0, 2, 5, 1 }, "Theis-II-II", "s - lg(r')", 2, 5 },
        { { 0, 2, 5, 1 }, "Theis-I-II", "s - lg(r')", -2, 5 },
        { { 0, 2, 5, 1 }, "Unconf", "s* - lg(r)", 2, 5 },
        { { 0, 2, 5, 1 }, "Unconf", "s - lg(r)", -2, 5 },
        { { 3, 3, 1, 4 }, "Theis", "s - lg(t)", 1E-8F, 4 - 3 * double(1E-8F) },
        { { 1, 3, 2, 6 }, "Theis", "s - lg(t)", 2, 1E-8F },
        { { 1, 3, 2, 2 }, "Theis", "s - lg(t)", 1E-8F, 2 - 3 * double(1E-8F) },
    };
    for (const Case& c : cases) {
        const SlopeIntercept s = LineSlopeIntercept(c.ends, c.scheme, c.plot);
        EXPECT_DOUBLE_EQ(s.C, c.c) << c.scheme << " " << c.plot;
        EXPECT_DOUBLE_EQ(s.A, c.a) << c.scheme << " " << c.plot;
    }
    EXPECT_TRUE(LineIndexIsTime("s - 1 / d"));
    EXPECT_FALSE(LineIndexIsTime("s - lg(t)"));
}

TEST(StraightLine, ReadoutsShowParametersOrDashesOrKeepTheLabel)
{
    // Four different values, so that a readout's text tells which parameter it came from.
    quelmora::AquiferParams p;
    p.Transmissivity = 12.5F;
    p.Diffusivity = 0.25F;
    p.Diffusivity2 = 3;
    p.TransmissivitySum = 40;
    struct Case
    {
        // The four flags that may end the context stand for 12.5, 40, 0.25 and 3, in that order: {
        // true, false, true, false } on "Theis" shows 12.5 and 0.25 and dashes the 40. Leaving the
        // flags out shows the values, whereas an explicit {} means that nothing was derived.
        LineReadoutContext c;
        const char* p1; // nullptr: the label keeps its text
        const char* p2;
        const char* p3;
    };
    const Case cases[] = {
        { { "Theis", "s - lg(t)" }, "12.5", "0.25", nullptr },
        { { "Theis-I", "s - lg(t)", true }, "12.5", "--", nullptr },
        { { "Theis-I", "s - lg(r')" }, "12.5", "--", nullptr },
        { { "Theis", "s - lg(t')", false, 1 }, "12.5", "0.25", "40" },
        { { "Theis", "s - lg(t')", false, 1, "Multi" }, "12.5", "--", nullptr },
        { { "Theis-II", "s - lg(t')", false, 1 }, "12.5", "--", nullptr },
        { { "Theis-I-II", "s - lg(r')" }, "12.5", "--", nullptr },
        { { "Unconf", "s* - lg(t')", false, 1 }, "12.5", "--", nullptr },
        { { "Unconf", "s* - lg(t')", false, 2 }, "12.5", "0.25", nullptr },
        { { "Theis", "s - lg(t - t0)", false, 4 }, "12.5", "--", nullptr },
        { { "HeteroLine", "s - lg(t)", false, 0, "Single", 1 }, "40", "3", nullptr },
        { { "HeteroLine", "s - lg(t)", false, 0, "Single", 2 }, "40", "--", nullptr },
        { { "LeakyUnconst", "s - lg(t)" }, "40", nullptr, nullptr },
        // A value the line did not derive reads "--", whatever the parameters hold.
        { { "Leaky", "s - lg(t)", false, 0, "Single", 0, { true, false, false, false } }, "12.5",
            "--", nullptr },
        { { "Theis", "s - lg(t')", false, 1, "Single", 0, { true, false, true, false } }, "12.5",
            "0.25", "--" },
        { { "Theis", "s - lg(t)", false, 0, "Single", 0, {} }, "--", "--", nullptr },
        { { "HeteroLine", "s - lg(t)", false, 0, "Single", 1, { false, false, true, false } }, "--",
            "--", nullptr },
        { { "LeakyUnconst", "s - lg(t)", false, 0, "Single", 0, { true, false, true, true } }, "--",
            nullptr, nullptr },
        // The slug test derives k alone and has no second row.
        { { "Slug test", "lg(s0 / s) - t" }, "12.5", nullptr, nullptr },
    };
    // An empty optional and "--" are different results: the first leaves the label alone, the
    // second overwrites it. An empty optional never equals an expected text.
    const auto same = [](const std::optional<std::string>& got, const char* want) {
        return want == nullptr ? !got.has_value() : got == std::string(want);
    };
    for (const Case& c : cases) {
        const LineReadouts r = LineReadoutTexts(p, c.c);
        const std::string at = std::string(c.c.SchemeKey) + " " + std::string(c.c.PlotName);
        EXPECT_TRUE(same(r.P1, c.p1)) << at;
        EXPECT_TRUE(same(r.P2, c.p2)) << at;
        EXPECT_TRUE(same(r.P3, c.p3)) << at;
    }
}

TEST(StraightLine, FirstLineComesFromThePlotKind)
{
    struct Case
    {
        const char* plot;
        bool horizontal;
        bool rateDelay;
        LineStart start;
        bool diagonal;
    };
    // The horizontal flag outranks the fit: "s - lg(t)" starts at HorizontalAtLast with it and at
    // FitTime without. In the same way rateDelay turns "s - lg(t')" from FitTime to Default. The
    // diagonal is a separate answer, expected here for the two "s*" plots.
    const Case cases[] = {
        { "(s1 - s2) - lg(t)", true, false, LineStart::HorizontalAtTop, false },
        { "s - lg(t)", true, false, LineStart::HorizontalAtLast, false },
        { "s - lg(t)", false, false, LineStart::FitTime, false },
        { "s* - lg(t)", false, false, LineStart::FitTime, true },
        { "s - lg(t')", false, true, LineStart::Default, false },
        { "s - lg(t')", false, false, LineStart::FitTime, false },
        { "s* - lg(t / r ^ 2)", false, false, LineStart::FitComposite, true },
        { "s - 1 / d", false, false, LineStart::FitDistance, false },
        { "lg(s0 / s) - t", false, false, LineStart::LowerCorner, false },
        { "s - well", false, false, LineStart::Default, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialLineStart(c.plot, c.horizontal, c.rateDelay), c.start) << c.plot;
        EXPECT_EQ(StartsOnDiagonal(c.plot, c.horizontal), c.diagonal) << c.plot;
    }
}
