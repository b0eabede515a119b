// The classed post map: the class table from a range, the colour of a block value, the pit blocks.
#include "app/arealmodel/classmap.h"
#include "core/text/fileerror.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

double NoDraw()
{
    ADD_FAILURE() << "no random draw expected";
    return 0;
}

TEST(ClassTable, BoundsFromIntervalOrMultiplier)
{
    struct Case
    {
        ClassSetup setup;
        std::vector<std::pair<float, float>> bounds;
    };
    const Case cases[] = {
        { { 0, 10, 3, 1, 10 }, { { 0, 3 }, { 3, 6 }, { 6, 10 } } },
        // 2.5 rounds to even: two classes, the last one ends at the maximum.
        { { 0, 10, 4, 1, 10 }, { { 0, 4 }, { 4, 10 } } },
        // A geometric series summing to the range, the count as it stands.
        { { 0, 7, 0, 2, 3 }, { { 0, 1 }, { 1, 3 }, { 3, 7 } } },
        // A huge or tiny count from the interval is held within 1..999.
        { { 0, 1, 1E-9, 1, 10 }, std::vector<std::pair<float, float>>(999, { 0, 0 }) },
        { { 0, 10, 100, 1, 10 }, { { 0, 10 } } },
        // Interval 0: nothing is built, the table stays.
        { { 0, 10, 0, 1, 10 }, {} },
    };
    for (const Case& c : cases) {
        const auto classes = BuildClasses(c.setup, NoDraw);
        ASSERT_EQ(classes.size(), c.bounds.size()) << c.setup.max << " " << c.setup.interval;
        if (classes.size() > 10)
            continue;
        for (size_t k = 0; k < classes.size(); ++k) {
            EXPECT_FLOAT_EQ(classes[k].lower, c.bounds[k].first) << k;
            EXPECT_FLOAT_EQ(classes[k].upper, c.bounds[k].second) << k;
        }
    }
}

TEST(ClassTable, CountIsHeldWithinLimits)
{
    const std::pair<double, int> cases[] = { { 0, 1 }, { -5, 1 }, { 2.5, 2 }, { 3.5, 4 },
        { 1E5, 999 }, { 999.4, 999 }, { 1E300, 999 }, { std::nan(""), 1 } };
    for (const auto& [typed, held] : cases)
        EXPECT_EQ(ClampClassCount(typed), held) << typed;
    const std::pair<const char*, const char*> typed[]
        = { { "0", "1" }, { "", "1" }, { "-7.9", "7" }, { "2E2", "200" }, { "1E5", "999" },
              { "1E999", "999" }, { "12abc", "12" }, { "abc", "1" } };
    for (const auto& [text, held] : typed)
        EXPECT_EQ(ClassCountText(text), held) << text;
}

TEST(ClassTable, InterpolatedAndRandomColours)
{
    ClassSetup setup { 0, 10, 0, 2, 1 };
    setup.from = ClassRgb(0, 100, 255);
    setup.to = ClassRgb(255, 0, 0);
    // N = 1: the From colour alone.
    EXPECT_EQ(BuildClasses(setup, NoDraw).at(0).colour, setup.from);
    setup.count = 2;
    const auto two = BuildClasses(setup, NoDraw);
    EXPECT_EQ(two.at(0).colour, setup.from);
    EXPECT_EQ(two.at(1).colour, setup.to);
    setup.count = 3;
    EXPECT_EQ(BuildClasses(setup, NoDraw).at(1).colour, ClassRgb(128, 50, 128)); // 127.5 to even
    setup.random = true;
    std::vector<double> draws { 1, 0, 0.5, 0.2, 0.6, 0.999 };
    size_t next = 0;
    const auto classes = BuildClasses(setup, [&] { return draws.at(next++ % draws.size()); });
    EXPECT_EQ(classes.at(0).colour, ClassRgb(255, 0, 128));
    EXPECT_EQ(classes.at(1).colour, ClassRgb(51, 153, 255));

    // The shared generator draws in [0, 1) and serves the table directly.
    setup.count = 50;
    for (const ValueClass& c : BuildClasses(setup, SharedUniform))
        EXPECT_LE(c.colour, ClassRgb(255, 255, 255));
    double low = 1, high = 0;
    for (int k = 0; k < 1000; ++k) {
        const double u = SharedUniform();
        ASSERT_TRUE(u >= 0 && u < 1) << u;
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_LT(low, 0.05);
    EXPECT_GT(high, 0.95);
}

TEST(ClassColour, ValueToColour)
{
    const std::vector<ValueClass> classes { { 0, 3, 1 }, { 3, 6, 2 }, { 6, 10, 3 } };
    struct Case
    {
        float value;
        bool head;
        std::optional<std::int32_t> colour;
    };
    const Case cases[] = {
        { 0, false, 1 }, { 3, false, 2 }, // an inner bound belongs to the upper class
        { 2.99999999F, false, 2 }, // read as the cell shows it: 3
        { 10, false, 3 }, // the last class takes its upper bound
        { 10.01F, false, std::nullopt }, { -1, false, std::nullopt }, { 1E-30F, false, ClassWhite },
        { 1E-30F, true, ClassWhite }, { 8, true, 2 }, // head 12 - 8 = 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassColour(classes, c.value, c.head, 12), c.colour) << c.value << " " << c.head;
    EXPECT_EQ(StoredClassColour(0), ClassRgb(1, 0, 0));
    EXPECT_EQ(StoredClassColour(ClassRgb(0, 0, 1)), ClassRgb(0, 0, 1));
}

TEST(PitBlocks, CentresInsideTheOutline)
{
    // A 4 x 4 grid of 10 m blocks from (0, 0): centres at 5, 15, 25, 35.
    PitOutline square { PitShape::Square, {}, 20, 20, 10 };
    PitOutline edge = square;
    edge.half = 5; // centres on the edge are outside
    PitOutline circle { PitShape::Circle, {}, 20, 20, 7.1F };
    PitOutline triangle { PitShape::Polygon, { { 0, 0 }, { 40, 0 }, { 0, 40 } }, 0, 0, 0 };
    PitOutline vertical { PitShape::Polygon, { { 10, 0 }, { 30, 0 }, { 30, 20 }, { 10, 20 } }, 0, 0,
        0 };
    PitOutline single { PitShape::Polygon, { { 0, 0 } }, 0, 0, 0 };
    PitOutline other { PitShape::Other, {}, 20, 20, 100 };
    struct Case
    {
        const PitOutline* pit;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        { &square, { 5, 6, 9, 10 } },
        { &edge, {} },
        { &circle, { 5, 6, 9, 10 } },
        { &triangle, { 0, 1, 2, 4, 5, 8 } },
        { &vertical, { 1, 2, 5, 6 } },
        { &single, {} },
        { &other, {} },
    };
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(PitBlocks(*cases[k].pit, 4, 4, 10, 10, 0, 0), cases[k].blocks) << k;
}

TEST(ClassFile, RoundTripAndShortFiles)
{
    ClassSettings saved;
    saved.count = "2";
    saved.rows = { { "0", "1.5", ClassRgb(1, 0, 0) }, { "1.5", "1E-30", 0xFFFF00 } };
    saved.min = "";
    saved.max = "-2.5";
    saved.interval = "0.25";
    saved.multiplier = "2";
    saved.allTimes = false;
    saved.from = 0;
    saved.to = 0x123456;
    saved.random = true;
    saved.selectPit = false;
    saved.pitColour = 0x00FF00;
    const std::string text = ClassFileText(saved);
    EXPECT_EQ(text,
        "2\n0 1.5  1 \n1.5 1E-30  16776960 \n0 -2.5 0.25\n2\n 0 \n 0  1193046 \n 1 \n 0  65280 \n");

    ClassSettings before;
    const ClassSettings read = ReadClassFile(text, "class.am", before);
    saved.min = "0"; // the empty box comes back as 0, the later values in their places
    EXPECT_EQ(ClassFileText(read), ClassFileText(saved));

    // Without the pit line the pit settings stay as they were.
    const std::string noPit = text.substr(0, text.rfind(" 0  65280"));
    const ClassSettings kept = ReadClassFile(noPit, "class.am", before);
    EXPECT_EQ(kept.selectPit, before.selectPit);
    EXPECT_EQ(kept.pitColour, before.pitColour);
    EXPECT_TRUE(kept.random);

    for (const char* bad : { "0\n", "1000\n", "2\n0 1 5\n" })
        EXPECT_THROW(ReadClassFile(bad, "class.am", before), text::FileError) << bad;
}

} // namespace
} // namespace quelmora::amodel
