// The parameter panel of the matching dialog: rows, Tops, captions, frame heights and option
// controls per scheme and solver, and the option flags' handlers with their files.
#include "app/analysis/parampanel.h"
#include "app/analysis/solvers.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace quelmora;
using namespace quelmora::matching;
using quelmora::testing::TempFolder;

namespace {

struct PanelCase
{
    const char* Name;
    const char* Key;
    int Variant;
    bool English;
    bool Isotropic;
    bool WellSkin;
    bool SingleWell;
    const char* Rows; // shown boxes in row order
    int Spacing;
    int FrameHeight;
    const char* Options; // shown option controls, in panel order
    Row CaptionRow; // one caption checked
    const char* Caption;
};

std::string ShownRows(const PanelState& p)
{
    std::vector<std::pair<int, Row>> shown;
    for (int r = 0; r < RowCount; ++r)
        if (p.Rows[r].Visible)
            shown.push_back({ p.Rows[r].LabelTop, static_cast<Row>(r) });
    std::sort(shown.begin(), shown.end());
    std::string out;
    for (auto [top, row] : shown)
        out += (out.empty() ? "" : " ") + std::string(BoxName(row)).substr(2);
    return out;
}

std::string ShownOptions(const PanelState& p)
{
    std::string out;
    for (int o = 0; o < OptionCount; ++o)
        if (p.Options[o].Visible)
            out += (out.empty() ? "" : " ") + std::string(OptionName(static_cast<Option>(o)));
    return out;
}

class PanelTest : public ::testing::Test
{
protected:
    Session MakeSession(const std::string& key, int variant, bool english = true)
    {
        Session s;
        s.Folders.AppFolder = app.path();
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        s.IsEnglish = english;
        return s;
    }
    TempFolder app;
};

const PanelCase Cases[] = {
    { "SlugSkin", "Slug test", 2, true, false, false, false, "km S rcasing k_skin S_skin m_skin",
        360, 2532, "", S_skin, "Storage coefficient of skin, --" },
    { "SlugSkinRussian", "Slug test", 2, false, false, false, false,
        "km S rcasing k_skin S_skin m_skin", 360, 2532, "", m_skin, "Толщина скина, м" },
    { "Multilayers2TwoLayer", "Multilayers2", 3, true, false, false, false,
        "km S B S_aqtrd rcasing k_skin m_skin", 300, 2412, "Ch_skin Cmb_Multi", S_aqtrd,
        "Storage coefficient of aquitard, --" },
    { "FractureSlabs", "Fracture", 0, true, false, true, false,
        "km S km2 S2 B2 rcasing k_skin m_skin k2_aqtrd S2_aqtrd", 300, 3312,
        "Ch_skin Ch_skinFr Cmb_Multi", B2, "Dimension of block, m" },
    { "FractureVertical", "Fracture", 3, true, false, false, false, "km a B2", 360, 1452, "", B2,
        "Fracture length, m" },
    { "FractureHorizontalThin", "Fracture", 6, false, false, false, false, "km kz S B2 Dop", 360,
        2172, "Ch_isotrop", kz, "Коэффициент фильтрации по вертикали, м/сут" },
    { "UnconfFiniteWell", "Unconf", 7, true, false, false, false,
        "km kz S2 Sy rcasing k_skin m_skin", 300, 2412,
        "Ch_PiezomDelay Ch_isotrop Ch_skin Ch_Drainage C_DrainageParam Ch_CorrectDD", S2,
        "Specific storage, 1/m" },
    { "UnconfPumpedWell", "Unconf", 9, true, false, false, true,
        "km kz S2 Sy rcasing k_skin m_skin", 300, 2412,
        "Ch_isotrop Ch_skin Ch_Drainage C_DrainageParam Ch_CorrectDD", km,
        "Horizontal hydraulic conductivity, m/day" },
    { "UnconfBoundedNeuman", "Unconf-I", 0, true, false, false, false, "km kz S Sy", 360, 1812,
        "Ch_isotrop Ch_CorrectDD", Sy, "Specific yield, --" },
    { "UnconfIsotropic", "Unconf", 4, true, true, false, false, "km kz S Sy", 360, 1812,
        "Ch_isotrop Ch_CorrectDD", km, "Hydraulic conductivity, m/day" },
    { "UnconfBoultonTable", "Unconf", 3, true, false, false, false, "km Sy", 360, 1092,
        "Ch_CorrectDD", km, "Hydraulic conductivity, m/day" },
    { "UnconfHantushRussian", "Unconf", 11, false, false, false, false, "km a B", 360, 1452, "", a,
        "Уровнепроводность, м^2/сут" },
    { "UnconfMoenchPrickett", "Unconf", 12, true, false, false, false, "km S Sy", 360, 1452, "", km,
        "Transmissivity, m^2/day" },
    { "TheisPlain", "Theis", 0, true, false, false, false, "km a", 360, 1092, "", a,
        "Hydraulic diffusivity, m^2/day" },
    { "TheisMoenchObserved", "Theis", 1, true, false, false, false, "km a rcasing k_skin m_skin",
        360, 2172, "Ch_PiezomDelay Ch_skin", k_skin,
        "Hydraulic conductivity of the well bore skin, m/day" },
    { "TheisMoenchPumped", "Theis", 2, true, false, false, true, "km a rcasing k_skin m_skin", 360,
        2172, "Ch_skin", rcasing, "Casing radius, m" },
    { "TheisPapadopulos", "Theis", 4, true, false, false, false, "km a rcasing", 360, 1452, "",
        rcasing, "Casing radius, m" },
    { "TheisAnisotropic", "Theis", 5, true, false, false, false, "km kz S Dop", 360, 1812, "", Dop,
        "Angle, degree" },
    { "TheisStrip", "Theis-I-II", 1, true, false, false, false, "km a", 360, 1092, "", km,
        "Transmissivity, m^2/day" },
    { "TheisWedgeRussian", "Theis-I^II", 0, false, false, false, false, "km a", 360, 1092, "", a,
        "Пьезопроводность, м^2/сут" },
    { "LeakyAnisotropic", "Leaky", 3, true, false, false, false, "km kz S B Dop", 360, 2172, "", kz,
        "Transmissivity in y-direction, m^2/day" },
    { "LeakyLargeWell", "Leaky", 2, true, false, false, true, "km a B rcasing", 360, 1812, "", B,
        "Leakage factor, m" },
    { "LeakyBounded", "Leaky-I", 0, true, false, false, false, "km a B", 360, 1452, "", B,
        "Leakage factor, m" },
    { "LeakyCapasityAquitard", "LeakyCapasity", 6, true, false, false, false, "km a S2_aqtrd", 360,
        1452, "", S2_aqtrd, "Hydraulic diffusivity of aquitard, m^2/day" },
    { "LeakyCapasityTwoAquifers", "LeakyCapasity", 4, true, false, false, false,
        "km S B S2 B2 S_aqtrd", 360, 2532, "", S2, "Storage coefficient (lay #2), --" },
    { "LeakyUnconstEqual", "LeakyUnconst", 3, true, false, false, false, "km a B km2 B2", 360, 2172,
        "", a, "Hydraulic diffusivity (a1 = a2), m^2/day" },
    { "LeakyLineIsotropic", "LeakyLine", 0, true, true, false, false, "km kz S B", 360, 1812,
        "Ch_isotrop", km, "Hydraulic conductivity, m/day" },
    { "LeakyLineAnisotropic", "LeakyLine", 0, true, false, false, false, "km kz S B", 360, 1812,
        "Ch_isotrop", kz, "Vertical hydraulic conductivity, m/day" },
    { "TwoUnconfCooley", "TwoUnconf", 1, true, false, false, false, "km S S_aqtrd Sy k_aqtrd", 360,
        2172, "", Sy, "Specific yield of aquitard, --" },
    { "LineStripFour", "Line-II-II", 4, true, false, false, false, "km kz a", 360, 1452,
        "Ch_isotrop", a, "Horizontal hydraulic diffusivity, m^2/day" },
    { "LineStripFiniteWell", "Line-II-II", 5, true, false, true, false,
        "km kz a rcasing k_skin m_skin", 360, 2532, "Ch_PiezomDelay Ch_isotrop Ch_skin", m_skin,
        "Thickness of the well bore skin, m" },
    { "LineStripPumpedWell", "Line-II-II", 7, true, false, false, true,
        "km kz a rcasing k_skin m_skin", 360, 2532, "Ch_isotrop Ch_skin", km,
        "Horizontal hydraulic conductivity, m/day" },
    { "LineBoundedNoWellRows", "Line-I", 7, true, false, false, false, "km kz a", 360, 1452,
        "Ch_isotrop", a, "Horizontal hydraulic diffusivity, m^2/day" },
    { "LineShortVertical", "Line", 0, true, false, false, false, "km kz a", 360, 1452, "Ch_isotrop",
        a, "Vertical hydraulic diffusivity, m^2/day" },
    { "PointIsotropicRussian", "Point-II", 0, false, true, false, false, "km kz a", 360, 1452,
        "Ch_isotrop", a, "Пьезопроводность, м^2/сут" },
    { "HorWellLeaky", "HorWell", 3, true, false, false, false, "km kz S B", 360, 1812, "Ch_isotrop",
        S, "Storage coefficient, --" },
    { "HorWellUnconfined", "HorWell", 1, true, false, false, false, "km kz S Sy Dop", 360, 2172,
        "Ch_isotrop Cmb_Multi Ch_Drainage", Dop, "Slope of the pumping well, degree" },
    { "RiverBehindLeaky", "River", 3, true, false, false, false, "km a B Dop B2", 360, 2172,
        "Cmb_Multi Ch_CorrectDD", Dop, "Width of the river, м" },
    { "RiverShestakovRussian", "River", 0, false, false, false, false, "km a B", 360, 1452, "", B,
        "Сопротивление русла реки, м" },
    { "HeteroLineRadial", "HeteroLine", 4, true, false, false, false, "km a km2 a2 m_skin", 360,
        2172, "", m_skin, "Distance from pumping well to boundary, m" },
    { "ConstantHeadPlain", "Constant head", 6, true, false, false, false, "a", 360, 732, "", a,
        "Hydraulic diffusivity, m^2/day" },
    { "MultilayersSemiInfinite", "Multilayers", 5, true, false, false, false,
        "km S k_aqtrd S_aqtrd", 360, 1812, "", S_aqtrd, "Specific storage of aquitard, 1/m" },
    { "SlopeLeakyRussian", "Slope", 2, false, false, false, false, "km a B Dop", 360, 1812,
        "Cmb_Multi", B, "Параметр перетекания, m" },
    { "TheisNoSuchSolver", "Theis", 6, true, false, false, false, "", 360, DesignFrameHeight, "",
        km, "Horizontal hydraulic conductivity, m/day" },
    { "KeyInOtherCase", "theis", 0, true, false, false, false, "", 360, DesignFrameHeight, "", km,
        "Horizontal hydraulic conductivity, m/day" },
};

} // namespace

TEST_F(PanelTest, LayoutsOfSchemesAndSolvers)
{
    for (const PanelCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        Session s = MakeSession(c.Key, c.Variant, c.English);
        s.Flags.Isotropic = c.Isotropic;
        s.Flags.WellSkin = c.WellSkin;
        s.Analysis.SingleWellMethod = c.SingleWell;
        PanelState p = LoadPanel(c.English);
        LayoutParamPanel(p, s);
        EXPECT_EQ(ShownRows(p), c.Rows);
        EXPECT_EQ(p.RowSpacing, c.Spacing);
        EXPECT_EQ(p.LD, std::to_string(c.Spacing));
        EXPECT_EQ(p.FrameHeight, c.FrameHeight);
        EXPECT_EQ(ShownOptions(p), c.Options);
        EXPECT_EQ(p.Rows[c.CaptionRow].Caption, c.Caption);
        // Row k: label at k x spacing, box 240 + (k - 1) x spacing, in the order of the rows.
        int k = 0;
        std::istringstream names(c.Rows);
        for (std::string name; names >> name;) {
            ++k;
            for (int r = 0; r < RowCount; ++r)
                if (BoxName(static_cast<Row>(r)) == "T_" + name) {
                    EXPECT_EQ(p.Rows[r].LabelTop, k * c.Spacing) << name;
                    EXPECT_EQ(p.Rows[r].BoxTop, 240 + (k - 1) * c.Spacing) << name;
                }
        }
        EXPECT_EQ(p.MethodLabelVisible, k != 10);
    }
}

// Every key and solver of the catalogue, with every combination of the flags the layouts read:
// the rows stand on their spacing, the frame fits them, the vertical conductivity follows the
// isotropy box and the piezometer box never shows for a solver of the pumping well itself.
TEST_F(PanelTest, EveryKeySolverAndFlagKeepsTheRowRules)
{
    const char* keys[] = { "Theis", "Theis-I-I", "Theis-I-II", "Theis-I", "Line", "Line-II-II",
        "Line-II-II-(I-II)", "Point", "Unconf", "Unconf-II", "Leaky", "Leaky-I-I", "LeakyLine",
        "LeakyCapasity", "LeakyUnconst", "TwoUnconf", "HeteroLine", "Multilayers", "Multilayers2",
        "Fracture", "Slope", "Constant head", "Slug test", "River", "HorWell" };
    for (const char* key : keys)
        for (int v = 0; v < 14; ++v)
            for (int flags = 0; flags < 16; ++flags) {
                SCOPED_TRACE(
                    std::string(key) + " " + std::to_string(v) + " " + std::to_string(flags));
                Session s = MakeSession(key, v, (flags & 1) != 0);
                s.Analysis.BoundaryPosition = "TB";
                s.Flags.WellSkin = (flags & 2) != 0;
                s.Flags.FractureSkin = (flags & 4) != 0;
                s.Flags.Isotropic = (flags & 8) != 0;
                s.Analysis.SingleWellMethod = (flags & 1) != 0;
                PanelState p = LoadPanel(s.IsEnglish);
                LayoutParamPanel(p, s);
                int shown = 0;
                for (const RowState& r : p.Rows) {
                    if (!r.Visible)
                        continue;
                    ++shown;
                    EXPECT_EQ(r.LabelTop % p.RowSpacing, 0);
                    EXPECT_EQ(r.LabelTop - r.BoxTop, p.RowSpacing == 360 ? 120 : 60);
                    EXPECT_FALSE(r.Caption.empty());
                }
                if (shown > 0) {
                    EXPECT_EQ(p.FrameHeight, shown <= 6 ? 360 * shown + 372 : 300 * shown + 312);
                }
                EXPECT_EQ(p.LD, std::to_string(p.RowSpacing));
                if (s.Analysis.SingleWellMethod) {
                    EXPECT_FALSE(p.Options[PiezomDelay].Visible);
                }
                if (p.Options[Isotrop].Visible && p.Rows[kz].Visible) {
                    EXPECT_EQ(p.IsotropValue, s.Flags.Isotropic);
                    EXPECT_EQ(p.Rows[kz].Enabled, !s.Flags.Isotropic);
                }
                // Only the isotropy box itself changes the isotropy flag.
                EXPECT_EQ(s.Flags.Isotropic, (flags & 8) != 0);
            }
}

TEST_F(PanelTest, FractureSolverChangedInOneOpening)
{
    Session s = MakeSession("Fracture", 0);
    PanelState p = LoadPanel(true);
    LayoutParamPanel(p, s);
    EXPECT_EQ(p.FrameHeight, 3312);
    EXPECT_FALSE(p.MethodLabelVisible);
    EXPECT_FALSE(p.Rows[k_skin].Enabled); // skin off
    EXPECT_FALSE(p.Rows[rcasing].Enabled);
    EXPECT_FALSE(p.Rows[k2_aqtrd].Enabled);
    s.Analysis.SchemeVariant = 3;
    LayoutParamPanel(p, s);
    EXPECT_EQ(ShownRows(p), "km a B2");
    EXPECT_EQ(ShownOptions(p), "");
    EXPECT_EQ(p.LD, "360");
    EXPECT_EQ(p.FrameHeight, 1452);
    EXPECT_TRUE(p.MethodLabelVisible);
    for (const RowState& r : p.Rows)
        EXPECT_TRUE(r.Enabled);
}

TEST_F(PanelTest, SolversOfAnIsotropicAquiferTickTheHiddenBoxThroughItsHandler)
{
    // Neuman with an anisotropic aquifer unticks the box and saves the flag. A solver of an
    // isotropic aquifer chosen next ticks the hidden box, and its handler makes the aquifer
    // isotropic, saves that and gives the isotropic captions after the solver's own.
    struct Case
    {
        int Solver;
        bool English;
        Row Checked;
        const char* Caption;
    };
    const Case cases[] = { { 12, true, km, "Hydraulic conductivity, m/day" },
        { 10, false, a, "Пьезопроводность, м^2/сут" },
        { 11, true, km, "Hydraulic conductivity, m/day" },
        { 2, true, km, "Hydraulic conductivity, m/day" },
        { 3, true, km, "Hydraulic conductivity, m/day" },
        { 6, true, km, "Hydraulic conductivity, m/day" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Solver);
        Session s = MakeSession("Unconf", 0, c.English);
        s.Params.Transmissivity = 5.0f;
        s.Params.VerticalConductivity = 0.5f;
        PanelState p = LoadPanel(c.English);
        LayoutParamPanel(p, s);
        EXPECT_FALSE(p.IsotropValue);
        EXPECT_EQ(app.Read("isotrop.at"), "#FALSE#\r\n");
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.Solver);
        LayoutParamPanel(p, s);
        EXPECT_TRUE(p.IsotropValue);
        EXPECT_TRUE(s.Flags.Isotropic);
        EXPECT_EQ(app.Read("isotrop.at"), "#TRUE#\r\n");
        EXPECT_EQ(p.Rows[c.Checked].Caption, c.Caption);
        EXPECT_FALSE(p.Options[Isotrop].Visible);
    }

    // Opened on solver 12, or reached from a solver that leaves the box ticked: nothing runs,
    // the flag and its file stay and the solver's own caption holds.
    for (int before : { -1, 2 }) {
        SCOPED_TRACE(before);
        Session s = MakeSession("Unconf", before < 0 ? 12 : before);
        PanelState p = LoadPanel(true);
        LayoutParamPanel(p, s);
        app.Write("isotrop.at", "marker");
        s.Analysis.SchemeVariant = 12;
        LayoutParamPanel(p, s);
        EXPECT_FALSE(s.Flags.Isotropic);
        EXPECT_EQ(app.Read("isotrop.at"), "marker");
        EXPECT_EQ(p.Rows[km].Caption, "Transmissivity, m^2/day");
    }
}

TEST_F(PanelTest, IsotropyBoxHandler)
{
    Session s = MakeSession("Line", 0);
    PanelState p = LoadPanel(true);
    LayoutParamPanel(p, s);
    p.Rows[km].Text = "12.5";
    s.Params.Transmissivity = 12.5f;
    SetIsotropBox(p, s, true);
    EXPECT_TRUE(s.Flags.Isotropic);
    EXPECT_EQ(app.Read("isotrop.at"), "#TRUE#\r\n");
    EXPECT_FALSE(p.Rows[kz].Enabled);
    EXPECT_EQ(p.Rows[kz].Text, "12.5");
    EXPECT_EQ(s.Params.VerticalConductivity, 12.5f);
    // While isotropic, editing T_km carries T_kz along, and leaving it carries kz.
    p.Rows[km].Text = "7";
    KmTextChanged(p, s);
    EXPECT_EQ(p.Rows[kz].Text, "7");
    ParamBoxLeft(p, s, km);
    EXPECT_EQ(s.Params.VerticalConductivity, 7.0f);
    // Setting the box to the value it has runs nothing.
    app.Write("isotrop.at", "marker");
    SetIsotropBox(p, s, true);
    EXPECT_EQ(app.Read("isotrop.at"), "marker");
}

TEST_F(PanelTest, SkinAndDrainageBoxes)
{
    Session s = MakeSession("Fracture", 0);
    PanelState p = LoadPanel(true);
    LayoutParamPanel(p, s);
    Ch_skin_Click(p, s, true);
    EXPECT_TRUE(p.Rows[rcasing].Enabled);
    EXPECT_EQ(app.Read("skin.at"), "#TRUE#\r\n#FALSE#\r\n");
    Ch_skin_Click(p, s, false);
    EXPECT_FALSE(p.Rows[rcasing].Enabled); // Fracture: the casing goes with the skin
    Ch_skinFr_Click(p, s, true);
    EXPECT_TRUE(p.Rows[S2_aqtrd].Enabled);
    EXPECT_EQ(app.Read("skin.at"), "#FALSE#\r\n#TRUE#\r\n");

    Session theis = MakeSession("Theis", 1);
    PanelState q = LoadPanel(true);
    LayoutParamPanel(q, theis);
    Ch_skin_Click(q, theis, false);
    EXPECT_TRUE(q.Rows[rcasing].Enabled); // elsewhere the casing stays
    EXPECT_FALSE(q.Rows[k_skin].Enabled);

    EXPECT_FALSE(Ch_Drainage_Click(s, false));
    EXPECT_EQ(app.Read("drainage.at"), "#FALSE#\r\n");
}

TEST_F(PanelTest, SolverAndZoneChoices)
{
    struct ChoiceCase
    {
        const char* Key;
        const char* Wells;
        int Position;
        int Zone;
        int ShownPosition;
        int Variant;
        bool SingleWell;
        int ZoneAfter;
    };
    const ChoiceCase cases[] = {
        { "Theis", "Multi", 2, 0, 0, 0, false, 0 },
        { "Theis", "Multi", 4, 0, 0, 0, false, 0 },
        { "Theis", "Single", 2, 0, 2, 2, true, 0 },
        { "Leaky", "Multi", 2, 0, 0, 0, false, 0 },
        { "Unconf", "Single", 9, 0, 9, 9, true, 0 },
        { "Multilayers2", "Single", 3, 2, 3, 3, false, 1 },
        { "Multilayers2", "Single", 1, 2, 1, 1, false, 2 },
        { "Fracture", "Single", 2, 1, 2, 2, false, 0 },
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Position));
        Session s = MakeSession(c.Key, 0);
        s.Analysis.BoundaryPosition = "TB";
        s.Test.WellCountKind = c.Wells;
        PanelState p = LoadPanel(true);
        std::vector<int> variants;
        for (const auto& e : SolverList(c.Key, "TB"))
            variants.push_back(e.Variant);
        const SolverChoice choice = SolverChosen(p, s, variants, c.Position, c.Zone);
        EXPECT_EQ(choice.Position, c.ShownPosition);
        EXPECT_EQ(s.Analysis.SchemeVariant, c.Variant);
        EXPECT_EQ(s.Analysis.SingleWellMethod, c.SingleWell);
        EXPECT_EQ(s.Flags.ObservationZone, c.ZoneAfter);
    }
    // The zone file keeps what the zone combo chose, also where the solver resets the zone.
    EXPECT_EQ(app.Read("nlay.at"), " 1 \r\n");
}

TEST_F(PanelTest, ParameterBoxChecks)
{
    struct BoxCase
    {
        Row Box;
        const char* Typed;
        const char* Shown;
        float Stored;
    };
    const BoxCase cases[] = {
        { S, "0,5", "0.5", 0.5f },
        { S, "-3", "1e-30", 1e-30f },
        { S, "abc", "1e-30", 1e-30f },
        { S, "1e999", "1", 1.0f },
        { S, "2E+31", "1E+30", 1e30f },
        { Dop, "-2,5", "-2.5", -2.5f },
        { Dop, "1e-40", "0", 0.0f },
        { Dop, "-1e31", "-1E+30", -1e30f },
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Session s = MakeSession("Theis", 0);
        PanelState p = LoadPanel(true);
        p.Rows[c.Box].Text = c.Typed;
        ParamBoxLeft(p, s, c.Box);
        EXPECT_EQ(p.Rows[c.Box].Text, c.Shown);
        EXPECT_EQ(Member(s.Params, c.Box), c.Stored);
    }
}
