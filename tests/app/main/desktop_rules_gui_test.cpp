// The rules of the keys that only a window manager brings out: what it does to a window shown
// without taking the keys, as the user types on.
#include "app/main/mf.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

QString ValueTime()
{
    QWidget* value = ShownForm(QStringLiteral("F_value"));
    auto* time = value ? value->findChild<QLabel*>(QStringLiteral("L_time")) : nullptr;
    return time ? time->text() : QString();
}

// Value reading opened from the plot; the moment its window is on the screen the manager gives
// it the keys, and the user's next key (Right, to the next time) is typed right behind: the
// program hears both together. The key is the plot's: it moves the cross-hair, and the plot
// has the keys again.
TEST_F(DesktopTest, AKeyTypedIntoAToolWindowTheManagerJustFocusedReachesThePlot)
{
    F_plot* plot = Main().PlotWindow();
    ASSERT_TRUE(plot);
    const QPointer<QWidget> picture = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    ASSERT_TRUE(picture);
    // Beside the centre, never twice at one point in a row, which the plot would take as a
    // double click, and never where the other tests of the plot click (left and right of it).
    static int clicks = 0;
    dt::ClickAt(
        picture->mapToGlobal(picture->rect().center() + QPoint(0, (clicks++ % 2) ? 40 : -40)));
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
    stage->Trigger("Mt_value");
    QPointer<QWidget> value;
    ASSERT_TRUE(dt::WaitFor([&] { return (value = ShownForm(QStringLiteral("F_value"))); }));
    ASSERT_TRUE(dt::WaitFor([&] { return value && dt::WmState(value) == 1; }));
    const QString before = ValueTime();
    dt::TypeRightAfterTheFocusGoesTo(value, Qt::Key_Right);
    EXPECT_TRUE(dt::WaitFor([&] { return ValueTime() != before; }))
        << "the key typed was lost; active: " << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); })) << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == picture; })) << FocusName();
    // Escape ends the mode: its window goes.
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([] { return !ShownForm(QStringLiteral("F_value")); }))
        << "Escape did not reach the mode";
}

// A Ctrl key of the main menu that a box also uses for its editing on this desktop (Ctrl+E: to the
// end of the line) runs the menu's command from a box of the document area; Ctrl+C stays the box's.
TEST_F(DesktopTest, AMenuKeyRunsItsCommandFromABoxOfTheDocumentArea)
{
    ASSERT_TRUE(onDesktop);
    auto* form = new QWidget;
    form->resize(300, 120);
    auto* box = new QLineEdit(QStringLiteral("12.5"), form);
    box->setGeometry(20, 20, 200, 30);
    QMdiSubWindow* sub = Main().MdiArea()->addSubWindow(form);
    sub->show();
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    ASSERT_TRUE(dt::ManagerAnswered());
    ClickOn(box);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == box; }));
    const QKeySequence ctrlE(QStringLiteral("Ctrl+E"));
    QAction* command = nullptr;
    for (QAction* a : Main().findChildren<QAction*>())
        if (a->shortcuts().contains(ctrlE))
            command = a;
    ASSERT_TRUE(command);
    command->setEnabled(true);
    // Only that the command ran is this test's, not what it does.
    command->disconnect(&Main());
    int ran = 0;
    QObject::connect(command, &QAction::triggered, [&ran] { ++ran; });
    box->setCursorPosition(0);
    dt::Type(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(dt::WaitFor([&] { return ran == 1; })) << "Ctrl+E stayed in the box";
    box->selectAll();
    dt::Type(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    EXPECT_EQ(ran, 1);
    delete sub;
}

} // namespace
