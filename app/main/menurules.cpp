#include "menurules.h"

#include "core/platform/files.h"
#include "core/testdata/testfiles.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace quelmora {

namespace {

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool OneOf(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The rules of one group of schemes. A rule that names no item switches the graphical method.
class SchemeRules
{
public:
    SchemeRules(const MenuInputs& in, RunMenuState& s)
        : in(in)
        , s(s)
        , plot(in.PlotName)
        , key(in.SchemeKey)
        , tr(in.Treatment)
        , single(in.WellCountKind == "Single")
        , multi(in.WellCountKind == "Multi")
        , constant(in.RateKind == "Const")
        , variable(in.RateKind == "Var")
    { }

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
            NoBisectorNoLeastSquares();
            s.Mch_type = false;
        }
    }

private:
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

    void Theis()
    {
        if (SingleConst()) {
            On(plot == "(s1 - s2) - lg(t)");
            if (TreatmentAsPumping())
                On(OneOf(plot,
                    { "s - lg(t / r ^ 2)", "s - lg(t)", "s - lg(r)", "lg(s) - lg(t)",
                        "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(r)" }));
            if (tr == 1)
                On(OneOf(plot, { "(s0 - s) - lg(t'')", "s - lg(t')" }));
            if (tr == 2)
                On(OneOf(plot, { "s - lg(t')", "s - lg(r)", "s - lg(t' / r ^ 2)" }));
        }
        if (MultiConst() && !in.RateDelay) {
            On(plot == "(s1 - s2) - lg(t)");
            if (tr == 0 || tr == 4)
                On(OneOf(
                    plot, { "lg(s) - lg(t)", "s - lg(t)", "s - lg(t / r' ^ 2)", "s - lg(r')" }));
            if (tr == 2)
                On(OneOf(plot, { "s - lg(t' / r' ^ 2)", "s - lg(t')", "s - lg(r')" }));
        }
        if (MultiConst() && in.RateDelay) {
            On(plot == "(s1 - s2) - lg(t)");
            if (OneOf(plot,
                    { "(s / Q) - lg(t' / r' ^ 2)", "(s / Q) - lg(t')", "(s / Q) - lg(r')",
                        "s - lg(t')", "s - lg(t' / r' ^ 2)", "s - lg(r')" })) {
                On();
                s.Mrun_dm = false;
            }
        }
        if (SingleVar())
            On(OneOf(plot,
                { "(s1 - s2) - lg(t)", "s - lg(t / r ^ 2)", "s - lg(t)", "s - lg(r)",
                    "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(r)", "(s / Q) - lg(t')",
                    "(s / Q) - lg(t' / r ^ 2)", "(s / Q) - lg(r)" }));
        if (MultiVar())
            On(OneOf(
                plot, { "(s / Q) - lg(t' / r' ^ 2)", "(s / Q) - lg(t')", "(s / Q) - lg(r')" }));
        On(variable && tr == 4 && plot == "s - lg(t - t0)");

        if (OneOf(plot,
                { "s - lg(t)", "s - lg(t / r ^ 2)", "s - lg(r)", "lg(s) - lg(t)",
                    "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(r)", "(s / Q) - lg(t')",
                    "(s / Q) - lg(t' / r ^ 2)", "(s / Q) - lg(r)", "(s / Q) - lg(t)",
                    "(s / Q) - lg(t / r' ^ 2)", "(s / Q) - lg(r')",
                    "(s / Q) - lg(t' / r' ^ 2)" })) {
            On(TreatmentAsPumping());
            On(plot == "s - lg(r)" && tr == 2);
            // The switch-off of a delayed multi-well test comes after the treatment's switch-on.
            if (MultiConst() && in.RateDelay && OneOf(plot, { "lg(s) - lg(t)", "s - lg(t)" }))
                s.Mrun_grm = false;
            if (!StartsWith(plot, "(s / Q)") && MultiVar())
                s.Mrun_grm = false;
        } else if (plot == "(s1 - s2) - lg(t)") {
            On(MultiConst() && !in.RateDelay);
        } else if (OneOf(plot, { "s - lg(t')", "s - lg(t' / r ^ 2)" })) {
            On(tr == 1 || tr == 2);
        } else if (plot == "(s0 - s) - lg(t'')") {
            On();
        }
        if (StartsWith(plot, "(s / Q)") || plot == "(s0 - s) - lg(t'')")
            s.Mrun_dm = false;
    }

    void TheisOneBoundary()
    {
        if (plot == "s - lg(t)" && constant)
            On(TreatmentAsPumping() || key == "Theis-I");
        if (OneOf(plot, { "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)" }))
            On((MultiConst() || single) && TreatmentAsPumping());
        if (OneOf(plot, { "(s1 - s2) - lg(t)", "s - lg(t')" }))
            On(constant);
        if (plot == "s - lg(r')") {
            s.Mrun_dm = false;
            On(constant);
        }
        if (OneOf(plot, { "s - lg(t / r')", "s - lg(t' / r')" }))
            On(constant);
    }

    void TheisStrip()
    {
        if (plot == "s - lg(t)")
            On(key != "Theis-II-II" && constant);
        if (OneOf(plot, { "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)" }))
            On(TreatmentAsPumping());
        On(plot == "s - lg(r')");
        if (plot == "s - lg(t')")
            On(key != "Theis-II-II");
        if (plot == "(s1 - s2) - lg(t)")
            On(constant);
    }

    void TheisWedge()
    {
        s.Mrun_mls = false;
        if (SingleConst() && tr == 0)
            On(OneOf(plot,
                { "s - lg(t)", "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)", "(s1 - s2) - lg(t)" }));
    }

    void TheisThreeBoundaries()
    {
        s.Mrun_mls = false;
        if (SingleConst() && tr == 0) {
            On(OneOf(plot, { "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)" }));
            On(OneOf(plot, { "s - lg(t)", "(s1 - s2) - lg(t)" }) && key != "Theis-II-II-II");
        }
    }

    void Point()
    {
        if (SingleConst())
            On(OneOf(plot,
                { "(s1 - s2) - lg(t)", "s - lg(t)", "s - 1 / t ^ 0.5", "s - 1 / d",
                    "ds - d / t ^ 0.5", "lg(s) - lg(t)", "lg(ds) - lg(t / d ^ 2)" }));
        if (MultiConst())
            On(OneOf(
                plot, { "(s1 - s2) - lg(t)", "s - lg(t)", "s - 1 / t ^ 0.5", "lg(s) - lg(t)" }));
    }

    void PointOneBoundary()
    {
        if (!SingleConst())
            return;
        On(OneOf(
            plot, { "(s1 - s2) - lg(t)", "s - lg(t)", "lg(s) - lg(t)", "lg(ds) - lg(t / d ^ 2)" }));
        On(plot == "s - 1 / t ^ 0.5" && key == "Point-II");
    }

    void PointStrip()
    {
        if (!SingleConst())
            return;
        On(OneOf(plot, { "(s1 - s2) - lg(t)", "lg(s) - lg(t)", "lg(ds) - lg(t / d ^ 2)" }));
        On(plot == "s - lg(t)" && key != "Point-II-II");
    }

    void Line()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(OneOf(plot, { "(s1 - s2) - lg(t)", "lg(s) - lg(t)", "s - lg(t)" }));
    }

    void LineStrip()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(plot == "lg(s) - lg(t)");
    }

    void Unconf()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(StartsWith(plot, "(s1* - s2*)") || StartsWith(plot, "lg(s*)")
                || StartsWith(plot, "s*"));
    }

    void Leaky()
    {
        if (SingleConst())
            On(OneOf(plot,
                { "(s1 - s2) - lg(t)", "s - lg(t)", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(t)",
                    "lg(s) - lg(r)" }));
    }

    void LeakyBounded()
    {
        s.Mrun_mls = false;
        if (SingleConst())
            On(plot == "s - lg(t)");
    }

    void Layered()
    {
        NoBisectorNoLeastSquares();
        On(key == "LeakyUnconst" && SingleConst() && plot == "s - lg(t)");
    }

    void HeteroLine()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(OneOf(plot, { "s - lg(t / r ^ 2)", "s - lg(t)", "s - lg(r)" }));
    }

    void River()
    {
        NoBisectorNoLeastSquares();
        if (SingleConst())
            On(plot == "s - lg(t)");
    }

    const MenuInputs& in;
    RunMenuState& s;
    const std::string& plot;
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
    in.RateTableExists = !session.Folders.TestFolder.empty()
        && platform::FileExists(
            platform::ResolveFile(session.Folders.TestFolder, testfiles::RateTable));
    return in;
}

bool InversionEnabled(const std::string& plotName)
{
    return OneOf(plotName,
        { "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)", "(s1 / s2) - (f1 / f2)",
            "(s1* - s2*) - lg(t)" });
}

RunMenuState EnableRunMenus(const MenuInputs& in)
{
    RunMenuState s;
    const std::string& plot = in.PlotName;
    const int tr = in.Treatment;

    s.Mrun_grm = false;
    s.Mrun_dm = s.Mrun_bisector = s.Mrun_mls = s.Mrun_im = s.Mch_type = true;

    if (EndsWith(plot, "r' ^ 2)") || EndsWith(plot, "r')") || StartsWith(plot, "(s / Q)"))
        s.Mrun_dm = false;

    s.Mt_s1s2 = s.Button13 = InversionEnabled(plot);

    SchemeRules(in, s).Apply();

    s.Mt_stepdq = plot == "Q - t" && in.RateKind == "Var";

    if (!StartsWith(in.SchemeKey, "Theis") && !StartsWith(plot, "s*") && (tr == 1 || tr == 2))
        s.Mrun_grm = false;
    if (tr == 1 || tr == 2)
        s.Mrun_mls = false;
    if (in.ObsCount == 1)
        s.Mrun_bisector = false;
    if (plot == "Q - t")
        s.Mrun_dm = s.Mrun_grm = s.Mrun_bisector = s.Mrun_im = false;
    if (in.SchemeKey == "Slug test") {
        s.Mrun_bisector = s.Mrun_mls = s.Mch_type = false;
        if (plot == "lg(s0 / s) - t") {
            s.Mrun_dm = s.Mrun_im = false;
            s.Mrun_grm = true;
        }
    }
    if (OneOf(tr, { 1, 2, 3 }) && in.RateDelay)
        s.Mrun_bisector = false;

    s.Button11 = s.Mrun_dm;
    s.Button12 = s.Mrun_grm;

    s.Mt_Q_lgt = (plot == "s* - lg(t)" || plot == "s - lg(t)") && (tr == 0 || tr == 4)
        && in.RateTableExists;
    return s;
}

const std::vector<std::string>& TestMenuNames()
{
    static const std::vector<std::string> names { "M0_choise", "M0_view", "M0_run", "M0_tools",
        "Mf_editor", "Mf_SavePlot", "Mf_LoadPlot", "Mf_History", "Mf_dat", "Mf_bmp", "Mf_pref" };
    return names;
}

} // namespace quelmora
