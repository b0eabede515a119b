/*
 * Carries the areal model's parameters between files, input boxes, derived values and the session.
 * Scheme key and variant steer the work: ParamRows picks the input boxes, Classify picks a kind
 * from which RecalcRows takes captions and CalcParamValues the numbers, and ConvertModelParams
 * computes what goes into the session. LoadModelParams chains the parameter file, ReadParamFile
 * and that conversion. ReadLayerStack supplies the layers from which DepthInterval finds a depth
 * range. The only lasting state is constant tables, and the session's parameters change only when
 * a whole conversion succeeds.
 */
#include "amodelparams.h"

#include "app/quick/guardedarith.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <map>

namespace quelmora::amodel {

using text::FreeFormatReader;

namespace {

// Searching backwards from position 0 can match only at the start, so "Line" accepts a key such as
// "Line1" but not "LeakyLine".
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A value with its sign position: a blank before a value that is not negative.
std::string Signed(float v) { return text::PrintedNumberText(v); }

} // namespace

// The position in this array is the position of the value in ArealModelParams. Names, design
// values and file order have to change together, or a value ends up under another box.
const std::array<const char*, ParamCount>& ParamBoxNames()
{
    static const std::array<const char*, ParamCount> names { "T_km", "T_kz", "T_S", "T_Sy", "T_km2",
        "T_S2", "T_k_aqtrd", "T_S_aqtrd", "T_k2_aqtrd", "T_S2_aqtrd", "T_B", "T_Dop" };
    return names;
}

const ArealModelParams& DesignParams()
{
    static const ArealModelParams design { 10.0f, 1.0f, 1e-4f, 0.1f, 10.0f, 1e-4f, 0.01f, 1e-4f,
        0.01f, 1e-4f, 100.0f, 0.0f };
    return design;
}

// Takes ParamCount numbers one after another in array order and does not check which line a number
// stands on. A FileError from the reader passes through to the caller; LoadModelParams turns it
// into a refusal.
ArealModelParams ReadParamFile(const std::string& text)
{
    FreeFormatReader r(text, files::Params);
    ArealModelParams p {};
    for (float& v : p)
        v = r.ReadSingle();
    return p;
}

std::string ParamFileText(const ArealModelParams& p)
{
    // Puts one blank between values in addition to the sign position that Signed supplies, so
    // negative values stay separated as well.
    auto line = [&p](std::initializer_list<int> items) {
        std::string out;
        for (int i : items)
            out += (out.empty() ? "" : " ") + Signed(p[static_cast<size_t>(i)]);
        return out + "\r\n";
    };
    // Six lines with 4, 2, 2, 2, 1 and 1 values, twelve in all. ReadParamFile fills the array in
    // sequence, so these indices have to run in array order for a file to read back as it was
    // written.
    return line({ P_km, P_kz, P_S, P_Sy }) + line({ P_km2, P_S2 }) + line({ P_k_aqtrd, P_S_aqtrd })
        + line({ P_k2_aqtrd, P_S2_aqtrd }) + line({ P_B }) + line({ P_Dop });
}

OptionIndices ReadOptionFile(const std::string& text)
{
    // Starting from the design options lets a short or damaged file keep the defaults for every
    // index not reached.
    OptionIndices o = DesignOptions;
    FreeFormatReader r(text, files::Options);
    for (int& index : o) {
        if (r.AtEnd())
            break;
        double v = 0;
        try {
            v = r.ReadDouble();
        } catch (const text::FileError&) {
            // The first unreadable entry ends the reading: indices already read stay, while this
            // one and those after it keep their design values.
            break;
        }
        // Rounding comes before the comparison, so 1.4 selects 1, while 0.4 and 2 both select 0.
        // In the default rounding mode a half goes to the even neighbour: 0.5 gives 0, and 1.5
        // becomes 2 and so 0 as well.
        const double rounded = std::nearbyint(v);
        // An index names one of two options; anything else would name none.
        index = rounded == 1.0 ? 1 : 0;
    }
    return o;
}

std::string OptionFileText(const OptionIndices& o)
{
    std::string out;
    // Each index brings its own blank on both sides, so the indices 1 and 0 are written as " 1  0
    // " with two blanks between them.
    for (int i : o)
        out += " " + std::to_string(i) + " ";
    return out + "\r\n";
}

// Translates an option choice into a solver variant: family 0 gives 1 or 4, the two variants for
// which ParamRowList has rows under "Line". An item other than 0 counts as the second option, and
// a family outside 0 to 3, such as the -1 of OptionFrame, gives 0.
int16_t OptionVariant(int family, int item)
{
    static const int16_t variants[4][2] = { { 1, 4 }, { 1, 5 }, { 0, 1 }, { 0, 2 } };
    if (family < 0 || family > 3)
        return 0;
    return variants[family][item != 0 ? 1 : 0];
}

// Only the first number of the text is read. Nothing is caught here, so a FileError from the
// reader reaches the caller.
float ReadDepthFile(const std::string& text)
{
    FreeFormatReader r(text, files::Depth);
    return r.ReadSingle();
}

std::string DepthFileText(float z) { return Signed(z) + "\r\n"; }

// ---------------------------------------------------------------------------------------------

namespace {

// Keyed by the exact English caption. ParamRows looks captions up with at(), which throws for a
// missing key, so a caption added or reworded in ParamRowList needs the same text here.
const std::map<std::string, const char*>& ParamRussian()
{
    static const std::map<std::string, const char*> ru = {
        { "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут" },
        { "Storage coefficient, --", "Водоотдача, --" },
        { "Hydraulic conductivity in x-direction, m/day",
            "Коэффициент фильтрации в направлении оси x, м/сут" },
        { "Hydraulic conductivity in y-direction, m/day",
            "Коэффициент фильтрации в направлении оси y, м/сут" },
        { "Angle, degree", "Угол, градус" },
        { "Horizontal hydraulic conductivity, m/day",
            "Коэффициент фильтрации по горизонтали, м/сут" },
        { "Vertical hydraulic conductivity, m/day", "Коэффициент фильтрации по вертикали, м/сут" },
        { "Specific yield, --", "Гравитационная водоотдача, --" },
        { "Hydraulic conductivity of aquifer in x-direction, m/day",
            "Коэффициент фильтрации водоносного пласта в направлении оси x, м/сут" },
        { "Hydraulic conductivity of aquifer in y-direction, m/day",
            "Коэффициент фильтрации водоносного пласта в направлении оси y, м/сут" },
        { "Storage coefficient of aquifer, --", "Водоотдача водоносного пласта, --" },
        { "Hydraulic conductivity of aquitard, m/day",
            "Коэффициент фильтрации разделяющего слоя, м/сут" },
        { "Hydraulic conductivity of aquitard #1, m/day",
            "Коэффициент фильтрации верхнего разделяющего слоя, м/сут" },
        { "Hydraulic conductivity of aquitard #2, m/day",
            "Коэффициент фильтрации нижнего разделяющего слоя, м/сут" },
        { "Hydraulic conductivity of aquifer, m/day",
            "Коэффициент фильтрации водоносного пласта, м/сут" },
        { "Horizontal hydraulic conductivity of aquifer, m/day",
            "Коэффициент фильтрации по горизонтали водоносного пласта, м/сут" },
        { "Vertical hydraulic conductivity of aquifer, m/day",
            "Коэффициент фильтрации по вертикали водоносного пласта, м/сут" },
        { "Hydraulic conductivity of main aquifer, m/day",
            "Коэффициент фильтрации основного водоносного пласта, м/сут" },
        { "Storage coefficient of main aquifer, --",
            "Водоотдача основного водоносного пласта, --" },
        { "Hydraulic conductivity of adjacent aquifer, m/day",
            "Коэффициент фильтрации смежного водоносного пласта, м/сут" },
        { "Storage coefficient of adjacent aquifer, --",
            "Водоотдача смежного водоносного пласта, --" },
        { "Storage coefficient of aquitard, --", "Водоотдача разделяющего слоя, --" },
        { "Hydraulic conductivity of aquitard (upper), m/day",
            "Коэффициент фильтрации верхнего разделяющего слоя, м/сут" },
        { "Storage coefficient of aquitard (upper), --",
            "Водоотдача верхнего разделяющего слоя, --" },
        { "Hydraulic conductivity of aquitard (lower), m/day",
            "Коэффициент фильтрации нижнего разделяющего слоя, м/сут" },
        { "Storage coefficient of aquitard (lower), --",
            "Водоотдача нижнего разделяющего слоя, --" },
        { "Specific yield of aquitard, --",
            "Гравитационная водоотдача слабопроницаемого слоя, --" },
        { "Hydraulic conductivity (zona #1), m/day", "Коэффициент фильтрации (зона №1), м/сут" },
        { "Storage coefficient (zona #1), --", "Водоотдача (зона №1), --" },
        { "Hydraulic conductivity (zona #2), m/day", "Коэффициент фильтрации (зона №2), м/сут" },
        { "Storage coefficient (zona #2), --", "Водоотдача (зона №2), --" },
        { "Retardation coefficient, m", "Сопротивление русла реки, м" },
    };
    return ru;
}

using RowList = std::vector<std::pair<int, const char*>>;

// Lists the input boxes of a scheme in row order, each with its English caption. An empty list
// means that the combination of key, variant and aquitard option has no rows. Prefix tests cover
// families of keys, the other tests a single key. The option aq matters only for the "Leaky" and
// "Leaky-" schemes: 1 and 2 stand for one aquitard, 3 for two.
RowList ParamRowList(const std::string& key, int16_t v, int aq)
{
    const bool oneAquitard = aq == 1 || aq == 2;
    if (StartsWith(key, "Theis")) {
        // Variant 5 is the anisotropic case: the P_kz box then holds the conductivity along y, not
        // a vertical one, and P_Dop the angle.
        if (v == 5)
            return { { P_km, "Hydraulic conductivity in x-direction, m/day" },
                { P_kz, "Hydraulic conductivity in y-direction, m/day" },
                { P_S, "Storage coefficient, --" }, { P_Dop, "Angle, degree" } };
        return { { P_km, "Hydraulic conductivity, m/day" }, { P_S, "Storage coefficient, --" } };
    }
    if (StartsWith(key, "Line")) {
        if (v == 1 || v == 4)
            return { { P_km, "Horizontal hydraulic conductivity, m/day" },
                { P_kz, "Vertical hydraulic conductivity, m/day" },
                { P_S, "Storage coefficient, --" } };
        return {};
    }
    if (StartsWith(key, "Unconf"))
        return { { P_km, "Horizontal hydraulic conductivity, m/day" },
            { P_kz, "Vertical hydraulic conductivity, m/day" }, { P_S, "Storage coefficient, --" },
            { P_Sy, "Specific yield, --" } };
    // Has to stand before the general branch below, which also accepts the key "Leaky" and would
    // drop the y-direction and angle rows.
    if (key == "Leaky" && (v == 3 || v == -2)) {
        RowList rows { { P_km, "Hydraulic conductivity of aquifer in x-direction, m/day" },
            { P_kz, "Hydraulic conductivity of aquifer in y-direction, m/day" },
            { P_S, "Storage coefficient of aquifer, --" } };
        // An option outside 1 to 3 gives no rows at all, not the aquifer rows alone. The angle is
        // added last so that it follows the aquitard rows in both cases.
        if (oneAquitard)
            rows.push_back({ P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" });
        else if (aq == 3)
            rows.insert(rows.end(),
                { { P_k_aqtrd, "Hydraulic conductivity of aquitard #1, m/day" },
                    { P_k2_aqtrd, "Hydraulic conductivity of aquitard #2, m/day" } });
        else
            return {};
        rows.push_back({ P_Dop, "Angle, degree" });
        return rows;
    }
    // The hyphen in the prefix matters: without it "LeakyLine", "LeakyUnconst" and "LeakyCapasity"
    // would be caught here and never reach their own branches.
    if (StartsWith(key, "Leaky-") || key == "Leaky") {
        RowList rows { { P_km, "Hydraulic conductivity of aquifer, m/day" },
            { P_S, "Storage coefficient of aquifer, --" } };
        if (oneAquitard)
            rows.push_back({ P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" });
        else if (aq == 3)
            rows.insert(rows.end(),
                { { P_k_aqtrd, "Hydraulic conductivity of aquitard #1, m/day" },
                    { P_k2_aqtrd, "Hydraulic conductivity of aquitard #2, m/day" } });
        else
            return {};
        return rows;
    }
    if (key == "LeakyLine")
        return { { P_km, "Horizontal hydraulic conductivity of aquifer, m/day" },
            { P_kz, "Vertical hydraulic conductivity of aquifer, m/day" },
            { P_S, "Storage coefficient of aquifer, --" },
            { P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" } };
    if (key == "LeakyUnconst")
        return { { P_km, "Hydraulic conductivity of main aquifer, m/day" },
            { P_S, "Storage coefficient of main aquifer, --" },
            { P_km2, "Hydraulic conductivity of adjacent aquifer, m/day" },
            { P_S2, "Storage coefficient of adjacent aquifer, --" },
            { P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" } };
    if (key == "LeakyCapasity") {
        RowList rows { { P_km, "Hydraulic conductivity of main aquifer, m/day" },
            { P_S, "Storage coefficient of main aquifer, --" } };
        // Variants 1, 2 and 4 add the two rows of the adjacent aquifer, 0 and 3 go without them,
        // and others have no rows. The aquitard rows follow in both valid cases.
        if (v == 1 || v == 2 || v == 4)
            rows.insert(rows.end(),
                { { P_km2, "Hydraulic conductivity of adjacent aquifer, m/day" },
                    { P_S2, "Storage coefficient of adjacent aquifer, --" } });
        else if (v != 0 && v != 3)
            return {};
        rows.insert(rows.end(),
            { { P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" },
                { P_S_aqtrd, "Storage coefficient of aquitard, --" } });
        return rows;
    }
    if (key == "Multilayers2") {
        // Variants 0 to 2 have an aquitard above and one below. Variants 3 and 4 have a single
        // one, which uses the boxes of the upper one.
        if (v == 0 || v == 1 || v == 2)
            return { { P_km, "Hydraulic conductivity of aquifer, m/day" },
                { P_S, "Storage coefficient of aquifer, --" },
                { P_k_aqtrd, "Hydraulic conductivity of aquitard (upper), m/day" },
                { P_S_aqtrd, "Storage coefficient of aquitard (upper), --" },
                { P_k2_aqtrd, "Hydraulic conductivity of aquitard (lower), m/day" },
                { P_S2_aqtrd, "Storage coefficient of aquitard (lower), --" } };
        if (v == 3 || v == 4)
            return { { P_km, "Hydraulic conductivity of aquifer, m/day" },
                { P_S, "Storage coefficient of aquifer, --" },
                { P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" },
                { P_S_aqtrd, "Storage coefficient of aquitard, --" } };
        return {};
    }
    if (key == "TwoUnconf")
        return { { P_km, "Hydraulic conductivity of aquifer, m/day" },
            { P_S, "Storage coefficient of aquifer, --" },
            { P_Sy, "Specific yield of aquitard, --" },
            { P_k_aqtrd, "Hydraulic conductivity of aquitard, m/day" } };
    if (key == "HeteroLine")
        return { { P_km, "Hydraulic conductivity (zona #1), m/day" },
            { P_S, "Storage coefficient (zona #1), --" },
            { P_km2, "Hydraulic conductivity (zona #2), m/day" },
            { P_S2, "Storage coefficient (zona #2), --" } };
    if (key == "River")
        return { { P_km, "Hydraulic conductivity, m/day" }, { P_S, "Storage coefficient, --" },
            { P_B, "Retardation coefficient, m" } };
    return {};
}

} // namespace

// Selects rows by the English captions and translates them afterwards, so both languages show the
// same boxes in the same order.
std::vector<ParamRow> ParamRows(
    const std::string& key, int16_t variant, int aquitardOption, bool english)
{
    std::vector<ParamRow> rows;
    for (const auto& [box, caption] : ParamRowList(key, variant, aquitardOption)) {
        std::string text = caption;
        if (!english) {
            text = ParamRussian().at(caption);
            // Two rows word their captions apart from the others.
            if (key == "LeakyLine" && box == P_S)
                text = "Водоотдача, --";
            if (key == "TwoUnconf" && box == P_k_aqtrd)
                text = "Коэффициент фильтрации слабопроницаемого слоя, м/сут";
        }
        rows.push_back({ box, text });
    }
    return rows;
}

// The first two families get their frame whatever the zone panel does, while "River" and
// "HeteroLine" get theirs only as long as that panel is hidden. -1 means no frame.
int OptionFrame(const std::string& key, bool zonePanelShown)
{
    if (StartsWith(key, "Line"))
        return 0;
    if (StartsWith(key, "Unconf"))
        return 1;
    if (key == "River" && !zonePanelShown)
        return 2;
    if (key == "HeteroLine" && !zonePanelShown)
        return 3;
    return -1;
}

// ---------------------------------------------------------------------------------------------

LayerStack ReadLayerStack(const std::string& text)
{
    FreeFormatReader r(text, "layer.am");
    LayerStack s;
    // The values are found by position alone, so the three numbers before the head, and the one
    // after it, have to be read even though they are dropped.
    for (int i = 0; i < 3; ++i)
        r.ReadSingle();
    s.Head = r.ReadSingle();
    r.ReadLong();
    bool ended = false;
    // Each record is a thickness, a number that is not kept, and a kind. Layers count from 1, so
    // entry 0 of Thickness is not written. Thicknesses 10, 5, 20, 0 give Count 3, and what follows
    // the 0 is ignored.
    for (int i = 1; i <= 5; ++i) {
        // The records after a layer of thickness 0 may be left out.
        if (ended && r.AtEnd())
            break;
        const float t = r.ReadSingle();
        r.ReadLong();
        const int kind = r.ReadInteger();
        if (t == 0.0f)
            ended = true;
        // Records after the closing zero are still consumed when present, but a later thickness
        // other than 0 cannot reopen the stack.
        if (ended)
            continue;
        s.Thickness[static_cast<size_t>(i)] = t;
        s.Count = i;
        // With several layers of kind 1 the last one wins; with none AquiferLayer keeps its
        // initial value.
        if (kind == 1)
            s.AquiferLayer = i;
    }
    return s;
}

// The layer index matters for two keys only: "Multilayers2" needs 1 or 2, the same values for
// which DepthInterval looks up an aquitard, and "LeakyCapasity" needs the last index of the list,
// layerCount - 1.
bool DepthEnabled(const std::string& key, int layerIndex, int layerCount)
{
    return StartsWith(key, "Unconf") || StartsWith(key, "Line") || key == "LeakyLine"
        || (key == "Multilayers2" && (layerIndex == 1 || layerIndex == 2))
        || (key == "LeakyCapasity" && layerIndex == layerCount - 1);
}

// Gives the top and bottom of the range as depths from the top of the stack, found by adding up
// the thicknesses of the layers above. Keys without a branch of their own get the span from 0 to
// the stack's head value.
DepthRange DepthInterval(
    const std::string& key, int layerIndex, const LayerStack& layers, float initialHead)
{
    const auto& t = layers.Thickness;
    // Total thickness of layers 1 to last. A last of 0 or less gives 0, which covers an aquifer
    // with nothing above it, and the limit of 5 keeps the index inside the array.
    auto sum = [&t](int last) {
        float s = 0.0f;
        for (int i = 1; i <= last && i <= 5; ++i)
            s += t[static_cast<size_t>(i)];
        return s;
    };
    const int k = layers.AquiferLayer;
    // The range begins at the initial water level: a first layer of 20 with an initial head of 15
    // gives 5 to 20.
    if (StartsWith(key, "Unconf"))
        return { t[1] - initialHead, t[1] };
    if (StartsWith(key, "Line"))
        return { 0.0f, t[1] };
    // The third layer: its top lies below the first two, so thicknesses 10, 5 and 20 give 15 to
    // 35.
    if (key == "LeakyLine")
        return { t[1] + t[2], t[1] + t[2] + t[3] };
    if (key == "LeakyCapasity")
        return { t[1], t[1] + t[2] };
    // Index 1 asks for the layer above the aquifer, index 2 for the one below. With thicknesses
    // 10, 5, 20, 4 and the aquifer as layer 3, index 1 gives 10 to 15 and index 2 gives 35 to 39.
    // Without a known aquifer layer the final fallback applies.
    if (key == "Multilayers2" && (layerIndex == 1 || layerIndex == 2) && k >= 1) {
        const int neighbour = layerIndex == 1 ? k - 1 : k + 1;
        // Without the aquitard asked for, the depth stays within the aquifer itself.
        if (neighbour < 1 || neighbour > layers.Count)
            return { sum(k - 1), sum(k - 1) + t[static_cast<size_t>(k)] };
        if (layerIndex == 1)
            return { sum(k - 2), sum(k - 2) + t[static_cast<size_t>(k - 1)] };
        return { sum(k), sum(k) + t[static_cast<size_t>(k + 1)] };
    }
    return { 0.0f, layers.Head };
}

std::string DepthCaption(const DepthRange& r, bool english)
{
    // The words carry no blank before the numbers, since Signed leaves one in front of a value
    // that is not negative.
    std::string out = std::string(english ? "From" : "От") + Signed(r.Top)
        + (english ? " m\nto" : " м\nдо") + Signed(r.Bottom) + (english ? " m" : " м");
    // Turns a decimal comma in the printed numbers into a point. The words around them contain no
    // comma, so the whole text can be run through.
    for (char& c : out)
        if (c == ',')
            c = '.';
    return out;
}

// ---------------------------------------------------------------------------------------------

namespace {

// One value for each set of derived rows. RecalcCaptions and CalcParamValues both switch on it,
// and a new kind needs a branch in both, listing the same boxes, or captions and values fall out
// of step.
enum class Recalc {
    None,
    TheisAniz,
    Theis,
    Line,
    Unconf,
    LeakyAniz,
    Leaky,
    LeakyLine,
    Adjacent, // "LeakyUnconst", "LeakyCapasity" 1, 2, 4
    Capacity, // "LeakyCapasity" 0, 3
    Multi2, // two aquitards
    Multi1, // one aquitard
    TwoUnconf,
    Hetero,
    River
};

// Reduces key and variant to a kind. The key tests resemble those of ParamRowList, but the variant
// is checked less often: "Line" is accepted with any variant here, while ParamRowList wants 1 or
// 4. A key starting with "Leaky-" is plain Leaky even for variant 3, as only the exact key "Leaky"
// can be anisotropic.
Recalc Classify(const std::string& key, int16_t v)
{
    if (StartsWith(key, "Theis"))
        return v == 5 ? Recalc::TheisAniz : Recalc::Theis;
    if (StartsWith(key, "Line"))
        return Recalc::Line;
    if (StartsWith(key, "Unconf"))
        return Recalc::Unconf;
    if (StartsWith(key, "Leaky-") || key == "Leaky")
        return key == "Leaky" && (v == 3 || v == -2) ? Recalc::LeakyAniz : Recalc::Leaky;
    if (key == "LeakyLine")
        return Recalc::LeakyLine;
    if (key == "LeakyUnconst")
        return Recalc::Adjacent;
    if (key == "LeakyCapasity") {
        if (v == 1 || v == 2 || v == 4)
            return Recalc::Adjacent;
        return v == 0 || v == 3 ? Recalc::Capacity : Recalc::None;
    }
    if (key == "Multilayers2") {
        if (v == 0 || v == 1 || v == 2)
            return Recalc::Multi2;
        return v == 3 || v == 4 ? Recalc::Multi1 : Recalc::None;
    }
    if (key == "TwoUnconf")
        return Recalc::TwoUnconf;
    if (key == "HeteroLine")
        return Recalc::Hetero;
    if (key == "River")
        return Recalc::River;
    return Recalc::None;
}

// Box is an R_ index. The texts are pointers to string literals, so copying a Caption is cheap and
// nothing has to be freed.
struct Caption
{
    int Box;
    const char* En;
    const char* Ru;
};

// Captions used by several kinds are prepared first and the switch then puts them together. The
// order within each list is the order in which RecalcRows returns the rows.
std::vector<Caption> RecalcCaptions(Recalc kind)
{
    const Caption ss { R_Ss, "Specific storage, 1/m", "Удельная водоотдача, 1/м" };
    const Caption leak { R_B, "Leakage factor, m", "Параметр перетекания, м" };
    const Caption mainKm { R_km, "Transmissivity of main aquifer, m^2/day",
        "Провродимость основного водоносного пласта, м^2/сут" };
    const Caption mainA { R_a, "Hydraulic diffusivity of main aquifer, m^2/day",
        "Пьезопроводность основного водоносного пласта, m^2/day" };
    const Caption mainSs { R_Ss, "Specific storage of main aquifer, 1/m",
        "Удельная водоотдача основного водоносного пласта, 1/m" };
    const Caption aqA { R_a, "Hydraulic diffusivity of aquifer, m^2/day",
        "Пьезопроводность водоносного пласта, m^2/day" };
    const Caption aqSs { R_Ss, "Specific storage of aquifer, 1/m",
        "Удельная водоотдача водоносного пласта, 1/m" };
    const Caption aqKmMulti { R_km, "Transmissivity of aquifer, m^2/day",
        "Провродимость водоносного пласта, м^2/сут" };
    // Affects only the Russian wording of the two diffusivity captions; boxes and English texts
    // are the same for Line, Unconf and LeakyLine.
    const bool unconf = kind == Recalc::Unconf;
    const Caption hKm { R_km, "Horizontal transmissivity, m^2/day",
        "Проводимость по горизонтали, м^2/сут" };
    const Caption vKm { R_km2, "Vertical transmissivity, m^2/day",
        "Проводимость по вертикали, м^2/сут" };
    const Caption hA { R_a, "Horizontal hydraulic diffusivity, m^2/day",
        unconf ? "Уровнепроводность по горизонтали, m^2/day"
               : "Пьезопроводность по горизонтали, m^2/day" };
    const Caption vA { R_a2, "Vertical hydraulic diffusivity, m^2/day",
        unconf ? "Уровнепроводность по вертикали, m^2/day"
               : "Пьезопроводность по вертикали, m^2/day" };
    switch (kind) {
    case Recalc::TheisAniz:
        return { { R_km, "Transmissivity in x-direction, m^2/day",
                     "Проводимость в направлении оси x, м^2/сут" },
            { R_km2, "Transmissivity in y-direction, m^2/day",
                "Проводимость в направлении оси y, м^2/сут" },
            { R_a, "Hydraulic diffusivity in x-direction, m^2/day",
                "Пьезопроводность в направлении оси x, м^2/сут" },
            { R_a2, "Hydraulic diffusivity in y-direction, m^2/day",
                "Пьезопроводность в направлении оси y, м^2/сут" },
            ss };
    case Recalc::Theis:
    case Recalc::River:
        // Theis and River share boxes and English captions; only the Russian diffusivity caption
        // tells them apart.
        return { { R_km, "Transmissivity, m^2/day", "Проводимость, м^2/сут" },
            { R_a, "Hydraulic diffusivity, m^2/day",
                kind == Recalc::River ? "Пьезопроводность (уровнепроводность), м^2/сут"
                                      : "Пьезопроводность, м^2/сут" },
            ss };
    case Recalc::Line:
        return { hKm, vKm, hA, vA, ss };
    case Recalc::Unconf:
        return { hKm, vKm, hA, vA };
    case Recalc::LeakyLine:
        return { hKm, vKm, hA, vA, ss, leak };
    case Recalc::LeakyAniz:
        return { { R_km, "Transmissivity of aquifer in x-direction, m^2/day",
                     "Проводимость водоносного пласта в направлении оси x, м^2/сут" },
            { R_km2, "Transmissivity of aquifer in y-direction, m^2/day",
                "Проводимость водоносного пласта в направлении оси y, м^2/сут" },
            { R_a, "Hydraulic diffusivity of aquifer in x-direction, m^2/day",
                "Пьезопроводность водоносного пласта в направлении оси x, m^2/day" },
            { R_a2, "Hydraulic diffusivity of aquifer in y-direction, m^2/day",
                "Пьезопроводность водоносного пласта в направлении оси y, m^2/day" },
            aqSs, leak };
    case Recalc::Leaky:
        return { { R_km, "Transmissivity of aquifer, m^2/day",
                     "Проводимость водоносного пласта, м^2/сут" },
            aqA, aqSs, leak };
    case Recalc::Multi1:
        return { aqKmMulti, aqA, aqSs, leak };
    case Recalc::Adjacent:
        return { mainKm, mainA, mainSs,
            { R_B, "Leakage factor (main aquifer), m", "Параметр перетекания (основной пласт), м" },
            { R_km2, "Transmissivity of adjacent aquifer, m^2/day",
                "Провродимость смежного водоносного пласта, м^2/сут" },
            { R_a2, "Hydraulic diffusivity of adjacent aquifer, m^2/day",
                "Пьезопроводность смежного водоносного пласта, m^2/day" },
            { R_Ss2, "Specific storage of adjacent aquifer, 1/m",
                "Удельная водоотдача смежного водоносного пласта, 1/m" },
            { R_B2, "Leakage factor (adjacent aquifer), m",
                "Параметр перетекания (смежный пласт), м" } };
    case Recalc::Capacity:
        return { mainKm, mainA, mainSs, leak };
    case Recalc::Multi2:
        return { mainKm, mainA, mainSs,
            { R_B, "Leakage factor (from upper aquifer), m",
                "Параметр перетекания (из верхнего пласта), м" },
            { R_B2, "Leakage factor (from lower aquifer), m",
                "Параметр перетекания (из нижнего пласта), м" } };
    case Recalc::TwoUnconf:
        return { aqKmMulti, aqA, aqSs,
            { R_a2, "Hydraulic diffusivity of aquitard, m^2/day",
                "Уровнепроводность слабопроницаемого слоя, m^2/day" } };
    case Recalc::Hetero:
        return { { R_km, "Transmissivity (zona #1), m^2/day", "Провродимость (зона №1), м^2/сут" },
            { R_a, "Hydraulic diffusivity (zona #1), m^2/day",
                "Пьезопроводность (зона №1), m^2/day" },
            { R_Ss, "Specific storage (zona #1), 1/m", "Удельная водоотдача (зона №1), 1/m" },
            { R_km2, "Transmissivity (zona #2), m^2/day", "Провродимость (зона №2), м^2/сут" },
            { R_a2, "Hydraulic diffusivity (zona #2), m^2/day",
                "Пьезопроводность (зона №2), m^2/day" },
            { R_Ss2, "Specific storage (zona #2), 1/m", "Удельная водоотдача (зона №2), 1/m" } };
    case Recalc::None:
        break;
    }
    return {};
}

} // namespace

const std::array<const char*, RecalcBoxCount>& RecalcBoxNames()
{
    static const std::array<const char*, RecalcBoxCount> names { "T_km", "T_km2", "T_a", "T_a2",
        "T_Ss", "T_Ss2", "T_B", "T_B2" };
    return names;
}

// Delivers captions only. The numbers come separately from CalcParamValues, and the box index is
// what joins the two.
std::vector<RecalcRow> RecalcRows(const std::string& key, int16_t variant, bool english)
{
    std::vector<RecalcRow> rows;
    for (const Caption& c : RecalcCaptions(Classify(key, variant)))
        rows.push_back({ c.Box, english ? c.En : c.Ru });
    return rows;
}

// Returns pairs of box and value for the rows of the kind; None gives an empty list. The common
// values are computed before the switch, including those the kind does not use, so the helpers
// also run on inputs that do not matter for the scheme.
std::vector<std::pair<int, float>> CalcParamValues(
    const std::string& key, int16_t variant, int listMode, const RecalcInputs& in)
{
    const Recalc kind = Classify(key, variant);
    const float m = in.m;
    // Each row's value as the guarded arithmetic gives it.
    const float km = ParamMul(in.k, m);
    const float kzm = ParamMul(in.kz, m);
    const float a = ParamMulDiv2(in.k, m, in.S);
    const float az = ParamMulDiv2(in.kz, m, in.S);
    const float ss = ParamDiv(in.S, m);
    const float b1 = ParamLeakageFactor(in.k, m, in.m1, in.k1);
    // List modes 1 and 2 reckon with one aquitard, any other mode with both. Only the Leaky and
    // LeakyAniz kinds use this value; the others take b1.
    const float bLeaky = listMode == 1 || listMode == 2
        ? b1
        : ParamLeakageFactor2(in.k, in.k1, in.k2a, m, in.m1, in.m2a);
    switch (kind) {
    case Recalc::TheisAniz:
    case Recalc::Line:
        return { { R_km, km }, { R_km2, kzm }, { R_a, a }, { R_a2, az }, { R_Ss, ss } };
    case Recalc::Theis:
        // Values are given for variants 0 and -1 only; any other variant of this kind returns an
        // empty list.
        if (variant != 0 && variant != -1)
            return {};
        return { { R_km, km }, { R_a, a }, { R_Ss, ss } };
    case Recalc::River:
        return { { R_km, km }, { R_a, a }, { R_Ss, ss } };
    case Recalc::Unconf:
        return { { R_km, km }, { R_km2, kzm }, { R_a, a }, { R_a2, az } };
    case Recalc::LeakyAniz:
        return { { R_km, km }, { R_km2, kzm }, { R_a, a }, { R_a2, az }, { R_Ss, ss },
            { R_B, bLeaky } };
    case Recalc::Leaky:
        return { { R_km, km }, { R_a, a }, { R_Ss, ss }, { R_B, bLeaky } };
    case Recalc::LeakyLine:
        return { { R_km, km }, { R_km2, kzm }, { R_a, a }, { R_a2, az }, { R_Ss, ss },
            { R_B, b1 } };
    case Recalc::Adjacent:
        // Both leakage factors use the same in.m1 and in.k1 and differ in the aquifer they belong
        // to. In Multi2 it is the other way round: one aquifer, two aquitards.
        return { { R_km, km }, { R_a, a }, { R_Ss, ss }, { R_B, b1 },
            { R_km2, ParamMul(in.k2, in.m2) }, { R_a2, ParamMulDiv2(in.k2, in.m2, in.S2) },
            { R_Ss2, ParamDiv(in.S2, in.m2) },
            { R_B2, ParamLeakageFactor(in.k2, in.m2, in.m1, in.k1) } };
    case Recalc::Capacity:
    case Recalc::Multi1:
        return { { R_km, km }, { R_a, a }, { R_Ss, ss }, { R_B, b1 } };
    case Recalc::Multi2:
        return { { R_km, km }, { R_a, a }, { R_Ss, ss }, { R_B, b1 },
            { R_B2, ParamLeakageFactor(in.k, m, in.m2a, in.k2a) } };
    case Recalc::TwoUnconf:
        // The last row is the only one here built from in.k1, in.m1 and in.Sy; its caption names
        // the aquitard.
        return { { R_km, km }, { R_a, a }, { R_Ss, ss },
            { R_a2, ParamMulDiv2(in.k1, in.m1, in.Sy) } };
    case Recalc::Hetero:
        // The second zone is reckoned with in.m too, unlike the adjacent aquifer above, which has
        // in.m2.
        return { { R_km, km }, { R_a, a }, { R_Ss, ss }, { R_km2, ParamMul(in.k2, m) },
            { R_a2, ParamMulDiv2(in.k2, m, in.S2) }, { R_Ss2, ParamDiv(in.S2, m) } };
    case Recalc::None:
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

namespace {

// The root is taken in double and narrowed at the end. A negative radicand gives NaN, which Finite
// then catches.
float Root(double radicand) { return static_cast<float>(std::sqrt(radicand)); }

// The list has to hold each member that ConvertModelParams can set. It looks at the whole copy, so
// a non-finite value already in the session also counts, even when the scheme does not touch it.
bool Finite(const AquiferParams& p)
{
    for (float v :
        { p.Transmissivity, p.VerticalConductivity, p.Diffusivity, p.Storativity, p.SpecificYield,
            p.LeakageFactor, p.Transmissivity2, p.Diffusivity2, p.Storativity2, p.LeakageFactor2,
            p.AquitardConductivity, p.AquitardStorage, p.Aquitard2Storage, p.ExtraParam })
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// Converts the model's input into the session's parameters, branch by branch as the scheme expects
// them. The Transmissivity member does not always hold a transmissivity: "Line", "Unconf" and
// "LeakyLine" store the bare conductivity in it, the others conductivity times thickness. False
// means that no usable numbers came out and the session is unchanged; true can also mean that
// there was nothing to convert.
bool ConvertModelParams(const ArealModelParams& p, int aquitardLayout, Session& s)
{
    const std::string& key = s.Analysis.SchemeKey;
    const int16_t v = s.Analysis.SchemeVariant;
    const float m = s.Test.Thickness, m2 = s.Test.Thickness2;
    const float m1 = s.Test.AquitardThickness, m2a = s.Test.Aquitard2Thickness;
    const float k = p[P_km], kz = p[P_kz], S = p[P_S], Sy = p[P_Sy], k2 = p[P_km2], S2 = p[P_S2];
    const float k1 = p[P_k_aqtrd], S1 = p[P_S_aqtrd], k2a = p[P_k2_aqtrd], S2a = p[P_S2_aqtrd];
    // Converted on a copy: a zero divisor leaves the session's parameters as they were.
    AquiferParams a = s.Params;
    if (StartsWith(key, "Theis")) {
        // A thickness of 20, a conductivity of 10 and a storage coefficient of 0.0001 give a
        // transmissivity of 200 and a diffusivity of 2,000,000.
        a.Transmissivity = m * k;
        a.Diffusivity = a.Transmissivity / S;
        if (v == 5) {
            a.VerticalConductivity = m * kz;
            a.ExtraParam = p[P_Dop];
        }
    } else if (StartsWith(key, "Line")) {
        a.Transmissivity = k;
        a.VerticalConductivity = kz;
        // The thickness enters the diffusivity, although the two members above are stored without
        // it.
        a.Diffusivity = m * k / S;
    } else if (StartsWith(key, "Unconf")) {
        a.Transmissivity = k;
        a.VerticalConductivity = kz;
        a.Storativity = S;
        a.SpecificYield = Sy;
        // Storativity2 carries the storage coefficient divided by the thickness here, not the
        // value of a second aquifer. A thickness of 0 makes it non-finite and the conversion is
        // refused below.
        a.Storativity2 = S / m;
    } else if (StartsWith(key, "Leaky-") || key == "Leaky") {
        a.Transmissivity = m * k;
        a.Diffusivity = a.Transmissivity / S;
        if (key == "Leaky" && v == 3) {
            a.VerticalConductivity = m * kz;
            a.ExtraParam = p[P_Dop];
        }
        const double T = a.Transmissivity;
        // With two aquitards the leakages k1 / m1 and k2a / m2a add up; the formula is multiplied
        // out to one fraction. A transmissivity of 200, thicknesses of 5 and conductivities of
        // 0.01 give 5 * 200 * 5 / 0.1 = 50000 and a factor of about 224. One conductivity may be
        // 0: the result is then that of the other aquitard alone.
        if (aquitardLayout == 3) {
            const double denominator
                = static_cast<double>(m2a) * k1 + static_cast<double>(m1) * k2a;
            if (denominator == 0.0)
                return false;
            a.LeakageFactor = Root(m1 * T * m2a / denominator);
        } else {
            if (k1 == 0.0f)
                return false;
            // One aquitard with the same numbers gives 5 * 200 / 0.01 = 100000 and a factor of
            // about 316, larger because water leaks in through one side only.
            a.LeakageFactor = Root(m1 * T / k1);
        }
    } else if (key == "LeakyLine") {
        if (k1 == 0.0f)
            return false;
        a.Transmissivity = k;
        a.VerticalConductivity = kz;
        a.Storativity = S;
        // The radicand needs the true transmissivity, so the thickness is multiplied in here; the
        // Transmissivity member holds only k in this branch.
        a.LeakageFactor = Root(static_cast<double>(m) * k * m1 / k1);
    } else if (key == "LeakyUnconst") {
        if (k1 == 0.0f)
            return false;
        a.Transmissivity = m * k;
        a.Transmissivity2 = m2 * k2;
        a.Diffusivity = a.Transmissivity / S;
        a.Diffusivity2 = a.Transmissivity2 / S2;
        // Both aquifers leak through the same aquitard, so the two factors share m1 and k1 and
        // differ only in the transmissivity.
        a.LeakageFactor = Root(m1 * static_cast<double>(a.Transmissivity) / k1);
        a.LeakageFactor2 = Root(static_cast<double>(a.Transmissivity2) * m1 / k1);
    } else if (key == "LeakyCapasity") {
        const bool adjacent = v == 1 || v == 2 || v == 4;
        // A variant outside both groups counts as nothing to convert: the result is true and the
        // session keeps its values.
        if (!adjacent && v != 0 && v != 3)
            return true;
        if (k1 == 0.0f)
            return false;
        a.Transmissivity = m * k;
        // The storage coefficients are handed over as they are, and no diffusivity is set in this
        // branch.
        a.Storativity = S;
        a.AquitardStorage = S1;
        a.LeakageFactor = Root(m1 * static_cast<double>(a.Transmissivity) / k1);
        if (adjacent) {
            a.Transmissivity2 = m2 * k2;
            a.Storativity2 = S2;
            a.LeakageFactor2 = Root(static_cast<double>(a.Transmissivity2) * m1 / k1);
        }
    } else if (key == "Multilayers2") {
        const bool two = v == 0 || v == 1 || v == 2;
        if (!two && v != 3 && v != 4)
            return true;
        // The second conductivity is tested only when there are two aquitards; with a single one
        // k2a is not used and may be 0.
        if (k1 == 0.0f || (two && k2a == 0.0f))
            return false;
        a.Transmissivity = m * k;
        a.Storativity = S;
        a.AquitardStorage = S1;
        a.LeakageFactor = Root(m1 * static_cast<double>(a.Transmissivity) / k1);
        if (two) {
            a.Aquitard2Storage = S2a;
            // The same aquifer as in the first factor, now with the thickness and conductivity of
            // the second aquitard.
            a.LeakageFactor2 = Root(m2a * static_cast<double>(a.Transmissivity) / k2a);
        }
    } else if (key == "TwoUnconf") {
        a.Transmissivity = m * k;
        a.Storativity = S;
        // The aquitard's conductivity is passed on directly. No leakage factor is formed, so a
        // conductivity of 0 is not refused here.
        a.AquitardConductivity = k1;
        a.SpecificYield = Sy;
    } else if (key == "HeteroLine") {
        // Both zones have the thickness of the first aquifer.
        a.Transmissivity = m * k;
        a.Transmissivity2 = m * k2;
        a.Diffusivity = a.Transmissivity / S;
        a.Diffusivity2 = a.Transmissivity2 / S2;
    } else if (key == "River") {
        a.Transmissivity = m * k;
        // LeakageFactor takes the P_B box unchanged; its caption for this scheme is the
        // retardation coefficient.
        a.LeakageFactor = p[P_B];
        a.Diffusivity = a.Transmissivity / S;
    } else {
        return true;
    }
    // A divisor of 0 or a negative radicand gives no number: the point stays blank.
    if (!Finite(a))
        return false;
    // The only write to the session, after the check, so it receives either the complete set or
    // nothing.
    s.Params = a;
    return true;
}

// Reads the parameter file of a model folder and converts it for the session's current scheme. A
// missing file, a FileError while reading and a refused conversion all give false, and in each
// case the session's parameters stay as they were.
bool LoadModelParams(const std::string& modelFolder, int aquitardLayout, Session& s)
{
    const std::string path = platform::ResolveFile(modelFolder, files::Params);
    if (!platform::FileExists(path))
        return false;
    try {
        return ConvertModelParams(ReadParamFile(text::ReadTextFile(path)), aquitardLayout, s);
    } catch (const text::FileError&) {
        return false;
    }
}

} // namespace quelmora::amodel
