// The plot's labels: free labels kept at their world point, the Y title's clicks and rotated
// drawing, and the Caption dialog with "tfont.opn".
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotmodes.h"
#include "app/plotstyle/f_axis.h"
#include "app/plotstyle/f_text.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cmath>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

class PlotTextTest : public GuiTest
{
protected:
    void SetUp() override
    {
        PlotFixtureSession(app.path(), test.path()).Analysis.PlotName = "s - lg(t)";
        area.resize(1200, 900);
        Open();
        area.show();
    }
    void Open()
    {
        PlotWindowLinks links;
        links.ApplyAxes = [] { F_axis::Instance().C_apply_Click(); };
        links.LoadTextFonts = [] { F_text::LoadFontText(F_plot::Current()); };
        links.EditLabel = [](QLabel* label) { F_text::Instance().Edit(label); };
        links.ShowCurveDialog = [this] { ++curveDialogs; };
        plot = new F_plot(links);
        window = area.addSubWindow(plot);
        plot->Load(nullptr);
        window->show();
        plot->RedrawPlot();
    }
    void TearDown() override
    {
        if (F_axis::Exists())
            delete &F_axis::Instance();
        if (F_text::Exists())
            delete &F_text::Instance();
        area.closeAllSubWindows();
        GuiTest::TearDown();
    }
    QPoint WorldPoint(float x, float y)
    {
        return QPoint(static_cast<int>(std::lround(plot->Xgraph(x))),
            static_cast<int>(std::lround(plot->Ygraph(y))));
    }
    void ShowAxisTitles()
    {
        plot->PlotSettings().AxisTitle = true;
        plot->CaptionGraf();
        plot->RedrawPlot();
    }

    TempFolder app, test;
    platform::RecordingServices services;
    QMdiArea area;
    F_plot* plot = nullptr;
    QMdiSubWindow* window = nullptr;
    int curveDialogs = 0;
};

} // namespace

TEST_F(PlotTextTest, FreeLabelStaysAtItsWorldPointThroughZoomAndResize)
{
    QLabel* label = plot->StartText();
    ASSERT_NE(label, nullptr);
    const QPoint at = WorldPoint(1.5f, 2.0f);
    plot->DropTextLabel(1, static_cast<float>(at.x() + 3), static_cast<float>(at.y() + 4), 3, 4);
    EXPECT_EQ(label->pos(), at);

    // Zoom by the axis limits, then a new window size.
    plot->PlotSettings().MinX = "1";
    plot->PlotSettings().MaxX = "3";
    plot->PlotSettings().MinY = "0";
    plot->PlotSettings().MaxY = "5";
    plot->AxesUser();
    plot->RedrawPlot();
    EXPECT_EQ(label->pos(), WorldPoint(1.5f, 2.0f));
    window->resize(window->width() - 150, window->height() - 90);
    plot->RedrawPlot();
    EXPECT_EQ(label->pos(), WorldPoint(1.5f, 2.0f));

    // A saved plot that placed its labels anchors them where they stand.
    label->move(WorldPoint(2.5f, 1.0f));
    plot->DefCoordTextLoadProject();
    plot->RedrawPlot();
    EXPECT_EQ(label->pos(), WorldPoint(2.5f, 1.0f));
}

TEST_F(PlotTextTest, CaptionAndTitleClicks)
{
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(t)";
    plot->L_caption_MouseDown(1, plot::ShiftKey);
    EXPECT_EQ(plot->CaptionLabel()->text().toStdString(),
        "Билогарифмический график временного прослеживания");
    plot->L_caption_MouseDown(2, 0);
    EXPECT_TRUE(plot->CaptionLabel()->text().isEmpty());
    plot->TitleXLabel()->setText("lg(t)");
    plot->L_TitleX_MouseDown(2);
    EXPECT_TRUE(plot->TitleXLabel()->text().isEmpty());

    ShowAxisTitles();
    plot->TitleYLabel()->resize(60, 24);
    plot->PictY_MouseDown(1, plot::CtrlKey, 40);
    EXPECT_EQ(plot->TitleYLabel()->x(), 28);
    EXPECT_FALSE(plot->YTitleHit);
    plot->PictY_MouseDown(1, 0, 5);
    EXPECT_TRUE(plot->YTitleHit);
    plot->PictY_MouseDown(2, 0, 5);
    EXPECT_FALSE(plot->YTitleHit);
    EXPECT_TRUE(plot->TitleYText().empty());

    // A double click on the plot with no mode on opens the curve style dialog.
    plot->PictG_DblClick();
    EXPECT_EQ(curveDialogs, 1);
}

TEST_F(PlotTextTest, RotatedYTitleRunsUpwards)
{
    ShowAxisTitles();
    plot->SetTitleYText("Drawdown s, m");
    platform::PictureBox* pictY = plot->findChild<platform::PictureBox*>("PictY");
    pictY->Cls();
    plot->VertText();
    const QImage image = pictY->Image();
    const QRgb back = image.pixel(image.width() - 1, 0);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    EXPECT_GT(bottom - top, 3 * (right - left)) << "the text runs along the picture's height";
    EXPECT_GE(left, plot->TitleYLabel()->x());
}

TEST_F(PlotTextTest, RedrawKeepsTheLabelBeingEdited)
{
    ShowAxisTitles();
    F_text& dialog = F_text::Instance();
    dialog.Edit(plot->TitleXLabel());
    dialog.TextBox()->setPlainText("Time, days");
    plot->RedrawPlot();
    EXPECT_EQ(dialog.EditedLabel(), plot->TitleXLabel());
    EXPECT_EQ(dialog.TextBox()->toPlainText(), "Time, days");
    dialog.findChild<QPushButton*>("C_OK")->click();
    EXPECT_EQ(plot->TitleXLabel()->text(), "Time, days");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PlotTextTest, CaptionDialogOnAFreeLabelSetsTheTemplateAndTheFontFile)
{
    QLabel* label = plot->StartText();
    F_text& dialog = F_text::Instance();
    dialog.Edit(label);
    EXPECT_EQ(dialog.Alignment()->itemText(0), "Left");
    QFont font = label->font();
    font.setPointSize(15);
    font.setBold(true);
    services.Fonts->Answers.push_back(platform::FontChoice { font, QColor(0, 0, 255) });
    dialog.findChild<QPushButton*>("C_font")->click();
    dialog.TextBox()->setPlainText("Line one\nLine two");
    dialog.Alignment()->setCurrentIndex(2);
    dialog.findChild<QCheckBox*>("Ch_frame")->setChecked(true);
    dialog.findChild<QPushButton*>("C_OK")->click();
    EXPECT_EQ(label->text(), "Line one\nLine two");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    QLabel* next = plot->StartText();
    EXPECT_EQ(next->text(), "Line one\nLine two");
    EXPECT_EQ(next->font().pointSize(), 15);
    EXPECT_TRUE(next->alignment() & Qt::AlignHCenter);
    ASSERT_TRUE(app.Exists("tfont.opn"));

    // The Y title offers Down, Up, Center and no background controls.
    dialog.Edit(plot->TitleYLabel());
    EXPECT_EQ(dialog.Alignment()->itemText(0), "Down");
    EXPECT_EQ(dialog.Alignment()->itemText(1), "Up");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("C_bcolor")->isEnabled());
    dialog.findChild<QPushButton*>("C_cncl")->click();

    // A new plot window starts new labels in the font of the label last applied.
    area.closeAllSubWindows();
    Open();
    EXPECT_EQ(plot->TextTemplate()->font().pointSize(), 15);
    EXPECT_TRUE(plot->TextTemplate()->font().bold());
}

// The caption spans the plot area and the X title the X axis picture whatever the Caption
// dialog gave them: a short framed caption stays centred over the graph, and a long title put
// in afterwards shows whole.
TEST_F(PlotTextTest, CaptionAndXTitleKeepTheirWidthThroughTheDialog)
{
    const QWidget* graph = plot->findChild<QWidget*>("PictG");
    const QWidget* axisX = plot->findChild<QWidget*>("PictX");
    QLabel* caption = plot->CaptionLabel();
    F_text& dialog = F_text::Instance();
    const auto apply = [&](QLabel* label, const QString& text) {
        dialog.Edit(label);
        dialog.TextBox()->selectAll();
        QTest::keyClicks(dialog.TextBox(), text);
        QTest::mouseClick(dialog.findChild<QCheckBox*>("Ch_frame"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("C_OK"), Qt::LeftButton);
        ASSERT_EQ(label->text(), text);
    };
    const auto spans = [this](const QLabel* label, const QWidget* picture) {
        EXPECT_EQ(label->mapTo(plot, QPoint(0, 0)).x(), picture->mapTo(plot, QPoint(0, 0)).x())
            << label->objectName().toStdString();
        EXPECT_EQ(label->width(), picture->width()) << label->objectName().toStdString();
        EXPECT_LE(
            label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    };
    apply(caption, QStringLiteral("Ab"));
    EXPECT_EQ(dialog.Alignment()->currentIndex(), 2);
    EXPECT_EQ(caption->frameShape(), QFrame::Box);
    spans(caption, graph);
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(t)";
    QTest::mouseClick(caption, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(caption->text(), QStringLiteral("Билогарифмический график временного прослеживания"));
    spans(caption, graph);

    ShowAxisTitles();
    apply(plot->TitleXLabel(), QStringLiteral("t"));
    spans(plot->TitleXLabel(), axisX);
    // A larger font: the title is as high as its text.
    QFont large = plot->TitleXLabel()->font();
    large.setPointSize(large.pointSize() * 2);
    services.Fonts->Answers.push_back(platform::FontChoice { large, QColor(0, 0, 0) });
    dialog.Edit(plot->TitleXLabel());
    QTest::mouseClick(dialog.findChild<QPushButton*>("C_font"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("C_OK"), Qt::LeftButton);
    spans(plot->TitleXLabel(), axisX);
    EXPECT_GE(plot->TitleXLabel()->height(), plot->TitleXLabel()->fontMetrics().height());
}

// Tab in the text goes on to the next control and Shift+Tab back: a label's text never takes a
// tab. Ctrl+Enter still breaks the line and Enter applies.
TEST_F(PlotTextTest, TabInTheTextMovesToTheNextControl)
{
    F_text& dialog = F_text::Instance();
    dialog.Edit(plot->CaptionLabel());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QPlainTextEdit* text = dialog.TextBox();
    text->setFocus(Qt::MouseFocusReason);
    text->setPlainText(QStringLiteral("Line one"));
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Line one"));
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_NE(next, text);
    EXPECT_EQ(next->window(), &dialog);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), text);
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("two"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(plot->CaptionLabel()->text(), QStringLiteral("Line one\ntwo"));
}

// The alignment list shows each of its items whole in the language of the moment, also when
// the dialog was first shown in the other one.
TEST_F(PlotTextTest, AlignmentItemsFitTheirBoxInEitherLanguage)
{
    F_text& dialog = F_text::Instance();
    QComboBox* align = dialog.Alignment();
    for (const bool english : { true, false, true }) {
        platform::AppSession().IsEnglish = english;
        for (QLabel* label : { plot->CaptionLabel(), plot->TitleYLabel() }) {
            dialog.Edit(label);
            Settle();
            QStyleOptionComboBox opt;
            opt.initFrom(align);
            opt.frame = align->hasFrame();
            const QRect field = align->style()->subControlRect(
                QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, align);
            for (int i = 0; i < align->count(); ++i)
                EXPECT_LE(align->fontMetrics().horizontalAdvance(align->itemText(i)), field.width())
                    << align->itemText(i).toStdString() << " is cut";
            EXPECT_TRUE(dialog.rect().contains(align->geometry()));
            dialog.findChild<QPushButton*>("C_cncl")->click();
        }
    }
}

// The dialog leaves the main window usable: the language changed there meanwhile is the dialog's
// as soon as it is active again, and the caption being typed stays as typed.
TEST_F(PlotTextTest, ActivationSetsTheTextsInTheLanguageChangedMeanwhile)
{
    F_text& dialog = F_text::Instance();
    plot->CaptionLabel()->setText(QStringLiteral("Drawdown"));
    dialog.Edit(plot->CaptionLabel());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(dialog.TextBox(), QStringLiteral("Recovery"));
    const QString typed = dialog.TextBox()->toPlainText();
    ASSERT_TRUE(typed.endsWith(QStringLiteral("Recovery")));
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    platform::AppSession().IsEnglish = false;
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Надпись"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("C_cncl")->text(), QString::fromUtf8("Отмена"));
    EXPECT_EQ(dialog.Alignment()->itemText(2), QString::fromUtf8("По центру"));
    EXPECT_EQ(dialog.TextBox()->toPlainText(), typed);
    platform::AppSession().IsEnglish = true;
    dialog.findChild<QPushButton*>("C_cncl")->click();
}

// "tfont.opn" that cannot be written is told like every other file; the label keeps its new look.
TEST_F(PlotTextTest, AFontFileThatCannotBeWrittenIsReported)
{
    platform::AppSession().Folders.AppFolder = app.path() + "gone/";
    F_text& dialog = F_text::Instance();
    dialog.Edit(plot->CaptionLabel());
    dialog.TextBox()->setPlainText("Pumping test");
    dialog.findChild<QPushButton*>("C_OK")->click();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& m = services.Messages->Messages[0];
    EXPECT_NE(m.Shown().find("tfont.opn"), std::string::npos) << m.Shown();
    EXPECT_EQ(m.Icon, platform::MessageIcon::Error);
    EXPECT_EQ(plot->CaptionLabel()->text(), "Pumping test");
}

TEST_F(PlotTextTest, ShiftClickRelabelsALinearLgSAxis)
{
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(t)";
    plot->CreatePlot();
    plot->RedrawPlot();
    platform::PictureBox* pictY = plot->findChild<platform::PictureBox*>("PictY");
    const QImage logs = pictY->Image();
    plot->PictY_MouseDown(1, plot::ShiftKey, 5);
    const QImage drawdowns = pictY->Image();
    EXPECT_NE(drawdowns, logs);
    plot->YtitleChange();
    EXPECT_EQ(pictY->Image(), logs);
    // With the logarithmic scale the axis already shows drawdowns: nothing is rewritten.
    plot->PlotSettings().AxisClassic = true;
    plot->RedrawPlot();
    const QImage classic = pictY->Image();
    plot->PictY_MouseDown(1, plot::ShiftKey, 5);
    EXPECT_EQ(pictY->Image(), classic);
}

// A new label follows the template in its frame as in its text: ticking Frame on a label and
// then clearing it on the next shows in the label made after each.
TEST_F(PlotTextTest, NewLabelTakesTheFrameLastApplied)
{
    F_text& dialog = F_text::Instance();
    QLabel* label = plot->StartText();
    for (const bool framed : { true, false }) {
        SCOPED_TRACE(framed);
        QTest::mouseDClick(label, Qt::LeftButton);
        ASSERT_TRUE(dialog.isVisible());
        dialog.TextBox()->selectAll();
        QTest::keyClicks(dialog.TextBox(), QStringLiteral("Label X"));
        auto* frame = dialog.findChild<QCheckBox*>("Ch_frame");
        if (frame->isChecked() != framed)
            QTest::mouseClick(frame, Qt::LeftButton);
        QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
        ASSERT_FALSE(dialog.isVisible());
        label = plot->StartText();
        EXPECT_EQ(label->text(), QStringLiteral("Label X"));
        EXPECT_EQ(label->frameShape(), framed ? QFrame::Box : QFrame::NoFrame);
        dialog.Edit(label);
        EXPECT_EQ(frame->isChecked(), framed);
        dialog.findChild<QPushButton*>("C_cncl")->click();
    }
}

// A caption of two lines shows whole: the plot area moves down below it.
TEST_F(PlotTextTest, TwoLineCaptionShowsWholeAboveThePlotArea)
{
    const QWidget* graph = plot->findChild<QWidget*>("PictG");
    QLabel* caption = plot->CaptionLabel();
    const int top = graph->y();
    F_text& dialog = F_text::Instance();
    dialog.Edit(caption);
    QTest::keyClicks(dialog.TextBox(), QStringLiteral("Caption A"));
    QTest::keyClick(dialog.TextBox(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(dialog.TextBox(), QStringLiteral("Line B"));
    QTest::keyClick(dialog.TextBox(), Qt::Key_Return);
    ASSERT_EQ(caption->text(), QStringLiteral("Caption A\nLine B"));
    EXPECT_GE(caption->contentsRect().height(), 2 * caption->fontMetrics().lineSpacing());
    EXPECT_LE(caption->geometry().bottom(), graph->y());
    EXPECT_GT(graph->y(), top);
    EXPECT_EQ(caption->width(), graph->width());
    // Emptied by a right click, the caption gives the plot area its place again.
    QTest::mouseClick(caption, Qt::RightButton);
    EXPECT_TRUE(caption->text().isEmpty());
    EXPECT_EQ(graph->y(), top);
}
