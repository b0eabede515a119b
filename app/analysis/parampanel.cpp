/*
 * Decides which parameter rows and option boxes the matching dialog shows for a scheme and solver,
 * and carries typed values into the session. SolverChosen stores the solver, then LayoutParamPanel
 * resets the panel, LayoutFor picks a layout and ApplyLayout puts it on the PanelState. The click
 * handlers change a session flag, save it and refresh the captions or enabled rows that depend on
 * it. The same row serves different quantities in different layouts, so the caption, not the row's
 * name, tells what a box holds.
 */
#include "parampanel.h"

#include "app/dialogs/clamps.h"
#include "app/dialogs/loadingsaves.h"
#include "core/testdata/flags.h"
#include "core/text/numbertext.h"
#include "solvers.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace quelmora::matching {

namespace {

// A pair of texts for one label. Pick can return null, which SetCaption takes as leaving the label
// alone, so an entry without captions only places its row.
struct Caption
{
    const char* English = nullptr; // null: the label keeps the caption it has
    const char* Russian = nullptr;
};

const char* Pick(const Caption& c, bool english) { return english ? c.English : c.Russian; }

// BoxNames and LabelNames are indexed by Row, and OptionNames by Option. A new enumerator needs
// its entry at the same position in these arrays, and a new Row also needs one in LoadCaptions, or
// the later names and captions shift.
constexpr std::string_view BoxNames[RowCount] = { "T_km", "T_kz", "T_a", "T_S", "T_Sy", "T_B",
    "T_km2", "T_a2", "T_S2", "T_B2", "T_k_aqtrd", "T_S_aqtrd", "T_k2_aqtrd", "T_S2_aqtrd",
    "T_rcasing", "T_k_skin", "T_m_skin", "T_S_skin", "T_Dop" };
constexpr std::string_view LabelNames[RowCount] = { "L_km", "L_kz", "L_a", "L_S", "L_Sy", "L_B",
    "L_km2", "L_a2", "L_S2", "L_B2", "L_k_aqtrd", "L_S_aqtrd", "L_k2_aqtrd", "L_S2_aqtrd",
    "L_rcasing", "L_k_skin", "L_m_skin", "L_S_skin", "L_Dop" };
constexpr std::string_view OptionNames[OptionCount] = { "Ch_PiezomDelay", "Ch_isotrop", "Ch_skin",
    "Ch_skinFr", "Cmb_Multi", "Ch_Drainage", "C_DrainageParam", "Ch_CorrectDD" };

// Captions at load; where Russian is null the English caption stays in both languages.
constexpr Caption LoadCaptions[RowCount] = {
    { "Horizontal hydraulic conductivity, m/day", "Коэффициент фильтрации по горизонтали, м/сут" },
    { "Vertical hydraulic conductivity, m/day", "Коэффициент фильтрации по вертикали, м/сут" },
    { "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут" },
    { "Storage coefficient, --", "Водоотдача, --" },
    { "Specific yield, --", "Гравитационная водоотдача, --" },
    { "Leakage factor, m", "Параметр перетекания, м" },
    { "Hydraulic conductivity (lay #2), m/day", "Коэффициент фильтрации (пласт №2), м/сут" },
    { "Hydraulic diffusivity (lay #2), m^2/day", "Пьезопроводность (пласт №2), м^2/сут" },
    { "Storage coefficient (lay #2), --", nullptr },
    { "Leakage factor (lay #2), m", "Параметр перетекания (пласт №2), м" },
    { "Hydraulic conductivity for aquitard, m/day",
        "Коэффициент фильтрации разделяющего слоя, м/сут" },
    { "Storage coefficient for aquitard, --", "Водоотдача разделяющего слоя, --" },
    { "Hydraulic conductivity for aquitard #2, m/day", nullptr },
    { "Storage coefficient for aquitard #2, --", nullptr },
    { "Casing radius, m", nullptr },
    { "Hydraulic conductivity of skin, m/day", nullptr },
    { "Thickness of skin, m", nullptr },
    { "Storage coefficien of skin,--", nullptr },
    { "Dop. param", nullptr },
};

// Captions the layouts give.
constexpr Caption Keep {};
constexpr Caption TransM2 { "Transmissivity, m^2/day", "Проводимость, м^2/сут" };
constexpr Caption DiffM2 { "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут" };
// The English text equals that of DiffM2; only the Russian one tells the two quantities apart.
constexpr Caption DiffLevel { "Hydraulic diffusivity, m^2/day", "Уровнепроводность, м^2/сут" };
constexpr Caption Leak { "Leakage factor, m", "Параметр перетекания, м" };
constexpr Caption Casing { "Casing radius, m", "Радиус обсадной трубы, м" };
constexpr Caption SkinK { "Hydraulic conductivity of the well bore skin, m/day",
    "Коэффициент фильтрации скина, м/сут" };
constexpr Caption SkinM { "Thickness of the well bore skin, m", "Толщина скина, м" };
constexpr Caption Stor { "Storage coefficient, --", "Водоотдача, --" };
// Cond and HorCond are the two states of the km label in the layouts with an isotropy step: Cond
// when one conductivity serves both directions, HorCond when kz has its own value.
constexpr Caption Cond { "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут" };
constexpr Caption HorCond { "Horizontal hydraulic conductivity, m/day",
    "Коэффициент фильтрации по горизонтали, м/сут" };
constexpr Caption VertCond { "Vertical hydraulic conductivity, m/day",
    "Коэффициент фильтрации по вертикали, м/сут" };
constexpr Caption TransX { "Transmissivity in x-direction, m^2/day",
    "Проводимость в направлении оси x, м^2/сут" };
constexpr Caption TransY { "Transmissivity in y-direction, m^2/day",
    "Проводимость в направлении оси y, м^2/сут" };
constexpr Caption Angle { "Angle, degree", "Угол, градус" };
constexpr Caption DiffIso { "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут" };
constexpr Caption DiffVert { "Vertical hydraulic diffusivity, m^2/day",
    "Пьезопроводность по вертикали, м^2/сут" };
constexpr Caption DiffHor { "Horizontal hydraulic diffusivity, m^2/day",
    "Пьезопроводность по горизонтали, м^2/сут" };
constexpr Caption FormT { "Transmissivity of formation zone, m^2/day",
    "Проводимость основной зоны, м^2/сут" };
constexpr Caption FormA { "Hydraulic diffusivity of formation zone, m^2/day",
    "Пьезопроводность основной зоны, м^2/сут" };
constexpr Caption RadT { "Transmissivity of radial zone, m^2/day",
    "Проводимость прискважинной зоны, м^2/сут" };
constexpr Caption RadA { "Hydraulic diffusivity radial zone, m^2/day",
    "Пьезопроводность прискважинной зоны, м^2/сут" };
// Shown on the m_skin row, so this distance is kept in SkinThickness.
constexpr Caption ZoneDist { "Distance from pumping well to boundary, m",
    "Расстояние от опытной скважины до границы, м" };
constexpr Caption AqT { "Transmissivity of aquifer, m^2/day", "Проводимость пласта, м^2/сут" };
constexpr Caption AqS { "Storage coefficient of aquifer, --", "Водоотдача пласта, --" };
// AqT2 and AqS2 differ from AqT and AqS in their Russian wording only.
constexpr Caption AqT2 { "Transmissivity of aquifer, m^2/day",
    "Проводимость водоносного пласта, м^2/сут" };
constexpr Caption AqS2 { "Storage coefficient of aquifer, --",
    "Водоотдача водоносного пласта, --" };
constexpr Caption AtdK { "Hydraulic conductivity of aquitard, m/day",
    "Коэффициент фильтрации слабопроницаемого слоя, м/сут" };
// The S_aqtrd box holds either this specific storage, in 1/m, or the dimensionless coefficient of
// AtdS, depending on the solver. The number itself does not show which, so the caption must match
// what the solver expects.
constexpr Caption AtdSs { "Specific storage of aquitard, 1/m",
    "Удельная водоотдача слабопроницаемого слоя, 1/м" };
constexpr Caption AtdS { "Storage coefficient of aquitard, --",
    "Водоотдача слабопроницаемого слоя, --" };
constexpr Caption SepS { "Storage coefficient of aquitard, --",
    "Водоотдача разделяющего слоя, --" };
constexpr Caption Lay1T { "Transmissivity (lay #1), m^2/day", "Проводимость (пласт №1), м^2/сут" };
constexpr Caption Lay1S { "Storage coefficient (lay #1), --", "Водоотдача (пласт №1), --" };
constexpr Caption Lay1B { "Leakage factor (lay #1), m", "Параметр перетекания (пласт №1), м" };
constexpr Caption Lay2T { "Transmissivity (lay #2), m^2/day", "Проводимость (пласт №2), м^2/сут" };
constexpr Caption Lay2S { "Storage coefficient (lay #2), --", "Водоотдача (пласт №2), --" };
constexpr Caption Lay2B { "Leakage factor (lay #2), m", "Параметр перетекания (пласт №2), м" };
constexpr Caption SlopeDeg { "Slope of the impermeable base, degree", "Наклон пласта, градус" };

// One row of a layout. The order of the entries is the order on the panel from top to bottom,
// whatever the order of the Row enumerators.
struct RowEntry
{
    Row Box;
    Caption Cap {};
    bool Shown = true; // a hidden row may still be captioned
};

// Labels, LabelsK: the shown isotropy box is set from the flag, then its captions step runs.
// Ticked: the hidden box is ticked, which (through its handler) makes the aquifer isotropic.
enum class IsoStep { None, Labels, LabelsK, Ticked };

// The description of one panel, built afresh for each choice of solver. N is not derived from
// Rows: whoever adds or removes a shown row must change N too, or the frame height no longer fits
// the rows. A spacing of 300 goes with layouts of more than six rows, where SetParamFrameHeight
// also changes its formula.
struct LayoutEntry
{
    int Spacing = 360;
    std::vector<RowEntry> Rows;
    int N = 0; // 0: the frame keeps its height
    std::vector<Option> Options;
    IsoStep Iso = IsoStep::None;
    bool CorrectDD = false;
    bool SkinFields = false;
    bool FractureSkin = false;
};

bool In(int v, std::initializer_list<int> set)
{
    for (int x : set)
        if (x == v)
            return true;
    return false;
}

// Kept out of line: inlined into the layouts, GCC 12 reports a false overflow of the insert.
[[gnu::noinline]] void Append(std::vector<RowEntry>& rows, std::initializer_list<RowEntry> more)
{
    for (const RowEntry& r : more)
        rows.push_back(r);
}

// Variants 0 to 4 share the transmissivity and diffusivity rows; 1 and 2 add casing and skin, 3
// and 4 the casing alone. Variant 5 is anisotropic in the plane and has its own rows.
std::optional<LayoutEntry> TheisLayout(int v)
{
    LayoutEntry l;
    if (v >= 0 && v <= 4) {
        l.Rows = { { km, TransM2 }, { a, DiffM2 } };
        l.N = 2;
        if (v == 1 || v == 2) {
            Append(l.Rows, { { rcasing, Casing }, { k_skin, SkinK }, { m_skin, SkinM } });
            l.N = 5;
            l.Options = { Skin };
            // LayoutParamPanel hides this box again when the chosen method is a single-well one.
            if (v == 1)
                l.Options.push_back(PiezomDelay);
            l.SkinFields = true;
        } else if (v >= 3) {
            Append(l.Rows, { { rcasing, Casing } });
            l.N = 3;
        }
        return l;
    }
    if (v == 5) {
        // km and kz hold the transmissivities in x and y here, so kz is an independent value.
        // There is no isotropy box, and KmTextChanged and ParamBoxLeft rely on that to leave kz
        // alone.
        l.Rows = { { km, TransX }, { kz, TransY }, { S, Stor }, { Dop, Angle } };
        l.N = 4;
        return l;
    }
    return std::nullopt;
}

// Serves the keys beginning with "Line" and those beginning with "Point". The rows carry no
// captions of their own; IsoStep::Labels writes those of km and a from the isotropy flag.
LayoutEntry LineLayout(const std::string& key, int v)
{
    LayoutEntry l;
    l.Rows = { { km }, { kz }, { a } };
    l.N = 3;
    l.Options = { Isotrop };
    l.Iso = IsoStep::Labels;
    // The key is compared whole, so longer keys such as those beginning with "Line-II-II-" keep
    // three rows whatever the variant.
    if (key == "Line-II-II" && v > 4) {
        Append(l.Rows, { { rcasing, Casing }, { k_skin, SkinK }, { m_skin, SkinM } });
        l.N = 6;
        l.Options.push_back(Skin);
        if (v == 5 || v == 6)
            l.Options.push_back(PiezomDelay);
        l.SkinFields = true;
    }
    return l;
}

// The variants fall into groups by their rows. Those with a kz row offer the isotropy box, and
// those without one use IsoStep::Ticked, since with a single conductivity there is nothing to
// choose.
std::optional<LayoutEntry> UnconfLayout(int v)
{
    LayoutEntry l;
    if (In(v, { 0, 1, 4, 5 })) {
        l.Rows = { { km, HorCond }, { kz }, { S }, { Sy } };
        l.N = 4;
        l.Options = { Isotrop };
        l.Iso = IsoStep::Labels;
        l.CorrectDD = true;
    } else if (In(v, { 7, 8, 9 })) {
        // Seven rows need the narrow spacing: the last box stands at 240 + 6 * 300 = 2040 in a
        // frame 2412 high, instead of at 2400.
        l.Spacing = 300;
        // Specific storage goes into the S2 row, so it is kept in Storativity2 and not in
        // Storativity as for variants 0, 1, 4 and 5.
        l.Rows = { { km, HorCond }, { kz },
            { S2, { "Specific storage, 1/m", "Удельная вооотдача, 1/м" } }, { Sy },
            { rcasing, Casing }, { k_skin, SkinK }, { m_skin, SkinM } };
        l.N = 7;
        l.Options = { Isotrop, Skin, Drainage, DrainageParam };
        if (v != 9)
            l.Options.push_back(PiezomDelay);
        l.Iso = IsoStep::Labels;
        l.CorrectDD = true;
        l.SkinFields = true;
    } else if (In(v, { 2, 6 })) {
        l.Rows = { { km, Cond }, { S }, { Sy } };
        l.N = 3;
        l.Iso = IsoStep::Ticked;
        l.CorrectDD = true;
    } else if (v == 3) {
        l.Rows = { { km, Cond }, { Sy } };
        l.N = 2;
        l.Iso = IsoStep::Ticked;
        l.CorrectDD = true;
    } else if (v == 10 || v == 11) {
        // These variants, like 12 below, leave CorrectDD false, so the drawdown correction box
        // stays hidden and its flag is not touched.
        l.Rows = { { km, Cond }, { a, DiffLevel } };
        l.N = 2;
        if (v == 11) {
            Append(l.Rows, { { B, Leak } });
            l.N = 3;
        }
        l.Iso = IsoStep::Ticked;
    } else if (v == 12) {
        l.Rows = { { km, TransM2 }, { S }, { Sy } };
        l.N = 3;
        l.Iso = IsoStep::Ticked;
    } else {
        return std::nullopt;
    }
    return l;
}

// The named keys come first and refuse variants they do not know. A key that only begins with
// "Leaky" reaches the three rows at the end with any variant.
std::optional<LayoutEntry> LeakyLayout(const std::string& key, int v)
{
    LayoutEntry l;
    if (key == "LeakyUnconst") {
        if (v < 0 || v > 3)
            return std::nullopt;
        // Variants 0 and 1 have a diffusivity for each layer, which gives six rows. In 2 and 3 one
        // value stands for both layers, so the a2 row is left out and five remain.
        const bool separate = v <= 1;
        l.Rows = { { km, Lay1T },
            { a,
                separate ? Caption { "Hydraulic diffusivity (lay #1), m^2/day",
                    "Пьезопроводность (пласт №1), м^2/сут" }
                         : Caption { "Hydraulic diffusivity (a1 = a2), m^2/day",
                             "Пьезопроводность (a1 = a2), м^2/сут" } },
            { B, Lay1B }, { km2, Lay2T } };
        if (separate)
            Append(l.Rows,
                { { a2,
                      { "Hydraulic diffusivity (lay #2), m^2/day",
                          "Пьезопроводность (пласт №2), м^2/сут" } },
                    { B2, Lay2B } });
        else
            Append(l.Rows, { { B2, Lay2B } });
        l.N = separate ? 6 : 5;
        return l;
    }
    if (key == "LeakyCapasity") {
        if (v >= 0 && v <= 4) {
            l.Rows = { { km, Lay1T }, { S, Lay1S }, { B, Lay1B } };
            // Variants 0 and 3 have no parameters of a second layer; 1, 2 and 4 add its storage
            // and leakage factor, for six rows.
            if (v == 0 || v == 3) {
                Append(l.Rows, { { S_aqtrd, SepS } });
                l.N = 4;
            } else {
                Append(l.Rows, { { S2, Lay2S }, { B2, Lay2B }, { S_aqtrd, SepS } });
                l.N = 6;
            }
            return l;
        }
        if (v >= 5 && v <= 9) {
            l.Rows = { { km, AqT2 } };
            if (v == 5) {
                Append(l.Rows,
                    { { S, AqS2 },
                        { k_aqtrd,
                            { "Hydraulic conductivity of aquitard, m/day",
                                "Коэффциент фильтрации слабопроницаемого слоя, м/сут" } },
                        { S_aqtrd, AtdSs } });
                l.N = 4;
            } else {
                Append(l.Rows,
                    { { a,
                        { "Hydraulic diffusivity of aquifer, m^2/day",
                            "Пьезопроводность водоносного пласта, м^2/сут" } } });
                l.N = 2;
                // Variants 6 and 8 keep the aquitard's diffusivity in the S2_aqtrd row, that is in
                // Aquitard2Storage. Variants 7 and 9 stop at two rows.
                if (v == 6 || v == 8) {
                    Append(l.Rows,
                        { { S2_aqtrd,
                            { "Hydraulic diffusivity of aquitard, m^2/day",
                                "Пьезопроводность слабопроницаемого слоя, м^2/сут" } } });
                    l.N = 3;
                }
            }
            return l;
        }
        // Leaving here keeps an unknown variant from falling through to the general leaky rows
        // below.
        return std::nullopt;
    }
    if (key == "LeakyLine") {
        l.Rows = { { km, HorCond }, { kz, VertCond }, { S, Stor }, { B, Leak } };
        l.N = 4;
        l.Options = { Isotrop };
        // LabelsK captions km and kz but not a, which has no row in this layout.
        l.Iso = IsoStep::LabelsK;
        return l;
    }
    if (key == "Leaky") {
        if (v >= 0 && v <= 2) {
            l.Rows = { { km, TransM2 }, { a, DiffM2 }, { B, Leak } };
            l.N = 3;
            if (v >= 1) {
                Append(l.Rows, { { rcasing, Casing } });
                l.N = 4;
            }
            return l;
        }
        if (v == 3) {
            // As in variant 5 of "Theis", km and kz are the transmissivities in x and y, with the
            // leakage factor added.
            l.Rows = { { km, TransX }, { kz, TransY }, { S, Stor }, { B, Leak }, { Dop, Angle } };
            l.N = 5;
            return l;
        }
        return std::nullopt;
    }
    l.Rows = { { km, TransM2 }, { a, DiffM2 }, { B, Leak } };
    l.N = 3;
    return l;
}

// Variant 1 has all five rows. Variant 0 leaves out the aquitard's storage coefficient, and
// variant 2 both storage coefficients.
std::optional<LayoutEntry> TwoUnconfLayout(int v)
{
    constexpr Caption SyA { "Specific yield of aquitard, --",
        "Гравитационная водоотдача слабопроницаемого слоя, --" };
    LayoutEntry l;
    switch (v) {
    case 0:
        l.Rows = { { km, AqT2 }, { S, AqS2 }, { Sy, SyA }, { k_aqtrd, AtdK } };
        l.N = 4;
        return l;
    case 1:
        l.Rows = { { km, AqT2 }, { S, AqS2 }, { S_aqtrd, AtdS }, { Sy, SyA }, { k_aqtrd, AtdK } };
        l.N = 5;
        return l;
    case 2:
        l.Rows = { { km, AqT2 }, { Sy, SyA }, { k_aqtrd, AtdK } };
        l.N = 3;
        return l;
    default:
        return std::nullopt;
    }
}

// Shared by "HeteroLine" and "Constant head". The second layer's rows hold the radial zone at the
// well, and m_skin the distance to the boundary, so five rows are shown and callers set N to 5.
std::vector<RowEntry> RadialZoneRows()
{
    return { { km, FormT }, { a, FormA }, { km2, RadT }, { a2, RadA }, { m_skin, ZoneDist } };
}

std::optional<LayoutEntry> HeteroLineLayout(int v)
{
    LayoutEntry l;
    if (v >= 0 && v <= 3) {
        l.Rows = {
            { km, { "Transmissivity (zona #1), m^2/day", "Проводимость основной зоны, м^2/сут" } },
            { a,
                { "Hydraulic diffusivity (zona #1), m^2/day",
                    "Пьезопроводность основной зоны, м^2/сут" } },
            { km2, { "Transmissivity (zona #2), m^2/day", "Проводимость смежной зоны, м^2/сут" } },
            { a2,
                { "Hydraulic diffusivity (zona #2), m^2/day",
                    "Пьезопроводность смежной зоны, м^2/сут" } }
        };
        l.N = 4;
        return l;
    }
    if (v == 4 || v == 5) {
        l.Rows = RadialZoneRows();
        l.N = 5;
        return l;
    }
    return std::nullopt;
}

// Variants 0 to 3 and 6 have no transmissivity row. Only 4 and 5, with their radial zone, ask for
// it.
std::optional<LayoutEntry> ConstantHeadLayout(int v)
{
    LayoutEntry l;
    if (In(v, { 0, 1, 6 })) {
        l.Rows = { { a, DiffM2 } };
        l.N = 1;
    } else if (v == 2 || v == 3) {
        l.Rows = { { a, DiffM2 }, { B, Leak } };
        l.N = 2;
    } else if (v == 4 || v == 5) {
        l.Rows = RadialZoneRows();
        l.N = 5;
    } else {
        return std::nullopt;
    }
    return l;
}

std::optional<LayoutEntry> RiverLayout(int v)
{
    LayoutEntry l;
    // Returns before the zone list and the drawdown correction are added; those belong to variants
    // 2 and 3.
    if (v == 0) {
        l.Rows = { { km, TransM2 }, { a, DiffM2 },
            { B, { "Retardation coefficient, m", "Сопротивление русла реки, м" } } };
        l.N = 3;
        return l;
    }
    if (v < 1 || v > 3)
        return std::nullopt;
    l.Rows = { { km, Cond }, { a, DiffLevel },
        { B, { "Retardation coefficient, m", "Сопротивление русла реки (km'/k'), м" } } };
    l.N = 3;
    if (v >= 2) {
        Append(l.Rows, { { Dop, { "Width of the river, м", "Ширина реки, м" } } });
        l.N = 4;
        if (v == 3) {
            // B already holds the river's retardation coefficient, so the leakage factor goes into
            // B2.
            Append(l.Rows, { { B2, Leak } });
            l.N = 5;
        }
        l.Options = { Multi };
        l.CorrectDD = true;
    }
    return l;
}

// Serves two schemes. Without skin, an unknown variant gives no layout; with skin it gives one
// without rows, so the options and the spacing still apply. Variant 5 has rows only without skin.
std::optional<LayoutEntry> MultilayersLayout(bool withSkin, int v)
{
    LayoutEntry l;
    if (v >= 0 && v <= 2) {
        l.Rows = { { km, AqT }, { S, AqS },
            { B,
                { "Leakage factor from upper layer, m",
                    "Параметр перетекания из верхнего пласта, м" } },
            { B2,
                { "Leakage factor from lower layer, m",
                    "Параметр перетекания из нижнего пласта, м" } },
            { S_aqtrd,
                { "Storage coefficient of aquitard (upper), --",
                    "Водоотдача верхнего слабопроницаемого слоя, --" } },
            { S2_aqtrd,
                { "Storage coefficient of aquitard (lower), --",
                    "Водоотдача нижнего слабопроницаемого слоя, --" } } };
        l.N = 6;
    } else if (v == 3 || v == 4) {
        l.Rows = { { km, AqT }, { S, AqS }, { B, Leak }, { S_aqtrd, AtdS } };
        l.N = 4;
    } else if (v == 5 && !withSkin) {
        l.Rows = { { km, AqT }, { S, AqS }, { k_aqtrd, AtdK }, { S_aqtrd, AtdSs } };
        l.N = 4;
    } else if (!withSkin) {
        return std::nullopt;
    }
    if (withSkin) {
        // The two-layer model with the well's casing and skin: the spacing is narrowed before the
        // solver is looked at, so even a solver without rows leaves it.
        l.Spacing = 300;
        if (!l.Rows.empty()) {
            // Variant 3 has four rows, so N becomes 7 and the frame 300 * 7 + 312 = 2412 high.
            // With no rows N stays 0 and the frame keeps its height.
            Append(l.Rows, { { rcasing, Casing }, { k_skin, SkinK }, { m_skin, SkinM } });
            l.N += 3;
        }
        l.Options = { Multi, Skin };
        l.SkinFields = true;
    }
    return l;
}

// Three families: fissures and blocks (0 to 2), a fracture given by its length (3 and 4) and one
// given by its diameter (5 and 6). B2 is the block size, the length or the diameter in turn.
std::optional<LayoutEntry> FractureLayout(int v)
{
    LayoutEntry l;
    if (v >= 0 && v <= 2) {
        l.Spacing = 300;
        l.Rows = { { km,
                       { "Hydraulic conductivity of the fissure system, m/day",
                           "Коэффициент фильтрации трещиноватой системы, м/сут" } },
            { S,
                { "Specific storage of the fissure system, 1/m",
                    "Удельная водоотдача трещиноватой системы, 1/м" } },
            { km2,
                { "Hydraulic conductivity of the block system, m/day",
                    "Коэффициент фильтрации блоковой системы, м/сут" } },
            { S2,
                { "Specific storage of the block system, 1/m",
                    "Удельная водоотдача блоковой системы, 1/м" } },
            { B2, { "Dimension of block, m", "Размер блока, м" } }, { rcasing, Casing },
            { k_skin, SkinK }, { m_skin, SkinM } };
        l.SkinFields = true;
        if (v <= 1) {
            // The second aquitard's rows serve as the fracture skin: its conductivity in k2_aqtrd
            // and its thickness in S2_aqtrd. ShowFractureSkin enables the same two rows.
            Append(l.Rows,
                { { k2_aqtrd,
                      { "Hydraulic conductivity of fracture skin, m/day",
                          "Коэффициент фильтрации скина трещины, м/сут" } },
                    { S2_aqtrd,
                        { "Thickness of fracture skin, m", "Толщина скина трещины, м" } } });
            l.N = 10;
            l.Options = { Multi, Skin, SkinFr };
            l.FractureSkin = true;
        } else {
            // Without the fracture skin there are eight rows and no zone list; SolverChosen sets
            // the zone to 0 for this variant.
            l.N = 8;
            l.Options = { Skin };
        }
        return l;
    }
    if (v == 3 || v == 4) {
        l.Rows = { { km, TransM2 }, { a, DiffM2 },
            { B2, { "Fracture length, m", "Длина трещины, м" } } };
        l.N = 3;
        return l;
    }
    if (v == 5 || v == 6) {
        l.Rows = { { km }, { kz }, { S, { "Specific storage, 1/m", "Удельная водоотдача, 1/м" } },
            { B2, { "Fracture diameter, m", "Диаметр трещины, м" } },
            { Dop,
                { "Distance from aquifer top to fracture, m",
                    "Расстояние от кровли пласта до трещины, м" } },
            { S2_aqtrd, { "Fracture thickness, m", "Мощность трещины, м" }, v == 5 } };
        // The thickness row is hidden for variant 6 but still captioned, and ApplyLayout counts
        // shown rows only, so N drops to 5 with it.
        l.N = v == 5 ? 6 : 5;
        l.Options = { Isotrop };
        l.Iso = IsoStep::LabelsK;
        return l;
    }
    return std::nullopt;
}

// Dop is the aquifer thickness at the observation well in variant 0 and the slope in 1 and 2. The
// zone list belongs only to the sloping variants.
std::optional<LayoutEntry> SlopeLayout(int v)
{
    LayoutEntry l;
    if (v == 0) {
        l.Rows = { { km, Cond }, { S, Stor },
            { Dop,
                { "Aquifer thickness for observation well, m",
                    "Мощность пласта в районе наблюдательной скважины, м" } } };
        l.N = 3;
        return l;
    }
    if (v == 1 || v == 2) {
        l.Rows = { { km, Cond },
            { a, { "Hydraulic diffusivity, m^2/day", "Уровнепроводность, м2/сут" } } };
        if (v == 1) {
            Append(l.Rows, { { Dop, SlopeDeg } });
            l.N = 3;
        } else {
            Append(l.Rows,
                { { B, { "Leakage factor, m", "Параметр перетекания, m" } }, { Dop, SlopeDeg } });
            l.N = 4;
        }
        l.Options = { Multi };
        return l;
    }
    return std::nullopt;
}

// Variants 1 and 2 add specific yield, the well's slope, drainage and the zone list; 3 and 4 add a
// leakage row instead.
std::optional<LayoutEntry> HorWellLayout(int v)
{
    if (v < 0 || v > 4)
        return std::nullopt;
    LayoutEntry l;
    l.Rows = { { km, HorCond }, { kz }, { S } };
    l.N = 3;
    l.Options = { Isotrop };
    l.Iso = IsoStep::Labels;
    if (v == 1 || v == 2) {
        Append(l.Rows,
            { { Sy },
                { Dop,
                    { "Slope of the pumping well, degree", "Наклон опытной скважины, градус" } } });
        l.N = 5;
        l.Options.push_back(Drainage);
        l.Options.push_back(Multi);
    } else if (v >= 3) {
        Append(l.Rows, { { B } });
        l.N = 4;
    }
    return l;
}

std::optional<LayoutEntry> SlugLayout(int v)
{
    if (v < 0 || v > 2)
        return std::nullopt;
    LayoutEntry l;
    l.Rows = { { km, TransM2 }, { S, Stor }, { rcasing, Casing } };
    l.N = 3;
    if (v == 2) {
        // No Skin box and no SkinFields here: the skin belongs to this solver itself, so its rows
        // stay enabled whatever the WellSkin flag says.
        Append(l.Rows,
            { { k_skin, SkinK },
                { S_skin, { "Storage coefficient of skin, --", "Водоотдача скина, --" } },
                { m_skin, SkinM } });
        l.N = 6;
    }
    return l;
}

// The layout of a scheme and solver; none for a key without one or a solver without rows.
std::optional<LayoutEntry> LayoutFor(const std::string& key, int v)
{
    // The plain key is compared whole before the "Theis-" prefix, because only the plain scheme
    // has variants with different rows; the image schemes ignore the variant.
    if (key == "Theis")
        return TheisLayout(v);
    if (key.starts_with("Theis-")) {
        LayoutEntry l;
        l.Rows = { { km, TransM2 }, { a, DiffM2 } };
        l.N = 2;
        return l;
    }
    // The tests look at the beginning of the key, so "LeakyLine" and "HeteroLine" do not match
    // here and reach their own layouts below.
    if (key.starts_with("Line") || key.starts_with("Point"))
        return LineLayout(key, v);
    if (key.starts_with("Unconf"))
        return UnconfLayout(v);
    if (key.starts_with("Leaky"))
        return LeakyLayout(key, v);
    if (key == "TwoUnconf")
        return TwoUnconfLayout(v);
    if (key == "HeteroLine")
        return HeteroLineLayout(v);
    if (key == "River")
        return RiverLayout(v);
    if (key == "Multilayers")
        return MultilayersLayout(false, v);
    if (key == "Multilayers2")
        return MultilayersLayout(true, v);
    if (key == "Fracture")
        return FractureLayout(v);
    if (key == "Slope")
        return SlopeLayout(v);
    if (key == "HorWell")
        return HorWellLayout(v);
    if (key == "Constant head")
        return ConstantHeadLayout(v);
    if (key == "Slug test")
        return SlugLayout(v);
    return std::nullopt;
}

void SetCaption(PanelState& panel, Row row, const Caption& cap, bool english)
{
    if (const char* text = Pick(cap, english))
        panel.Rows[row].Caption = text;
}

// Puts a layout on a panel that LayoutParamPanel has just reset. The order matters: rows are
// placed first, since the frame step reads their label positions, and the isotropy captions come
// last, since they replace captions of the layout.
void ApplyLayout(PanelState& panel, Session& session, const LayoutEntry& l)
{
    const bool english = session.IsEnglish;
    panel.RowSpacing = l.Spacing;
    int k = 0;
    for (const RowEntry& r : l.Rows) {
        SetCaption(panel, r.Box, r.Cap, english);
        // A hidden row gets its caption but takes no place, so the rows after it leave no gap.
        if (!r.Shown)
            continue;
        ++k;
        RowState& row = panel.Rows[r.Box];
        // With a spacing of 300 the third shown row has its box at 240 + 2 * 300 = 840 and its
        // label at 900.
        row.BoxTop = 240 + (k - 1) * l.Spacing;
        row.LabelTop = k * l.Spacing;
        row.Visible = true;
    }
    for (Option o : l.Options)
        panel.Options[o].Visible = true;
    if (l.Iso == IsoStep::Labels || l.Iso == IsoStep::LabelsK)
        SetIsotropBox(panel, session, session.Flags.Isotropic);
    else if (l.Iso == IsoStep::Ticked)
        // These solvers treat the aquifer as isotropic. A box unticked by an earlier solver of
        // this opening runs its handler: the flag becomes true and is saved, and the isotropic
        // captions replace those just set.
        SetIsotropBox(panel, session, true);
    if (l.CorrectDD) {
        panel.Options[CorrectDD].Visible = true;
        SetCorrectDDBox(panel, session, session.Flags.CorrectedDrawdown);
    }
    // Must follow the row loop: the skin boxes are aligned with the label positions set there, and
    // would otherwise stand beside the rows of the previous solver.
    if (l.N > 0)
        SetParamFrameHeight(panel, session, l.N);
    // Works on rows that are all enabled by the reset, so it only has to disable those the flag
    // rules out.
    if (l.SkinFields)
        ShowSkinFields(panel, session);
    if (l.FractureSkin)
        ShowFractureSkin(panel, session);
    // Needed even after SetIsotropBox, which does nothing when the box already has the flag's
    // value. For LabelsK it also has the last word over the handler, which runs SetIsotropLabels.
    if (l.Iso == IsoStep::Labels)
        SetIsotropLabels(panel, session);
    else if (l.Iso == IsoStep::LabelsK)
        SetIsotropLabelsK(panel, session);
}

void SetRowsEnabled(PanelState& panel, std::initializer_list<Row> rows, bool enabled)
{
    for (Row r : rows)
        panel.Rows[r].Enabled = enabled;
}

// Copies both the number and the text: the session must have the right value for the solver, and
// the disabled box must show it. The earlier kz value is lost, so turning isotropy off later
// leaves kz equal to km.
void KzFollowsKm(PanelState& panel, Session& session)
{
    SetRowsEnabled(panel, { kz }, false);
    session.Params.VerticalConductivity = session.Params.Transmissivity;
    panel.Rows[kz].Text = panel.Rows[km].Text;
}

} // namespace

std::string_view BoxName(Row row) { return BoxNames[row]; }
std::string_view LabelName(Row row) { return LabelNames[row]; }
std::string_view OptionName(Option option) { return OptionNames[option]; }

// The single mapping from a row to the session value behind it. The reference points into the
// given parameters and lives no longer than they do.
float& Member(AquiferParams& p, Row row)
{
    switch (row) {
    case km:
        return p.Transmissivity;
    case kz:
        return p.VerticalConductivity;
    case a:
        return p.Diffusivity;
    case S:
        return p.Storativity;
    case Sy:
        return p.SpecificYield;
    case B:
        return p.LeakageFactor;
    case km2:
        return p.Transmissivity2;
    case a2:
        return p.Diffusivity2;
    case S2:
        return p.Storativity2;
    case B2:
        return p.LeakageFactor2;
    case k_aqtrd:
        return p.AquitardConductivity;
    case S_aqtrd:
        return p.AquitardStorage;
    case k2_aqtrd:
        return p.Aquitard2Conductivity;
    case S2_aqtrd:
        return p.Aquitard2Storage;
    case rcasing:
        return p.CasingRadius;
    case k_skin:
        return p.SkinConductivity;
    case m_skin:
        return p.SkinThickness;
    case S_skin:
        return p.SkinStorage;
    // RowCount is no real row; it is listed so that the switch names it, and it ends at the same
    // value as Dop.
    case Dop:
    case RowCount:
        break;
    }
    return p.ExtraParam;
}

// The state before a solver is chosen: the rows stand in Row order at the wide spacing. Layouts
// later overwrite the captions and positions of the rows they use.
PanelState LoadPanel(bool english)
{
    PanelState panel;
    for (int r = 0; r < RowCount; ++r) {
        RowState& row = panel.Rows[r];
        const Caption& cap = LoadCaptions[r];
        // A missing Russian text falls back to English, because a label has no earlier caption to
        // keep at this point.
        row.Caption = english || !cap.Russian ? cap.English : cap.Russian;
        row.BoxTop = 240 + r * 360;
        row.LabelTop = (r + 1) * 360;
    }
    return panel;
}

// Hides everything before applying the new layout, so nothing shown or disabled by the previous
// solver remains. Captions, texts and positions are not reset. A scheme without a layout leaves
// the panel with no rows or options and the frame height as it was.
void LayoutParamPanel(PanelState& panel, Session& session)
{
    panel.RowSpacing = 360;
    for (RowState& row : panel.Rows) {
        row.Visible = false;
        row.Enabled = true;
    }
    for (OptionState& o : panel.Options)
        o.Visible = false;
    if (auto layout = LayoutFor(session.Analysis.SchemeKey, session.Analysis.SchemeVariant))
        ApplyLayout(panel, session, *layout);
    // Comes after the layout, which may just have shown this box.
    if (session.Analysis.SingleWellMethod)
        panel.Options[PiezomDelay].Visible = false;
    panel.LD = std::to_string(panel.RowSpacing);
}

// Sets the frame height for n rows and places the option boxes around it. Call it after the rows
// have their positions.
void SetParamFrameHeight(PanelState& panel, const Session& session, int n)
{
    const std::string& key = session.Analysis.SchemeKey;
    // The two formulas follow the two row spacings: six rows give 360 * 6 + 372 = 2532, and seven
    // give 300 * 7 + 312 = 2412, a lower frame in spite of the extra row.
    panel.FrameHeight = n <= 6 ? 360 * n + 372 : 300 * n + 312;
    panel.MethodLabelVisible = n != 10;
    auto& o = panel.Options;
    // These boxes follow the lower edge of the frame: for seven rows the isotropy box stands at
    // 2880 and the drawdown correction box at 3240.
    o[Isotrop].Top = panel.FrameHeight + 468;
    o[PiezomDelay].Top = o[Isotrop].Top;
    o[CorrectDD].Top = o[Isotrop].Top + 360;
    // Same height as CorrectDD, and some unconfined solvers show both, so a shift of one box
    // should consider the other.
    o[Drainage].Top = o[Isotrop].Top + 360;
    o[DrainageParam].Top = o[Drainage].Top - 60;
    o[Multi].Top = panel.MethodLabelTop - 120;
    // The box stands beside the first row it governs. In these two schemes ShowSkinFields disables
    // the casing radius together with the skin rows, so that row is the casing; elsewhere it is
    // the skin conductivity.
    o[Skin].Top = key == "Fracture" || key == "Multilayers2" ? panel.Rows[rcasing].LabelTop
                                                             : panel.Rows[k_skin].LabelTop;
    o[SkinFr].Top
        = key == "Fracture" ? panel.Rows[k2_aqtrd].LabelTop : panel.Rows[S2_aqtrd].LabelTop;
}

// Brings captions and the kz box in line with the Isotropic flag, which must be set before the
// call. In the isotropic case kz is tied to km; otherwise kz is enabled and keeps its present
// value.
void SetIsotropLabels(PanelState& panel, Session& session)
{
    const bool english = session.IsEnglish;
    if (session.Flags.Isotropic) {
        SetCaption(panel, km, Cond, english);
        SetCaption(panel, a, DiffIso, english);
        KzFollowsKm(panel, session);
        return;
    }
    SetCaption(panel, km, HorCond, english);
    SetCaption(panel, a, DiffVert, english);
    SetRowsEnabled(panel, { kz }, true);
    const std::string& key = session.Analysis.SchemeKey;
    const int v = session.Analysis.SchemeVariant;
    const bool line = key.starts_with("Line");
    // For the "Line" schemes the diffusivity is captioned horizontal instead of vertical in two
    // cases: variants 1 to 7, or a key ending in ")" that begins with "Line-II-II-" or has a
    // variant above 1. So "Line-II-II" with variant 3 reads horizontal, with variant 0 vertical.
    // "Point" schemes stay vertical.
    const bool bracketed = (key.starts_with("Line-II-II-") || v > 1) && key.ends_with(")") && line;
    if (bracketed || (line && v >= 1 && v <= 7))
        SetCaption(panel, a, DiffHor, english);
}

// The counterpart of SetIsotropLabels for layouts whose a row is absent: it leaves that caption
// alone and sets the one of kz, which the other function does not.
void SetIsotropLabelsK(PanelState& panel, Session& session)
{
    const bool english = session.IsEnglish;
    if (session.Flags.Isotropic) {
        SetCaption(panel, km, Cond, english);
        KzFollowsKm(panel, session);
        return;
    }
    SetCaption(panel, km, HorCond, english);
    SetCaption(panel, kz, VertCond, english);
    SetRowsEnabled(panel, { kz }, true);
}

void ShowSkinFields(PanelState& panel, const Session& session)
{
    if (session.Flags.WellSkin) {
        SetRowsEnabled(panel, { k_skin, m_skin, rcasing }, true);
        return;
    }
    // Without a skin its conductivity and thickness have no use, but the casing radius stays
    // editable except in the two schemes below.
    SetRowsEnabled(panel, { k_skin, m_skin }, false);
    const std::string& key = session.Analysis.SchemeKey;
    if (key == "Fracture" || key == "Multilayers2")
        SetRowsEnabled(panel, { rcasing }, false);
}

void ShowFractureSkin(PanelState& panel, const Session& session)
{
    SetRowsEnabled(panel, { k2_aqtrd, S2_aqtrd }, session.Flags.FractureSkin);
}

// Acts like a tick box whose handler runs on a change only. Setting the value it already has saves
// nothing and changes no caption, so callers needing the captions refreshed must do it themselves.
void SetIsotropBox(PanelState& panel, Session& session, bool value)
{
    if (panel.IsotropValue == value)
        return;
    panel.IsotropValue = value;
    Ch_isotrop_Click(panel, session);
}

// Follows the same rule as SetIsotropBox: an unchanged value neither sets the flag nor saves it.
void SetCorrectDDBox(PanelState& panel, Session& session, bool value)
{
    if (panel.CorrectDDValue == value)
        return;
    panel.CorrectDDValue = value;
    Ch_CorrectDD_Click(panel, session);
}

// Also reached while a layout is being applied, through SetIsotropBox. The flag is set first
// because the save and the captions both take it from the session.
void Ch_isotrop_Click(PanelState& panel, Session& session)
{
    session.Flags.Isotropic = panel.IsotropValue;
    SaveWhileLoading([&session] { SaveIsotropFlag(session); });
    SetIsotropLabels(panel, session);
}

void Ch_CorrectDD_Click(PanelState& panel, Session& session)
{
    session.Flags.CorrectedDrawdown = panel.CorrectDDValue;
    SaveWhileLoading([&session] { SaveCorrectDdFlag(session); });
}

// Unlike the isotropy box, this one is not set by the layouts; they only read the WellSkin flag
// through ShowSkinFields.
void Ch_skin_Click(PanelState& panel, Session& session, bool ticked)
{
    session.Flags.WellSkin = ticked;
    SaveSkinFlags(session);
    ShowSkinFields(panel, session);
}

void Ch_skinFr_Click(PanelState& panel, Session& session, bool ticked)
{
    session.Flags.FractureSkin = ticked;
    SaveSkinFlags(session);
    ShowFractureSkin(panel, session);
}

// Changes no panel state; the tick is handed back to the caller.
bool Ch_Drainage_Click(Session& session, bool ticked)
{
    session.Flags.Drainage = ticked;
    SaveDrainageFlag(session);
    return ticked;
}

// The position in the list is the number ZoneChosen stores as the observation zone, so reordering
// the items would change the meaning of stored zones. Both languages must keep the same order.
std::vector<std::string> ZoneItems(std::string_view key, bool english)
{
    auto pick = [english](std::vector<std::string> en, std::vector<std::string> ru) {
        return english ? en : ru;
    };
    if (key == "Multilayers2")
        return pick({ "Aquifer", "Aquitard 1", "Aquitard 2" }, { "Пласт", "Слой 1", "Слой 2" });
    if (key == "Fracture")
        return pick({ "Fracture", "Block" }, { "Трещина", "Блок" });
    if (key == "Slope")
        return pick({ "Upward", "Downward" }, { "Выше", "Ниже" });
    if (key == "HorWell")
        return pick({ "Right", "Left" }, { "Справа", "Слева" });
    if (key == "River")
        return pick({ "In front of river", "Behind river" }, { "До реки", "За рекой" });
    // Keys not named above get the English items in both languages.
    return { "Aquifer", "Aquitard 1", "Aquitard 2" };
}

// Reads the variant from the session, so the solver must be stored first. Returns the index the
// list should show, which can differ from the one given.
int ZoneChosen(Session& session, int index)
{
    // Variants above 2 have no third zone: a choice of 2 becomes 1, for example when the user goes
    // from variant 1 to variant 3 with "Aquitard 2" chosen.
    if (session.Analysis.SchemeVariant > 2 && index == 2)
        index = 1;
    // An index of -1 means nothing is chosen; the stored zone is then neither changed nor saved.
    if (index != -1) {
        session.Flags.ObservationZone = static_cast<uint8_t>(index);
        SaveWhileLoading([&session] { SaveObservationZone(session); });
    }
    return index;
}

// Makes the solver at a list position the current one and rebuilds the panel for it. The returned
// position and zone can differ from those passed in, and the caller's lists should follow them.
SolverChoice SolverChosen(PanelState& panel, Session& session, const std::vector<int>& variants,
    int position, int zoneIndex)
{
    AnalysisSelection& an = session.Analysis;
    auto variantAt = [&variants](int pos) {
        // A position outside the list, such as -1 for no selection, gives variant 0.
        return pos >= 0 && pos < static_cast<int>(variants.size()) ? variants[pos] : 0;
    };
    an.SchemeVariant = static_cast<int16_t>(variantAt(position));
    an.SingleWellMethod = IsSingleWellSolver(an.SchemeKey, an.BoundaryPosition, an.SchemeVariant);
    // A single-well method does not fit a test of another kind, so the choice falls back to the
    // first solver of the list. The flag is cleared too, since LayoutParamPanel reads it to hide
    // the piezometer delay box.
    if (session.Test.WellCountKind != "Single" && an.SingleWellMethod) {
        position = 0;
        an.SchemeVariant = static_cast<int16_t>(variantAt(0));
        an.SingleWellMethod = false;
    }
    // The variant and the single-well flag must be final by now: the layout and ZoneChosen both
    // read the session.
    LayoutParamPanel(panel, session);
    SolverChoice choice;
    choice.Position = position;
    choice.ZoneIndex = ZoneChosen(session, zoneIndex);
    // This solver's layout has no zone list. The zone is set after ZoneChosen, which would
    // otherwise overwrite it with the index passed in.
    if (an.SchemeKey == "Fracture" && an.SchemeVariant == 2)
        session.Flags.ObservationZone = 0;
    return choice;
}

// Mirrors the text only, while the user types; the number follows in ParamBoxLeft. The box must be
// visible as well as the flag set: in "Theis" variant 5 kz is the transmissivity in y, and a flag
// left by another scheme would overwrite it.
void KmTextChanged(PanelState& panel, const Session& session)
{
    if (panel.Options[Isotrop].Visible && session.Flags.Isotropic)
        panel.Rows[kz].Text = panel.Rows[km].Text;
}

// Cleans the text and stores its number when a box is left. Dop may be negative, as it can be an
// angle or a slope; the other rows go through the positive clamp.
void ParamBoxLeft(PanelState& panel, Session& session, Row row)
{
    std::string& text = panel.Rows[row].Text;
    text = row == Dop ? ClampTextSigned(text) : ClampTextPositive(text);
    float value = static_cast<float>(text::TypedNumber(text));
    if (row == S2)
        value = std::abs(value);
    Member(session.Params, row) = value;
    // Runs after the new value is stored, since it copies Transmissivity from the session. The
    // visibility test is the same as in KmTextChanged and protects a kz that has its own meaning.
    if (row == km && panel.Options[Isotrop].Visible && session.Flags.Isotropic)
        session.Params.VerticalConductivity = session.Params.Transmissivity;
}

} // namespace quelmora::matching
