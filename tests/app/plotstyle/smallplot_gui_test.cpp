// Small plot windows: opening, the scale of their circles, the axis labels, the guard against
// a window left from another test, and the options dialog.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/smallplot.h"
#include "app/plotstyle/f_plot_v.h"
#include "app/plotstyle/f_plt_op.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::TempFolder;

namespace {

class SmallPlotTest : public GuiTest
{
protected:
    void SetUp() override { PlotFixtureSession(app.path(), test.path()); }
    std::unique_ptr<F_plot_v> Window(const char* kind)
    {
        auto w = std::make_unique<F_plot_v>(QString::fromLatin1(kind));
        w->setWindowTitle(QString::fromLatin1(kind));
        w->resize(520, 340);
        w->minmaxX();
        w->minmaxY();
        w->LayoutPlot();
        return w;
    }
    // The options dialog that is open, if any.
    static F_plt_op* OpenOptions()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<F_plt_op*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    TempFolder app, test;
    platform::RecordingServices services;
};

} // namespace

TEST_F(SmallPlotTest, OpeningSelectsWellsAndTimesAsTheMainPlot)
{
    Session& s = platform::AppSession();
    s.Test.ObsNamesShown(2).clear();
    auto w = Window("s - lg(t)");
    EXPECT_EQ(w->SelectedWells(), (std::vector<bool> { true, false, true }));
    EXPECT_EQ(w->TimeList()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->TimeList()->item(0)->text(), " .01");

    // No time selected: the last one, in the window and in TimesShown.
    for (int j = 1; j <= 4; ++j)
        s.Test.TimesShown(j) = 0;
    auto w2 = Window("s - lg(r)");
    EXPECT_EQ(w2->TimeList()->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(s.Test.TimesShown(4), s.Test.Times(4));
    // A rate kind lists the pumping wells.
    EXPECT_EQ(Window("Q - t")->WellList()->count(), 2);
}

// With the default limits the outer wells lie on the frame ("s - lg(r)": the nearest and the
// farthest well at the corners); their circles are drawn whole, inside the graph area.
TEST_F(SmallPlotTest, PointsOnTheFrameAreDrawnWhole)
{
    test.Write("curve_s.at",
        " 0  0  1  9  0  0  10  1  0  1  8  255 \r\n 0  0  1  9  0  0  10  1  0  1  8  255 \r\n"
        " 0  0  1  9  0  0  10  1  0  1  8  255 \r\n");
    for (const char* kind : { "s - lg(r)", "s - lg(t)" }) {
        auto w = Window(kind);
        const QImage image = w->Area("PictG")->Image();
        const QColor red(255, 0, 0);
        int shown = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == red) {
                    ++shown;
                    EXPECT_TRUE(x > 0 && y > 0 && x < image.width() - 1 && y < image.height() - 1)
                        << kind << ": a circle is cut at " << x << "," << y;
                }
        EXPECT_GT(shown, 0) << kind;
    }
}

// Limits that leave points outside: their lines stop at the frame and they show no symbol, on a
// time plot (wells joined across) and on a distance plot (a well's times joined upwards).
TEST_F(SmallPlotTest, NothingBeyondTheLimitsShowsOutsideTheFrame)
{
    // Well 1 in red: line of width 2, circle and symbol; the others not drawn.
    test.Write("curve_s.at",
        " 1  1  1  9  255  0  10  2  255  1  8  255 \r\n 0  0  0  9  0  0  10  1  0  1  8  0 \r\n"
        " 0  0  0  9  0  0  10  1  0  1  8  0 \r\n");
    platform::AppSession().Test.TimesShown(2) = platform::AppSession().Test.Times(2);
    struct Case
    {
        const char* kind;
        const char* minX;
        const char* maxX;
        const char* minY;
        const char* maxY;
    };
    // Well 1 has the drawdowns 0.1, 0.5, 1 and 2 at lg t -2, -1, 0 and 1, at lg r 1; no point
    // lies on the frame, where its symbol would be drawn whole.
    const Case cases[] = { { "s - lg(t)", "-2.5", "1.5", "0.6", "1.5" },
        { "s - lg(t)", "-2.5", "1.5", "1.02", "1.9" }, { "s - lg(t)", "-1.5", "0.5", "0", "3" },
        { "s - lg(r)", "0.5", "2", "0.3", "1.5" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.kind) + " " + c.minX + ".." + c.maxX + ", " + c.minY + ".." + c.maxY);
        auto w = Window(c.kind);
        w->Box("T_minX")->setText(c.minX);
        w->Box("T_maxX")->setText(c.maxX);
        w->Box("T_minY")->setText(c.minY);
        w->Box("T_maxY")->setText(c.maxY);
        w->Plot();
        w->drawplot();
        const plotstyle::SmallPlotScale& k = w->Scale();
        ASSERT_GT(k.Inset, 4.0f) << "room around the frame for a symbol on it";
        const auto at = [](float v) { return static_cast<int>(std::lround(v)); };
        const QRect frame(
            QPoint(at(plotstyle::XgraphSmall(k, k.Xmin)), at(plotstyle::YgraphSmall(k, k.Ymax))),
            QPoint(at(plotstyle::XgraphSmall(k, k.Xmax)), at(plotstyle::YgraphSmall(k, k.Ymin))));
        const QImage image = w->Area("PictG")->Image();
        const QColor red(255, 0, 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == red)
                    ++(frame.contains(x, y) ? inside : outside);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0) << "frame " << frame.left() << "," << frame.top() << " - "
                              << frame.right() << "," << frame.bottom();
    }
}

// A line from corner to corner of the limits is cut at the frame, not inside it: it reaches the
// frame's pixel on each side, with the frame at the graph's edges (no symbol shown) and inside
// them (the room for a symbol of another well).
TEST_F(SmallPlotTest, ALineReachesTheFrameOnEverySide)
{
    // Well 1 a red line alone; well 2 a blue circle.
    test.Write("curve_s.at",
        " 0  1  0  9  0  0  10  1  255  1  8  0 \r\n"
        " 0  0  1  9  0  0  10  1  0  1  8  16711680 \r\n"
        " 0  0  0  9  0  0  10  1  0  1  8  0 \r\n");
    for (const bool inset : { false, true }) {
        SCOPED_TRACE(inset ? "frame inside the graph" : "frame on the graph's edges");
        auto w = Window("s - lg(t)");
        w->WellList()->item(1)->setCheckState(inset ? Qt::Checked : Qt::Unchecked);
        w->WellList()->item(2)->setCheckState(Qt::Unchecked);
        // Well 1 runs from (lg t, s) = (-2, 0.1) to (1, 2).
        w->Box("T_minX")->setText("-2");
        w->Box("T_maxX")->setText("1");
        w->Box("T_minY")->setText(".1");
        w->Box("T_maxY")->setText("2");
        w->Plot();
        w->drawplot();
        const plotstyle::SmallPlotScale& k = w->Scale();
        EXPECT_EQ(k.Inset > 0, inset);
        const auto at = [](float v) { return static_cast<int>(std::lround(v)); };
        const int left = at(plotstyle::XgraphSmall(k, k.Xmin));
        const int right = at(plotstyle::XgraphSmall(k, k.Xmax));
        const int top = at(plotstyle::YgraphSmall(k, k.Ymax));
        const int bottom = at(plotstyle::YgraphSmall(k, k.Ymin));
        const QImage image = w->Area("PictG")->Image();
        const QColor red(255, 0, 0);
        const auto redIn = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (QColor(image.pixel(x, y)) == red)
                        return true;
            return false;
        };
        EXPECT_TRUE(redIn(left, top, left, bottom)) << "left column " << left;
        EXPECT_TRUE(redIn(right, top, right, bottom)) << "right column " << right;
        EXPECT_TRUE(redIn(left, top, right, top)) << "top row " << top;
        EXPECT_TRUE(redIn(left, bottom, right, bottom)) << "bottom row " << bottom;
    }
}

// The room around the frame for a well's symbol is a small share of the graph whatever symbol and
// circle the style dialog allows: the graph keeps most of its area and its Y labels stay apart,
// in a window of the design's size.
TEST_F(SmallPlotTest, LargeSymbolsLeaveTheGraphItsAreaAndItsLabelsApart)
{
    struct Case
    {
        int size; // symbol size and circle radius, up to the largest the style dialog takes
        const char* style;
    };
    const Case cases[] = {
        { 9, " 1  0  1  9  0  0  10  1  0  1  4  255 \r\n" },
        { 48, " 1  0  1  48  0  0  10  1  0  1  48  255 \r\n" },
        { 99, " 1  0  1  99  0  0  10  1  0  1  99  255 \r\n" },
    };
    for (const Case& c : cases)
        for (const char* kind : { "s - lg(t)", "lg(s) - lg(t)" }) {
            SCOPED_TRACE(std::string(kind) + ", size " + std::to_string(c.size));
            test.Write("curve_s.at", std::string(c.style) + c.style + c.style);
            auto w = Window(kind);
            w->show();
            w->resize(423, 309);
            quelmora::testing::Settle();
            const plotstyle::SmallPlotScale& k = w->Scale();
            platform::PictureBox* g = w->Area("PictG");
            const double width
                = plotstyle::XgraphSmall(k, k.Xmax) - plotstyle::XgraphSmall(k, k.Xmin);
            const double height
                = plotstyle::YgraphSmall(k, k.Ymin) - plotstyle::YgraphSmall(k, k.Ymax);
            EXPECT_GE(width, 0.8 * (g->width() - 1));
            EXPECT_GE(height, 0.8 * (g->height() - 1));
            // Each Y label stands on its grid line, the top one in the corner above the axis:
            // their rows, in the window's pixels, do not run into one another.
            platform::PictureBox* axis = w->Area("PictY");
            platform::PictureBox* corner = w->Area("PictY0");
            const double h = axis->TextHeight(QStringLiteral("0.00"));
            std::vector<double> tops;
            for (float y : plotstyle::AxisWalk(k.Ymin, k.Ymax, k.dY))
                tops.push_back(y == k.Ymax ? corner->y() + corner->height() - 0.95 * h
                                           : axis->y() + plotstyle::YgraphSmall(k, y) - 0.95 * h);
            ASSERT_GE(tops.size(), 3u);
            for (size_t i = 1; i < tops.size(); ++i)
                EXPECT_GE(tops[i - 1] - tops[i], h) << "labels " << i - 1 << " and " << i;
        }
}

// At the most grid lines and decimal digits the options allow, the labels of both axes stay
// readable in a window of the design's size: no two run into one another and none is cut by the
// edge of the picture it stands in.
TEST_F(SmallPlotTest, ManyGridLinesAndDigitsLeaveEveryLabelWholeAndApart)
{
    struct Case
    {
        const char* kind;
        const char* lines; // "Number of grid lines", both axes
        const char* digits; // "Decimal digits", both axes
    };
    const Case cases[] = { { "Q - t", "99", "7" }, { "s - lg(t)", "99", "7" },
        { "Q - t", "5", "7" }, { "s - lg(t)", "99", "0" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", " + c.lines + " lines, " + c.digits + " digits");
        auto w = Window(c.kind);
        w->show();
        w->resize(423, 309);
        quelmora::testing::Settle();
        for (const char* box : { "T_gridX", "T_gridY" })
            w->Box(box)->setText(QString::fromLatin1(c.lines));
        for (const char* box : { "T_digitX", "T_digitY" })
            w->Box(box)->setText(QString::fromLatin1(c.digits));
        w->minmaxX();
        w->minmaxY();
        w->Plot();
        const auto& labels = w->Labels();
        ASSERT_GE(labels.size(), 4u);
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& a = labels[i];
            EXPECT_GE(a.Box.left(), a.Picture.left()) << a.Text.toStdString();
            EXPECT_LE(a.Box.right(), a.Picture.right() + 1) << a.Text.toStdString();
            EXPECT_GE(a.Box.top(), a.Picture.top()) << a.Text.toStdString();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(a.Box.intersects(labels[j].Box))
                    << a.Text.toStdString() << " and " << labels[j].Text.toStdString();
        }
        // The graph keeps most of the window.
        EXPECT_GE(w->Area("PictG")->width(), 250);
    }
}

TEST_F(SmallPlotTest, CirclesScaleWithTheGraphAndLabelsFollowTheLimits)
{
    // Well 1 alone, a red circle of radius 4 and nothing else.
    test.Write("curve_s.at",
        " 0  0  1  9  0  0  10  1  0  1  4  255 \r\n 0  0  0  9  0  0  10  1  0  1  4  0 \r\n"
        " 0  0  0  9  0  0  10  1  0  1  4  0 \r\n");
    auto w = Window("s - lg(t)");
    for (int i : { 1, 2 })
        w->WellList()->item(i)->setCheckState(Qt::Unchecked);
    platform::PictureBox* g = w->Area("PictG");
    g->resize(400, 200);
    w->Box("T_minX")->setText("-3");
    w->Box("T_maxX")->setText("2");
    w->Box("T_minY")->setText("0");
    w->Box("T_maxY")->setText("3");
    w->Plot();
    w->drawplot();
    EXPECT_EQ(w->SymbolScale(), 0.5f);
    // Point (lg 1, 1) of well 1: its circle passes 2 pixels right of it, not 4.
    const int px = static_cast<int>(std::lround(plotstyle::XgraphSmall(w->Scale(), 0)));
    const int py = static_cast<int>(std::lround(plotstyle::YgraphSmall(w->Scale(), 1)));
    const QImage image = g->Image();
    const QColor red(255, 0, 0);
    EXPECT_EQ(QColor(image.pixel(px + 2, py)), red);
    EXPECT_NE(QColor(image.pixel(px + 4, py)), red);

    // Limits 0 and 1 with 3 grid lines: four labels, the first in the corner left of the axis.
    w->Box("T_minX")->setText("0");
    w->Box("T_maxX")->setText("1");
    w->Box("T_gridX")->setText("3");
    platform::PictureBox* corner = w->Area("PictX0");
    const QColor back = corner->BackColor();
    w->Plot();
    EXPECT_EQ(plotstyle::AxisWalk(w->Scale().Xmin, w->Scale().Xmax, w->Scale().dX).size(), 4u);
    bool printed = false;
    const QImage c = corner->Image();
    for (int y = 0; y < c.height() && !printed; ++y)
        for (int x = 0; x < c.width() && !printed; ++x)
            printed = QColor(c.pixel(x, y)) != back;
    EXPECT_TRUE(printed) << "0.00 stands in PictX0";

    // Equal typed limits and a well at r = 0 on a t / r^2 kind draw without a fault.
    w->Box("T_minY")->setText("2");
    w->Box("T_maxY")->setText("2");
    w->Plot();
    EXPECT_LT(w->Scale().Ymin, w->Scale().Ymax);
    platform::AppSession().Test.Distances(1, 1) = 0;
    auto r2 = Window("s - lg(t / r ^ 2)");
    EXPECT_TRUE(std::isfinite(r2->Scale().kx) && std::isfinite(r2->Scale().ky));
}

// Y limits 0 and 0.005 with 4 grid lines at 2 decimals would label every tick below the top
// "0.00": the labels take the decimals that tell them apart, so no two label rows of the Y axis
// picture look alike, and the window's "Decimal digits" stay 2.
TEST_F(SmallPlotTest, NeighbouringLabelsNeverReadAlike)
{
    auto w = Window("s - lg(t)");
    w->Area("PictG")->resize(400, 200);
    w->Box("T_minY")->setText("0");
    w->Box("T_maxY")->setText("0.005");
    w->Box("T_gridY")->setText("4");
    w->Box("T_digitY")->setText("2");
    w->Plot();
    const std::vector<float> ticks
        = plotstyle::AxisWalk(w->Scale().Ymin, w->Scale().Ymax, w->Scale().dY);
    ASSERT_EQ(ticks.size(), 5u);
    platform::PictureBox* axis = w->Area("PictY");
    const QImage image = axis->Image();
    const int h = static_cast<int>(std::ceil(axis->TextHeight(QStringLiteral("0.00"))));
    // The row of each label below the top one, without the tick at its foot.
    std::vector<QImage> rows;
    for (size_t i = 0; i + 1 < ticks.size(); ++i) {
        const int top = static_cast<int>(
            std::lround(plotstyle::YgraphSmall(w->Scale(), ticks[i]) - 0.95 * h));
        rows.push_back(image.copy(0, top, static_cast<int>(0.9 * axis->width()), h));
    }
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i - 1], rows[i]) << "labels " << i - 1 << " and " << i << " read alike";
    EXPECT_EQ(w->Box("T_digitY")->text(), "2");
}

TEST_F(SmallPlotTest, AWindowOfAnotherTestWaitsUntilItsListsFit)
{
    auto w = Window("s - lg(t)");
    ASSERT_TRUE(w->MatchesTest());
    // Another test with as many times but fewer wells: the window keeps its picture.
    Session& s = platform::AppSession();
    s.Test.ObsCount = 2;
    EXPECT_FALSE(w->MatchesTest());
    const QImage before = w->Area("PictG")->Image();
    w->resize(600, 400);
    w->LayoutPlot();
    EXPECT_EQ(w->Area("PictG")->Image(), before);
    // Nor does a double click open its options.
    QTest::mouseDClick(w->Area("PictG"), Qt::LeftButton);
    EXPECT_FALSE(OpenOptions());
    s.Test.ObsCount = 3;
    s.Test.TimeCount = 3;
    EXPECT_FALSE(w->MatchesTest());
}

TEST_F(SmallPlotTest, DoubleClicksOpenTheOptionsOnTheirTab)
{
    auto w = Window("s - lg(t)");
    struct Case
    {
        const char* area;
        int tab;
    };
    for (const Case& c : { Case { "PictG", 0 }, Case { "PictX", 1 }, Case { "PictY", 1 } }) {
        QTest::mouseDClick(w->Area(c.area), Qt::LeftButton);
        F_plt_op* d = OpenOptions();
        ASSERT_TRUE(d) << c.area;
        EXPECT_EQ(d->findChild<QTabWidget*>("SSTab")->currentIndex(), c.tab) << c.area;
        EXPECT_EQ(d->Box("T_maxX")->text(), w->Box("T_maxX")->text());
        EXPECT_FALSE(d->findChild<QGroupBox*>("Fr_time")->isEnabled());
        d->findChild<QPushButton*>("C_cncl")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SmallPlotTest, OptionsCheckTheirBoxesAndApplyOrDiscard)
{
    Session& s = platform::AppSession();
    auto w = Window("s - lg(r)");
    auto* d = new F_plt_op(w.get(), 1);
    struct Case
    {
        const char* box;
        const char* typed;
        const char* kept;
    };
    for (const Case& c : { Case { "T_digitX", "9", "7" }, Case { "T_digitY", "-", "0" },
             Case { "T_gridX", "0", "1" }, Case { "T_gridY", "", "1" },
             Case { "T_minX", "2,5", "2.5" } }) {
        QLineEdit* box = d->Box(c.box);
        box->setText(QString::fromLatin1(c.typed));
        d->CheckBox(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept)) << c.box << " " << c.typed;
    }
    // Copied only by Apply.
    EXPECT_EQ(w->Box("T_digitX")->text(), "2");
    d->findChild<QPushButton*>("C_apply")->click();
    EXPECT_EQ(w->Box("T_digitX")->text(), "7");
    EXPECT_EQ(w->Box("T_gridX")->text(), "1");

    // A time unselected goes out of TimesShown at once, and Cancel does not bring it back.
    ASSERT_EQ(s.Test.TimesShown(3), s.Test.Times(3));
    d->TimeList()->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(s.Test.TimesShown(3), 0.0f);
    d->findChild<QPushButton*>("C_cncl")->click();
    EXPECT_EQ(s.Test.TimesShown(3), 0.0f);

    // Default recomputes the window's limits from the dialog's wells, without redrawing.
    d = new F_plt_op(w.get(), 1);
    d->WellList()->item(0)->setCheckState(Qt::Unchecked);
    d->findChild<QPushButton*>("C_default(0)")->click();
    EXPECT_EQ(w->Box("T_minX")->text().toStdString(), plotstyle::LimitText(std::log10(20.0f)));
    EXPECT_EQ(d->Box("T_minX")->text(), w->Box("T_minX")->text());
    d->findChild<QPushButton*>("C_cncl")->click();
}
