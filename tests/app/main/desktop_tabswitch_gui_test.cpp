// Every registered window with tabs on a real desktop: each tab reached by the keys that step
// through the tabs or by a click on it, a box that selects its text on focus and has the keys then
// takes a digit typed at once in place of its value, never beside it.
#include "tests/app/main/desktopfixture.h"
#include "tests/app/main/desktopuser.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/main/tabwalk.h"
#include "tests/app/support/desktop.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::testing;
namespace dt = quelmora::testing::desktop;

namespace {

const bool onDesktop = UseDesktop();

// The program's hidden windows whose frames the screen still shows, for messages.
std::string HiddenOnTheScreen()
{
    std::string shown;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const QRect frame
            = w->internalWinId() && !w->isVisible() ? dt::FrameOnTheScreen(w) : QRect();
        if (!frame.isEmpty())
            shown += w->objectName().toStdString() + " at " + std::to_string(frame.x()) + ","
                + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x"
                + std::to_string(frame.height()) + "; ";
    }
    return shown.empty() ? "none" : shown;
}

// Where the screen shows a tab's middle.
QPoint TabOnTheScreen(const QTabWidget* tabs, int tab)
{
    const QTabBar* bar = tabs->tabBar();
    return dt::WhereTheScreenShows(bar, bar->tabRect(tab).center());
}

// The next tab shown as the user shows it: its key typed, or a click on it where the strip shows
// it (else its key). The point clicked; null for a key.
QPoint ShowNextTab(QTabWidget* tabs, TabWay way, int to)
{
    switch (way) {
    case TabWay::Click: {
        const QTabBar* bar = tabs->tabBar();
        if (bar->rect().contains(bar->tabRect(to).center())) {
            const QPoint at = TabOnTheScreen(tabs, to);
            dt::ClickAt(at);
            return at;
        }
        dt::Type(Qt::Key_Tab, Qt::ControlModifier);
        return {};
    }
    case TabWay::CtrlPgDn:
        dt::Type(Qt::Key_PageDown, Qt::ControlModifier);
        return {};
    default:
        dt::Type(Qt::Key_Tab, Qt::ControlModifier);
        return {};
    }
}

// Each tab control walked round three times, by Ctrl+Tab, by Ctrl+PgDn and by clicks on the tabs,
// with the keys wherever the step before left them: the tab changes, and the box with the keys
// now, where it selects its text on focus, shows it selected and takes a digit in its place.
TEST_F(DesktopTest, EveryTabReachedFromTheKeyboardOrByAClickTakesADigitTypedAtOnce)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    int windows = 0;
    int boxes = 0;
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        const std::vector<QPointer<QTabWidget>> controls = SwitchedTabControls(form);
        // Shown as the manager shows it before it goes, as a user sees every window he closes.
        ASSERT_TRUE(dt::ManagerAnswered());
        if (!controls.empty()) {
            ++windows;
            const QPointer<QWidget> window = form->window();
            // A window that opens leaving the keys where they were gets them by a click into it.
            if (!TakesTheKeys(entry.Name)) {
                const QTabBar* bar = controls.front()->tabBar();
                ClickOn(bar, bar->tabRect(bar->currentIndex()).center());
            }
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "does not have the keys; active: " << ActiveName();
        }
        for (const QPointer<QTabWidget>& tabs : controls) {
            if (!form || !tabs || !tabs->isVisible())
                break;
            SCOPED_TRACE(tabs->objectName().toStdString());
            // The keys in the tab shown: where the window put them, else in its first control, as
            // a click into it puts them.
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || !tabs->isAncestorOf(focus))
                FirstClickedControl(tabs)->setFocus(Qt::MouseFocusReason);
            for (const TabWay way : { TabWay::CtrlTab, TabWay::CtrlPgDn, TabWay::Click }) {
                SCOPED_TRACE(WayName(way));
                for (int n = 0; n < tabs->count() && form && tabs; ++n) {
                    const int from = tabs->currentIndex();
                    const int to = TabAfter(tabs, 1);
                    if (to < 0)
                        break;
                    const std::string start = ControlName(QApplication::focusWidget());
                    const QPoint aimed = ShowNextTab(tabs, way, to);
                    const auto shown = [&] { return !tabs || tabs->currentIndex() == to; };
                    // A window that fits itself again to what was typed may have moved the tab
                    // from under the pointer: the user clicks where it is now.
                    if (!dt::WaitFor(shown, 3000) && tabs && !aimed.isNull()
                        && TabOnTheScreen(tabs, to) != aimed)
                        ShowNextTab(tabs, way, to);
                    ASSERT_TRUE(dt::WaitFor(shown))
                        << "tab " << to << " not shown from tab " << from << " with the keys on "
                        << start << "; tab " << (tabs ? tabs->currentIndex() : -1)
                        << " shows; clicked at " << aimed.x() << "," << aimed.y() << ", the tab at "
                        << (tabs ? TabOnTheScreen(tabs, to).x() : 0) << ","
                        << (tabs ? TabOnTheScreen(tabs, to).y() : 0) << "; active: " << ActiveName()
                        << "; hidden windows the screen shows: " << HiddenOnTheScreen();
                    QWidget* now = QApplication::focusWidget();
                    QLineEdit* box = TypedInto(now);
                    if (!box || !Selects(now))
                        continue;
                    ++boxes;
                    const QString old = box->text();
                    EXPECT_TRUE(old.isEmpty() || box->selectedText() == old)
                        << "tab " << to << " from " << start << ": " << ControlName(now)
                        << " shows \"" << old.toStdString() << "\" with \""
                        << box->selectedText().toStdString() << "\" selected";
                    KeyWatch typed(Qt::Key_1, now);
                    dt::Type(Qt::Key_1);
                    ASSERT_TRUE(dt::WaitFor([&] { return typed.Count() > 0; }))
                        << "the digit went to " << FocusName();
                    EXPECT_EQ(box->text().toStdString(), "1")
                        << "tab " << to << " from " << start << ": 1 typed into "
                        << ControlName(now) << " showing \"" << old.toStdString() << "\"";
                    stage->Services().Messages->Messages.clear();
                }
            }
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
    EXPECT_GE(windows, 30);
    EXPECT_GE(boxes, 200);
}

// A button beside the tabs pressed as a user presses it: a click on it, and the window it opens
// (the help, a file dialog) closed by Escape; the keys are back in the tabs' window.
void PressBeside(QPushButton* button, QWidget* window, const QWidget* main)
{
    ClickOn(button);
    // (The stage's help is a recorder: Help... opens no window here.)
    ASSERT_TRUE(dt::ManagerAnswered());
    // A window the button opened has the keys (not the main window, which a button that works on
    // the plot may make active for a moment while the window holds it).
    if (const QWidget* keys = WindowWithTheKeys(); keys && keys != window && keys != main) {
        dt::Type(Qt::Key_Escape);
        ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
            << "the keys did not come back after Escape; active: " << ActiveName();
    }
}

// Every registered window with tabs, a button beside its tab control pressed before each tab is
// shown (Apply, Help... then Escape, Load... then Escape, in turn; where it has none of them, the
// keys where it opened with them): each tab shown by a click on it, and backwards by Ctrl+PgUp
// where the window has one tab control, takes the keys into the first box of its page, and a
// digit typed at once replaces that box's value.
TEST_F(DesktopTest, EveryTabShownAfterAButtonBesideTheTabsTakesADigitInItsFirstBox)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    int windows = 0;
    int boxes = 0;
    for (const FormEntry& entry : Forms()) {
        if (entry.Name == QLatin1String("MF") || entry.Name == QLatin1String("F_plot"))
            continue;
        SCOPED_TRACE(entry.Name.toStdString());
        const auto before = ShownWindows();
        const QPointer<QWidget> form = entry.Open(*stage);
        if (!form) {
            ADD_FAILURE() << "did not open; shown: " << ShownForms().toStdString();
            CloseWindowsSince(before);
            continue;
        }
        const std::vector<QPointer<QTabWidget>> controls = SwitchedTabControls(form);
        ASSERT_TRUE(dt::ManagerAnswered());
        const QPointer<QWidget> window = form->window();
        if (!controls.empty()) {
            ++windows;
            if (!TakesTheKeys(entry.Name)) {
                const QTabBar* bar = controls.front()->tabBar();
                ClickOn(bar, bar->tabRect(bar->currentIndex()).center());
            }
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "does not have the keys; active: " << ActiveName();
        }
        for (const QPointer<QTabWidget>& tabs : controls) {
            if (!form || !tabs || !tabs->isVisible())
                break;
            SCOPED_TRACE(tabs->objectName().toStdString());
            std::vector<QPointer<QPushButton>> beside;
            for (QPushButton* b : form->findChildren<QPushButton*>())
                if (OwnWindow(b) == form && b->isVisible() && b->isEnabled()
                    && !tabs->isAncestorOf(b)
                    && (b->objectName() == QLatin1String("C_apply")
                        || b->objectName() == QLatin1String("C_help")
                        || b->objectName() == QLatin1String("C_load")))
                    beside.emplace_back(b);
            int pressed = 0;
            for (const TabWay way : { TabWay::Click, TabWay::CtrlPgUp }) {
                if (way == TabWay::CtrlPgUp && controls.size() != 1)
                    break;
                SCOPED_TRACE(WayName(way));
                const int step = GoesBack(way) ? -1 : 1;
                for (int n = 0; n < tabs->count() && form && tabs; ++n) {
                    const int to = TabAfter(tabs, step);
                    if (to < 0)
                        break;
                    const QPointer<QPushButton> button = beside.empty()
                        ? nullptr
                        : beside[static_cast<size_t>(pressed++) % beside.size()];
                    if (button && button->isVisible() && button->isEnabled())
                        PressBeside(button, window, &Main());
                    if (!form || !tabs)
                        break;
                    const std::string start = ControlName(QApplication::focusWidget());
                    if (way == TabWay::Click)
                        ShowNextTab(tabs, way, to);
                    else
                        dt::Type(Qt::Key_PageUp, Qt::ControlModifier);
                    ASSERT_TRUE(dt::WaitFor([&] { return !tabs || tabs->currentIndex() == to; }))
                        << "tab " << to << " not shown with the keys on " << start;
                    QWidget* first = tabs ? FirstBoxOf(tabs) : nullptr;
                    QLineEdit* box = TypedInto(first);
                    if (!box)
                        continue;
                    ++boxes;
                    EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == first; }))
                        << "tab " << to << " shown with the keys on " << start
                        << ": the keys are with " << FocusName() << ", not " << ControlName(first);
                    if (QApplication::focusWidget() != first)
                        continue;
                    const QString old = box->text();
                    KeyWatch typed(Qt::Key_1, first);
                    dt::Type(Qt::Key_1);
                    ASSERT_TRUE(dt::WaitFor([&] { return typed.Count() > 0; }))
                        << "the digit went to " << FocusName();
                    EXPECT_EQ(box->text().toStdString(), "1")
                        << "tab " << to << " from " << start << ": 1 typed into "
                        << ControlName(first) << " showing \"" << old.toStdString() << "\"";
                    stage->Services().Messages->Messages.clear();
                }
            }
        }
        if (form)
            CloseForm(entry, form.data());
        CloseWindowsSince(before);
        stage->Services().Messages->Messages.clear();
        EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
            << "the main window did not get the keys back; active: " << ActiveName();
    }
    EXPECT_GE(windows, 30);
    EXPECT_GE(boxes, 100);
}

// A page whose drop-down or later box the user worked with, left and shown again by a click on
// its tab and by Ctrl+Tab and Ctrl+Shift+Tab: a digit typed at once goes into the page's first
// box, and what was used keeps its value.
TEST_F(DesktopTest, APageShownAgainTakesADigitIntoItsFirstBoxNotTheControlUsedOnIt)
{
    ASSERT_TRUE(onDesktop);
    stage->RefuseDisabledCommands(false);
    struct Case
    {
        const char* Form;
        int Page;
        const char* Used; // a drop-down whose list a click opens and Enter closes, or a box clicked
        const char* First;
    };
    for (const Case& c : { Case { "F_fsteadyH", 3, "Cmb_n_4", "T_Q_4" },
             Case { "F_fTrans", 3, "T_sRrc", "T_sRt" } }) {
        for (const bool byClick : { true, false }) {
            SCOPED_TRACE(std::string(c.Form) + (byClick ? " by clicks" : " by the keys"));
            const auto before = ShownWindows();
            const QPointer<QWidget> form = Entry(c.Form).Open(*stage);
            ASSERT_TRUE(form);
            ASSERT_TRUE(dt::ManagerAnswered());
            const QPointer<QWidget> window = form->window();
            ASSERT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(window); }))
                << "does not have the keys; active: " << ActiveName();
            const QPointer<QTabWidget> tabs = form->findChild<QTabWidget*>();
            ASSERT_TRUE(tabs);
            // A click on a tab, again where a window still settling into its place moved the tab
            // from under the pointer.
            const auto clickTab = [&tabs](int tab) {
                for (int attempt = 0; attempt < 3 && tabs; ++attempt) {
                    ClickOn(tabs->tabBar(), tabs->tabBar()->tabRect(tab).center());
                    if (dt::WaitFor([&] { return !tabs || tabs->currentIndex() == tab; }, 3000))
                        return true;
                }
                return false;
            };
            ASSERT_TRUE(clickTab(c.Page)) << "the tab was not shown; active: " << ActiveName();
            const QPointer<QWidget> used = form->findChild<QWidget*>(QLatin1String(c.Used));
            const QPointer<QLineEdit> first = form->findChild<QLineEdit*>(QLatin1String(c.First));
            ASSERT_TRUE(used && first);
            auto* combo = qobject_cast<QComboBox*>(used.data());
            // Clicked again where a window still settling moved it from under the pointer.
            for (int attempt = 0; attempt < 3 && used; ++attempt) {
                ClickOn(used);
                if (dt::WaitFor(
                        [&] {
                            return combo ? QApplication::activePopupWidget() != nullptr
                                         : QApplication::focusWidget() == used;
                        },
                        3000))
                    break;
            }
            if (combo) {
                ASSERT_TRUE(QApplication::activePopupWidget()) << "the list did not drop";
                dt::Type(Qt::Key_Return);
                ASSERT_TRUE(dt::WaitFor([] { return !QApplication::activePopupWidget(); }));
            }
            auto* line = qobject_cast<QLineEdit*>(used.data());
            const QString typed = line ? line->text() : QString();
            ASSERT_TRUE(dt::WaitFor([&] {
                return QApplication::focusWidget() == used && (!line || line->text() == typed);
            })) << "the keys are with "
                << FocusName() << "; it shows \""
                << (qobject_cast<QLineEdit*>(used.data())
                           ? qobject_cast<QLineEdit*>(used.data())->text().toStdString()
                           : "")
                << "\"";
            const int choice = combo ? combo->currentIndex() : -1;
            const int other = (c.Page + 1) % tabs->count();
            if (byClick) {
                ASSERT_TRUE(clickTab(other));
                ASSERT_TRUE(clickTab(c.Page));
            } else {
                dt::Type(Qt::Key_Tab, Qt::ControlModifier);
                ASSERT_TRUE(dt::WaitFor([&] { return tabs && tabs->currentIndex() == other; }));
                dt::Type(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            }
            ASSERT_TRUE(dt::WaitFor([&] { return tabs && tabs->currentIndex() == c.Page; }));
            EXPECT_TRUE(dt::WaitFor([&] { return QApplication::focusWidget() == first; }))
                << "the keys are with " << FocusName();
            KeyWatch reached(Qt::Key_4, window);
            dt::Type(Qt::Key_4);
            ASSERT_TRUE(dt::WaitFor([&] { return reached.Count() > 0; }))
                << "the digit went to " << FocusName();
            EXPECT_EQ(first->text().toStdString(), "4");
            if (combo) {
                EXPECT_EQ(combo->currentIndex(), choice) << "the digit changed the choice";
            } else {
                EXPECT_EQ(line->text().toStdString(), typed.toStdString());
            }
            if (form)
                CloseForm(Entry(c.Form), form.data());
            CloseWindowsSince(before);
            stage->Services().Messages->Messages.clear();
            EXPECT_TRUE(dt::WaitFor([&] { return dt::HoldsTheKeys(&Main()); }))
                << "the main window did not get the keys back; active: " << ActiveName();
        }
    }
}

} // namespace
