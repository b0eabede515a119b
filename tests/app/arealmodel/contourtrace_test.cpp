// The contour tracer: the segments of one cell by the signs of its corners and centre, planes that
// must give straight lines on their level, blank nodes, the walk from the top row and levels that
// are not in order.
#include "app/arealmodel/contourtrace.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

KrigedGrid UnitCell(double z1, double z2, double z3, double z4)
{
    KrigedGrid g = KrigedGrid::Blank(2, 2);
    g.x = { 0, 1 };
    g.y = { 0, 1 };
    g.Z(0, 0) = z1;
    g.Z(1, 0) = z2;
    g.Z(1, 1) = z3;
    g.Z(0, 1) = z4;
    return g;
}

std::vector<ContourLevel> Levels(std::initializer_list<double> values)
{
    std::vector<ContourLevel> levels;
    for (double v : values)
        levels.push_back({ v, false, 1, 0 });
    return levels;
}

TEST(ContourCell, SegmentsByTriangleCase)
{
    struct Expected
    {
        int triangle;
        double x1, y1, x2, y2;
    };
    struct Case
    {
        const char* what;
        double z1, z2, z3, z4, level;
        std::vector<Expected> segments;
    };
    const Case cases[] = {
        // Centre on the level: the bottom side (all three vertices on it), corner to centre,
        // centre to the crossing on the top side, centre back to the first corner.
        { "centre on the level", 0, 0, 1, -1, 0,
            { { 1, 1, 0, 0, 0 }, { 2, 1, 0, 0.5, 0.5 }, { 3, 0.5, 0.5, 0.5, 1 },
                { 4, 0.5, 0.5, 0, 0 } } },
        // Two crossings per triangle: the three crossing cases 7, 9 and 8.
        { "crossings only", -1, -1, 3, 3, 0,
            { { 1, 0.25, 0.25, 0.75, 0.25 }, { 2, 1, 0.25, 0.75, 0.25 },
                { 4, 0.25, 0.25, 0, 0.25 } } },
        // The level is the lowest corner value of two neighbouring corners: their side.
        { "side at the lowest value", 0, 0, 2, 2, 0, { { 1, 1, 0, 0, 0 } } },
        // A level at the largest corner value is not traced in the cell.
        { "level at the largest value", 0, 0, 1, 1, 1, {} },
        { "level above the cell", 0, 0, 1, 1, 5, {} },
        // A blank corner keeps the cell free of lines.
        { "blank corner", 0, 0, ContourBlank, 1, 0.5, {} },
        { "not a number", 0, 0, std::nan(""), 1, 0.5, {} },
    };
    for (const Case& c : cases) {
        const auto segments = ContourGrid(UnitCell(c.z1, c.z2, c.z3, c.z4), Levels({ c.level }));
        ASSERT_EQ(segments.size(), c.segments.size()) << c.what;
        for (size_t k = 0; k < segments.size(); ++k) {
            const ContourSegment& s = segments[k];
            const Expected& e = c.segments[k];
            EXPECT_EQ(s.triangle, e.triangle) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(s.x1, e.x1) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(s.y1, e.y1) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(s.x2, e.x2) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(s.y2, e.y2) << c.what << " " << k;
        }
    }
}

TEST(ContourGrid, PlaneGivesStraightLinesOnTheirLevels)
{
    // z = 2x + y on unevenly spaced nodes: every segment end lies on its level's line, and each
    // level crossing the grid gives segments.
    KrigedGrid g = KrigedGrid::Blank(5, 4);
    g.x = { 0, 1, 3, 4, 7 };
    g.y = { -2, 0, 0.5, 3 };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            g.Z(i, j) = 2 * g.x[i] + g.y[j];
    const auto levels = Levels({ 1.3, 5, 9.75, 40 });
    const auto segments = ContourGrid(g, levels);
    std::vector<int> perLevel(levels.size(), 0);
    for (const ContourSegment& s : segments) {
        const double v = levels[static_cast<size_t>(s.level)].value;
        EXPECT_NEAR(2 * s.x1 + s.y1, v, 1E-9);
        EXPECT_NEAR(2 * s.x2 + s.y2, v, 1E-9);
        ++perLevel[static_cast<size_t>(s.level)];
    }
    EXPECT_GT(perLevel[0], 0);
    EXPECT_GT(perLevel[1], 0);
    EXPECT_GT(perLevel[2], 0);
    EXPECT_EQ(perLevel[3], 0);
}

TEST(ContourGrid, WalksRowsFromTheTopAndReportsEachRow)
{
    // 51 x 51 nodes: 50 x 50 cells, rows j = 49 down to 0, cells left to right within a row.
    KrigedGrid g = KrigedGrid::Blank(51, 51);
    for (int k = 0; k < 51; ++k)
        g.x[k] = g.y[k] = 10.0 * k;
    for (int i = 0; i < 51; ++i)
        for (int j = 0; j < 51; ++j)
            g.Z(i, j) = std::hypot(g.x[i] - 250, g.y[j] - 250);
    std::vector<int> rows;
    std::vector<ContourSegment> segments;
    ContourGrid(
        g, Levels({ 50, 120, 200 }), CellRange::Whole(g),
        [&](const ContourSegment& s) {
            EXPECT_EQ(rows.size(), static_cast<size_t>(49 - s.j)) << "segment after its row";
            segments.push_back(s);
        },
        [&](int j) { rows.push_back(j); });
    ASSERT_EQ(rows.size(), 50u);
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(rows[k], 49 - k);
    ASSERT_FALSE(segments.empty());
    for (size_t k = 1; k < segments.size(); ++k) {
        const ContourSegment& a = segments[k - 1];
        const ContourSegment& b = segments[k];
        EXPECT_TRUE(a.j > b.j || (a.j == b.j && a.i <= b.i)) << k;
    }
}

TEST(ContourGrid, LevelsOutOfOrderAreStillTraced)
{
    // Cell values 0..3, levels 5 then 1: taking the first row as the lowest level would skip
    // the cell and silently drop the line of level 1.
    const auto segments = ContourGrid(UnitCell(0, 1, 3, 2), Levels({ 5, 1 }));
    ASSERT_FALSE(segments.empty());
    for (const ContourSegment& s : segments)
        EXPECT_EQ(s.level, 1);
    EXPECT_TRUE(ContourGrid(UnitCell(0, 1, 3, 2), {}).empty());
}

TEST(ContourLevels, ReadFromTableRows)
{
    struct Case
    {
        const char *value, *flag, *width;
        ContourLevel level;
    };
    const Case cases[] = {
        { "12.5", "X", "2", { 12.5, true, 2, 0x00FF00 } },
        { "abc", "x", "0", { 0, false, 1, 0x00FF00 } },
        { "-3e1", "X ", "2.5", { -30, false, 2, 0x00FF00 } },
        { "7m", "", "-4", { 7, false, 1, 0x00FF00 } },
        { "", "X", "3.5", { 0, true, 4, 0x00FF00 } },
    };
    for (const Case& c : cases) {
        const ContourLevel l = LevelFromTableRow(c.value, c.flag, c.width, 0x00FF00);
        EXPECT_DOUBLE_EQ(l.value, c.level.value) << c.value;
        EXPECT_EQ(l.labelFlag, c.level.labelFlag) << c.value;
        EXPECT_EQ(l.width, c.level.width) << c.value;
        EXPECT_EQ(l.colour, c.level.colour) << c.value;
    }
    EXPECT_DOUBLE_EQ(MinOf(1, 2), 1);
    EXPECT_DOUBLE_EQ(MaxOf(1, 2), 2);
}

} // namespace
} // namespace quelmora::amodel
