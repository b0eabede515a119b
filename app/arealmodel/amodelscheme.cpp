/*
 * Turns the choices of the creation dialog into the scheme key and variant of an analysis, and
 * keeps the two-language table of schemes behind that dialog. SetSchemeName works from the numeric
 * codes and does not consult the table, so the order of the rows in Groups() has to agree with the
 * cases of its switch. SchemeChoice holds the dialog's state: selecting a group leads to selecting
 * a sub-scheme, and that leads to ApplyRules, which settles anisotropy, boundary and layer
 * arrangements in this order. The remaining functions take a finished key and variant and derive
 * the layer list, solver options or zone from them.
 */
#include "amodelscheme.h"

#include "core/testdata/session.h"

#include <optional>

namespace quelmora::amodel {

namespace {

// The suffix of boundary option 1..5 (I recharge, II no flow); none for 0, nothing outside.
std::optional<std::string> BoundarySuffix(int16_t option, bool bracketed)
{
    // Both arrays are indexed by the option, so they must keep the same six entries in the same
    // order. Option 5 gives "-I-II" plain and "-(I-II)" bracketed; option 0 gives an empty suffix,
    // which is a valid result and differs from nullopt.
    static const char* const plain[] = { "", "-I", "-II", "-I-I", "-II-II", "-I-II" };
    static const char* const inner[] = { "", "-(I)", "-(II)", "-(I-I)", "-(II-II)", "-(I-II)" };
    if (option < 0 || option > 5)
        return std::nullopt;
    return std::string((bracketed ? inner : plain)[option]);
}

struct SubSchemeRow
{
    const char* English;
    const char* Russian;
    std::vector<LayerArrangement> Arrangements;
};

struct GroupRow
{
    const char* English;
    const char* Russian;
    std::vector<SubSchemeRow> Subs;
};

// A row's position is its code: the group number indexes the outer list and the sub-scheme number
// the inner one. Inserting or reordering rows therefore changes what the numbers mean in
// SetSchemeName and SchemeChoice, and the number of groups must stay equal to SchemeGroupCount,
// which guards the index. The list is built at the first call and lives until the program ends, so
// references into it stay valid.
const std::vector<GroupRow>& Groups()
{
    static const std::vector<GroupRow> groups = {
        { "Confined aquifer", "Напорный пласт",
            { { "Fully penetrating well", "Совершенная скважина", { { "Theis-A", 1, 1 } } },
                { "Partially penetrating well", "Несовершенная скважина",
                    { { "Line-A", 1, 1 } } } } },
        { "Unconfined aquifer", "Безнапорный пласт",
            { { "Unconfined aquifer", "Безнапорный водоносный пласт",
                { { "Unconf-A", 1, 1 } } } } },
        { "Leaky aquifer", "Пласт с перетеканием",
            { { "Constant head in adjacent aquifer (without aquitard storage)",
                  "Постоянный напор в смежном пласте (без емкости разделяющего слоя)",
                  { { "Leaky_const-A", 3, 3 }, { "Leaky_const-A2", 3, 1 },
                      { "Leaky_const-A3", 5, 3 } } },
                { "Alternating head in adjacent aquifer (without aquitard storage)",
                    "Переменный напор в смежном пласте (без емкости разделяющего слоя)",
                    { { "Leaky_unconst-A", 3, 3 }, { "Leaky_unconst-A2", 3, 1 } } },
                { "Constant head in adjacent aquifer (with aquitard storage)",
                    "Постоянный напор в смежном пласте (с емкостью разделяющего слоя)",
                    { { "Leaky_capacity-A", 3, 3 }, { "Leaky_capacity-A2", 3, 1 } } },
                { "Alternating head in adjacent aquifer (with aquitard storage)",
                    "Переменный напор в смежном пласте (с емкостью разделяющего слоя)",
                    { { "Leaky_capacity2-A", 3, 3 }, { "Leaky_capacity2-A2", 3, 1 } } } } },
        { "Multilayered system", "Слоистая система",
            { { "3-layer aquifer system is over- and underlain by aquifers",
                  "3-слойная система: в кровле и подошве водоносные пласты",
                  { { "Multi2-A", 5, 3 } } },
                { "3-layer aquifer system is over- and underlain by aquicludes",
                    "3-слойная система: кровля и подошва непроницаемы", { { "Multi2-A2", 3, 2 } } },
                { "3-layer aquifer system is over- and underlain by aquifer and aquiclude",
                    "3-слойная система: в кровле или подошве водоносный пласт",
                    { { "Multi2-A3", 4, 3 }, { "Multi2-A3a", 4, 2 } } },
                { "2-layer aquifer system is over- or underlain by aquifer",
                    "2-слойная система: в кровле или подошве водоносный пласт",
                    { { "Multi2_2lay-A", 3, 3 }, { "Multi2_2lay-Aa", 3, 1 } } },
                { "2-layer aquifer system is over- or underlain by aquiclude",
                    "2-слойная система: кровля и подошва непроницаемы",
                    { { "Multi2_2lay-A2", 2, 2 }, { "Multi2_2lay-A2a", 2, 1 } } } } },
        { "Other schemes", "Другие схемы",
            { { "Two-layer aquifer", "Двухслойный безнапорный водоносный комплекс",
                  { { "Two_unconf-A", 2, 2 } } },
                { "Heterogeneous aquifer", "Планово-неоднородный водоносный пласт",
                    { { "Hetero2-A", 1, 1 } } },
                { "Well near the river", "Откачка около реки", { { "River-A", 1, 1 } } } } },
    };
    return groups;
}

// The only arrangement of the first leaky sub-scheme with profile anisotropy.
const LayerArrangement ProfileAnisotropicLeaky { "Leaky_aniz-A", 3, 3 };

} // namespace

// A branch writes just the fields it needs, and the others keep what an earlier call left there.
// The plain "Theis" and "Leaky" cases, for example, do not touch SchemeVariant, so a caller that
// needs a definite variant sets it beforehand.
void SetSchemeName(
    AnalysisSelection& a, int16_t group, int16_t subScheme, int16_t boundary, int16_t anisotropy)
{
    switch (group) {
    case 0:
        if (subScheme == 0) {
            if (auto suffix = BoundarySuffix(boundary, false))
                a.SchemeKey = "Theis" + *suffix;
            // Plan anisotropy means an infinite aquifer.
            if (anisotropy == 1) {
                // Overrides the key written just above: boundary 3 with plan anisotropy gives
                // "Theis" and not "Theis-I-I".
                a.SchemeKey = "Theis";
                a.SchemeVariant = 5;
            }
        } else if (subScheme == 1) {
            // This key stays only when the boundary option is out of range. Option 0 already
            // replaces it by "Line-II-II", and option 1 gives "Line-II-II-(I)".
            a.SchemeKey = "Line";
            a.SchemeVariant = 1;
            a.BoundaryPosition = "TB";
            if (auto suffix = BoundarySuffix(boundary, true))
                a.SchemeKey = "Line-II-II" + *suffix;
        }
        break;
    case 1:
        a.SchemeVariant = 5;
        if (auto suffix = BoundarySuffix(boundary, false))
            a.SchemeKey = "Unconf" + *suffix;
        break;
    case 2:
        switch (subScheme) {
        case 0:
            if (auto suffix = BoundarySuffix(boundary, false))
                a.SchemeKey = "Leaky" + *suffix;
            // Must come after the boundary suffix, because either kind of anisotropy replaces the
            // whole key. The profile case leaves the variant alone.
            if (anisotropy == 1) {
                a.SchemeKey = "Leaky";
                a.SchemeVariant = 3;
            } else if (anisotropy == 2) {
                a.SchemeKey = "LeakyLine";
            }
            break;
        case 1:
            a.SchemeKey = "LeakyUnconst";
            break;
        case 2:
            // This sub-scheme and the next share one key; the variant alone tells them apart, and
            // LayerListItems reads it to place the aquitard.
            a.SchemeKey = "LeakyCapasity";
            a.SchemeVariant = 0;
            break;
        case 3:
            a.SchemeKey = "LeakyCapasity";
            a.SchemeVariant = 1;
            break;
        default:
            break;
        }
        break;
    case 3:
        a.SchemeKey = "Multilayers2";
        // The sub-scheme number itself is the variant: 0 to 2 are the three-layer rows of the
        // table, 3 and 4 the two-layer rows.
        a.SchemeVariant = subScheme;
        break;
    case 4:
        if (subScheme == 0) {
            a.SchemeKey = "TwoUnconf";
        } else if (subScheme == 1) {
            a.SchemeKey = "HeteroLine";
            // Starts on the zone 1 member of the pair 2/3; SetHeteroVariant moves it to 3 for zone
            // 2.
            a.SchemeVariant = 2;
        } else if (subScheme == 2) {
            a.SchemeKey = "River";
        }
        break;
    default:
        break;
    }
}

bool LayerListEnabled(const std::string& key)
{
    return key == "LeakyCapasity" || key == "LeakyUnconst" || key == "Multilayers2";
}

void OpeningSolverOptions(const std::string& key, SolverOptions& options)
{
    // rfind with position 0 is a prefix test, so keys with a boundary suffix such as "Unconf-I-II"
    // match too.
    if (!LayerListEnabled(key) && key.rfind("Unconf", 0) == 0)
        options.Values = { 1e-6, 1e-9, 1e-15, 3000.0, 4.0 };
}

std::vector<std::string> LayerListItems(const std::string& key, int16_t variant, bool english)
{
    const auto t = [english](const char* en, const char* ru) { return english ? en : ru; };
    std::vector<std::string> items { t("Aquifer #1", "Пласт #1"), t("Aquifer #2", "Пласт #2") };
    if (key == "Multilayers2") {
        // The second aquifer gives way to the first aquitard. Variant 0 ends with "Aquifer #1",
        // "Aquitard #1", "Aquitard #2"; variant 3 ends with the first two.
        items[1] = std::string(t("Aquitard", "Слой")) + " #1";
        if (variant >= 0 && variant <= 2)
            items.push_back(std::string(t("Aquitard", "Слой")) + " #2");
    } else if (key == "LeakyCapasity") {
        if (variant == 0)
            items[1] = t("Aquitard", "Слой");
        else if (variant == 1)
            items.push_back(t("Aquitard", "Слой"));
    }
    return items;
}

void SetHeteroVariant(AnalysisSelection& a, int16_t side)
{
    // The side picks the member within a pair and the pair itself is kept: variant 2 with side 1
    // becomes 3, variant 1 with side 0 becomes 0.
    const int zone2 = side != 0 ? 1 : 0;
    if (a.SchemeVariant == 0 || a.SchemeVariant == 1)
        a.SchemeVariant = static_cast<int16_t>(zone2);
    else if (a.SchemeVariant == 2 || a.SchemeVariant == 3)
        a.SchemeVariant = static_cast<int16_t>(2 + zone2);
}

std::vector<std::string> SchemeGroupNames(bool english)
{
    std::vector<std::string> out;
    for (const auto& g : Groups())
        out.emplace_back(english ? g.English : g.Russian);
    return out;
}

// A group number outside the table gives an empty list instead of an error.
std::vector<std::string> SubSchemeNames(int group, bool english)
{
    std::vector<std::string> out;
    if (group < 0 || group >= SchemeGroupCount)
        return out;
    for (const auto& s : Groups()[static_cast<size_t>(group)].Subs)
        out.emplace_back(english ? s.English : s.Russian);
    return out;
}

std::vector<std::string> BoundaryOptionNames(bool english)
{
    if (english)
        return { "Infinite aquifer", "Semi-infinity aquifer: recharge boundary",
            "Semi-infinity aquifer: no-flow boundary", "Strip aquifer: recharge boundaries",
            "Strip aquifer: no-flow boundaries", "Strip aquifer: recharge and no-flow boundaries" };
    return { "Неограниченный пласт", "Полуограниченный пласт: граница I рода",
        "Полуограниченный пласт: граница II рода", "Пласт-полоса: границы I рода",
        "Пласт-полоса: границы II рода", "Пласт-полоса: границы I и II рода" };
}

std::vector<std::string> SchemePictureKeys()
{
    std::vector<std::string> out;
    for (const auto& g : Groups())
        for (const auto& s : g.Subs)
            for (const auto& a : s.Arrangements)
                out.emplace_back(a.PictureKey);
    // Added by hand because this arrangement stands outside the table. That each key appears once
    // rests on the table's keys being distinct; nothing here removes duplicates.
    out.emplace_back(ProfileAnisotropicLeaky.PictureKey);
    return out;
}

void SchemeChoice::SelectGroup(int group)
{
    if (group < 0 || group >= SchemeGroupCount)
        return;
    // Has to be set before the sub-scheme, whose range is checked against the rows of the new
    // group. Every group has at least one row, so sub-scheme 0 is accepted and the rules run; the
    // constructor relies on this to fill the arrangements.
    m_group = group;
    SelectSubScheme(0);
}

void SchemeChoice::SelectSubScheme(int subScheme)
{
    const auto& subs = Groups()[static_cast<size_t>(m_group)].Subs;
    if (subScheme < 0 || subScheme >= static_cast<int>(subs.size()))
        return;
    m_sub = subScheme;
    ApplyRules();
}

// The rules have the last word over the click. With the unconfined aquifer, checking the plan box
// clears the profile box for a moment, then ApplyRules checks the profile box again and clears the
// plan box.
void SchemeChoice::ClickAnisotropy(int k, bool checked)
{
    const size_t i = k != 0 ? 1 : 0;
    m_aniz[i] = checked;
    if (checked)
        m_aniz[1 - i] = false;
    ApplyRules();
}

bool SchemeChoice::AnisotropyEnabled(int k) const
{
    const bool firstLeaky = m_group == 2 && m_sub == 0;
    if (k == 0)
        return (m_group == 0 && m_sub == 0) || firstLeaky;
    return firstLeaky;
}

bool SchemeChoice::BoundaryAvailable() const
{
    const bool scheme = m_group == 0 || m_group == 1 || (m_group == 2 && m_sub == 0);
    // A profile mark blocks the boundary options only where the user can set it. For the
    // unconfined aquifer the box is checked by rule while AnisotropyEnabled(1) is false, so its
    // boundary options stay available. A plan mark blocks them in any scheme.
    const bool anisotropic = m_aniz[0] || (m_aniz[1] && AnisotropyEnabled(1));
    return scheme && !anisotropic;
}

void SchemeChoice::SelectBoundary(int option)
{
    if (option >= 0 && option <= 5 && BoundaryAvailable())
        m_boundary = option;
}

// The order matters: BoundaryAvailable reads the anisotropy marks, so they are settled first, and
// the arrangement list depends on the profile mark as well.
void SchemeChoice::ApplyRules()
{
    // The profile box follows the scheme outside the first leaky sub-scheme; checking it
    // unchecks the plan box, as a click would.
    if (!(m_group == 2 && m_sub == 0)) {
        const bool profile = m_group == 1 || (m_group == 0 && m_sub == 1);
        if (profile && !m_aniz[1])
            m_aniz[0] = false;
        m_aniz[1] = profile;
    }
    if (!BoundaryAvailable())
        m_boundary = 0;
    // With profile anisotropy the three arrangements of this sub-scheme shrink to a single one.
    if (m_group == 2 && m_sub == 0 && m_aniz[1])
        m_arrangements = { ProfileAnisotropicLeaky };
    else
        m_arrangements
            = Groups()[static_cast<size_t>(m_group)].Subs[static_cast<size_t>(m_sub)].Arrangements;
    // The new list may be shorter than the old one. Going from setting 3 of the first leaky
    // sub-scheme to "Theis-A" would otherwise leave Current() indexing past the only entry.
    m_setting = 1;
}

void SchemeChoice::NextLayerSetting()
{
    // Settings count from 1, so 3 of 3 goes back to 1, and with a single arrangement the setting
    // stays 1.
    m_setting = m_setting + 1 > LayerSettingCount() ? 1 : m_setting + 1;
}

std::string SchemeChoice::LayerSettingCaption(bool english) const
{
    return std::string(english ? "Layer settings:" : "Расположение слоев:") + " "
        + std::to_string(m_setting) + " / " + std::to_string(LayerSettingCount());
}

} // namespace quelmora::amodel
