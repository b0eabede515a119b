// A minimise and a restore of the main window on a real desktop while the user works in another
// window of the program: that window has the keys afterwards, whichever window the manager
// activates as it restores.
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// The grid-run window beside the areal model, and the variable-rate dialog beside the wells
// dialog that holds the main window.
TEST_F(DesktopTest, TheWindowTheUserWorkedInHasTheKeysAfterARestore)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    for (const char* name : { "F_Amgrid", "F_aQstep" }) {
        SCOPED_TRACE(name);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = Entry(name).Open(*stage);
        ASSERT_TRUE(form) << "did not open; shown: " << ShownForms().toStdString();
        QWidget* window = form->window();
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "opened without the keys; active: " << ActiveName();
        for (int round = 0; round < 2; ++round) {
            // Once the manager has done with what the opening asked of it.
            ASSERT_TRUE(dt::ManagerAnswered());
            dt::Minimize(&Main());
            ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }))
                << "the main window was not minimised";
            ASSERT_TRUE(dt::ManagerAnswered());
            dt::Restore(&Main());
            ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "after the restore the keys are with " << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
            EXPECT_TRUE(dt::HoldsTheKeys(window)) << "the keys went on to " << ActiveName();
        }
        // The next key acts there: Escape closes that window alone.
        const QPointer<QWidget> opener
            = Entry(name).Opener.isEmpty() ? nullptr : ShownForm(Entry(name).Opener);
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !form || !form->isVisible(); }))
            << "Escape did not reach it";
        if (opener) {
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(opener); }))
                << "active: " << ActiveName();
            EXPECT_TRUE(opener->isVisible()) << "Escape closed its opener too";
        }
        CloseWindowsSince(before);
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

// Choose plot open over the minimised main window, brought back by itself (Alt+Tab to it, its
// entry in a window list): the main window comes back with it, the dialog keeps the keys, and
// Escape closes it.
TEST_F(DesktopTest, ADialogBroughtBackAloneBringsTheMainWindowBackWithIt)
{
    ASSERT_TRUE(onDesktop);
    dt::Type(Qt::Key_F3);
    QPointer<QWidget> choose;
    ASSERT_TRUE(dt::WaitFor([&] { return (choose = ShownForm(QStringLiteral("F_choise"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(choose); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }));
    ASSERT_TRUE(dt::ManagerAnswered());
    // Some time after the minimise, as a user comes back.
    dt::Pause(800);
    dt::Restore(choose);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }))
        << "the main window stayed minimised";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(choose); }))
        << "the keys are with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(choose)) << "the keys went on to " << ActiveName();
    LeaveByEscape("F_choise");
}

} // namespace

namespace {

// A minimise and a restore leave the plot as it was drawn: its calculated lines and their file
// stay (nothing is drawn anew at the size it had).
TEST_F(DesktopTest, ARestoreKeepsThePlotsCalculatedLines)
{
    ASSERT_TRUE(onDesktop);
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    plot->DrawPendingRedraw();
    const std::string calc = platform::AppSession().Folders.AppFolder + "calc.tm";
    {
        std::ofstream out(calc);
        out << "\"x_Type, y_Type\"\r\n 1, 2\r\n";
    }
    ASSERT_TRUE(dt::ManagerAnswered());
    const int draws = plot->DrawCount();
    ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
    EXPECT_EQ(plot->DrawCount(), draws) << "the restore drew the plot anew";
    EXPECT_TRUE(std::filesystem::exists(calc)) << "the restore deleted the calculated lines";
}

} // namespace

namespace {

// The matching dialog's help window, then the data-correction dialog, which holds the matching
// dialog and blocks the help window: the help window stays on the screen as the main window goes
// and a manager may give it the focus. The main window minimised by its title bar's button stays
// minimised, and comes back with the keys in the data-correction dialog.
TEST_F(DesktopTest, AMinimiseBesideABlockedHelpWindowStaysAMinimise)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    platform::ServiceSet services;
    services.Help = platform::DesktopServices().Help;
    const platform::ScopedServices realHelp(services);
    const auto before = ShownWindows();
    const QPointer<QWidget> podbor = Entry("F_podbor").Open(*stage);
    ASSERT_TRUE(podbor);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(podbor->window()); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    auto* helpButton = podbor->findChild<QPushButton*>(QStringLiteral("C_help"));
    ASSERT_TRUE(helpButton);
    ClickOn(helpButton);
    QPointer<QWidget> help;
    ASSERT_TRUE(dt::WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<platform::HelpWindow*>(w) && w->isVisible())
                help = w;
        return help && dt::HoldsTheKeys(help);
    })) << "the help window did not take the keys; active: "
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    stage->Click(podbor, "C_correct");
    QPointer<QWidget> correction;
    ASSERT_TRUE(dt::WaitFor([&] {
        correction = ShownForm(QStringLiteral("F_corct"));
        return correction && dt::HoldsTheKeys(correction->window());
    })) << "active: "
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Minimize(&Main());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 3; }))
        << "the main window was not minimised";
    ASSERT_TRUE(dt::ManagerAnswered());
    // However long the manager and the program take over the windows left on the screen.
    dt::Pause(2000);
    EXPECT_EQ(dt::WmState(&Main()), 3)
        << "the main window came back by itself; active: " << ActiveName();
    dt::Restore(&Main());
    EXPECT_TRUE(dt::WaitFor([&] { return dt::WmState(&Main()) == 1; }));
    EXPECT_TRUE(dt::WaitFor([&] { return correction && dt::HoldsTheKeys(correction->window()); }))
        << "after the restore the keys are with " << ActiveName();
    CloseWindowsSince(before);
}

} // namespace

namespace {

// A box the user clicked into and typed in, in a dialog (the axis dialog) and in a window of the
// document area (Confined aquifer): the main window minimised by its title bar's button and
// restored gives the box back as the user left it, no text selected, the caret after what was
// typed, and the next digit joins the text.
TEST_F(DesktopTest, ARestoreGivesTheBoxBackAsTheUserLeftIt)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    struct Case
    {
        const char* Form;
        const char* Box;
    };
    for (const Case& c : { Case { "F_axis", "T_maxX" }, Case { "F_fschem", "T_ct" } }) {
        SCOPED_TRACE(c.Form);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = Entry(c.Form).Open(*stage);
        ASSERT_TRUE(form) << "did not open; shown: " << ShownForms().toStdString();
        QWidget* window = form->window();
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(c.Box));
        ASSERT_TRUE(box && box->isVisible());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "opened without the keys; active: " << ActiveName();
        ASSERT_TRUE(dt::ManagerAnswered());
        dt::ClickAt(box->mapToGlobal(QPoint(box->width() - 4, box->height() / 2)));
        ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == box; }))
            << "the click did not reach the box";
        dt::Type(Qt::Key_End);
        const QString typed = box->text() + QLatin1Char('9');
        dt::Type(Qt::Key_9);
        ASSERT_TRUE(dt::WaitFor([&] { return box->text() == typed; }))
            << "the box reads \"" << box->text().toStdString() << "\"";
        ASSERT_FALSE(box->hasSelectedText());
        ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "after the restore the keys are with " << ActiveName();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text().toStdString(), typed.toStdString());
        EXPECT_EQ(box->selectedText().toStdString(), "");
        EXPECT_EQ(box->cursorPosition(), typed.size());
        dt::Type(Qt::Key_8);
        EXPECT_TRUE(dt::WaitFor([&] { return box->text() == typed + QLatin1Char('8'); }))
            << "the box reads \"" << box->text().toStdString() << "\"";
        CloseWindowsSince(before);
        if (HasFailure())
            return;
    }
}

} // namespace
