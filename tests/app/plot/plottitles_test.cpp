#include "app/plot/plottitles.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora::plot;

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
