// The program on a real X server under a window manager (openbox in the test command; icewm and
// fluxbox by ondesktop.sh's first argument): what only a window manager decides, or what a window
// disabled with its owner changes, as a user meets it. Keys and clicks go through the X server,
// so they reach what has the keyboard focus there.
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

const std::string Resources = QUELMORA_RESOURCES;

// The tool windows the main window hides while it is minimised.
constexpr const char* ToolWindows[] = { "F_value", "F_CA", "F_stepdq", "F_aplot", "F_Legend0" };

const FormEntry& Entry(const char* name)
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
        ASSERT_TRUE(dt::WaitFor([] { return !dt::WindowManagerName().isEmpty(); }, 10000))
            << "no window manager runs on the display";
        stage = std::make_unique<FormStage>(true, Resources, QRect(100, 60, 1200, 800));
        stage->RefuseDisabledCommands(true);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&stage->Main()); }))
            << "the main window did not become active";
    }
    void TearDown() override
    {
        stage.reset();
        GuiTest::TearDown();
    }

    MF& Main() { return stage->Main(); }

    std::unique_ptr<FormStage> stage;
};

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
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; })) << what;
        for (const auto& tool : open)
            EXPECT_TRUE(dt::WaitFor([&] { return !tool->isVisible(); }))
                << what << ": shown while the main window is minimised";
        dt::Restore(&Main());
        // Restored it stays: a window manager that minimised it again would leave nothing to
        // reach.
        EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; })) << what;
        dt::Pause(700);
        EXPECT_EQ(dt::WmState(&Main()), 1) << what << ": minimised again after the restore";
        EXPECT_FALSE(Main().isMinimized()) << what;
        for (const auto& tool : open) {
            ASSERT_TRUE(tool);
            EXPECT_TRUE(tool->isVisible()) << what << tool->objectName().toStdString();
            EXPECT_EQ(dt::WmState(tool), 1)
                << what << tool->objectName().toStdString() << " is not back on screen";
        }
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
        EXPECT_EQ(dt::TransientFor(tool), dt::XWindow(&Main()));
        // No minimise or maximise button, nor either function.
        const dt::MotifHints hints = dt::MotifHintsOf(tool);
        EXPECT_TRUE(
            hints.FunctionsGiven && !(hints.Functions & (dt::MwmMinimize | dt::MwmMaximize)))
            << std::hex << hints.Functions;
        EXPECT_TRUE(hints.DecorationsGiven
            && !(hints.Decorations & (dt::MwmMinimizeButton | dt::MwmMaximizeButton)))
            << std::hex << hints.Decorations;
        // Another program's window made active lies above it.
        {
            dt::OtherProgram other(tool->frameGeometry().adjusted(-20, -20, 20, 20));
            ASSERT_TRUE(dt::WaitFor([&] { return dt::ActiveXWindow() == other.Window(); }))
                << "the other program's window did not become active";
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
// A dialog that holds the main window keeps the keys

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
        dt::Pause(400);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "a click on the held main window took the keys from the dialog";
        // Minimised and restored.
        dt::Minimize(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
        dt::Pause(400);
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); }))
            << "restoring the held main window took the keys from the dialog";
        // Its close box does nothing while the dialog is open.
        dt::PressCloseBox(&Main());
        dt::Pause(500);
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

// ---------------------------------------------------------------------------------------------
// A plot mode keeps its keys

QString ValueTime()
{
    QWidget* value = ShownForm(QStringLiteral("F_value"));
    auto* time = value ? value->findChild<QLabel*>(QStringLiteral("L_time")) : nullptr;
    return time ? time->text() : QString();
}

TEST_F(DesktopTest, APlotModeKeepsItsKeysAfterAWindowThatHeldTheMainWindow)
{
    // A record in the history, so that File > History opens.
    Main().AppendHistory();
    QWidget* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    QWidget* picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    dt::ClickAt(picture->mapToGlobal(picture->rect().center()));
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }));
    // Value reading: its window does not take the keys, Right moves to the next time.
    dt::Type(Qt::Key_F5, Qt::ControlModifier);
    ASSERT_TRUE(dt::WaitFor([] { return !ValueTime().isEmpty(); })) << "no value window";
    dt::Pause(300);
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
    QPointer<QWidget> history;
    ASSERT_TRUE(dt::WaitFor([&] { return (history = ShownForm(QStringLiteral("F_history"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(history); }));
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !history || !history->isVisible(); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    EXPECT_EQ(QApplication::focusWidget(), picture);
    stepsRight("the history");
    // Settings, left by Escape.
    stage->Trigger("Mf_pref");
    QPointer<QWidget> settings;
    ASSERT_TRUE(dt::WaitFor([&] { return (settings = ShownForm(QStringLiteral("F_prefer"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(settings); }));
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !settings || !settings->isVisible(); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    stepsRight("the settings");
    // Escape ends the mode: its window goes.
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([] { return !ShownForm(QStringLiteral("F_value")); }))
        << "Escape did not reach the mode";
}

} // namespace
