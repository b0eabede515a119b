/*
 * Checks the calculator rules by worked values and by input they must refuse. The formulas return
 * an optional, so a zero divisor or an out-of-range result gives no value, while the text rules
 * repair what was typed and always return a string.
 */
#include "app/analysis/calcrules.h"

#include <gtest/gtest.h>

using namespace quelmora::calcrules;

TEST(CalcRules, LeakageDiffusivityAndRiverBed)
{
    // One layer gives sqrt(100 * 10 / .01) = 316.2; a second equal layer doubles the leakage, so
    // sqrt(50000) = 223.6.
    EXPECT_NEAR(*LeakageFactor(100, .01f, 10, false, 0, 0), 316.2, .05);
    EXPECT_NEAR(*LeakageFactor(100, .01f, 10, true, .01f, 10), 223.6, .05);
    EXPECT_FALSE(LeakageFactor(100, 0, 10, false, .01f, 10));
    EXPECT_FALSE(LeakageFactor(100, 0, 10, true, 0, 10));
    EXPECT_FALSE(LeakageFactor(1e30f, 1e-30f, 1e30f, false, 0, 0)); // beyond 1E+70

    EXPECT_FLOAT_EQ(*Diffusivity(100, .001f), 100000);
    EXPECT_FALSE(Diffusivity(100, 0));
    EXPECT_FALSE(Diffusivity(1e30f, .1f));
    EXPECT_EQ(CappedProduct(1e20f, 1e20f), 1e30f);
    EXPECT_FLOAT_EQ(CappedProduct(20, 5), 100);

    // L = sqrt(100 * 1 / .1) = 31.6228, and L / tanh(10 / L) = 103.3.
    EXPECT_NEAR(*RiverBedShestakov(100, .1f, 1, 10), 103.3, .05);
    EXPECT_FALSE(RiverBedShestakov(100, .1f, 1, 301 * 31.6228f)); // width beyond 300 L
    EXPECT_FALSE(RiverBedShestakov(100, 0, 1, 10));
    EXPECT_FALSE(RiverBedShestakov(100, .1f, 1, 0));
    EXPECT_FLOAT_EQ(*RiverBedHantush(100, 20, .1f, 1), 50);
    EXPECT_FALSE(RiverBedHantush(100, 0, .1f, 1));
}

TEST(CalcRules, ShapeFactor)
{
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const auto plain = ShapeFactorValue(c, .1f, 5, 10, 1, false);
        ASSERT_TRUE(plain);
        EXPECT_GT(*plain, 0);
        EXPECT_NEAR(*ShapeFactorValue(c, .1f, 5, 10, 1, true), *plain / TwoPi, *plain * 1e-6);
        // "modified" switched on and off again gives the first value back.
        EXPECT_NEAR(ToggleModified(ToggleModified(*plain, true), false), *plain, *plain * 1e-6);
    }
    EXPECT_FALSE(ShapeFactorValue(3, 0, 5, 10, 1, false));
}

TEST(CalcRules, TextRules)
{
    const std::pair<const char*, const char*> param[] = { { "12", "12" }, { "2e31", "1E+30" },
        { "-3", "0" }, { "abc", "0" }, { "", "" }, { "0.", "0." } };
    for (const auto& [in, out] : param)
        EXPECT_EQ(CheckParamText(in), out) << in;
    // An accepted number comes back with a leading space, a replacement without one: 12000 becomes
    // "20", while -7.6 loses its sign and fraction and is kept as " 7".
    const std::pair<const char*, const char*> reflections[] = { { "0", "2" }, { "-7.6", " 7" },
        { "12000", "20" }, { "9999", " 9999" }, { "1,9", "2" }, { "abc", "2" }, { "35", " 35" } };
    for (const auto& [in, out] : reflections)
        EXPECT_EQ(ReflectionText(in), out) << in;
}
