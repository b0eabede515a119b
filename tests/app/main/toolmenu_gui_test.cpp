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
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::SettleAndDelete;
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

    QMdiArea* Area() const { return mf->findChild<QMdiArea*>(); }
    // The document-area window of the form the area shows; null when none.
    QMdiSubWindow* SubOf(const QString& form) const
    {
        for (QMdiSubWindow* sub : Area()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == form && sub->isVisible())
                return sub;
        return nullptr;
    }

    // A window of the document area with the usual title-bar buttons and a box to type in, as
    // the plot or the grid window has them.
    QMdiSubWindow* AddDocumentWindow(const QString& name)
    {
        auto* form = new QWidget;
        form->setObjectName(name);
        form->setWindowTitle(name);
        auto* box = new QLineEdit(form);
        box->setObjectName(QStringLiteral("T_box"));
        (new QVBoxLayout(form))->addWidget(box);
        QMdiSubWindow* sub = Area()->addSubWindow(form);
        sub->resize(400, 300);
        sub->show();
        Settle();
        return sub;
    }

    TempFolder app;
    TempFolder resources;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

// Where the title bar of a document-area window draws one of its buttons.
QPoint TitleBarButton(QMdiSubWindow* sub, QStyle::SubControl button)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(0, 0, sub->width(), height);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, sub).center();
}

// A click on a title-bar button where the pointer moved to it first, as a user's hand does.
void MoveThereAndClick(QMdiSubWindow* sub, QPoint at)
{
    QMouseEvent move(
        QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &move);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, at);
}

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

// The reference picture closed by its close box, opened again by Space on the button that has
// the keys back, and its close box clicked again where the pointer stayed: the new window comes
// up under the pointer, and that first click closes it.
TEST_F(ToolMenuTest, TheTablesPictureOpenedUnderThePointerClosesAtTheFirstClickOfItsCloseBox)
{
    mf->Item(QStringLiteral("MH_parref"))->trigger();
    Settle();
    QMdiSubWindow* tables = SubOf(QStringLiteral("F_parref"));
    ASSERT_TRUE(tables);
    auto* scheme = tables->findChild<QPushButton*>(QStringLiteral("C_Picture"));
    ASSERT_TRUE(scheme && scheme->isVisible());
    QTest::mouseClick(scheme, Qt::LeftButton);
    Settle();
    QPointer<QMdiSubWindow> picture = SubOf(QStringLiteral("F_partbl"));
    ASSERT_TRUE(picture) << "Scheme... did not open the picture";
    const QPoint closeBox = TitleBarButton(picture, QStyle::SC_TitleBarCloseButton);
    MoveThereAndClick(picture, closeBox);
    SettleAndDelete();
    ASSERT_FALSE(picture) << "the close box did not close the picture";

    QTest::keyClick(scheme, Qt::Key_Space);
    Settle();
    picture = SubOf(QStringLiteral("F_partbl"));
    ASSERT_TRUE(picture) << "Space on Scheme... did not open the picture again";
    ASSERT_EQ(TitleBarButton(picture, QStyle::SC_TitleBarCloseButton), closeBox);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, closeBox);
    SettleAndDelete();
    EXPECT_FALSE(picture) << "the first click on the close box was lost";
}

// A tool window without a maximise button opened while another window of the document area is
// maximised opens framed at its own size, active, its title in its own title bar and not in the
// main window's; it opens with the keys where it opens beside no maximised window; its own close
// box closes it.
TEST_F(ToolMenuTest, AWindowWithoutMaximiseOpenedBesideAMaximisedOneOpensFramed)
{
    const QString mainTitle = mf->windowTitle();
    const std::pair<const char*, const char*> items[]
        = { { "MH_parref", "F_parref" }, { "MH_param", "F_param" } };
    // The control that has the keys in the window.
    const auto keysIn = [](const QMdiSubWindow* sub) {
        const QWidget* focus = sub->widget()->focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("nothing");
    };
    for (const auto& [item, form] : items) {
        SCOPED_TRACE(item);
        mf->Item(QString::fromLatin1(item))->trigger();
        Settle();
        QPointer<QMdiSubWindow> alone = SubOf(QString::fromLatin1(form));
        ASSERT_TRUE(alone);
        const std::string opensIn = keysIn(alone);
        alone->close();
        SettleAndDelete();
        QMdiSubWindow* plot = AddDocumentWindow(QStringLiteral("Plot"));
        plot->showMaximized();
        Settle();
        ASSERT_TRUE(plot->isMaximized());
        mf->Item(QString::fromLatin1(item))->trigger();
        Settle();
        QPointer<QMdiSubWindow> sub = SubOf(QString::fromLatin1(form));
        ASSERT_TRUE(sub);
        EXPECT_EQ(Area()->activeSubWindow(), sub.data());
        EXPECT_FALSE(sub->isMaximized()) << "shown maximised";
        EXPECT_TRUE(Area()->viewport()->rect().contains(sub->geometry()));
        EXPECT_LT(sub->width(), Area()->viewport()->width()) << "not at its own size";
        EXPECT_EQ(mf->windowTitle().toStdString(), mainTitle.toStdString());
        EXPECT_EQ(keysIn(sub), opensIn);
        MoveThereAndClick(sub, TitleBarButton(sub, QStyle::SC_TitleBarCloseButton));
        SettleAndDelete();
        EXPECT_FALSE(sub) << "its close box did not close it";
        delete plot;
        SettleAndDelete();
    }
}

// The maximise button of a document-area window the user works in maximises that window, not
// the one the keys came from, which stays as it was.
TEST_F(ToolMenuTest, TheMaximiseButtonOfADocumentWindowMaximisesThatWindow)
{
    QMdiSubWindow* plot = AddDocumentWindow(QStringLiteral("Plot"));
    QMdiSubWindow* grid = AddDocumentWindow(QStringLiteral("Grid"));
    QTest::mouseClick(plot->widget()->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::mouseClick(grid->widget()->findChild<QLineEdit*>(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Area()->activeSubWindow(), grid);
    MoveThereAndClick(grid, TitleBarButton(grid, QStyle::SC_TitleBarMaxButton));
    Settle();
    EXPECT_TRUE(grid->isMaximized());
    EXPECT_EQ(Area()->activeSubWindow(), grid);
    EXPECT_FALSE(plot->isMaximized());
    delete grid;
    delete plot;
}

// The converter a Help menu item opened, and one of its boxes.
QWidget* OpenConverter(MF& mf, const char* item)
{
    mf.Item(QString::fromLatin1(item))->trigger();
    Settle();
    QMdiSubWindow* sub = mf.findChild<QMdiArea*>()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QString TextOf(QWidget* form, const char* box)
{
    auto* line = form->findChild<QLineEdit*>(QString::fromLatin1(box));
    return line ? line->text() : QStringLiteral("(no box %1)").arg(QString::fromLatin1(box));
}

void CloseConverter(QWidget* form)
{
    qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
    SettleAndDelete();
}

// Each page of both converters shown by a click on its tab, by Ctrl+Tab and by Ctrl+PgDn, and a
// digit typed at once: it replaces the start value, which is what the page converts (on the rate
// page the density stays as it was).
TEST_F(ToolMenuTest, EveryConverterPageTakesADigitIntoItsStartBox)
{
    struct Converter
    {
        const char* Item;
        std::vector<const char*> Starts; // page by page
    };
    const Converter converters[] = {
        { "MH_unit",
            { "T_kstart", "T_kmstart", "T_m2start", "T_Qstart", "T_PressStart", "T_densStart",
                "T_visc1start", "T_tempStart" } },
        { "MH_unit2", { "T_tstart", "T_Lstart", "T_SStart", "T_Vstart", "T_mStart" } },
    };
    enum class Way { Click, CtrlTab, CtrlPgDn };
    const std::pair<Way, const char*> ways[] = { { Way::Click, "a click" },
        { Way::CtrlTab, "Ctrl+Tab" }, { Way::CtrlPgDn, "Ctrl+PgDn" } };
    for (const Converter& c : converters)
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(c.Item) + " by " + wayName);
            QWidget* form = OpenConverter(*mf, c.Item);
            ASSERT_TRUE(form);
            auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("SSTab"));
            const int pages = static_cast<int>(c.Starts.size());
            ASSERT_EQ(tabs->count(), pages);
            // Along every page and round to the first again.
            for (int n = 1; n <= pages; ++n) {
                const int page = n % pages;
                QWidget* keys = QApplication::focusWidget();
                ASSERT_TRUE(keys && form->isAncestorOf(keys));
                QTabBar* bar = tabs->tabBar();
                if (way == Way::Click)
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
                else
                    QTest::keyClick(keys, way == Way::CtrlTab ? Qt::Key_Tab : Qt::Key_PageDown,
                        Qt::ControlModifier);
                Settle();
                ASSERT_EQ(tabs->currentIndex(), page);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
                EXPECT_EQ(TextOf(form, c.Starts[static_cast<size_t>(page)]).toStdString(), "4")
                    << "page " << page;
            }
            if (c.Item == std::string("MH_unit")) {
                EXPECT_EQ(TextOf(form, "T_dens").toStdString(), "1000");
                EXPECT_EQ(TextOf(form, "T_Q(0)").toStdString(), "4");
                EXPECT_EQ(TextOf(form, "T_Q(8)").toStdString(), "4000");
            }
            CloseConverter(form);
        }
}

// A unit chosen by the keys and a value typed, then the language switched from the main window's
// menu with the converter open: the unit stays chosen, named in the new language, and the rows
// still show the value typed in that unit.
TEST_F(ToolMenuTest, AConverterKeepsTheChosenUnitAcrossALanguageSwitch)
{
    struct Case
    {
        const char* Item;
        const char* List;
        int Downs; // the unit's index
        const char* Start;
        const char* Row; // the first unit's box
        const char* Shows;
        const char* RussianUnit;
    };
    const Case cases[] = {
        { "MH_unit", "Cmb_k", 1, "T_kstart", "T_k(0)", "120", "м / час" }, // m / hour
        { "MH_unit2", "Cmb_L", 6, "T_Lstart", "T_L(0)", "1.524", "фут" }, // foot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        mf->Item(QStringLiteral("ML_EngRus(0)"))->trigger();
        QWidget* form = OpenConverter(*mf, c.Item);
        ASSERT_TRUE(form);
        auto* list = form->findChild<QComboBox*>(QString::fromLatin1(c.List));
        auto* start = form->findChild<QLineEdit*>(QString::fromLatin1(c.Start));
        list->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < c.Downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::mouseClick(start, Qt::LeftButton);
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("5"));
        ASSERT_EQ(TextOf(form, c.Row).toStdString(), c.Shows);

        mf->Item(QStringLiteral("ML_EngRus(1)"))->trigger();
        Settle();
        EXPECT_EQ(list->currentIndex(), c.Downs);
        EXPECT_EQ(list->currentText().toStdString(), c.RussianUnit);
        EXPECT_EQ(start->text().toStdString(), "5");
        EXPECT_EQ(TextOf(form, c.Row).toStdString(), c.Shows);
        CloseConverter(form);
    }
    mf->Item(QStringLiteral("ML_EngRus(0)"))->trigger();
}

} // namespace
