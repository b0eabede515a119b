#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace quelmora::text;

TEST(NumberText, FileForm)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, " 0" },
        { 0.5f, " .5" },
        { -0.5f, "-.5" },
        { 1.0f, " 1" },
        { 12.25f, " 12.25" },
        { 1e-30f, " 1E-30" },
        { 0.0001f, " .0001" },
        { 0.00001f, " 1E-05" },
        { 1234567.0f, " 1234567" },
        { 12345678.0f, " 1.234568E+07" },
        { 1e30f, " 1E+30" },
        { -3.5e-7f, "-3.5E-07" },
        { 0.1f, " .1" },
        // Not finite: the same blank rule, so that the value stays an item of its own.
        { std::numeric_limits<float>::infinity(), " Infinity" },
        { -std::numeric_limits<float>::infinity(), "-Infinity" },
        { std::numeric_limits<float>::quiet_NaN(), " NaN" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text);
        if (!std::isfinite(c.value)) {
            EXPECT_EQ(NumberText(static_cast<double>(c.value)), c.text);
        }
    }
    EXPECT_EQ(NumberText(0.1), " .1");
    EXPECT_EQ(NumberText(123456789012345.0), " 123456789012345");
    // A double carries 15 significant digits at most, whatever its shortest round trip needs.
    EXPECT_EQ(NumberText(1.0 / 3.0), " .333333333333333");
    EXPECT_EQ(NumberText(0.1 + 0.2), " .3");
    EXPECT_EQ(NumberText(-2.0 / 3.0 * 1e20), "-6.66666666666667E+19");
}

// Magnitudes from 1E-4 to below 1E+7 take a fixed-notation shortcut; at both ends of that band
// and just outside it the text is the one the general rule gives. An exponent has at least two
// digits and never three when two suffice.
TEST(NumberText, FixedBandEndsAndExponentDigits)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 1e-4f, " .0001" }, { -1e-4f, "-.0001" }, { std::nextafter(1e-4f, 0.0f), " 9.999999E-05" },
        { 1.5e-4f, " .00015" }, { 9999999.0f, " 9999999" }, { -9999999.0f, "-9999999" },
        { 1e7f, " 1E+07" }, { -1e7f, "-1E+07" }, { 1e-10f, " 1E-10" }, { 2.5e12f, " 2.5E+12" },
        { 1e-38f, " 9.999999E-39" }, // below the normal singles: 9.99999935E-39
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text) << c.value;
        std::string bare;
        AppendNumberText(bare, c.value, false);
        EXPECT_EQ(bare, c.text[0] == ' ' ? c.text + 1 : c.text) << c.value;
    }
}

TEST(NumberText, GeneralForm)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0.5f, "0.5" },
        { -0.5f, "-0.5" },
        { 0.0f, "0" },
        { 1.0f / 3.0f, "0.3333333" },
        { 25.0f, "25" },
        { 1e-30f, "1E-30" },
        { 0.00001f, "1E-05" },
        { 12345678.0f, "1.234568E+07" },
        { 9999999.5f, "1E+07" },
        { 0.1f, "0.1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralNumberText(c.value), c.text);
}

TEST(NumberText, PrintedForm)
{
    // Single precision to seven digits, double to fifteen, as printed into a log line.
    EXPECT_EQ(PrintedNumberText(0.5f), " .5");
    EXPECT_EQ(PrintedNumberText(-0.25f), "-.25");
    EXPECT_EQ(PrintedNumberText(0.0f), " 0");
    EXPECT_EQ(PrintedNumberText(10000.0f), " 10000");
    EXPECT_EQ(PrintedNumberText(12345678.0f), " 1.234568E+07");
    EXPECT_EQ(PrintedNumberText(1.0 / 3.0), " .333333333333333");
    EXPECT_EQ(PrintedNumberText(-1234567.25), "-1234567.25");
    EXPECT_EQ(PrintedNumberText(-2.5e-7), "-2.5E-07");
}

TEST(NumberText, FixedForm)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 1.5f, 2, "1.50" },
        { -1.5f, 2, "-1.50" },
        { 0.125f, 2, "0.12" }, // an exact tie rounds to even
        { 2.675f, 2, "2.67" }, // the float below 2.675
        { 1e-30f, 2, "0.00" },
        { -0.001f, 2, "0.00" }, // rounds to zero: no sign
        { -0.0, 2, "0.00" },
        { 12345.678, 0, "12346" },
        { 1e20f, 2, "100000002004087734272.00" },
        { inf, 2, "inf" },
        { -inf, 2, "-inf" },
        { std::numeric_limits<double>::quiet_NaN(), 2, "nan" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
    // The largest double in full: 309 digits, the point and the decimals.
    EXPECT_EQ(FixedText(std::numeric_limits<double>::max(), 15).size(), 309u + 1u + 15u);
}

TEST(NumberText, PatternForm)
{
    struct Case
    {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        { 1500.0f, "0.000e+00", "1.500e+03" },
        { 2.5f, "0", "2" },
        { 3.5f, "0", "4" },
        { -1e-9f, "0.00", "0.00" },
        { 0.25f, "0.00", "0.25" },
        { 0.001f, "0.000", "0.001" },
        { 10.0f, "0.", "10." },
        { 1000.0f, "0.e+00", "1.e+03" },
        { -1e-9f, "0.0e+00", "-1.0e-09" }, // not zero in the exponent form: the sign stays
        { -0.0, "0e+00", "0e+00" },
        { 1e-7f, "0.000000", "0.000000" },
        { -std::numeric_limits<double>::infinity(), "0.00", "-inf" },
        { -std::numeric_limits<double>::infinity(), "0.0e+00", "-inf" },
        { std::numeric_limits<double>::quiet_NaN(), "0.00", "nan" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternText(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// A single is written to at most 7 significant digits, in the shortest form of them: values
// whose shortest exact decimal needs 8 or 9 digits lose the rest, rounded, and the zeros the
// rounding leaves are dropped.
TEST(NumberText, SinglesCarryAtMostSevenSignificantDigits)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 123.45679f, " 123.4568" },
        { 0.050694395f, " .05069439" },
        { 1.8606701f, " 1.86067" },
        { 0.17500001f, " .175" },
        { 1.5500001f, " 1.55" },
        { -1.5500001f, "-1.55" },
        { 2.7182817f, " 2.718282" },
        { 999999.94f, " 999999.9" },
        { 0.099999994f, " .09999999" },
        { 0.000100000005f, " .0001" },
        { 16777215.0f, " 1.677722E+07" },
        { 1.00000012e-5f, " 1E-05" },
        { 3.4028235e38f, " 3.402823E+38" },
        { -1.17549435e-38f, "-1.175494E-38" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char shortest[32];
        const auto r = std::to_chars(
            shortest, shortest + sizeof shortest, c.value, std::chars_format::scientific);
        const std::string_view exact(shortest, static_cast<size_t>(r.ptr - shortest));
        const size_t digits = exact.find('e') - (exact[0] == '-') - 1;
        ASSERT_GE(digits, 8u) << exact << ": a value whose exact decimal is longer";
        EXPECT_EQ(NumberText(c.value), c.text);
        std::string bare = "x";
        AppendNumberText(bare, c.value, false);
        EXPECT_EQ(bare, std::string("x") + (c.text[0] == ' ' ? c.text + 1 : c.text));
    }
}

// Whatever the single, its text reads back within half a unit of the seventh digit, and the
// value read back writes the same text again: a file rewritten from what it gave never drifts.
TEST(NumberText, EverySingleReadsBackToItsSevenDigits)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<uint32_t> bits;
    std::string text;
    std::vector<float> values;
    while (values.size() < 20000) {
        const uint32_t b = bits(random);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v))
            continue;
        values.push_back(v);
        text += NumberText(v) + " ";
    }
    FreeFormatReader reader(text, "random");
    for (float v : values) {
        const float back = reader.ReadSingle();
        ASSERT_LE(std::fabs(static_cast<double>(back) - v), 6e-7 * std::fabs(v)) << NumberText(v);
        ASSERT_EQ(NumberText(back), NumberText(v));
    }
}

TEST(NumberText, ShortestDecimalIsTheMeasuredNumber)
{
    struct Case
    {
        float value;
        double decimal;
    };
    const Case cases[] = { { 0.688f, 0.688 }, { 0.000694444f, 0.000694444 }, { 1e-30f, 1e-30 },
        { -123456.7f, -123456.7 }, { 16777216.0f, 16777216.0 }, { 0.0f, 0.0 } };
    for (const Case& c : cases)
        EXPECT_EQ(ShortestDecimal(c.value), c.decimal) << c.value;
    // Whatever the single, the double is still that single when narrowed again.
    std::mt19937 random(54321);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(random);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v))
            continue;
        const auto back = static_cast<float>(ShortestDecimal(v));
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << NumberText(v);
    }
    EXPECT_TRUE(std::isinf(ShortestDecimal(std::numeric_limits<float>::infinity())));
}

TEST(NumberText, PointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_EQ(NumberText(2.5f), " 2.5");
        EXPECT_EQ(GeneralNumberText(0.5f), "0.5");
        EXPECT_EQ(FixedText(2.5, 2), "2.50");
        EXPECT_EQ(PatternText(1500.0, "0.0e+00"), "1.5e+03");
        EXPECT_EQ(*ParseSingle("2.5"), 2.5f);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, ParseRejectsWhatIsNotANumber)
{
    for (const char* bad : { "", "abc", "1.2.3", "1e", "--1", ".", "1 2", "0x10" })
        EXPECT_FALSE(ParseSingle(bad).has_value()) << bad;
    EXPECT_EQ(*ParseDouble("1D-3"), 1e-3);
    EXPECT_EQ(*ParseSingle("1e-60"), 0.0f); // underflow reads as 0
    EXPECT_FALSE(ParseSingle("1e60").has_value());
}

TEST(NumberText, LeadingNumberRule)
{
    EXPECT_EQ(LeadingNumber("12.5 m"), 12.5);
    EXPECT_EQ(LeadingNumber("  7"), 7.0);
    EXPECT_EQ(LeadingNumber("abc"), 0.0);
    EXPECT_EQ(LeadingNumber("1,5"), 1.5);
    EXPECT_EQ(LeadingNumber("3e"), 3.0);
    EXPECT_EQ(LeadingNumber(""), 0.0);
}

TEST(TypedNumber, LeadingNumberOfTypedTexts)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        { "", 0.0 },
        { "-", 0.0 },
        { ".", 0.0 },
        { "abc", 0.0 },
        { "12abc", 12.0 },
        { "2,5", 2.0 }, // "," is no decimal separator here
        { " 1 2 .5", 12.5 }, // blanks anywhere are ignored
        { "\t-\n3", -3.0 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e", 1.0 },
        { "1e+", 1.0 },
        { "1e4", 1e4 },
        { "1D-3", 1e-3 },
        { "-2.5E+2x", -250.0 },
        { "&HFF", 255.0 },
        { "&h1g", 1.0 },
        { "&O17", 15.0 },
        { "&H", 0.0 },
        { "1E400", inf },
        { "-1E400", -inf },
        { "1E-400", 0.0 },
        { "0.0000000001E-330", 0.0 },
        { "1E+30", 1e30 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedNumber(c.text), c.value) << '"' << c.text << '"';
}
