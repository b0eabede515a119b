#pragma once

// The GUI tests of plot windows opened on their own, without the program's main window: the small
// test of plotfixture.h as the program's session.
#include "app/platform/appstate.h"
#include "tests/app/plot/plotfixture.h"

#include <string>

namespace quelmora::testing {

// The session replaced by PlotFixture() with the program folder given (and the test folder, where
// the plot writes its curve styles, unless that is empty), and no main window.
inline Session& PlotFixtureSession(const std::string& appFolder, const std::string& testFolder = {})
{
    platform::AppSession() = PlotFixture();
    Session& s = platform::AppSession();
    s.Folders.AppFolder = appFolder;
    if (!testFolder.empty())
        s.Folders.TestFolder = testFolder;
    platform::SetMainWindow(nullptr);
    return s;
}

} // namespace quelmora::testing
