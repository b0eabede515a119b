// Windows of the main window's document area and the windows they work with on a real X server
// under a window manager: the keys that "Mesh..." of the grid-run window hands to the map.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// "Mesh..." of the grid-run window shows the chosen time layer on the map and gives the keys to
// the map's plane: the next key acts there, and the grid-run window stays open behind.
TEST_F(DesktopTest, MeshOfTheGridRunWindowGivesTheKeysToThePlane)
{
    stage->RefuseDisabledCommands(false);
    QPointer<QWidget> form = Entry("F_Amgrid").Open(*stage);
    ASSERT_TRUE(form) << "the grid-run window did not open";
    auto* run = qobject_cast<F_Amgrid*>(form.data());
    ASSERT_TRUE(run);
    F_amodel* map = stage->Model();
    ASSERT_TRUE(map);
    for (const auto& [name, count] : { std::pair { "T_nx", "10" }, { "T_ny", "6" } }) {
        auto* box = run->findChild<QLineEdit*>(QLatin1String(name));
        box->setText(QLatin1String(count));
        emit box->editingFinished();
    }
    run->C_run_Click();
    ASSERT_TRUE(dt::WaitFor([&] { return !run->Running(); })) << "the run did not end";
    auto* mesh = run->findChild<QAbstractButton*>(QStringLiteral("C_mesh"));
    ASSERT_TRUE(mesh && mesh->isEnabled());
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(run); }))
        << "the grid-run window lost the keys: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::ClickAt(mesh->mapToGlobal(mesh->rect().center()));
    ASSERT_TRUE(dt::WaitFor([&] { return map->L_buffer == QLatin1String("Mesh"); }))
        << "Mesh... was not pressed";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
        << "the keys stay with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(dt::HoldsTheKeys(&Main())) << "the keys went on to " << ActiveName();
    EXPECT_EQ(QApplication::focusWidget(), map->Plane()) << FocusName();
    EXPECT_TRUE(run->isVisible());
}

} // namespace
