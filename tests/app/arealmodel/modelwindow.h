#pragma once

// The areal model window over a ModelFixture, and its grid-run window, opened the way the GUI
// tests of the model's windows need them: owned by the test (WA_DeleteOnClose off), shown at a
// size the map and its dialogs fit, and settled.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace quelmora::testing {

// Opens the fixture's model. links brings what a test adds (a picture area, a report state);
// the folders and the model's name are the fixture's. settle is how the test lets the shown
// window draw. Null when the window refuses the folder; the test deletes the window.
inline F_amodel* OpenModelWindow(
    const ModelFixture& fixture, ArealModelLinks links = {}, void (*settle)() = Settle)
{
    links.ModelFolder = fixture.model.path();
    links.AppFolder = fixture.app.path();
    links.ResourceFolder = fixture.resources.path();
    links.TestName = "model";
    const QPointer<F_amodel> window = F_amodel::Open(links);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(900, 700);
    window->show();
    settle();
    return window.data();
}

// Opens the grid-run window by the map's "C_post" button. Null when none opens; the test
// deletes the window.
inline F_Amgrid* OpenGridRunWindow(F_amodel& window)
{
    window.findChild<QAbstractButton*>("C_post")->click();
    Settle();
    F_Amgrid* grid = window.GridRunWindow();
    if (grid)
        grid->setAttribute(Qt::WA_DeleteOnClose, false);
    return grid;
}

// Fixture of the GUI tests of a grid run on the model window: an English session, the fixture's
// model with its parameters and five model times, message boxes recorded. The windows the test
// opens are its own and deleted at its end.
class GridRunWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
        WriteModelParams(fixture.model);
        WriteFiveModelTimes(fixture.model);
    }
    void TearDown() override
    {
        DeleteRunWindows();
        Settle();
        GuiTest::TearDown();
    }
    // The grid-run window, then the model window, as far as they are still there.
    void DeleteRunWindows()
    {
        if (grid)
            delete grid.data();
        if (window)
            delete window.data();
    }

    // The model window and its grid-run window; null when either does not open.
    F_Amgrid* OpenRunWindows()
    {
        window = OpenModelWindow(fixture);
        if (!window)
            return nullptr;
        grid = OpenGridRunWindow(*window);
        return grid;
    }
    // Lets the run that works off the interface thread end (a minute at most), then settles.
    void WaitForRun()
    {
        QElapsedTimer t;
        t.start();
        while (grid->Running() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
    }

    ModelFixture fixture;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
    QPointer<F_Amgrid> grid;
};

} // namespace quelmora::testing
