// Contour labels: the text and its digits, position and angle, the label area, the first
// qualifying segment per flagged level, the font height and the transparency file.
#include "app/arealmodel/contourlabels.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

TEST(ContourLabelText, DigitsAndBlanks)
{
    const std::tuple<double, double, const char*> cases[] = {
        { 12.5, 2, " 12.50 " },
        { 12.5, 0, " 12 " },
        { 12.5, -3, " 12 " }, // a negative digit count writes no decimals
        { -0.25, 1, " -0.2 " },
        { 1E6, 3, " 1000000.000 " },
        { 3, 2.5, " 3.00 " },
    };
    for (const auto& [value, typed, text] : cases)
        EXPECT_EQ(LabelText(value, LabelDigits(typed)), text) << value << " " << typed;
    EXPECT_EQ(LabelPattern(0), "0");
    EXPECT_EQ(LabelPattern(2), "0.00");
    EXPECT_EQ(LabelDigits(1E9), 15);
}

TEST(ContourLabelPlace, AngleAndShiftBySlope)
{
    struct Case
    {
        double x1, y1, x2, y2;
        double x, y;
        float angle;
    };
    const double h = 2;
    const Case cases[] = {
        { 10, 20, 10, 30, 12, 18, 90 }, // vertical
        { 10, 20, 10, 10, 12, 18, 90 }, // vertical, downwards
        { 10, 20, 20, 30, 12, 18, 45 }, // rising: shifted right
        { 10, 20, 20, 10, 8, 18, -45 }, // falling: shifted left
        { 10, 20, 0, 20, 12, 18, 0 }, // level, drawn leftwards
    };
    for (const Case& c : cases) {
        ContourSegment s;
        s.x1 = c.x1, s.y1 = c.y1, s.x2 = c.x2, s.y2 = c.y2;
        const LabelPlacement at = PlaceLabel(s, h);
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.x2 << " " << c.y2;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.x2 << " " << c.y2;
        EXPECT_NEAR(at.angle, c.angle, 1E-4) << c.x2 << " " << c.y2;
    }
}

TEST(ContourLabelFont, HeightInPixelsRoundsHalfToEven)
{
    const std::tuple<double, double, int> cases[] = { { 12, 15, -16 }, { 10, 15, -13 },
        { 9, 8, -22 }, { 11, 8, -28 }, { 12.4, 15, -16 }, { 12, 0, 0 } };
    for (const auto& [size, twips, height] : cases)
        EXPECT_EQ(LabelFontHeight(size, twips), height) << size << " " << twips;
}

TEST(ContourLabels, FirstSegmentInsideTheAreaPerFlaggedLevel)
{
    // z = x over 0..10 in both directions; the area with an indent of 10 % is 1..9.
    KrigedGrid g = KrigedGrid::Blank(11, 11);
    for (int k = 0; k <= 10; ++k)
        g.x[k] = g.y[k] = k;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            g.Z(i, j) = g.x[i];
    const std::vector<ContourLevel> levels
        = { { 2.5, true, 1, 0 }, { 5, false, 1, 0 }, { 7.5, true, 1, 0 }, { 9.5, true, 1, 0 } };
    ContourLabelSettings settings;
    settings.area = LabelAreaOf(0, 0, 10, 10, 10);
    EXPECT_NEAR(settings.area.xlo, 1, 1E-6); // the fraction is single precision
    EXPECT_NEAR(settings.area.yhi, 9, 1E-6);
    settings.digits = 2;
    settings.halfHeight = 0.5;
    int rows = 0, sunk = 0;
    const auto labels = LabelContours(
        g, levels, CellRange::Whole(g), settings, [&](const ContourLabel&) { ++sunk; },
        [&](int) { ++rows; });
    EXPECT_EQ(rows, 10);
    ASSERT_EQ(labels.size(), 2u); // 5 is not flagged, 9.5 lies outside the area
    EXPECT_EQ(sunk, 2);
    EXPECT_EQ(labels[0].level, 0);
    EXPECT_EQ(labels[0].text, " 2.50 ");
    EXPECT_EQ(labels[1].level, 2);
    EXPECT_EQ(labels[1].text, " 7.50 ");
    const auto segments = ContourGrid(g, levels);
    for (const ContourLabel& l : labels) {
        // The top row's pieces reach y = 10, beyond the area: the label goes one row lower,
        // on the first piece met there.
        EXPECT_EQ(l.segment.j, 8);
        for (const ContourSegment& s : segments) {
            if (s.level != l.level || !settings.area.Holds(s))
                continue;
            EXPECT_EQ(s.triangle, l.segment.triangle);
            EXPECT_EQ(s.i, l.segment.i);
            EXPECT_DOUBLE_EQ(s.y1, l.segment.y1);
            break;
        }
        EXPECT_DOUBLE_EQ(l.at.y, l.segment.y1 - 0.5);
    }
}

TEST(ContourLabels, TransparencyFromPictureFile)
{
    testing::TempFolder folder;
    folder.Write("map.bmp", "BM");
    EXPECT_FALSE(LabelTransparency(folder.path(), false));
    EXPECT_TRUE(LabelTransparency(folder.path(), true));
    const auto pict = [&](const char* name, const char* rest) {
        std::string content = "\"";
        content += folder.path();
        content += name;
        content += rest;
        return content;
    };
    const std::pair<std::string, bool> cases[] = {
        { pict("map.bmp\"", ",1\r\n"), true },
        { pict("map.bmp\"", ",0\r\n"), false },
        { pict("gone.bmp\"", ",1\r\n"), false },
        { pict("map.bmp\"", "\r\n"), false }, // the switch is missing
        { pict("map.bmp\"", ",99999\r\n"), false }, // beyond a 16-bit switch
        { "", false },
    };
    for (const auto& [content, on] : cases) {
        folder.Write("pict.am", content);
        EXPECT_EQ(LabelTransparency(folder.path(), false), on) << content;
        EXPECT_TRUE(LabelTransparency(folder.path(), true)) << content;
    }
}

} // namespace
} // namespace quelmora::amodel
