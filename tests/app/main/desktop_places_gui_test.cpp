// Where the windows of the program stand on a real X server under a window manager: a window the
// user moved comes back there after a minimise and restore of the main window.
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "app/platform/desktophints.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width())
        + "x" + std::to_string(r.height());
}

// The areal model's result plot ("Plot") and grid-run window ("Run of analytical model"), each
// moved by the user to a place of its own, come back there after a minimise and restore of the
// main window, twice.
TEST_F(DesktopTest, WindowsTheUserMovedComeBackWhereTheyWereAfterARestore)
{
    std::vector<QPointer<QWidget>> windows;
    for (const char* name : { "F_Amgrid", "F_aplot" }) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> form = Entry(name).Open(*stage);
        ASSERT_TRUE(form) << "did not open";
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(form) == 1; })) << "not on the screen";
        windows.push_back(form);
    }
    ASSERT_TRUE(dt::ManagerAnswered());
    // Places inside the main window's frame, away from where the windows opened.
    const QRect main = dt::FrameOnTheScreen(&Main());
    ASSERT_FALSE(main.isEmpty());
    const QPoint places[] = { main.topLeft() + QPoint(37, 53), main.topLeft() + QPoint(211, 301) };
    std::vector<QRect> left;
    for (size_t i = 0; i < windows.size(); ++i) {
        const QPointer<QWidget>& w = windows[i];
        SCOPED_TRACE(w->objectName().toStdString());
        const QRect opened = dt::FrameOnTheScreen(w);
        ASSERT_NE(opened.topLeft(), places[i]);
        dt::MoveAsTheUserDoes(w, places[i]);
        ASSERT_TRUE(dt::WaitFor([&] {
            return w && dt::FrameOnTheScreen(w).topLeft() != opened.topLeft();
        })) << "the manager did not move it from "
            << Text(opened);
        ASSERT_TRUE(dt::ManagerAnswered());
        left.push_back(dt::FrameOnTheScreen(w));
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
        for (size_t i = 0; i < windows.size(); ++i) {
            const QPointer<QWidget>& w = windows[i];
            ASSERT_TRUE(w);
            SCOPED_TRACE(w->objectName().toStdString());
            ASSERT_TRUE(dt::WaitFor([&] { return w && w->isVisible() && dt::WmState(w) == 1; }))
                << "did not come back";
            ASSERT_TRUE(dt::ManagerAnswered());
            // Where it stands (the frame's size is the manager's and may change with its
            // decorations).
            EXPECT_TRUE(dt::WaitFor(
                [&] { return w && dt::FrameOnTheScreen(w).topLeft() == left[i].topLeft(); }, 5000))
                << "back at " << Text(dt::FrameOnTheScreen(w)) << ", left at " << Text(left[i])
                << " qt frame " << Text(w->frameGeometry()) << " inside " << Text(w->geometry());
        }
    }
}

// Runs `step` once the program has shown the window (its request to map it sent), at the first
// showing after this object is made.
class OnceShown final : public QObject
{
public:
    OnceShown(QWidget* window, std::function<void()> step)
        : m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_step)
            QTimer::singleShot(0, this, [step = std::exchange(m_step, {})] { step(); });
        return false;
    }

private:
    std::function<void()> m_step;
};

// A manager that frames the tool window a restore maps again at a place of its own choosing
// (after the place the program gave it): the window goes back where the user left it.
TEST_F(DesktopTest, AToolWindowTheManagerPlacesElsewhereAtARestoreGoesBackWhereTheUserLeftIt)
{
    const QPointer<QWidget> tool = Entry("F_aplot").Open(*stage);
    ASSERT_TRUE(tool) << "did not open";
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(tool) == 1; })) << "not on the screen";
    ASSERT_TRUE(dt::ManagerAnswered());
    const QRect main = dt::FrameOnTheScreen(&Main());
    ASSERT_FALSE(main.isEmpty());
    const QPoint left = main.topLeft() + QPoint(37, 53);
    const QPoint elsewhere = main.topLeft() + QPoint(263, 181);
    dt::MoveAsTheUserDoes(tool, left);
    ASSERT_TRUE(dt::WaitFor([&] { return tool && dt::FrameOnTheScreen(tool).topLeft() == left; }))
        << "the manager did not move it; it stands at " << Text(dt::FrameOnTheScreen(tool));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3 && !tool->isVisible(); }))
        << "the main window was not minimised";
    ASSERT_TRUE(dt::ManagerAnswered());
    bool placedElsewhere = false;
    const OnceShown shown(tool, [&] {
        platform::SyncWithServer();
        if (!tool || !dt::WaitBeforeTheProgramHears([&] {
                return dt::WmState(tool) == 1 && !dt::FrameOnTheScreen(tool).isEmpty();
            }))
            return;
        dt::MoveAsTheUserDoes(tool, elsewhere);
        placedElsewhere = dt::WaitBeforeTheProgramHears(
            [&] { return dt::FrameOnTheScreen(tool).topLeft() == elsewhere; });
    });
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return placedElsewhere; }))
        << "the manager did not frame it elsewhere as it came back; it stands at "
        << Text(dt::FrameOnTheScreen(tool));
    EXPECT_TRUE(dt::WaitFor([&] { return tool && dt::FrameOnTheScreen(tool).topLeft() == left; }))
        << "it stays at " << Text(dt::FrameOnTheScreen(tool)) << ", left at " << left.x() << ","
        << left.y();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::FrameOnTheScreen(tool).topLeft() == left)
        << "moved on to " << Text(dt::FrameOnTheScreen(tool));
}

} // namespace
