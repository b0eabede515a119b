/*
 * Checks the pure choice of graph method from a plot name and a scheme key, and the step sizes for
 * entering a line, with literal inputs and no session.
 */
#include "app/plot/graphmethod.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora::plot;

TEST(GraphMethod, MethodFollowsPlotKindThenScheme)
{
    struct Case
    {
        const char* plot;
        const char* scheme;
        const char* method;
        bool hline;
        bool typeCurve;
        // True in the rows plotted against lg(r) or 1 / d, but not against "well"; independent of
        // the method, since both "Type" and "Line" rows set it.
        bool timeList;
    };
    // "Theis-I" gives "HLine" on "s - lg(t)" but "Line" on "s - lg(t / r ^ 2)"; an unknown plot
    // falls back to "Line" with every flag false.
    const Case cases[] = {
        { "s - lg(t)", "Theis-I", "HLine", true, false, false },
        { "s - lg(t)", "Theis", "Line", false, false, false },
        { "s - lg(t)", "Leaky-3", "HLine", true, false, false },
        { "s - lg(t)", "Point sink", "HLine", true, false, false },
        { "s - lg(t)", "", "Line", false, false, false },
        { "s - lg(t / r ^ 2)", "Theis-I", "Line", false, false, false },
        { "(s1 - s2) - lg(t)", "Theis", "HLine", true, false, false },
        { "(s1* - s2*) - lg(t)", "", "HLine", true, false, false },
        { "lg(s) - lg(t)", "Theis-I", "Type", false, true, false },
        { "lg(s) - lg(r)", "Leaky", "Type", false, true, true },
        { "s - lg(r)", "Theis-I", "Line", false, false, true },
        { "s - 1 / d", "Theis", "Line", false, false, true },
        { "s - well", "Theis", "Line", false, false, false },
        { "no such plot", "Theis-I", "Line", false, false, false },
    };
    for (const Case& c : cases) {
        const MethodChoice m = ChooseMethod(c.plot, c.scheme);
        // EXPECT failures don't stop the loop, so this label tells which row failed.
        const std::string at = std::string(c.plot) + " / " + c.scheme;
        EXPECT_EQ(m.MethodName, c.method) << at;
        EXPECT_EQ(m.HLineMode, c.hline) << at;
        EXPECT_EQ(m.TypeCurve, c.typeCurve) << at;
        EXPECT_EQ(m.TimeList, c.timeList) << at;
    }
}

TEST(GraphMethod, EntryStepsAreATenthOfTheRanges)
{
    // X spans -2 to 3, so 5 / 10 = 0.5; Y spans 0.5 to 1.5, so 1 / 10 = 0.1.
    const LineSteps s = EntryLineSteps(-2, 3, 0.5, 1.5);
    EXPECT_DOUBLE_EQ(s.X, 0.5);
    EXPECT_DOUBLE_EQ(s.Y, 0.1);
}
