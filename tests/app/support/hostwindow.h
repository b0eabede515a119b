#pragma once

// How a GUI test starts from a clean program state: a fresh session over its own folders, and, for
// windows that open in the program's document area without the whole program, a plain main window
// with such an area standing in for the program's.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quelmora::testing {

// The window made active with its document-area window, as a user clicking it does (a click that
// also makes a window shown without the keys the user's choice).
inline void MakeActive(QWidget* form)
{
    for (int attempt = 0; attempt < 2 && QApplication::activeWindow() != form->window();
         ++attempt) {
        if (attempt > 0)
            QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(1, 1));
        form->window()->activateWindow();
        QApplication::setActiveWindow(form->window());
        Settle();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    Settle();
}

// The session reset to its defaults, with the program and resource folders given.
inline Session& FreshSession(const std::string& appFolder, const std::string& resourceFolder)
{
    platform::AppSession() = Session {};
    Session& s = platform::AppSession();
    s.Folders.AppFolder = appFolder;
    s.Folders.ResourceFolder = resourceFolder;
    return s;
}

// Puts the area into the window, shows the window at the size given, waits until it is active
// (the windows inside take the focus only then) and registers it as the program's main window.
// A fatal failure when it never becomes active: call it under ASSERT_NO_FATAL_FAILURE.
inline void ShowHostWindow(QMainWindow& window, QMdiArea* area, QSize size)
{
    window.setCentralWidget(area);
    window.resize(size);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    platform::SetMainWindow(&window);
}

// Fixture of the GUI tests of a set of windows that open in the program's document area (Windows
// is QuickWindows or ToolWindows): a fresh session over folders of the test's own, message boxes
// and dialogs recorded, the stand-in main window at the size given, and the set over its area.
template <class Windows> class DocumentAreaTest : public GuiTest
{
protected:
    explicit DocumentAreaTest(QSize size)
        : m_size(size)
    { }

    void SetUp() override
    {
        PrepareSession(FreshSession(app.path(), resources.path()));
        mdi = new QMdiArea;
        ASSERT_NO_FATAL_FAILURE(ShowHostWindow(window, mdi, m_size));
        windows = std::make_unique<Windows>(mdi);
    }
    void TearDown() override
    {
        windows.reset();
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }
    // What a test's session and folders need beyond the defaults, before any window opens.
    virtual void PrepareSession(Session&) { }

    TempFolder app;
    TempFolder resources;
    platform::RecordingServices services;
    QMainWindow window;
    QMdiArea* mdi = nullptr;
    std::unique_ptr<Windows> windows;

private:
    QSize m_size;
};

} // namespace quelmora::testing
