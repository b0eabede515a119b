// Windows opened from windows on a real desktop: a window that disables the one it was opened
// from keeps the keys above it, whatever the user does with the held window, and every window
// gives the keys back, as it goes, to the window and control that had them when it opened.
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aparam.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

bool Modal(const QWidget* window)
{
    return dt::NetWmStates(window).contains(QStringLiteral("_NET_WM_STATE_MODAL"));
}

// A point of `held`'s frame that `holder` does not cover, as a user clicks it.
QPoint UncoveredPoint(const QWidget* held, const QWidget* holder)
{
    const QRect frame = held->frameGeometry().adjusted(12, 30, -12, -12);
    const QRect over = holder->frameGeometry();
    for (const QPoint p : { frame.bottomLeft(), frame.bottomRight(), frame.topLeft(),
             frame.topRight(), QPoint(frame.center().x(), frame.bottom()) })
        if (!over.contains(p))
            return p;
    return {};
}

// The control a window of ours would give the keys to, with its window, for messages.
std::string Where(const QWidget* control)
{
    if (!control)
        return "nothing";
    return control->objectName().toStdString() + " of "
        + control->window()->objectName().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Every window opened from a window other than the main window

TEST_F(DesktopTest, EveryWindowOpenedFromAnotherGivesTheKeysBackToIt)
{
    stage->RefuseDisabledCommands(false);
    for (const FormEntry& entry : Forms()) {
        if (entry.Opener.isEmpty() || !TakesTheKeys(entry.Name))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        const QPointer<QWidget> opener = ShownForm(entry.Opener);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        // A window that takes its opener's place has no opener to give the keys back to.
        if (!opener) {
            CloseWindowsSince(before);
            continue;
        }
        // The control of the opener that had the keys (a window remembers it while another
        // one has them).
        const QPointer<QWidget> control = opener->focusWidget();
        const QPointer<QWidget> openerWindow = opener->window();
        QWidget* window = form->window();
        if (window != openerWindow) {
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "opened without the keys; active: " << ActiveName();
            // A window that disables its opener is modal for it, and so is every window that
            // holds the main window.
            if (!openerWindow->isEnabled() || !opener->isEnabled()) {
                EXPECT_TRUE(Modal(window)) << dt::NetWmStates(window).join(' ').toStdString();
                EXPECT_EQ(dt::TransientFor(window), dt::XWindow(openerWindow));
            }
        } else {
            EXPECT_TRUE(dt::WaitFor([&] {
                return QApplication::focusWidget()
                    && form->isAncestorOf(QApplication::focusWidget());
            })) << "the keys are not in the window but with "
                << FocusName();
        }
        if (QWidget* holder = ShownHolder(); holder && !MainWindowEnabled()) {
            EXPECT_TRUE(Modal(holder->window()))
                << holder->objectName().toStdString() << " holds the main window, not modal";
        }
        if (EscapeClosesIt(entry.Name)) {
            dt::Type(Qt::Key_Escape);
            EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); })) << "Escape did not reach it";
        }
        CloseForm(entry, form.data());
        ASSERT_TRUE(openerWindow && Shown(opener)) << "the window it was opened from went too";
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(openerWindow); }))
            << "the keys did not go back to " << entry.Opener.toStdString()
            << "'s window; active: " << ActiveName();
        if (control && control->isVisible() && control->isEnabled()) {
            EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == control; }))
                << "the keys did not go back to " << Where(control) << " but are with "
                << FocusName();
        }
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    }
}

// A window that disables the window it was opened from: modal for it, above it, and the held
// window clicked, or the program minimised and restored, leaves the keys with it.
TEST_F(DesktopTest, AWindowThatHoldsAnotherKeepsTheKeys)
{
    stage->RefuseDisabledCommands(false);
    int holders = 0;
    for (const FormEntry& entry : Forms()) {
        if (entry.Opener.isEmpty())
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        const QPointer<QWidget> opener = ShownForm(entry.Opener);
        if (!form || !opener || form->window() == opener->window()
            || opener->window()->isEnabled()) {
            CloseWindowsSince(before);
            continue;
        }
        ++holders;
        const QPointer<QWidget> window = form->window();
        const QPointer<QWidget> held = opener->window();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }));
        EXPECT_TRUE(Modal(window)) << dt::NetWmStates(window).join(' ').toStdString();
        const QPoint click = UncoveredPoint(held, window);
        ASSERT_FALSE(click.isNull()) << "the held window lies under its holder";
        dt::ClickAt(click);
        // The manager may make the held window active a moment; the keys come back.
        dt::WaitFor([&] { return dt::ActiveXWindow() == dt::XWindow(held); }, 600);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "a click on the held window took the keys; active: " << ActiveName();
        EXPECT_TRUE(dt::WaitFor([&] {
            return dt::StackedAbove(dt::XWindow(window), dt::XWindow(held));
        })) << "the held window came above its holder";
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "the restore took the keys from the holder; active: " << ActiveName();
        if (EscapeClosesIt(entry.Name)) {
            dt::Type(Qt::Key_Escape);
            EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); }))
                << "Escape did not reach the holder";
            EXPECT_TRUE(dt::WaitFor([&] { return held && dt::HoldsTheKeys(held); }))
                << "the keys did not go back to the held window; active: " << ActiveName();
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    }
    // The generator over the wells dialog, data correction over the matching dialog, the
    // coordinates over the editor, the auto-matching log over its dialog.
    EXPECT_GE(holders, 4);
}

// ---------------------------------------------------------------------------------------------
// Two windows that hold the main window, one opened from the other; a close request meanwhile

TEST_F(DesktopTest, TheHeldMainWindowGivesTheKeysToTheHolderOnTop)
{
    stage->RefuseDisabledCommands(false);
    QPointer<QWidget> top = Entry("F_calcB").Open(*stage);
    const QPointer<QWidget> below = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_TRUE(top && below);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(top->window()); }));
    const QPoint click = UncoveredPoint(&Main(), below);
    ASSERT_FALSE(UncoveredPoint(&Main(), top).isNull());
    dt::ClickAt(click);
    dt::WaitFor([&] { return dt::ActiveXWindow() == dt::XWindow(&Main()); }, 600);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(top->window()); }))
        << "a click on the main window gave the keys to " << ActiveName();
    // A close request to the held main window does nothing meanwhile.
    EXPECT_FALSE(EndsOnCloseRequest(Main(), 1500)) << "the close request ended the program";
    EXPECT_TRUE(Main().isVisible() && top && top->isVisible());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(top->window()); }));
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !top || !top->isVisible(); }));
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(below); }))
        << "the keys went to " << ActiveName();
    CloseForm(below);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys went to " << ActiveName();
    // Nothing holds it now: the close request ends the program.
    EXPECT_TRUE(EndsOnCloseRequest(Main(), 10000));
}

// A calculator's plot and recovery windows, opened by a click on the calculator's button and
// left by Escape: the calculator and its button have the keys again, and the next Escape
// reaches the calculator.
TEST_F(DesktopTest, ACalculatorHasTheKeysBackAfterTheWindowItOpened)
{
    struct Case
    {
        const char* button;
        const char* window;
    };
    for (const Case& c : { Case { "C_plot", "F_fplot" }, Case { "C_recovery", "F_frecov" } }) {
        SCOPED_TRACE(c.window);
        stage->Trigger("Mq_schem_conf");
        QPointer<QWidget> calculator = ShownForm(QStringLiteral("F_fschem"));
        ASSERT_TRUE(calculator);
        QWidget* button = calculator->findChild<QWidget*>(QLatin1String(c.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
        ClickOn(button);
        QPointer<QWidget> form;
        ASSERT_TRUE(dt::WaitFor([&] { return (form = ShownForm(QLatin1String(c.window))); }));
        ASSERT_TRUE(dt::WaitFor([&] {
            return QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget());
        })) << FocusName();
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return !Shown(form); })) << "Escape did not reach it";
        EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == button; }))
            << "the keys went to " << FocusName();
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !Shown(calculator); }))
            << "the next Escape did not reach the calculator";
        if (calculator)
            CloseForm(calculator);
        SettleAndDelete();
    }
}

// The parameter dialog's recalculation window opens with the keys; Escape closes it alone, and
// what was typed in the dialog stays.
TEST_F(DesktopTest, TheRecalculationWindowOpensWithTheKeys)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    QPointer<QWidget> params = F_Aparam::Show(model);
    ASSERT_TRUE(params);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(params); }));
    auto* k = params->findChild<QLineEdit*>(QStringLiteral("T_km"));
    auto* recalc = params->findChild<QWidget*>(QStringLiteral("C_calc"));
    ASSERT_TRUE(k && recalc);
    // Once the manager has settled the window it just framed, so that the click meets the box.
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(k);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == k; }));
    // The box may have the keys from the opening already: the click is heard before the keys.
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Type(Qt::Key_End);
    dt::Type(Qt::Key_7);
    ASSERT_TRUE(dt::WaitFor([&] { return k->text().endsWith(QLatin1Char('7')); }));
    const QString typed = k->text();
    dt::Type(Qt::Key_Tab);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() != k; }));
    ClickOn(recalc);
    QPointer<QWidget> calc;
    ASSERT_TRUE(dt::WaitFor([&] { return (calc = ShownForm(QStringLiteral("F_acalc"))); }));
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(calc); }))
        << "opened without the keys; active: " << ActiveName();
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !calc || !calc->isVisible(); }))
        << "Escape did not close the recalculation window";
    ASSERT_TRUE(params && params->isVisible()) << "Escape closed the parameter dialog";
    EXPECT_EQ(k->text(), typed);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(params); }))
        << "the keys went to " << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == recalc; }))
        << "the keys are with " << FocusName();
}

} // namespace
