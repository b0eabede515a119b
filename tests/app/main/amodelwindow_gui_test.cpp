// The areal model window as the main window opens it: opening and refusing a model folder, the
// drawing and its size limits, plane editing with the mouse, the read-outs, the distance tool
// and closing.
#include "app/arealmodel/amodelart.h"
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aoptsan.h"
#include "app/arealmodel/planeedit.h"
#include "app/arealmodel/pointcalc.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::Settle;
using quelmora::testing::StartMainWindow;

namespace {

// Drives the areal model window through the real main window: Open answers the file dialog and
// triggers the menu item, and the tests then act with mouse and keys or call the plane's handlers
// directly. Handlers take plane coordinates and give exact results, while real mouse events go
// through whole pixels and need a tolerance. Reload reads the model back from disk to check what
// was saved, and the recorders hold messages and dialog requests.
class ArealModelWindowTest : public GuiTest
{
protected:
    void SetUp() override { mf = StartMainWindow(fixture.app.path(), fixture.resources.path()); }
    void TearDown() override
    {
        EndMainWindow(mf);
        GuiTest::TearDown();
    }

    // Queues the dialog's answer before the menu item asks for it. The result is null if the model
    // was refused, so callers assert on it; the window belongs to the main window and must not be
    // deleted by the test.
    F_amodel* Open()
    {
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { fixture.model.path() + "model.atm", "model.atm", 1 });
        mf->Item(QStringLiteral("Ma_open"))->trigger();
        Settle();
        return mf->findChild<F_amodel*>();
    }
    // Rounds to a whole pixel, so a click here comes back as a coordinate slightly off the one
    // given.
    QPoint Pixel(F_amodel* w, double x, double y) const
    {
        return w->Plane()->ToPixel(x, y).toPoint();
    }
    QString Panel(F_amodel* w, int i) const { return w->StatusPanel(i)->text(); }
    // Reads the files again instead of asking the window, so a change that was made in memory but
    // not saved shows up as a failure.
    amodel::ArealModel Reload() const
    {
        return amodel::LoadModel(
            fixture.model.path(), fixture.app.path(), fixture.resources.path());
    }

    // Members are destroyed in reverse order, so a main window still held goes before the
    // recorders and folders it uses.
    ModelFixture fixture;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

TEST_F(ArealModelWindowTest, ModelOpenShowsTheModelAndClosingGivesTheMainWindowBack)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(services.Messages->Messages.empty());
    const auto& request = services.FileDialogs->Requests.at(0).Dialog;
    EXPECT_EQ(request.Title.English, "Open analytical model");
    EXPECT_EQ(request.Filter.English, "*.atm|*.atm");
    const QString caption = QStringLiteral("Analytical model  [")
        + QString::fromStdString(fixture.model.path()) + "model.atm]";
    EXPECT_EQ(w->windowTitle(), caption);
    // Activation runs twice because it builds the caption anew; the second call would show a file
    // name added on top of the first one.
    w->Form_Activate();
    w->Form_Activate();
    EXPECT_EQ(w->windowTitle(), caption);
    platform::AppSession().IsEnglish = false;
    w->Form_Activate();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Аналитическая модель  [")));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("C_exit"))->property("text").toString(),
        QStringLiteral("Выход"));
    platform::AppSession().IsEnglish = true;
    EXPECT_FALSE(mf->statusBar()->isVisible());
    EXPECT_FALSE(mf->Item(QStringLiteral("M0_modfe"))->isEnabled());
    EXPECT_EQ(platform::AppSession().Test.InitialHead, 50);
    EXPECT_EQ(platform::AppSession().Folders.TestName, "model");

    // The mean of the three pumping wells, and the markers where the plane's scale puts them.
    EXPECT_EQ(Panel(w, 5), "Xc = 700");
    EXPECT_EQ(Panel(w, 6), "Yc = 400");
    // The markers lie over the plane's picture, so the composed image is read here and not the
    // bare one.
    const QImage image = w->Plane()->ComposedImage();
    EXPECT_EQ(QColor(image.pixel(Pixel(w, 500, 300))), QColor(255, 0, 0)); // well 1, red
    EXPECT_EQ(QColor(image.pixel(Pixel(w, 900, 400))), QColor(0, 0, 255)); // well 3, blue
    EXPECT_EQ(QColor(image.pixel(Pixel(w, 600, 350))), QColor(0, 0, 0)); // the observation well
    EXPECT_EQ(QColor(image.pixel(Pixel(w, 700, 400))), QColor(0, 0, 0)); // the centre
    EXPECT_TRUE(mf->Item(QStringLiteral("Ma_open"))->isEnabled());
    EXPECT_TRUE(mf->Item(QStringLiteral("Ma_create"))->isEnabled());

    // Disabled by hand, so that the later check shows that closing the model enables the toolbar
    // again.
    mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"))->setEnabled(false);
    QPointer<F_amodel> guard = w;
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_exit")), Qt::LeftButton);
    // The closed window is deleted through a posted event, which is delivered here explicitly.
    // Without it the QPointer could still point to a live window at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(mf->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(mf->statusBar()->isVisible());
    EXPECT_TRUE(mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"))->isEnabled());
    EXPECT_TRUE(mf->Item(QStringLiteral("M0_modfe"))->isEnabled());
    EXPECT_FALSE(mf->Item(QStringLiteral("Ma_crQuelmora"))->isEnabled());
}

TEST_F(ArealModelWindowTest, MainMenusAreEnabledTogether)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    auto* toolbar = mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"));
    ASSERT_NE(toolbar, nullptr);
    // Off comes first, so that switching on has something to undo.
    for (const bool on : { false, true }) {
        w->EnableMainMenus(on);
        EXPECT_EQ(mf->Item(QStringLiteral("M0_file"))->isEnabled(), on);
        EXPECT_EQ(mf->Item(QStringLiteral("M0_model"))->isEnabled(), on);
        EXPECT_EQ(toolbar->isEnabled(), on);
    }
}

TEST_F(ArealModelWindowTest, OpeningATestClosesTheModel)
{
    // Held in a QPointer because opening the test destroys the window; a raw pointer would be left
    // dangling and could not be checked.
    QPointer<F_amodel> w = Open();
    ASSERT_TRUE(w);
    quelmora::testing::TempFolder test;
    // The files make up a small test with one pumping and one observation well, enough for the
    // main window to open it and show its plot.
    test.Write(
        "fix.oat", "\"Fixture\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n1\r\n\"W1\"\r\n2 , 0 , 20\r\n");
    test.Write("type.at", " 0  0  0  0 \r\n");
    test.Write("dd_p.at", " 1  .5\r\n 10  1\r\n");
    test.Write("q.at", " 500  0 \r\n");
    test.Write("distwell.at", " 10 \r\n");
    test.Write("distbnd.at", " 0  0 \r\n");
    test.Write("screen.at", " 20  20 \r\n");
    test.Write("radius.at", " .1  .05 \r\n");
    test.Write("width.at", " 0  20  20 \r\n");
    mf->OpenTest("fix.oat", test.path() + "fix.oat", 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(mf->PlotWindow());
    EXPECT_TRUE(mf->statusBar()->isVisible());
}

TEST_F(ArealModelWindowTest, ABrokenFolderIsReportedAndNothingOpens)
{
    std::filesystem::remove(fixture.model.path() + "well2.am");
    // Taken after the file is removed, so the comparison at the end shows that the refused opening
    // neither wrote nor repaired anything in the folders.
    const auto before = fixture.Snapshot();
    EXPECT_FALSE(Open());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("well2.am"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("well2.am"), std::string::npos);
    EXPECT_TRUE(mf->statusBar()->isVisible());
    EXPECT_EQ(fixture.Snapshot(), before);
}

TEST_F(ArealModelWindowTest, NoRedrawBelowTheSizeLimits)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The form sits inside an MDI subwindow, so the size is changed there and the form follows.
    QWidget* sub = w->parentWidget();
    const int drawn = w->RedrawCount();
    EXPECT_GT(drawn, 0);
    // At 15 twips a pixel 3000 twips are 200 pixels, so a height of 150 is below the limit
    // although the width is ample.
    sub->resize(600, 150); // below 3000 twips high
    Settle();
    sub->resize(200, 500); // narrower than the side panel and 1000 twips
    Settle();
    EXPECT_EQ(w->RedrawCount(), drawn);
    sub->resize(900, 600);
    Settle();
    EXPECT_GT(w->RedrawCount(), drawn);
    EXPECT_EQ(Panel(w, 5), "Xc = 700");
}

TEST_F(ArealModelWindowTest, CtrlClickAddsAWellAndRightClickDeletesOneWithItsRates)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The file name carries the well's number. This file belongs to well 3 and must follow it when
    // the wells are renumbered.
    fixture.model.Write("3.amr", "rates of 3w");
    QTest::mouseClick(w->Plane(), Qt::LeftButton, Qt::ControlModifier, Pixel(w, 1500, 800));
    amodel::ArealModel m = Reload();
    ASSERT_EQ(m.WellCount, 4);
    EXPECT_EQ(m.NameWell(4), "4w");
    // The click lands on a whole pixel, so the saved coordinate may differ a little from 1500.
    EXPECT_NEAR(m.XWell(4), 1500, 5);
    EXPECT_EQ(m.RateWell(4), 750);
    EXPECT_EQ(m.VarRateWell(4), 1);

    // Shift+Ctrl does nothing; a right press on well 2 deletes it and 3.amr becomes 2.amr.
    QTest::mouseClick(
        w->Plane(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Pixel(w, 300, 800));
    EXPECT_EQ(Reload().WellCount, 4);
    // The pixel is that of well 2. After its removal the wells behind it move up by one: "3w"
    // keeps its name but becomes number 2, and its rates file is renamed to match.
    QTest::mouseClick(w->Plane(), Qt::RightButton, {}, Pixel(w, 700, 500));
    m = Reload();
    ASSERT_EQ(m.WellCount, 3);
    EXPECT_EQ(m.NameWell(2), "3w");
    EXPECT_EQ(fixture.model.Read("2.amr"), "rates of 3w");
    EXPECT_FALSE(fixture.model.Exists("3.amr"));
    // The added well's place is not exactly known, so the expected centre is worked out from the
    // saved model rather than written as a number.
    const auto [xc, yc] = amodel::WellCentre(m);
    EXPECT_EQ(Panel(w, 5).toStdString(), amodel::CentrePanels(xc, yc).first);
}

TEST_F(ArealModelWindowTest, DraggedWellIsSavedOnRelease)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The arguments are button, shift state and plane coordinates. Calling the handlers directly
    // avoids pixel rounding, so the saved place can be compared exactly.
    w->P_Plane_MouseDown(1, 0, 500, 300);
    w->P_Plane_MouseMove(1, 0, 1000, 600);
    w->P_Plane_MouseUp(1, 0, 1000, 600);
    const amodel::ArealModel m = Reload();
    EXPECT_EQ(m.XWell(1), 1000);
    EXPECT_EQ(m.YWell(1), 600);
    EXPECT_EQ(m.RateWell(1), 1000);
    // The centre follows the dragged well: (1000 + 700 + 900) / 3 = 866.6667.
    EXPECT_EQ(Panel(w, 5), "Xc = 866.6667");
}

TEST_F(ArealModelWindowTest, ZoomBoxWithAltAndItsSmallestSize)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // 1/50 of the 2000 m x 1000 m view is accepted; anything smaller is dropped.
    w->P_Plane_MouseDown(1, 4, 100, 500);
    w->P_Plane_MouseMove(1, 4, 139.99f, 480);
    w->P_Plane_MouseUp(1, 4, 139.99f, 480);
    double x1, y1, x2, y2;
    w->X12_Y12(x1, y1, x2, y2);
    EXPECT_EQ(x2 - x1, 2000);
    w->P_Plane_MouseDown(1, 4, 100, 500);
    w->P_Plane_MouseMove(1, 4, 140, 480);
    w->P_Plane_MouseUp(1, 4, 140, 480);
    w->X12_Y12(x1, y1, x2, y2);
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(x2, 140);
    // The box was dragged downward from 500 to 480, yet y1 is the lower value; the corners are put
    // in order whatever the direction of the drag.
    EXPECT_EQ(y1, 480);
    EXPECT_EQ(y2, 500);
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_zoom0")), Qt::LeftButton);
    w->X12_Y12(x1, y1, x2, y2);
    EXPECT_EQ(x2, 2000);

    // Zoomed deep into one pixel of the underlay, the plane shows that pixel's colour.
    w->X12_Y12_fromScale(1001, 501, 1001.002, 501.001);
    // The view is now 0.002 m wide, far less than one pixel of the underlay covers, so the middle
    // of the plane must show a single underlay colour with no blending.
    const QImage plane = w->Plane()->Image();
    EXPECT_EQ(
        plane.pixel(plane.width() / 2, plane.height() / 2), amodel::Underlay().pixel(466, 232));
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_zoom0")), Qt::LeftButton);

    // The same with the mouse itself: Alt held, dragged to the right and down.
    QTest::mousePress(w->Plane(), Qt::LeftButton, Qt::AltModifier, Pixel(w, 500, 800));
    const QPointF to = Pixel(w, 1000, 550);
    // QTest::mouseMove can't carry a held button or modifier, so the event is built by hand. No
    // button changed during the move, but the left one is down.
    QMouseEvent move(QEvent::MouseMove, to, w->Plane()->mapToGlobal(to), Qt::NoButton,
        Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(w->Plane(), &move);
    QTest::mouseRelease(w->Plane(), Qt::LeftButton, Qt::AltModifier, Pixel(w, 1000, 550));
    w->X12_Y12(x1, y1, x2, y2);
    // Both corners went through whole pixels, hence the tolerance of 10 m.
    EXPECT_NEAR(x1, 500, 10);
    EXPECT_NEAR(x2, 1000, 10);
    EXPECT_NEAR(y2, 800, 10);
    EXPECT_NEAR(y1, 550, 10);
}

TEST_F(ArealModelWindowTest, ReadOutsOfTheCursorAndTheCalculationPoint)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    w->P_Plane_MouseMove(0, 0, 700, 450);
    EXPECT_EQ(Panel(w, 1), "X = 700");
    EXPECT_EQ(Panel(w, 2), "Y = 450");
    // R is the distance from the cursor to the centre of the wells: from (700, 450) to (700, 400)
    // is 50.
    EXPECT_EQ(Panel(w, 4), "R = 50");
    EXPECT_EQ(Panel(w, 3), "Z = 0"); // no boundary
    // With a boundary along x = 100 panel 3 shows the cursor's distance to it.
    amodel::ArealModel& m = w->Model();
    // The boundary is set in the window's model in memory, not in its files. It is upright at x =
    // 100, so the cursor at x = 700 is 600 m away.
    m.BoundaryCode = 1;
    m.XBound1 = m.XBound2 = 100;
    m.YBound1 = 0;
    m.YBound2 = 1000;
    w->P_Plane_MouseMove(0, 0, 700, 450);
    EXPECT_EQ(Panel(w, 3), "L = 600");
    m.BoundaryCode = 0;

    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Ch_val")), Qt::LeftButton);
    auto* tx = w->findChild<QLineEdit*>(QStringLiteral("T_x"));
    auto* ty = w->findChild<QLineEdit*>(QStringLiteral("T_y"));
    auto* tr = w->findChild<QLineEdit*>(QStringLiteral("T_r"));
    EXPECT_EQ(tx->text(), "1000"); // the middle of the view
    tr->setFocus();
    tr->selectAll();
    QTest::keyClicks(tr, "30");
    QTest::keyClick(tr, Qt::Key_Return);
    // A typed distance puts the point that far to the left of the centre: 700 - 30 = 670, level
    // with it at 400.
    EXPECT_EQ(tx->text(), "670");
    EXPECT_EQ(ty->text(), "400");
    // Focused and left unchanged, the box moves nothing.
    tx->setText("5");
    // The 5 was set by code, not through R. If Return moved the point without a change to R, x
    // would jump away from 5.
    tr->setFocus();
    QTest::keyClick(tr, Qt::Key_Return);
    EXPECT_EQ(tx->text(), "5");
    // Insert in a coordinate box: the centre, and the distance 0.
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_Insert);
    EXPECT_EQ(tx->text(), "700");
    EXPECT_EQ(ty->text(), "400");
    EXPECT_EQ(tr->text(), "0");
    // A coordinate beyond the model is brought back to its edge.
    tx->setText("2500");
    // The limit is applied when the box loses the focus, so the focus is moved to the plane before
    // the text is read.
    w->Plane()->setFocus();
    EXPECT_EQ(tx->text(), "2000");
    // Step keys: "1" twice after "3" gives 25 m and 12.5 m.
    for (char c : { '3', '1', '1' })
        w->P_Plane_KeyPress(c);
    EXPECT_EQ(w->Model().StepX, 25);
    EXPECT_EQ(w->Model().StepY, 12.5f);
}

TEST_F(ArealModelWindowTest, DistanceToolMeasuresAndEndsWithEsc)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_distance")), Qt::LeftButton);
    F_Adist* dist = w->DistanceDialog();
    ASSERT_TRUE(dist);
    EXPECT_TRUE(dist->isVisible());
    // The side panel is locked while the tool is in use, so no other tool can be started from it
    // until Esc ends this one.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Frame"))->isEnabled());
    EXPECT_EQ(dist->DistanceText(), "500"); // the line as it was last left
    // Button 1 sets the first end and button 2 the second: (0, 0) to (3, 4) gives 5.
    w->P_Plane_MouseDown(1, 0, 0, 0);
    w->P_Plane_MouseDown(2, 0, 3, 4);
    EXPECT_EQ(dist->DistanceText(), "5");
    // Shift state 2 is Ctrl. The first end takes its x from the second, so the click at (10, 10)
    // becomes (3, 10), and the distance to (3, 4) is 6.
    w->P_Plane_MouseDown(1, 2, 10, 10); // Ctrl: straight above the second end
    EXPECT_EQ(dist->T_xy(1)->text(), "3");
    EXPECT_EQ(dist->DistanceText(), "6");
    // The second end takes its y from the first, so (20, 30) becomes (20, 10), and the distance to
    // (3, 10) is 17. The boxes count x and y of the first end, then of the second, so number 4 is
    // the second y.
    w->P_Plane_MouseDown(4, 4, 20, 30); // Alt, middle button: the second end level with the first
    EXPECT_EQ(dist->T_xy(4)->text(), "10");
    EXPECT_EQ(dist->DistanceText(), "17");
    QTest::keyClick(w->Plane(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(w->DistanceDialog());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame"))->isEnabled());
    EXPECT_FALSE(w->Plane()->LineNamed(QStringLiteral("Line_dist")).Visible());
}

TEST_F(ArealModelWindowTest, HooksOfTheDialogsToCome)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    int dimensions = 0;
    std::vector<std::pair<QString, QString>> wells;
    w->Links().ShowDimensions = [&] { ++dimensions; };
    // L_buffer and T_buff tell the wells dialog which kind of well and which number to show. They
    // are copied at the moment of the call, since later actions overwrite them.
    w->Links().ShowWells = [&] { wells.emplace_back(w->L_buffer, w->T_buff); };
    QTest::mouseDClick(w->Plane(), Qt::LeftButton, {}, Pixel(w, 1500, 100));
    EXPECT_EQ(dimensions, 1);

    // Esc in an observation-well placement reopens the wells dialog on the last pumping well.
    w->ModelInsWell(1);
    EXPECT_EQ(Panel(w, 7), "New observation well: Click - well, Esc - exit");
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Frame"))->isEnabled());
    QTest::keyClick(w->Plane(), Qt::Key_Escape);
    ASSERT_EQ(wells.size(), 1u);
    // The fixture has three pumping wells, so the last one is number 3, though an observation well
    // was being placed.
    EXPECT_EQ(wells[0], std::make_pair(QStringLiteral("pump"), QStringLiteral("3")));
    EXPECT_TRUE(Panel(w, 7).isEmpty());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame"))->isEnabled());

    // A placement press adds the well and opens the dialog on it.
    w->ModelInsWell(0);
    w->P_Plane_MouseDown(1, 0, 1200, 200);
    ASSERT_EQ(wells.size(), 2u);
    EXPECT_EQ(wells[1], std::make_pair(QStringLiteral("pump"), QStringLiteral("4")));
    // The new well is already in the files by now, so the dialog opens on a saved well 4.
    EXPECT_EQ(Reload().WellCount, 4);
}

TEST_F(ArealModelWindowTest, CreateShowsTheSchemeChooserAndCancelGivesTheMainWindowBack)
{
    mf->Item(QStringLiteral("Ma_create"))->trigger();
    Settle();
    auto* chooser = mf->findChild<F_Acreate*>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Create analytical model");
    // The chooser locks the main window while it is open, so leaving it by the cancel button has
    // to release the main window again.
    EXPECT_FALSE(MainWindowEnabled());
    chooser->findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
    Settle();
    EXPECT_TRUE(MainWindowEnabled());
}

} // namespace

TEST_F(ArealModelWindowTest, ValueModeComputesDrawdownAndHeadAtThePoint)
{
    fixture.model.Write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n"
        " .01  .0001\r\n 100\r\n 30\r\n");
    fixture.model.Write("z.am", " 22.5 \r\n");
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    auto* value = w->findChild<QLineEdit*>(QStringLiteral("T_value"));
    auto* time = w->findChild<QLineEdit*>(QStringLiteral("T_time"));
    auto* name = w->findChild<QLabel*>(QStringLiteral("L_name"));
    // A stale number is put in first, so that the empty box further down shows that entering the
    // value mode clears it.
    value->setText("9");
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Ch_val")), Qt::LeftButton);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("T_x"))->text(), "1000");
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("T_y"))->text(), "500");
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("C_defs"))->isEnabled());

    // What the bridge gives for the same point on a copy of the session.
    Session copy = platform::AppSession();
    const float s = amodel::CalcPointValue(copy, w->PointSnapshot(), 650, 420, 1, 1);
    ASSERT_GT(s, 0);
    time->setText("1");
    const struct
    {
        int shift;
        float shown;
        const char* caption;
    } clicks[] = { { 1, s, "Drawdown, m" }, { 2, 50 - s, "Head, m" } };
    // Shift state 1 asks for the drawdown s and 2 for the head. The initial head is 50, so the
    // head shown is 50 - s at the same point and time.
    for (const auto& c : clicks) {
        w->P_Plane_MouseDown(1, c.shift, 650, 420);
        EXPECT_EQ(value->text().toStdString(), amodel::ShownNumber(c.shown));
        EXPECT_EQ(name->text(), c.caption);
        EXPECT_TRUE(w->Cross()->LineNamed(QStringLiteral("Line_PointH")).Visible());
    }
    // The calculation may use the session's scheme variant, but must leave it at 0 for the
    // analyses that follow.
    EXPECT_EQ(platform::AppSession().Analysis.SchemeVariant, 0);

    // Grid results shown: the time of the shown layer replaces the box.
    w->L_buffer = QStringLiteral("Mesh");
    // With "Mesh" in L_buffer the typed 7 gives way to 10, the time that belongs to layer 3.
    w->Model().TimeLayer = 3;
    time->setText("7");
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_defs")), Qt::LeftButton);
    EXPECT_EQ(time->text(), "10");
    // Ends the grid results, so that the next calculation takes the path that reads the model's
    // files again.
    w->L_buffer = QStringLiteral("Empty");

    // A missing file is named; no value is shown and the window goes on.
    std::filesystem::remove(fixture.model.path() + "z.am");
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("C_defH")), Qt::LeftButton);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("z.am"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("z.am"), std::string::npos);
    // The box held a number from the previous click. It must be emptied, or the old value would
    // look like the result of the failed calculation.
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

// The Russian drawdown caption is wider than the column the read-out was made with: the panel
// grows so that the caption is shown whole and ends before its box.
TEST_F(ArealModelWindowTest, RussianValueCaptionStaysClearOfItsBox)
{
    fixture.model.Write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n"
        " .01  .0001\r\n 100\r\n 30\r\n");
    fixture.model.Write("z.am", " 22.5 \r\n");
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The language is read on activation, so Form_Activate has to follow the change before the
    // captions are in Russian.
    platform::AppSession().IsEnglish = false;
    w->Form_Activate();
    auto* value = w->findChild<QLineEdit*>(QStringLiteral("T_value"));
    auto* name = w->findChild<QLabel*>(QStringLiteral("L_name"));
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Ch_val")), Qt::LeftButton);
    w->findChild<QLineEdit*>(QStringLiteral("T_time"))->setText("1");
    w->P_Plane_MouseDown(1, 1, 650, 420);
    // Restored before the checks, because a failed ASSERT leaves the test at once and would
    // otherwise leave the session in Russian.
    platform::AppSession().IsEnglish = true;
    ASSERT_EQ(name->text(), QStringLiteral("Понижение, м"));
    // The label must be as wide as its text and end to the left of the box, and the box must still
    // lie within its panel, so widening one can't push the other out.
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
    EXPECT_LT(name->geometry().right(), value->x());
    EXPECT_LE(value->geometry().right(), value->parentWidget()->width());
}

TEST_F(ArealModelWindowTest, ConversionIntoATestFolder)
{
    fixture.model.Write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n"
        " .01  .0001\r\n 100\r\n 30\r\n");
    fixture.model.Write("z.am", " 22.5 \r\n");
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    w->WriteWellQuelmoraProject();
    // Four points can be taken over as observation points; the created test must later have the
    // same number.
    EXPECT_EQ(w->ExportPoints().Candidates.size(), 4u);
    Session& s = platform::AppSession();

    // The program folder is refused and nothing is written there.
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { fixture.app.path() + "model.oat", "model.oat", 1 });
    w->CreateQuelmoraProject();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Create folfer for data");
    EXPECT_FALSE(std::filesystem::exists(fixture.app.path() + "model.oat"));
    EXPECT_TRUE(s.Folders.TestFolder.empty());

    // Old tables are kept unless the user agrees to their removal.
    quelmora::testing::TempFolder target;
    target.Write("q.at", "old");
    // Each call asks for the file and then about the old tables, so both answers are queued anew
    // in each round. No comes first, as Yes removes the tables that raise the question.
    for (const auto answer : { platform::MessageResult::No, platform::MessageResult::Yes }) {
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { target.path() + "model.oat", "model.oat", 1 });
        services.Messages->Answers.push_back(answer);
        w->CreateQuelmoraProject();
    }
    // One refusal of the program folder and one question in each of the two rounds make three
    // messages.
    ASSERT_EQ(services.Messages->Messages.size(), 3u);
    EXPECT_EQ(services.Messages->Messages[2].Default, platform::MessageDefault::Second)
        << "Enter keeps the old tables";
    EXPECT_EQ(s.Folders.TestName, "model");
    EXPECT_EQ(s.Folders.TestFolder, target.path());
    EXPECT_EQ(s.Test.ObsCount, 4);
    // Read after the second round, in which the user agreed, so the old content has been replaced
    // by the new table.
    EXPECT_NE(target.Read("q.at"), "old");
    EXPECT_TRUE(std::filesystem::exists(target.path() + "model.oat"));
    // The point boxes are used while the observation points are worked through, so they end at x =
    // 600, where the observation well stands.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("T_x"))->text(), "600"); // the last point
}

TEST_F(ArealModelWindowTest, ProtectionZoneFrameKeepsItsSettingsAndTheVariant)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ZonePanel()->isHidden());
    w->ZonePanel()->show();
    auto* angle = w->findChild<QLineEdit*>(QStringLiteral("T_Angle"));
    auto* gradient = w->findChild<QLineEdit*>(QStringLiteral("T_Gradient"));
    for (const auto& [typed, kept] :
        { std::pair { "-5", "0" }, { "400", "360" }, { "45", "45" } }) {
        angle->clear();
        // The text is typed key by key, so the limits also have to cope with unfinished input such
        // as a lone minus sign.
        QTest::keyClicks(angle, QLatin1String(typed));
        EXPECT_EQ(angle->text(), kept) << typed;
    }
    // With the whole model in view the line passes through its centre, at H0 + 2 G L.
    w->PrepareRegionalFlow();
    // With a gradient of 0.001 and a length of 2000 m the head at the centre is 50 + 2 * 0.001 *
    // 2000 = 54.
    EXPECT_NEAR(w->RegionalHeadAt(1000, 500), 50 + 2 * 1e-3 * 2000, 1e-9);
    gradient->setText("0");
    // Setting the text by code doesn't emit editingFinished, so it is sent by hand. A gradient of
    // 0 has no direction: the angle box is disabled and the head is 50 at the far corner too.
    Q_EMIT gradient->editingFinished();
    EXPECT_FALSE(angle->isEnabled());
    w->PrepareRegionalFlow();
    EXPECT_EQ(w->RegionalHeadAt(0, 0), 50);

    auto* zoneII = w->findChild<QComboBox*>(QStringLiteral("Cmb_ZoneII"));
    auto* accuracy = w->findChild<QComboBox*>(QStringLiteral("Cmb_accuracy"));
    auto* step = w->findChild<QLineEdit*>(QStringLiteral("T_StepPerc"));
    w->ReadSanZona();
    EXPECT_EQ(zoneII->currentText(), "400");
    EXPECT_EQ(accuracy->currentText(), "Average");
    EXPECT_EQ(step->text(), "1");
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("T_AngleSearch"))->text(), "5");
    // The first line holds gradient and angle, the fourth the accuracy's index in its list, and
    // the last the step and the search angle. Index 3 is "Manually".
    fixture.model.Write("sanzona.am", ".002 30\r\n.2 .1\r\n25 200\r\n 3 \r\n.3 7\r\n");
    // The user's choice of "Manually" opens the options window, but the same value read from the
    // file must not. The count of top-level windows shows that nothing opened.
    const int windows = QApplication::topLevelWidgets().size();
    w->ReadSanZona();
    EXPECT_EQ(accuracy->currentText(), "Manually");
    EXPECT_EQ(step->text(), "0.3");
    EXPECT_EQ(angle->text(), "30");
    EXPECT_TRUE(angle->isEnabled());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);

    // The flow arrow: anchored at 10 %, 90 % of the view, a tenth of the smaller side long.
    w->DrawArrow_from();
    // The view is 2000 by 1000 m, so the arrow starts at (200, 900) and is 100 m long. Half of
    // that at 30 degrees puts its middle near (243, 925).
    const double rad = 30 * 3.14159265358979 / 180;
    const QPoint middle = Pixel(w, 200 + 50 * std::cos(rad), 900 + 50 * std::sin(rad));
    EXPECT_EQ(QColor(w->Plane()->ComposedImage().pixel(middle)), QColor(0, 0, 255));
    w->OptionsWindow()->findChild<QCheckBox*>(QStringLiteral("Ch_ShowArrow"))->setChecked(false);
    w->Redraw_from();
    EXPECT_NE(QColor(w->Plane()->ComposedImage().pixel(middle)), QColor(0, 0, 255));
    // The user's "Manually" opens the options on their accuracy tab alone.
    Q_EMIT accuracy->activated(3);
    auto* tabs = w->OptionsWindow()->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    EXPECT_TRUE(w->OptionsWindow()->isVisible());
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(
        w->OptionsWindow()->findChild<QLineEdit*>(QStringLiteral("T_StepPerc"))->text(), "0.3");
    w->OptionsWindow()->hide();

    // Closing the frame saves its settings and gives the variant back.
    Session& s = platform::AppSession();
    // Variant 0 is what the frame must give back. SetRegionalFlowVariant changes it to -1 while
    // regional flow is in use, and closing the frame returns it to 0.
    s.Analysis.SchemeVariant = 0;
    w->SetRegionalFlowVariant();
    EXPECT_EQ(s.Analysis.SchemeVariant, -1);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("C_closeSanZona")), Qt::LeftButton);
    EXPECT_EQ(s.Analysis.SchemeVariant, 0);
    EXPECT_TRUE(w->ZonePanel()->isHidden());
    // The values are those read from the file, rewritten with a leading zero: ".002" becomes
    // "0.002" and ".3" becomes "0.3".
    EXPECT_EQ(
        fixture.model.Read("sanzona.am"), "0.002 30\r\n0.2 0.1\r\n25 200\r\n 3 \r\n0.3 7\r\n");
}

TEST_F(ArealModelWindowTest, ProtectionZonePanelToolsActLikeTheSidePanels)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const auto tool
        = [w](const char* name) { return w->findChild<QAbstractButton*>(QLatin1String(name)); };
    EXPECT_EQ(tool("C_pictureSanzona")->toolTip(), "Put picture and clipboard");
    EXPECT_EQ(tool("C_Hparam")->toolTip(), "Hydraulic parameters");
    // Zooming from the panel leaves particle following and zooms the plane.
    auto* path = w->findChild<QCheckBox*>(QStringLiteral("Ch_PathLine"));
    path->setChecked(true);
    // The zone panel's button works the side panel's zoom, so the two must stay in step: one click
    // switches both on and the next switches both off.
    tool("Ch_zoomIconS")->click();
    EXPECT_FALSE(path->isChecked());
    EXPECT_TRUE(tool("Ch_zoomIcon")->isChecked());
    tool("Ch_zoomIconS")->click();
    EXPECT_FALSE(tool("Ch_zoomIcon")->isChecked());
    // The distance tool is the side panel's.
    tool("C_distanceS")->click();
    Settle();
    EXPECT_TRUE(w->findChild<F_Adist*>()->isVisible());
    // Closing the panel leaves its zoom too.
    tool("Ch_zoomIconS")->click();
    // The zoom must be on before the panel is closed, or the two checks after it would pass
    // without showing anything.
    ASSERT_TRUE(tool("Ch_zoomIcon")->isChecked());
    tool("C_closeSanZona")->click();
    EXPECT_FALSE(tool("Ch_zoomIconS")->isChecked());
    EXPECT_FALSE(tool("Ch_zoomIcon")->isChecked());
}

// The user's click on the particle path leaves the zoom of both panels; an angle set by code
// (the settings file, the up-down) is held in 0 .. 360 like a typed one.
TEST_F(ArealModelWindowTest, PathLineClickLeavesZoomAndTheAngleIsHeldInRange)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    w->ZonePanel()->show();
    Settle();
    const auto tool
        = [w](const char* name) { return w->findChild<QAbstractButton*>(QLatin1String(name)); };
    auto* path = w->findChild<QCheckBox*>(QStringLiteral("Ch_PathLine"));
    tool("Ch_zoomIconS")->click();
    ASSERT_TRUE(tool("Ch_zoomIcon")->isChecked());
    // A check box reacts to clicks on its mark and text, not over its whole width. The click is
    // therefore placed 5 pixels from the left edge, on the mark.
    QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(5, path->height() / 2));
    EXPECT_TRUE(path->isChecked());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Fr_PathLine"))->isEnabled());
    EXPECT_FALSE(tool("Ch_zoomIconS")->isChecked());
    EXPECT_FALSE(tool("Ch_zoomIcon")->isChecked());

    auto* angle = w->findChild<QLineEdit*>(QStringLiteral("T_Angle"));
    auto* upDown = w->findChild<UpDown*>(QStringLiteral("UpDn_Angle"));
    // The angle of 400 reaches the box through code and not through keys, and must still be cut to
    // 360.
    fixture.model.Write("sanzona.am", ".002 400\r\n.2 .1\r\n25 200\r\n 1 \r\n1 5\r\n");
    w->ReadSanZona();
    EXPECT_EQ(angle->text(), "360");
    // At the upper limit a further step up changes nothing; the angle doesn't wrap round to 0.
    upDown->UpArrow()->click();
    EXPECT_EQ(angle->text(), "360");
    angle->setText("-5");
    EXPECT_EQ(angle->text(), "0");
    upDown->UpArrow()->click();
    upDown->UpArrow()->click();
    // From 0, two clicks of 10 degrees each give 20.
    EXPECT_EQ(angle->text(), "20");
}

// Every read-out box of the side panel shows a whole number of seven significant digits with
// its sign, point and exponent, not just its end.
TEST_F(ArealModelWindowTest, ReadOutBoxesShowTheWholeNumber)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    // The samples combine seven digits with a sign, a decimal point or an exponent. T_r is tried
    // with two numbers, as the point's place differs.
    const struct
    {
        const char* box;
        const char* text;
    } cases[] = { { "T_x", "-1234.567" }, { "T_y", "-1234.567" }, { "T_r", "67.26812" },
        { "T_r", "12345.67" }, { "T_value", "-1.234567E-05" }, { "T_time", "1.234567E-05" } };
    for (const auto& c : cases) {
        auto* box = w->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_TRUE(box) << c.box;
        EXPECT_TRUE(box->isVisibleTo(w)) << c.box;
        // The text area of a line edit: its width less the frame and the text margins.
        const int room = box->width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)
            - 4 - box->textMargins().left() - box->textMargins().right();
        // The width is measured in the box's own font, so a change of font or box size that would
        // cut off a number fails here.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(QLatin1String(c.text)), room)
            << c.box << " " << c.text;
    }
}

// Activation words every caption and tool tip in the interface language, the protection-zone
// panel's and the hidden grid tools' included.
TEST_F(ArealModelWindowTest, ActivationSetsThePanelsCaptionsInBothLanguages)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    const struct
    {
        const char* control;
        const char* english;
        const char* russian;
        bool tip;
    } cases[] = { { "L_text(0)", "Text", "Текст", false },
        { "Fr_flow", "Flow and porosity", "Поток и пористость", false },
        { "L_Gradient", "Gradient, --", "Градиент, --", false },
        { "L_Angle", "Angle, degree", "Угол, градус", false },
        { "L_por", "Porosity, --", "Пористость, --", false },
        { "Fr_TimeCapture", "Time value for capture zones", "Время расчета ЗСО", false },
        { "L_ZoneII", "Zone II, day", "Пояс II, сут", false },
        { "L_TimeCaptZone", "Zone III, year", "Пояс III, год", false },
        { "L_accuracy", "Accuracy of analysis:", "Точность расчета:", false },
        { "Fr_PathLine", "PathLine", "Перемещение частицы", false },
        { "L_TimePath", "Time, year", "Время, год", false },
        { "L_LengthPath", "Length, m", "Длина, м", false },
        { "C_color", "Color", "Выбор цвета", true },
        { "C_picker", "Color picker", "Взять цвет", true },
        { "Ch_cross", "Change cross-section", "Поменять разрез", true } };
    // Finds the text wherever the control keeps it. A missing control gives a marker text instead
    // of a null access, so the comparison fails with the control's name and the remaining cases
    // still run.
    const auto captionOf = [w](const char* name, bool tip) {
        QWidget* c = w->findChild<QWidget*>(QLatin1String(name));
        if (!c)
            return QStringLiteral("<missing>");
        if (tip)
            return c->toolTip();
        if (auto* frame = qobject_cast<QGroupBox*>(c))
            return frame->title();
        if (auto* label = qobject_cast<QLabel*>(c))
            return label->text();
        return QStringLiteral("<no caption>");
    };
    // Russian comes first, so both rounds have captions to change and the session ends in English,
    // as it started.
    for (const bool english : { false, true }) {
        platform::AppSession().IsEnglish = english;
        w->Form_Activate();
        for (const auto& c : cases)
            EXPECT_EQ(
                captionOf(c.control, c.tip), QString::fromUtf8(english ? c.english : c.russian))
                << c.control;
        auto* accuracy = w->findChild<QComboBox*>(QStringLiteral("Cmb_accuracy"));
        ASSERT_TRUE(accuracy);
        // The list's entries are translated as well. Entry 3 is the one the settings file and the
        // options window refer to by its index.
        EXPECT_EQ(accuracy->itemText(3),
            english ? QStringLiteral("Manually") : QStringLiteral("Вручную"));
    }
}

// Each of the twelve grid-result buttons carries a picture of its own.
TEST_F(ArealModelWindowTest, EveryGridResultButtonHasItsOwnIcon)
{
    F_amodel* w = Open();
    ASSERT_TRUE(w);
    auto* frame = w->findChild<QGroupBox*>(QStringLiteral("Fr_grid"));
    ASSERT_TRUE(frame);
    const auto buttons = frame->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 12);
    std::vector<QImage> icons;
    for (const QToolButton* b : buttons) {
        // Icons can't be compared directly, so each is drawn at 40 by 40 and the pixels are
        // compared. Two buttons without an icon would both give an empty image and so count as
        // equal.
        const QImage image = b->icon().pixmap(40, 40).toImage();
        // Compares with the buttons already seen, so each pair is checked once: 12 * 11 / 2 = 66
        // comparisons. The position in icons equals that in buttons, which is how the failure text
        // finds the other button's name.
        for (size_t k = 0; k < icons.size(); ++k)
            EXPECT_NE(image, icons[k])
                << b->objectName().toStdString() << " looks like "
                << buttons[static_cast<qsizetype>(k)]->objectName().toStdString();
        icons.push_back(image);
    }
}
