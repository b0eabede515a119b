#include "appstate.h"

#include "app/platform/desktophints.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>

namespace quelmora::platform {

namespace {
QPointer<QMainWindow>& MainWindowPointer()
{
    static QPointer<QMainWindow> window;
    return window;
}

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
            Own(w);
            // A tool window goes with its owner: no button of its own in the taskbar.
            if (w->isWindow() && w->windowType() == Qt::Tool)
                KeepOffTaskbar(w);
        }
        return false;
    }

private:
    static void Own(QWidget* w)
    {
        if (!w->isWindow())
            return;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            break;
        default:
            return; // menus, tool tips and the like place themselves
        }
        QMainWindow* main = MainWindowPointer().data();
        if (!main || w == main || !main->windowHandle())
            return;
        QWindow* handle = w->windowHandle();
        if (handle && !handle->transientParent())
            handle->setTransientParent(main->windowHandle());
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
