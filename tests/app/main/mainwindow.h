#pragma once

// The program's main window as the GUI tests start it and end it.
#include "app/main/mf.h"
#include "tests/app/support/hostwindow.h"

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

} // namespace quelmora::testing
