// The main window's commands on an opened test: saving a plot and restoring it, the history
// and saved-plot dialogs, the dat-file, help, small plots, the inversion and the commands whose
// windows are still to come.
#include "app/analysis/f_bisect.h"
#include "app/analysis/f_stepdq.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/updown.h"
#include "app/main/history.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotprefs.h"
#include "app/plot/smallplot.h"
#include "app/plotstyle/f_axis.h"
#include "app/plotstyle/f_plot_v.h"
#include "app/plotstyle/f_text.h"
#include "core/text/numbertext.h"
#include "tests/app/main/hooks_support.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/testfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace quelmora;
using quelmora::testing::MainWindowOnTestFolder;
using quelmora::testing::Settle;
using quelmora::testing::SettleAndDelete;
using quelmora::testing::TempFolder;
using quelmora::testing::WriteFixTest;

namespace {

namespace fs = std::filesystem;

// Two observation wells, three times of 1, 10 and 100 days; `pumps` pumping wells.
void WriteFixture(const TempFolder& f, int pumps = 1)
{
    WriteFixTest(f);
    if (pumps != 1) {
        f.Write("fix.oat",
            "\"Fixture\"\r\n\"Theis\"\r\n2\r\n\"P1\"\r\n\"P2\"\r\n2\r\n\"W1\"\r\n"
            "\"W2\"\r\n3 , 0 , 20\r\n");
        f.Write("q.at", " 500  0 \r\n 300  0 \r\n");
        f.Write("distwell.at", " 10  30 \r\n 20  40 \r\n");
        f.Write("distbnd.at", " 0  0  0  0 \r\n");
        f.Write("screen.at", " 20  20  20  20 \r\n");
        f.Write("radius.at", " .1  .1  .05  .05 \r\n");
    }
}

class CommandTest : public MainWindowOnTestFolder
{
protected:
    void SetUp() override
    {
        F_plot::PlotWindowLeft = 0;
        F_plot::PlotWindowTop = 0;
        history::SetClock([] { return history::DateTime { 2026, 12, 1, 8, 30, 0 }; });
        MainWindowOnTestFolder::SetUp();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "F_history" || w->objectName() == "F_SaveList")
                delete w;
        MainWindowOnTestFolder::TearDown();
        history::SetClock({});
    }
    F_plot* Open(int pumps = 1)
    {
        WriteFixture(folder, pumps);
        return OpenFix();
    }
    QAction* Item(const char* name) const { return mf->Item(QString::fromLatin1(name)); }
    void AnswerFile(const std::string& path, const std::string& title)
    {
        services.FileDialogs->Answers.push_back(platform::FileDialogResult { path, title, 1 });
    }
    template <typename W> W* Child(QWidget* w, const char* name) const
    {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // A copy of the sample test `name` ("sample1", "sample2") with its saved plots in `into`; its
    // header's path.
    static std::string CopySample(const TempFolder& into, const char* name)
    {
        fs::copy(fs::path(QUELMORA_RESOURCES) / name, into.path(), fs::copy_options::recursive);
        return into.path() + name + ".oat";
    }
    // File > Open... with the header `path` chosen.
    void OpenByTheMenu(const std::string& path)
    {
        AnswerFile(path, fs::path(path).filename().string());
        Item("Mf_open")->trigger();
        SettleAndDelete();
    }
    // Plot > Choice of plot, the plot named clicked and OK; false when the dialog did not open.
    bool ChooseThePlot(const char* name)
    {
        Item("Mch_choise(0)")->trigger();
        Settle();
        QWidget* choise = mf->findChild<QWidget*>(QStringLiteral("F_choise"));
        if (!choise || !choise->isVisible())
            return false;
        for (auto* option : choise->findChildren<QAbstractButton*>())
            if (option->objectName().startsWith(QLatin1String("Op_plot("))
                && option->text() == QLatin1String(name))
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QTest::mouseClick(Child<QPushButton>(choise, "C_OK"), Qt::LeftButton);
        SettleAndDelete();
        return true;
    }
    // The variable-rate test open: the plot "Q - t" chosen, then Tools > Step-function...
    // (which starts the value reading beside it). The window, null when it did not open.
    F_stepdq* RateStepsOnTheRatePlot()
    {
        if (!ChooseThePlot("Q - t") || !Item("Mt_stepdq")->isEnabled())
            return nullptr;
        Item("Mt_stepdq")->trigger();
        Settle();
        return F_stepdq::Current();
    }
};

} // namespace

TEST_F(CommandTest, SavedPlotComesBackAsItWasSaved)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Session& s = platform::AppSession();
    app.Write("lang.opn", "0\r\n");
    // The state of an analysed plot: a hidden well, an excluded point, corrected geometry,
    // axes, a caption, a free label and a calculated line.
    s.Test.ObsNamesShown(2) = "";
    s.Test.PointFlags(1, 3) = 0;
    s.Test.Distances(1, 1) = 12.5f;
    s.Test.Thickness = 0.25f;
    plot->CreatePlot();
    plot->Plot();
    plot->Frame().Xmin = -0.5f;
    plot->Frame().Xmax = 2.5f;
    plot->Frame().Ymax = 2.25f;
    plot->Plot();
    plot->CaptionLabel()->setText(QStringLiteral("Pumping test 1"));
    QLabel* note = plot->StartText();
    note->setText(QStringLiteral("T = 10\nS = 1E-04"));
    note->adjustSize();
    note->move(30, 40);
    app.Write("calc.tm", "\"x_Line\",\"y_Line\"\r\n0,.5\r\n2,1.5\r\n/, /\r\n");

    AnswerFile(folder.path() + "pump1.sat", "pump1.sat");
    Item("Mf_SavePlot")->trigger();
    ASSERT_TRUE(services.Messages->Messages.empty()) << services.Messages->Messages[0].Shown();
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.InitialFolder, folder.path());
    EXPECT_EQ(folder.Read("pump1.sat"),
        "01.12.2026    08:30:00\r\nConfined aquifer: Theis solution\r\nPumping\r\nPlot: s - "
        "lg(t)\r\nWell: W1\r\n"
        "Method: \r\n");

    // Everything changed afterwards...
    s.Test.ObsNamesShown(2) = "W2";
    s.Test.PointFlags(1, 3) = 1;
    s.Test.Distances(1, 1) = 10.0f;
    plot->CreatePlot();
    plot->Plot();
    plot->CaptionLabel()->setText(QStringLiteral("other"));
    app.Write("lang.opn", "1\r\n");

    // ...comes back from the saved plot; the language does not.
    mf->LoadPlotFromList("pump1.sat");
    plot = mf->PlotWindow();
    ASSERT_TRUE(plot);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(s.Test.ObsNamesShown(2), "");
    EXPECT_EQ(s.Test.ObsNamesShown(1), "W1");
    EXPECT_EQ(s.Test.PointFlags(1, 3), 0);
    EXPECT_EQ(s.Test.Distances(1, 1), 12.5f);
    EXPECT_EQ(s.Test.Thickness, 0.25f);
    EXPECT_EQ(plot->Frame().Xmin, -0.5f);
    EXPECT_EQ(plot->Frame().Xmax, 2.5f);
    EXPECT_EQ(plot->Frame().Ymax, 2.25f);
    EXPECT_EQ(plot->CaptionLabel()->text(), "Pumping test 1");
    ASSERT_EQ(plot->TextLabels().size(), 1u);
    EXPECT_EQ(plot->TextLabels()[0]->text(), "T = 10\nS = 1E-04");
    EXPECT_EQ(plot->TextLabels()[0]->pos(), QPoint(30, 40));
    EXPECT_EQ(app.Read("lang.opn"), "1\r\n");
    EXPECT_TRUE(app.Exists("calc.tm"));
    EXPECT_EQ(s.Analysis.MethodName, "Line");
    EXPECT_EQ(mf->StatusPanel(6)->text().toStdString().empty(), false);
}

// A Y title typed into the caption dialog is drawn again when the saved plot comes back.
TEST_F(CommandTest, RestoredPlotDrawsTheYTitleItWasSavedWith)
{
    app.Write("prefer.opn", plotstyle::WritePreferFile({})); // axis titles shown
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    ASSERT_TRUE(plot->PlotSettings().AxisTitle);
    const auto yPicture
        = [this](F_plot* p) { return Child<platform::PictureBox>(p, "PictY")->ComposedImage(); };
    const QImage first = yPicture(plot);
    Settle();
    mf->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mf.get()));
    // A double click (press, release, double click, release) on the left half of the Y axis
    // picture edits the title.
    QWidget* pictY = Child<QWidget>(plot, "PictY");
    const QPoint left(4, pictY->height() / 2);
    QTest::mouseClick(pictY, Qt::LeftButton, {}, left);
    QTest::mouseDClick(pictY, Qt::LeftButton, {}, left);
    QTest::mouseRelease(pictY, Qt::LeftButton, {}, left);
    Settle();
    F_text& dialog = F_text::Instance();
    ASSERT_TRUE(dialog.isVisible());
    auto* box = Child<QPlainTextEdit>(&dialog, "T_text");
    box->selectAll();
    QTest::keyClicks(box, "HeadB");
    QTest::keyClick(box, Qt::Key_Return);
    Settle();
    ASSERT_FALSE(dialog.isVisible());
    const QImage edited = yPicture(plot);
    ASSERT_NE(edited, first) << "the typed title was not drawn";

    AnswerFile(folder.path() + "yt.sat", "yt.sat");
    Item("Mf_SavePlot")->trigger();
    ASSERT_TRUE(services.Messages->Messages.empty()) << services.Messages->Messages[0].Shown();
    Item("Mf_LoadPlot")->trigger();
    auto* list = mf->findChild<QWidget*>("F_SaveList");
    ASSERT_TRUE(list);
    QTest::mouseClick(Child<QPushButton>(list, "C_OK"), Qt::LeftButton);
    SettleAndDelete();
    plot = mf->PlotWindow();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->TitleYLabel()->text(), "HeadB");
    EXPECT_TRUE(yPicture(plot) == edited) << "the restored plot draws another Y title";
    // A redraw keeps it.
    plot->RedrawPlot();
    EXPECT_TRUE(yPicture(plot) == edited);
}

// The saved plots shipped with the sample tests, restored as File > Load plot restores them from
// the installation: each comes back without a message, with the treatment and plot kind its
// description names and, where it was analysed, with its calculated curves and method.
TEST_F(CommandTest, ShippedSamplePlotsComeBackOnThePlot)
{
    const fs::path installed(QUELMORA_RESOURCES);
    Session& s = platform::AppSession();
    std::vector<std::unique_ptr<TempFolder>> tests;
    int restored = 0;
    for (const char* sample : { "sample1", "sample2", "sample3", "sample4" }) {
        for (const auto& entry : fs::directory_iterator(installed / sample)) {
            if (entry.path().extension() != ".sat")
                continue;
            const std::string sat = entry.path().filename().string();
            SCOPED_TRACE(std::string(sample) + "/" + sat);
            std::vector<std::string> lines;
            {
                std::ifstream in(entry.path(), std::ios::binary);
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line.substr(0, line.find('\r')));
            }
            ASSERT_GE(lines.size(), 5u);
            const bool english = sat.size() > 6 && sat.substr(sat.size() - 6) == "_e.sat";
            const auto after
                = [](const std::string& line) { return line.substr(line.find(": ") + 2); };

            tests.push_back(std::make_unique<TempFolder>());
            const TempFolder& test = *tests.back();
            fs::copy(installed / sample, test.path(), fs::copy_options::recursive);
            services.Messages->Messages.clear();
            mf->Load(test.path() + sample + ".oat");
            Settle();
            mf->LoadPlotFromList(sat);
            Settle();
            for (const auto& m : services.Messages->Messages)
                ADD_FAILURE() << m.Shown();
            ASSERT_TRUE(mf->PlotWindow());
            EXPECT_EQ(history::TreatmentText(s.Test.Treatment, english), lines[2]);
            EXPECT_EQ(s.Analysis.PlotName, after(lines[3]));
            const bool calculated = lines.size() >= 6;
            EXPECT_EQ(app.Exists("calc.tm"), calculated);
            if (calculated) {
                std::string words;
                history::MethodWords(s.Analysis.MethodName, english, words);
                EXPECT_EQ(after(lines[5]), words);
            }
            ++restored;
        }
    }
    EXPECT_EQ(restored, 20);
}

// A restored sample plot shows its X title as a fresh plot does: centred under the axis, in the
// plot's own face, on screen and in the copied picture.
TEST_F(CommandTest, RestoredSamplePlotCentresItsXTitleInThePlotsFace)
{
    const fs::path installed(QUELMORA_RESOURCES);
    TempFolder test;
    fs::copy(installed / "sample1", test.path(), fs::copy_options::recursive);
    mf->Load(test.path() + "sample1.oat");
    Settle();
    mf->LoadPlotFromList("Line.sat");
    Settle();
    F_plot* plot = mf->PlotWindow();
    ASSERT_TRUE(plot);
    plot->PlotSettings().AxisTitle = true; // "Show axis title"
    plot->RedrawPlot();
    const QLabel* title = plot->TitleXLabel();
    EXPECT_EQ(title->text(), "lg(t)");
    EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title->fontInfo().family().toStdString(), plot->fontInfo().family().toStdString());

    // The title's dark pixels in its rows of the composed picture lie about the axis' middle.
    const QWidget* pictX = plot->findChild<QWidget*>(QStringLiteral("PictX"));
    const QImage picture = plot->ComposePlotPicture();
    const int top = pictX->y() + title->y();
    int left = picture.width();
    int right = -1;
    for (int y = top; y < top + title->height() && y < picture.height(); ++y)
        for (int x = pictX->x(); x < pictX->x() + pictX->width(); ++x)
            if (QColor(picture.pixel(x, y)).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, pictX->x() + pictX->width() / 2.0, 4.0)
        << left << ".." << right;
}

// A restored plot's limits are the axis dialog's: F4 shows them, and Apply keeps the plot on them.
TEST_F(CommandTest, RestoredPlotLimitsAreTheAxisDialogsAndApplyKeepsThem)
{
    const fs::path installed(QUELMORA_RESOURCES);
    TempFolder test;
    fs::copy(installed / "sample2", test.path(), fs::copy_options::recursive);
    mf->Load(test.path() + "sample2.oat");
    Settle();
    mf->LoadPlotFromList("Line_dQ.sat");
    Settle();
    F_plot* plot = mf->PlotWindow();
    ASSERT_TRUE(plot);
    // The saved range: X from -4 to 0 by 0.4, Y from 0 to 0.005 by 0.0005.
    const auto savedRange = [plot] {
        const plot::PlotFrame& f = plot->Frame();
        return std::vector<float> { f.Xmin, f.Xmax, f.dX, f.Ymin, f.Ymax, f.dY };
    };
    const std::vector<float> saved { -4.0f, 0.0f, 0.4f, 0.0f, 0.005f, 0.0005f };
    ASSERT_EQ(savedRange(), saved);

    mf->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mf.get()));
    QTest::keyClick(mf.get(), Qt::Key_F4);
    ASSERT_TRUE(F_axis::Exists());
    QDialog* dialog = &F_axis::Instance();
    ASSERT_TRUE(dialog->isVisible());
    QStringList boxes;
    for (const char* name : { "T_minX", "T_maxX", "T_dX", "T_minY", "T_maxY", "T_dY" })
        boxes << dialog->findChild<QLineEdit*>(QLatin1String(name))->text();
    EXPECT_EQ(boxes.join(' ').toStdString(), "-4 0 0.4 0 0.005 0.0005");
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("C_apply")), Qt::LeftButton);
    EXPECT_EQ(savedRange(), saved);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CommandTest, SavePlotOnlyIntoTheTestFolderAndAFailedSaveLeavesNoDescription)
{
    ASSERT_TRUE(Open());
    fs::create_directory(folder.path() + "sub");
    AnswerFile(folder.path() + "sub/p.sat", "p.sat");
    Item("Mf_SavePlot")->trigger();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Choose folder of open project");
    EXPECT_FALSE(fs::exists(folder.path() + "sub/p.sat"));
    EXPECT_FALSE(folder.Exists("p.sat"));

    // The header gone: the save fails, is reported, and no description is left to offer.
    fs::rename(folder.path() + "fix.oat", folder.path() + "moved");
    AnswerFile(folder.path() + "p.sat", "p.sat");
    Item("Mf_SavePlot")->trigger();
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_NE(services.Messages->Messages[1].Text.English.find("fix.oat"), std::string::npos);
    EXPECT_FALSE(folder.Exists("p.sat"));
}

TEST_F(CommandTest, IncompleteSavedPlotLeavesTheTestAsItWas)
{
    ASSERT_TRUE(Open());
    mf->SavePlot("p.sat");
    fs::remove(folder.path() + "p_QuelmoraPlot/QuelmoraMemory/well.s");
    const F_plot* before = mf->PlotWindow();
    mf->LoadPlotFromList("p.sat");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("неполон"), std::string::npos);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("well.s"), std::string::npos);
    EXPECT_EQ(mf->PlotWindow(), before) << "the test was not reopened";
}

TEST_F(CommandTest, HistoryDialogListsRecordsAndWarnsOnceWithout)
{
    ASSERT_TRUE(Open());
    // A file without a record counts as no history: one warning, the file kept.
    folder.Write("history.ath", "not a record\r\n");
    Item("Mf_History")->trigger();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "File with history is not found");
    EXPECT_TRUE(folder.Exists("history.ath"));
    EXPECT_TRUE(MainWindowEnabled());

    platform::AppSession().Analysis.MethodName = "Line";
    fs::remove(folder.path() + "history.ath");
    mf->AppendHistory();
    platform::AppSession().Analysis.MethodName = "Podbor";
    mf->AppendHistory();
    Item("Mf_History")->trigger();
    auto* dialog = mf->findChild<QWidget*>("F_history");
    ASSERT_TRUE(dialog);
    auto* list = Child<QListWidget>(dialog, "Lst_history");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "1: straight-line");
    EXPECT_EQ(list->item(1)->text(), "2: matching");
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, "T_Info")->toPlainText().startsWith("01.12.2026"));
    // Coming back to the dialog rebuilds the list once.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(dialog, &activation);
    static_cast<void>(dialog->isActiveWindow());
    EXPECT_EQ(list->count(), 2);

    services.Messages->Answers.push_back(platform::MessageResult::Yes);
    Child<QPushButton>(dialog, "C_clear")->click();
    Settle();
    EXPECT_FALSE(folder.Exists("history.ath"));
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(services.Messages->Messages.size(), 2u);
}

TEST_F(CommandTest, SavedPlotListWarnsWhenEmptyAndDeletes)
{
    ASSERT_TRUE(Open());
    Item("Mf_LoadPlot")->trigger();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Save plots are not found");
    EXPECT_TRUE(MainWindowEnabled());

    mf->SavePlot("only.sat");
    Item("Mf_LoadPlot")->trigger();
    auto* dialog = mf->findChild<QWidget*>("F_SaveList");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "T_Info")->toPlainText().toStdString(),
        folder.Read("only.sat").substr(0, 22)
            + "\nConfined aquifer: Theis solution\nPumping\nPlot: s - lg(t)\nWells: W1, W2\n");
    services.Messages->Answers.push_back(platform::MessageResult::Yes);
    Child<QPushButton>(dialog, "C_del")->click();
    Settle();
    EXPECT_FALSE(folder.Exists("only.sat"));
    EXPECT_FALSE(folder.Exists("only_QuelmoraPlot"));
    EXPECT_EQ(services.Messages->Messages.size(), 2u) << "only the question, no warning";
    EXPECT_TRUE(MainWindowEnabled());
}

TEST_F(CommandTest, MainWindowComesBackOnlyWithTheWholeRestoredPlot)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    plot->CaptionLabel()->setText(QStringLiteral("Pumping test 1"));
    mf->SavePlot("p.sat");
    plot->CaptionLabel()->setText(QStringLiteral("other"));

    // Each time the menu bar is enabled again: the caption the plot shows at that moment.
    struct Watch final : QObject
    {
        MF* Main = nullptr;
        std::vector<QString> Captions;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::EnabledChange
                && static_cast<QWidget*>(watched)->isEnabled())
                Captions.push_back(
                    Main->PlotWindow() ? Main->PlotWindow()->CaptionLabel()->text() : QString());
            return false;
        }
    } watch;
    watch.Main = mf.get();
    mf->menuBar()->installEventFilter(&watch);

    Item("Mf_LoadPlot")->trigger();
    QPointer<QWidget> dialog = mf->findChild<QWidget*>("F_SaveList");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(MainWindowEnabled());
    QTest::mouseClick(Child<QPushButton>(dialog, "C_OK"), Qt::LeftButton);
    Settle();
    mf->menuBar()->removeEventFilter(&watch);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_EQ(watch.Captions, (std::vector<QString> { QStringLiteral("Pumping test 1") }));
}

// File > Load plot from the plot (Ctrl+L) and Enter: the restored plot replaces the one the
// command came from and has the keys; the data table's cell stays where it was.
TEST_F(CommandTest, TheRestoredPlotHasTheKeysTheCommandCameFrom)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    mf->SavePlot("p.sat");
    mf->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mf.get()));
    QTest::mouseClick(plot->PictG(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), plot->PictG());
    auto* table = mf->findChild<QTableView*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(table);
    const QModelIndex cell = table->currentIndex();
    QTest::keyClick(plot->PictG(), Qt::Key_L, Qt::ControlModifier);
    Settle();
    QPointer<QWidget> dialog = mf->findChild<QWidget*>(QStringLiteral("F_SaveList"));
    ASSERT_TRUE(dialog && dialog->isVisible()) << "Ctrl+L did not open the list";
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SettleAndDelete();
    ASSERT_TRUE(!dialog || !dialog->isVisible()) << "Enter did not restore the plot";
    F_plot* restored = mf->PlotWindow();
    ASSERT_TRUE(restored);
    EXPECT_EQ(QApplication::activeWindow(), mf.get());
    EXPECT_EQ(QApplication::focusWidget(), restored->PictG())
        << "the keys are with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : mf.get();
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex(), cell) << "Down moved the table's cell";
}

// A name typed into the save dialog is written into the folder the dialog shows, plain or with a
// relative folder, and the next dialog shows the folder of the file written. The dialog starts
// from the open test's header, a file, not a folder.
TEST_F(CommandTest, DatFileTypedNameIsWrittenWhereTheDialogShows)
{
    ASSERT_TRUE(Open());
    fs::create_directory(folder.path() + "sub");
    const std::string table
        = "\"t, days\",\"W1\",\"W2\"\r\n1 0.50 0.25 \r\n10 1.00  \r\n100 1.50 0.75 \r\n";
    struct Case
    {
        const char* Shown; // the folder the dialog shows, in the test folder
        const char* Typed;
        const char* Written;
    };
    const Case cases[] = { { "", "zz9", "zz9.dat" }, { "", "sub/zz8", "sub/zz8.dat" },
        { "sub", "../zz7.dat", "zz7.dat" }, { "", "zz6.v2", "zz6.v2" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        AnswerFile(c.Typed, c.Typed);
        Item("Mf_dat")->trigger();
        ASSERT_FALSE(services.FileDialogs->Requests.empty());
        const std::string shown = services.FileDialogs->Requests.back().Dialog.InitialFolder;
        EXPECT_TRUE(fs::is_directory(shown)) << shown;
        std::error_code ec;
        EXPECT_TRUE(fs::equivalent(shown, folder.path() + c.Shown, ec)) << shown;
        EXPECT_TRUE(services.Messages->Messages.empty());
        EXPECT_EQ(folder.Read(c.Written), table);
    }
    // Save bmp-file starts where the last file was written.
    Item("Mf_bmp")->trigger();
    const std::string shown = services.FileDialogs->Requests.back().Dialog.InitialFolder;
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(shown, folder.path(), ec)) << shown;
}

TEST_F(CommandTest, DatFileHelpInversionAndTextLabels)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    AnswerFile(folder.path() + "t.dat", "t.dat");
    Item("Mf_dat")->trigger();
    EXPECT_EQ(folder.Read("t.dat"),
        "\"t, days\",\"W1\",\"W2\"\r\n1 0.50 0.25 \r\n10 1.00  \r\n100 1.50 0.75 \r\n");
    EXPECT_FALSE(mf->SaveDatFile(folder.path() + "none/t.dat"));
    EXPECT_EQ(services.Messages->Messages.size(), 1u);

    Item("MH_content")->trigger();
    Item("MH_about")->trigger();
    ASSERT_EQ(services.Help->Topics.size(), 2u);
    EXPECT_EQ(services.Help->Topics[0].Number, 21100);
    EXPECT_EQ(services.Help->Topics[1].Number, 1010);

    QAction* inversion = mf->Button(13);
    Item("Mt_s1s2")->setEnabled(true); // as on a plot of two wells
    std::vector<QString> tips;
    for (int i = 0; i < 3; ++i) {
        Item("Mt_s1s2")->trigger();
        tips.push_back(inversion->toolTip());
    }
    EXPECT_EQ(tips, (std::vector<QString> { "s1 <-> s2", "s2 <-> s1", "s1 <-> s2" }));
    EXPECT_TRUE(F_plot::PairsInverted);
    mf->SetMainCaptions();
    EXPECT_FALSE(F_plot::PairsInverted);

    Item("Mt_text")->trigger();
    platform::AppSession().Analysis.MethodName = "Podbor";
    Item("Mt_textParam")->trigger();
    ASSERT_EQ(plot->TextLabels().size(), 2u);
    EXPECT_TRUE(plot->TextLabels()[1]->text().contains(QStringLiteral(" = ")));
}

// The parameter list grows its label after the label was placed: it must still come to rest
// clear of the "Text" label before it, inside the plot area and anchored where it stands; and a
// label added after both covers neither.
TEST_F(CommandTest, ParameterLabelCoversNoOtherLabel)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Item("Mt_text")->trigger();
    platform::AppSession().Analysis.MethodName = "Podbor";
    Item("Mt_textParam")->trigger();
    Item("Mt_text")->trigger();
    const auto labels = plot->TextLabels();
    ASSERT_EQ(labels.size(), 3u);
    const QRect area(QPoint(), plot->PictG()->size());
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(area.contains(labels[i]->geometry())) << i;
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry())) << i << j;
    }
    EXPECT_FLOAT_EQ(plot->TextLabelX[2], plot->PixelToX(static_cast<float>(labels[1]->x())));
    EXPECT_FLOAT_EQ(plot->TextLabelY[2], plot->PixelToY(static_cast<float>(labels[1]->y())));
}

// A plot window made after the user changed the bisector's pen draws it with the pen the
// bisecting-line dialog shows, not with the first pen.
TEST_F(CommandTest, ANewPlotWindowDrawsTheBisectorWithThePenTheDialogShows)
{
    ASSERT_TRUE(Open(2));
    Item("Mrun_bisector")->trigger();
    F_bisect& dialog = F_bisect::Instance();
    dialog.findChild<QLineEdit*>(QStringLiteral("T_lw"))->setText(QStringLiteral("4"));
    dialog.findChild<UpDown*>(QStringLiteral("UpDn_lw"))->UpArrow()->click();
    services.Colors->Answers.push_back(QColor(0, 128, 255));
    dialog.findChild<QPushButton*>(QStringLiteral("C_lcol"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
    // The test opened again: a new plot window.
    F_plot* plot = OpenFix();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->PlotSettings().BisectorWidth, 5);
    EXPECT_EQ(plot->PlotSettings().BisectorColor, 0 + 128 * 256 + 255 * 65536);
    EXPECT_EQ(plot->PlotSettings().BisectorColor, dialog.LineColor());
    F_bisect::Unload();
}

// The diffusivity the bisecting-line dialog shows belongs to the test open now: a value the
// user applied to one test is neither shown for the next test nor applied to it, while a value
// typed and left stays as long as its test is open.
TEST_F(CommandTest, TheBisectingDialogShowsTheDiffusivityOfTheTestOpenNow)
{
    ASSERT_TRUE(Open(2));
    const auto show = [this] {
        Item("Mrun_bisector")->trigger();
        return F_bisect::Instance().findChild<QLineEdit*>(QStringLiteral("T_a"));
    };
    const auto press = [](const char* name) {
        QTest::mouseClick(F_bisect::Instance().findChild<QPushButton*>(QString::fromLatin1(name)),
            Qt::LeftButton);
    };
    QLineEdit* a = show();
    a->setText(QStringLiteral("450000"));
    press("C_OK");
    ASSERT_FLOAT_EQ(platform::AppSession().Params.Diffusivity, 450000.0f);
    a = show();
    a->setText(QStringLiteral("333"));
    press("C_cncl");
    EXPECT_EQ(show()->text(), QStringLiteral("333"));
    press("C_cncl");

    TempFolder other;
    WriteFixture(other, 2);
    mf->Load(other.path() + "fix.oat");
    Settle();
    ASSERT_TRUE(mf->PlotWindow());
    const float opened = platform::AppSession().Params.Diffusivity;
    ASSERT_NE(opened, 450000.0f);
    a = show();
    EXPECT_EQ(a->text().toStdString(), text::GeneralNumberText(opened));
    press("C_OK");
    EXPECT_FLOAT_EQ(platform::AppSession().Params.Diffusivity, opened);
    F_bisect::Unload();
}

// A strip whose number of reflections serves none of the times of the test: the bisecting line
// names every time and leaves the plot's window as it was, instead of a window of the start
// values of the limits (1E+30 wide).
TEST_F(CommandTest, ABisectingLineWithoutAnyValuedPointKeepsTheWindow)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Session& s = platform::AppSession();
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Test.StripWidth = 20.0f;
    s.Test.ReflectionCount = 1;
    s.Test.PumpBoundDist(1) = 10.0f;
    for (int o = 1; o <= s.Test.ObsCount; ++o)
        s.Test.ObsBoundDist(o) = 10.0f;
    plot->CreatePlot();
    plot->Plot();
    const plot::PlotFrame before = plot->Frame();
    Item("Mrun_bisector")->trigger();
    F_bisect::Instance()
        .findChild<QLineEdit*>(QStringLiteral("T_a"))
        ->setText(QStringLiteral("1E6"));
    QTest::mouseClick(
        F_bisect::Instance().findChild<QPushButton*>(QStringLiteral("C_OK")), Qt::LeftButton);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(
        services.Messages->Messages[0].Text.English.find("t = 1, 10, 100 ("), std::string::npos)
        << services.Messages->Messages[0].Text.English;
    const plot::PlotFrame& after = plot->Frame();
    EXPECT_EQ(after.Xmin, before.Xmin);
    EXPECT_EQ(after.Xmax, before.Xmax);
    EXPECT_EQ(after.Ymin, before.Ymin);
    EXPECT_EQ(after.Ymax, before.Ymax);
    EXPECT_EQ(after.dX, before.dX);
    EXPECT_EQ(after.dY, before.dY);
    F_bisect::Unload();
}

TEST_F(CommandTest, SmallPlotsAndTheCommandsOfWindowsToCome)
{
    ASSERT_TRUE(Open(2));
    // The graphical method has its mode on the plot: the rules enable it on an open test.
    EXPECT_TRUE(Item("Mrun_grm")->isEnabled());
    EXPECT_TRUE(mf->Button(12)->isEnabled());
    mf->Hooks().MenuLines = nullptr;
    mf->Hooks().ShowSlugLine = nullptr;
    mf->Hooks().ShowDigitizer = nullptr;
    mf->RefreshHookedCommands();
    // Without their windows the commands stay disabled; the small plots, the curve style
    // dialog, the axis dialog and the settings have theirs.
    for (const char* name : { "Mrun_grm", "MH_digitize" })
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    for (const char* name : { "Mv_plot(0)", "Mv_plot(2)", "Mv_plot(7)", "Mt_curve", "Mt_axis",
             "Mf_pref", "Mrun_bisector", "Mt_Word" })
        EXPECT_TRUE(Item(name)->isEnabled()) << name;
    // The bisecting-line dialog opens modally and stays made when it is hidden.
    Item("Mrun_bisector")->trigger();
    EXPECT_TRUE(F_bisect::Instance().isVisible());
    F_bisect::Instance().findChild<QPushButton*>(QStringLiteral("C_cncl"))->click();
    EXPECT_FALSE(F_bisect::Instance().isVisible());
    F_bisect::Unload();
    for (int b : { 9, 20, 21 })
        EXPECT_TRUE(mf->Button(b)->isEnabled()) << b;
    EXPECT_FALSE(mf->Button(12)->isEnabled());

    std::vector<QString> opened;
    quelmora::testing::FillEveryHook(*mf);
    mf->Hooks().MakeNewForm = [&opened](const QString& kind) { opened.push_back(kind); };
    mf->MakeViewMenuAddPlot();
    mf->RefreshHookedCommands();
    EXPECT_FALSE(mf->Button(12)->isEnabled()) << "buttons come back with the enabling rules";
    EXPECT_TRUE(Item("Mt_axis")->isEnabled());
    // Two pumping wells, no initial head, no measured rates: three small plots.
    Item("Mv_plot(0)")->trigger();
    EXPECT_EQ(opened, (std::vector<QString> { "s - lg(t)", "lg(s) - lg(t)", "s - t ^ n" }));
    EXPECT_EQ(mf->findChild<QLabel*>("L_smallplot")->text(), "s - t ^ n");

    // The graphical method on a slug test: its window, the method "Line", Fix and Escape on.
    int slug = 0;
    mf->Hooks().ShowSlugLine = [&slug] { ++slug; };
    platform::AppSession().Analysis.SchemeKey = "Slug test";
    mf->Button(12)->setEnabled(true); // as on a plot of the slug test
    mf->Button(12)->trigger();
    EXPECT_EQ(slug, 1);
    EXPECT_EQ(platform::AppSession().Analysis.MethodName, "Line");
    EXPECT_TRUE(Item("Mv_Enter")->isEnabled());
    EXPECT_TRUE(Item("Mv_escape")->isEnabled());

    Item("M1_horizont")->trigger();
    Item("M1_cascade")->trigger();
    // Cascaded, every window keeps a usable size, not a bare title bar.
    const QSize area = mf->MdiArea()->viewport()->size();
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList())
        if (w->isVisible()) {
            EXPECT_GE(w->height(), area.height() / 2) << w->windowTitle().toStdString();
            EXPECT_GE(w->width(), area.width() / 2) << w->windowTitle().toStdString();
        }
}

TEST_F(CommandTest, AllPlotsOpensASmallPlotWindowPerKindOffered)
{
    ASSERT_TRUE(Open(2));
    // Two pumping wells, no initial head, no measured rates.
    Item("Mv_plot(0)")->trigger();
    QStringList titles;
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList())
        if (auto* small = qobject_cast<F_plot_v*>(w->widget()))
            titles << small->windowTitle();
    EXPECT_EQ(titles, (QStringList { "s - lg(t)", "lg(s) - lg(t)", "s - t ^ n" }));
    // Arranged side by side, each lays itself out for its new size.
    Item("M1_vertic")->trigger();
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList()) {
        if (auto* small = qobject_cast<F_plot_v*>(w->widget())) {
            EXPECT_LE(small->Area("PictG")->width(), small->width())
                << small->windowTitle().toStdString();
        }
    }
}

// The variable-rate sample, View > "s - lg(r)" with the default limits: the farther well lies on
// the right limit, lg 60 = 1.7781513, which the limit's text "1.778151" leaves a little outside.
// Its points are on the frame and drawn there.
TEST_F(CommandTest, ASmallPlotDrawsThePointsOnItsDefaultLimits)
{
    for (const auto& entry : fs::directory_iterator(fs::path(QUELMORA_RESOURCES) / "sample2"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(folder.path()) / entry.path().filename());
    mf->Load(folder.path() + "sample2.oat");
    Settle();
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Shown();
    // OW-4 not drawn; OW-5 a red circle.
    folder.Write("curve_s.at",
        " 0  0  0  9  0  0  10  1  0  1  8  0 \r\n 0  0  1  9  0  0  10  1  0  1  8  255 \r\n");
    QAction* view = nullptr;
    for (QAction* a : mf->findChild<QMenu*>(QStringLiteral("M0_view"))->actions())
        if (a->text() == QLatin1String("s - lg(r)"))
            view = a;
    ASSERT_TRUE(view && view->isEnabled());
    view->trigger();
    Settle();
    F_plot_v* small = nullptr;
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList())
        if (auto* v = qobject_cast<F_plot_v*>(w->widget()))
            small = v;
    ASSERT_TRUE(small);
    ASSERT_EQ(small->Box("T_maxX")->text(), "1.778151");
    const plotstyle::SmallPlotScale& k = small->Scale();
    const int right = static_cast<int>(std::lround(plotstyle::XgraphSmall(k, k.Xmax)));
    const QImage image = small->Area("PictG")->Image();
    int red = 0, farthest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == QColor(255, 0, 0)) {
                ++red;
                farthest = std::max(farthest, x);
            }
    EXPECT_GT(red, 0) << "OW-5 is not drawn";
    EXPECT_GT(farthest, right) << "its circles stand round the right limit";
}

// Reading values on the rate plot of the variable-rate sample, Up and Down choose the pumping well
// of the step-function window; where that window is not open yet, the key opens it, and the keys
// stay with the plot.
TEST_F(CommandTest, UpOrDownOnTheRatePlotOpensTheStepFunctionWindow)
{
    for (const auto& entry : fs::directory_iterator(fs::path(QUELMORA_RESOURCES) / "sample2"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(folder.path()) / entry.path().filename());
    mf->Load(folder.path() + "sample2.oat");
    Settle();
    ASSERT_TRUE(ChooseThePlot("Q - t"));
    ASSERT_EQ(platform::AppSession().Analysis.PlotName, "Q - t");
    F_plot* plot = mf->PlotWindow();
    ASSERT_TRUE(plot);

    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Up }) {
        SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
        Item("Mt_value")->trigger();
        Settle();
        ASSERT_EQ(plot->Mode(), plot::PlotMode::ValueReading);
        ASSERT_FALSE(F_stepdq::Current());
        mf->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mf.get()));
        plot->PictG()->setFocus();
        QTest::keyClick(plot->PictG(), key);
        Settle();
        QPointer<F_stepdq> steps = F_stepdq::Current();
        ASSERT_TRUE(steps) << "no step-function window";
        EXPECT_TRUE(steps->isVisible());
        EXPECT_EQ(Child<QTableWidget>(steps, "MSFGrid")->currentRow(), 1);
        EXPECT_EQ(plot->Mode(), plot::PlotMode::ValueReading);
        EXPECT_EQ(QApplication::focusWidget(), plot->PictG());
        // Escape ends the value reading and takes the window along.
        QTest::keyClick(plot->PictG(), Qt::Key_Escape);
        SettleAndDelete();
        EXPECT_FALSE(steps);
        EXPECT_EQ(plot->Mode(), plot::PlotMode::None);
    }
}

// Rate steps belong to the test they were opened on: whichever way another test (or a restored
// plot) replaces it, the window goes with its value reading, so nothing of the last test's steps
// stays on show, nor can be saved into the next test's folder.
TEST_F(CommandTest, ReplacingTheTestUnloadsTheRateStepsOfTheLastOne)
{
    TempFolder constant;
    const std::string variable = CopySample(folder, "sample2");
    const std::string other = CopySample(constant, "sample1");
    const std::string steps = folder.Read("dqstep.at");
    app.Write("files.opn", other + "\r\n");
    mf->Load(variable);
    Settle();
    const struct
    {
        const char* Name;
        std::function<void()> Replace;
    } routes[] = {
        { "File > Open...", [&] { OpenByTheMenu(other); } },
        { "a recent file",
            [&] {
                QAction* recent = nullptr;
                for (QAction* a : mf->findChild<QMenu*>(QStringLiteral("M0_file"))->actions())
                    if (a->objectName().startsWith(QLatin1String("M1_file("))
                        && a->text().toStdString() == other)
                        recent = a;
                ASSERT_TRUE(recent) << "no recent file " << other;
                recent->trigger();
                SettleAndDelete();
            } },
        { "a restored plot",
            [&] {
                Item("Mf_LoadPlot")->trigger();
                QPointer<QWidget> list = mf->findChild<QWidget*>(QStringLiteral("F_SaveList"));
                ASSERT_TRUE(list) << "no saved plot to restore";
                QTest::mouseClick(Child<QPushButton>(list, "C_OK"), Qt::LeftButton);
                SettleAndDelete();
            } },
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        if (platform::AppSession().Folders.TestFolder != folder.path())
            OpenByTheMenu(variable);
        QPointer<F_stepdq> dialog = RateStepsOnTheRatePlot();
        ASSERT_TRUE(dialog && dialog->isVisible()) << "Rate steps did not open";
        F_plot* plot = mf->PlotWindow();
        ASSERT_TRUE(plot);
        ASSERT_EQ(plot->Mode(), plot::PlotMode::ValueReading);

        route.Replace();
        EXPECT_FALSE(dialog) << "the last test's steps stay open";
        EXPECT_FALSE(F_stepdq::Current());
        ASSERT_TRUE(mf->PlotWindow());
        EXPECT_EQ(mf->PlotWindow()->Mode(), plot::PlotMode::None);
        EXPECT_FALSE(constant.Exists("dqstep.at"));
        EXPECT_EQ(folder.Read("dqstep.at"), steps);
        for (const auto& m : services.Messages->Messages)
            ADD_FAILURE() << m.Shown();
        services.Messages->Messages.clear();
    }
}

// A language chosen while Rate steps is open reaches it, as it reaches the value reading beside
// it: every caption and the table's headings in the language chosen, both ways, each shown whole;
// the steps shown and the options stay.
TEST_F(CommandTest, RateStepsTakeALanguageChosenWhileTheyAreOpen)
{
    mf->Load(CopySample(folder, "sample2"));
    Settle();
    QPointer<F_stepdq> dialog = RateStepsOnTheRatePlot();
    ASSERT_TRUE(dialog && dialog->isVisible()) << "Rate steps did not open";
    auto* tabs = Child<QTabWidget>(dialog, "SSTab");
    auto* grid = Child<QTableWidget>(dialog, "MSFGrid");
    Child<QLineEdit>(dialog, "T_delta")->setText(QStringLiteral("200"));
    const auto rows = dialog->StepRows();
    ASSERT_FALSE(rows.empty());
    const struct
    {
        const char* Item;
        const char *Title, *Tab0, *Tab1, *Well, *Load, *Redraw, *Line, *Time, *Rate;
    } languages[] = {
        { "ML_EngRus(1)", "Ступени переменного расхода", "Ступени", "Опции", "Опытная скважина:",
            "Загрузить...", "Перерисовка", "Линия", "Время, сут", "Расход, м^3/сут" },
        { "ML_EngRus(0)", "Rate steps", "Steps", "Options", "Pumping well:", "Load...", "Redraw",
            "Line", "Time, day", "Rate, m^3/day" },
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.Item);
        Item(l.Item)->trigger();
        Settle();
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle().toStdString(), l.Title);
        EXPECT_EQ(tabs->tabText(0).toStdString(), l.Tab0);
        EXPECT_EQ(tabs->tabText(1).toStdString(), l.Tab1);
        EXPECT_EQ(Child<QLabel>(dialog, "L_well")->text().toStdString(), l.Well);
        EXPECT_EQ(Child<QPushButton>(dialog, "C_load")->text().toStdString(), l.Load);
        EXPECT_EQ(Child<QAbstractButton>(dialog, "Ch_redraw")->text().toStdString(), l.Redraw);
        EXPECT_EQ(Child<QGroupBox>(dialog, "Fr_line")->title().toStdString(), l.Line);
        EXPECT_EQ(grid->item(0, 1)->text().toStdString(), l.Time);
        EXPECT_EQ(grid->item(0, 2)->text().toStdString(), l.Rate);
        const QAbstractItemView* cells = grid;
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_GE(grid->columnWidth(c), cells->sizeHintForColumn(c)) << "column " << c;
        EXPECT_EQ(dialog->StepRows(), rows);
        EXPECT_EQ(Child<QLineEdit>(dialog, "T_delta")->text(), QStringLiteral("200"));
    }
    Item("Mv_escape")->trigger();
    SettleAndDelete();
    EXPECT_FALSE(dialog);
}

TEST_F(CommandTest, ReportAndWorkbookOfTheOpenTestEndWithTheirMessageAndOpenTheFile)
{
    F_plot* plot = Open(2);
    ASSERT_TRUE(plot);
    app.Write("calc.tm", "\"x_c\",\"y_c\"\r\n-1,.4\r\n1,2\r\n/, /\r\n");
    app.Write("calcparam.tm", "#1: Line\r\nT = 250 m2/d\r\n");
    plot->TextTemplate()->setText(QStringLiteral("T = 250"));
    Item("Mt_Word")->trigger();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Report is ready");
    ASSERT_EQ(services.Processes->Documents.size(), 1u);
    const std::string& odt = services.Processes->Documents[0];
    EXPECT_EQ(odt.rfind(app.path() + "Documents/fix_", 0), 0u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(odt)));
    // The result's parameters went into the report; the plot's label is emptied.
    EXPECT_TRUE(plot->TextTemplate()->text().isEmpty());

    ASSERT_TRUE(Item("Mt_Excel")->isEnabled());
    Item("Mt_Excel")->trigger();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_EQ(services.Messages->Messages[1].Text.English, "Plot is ready");
    ASSERT_EQ(services.Processes->Documents.size(), 2u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(services.Processes->Documents[1])));
    EXPECT_NE(services.Processes->Documents[1].find(".xlsx"), std::string::npos);

    // A result of the matching dialog on a strip whose 5 reflections leave the late points
    // without a value (1000 m wide, every well in its middle, a = 1E9 m2/day): both commands
    // still write their document and end with their message naming those points and the count.
    Session& s = platform::AppSession();
    s.Analysis.MethodName = "Podbor";
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Analysis.SchemeVariant = 0;
    s.Test.StripWidth = 1000.0f;
    s.Test.ReflectionCount = 5;
    for (int p = 1; p <= s.Test.PumpCount; ++p)
        s.Test.PumpBoundDist(p) = 500.0f;
    for (int o = 1; o <= s.Test.ObsCount; ++o)
        s.Test.ObsBoundDist(o) = 500.0f;
    s.Params.Transmissivity = 200.0f;
    s.Params.Diffusivity = 1e9f;
    for (const char* item : { "Mt_Word", "Mt_Excel" }) {
        SCOPED_TRACE(item);
        const size_t before = services.Messages->Messages.size();
        Item(item)->trigger();
        Settle();
        ASSERT_EQ(services.Messages->Messages.size(), before + 1);
        const auto& m = services.Messages->Messages.back();
        EXPECT_EQ(m.Icon, platform::MessageIcon::Warning);
        EXPECT_NE(
            m.Text.English.find("is ready\n\nPoints of the calculation have no value: W1 at t = "),
            std::string::npos)
            << m.Text.English;
        EXPECT_NE(
            m.Text.English.find("(Theis-I-I: 5 reflections cut the image sum short at this time; "),
            std::string::npos)
            << m.Text.English;
        EXPECT_NE(m.Text.Russian.find("готов\n\nТочки расчета не получили значения: W1 при t = "),
            std::string::npos)
            << m.Text.Russian;
    }
    EXPECT_EQ(services.Processes->Documents.size(), 4u);

    // A result of the bisecting line on that strip: its bisector was drawn over the ratio points
    // of the plot's pair that have a value; both commands name the times left out and the count.
    s.Analysis.MethodName = "Bisect";
    s.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    plot->Frame().Well1 = 1;
    plot->Frame().Well2 = 2;
    for (const char* item : { "Mt_Word", "Mt_Excel" }) {
        SCOPED_TRACE(item);
        const size_t before = services.Messages->Messages.size();
        Item(item)->trigger();
        Settle();
        ASSERT_EQ(services.Messages->Messages.size(), before + 1);
        const auto& m = services.Messages->Messages.back();
        EXPECT_EQ(m.Icon, platform::MessageIcon::Warning);
        EXPECT_NE(m.Text.English.find(
                      "is ready\n\nPoints of the bisecting-line plot have no value at t = "),
            std::string::npos)
            << m.Text.English;
        EXPECT_NE(
            m.Text.English.find("(Theis-I-I: 5 reflections cut the image sum short at this time; "),
            std::string::npos)
            << m.Text.English;
        EXPECT_NE(m.Text.Russian.find(
                      "готов\n\nТочки графика способа биссектрисы не получили значения при t = "),
            std::string::npos)
            << m.Text.Russian;
    }
    EXPECT_EQ(services.Processes->Documents.size(), 6u);
}

TEST_F(CommandTest, GraphicalMethodRunsOnThePlotAndEscapeGivesTheMenusBack)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    ASSERT_TRUE(Item("Mrun_grm")->isEnabled());
    Item("Mrun_grm")->trigger();
    EXPECT_TRUE(plot->KeyPreview());
    EXPECT_NE(plot->Mode(), plot::PlotMode::None);
    EXPECT_FALSE(Item("M0_run")->isEnabled());
    EXPECT_FALSE(mf->Button(12)->isEnabled());
    ASSERT_TRUE(Item("Mv_Enter")->isEnabled());
    Item("Mv_Enter")->trigger(); // fixed into "calc.tm"
    std::ifstream calc(app.path() + "calc.tm", std::ios::binary);
    const std::string text(
        (std::istreambuf_iterator<char>(calc)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("_Line"), std::string::npos);
    Item("Mv_escape")->trigger();
    EXPECT_FALSE(plot->KeyPreview());
    EXPECT_TRUE(Item("M0_run")->isEnabled());
    EXPECT_TRUE(mf->Button(12)->isEnabled());
}

// The Value window of a line method shows what that method derives, and never a value of a test
// before: a line on a Theis test derives T and a; on a slug test k alone, in a window of one row;
// a value the line does not derive reads "--". Each test is opened from its file and its plot
// chosen in the plot dialog; the slug test takes its solution in its dialog first.
TEST_F(CommandTest, ALineMethodShowsOnlyTheValuesItDerives)
{
    const fs::path installed(QUELMORA_RESOURCES);
    TempFolder slug, recovery;
    fs::copy(installed / "sample4", slug.path(), fs::copy_options::recursive);
    fs::copy(installed / "sample3", recovery.path(), fs::copy_options::recursive);
    WriteFixture(folder);
    Session& s = platform::AppSession();
    const std::string fix = folder.path() + "fix.oat";
    struct Case
    {
        std::string file;
        const char* scheme; // nullptr: the test's own
        int treatment; // -1: the test's own
        const char* plotName;
        const char* caption1;
        bool firstIsNumber;
        bool secondRow;
        bool secondIsNumber;
    };
    const Case cases[] = {
        { fix, nullptr, -1, "s - lg(t)", "T, m^2/day", true, true, true },
        { slug.path() + "sample4.oat", nullptr, -1, "lg(s0 / s) - t", "k, m/day", true, false,
            false },
        // A recovery counted from its own start: the distance line derives a alone.
        { recovery.path() + "sample3.oat", nullptr, 2, "s - lg(r)", "T, m^2/day", false, true,
            true },
        { fix, "LeakyUnconst", -1, "s - lg(t)", "T1+T2, m^2/day", true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + (c.scheme ? c.scheme : "") + " " + c.plotName);
        mf->Load(c.file);
        Settle();
        if (c.scheme)
            s.Analysis.SchemeKey = c.scheme;
        if (c.treatment >= 0)
            s.Test.Treatment = c.treatment;
        ASSERT_TRUE(ChooseThePlot(c.plotName));
        ASSERT_EQ(s.Analysis.PlotName, c.plotName);
        F_plot* plot = mf->PlotWindow();
        ASSERT_TRUE(plot);
        ASSERT_TRUE(Item("Mrun_grm")->isEnabled());
        Item("Mrun_grm")->trigger();
        Settle();
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            auto* ok = dialog->findChild<QPushButton*>("C_OK");
            ASSERT_TRUE(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
            Settle();
        }
        ASSERT_EQ(plot->Mode(), plot::PlotMode::StraightLine);
        F_value* w = plot->ValueWindow();
        ASSERT_TRUE(w && w->isVisible());
        // A row is seen when it is shown and lies, at least in part, within its frame and the
        // window.
        const auto seen = [w](const QWidget* row) {
            const QRect at(row->mapTo(w, QPoint(0, 0)), row->size());
            const QWidget* frame = row->parentWidget();
            return row->isVisible() && w->rect().intersects(at)
                && QRect(frame->mapTo(w, QPoint(0, 0)), frame->size()).intersects(at);
        };
        const auto shows = [](const QLabel* box, bool number) {
            bool isNumber = false;
            box->text().toFloat(&isNumber);
            return number ? isNumber : box->text() == QLatin1String("--");
        };
        EXPECT_EQ(w->L_capP1Theis->text(), c.caption1);
        EXPECT_TRUE(seen(w->L_P1Theis));
        EXPECT_TRUE(shows(w->L_P1Theis, c.firstIsNumber)) << w->L_P1Theis->text().toStdString();
        EXPECT_EQ(seen(w->L_capP2Theis), c.secondRow);
        EXPECT_EQ(seen(w->L_P2Theis), c.secondRow);
        if (c.secondRow) {
            EXPECT_TRUE(shows(w->L_P2Theis, c.secondIsNumber))
                << w->L_P2Theis->text().toStdString();
        }
        Item("Mv_escape")->trigger();
        Settle();
    }
}
