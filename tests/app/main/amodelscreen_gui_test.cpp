// The areal model window and its grid-run window on a 1366 x 768 screen as a window manager
// leaves it, in English and in Russian: the model window whole in the document area with nothing
// under its status bar; the grid-run window inside the screen's free area, opened active with the
// keys, so that Esc stops its run and then closes it.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// A 1366 x 768 screen under a window manager: a desktop panel of 40 px along its foot, a title
// bar of 30 px and borders of 4 px round each window. The offscreen platform draws frames of 2 px
// only, so the main window is given the client area it has there maximised, and a window of its
// own is measured with the manager's frame. (A main window as large as the whole screen leaves
// the document area 70 px taller than a user ever has it.)
constexpr int PanelHeight = 40;
constexpr int TitleBar = 30;
constexpr int Border = 4;
const QRect FreeArea(0, 0, 1366, 768 - PanelHeight);
const QSize MainClient(1366, 768 - PanelHeight - TitleBar);

const bool SmallScreen = UseTestScreen({ 1366, 768 }, true);

QRect ManagedFrame(const QWidget* window)
{
    return window->geometry().adjusted(-Border, -TitleBar, Border, Border);
}

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3 x %4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class AmodelScreenTest : public GuiTest
{
};

TEST_F(AmodelScreenTest, TheModelWindowFitsTheDocumentAreaWithItsExitButtonInSight)
{
    ASSERT_TRUE(SmallScreen);
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainClient);
        F_amodel* model = stage.Model();
        ASSERT_NE(model, nullptr);
        Settle();
        const QStringList faults = LayoutFaults(model) + WindowFaults(model);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        // A window taller than the area is pressed into it: the side panel's last row, "Exit",
        // then slides under the status bar.
        auto* exitButton = model->findChild<QAbstractButton*>(QStringLiteral("C_exit"));
        const QRect exitRect(exitButton->mapTo(model, QPoint(0, 0)), exitButton->size());
        const int statusTop = model->findChild<QStatusBar*>(QStringLiteral("StatBar"))->y();
        EXPECT_LE(exitRect.bottom(), statusTop)
            << Text(exitRect) << ", status bar at " << statusTop;
        EXPECT_EQ(exitButton->text(), english ? QStringLiteral("Exit") : QStringLiteral("Выход"));
        stage.Services().Messages->Messages.clear();
    }
}

TEST_F(AmodelScreenTest, TheGridRunWindowOpensActiveInsideTheScreen)
{
    ASSERT_TRUE(SmallScreen);
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, MainClient);
        F_amodel* model = stage.Model();
        ASSERT_NE(model, nullptr);
        auto* post = model->findChild<QAbstractButton*>(QStringLiteral("C_post"));
        QWidget* plane = model->findChild<QWidget*>(QStringLiteral("P_plane"));
        // The user works on the map, then asks for the grid run.
        const auto clickTheMap = [&] {
            stage.Main().activateWindow();
            plane->setFocus();
            Settle();
            ASSERT_EQ(QApplication::activeWindow(), &stage.Main());
        };
        clickTheMap();
        post->click();
        Settle();
        QPointer<F_Amgrid> grid = model->GridRunWindow();
        ASSERT_TRUE(grid);
        EXPECT_EQ(QApplication::activeWindow(), grid.data());
        EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(FreeArea.contains(ManagedFrame(grid)))
            << Text(ManagedFrame(grid)) << " in " << Text(FreeArea);
        const QStringList faults = LayoutFaults(grid);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

        // Open already, behind the map the user clicked: the button brings it back with the keys.
        clickTheMap();
        post->click();
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), grid.data());
        ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));

        // Esc where the focus is: during a run it stops the run, then it closes the window.
        for (const auto& [name, count] : { std::pair { "T_nx", "4" }, { "T_ny", "3" } }) {
            auto* box = grid->findChild<QLineEdit*>(QLatin1String(name));
            box->setText(QLatin1String(count));
            emit box->editingFinished();
        }
        std::atomic<bool> reached { false }, released { false };
        grid->LayerObserver = [&](int layer) {
            if (layer != 1)
                return;
            reached = true;
            for (int i = 0; i < 2000 && !released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        grid->findChild<QAbstractButton*>(QStringLiteral("C_run"))->click();
        QElapsedTimer t;
        t.start();
        while (!reached && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(reached);
        ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        released = true;
        t.restart();
        while (grid->Running() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
        EXPECT_FALSE(grid->Running());
        ASSERT_TRUE(grid && grid->isVisible()); // a stopped run leaves the window open
        ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        SettleAndDelete();
        EXPECT_TRUE(!grid || !grid->isVisible());
        EXPECT_EQ(model->GridRunWindow(), nullptr);
        stage.Services().Messages->Messages.clear();
    }
}

} // namespace
