#pragma once

// The walk over every tab of a window that the key-rule tests share, offscreen and on a real
// desktop: which tab controls of a window a user switches, the tab reached next, and the box a
// digit typed then goes into.
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/gridediting.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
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

// Shows every tab page the control lies on, by a click on its tab; false where a tab is
// disabled or its caption is out of sight.
inline bool ShowTabsOf(QWidget* control)
{
    std::vector<std::pair<QTabWidget*, int>> pages;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(
                w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(w) >= 0)
            pages.emplace_back(tabs, tabs->indexOf(w));
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        auto [tabs, page] = *it;
        if (tabs->currentIndex() == page)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isTabEnabled(page) || !bar->rect().contains(bar->tabRect(page).center()))
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        Settle();
        if (tabs->currentIndex() != page)
            return false;
    }
    return true;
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

// Whether the control takes typed text: a line or number box, an editable drop-down, an edited
// text, a table whose cells a typed key edits; a list, a drop-down to choose from, an option, a
// check box or a button does not.
inline bool TakesText(const QWidget* w)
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
    if (const auto* table = qobject_cast<const QTableView*>(w)) {
        if (KeepsACurrentCell(table))
            return true;
        const QAbstractItemModel* model = table->model();
        if (!model || !table->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed))
            return false;
        if (const QModelIndex current = table->currentIndex(); current.isValid())
            return model->flags(current).testFlag(Qt::ItemIsEditable);
        for (int row = 0; row < std::min(model->rowCount(), 3); ++row)
            for (int column = 0; column < std::min(model->columnCount(), 3); ++column)
                if (model->flags(model->index(row, column)).testFlag(Qt::ItemIsEditable))
                    return true;
    }
    return false;
}

// The controls of a tab control's shown page in the order Tab goes that the user works in (never
// a command button, the tab strip, a frame that only scrolls or a text that is only read).
inline std::vector<QWidget*> WorkingControlsOf(const QTabWidget* tabs)
{
    std::vector<QWidget*> controls;
    QWidget* page = tabs->currentWidget();
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || !w->isEnabled() || !w->isVisible() || qobject_cast<QTabBar*>(w)
            || qobject_cast<QScrollArea*>(w) || qobject_cast<QPushButton*>(w)
            || qobject_cast<QToolButton*>(w))
            continue;
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly())
            continue;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w);
            plain && plain->isReadOnly())
            continue;
        if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich && rich->isReadOnly())
            continue;
        if (std::ranges::find(controls, w) != controls.end())
            break;
        controls.push_back(w);
    }
    return controls;
}

// Where a tab shown puts the keys: the first control of its page that takes typed text, else its
// first control that is no button of any kind; null where the page has none.
inline QWidget* FirstBoxOf(const QTabWidget* tabs)
{
    const std::vector<QWidget*> controls = WorkingControlsOf(tabs);
    for (QWidget* w : controls)
        if (TakesText(w))
            return w;
    for (QWidget* w : controls)
        if (!IsButton(w))
            return w;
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
