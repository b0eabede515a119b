// Where the keys go on a real desktop when the window manager moves them on its own: after a
// restore of the main window they come back to the window the user worked in, whatever the
// manager activates as it restores; a window whose activation the manager refused asks again; a
// window the user clicked away from right after it opened, even before the manager showed it, does
// not take the keys back.
#include "app/platform/appstate.h"
#include "app/platform/desktophints.h"
#include "app/platform/helpwindow.h"
#include "app/platform/services.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// The visible help window; null when none shows.
QWidget* ShownHelp()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<platform::HelpWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// Runs `step` once the program has shown a help window (its request to map it sent), at the first
// such showing after this object is made.
class OnceAHelpShows final : public QObject
{
public:
    explicit OnceAHelpShows(std::function<void(QWidget*)> step)
        : m_step(std::move(step))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_step
            && qobject_cast<platform::HelpWindow*>(watched)) {
            const QPointer<QWidget> help = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [help, step = std::exchange(m_step, {})] {
                if (help)
                    step(help);
            });
        }
        return false;
    }

private:
    std::function<void(QWidget*)> m_step;
};

class GiveBackTest : public DesktopTest
{
protected:
    // The program's own help windows, which the user opens beside a window.
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::ServiceSet real;
        real.Help = platform::DesktopServices().Help;
        services = std::make_unique<platform::ScopedServices>(real);
    }
    void TearDown() override
    {
        services.reset();
        DesktopTest::TearDown();
    }
    std::unique_ptr<platform::ScopedServices> services;

    // `beside` shown beside the main window, and `opened`, which the user opens from it by a
    // click on its button and closes: the keys are back with `beside`, its opener.
    void OpenAndCloseAWindowFrom(QWidget& beside, QWidget& opened)
    {
        beside.setObjectName(QStringLiteral("Beside"));
        beside.setGeometry(300, 300, 300, 200);
        auto* button = new QPushButton(QStringLiteral("Open"), &beside);
        button->setObjectName(QStringLiteral("C_open"));
        button->setGeometry(20, 20, 120, 30);
        opened.setObjectName(QStringLiteral("Opened"));
        opened.setGeometry(500, 400, 300, 200);
        QObject::connect(button, &QPushButton::clicked, &opened, [&opened] { opened.show(); });
        beside.show();
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&beside) && beside.isActiveWindow();
        })) << "the window did not take the keys; active: "
            << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(button, Uncovered(button));
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&opened) && opened.isActiveWindow();
        })) << "the window opened did not take the keys; active: "
            << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        opened.close();
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&beside) && beside.isActiveWindow();
        })) << "the keys did not go back; active: "
            << ActiveName();
    }

    // A click of the user into a control, which then has the keys.
    void WorkIn(QWidget* control)
    {
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(control, Uncovered(control));
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(control->window()) && QApplication::focusWidget() == control;
        })) << "the click left the keys with "
            << FocusName() << "; active: " << ActiveName();
    }

    // The quick calculator of a confined aquifer with its help open beside it, then the user
    // back in the calculator's transmissivity box, in the main window: that box.
    QWidget* CalculatorBesideItsHelp()
    {
        stage->Trigger("Mq_schem_conf");
        QWidget* calculator = ShownForm(QStringLiteral("F_fschem"));
        if (!calculator)
            return nullptr;
        auto* help = calculator->findChild<QWidget*>(QStringLiteral("C_help"));
        auto* box = calculator->findChild<QLineEdit*>(QStringLiteral("T_T"));
        if (!help || !box)
            return nullptr;
        // Opened by the calculator's own command, as its button gives it.
        stage->Click(calculator, "C_help");
        if (!dt::WaitFor([] { return ShownHelp() && dt::HoldsTheKeys(ShownHelp()); })) {
            ADD_FAILURE() << "the help did not open with the keys; active: " << ActiveName()
                          << (ShownHelp() ? " (it shows)" : " (it does not show)");
            return nullptr;
        }
        WorkIn(box);
        return HasFatalFailure() ? nullptr : box;
    }

    // The manager restores the main window; the keys are back in `control` once the manager has
    // done, and the next key the user types reaches it.
    void KeysBackAfterARestore(QWidget* control, int rounds = 2)
    {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
            // The window the program took for the one the user worked in, for the message.
            const QPointer<QWidget> givenTo = platform::WindowARestoreGivesTheKeysTo();
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(control->window()); }))
                << "after the restore the keys are with " << ActiveName()
                << "; the restore gave them back to "
                << (givenTo ? givenTo->objectName().toStdString() : std::string("no window"));
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::HoldsTheKeys(control->window()))
                << "the keys went on to " << ActiveName();
            EXPECT_TRUE(TypedKeyReaches(control)) << "the next key went to " << FocusName();
            // The user works on a while before the next minimise: longer than the manager's
            // activations of a minimise are taken for its own doing.
            if (round + 1 < rounds) {
                dt::Pause(2000);
                EXPECT_TRUE(dt::HoldsTheKeys(control->window()))
                    << "while the user worked on, the keys went to " << ActiveName();
            }
        }
    }
};

// Each kind of window the user may have worked in as the main window went: a window opened from
// a modal dialog and left open beside it, a window beside a dialog, the main window itself with
// a window of its own open beside it (a grid's companion, a calculator's help), a window that
// opened without the keys and that the user clicked into.
TEST_F(GiveBackTest, AfterARestoreTheWindowTheUserWorkedInHasTheKeys)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    struct Case
    {
        const char* name;
        // Opens the windows and works in one of them: the control the user worked in.
        std::function<QWidget*()> setUp;
    };
    // A window the registry opens, worked in at a control of its own.
    const auto opened = [&](const char* name) {
        return [this, name]() -> QWidget* {
            QWidget* form = Entry(name).Open(*stage);
            // The keys in it, as the manager and the toolkit both see them.
            if (!form || !dt::WaitFor([&] {
                    const QWidget* focus = QApplication::focusWidget();
                    return dt::HoldsTheKeys(form->window()) && focus
                        && focus->window() == form->window();
                }))
                return nullptr;
            const QList<QAbstractItemView*> tables = form->findChildren<QAbstractItemView*>();
            if (!tables.isEmpty()) {
                WorkIn(tables.first());
                return tables.first();
            }
            return QApplication::focusWidget();
        };
    };
    const Case cases[] = {
        { "variable rate beside the wells dialog", opened("F_aQstep") },
        { "recalculation beside the parameters", opened("F_acalc") },
        { "the grid beside its legend",
            [this]() -> QWidget* {
                auto* grid = qobject_cast<F_grid*>(Entry("F_grid").Open(*stage));
                auto* legend
                    = grid ? grid->findChild<QWidget*>(QStringLiteral("C_legenda")) : nullptr;
                if (!legend)
                    return nullptr;
                EXPECT_TRUE(dt::ManagerAnswered());
                ClickOn(legend);
                if (!dt::WaitFor([] {
                        QWidget* w = ShownForm(QStringLiteral("F_glegend"));
                        return w && dt::HoldsTheKeys(w);
                    }))
                    return nullptr;
                WorkIn(grid->P_mesh());
                return grid->P_mesh();
            } },
        { "a calculator beside its help", [this] { return CalculatorBesideItsHelp(); } },
        // A window that opens leaving the keys with the map, which the user then clicks into.
        { "the areal model's plot clicked into beside its map",
            [this]() -> QWidget* {
                QWidget* plot = Entry("F_aplot").Open(*stage);
                auto* tabs = plot ? plot->findChild<QTabWidget*>(QStringLiteral("SSTab")) : nullptr;
                if (!tabs)
                    return nullptr;
                EXPECT_TRUE(dt::ManagerAnswered());
                ClickOn(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
                if (!dt::WaitFor(
                        [&] { return dt::HoldsTheKeys(plot) && tabs->currentIndex() == 1; }))
                    return nullptr;
                return plot;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = ShownWindows();
        const QPointer<QWidget> control = c.setUp();
        ASSERT_TRUE(control) << "the set-up did not open; shown: " << ShownForms().toStdString()
                             << "; active: " << ActiveName();
        KeysBackAfterARestore(control);
        CloseWindowsSince(before);
        SettleAndDelete();
        if (HasFailure())
            return;
        dt::Restore(&Main());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    }
}

// The user clicks into a window of ours while another of ours has the keys: the keys are the
// clicked window's from the click on, whatever the other window's own asking and the manager's late
// activations would make of them, also where the click opens a list that holds the keyboard while
// it shows. Routes: a calculator in the main window clicked into while its help has the keys; a
// dialog of its own beside the main window, its drop-down list clicked while the main window has
// the keys. What the click opens takes the next Escape (the series plot, closed by it, gives the
// keys back to the button that opened it; an open list closes by it alone), and the window that
// had the keys stays open beside.
TEST_F(GiveBackTest, AClickBesideTheHelpGivesTheKeysToTheWindowClickedInto)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    struct Case
    {
        const char* Name;
        // Opens the window clicked into and gives the keys to another window: that window.
        std::function<QWidget*(QWidget*& form)> KeysElsewhere;
        const char* Control;
        // Whether what the click opened shows.
        std::function<bool()> Opened;
    };
    // The form the menu command opens, on the tab given (-1: as it opens), with its help opened by
    // a click on its help button: the help.
    const auto help = [this](const char* menu, const char* name, int tab) {
        return [this, menu, name, tab](QWidget*& form) -> QWidget* {
            stage->Trigger(menu);
            form = ShownForm(QString::fromLatin1(name));
            if (!form)
                return nullptr;
            if (tab >= 0) {
                auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("SSTab"));
                if (!tabs)
                    return nullptr;
                tabs->setCurrentIndex(tab);
            }
            auto* helpButton = form->findChild<QWidget*>(QStringLiteral("C_help"));
            if (!helpButton || !dt::WaitFor([&] { return dt::HoldsTheKeys(form->window()); })
                || !dt::ManagerAnswered())
                return nullptr;
            ClickOn(helpButton, Uncovered(helpButton));
            QPointer<QWidget> shown;
            if (!dt::WaitFor([&] { return (shown = ShownHelp()) && dt::HoldsTheKeys(shown); }))
                return nullptr;
            return shown;
        };
    };
    // The dialog the registry opens, then the user's click into the main window's status bar: the
    // main window.
    const auto besideTheMainWindow = [this](const char* name) {
        return [this, name](QWidget*& form) -> QWidget* {
            form = Entry(name).Open(*stage);
            if (!form || !dt::WaitFor([&] { return dt::HoldsTheKeys(form->window()); })
                || !dt::ManagerAnswered())
                return nullptr;
            auto* bar = Main().findChild<QStatusBar*>();
            if (!bar)
                return nullptr;
            ClickOn(bar, Uncovered(bar));
            if (!dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
                return nullptr;
            return &Main();
        };
    };
    const auto listOpen = [] { return QApplication::activePopupWidget() != nullptr; };
    const Case cases[] = {
        { "a calculator's button beside its help", help("Mq_schem_conf", "F_fschem", -1), "C_plot",
            [] {
                QWidget* plot = ShownForm(QStringLiteral("F_fplot"));
                const QWidget* focus = QApplication::focusWidget();
                return plot && Shown(plot) && focus && plot->isAncestorOf(focus);
            } },
        { "a calculator's list beside its help", help("Mq_Steady_Hetero", "F_fsteadyH", 2),
            "Cmb_teta_3", listOpen },
        { "a dialog's list beside the main window", besideTheMainWindow("F_text"), "Cmb_align",
            listOpen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto before = ShownWindows();
        QWidget* opened = nullptr;
        const QPointer<QWidget> beside = c.KeysElsewhere(opened);
        ASSERT_TRUE(beside && opened) << "the set-up did not open; active: " << ActiveName();
        const QPointer<QWidget> form = opened;
        const QPointer<QWidget> control = form->findChild<QWidget*>(QString::fromLatin1(c.Control));
        ASSERT_TRUE(control);
        QWidget* const clicked = control->window();
        ASSERT_NE(clicked, beside.data());
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(control, Uncovered(control));
        ASSERT_TRUE(dt::WaitFor(c.Opened)) << "the click opened nothing; the focus: " << FocusName()
                                           << ", active: " << ActiveName();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(clicked); }))
            << "the keys stayed with " << ActiveName();
        // The user looks at what the click opened for a moment before typing Escape.
        dt::Pause(800);
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(dt::HoldsTheKeys(clicked)) << "the keys went on to " << ActiveName();
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !c.Opened(); })) << "Escape did not close it";
        EXPECT_TRUE(beside && beside->isVisible()) << "Escape closed the window beside";
        EXPECT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(clicked) && QApplication::focusWidget() == control;
        })) << "the keys went to "
            << FocusName() << " of " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        EXPECT_TRUE(TypedKeyReaches(control)) << "the next key went to " << FocusName();
        CloseWindowsSince(before);
        if (QWidget* open = ShownHelp())
            open->close();
        SettleAndDelete();
        if (HasFailure())
            return;
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
        // The next click on a control is no double click.
        dt::Pause(QApplication::doubleClickInterval() + 200);
    }
}

// A manager that activates another window of the program late in a restore (a slow desktop
// maps the windows one by one, seconds apart): the keys come back all the same.
TEST_F(GiveBackTest, AWindowTheManagerActivatesLateInARestoreGivesTheKeysBack)
{
    ASSERT_TRUE(onDesktop);
    const QPointer<QWidget> box = CalculatorBesideItsHelp();
    ASSERT_TRUE(box);
    const QPointer<QWidget> help = ShownHelp();
    ASSERT_TRUE(help);
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
    QElapsedTimer restored;
    restored.start();
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Two seconds into the restore the manager activates the help.
    dt::Pause(std::max(0, 2000 - static_cast<int>(restored.elapsed())));
    dt::Restore(help);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys stayed with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went on to " << ActiveName();
    EXPECT_TRUE(TypedKeyReaches(box)) << "the next key went to " << FocusName();
}

// The manager hands the keys back to the window that had them a moment after a new window took
// them: the new window asks again and has them. The manager's doing comes where no other request
// of the program's answers it: a manager that focused the new window as it mapped it has handed
// the keys back to the main window before the program hears of the window on the screen (the
// program then asks for it once); once the window has the keys, they go back to the main window
// again.
TEST_F(GiveBackTest, AWindowWhoseActivationTheManagerRefusedAsksAgain)
{
    ASSERT_TRUE(onDesktop);
    bool handedBack = false;
    const OnceAHelpShows shown([&](QWidget* help) {
        // The program's request to map it has gone out.
        platform::SyncWithServer();
        if (!dt::WaitBeforeTheProgramHears([&] { return dt::WmState(help) == 1; })
            || !dt::ManagerAnsweredBeforeTheProgramHears())
            return;
        dt::FocusGoesTo(&Main());
        handedBack = dt::WaitBeforeTheProgramHears([&] { return dt::HoldsTheKeys(&Main()); });
    });
    const QPointer<QWidget> help = Entry("HelpWindow").Open(*stage);
    ASSERT_TRUE(help);
    ASSERT_TRUE(dt::WaitFor([&] { return handedBack; }))
        << "the keys did not go back to the main window as the help appeared; active: "
        << ActiveName();
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(help); })) << ActiveName();
    // The manager gives the keys back to the main window.
    dt::FocusGoesTo(&Main());
    ASSERT_TRUE(dt::WaitBeforeTheProgramHears([&] { return dt::HoldsTheKeys(&Main()); }))
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(help); }))
        << "the help did not ask again; the keys are with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(help)) << "the keys went on to " << ActiveName();
    EXPECT_TRUE(TypedKeyReaches(help)) << "the next key went to " << FocusName();
}

// A window opened from a modal dialog has the keys; a moment later the manager hands them back to
// the dialog while the user has done nothing, and the user types Escape for the new window at
// once: it closes the new window alone (not the dialog, and the new window with it), and the keys
// go back to the dialog.
TEST_F(GiveBackTest, AKeyTypedAsTheManagerHandsTheKeysBackToTheOpenerReachesTheNewWindow)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    const auto before = ShownWindows();
    const QPointer<QWidget> calc = Entry("F_acalc").Open(*stage);
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_Aparam"));
    ASSERT_TRUE(calc && dialog);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(calc); })) << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Restore(dialog);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog) || !calc; }, 5000))
        << "the manager did not activate the dialog; active: " << ActiveName();
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !calc || !calc->isVisible(); }))
        << "Escape did not reach the new window";
    ASSERT_TRUE(dialog && dialog->isVisible()) << "Escape closed the dialog";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); })) << ActiveName();
    CloseWindowsSince(before);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
}

// As above, with the manager's move and the user's Escape both done before the program hears of
// either: the key lands in the dialog the program now names active. It is kept for the new window
// and reaches it once the new window has the keys again.
TEST_F(GiveBackTest, AKeyThatLandsInTheOpenerBeforeTheProgramHearsReachesTheNewWindow)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    const auto before = ShownWindows();
    const QPointer<QWidget> calc = Entry("F_acalc").Open(*stage);
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_Aparam"));
    ASSERT_TRUE(calc && dialog);
    // The manager and the program both have the new window active.
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(calc) && calc->isActiveWindow(); }))
        << ActiveName();
    dt::Restore(dialog);
    ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
    ASSERT_TRUE(dt::HoldsTheKeys(dialog))
        << "the manager did not activate the dialog; active: " << ActiveName();
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !calc || !calc->isVisible(); }))
        << "Escape did not reach the new window";
    ASSERT_TRUE(dialog && dialog->isVisible()) << "Escape closed the dialog";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); })) << ActiveName();
    CloseWindowsSince(before);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
}

// As above, with a manager busy as the user types: it has handed the keys back to the dialog, the
// user's Escape lands there, and the manager then takes the focus from every window and answers
// nothing for most of a second, well after the program has heard the key and named no window of
// its own active, before it gives the new window the keys the program asked for. The key waits
// that long (it is no key for the dialog, whichever window has the focus meanwhile) and closes the
// new window alone.
TEST_F(GiveBackTest, AKeyThatLandsInTheOpenerWaitsForABusyManagerToGiveTheNewWindowTheKeys)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    const auto before = ShownWindows();
    const QPointer<QWidget> calc = Entry("F_acalc").Open(*stage);
    const QPointer<QWidget> dialog = ShownForm(QStringLiteral("F_Aparam"));
    ASSERT_TRUE(calc && dialog);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(calc) && calc->isActiveWindow(); }))
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::FocusGoesTo(dialog);
    ASSERT_TRUE(dt::WaitBeforeTheProgramHears([&] { return dt::HoldsTheKeys(dialog); }))
        << ActiveName();
    {
        const dt::BusyManager busy;
        ASSERT_TRUE(busy.Busy()) << "the manager could not be held";
        dt::Type(Qt::Key_Escape);
        dt::FocusGoesNowhere();
        // Longer than the toolkit takes a window whose focus went nowhere for still active.
        dt::Pause(800);
        ASSERT_TRUE(dialog && dialog->isVisible()) << "Escape closed the dialog";
        ASSERT_TRUE(calc && calc->isVisible()) << "the new window closed without the keys";
        ASSERT_FALSE(QApplication::activeWindow())
            << "the program names " << QApplication::activeWindow()->objectName().toStdString()
            << " active";
        // The manager's answer at last, before it goes on with what it was sent meanwhile.
        dt::FocusGoesTo(calc);
    }
    EXPECT_TRUE(dt::WaitFor([&] { return !calc || !calc->isVisible(); }))
        << "Escape did not reach the new window";
    ASSERT_TRUE(dialog && dialog->isVisible()) << "Escape closed the dialog";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(dialog); })) << ActiveName();
    CloseWindowsSince(before);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
}

// A window the keys were just given back to as another one closed asks for them again when a
// manager hands them on to the main window: not when the user has gone to another program
// meanwhile, though the toolkit names the main window active for a moment after. Both the
// manager's doing and the user's are done before the program hears of either.
TEST_F(GiveBackTest, AWindowGivenTheKeysBackLeavesThemWithAnotherProgramTheUserWentTo)
{
    ASSERT_TRUE(onDesktop);
    dt::OtherProgram other(QRect(1300, 900, 200, 200));
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    QWidget beside(&Main(), Qt::Dialog);
    QWidget opened(&beside, Qt::Dialog);
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseAWindowFrom(beside, opened));
    dt::Restore(&Main());
    other.Activate();
    ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
    ASSERT_EQ(dt::ActiveXWindow(), other.Window()) << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_EQ(dt::ActiveXWindow(), other.Window())
        << "the keys were taken from the other program; active: " << ActiveName();
    EXPECT_TRUE(dt::WaitFor([] { return !QApplication::activeWindow(); }))
        << "the program has the keys again";
    beside.close();
    dt::Restore(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
}

// A window the keys were just given back to as another one closed, which the program asks for
// once more (the closing window's code letting go of it): when the manager, having handled that
// request, hands the keys on to the main window before the program hears of it, the window asks
// again and has them.
TEST_F(GiveBackTest, AWindowGivenTheKeysBackAndAskedForAgainAsksOnceTheManagerHandsThemOn)
{
    ASSERT_TRUE(onDesktop);
    QWidget beside(&Main(), Qt::Dialog);
    QWidget opened(&beside, Qt::Dialog);
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseAWindowFrom(beside, opened));
    platform::ActivateWindow(&beside);
    platform::SyncWithServer();
    ASSERT_TRUE(dt::ManagerAnsweredBeforeTheProgramHears());
    dt::FocusGoesTo(&Main());
    ASSERT_TRUE(dt::WaitBeforeTheProgramHears([&] { return dt::HoldsTheKeys(&Main()); }))
        << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&beside); }))
        << "the window did not ask again; the keys are with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&beside)) << "the keys went on to " << ActiveName();
    EXPECT_TRUE(TypedKeyReaches(&beside)) << "the next key went to " << FocusName();
    beside.close();
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
}

// The user clicks into the main window right after a window opened there: the keys stay where
// the user put them, also while the new window would still ask again for a refused activation.
TEST_F(GiveBackTest, AClickElsewhereSoonAfterAWindowOpenedKeepsTheKeysThere)
{
    ASSERT_TRUE(onDesktop);
    QWidget* picture = Main().findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    const QPointer<QWidget> help = Entry("HelpWindow").Open(*stage);
    ASSERT_TRUE(help);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(help); })) << ActiveName();
    // Once the manager has placed the help, so that the click meets the picture.
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(picture, Uncovered(picture));
    ASSERT_TRUE(dt::WaitFor([&] {
        return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == picture;
    })) << "the click left the keys with "
        << FocusName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Longer than the window would ask again after a refusal.
    dt::Pause(2500);
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went back to " << ActiveName();
    EXPECT_TRUE(TypedKeyReaches(picture)) << "the next key went to " << FocusName();
}

// The manager hands the keys to a window of ours a moment after the user clicked into another
// one (a focus it had queued before it heard the click): they go back where the user clicked. A
// window the manager makes active well after the click (the user choosing it from the keyboard
// through the manager) keeps them.
TEST_F(GiveBackTest, AWindowTheManagerActivatesJustAfterAClickElsewhereGivesTheKeysBack)
{
    ASSERT_TRUE(onDesktop);
    QWidget* picture = Main().findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    for (const int afterMs : { 0, 1500 }) {
        SCOPED_TRACE(afterMs);
        const QPointer<QWidget> help = Entry("HelpWindow").Open(*stage);
        ASSERT_TRUE(help);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(help); })) << ActiveName();
        ASSERT_NO_FATAL_FAILURE(WorkIn(picture));
        if (afterMs > 0)
            dt::Pause(afterMs);
        dt::Restore(help);
        ASSERT_TRUE(dt::ManagerAnswered());
        if (afterMs == 0) {
            EXPECT_TRUE(dt::WaitFor([&] {
                return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == picture;
            })) << "the keys stayed with "
                << FocusName() << " of " << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(TypedKeyReaches(picture)) << "the next key went to " << FocusName();
        } else {
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(help); })) << ActiveName();
            // Longer than the click is watched.
            dt::Pause(1000);
            EXPECT_TRUE(dt::HoldsTheKeys(help)) << "the keys went back to " << ActiveName();
        }
        help->close();
        ASSERT_TRUE(dt::WaitFor([&] { return !help || !help->isVisible(); }));
        ASSERT_TRUE(dt::ManagerAnswered());
        // The next click on the picture is no double click.
        dt::Pause(QApplication::doubleClickInterval() + 200);
    }
}

// The user clicks into the main window while a window just opened is still on its way to the
// screen: the keys stay where the user clicked. (The toolkit would ask for the new window as it
// appears, in the user's name and dated after the click.)
TEST_F(GiveBackTest, AClickElsewhereBeforeANewWindowAppearsKeepsTheKeysThere)
{
    ASSERT_TRUE(onDesktop);
    QWidget* picture = Main().findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    ASSERT_NO_FATAL_FAILURE(WorkIn(picture));
    const QPointer<QWidget> help = platform::HelpWindow::Open(
        &Main(), platform::AppSession().Folders.ResourceFolder, "quelmora", 1010);
    ASSERT_TRUE(help);
    // A corner of the picture away from where the help asked to stand (with room for its frame),
    // so that the click meets the picture.
    const QRect asked = help->geometry().adjusted(-40, -40, 40, 40);
    const QRect inside = picture->rect().adjusted(8, 8, -8, -8);
    QPoint corner = inside.topLeft();
    for (const QPoint c : { inside.topLeft(), inside.topRight(), inside.bottomLeft() })
        if (!asked.contains(picture->mapToGlobal(c))) {
            corner = c;
            break;
        }
    const QPoint at = dt::WhereTheScreenShows(picture, corner);
    // The program's request to show it reaches the X server before the click (a click before it
    // leaves the new window to the manager's own choice).
    platform::SyncWithServer();
    dt::ClickAt(at);
    ASSERT_TRUE(dt::ManagerAnswered());
    ASSERT_TRUE(dt::WaitFor([&] { return help && dt::WmState(help) == 1; }))
        << "the help did not appear";
    ASSERT_FALSE(dt::FrameOnTheScreen(help).contains(at))
        << "the help stands where the user clicked: " << at.x() << "," << at.y() << " in "
        << dt::FrameOnTheScreen(help).x() << "," << dt::FrameOnTheScreen(help).y() << " "
        << dt::FrameOnTheScreen(help).width() << "x" << dt::FrameOnTheScreen(help).height()
        << "; it asked for " << help->geometry().x() << "," << help->geometry().y()
        << "; the picture at " << picture->mapToGlobal(QPoint()).x() << ","
        << picture->mapToGlobal(QPoint()).y() << " " << picture->width() << "x"
        << picture->height();
    ASSERT_TRUE(dt::WaitFor([&] {
        return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == picture;
    })) << "the click left the keys with "
        << FocusName() << " of " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    // Longer than the window would ask again after a refusal.
    dt::Pause(2500);
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went to " << ActiveName();
    EXPECT_TRUE(TypedKeyReaches(picture)) << "the next key went to " << FocusName();
}

} // namespace
