// Where the keys go back to on a real desktop when a window closes: to the control the keys
// acted on before it opened, which the next key acts on again.
#include "app/arealmodel/f_amodel.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// Point of a control that no other window of the program covers: where a click meets it.
QPoint Uncovered(const QWidget* w)
{
    for (const double fy : { 0.5, 0.3, 0.7, 0.2, 0.8 })
        for (const double fx : { 0.6, 0.4, 0.8, 0.3, 0.9 }) {
            const QPoint at(static_cast<int>(w->width() * fx), static_cast<int>(w->height() * fy));
            const QPoint global = w->mapToGlobal(at);
            const auto tops = QApplication::topLevelWidgets();
            if (std::none_of(tops.begin(), tops.end(), [&](const QWidget* top) {
                    return top != w->window() && top->isVisible()
                        && top->frameGeometry().contains(global);
                }))
                return at;
        }
    return w->rect().center();
}

// The grid window's companions opened by a click on their buttons after a click into a cell of
// the mesh, the classes window open beside: closed by Escape, they leave the arrows with the
// mesh, which moves the cell again.
TEST_F(DesktopTest, TheGridsCompanionsClosedGiveTheArrowsBackToTheMesh)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    const QPointer<F_grid> grid = qobject_cast<F_grid*>(Entry("F_grid").Open(*stage));
    ASSERT_TRUE(grid) << "the grid window did not open";
    QWidget* mesh = grid->P_mesh();
    ClickOn(grid->findChild<QWidget*>(QStringLiteral("C_class")));
    ASSERT_TRUE(dt::WaitFor([&] {
        QWidget* classes = ShownForm(QStringLiteral("F_gclass"));
        return classes && dt::HoldsTheKeys(classes);
    })) << "the classes window did not open with the keys; active: "
        << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    for (const auto& [name, button] : { std::pair { "F_gmesh", "C_mesh" },
             { "F_gmodify", "C_modify" }, { "F_gtrace", "C_trace" } }) {
        SCOPED_TRACE(name);
        ClickOn(mesh, Uncovered(mesh));
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == mesh;
        })) << "the click into the mesh left the keys with "
            << FocusName();
        QWidget* opens = grid->findChild<QWidget*>(QLatin1String(button));
        ASSERT_TRUE(opens);
        ClickOn(opens);
        QPointer<QWidget> companion;
        ASSERT_TRUE(dt::WaitFor([&] {
            return (companion = ShownForm(QLatin1String(name))) && dt::HoldsTheKeys(companion);
        })) << "did not open with the keys; active: "
            << ActiveName();
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return !Shown(companion); })) << "Escape did not close it";
        EXPECT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == mesh;
        })) << "the keys went to "
            << FocusName();
        const int column = grid->CurrentCell().Column;
        ASSERT_GT(column, 1);
        dt::Type(Qt::Key_Left);
        EXPECT_TRUE(dt::WaitFor([&] { return grid->CurrentCell().Column == column - 1; }))
            << "Left did not move the cell; the keys are with " << FocusName();
    }
}

// The tables' picture window of the document area, opened by its button over the areal model's
// map that had the keys: its close box gives the keys back to the tables window and its button,
// which stays in front of the map.
TEST_F(DesktopTest, TheTablesPictureWindowClosedGivesTheKeysBackToTheTables)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    F_amodel* map = stage->Model();
    ASSERT_TRUE(map);
    QWidget* plane = map->Plane();
    ClickOn(plane, Uncovered(plane));
    ASSERT_TRUE(dt::WaitFor([&] {
        return dt::HoldsTheKeys(&Main()) && QApplication::focusWidget() == plane;
    })) << FocusName();
    stage->Trigger("MH_parref");
    QPointer<QWidget> tables;
    ASSERT_TRUE(dt::WaitFor([&] { return (tables = ShownForm(QStringLiteral("F_parref"))); }));
    QWidget* picture = tables->findChild<QWidget*>(QStringLiteral("C_Picture"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(picture);
    QPointer<QWidget> shown;
    ASSERT_TRUE(dt::WaitFor([&] { return (shown = ShownForm(QStringLiteral("F_partbl"))); }))
        << "the picture window did not open";
    ASSERT_TRUE(dt::ManagerAnswered());
    auto* area = Main().findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    qobject_cast<QMdiSubWindow*>(shown->parentWidget())->close();
    EXPECT_TRUE(dt::WaitFor([&] { return !Shown(shown); }));
    EXPECT_TRUE(dt::WaitFor([&] {
        return area->activeSubWindow() && area->activeSubWindow()->widget() == tables;
    })) << "the document area activated "
        << (area->activeSubWindow() && area->activeSubWindow()->widget()
                   ? area->activeSubWindow()->widget()->objectName().toStdString()
                   : "nothing");
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; }))
        << "the keys went to " << FocusName();
    EXPECT_TRUE(TypedKeyReaches(picture)) << "a key typed went to " << FocusName();
}

} // namespace
