// Windows of the main window's document area and the windows they work with on a real X server
// under a window manager: Ctrl+F4 and Alt+F4 in a window of the document area, the keys that
// "Mesh..." of the grid-run window hands to the map.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <functional>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// Runs `step` when a close event reaches the window, before the window's own handling.
class AtClose final : public QObject
{
public:
    AtClose(QWidget* window, std::function<void()> step)
        : m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_step)
            m_step();
        return false;
    }

private:
    std::function<void()> m_step;
};

// A key pressed with Alt or Control through the X server's test extension. Held: the key stays
// down until `handled` holds (the program hears of the press only as the test lets events flow),
// with the keyboard's repeat off meanwhile so that one press is one press however long the wait;
// else it goes up at once, as a tool like xdotool or a quick press on a busy machine sends it.
bool PressWith(KeySym modifier, KeySym key, bool held, const std::function<bool()>& handled)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XKeyboardState before {};
    XGetKeyboardControl(d, &before);
    XAutoRepeatOff(d);
    const KeyCode mod = XKeysymToKeycode(d, modifier);
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, mod, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    const bool done = !held || dt::WaitFor(handled, 10000);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XTestFakeKeyEvent(d, mod, False, CurrentTime);
    if (before.global_auto_repeat == AutoRepeatModeOn)
        XAutoRepeatOn(d);
    XSync(d, False);
    XCloseDisplay(d);
    return done;
}

// Whether Alt+F4, quick or held, ends the program: the window manager sends the main window,
// its only window, the close request, answered within an event loop that the ending stops.
bool EndsOnAltF4(QWidget& main, bool held)
{
    bool closeHeard = false;
    AtClose heard(&main, [&] { closeHeard = true; });
    QEventLoop answered;
    QTimer::singleShot(15000, &answered, [&] { answered.exit(1); });
    QTimer::singleShot(
        0, &answered, [&] { PressWith(XK_Alt_L, XK_F4, held, [&] { return closeHeard; }); });
    const bool ended = answered.exec() == 0;
    if (ended) {
        // The ending is taken back for the next tests' event loops.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return ended;
}

// Ctrl+F4 closes the window of the document area that has the keys, a calculator (the quick
// windows' pattern) or the unit converter, alone, and the main window has the keys back. Alt+F4
// is the window manager's close of the main window, as its close box: it ends the program
// whichever window of the document area has the keys (the main plot, the program's own view of
// the open test, included), however long F4 is held.
TEST_F(DesktopTest, CtrlF4ClosesTheWindowOfTheDocumentAreaAloneAltF4EndsTheProgram)
{
    for (const char* name : { "F_fschem6", "F_fschem", "F_dim" }) {
        SCOPED_TRACE(name);
        const QPointer<QWidget> form = Entry(name).Open(*stage);
        ASSERT_TRUE(form) << "did not open";
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&Main()) && form->isAncestorOf(QApplication::focusWidget());
        })) << "opened without the keys: "
            << FocusName();
        ASSERT_TRUE(dt::ManagerAnswered());
        PressWith(XK_Control_L, XK_F4, false, {});
        EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); })) << "Ctrl+F4 did not close it";
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(Main().isVisible());
        EXPECT_EQ(dt::WmState(&Main()), 1);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the keys are with " << ActiveName();
        SettleAndDelete();
        if (HasFailure())
            return;
    }
    const QPointer<QWidget> calculator = Entry("F_fschem6").Open(*stage);
    ASSERT_TRUE(calculator);
    auto* box = calculator->findChild<QLineEdit*>(QStringLiteral("T_ct"));
    ASSERT_TRUE(box);
    for (const bool held : { true, false }) {
        SCOPED_TRACE(held ? "F4 held" : "F4 up at once");
        // The keys in the calculator by a click into its box (the Alt of the press before may
        // have left the menu bar with them).
        ClickOn(box);
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == box;
        })) << FocusName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(EndsOnAltF4(Main(), held)) << "Alt+F4 in the calculator did not end it";
        ASSERT_TRUE(Shown(calculator)) << "Alt+F4 closed the calculator";
    }
    EXPECT_TRUE(EndsOnCloseRequest(Main(), 10000));

    const QPointer<F_plot> plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    auto* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    Main().activateWindow();
    picture->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(dt::WaitFor([&] {
        return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == picture;
    })) << FocusName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(EndsOnAltF4(Main(), false)) << "Alt+F4 in the main plot did not end the program";
    EXPECT_TRUE(plot && plot->isVisible()) << "Alt+F4 closed the main plot";
}

// "Mesh..." of the grid-run window shows the chosen time layer on the map and gives the keys to
// the map's plane: the map comes in front under every manager (one that keeps a window above the
// window it belongs to too), no window of ours stands over it where the grid-run window was, and
// the next key acts on the plane. The map's grid button brings the grid-run window back.
TEST_F(DesktopTest, MeshOfTheGridRunWindowGivesTheKeysToThePlane)
{
    stage->RefuseDisabledCommands(false);
    QPointer<QWidget> form = Entry("F_Amgrid").Open(*stage);
    ASSERT_TRUE(form) << "the grid-run window did not open";
    auto* run = qobject_cast<F_Amgrid*>(form.data());
    ASSERT_TRUE(run);
    F_amodel* map = stage->Model();
    ASSERT_TRUE(map);
    for (const auto& [name, count] : { std::pair { "T_nx", "10" }, { "T_ny", "6" } }) {
        auto* box = run->findChild<QLineEdit*>(QLatin1String(name));
        box->setText(QLatin1String(count));
        emit box->editingFinished();
    }
    run->C_run_Click();
    ASSERT_TRUE(dt::WaitFor([&] { return !run->Running(); })) << "the run did not end";
    auto* mesh = run->findChild<QAbstractButton*>(QStringLiteral("C_mesh"));
    ASSERT_TRUE(mesh && mesh->isEnabled());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(run); }))
        << "the grid-run window lost the keys: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // A point of the map's plane that the grid-run window covers.
    QWidget* plane = map->Plane();
    const QRect planeShown(dt::WhereTheScreenShows(plane, QPoint(0, 0)), plane->size());
    const QRect covered = dt::FrameOnTheScreen(run).intersected(planeShown);
    ASSERT_FALSE(covered.isEmpty()) << "the grid-run window leaves the plane free";
    ClickOn(mesh);
    ASSERT_TRUE(dt::WaitFor([&] { return map->L_buffer == QLatin1String("Mesh"); }))
        << "Mesh... was not pressed";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys stay with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went on to " << ActiveName();
    EXPECT_EQ(QApplication::focusWidget(), map->Plane()) << FocusName();
    // Once the program's requests of the moment after have been answered too.
    dt::Pause(1200);
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::UppermostAt(plane, covered.center()))
        << "a window stands over the map where the grid-run window was";
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went on to " << ActiveName();
    auto* gridButton = map->findChild<QAbstractButton*>(QStringLiteral("C_post"));
    ASSERT_TRUE(gridButton);
    ClickOn(gridButton);
    EXPECT_TRUE(dt::WaitFor([&] { return run && run->isVisible() && dt::WmState(run) == 1; }))
        << "the grid button did not bring the grid-run window back";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(run); }))
        << "the grid-run window came back without the keys: " << ActiveName();
}

// The digitizer's read-out of the pointer's X and Y, with the longest numbers it prints, shows both
// whole inside the window the area gives it.
TEST_F(DesktopTest, TheDigitizersReadOutShowsBothNumbersWhole)
{
    ASSERT_TRUE(onDesktop);
    const auto before = ShownWindows();
    const QPointer<QWidget> form = Entry("F_digit").Open(*stage);
    ASSERT_TRUE(form);
    auto* coord = form->findChild<QLabel*>(QStringLiteral("L_coord"));
    ASSERT_TRUE(coord);
    coord->setText(QStringLiteral("-.4150943, -.2787286"));
    ASSERT_TRUE(dt::ManagerAnswered());
    const QRect shown(coord->mapTo(form, QPoint(0, 0)), coord->size());
    EXPECT_GE(coord->width(), coord->sizeHint().width()) << "the read-out is cut";
    EXPECT_TRUE(form->rect().contains(shown)) << "the read-out runs past the window's edge";
    CloseWindowsSince(before);
}

} // namespace
