// The shipped sample model as a new user meets it: opened as it comes, its value at a point, its
// contour map with the built kriging program and a grid run, each without a single message.
#include "app/arealmodel/contourmap.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <memory>

using namespace quelmora;
using quelmora::testing::FreshSession;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Opens a copy of the shipped sample through F_amodel::Open and drives it by its buttons: point
// value, contour map, then grid run. The three steps share one window and one message recorder, so
// a message from any of them fails the test. The contour and grid runs finish while events are
// processed, which is why WaitFor stands between a click and its checks.
class SampleModelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        FreshSession(app.path(), resources.path()).IsEnglish = true;
        // The sample is copied into a temporary folder, so whatever the run writes stays out of
        // the source tree. The loop copies plain files; a subfolder in the sample would make
        // copy_file throw.
        for (const auto& entry :
            std::filesystem::directory_iterator(QUELMORA_SOURCE_DIR "/resources/samples/amodel"))
            std::filesystem::copy_file(
                entry.path(), model.path() + entry.path().filename().string());
        // The installation's resources: the kriging program and the default settings.
        std::filesystem::create_symlink(
            OKB2D_EXECUTABLE, resources.path() + amodel::KrigingProgram);
        std::filesystem::copy(QUELMORA_SOURCE_DIR "/resources/defaults",
            resources.path() + "defaults", std::filesystem::copy_options::recursive);
        ArealModelLinks links;
        links.ModelFolder = model.path();
        links.AppFolder = app.path();
        links.ResourceFolder = resources.path();
        links.TestName = "amodel";
        window = F_amodel::Open(links);
        // When the window is refused, the first recorded message is printed as the reason.
        ASSERT_TRUE(window) << (services.Messages->Messages.empty()
                ? std::string()
                : services.Messages->Messages[0].Text.English);
        // Closing the window must not delete it, since TearDown does that.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(900, 700);
        window->show();
        Settle();
    }
    void TearDown() override
    {
        // The grid window was opened from the model window, so it is deleted first, while its
        // model is still there.
        if (grid)
            delete grid.data();
        if (window)
            delete window.data();
        Settle();
        GuiTest::TearDown();
    }
    // Processes events until the condition holds or 60 seconds have passed. A timeout is not
    // reported here, so callers must check the result themselves afterwards.
    template <class Done> static void WaitFor(Done done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle();
    }

    TempFolder model, app, resources;
    platform::RecordingServices services;
    QPointer<F_amodel> window;
    QPointer<F_Amgrid> grid;
};

TEST_F(SampleModelTest, PointValueContourMapAndGridRunShowNoMessage)
{
    // The value at the middle of the view.
    window->findChild<QAbstractButton*>("Ch_val")->click();
    window->findChild<QLineEdit*>("T_time")->setText("1");
    window->findChild<QAbstractButton*>("C_defs")->click();
    const QString value = window->findChild<QLineEdit*>("T_value")->text();
    // Text that is not a number converts to 0, so this also fails on an empty box.
    EXPECT_GT(value.toDouble(), 0) << value.toStdString();
    EXPECT_TRUE(services.Messages->Messages.empty());

    // The contour map, through the built kriging program.
    const int drawn = window->ContourDrawCount();
    window->findChild<QAbstractButton*>("C_isoline")->click();
    F_aIsoln* dialog = window->ContourDialog();
    ASSERT_TRUE(dialog);
    // The dialog may stop running before the map is painted, so both the end of the run and a
    // higher draw count are awaited.
    WaitFor([&] { return !dialog->Running() && window->ContourDrawCount() > drawn; });
    EXPECT_GT(window->ContourDrawCount(), drawn);
    EXPECT_TRUE(services.Messages->Messages.empty());
    dialog->close();
    Settle();

    // A grid run over the default grid, shown on the map.
    grid = quelmora::testing::OpenGridRunWindow(*window);
    ASSERT_TRUE(grid);
    grid->findChild<QPushButton*>("C_run")->click();
    WaitFor([&] { return !grid->Running(); });
    EXPECT_EQ(window->L_buffer, "Mesh");
    EXPECT_TRUE(window->GridFile().IsOpen());
    // Reports the text of each message, where a check for an empty list would show no more than
    // that there was one.
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Text.English;
}

} // namespace
