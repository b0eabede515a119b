/*
 * Moves a type curve over the plot by keys or a click, and turns the match point found that way
 * into aquifer parameters. ApplyTypeCurveKey keeps shift and step sizes in a ModeValues that
 * carries over from call to call, so the order of the keys in the first test matters.
 * MatchPointParams takes the position with the test's data, updates an AquiferParams in place and
 * returns the texts to display; values it cannot derive keep their previous contents.
 */
#include "app/plot/typematch.h"
#include "core/text/numbertext.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora;
using namespace quelmora::plot;

TEST(TypeMatch, FirstKeyCentresThenKeysSlideTheMatchPoint)
{
    const WorldRange w { -1, 4, 0, 3.5 };
    ModeValues m;
    // The first key puts the match point at the middle of the range, (1.5, 1.75), and then applies
    // its own step of 0.1 to the left, giving 1.4.
    EXPECT_TRUE(ApplyTypeCurveKey(keys::Left, w, m));
    EXPECT_FLOAT_EQ(m.TypeStepX, 0.1F);
    EXPECT_FLOAT_EQ(m.TypeStepY, 0.1F);
    EXPECT_FLOAT_EQ(m.TypeShiftX, 1.4F);
    EXPECT_FLOAT_EQ(m.TypeShiftY, 1.75F);
    EXPECT_TRUE(ApplyTypeCurveKey(keys::Up, w, m));
    EXPECT_FLOAT_EQ(m.TypeShiftY, 1.85F);
    // The result tells whether the curve moved, so a key that just changes the step returns false.
    EXPECT_FALSE(ApplyTypeCurveKey(keys::Digit2, w, m));
    EXPECT_FLOAT_EQ(m.TypeStepX, 0.2F);
    // "3" resets the steps and leaves the curve where it is.
    EXPECT_FALSE(ApplyTypeCurveKey(keys::Digit3, w, m));
    EXPECT_FLOAT_EQ(m.TypeStepX, 0.1F);
    EXPECT_FLOAT_EQ(m.TypeShiftX, 1.4F);
    EXPECT_TRUE(ApplyTypeCurveKey(TypeCurveClick, w, m, 2.5, 0.5));
    EXPECT_FLOAT_EQ(m.TypeShiftX, 2.5F);
    EXPECT_FLOAT_EQ(m.TypeShiftY, 0.5F);
    EXPECT_FALSE(ApplyTypeCurveKey(keys::Enter, w, m));
}

TEST(TypeMatch, ParametersFromTheMatchPointWithGuards)
{
    struct Case
    {
        const char* what;
        double x;
        double y;
        MatchInputs in;
        double t; // previous values are 5, 9 and 7
        double a;
        double b;
        const char* p2;
    };
    // Q / (4 pi) for a rate of 100, the transmissivity at match Y = 0.
    const double t0 = 100 / 12.56637061435916;
    // Transmissivity is the rate factor divided by 10^Y, so Y = 1 gives a tenth of t0. Diffusivity
    // is r^2 / (4 * 10^X): r = 10 and X = 2 give 100 / 400 = 0.25. On the distance plot 10^(2X) /
    // (4t) applies: X = 1 and time 25 give 100 / 100 = 1.
    const Case cases[] = {
        { "Q 100, match Y 0", 0, 0, { "lg(s) - lg(t / r ^ 2)", "Theis" }, t0, 0.25, 7, nullptr },
        { "match Y 1", 0, 1, { "lg(s) - lg(t / r ^ 2)", "Theis" }, t0 / 10, 0.25, 7, nullptr },
        { "r 10, match X 2", 2, 0, { "lg(s) - lg(t)", "Theis", "Single", "Const", 0, 100, 10 }, t0,
            0.25, 7, nullptr },
        { "leaky on distance", 2, 0, { "lg(s) - lg(r)", "Leaky" }, 2 * t0, 9, 100, "--" },
        { "leaky, Y beyond guard", 2, 35, { "lg(s) - lg(r)", "Leaky" }, 5, 9, 100, "--" },
        { "distance, time 0", 1, 0, { "lg(s) - lg(r)", "Theis" }, t0, 9, 7, nullptr },
        { "distance, time 25", 1, 0,
            { "lg(s) - lg(r)", "Theis", "Single", "Const", 0, 100, 0, 0, 0, 0, 25 }, t0, 1, 7,
            nullptr },
        { "X beyond guard", -35, 0, { "lg(s) - lg(t / r ^ 2)", "Theis" }, t0, 9, 7, nullptr },
        { "several wells, constant rates", 0, 0, { "lg(s) - lg(t / r ^ 2)", "Theis", "Multi" },
            t0 / 100, 0.25, 7, nullptr },
        { "unconfined", 0, 0, { "lg(s*) - lg(t / r ^ 2)", "Unconf" }, 2 * t0, 0.25, 7, nullptr },
        { "point source, distance 0", 0, 0, { "lg(s) - lg(t)", "Point" }, 5, 0, 7, nullptr },
        { "point source, distance 2", 0, 0,
            { "lg(s) - lg(t)", "Point", "Single", "Const", 0, 100, 10, 2 }, t0 / 2, 1, 7, nullptr },
        { "line source, screen 0", 0, 0, { "lg(s) - lg(t)", "Line" }, 5, 0, 7, nullptr },
        { "line source, screen 2", 0, 0,
            { "lg(s) - lg(t)", "Line", "Single", "Const", 1, 100, 0, 0, 2 }, t0 / 4, 0, 7,
            nullptr },
    };
    for (Case c : cases) {
        // The row is a copy, so rows that leave the rate out can be given 100 here.
        if (c.in.Rate == 0)
            c.in.Rate = 100;
        AquiferParams p;
        p.Transmissivity = 5;
        p.Diffusivity = 9;
        p.LeakageFactor = 7;
        const MatchReadouts r = MatchPointParams(c.x, c.y, c.in, p);
        EXPECT_NEAR(p.Transmissivity, c.t, 1E-6 * c.t) << c.what;
        // The added 1 keeps the tolerance above zero for the rows that expect a diffusivity of 0.
        EXPECT_NEAR(p.Diffusivity, c.a, 1E-6 * (c.a + 1)) << c.what;
        EXPECT_NEAR(p.LeakageFactor, c.b, 1E-6 * c.b) << c.what;
        EXPECT_EQ(r.P2, c.p2 ? std::string(c.p2) : text::GeneralNumberText(p.Diffusivity))
            << c.what;
        EXPECT_EQ(r.LeakageFactor.empty(), c.p2 == nullptr) << c.what;
    }
    AquiferParams p;
    EXPECT_EQ(
        MatchPointParams(0, 0, { "lg(s) - lg(t / r ^ 2)", "Theis", "Single", "Const", 0, 100 }, p)
            .P1,
        "7.957747");
}
