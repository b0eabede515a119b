/*
 * Checks the numbers, box texts and settings files behind the quick windows without opening a
 * window. Most tests run a table of cases through one function and name the failing case or its
 * inputs, so a new case is one more row. The drawdown test recomputes its expected values with the
 * standard library's exponential integral, while the others compare with fixed figures or texts.
 * The two settings tests work on real files in temporary folders, and no test relies on state left
 * by another.
 */
#include "app/quick/confined.h"
#include "app/quick/guardedarith.h"
#include "app/quick/hydraulic.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"
#include "tests/support/tempfolder.h"
#include "tests/support/wholefile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace quelmora;
using namespace quelmora::quick;
using quelmora::testing::ReadWholeFile;

namespace { } // namespace

// The limit is tested on the signed value: 1e15 * 1e16 = 1e31 becomes 0, while -1e32 passes. The
// leakage factor has no such limit: sqrt(10 * 5 * 2 / 1e-30) = 1e16, although the value under the
// root is 1e32. With two aquitards the leakages add up: 200 / (0.1 / 5 + 0.1 / 5) = 5000 under the
// root.
TEST(GuardedArithmetic, LimitsGiveZeroAndSignedValuesPass)
{
    struct Case
    {
        const char* name;
        float got;
        double expected;
    };
    const Case cases[] = {
        { "product", ParamMul(1e10, 1e10f), 1e20 },
        { "product above the limit", ParamMul(1e15, 1e16f), 0 },
        { "negative product unlimited", ParamMul(-1e20, 1e12f), -1e32 },
        { "zero divisor", ParamDiv(5, 0.0f), 0 },
        { "quotient above the limit", ParamDiv(1, 1e-31f), 0 },
        { "tiny divisor within the limit", ParamDiv(1e-10, 1e-35f), 1e25 },
        { "storativity k m / a", ParamMulDiv(1, 1e5, 20.0f), 2e-4 },
        { "mul-div zero divisor", ParamMulDiv(1, 0, 20.0f), 0 },
        { "diffusivity k m / S", ParamMulDiv2(1, 20.0f, 0.001), 2e4 },
        { "mul-div2 above the limit", ParamMulDiv2(1e20, 1e20f, 1), 0 },
        { "leakage factor without upper guard", ParamLeakageFactor(10, 5.0f, 2.0f, 1e-30), 1e16 },
        { "leakage factor at d = 0", ParamLeakageFactor(10, 5.0f, 2.0f, 0), 0 },
        { "leakage factor, negative d", ParamLeakageFactor(10, 5.0f, 2.0f, -1), 0 },
        { "two aquitards", ParamLeakageFactor2(10, 0.1, 0.1, 20, 5, 5), std::sqrt(5000.0) },
        { "two aquitards, no leakage", ParamLeakageFactor2(10, 0, 0, 20, 5, 5), 0 },
    };
    // The tolerance is relative, so a case that expects 0 has tolerance 0 and must return exactly
    // 0.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.expected, std::fabs(c.expected) * 1e-6) << c.name;
    // Thirty points have 29 steps between them, so the ratio is the 29th root of 1 / 0.0001.
    EXPECT_NEAR(GeometricRatio(0.0001f, 1.0f, 30), 1.373824, 1e-6);
    // Floats near 1.37 lie about 1.2e-7 apart, so this bound asks for more than single precision
    // in the result.
    EXPECT_NEAR(GeometricRatio(0.0001f, 1.0f, 30), std::pow(10.0, 4.0 / 29), 1e-8);
}

// The links are T = k m, S = k m / a and Ss = k / a. Typing T = 40 with m = 20 gives k = 2,
// whereas typing S or Ss keeps k and T and solves for a: 20 / 0.001 = 20000. The box being typed
// in is not among the writes, and the order of the writes is part of the comparison.
TEST(HydraulicLinking, EachTypedBoxUpdatesItsDependants)
{
    auto texts = [](std::string k, std::string m, std::string a, std::string t, std::string s,
                     std::string ss) {
        return HydraulicTexts { k, m, a, t, s, ss };
    };
    using enum HydraulicBox;
    struct Case
    {
        const char* name;
        HydraulicTexts before;
        const char* active;
        std::vector<HydraulicWrite> expected;
    };
    const Case cases[] = {
        { "k typed", texts("1", "20", "1e5", "", "", ""), "T_ck",
            { { T, "20" }, { S, "0.0002" }, { Ss, "1E-05" } } },
        { "T typed", texts("1", "20", "100000", "40", "0.0002", "1E-05"), "T_T",
            { { K, "2" }, { S, "0.0004" }, { Ss, "2E-05" } } },
        { "S typed", texts("1", "20", "100000", "20", "0.001", "1E-05"), "T_S",
            { { A, "20000" }, { Ss, "5E-05" } } },
        { "Ss typed", texts("1", "20", "100000", "20", "0.0002", "5E-05"), "T_Ss",
            { { A, "20000" }, { S, "0.001" } } },
        { "m = 0", texts("1", "0", "100000", "20", "0.0002", "1E-05"), "T_cm",
            { { T, "0" }, { S, "0" }, { Ss, "0" } } },
        { "a = 0", texts("1", "20", "0", "20", "0.0002", "1E-05"), "T_ca",
            { { S, "0" }, { Ss, "0" } } },
        { "another box", texts("1", "20", "100000", "20", "0.0002", "1E-05"), "T_cQ", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncHydraulicParams(c.before, c.active), c.expected) << c.name;
    // Filling the boxes at the start takes no active box and gives the same writes as typing k.
    EXPECT_EQ(InitHydraulicParams(texts("1", "20", "1e5", "", "", "")),
        (std::vector<HydraulicWrite> { { T, "20" }, { S, "0.0002" }, { Ss, "1E-05" } }));
}

TEST(ConfinedCalculator, FollowsTheisWithRechargeWithinTheWellFunctionAccuracy)
{
    struct Case
    {
        double Q, t, r, k, a, eps;
    };
    // Recharge subtracts eps t / S. In the fifth case S = 200 / 1e6 = 0.0002, so 0.01 * 3 / 0.0002
    // = 150 is taken from a well part of about 3.1.
    const Case cases[] = {
        { 500, 1, 10, 1, 1e5, 0 }, // u = 0.00025
        { 100, 0.01, 50, 2, 1e4, 0 }, // u = 6.25
        { 1000, 10, 300, 5, 2e3, 0 }, // u = 1.125, the seam of the two forms
        { 250, 0.5, 100, 0.5, 5e4, 1e-3 }, // recharge
        { 800, 3, 20, 10, 1e6, 0.01 }, // recharge above the drawdown: negative
        { 50, 2, 1000, 1, 100, 0 }, // u = 1250: far beyond the cone
    };
    const double m = 20;
    for (const Case& c : cases) {
        ConfinedInputs in { c.Q, c.k, c.a, m, c.r, c.eps };
        const double u = c.r * c.r / (4 * c.a * c.t);
        const double w = -std::expint(-u); // E1(u) = -Ei(-u)
        const double scale = c.Q / (4 * M_PI * c.k * m);
        const double expected = scale * w - c.eps * c.t / (c.k * m / c.a);
        // 5.1.53: |error| < 2e-7; 5.1.56: relative error < 1e-4 of E1; then single rounding.
        const double wellError = u < 1 ? 2e-7 : 1e-4 * w;
        // At u = 1250 the expected value underflows to 0 and the other terms vanish with it; the
        // last term still allows a tiny nonzero result.
        const double tolerance = scale * wellError + 2e-7 * std::fabs(expected) + 1e-30;
        EXPECT_NEAR(ConfinedDrawdown(in, static_cast<float>(c.t)), expected, tolerance)
            << "Q " << c.Q << " t " << c.t << " r " << c.r;
    }
    const ConfinedInputs defaults;
    EXPECT_NEAR(ConfinedDrawdown(defaults, 1), 15.4, 0.05);
    // The second argument is the pumping time and the third the time since it stopped: the two
    // residuals stand to each other as ln(2 / 1) to ln(11 / 10).
    EXPECT_NEAR(ConfinedResidual(defaults, 1, 1), 1.38, 0.01);
    EXPECT_NEAR(ConfinedResidual(defaults, 1, 10), 0.19, 0.01);
}

TEST(ConfinedCalculator, InputsOutOfRangeAreMissing)
{
    const ConfinedInputs defaults;
    // Works on a copy, so each case below has only the fields it names out of range.
    auto with = [&](auto change) {
        ConfinedInputs in = defaults;
        change(in);
        return in;
    };
    EXPECT_EQ(ConfinedDrawdown(defaults, 0), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(defaults, -1), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(with([](auto& in) { in.a = 0; }), 1), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(with([](auto& in) { in.k = 0; }), 1), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(with([](auto& in) { in.m = 0; }), 1), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(with([](auto& in) { in.r = 0; }), 1), MissingValue);
    EXPECT_EQ(ConfinedDrawdown(with([](auto& in) {
        // 1e300 / 1e-30 would be 1e330, which overflows even a double.
        in.Q = 1e300;
        in.k = 1e-30;
    }),
                  1),
        MissingValue); // beyond every range: not a number to show
    EXPECT_EQ(ConfinedResidual(defaults, 1, 0), MissingValue);
    // Doubling Q doubles s without recharge.
    EXPECT_FLOAT_EQ(ConfinedDrawdown(with([](auto& in) { in.Q = 1000; }), 1),
        2 * ConfinedDrawdown(defaults, 1));
}

TEST(QuickFormat, ResultTextShowsOnlyNumbersThatFitASingle)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it gives empty text
    // just as a missing value does.
    const Case cases[] = {
        { 15.40192, "15.40192" },
        { 0.0002, "0.0002" },
        { 1e-5, "1E-05" },
        { -3.5, "-3.5" },
        { 0, "0" },
        { MissingValue, "" },
        { 1e39, "" },
        { -1e39, "" },
        { std::nan(""), "" },
        { INFINITY, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultText(c.value), c.text) << c.value;
}

TEST(QuickFormat, SettingsFilesRoundTripAndKeepWhatCannotBeRead)
{
    // A nonnegative number has a space where the minus sign would stand, and one more space
    // separates items, hence the two spaces between them.
    EXPECT_EQ(SettingsFileText({ { 500, 1 }, { 1, 100000, 20, 10 }, { 0 } }),
        " 500  1\r\n 1  100000  20  10\r\n 0\r\n");
    EXPECT_EQ(SettingsFileText({ { -2.5, 0.0001 } }), "-2.5  0.0001\r\n");

    quelmora::testing::TempFolder folder;
    folder.Write("s1.opn", " 500  1\r\n 1  100000  20  10\r\n 0\r\n");
    folder.Write("short.opn", " 7 8\n");
    folder.Write("word.opn", "7 x 9\n");
    // The name is appended directly, so the folder's path must end with a separator.
    auto read = [&](const char* name) { return ReadSettingsItems(folder.path() + name, 7); };
    using Items = std::vector<std::optional<float>>;
    const std::nullopt_t none = std::nullopt;
    // Line breaks only separate items: the three lines are read as one flat list.
    EXPECT_EQ(read("s1.opn"), (Items { 500, 1, 1, 1e5f, 20, 10, 0 }));
    EXPECT_EQ(read("short.opn"), (Items { 7, 8, none, none, none, none, none }));
    // Reading stops at the first word that is not a number, so the 9 after it is not taken.
    EXPECT_EQ(read("word.opn"), (Items { 7, none, none, none, none, none, none }));
    // A missing file still gives seven entries, all empty.
    EXPECT_EQ(read("missing.opn"), Items(7));
}

TEST(QuickFormat, SettingsFolderIsMadeAndSeededFromTheShippedDefaults)
{
    quelmora::testing::TempFolder app;
    quelmora::testing::TempFolder resources;
    // Only the resources side is prepared here; the call itself has to create openf in the
    // application's folder.
    std::filesystem::create_directories(resources.path() + "defaults/openf");
    resources.Write("defaults/openf/s1.opn", " 9  9\r\n");
    const std::string path = QuickSettingsPath(app.path(), resources.path(), "s1.opn");
    EXPECT_EQ(path, app.path() + "openf/s1.opn");
    EXPECT_EQ(ReadWholeFile(path), " 9  9\r\n");
    // A file of the user's is never replaced; a name without a default gives no file.
    app.Write("openf/s1.opn", " 1\r\n");
    EXPECT_EQ(ReadWholeFile(QuickSettingsPath(app.path(), resources.path(), "s1.opn")), " 1\r\n");
    EXPECT_FALSE(
        std::filesystem::exists(QuickSettingsPath(app.path(), resources.path(), "s3.opn")));
}
