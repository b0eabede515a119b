// The Settings dialog: its files and what Apply hands to the plot window.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotprefs.h"
#include "app/plotstyle/f_prefer.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Runs the Settings dialog against a real plot window, with files in a temporary folder and colour
// choices answered from a queue. Opening the dialog or pressing Apply has two results, the text of
// the files and the state of the plot window, and the tests compare both. Cancel must leave the
// file alone. The last test types sizes as a user would and measures the preview's pixels.
class PreferencesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        PlotFixtureSession(app.path(), test.path()).Analysis.PlotName = "s - lg(t)";
        area.resize(1200, 900);
        plot = new F_plot();
        // The sub-window takes the plot as its child, so the fixture never deletes it itself.
        area.addSubWindow(plot)->show();
        plot->Load(nullptr);
        area.show();
    }
    void TearDown() override
    {
        // The QPointer turns null when the dialog is destroyed elsewhere, so this cannot delete it
        // twice.
        if (dialog)
            delete dialog;
        area.closeAllSubWindows();
        GuiTest::TearDown();
    }

    TempFolder app, test;
    platform::RecordingServices services;
    QMdiArea area;
    F_plot* plot = nullptr;
    QPointer<F_prefer> dialog;
};

} // namespace

TEST_F(PreferencesTest, FirstOpeningWritesTheDefaultsAndAppliesThem)
{
    // Off beforehand, so finding it on below proves that opening alone applied the defaults.
    ASSERT_FALSE(plot->PlotSettings().AxisTitle);
    dialog = F_prefer::Open();
    const plotstyle::PlotPreferences defaults;
    EXPECT_EQ(app.Read("prefer.opn"), plotstyle::WritePreferFile(defaults));
    EXPECT_EQ(app.Read("info.opn"), " 1 \r\n");
    EXPECT_EQ(app.Read("delpoint.opn"), " 1 \r\n 5  12632256 \r\n");
    EXPECT_TRUE(plot->PlotSettings().AxisTitle);
    EXPECT_EQ(plot->PlotSettings().PlotHeightText, "14");
    EXPECT_EQ(plot->PlotSettings().PlotWidthText, "20");
    EXPECT_TRUE(plot->Mark().Shown);
    EXPECT_EQ(plot->Mark().Width, 5);
}

TEST_F(PreferencesTest, ApplyWritesTheFilesAndCancelWritesNothing)
{
    dialog = F_prefer::Open();
    dialog->Box("T_frame")->setText("3");
    // Queued before the click, because the click is what asks for a colour.
    services.Colors->Answers.push_back(QColor(0, 0, 255));
    dialog->ColorButton("C_colframe")->click();
    dialog->Box("T_grid")->setText("0"); // a width below 1 becomes 1
    EXPECT_EQ(dialog->Box("T_grid")->text(), "1");
    QLineEdit* width = dialog->Box("T_pW");
    // setText does not emit editingFinished, so the signal is sent by hand; -150 then becomes 100.
    width->setText("-150");
    emit width->editingFinished();
    EXPECT_EQ(width->text(), "100");
    // The defaults have the mark shown, so one click clears the box and disables its width.
    dialog->Check("Ch_DelPointShow")->click();
    EXPECT_FALSE(dialog->Box("T_DelPointW")->isEnabled());
    dialog->C_apply_Click();
    const std::string prefer = app.Read("prefer.opn");
    // Blue is kept in the high byte: 255 * 65536 = 16711680, after the frame's width 3.
    EXPECT_NE(prefer.find("\r\n 3  16711680 \r\n 1  0 \r\n"), std::string::npos) << prefer;
    EXPECT_NE(prefer.find(" 14 100\r\n"), std::string::npos) << prefer;
    EXPECT_EQ(plot->PlotPens().FrameWidth, 3);
    EXPECT_EQ(plot->PlotPens().FrameColor, 16711680);
    EXPECT_FALSE(plot->Mark().Shown);
    EXPECT_EQ(plot->PlotSettings().PlotWidthText, "100");

    // Typed after Apply, so neither the file nor the next opening may show 7.
    dialog->Box("T_frame")->setText("7");
    dialog->findChild<QPushButton*>("C_cncl")->click();
    EXPECT_EQ(app.Read("prefer.opn"), prefer);

    // The next opening shows what the files hold.
    dialog = F_prefer::Open();
    EXPECT_EQ(dialog->Box("T_frame")->text(), "3");
    EXPECT_FALSE(dialog->Check("Ch_DelPointShow")->isChecked());
    EXPECT_EQ(dialog->Preferences().Color[plotstyle::FrameLine], 16711680);
}

// The "Size" preview draws the plot's outline whole, in the plot's proportions, whatever the
// height and width typed, the default 14 x 20 cm included.
TEST_F(PreferencesTest, SizePreviewShowsTheWholePlotOutline)
{
    dialog = F_prefer::Open();
    dialog->activateWindow();
    // Keyboard focus, which the typing below relies on, needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(4).center());
    Settle();
    auto* preview = dialog->findChild<QWidget*>("P_size");
    // A page that is not current is hidden, so this also confirms the right tab was clicked.
    ASSERT_TRUE(preview && preview->isVisible());
    struct Case
    {
        const char* Height;
        const char* Width;
    };
    for (const Case& c : { Case { "14", "20" }, Case { "19", "20" }, Case { "20", "14" },
             Case { "5", "20" }, Case { "20", "5" }, Case { "1", "1" } }) {
        SCOPED_TRACE(std::string(c.Height) + " x " + c.Width);
        const std::pair<const char*, const char*> typed[]
            = { { "T_pH", c.Height }, { "T_pW", c.Width } };
        for (const auto& [name, text] : typed) {
            QLineEdit* box = dialog->Box(name);
            box->setFocus(Qt::TabFocusReason);
            // Selecting the old text makes the typed digits replace it; Tab then leaves the box,
            // which finishes the edit.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Tab);
        }
        Settle();
        // The outline is the one dark thing the preview draws.
        const QImage image = preview->grab().toImage();
        // The bounds start inside out, so the first dark pixel sets all four; with none, right
        // stays -1 and the assertion below stops the test.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left);
        // A dark pixel on the image's border could mean a cut outline, so a free pixel is required
        // on each side.
        EXPECT_GT(left, 0);
        EXPECT_GT(top, 0);
        EXPECT_LT(right, image.width() - 1);
        EXPECT_LT(bottom, image.height() - 1);
        const double ratio = std::atof(c.Height) / std::atof(c.Width);
        // For 14 x 20 the ratio is 0.7: an outline 100 pixels across must be 67 to 73 high.
        EXPECT_NEAR(bottom - top, (right - left) * ratio, 3.0);
    }
}
