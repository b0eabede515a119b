/*
 * Checks the rules that turn a choice of scheme into what the model window shows and the solver
 * gets. Three tests run tables through free functions that fill an AnalysisSelection or
 * SolverOptions, or return layer list entries. The other two drive a SchemeChoice object through
 * clicks, where the order matters because each step starts from the state the step before it left.
 * Expected values are written out in the rows, so a changed rule shows up as a failure of the
 * named row.
 */
#include "app/arealmodel/amodelscheme.h"
#include "core/testdata/session.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

// The three start values serve as markers: a field that still reads "Old", 7 or "LR" after the
// call was left alone.
AnalysisSelection Old()
{
    AnalysisSelection a;
    a.SchemeKey = std::string("Old");
    a.SchemeVariant = 7;
    a.BoundaryPosition = std::string("LR");
    return a;
}

// One row of the scheme table: the four arguments of SetSchemeName, then the three fields as they
// must stand afterwards.
struct SchemeCase
{
    const char* name;
    int16_t group, sub, boundary, anisotropy;
    const char* key; // expected
    int16_t variant;
    const char* position;
};

// The three fields are set independently of each other. Group 1 with boundary 9 keeps the key
// "Old" but still gets variant 5, while group 0 with sub-scheme 2 changes nothing. Group 0 with
// sub-scheme 1 is the only choice here that moves the position, from "LR" to "TB".
TEST(SchemeChoiceRules, SetSchemeNameFollowsTheTableAndLeavesWhatItDoesNotName)
{
    // Before each call: key "Old", variant 7, position "LR".
    const SchemeCase cases[] = {
        { "strip of two recharge lines", 0, 0, 3, 0, "Theis-I-I", 7, "LR" },
        { "plan anisotropy means infinite", 0, 0, 3, 1, "Theis", 5, "LR" },
        { "partial penetration, bracketed", 0, 1, 5, 0, "Line-II-II-(I-II)", 1, "TB" },
        { "partial penetration, infinite", 0, 1, 0, 0, "Line-II-II", 1, "TB" },
        { "partial penetration, boundary 7", 0, 1, 7, 0, "Line", 1, "TB" },
        { "confined, sub-scheme 2", 0, 2, 0, 0, "Old", 7, "LR" },
        { "unconfined, sub-scheme ignored", 1, 9, 2, 0, "Unconf-II", 5, "LR" },
        { "unconfined, boundary 9", 1, 0, 9, 0, "Old", 5, "LR" },
        { "leaky, profile anisotropy", 2, 0, 2, 2, "LeakyLine", 7, "LR" },
        { "leaky, plan anisotropy", 2, 0, 2, 1, "Leaky", 3, "LR" },
        { "leaky, bounded", 2, 0, 1, -1, "Leaky-I", 7, "LR" },
        { "leaky alternating head", 2, 1, 0, 0, "LeakyUnconst", 7, "LR" },
        { "leaky with storage", 2, 2, 0, 0, "LeakyCapasity", 0, "LR" },
        { "leaky with storage, alternating", 2, 3, 0, 0, "LeakyCapasity", 1, "LR" },
        { "leaky sub-scheme 4", 2, 4, 0, 0, "Old", 7, "LR" },
        { "multilayered", 3, 4, 0, 0, "Multilayers2", 4, "LR" },
        { "two-layer", 4, 0, 0, 0, "TwoUnconf", 7, "LR" },
        { "two zones", 4, 1, 0, 0, "HeteroLine", 2, "LR" },
        { "river", 4, 2, 0, 0, "River", 7, "LR" },
        { "group 5", 5, 0, 0, 0, "Old", 7, "LR" },
        { "group -1", -1, 0, 0, 0, "Old", 7, "LR" },
    };
    for (const auto& c : cases) {
        // A fresh start for each row; a reused selection would carry one row's key into the next
        // and hide a field that was not set.
        AnalysisSelection a = Old();
        SetSchemeName(a, c.group, c.sub, c.boundary, c.anisotropy);
        EXPECT_EQ(a.SchemeKey, c.key) << c.name;
        EXPECT_EQ(a.SchemeVariant, c.variant) << c.name;
        EXPECT_EQ(a.BoundaryPosition, c.position) << c.name;
    }
}

// The model window's opening and activation by scheme: which keys enable the layer list, which
// set the unconfined solver options, and the layer list's entries by variant in both languages.
TEST(SchemeChoiceRules, ModelWindowLayerListAndSolverOptionsByScheme)
{
    // The options a default SolverOptions holds, which must survive for keys outside the
    // unconfined group.
    const std::array<double, 5> kept { 1e-6, 1e-9, 1e-7, 3000.0, 8.0 };
    // Differs from the kept set in two places: the third value drops from 1e-7 to 1e-15 and the
    // fifth from 8 to 4.
    const std::array<double, 5> unconf { 1e-6, 1e-9, 1e-15, 3000.0, 4.0 };
    const struct
    {
        const char* key;
        int16_t variant;
        bool enabled;
        // The match on the key is case-sensitive: "Unconf", "Unconf-II" and "Unconfined" switch
        // the options, "unconf" does not.
        bool unconfOptions;
        std::vector<std::string> english, russian;
    } cases[] = {
        { "Theis", 0, false, false, { "Aquifer #1", "Aquifer #2" }, { "Пласт #1", "Пласт #2" } },
        { "Unconf", 5, false, true, { "Aquifer #1", "Aquifer #2" }, { "Пласт #1", "Пласт #2" } },
        { "Unconf-II", 0, false, true, { "Aquifer #1", "Aquifer #2" }, { "Пласт #1", "Пласт #2" } },
        { "Unconfined", 0, false, true, { "Aquifer #1", "Aquifer #2" },
            { "Пласт #1", "Пласт #2" } },
        { "LeakyUnconst", 0, true, false, { "Aquifer #1", "Aquifer #2" },
            { "Пласт #1", "Пласт #2" } },
        { "Multilayers2", 0, true, false, { "Aquifer #1", "Aquitard #1", "Aquitard #2" },
            { "Пласт #1", "Слой #1", "Слой #2" } },
        { "Multilayers2", 2, true, false, { "Aquifer #1", "Aquitard #1", "Aquitard #2" },
            { "Пласт #1", "Слой #1", "Слой #2" } },
        { "Multilayers2", 3, true, false, { "Aquifer #1", "Aquitard #1" },
            { "Пласт #1", "Слой #1" } },
        { "Multilayers2", -1, true, false, { "Aquifer #1", "Aquitard #1" },
            { "Пласт #1", "Слой #1" } },
        { "LeakyCapasity", 0, true, false, { "Aquifer #1", "Aquitard" }, { "Пласт #1", "Слой" } },
        { "LeakyCapasity", 1, true, false, { "Aquifer #1", "Aquifer #2", "Aquitard" },
            { "Пласт #1", "Пласт #2", "Слой" } },
        { "LeakyCapasity", 2, true, false, { "Aquifer #1", "Aquifer #2" },
            { "Пласт #1", "Пласт #2" } },
        { "Leaky", 0, false, false, { "Aquifer #1", "Aquifer #2" }, { "Пласт #1", "Пласт #2" } },
        { "unconf", 0, false, false, { "Aquifer #1", "Aquifer #2" }, { "Пласт #1", "Пласт #2" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayerListEnabled(c.key), c.enabled) << c.key;
        SolverOptions o;
        OpeningSolverOptions(c.key, o);
        EXPECT_EQ(o.Values, c.unconfOptions ? unconf : kept) << c.key;
        // The last argument chooses the language, true for English. Variants matter only for some
        // keys: "Multilayers2" lists two aquitards for 0 and 2 but one for 3 and -1, and keys
        // without a list of their own get the two aquifers.
        EXPECT_EQ(LayerListItems(c.key, c.variant, true), c.english) << c.key << c.variant;
        EXPECT_EQ(LayerListItems(c.key, c.variant, false), c.russian) << c.key << c.variant;
    }
}

// Variants 0 and 1 form one pair, 2 and 3 the other, and the side picks the member within the
// pair: 2 with side 1 becomes 3, and 3 with side 0 becomes 2. A side other than 0 or 1, or a
// variant outside both pairs, leaves the value as it was.
TEST(SchemeChoiceRules, HeteroVariantFollowsTheZoneWithinItsSolutionPair)
{
    const struct
    {
        int16_t before, side, after;
    } cases[] = { { 2, 1, 3 }, { 3, 0, 2 }, { 0, 1, 1 }, { 1, 0, 0 }, { 1, -4, 1 }, { 5, 1, 5 },
        { -1, 1, -1 } };
    for (const auto& c : cases) {
        AnalysisSelection a;
        a.SchemeVariant = c.before;
        SetHeteroVariant(a, c.side);
        EXPECT_EQ(a.SchemeVariant, c.after) << c.before << " side " << c.side;
    }
}

TEST(SchemeChoiceRules, LayerSettingsCycleThroughTheArrangements)
{
    SchemeChoice c;
    c.SelectGroup(2);
    EXPECT_EQ(c.LayerSettingCaption(true), "Layer settings: 1 / 3");
    // The choice starts on the first arrangement, so the first step already leads to the second
    // picture and the third step wraps round.
    const char* expected[] = { "Leaky_const-A2", "Leaky_const-A3", "Leaky_const-A" };
    for (const char* key : expected) {
        c.NextLayerSetting();
        EXPECT_STREQ(c.Current().PictureKey, key);
    }
    // Three steps over three arrangements end where they began, so the caption counts from 1
    // again.
    EXPECT_EQ(c.LayerSettingCaption(false), "Расположение слоев: 1 / 3");
    c.NextLayerSetting();
    EXPECT_EQ(c.Current().Layers, 3);
    EXPECT_EQ(c.Current().PumpedLayer, 1);
}

// One object goes through the whole sequence. Moving or removing a step changes what the later
// checks start from.
TEST(SchemeChoiceRules, AnisotropyAndBoundaryRules)
{
    SchemeChoice c;
    c.SelectBoundary(3);
    EXPECT_EQ(c.Boundary(), 3);
    // Plan anisotropy: infinite aquifer, the options unavailable.
    c.ClickAnisotropy(0, true);
    EXPECT_FALSE(c.BoundaryAvailable());
    // Boundary 3 was chosen above, but with plan anisotropy on it reads as 0, the infinite
    // aquifer.
    EXPECT_EQ(c.Boundary(), 0);
    // The partially penetrating well checks the profile box, unchecks the plan one, and the
    // boundaries are back.
    c.SelectSubScheme(1);
    EXPECT_TRUE(c.Anisotropy(1));
    EXPECT_FALSE(c.Anisotropy(0));
    // The profile box is checked and locked at the same time, so the user cannot uncheck it while
    // this sub-scheme is chosen.
    EXPECT_FALSE(c.AnisotropyEnabled(1));
    EXPECT_TRUE(c.BoundaryAvailable());
    // Unconfined to leaky keeps the profile box: one arrangement, no boundaries.
    c.SelectGroup(1);
    c.SelectGroup(2);
    EXPECT_TRUE(c.Anisotropy(1));
    EXPECT_STREQ(c.Current().PictureKey, "Leaky_aniz-A");
    EXPECT_EQ(c.LayerSettingCount(), 1);
    EXPECT_FALSE(c.BoundaryAvailable());
    // Unchecking it gives the three arrangements and the boundaries.
    c.ClickAnisotropy(1, false);
    EXPECT_EQ(c.LayerSettingCount(), 3);
    EXPECT_TRUE(c.BoundaryAvailable());
    // Every other leaky sub-scheme, the multilayered systems and the other schemes: none.
    for (auto [g, s] : { std::pair { 2, 1 }, { 2, 3 }, { 3, 0 }, { 4, 2 } }) {
        // The group is selected before the sub-scheme, since the sub-scheme number is read within
        // the current group.
        c.SelectGroup(g);
        c.SelectSubScheme(s);
        EXPECT_FALSE(c.BoundaryAvailable()) << g << "/" << s;
        EXPECT_FALSE(c.AnisotropyEnabled(0)) << g << "/" << s;
    }
}

} // namespace
} // namespace quelmora::amodel
