/*
 * Drives the confined-aquifer calculator and the plot and recovery windows opened from it the way
 * a user would, with keystrokes, mouse clicks, the clipboard and the settings file. Tests find
 * controls by object name, so renaming a control breaks them at run time, not at build time. In
 * the calculator, typed keys start a recompute while setText does not, and the tests use setText
 * to prepare boxes without side effects. Plotting passes the calculator's or the recovery window's
 * series to one plot window, whose tables, axes and captions are then read back. Popups, messages
 * and help requests go to recorders in services, which also supply the popup answers.
 */
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/quick/f_fplot.h"
#include "app/quick/f_frecov.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/quickwindows.h"
#include "app/quick/smallplotframe.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/hostwindow.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

using namespace quelmora;
using namespace quelmora::quick;
using quelmora::testing::DocumentAreaTest;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Inherits windows, app, services and mdi from the document-area fixture and adds helpers that
// address controls by name, so that one helper serves the calculator, the recovery and the plot
// windows.
class QuickWindowsTest : public DocumentAreaTest<QuickWindows>
{
protected:
    QuickWindowsTest()
        : DocumentAreaTest({ 1200, 900 })
    { }
    void TearDown() override
    {
        // The default locale belongs to the whole process, and one test switches it to German;
        // without the reset, later tests in the same run would inherit it.
        DocumentAreaTest::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    F_fschem* Calculator() { return windows->ShowConfined(); }
    static QLineEdit* Box(QWidget* form, const char* name)
    {
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. The message names the control that was not found.
        EXPECT_TRUE(box) << name;
        return box;
    }
    static double Value(QWidget* form, const char* name)
    {
        return Box(form, name)->text().toDouble();
    }
    // Types keystroke by keystroke into the box, replacing its text; returns the text after each.
    static QStringList Type(QWidget* form, const char* name, const QString& keys)
    {
        QLineEdit* box = Box(form, name);
        box->setFocus();
        // With the old text selected, the first key replaces it; otherwise the keys would join
        // what the box already holds.
        box->selectAll();
        QStringList seen;
        // Sending the keys one at a time records what the window makes of each, for example "-"
        // and then "0" for the keys -3 in the rate box.
        for (QChar key : keys) {
            QTest::keyClicks(box, QString(key));
            seen << box->text();
        }
        return seen;
    }
    static void Click(QWidget* form, const char* name)
    {
        form->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    static void CloseByTitleBar(QWidget* form)
    {
        // An MDI area wraps a form in a sub-window, so it is the parent that has the title bar and
        // has to be closed.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub);
        sub->close();
        // Deferred deletions wait for an event loop, which the test does not return to. Delivering
        // them here makes the window really gone, so that the next check or reopening does not
        // meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string Settings() const { return app.Read("openf/s1.opn"); }
};

} // namespace

TEST_F(QuickWindowsTest, DesignDefaultsGiveTheDrawdownAndTheLinkedParameters)
{
    F_fschem* f = Calculator();
    EXPECT_EQ(ActiveControlName(), QStringLiteral("T_cQ")); // the first box takes the focus
    EXPECT_NEAR(Value(f, "T_dd"), 15.4, 0.05);
    // The linked boxes follow from k = 1, m = 20 and a = 1e5: T = k m = 20, S = T / a = 0.0002 and
    // Ss = S / m = 1e-5.
    EXPECT_EQ(Box(f, "T_T")->text(), QStringLiteral("20"));
    EXPECT_EQ(Box(f, "T_S")->text(), QStringLiteral("0.0002"));
    EXPECT_DOUBLE_EQ(Value(f, "T_Ss"), 1e-5);
    EXPECT_EQ(windows->ShowConfined(), f); // one instance

    // Typing T recomputes k, S and Ss and leaves the typed text.
    Type(f, "T_T", QStringLiteral("40"));
    EXPECT_EQ(Box(f, "T_T")->text(), QStringLiteral("40"));
    // The thickness and a stay as they were, so k = 40 / 20 = 2 and S = 40 / 1e5 = 0.0004.
    EXPECT_EQ(Box(f, "T_ck")->text(), QStringLiteral("2"));
    EXPECT_EQ(Box(f, "T_S")->text(), QStringLiteral("0.0004"));

    // A text set by code starts no recompute.
    const QString dd = Box(f, "T_dd")->text();
    Box(f, "T_cQ")->setText(QStringLiteral("1000"));
    EXPECT_EQ(Box(f, "T_dd")->text(), dd);
}

TEST_F(QuickWindowsTest, TypedDrawdownGivesTheRateAndKeepsTheTypedText)
{
    F_fschem* f = Calculator();
    // A non-zero value put here by code shows that typing a drawdown resets this box to 0; with
    // the 0 already there, the check below would prove nothing.
    Box(f, "T_inf")->setText(QStringLiteral("0.001"));
    Type(f, "T_dd", QStringLiteral("1"));
    // The drawdown is proportional to the rate. A rate of 500 gives about 15.35, so a drawdown of
    // 1 needs about 500 / 15.35 = 32.6.
    EXPECT_NEAR(Value(f, "T_cQ"), 32.6, 0.05);
    EXPECT_EQ(Box(f, "T_inf")->text(), QStringLiteral("0"));
    EXPECT_EQ(Box(f, "T_dd")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Box(f, "T_ddMemo")->text().isEmpty());
}

TEST_F(QuickWindowsTest, TypingIsClampedKeystrokeByKeystroke)
{
    F_fschem* f = Calculator();
    struct Case
    {
        const char* box;
        const char* keys;
        QStringList seen;
        bool resultShown;
    };
    // A lone "-" or "0" is left standing, since it may be the start of a longer number such as
    // 0.5. Once the text reads as a negative number it is replaced by the least value allowed: 0
    // for the rate, 1e-30 for k, which has to stay positive. A zero time or thickness stays in its
    // box but empties the result.
    const Case cases[] = {
        { "T_ck", "0.5", { "0", "0.", "0.5" }, true },
        { "T_cQ", "-3", { "-", "0" }, true },
        { "T_ck", "-3", { "-", "1e-30" }, true },
        { "T_ct", "0", { "0" }, false },
        { "T_cm", "0", { "0" }, false },
    };
    for (const Case& c : cases) {
        // The cases share one window, so the boxes are put back first; a zero time left by one
        // case would keep the result empty in the next. The case's own keys then start the
        // recompute.
        Box(f, "T_ck")->setText(QStringLiteral("1"));
        Box(f, "T_cm")->setText(QStringLiteral("20"));
        Box(f, "T_ct")->setText(QStringLiteral("1"));
        EXPECT_EQ(Type(f, c.box, QString::fromLatin1(c.keys)), c.seen) << c.box << " " << c.keys;
        EXPECT_EQ(!Box(f, "T_dd")->text().isEmpty(), c.resultShown) << c.box << " " << c.keys;
    }
    // While k reads 0 the drawdown was empty; 0.5 gives T = 10.
    Box(f, "T_cm")->setText(QStringLiteral("20"));
    Type(f, "T_ck", QStringLiteral("0.5"));
    EXPECT_EQ(Box(f, "T_T")->text(), QStringLiteral("10"));
}

TEST_F(QuickWindowsTest, ShiftClickOnTheRateConvertsItAndRecomputes)
{
    F_fschem* f = Calculator();
    Box(f, "T_cQ")->setText(QStringLiteral("1"));
    // The recorder answers the next popup with this entry, as if the user had picked it.
    services.Popups->Choices = { 8 }; // "l / s"
    QTest::mouseClick(Box(f, "T_cQ"), Qt::LeftButton, Qt::ShiftModifier);
    // One litre per second is 0.001 m^3 times 86400 seconds, or 86.4 m^3 a day.
    EXPECT_EQ(Box(f, "T_cQ")->text(), QStringLiteral("86.4"));
    // Only the rate has changed, so the design drawdown is scaled by 86.4 / 500, which gives about
    // 2.66.
    EXPECT_NEAR(Value(f, "T_dd"), 15.4019 * 86.4 / 500, 0.01);
}

// Shift alone converts the box, Ctrl alone shows its value (an empty box's value is 0); a press
// with any other key state opens nothing.
TEST_F(QuickWindowsTest, UnitPopupsOpenForShiftAloneOrCtrlAloneOnly)
{
    F_fschem* f = Calculator();
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    const struct
    {
        const char* box;
        const char* text;
        Qt::KeyboardModifiers keys;
        // No value means that the click must open no popup at all.
        std::optional<platform::PopupLines> shown;
    } cases[] = {
        { "T_cQ", "864", Qt::ShiftModifier, RateToDayPopupLines(true) },
        { "T_cQ", "864", Qt::ControlModifier, RateUnitsPopupLines(864, true) },
        { "T_cQ", "", Qt::ControlModifier, RateUnitsPopupLines(0, true) },
        { "T_cQ", "864", shiftCtrl, std::nullopt },
        { "T_cQ", "864", Qt::ShiftModifier | Qt::AltModifier, std::nullopt },
        { "T_cQ", "864", Qt::ControlModifier | Qt::AltModifier, std::nullopt },
        { "T_cQ", "864", Qt::NoModifier, std::nullopt },
        { "T_ct", "1.5", Qt::ShiftModifier, TimeToDaysPopupLines(true) },
        { "T_ct", "1.5", Qt::ControlModifier, TimeUnitsPopupLines(1.5, true) },
        { "T_ct", "", Qt::ControlModifier, TimeUnitsPopupLines(0, true) },
        { "T_ct", "1.5", shiftCtrl, std::nullopt },
        { "T_ct", "1.5", Qt::ControlModifier | Qt::MetaModifier, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.box) + " \"" + c.text + "\" keys " + std::to_string(c.keys.toInt()));
        Box(f, c.box)->setText(QString::fromLatin1(c.text));
        // The recorder keeps the popups of earlier cases, so it is emptied to let the count below
        // speak for this click alone.
        services.Popups->Shown.clear();
        QTest::mouseClick(Box(f, c.box), Qt::LeftButton, c.keys);
        if (!c.shown) {
            EXPECT_TRUE(services.Popups->Shown.empty());
            continue;
        }
        ASSERT_EQ(services.Popups->Shown.size(), 1u);
        EXPECT_EQ(services.Popups->Shown[0], *c.shown);
        EXPECT_EQ(Box(f, c.box)->text(), QString::fromLatin1(c.text)); // dismissed
    }
}

TEST_F(QuickWindowsTest, EscStoresTheInputsAndTheTitleBarDiscardsThem)
{
    F_fschem* f = Calculator();
    Type(f, "T_cQ", QStringLiteral("700"));
    CloseByTitleBar(f);
    EXPECT_FALSE(windows->Confined());
    // The typed 700 must not reach the disk: closing by the title bar does not even create the
    // settings file, and the reopened window shows the design rate of 500 again.
    EXPECT_FALSE(std::filesystem::exists(app.path() + "openf/s1.opn"));

    f = Calculator();
    EXPECT_EQ(Box(f, "T_cQ")->text(), QStringLiteral("500"));
    Box(f, "T_ca")->setFocus();
    // The key goes to a box, not to the form, because that is where the focus is when a user
    // presses Esc.
    QTest::keyClick(Box(f, "T_ca"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windows->Confined());
    // The first line holds the rate and the time, the second k, a, the thickness and the distance.
    // The numbers are written anew rather than copied from the boxes: a shows as 1e5 on screen and
    // is stored as 100000.
    EXPECT_EQ(Settings(), " 500  1\r\n 1  100000  20  10\r\n 0\r\n");

    f = Calculator();
    Type(f, "T_cr", QStringLiteral("25"));
    // The Close button stores the inputs just as Esc does, so only the last number of the second
    // line changes, from 10 to 25.
    Click(f, "C_close");
    EXPECT_EQ(Settings(), " 500  1\r\n 1  100000  20  25\r\n 0\r\n");
}

TEST_F(QuickWindowsTest, UnreadableSettingsItemsKeepTheDesignTexts)
{
    std::filesystem::create_directories(app.path() + "openf");
    // The file breaks off after an item that is not a number. The items before it are taken, while
    // a and the missing ones keep their design texts, so T becomes 3 * 20 = 60.
    app.Write("openf/s1.opn", " 700  2\r\n 3  abc\r\n");
    F_fschem* f = Calculator();
    EXPECT_EQ(Box(f, "T_cQ")->text(), QStringLiteral("700"));
    EXPECT_EQ(Box(f, "T_ct")->text(), QStringLiteral("2"));
    EXPECT_EQ(Box(f, "T_ck")->text(), QStringLiteral("3"));
    EXPECT_EQ(Box(f, "T_ca")->text(), QStringLiteral("1e5"));
    EXPECT_EQ(Box(f, "T_T")->text(), QStringLiteral("60"));
    // A damaged settings file is passed over silently, with no message box as the window opens.
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(QuickWindowsTest, PlotTabulatesThirtyTimesAndCopiesThem)
{
    F_fschem* f = Calculator();
    Click(f, "C_plot");
    F_fplot* plot = windows->Plot();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->windowTitle(), QStringLiteral("Plot:  confined aquifer"));
    const SeriesRows& rows = plot->Series();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0][1], "0.0001");
    // Thirty times from 0.0001 to 1 make 29 equal steps on a log scale over four decades, so each
    // time is 10^(4/29), about 1.374, times the one before.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(
            std::stod(rows[i][1]) / std::stod(rows[i - 1][1]), std::pow(10.0, 4.0 / 29), 1e-5);
    // Plotting leaves its last time and drawdown in the calculator's boxes, and they must match
    // the last row of the table to the digit.
    EXPECT_EQ(Box(f, "T_ct")->text().toStdString(), rows.back()[1]);
    EXPECT_EQ(Box(f, "T_dd")->text().toStdString(), rows.back()[2]);
    EXPECT_NEAR(std::stod(rows.back()[1]), 1, 1e-6);
    auto* grid = plot->findChild<QTableWidget*>(QStringLiteral("MSFGrid"));
    // The headings take up row 0 of the table itself, hence 31 rows for 30 points.
    EXPECT_EQ(grid->rowCount(), 31);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Time, day"));
    // The X axis is in decimal logarithms: a time of 0.0001 lies at -4 and a time of 1 at 0.
    EXPECT_EQ(plot->Frame().XMin, -4);
    EXPECT_NEAR(plot->Frame().XMax, 0, 1e-6);
    EXPECT_EQ(plot->Frame().YMin, 0);
    EXPECT_FALSE(plot->PrBar()->isVisible());

    Click(plot, "C_copy");
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 31); // the last line ends with CR LF too
    EXPECT_TRUE(lines.back().isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("0.0001\t") + QString::fromStdString(rows[0][2]));
}

// Every Y tick label but the lowest (which its own corner strip shows) is printed whole inside
// the Y strip, the topmost one too: one band of ink per label left of the ticks.
TEST_F(QuickWindowsTest, PlotShowsEveryYLabelInsideItsStrip)
{
    Click(Calculator(), "C_plot");
    F_fplot* plot = windows->Plot();
    ASSERT_TRUE(plot);
    const QImage strip = plot->findChild<platform::PictureBox*>(QStringLiteral("PictY"))->Image();
    // The rightmost tenth of the strip holds the tick marks, which would count as ink and could
    // join neighbouring labels.
    const int labelsRight = static_cast<int>(0.9 * strip.width());
    int bands = 0;
    bool inked = false;
    for (int y = 0; y < strip.height(); ++y) {
        bool row = false;
        for (int x = 0; x < labelsRight && !row; ++x)
            row = QColor(strip.pixel(x, y)).lightness() < 128;
        // A band begins where an inked pixel row follows a blank one. Labels that ran into each
        // other, or one missing from the strip, would make the count too low.
        if (row && !inked)
            ++bands;
        inked = row;
    }
    const AxisRange range { plot->Frame().YMin, plot->Frame().YMax, plot->Frame().YStep };
    EXPECT_EQ(bands, static_cast<int>(TickValues(range).size()) - 1);
}

TEST_F(QuickWindowsTest, PasteFillsTheDataTableWhateverTheLineEnds)
{
    Click(Calculator(), "C_plot");
    F_fplot* plot = windows->Plot();
    auto* data = plot->findChild<QTableWidget*>(QStringLiteral("MSFGrid_Data"));
    struct Case
    {
        const char* text;
        int rows;
    };
    // The samples cover spaces, tabs and both together between the numbers, CR LF and bare LF line
    // ends, and a last line with no line end. Each paste replaces the data of the one before.
    for (const Case& c : { Case { "1 2\r\n3\t 4\r\n", 2 }, Case { "0.1\t1\n0.2\t2\n0.5\t3\n", 3 },
             Case { "1 2", 1 } }) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        Click(plot, "C_paste");
        EXPECT_EQ(plot->Data().size(), static_cast<size_t>(c.rows)) << c.text;
        EXPECT_EQ(data->rowCount(), c.rows + 1) << c.text;
    }
    EXPECT_EQ(data->item(0, 1)->text(), QStringLiteral("Time, day"));
    EXPECT_EQ(data->item(1, 2)->text(), QStringLiteral("2"));
}

// A table scrolled down to its last points keeps its current cell and its place when the user
// goes to the calculator and comes back to the plot window by its title bar.
TEST_F(QuickWindowsTest, PlotTablesKeepTheirPlaceWhenThePlotWindowIsActivatedAgain)
{
    F_fschem* f = Calculator();
    Click(f, "C_plot");
    F_fplot* plot = windows->Plot();
    ASSERT_TRUE(plot);
    const auto titleBar = [](QWidget* form) {
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        EXPECT_TRUE(sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        // The middle of the title bar is clear of the buttons at its ends, so the click only
        // activates the window.
        return std::pair<QWidget*, QPoint>(sub, QPoint(sub->width() / 2, height / 2));
    };
    auto* tabs = plot->findChild<QTabWidget*>();
    for (const char* name : { "MSFGrid", "MSFGrid_Data" }) {
        SCOPED_TRACE(name);
        if (QLatin1String(name) == QLatin1String("MSFGrid_Data")) {
            // The data table starts without points of its own; thirty pasted lines make it as long
            // as the result table, so the same key presses suit both.
            QApplication::clipboard()->setText(QStringLiteral("1 2\r\n").repeated(30));
            Click(plot, "C_paste");
        }
        auto* grid = plot->findChild<QTableWidget*>(QString::fromLatin1(name));
        tabs->setCurrentWidget(grid->parentWidget());
        grid->setFocus();
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        Settle();
        const int row = grid->currentRow();
        const int scrolled = grid->verticalScrollBar()->value();
        ASSERT_EQ(row, 30);
        // Had the table not scrolled, the check for an unchanged place at the end would pass
        // without testing anything.
        ASSERT_GT(scrolled, 0);

        // The calculator is clicked first so that the plot window really loses its active state; a
        // click on a window that is already active would not activate it again.
        for (QWidget* form : { static_cast<QWidget*>(f), static_cast<QWidget*>(plot) }) {
            const auto [sub, at] = titleBar(form);
            QTest::mouseClick(sub, Qt::LeftButton, {}, at);
            Settle();
            EXPECT_EQ(mdi->activeSubWindow(), sub);
        }
        EXPECT_EQ(grid->currentRow(), row);
        EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
    }
}

// Coming back to the plot window after a switch of language puts its controls in the new language,
// while its caption stays the one its series was plotted under.
TEST_F(QuickWindowsTest, PlotActivatedAfterALanguageSwitchKeepsItsCaption)
{
    F_fschem* f = Calculator();
    Click(f, "C_plot");
    F_fplot* plot = windows->Plot();
    ASSERT_TRUE(plot);
    // Setting the flag by itself changes no window; the captions are renewed when a window is
    // activated, which the clicks below bring about.
    platform::AppSession().IsEnglish = false;
    for (QWidget* form : { static_cast<QWidget*>(f), static_cast<QWidget*>(plot) }) {
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, height / 2));
        Settle();
        ASSERT_EQ(mdi->activeSubWindow(), sub);
    }
    EXPECT_EQ(plot->windowTitle().toStdString(), "Plot:  confined aquifer");
    struct Case
    {
        const char* name;
        const char* caption;
    };
    for (const Case& c : { Case { "C_close", "Закрыть" }, Case { "C_paste", "Вставить" },
             Case { "Ch_redraw", "Перерисовка" }, Case { "L_digitX", "Десятичные знаки" } }) {
        auto* control = plot->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(control) << c.name;
        // Buttons, check boxes and labels share no base class with a text() method, but all of
        // them have the Qt property "text".
        const QVariant text = control->property("text");
        EXPECT_EQ(text.toString(), QString::fromUtf8(c.caption)) << c.name;
    }
    auto* tabs = plot->findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("График"));
    auto* grid = plot->findChild<QTableWidget*>(QStringLiteral("MSFGrid"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("№"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Значение"));
    // Set as the window loaded, in the language of that moment.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Time, day"));
}

TEST_F(QuickWindowsTest, PlotOptionsRangesAndReadout)
{
    F_fschem* f = Calculator();
    Click(f, "C_plot");
    F_fplot* plot = windows->Plot();
    auto* autoY = plot->findChild<QCheckBox*>(QStringLiteral("Ch_autoY"));
    EXPECT_FALSE(Box(plot, "T_maxY")->isEnabled());
    autoY->click();
    EXPECT_TRUE(Box(plot, "T_maxY")->isEnabled());
    // A typed minimum above the maximum: the range runs from 0 to that maximum.
    Box(plot, "T_minY")->setText(QStringLiteral("30"));
    Box(plot, "T_maxY")->setText(QStringLiteral("12"));
    plot->findChild<QCheckBox*>(QStringLiteral("Ch_redraw"))->setChecked(false);
    Click(plot, "C_apply"); // Apply redraws fully even without "Redraw"
    EXPECT_EQ(plot->Frame().YMin, 0);
    EXPECT_EQ(plot->Frame().YMax, 12);
    EXPECT_FALSE(plot->findChild<QCheckBox*>(QStringLiteral("Ch_redraw"))->isChecked());

    // Without "Redraw" a new series keeps the old axes.
    Type(f, "T_cQ", QStringLiteral("1000"));
    // Doubling the rate takes the last drawdown to about 30.7, far above the axis, which must
    // still end at 12.
    Click(f, "C_plot");
    EXPECT_EQ(plot->Frame().YMax, 12);

    auto* graph = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    QTest::mouseMove(graph, QPoint(0, 20)); // the left edge: the first abscissa
    EXPECT_EQ(plot->findChild<QLabel*>(QStringLiteral("L_X"))->text(),
        QStringLiteral("x = 0.0001;     lg(x) = -4"));
    const QString y = plot->findChild<QLabel*>(QStringLiteral("L_Y"))->text();
    // The exact height under the mouse depends on the layout, so only the form of the readout, the
    // range of y and the agreement of lg(y) with y are checked.
    const QStringList parts = y.split(QStringLiteral(";     lg(y) = "));
    ASSERT_EQ(parts.size(), 2) << y.toStdString();
    const double value = parts[0].mid(4).toDouble();
    EXPECT_TRUE(value > 0 && value <= 12) << y.toStdString();
    EXPECT_NEAR(parts[1].toDouble(), std::log10(value), 1e-5);
    // Moving the mouse over the tabs, outside the graph, must clear the readout.
    QTest::mouseMove(plot->findChild<QWidget*>(QStringLiteral("SSTab")), QPoint(2, 2));
    EXPECT_TRUE(plot->findChild<QLabel*>(QStringLiteral("L_X"))->text().isEmpty());
}

TEST_F(QuickWindowsTest, RecoveryFollowsItsCalculatorUntilThatIsClosed)
{
    F_fschem* f = Calculator();
    Click(f, "C_recovery");
    F_frecov* r = windows->Recovery();
    ASSERT_TRUE(r);
    EXPECT_EQ(Box(r, "T_ctr")->text(), QStringLiteral("1"));
    // With one day of pumping and one of recovery the residual is Q / (4 pi T) ln(2 / 1) = 1.989 *
    // 0.693 = 1.38; after ten days of recovery it is 1.989 * ln(11 / 10) = 0.19.
    EXPECT_NEAR(Value(r, "T_ddr"), 1.38, 0.01);
    Type(r, "T_ctr", QStringLiteral("10"));
    EXPECT_NEAR(Value(r, "T_ddr"), 0.19, 0.01);

    // 48 typed in hours becomes 2 days and recomputes.
    Box(r, "T_ctr")->setText(QStringLiteral("48"));
    services.Popups->Choices = { M1_h };
    QTest::mouseClick(Box(r, "T_ctr"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Box(r, "T_ctr")->text(), QStringLiteral("2"));
    EXPECT_NEAR(Value(r, "T_ddr"), ConfinedResidual(ConfinedInputs {}, 1, 2), 1e-5);

    Type(r, "T_ctr", QStringLiteral("10"));
    Click(r, "C_plot");
    const SeriesRows series = windows->Plot()->Series();
    ASSERT_EQ(series.size(), 30u);
    EXPECT_EQ(Box(r, "T_ctr")->text().toStdString(), series.back()[1]);
    EXPECT_EQ(windows->Plot()->windowTitle(), QStringLiteral("Plot:  confined aquifer"));

    // A negative recovery time has no series: empty rows, no NaN anywhere.
    Box(r, "T_ctr")->setText(QStringLiteral("-5"));
    // The result empties at once although the text was set by code: unlike the calculator, this
    // window recomputes on a change of text from any source.
    EXPECT_TRUE(Box(r, "T_ddr")->text().isEmpty());
    Click(r, "C_plot");
    for (const SeriesRow& row : windows->Plot()->Series()) {
        EXPECT_TRUE(row[1].empty() && row[2].empty() && row[3].empty() && row[4].empty());
    }
    // With no series there is no last time to write back, so the box keeps what was entered.
    EXPECT_EQ(Box(r, "T_ctr")->text(), QStringLiteral("-5"));

    // Once the calculator is closed nothing is computed and "Plot..." does nothing.
    Box(r, "T_ctr")->setText(QStringLiteral("2"));
    const QString before = Box(r, "T_ddr")->text();
    CloseByTitleBar(f);
    Box(r, "T_ctr")->setText(QStringLiteral("3"));
    // The time is now 3 but the result is still the one for 2, because the inputs came from the
    // calculator that has been closed.
    EXPECT_EQ(Box(r, "T_ddr")->text(), before);
    EXPECT_FALSE(r->CallerForm());
    Click(r, "C_plot");
    // The plot window still holds the empty rows of the negative time; a new series would have put
    // a time in the first row.
    EXPECT_EQ(windows->Plot()->Series().front()[1], "");
}

// The recovery window shown again from another calculator rewrites its time with the keys in it:
// the new time is selected, so that the digit typed next replaces it instead of joining it.
TEST_F(QuickWindowsTest, RecoveryShownAgainFromAnotherCalculatorHasItsTimeSelected)
{
    F_fschem* f = Calculator();
    Click(f, "C_recovery");
    F_frecov* r = windows->Recovery();
    ASSERT_TRUE(r);
    Type(r, "T_ctr", QStringLiteral("10"));
    auto* leaky = windows->ShowLeaky();
    quelmora::testing::Settle();
    Click(leaky, "C_recovery");
    quelmora::testing::Settle();
    ASSERT_EQ(windows->Recovery(), r);
    QLineEdit* time = Box(r, "T_ctr");
    ASSERT_EQ(QApplication::focusWidget(), time);
    EXPECT_EQ(time->selectedText(), time->text());
    // The key is sent directly, not through Type, which selects the text itself and would hide a
    // missing selection.
    QTest::keyClicks(time, QStringLiteral("3"));
    EXPECT_EQ(time->text(), QStringLiteral("3"));
}

TEST_F(QuickWindowsTest, CaptionsFollowTheLanguageAndResultsKeepTheDecimalPoint)
{
    // Set before the window opens, so that a number formatted with the default locale would show a
    // decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    F_fschem* f = Calculator();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Confined aquifer"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("L_cQ"))->text(), QStringLiteral("Q, m^3/day"));
    EXPECT_TRUE(Box(f, "T_dd")->text().contains(QLatin1Char('.')));
    EXPECT_FALSE(Box(f, "T_dd")->text().contains(QLatin1Char(',')));

    platform::AppSession().IsEnglish = false;
    // Showing a window that is already open does not replace it but renews its captions, so f
    // remains valid and now reads in Russian.
    windows->ShowConfined();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Напорный пласт"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("L_cQ"))->text(), QStringLiteral("Q, м^3/сут"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("L_S"))->text(), QStringLiteral("S, --"));
    Click(f, "C_plot");
    EXPECT_EQ(windows->Plot()->windowTitle(), QStringLiteral("График:  напорный пласт"));
    Click(f, "C_help");
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, F_fschem::HelpTopic);
}
