/*
 * Checks the text that lists a session's aquifer parameters as "name = value" lines with their
 * units. The main test takes its cases from a table: each row fills a new Session over common
 * sample values, and the whole text is compared. Scheme key, method and variant choose the lines,
 * and flags, plot, treatment and language can alter them. Two smaller tests cover the casing lines
 * on their own and number output under a locale with a decimal comma.
 */
#include "core/testdata/paramlist.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale>
#include <string>
#include <vector>

using namespace quelmora;

namespace {

// Distinct values, so that each line shows which parameter it took.
AquiferParams SampleParams()
{
    AquiferParams p;
    // One field serves several labels. This one is expected as T, Tx, T1, k, kr or k(fr), in
    // m2/day or m/day, depending on the scheme.
    p.Transmissivity = 150.0f;
    // Shown as kz beside kr, but as Ty beside Tx for Theis variant 5.
    p.VerticalConductivity = 0.5f;
    p.Diffusivity = 25000.0f;
    // Small values are expected in exponent form with a capital E and two exponent digits:
    // 2.5E-05.
    p.Storativity = 2.5e-5f;
    p.SpecificYield = 0.15f;
    // Expected as B or B1 for the leaky schemes and as dL for River.
    p.LeakageFactor = 800.0f;
    p.Transmissivity2 = 40.0f;
    p.Diffusivity2 = 1200.0f;
    // Expected as S2, as Ss(bl) for Fracture, and as Ss for Unconf variant 8. The value 3e-4 still
    // prints in plain form, 0.0003.
    p.Storativity2 = 3e-4f;
    // Besides B2, this supplies m(bl) and Lf for Fracture and B for River.
    p.LeakageFactor2 = 60.0f;
    p.AquitardConductivity = 0.002f;
    p.AquitardStorage = 0.001f;
    p.Aquitard2Conductivity = 0.004f;
    // Expected as S'' for Multilayers, a' for LeakyCapasity variant 8 and m(fr_skin) for Fracture.
    p.Aquitard2Storage = 0.003f;
    p.CasingRadius = 0.1f;
    p.SkinConductivity = 2.0f;
    // Also the source of the R line for HeteroLine variant 4 and Constant head variant 5.
    p.SkinThickness = 0.05f;
    // Its label and unit depend on the scheme: Alfa or Teta in degrees, or b, mp or zf in metres.
    p.ExtraParam = 30.0f;
    p.SkinStorage = 1e-5f;
    // Equals 150 + 40 here, but it is a field of its own that the listing prints as stored, so it
    // must be set along with the two parts.
    p.TransmissivitySum = 190.0f;
    return p;
}

// Puts a line break between lines but none before the first or after the last, as the listing is
// expected to do. An empty list gives an empty string, which is how the rows without lines expect
// no text at all.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// One row of the table: the inputs to put into a Session and the lines expected from it. The
// defaults describe a plain English, anisotropic case without skin, so a row names only what
// differs.
struct Case
{
    const char* key;
    // With the other inputs at their defaults, Theis expects T alone for HLine, but T and a for
    // Line.
    const char* method = "";
    // Selects the set of lines within a scheme and method. Under Podbor, Theis variant 5 expects
    // Tx, Ty, S and Alfa, while Unconf variant 13 and TwoUnconf variant 3 expect nothing.
    int variant = 0;
    // When false, units change to Russian, as in "м2/сут" for "m2/day", while the labels before
    // the equals sign stay the same.
    bool english = true;
    // When set, a single k replaces the kr and kz pair: Point lists kr, kz and az, but the
    // isotropic Point-II lists k and a.
    bool isotropic = false;
    // Does not act alone. Theis variant 1 with it set expects rc, k(skin) and m(skin), yet variant
    // 4 expects only rc, and Slug test variant 2 lists skin values with the flag clear.
    bool wellSkin = false;
    // Matters for some variants only: Fracture variant 0 ends with k(fr_skin) and m(fr_skin),
    // while variant 2 has the flag set and expects neither.
    bool fractureSkin = false;
    // Can drop the a line. Theis-I by Line expects T and a on "s - lg(t')" with treatment 1, but
    // only T on "s - lg(r')" with treatment 0.
    const char* plot = "s - lg(t)";
    // Works together with the well count, rate kind and plot: Theis by Line loses its a line with
    // treatment 1 and "Multi", and also with treatment 4, "Var" and the t - t0 plot.
    int treatment = 0;
    const char* wellCount = "Single";
    const char* rateKind = "Const";
    // Replaces the sample ExtraParam. HorWell variant 1 sets it to 0 and expects no angle line,
    // while HorWell variant 2 keeps 30 and expects "Teta = 30 degree".
    float extra = 30.0f;
    // Expected lines in output order, without line breaks; left empty, it demands empty text.
    std::vector<std::string> lines;
};

} // namespace

TEST(ParamListText, LinesBySchemeMethodAndLanguage)
{
    // Designated initialisers must follow the member order of Case, so a row has to name its
    // fields in that order, and moving a member there breaks rows that use it. Suffixes of the key
    // count too: by Line on the same plot and treatment, Theis-II expects only T, whereas
    // Theis-II-II expects T and a.
    const Case cases[] = {
        { .key = "Leaky", .method = "Bisect", .variant = 5, .lines = { "a = 25000 m2/day" } },
        { .key = "Theis", .method = "HLine", .lines = { "T = 150 m2/day" } },
        { .key = "Theis",
            .method = "Line",
            .treatment = 1,
            .wellCount = "Multi",
            .lines = { "T = 150 m2/day" } },
        { .key = "Theis",
            .method = "Line",
            .plot = "s - lg(t - t0)",
            .treatment = 4,
            .rateKind = "Var",
            .lines = { "T = 150 m2/day" } },
        { .key = "Theis", .method = "Line", .lines = { "T = 150 m2/day", "a = 25000 m2/day" } },
        { .key = "Theis",
            .method = "Podbor",
            .variant = 1,
            .english = false,
            .wellSkin = true,
            .lines = { "T = 150 м2/сут", "a = 25000 м2/сут", "rc = 0.1 м", "k(skin) = 2 м/сут",
                "m(skin) = 0.05 м" } },
        { .key = "Theis",
            .method = "Podbor",
            .variant = 4,
            .wellSkin = true,
            .lines = { "T = 150 m2/day", "a = 25000 m2/day", "rc = 0.1 m" } },
        { .key = "Theis",
            .method = "Podbor",
            .variant = 5,
            .lines = { "Tx = 150 m2/day", "Ty = 0.5 m2/day", "S = 2.5E-05", "Alfa = 30 degree" } },
        { .key = "Theis-I-I",
            .method = "Line",
            .plot = "s - lg(t')",
            .treatment = 1,
            .lines = { "T = 150 m2/day" } },
        { .key = "Theis-I",
            .method = "Line",
            .plot = "s - lg(t')",
            .treatment = 1,
            .lines = { "T = 150 m2/day", "a = 25000 m2/day" } },
        { .key = "Theis-I", .method = "Line", .plot = "s - lg(r')", .lines = { "T = 150 m2/day" } },
        { .key = "Theis-II",
            .method = "Line",
            .plot = "s - lg(t')",
            .treatment = 1,
            .lines = { "T = 150 m2/day" } },
        { .key = "Theis-II-II",
            .method = "Line",
            .plot = "s - lg(t')",
            .treatment = 1,
            .lines = { "T = 150 m2/day", "a = 25000 m2/day" } },
        { .key = "Theis-I^II", .method = "HLine", .lines = { "T = 150 m2/day" } },
        { .key = "Theis-I-II-II",
            .method = "Type",
            .lines = { "T = 150 m2/day", "a = 25000 m2/day" } },
        { .key = "Point-I", .method = "HLine", .lines = { "k = 150 m/day" } },
        { .key = "Point",
            .method = "Podbor",
            .lines = { "kr = 150 m/day", "kz = 0.5 m/day", "az = 25000 m2/day" } },
        { .key = "Point-II",
            .method = "Podbor",
            .isotropic = true,
            .lines = { "k = 150 m/day", "a = 25000 m2/day" } },
        { .key = "Line-I",
            .method = "Podbor",
            .variant = 6,
            .isotropic = true,
            .lines = { "k = 150 m/day", "a = 25000 m2/day", "rc = 0.1 m" } },
        { .key = "Line-I-II",
            .method = "Podbor",
            .variant = 7,
            .wellSkin = true,
            .lines = { "kr = 150 m/day", "kz = 0.5 m/day", "ar = 25000 m2/day", "rc = 0.1 m",
                "k(skin) = 2 m/day", "m(skin) = 0.05 m" } },
        { .key = "Line",
            .method = "Podbor",
            .variant = 4,
            .lines = { "kr = 150 m/day", "kz = 0.5 m/day", "az = 25000 m2/day" } },
        { .key = "Unconf",
            .method = "Line",
            .plot = "(s1* - s2*) - lg(t)",
            .lines = { "k = 150 m/day" } },
        { .key = "Unconf-I",
            .method = "Line",
            .treatment = 1,
            .lines = { "k = 150 m/day", "a = 25000 m2/day" } },
        { .key = "Unconf",
            .method = "Podbor",
            .variant = 8,
            .wellSkin = true,
            .lines = { "kr = 150 m/day", "kz = 0.5 m/day", "Ss = 0.0003 1/m", "Sy = 0.15",
                "rc = 0.1 m", "k(skin) = 2 m/day", "m(skin) = 0.05 m" } },
        { .key = "Unconf-II",
            .method = "Podbor",
            .variant = 4,
            .isotropic = true,
            .lines = { "k = 150 m/day", "S = 2.5E-05", "Sy = 0.15" } },
        { .key = "Unconf",
            .method = "Podbor",
            .variant = 12,
            .lines = { "T = 150 m2/day", "S = 2.5E-05", "Sy = 0.15" } },
        { .key = "Unconf", .method = "Podbor", .variant = 13, .lines = {} },
        { .key = "Leaky",
            .method = "Type",
            .plot = "lg(s) - lg(r)",
            .lines = { "T = 150 m2/day", "B = 800 m" } },
        { .key = "Leaky",
            .method = "Podbor",
            .variant = 2,
            .lines = { "T = 150 m2/day", "a = 25000 m2/day", "B = 800 m", "rc = 0.1 m" } },
        { .key = "Leaky-I-II", .method = "HLine", .lines = { "T = 150 m2/day", "B = 800 m" } },
        { .key = "LeakyUnconst", .method = "Line", .lines = { "T1+T2 = 190 m2/day" } },
        { .key = "LeakyUnconst",
            .method = "Podbor",
            .variant = 1,
            .lines = { "T1 = 150 m2/day", "a1 = 25000 m2/day", "T2 = 40 m2/day", "a2 = 1200 m2/day",
                "B1 = 800 m", "B2 = 60 m" } },
        { .key = "LeakyUnconst",
            .method = "Podbor",
            .variant = 2,
            .lines = { "T1 = 150 m2/day", "a = 25000 m2/day", "T2 = 40 m2/day", "B1 = 800 m",
                "B2 = 60 m" } },
        { .key = "LeakyCapasity",
            .method = "Podbor",
            .variant = 4,
            .lines = { "T1 = 150 m2/day", "S1 = 2.5E-05", "B1 = 800 m", "S2 = 0.0003", "B2 = 60 m",
                "S' = 0.001" } },
        { .key = "LeakyCapasity",
            .method = "Podbor",
            .variant = 5,
            .english = false,
            .lines = { "T = 150 м2/сут", "S = 2.5E-05", "k' = 0.002 м/сут", "Ss' = 0.001 1/м" } },
        { .key = "LeakyCapasity",
            .method = "Podbor",
            .variant = 8,
            .lines = { "T = 150 m2/day", "a = 25000 m2/day", "a' = 0.003 m2/day" } },
        { .key = "LeakyLine",
            .method = "Podbor",
            .isotropic = true,
            .lines = { "k = 150 m/day", "S = 2.5E-05", "B = 800 m" } },
        { .key = "TwoUnconf",
            .method = "Podbor",
            .variant = 1,
            .lines
            = { "T = 150 m2/day", "S = 2.5E-05", "S' = 0.001", "Sy = 0.15", "k' = 0.002 m/day" } },
        { .key = "TwoUnconf", .method = "Podbor", .variant = 3, .lines = {} },
        { .key = "Multilayers",
            .method = "Podbor",
            .variant = 1,
            .lines = { "T = 150 m2/day", "S = 2.5E-05", "B1 = 800 m", "B2 = 60 m", "S' = 0.001",
                "S'' = 0.003" } },
        { .key = "Multilayers2",
            .method = "Podbor",
            .variant = 3,
            .wellSkin = true,
            .lines = { "T = 150 m2/day", "S = 2.5E-05", "B = 800 m", "S' = 0.001", "rc = 0.1 m",
                "k(skin) = 2 m/day", "m(skin) = 0.05 m" } },
        { .key = "Multilayers2",
            .method = "Podbor",
            .variant = 4,
            .lines = { "T = 150 m2/day", "S = 2.5E-05", "B = 800 m", "S' = 0.001" } },
        { .key = "HeteroLine",
            .method = "Line",
            .variant = 2,
            .lines = { "(T1+T2)/2 = 190 m2/day" } },
        { .key = "HeteroLine",
            .method = "Line",
            .variant = 1,
            .lines = { "(T1+T2)/2 = 150 m2/day", "a2 = 1200 m2/day" } },
        { .key = "HeteroLine",
            .method = "Podbor",
            .variant = 4,
            .lines = { "T1 = 150 m2/day", "a1 = 25000 m2/day", "T2 = 40 m2/day", "a2 = 1200 m2/day",
                "R = 0.05 m" } },
        { .key = "River",
            .method = "Podbor",
            .variant = 3,
            .lines
            = { "k = 150 m/day", "a = 25000 m2/day", "dL = 800 m", "b = 30 m", "B = 60 m" } },
        { .key = "River",
            .method = "Line",
            .variant = 3,
            .lines = { "T = 150 m2/day", "dL = 800 m" } },
        { .key = "Slope",
            .method = "Podbor",
            .variant = 2,
            .english = false,
            .lines = { "k = 150 м/сут", "a = 25000 м2/сут", "B = 800 м", "Teta = 30 градус" } },
        { .key = "Slope",
            .method = "Podbor",
            .variant = 0,
            .lines = { "k = 150 m/day", "S = 2.5E-05", "mp = 30 m" } },
        { .key = "Fracture",
            .method = "Podbor",
            .variant = 2,
            .fractureSkin = true,
            .lines = { "k(fr) = 150 m/day", "Ss(fr) = 2.5E-05 1/m", "k(bl) = 40 m/day",
                "Ss(bl) = 0.0003 1/m", "m(bl) = 60 m" } },
        { .key = "Fracture",
            .method = "Podbor",
            .variant = 0,
            .wellSkin = true,
            .fractureSkin = true,
            .lines = { "k(fr) = 150 m/day", "Ss(fr) = 2.5E-05 1/m", "k(bl) = 40 m/day",
                "Ss(bl) = 0.0003 1/m", "m(bl) = 60 m", "rc = 0.1 m", "k(skin) = 2 m/day",
                "m(skin) = 0.05 m", "k(fr_skin) = 0.004 m/day", "m(fr_skin) = 0.003 m" } },
        { .key = "Fracture",
            .method = "Podbor",
            .variant = 6,
            .isotropic = true,
            .lines = { "k = 150 m/day", "Ss = 2.5E-05 1/m", "Lf = 60 m", "zf = 30 m" } },
        { .key = "HorWell",
            .method = "Podbor",
            .variant = 1,
            .extra = 0.0f,
            .lines = { "kr = 150 m/day", "kz = 0.5 m/day", "S = 2.5E-05", "Sy = 0.15" } },
        { .key = "HorWell",
            .method = "Podbor",
            .variant = 2,
            .isotropic = true,
            .lines = { "k = 150 m/day", "S = 2.5E-05", "Sy = 0.15", "Teta = 30 degree" } },
        { .key = "HorWell",
            .method = "Podbor",
            .variant = 3,
            .isotropic = true,
            .lines = { "k = 150 m/day", "S = 2.5E-05", "B = 800 m" } },
        { .key = "Constant head",
            .method = "Podbor",
            .variant = 3,
            .lines = { "a = 25000 m2/day", "B = 800 m" } },
        { .key = "Constant head",
            .method = "Podbor",
            .variant = 5,
            .lines = { "T1 = 150 m2/day", "a1 = 25000 m2/day", "T2 = 40 m2/day", "a2 = 1200 m2/day",
                "R = 0.05 m" } },
        { .key = "Slug test", .method = "Line", .lines = { "k = 150 m/day" } },
        { .key = "Slug test",
            .method = "Podbor",
            .variant = 2,
            .lines = { "T = 150 m2/day", "S = 2.5E-05", "rc = 0.1 m", "k(skin) = 2 m/day",
                "S(skin) = 1E-05", "m(skin) = 0.05 m" } },
        { .key = "Line-II-II-(I)", .method = "Podbor", .lines = {} },
    };
    for (const auto& c : cases) {
        // Names the row in a failure message. Some rows share key, method and variant, such as the
        // three for Theis by Line, so the differing text has to tell those apart.
        SCOPED_TRACE(std::string(c.key) + " " + c.method + " " + std::to_string(c.variant));
        // A new Session for each row keeps flags and names of one row from reaching the next.
        Session s;
        s.Params = SampleParams();
        // Must follow the assignment above, which would otherwise put the sample value 30 back.
        s.Params.ExtraParam = c.extra;
        s.IsEnglish = c.english;
        s.Analysis.SchemeKey = c.key;
        s.Analysis.MethodName = c.method;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Analysis.PlotName = c.plot;
        s.Flags.Isotropic = c.isotropic;
        s.Flags.WellSkin = c.wellSkin;
        s.Flags.FractureSkin = c.fractureSkin;
        s.Test.Treatment = static_cast<uint8_t>(c.treatment);
        s.Test.WellCountKind = c.wellCount;
        s.Test.RateKind = c.rateKind;
        // Comparing the whole text checks the order of lines and the absence of extra ones as well
        // as their content.
        EXPECT_EQ(ParamListText(s), Joined(c.lines));
    }
}

// Calls the appending function directly on an empty string. In the table these lines come after
// others and need a break before them; here a leading break would leave an empty first line.
TEST(ParamListText, CasingLinesStartWithoutLineBreak)
{
    Session s;
    s.Params = SampleParams();
    s.Analysis.SchemeKey = "Theis";
    s.Flags.WellSkin = true;
    std::string text;
    AppendCasingAndSkinLines(s, text);
    EXPECT_EQ(text, "rc = 0.1 m\r\nk(skin) = 2 m/day\r\nm(skin) = 0.05 m");
}

namespace {
// A number facet that differs from the standard one only in its decimal sign. Streams created
// while it is in the global locale write 0.5 as 0,5 unless given another locale.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST(ParamListText, DecimalPointWhateverTheLocale)
{
    // The locale owns the facet and deletes it with its last user, so the bare new needs no
    // delete. The former global locale is kept for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string cPrevious = std::setlocale(LC_NUMERIC, nullptr);
    // A C locale with a decimal comma where the machine has one; the stream locale above always.
    for (const char* name : { "de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8" })
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            break;
    Session s;
    // The value needs a fraction: a whole number such as 150 would print alike under both decimal
    // signs and prove nothing.
    s.Params.Transmissivity = 0.5f;
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.MethodName = "HLine";
    const std::string text = ParamListText(s);
    // Both locales belong to the whole process, so they are put back before the check; tests that
    // run later must not inherit the comma.
    std::setlocale(LC_NUMERIC, cPrevious.c_str());
    std::locale::global(previous);
    EXPECT_EQ(text, "T = 0.5 m2/day");
}
