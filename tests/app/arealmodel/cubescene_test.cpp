// The 3D view's projection, height levels and the primitives it paints, without pixels.
#include "app/arealmodel/cubescene.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

// Checks how a layer of grid blocks becomes a 3D picture: box coordinates are projected to plane
// points, block values are turned into heights, and the scene comes out as an ordered list of
// primitives. The tests compare that list by fill, width and corner points, so the painting order
// is part of what they fix. The scenes start from one set of options for a 2 x 2 grid with both
// angles at 0, which lets the expected points be worked out by hand. The last test covers the
// default box, typed numbers and the animation start.
TEST(CubeProjection, CornersOfTheBox)
{
    struct Case
    {
        float alpha, beta; // degrees
        double u, w, z, px, py;
    };
    // Box 100 x 70 x 50.
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0, 0 },
        { 0, 0, 100, 70, 50, 170, 50 },
        { 90, 0, 100, 70, 0, 100, 70 },
        { 30, 30, 100, 0, 0, 86.602540, 0 }, // front right corner on the floor
        { 30, 30, 0, 0, 0, 0, 50 },
        { 30, 30, 0, 70, 50, 60.621778, 135 },
    };
    for (const Case& c : cases) {
        const CubeBox box { 100, 70, 50, CubeRadians(c.alpha), CubeRadians(c.beta) };
        // The expected points follow px = u cos(beta) + w cos(alpha) and py = z + w sin(alpha) +
        // (100 - u) sin(beta). At 30 and 30 degrees (0, 70, 50) gives px = 70 x 0.866 = 60.62 and
        // py = 50 + 35 + 50 = 135.
        const CubePoint p = CubeProject(box, c.u, c.w, c.z);
        EXPECT_NEAR(p.px, c.px, 1E-4) << c.alpha << " " << c.beta << " " << c.u << " " << c.w;
        EXPECT_NEAR(p.py, c.py, 1E-4) << c.alpha << " " << c.beta << " " << c.u << " " << c.w;
    }
    // Both angles at 90 degrees: the width stays positive.
    const CubePoint size = CubePictureSize({ 100, 70, 50, CubeRadians(90), CubeRadians(90) });
    // Both cosines are practically 0 here, so only the lower limit keeps a usable width; the
    // height is 50 + 70 + 100.
    EXPECT_GE(size.px, CubeMinimumWidth);
    EXPECT_NEAR(size.py, 220, 1E-4);
}

TEST(CubeProjection, HeightLevels)
{
    struct Case
    {
        float vmin, vmax, reference, base, top;
    };
    // The reference is the largest value and the top is the range, so -1 to 3 gives 3 and 4. Equal
    // extremes of 0 give base 1 and top 0, which keeps the two apart.
    const Case cases[]
        = { { 0, 0, 0, 1, 0 }, { 0, 4, 4, 0, 4 }, { -1, 3, 3, 0, 4 }, { 1E-30F, 2, 2, 0, 2 } };
    for (const Case& c : cases) {
        const CubeLevels l = CubeHeightLevels(c.vmin, c.vmax);
        EXPECT_FLOAT_EQ(l.reference, c.reference) << c.vmin << " " << c.vmax;
        EXPECT_FLOAT_EQ(l.base, c.base) << c.vmin << " " << c.vmax;
        EXPECT_FLOAT_EQ(l.top, c.top) << c.vmin << " " << c.vmax;
    }
}

CubeOptions TwoByTwo(CubeStyle style)
{
    CubeOptions o;
    // A height of 10 over values 0 to 4 makes 2.5 units of height per unit of value.
    o.box = { 20, 20, 10, 0, 0 };
    o.levels = CubeHeightLevels(0, 4);
    o.style = style;
    o.c2 = o.r2 = 2;
    // Without the frame a scene holds block primitives only, so an index leads straight to a
    // block.
    o.frame = false;
    return o;
}

// Values of columns 1, 2 in row 1, then row 2; colours 1..4.
const CubeLayer Grid2 { 2, 2, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } };

std::vector<std::int32_t> Colours(const std::vector<CubePrimitive>& scene)
{
    std::vector<std::int32_t> colours;
    for (const CubePrimitive& p : scene)
        colours.push_back(p.fill);
    return colours;
}

TEST(CubeScene, StylesOnATwoByTwoGrid)
{
    struct Case
    {
        CubeStyle style;
        CubePrimitiveKind kind;
        std::vector<std::int32_t> colours; // painting order: column 1 rows 2, 1, then column 2
    };
    // A bar takes three faces and the Lines style two primitives per block, hence the repeated
    // colours.
    const Case cases[] = {
        { CubeStyle::Surface, CubePrimitiveKind::Face, { 3, 1, 4, 2 } },
        { CubeStyle::Barchart, CubePrimitiveKind::Face, { 3, 3, 3, 1, 1, 1, 4, 4, 4, 2, 2, 2 } },
        { CubeStyle::Lines, CubePrimitiveKind::Point, { 3, 3, 1, 1, 4, 4, 2, 2 } },
        { CubeStyle::Points, CubePrimitiveKind::Point, { 3, 1, 4, 2 } },
    };
    for (const Case& c : cases) {
        const auto scene = CubeScene(TwoByTwo(c.style), Grid2);
        EXPECT_EQ(Colours(scene), c.colours) << static_cast<int>(c.style);
        ASSERT_FALSE(scene.empty());
        EXPECT_EQ(scene.front().kind, c.kind);
    }
    // Both angles 0: px = u + w, py = z. The top face of block (1, 1) at value 1 lies at
    // s (R - v) = 10 / 4 * 3.
    const auto surface = CubeScene(TwoByTwo(CubeStyle::Surface), Grid2);
    const std::vector<CubePoint> top { { 0, 7.5 }, { 10, 7.5 }, { 20, 7.5 }, { 10, 7.5 } };
    EXPECT_EQ(surface.at(1).points, top);
    EXPECT_EQ(surface.at(1).outline, 0);
    // Lines: from the block mark at its height down to the base.
    const auto lines = CubeScene(TwoByTwo(CubeStyle::Lines), Grid2);
    // Entries 0 and 1 belong to block (1, 2), which is painted first; entry 3 is the second
    // primitive of block (1, 1).
    EXPECT_EQ(lines.at(3).points, (std::vector<CubePoint> { { 5, 7.5 }, { 5, 0 } }));
}

TEST(CubeScene, FloorHolesAndInactiveBlocks)
{
    // All values 0: B 1, T 0, every block on the floor (R = 0).
    CubeOptions flat = TwoByTwo(CubeStyle::Surface);
    flat.levels = CubeHeightLevels(0, 0);
    // With both angles 0 a floor point has py 0 whatever its px, so the difference is the point's
    // own height.
    for (const CubePrimitive& p : CubeScene(flat, { 2, 2, { 0, 0, 0, 0 }, { 1, 2, 3, 4 } }))
        for (const CubePoint& q : p.points)
            EXPECT_DOUBLE_EQ(q.py - CubeProject(flat.box, 0, q.px, 0).py, 0);

    const CubeLayer inactive { 2, 2, { 1E-30F, 2, 3, 4 }, { 1, 2, 3, 4 } };
    CubeOptions o = TwoByTwo(CubeStyle::Surface);
    EXPECT_EQ(Colours(CubeScene(o, inactive)), (std::vector<std::int32_t> { 3, 4, 2 }));
    o.inactive = true;
    EXPECT_EQ(Colours(CubeScene(o, inactive)), (std::vector<std::int32_t> { 3, 1, 4, 2 }));
    // Both limits are inclusive: values 2 and 3 stay, while 4 and the inactive block drop out
    // although inactive blocks are switched on.
    o.from = 2;
    o.to = 3;
    EXPECT_EQ(Colours(CubeScene(o, inactive)), (std::vector<std::int32_t> { 3, 2 }));
    o = TwoByTwo(CubeStyle::Surface);
    o.c1 = 2;
    o.r2 = 1;
    EXPECT_EQ(Colours(CubeScene(o, inactive)), (std::vector<std::int32_t> { 2 }));
    o = TwoByTwo(CubeStyle::Surface);
    o.colour = false;
    o.grid = false;
    const auto grey = CubeScene(o, Grid2);
    EXPECT_EQ(grey.at(0).fill, CubeGrey);
    // With the grid off the outline takes the grey of the fill instead of 0.
    EXPECT_EQ(grey.at(0).outline, CubeGrey);
}

TEST(CubeScene, FrameAndWells)
{
    CubeOptions o = TwoByTwo(CubeStyle::Surface);
    o.frame = true;
    struct Case
    {
        float beta;
        int firstWidth;
    };
    for (const Case& c : { Case { 0, 2 }, Case { 30, 1 } }) {
        o.box.beta = CubeRadians(c.beta);
        const auto scene = CubeScene(o, Grid2);
        // The 2 x 2 surface gives four faces; the other twelve primitives are the frame, as many
        // as a box has edges.
        ASSERT_EQ(scene.size(), 8U + 4U + 4U);
        EXPECT_EQ(scene.front().width, c.firstWidth) << c.beta;
        EXPECT_EQ(scene.at(1).width, 1);
        EXPECT_EQ(scene.back().width, 2); // the vertical edge at the far corner
    }
    // A pumping well on the border of the two columns is drawn after each of them.
    o.frame = false;
    // Columns meet at x = 110, the first well's x; the second well, at 115, lies inside column 2
    // alone.
    const CubeGrid grid { 10, 10, 20, 20, 100, 200 };
    const auto scene = CubeScene(o, Grid2, { { 110, 205, true }, { 115, 215, false } }, grid);
    std::vector<int> widths;
    for (const CubePrimitive& p : scene)
        if (p.kind != CubePrimitiveKind::Face)
            widths.push_back(p.width);
    // Each well adds two primitives per column it touches, 5 wide when pumping and 3 otherwise.
    // Within column 2 they follow the order of the well list.
    EXPECT_EQ(widths, (std::vector<int> { 5, 5, 5, 5, 3, 3 }));
}

TEST(CubeOptionRules, DefaultsChecksAndAnimationStart)
{
    struct Sizes
    {
        double length, width;
        int x, y;
    };
    // The box is not to scale: 900 against 1000 gives 70, not 90, and equal sides both get 100.
    for (const Sizes& c : { Sizes { 900, 1000, 70, 100 }, Sizes { 1000, 900, 100, 70 },
             Sizes { 500, 500, 100, 100 } }) {
        const CubeBoxSizes box = CubeDefaultBox(c.length, c.width);
        EXPECT_EQ(box.x, c.x) << c.length;
        EXPECT_EQ(box.y, c.y) << c.length;
    }
    struct Check
    {
        const char* typed;
        int low, high;
        const char* held;
    };
    // Fractions are cut, not rounded, and text after a leading number is ignored. Text without a
    // number counts as 0 and is then raised to the low limit; numbers too large for a double end
    // at the nearer limit.
    const Check checks[] = { { "120", 1, 100, "100" }, { "0.7", 1, 100, "1" }, { "-5", 0, 90, "0" },
        { "45.9", 0, 90, "45" }, { "", 1, 99, "1" }, { "abc", 0, 90, "0" },
        { "1E400", 1, 100, "100" }, { "-1E400", 0, 90, "0" }, { "30 deg", 0, 90, "30" } };
    for (const Check& c : checks)
        EXPECT_EQ(CubeWholeInRange(c.typed, c.low, c.high), c.held) << c.typed;
    // At the last step the animation starts over from 0; before it, it goes on from where it
    // stands.
    EXPECT_EQ(CubeAnimationStart(4, 4), 0);
    EXPECT_EQ(CubeAnimationStart(2, 4), 2);
}

} // namespace
} // namespace quelmora::amodel
