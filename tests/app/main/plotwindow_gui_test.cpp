// The plot window of an opened test: opening, drawing and the redraw cycle, the plotted-points
// file, the picture export, the main data table with its cell editing, and a test that cannot be
// analysed.
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "app/plotstyle/f_plot_v.h"
#include "app/radialgrid/f_grid.h"
#include "tests/app/main/hooks_support.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <filesystem>

using namespace quelmora;
using quelmora::testing::MainWindowOnTestFolder;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;
using quelmora::testing::WriteFixTest;

namespace {

namespace fs = std::filesystem;

// The test "fix", with W1 drawn in blue and W2 in red.
void WriteFixture(const TempFolder& f)
{
    WriteFixTest(f);
    f.Write("curve_s.at",
        " 1  1  1  8  16711680  0  10  1  16711680  1  7  16711680 \r\n"
        " 1  1  1  8  220  0  10  1  220  1  7  220 \r\nDejaVu Sans\r\nDejaVu Sans\r\n");
}

class PlotWindowTest : public MainWindowOnTestFolder
{
protected:
    void SetUp() override
    {
        F_plot::PlotWindowLeft = 0;
        F_plot::PlotWindowTop = 0;
        MainWindowOnTestFolder::SetUp();
        WriteFixture(folder);
    }

    F_plot* Open() { return OpenFix(); }
    QTableView* Grid() const { return mf->findChild<QTableView*>("MSFGrid"); }
    QString Cell(int row, int column) const
    {
        return Grid()->model()->index(row, column).data().toString();
    }
    // Whether a pixel of the colour lies within `reach` pixels of a point of the plot area.
    static bool ColourNear(const QImage& image, QPointF at, QColor colour, int reach)
    {
        const int cx = static_cast<int>(std::lround(at.x()));
        const int cy = static_cast<int>(std::lround(at.y()));
        for (int y = cy - reach; y <= cy + reach; ++y)
            for (int x = cx - reach; x <= cx + reach; ++x)
                if (image.valid(x, y) && QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
};

TEST_F(PlotWindowTest, OpeningATestShowsItsPlotAndWritesTheExchangeFiles)
{
    quelmora::testing::FillEveryHook(*mf);
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_EQ(mf->windowTitle().toStdString(), "QUELMORA  [" + folder.path() + "fix.oat]");
    for (int i = 4; i <= 21; ++i)
        EXPECT_EQ(mf->Button(i)->isEnabled(), i != 13) << i;
    EXPECT_EQ(app.Read("zirk.opn"), folder.path() + "\r\nfix\r\n");
    EXPECT_EQ(plot->windowTitle().toStdString(), "Main plot");
    EXPECT_EQ(plot->findChild<QLabel*>("L_caption")->text().toStdString(), "s - lg(t)");
    EXPECT_EQ(plot->DrawCount(), 1) << "the sizing and showing give one drawing";

    // Blocks in well order, points in time order, the missing drawdown left out.
    EXPECT_EQ(app.Read("obs.tm"),
        "\"x_W1\",\"y_W1\"\r\n0,.5\r\n1,1\r\n2,1.5\r\n/, /\r\n"
        "\"x_W2\",\"y_W2\"\r\n0,.25\r\n2,.75\r\n/, /\r\n");

    // The symbol of W1 (blue) at its point (lg 10, 1) of the plot area; none where no point is.
    const QImage area = plot->PictG()->Image();
    const QColor blue(0, 0, 255);
    EXPECT_TRUE(ColourNear(area, { plot->Xgraph(1), plot->Ygraph(1) }, blue, 3));
    EXPECT_FALSE(ColourNear(area, { plot->Xgraph(1), plot->Ygraph(0.25f) }, blue, 3));
    EXPECT_TRUE(ColourNear(area, { plot->Xgraph(2), plot->Ygraph(0.75f) }, QColor(220, 0, 0), 3));

    // The data table: times in days, drawdowns with two decimals, a missing one empty.
    EXPECT_FALSE(Grid()->isHidden());
    EXPECT_EQ(Cell(0, 0), "t, days");
    EXPECT_EQ(Cell(0, 2), "W2");
    EXPECT_EQ(Cell(2, 0), "10");
    EXPECT_EQ(Cell(3, 1), "1.50");
    EXPECT_EQ(Cell(2, 2), "");
}

TEST_F(PlotWindowTest, ResizesOfOneTurnGiveOneRedrawAndEveryRedrawDropsTheCalculatedLines)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    const int before = plot->DrawCount();
    QWidget* frame = plot->parentWidget();
    for (int i = 0; i < 6; ++i)
        frame->resize(500 + 20 * i, 400 + 10 * i);
    EXPECT_EQ(plot->DrawCount(), before) << "nothing is drawn inside the resize events";
    app.Write("calc.tm", "x");
    app.Write("calcparam.tm", "x");
    Settle();
    EXPECT_EQ(plot->DrawCount(), before + 1);
    const double twipsPerPixel = 1440.0 / plot->logicalDpiX();
    EXPECT_EQ(plot->PictG()->width(), plot->width() - std::lround(1400 / twipsPerPixel));
    EXPECT_EQ(plot->PictG()->height(), plot->height() - std::lround(1100 / twipsPerPixel));
    EXPECT_FALSE(app.Exists("calc.tm"));
    EXPECT_FALSE(app.Exists("calcparam.tm"));

    // A window too small for a plot keeps its last drawing.
    frame->resize(150, 100);
    Settle();
    EXPECT_EQ(plot->DrawCount(), before + 1);
}

TEST_F(PlotWindowTest, ExportsGiveTheComposedPictureAndAFailedSaveSaysSo)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    const QImage composed = plot->ComposePlotPicture();
    ASSERT_EQ(composed.size(), plot->findChild<QWidget*>("PictB")->size());

    const std::string bmp = folder.path() + "plot.bmp";
    plot->MakeBMPfile(bmp);
    const QImage saved(QString::fromStdString(bmp), "BMP");
    EXPECT_EQ(saved.size(), composed.size());
    EXPECT_EQ(saved.pixel(plot->PictG()->x() + static_cast<int>(plot->Xgraph(1)),
                  plot->PictG()->y() + static_cast<int>(plot->Ygraph(1))),
        composed.pixel(plot->PictG()->x() + static_cast<int>(plot->Xgraph(1)),
            plot->PictG()->y() + static_cast<int>(plot->Ygraph(1))));
    EXPECT_TRUE(services.Messages->Messages.empty());

    // The X labels stand whole in the picture: below the ticks, the last one keeps clear of the
    // right edge of the axis picture that holds it, and so of the picture's.
    {
        const auto* x = plot->findChild<platform::PictureBox*>("PictX");
        ASSERT_TRUE(x);
        const int right = x->x() + x->width() - 1;
        const QColor back(composed.pixel(right, x->y() + x->height() - 2));
        for (int y = x->y() + x->height() / 6 + 2; y < x->y() + x->height(); ++y)
            EXPECT_EQ(QColor(composed.pixel(right, y)), back) << y;
        EXPECT_LE(right, composed.width() - 1);
    }

    plot->MakeBMPfile(folder.path() + "no such folder/plot.bmp");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Title.English, "Error");
    EXPECT_NE(
        services.Messages->Messages[0].Text.Russian.find("no such folder"), std::string::npos);

    // The clipboard holds the picture, and a picture window shows it, numbered for the run.
    services.Clipboard->Images.clear();
    const int count = F_plot::PictureCount;
    plot->PreparePicture();
    ASSERT_EQ(services.Clipboard->Images.size(), 1u);
    EXPECT_EQ(services.Clipboard->Images.back().size(), composed.size());
    bool found = false;
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList())
        found = found || w->windowTitle() == QStringLiteral("Plot %1").arg(count + 1);
    EXPECT_TRUE(found);
    EXPECT_FALSE(folder.Exists(QStringLiteral("Plot %1.bmp").arg(count + 1).toStdString()));
}

TEST_F(PlotWindowTest, EditingACellChangesTheDrawdownsOfItsNameAndRedraws)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Session& s = platform::AppSession();
    // Two wells of one name: an edit of either column changes both.
    s.Test.ObsNames(2) = s.Test.ObsNamesShown(2) = "W1";
    plot->Plot();
    QTableView* grid = Grid();
    auto* editor = mf->findChild<QLineEdit*>("T_value");
    const auto edit = [&](int row, int column, const char* typed, int key) {
        grid->setCurrentIndex(grid->model()->index(row, column));
        emit grid->doubleClicked(grid->currentIndex());
        ASSERT_FALSE(editor->isHidden());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, static_cast<Qt::Key>(key));
    };

    // A text that does not begin with a number is refused with a message; the value stays.
    int draws = plot->DrawCount();
    edit(3, 1, "abc", Qt::Key_Return);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 3), 1.5f);
    EXPECT_EQ(Cell(3, 1), "1.50");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Shown().find("abc"), std::string::npos);
    services.Messages->Messages.clear();
    EXPECT_EQ(plot->DrawCount(), draws);
    // A comma is no decimal point: "2,5" is 2, read as a typed number is.
    edit(3, 1, "2,5", Qt::Key_Return);
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 3), 2.0f);
    EXPECT_TRUE(services.Messages->Messages.empty());
    edit(3, 1, "1.5", Qt::Key_Return);

    draws = plot->DrawCount();
    edit(3, 1, "2", Qt::Key_Return); // last row: stored, editor closed
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(2, 3), 2.0f) << "the well of the same name";
    EXPECT_EQ(plot->DrawCount(), draws + 1);
    EXPECT_EQ(Cell(3, 1), "2.00");
    EXPECT_NE(app.Read("obs.tm").find("2,2\r\n"), std::string::npos);
    // A redraw leaves the file alone only when it holds the same bytes, not the same length.
    edit(3, 1, "3", Qt::Key_Return);
    EXPECT_NE(app.Read("obs.tm").find("2,3\r\n"), std::string::npos);
    edit(3, 1, "2", Qt::Key_Return);

    // Emptied: the point becomes missing and leaves the plot; Enter moves one row down.
    edit(1, 2, "", Qt::Key_Return);
    EXPECT_EQ(s.Test.Drawdowns(2, 1), MissingValue);
    EXPECT_EQ(s.Test.PointFlags(2, 1), 0);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(Cell(1, 2), "");
    // A number again brings it back as used.
    edit(1, 2, "0.3", Qt::Key_Up);
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(2, 1), 0.3f);
    EXPECT_EQ(s.Test.PointFlags(2, 1), 1);

    // Down on the last row leaves the editor open until the cell changes.
    edit(3, 2, "1", Qt::Key_Down);
    EXPECT_FALSE(editor->isHidden());
    grid->setCurrentIndex(grid->model()->index(2, 2));
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(2, 3), 1.0f);

    // A right click on a time offers it in other units, from its value in days; on a drawdown
    // nothing.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
        grid->visualRect(grid->model()->index(2, 0)).center());
    ASSERT_EQ(services.Popups->Shown.size(), 1u);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
        grid->visualRect(grid->model()->index(2, 1)).center());
    EXPECT_EQ(services.Popups->Shown.size(), 1u);

    // Without an analysis on (Choose off) no cell opens.
    mf->MainMenuFalse();
    grid->setCurrentIndex(grid->model()->index(1, 1));
    emit grid->doubleClicked(grid->currentIndex());
    EXPECT_TRUE(editor->isHidden());
}

// A cell left open for editing when another test is opened belongs to the test left: nothing of
// its text reaches the test opened, whatever the user does next in the table.
TEST_F(PlotWindowTest, ACellLeftOpenForEditingStaysWithTheTestLeft)
{
    ASSERT_TRUE(Open());
    QTableView* grid = Grid();
    auto* editor = mf->findChild<QLineEdit*>("T_value");
    grid->setCurrentIndex(grid->model()->index(3, 1));
    emit grid->doubleClicked(grid->currentIndex());
    ASSERT_FALSE(editor->isHidden());
    editor->selectAll();
    QTest::keyClicks(editor, "7");

    ASSERT_TRUE(Open());
    EXPECT_TRUE(editor->isHidden());
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Up);
    Settle();
    const Session& s = platform::AppSession();
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 3), 1.5f);
    EXPECT_EQ(Cell(3, 1), "1.50");
}

TEST_F(PlotWindowTest, MissingTableFileGivesTheWarningAndNoPlot)
{
    app.Write("lang.opn", " 1 \r\n");
    fs::remove(folder.path() + "q.at");
    mf->Load(folder.path() + "fix.oat");
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& m = services.Messages->Messages[0];
    EXPECT_EQ(m.Text.English, "Fill tables and press 'Create'");
    EXPECT_EQ(m.Text.Russian, "Заполните таблицы и нажмите 'Создать'");
    EXPECT_EQ(m.Shown(), m.Text.Russian);
    EXPECT_FALSE(mf->PlotWindow());
    EXPECT_FALSE(mf->Item("M0_run")->isEnabled());
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "Editor") << "the editor took the test";
}

TEST_F(PlotWindowTest, ClosingThePlotReturnsTheMainWindowToNoTest)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    plot->parentWidget()->close();
    Settle();
    EXPECT_FALSE(mf->PlotWindow());
    EXPECT_TRUE(Grid()->isHidden());
    EXPECT_FALSE(mf->Item("M0_run")->isEnabled());
    EXPECT_EQ(mf->windowTitle().toStdString(), "QUELMORA");

    // Opening again puts the new window where the first one was placed.
    const int left = F_plot::PlotWindowLeft;
    plot = Open();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->parentWidget()->x(), left);
}

// File > Exit with a test open and a cell open for editing ends the event loop with the windows
// still open; the main window then goes with all of them, as at the end of the program, and no
// handler of the main window or of its table runs on a main window already partly destroyed.
TEST_F(PlotWindowTest, ExitWithATestOpenEndsTheProgramWithItsWindows)
{
    QPointer<F_plot> plot = Open();
    ASSERT_TRUE(plot);
    QTableView* grid = Grid();
    QPointer<QLineEdit> editor = mf->findChild<QLineEdit*>("T_value");
    const QPoint cell = grid->visualRect(grid->model()->index(2, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_FALSE(editor->isHidden());
    QTest::keyClicks(editor, "2");
    QTest::mouseMove(grid->viewport(), cell + QPoint(0, grid->rowHeight(2)));

    QTimer::singleShot(0, mf.get(), [this] { mf->Item("Mf_exit")->trigger(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(plot) << "Exit closes no window of its own";
    ASSERT_TRUE(editor);
    quelmora::testing::EndMainWindow(mf);
    EXPECT_FALSE(plot);
    EXPECT_FALSE(editor);
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(PlotWindowTest, ActivatingThePlotGivesTheToolbarBackAndClosingItHidesTheSmallPlots)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    auto* frame = qobject_cast<QMdiSubWindow*>(plot->parentWidget());
    ASSERT_TRUE(frame);
    mf->Item("Mv_plot(2)")->trigger();
    QPointer<QMdiSubWindow> small;
    for (QMdiSubWindow* w : mf->MdiArea()->subWindowList())
        if (qobject_cast<F_plot_v*>(w->widget()))
            small = w;
    ASSERT_TRUE(small);
    ASSERT_TRUE(small->isVisible());

    // The radial grid window, active, holds the toolbar off.
    TempFolder kasto;
    kasto.Write("rz.kas", " 3  2 \r\n 1 1 1\r\n 1 1\r\n");
    kasto.Write("well.kas", " 1 1\r\n 0 0\r\n 0 0\r\n 0 0\r\n");
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { kasto.path() + "rz.kas", "rz.kas", 1 });
    mf->Item("Mm_open")->trigger();
    Settle();
    ASSERT_TRUE(mf->findChild<F_grid*>());
    auto* toolbar = mf->findChild<QToolBar*>("Tlbr_main");
    ASSERT_FALSE(toolbar->isEnabled());
    mf->Item("ML_EngRus(1)")->trigger();

    // A click on the plot's title bar makes it active: the toolbar works again, and a new text
    // label speaks the language now chosen.
    const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 3, titleBar / 2));
    Settle();
    ASSERT_EQ(mf->MdiArea()->activeSubWindow(), frame);
    EXPECT_TRUE(toolbar->isEnabled());
    mf->Item("Mt_text")->trigger();
    ASSERT_FALSE(plot->TextLabels().empty());
    EXPECT_EQ(plot->TextLabels().back()->text(), QStringLiteral("Текст"));

    // Closing the plot hides its small plots; they are not closed.
    frame->close();
    Settle();
    ASSERT_TRUE(small);
    EXPECT_FALSE(small->isVisible());
}

TEST_F(PlotWindowTest, AxisTitlesWithAUnitFollowTheLanguage)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    plot->PlotSettings().AxisTitle = true;
    plot->PlotSettings().AxisClassic = true;
    plot->CaptionGraf();
    plot->RedrawPlot();
    EXPECT_EQ(plot->TitleXLabel()->text(), "t, day");
    EXPECT_EQ(plot->TitleYText(), "s, m");
    const QImage english = plot->findChild<platform::PictureBox*>("PictY")->Image();

    mf->Item("ML_EngRus(1)")->trigger();
    EXPECT_EQ(plot->TitleXLabel()->text(), QStringLiteral("t, сут"));
    EXPECT_EQ(plot->TitleYText(), "s, м");
    // The Y title as drawn, and so as exported, is the new one.
    EXPECT_NE(plot->findChild<platform::PictureBox*>("PictY")->Image(), english);
    plot->RedrawPlot();
    EXPECT_EQ(plot->TitleYText(), "s, м");

    // A title the user wrote stays as written.
    plot->SetTitleYText("Drawdown");
    mf->Item("ML_EngRus(0)")->trigger();
    EXPECT_EQ(plot->TitleYText(), "Drawdown");
    EXPECT_EQ(plot->TitleXLabel()->text(), "t, day");
}

} // namespace

// A time unit chosen in the plot dialog and cancelled holds from the next drawing on; until then
// the table shows its times in the unit drawn, and a language switch names that unit.
TEST_F(PlotWindowTest, TheTimeColumnKeepsTheUnitOfItsTimesAcrossALanguageSwitch)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    ASSERT_EQ(Cell(0, 0), "t, days");
    ASSERT_EQ(Cell(2, 0), "10");
    mf->Item("Mch_choise(2)")->trigger();
    Settle();
    QWidget* choise = mf->findChild<QWidget*>(QStringLiteral("F_choise"));
    ASSERT_TRUE(choise && choise->isVisible());
    auto* unit = choise->findChild<QComboBox*>(QStringLiteral("Cmb_time"));
    ASSERT_TRUE(unit);
    QTest::keyClick(unit, Qt::Key_Up); // "Day" -> "Hour"
    ASSERT_EQ(platform::AppSession().TimeUnitIndex, 2);
    QTest::mouseClick(choise->findChild<QPushButton*>(QStringLiteral("C_cncl")), Qt::LeftButton);
    Settle();

    mf->Item("ML_EngRus(1)")->trigger();
    EXPECT_EQ(Cell(0, 0).toStdString(), "t, сутки");
    EXPECT_EQ(Cell(2, 0), "10");
    plot->Plot();
    EXPECT_EQ(Cell(0, 0).toStdString(), "t, часы");
    EXPECT_EQ(Cell(2, 0), "240");
    mf->Item("ML_EngRus(0)")->trigger();
    EXPECT_EQ(Cell(0, 0), "t, hours");
}

TEST_F(PlotWindowTest, CellsOpenForEditingWhileALineIsFittedByEyeAndNotInOtherModes)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Session& s = platform::AppSession();
    QTableView* grid = Grid();
    auto* editor = mf->findChild<QLineEdit*>("T_value");
    // Double-clicks the drawdown of W1 at 1 day; when the editor opens, types the value and
    // stores it with Enter.
    const auto typeAt = [&](const char* typed) {
        grid->setCurrentIndex(grid->model()->index(1, 1));
        emit grid->doubleClicked(grid->currentIndex());
        if (editor->isHidden())
            return false;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    };

    // Reading values: Choose is off and no line is shown, so the table stays read-only.
    mf->Item("Mt_value")->trigger();
    ASSERT_FALSE(mf->Item("M0_choise")->isEnabled());
    EXPECT_FALSE(typeAt("7"));
    EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 1), 0.5f);
    mf->Item("Mv_escape")->trigger();

    struct Case
    {
        const char* plotName;
        const char* command;
        plot::PlotMode mode;
        const char* typed;
        float stored;
    };
    const Case cases[] = {
        { "s - lg(t)", "Mrun_grm", plot::PlotMode::StraightLine, "0.6", 0.6f }, // Line_L
        { "s - lg(t)", "Mt_line", plot::PlotMode::FreeLine, "0.7", 0.7f }, // Line_only
        { "lg(s) - lg(t)", "Mrun_grm", plot::PlotMode::TypeCurve, "0.8", 0.8f }, // Line_et
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + std::string(" on ") + c.plotName);
        s.Analysis.PlotName = c.plotName;
        plot->Plot();
        mf->Item(c.command)->trigger();
        ASSERT_EQ(plot->Mode(), c.mode);
        ASSERT_FALSE(mf->Item("M0_choise")->isEnabled());
        EXPECT_TRUE(typeAt(c.typed));
        EXPECT_TRUE(editor->isHidden()) << "stored and closed";
        EXPECT_FLOAT_EQ(s.Test.Drawdowns(1, 1), c.stored);
        EXPECT_EQ(plot->Mode(), c.mode) << "the line stays for the fit";
        mf->Item("Mv_escape")->trigger();
        EXPECT_EQ(plot->Mode(), plot::PlotMode::None);
    }
}

// The free line's window shows "T =" only on the plots that have a transmissivity; elsewhere it
// ends under the frame of C, Ay and Ax, also once its texts are fitted as it opens.
TEST_F(PlotWindowTest, TheFreeLineWindowShowsTheTransmissivityRowOnlyWhereThereIsOne)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    Session& s = platform::AppSession();
    for (const char* kind : { "lg(s) - lg(t)", "s - lg(t)" }) {
        SCOPED_TRACE(kind);
        const bool showsT = std::string(kind) == "s - lg(t)";
        s.Analysis.PlotName = kind;
        plot->Plot();
        mf->Item("Mt_line")->trigger();
        ASSERT_EQ(plot->Mode(), plot::PlotMode::FreeLine);
        QWidget* area = plot->PictG();
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 4, area->height() / 4));
        QTest::mouseClick(
            area, Qt::RightButton, {}, QPoint(area->width() * 3 / 4, area->height() / 2));
        Settle();
        QWidget* window = plot->LineWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());
        const auto* frame = window->findChild<QWidget*>("Fr_Theis");
        for (const char* name : { "L_capT", "L_T" }) {
            const auto* row = window->findChild<QLabel*>(name);
            const bool seen = row->isVisible() && window->rect().intersects(row->geometry());
            EXPECT_EQ(seen, showsT) << name;
            if (showsT) {
                EXPECT_TRUE(window->rect().contains(row->geometry())) << name;
            }
        }
        EXPECT_FALSE(window->findChild<QLabel*>("L_C")->text().isEmpty());
        if (!showsT) {
            EXPECT_LT(window->height() - frame->geometry().bottom(),
                window->findChild<QLabel*>("L_T")->height() * 2)
                << "the window ends under the frame";
        }
        mf->Item("Mv_escape")->trigger();
        Settle();
        EXPECT_FALSE(plot->LineWindow());
    }
}

TEST_F(PlotWindowTest, PlotModesSwitchTheAnalysisCommandsOffAndEscapeRestoresThem)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    // Graphical method off before the mode: its button stays off after it.
    mf->Item("Mrun_grm")->setEnabled(false);
    mf->Button(12)->setEnabled(false);
    const auto states = [&] {
        std::vector<bool> v;
        for (const char* name :
            { "M0_choise", "M0_run", "M0_tools", "Mt_line", "Mv_Enter", "Mv_escape" })
            v.push_back(mf->Item(name)->isEnabled());
        for (int i = 1; i <= 21; ++i)
            v.push_back(mf->Button(i)->isEnabled());
        return v;
    };
    const std::vector<bool> before = states();

    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            mf->Item("Mt_value")->trigger();
        else
            mf->Button(15)->trigger();
        ASSERT_EQ(plot->Mode(), plot::PlotMode::ValueReading);
        for (const char* name : { "M0_choise", "M0_run", "M0_tools", "Mt_line" })
            EXPECT_FALSE(mf->Item(name)->isEnabled()) << name;
        for (int i : { 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21 })
            EXPECT_FALSE(mf->Button(i)->isEnabled()) << i;
        EXPECT_TRUE(mf->Item("Mv_Enter")->isEnabled());
        EXPECT_TRUE(mf->Item("Mv_escape")->isEnabled());
        mf->Item("Mv_escape")->trigger();
        EXPECT_EQ(plot->Mode(), plot::PlotMode::None);
        EXPECT_EQ(states(), before) << way;
    }

    // The Value window hides with the minimised main window and goes with the plot.
    mf->Item("Mt_value")->trigger();
    QPointer<F_value> value = plot->ValueWindow();
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->isVisible());
    mf->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(value->isVisible());
    mf->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(value->isVisible());
    mf->Item("Mv_escape")->trigger();
    EXPECT_EQ(states(), before);

    // The free line from Tools > Line, ended by Escape from mode.
    mf->Item("Mt_line")->trigger();
    EXPECT_EQ(plot->Mode(), plot::PlotMode::FreeLine);
    EXPECT_FALSE(mf->Button(16)->isEnabled());
    mf->Item("Mv_escape")->trigger();
    EXPECT_EQ(plot->Mode(), plot::PlotMode::None);
    EXPECT_EQ(states(), before);

    // Redraw (F5): one full drawing.
    const int draws = plot->DrawCount();
    mf->Item("Mv_redraw")->trigger();
    EXPECT_EQ(plot->DrawCount(), draws + 1);

    // Closing the plot in the middle of value reading takes the Value window along.
    mf->Item("Mt_value")->trigger();
    value = plot->ValueWindow();
    ASSERT_TRUE(value);
    plot->parentWidget()->close();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(value);
}

// A language chosen while a mode's tool window is open reaches that window: its title and captions
// are then those of the language chosen, both ways, and its numbers stay.
TEST_F(PlotWindowTest, ModeToolWindowsTakeALanguageChosenWhileTheyAreOpen)
{
    F_plot* plot = Open();
    ASSERT_TRUE(plot);
    mf->Item("Mt_value")->trigger();
    QPointer<F_value> value = plot->ValueWindow();
    ASSERT_TRUE(value);
    const QString time = value->L_time->text();
    const struct
    {
        const char* Item;
        const char *Title, *Wells, *Time, *X;
    } languages[] = {
        { "ML_EngRus(1)", "Значение", "Скважины:", "Время, сут", "X-ось" },
        { "ML_EngRus(0)", "Value", "Wells:", "Time, day", "X-axis:" },
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.Item);
        mf->Item(l.Item)->trigger();
        Settle();
        ASSERT_TRUE(value);
        EXPECT_EQ(value->windowTitle().toStdString(), l.Title);
        EXPECT_EQ(value->L_well->text().toStdString(), l.Wells);
        EXPECT_EQ(value->L_Tcap->text().toStdString(), l.Time);
        EXPECT_EQ(value->L_2x->text().toStdString(), l.X);
        EXPECT_EQ(value->L_time->text(), time);
    }
    mf->Item("Mv_escape")->trigger();

    mf->Item("Mt_line")->trigger();
    QPointer<F_CA> line = plot->LineWindow();
    ASSERT_TRUE(line);
    mf->Item("ML_EngRus(1)")->trigger();
    Settle();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->windowTitle().toStdString(), "Параметры прямой");
    mf->Item("ML_EngRus(0)")->trigger();
    Settle();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->windowTitle().toStdString(), "Straight line parameters");
    mf->Item("Mv_escape")->trigger();
}
