// The classed post map dialog and the vertical profile over a grid run of 4 x 3 blocks: classes
// entered, applied to the shown layer or to every layer and kept in "class.am", the pit colour on
// top; the profile along an X-plot chain with its levels, wells, read-out and measuring line, and
// without its well and layer files.
#include "app/arealmodel/classapply.h"
#include "app/arealmodel/classmap.h"
#include "app/arealmodel/f_aclass.h"
#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/f_atrace.h"
#include "app/arealmodel/gridrun.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <functional>
#include <utility>

using namespace quelmora;
using quelmora::testing::GridRunWindowTest;
using quelmora::testing::Settle;

namespace {

void SetBox(QWidget* w, const char* name, const QString& text)
{
    auto* box = w->findChild<QLineEdit*>(name);
    box->setText(text);
    emit box->editingFinished();
}

class ClassProfileTest : public GridRunWindowTest
{
protected:
    void TearDown() override
    {
        if (F_aCross* cross = F_aCross::Current())
            delete cross;
        GridRunWindowTest::TearDown();
    }
    // The model window with a finished run of 4 x 3 blocks (500 m by 333.3 m), layers 0..5.
    bool OpenWithRun()
    {
        if (!OpenRunWindows())
            return false;
        for (const char* name : { "T_nx", "T_ny" }) {
            auto* box = grid->findChild<QLineEdit*>(name);
            box->selectAll();
            QTest::keyClicks(box, name[3] == 'x' ? "4" : "3");
        }
        grid->findChild<QPushButton*>("C_run")->click();
        WaitForRun();
        return window->GridFile().IsOpen();
    }
    F_Aclass* OpenClasses()
    {
        auto* button = window->findChild<QAbstractButton*>("C_class");
        if (!button || !button->isEnabled())
            return nullptr;
        button->click();
        Settle();
        return F_Aclass::OpenFor(window);
    }
    QString Cell(F_Aclass* d, int r, int c)
    {
        return d->findChild<QTableView*>("MSFGrid")->model()->index(r, c).data().toString();
    }
    std::vector<amodel::BlockRecord> Records() const
    {
        return amodel::ReadBlockFile(fixture.model.path() + "dd0.bin");
    }
};

// "Enter classes" from a range and an interval, the count box's limits, a black class colour.
TEST_F(ClassProfileTest, EnterClassesBuildsTheTable)
{
    ASSERT_TRUE(OpenWithRun());
    F_Aclass* d = OpenClasses();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->ClassCount(), 10);
    EXPECT_FALSE(d->findChild<QCheckBox*>("Ch_SelPit")->isEnabled()); // the map shows no pit
    auto* tab = d->findChild<QTabWidget*>("SSTab");
    tab->setCurrentIndex(1);
    // Interval 0 only switches to the class tab.
    SetBox(d, "T_Min", "0");
    SetBox(d, "T_Max", "10");
    d->C_EnterClass_Click();
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_EQ(d->ClassCount(), 10);
    struct Case
    {
        const char* interval;
        int count;
        std::vector<QString> bounds; // lower and upper of each class
    };
    const Case cases[] = {
        { "3", 3, { "0", "3", "3", "6", "6", "10" } },
        { "4", 2, { "0", "4", "4", "10" } },
        { "20", 1, { "0", "10" } },
    };
    for (const Case& c : cases) {
        SetBox(d, "T_interval", c.interval);
        d->C_EnterClass_Click();
        ASSERT_EQ(d->ClassCount(), c.count) << c.interval;
        EXPECT_EQ(d->findChild<QLineEdit*>("T_number")->text(), QString::number(c.count));
        for (int k = 0; k < c.count; ++k) {
            EXPECT_EQ(Cell(d, k + 1, 1), c.bounds[static_cast<size_t>(2 * k)]) << c.interval;
            EXPECT_EQ(Cell(d, k + 1, 2), c.bounds[static_cast<size_t>(2 * k + 1)]) << c.interval;
        }
        // The first class has the From colour, the last the To colour (one class: From).
        const auto classes = d->ReadClassTable();
        EXPECT_EQ(classes.front().colour, 0xFFFF00) << c.interval;
        if (c.count > 1) {
            EXPECT_EQ(classes.back().colour, 0x0000FF) << c.interval;
        }
    }
    // Geometric widths keep the count: 0..7 with multiplier 2 in three classes.
    SetBox(d, "T_number", "3");
    SetBox(d, "T_Max", "7");
    SetBox(d, "T_multi", "2");
    EXPECT_FALSE(d->findChild<QLineEdit*>("T_interval")->isEnabled());
    d->C_EnterClass_Click();
    ASSERT_EQ(d->ClassCount(), 3);
    EXPECT_EQ(Cell(d, 1, 2), "1");
    EXPECT_EQ(Cell(d, 2, 2), "3");
    EXPECT_EQ(Cell(d, 3, 2), "7");
    // The count box: exponent form and zero are held within 1..999.
    const std::pair<const char*, const char*> counts[]
        = { { "2E2", "200" }, { "9E9", "999" }, { "0", "1" }, { "-5", "5" } };
    for (const auto& [typed, shown] : counts) {
        SetBox(d, "T_number", typed);
        EXPECT_EQ(d->findChild<QLineEdit*>("T_number")->text(), shown) << typed;
        EXPECT_EQ(d->ClassCount(), QString(shown).toInt()) << typed;
    }
    // Random colours disable the spectrum's ends and no longer follow them.
    SetBox(d, "T_number", "3");
    auto* random = d->findChild<QCheckBox*>("Ch_random");
    random->click();
    EXPECT_FALSE(d->findChild<QWidget*>("C_color(1)")->isEnabled());
    d->C_EnterClass_Click();
    const auto drawn = d->ReadClassTable();
    EXPECT_FALSE(drawn[0].colour == 0xFFFF00 && drawn[2].colour == 0x0000FF);
    random->click();
    EXPECT_TRUE(d->findChild<QWidget*>("C_color(1)")->isEnabled());
    // A bound typed into the table; the colour column takes no text, and Enter there chooses
    // the colour: black is kept apart from "no colour".
    auto* table = d->findChild<QTableView*>("MSFGrid");
    table->setFocus();
    table->setCurrentIndex(table->model()->index(2, 1));
    QTest::keyClicks(table, "2.5");
    EXPECT_EQ(Cell(d, 2, 1), "2.5");
    EXPECT_FLOAT_EQ(d->ReadClassTable()[1].lower, 2.5F);
    table->setCurrentIndex(table->model()->index(2, 3));
    QTest::keyClicks(table, "7");
    EXPECT_EQ(Cell(d, 2, 3), "");
    services.Colors->Answers.push_back(QColor(0, 0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(d->ReadClassTable()[1].colour, amodel::ClassRgb(1, 0, 0));
    EXPECT_EQ(platform::ValueOfColor(platform::BackColor(d->findChild<QWidget*>("C_color(0)"))),
        0xFFFF00);
    d->C_cncl_Click();
    EXPECT_FALSE(d->isVisible());
}

// OK colours the shown layer or every layer (layer 0 too) and writes "class.am"; the next
// showing keeps the table, and a new map window reads it back.
TEST_F(ClassProfileTest, OkForTheShownLayerOrAllLayers)
{
    ASSERT_TRUE(OpenWithRun());
    grid->SelectLayer(2);
    window->TakeVal3(2);
    F_Aclass* d = OpenClasses();
    ASSERT_TRUE(d);
    d->C_calcMinMax_Click();
    // Every record of layers 0..5 counts, inactive ones too.
    const auto before = Records();
    float lo = 1E37F, hi = -1E37F;
    for (const auto& r : before) {
        lo = std::min(lo, r.Value);
        hi = std::max(hi, r.Value);
    }
    EXPECT_EQ(quick::BoxValue(d->findChild<QLineEdit*>("T_Min")->text().toStdString()), lo);
    EXPECT_FLOAT_EQ(static_cast<float>(
                        quick::BoxValue(d->findChild<QLineEdit*>("T_Max")->text().toStdString())),
        hi);
    // In head mode the range is that of the head Ho - s.
    const auto boxValue = [d](const char* name) {
        return static_cast<float>(
            quick::BoxValue(d->findChild<QLineEdit*>(name)->text().toStdString()));
    };
    grid->findChild<QRadioButton*>("Op_param(0)")->click();
    d->C_calcMinMax_Click();
    EXPECT_FLOAT_EQ(boxValue("T_Max"), window->Model().InitialHead - lo);
    grid->findChild<QRadioButton*>("Op_param(1)")->click();
    d->C_calcMinMax_Click();
    SetBox(d, "T_interval", QString::number((hi - lo) / 4));
    d->C_EnterClass_Click();
    ASSERT_EQ(d->ClassCount(), 4);
    const auto classes = d->ReadClassTable();
    struct Case
    {
        bool all;
        int first, last;
    };
    for (const Case c : { Case { false, 2, 2 }, Case { true, 0, 5 } }) {
        const auto start = Records();
        auto* all = d->findChild<QCheckBox*>("Ch_alltime");
        all->setChecked(c.all);
        d->C_OK_Click();
        EXPECT_FALSE(d->isVisible());
        const auto after = Records();
        ASSERT_EQ(after.size(), start.size());
        for (size_t k = 0; k < after.size(); ++k) {
            const int layer = static_cast<int>(k / 12);
            uint32_t want = start[k].Colour;
            if (layer >= c.first && layer <= c.last)
                if (const auto colour = amodel::ClassColour(classes, start[k].Value, false, 0))
                    want = static_cast<uint32_t>(*colour);
            EXPECT_EQ(after[k].Colour, want) << c.all << " record " << k;
        }
        if (c.all) { // layer 0 holds the activity mask: every block there takes a colour
            EXPECT_NE(after[0].Colour, before[0].Colour);
        }
        d = OpenClasses();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ClassCount(), 4); // kept between showings
    }
    ASSERT_TRUE(std::filesystem::exists(fixture.model.path() + "class.am"));
    const amodel::ClassSettings saved
        = amodel::ReadClassFile(fixture.model.Read("class.am"), "class.am", {});
    EXPECT_EQ(saved.rows.size(), 4u);
    EXPECT_TRUE(saved.allTimes);
    EXPECT_EQ(saved.rows[1].colour, classes[1].colour);
    // A file without its pit line loads and keeps the pit settings; a missing one changes
    // nothing.
    const std::string text = fixture.model.Read("class.am");
    const std::string noPit = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
    fixture.model.Write("nopit.am", noPit);
    d->findChild<QCheckBox*>("Ch_SelPit")->setChecked(false);
    SetBox(d, "T_number", "7");
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { fixture.model.path() + "nopit.am", "nopit.am", 1 });
    d->C_load_Click();
    EXPECT_EQ(d->ClassCount(), 4);
    EXPECT_FALSE(d->findChild<QCheckBox*>("Ch_SelPit")->isChecked());
    d->LoadClasses(fixture.model.path() + "absent.am");
    EXPECT_EQ(d->ClassCount(), 4);
    d->C_cncl_Click();
}

// Esc is the Cancel key of the classes and the trace dialogs.
TEST_F(ClassProfileTest, EscCancelsTheClassesAndTraceDialogs)
{
    ASSERT_TRUE(OpenWithRun());
    F_Aclass* d = OpenClasses();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(d->isVisible());
    window->findChild<QAbstractButton*>("C_trace")->click();
    Settle();
    QPointer<QWidget> trace = window->window()->findChild<F_Atrace*>();
    if (!trace)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<F_Atrace*>(w))
                trace = w;
    ASSERT_TRUE(trace);
    ASSERT_TRUE(trace->isVisible());
    QTest::keyClick(trace, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(!trace || !trace->isVisible());
}

// A colour cell takes no typing, yet the keys that move and close go on from it as from any
// other cell: Tab and Backtab move the cell, Escape cancels the dialog.
TEST_F(ClassProfileTest, TheColourColumnLetsTabAndEscapeThrough)
{
    ASSERT_TRUE(OpenWithRun());
    struct Case
    {
        const char* name;
        Qt::Key key;
        int row, column; // the cell current after the key (column -1: any); row -1: dialog gone
    };
    const Case cases[] = {
        { "Tab", Qt::Key_Tab, 3, -1 }, // on to the next row: the colour cell ends its row
        { "Backtab", Qt::Key_Backtab, 2, 2 },
        { "Escape", Qt::Key_Escape, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F_Aclass* d = OpenClasses();
        ASSERT_TRUE(d && d->isVisible());
        auto* table = d->findChild<QTableView*>("MSFGrid");
        table->setFocus();
        table->setCurrentIndex(table->model()->index(2, 3));
        QTest::keyClick(table, c.key);
        Settle();
        if (c.row < 0) {
            EXPECT_FALSE(d->isVisible());
            continue;
        }
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(table->currentIndex().row(), c.row);
        if (c.column >= 0) {
            EXPECT_EQ(table->currentIndex().column(), c.column);
        }
        d->C_cncl_Click();
    }
}

// However the dialog goes (Enter, OK, Escape, Cancel), the map's plane has the keys again: Right
// and Left move the selected block.
TEST_F(ClassProfileTest, TheArrowsMoveTheBlockAgainOnceTheDialogGoes)
{
    ASSERT_TRUE(OpenWithRun());
    auto* ix = window->findChild<QLineEdit*>("T_nx");
    ASSERT_TRUE(ix);
    const auto pressed = [](const char* name) {
        return [name](F_Aclass* d) { d->findChild<QPushButton*>(name)->click(); };
    };
    const auto typed = [](Qt::Key key) {
        return
            [key](F_Aclass* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, key); };
    };
    const std::pair<const char*, std::function<void(F_Aclass*)>> ways[] = {
        { "Enter", typed(Qt::Key_Return) },
        { "OK", pressed("C_OK") },
        { "Escape", typed(Qt::Key_Escape) },
        { "Cancel", pressed("C_cncl") },
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        ix->setText(QStringLiteral("2"));
        emit ix->editingFinished();
        window->Plane()->setFocus();
        Settle();
        F_Aclass* d = OpenClasses();
        ASSERT_TRUE(d && d->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        leave(d);
        Settle();
        ASSERT_FALSE(d->isVisible());
        // The control the map's window gives the keys to (offscreen no window is made active
        // when the dialog goes).
        QWidget* keys = window->window()->focusWidget();
        ASSERT_TRUE(keys);
        QTest::keyClick(keys, Qt::Key_Right);
        EXPECT_EQ(ix->text(), "3") << "Right went to " << keys->objectName().toStdString();
        QTest::keyClick(keys, Qt::Key_Left);
        EXPECT_EQ(ix->text(), "2");
    }
}

// The dialog is only hidden between openings: each one starts in the class table, never on the
// button it was left by, so a digit typed at once goes into the table's cell and Space presses
// nothing.
TEST_F(ClassProfileTest, EachOpeningStartsInTheClassTable)
{
    GiveEveryWindowItsOpeningFocus(); // as the program does
    ASSERT_TRUE(OpenWithRun());
    const auto byLoadAndEscape = [](F_Aclass* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("C_load"), Qt::LeftButton);
        Settle();
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
    };
    const auto byCancel = [](F_Aclass* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("C_cncl"), Qt::LeftButton);
    };
    const std::pair<const char*, std::function<void(F_Aclass*)>> ways[] = {
        { "Load..., then Escape", byLoadAndEscape },
        { "Cancel", byCancel },
    };
    F_Aclass* d = OpenClasses();
    ASSERT_TRUE(d && QTest::qWaitForWindowActive(d));
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        leave(d);
        Settle();
        ASSERT_FALSE(d->isVisible());
        const size_t asked = services.FileDialogs->Requests.size();
        d = OpenClasses();
        ASSERT_TRUE(d && QTest::qWaitForWindowActive(d));
        auto* grid = d->findChild<QTableView*>("MSFGrid");
        ASSERT_EQ(d->focusWidget(), grid);
        const QModelIndex cell = grid->currentIndex();
        ASSERT_TRUE(cell.isValid());
        const QString before = cell.data().toString();
        QTest::keyClick(grid, Qt::Key_5);
        EXPECT_NE(cell.data().toString(), before);
        EXPECT_TRUE(cell.data().toString().endsWith(QLatin1Char('5')));
        QTest::keyClick(grid, Qt::Key_Space);
        Settle();
        EXPECT_EQ(services.FileDialogs->Requests.size(), asked);
        EXPECT_TRUE(d->isVisible());
    }
    d->C_cncl_Click();
}

// A square pit: OK gives the blocks whose centre lies inside it the pit colour in every layer
// worked on, over the class colours.
TEST_F(ClassProfileTest, PitBlocksTakeThePitColour)
{
    // Side 600 around (1000, 500): the centres (750, 500) and (1250, 500) lie inside.
    fixture.model.Write("pitshape.am", " 0  1  600 \r\n 0  5 \r\n 1000  500 \r\n 255  4 \r\n");
    ASSERT_TRUE(OpenWithRun());
    F_Aclass* d = OpenClasses();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->findChild<QCheckBox*>("Ch_SelPit")->isEnabled());
    SetBox(d, "T_Min", "-1000");
    SetBox(d, "T_Max", "1000");
    SetBox(d, "T_interval", "2000");
    d->C_EnterClass_Click();
    d->C_OK_Click();
    const auto after = Records();
    const uint32_t pit = 0xC0FFFF;
    for (size_t k = 0; k < after.size(); ++k) {
        const size_t inLayer = k % 12;
        const bool inside = inLayer == 5 || inLayer == 6;
        if (inside)
            EXPECT_EQ(after[k].Colour, pit) << k;
        else
            EXPECT_NE(after[k].Colour, pit) << k;
    }
}

// The profile along the X-plot of row 2: opened from "Profile...", the result plot hides; the
// slider starts at the map's layer; at layer 0 the level lies on the static level; the wells of
// row 2 stand on the chain and the others are projected; read-out and measuring line; closing
// brings the plot back.
TEST_F(ClassProfileTest, ProfileAlongTheChain)
{
    ASSERT_TRUE(OpenWithRun());
    grid->SelectLayer(3);
    window->TakeVal3(3);
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 500);
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    auto* profile = plot->findChild<QPushButton*>("C_cross");
    EXPECT_FALSE(profile->isEnabled()); // a time series is no chain
    plot->C_xplot_Click();
    ASSERT_TRUE(profile->isEnabled());
    profile->click();
    Settle();
    QPointer<F_aCross> cross = F_aCross::Current();
    ASSERT_TRUE(cross);
    EXPECT_FALSE(plot->isVisible());
    EXPECT_EQ(cross->Chain().size(), 4u);
    EXPECT_EQ(cross->ChainLength(), 1500.0F);
    EXPECT_EQ(cross->Slider()->maximum(), 5);
    EXPECT_EQ(cross->Slider()->value(), 3);
    const amodel::ProfileLayers& layers = cross->Layers();
    EXPECT_EQ(layers.thickness, 45.0F);
    EXPECT_EQ(layers.initialHead, 50.0F);
    EXPECT_EQ(layers.layers.size(), 1u);
    const amodel::BlockFile& file = window->GridFile();
    for (int r = 1; r <= 4; ++r) {
        const float v = file.Read(amodel::GridRecordIndex(4, 3, 3, r, 2)).Value;
        EXPECT_EQ(cross->ProfileLevelDepth(r), 45.0F - (50.0F - v)) << r;
    }
    cross->Slider()->setValue(0);
    EXPECT_EQ(cross->findChild<QLineEdit*>("T_time")->text(), "0");
    for (int r = 1; r <= 4; ++r)
        EXPECT_NEAR(*cross->ProfileLevelDepth(r), -5.0F, 1E-6) << r;
    // Row 2 spans y 333.3..666.7: wells 2w (700, 500) and 3w (900, 400) stand in block (2, 2);
    // 1w (500, 300) lies below the row on the border x = 500 of columns 1 and 2, and is
    // projected along x into the first of them in chain order.
    std::vector<std::pair<int, bool>> drawn;
    for (const auto& w : cross->DrawnWells())
        drawn.emplace_back(w.place.row, w.place.projected);
    EXPECT_EQ(
        drawn, (std::vector<std::pair<int, bool>> { { 1, true }, { 2, false }, { 2, false } }));
    EXPECT_EQ(cross->DrawnWells()[0].place.offset, -250.0F);
    // Without projection only the wells on the chain are drawn; observation wells on request.
    cross->findChild<QCheckBox*>("Ch_Projection")->click();
    EXPECT_FALSE(cross->findChild<QRadioButton*>("Op_projection(1)")->isEnabled());
    ASSERT_EQ(cross->DrawnWells().size(), 2u);
    cross->findChild<QCheckBox*>("Ch_Show_ow")->click();
    ASSERT_EQ(cross->DrawnWells().size(), 3u);
    EXPECT_EQ(cross->DrawnWells()[2].kind, 0);
    // The read-out at depth 5: head 40 and drawdown 10.
    cross->P_cross_MouseMove(0, 0, 100, 5);
    EXPECT_EQ(
        cross->findChild<QLabel*>("L_coord")->text(), "X =  100,  Z =  5,  h =  40,  s =  10");
    // The measuring line: the distance window measures in Z; dragging moves the second end.
    cross->C_distance_Click();
    auto* dist = cross->findChild<F_Adist*>();
    ASSERT_TRUE(dist);
    EXPECT_EQ(dist->VerticalCaption(), "Z");
    auto& line = cross->Picture()->LineNamed("Line_dist");
    EXPECT_TRUE(line.Visible());
    cross->P_cross_MouseMove(amodel::RightButton, 0, 1200, 30);
    EXPECT_EQ(line.X2(), 1200.0);
    EXPECT_EQ(dist->T_xy(4)->text(), "30");
    dist->close();
    Settle();
    EXPECT_FALSE(line.Visible());
    cross->C_cncl_Click();
    Settle();
    EXPECT_FALSE(cross);
    EXPECT_TRUE(plot->isVisible());
}

// Without "well.am" and "layer.am" the profile draws the model's thickness and static level
// with no layers and no wells.
TEST_F(ClassProfileTest, ProfileWithoutWellAndLayerFiles)
{
    ASSERT_TRUE(OpenWithRun());
    window->P_Plane_MouseDown(amodel::LeftButton, 0, 1200, 500);
    window->findChild<QAbstractButton*>("C_graph")->click();
    Settle();
    QPointer<F_aplot> plot = F_aplot::OpenFor(window);
    ASSERT_TRUE(plot);
    plot->C_xplot_Click();
    std::filesystem::remove(fixture.model.path() + "well.am");
    std::filesystem::remove(fixture.model.path() + "layer.am");
    plot->C_cross_Click();
    Settle();
    F_aCross* cross = F_aCross::Current();
    ASSERT_TRUE(cross);
    EXPECT_TRUE(cross->Layers().layers.empty());
    EXPECT_EQ(cross->Layers().thickness, static_cast<float>(window->Model().ModelThickness));
    EXPECT_EQ(cross->Layers().initialHead, window->Model().InitialHead);
    EXPECT_TRUE(cross->DrawnWells().empty());
    EXPECT_TRUE(cross->ProfileLevelDepth(1).has_value());
}

} // namespace
