// Two windows open at once on a real desktop, one opened from the other: closing or clicking one
// leaves the other where it was, and the keys with the window the user works in.
#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <string>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

QWidget* WaitForShown(const char* name)
{
    QPointer<QWidget> form;
    dt::WaitFor([&] { return (form = ShownForm(QLatin1String(name))); });
    return form;
}

bool HasTheFocus(const QWidget* window)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && window && (focus == window || window->isAncestorOf(focus));
}

// The document area's windows from the bottom up, by the object names of their forms.
QStringList AreaOrder(MF& main)
{
    QStringList names;
    auto* area = main.findChild<QMdiArea*>();
    if (!area)
        return names;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && sub->widget())
            names << sub->widget()->objectName();
    return names;
}

// ---------------------------------------------------------------------------------------------
// The profile's distance window

// The distance window, made active by a click into one of its boxes, takes Escape for itself: it
// closes alone and the profile has the keys again; also where the main window was minimised and
// restored meanwhile, which gives the keys back to the distance window.
TEST_F(DesktopTest, EscapeClosesTheProfilesDistanceWindowAlone)
{
    struct Case
    {
        const char* Box;
        bool Restore;
    };
    for (const Case c : { Case { "T_dist", false }, Case { "T_xy(1)", true } }) {
        SCOPED_TRACE(std::string(c.Box) + (c.Restore ? ", restored" : ""));
        F_amodel* model = stage->Model();
        ASSERT_TRUE(model);
        const QPointer<QWidget> profile = F_aCross::Show(F_aplot::Show(model), model);
        ASSERT_TRUE(profile);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(profile); }))
            << "the profile opened without the keys; active: " << ActiveName();
        auto* ruler = profile->findChild<QAbstractButton*>(QStringLiteral("C_distance"));
        ASSERT_TRUE(ruler);
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(ruler);
        const QPointer<QWidget> distance = WaitForShown("F_Adist");
        ASSERT_TRUE(distance) << "the distance window did not open";
        // The user turns to it: a click on one of its boxes.
        auto* box = distance->findChild<QLineEdit*>(QLatin1String(c.Box));
        ASSERT_TRUE(box);
        ASSERT_TRUE(dt::ManagerAnswered());
        ClickOn(box);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(distance); }))
            << "a click into it left the keys with " << ActiveName();
        if (c.Restore) {
            ASSERT_NO_FATAL_FAILURE(MinimiseAndRestore());
            ASSERT_TRUE(dt::WaitFor([&] { return distance && dt::WmState(distance) == 1; }))
                << "the distance window did not come back";
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(distance); }))
                << "the restore gave the keys to " << ActiveName();
            ASSERT_TRUE(dt::ManagerAnswered());
        }
        dt::Type(Qt::Key_Escape);
        EXPECT_TRUE(dt::WaitFor([&] { return !distance || !distance->isVisible(); }))
            << "Escape did not close the distance window";
        ASSERT_TRUE(dt::ManagerAnswered());
        ASSERT_TRUE(profile && profile->isVisible()) << "Escape closed the profile too";
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(profile); }))
            << "the keys went to " << ActiveName();
        delete profile.data();
        SettleAndDelete();
    }
}

// ---------------------------------------------------------------------------------------------
// The scheme's enlarged picture over the scheme dialog

// It takes the keys as it shows; a click on the dialog beside it leaves it above the dialog, a
// click on the dialog's picture gives it the keys again, and Escape hides it alone, the dialog
// keeping the keys.
TEST_F(DesktopTest, TheSchemesPictureStaysAboveItsDialogAndEscapeHidesItAlone)
{
    const QPointer<QWidget> img = Entry("F_img").Open(*stage);
    const QPointer<QWidget> schema = ShownForm(QStringLiteral("F_schema"));
    ASSERT_TRUE(img && schema);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(img); }))
        << "the picture opened without the keys; active: " << ActiveName();
    // A point of the dialog that the picture leaves free.
    const QRect over = img->frameGeometry();
    const QRect frame = schema->frameGeometry().adjusted(12, 40, -12, -12);
    QPoint free;
    for (const QPoint p : { frame.bottomLeft(), frame.bottomRight(), frame.topLeft(),
             frame.topRight(), QPoint(frame.left(), frame.center().y()) })
        if (!over.contains(p)) {
            free = p;
            break;
        }
    ASSERT_FALSE(free.isNull()) << "the picture covers the dialog";
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::ClickAt(free);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(schema); }))
        << "a click on the dialog left the keys with " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(img->isVisible());
    EXPECT_TRUE(dt::WaitFor([&] {
        return dt::StackedAbove(dt::XWindow(img), dt::XWindow(schema));
    })) << "the dialog came above the picture";
    auto* picture = schema->findChild<QWidget*>(QStringLiteral("Img"));
    ASSERT_TRUE(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(img); }))
        << "the picture did not take the keys again; active: " << ActiveName();
    ASSERT_TRUE(dt::ManagerAnswered());
    dt::Type(Qt::Key_Escape);
    EXPECT_TRUE(dt::WaitFor([&] { return !img->isVisible(); })) << "Escape did not hide it";
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(schema && schema->isVisible()) << "Escape closed the scheme dialog";
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(schema); }))
        << "the keys went to " << ActiveName();
    CloseForm(schema);
}

// ---------------------------------------------------------------------------------------------
// Two windows opened from a calculator

// The calculator's recovery window stays open while its plot window comes and goes: the plot's
// Escape gives the keys to "Plot...", which opened it, and leaves every other window of the
// document area where it was.
TEST_F(DesktopTest, ThePlotOfACalculatorGivesTheKeysBackToItsButtonAlone)
{
    stage->Trigger("Mq_schem_conf");
    const QPointer<QWidget> calculator = WaitForShown("F_fschem");
    ASSERT_TRUE(calculator);
    auto* recoveryButton = calculator->findChild<QWidget*>(QStringLiteral("C_recovery"));
    auto* plotButton = calculator->findChild<QWidget*>(QStringLiteral("C_plot"));
    auto* q = calculator->findChild<QLineEdit*>(QStringLiteral("T_cQ"));
    ASSERT_TRUE(recoveryButton && plotButton && q);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }));
    ClickOn(recoveryButton);
    const QPointer<QWidget> recovery = WaitForShown("F_frecov");
    ASSERT_TRUE(recovery);
    ASSERT_TRUE(dt::WaitFor([&] { return HasTheFocus(recovery); })) << FocusName();
    ClickOn(q);
    ASSERT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == q; })) << FocusName();
    const QStringList order = AreaOrder(Main());
    ClickOn(plotButton);
    const QPointer<QWidget> plot = WaitForShown("F_fplot");
    ASSERT_TRUE(plot);
    ASSERT_TRUE(dt::WaitFor([&] { return HasTheFocus(plot); })) << FocusName();
    dt::Type(Qt::Key_Escape);
    ASSERT_TRUE(dt::WaitFor([&] { return !Shown(plot); })) << "Escape did not reach the plot";
    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == plotButton; }))
        << "the keys went to " << FocusName();
    ASSERT_TRUE(dt::ManagerAnswered());
    EXPECT_TRUE(Shown(recovery));
    EXPECT_EQ(AreaOrder(Main()).join(' ').toStdString(), order.join(' ').toStdString())
        << "closing the plot moved another window";
    CloseForm(recovery);
    CloseForm(calculator);
    SettleAndDelete();
}

// ---------------------------------------------------------------------------------------------
// The symbol picker over the curve-style dialog

// The picker holds the style dialog: a click on the style dialog leaves the picker above it with
// the keys, and Down and Enter pick the next symbol.
TEST_F(DesktopTest, AClickOnTheStyleDialogLeavesTheSymbolPickerOnTopWithTheKeys)
{
    stage->RefuseDisabledCommands(false);
    const QPointer<QWidget> style = Entry("F_line").Open(*stage);
    ASSERT_TRUE(style);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(style); }));
    auto* symbolButton = style->findChild<QWidget*>(QStringLiteral("C_symbol"));
    auto* number = style->findChild<QLineEdit*>(QStringLiteral("T_nsymb"));
    ASSERT_TRUE(symbolButton && number);
    ClickOn(symbolButton);
    const QPointer<QWidget> picker = WaitForShown("F_symbol");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(picker); }))
        << "the picker opened without the keys; active: " << ActiveName();
    auto* grid = picker->findChild<QTableWidget*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(grid);
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    ASSERT_LT(row, 20);
    ASSERT_TRUE(dt::ManagerAnswered());
    // A point of the style dialog the picker does not cover.
    const QRect frame = style->frameGeometry().adjusted(12, 30, -12, -12);
    const QRect over = picker->frameGeometry();
    QPoint click;
    for (const QPoint p :
        { frame.bottomLeft(), frame.bottomRight(), frame.topLeft(), frame.topRight(),
            QPoint(frame.left(), frame.center().y()), QPoint(frame.right(), frame.center().y()) })
        if (!over.contains(p) && click.isNull())
            click = p;
    ASSERT_FALSE(click.isNull()) << "the picker covers the style dialog";
    dt::ClickAt(click);
    // The manager may make the style dialog active a moment; the keys come back.
    dt::WaitFor([&] { return dt::ActiveXWindow() == dt::XWindow(style); }, 600);
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(picker); }))
        << "a click on the style dialog took the keys; active: " << ActiveName();
    EXPECT_TRUE(dt::WaitFor([&] {
        return dt::StackedAbove(dt::XWindow(picker), dt::XWindow(style));
    })) << "the style dialog came above the picker";
    dt::Type(Qt::Key_Down);
    EXPECT_TRUE(dt::WaitFor([&] { return grid->currentRow() == row + 1; }))
        << "Down did not reach the picker";
    dt::Type(Qt::Key_Return);
    EXPECT_TRUE(dt::WaitFor([&] { return !picker || !picker->isVisible(); }))
        << "Enter did not reach the picker";
    EXPECT_EQ(number->text().toStdString(), std::to_string(10 * (row + 1) + column + 1));
    EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(style); }))
        << "the keys went to " << ActiveName();
    CloseForm(Entry("F_line"), style.data());
    SettleAndDelete();
}

} // namespace
