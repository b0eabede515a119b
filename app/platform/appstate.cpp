#include "appstate.h"

#include "app/platform/desktophints.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace quelmora::platform {

namespace {
QPointer<QMainWindow>& MainWindowPointer()
{
    static QPointer<QMainWindow> window;
    return window;
}

// A window shown without taking the keys (WA_ShowWithoutActivating) that a window manager makes
// active all the same as it maps it gives them back to the window that had them. A while after
// the showing, or once the user clicks into it, the window is left to the user.
class KeysStayWhereTheyWere final : public QObject
{
public:
    static constexpr int GraceMs = 1000;

    KeysStayWhereTheyWere(QWidget* window, QWidget* hadTheKeys)
        : QObject(window)
        , m_hadTheKeys(hadTheKeys)
    {
        window->installEventFilter(this);
        QTimer::singleShot(GraceMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            deleteLater();
            break;
        case QEvent::WindowActivate:
            if (m_hadTheKeys && m_hadTheKeys->isVisible() && m_hadTheKeys != watched) {
                const QPointer<QWidget> back = m_hadTheKeys;
                const QPointer<QWidget> tool = static_cast<QWidget*>(watched);
                // Unless another window took them meanwhile (one opened right after).
                QTimer::singleShot(0, back, [back, tool] {
                    if (back && tool && QApplication::activeWindow() == tool
                        && !back->isMinimized())
                        GiveBackTheKeys(back, tool);
                });
            }
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_hadTheKeys;
};

// A window that took the keys as it was shown gives them back, as it goes, to the window and
// control that had them then (the window it was opened from), not to whatever window the window
// manager makes active next. A window opened meanwhile that has them keeps them.
class KeysGoBack final : public QObject
{
public:
    KeysGoBack(QWidget* window, QWidget* hadTheKeys)
        : QObject(window)
        , m_window(hadTheKeys)
        , m_control(hadTheKeys->focusWidget())
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || event->spontaneous())
            return false;
        const QPointer<QWidget> gone = static_cast<QWidget*>(watched);
        const QPointer<QWidget> back = m_window;
        const QPointer<QWidget> control = m_control;
        deleteLater();
        // Another window of ours has the keys (the window went while the user worked there).
        const auto elsewhere = [gone] {
            const QWidget* active = QApplication::activeWindow();
            return active && active != gone && active->isVisible();
        };
        if (!back || elsewhere())
            return false;
        QTimer::singleShot(0, back, [gone, back, control, elsewhere] {
            if (elsewhere())
                return;
            if (!back->isVisible() || back->isMinimized())
                return;
            back->activateWindow();
            // The control comes back too, unless its window's own code gave the focus to another
            // one meanwhile.
            const QWidget* now = back->focusWidget();
            if (control && control->window() == back && control->isVisible() && control->isEnabled()
                && (!now || !now->isVisible() || !now->isEnabled()))
                control->setFocus(Qt::ActiveWindowFocusReason);
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

// Gives every window of the program that has no owner of its own the main window as its owner
// on the desktop as it is shown. A window manager keeps an owned window above its owner; one
// without an owner is left to sink behind the main window when that is clicked, and the program
// looks frozen behind a dialog nobody can see.
class WindowOwner final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (Own(w)) {
                // A tool window goes with its owner: no button of its own in the taskbar.
                if (w->windowType() == Qt::Tool)
                    KeepOffTaskbar(w);
                // A window the program opens is the one the user works in next: it takes the
                // keys, also where the window manager leaves a new tool window unfocused. One
                // that leaves them where they were says so (WA_ShowWithoutActivating).
                if (!event->spontaneous())
                    TakeOrLeaveTheKeys(w);
            }
        }
        return false;
    }

private:
    static void TakeOrLeaveTheKeys(QWidget* w)
    {
        if (!w->testAttribute(Qt::WA_ShowWithoutActivating)) {
            if (QWidget* active = QApplication::activeWindow(); active && active != w) {
                const QObjectList children = w->children();
                for (QObject* child : children)
                    if (dynamic_cast<KeysGoBack*>(child))
                        delete child;
                new KeysGoBack(w, active);
            }
            QTimer::singleShot(0, w, [w] {
                if (w->isVisible() && !w->isMinimized() && !w->isActiveWindow())
                    w->activateWindow();
            });
        } else if (QWidget* active = QApplication::activeWindow(); active && active != w) {
            new KeysStayWhereTheyWere(w, active);
        }
    }

    // Whether the window is one of the program's own windows (not a menu, a tool tip or the
    // main window).
    static bool Own(QWidget* w)
    {
        if (!w->isWindow())
            return false;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            break;
        default:
            return false; // menus, tool tips and the like place themselves
        }
        QMainWindow* main = MainWindowPointer().data();
        if (!main || w == main || !main->windowHandle())
            return false;
        QWindow* handle = w->windowHandle();
        if (handle && !handle->transientParent())
            handle->setTransientParent(main->windowHandle());
        return true;
    }
};
} // namespace

Session& AppSession()
{
    static Session session;
    return session;
}

void SetMainWindow(QMainWindow* window)
{
    MainWindowPointer() = window;
    static QPointer<WindowOwner> owner;
    if (!owner && window && QCoreApplication::instance()) {
        owner = new WindowOwner(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(owner);
    }
}

QMainWindow* MainWindow() { return MainWindowPointer().data(); }

} // namespace quelmora::platform
