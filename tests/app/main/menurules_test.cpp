/*
 * Checks the rules that decide which analysis commands, toolbar buttons and overlay items are
 * offered for a scheme, plot kind and kind of test. The table tests fill a MenuInputs by hand,
 * pass it to EnableRunMenus and look at the RunMenuState that comes back, so they need no window
 * and no session. One table compares complete states, turned into short flag names by On and Names
 * so that a failure reads as two lists; the other follows four of the flags through treatments 0
 * to 4. The remaining tests cover InversionEnabled on plot names alone and MenuInputsFrom on a
 * session over a real folder.
 */
#include "app/main/menurules.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace quelmora;

namespace {

// The flags that are on, by short names: dm grm bis im mls type step qlgt inv b11 b12 b13.
RunMenuState On(const std::string& names)
{
    // Flags that are not named keep their default, so this relies on a new RunMenuState having
    // them all off.
    RunMenuState s;
    std::istringstream in(names);
    std::string n;
    // Names are split at white space. Their order does not matter, a repeated name changes
    // nothing, and an empty string gives the default state.
    while (in >> n) {
        // The chain picks the address of the flag, so that one assignment below serves every name;
        // a name it does not know ends as null.
        bool* flag = n == "dm" ? &s.Mrun_dm
            : n == "grm"       ? &s.Mrun_grm
            : n == "bis"       ? &s.Mrun_bisector
            : n == "im"        ? &s.Mrun_im
            : n == "mls"       ? &s.Mrun_mls
            : n == "type"      ? &s.Mch_type
            : n == "step"      ? &s.Mt_stepdq
            : n == "qlgt"      ? &s.Mt_Q_lgt
            : n == "inv"       ? &s.Mt_s1s2
            : n == "b11"       ? &s.Button11
            : n == "b12"       ? &s.Button12
            : n == "b13"       ? &s.Button13
                               : nullptr;
        // A misspelt name in a table must stop the test. If it were skipped, the expected state
        // would silently lack a flag.
        if (!flag)
            throw std::invalid_argument(n);
        *flag = true;
    }
    return s;
}

// The reverse of On, with the names in one fixed order. Passing the expected text through On and
// then Names brings it into the same order: "b11 dm" becomes "dm b11", so a row may list its flags
// in any order.
std::string Names(const RunMenuState& s)
{
    std::string out;
    // The space goes before a name and only when something is already there: "dm" first, then "
    // grm", which gives "dm grm" with no space at either end.
    auto add = [&](bool f, const char* n) {
        if (f)
            out += std::string(out.empty() ? "" : " ") + n;
    };
    // A flag needs its line here as well as its name in On; a flag left out here would never be
    // compared.
    add(s.Mrun_dm, "dm");
    add(s.Mrun_grm, "grm");
    add(s.Mrun_bisector, "bis");
    add(s.Mrun_im, "im");
    add(s.Mrun_mls, "mls");
    add(s.Mch_type, "type");
    add(s.Mt_stepdq, "step");
    add(s.Mt_Q_lgt, "qlgt");
    add(s.Mt_s1s2, "inv");
    add(s.Button11, "b11");
    add(s.Button12, "b12");
    add(s.Button13, "b13");
    return out;
}

// One row of the table: the inputs of EnableRunMenus and the full set of flags expected from them.
struct Case
{
    // Shown when the row fails, as the rows share one test.
    const char* name;
    const char* scheme;
    const char* plot;
    const char* wells; // "Single" or "Multi"
    const char* rate; // "Const" or "Var"
    // Numbered 0 to 4; the rules read 0, 3 and 4 as pumping data, 1 and 2 as recovery.
    int treatment;
    bool delay;
    // The bisecting line depends on it: the "Leaky" row with one well expects no "bis".
    int obsCount;
    // Stands for the presence of "dq.at" in the test's folder.
    bool rateTable;
    // Complete, not partial: a flag missing from this text is expected to be off.
    const char* on;
};

} // namespace

// Neighbouring rows often differ in one input, which shows what that input does. The second row is
// the first with a rate table and gains "qlgt"; the third has treatment 2 instead of 0 and loses
// "grm", "mls", "qlgt" and "b12".
TEST(MenuRules, EnableRunMenusTable)
{
    // In these rows "dm" comes with "b11", "grm" with "b12" and "inv" with "b13", because a
    // toolbar button follows its menu item. A new row has to name both.
    const Case cases[] = {
        { "Theis, the usual first plot", "Theis", "s - lg(t)", "Single", "Const", 0, false, 3,
            false, "dm grm bis im mls type b11 b12" },
        { "measured rates offer the rate overlay", "Theis", "s - lg(t)", "Single", "Const", 0,
            false, 3, true, "dm grm bis im mls type qlgt b11 b12" },
        { "the rate overlay needs pumping data", "Theis", "s - lg(t)", "Single", "Const", 2, false,
            3, true, "dm bis im type b11" },
        { "rate plot of a variable-rate test", "Leaky", "Q - t", "Single", "Var", 0, false, 3, true,
            "mls type step" },
        { "rate plot of a constant-rate test", "Theis", "Q - t", "Multi", "Const", 0, false, 3,
            true, "mls type" },
        { "slug test recovery plot", "Slug test", "lg(s0 / s) - t", "Single", "Const", 1, false, 1,
            false, "grm b12" },
        { "slug test other plot", "Slug test", "s - lg(t)", "Single", "Const", 1, false, 1, false,
            "dm im b11" },
        { "delayed wells: the delay switch-off comes last", "Theis", "s - lg(t)", "Multi", "Const",
            0, true, 3, false, "dm bis im mls type b11" },
        { "delayed wells: (s / Q) plot", "Theis", "(s / Q) - lg(t')", "Multi", "Const", 0, true, 3,
            false, "grm bis im mls type b12" },
        { "leaky recovery: group on, general rule off", "Leaky", "s - lg(t)", "Single", "Const", 1,
            false, 3, false, "dm bis im type b11" },
        { "unconfined s* plot in recovery stays on", "Unconf-I", "s* - lg(t)", "Single", "Const", 2,
            false, 3, false, "dm grm im type b11 b12" },
        { "one observation well: no bisecting line", "Leaky", "s - lg(t)", "Single", "Const", 0,
            false, 1, false, "dm grm im mls type b11 b12" },
        { "ratio plot offers the inversion", "Theis", "(s1 / s2) - (f1 / f2)", "Single", "Const", 0,
            false, 3, false, "dm bis im mls type inv b11 b13" },
        { "difference plot: inversion and graphical method", "Theis", "(s1 - s2) - lg(t)", "Single",
            "Const", 0, false, 3, false, "dm grm bis im mls type inv b11 b12 b13" },
        { "scheme in no group", "HorWell", "s - lg(t)", "Single", "Const", 0, false, 3, false,
            "dm bis im mls type b11" },
        { "distance kind over r' ^ 2", "Theis", "s - lg(t / r' ^ 2)", "Multi", "Const", 0, false, 3,
            false, "grm bis im mls type b12" },
        { "distance kind over r'", "Theis-I", "s - lg(t / r')", "Single", "Const", 0, false, 3,
            false, "grm bis im mls type b12" },
        { "(s / Q) of a multi variable test", "Theis", "(s / Q) - lg(t')", "Multi", "Var", 0, false,
            3, false, "grm bis im mls type b12" },
        { "multi variable test, plain drawdown", "Theis", "s - lg(t)", "Multi", "Var", 0, false, 3,
            false, "dm bis im mls type b11" },
        { "constant-head test", "Constant head", "s - lg(t)", "Single", "Const", 0, false, 3, false,
            "dm im b11" },
        { "one boundary, recovery: Theis-I keeps the method", "Theis-I", "s - lg(t)", "Single",
            "Const", 1, false, 3, false, "dm grm bis im type b11 b12" },
        { "one boundary, recovery: Theis-II does not", "Theis-II", "s - lg(t)", "Single", "Const",
            1, false, 3, false, "dm bis im type b11" },
        { "three boundaries", "Theis-I-I-II", "s - lg(t)", "Single", "Const", 0, false, 3, false,
            "dm grm bis im type b11 b12" },
        { "three no-flow boundaries", "Theis-II-II-II", "s - lg(t)", "Single", "Const", 0, false, 3,
            false, "dm bis im type b11" },
        { "strip of two no-flow boundaries", "Theis-II-II", "s - lg(r')", "Single", "Var", 0, false,
            3, false, "grm bis im mls type b12" },
        { "recovery with delayed wells: no bisecting line", "Theis", "s - lg(t')", "Multi", "Const",
            3, true, 3, false, "grm im mls type b12" },
        { "recovery from the end of pumping", "Theis", "(s0 - s) - lg(t'')", "Single", "Const", 1,
            false, 3, false, "grm bis im type b12" },
        { "variable rate with recovery", "Theis", "s - lg(t - t0)", "Multi", "Var", 4, false, 3,
            false, "dm grm bis im mls type b11 b12" },
        { "point source, multi-well test", "Point", "s - 1 / t ^ 0.5", "Multi", "Const", 0, false,
            3, false, "dm grm bis im mls type b11 b12" },
        { "line source without least squares", "Line-I-I", "lg(s) - lg(t)", "Single", "Const", 0,
            false, 3, false, "dm grm bis im type b11 b12" },
        { "leaky with storage: neither method", "LeakyUnconst", "s - lg(t)", "Single", "Const", 0,
            false, 3, false, "dm grm im type b11 b12" },
        { "wedge", "Theis-I^II", "lg(s) - lg(t / r ^ 2)", "Single", "Const", 0, false, 3, false,
            "dm grm bis im type b11 b12" },
    };
    for (const Case& c : cases) {
        // Made anew for each row, so no input is carried over from the row before.
        MenuInputs in;
        in.SchemeKey = c.scheme;
        in.PlotName = c.plot;
        in.WellCountKind = c.wells;
        in.RateKind = c.rate;
        in.Treatment = c.treatment;
        in.RateDelay = c.delay;
        in.ObsCount = c.obsCount;
        in.RateTableExists = c.rateTable;
        // Compared as text, so that a failure prints the flags by name instead of a structure
        // gtest cannot show.
        EXPECT_EQ(Names(EnableRunMenus(in)), Names(On(c.on))) << c.name;
    }
}

// The left side of the plot name does not decide alone: "(s1 / s2) - lg(t)" can be inverted, while
// "(s1 / s2) - lg(t')" cannot. An empty name gives false.
TEST(MenuRules, InversionKinds)
{
    for (const char* kind : { "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)", "(s1 / s2) - (f1 / f2)",
             "(s1* - s2*) - lg(t)" })
        EXPECT_TRUE(InversionEnabled(kind)) << kind;
    for (const char* kind : { "s - lg(t)", "(s1 / s2) - lg(t')", "lg(s0 / s) - lg(f0 / f)", "" })
        EXPECT_FALSE(InversionEnabled(kind)) << kind;
}

// The file is written in capitals, while the file system may tell cases apart, so the lookup has
// to compare names without regard to case.
TEST(MenuRules, InputsFromSessionFindRateTableWhateverItsCase)
{
    quelmora::testing::TempFolder folder;
    Session s;
    s.Folders.TestFolder = folder.path();
    s.Analysis.SchemeKey = "Theis";
    s.Test.ObsCount = 2;
    // Asked once before the file exists and again after, with the same session: the folder must be
    // looked at on each call.
    EXPECT_FALSE(MenuInputsFrom(s).RateTableExists);
    folder.Write("DQ.AT", " 1 ");
    const MenuInputs in = MenuInputsFrom(s);
    EXPECT_TRUE(in.RateTableExists);
    EXPECT_EQ(in.ObsCount, 2);
    // No plot name was set above, so this is the default one.
    EXPECT_EQ(in.PlotName, "s - lg(t)");
}

// Each treatment in turn: the graphical method, least squares, the bisecting line and the rate
// overlay per treatment 0..4 ('1' on). Treatments 0, 3 and 4 are read as pumping data, 1 and 2
// as recovery; only 0 and 4 have rates to overlay. Three observation wells, "dq.at" present.
TEST(MenuRules, EveryTreatment)
{
    struct Row
    {
        const char* scheme;
        const char* plot;
        const char* wells;
        const char* rate;
        bool delay;
        // Each of these four texts needs five characters, as the loop reads them at index 0 to 4.
        // "01100" means on for treatments 1 and 2 and off for 0, 3 and 4.
        const char* grm;
        const char* mls;
        const char* bis;
        const char* qlgt;
    };
    // The first two rows show the graphical method changing with the time axis: over t it is
    // "10011", on for pumping data, and over t' it is "01100", on for recovery. Least squares
    // stays "10011" in both.
    const Row rows[] = {
        { "Theis", "s - lg(t)", "Single", "Const", false, "10011", "10011", "11111", "10001" },
        { "Theis", "s - lg(t')", "Single", "Const", false, "01100", "10011", "11111", "00000" },
        { "Theis", "s - lg(r)", "Single", "Const", false, "10111", "10011", "11111", "00000" },
        { "Theis", "(s0 - s) - lg(t'')", "Single", "Const", false, "11111", "10011", "11111",
            "00000" },
        { "Theis", "s - lg(t - t0)", "Single", "Var", false, "00001", "10011", "11111", "00000" },
        { "Theis", "s - lg(t - t0)", "Single", "Const", false, "00000", "10011", "11111", "00000" },
        { "Theis", "lg(s) - lg(t)", "Multi", "Const", false, "10011", "10011", "11111", "00000" },
        { "Theis", "s - lg(t)", "Multi", "Var", false, "00000", "10011", "11111", "10001" },
        { "Theis", "s - lg(t / r' ^ 2)", "Multi", "Const", false, "10001", "10011", "11111",
            "00000" },
        { "Theis", "s - lg(r')", "Multi", "Const", false, "10101", "10011", "11111", "00000" },
        { "Theis", "s - lg(t')", "Multi", "Const", true, "11111", "10011", "10001", "00000" },
        { "Theis-I", "s - lg(t)", "Single", "Const", false, "11111", "10011", "11111", "10001" },
        { "Theis-II", "s - lg(t)", "Single", "Const", false, "10011", "10011", "11111", "10001" },
        { "Theis-I", "s - lg(t)", "Single", "Var", false, "00000", "10011", "11111", "10001" },
        { "Theis-I-I", "lg(s) - lg(t)", "Single", "Const", false, "10011", "10011", "11111",
            "00000" },
        { "Theis-I^II", "s - lg(t)", "Single", "Const", false, "10000", "00000", "11111", "10001" },
        { "Leaky", "s - lg(t)", "Single", "Const", false, "10011", "10011", "11111", "10001" },
        { "Unconf-I", "s* - lg(t)", "Single", "Const", false, "11111", "00000", "00000", "10001" },
    };
    for (const Row& r : rows) {
        for (int t = 0; t <= 4; ++t) {
            MenuInputs in;
            in.SchemeKey = r.scheme;
            in.PlotName = r.plot;
            in.WellCountKind = r.wells;
            in.RateKind = r.rate;
            in.Treatment = t;
            in.RateDelay = r.delay;
            in.ObsCount = 3;
            in.RateTableExists = true;
            const RunMenuState s = EnableRunMenus(in);
            // Names the row and the treatment in a failure, since one line below checks up to
            // ninety combinations.
            const std::string where = std::string(r.scheme) + " " + r.wells + " " + r.rate + ", "
                + r.plot + ", treatment " + std::to_string(t);
            EXPECT_EQ(s.Mrun_grm, r.grm[t] == '1') << where;
            // The toolbar button has no column of its own; it must agree with its menu item in
            // every combination.
            EXPECT_EQ(s.Button12, s.Mrun_grm) << where;
            EXPECT_EQ(s.Mrun_mls, r.mls[t] == '1') << where;
            EXPECT_EQ(s.Mrun_bisector, r.bis[t] == '1') << where;
            EXPECT_EQ(s.Mt_Q_lgt, r.qlgt[t] == '1') << where;
            // The same inputs without the rate table: the overlay must be off, even where the
            // row's "qlgt" has a '1'.
            in.RateTableExists = false;
            EXPECT_FALSE(EnableRunMenus(in).Mt_Q_lgt) << where << ", no dq.at";
        }
    }
}
