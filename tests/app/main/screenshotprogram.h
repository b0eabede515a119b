#pragma once

// What the screenshot programs share: the program's folders found as the installed program finds
// them, and the main window started as the program starts it.
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/platform/folders.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace quelmora::screenshot {

// The session's resource and program folders, found as the installed program finds them.
inline Session& InstalledSession()
{
    Session& session = platform::AppSession();
    session.Folders.ResourceFolder = platform::ResourceFolder();
    session.Folders.AppFolder = platform::ResolveAppFolder(session.Folders.ResourceFolder);
    return session;
}

// The main window registered as the program's, at 1200 x 800, started with the command line
// given (none: no test) and shown.
inline void StartAsProgram(MF& window, const std::string& commandLine = {})
{
    platform::SetMainWindow(&window);
    window.resize(1200, 800);
    window.Load(commandLine);
    window.show();
}

// The next file dialog answered with the file given.
inline void AnswerFileDialog(
    platform::RecordingServices& services, const std::filesystem::path& file)
{
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { file.string(), file.filename().string(), 1 });
}

// A model folder without the model's parameters and level gets a plain set; the shipped sample has
// none, and a grid run needs them.
inline void WriteModelParamsIfMissing(const std::filesystem::path& folder)
{
    const auto write = [&folder](const char* name, const char* content) {
        if (!std::filesystem::exists(folder / name))
            std::ofstream(folder / name, std::ios::binary) << content;
    };
    write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 30\r\n");
    write("z.am", " 22.5 \r\n");
}

} // namespace quelmora::screenshot
