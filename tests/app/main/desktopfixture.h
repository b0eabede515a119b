#pragma once

// The real-desktop tests' shared fixture: the program as a user starts it on a real X server
// under a window manager, and what the tests ask of where the keys are. Included only by the
// source files of test_desktop, which ondesktop.sh runs.
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace quelmora::testing {

namespace dt = quelmora::testing::desktop;

inline const std::string Resources = QUELMORA_RESOURCES;

// The tool windows the main window hides while it is minimised.
inline constexpr const char* ToolWindows[]
    = { "F_value", "F_CA", "F_stepdq", "F_aplot", "F_Legend0" };

inline const FormEntry& Entry(const char* name)
{
    const auto& forms = Forms();
    const auto it = std::find_if(forms.begin(), forms.end(),
        [&](const FormEntry& e) { return e.Name == QLatin1String(name); });
    if (it == forms.end())
        throw std::logic_error(std::string("no registry entry ") + name);
    return *it;
}

class DesktopTest : public GuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dt::WaitFor([] { return !dt::WindowManagerName().isEmpty(); }, 30000))
            << "no window manager runs on the display";
        stage = std::make_unique<FormStage>(true, Resources, QRect(100, 60, 1200, 800));
        stage->RefuseDisabledCommands(true);
        // A generous ceiling: on a busy machine the first mapping can take seconds. A manager
        // that mapped the window without focusing it (openbox, now and then, right after the
        // previous test's windows went) is asked once more, as a user clicking it would.
        const auto active = [&] { return dt::HoldsTheKeys(&stage->Main()); };
        if (!dt::WaitFor(active, 5000))
            dt::Restore(&stage->Main());
        ASSERT_TRUE(dt::WaitFor(active, 20000)) << "the main window did not become active";
        // Placed where the manager puts it, so that a click meets what it aims at.
        ASSERT_TRUE(dt::ManagerAnswered()) << "the window manager does not answer";
        NoOtherProgramsWindow();
        atStart = ShownWindows();
    }
    void TearDown() override
    {
        NoOtherProgramsWindow();
        // A test stopped by a failed assertion may leave a window of its own open, holding the
        // main window: it goes with the test, so that the next test starts as every test does.
        if (stage)
            CloseWindowsSince(atStart);
        stage.reset();
        GuiTest::TearDown();
    }

    MF& Main() { return stage->Main(); }

    // The main window minimised by its title bar's button and restored from the taskbar, each
    // step once the manager has answered the one before.
    void MinimiseAndRestore()
    {
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }))
            << "the main window was not minimised";
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }))
            << "the main window did not come back";
        ASSERT_TRUE(dt::ManagerAnswered());
    }

    // A window of another program on the test's display takes the keys from the program: the
    // test fails naming it, so that its failure is never read as the program's.
    static void NoOtherProgramsWindow()
    {
        const QStringList others = dt::OtherProgramsWindows();
        ASSERT_TRUE(others.isEmpty()) << "another program's window is on the test display: "
                                      << others.join(QStringLiteral(", ")).toStdString();
    }

    // A window that holds the main window, just opened: it has the keys, Escape closes it and
    // the main window has them back.
    void LeaveByEscape(const char* name)
    {
        QPointer<QWidget> form;
        ASSERT_TRUE(dt::WaitFor([&] { return (form = ShownForm(QLatin1String(name))); }))
            << name << " did not open";
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(form); }));
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return !form || !form->isVisible(); }));
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    }

    std::unique_ptr<FormStage> stage;
    // The windows shown when the test began: the stage's main window and what it holds.
    std::vector<QPointer<QWidget>> atStart;
};

// Windows that open without taking the keys from the window the user works in: the tool windows
// of the plot's modes, the legend and the rate steps leave them with the plot; the areal model's
// result plot and distance window with the map.
inline constexpr const char* OpenWithoutTheKeys[]
    = { "F_value", "F_CA", "F_Legend0", "F_stepdq", "F_aplot", "F_Adist" };

// The window of ours that has the keys; null when none has.
inline QWidget* WindowWithTheKeys()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && dt::HoldsTheKeys(w))
            return w;
    return nullptr;
}

// The window the window manager names active, for messages.
inline std::string ActiveName()
{
    const unsigned long active = dt::ActiveXWindow();
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->internalWinId() && dt::XWindow(w) == active)
            return w->objectName().toStdString() + (w->isVisible() ? "" : " (hidden)");
    return "another window (" + std::to_string(active) + ")";
}

// What the window manager says of a window, for messages: its ICCCM state, its _NET_WM_STATE and
// the actions it offers (a minimise it was asked for and did not do, say).
inline std::string ManagerStateOf(const QWidget* window)
{
    return "WM_STATE " + std::to_string(dt::WmState(window)) + ", states "
        + dt::NetWmStates(window).join(' ').toStdString() + ", actions "
        + dt::AllowedActions(window).join(' ').toStdString() + ", active " + ActiveName();
}

// The control that has the keyboard focus and its window, for messages.
inline std::string FocusName()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nothing";
    return focus->objectName().toStdString() + " (" + focus->metaObject()->className() + ") of "
        + focus->window()->objectName().toStdString();
}

// Whether the program ends on a close request sent to the main window through the window
// manager: the request is answered within an event loop, which the program's ending stops.
inline bool EndsOnCloseRequest(QWidget& main, int ceilingMs)
{
    QEventLoop answered;
    QTimer::singleShot(ceilingMs, &answered, [&] { answered.exit(1); });
    dt::PressCloseBox(&main);
    const bool ended = answered.exec() == 0;
    if (ended) {
        // The ending is taken back for the next tests' event loops: the application's own loop,
        // left at once, clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return ended;
}

inline bool TakesTheKeys(const QString& form)
{
    return std::none_of(std::begin(OpenWithoutTheKeys), std::end(OpenWithoutTheKeys),
        [&](const char* name) { return form == QLatin1String(name); });
}

inline bool Shown(const QPointer<QWidget>& form)
{
    if (!form)
        return false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub->isVisible();
    return form->isVisible();
}

// A control's name and kind, for messages.
inline std::string ControlName(const QWidget* w)
{
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")"
             : "nothing";
}

// Point of a control that no other window covers: where a click meets it. The screen is asked (a
// manager may have framed a window elsewhere than the program has heard yet, and may stack the
// control's window above others), and the point keeps clear of other windows by a margin, as a
// window just opened may still be moved a little into its place; a window of the program not on
// the screen yet is kept clear of where the program puts it.
inline QPoint Uncovered(const QWidget* w)
{
    constexpr int Margin = 32;
    const QPoint around[] = { { 0, 0 }, { -Margin, -Margin }, { Margin, -Margin },
        { -Margin, Margin }, { Margin, Margin } };
    const auto tops = QApplication::topLevelWidgets();
    for (const double fy : { 0.5, 0.3, 0.7, 0.2, 0.8 })
        for (const double fx : { 0.6, 0.4, 0.8, 0.3, 0.9 }) {
            const QPoint at(static_cast<int>(w->width() * fx), static_cast<int>(w->height() * fy));
            const QPoint global = w->mapToGlobal(at);
            const QPoint shown = dt::WhereTheScreenShows(w, at);
            if (std::none_of(tops.begin(), tops.end(),
                    [&](const QWidget* top) {
                        return top != w->window() && top->isVisible()
                            && dt::FrameOnTheScreen(top).isEmpty()
                            && top->frameGeometry()
                                   .adjusted(-Margin, -Margin, Margin, Margin)
                                   .contains(global);
                    })
                && std::all_of(std::begin(around), std::end(around),
                    [&](QPoint d) { return dt::UppermostAt(w, shown + d); }))
                return at;
        }
    return w->rect().center();
}

// A click at a point of a control (its centre where none is given), through the X server as the
// user's mouse gives it, aimed where the screen shows the control: a manager may have framed the
// window elsewhere than the program has heard yet.
inline void ClickOn(const QWidget* w, QPoint at) { dt::ClickAt(dt::WhereTheScreenShows(w, at)); }
inline void ClickOn(const QWidget* w) { ClickOn(w, w->rect().center()); }

// Types the key that acts on a control now and reads that it acted there.
inline bool KeyActsOn(QWidget* control, std::string& seen)
{
    const ControlKey key = KeyActingOn(control);
    const QString was = key.State ? key.State() : QString();
    KeyWatch reached(key.Key, control);
    dt::Type(key.Key);
    const bool acted = dt::WaitFor(
        [&] { return reached.Count() > 0 && (!key.State || key.State() != was); }, 5000);
    if (!acted)
        seen = "the key " + std::to_string(key.Key) + " reached it "
            + std::to_string(reached.Count()) + " times; it shows \""
            + (key.State ? key.State().toStdString() : std::string())
            + "\"; the focus: " + FocusName() + ", active: " + ActiveName();
    return acted;
}

} // namespace quelmora::testing
