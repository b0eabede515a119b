/*
 * Checks the plot kinds offered for a test, their placing in the dialog and the list of rate step
 * ends. The tests fill a PlotListInputs, pass it to BuildPlotList and compare the captions,
 * enabled flags, positions and selected index that come back. GeneralPlotList and RateStepEntries
 * are called directly, the latter on a small TestData built in place. The tests share no state
 * beyond two helpers, one that makes default inputs and one that turns a list into text.
 */
#include "app/main/plotlist.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <gtest/gtest.h>

using namespace quelmora;

namespace {

// The four arguments are what the cases vary. The rest is set so that little is disabled: three
// observation wells are enough for the plots of well pairs, and the rate file is present. Tests
// that need otherwise change the returned copy.
PlotListInputs Inputs(const char* key, const char* wells, const char* rate, int treatment)
{
    PlotListInputs in;
    in.SchemeKey = key;
    in.WellCountKind = wells;
    in.RateKind = rate;
    in.Treatment = treatment;
    in.ObsCount = 3;
    in.RateFileExists = true;
    in.PlotName = "s - lg(t)";
    return in;
}

// Joins the captions in list order, each ended by "|", with "~" before it when the option is
// disabled: "Q - t~|" is a disabled "Q - t". One string comparison thus checks order, wording and
// enabling together.
std::string Captions(const PlotList& list)
{
    std::string out;
    for (const PlotOption& o : list.Options)
        out += o.Caption + (o.Enabled ? "" : "~") + "|";
    return out;
}

} // namespace

TEST(PlotList, KindsBySchemeAndConditions)
{
    struct Case
    {
        PlotListInputs in;
        int count; // options with element 0
        // Index of the last option in the first column, not a number of options. With 10 options
        // and 6 here, indices 0 to 6 fill the first column and 7 to 9 the second.
        int first;
        const char* last; // the last option
    };
    // These three need flags that Inputs does not set, so they are built before the table.
    auto delayed = Inputs("Theis", "Multi", "Const", 4);
    delayed.RateDelay = true;
    auto single = Inputs("Unconf-I", "Single", "Const", 1);
    single.SingleWellMethod = true;
    auto singleUnconf = Inputs("Unconf", "Single", "Var", 0);
    singleUnconf.SingleWellMethod = true;
    const Case cases[] = {
        { Inputs("Theis", "Single", "Const", 1), 13, 9, "(s0 - s) - lg(t'')" },
        { Inputs("Theis", "Single", "Const", 0), 10, 9, "Q - t" },
        { Inputs("Theis", "Single", "Var", 0), 13, 9, "(s / Q) - lg(r)" },
        { Inputs("Theis", "Multi", "Const", 2), 10, 6, "s - lg(r')" },
        { delayed, 11, 6, "s - lg(t - t0)" },
        { Inputs("Point", "Single", "Var", 0), 1, 0, "s - lg(t)" },
        { Inputs("Point", "Single", "Var", 4), 2, 0, "s - lg(t - t0)" },
        { Inputs("Point", "Single", "Const", 0), 14, 9, "lg(ds) - lg(t / d ^ 2)" },
        { Inputs("Point-II", "Multi", "Var", 0), 8, 6, "s - 1 / t ^ 0.5" },
        { Inputs("Leaky", "Single", "Const", 1), 10, 9, "Q - t" },
        { Inputs("Leaky", "Single", "Const", 0), 10, 9, "Q - t" },
        { Inputs("Theis-II", "Multi", "Var", 0), 7, 6, "Q - t" },
        { Inputs("Theis-II", "Single", "Const", 2), 13, 9, "s - lg(r')" },
        { Inputs("Theis-II-II", "Single", "Const", 0), 10, 9, "Q - t" },
        { Inputs("Theis-I-II", "Single", "Const", 1), 11, 9, "s - lg(t')" },
        { Inputs("Unconf", "Single", "Const", 0), 16, 9, "(s1* - s2*) - lg(t)" },
        { Inputs("Unconf", "Multi", "Const", 1), 7, 6, "Q - t" },
        { Inputs("Slug test", "Single", "Const", 0), 5, 4, "Q - t" },
        { Inputs("River", "Multi", "Var", 0), 7, 6, "Q - t" },
        { single, 5, 3, "s* - lg(t')" },
        { singleUnconf, 6, 3, "lg(s*) - lg(t)" },
    };
    for (const Case& c : cases) {
        const PlotList list = BuildPlotList(c.in, 15);
        // A wrong count ends the test here, so back() and front() below are not reached on an
        // empty list.
        ASSERT_EQ(static_cast<int>(list.Options.size()), c.count)
            << c.in.SchemeKey << " " << Captions(list);
        EXPECT_EQ(list.FirstColumnCount, c.first) << Captions(list);
        EXPECT_EQ(list.Options.back().Caption, c.last) << Captions(list);
        EXPECT_EQ(list.Options.front().Caption, "s - lg(t)");
    }
    // Leaky under recovery: the general list, with "s - well" and without "lg(s) - lg(r)".
    const std::string leaky = Captions(BuildPlotList(Inputs("Leaky", "Single", "Const", 1), 15));
    EXPECT_NE(leaky.find("s - well"), std::string::npos);
    EXPECT_EQ(leaky.find("lg(s) - lg(r)"), std::string::npos);
}

TEST(PlotList, LayoutDisablingAndSelection)
{
    auto in = Inputs("Theis", "Single", "Const", 1);
    // One observation well disables both plots of well pairs, "(s1 / s2)" and "(s1 - s2)"; they
    // stay in the list, so the indices after them do not shift.
    in.ObsCount = 1;
    in.PlotName = "s - lg(t')";
    const PlotList two = BuildPlotList(in, 15);
    EXPECT_EQ(Captions(two),
        "s - lg(t)|s - lg(t / r ^ 2)|s - lg(r)|lg(s) - lg(t / r ^ 2)|lg(s) - lg(t)|lg(s) - "
        "lg(r)|(s1 / s2) - lg(t)~|(s1 - s2) - lg(t)~|s - t ^ n|Q - t~|s - lg(t')|(s0 / s) - "
        "lg(t)|(s0 - s) - lg(t'')|");
    // Distance between rows, 375, which includes the 15 passed to BuildPlotList.
    const int h = 372 - 12 + 15;
    for (size_t i = 0; i < two.Options.size(); ++i) {
        const PlotOptionLayout& p = two.Options[i].Place;
        EXPECT_EQ(p.Width, 2292);
        EXPECT_EQ(p.Height, h);
        // The second column starts again at row 0: option 12 is in row 2, 750 below PlotOptionTop.
        const int row = i <= 9 ? static_cast<int>(i) : static_cast<int>(i) - 10;
        EXPECT_EQ(p.Left, i <= 9 ? PlotOptionLeft : 2520) << i;
        EXPECT_EQ(p.Top, PlotOptionTop + row * h) << i;
    }
    // PlotName is found by its caption, here the first option of the second column.
    EXPECT_EQ(two.Selected, 10);

    in = Inputs("Theis", "Single", "Const", 0);
    in.RateFileExists = false;
    in.PlotName = "no such kind";
    const PlotList one = BuildPlotList(in, 15);
    // All ten options fit in one column, so each takes the wider size.
    EXPECT_EQ(one.Options[0].Place.Width, 4692);
    EXPECT_FALSE(one.Options.back().Enabled); // "Q - t" without "dq.at"
    EXPECT_TRUE(one.Options[7].Enabled); // pairs with three wells
    // A PlotName that matches no caption selects nothing.
    EXPECT_EQ(one.Selected, -1);

    // A kind added to an empty base list stands alone at the top of the second column.
    const PlotList delayed = BuildPlotList(Inputs("Point", "Single", "Var", 4), 15);
    EXPECT_EQ(delayed.Options[1].Place.Left, 2520);
    EXPECT_EQ(delayed.Options[1].Place.Top, PlotOptionTop);
    EXPECT_EQ(delayed.Options[0].Place.Width, 2292);

    int count = 0;
    std::vector<std::string> list;
    // An unknown well kind adds nothing. For "Multi" the count of 6 is again a last index, as in
    // FirstColumnCount.
    GeneralPlotList("Other", count, list);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());
    GeneralPlotList("Multi", count, list);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(list.front(), "s - well");
}

TEST(PlotList, RateStepEntries)
{
    TestData test;
    test.PumpCount = 2;
    test.RateStepCounts.Redim(2);
    test.RateStepEnds.Redim(2, 3);
    test.RateStepCounts(1) = 3;
    test.RateStepCounts(2) = 2;
    // The wells share the end at 1 day, which must be listed once. The final 0 lies beyond the
    // second well's count of 2 and must not appear.
    const float ends[2][3] = { { 0.5f, 1.0f, 2.0f }, { 0.25f, 1.0f, 0.0f } };
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k)
            test.RateStepEnds(i, k) = ends[i - 1][k - 1];
    std::string shown;
    for (const StepEntry& e : RateStepEntries(test, 1440))
        shown += e.Text + "=" + text::NumberText(e.Days) + "|";
    // Ends of both wells come merged in ascending order. The text is the days times the second
    // argument, so .25 day gives 360.
    EXPECT_EQ(shown, " 360= .25| 720= .5| 1440= 1| 2880= 2|");

    // More than ten ends per pumping well: no list.
    test.PumpCount = 1;
    test.RateStepCounts.Redim(1);
    test.RateStepEnds.Redim(1, 11);
    test.RateStepCounts(1) = 11;
    EXPECT_TRUE(RateStepEntries(test, 1).empty());
    // The array keeps its 11 columns, so the limit goes by the step count and not by the array's
    // size.
    test.RateStepCounts(1) = 10;
    EXPECT_EQ(RateStepEntries(test, 1).size(), 1u); // ten equal ends stand once
}
