/*
 * Maps a scheme, its variant, the boundary position and the skin flags to the ordered list of
 * aquifer parameters to estimate. A session is first reduced to an InverseLayout; the layout's key
 * then picks a fixed list or a helper that decides by variant. The lists hold pointers to members,
 * not values, so they say which fields are meant and in what order.
 * FollowsTransmissivityWhenIsotropic decides separately by the same keys and variants, so a change
 * to the lists may need a matching change there.
 */
#include "inverseorder.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace quelmora {

namespace {

using P = float AquiferParams::*;
using Members = std::vector<P>;

// A pointer to member names a field without an object, so comparing two of them asks whether they
// mean the same field, not whether values are equal.
constexpr P T = &AquiferParams::Transmissivity;
constexpr P Kz = &AquiferParams::VerticalConductivity;
constexpr P A = &AquiferParams::Diffusivity;
constexpr P S = &AquiferParams::Storativity;
constexpr P Sy = &AquiferParams::SpecificYield;
constexpr P B = &AquiferParams::LeakageFactor;
constexpr P T2 = &AquiferParams::Transmissivity2;
constexpr P A2 = &AquiferParams::Diffusivity2;
constexpr P S2 = &AquiferParams::Storativity2;
constexpr P B2 = &AquiferParams::LeakageFactor2;
constexpr P K1 = &AquiferParams::AquitardConductivity;
constexpr P S1 = &AquiferParams::AquitardStorage;
constexpr P K11 = &AquiferParams::Aquitard2Conductivity;
constexpr P S11 = &AquiferParams::Aquitard2Storage;
constexpr P Rc = &AquiferParams::CasingRadius;
constexpr P Ks = &AquiferParams::SkinConductivity;
constexpr P Ms = &AquiferParams::SkinThickness;
constexpr P Ss = &AquiferParams::SkinStorage;
constexpr P X = &AquiferParams::ExtraParam;

// Keys must match in full: "Theis-I" does not stand for "Theis-I-I".
bool OneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

bool In(int variant, std::initializer_list<int> variants)
{
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

// What chooses the members besides the scheme key.
struct Choice
{
    int v = 0; // the scheme variant
    bool skin = false; // the well skin is estimated
    bool fractureSkin = false; // the fracture skin is estimated
    std::string position; // the boundary position
};

// The scheme's own members, followed by `more` when `when` holds. Each list is built whole from its
// scheme's members and only then extended, one element at a time: GCC 12 at -O3 reports a false
// buffer overflow for insert() of a list into a vector that may still be empty.
Members With(Members m, std::initializer_list<P> more, bool when)
{
    // The additions always go to the end, so the scheme's own members keep their positions: T, A,
    // Rc with skin becomes T, A, Rc, Ks, Ms.
    if (when) {
        for (P member : more)
            m.push_back(member);
    }
    return m;
}

// Negative variants count as 0, while those above 5 give an empty list. Variants 3 and 4 estimate
// Rc but ignore the skin flag.
Members Theis(const Choice& c)
{
    if (c.v == 1 || c.v == 2)
        return With({ T, A, Rc }, { Ks, Ms }, c.skin);
    if (c.v == 3 || c.v == 4)
        return { T, A, Rc };
    if (c.v == 5)
        return { T, Kz, S, X }; // the angle row is estimated too
    if (c.v <= 0)
        return { T, A };
    return {};
}

// Point and line sources; only the line source between two boundaries at top and bottom
// estimates the casing radius and the skin, in its well-storage variants.
Members PointOrLine(const std::string& key, const Choice& c)
{
    // All three conditions must hold: "Line-II-II" in variant 5 with position "LR" gets just T,
    // Kz, A.
    if (key == "Line-II-II" && c.position == "TB" && In(c.v, { 5, 6, 7 }))
        return With({ T, Kz, A, Rc }, { Ks, Ms }, c.skin);
    return { T, Kz, A };
}

// Variants 0 to 12 are covered, and others, negative ones included, give an empty list. Variants 7
// to 9 estimate S2 where 0, 1, 4 and 5 estimate S.
Members Unconfined(const Choice& c)
{
    if (In(c.v, { 0, 1, 4, 5 }))
        return { T, Kz, S, Sy };
    if (In(c.v, { 2, 6, 12 }))
        return { T, S, Sy };
    if (c.v == 3)
        return { T, Sy };
    if (In(c.v, { 7, 8, 9 }))
        return With({ T, Kz, S2, Sy, Rc }, { Ks, Ms }, c.skin);
    if (c.v == 10)
        return { T, A };
    if (c.v == 11)
        return { T, A, B };
    return {};
}

// The skin flag has no effect here, even in the variants that estimate Rc.
Members Leaky(const Choice& c)
{
    if (c.v == 1 || c.v == 2)
        return { T, A, B, Rc };
    if (c.v == 3)
        return { T, Kz, S, B, X }; // the angle row is estimated too
    if (c.v <= 0)
        return { T, A, B };
    return {};
}

// Every variant other than 0 and 1 drops A2 and keeps the rest, so the list is never empty.
Members LeakyUnconst(const Choice& c)
{
    if (c.v == 0 || c.v == 1)
        return { T, A, B, T2, A2, B2 };
    return { T, A, B, T2, B2 };
}

Members LeakyCapasity(const Choice& c)
{
    if (c.v == 0 || c.v == 3)
        return { T, S, B, S1 };
    if (In(c.v, { 1, 2, 4 }))
        return { T, S, B, S2, B2, S1 };
    // K1 takes the position that B has in variants 0 and 3.
    if (c.v == 5)
        return { T, S, K1, S1 };
    if (c.v == 6 || c.v == 8)
        return { T, A, S11 };
    if (c.v == 7 || c.v == 9)
        return { T, A };
    return {};
}

Members TwoUnconf(const Choice& c)
{
    if (c.v == 0)
        return { T, S, Sy, K1 };
    // S1 stands between S and Sy, so Sy and K1 move one place down compared with variant 0.
    if (c.v == 1)
        return { T, S, S1, Sy, K1 };
    if (c.v == 2)
        return { T, Sy, K1 };
    return {};
}

Members HeteroLine(const Choice& c)
{
    if (c.v == 4 || c.v == 5)
        return { T, A, T2, A2, Ms };
    return { T, A, T2, A2 };
}

Members River(const Choice& c)
{
    if (c.v == 2)
        return { T, A, B, X };
    // B2 follows X, so the first four positions agree with variant 2.
    if (c.v == 3)
        return { T, A, B, X, B2 };
    return { T, A, B };
}

Members Multilayers(const Choice& c)
{
    if (In(c.v, { 0, 1, 2 }))
        return { T, S, B, B2, S1, S11 };
    if (c.v == 3 || c.v == 4)
        return { T, S, B, S1 };
    if (c.v == 5)
        return { T, S, K1, S1 };
    // Any other variant falls back to T and S instead of an empty list.
    return { T, S };
}

// Unlike "Multilayers", every variant may estimate the casing radius and the skin.
Members Multilayers2(const Choice& c)
{
    Members m;
    if (In(c.v, { 0, 1, 2 }))
        m = { T, S, B, B2, S1, S11 };
    else if (c.v == 3 || c.v == 4)
        m = { T, S, B, S1 };
    else
        m = { T, S };
    // Rc comes in only together with the skin. Variant 3 with skin gives T, S, B, S1, Rc, Ks, Ms;
    // variant 5 has no K1 and S1 here and starts from T, S.
    return With(std::move(m), { Rc, Ks, Ms }, c.skin);
}

Members Fracture(const Choice& c)
{
    // The two skins are independent. With both, the five base members are followed by Rc, Ks, Ms
    // and then K11, S11; with the fracture skin alone, K11 and S11 come directly after B2.
    if (c.v == 0 || c.v == 1)
        return With(
            With({ T, S, T2, S2, B2 }, { Rc, Ks, Ms }, c.skin), { K11, S11 }, c.fractureSkin);
    // The fracture skin flag is ignored in this variant.
    if (c.v == 2)
        return With({ T, S, T2, S2, B2 }, { Rc, Ks, Ms }, c.skin);
    if (c.v == 3 || c.v == 4)
        return { T, A, B2 };
    if (c.v == 5)
        return { T, Kz, S, B2, X, S11 };
    if (c.v == 6)
        return { T, Kz, S, B2, X };
    return {};
}

Members HorWell(const Choice& c)
{
    if (c.v == 0)
        return { T, Kz, S };
    if (c.v == 1 || c.v == 2)
        return { T, Kz, S, Sy, X };
    if (c.v == 3 || c.v == 4)
        return { T, Kz, S, B }; // the panel's rows: the storativity stands above the leakage

    return {};
}

Members Slope(const Choice& c)
{
    if (c.v == 0)
        return { T, S, X };
    if (c.v == 1)
        return { T, A, X };
    if (c.v == 2)
        return { T, A, B, X };
    return {};
}

// Most of these lists begin with A, so code using them cannot take the first entry to be the
// transmissivity.
Members ConstantHead(const Choice& c)
{
    if (In(c.v, { 0, 1, 6 }))
        return { A };
    if (c.v == 2 || c.v == 3)
        return { A, B };
    if (c.v == 4 || c.v == 5)
        return { T, A, T2, A2, Ms };
    return {};
}

Members SlugTest(const Choice& c)
{
    // The skin members belong to this variant itself and do not depend on the skin flag. Ss stands
    // between Ks and Ms.
    if (c.v == 2)
        return { T, S, Rc, Ks, Ss, Ms };
    return { T, S, Rc };
}

} // namespace

InverseLayout InverseLayoutOf(const Session& session)
{
    // Values are matched by position, so their order must follow the fields of InverseLayout;
    // swapping the two flags would still compile.
    return { session.Analysis.SchemeKey, session.Analysis.SchemeVariant,
        session.Analysis.BoundaryPosition, session.Flags.WellSkin, session.Flags.FractureSkin };
}

std::vector<InverseMember> InverseParamMembers(const Session& session)
{
    return InverseParamMembers(InverseLayoutOf(session));
}

// The key is compared exactly and the first match returns. An unknown key gives an empty list, as
// does a variant that its helper does not cover, so callers must be ready for no members.
std::vector<InverseMember> InverseParamMembers(const InverseLayout& layout)
{
    const std::string& key = layout.SchemeKey;
    // Choice holds the position last, after both flags, which differs from the order used in
    // InverseLayoutOf.
    const Choice c { layout.Variant, layout.WellSkin, layout.FractureSkin,
        layout.BoundaryPosition };

    if (key == "Theis")
        return Theis(c);
    // With boundaries, the variant and skin flags play no part; only plain "Theis" goes through
    // the helper.
    if (OneOf(key,
            { "Theis-I", "Theis-II", "Theis-I-I", "Theis-II-II", "Theis-I-II", "Theis-I^I",
                "Theis-II^II", "Theis-I^II", "Theis-I-I-I", "Theis-I-I-II", "Theis-II-II-I",
                "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II" }))
        return { T, A };
    if (OneOf(key,
            { "Point", "Point-I", "Point-II", "Point-I-I", "Point-II-II", "Point-I-II", "Line",
                "Line-I", "Line-II", "Line-I-I", "Line-II-II", "Line-I-II", "Line-II-II-(I)",
                "Line-II-II-(II)", "Line-II-II-(I-I)", "Line-II-II-(II-II)", "Line-II-II-(I-II)" }))
        return PointOrLine(key, c);
    if (OneOf(key,
            { "Unconf", "Unconf-I", "Unconf-II", "Unconf-I-I", "Unconf-II-II", "Unconf-I-II" }))
        return Unconfined(c);
    if (key == "Leaky")
        return Leaky(c);
    if (OneOf(key, { "Leaky-I", "Leaky-II", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" }))
        return { T, A, B };
    if (key == "LeakyUnconst")
        return LeakyUnconst(c);
    if (key == "LeakyCapasity")
        return LeakyCapasity(c);
    if (key == "LeakyLine")
        return { T, Kz, S, B };
    if (key == "TwoUnconf")
        return TwoUnconf(c);
    if (key == "HeteroLine")
        return HeteroLine(c);
    if (key == "River")
        return River(c);
    if (key == "Multilayers")
        return Multilayers(c);
    if (key == "Multilayers2")
        return Multilayers2(c);
    if (key == "Fracture")
        return Fracture(c);
    if (key == "HorWell")
        return HorWell(c);
    if (key == "Slope")
        return Slope(c);
    if (key == "Constant head")
        return ConstantHead(c);
    if (key == "Slug test")
        return SlugTest(c);
    return {};
}

// Looks at the scheme without checking that the member is in its list. Some lists contain Kz and
// still get false here: "Theis" variant 5, "Leaky" variant 3 and "Fracture" variants 5 and 6.
bool FollowsTransmissivityWhenIsotropic(const InverseLayout& layout, InverseMember member)
{
    if (member != Kz)
        return false;
    const std::string& key = layout.SchemeKey;
    // Prefixes take in all bounded forms of the point and line schemes; "LeakyLine" starts
    // differently and needs its own test.
    if (key.starts_with("Point") || key.starts_with("Line") || key == "LeakyLine")
        return true;
    if (key == "HorWell")
        return true;
    // These are exactly the variants whose list in Unconfined contains Kz, so the two places must
    // be changed together.
    if (key.starts_with("Unconf"))
        return In(layout.Variant, { 0, 1, 4, 5, 7, 8, 9 });
    return false;
}

} // namespace quelmora
