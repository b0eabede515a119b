// The Help menu opens each engineering tool as a child window of the main window, which stays
// enabled; choosing an item again brings the same window forward.

#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::StartMainWindow;
using quelmora::testing::TempFolder;

namespace {

class ToolMenuTest : public GuiTest
{
protected:
    void SetUp() override { mf = StartMainWindow(app.path(), resources.path(), { 1400, 1000 }); }
    void TearDown() override
    {
        EndMainWindow(mf);
        GuiTest::TearDown();
    }

    int CountOf(const QString& form) const
    {
        int n = 0;
        for (QMdiSubWindow* sub : mf->findChild<QMdiArea*>()->subWindowList())
            n += sub->widget() && sub->widget()->objectName() == form;
        return n;
    }

    TempFolder app;
    TempFolder resources;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

TEST_F(ToolMenuTest, EachItemOpensItsWindowWithoutDisablingTheMainWindow)
{
    const std::pair<const char*, const char*> items[]
        = { { "MH_unit", "F_dim" }, { "MH_unit2", "F_dim2" }, { "MH_function", "F_func" },
              { "MH_param", "F_param" }, { "MH_parref", "F_parref" } };
    for (const auto& [item, form] : items) {
        QAction* action = mf->Item(QString::fromLatin1(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
        action->trigger();
        EXPECT_EQ(CountOf(QString::fromLatin1(form)), 1) << item;
        EXPECT_EQ(mf->findChild<QMdiArea*>()->activeSubWindow()->widget()->objectName(),
            QString::fromLatin1(form));
        EXPECT_TRUE(MainWindowEnabled()) << item;
    }
}

} // namespace
