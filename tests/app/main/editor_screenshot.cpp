// Takes a picture of the data editor's "Time" table or of the logger import beside it, each at
// its opening size: a test of one pumping and two observation wells whose times run from a minute
// to two days is written into a fresh folder and opened, the editor is opened from the menu and,
// for the logger, a record of the same times is pasted into it. Arguments: "editor" or "logger",
// "en" or "ru", the picture file. Used by scripts/screenshot-editor and scripts/screenshot-logger
// on a virtual X display.
#include "app/editor/f_editor.h"
#include "app/editor/f_logger.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/screenshotprogram.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quelmora;

const double Times[] = { 0.000694444, 0.00138889, 0.00347222, 0.00694444, 0.0138889, 0.0347222,
    0.0694444, 0.138889, 0.347222, 0.694444, 1.0, 2.0 };

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// The test "Sample": one pumping well, two observation wells, twelve times in days.
std::string WriteTest(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const int rows = static_cast<int>(std::size(Times));
    Write(folder / "sample.oat",
        "\"Sample\"\r\n\"Theis\"\r\n1\r\n\"PW-1\"\r\n2\r\n\"OW-2\"\r\n\"OW-3\"\r\n"
            + std::to_string(rows) + " , 0 , 20\r\n");
    Write(folder / "type.at", " 0  0  0  0 \r\n");
    std::string dd;
    for (int i = 0; i < rows; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, " %.9g  %.7g  %.7g\r\n", Times[i], 0.1234567 * (i + 1),
            0.0123457 * (i + 1));
        dd += line;
    }
    Write(folder / "dd_p.at", dd);
    Write(folder / "q.at", " 864  0 \r\n");
    Write(folder / "distwell.at", " 12.5  31.25 \r\n");
    Write(folder / "distbnd.at", " 0  0  0 \r\n");
    Write(folder / "width.at", " 0  20  20 \r\n");
    return (folder / "sample.oat").string();
}

// The logger record of the same times with readings of the level below the top of the casing.
std::string LoggerRecord()
{
    std::string text;
    for (size_t i = 0; i < std::size(Times); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.9g\t%.7g\r\n", Times[i], 12.34567 + 0.1234567 * i);
        text += line;
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 4 ? argv[1] : "";
    const std::string language = argc == 4 ? argv[2] : "";
    if ((what != "editor" && what != "logger") || (language != "en" && language != "ru")) {
        std::fprintf(stderr, "usage: editor_screenshot editor|logger en|ru picture.png\n");
        return 2;
    }
    Session& session = screenshot::InstalledSession();
    Write(std::filesystem::path(session.Folders.AppFolder) / "lang.opn",
        language == "ru" ? " 1 \r\n" : " 0 \r\n");
    QApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[3]);
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("quelmora-editor-" + std::to_string(QCoreApplication::applicationPid()));
    const std::string test = WriteTest(folder);

    platform::RecordingServices services;
    services.Clipboard->Content = LoggerRecord();
    MF window;
    screenshot::StartAsProgram(window, test);
    QWidget* shown = nullptr;
    QTimer::singleShot(300, &window, [&] {
        window.Item(QStringLiteral("Mf_editor"))->trigger();
        auto* editor = window.findChild<F_editor*>();
        if (!editor)
            return;
        editor->move(0, 0);
        editor->findChild<QTabWidget*>(QStringLiteral("SSTab"))->setCurrentIndex(1);
        editor->findChild<QRadioButton*>(QStringLiteral("Op_Data(0)"))->click();
        shown = editor;
        if (what == "logger") {
            editor->findChild<QPushButton*>(QStringLiteral("C_DataLog"))->click();
            if (F_Logger* logger = editor->LoggerDialog()) {
                logger->move(0, 0);
                logger->C_Paste_Click();
                shown = logger;
            }
        }
    });
    int result = 1;
    QTimer::singleShot(1500, &window, [&] {
        for (const auto& m : services.Messages->Messages)
            std::fprintf(stderr, "%s\n", m.Shown().c_str());
        result = shown && shown->grab().save(picture, "PNG") ? 0 : 1;
        QCoreApplication::quit();
    });
    QApplication::exec();
    platform::SetMainWindow(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
