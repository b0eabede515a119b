// The main window: names and captions, start-up, language, menu enabling, recent files, opening
// a test, shutdown and the tool windows.
#include "app/dialogs/dialoghelpers.h"
#include "app/editor/f_digit.h"
#include "app/main/mf.h"
#include "app/main/mfcaptions.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/platform/recorders.h"
#include "tests/app/main/hooks_support.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/fifo.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <vector>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::StartMainWindow;
using quelmora::testing::TempFolder;

namespace {

namespace fs = std::filesystem;

// One line of the list of names: the object name, what kind of thing it is, and its caption in
// both languages. Kinds without a caption can leave the last two empty.
struct NameRow
{
    std::string name;
    std::string kind;
    std::string english;
    std::string russian;
};

// Removes spaces only, not tabs. For "  Mf_open " the first other character is at 2 and the last
// at 8, so 8 - 2 + 1 = 7 characters are kept.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    // Text of spaces alone, or none, ends here; substr would throw on a start of npos.
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The list writes a tab as a backslash and a t, the window's captions hold a real tab before the
// key.
std::string Unescape(std::string s)
{
    // Each search starts again at the front. It comes to an end because every replacement removes
    // one backslash and adds none.
    for (size_t p; (p = s.find("\\t")) != std::string::npos;)
        s.replace(p, 2, "\t");
    return s;
}

// Reads the list that the window's names and captions are checked against. Empty lines and lines
// starting with '#' are skipped. A file that cannot be opened gives no rows, which the caller has
// to notice.
std::vector<NameRow> ReadNames()
{
    std::ifstream in(QUELMORA_MF_NAMES);
    std::vector<NameRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        // getline reports no last part when the line ends in '|', so the number of parts can fall
        // short of the number of fields.
        for (std::string part; std::getline(ss, part, '|');)
            f.push_back(Trim(part));
        // Guarantees four fields for the indexes below: missing ones become empty and surplus ones
        // are dropped.
        f.resize(4);
        rows.push_back({ f[0], f[1], Unescape(f[2]), Unescape(f[3]) });
    }
    return rows;
}

// The sample test shipped with the program, copied into a folder of its own.
std::string CopySample(const TempFolder& folder)
{
    // The copy lets a test remove or overwrite tables without touching the source folder.
    // copy_file throws on anything but a regular file, so the sample folder must stay without
    // subfolders.
    for (const auto& e :
        fs::directory_iterator(fs::path(QUELMORA_SOURCE_DIR) / "resources/samples/sample"))
        fs::copy_file(e.path(), fs::path(folder.path()) / e.path().filename());
    // The folder's path already ends in a separator, so the name is simply appended.
    return folder.path() + "sample.oat";
}

// Fixture for tests that call Load themselves. Nothing is loaded in SetUp, so a test can first
// write "lang.opn", "files.opn" or a resource file that start-up reads.
class MainWindowTest : public GuiTest
{
protected:
    // The empty size leaves the window hidden; tests that need it in sight call show().
    void SetUp() override { mf = StartMainWindow(app.path(), resources.path(), {}); }
    void TearDown() override
    {
        // The window goes first, while the folders, the recorders and the rest of the GUI set-up
        // are still there.
        EndMainWindow(mf);
        GuiTest::TearDown();
    }

    QAction* Item(const char* name) const { return mf->Item(QString::fromUtf8(name)); }
    bool Enabled(const char* name) const
    {
        // A name that does not exist is a failure of its own. Without this check, expecting a
        // misspelt item to be disabled would pass.
        QAction* a = Item(name);
        EXPECT_TRUE(a) << name;
        return a && a->isEnabled();
    }
    std::string Text(const char* name) const { return Item(name)->text().toStdString(); }
    std::string Caption() const { return mf->windowTitle().toStdString(); }

    TempFolder app;
    TempFolder resources;
    // Made with the fixture, before SetUp makes the window, so messages and process starts are
    // recorded from the beginning.
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

// What needs an open test: checked to be disabled at a start without one and enabled once the
// sample is open.
const char* const TestMenus[] = { "M0_choise", "M0_view", "M0_run", "M0_tools", "Mf_editor",
    "Mf_SavePlot", "Mf_LoadPlot", "Mf_History", "Mf_dat", "Mf_bmp", "Mf_pref" };

} // namespace

// Walks the list of names, finds each object in the window by name and type, and compares its
// caption after switching to English (0) and to Russian (1).
TEST_F(MainWindowTest, EveryNameResolvesWithItsKindAndBothCaptions)
{
    mf->Load("");
    const auto rows = ReadNames();
    // A missing or cut list would leave the loop with little or nothing to check, and the test
    // would pass.
    ASSERT_GT(rows.size(), 150u);
    for (int language : { 0, 1 }) {
        mf->ML_EngRus_Click(language);
        for (const NameRow& r : rows) {
            const QString name = QString::fromStdString(r.name);
            const std::string& caption = language == 0 ? r.english : r.russian;
            SCOPED_TRACE(r.name);
            if (r.kind == "menu") {
                auto* menu = mf->findChild<QMenu*>(name);
                ASSERT_TRUE(menu);
                EXPECT_EQ(menu->title().toStdString(), caption);
            } else if (r.kind == "item" || r.kind == "separator") {
                auto* action = mf->findChild<QAction*>(name);
                ASSERT_TRUE(action);
                EXPECT_EQ(action->isSeparator(), r.kind == "separator");
                // A menu item has to be a child of a menu, so a toolbar button listed as an item
                // by mistake fails here.
                EXPECT_TRUE(qobject_cast<QMenu*>(action->parent()));
                if (r.kind == "item") {
                    EXPECT_EQ(action->text().toStdString(), caption);
                }
            } else if (r.kind == "button" || r.kind == "button separator") {
                auto* action = mf->findChild<QAction*>(name);
                ASSERT_TRUE(action);
                // A button is an action like a menu item; what makes it one is its place on the
                // toolbar.
                EXPECT_TRUE(mf->findChild<QToolBar*>("Tlbr_main")->actions().contains(action));
                EXPECT_EQ(action->isSeparator(), r.kind == "button separator");
                if (r.kind == "button") {
                    // For buttons the caption is the tool tip.
                    EXPECT_EQ(action->toolTip().toStdString(), caption);
                }
            } else if (r.kind == "toolbar") {
                EXPECT_TRUE(mf->findChild<QToolBar*>(name));
            } else if (r.kind == "statusbar") {
                EXPECT_TRUE(mf->findChild<QStatusBar*>(name));
            } else if (r.kind == "panel") {
                // Looked up as a plain QWidget, so a panel may be any class of widget.
                EXPECT_TRUE(mf->findChild<QWidget*>(name));
            } else if (r.kind == "table") {
                EXPECT_TRUE(mf->findChild<QTableView*>(name));
            } else if (r.kind == "lineedit") {
                EXPECT_TRUE(mf->findChild<QLineEdit*>(name));
            } else if (r.kind == "combobox") {
                EXPECT_TRUE(mf->findChild<QComboBox*>(name));
            } else if (r.kind == "label") {
                EXPECT_TRUE(mf->findChild<QLabel*>(name));
            } else {
                // A kind that no branch handles must fail, or its rows would pass unchecked.
                ADD_FAILURE() << "unknown kind " << r.kind;
            }
        }
    }
}

// The captions table is the one source of the menus: every menu and item that the window builds
// has its entry, shown as the table says in both languages, and no name has two entries.
TEST_F(MainWindowTest, EveryMenuAndItemTakesItsCaptionFromTheTable)
{
    mf->Load("");
    // Holds views into the table's names, not copies. A second insert of the same name reports
    // false, which is how a double entry shows.
    std::set<std::string_view> names;
    for (const MainCaption& c : MainMenuCaptions())
        EXPECT_TRUE(names.insert(c.Name).second) << "twice in the table: " << c.Name;
    for (int language : { 0, 1 }) {
        mf->ML_EngRus_Click(language);
        int checked = 0;
        // findChildren goes through all levels, so submenus turn up here as menus of their own.
        for (const QMenu* menu : mf->findChildren<QMenu*>()) {
            if (menu->objectName().isEmpty())
                continue; // Qt's own menus (the menu bar's overflow, the MDI windows' menus)
            std::vector<std::pair<std::string, std::string>> shown {
                { menu->objectName().toStdString(), menu->title().toStdString() }
            };
            // Separators have no caption, and an action that opens a submenu is left out because
            // that submenu is visited itself. Counting it here too would make the total below too
            // large.
            for (const QAction* a : menu->actions())
                if (!a->isSeparator() && !a->menu())
                    shown.push_back({ a->objectName().toStdString(), a->text().toStdString() });
            for (const auto& [name, text] : shown) {
                SCOPED_TRACE(name);
                // Stops before the caption is looked up, as a name without an entry has nothing to
                // compare with.
                ASSERT_TRUE(names.count(name)) << "built without a table entry";
                // The Fix and Escape items carry their key after a tab.
                EXPECT_EQ(text.substr(0, text.find('\t')), MainCaptionText(name, language == 0));
                ++checked;
            }
        }
        // Every name built was found in the table, so a count below the table's size means an
        // entry for which nothing was built, and a count above it means something built twice.
        EXPECT_EQ(checked, static_cast<int>(names.size())) << "every entry is built once";
    }
}

// The state after a start with an empty command line: what is hidden, checked and disabled, and
// which files start-up has written.
TEST_F(MainWindowTest, DesignStateAndStartWithoutTest)
{
    mf->Load("");
    EXPECT_EQ(Caption(), "QUELMORA");
    // Hidden: the recent-file placeholder; the popups are not on the menu bar. Of the KASTO
    // submenu only Open works (the radial grid window).
    EXPECT_TRUE(Item("M0_Kasto")->isVisible());
    EXPECT_TRUE(Enabled("Mm_open"));
    EXPECT_FALSE(Enabled("Mm_create"));
    EXPECT_FALSE(Item("M1_file(0)")->isVisible());
    for (const char* popup : { "M0_time", "M0_rate", "M0_select" })
        EXPECT_FALSE(mf->menuBar()->actions().contains(Item(popup))) << popup;
    for (const char* off : { "Mf_create", "Mt_s1s2", "Mt_stepdq", "Ma_crQuelmora", "Mq_schem_slug",
             "Mm_run", "Mm_observ", "Mm2_zona", "Mm3_postpr" })
        EXPECT_FALSE(Enabled(off)) << off;
    EXPECT_TRUE(Item("Mv_table")->isChecked());
    EXPECT_TRUE(Item("ML_EngRus(0)")->isChecked());
    // A popup item's command only marks it; lg(t) and ln(t) have none.
    for (const char* marked : { "M1_rate(3)", "M1_min", "M1_select(2)" }) {
        // Triggered twice, because a plain checkable item would be unchecked again by the second
        // click; these must stay marked.
        Item(marked)->trigger();
        Item(marked)->trigger();
        EXPECT_TRUE(Item(marked)->isChecked()) << marked;
    }
    Item("M1_lgt")->trigger();
    EXPECT_FALSE(Item("M1_lgt")->isChecked());
    // No test: only what needs none can be used.
    for (const char* name : TestMenus)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_FALSE(Enabled("Mv_Enter"));
    EXPECT_FALSE(Enabled("Mv_escape"));
    for (const char* on : { "Mf_open", "Mv_table", "Mf_exit", "M0_model", "M0_language",
             "M0_window", "M0_help", "M0_file" })
        EXPECT_TRUE(Enabled(on)) << on;
    EXPECT_TRUE(mf->Button(2)->isEnabled());
    EXPECT_TRUE(mf->Button(3)->isEnabled());
    // Only buttons 2 and 3 work without a test.
    for (int i = 4; i <= 21; ++i)
        EXPECT_FALSE(mf->Button(i)->isEnabled()) << i;
    // The settings it reads are there afterwards; the language file says English.
    EXPECT_EQ(app.Read("lang.opn"), " 0 \r\n");
    EXPECT_TRUE(app.Exists("param.at"));
    EXPECT_EQ(app.Read("files.opn"), "");
    EXPECT_GT(mf->findChild<QComboBox*>("Cmb_font")->count(), 0);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(services.Processes->Starts.empty()) << "no intro script shipped";
}

// The item is tried twice, first with the file dialog cancelled and then with a picture chosen.
TEST_F(MainWindowTest, HelpDigitizeStartsTheDigitizerOnTheChosenPicture)
{
    mf->resize(1000, 700);
    // The digitizer sits inside the main window, and isVisible is true for a child only when its
    // parents are shown too.
    mf->show();
    mf->Load("");
    QAction* digitize = Item("MH_digitize");
    ASSERT_TRUE(digitize->isVisible());
    ASSERT_TRUE(digitize->isEnabled());
    EXPECT_TRUE(mf->findChild<QMenu*>("M0_help")->actions().contains(digitize));

    // Cancelled: nothing is opened.
    digitize->trigger();
    // No answer was queued, which the recorder treats as a cancelled dialog. The request itself is
    // still recorded.
    ASSERT_EQ(services.FileDialogs->Requests.size(), 1u);
    EXPECT_EQ(services.FileDialogs->Requests[0].Dialog.Title.English, "Load picture with plot");
    EXPECT_FALSE(mf->findChild<F_digit*>());

    TempFolder pictures;
    // A real picture file is needed, as the last checks want the digitizer to have read it.
    QImage plot(60, 40, QImage::Format_RGB32);
    plot.fill(Qt::yellow);
    ASSERT_TRUE(plot.save(QString::fromStdString(pictures.path() + "plot.bmp")));
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { pictures.path() + "plot.bmp", "plot.bmp", 1 });
    digitize->trigger();
    QApplication::processEvents();
    auto* digitizer = mf->findChild<F_digit*>();
    ASSERT_TRUE(digitizer);
    EXPECT_TRUE(digitizer->isVisible());
    // The digitizer must be a window of the MDI area, so its parent is the QMdiSubWindow wrapped
    // around it.
    EXPECT_TRUE(mf->findChild<QMdiArea*>()->subWindowList().contains(
        qobject_cast<QMdiSubWindow*>(digitizer->parentWidget())));
    EXPECT_FALSE(digitizer->Image()->Picture.isNull());
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(MainWindowTest, RussianFromTheLanguageFile)
{
    // Written before Load, which reads the language and then sets the captions.
    app.Write("lang.opn", " 1 \r\n");
    mf->Load("");
    EXPECT_FALSE(platform::AppSession().IsEnglish);
    EXPECT_EQ(Text("Mf_open"), "Открыть...");
    EXPECT_EQ(mf->findChild<QMenu*>("M0_run")->title().toStdString(), "Обработка");
    EXPECT_EQ(mf->Button(11)->toolTip().toStdString(), "Подбор параметров");
    EXPECT_TRUE(Item("ML_EngRus(1)")->isChecked());
    EXPECT_FALSE(Item("ML_EngRus(0)")->isChecked());
    EXPECT_EQ(app.Read("lang.opn"), " 1 \r\n");
    // Items that keep their design caption.
    EXPECT_EQ(Text("Mrun_u"), "UCODE...");
    EXPECT_EQ(Text("M1_rate(3)"), "m3/m");
}

// Switched to Russian with a test open, the main window shows no English text a user reads: no
// menu item in sight on the menu bar, no scheme text in the status bar, no time unit over the data
// table. Program names, plot
// kinds and recent files' paths read the same in both languages.
TEST_F(MainWindowTest, RussianSwitchLeavesNoEnglishInTheMenusOrTheStatusBar)
{
    // The English texts are checked first, so that the Russian ones after the switch prove a
    // change.
    TempFolder folder;
    mf->Load(CopySample(folder));
    QLabel* scheme = mf->StatusPanel(6);
    ASSERT_EQ(scheme->text().toStdString(), "Confined aquifer: Theis solution");
    const QAbstractItemModel* table = mf->findChild<QTableView*>("MSFGrid")->model();
    ASSERT_EQ(table->index(0, 0).data().toString().toStdString(), "t, days");
    // The switch goes through the menu item, as a user makes it, with the test left open.
    Item("ML_EngRus(1)")->trigger();
    EXPECT_EQ(scheme->text().toStdString(), "Схема Тейса");
    EXPECT_EQ(table->index(0, 0).data().toString().toStdString(), "t, сутки");
    // Latin letters with no Cyrillic one count as English. "UCODE..." does, while "t, сутки" does
    // not, so a Russian caption may contain symbols and program names.
    const auto english = [](const QString& text) {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        return text.contains(latin) && !text.contains(cyrillic);
    };
    // Compared as prefixes, so "M1_file(" covers every recent file and "Mv_plot(" every plot kind.
    const QStringList same
        = { "Mrun_u", "M0_Kasto", "M0_modfe", "M0_radflow", "M1_file(", "Mv_plot(" };
    // A std::function, because the walk calls itself for submenus and a lambda held in auto cannot
    // name itself.
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* a : menu->actions()) {
            // Hidden items are skipped together with their submenus, since no user reads them.
            if (a->isSeparator() || !a->isVisible())
                continue;
            // The action that opens a submenu is looked up by the menu's name, not by its own.
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            const bool kept = std::any_of(same.begin(), same.end(),
                [&](const QString& prefix) { return name.startsWith(prefix); });
            EXPECT_TRUE(kept || !english(a->text()))
                << name.toStdString() << " reads \"" << a->text().toStdString() << "\"";
            if (a->menu())
                walk(a->menu());
        }
    };
    for (const QAction* a : mf->menuBar()->actions())
        if (a->menu())
            walk(a->menu());
}

// Only 0 means English. The number 5 is not turned into 1 but written back as it was, in the
// file's usual form with a space on both sides.
TEST_F(MainWindowTest, AnyOtherLanguageNumberIsRussianAndStays)
{
    app.Write("lang.opn", "5\r\n");
    mf->Load("");
    EXPECT_FALSE(platform::AppSession().IsEnglish);
    EXPECT_EQ(app.Read("lang.opn"), " 5 \r\n");
    EXPECT_TRUE(Item("ML_EngRus(1)")->isChecked());
}

TEST_F(MainWindowTest, LanguageSwitchingNeverDoublesKeysAndResetsTheInversionMark)
{
    mf->Load("");
    // The tool tip as it reads while the plot is inverted; the language switch must put the plain
    // caption back.
    mf->Button(13)->setToolTip("s1 <-> s2");
    Item("ML_EngRus(1)")->trigger();
    EXPECT_EQ(app.Read("lang.opn"), " 1 \r\n");
    Item("ML_EngRus(0)")->trigger();
    // English is chosen twice in a row on purpose: a switch that added the key to the present
    // caption would give "Fix\tEnter\tEnter".
    Item("ML_EngRus(0)")->trigger();
    EXPECT_EQ(Text("Mv_Enter"), "Fix\tEnter");
    EXPECT_EQ(Text("Mv_escape"), "Escape from mode\tEsc");
    EXPECT_EQ(mf->Button(13)->toolTip().toStdString(), "Inversion");
    EXPECT_TRUE(Item("ML_EngRus(0)")->isChecked());
    EXPECT_FALSE(Item("ML_EngRus(1)")->isChecked());
    EXPECT_EQ(app.Read("lang.opn"), " 0 \r\n");
    EXPECT_EQ(Text("Mt_Word"), "Create report (in Russian)");
}

// The list has three entries and the file of the second is gone. Items keep the number of their
// place in the list as read, so the menu gets 1 and 3 and no item 2.
TEST_F(MainWindowTest, RecentFilesMenuIsRebuiltFromTheList)
{
    TempFolder tests;
    tests.Write("a.oat", "x");
    tests.Write("b.eat", "x");
    app.Write("files.opn",
        tests.path() + "a.oat\r\n" + tests.path() + "gone.oat\r\n" + tests.path() + "b.eat\r\n");
    mf->Load("");
    QMenu* file = mf->findChild<QMenu*>("M0_file");
    const QList<QAction*> actions = file->actions();
    // The recent files lie between two separators. With the hidden placeholder and two items
    // between them, the positions differ by 4.
    const qsizetype from = actions.indexOf(Item("Mf_l2"));
    const qsizetype to = actions.indexOf(Item("Mf_l3"));
    ASSERT_EQ(to - from, 4) << "placeholder and two items between the separators";
    EXPECT_EQ(actions[from + 1], Item("M1_file(0)"));
    EXPECT_EQ(actions[from + 2], Item("M1_file(1)"));
    EXPECT_EQ(actions[from + 3], Item("M1_file(3)"));
    EXPECT_EQ(Text("M1_file(3)"), tests.path() + "b.eat");
    EXPECT_FALSE(Item("M1_file(2)"));
    // The entry of the missing file is also taken out of the list on disk.
    EXPECT_EQ(app.Read("files.opn"), tests.path() + "a.oat\r\n" + tests.path() + "b.eat\r\n");

    // A click opens the header (in the editor: the test is no test) and puts it at the top.
    Item("M1_file(3)")->trigger();
    // The opened file moves to the top and the menu is numbered afresh, so "b.eat" is now item 1.
    EXPECT_EQ(app.Read("files.opn"), tests.path() + "b.eat\r\n" + tests.path() + "a.oat\r\n");
    EXPECT_EQ(Text("M1_file(1)"), tests.path() + "b.eat");
    EXPECT_EQ(platform::AppSession().Folders.TestName, "b");
    EXPECT_FALSE(Enabled("M0_run"));
}

// A test opened shows its table from the first data cell, the times column in sight, however the
// user left the table of the test before.
TEST_F(MainWindowTest, ATestOpenedShowsItsTableFromTheFirstCell)
{
    TempFolder folder;
    const std::string header = CopySample(folder);
    quelmora::testing::FillEveryHook(*mf);
    mf->Load(header);
    auto* grid = mf->findChild<QTableView*>("MSFGrid");
    ASSERT_TRUE(grid);
    // Wide well columns, scrolled to the last well.
    grid->setColumnWidth(1, 600);
    mf->Load(header);
    QApplication::processEvents();
    const QModelIndex last = grid->model()->index(5, grid->model()->columnCount() - 1);
    grid->setCurrentIndex(last);
    grid->scrollTo(last);
    QApplication::processEvents();
    // Makes sure the table really was scrolled; otherwise the checks for 0 below would hold
    // without any reset.
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    mf->Load(header);
    QApplication::processEvents();
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    // Row 0 holds the headings and column 0 the times, so the first data cell is at (1, 1).
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
}

// Follows a complete test from the command line through to the session, the files written, the
// menus and the toolbar, then changes language and plot kind with it open.
TEST_F(MainWindowTest, CommandLineTestOpensForAnalysis)
{
    TempFolder folder;
    const std::string header = CopySample(folder);
    quelmora::testing::FillEveryHook(*mf);
    mf->Load(header);
    const Session& s = platform::AppSession();
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(Caption(), "QUELMORA  [" + header + "]");
    EXPECT_EQ(s.Folders.TestFolder, folder.path());
    EXPECT_EQ(s.Folders.TestName, "sample");
    EXPECT_EQ(s.Test.ObsCount, 3);
    EXPECT_EQ(s.Analysis.PlotName, "s - lg(t)");
    // The folder and the name of the test on two lines, in a file of the program's folder and not
    // of the test's.
    EXPECT_EQ(app.Read("zirk.opn"), folder.path() + "\r\nsample\r\n");
    EXPECT_EQ(app.Read("files.opn"), header + "\r\n");
    EXPECT_TRUE(folder.Exists("param.at"));
    for (const char* name : TestMenus)
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_FALSE(Enabled("Mv_Enter"));
    // Button 13 is the inversion, which the plot "s - lg(t)" does not offer; the others from 4 to
    // 21 are on.
    for (int i = 4; i <= 21; ++i)
        EXPECT_EQ(mf->Button(i)->isEnabled(), i != 13) << i;
    for (const char* on :
        { "Mrun_dm", "Mrun_grm", "Mrun_bisector", "Mrun_im", "Mrun_mls", "Mch_type" })
        EXPECT_TRUE(Enabled(on)) << on;
    for (const char* off : { "Mt_stepdq", "Mt_s1s2", "Mt_Q_lgt" })
        EXPECT_FALSE(Enabled(off)) << off;
    EXPECT_FALSE(mf->findChild<QTableView*>("MSFGrid")->isHidden());

    // With a test open the language switch renames the plot window too.
    auto* plot = new QWidget;
    plot->setObjectName("F_plot");
    mf->MdiArea()->addSubWindow(plot);
    mf->ML_EngRus_Click(1);
    EXPECT_EQ(plot->windowTitle().toStdString(), "Основной график");
    mf->ML_EngRus_Click(0);
    EXPECT_EQ(plot->windowTitle().toStdString(), "Main plot");

    // The rules follow the plot kind when they are run again.
    platform::AppSession().Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    // Changing the session does not touch the menus by itself; the rules have to be run again. The
    // ratio plot then gains the inversion and loses the graphical method, each with its button.
    mf->EnableRunMenus();
    EXPECT_TRUE(Enabled("Mt_s1s2"));
    EXPECT_TRUE(mf->Button(13)->isEnabled());
    EXPECT_FALSE(Enabled("Mrun_grm"));
    EXPECT_FALSE(mf->Button(12)->isEnabled());

    // Opening another test starts by switching the analysis off.
    mf->MainMenuFalse();
    EXPECT_FALSE(Enabled("M0_run"));
    EXPECT_FALSE(mf->Button(4)->isEnabled());
}

TEST_F(MainWindowTest, IncompleteTestGoesToTheEditorWithAWarning)
{
    TempFolder folder;
    const std::string header = CopySample(folder);
    // One required table is removed, so the header is fine but the test cannot be analysed.
    fs::remove(folder.path() + "q.at");
    // Started in Russian to see that the box shows the language in use, while the recorded message
    // still carries both.
    app.Write("lang.opn", " 1 \r\n");
    mf->Load(header);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& m = services.Messages->Messages[0];
    EXPECT_EQ(m.Shown(), "Заполните таблицы и нажмите 'Создать'");
    EXPECT_EQ(m.Text.English, "Fill tables and press 'Create'");
    EXPECT_EQ(m.Title.Text(false), "Предупреждение");
    EXPECT_EQ(m.Icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(Enabled("M0_run"));
    EXPECT_EQ(Caption(), "QUELMORA");
    EXPECT_EQ(platform::AppSession().Folders.TestName, "sample");
    EXPECT_EQ(app.Read("files.opn"), header + "\r\n") << "still a recent file";
    // This file is written for a test opened for analysis, which did not happen here.
    EXPECT_FALSE(app.Exists("zirk.opn"));
}

// A FIFO in place of a table the test must have is not a table left out: the message names it
// as the loader does, and the test still goes to the editor.
TEST_F(MainWindowTest, SomethingElseInATablesPlaceIsNamedNotAskedFor)
{
    for (const char* name : { "type.at", "distwell.at", "q.at" }) {
        SCOPED_TRACE(name);
        // The recorder lives as long as the fixture, so messages of the pass before must be
        // dropped.
        services.Messages->Messages.clear();
        TempFolder folder;
        const std::string header = CopySample(folder);
        const std::string path = folder.path() + name;
        // The copied table has to go first, since a FIFO cannot be made where a file already is.
        fs::remove(path);
        // Declared after the folder, so it is destroyed first, while its folder still exists.
        quelmora::testing::Fifo fifo(path);
        ASSERT_TRUE(fifo.Made());
        mf->Load(header);
        const auto& shown = services.Messages->Messages;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].Text.English, path + ": not a regular file");
        // More messages may follow the first, but none may ask for the tables to be filled in.
        for (const auto& m : shown)
            EXPECT_NE(m.Text.English, "Fill tables and press 'Create'");
        EXPECT_FALSE(Enabled("M0_run"));
        EXPECT_EQ(Caption(), "QUELMORA");
    }
}

TEST_F(MainWindowTest, TestFailingBothChecksShowsTwoErrorsThenTheEditor)
{
    TempFolder folder;
    const std::string header = CopySample(folder);
    // Two faults are planted: a 0 among the values here, and below a strip scheme whose aquifer
    // width is 0. Each check reports its own, so neither may stop the other from running.
    folder.Write("distwell.at", " 10  0  100 \r\n");
    folder.Write("sample.oat",
        "\"Strip\"\r\n\"Theis-I-I\"\r\n1\r\n\"PW-1\"\r\n3\r\n\"OW-1\"\r\n\"OW-2\"\r\n\"OW-"
        "3\"\r\n20 , 0 , "
        "20\r\n");
    mf->Load(header);
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_EQ(
        services.Messages->Messages[1].Shown(), "Aquifer width for strip aquifer must be > 0");
    EXPECT_FALSE(Enabled("M0_choise"));
}

// A point or line source between a top and a bottom boundary is no strip: a width of 0 opens,
// and the test is analysed with its boundaries where the test puts them. The same keys with
// the boundaries at the sides need the width.
TEST_F(MainWindowTest, SourcesBetweenTopAndBottomOpenWithoutAStripWidth)
{
    // Four scheme keys with two positions make eight openings of the same header, which differ
    // only in the key and in the last line.
    for (const char* key : { "Point-I-II", "Point-I-I", "Line-I-I", "Line-I-II" })
        for (const char* position : { "TB", "LR" }) {
            SCOPED_TRACE(std::string(key) + " " + position);
            services.Messages->Messages.clear();
            TempFolder folder;
            const std::string header = CopySample(folder);
            folder.Write("sample.oat",
                "\"Layer\"\r\n\"" + std::string(key)
                    + "\"\r\n1\r\n\"PW-1\"\r\n3\r\n\"OW-1\"\r\n\"OW-2\"\r\n\"OW-3\"\r\n20 "
                      ", 0 , 20\r\n\""
                    + position + "\"\r\n");
            mf->Load(header);
            if (std::string(position) == "TB") {
                // The text after << is evaluated only when the check fails, so the first message
                // is not touched while the list is empty.
                EXPECT_TRUE(services.Messages->Messages.empty())
                    << services.Messages->Messages[0].Shown();
                EXPECT_TRUE(Enabled("M0_choise"));
                EXPECT_EQ(platform::AppSession().Analysis.BoundaryPosition, "TB");
                EXPECT_EQ(platform::AppSession().Analysis.SchemeKey, key);
                // The scheme text must not call this a strip either, although the same key with
                // "LR" is one.
                EXPECT_FALSE(mf->StatusPanel(6)->text().contains("strip"))
                    << mf->StatusPanel(6)->text().toStdString();
            } else {
                ASSERT_EQ(services.Messages->Messages.size(), 1u);
                EXPECT_EQ(services.Messages->Messages[0].Shown(),
                    "Aquifer width for strip aquifer must be > 0");
                EXPECT_FALSE(Enabled("M0_choise"));
            }
        }
}

TEST_F(MainWindowTest, UnreadableTableIsReportedAndGoesToTheEditor)
{
    TempFolder folder;
    const std::string header = CopySample(folder);
    // The "x" among the numbers makes the table unreadable while the file itself is present.
    folder.Write("dd_p.at", " .001  .5  x  .1\r\n");
    mf->Load(header);
    // The load's error, then the editor's warning on the same table.
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_NE(services.Messages->Messages[0].Shown().find("dd_p.at"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[1].Shown().find("dd_p.at"), std::string::npos);
    // This label shows that the editor is open.
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "Editor");
    EXPECT_FALSE(Enabled("M0_run"));
}

// The header's extension does not decide: "sample.oat" is opened once with filter 2, the editor,
// and once with filter 1, for analysis.
TEST_F(MainWindowTest, OpenDialogFilterDecidesTheKindAndEmptyHeadersAreDeleted)
{
    mf->Load("");
    TempFolder folder;
    const std::string header = CopySample(folder);
    folder.Write("empty.oat", "");
    // The answers are taken in the order queued, one for each dialog: the empty header, the sample
    // for the editor, the sample for analysis.
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "empty.oat", "empty.oat", 1 });
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { header, "sample.oat", 2 });
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { header, "sample.oat", 1 });
    Item("Mf_open")->trigger();
    // An empty header is deleted from disk and never reaches the recent files.
    EXPECT_FALSE(folder.Exists("empty.oat"));
    EXPECT_EQ(app.Read("files.opn"), "");
    ASSERT_EQ(services.FileDialogs->Requests.size(), 1u);
    EXPECT_EQ(services.FileDialogs->Requests[0].Dialog.Title.English, "Open aquifer test data");
    EXPECT_EQ(services.FileDialogs->Requests[0].Dialog.Filter.Russian,
        "График (*.oat)|*.oat|Редактор (*.eat)|*.eat");
    // Button 3 opens the same dialog as the menu item and so takes the second answer.
    mf->Button(3)->trigger();
    EXPECT_FALSE(Enabled("M0_run")) << "the Editor filter opens in the editor";
    EXPECT_EQ(app.Read("files.opn"), header + "\r\n");
    Item("Mf_open")->trigger();
    EXPECT_TRUE(Enabled("M0_run"));
    // The dialog opens the folder of the last opened header, not a folder named like the file.
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.InitialFolder + "/sample.oat", header);
}

TEST_F(MainWindowTest, TableItemShowsAndHidesThePanel)
{
    mf->Load("");
    // A child of a hidden window is never visible, so the panel can be judged only with the main
    // window shown.
    mf->show();
    QWidget* panel = mf->findChild<QWidget*>("P_window");
    EXPECT_TRUE(panel->isVisible());
    Item("Mv_table")->trigger();
    EXPECT_FALSE(Item("Mv_table")->isChecked());
    EXPECT_FALSE(panel->isVisible());
    Item("Mv_table")->trigger();
    EXPECT_TRUE(panel->isVisible());
}

// A plot kind chosen while the table is hidden fills it out of sight; shown again, its well
// columns lie beside the time column as after a fill in sight, not scrolled under it.
TEST_F(MainWindowTest, APlotChosenWhileTheTableIsHiddenLeavesItsWellsInSight)
{
    // Unlike the sample of CopySample, this folder may hold subfolders, and only its regular files
    // are copied.
    TempFolder folder;
    for (const auto& e :
        fs::directory_iterator(fs::path(QUELMORA_SOURCE_DIR) / "resources/sample2"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(folder.path()) / e.path().filename());
    mf->resize(1200, 800);
    mf->show();
    mf->Load(folder.path() + "sample2.oat");
    quelmora::testing::Settle();
    auto* grid = mf->findChild<QTableView*>("MSFGrid");
    ASSERT_TRUE(grid);
    // Choose > Plot... (F3), the kind, OK.
    const auto choose = [this](const char* kind) {
        Item("Mch_choise(0)")->trigger();
        QWidget* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_choise") && w->isVisible())
                dialog = w;
        ASSERT_TRUE(dialog);
        QAbstractButton* option = nullptr;
        // The option is found by its text and not by its number, so the test does not depend on
        // the order of plot kinds.
        for (auto* b : dialog->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(QLatin1String("Op_plot("))
                && b->text() == QLatin1String(kind))
                option = b;
        ASSERT_TRUE(option);
        option->click();
        dialog->findChild<QAbstractButton*>(QStringLiteral("C_OK"))->click();
        quelmora::testing::Settle();
        ASSERT_EQ(platform::AppSession().Analysis.PlotName, kind);
    };
    // The time column covers the left edge of the view up to its own width. A well cell that
    // starts further left than that lies under it, as it would after a scroll; the well columns
    // must also share one width.
    const auto wellsInSight = [grid](const char* when) {
        const int timeColumn = grid->columnWidth(0);
        for (int c = 1; c < grid->model()->columnCount(); ++c) {
            const QRect cell = grid->visualRect(grid->model()->index(0, c));
            EXPECT_GE(cell.left(), timeColumn) << when << ", well column " << c;
            EXPECT_EQ(grid->columnWidth(c), grid->columnWidth(1)) << when << ", well column " << c;
            EXPECT_GT(cell.width(), 0) << when << ", well column " << c;
        }
        EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << when;
    };
    // Filled in sight first, as the reference for the fill out of sight.
    choose("Q - t");
    if (HasFatalFailure())
        return;
    wellsInSight("rates in sight");
    Item("Mv_table")->trigger();
    // Without this the next choice could fill a visible table and prove nothing.
    ASSERT_FALSE(grid->isVisible());
    choose("s - lg(t)");
    if (HasFatalFailure())
        return;
    Item("Mv_table")->trigger();
    quelmora::testing::Settle();
    ASSERT_TRUE(grid->isVisible());
    // The times and two wells. It also keeps the loop over the wells from running over nothing.
    ASSERT_EQ(grid->model()->columnCount(), 3);
    wellsInSight("drawdowns filled out of sight");
}

TEST_F(MainWindowTest, LeastSquaresItemOpensTheAutomaticMatchingDialog)
{
    TempFolder folder;
    mf->Load(CopySample(folder));
    ASSERT_TRUE(Enabled("Mrun_mls"));
    Item("Mrun_mls")->trigger();
    // A QPointer becomes null when its widget is deleted, which is how the end of the dialog is
    // seen.
    QPointer<QWidget> dialog = mf->findChild<QWidget*>("F_auto");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Automatic matching");
    dialog->close();
    // No event loop runs here, so the deletion the dialog asks for on closing has to be carried
    // out by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(folder.Exists("mls.at"));
}

// Two plain windows differ only in object name. "F_Legend0" is treated as a tool window and
// follows the main window; "F_other" is the control that must stay in sight.
TEST_F(MainWindowTest, ToolWindowsFollowTheMinimisedMainWindow)
{
    mf->Load("");
    mf->show();
    QWidget legend;
    legend.setObjectName("F_Legend0");
    legend.show();
    QWidget other;
    other.setObjectName("F_other");
    other.show();
    // The checks follow with no turn of the event loop between, so the hiding must happen while
    // the state changes.
    mf->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(legend.isVisible());
    EXPECT_TRUE(other.isVisible());
    mf->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(legend.isVisible());
    // A tool window that hid itself stays hidden through a minimise and restore, which shows
    // only what the minimising hid; any other change of the main window's size shows it.
    legend.hide();
    mf->setWindowState(Qt::WindowMinimized);
    mf->setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(legend.isVisible());
    mf->resize(mf->width() + 10, mf->height());
    EXPECT_TRUE(legend.isVisible());
    EXPECT_TRUE(other.isVisible());
}

// The same rule for the three windows of the areal model, each known by its object name.
TEST_F(MainWindowTest, ArealModelToolWindowsFollowTheMinimisedMainWindow)
{
    mf->Load("");
    mf->show();
    std::vector<std::unique_ptr<QWidget>> tools;
    for (const char* name : { "F_aplot", "F_Aanimat", "F_Atrace" }) {
        tools.push_back(std::make_unique<QWidget>());
        tools.back()->setObjectName(name);
        tools.back()->show();
    }
    mf->setWindowState(Qt::WindowMinimized);
    for (const auto& w : tools)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    mf->setWindowState(Qt::WindowNoState);
    for (const auto& w : tools)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}

// Two help windows are opened, and only the one titled "Quelmora help" may close with the program.
TEST_F(MainWindowTest, ExitClosesTheQuelmoraHelpAndEndsTheEventLoop)
{
    mf->Load("");
    mf->show();
    QPointer<platform::HelpWindow> help
        = platform::HelpWindow::Open(nullptr, resources.path(), "quelmora_e", 1010);
    QPointer<platform::HelpWindow> model
        = platform::HelpWindow::Open(nullptr, resources.path(), "tolvara", 3200);
    ASSERT_EQ(help->windowTitle(), "Quelmora help");
    // The exit has to be asked for inside the event loop, as an exit requested before exec() has
    // no effect; a timer of 0 runs in its first round.
    QTimer::singleShot(0, mf.get(), [this] { Item("Mf_exit")->trigger(); });
    // Ends a run that hangs after ten seconds with code 1, so the check for 0 fails instead of
    // waiting for ever.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    // Either outcome will do: the window deleted, or still there but closed.
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    ASSERT_FALSE(model.isNull());
    EXPECT_TRUE(model->isVisible()) << "a help window of another title stays";
    // This window is still open, so the test deletes it itself.
    delete model.data();
}

// A close sent to the main window itself while a dialog holds it (not through the window
// manager, which drops it for a window that a window-modal dialog blocks): the program goes on,
// the dialog stays shown and has the keys.
TEST_F(MainWindowTest, ACloseOfTheHeldMainWindowLeavesTheProgramAndItsDialog)
{
    mf->Load("");
    QPointer<QDialog> dialog = new QDialog(mf.get());
    // Opening the form disables the main window, the state in which the close is to be refused.
    OpenModalForm(dialog);
    ASSERT_FALSE(MainWindowEnabled());
    bool accepted = true;
    QTimer::singleShot(0, mf.get(), [&] {
        QCloseEvent close;
        // Delivered straight to the window, past the window system's own blocking of a disabled
        // window.
        QApplication::sendEvent(mf.get(), &close);
        accepted = close.isAccepted();
        // Later than any exit the close asked for in this round of the event loop.
        QTimer::singleShot(20, [] { QCoreApplication::exit(2); });
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    // The codes tell the outcomes apart: 2 comes from the later timer when the program went on, 1
    // from the time limit, and any exit by the close itself would come before both.
    EXPECT_EQ(QApplication::exec(), 2) << "the close ended the program";
    EXPECT_FALSE(accepted);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(MainWindowEnabled());
    EXPECT_EQ(QApplication::activeWindow(), dialog.data());
    // Closed by the test, so that the main window is no longer held when the fixture deletes it.
    CloseModalForm(dialog);
}

namespace {

// A message box that cannot be shown for want of memory, as a damaged test's opening can fail.
class OutOfMemoryMessages final : public platform::MessageService
{
public:
    platform::MessageResult Show(QWidget*, const platform::Bilingual&, const platform::Bilingual&,
        platform::MessageIcon, platform::MessageButtons, bool, platform::MessageDefault) override
    {
        // Thrown for the first message asked for, whatever it says, so the opening breaks off in
        // the middle.
        throw std::bad_alloc();
    }
};

} // namespace

// A failure of the start test's opening that the opening does not handle still leaves the rest
// of start-up done (the sample plot folders hidden, the intro started) before it goes to the
// caller, which shows it once the window is up.
TEST_F(MainWindowTest, AFailedStartTestLeavesTheRestOfStartUpDone)
{
    // The script and the sample folder give the later steps of start-up something to do that can
    // be checked afterwards.
    resources.Write("intro.bat", "true\n");
    fs::create_directories(resources.path() + "sample2/Line_dQ_QuelmoraPlot");
    TempFolder test; // a header without its tables: its opening asks for them in a message
    test.Write("new.oat", "\"New\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n0\r\n");
    // Only the message service is set. Process starts still reach the fixture's recorder, which
    // the last checks rely on.
    platform::ServiceSet failing;
    failing.Messages = std::make_shared<OutOfMemoryMessages>();
    {
        // In force only for this block, so the fixture's services are back before the checks.
        const platform::ScopedServices scope(failing);
        EXPECT_THROW(mf->Load(test.path() + "new.oat"), std::bad_alloc);
    }
    // The exception can leave a wait cursor set. Override cursors are stacked and each call takes
    // off one, so the loop runs until none is left for later tests.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    EXPECT_EQ(resources.Read("sample2/.hidden"), "Line_dQ_QuelmoraPlot\n");
    // The intro was started although the opening threw, so the exception was held back until this
    // step was done.
    ASSERT_EQ(services.Processes->Starts.size(), 1u);
    EXPECT_EQ(services.Processes->Starts[0].Arguments,
        std::vector<std::string> { resources.path() + "intro.bat" });
}

// The script is handed to the shell as its argument, so it needs no execute permission, and it
// runs in the program's folder although it lies among the resources.
TEST_F(MainWindowTest, IntroScriptIsStartedWithoutWaiting)
{
    resources.Write("intro.bat", "true\n");
    mf->Load("");
    ASSERT_EQ(services.Processes->Starts.size(), 1u);
    const auto& start = services.Processes->Starts[0];
    EXPECT_EQ(start.Program, "/bin/sh");
    EXPECT_EQ(start.Arguments, std::vector<std::string> { resources.path() + "intro.bat" });
    EXPECT_EQ(start.WorkingFolder, app.path());
}
