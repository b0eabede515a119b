// The drawing of data curves: the primitives in a plot area, the curves of a plot with their
// excluded marks, and the blocks of the plotted-points file per plot kind.
#include "app/plot/axisranges.h"
#include "app/plot/plotdraw.h"
#include "app/plot/transforms.h"
#include "core/text/numbertext.h"
#include "tests/app/plot/plotfixture.h"
#include "tests/app/support/guitest.h"

#include <cmath>
#include <random>

using namespace quelmora;
using namespace quelmora::plot;
using quelmora::testing::GuiTest;

namespace {

const QColor Back(Qt::white);

class PlotDrawTest : public GuiTest
{
protected:
    void SetUp() override
    {
        session = quelmora::testing::PlotFixture();
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Back);
    }
    // Ranges and scales of the plot kind, then the curves; returns the points file.
    std::string Draw(const std::string& plotName)
    {
        session.Analysis.PlotName = plotName;
        minmaxX(session, frame, {});
        minmaxY(session, frame, {});
        SetScales(frame, image.width(), image.height());
        const bool rates = plotName == "Q - t";
        styles = DefaultCurveStyles(rates ? session.Test.PumpCount : session.Test.ObsCount);
        const std::vector<PlotSeries> series = PlotPoints(session, frame);
        PlotDrawing drawing(image, frame, styles, mark, Back, 0.5f);
        std::string file = DrawCurves(drawing, session, series, [](int) { return QFont(); });
        drawing.Finish();
        return file;
    }
    bool Has(QColor colour) const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
    static size_t Count(const std::string& s, const std::string& part)
    {
        size_t n = 0;
        for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1))
            ++n;
        return n;
    }

    Session session;
    PlotFrame frame;
    CurveStyles styles;
    ExcludedMark mark;
    QImage image;
};

TEST_F(PlotDrawTest, PointsFileBlocksFollowThePlotKind)
{
    struct Case
    {
        const char* plot;
        std::vector<std::string> headers;
        size_t pointLines;
    };
    // Times 1..4 (time 2 not selected only matters on distance kinds); OW-2 misses time 2;
    // PW-2 misses its second rate.
    const Case cases[] = {
        { "s - lg(t)",
            { "\"x_OW-1\",\"y_OW-1\"", "\"x_OW-2\",\"y_OW-2\"", "\"x_OW-3\",\"y_OW-3\"" }, 11 },
        // One curve of the pair (here well 1 with itself), four times.
        { "(s1 / s2) - lg(t)", { "\"x\",\"y\"" }, 4 },
        { "(s1 - s2) - lg(t)", { "\"x\",\"y\"" }, 4 },
        { "Q - t", { "\"x_PW-1\",\"y_PW-1\"", "\"x_PW-2\",\"y_PW-2\"" }, 7 },
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string file = Draw(c.plot);
        size_t blocks = 0;
        for (const std::string& h : c.headers) {
            EXPECT_NE(file.find(h + "\r\n"), std::string::npos) << c.plot << " " << h;
            ++blocks;
        }
        EXPECT_EQ(Count(file, "/, /\r\n"), blocks) << c.plot;
        EXPECT_EQ(Count(file, "\r\n"), 2 * blocks + c.pointLines) << c.plot << "\n" << file;
    }
}

// The file is written with shared work between wells; every used point must still be its own
// line, on a kind whose abscissas all wells share and on one whose abscissas differ by well.
TEST_F(PlotDrawTest, PointsFileHoldsTheLineOfEveryDrawnPoint)
{
    for (const char* plot : { "s - lg(t)", "s - lg(t / r ^ 2)" }) {
        SetUp();
        session.Test.PointFlags(1, 3) = 0;
        const std::string file = Draw(plot);
        std::string expected;
        for (const PlotSeries& s : PlotPoints(session, frame)) {
            const std::string well = session.Test.ObsNames(s.Well);
            expected += "\"x_" + well + "\",\"y_" + well + "\"\r\n";
            for (size_t j = 1; j < s.Points.size(); ++j)
                if (s.Points[j].Drawn()
                    && session.Test.PointFlags(s.Well, static_cast<int>(j)) == 1)
                    expected += PointLine(s.Points[j].X, s.Points[j].Y) + "\r\n";
            expected += "/, /\r\n";
        }
        EXPECT_EQ(file, expected) << plot;
    }
}

TEST_F(PlotDrawTest, ExcludedPointIsJoinedButNeitherDrawnNorWritten)
{
    session.Test.PointFlags(1, 3) = 0;
    const std::string marked = Draw("s - lg(t)");
    float x = 0;
    session.Analysis.PlotName = "s - lg(t)";
    frame.CurWell = 1;
    frame.CurTime = 3;
    ASSERT_TRUE(PointX(session, frame, x));
    const std::string hidden = PointLine(x, PointY(session, frame)) + "\r\n";
    EXPECT_EQ(marked.find(hidden), std::string::npos);
    EXPECT_FALSE(Has(QColor(255, 0, 0))) << "marks are off";

    SetUp();
    session.Test.PointFlags(1, 3) = 0;
    mark.Shown = true;
    mark.Color = 0x00FF00; // green
    Draw("s - lg(t)");
    const QPoint at(static_cast<int>(std::lround(Xgraph(frame, x))),
        static_cast<int>(std::lround(Ygraph(frame, PointY(session, frame)))));
    EXPECT_EQ(QColor(image.pixel(at)), QColor(0, 255, 0));
}

TEST_F(PlotDrawTest, AMissingValueGetsNoExcludedMark)
{
    // OW-2 misses time 2, whose flag is 0; every measured point is used.
    mark.Shown = true;
    mark.Color = 0x00FF00; // green
    Draw("s - lg(t)");
    EXPECT_FALSE(Has(QColor(0, 255, 0)));
}

TEST_F(PlotDrawTest, PointWithoutAbscissaIsLeftOutNotPutAtThePreviousPlace)
{
    session.Analysis.PlotName = "s - lg(t)";
    frame.Xmin = 0;
    frame.Xmax = 3;
    frame.Ymin = 0;
    frame.Ymax = 4;
    SetScales(frame, image.width(), image.height());
    styles = DefaultCurveStyles(3);
    PlotSeries curve;
    curve.Well = 1;
    curve.Points.resize(4);
    curve.Points[1] = { 0.5f, 1.0f, true };
    curve.Points[2] = { 0.0f, 2.0f, false };
    curve.Points[3] = { 2.5f, 1.0f, true };
    PlotDrawing drawing(image, frame, styles, mark, Back, 0.5f);
    const std::string file = DrawCurves(drawing, session, { curve }, [](int) { return QFont(); });
    drawing.Finish();
    EXPECT_EQ(file, "\"x_OW-1\",\"y_OW-1\"\r\n.5,1\r\n2.5,1\r\n/, /\r\n");
    // The line runs straight from the first point to the third, nowhere near y = 2.
    const int row2 = static_cast<int>(std::lround(Ygraph(frame, 2.0f)));
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(QColor(image.pixel(x, row2)), Back) << x;
}

TEST_F(PlotDrawTest, DistanceKindsOfOneTimeAreNotJoined)
{
    const QColor line = QColor::fromRgb([] {
        const int32_t c = DefaultCurveStyles(1).LineColor(1);
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }());
    Draw("s - lg(t)");
    EXPECT_TRUE(Has(line));
    SetUp();
    Draw("s - lg(r)");
    EXPECT_FALSE(Has(line));
}

TEST_F(PlotDrawTest, PrimitivesFollowTheCurveStyle)
{
    frame.Xmin = 0;
    frame.Xmax = 399;
    frame.Ymin = 0;
    frame.Ymax = 299;
    SetScales(frame, 400, 300);
    styles = DefaultCurveStyles(1);
    styles.SymbolShown(1) = 0;
    styles.CircleRadius(1) = 10; // 5 pixels at a pixel scale of 0.5
    styles.CircleColor(1) = 255;
    image.setPixel(100, 150, qRgb(0, 0, 0)); // a grid line's pixel
    {
        PlotDrawing d(image, frame, styles, mark, Back, 0.5f);
        d.SetCurrentWell(1);
        d.DrawSymbol(200, 149); // centre at pixel (200, 150)
        d.StartPolyline(100, 149);
        d.DrawExcludedMark(50, 50); // marks off
        d.Finish();
    }
    EXPECT_EQ(QColor(image.pixel(205, 150)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(200, 150)), Back) << "a circle without a symbol";
    EXPECT_EQ(QColor(image.pixel(100, 150)), Back) << "the start of a line takes the back colour";
    EXPECT_EQ(QColor(image.pixel(50, 249)), Back);
}

TEST(PointLines, DigitsAreThoseOfTheFileNumberText)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::vector<float> values = { 0.0f, -0.0f, 0.5f, -0.5f, 1.0f, 1e-30f, 123456.7f, 1e7f, 3e-5f };
    // The edges of the fixed notation.
    for (float edge : { 1e-4f, 1e7f, -1e-4f, -1e7f }) {
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 0.0f));
        values.push_back(std::nextafter(edge, edge * 2));
    }
    for (int i = 0; i < 20000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random))));
    for (float v : values) {
        std::string expected = text::NumberText(v);
        if (!expected.empty() && expected[0] == ' ')
            expected.erase(0, 1);
        std::string got;
        AppendNumber(got, v);
        ASSERT_EQ(got, expected) << v;
    }
}

} // namespace
