// The axis properties dialog on the plot's axis record: Apply, OK, Cancel, Default, the zoom and
// the axis label fonts.
#include "app/platform/appstate.h"
#include "app/platform/labelroom.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotmodes.h"
#include "app/plotstyle/f_axis.h"
#include "core/text/numbertext.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::TempFolder;

namespace {

// Puts a real plot window into an MDI area and connects it to the axis dialog, while recording
// services take the place of message boxes, popups and the font chooser. Tests queue answers there
// or read back what would have been shown.
class AxisDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The session is filled before the plot window is created and loaded. The redraw comes
        // last, after the area and the window are shown.
        PlotFixtureSession(app.path(), test.path()).Analysis.PlotName = "s - lg(t)";
        area.resize(1200, 900);
        plot = new F_plot(Links());
        window = area.addSubWindow(plot);
        plot->Load(nullptr);
        area.show();
        window->show();
        plot->RedrawPlot();
    }
    void TearDown() override
    {
        // Exists is asked first, since a test may finish without having used the dialog. The
        // dialog goes before the plot windows it works on.
        if (F_axis::Exists())
            delete &F_axis::Instance();
        area.closeAllSubWindows();
        GuiTest::TearDown();
    }
    // The plot window reaches the dialog through these three callbacks. The tab number passed on
    // is 0 for a double click on the X axis picture and 1 for the Y axis.
    PlotWindowLinks Links()
    {
        PlotWindowLinks links;
        links.ShowAxisDialog = [](int tab) { F_axis::Instance().ShowTab(tab); };
        links.ApplyAxes = [] { F_axis::Instance().C_apply_Click(); };
        links.LoadAxisFonts = [] { F_axis::PlotWindowLoading(); };
        return links;
    }
    F_axis& Dialog() { return F_axis::Instance(); }
    QLineEdit* Box(const char* name) { return Dialog().Box(name); }
    // The name has to be that of an existing button, as the result of the search is used at once.
    void Click(const char* name)
    {
        Dialog().findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // Types a text into a box and leaves it, as the user does.
    void Leave(const char* name, const QString& text)
    {
        QLineEdit* box = Box(name);
        box->setText(text);
        // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand;
        // otherwise code waiting for the user to leave the box would not run.
        emit box->editingFinished();
    }
    // The dialog's cancel point, the state that Cancel goes back to, is kept in this file in the
    // application folder.
    std::string AxisDel() { return app.Read("axis.del"); }

    // Members are destroyed in reverse order, so the folders and services outlive the MDI area and
    // its windows. The two plain pointers refer to widgets that belong to the area.
    TempFolder app, test;
    platform::RecordingServices services;
    QMdiArea area;
    F_plot* plot = nullptr;
    QMdiSubWindow* window = nullptr;
};

} // namespace

TEST_F(AxisDialogTest, ApplyRefusesLimitsThatDoNotIncrease)
{
    plot->PictX_DblClick();
    ASSERT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().Tabs()->currentIndex(), 0);
    // A copy, so that the limits can be compared after the refused Apply.
    const plot::PlotFrame before = plot->Frame();
    const std::string cancelPoint = AxisDel();
    ASSERT_FALSE(cancelPoint.empty()) << "the activation writes the cancel point";
    // Equal limits are already refused: the minimum must be strictly below the maximum.
    Leave("T_maxX", Box("T_minX")->text());
    Leave("T_minY", "1000"); // the Y axis is wrong too, but only the X message shows
    Click("C_apply");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "X-minimum must be < X-maximum");
    EXPECT_EQ(plot->Frame().Xmax, before.Xmax);
    EXPECT_EQ(plot->Frame().Ymin, before.Ymin);
    // A refused Apply must not move the cancel point, or Cancel would later return to the rejected
    // entries.
    EXPECT_EQ(AxisDel(), cancelPoint);
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(AxisDialogTest, OkWithABadYGoesBackToTheCancelPoint)
{
    plot->PictY_DblClick();
    EXPECT_EQ(Dialog().Tabs()->currentIndex(), 1);
    const float ymin = plot->Frame().Ymin;
    // A valid change next to the bad limit shows that OK discards the whole set of edits and not
    // just the wrong value.
    Dialog().Check("Ch_gridY")->setChecked(false);
    Leave("T_minY", QString::number(plot->Frame().Ymax + 1));
    Click("C_OK");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "Y-minimum must be < Y-maximum");
    // Unlike Apply, which leaves the dialog open for a correction, OK closes it even when the
    // limits are refused.
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(plot->PlotSettings().GridY) << "the unapplied check box is put back";
    EXPECT_EQ(plot->Frame().Ymin, ymin);
    // Box, stored text and plot frame are compared with one another, because going back has to
    // restore all three together.
    EXPECT_EQ(Box("T_minY")->text().toStdString(), plot->PlotSettings().MinY);
    EXPECT_EQ(plot->PlotSettings().MinY, quelmora::text::GeneralNumberText(ymin));
}

TEST_F(AxisDialogTest, CancelAfterApplyKeepsTheAppliedState)
{
    plot->PictX_DblClick();
    Leave("T_minX", "-3");
    Leave("T_maxX", "5");
    Dialog().Check("Ch_grid0")->click();
    // A successful Apply makes the current state the new cancel point. Of the edits around it, the
    // zero axes and the limits -3 and 5 survive the Cancel below, and the grid switch changed
    // afterwards does not.
    Click("C_apply");
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(plot->Frame().Xmin, -3.0f);
    EXPECT_EQ(plot->Frame().Xmax, 5.0f);
    Dialog().Check("Ch_gridX")->setChecked(false);
    // Set without leaving the box: the width is corrected on the text change itself, and 0 becomes
    // the smallest width, 1.
    Box("T_width")->setText("0"); // at once
    EXPECT_EQ(Box("T_width")->text(), "1");
    Click("C_cncl");
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(plot->PlotSettings().ZeroAxes);
    EXPECT_TRUE(plot->PlotSettings().GridX);
    EXPECT_EQ(plot->PlotSettings().MinX, "-3");
    EXPECT_EQ(plot->Frame().Xmax, 5.0f);

    // The next plot window (another test opened) keeps the settings, not the fixed axis.
    plot->PlotSettings().FixX = true;
    // The fixed axis is switched on in both the settings and the dialog, so that the new window
    // has to clear it whichever of the two it goes by.
    Dialog().Check("Ch_fixX")->setChecked(true);
    area.closeAllSubWindows();
    plot = new F_plot(Links());
    area.addSubWindow(plot)->show();
    plot->Load(nullptr);
    EXPECT_TRUE(plot->PlotSettings().ZeroAxes);
    EXPECT_FALSE(plot->PlotSettings().FixX);
    // With the axis no longer fixed, the new window works out its own limits instead of taking
    // over the -3.
    EXPECT_NE(plot->PlotSettings().MinX, "-3");
}

TEST_F(AxisDialogTest, RefinedDefaultResetsTheFlag)
{
    plot->PictX_DblClick();
    Leave("T_minX", "-3.3");
    Leave("T_maxX", "4.7");
    Leave("T_ndx", "4");
    // The flag is set through its box; Default has to use it and put it back to 0, in the box and
    // in the settings alike.
    Box("T_10pr")->setText("1"); // as a press with Shift held does
    Click("C_default");
    EXPECT_EQ(Box("T_10pr")->text(), "0");
    EXPECT_EQ(plot->PlotSettings().TenPr, "0");
    EXPECT_EQ(Box("T_ndx")->text(), "10");
    EXPECT_NE(plot->PlotSettings().MinX, "-3.3");

    // Default on the tab "Left" leaves the X axis alone.
    Dialog().Tabs()->setCurrentIndex(1);
    // The X limit is typed while the tab "Left" is in front. Apply takes the boxes of both axes,
    // whereas Default resets just the axis of the current tab, so 99 stays and the Y count returns
    // to 10.
    Leave("T_maxX", "99");
    Leave("T_ndy", "3");
    Dialog().C_apply_Click();
    Click("C_default");
    EXPECT_EQ(plot->PlotSettings().MaxX, "99");
    EXPECT_EQ(Box("T_ndy")->text(), "10");
}

TEST_F(AxisDialogTest, RefinedAxesFromTheMenuLeaveTheThirdTab)
{
    plot->PlotSettings().MinX = "-7";
    // Called without opening the dialog, as the menu does: the limits are recomputed and the
    // cancel point is written while the dialog stays hidden.
    Dialog().AxesDefault(1);
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().Tabs()->currentIndex(), 2);
    EXPECT_EQ(plot->PlotSettings().TenPr, "0");
    EXPECT_NE(plot->PlotSettings().MinX, "-7");
    EXPECT_FALSE(AxisDel().empty());
}

TEST_F(AxisDialogTest, ApplyWhileMaximisedBeepsAndStillSaves)
{
    window->showMaximized();
    const QSize size = window->size();
    plot->PictX_DblClick();
    // The activation has already written the file, so it is removed to prove that the content read
    // below comes from this Apply.
    std::filesystem::remove(app.path() + "axis.del");
    // The counter is static and keeps its value between tests, so the difference is checked and
    // not the total.
    const int beeps = F_axis::BeepCount;
    Dialog().Check("Ch_frame")->setChecked(false);
    Dialog().Box("T_pW")->setText("5");
    Dialog().C_apply_Click();
    EXPECT_EQ(F_axis::BeepCount, beeps + 1);
    // A maximised window cannot take the typed picture width, hence the beep and the unchanged
    // size; the other settings are saved all the same.
    EXPECT_EQ(window->size(), size);
    const std::string del = AxisDel();
    EXPECT_NE(del.find(" 0  0  0  0 \r\n"), std::string::npos) << del;
}

TEST_F(AxisDialogTest, ZoomWritesTheLimitsAndApplies)
{
    // A box from a quarter to three quarters of the plot area in both directions.
    const float w = static_cast<float>(plot->PictG()->width());
    const float h = static_cast<float>(plot->PictG()->height());
    // The expected limits are read before the drag, because the zoom changes how pixels map to
    // values.
    const float x0 = plot->PixelToX(w / 4), x1 = plot->PixelToX(3 * w / 4);
    // Alt matters at the press, which starts the zoom box; the move and the release work without
    // it.
    plot->PictG_MouseDown(1, plot::AltKey, w / 4, h / 4);
    plot->PictG_MouseMove(1, 0, 3 * w / 4, 3 * h / 4);
    plot->PictG_MouseUp(1, 0, 3 * w / 4, 3 * h / 4);
    // The tolerance is a ten-thousandth of the zoomed width, so it fits whatever range the fixture
    // data gives.
    EXPECT_NEAR(plot->Frame().Xmin, x0, 1e-4 * std::abs(x1 - x0));
    EXPECT_NEAR(plot->Frame().Xmax, x1, 1e-4 * std::abs(x1 - x0));
    EXPECT_FALSE(AxisDel().empty());
}

TEST_F(AxisDialogTest, LogScaleShowsRealValues)
{
    // The plot type is changed behind the window's back, so the plot and its captions are rebuilt
    // before the dialog opens and reads it.
    platform::AppSession().Analysis.PlotName = "lg(s) - lg(t)";
    plot->CreatePlot();
    plot->CaptionGraf();
    plot->PictX_DblClick();
    QCheckBox* classic = Dialog().Check("Ch_AxisClassic");
    ASSERT_TRUE(classic->isEnabled());
    // The switch replaces the boxes for lg values by boxes for the real values. The step boxes are
    // disabled meanwhile.
    classic->click();
    EXPECT_FALSE(Box("T_minXcl")->isHidden());
    EXPECT_FALSE(Box("T_maxYcl")->isHidden());
    EXPECT_TRUE(Box("T_maxY")->isHidden());
    EXPECT_FALSE(Box("T_dX")->isEnabled());
    EXPECT_FALSE(Box("T_dY")->isEnabled());
    EXPECT_TRUE(Dialog().Check("Ch_InterLines")->isEnabled());
    // Both directions are converted: lg 2 appears as 10^2 = 100, and 1000 typed as a real value
    // returns lg 1000 = 3.
    Leave("T_minX", "2");
    EXPECT_EQ(Box("T_minXcl")->text(), "100");
    Leave("T_maxXcl", "1000");
    EXPECT_EQ(Box("T_maxX")->text(), "3");
    // The axis titles change with Apply and not with the click on the switch; the same holds on
    // the way back to "lg(t)".
    Click("C_apply");
    EXPECT_EQ(plot->TitleXLabel()->text(), "t, day");
    EXPECT_EQ(plot->TitleYText(), "s, m");
    classic->click();
    EXPECT_TRUE(Box("T_dX")->isEnabled());
    EXPECT_TRUE(Box("T_minXcl")->isHidden());
    Click("C_apply");
    EXPECT_EQ(plot->TitleXLabel()->text(), "lg(t)");

    // On "s - t" the switch is disabled.
    platform::AppSession().Analysis.PlotName = "s - t";
    // Activating the dialog again makes it look at the plot type anew; a plot without a
    // logarithmic axis has no real values to switch to.
    Dialog().Activate();
    EXPECT_FALSE(classic->isEnabled());
    EXPECT_TRUE(Box("T_dX")->isEnabled());
}

TEST_F(AxisDialogTest, CtrlPopupOfALimitBeyondRangeShowsNothing)
{
    platform::AppSession().Analysis.PlotName = "s - lg(r)";
    plot->PictX_DblClick();
    const auto ctrlPress = [this](const char* name) {
        QTest::mouseClick(Box(name), Qt::LeftButton, Qt::ControlModifier);
    };
    // The popup shows the real value behind an lg limit. 10^400 is beyond the range of a double,
    // about 1.8 * 10^308, and "abc" is not a number, so neither may produce a popup.
    Box("T_minX")->setText("400");
    ctrlPress("T_minX");
    Box("T_minX")->setText("abc");
    ctrlPress("T_minX");
    platform::AppSession().Analysis.PlotName = "s - lg(t)";
    Box("T_minX")->setText("400");
    ctrlPress("T_minX");
    EXPECT_TRUE(services.Popups->Shown.empty());
    // A usable limit on the same path gives exactly one popup, which proves that the silence
    // before was not caused by a click that never arrived.
    Box("T_minX")->setText("1");
    ctrlPress("T_minX");
    EXPECT_EQ(services.Popups->Shown.size(), 1u);
}

// The axis titles sit in the axis pictures but keep the fonts the caption dialog gives them: a
// font chosen for the axis labels, on any tab, leaves them as they were.
TEST_F(AxisDialogTest, AnAxisLabelFontLeavesTheAxisTitles)
{
    auto* titleX = plot->findChild<QLabel*>(QStringLiteral("L_TitleX"));
    auto* titleY = plot->findChild<QLabel*>(QStringLiteral("L_TitleY"));
    auto* caption = plot->findChild<QLabel*>(QStringLiteral("L_caption"));
    ASSERT_TRUE(titleX && titleY && caption);
    // QFont is a value type, so these copies keep the fonts as they were before the dialog is
    // used.
    const QFont fonts[] = { titleX->font(), titleY->font(), caption->font() };
    const int heightX = titleX->height();
    for (const int tab : { 0, 1, 2 }) {
        SCOPED_TRACE(tab);
        QFont chosen = fonts[0];
        // The size differs in each round, 16, 17 and 18, so a font left over from the previous tab
        // cannot satisfy the check.
        chosen.setPointSize(16 + tab);
        chosen.setUnderline(true);
        // The answer has to be queued before the button is clicked, since the recorded font
        // chooser takes it from there.
        services.Fonts->Answers.push_back(platform::FontChoice { chosen, QColor(0, 0, 255) });
        plot->PictX_DblClick();
        Dialog().Tabs()->setCurrentIndex(tab);
        Click("C_font");
        const auto* picture = plot->findChild<platform::PictureBox*>(
            QString::fromLatin1(tab == 1 ? "PictY" : "PictX"));
        ASSERT_EQ(picture->font().pointSize(), 16 + tab) << "the labels take the font";
        EXPECT_EQ(titleX->font(), fonts[0]);
        EXPECT_EQ(titleY->font(), fonts[1]);
        EXPECT_EQ(caption->font(), fonts[2]);
        EXPECT_EQ(titleX->height(), heightX);
        // The picture may change its size with the label font; the title still has to lie
        // completely inside it.
        EXPECT_TRUE(titleX->parentWidget()->rect().contains(titleX->geometry())) << "cut";
        Click("C_cncl");
    }
}

TEST_F(AxisDialogTest, FontOnOptionChangesAllFourPictures)
{
    auto pict = [this](const char* name) {
        return plot->findChild<platform::PictureBox*>(QString::fromLatin1(name));
    };
    // Starts from the font of one picture and changes size and style, so the new values stand out
    // in all four.
    QFont chosen = pict("PictY")->font();
    chosen.setPointSize(17);
    chosen.setItalic(true);
    services.Fonts->Answers.push_back(platform::FontChoice { chosen, QColor(255, 0, 0) });
    plot->PictX_DblClick();
    Dialog().Tabs()->setCurrentIndex(2);
    Click("C_font");
    for (const char* name : { "PictX", "PictX0", "PictY", "PictY0" }) {
        EXPECT_EQ(pict(name)->font().pointSize(), 17) << name;
        EXPECT_EQ(pict(name)->ForeColor(), QColor(255, 0, 0)) << name;
    }
    // The font is written as soon as it is chosen, before the dialog is closed, which is why
    // Cancel below does not take it back.
    const std::string afont = app.Read("afont.opn");
    EXPECT_NE(afont.find("#TRUE#"), std::string::npos);
    // Cancel keeps the font; a new plot window loads it into all four pictures.
    Click("C_cncl");
    EXPECT_EQ(pict("PictY")->font().pointSize(), 17);
    // The window is replaced so that the fonts checked next must come from the file and not from
    // the old pictures.
    area.closeAllSubWindows();
    plot = new F_plot(Links());
    area.addSubWindow(plot)->show();
    plot->Load(nullptr);
    for (const char* name : { "PictX", "PictX0", "PictY", "PictY0" }) {
        EXPECT_EQ(pict(name)->font().pointSize(), 17) << name;
        EXPECT_EQ(pict(name)->ForeColor(), QColor(255, 0, 0)) << name;
    }
}

// Labels in a larger font need more room left of the plot area: the font change fits it at
// once, so that every Y label stays whole in its picture.
TEST_F(AxisDialogTest, AxisLabelFontRefitsTheRoomForTheYLabels)
{
    plot->PictX_DblClick();
    Dialog().Tabs()->setCurrentIndex(1);
    // A limit with three decimals and seven digits makes the labels long, so that the larger font
    // really needs more room than before.
    Leave("T_minY", QStringLiteral("-2.131"));
    Leave("T_digitY", QStringLiteral("7"));
    Click("C_apply");
    QFont chosen = plot->findChild<platform::PictureBox*>(QStringLiteral("PictY"))->font();
    chosen.setPointSize(20);
    services.Fonts->Answers.push_back(platform::FontChoice { chosen, QColor(0, 0, 0) });
    // Created after Apply, so it records just the texts printed by the font change. It must still
    // be alive when the texts are read.
    const platform::ScopedPrintWatch watch;
    Click("C_font");
    int looked = 0;
    for (const platform::ScopedPrintWatch::Printed& p : watch.Texts()) {
        const QString name = p.Picture->objectName();
        if (name != QLatin1String("PictY") && name != QLatin1String("PictY0"))
            continue;
        ++looked;
        EXPECT_GE(p.Rect.left(), 0.0) << name.toStdString() << " " << p.Text.toStdString();
        // The hundredth of a pixel allows for rounding in the measured text width.
        EXPECT_LE(p.Rect.right(), p.Picture->width() + 0.01) << p.Text.toStdString();
    }
    // With no Y label recorded the loop would check nothing, so at least three are required.
    EXPECT_GT(looked, 2);
    Click("C_cncl");
}
