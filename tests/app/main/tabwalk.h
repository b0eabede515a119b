#pragma once

// The walk over every tab of a window that the key-rule tests share, offscreen and on a real
// desktop: which tab controls of a window a user switches, the tab reached next, and the box a
// digit typed then goes into.
#include "app/dialogs/dialoghelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <vector>

namespace quelmora::testing {

// The ways a user shows another tab: the keys that step through the tabs, or a click on the tab.
enum class TabWay { CtrlTab, CtrlPgDn, CtrlShiftTab, CtrlPgUp, Click };

inline const char* WayName(TabWay way)
{
    switch (way) {
    case TabWay::CtrlTab:
        return "Ctrl+Tab";
    case TabWay::CtrlPgDn:
        return "Ctrl+PgDn";
    case TabWay::CtrlShiftTab:
        return "Ctrl+Shift+Tab";
    case TabWay::CtrlPgUp:
        return "Ctrl+PgUp";
    case TabWay::Click:
        return "a click on the tab";
    }
    return "";
}

// Whether the way goes back through the tabs.
inline bool GoesBack(TabWay way) { return way == TabWay::CtrlShiftTab || way == TabWay::CtrlPgUp; }

// The window a control is on: a top-level window, or a window of the document area.
inline QWidget* OwnWindow(QWidget* w)
{
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// The tab the user reaches next from the current one, going forward or back; -1 when none.
inline int TabAfter(const QTabWidget* tabs, int step)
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

// The tab controls of a window (not of the windows it holds) that show, with another tab to go to.
inline std::vector<QPointer<QTabWidget>> SwitchedTabControls(QWidget* form)
{
    std::vector<QPointer<QTabWidget>> controls;
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
        if (OwnWindow(tabs) == form && tabs->isVisible() && TabAfter(tabs, 1) >= 0)
            controls.emplace_back(tabs);
    return controls;
}

// The first control of a tab control's shown page that a click gives the keys to; the page itself
// where it has none.
inline QWidget* FirstClickedControl(const QTabWidget* tabs)
{
    QWidget* page = tabs->currentWidget();
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)
            && !w->focusProxy())
            return w;
    return page;
}

// Whether the control is a button of any kind: a command button, an option button, a check box.
inline bool IsButton(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w); }

// The first control of a tab control's shown page in the order Tab goes that the user types into
// or chooses in (never a button, an option button or a check box, the tab strip, a frame that only
// scrolls or a text that is only read): where a tab the user shows puts the keys; null where the
// page has none.
inline QWidget* FirstBoxOf(const QTabWidget* tabs)
{
    QWidget* page = tabs->currentWidget();
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || !w->isEnabled() || !w->isVisible() || IsButton(w) || qobject_cast<QTabBar*>(w)
            || qobject_cast<QScrollArea*>(w))
            continue;
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly())
            continue;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
            plain && plain->isReadOnly())
            continue;
        if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich && rich->isReadOnly())
            continue;
        return w;
    }
    return nullptr;
}

// The box with the keys, where it takes typed text: a line box, or a spin box's line; null for
// any other control.
inline QLineEdit* TypedInto(QWidget* focus)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin->isReadOnly() ? nullptr : spin->findChild<QLineEdit*>();
    auto* line = qobject_cast<QLineEdit*>(focus);
    return line && !line->isReadOnly() && line->isEnabled() ? line : nullptr;
}

// Whether the control with the keys is a box that selects its text on focus.
inline bool Selects(QWidget* focus)
{
    if (SelectsTextOnFocus(focus))
        return true;
    return focus && qobject_cast<QAbstractSpinBox*>(focus->parentWidget())
        && SelectsTextOnFocus(focus->parentWidget());
}

} // namespace quelmora::testing
