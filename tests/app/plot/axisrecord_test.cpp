/*
 * Checks the text side of a plot's axis settings: a record is written to a line-based text and
 * read back, typed box contents are corrected, and limits and titles switch between logarithms and
 * real values. Values travel as strings, so expectations compare exact text, down to spaces and
 * number formatting. Reading works on a record that already holds values, which is why several
 * tests fill it beforehand to tell overwritten fields from kept ones.
 */
#include "app/plot/axisrecord.h"

#include <gtest/gtest.h>
#include <string>

using namespace quelmora::plot;

namespace {

// Compared character for character, so the CRLF endings and the blanks around the numbers are part
// of the format. Rows of plain numbers end in a blank; the rows holding box texts, such as 10 and
// 12 17, do not.
const char* const DefaultAxisDel = "10\r\n"
                                   "2 1 \r\n"
                                   " 1  0 \r\n"
                                   "10\r\n"
                                   "2 1 \r\n"
                                   " 1  0 \r\n"
                                   " 0  2 0 \r\n"
                                   "12 17\r\n"
                                   " 1  0  0  0 \r\n"
                                   "-2147483643 \r\n";

} // namespace

TEST(AxisRecord, CancelFileOfTheDefaultsAndBack)
{
    AxisRecord record;
    EXPECT_EQ(WriteAxisCancel(record), DefaultAxisDel);

    AxisRecord changed;
    changed.NdX = "4";
    changed.DigitY = 5;
    changed.FixedNotationY = false;
    changed.GridX = false;
    changed.FixY = true;
    changed.ZeroAxes = true;
    changed.ZeroWidth = 3;
    changed.ZeroColor = 255;
    changed.PlotHeightText = "14";
    changed.PlotWidthText = "20.5";
    changed.AxisClassic = true;
    changed.BackColor = 16711680;
    const std::string text = WriteAxisCancel(changed);
    // The zero-axis flag, width and colour share one row, and the next row puts the plot height
    // before the width.
    EXPECT_NE(text.find(" 1  3 255 \r\n14 20.5\r\n"), std::string::npos) << text;
    AxisRecord back;
    back.MinX = "-2"; // limits are not part of the file
    ReadAxisCancel(back, text);
    // Rewriting the record compares every written field at once; a field the writer left out would
    // go unnoticed here.
    EXPECT_EQ(WriteAxisCancel(back), text);
    EXPECT_EQ(back.MinX, "-2");

    // A system colour (negative) after the width stays a separate item.
    changed.ZeroColor = -28834;
    const std::string system = WriteAxisCancel(changed);
    EXPECT_NE(system.find(" 1  3 -28834 \r\n"), std::string::npos) << system;
    ReadAxisCancel(back, system);
    EXPECT_EQ(back.ZeroColor, -28834);
    EXPECT_EQ(back.ZeroWidth, 3);
}

// A missing or broken file gives the defaults for whatever it lacks, never a record half from
// the state before.
TEST(AxisRecord, ShortOrBrokenCancelFileFallsBackToDefaults)
{
    // The second text stops after the first flag of its third row, so the grid is read as off
    // while the colour falls back. In the last one the count -3 is read as 3.
    const struct
    {
        const char* text;
        const char* ndx;
        bool gridX;
        int32_t back;
    } cases[] = {
        { "", "10", true, SystemWindowColor },
        { "4\r\n3 0 \r\n 0 ", "4", false, SystemWindowColor },
        { "4\r\nx\r\n", "4", true, SystemWindowColor },
        { "-3\r\n2 1 \r\n 1  0 \r\n", "3", true, SystemWindowColor },
    };
    for (const auto& c : cases) {
        AxisRecord r;
        r.GridX = false;
        r.BackColor = 99;
        r.NdX = "7";
        // Starting from the opposite of the expected flag makes a reader that leaves the field
        // untouched fail; 99 and 7 do the same for their fields.
        r.GridX = !c.gridX;
        ReadAxisCancel(r, c.text);
        EXPECT_EQ(r.NdX, c.ndx) << c.text;
        EXPECT_EQ(r.GridX, c.gridX) << c.text;
        EXPECT_EQ(r.BackColor, c.back) << c.text;
    }
}

TEST(AxisRecord, BoxChecks)
{
    // Over a range of 10, a step of 0.001 would give 10000 intervals; the result 0.1 gives 100.
    EXPECT_EQ(CheckInterval("0", "10", "0.001"), "0.1");
    EXPECT_EQ(CheckInterval("0", "10", "2"), "2");
    // Both checks drop the sign and return at least 1, but a count loses its fraction (12.7 gives
    // 12) while a size keeps it and stops at 100.
    const struct
    {
        std::string typed, count, size;
    } cases[] = {
        { "-3", "3", "3" },
        { "0", "1", "1" },
        { "-150", "150", "100" },
        { "0.5", "1", "1" },
        { "12.7", "12", "12.7" },
        { "abc", "1", "1" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckIntervalCount(c.typed), c.count) << c.typed;
        EXPECT_EQ(CheckPlotSize(c.typed), c.size) << c.typed;
    }
    EXPECT_EQ(CheckDigits("0"), "1");
    EXPECT_EQ(CheckDigits("3"), "3");
    EXPECT_EQ(CheckWidth("0"), "1");
    // Unlike a count, a negative width is not turned positive: -2 gives 1, not 2.
    EXPECT_EQ(CheckWidth("-2"), "1");
    EXPECT_EQ(CheckWidth("5"), "5");
}

TEST(AxisRecord, AutoButtonsAddThroughTheBox)
{
    // The three buttons solve one relation, maximum = minimum + interval * count: 0 + 0.5 * 4 = 2,
    // 2 - 0.5 * 4 = 0 and (3 - -1) / 8 = 0.5.
    EXPECT_EQ(AutoMaximum("0", "0.5", "4"), "2");
    EXPECT_EQ(AutoMinimum("2", "0.5", "4"), "0");
    EXPECT_EQ(AutoInterval("-1", "3", "8"), "0.5");
    EXPECT_EQ(AutoMaximum("1", "0.25", "3"), "1.75");
    EXPECT_EQ(AutoInterval("0", "5", "0"), "5"); // at least one interval
}

TEST(AxisRecord, LogarithmicLimitsAndRealValues)
{
    std::string classic = "old";
    EXPECT_TRUE(LgToClassic("2", classic));
    EXPECT_EQ(classic, "100");
    // A refused exponent leaves the output text as it was, so the 100 from the call before must
    // survive.
    EXPECT_FALSE(LgToClassic("37", classic));
    EXPECT_EQ(classic, "100");
    EXPECT_EQ(ClassicToLg("1000"), "3");
    // Zero has no logarithm; the result is the text 0 instead of an error.
    EXPECT_EQ(ClassicToLg("0"), "0");

    AxisRecord r;
    r.MinX = "-1";
    r.MaxX = "2";
    r.MinY = "0";
    RefreshClassicValues(r, "s - lg(t)");
    EXPECT_EQ(r.MinXcl, "0.1");
    EXPECT_EQ(r.MaxXcl, "100");
    // MinY is 0, so a conversion would have given 1; the empty text shows that the Y axis was
    // skipped.
    EXPECT_EQ(r.MinYcl, ""); // linear Y axis

    double v = 0;
    EXPECT_TRUE(PowerOfTen(" 2 ", v));
    EXPECT_DOUBLE_EQ(v, 100);
    EXPECT_FALSE(PowerOfTen("400", v)); // beyond the double range
    EXPECT_FALSE(PowerOfTen("abc", v));
}

TEST(AxisRecord, LogScaleTitles)
{
    const struct
    {
        const char* plot;
        bool english;
        const char *x, *y, *classicX, *classicY;
    } cases[] = {
        { "lg(s) - lg(t)", true, "lg(t)", "lg(s)", "t, day", "s, m" },
        { "lg(s) - lg(r)", false, "lg(r)", "lg(s)", "r, м", "s, м" },
        { "s - lg(t)", true, "lg(t)", "s", "t, day", "s" },
    };
    for (const auto& c : cases) {
        std::string x = c.x, y = c.y;
        SetLogScaleTitles(x, y, true, c.plot, c.english);
        EXPECT_EQ(x, c.classicX) << c.plot;
        EXPECT_EQ(y, c.classicY) << c.plot;
        // Runs on the titles the first call produced, so switching on and off again must restore
        // the original texts.
        SetLogScaleTitles(x, y, false, c.plot, c.english);
        EXPECT_EQ(x, c.x) << c.plot;
        EXPECT_EQ(y, c.y) << c.plot;
    }
    // A real-value title stays on a plot kind whose axis is not logarithmic.
    std::string x = "t, day", y = "s, m";
    SetLogScaleTitles(x, y, false, "s - t", true);
    EXPECT_EQ(x, "t, day");
    EXPECT_EQ(y, "s, m");
}
