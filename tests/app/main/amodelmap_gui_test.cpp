// The areal model window's section, boundary lines, labels, scale bar and pit, and the
// dimensions, scale and caption dialogs, on a window opened straight from a model folder.
#include "app/arealmodel/f_alayer.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aopmod.h"
#include "app/arealmodel/f_textmod.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::OpenModelWindow;
using quelmora::testing::Settle;

namespace {

void Leave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

class ArealModelMapTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
    }
    void TearDown() override
    {
        if (window)
            delete window.data();
        Settle();
        GuiTest::TearDown();
    }
    F_amodel* Open()
    {
        window = OpenModelWindow(fixture);
        return window;
    }
    F_Alayer* Dimensions()
    {
        window->Links().ShowDimensions();
        Settle();
        return window->DimensionsDialog();
    }
    // The labels of one kind that are shown, by caption.
    QStringList Shown(int kind) const
    {
        QStringList out;
        for (int i = 1; i < window->TextLabelCount(); ++i)
            if (window->Model().TypeText(i) == kind && !window->TextLabel(i)->isHidden())
                out << window->TextLabel(i)->text();
        return out;
    }

    ModelFixture fixture;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
};

TEST_F(ArealModelMapTest, SectionShowsLayerAndLevelAndReadsOutTheDrawdown)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // Head 50 over 45 m of strata: the picture starts 5 m above the top, the level is its edge.
    platform::PictureBox* cross = w->Cross();
    ASSERT_GT(cross->height(), 10);
    const QImage image = cross->Image();
    const QPoint mid = cross->ToPixel(1000, 20).toPoint();
    EXPECT_EQ(QColor(image.pixel(mid)), platform::ColorFromValue(amodel::FixedLayerColor));
    const QPoint air = cross->ToPixel(1000, -2.5).toPoint();
    EXPECT_EQ(QColor(image.pixel(air)), QColor(224, 224, 224));
    emit cross->MouseMove(0, 0, 700, -5);
    EXPECT_EQ(w->StatusPanel(1)->text(), "X = 700");
    EXPECT_EQ(w->StatusPanel(4)->text(), "s = 0");
    // A right press hides the section until the dimensions are applied again.
    emit cross->MouseDown(amodel::RightButton, 0, 700, 10);
    EXPECT_EQ(w->Model().SectionPercent, 0.0f);
    EXPECT_FALSE(w->Plane()->LineNamed("Line_cross").Visible());
}

TEST_F(ArealModelMapTest, DimensionsDialogHeadInformationSectionBoxesAndApply)
{
    const char* layer = " 2000  1000  45 \r\n %s \r\n 16777215 \r\n 45  12615680  1 \r\n";
    struct Case
    {
        const char* head;
        QString russian;
    };
    const Case cases[]
        = { { "40", "Напор ниже кровли модели" }, { "50", "Напор выше кровли модели" },
              { "45", "Напор на кровле модели" }, { "0", "Напор ниже подошвы модели!!!" } };
    for (const Case& c : cases) {
        fixture.model.Write("layer.am", QString::asprintf(layer, c.head).toStdString());
        platform::AppSession().IsEnglish = false;
        F_amodel* w = Open();
        ASSERT_TRUE(w);
        F_Alayer* d = Dimensions();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->findChild<QLabel*>("L_Info")->text(), c.russian) << c.head;
        EXPECT_EQ(d->Box("T_zz")->text(), "45");
        d->C_cncl_Click();
        Settle();
        delete window.data();
    }
    platform::AppSession().IsEnglish = true;
    fixture.model.Write("layer.am", QString::asprintf(layer, "40").toStdString());
    F_amodel* w = Open();
    F_Alayer* d = Dimensions();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QLabel*>("L_Info")->text(), "RL corresponds to model bottom!");
    EXPECT_FALSE(d->Tabs()->isTabEnabled(1));

    // The section boxes when left.
    Leave(d->Box("T_Scale"), "-12.7");
    EXPECT_EQ(d->Box("T_Scale")->text(), "12");
    for (auto [typed, shown] : { std::pair { "0", "1" }, { "9.6", "9" }, { "75", "50" } }) {
        Leave(d->Box("T_cross"), typed);
        EXPECT_EQ(d->Box("T_cross")->text(), shown) << typed;
    }
    // Opened after the window's load and applied without the mouse over the tabs: nothing
    // is written, and the flag ends empty.
    EXPECT_EQ(w->T_memoLayer, "Skip");
    d->C_OK_Click();
    Settle();
    EXPECT_EQ(fixture.app.Read("scale.am"), "30\r\n");
    EXPECT_TRUE(w->T_memoLayer.isEmpty());
    // The next opening applies: the share goes to "scale.am" and to the window.
    d = Dimensions();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(d->Tabs(), &enter);
    EXPECT_EQ(w->T_memoLayer, "Load");
    Leave(d->Box("T_Scale"), "-12.7");
    d->C_apply_Click();
    EXPECT_EQ(fixture.app.Read("scale.am"), "12\r\n");
    EXPECT_EQ(w->Model().SectionPercent, 12.0f);
    d->C_cncl_Click();
    Settle();
}

TEST_F(ArealModelMapTest, DimensionsDialogOnMissingFilesAndBoundaryLines)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    std::filesystem::remove(fixture.model.path() + "layer.am");
    std::filesystem::remove(fixture.app.path() + "scale.am");
    fixture.model.Write("coord.am", "");
    F_Alayer* d = Dimensions();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Box("T_head")->text(), "50"); // the window's head
    EXPECT_EQ(d->Box("T_Scale")->text(), "30"); // the window's share

    // An end typed beyond the model draws nothing until the box is left, then it is the edge.
    auto& line = w->Plane()->LineNamed("Line_Bound(1)");
    EXPECT_FALSE(line.Visible());
    for (auto [box, text] : { std::pair { "T_X2", "2000" }, { "T_Y1", "0" }, { "T_Y2", "1000" } })
        d->Box(box)->setText(text);
    d->Box("T_X1")->setFocus();
    d->Box("T_X1")->setText("2500");
    EXPECT_FALSE(line.Visible());
    Leave(d->Box("T_X1"), "2500");
    EXPECT_EQ(d->Box("T_X1")->text(), "2000");
    EXPECT_TRUE(line.Visible());
    EXPECT_EQ(line.BorderColor(), QColor(Qt::black));
    EXPECT_EQ(line.X1(), 1996); // moved in from the right edge on the plane
    EXPECT_TRUE(w->Plane()->LineNamed("Line_Bound(0)").Visible());

    // A strip draws its second line; leaving the strip codes hides it again.
    d->BoundType = 3;
    d->DrawBound();
    EXPECT_TRUE(w->Plane()->LineNamed("Line_Bound(2)").Visible());
    d->BoundType = 0;
    d->DrawBound();
    EXPECT_FALSE(w->Plane()->LineNamed("Line_Bound(2)").Visible());

    // Adjust fits the line to the model.
    for (auto [box, text] :
        { std::pair { "T_X1", "100" }, { "T_Y1", "300" }, { "T_X2", "400" }, { "T_Y2", "300" } })
        d->Box(box)->setText(text);
    d->C_adjust_Click();
    EXPECT_EQ(d->Box("T_X1")->text(), "0");
    EXPECT_EQ(d->Box("T_X2")->text(), "2000");
    // The dialog goes with the window.
    QPointer<F_Alayer> guard = d;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A redraw with a boundary reads "bound.am": the line's two ends and the strip width, which the
// point calculation takes from the session.
TEST_F(ArealModelMapTest, RedrawWithABoundaryReadsTheLineAndTheStripWidth)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    fixture.model.Write("bound.am", " 100 \r\n 0 \r\n 400 \r\n 1000 \r\n 333.5 \r\n");
    w->Model().BoundaryCode = 3;
    w->Form_Resize();
    EXPECT_EQ(platform::AppSession().Test.StripWidth, 333.5f);
    EXPECT_EQ(w->Model().XBound1, 100);
    EXPECT_EQ(w->Model().XBound2, 400);
    EXPECT_EQ(w->Model().YBound2, 1000);

    // A pumping well dragged moves the centre: the boundary is read again with it.
    fixture.model.Write("bound.am", " 150 \r\n 0 \r\n 450 \r\n 1000 \r\n 222.5 \r\n");
    w->P_Plane_MouseDown(1, 0, 500, 300);
    w->P_Plane_MouseMove(1, 0, 600, 300);
    EXPECT_EQ(w->Model().XBound1, 150);
    EXPECT_EQ(w->Model().XBound2, 450);
    EXPECT_EQ(platform::AppSession().Test.StripWidth, 222.5f);
    w->P_Plane_MouseUp(1, 0, 600, 300);
}

// The section line spans the visible window, which the scale dialog may set wider than the model.
TEST_F(ArealModelMapTest, SectionLineSpansTheVisibleWindow)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    auto& m = w->Model();
    m.X1 = -500;
    m.X2 = 2500;
    m.Y1 = -200;
    m.Y2 = 1200;
    w->ShowCrossSectionLine();
    const auto& line = w->Plane()->LineNamed("Line_cross");
    EXPECT_EQ(std::vector<double>({ line.X1(), line.Y1(), line.X2(), line.Y2() }),
        std::vector<double>({ -500, 500, 2500, 500 }));
    w->findChild<QCheckBox*>("Ch_cross")->setChecked(true); // "Y -- Y"
    w->ShowCrossSectionLine();
    EXPECT_EQ(std::vector<double>({ line.X1(), line.Y1(), line.X2(), line.Y2() }),
        std::vector<double>({ 1000, -200, 1000, 1200 }));
}

// Placing the boundary on the plane: the left button sets the first end, the right the second;
// the middle button changes neither and only draws the line again.
TEST_F(ArealModelMapTest, BoundaryPlacementByButton)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    F_Alayer* d = Dimensions();
    ASSERT_TRUE(d);
    for (auto [box, text] :
        { std::pair { "T_X1", "100" }, { "T_Y1", "0" }, { "T_X2", "100" }, { "T_Y2", "1000" } })
        d->Box(box)->setText(text);
    auto& line = w->Plane()->LineNamed("Line_Bound(1)");
    line.SetVisible(false);
    w->ModelInsBoundary();
    const auto ends = [d] {
        QStringList out;
        for (const char* box : { "T_X1", "T_Y1", "T_X2", "T_Y2" })
            out << d->Box(box)->text();
        return out;
    };
    w->P_Plane_MouseDown(4, 0, 500, 600);
    EXPECT_EQ(ends(), QStringList({ "100", "0", "100", "1000" }));
    EXPECT_TRUE(line.Visible()) << "drawn again";
    w->P_Plane_MouseDown(2, 0, 500, 600);
    EXPECT_EQ(ends(), QStringList({ "100", "0", "500", "600" }));
    w->P_Plane_MouseDown(1, 0, 300, 200);
    EXPECT_EQ(ends(), QStringList({ "300", "200", "500", "600" }));
}

TEST_F(ArealModelMapTest, LabelsAreAddedHiddenSavedAndReadBack)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const int first = w->TextLabelCount();
    QTest::keyClick(w->Plane(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(w->Plane(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(w->TextLabelCount(), first + 2);
    QLabel* a = w->TextLabel(first);
    QLabel* b = w->TextLabel(first + 1);
    EXPECT_EQ(a->text(), "Text"); // the template's caption
    a->setText("Say \"hi\"\nthere");
    QTest::mouseClick(b, Qt::RightButton);
    EXPECT_TRUE(b->isHidden());
    QTest::keyClick(w->Plane(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(w->TextLabelCount(), first + 3); // indices go on after the hidden one
    w->TextLabel(first + 2)->setVisible(false);
    w->close();
    Settle();
    delete window.data();

    F_amodel* again = Open();
    ASSERT_TRUE(again);
    EXPECT_EQ(Shown(amodel::FreeLabel), QStringList { "Say \"hi\"\nthere" });
    // No "scaleR.am": the figures were not saved, the default bar brings them back.
    EXPECT_EQ(Shown(amodel::ScaleFigure), (QStringList { "0", "200", " 400 m" }));
}

// A label dragged close to the plane's right or lower edge is moved in by its size and shows
// whole; one dragged off the plane stays where it was put, out of sight, and is not pulled back
// to the edge.
TEST_F(ArealModelMapTest, ADraggedLabelShowsWholeOnThePlaneAndStaysOffItOutside)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    QWidget* plane = w->Plane();
    const int first = w->TextLabelCount();
    QTest::keyClick(plane, Qt::Key_T, Qt::ControlModifier);
    QLabel* label = w->TextLabel(first);
    ASSERT_TRUE(label);
    ASSERT_FALSE(label->isHidden());
    const QPoint grip(2, 2);
    // The grip goes to `to` on the plane; the label's corner goes to `to - grip`.
    const auto drag = [&](QPoint to) {
        QTest::mousePress(label, Qt::LeftButton, {}, grip);
        QTest::mouseMove(label, label->mapFrom(plane, to));
        QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFrom(plane, to));
    };
    const int w0 = plane->width(), h0 = plane->height();
    drag({ w0 - 3, h0 / 2 });
    EXPECT_EQ(label->x(), w0 - label->width());
    EXPECT_TRUE(plane->rect().contains(label->geometry()));
    drag({ w0 / 2, h0 - 3 });
    EXPECT_EQ(label->y(), h0 - label->height());
    EXPECT_TRUE(plane->rect().contains(label->geometry()));
    drag({ w0 - 3, h0 - 3 });
    EXPECT_EQ(label->pos(), QPoint(w0 - label->width(), h0 - label->height()));

    drag({ w0 + 40, h0 / 2 });
    EXPECT_NEAR(label->x(), w0 + 38, 1);
    EXPECT_FALSE(plane->rect().intersects(label->geometry()));
    drag({ w0 / 2, h0 + 40 });
    EXPECT_NEAR(label->y(), h0 + 38, 1);
    EXPECT_FALSE(plane->rect().intersects(label->geometry()));
    // And back: it shows where it is put.
    drag({ w0 / 2, h0 / 2 });
    EXPECT_NEAR(label->x(), w0 / 2 - 2, 1);
    EXPECT_NEAR(label->y(), h0 / 2 - 2, 1);
}

// A label's events other than the mouse buttons and moves (entering and leaving it, the wheel,
// keys, its context menu, showing and painting) are the label's own: they move or hide nothing.
TEST_F(ArealModelMapTest, ALabelsOtherEventsLeaveItAsItWas)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const int first = w->TextLabelCount();
    QTest::keyClick(w->Plane(), Qt::Key_T, Qt::ControlModifier);
    QLabel* label = w->TextLabel(first);
    ASSERT_TRUE(label);
    const QRect placed = label->geometry();
    const QPointF inside(3, 3);
    const QPointF global = label->mapToGlobal(inside);

    QEnterEvent enter(inside, inside, global);
    QApplication::sendEvent(label, &enter);
    QWheelEvent wheel(inside, global, {}, { 0, -120 }, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(label, &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inside.toPoint(), global.toPoint());
    QApplication::sendEvent(label, &menu);
    QTest::keyClick(label, Qt::Key_Delete);
    label->hide();
    label->show();
    label->repaint();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    Settle();

    EXPECT_EQ(label->geometry(), placed);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "Text");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(ArealModelMapTest, DefaultScaleBarAndItsFigures)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const auto& left = w->Plane()->ShapeNamed("Sh_Scale(0)");
    const auto& right = w->Plane()->ShapeNamed("Sh_Scale(1)");
    EXPECT_TRUE(left.Visible());
    EXPECT_DOUBLE_EQ(left.Left(), 800);
    EXPECT_DOUBLE_EQ(right.Left() + right.Width(), 1200);
    EXPECT_DOUBLE_EQ(left.Top(), 70);
    w->X12_Y12_fromScale(0, 0, 12.5, 1000);
    w->Scale_after_ChangeDimModel();
    EXPECT_DOUBLE_EQ(w->ScaleBarState().Length, 2);
    EXPECT_EQ(Shown(amodel::ScaleFigure), (QStringList { "0", "1", " 2 m" }));
}

// The bar keeps its place in the view through a zoom box and Full size; its three figures stay
// under its ends instead of keeping their old plane coordinates.
TEST_F(ArealModelMapTest, ScaleFiguresFollowTheBarThroughZooms)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const auto figuresUnderTheBar = [w, this] {
        const auto& left = w->Plane()->ShapeNamed("Sh_Scale(0)");
        const auto& right = w->Plane()->ShapeNamed("Sh_Scale(1)");
        const double ends[3] = { left.Left(), right.Left(), right.Left() + right.Width() };
        std::vector<QLabel*> figures;
        for (int i = 1; i < w->TextLabelCount(); ++i)
            if (w->Model().TypeText(i) == amodel::ScaleFigure && !w->TextLabel(i)->isHidden())
                figures.push_back(w->TextLabel(i));
        if (figures.size() != 3)
            return false;
        for (int f = 0; f < 3; ++f) {
            // The bar's end lies under its figure.
            const double x = w->Plane()->ToPixel(ends[f], left.Top()).x();
            const QRect r = figures[static_cast<size_t>(f)]->geometry();
            if (x < r.left() || x > r.right() + 1) {
                ADD_FAILURE() << "figure " << f << " spans " << r.left() << ".." << r.right()
                              << ", bar end at " << x;
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(figuresUnderTheBar());
    w->findChild<QAbstractButton*>("Ch_zoomIcon")->click();
    w->P_Plane_MouseDown(amodel::LeftButton, 0, 200, 900);
    w->P_Plane_MouseMove(amodel::LeftButton, 0, 1000, 300);
    w->P_Plane_MouseUp(amodel::LeftButton, 0, 1000, 300);
    ASSERT_LT(w->Model().X2, 1500); // zoomed in
    EXPECT_TRUE(figuresUnderTheBar());
    w->findChild<QAbstractButton*>("C_zoom0")->click();
    ASSERT_FLOAT_EQ(w->Model().X2, 2000);
    EXPECT_TRUE(figuresUnderTheBar());
}

TEST_F(ArealModelMapTest, ScaleDialogDefaultsLimitsApplyAndFile)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    auto* d = new F_aOpmod(w);
    auto box = [d](const char* n) { return d->findChild<QLineEdit*>(n); };
    EXPECT_EQ(box("T_division")->text(), "400");
    EXPECT_EQ(box("T_X")->text(), "50");
    EXPECT_EQ(box("T_Y")->text(), "7");
    // The up-downs step the position from what the boxes hold.
    auto* upX = d->findChild<UpDown*>("UpDn_X");
    auto* upY = d->findChild<UpDown*>("UpDown1");
    ASSERT_TRUE(upX && upY);
    upX->UpArrow()->click();
    upY->DownArrow()->click();
    EXPECT_EQ(box("T_X")->text(), "51");
    EXPECT_EQ(box("T_Y")->text(), "6");
    upX->DownArrow()->click();
    upY->UpArrow()->click();
    EXPECT_EQ(box("T_X")->text(), "50");
    const QColor colors[] = { Qt::black, Qt::white, Qt::black };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            platform::BackColor(d->findChild<QWidget*>(QStringLiteral("C_colScale(%1)").arg(i))),
            colors[i]);
    EXPECT_TRUE(d->findChild<QCheckBox*>("Ch_ShowScale")->isChecked());
    Leave(box("T_X1"), "-100");
    EXPECT_EQ(box("T_X1")->text(), "0");
    Leave(box("T_X2"), "5000");
    EXPECT_EQ(box("T_X2")->text(), "2000");
    Leave(box("T_X"), "12,5");
    EXPECT_EQ(box("T_X")->text(), "12.5");

    // Limits the wrong way round: the message, and the window stays.
    Leave(box("T_X1"), "1500");
    box("T_X2")->setText("1500");
    d->C_apply_Click();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "X1 >= X2 or Y1 >= Y2");
    EXPECT_EQ(w->Model().X1, 0.0f);

    d->Tabs()->setCurrentIndex(1);
    box("T_X")->setText("50");
    d->C_apply_Click();
    const auto& left = w->Plane()->ShapeNamed("Sh_Scale(0)");
    EXPECT_DOUBLE_EQ(left.Left(), 800);
    EXPECT_DOUBLE_EQ(left.Top(), 70);
    EXPECT_EQ(fixture.model.Read("scaleR.am"), "50 7 400\r\n 0  16777215  0 \r\n 1 \r\n");
    d->findChild<QCheckBox*>("Ch_ShowScale")->setChecked(false);
    d->C_apply_Click();
    EXPECT_FALSE(left.Visible());
    EXPECT_TRUE(Shown(amodel::ScaleFigure).isEmpty());
    EXPECT_TRUE(fixture.model.Read("scaleR.am").ends_with("\r\n 0 \r\n"));
    d->C_cncl_Click();
    Settle();
}

TEST_F(ArealModelMapTest, CaptionEditorAppliesToOneLabelOrItsKind)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    w->WriteWellLabel();
    QStringList names = Shown(amodel::WellNameLabel);
    ASSERT_EQ(names, (QStringList { "1w", "2w", "3w" }));
    std::vector<QLabel*> wells;
    for (int i = 1; i < w->TextLabelCount(); ++i)
        if (w->Model().TypeText(i) == amodel::WellNameLabel && !w->TextLabel(i)->isHidden())
            wells.push_back(w->TextLabel(i));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(10);
    arial.setItalic(true);
    auto edit = [&](QLabel* label, bool shift) {
        services.Fonts->Answers.push_back(platform::FontChoice { arial, QColor(255, 0, 0) });
        if (shift)
            QTest::mouseClick(label, Qt::LeftButton, Qt::ShiftModifier);
        else
            QTest::mouseDClick(label, Qt::LeftButton);
        F_textmod* editor = w->CaptionEditor();
        EXPECT_TRUE(editor && editor->isVisible());
        editor->C_font_Click();
        editor->findChild<QCheckBox*>("Ch_transparent")->setChecked(false);
        editor->C_OK_Click();
        EXPECT_FALSE(editor->isVisible());
    };
    edit(wells[0], false);
    EXPECT_TRUE(LabelSettingsOf(wells[0]).Italic);
    EXPECT_EQ(LabelSettingsOf(wells[0]).BackStyle, 1);
    EXPECT_FALSE(LabelSettingsOf(wells[1]).Italic); // a well name alone
    EXPECT_EQ(fixture.app.Read("tfont2.opn"),
        "\"Arial\"\r\n10\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n255\r\n");
    edit(wells[1], true);
    EXPECT_TRUE(LabelSettingsOf(wells[2]).Italic); // Shift: every well name
    EXPECT_EQ(wells[2]->text(), "3w");

    // A plain double click on one scale figure restyles all three.
    std::vector<QLabel*> figures;
    for (int i = 1; i < w->TextLabelCount(); ++i)
        if (w->Model().TypeText(i) == amodel::ScaleFigure && !w->TextLabel(i)->isHidden())
            figures.push_back(w->TextLabel(i));
    ASSERT_EQ(figures.size(), 3u);
    edit(figures[1], false);
    EXPECT_TRUE(LabelSettingsOf(figures[0]).Italic && LabelSettingsOf(figures[2]).Italic);

    // Cancel, Esc and the close box change nothing.
    const LabelSettings before = LabelSettingsOf(wells[0]);
    for (int way = 0; way < 3; ++way) {
        QTest::mouseDClick(wells[0], Qt::LeftButton);
        F_textmod* editor = w->CaptionEditor();
        editor->TextBox()->setPlainText("changed");
        editor->findChild<QCheckBox*>("Ch_frame")->setChecked(true);
        // The box shows the alignment chosen.
        editor->findChild<QComboBox*>("Cmb_align")->setCurrentIndex(way == 2 ? 2 : 1);
        EXPECT_EQ(editor->TextBox()->document()->defaultTextOption().alignment(),
            way == 2 ? Qt::AlignHCenter : Qt::AlignRight);
        if (way == 0)
            editor->C_cncl_Click();
        else if (way == 1)
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            editor->close();
        EXPECT_FALSE(editor->isVisible()) << way;
        EXPECT_EQ(wells[0]->text(), "1w") << way;
        EXPECT_EQ(LabelSettingsOf(wells[0]), before) << way;
    }
}

// Font... and OK with nothing changed in the desktop's own font dialog leave a bold caption
// with a fractional size and a family alias as it was, on the figure and in its file.
TEST_F(ArealModelMapTest, CaptionFontUnchangedInTheFontDialogStaysAsItWas)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    QLabel* figure = nullptr;
    for (int i = 1; i < w->TextLabelCount() && !figure; ++i)
        if (w->Model().TypeText(i) == amodel::ScaleFigure && !w->TextLabel(i)->isHidden())
            figure = w->TextLabel(i);
    ASSERT_TRUE(figure);
    LabelSettings look = LabelSettingsOf(figure);
    look.FontName = "Sans Serif";
    look.FontSize = 8.25f;
    look.Bold = true;
    look.Italic = false;
    ApplyLabelSettings(figure, look);
    const LabelSettings before = LabelSettingsOf(figure);
    platform::Services().Fonts = platform::DesktopServices().Fonts;
    // Enter on the font dialog as soon as it shows.
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible() && dialog->inherits("QFontDialog"))
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    enter.start(20);
    QTest::mouseDClick(figure, Qt::LeftButton);
    F_textmod* editor = w->CaptionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->C_font_Click();
    enter.stop();
    editor->C_OK_Click();
    const LabelSettings after = LabelSettingsOf(figure);
    EXPECT_EQ(after.FontName, before.FontName);
    EXPECT_EQ(after.FontSize, 8.25f);
    EXPECT_TRUE(after.Bold);
    EXPECT_FALSE(after.Italic);
    EXPECT_TRUE(fixture.app.Read("tfont2.opn")
                    .starts_with("\"Sans Serif\"\r\n8.25\r\n#TRUE#\r\n#FALSE#\r\n"))
        << fixture.app.Read("tfont2.opn");
}

// In the caption box Tab goes on to the buttons; Ctrl+Enter starts a new line and Enter is OK.
TEST_F(ArealModelMapTest, CaptionBoxKeysTabOnCtrlEnterNewLineEnterOk)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    w->WriteWellLabel();
    QLabel* well = nullptr;
    for (int i = 1; i < w->TextLabelCount() && !well; ++i)
        if (w->Model().TypeText(i) == amodel::WellNameLabel && !w->TextLabel(i)->isHidden())
            well = w->TextLabel(i);
    ASSERT_TRUE(well);
    QTest::mouseDClick(well, Qt::LeftButton);
    F_textmod* editor = w->CaptionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    QPlainTextEdit* box = editor->TextBox();
    ASSERT_EQ(editor->focusWidget(), box);
    QTest::keyClicks(box, "A");
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClicks(editor->focusWidget(), "B");
    EXPECT_EQ(box->toPlainText(), "A");
    ASSERT_TRUE(editor->focusWidget());
    EXPECT_EQ(editor->focusWidget()->objectName(), "C_OK");
    QTest::keyClick(editor->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(editor->focusWidget(), box);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(box, "B");
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(well->text(), "A\nB");
}

// The editor open for one label while the user is back on the map: a double click on another
// label brings it forward with the keys in its text, all of it selected, as at its first opening.
TEST_F(ArealModelMapTest, ASecondLabelOpenedGivesTheEditorTheKeys)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    std::vector<QLabel*> figures;
    for (int i = 1; i < w->TextLabelCount(); ++i)
        if (w->Model().TypeText(i) == amodel::ScaleFigure && !w->TextLabel(i)->isHidden())
            figures.push_back(w->TextLabel(i));
    ASSERT_EQ(figures.size(), 3u);
    QTest::mouseDClick(figures[1], Qt::LeftButton);
    QPointer<F_textmod> editor = w->CaptionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }));
    w->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w->window(); }));
    QTest::mouseDClick(figures[0], Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }));
    ASSERT_EQ(QApplication::focusWidget(), editor->TextBox());
    QTest::keyClicks(QApplication::focusWidget(), "9");
    EXPECT_EQ(editor->TextBox()->toPlainText(), "9");
    editor->C_cncl_Click();
}

TEST_F(ArealModelMapTest, PitOnPlaneAndSectionAndItsDialogHooks)
{
    fixture.model.Write("pitshape.am", " 0  1  20  0  6  100  50  255  3\r\n");
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const auto& pit = w->Plane()->ShapeNamed("Sh_pit");
    EXPECT_TRUE(pit.Visible());
    EXPECT_DOUBLE_EQ(pit.Left(), 90);
    EXPECT_DOUBLE_EQ(pit.Top(), 60);
    EXPECT_DOUBLE_EQ(pit.Left() + pit.Width(), 110);
    auto wall
        = [w](int k) { return w->Cross()->LineNamed(QStringLiteral("Line_PitD(%1)").arg(k)); };
    EXPECT_EQ(wall(1).X1(), 90);
    EXPECT_EQ(wall(2).X1(), 110);
    EXPECT_EQ(wall(0).Y1(), 6);
    w->findChild<QCheckBox*>("Ch_cross")->click();
    EXPECT_EQ(w->findChild<QCheckBox*>("Ch_cross")->text(), "Y -- Y");
    EXPECT_EQ(wall(1).X1(), 40);
    EXPECT_EQ(wall(2).X1(), 60);

    PitDialogLink dialog;
    w->SetPitDialog(&dialog);
    w->Model().InitialHead = 40;
    w->Model().DepthPit = 10;
    w->DrenaDrawdownFirst();
    EXPECT_EQ(dialog.SFind, "5");
    dialog.SFind = "3";
    w->DrenaDrawdownFirst();
    EXPECT_EQ(dialog.SFind, "3");
    w->DrenaLoadWellTime();
    EXPECT_EQ(dialog.Wells, (std::vector<std::string> { "1w", "2w", "3w" }));
    EXPECT_EQ(dialog.STime, "10");
    w->SetPitDialog(nullptr);
    delete window.data();

    // Hidden: read, not shown.
    fixture.model.Write("pitshape.am", " 1  1  20  0  6  100  50  255  3\r\n");
    w = Open();
    EXPECT_DOUBLE_EQ(w->Model().SizePit, 20);
    EXPECT_FALSE(w->Plane()->ShapeNamed("Sh_PitCenter").Visible());
}

} // namespace
