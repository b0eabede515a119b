/*
 * Turns Enter and Escape into button clicks with an event filter on the window, which sees a key
 * only once the focused control has passed it up. Enter first sends the focused box a focus-out
 * event, so its leave rule runs, and then clicks. The filter is a child of the window: it goes
 * with it and is found again among its children when the buttons are replaced. A second filter,
 * put on a single box, does the same commit but ends Enter there.
 */
#include "defaultbuttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace quelmora {

namespace {

// The control with the focus in a window: the application's, when it lies in the window, else
// the one the window gives the focus to when it is made active.
QWidget* FocusIn(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != window && !window->isAncestorOf(focus)))
        focus = window->focusWidget();
    return focus;
}

bool IsEnter(const QKeyEvent* key)
{
    // The keypad's Enter carries KeypadModifier, so that flag is masked out; Ctrl+Enter or
    // Shift+Enter keeps a modifier and does not count.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void Commit(QWidget* box, QWidget* window)
{
    // Guarded, because the leave rule run by the focus-out may delete the box.
    const QPointer<QWidget> focus = box;
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focus, &out);
    // Where the leave rule moved the focus or hid the box, a focus-in would make it act as focused
    // when it is not.
    if (focus && focus->isVisible() && FocusIn(window) == focus) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(focus, &in);
    }
}

class DefaultButtons final : public QObject
{
public:
    DefaultButtons(QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
        : QObject(window)
        , m_window(window)
        , m_default(defaultButton)
        , m_cancel(cancelButton)
    { }

    void Set(QAbstractButton* defaultButton, QAbstractButton* cancelButton)
    {
        m_default = defaultButton;
        m_cancel = cancelButton;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key))
            return Enter();
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            return Press(m_cancel);
        return false;
    }

private:
    static bool Pressable(const QAbstractButton* b)
    {
        return b && b->isVisible() && b->isEnabled();
    }

    bool Press(QAbstractButton* b)
    {
        if (!Pressable(b))
            return false;
        b->click();
        return true;
    }

    bool Enter()
    {
        if (!Pressable(m_default))
            return false;
        // A local copy: the leave rule may delete the window and this filter with it, so no member
        // is read after the commit.
        const QPointer<QAbstractButton> button = m_default;
        CommitFocusedBox(m_window);
        // The leave rule may have closed the window or turned the button off.
        if (!Pressable(button))
            return true;
        button->click();
        return true;
    }

    // The window owns this filter, so a plain pointer lasts; the buttons may go earlier and then
    // read null.
    QWidget* m_window;
    QPointer<QAbstractButton> m_default;
    QPointer<QAbstractButton> m_cancel;
};

class EnterLeaves final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event)))
            return false;
        auto* box = static_cast<QWidget*>(watched);
        Commit(box, box->window());
        // The key is swallowed, so the box's own Enter handling does not see it either.
        return true;
    }
};

} // namespace

void SetDefaultButtons(
    QWidget* window, QAbstractButton* defaultButton, QAbstractButton* cancelButton)
{
    if (!window)
        return;
    if (auto* push = qobject_cast<QPushButton*>(defaultButton))
        push->setDefault(true);
    // A second filter beside the first would let the old buttons be pressed whenever the new ones
    // cannot be.
    for (QObject* child : window->children())
        if (auto* filter = dynamic_cast<DefaultButtons*>(child)) {
            filter->Set(defaultButton, cancelButton);
            return;
        }
    window->installEventFilter(new DefaultButtons(window, defaultButton, cancelButton));
}

void CommitFocusedBox(QWidget* window)
{
    if (!window)
        return;
    QWidget* focus = FocusIn(window);
    if (!focus || focus == window)
        return;
    Commit(focus, window);
}

void EnterLeavesTheBox(QWidget* box)
{
    if (box)
        box->installEventFilter(new EnterLeaves(box));
}

} // namespace quelmora
