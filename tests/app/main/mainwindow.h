#pragma once

// The program's main window as the GUI tests start it and end it.
#include "app/main/mf.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QSize>

#include <memory>
#include <string>

namespace quelmora::testing {

// A fresh session over the folders given, then the main window made and registered as the
// program's; shown at the size given unless that size is empty.
inline std::unique_ptr<MF> StartMainWindow(
    const std::string& appFolder, const std::string& resourceFolder, QSize size = { 1200, 800 })
{
    FreshSession(appFolder, resourceFolder);
    auto mf = std::make_unique<MF>();
    platform::SetMainWindow(mf.get());
    if (!size.isEmpty()) {
        mf->resize(size);
        mf->show();
    }
    return mf;
}

// The main window deleted, and no longer the program's.
inline void EndMainWindow(std::unique_ptr<MF>& mf)
{
    mf.reset();
    platform::SetMainWindow(nullptr);
}

// Fixture of the GUI tests of the main window on a test of their own: a fresh session over
// folders of the test's own, message boxes and dialogs recorded, the main window shown at
// 1200 x 800. A test writes its test into folder (WriteFixTest) before it opens it.
class MainWindowOnTestFolder : public GuiTest
{
protected:
    void SetUp() override { mf = StartMainWindow(app.path(), resources.path()); }
    void TearDown() override
    {
        EndMainWindow(mf);
        GuiTest::TearDown();
    }
    // Opens the test "fix" of folder as the program's command line does, and fails the test for
    // every message that showed; its plot window, null when none opened.
    F_plot* OpenFix()
    {
        mf->Load(folder.path() + "fix.oat");
        Settle();
        for (const auto& m : services.Messages->Messages)
            ADD_FAILURE() << m.Shown();
        return mf->PlotWindow();
    }

    TempFolder app;
    TempFolder resources;
    TempFolder folder;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

} // namespace quelmora::testing
