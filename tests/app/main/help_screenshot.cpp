// Takes a picture of the help window at a topic, opened as a dialog's "Help..." opens it: the
// main window's caption begins with "QUELMORA", so the book is "quelmora_e", or "quelmora" when
// the third argument is "ru". Arguments: the picture file, the topic number and optionally "ru".
// Used by scripts/screenshot-help on a virtual X display.
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "core/platform/folders.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "ru")) {
        std::fprintf(stderr, "usage: help_screenshot picture.png topic [ru]\n");
        return 2;
    }
    using namespace quelmora;
    Session& session = platform::AppSession();
    session.Folders.ResourceFolder = platform::ResourceFolder();
    session.IsEnglish = argc < 4;
    QApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const int topic = std::atoi(argv[2]);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QUELMORA"));
    platform::SetMainWindow(&window);
    window.show();
    ShowHelpTopic(&window, topic);
    int result = 1;
    QTimer::singleShot(800, &window, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* help = qobject_cast<platform::HelpWindow*>(w))
                result = help->grab().save(picture, "PNG") ? 0 : 1;
        QCoreApplication::quit();
    });
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    return result;
}
