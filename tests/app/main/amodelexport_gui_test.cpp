// The areal model's export into a pumping test as a user reaches it: the main window's item opens
// the export window over the open model, "Create..." writes the chosen points as a test and
// shows the tables, "Copy" copies them, and the window and the item go with the model.
#include "app/arealmodel/f_aexport.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/planeedit.h"
#include "app/arealmodel/pointcalc.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace quelmora;
using quelmora::testing::EndMainWindow;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::Settle;
using quelmora::testing::StartMainWindow;
using quelmora::testing::TempFolder;

namespace {

class ArealModelExportTest : public GuiTest
{
protected:
    void SetUp() override
    {
        quelmora::testing::WriteModelParams(fixture.model);
        mf = StartMainWindow(fixture.app.path(), fixture.resources.path());
        mf->show();
    }
    void TearDown() override
    {
        EndMainWindow(mf);
        GuiTest::TearDown();
    }

    F_amodel* OpenModel()
    {
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { fixture.model.path() + "model.atm", "model.atm", 1 });
        mf->Item(QStringLiteral("Ma_open"))->trigger();
        Settle();
        return mf->findChild<F_amodel*>();
    }
    QAction* Item() const { return mf->Item(QStringLiteral("Ma_crQuelmora")); }
    // The item as a user chooses it from the Analytical model menu.
    F_aexport* OpenExport()
    {
        Item()->trigger();
        Settle();
        return F_aexport::OpenFor(mf->findChild<F_amodel*>());
    }
    template <class T> static T* Control(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString Cell(QTableWidget* g, int row, int column)
    {
        const QTableWidgetItem* item = g->item(row, column);
        return item ? item->text() : QString();
    }
    static QStringList Row(QTableWidget* g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << Cell(g, row, c);
        return out;
    }
    static QStringList Texts(QListWidget* l, bool chosenOnly)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            if (!chosenOnly || l->item(i)->isSelected())
                out << l->item(i)->text();
        return out;
    }
    // A click on a list entry, as the user chooses or leaves a point.
    static void ClickEntry(QListWidget* l, int row)
    {
        QTest::mouseClick(
            l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    void Answer(const std::string& file)
    {
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { file, "model.oat", 1 });
    }

    ModelFixture fixture;
    platform::RecordingServices services;
    std::unique_ptr<MF> mf;
};

TEST_F(ArealModelExportTest, ItemOpensTheExportWindowWhileTheModelIsOpen)
{
    EXPECT_FALSE(Item()->isEnabled()) << "no model open";
    QPointer<F_amodel> model = OpenModel();
    ASSERT_TRUE(model);
    ASSERT_TRUE(Item()->isEnabled());
    EXPECT_TRUE(Item()->isVisible());
    auto* menu = mf->findChild<QMenu*>(QStringLiteral("M0_amodel"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(Item()));

    QPointer<F_aexport> w = OpenExport();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Create QUELMORA project");
    auto* pwell = Control<QListWidget>(w, "Lst_pwell");
    auto* owell = Control<QListWidget>(w, "Lst_owell");
    EXPECT_EQ(Texts(pwell, false), QStringList({ "1w", "2w", "3w" }));
    // The pumping wells first, then the observation wells, every one chosen.
    EXPECT_EQ(Texts(owell, false), QStringList({ "1w", "2w", "3w", "1p" }));
    EXPECT_EQ(Texts(owell, true), Texts(owell, false));
    for (const char* name : { "Lst_pwell", "Lst_owell", "MSFGrid", "C_create", "C_close" })
        EXPECT_TRUE(Control<QWidget>(w, name)->isVisible()) << name;
    EXPECT_FALSE(Control<QWidget>(w, "C_copy")->isEnabled()) << "nothing converted yet";
    EXPECT_FALSE(Control<QWidget>(w, "PrBar")->isVisible());
    EXPECT_EQ(
        Row(Control<QTableWidget>(w, "MSFGrid_r"), 0), QStringList({ "Point", "1w", "2w", "3w" }));

    // A second choice of the item brings the same window forward, the choice kept.
    ClickEntry(owell, 0);
    EXPECT_EQ(OpenExport(), w.data());
    EXPECT_EQ(Texts(owell, true), QStringList({ "2w", "3w", "1p" }));

    // Close hides nothing of the model; the item opens a fresh window again.
    Control<QPushButton>(w, "C_close")->click();
    Settle();
    EXPECT_TRUE(w.isNull());
    w = OpenExport();
    ASSERT_TRUE(w);
    EXPECT_EQ(Texts(Control<QListWidget>(w, "Lst_owell"), true).size(), 4);

    // The window goes with the model, and the item is disabled again.
    QTest::mouseClick(model->findChild<QAbstractButton*>(QStringLiteral("C_exit")), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(model.isNull());
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(Item()->isEnabled());
}

TEST_F(ArealModelExportTest, CreateWritesTheChosenPointsAndShowsAndCopiesTheTables)
{
    F_amodel* model = OpenModel();
    ASSERT_TRUE(model);
    F_aexport* w = OpenExport();
    ASSERT_TRUE(w);
    // Leaves 2w: the test observes 1w, 3w and the observation well 1p.
    ClickEntry(Control<QListWidget>(w, "Lst_owell"), 1);
    TempFolder target;
    Answer(target.path() + "model.oat");
    QTest::mouseClick(Control<QPushButton>(w, "C_create"), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(services.Messages->Messages.empty()) << services.Messages->Messages[0].Text.English;
    EXPECT_TRUE(services.FileDialogs->Requests.back().Save);
    EXPECT_TRUE(std::filesystem::exists(target.path() + "model.oat"));
    EXPECT_EQ(platform::AppSession().Test.ObsCount, 3);
    const std::string header = target.Read("model.oat");
    EXPECT_NE(header.find("\"1w\",\"3w\",\"1p\""), std::string::npos) << header;

    // Drawdowns: the model times down column 0, a column per chosen point, each value the
    // model's drawdown there.
    auto* dd = Control<QTableWidget>(w, "MSFGrid");
    ASSERT_EQ(dd->rowCount(), 4);
    EXPECT_EQ(Row(dd, 0), QStringList({ "Time, day", "1w", "3w", "1p" }));
    EXPECT_EQ(Cell(dd, 2, 0), "1");
    Session copy = platform::AppSession();
    const float at1p = amodel::CalcPointValue(copy, model->PointSnapshot(), 600, 350, 1, 1);
    ASSERT_GT(at1p, 0);
    EXPECT_EQ(Cell(dd, 2, 3).toStdString(), amodel::ShownNumber(at1p));
    const std::string lines = target.Read("dd_p.at");
    EXPECT_NE(lines.find(text::NumberText(at1p) + " \r\n"), std::string::npos) << lines;

    // Distances from every pumping well, a row per point; the well table's pumping wells, then
    // the points.
    auto* r = Control<QTableWidget>(w, "MSFGrid_r");
    ASSERT_EQ(r->rowCount(), 4);
    EXPECT_EQ(Cell(r, 3, 0), "1p");
    EXPECT_NEAR(Cell(r, 3, 1).toDouble(), std::hypot(100.0, 50.0), 1e-3);
    EXPECT_EQ(Control<QTableWidget>(w, "MSFGrid_z")->rowCount(), 4);
    auto* wells = Control<QTableWidget>(w, "MSFGrid_w");
    ASSERT_EQ(wells->rowCount(), 7);
    // Rows 1 to 3 the pumping wells, row 3 + j point j.
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(Cell(wells, row, 0), QStringList({ "1w", "2w", "3w", "1w", "3w", "1p" })[row - 1])
            << row;
    EXPECT_EQ(Cell(wells, 6, 5), "0.1");
    auto* tabs = Control<QTabWidget>(w, "SSTab");
    for (int k = 0; k < tabs->count(); ++k) {
        tabs->setCurrentIndex(k);
        EXPECT_TRUE(tabs->currentWidget()->isVisible()) << k;
    }
    auto* bar = Control<QProgressBar>(w, "PrBar");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 3);

    // Copy: the four tables with their header rows, tab-separated, a blank line between them.
    auto* copyButton = Control<QPushButton>(w, "C_copy");
    ASSERT_TRUE(copyButton->isEnabled());
    QTest::mouseClick(copyButton, Qt::LeftButton);
    ASSERT_EQ(services.Clipboard->Set.size(), 1u);
    const QString text = QString::fromStdString(services.Clipboard->Content);
    EXPECT_TRUE(text.startsWith("Time, day\t1w\t3w\t1p\r\n0.1\t")) << text.toStdString();
    const QStringList tables = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(tables.size(), 4);
    EXPECT_TRUE(tables[1].startsWith("Point\t1w\t2w\t3w\r\n"));
    EXPECT_TRUE(tables[3].startsWith("Well\t"));
    EXPECT_EQ(tables[3].count(QStringLiteral("\r\n")), 7);

    // A folder that cannot take the files is reported; the tables and the test stay.
    target.Write("blocker", "");
    Answer(target.path() + "blocker/model.oat");
    QTest::mouseClick(Control<QPushButton>(w, "C_create"), Qt::LeftButton);
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Icon, platform::MessageIcon::Error);
    EXPECT_EQ(w->TablesText(), text);
    EXPECT_TRUE(copyButton->isEnabled());
    EXPECT_EQ(target.Read("model.oat"), header);

    // A cancelled save dialog changes nothing either.
    services.FileDialogs->Answers.push_back(std::nullopt);
    QTest::mouseClick(Control<QPushButton>(w, "C_create"), Qt::LeftButton);
    Settle();
    EXPECT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(w->TablesText(), text);
}

// The export window stays above the other windows: the save dialog, the refusal of the program
// folder, the question about old tables and a failure to write belong to it, so that they open
// above it and not behind it.
TEST_F(ArealModelExportTest, CreateAsksAndWarnsAboveTheExportWindow)
{
    ASSERT_TRUE(OpenModel());
    F_aexport* w = OpenExport();
    ASSERT_TRUE(w);
    auto* create = Control<QPushButton>(w, "C_create");
    const size_t opened = services.FileDialogs->Requests.size(); // the model's
    Answer(fixture.app.path() + "model.oat");
    QTest::mouseClick(create, Qt::LeftButton);
    TempFolder old;
    old.Write("q.at", "old");
    Answer(old.path() + "model.oat");
    services.Messages->Answers.push_back(platform::MessageResult::No);
    QTest::mouseClick(create, Qt::LeftButton);
    TempFolder unwritable;
    std::filesystem::create_directory(unwritable.path() + "model.oat"); // no file can go there
    Answer(unwritable.path() + "model.oat");
    QTest::mouseClick(create, Qt::LeftButton);
    Settle();
    const auto& messages = services.Messages->Messages;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Text.Russian, "Данные должны находиться в отдельном каталоге");
    EXPECT_EQ(messages[1].Text.English, "Files already exist. Do you want to delete them?");
    for (const auto& m : messages)
        EXPECT_EQ(m.Owner, w) << m.Text.English;
    const auto& requests = services.FileDialogs->Requests;
    ASSERT_EQ(requests.size(), opened + 3);
    for (size_t k = opened; k < requests.size(); ++k)
        EXPECT_EQ(requests[k].Owner, w);
}

TEST_F(ArealModelExportTest, TheChosenSubsetGivesThatManyObservationWells)
{
    ASSERT_TRUE(OpenModel());
    F_aexport* w = OpenExport();
    ASSERT_TRUE(w);
    auto* owell = Control<QListWidget>(w, "Lst_owell");
    const struct
    {
        std::vector<int> Left; // entries clicked off before Create
        QStringList Observed;
    } cases[] = {
        { {}, { "1w", "2w", "3w", "1p" } },
        { { 0, 2 }, { "2w", "1p" } },
        { { 1, 3 }, {} },
    };
    for (const auto& c : cases) {
        for (int e : c.Left)
            ClickEntry(owell, e);
        TempFolder target;
        Answer(target.path() + "model.oat");
        w->C_create_Click();
        const TestData& test = platform::AppSession().Test;
        EXPECT_EQ(test.ObsCount, c.Observed.size());
        // The session holds the test just written, every table of it as long as its count: the
        // windows that read it by observation well (the inverse solution's well list) find each.
        if (!c.Observed.isEmpty()) {
            ASSERT_GE(test.ObsNames.Upper(), test.ObsCount);
            for (int i = 1; i <= test.ObsCount; ++i)
                EXPECT_EQ(QString::fromStdString(test.ObsNames(i)), c.Observed[i - 1]);
            EXPECT_GE(test.Drawdowns.Upper1(), test.ObsCount);
        }
        auto* dd = Control<QTableWidget>(w, "MSFGrid");
        EXPECT_EQ(Row(dd, 0), QStringList({ "Time, day" }) + c.Observed);
        EXPECT_EQ(Control<QTableWidget>(w, "MSFGrid_r")->rowCount(), c.Observed.size() + 1);
        // The test's own coordinates file holds the pumping wells, then the points.
        const std::string coords = target.Read("wellcoord.e");
        EXPECT_EQ(std::count(coords.begin(), coords.end(), '\n'), 3 + c.Observed.size());
    }
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(ArealModelExportTest, WellsEditedBehindTheWindowAreListedAfreshBeforeAConversion)
{
    F_amodel* model = OpenModel();
    ASSERT_TRUE(model);
    F_aexport* w = OpenExport();
    ASSERT_TRUE(w);
    auto* owell = Control<QListWidget>(w, "Lst_owell");
    ClickEntry(owell, 0);
    // The observation well is deleted in the wells dialog while the export window is open.
    model->Model().ObsWellCount = 0;
    TempFolder target;
    Answer(target.path() + "model.oat");
    w->C_create_Click();
    EXPECT_TRUE(services.FileDialogs->Requests.back().Dialog.Title.English.rfind("Open", 0) == 0)
        << "no save dialog: the user chooses from the new list first";
    EXPECT_EQ(Texts(owell, true), QStringList({ "1w", "2w", "3w" }));
    w->C_create_Click();
    EXPECT_EQ(platform::AppSession().Test.ObsCount, 3);
    EXPECT_EQ(Row(Control<QTableWidget>(w, "MSFGrid"), 0),
        QStringList({ "Time, day", "1w", "2w", "3w" }));
}

// The language switched with the window open: a click into it shows its texts in the new
// language, the tables' headings included, and the tables keep what they show.
TEST_F(ArealModelExportTest, ALanguageSwitchReachesTheOpenWindowOnItsNextActivation)
{
    ASSERT_TRUE(OpenModel());
    F_aexport* w = OpenExport();
    ASSERT_TRUE(w);
    TempFolder target;
    Answer(target.path() + "model.oat");
    QTest::mouseClick(Control<QPushButton>(w, "C_create"), Qt::LeftButton);
    Settle();
    auto* dd = Control<QTableWidget>(w, "MSFGrid");
    ASSERT_EQ(Row(dd, 0), QStringList({ "Time, day", "1w", "2w", "3w", "1p" }));
    const QStringList times = [dd] {
        QStringList column;
        for (int r = 1; r < dd->rowCount(); ++r)
            column << Cell(dd, r, 0);
        return column;
    }();

    // The Language menu of the main window, then a click into the export window.
    mf->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(mf.get(), 1000));
    mf->ML_EngRus_Click(1);
    Settle();
    QTest::mouseClick(Control<QListWidget>(w, "Lst_pwell")->viewport(), Qt::LeftButton);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 1000));
    Settle();

    EXPECT_EQ(w->windowTitle().toStdString(), "Создать QUELMORA проект");
    EXPECT_EQ(Control<QPushButton>(w, "C_create")->text().toStdString(), "Создать...");
    EXPECT_EQ(Control<QPushButton>(w, "C_close")->text().toStdString(), "Закрыть");
    auto* tabs = Control<QTabWidget>(w, "SSTab");
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Понижение");
    EXPECT_EQ(tabs->tabText(3).toStdString(), "Скважины");
    EXPECT_EQ(Row(dd, 0).join(QLatin1Char('|')).toStdString(), "Время, сут|1w|2w|3w|1p");
    EXPECT_EQ(Cell(Control<QTableWidget>(w, "MSFGrid_w"), 0, 5).toStdString(), "Радиус, м");
    // Each heading whole where the user sees it: in its column, and in the corner kept in view.
    for (QTableWidget* g : w->findChildren<QTableWidget*>()) {
        const auto* corner = g->findChild<QTableView*>(QStringLiteral("FixedCorner"));
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem* item = g->item(0, c);
            if (!item)
                continue;
            const int need = g->fontMetrics().horizontalAdvance(item->text()) + 7;
            EXPECT_GE(g->columnWidth(c), need) << g->objectName().toStdString();
            if (c == 0 && corner) {
                EXPECT_GE(corner->columnWidth(0), need) << g->objectName().toStdString();
            }
        }
    }
    QStringList after;
    for (int r = 1; r < dd->rowCount(); ++r)
        after << Cell(dd, r, 0);
    EXPECT_EQ(after, times);
    mf->ML_EngRus_Click(0);
    Settle();
}

} // namespace
