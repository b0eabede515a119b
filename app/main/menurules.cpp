/*
 * Works out which analysis commands may be used for the open test from its scheme, plot kind,
 * treatment, rate kind and number of wells. EnableRunMenus sets start values, lets SchemeRules
 * change them for the scheme's group, then applies the rules that hold across schemes. The flags
 * are plain assignments into one state, so a later rule overrides an earlier one and the order of
 * the steps is part of the result. MenuInputsFrom collects the inputs from the session beforehand,
 * and this is where the disk is consulted.
 */
#include "menurules.h"

#include "core/platform/files.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/testfiles.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace quelmora {

namespace {

// A text shorter than the head yields a shorter piece and compares unequal, so an empty scheme key
// is no error.
bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool OneOf(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

using K = PlotKind;

bool OneOf(PlotKind value, std::initializer_list<PlotKind> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The kinds whose ordinate is the corrected drawdown s* itself.
bool PlainCorrected(PlotKind kind)
{
    return OneOf(kind, { K::Sc_LgT, K::Sc_LgTr2, K::Sc_LgR, K::Sc_LgTRecovery, K::Sc_LgTer2 });
}

// The rules of one group of schemes. A rule that names no item switches the graphical method.
class SchemeRules
{
public:
    // The members are set in the order of their declaration, so info must stay declared before
    // plot, which is read from it. Any rate or well word other than the two compared leaves both
    // flags of its pair false, and the rules that ask for either then do nothing.
    SchemeRules(const MenuInputs& in, RunMenuState& s)
        : in(in)
        , s(s)
        , info(KindOf(in.PlotName))
        , plot(info.Kind)
        , key(in.SchemeKey)
        , tr(in.Treatment)
        , single(in.WellCountKind == "Single")
        , multi(in.WellCountKind == "Multi")
        , constant(in.RateKind == "Const")
        , variable(in.RateKind == "Var")
    { }

    // Runs at most one group's rules. Keys are compared whole, which keeps the strip "Theis-I-I"
    // apart from the wedge "Theis-I^I". A key in no branch, "Slug test" among them, leaves the
    // start values: the graphical method off, the other methods as they were.
    void Apply()
    {
        if (key == "Theis")
            Theis();
        else if (OneOf(key, { "Theis-I", "Theis-II" }))
            TheisOneBoundary();
        else if (OneOf(key, { "Theis-I-I", "Theis-II-II", "Theis-I-II" }))
            TheisStrip();
        else if (OneOf(key, { "Theis-I^I", "Theis-II^II", "Theis-I^II" }))
            TheisWedge();
        else if (OneOf(key,
                     { "Theis-I-I-I", "Theis-I-I-II", "Theis-II-II-I", "Theis-II-II-II",
                         "Theis-I-II-I", "Theis-I-II-II" }))
            TheisThreeBoundaries();
        else if (key == "Point")
            Point();
        else if (OneOf(key, { "Point-I", "Point-II" }))
            PointOneBoundary();
        else if (OneOf(key, { "Point-I-I", "Point-II-II", "Point-I-II" }))
            PointStrip();
        else if (OneOf(key, { "Line", "Line-I", "Line-II" }))
            Line();
        else if (OneOf(key, { "Line-I-I", "Line-II-II", "Line-I-II" }))
            LineStrip();
        else if (OneOf(key,
                     { "Line-II-II-(I)", "Line-II-II-(II)", "Line-II-II-(I-I)",
                         "Line-II-II-(II-II)", "Line-II-II-(I-II)" }))
            s.Mrun_mls = false;
        else if (OneOf(key,
                     { "Unconf", "Unconf-I", "Unconf-II", "Unconf-I-I", "Unconf-II-II",
                         "Unconf-I-II" }))
            Unconf();
        else if (key == "Leaky")
            Leaky();
        else if (OneOf(key, { "Leaky-I", "Leaky-II", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" }))
            LeakyBounded();
        else if (OneOf(key,
                     { "LeakyUnconst", "LeakyCapasity", "LeakyLine", "TwoUnconf", "Multilayers",
                         "Multilayers2", "Fracture" }))
            Layered();
        else if (key == "HeteroLine")
            HeteroLine();
        else if (key == "River")
            River();
        else if (key == "Slope")
            NoBisectorNoLeastSquares();
        else if (key == "Constant head") {
            // Nothing here calls On, so the graphical method stays off as well.
            NoBisectorNoLeastSquares();
            s.Mch_type = false;
        }
    }

private:
    // A false condition leaves the flag alone, so several calls in a row add up like "or":
    // On(true) followed by On(false) leaves the method enabled. Switching it off takes a direct
    // assignment, placed after the calls it has to override.
    void On(bool when = true)
    {
        if (when)
            s.Mrun_grm = true;
    }
    bool SingleConst() const { return single && constant; }
    bool MultiConst() const { return multi && constant; }
    bool SingleVar() const { return single && variable; }
    bool MultiVar() const { return multi && variable; }
    bool TreatmentAsPumping() const { return OneOf(tr, { 0, 3, 4 }); }
    void NoBisectorNoLeastSquares()
    {
        s.Mrun_bisector = false;
        s.Mrun_mls = false;
    }

    // Works in two passes. The first goes by well count, rate kind and treatment; the second, from
    // the long plot list on, goes mainly by plot kind and can switch on what the first left off,
    // or switch it off again.
    void Theis()
    {
        if (SingleConst()) {
            On(plot == K::S1MinusS2_LgT);
            if (TreatmentAsPumping())
                On(OneOf(plot,
                    { K::S_LgTr2, K::S_LgT, K::S_LgR, K::LgS_LgT, K::LgS_LgTr2, K::LgS_LgR }));
            if (tr == 1)
                On(OneOf(plot, { K::S0MinusS_LgTe, K::S_LgTRecovery }));
            if (tr == 2)
                On(OneOf(plot, { K::S_LgTRecovery, K::S_LgR, K::S_LgTer2 }));
        }
        if (MultiConst() && !in.RateDelay) {
            On(plot == K::S1MinusS2_LgT);
            if (tr == 0 || tr == 4)
                On(OneOf(plot, { K::LgS_LgT, K::S_LgT, K::S_LgTre2, K::S_LgRImage }));
            if (tr == 2)
                On(OneOf(plot, { K::S_LgTere2, K::S_LgTRecovery, K::S_LgRImage }));
        }
        // With wells starting at different times these plots get the graphical method under any
        // treatment, but lose the direct solution.
        if (MultiConst() && in.RateDelay) {
            On(plot == K::S1MinusS2_LgT);
            if (OneOf(plot,
                    { K::SQ_LgTRatere2, K::SQ_LgTRate, K::SQ_LgRe, K::S_LgTRecovery, K::S_LgTere2,
                        K::S_LgRImage })) {
                On();
                s.Mrun_dm = false;
            }
        }
        if (SingleVar())
            On(OneOf(plot,
                { K::S1MinusS2_LgT, K::S_LgTr2, K::S_LgT, K::S_LgR, K::LgS_LgT, K::LgS_LgTr2,
                    K::LgS_LgR, K::SQ_LgTRate, K::SQ_LgTRater2, K::SQ_LgR }));
        if (MultiVar())
            On(OneOf(plot, { K::SQ_LgTRatere2, K::SQ_LgTRate, K::SQ_LgRe }));
        On(variable && tr == 4 && plot == K::S_LgTMinusT0);

        if (OneOf(plot,
                { K::S_LgT, K::S_LgTr2, K::S_LgR, K::LgS_LgT, K::LgS_LgTr2, K::LgS_LgR,
                    K::SQ_LgTRate, K::SQ_LgTRater2, K::SQ_LgR, K::SQ_LgT, K::SQ_LgTre2, K::SQ_LgRe,
                    K::SQ_LgTRatere2 })) {
            // Example: several wells, constant rate, delayed start, treatment 0, plot S_LgT. This
            // line enables the method and the delay rule below disables it, so the result is off;
            // with the two swapped it would be on.
            On(TreatmentAsPumping());
            On(plot == K::S_LgR && tr == 2);
            // The switch-off of a delayed multi-well test comes after the treatment's switch-on.
            if (MultiConst() && in.RateDelay && OneOf(plot, { K::LgS_LgT, K::S_LgT }))
                s.Mrun_grm = false;
            // With several wells and a variable rate, the plots kept are those the plot table
            // marks as per rate.
            if (!info.PerRate && MultiVar())
                s.Mrun_grm = false;
        } else if (plot == K::S1MinusS2_LgT) {
            On(MultiConst() && !in.RateDelay);
        } else if (OneOf(plot, { K::S_LgTRecovery, K::S_LgTer2 })) {
            On(tr == 1 || tr == 2);
        } else if (plot == K::S0MinusS_LgTe) {
            On();
        }
        if (info.PerRate || plot == K::S0MinusS_LgTe)
            s.Mrun_dm = false;
    }

    void TheisOneBoundary()
    {
        // Example at a constant rate with treatment 1: "Theis-I" gets the method, "Theis-II" does
        // not. With treatment 0, 3 or 4 both get it.
        if (plot == K::S_LgT && constant)
            On(TreatmentAsPumping() || key == "Theis-I");
        // A single well passes with either rate kind; several wells need a constant rate.
        if (OneOf(plot, { K::LgS_LgT, K::LgS_LgTr2 }))
            On((MultiConst() || single) && TreatmentAsPumping());
        if (OneOf(plot, { K::S1MinusS2_LgT, K::S_LgTRecovery }))
            On(constant);
        if (plot == K::S_LgRImage) {
            s.Mrun_dm = false;
            On(constant);
        }
        if (OneOf(plot, { K::S_LgTrImage, K::S_LgTeImage }))
            On(constant);
    }

    // The well count plays no part here, and the rate kind matters for two of the plots, S_LgT and
    // S1MinusS2_LgT.
    void TheisStrip()
    {
        if (plot == K::S_LgT)
            On(key != "Theis-II-II" && constant);
        if (OneOf(plot, { K::LgS_LgT, K::LgS_LgTr2 }))
            On(TreatmentAsPumping());
        On(plot == K::S_LgRImage);
        if (plot == K::S_LgTRecovery)
            On(key != "Theis-II-II");
        if (plot == K::S1MinusS2_LgT)
            On(constant);
    }

    void TheisWedge()
    {
        s.Mrun_mls = false;
        if (SingleConst() && tr == 0)
            On(OneOf(plot, { K::S_LgT, K::LgS_LgT, K::LgS_LgTr2, K::S1MinusS2_LgT }));
    }

    void TheisThreeBoundaries()
    {
        s.Mrun_mls = false;
        if (SingleConst() && tr == 0) {
            // The log-log plots serve all six keys, while the two plots of the next line leave out
            // "Theis-II-II-II".
            On(OneOf(plot, { K::LgS_LgT, K::LgS_LgTr2 }));
            On(OneOf(plot, { K::S_LgT, K::S1MinusS2_LgT }) && key != "Theis-II-II-II");
        }
    }

    // The treatment is not looked at here: EnableRunMenus later takes the method away for
    // treatments 1 and 2. The list for several wells is the shorter one, without S_InvD,
    // DS_DOverSqrtT and LgDS_LgTd2.
    void Point()
    {
        if (SingleConst())
            On(OneOf(plot,
                { K::S1MinusS2_LgT, K::S_LgT, K::S_InvSqrtT, K::S_InvD, K::DS_DOverSqrtT,
                    K::LgS_LgT, K::LgDS_LgTd2 }));
        if (MultiConst())
            On(OneOf(plot, { K::S1MinusS2_LgT, K::S_LgT, K::S_InvSqrtT, K::LgS_LgT }));
    }

    void PointOneBoundary()
    {
        if (!SingleConst())
            return;
        On(OneOf(plot, { K::S1MinusS2_LgT, K::S_LgT, K::LgS_LgT, K::LgDS_LgTd2 }));
        On(plot == K::S_InvSqrtT && key == "Point-II");
    }

    void PointStrip()
    {
        if (!SingleConst())
            return;
        On(OneOf(plot, { K::S1MinusS2_LgT, K::LgS_LgT, K::LgDS_LgTd2 }));
        On(plot == K::S_LgT && key != "Point-II-II");
    }

    void Line()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(OneOf(plot, { K::S1MinusS2_LgT, K::LgS_LgT, K::S_LgT }));
    }

    void LineStrip()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(plot == K::LgS_LgT);
    }

    // Relies on the plot table's corrected-drawdown mark instead of a list of kinds, so a kind
    // newly marked there is accepted without a change here.
    void Unconf()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(info.CorrectedDrawdown);
    }

    void Leaky()
    {
        if (SingleConst())
            On(OneOf(plot, { K::S1MinusS2_LgT, K::S_LgT, K::LgS_LgTr2, K::LgS_LgT, K::LgS_LgR }));
    }

    void LeakyBounded()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(plot == K::S_LgT);
    }

    // Of the seven keys sent here, "LeakyUnconst" alone can get the graphical method.
    void Layered()
    {
        NoBisectorNoLeastSquares();
        On(key == "LeakyUnconst" && SingleConst() && plot == K::S_LgT);
    }

    void HeteroLine()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(OneOf(plot, { K::S_LgTr2, K::S_LgT, K::S_LgR }));
    }

    void River()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(plot == K::S_LgT);
    }

    // The inputs and the state belong to the caller and must outlive this object; each rule writes
    // straight into the caller's state.
    const MenuInputs& in;
    RunMenuState& s;
    const PlotKindInfo& info;
    const PlotKind plot;
    const std::string& key;
    const int tr;
    const bool single;
    const bool multi;
    const bool constant;
    const bool variable;
};

} // namespace

MenuInputs MenuInputsFrom(const Session& session)
{
    MenuInputs in;
    in.SchemeKey = session.Analysis.SchemeKey;
    in.PlotName = session.Analysis.PlotName;
    in.Treatment = session.Test.Treatment;
    in.RateKind = session.Test.RateKind;
    in.WellCountKind = session.Test.WellCountKind;
    in.RateDelay = session.Test.RateDelay;
    in.ObsCount = session.Test.ObsCount;
    // An empty test folder gives false before any path is built. The answer is a snapshot: a rate
    // table that appears later counts from the next call.
    in.RateTableExists = !session.Folders.TestFolder.empty()
        && platform::FileExists(
            platform::ResolveFile(session.Folders.TestFolder, testfiles::RateTable));
    return in;
}

bool InversionEnabled(const std::string& plotName)
{
    return OneOf(KindOf(plotName).Kind,
        { K::S1OverS2_LgT, K::S1MinusS2_LgT, K::S1OverS2_F1OverF2, K::Sc1MinusSc2_LgT });
}

// Here a rule's place decides its strength. The scheme rules come early, so that treatment, rate
// plot and slug test can overrule them.
RunMenuState EnableRunMenus(const MenuInputs& in)
{
    RunMenuState s;
    const PlotKindInfo& info = KindOf(in.PlotName);
    const PlotKind plot = info.Kind;
    const int tr = in.Treatment;

    // The graphical method has to be earned by a rule, while the others start enabled and are
    // taken away.
    s.Mrun_grm = false;
    s.Mrun_dm = s.Mrun_bisector = s.Mrun_mls = s.Mrun_im = s.Mch_type = true;

    if (info.EquivDistance || info.PerRate)
        s.Mrun_dm = false;

    s.Mt_s1s2 = s.Button13 = InversionEnabled(in.PlotName);

    SchemeRules(in, s).Apply();

    s.Mt_stepdq = plot == K::Q_T && in.RateKind == "Var";

    // Example: "Leaky" with a single well, constant rate, plot S_LgT and treatment 1 is enabled by
    // its scheme rule and disabled here. Keys that begin with "Theis", and plots of s* itself,
    // keep what their scheme gave them.
    if (!StartsWith(in.SchemeKey, "Theis") && !PlainCorrected(plot) && (tr == 1 || tr == 2))
        s.Mrun_grm = false;
    if (tr == 1 || tr == 2)
        s.Mrun_mls = false;
    if (in.ObsCount == 1)
        s.Mrun_bisector = false;
    if (plot == K::Q_T)
        s.Mrun_dm = s.Mrun_grm = s.Mrun_bisector = s.Mrun_im = false;
    // Must follow the treatment rule above: on the LgS0OverS_T plot the graphical method is
    // enabled even for treatments 1 and 2, which have just switched it off.
    if (in.SchemeKey == "Slug test") {
        s.Mrun_bisector = s.Mrun_mls = s.Mch_type = false;
        if (plot == K::LgS0OverS_T) {
            s.Mrun_dm = s.Mrun_im = false;
            s.Mrun_grm = true;
        }
    }
    if (OneOf(tr, { 1, 2, 3 }) && in.RateDelay)
        s.Mrun_bisector = false;

    // Copied after the last change to both flags. A rule added below this point would leave the
    // toolbar and the menu disagreeing.
    s.Button11 = s.Mrun_dm;
    s.Button12 = s.Mrun_grm;

    s.Mt_Q_lgt
        = (plot == K::Sc_LgT || plot == K::S_LgT) && (tr == 0 || tr == 4) && in.RateTableExists;
    return s;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The names
// must equal the object names the main window gives its items: its lookup skips a name it does not
// find, and a misspelt one would go unnoticed.
const std::vector<std::string>& TestMenuNames()
{
    static const std::vector<std::string> names { "M0_choise", "M0_view", "M0_run", "M0_tools",
        "Mf_editor", "Mf_SavePlot", "Mf_LoadPlot", "Mf_History", "Mf_dat", "Mf_bmp", "Mf_pref" };
    return names;
}

} // namespace quelmora
