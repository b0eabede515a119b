/*
 * Checks the decisions dialogs make apart from their widgets: splitting plot titles, choosing
 * files and help books, computing positions, working out which list items a command affects, and
 * turning texts or fractions into curve styles and colours. Most of these functions take plain
 * values and return the result or fill output arguments, so they run without a window.
 * CurveFileForPlot reads a session, and the file deletion works on a real temporary folder.
 */
#include "app/dialogs/dialogrules.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;

// The title reads "y - x", and a dash inside brackets does not split it. "s - lg(t - t0)" rules
// out taking the last dash and "(s0 - s) - lg(t'')" the first. A title without a separator goes
// wholly to y.
TEST(DialogRules, SplitPlotTitle)
{
    struct Case
    {
        const char* name;
        const char* x;
        const char* y;
    };
    const Case cases[] = {
        { "s - lg(t)", "lg(t)", "s" },
        { "(s1 / s2) - (f1 / f2)", "(f1 / f2)", "(s1 / s2)" },
        { "lg(s) - lg(t / r ^ 2)", "lg(t / r ^ 2)", "lg(s)" },
        { "s - lg(t - t0)", "lg(t - t0)", "s" },
        { "(s0 - s) - lg(t'')", "lg(t'')", "(s0 - s)" },
        { "Q - t", "t", "Q" },
        { "-", "", "" },
        { "s", "", "s" },
    };
    for (const auto& c : cases) {
        // Fresh strings for each case keep an earlier result from standing in for an output that
        // was not written.
        std::string x, y;
        SplitPlotTitle(c.name, x, y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST(DialogRules, TextsFilesAndBooks)
{
    std::string message, title;
    FileNotFoundText(true, message, title);
    EXPECT_EQ(message + "|" + title, "File not found|Warning");
    FileNotFoundText(false, message, title);
    EXPECT_EQ(message + "|" + title, "Файл не найден|Предупреждение");

    Session session;
    // The two counts differ so that the result shows which kind of well was counted.
    session.Test.PumpCount = 2;
    session.Test.ObsCount = 5;
    int count = 0;
    std::string file;
    CurveFileForPlot(session, count, file);
    EXPECT_EQ(file, "curve_s.at");
    EXPECT_EQ(count, 5);
    session.Analysis.PlotName = "Q - t";
    CurveFileForPlot(session, count, file);
    EXPECT_EQ(file, "curve_q.at");
    EXPECT_EQ(count, 2);

    // The caption match is case-sensitive: "Quelmora" gets the other book, as does an empty
    // caption. The flag adds the "_e" ending.
    EXPECT_EQ(HelpBookForCaption("QUELMORA - test", true), "quelmora_e");
    EXPECT_EQ(HelpBookForCaption("QUELMORA", false), "quelmora");
    EXPECT_EQ(HelpBookForCaption("Quelmora - test", true), "tolvara_e");
    EXPECT_EQ(HelpBookForCaption("", true), "tolvara_e");
    EXPECT_EQ(HelpBookForCaption("", false), "tolvara");
}

TEST(DialogRules, Placement)
{
    // The left edge is (1920 - 601) / 2 = 659.5, so the half pixel is kept and any rounding is
    // left to the caller.
    const PlacePoint screen = CenterOnScreenPoint(1920, 1080, 601, 400);
    EXPECT_EQ(screen.left, 659.5);
    EXPECT_EQ(screen.top, 170.0); // a quarter of the free height
    EXPECT_EQ(CenterInMainWindowPoint(1000, 800, 0, 400, 200).left, 300.0);
    // The third argument is width taken off the free space: (1000 - 200 - 400) / 2 = 200. The
    // height is unaffected, with (800 - 200) / 4 = 150.
    EXPECT_EQ(CenterInMainWindowPoint(1000, 800, 200, 400, 200).left, 200.0);
    EXPECT_EQ(CenterInMainWindowPoint(1000, 800, 200, 400, 200).top, 150.0);
}

// Selected items take precedence and the current one is then ignored; it serves only when nothing
// is selected. With no current item either (-1), there are no targets. An unknown command leaves
// the selection unchanged.
TEST(DialogRules, ListTargetsAndSelection)
{
    EXPECT_EQ(ListTargets({ false, false, false }, 1), (std::vector<int> { 1 }));
    EXPECT_EQ(ListTargets({ true, false, true }, 1), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(ListTargets({ false, false }, -1), (std::vector<int> {}));
    const std::vector<bool> some { true, false, true };
    EXPECT_EQ(ApplyListSelect(M1_invert, some), (std::vector<bool> { false, true, false }));
    EXPECT_EQ(ApplyListSelect(M1_selectAll, some), (std::vector<bool> { true, true, true }));
    EXPECT_EQ(ApplyListSelect(M1_deselectAll, some), (std::vector<bool> { false, false, false }));
    EXPECT_EQ(ApplyListSelect(-1, some), some);
}

// The sign is dropped and the fraction cut off before the value is held to 1 to 99, so "-3.7"
// gives 3. Unlike the numeric box checks, an unreadably large number ends at the upper limit.
TEST(DialogRules, CurveStyleValuesAndColours)
{
    EXPECT_EQ(CurveStyleValue("-3.7"), 3);
    EXPECT_EQ(CurveStyleValue("0"), 1);
    EXPECT_EQ(CurveStyleValue("abc"), 1);
    EXPECT_EQ(CurveStyleValue("7"), 7);
    EXPECT_EQ(CurveStyleValue("100"), 99);
    EXPECT_EQ(CurveStyleValue("300"), 99);
    EXPECT_EQ(CurveStyleValue("1E400"), 99);
    EXPECT_EQ(RandomColor(0, 0, 0), 0);
    EXPECT_EQ(RandomColor(0.999, 0, 0.5), 255 + 65536 * 128); // 127.5 rounds to even: 128
}

TEST(DialogRules, DeleteFileIfExists)
{
    quelmora::testing::TempFolder folder;
    folder.Write("a.tm", "x");
    DeleteFileIfExists(folder.path() + "a.tm");
    EXPECT_FALSE(folder.Exists("a.tm"));
    DeleteFileIfExists(folder.path() + "a.tm"); // no error for a missing file
}
