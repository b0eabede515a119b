/*
 * Pins the numbers and exact caption text of the unit popups for time, flow rate, distance and
 * drawdown. The tests start with the raw factors, go on to popups that show one value in several
 * units, and end with popups that convert typed text by the chosen line. Captions are compared as
 * whole strings in English (true) or Russian (false), so a change in spacing, rounding or wording
 * fails here.
 */
#include "app/dialogs/units.h"

#include <gtest/gtest.h>

using namespace quelmora;
using platform::PopupLine;
using platform::PopupLines;

TEST(Units, Factors)
{
    // Each factor is how many of that unit make one day, from seconds at 0 to days at 3; an index
    // outside that range gives 0.
    const std::pair<int, int32_t> time[]
        = { { 0, 86400 }, { 1, 1440 }, { 2, 24 }, { 3, 1 }, { 4, 0 }, { -1, 0 } };
    for (const auto& [index, factor] : time)
        EXPECT_EQ(TimeUnitFactor(index), factor) << index;
    EXPECT_EQ(RateUnitFactor(0), 1.0);
    EXPECT_EQ(RateUnitFactor(3), 1.0 / 86400);
    EXPECT_EQ(RateUnitFactor(7), 1000.0 / 86400);
    EXPECT_EQ(RateUnitFactor(8), 0.0);
    EXPECT_EQ(RateUnitFactor(-1), 0.0);
}

TEST(Units, DisplayPopups)
{
    EXPECT_EQ(TimeUnitsPopupLines(1.5, true),
        (PopupLines { { M1_d, "t = 1.5 days" }, { M1_h, "t = 36 hours" },
            { M1_min, "t = 2160 minutes" }, { M1_s, "t = 129600 seconds" },
            { M1_lgt, "lg(t) = 0.1760913" }, { M1_lnt, "ln(t) = 0.4054651" } }));
    // Zero has no logarithm, so both log lines show a dash while the linear lines still print a
    // number.
    const auto zero = TimeUnitsPopupLines(0, false);
    EXPECT_EQ(zero[0].caption, "t = 0 сут");
    EXPECT_EQ(zero[4].caption, "lg(t) = -");
    EXPECT_EQ(zero[5].caption, "ln(t) = -");
    EXPECT_EQ(TimeUnitsPopupLines(1000, true)[3].caption, "t = 8.64E+07 seconds");

    // 864 / 86400 gives 0.01 m ^ 3 / s, and times 1000 gives 10 l / s.
    EXPECT_EQ(RateUnitsPopupLines(864, true),
        (PopupLines { { 1, "Q = 864 m ^ 3 / day" }, { 2, "Q = 36 m ^ 3 / h" },
            { 3, "Q = 0.6 m ^ 3 / m" }, { 4, "Q = 0.01 m ^ 3 / s" }, { 5, "Q = 864000 l / day" },
            { 6, "Q = 36000 l / h" }, { 7, "Q = 600 l / m" }, { 8, "Q = 10 l / s" } }));
    EXPECT_EQ(RateUnitsPopupLines(864, false)[2].caption, "Q = 0.6 м ^ 3 / мин");

    EXPECT_EQ(DistanceUnitsPopupLines(100, true),
        (PopupLines {
            { M1_d, "r = 100 m" }, { M1_lgt, "lg(r) = 2" }, { M1_lnt, "ln(r) = 4.60517" } }));
    EXPECT_EQ(DrawdownUnitsPopupLines(-1, false),
        (PopupLines { { M1_d, "s = -1 м" }, { M1_lgt, "lg(s) = -" }, { M1_lnt, "ln(s) = -" } }));
}

TEST(Units, ConversionPopups)
{
    const auto days = TimeToDaysPopupLines(true);
    // Stops the test on a wrong size, since days[3] is read below.
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0].caption, "Days");
    EXPECT_EQ(days[3].caption, "Seconds\t-->   Days");
    EXPECT_EQ(TimeToDaysPopupLines(false)[1].caption, "Часы\t-->   Сутки");
    EXPECT_EQ(TimeToYearsPopupLines(true)[0].caption, "Days\t-->   Year");
    EXPECT_EQ(LgTimePopupLines(false)[2].caption, "Минуты\t-->   lg(Сутки)");
    const auto rates = RateToDayPopupLines(true);
    EXPECT_EQ(rates[0], (PopupLine { 1, "m ^ 3 / day" }));
    EXPECT_EQ(rates[7], (PopupLine { 8, "l / s\t--->   m ^ 3 / day" }));

    struct Case
    {
        std::optional<std::string> (*result)(std::string_view, int);
        const char* text;
        int chosen;
        std::optional<std::string> shown;
    };
    // nullopt means there is no result to show. Worked values: 3600 h / 24 = 150 days; 525600 min
    // / 1440 / 365 = 1 year; 10 l / s * 86.4 = 864 m ^ 3 / day. Empty text gives nullopt for days
    // but "0" for the logarithm.
    const Case cases[] = {
        { TimeToDaysResult, "3600", M1_h, "150" }, { TimeToDaysResult, "3600", M1_s, "0.04166667" },
        { TimeToDaysResult, "3600", M1_d, std::nullopt }, // already days
        { TimeToDaysResult, "3600", platform::PopupDismissed, std::nullopt },
        { TimeToDaysResult, "", M1_h, std::nullopt },
        { TimeToDaysResult, "1E400", M1_h, std::nullopt }, // a number that cannot be held
        { TimeToYearsResult, "730", M1_d, "2" }, { TimeToYearsResult, "525600", M1_min, "1" },
        { LgTimeResult, "86400", M1_s, "0" }, { LgTimeResult, "", M1_d, "0" },
        { LgTimeResult, "100", M1_d, "2" }, { RateToDayResult, "10", 8, "864" },
        { RateToDayResult, "10", 1, std::nullopt },
        { RateToDayResult, "1,5", 2, "24" }, // read without a comma step: 1
        { RateToDayResult, "1e300", 4, std::nullopt }, // beyond single precision
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result(c.text, c.chosen), c.shown) << c.text << " / " << c.chosen;
}
