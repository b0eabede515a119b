#include "appstate.h"

#include <QMainWindow>
#include <QPointer>

namespace quelmora::platform {

namespace {
QPointer<QMainWindow>& MainWindowPointer()
{
    static QPointer<QMainWindow> window;
    return window;
}
} // namespace

Session& AppSession()
{
    static Session session;
    return session;
}

void SetMainWindow(QMainWindow* window) { MainWindowPointer() = window; }
QMainWindow* MainWindow() { return MainWindowPointer().data(); }

} // namespace quelmora::platform
