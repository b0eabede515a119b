/*
 * Checks the editing rules of grid cells: what a cell shows after each key, how a time entered in
 * one column fills the others, and how a range becomes text. The key functions change an edit text
 * that the caller keeps between calls, so each result depends on the keys before it. The time
 * functions take the column of the entry to know its unit.
 */
#include "app/dialogs/gridcell.h"

#include <gtest/gtest.h>

using namespace quelmora;

namespace {
// The cell after typing each character in turn into a freshly entered cell.
std::vector<std::string> Typed(const std::u32string& keys)
{
    std::string edit;
    std::vector<std::string> shown;
    for (char32_t k : keys) {
        GridKeyPressEdit(k, edit);
        shown.push_back(edit);
    }
    return shown;
}
} // namespace

TEST(GridCells, TypingIsCheckedOnEveryKey)
{
    // "1e" and "1e4" pass as they stand; the next key makes 1e40, which exceeds the limit and is
    // replaced at once.
    EXPECT_EQ(Typed(U"1e40"), (std::vector<std::string> { "1", "1e", "1e4", "1E+30" }));
    EXPECT_EQ(Typed(U"1e-40").back(), "0");
    EXPECT_EQ(Typed(U"-1e40").back(), "-1E+30");
    // Typing leaves the comma in place; ConvertTimeUnits below turns it into a point.
    EXPECT_EQ(Typed(U"1,5").back(), "1,5");
    EXPECT_EQ(Typed(U"12345678901234").back(), "1234567890123");
    EXPECT_EQ(Typed(U"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ").back(), "ЖЖЖЖЖЖЖЖЖЖЖЖЖ"); // characters, not bytes
    // Once "1E+30" stands, further digits cannot reach an unreadable number.
    EXPECT_EQ(Typed(U"1e99999").back(), "1E+30");
    EXPECT_EQ(Typed(U"\r\b\x1b"), (std::vector<std::string> { "", "", "" }));
}

TEST(GridCells, BackspaceAndDelete)
{
    std::string edit;
    // The result tells whether the key was handled, even when there was nothing to remove. Key 37
    // below is not handled and leaves the text alone.
    EXPECT_TRUE(GridKeyDownEdit(8, edit));
    EXPECT_EQ(edit, "");
    edit = "1";
    GridKeyDownEdit(8, edit);
    EXPECT_EQ(edit, "");
    edit = "123";
    GridKeyDownEdit(8, edit);
    EXPECT_EQ(edit, "12");
    GridKeyDownEdit(46, edit);
    EXPECT_EQ(edit, "");
    edit = "5";
    EXPECT_FALSE(GridKeyDownEdit(37, edit));
    EXPECT_EQ(edit, "5");
}

TEST(GridCells, TimeColumns)
{
    std::string text = "2";
    // Columns 1 to 4 hold days, hours, minutes and seconds. The source column's own entry stays 0,
    // and a column outside the range gives all zeros.
    const auto hours = ConvertTimeUnits(text, 2);
    EXPECT_EQ(hours[1], 2 * (1.0f / 24));
    EXPECT_EQ(hours[2], 0.0f);
    EXPECT_EQ(hours[3], 120.0f);
    EXPECT_EQ(hours[4], 7200.0f);
    text = "1,5";
    EXPECT_EQ(ConvertTimeUnits(text, 1)[2], 36.0f);
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(ConvertTimeUnits(text, 5), (std::array<float, 5> {}));

    TimeColumnUpdate update;
    ASSERT_TRUE(TimeColumnTexts("2", 2, update));
    EXPECT_EQ(update.texts, (std::array<std::string, 5> { "", "0.08333334", "", "120", "7200" }));
    EXPECT_EQ(update.write, (std::array<bool, 5> { false, true, false, true, true }));
    // A blank entry clears all four time columns, its own included, whereas a number skips its own
    // column. Reusing update also shows that the earlier texts are overwritten.
    ASSERT_TRUE(TimeColumnTexts("   ", 3, update));
    EXPECT_EQ(update.write, (std::array<bool, 5> { false, true, true, true, true }));
    EXPECT_EQ(update.texts, (std::array<std::string, 5> {}));
    ASSERT_TRUE(TimeColumnTexts("86400", 4, update));
    EXPECT_EQ(update.texts[1], "1");
    EXPECT_FALSE(TimeColumnTexts("2", 5, update));
}

TEST(GridCells, RangeAsText)
{
    // Each row ends with a line break, the last one too, and no tab follows its final cell.
    EXPECT_EQ(GridRangeText({ { "a", "b", "c" }, { "d", "e", "f" } }), "a\tb\tc\r\nd\te\tf\r\n");
}
