// How the program's windows go and whom they belong to: whatever way a user leaves a window
// (Escape, the close box), the main window is enabled and usable afterwards; every window is
// transient for the main window or for the window that opened it, so that a window manager keeps
// it above them.
#include "app/dialogs/dialoghelpers.h"
#include "app/main/mf.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

enum class Leave {
    Escape,
    CloseBox,
};

// The windows shown now that were not shown before, newest last.
std::vector<QPointer<QWidget>> OpenedSince(const std::vector<QPointer<QWidget>>& before)
{
    std::vector<QPointer<QWidget>> opened;
    for (const QPointer<QWidget>& w : ShownWindows())
        if (w && std::find(before.begin(), before.end(), w) == before.end())
            opened.push_back(w);
    return opened;
}

// The close box of a window: a window of the document area has it on its sub-window.
QWidget* Frame(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Escape as a user presses it: to the control that has the focus in the window.
void PressEscape(QWidget* form)
{
    QWidget* target = form->focusWidget() ? form->focusWidget() : form;
    QTest::keyClick(target, Qt::Key_Escape);
    Settle();
}

// Leaves the window and whatever else it opened, newest first. A window that Escape does not
// close is still there to close, so the close box goes next.
void LeaveAll(QWidget* form, const std::vector<QPointer<QWidget>>& before, Leave how)
{
    std::vector<QPointer<QWidget>> order { form };
    for (int round = 0; round < 20; ++round) {
        auto opened = OpenedSince(before);
        if (opened.empty())
            return;
        QPointer<QWidget> next = order.empty() ? opened.back() : order.back();
        order.clear();
        if (!next || !next->isVisible())
            next = opened.back();
        if (how == Leave::Escape)
            PressEscape(next);
        if (next && next->isVisible()) {
            Frame(next)->close();
            SettleAndDelete();
        }
        if (next && next->isVisible())
            return; // a window that refuses to go keeps the main window its own
    }
}

// What a user of the main window needs: the menus, the tool bar and the document area.
void ExpectMainUsable(MF& main)
{
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_TRUE(main.menuBar()->isEnabled());
    for (QToolBar* bar : main.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(bar->isEnabled()) << bar->objectName().toStdString();
    EXPECT_TRUE(main.MdiArea()->isEnabled());
}

void LeaveEveryForm(bool english, Leave how)
{
    FormStage stage(english, QUELMORA_RESOURCES);
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        } else {
            LeaveAll(form, before, how);
            if (OpenedSince(before).empty())
                ExpectMainUsable(stage.Main());
        }
        CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

class WindowExitTest : public GuiTest
{
};

TEST_F(WindowExitTest, EscapeGivesTheMainWindowBackInEnglish)
{
    LeaveEveryForm(true, Leave::Escape);
}

TEST_F(WindowExitTest, EscapeGivesTheMainWindowBackInRussian)
{
    LeaveEveryForm(false, Leave::Escape);
}

TEST_F(WindowExitTest, CloseBoxGivesTheMainWindowBack) { LeaveEveryForm(true, Leave::CloseBox); }

// A window gives back only its own hold on the main window: while another window holds it too
// (a dialog opened beside another one), leaving a window by any way keeps the main window
// disabled, and the main window comes back when that other window lets go as well.
TEST_F(WindowExitTest, LeavingAWindowKeepsTheHoldOfAnother)
{
    for (const Leave how : { Leave::Escape, Leave::CloseBox }) {
        FormStage stage(true, QUELMORA_RESOURCES);
        for (const FormEntry& entry : Forms()) {
            if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
                continue;
            SCOPED_TRACE(entry.Name.toStdString());
            const auto before = ShownWindows();
            const QPointer<QWidget> form = entry.Open(stage);
            if (!form) {
                ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
                continue;
            }
            auto other = std::make_unique<QWidget>(&stage.Main(), Qt::Window);
            other->setObjectName(QStringLiteral("OtherHolder"));
            other->show();
            HoldMainWindow(other.get());
            auto beforeAndOther = before;
            beforeAndOther.emplace_back(other.get());
            // A window of the document area is disabled with the main window: no key reaches it.
            LeaveAll(form, beforeAndOther, form->isEnabled() ? how : Leave::CloseBox);
            if (OpenedSince(beforeAndOther).empty()) {
                EXPECT_FALSE(MainWindowEnabled()) << "the other window's hold was dropped";
            }
            other.reset();
            SettleAndDelete();
            CloseForm(entry, form.data());
            CloseWindowsSince(before);
            if (OpenedSince(before).empty())
                ExpectMainUsable(stage.Main());
            stage.Services().Messages->Messages.clear();
        }
    }
}

// Whether a window manager on X11 is told a window's owner: only for these kinds (a plain window
// with an owner is managed as a window of its own, and a click on its owner raises that over it).
bool KeptAboveItsOwner(const QWindow* window)
{
    switch (window->type()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::Drawer:
    case Qt::SplashScreen:
    case Qt::Popup:
    case Qt::ToolTip:
        return true;
    default:
        return false;
    }
}

// Whether `owner` is `window`'s owner or an owner of that, up the chain.
bool OwnedBy(const QWindow* window, const QWindow* owner)
{
    const QWindow* up = window->transientParent();
    for (int depth = 0; up && depth < 10; ++depth, up = up->transientParent())
        if (up == owner)
            return true;
    return false;
}

// A window whose transient parent is missing is kept above nothing: a click on the main window
// raises that over it. A window shown while the main window is disabled, or that disables the
// window it opened from, must stay above what it disables, or the program looks frozen.
TEST_F(WindowExitTest, EveryWindowIsTransientForTheMainWindowOrItsOpener)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    QWindow* main = stage.Main().windowHandle();
    ASSERT_NE(main, nullptr);
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        QWidget* form = entry.Open(stage);
        if (!form)
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
        for (const QPointer<QWidget>& w : OpenedSince(before)) {
            if (!w || !w->isWindow())
                continue;
            QWindow* handle = w->windowHandle();
            ASSERT_NE(handle, nullptr);
            QWindow* owner = handle->transientParent();
            EXPECT_NE(owner, nullptr) << w->objectName().toStdString() << " has no owner";
            // Up the chain of openers to the main window.
            for (int depth = 0; owner && owner != main && depth < 10; ++depth)
                owner = owner->transientParent();
            EXPECT_EQ(owner, main) << w->objectName().toStdString()
                                   << " is not owned by the main window or its opener";
            if (!MainWindowEnabled()) {
                EXPECT_TRUE(KeptAboveItsOwner(handle))
                    << w->objectName().toStdString() << " shown over the disabled main window is "
                    << "a window of kind " << handle->type() << ", which sinks behind it";
            }
            for (const QPointer<QWidget>& under : OpenedSince(before)) {
                if (under && under != w && !under->isEnabled() && w->isEnabled()
                    && under->windowHandle()) {
                    EXPECT_TRUE(OwnedBy(handle, under->windowHandle()))
                        << w->objectName().toStdString() << " is not owned by "
                        << under->objectName().toStdString() << ", which it disables";
                }
            }
        }
        CloseForm(entry, form);
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

} // namespace
