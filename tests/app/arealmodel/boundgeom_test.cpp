/*
 * Checks the geometry behind the boundary lines of the plan and the cross-section, using plain
 * numbers and no files. One group of functions fits, moves and draws the boundary line and the
 * second line of a strip, and another finds crossings and clips segments there. The cross-section
 * tests cover points, levels and texts. Several functions change their arguments in place, so the
 * tests hand them copies and compare those afterwards.
 */
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/boundgeom.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

// The model area shared by the tests, 2000 wide and 1000 high with its origin at zero; many
// expected ends are simply these edges.
const ModelRect Rect { 0, 0, 2000, 1000 };

// The line is lengthened as well as cut: the level piece from 100 to 400 grows to the full 0 to
// 2000. On a slope the nearer edge decides, so y = x from the origin stops at (1000, 1000), where
// the top is reached before the right side.
TEST(BoundaryGeometry, FitLineToModelCutsTheLineAtTheModelEdges)
{
    struct Case
    {
        Segment in, out;
    };
    const Case cases[] = {
        { { 100, 300, 400, 300 }, { 0, 300, 2000, 300 } }, // horizontal
        { { 500, 200, 500, 700 }, { 500, 0, 500, 1000 } }, // vertical
        { { 0, 0, 2000, 2000 }, { 0, 0, 1000, 1000 } }, // leaves through the top
        { { 1000, 500, 1500, 0 }, { 500, 1000, 1500, 0 } }, // enters from the top
    };
    for (const Case& c : cases) {
        // Works on a copy, since the function overwrites the four coordinates and the row is still
        // needed for the message.
        Segment s = c.in;
        FitLineToModel(s.X1, s.Y1, s.X2, s.Y2, Rect);
        EXPECT_EQ(s, c.out) << c.in.X1 << "," << c.in.Y1 << " " << c.in.X2 << "," << c.in.Y2;
    }
}

TEST(BoundaryGeometry, LinesTakeTheColourOfTheirKindAndOnlyStripsHaveASecondLine)
{
    const BoundColors& c = DefaultBoundColors;
    struct Case
    {
        // Codes 3 to 5 are the strips. Codes 3 and 4 use one colour for both lines, code 5 takes
        // the first line from code 1 and the second from code 2. A code outside the known ones,
        // such as 9, gives colour 0.
        int code;
        int32_t first, second;
        bool strip;
    };
    const Case cases[] = {
        { 0, 0, 0, false },
        { 1, c[1], c[1], false },
        { 2, c[2], c[2], false },
        { 3, c[1], c[1], true },
        { 4, c[2], c[2], true },
        { 5, c[1], c[2], true },
        { 6, c[4], c[4], false },
        { -1, c[3], c[3], false },
        { 9, 0, 0, false },
    };
    for (const Case& k : cases) {
        BoundInput in;
        in.Code = k.code;
        in.Line = { 500, 0, 500, 1000 };
        in.Rect = Rect;
        in.Xc = 1000;
        in.Yc = 500;
        const BoundLines out = DrawBoundGeometry(in);
        EXPECT_EQ(out.Lines[1].Color, k.first) << k.code;
        EXPECT_EQ(out.Lines[2].Visible, k.strip) << k.code;
        // The colour of the second line is defined for single lines too, although that line is
        // then not visible.
        EXPECT_EQ(SecondLineColor(k.code, c), k.second) << k.code;
        EXPECT_TRUE(out.Lines[0].Visible && out.Lines[1].Visible);
        EXPECT_EQ(out.Lines[0].Color, ConnectorColor);
        // The connector runs from the boundary to the centre: the line stands at x = 500 and the
        // centre is (1000, 500), so it is level at y = 500.
        EXPECT_EQ(out.Lines[0].Line, (Segment { 500, 500, 1000, 500 }));
    }
    EXPECT_EQ(c[1], 0xFF0000); // blue in r + 256 g + 65536 b
}

// The second line is parallel to the first, one strip width towards the centre: from x = 1500 with
// the centre at 1000 it lies at 1500 - 1000 = 500. A line running through the centre has no such
// side, and the larger coordinate is taken, 1000 + 1000 = 2000.
TEST(BoundaryGeometry, StripLineLiesOnTheSideOfTheCentre)
{
    struct Case
    {
        const char* what;
        Segment line;
        double xc, yc;
        Segment second;
    };
    const Case cases[] = {
        { "vertical at x = 0, centre right", { 0, 0, 0, 1000 }, 1000, 500,
            { 1000, 0, 1000, 1000 } },
        { "vertical through the centre", { 1000, 0, 1000, 1000 }, 1000, 500,
            { 2000, 0, 2000, 1000 } },
        { "vertical right of the centre", { 1500, 0, 1500, 1000 }, 1000, 500,
            { 500, 0, 500, 1000 } },
        { "level through the centre", { 0, 500, 2000, 500 }, 1000, 500, { 0, 1000, 2000, 1000 } },
        { "level above the centre", { 0, 800, 2000, 800 }, 1000, 500, { 0, 300, 2000, 300 } },
    };
    for (const Case& c : cases) {
        BoundInput in;
        in.Code = 3;
        in.Line = c.line;
        // The width depends on the direction so that each expected second line still falls within
        // the 2000 by 1000 area.
        in.StripWidth = c.line.X1 == c.line.X2 ? 1000 : 500;
        in.Rect = Rect;
        in.Xc = c.xc;
        in.Yc = c.yc;
        EXPECT_EQ(DrawBoundGeometry(in).Lines[2].Line, c.second) << c.what;
    }
}

// The shift is 1/500 of the model's size across the line: a bottom line rises to 1000 / 500 = 2,
// and a right-hand line moves in to 2000 - 2000 / 500 = 1996. Lines on the left and top edges
// stay.
TEST(BoundaryGeometry, LinesOnTheBottomOrRightEdgeAreMovedIn)
{
    struct Case
    {
        Segment in, out;
    };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 0, 2, 0, 2 } }, // an empty line is raised to width / 500
        { { 0, 0, 2000, 0 }, { 0, 2, 2000, 2 } },
        { { 2000, 0, 2000, 1000 }, { 1996, 0, 1996, 1000 } },
        { { 0, 0, 0, 1000 }, { 0, 0, 0, 1000 } }, // left edge: kept
        { { 0, 1000, 2000, 1000 }, { 0, 1000, 2000, 1000 } }, // top edge: kept
    };
    for (const Case& c : cases) {
        Segment s = c.in;
        CorrectEdgeLine(s, 2000, 1000);
        EXPECT_EQ(s, c.out);
    }
}

// Vertical lines have no finite slope, so the table places one on either side of the call.
// Parallel lines yield NoCrossing for both coordinates, which callers must test before using the
// point. For the crossing diagonals, y = x and y = 100 - x meet at 50.
TEST(BoundaryGeometry, CrossingsWithTheBoundaryIncludingParallelLines)
{
    struct Case
    {
        const char* what;
        double x1, y1;
        float x2, y2;
        Segment bound;
        double xi, yi;
    };
    const Case cases[] = {
        { "level section, vertical boundary", 0, 500, 2000, 500, { 700, 0, 700, 1000 }, 700, 500 },
        { "vertical section, level boundary", 300, 0, 300, 1000, { 0, 200, 2000, 200 }, 300, 200 },
        { "both level", 0, 500, 2000, 500, { 0, 200, 2000, 200 }, NoCrossing, NoCrossing },
        { "parallel diagonals", 0, 0, 100, 100, { 0, 50, 100, 150 }, NoCrossing, NoCrossing },
        { "diagonals", 0, 0, 100, 100, { 0, 100, 100, 0 }, 50, 50 },
        { "level section, diagonal boundary", 0, 500, 2000, 500, { 0, 0, 1000, 1000 }, 500, 500 },
    };
    for (const Case& c : cases) {
        const auto [xi, yi] = LineBoundaryIntersection(c.x1, c.y1, c.x2, c.y2, c.bound);
        EXPECT_DOUBLE_EQ(xi, c.xi) << c.what;
        EXPECT_DOUBLE_EQ(yi, c.yi) << c.what;
    }
}

// The result in moved has three states: -1 when the end was pulled back to a crossing, 0 when the
// lines were tested but lie beyond the segment, and no change for code 0. A segment from 0 to 1000
// is cut at 700, while one ending at 600 keeps its end.
TEST(BoundaryGeometry, SegmentsAreClippedAtTheNearerStripLine)
{
    const Segment b1 { 700, 0, 700, 1000 }, b2 { 1500, 0, 1500, 1000 };
    struct Case
    {
        int code;
        float x2;
        int moved;
        float endX;
    };
    const Case cases[] = {
        { 0, 2000, 5, 2000 }, // no boundary: nothing changes, moved untouched
        { 1, 2000, -1, 700 }, { 1, 600, 0, 600 }, // the crossing lies beyond the segment
        { 3, 1000, -1, 700 },
        { 3, 600, 0, 600 }, // the second line is tested too and lies outside as well
    };
    for (const Case& c : cases) {
        float x2 = c.x2, y2 = 500;
        // A value the function does not assign in these rows, so an untouched argument can be told
        // from a 0.
        int moved = 5;
        ClipSegmentAtBoundary(0, 500, x2, y2, moved, c.code, b1, b2);
        EXPECT_EQ(moved, c.moved) << c.code << " " << c.x2;
        EXPECT_FLOAT_EQ(x2, c.endX) << c.code << " " << c.x2;
    }
}

TEST(BoundaryGeometry, TheNearerStripLineIsChosenByDirection)
{
    // Two vertical strip lines at x = 700 and 1500. A level segment at y = 500 meets both at the
    // same y; the diagonal y = x meets them at (700, 700) and (1500, 1500).
    const Segment b1 { 700, 0, 700, 1000 }, b2 { 1500, 0, 1500, 1000 };
    struct Case
    {
        const char* what;
        double x1, y1;
        float x2, y2;
        int direction;
        int moved;
        float endX, endY;
    };
    // With a single crossing inside, the direction plays no part: direction 2 asks for the larger
    // x, yet a segment ending at 1000 is cut at 700. A crossing exactly at the far end counts as
    // outside, so a segment ending at 1500 is also cut at 700.
    const Case cases[] = {
        { "level, smaller x", 0, 500, 2000, 500, 4, -1, 700, 500 },
        { "level, larger x", 0, 500, 2000, 500, 2, -1, 1500, 500 },
        { "level, smaller y: equal, line 2", 0, 500, 2000, 500, 1, -1, 1500, 500 },
        { "level, larger y: equal, line 2", 0, 500, 2000, 500, 3, -1, 1500, 500 },
        { "diagonal, smaller y", 0, 0, 2000, 2000, 1, -1, 700, 700 },
        { "diagonal, larger y", 0, 0, 2000, 2000, 3, -1, 1500, 1500 },
        { "diagonal, smaller x", 0, 0, 2000, 2000, 4, -1, 700, 700 },
        { "no such direction: neither", 0, 500, 2000, 500, 9, 0, 2000, 500 },
        { "only line 1 inside", 0, 500, 1000, 500, 2, -1, 700, 500 },
        { "only line 2 inside", 1000, 500, 2000, 500, 4, -1, 1500, 500 },
        { "the upper end is outside", 0, 500, 1500, 500, 2, -1, 700, 500 },
        { "neither inside", 0, 500, 600, 500, 2, 0, 600, 500 },
    };
    for (const Case& c : cases) {
        float x2 = c.x2, y2 = c.y2;
        int moved = 5;
        ClipSegmentAtNearerBoundary(c.x1, c.y1, x2, y2, moved, c.direction, b1, b2);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_FLOAT_EQ(x2, c.endX) << c.what;
        EXPECT_FLOAT_EQ(y2, c.endY) << c.what;
    }
    // A line without a crossing (here the second, parallel to the segment) leaves all as it was.
    float x2 = 2000, y2 = 500;
    int moved = 5;
    ClipSegmentAtNearerBoundary(0, 500, x2, y2, moved, 2, b1, { 0, 900, 2000, 900 });
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(x2, 2000);
    ClipSegmentAtNearerBoundary(0, 500, x2, y2, moved, 2, { 0, 900, 2000, 900 }, b2);
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(x2, 2000);
}

// A distance of zero or more is not the only input: -1 asks for a well instead of a point on the
// ray. On the ray the point is scaled about the centre, so (30, 40), which is 50 away, becomes (6,
// 8) for a distance of 10.
TEST(CrossSection, PointAtDistanceAlongTheRayOrOnTheNearestInjectingWell)
{
    ArealModel m;
    AddWellAt(m, 300, 0);
    AddWellAt(m, 100, 0);
    AddWellAt(m, -100, 0);
    // A negative rate marks an injecting well, and only such wells can be chosen.
    m.RateWell(1) = -5;
    m.RateWell(2) = 5; // pumping: never chosen
    m.RateWell(3) = -5;
    struct Case
    {
        float px, py;
        double distance;
        float x, y;
    };
    const Case cases[] = {
        { 30, 40, 10, 6, 8 }, // along the ray through (30, 40)
        { -30, -40, 10, -6, -8 }, // the other side
        { 0, 7, 3, 0, 3 }, // vertical, above
        { 0, -7, 3, 0, -3 }, // vertical, below
        { 5, 5, -1, -100, 0 }, // the nearest injecting well; the pumping one is nearer
    };
    for (const Case& c : cases) {
        float px = c.px, py = c.py;
        PointAtDistance(px, py, 0, 0, c.distance, m);
        EXPECT_NEAR(px, c.x, 1e-4) << c.px << "," << c.py;
        EXPECT_NEAR(py, c.y, 1e-4) << c.px << "," << c.py;
    }
    float px = 5, py = 5;
    // Nearness is measured from the centre, here (100, 0), and not from the point passed in. Wells
    // 1 and 3 are both 200 away from it, although the point (5, 5) itself is closer to well 3.
    PointAtDistance(px, py, 100, 0, -1, m);
    EXPECT_EQ(px, 300.0f); // wells 1 and 3 equally near: the first
    m.RateWell(1) = m.RateWell(3) = 1;
    px = 5;
    PointAtDistance(px, py, 0, 0, -1, m);
    EXPECT_EQ(px, 5.0f); // no injecting well: the point stays
}

// Depths count downwards from the top of the model, so a level above the top is negative. A head
// of 40 in 45 m gives 45 - 40 = 5, and at that depth the drawdown is 0.
TEST(CrossSection, LevelsLayerLinesAndSegments)
{
    // Static level: below the top (Ho 40 of 45 m), at the top, above it.
    EXPECT_DOUBLE_EQ(StaticLevelDepth(45, 40, 0), 5);
    EXPECT_DOUBLE_EQ(StaticLevelDepth(45, 45, 0), 0);
    EXPECT_DOUBLE_EQ(StaticLevelDepth(45, 50, 5), -5);
    EXPECT_DOUBLE_EQ(SectionDrawdown(StaticLevelDepth(45, 40, 0), 45, 40), 0); // "s = 0"

    EXPECT_EQ(LayerLineDepths({ 45 }, 45, 40), (std::vector<double> { 0, 45 }));
    EXPECT_EQ(LayerLineDepths({ 45 }, 45, 45), (std::vector<double> { 45 })); // Ho = thickness
    // Each line lies at the running sum of the thicknesses, 20 and then 20 + 25 = 45. The line at
    // depth 0 is left out only when the head equals the thickness, as in the row before.
    EXPECT_EQ(LayerLineDepths({ 20, 25 }, 45, 50), (std::vector<double> { 0, 20, 45 }));

    // Neighbouring segments share an end, so the level is drawn without gaps. The first begins
    // half a step before zero, at -50, and the last ends at 4 * 100 = 400.
    const auto segs = SectionLevelSegments(4, 100, 0);
    ASSERT_EQ(segs.size(), 4u);
    EXPECT_DOUBLE_EQ(segs.front().first, -50);
    EXPECT_DOUBLE_EQ(segs[1].first, segs[0].second);
    EXPECT_DOUBLE_EQ(segs.back().second, 400);
    EXPECT_TRUE(SectionLevelSegments(0, 100, 0).empty());
}

// A head of 0 is below the top as well, but it has a message of its own, so that case must be
// decided before the general one.
TEST(CrossSection, HeadInformationInBothLanguages)
{
    struct Case
    {
        float head;
        const char* russian;
    };
    const Case cases[] = {
        { 40, "Напор ниже кровли модели" },
        { 50, "Напор выше кровли модели" },
        { 45, "Напор на кровле модели" },
        { 0, "Напор ниже подошвы модели!!!" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadInfoText(45, c.head, false), c.russian);
        EXPECT_EQ(HeadInfoText(45, c.head, true), "RL corresponds to model bottom!");
    }
}

} // namespace
} // namespace quelmora::amodel
