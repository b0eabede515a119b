/*
 * Checks which aquifer parameters an inverse run takes from "input.atu" for a given scheme, and
 * how the reader stores them in a Session. The first test runs InverseParamMembers over a table of
 * keys, variants and flags and compares the returned member pointers, turned into text by Names,
 * with the expected order. The other two write "input.atu" to a temporary folder, point the
 * session's AppFolder at it, call ReadInverseParamVector and look at the session's Params. Order
 * matters throughout: the values in the file carry no names, so position alone ties each to its
 * member.
 */
#include "core/text/fileerror.h"
#include "programs/zirk/invparams.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::zirk::InverseParamMembers;

namespace {

// Short names of the members, to write the table as the reading order.
std::string Names(const std::vector<float AquiferParams::*>& members)
{
    // A pointer to member has no printable form and can only be compared for equality, hence a
    // list searched from end to end. A member without an entry here would vanish from the text
    // unnoticed, so a new parameter needs its row.
    const std::pair<float AquiferParams::*, const char*> names[] = {
        { &AquiferParams::Transmissivity, "T" },
        { &AquiferParams::VerticalConductivity, "kz" },
        { &AquiferParams::Diffusivity, "a" },
        { &AquiferParams::Storativity, "S" },
        { &AquiferParams::SpecificYield, "Sy" },
        { &AquiferParams::LeakageFactor, "B" },
        { &AquiferParams::Transmissivity2, "T2" },
        { &AquiferParams::Diffusivity2, "a2" },
        { &AquiferParams::Storativity2, "S2" },
        { &AquiferParams::LeakageFactor2, "B2" },
        { &AquiferParams::AquitardConductivity, "k'" },
        { &AquiferParams::AquitardStorage, "S'" },
        { &AquiferParams::Aquitard2Conductivity, "k''" },
        { &AquiferParams::Aquitard2Storage, "S''" },
        { &AquiferParams::CasingRadius, "rc" },
        { &AquiferParams::SkinConductivity, "ks" },
        { &AquiferParams::SkinThickness, "ms" },
        { &AquiferParams::SkinStorage, "Ss" },
        { &AquiferParams::ExtraParam, "X" },
    };
    std::string out;
    // The outer loop follows the members, not the name list, so the text keeps the reading order:
    // Transmissivity then Diffusivity gives "T a". An empty vector gives an empty string.
    for (auto m : members)
        for (const auto& [member, name] : names)
            if (m == member)
                out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

} // namespace

TEST(InverseParamVector, MembersReadByScheme)
{
    // Rows are filled by position, so the order of the fields must match the table below.
    struct Case
    {
        // Compared with case: "theis" in the last row selects no scheme and yields no members.
        const char* key;
        int variant;
        // Matters for "Line-II-II" variant 6: "TB" adds rc, and ks ms with a well skin, while "LR"
        // leaves only "T kz a".
        const char* boundary;
        bool wellSkin, fractureSkin;
        // Expected result of Names; an empty string means the scheme and variant have nothing to
        // read.
        const char* members;
    };
    // Many rows are near twins that differ in one input, to pin down what that input changes.
    // "Theis" 1 gains "ks ms" with the well skin, whereas "Theis" 4 stays at "T a rc" despite it.
    // With both skins set, "Fracture" 0 ends in "k'' S''" and "Fracture" 2 does not.
    const Case cases[] = {
        { "Theis", 0, "", false, false, "T a" },
        { "Theis", -1, "", false, false, "T a" },
        { "Theis", 1, "", true, false, "T a rc ks ms" },
        { "Theis", 1, "", false, false, "T a rc" },
        { "Theis", 4, "", true, false, "T a rc" },
        { "Theis", 5, "", false, false, "T kz S X" },
        { "Theis", 6, "", false, false, "" },
        { "Theis-I^II", 3, "", false, false, "T a" },
        { "Point-I-II", 0, "LR", true, false, "T kz a" },
        { "Line-II-II", 6, "TB", false, false, "T kz a rc" },
        { "Line-II-II", 6, "TB", true, false, "T kz a rc ks ms" },
        { "Line-II-II", 6, "LR", true, false, "T kz a" },
        { "Line-II-II-(I)", 6, "TB", true, false, "T kz a" },
        { "Unconf", 1, "", false, false, "T kz S Sy" },
        { "Unconf-I", 12, "", false, false, "T S Sy" },
        { "Unconf", 3, "", false, false, "T Sy" },
        { "Unconf", 8, "", true, false, "T kz S2 Sy rc ks ms" },
        { "Unconf", 10, "", false, false, "T a" },
        { "Unconf", 11, "", false, false, "T a B" },
        { "Unconf", 13, "", false, false, "" },
        { "Leaky", -2, "", false, false, "T a B" },
        { "Leaky", 2, "", false, false, "T a B rc" },
        { "Leaky", 3, "", false, false, "T kz S B X" },
        { "Leaky", 4, "", false, false, "" },
        { "Leaky-I-II", 7, "", false, false, "T a B" },
        { "LeakyUnconst", 1, "", false, false, "T a B T2 a2 B2" },
        { "LeakyUnconst", 2, "", false, false, "T a B T2 B2" },
        { "LeakyCapasity", 3, "", false, false, "T S B S'" },
        { "LeakyCapasity", 4, "", false, false, "T S B S2 B2 S'" },
        { "LeakyCapasity", 5, "", false, false, "T S k' S'" },
        { "LeakyCapasity", 8, "", false, false, "T a S''" },
        { "LeakyCapasity", 9, "", false, false, "T a" },
        { "LeakyCapasity", 10, "", false, false, "" },
        { "LeakyLine", 0, "", false, false, "T kz S B" },
        { "TwoUnconf", 1, "", false, false, "T S S' Sy k'" },
        { "TwoUnconf", 2, "", false, false, "T Sy k'" },
        { "HeteroLine", 5, "", false, false, "T a T2 a2 ms" },
        { "HeteroLine", 1, "", false, false, "T a T2 a2" },
        { "River", 3, "", false, false, "T a B X B2" },
        { "River", 0, "", false, false, "T a B" },
        { "Multilayers", 5, "", false, false, "T S k' S'" },
        { "Multilayers", 7, "", false, false, "T S" },
        { "Multilayers2", 7, "", true, false, "T S rc ks ms" },
        { "Multilayers2", 1, "", false, false, "T S B B2 S' S''" },
        { "Fracture", 0, "", true, true, "T S T2 S2 B2 rc ks ms k'' S''" },
        { "Fracture", 2, "", true, true, "T S T2 S2 B2 rc ks ms" },
        { "Fracture", 5, "", false, false, "T kz S B2 X S''" },
        { "Fracture", 7, "", false, false, "" },
        { "HorWell", 2, "", false, false, "T kz S Sy X" },
        { "HorWell", 4, "", false, false, "T kz S B" },
        { "Slope", 2, "", false, false, "T a B X" },
        { "Constant head", 0, "", false, false, "a" },
        { "Constant head", 3, "", false, false, "a B" },
        { "Constant head", 5, "", false, false, "T a T2 a2 ms" },
        { "Slug test", 2, "", false, false, "T S rc ks Ss ms" },
        { "Slug test", 0, "", false, false, "T S rc" },
        { "theis", 0, "", false, false, "" },
    };
    for (const auto& c : cases) {
        // A new session for each row keeps the flags of one case out of the next.
        Session s;
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Analysis.BoundaryPosition = c.boundary;
        s.Flags.WellSkin = c.wellSkin;
        s.Flags.FractureSkin = c.fractureSkin;
        // The message leaves out the skin flags; rows that differ only in them are told apart by
        // the expected text.
        EXPECT_EQ(Names(InverseParamMembers(s)), c.members)
            << c.key << " " << c.variant << " " << c.boundary;
    }
}

TEST(InverseParamVector, ReadsInOrderAndIgnoresTrailingItems)
{
    quelmora::testing::TempFolder app;
    Session s;
    s.Folders.AppFolder = app.path();
    s.Analysis.SchemeKey = "Constant head";
    s.Params.Transmissivity = 50.0f;
    // With the variant left at its default this scheme reads only "a", so 1234.5 goes to
    // Diffusivity and 99 and 98 are left over without an error.
    app.Write("input.atu", " 1234.5\r\n 99\r\n 98\r\n");
    zirk::ReadInverseParamVector(s);
    EXPECT_EQ(s.Params.Diffusivity, 1234.5f);
    EXPECT_EQ(s.Params.Transmissivity, 50.0f); // not estimated: kept

    // The same session now needs two values, T and a, but the file holds one. T comes first, so
    // finding it still at 50 and not 200 shows that nothing is stored until the whole list has
    // been read.
    s.Analysis.SchemeKey = "Theis";
    app.Write("input.atu", " 200\r\n");
    EXPECT_THROW(zirk::ReadInverseParamVector(s), text::FileError);
    EXPECT_EQ(s.Params.Transmissivity, 50.0f); // a short file changes nothing
}

// The angle of "Theis" 5 and "Leaky" 3 is read when the file holds it; a file with only the
// other items keeps the angle of "param.at".
TEST(InverseParamVector, AngleOnlyWhenTheFileHoldsIt)
{
    quelmora::testing::TempFolder app;
    const struct
    {
        const char* key;
        int variant;
        const char* file;
        // Expected ExtraParam after the read: 30 where the file stops before the angle, otherwise
        // the file's last item.
        float angle;
    } cases[] = {
        { "Theis", 5, " 100\r\n 2\r\n .001\r\n", 30.0f },
        { "Theis", 5, " 100\r\n 2\r\n .001\r\n 45\r\n", 45.0f },
        { "Leaky", 3, " 100\r\n 2\r\n .001\r\n 500\r\n", 30.0f },
        { "Leaky", 3, " 100\r\n 2\r\n .001\r\n 500\r\n 60\r\n", 60.0f },
    };
    for (const auto& c : cases) {
        Session s;
        s.Folders.AppFolder = app.path();
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        // Set before the read so that a kept angle can be told from a replaced one: for "Theis" 5,
        // three items leave 30 and a fourth, 45, overwrites it.
        s.Params.ExtraParam = 30.0f;
        app.Write("input.atu", c.file);
        zirk::ReadInverseParamVector(s);
        EXPECT_EQ(s.Params.Transmissivity, 100.0f) << c.key << " " << c.file;
        // The comparison is exact, so the text .001 must be read as the same float as the literal.
        EXPECT_EQ(s.Params.Storativity, .001f) << c.key;
        EXPECT_EQ(s.Params.ExtraParam, c.angle) << c.key << " " << c.file;
    }
    // Without S the file is still short.
    Session s;
    s.Folders.AppFolder = app.path();
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.SchemeVariant = 5;
    app.Write("input.atu", " 100\r\n 2\r\n");
    // Only the closing angle may be absent; a missing item before it is an error.
    EXPECT_THROW(zirk::ReadInverseParamVector(s), text::FileError);
}
