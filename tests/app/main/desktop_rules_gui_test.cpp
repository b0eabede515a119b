// The rules of the keys that only a window manager brings out: what it does to a window shown
// without taking the keys, as the user types on.
#include "app/main/mf.h"
#include "app/plot/f_plot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QLabel>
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

} // namespace
