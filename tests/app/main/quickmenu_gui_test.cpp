#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fschem.h"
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
    for (const char* name :
        { "Mq_schem_leaky", "Mq_schem_bound", "Mq_transmissivity", "Mq_Steady_River" })
        EXPECT_FALSE(mf.Item(QString::fromLatin1(name))->isEnabled()) << name;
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
