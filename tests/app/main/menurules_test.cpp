#include "app/main/menurules.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace quelmora;

namespace {

// The flags that are on, by short names: dm grm bis im mls type step qlgt inv b11 b12 b13.
RunMenuState On(const std::string& names)
{
    RunMenuState s;
    std::istringstream in(names);
    std::string n;
    while (in >> n) {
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
        if (!flag)
            throw std::invalid_argument(n);
        *flag = true;
    }
    return s;
}

std::string Names(const RunMenuState& s)
{
    std::string out;
    auto add = [&](bool f, const char* n) {
        if (f)
            out += std::string(out.empty() ? "" : " ") + n;
    };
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

struct Case
{
    const char* name;
    const char* scheme;
    const char* plot;
    const char* wells; // "Single" or "Multi"
    const char* rate; // "Const" or "Var"
    int treatment;
    bool delay;
    int obsCount;
    bool rateTable;
    const char* on;
};

} // namespace

TEST(MenuRules, EnableRunMenusTable)
{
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
        MenuInputs in;
        in.SchemeKey = c.scheme;
        in.PlotName = c.plot;
        in.WellCountKind = c.wells;
        in.RateKind = c.rate;
        in.Treatment = c.treatment;
        in.RateDelay = c.delay;
        in.ObsCount = c.obsCount;
        in.RateTableExists = c.rateTable;
        EXPECT_EQ(Names(EnableRunMenus(in)), Names(On(c.on))) << c.name;
    }
}

TEST(MenuRules, InversionKinds)
{
    for (const char* kind : { "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)", "(s1 / s2) - (f1 / f2)",
             "(s1* - s2*) - lg(t)" })
        EXPECT_TRUE(InversionEnabled(kind)) << kind;
    for (const char* kind : { "s - lg(t)", "(s1 / s2) - lg(t')", "lg(s0 / s) - lg(f0 / f)", "" })
        EXPECT_FALSE(InversionEnabled(kind)) << kind;
}

TEST(MenuRules, InputsFromSessionFindRateTableWhateverItsCase)
{
    quelmora::testing::TempFolder folder;
    Session s;
    s.Folders.TestFolder = folder.path();
    s.Analysis.SchemeKey = "Theis";
    s.Test.ObsCount = 2;
    EXPECT_FALSE(MenuInputsFrom(s).RateTableExists);
    folder.Write("DQ.AT", " 1 ");
    const MenuInputs in = MenuInputsFrom(s);
    EXPECT_TRUE(in.RateTableExists);
    EXPECT_EQ(in.ObsCount, 2);
    EXPECT_EQ(in.PlotName, "s - lg(t)");
}
