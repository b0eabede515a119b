/*
 * Checks two lookups on plot title strings: one puts an axis title with a unit into English or
 * Russian, the other turns a plot kind into a Russian descriptive title. Both match the whole
 * string and hand back text they do not know unchanged, so a title typed by the user survives a
 * language switch.
 */
#include "app/plot/plottitles.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora::plot;

TEST(PlotTitles, UnitTitlesFollowTheLanguageAndOthersStay)
{
    // The input may be in either language: "s, м" and "s, m" both give "s, m" for English and "s,
    // м" for Russian.
    const struct
    {
        const char *title, *english, *russian;
    } cases[] = {
        { "s, м", "s, m", "s, м" },
        { "s, m", "s, m", "s, м" },
        { "Q, м3/сут", "Q, m3/day", "Q, м3/сут" },
        { "t, day", "t, day", "t, сут" },
        { "r, м", "r, m", "r, м" },
        { "lg(t)", "lg(t)", "lg(t)" },
        { "s, м ", "s, м ", "s, м " }, // a title typed by the user
        { "Drawdown, м", "Drawdown, м", "Drawdown, м" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleInLanguage(c.title, true), c.english) << c.title;
        EXPECT_EQ(TitleInLanguage(c.title, false), c.russian) << c.title;
    }
}

TEST(PlotTitles, DescriptiveTitleByExactPlotKind)
{
    const struct
    {
        const char *plot, *title;
    } cases[] = {
        { "s* - lg(t)", "График временного прослеживания" },
        { "s - lg(r)", "График площадного прослеживания" },
        { "lg(s*) - lg(t / r ^ 2)", "Билогарифмический график комбинированного прослеживания" },
        { "(s1* - s2*) - lg(t)", "График разности понижений" },
        { "(s1 / s2) - (f1 / f2)", "График отношения понижений для способа биссектрисы" },
        { "Q - t", "График расхода" }, { "s - t", "s - t" }, // no title of its own
        { "s - lg(t) ", "s - lg(t) " }, // compared exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescriptiveTitle(c.plot), c.title) << c.plot;
}
