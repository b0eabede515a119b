/*
 * Opens the quick-calculation windows through the main window's menu and checks that each appears.
 * The fixture builds a fresh main window for each test; a test then looks up an action by name,
 * triggers it and searches the window's children for the form by object name. Except for the last
 * test, the form must also sit inside the MDI area.
 */
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/f_fschem6.h"
#include "app/quick/f_fsteadyh.h"
#include "app/quick/f_pit.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QMdiArea>

#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::testing::TempFolder;

namespace {

// The main window, not shown, over a fresh session with a program folder of the test's own.
class QuickMenu : public quelmora::testing::GuiTest
{
protected:
    // The window is ended here, while the folder and the services declared before it still exist;
    // the base class is torn down last.
    void TearDown() override
    {
        quelmora::testing::EndMainWindow(window);
        GuiTest::TearDown();
    }

    TempFolder app;
    platform::RecordingServices services;
    // Declaration order matters: members initialise top to bottom, so app must exist before its
    // path is passed here, and window before mf binds to it.
    std::unique_ptr<MF> window = quelmora::testing::StartMainWindow(app.path(), {}, {});
    MF& mf = *window;
};

} // namespace

TEST_F(QuickMenu, ConfinedAquiferCommandOpensTheCalculator)
{
    QAction* item = mf.Item(QStringLiteral("Mq_schem_conf"));
    // A failed ASSERT leaves the test at once, so trigger() is not called through a null pointer.
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    auto* f = mf.findChild<quick::F_fschem*>(QStringLiteral("F_fschem"));
    ASSERT_TRUE(f);
    // The climb goes from the form to its QMdiSubWindow, then to the viewport of the area, then to
    // the QMdiArea itself.
    EXPECT_EQ(f->parentWidget()->parentWidget()->parentWidget(), mf.MdiArea());
}

TEST_F(QuickMenu, LeakySemiinfiniteAndEstimationCommandsOpenTheirWindows)
{
    const std::pair<const char*, const char*> commands[] = { { "Mq_schem_leaky", "F_fschem3" },
        { "Mq_schem_bound", "F_fschem6" }, { "Mq_transmissivity", "F_fTrans" } };
    for (auto [item, form] : commands) {
        QAction* action = mf.Item(QString::fromLatin1(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
        auto* f = mf.findChild<quick::QuickForm*>(QString::fromLatin1(form));
        ASSERT_TRUE(f) << form;
        EXPECT_EQ(f->parentWidget()->parentWidget()->parentWidget(), mf.MdiArea());
    }
}

TEST_F(QuickMenu, SteadyStateCommandsOpenTheirCalculators)
{
    const struct
    {
        const char* item;
        const char* form;
    } commands[] = { { "Mq_Steady_River", "F_fsteadyR" }, { "Mq_Steady_Dipole", "F_fsteadyD" },
        { "Mq_Steady_Circular", "F_fsteadyC" } };
    for (const auto& c : commands) {
        QAction* item = mf.Item(QString::fromLatin1(c.item));
        ASSERT_TRUE(item && item->isEnabled()) << c.item;
        item->trigger();
        // Searched as a plain QWidget, so the object name alone tells the forms apart.
        QWidget* f = mf.findChild<QWidget*>(QString::fromLatin1(c.form));
        ASSERT_TRUE(f) << c.form;
        EXPECT_EQ(f->parentWidget()->parentWidget()->parentWidget(), mf.MdiArea());
    }
}

TEST_F(QuickMenu, HeterogeneousAndPitCommandsOpenTheirWindows)
{
    for (const char* name : { "Mq_Steady_Hetero", "Mq_Pit" }) {
        QAction* item = mf.Item(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
    }
    // Looked up only after both commands ran, so the first form must also survive the opening of
    // the second.
    EXPECT_TRUE(mf.findChild<quick::F_fsteadyH*>(QStringLiteral("F_fsteadyH")));
    EXPECT_TRUE(mf.findChild<quick::F_pit*>(QStringLiteral("F_pit")));
}
