// The program on a real X server under a window manager (openbox in the test command; icewm and
// fluxbox by ondesktop.sh's first argument): what only a window manager decides, or what a window
// disabled with its owner changes, as a user meets it. Keys and clicks go through the X server,
// so they reach what has the keyboard focus there.
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// A click on the plot as a user makes it; never two at one point within a double click's time,
// which the plot takes as a double click.
void ClickThePlot(QWidget* picture)
{
    static int clicks = 0;
    const QPoint centre = picture->rect().center();
    ClickOn(picture, centre + QPoint((clicks++ % 2) ? 40 : -40, 0));
}

QString ValueTime()
{
    QWidget* value = ShownForm(QStringLiteral("F_value"));
    auto* time = value ? value->findChild<QLabel*>(QStringLiteral("L_time")) : nullptr;
    return time ? time->text() : QString();
}

// Off the taskbar, and not flagged as wanting the user's attention.
bool OffTheTaskbar(const QWidget* tool)
{
    const QStringList states = dt::NetWmStates(tool);
    return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
        && !states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
}

// Value reading's tool window shown, then a dialog that holds the main window, with the keys.
void OpenADialogOverValueReading(
    FormStage& stage, QPointer<QWidget>& tool, QPointer<QWidget>& dialog)
{
    stage.Trigger("Mt_value");
    ASSERT_TRUE(dt::WaitFor([&] { return (tool = ShownForm(QStringLiteral("F_value"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(tool) == 1; }));
    dialog = Entry("F_axis").Open(stage);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }));
}

// ---------------------------------------------------------------------------------------------
// Minimising and restoring the main window with its tool windows open

TEST_F(DesktopTest, TheMainWindowComesBackWithTheToolWindowsItHid)
{
    // Each tool window alone, then two at once; the areal model's last, as the model window
    // stays.
    const std::vector<std::vector<const char*>> cases = { { "F_value" }, { "F_CA" }, { "F_stepdq" },
        { "F_Legend0" }, { "F_Legend0", "F_value" }, { "F_aplot" } };
    // Some open only where the sample test does not enable their command.
    stage->RefuseDisabledCommands(false);
    for (const auto& tools : cases) {
        std::vector<QPointer<QWidget>> open;
        std::string what;
        for (const char* name : tools) {
            QWidget* tool = Entry(name).Open(*stage);
            ASSERT_TRUE(tool) << name << " did not open";
            ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(tool) == 1; })) << name;
            open.emplace_back(tool);
            what += std::string(name) + " ";
        }
        // The tool windows leave the keys where they were, whatever the manager does as it
        // maps them.
        ASSERT_TRUE(dt::ManagerAnswered());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << what << ": a tool window kept the keys as it opened; active: " << ActiveName();
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; })) << what;
        for (const auto& tool : open)
            EXPECT_TRUE(dt::WaitFor([&] { return !tool->isVisible(); }))
                << what << ": shown while the main window is minimised";
        dt::Restore(&Main());
        // Restored it stays: a window manager that minimised it again would leave nothing to
        // reach.
        EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; })) << what;
        for (const auto& tool : open)
            EXPECT_TRUE(dt::WaitFor([&] { return tool && dt::WmState(tool) == 1; }))
                << what << (tool ? tool->objectName().toStdString() : "") << " is not back";
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_EQ(dt::WmState(&Main()), 1) << what << ": minimised again after the restore";
        EXPECT_FALSE(Main().isMinimized()) << what;
        for (const auto& tool : open) {
            ASSERT_TRUE(tool);
            EXPECT_TRUE(tool->isVisible()) << what << tool->objectName().toStdString();
            EXPECT_EQ(dt::WmState(tool), 1)
                << what << tool->objectName().toStdString() << " is not back on screen";
        }
        // The keys are in the main window, where the user worked before, and stay there; every
        // tool window shown again is off the taskbar.
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << what << ": the main window did not get the keys back; active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::HoldsTheKeys(&Main()))
            << what << ": a tool window took the keys after the restore; active: " << ActiveName();
        for (const auto& tool : open)
            EXPECT_TRUE(dt::WaitFor([&] { return OffTheTaskbar(tool); }))
                << what << tool->objectName().toStdString() << ": "
                << dt::NetWmStates(tool).join(' ').toStdString();
        for (const auto& tool : open)
            CloseForm(tool);
        SettleAndDelete();
    }
}

// ---------------------------------------------------------------------------------------------
// Tool windows: above their owner only, out of the taskbar, no minimise or maximise button

TEST_F(DesktopTest, ToolWindowsGoWithTheirOwnerOnly)
{
    stage->RefuseDisabledCommands(false);
    for (const char* name : { "F_value", "F_CA", "F_stepdq", "F_Legend0", "F_aplot" }) {
        SCOPED_TRACE(name);
        QPointer<QWidget> tool = Entry(name).Open(*stage);
        ASSERT_TRUE(tool);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(tool) == 1; }));
        const QStringList states = dt::NetWmStates(tool);
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
            << states.join(' ').toStdString();
        EXPECT_FALSE(states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
            << states.join(' ').toStdString();
        // Every tool window the command showed (the rate steps show the value window too).
        for (const char* shown : ToolWindows) {
            const QPointer<QWidget> other = ShownForm(QLatin1String(shown));
            EXPECT_TRUE(dt::WaitFor([&] { return !other || OffTheTaskbar(other); }))
                << shown << ": " << dt::NetWmStates(other).join(' ').toStdString();
        }
        EXPECT_EQ(dt::TransientFor(tool), dt::XWindow(&Main()));
        // No minimise or maximise button, nor either function.
        const dt::MotifHints hints = dt::MotifHintsOf(tool);
        EXPECT_TRUE(
            hints.FunctionsGiven && !(hints.Functions & (dt::MwmMinimize | dt::MwmMaximize)))
            << std::hex << hints.Functions;
        EXPECT_TRUE(hints.DecorationsGiven
            && !(hints.Decorations & (dt::MwmMinimizeButton | dt::MwmMaximizeButton)))
            << std::hex << hints.Decorations;
        // Another program's window made active lies above it (once the keys have settled where
        // the program put them).
        ASSERT_TRUE(dt::ManagerAnswered());
        ASSERT_TRUE(dt::WaitFor([&] { return WindowWithTheKeys() != nullptr; })) << ActiveName();
        {
            dt::OtherProgram other(tool->frameGeometry().adjusted(-20, -20, 20, 20));
            ASSERT_TRUE(dt::WaitFor([&] { return dt::ActiveXWindow() == other.Window(); }))
                << "the other program's window did not become active; active: " << ActiveName();
            EXPECT_TRUE(dt::WaitFor([&] {
                return dt::StackedAbove(other.Window(), dt::XWindow(tool));
            })) << "the tool window stays above another program's active window";
        }
        CloseForm(tool);
        SettleAndDelete();
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    }
}

// ---------------------------------------------------------------------------------------------
// A tool window a manager makes active as it maps it leaves the keys where the user works

// The value window of value reading, opened from the plot (which then has the keys).
class ValueReadingTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        F_plot* plot = Main().PlotWindow();
        ASSERT_TRUE(plot);
        picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
        ASSERT_TRUE(picture);
        ClickThePlot(picture);
        ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    }

    // Tools > Value; the window on the screen.
    void OpenValueReading()
    {
        stage->Trigger("Mt_value");
        ASSERT_TRUE(dt::WaitFor([&] { return (value = ShownForm(QStringLiteral("F_value"))); }));
        ASSERT_TRUE(dt::WaitFor([&] { return value && dt::WmState(value) == 1; }));
    }

    // Right moves the cross-hair to the next time.
    bool RightReachesTheMode()
    {
        const QString before = ValueTime();
        dt::Type(Qt::Key_Right);
        return dt::WaitFor([&] { return ValueTime() != before; });
    }

    QPointer<QWidget> picture;
    QPointer<QWidget> value;
};

// A key typed as soon as the window is on the screen (when a manager that focuses new windows has
// just focused it) reaches the plot: as it opens, and as a restore brings it back. The program
// is minimised at once after the opening, while the window's keys are still watched: it stays
// minimised.
TEST_F(ValueReadingTest, TypingRightAfterTheWindowShowsReachesThePlot)
{
    ASSERT_NO_FATAL_FAILURE(OpenValueReading());
    EXPECT_TRUE(RightReachesTheMode()) << "lost as the window opened; active: " << ActiveName();
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3 && !value->isVisible(); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_EQ(dt::WmState(&Main()), 3) << "the minimised main window came back by itself";
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return value && dt::WmState(value) == 1; }));
    EXPECT_TRUE(RightReachesTheMode()) << "lost as the window came back; active: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
}

// What a manager does right after it maps the window, as a user could do it too: it makes the
// window active (the keys come back), makes it active while the user has just gone to another
// program (that program keeps the keys), or the user clicks into it (the window is the user's
// choice and keeps them).
TEST_F(ValueReadingTest, ToolWindowMadeActiveAsItShows)
{
    enum class Then { ManagerActivates, UserGoesElsewhere, UserClicksIntoIt };
    // The other program's window, off the main window, made active only when the case says.
    dt::OtherProgram other(QRect(1300, 900, 200, 200));
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    for (const Then then : { Then::ManagerActivates, Then::UserGoesElsewhere,
             Then::UserClicksIntoIt, Then::ManagerActivates }) {
        SCOPED_TRACE(static_cast<int>(then));
        ASSERT_NO_FATAL_FAILURE(OpenValueReading());
        switch (then) {
        case Then::ManagerActivates:
            dt::Restore(value);
            ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
                << "the keys did not come back; active: " << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << ActiveName();
            EXPECT_EQ(QApplication::focusWidget(), picture.data()) << FocusName();
            EXPECT_TRUE(RightReachesTheMode());
            break;
        case Then::UserGoesElsewhere:
            // Both before the program hears of either.
            dt::Restore(value);
            other.Activate();
            ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
            ASSERT_EQ(dt::ActiveXWindow(), other.Window());
            ASSERT_TRUE(dt::WaitFor([] { return !QApplication::activeWindow(); }));
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_EQ(dt::ActiveXWindow(), other.Window())
                << "the keys were taken from the other program; active: " << ActiveName();
            dt::Restore(&Main());
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
            break;
        case Then::UserClicksIntoIt: {
            auto* time = value->findChild<QWidget*>(QStringLiteral("L_time"));
            ASSERT_TRUE(time);
            // Once the keys are back from a manager that focused it as it mapped it.
            ASSERT_TRUE(dt::ManagerAnswered());
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
            ClickOn(time);
            ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(value); })) << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::HoldsTheKeys(value))
                << "the keys were taken from the window the user clicked; active: " << ActiveName();
            ClickThePlot(picture);
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
            ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
            break;
        }
        }
        // Escape ends the mode: its window goes.
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([] { return !ShownForm(QStringLiteral("F_value")); }))
            << "Escape did not reach the mode";
        SettleAndDelete();
    }
}

// A well clicked in the value window's list, another one or the one already current: the plot has
// the keys again, also where the manager makes the clicked window active only after the program
// has handled the click.
TEST_F(ValueReadingTest, AWellClickedInItsListLeavesTheKeysWithThePlot)
{
    ASSERT_NO_FATAL_FAILURE(OpenValueReading());
    auto* list = value->findChild<QListWidget*>(QStringLiteral("Lst_grcurve"));
    ASSERT_TRUE(list && list->count() > 1);
    for (const int row : { 1, 1, 0 }) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(list, list->visualItemRect(list->item(row)).center());
        ASSERT_TRUE(dt::WaitFor([&] { return list->currentRow() == row; }));
        ASSERT_TRUE(dt::ManagerAnswered());
        // Longer than the manager takes to act on the click.
        dt::Pause(1000);
        EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys are with " << ActiveName();
        EXPECT_TRUE(RightReachesTheMode()) << "the next key went to " << FocusName();
    }
    // A manager busier still makes the clicked window active well after the program has given
    // the keys back.
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(list, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(dt::WaitFor([&] { return list->currentRow() == 1; }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    dt::Pause(400);
    dt::Restore(value);
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Pause(1000);
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "late: the keys are with " << ActiveName();
    EXPECT_TRUE(RightReachesTheMode()) << "late: the next key went to " << FocusName();
}

// A well clicked in the list and the main window minimised at once, while the manager may still
// make the clicked window active: the restore gives the keys back to the plot the choice handed
// them to, not to the list.
TEST_F(ValueReadingTest, AWellClickedJustBeforeAMinimiseLeavesTheKeysWithThePlotAfterTheRestore)
{
    ASSERT_NO_FATAL_FAILURE(OpenValueReading());
    auto* list = value->findChild<QListWidget*>(QStringLiteral("Lst_grcurve"));
    ASSERT_TRUE(list && list->count() > 1);
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(list, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(dt::WaitFor([&] { return list->currentRow() == 1; }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3 && !value->isVisible(); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Restore(&Main());
    ASSERT_TRUE(
        dt::WaitFor([&] { return dt::WmState(&Main()) == 1 && value && dt::WmState(value) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
    EXPECT_TRUE(RightReachesTheMode()) << "the next key went to " << FocusName();
}

// Settings opened over value reading: after a restore, Settings has the keys (not the greyed
// value window), and Escape closes it.
TEST_F(ValueReadingTest, AWindowThatHoldsKeepsTheKeysAboveAToolWindowAfterARestore)
{
    ASSERT_NO_FATAL_FAILURE(OpenValueReading());
    stage->Trigger("Mf_pref");
    QPointer<QWidget> settings;
    ASSERT_TRUE(dt::WaitFor([&] { return (settings = ShownForm(QStringLiteral("F_prefer"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(settings); })) << ActiveName();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Minimised once the manager has settled the settings window: a request it gets while
        // it still handles a mapping may go unheard (openbox, now and then, under load).
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3 && !value->isVisible(); }))
            << ManagerStateOf(&Main());
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::WmState(&Main()) == 1 && value && dt::WmState(value) == 1
                && dt::WmState(settings) == 1;
        }));
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(settings); }))
            << "active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::HoldsTheKeys(settings)) << "active: " << ActiveName();
        EXPECT_TRUE(dt::WaitFor([&] {
            return value && dt::StackedAbove(dt::XWindow(settings), dt::XWindow(value));
        })) << "the greyed value window stands above the settings";
        EXPECT_TRUE(OffTheTaskbar(value)) << dt::NetWmStates(value).join(' ').toStdString();
    }
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !settings || !settings->isVisible(); }))
        << "Escape did not reach the settings";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    EXPECT_TRUE(RightReachesTheMode());
}

// ---------------------------------------------------------------------------------------------
// A dialog that holds the main window keeps the keys

// A dialog that holds the main window, opened with a plot mode's tool window just shown: the tool
// window comes back with the main window under the dialog, which keeps the keys; when it goes,
// the keys go back to the main window.
TEST_F(DesktopTest, AHeldDialogKeepsTheKeysAboveAToolWindow)
{
    QPointer<QWidget> tool, dialog;
    ASSERT_NO_FATAL_FAILURE(OpenADialogOverValueReading(*stage, tool, dialog));
    // Minimised once the manager has settled the dialog: a request it gets while it still
    // handles the dialog's mapping may go unheard (openbox, now and then, under load).
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
    ASSERT_TRUE(dt::WaitFor([&] { return tool && dt::WmState(tool) == 1; }))
        << "tool: " << (tool ? ManagerStateOf(tool) : std::string("gone"))
        << (tool && tool->isVisible() ? ", shown" : ", hidden")
        << (tool && tool->isMinimized() ? ", minimised" : "")
        << "; main: " << ManagerStateOf(&Main()) << (Main().isMinimized() ? ", minimised" : "");
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
        << "the restore gave the keys to " << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] {
        return tool && dt::StackedAbove(dt::XWindow(dialog), dt::XWindow(tool));
    })) << "the tool window stands above the dialog";
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }))
        << "Escape did not reach the dialog";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys went to " << ActiveName();
}

// The manager minimises the main window and is asked to restore it before the program has heard
// of the minimise: the program's late hiding and showing of the tool window leaves it on the
// screen when all is done.
TEST_F(DesktopTest, AToolWindowComesBackFromARestoreBeforeTheProgramHeardTheMinimise)
{
    QPointer<QWidget> tool, dialog;
    ASSERT_NO_FATAL_FAILURE(OpenADialogOverValueReading(*stage, tool, dialog));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitBeforeTheProgramHears([&] { return dt::WmState(&Main()) == 3; }));
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] { return tool && dt::WmState(tool) == 1; }))
        << "tool: " << (tool ? ManagerStateOf(tool) : std::string("gone"))
        << (tool && tool->isVisible() ? ", shown" : ", hidden");
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }));
}

// A restore shows the greyed tool window again under the dialog that holds the main window, and
// the manager stacks it on top once it has mapped it, after the program put it below: the dialog
// comes back above it.
TEST_F(DesktopTest, AGreyedToolWindowTheManagerStacksOnTopGoesBackBelowTheDialogThatHoldsIt)
{
    QPointer<QWidget> tool, dialog;
    ASSERT_NO_FATAL_FAILURE(OpenADialogOverValueReading(*stage, tool, dialog));
    ASSERT_FALSE(tool->isEnabled());
    ASSERT_TRUE(dt::ManagerAnswered());
    // As minimising and restoring the main window hide and show it.
    tool->hide();
    ASSERT_TRUE(dt::WaitFor([&] { return tool && dt::WmState(tool) != 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    tool->show();
    ASSERT_TRUE(dt::WaitFor([&] { return tool && dt::WmState(tool) == 1; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::StackOnTop(tool);
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] {
        return tool && dialog && dt::StackedAbove(dt::XWindow(dialog), dt::XWindow(tool));
    })) << "the tool window stays above the dialog";
    EXPECT_TRUE(dt::HoldsTheKeys(dialog)) << "active: " << ActiveName();
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }))
        << "Escape did not reach the dialog";
}

// The manager focuses the greyed tool window under a dialog that holds the main window (a click
// on it), and the user types on at once: the keys typed reach the dialog, none is lost to the
// window the dialog holds.
TEST_F(DesktopTest, KeysTypedIntoAHeldToolWindowReachTheDialogThatHoldsIt)
{
    QPointer<QWidget> tool, dialog;
    ASSERT_NO_FATAL_FAILURE(OpenADialogOverValueReading(*stage, tool, dialog));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::TypeRightAfterTheFocusGoesTo(tool, Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }))
        << "the Escape typed was lost";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys went to " << ActiveName();
}

TEST_F(DesktopTest, AHeldMainWindowLeavesTheKeysWithItsDialog)
{
    for (const char* name : { "F_choise", "F_axis" }) {
        SCOPED_TRACE(name);
        QPointer<QWidget> dialog = Entry(name).Open(*stage);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "the dialog did not get the keys as it opened";
        // A click on the held main window (its status bar, clear of the dialog).
        const QRect main = Main().geometry();
        dt::ClickAt(QPoint(main.left() + 20, main.bottom() - 8));
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "a click on the held main window took the keys from the dialog";
        // Minimised and restored.
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "restoring the held main window took the keys from the dialog";
        // Its close box does nothing while the dialog is open.
        dt::PressCloseBox(&Main());
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(Main().isVisible());
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }));
        // Escape reaches the dialog, and the main window is back.
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }))
            << "Escape did not reach the dialog";
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
        EXPECT_TRUE(MainWindowEnabled());
        if (dialog)
            CloseForm(dialog);
        SettleAndDelete();
    }
}

// Dialogs centred on the screen stand alike by their frames: Choose plot, which is fitted to its
// texts as it opens, no lower than the settings dialog.
TEST_F(DesktopTest, CentredDialogsStandAlike)
{
    std::vector<int> belowCentre;
    for (const char* name : { "F_choise", "F_prefer" }) {
        SCOPED_TRACE(name);
        QPointer<QWidget> dialog = Entry(name).Open(*stage);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }));
        // Framed by the manager, and placed where it stays.
        ASSERT_TRUE(dt::WaitFor([&] {
            return dialog->frameGeometry().top() < dialog->geometry().top();
        })) << "no frame";
        ASSERT_TRUE(dt::ManagerAnswered());
        const QRect screen = dialog->screen()->geometry();
        const QRect frame = dialog->frameGeometry();
        belowCentre.push_back(frame.top() - (screen.height() - frame.height()) / 4);
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return !dialog || !dialog->isVisible(); }));
        SettleAndDelete();
    }
    ASSERT_EQ(belowCentre.size(), 2u);
    EXPECT_NEAR(belowCentre[0], belowCentre[1], 3);
}

// ---------------------------------------------------------------------------------------------
// A plot mode keeps its keys

TEST_F(DesktopTest, APlotModeKeepsItsKeysAfterAWindowThatHeldTheMainWindow)
{
    // A record in the history, so that File > History opens.
    Main().AppendHistory();
    QWidget* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    ClickThePlot(picture);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    // Value reading (Tools > Value; its key Ctrl+F5 some window managers keep for themselves):
    // its window does not take the keys, Right moves to the next time.
    stage->Trigger("Mt_value");
    ASSERT_TRUE(dt::WaitFor([] { return !ValueTime().isEmpty(); })) << "no value window";
    ASSERT_TRUE(dt::WaitFor([] {
        QWidget* value = ShownForm(QStringLiteral("F_value"));
        return value && dt::WmState(value) == 1;
    }));
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the value window took the keys";
    const auto stepsRight = [&](const char* after) {
        const QString before = ValueTime();
        dt::Type(Qt::Key_Right);
        EXPECT_TRUE(dt::WaitFor([&] { return ValueTime() != before; }))
            << "Right did not reach the mode after " << after;
    };
    stepsRight("opening the mode");
    // History: a window that holds the main window, closed by its Close button's key.
    dt::Type(Qt::Key_H, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(LeaveByEscape("F_history"));
    EXPECT_EQ(QApplication::focusWidget(), picture);
    stepsRight("the history");
    // Settings, left by Escape.
    stage->Trigger("Mf_pref");
    ASSERT_NO_FATAL_FAILURE(LeaveByEscape("F_prefer"));
    stepsRight("the settings");
    // Escape ends the mode: its window goes.
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([] { return !ShownForm(QStringLiteral("F_value")); }))
        << "Escape did not reach the mode";
}

// The areal model window: a button reached by Tab opens a dialog that holds the main window;
// left by Escape, the model window has the keys again (its plane) and Tab goes on in it.
TEST_F(DesktopTest, TheModelWindowKeepsItsKeysAfterADialogItOpened)
{
    F_amodel* model = stage->Model();
    ASSERT_TRUE(model);
    auto* button = model->findChild<QWidget*>(QStringLiteral("C_Aparam"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i) {
        const QWidget* from = QApplication::focusWidget();
        dt::Type(Qt::Key_Tab);
        ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() != from; }))
            << "Tab did not move on";
    }
    ASSERT_EQ(QApplication::focusWidget(), button) << "Tab did not reach \"T,S\"";
    dt::Type(Qt::Key_Space);
    QPointer<QWidget> params;
    ASSERT_TRUE(dt::WaitFor([&] { return (params = ShownForm(QStringLiteral("F_Aparam"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(params); }));
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !params || !params->isVisible(); }));
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    // The dialog leaves the keys on the plane.
    const auto inModel = [&] {
        QWidget* now = QApplication::focusWidget();
        return now && model->isAncestorOf(now);
    };
    EXPECT_TRUE(dt::WaitFor(inModel))
        << "no control of the model window has the keys: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
    const QPointer<QWidget> before = QApplication::focusWidget();
    dt::Type(Qt::Key_Tab);
    EXPECT_TRUE(dt::WaitFor([&] { return inModel() && QApplication::focusWidget() != before; }))
        << "Tab did not go on in the model window";
}

// ---------------------------------------------------------------------------------------------
// Every window a command opens has the keys

TEST_F(DesktopTest, EveryWindowACommandOpensHasTheKeysAndGivesThemBack)
{
    stage->RefuseDisabledCommands(false);
    // The keys are with the plot, as after a click on it.
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ClickThePlot(picture);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString());
        const QPointer<QWidget> focused = QApplication::focusWidget();
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        QWidget* window = form->window();
        if (window != &Main()) {
            if (TakesTheKeys(entry.Name)) {
                EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                    << "opened without the keys; active: " << ActiveName();
            } else {
                // Once the manager has put it on the screen and answered what followed.
                EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(window) == 1; }));
                EXPECT_TRUE(dt::ManagerAnswered());
                EXPECT_TRUE(dt::WaitFor([&] {
                    return WindowWithTheKeys() && !dt::HoldsTheKeys(window);
                })) << "took the keys from the window the user works in; active: "
                    << ActiveName();
                EXPECT_TRUE(dt::ManagerAnswered());
                EXPECT_TRUE(WindowWithTheKeys() && !dt::HoldsTheKeys(window))
                    << "took the keys from the window the user works in; active: " << ActiveName();
            }
        } else if (entry.Name == QLatin1String("F_cube")) {
            // The registry reaches the 3D view by hiding the active grid-run window in code,
            // which no user can do; where the keys go then follows the order of the X server's
            // focus events. A user's click on the map's "3D" activates the main window first.
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
        } else {
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
            EXPECT_TRUE(dt::WaitFor([&] {
                return QApplication::focusWidget() && form
                    && form->isAncestorOf(QApplication::focusWidget());
            })) << "the keys are not in the window but with "
                << FocusName();
        }
        if (EscapeClosesIt(entry.Name) && TakesTheKeys(entry.Name)) {
            dt::Type(Qt::Key_Escape);
            EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); })) << "Escape did not reach it";
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        // The keys are back where they were, in the main window.
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
        if (focused && focused->isVisible() && focused->window() == &Main()) {
            EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == focused; }))
                << "the keys did not go back to " << focused->objectName().toStdString()
                << " but are with " << FocusName();
        }
    }
}

} // namespace
