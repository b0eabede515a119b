#include "invparams.h"

#include "core/platform/files.h"
#include "core/text/freeformat.h"
#include "zirkfiles.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace quelmora::zirk {

namespace {

using P = float AquiferParams::*;
using Members = std::vector<P>;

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

bool OneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

bool In(int variant, std::initializer_list<int> variants)
{
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

} // namespace

std::vector<float AquiferParams::*> InverseParamMembers(const Session& session)
{
    const std::string& key = session.Analysis.SchemeKey;
    const int v = session.Analysis.SchemeVariant;
    const bool skin = session.Flags.WellSkin;
    Members m;
    auto add = [&m](std::initializer_list<P> members) { m.insert(m.end(), members); };
    auto skinPair = [&] {
        if (skin)
            add({ Ks, Ms });
    };
    auto skinTriple = [&] {
        if (skin)
            add({ Rc, Ks, Ms });
    };

    if (key == "Theis") {
        if (v == 1 || v == 2) {
            add({ T, A, Rc });
            skinPair();
        } else if (v == 3 || v == 4) {
            add({ T, A, Rc });
        } else if (v == 5) {
            add({ T, Kz, S });
        } else if (v <= 0) {
            add({ T, A });
        }
    } else if (OneOf(key,
                   { "Theis-I", "Theis-II", "Theis-I-I", "Theis-II-II", "Theis-I-II", "Theis-I^I",
                       "Theis-II^II", "Theis-I^II", "Theis-I-I-I", "Theis-I-I-II", "Theis-II-II-I",
                       "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II" })) {
        add({ T, A });
    } else if (OneOf(key,
                   { "Point", "Point-I", "Point-II", "Point-I-I", "Point-II-II", "Point-I-II",
                       "Line", "Line-I", "Line-II", "Line-I-I", "Line-II-II", "Line-I-II",
                       "Line-II-II-(I)", "Line-II-II-(II)", "Line-II-II-(I-I)",
                       "Line-II-II-(II-II)", "Line-II-II-(I-II)" })) {
        add({ T, Kz, A });
        if (key == "Line-II-II" && session.Analysis.BoundaryPosition == "TB"
            && In(v, { 5, 6, 7 })) {
            add({ Rc });
            skinPair();
        }
    } else if (OneOf(key,
                   { "Unconf", "Unconf-I", "Unconf-II", "Unconf-I-I", "Unconf-II-II",
                       "Unconf-I-II" })) {
        if (In(v, { 0, 1, 4, 5 }))
            add({ T, Kz, S, Sy });
        else if (In(v, { 2, 6, 12 }))
            add({ T, S, Sy });
        else if (v == 3)
            add({ T, Sy });
        else if (In(v, { 7, 8, 9 })) {
            add({ T, Kz, S2, Sy, Rc });
            skinPair();
        } else if (v == 10)
            add({ T, A });
        else if (v == 11)
            add({ T, A, B });
    } else if (key == "Leaky") {
        if (v == 1 || v == 2)
            add({ T, A, B, Rc });
        else if (v == 3)
            add({ T, Kz, S, B });
        else if (v <= 0)
            add({ T, A, B });
    } else if (OneOf(key, { "Leaky-I", "Leaky-II", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II" })) {
        add({ T, A, B });
    } else if (key == "LeakyUnconst") {
        if (v == 0 || v == 1)
            add({ T, A, B, T2, A2, B2 });
        else
            add({ T, A, B, T2, B2 });
    } else if (key == "LeakyCapasity") {
        if (v == 0 || v == 3)
            add({ T, S, B, S1 });
        else if (In(v, { 1, 2, 4 }))
            add({ T, S, B, S2, B2, S1 });
        else if (v == 5)
            add({ T, S, K1, S1 });
        else if (v == 6 || v == 8)
            add({ T, A, S11 });
        else if (v == 7 || v == 9)
            add({ T, A });
    } else if (key == "LeakyLine") {
        add({ T, Kz, S, B });
    } else if (key == "TwoUnconf") {
        if (v == 0)
            add({ T, S, Sy, K1 });
        else if (v == 1)
            add({ T, S, S1, Sy, K1 });
        else if (v == 2)
            add({ T, Sy, K1 });
    } else if (key == "HeteroLine") {
        if (v == 4 || v == 5)
            add({ T, A, T2, A2, Ms });
        else
            add({ T, A, T2, A2 });
    } else if (key == "River") {
        if (v == 2)
            add({ T, A, B, X });
        else if (v == 3)
            add({ T, A, B, X, B2 });
        else
            add({ T, A, B });
    } else if (key == "Multilayers") {
        if (In(v, { 0, 1, 2 }))
            add({ T, S, B, B2, S1, S11 });
        else if (v == 3 || v == 4)
            add({ T, S, B, S1 });
        else if (v == 5)
            add({ T, S, K1, S1 });
        else
            add({ T, S });
    } else if (key == "Multilayers2") {
        if (In(v, { 0, 1, 2 }))
            add({ T, S, B, B2, S1, S11 });
        else if (v == 3 || v == 4)
            add({ T, S, B, S1 });
        else
            add({ T, S });
        skinTriple();
    } else if (key == "Fracture") {
        if (v == 0 || v == 1) {
            add({ T, S, T2, S2, B2 });
            skinTriple();
            if (session.Flags.FractureSkin)
                add({ K11, S11 });
        } else if (v == 2) {
            add({ T, S, T2, S2, B2 });
            skinTriple();
        } else if (v == 3 || v == 4) {
            add({ T, A, B2 });
        } else if (v == 5) {
            add({ T, Kz, S, B2, X, S11 });
        } else if (v == 6) {
            add({ T, Kz, S, B2, X });
        }
    } else if (key == "HorWell") {
        if (v == 0)
            add({ T, Kz, S });
        else if (v == 1 || v == 2)
            add({ T, Kz, S, Sy, X });
        else if (v == 3 || v == 4)
            add({ T, Kz, B });
    } else if (key == "Slope") {
        if (v == 0)
            add({ T, S, X });
        else if (v == 1)
            add({ T, A, X });
        else if (v == 2)
            add({ T, A, B, X });
    } else if (key == "Constant head") {
        if (In(v, { 0, 1, 6 }))
            add({ A });
        else if (v == 2 || v == 3)
            add({ A, B });
        else if (v == 4 || v == 5)
            add({ T, A, T2, A2, Ms });
    } else if (key == "Slug test") {
        if (v == 2)
            add({ T, S, Rc, Ks, Ss, Ms });
        else
            add({ T, S, Rc });
    }
    return m;
}

void ReadInverseParamVector(Session& session)
{
    const auto members = InverseParamMembers(session);
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(session.Folders.AppFolder, InverseParamVectorFile));
    AquiferParams params = session.Params;
    for (P member : members)
        params.*member = reader.ReadSingle();
    session.Params = params;
}

} // namespace quelmora::zirk
