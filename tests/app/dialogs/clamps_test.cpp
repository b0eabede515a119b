/*
 * Checks the text rules behind numeric input boxes: replacing values beyond a limit, formatting
 * numbers briefly and filling a row of unit boxes from one value. ClampText takes a kind and a
 * text and returns the text to show, which is the input itself when nothing has to change. The
 * replacement must be stable, since showing it in a box triggers the same check again. The
 * functions are called here on plain strings, without widgets.
 */
#include "app/dialogs/clamps.h"

#include <gtest/gtest.h>

using namespace quelmora;

// Limits apply to the number read from the start of the text, so "12abc" counts as 12 and stays,
// while "abc" counts as 0. Text within the limits keeps its spelling and is not reformatted.
TEST(NumericBoxes, ChecksReplaceTextsBeyondTheirLimits)
{
    struct Case
    {
        ClampKind kind;
        const char* text;
        const char* shown;
    };
    // The live kinds leave an unfinished entry alone: "", "0", "-" and "0," may still grow into a
    // positive number, whereas "-3" cannot and becomes "1e-30". A number too large to read, such
    // as "1E400", does not go to the upper limit but to a fixed 0 or 1 that depends on the kind.
    const Case cases[] = {
        // Comma step: every check but the function arguments and widths.
        { ClampKind::Signed, "2,5", "2.5" },
        { ClampKind::Positive, "2,5", "2.5" },
        { ClampKind::PositiveLive, "2,5", "2.5" },
        { ClampKind::SignedLive, "2,5", "2.5" },
        { ClampKind::NonNegative, "2,5", "2.5" },
        { ClampKind::Converter, "2,5", "2.5" },
        { ClampKind::FunctionArg, "2,5", "2,5" },
        { ClampKind::FunctionArgSigned, "2,5e19", "2,5e19" }, // value 2: no comma step
        // Signed.
        { ClampKind::Signed, "", "0" },
        { ClampKind::Signed, "1e-31", "0" },
        { ClampKind::Signed, "-1e-31", "0" },
        { ClampKind::Signed, "5e30", "1E+30" },
        { ClampKind::Signed, "-5e30", "-1E+30" },
        { ClampKind::Signed, "1E+30", "1E+30" },
        { ClampKind::Signed, "-1E+30", "-1E+30" },
        { ClampKind::Signed, "12abc", "12abc" },
        { ClampKind::Signed, "abc", "0" },
        { ClampKind::Signed, "1E400", "0" },
        // Positive.
        { ClampKind::Positive, "", "1e-30" },
        { ClampKind::Positive, "-3", "1e-30" },
        { ClampKind::Positive, "0", "1e-30" },
        { ClampKind::Positive, "1e-30", "1e-30" },
        { ClampKind::Positive, "5e30", "1E+30" },
        { ClampKind::Positive, "1E400", "1" },
        // Positive, while typing.
        { ClampKind::PositiveLive, "", "" },
        { ClampKind::PositiveLive, "0", "0" },
        { ClampKind::PositiveLive, "-", "-" },
        { ClampKind::PositiveLive, "0,", "0." },
        { ClampKind::PositiveLive, "-3", "1e-30" },
        { ClampKind::PositiveLive, "0,001", "0.001" },
        { ClampKind::PositiveLive, "1e-31", "1e-30" },
        { ClampKind::PositiveLive, "2e30", "1E+30" },
        { ClampKind::PositiveLive, "1E400", "1" },
        // Signed, while typing.
        { ClampKind::SignedLive, "0", "0" },
        { ClampKind::SignedLive, "", "" },
        { ClampKind::SignedLive, "1e-31", "0" },
        { ClampKind::SignedLive, "-2e30", "-1E+30" },
        { ClampKind::SignedLive, "1E400", "0" },
        // The others.
        { ClampKind::NonNegative, "-1", "0" },
        { ClampKind::NonNegative, "", "" },
        { ClampKind::NonNegative, "2e30", "1E+30" },
        { ClampKind::NonNegative, "1E400", "1" },
        { ClampKind::Converter, "3e20", "1E+20" },
        { ClampKind::Converter, "-1", "0" },
        { ClampKind::Converter, "1E400", "0" },
        { ClampKind::FunctionArg, "2e18", "1E+18" },
        { ClampKind::FunctionArg, "-1", "0" },
        { ClampKind::FunctionArgSigned, "-2e18", "-1E+18" },
        { ClampKind::FunctionArgSigned, "1E400", "0" },
        { ClampKind::AtLeastOne, "0.5", "1" },
        { ClampKind::AtLeastOne, "", "1" },
        { ClampKind::AtLeastOne, "3", "3" },
        { ClampKind::AtLeastOne, "1", "1" },
        { ClampKind::AtLeastOne, "1E400", "1" },
    };
    for (const auto& c : cases) {
        const std::string shown = ClampText(c.kind, c.text);
        EXPECT_EQ(shown, c.shown) << "kind " << static_cast<int>(c.kind) << ", text \"" << c.text
                                  << '"';
        // Every check settles after one run, so a box's change event stops there.
        EXPECT_EQ(ClampText(c.kind, shown), shown) << "kind " << static_cast<int>(c.kind);
    }
}

// Numbers keep at most seven significant digits. Exponent form starts below 0.0001 and for whole
// numbers of more than seven digits, so 1234567 stays plain and 12345678 does not.
TEST(NumericBoxes, ShortTextForm)
{
    EXPECT_EQ(ShortText(0.0001), "0.0001");
    EXPECT_EQ(ShortText(0.00001), "1E-05");
    EXPECT_EQ(ShortText(1234567), "1234567");
    EXPECT_EQ(ShortText(12345678), "1.234568E+07");
    // The last digit shows that the value passes through single precision: 2 / 24 becomes
    // 0.0833333358 as a float, which rounds to 0.08333334, while the double would give 0.08333333.
    EXPECT_EQ(ShortText(2.0 / 24), "0.08333334");
    EXPECT_EQ(ShortText(-1.5), "-1.5");
}

TEST(NumericBoxes, UnitRowShowsTheValueInEveryUnit)
{
    // The source index counts from 0, so here the second box holds the 2: the first gets 2 * 1000
    // / 1 = 2000 and the source box is filled again with its own value.
    EXPECT_EQ(ConvertUnitRowTexts({ 1, 1000 }, 2, 1), (std::vector<std::string> { "2000", "2" }));
    // m, cm, km: box i shows value * factor(source) / factor(i).
    EXPECT_EQ(ConvertUnitRowTexts({ 1, 0.01, 1000 }, 150, 1),
        (std::vector<std::string> { "1.5", "150", "0.0015" }));
    // Index 2 lies past the two factors, and the answer is an empty row.
    EXPECT_TRUE(ConvertUnitRowTexts({ 1, 1000 }, 2, 2).empty());
}
