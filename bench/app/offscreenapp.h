#pragma once

// The Qt application of a benchmark program that draws or holds windows: on the offscreen
// platform, so that it runs without a display and measures no window system.

#include <QApplication>
#include <QByteArray>

#include <memory>
#include <string>

namespace quelmora::bench {

// Made once in a program. Qt keeps argc and argv for the application's whole life, so they live
// as long as the program does.
template <class Application = QApplication>
std::unique_ptr<Application> OffscreenApplication(const char* programName)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static std::string name;
    static char* argv[] = { nullptr, nullptr };
    name = programName;
    argv[0] = name.data();
    return std::make_unique<Application>(argc, argv);
}

} // namespace quelmora::bench
