// Windows of the main window's document area and the windows they work with on a real X server
// under a window manager: Alt+F4 in a window of the document area, the keys that "Mesh..." of
// the grid-run window hands to the map.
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

// Alt+F4 as a user presses it: F4 stays down a moment, here until `handled` holds (the program
// hears of the manager's request only as the test lets events flow), then both keys go up. The
// keyboard's repeat is off meanwhile, so that one press is one request however long the wait.
bool PressAltF4Until(const std::function<bool()>& handled)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XKeyboardState before {};
    XGetKeyboardControl(d, &before);
    XAutoRepeatOff(d);
    const KeyCode alt = XKeysymToKeycode(d, XK_Alt_L);
    const KeyCode f4 = XKeysymToKeycode(d, XK_F4);
    XTestFakeKeyEvent(d, alt, True, CurrentTime);
    XTestFakeKeyEvent(d, f4, True, CurrentTime);
    XSync(d, False);
    const bool done = dt::WaitFor(handled, 10000);
    XTestFakeKeyEvent(d, f4, False, CurrentTime);
    XTestFakeKeyEvent(d, alt, False, CurrentTime);
    if (before.global_auto_repeat == AutoRepeatModeOn)
        XAutoRepeatOn(d);
    XSync(d, False);
    XCloseDisplay(d);
    return done;
}

// The window manager sends the main window, its only window, the close request of Alt+F4
// whichever window of the document area the user works in: a calculator (the quick windows'
// pattern) or the unit converter closes alone, and the main window has the keys back. The main
// window's close box still ends the program while such a window has the keys, and so does Alt+F4
// in the main plot, the program's own view of the open test.
TEST_F(DesktopTest, AltF4ClosesTheWindowOfTheDocumentAreaAlone)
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
        EXPECT_TRUE(PressAltF4Until([&] { return !Shown(form); })) << "Alt+F4 did not close it";
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(Main().isVisible());
        EXPECT_EQ(dt::WmState(&Main()), 1);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the keys are with " << ActiveName();
        SettleAndDelete();
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(Entry("F_fschem6").Open(*stage));
    ASSERT_TRUE(dt::ManagerAnswered());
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
    bool closeHeard = false;
    AtClose heard(&Main(), [&] { closeHeard = true; });
    QEventLoop answered;
    QTimer::singleShot(15000, &answered, [&] { answered.exit(1); });
    QTimer::singleShot(0, &answered, [&] { PressAltF4Until([&] { return closeHeard; }); });
    const bool ended = answered.exec() == 0;
    EXPECT_TRUE(ended) << "Alt+F4 in the main plot did not end the program";
    if (ended) {
        // The ending is taken back for the next tests' event loops.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    EXPECT_TRUE(plot && plot->isVisible()) << "Alt+F4 closed the main plot";
}

// "Mesh..." of the grid-run window shows the chosen time layer on the map and gives the keys to
// the map's plane: the next key acts there, and the grid-run window stays open behind.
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
    dt::ClickAt(mesh->mapToGlobal(mesh->rect().center()));
    ASSERT_TRUE(dt::WaitFor([&] { return map->L_buffer == QLatin1String("Mesh"); }))
        << "Mesh... was not pressed";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys stay with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went on to " << ActiveName();
    EXPECT_EQ(QApplication::focusWidget(), map->Plane()) << FocusName();
    EXPECT_TRUE(run->isVisible());
}

} // namespace
