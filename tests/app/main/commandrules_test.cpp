// The menu commands' own decisions: help topics, small plots, the inversion tooltip, the
// dat-file and the folder of a saved plot.
#include "app/main/commandrules.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora::commands;
using quelmora::testing::TempFolder;

// The active window is weighed along with the key: "Theis" gives 21100 under Other but 3210 under
// RadialGrid. Keys match by exact case, so "theis" gives 0, the result for a combination without a
// topic.
TEST(Commands, HelpContentsTopics)
{
    const struct
    {
        ActiveWindow Active;
        const char* Key;
        // Tells apart topics that share one key: "Fracture" with 2, 4 and 6 gives 30010, 30020 and
        // 30030, while 7 gives 0.
        int Variant;
        int32_t Topic;
    } cases[] = {
        { ActiveWindow::Other, "", 0, 1000 },
        { ActiveWindow::Other, "Theis", 0, 21100 },
        { ActiveWindow::Other, "Theis-I-II-II", 0, 21560 },
        { ActiveWindow::Other, "Line-II-II-(I-II)", 0, 23420 },
        { ActiveWindow::Other, "Unconf-I-II", 0, 24200 },
        { ActiveWindow::Other, "Fracture", 2, 30010 },
        { ActiveWindow::Other, "Fracture", 4, 30020 },
        { ActiveWindow::Other, "Fracture", 6, 30030 },
        { ActiveWindow::Other, "Fracture", 7, 0 },
        { ActiveWindow::Other, "HorWell", 0, 60010 },
        { ActiveWindow::Other, "HorWell", 2, 60020 },
        { ActiveWindow::Other, "HorWell", 5, 0 },
        { ActiveWindow::Other, "Slug test", 0, 50000 },
        { ActiveWindow::Other, "theis", 0, 0 },
        { ActiveWindow::RadialGrid, "Theis", 0, 3210 },
        { ActiveWindow::ArealModelWithFrame, "", 0, 3200 },
        { ActiveWindow::ArealModelWithoutFrame, "", 0, 3600 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpContentsTopic(c.Active, c.Key, c.Variant), c.Topic) << c.Key << c.Variant;
}

TEST(Commands, SmallPlotItemsFollowTheTest)
{
    // Turns the list into one character per item, in list order, so a single string comparison
    // checks both the number of items and each flag.
    const auto enabled = [](int pumps, float head, bool rates) {
        std::string marks;
        for (const SmallPlotItem& item : SmallPlotItems(pumps, head, rates))
            marks += item.Enabled ? '1' : '0';
        return marks;
    };
    EXPECT_EQ(enabled(1, 5.0f, true), "111111111");
    // Two pumping wells, no initial head, no measured rates: of 3..11 only "lg(s) - lg(t)" and
    // "s - t ^ n" (with item 2, three small plots).
    EXPECT_EQ(enabled(2, 0.0f, false), "000110000");
    const auto items = SmallPlotItems(2, 0.0f, false);
    // Positions in the list are offset from Index by 3, so items[3] and items[4] below are the two
    // '1' marks in "000110000".
    EXPECT_EQ(items.front().Index, 3);
    EXPECT_EQ(items[3].Caption, "lg(s) - lg(t)");
    EXPECT_EQ(items[4].Caption, "s - t ^ n");
    EXPECT_EQ(items.back().Caption, "Q - lg(t)");
    EXPECT_TRUE(IsSmallPlotKind("s - lg(t)"));
    EXPECT_FALSE(IsSmallPlotKind("Main plot"));
}

TEST(Commands, InversionTooltipAlternates)
{
    std::string tip = "Inversion";
    std::vector<std::string> seen;
    // The assignment inside the call feeds each result back as the next input; the tooltip text is
    // the only state carried between steps.
    for (int i = 0; i < 3; ++i)
        seen.push_back(tip = NextInversionTooltip(tip));
    EXPECT_EQ(seen, (std::vector<std::string> { "s1 <-> s2", "s2 <-> s1", "s1 <-> s2" }));
    EXPECT_TRUE(PairsInvertedByTooltip("s1 <-> s2"));
    EXPECT_FALSE(PairsInvertedByTooltip("Inversion"));
}

TEST(Commands, DatFileBytes)
{
    // The first row is quoted and comma-separated, which keeps the comma in "t, days" inside its
    // field; an empty heading still yields a pair of quotes.
    EXPECT_EQ(DatFileText({ { "t, days", "", "W2" } }), "\"t, days\",\"\",\"W2\"\r\n");
    // Later rows are unquoted and every value is followed by a space, so "10" with an empty value
    // ends in two spaces.
    EXPECT_EQ(DatFileText({ { "t, days", "W1" }, { "1", "0.50" }, { "10", "" } }),
        "\"t, days\",\"W1\"\r\n1 0.50 \r\n10  \r\n");
}

TEST(Commands, OnlyTheTestFolderItselfHoldsSavedPlots)
{
    TempFolder f;
    // The folder is really created, so the paths through "sub" below name existing places.
    std::filesystem::create_directory(f.path() + "sub");
    EXPECT_TRUE(SameFolder(f.path(), f.path()));
    EXPECT_TRUE(SameFolder(f.path() + "sub/../", f.path()));
    // Drops the trailing separator that f.path() ends with; the spelling must not matter.
    EXPECT_TRUE(SameFolder(f.path().substr(0, f.path().size() - 1), f.path()));
    EXPECT_FALSE(SameFolder(f.path() + "sub/", f.path()));
    EXPECT_FALSE(SameFolder("/", f.path()));
}
