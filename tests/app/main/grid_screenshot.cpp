// Takes a picture of the main window with a radial grid open: the sample grid shipped with the
// program (20 columns growing outward, 10 layers, a well through the upper seven layers screened
// in four of them, with a packer) is copied into a fresh folder and given colours of three kinds
// of ground, Model > KASTO > Open... is answered with its "rz.kas" and the window is grabbed into
// the picture file. Argument: the picture file. Used by scripts/screenshot-grid on a virtual X
// display.
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/main/screenshotprogram.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>
#include <filesystem>

namespace {

using namespace quelmora;

std::string CopySample(const std::string& resources, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const char* name : { "rz.kas", "well.kas" })
        std::filesystem::copy_file(std::filesystem::path(resources) / "samples/kasto" / name,
            folder / name, std::filesystem::copy_options::overwrite_existing);
    const std::string path = folder.string() + "/";
    const radialgrid::RadialGrid g = radialgrid::rzLoad(path);
    // Clay at the bottom, sand in the middle, loam on top; the well's own column darker.
    const uint32_t clay = 0x5A7890, sand = 0x6BD7F0, loam = 0x4C9A7A;
    std::vector<radialgrid::BlockRecord> records;
    for (int r = 1; r <= g.NZ; ++r)
        for (int c = 1; c <= g.NR; ++c) {
            const uint32_t colour = r <= 3 ? clay : r <= 8 ? sand : loam;
            const float k = r <= 3 ? 0.01f : r <= 8 ? 12.0f : 0.5f;
            records.push_back({ k, c == 1 ? (colour >> 1) & 0x7F7F7F : colour });
        }
    amodel::WriteBlockFile(path + "kx.bin", records);
    amodel::WriteBlockFile(path + "head.bin", records);
    return path + "rz.kas";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: grid_screenshot picture.png\n");
        return 2;
    }
    Session& session = screenshot::InstalledSession();
    QApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("quelmora-grid-" + std::to_string(QCoreApplication::applicationPid()));
    const std::string rz = CopySample(session.Folders.ResourceFolder, folder);

    platform::RecordingServices services;
    screenshot::AnswerFileDialog(services, rz);
    MF window;
    screenshot::StartAsProgram(window);
    QTimer::singleShot(300, &window, [&window] {
        window.Item(QStringLiteral("Mm_open"))->trigger();
        if (auto* grid = window.findChild<F_grid*>()) {
            grid->parentWidget()->move(0, 0);
            grid->parentWidget()->resize(900, 700);
            grid->GoToCell(3, 6);
        }
    });
    int result = 1;
    QTimer::singleShot(1200, &window, [&] {
        for (const auto& m : services.Messages->Messages)
            std::fprintf(stderr, "%s\n", m.Shown().c_str());
        const bool opened = window.findChild<F_grid*>() != nullptr;
        result = opened && window.grab().save(picture, "PNG") ? 0 : 1;
        if (auto* grid = window.findChild<F_grid*>())
            grid->C_cncl_Click();
        QCoreApplication::quit();
    });
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
