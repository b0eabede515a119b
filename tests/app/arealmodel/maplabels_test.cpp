/*
 * Checks the small text files that carry map labels, the scale bar and the pit, and the values
 * drawn from them. Label and scale bar tests build a value, write it to text and read it back,
 * then feed the readers cut or malformed text. The pit test writes files into a temporary model
 * folder, reads them into a pit and the model, and draws from both, so each read has to come
 * before its drawing. The last test covers the text that dialog boxes hold once left or changed.
 */
#include "app/arealmodel/maplabels.h"
#include "app/arealmodel/modelboxes.h"
#include "app/arealmodel/pit.h"
#include "modelfixture.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

MapLabel Label(int16_t kind, float left, float top, std::string caption, bool visible = true)
{
    MapLabel l;
    l.Kind = kind;
    l.Left = left;
    l.Top = top;
    l.Caption = std::move(caption);
    l.Look = DefaultLabelLook();
    l.Visible = visible;
    return l;
}

// Entry 0 is a template and stays out of the file even though it is visible. With the hidden label
// dropped too, four labels give a count of 2.
TEST(MapLabels, LabelFileRoundTripsQuotesAndTwoLineCaptionsAndSkipsHiddenLabels)
{
    std::vector<MapLabel> labels = { Label(0, 0, 0, "template") };
    labels.push_back(Label(0, 100.5f, 700, "Say \"hi\""));
    labels.push_back(Label(1, 1, 2, "hidden", false));
    labels.push_back(Label(2, -3.25f, 0.5f, "A\r\nB"));
    labels.back().Look.Italic = true;
    labels.back().Look.ForeColor = 255;
    const std::string text = LabelFileText(labels);
    // Positions are quoted numbers with a leading space, and quotes inside a caption are doubled.
    // The final 0 already belongs to the label's look.
    const std::string head = " 2 \r\n 0 \r\n\" 100.5\"\r\n\" 700\"\r\n\"Say \"\"hi\"\"\"\r\n0\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::vector<MapLabel> back = ReadLabelFile(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Caption, "Say \"hi\"");
    EXPECT_FLOAT_EQ(back[0].Left, 100.5f);
    EXPECT_EQ(back[1].Caption, "A\r\nB");
    EXPECT_EQ(back[1].Kind, 2);
    EXPECT_FLOAT_EQ(back[1].Left, -3.25f);
    EXPECT_FLOAT_EQ(back[1].Top, 0.5f);
    // Index 1 read back is index 3 of the source, because the template and the hidden label were
    // not written.
    EXPECT_EQ(back[1].Look, labels[3].Look);

    EXPECT_EQ(LabelFileText({ labels[0], labels[2] }), ""); // nothing visible: empty file
}

TEST(MapLabels, ShortOrBrokenLabelFilesKeepWhatWasReadCompletely)
{
    std::vector<MapLabel> labels
        = { Label(0, 0, 0, "t"), Label(0, 1, 2, "one"), Label(0, 3, 4, "two") };
    const std::string full = LabelFileText(labels);
    // Kind 0 followed by left 3 occurs only where label "two" begins, so this offset is the end of
    // the complete first record.
    const size_t second = full.find(" 0 \r\n\" 3\"");
    ASSERT_NE(second, std::string::npos);
    struct Case
    {
        std::string text;
        size_t count;
    };
    // The count line promises two labels, but a record counts only when it is read to its end.
    // Cutting 20 characters into the second record stops inside its caption, so one label remains.
    const Case cases[] = {
        { "", 0 },
        { " 3 \r\n", 0 }, // the count is the last line
        { "abc\r\n", 0 },
        { full.substr(0, second + 20), 1 }, // ends inside the second label
        { full.substr(0, full.size() - 30), 1 }, // ends inside its look
        { full, 2 },
        { full.substr(0, second) + " 0 \r\n\"unclosed", 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadLabelFile(c.text).size(), c.count) << c.text;
    // Positions follow the leading-number rule.
    const std::string odd = " 1 \r\n 0 \r\n\"12.5 m\"\r\n\"x\"\r\n\"c\"\r\n"
        + full.substr(full.find("0\r\n0\r\n\"Arial\""), std::string::npos);
    // "12.5 m" gives 12.5 and "x", with no leading number, gives 0. The borrowed tail still holds
    // label "two", but the count of 1 ends the reading before it.
    const auto back = ReadLabelFile(odd);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FLOAT_EQ(back[0].Left, 12.5f);
    EXPECT_FLOAT_EQ(back[0].Top, 0.0f);
}

TEST(ScaleBar, DefaultBarPlacementFiguresAndFile)
{
    const ScaleBar bar = DefaultScaleBar(2000);
    // A fifth of the model's width: 2000 / 5 = 400. For 12.5 the fifth is 2.5 and the bar gets the
    // whole number 2.
    EXPECT_DOUBLE_EQ(bar.Length, 400);
    EXPECT_DOUBLE_EQ(DefaultScaleBar(12.5).Length, 2);
    const BarPlace at = PlaceScaleBar(bar, 0, 0, 2000, 1000);
    // The bar is centred on the 2000 wide area: 1000 less and plus half of 400. Its top lies at 7
    // % of the height of 1000.
    EXPECT_DOUBLE_EQ(at.XMiddle - bar.Length / 2, 800);
    EXPECT_DOUBLE_EQ(at.XMiddle + bar.Length / 2, 1200);
    EXPECT_DOUBLE_EQ(at.YTop, 70);
    EXPECT_EQ(
        ScaleFigureCaptions(400, true), (std::array<std::string, 3> { "0", "200", " 400 m" }));
    EXPECT_EQ(ScaleFigureCaptions(400, false)[2], " 400 м");

    const std::string file = ScaleBarFileText("50", "7", "400", { 0, 0xFFFFFF, 0 }, true);
    EXPECT_EQ(file, "50 7 400\r\n 0  16777215  0 \r\n 1 \r\n");
    // The shown flag is the last line, five characters long for 0 and 1 alike, so the length of
    // the first file locates it here too.
    EXPECT_EQ(ScaleBarFileText("50", "7", "400", { 0, 0xFFFFFF, 0 }, false).substr(file.size() - 5),
        " 0 \r\n");
    const std::optional<ScaleBar> back = ReadScaleBarFile(file);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->Length, 400);
    EXPECT_EQ(back->Colors[1], 0xFFFFFF);
    EXPECT_TRUE(back->Shown);
    EXPECT_FALSE(ReadScaleBarFile("50 7 400\r\n 0 0 0\r\n 0.0 \r\n")->Shown);
    // Unlike a label file, a scale bar file is taken whole or not at all: a missing or non-numeric
    // figure or too few colours gives no bar.
    for (const char* bad :
        { "", "50 7\r\n", "50 x 400\r\n 0 0 0\r\n 1\r\n", "50 7 400\r\n 0 0\r\n" })
        EXPECT_FALSE(ReadScaleBarFile(bad)) << bad;
}

TEST(ScaleBar, FontFileOfARedItalicTenPointArial)
{
    LabelSettings look = DefaultLabelLook();
    look.Bold = false;
    look.Italic = true;
    look.FontSize = 10;
    look.ForeColor = 255;
    EXPECT_EQ(LabelFontFileText(look),
        "\"Arial\"\r\n10\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n255\r\n");
}

TEST(Pit, SquarePolygonHiddenAndBrokenPits)
{
    testing::ModelFixture f;
    ArealModel m = LoadModel(f.model.path(), f.app.path(), f.resources.path());
    // A square of 20 at (100, 50), 6 m deep.
    f.model.Write(
        "pitshape.am", " 0 \r\n 1 \r\n 20 \r\n 0 \r\n 6 \r\n 100  50 \r\n 255 \r\n 3 \r\n");
    std::optional<Pit> pit = ReadPitFiles(m, f.model.path());
    ASSERT_TRUE(pit);
    EXPECT_EQ(pit->Width, 3);
    // The last argument picks the section's direction: false runs it along x, true along y. The
    // square's left is 100 - 10 and its top 50 + 10, as y grows upwards.
    PitDrawing d = DrawPitGeometry(*pit, m, false);
    EXPECT_TRUE(d.Outline && !d.Round);
    EXPECT_DOUBLE_EQ(d.Left, 90);
    EXPECT_DOUBLE_EQ(d.Top, 60);
    EXPECT_DOUBLE_EQ(d.Size, 20);
    // Depths count downwards from the top, so the level is 45 - 50 = -5 and the pit's bottom is 6.
    EXPECT_EQ(d.LeftWall, (Segment { 90, -5, 90, 6 })); // the level lies 5 m above the top
    EXPECT_EQ(d.RightWall, (Segment { 110, -5, 110, 6 }));
    EXPECT_EQ(d.Bottom, (Segment { 90, 6, 110, 6 }));
    d = DrawPitGeometry(*pit, m, true);
    EXPECT_DOUBLE_EQ(d.A, 40);
    EXPECT_DOUBLE_EQ(d.B, 60);
    EXPECT_DOUBLE_EQ(PitBottomDrawdown(m), 11); // head 50, 45 m thick, 6 m deep

    // A four-vertex polygon, two numbers of each record skipped.
    f.model.Write("pitshape.am", " 0  2  0  4  6  100  50  255  4\r\n");
    f.model.Write("pitpoly.amp", "0 0 9 9\r\n100 0 9 9\r\n100 80 9 9\r\n0 80 9 9\r\n");
    pit = ReadPitFiles(m, f.model.path());
    ASSERT_TRUE(pit);
    d = DrawPitGeometry(*pit, m, false);
    ASSERT_EQ(d.Edges.size(), 4u);
    EXPECT_EQ(d.Edges[3], (Segment { 0, 80, 0, 0 })); // closed back to vertex 1
    EXPECT_DOUBLE_EQ(d.A, 0);
    EXPECT_DOUBLE_EQ(d.B, 100);
    EXPECT_DOUBLE_EQ(DrawPitGeometry(*pit, m, true).B, 80);

    // A leading 1 hides the pit, yet the files are still read and a pit is returned.
    f.model.Write("pitshape.am", " 1  2  0  4  6  100  50  255  4\r\n");
    pit = ReadPitFiles(m, f.model.path());
    ASSERT_TRUE(pit);
    EXPECT_TRUE(pit->Hidden);

    // No outline: a polygon without vertices, an unknown kind; a short file gives no pit.
    for (const char* shape :
        { " 0  2  0  0  6  100  50  255  4\r\n", " 0  7  20  0  6  1  1  0  1\r\n" }) {
        f.model.Write("pitshape.am", shape);
        ArealModel fresh = m;
        // Clears the vertices left in the model by the four-vertex polygon, which could otherwise
        // supply an outline.
        fresh.XPitPoly = {};
        pit = ReadPitFiles(fresh, f.model.path());
        ASSERT_TRUE(pit) << shape;
        EXPECT_FALSE(DrawPitGeometry(*pit, fresh, false).Outline) << shape;
    }
    f.model.Write("pitshape.am", " 0  1  20\r\n");
    EXPECT_FALSE(ReadPitFiles(m, f.model.path()));
    f.model.Write("pitshape.am", " 0  2  0  4  6  100  50  255  4\r\n");
    // The shape file announces four vertices and only one follows, so the whole read fails.
    f.model.Write("pitpoly.amp", "0 0 9 9\r\n");
    EXPECT_FALSE(ReadPitFiles(m, f.model.path()));
}

TEST(DialogBoxes, TextsLeftInTheDimensionsAndScaleDialogs)
{
    // Sign and fraction are dropped: -12.7 becomes 12.
    EXPECT_EQ(SectionShareOnLeave("-12.7"), "12");
    EXPECT_EQ(SectionShareOnLeave("abc"), "0");
    EXPECT_EQ(SectionBlockOnLeave("0", 50), "1");
    EXPECT_EQ(SectionBlockOnLeave("9.6", 50), "9");
    EXPECT_EQ(SectionBlockOnLeave("75", 50), "50");
    EXPECT_EQ(LineWidthOnChange("0"), "1");
    EXPECT_EQ(LineWidthOnChange("3.7"), "3");
    // An end outside 0 to 2000 is replaced by the nearer limit; one inside gives no value, so the
    // box keeps its text.
    EXPECT_EQ(BoundEndOnLeave("2500", "0", 0, 2000), "2000");
    EXPECT_EQ(BoundEndOnLeave("-5", "0", 0, 2000), "0");
    EXPECT_FALSE(BoundEndOnLeave("1500", "0", 0, 2000));
    EXPECT_EQ(LimitOnLeave("-100", 0, 2000), "0");
    EXPECT_EQ(LimitOnLeave("5000", 0, 2000), "2000");
    EXPECT_EQ(LimitOnLeave("12.5", 0, 2000), "12.5");
    // The end must lie beyond the start in both directions: here x runs from 100 to 100, and in
    // the next case y runs from 10 down to 5.
    EXPECT_FALSE(LimitsAccepted(100, 0, 100, 1000));
    EXPECT_FALSE(LimitsAccepted(0, 10, 100, 5));
    EXPECT_TRUE(LimitsAccepted(0, 0, 100, 1000));
}

} // namespace
} // namespace quelmora::amodel
