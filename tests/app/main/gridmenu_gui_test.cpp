// Model > KASTO > Open... in the main window: the radial grid window opens on the folder of the
// chosen "rz.kas" beside an open areal model, which keeps its own folder; closing the grid
// window disables the four KASTO commands and gives the toolbar back.
#include "app/arealmodel/f_amodel.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::Settle;
using quelmora::testing::SettleAndDelete;
using quelmora::testing::StartMainWindow;
using quelmora::testing::TempFolder;

namespace {

// Runs the real main window against temporary folders and recording services, so a test chooses a
// file by queueing the dialog's answer and reads messages and dialog requests back from the
// records.
class GridMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        mf = StartMainWindow(fixture.app.path(), fixture.resources.path());
        // A small grid: the counts 3 and 2, then three values and two values. Both files are
        // needed, since a folder with "rz.kas" alone does not open.
        kasto.Write("rz.kas", " 3  2 \r\n 1 1 1\r\n 1 1\r\n");
        kasto.Write("well.kas", " 1 1\r\n 0 0\r\n 0 0\r\n 0 0\r\n");
    }
    void TearDown() override
    {
        // The window ends before the base class tears down, while the folders and services, being
        // members, still exist.
        EndMainWindow(mf);
        GuiTest::TearDown();
    }
    // Queues the answer before triggering the command, because the file dialog is asked while the
    // command runs. The path is the full file name and the title the bare one.
    void Trigger(const char* item, const std::string& path, const std::string& title)
    {
        services.FileDialogs->Answers.push_back(platform::FileDialogResult { path, title, 1 });
        mf->Item(QLatin1String(item))->trigger();
        Settle();
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // services and folders.
    ModelFixture fixture;
    TempFolder kasto;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

} // namespace

TEST_F(GridMenuTest, GridWindowOpensBesideTheArealModelAndClosesOnItsOwn)
{
    Trigger("Ma_open", fixture.model.path() + "model.atm", "model.atm");
    F_amodel* areal = mf->findChild<F_amodel*>();
    ASSERT_TRUE(areal);
    Trigger("Mm_open", kasto.path() + "rz.kas", "rz.kas");
    // A QPointer turns null when the window is deleted, which the check after closing relies on.
    QPointer<F_grid> grid = mf->findChild<F_grid*>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(
        services.FileDialogs->Requests.back().Dialog.Filter.English, "KASTO grid (rz.kas)|rz.kas");
    EXPECT_TRUE(std::filesystem::exists(kasto.path() + "head.bi"));
    EXPECT_EQ(areal->Links().ModelFolder, fixture.model.path());
    EXPECT_EQ(grid->Grid().NR, 3);
    grid->Form_Activate();
    EXPECT_FALSE(mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"))->isEnabled());

    // Enabled by hand first, so that finding them disabled later proves that closing the window
    // did it.
    for (const char* item : { "Mm_run", "Mm_postpr", "Mm_UcodeKasto", "Mm_observ" })
        mf->Item(QLatin1String(item))->setEnabled(true);
    // Closing deletes the window only once pending deletions are processed, so the null check must
    // follow SettleAndDelete.
    grid->C_cncl_Click();
    SettleAndDelete();
    EXPECT_TRUE(grid.isNull());
    for (const char* item : { "Mm_run", "Mm_postpr", "Mm_UcodeKasto", "Mm_observ" })
        EXPECT_FALSE(mf->Item(QLatin1String(item))->isEnabled()) << item;
    EXPECT_TRUE(mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"))->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(kasto.path() + "head.bi"));
    EXPECT_TRUE(mf->findChild<F_amodel*>());
    // The one subwindow left is the areal model's.
    EXPECT_EQ(mf->MdiArea()->subWindowList().size(), 1);
}

TEST_F(GridMenuTest, FolderWithoutWellFileKeepsTheWindowClosedAndTheToolbarEnabled)
{
    QToolBar* toolbar = mf->findChild<QToolBar*>(QStringLiteral("Tlbr_main"));
    // An open grid window holds the toolbar disabled; the failed open closes it first.
    Trigger("Mm_open", kasto.path() + "rz.kas", "rz.kas");
    ASSERT_TRUE(mf->findChild<F_grid*>());
    EXPECT_FALSE(toolbar->isEnabled());

    // The same "rz.kas" as in the fixture, without "well.kas", so the failure can only come from
    // the second file.
    TempFolder broken;
    broken.Write("rz.kas", " 3  2 \r\n 1 1 1\r\n 1 1\r\n");
    // The first attempt starts with a grid window open, the second with none; both must end in the
    // same state.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared so that the count of one below covers this attempt alone.
        services.Messages->Messages.clear();
        Trigger("Mm_open", broken.path() + "rz.kas", "rz.kas");
        SettleAndDelete();
        EXPECT_FALSE(mf->findChild<F_grid*>()) << attempt;
        ASSERT_EQ(services.Messages->Messages.size(), 1u) << attempt;
        EXPECT_NE(services.Messages->Messages[0].Shown().find("well.kas"), std::string::npos);
        EXPECT_TRUE(mf->MdiArea()->subWindowList().isEmpty()) << attempt;
        EXPECT_TRUE(toolbar->isEnabled()) << attempt;
    }
}

TEST_F(GridMenuTest, TheShippedSampleGridOpensAndSavesUnchanged)
{
    const std::filesystem::path sample
        = std::filesystem::path(QUELMORA_SOURCE_DIR) / "resources/samples/kasto";
    // One copy is opened and saved; the other stays untouched as the reference for the comparison.
    TempFolder copy, shipped;
    for (const char* name : { "rz.kas", "well.kas" }) {
        std::filesystem::copy_file(sample / name, copy.path() + name);
        std::filesystem::copy_file(sample / name, shipped.path() + name);
    }
    Trigger("Mm_open", copy.path() + "rz.kas", "rz.kas");
    // The dialog starts at the sample beside the program until a grid was opened.
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.InitialFolder,
        fixture.resources.path() + "samples/kasto/");
    QPointer<F_grid> grid = mf->findChild<F_grid*>();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(grid->Grid().NR, 20);
    EXPECT_EQ(grid->Grid().NZ, 10);
    // One flag that is set and one that is clear: a table left all zeros or filled with ones would
    // fail.
    EXPECT_EQ(grid->Flags()(radialgrid::FlagWell, 10), 1);
    EXPECT_EQ(grid->Flags()(radialgrid::FlagScreen, 3), 0);
    // The files are in the form Save writes.
    grid->C_save_Click();
    for (const char* name : { "rz.kas", "well.kas" })
        EXPECT_EQ(copy.Read(name), shipped.Read(name)) << name;

    // The grid opened above moved the starting folder: the dialog now begins at the copy instead
    // of the sample.
    Trigger("Mm_open", copy.path() + "rz.kas", "rz.kas");
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.InitialFolder, copy.path());
}
