/*
 * Runs GetDifferenceWells over patterns of shown and hidden wells, with and without inversion, and
 * checks which two well numbers it gives.
 */
#include "app/plot/pairwells.h"

#include <gtest/gtest.h>

using namespace quelmora;

TEST(PairWells, FirstTwoShownWells)
{
    struct Case
    {
        const char* shown; // one letter per well: x shown
        bool inverted;
        int first;
        int second;
    };
    // With one well shown both numbers are equal: ..x.. gives 1 and 1, inverted 3 and 3.
    const Case cases[] = {
        { ".x.x.", false, 2, 4 },
        { ".x.x.", true, 4, 2 },
        { "..x..", false, 1, 1 },
        { "..x..", true, 3, 3 },
        { ".....", false, 1, 1 },
        { ".....", true, 1, 1 },
        { "xxxxx", false, 1, 2 },
        { "", false, 1, 1 },
    };
    for (const Case& c : cases) {
        TestData test;
        const std::string shown = c.shown;
        test.ObsCount = static_cast<int16_t>(shown.size());
        test.ObsNames.Redim(test.ObsCount);
        test.ObsNamesShown.Redim(test.ObsCount);
        for (int i = 1; i <= test.ObsCount; ++i) {
            test.ObsNames(i) = "W" + std::to_string(i);
            // A hidden well keeps its name in ObsNames and has an empty shown name.
            if (shown[static_cast<size_t>(i - 1)] == 'x')
                test.ObsNamesShown(i) = test.ObsNames(i);
        }
        // No row expects -1, so an output left unset fails.
        int first = -1, second = -1;
        plot::GetDifferenceWells(test, c.inverted, first, second);
        EXPECT_EQ(first, c.first) << c.shown << c.inverted;
        EXPECT_EQ(second, c.second) << c.shown << c.inverted;
    }
}
