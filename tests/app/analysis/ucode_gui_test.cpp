// The inverse-solution dialog on the offscreen platform: its lists, the start-value box, the
// settings file, the refusals of Run, and a real run of the driver and zirk on a "Theis" test
// whose result the matching dialog reads back; Cancel ends the run with its processes.
#include "app/analysis/f_podbor.h"
#include "app/analysis/f_ucode.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/platform/folders.h"
#include "core/text/numbertext.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

Session& S() { return platform::AppSession(); }

void Leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// A "Theis" test of one pumping well (100 m3/d) and two observation wells at 10 and 20 m, ten
// times from 1E-05 to 1E-02 days; the drawdowns are zirk's own for T = 200 and a = 2E6, so the
// inverse run can recover them.
void MakeTheisTest(TempFolder& app, TempFolder& test)
{
    constexpr int times = 10;
    Session& s = S();
    s = Session {};
    s.IsEnglish = true;
    s.Folders.AppFolder = app.path();
    s.Folders.TestFolder = test.path();
    s.Folders.ResourceFolder = BIN_FOLDER;
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "s - lg(t)";
    TestData& t = s.Test;
    t.ObsCount = 2;
    t.PumpCount = 1;
    t.TimeCount = times;
    t.WellCountKind = "Single";
    t.ObsNames.Redim(2);
    t.ObsNamesShown.Redim(2);
    t.Distances.Redim(1, 2);
    for (int w = 1; w <= 2; ++w) {
        t.ObsNames(w) = t.ObsNamesShown(w) = "OW-" + std::to_string(w);
        t.Distances(1, w) = 10.0f * static_cast<float>(w);
    }
    t.Times.Redim(times);
    t.TimesShown.Redim(times);
    t.Drawdowns.Redim(2, times);
    t.PointFlags.Redim(2, times);
    std::string dd, flags;
    for (int j = 1; j <= times; ++j) {
        t.Times(j) = t.TimesShown(j) = static_cast<float>(1E-05 * std::pow(10.0, (j - 1) / 3.0));
        dd += inverse::ShortDecimal(t.Times(j)) + " 0 0\r\n";
    }
    test.Write("type.at", "0 0 0 0");
    test.Write("driver.oat",
        "\"Driver test\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n2\r\n\"OW-1\"\r\n\"OW-2\"\r\n"
            + std::to_string(times) + ",0,0\r\n");
    test.Write("dd_p.at", dd);
    test.Write("q.at", "100 0\r\n");
    test.Write("distwell.at", "10 20\r\n");
    test.Write("distbnd.at", "100 100 100\r\n");
    for (int w = 1; w <= 2; ++w) {
        flags += "\"OW-" + std::to_string(w) + "\"\r\n";
        for (int j = 0; j < times; ++j)
            flags += " 1 ";
        flags += "\r\n";
    }
    test.Write("observ.at", flags);
    app.Write("zirk.opn", test.path() + "\r\ndriver\r\n");
    app.Write("podbor.at", " 0            Theis\r\n\r\n");
    app.Write("input.atu", " 200\r\n 2000000\r\n");
    const std::string command
        = "cd '" + app.path() + "' && QUELMORA_HOME='" + app.path() + "' '" ZIRK_EXECUTABLE "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::istringstream out(app.Read("output.atu"));
    for (int w = 1; w <= 2; ++w)
        for (int j = 1; j <= times; ++j) {
            double v = 0;
            out >> v;
            t.Drawdowns(w, j) = static_cast<float>(v);
            t.PointFlags(w, j) = 1;
        }
    std::remove((app.path() + "input.atu").c_str());
    std::remove((app.path() + "output.atu").c_str());
    s.Params.Transmissivity = 50.0f;
    s.Params.Diffusivity = 5E5f;
}

class UcodeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::SetMainWindow(nullptr);
        MakeTheisTest(app, test);
    }
    void TearDown() override
    {
        if (F_Ucode* f = F_Ucode::Current()) {
            f->StopRun();
            delete f;
        }
        if (F_podbor* p = F_podbor::Current())
            delete p;
        SetMainWindowEnabled(true);
        GuiTest::TearDown();
    }
    F_Ucode* Open()
    {
        UcodeLinks links;
        links.ShowMatching = [this] { ++matchingShown; };
        return F_Ucode::Open(links);
    }
    int matchingShown = 0;
    template <typename W> W* Find(QWidget* form, const char* name)
    {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Selects rows (1-based) of the parameter list.
    void Estimate(F_Ucode* f, std::initializer_list<int> rows)
    {
        auto* list = Find<QListWidget>(f, "Lst_param");
        for (int r : rows)
            list->item(r - 1)->setSelected(true);
    }
    bool WaitForRun(QSignalSpy& spy, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (spy.count() == 0 && timer.elapsed() < ms)
            spy.wait(200);
        return spy.count() > 0;
    }

    platform::RecordingServices rec;
    TempFolder app, test;
};

} // namespace

TEST_F(UcodeTest, LoadsRowsWellsAndSettings)
{
    test.Write("param2005.uco", " 2 \r\n\"1E-6\",\"0.1\",\"20\",\"5\",\"0.05\"\r\n 2 \r\n");
    S().Test.ObsNamesShown(2).clear(); // the plot hides well 2
    F_Ucode* f = Open();
    auto* params = Find<QListWidget>(f, "Lst_param");
    ASSERT_EQ(params->count(), 2);
    EXPECT_EQ(f->StartValues()[1], 50.0f);
    EXPECT_EQ(f->StartValues()[2], 5E5f);
    auto* wells = Find<QListWidget>(f, "Lst_well");
    ASSERT_EQ(wells->count(), 2);
    EXPECT_EQ(wells->item(1)->text(), QStringLiteral("OW-2 ( r =  20 m)"));
    EXPECT_TRUE(wells->item(0)->isSelected());
    EXPECT_FALSE(wells->item(1)->isSelected());
    // A click on the hidden well cannot select it; its grid is disabled.
    wells->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    wells->item(1)->setSelected(true);
    QMetaObject::invokeMethod(f, "Lst_well_Click");
    EXPECT_FALSE(wells->item(1)->isSelected());
    EXPECT_FALSE(Find<QWidget>(f, "MSFGrid")->isEnabled());

    EXPECT_EQ(f->Settings().SenMethod, 2);
    EXPECT_EQ(f->Settings().TolPar, "1E-6");
    EXPECT_EQ(f->Settings().MaxChangeRealm, 2);
    EXPECT_FALSE(S().Folders.ResourceFolder.empty());

    // The start box: a value of 0 or less becomes 1 on leaving.
    auto* start = Find<QLineEdit>(f, "T_start");
    params->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(start->text(), QStringLiteral("500000"));
    for (const char* typed : { "0", "-3" }) {
        start->setText(QString::fromLatin1(typed));
        QMetaObject::invokeMethod(f, "T_start_Change");
        Leave(start);
        EXPECT_EQ(start->text(), QStringLiteral("1")) << typed;
        EXPECT_EQ(f->StartValues()[2], 1.0f) << typed;
    }
}

// The plot chooses the wells of a run: no key or click of the list selects a well the plot hides
// or leaves out one it shows, and the grid follows the current well, by key as by mouse.
TEST_F(UcodeTest, NoKeyOrClickChangesTheWellsOfTheList)
{
    S().Test.ObsNamesShown(2).clear(); // the plot hides well 2
    F_Ucode* f = Open();
    Find<QTabWidget>(f, "SSTab")->setCurrentIndex(1);
    auto* wells = Find<QListWidget>(f, "Lst_well");
    auto* grid = Find<QTableWidget>(f, "MSFGrid");
    const auto key = [wells](int row, int k, Qt::KeyboardModifiers mods) {
        wells->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        QTest::keyClick(wells, static_cast<Qt::Key>(k), mods);
    };
    const auto click = [wells](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(wells->viewport(), Qt::LeftButton, mods,
            wells->visualItemRect(wells->item(row)).center());
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
        int current; // the row the grid shows afterwards
    } cases[] = {
        { "Space on the shown well", [&] { key(0, Qt::Key_Space, Qt::NoModifier); }, 0 },
        { "Ctrl+Space on the shown well", [&] { key(0, Qt::Key_Space, Qt::ControlModifier); }, 0 },
        { "Space on the hidden well", [&] { key(1, Qt::Key_Space, Qt::NoModifier); }, 1 },
        { "Ctrl+A", [&] { key(0, Qt::Key_A, Qt::ControlModifier); }, 0 },
        { "Shift+Down", [&] { key(0, Qt::Key_Down, Qt::ShiftModifier); }, 1 },
        { "Shift+Up", [&] { key(1, Qt::Key_Up, Qt::ShiftModifier); }, 0 },
        { "click on the hidden well", [&] { click(1, Qt::NoModifier); }, 1 },
        { "click on the shown well", [&] { click(0, Qt::NoModifier); }, 0 },
        { "Ctrl+click on the hidden well", [&] { click(1, Qt::ControlModifier); }, 1 },
        { "Ctrl+click on the shown well", [&] { click(0, Qt::ControlModifier); }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid shows the other well first, so that following the current one shows.
        wells->setCurrentRow(1 - c.current, QItemSelectionModel::NoUpdate);
        c.act();
        EXPECT_TRUE(wells->item(0)->isSelected());
        EXPECT_FALSE(wells->item(1)->isSelected());
        EXPECT_EQ(wells->currentRow(), c.current);
        EXPECT_EQ(grid->item(3, 1)->text().toStdString(),
            text::FixedText(S().Test.Drawdowns(c.current + 1, 3), 2));
        EXPECT_EQ(grid->isEnabled(), c.current == 0);
    }
}

// Whatever was asked of the list, a run's instruction file lists exactly the values zirk writes
// for it: those of the wells the plot shows.
TEST_F(UcodeTest, TheRunObservesTheWellsZirkComputes)
{
    TempFolder resources;
    resources.Write("ucode2005.bat", "exit 0\n");
    F_Ucode* f = Open();
    S().Folders.ResourceFolder = resources.path();
    Estimate(f, { 1, 2 });
    auto* wells = Find<QListWidget>(f, "Lst_well");
    wells->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(wells, Qt::Key_Space);
    QSignalSpy finished(f, &F_Ucode::RunFinished);
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_TRUE(WaitForRun(finished, 20000));

    app.Write("input.atu", " 200\r\n 2000000\r\n");
    const std::string command
        = "cd '" + app.path() + "' && QUELMORA_HOME='" + app.path() + "' '" ZIRK_EXECUTABLE "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto lines = [](const std::string& content) {
        std::vector<std::string> out;
        std::istringstream in(content);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    const auto names = lines(app.Read("ucode_zirk.ins"));
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[1], "StandardFile 0  1   20 \r");
    EXPECT_EQ(names.size() - 2, lines(app.Read("output.atu")).size());
    EXPECT_EQ(names[2], "h1.1\r");
    EXPECT_EQ(names.back(), "h10.2\r");
}

TEST_F(UcodeTest, IsotropicRowIsDashedAndNotSelectable)
{
    S().Analysis.SchemeKey = "LeakyLine";
    S().Flags.Isotropic = true;
    F_Ucode* f = Open();
    auto* params = Find<QListWidget>(f, "Lst_param");
    ASSERT_EQ(params->count(), 4);
    EXPECT_EQ(params->item(1)->text(), QString(43, QLatin1Char('-')));
    params->item(1)->setSelected(true);
    EXPECT_FALSE(params->item(1)->isSelected());
    params->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(params->currentRow(), 0);
    // Anisotropic again: the row shows its caption and may be estimated.
    auto* iso = Find<QCheckBox>(f, "Ch_isotrop");
    iso->click();
    EXPECT_FALSE(S().Flags.Isotropic);
    EXPECT_EQ(params->item(1)->text(), QStringLiteral("Vertical hydraulic conductivity, m/day"));
}

// In Russian the option boxes read as the matching dialog's do.
TEST_F(UcodeTest, OptionBoxesInRussianReadAsTheMatchingDialogs)
{
    S().IsEnglish = false;
    S().Analysis.SchemeKey = "Unconf";
    F_Ucode* f = Open();
    const std::pair<const char*, const char*> boxes[] = { { "Ch_isotrop", "Изотропный пласт" },
        { "Ch_CorrectDD", "Скорректированное понижение" } };
    for (const auto& [name, caption] : boxes) {
        SCOPED_TRACE(name);
        auto* box = Find<QCheckBox>(f, name);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text().toStdString(), caption);
    }
    // The well-skin box reads as the matching dialog's once the window is loaded, whatever
    // caption it opened with.
    EXPECT_EQ(Find<QCheckBox>(f, "Ch_skin")->text().toStdString(), "Скин");
}

TEST_F(UcodeTest, RunRefusalsWriteNothing)
{
    F_Ucode* f = Open();
    auto* run = Find<QPushButton>(f, "C_run");
    // Nothing estimated, then no well: the warning says what is missing, in the interface
    // language.
    S().IsEnglish = false;
    run->click();
    ASSERT_EQ(rec.Messages->Messages.size(), 1u);
    EXPECT_EQ(rec.Messages->Messages[0].Shown(), "Выберите хотя бы один подбираемый параметр.");
    S().IsEnglish = true;
    Estimate(f, { 1, 2 });
    S().Test.ObsNamesShown(1).clear(); // the plot shows no well
    S().Test.ObsNamesShown(2).clear();
    run->click();
    ASSERT_EQ(rec.Messages->Messages.size(), 2u);
    EXPECT_EQ(rec.Messages->Messages[1].Shown(), "Select at least one observation well.");
    EXPECT_FALSE(app.Exists("ucode_zirk.in"));
    rec.Messages->Messages.clear();

    S().Test.ObsNamesShown(1) = S().Test.ObsNames(1);
    S().Folders.ResourceFolder = app.path(); // no driver script there
    run->click();
    ASSERT_EQ(rec.Messages->Messages.size(), 1u);
    EXPECT_NE(rec.Messages->Messages[0].Shown().find("not installed"), std::string::npos);
    EXPECT_FALSE(app.Exists("ucode_zirk.in"));
    EXPECT_FALSE(app.Exists("podbor.at") && app.Read("podbor.at") != " 0            Theis\r\n\r\n");
    EXPECT_FALSE(f->Running());
}

TEST_F(UcodeTest, AFileThatCannotBeWrittenStopsTheRunAndAnEmptyPanelOffersNone)
{
    F_Ucode* f = Open();
    Estimate(f, { 1 });
    S().Folders.AppFolder = app.path() + "missing/";
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_EQ(rec.Messages->Messages.size(), 1u);
    EXPECT_NE(rec.Messages->Messages[0].Shown().find("could not be written"), std::string::npos);
    EXPECT_FALSE(f->Running());
    delete f;

    // A scheme whose panel shows no row: an empty list, Run and the start box off.
    S().Folders.AppFolder = app.path();
    S().Analysis.SchemeKey = "Fracture-X"; // a key no layout knows
    f = Open();
    EXPECT_EQ(Find<QListWidget>(f, "Lst_param")->count(), 0);
    EXPECT_FALSE(Find<QPushButton>(f, "C_run")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(f, "T_start")->isEnabled());
}

TEST_F(UcodeTest, RunsTheDriverAndTheResultReadsBackIntoTheMatchingDialog)
{
    F_Ucode* f = Open();
    Estimate(f, { 1, 2 });
    Find<QLineEdit>(f, "T_tol")->setText(QStringLiteral("1E-6"));
    Find<QLineEdit>(f, "T_maxiter")->setText(QStringLiteral("20"));
    QSignalSpy finished(f, &F_Ucode::RunFinished);
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_TRUE(f->Running());
    EXPECT_FALSE(Find<QPushButton>(f, "C_run")->isEnabled());
    ASSERT_NE(f->Progress(), nullptr);
    ASSERT_TRUE(WaitForRun(finished, 120000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0) << f->LastLog().toStdString();
    EXPECT_TRUE(f->LastLog().contains(QStringLiteral("iteration"))) << f->LastLog().toStdString();
    ASSERT_EQ(rec.Messages->Messages.size(), 1u);
    EXPECT_NE(rec.Messages->Messages[0].Shown().find("converged"), std::string::npos);
    EXPECT_TRUE(Find<QPushButton>(f, "C_run")->isEnabled());
    EXPECT_EQ(
        test.Read("param2005.uco"), " 1 \r\n\"1E-6\",\"0.00\",\"20\",\"2\",\"0.01\"\r\n 1 \r\n");

    // "Matching..." closes the dialog and opens the matching dialog.
    PodborLinks links;
    links.FromUcode = [] { F_podbor::Current()->ReadInverseSolution(); };
    QMetaObject::invokeMethod(f, "C_Matching_Click");
    EXPECT_EQ(matchingShown, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_Ucode::Current(), nullptr);
    F_podbor* p = F_podbor::Open(links);
    auto* fromUcode = Find<QPushButton>(p, "C_ucode");
    ASSERT_TRUE(fromUcode->isEnabled());
    fromUcode->click();
    EXPECT_NEAR(S().Params.Transmissivity, 200.0, 200 * 1E-4);
    EXPECT_NEAR(S().Params.Diffusivity, 2E6, 2E6 * 1E-4);
    EXPECT_NEAR(Find<QLineEdit>(p, "T_km")->text().toDouble(), 200.0, 200 * 1E-4);
    QSignalSpy applied(p, &F_podbor::ApplyFinished);
    p->Apply();
    EXPECT_TRUE(applied.wait(60000));
}

// The skin boxes write their flags into the program folder: one that cannot be written is
// reported, and the box, the flag and the parameter list stay as they were.
TEST_F(UcodeTest, SkinBoxOnAnUnwritableProgramFolder)
{
    S().IsEnglish = false;
    S().Analysis.SchemeVariant = 1; // a well with a skin
    F_Ucode* f = Open();
    auto* skin = Find<QCheckBox>(f, "Ch_skin");
    ASSERT_TRUE(skin->isVisible() && skin->isEnabled());
    const int rows = Find<QListWidget>(f, "Lst_param")->count();
    S().Folders.AppFolder = app.path() + "missing/";
    skin->click();
    ASSERT_EQ(rec.Messages->Messages.size(), 1u);
    const auto& m = rec.Messages->Messages[0];
    EXPECT_FALSE(m.English);
    EXPECT_NE(m.Shown().find("skin.at"), std::string::npos) << m.Shown();
    EXPECT_EQ(m.Icon, platform::MessageIcon::Error);
    EXPECT_FALSE(skin->isChecked());
    EXPECT_FALSE(S().Flags.WellSkin);
    EXPECT_EQ(Find<QListWidget>(f, "Lst_param")->count(), rows);
}

// Opening saves the observation zone (and, for an unconfined scheme, the isotropy flag as the
// parameter panel is laid out): with a program folder that cannot be written the user is told
// once per file and the dialog still opens with its parameters and solvers.
TEST_F(UcodeTest, AnUnwritableProgramFolderLeavesTheDialogWhole)
{
    for (const char* scheme : { "Theis", "Unconf" }) {
        SCOPED_TRACE(scheme);
        rec.Messages->Messages.clear();
        S().Analysis.SchemeKey = scheme;
        S().Folders.AppFolder = app.path() + "missing/";
        F_Ucode* f = Open();
        size_t zoneMessages = 0;
        for (const auto& m : rec.Messages->Messages)
            if (m.Shown().find("nlay.at") != std::string::npos)
                ++zoneMessages;
        EXPECT_EQ(zoneMessages, 1u);
        EXPECT_GT(Find<QListWidget>(f, "Lst_param")->count(), 0);
        EXPECT_GT(Find<QComboBox>(f, "Cmb_method")->count(), 0);
        EXPECT_FALSE(Find<QComboBox>(f, "Cmb_method")->currentText().isEmpty());
        delete f;
    }
}

namespace {

// A folder made read-only for whoever runs the test, while it lives: the mode bits stop a user,
// the immutable flag stops root, whom the bits do not.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& folder)
        : m_folder(folder)
    {
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::geteuid() == 0)
            SetImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() == 0)
            SetImmutable(false);
        std::error_code ec;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    void SetImmutable(bool on) const
    {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    std::string m_folder;
};

} // namespace

// A read-only program folder: Run says so, in the interface language, and writes nothing (not
// even the observation flags of the test folder) and starts nothing.
TEST_F(UcodeTest, AReadOnlyProgramFolderStopsTheRunAndSaysWhy)
{
    F_Ucode* f = Open();
    Estimate(f, { 1 });
    test.Write("observ.at", "kept\r\n");
    const ReadOnlyFolder readOnly(app.path());
    if (platform::IsWritableFolder(app.path()))
        GTEST_SKIP() << "no folder can be made read-only here";
    const struct
    {
        bool english;
        const char* says;
    } cases[] = { { true, "read-only" }, { false, "только для чтения" } };
    for (const auto& c : cases) {
        S().IsEnglish = c.english;
        rec.Messages->Messages.clear();
        Find<QPushButton>(f, "C_run")->click();
        ASSERT_EQ(rec.Messages->Messages.size(), 1u);
        const auto& m = rec.Messages->Messages[0];
        EXPECT_EQ(m.English, c.english);
        EXPECT_EQ(m.Icon, platform::MessageIcon::Error);
        EXPECT_NE(m.Shown().find("\"" + app.path() + "\""), std::string::npos) << m.Shown();
        EXPECT_NE(m.Shown().find(c.says), std::string::npos) << m.Shown();
        EXPECT_FALSE(f->Running());
    }
    EXPECT_EQ(test.Read("observ.at"), "kept\r\n");
}

// A driver that does not end on SIGTERM holds the window no longer than a moment: the stop
// reaches its whole process group and then kills it.
TEST_F(UcodeTest, StopDoesNotWaitForADriverThatIgnoresTermination)
{
    TempFolder resources;
    resources.Write("ucode2005.bat", "trap '' TERM\necho started\nsleep 30\nsleep 30\n");
    F_Ucode* f = Open();
    S().Folders.ResourceFolder = resources.path();
    Estimate(f, { 1, 2 });
    QSignalSpy finished(f, &F_Ucode::RunFinished);
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_TRUE(f->Running());
    QElapsedTimer timer;
    timer.start();
    while (f->Progress() && !f->Progress()->Text().contains(QStringLiteral("started"))
        && timer.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_TRUE(f->Running());
    timer.restart();
    Find<QPushButton>(f->Progress(), "C_stop")->click();
    EXPECT_LT(timer.elapsed(), 5000); // it held the window for 10 s and more
    ASSERT_TRUE(WaitForRun(finished, 5000));
    EXPECT_FALSE(f->Running());
}

TEST_F(UcodeTest, CancelEndsTheRunningDriver)
{
    F_Ucode* f = Open();
    Estimate(f, { 1, 2 });
    // Never converges within the test: TolPar 0 and many iterations.
    Find<QLineEdit>(f, "T_tol")->setText(QStringLiteral("0"));
    Find<QLineEdit>(f, "T_maxiter")->setText(QStringLiteral("100000"));
    QSignalSpy finished(f, &F_Ucode::RunFinished);
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_TRUE(f->Running());
    const qint64 pid = f->DriverPid();
    ASSERT_GT(pid, 0);
    QElapsedTimer timer;
    timer.start();
    while (f->Progress() && !f->Progress()->Text().contains(QStringLiteral("iteration"))
        && timer.elapsed() < 60000)
        QTest::qWait(50);
    ASSERT_TRUE(f->Running());
    // Run again while it runs: nothing happens.
    Find<QPushButton>(f, "C_run")->click();
    Find<QPushButton>(f->Progress(), "C_stop")->click();
    ASSERT_TRUE(WaitForRun(finished, 20000));
    EXPECT_FALSE(f->Running());
    EXPECT_TRUE(rec.Messages->Messages.empty()); // stopped by the user: no report
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);

    // Closing the dialog while a run goes asks first; "No" keeps both, "Yes" ends the run.
    Find<QPushButton>(f, "C_run")->click();
    ASSERT_TRUE(f->Running());
    const qint64 second = f->DriverPid();
    rec.Messages->Answers = { platform::MessageResult::No };
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->Running());
    EXPECT_TRUE(f->close()); // answered Yes
    EXPECT_EQ(rec.Messages->Messages.size(), 2u);
    EXPECT_EQ(rec.Messages->Messages[1].Icon, platform::MessageIcon::Question);
    EXPECT_NE(::kill(static_cast<pid_t>(second), 0), 0);
}
