// Takes a picture of every window of the program in English and in Russian, each opened as a
// user opens it from the main window with the sample test (the list of forms the layout check
// walks), into one folder: "<form>-en.png" and "<form>-ru.png". Argument: the folder. Used by
// scripts/screenshot-all on a virtual X display.
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace quelmora;
    using namespace quelmora::testing;
    if (argc != 3) {
        std::fprintf(stderr, "usage: form_screenshots folder resource-folder\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const std::string resources = argv[2];
    QDir().mkpath(folder);
    int missing = 0;
    for (const bool english : { true, false }) {
        FormStage stage(english, resources);
        for (const FormEntry& entry : Forms()) {
            const auto before = ShownWindows();
            QWidget* form = entry.Open(stage);
            const QString file
                = folder + QLatin1Char('/') + entry.Name + (english ? "-en.png" : "-ru.png");
            if (!form || !form->grab().save(file, "PNG")) {
                std::fprintf(stderr, "%s: no picture\n", qPrintable(entry.Name));
                ++missing;
            } else {
                for (const QString& fault : LayoutFaults(form))
                    std::fprintf(stderr, "%s\n", qPrintable(fault));
            }
            if (form != &stage.Main())
                CloseForm(entry, form);
            CloseWindowsSince(before);
            stage.Services().Messages->Messages.clear();
        }
    }
    return missing == 0 ? 0 : 1;
}
