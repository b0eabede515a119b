// The wells and times dialog, its rate-step dialog, the well-system generator and the path-line
// dialog on a model window opened straight from a model folder.
#include "app/arealmodel/f_aaddpath.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aqstep.h"
#include "app/arealmodel/f_asyswell.h"
#include "app/arealmodel/f_awell.h"
#include "app/arealmodel/rateplot.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/recorders.h"
#include "core/testdata/session.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/arealmodel/modelwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ModelFixture;
using quelmora::testing::OpenModelWindow;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Works in two steps because setText does not emit textEdited, so the value has to be taken when
// the box loses focus. The FocusOut event is sent straight to the box, which needs no real focus
// for it, and sendEvent returns only after the handlers have run, so callers can check the result
// on the next line.
void Leave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// Builds the answer a file dialog would give. The folder and the name are joined as they stand, so
// the folder must already end with a separator.
platform::FileDialogResult Chosen(const std::string& folder, const std::string& name)
{
    platform::FileDialogResult r;
    r.Path = folder + name;
    r.FileTitle = name;
    return r;
}

class AwellTest : public GuiTest
{
protected:
    // The session is shared by the whole program, so each test starts from a fresh one. Otherwise
    // a language or state left by an earlier test, such as the Russian passes of the table test,
    // would reach the next. English is fixed here because tests compare shown texts.
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().IsEnglish = true;
    }
    // The dialog goes before the window it was opened from. Both may already be gone, since
    // several tests delete them: Current is asked again here, and the window pointer clears
    // itself.
    void TearDown() override
    {
        if (F_awell* open = F_awell::Current())
            delete open;
        if (window)
            delete window.data();
        Settle();
        GuiTest::TearDown();
    }
    // Reads the model folder as it is at the moment of the call, so a test must write its own
    // input files first. It reports failure by returning null, because a fatal ASSERT can only be
    // used in functions that return void; each caller asserts on the result instead. A second call
    // overwrites the window pointer without deleting the window it pointed to.
    F_awell* Open()
    {
        window = OpenModelWindow(fixture);
        if (!window)
            return nullptr;
        window->findChild<QAbstractButton*>("C_well")->click();
        Settle();
        return F_awell::Current();
    }
    // These lookups go by object name through all descendants and give null when the name or the
    // widget type does not match.
    QLineEdit* Box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    QPushButton* Button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    // The rate dialog names its own table MSFGrid too, so the search has to start at the dialog
    // that is meant.
    QTableWidget* Times(F_awell* d) { return d->findChild<QTableWidget*>("MSFGrid"); }
    // A cell that was never filled has no item at all and reads as empty text. Row 0 of these
    // grids is the heading, so the data starts at row 1.
    QString Cell(QTableWidget* g, int r, int c)
    {
        return g->item(r, c) ? g->item(r, c)->text() : "";
    }

    ModelFixture fixture;
    // Stands in for message boxes and file dialogs. A test queues a file answer before the click
    // that asks for it, and reads afterwards which messages were shown.
    platform::RecordingServices services;
    // A QPointer turns null when the window is destroyed, which lets tests delete the window
    // themselves without TearDown deleting it a second time.
    QPointer<F_amodel> window;
};

TEST_F(AwellTest, NewAndDeletedPumpingWellsFollowTheDeleteRule)
{
    // Written before Open so that the dialog starts with a single well, the state in which
    // deleting is refused. The files end their lines with CR LF.
    fixture.model.Write(
        "well.am", " 1 \r\n1w\r\n 500  300  22.5  45\r\n 1  255 \r\n .1  1000\r\n 1 \r\n");
    fixture.model.Write("well2.am", " 22.5  45\r\n");
    F_awell* d = Open();
    ASSERT_TRUE(d);
    QPushButton* del = Button(d, "C_well_del");
    EXPECT_FALSE(del->isEnabled());
    Button(d, "C_well_new")->click();
    EXPECT_TRUE(del->isEnabled());
    // A reference into the dialog's own wells, so later clicks show through it without fetching it
    // again. It must not be used once the dialog is deleted.
    const amodel::ArealModel& w = d->Wells().Wells;
    ASSERT_EQ(w.WellCount, 2);
    double x1, y1, x2, y2;
    // The new well is expected in the middle of the window's current extent. The midpoint is
    // worked out in double and narrowed to float once, because the wells hold floats and the
    // comparison is exact.
    window->X12_Y12(x1, y1, x2, y2);
    EXPECT_EQ(w.NameWell(2), "2w");
    EXPECT_EQ(w.XWell(2), static_cast<float>((x1 + x2) / 2));
    EXPECT_EQ(w.YWell(2), static_cast<float>((y1 + y2) / 2));
    EXPECT_EQ(w.VarRateWell(2), 1);
    EXPECT_EQ(w.TransparentWell(2), 1);
    EXPECT_EQ(Box(d, "T_wellname")->text(), "2w");
    // A distance to itself is the well's radius.
    auto* r = d->findChild<QTableView*>("MSFGrid_r");
    EXPECT_EQ(r->model()->index(0, 0).data().toString(), "0.10");
    EXPECT_EQ(r->model()->headerData(1, Qt::Horizontal).toString(), "2w");
    // Deleting brings the count back to one, and the button has to switch itself off again.
    del->click();
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(d->PumpList()->count(), 1);
}

// Deleted while it shows its distance table, right after a well was renamed (the table has not
// asked for its new well names yet): the table's model reads the dialog's wells, which go before
// the table. As the dialog goes its table is hidden and asks for its header again; by then it
// holds no model of those wells.
TEST_F(AwellTest, DeletedWhileItShowsItsDistances)
{
    fixture.model.Write("well.am",
        " 2 \r\n1w\r\n 500  300  22.5  45\r\n 1  255 \r\n .1  1000\r\n"
        "2w\r\n 700  300  22.5  45\r\n 1  255 \r\n .1  1000\r\n 1 \r\n 1 \r\n");
    fixture.model.Write("well2.am", " 22.5  45\r\n 22.5  45\r\n");
    F_awell* d = Open();
    ASSERT_TRUE(d);
    auto* table = d->findChild<QTableView*>("MSFGrid_r");
    auto* tabs = d->findChild<QTabWidget*>();
    // Climbs from the table through its parents until one of them is a page of the tab widget.
    // indexOf gives -1 for every other widget, so the test does not depend on which tab holds the
    // table.
    for (QWidget* w = table; w && w != d; w = w->parentWidget())
        if (tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    Settle();
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "2w");
    // Grabbing paints the table, so it has asked its model for cells and names once before the
    // rename.
    ASSERT_FALSE(table->grab().isNull());
    QLineEdit* name = Box(d, "T_wellname");
    name->selectAll();
    QTest::keyClicks(name, "Renamed");
    Leave(name, name->text());
    // Kept only to compare addresses after the dialog starts to go. It is last read through on the
    // next line, while the model still exists.
    const QAbstractItemModel* distances = table->model();
    ASSERT_EQ(distances->headerData(0, Qt::Horizontal).toString(), "Renamed");
    int asked = 0, askedTheWells = 0;
    // Counts only the geometry changes that arrive while the table is hidden, which is the state
    // during destruction. The counters are captured by reference, and they outlive the header
    // because the dialog is deleted within this same scope.
    QObject::connect(table->horizontalHeader(), &QHeaderView::geometriesChanged, [&] {
        if (table->isVisible())
            return;
        ++asked;
        askedTheWells += table->model() == distances ? 1 : 0;
    });
    delete d;
    // Without this check the next one would also pass when the table was never asked at all, and
    // would prove nothing.
    EXPECT_GT(asked, 0) << "the table was not asked as the dialog went";
    EXPECT_EQ(askedTheWells, 0);
    Settle();
    EXPECT_FALSE(F_awell::Current());
}

// Checks which wells an edit reaches: all selected ones, or the current one when none is selected.
// List rows count from 0 and wells from 1, so row 0 is well 1.
TEST_F(AwellTest, TypedValuesGoToEverySelectedWell)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    QListWidget* list = d->PumpList();
    list->setCurrentRow(1);
    for (int i = 0; i < 3; ++i)
        list->item(i)->setSelected(true);
    QLineEdit* rate = Box(d, "T_pwRt");
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "333");
    const amodel::ArealModel& w = d->Wells().Wells;
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(w.RateWell(i), 333.0f) << i;
    // With none selected only the current well changes.
    list->clearSelection();
    // NoUpdate moves the current row without selecting it. The plain setCurrentRow would select
    // the row as well, and the case of an empty selection would not be tested.
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QLineEdit* x = Box(d, "T_pwX");
    x->selectAll();
    QTest::keyClicks(x, "12");
    EXPECT_EQ(w.XWell(1), 12.0f);
    EXPECT_EQ(w.XWell(2), 700.0f);
    // A name box takes the name; blank names are refused.
    QLineEdit* name = Box(d, "T_wellname");
    name->selectAll();
    QTest::keyClicks(name, "North");
    EXPECT_EQ(list->item(0)->text(), "North");
    // Deleting the whole text leaves the box blank, yet the well keeps the last name it accepted.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(w.NameWell(1), "North");
    // For "Theis" the depth boxes show the well file's own screen and stay disabled.
    EXPECT_FALSE(Box(d, "T_pwZ")->isEnabled());
    EXPECT_FALSE(Button(d, "C_WellLayer")->isEnabled());
}

// Every table of the wells dialog and of its rate dialog, filled with the ends of what its cells
// take (the largest and the smallest coordinate, time and rate, the longest names), shows every
// text whole once its tab is shown.
TEST_F(AwellTest, EveryTableShowsItsExtremesWhole)
{
    // A name of the 30 characters the name box takes.
    const std::string longest(30, 'W');
    // Declared ahead of the instances because their functions capture it by reference and write
    // their import files into it.
    TempFolder files;
    struct Instance
    {
        const char* name;
        const char* table;
        // Fills the table as a user does; returns the window holding it.
        std::function<QWidget*(F_awell*)> fill;
    };
    // Types a value as a user would. The page is brought to the front first, since a box on a
    // hidden page cannot take the keys, and the closing Tab leaves the box so that any handling on
    // leaving has run before the layout is measured.
    const auto typed = [](F_awell* d, int tab, const char* box, const char* text) {
        d->findChild<QTabWidget*>("SSTab")->setCurrentIndex(tab);
        QLineEdit* b = d->findChild<QLineEdit*>(box);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
        Settle();
    };
    const Instance instances[] = {
        { "distances, a pumping well's X typed", "MSFGrid_r",
            [&](F_awell* d) -> QWidget* {
                d->PumpList()->setCurrentRow(0);
                typed(d, 0, "T_pwX", "1E+30");
                return d;
            } },
        { "distances, wells imported from a file", "MSFGrid_r",
            [&](F_awell* d) -> QWidget* {
                files.Write(
                    "far.dat", "1E+30,-5,300 BigX\r\n-1E+30,1e-30,-1E+30 " + longest + "\r\n");
                // The answer has to be in the queue before the click, because the click opens the
                // file dialog and takes it from there.
                services.FileDialogs->Answers.push_back(Chosen(files.path(), "far.dat"));
                d->findChild<QPushButton*>("C_File(0)")->click();
                Settle();
                return d;
            } },
        { "distances of the observation well, its X typed", "MSFGrid_Ri",
            [&](F_awell* d) -> QWidget* {
                d->findChild<QListWidget*>("Lst_owell")->setCurrentRow(0);
                typed(d, 1, "T_owX", "-1E+30");
                return d;
            } },
        { "distances of the observation well, a pumping well's X typed", "MSFGrid_Ri",
            [&](F_awell* d) -> QWidget* {
                d->PumpList()->setCurrentRow(0);
                typed(d, 0, "T_pwX", "1E+30");
                d->findChild<QTabWidget*>("SSTab")->setCurrentIndex(1);
                Settle();
                return d;
            } },
        { "times from the first to the last", "MSFGrid",
            [&](F_awell* d) -> QWidget* {
                // Generating gives the two ends of the range, then the first time is typed over.
                // Its text matters more than its value: "-1.234568E-28" takes 13 characters where
                // "1E+30" takes 5, so it is the wide one for the column.
                typed(d, 2, "T_timeFirst", "1e-30");
                typed(d, 2, "T_maxTime", "1E+30");
                Button(d, "C_applyTime")->click();
                QTableWidget* g = Times(d);
                g->setFocus();
                g->setCurrentCell(1, 1);
                QTest::keyClicks(g, "-1.234568E-28");
                Settle();
                return d;
            } },
        { "rate steps from a file", "MSFGrid",
            [&](F_awell* d) -> QWidget* {
                d->PumpList()->setCurrentRow(0);
                d->C_vrate_Click();
                F_aQstep* q = d->RateDialog();
                // Returning null lets the loop's assertion on the holder fail with the instance's
                // name, where a search in a missing dialog would crash the run.
                if (!q)
                    return nullptr;
                files.Write("q.txt", "1e-30 -1E+30\r\n-1.234568E-28 1E+30\r\n1E+30 1e-30\r\n");
                services.FileDialogs->Answers.push_back(Chosen(files.path(), "q.txt"));
                q->findChild<QPushButton*>("C_File")->click();
                Settle();
                return q;
            } },
        { "a rate step typed", "MSFGrid",
            [&](F_awell* d) -> QWidget* {
                d->PumpList()->setCurrentRow(0);
                d->C_vrate_Click();
                F_aQstep* q = d->RateDialog();
                if (!q)
                    return nullptr;
                auto* g = q->findChild<QTableWidget*>("MSFGrid");
                // Keyboard focus belongs to the active window, so the rate dialog is activated
                // before its table is given the focus.
                QApplication::setActiveWindow(q);
                g->setFocus(Qt::OtherFocusReason);
                g->setCurrentCell(1, 1);
                QTest::keyClicks(g, "-1.234568E-28");
                Settle();
                return q;
            } },
    };
    // Headings differ in length between the languages, so every instance runs in both. The
    // language is set before Open because the dialog is built in it.
    for (const bool english : { true, false }) {
        for (const Instance& instance : instances) {
            SCOPED_TRACE(std::string(instance.name) + (english ? " (English)" : " (Russian)"));
            platform::AppSession().IsEnglish = english;
            F_awell* d = Open();
            ASSERT_TRUE(d);
            QWidget* holder = instance.fill(d);
            ASSERT_TRUE(holder);
            auto* table = holder->findChild<QTableView*>(instance.table);
            ASSERT_TRUE(table);
            ASSERT_GT(table->model()->rowCount(), 0);
            // LayoutFaults looks at the whole window, and only the entries for this table are
            // kept. The slash before the name and the colon after it make the match exact: a
            // search for plain "MSFGrid" would also take the faults of "MSFGrid_r".
            QStringList faults;
            for (const QString& fault : quelmora::testing::LayoutFaults(holder))
                if (fault.contains(QLatin1Char('/') + QLatin1String(instance.table) + ':'))
                    faults << fault;
            // The well names that head its rows, whole beside them.
            const QHeaderView* rows = table->verticalHeader();
            // The style leaves this margin on both sides of a header's text, so a title needs its
            // own width plus twice the margin.
            const int margin = rows->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rows);
            // isVisibleTo skips tables whose row header is hidden, since their titles are not
            // shown and cannot be cut off.
            for (int row = 0; rows->isVisibleTo(holder) && row < table->model()->rowCount();
                 ++row) {
                const QString title = table->model()->headerData(row, Qt::Vertical).toString();
                const int need = rows->fontMetrics().horizontalAdvance(title) + 2 * margin;
                if (need > rows->width())
                    faults << QStringLiteral("row %1 \"%2\" needs %3, has %4")
                                  .arg(row)
                                  .arg(title)
                                  .arg(need)
                                  .arg(rows->width());
            }
            // Each cell can be scrolled into view whole: a table whose columns outgrow it
            // scrolls to them.
            const QAbstractItemModel* cells = table->model();
            for (int column = 0; column < cells->columnCount(); ++column) {
                // The cell in the last row stands for its column, as reaching it takes scrolling
                // both down and across. The index is valid because the row count was asserted to
                // be above zero.
                const QModelIndex last = cells->index(cells->rowCount() - 1, column);
                table->scrollTo(last);
                const QRect at = table->visualRect(last);
                // Seen: inside the view and inside whatever holds it up to the window.
                bool seen = table->viewport()->rect().contains(at);
                // visualRect gives viewport coordinates, so the cell is mapped into each parent in
                // turn up to the holder. A cell may lie inside the viewport and still be cut off
                // by a parent smaller than the table. The walk stops at the first parent that does
                // not contain it.
                for (const QWidget* w = table; seen && w != holder; w = w->parentWidget())
                    seen = w->parentWidget()->rect().contains(QRect(
                        table->viewport()->mapTo(w->parentWidget(), at.topLeft()), at.size()));
                if (!seen)
                    faults << QStringLiteral("column %1 scrolls to %2,%3 %4 x %5 in %6 x %7")
                                  .arg(column)
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height())
                                  .arg(table->viewport()->width())
                                  .arg(table->viewport()->height());
            }
            // Faults are collected first and reported together, so one run names each row and
            // column that fails.
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            // For the rate instances the holder is the rate dialog, which goes before the wells
            // dialog. For the others it is the wells dialog itself, and without this check it
            // would be deleted twice.
            if (holder != d)
                delete holder;
            delete d;
            // The next pass opens a new window and overwrites the pointer, so the old window has
            // to go here.
            delete window.data();
            Settle();
        }
    }
}

TEST_F(AwellTest, TimeTabAndApplyWriteRuntimeAndItsCopy)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    QTableWidget* g = Times(d);
    // A fractional count is cut, not rounded: 3.7 becomes 3.
    Leave(Box(d, "T_nt"), "3.7");
    EXPECT_EQ(Box(d, "T_nt")->text(), "3");
    Leave(Box(d, "T_nt"), "2");
    Leave(Box(d, "T_timeFirst"), "0.001");
    Leave(Box(d, "T_maxTime"), "10");
    Button(d, "C_applyTime")->click();
    // Two times and the heading make three rows. At two times a row cannot be deleted; inserting
    // one raises the count to 3 and enables the button.
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_FALSE(Button(d, "C_DelRow")->isEnabled());
    g->setCurrentCell(1, 1);
    Button(d, "C_InsRow")->click();
    EXPECT_TRUE(Button(d, "C_DelRow")->isEnabled());
    EXPECT_EQ(Box(d, "T_nt")->text(), "3");
    Leave(Box(d, "T_nt"), "5");
    Button(d, "C_applyTime")->click();
    QStringList rows;
    for (int r = 1; r < g->rowCount(); ++r)
        rows << Cell(g, r, 1);
    // The times are spaced evenly by ratio. From 0.001 to 10 is a factor of 10000, and five times
    // leave four steps, so each time is 10 times the one before.
    EXPECT_EQ(rows, QStringList({ "0.001", "0.01", "0.1", "1", "10" }));
    // Typing into the last row and leaving the grid moves the duration box.
    g->setFocus();
    g->setCurrentCell(5, 1);
    QTest::keyClicks(g, "12");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(g, &out);
    EXPECT_EQ(Box(d, "T_maxTime")->text(), "12");
    ASSERT_TRUE(d->C_apply_Click());
    const std::string runtime = fixture.model.Read("runtime.am");
    // The first line holds the first time, the duration and the count; the count follows again on
    // its own line, then the times. Numbers are written without their leading zero, so the box's
    // 0.001 becomes .001. The duration is the 12 typed into the last row, not the 10 used for
    // generating.
    EXPECT_EQ(runtime, " .001  12  5 \r\n 5 \r\n .001\r\n .01\r\n .1\r\n 1\r\n 12\r\n");
    EXPECT_EQ(fixture.app.Read("runtime.am"), runtime);
}

// The count box takes four typed characters, but a count the dialog sets itself is shown whole,
// stays so when the box is passed through, and heads the times file Apply writes.
TEST_F(AwellTest, ACountTheDialogSetsIsShownWhole)
{
    struct Case
    {
        const char* name;
        const char* runtime; // the model's times file, or nothing
        bool insertPastTheLast; // 9999 typed and generated, then a row inserted
        const char* firstLine;
    };
    // Both cases run on the same model folder, and the first one's Apply writes runtime.am. The
    // second replaces that file with its own; a later case without a file would read what the
    // earlier ones left. In the second file the first line says 10000 while two times are listed,
    // and both counts are kept.
    const Case cases[] = {
        { "inserted row", nullptr, true, " .001  10  10000 \r\n 10000 \r\n" },
        { "model's file", " 1  10  10000 \r\n 2 \r\n 1\r\n 10\r\n", false,
            " 1  10  10000 \r\n 2 \r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime)
            fixture.model.Write("runtime.am", c.runtime);
        F_awell* d = Open();
        ASSERT_TRUE(d);
        d->findChild<QTabWidget*>("SSTab")->setCurrentIndex(2);
        QTableWidget* g = Times(d);
        QLineEdit* nt = Box(d, "T_nt");
        if (c.insertPastTheLast) {
            nt->setFocus();
            nt->selectAll();
            QTest::keyClicks(nt, "99999");
            EXPECT_EQ(nt->text().toStdString(), "9999") << "typing is held to four characters";
            Leave(Box(d, "T_timeFirst"), "0.001");
            Leave(Box(d, "T_maxTime"), "10");
            Button(d, "C_applyTime")->click();
            // 9999 times plus the heading. The row inserted next brings the count to 10000, one
            // digit more than can be typed.
            ASSERT_EQ(g->rowCount(), 10000);
            g->setCurrentCell(5000, 1);
            Button(d, "C_InsRow")->click();
            ASSERT_EQ(g->rowCount(), 10001);
        }
        // QLineEdit cuts text set from code at its maximum length just as it does typed text, so a
        // fixed limit of four would show this count as 1000.
        EXPECT_EQ(nt->text().toStdString(), "10000");
        // Passing through the box leaves the count as it was.
        nt->setFocus();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(nt, &out);
        EXPECT_EQ(nt->text().toStdString(), "10000");
        ASSERT_TRUE(d->C_apply_Click());
        // Only the start is compared, up to the length of the expected text, because thousands of
        // times follow in the first case.
        EXPECT_EQ(fixture.model.Read("runtime.am").substr(0, std::string(c.firstLine).size()),
            c.firstLine);
        delete d;
        Settle();
    }
}

// The file is removed after the window has opened and its first dialog has gone, so it is the new
// dialog that finds no times. It reports this once, naming runtime.am, and falls back to 1 and 10.
TEST_F(AwellTest, NoTimesAnywhereGiveOneAndTenDaysWithANote)
{
    ASSERT_TRUE(Open());
    delete F_awell::Current();
    std::filesystem::remove(fixture.model.path() + "runtime.am");
    F_awell* d = F_awell::Show(window);
    ASSERT_TRUE(d);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("runtime.am"), std::string::npos);
    EXPECT_EQ(Cell(Times(d), 1, 1), "1");
    EXPECT_EQ(Cell(Times(d), 2, 1), "10");
}

// Deleting in the dialog changes only the dialog's wells: the file still exists until Apply, which
// then removes both observation well files and brings the window's model to zero observation
// wells.
TEST_F(AwellTest, DeletingTheLastObservationWellRemovesItsFilesOnApply)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    Button(d, "C_well_del_obs")->click();
    EXPECT_FALSE(Box(d, "T_owX")->isEnabled());
    EXPECT_TRUE(Box(d, "T_owX")->text().isEmpty());
    EXPECT_EQ(d->findChild<QTableView*>("MSFGrid_r")->model()->rowCount(), 3);
    EXPECT_TRUE(fixture.model.Exists("obswell.am"));
    Button(d, "C_apply")->click();
    EXPECT_FALSE(fixture.model.Exists("obswell.am"));
    EXPECT_FALSE(fixture.model.Exists("obswell2.am"));
    EXPECT_EQ(window->Model().ObsWellCount, 0);
}

TEST_F(AwellTest, ReadOnlyWellFileStopsApplyWithAMessage)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    Button(d, "C_well_del")->click();
    // The permissions replace the old ones, leaving the file readable only. This happens before
    // the snapshot, which is then compared after OK to show that no file was changed, not even one
    // that could have been written before well2.am was reached.
    std::filesystem::permissions(
        fixture.model.path() + "well2.am", std::filesystem::perms::owner_read);
    const auto before = fixture.Snapshot();
    Button(d, "C_OK")->click();
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Shown().find("well2.am"), std::string::npos);
    EXPECT_EQ(fixture.Snapshot(), before);
    // The dialog stays open with its edits.
    EXPECT_EQ(F_awell::Current(), d);
}

TEST_F(AwellTest, TextFileAndTestImports)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    Button(d, "C_well_del_obs")->click();
    TempFolder files;
    // Three ways of separating the columns: single spaces, commas and runs of spaces. The name is
    // the rest of the line, so "my well" keeps its space. The file gives no depths, and the third
    // well ends up with the ZWell2 value of pumping well 1.
    files.Write("obs.dat", "10 20 first\r\n30,40,second\r\n 50   60   my well\r\n");
    services.FileDialogs->Answers.push_back(Chosen(files.path(), "obs.dat"));
    Button(d, "C_File(1)")->click();
    const amodel::ArealModel& w = d->Wells().Wells;
    ASSERT_EQ(w.ObsWellCount, 3);
    EXPECT_EQ(w.NameObsWell(3), "my well");
    EXPECT_EQ(w.ZObsWell2(3), w.ZWell2(1));
    EXPECT_TRUE(Box(d, "T_owX")->isEnabled());

    TempFolder test;
    test.Write("t.oat", "\"T\"\r\n\"Theis\"\r\n 2 \r\n\"P1\"\r\n\"P2\"\r\n 0 \r\n 2  0  0 \r\n");
    test.Write("q.at", " 100  0 \r\n 200  0 \r\n");
    // Each block starts with its number of steps: one for the first well, two for the second. The
    // second block, 200 up to 1 and 50 up to 2, is what 2.amr must hold afterwards.
    test.Write("dqstep.at", " 1 \r\n 100  1 \r\n 2 \r\n 200  1 \r\n 50  2 \r\n");
    test.Write("dd_p.at", " .5 \r\n 2 \r\n");
    test.Write("radius.at", " .1 \r\n .2 \r\n");
    test.Write("wellcoord.e", "1,2\r\n3,4\r\n");
    d->findChild<QTabWidget*>("SSTab")->setCurrentIndex(3);
    services.FileDialogs->Answers.push_back(Chosen(test.path(), "wellcoord.e"));
    Button(d, "C_load")->click();
    EXPECT_EQ(w.WellCount, 2);
    // The import replaces the wells, so the three observation wells read from the text file above
    // are gone.
    EXPECT_EQ(w.ObsWellCount, 0);
    EXPECT_EQ(w.VarRateWell(2), 1);
    EXPECT_EQ(fixture.model.Read("2.amr"), " 2 \r\n 200  1\r\n 50  2\r\n");
    EXPECT_EQ(Box(d, "T_maxTime")->text(), "2");
    EXPECT_TRUE(Button(d, "C_well_del")->isEnabled());
    // A broken test imports nothing and names the file.
    std::filesystem::remove(test.path() + "radius.at");
    services.FileDialogs->Answers.push_back(Chosen(test.path(), "wellcoord.e"));
    d->findChild<QTabWidget*>("SSTab")->setCurrentIndex(3);
    Button(d, "C_load")->click();
    // Fatal, because back on an empty list is undefined.
    ASSERT_FALSE(services.Messages->Messages.empty());
    EXPECT_NE(services.Messages->Messages.back().Shown().find("radius.at"), std::string::npos);
    EXPECT_EQ(w.WellCount, 2);
}

TEST_F(AwellTest, RateDialogSavesCompleteRowsForEverySelectedWell)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    QListWidget* list = d->PumpList();
    list->setCurrentRow(0);
    d->C_vrate_Click();
    F_aQstep* q = d->RateDialog();
    ASSERT_TRUE(q);
    // No file yet: one step, the well's rate up to the last model time.
    auto* g = q->findChild<QTableWidget*>("MSFGrid");
    EXPECT_EQ(Cell(g, 1, 1), "10");
    EXPECT_EQ(Cell(g, 1, 2), "1000");
    // The table takes ownership of each item set here. Row 3 gets a time but no rate, and row 4 is
    // complete again; only rows 1 and 2 are saved, so the first incomplete row ends the list.
    g->setItem(1, 1, new QTableWidgetItem("0.5"));
    g->setItem(1, 2, new QTableWidgetItem("100"));
    g->setItem(2, 1, new QTableWidgetItem("2"));
    g->setItem(2, 2, new QTableWidgetItem("50"));
    g->setItem(3, 1, new QTableWidgetItem("3"));
    g->setItem(4, 1, new QTableWidgetItem("4"));
    g->setItem(4, 2, new QTableWidgetItem("1"));
    // The wells are selected after the rate dialog was opened for the first one, so it is the
    // selection at the time of OK that decides which files are written.
    for (int i = 0; i < 3; ++i)
        list->item(i)->setSelected(true);
    ASSERT_TRUE(q->C_OK_Click());
    Settle();
    for (const char* name : { "1.amr", "2.amr", "3.amr" })
        EXPECT_EQ(fixture.model.Read(name), " 2 \r\n 100  .5\r\n 50  2\r\n") << name;
    // The next opening reads the file; an empty table removes all three.
    d->C_vrate_Click();
    q = d->RateDialog();
    g = q->findChild<QTableWidget*>("MSFGrid");
    EXPECT_EQ(Cell(g, 2, 2), "50");
    // Leaves only the heading row, which the dialog takes as no steps at all.
    g->setRowCount(1);
    ASSERT_TRUE(q->C_OK_Click());
    Settle();
    for (const char* name : { "1.amr", "2.amr", "3.amr" })
        EXPECT_FALSE(fixture.model.Exists(name)) << name;
}

// A table the user types into has a current cell from its opening: digits typed at once, after
// Down, or after Tab back into it reach a cell, and Enter saves what they made.
TEST_F(AwellTest, DigitsTypedIntoARateOrTimeTableReachACell)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    d->PumpList()->setCurrentRow(0);
    d->C_vrate_Click();
    Settle();
    F_aQstep* q = d->RateDialog();
    ASSERT_TRUE(q);
    auto* g = q->findChild<QTableWidget*>("MSFGrid");
    QApplication::setActiveWindow(q);
    g->setFocus(Qt::OtherFocusReason);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), g);
    QTest::keyClicks(g, "600");
    EXPECT_EQ(Cell(g, 1, 1), "600");
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClicks(g, "700");
    EXPECT_EQ(Cell(g, 2, 1), "700");
    QTest::keyClick(g, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(d->RateDialog() && d->RateDialog()->isVisible()) << "Enter did not close it";
    // The 600 replaced the time in row 1 and the rate of 1000 stayed. The 700 in row 2 has no rate
    // beside it, so that row is left out and the count is 1.
    EXPECT_EQ(fixture.model.Read("1.amr"), " 1 \r\n 1000  600\r\n");

    // The wells dialog's time table, reached by Tab from the box before it.
    auto* tabs = d->findChild<QTabWidget*>("SSTab");
    tabs->setCurrentIndex(2);
    QApplication::setActiveWindow(d);
    QTableWidget* times = Times(d);
    Box(d, "T_nt")->setFocus(Qt::MouseFocusReason);
    Settle();
    // Each Tab goes to whichever widget has the focus now. The limit of eight presses makes the
    // test fail at the assertion below if the table is never reached, where an open loop would
    // hang.
    for (int i = 0; i < 8 && QApplication::focusWidget() != times; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), times);
    ASSERT_TRUE(times->currentIndex().isValid());
    const int row = times->currentRow();
    QTest::keyClicks(times, "3");
    EXPECT_EQ(Cell(times, row, 1), "3");
}

TEST_F(AwellTest, RateDialogAsciiFileAndMalformedRateFile)
{
    // The count promises three rows, but the second has a letter for its time and the third is not
    // there. The dialog still opens, with one row.
    fixture.model.Write("1.amr", " 3 \r\n 100  1\r\n 50  x\r\n");
    F_awell* d = Open();
    ASSERT_TRUE(d);
    d->PumpList()->setCurrentRow(0);
    d->C_vrate_Click();
    F_aQstep* q = d->RateDialog();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Rows().size(), 1u);
    TempFolder files;
    files.Write("q.txt", "0.5 100\r\n2 50\r\n");
    services.FileDialogs->Answers.push_back(Chosen(files.path(), "q.txt"));
    q->C_File_Click();
    ASSERT_EQ(q->Rows().size(), 2u);
    EXPECT_EQ(q->Rows()[0], std::make_pair(std::string("0.5"), std::string("100")));
    ASSERT_TRUE(q->C_OK_Click());
    EXPECT_EQ(fixture.model.Read("1.amr"), " 2 \r\n 100  .5\r\n 50  2\r\n");
}

// Needs no window: the plot is worked out from the rows' texts and the size of the picture alone.
TEST(RatePlot, AxesLabelsAndBars)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        const char* name;
        Rows rows;
        double min, max;
        bool zeroLine;
    };
    // The axis takes in zero, so equal rates of 250 give 0 to 250 and not an empty range. With
    // only zeros, or no rates at all, it runs from 0 to 1. The zero line appears when the rates
    // have both signs.
    const Case cases[] = {
        { "equal", { { "1", "250" }, { "2", "250" } }, 0, 250, false },
        { "zeros", { { "1", "0" } }, 0, 1, false },
        { "signs", { { "1", "-100" }, { "2", "200" } }, -100, 200, true },
        { "none", { { "1", "" } }, 0, 1, false },
    };
    for (const Case& c : cases) {
        const amodel::RatePlot p = amodel::ComputeRatePlot(c.rows, 337, 184);
        EXPECT_EQ(p.Frame.YMin, c.min) << c.name;
        EXPECT_EQ(p.Frame.YMax, c.max) << c.name;
        EXPECT_EQ(p.ZeroLine, c.zeroLine) << c.name;
    }
    const auto half = amodel::ComputeRatePlot({ { "0.5", "10" } }, 337, 184);
    EXPECT_EQ(half.TimeLabels,
        (std::vector<std::string> { "0.00", "0.10", "0.20", "0.30", "0.40", "0.50" }));
    const auto late = amodel::ComputeRatePlot({ { "20000", "10" } }, 337, 184);
    EXPECT_EQ(late.TimeLabels.back(), "2.00e+04");
    // A row with an empty cell draws no bar; the next starts where the last ended.
    const auto bars
        = amodel::ComputeRatePlot({ { "1", "10" }, { "2", "" }, { "4", "5" } }, 401, 101);
    ASSERT_EQ(bars.Bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars.Bars[0].Right, 100.0);
    EXPECT_DOUBLE_EQ(bars.Bars[1].Left, 100.0);
    EXPECT_DOUBLE_EQ(bars.Bars[1].Right, 400.0);
    EXPECT_DOUBLE_EQ(bars.Bars[1].Top, 50.0);
}

TEST_F(AwellTest, GeneratorWritesWellsAndTheDialogReloadsThem)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    d->C_createGroup_Click();
    F_Asyswell* s = d->SystemDialog();
    ASSERT_TRUE(s);
    // The wells dialog is disabled while the generator is open, and enabled again once the wells
    // are created.
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(s->Box("T_xc")->text(), "1000");
    s->findChild<QRadioButton*>("Op_well(1)")->click();
    s->Box("T_xc")->setText("-100");
    s->Box("T_yc")->setText("0");
    s->Box("T_nw")->setText("2");
    s->Box("T_nrow")->setText("2");
    s->Box("T_Length")->setText("100");
    s->Box("T_width")->setText("50");
    s->findChild<QRadioButton*>("Op_file(0)")->click();
    ASSERT_TRUE(s->C_create_Click());
    Settle();
    EXPECT_TRUE(d->isEnabled());
    const amodel::ArealModel& w = d->Wells().Wells;
    // The three wells of the model stay, and two rows of two are added, so the new names run from
    // ws4 to ws7.
    ASSERT_EQ(w.WellCount, 7);
    EXPECT_EQ(w.NameWell(4), "ws4");
    EXPECT_EQ(w.NameWell(7), "ws7");
    // The centre typed left of the model was pulled to its edge first.
    EXPECT_EQ(w.XWell(4), -25.0f);
    EXPECT_EQ(w.YWell(4), 50.0f);
    EXPECT_EQ(w.VarRateWell(3), 1);
    EXPECT_EQ(window->Model().WellCount, 7);
    EXPECT_TRUE(fixture.model.Exists("syswell.am"));
    EXPECT_EQ(fixture.model.Read("syswell.am"), " 1 \r\n0 0\r\n2 2 0\r\n100 50\r\n 0 \r\n");

    // Too many wells: refused before anything is written.
    d->C_createGroup_Click();
    s = d->SystemDialog();
    // 999 times 999 is 998001 wells, far above the 32767 that the message names.
    s->Box("T_nw")->setText("999");
    s->Box("T_nrow")->setText("999");
    const auto before = fixture.Snapshot();
    EXPECT_FALSE(s->C_create_Click());
    EXPECT_EQ(fixture.Snapshot(), before);
    EXPECT_NE(services.Messages->Messages.back().Shown().find("32767"), std::string::npos);
    s->C_cncl_Click();
    Settle();
}

TEST_F(AwellTest, GridResultsLockPositionsCountsAndTimes)
{
    ASSERT_TRUE(Open());
    delete F_awell::Current();
    Settle();
    // The two window fields tell the next dialog what to open on, so they are set before Show.
    // T_buff counts wells from 1, hence row 1 of the list for "2".
    window->L_buffer = QStringLiteral("Mesh");
    window->T_buff = QStringLiteral("2");
    F_awell* d = F_awell::Show(window);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->PumpList()->currentRow(), 1);
    for (const char* name : { "C_well_new", "C_well_del", "C_load", "C_InsRow", "C_createGroup" })
        EXPECT_FALSE(Button(d, name)->isEnabled()) << name;
    // The position box is read-only, not disabled. Apply stays available, and the rate dialog can
    // still be opened to look at the steps, though not confirmed.
    EXPECT_TRUE(Box(d, "T_pwX")->isReadOnly());
    EXPECT_TRUE(Button(d, "C_apply")->isEnabled());
    d->C_vrate_Click();
    EXPECT_FALSE(Button(d->RateDialog(), "C_OK")->isEnabled());
}

TEST_F(AwellTest, ModelButtonAppliesAndHandsOverToThePlane)
{
    F_awell* d = Open();
    ASSERT_TRUE(d);
    Button(d, "C_well_new")->click();
    Button(d, "C_Model(0)")->click();
    // The dialog is gone as soon as the click returns, so the old pointer must not be used again;
    // it is set anew further down.
    EXPECT_FALSE(F_awell::Current());
    EXPECT_EQ(window->Model().WellCount, 4);
    EXPECT_FALSE(window->StatusPanel(7)->text().isEmpty());
    Settle();
    // The plane hands an observation well back to a new dialog.
    window->L_buffer = QStringLiteral("obs");
    window->T_buff = QStringLiteral("1");
    window->Links().ShowWells();
    d = F_awell::Current();
    ASSERT_TRUE(d);
    // "obs" leads to the tab of the observation wells and "1" to the first of them, 1p.
    EXPECT_EQ(d->findChild<QTabWidget*>("SSTab")->currentIndex(), 1);
    EXPECT_EQ(d->findChild<QLineEdit*>("T_wellnameobs")->text(), "1p");
}

TEST_F(AwellTest, PathLineDialogShowsTheChosenWellsColour)
{
    ASSERT_TRUE(Open());
    delete F_awell::Current();
    F_Aaddpath* p = F_Aaddpath::Open(window);
    auto* list = p->findChild<QListWidget*>("Lst_pwell");
    ASSERT_EQ(list->count(), 3);
    auto* colour = p->findChild<QPushButton*>("C_ColWell");
    // The colour of the first well is shown from the opening, before a row is chosen here.
    EXPECT_EQ(platform::ValueOfColor(platform::BackColor(colour)), 255);
    list->setCurrentRow(2);
    EXPECT_EQ(platform::ValueOfColor(platform::BackColor(colour)), 16711680);
    p->C_close_Click();
    Settle();
}

} // namespace

// The tab switched from the keyboard takes the keys into its first box, which is entered from the
// keyboard like any other: its text is selected and what is typed next replaces it. A click on the
// tab that hands the keys into the box selects its text too.
TEST_F(AwellTest, BoxReachedBySwitchingTheTabFromTheKeyboardIsSelected)
{
    struct Case
    {
        int From;
        int Presses;
    };
    // From a list (the wells of tab 1) and from a box (tab 0, through tab 1).
    for (const Case c : { Case { 1, 1 }, Case { 0, 2 } }) {
        SCOPED_TRACE(c.From);
        F_awell* d = Open();
        ASSERT_TRUE(d);
        auto* tabs = d->findChild<QTabWidget*>("SSTab");
        QLineEdit* first = Box(d, "T_timeFirst");
        first->setText(QStringLiteral("0.01"));
        tabs->setCurrentIndex(c.From);
        QApplication::setActiveWindow(d);
        d->activateWindow();
        QWidget* start = tabs->widget(c.From)->findChild<QLineEdit*>();
        if (!start)
            start = tabs->widget(c.From)->findChild<QListWidget*>();
        ASSERT_TRUE(start);
        // With a mouse reason QLineEdit does not select its text by itself, so the selection
        // checked later cannot stem from this step.
        start->setFocus(Qt::MouseFocusReason);
        Settle();
        for (int i = 0; i < c.Presses; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        Settle();
        ASSERT_EQ(tabs->currentIndex(), 2);
        ASSERT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(first->selectedText(), "0.01");
        // Typed over the selection, the 5 is all that remains. Without a selection it would have
        // been added to 0.01.
        QTest::keyClicks(first, "5");
        EXPECT_EQ(first->text(), "5");
        // Back by the mouse, the box is entered with its text selected all the same.
        start->setFocus(Qt::MouseFocusReason);
        tabs->setCurrentIndex(c.From);
        QTabBar* bar = tabs->tabBar();
        // tabRect is in the tab bar's own coordinates, so the click has to be sent to the bar and
        // not to the tab widget.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        ASSERT_EQ(tabs->currentIndex(), 2);
        ASSERT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(first->selectedText(), "5");
        delete d;
        delete window.data();
        Settle();
    }
}
