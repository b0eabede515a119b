// Quelmora: the interactive program. Entry only: folders, the single-instance lock, the main
// window and its start-up sequence.
#include "app/main/mf.h"
#include "app/main/startup.h"
#include "app/platform/appstate.h"
#include "app/platform/guardedapplication.h"
#include "core/platform/folders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <exception>

namespace {

// QUELMORA_SCREENSHOT=<file.png>: after start-up the main window is grabbed into that file and
// the program ends. Used by the screenshot script and the program's own tests.
void ScheduleScreenshot(QWidget* window)
{
    const QString path = qEnvironmentVariable("QUELMORA_SCREENSHOT");
    if (path.isEmpty())
        return;
    QTimer::singleShot(500, window, [window, path] {
        const bool saved = window->grab().save(path, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quelmora;
    Session& session = platform::AppSession();
    session.Folders.ResourceFolder = platform::ResourceFolder();
    session.Folders.AppFolder = platform::ResolveAppFolder(session.Folders.ResourceFolder);

    // Another Quelmora on the same settings folder: end at once, silently.
    InstanceLock lock;
    if (!lock.Acquire(session.Folders.AppFolder))
        return 0;

    platform::GuardedApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    std::vector<std::string> words;
    for (const QString& a : arguments)
        words.push_back(a.toStdString());

    MF window;
    platform::SetMainWindow(&window);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect opening = MainWindowOpeningGeometry(screen->availableGeometry());
        window.resize(opening.size());
        window.move(opening.topLeft());
    }
    // Captions are in the chosen language before the window is first seen. The test named on
    // the command line opens then too; a failure there that the window does not handle (no
    // memory for a damaged test) is shown once the window is up, by the guard of every command
    // and in the words File > Open would use, and the program goes on without the test.
    std::exception_ptr startFailure;
    try {
        window.Load(CommandLineText(words));
    } catch (...) {
        startFailure = std::current_exception();
        // The wait cursor of the interrupted start-up is not left behind.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    window.show();
    if (startFailure)
        QTimer::singleShot(0, &window, [startFailure] { std::rethrow_exception(startFailure); });
    ScheduleScreenshot(&window);
    const int result = QApplication::exec();
    platform::SetMainWindow(nullptr);
    return result;
}
