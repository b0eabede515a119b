// The engineering tools' tables and formulas: every factor table round-trips, independent
// conversion values, the temperature and API rules, the function calculator's boxes (spot values
// of each branch and marker, and W(u), W(u, b) and the Bessel functions against the reference
// tables of the core's tests and the standard library), the parameter formulas and the
// reference-table reader.

#include "app/tools/funccalc.h"
#include "app/tools/paramcalc.h"
#include "app/tools/reftables.h"
#include "app/tools/unittables.h"
#include "core/text/numbertext.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace quelmora;
using namespace quelmora::tools;
using quelmora::testing::TempFolder;

namespace {

// Reads a shown text back with the program's own number reader, so the numeric checks compare the
// rounded digits a user sees and their tolerances have to allow for that rounding.
double Num(const std::string& text) { return text::TypedNumber(text); }

// Turns the name and text pairs into a map, so that a check can pick a box by name. Looking up a
// name that is not there with [] gives an empty text, which fails against a non-empty expected one
// instead of stopping the test.
std::map<std::string, std::string> Boxes(const BoxTexts& texts)
{
    return { texts.begin(), texts.end() };
}

// The round-trip test walks this list, so a quantity that is not entered here gets no round-trip
// check. Temperature has offsets as well as factors and is tested through TemperatureTexts.
constexpr Quantity AllQuantities[] = { Quantity::Conductivity, Quantity::Transmissivity,
    Quantity::Permeability, Quantity::Rate, Quantity::Pressure, Quantity::Density,
    Quantity::DynamicViscosity, Quantity::KinematicViscosity, Quantity::Time, Quantity::Length,
    Quantity::Area, Quantity::Volume, Quantity::Mass };

TEST(UnitTables, EveryUnitConvertsToEveryOtherAndBack)
{
    for (Quantity q : AllQuantities) {
        const std::vector<double> f = UnitFactors(q);
        // A mismatch ends the test at once, because the indexes that follow are taken from the
        // size of f and are used on the converted texts too.
        ASSERT_EQ(f.size(), UnitCaptions(q).size()) << static_cast<int>(q);
        // The first unit of a quantity is the one the other factors refer to, hence exactly 1.
        EXPECT_EQ(f[0], 1.0);
        for (size_t s = 0; s < f.size(); ++s) {
            // The API index is left out as a starting unit only; the inner loop still converts to
            // it and back.
            if (q == Quantity::Density && s == ApiIndex)
                continue; // the API box has its own, non-linear rule
            const auto texts = ConvertUnitTexts(q, 1.0, static_cast<int>(s));
            EXPECT_EQ(texts[s], "1");
            for (size_t i = 0; i < f.size(); ++i) {
                // The way back starts from the shown text of seven significant digits, which
                // is off by up to half a unit of its last digit (5e-7 relative at most).
                const auto back = ConvertUnitTexts(q, Num(texts[i]), static_cast<int>(i));
                // For example, 1 of conductivity unit 0 shows as 0.04166667 in unit 1; 24 times
                // that is 1.00000008, well inside the tolerance.
                EXPECT_NEAR(Num(back[s]), 1.0, 6e-7)
                    << static_cast<int>(q) << ": " << s << " -> " << i << " -> " << s;
            }
        }
    }
}

TEST(UnitTables, IndependentValues)
{
    struct Case
    {
        Quantity q;
        // Source and box are positions in the quantity's unit order, the same order as UnitFactors
        // and UnitCaptions. Inserting or moving a unit shifts them, and these rows must then be
        // renumbered.
        int source;
        int box;
        // Compared as text, so the number of digits and the number format are checked along with
        // the value.
        const char* expected;
    };
    // Each row converts the value 1. Rows with the same source support each other: length unit 6
    // is 0.3048 of unit 0, 12 of unit 5 and 0.3333333 of unit 7, the ratios of a foot to the
    // metre, the inch and the yard.
    const Case cases[] = {
        { Quantity::Conductivity, 0, 1, "0.04166667" },
        { Quantity::Conductivity, 0, 4, "100" },
        { Quantity::Conductivity, 0, 8, "1000" },
        { Quantity::Conductivity, 0, 12, "3.28084" },
        { Quantity::Pressure, 1, 0, "101325" },
        { Quantity::Pressure, 1, 2, "1.01325" },
        { Quantity::Pressure, 1, 5, "14.69595" },
        { Quantity::Pressure, 1, 8, "760" },
        { Quantity::Rate, 0, 4, "1000" },
        { Quantity::Rate, 0, 8, "1000" },
        { Quantity::Length, 6, 0, "0.3048" },
        { Quantity::Length, 6, 5, "12" },
        { Quantity::Length, 6, 7, "0.3333333" },
        { Quantity::Area, 9, 6, "43560" },
        { Quantity::Area, 9, 7, "4840" },
        { Quantity::Area, 9, 10, "0.4046856" },
        { Quantity::Area, 8, 9, "640" },
        { Quantity::Mass, 5, 0, "0.4535924" },
        { Quantity::Mass, 5, 6, "16" },
        { Quantity::Mass, 4, 0, "100" },
        { Quantity::Volume, 7, 6, "27" },
        { Quantity::Volume, 7, 0, "0.7645549" },
        { Quantity::Volume, 8, 11, "8" },
        { Quantity::Volume, 8, 10, "4" },
        { Quantity::Time, 5, 0, "365.2425" },
        { Quantity::Time, 0, 3, "86400" },
        { Quantity::Permeability, 4, 2, "0.9869233" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertUnitTexts(c.q, 1.0, c.source)[static_cast<size_t>(c.box)], c.expected)
            << static_cast<int>(c.q) << " from " << c.source << " box " << c.box;
}

// A product of infinity and 0 is what would give a nan here. Sources 0 and 8 lie on either side of
// the density, so it is tried in both directions of the conversion.
TEST(UnitTables, RateWithExtremeDensitiesNeverShowsNan)
{
    // A density typed as 1E-320 or beyond the range of double makes the mass factors infinite
    // or 0: those boxes say they overflowed instead of showing "nan".
    for (double density : { 1e-320, HUGE_VAL, 1e300 })
        for (int source : { 0, 8 })
            for (const std::string& t : ConvertUnitTexts(Quantity::Rate, 1e20, source, density))
                EXPECT_EQ(t.find("nan"), std::string::npos) << density << " " << source;
    // 1e20 times a density of 1e300 is about 1e320, beyond the largest double (about 1.8e308).
    EXPECT_EQ(ConvertUnitTexts(Quantity::Rate, 1e20, 0, 1e300)[8], "inf");
    // About 1e50 still fits a double but not a float, whose limit is about 3.4e38, so the overflow
    // shows when the text is made.
    EXPECT_EQ(ConvertUnitTexts(Quantity::Rate, 1e20, 0, 1e30)[8], "inf"); // beyond single
}

TEST(UnitTables, DensityAndDegreesApi)
{
    // Degrees API follow 141.5 / d - 131.5 with d in g/cm3: 141.5 / 1 - 131.5 = 10.
    auto fromGrams = DensityTexts(1, 1);
    EXPECT_EQ(fromGrams[0], "1000");
    EXPECT_EQ(fromGrams[1], "1");
    EXPECT_EQ(fromGrams[ApiIndex], "10");
    // The same rule turned round: 141.5 / (10 + 131.5) = 1.
    auto fromApi = DensityTexts(10, ApiIndex);
    EXPECT_EQ(fromApi[1], "1");
    EXPECT_EQ(fromApi[0], "1000");
    EXPECT_EQ(fromApi[ApiIndex], "10");
    // 0 is a valid API degree and not a missing value: 141.5 / 131.5 = 1.076046.
    EXPECT_EQ(DensityTexts(0, ApiIndex)[1], "1.076046");
    // 0 g/cm3 has no API degree: the box keeps the proportional value.
    EXPECT_EQ(DensityTexts(0, 0)[ApiIndex], "0");
}

TEST(UnitTables, Temperatures)
{
    using V = std::vector<std::string>;
    // The boxes hold Celsius, Kelvin, Fahrenheit, Réaumur and Rankine in this order: 100 * 1.8 +
    // 32 = 212, 100 * 0.8 = 80 and 373.15 * 1.8 = 671.67.
    EXPECT_EQ(TemperatureTexts(100, 0), (V { "100", "373.15", "212", "80", "671.67" }));
    // Absolute zero gives 0 on both absolute scales, which checks the offsets without help from
    // the scale factors.
    EXPECT_EQ(TemperatureTexts(0, 1), (V { "-273.15", "0", "-459.67", "-218.52", "0" }));
    EXPECT_EQ(TemperatureTexts(212, 2)[0], "100");
    EXPECT_EQ(TemperatureTexts(80, 3)[0], "100");
    EXPECT_EQ(TemperatureTexts(671.67, 4)[0], "100");
}

// --- function calculator

struct E1Row
{
    double u;
    double e1;
};
// The included file supplies the rows of this initialiser, so the member order of E1Row has to
// match its columns.
const E1Row E1Table[] = {
#include "tests/core/solutions/e1_reference.inc"
};

// This type and SlugReference must be declared before the include below, which defines LeakyTable
// and SlugTable with them.
struct LeakyReference
{
    float u;
    float b;
    double value;
};
struct SlugReference
{
    // Beta comes before alpha, the order in which CooperText takes them.
    float beta;
    float alpha;
    double value;
};
#include "tests/core/solutions/leaky_reference.inc"

TEST(FunctionCalculator, WellFunctionsAgainstReferenceTables)
{
    Session session;
    for (const E1Row& row : E1Table) {
        const float u = static_cast<float>(row.u);
        // The allowed error changes form at u = 1: absolute below it, and from there on
        // proportional to exp(-u) / u, the size of W(u) itself. At u = 10 it is 5e-5 * 4.54e-5 /
        // 10, about 2.3e-10, where a fixed bound of 2.4e-7 would say little about a value near
        // 4e-6.
        const double bound = u < 1.0f ? 2.4e-7 : 5e-5 * std::exp(-row.u) / row.u;
        EXPECT_NEAR(Num(WuText(session, u)), row.e1, bound + 1e-14 * row.e1) << row.u;
    }
    for (const LeakyReference& row : LeakyTable)
        EXPECT_NEAR(Num(WubText(session, row.u, row.b)), row.value, 1e-7) << row.u << " " << row.b;
    for (const SlugReference& row : SlugTable)
        EXPECT_NEAR(Num(CooperText(session, row.beta, row.alpha)), row.value, 1e-5 * row.value)
            << row.beta << " " << row.alpha;
    // 0.2194 is a four-digit table value, so half a unit of its last digit is allowed.
    EXPECT_NEAR(Num(WuText(session, 1)), 0.2194, 5e-5);
    // With b = 0 there is no leakage and W(u, b) must become W(u). This ties the two separate
    // calculations together.
    EXPECT_NEAR(Num(WubText(session, 0.5f, 0)), Num(WuText(session, 0.5f)), 1e-6);
}

TEST(FunctionCalculator, DomainsOfTheTwoArgumentFunctions)
{
    Session session;
    EXPECT_EQ(WuText(session, 0), DomainError);
    EXPECT_EQ(WubText(session, 1, -1), DomainError);
    EXPECT_EQ(MubText(session, 1, 0), DomainError);
    EXPECT_EQ(BoultonText(session, 0, 1), DomainError);
    EXPECT_EQ(BigWellText(session, 1, 0), DomainError);
    // A first argument of 0 gives 1 whatever the second is, so it has to be decided before the
    // second is rejected: (0, 0) is 1 while (1, 0) is a domain error.
    EXPECT_EQ(CooperText(session, 0, 0), "1");
    EXPECT_EQ(CooperText(session, 0, 5), "1");
    EXPECT_EQ(CooperText(session, 1, 0), DomainError);
    // M(u, b) for a b so small that its thresholds leave the range of single precision: a
    // marker, never "nan" and never an end of the program.
    for (float b : { 1e-20f, 1e-30f, 1e-38f }) {
        const std::string m = MubText(session, 1e-3f, b);
        EXPECT_EQ(m.find("nan"), std::string::npos) << b;
        // An empty box would pass the search for "nan", so some text is required as well.
        EXPECT_FALSE(m.empty());
    }
    // These two lines check just that a positive number comes out, not its value.
    EXPECT_GT(Num(BoultonText(session, 1, 1)), 0);
    EXPECT_GT(Num(BigWellText(session, 1, 1)), 0);
}

TEST(FunctionCalculator, ErfAndBesselTabs)
{
    auto erf = Boxes(ErfTexts(0));
    EXPECT_EQ(erf["T_erf"], "0");
    EXPECT_EQ(erf["T_erfc"], "1");
    // The index in the box name is one more than the order of the repeated integral of erfc. Index
    // 1 is erfc itself, 1 at zero; index 0 is its negative derivative, 2 / sqrt(pi) = 1.128379;
    // index 2 is the first integral, 1 / sqrt(pi) = 0.5642.
    EXPECT_EQ(erf["T_ierfc(1)"], "1");
    EXPECT_NEAR(Num(erf["T_ierfc(0)"]), 1.128379, 1e-6);
    EXPECT_NEAR(Num(erf["T_ierfc(2)"]), 0.5642, 1e-4);

    auto b0 = Boxes(BesselTexts(0));
    EXPECT_EQ(b0["T_bJ0"], "1");
    EXPECT_EQ(b0["T_bI0"], "1");
    // Y and K are unbounded at 0. The marker is "Inf" with a capital, unlike the "inf" of an
    // overflowing number, and the comparison is case-sensitive.
    for (const char* name : { "T_bY0", "T_bY1", "T_bK0", "T_bK1" })
        EXPECT_EQ(b0[name], "Inf") << name;
    // 708 and 709 lie on either side of the switch to the markers. exp(709) is about 8.2e307,
    // close to the largest double.
    auto b708 = Boxes(BesselTexts(708));
    EXPECT_EQ(b708["T_bI0"], "1E+300");
    EXPECT_EQ(b708["T_bK1"], "0");
    auto b709 = Boxes(BesselTexts(709));
    EXPECT_EQ(b709["T_bI1"], "Inf");
    EXPECT_EQ(b709["T_bK0"], "0");
    // K1(x) is close to 1 / x for small x, so 1e-309 would need 1e309, more than a double holds,
    // although the argument itself is not 0.
    EXPECT_EQ(Boxes(BesselTexts(1e-309))["T_bK1"], "Inf");

    // Steps by a factor, so 14 points from 0.05 to about 49.5 cover small and large arguments
    // alike.
    for (double x = 0.05; x < 60; x *= 1.7) {
        auto b = Boxes(BesselTexts(x));
        EXPECT_NEAR(Num(b["T_bJ0"]), std::cyl_bessel_j(0.0, x), 1e-7) << x;
        EXPECT_NEAR(Num(b["T_bJ1"]), std::cyl_bessel_j(1.0, x), 1e-7) << x;
        EXPECT_NEAR(Num(b["T_bY0"]), std::cyl_neumann(0.0, x), 1.5e-7) << x;
        // Y1 grows like 1 / x towards 0, and the tolerance grows with it: 3e-6 at x = 0.05, where
        // Y1 is about -12.8.
        EXPECT_NEAR(Num(b["T_bY1"]), std::cyl_neumann(1.0, x), 1.5e-7 / std::min(x, 1.0)) << x;
        const double i0 = std::cyl_bessel_i(0.0, x);
        const double k1 = std::cyl_bessel_k(1.0, x);
        EXPECT_NEAR(Num(b["T_bI0"]), i0, 5e-7 * i0) << x;
        // Scaled by I0, which is at least 1. I1 goes to 0 with x, and a tolerance relative to I1
        // itself would become too strict there.
        EXPECT_NEAR(Num(b["T_bI1"]), std::cyl_bessel_i(1.0, x), 5e-7 * i0) << x;
        // K1 is larger than K0 for positive x, so it serves as the scale for both.
        EXPECT_NEAR(Num(b["T_bK0"]), std::cyl_bessel_k(0.0, x), 5e-7 * k1) << x;
        EXPECT_NEAR(Num(b["T_bK1"]), k1, 5e-7 * k1) << x;
    }
}

TEST(FunctionCalculator, LogarithmTab)
{
    struct Case
    {
        double u;
        const char* box;
        const char* expected;
    };
    // The limits follow the range of a double: 10^308 fits and 10^309 does not, and pi^621 is
    // about 5e308. A divisor of 0 is a domain error, but 1 / 1e-309 has a valid divisor and merely
    // overflows, so it shows "inf" with its sign.
    const Case cases[] = {
        { 0, "T_ln", DomainError },
        { 0, "T_lg", DomainError },
        { 0, "T_inv", DomainError },
        { 0, "T_10", "1" },
        { 0, "T_piu", "1" },
        { 308, "T_10", "1E+308" },
        { 309, "T_10", DomainError },
        { 621, "T_piu", DomainError },
        { 1, "T_ln", "0" },
        { -709, "T_exp_", DomainError },
        { 709, "T_exp", DomainError },
        { -1, "T_sqr", DomainError },
        { 1e-309, "T_inv", "inf" },
        { -1e-309, "T_inv", "-inf" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Boxes(LogTexts(c.u))[c.box], c.expected) << c.u << " " << c.box;
}

TEST(FunctionCalculator, TrigonometricTab)
{
    // The two sessions differ in the angle unit alone. The rows below keep pointers to them, so
    // both must outlive the table.
    Session degrees;
    degrees.AngleInDegrees = true;
    Session radians;
    radians.AngleInDegrees = false;
    struct Case
    {
        const Session* session;
        double u;
        const char* box;
        const char* expected;
    };
    const std::string err = DomainError;
    // The angle unit applies to the argument of the direct functions and to the result of the
    // inverse ones. With 90 in degrees, sin is 1, but arctan takes 90 as a plain number: 1.559685
    // radians, shown as 89.3634. The cosine of 90 degrees counts as exactly 0, so tan and sec are
    // domain errors and not huge numbers.
    const Case cases[] = {
        { &radians, 1, "T_sin", "0.841471" },
        { &radians, 1, "T_grad", "57.29578" },
        { &radians, 1, "T_rad", "1" },
        { &degrees, 90, "T_sin", "1" },
        { &degrees, 90, "T_cos", "0" },
        { &degrees, 90, "T_tan", DomainError },
        { &degrees, 90, "T_sec", DomainError },
        { &degrees, 90, "T_cotan", "0" },
        { &degrees, 90, "T_cosec", "1" },
        { &degrees, 90, "T_arcsin", DomainError },
        { &degrees, 90, "T_arctan", "89.3634" },
        { &degrees, 90, "T_grad", "90" },
        { &degrees, 90, "T_rad", "1.570796" },
        { &degrees, -1, "T_arcsin", "-90" },
        { &degrees, -1, "T_arccos", "180" },
        { &degrees, -1, "T_arccotan", "135" },
        { &degrees, -1, "T_arcsec", DomainError },
        { &degrees, -1, "T_arccosec", DomainError },
        { &radians, -0.5, "T_arcsin", "-0.5235988" },
        { &radians, -0.5, "T_arccos", "2.094395" },
        { &radians, 0.5, "T_arcsin", "0.5235988" },
        { &radians, 0.5, "T_arccos", "1.047198" },
        { &radians, 1, "T_arcsec", "0" },
        { &radians, 1, "T_arccosec", "1.570796" },
        { &radians, 1, "T_arccosh", "0" },
        { &radians, 1, "T_arctanh", DomainError },
        { &radians, 1, "T_arccotanh", DomainError },
        { &radians, 1, "T_arcsech", DomainError },
        { &degrees, 0, "T_arccotan", "90" },
        { &radians, 0, "T_arccotan", "1.570796" },
        { &radians, -1e9, "T_arcsinh", DomainError },
        // Reciprocals beyond the range of single precision overflow, they do not fail.
        { &radians, 1e-40, "T_cosec", "inf" },
        { &radians, 1e-40, "T_cotan", "inf" },
        { &radians, -1e-40, "T_cosec", "-inf" },
        // sinh and tanh of so small an argument are 0 in double precision: a zero divisor.
        { &radians, 1e-40, "T_cosech", DomainError },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Boxes(TrigTexts(*c.session, c.u))[c.box], c.expected)
            << c.u << " " << c.box << (c.session == &degrees ? " degrees" : " radians");

    for (double u : { 90.0, -90.0 }) {
        auto t = Boxes(TrigTexts(radians, u));
        EXPECT_EQ(t["T_sinh"], "inf");
        // cosh(90) is about 6.1e38: within a double, but beyond the single precision of the shown
        // text.
        EXPECT_EQ(t["T_cosh"], "inf");
        EXPECT_EQ(t["T_tanh"], "1");
        EXPECT_EQ(t["T_cotanh"], "1");
        EXPECT_EQ(t["T_sech"], "0");
        EXPECT_EQ(t["T_cosech"], "0");
    }
    auto zero = Boxes(TrigTexts(radians, 0));
    // At 0 these functions have a pole or are not defined, so each must give the marker.
    for (const char* name : { "T_cotan", "T_cosec", "T_cotanh", "T_cosech", "T_arccosh",
             "T_arccotanh", "T_arcsech", "T_arccosech" })
        EXPECT_EQ(zero[name], err) << name;
    // The square of 1e-300 is 0 in double precision, which makes 0 / 0 an easy mistake in such
    // formulas; the boxes may show a number or a marker, but not "nan".
    for (const auto& [name, text] : TrigTexts(radians, 1e-300))
        EXPECT_EQ(text.find("nan"), std::string::npos) << name;
}

// --- parameter calculator

TEST(ParameterCalculator, Formulas)
{
    // ResultText shows this text in place of a result that is missing or does not fit single
    // precision.
    const std::string e = "Error";
    // sqrt(100 * 10 / 0.01) = sqrt(100000) = 316.2278.
    EXPECT_EQ(ResultText(LeakageFactor(100, 0.01, 10), e), "316.2278");
    // The conductances of the two layers add up: 0.01 / 10 + 0.001 / 20 = 0.00105, and sqrt(100 /
    // 0.00105) = 308.6067.
    EXPECT_EQ(ResultText(LeakageFactor2(100, 0.01, 10, 0.001, 20), e), "308.6067");
    EXPECT_EQ(ResultText(LeakageFactor(100, 0, 10), e), e);
    EXPECT_EQ(ResultText(LeakageFactor(1e30, 1e-30, 1e20), e), e);
    // A value beyond single precision shows the error, not "inf".
    EXPECT_EQ(ResultText(1e39, e), e);
    EXPECT_EQ(ResultText(AquitardFromLeakage(100, 10, 200), e), "0.025");
    // The inverse of LeakageFactor2: (100 / 200^2 - 0.01 / 10) * 20 = (0.0025 - 0.001) * 20 =
    // 0.03.
    EXPECT_EQ(ResultText(SecondAquitardFromLeakage(100, 0.01, 10, 20, 200), e), "0.03");
    // With a leakage factor of 400 the first layer alone leaks more than the total allows:
    // (0.000625 - 0.001) * 20 = -0.0075. The function returns the negative value, so a caller has
    // to check the sign.
    EXPECT_LT(*SecondAquitardFromLeakage(100, 0.01, 10, 20, 400), 0);
    EXPECT_EQ(ResultText(AquitardFromLeakage(100, 10, 1e-30), e), e);
    EXPECT_EQ(ResultText(Diffusivity(10, 1e-4), e), "100000");
    EXPECT_EQ(ResultText(Diffusivity(10, 0), e), e);
    // With x = sqrt(100 * 20 / 0.1) = 141.42, the result is x * coth(5 / x), about 20000 / 5 + 5 /
    // 3 = 4001.667.
    EXPECT_EQ(ResultText(RiverResistance(100, 0.1, 5, 20, false), e), "4001.667");
    // The flag halves the width: 20000 / 2.5 + 2.5 / 3 = 8000.833.
    EXPECT_EQ(ResultText(RiverResistance(100, 0.1, 5, 20, true), e), "8000.833");
    EXPECT_EQ(ResultText(RiverResistance(100, 0, 5, 20, false), e), e);
    EXPECT_EQ(ResultText(RiverResistance(100, 0.1, 50000, 20, false), e), e);
    EXPECT_EQ(ResultText(RiverResistance(100, 0.1, 1e-30, 20, false), e), e);
    // 1e-4 / (1000 * 9.81) - 0.2 * 4.4e-10 = 1.010568e-8, divided by 1 - 0.2, gives 1.26321e-8. A
    // porosity of 1 would make that divisor 0, hence the error expected below.
    const auto ac = CompressibilityFromStorage(0.2, 1000, 9.81, 4.4e-10, 1e-4);
    EXPECT_EQ(ResultText(ac, e), "1.26321E-08");
    EXPECT_EQ(ResultText(0.8 * Num(ResultText(ac, e)), e), "1.010568E-08");
    EXPECT_EQ(ResultText(CompressibilityFromStorage(1, 1000, 9.81, 4.4e-10, 1e-4), e), e);
    EXPECT_NEAR(StorageFromCompressibility(0.2, 1000, 9.81, 4.4e-10, *ac), 1e-4, 1e-12);
    // 0.001 / (1000 * 9.81) / 86400 = 1.179824e-12; the 86400 turns days into seconds.
    const auto f = PermeabilityFactor(0.001, 1000, 9.81, false);
    EXPECT_EQ(ResultText(f, e), "1.179824E-12");
    EXPECT_EQ(ResultText(DarcyFromSquareMetres(Num(ResultText(f, e))), e), "1.195457");
    // With the flag set the viscosity is kinematic, so the density is not used and may be 0.
    EXPECT_EQ(ResultText(PermeabilityFactor(1e-6, 0, 9.81, true), e), "1.179824E-12");
    EXPECT_EQ(ResultText(PermeabilityFactor(0.001, 1000, 0, false), e), e);
    // 3 * 1 / (0.01 * 20) = 15.
    EXPECT_EQ(ResultText(DelayIndexBoulton(1, 0.01, 20), e), "15");
    EXPECT_EQ(ResultText(DelayIndexNeuman(1, 1, 0.01, 20, 15), e), "16.02715");
    EXPECT_EQ(ResultText(DelayIndexBoulton(1, 0.01, 1), e), "300");
    EXPECT_EQ(ResultText(DelayIndexNeuman(1, 1, 0.01, 1, 1000), e), e);
    EXPECT_EQ(ResultText(DelayIndexBoulton(1e30, 1e-30, 1e-30), e), e);
    EXPECT_EQ(ResultText(WaterDensity(30), e), "1021");
    EXPECT_EQ(ResultText(WaterDensity(1e300), e), e);
}

TEST(ParameterCalculator, RangeCheck)
{
    // A number above the upper limit is replaced by that limit and a negative one by 0, while text
    // that is not a number comes back as typed.
    EXPECT_EQ(CheckParamText("5E40"), "1E+30");
    EXPECT_EQ(CheckParamText("-3"), "0");
    EXPECT_EQ(CheckParamText("abc"), "abc");
    EXPECT_EQ(CheckParamText("1E+999"), "0");
    EXPECT_EQ(CheckParamText("1,5"), "1,5");
}

// --- reference tables

TEST(ReferenceTables, TitlesStopAtTheFirstGapAndBadFilesGiveEmptyTables)
{
    TempFolder folder;
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. Binary mode keeps the line ends exactly as given. The name is appended
        // directly, so path() has to end with a separator.
        std::ofstream(folder.path() + name, std::ios::binary) << text;
    };
    // A table is a title, a row count and then two lines per row, name and value. This one has
    // Windows line ends, which must not remain in the texts read.
    write("k1", "First\r\n2\r\nSand\r\n1 - 10\r\nClay\r\n1E-5\r\n");
    write("k2", "Second\n1\nGravel\n100\nignored\n");
    write("k4", "Fourth\n1\nx\ny\n");
    // There is no k3, so the search ends after k2 and k4 is not listed.
    EXPECT_EQ(
        ReferenceTitles(folder.path(), "k"), (std::vector<std::string> { "First", "Second" }));
    EXPECT_TRUE(ReferenceTitles(folder.path(), "S").empty());

    const ReferenceTable k1 = ReadReferenceTable(folder.path() + "k1");
    ASSERT_EQ(k1.Rows.size(), 2u);
    EXPECT_EQ(k1.Rows[1], (std::pair<std::string, std::string> { "Clay", "1E-5" }));
    EXPECT_EQ(ReadReferenceTable(folder.path() + "k2").Rows.size(), 1u);

    // Windows-1251 text is read as such.
    EXPECT_EQ(ParseReferenceTable("\xcf\xe5\xf1\xee\xea\n1\n\xcf\n1\n").Title, "Песок");
    // A count that is zero, negative, not a number or larger than the rows present gives no rows
    // at all. With 3 announced and one and a half present, the complete row is dropped too.
    for (const char* bad :
        { "", "T", "T\n0\n", "T\n-2\nx\ny\n", "T\n3\na\n1\nb\n", "T\nabc\n", "T\n40000\na\n1\n" })
        EXPECT_TRUE(ParseReferenceTable(bad).Rows.empty()) << bad;
    EXPECT_TRUE(ReadReferenceTable(folder.path() + "missing").Rows.empty());
}

TEST(ReferenceTables, RowLinesOfLongRockNames)
{
    struct Case
    {
        double text;
        double column;
        int lines;
    };
    // 1.7 column widths need 3 lines, one more than plain rounding up gives, while an exact fit
    // stays on one line. A column of width 0 must give 1 line and not a division by zero.
    const Case cases[] = { { 5400, 5000, 2 }, { 1.1, 1, 2 }, { 1.7, 1, 3 }, { 0.9, 1, 1 },
        { 1, 1, 1 }, { 100, 0, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(ReferenceRowLines(c.text, c.column), c.lines) << c.text << " / " << c.column;
}

} // namespace
