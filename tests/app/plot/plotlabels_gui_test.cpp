// The labels of the composed plot picture: each line of a label printed apart, in its colour,
// hidden labels and the template left out, and new free labels in the middle of the plot area.
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotlabels.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include <cstdlib>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::TempFolder;

namespace {

class PlotLabelTest : public GuiTest
{
protected:
    void SetUp() override { PlotFixtureSession(app.path(), test.path()); }
    TempFolder app;
    TempFolder test; // where the plot writes its curve styles
};

// Rows of the image that hold a pixel of the colour inside the rectangle.
std::vector<int> RowsWithColour(const QImage& image, const QRect& r, QColor colour)
{
    std::vector<int> rows;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.valid(x, y) && QColor(image.pixel(x, y)) == colour) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Groups of adjacent rows: the printed lines.
int LineCount(const std::vector<int>& rows)
{
    int lines = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1)
            ++lines;
    return lines;
}

} // namespace

TEST(PlotLabels, LinesAndAlignment)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(plot::SplitLabelLines("T = 1\r\nS = 2"), (V { "T = 1", "S = 2" }));
    EXPECT_EQ(plot::SplitLabelLines("a\rb\nc"), (V { "a", "b", "c" }));
    EXPECT_EQ(plot::SplitLabelLines("one\r\n"), (V { "one" }));
    EXPECT_EQ(plot::SplitLabelLines(""), V {});
    EXPECT_EQ(plot::LabelLineX(0, 10, 100, 40), 10);
    EXPECT_EQ(plot::LabelLineX(1, 10, 100, 40), 70);
    EXPECT_EQ(plot::LabelLineX(2, 10, 100, 40), 40);
}

TEST_F(PlotLabelTest, TwoLineLabelIsComposedAsTwoLinesAndAHiddenOneNotAtAll)
{
    F_plot plot;
    plot.Load(nullptr);
    plot.resize(700, 500);
    plot.RedrawPlot();
    plot.TextTemplate()->setText(QStringLiteral(" "));

    QLabel* label = plot.StartText();
    EXPECT_EQ(label->objectName(), "L_text(1)");
    EXPECT_EQ(label->text(), QStringLiteral("Текст")) << "a blank template gives the Russian word";
    EXPECT_EQ(label->x(), plot.PictG()->width() / 2 - label->width() / 2);
    EXPECT_EQ(label->y(), plot.PictG()->height() / 2);
    ASSERT_EQ(plot.TextLabelX.size(), 2u);
    EXPECT_FLOAT_EQ(plot.TextLabelX[1], plot.PixelToX(static_cast<float>(label->x())));

    const QColor red(255, 0, 0);
    LabelSettings look = LabelSettingsOf(label);
    look.ForeColor = 255;
    look.FontSize = 14;
    ApplyLabelSettings(label, look);
    label->setText(QStringLiteral("T = 10\nS = 1E-04"));
    label->adjustSize();
    label->move(20, 20);
    const QRect area(plot.PictG()->pos() + label->pos(), label->size() + QSize(40, 10));
    const QImage picture = plot.ComposePlotPicture();
    EXPECT_EQ(LineCount(RowsWithColour(picture, area, red)), 2);

    label->setVisible(false);
    EXPECT_TRUE(RowsWithColour(plot.ComposePlotPicture(), area, red).empty());

    // A second label is numbered on; a new plot removes them all.
    EXPECT_EQ(plot.StartText()->objectName(), "L_text(2)");
    EXPECT_EQ(plot.TextLabels().size(), 2u);
    plot.CreatePlot();
    EXPECT_TRUE(plot.TextLabels().empty());
    EXPECT_EQ(plot.TextLabelX.size(), 1u);
}

TEST_F(PlotLabelTest, XTitleOnlyWithShowAxisTitle)
{
    F_plot plot;
    plot.Load(nullptr);
    plot.resize(700, 500);
    plot.CaptionGraf();
    QLabel* title = plot.TitleXLabel();
    LabelSettings look = LabelSettingsOf(title);
    look.ForeColor = 255;
    ApplyLabelSettings(title, look);
    for (bool shown : { false, true }) {
        plot.PlotSettings().AxisTitle = shown;
        plot.RedrawPlot();
        const QWidget* pictX = plot.findChild<QWidget*>(QStringLiteral("PictX"));
        const QRect strip(0, pictX->y(), plot.width(), pictX->height());
        EXPECT_EQ(
            RowsWithColour(plot.ComposePlotPicture(), strip, QColor(255, 0, 0)).empty(), !shown)
            << shown;
    }
}

// A redraw while a dialog holds the main window (a change applied from it) must not burn the
// disabled grey into the rotated Y title: once the dialog is gone the plot and its copy show the
// title in its own colour.
TEST_F(PlotLabelTest, YTitleRedrawnWhileADialogHoldsTheMainWindowKeepsItsColour)
{
    QMainWindow window;
    auto* plot = new F_plot;
    window.setCentralWidget(plot);
    platform::SetMainWindow(&window);
    plot->Load(nullptr);
    plot->CaptionGraf();
    plot->PlotSettings().AxisTitle = true;
    window.resize(800, 600);
    window.show();
    QDialog dialog;
    HoldMainWindow(&dialog);
    dialog.show();
    ASSERT_FALSE(plot->isEnabled());
    plot->RedrawPlot();
    dialog.reject();
    ASSERT_TRUE(plot->isEnabled());

    const QLabel* title = plot->TitleYLabel();
    ASSERT_FALSE(title->text().isEmpty());
    const QColor own = title->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor grey = title->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_GT(std::abs(own.lightness() - grey.lightness()), 40);
    const QWidget* pictY = plot->findChild<QWidget*>(QStringLiteral("PictY"));
    // The title's column: from the label's left edge over one line of the title's size.
    const QRect column(
        pictY->x() + title->x(), pictY->y(), QFontMetrics(title->font()).height(), pictY->height());
    const QImage picture = plot->ComposePlotPicture();
    int darkest = 256;
    QColor ink;
    for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x)
            if (picture.valid(x, y) && QColor(picture.pixel(x, y)).lightness() < darkest) {
                ink = QColor(picture.pixel(x, y));
                darkest = ink.lightness();
            }
    // The darkest ink, where a stroke covers a whole pixel, is the title's colour, not the grey.
    EXPECT_LT(std::abs(darkest - own.lightness()), std::abs(darkest - grey.lightness()))
        << ink.name().toStdString();
    platform::SetMainWindow(nullptr);
}
