#pragma once

// How the real-desktop tests read that a typed key reached a control. Included only by the source
// files of test_desktop.
#include "tests/app/support/desktop.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quelmora::testing {

// Counts the presses of one key that reach a control, or any control of a window.
class KeyWatch final : public QObject
{
public:
    KeyWatch(int key, const QWidget* target)
        : m_key(key)
        , m_target(target)
    {
        QApplication::instance()->installEventFilter(this);
    }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_target
            && static_cast<QKeyEvent*>(event)->key() == m_key
            && (watched == m_target || m_target->isAncestorOf(static_cast<QWidget*>(watched))))
            ++m_count;
        return false;
    }

private:
    int m_key;
    QPointer<const QWidget> m_target;
    int m_count = 0;
};

// Whether a key typed now reaches the control (or a control of the window): Shift, which no
// control acts on, so that the check changes nothing.
inline bool TypedKeyReaches(const QWidget* target)
{
    namespace dt = quelmora::testing::desktop;
    KeyWatch watch(Qt::Key_Shift, target);
    dt::Type(Qt::Key_Shift);
    return dt::WaitFor([&] { return watch.Count() > 0; });
}

} // namespace quelmora::testing
