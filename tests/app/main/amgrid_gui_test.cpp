// The grid-run window on a model window opened from a model folder: the run with its table and
// the map's grid results, the stop by Esc, the block boxes, the well blocks and their centring,
// and the selection on the map.
#include "app/arealmodel/f_aanimat.h"
#include "app/arealmodel/f_alayer.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/gridresulttable.h"
#include "app/dialogs/dialogrules.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

using namespace quelmora;
using quelmora::testing::GridRunWindowTest;
using quelmora::testing::Settle;

namespace {

void Type(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

void Leave(QLineEdit* box)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

class AmgridTest : public GridRunWindowTest
{
protected:
    F_Amgrid* Open() { return OpenRunWindows(); }
    QLineEdit* Box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    QPushButton* Button(const char* name) { return grid->findChild<QPushButton*>(name); }
    QString Cell(int r, int c)
    {
        return grid->findChild<QTableView*>("MSFGrid")->model()->index(r, c).data().toString();
    }
    // A run on a grid of 12 x 16 blocks, its results shown on the map ("Mesh...").
    void ShowTwelveBySixteenBlocks()
    {
        for (auto [name, count] : { std::pair { "T_nx", "12" }, { "T_ny", "16" } }) {
            Type(Box(grid, name), count);
            Leave(Box(grid, name));
        }
        Button("C_run")->click();
        WaitForRun();
        QTest::mouseClick(Button("C_mesh"), Qt::LeftButton);
        Settle();
    }
    // Grid results of 12 x 16 blocks shown on the map ("Mesh..."), block (3, 3) selected there,
    // then the map's layers button: the dimensions dialog over them.
    F_Alayer* DimensionsOverGridResults()
    {
        ShowTwelveBySixteenBlocks();
        for (const char* name : { "T_nx", "T_ny" }) {
            Box(window, name)->setText("3");
            emit Box(window, name)->editingFinished();
        }
        if (window->L_buffer != QLatin1String("Mesh") || window->Selection().Iy != 3)
            return nullptr;
        QTest::mouseClick(window->findChild<QAbstractButton*>("C_lay"), Qt::LeftButton);
        Settle();
        return window->DimensionsDialog();
    }
};

TEST_F(AmgridTest, RunFillsTheTableAndShowsTheLastLayerOnTheMap)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(Box(grid, "T_nx")->text(), "20");
    EXPECT_FALSE(Button("C_load")->isEnabled());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    EXPECT_EQ(Box(grid, "T_dx")->text(), "500");
    Button("C_run")->click();
    EXPECT_FALSE(Button("C_run")->isVisible());
    WaitForRun();
    EXPECT_TRUE(Button("C_run")->isVisible());
    EXPECT_FALSE(grid->findChild<QProgressBar*>("PrBar")->isVisible());
    EXPECT_EQ(fixture.model.Read("nblocks.am"), " 4  3 \r\n");
    EXPECT_EQ(std::filesystem::file_size(fixture.model.path() + "dd0.bin"), 8u * 12 * 6);
    for (const char* b : { "C_load", "C_mesh", "C_copy" })
        EXPECT_TRUE(Button(b)->isEnabled()) << b;
    // Rows from the largest y down, the last layer selected.
    EXPECT_EQ(grid->findChild<QListWidget*>("Lst_time")->count(), 6);
    EXPECT_EQ(grid->SelectedLayer(), 5);
    EXPECT_EQ(Cell(1, 0), "3");
    EXPECT_EQ(Cell(3, 0), "1");
    EXPECT_EQ(Cell(0, 4), "4");
    const amodel::BlockFile& file = window->GridFile();
    ASSERT_TRUE(file.IsOpen());
    const float v = file.Read(amodel::GridRecordIndex(4, 3, 5, 2, 3)).Value;
    EXPECT_EQ(Cell(1, 2).toStdString(), text::FixedText(v, 4));
    grid->findChild<QRadioButton*>("Op_param(0)")->click();
    EXPECT_EQ(Cell(1, 2).toStdString(), text::FixedText(window->Model().InitialHead - v, 4));
    grid->findChild<QRadioButton*>("Op_param(1)")->click();
    // The map shows block (1, 1) of the last layer.
    EXPECT_EQ(window->L_buffer, "Mesh");
    EXPECT_EQ(Box(window, "T_nx")->text(), "1");
    EXPECT_FALSE(Box(window, "T_value")->text().isEmpty());
    // Down at the bottom row stays, Up moves a row up; a box past the grid is clamped.
    window->P_Plane_KeyDown(40, 0);
    EXPECT_EQ(window->Selection().Iy, 1);
    window->P_Plane_KeyDown(38, 0);
    EXPECT_EQ(window->Selection().Iy, 2);
    Box(window, "T_nx")->setText("9");
    emit Box(window, "T_nx")->editingFinished();
    EXPECT_EQ(Box(window, "T_nx")->text(), "4");
    EXPECT_EQ(window->Selection().Ix, 4);
    // The largest drawdown of all layers lies in the last layer.
    window->findChild<QAbstractButton*>("C_MinMax(1)")->click();
    EXPECT_EQ(window->Selection().Layer, 5);
    // A Shift key on the button searches the shown layer only.
    window->TakeVal3(2);
    EXPECT_EQ(window->Selection().Layer, 2);
    QTest::keyClick(
        window->findChild<QAbstractButton*>("C_MinMax(0)"), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(window->Selection().Layer, 2);
    // A click on the plane selects the block under it.
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 800);
    EXPECT_EQ(window->Selection().Ix, 3);
    EXPECT_EQ(window->Selection().Iy, 3);
    EXPECT_EQ(Box(window, "T_x")->text(), "1250");
    // Grid lines: the border between blocks (3, 1) and (4, 1) is black, and takes the blocks
    // colour once the lines are hidden.
    const auto border = [&] {
        const QColor c = window->Plane()->ComposedImage().pixelColor(
            window->Plane()->ToPixel(1500, 166).toPoint());
        return c;
    };
    EXPECT_EQ(border(), QColor(0, 0, 0));
    window->findChild<QAbstractButton*>("Ch_grid")->click();
    EXPECT_EQ(border(), QColor(64, 128, 128));
    window->findChild<QAbstractButton*>("Ch_grid")->click();
    // Copy puts the whole table with its headers on the clipboard.
    Button("C_copy")->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\t1\t2\t3\t4\r\n3\t"));
    // Hours: the entry of 0.5 days reads 12.
    auto* unit = grid->findChild<QComboBox*>("Cmb_timedim");
    unit->setCurrentIndex(2);
    emit unit->activated(2);
    EXPECT_EQ(grid->findChild<QListWidget*>("Lst_time")->item(2)->text(), "12");
    EXPECT_EQ(platform::AppSession().TimeUnitIndex, 2);
    // A short file is not shown: a message asks for a new run, and a missing one is not made.
    std::filesystem::resize_file(fixture.model.path() + "dd0.bin", 8u * 12 * 6 - 8);
    Button("C_mesh")->click();
    EXPECT_TRUE(window->L_buffer.isEmpty());
    EXPECT_FALSE(window->GridFile().IsOpen());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    std::filesystem::remove(fixture.model.path() + "dd0.bin");
    Button("C_mesh")->click();
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + "dd0.bin"));
    // Closing leaves the grid-results state.
    Button("C_close")->click();
    Settle();
    EXPECT_TRUE(window->L_buffer.isEmpty());
}

TEST_F(AmgridTest, TheDimensionsDialogsSectionBlockGoesToTheGridRunWindow)
{
    ASSERT_TRUE(Open());
    window->Links().ShowDimensions();
    Settle();
    F_Alayer* d = window->DimensionsDialog();
    ASSERT_TRUE(d);
    const auto leave = [&](const char* typed) {
        QLineEdit* cross = d->Box("T_cross");
        cross->setText(QString::fromLatin1(typed));
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(cross, &out);
    };
    d->findChild<QRadioButton*>("Op_cross(0)")->setChecked(true);
    leave("3");
    EXPECT_EQ(Box(grid, "T_blockY")->text(), "3");
    d->findChild<QRadioButton*>("Op_cross(1)")->setChecked(true);
    leave("4.7");
    EXPECT_EQ(Box(grid, "T_blockX")->text(), "4");
    EXPECT_EQ(Box(grid, "T_blockY")->text(), "3");
    d->C_cncl_Click();
    Settle();
}

// The section block starts at the row (X -- X) or column (Y -- Y) the section passes through and
// reaches every block across the section by its arrows, by Up and by typing, whatever block is
// selected on the map; a block past the grid is its last.
TEST_F(AmgridTest, TheSectionBlockRangesOverTheGridsBlocksAcrossTheSection)
{
    ASSERT_TRUE(Open());
    F_Alayer* d = DimensionsOverGridResults();
    ASSERT_TRUE(d);
    QLineEdit* cross = d->Box("T_cross");
    auto* upDown = d->findChild<UpDown*>("UpDn_cross");
    ASSERT_TRUE(upDown);
    ASSERT_TRUE(cross->isEnabled());
    EXPECT_EQ(cross->text(), "8");
    QTest::mouseClick(upDown->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(cross->text(), "9");
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(cross, Qt::Key_Up);
    EXPECT_EQ(cross->text(), "16");
    struct Typed
    {
        const char* text;
        const char* shown;
    };
    for (const Typed& c : { Typed { "5", "5" }, Typed { "20", "16" } }) {
        Type(cross, c.text);
        Leave(cross);
        EXPECT_EQ(cross->text(), c.shown) << c.text;
        EXPECT_EQ(QString::number(grid->SectionBlockY()), c.shown) << c.text;
    }
    // Y -- Y: the columns, from the one the section passes through.
    auto* alongY = d->findChild<QRadioButton*>("Op_cross(1)");
    QTest::mouseClick(alongY, Qt::LeftButton, {}, QPoint(8, alongY->height() / 2));
    ASSERT_TRUE(alongY->isChecked());
    EXPECT_EQ(cross->text(), "6");
    for (int i = 0; i < 7; ++i)
        QTest::mouseClick(upDown->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(cross->text(), "12");
    Type(cross, "13");
    Leave(cross);
    EXPECT_EQ(cross->text(), "12");
    EXPECT_EQ(grid->SectionBlockX(), 12);
    EXPECT_EQ(grid->SectionBlockY(), 16);
    d->C_cncl_Click();
    Settle();
}

// Letting go of the section block's arrow moves the section to the block the box shows then.
TEST_F(AmgridTest, LettingGoOfTheSectionBlocksArrowMovesTheSectionToTheBlockShown)
{
    ASSERT_TRUE(Open());
    F_Alayer* d = DimensionsOverGridResults();
    ASSERT_TRUE(d);
    auto* upDown = d->findChild<UpDown*>("UpDn_cross");
    ASSERT_TRUE(upDown);
    for (auto [arrow, shown] : { std::pair { upDown->UpArrow(), 9 }, { upDown->DownArrow(), 8 } }) {
        QTest::mousePress(arrow, Qt::LeftButton);
        QTest::mouseRelease(arrow, Qt::LeftButton);
        Settle();
        EXPECT_EQ(d->Box("T_cross")->text(), QString::number(shown));
        EXPECT_EQ(grid->SectionBlockY(), shown);
    }
    d->C_cncl_Click();
    Settle();
}

// The level line of the grid results follows the section drawn now, whichever way the section
// changed: the layers dialog's direction and block (applied by Enter), or the animation's block.
// It has one segment per block across the section, from half a block before the model to the
// section's far edge, each ending at the static level plus the drawdown of its block in the
// section's row (X -- X) or column (Y -- Y); nothing of an earlier section is left in sight.
TEST_F(AmgridTest, TheLevelLineFollowsTheSectionDrawnNow)
{
    enum class By { Layers, Animation };
    struct Change
    {
        By by;
        bool alongY;
        const char* typed; // the section block typed, or none: the one the grid window holds
        int block;
    };
    struct Case
    {
        const char* name;
        bool startAlongY; // chosen before the run
        std::vector<Change> changes;
    };
    const Case cases[] = {
        { "X, then Y, OK again, X", false,
            { { By::Layers, true, nullptr, 6 }, { By::Layers, true, nullptr, 6 },
                { By::Layers, false, nullptr, 8 } } },
        { "Y, then X, OK again, Y", true,
            { { By::Layers, false, nullptr, 8 }, { By::Layers, false, nullptr, 8 },
                { By::Layers, true, nullptr, 6 } } },
        { "a block with each turn", false,
            { { By::Layers, true, "4", 4 }, { By::Layers, false, "3", 3 } } },
        { "another block, then the animation's", true,
            { { By::Layers, true, "2", 2 }, { By::Animation, true, "11", 11 },
                { By::Layers, false, "14", 14 }, { By::Animation, false, "5", 5 } } },
        // A block past the columns of the turned section is their last.
        { "the animation open across a turn", false,
            { { By::Animation, false, "15", 15 }, { By::Layers, true, nullptr, 6 },
                { By::Animation, true, "14", 12 } } },
    };
    const auto segment = [](int c) { return QStringLiteral("Line_dd(%1)").arg(c); };
    // The line against the section drawn: 12 blocks of 2000 m / 12 along X, 16 of 62.5 m along Y.
    const auto expectLevelLine = [&](bool alongY, int block) {
        EXPECT_EQ(window->SectionAlongY(), alongY);
        EXPECT_EQ(alongY ? grid->SectionBlockX() : grid->SectionBlockY(), block);
        platform::PictureBox* cross = window->Cross();
        const int n = alongY ? 16 : 12;
        const double d = alongY ? 62.5 : 2000.0 / 12;
        EXPECT_NEAR(cross->ScaleLeft() + cross->ScaleWidth(), n * d, 1e-6);
        int shown = 0;
        for (int c = 1; cross->HasControl(segment(c)); ++c)
            shown += cross->LineNamed(segment(c)).Visible() ? 1 : 0;
        EXPECT_EQ(shown, n);
        const amodel::ArealModel& m = window->Model();
        float lowest = 0, highest = 0;
        for (int c = 1; c <= n; ++c) {
            if (!cross->HasControl(segment(c))) {
                ADD_FAILURE() << "no segment " << c;
                continue;
            }
            const platform::LineControl& line = cross->LineNamed(segment(c));
            EXPECT_NEAR(line.X1(), (c - 1.5) * d, 1e-3) << c;
            EXPECT_NEAR(line.X2(), c == n ? n * d : (c - 0.5) * d, 1e-3) << c;
            const float v = window->GridFile()
                                .Read(amodel::GridRecordIndex(
                                    12, 16, m.TimeLayer, alongY ? block : c, alongY ? c : block))
                                .Value;
            EXPECT_NEAR(line.Y2(), m.ModelThickness - m.InitialHead + v, 1e-4) << c;
            lowest = c == 1 ? v : std::min(lowest, v);
            highest = c == 1 ? v : std::max(highest, v);
        }
        // A line that is not flat, so that its shape tells one section from another.
        EXPECT_GT(highest - lowest, 1e-3f);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(Open());
        // The layers button, the direction's option clicked (the mouse passing over the tabs),
        // a block typed and left, then Enter.
        const auto layers = [&](bool alongY, const char* typed) {
            QTest::mouseClick(window->findChild<QAbstractButton*>("C_lay"), Qt::LeftButton);
            Settle();
            F_Alayer* d = window->DimensionsDialog();
            ASSERT_TRUE(d);
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(d->Tabs(), &enter);
            auto* option = d->findChild<QRadioButton*>(alongY ? "Op_cross(1)" : "Op_cross(0)");
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
            ASSERT_TRUE(option->isChecked());
            if (typed) {
                Type(d->Box("T_cross"), typed);
                Leave(d->Box("T_cross"));
            }
            QTest::keyClick(d, Qt::Key_Return);
            Settle();
            ASSERT_TRUE(!window->DimensionsDialog() || !window->DimensionsDialog()->isVisible());
        };
        // The map's animation button (it opens the window, or brings it forward when it stayed
        // open), the block the section passes through now shown in the window's section box, a
        // block typed there and left. The window stays open beside the map.
        const auto animation = [&](const char* typed) {
            window->findChild<QAbstractButton*>("C_animat")->click();
            QPointer<F_Aanimat> anim;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = qobject_cast<F_Aanimat*>(w); a && a->isVisible())
                    anim = a;
            ASSERT_TRUE(anim);
            QElapsedTimer t;
            t.start();
            while (!anim->isActiveWindow() && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_TRUE(anim->isActiveWindow());
            EXPECT_EQ(Box(anim, "T_cross")->text().toInt(),
                window->SectionAlongY() ? grid->SectionBlockX() : grid->SectionBlockY());
            Type(Box(anim, "T_cross"), typed);
            emit Box(anim, "T_cross")->editingFinished();
            Settle();
        };
        layers(k.startAlongY, nullptr);
        ASSERT_FALSE(HasFatalFailure());
        ShowTwelveBySixteenBlocks();
        ASSERT_EQ(window->L_buffer, "Mesh");
        expectLevelLine(k.startAlongY, k.startAlongY ? 6 : 8);
        for (size_t i = 0; i < k.changes.size() && !HasFatalFailure(); ++i) {
            const Change& c = k.changes[i];
            SCOPED_TRACE(i + 1);
            if (c.by == By::Layers)
                layers(c.alongY, c.typed);
            else
                animation(c.typed);
            if (!HasFatalFailure())
                expectLevelLine(c.alongY, c.block);
        }
        // The animation window goes with the map.
        DeleteRunWindows();
        quelmora::testing::SettleAndDelete();
    }
}

TEST_F(AmgridTest, EscInLayerThreeStopsTheRunAndLeavesNoFile)
{
    ASSERT_TRUE(Open());
    std::atomic<bool> reached { false }, released { false };
    grid->LayerObserver = [&](int layer) {
        if (layer != 3)
            return;
        reached = true;
        for (int i = 0; i < 2000 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    Button("C_run")->click();
    QElapsedTimer t;
    t.start();
    while (!reached && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(reached);
    // The windows answer while the run is held in its layer.
    const int redraws = window->RedrawCount();
    window->Form_Resize();
    EXPECT_EQ(window->RedrawCount(), redraws + 1);
    EXPECT_TRUE(grid->Running());
    QTest::keyClick(grid, Qt::Key_Escape);
    released = true;
    WaitForRun();
    EXPECT_FALSE(grid->Running());
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + "dd0.bin"));
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + "dd0.bin.run"));
    for (const char* b : { "C_load", "C_mesh", "C_copy" })
        EXPECT_FALSE(Button(b)->isEnabled()) << b;
    EXPECT_TRUE(Button("C_close")->isVisible());
    EXPECT_TRUE(window->L_buffer.isEmpty());
    EXPECT_TRUE(grid->isVisible()); // Esc during a run does not close the window
}

TEST_F(AmgridTest, BlockBoxesClampAndRefuseASizeOfZero)
{
    ASSERT_TRUE(Open());
    QLineEdit* nx = Box(grid, "T_nx");
    Type(nx, "45000");
    EXPECT_EQ(nx->text(), "30000");
    Type(nx, "0");
    EXPECT_EQ(nx->text(), "1");
    Leave(nx);
    EXPECT_EQ(nx->text(), "2");
    QLineEdit* dx = Box(grid, "T_dx");
    dx->setText("300");
    Leave(dx);
    EXPECT_EQ(nx->text(), "6");
    EXPECT_EQ(dx->text(), "333.3333");
    dx->setText("0");
    Leave(dx);
    EXPECT_EQ(nx->text(), "6");
    EXPECT_EQ(dx->text(), "333.3333");
    // A block as long as the model still leaves two blocks, as leaving the count box does.
    dx->setText("2000");
    Leave(dx);
    EXPECT_EQ(nx->text(), "2");
    EXPECT_EQ(dx->text(), "1000");
    EXPECT_EQ(Box(grid, "T_blockX")->text(), "1");
}

// A count of one block left by the keys becomes two and keeps the keys, its text selected: what is
// typed next replaces it. The section block follows the count.
TEST_F(AmgridTest, ACountOfOneBlockKeepsTheKeysInItsBox)
{
    ASSERT_TRUE(Open());
    grid->findChild<QTabWidget*>("SSTab")->setCurrentIndex(1); // "Model grid"
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid));
    const std::pair<const char*, const char*> boxes[]
        = { { "T_nx", "T_blockX" }, { "T_ny", "T_blockY" } };
    for (const auto& [name, block] : boxes) {
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            SCOPED_TRACE(std::string(name) + (key == Qt::Key_Tab ? " Tab" : " Backtab"));
            QLineEdit* count = Box(grid, name);
            count->setFocus(Qt::TabFocusReason);
            Type(count, "1");
            QTest::keyClick(grid->focusWidget(), key);
            Settle();
            EXPECT_EQ(count->text(), "2");
            EXPECT_EQ(Box(grid, block)->text(), "1");
            EXPECT_EQ(QApplication::focusWidget(), count);
            EXPECT_EQ(count->selectedText(), "2");
        }
    }
    // A count of two or more is left as typed.
    QLineEdit* nx = Box(grid, "T_nx");
    nx->setFocus(Qt::TabFocusReason);
    Type(nx, "7");
    QTest::keyClick(nx, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(nx->text(), "7");
    EXPECT_EQ(Box(grid, "T_blockX")->text(), "3");
    EXPECT_NE(QApplication::focusWidget(), nx);
}

TEST_F(AmgridTest, WellBlocksAndCorrection)
{
    fixture.model.Write("well.am",
        " 2 \r\n1w\r\n 120  30  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
        "2w\r\n 2500  30  22.5  45\r\n 0  255 \r\n .1  500\r\n 1 \r\n 0 \r\n");
    fixture.model.Write("well2.am", " 22.5  45\r\n 22.5  45\r\n");
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "40");
    Type(Box(grid, "T_ny"), "20");
    EXPECT_EQ(Box(grid, "T_nX_pw")->text(), "3");
    EXPECT_EQ(Box(grid, "T_nY_pw")->text(), "1");
    EXPECT_EQ(Box(grid, "T_dcX_pw")->text(), "5");
    EXPECT_EQ(Box(grid, "T_dcY_pw")->text(), "-5");
    auto* list = grid->findChild<QListWidget*>("Lst_pw");
    list->setCurrentRow(1);
    EXPECT_EQ(Box(grid, "T_nX_pw")->text(), "41");
    EXPECT_EQ(list->item(1)->foreground().color(), QColor(Qt::red));
    grid->findChild<QPushButton*>("C_correct_pw")->click();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(fixture.model.Read("well.am").find("2500") != std::string::npos, true);
    list->setCurrentRow(0);
    grid->findChild<QPushButton*>("C_correct_pw")->click();
    EXPECT_EQ(Box(grid, "T_dcX_pw")->text(), "0");
    const std::string file = fixture.model.Read("well.am");
    EXPECT_NE(file.find(" 125  25 "), std::string::npos) << file;
    EXPECT_NE(file.find(" 2500  30 "), std::string::npos) << file;
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + "well0.am"));
    EXPECT_EQ(window->Model().XWell(1), 125.0f);
    // The scratch copy cannot be written: the message names the well file, and it is unchanged.
    std::filesystem::create_directories(fixture.model.path() + "well0.am/x");
    grid->findChild<QPushButton*>("C_correct_pw")->click();
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    const std::string shown = services.Messages->Messages[1].Shown();
    EXPECT_NE(shown.find(fixture.model.path() + "well.am"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("well0.am"), std::string::npos) << shown;
    EXPECT_EQ(fixture.model.Read("well.am"), file);
}

// The select popup of the well lists ticks their check boxes, which Correction reads: after
// "Select all" every well moves, not only the current one.
TEST_F(AmgridTest, SelectAllInAWellListCorrectsEveryWell)
{
    fixture.model.Write("well.am",
        " 2 \r\n1w\r\n 120  30  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
        "2w\r\n 260  80  22.5  45\r\n 0  255 \r\n .1  500\r\n 0 \r\n 0 \r\n");
    fixture.model.Write("well2.am", " 22.5  45\r\n 22.5  45\r\n");
    fixture.model.Write("obswell.am",
        " 2 \r\n1p\r\n 120  30  22.5  45\r\n 0 \r\n2p\r\n 260  80  22.5  45\r\n 0 \r\n");
    fixture.model.Write("obswell2.am", " 22.5  45\r\n 22.5  45\r\n");
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "40");
    Type(Box(grid, "T_ny"), "20");
    for (const char* kind : { "pw", "ow" }) {
        SCOPED_TRACE(kind);
        const std::string file = kind == std::string("pw") ? "well.am" : "obswell.am";
        auto* list = grid->findChild<QListWidget*>(QStringLiteral("Lst_") + kind);
        ASSERT_EQ(list->count(), 2);
        list->setCurrentRow(0);
        services.Popups->Choices = { M1_selectAll };
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QContextMenuEvent press(
            QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at), Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        ASSERT_TRUE(services.Popups->Choices.empty()) << "no popup on a right click";
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(list->currentRow(), 0);
        grid->findChild<QPushButton*>(QStringLiteral("C_correct_") + kind)->click();
        const std::string written = fixture.model.Read(file);
        EXPECT_NE(written.find(" 125  25 "), std::string::npos) << written;
        EXPECT_NE(written.find(" 275  75 "), std::string::npos) << written;
    }
    EXPECT_TRUE(services.Messages->Messages.empty());
}

} // namespace

// The animation window over a finished run of 4 x 3 blocks and six layers.
TEST_F(AmgridTest, AnimationRunsStopsAndClampsItsBoxes)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(window->L_buffer, "Mesh");
    auto* animat = window->findChild<QAbstractButton*>("C_animat");
    ASSERT_TRUE(animat->isEnabled());
    animat->click();
    Settle();
    QPointer<F_Aanimat> anim = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<F_Aanimat*>(w))
            anim = a;
    ASSERT_TRUE(anim);
    auto* nt = Box(anim, "T_nt");
    auto* run = anim->findChild<QPushButton*>("C_run");
    auto* list = grid->findChild<QListWidget*>("Lst_time");
    const auto waitRun = [&] {
        QElapsedTimer t;
        t.start();
        while (anim->Running() && t.elapsed() < 10000)
            QCoreApplication::processEvents();
    };
    // Run from step 3 paints 3, 4, 5 one after the other and leaves the last step on the map;
    // the grid window keeps the step shown before the run (1); the next Run starts at 0.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Leaving the step box shows the step (Enter there would also start the run).
    Type(nt, "1");
    Leave(nt);
    ASSERT_EQ(list->currentRow(), 1);
    window->Plane()->installEventFilter(&counter);
    nt->setText("3");
    run->click();
    EXPECT_FALSE(run->isEnabled()); // no second run nested in the first
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Selection().Layer, 3);
    waitRun();
    window->Plane()->removeEventFilter(&counter);
    EXPECT_GE(counter.paints, 3);
    EXPECT_EQ(nt->text(), "5");
    EXPECT_EQ(window->Selection().Layer, 5);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(grid->SelectedLayer(), 1);
    EXPECT_TRUE(run->isEnabled());
    run->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(nt->text(), "0");
    // Esc stops at the current step and selects it in the grid window's list.
    QTest::keyClick(anim, Qt::Key_Escape);
    waitRun();
    const int stopped = nt->text().toInt();
    EXPECT_LT(stopped, 5);
    EXPECT_EQ(list->currentRow(), stopped);
    EXPECT_EQ(window->Selection().Layer, stopped);
    // The step box holds a whole step in range, and the map shows it.
    const std::pair<const char*, const char*> steps[]
        = { { "-3", "3" }, { "2.6", "2" }, { "99", "5" } };
    for (const auto& [typed, shown] : steps) {
        nt->setText(typed);
        emit nt->editingFinished();
        EXPECT_EQ(nt->text(), shown) << typed;
        EXPECT_EQ(window->Selection().Layer, nt->text().toInt()) << typed;
    }
    auto* cross = Box(anim, "T_cross");
    cross->setText("0");
    emit cross->editingFinished();
    EXPECT_EQ(cross->text(), "1");
    // A unit change rewrites this window's and the grid list's times, not the map's time box.
    const QString mapTime = Box(window, "T_time")->text();
    const double days = list->item(2)->text().toDouble();
    auto* unit = anim->findChild<QComboBox*>("Cmb_timedim");
    unit->setCurrentIndex(2);
    emit unit->activated(2);
    EXPECT_DOUBLE_EQ(list->item(2)->text().toDouble(), days * 24);
    EXPECT_EQ(Box(anim, "T_time")->text(), list->item(nt->text().toInt())->text());
    EXPECT_EQ(Box(window, "T_time")->text(), mapTime);
    // Close during a run stops it, selects the step it reached and closes the window.
    nt->setText("0");
    run->click();
    QCoreApplication::processEvents();
    anim->findChild<QPushButton*>("C_close")->click();
    waitRun();
    Settle();
    EXPECT_TRUE(!anim || !anim->isVisible());
    EXPECT_EQ(list->currentRow(), window->Selection().Layer);
}

// In Russian the animation window is mapped with its Russian texts and at the size they give it:
// the window manager places a window by the size it is mapped at.
TEST_F(AmgridTest, AnimationWindowIsMappedInItsLanguageAtItsFittedSize)
{
    platform::AppSession().IsEnglish = false;
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    struct ShowWatch : QObject
    {
        int shows = 0;
        QString title, help;
        QSize size;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* a = qobject_cast<F_Aanimat*>(o);
            if (a && e->type() == QEvent::Show && shows++ == 0) {
                title = a->windowTitle();
                help = a->findChild<QPushButton*>("C_help")->text();
                size = a->size();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    window->findChild<QAbstractButton*>("C_animat")->click();
    qApp->removeEventFilter(&watch);
    Settle();
    QPointer<F_Aanimat> anim = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<F_Aanimat*>(w))
            anim = a;
    ASSERT_TRUE(anim);
    ASSERT_GE(watch.shows, 1);
    EXPECT_EQ(watch.title, QStringLiteral("Анимация"));
    EXPECT_EQ(watch.help, QStringLiteral("Справка..."));
    FitToTexts(anim);
    EXPECT_EQ(watch.size.width(), anim->width());
    EXPECT_EQ(watch.size.height(), anim->height());
}

// A double click on a block marks every block of its exact value in the shown layer only.
TEST_F(AmgridTest, DoubleClickTracesTheBlocksOfTheClickedValue)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_TRUE(window->GridFile().IsOpen());
    grid->SelectLayer(2);
    window->TakeVal3(2);
    const auto before = amodel::ReadBlockFile(fixture.model.path() + "dd0.bin");
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 800);
    const amodel::GridSelection sel = window->Selection();
    const float v = window->GridFile().Read(sel.Record()).Value;
    window->P_Plane_DblClick();
    const auto colour = static_cast<uint32_t>(window->Model().CurColor);
    const amodel::BlockFile& file = window->GridFile();
    int marked = 0;
    for (int64_t r = 1; r <= file.RecordCount(); ++r) {
        const bool inLayer = r >= amodel::GridRecordIndex(4, 3, 2, 1, 1)
            && r <= amodel::GridRecordIndex(4, 3, 2, 4, 3);
        const auto rec = file.Read(r);
        if (inLayer && rec.Value == v) {
            EXPECT_EQ(rec.Colour, colour) << r;
            ++marked;
        } else {
            EXPECT_EQ(rec.Colour, before[static_cast<size_t>(r - 1)].Colour) << r;
        }
    }
    EXPECT_GE(marked, 1);
}

// The result plot over a run of 4 x 3 blocks of 500 m by 333.3 m: the time plot of the selected
// block, a profile by picks, chain and X-plot, the data file and the clipboard.
TEST_F(AmgridTest, ResultPlotTimeSeriesProfileAndFiles)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_TRUE(window->GridFile().IsOpen());
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 800);
    const amodel::GridSelection sel = window->Selection();
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<F_aplot*>(w))
            plot = a;
    ASSERT_TRUE(plot);
    // Every button lies inside the window; the table has its column widths and header cells
    // aligned at the centre top.
    for (const QPushButton* b : plot->findChildren<QPushButton*>())
        EXPECT_LE(b->geometry().right(), plot->width()) << b->objectName().toStdString();
    auto* table = plot->findChild<QTableView*>("MSFGrid");
    EXPECT_LT(table->columnWidth(0), table->columnWidth(5));
    EXPECT_LT(table->columnWidth(5), table->columnWidth(1));
    EXPECT_EQ(table->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
        static_cast<int>(Qt::AlignHCenter | Qt::AlignTop));
    // Grid mode: each row is the block's stored value of that layer; the map's layer is kept.
    auto rows = plot->Rows();
    ASSERT_EQ(rows.size(), 5u);
    const amodel::BlockFile& file = window->GridFile();
    for (int k = 1; k <= 5; ++k) {
        const float v = file.Read(amodel::GridRecordIndex(4, 3, k, sel.Ix, sel.Iy)).Value;
        EXPECT_FLOAT_EQ(quick::BoxValue(rows[static_cast<size_t>(k - 1)][2]), v) << k;
    }
    EXPECT_EQ(window->Selection().Layer, sel.Layer);
    EXPECT_EQ(plot->PointCount(), 5);
    EXPECT_FALSE(plot->ProfileMode());
    grid->findChild<QRadioButton*>("Op_param(0)")->click();
    plot->Form_Activate();
    plot->C_time_Click();
    rows = plot->Rows();
    const float v1 = file.Read(amodel::GridRecordIndex(4, 3, 1, sel.Ix, sel.Iy)).Value;
    EXPECT_FLOAT_EQ(quick::BoxValue(rows[0][2]), window->Model().InitialHead - v1);
    grid->findChild<QRadioButton*>("Op_param(1)")->click();

    // Copy and Save of the three first rows, read back; an empty file draws nothing and stays.
    rows.resize(3);
    plot->SetRows(rows);
    plot->C_copy_Click();
    EXPECT_EQ(services.Clipboard->Content, amodel::PlotCopyText(rows));
    const std::string dat = fixture.model.path() + "curve.dat";
    services.FileDialogs->Answers.push_back(platform::FileDialogResult { dat, "curve.dat", 1 });
    plot->C_save_Click();
    EXPECT_EQ(fixture.model.Read("curve.dat"), amodel::DatText(rows));
    EXPECT_EQ(
        amodel::ReadDatCurve(fixture.model.Read("curve.dat"), false, false).Points.size(), 3u);
    fixture.model.Write("empty.dat", "");
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { fixture.model.path() + "empty.dat", "empty.dat", 1 });
    plot->C_load_Click();
    EXPECT_TRUE(std::filesystem::exists(fixture.model.path() + "empty.dat"));

    // Profile: (1, 1) then (4, 3) joined by the chain; Add of the same block again adds nothing.
    const auto select = [&](int i, int j) {
        for (auto [name, n] : { std::pair { "T_nx", i }, std::pair { "T_ny", j } }) {
            Box(window, name)->setText(QString::number(n));
            emit Box(window, name)->editingFinished();
        }
    };
    select(1, 1);
    plot->C_add_Click();
    EXPECT_TRUE(plot->ProfileMode());
    plot->C_add_Click();
    EXPECT_EQ(plot->PointCount(), 1);
    select(4, 3);
    plot->C_add_Click();
    rows = plot->Rows();
    std::string chain;
    for (const auto& r : rows)
        chain += "(" + r[5] + "," + r[6] + ")";
    const auto expected = amodel::BlockChain({ 1, 1 }, { 4, 3 }, 500, 1000.0f / 3, 4, 3);
    std::string want;
    for (const auto& b : expected)
        want += "(" + std::to_string(b.I) + "," + std::to_string(b.J) + ")";
    EXPECT_EQ(chain, want);
    EXPECT_EQ(rows.front()[1], "0");
    EXPECT_EQ(plot->PointCount(), static_cast<int>(rows.size()));
    EXPECT_TRUE(window->Plane()->HasControl(QStringLiteral("Line_graph(%1)").arg(rows.size())));
    // Delete down to one row, then the last one empties the table.
    while (plot->PointCount() > 1)
        plot->C_del_Click();
    EXPECT_EQ(plot->Rows().size(), 1u);
    EXPECT_FALSE(plot->findChild<QPushButton*>("C_connect")->isEnabled());
    plot->C_del_Click();
    EXPECT_EQ(plot->PointCount(), 0);
    EXPECT_FALSE(window->Plane()->HasControl(QStringLiteral("Line_point(1)")));
    // X-plot along the selected row: every column, 500 m apart.
    plot->C_xplot_Click();
    rows = plot->Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quick::BoxValue(rows[static_cast<size_t>(i)][1]), 500.0 * i) << i;
    plot->C_close_Click();
    Settle();
    EXPECT_FALSE(window->Plane()->HasControl(QStringLiteral("Line_point(1)")));
}

// In value mode the time plot holds the bridge's value at the calculation point for every
// model time.
TEST_F(AmgridTest, ResultPlotInValueModeFollowsThePointCalculation)
{
    ASSERT_TRUE(Open());
    QTest::mouseClick(window->findChild<QAbstractButton*>("Ch_val"), Qt::LeftButton);
    auto* graph = window->findChild<QAbstractButton*>("C_graph");
    ASSERT_TRUE(graph->isEnabled());
    graph->click();
    Settle();
    QPointer<F_aplot> plot;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<F_aplot*>(w))
            plot = a;
    ASSERT_TRUE(plot);
    const auto rows = plot->Rows();
    Session copy = platform::AppSession();
    ASSERT_EQ(rows.size(), static_cast<size_t>(copy.Test.TimeCount));
    ASSERT_EQ(rows.size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        const float t = copy.Test.Times(k);
        const float s = amodel::CalcPointValue(copy, window->PointSnapshot(), 1000, 500, t, 1);
        EXPECT_EQ(rows[static_cast<size_t>(k - 1)], amodel::TimeRow(k, t, s)) << k;
    }
    EXPECT_FALSE(plot->findChild<QPushButton*>("C_add")->isEnabled());
    plot->close();
}

// The axis options in Russian, and the digits' up-down controls beside their boxes: 0 to 9 a
// digit a step, each writing its box as typing does and following a typed digit.
TEST_F(AmgridTest, ResultPlotAxisOptionsInRussianAndTheDigitsUpDowns)
{
    ASSERT_TRUE(Open());
    QTest::mouseClick(window->findChild<QAbstractButton*>("Ch_val"), Qt::LeftButton);
    platform::AppSession().IsEnglish = false;
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    plot->findChild<QTabWidget*>("SSTab")->setCurrentIndex(2);
    Settle();
    for (const char* s : { "X", "Y" }) {
        const QString axis = QLatin1String(s);
        EXPECT_EQ(plot->findChild<QCheckBox*>("Ch_Log" + axis)->text(), "Log-масштаб");
        EXPECT_EQ(plot->findChild<QLabel*>("L_digit" + axis)->text(), "Десятичные знаки");
        auto* box = plot->findChild<QLineEdit*>("T_digit" + axis);
        auto* upDown = plot->findChild<UpDown*>("UpDndigit" + axis);
        ASSERT_TRUE(box && upDown) << s;
        EXPECT_TRUE(upDown->isVisible() && upDown->isEnabled()) << s;
        EXPECT_EQ(upDown->Minimum(), 0);
        EXPECT_EQ(upDown->Maximum(), 9);
        EXPECT_EQ(upDown->Step(), 1);
        QTest::mouseClick(upDown->UpArrow(), Qt::LeftButton);
        EXPECT_EQ(box->text(), "3") << s;
        for (int k = 0; k < 8; ++k)
            QTest::mouseClick(upDown->UpArrow(), Qt::LeftButton);
        EXPECT_EQ(box->text(), "9") << s;
        box->clear();
        QTest::keyClicks(box, "4");
        QTest::mouseClick(upDown->DownArrow(), Qt::LeftButton);
        EXPECT_EQ(box->text(), "3") << s;
    }
    platform::AppSession().IsEnglish = true;
    plot->close();
}

// At every number of decimal digits the options allow, the result plot's tick labels stand
// whole inside the plot tab and apart from one another.
TEST_F(AmgridTest, ResultPlotLabelsStayWholeAndApartAtEveryDigitCount)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_TRUE(window->GridFile().IsOpen());
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 800);
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    for (const char* digits : { "2", "5", "9" }) {
        SCOPED_TRACE(std::string(digits) + " digits");
        for (const char* name : { "T_digitX", "T_digitY" })
            plot->findChild<QLineEdit*>(name)->setText(QString::fromLatin1(digits));
        plot->C_apply_Click();
        const std::vector<QRectF>& boxes = plot->LabelBoxes();
        ASSERT_GE(boxes.size(), 4u);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].left(), 0.0) << i;
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
        }
    }
    plot->close();
}

// The marker line of an open result plot moves to the value of each block selected on the map.
TEST_F(AmgridTest, ResultPlotMarkerFollowsTheSelectedBlock)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_TRUE(window->GridFile().IsOpen());
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 800);
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    plot->findChild<QCheckBox*>("Ch_Line")->setChecked(true);
    plot->C_apply_Click();
    auto& marker = plot->findChild<platform::PictureBox*>("PictG")->LineNamed("Line_grid");
    std::vector<double> heights;
    for (auto [i, j] : { std::pair { 1, 1 }, std::pair { 4, 3 }, std::pair { 2, 2 } }) {
        for (auto [name, n] : { std::pair { "T_nx", i }, std::pair { "T_ny", j } }) {
            Box(window, name)->setText(QString::number(n));
            emit Box(window, name)->editingFinished();
        }
        const double v = quick::BoxValue(Box(window, "T_value")->text().toStdString());
        EXPECT_DOUBLE_EQ(marker.Y1(), amodel::MarkerHeight(plot->Frame(), v, false)) << i << j;
        EXPECT_DOUBLE_EQ(marker.Y2(), marker.Y1());
        heights.push_back(marker.Y1());
    }
    EXPECT_NE(heights[0], heights[1]); // the blocks differ, so a stale line shows
    plot->close();
}

namespace {

TEST_F(AmgridTest, SaveValuesAndBitmapOfTheShownLayer)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(window->L_buffer, "Mesh");
    const amodel::BlockFile& file = window->GridFile();
    const float v = file.Read(amodel::GridRecordIndex(4, 3, 5, 1, 1)).Value;
    const auto save = [&](const std::string& name, int entry) {
        platform::FileDialogResult r;
        r.Path = fixture.model.path() + name;
        r.FileTitle = name;
        r.FilterIndex = entry;
        services.FileDialogs->Answers.push_back(r);
        window->findChild<QAbstractButton*>("C_datfile")->click();
        Settle();
        return r.Path;
    };
    // Block centres from the lowest row up, x fastest; the drawdown, then the head.
    save("dd.dat", 1);
    std::string text = fixture.model.Read("dd.dat");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    // Every value is written to seven significant digits (166.6667 for the row's centre).
    std::string first = " 250  166.6667 ";
    text::AppendNumberText(first, v);
    EXPECT_EQ(text.substr(0, first.size() + 2), first + "\r\n");
    grid->findChild<QRadioButton*>("Op_param(0)")->click();
    save("head.dat", 1);
    first = " 250  166.6667 ";
    text::AppendNumberText(first, window->Model().InitialHead - v);
    EXPECT_EQ(fixture.model.Read("head.dat").substr(0, first.size() + 2), first + "\r\n");
    // The bitmap leaves the selection highlight out; the map shows it again afterwards.
    const QPoint centre = window->Plane()->ToPixel(250, 166.6667).toPoint();
    ASSERT_EQ(QColor(window->Plane()->Image().pixel(centre)), QColor(0, 0, 255));
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(save("map.bmp", 2)), "BMP"));
    EXPECT_NE(QColor(saved.pixel(centre)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(window->Plane()->Image().pixel(centre)), QColor(0, 0, 255));
    EXPECT_TRUE(services.Messages->Messages.empty());
}

// The result table reads the file as it is drawn: each cell is the record of its block in the
// chosen layer, head or drawdown; a short file reads 0 past its end, a missing one shows nothing.
TEST(GridResultTable, CellsReadTheirRecordsOfTheShownLayer)
{
    quelmora::testing::TempFolder folder;
    std::vector<amodel::BlockRecord> records;
    for (int k = 0; k < 3 * 2 * 2; ++k) // 3 x 2 blocks, layers 0 and 1
        records.push_back({ static_cast<float>(k) + 0.5f, 0 });
    const std::string path = folder.path() + "dd0.bin";
    amodel::WriteBlockFile(path, records);
    amodel::GridResultTable table;
    table.Show(path, 3, 2, 1, false, 10);
    ASSERT_EQ(table.rowCount(), 3);
    ASSERT_EQ(table.columnCount(), 4);
    const auto cell = [&table](int r, int c) { return table.index(r, c).data().toString(); };
    EXPECT_EQ(cell(0, 3), "3");
    EXPECT_EQ(cell(1, 0), "2"); // the top row holds the largest y
    EXPECT_EQ(cell(2, 0), "1");
    // Layer 1, block (2, 2) is record 3 * (1 * 2 + 1) + 2 = 11.
    EXPECT_EQ(cell(1, 2), "10.5000");
    EXPECT_EQ(cell(2, 1), "6.5000");
    table.Show(path, 3, 2, 0, true, 10);
    EXPECT_EQ(cell(2, 1), "9.5000");
    std::filesystem::resize_file(path, 8 * 10);
    table.Show(path, 3, 2, 1, false, 10);
    EXPECT_EQ(cell(1, 3), "0.0000");
    EXPECT_EQ(cell(2, 1), "6.5000");
    std::filesystem::remove(path);
    table.Show(path, 3, 2, 1, false, 10);
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(0, 1), "1");
}

// A damaged file's values that are not finite read as the blank mark does, as drawdown and as
// head; a finite value beside them keeps its sign.
TEST(GridResultTable, ValuesThatAreNotFiniteReadAsTheBlankMark)
{
    quelmora::testing::TempFolder folder;
    const float inf = std::numeric_limits<float>::infinity();
    // One layer of 4 x 1 blocks.
    const std::vector<amodel::BlockRecord> records { { std::numeric_limits<float>::quiet_NaN(), 0 },
        { inf, 0 }, { -inf, 0 }, { -2.5f, 0 } };
    const std::string path = folder.path() + "dd0.bin";
    amodel::WriteBlockFile(path, records);
    amodel::GridResultTable table;
    const auto row = [&table] {
        QStringList cells;
        for (int c = 1; c <= 4; ++c)
            cells << table.index(1, c).data().toString();
        return cells.join(QLatin1Char(' '));
    };
    table.Show(path, 4, 1, 0, false, 10);
    EXPECT_EQ(row(), "0.0000 0.0000 0.0000 -2.5000");
    table.Show(path, 4, 1, 0, true, 10);
    EXPECT_EQ(row(), "10.0000 10.0000 10.0000 12.5000");
}

// A damaged results file's values that are not finite: the map's value box shows the blank mark
// (an empty box) where the table shows it, as drawdown and as head; a finite value beside them
// and a real block still read out.
TEST_F(AmgridTest, TheValueBoxShowsValuesThatAreNotFiniteAsTheBlankMark)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(grid->SelectedLayer(), 5);
    const std::string path = fixture.model.path() + "dd0.bin";
    std::vector<amodel::BlockRecord> records = amodel::ReadBlockFile(path);
    const float inf = std::numeric_limits<float>::infinity();
    const float damaged[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, -2.5f };
    for (int i = 1; i <= 4; ++i)
        records[static_cast<size_t>(amodel::GridRecordIndex(4, 3, 5, i, 1) - 1)].Value
            = damaged[i - 1];
    amodel::WriteBlockFile(path, records);
    const float real
        = records[static_cast<size_t>(amodel::GridRecordIndex(4, 3, 5, 2, 2) - 1)].Value;
    Button("C_mesh")->click();
    ASSERT_TRUE(window->GridFile().IsOpen());
    const auto valueAt = [&](int i, int j) {
        for (auto [name, n] : { std::pair { "T_nx", i }, std::pair { "T_ny", j } }) {
            Box(window, name)->setText(QString::number(n));
            emit Box(window, name)->editingFinished();
        }
        return Box(window, "T_value")->text();
    };
    const float head = window->Model().InitialHead;
    for (const bool asHead : { false, true }) {
        grid->findChild<QRadioButton*>(asHead ? "Op_param(0)" : "Op_param(1)")->click();
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(valueAt(i, 1).toStdString(), "") << asHead << " " << i;
            EXPECT_EQ(Cell(3, i),
                asHead ? QString::fromStdString(text::FixedText(head, 4))
                       : QStringLiteral("0.0000"));
        }
        EXPECT_EQ(
            valueAt(4, 1).toStdString(), text::GeneralNumberText(asHead ? head + 2.5f : -2.5f));
        EXPECT_EQ(Cell(3, 4).toStdString(), text::FixedText(asHead ? head + 2.5f : -2.5f, 4));
        EXPECT_EQ(
            valueAt(2, 2).toStdString(), text::GeneralNumberText(asHead ? head - real : real));
    }
    EXPECT_TRUE(services.Messages->Messages.empty());
}

// Value mode ended over the grid results gives the block's read-out back and closes the result
// plot; so does leaving the grid results, with the plot's profile line; Close hands the plane
// the focus.
TEST_F(AmgridTest, LeavingValueModeOrTheGridResultsClosesTheResultPlot)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Box(grid, "T_blockY")->setText("3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(window->L_buffer, "Mesh");
    // The section line runs through the section's block row (row 3 of 3: y = 5000 / 6).
    auto& line = window->Plane()->LineNamed(QStringLiteral("Line_cross"));
    EXPECT_NEAR(line.Y1(), 5000.0 / 6, 1e-3);
    EXPECT_NEAR(line.Y2(), 5000.0 / 6, 1e-3);
    auto* value = Box(window, "T_value");
    const QString blockValue = value->text();
    ASSERT_FALSE(blockValue.isEmpty());
    auto* val = window->findChild<QAbstractButton*>("Ch_val");
    QTest::mouseClick(val, Qt::LeftButton);
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    ASSERT_TRUE(F_aplot::OpenFor(window));
    QTest::mouseClick(val, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(F_aplot::OpenFor(window));
    for (const char* name : { "Fr_value", "T_value", "T_time" })
        EXPECT_TRUE(window->findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_EQ(value->text(), blockValue);
    // A profile point of the grid results, then the grid view left.
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    F_aplot* plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    plot->C_add_Click();
    ASSERT_TRUE(window->Plane()->HasControl(QStringLiteral("Line_point(1)")));
    grid->ResetGridView();
    Settle();
    EXPECT_DOUBLE_EQ(line.Y1(), 500); // the middle of the model again
    EXPECT_FALSE(F_aplot::OpenFor(window));
    EXPECT_FALSE(window->Plane()->HasControl(QStringLiteral("Line_point(1)")));
    grid->findChild<QWidget*>("SSTab")->setFocus();
    Button("C_close")->click();
    Settle();
    EXPECT_EQ(window->focusWidget(), window->Plane());
}

// After the grid results are left (by Escape or Close), value mode gives the calculation point's
// boxes back to typing, as on a fresh opening, also when it is turned off and on again.
TEST_F(AmgridTest, ValueModeAfterTheGridResultsTakesTypedCoordinates)
{
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        ASSERT_TRUE(Open());
        Type(Box(grid, "T_nx"), "4");
        Type(Box(grid, "T_ny"), "3");
        Button("C_run")->click();
        WaitForRun();
        ASSERT_EQ(window->L_buffer, "Mesh");
        if (escape)
            QTest::keyClick(grid, Qt::Key_Escape);
        else
            Button("C_close")->click();
        Settle();
        ASSERT_TRUE(window->L_buffer.isEmpty());
        auto* val = window->findChild<QAbstractButton*>("Ch_val");
        for (int round = 0; round < 2; ++round) {
            if (round > 0)
                QTest::mouseClick(val, Qt::LeftButton); // off, then on again below
            QTest::mouseClick(val, Qt::LeftButton);
            ASSERT_TRUE(val->isChecked());
            for (const char* name : { "T_x", "T_y", "T_r" }) {
                QLineEdit* box = Box(window, name);
                EXPECT_TRUE(box->isEnabled() && !box->isReadOnly()) << name << " " << round;
                Type(box, QStringLiteral("250"));
                EXPECT_EQ(box->text().toStdString(), "250") << name << " " << round;
            }
        }
        DeleteRunWindows();
        Settle();
    }
}

// The close box leaves the grid results as the Close button does: the map out of its state and
// its plane with the focus.
TEST_F(AmgridTest, TheCloseBoxLeavesTheMapAsTheCloseButtonDoes)
{
    for (const bool closeBox : { false, true }) {
        ASSERT_TRUE(Open());
        Type(Box(grid, "T_nx"), "4");
        Type(Box(grid, "T_ny"), "3");
        Button("C_run")->click();
        WaitForRun();
        ASSERT_EQ(window->L_buffer, "Mesh");
        window->Cross()->setFocus();
        grid->findChild<QWidget*>("SSTab")->setFocus();
        ASSERT_NE(window->focusWidget(), window->Plane());
        if (closeBox) {
            QCloseEvent close;
            QApplication::sendEvent(grid->windowHandle(), &close);
        } else {
            Button("C_close")->click();
        }
        Settle();
        EXPECT_FALSE(grid->isVisible()) << closeBox;
        EXPECT_TRUE(window->L_buffer.isEmpty()) << closeBox;
        EXPECT_EQ(window->focusWidget(), window->Plane()) << closeBox;
        DeleteRunWindows();
        Settle();
    }
}

// Load selects block (1, 1): the distance read-out is that block's at once, as a click on it
// shows, not the one of the block selected before.
TEST_F(AmgridTest, LoadShowsTheDistanceOfTheBlockItSelects)
{
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(window->L_buffer, "Mesh");
    QLineEdit* r = Box(window, "T_r");
    // Block (4, 3), then Load.
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1900, 900);
    ASSERT_EQ(window->Selection().Ix, 4);
    const QString far = r->text();
    Button("C_load")->click();
    Settle();
    ASSERT_EQ(window->Selection().Ix, 1);
    ASSERT_EQ(window->Selection().Iy, 1);
    const QString loaded = r->text();
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 100, 100);
    EXPECT_EQ(loaded, r->text());
    EXPECT_NE(loaded, far);
}

// A grid the machine has no room for is refused before anything changes, with the figures; one
// that fits runs.
TEST_F(AmgridTest, AGridTooLargeForTheMachineIsRefusedBeforeItStarts)
{
    ASSERT_TRUE(Open());
    grid->RoomProbe = [](const std::string&) {
        return amodel::MachineRoom { uint64_t { 1 } << 30, uint64_t { 1 } << 30 };
    };
    Type(Box(grid, "T_nx"), "30000");
    Type(Box(grid, "T_ny"), "30000");
    Button("C_run")->click();
    EXPECT_FALSE(grid->Running());
    EXPECT_TRUE(Button("C_run")->isVisible());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const std::string shown = services.Messages->Messages[0].Shown();
    for (const char* part :
        { "30000 x 30000 blocks", "dd0.bin", "1.0 GB is free", "1.0 GB is available" })
        EXPECT_NE(shown.find(part), std::string::npos) << part << ": " << shown;
    EXPECT_FALSE(std::filesystem::exists(fixture.model.path() + "dd0.bin"));
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    Button("C_run")->click();
    WaitForRun();
    EXPECT_TRUE(std::filesystem::exists(fixture.model.path() + "dd0.bin"));
    EXPECT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(window->L_buffer, "Mesh");
}

// A run that fails reports its fault in both languages, worded on the worker.
TEST_F(AmgridTest, AFailedRunReportsInBothLanguages)
{
    platform::AppSession().IsEnglish = false;
    ASSERT_TRUE(Open());
    Type(Box(grid, "T_nx"), "4");
    Type(Box(grid, "T_ny"), "3");
    // A folder where the results file should go: the finished run cannot take its name.
    std::filesystem::create_directories(fixture.model.path() + "dd0.bin/x");
    Button("C_run")->click();
    WaitForRun();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& text = services.Messages->Messages[0].Text;
    EXPECT_NE(text.English, text.Russian);
    EXPECT_NE(text.English.find("dd0.bin"), std::string::npos) << text.English;
    EXPECT_NE(text.Russian.find("dd0.bin"), std::string::npos) << text.Russian;
}

} // namespace
