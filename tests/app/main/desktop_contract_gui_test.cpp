// Every window's keyboard contract on a real desktop, as the registry records it: where the focus
// is as it opens (and its text selected where the box selects on focus), whether it stays off the
// taskbar, whether a click into it takes the keys, where the keys go when its close box closes it
// (itself alone), and that a window the user works in beside its opener keeps the keys across a
// minimise and restore of the main window, the next key acting where it acted before.
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// Whether every window shown before is shown still.
bool StillShown(const std::vector<QPointer<QWidget>>& before, std::string& gone)
{
    for (const QPointer<QWidget>& w : before)
        if (!w || !Shown(w)) {
            gone = w ? w->objectName().toStdString() : "a deleted window";
            return false;
        }
    return true;
}

TEST_F(DesktopTest, EveryWindowKeepsItsKeyboardContract)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    for (const FormEntry& entry : Forms()) {
        const KeyContract* contract = KeyContractOf(entry.Name);
        // The registry reaches the 3D view by hiding the active grid-run window in code, which
        // no user can do: where the keys go then follows the order of the X server's events.
        if (!contract || entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot")
            || entry.Name == QLatin1String("F_cube") || *contract->FocusOnOpening == '-')
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        const QPointer<QWidget> window = form->window();
        // The windows shown beside it once it has opened (opening it may close another).
        auto beside = ShownWindows();
        std::erase_if(beside, [&](const QPointer<QWidget>& w) { return w == form || w == window; });
        const QPointer<QWidget> opener = entry.Opener.isEmpty()
            ? QPointer<QWidget>(&Main())
            : QPointer<QWidget>(ShownForm(entry.Opener));
        const QPointer<QWidget> openerControl = opener ? opener->window()->focusWidget() : nullptr;
        if (window != &Main()) {
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "opened without the keys; active: " << ActiveName();
        }
        // The focus as it opens.
        EXPECT_TRUE(dt::WaitFor([&] {
            const QWidget* f = QApplication::focusWidget();
            return f && form && (f == form || form->isAncestorOf(f));
        })) << "the focus is not in the window but with "
            << FocusName();
        QWidget* focus = QApplication::focusWidget();
        // Never on a control that does not show: what the user typed there would be blind.
        EXPECT_TRUE(!focus || focus->isVisible())
            << "opened with the focus on the hidden " << ControlName(focus);
        if (*contract->FocusOnOpening) {
            EXPECT_EQ(focus ? focus->objectName().toStdString() : "", contract->FocusOnOpening)
                << "opened with the focus on " << ControlName(focus);
        } else {
            EXPECT_FALSE(qobject_cast<QTabBar*>(focus)) << "opened with the focus on its tab strip";
            // A command button only where the window has nothing else to work in.
            const auto works = [&](const QWidget* w) {
                return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                    && !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QTabBar*>(w)
                    && (qobject_cast<const QLineEdit*>(w)
                        || qobject_cast<const QAbstractSpinBox*>(w)
                        || qobject_cast<const QComboBox*>(w)
                        || qobject_cast<const QAbstractItemView*>(w));
            };
            const QList<QWidget*> controls = form->findChildren<QWidget*>();
            if (std::any_of(controls.begin(), controls.end(), works)) {
                EXPECT_FALSE(qobject_cast<QPushButton*>(focus))
                    << "opened with the focus on the button " << ControlName(focus);
            }
        }
        if (contract->Selected) {
            const auto* box = qobject_cast<QLineEdit*>(focus);
            if (!box)
                if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
                    box = spin->findChild<QLineEdit*>();
            bool selected = box && (box->text().isEmpty() || box->selectedText() == box->text());
            if (const auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
                const QTextCursor c = text->textCursor();
                selected = text->document()->isEmpty()
                    || (c.selectionStart() == 0
                        && c.selectionEnd() == text->document()->characterCount() - 1);
            }
            EXPECT_TRUE(selected) << "its text is not selected: " << ControlName(focus);
        }
        if (window != &Main()) {
            // It goes with the window it belongs to when that is minimised (the help, a book
            // read beside any window, stays).
            if (entry.Name != QLatin1String("HelpWindow")) {
                EXPECT_NE(dt::TransientFor(window), 0u) << "it has no owner on the desktop";
            }
            if (contract->OffTaskbar) {
                EXPECT_TRUE(
                    dt::NetWmStates(window).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
                    << "in the taskbar: " << dt::NetWmStates(window).join(' ').toStdString();
            }
        }
        // Its close box closes it alone; the keys go where its contract says, else back to the
        // control of its opener that had them. (A window without a frame has no close box.)
        if (window != &Main() && EscapeClosesIt(entry.Name) && TakesTheKeys(entry.Name)
            && !(window->windowFlags() & Qt::FramelessWindowHint)) {
            ASSERT_TRUE(dt::ManagerAnswered());
            dt::PressCloseBox(window);
            EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); }))
                << "the close box did not close it";
            std::string gone;
            EXPECT_TRUE(dt::WaitFor([&] { return StillShown(beside, gone); }, 2000))
                << "its close box closed " << gone << " too";
            if (*contract->KeysAfterClosing) {
                EXPECT_TRUE(dt::WaitFor([&] {
                    const QWidget* f = QApplication::focusWidget();
                    return f && f->objectName() == QLatin1String(contract->KeysAfterClosing);
                })) << "the keys went to "
                    << FocusName();
            } else if (opener && opener->isVisible()) {
                EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(opener->window()); }))
                    << "the keys went to " << ActiveName();
                if (openerControl && openerControl->isVisible() && openerControl->isEnabled()) {
                    EXPECT_TRUE(dt::WaitFor([&] {
                        return QApplication::focusWidget() == openerControl;
                    })) << "the keys did not go back to "
                        << ControlName(openerControl) << " but are with " << FocusName();
                }
            }
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
}

// Every window that stays open beside its opener, with the user working in it (or, for one that
// leaves the keys with its opener, in the opener's control): after the main window is minimised
// and restored, the keys are where the user worked and the next key acts there.
TEST_F(DesktopTest, EveryWindowBesideItsOpenerKeepsTheKeysWhereTheUserWorkedAcrossARestore)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    int restores = 0;
    for (const FormEntry& entry : Forms()) {
        const KeyContract* contract = KeyContractOf(entry.Name);
        // The 3D view is reached by hiding the grid-run window in code, which no user can do.
        if (!contract || !contract->BesideItsOpener || entry.Name == QLatin1String("MF")
            || entry.Name == QLatin1String("F_plot") || entry.Name == QLatin1String("F_cube"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        const QPointer<QWidget> window = form->window();
        const QPointer<QWidget> opener = entry.Opener.isEmpty()
            ? QPointer<QWidget>(&Main())
            : QPointer<QWidget>(ShownForm(entry.Opener));
        // Where the user works: the window's own control, or its opener's for a window that
        // opens without the keys.
        const bool ownKeys = *contract->FocusOnOpening != '-';
        QPointer<QWidget> control;
        const bool settled = dt::WaitFor([&] {
            control = QApplication::focusWidget();
            return control && dt::HoldsTheKeys(control->window())
                && (ownKeys ? form->isAncestorOf(control) || control == form
                            : opener && opener->window() == control->window());
        });
        if (!settled) {
            ADD_FAILURE() << "the keys are not where the user works: " << FocusName() << " of "
                          << ActiveName();
            CloseForm(entry, form.data());
            CloseWindowsSince(before);
            continue;
        }
        std::string seen;
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(KeyActsOn(control, seen)) << "before the minimise: " << seen;
        for (int round = 0; round < 2 && control; ++round) {
            dt::Minimize(&Main());
            EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }))
                << "the main window was not minimised: " << ManagerStateOf(&Main());
            ASSERT_TRUE(dt::ManagerAnswered());
            dt::Restore(&Main());
            EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }))
                << "the main window was not restored";
            ++restores;
            EXPECT_TRUE(dt::WaitFor([&] {
                return control && dt::HoldsTheKeys(control->window())
                    && QApplication::focusWidget() == control;
            })) << "after restore "
                << round + 1 << " the keys are with " << FocusName() << " of " << ActiveName()
                << ", not " << ControlName(control);
            ASSERT_TRUE(dt::ManagerAnswered());
            if (control && QApplication::focusWidget() == control) {
                EXPECT_TRUE(KeyActsOn(control, seen))
                    << "after restore " << round + 1 << ": " << seen;
            }
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
    EXPECT_GE(restores, 80);
}

// Every window opened by a click into the window it opens from while another window of ours has
// the keys: the test gives the command without the manager hearing of the click, as a manager
// that activates the clicked window only after the program has run the command. Closed by Escape,
// the window gives the keys back to the window clicked into (or where its contract says), and the
// next key acts on the control that had them there.
TEST_F(DesktopTest, EveryWindowGivesTheKeysBackToTheWindowTheUsersCommandCameFrom)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    QPointer<QWidget> from;
    std::vector<QPointer<QWidget>> shownAtCommand;
    stage->GiveCommandsAsAUser([&](QWidget* window) {
        from = window;
        const QPointer<QWidget> other = new QWidget(window, Qt::Tool);
        other->setObjectName(QStringLiteral("AnotherWindow"));
        other->resize(240, 120);
        other->show();
        // Where a manager keeps a new window of a dialog from the keys, the user clicks into it.
        if (!dt::WaitFor([&] { return other && dt::HoldsTheKeys(other); }, 3000)) {
            EXPECT_TRUE(dt::ManagerAnswered());
            ClickOn(other);
        }
        EXPECT_TRUE(dt::WaitFor([&] { return other && dt::HoldsTheKeys(other); }))
            << "the other window did not take the keys; active: " << ActiveName();
        EXPECT_TRUE(dt::ManagerAnswered());
        shownAtCommand = ShownWindows();
    });
    int walked = 0;
    for (const FormEntry& entry : Forms()) {
        const KeyContract* contract = KeyContractOf(entry.Name);
        if (!contract || !EscapeClosesIt(entry.Name) || !TakesTheKeys(entry.Name)
            || entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot")
            || entry.Name == QLatin1String("F_cube"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        from = nullptr;
        const QPointer<QWidget> form = entry.Open(*stage);
        // Only where the command given last opened the window alone.
        const QPointer<QWidget> window = from;
        if (!form || !window || !window->isVisible() || form->window() == window
            || form->window() == &Main() || !OpenedAloneSince(shownAtCommand, form)) {
            CloseWindowsSince(before);
            stage->Services().Messages->Messages.clear();
            continue;
        }
        ++walked;
        EXPECT_TRUE(dt::WaitFor([&] { return form && dt::HoldsTheKeys(form->window()); }))
            << "opened without the keys; active: " << ActiveName();
        const QPointer<QWidget> control
            = *contract->KeysAfterClosing ? nullptr : window->focusWidget();
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); })) << "Escape did not close it";
        if (*contract->KeysAfterClosing) {
            EXPECT_TRUE(dt::WaitFor([&] {
                const QWidget* f = QApplication::focusWidget();
                return f && f->objectName() == QLatin1String(contract->KeysAfterClosing);
            })) << "the keys went to "
                << FocusName();
        } else {
            EXPECT_TRUE(dt::WaitFor([&] { return window && dt::HoldsTheKeys(window); }))
                << "the keys went to " << ActiveName() << ", not " << ControlName(window);
            if (control && control->isVisible() && control->isEnabled()) {
                EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == control; }))
                    << "the keys did not go back to " << ControlName(control) << " but are with "
                    << FocusName();
                ASSERT_TRUE(dt::ManagerAnswered());
                std::string seen;
                EXPECT_TRUE(KeyActsOn(control, seen)) << seen;
            }
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
    EXPECT_GE(walked, 20);
}

// A window whose design says a click into it leaves the keys where they were: after a click into
// it, the window the user worked in still has them.
TEST_F(DesktopTest, AClickIntoAWindowThatTakesNoKeysLeavesThemWhereTheyWere)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    for (const FormEntry& entry : Forms()) {
        const KeyContract* contract = KeyContractOf(entry.Name);
        if (!contract || contract->ClickTakesKeys)
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        QWidget* window = form->window();
        QWidget* had = nullptr;
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(window) == 1; }));
        ASSERT_TRUE(dt::ManagerAnswered());
        ASSERT_TRUE(dt::WaitFor([&] { return (had = WindowWithTheKeys()) && had != window; }))
            << "it took the keys as it opened; active: " << ActiveName();
        const QPointer<QWidget> control = QApplication::focusWidget();
        ClickOn(window, QPoint(window->width() / 2, window->height() - 4));
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(had); }))
            << "the click gave the keys to " << ActiveName();
        EXPECT_TRUE(dt::HoldsTheKeys(had)) << "the click gave the keys to " << ActiveName();
        EXPECT_EQ(QApplication::focusWidget(), control.data())
            << "the focus moved to " << FocusName();
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
    }
}

} // namespace
