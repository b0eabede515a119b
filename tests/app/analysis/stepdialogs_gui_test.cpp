// The rate-step window, the parameter calculation dialog and the data correction dialog on the
// offscreen platform, with recorded message boxes and file dialogs.
#include "app/analysis/f_calcb.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_stepdq.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "core/testdata/loader.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Drives the three dialogs through their real widgets, looked up by object name, and compares what
// the boxes and grids show with what has reached the application session. That session is shared
// by the dialogs, the helpers and the tests, so the fixture replaces it before each test and
// points its folders at temporary ones. A test fills the session first, opens a dialog, lets
// events settle, then edits and checks. Many checks turn on when an edit moves from widget to
// session: on Return, on leaving a box, on switching wells or on closing.
Session& S() { return platform::AppSession(); }

// Delivers the focus-out event straight to the box, so its leave handler runs before this returns
// and the real focus does not have to move.
void Leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// The widget type defaults to a line edit, so only other kinds have to be spelled out. A name that
// is not found is recorded as a test failure that quotes it, and the null pointer is still
// returned.
template <typename W = QLineEdit> W* Get(QWidget* form, const char* name)
{
    W* w = form->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A variable-rate test of `pumps` pumping wells and two observation wells, times 1..4 days.
void MakeTest(int pumps, int obs = 2)
{
    // Arrays of the session count from 1, hence the loops from 1 up to and including the count.
    TestData& t = S().Test;
    t.PumpCount = static_cast<int16_t>(pumps);
    t.ObsCount = static_cast<int16_t>(obs);
    t.TimeCount = 4;
    t.Times.Redim(4);
    for (int j = 1; j <= 4; ++j)
        t.Times(j) = static_cast<float>(j);
    t.RateKind = "Var";
    t.PumpNames.Redim(pumps);
    t.PumpNamesShown.Redim(pumps);
    t.Rates.Redim(pumps);
    t.PumpStartTimes.Redim(pumps);
    t.ConstHeadDrawdowns.Redim(pumps);
    t.RateTable.Redim(pumps, 4);
    t.RateStepCounts.Redim(pumps);
    // Only one step per well fits here; a test that fills more by hand must redimension both step
    // tables, as DataCorrection does.
    t.RateStepRates.Redim(pumps, 1);
    t.RateStepEnds.Redim(pumps, 1);
    for (int i = 1; i <= pumps; ++i) {
        t.PumpNames(i) = t.PumpNamesShown(i) = "P" + std::to_string(i);
        // Rates differ from well to well (100, 200, 300), so a value written to the wrong well
        // shows.
        t.Rates(i) = 100.0f * static_cast<float>(i);
    }
    t.ObsNames.Redim(obs);
    t.ObsNamesShown.Redim(obs);
    t.EndDrawdowns.Redim(obs);
    for (int o = 1; o <= obs; ++o)
        t.ObsNames(o) = t.ObsNamesShown(o) = "O" + std::to_string(o);
    for (auto* a : { &t.PumpBoundDist, &t.PumpBoundDist2, &t.PumpScreenDepth, &t.PumpScreenLength })
        a->Redim(pumps);
    for (auto* a : { &t.ObsBoundDist, &t.ObsBoundDist2, &t.ObsScreenDepth, &t.ObsScreenLength })
        a->Redim(obs);
    // One list holds the radii of both kinds of well, pumping wells first: with three pumping
    // wells, the second observation well is entry 5.
    t.WellRadii.Redim(pumps + obs);
    t.Distances.Redim(pumps, obs);
    t.VerticalOffsets.Redim(pumps, obs);
}

// Gives each test a fresh session, two temporary folders and a shown main window, and removes
// dialogs that a test left open.
class StepDialogsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The session outlives a single test, so whatever the previous one stored has to go before
        // the folders are set.
        S() = Session {};
        S().Folders.AppFolder = app.path();
        S().Folders.TestFolder = test.path();
        S().Analysis.PlotName = "Q - t";
        window.setCentralWidget(new QWidget);
        window.show();
        platform::SetMainWindow(&window);
    }
    void TearDown() override
    {
        // A test may end, or stop at a failed ASSERT, with its dialog still open; the step window
        // is reached through its own Current() and the other two through the list of top-level
        // widgets.
        if (F_stepdq* f = F_stepdq::Current())
            delete f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<F_calcB*>(w) || qobject_cast<F_corct*>(w))
                delete w;
        SetMainWindowEnabled(true);
        // The window is a member and dies with the fixture, so the platform must not keep its
        // address.
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }

    // Steps of well 1: (1, 10), (2, 20), (3, 30); well 2: (4, 50); stored in "dqstep.at".
    F_stepdq* OpenSteps()
    {
        MakeTest(2);
        // Each well has a block: the number of steps, then one line per step with the rate before
        // the end time, the reverse of the pairs that Steps() returns.
        test.Write("dqstep.at", "3\r\n10 1\r\n20 2\r\n30 3\r\n1\r\n50 4\r\n");
        // Well 1 holds no steps before the load, so those checked later come from the file.
        S().Test.RateStepCounts(1) = 0;
        LoadRateSteps(S());
        F_stepdq* f = F_stepdq::Open({}, &window);
        Settle();
        return f;
    }
    // Grid row 0 is the header, so step k is in row k; column 0 holds its number, column 1 its end
    // time and column 2 its rate.
    static QString Cell(F_stepdq* f, int row, int column)
    {
        return Get<QTableWidget>(f, "MSFGrid")->item(row, column)->text();
    }
    // Reads the session's lists and not the grid, as (end time, rate). Comparing it with Cell()
    // shows whether an edit has been stored yet.
    static std::vector<std::pair<float, float>> Steps(int well)
    {
        std::vector<std::pair<float, float>> out;
        for (int k = 1; k <= S().Test.RateStepCounts(well); ++k)
            out.emplace_back(S().Test.RateStepEnds(well, k), S().Test.RateStepRates(well, k));
        return out;
    }

    platform::RecordingServices services;
    TempFolder app;
    TempFolder test;
    QMainWindow window;
};

using StepList = std::vector<std::pair<float, float>>;

} // namespace

TEST_F(StepDialogsTest, StepCountInsertsAndRemovesAtTheCurrentRow)
{
    F_stepdq* f = OpenSteps();
    ASSERT_EQ(Get<QComboBox>(f, "Cmb_well")->count(), 2);
    EXPECT_EQ(Get(f, "T_number")->text(), "3");
    EXPECT_EQ(Cell(f, 3, 2), "30");
    auto* grid = Get<QTableWidget>(f, "MSFGrid");
    // The current row decides where a step is inserted or removed, so it is set before the count
    // changes.
    grid->setCurrentCell(2, 1);
    Get(f, "T_number")->setText("4");
    // The new count takes effect on Return. Going from 3 to 4 puts a zero step in row 2 and moves
    // (2, 20) down to row 3; with the header that makes five rows.
    QTest::keyClick(Get(f, "T_number"), Qt::Key_Return);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(Steps(1), (StepList { { 1, 10 }, { 0, 0 }, { 2, 20 }, { 3, 30 } }));
    EXPECT_EQ(Cell(f, 2, 1), "0");
    EXPECT_EQ(Cell(f, 4, 0), "4");
    // Going back to 3 takes out the row that was inserted, not the last one, so the original steps
    // return.
    Get(f, "T_number")->setText("3");
    QTest::keyClick(Get(f, "T_number"), Qt::Key_Return);
    EXPECT_EQ(Steps(1), (StepList { { 1, 10 }, { 2, 20 }, { 3, 30 } }));
    EXPECT_EQ(Cell(f, 2, 2), "20");
    // Another well and back: the edits went into the lists on the switch.
    grid->item(1, 2)->setText("15");
    auto* well = Get<QComboBox>(f, "Cmb_well");
    well->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit well->activated(1);
    EXPECT_EQ(Cell(f, 1, 2), "50");
    EXPECT_EQ(S().Test.RateStepRates(1, 1), 15.0f);
}

TEST_F(StepDialogsTest, LoadTakesOneBlockOrChangesNothing)
{
    F_stepdq* f = OpenSteps();
    // One block only, with numbers lacking a leading zero: rate 7 until .5, then rate 1.5's
    // partner 8.
    test.Write("one.at", " 2 \r\n 7  .5\r\n 8  1.5\r\n");
    // The second step has no time, so reading fails after a good first line; nothing of that first
    // line may reach the steps.
    test.Write("short.at", " 2 \r\n 7  .5\r\n 8\r\n");
    // T_nload takes the number of the well's block in the file. The answer is queued before the
    // click because the file dialog is asked for during it.
    auto load = [&](const char* file, const char* number) {
        Get(f, "T_nload")->setText(QString::fromLatin1(number));
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { test.path() + file, file, 1 });
        Get<QPushButton>(f, "C_load")->click();
    };
    load("one.at", "2");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "Number of pumping wells in file < 2");
    EXPECT_EQ(services.Messages->Messages[0].Icon, platform::MessageIcon::Warning);
    load("short.at", "1");
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_NE(services.Messages->Messages[1].Shown().find("short.at"), std::string::npos);
    // Checked after both failed loads: the wrong block number and the incomplete block each leave
    // the three steps as they were.
    EXPECT_EQ(Steps(1), (StepList { { 1, 10 }, { 2, 20 }, { 3, 30 } }));
    EXPECT_EQ(services.FileDialogs->Requests[0].Dialog.Filter.English, "dqstep.at|dqstep.at");
    load("one.at", "1");
    EXPECT_EQ(Steps(1), (StepList { { .5f, 7 }, { 1.5f, 8 } }));
    EXPECT_EQ(Get(f, "T_number")->text(), "2");
    EXPECT_EQ(Cell(f, 2, 1), "1.5");
}

TEST_F(StepDialogsTest, CancelRestoresAndOkSaves)
{
    F_stepdq* f = OpenSteps();
    Get(f, "T_number")->setText("1");
    QTest::keyClick(Get(f, "T_number"), Qt::Key_Return);
    // The reduced count is already in the session before Cancel, so Cancel has to put the old
    // steps back and not merely drop the grid.
    EXPECT_EQ(S().Test.RateStepCounts(1), 1);
    Get<QPushButton>(f, "C_cncl")->click();
    Settle();
    EXPECT_EQ(F_stepdq::Current(), nullptr);
    EXPECT_EQ(Steps(1), (StepList { { 1, 10 }, { 2, 20 }, { 3, 30 } }));

    f = F_stepdq::Open({}, &window);
    Get<QTableWidget>(f, "MSFGrid")->item(3, 2)->setText("35");
    Get<QPushButton>(f, "C_OK")->click();
    Settle();
    // The whole file is rewritten, well 2's unchanged block included, with the rate still ahead of
    // the time.
    EXPECT_EQ(test.Read("dqstep.at"), " 3 \r\n 10   1\r\n 20   2\r\n 35   3\r\n 1 \r\n 50   4\r\n");
    EXPECT_EQ(S().Test.RateStepRates(1, 3), 35.0f);
}

TEST_F(StepDialogsTest, AutoAndAWellWithoutSteps)
{
    F_stepdq* f = OpenSteps();
    TestData& t = S().Test;
    // The rate changes between times 2 and 3, so the first step ends halfway, at 2.5, and the
    // second at the last time, 4.
    const float rates[] = { 100, 100, 200, 200 };
    for (int j = 1; j <= 4; ++j) {
        t.RateTable(1, j) = rates[j - 1];
        t.RateTable(2, j) = MissingValue;
    }
    Get<QPushButton>(f, "C_auto")->click();
    EXPECT_EQ(Get(f, "T_number")->text(), "2");
    EXPECT_EQ(Cell(f, 1, 1), "2.5");
    EXPECT_EQ(Cell(f, 2, 2), "200");
    EXPECT_EQ(t.RateStepCounts(1), 3); // the lists take the steps when the table is stored
    auto* well = Get<QComboBox>(f, "Cmb_well");
    well->setCurrentIndex(1);
    emit well->activated(1);
    EXPECT_EQ(Steps(1), (StepList { { 2.5f, 100 }, { 4, 200 } }));
    // Every rate of well 2 is missing: a header-only table, kept through a switch and a save.
    Get<QPushButton>(f, "C_auto")->click();
    EXPECT_EQ(Get<QTableWidget>(f, "MSFGrid")->rowCount(), 1);
    well->setCurrentIndex(0);
    emit well->activated(0);
    well->setCurrentIndex(1);
    emit well->activated(1);
    EXPECT_EQ(Get<QTableWidget>(f, "MSFGrid")->rowCount(), 1);
    EXPECT_EQ(Get(f, "T_number")->text(), "0");
    Get<QPushButton>(f, "C_save")->click();
    EXPECT_EQ(test.Read("dqstep.at"), " 2 \r\n 100   2.5\r\n 200   4\r\n 0 \r\n");
    // A step file that cannot be written is reported; the steps stay.
    S().Folders.TestFolder = "/nonexistent-folder/";
    Get<QPushButton>(f, "C_OK")->click();
    Settle();
    ASSERT_FALSE(services.Messages->Messages.empty());
    EXPECT_NE(F_stepdq::Current(), nullptr);
    EXPECT_EQ(Steps(1), (StepList { { 2.5f, 100 }, { 4, 200 } }));
}

TEST_F(StepDialogsTest, ParameterCalculation)
{
    MakeTest(1);
    S().Params.Transmissivity = 100;
    S().Params.AquitardConductivity = .01f;
    // The expected numbers follow from these inputs: B = sqrt(100 * 10 / .01) = 316.2 and a = 100
    // / .001 = 100000.
    S().Params.Storativity = .001f;
    S().Test.AquitardThickness = 10;
    S().Test.Thickness = 0;
    // The matching dialog that opens it holds the main window.
    QWidget matching(&window, Qt::Window);
    matching.show();
    HoldMainWindow(&matching);
    F_calcB::Open(false, &window);
    Settle();
    F_calcB* f = window.findChild<F_calcB*>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(MainWindowEnabled());
    // Opening the dialog replaces the zero thickness, which the linked boxes below divide by.
    EXPECT_EQ(S().Test.Thickness, 10.0f);
    EXPECT_EQ(Get(f, "T_am")->text(), "10");
    EXPECT_EQ(Get(f, "T_B")->text().left(5), "316.2");
    // A zero conductivity would be a divisor in B, so the box shows an error text in place of a
    // number.
    Get(f, "T_k")->setText("0");
    EXPECT_EQ(Get(f, "T_B")->text(), "Error");
    Get(f, "T_k")->setText(".01");
    Get<QCheckBox>(f, "Ch_aquitard2")->click();
    // The second aquitard doubles the leakage here, which divides B by the square root of 2: 316.2
    // becomes 223.6.
    EXPECT_EQ(Get(f, "T_B")->text().left(5), "223.6");
    EXPECT_NEAR(Get(f, "T_a")->text().toDouble(), 100000, .1); // S is held in single precision

    // The linked boxes follow only what is typed.
    auto type = [&](const char* name, const char* text) {
        QLineEdit* box = Get(f, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    // Transmissivity is conductivity times thickness: 5 * 10 = 50, then 5 * 20 = 100 once the
    // thickness changes. The conductivity stays fixed.
    type("T_ak", "5");
    EXPECT_EQ(Get(f, "T_akm")->text(), "50");
    type("T_am", "20");
    EXPECT_EQ(Get(f, "T_akm")->text(), "100");
    // Specific storage is S over the thickness: 0.002 / 20 = 1e-4.
    type("T_aS", "0.002");
    EXPECT_DOUBLE_EQ(Get(f, "T_aSs")->text().toDouble(), 1e-4);
    // Typing the diffusivity works backwards: S = 100 / 1000 = .1, and from it .1 / 20 = .005.
    type("T_a", "1000");
    EXPECT_DOUBLE_EQ(Get(f, "T_aS")->text().toDouble(), .1);
    EXPECT_DOUBLE_EQ(Get(f, "T_aSs")->text().toDouble(), .005);

    Get(f, "T_rk")->setText("0.1");
    Get(f, "T_rm")->setText("1");
    Get(f, "T_mr")->setText("20");
    EXPECT_EQ(Get(f, "T_dL")->text().left(5), "103.3");
    EXPECT_EQ(Get(f, "T_dL2")->text(), "50");
    // Only T_dL depends on this width; T_dL2 keeps its value while the other shows the error.
    Get(f, "T_rwidth")->setText("9600");
    EXPECT_EQ(Get(f, "T_dL")->text(), "Error");
    EXPECT_EQ(Get(f, "T_dL2")->text(), "50");

    const QString shape = Get(f, "T_SF")->text();
    Get<QCheckBox>(f, "Ch_modifSF")->click();
    // Ticking the box divides the shape factor by 2 pi, and unticking it multiplies it back,
    // within the rounding of the shown text.
    EXPECT_NEAR(Get(f, "T_SF")->text().toDouble(), shape.toDouble() / 6.28318530717958, 1e-4);
    Get<QCheckBox>(f, "Ch_modifSF")->click();
    EXPECT_NEAR(Get(f, "T_SF")->text().toDouble(), shape.toDouble(), 1e-4);
    QTest::mouseClick(f->findChild<QWidget*>("Pic_shapeF(0)"), Qt::LeftButton);
    EXPECT_EQ(S().Analysis.ShapeFactorCase, 0);
    EXPECT_EQ(f->findChild<QGroupBox*>("Fr_shapeF(0)")->title(), "Selected");

    Get<QPushButton>(f, "C_close")->click();
    Settle();
    // Closing stores the boxes: this is the S that followed from the typed diffusivity, not the
    // 0.002 typed before it.
    EXPECT_FLOAT_EQ(S().Params.Storativity, .1f);
    EXPECT_FLOAT_EQ(S().Params.AquitardConductivity, .01f);
    EXPECT_TRUE(std::filesystem::exists(app.path() + "param.at"));
    EXPECT_FALSE(MainWindowEnabled()); // the matching dialog enables it when it closes
}

TEST_F(StepDialogsTest, DataCorrection)
{
    MakeTest(3);
    TestData& t = S().Test;
    t.StripWidth = 500;
    // Two steps per well with only the second filled, so the checks below can tell that edits
    // reach the first step and leave the second alone.
    t.RateStepRates.Redim(3, 2);
    t.RateStepEnds.Redim(3, 2);
    for (int i = 1; i <= 3; ++i) {
        t.RateStepCounts(i) = 2;
        t.RateStepRates(i, 2) = 7;
        t.RateStepEnds(i, 2) = 4;
    }
    F_corct* f = F_corct::Open("Menu");
    Settle();
    EXPECT_FALSE(MainWindowEnabled());
    // It opens in its first box, the aquifer's thickness, not the angle list below the boxes.
    EXPECT_EQ(OpeningControl(f), Get(f, "T_thick"));
    // The list names all wells, three pumping and two observation.
    EXPECT_EQ(Get<QComboBox>(f, "Cmb_well")->count(), 5);
    // Typed text, text shown after leaving, stored count: 0 is raised to 2, -7.6 loses its sign
    // and fraction, and 12000 becomes 20.
    const std::tuple<const char*, const char*, int> reflections[]
        = { { "0", "2", 2 }, { "-7.6", " 7", 7 }, { "12000", "20", 20 } };
    for (const auto& [typed, shown, stored] : reflections) {
        Get(f, "T_notr")->setText(QString::fromLatin1(typed));
        Leave(Get(f, "T_notr"));
        EXPECT_EQ(Get(f, "T_notr")->text(), shown);
        EXPECT_EQ(t.ReflectionCount, stored);
    }
    // A comma is accepted as the decimal separator.
    Get(f, "T_thick")->setText("1,5");
    Leave(Get(f, "T_thick"));
    EXPECT_EQ(t.Thickness, 1.5f);
    // An empty box stores nothing, so the earlier width of 500 stays.
    Get(f, "T_width")->setText("");
    Leave(Get(f, "T_width"));
    EXPECT_EQ(t.StripWidth, 500.0f);
    // The pumping duration also becomes the end of the first step of every pumping well; the
    // second step still ends at 4.
    Get(f, "T_tmax")->setText("2");
    Leave(Get(f, "T_tmax"));
    EXPECT_EQ(t.PumpDuration, 2.0f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t.RateStepEnds(i, 1), 2.0f);
        EXPECT_EQ(t.RateStepEnds(i, 2), 4.0f);
    }
    auto* pump = Get<QComboBox>(f, "Cmb_pumpwell");
    pump->setCurrentIndex(1);
    emit pump->activated(1);
    // The rate goes to the chosen well and to its first step only. List index 1 is well 2, since
    // the list counts from 0 and the arrays from 1.
    Get(f, "T_rate")->setText("250");
    Leave(Get(f, "T_rate"));
    EXPECT_EQ(t.Rates(2), 250.0f);
    EXPECT_EQ(t.RateStepRates(2, 1), 250.0f);
    EXPECT_EQ(t.RateStepRates(2, 2), 7.0f);
    auto* well = Get<QComboBox>(f, "Cmb_well");
    well->setCurrentIndex(4);
    emit well->activated(4);
    Get(f, "T_radius")->setText(".2");
    Leave(Get(f, "T_radius"));
    EXPECT_EQ(t.WellRadii(5), .2f);
    // The blank angle is 0; on closing, the wedge of "Theis-I^II" snaps an unusable angle.
    auto* angle = Get<QComboBox>(f, "Cmb_nAngle");
    angle->setCurrentIndex(0);
    emit angle->activated(0);
    EXPECT_EQ(t.WedgeAngle, 0.0f);
    angle->setCurrentIndex(angle->findText("4"));
    emit angle->activated(angle->currentIndex());
    EXPECT_EQ(t.WedgeAngle, 4.0f);
    // Set only now, so that the angle of 4 was stored unchanged above and becomes 5 when OK closes
    // the dialog.
    S().Analysis.SchemeKey = "Theis-I^II";
    // OK writes what the box with the focus holds.
    f->activateWindow();
    // The box must be on the visible page to take the focus. A programmatic click on OK does not
    // move the focus away, so no leave event stores the text first.
    Get<QTabWidget>(f, "SSTab")->setCurrentIndex(5);
    Get(f, "T_smax")->setFocus();
    Get(f, "T_smax")->setText("0.7");
    Get<QPushButton>(f, "C_OK")->click();
    Settle();
    EXPECT_EQ(t.EndDrawdowns(1), .7f);
    EXPECT_EQ(t.WedgeAngle, 5.0f);
    EXPECT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_TRUE(std::filesystem::is_empty(test.path())); // no file written
}

TEST_F(StepDialogsTest, DataCorrectionFromMatchingAndWithoutObservationWells)
{
    MakeTest(1, 0);
    QWidget podbor;
    podbor.show();
    // Two levels of holding: the matching window holds the main one, and the correction dialog in
    // turn disables the matching window. Closing the dialog may undo only its own level.
    HoldMainWindow(&podbor);
    F_corct* f = F_corct::Open("Podbor", &podbor);
    Settle();
    EXPECT_FALSE(podbor.isEnabled());
    auto* tabs = Get<QTabWidget>(f, "SSTab");
    EXPECT_TRUE(tabs->isTabEnabled(1));
    // Without observation wells pages 2 and 5 are disabled, while page 1 stays usable.
    EXPECT_FALSE(tabs->isTabEnabled(2));
    EXPECT_FALSE(tabs->isTabEnabled(5));
    f->close();
    Settle();
    EXPECT_TRUE(podbor.isEnabled());
    EXPECT_FALSE(MainWindowEnabled());
}

TEST_F(StepDialogsTest, CursorRowsAdvanceAndStayOnTheLastAndApplyDrawsTheTable)
{
    MakeTest(2);
    test.Write("dqstep.at", "3\r\n10 1\r\n20 2\r\n30 3\r\n1\r\n50 4\r\n");
    S().Test.RateStepCounts(1) = 0;
    LoadRateSteps(S());
    int drawn = 0;
    StepDialogLinks links;
    links.PlotIsRates = true;
    // Stands in for the plot and counts how often the window asks for the steps to be drawn.
    links.DrawSteps = [&drawn] { ++drawn; };
    F_stepdq* f = F_stepdq::Open(links, &window);
    Settle();
    auto* grid = Get<QTableWidget>(f, "MSFGrid");
    grid->setCurrentCell(2, 1);
    // Starting at row 2, the first write moves on to row 3; the second fills row 3 and stays
    // there, so the third replaces 3.5 with 4.5.
    const std::pair<const char*, int> writes[] = { { "2.5", 3 }, { "3.5", 3 }, { "4.5", 3 } };
    for (const auto& [time, rowAfter] : writes) {
        // Taken before the call, which moves the current row once it has written.
        const int row = grid->currentRow();
        f->WriteCursorRow(QString::fromLatin1(time), QStringLiteral("40"));
        EXPECT_EQ(Cell(f, row, 1), time);
        EXPECT_EQ(Cell(f, row, 2), "40");
        EXPECT_EQ(grid->currentRow(), rowAfter);
    }
    EXPECT_EQ(Cell(f, 2, 1), "2.5");
    EXPECT_EQ(Cell(f, 3, 1), "4.5"); // the last row overwritten
    // What the plot's outline reads: the typed count, every row, the line's width.
    EXPECT_EQ(f->TypedStepCount(), 3);
    ASSERT_EQ(f->StepRows().size(), 3u);
    EXPECT_EQ(f->StepRows()[0], (std::pair<std::string, std::string> { "1", "10" }));
    EXPECT_GE(f->LineWidth(), 1);
    Get<QPushButton>(f, "C_apply")->click();
    EXPECT_EQ(drawn, 1);
}
