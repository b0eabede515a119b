// Takes a picture of the main window with the sample areal model open: the main window starts
// as the program does, Model > Analytical model > Open... is answered with the model file given,
// a boundary line and a label are put on the plane (the section and the scale bar come with the
// model), and the window is grabbed into the picture file. Arguments: picture file, model file
// (.atm). Used by scripts/screenshot-amodel on a virtual X display.
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/screenshotprogram.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    using namespace quelmora;
    if (argc != 3) {
        std::fprintf(stderr, "usage: amodel_screenshot picture.png model.atm\n");
        return 2;
    }
    screenshot::InstalledSession();
    QApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const std::filesystem::path model = std::filesystem::absolute(argv[2]);

    platform::RecordingServices services;
    screenshot::AnswerFileDialog(services, model);
    MF window;
    screenshot::StartAsProgram(window);
    QTimer::singleShot(300, &window, [&window] {
        window.Item(QStringLiteral("Ma_open"))->trigger();
        if (auto* areal = window.findChild<F_amodel*>()) {
            areal->parentWidget()->move(0, 0);
            // A boundary line across the model, as the dimensions dialog draws it, and a label.
            amodel::BoundInput line;
            line.Line = { 1500, 0, 1500, 1000 };
            line.Rect = { 0, 0, areal->Model().ModelLength, areal->Model().ModelWidth };
            const auto [xc, yc] = areal->DefXcYc();
            line.Xc = xc;
            line.Yc = yc;
            areal->ShowBoundLines(amodel::DrawBoundGeometry(line));
            const int label = areal->StartTextModel();
            areal->TextLabel(label)->setText(QStringLiteral("Well field"));
            areal->TextLabel(label)->adjustSize();
            areal->PlaceLabel(200, 900);
            areal->TextLabel(label)->setVisible(true);
        }
    });
    int result = 1;
    QTimer::singleShot(1200, &window, [&] {
        for (const auto& m : services.Messages->Messages)
            std::fprintf(stderr, "%s\n", m.Shown().c_str());
        const bool opened = window.findChild<F_amodel*>() != nullptr;
        result = opened && window.grab().save(picture, "PNG") ? 0 : 1;
        QCoreApplication::quit();
    });
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    return result;
}
