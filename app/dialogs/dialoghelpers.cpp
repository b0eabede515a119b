#include "dialoghelpers.h"

#include "app/dialogs/dialogrules.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textfit.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "core/text/numbertext.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace quelmora {

namespace {

constexpr const char* DisabledMark = "quelmoraModalDisabled";
constexpr const char* GuardMark = "quelmoraModalGuard";

// The windows that hold the main window disabled, in the order they took it.
std::vector<QPointer<QWidget>>& Holders()
{
    static std::vector<QPointer<QWidget>> holders;
    return holders;
}

// The windows that disable the window they were opened from (other than the main window),
// each with the window it holds, in the order they took it.
struct WindowHold
{
    QPointer<QWidget> Holder;
    QPointer<QWidget> Held;
};

std::vector<WindowHold>& WindowHolds()
{
    static std::vector<WindowHold> holds;
    return holds;
}

// The window the user works in over `window`: its last shown holder, that one's holder, and so
// on up to a window that nothing holds.
QWidget* TopHolder(QWidget* window)
{
    auto& holds = WindowHolds();
    holds.erase(std::remove_if(holds.begin(), holds.end(),
                    [](const WindowHold& h) { return !h.Holder || !h.Held; }),
        holds.end());
    // Each step goes to a window shown later than the one before; the bound only guards against
    // a loop that a window owned by its own holder would make.
    for (size_t step = 0; window && step <= holds.size(); ++step) {
        const auto above = std::find_if(holds.rbegin(), holds.rend(),
            [window](const WindowHold& h) { return h.Held == window && h.Holder->isVisible(); });
        if (above == holds.rend())
            break;
        window = above->Holder->window();
    }
    return window;
}

// The window that takes the keys in place of a held window, where `top` is the window on top of
// it: while a restore gives the keys back to the window the user worked in (a window beside the
// holder), or a closing window gives them back to such a window it was opened from, that one, so
// that the manager is not asked for two windows at once and carries out the wrong request last.
QWidget* KeysInPlaceOf(QWidget* top)
{
    QWidget* back = platform::WindowARestoreGivesTheKeysTo();
    if (!back)
        back = platform::WindowTheKeysGoBackTo();
    return back ? back : top;
}

// A window held by another one gives the keys to the window on top of it when it is made active
// (clicked, restored), as the main window does with its holder.
class HeldWindowGuard final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            auto* held = static_cast<QWidget*>(watched);
            if (held->isActiveWindow())
                QTimer::singleShot(0, held, [held] {
                    QWidget* top = TopHolder(held);
                    if (top != held && held->isActiveWindow()) {
                        top = KeysInPlaceOf(top);
                        top->raise();
                        platform::ActivateWindow(top);
                    }
                });
        }
        return false;
    }
};

bool AnotherHolderShown()
{
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), nullptr), holders.end());
    return std::any_of(
        holders.begin(), holders.end(), [](const QPointer<QWidget>& h) { return h->isVisible(); });
}

// Lets go of the main window when its holder goes: a close that the form accepts, or Escape,
// hides it right away. A close the form refuses leaves the main window disabled, and so does a
// form that merely hides itself for a while.
class HoldGuard final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            Leaving();
            break;
        case QEvent::KeyPress:
            // Reaches the form when the control with the focus leaves Escape to it.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                Leaving();
            break;
        case QEvent::Show:
            m_leaving = false;
            break;
        case QEvent::Hide:
            if (m_leaving && !event->spontaneous()) {
                m_leaving = false;
                ReleaseMainWindow(static_cast<QWidget*>(watched));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A form that goes hides before the event returns; the mark is gone once the event loop
    // runs again.
    void Leaving()
    {
        m_leaving = true;
        QTimer::singleShot(0, this, [this] { m_leaving = false; });
    }

    bool m_leaving = false;
};

// Marks the control that gets the focus as its window opens, for the moment that focus arrives.
constexpr const char* OpeningFocusMark = "quelmoraOpeningFocus";

// A box that selects its text on focus. Whatever brings the keys into it other than a click into
// the box itself selects its whole text, so that what the user types next replaces the value and
// never joins it: the keyboard (Tab, a shortcut, a tab switched by Ctrl+Tab or Ctrl+PgDn), the
// window's opening, a tab chosen with the mouse (the tab control hands the keys on into its new
// page) and the program's own moves. A click into the box places the caret where it was clicked;
// a popup or menu that closes gives the keys back without touching the selection. The user coming
// back to the box's window (a restore, a window above it closed, another window or program left)
// finds the box as it was left, text, caret and selection: the window only lost its activation
// meanwhile, the box was never left.
class SelectOnEntry final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            // The toolkit keeps the text, caret and selection of a box whose window goes inactive.
            m_leftWithItsWindow
                = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            return false;
        case QEvent::Show:
            // A window closed and shown again (not one restored) opens afresh.
            if (!event->spontaneous())
                m_leftWithItsWindow = false;
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool opening = watched->property(OpeningFocusMark).toBool();
        if (opening)
            watched->setProperty(OpeningFocusMark, QVariant());
        const bool cameBack = std::exchange(m_leftWithItsWindow, false) && !opening;
        enum class Entry { Click, Selects, Untouched };
        Entry entry = Entry::Selects;
        switch (reason) {
        case Qt::MouseFocusReason:
            entry = Entry::Click;
            break;
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            entry = Entry::Untouched;
            break;
        case Qt::ActiveWindowFocusReason:
            // A click that made the window active is handled by the box it lands on: into this
            // box it places the caret, elsewhere it takes the keys away.
            if (cameBack || (!opening && QGuiApplication::mouseButtons() != Qt::NoButton))
                entry = Entry::Untouched;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            break;
        default:
            // The keys given back to the box its window was left from (a restore, a closing
            // window's give-back).
            if (cameBack)
                entry = Entry::Untouched;
            break;
        }
        if (entry == Entry::Untouched)
            return false;
        const bool selects = entry == Entry::Selects;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            if (selects) {
                line->selectAll();
                if (opening)
                    KeepSelectedWhileOpening(line);
            } else {
                line->deselect();
            }
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
            QTextCursor c = plain->textCursor();
            if (selects)
                c.select(QTextCursor::Document);
            else
                c.clearSelection();
            plain->setTextCursor(c);
        } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
            QTextCursor c = rich->textCursor();
            if (selects)
                c.select(QTextCursor::Document);
            else
                c.clearSelection();
            rich->setTextCursor(c);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched)) {
            if (selects)
                spin->selectAll();
        }
        // The box's own handling still runs; a mouse entry then places the caret.
        return false;
    }

private:
    // The focus last went out with the window's activation.
    bool m_leftWithItsWindow = false;

    // A window that fills its box right after it has the focus (its activation writes the values)
    // would leave the new text unselected: it stays selected while the window opens, until the
    // user acts on the box (a key, a click) or it loses the focus, however long a busy machine
    // takes to fill it; a few seconds at most.
    static void KeepSelectedWhileOpening(QLineEdit* line)
    {
        static constexpr int OpeningMs = 5000;
        auto* keep = new KeepSelected(line);
        line->installEventFilter(keep);
        QTimer::singleShot(OpeningMs, keep, &QObject::deleteLater);
    }

    class KeepSelected final : public QObject
    {
    public:
        explicit KeepSelected(QLineEdit* line)
            : QObject(line)
        {
            // Writing the text again, even the same text, takes the selection away.
            m_kept = QObject::connect(line, &QLineEdit::selectionChanged, this, [line] {
                if (line->hasFocus() && !line->isModified() && !line->hasSelectedText()
                    && !line->text().isEmpty() && QGuiApplication::mouseButtons() == Qt::NoButton)
                    line->selectAll();
            });
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::FocusOut:
            case QEvent::InputMethod:
                // What the user does from here on is the user's: an arrow moves the caret.
                QObject::disconnect(m_kept);
                deleteLater();
                break;
            default:
                break;
            }
            return false;
        }

    private:
        QMetaObject::Connection m_kept;
    };
};

// The first control of a tab control's page that takes typed text, else its first control that
// the user works in (an option button or a check box only where the page has nothing else); null
// where the page has only command buttons.
QWidget* FirstBoxOfPage(QWidget* page);

// Ctrl+Tab and Ctrl+PgDn show the next tab of the tab control whose pages hold the keys (or whose
// tab strip has them), Ctrl+Shift+Tab and Ctrl+PgUp the one before, passing over tabs that are
// disabled or hidden, wherever in the pages the keys are: a table or a list that would take the
// key for itself included. Keys outside the pages (on the window's buttons) switch the window's
// tab control when it has only one. Every tab the user shows, by these keys or by a click on its
// tab, takes the keys into its page wherever in the window they were (SelectHandedOn); a box they
// go to has its text selected, so that what is typed next replaces the value instead of joining
// it.
class TabSwitchKeys final : public QObject
{
public:
    using QObject::QObject;

    // The window a control is on: a top-level window, or a window of the document area.
    static QWidget* OwnWindow(QWidget* w)
    {
        while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            w = w->parentWidget();
        return w;
    }

    // The tab control a switching key pressed on `w` acts on: the innermost one around `w`, else
    // the only one of its window that no other tab control holds; null when there is none such.
    static QTabWidget* TabsFor(QWidget* w)
    {
        if (QTabWidget* tabs = TabsAround(w))
            return tabs;
        QWidget* window = OwnWindow(w);
        if (!window)
            return nullptr;
        QTabWidget* only = nullptr;
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible() || OwnWindow(tabs) != window || TabsAround(tabs->parentWidget()))
                continue;
            if (only)
                return nullptr;
            only = tabs;
        }
        return only;
    }

    // The innermost tab control whose pages hold `w`, or whose tab strip `w` is; null when none.
    static QTabWidget* TabsAround(QWidget* w)
    {
        for (QWidget* child = w; child && !child->isWindow(); child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            if (auto* tabs = qobject_cast<QTabWidget*>(parent))
                if (child == tabs->tabBar())
                    return tabs;
            if (qobject_cast<QStackedWidget*>(parent))
                if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget()))
                    return tabs;
        }
        return nullptr;
    }

    // The tab `step` tabs on from the current one (round the end), passing over the tabs that
    // cannot be shown; -1 when there is none other.
    static int NextTab(const QTabWidget* tabs, int step)
    {
        const int count = tabs->count();
        int page = tabs->currentIndex();
        for (int pass = 1; pass < count; ++pass) {
            page = ((page + step) % count + count) % count;
            if (tabs->isTabEnabled(page) && tabs->isTabVisible(page))
                return page;
        }
        return -1;
    }

    // Puts the filter in front of the application's others: a document area takes Ctrl+Tab for
    // itself (to step through its windows) in a filter of its own, made as it is shown.
    static void InFront(TabSwitchKeys* filter)
    {
        qApp->removeEventFilter(filter);
        qApp->installEventFilter(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMdiArea*>(watched)) {
            QTimer::singleShot(0, this, [this] { InFront(this); });
            return false;
        }
        if (event->type() == QEvent::Polish)
            if (auto* tabs = qobject_cast<QTabWidget*>(watched))
                connect(tabs, &QTabWidget::currentChanged, this, &TabSwitchKeys::SelectHandedOn,
                    Qt::UniqueConnection);
        // A press on a tab strip shows its tab before the press returns: the tab that shows then
        // is the user's choice. The strip takes no focus from a click, so the keys would stay
        // on a button beside the tabs.
        if (event->type() == QEvent::MouseButtonPress)
            if (auto* bar = qobject_cast<QTabBar*>(watched))
                if (auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget());
                    tabs && tabs->tabBar() == bar) {
                    m_shownByUser = tabs;
                    QTimer::singleShot(0, this, [this] { m_shownByUser = nullptr; });
                }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Tab:
            step = mods == Qt::ControlModifier                      ? 1
                : mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1
                                                                    : 0;
            break;
        case Qt::Key_Backtab:
            step = mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
            break;
        case Qt::Key_PageDown:
            step = mods == Qt::ControlModifier ? 1 : 0;
            break;
        case Qt::Key_PageUp:
            step = mods == Qt::ControlModifier ? -1 : 0;
            break;
        default:
            break;
        }
        if (step == 0)
            return false;
        QTabWidget* tabs = TabsFor(static_cast<QWidget*>(watched));
        if (!tabs || !tabs->isEnabled())
            return false;
        const int page = NextTab(tabs, step);
        if (page < 0)
            return false;
        m_shownByUser = tabs;
        tabs->setCurrentIndex(page);
        m_shownByUser = nullptr;
        // A page with nothing to take the keys leaves them in the tab control.
        if (!QApplication::focusWidget())
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    // The one place where a shown tab gets the keys, after the window's own handling of the
    // switch. Whoever showed the tab, the keys the tab control hands into its page (the control
    // the user left there before, else the one after the old page in the window's order) go to
    // the page's first box that takes typed text: no page starts where it was left, nor on a list,
    // a drop-down, an option or a button before its box, where a digit typed at once is lost or
    // changes a choice without a word. A tab the user showed (a click on it, the switching keys)
    // takes them into its page from wherever in its window they were too: the tab strip, a button
    // beside the tabs (Apply, or Help... and Load... once their windows closed), another box. A
    // page with no such box starts in its first control. The box that has them is selected whole,
    // one that does not select on focus too: a caret left behind an old value would let a digit
    // join it, and the box's clamp then turn the sum into something else without a word.
    void SelectHandedOn()
    {
        auto* tabs = qobject_cast<QTabWidget*>(sender());
        const bool byUser = tabs && m_shownByUser == tabs;
        if (byUser)
            m_shownByUser = nullptr;
        QWidget* page = tabs ? tabs->currentWidget() : nullptr;
        QWidget* window = tabs ? OwnWindow(tabs) : nullptr;
        if (!page || !window)
            return;
        // Where the keys are in the tab control's window: it may not be the active one yet (a
        // click on its tab activates it, and its control then takes them).
        QWidget* focus = QApplication::focusWidget();
        if (!focus || OwnWindow(focus) != window)
            focus = window->focusWidget();
        if (!byUser && !(focus && page->isAncestorOf(focus)))
            return;
        QWidget* target = FirstBoxOfPage(page);
        if (!target)
            return;
        if (target != focus)
            target->setFocus(Qt::TabFocusReason);
        SelectWhole(target);
    }

    QPointer<QTabWidget> m_shownByUser;

    // A box's text selected whole (a spin box's through its line).
    static void SelectWhole(QWidget* focus)
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
            focus = spin;
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            if (!line->isReadOnly())
                line->selectAll();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
            if (!spin->isReadOnly())
                spin->selectAll();
        }
    }
};

// The keys of a closing window of the document area go back to the control that had them before
// the window took them. The control is the last one of the main window that had the keys before
// they entered the window from outside it; a menu bar that passed them on is no such control.
class KeysGoBackInTheArea final : public QObject
{
public:
    explicit KeysGoBackInTheArea(QMdiArea* area)
        : QObject(area)
        , m_area(area)
    {
        connect(qApp, &QApplication::focusChanged, this, &KeysGoBackInTheArea::FocusChanged);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            ClickedWhileAnotherWindowIsActive(watched);
            return false;
        }
        if (event->type() == QEvent::WindowStateChange) {
            // The area hides a window for a moment while it maximises, minimises or restores it:
            // that hide is no close, and the keys stay where they are.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
                m_changingState = sub;
                QTimer::singleShot(0, this, [this] { m_changingState = nullptr; });
            }
            return false;
        }
        if (event->type() != QEvent::Close && event->type() != QEvent::Hide)
            return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (!sub)
            if (auto* form = qobject_cast<QWidget*>(watched))
                sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        if (!sub || (watched != sub && watched != sub->widget()))
            return false;
        Entry* entry = Find(sub);
        if (!entry || (event->type() == QEvent::Hide && sub == m_changingState))
            return false;
        // Closing takes the focus from the window before it hides: whether the user works in it
        // is told as it is asked to close.
        const QWidget* focus = QApplication::focusWidget();
        entry->UserThere = entry->UserThere || (focus && sub->isAncestorOf(focus));
        if (event->type() != QEvent::Hide || event->spontaneous())
            return false;
        const QPointer<QWidget> control = entry->Control;
        const bool userThere = std::exchange(entry->UserThere, false);
        entry->Control = nullptr;
        if (!userThere || !control || !Area())
            return false;
        // The form hides first as its window closes: the keys go back then, and again once the
        // area has activated the next window in its own order.
        const QPointer<QMdiArea> area = Area();
        const QPointer<QMdiSubWindow> gone = sub;
        const auto giveBack = [area, control, gone] {
            if (!area || !control || !control->isVisible() || !control->isEnabled())
                return;
            if (gone && gone->isAncestorOf(control))
                return;
            if (QMdiSubWindow* own = SubOf(control, area); own && area->activeSubWindow() != own)
                area->setActiveSubWindow(own);
            if (QApplication::activeWindow() == control->window())
                control->setFocus(Qt::ActiveWindowFocusReason);
        };
        giveBack();
        QTimer::singleShot(0, area, giveBack);
        // The area activates the next window once the closed one is gone (a window deleted on
        // close leaves later than it hides).
        const QPointer<QWidget> areaWidget = area.data();
        connect(sub, &QObject::destroyed, area, [areaWidget, giveBack] {
            // Not while the area itself goes (it is then only a widget).
            if (auto* alive = qobject_cast<QMdiArea*>(areaWidget.data()))
                QTimer::singleShot(0, alive, giveBack);
        });
        return false;
    }

private:
    struct Entry
    {
        QPointer<QMdiSubWindow> Sub;
        QPointer<QWidget> Control;
        bool UserThere = false;
    };

    // The window of `area` that holds the control; null when it lies outside the area.
    static QMdiSubWindow* SubOf(QWidget* w, const QMdiArea* area)
    {
        for (; w && !w->isWindow(); w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                return sub->mdiArea() == area ? sub : nullptr;
        return nullptr;
    }

    Entry* Find(const QMdiSubWindow* sub)
    {
        for (Entry& e : m_entries)
            if (e.Sub == sub)
                return &e;
        return nullptr;
    }

    // A click into the area's window while it is not the active one (another window of ours has
    // the keys): a manager may make it active only after the command the click ran has opened a
    // window of the area, and the toolkit tells no change of focus in a window that is not active.
    // The control the click gave the focus (or the one the window had) is where the keys come
    // from.
    void ClickedWhileAnotherWindowIsActive(QObject* watched)
    {
        QMdiArea* area = Area();
        if (!area || !watched->isWidgetType())
            return;
        QWidget* window = area->window();
        if (static_cast<QWidget*>(watched)->window() != window
            || QApplication::activeWindow() == window)
            return;
        if (QWidget* control = window->focusWidget(); control && !qobject_cast<QMenuBar*>(control))
            m_last = control;
    }

    void FocusChanged(QWidget* old, QWidget* now)
    {
        QMdiArea* area = Area();
        if (!area)
            return;
        if (old && old->window() == area->window() && !qobject_cast<QMenuBar*>(old))
            m_last = old;
        QMdiSubWindow* sub = SubOf(now, area);
        if (!sub || !m_last || sub->isAncestorOf(m_last))
            return;
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                            [](const Entry& e) { return !e.Sub; }),
            m_entries.end());
        Entry* entry = Find(sub);
        if (!entry) {
            sub->installEventFilter(this);
            if (QWidget* form = sub->widget())
                form->installEventFilter(this);
            m_entries.push_back({ sub, nullptr, false });
            entry = &m_entries.back();
        }
        entry->Control = m_last;
    }

    // The area while it is one: as it is destroyed it is a mere widget for a while, and its
    // windows going then are no closes of the user's.
    QMdiArea* Area() const { return qobject_cast<QMdiArea*>(m_area.data()); }

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_last;
    QPointer<QMdiSubWindow> m_changingState;
    std::vector<Entry> m_entries;
};

// The title bars of the document area's windows. A window whose title bar has no maximise button,
// or whose size is fixed, cannot fill the area: the area, which maximises the window it activates
// while the one before it was maximised, would show it without its frame at its own size, its
// title in the main window's and its buttons in the menu bar. It is shown framed instead.
// A title bar learns which of its buttons lies under the pointer only as the pointer moves: a
// window that came up under a pointer that has not moved since (opened again by a key where the
// one before was closed) would take the first click on its close box for a click on nothing. So
// every press on a title bar is preceded by a move to where it is.
class AreaTitleBars final : public QObject
{
public:
    explicit AreaTitleBars(QMdiArea* area)
        : QObject(area)
    {
        area->viewport()->installEventFilter(this);
        for (QMdiSubWindow* sub : area->subWindowList())
            Watch(sub);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            // A window of the area is whole once polished, before it is first shown.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                Watch(sub);
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!sub || press->button() != Qt::LeftButton || press->buttons() != Qt::LeftButton)
            return false;
        QMouseEvent move(QEvent::MouseMove, press->position(), press->globalPosition(),
            Qt::NoButton, Qt::NoButton, press->modifiers(), press->pointingDevice());
        QCoreApplication::sendEvent(sub, &move);
        return false;
    }

private:
    static constexpr const char* WatchedMark = "quelmoraTitleBarWatched";

    static bool Maximisable(const QMdiSubWindow* sub)
    {
        return sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)
            && sub->minimumSize() != sub->maximumSize();
    }

    void Watch(QMdiSubWindow* sub)
    {
        if (sub->property(WatchedMark).toBool())
            return;
        sub->setProperty(WatchedMark, true);
        sub->installEventFilter(this);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [sub](Qt::WindowStates, Qt::WindowStates now) {
                if (!now.testFlag(Qt::WindowMaximized) || Maximisable(sub))
                    return;
                // Framed again, the window is hidden for a moment, and the toolkit moves the keys
                // on from its control to the next one: they stay where the window had them.
                QWidget* focus = QApplication::focusWidget();
                const QPointer<QWidget> had = focus && sub->isAncestorOf(focus)
                    ? focus
                    : (sub->widget() ? sub->widget()->focusWidget() : nullptr);
                sub->showNormal();
                if (had && had->isVisible() && had->isEnabled()
                    && QApplication::focusWidget() != had
                    && sub->isAncestorOf(QApplication::focusWidget()))
                    had->setFocus(Qt::OtherFocusReason);
            });
    }
};

// The options of the option group `option` belongs to, in the group's order: the buttons of its
// exclusive button group, or the options of its parent that exclude each other; the option alone
// where it belongs to no group.
QList<QAbstractButton*> OptionGroup(QAbstractButton* option)
{
    if (const QButtonGroup* buttons = option->group())
        return buttons->exclusive() ? buttons->buttons() : QList<QAbstractButton*> { option };
    if (!option->autoExclusive() || !option->parentWidget())
        return { option };
    QList<QAbstractButton*> group;
    for (QAbstractButton* other : option->parentWidget()->findChildren<QAbstractButton*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (other->autoExclusive() && other->isCheckable() && !other->group())
            group << other;
    return group;
}

// The keys of two kinds of control, the same in every window.
class ControlKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            return AnOpenListOwnsEscape(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            if (const auto* key = static_cast<const QKeyEvent*>(event);
                (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                ChosenOptionsTakeTab(static_cast<QWidget*>(watched)->window());
        return false;
    }

private:
    // An open drop-down list owns Escape: the key closes the list alone, and only the next one
    // reaches the window. A window's own shortcut for Escape (a cancel button's) would otherwise
    // be asked first and close the window with its list. The shortcut question answered for the
    // list (any popup shown: a menu, a completion list too) lets the key go to it as a key press.
    static bool AnOpenListOwnsEscape(QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Escape || !QApplication::activePopupWidget())
            return false;
        key->accept();
        return true;
    }

    // Tab into an option group lands on its chosen option, the arrows move within the group, and
    // the next Tab leaves it: of a group's options the chosen one alone is a Tab stop (the first
    // that can take the keys where the chosen one cannot). The toolkit keeps the option that had
    // the keys last as the group's stop, an unchosen one once the choice was made without the
    // keys there (by the window's own code, a file read, a click on another group's option), and
    // every option before any had them; Space there would change the user's choice.
    static void ChosenOptionsTakeTab(QWidget* window)
    {
        for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
            const QList<QAbstractButton*> group = OptionGroup(option);
            if (group.size() < 2 || !(option->focusPolicy() & Qt::ClickFocus))
                continue;
            const auto usable = [](const QAbstractButton* b) {
                return b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::ClickFocus);
            };
            const QAbstractButton* stop = nullptr;
            for (const QAbstractButton* b : group)
                if (b->isChecked() && usable(b))
                    stop = b;
            if (!stop)
                for (const QAbstractButton* b : group)
                    if (!stop && usable(b))
                        stop = b;
            if (!stop)
                continue;
            const Qt::FocusPolicy policy = option->focusPolicy();
            option->setFocusPolicy(option == stop
                    ? static_cast<Qt::FocusPolicy>(policy | Qt::TabFocus)
                    : static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
        }
    }
};

// The focus a window opens with. A window (or a form of the document area) shown marks itself for
// a moment once a control in it gets the focus with the window active, whatever reason the toolkit
// gives; a box that selects its text on focus then selects it. A window whose own code chose no
// control opens in the first control of the shown tab that the user works in (FirstBox): never
// the tab strip, a scrolling frame or a text only read, a command button only where there is
// nothing else; a focus the toolkit puts on the tab strip as the window opens goes there too.
class OpeningFocus final : public QObject
{
public:
    using QObject::QObject;

    // The first control of the shown tab that the user works in: never the tab strip, a frame
    // that only scrolls its contents or a text that is only read. On a tab's page it is the
    // page's first box that takes typed text wherever the page has one.
    // With `optionsPassedOver`, option buttons and check boxes are passed over like command
    // buttons while something else follows.
    static QWidget* FirstBox(QWidget* window, bool optionsPassedOver = false)
    {
        // A command button is pressed, not worked in: the controls after it come first. A box
        // that only shows a value comes after every control the user types into, before a
        // button (a window of values only opens in its first value, ready to be copied).
        QWidget* button = nullptr;
        QWidget* shown = nullptr;
        for (QWidget* w = NextControl(window, window); w; w = NextControl(window, w)) {
            if (OnlyAroundOrRead(w))
                continue;
            if (const auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly()) {
                if (!shown)
                    shown = w;
                continue;
            }
            const bool pressed = optionsPassedOver
                ? qobject_cast<const QAbstractButton*>(w) != nullptr
                : qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
            if (!pressed) {
                // A list, a drop-down, an option button or a check box on a tab's page gives way
                // to the page's first box that takes typed text: a digit typed at once is meant
                // for a box, and lost on a list, or changes a choice without a word.
                if (!TakesTypedText(w))
                    if (QWidget* page = PageAround(w, window))
                        if (QWidget* box = FirstTextBox(page))
                            return box;
                return ChosenOption(w);
            }
            if (!button)
                button = w;
        }
        return shown ? shown : button;
    }

    // An option of a group gives way to the group's chosen option, where Tab lands too: Space
    // there keeps the user's choice, where on another option it would change it.
    static QWidget* ChosenOption(QWidget* w)
    {
        auto* option = qobject_cast<QRadioButton*>(w);
        if (!option || option->isChecked())
            return w;
        for (QAbstractButton* other : OptionGroup(option))
            if (other->isChecked() && other->isVisible() && other->isEnabled()
                && (other->focusPolicy() & Qt::ClickFocus))
                return other;
        return w;
    }

    // The first control inside `container` that takes typed text (TakesTypedText); null when
    // there is none.
    static QWidget* FirstTextBox(QWidget* container)
    {
        for (QWidget* w = NextControl(container, container); w; w = NextControl(container, w))
            if (!OnlyAroundOrRead(w) && TakesTypedText(w))
                return w;
        return nullptr;
    }

    // A control that takes typed text: a line or number box, an editable drop-down, a text that
    // is edited, a table whose cells take the keys typed into them. A list, a drop-down to choose
    // from, an option, a check box or a button takes none.
    static bool TakesTypedText(const QWidget* w)
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            return !line->isReadOnly();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            return !spin->isReadOnly();
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->isEditable();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return !plain->isReadOnly();
        if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            return !rich->isReadOnly();
        if (const auto* table = qobject_cast<const QTableView*>(w))
            return TypedIntoCells(table);
        return false;
    }

    // Whether a key typed into the table edits its cell: its current cell, else one of its first
    // cells, is editable and a typed key starts the editing.
    static bool TypedIntoCells(const QTableView* table)
    {
        // A grid whose window types into its cells keeps a current cell for that.
        if (KeepsACurrentCell(table))
            return true;
        const QAbstractItemModel* model = table->model();
        if (!model || !table->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed))
            return false;
        if (const QModelIndex current = table->currentIndex(); current.isValid())
            return model->flags(current).testFlag(Qt::ItemIsEditable);
        const int rows = std::min(model->rowCount(), 3);
        const int columns = std::min(model->columnCount(), 3);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (model->flags(model->index(row, column)).testFlag(Qt::ItemIsEditable))
                    return true;
        return false;
    }

    // The page of a tab control inside `window` that holds `w`; null when none does.
    static QWidget* PageAround(QWidget* w, const QWidget* window)
    {
        for (QWidget* child = w; child && child != window && !child->isWindow();
             child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            if (parent && qobject_cast<QStackedWidget*>(parent)
                && qobject_cast<QTabWidget*>(parent->parentWidget()))
                return child;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous())
            Opening(widget);
        else if (event->type() == QEvent::ShortcutOverride)
            return MenuKeyOverABox(widget, static_cast<QKeyEvent*>(event));
        else if (event->type() == QEvent::FocusIn)
            FocusArrived(widget, static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            UserActed(widget);
        return false;
    }

private:
    static constexpr const char* WindowMark = "quelmoraOpening";
    static constexpr const char* SettledMark = "quelmoraOpeningSettles";
    static constexpr const char* RoundMark = "quelmoraOpeningRound";
    static constexpr int OpeningMs = 300;

    // A window of the program, or a form that a sub-window of the document area shows (the
    // quick windows), as it opens.
    static void Opening(QWidget* window)
    {
        if (window->isWindow()) {
            if (window == platform::MainWindow() || window->isActiveWindow())
                return;
            switch (window->windowType()) {
            case Qt::Window:
            case Qt::Dialog:
            case Qt::Tool:
                break;
            default:
                return; // menus, tool tips, popups
            }
        } else if (!qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            return;
        }
        window->setProperty(WindowMark, true);
        window->setProperty(SettledMark, QVariant());
        window->setProperty(RoundMark, window->property(RoundMark).toInt() + 1);
        // (Not a control left on a tab no longer shown.)
        const QWidget* chosen = window->focusWidget();
        if (chosen && chosen != window && window->isAncestorOf(chosen) && !OnlyAroundOrRead(chosen)
            && chosen->isVisibleTo(window))
            return;
        if (QWidget* first = FirstBox(window))
            first->setFocus(Qt::OtherFocusReason);
    }

public:
    static bool OnlyAroundOrRead(const QWidget* w)
    {
        if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w))
            return true;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return plain->isReadOnly();
        if (const auto* rich = qobject_cast<const QTextEdit*>(w))
            return rich->isReadOnly();
        return qobject_cast<const QScrollArea*>(w);
    }

private:
    static void FocusArrived(QWidget* control, Qt::FocusReason reason)
    {
        // The opening window or document-area form the control belongs to.
        QWidget* window = control;
        while (
            !window->property(WindowMark).toBool() && !window->isWindow() && window->parentWidget())
            window = window->parentWidget();
        // Before the window is active its control may get the focus in passing (handed on from
        // the window it was opened from); the opening focus comes with the window's activation.
        if (!window->property(WindowMark).toBool() || !control->window()->isActiveWindow())
            return;
        // The window's own code may move the focus on once it is active (from its activation):
        // that is its opening focus still, for a moment.
        if (!window->property(SettledMark).toBool()) {
            window->setProperty(SettledMark, true);
            const QPointer<QWidget> kept = window;
            // Of this opening only: the window closed and opened again meanwhile is a new one.
            const int round = window->property(RoundMark).toInt();
            QTimer::singleShot(OpeningMs, window, [kept, round] {
                if (kept && kept->property(RoundMark).toInt() == round) {
                    kept->setProperty(WindowMark, QVariant());
                    kept->setProperty(SettledMark, QVariant());
                }
            });
        }
        if (reason == Qt::MouseFocusReason) {
            window->setProperty(WindowMark, QVariant());
            return;
        }
        // A window that switched its tab as it loaded leaves the toolkit's focus on the tab
        // strip (a document-area form on a frame or a text that is only read): the first box of
        // the tab shown takes it.
        if (OnlyAroundOrRead(control) && reason != Qt::TabFocusReason
            && reason != Qt::BacktabFocusReason) {
            const QPointer<QWidget> strip = control;
            const QPointer<QWidget> kept = window;
            QTimer::singleShot(0, control, [strip, kept] {
                if (strip && kept && strip->hasFocus())
                    if (QWidget* box = FirstBox(kept))
                        box->setFocus(Qt::OtherFocusReason);
            });
            return;
        }
        if (SelectsTextOnFocus(control))
            control->setProperty(OpeningFocusMark, true);
    }

    // A box of the main window's document area would take a Ctrl key of the main menu that is also
    // one of its line-editing keys (Ctrl+E: to the end of the line) and the command would never
    // run: the menu's key goes to the menu, the clipboard and undo keys stay with the box.
    static bool MenuKeyOverABox(QWidget* box, const QKeyEvent* key)
    {
        QWidget* main = platform::MainWindow();
        if (!main || box->window() != main || !key->modifiers().testFlag(Qt::ControlModifier)
            || key->modifiers().testFlag(Qt::AltModifier)
            || !(qobject_cast<QLineEdit*>(box) || qobject_cast<QAbstractSpinBox*>(box)))
            return false;
        for (const QKeySequence::StandardKey kept :
            { QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                QKeySequence::Redo, QKeySequence::SelectAll })
            if (key->matches(kept))
                return false;
        const QKeySequence typed(key->keyCombination());
        const QList<QAction*> actions = main->findChildren<QAction*>();
        return std::any_of(actions.begin(), actions.end(), [&typed](const QAction* a) {
            return a->isEnabled() && a->shortcuts().contains(typed);
        });
    }

    // What the user types or clicks is no opening focus any more.
    static void UserActed(QWidget* widget)
    {
        for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (w->property(WindowMark).toBool()) {
                w->setProperty(WindowMark, QVariant());
                return;
            }
    }

    // The control after `from` that Tab reaches in the window; null when there is none.
    static QWidget* NextControl(QWidget* window, QWidget* from)
    {
        const auto inside = [window](const QWidget* w) {
            return window->isWindow() ? w->window() == window : window->isAncestorOf(w);
        };
        for (QWidget* w = from->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (inside(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
                && w->isVisibleTo(window))
                return w;
        return nullptr;
    }
};

QWidget* FirstBoxOfPage(QWidget* page)
{
    if (!page)
        return nullptr;
    if (QWidget* box = OpeningFocus::FirstTextBox(page))
        return box;
    QWidget* first = OpeningFocus::FirstBox(page, true);
    if (!first || qobject_cast<QPushButton*>(first) || qobject_cast<QToolButton*>(first)
        || !page->isAncestorOf(first))
        return nullptr;
    return first;
}

QListWidget* CurveList(QWidget* dialog)
{
    return dialog ? dialog->findChild<QListWidget*>(QStringLiteral("Lst_curve")) : nullptr;
}

std::vector<int> Targets(const QListWidget* list)
{
    std::vector<bool> selected(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        selected[static_cast<size_t>(i)] = list->item(i)->isSelected();
    return ListTargets(selected, list->currentRow());
}

// The well an item stands for: its item data, or its position + 1.
int WellOf(const QListWidget* list, int position, bool byItemData)
{
    if (!byItemData)
        return position + 1;
    return list->item(position)->data(Qt::UserRole).toInt();
}

template <typename T> void Store(Array1D<T>& values, int index, T value)
{
    if (index >= 0 && index <= values.Upper())
        values(index) = value;
}

void ChooseCurveColorImpl(
    QWidget* dialog, QWidget* swatch, Array1D<int32_t>& colors, bool byItemData)
{
    QListWidget* list = CurveList(dialog);
    ChooseColor(swatch);
    if (!list)
        return;
    const int32_t color = platform::ValueOfColor(platform::BackColor(swatch));
    for (int p : Targets(list))
        Store(colors, WellOf(list, p, byItemData), color);
    const int current = list->currentRow();
    if (current >= 0) {
        const int well = WellOf(list, current, byItemData);
        if (well >= 0 && well <= colors.Upper())
            platform::SetBackColor(swatch, platform::ColorFromValue(colors(well)));
    }
}

// A menu makes its own item follow the menu's enabled state, and enabling or disabling a widget
// reaches every menu under it: the hold would switch every menu of the bar off and then on,
// whatever the menu rules had left. The items' flags are put back as they were.
void SetEnabledKeepingMenus(QWidget* w, bool enabled)
{
    std::vector<std::pair<QPointer<QAction>, bool>> kept;
    for (QMenu* menu : w->findChildren<QMenu*>())
        kept.emplace_back(menu->menuAction(), menu->menuAction()->isEnabled());
    w->setEnabled(enabled);
    for (const auto& [item, on] : kept)
        if (item && item->isEnabled() != on)
            item->setEnabled(on);
}

} // namespace

namespace {

// The end state of a step button that kept the keys (SetStepButtonEnabled).
class StepButtonAtEnd final : public QObject
{
public:
    explicit StepButtonAtEnd(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
        , m_ownPalette(button->testAttribute(Qt::WA_SetPalette))
        , m_palette(button->palette())
    {
        QPalette drawn = m_palette;
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            const QBrush disabled = drawn.brush(QPalette::Disabled, r);
            drawn.setBrush(QPalette::Active, r, disabled);
            drawn.setBrush(QPalette::Inactive, r, disabled);
        }
        button->setPalette(drawn);
        button->installEventFilter(this);
    }
    // Back to a plain button, enabled or not; the guard goes.
    void End(bool enabled)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_button->removeEventFilter(this);
        m_button->setPalette(m_ownPalette ? m_palette : QPalette());
        if (!m_ownPalette)
            m_button->setAttribute(Qt::WA_SetPalette, false);
        m_button->setEnabled(enabled);
        deleteLater();
        setParent(nullptr);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut: {
            // Only the window losing its activation (or a popup) leaves the keys with the button.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] { End(false); });
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return
                || key == Qt::Key_Enter;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QAbstractButton* m_button;
    bool m_ownPalette;
    QPalette m_palette;
    bool m_ended = false;
};

StepButtonAtEnd* AtEnd(QAbstractButton* button)
{
    return button->findChild<StepButtonAtEnd*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void SetStepButtonEnabled(QAbstractButton* button, bool enabled)
{
    if (StepButtonAtEnd* end = AtEnd(button); end && end->parent()) {
        if (enabled)
            end->End(true);
        return;
    }
    if (!enabled && button->isEnabled() && button->hasFocus()) {
        new StepButtonAtEnd(button);
        return;
    }
    button->setEnabled(enabled);
}

void SetMainWindowEnabled(bool enabled)
{
    if (enabled)
        Holders().clear();
    QMainWindow* main = platform::MainWindow();
    if (!main)
        return;
    // Disabling the control that has the keyboard focus takes the focus from it, and nothing
    // would give it back: the plot's modes, the table and the model window would no longer
    // hear their keys. The control that had it gets it back with the main window.
    static QPointer<QWidget> focused;
    if (!enabled && MainWindowEnabled())
        focused = main->focusWidget();
    for (QObject* child : main->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (!enabled) {
            if (!w->testAttribute(Qt::WA_ForceDisabled)) {
                SetEnabledKeepingMenus(w, false);
                w->setProperty(DisabledMark, true);
            }
        } else if (w->property(DisabledMark).toBool()) {
            w->setProperty(DisabledMark, QVariant());
            SetEnabledKeepingMenus(w, true);
        }
    }
    if (enabled && focused) {
        if (focused->window() == main && focused->isVisible() && focused->isEnabled())
            focused->setFocus(Qt::ActiveWindowFocusReason);
        focused = nullptr;
    }
}

bool MainWindowEnabled()
{
    QMainWindow* main = platform::MainWindow();
    if (!main)
        return true;
    for (QObject* child : main->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->property(DisabledMark).toBool())
            return false;
    return true;
}

void HoldMainWindow(QWidget* holder)
{
    SetMainWindowEnabled(false);
    // The window manager is told the holder is modal for the main window, so that a click on
    // the main window or its restoring leaves the keys with the holder, and the main window's
    // close box does nothing meanwhile. A window takes that as it is shown.
    if (holder->isWindow() && !holder->isVisible() && holder->windowModality() == Qt::NonModal)
        holder->setWindowModality(Qt::WindowModal);
    auto& holders = Holders();
    if (std::find(holders.begin(), holders.end(), holder) == holders.end())
        holders.emplace_back(holder);
    // A holder whose opening failed before it was shown holds nothing.
    QTimer::singleShot(0, holder, [holder] {
        if (!holder->isVisible())
            ReleaseMainWindow(holder);
    });
    if (holder->property(GuardMark).toBool())
        return;
    holder->setProperty(GuardMark, true);
    holder->installEventFilter(new HoldGuard(holder));
    // A dialog's Escape, accept and reject hide it without a close event.
    if (auto* dialog = qobject_cast<QDialog*>(holder))
        QObject::connect(
            dialog, &QDialog::finished, dialog, [dialog] { ReleaseMainWindow(dialog); });
    // Deleted while shown: let go once the deletion is over (the main window may be the one
    // that is going, and then there is nothing to give back).
    QObject::connect(holder, &QObject::destroyed, [] {
        const QPointer<QMainWindow> main = platform::MainWindow();
        QTimer::singleShot(0, [main] {
            if (main && main == platform::MainWindow() && !AnotherHolderShown()
                && !MainWindowEnabled())
                SetMainWindowEnabled(true);
        });
    });
}

void ReleaseMainWindow(QWidget* holder)
{
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
    if (AnotherHolderShown() || MainWindowEnabled())
        return;
    SetMainWindowEnabled(true);
    // The keys come back to the main window once the holder has gone, whatever the window
    // manager makes active then; a window that stays shown and active (the holder hidden for a
    // mode of the plot, a window opened meanwhile) keeps them.
    if (QMainWindow* main = platform::MainWindow())
        QTimer::singleShot(0, main, [main] {
            const QWidget* active = QApplication::activeWindow();
            if (!active || !active->isVisible())
                platform::ActivateWindow(main);
        });
}

void SetWindowOwner(QWidget* window, QWidget* owner)
{
    window->winId();
    QWindow* own = window->windowHandle();
    QWidget* held = owner ? owner->window() : nullptr;
    QWindow* by = held ? held->windowHandle() : nullptr;
    if (!own || !by || own == by)
        return;
    own->setTransientParent(by);
    // It disables that window: modal for it in the window manager's eyes too, so that a click on
    // the held window or its restoring leaves the keys with it. A window takes that as it is
    // shown.
    if (!window->isVisible() && window->windowModality() == Qt::NonModal)
        window->setWindowModality(Qt::WindowModal);
    auto& holds = WindowHolds();
    const bool known = std::any_of(holds.begin(), holds.end(),
        [&](const WindowHold& h) { return h.Holder == window && h.Held == held; });
    if (!known)
        holds.push_back({ window, held });
    for (QObject* child : held->children())
        if (dynamic_cast<HeldWindowGuard*>(child))
            return;
    held->installEventFilter(new HeldWindowGuard(held));
}

void OpenModalForm(QWidget* form)
{
    HoldMainWindow(form);
    CenterOnScreen(form);
    form->show();
    form->raise();
    platform::ActivateWindow(form);
}

void CloseModalForm(QWidget* form)
{
    ReleaseMainWindow(form);
    // The main window gets the keys back, each control the focus it had.
    if (QMainWindow* main = platform::MainWindow(); main && MainWindowEnabled())
        platform::ActivateWindow(main);
    CloseWindow(form);
}

QWidget* ShownHolder()
{
    auto& holders = Holders();
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        if (*it && (*it)->isVisible())
            return it->data();
    return nullptr;
}

bool GiveKeysToHolder()
{
    QWidget* holder = ShownHolder();
    if (!holder || MainWindowEnabled())
        return false;
    // A window opened from the holder that disables it has the keys in its place.
    QWidget* window = KeysInPlaceOf(TopHolder(holder->window()));
    window->raise();
    platform::ActivateWindow(window);
    return true;
}

void CloseWindow(QWidget* form)
{
    if (!form)
        return;
    const QPointer<QWidget> kept = form;
    // A close asked for while the window's own close handling runs (this call made from its
    // close event, or from a reject() that its close event calls) does nothing in the toolkit:
    // the window goes below all the same.
    form->close();
    if (!kept)
        return;
    form->hide();
    form->deleteLater();
}

void CenterInMainWindow(QWidget* form)
{
    // A child window (an MDI sub-window) is placed in its parent's coordinates, which start right
    // of a docked table panel as the free area does.
    QMainWindow* main = platform::MainWindow();
    if (!main)
        return;
    // Placed at the size it shows with: grown to its texts first, which its showing would do
    // after it was placed.
    FitToTexts(form);
    // A form shown in a sub-window of the document area moves with its sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        form = sub;
    const QWidget* panel = main->findChild<QWidget*>(QStringLiteral("P_window"));
    const double panelWidth = panel && panel->isVisible() ? panel->width() : 0;
    const QSize size = OuterSize(form);
    const PlacePoint p = CenterInMainWindowPoint(
        main->width(), main->height(), panelWidth, size.width(), size.height());
    const QPoint at(qRound(p.left), qRound(p.top));
    if (form->isWindow()) {
        form->move(main->mapToGlobal(at));
        return;
    }
    // The document area does not scroll: a child window larger than the area keeps its title
    // bar in reach.
    form->move(std::max(0, at.x()), std::max(0, at.y()));
}

void SelectTextOnFocus(QWidget* box)
{
    if (!SelectsTextOnFocus(box))
        box->installEventFilter(new SelectOnEntry(box));
}

bool SelectsTextOnFocus(const QWidget* box)
{
    if (!box)
        return false;
    const QObjectList& children = box->children();
    return std::any_of(children.begin(), children.end(),
        [](const QObject* child) { return dynamic_cast<const SelectOnEntry*>(child); });
}

QWidget* OpeningControl(QWidget* form)
{
    if (!form)
        return nullptr;
    QWidget* last = form->focusWidget();
    if (last && last != form && form->isAncestorOf(last) && last->isVisible() && last->isEnabled()
        && !OpeningFocus::OnlyAroundOrRead(last))
        return last;
    return OpeningFocus::FirstBox(form);
}

void ForgetTheControlLeftOn(QWidget* window)
{
    if (!window || window->isVisible())
        return;
    if (QWidget* last = window->focusWidget(); last && last != window)
        last->clearFocus();
}

void GiveEveryWindowItsOpeningFocus()
{
    static OpeningFocus* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new OpeningFocus(qApp);
    qApp->installEventFilter(installed);
}

void KeepTheKeysOfListsAndOptionGroups()
{
    static ControlKeys* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new ControlKeys(qApp);
    qApp->installEventFilter(installed);
}

void SwitchEveryTabControlFromItsPages()
{
    static TabSwitchKeys* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new TabSwitchKeys(qApp);
    TabSwitchKeys::InFront(installed);
}

void GiveTheKeysBackInTheArea(QMdiArea* area)
{
    if (!area)
        return;
    const QObjectList& children = area->children();
    if (std::none_of(children.begin(), children.end(),
            [](const QObject* child) { return dynamic_cast<const KeysGoBackInTheArea*>(child); }))
        new KeysGoBackInTheArea(area);
}

void KeepTheAreaTitleBarsTrue(QMdiArea* area)
{
    if (!area)
        return;
    const QObjectList& children = area->children();
    if (std::none_of(children.begin(), children.end(),
            [](const QObject* child) { return dynamic_cast<const AreaTitleBars*>(child); }))
        new AreaTitleBars(area);
}

void SelectTextOnFocusAll(QWidget* form)
{
    for (auto* w : form->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            SelectTextOnFocus(w);
}

void SetLockedAll(bool value, const QList<QWidget*>& members)
{
    for (QWidget* m : members) {
        if (auto* line = qobject_cast<QLineEdit*>(m))
            line->setReadOnly(value);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(m))
            plain->setReadOnly(value);
        else if (auto* rich = qobject_cast<QTextEdit*>(m))
            rich->setReadOnly(value);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(m))
            spin->setReadOnly(value);
    }
}

void GetOptionIndex(int16_t& result, const QList<QAbstractButton*>& options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) {
            result = static_cast<int16_t>(i);
            return;
        }
}

void ListSelectPopup(QListWidget* list)
{
    const bool english = platform::AppSession().IsEnglish;
    const platform::PopupLines lines {
        { M1_selectAll, english ? "Select all" : "Выбрать все" },
        { M1_deselectAll, english ? "Deselect all" : "Снять выделение" },
        { M1_invert, english ? "Invert" : "Инвертировать" },
    };
    const int chosen = platform::Services().Popups->Popup(platform::MainWindow(), lines);
    const int current = list->currentRow();
    // A list of check boxes is read by its ticks, not by its highlight: there the popup ticks,
    // unticks or inverts the ticks and leaves the highlight alone. An item shows a check box once
    // it has a check state.
    const auto ticked = [list](int i) { return list->item(i)->data(Qt::CheckStateRole).isValid(); };
    std::vector<bool> marked(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        marked[static_cast<size_t>(i)]
            = ticked(i) ? list->item(i)->checkState() == Qt::Checked : list->item(i)->isSelected();
    const auto after = ApplyListSelect(chosen, marked);
    for (int i = 0; i < list->count(); ++i) {
        const bool on = after[static_cast<size_t>(i)];
        if (ticked(i))
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        else
            list->item(i)->setSelected(on);
    }
    list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void ChooseColor(QWidget* control)
{
    const auto chosen = platform::Services().Colors->ChooseColor(
        control ? control->window() : nullptr, platform::BackColor(control));
    if (chosen)
        platform::SetBackColor(control, *chosen);
}

void ShowHelpTopic(QWidget* form, int32_t topic)
{
    QMainWindow* main = platform::MainWindow();
    const std::string caption = main ? main->windowTitle().toStdString() : std::string();
    platform::Services().Help->ShowTopic(
        form, HelpBookForCaption(caption, platform::AppSession().IsEnglish), topic);
}

void FillCurveList(QListWidget* list, const Array1D<std::string>& names,
    const Array1D<std::string>& shownNames, int count)
{
    list->clear();
    for (int i = 1; i <= count; ++i) {
        if (shownNames(i) != names(i))
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(names(i)), list);
        item->setData(Qt::UserRole, i);
    }
}

void ChooseCurveColor(QWidget* dialog, QWidget* swatch, Array1D<int32_t>& colors)
{
    ChooseCurveColorImpl(dialog, swatch, colors, true);
}

void ChooseCurveColorByIndex(QWidget* dialog, QWidget* swatch, Array1D<int32_t>& colors)
{
    ChooseCurveColorImpl(dialog, swatch, colors, false);
}

void ApplyCurveStyle(QWidget* dialog, QWidget* control, Array1D<uint8_t>& values)
{
    QListWidget* list = CurveList(dialog);
    uint8_t value;
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        value = check->isChecked() ? 1 : 0;
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        value = CurveStyleValue(box->text().toStdString());
        box->setText(QString::number(value));
    } else {
        return;
    }
    if (!list)
        return;
    for (int p : Targets(list))
        Store(values, WellOf(list, p, true), value);
}

void ApplyCurveWidth(QWidget* dialog, QLineEdit* box, Array1D<float>& values)
{
    if (QListWidget* list = CurveList(dialog))
        ApplyListValue(box, list, values);
}

void ApplyListValue(QLineEdit* box, QListWidget* list, Array1D<float>& values)
{
    const float value = static_cast<float>(text::TypedNumber(box->text().toStdString()));
    for (int p : Targets(list))
        Store(values, p + 1, value);
}

void ApplyListFlag(QCheckBox* box, QListWidget* list, Array1D<uint8_t>& values)
{
    const uint8_t value = box->isChecked() ? 1 : 0;
    for (int p : Targets(list))
        Store(values, p + 1, value);
}

void ApplyListColor(QWidget* control, QListWidget* list, Array1D<int32_t>& colors)
{
    const int32_t value = platform::ValueOfColor(platform::BackColor(control));
    for (int p : Targets(list))
        Store(colors, p + 1, value);
}

void RandomListColors(QListWidget* list, Array1D<int32_t>& colors)
{
    // One generator for the whole run, never reseeded here.
    static std::mt19937 generator(std::random_device {}());
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int p : Targets(list)) {
        const double r1 = uniform(generator);
        const double r2 = uniform(generator);
        const double r3 = uniform(generator);
        Store(colors, p + 1, RandomColor(r1, r2, r3));
    }
}

const QStringList& ScreenFontFamilies()
{
    // Reading the font families is slow on some desktops, and they do not change while the
    // program runs.
    static QStringList families;
    static bool read = false;
    if (!read) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        families = QFontDatabase::families();
        QGuiApplication::restoreOverrideCursor();
        read = true;
    }
    return families;
}

std::vector<std::string> ScreenFontNames()
{
    std::vector<std::string> names;
    for (const QString& f : ScreenFontFamilies())
        names.push_back(f.toStdString());
    return names;
}

void FillFontList(QComboBox* combo) { combo->addItems(ScreenFontFamilies()); }

float PixelScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<float>(1440.0 / dpi / 30.0);
}

void CenterGridHeader(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        model->setData(
            model->index(0, c), int(Qt::AlignHCenter | Qt::AlignTop), Qt::TextAlignmentRole);
    grid->setCurrentIndex(model->index(0, model->columnCount() - 1));
}

void SetControlCaption(QWidget* control, const QString& text)
{
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

void SetNamedCaptions(QWidget* form, std::span<const NamedCaption> captions, bool english)
{
    for (const NamedCaption& c : captions)
        SetControlCaption(form->findChild<QWidget*>(QLatin1String(c.Name)),
            QString::fromUtf8(english ? c.English : c.Russian));
}

} // namespace quelmora
