// Where the keys go back to on a real desktop when a window closes: to the control the keys
// acted on before it opened, which the next key acts on again. The registry's walk closes every
// window by each of its paths and types the key that acts on that control.
#include "app/arealmodel/f_amodel.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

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

// A click on a control of a window just opened, again where the control is now if the window
// fitted itself meanwhile and moved it from under the pointer; whether `done` came true.
template <typename Done> bool ClickedUntil(const QWidget* control, QPoint at, Done done)
{
    const QPoint aimed = dt::WhereTheScreenShows(control, at);
    dt::ClickAt(aimed);
    if (dt::WaitFor(done, 3000))
        return true;
    if (dt::WhereTheScreenShows(control, at) != aimed)
        dt::ClickAt(dt::WhereTheScreenShows(control, at));
    return dt::WaitFor(done);
}

// A quick window's drop-down list, opened by a click and again by Alt+Down: Escape closes the list
// alone (the window and its choice stay, the keys on the list's box), and the next Escape closes
// the window.
TEST_F(DesktopTest, EscapeInAQuickWindowsOpenListClosesTheListAlone)
{
    ASSERT_TRUE(onDesktop);
    struct Case
    {
        const char* Form;
        int Tab; // -1: the window has no tabs
        const char* List;
    };
    const Case cases[] = { { "F_fsteadyH", 3, "Cmb_n_4" }, { "F_fsteadyH", 2, "Cmb_teta_3" },
        { "F_pit", -1, "Cmb_aquifer" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + " " + c.List);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = Entry(c.Form).Open(*stage);
        ASSERT_TRUE(form) << "did not open; shown: " << ShownForms().toStdString();
        ASSERT_TRUE(dt::WaitFor([&] {
            return dt::HoldsTheKeys(&Main()) && form->isAncestorOf(QApplication::focusWidget());
        })) << "opened without the keys: "
            << FocusName();
        ASSERT_TRUE(dt::ManagerAnswered());
        if (c.Tab >= 0) {
            auto* tabs = form->findChild<QTabWidget*>();
            ASSERT_TRUE(tabs);
            ASSERT_TRUE(ClickedUntil(tabs->tabBar(), tabs->tabBar()->tabRect(c.Tab).center(),
                [&] { return tabs->currentIndex() == c.Tab; }))
                << "tab " << c.Tab << " not shown";
        }
        const QPointer<QComboBox> list = form->findChild<QComboBox*>(QLatin1String(c.List));
        ASSERT_TRUE(list && list->isVisible());
        const int chosen = list->currentIndex();
        for (const bool byClick : { true, false }) {
            SCOPED_TRACE(byClick ? "opened by a click" : "opened by Alt+Down");
            const auto open = [] { return QApplication::activePopupWidget() != nullptr; };
            if (byClick)
                ASSERT_TRUE(ClickedUntil(list, list->rect().center(), open))
                    << "the list did not open";
            else
                dt::Type(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(dt::WaitFor(open))
                << "the list did not open; the keys are with " << FocusName();
            ASSERT_TRUE(dt::ManagerAnswered());
            dt::Type(Qt::Key_Escape);
            ASSERT_TRUE(dt::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
                << "Escape did not close the list";
            ASSERT_TRUE(dt::ManagerAnswered());
            ASSERT_TRUE(Shown(form)) << "Escape in the open list closed the window";
            EXPECT_EQ(list->currentIndex(), chosen);
            EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == list.data(); }))
                << "the keys went to " << FocusName();
        }
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !Shown(form); }))
            << "the next Escape did not close it";
        if (form)
            CloseForm(Entry(c.Form), form.data());
        CloseWindowsSince(before);
        SettleAndDelete();
        ASSERT_TRUE(dt::ManagerAnswered());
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

// The ways a user closes a window, as its contract lists them.
enum class ClosePath { CloseBox, Escape, CancelButton };

const char* PathName(ClosePath path)
{
    switch (path) {
    case ClosePath::CloseBox:
        return "its close box";
    case ClosePath::Escape:
        return "Escape";
    case ClosePath::CancelButton:
        return "its cancel button";
    }
    return "";
}

// The window's cancel button where Escape is not the only way to it; empty where it has none.
QString CancelButton(const QString& form)
{
    for (const KeyButtons& b : WindowKeyButtons())
        if (form == QLatin1String(b.Form) && *b.Cancel)
            return QString::fromLatin1(b.Cancel);
    return {};
}

std::string Named(const QWidget* w)
{
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")"
             : "nothing";
}

// The keys put on the main window's picture by a click into it, as a user does: the plot of the
// test, or the areal model's map once the model has replaced the test (neither where the model's
// creation closed the test).
void KeysOnThePicture()
{
    QWidget* picture = nullptr;
    if (QWidget* plot = ShownForm(QStringLiteral("F_plot")))
        picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    else if (QWidget* map = ShownForm(QStringLiteral("F_amodel")))
        picture = map->findChild<QWidget*>(QStringLiteral("P_plane"));
    if (!picture || QApplication::focusWidget() == picture)
        return;
    ClickOn(picture, Uncovered(picture));
    ASSERT_TRUE(dt::WaitFor([&] {
        return dt::HoldsTheKeys(picture->window()) && QApplication::focusWidget() == picture;
    })) << "the click into the picture left the keys with "
        << FocusName();
}

// Every window that takes the keys, closed by each of its paths (its close box, Escape where it
// closes it, its cancel button): the keys go back where its contract says, else to the control of
// its opener that had them, and the key that acts on that control acts there.
TEST_F(DesktopTest, EveryWindowClosedByEachOfItsPathsLeavesTheNextKeyActingOnItsOpener)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    int closes = 0;
    int acted = 0;
    for (const FormEntry& entry : Forms()) {
        const KeyContract* contract = KeyContractOf(entry.Name);
        // The 3D view is reached by hiding the grid-run window in code, which no user can do.
        if (!contract || entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot")
            || entry.Name == QLatin1String("F_cube") || *contract->FocusOnOpening == '-'
            || !TakesTheKeys(entry.Name))
            continue;
        for (const ClosePath path :
            { ClosePath::CloseBox, ClosePath::Escape, ClosePath::CancelButton }) {
            // A window without a control box has no close box; the progress window's asks its
            // run to stop, and the window goes once it has.
            const BorderContract* border = BorderContractOf(entry.Name);
            if ((path == ClosePath::CloseBox
                    && ((border && !border->CloseBox)
                        || entry.Name == QLatin1String("F_UcodeProgress")))
                || (path == ClosePath::Escape && !EscapeClosesIt(entry.Name))
                || (path == ClosePath::CancelButton && CancelButton(entry.Name).isEmpty()))
                continue;
            SCOPED_TRACE(entry.Name.toStdString() + " closed by " + PathName(path));
            // A window opened from the main window is opened with the keys on its picture, where
            // a click puts them.
            if (entry.Opener.isEmpty()) {
                ASSERT_NO_FATAL_FAILURE(KeysOnThePicture());
            }
            const QPointer<QWidget> had = QApplication::focusWidget();
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(*stage);
            if (!form) {
                ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                CloseWindowsSince(before);
                continue;
            }
            const QPointer<QWidget> window = form->window();
            const QPointer<QWidget> opener = entry.Opener.isEmpty()
                ? QPointer<QWidget>(&Main())
                : QPointer<QWidget>(ShownForm(entry.Opener));
            // The control of the opener that had the keys: a window of the document area keeps
            // its own (the main window's is in the window just opened there); a main window held
            // by the window keeps none meanwhile.
            QPointer<QWidget> openerControl = opener ? opener->focusWidget() : nullptr;
            if (opener == &Main() && (!openerControl || form->isAncestorOf(openerControl)))
                openerControl = had;
            // A window of the document area closes by the close box its sub-window draws.
            const bool closable = window != &Main() || path != ClosePath::CloseBox
                || qobject_cast<QMdiSubWindow*>(form->parentWidget());
            QAbstractButton* cancel = path == ClosePath::CancelButton
                ? form->findChild<QAbstractButton*>(CancelButton(entry.Name))
                : nullptr;
            if (!closable || (window->windowFlags() & Qt::FramelessWindowHint)
                || (path == ClosePath::CancelButton && (!cancel || !cancel->isVisible()))) {
                CloseForm(entry, form.data());
                CloseWindowsSince(before);
                continue;
            }
            ASSERT_TRUE(dt::WaitFor([&] {
                const QWidget* f = QApplication::focusWidget();
                return dt::HoldsTheKeys(window) && f && form
                    && (f == form || form->isAncestorOf(f));
            })) << "opened without the keys; active: "
                << ActiveName() << ", focus: " << FocusName();
            ASSERT_TRUE(dt::ManagerAnswered());
            switch (path) {
            case ClosePath::CloseBox:
                if (window == &Main())
                    qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
                else
                    dt::PressCloseBox(window);
                break;
            case ClosePath::Escape:
                dt::Type(Qt::Key_Escape);
                break;
            case ClosePath::CancelButton:
                dt::ClickAt(dt::WhereTheScreenShows(cancel, cancel->rect().center()));
                break;
            }
            ASSERT_TRUE(dt::WaitFor([&] { return !Shown(form); }))
                << "it did not close; its frame on the screen: " << dt::FrameOnTheScreen(window).x()
                << "," << dt::FrameOnTheScreen(window).y() << " "
                << dt::FrameOnTheScreen(window).width() << "x"
                << dt::FrameOnTheScreen(window).height() << ", the window at "
                << window->geometry().x() << "," << window->geometry().y() << " "
                << window->geometry().width() << "x" << window->geometry().height()
                << (cancel ? ", the button at " : "")
                << (cancel ? cancel->mapToGlobal(cancel->rect().center()).x() : 0) << ","
                << (cancel ? cancel->mapToGlobal(cancel->rect().center()).y() : 0);
            ++closes;
            QPointer<QWidget> target;
            if (*contract->KeysAfterClosing) {
                EXPECT_TRUE(dt::WaitFor([&] {
                    target = QApplication::focusWidget();
                    return target && dt::HoldsTheKeys(target->window())
                        && target->objectName() == QLatin1String(contract->KeysAfterClosing);
                })) << "the keys went to "
                    << FocusName();
            } else if (opener && opener != &Main() && opener->isVisible() && !openerControl) {
                // An opener that the window disabled keeps no focus meanwhile: the keys go back
                // into it, to the control it gives them (where it has none that takes them, to
                // the window around it); the tab strip the toolkit focuses as it enables the
                // window again is a moment's choice before the program's.
                const QList<QWidget*> controls = opener->findChildren<QWidget*>();
                const bool takes = std::any_of(controls.begin(), controls.end(), [](QWidget* w) {
                    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
                });
                EXPECT_TRUE(dt::WaitFor([&] {
                    target = QApplication::focusWidget();
                    return dt::HoldsTheKeys(opener->window()) && target
                        && !qobject_cast<QTabBar*>(target.data())
                        && (takes ? opener->isAncestorOf(target)
                                  : target->window() == opener->window());
                })) << "the keys went to "
                    << FocusName() << " of " << ActiveName();
            } else if (opener && opener->isVisible() && openerControl && openerControl->isVisible()
                && openerControl->isEnabled()) {
                target = openerControl;
                EXPECT_TRUE(dt::WaitFor([&] {
                    return dt::HoldsTheKeys(opener->window())
                        && QApplication::focusWidget() == openerControl;
                })) << "the keys did not go back to "
                    << Named(openerControl) << " but are with " << FocusName() << " of "
                    << ActiveName();
            }
            if (target && QApplication::focusWidget() == target) {
                ++acted;
                const ControlKey key = KeyActingOn(target);
                const QString was = key.State ? key.State() : QString();
                KeyWatch reached(key.Key, target);
                dt::Type(key.Key);
                EXPECT_TRUE(dt::WaitFor([&] {
                    return reached.Count() > 0 && (!key.State || key.State() != was);
                })) << "the key "
                    << key.Key << " did not act on " << Named(target) << " (reached "
                    << reached.Count() << " times; it shows \""
                    << (key.State ? key.State().toStdString() : std::string())
                    << "\"); the focus: " << FocusName() << ", active: " << ActiveName()
                    << ", the program's active window: " << Named(QApplication::activeWindow());
            }
            if (form)
                CloseForm(entry, form.data());
            CloseWindowsSince(before);
            stage->Services().Messages->Messages.clear();
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
                << "the main window did not get the keys back; active: " << ActiveName();
        }
    }
    EXPECT_GE(closes, 100);
    EXPECT_GE(acted, 80);
}

} // namespace
