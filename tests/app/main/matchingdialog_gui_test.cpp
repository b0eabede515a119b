// The main window opens the matching dialog from Analysis > Direct solution and toolbar button 11;
// the dialog disables the main window until it closes.
#include "app/analysis/f_podbor.h"
#include "app/main/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

TEST(MatchingDialogFromMainWindow, MenuItemAndToolbarButtonOpenIt)
{
    platform::RecordingServices services;
    TempFolder app;
    platform::AppSession() = Session {};
    platform::AppSession().Folders.AppFolder = app.path();
    platform::AppSession().Analysis.SchemeKey = "Theis";
    auto mf = std::make_unique<MF>();
    platform::SetMainWindow(mf.get());
    for (QAction* command : { mf->Item(QStringLiteral("Mrun_dm")), mf->Button(11) }) {
        command->setEnabled(true);
        command->trigger();
        F_podbor* f = F_podbor::Current();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(MainWindowEnabled());
        f->findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(F_podbor::Current(), nullptr);
        EXPECT_TRUE(MainWindowEnabled());
    }
    mf.reset();
    platform::SetMainWindow(nullptr);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}
