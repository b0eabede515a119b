// The main window opens the matching dialog from Analysis > Direct solution and toolbar button 11;
// the dialog disables the main window until it closes.
#include "app/analysis/f_calcb.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_podbor.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// The main window, not shown, over a fresh session whose scheme is "Theis".
std::unique_ptr<MF> StartTheisMainWindow(const TempFolder& app)
{
    // Neither test opens a test through Load, so the scheme key is put into the session by hand,
    // before the window is made.
    quelmora::testing::FreshSession(app.path(), {}).Analysis.SchemeKey = "Theis";
    auto mf = std::make_unique<MF>();
    // The registration is a bare pointer while the caller owns the window; EndMainWindow later
    // deletes the window and clears the pointer.
    platform::SetMainWindow(mf.get());
    return mf;
}

} // namespace

// Both commands run the same steps, and the second pass also shows that the dialog can be opened
// again after it was closed.
TEST(MatchingDialogFromMainWindow, MenuItemAndToolbarButtonOpenIt)
{
    platform::RecordingServices services;
    TempFolder app;
    auto mf = StartTheisMainWindow(app);
    for (QAction* command : { mf->Item(QStringLiteral("Mrun_dm")), mf->Button(11) }) {
        // QAction::trigger does nothing on a disabled action, and no test is open here to enable
        // it.
        command->setEnabled(true);
        command->trigger();
        // The trigger returns while the dialog is still open, so the test can look at it and click
        // its buttons from here.
        F_podbor* f = F_podbor::Current();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(MainWindowEnabled());
        f->findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
        Settle();
        EXPECT_EQ(F_podbor::Current(), nullptr);
        EXPECT_TRUE(MainWindowEnabled());
    }
    EndMainWindow(mf);
    // Taken after the window is deleted, so that Qt warnings from its destruction count as well.
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}

// The matching dialog's "Recalculate..." and "Data correction..." and the menu's Analysis > Data
// correction open their dialogs; the correction dialog knows where it came from.
TEST(MatchingDialogFromMainWindow, CalculationAndCorrectionDialogs)
{
    platform::RecordingServices services;
    TempFolder app;
    auto mf = StartTheisMainWindow(app);
    // The argument is a null pointer that only carries the type to look for. Hidden windows are
    // passed over, so a dialog that is closed but not yet deleted is not found in place of a new
    // one.
    auto find = [](auto* type) -> decltype(type) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<decltype(type)>(w); found && found->isVisible())
                return found;
        return nullptr;
    };
    // Both hooks must already be set by the window's construction, since nothing has been loaded.
    EXPECT_TRUE(mf->Hooks().ShowDataCorrection && mf->Hooks().ShowStepFunction);
    QAction* menu = mf->Item(QStringLiteral("Mrun_DataCorrect"));
    menu->setEnabled(true);
    menu->trigger();
    F_corct* corct = find(static_cast<F_corct*>(nullptr));
    ASSERT_NE(corct, nullptr);
    // This label tells the origin: "Menu" here, "Podbor" when the matching dialog opened the
    // correction.
    EXPECT_EQ(corct->findChild<QLabel*>(QStringLiteral("L_buff"))->text(), "Menu");
    EXPECT_FALSE(MainWindowEnabled());
    corct->close();
    Settle();
    EXPECT_TRUE(MainWindowEnabled());

    QAction* direct = mf->Item(QStringLiteral("Mrun_dm"));
    direct->setEnabled(true);
    direct->trigger();
    F_podbor* f = F_podbor::Current();
    ASSERT_NE(f, nullptr);
    f->findChild<QPushButton*>(QStringLiteral("C_correct"))->click();
    corct = find(static_cast<F_corct*>(nullptr));
    ASSERT_NE(corct, nullptr);
    EXPECT_EQ(corct->findChild<QLabel*>(QStringLiteral("L_buff"))->text(), "Podbor");
    EXPECT_FALSE(f->isEnabled());
    corct->close();
    Settle();
    EXPECT_TRUE(f->isEnabled());
    // The dialogs are nested: closing the inner one gives back the matching dialog only, and the
    // main window stays disabled until that one closes too.
    EXPECT_FALSE(MainWindowEnabled());
    f->findChild<QPushButton*>(QStringLiteral("C_calcB"))->click();
    F_calcB* calc = find(static_cast<F_calcB*>(nullptr));
    ASSERT_NE(calc, nullptr);
    calc->close();
    Settle();
    EXPECT_FALSE(MainWindowEnabled());
    f->findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
    Settle();
    EXPECT_TRUE(MainWindowEnabled());
    EndMainWindow(mf);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}
