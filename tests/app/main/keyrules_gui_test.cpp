// Where the keys go as windows open and close, on the offscreen platform: there no window becomes
// active unless the program makes it so (no window manager hands the keys to a window's owner as
// it goes), and the window manager's own choices are made by the test, at the moment it names.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aparam.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

// A control and its window, for messages.
std::string Name(const QWidget* w)
{
    if (!w)
        return "nothing";
    return w->objectName().toStdString() + " of " + w->window()->objectName().toStdString();
}

std::string Active() { return Name(QApplication::activeWindow()); }
std::string Focus() { return Name(QApplication::focusWidget()); }

// Runs `step` at the first event of `type` that reaches `window`, after the program's own
// handling of it.
class AtEvent final : public QObject
{
public:
    AtEvent(QWidget* window, QEvent::Type type, std::function<void()> step)
        : QObject(window)
        , m_type(type)
        , m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type && m_step)
            std::exchange(m_step, {})();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_step;
};

class KeyRulesTest : public GuiTest
{
};

// ---------------------------------------------------------------------------------------------
// A window gives the keys back to the window and control it was opened from

// Closes a window as the registry does: its opener is the active window again and the control
// that had the keys there has them (counted in `controls` where it can still take them).
void ClosesAndGivesTheKeysBack(const FormEntry& entry, const QPointer<QWidget>& form,
    const QPointer<QWidget>& window, const QPointer<QWidget>& control, int& controls)
{
    CloseForm(entry, form.data());
    SettleAndDelete();
    ASSERT_TRUE(window && window->isVisible()) << "the window it was opened from went too";
    EXPECT_EQ(QApplication::activeWindow(), window.data())
        << "the keys did not go back to " << Name(window) << " but to " << Active();
    if (control && control->isVisible() && control->isEnabled()) {
        ++controls;
        EXPECT_EQ(QApplication::focusWidget(), control.data())
            << "the keys did not go back to " << Name(control) << " but to " << Focus();
    }
}

// Every window opened from a window other than the main window: as it goes, its opener is the
// active window again and the control that had the keys there has them.
TEST_F(KeyRulesTest, EveryWindowOpenedFromAnotherGivesTheKeysBackToItsOpenerAsItGoes)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int walked = 0;
    int controls = 0;
    for (const FormEntry& entry : Forms()) {
        if (entry.Opener.isEmpty())
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        const QPointer<QWidget> opener = ShownForm(entry.Opener);
        // A window that takes its opener's place, lies inside it or leaves it the keys has
        // nothing to give back.
        if (!form || !opener || form->window() == opener->window()
            || form->window()->testAttribute(Qt::WA_ShowWithoutActivating)) {
            CloseWindowsSince(before);
            continue;
        }
        const QPointer<QWidget> window = opener->window();
        const QPointer<QWidget> control = window->focusWidget();
        ASSERT_EQ(QApplication::activeWindow(), form->window()) << "opened without the keys";
        ++walked;
        ClosesAndGivesTheKeysBack(entry, form, window, control, controls);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(walked, 10);
    EXPECT_GE(controls, 6);
}

// Every window opened by a click into the window it opens from (a menu item of the main window,
// a button of a dialog) while another window of ours has the keys, as under a manager that makes
// the clicked window active only after the command has run: as it goes, the keys go back to the
// window clicked into and its control, not to the window that had them as it opened.
TEST_F(KeyRulesTest, EveryWindowGivesTheKeysBackToTheWindowTheUsersCommandCameFrom)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    // The window each command came from, the windows shown as it was given, and the window that
    // had the keys then.
    QPointer<QWidget> from;
    std::vector<QPointer<QWidget>> shownAtCommand;
    QPointer<QWidget> other;
    stage.GiveCommandsAsAUser([&](QWidget* window) {
        from = window;
        other = new QWidget(window, Qt::Tool);
        other->setObjectName(QStringLiteral("AnotherWindow"));
        other->resize(240, 120);
        other->show();
        Settle();
        shownAtCommand = ShownWindows();
    });
    int walked = 0;
    int controls = 0;
    for (const FormEntry& entry : Forms()) {
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        from = nullptr;
        const QPointer<QWidget> form = entry.Open(stage);
        // Only where the command given last opened the window alone, while the other window
        // had the keys, and the window takes them.
        const QPointer<QWidget> window = from;
        if (!form || !window || !window->isVisible() || form->window() == window
            || form->window() == &stage.Main() || !OpenedAloneSince(shownAtCommand, form)
            || form->window()->testAttribute(Qt::WA_ShowWithoutActivating)
            || QApplication::activeWindow() != form->window()) {
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
            continue;
        }
        const QPointer<QWidget> control = window->focusWidget();
        ++walked;
        ClosesAndGivesTheKeysBack(entry, form, window, control, controls);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(walked, 25);
    EXPECT_GE(controls, 10);
}

// A window of ours that a manager makes active as a window closes, before the program gives the
// keys back (the one the manager had active before the user's click opened that window), is no
// choice of the user's: the window the click came from has the keys, on the control clicked.
TEST_F(KeyRulesTest, AWindowAManagerActivatesAsAnotherClosesDoesNotKeepTheKeys)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QWidget beside(&stage.Main(), Qt::Dialog);
    beside.setObjectName(QStringLiteral("Beside"));
    beside.setGeometry(300, 300, 300, 200);
    auto* button = new QPushButton(QStringLiteral("Open"), &beside);
    button->setObjectName(QStringLiteral("C_open"));
    button->setGeometry(20, 20, 120, 30);
    auto* box = new QLineEdit(&beside);
    box->setGeometry(20, 80, 120, 24);
    beside.show();
    Settle();
    box->setFocus();
    QWidget other(&beside, Qt::Tool);
    other.setObjectName(QStringLiteral("Other"));
    other.setGeometry(700, 300, 200, 100);
    other.show();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &other) << Active();
    QWidget opened(&beside, Qt::Dialog);
    opened.setObjectName(QStringLiteral("Opened"));
    opened.setGeometry(500, 400, 300, 200);
    QObject::connect(button, &QPushButton::clicked, &opened, [&opened] { opened.show(); });
    // The manager's activation, heard as the window goes, before anything queued runs.
    new AtEvent(&opened, QEvent::Hide, [&other] { QApplication::setActiveWindow(&other); });
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &opened) << Active();
    opened.close();
    SettleAndDelete();
    EXPECT_EQ(QApplication::activeWindow(), &beside) << "the keys stayed with " << Active();
    EXPECT_EQ(QApplication::focusWidget(), button) << "the keys are with " << Focus();
}

// A window closed by the user's click on its own button while a manager still has another window
// of ours active (its help, until the manager activates the window clicked into): the keys go
// back to the window it was opened from all the same.
TEST_F(KeyRulesTest, AWindowClosedByAClickWhileAnotherHadTheKeysGivesThemBack)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QWidget beside(&stage.Main(), Qt::Dialog);
    beside.setObjectName(QStringLiteral("Beside"));
    beside.setGeometry(300, 300, 300, 200);
    auto* open = new QPushButton(QStringLiteral("Open"), &beside);
    open->setObjectName(QStringLiteral("C_open"));
    open->setGeometry(20, 20, 120, 30);
    beside.show();
    Settle();
    QWidget opened(&beside, Qt::Dialog);
    opened.setObjectName(QStringLiteral("Opened"));
    opened.setGeometry(500, 400, 300, 200);
    auto* ok = new QPushButton(QStringLiteral("OK"), &opened);
    ok->setObjectName(QStringLiteral("C_ok"));
    ok->setGeometry(20, 20, 120, 30);
    QObject::connect(open, &QPushButton::clicked, &opened, [&opened] { opened.show(); });
    QObject::connect(ok, &QPushButton::clicked, &opened, [&opened] { opened.close(); });
    QTest::mouseClick(open, Qt::LeftButton);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &opened) << Active();
    QWidget help(&stage.Main(), Qt::Tool);
    help.setObjectName(QStringLiteral("Help"));
    help.setGeometry(900, 300, 200, 100);
    help.show();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &help) << Active();
    QTest::mouseClick(ok, Qt::LeftButton);
    SettleAndDelete();
    EXPECT_EQ(QApplication::activeWindow(), &beside) << "the keys are with " << Active();
    EXPECT_EQ(QApplication::focusWidget(), open) << "the keys are with " << Focus();
}

// A drop-down list closes on its own Escape or Enter: the key is the list's, and the dialog behind
// neither closes nor presses its default button. A key that reaches the list's window after it
// has gone is the dialog's.
TEST_F(KeyRulesTest, TheKeyThatClosesADropDownListIsTheLists)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QDialog dialog(&stage.Main());
    dialog.setObjectName(QStringLiteral("Dialog"));
    dialog.setGeometry(300, 300, 300, 200);
    auto* list = new QComboBox(&dialog);
    list->addItems({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") });
    list->setGeometry(20, 20, 120, 30);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(20, 80, 120, 30);
    ok->setDefault(true);
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&accepted] { ++accepted; });
    const auto open = [&]() -> QWindow* {
        if (!dialog.isVisible())
            dialog.show();
        Settle();
        list->setFocus();
        list->showPopup();
        Settle();
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? popup->windowHandle() : nullptr;
    };
    QWindow* popup = open();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(dialog.isVisible()) << "the list's Escape closed the dialog";
    popup = open();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    Settle();
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "the list's Enter pressed OK";
    EXPECT_EQ(accepted, 0);
    // A second Escape the X server still gives the list's window goes to the dialog.
    popup = open();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(dialog.isVisible()) << "the next Escape was lost";
}

// An open drop-down list owns Escape in every window, not only in those that use the rule now:
// a window whose Escape is a shortcut of its own that the toolkit asks before the list (one for
// the window and its children, or one for the whole program) keeps it for the next Escape, and
// the list's Escape closes the list alone.
TEST_F(KeyRulesTest, AnOpenListOwnsEscapeBeforeAWindowsOwnShortcut)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const Qt::ShortcutContext context :
        { Qt::WidgetWithChildrenShortcut, Qt::ApplicationShortcut }) {
        SCOPED_TRACE(static_cast<int>(context));
        QDialog window(&stage.Main());
        window.setObjectName(QStringLiteral("Window"));
        window.setGeometry(300, 300, 300, 200);
        auto* list = new QComboBox(&window);
        list->addItems({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") });
        list->setGeometry(20, 20, 120, 30);
        list->setCurrentIndex(1);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        escape->setContext(context);
        QObject::connect(escape, &QShortcut::activated, &window, &QWidget::hide);
        window.show();
        Settle();
        list->setFocus();
        list->showPopup();
        Settle();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(QApplication::activePopupWidget()) << "the list is open still";
        EXPECT_TRUE(window.isVisible()) << "the list's Escape closed the window";
        EXPECT_EQ(list->currentIndex(), 1);
        QTest::keyClick(list, Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(window.isVisible()) << "the next Escape was lost";
    }
}

// A help window already shown for one window and asked for again from another gives the keys
// back, as it closes, to the one that asked last.
TEST_F(KeyRulesTest, AHelpWindowAskedForAgainGivesTheKeysBackToTheWindowThatAskedLast)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 2; ++i) {
        auto window = std::make_unique<QWidget>(&stage.Main(), Qt::Dialog);
        window->setObjectName(QStringLiteral("Window%1").arg(i));
        window->setGeometry(200 + 350 * i, 300, 300, 200);
        auto* help = new QPushButton(QStringLiteral("Help..."), window.get());
        help->setObjectName(QStringLiteral("C_help%1").arg(i));
        help->setGeometry(20, 20, 120, 30);
        QWidget* owner = window.get();
        QObject::connect(help, &QPushButton::clicked, owner,
            [owner] { platform::HelpWindow::Open(owner, QUELMORA_RESOURCES, "quelmora_e", 1); });
        window->show();
        Settle();
        buttons.push_back(help);
        windows.push_back(std::move(window));
    }
    MakeActive(windows[0].get());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    Settle();
    QWidget* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<platform::HelpWindow*>(w) && w->isVisible())
            help = w;
    ASSERT_TRUE(help);
    MakeActive(windows[1].get());
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    Settle();
    MakeActive(help);
    ASSERT_EQ(QApplication::activeWindow(), help) << Active();
    QTest::keyClick(help, Qt::Key_Escape);
    SettleAndDelete();
    EXPECT_EQ(QApplication::activeWindow(), windows[1].get()) << "the keys are with " << Active();
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]) << "the keys are with " << Focus();
}

// A window the program opens as the user's Enter closes another (a warning after a file was
// chosen) was opened from the window the keys went back to: closed, it gives them back there.
TEST_F(KeyRulesTest, AWindowOpenedAsTheUsersKeyClosedAnotherGivesTheKeysBackWhereThoseWent)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QWidget tool(&stage.Main(), Qt::Dialog);
    tool.setObjectName(QStringLiteral("Tool"));
    tool.setGeometry(200, 300, 300, 200);
    auto* load = new QPushButton(QStringLiteral("Load..."), &tool);
    load->setObjectName(QStringLiteral("C_load"));
    load->setGeometry(20, 20, 120, 30);
    tool.show();
    Settle();
    QDialog chooser(&tool);
    chooser.setObjectName(QStringLiteral("Chooser"));
    chooser.setGeometry(500, 300, 300, 200);
    auto* path = new QLineEdit(&chooser);
    path->setGeometry(20, 20, 200, 30);
    QDialog warning(&tool);
    warning.setObjectName(QStringLiteral("Warning"));
    warning.setGeometry(600, 400, 200, 100);
    QObject::connect(load, &QPushButton::clicked, &chooser, [&] { chooser.show(); });
    QObject::connect(path, &QLineEdit::returnPressed, &chooser, &QDialog::accept);
    QObject::connect(&chooser, &QDialog::accepted, &warning, [&] { warning.show(); });
    MakeActive(&tool);
    QTest::mouseClick(load, Qt::LeftButton);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &chooser) << Active();
    QTest::keyClick(path, Qt::Key_Return);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), &warning) << Active();
    QTest::keyClick(&warning, Qt::Key_Escape);
    SettleAndDelete();
    EXPECT_EQ(QApplication::activeWindow(), &tool) << "the keys are with " << Active();
    EXPECT_EQ(QApplication::focusWidget(), load) << "the keys are with " << Focus();
}

// Windows that disable the window they were opened from before they show (the symbol picker over
// the curve style dialog, the well coordinates over the editor): the control that had the keys
// there has them back as the window goes, though its window had no focus while it was disabled.
TEST_F(KeyRulesTest, AnOpenerDisabledBeforeTheWindowShowsGetsItsControlBack)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    const std::pair<const char*, const char*> windows[]
        = { { "F_symbol", "C_symbol" }, { "F_wellcoord", "C_coord" } };
    for (const auto& [name, button] : windows) {
        SCOPED_TRACE(name);
        const auto before = ShownWindows();
        const FormEntry* entry = nullptr;
        for (const FormEntry& e : Forms())
            if (e.Name == QLatin1String(name))
                entry = &e;
        ASSERT_TRUE(entry);
        const QPointer<QWidget> form = entry->Open(stage);
        ASSERT_TRUE(form);
        const QPointer<QWidget> opener = ShownForm(entry->Opener);
        ASSERT_TRUE(opener);
        ASSERT_FALSE(opener->isEnabled()) << "the window does not disable its opener";
        // The window goes; the user works in a box of the opener and opens it again from there.
        CloseForm(*entry, form.data());
        SettleAndDelete();
        QWidget* box = nullptr;
        for (QLineEdit* line : opener->findChildren<QLineEdit*>())
            if (line->isVisible() && line->isEnabled() && !line->isReadOnly()) {
                box = line;
                break;
            }
        ASSERT_TRUE(box) << "no box in " << Name(opener);
        opener->activateWindow();
        box->setFocus(Qt::MouseFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), box);
        stage.Click(opener, button);
        const QPointer<QWidget> again = ShownForm(QLatin1String(name));
        ASSERT_TRUE(again);
        ASSERT_EQ(QApplication::activeWindow(), again->window()) << "opened without the keys";
        CloseForm(*entry, again.data());
        SettleAndDelete();
        EXPECT_EQ(QApplication::activeWindow(), opener->window())
            << "the keys did not go back to " << Name(opener) << " but to " << Active();
        EXPECT_EQ(QApplication::focusWidget(), box)
            << "the keys did not go back to " << Name(box) << " but to " << Focus();
        CloseWindowsSince(before);
        SettleAndDelete();
    }
}

// The parameter dialog of the areal model and its recalculation window: the permeability box had
// the keys; while the recalculation window is open the dialog is disabled and enabled again (as a
// window holding it does), which takes the focus from the box. As the window goes, the box has
// the keys again. Also the last box shown, which the toolkit would not choose itself in the
// dialog without a focused control: the dialog, enabled again by then, gets its control back.
TEST_F(KeyRulesTest, TheOpenersControlHasTheKeysBackAfterItWasDisabledMeanwhile)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* model = stage.Model();
    ASSERT_TRUE(model);
    const std::pair<bool, bool> cases[] = { { false, false }, { true, false }, { true, true } };
    for (const auto& [disabledMeanwhile, lastBox] : cases) {
        SCOPED_TRACE(disabledMeanwhile);
        SCOPED_TRACE(lastBox ? "the last box" : "the permeability box");
        const QPointer<QWidget> params = F_Aparam::Show(model);
        Settle();
        ASSERT_TRUE(params);
        ASSERT_EQ(QApplication::activeWindow(), params.data()) << Active();
        QWidget* k = params->findChild<QWidget*>(QStringLiteral("T_km"));
        if (lastBox)
            for (QLineEdit* box : params->findChildren<QLineEdit*>())
                if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
                    k = box;
        ASSERT_TRUE(k && k->isVisible());
        k->setFocus(Qt::MouseFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), k) << Focus();
        stage.Click(params, "C_calc");
        const QPointer<QWidget> calc = ShownForm(QStringLiteral("F_acalc"));
        ASSERT_TRUE(calc);
        ASSERT_EQ(QApplication::activeWindow(), calc.data()) << Active();
        if (disabledMeanwhile) {
            params->setEnabled(false);
            Settle();
            ASSERT_NE(params->focusWidget(), k) << "disabling left the focus in the box";
            params->setEnabled(true);
            Settle();
        }
        QTest::keyClick(calc->focusWidget() ? calc->focusWidget() : calc.data(), Qt::Key_Escape);
        SettleAndDelete();
        ASSERT_FALSE(calc && calc->isVisible()) << "Escape did not close it";
        EXPECT_EQ(QApplication::activeWindow(), params.data()) << Active();
        EXPECT_EQ(QApplication::focusWidget(), k) << Focus();
        CloseForm(params);
        SettleAndDelete();
    }
}

// A command that disables the window's commands while it runs (the matching dialog's Apply): the
// toolkit hands the focus on to a control that stays enabled meanwhile, and once the commands are
// enabled again the command has the keys back, so Space runs it again and does not press the
// control it was handed to. Not when the user typed or clicked meanwhile.
TEST_F(KeyRulesTest, AControlDisabledWhileItsWindowWorksHasTheKeysBackOnceEnabled)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    const FormEntry* entry = nullptr;
    for (const FormEntry& e : Forms())
        if (e.Name == QLatin1String("F_podbor"))
            entry = &e;
    ASSERT_TRUE(entry);
    const QPointer<QWidget> form = entry->Open(stage);
    ASSERT_TRUE(form);
    auto* apply = form->findChild<QPushButton*>(QStringLiteral("C_apply"));
    ASSERT_TRUE(apply);
    apply->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), apply) << Focus();
    QTest::keyClick(apply, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return apply->isEnabled(); }, 20000));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), apply) << Focus();
    CloseForm(*entry, form.data());
    SettleAndDelete();

    for (const bool typedMeanwhile : { false, true }) {
        SCOPED_TRACE(typedMeanwhile);
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto* box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("box"));
        auto* run = new QPushButton(QStringLiteral("Run"), &window);
        run->setObjectName(QStringLiteral("run"));
        auto* other = new QPushButton(QStringLiteral("Other"), &window);
        other->setObjectName(QStringLiteral("other"));
        run->move(0, 30);
        other->move(0, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        run->setFocus(Qt::TabFocusReason);
        Settle();
        run->setEnabled(false);
        ASSERT_EQ(QApplication::focusWidget(), other) << Focus();
        if (typedMeanwhile)
            QTest::keyClick(other, Qt::Key_Tab);
        const QWidget* chosen = QApplication::focusWidget();
        run->setEnabled(true);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), typedMeanwhile ? chosen : run) << Focus();
    }
}

// ---------------------------------------------------------------------------------------------
// Dialogs only hidden between openings start afresh at each one

// The Caption dialog keeps its controls between openings, not the focus: every opening, by the
// menu or a double click on a plot label, starts in its text with all of it selected, so that a
// caption typed at once replaces it, wherever the user left the dialog.
TEST_F(KeyRulesTest, EveryOpeningOfTheCaptionDialogStartsInItsTextAllSelected)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_plot* plot = stage.Main().PlotWindow();
    ASSERT_TRUE(plot);
    QLabel* caption = plot->CaptionLabel();
    caption->setText(QStringLiteral("Drawdown"));
    const auto opened = [](const QString& text) -> QWidget* {
        QWidget* titles = ShownForm(QStringLiteral("F_text"));
        if (!titles) {
            ADD_FAILURE() << "did not open";
            return nullptr;
        }
        EXPECT_EQ(QApplication::activeWindow(), titles) << Active();
        auto* box = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        EXPECT_EQ(Name(box), "T_text of F_text") << Focus();
        if (box) {
            EXPECT_EQ(box->toPlainText(), text);
            EXPECT_EQ(box->textCursor().selectedText(), text) << "its text is not all selected";
        }
        return titles;
    };
    // By the menu; left from the frame box by Escape.
    stage.Trigger("Mt_title");
    QPointer<QWidget> titles = opened(QStringLiteral("Drawdown"));
    ASSERT_TRUE(titles);
    QTest::mouseClick(titles->findChild<QWidget*>(QStringLiteral("Ch_frame")), Qt::LeftButton);
    ASSERT_EQ(Name(QApplication::focusWidget()), "Ch_frame of F_text");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
    ASSERT_FALSE(titles->isVisible());
    // By a double click on the caption; what is typed at once replaces the text.
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(4, 4));
    Settle();
    ASSERT_TRUE(opened(QStringLiteral("Drawdown")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Recovery"));
    // Left by the Cancel button.
    QTest::mouseClick(titles->findChild<QWidget*>(QStringLiteral("C_cncl")), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(titles->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Drawdown"));
    stage.Trigger("Mt_title");
    ASSERT_TRUE(opened(QStringLiteral("Drawdown")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Recovery"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(titles->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Recovery"));
}

// The axis dialog likewise: each opening, by the menu, F4 or a double click on an axis, starts in
// the first box of the tab it shows with its text selected, not in the box it was left from.
TEST_F(KeyRulesTest, EveryOpeningOfTheAxisDialogStartsInTheFirstBoxOfItsTab)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_plot* plot = stage.Main().PlotWindow();
    ASSERT_TRUE(plot);
    const auto opened = [](const char* first) -> QWidget* {
        QWidget* axis = ShownForm(QStringLiteral("F_axis"));
        if (!axis) {
            ADD_FAILURE() << "did not open";
            return nullptr;
        }
        EXPECT_EQ(QApplication::activeWindow(), axis) << Active();
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_EQ(Name(box), std::string(first) + " of F_axis") << Focus();
        if (box) {
            EXPECT_FALSE(box->text().isEmpty());
            EXPECT_EQ(box->selectedText(), box->text()) << "its text is not selected";
        }
        return axis;
    };
    const auto leaveFrom = [](QWidget* axis, const char* box, const char* button) {
        QTest::mouseClick(axis->findChild<QWidget*>(QString::fromLatin1(box)), Qt::LeftButton);
        ASSERT_EQ(Name(QApplication::focusWidget()), std::string(box) + " of F_axis");
        if (button)
            QTest::mouseClick(
                axis->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        ASSERT_FALSE(axis->isVisible());
    };
    // By the menu, on the tab "Bottom"; left from a box of the tab "Left" by Escape.
    stage.Trigger("Mt_axis");
    QPointer<QWidget> axis = opened("T_minX");
    ASSERT_TRUE(axis);
    QTabBar* tabs = axis->findChild<QTabWidget*>(QStringLiteral("SSTab"))->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_NO_FATAL_FAILURE(leaveFrom(axis, "T_ndy", nullptr));
    // F4 opens it on the tab last shown; left from another box by Cancel.
    ASSERT_EQ(QApplication::activeWindow(), &stage.Main()) << Active();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    Settle();
    ASSERT_TRUE(opened("T_minY"));
    ASSERT_NO_FATAL_FAILURE(leaveFrom(axis, "T_digitY", "C_cncl"));
    // A double click on the X axis opens it on "Bottom".
    QTest::mouseDClick(plot->findChild<QWidget*>(QStringLiteral("PictX")), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(opened("T_minX"));
    ASSERT_NO_FATAL_FAILURE(leaveFrom(axis, "T_dX", nullptr));
    // The default axes leave it on "Option", whose first control is a check box: F4 opens it in
    // the first box there, the plot's width.
    stage.Trigger("Mt_axisDefault(0)");
    Settle();
    ASSERT_FALSE(axis->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    Settle();
    ASSERT_TRUE(opened("T_pW"));
    ASSERT_NO_FATAL_FAILURE(leaveFrom(axis, "T_pH", nullptr));
}

// Whether another option of the option's group is the chosen one.
bool ChosenElsewhere(const QRadioButton* option)
{
    if (!option->parentWidget())
        return false;
    QList<QRadioButton*> group;
    if (const QButtonGroup* buttons = option->group()) {
        for (QAbstractButton* b : buttons->buttons())
            if (auto* other = qobject_cast<QRadioButton*>(b))
                group << other;
    } else {
        group = option->parentWidget()->findChildren<QRadioButton*>(
            QString(), Qt::FindDirectChildrenOnly);
    }
    return std::any_of(group.begin(), group.end(),
        [option](const QRadioButton* other) { return other != option && other->isChecked(); });
}

// ---------------------------------------------------------------------------------------------
// A box that gets the keys other than by a click into it has its text selected

// Every registered window with tabs, each tab reached by each way from the keys in the tab
// before (a box, a list, a grid, the tab strip, wherever the previous step left them): the tab
// changes, and a box that selects its text on focus and has the keys now takes a digit typed at
// once in place of its value, never beside it.
TEST_F(KeyRulesTest, EveryTabReachedFromTheKeyboardOrByAClickTakesADigitTypedAtOnce)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    int boxes = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        for (const TabWay way : { TabWay::CtrlTab, TabWay::CtrlPgDn, TabWay::CtrlShiftTab,
                 TabWay::CtrlPgUp, TabWay::Click }) {
            SCOPED_TRACE(
                entry.Name.toStdString() + " " + entry.State.toStdString() + " by " + WayName(way));
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            if (!form) {
                ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                CloseWindowsSince(before);
                continue;
            }
            const std::vector<QPointer<QTabWidget>> controls = SwitchedTabControls(form);
            if (controls.empty()) {
                CloseForm(entry, form.data());
                CloseWindowsSince(before);
                stage.Services().Messages->Messages.clear();
                break;
            }
            if (way == TabWay::CtrlTab)
                ++windows;
            for (const QPointer<QTabWidget>& tabs : controls) {
                if (!form || !tabs || !tabs->isVisible())
                    break;
                SCOPED_TRACE(tabs->objectName().toStdString());
                MakeActive(form);
                // The keys in the tab shown: where the window put them, else in its first control.
                QWidget* focus = QApplication::focusWidget();
                if (!focus || !tabs->isAncestorOf(focus)) {
                    FirstClickedControl(tabs)->setFocus(Qt::MouseFocusReason);
                    Settle();
                }
                const int count = tabs->count();
                const int step = GoesBack(way) ? -1 : 1;
                for (int n = 0; n < count && form && tabs; ++n) {
                    const int from = tabs->currentIndex();
                    const int to = TabAfter(tabs, step);
                    if (to < 0)
                        break;
                    QWidget* keys = QApplication::focusWidget();
                    if (!keys || OwnWindow(keys) != form.data())
                        keys = form;
                    const std::string start = Name(keys);
                    QTabBar* bar = tabs->tabBar();
                    switch (way) {
                    case TabWay::CtrlTab:
                        QTest::keyClick(keys, Qt::Key_Tab, Qt::ControlModifier);
                        break;
                    case TabWay::CtrlPgDn:
                        QTest::keyClick(keys, Qt::Key_PageDown, Qt::ControlModifier);
                        break;
                    case TabWay::CtrlShiftTab:
                        QTest::keyClick(
                            keys, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                        break;
                    case TabWay::CtrlPgUp:
                        QTest::keyClick(keys, Qt::Key_PageUp, Qt::ControlModifier);
                        break;
                    case TabWay::Click:
                        // A strip that scrolls shows the tab first, as its arrows do.
                        if (!bar->rect().contains(bar->tabRect(to).center()))
                            break;
                        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(to).center());
                        break;
                    }
                    Settle();
                    if (!form || !tabs)
                        break;
                    if (way == TabWay::Click && tabs->currentIndex() == from)
                        break;
                    ASSERT_EQ(tabs->currentIndex(), to)
                        << "from tab " << from << " with the keys on " << start;
                    QWidget* now = QApplication::focusWidget();
                    // The keys rest on the page's first box, found here from the page's own Tab
                    // order: a digit typed at once goes there (an option button or a button is
                    // no place for them where the page has a box: a digit is lost there, an
                    // arrow changes the option). A page of options alone starts on a chosen one.
                    if (QWidget* first = FirstBoxOf(tabs)) {
                        EXPECT_EQ(Name(now), Name(first)) << "tab " << to << " from " << start;
                    } else if (const auto* option = qobject_cast<const QRadioButton*>(now);
                               option && tabs->currentWidget()->isAncestorOf(now)) {
                        EXPECT_TRUE(option->isChecked() || !ChosenElsewhere(option))
                            << "tab " << to << " from " << start << ": the keys on the unchosen "
                            << Name(now);
                    }
                    QLineEdit* box = TypedInto(now);
                    if (!box || !Selects(now))
                        continue;
                    ++boxes;
                    const QString old = box->text();
                    EXPECT_TRUE(old.isEmpty() || box->selectedText() == old)
                        << "tab " << to << " from " << start << ": " << Name(now) << " shows \""
                        << old.toStdString() << "\" with \"" << box->selectedText().toStdString()
                        << "\" selected";
                    QTest::keyClicks(now, QStringLiteral("1"));
                    EXPECT_EQ(box->text().toStdString(), "1")
                        << "tab " << to << " from " << start << ": 1 typed into " << Name(now)
                        << " showing \"" << old.toStdString() << "\"";
                    stage.Services().Messages->Messages.clear();
                }
            }
            if (form)
                CloseForm(entry, form.data());
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
        }
    }
    EXPECT_GE(windows, 30);
    EXPECT_GE(boxes, 300);
}

// The control a user works with on a page, as a click uses it: a box takes a digit at its end, a
// drop-down opens and its list is closed with Escape (the choice unchanged), a list or a table has
// its first row clicked. Nothing else changes.
void UseByAClick(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->isEditable()) {
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        Settle();
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        Settle();
        return;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
        const QRect cell = first.isValid() ? view->visualRect(first) : QRect();
        const QPoint at = cell.isValid() ? cell.center() : QPoint(4, 4);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        Settle();
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    Settle();
    if (QLineEdit* box = TypedInto(QApplication::focusWidget())) {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("7"));
    }
}

// Every registered window, every page of its tab controls: the page shown as the window opens
// starts in its first box that takes typed text (unless the window's design names another
// control), and the page's last working control is
// used (a list or a drop-down on it where the page has one, else its last box), the page left and
// shown again by a click on its tab and by Ctrl+Tab and Ctrl+Shift+Tab: the keys are in the page's
// first box that takes typed text, never on the control used before, and a digit typed at once
// replaces that box's value.
// An option of a group that has the keys is the group's chosen option, as Tab makes it: Space
// there keeps the user's choice, and an unchosen option with the keys would take it. Every window
// as it opens, and each page of its tabs shown by a click.
TEST_F(KeyRulesTest, AWindowOrPageThatStartsOnAnOptionStartsOnTheChosenOne)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int options = 0;
    const auto check = [&options](const char* when) {
        const auto* option = qobject_cast<const QRadioButton*>(QApplication::focusWidget());
        if (!option)
            return;
        ++options;
        bool chosenElsewhere = false;
        if (option->parentWidget())
            for (const QRadioButton* other : option->parentWidget()->findChildren<QRadioButton*>(
                     QString(), Qt::FindDirectChildrenOnly))
                chosenElsewhere = chosenElsewhere || (other != option && other->isChecked());
        EXPECT_TRUE(option->isChecked() || !chosenElsewhere)
            << when << ": the keys on the unchosen option " << Name(option);
    };
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        if (!form->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            MakeActive(form);
        check("as it opens");
        for (const QPointer<QTabWidget>& tabs : SwitchedTabControls(form))
            for (int n = 0; n < tabs->count() && tabs; ++n) {
                const int to = TabAfter(tabs, 1);
                const QTabBar* bar = tabs->tabBar();
                if (to < 0 || !bar->rect().contains(bar->tabRect(to).center()))
                    break;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, bar->tabRect(to).center());
                Settle();
                check(("tab " + std::to_string(to) + " shown").c_str());
            }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
    EXPECT_GT(options, 0);
}

// What the user sees of a window: a window of the document area shows through its sub-window.
bool ShownNow(const QPointer<QWidget>& form)
{
    if (!form)
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return sub ? sub->isVisible() && form->isVisible() : form->isVisible();
}

// Shows the pages of the tab controls around a control of a window, as the user reaches it.
void ShowPagesAround(QWidget* control)
{
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (!parent || !qobject_cast<QStackedWidget*>(parent))
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget()))
            if (const int page = tabs->indexOf(child); page >= 0 && tabs->isTabEnabled(page))
                tabs->setCurrentIndex(page);
    }
    Settle();
}

// An open drop-down list owns Escape, in every window: Escape with the list open closes the list
// alone (the choice as it was, the window still shown), and the next Escape closes the window
// where Escape closes it.
TEST_F(KeyRulesTest, EscapeInAnOpenListClosesTheListAloneInEveryWindow)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    int lists = 0;
    int closed = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString());
        // The stage keeps these open under the others.
        const bool kept
            = entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot");
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        std::vector<QPointer<QComboBox>> combos;
        for (QComboBox* combo : form->findChildren<QComboBox*>())
            if (OwnWindow(combo) == form.data())
                combos.emplace_back(combo);
        int opened = 0;
        for (const QPointer<QComboBox>& combo : combos) {
            if (!combo)
                continue;
            ShowPagesAround(combo);
            if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0) {
                continue;
            }
            SCOPED_TRACE(Name(combo));
            // The list opened by its key and by a click on it.
            for (const bool byClick : { false, true }) {
                SCOPED_TRACE(byClick ? "opened by a click" : "opened by Alt+Down");
                if (!combo || !ShownNow(form))
                    break;
                MakeActive(form);
                combo->setFocus(Qt::MouseFocusReason);
                const int chosen = combo->currentIndex();
                if (byClick) {
                    // On its arrow, which opens a list the user may also type into.
                    QStyleOptionComboBox option;
                    option.initFrom(combo);
                    option.editable = combo->isEditable();
                    const QRect arrow = combo->style()->subControlRect(
                        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
                    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
                } else
                    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
                Settle();
                QWidget* popup = QApplication::activePopupWidget();
                if (!popup) {
                    ADD_FAILURE() << "the list did not open";
                    continue;
                }
                opened += byClick ? 0 : 1;
                QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
                Settle();
                EXPECT_FALSE(QApplication::activePopupWidget()) << "the list is open still";
                if (!ShownNow(form)) {
                    ADD_FAILURE() << "Escape in the open list closed the window";
                    break;
                }
                EXPECT_EQ(combo->currentIndex(), chosen);
                stage.Services().Messages->Messages.clear();
            }
            if (!ShownNow(form))
                break;
        }
        if (opened > 0) {
            ++windows;
            lists += opened;
        }
        if (opened > 0 && ShownNow(form) && !kept && EscapeClosesIt(entry.Name)) {
            QWidget* keys = QApplication::focusWidget();
            QTest::keyClick(
                keys && OwnWindow(keys) == form.data() ? keys : form.data(), Qt::Key_Escape);
            Settle();
            ++closed;
            EXPECT_FALSE(ShownNow(form)) << "the next Escape did not close it";
        }
        if (form && !kept)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(windows, 20);
    EXPECT_GE(lists, 40);
    EXPECT_GE(closed, 10);
}

// The option groups of a window: the options of an exclusive button group, or the options of one
// parent that exclude each other, each group in the order of its options.
std::vector<std::vector<QPointer<QRadioButton>>> OptionGroupsOf(QWidget* form)
{
    std::vector<const QObject*> keys;
    std::vector<std::vector<QPointer<QRadioButton>>> groups;
    for (QRadioButton* option : form->findChildren<QRadioButton*>()) {
        if (OwnWindow(option) != form)
            continue;
        const QObject* key = nullptr;
        if (const QButtonGroup* group = option->group())
            key = group->exclusive() ? group : nullptr;
        else if (option->autoExclusive())
            key = option->parentWidget();
        if (!key)
            continue;
        const auto at = std::ranges::find(keys, key);
        if (at == keys.end()) {
            keys.push_back(key);
            groups.push_back({ option });
        } else {
            groups[static_cast<size_t>(at - keys.begin())].emplace_back(option);
        }
    }
    std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
    return groups;
}

// Whether Tab on the control moves the keys on: a table or a text that takes Tab keeps it.
bool PassesTab(const QWidget* w)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return !view->tabKeyNavigation();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->tabChangesFocus() || plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->tabChangesFocus() || rich->isReadOnly();
    return true;
}

// Tab into an option group lands on its chosen option, from the control before it (Tab) and the
// control after it (Shift+Tab), in every window, and the next Tab leaves the group: Space there
// keeps the user's choice, where on another option it would change it.
TEST_F(KeyRulesTest, TabIntoAnOptionGroupLandsOnItsChosenOptionInEveryWindow)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    int groups = 0;
    int entries = 0;
    // Every window as the registry opens it, then the test conditions once more with every
    // treatment offered (the test has recovery drawdowns too).
    std::vector<std::pair<const FormEntry*, bool>> openings;
    for (const FormEntry* entry : EveryOpening())
        if (entry->Name != QLatin1String("MF") && entry->Name != QLatin1String("F_plot"))
            openings.emplace_back(entry, false);
    for (const FormEntry& entry : Forms())
        if (entry.Name == QLatin1String("F_type"))
            openings.emplace_back(&entry, true);
    for (const auto& [opened, withRecovery] : openings) {
        const FormEntry& entry = *opened;
        if (withRecovery)
            std::filesystem::copy_file(std::filesystem::path(stage.TestFolder()) / "dd_p.at",
                std::filesystem::path(stage.TestFolder()) / "dd_r.at",
                std::filesystem::copy_options::overwrite_existing);
        int walked = 0;
        // Each group and each way into it in the window opened anew: an option that had the keys
        // once (the control Tab starts from, or the next Tab's landing) is no longer the
        // toolkit's first choice in its group.
        for (const bool forward : { true, false }) {
            const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
            int reached = 0;
            for (size_t g = 0;; ++g) {
                SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString()
                    + (withRecovery ? " with recovery data" : "")
                    + (forward ? ", Tab" : ", Shift+Tab"));
                const auto before = ShownWindows();
                const QPointer<QWidget> form = entry.Open(stage);
                if (!form) {
                    ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                    CloseWindowsSince(before);
                    break;
                }
                const auto closeIt = [&] {
                    if (form)
                        CloseForm(entry, form.data());
                    CloseWindowsSince(before);
                    stage.Services().Messages->Messages.clear();
                    SettleAndDelete();
                };
                const auto groupsOf = OptionGroupsOf(form);
                if (g >= groupsOf.size()) {
                    closeIt();
                    break;
                }
                const auto& group = groupsOf[g];
                ShowPagesAround(group.front());
                QRadioButton* chosen = nullptr;
                for (const QPointer<QRadioButton>& option : group)
                    if (option && option->isChecked())
                        chosen = option;
                if (!chosen || !chosen->isVisible() || !chosen->isEnabled()) {
                    closeIt();
                    continue;
                }
                SCOPED_TRACE(Name(chosen));
                const auto inGroup = [&group](const QWidget* w) {
                    return std::ranges::find(group, w) != group.end();
                };
                // The Tab stop before the group (for Tab) or after it (for Shift+Tab).
                QPointer<QWidget> from;
                for (QWidget* w
                     = forward ? chosen->previousInFocusChain() : chosen->nextInFocusChain();
                     w && w != chosen;
                     w = forward ? w->previousInFocusChain() : w->nextInFocusChain())
                    if (OwnWindow(w) == form.data() && !inGroup(w)
                        && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
                        && w->isEnabled()) {
                        from = w;
                        break;
                    }
                if (from && PassesTab(from)) {
                    MakeActive(form);
                    from->setFocus(Qt::MouseFocusReason);
                    Settle();
                    stage.Services().Messages->Messages.clear();
                }
                if (!from || !PassesTab(from) || QApplication::focusWidget() != from.data()) {
                    closeIt();
                    continue;
                }
                QTest::keyClick(from, key);
                Settle();
                stage.Services().Messages->Messages.clear();
                ++entries;
                ++reached;
                QWidget* now = QApplication::focusWidget();
                EXPECT_EQ(Name(now), Name(chosen)) << "from " << Name(from);
                if (now == chosen) {
                    // An arrow moves the choice within the group and Space keeps it; the next
                    // Tab leaves the group from the option chosen last. A window whose choice
                    // sends the keys on (to the box the choice asks for) has done so by then.
                    QPointer<QRadioButton> on = chosen;
                    QTest::keyClick(on, forward ? Qt::Key_Down : Qt::Key_Up);
                    Settle();
                    stage.Services().Messages->Messages.clear();
                    auto* moved = qobject_cast<QRadioButton*>(QApplication::focusWidget());
                    if (moved && inGroup(moved)) {
                        EXPECT_TRUE(moved->isChecked())
                            << Name(moved) << " has the keys but is not chosen";
                        on = moved;
                    }
                    if (on && form && QApplication::focusWidget() == on.data()) {
                        QTest::keyClick(on, Qt::Key_Space);
                        Settle();
                        stage.Services().Messages->Messages.clear();
                        if (on) {
                            EXPECT_TRUE(on->isChecked()) << Name(on) << " lost its choice";
                        }
                    }
                    if (on && form && QApplication::focusWidget() == on.data()) {
                        QTest::keyClick(on, key);
                        Settle();
                        stage.Services().Messages->Messages.clear();
                        EXPECT_FALSE(inGroup(QApplication::focusWidget()))
                            << "the next key stayed in the group, on " << Focus();
                    }
                }
                closeIt();
            }
            walked = std::max(walked, reached);
        }
        if (walked > 0) {
            ++windows;
            groups += walked;
        }
    }
    EXPECT_GE(windows, 20);
    EXPECT_GE(groups, 32);
    EXPECT_GE(entries, 60);
}

TEST_F(KeyRulesTest, EveryPageShownAgainStartsInItsFirstBoxWhateverWasUsedOnIt)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int openings = 0;
    int pages = 0;
    int digits = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        for (const bool byClick : { true, false }) {
            SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString()
                + (byClick ? " back by a click" : " back by Ctrl+Tab, Ctrl+Shift+Tab"));
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            if (!form) {
                ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                CloseWindowsSince(before);
                continue;
            }
            const std::vector<QPointer<QTabWidget>> controls = SwitchedTabControls(form);
            // The page shown by the window's opening starts in its first box too, unless the
            // window's design names the control it opens with.
            const KeyContract* contract = KeyContractOf(entry.Name);
            if (byClick && !(contract && *contract->FocusOnOpening)) {
                MakeActive(form);
                QWidget* focus = QApplication::focusWidget();
                for (const QPointer<QTabWidget>& tabs : controls)
                    if (QWidget* first = FirstBoxOf(tabs); first && TakesText(first) && focus
                        && tabs->currentWidget()->isAncestorOf(focus)) {
                        ++openings;
                        EXPECT_EQ(Name(focus), Name(first)) << "as it opens";
                    }
            }
            for (const QPointer<QTabWidget>& tabs : controls) {
                for (int page = 0; form && tabs && tabs->isVisible() && page < tabs->count();
                     ++page) {
                    if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
                        continue;
                    MakeActive(form);
                    tabs->setCurrentIndex(page);
                    Settle();
                    const QPointer<QWidget> first = FirstBoxOf(tabs);
                    if (!first || !TakesText(first))
                        continue;
                    const std::vector<QWidget*> working = WorkingControlsOf(tabs);
                    QPointer<QWidget> used;
                    for (QWidget* w : working)
                        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
                            used = w;
                    if (!used)
                        for (QWidget* w : working)
                            if (TypedInto(w))
                                used = w;
                    if (!used)
                        continue;
                    SCOPED_TRACE("tab " + std::to_string(page) + ", " + Name(used) + " used");
                    UseByAClick(used);
                    stage.Services().Messages->Messages.clear();
                    if (!form || !tabs || tabs->currentIndex() != page)
                        continue;
                    const int other = TabAfter(tabs, 1);
                    QTabBar* bar = tabs->tabBar();
                    const auto keys = [&form]() -> QWidget* {
                        QWidget* focus = QApplication::focusWidget();
                        return focus && OwnWindow(focus) == form ? focus : form.data();
                    };
                    if (byClick) {
                        if (!bar->rect().contains(bar->tabRect(other).center())
                            || !bar->rect().contains(bar->tabRect(page).center()))
                            continue;
                        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
                        Settle();
                        if (!form || !tabs)
                            break;
                        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
                    } else {
                        QTest::keyClick(keys(), Qt::Key_Tab, Qt::ControlModifier);
                        Settle();
                        if (!form || !tabs)
                            break;
                        QTest::keyClick(
                            keys(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                    }
                    Settle();
                    stage.Services().Messages->Messages.clear();
                    if (!form || !tabs || !first)
                        break;
                    ASSERT_EQ(tabs->currentIndex(), page);
                    ++pages;
                    QWidget* now = QApplication::focusWidget();
                    EXPECT_EQ(Name(now), Name(first));
                    QLineEdit* box = TypedInto(now);
                    if (now != first || !box)
                        continue;
                    ++digits;
                    const QString old = box->text();
                    QTest::keyClicks(now, QStringLiteral("1"));
                    EXPECT_EQ(box->text().toStdString(), "1")
                        << "1 typed into " << Name(now) << " showing \"" << old.toStdString()
                        << "\"";
                    stage.Services().Messages->Messages.clear();
                }
            }
            if (form)
                CloseForm(entry, form.data());
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
            if (controls.empty())
                break;
        }
    }
    EXPECT_GE(openings, 20);
    EXPECT_GE(pages, 150);
    EXPECT_GE(digits, 120);
}

// The pages users met starting on a list, a drop-down or the box used last: each shown again by
// each route after its control was used takes a digit typed at once into its first box, and the
// control used keeps its value.
TEST_F(KeyRulesTest, APageShownAgainTakesADigitIntoItsFirstBoxNotTheControlUsedOnIt)
{
    enum class Route { ClickAndBack, CtrlTabAndBack, CtrlPgDnAndBack, ReopenedAfterEnter };
    struct Case
    {
        const char* Form;
        int Page;
        const char* Used; // clicked (a drop-down's list closed with Enter) or typed into
        const char* Typed; // typed into the control used, selected whole
        const char* First;
        std::vector<Route> Routes;
    };
    const Case cases[] = {
        { "F_fsteadyH", 3, "Cmb_n_4", "", "T_Q_4",
            { Route::ClickAndBack, Route::CtrlTabAndBack, Route::CtrlPgDnAndBack } },
        { "F_fTrans", 3, "T_sRrc", "0.2", "T_sRt",
            { Route::ClickAndBack, Route::CtrlTabAndBack, Route::CtrlPgDnAndBack } },
        { "F_auto", 0, "T_step", "55", "T_start", { Route::ClickAndBack, Route::CtrlTabAndBack } },
        { "F_opt3D", 0, "Cmb_style", "", "T_Angle",
            { Route::ClickAndBack, Route::CtrlTabAndBack, Route::ReopenedAfterEnter } },
    };
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    for (const Case& c : cases) {
        const auto entry = std::ranges::find_if(
            Forms(), [&c](const FormEntry& e) { return e.Name == QLatin1String(c.Form); });
        ASSERT_NE(entry, Forms().end()) << c.Form;
        for (const Route route : c.Routes) {
            SCOPED_TRACE(std::string(c.Form) + " route " + std::to_string(int(route)));
            const auto before = ShownWindows();
            QPointer<QWidget> form = entry->Open(stage);
            ASSERT_TRUE(form) << ShownForms().toStdString();
            MakeActive(form);
            QPointer<QTabWidget> tabs = form->findChild<QTabWidget*>();
            ASSERT_TRUE(tabs);
            QTest::mouseClick(
                tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(c.Page).center());
            Settle();
            ASSERT_EQ(tabs->currentIndex(), c.Page);
            QPointer<QLineEdit> first = form->findChild<QLineEdit*>(QLatin1String(c.First));
            QPointer<QWidget> used = form->findChild<QWidget*>(QLatin1String(c.Used));
            ASSERT_TRUE(first && used);
            if (route == Route::ReopenedAfterEnter) {
                // The window opens on the page as it shows.
                EXPECT_EQ(Name(QApplication::focusWidget()), Name(first)) << "at the opening";
            }
            // The control used: a drop-down's list opened by a click and closed by Enter, or a
            // box clicked into and typed into.
            QTest::mouseClick(used, Qt::LeftButton, {}, used->rect().center());
            Settle();
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
                Settle();
            }
            ASSERT_EQ(QApplication::focusWidget(), used.data()) << Focus();
            if (*c.Typed) {
                QTest::keyClick(used, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(used, QLatin1String(c.Typed));
            }
            QPointer<QComboBox> combo = qobject_cast<QComboBox*>(used);
            const int choice = combo ? combo->currentIndex() : -1;
            const QString usedText = combo ? QString() : qobject_cast<QLineEdit*>(used)->text();
            QTabBar* bar = tabs->tabBar();
            const int other = (c.Page + 1) % tabs->count();
            switch (route) {
            case Route::ClickAndBack:
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
                Settle();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.Page).center());
                break;
            case Route::CtrlTabAndBack:
                QTest::keyClick(used, Qt::Key_Tab, Qt::ControlModifier);
                Settle();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Route::CtrlPgDnAndBack:
                QTest::keyClick(used, Qt::Key_PageDown, Qt::ControlModifier);
                Settle();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
                break;
            case Route::ReopenedAfterEnter:
                QTest::keyClick(used, Qt::Key_Return);
                Settle();
                ASSERT_FALSE(form->isVisible()) << "Enter did not close it";
                form = entry->Open(stage);
                ASSERT_TRUE(form);
                MakeActive(form);
                // A window kept between openings is the same one again.
                tabs = form->findChild<QTabWidget*>();
                first = form->findChild<QLineEdit*>(QLatin1String(c.First));
                used = form->findChild<QWidget*>(QLatin1String(c.Used));
                combo = qobject_cast<QComboBox*>(used);
                ASSERT_TRUE(tabs && first && used);
                break;
            }
            Settle();
            ASSERT_TRUE(form && form->isVisible());
            ASSERT_EQ(tabs->currentIndex(), c.Page);
            EXPECT_EQ(Name(QApplication::focusWidget()), Name(first));
            QTest::keyClicks(
                QApplication::focusWidget() ? QApplication::focusWidget() : form.data(),
                QStringLiteral("4"));
            EXPECT_EQ(first->text(), QStringLiteral("4"));
            if (combo) {
                EXPECT_EQ(combo->currentIndex(), choice) << "the digit changed the choice";
            } else {
                EXPECT_EQ(qobject_cast<QLineEdit*>(used)->text(), usedText);
            }
            if (entry->Name == QLatin1String("F_auto")) {
                // The values typed are the ones the dialog keeps for the next search.
                QTest::mouseClick(
                    form->findChild<QPushButton*>(QStringLiteral("C_close")), Qt::LeftButton);
                SettleAndDelete();
                std::ifstream file(stage.TestFolder() + "mls.at", std::ios::binary);
                const std::string kept((std::istreambuf_iterator<char>(file)), {});
                EXPECT_EQ(kept, "4,55,10\r\n");
            }
            if (form)
                CloseForm(*entry, form.data());
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
        }
    }
}

// Every registered window with one tab control switches it by the keys from its buttons too, as
// from its pages: a window that opens with the keys on a button (its shown tab holding nothing
// to type into) is not left without a way to its other tabs.
TEST_F(KeyRulesTest, TheTabsOfAWindowSwitchByTheKeysFromItsButtons)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString() + " " + entry.State.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        std::vector<QTabWidget*> controls;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
            if (OwnWindow(tabs) == form && tabs->isVisible())
                controls.push_back(tabs);
        QPushButton* button = nullptr;
        if (controls.size() == 1 && TabAfter(controls.front(), 1) >= 0)
            for (QPushButton* b : form->findChildren<QPushButton*>())
                if (OwnWindow(b) == form && b->isVisible() && b->isEnabled()
                    && !controls.front()->isAncestorOf(b) && (b->focusPolicy() & Qt::TabFocus)) {
                    button = b;
                    break;
                }
        if (button) {
            ++windows;
            QTabWidget* tabs = controls.front();
            MakeActive(form);
            button->setFocus(Qt::TabFocusReason);
            Settle();
            const int from = tabs->currentIndex();
            const int to = TabAfter(tabs, 1);
            QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
            Settle();
            EXPECT_EQ(tabs->currentIndex(), to) << "Ctrl+Tab from " << Name(button);
            QWidget* keys = QApplication::focusWidget();
            // The keys went into the new page, where a digit typed at once replaces the value of
            // its first box.
            const bool boxes = std::ranges::any_of(
                tabs->currentWidget()->findChildren<QLineEdit*>(), [](const QLineEdit* line) {
                    return line->isVisible() && line->isEnabled() && !line->isReadOnly()
                        && (line->focusPolicy() & Qt::TabFocus);
                });
            if (boxes) {
                EXPECT_TRUE(keys && tabs->currentWidget()->isAncestorOf(keys))
                    << "the keys stayed on " << Name(keys);
                if (auto* line = qobject_cast<QLineEdit*>(keys); line && !line->isReadOnly()) {
                    QTest::keyClick(line, Qt::Key_7);
                    EXPECT_EQ(line->text(), QStringLiteral("7")) << Name(line);
                    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
                }
            }
            QTest::keyClick(keys ? keys : form.data(), Qt::Key_PageUp, Qt::ControlModifier);
            Settle();
            EXPECT_EQ(tabs->currentIndex(), from) << "Ctrl+PgUp back";
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(windows, 15);
}

// Every registered window with tabs, the keys on a button beside its tab control (where a click
// on it leaves them: Apply, or Help... and Load... once their windows closed): each tab shown by a
// click on it, or by the switching keys where the window has one tab control, takes the keys into
// the first box of its page, where a digit typed at once replaces the value.
TEST_F(KeyRulesTest, ATabShownWithTheKeysOnAButtonBesideTheTabsTakesThemIntoItsFirstBox)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    int windows = 0;
    int boxes = 0;
    for (const FormEntry* opening : EveryOpening()) {
        const FormEntry& entry = *opening;
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        for (const TabWay way : { TabWay::Click, TabWay::CtrlTab, TabWay::CtrlShiftTab,
                 TabWay::CtrlPgDn, TabWay::CtrlPgUp }) {
            SCOPED_TRACE(
                entry.Name.toStdString() + " " + entry.State.toStdString() + " by " + WayName(way));
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            if (!form) {
                ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                CloseWindowsSince(before);
                continue;
            }
            const std::vector<QPointer<QTabWidget>> controls = SwitchedTabControls(form);
            // The keys switch the tabs from a button beside them where the window has one tab
            // control.
            const bool walked = way == TabWay::Click ? !controls.empty() : controls.size() == 1;
            if (walked && way == TabWay::Click)
                ++windows;
            for (const QPointer<QTabWidget>& tabs : walked ? controls : decltype(controls) {}) {
                if (!form || !tabs || !tabs->isVisible())
                    break;
                SCOPED_TRACE(tabs->objectName().toStdString());
                QPushButton* button = nullptr;
                for (QPushButton* b : form->findChildren<QPushButton*>())
                    if (OwnWindow(b) == form && b->isVisible() && b->isEnabled()
                        && !tabs->isAncestorOf(b) && (b->focusPolicy() & Qt::ClickFocus)) {
                        button = b;
                        if (b->objectName() == QLatin1String("C_apply")
                            || b->objectName() == QLatin1String("C_help"))
                            break;
                    }
                if (!button)
                    continue;
                MakeActive(form);
                const int step = GoesBack(way) ? -1 : 1;
                for (int n = 0; n < tabs->count() && form && tabs && button; ++n) {
                    const int to = TabAfter(tabs, step);
                    if (to < 0)
                        break;
                    // A box whose value it refuses keeps the keys (the digit was taken back).
                    button->setFocus(Qt::MouseFocusReason);
                    Settle();
                    if (!form || !button || QApplication::focusWidget() != button)
                        break;
                    QTabBar* bar = tabs->tabBar();
                    switch (way) {
                    case TabWay::Click:
                        // A tab the strip scrolled away is passed over.
                        if (!bar->rect().contains(bar->tabRect(to).center())) {
                            tabs->setCurrentIndex(to);
                            continue;
                        }
                        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(to).center());
                        break;
                    case TabWay::CtrlTab:
                        QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier);
                        break;
                    case TabWay::CtrlShiftTab:
                        QTest::keyClick(
                            button, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                        break;
                    case TabWay::CtrlPgDn:
                        QTest::keyClick(button, Qt::Key_PageDown, Qt::ControlModifier);
                        break;
                    case TabWay::CtrlPgUp:
                        QTest::keyClick(button, Qt::Key_PageUp, Qt::ControlModifier);
                        break;
                    }
                    Settle();
                    if (!form || !tabs || !button)
                        break;
                    ASSERT_EQ(tabs->currentIndex(), to);
                    QWidget* first = FirstBoxOf(tabs);
                    if (!first)
                        continue;
                    QWidget* now = QApplication::focusWidget();
                    EXPECT_EQ(Name(now), Name(first))
                        << "tab " << to << " shown with the keys on " << Name(button);
                    QLineEdit* box = TypedInto(now);
                    if (now != first || !box)
                        continue;
                    ++boxes;
                    const QString old = box->text();
                    QTest::keyClicks(now, QStringLiteral("1"));
                    EXPECT_EQ(box->text().toStdString(), "1")
                        << "tab " << to << ": 1 typed into " << Name(now) << " showing \""
                        << old.toStdString() << "\"";
                    QTest::keyClick(now, Qt::Key_Z, Qt::ControlModifier);
                    stage.Services().Messages->Messages.clear();
                }
            }
            if (form)
                CloseForm(entry, form.data());
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
            if (controls.empty())
                break;
        }
    }
    EXPECT_GE(windows, 30);
    EXPECT_GE(boxes, 200);
}

// Every window of the document area opened from the main window's menu while the data table
// beside the area had the keys gives them back to the table as it closes, not to whichever
// window of the area the area activates next.
TEST_F(KeyRulesTest, ADocumentAreaWindowGivesTheKeysBackToTheDataTableItWasOpenedFrom)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.RefuseDisabledCommands(false);
    auto* grid = stage.Main().findChild<QTableView*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(grid);
    int walked = 0;
    for (const FormEntry& entry : Forms()) {
        if (!entry.Opener.isEmpty() || entry.Name == QLatin1String("MF")
            || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        MakeActive(&stage.Main());
        if (!grid->isVisible() || !grid->isEnabled())
            continue;
        grid->setFocus(Qt::MouseFocusReason);
        Settle();
        if (QApplication::focusWidget() != grid)
            continue;
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form || !qobject_cast<QMdiSubWindow*>(form->parentWidget())
            || !form->isAncestorOf(QApplication::focusWidget())) {
            if (form)
                CloseForm(entry, form.data());
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
            SettleAndDelete();
            continue;
        }
        ++walked;
        CloseForm(entry, form.data());
        SettleAndDelete();
        EXPECT_EQ(QApplication::focusWidget(), grid)
            << "the keys did not go back to the data table but to " << Focus();
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
        SettleAndDelete();
    }
    EXPECT_GE(walked, 10);
}

// A box the user clicked into and typed in, whose window gets the keys back: after a window opened
// over it (the drainage parameters) closes, and after the window was made active again (a restore,
// the user back from another window). Coming back to a window is no entry into its box: nothing is
// selected, the caret is where the user left it and the next digit joins the text. Tab and
// Shift+Tab, which do enter the box, still select its text.
TEST_F(KeyRulesTest, ABoxWhoseWindowGetsTheKeysBackIsAsTheUserLeftIt)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.Trigger("Mrun_dm");
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_TRUE(dialog);
    dialog->findChild<QTabWidget*>(QStringLiteral("SSTab"))->setCurrentIndex(2);
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("T_Moench(0)"));
    ASSERT_TRUE(box && box->isVisible());
    QWidget other(nullptr, Qt::Dialog);
    other.setObjectName(QStringLiteral("Other"));
    other.resize(200, 100);
    struct Case
    {
        const char* How;
        std::function<void()> AwayAndBack;
    };
    const Case cases[] = {
        { "a window opened over it closed",
            [&] {
                stage.Click(dialog, "C_DrainageParam");
                QWidget* above = QApplication::activeWindow();
                ASSERT_TRUE(above && above != dialog) << Active();
                QTest::keyClick(
                    above->focusWidget() ? above->focusWidget() : above, Qt::Key_Escape);
                SettleAndDelete();
            } },
        { "its window made active again",
            [&] {
                other.show();
                other.activateWindow();
                Settle();
                ASSERT_EQ(QApplication::activeWindow(), &other) << Active();
                dialog->activateWindow();
                Settle();
            } },
    };
    const QString designed = box->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        MakeActive(dialog);
        box->setText(designed);
        // A click at the end of the value, a digit taken back and another typed.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box) << Focus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("7"));
        const QString typed = box->text();
        ASSERT_FALSE(box->hasSelectedText());
        ASSERT_NO_FATAL_FAILURE(c.AwayAndBack());
        ASSERT_EQ(QApplication::activeWindow(), dialog.data()) << Active();
        ASSERT_EQ(QApplication::focusWidget(), box) << Focus();
        EXPECT_EQ(box->text().toStdString(), typed.toStdString());
        EXPECT_EQ(box->selectedText().toStdString(), "");
        EXPECT_EQ(box->cursorPosition(), typed.size());
        QTest::keyClicks(box, QStringLiteral("5"));
        EXPECT_EQ(box->text().toStdString(), (typed + QLatin1Char('5')).toStdString());
        // Entered afresh from the keyboard, the box selects its whole text.
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), box) << Focus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), box) << Focus();
        EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString());
        Settle();
        stage.Services().Messages->Messages.clear();
    }
    other.hide();
    CloseForm(dialog);
}

// The grid-run window steps aside for the map as "Mesh..." shows a layer there, and the map's
// grid button brings it back: whichever tab it was left on, the keys are in that tab's first
// control the user works in (a box with its text selected, ready for a digit), never on Run,
// which Enter would press again, nor on the button that hid it.
TEST_F(KeyRulesTest, TheGridRunWindowBroughtBackByTheGridButtonStartsInTheFirstBoxOfItsTab)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* map = stage.Model();
    ASSERT_TRUE(map);
    ASSERT_TRUE(RunTheModelsGrid(*map));
    const QPointer<QWidget> run = map->GridRunWindow();
    ASSERT_TRUE(run);
    auto* tabs = run->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    auto* mesh = run->findChild<QPushButton*>(QStringLiteral("C_mesh"));
    auto* gridButton = map->findChild<QAbstractButton*>(QStringLiteral("C_post"));
    ASSERT_TRUE(tabs && mesh && gridButton);
    ASSERT_TRUE(mesh->isEnabled());
    struct Case
    {
        int Tab;
        const char* First;
    };
    // The results page has no box: its time list is where the user goes on.
    const Case cases[] = { { 1, "T_nx" }, { 0, "Lst_time" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.First);
        MakeActive(run);
        QTest::mouseClick(
            tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(c.Tab).center());
        Settle();
        ASSERT_EQ(tabs->currentIndex(), c.Tab);
        QTest::mouseClick(mesh, Qt::LeftButton);
        Settle();
        ASSERT_TRUE(run && !run->isVisible()) << "Mesh... did not hand the map the keys";
        QTest::mouseClick(gridButton, Qt::LeftButton);
        Settle();
        ASSERT_TRUE(run && run->isVisible()) << "the grid button did not bring it back";
        EXPECT_EQ(QApplication::activeWindow(), run->window()) << Active();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(Name(focus), Name(run->findChild<QWidget*>(QLatin1String(c.First))));
        if (auto* box = qobject_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString());
            QTest::keyClicks(box, QStringLiteral("7"));
            EXPECT_EQ(box->text().toStdString(), "7");
            emit box->editingFinished();
            Settle();
        }
    }
    run->close();
    SettleAndDelete();
}

// The matching dialog hidden for a limit pick on the plot and shown again: the help window read
// beside it belongs to it again, so that it stays above it and a click into it takes the keys.
TEST_F(KeyRulesTest, HelpBesideTheMatchingDialogBelongsToItAfterALimitPick)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.Trigger("Mrun_dm");
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_TRUE(dialog);
    auto* graph = stage.Main().findChild<F_plot*>();
    ASSERT_TRUE(graph);
    const auto helpShown = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<platform::HelpWindow*>(w) && w->isVisible())
                return w;
        return nullptr;
    };
    // As the dialog's Help... asks for it (the stage's help service shows no window).
    platform::HelpWindow::Open(dialog, QUELMORA_RESOURCES, "quelmora_e", 2514);
    Settle();
    QWidget* help = helpShown();
    ASSERT_TRUE(help);
    ASSERT_EQ(help->windowHandle()->transientParent(), dialog->windowHandle());
    // The pick ended by Escape and by Enter on the plot.
    for (const int key : { plot::keys::Esc, plot::keys::Enter }) {
        SCOPED_TRACE(key);
        stage.Click(dialog, "C_limit(0)");
        ASSERT_FALSE(dialog->isVisible());
        int code = key;
        graph->KeyDown(code, 0);
        Settle();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(helpShown(), help);
        EXPECT_EQ(help->windowHandle()->transientParent(), dialog->windowHandle())
            << "the help window is no longer above the matching dialog";
        MakeActive(help);
        EXPECT_EQ(QApplication::activeWindow(), help) << "the keys are with " << Active();
        MakeActive(dialog);
    }
    help->close();
    SettleAndDelete();
    CloseForm(dialog);
}

// The drainage parameters asked for again after the user went back to the matching dialog: the
// open dialog comes up above the matching dialog with the keys, and a digit typed lands in it.
TEST_F(KeyRulesTest, DrainageParametersAskedForAgainTakeTheKeys)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    stage.Trigger("Mrun_dm");
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_podbor"));
    ASSERT_TRUE(dialog);
    stage.Click(dialog, "C_DrainageParam");
    const QPointer<QWidget> unsatur = ShownForm(QStringLiteral("F_unsatur"));
    ASSERT_TRUE(unsatur);
    EXPECT_EQ(unsatur->windowHandle()->transientParent(), dialog->windowHandle())
        << "not kept above the matching dialog";
    auto* box = unsatur->findChild<QLineEdit*>(QStringLiteral("T_ACC"));
    ASSERT_TRUE(box);
    MakeActive(dialog);
    ASSERT_EQ(QApplication::activeWindow(), dialog.data()) << Active();
    stage.Click(dialog, "C_DrainageParam");
    EXPECT_EQ(ShownForm(QStringLiteral("F_unsatur")), unsatur.data());
    ASSERT_EQ(QApplication::activeWindow(), unsatur.data()) << "the keys are with " << Active();
    ASSERT_EQ(QApplication::focusWidget(), box) << "the keys are with " << Focus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(box->text().toStdString(), "7");
    unsatur->close();
    SettleAndDelete();
    CloseForm(dialog);
}

// Over grid results the model's times and rate steps are shown, not changed: no typed digit,
// Backspace, Delete, double click or Shift+click conversion alters a cell of the wells dialog's
// time grid or of the rate-step table, while the arrows still move through the times, and Escape
// from the time grid closes the dialog as it does from its other controls.
TEST_F(KeyRulesTest, TimesAndRateStepsOverGridResultsTakeNoEditYetTheKeysStillMoveAndClose)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    F_amodel* map = stage.Model();
    ASSERT_TRUE(map);
    ASSERT_TRUE(RunTheModelsGrid(*map));
    ASSERT_EQ(map->L_buffer.toStdString(), "Mesh");
    QTest::mouseClick(map->findChild<QAbstractButton*>(QStringLiteral("C_well")), Qt::LeftButton);
    Settle();
    const QPointer<QWidget> wells = ShownForm(QStringLiteral("F_awell"));
    ASSERT_TRUE(wells);
    auto* tabs = wells->findChild<QTabWidget*>(QStringLiteral("SSTab"));
    const auto texts = [](const QTableView* grid) {
        std::vector<std::string> all;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                all.push_back(grid->model()->index(r, c).data().toString().toStdString());
        return all;
    };
    // A Shift+click on a cell, its conversion popup answered with a unit that changes the value.
    const auto shiftClick = [&stage](QTableView* grid, int row, int column) {
        stage.Services().Popups->Choices.assign(1, 2);
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
        stage.Services().Popups->Choices.clear();
        Settle();
    };

    // The rate steps of the first pumping well.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    stage.Click(wells, "C_vrate");
    const QPointer<QWidget> rates = ShownForm(QStringLiteral("F_aQstep"));
    ASSERT_TRUE(rates);
    auto* steps = rates->findChild<QTableView*>(QStringLiteral("MSFGrid"));
    const std::vector<std::string> stepsBefore = texts(steps);
    shiftClick(steps, 1, 1);
    shiftClick(steps, 1, 2);
    EXPECT_EQ(texts(steps), stepsBefore);
    MakeActive(rates);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SettleAndDelete();
    ASSERT_FALSE(rates && rates->isVisible()) << "Escape left the rate steps open";

    // The times.
    MakeActive(wells);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    auto* times = wells->findChild<QTableView*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(times);
    const std::vector<std::string> before = texts(times);
    // A double click opens no editor there either.
    QTest::mouseDClick(times->viewport(), Qt::LeftButton, {},
        times->visualRect(times->model()->index(1, 1)).center());
    ASSERT_EQ(QApplication::focusWidget(), times) << Focus();
    ASSERT_EQ(times->currentIndex().row(), 1);
    for (const auto key :
        { Qt::Key_9, Qt::Key_Period, Qt::Key_Minus, Qt::Key_Backspace, Qt::Key_Delete })
        QTest::keyClick(times, key);
    shiftClick(times, 1, 1);
    EXPECT_EQ(texts(times), before);
    QTest::keyClick(times, Qt::Key_Down);
    EXPECT_EQ(times->currentIndex().row(), 2) << "the arrows do not move through the times";
    QTest::keyClick(times, Qt::Key_Escape);
    SettleAndDelete();
    EXPECT_FALSE(wells && wells->isVisible()) << "Escape from the times left the dialog open";
    map->GridRunWindow()->close();
    SettleAndDelete();
}

// ---------------------------------------------------------------------------------------------
// A tool window that leaves the keys where they were

// The main plot with value reading's window just shown over it; the plot has the keys.
class ValueReadingTest : public KeyRulesTest
{
protected:
    void SetUp() override
    {
        stage = std::make_unique<FormStage>(true, QUELMORA_RESOURCES);
        F_plot* plot = stage->Main().PlotWindow();
        ASSERT_TRUE(plot);
        picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
        ASSERT_TRUE(picture);
        stage->Main().activateWindow();
        picture->setFocus(Qt::MouseFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), picture.data()) << Focus();
    }
    void TearDown() override
    {
        stage.reset();
        SettleAndDelete();
        KeyRulesTest::TearDown();
    }

    void OpenValueReading()
    {
        stage->Trigger("Mt_value");
        value = ShownForm(QStringLiteral("F_value"));
        ASSERT_TRUE(value);
    }

    // The keys are with the plot in the main window.
    void ExpectThePlotHasTheKeys()
    {
        EXPECT_EQ(QApplication::activeWindow(), &stage->Main()) << Active();
        EXPECT_EQ(QApplication::focusWidget(), picture.data()) << Focus();
    }

    std::unique_ptr<FormStage> stage;
    QPointer<QWidget> picture;
    QPointer<QWidget> value;
};

// The window manager makes the value window active as it maps it, and the program opens a window
// that takes the keys at that very moment (the plot's titles, which leave the main window
// enabled): the window the user works in is the main window, not
// the value window, and the keys go back there when the new window goes.
TEST_F(ValueReadingTest, AToolWindowTheManagerJustMadeActiveIsNoOpener)
{
    ASSERT_NO_FATAL_FAILURE(OpenValueReading());
    ExpectThePlotHasTheKeys();
    QPointer<QWidget> titles;
    new AtEvent(value, QEvent::WindowActivate, [&] {
        stage->Main().Item(QStringLiteral("Mt_title"))->trigger();
        titles = ShownForm(QStringLiteral("F_text"));
    });
    value->activateWindow();
    Settle();
    ASSERT_TRUE(titles);
    ASSERT_EQ(QApplication::activeWindow(), titles.data()) << Active();
    // Long after the value window's watch is over.
    QTest::qWait(2 * 1000);
    QTest::keyClick(titles->focusWidget() ? titles->focusWidget() : titles.data(), Qt::Key_Escape);
    SettleAndDelete();
    ASSERT_FALSE(titles && titles->isVisible()) << "Escape did not close the titles";
    ExpectThePlotHasTheKeys();
}

// The second in which a window manager's activation of the value window is undone counts from the
// window's first paint, not from its showing: a machine busy for longer than that between the
// two (a manager slow to map it) still has the keys come back to the plot.
TEST_F(ValueReadingTest, TheWatchOverAToolWindowBeginsAtItsFirstPaint)
{
    // The program busy right after the window is shown, before it is painted.
    class BusyAfterTheShow final : public QObject
    {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ShowToParent
                && watched->objectName() == QLatin1String("F_value")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                busy = true;
            }
            return false;
        }

    public:
        bool busy = false;
    } busy;
    qApp->installEventFilter(&busy);
    OpenValueReading();
    qApp->removeEventFilter(&busy);
    ASSERT_TRUE(value);
    ASSERT_TRUE(busy.busy);
    // Painted now; the manager makes it active.
    value->activateWindow();
    Settle();
    ExpectThePlotHasTheKeys();
}

// ---------------------------------------------------------------------------------------------
// The window on top of a held window is a shown one

// A window made for the test that holds the main window or another window; the window it holds
// comes first.
std::unique_ptr<QWidget> Holder(const char* name, QWidget* held)
{
    auto holder = std::make_unique<QWidget>(nullptr, Qt::Dialog);
    holder->setObjectName(QLatin1String(name));
    holder->resize(200, 100);
    if (held == platform::MainWindow())
        HoldMainWindow(holder.get());
    else
        SetWindowOwner(holder.get(), held);
    return holder;
}

// Two windows hold the main window; the later one is hidden for a while (which keeps its hold).
// The main window made active (a click on it, a restore) gives the keys to the one shown.
TEST_F(KeyRulesTest, TheHeldMainWindowGivesTheKeysToItsShownHolderNotAHiddenOne)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    const auto shown = Holder("ShownHolder", &stage.Main());
    shown->show();
    Settle();
    const auto hidden = Holder("HiddenHolder", &stage.Main());
    hidden->show();
    Settle();
    hidden->hide();
    Settle();
    ASSERT_FALSE(MainWindowEnabled()) << "a plain hide let go of the main window";
    stage.Main().activateWindow();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), shown.get()) << Active();
}

// The same with a window other than the main window: two windows hold it, the later one hidden.
// Made active, it gives the keys to the one shown.
TEST_F(KeyRulesTest, AHeldWindowGivesTheKeysToItsShownHolderNotAHiddenOne)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    auto held = std::make_unique<QWidget>(nullptr, Qt::Window);
    held->setObjectName(QStringLiteral("HeldWindow"));
    held->resize(400, 300);
    held->show();
    Settle();
    const auto shown = Holder("ShownHolder", held.get());
    held->setEnabled(false);
    shown->show();
    Settle();
    const auto hidden = Holder("HiddenHolder", held.get());
    hidden->show();
    Settle();
    hidden->hide();
    Settle();
    held->activateWindow();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), shown.get()) << Active();
}

} // namespace
