// The plot modes of the plot window on its own: the key dispatcher, value reading with its
// window and the data table, the plot area's keys and mouse, the free line.
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "app/plot/f_plot.h"
#include "app/plot/maintable.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/params.h"
#include "tests/app/plot/plotwindowtest.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <vector>

using namespace quelmora;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::PlotOnTableTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;
namespace keys = plot::keys;

namespace {

class PlotModesTest : public PlotOnTableTest
{
protected:
    F_plot& Open(const std::string& plotName)
    {
        platform::AppSession().Analysis.PlotName = plotName;
        PlotWindowLinks links = RecordingLinks();
        links.DirectSolutionEnabled = [this] { return directSolution; };
        links.StatusText = [this](int panel, const QString& text) { status[panel] = text; };
        links.ShowPlotChoice
            = [this](int tab) { opened.push_back("choice " + std::to_string(tab)); };
        links.ShowAxisDialog = [this](int tab) { opened.push_back("axis " + std::to_string(tab)); };
        links.ShowMatchingDialog = [this] { opened.push_back("matching"); };
        Show(links);
        plot->FillMainTable();
        plot->Hooks().StepRateKey = [this](int key, float, float) { stepRateKeys.push_back(key); };
        return *plot;
    }
    int Well() const { return plot->Frame().CurWell; }
    int Time() const { return plot->Frame().CurTime; }

    std::map<int, QString> status;
    std::vector<int> stepRateKeys;
    std::vector<std::string> opened; // windows asked for
    bool directSolution = false;
};

} // namespace

TEST_F(PlotModesTest, ValueReadingKeysOnATimePlot)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    ASSERT_EQ(p.Mode(), plot::PlotMode::ValueReading);
    EXPECT_TRUE(p.KeyPreview());
    EXPECT_EQ(menusOn, (std::vector<bool> { false }));
    EXPECT_TRUE(commands["Mv_Enter"] && commands["Mv_escape"]);
    EXPECT_FALSE(commands["Mt_line"] || commands["Tlbr_main(16)"]);
    EXPECT_EQ(Well(), 1);
    EXPECT_EQ(Time(), 1);
    EXPECT_EQ(Readout("L_s"), "0.1");
    EXPECT_EQ(Readout("L_time"), "0.01");
    EXPECT_EQ(Readout("L_x"), "-2");
    EXPECT_EQ(Readout("L_r"), "10 / 30");

    struct Step
    {
        int key;
        int well;
        int time;
    };
    const Step steps[] = {
        { keys::Left, 1, 1 }, // stops at the first time
        { keys::Right, 1, 2 }, { keys::Right, 1, 3 }, { keys::Right, 1, 4 },
        { keys::Right, 1, 4 }, // and at the last
        { keys::Up, 3, 4 }, // the list wraps from the first well to the last
        { keys::Down, 1, 4 }, // and back
        { keys::Down, 2, 4 }, { keys::Delete, 2, 4 }, // a key value reading does not use
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Well(), s.well) << s.key;
        EXPECT_EQ(Time(), s.time) << s.key;
    }
    // The cross-hair on the point, the readouts, the table cell of the point.
    EXPECT_FLOAT_EQ(static_cast<float>(p.PictG()->LineNamed("Line_v").X1()), p.Xgraph(1));
    EXPECT_FLOAT_EQ(static_cast<float>(p.PictG()->LineNamed("Line_h").Y1()), p.Ygraph(1.5f));
    EXPECT_EQ(Readout("L_r"), "20 / 15");
    auto* model = qobject_cast<plot::MainTableModel*>(table.model());
    EXPECT_EQ(model->Highlight(), std::make_pair(4, 2));
    EXPECT_EQ(table.currentIndex().row(), 4);

    // A missing value: no numbers, the cross still on the point's column.
    Key(keys::Left);
    Key(keys::Left);
    EXPECT_EQ(Readout("L_s"), "Missing data");
    EXPECT_EQ(Readout("L_y"), "Missing data");

    // "1" to "3" go to the step-rate cursor on every plot kind.
    for (int k : { keys::Digit1, keys::Digit2, keys::Digit3 })
        Key(k);
    EXPECT_EQ(stepRateKeys, (std::vector<int> { 49, 50, 51 }));
    EXPECT_EQ(Time(), 2);

    // Three pumping wells: their distances in order.
    TestData& t = platform::AppSession().Test;
    t.PumpCount = 3;
    t.Distances.Redim(3, 3);
    t.Distances(1, 2) = 10;
    t.Distances(2, 2) = 25.5f;
    t.Distances(3, 2) = 40;
    p.ShowWellDistances();
    EXPECT_EQ(Readout("L_r"), "10 / 25.5 / 40");
}

// The data table shows the current point's cell in the cross-hair's colour, never in the
// selection colour; the cell left goes back to the standard colours, whether the point moved by
// a key or by a click into the table, and Escape leaves no cell coloured or selected.
TEST_F(PlotModesTest, TheTableShowsThePointsCellInTheCrossHairsColour)
{
    F_plot& p = Open("s - lg(t)");
    table.resize(400, 300);
    table.show();
    Settle();
    const std::string standard = table.palette().color(QPalette::Base).name().toStdString();
    // The colour a cell shows on screen, left of its text.
    const auto shown = [this](int row, int column) {
        const QRect cell = table.visualRect(table.model()->index(row, column));
        return table.viewport()->grab().toImage().pixelColor(cell.left() + 1, cell.center().y());
    };
    // Red, as the cross-hair; a table with the focus tints its current cell a little.
    const auto red
        = [](const QColor& c) { return c.red() >= 200 && c.green() <= 64 && c.blue() <= 64; };
    p.Menu_Value();
    ASSERT_EQ(p.PictG()->LineNamed("Line_h").BorderColor(), QColor(255, 0, 0));
    struct Step
    {
        const char* how;
        std::function<void()> act;
        int row, column; // the point's cell afterwards
    };
    const Step steps[] = {
        { "opening", [] {}, 1, 1 },
        { "Right", [this] { Key(keys::Right); }, 2, 1 },
        { "Down", [this] { Key(keys::Down); }, 2, 2 },
        { "a click into the table",
            [this] {
                const QRect cell = table.visualRect(table.model()->index(3, 3));
                QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
            },
            3, 3 },
        { "the table refilled", [this] { plot->FillMainTable(); }, 3, 3 },
    };
    int row = -1, column = -1;
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(std::make_pair(Time(), Well()), std::make_pair(s.row, s.column)) << s.how;
        const QColor point = shown(s.row, s.column);
        EXPECT_TRUE(red(point)) << s.how << ": " << point.name().toStdString();
        if (row > 0 && std::make_pair(row, column) != std::make_pair(s.row, s.column)) {
            EXPECT_EQ(shown(row, column).name().toStdString(), standard)
                << s.how << ": the cell left";
        }
        EXPECT_FALSE(table.selectionModel()->hasSelection()) << s.how;
        row = s.row;
        column = s.column;
    }
    QTest::keyClick(p.PictG(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(shown(row, column).name().toStdString(), standard);
    EXPECT_FALSE(table.selectionModel()->hasSelection());
}

TEST_F(PlotModesTest, DistancePlotsTurnTheArrowsAndSkipTimesNotShown)
{
    F_plot& p = Open("s - lg(r)");
    p.Menu_Value();
    EXPECT_EQ(Time(), 1) << "the first shown time";
    const int ups[] = { 3, 4, 1, 3 }; // time 2 is not shown
    for (int expected : ups) {
        int key = keys::Up;
        p.KeyDown(key, 0);
        EXPECT_EQ(key, keys::Right);
        EXPECT_EQ(Time(), expected);
    }
    Key(keys::Down);
    EXPECT_EQ(Time(), 1) << "Down steps back over time 2";
    Key(keys::Right);
    EXPECT_EQ(Well(), 2) << "Right walks the well list";
    Key(keys::Left);
    Key(keys::Left);
    EXPECT_EQ(Well(), 3);

    // Ctrl+End switches the current well's points only, and the point stays.
    const auto flagsBefore = platform::AppSession().Test.PointFlags;
    Key(keys::Right);
    EXPECT_EQ(Well(), 1);
    p.PictG_KeyDown(keys::End, plot::CtrlKey);
    const TestData& t = platform::AppSession().Test;
    EXPECT_EQ(Well(), 1);
    EXPECT_EQ(Time(), 1);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(t.PointFlags(1, j), 0) << j;
        EXPECT_EQ(t.PointFlags(2, j), flagsBefore(2, j)) << j;
        EXPECT_EQ(t.PointFlags(3, j), flagsBefore(3, j)) << j;
    }

    // A click picks the shown well nearest in distance; a tie keeps the lower index.
    platform::AppSession().Test.Distances(1, 3) = 10;
    Key(keys::Right);
    EXPECT_EQ(Well(), 2);
    p.PictG_MouseDown(1, 0, p.Xgraph(1.0f), p.Ygraph(1.0f));
    EXPECT_EQ(Well(), 1);
    p.PictG_MouseDown(1, 0, p.Xgraph(1.25f), p.Ygraph(1.0f));
    EXPECT_EQ(Well(), 2) << "lg 20 = 1.3";
}

TEST_F(PlotModesTest, ShiftShowsTheTheoreticalValueOnlyWithDirectSolution)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    Key(keys::Right, plot::ShiftKey);
    EXPECT_FLOAT_EQ(p.CrossY, 0.5f) << "the measured value";
    directSolution = true;
    Key(keys::Right, plot::ShiftKey);
    float x = p.CrossX;
    const float theory = schema::TheoreticalValue(platform::AppSession(), 1, x);
    EXPECT_FLOAT_EQ(p.CrossY, theory);
    EXPECT_NE(p.CrossY, 1.0f);
    Key(keys::Refresh);
    EXPECT_FLOAT_EQ(p.CrossY, 1.0f) << "without Shift the measured value again";
}

// A strip 1000 m wide between constant heads with 5 reflections: late in the test the image sum
// needs more, and the theoretical reading there has no value. It reads "--", never the invalid
// value as a number, and the user is told why, in the interface language: on the Y readout every
// time, in a message once in a value reading while the reason holds.
TEST_F(PlotModesTest, ATheoreticalReadingWithoutAValueIsToldOnce)
{
    Session& s = platform::AppSession();
    s.Analysis.SchemeKey = "Theis-I-I";
    s.Test.StripWidth = 1000.0f;
    for (int w = 1; w <= s.Test.PumpCount; ++w)
        s.Test.PumpBoundDist(w) = 500.0f;
    for (int o = 1; o <= s.Test.ObsCount; ++o)
        s.Test.ObsBoundDist(o) = 500.0f;
    s.Test.ReflectionCount = 5;
    s.IsEnglish = false;
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    directSolution = true;
    for (int k = 0; k < 4; ++k)
        Key(keys::Right, plot::ShiftKey); // to the last time, and once more on it
    ASSERT_EQ(Time(), 4);
    EXPECT_EQ(p.CrossY, InvalidPoint);
    EXPECT_EQ(Readout("L_y"), "--");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto m = services.Messages->Messages[0];
    EXPECT_FALSE(m.English);
    EXPECT_EQ(m.Text.English.rfind("The theoretical value at t = 10 has none (Theis-I-I: 5 "
                                   "reflections cut the image sum short at this time; ",
                  0),
        0u)
        << m.Text.English;
    EXPECT_EQ(m.Text.Russian.rfind("Теоретическое значение при t = 10 не получено (Theis-I-I: "
                                   "при 5 отражениях",
                  0),
        0u)
        << m.Text.Russian;
    const auto reason
        = [&p] { return p.ValueWindow()->findChild<QLabel*>("L_y")->toolTip().toStdString(); };
    EXPECT_EQ(reason(), m.Text.Russian);
    // Away and back to the point, in either language, and in a new value reading: the readout
    // says why each time, the message comes once more with the new reading only.
    const struct
    {
        const char* step;
        bool english;
        bool again;
        size_t messages;
    } steps[] = {
        { "back to the point", false, false, 1 },
        { "after a language switch", true, false, 1 },
        { "in a new value reading", true, true, 2 },
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.step);
        s.IsEnglish = c.english;
        if (c.again) {
            p.Menu_Value();
            for (int k = 0; k < 4; ++k)
                Key(keys::Right, plot::ShiftKey);
        } else {
            Key(keys::Left);
            EXPECT_EQ(reason(), "") << "a measured value has no reason";
            Key(keys::Right, plot::ShiftKey);
        }
        ASSERT_EQ(Time(), 4);
        EXPECT_EQ(Readout("L_y"), "--");
        EXPECT_EQ(reason(), c.english ? m.Text.English : m.Text.Russian);
        EXPECT_EQ(services.Messages->Messages.size(), c.messages);
    }
}

TEST_F(PlotModesTest, EscapeEndsValueReadingFromThePlotAndFromTheValueWindow)
{
    F_plot& p = Open("s - lg(t)");
    for (int way = 0; way < 2; ++way) {
        commands.clear();
        p.Menu_Value();
        ASSERT_TRUE(p.ValueWindow());
        Key(keys::Right);
        if (way == 0)
            QTest::keyClick(p.PictG(), Qt::Key_Escape);
        else
            QTest::keyClick(p.ValueWindow(), Qt::Key_Escape);
        Settle();
        EXPECT_EQ(p.Mode(), plot::PlotMode::None) << way;
        EXPECT_FALSE(p.KeyPreview());
        EXPECT_FALSE(p.ValueWindow());
        EXPECT_TRUE(commands["Mt_line"] && commands["Tlbr_main(16)"]);
        EXPECT_FALSE(commands["Mv_Enter"] || commands["Mv_escape"]);
        EXPECT_EQ(menusOn.back(), true);
        EXPECT_EQ(qobject_cast<plot::MainTableModel*>(table.model())->Highlight().first, -1);
    }
    // With no mode on, Enter and Esc change nothing and the keys reach no mode.
    const QImage before = p.PictG()->Image();
    const size_t calls = menusOn.size();
    p.PressEnterSavePlot();
    p.PressEscSavePlot();
    QTest::keyClick(p.PictG(), Qt::Key_Right);
    EXPECT_EQ(p.PictG()->Image(), before);
    EXPECT_EQ(menusOn.size(), calls);
    EXPECT_EQ(Time(), 2);
}

// A well chosen by a click in the Value window's list hands the keys back to the plot, every
// click, also one on the well already current: the next arrow walks the chosen well's points, not
// the list.
TEST_F(PlotModesTest, AWellClickedInTheValueWindowGivesTheKeysBackToThePlot)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    F_value* value = p.ValueWindow();
    ASSERT_TRUE(value && value->Lst_grcurve->count() >= 2);
    QListWidget* list = value->Lst_grcurve;
    // The well current as the mode starts, another one, that one again.
    ASSERT_EQ(list->currentRow(), 0);
    for (const int row : { 0, 1, 1 }) {
        SCOPED_TRACE(row);
        // The window manager makes the Value window active on the click, as the button goes
        // down.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        value->activateWindow();
        QApplication::setActiveWindow(value);
        Settle();
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        Settle();
        EXPECT_EQ(Well(), row + 1);
        EXPECT_EQ(QApplication::activeWindow(), p.PictG()->window());
        EXPECT_EQ(QApplication::focusWidget(), p.PictG());
        const int time = Time();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(Well(), row + 1) << "the arrow went to the list";
        EXPECT_EQ(Time(), time + 1);
    }
}

TEST_F(PlotModesTest, KeysOfEveryClassReachTheModeFromTheKeyboard)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    QTest::keyClick(p.PictG(), Qt::Key_Right);
    EXPECT_EQ(Time(), 2);
    QTest::keyClick(p.PictG(), Qt::Key_2);
    EXPECT_EQ(stepRateKeys, (std::vector<int> { keys::Digit2 }));
    QTest::keyClick(p.PictG(), Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(stepRateKeys.size(), 1u) << "keypad 2 is no key of the modes";
    QTest::keyClick(p.PictG(), Qt::Key_Delete); // switches well 1 at time 2 off, steps on
    EXPECT_EQ(platform::AppSession().Test.PointFlags(1, 2), 0);
    EXPECT_EQ(Time(), 3);
    QTest::keyClick(p.PictG(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(platform::AppSession().Test.PointFlags(1, 2), 1);
    QTest::keyClick(p.PictG(), Qt::Key_F1);
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 2480);
    QTest::keyClick(p.PictG(), Qt::Key_Return);
    EXPECT_EQ(p.Mode(), plot::PlotMode::ValueReading) << "Enter leaves the mode on";
}

TEST_F(PlotModesTest, PointSwitchingCases)
{
    struct Case
    {
        const char* name;
        int well, time; // the selected point
        int key, shift;
        std::vector<int> flagsOfWell; // the well's flags afterwards, times 1..4
        int timeAfter;
    };
    const Case cases[] = {
        { "Delete on a missing value", 2, 2, keys::Delete, 0, { 1, 0, 1, 1 }, 2 },
        { "Delete on the last time", 1, 4, keys::Delete, 0, { 1, 1, 1, 0 }, 4 },
        { "Shift+Insert with nothing to do", 1, 2, keys::Insert, plot::ShiftKey, { 1, 1, 1, 1 },
            2 },
        { "Ctrl+Home at time 1", 1, 1, keys::Home, plot::CtrlKey, { 0, 1, 1, 1 }, 1 },
        { "Shift+Delete", 1, 2, keys::Delete, plot::ShiftKey, { 1, 0, 1, 1 }, 2 },
        { "Ctrl+End", 3, 3, keys::End, plot::CtrlKey, { 1, 1, 0, 0 }, 3 },
    };
    for (const Case& c : cases) {
        platform::AppSession() = quelmora::testing::PlotFixture();
        platform::AppSession().Folders.AppFolder = app.path();
        platform::AppSession().Folders.TestFolder = test.path();
        F_plot& p = Open("s - lg(t)");
        p.Menu_Value();
        while (Well() != c.well)
            Key(keys::Down);
        while (Time() != c.time)
            Key(keys::Right);
        p.PictG_KeyDown(c.key, c.shift);
        const TestData& t = platform::AppSession().Test;
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(t.PointFlags(c.well, j), c.flagsOfWell[static_cast<size_t>(j - 1)])
                << c.name << " time " << j;
        EXPECT_EQ(Time(), c.timeAfter) << c.name;
        EXPECT_EQ(Well(), c.well) << c.name;
    }
    // Keypad plus after several Deletes brings back every measured point of the well alone.
    F_plot& p = Open("s - lg(t)");
    TestData& t = platform::AppSession().Test;
    t.PointFlags(3, 1) = 0;
    p.Menu_Value();
    Key(keys::Down); // well 2, which misses time 2
    p.PictG_KeyDown(keys::Delete, 0);
    p.PictG_KeyDown(keys::Delete, 0);
    p.PictG_KeyDown(keys::PadPlus, 0);
    EXPECT_EQ(t.PointFlags(2, 1), 1);
    EXPECT_EQ(t.PointFlags(2, 2), 0);
    EXPECT_EQ(t.PointFlags(2, 3), 1);
    EXPECT_EQ(t.PointFlags(3, 1), 0) << "other wells keep their flags";
}

TEST_F(PlotModesTest, LeakageFactorTypedInTheValueWindow)
{
    struct Case
    {
        const char* scheme;
        bool byEnter;
        float expected;
    };
    const Case cases[] = {
        { "Leaky", true, 50.0f },
        { "Leaky", false, 1e-30f },
        { "Theis", true, 7.0f },
    };
    for (const Case& c : cases) {
        Session& s = platform::AppSession();
        s.Analysis.SchemeKey = c.scheme;
        s.Params.LeakageFactor = 7.0f;
        F_plot& p = Open("s - lg(t)");
        p.Menu_Value();
        QLineEdit* box = p.ValueWindow()->T_doppar;
        box->setText(QStringLiteral("-50"));
        if (c.byEnter)
            p.ValueWindow()->OnLeakageTyped(true);
        else
            p.ValueWindow()->OnLeakageTyped(false);
        EXPECT_FLOAT_EQ(s.Params.LeakageFactor, c.expected) << c.scheme << c.byEnter;
        // A stored factor is in the program's parameter file at once.
        if (std::string(c.scheme) == "Leaky") {
            AquiferParams read;
            ReadParamFile(s.Folders.AppFolder, read);
            EXPECT_FLOAT_EQ(read.LeakageFactor, c.expected) << c.byEnter;
        }
    }
}

TEST_F(PlotModesTest, ShiftClickRelabelsALogarithmicXAxisOnly)
{
    struct Case
    {
        const char* plot;
        bool relabelled;
    };
    for (const Case c : { Case { "s - lg(t)", true }, Case { "s - t", false } }) {
        F_plot& p = Open(c.plot);
        auto* x = p.findChild<platform::PictureBox*>("PictX");
        ASSERT_TRUE(x);
        const QImage before = x->Image().copy();
        p.PictX_MouseDown(1, 0);
        EXPECT_EQ(x->Image(), before) << c.plot;
        p.PictX_MouseDown(1, plot::ShiftKey);
        EXPECT_EQ(x->Image() != before, c.relabelled) << c.plot;
    }
}

TEST_F(PlotModesTest, HelpTopicsByMode)
{
    struct Case
    {
        const char* plotName;
        std::vector<const char*> shown;
        int topic;
    };
    const Case cases[] = {
        { "s - lg(t)", { "Line_v", "Line_h" }, 2480 },
        { "s - lg(t)", { "Line_L" }, 2522 },
        { "s - lg(t)", { "Line_only" }, 2526 },
        { "s - lg(t)", { "Line_v" }, 2514 },
        { "lg(s) - lg(t)", { "Line_s_v", "Line_s_h" }, 2524 },
        { "Q - t", {}, 2470 },
        { "s - lg(t)", {}, 2400 },
    };
    for (const Case& c : cases) {
        F_plot& p = Open(c.plotName);
        for (const char* name : c.shown)
            p.PictG()->LineNamed(QString::fromLatin1(name)).SetVisible(true);
        services.Help->Topics.clear();
        p.PictG_KeyDown(keys::F1, 0);
        ASSERT_EQ(services.Help->Topics.size(), 1u);
        EXPECT_EQ(services.Help->Topics[0].Number, c.topic) << c.plotName;
    }
}

TEST_F(PlotModesTest, FreeLineShowsSlopeInterceptAndTransmissivity)
{
    platform::AppSession().Test.Rates(2) = 0; // a total rate of 100 m3/day
    F_plot& p = Open("s - lg(r)");
    p.Mt_line_Click();
    ASSERT_EQ(p.Mode(), plot::PlotMode::FreeLine);
    ASSERT_TRUE(p.LineWindow());
    EXPECT_EQ(menusOn, (std::vector<bool> { false }));
    // Ends by the mouse: left the first, right the second.
    p.PictG_MouseDown(1, 0, p.Xgraph(1), p.Ygraph(1.5f));
    p.PictG_MouseDown(2, 0, p.Xgraph(2), p.Ygraph(0));
    const auto number = [&](const char* name) {
        return p.LineWindow()->findChild<QLabel*>(name)->text().toDouble();
    };
    EXPECT_NEAR(number("L_C"), -1.5, 0.01);
    EXPECT_NEAR(number("L_T"), 24.4, 0.2);

    // A resize keeps the line on its world ends.
    p.resize(800, 600);
    Settle();
    const platform::LineControl& l = p.PictG()->LineNamed("Line_only");
    EXPECT_NEAR(l.X1(), p.Xgraph(1), 1.0);
    EXPECT_NEAR(l.Y2(), p.Ygraph(0), 1.0);

    QTest::keyClick(p.PictG(), Qt::Key_Escape);
    EXPECT_EQ(p.Mode(), plot::PlotMode::None);
    Settle();
    EXPECT_FALSE(p.LineWindow());
    EXPECT_FALSE(commands["Mv_Enter"] || commands["Mv_escape"]);
}

TEST_F(PlotModesTest, ResizeKeepsTheCrossAndATableClickSelectsThePoint)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    Key(keys::Down);
    Key(keys::Right);
    Key(keys::Right);
    ASSERT_EQ(Well(), 2);
    ASSERT_EQ(Time(), 3);
    p.resize(900, 650);
    Settle();
    EXPECT_EQ(Well(), 2) << "the mode keeps its point through the redraw";
    EXPECT_FLOAT_EQ(static_cast<float>(p.PictG()->LineNamed("Line_v").X1()), p.Xgraph(0));
    EXPECT_FLOAT_EQ(static_cast<float>(p.PictG()->LineNamed("Line_h").Y1()), p.Ygraph(0.8f));

    const QModelIndex cell = table.model()->index(4, 3);
    table.setCurrentIndex(cell);
    emit table.clicked(cell);
    EXPECT_EQ(Well(), 3);
    EXPECT_EQ(Time(), 4);
    EXPECT_EQ(p.ValueWindow()->Lst_grcurve->currentRow(), 2);
}

TEST_F(PlotModesTest, PointerReadoutsAndZoom)
{
    F_plot& p = Open("s - lg(t)");
    const auto number
        = [](const QString& panel) { return panel.section(QLatin1Char(' '), 2, 2).toDouble(); };
    p.PictG_MouseMove(0, 0, p.Xgraph(1), p.Ygraph(0.5f));
    EXPECT_TRUE(status[4].startsWith("t = ") && status[4].endsWith(" day"))
        << status[4].toStdString();
    EXPECT_NEAR(number(status[4]), 10, 0.01);
    EXPECT_TRUE(status[5].startsWith("s = ") && status[5].endsWith(" m"));
    EXPECT_NEAR(number(status[5]), 0.5, 0.01);
    p.PictG_MouseMove(0, plot::ShiftKey, p.Xgraph(1), p.Ygraph(0.5f));
    EXPECT_TRUE(status[4].endsWith(" h"));
    EXPECT_NEAR(number(status[4]), 240, 0.2);

    const plot::PlotFrame before = p.Frame();
    // A box under 1/50 of the area, and one dragged to the left, do nothing.
    for (float dx : { 3.0f, -100.0f }) {
        p.PictG_MouseDown(1, plot::AltKey, 200, 100);
        p.PictG_MouseMove(1, plot::AltKey, 200 + dx, 100 + 100);
        p.PictG_MouseUp(1, plot::AltKey, 200 + dx, 200);
        EXPECT_EQ(p.Frame().Xmin, before.Xmin);
        EXPECT_EQ(p.Frame().Xmax, before.Xmax);
    }
    const float x0 = p.PixelToX(200);
    const float x1 = p.PixelToX(300);
    p.PictG_MouseDown(1, plot::AltKey, 200, 100);
    p.PictG_MouseMove(1, plot::AltKey, 300, 200);
    p.PictG_MouseUp(1, plot::AltKey, 300, 200);
    EXPECT_NEAR(p.Frame().Xmin, x0, 1e-4);
    EXPECT_NEAR(p.Frame().Xmax, x1, 1e-4);
    EXPECT_FALSE(p.PictG()->ShapeNamed("Shp_lens").Visible());
}

// A zoom keeps the plot's intervals. A box narrower than one interval both ways is still drawn
// with labels inside its range and with the whole frame.
TEST_F(PlotModesTest, AZoomedPlotShowsItsLabelsAndItsWholeFrame)
{
    F_plot& p = Open("s - lg(t)");
    const plot::PlotFrame before = p.Frame();
    const float w = 0.6f * (p.Xgraph(before.Xmin + before.dX) - p.Xgraph(before.Xmin));
    const float h = 0.6f * (p.Ygraph(before.Ymin) - p.Ygraph(before.Ymin + before.dY));
    p.PictG_MouseDown(1, plot::AltKey, 100, 100);
    p.PictG_MouseMove(1, plot::AltKey, 100 + w, 100 + h);
    p.PictG_MouseUp(1, plot::AltKey, 100 + w, 100 + h);
    p.DrawPendingRedraw();
    const plot::PlotFrame& f = p.Frame();
    ASSERT_LT(f.Xmax - f.Xmin, f.dX);
    ASSERT_LT(f.Ymax - f.Ymin, f.dY);
    EXPECT_EQ(f.dX, before.dX);
    EXPECT_EQ(f.dY, before.dY);

    const auto inked = [](const platform::PictureBox* box, int fromRow) {
        const QImage& image = box->Image();
        int n = 0;
        for (int y = fromRow; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != box->BackColor().rgb();
        return n;
    };
    // Labels below the ticks of PictX, and the label of the top in PictY0.
    const auto* x = p.findChild<platform::PictureBox*>("PictX");
    const auto* y0 = p.findChild<platform::PictureBox*>("PictY0");
    ASSERT_TRUE(x && y0);
    EXPECT_GT(inked(x, x->height() / 6 + 2), 0);
    EXPECT_GT(inked(y0, 0), 0);
    // The right side and the top of the frame are drawn all along.
    const QImage& g = p.PictG()->Image();
    const QRgb back = p.PictG()->BackColor().rgb();
    const int right = qRound(p.Xgraph(f.Xmax));
    const int top = qRound(p.Ygraph(f.Ymax));
    std::vector<int> gaps;
    for (int row = top; row <= qRound(p.Ygraph(f.Ymin)); ++row)
        if (g.pixel(right, row) == back)
            gaps.push_back(row);
    for (int column = 0; column <= right; ++column)
        if (g.pixel(column, top) == back)
            gaps.push_back(-column);
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps, the first at " << gaps.front();
}

TEST_F(PlotModesTest, ValueWindowLayoutsOfTheRatePlotAndOfTheParameterPanel)
{
    F_plot& rates = Open("Q - t");
    rates.Menu_Value();
    EXPECT_EQ(Readout("L_scap"), "Q, m^3/day");
    EXPECT_TRUE(rates.ValueWindow()->L_r->isHidden());
    EXPECT_EQ(rates.ValueWindow()->Lst_grcurve->count(), 2) << "the pumping wells";
    EXPECT_EQ(Readout("L_s"), "100");
    // On "Q - t" Enter, Ctrl+Enter and Shift with an arrow drive the step-rate cursor.
    Key(keys::Enter);
    Key(keys::Enter, plot::CtrlKey);
    Key(keys::Right, plot::ShiftKey);
    EXPECT_EQ(stepRateKeys, (std::vector<int> { keys::Enter, -2, keys::Right }));
    EXPECT_EQ(Time(), 1);
    Key(keys::Right);
    EXPECT_EQ(Time(), 2);
    EXPECT_EQ(Readout("L_s"), "100");

    struct Case
    {
        const char* scheme;
        int treatment;
        const char* plotName;
        bool thirdRow;
        bool leakage;
    };
    const Case cases[] = {
        { "Theis", 1, "s - lg(t')", true, false },
        { "Theis", 1, "s - lg(t)", false, false },
        { "Leaky", 0, "s - lg(t)", false, true },
    };
    for (const Case& c : cases) {
        Session& s = platform::AppSession();
        s.Analysis.SchemeKey = c.scheme;
        s.Test.Treatment = c.treatment;
        s.Test.WellCountKind = "Single";
        F_plot& p = Open(c.plotName);
        p.PictG()->LineNamed("Line_L").SetVisible(true);
        p.LayoutValueParams();
        F_value* w = p.ValueWindow();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Fr_Theis->isHidden());
        EXPECT_TRUE(w->Fr_data->isHidden() && w->Fr_axes->isHidden());
        EXPECT_EQ(!w->L_P3Theis->isHidden(), c.thirdRow) << c.scheme << c.plotName;
        EXPECT_EQ(!w->Fr_doppar->isHidden(), c.leakage) << c.scheme;
    }

    // A line mode on a distance plot lists the shown times; a choice sets the time.
    F_plot& p = Open("s - lg(r)");
    p.PictG()->LineNamed("Line_L").SetVisible(true);
    p.FillValueTimeList();
    QListWidget* list = p.ValueWindow()->Lst_grcurve;
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "1");
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(Time(), 1);
    list->setCurrentRow(1);
    EXPECT_EQ(Time(), 3);
}

// Every readout box of the Value window shows the longest number text whole, exponent included.
TEST_F(PlotModesTest, ValueReadoutsShowTheWholeNumber)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    F_value* w = p.ValueWindow();
    ASSERT_TRUE(w);
    int readouts = 0;
    for (QLabel* box : w->findChildren<QLabel*>())
        if (box->frameShape() == QFrame::Box) {
            ++readouts;
            const QString text = QStringLiteral("-2.001237E+08");
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text), box->contentsRect().width())
                << box->objectName().toStdString();
        }
    EXPECT_GE(readouts, 8);
}

TEST_F(PlotModesTest, ClicksOnThePlotAndTheAxisPicturesOpenTheirWindows)
{
    F_plot& p = Open("s - lg(t)");
    for (int shift : { 0, 1, 2, 4 })
        p.PictG_MouseDown(2, shift, 100, 100);
    EXPECT_EQ(opened, (std::vector<std::string> { "choice 0", "choice 1", "choice 2" }));
    opened.clear();
    p.PictX0_MouseDown(2, 0); // Direct solution off
    directSolution = true;
    p.PictX0_MouseDown(1, 0);
    p.PictX0_MouseDown(2, 0);
    QTest::mouseDClick(p.findChild<QWidget*>("PictX"), Qt::LeftButton);
    QTest::mouseDClick(p.findChild<QWidget*>("PictY"), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string> { "matching", "axis 0", "axis 1" }));
    // During a mode they do nothing.
    opened.clear();
    p.Menu_Value();
    p.PictX0_MouseDown(2, 0);
    QTest::mouseDClick(p.findChild<QWidget*>("PictX"), Qt::LeftButton);
    EXPECT_TRUE(opened.empty());

    // On "Q - t" the right click starts value reading.
    F_plot& rates = Open("Q - t");
    rates.PictX0_MouseDown(2, 0);
    EXPECT_EQ(rates.Mode(), plot::PlotMode::ValueReading);
}

// The plot window closed during value reading takes the reading's mark off the table with it:
// the next test's table shows no point of a mode that is over.
TEST_F(PlotModesTest, ClosingThePlotDuringValueReadingClearsTheTablesMark)
{
    F_plot& p = Open("s - lg(t)");
    p.Menu_Value();
    Key(keys::Right);
    auto* model = qobject_cast<plot::MainTableModel*>(table.model());
    ASSERT_NE(model->Highlight().first, -1);
    p.close();
    Settle();
    EXPECT_FALSE(p.ValueWindow());
    EXPECT_EQ(model->Highlight(), std::make_pair(-1, -1));
}
