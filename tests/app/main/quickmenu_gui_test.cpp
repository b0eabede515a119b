#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/f_fschem6.h"
#include "app/quick/f_fsteadyh.h"
#include "app/quick/f_pit.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAction>
#include <QMdiArea>

#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::testing::TempFolder;

TEST(QuickMenu, ConfinedAquiferCommandOpensTheCalculator)
{
    platform::AppSession() = Session {};
    TempFolder app;
    platform::AppSession().Folders.AppFolder = app.path();
    platform::RecordingServices services;
    MF mf;
    platform::SetMainWindow(&mf);
    QAction* item = mf.Item(QStringLiteral("Mq_schem_conf"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    auto* f = mf.findChild<quick::F_fschem*>(QStringLiteral("F_fschem"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parentWidget()->parentWidget()->parentWidget(), mf.MdiArea());
    platform::SetMainWindow(nullptr);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}

TEST(QuickMenu, LeakySemiinfiniteAndEstimationCommandsOpenTheirWindows)
{
    platform::AppSession() = Session {};
    TempFolder app;
    platform::AppSession().Folders.AppFolder = app.path();
    platform::RecordingServices services;
    MF mf;
    platform::SetMainWindow(&mf);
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
    platform::SetMainWindow(nullptr);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}

TEST(QuickMenu, SteadyStateCommandsOpenTheirCalculators)
{
    platform::AppSession() = Session {};
    TempFolder app;
    platform::AppSession().Folders.AppFolder = app.path();
    platform::RecordingServices services;
    MF mf;
    platform::SetMainWindow(&mf);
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
        QWidget* f = mf.findChild<QWidget*>(QString::fromLatin1(c.form));
        ASSERT_TRUE(f) << c.form;
        EXPECT_EQ(f->parentWidget()->parentWidget()->parentWidget(), mf.MdiArea());
    }
    platform::SetMainWindow(nullptr);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}

TEST(QuickMenu, HeterogeneousAndPitCommandsOpenTheirWindows)
{
    platform::AppSession() = Session {};
    TempFolder app;
    platform::AppSession().Folders.AppFolder = app.path();
    platform::RecordingServices services;
    MF mf;
    platform::SetMainWindow(&mf);
    for (const char* name : { "Mq_Steady_Hetero", "Mq_Pit" }) {
        QAction* item = mf.Item(QString::fromLatin1(name));
        ASSERT_TRUE(item && item->isEnabled()) << name;
        item->trigger();
    }
    EXPECT_TRUE(mf.findChild<quick::F_fsteadyH*>(QStringLiteral("F_fsteadyH")));
    EXPECT_TRUE(mf.findChild<quick::F_pit*>(QStringLiteral("F_pit")));
    platform::SetMainWindow(nullptr);
    EXPECT_TRUE(quelmora::testing::TakeQtWarnings().isEmpty());
}
