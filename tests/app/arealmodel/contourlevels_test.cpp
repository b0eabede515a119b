// The contour level table: Enter lines, sizing, row and cell edits, and the option files.
#include "app/arealmodel/contourlevels.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::TempFolder;

namespace {

// Reduces a table to its Value cells, so one comparison covers both the row count and the texts.
// The cells compare as text: "1.5" and "1.50" would differ.
std::vector<std::string> Values(const LevelTable& t)
{
    std::vector<std::string> v;
    for (const LevelRow& r : t)
        v.push_back(r.Value);
    return v;
}

// One character per row, so a label pattern can be read and compared as a string. Just an
// upper-case "X" counts as flagged.
std::string Labels(const LevelTable& t)
{
    std::string s;
    for (const LevelRow& r : t)
        s += r.Label == "X" ? 'X' : '.';
    return s;
}

} // namespace

TEST(ContourLevels, EnterLinesMakesTheLevelsOfTheRange)
{
    struct Case
    {
        const char* name;
        double min, max, interval;
        // The expected count is (max - min) / interval, rounded half to even, plus 1. Interval 4
        // over 0..10 gives 2.5, so 2, so three levels, and 10 itself is not reached. Interval -1
        // gives -9, held at 1. Interval 0 makes no rows.
        std::vector<std::string> values;
    } cases[] = {
        { "interval 1", 0, 10, 1, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" } },
        { "interval 3", 0, 10, 3, { "0", "3", "6", "9" } },
        { "2.5 rounds to even", 0, 10, 4, { "0", "4", "8" } },
        { "negative interval", 0, 10, -1, { "0" } },
        { "falling range", 10, 0, -2, { "10", "8", "6", "4", "2", "0" } },
        { "interval 0", 0, 10, 0, {} },
    };
    for (const Case& c : cases) {
        EnterLinesInput in;
        in.Min = c.min;
        in.Max = c.max;
        in.Interval = c.interval;
        EXPECT_EQ(Values(EnterLines(in)), c.values) << c.name;
    }
    EXPECT_EQ(EnterLinesCount(0, 5000, 1), 999);
    // Beyond the 16-bit range the count is still the largest, never a wrapped one.
    EXPECT_EQ(EnterLinesCount(0, 1e12, 1), 999);
    // The lower limit is 1, so a huge negative quotient still gives one level.
    EXPECT_EQ(EnterLinesCount(0, -1e12, 1), 1);
}

TEST(ContourLevels, ColoursRunFromTheFirstToTheLastAndLabelsFollowTheSkip)
{
    EnterLinesInput in;
    in.Min = 0;
    in.Max = 2;
    in.Interval = 1;
    in.From = 128 * 65536; // red 0, green 0, blue 128
    in.To = 255;
    in.WidthText = "3";
    const LevelTable t = EnterLines(in);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Colour, 128 * 65536);
    // Each colour part is interpolated by itself: halfway, red has risen from 0 to 127.5 while
    // blue has fallen from 128 to 64.
    EXPECT_EQ(t[1].Colour, 128 + 64 * 65536); // 127.5 rounds to 128
    EXPECT_EQ(t[2].Colour, 255);
    EXPECT_EQ(t[1].Width, "3");

    // The range 0..10 at interval 1 gives eleven rows, hence eleven characters per pattern. The
    // label step is the skip plus 1 and rows count from 1: skip 1 flags rows 2, 4, 6, 8 and 10,
    // skip 100 has a step past the last row, and -3 is held at step 1.
    in.Max = 10;
    const std::pair<const char*, const char*> skips[] = { { "0", "XXXXXXXXXXX" },
        { "1", ".X.X.X.X.X." }, { "100", "..........." }, { "-3", "XXXXXXXXXXX" } };
    for (auto [skip, labels] : skips) {
        in.SkipText = skip;
        EXPECT_EQ(Labels(EnterLines(in)), labels) << skip;
    }
    // One level: the first colour and the minimum.
    in.Max = 0;
    const LevelTable one = EnterLines(in);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Colour, in.From);
    // Random colours: three draws per row, red first.
    in.Max = 1;
    in.Random = true;
    // Two rows take exactly these six draws. A longer range needs more values here, as the lambda
    // does not wrap round.
    std::vector<double> draws = { 0.0, 0.5, 0.999, 0.1, 0.2, 0.3 };
    size_t next = 0;
    in.Uniform = [&] { return draws[next++]; };
    const LevelTable random = EnterLines(in);
    EXPECT_EQ(random[0].Colour, 0 + 256 * 128 + 65536 * 255);
    // The draws are scaled by 255 and rounded half to even: 0.1 gives 25.5, so 26, but 0.3 gives
    // 76.5, so 76.
    EXPECT_EQ(random[1].Colour, 26 + 256 * 51 + 65536 * 76);
}

TEST(ContourLevels, TheTableGrowsFromItsLastRowAndShrinksFromTheEnd)
{
    LevelTable t(10);
    RebuildLevelTable(t, 1, 10); // as at load: numbered rows, no values, no colours
    EXPECT_EQ(t[9], LevelRow {});
    // Every row gets its own value and colour, so a copied row shows which one it came from. The
    // last row is flagged to show what happens to its label when the table grows.
    for (int k = 0; k < 10; ++k)
        t[static_cast<size_t>(k)] = { std::to_string(k), k == 9 ? "X" : "", "2", 100 + k };
    RebuildLevelTable(t, 10, 12);
    ASSERT_EQ(t.size(), 12u);
    // New rows take the value, width and colour of the old last row, but not its "X".
    EXPECT_EQ(t[10], (LevelRow { "9", "", "2", 109 }));
    EXPECT_EQ(t[11], (LevelRow { "9", "", "2", 109 }));
    EXPECT_EQ(t[9].Label, "X");
    RebuildLevelTable(t, 12, 8);
    EXPECT_EQ(t.size(), 8u);

    // The sign is dropped and decimals are cut before the limits 1..999 apply, so -5 becomes 5 and
    // not 1.
    const std::pair<const char*, const char*> counts[] = { { "0", "1" }, { "-5", "5" },
        { "12.7", "12" }, { "abc", "1" }, { "999", "999" }, { "1000", "999" }, { "40000", "999" } };
    for (auto [in, out] : counts)
        EXPECT_EQ(LineCountTextOnLeaving(in), out) << in;
}

TEST(ContourLevels, InsertTakesTheMeanAndDeleteKeepsTheLastRow)
{
    LevelTable t
        = { { "0", "", "1", 1 }, { "1", "", "2", 2 }, { "2", "X", "3", 3 }, { "3", "", "4", 4 } };
    // Row numbers start at 1. The new row goes in before row 3 with the mean of rows 2 and 3, (1 +
    // 2) / 2 = 1.5. It takes width and colour from the row it pushes down, but not the label.
    EXPECT_TRUE(InsertLevel(t, 3));
    EXPECT_EQ(Values(t), (std::vector<std::string> { "0", "1", "1.5", "2", "3" }));
    EXPECT_EQ(t[2], (LevelRow { "1.5", "", "3", 3 }));
    LevelTable top = { { "2", "", "5", 7 } };
    EXPECT_TRUE(InsertLevel(top, 1));
    // With no row above, the new value is half of the first one, as if a 0 stood before it.
    EXPECT_EQ(top[0].Value, "1");

    LevelTable single = { { "2", "", "5", 7 } };
    EXPECT_FALSE(DeleteLevel(single, 1));
    EXPECT_EQ(single.size(), 1u);
    EXPECT_TRUE(DeleteLevel(t, 1));
    EXPECT_EQ(Values(t).front(), "1");
}

TEST(ContourLevels, CellsAndBoxesKeepTheirLimits)
{
    const std::pair<const char*, const char*> widths[]
        = { { "150", "99" }, { "0", "1" }, { "", "1" }, { "7.9", "7" } };
    for (auto [in, out] : widths)
        EXPECT_EQ(WidthCellText(in), out) << in;
    EXPECT_EQ(ToggledLabel(""), "X");
    EXPECT_EQ(ToggledLabel("X"), "");
    EXPECT_EQ(StoredLevelColour(0), 1);
    EXPECT_EQ(StoredLevelColour(255), 255);

    struct Box
    {
        // The boxes treat bad input differently: an indent of 60 falls back to 1 instead of an
        // upper limit, 9 digits are cut to 7, and -2 digits become 0, while a skip of -3.7 keeps
        // its magnitude, 3. A digit text of 2.5 stays as typed.
        std::string (*check)(const std::string&);
        const char* in;
        const char* out;
    } boxes[] = {
        { IndentTextOnLeaving, "60", "1" },
        { IndentTextOnLeaving, "0", "1" },
        { IndentTextOnLeaving, "25.7", "25" },
        { DigitTextOnLeaving, "9", "7" },
        { DigitTextOnLeaving, "2.5", "2.5" },
        { DigitTextOnLeaving, "-2", "0" },
        { SkipTextOnLeaving, "-3.7", "3" },
        { LineWidthTextOnLeaving, "0", "1" },
        { LineWidthTextOnLeaving, "4.6", "4" },
    };
    for (const Box& b : boxes)
        EXPECT_EQ(b.check(b.in), b.out) << b.in;
}

TEST(ContourLevels, TheTracerTakesNumbersFlagsAndWidthsOfTheCells)
{
    const LevelTable t
        = { { "12.5", "X", "0", 5 }, { "abc", "x", "3", NoLevelColour }, { "7", "", "2", 9 } };
    // Just the first two of the three rows are taken. A count beyond the table, as with 50 below,
    // ends at its last row.
    const std::vector<Level> levels = LevelsOf(t, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Value, 12.5);
    EXPECT_TRUE(levels[0].Label);
    EXPECT_EQ(levels[0].Width, 1);
    // Text that is no number counts as 0, and the level is kept.
    EXPECT_EQ(levels[1].Value, 0);
    EXPECT_FALSE(levels[1].Label); // a lower-case x does not flag
    EXPECT_EQ(levels[1].Width, 3);
    EXPECT_EQ(LevelsOf(t, 50).size(), 3u);
}

TEST(ContourLevels, TheOptionFileReadsBackAndFallsBackToDefaults)
{
    EXPECT_EQ(IsolineOptionsText({}), " 8388608  8388608 \r\n 0 \r\n2 100 2 10\r\n");
    // Every field differs from its default, so one lost in writing or reading would show up in the
    // comparison.
    IsolineOptions o { 255, 65280, true, "3", "1", "0", "25" };
    EXPECT_EQ(ReadIsolineOptions(IsolineOptionsText(o), "isoln.am"), o);
    // Short, malformed or out of range: the defaults.
    for (const char* bad :
        { "", " 255  65280 \r\n 1 \r\n2 100\r\n", "a b c", " 1 2 \r\n 0 \r\n 2 100 2 99999" })
        EXPECT_EQ(ReadIsolineOptions(bad, "isoln.am"), IsolineOptions {}) << bad;
    // A negative skip is kept, its label step is 1.
    const IsolineOptions neg = ReadIsolineOptions(" 1 2 \r\n 0 \r\n 2 -7 2 10\r\n", "isoln.am");
    EXPECT_EQ(neg.Skip, "-7");
    // The step would be -7 + 1 = -6 and is held at 1, which flags every level.
    EXPECT_EQ(LabelStep(neg.Skip), 1);

    TempFolder model;
    // A folder without the file gives the defaults, not an error.
    EXPECT_EQ(LoadIsolineOptions(model.path()), IsolineOptions {});
    SaveIsolineOptions(model.path(), o);
    EXPECT_EQ(LoadIsolineOptions(model.path()), o);

    EXPECT_FALSE(LoadLabelFont(model.path()));
    const FontSettings font = DefaultLabelFontSettings("Sans", 8388608);
    EXPECT_TRUE(WriteDefaultLabelFont(model.path(), font));
    EXPECT_EQ(model.Read("fontl.am"),
        "\"Sans\"\r\n12\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n8388608\r\n");
    // The default font is written just when the file does not exist yet. This second call returns
    // false and, as the next load shows, leaves "Sans" in place.
    EXPECT_FALSE(WriteDefaultLabelFont(model.path(), DefaultLabelFontSettings("Other", 1)));
    EXPECT_EQ(LoadLabelFont(model.path()), font);
    // Two of the seven lines: a shortened file gives no font at all, not a partly filled one.
    model.Write("fontl.am", "\"Sans\"\r\n12\r\n");
    EXPECT_FALSE(LoadLabelFont(model.path()));
}
