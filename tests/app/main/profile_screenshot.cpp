// Takes a picture of the vertical profile of the sample areal model: the main window opens the
// model as the program does, a grid run of 20 x 10 blocks fills the results file, the result
// plot lays the X-plot chain through the row of the pumping wells, "Profile..." opens the
// section at the last time layer with the observation wells shown, and the profile window is
// grabbed into the picture file. A model folder without its aquifer parameters gets the ones of
// the tests first, so the run has something to compute. Arguments: picture file, model file
// (.atm). Used by scripts/screenshot-profile on a virtual X display.
#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/planeedit.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/screenshotprogram.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    using namespace quelmora;
    if (argc != 3) {
        std::fprintf(stderr, "usage: profile_screenshot picture.png model.atm\n");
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
    const auto finish = [&](bool ok) {
        for (const auto& m : services.Messages->Messages)
            std::fprintf(stderr, "%s\n", m.Shown().c_str());
        F_aCross* cross = F_aCross::Current();
        result = ok && cross && cross->grab().save(picture, "PNG") ? 0 : 1;
        QCoreApplication::quit();
    };
    QPointer<F_amodel> areal;
    QPointer<F_Amgrid> grid;
    QTimer::singleShot(300, &window, [&] {
        window.Item(QStringLiteral("Ma_open"))->trigger();
        areal = window.findChild<F_amodel*>();
        if (!areal)
            return finish(false);
        areal->findChild<QAbstractButton*>(QStringLiteral("C_post"))->click();
        grid = areal->GridRunWindow();
        if (!grid)
            return finish(false);
        for (auto [name, count] : { std::pair { "T_nx", "20" }, std::pair { "T_ny", "10" } }) {
            auto* box = grid->findChild<QLineEdit*>(QLatin1String(name));
            box->setText(QLatin1String(count));
            emit box->textEdited(box->text());
        }
        grid->C_run_Click();
    });
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&] {
        if (!grid || grid->Running() || !areal)
            return;
        poll->stop();
        if (!areal->GridFile().IsOpen())
            return finish(false);
        // The row of the pumping wells (y 500), picked in the middle of the model.
        areal->P_Plane_MouseDown(amodel::LeftButton, 0, 1000, 510);
        areal->findChild<QAbstractButton*>(QStringLiteral("C_graph"))->click();
        F_aplot* plot = F_aplot::OpenFor(areal);
        if (!plot)
            return finish(false);
        plot->C_xplot_Click();
        plot->C_cross_Click();
        F_aCross* cross = F_aCross::Current();
        if (!cross)
            return finish(false);
        cross->move(0, 0);
        cross->findChild<QCheckBox*>(QStringLiteral("Ch_Show_ow"))->click();
        cross->Slider()->setValue(cross->Slider()->maximum());
        cross->P_cross_MouseMove(0, 0, 700, 20);
        QTimer::singleShot(500, &window, [&] { finish(true); });
    });
    QTimer::singleShot(1000, poll, [poll] { poll->start(100); });
    QTimer::singleShot(120000, &window, [&] { finish(false); });
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    return result;
}
