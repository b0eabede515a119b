// The taskbar and the tool windows on a real desktop: a window that goes with its owner has no
// button of its own there, however it was shown or brought back.
#include "app/main/mf.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib names an event as the toolkit does.
#undef KeyPress
#include <memory>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// The buttons icewm's taskbar shows now (the shown children of its task pane); -1 under a
// manager whose taskbar is not read here.
int IcewmTaskButtons()
{
    const std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(nullptr), XCloseDisplay);
    if (!x)
        return -1;
    // The task pane is a window of the manager's own, named so, a few levels below the root.
    std::vector<Window> level { DefaultRootWindow(x.get()) };
    for (int depth = 0; depth < 6 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (const Window w : level) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x.get(), w, &root, &parent, &children, &count))
                continue;
            for (unsigned i = 0; i < count; ++i) {
                char* name = nullptr;
                const bool pane = XFetchName(x.get(), children[i], &name) && name
                    && std::string(name) == "TaskPane";
                if (name)
                    XFree(name);
                if (!pane) {
                    next.push_back(children[i]);
                    continue;
                }
                Window* buttons = nullptr;
                unsigned n = 0;
                int shown = 0;
                if (XQueryTree(x.get(), children[i], &root, &parent, &buttons, &n)) {
                    for (unsigned b = 0; b < n; ++b) {
                        XWindowAttributes a;
                        if (XGetWindowAttributes(x.get(), buttons[b], &a)
                            && a.map_state == IsViewable)
                            ++shown;
                    }
                    if (buttons)
                        XFree(buttons);
                }
                XFree(children);
                return shown;
            }
            if (children)
                XFree(children);
        }
        level = std::move(next);
    }
    return -1;
}

// The windows of ours that may have a taskbar button: on the screen and not asking to be off the
// taskbar.
int WindowsForTheTaskbar()
{
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->internalWinId() && dt::WmState(w) == 1
            && !dt::NetWmStates(w).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            ++count;
    return count;
}

bool IcewmRuns() { return qEnvironmentVariable("QUELMORA_DESKTOP_WM") == QLatin1String("icewm"); }

// The legend and value reading's window shown over the plot, the settings dialog holding the
// main window; minimised and restored from the taskbar, again and again: the tool windows come
// back off the taskbar, and a taskbar shows no button for them (icewm may flag a window it maps
// without the focus as wanting attention, which puts it in its taskbar whatever its states say).
TEST_F(DesktopTest, ToolWindowsRestoredUnderAHoldingDialogStayOffTheTaskbar)
{
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    stage->Trigger("Mt_Legend");
    QPointer<QWidget> legend;
    ASSERT_TRUE(dt::WaitFor([&] { return (legend = ShownForm(QStringLiteral("F_Legend0"))); }));
    ClickOn(picture);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    dt::Type(Qt::Key_F5, Qt::ControlModifier);
    QPointer<QWidget> value;
    ASSERT_TRUE(dt::WaitFor([&] { return (value = ShownForm(QStringLiteral("F_value"))); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    stage->Trigger("Mf_pref");
    QPointer<QWidget> settings;
    ASSERT_TRUE(dt::WaitFor([&] { return (settings = ShownForm(QStringLiteral("F_prefer"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(settings); }));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Each minimise once the manager has settled what came before (a request it gets while
        // it still maps the settings may go unheard: openbox, now and then, under load).
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::WmState(&Main()) == 3 && !value->isVisible() && !legend->isVisible();
        }));
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::WmState(&Main()) == 1 && legend && dt::WmState(legend) == 1 && value
                && dt::WmState(value) == 1;
        }));
        ASSERT_TRUE(dt::ManagerAnswered());
        for (const QPointer<QWidget>& tool : { legend, value }) {
            const QStringList states = dt::NetWmStates(tool);
            EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
                && !states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")))
                << tool->objectName().toStdString() << ": " << states.join(' ').toStdString();
        }
        if (IcewmRuns()) {
            // The main window's and the settings' buttons alone, once the taskbar has caught up
            // with what the manager answered (a button the manager gave the tool window stays).
            const auto alike = [] { return IcewmTaskButtons() == WindowsForTheTaskbar(); };
            EXPECT_TRUE(dt::WaitFor(alike, 5000))
                << "a tool window has a button in the taskbar: " << IcewmTaskButtons()
                << " buttons for " << WindowsForTheTaskbar() << " windows";
        }
    }
}

// Every window that has no taskbar button of its own, opened as a user opens it: off the taskbar
// as it shows, and again after the main window was minimised and restored. A window of the
// document area has no window of its own on the desktop.
TEST_F(DesktopTest, WindowsWithoutATaskbarButtonStayOffTheTaskbar)
{
    stage->RefuseDisabledCommands(false);
    int walked = 0;
    for (const FormEntry& entry : Forms()) {
        if (!StaysOffTheTaskbar(entry.Name))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        ++walked;
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        ASSERT_TRUE(form) << "did not open; shown: " << ShownForms().toStdString();
        const QPointer<QWidget> window = form->window();
        if (window != &Main()) {
            const auto off = [&] {
                return window && dt::WmState(window) == 1
                    && dt::NetWmStates(window).contains(
                        QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
            };
            EXPECT_TRUE(dt::WaitFor(off)) << "in the taskbar as it opened: "
                                          << dt::NetWmStates(window).join(' ').toStdString();
            ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
            EXPECT_TRUE(dt::WaitFor(off))
                << "in the taskbar after a restore: "
                << (window ? dt::NetWmStates(window).join(' ').toStdString() : std::string("gone"));
            if (IcewmRuns()) {
                const auto alike = [] { return IcewmTaskButtons() == WindowsForTheTaskbar(); };
                EXPECT_TRUE(dt::WaitFor(alike, 5000))
                    << "a button in the taskbar: " << IcewmTaskButtons() << " buttons for "
                    << WindowsForTheTaskbar() << " windows";
            }
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        SettleAndDelete();
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    }
    EXPECT_GT(walked, 20);
}

// Whether the window tells the window manager that it takes no keyboard input (ICCCM's WM_HINTS).
bool SaysItTakesNoKeys(const QWidget* window)
{
    const std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(nullptr), XCloseDisplay);
    if (!x)
        return false;
    XWMHints* hints = XGetWMHints(x.get(), dt::XWindow(window));
    const bool none = hints && (hints->flags & InputHint) && !hints->input;
    if (hints)
        XFree(hints);
    return none;
}

// Counts the Right keys a widget receives.
class RightKeys final : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right)
            ++Count;
        return false;
    }
};

// The free line's parameters window only shows numbers: a click into it, as it opens and later,
// leaves the keys with the plot, so that Right and Escape reach the line's mode.
TEST_F(DesktopTest, AClickIntoTheLineParametersLeavesTheKeysWithThePlot)
{
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    RightKeys rights;
    picture->installEventFilter(&rights);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickOn(picture, picture->rect().center() + QPoint(round ? 40 : -40, 0));
        ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
        stage->Trigger("Mt_line");
        QPointer<QWidget> line;
        ASSERT_TRUE(dt::WaitFor([&] { return (line = ShownForm(QStringLiteral("F_CA"))); }));
        ASSERT_TRUE(dt::WaitFor([&] { return line && dt::WmState(line) == 1; }));
        EXPECT_TRUE(SaysItTakesNoKeys(line)) << "WM_HINTS let it take the keys";
        auto* slope = line->findChild<QWidget*>(QStringLiteral("L_C"));
        ASSERT_TRUE(slope);
        // Clicked as soon as it shows, and once more after the manager answered.
        for (int click = 0; click < 2; ++click) {
            SCOPED_TRACE(click);
            if (click) {
                ASSERT_TRUE(dt::ManagerAnswered());
            }
            ClickOn(slope);
            ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
                << "the click took the keys; active: " << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "active: " << ActiveName();
            EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }))
                << FocusName();
            const int before = rights.Count;
            dt::Type(Qt::Key_Right);
            EXPECT_TRUE(dt::WaitFor([&] { return rights.Count > before; }))
                << "Right did not reach the plot";
        }
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([] { return !ShownForm(QStringLiteral("F_CA")); }))
            << "Escape did not reach the line's mode";
        SettleAndDelete();
    }
    picture->removeEventFilter(&rights);
}

} // namespace
