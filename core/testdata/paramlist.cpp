/*
 * Builds the text that lists the parameters of the current analysis. ParamListText makes a
 * ListBuilder, whose Build goes down one chain of scheme tests and narrows each branch by method,
 * variant, treatment, plot kind or flags; the branch taken appends its lines through small
 * helpers. Parameter fields are reused between schemes, so the label and unit chosen here tell
 * which quantity a field holds. The unit and casing or skin functions at the end serve the builder
 * and can also be called with just a session.
 */
#include "paramlist.h"

#include "core/solutions/plotkind.h"
#include "core/text/encoding.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <initializer_list>

namespace quelmora {

namespace {

// Appends one line: label (ending with " = "), value as shown to people, unit text (or none).
void AddLine(std::string& text, const char* label, float value, const std::string& unit = {})
{
    std::string number = text::GeneralNumberText(value);
    // A decimal comma, if the number text has one, becomes a point, so the list reads 0.5 and not
    // 0,5 in both languages.
    std::replace(number.begin(), number.end(), ',', '.');
    // The break goes in front of every line but the first, so a caller can append to a text
    // already begun without adding a separator, and the text never ends in a break.
    if (!text.empty())
        text += text::LineEnd;
    text += label + number + unit;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    // The key is a std::string, so == compares characters, not addresses. The whole key must
    // match: "Theis" does not cover "Theis-I".
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Holds references to the session and its parameters, so it must not outlive them. The plot kind
// and unit texts are worked out once, in the constructor. Build appends to the member text, so a
// second call on the same object would repeat the lines.
class ListBuilder
{
public:
    explicit ListBuilder(const Session& session)
        : s(session)
        , p(session.Params)
        , plot(KindOf(session.Analysis.PlotName).Kind)
        , m2d(UnitM2PerDay(session))
        , md(UnitMPerDay(session))
        , m(UnitM(session))
        , perM(UnitPerM(session))
        , deg(UnitDegree(session))
    { }

    // The first matching branch wins, so the order of the tests matters: "Bisect" is taken before
    // any scheme is looked at, and the "Line" keys with matching variants 5 to 7 must come before
    // the general "Point" and "Line" branch, which would otherwise take them.
    std::string Build()
    {
        const AnalysisSelection& a = s.Analysis;
        const std::string& key = a.SchemeKey;
        const std::string& method = a.MethodName;
        const int variant = a.SchemeVariant;
        const int treatment = s.Test.Treatment;
        const bool podbor = method == "Podbor";

        if (method == "Bisect") {
            Add("a = ", p.Diffusivity, m2d);
        } else if (key == "Theis") {
            // The cases where T stands alone. The plot counts only in the variable-rate one: the
            // same straight line with treatment 4 on another plot falls to the last branch and
            // lists a as well.
            if (method == "HLine"
                || (s.Test.WellCountKind == "Multi" && treatment == 1 && method == "Line")
                || (s.Test.RateKind == "Var" && treatment == 4 && method == "Line"
                    && plot == PlotKind::S_LgTMinusT0)) {
                T();
            } else if (podbor && IsOneOf(variant, { 1, 2 })) {
                T();
                A();
                CasingAndSkin();
            } else if (podbor && IsOneOf(variant, { 3, 4 })) {
                T();
                A();
                // Added directly because only rc belongs here; CasingAndSkin would bring the skin
                // lines too whenever the WellSkin flag is on.
                Add("rc = ", p.CasingRadius, m);
            } else if (podbor && variant == 5) {
                // VerticalConductivity holds Ty here and so is shown in m2/day, not in the m/day
                // used where it is kz; ExtraParam holds an angle in degrees.
                Add("Tx = ", p.Transmissivity, m2d);
                Add("Ty = ", p.VerticalConductivity, m2d);
                Add("S = ", p.Storativity);
                Add("Alfa = ", p.ExtraParam, deg);
            } else {
                T();
                A();
            }
        } else if (IsOneOf(key, { "Theis-I", "Theis-I-I", "Theis-I-II" })) {
            T();
            // The S_LgTRecovery exception leaves out "Theis-I": with a straight line and treatment
            // 1 on that plot, "Theis-I" lists T and a, while "Theis-I-I" and "Theis-I-II" list T
            // alone.
            if (!(method == "HLine" || (method == "Line" && plot == PlotKind::S_LgRImage)
                    || (key != "Theis-I" && method == "Line" && treatment == 1
                        && plot == PlotKind::S_LgTRecovery)))
                A();
        } else if (IsOneOf(key, { "Theis-II", "Theis-II-II" })) {
            T();
            // Here the same exception holds for "Theis-II" only, so "Theis-II-II" keeps its a line
            // on that plot.
            if (!(method == "HLine"
                    || (key == "Theis-II" && method == "Line" && treatment == 1
                        && plot == PlotKind::S_LgTRecovery)))
                A();
        } else if (IsOneOf(key,
                       { "Theis-I^I", "Theis-I^II", "Theis-II^II", "Theis-I-I-I", "Theis-I-I-II",
                           "Theis-II-II-I", "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II" })) {
            T();
            if (method != "HLine")
                A();
        } else if (IsOneOf(
                       key, { "Line", "Line-I", "Line-II", "Line-I-I", "Line-II-II", "Line-I-II" })
            && podbor && IsOneOf(variant, { 5, 6, 7 })) {
            // Only matching with variants 5 to 7 gets here; other methods and variants of these
            // keys go to the next branch. Diffusivity is labelled ar here but az there, so the two
            // anisotropic lists cannot be merged.
            if (s.Flags.Isotropic) {
                Add("k = ", p.Transmissivity, md);
                A();
            } else {
                Add("kr = ", p.Transmissivity, md);
                Add("kz = ", p.VerticalConductivity, md);
                Add("ar = ", p.Diffusivity, m2d);
            }
            CasingAndSkin();
        } else if (IsOneOf(key,
                       { "Point", "Point-I", "Point-II", "Point-I-I", "Point-II-II", "Point-I-II",
                           "Line", "Line-I", "Line-II", "Line-I-I", "Line-II-II", "Line-I-II" })) {
            if (method == "HLine") {
                Add("k = ", p.Transmissivity, md);
            } else if (podbor && !s.Flags.Isotropic) {
                // kr and kz are listed apart only for matching; the other methods give a single k
                // even when the Isotropic flag is off.
                Add("kr = ", p.Transmissivity, md);
                Add("kz = ", p.VerticalConductivity, md);
                Add("az = ", p.Diffusivity, m2d);
            } else {
                Add("k = ", p.Transmissivity, md);
                A();
            }
        } else if (IsOneOf(key,
                       { "Unconf", "Unconf-I", "Unconf-II", "Unconf-I-I", "Unconf-II-II",
                           "Unconf-I-II" })) {
            Unconfined(key, method, variant, treatment);
        } else if (key == "Leaky") {
            // Each "Leaky" case lists B; what varies is whether a goes with it, or Tx, Ty and S
            // take the place of T and a.
            if (method == "HLine" || (method == "Type" && plot == PlotKind::LgS_LgR)) {
                T();
                B();
            } else if (podbor && variant == 5) {
                Add("Tx = ", p.Transmissivity, m2d);
                Add("Ty = ", p.VerticalConductivity, m2d);
                Add("S = ", p.Storativity);
                B();
                Add("Alfa = ", p.ExtraParam, deg);
            } else if (podbor && IsOneOf(variant, { 1, 2 })) {
                T();
                A();
                B();
                Add("rc = ", p.CasingRadius, m);
            } else {
                T();
                A();
                B();
            }
        } else if (IsOneOf(
                       key, { "Leaky-I", "Leaky-II", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" })) {
            T();
            if (method != "HLine")
                A();
            B();
        } else if (key == "LeakyUnconst") {
            // A straight line gives one number for both transmissivities, kept in a field of its
            // own; the other methods list T1 and T2 apart.
            if (method == "Line") {
                Add("T1+T2 = ", p.TransmissivitySum, m2d);
            } else {
                Add("T1 = ", p.Transmissivity, m2d);
                // Variants 0 and 1 show Diffusivity as a1 and add a2 below; variants 2 and 3 show
                // the same field as a plain a, with no second value.
                if (IsOneOf(variant, { 0, 1 }))
                    Add("a1 = ", p.Diffusivity, m2d);
                else if (IsOneOf(variant, { 2, 3 }))
                    A();
                Add("T2 = ", p.Transmissivity2, m2d);
                if (IsOneOf(variant, { 0, 1 }))
                    Add("a2 = ", p.Diffusivity2, m2d);
                Add("B1 = ", p.LeakageFactor, m);
                Add("B2 = ", p.LeakageFactor2, m);
            }
        } else if (key == "LeakyCapasity") {
            if (IsOneOf(variant, { 0, 3, 1, 2, 4 })) {
                Add("T1 = ", p.Transmissivity, m2d);
                Add("S1 = ", p.Storativity);
                Add("B1 = ", p.LeakageFactor, m);
                // S2 and B2 go before the closing S' line: variant 0 gives T1, S1, B1, S' and
                // variant 1 gives T1, S1, B1, S2, B2, S'.
                if (IsOneOf(variant, { 1, 2, 4 })) {
                    Add("S2 = ", p.Storativity2);
                    Add("B2 = ", p.LeakageFactor2, m);
                }
                Add("S' = ", p.AquitardStorage);
            } else if (variant == 5) {
                T();
                S();
                Add("k' = ", p.AquitardConductivity, md);
                // AquitardStorage is printed as a specific storage in 1/m here, but as the
                // unitless S' in the branch above.
                Add("Ss' = ", p.AquitardStorage, perM);
            } else if (IsOneOf(variant, { 6, 8, 7, 9 })) {
                T();
                A();
                // Aquitard2Storage carries a diffusivity in m2/day for these two variants; 7 and 9
                // end after T and a.
                if (IsOneOf(variant, { 6, 8 }))
                    Add("a' = ", p.Aquitard2Storage, m2d);
            }
        } else if (key == "LeakyLine") {
            KOrKrKz();
            S();
            B();
        } else if (key == "TwoUnconf") {
            if (IsOneOf(variant, { 0, 1, 2 })) {
                T();
                // Variant 0 lists T, S, Sy and k'; variant 1 puts S' before Sy; variant 2 leaves S
                // out.
                if (variant != 2)
                    S();
                if (variant == 1)
                    Add("S' = ", p.AquitardStorage);
                Add("Sy = ", p.SpecificYield);
                Add("k' = ", p.AquitardConductivity, md);
            }
        } else if (IsOneOf(key, { "Multilayers", "Multilayers2" })) {
            if (IsOneOf(variant, { 0, 1, 2 })) {
                T();
                S();
                Add("B1 = ", p.LeakageFactor, m);
                Add("B2 = ", p.LeakageFactor2, m);
                Add("S' = ", p.AquitardStorage);
                Add("S'' = ", p.Aquitard2Storage);
            } else if (IsOneOf(variant, { 3, 4 })) {
                T();
                S();
                B();
                Add("S' = ", p.AquitardStorage);
            } else if (variant == 5 && key == "Multilayers") {
                T();
                S();
                Add("k' = ", p.AquitardConductivity, md);
                Add("Ss' = ", p.AquitardStorage, perM);
            }
            // Stands outside the variant tests, so these lines depend on the WellSkin flag and not
            // on the variant. For this key even rc is left out when the flag is off.
            if (key == "Multilayers2")
                CasingAndSkin();
        } else if (key == "HeteroLine") {
            // Two fields share the label (T1+T2)/2: TransmissivitySum in this case, Transmissivity
            // with a2 beside it for the other straight lines. Either is printed as stored, with no
            // halving here.
            if (method == "Line" && plot == PlotKind::S_LgT && IsOneOf(variant, { 0, 2 })) {
                Add("(T1+T2)/2 = ", p.TransmissivitySum, m2d);
            } else if (method == "Line") {
                Add("(T1+T2)/2 = ", p.Transmissivity, m2d);
                Add("a2 = ", p.Diffusivity2, m2d);
            } else {
                TwoZones();
                // SkinThickness serves as the length R here, and again for variants 4 and 5 of
                // "Constant head".
                if (IsOneOf(variant, { 4, 5 }))
                    Add("R = ", p.SkinThickness, m);
            }
        } else if (key == "River") {
            if (method == "Line") {
                T();
                Add("dL = ", p.LeakageFactor, m);
            } else if (variant == 0) {
                T();
                A();
                Add("dL = ", p.LeakageFactor, m);
            } else if (IsOneOf(variant, { 1, 2, 3 })) {
                Add("k = ", p.Transmissivity, md);
                A();
                Add("dL = ", p.LeakageFactor, m);
                if (IsOneOf(variant, { 2, 3 }))
                    Add("b = ", p.ExtraParam, m);
                // LeakageFactor is already taken by dL in this scheme, so B comes from
                // LeakageFactor2 and the B() helper cannot be used.
                if (variant == 3)
                    Add("B = ", p.LeakageFactor2, m);
            }
        } else if (key == "Slope") {
            // ExtraParam changes its meaning with the variant: a length mp in metres for 0, the
            // angle Teta in degrees for 1 and 2.
            if (variant == 0) {
                Add("k = ", p.Transmissivity, md);
                S();
                Add("mp = ", p.ExtraParam, m);
            } else if (IsOneOf(variant, { 1, 2 })) {
                Add("k = ", p.Transmissivity, md);
                A();
                if (variant == 2)
                    B();
                Add("Teta = ", p.ExtraParam, deg);
            }
        } else if (key == "Fracture") {
            if (IsOneOf(variant, { 0, 1, 2 })) {
                // The first parameter set is printed as (fr) and the second as (bl).
                // LeakageFactor2 is the length m(bl) here and Lf in variants 3 to 6.
                Add("k(fr) = ", p.Transmissivity, md);
                Add("Ss(fr) = ", p.Storativity, perM);
                Add("k(bl) = ", p.Transmissivity2, md);
                Add("Ss(bl) = ", p.Storativity2, perM);
                Add("m(bl) = ", p.LeakageFactor2, m);
                CasingAndSkin();
                // The fracture skin borrows the Aquitard2 fields, so Aquitard2Storage is shown in
                // metres. Variant 2 has no such lines even with the FractureSkin flag set.
                if (IsOneOf(variant, { 0, 1 }) && s.Flags.FractureSkin) {
                    Add("k(fr_skin) = ", p.Aquitard2Conductivity, md);
                    Add("m(fr_skin) = ", p.Aquitard2Storage, m);
                }
            } else if (IsOneOf(variant, { 3, 4 })) {
                T();
                A();
                Add("Lf = ", p.LeakageFactor2, m);
            } else if (IsOneOf(variant, { 5, 6 })) {
                KOrKrKz();
                Add("Ss = ", p.Storativity, perM);
                Add("Lf = ", p.LeakageFactor2, m);
                Add("zf = ", p.ExtraParam, m);
            }
        } else if (key == "HorWell") {
            KOrKrKz();
            S();
            if (IsOneOf(variant, { 1, 2 })) {
                Add("Sy = ", p.SpecificYield);
                // An angle of exactly 0 is not listed, so a list without Teta stands for zero.
                if (p.ExtraParam != 0.0f)
                    Add("Teta = ", p.ExtraParam, deg);
            } else if (IsOneOf(variant, { 3, 4 })) {
                B();
            }
        } else if (key == "Constant head") {
            if (IsOneOf(variant, { 0, 1, 2, 3, 6 })) {
                A();
                if (IsOneOf(variant, { 2, 3 }))
                    B();
            } else if (IsOneOf(variant, { 4, 5 })) {
                TwoZones();
                Add("R = ", p.SkinThickness, m);
            }
        } else if (key == "Slug test") {
            if (!podbor) {
                // Transmissivity is read as a conductivity in m/day here, while matching prints
                // the same field as T in m2/day.
                Add("k = ", p.Transmissivity, md);
            } else {
                T();
                S();
                Add("rc = ", p.CasingRadius, m);
                // The skin lines follow variant 2 and not the WellSkin flag, and include S(skin),
                // which AppendSkinLines does not write.
                if (variant == 2) {
                    Add("k(skin) = ", p.SkinConductivity, md);
                    Add("S(skin) = ", p.SkinStorage);
                    Add("m(skin) = ", p.SkinThickness, m);
                }
            }
        }
        return text;
    }

private:
    void Add(const char* label, float value, const std::string& unit = {})
    {
        AddLine(text, label, value, unit);
    }
    void T() { Add("T = ", p.Transmissivity, m2d); }
    void A() { Add("a = ", p.Diffusivity, m2d); }
    void S() { Add("S = ", p.Storativity); }
    void B() { Add("B = ", p.LeakageFactor, m); }
    void CasingAndSkin() { AppendCasingAndSkinLines(s, text); }
    // "k = " for an isotropic aquifer, else the horizontal and vertical conductivities.
    void KOrKrKz()
    {
        if (s.Flags.Isotropic) {
            Add("k = ", p.Transmissivity, md);
        } else {
            Add("kr = ", p.Transmissivity, md);
            Add("kz = ", p.VerticalConductivity, md);
        }
    }
    // Inner and outer zone of the heterogeneous schemes.
    void TwoZones()
    {
        Add("T1 = ", p.Transmissivity, m2d);
        Add("a1 = ", p.Diffusivity, m2d);
        Add("T2 = ", p.Transmissivity2, m2d);
        Add("a2 = ", p.Diffusivity2, m2d);
    }

    void Unconfined(const std::string& key, const std::string& method, int variant, int treatment)
    {
        // For methods other than matching, a is dropped only under the key "Unconf"; "Unconf-I"
        // with treatment 1 still lists k and a.
        if (method != "Podbor") {
            Add("k = ", p.Transmissivity, md);
            if (!(key == "Unconf" && (plot == PlotKind::Sc1MinusSc2_LgT || treatment == 1)))
                A();
            return;
        }
        // From here on the variant and the session flags choose the lines; treatment and plot no
        // longer count.
        switch (variant) {
        case 2:
        case 6:
            Add("k = ", p.Transmissivity, md);
            S();
            Add("Sy = ", p.SpecificYield);
            break;
        case 3:
            Add("k = ", p.Transmissivity, md);
            Add("Sy = ", p.SpecificYield);
            break;
        case 7:
        case 8:
        case 9:
            KOrKrKz();
            // Ss comes from Storativity2 in these variants, whereas S in the others comes from
            // Storativity.
            Add("Ss = ", p.Storativity2, perM);
            Add("Sy = ", p.SpecificYield);
            CasingAndSkin();
            break;
        case 10:
            Add("k = ", p.Transmissivity, md);
            A();
            break;
        case 11:
            Add("k = ", p.Transmissivity, md);
            A();
            B();
            break;
        case 12:
            // Variant 12 shows the Transmissivity field as T in m2/day; the other variants show it
            // as a conductivity in m/day.
            T();
            S();
            Add("Sy = ", p.SpecificYield);
            break;
        default:
            // Variants up to 12 without a case of their own, such as 0, 1, 4 and 5, share this
            // list; from 13 on nothing is added.
            if (variant > 12)
                break;
            KOrKrKz();
            S();
            Add("Sy = ", p.SpecificYield);
            break;
        }
    }

    const Session& s;
    const AquiferParams& p;
    const PlotKind plot;
    const std::string m2d, md, m, perM, deg;
    std::string text;
};

} // namespace

std::string UnitM2PerDay(const Session& session)
{
    return session.IsEnglish ? " m2/day" : " м2/сут";
}
std::string UnitMPerDay(const Session& session) { return session.IsEnglish ? " m/day" : " м/сут"; }
std::string UnitM(const Session& session) { return session.IsEnglish ? " m" : " м"; }
std::string UnitPerM(const Session& session) { return session.IsEnglish ? " 1/m" : " 1/м"; }
std::string UnitDegree(const Session& session) { return session.IsEnglish ? " degree" : " градус"; }

void AppendSkinLines(const Session& session, std::string& text)
{
    AddLine(text, "k(skin) = ", session.Params.SkinConductivity, UnitMPerDay(session));
    AddLine(text, "m(skin) = ", session.Params.SkinThickness, UnitM(session));
}

void AppendCasingAndSkinLines(const Session& session, std::string& text)
{
    const std::string& key = session.Analysis.SchemeKey;
    // Without WellSkin, "Theis" gets rc alone and "Fracture" gets nothing; with it, both get rc,
    // k(skin) and m(skin).
    if (!((key == "Fracture" || key == "Multilayers2") && !session.Flags.WellSkin))
        AddLine(text, "rc = ", session.Params.CasingRadius, UnitM(session));
    if (session.Flags.WellSkin)
        AppendSkinLines(session, text);
}

std::string ParamListText(const Session& session) { return ListBuilder(session).Build(); }

} // namespace quelmora
