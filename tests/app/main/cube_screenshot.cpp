// Takes a picture of the main window with the 3D view (Barchart) of the sample areal model: the
// main window starts as the program does, Model > Analytical model > Open... is answered with the
// model file given, the model is run on a grid of 40 x 20 blocks, and the map's 3D button opens
// the view, which is grabbed into the picture file with the main window around it. A model
// folder without parameters gets a plain set first (the sample has none). Arguments: picture
// file, model file (.atm). Used by scripts/screenshot-cube on a virtual X display.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_cube.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/screenshotprogram.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    using namespace quelmora;
    if (argc != 3) {
        std::fprintf(stderr, "usage: cube_screenshot picture.png model.atm\n");
        return 2;
    }
    screenshot::InstalledSession();
    QApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const std::filesystem::path model = std::filesystem::absolute(argv[2]);
    screenshot::WriteModelParamsIfMissing(model.parent_path());

    platform::RecordingServices services;
    screenshot::AnswerFileDialog(services, model);
    MF window;
    screenshot::StartAsProgram(window);
    int result = 1;
    const auto finish = [&] {
        for (const auto& m : services.Messages->Messages)
            std::fprintf(stderr, "%s\n", m.Shown().c_str());
        F_cube* cube = F_cube::Opened();
        if (cube) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(cube->parentWidget())) {
                sub->move(20, 20);
                sub->resize(820, 600);
                sub->raise();
            }
            QCoreApplication::processEvents();
        }
        result = cube && window.grab().save(picture, "PNG") ? 0 : 1;
        QCoreApplication::quit();
    };
    QTimer poll;
    QTimer::singleShot(300, &window, [&] {
        window.Item(QStringLiteral("Ma_open"))->trigger();
        auto* areal = window.findChild<F_amodel*>();
        if (!areal)
            return finish();
        areal->findChild<QAbstractButton*>(QStringLiteral("C_post"))->click();
        F_Amgrid* grid = areal->GridRunWindow();
        if (!grid)
            return finish();
        for (const auto& [name, count] : { std::pair { "T_nx", "40" }, { "T_ny", "20" } }) {
            auto* box = grid->findChild<QLineEdit*>(QLatin1String(name));
            box->setText(QLatin1String(count));
            emit box->editingFinished();
        }
        grid->C_run_Click();
        // The run works off the interface thread; the view opens once it is done.
        QObject::connect(&poll, &QTimer::timeout, &window, [&, areal, grid] {
            if (grid->Running())
                return;
            poll.stop();
            grid->hide();
            areal->findChild<QAbstractButton*>(QStringLiteral("C_3D"))->click();
            QTimer::singleShot(500, &window, finish);
        });
        poll.start(50);
    });
    QTimer::singleShot(120000, &window, finish);
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    return result;
}
