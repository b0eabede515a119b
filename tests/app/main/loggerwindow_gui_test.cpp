// The logger import beside the data editor: reading an export and pasted columns, the plots'
// clicks, and handing the series to the editor.
#include "app/editor/f_editor.h"
#include "app/editor/f_logger.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/fifo.h"
#include "tests/support/testfolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace quelmora;
using quelmora::testing::MainWindowOnTestFolder;
using quelmora::testing::Settle;
using quelmora::testing::WriteFixTest;

namespace {

const std::string Head = "\xD0\x9D\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 "
                         "\xD0\xBE\xD1\x82\xD0\xBA\xD0\xB0\xD1\x87\xD0\xBA\xD0\xB8: 7; W1;";

class LoggerWindowTest : public MainWindowOnTestFolder
{
protected:
    void SetUp() override
    {
        MainWindowOnTestFolder::SetUp();
        WriteFixTest(folder, false);
        std::string text = Head + "\r\n";
        const char* readings[] = { "5.0", "5.5", "6.0", "6.5", "7.0" };
        for (int i = 0; i < 5; ++i)
            text += "12.12.2026 10:" + std::to_string(i) + "0:00\t" + readings[i] + "\t1.0\t\r\n";
        folder.Write("log.txt", text);
        folder.Write("bad.txt", Head.substr(0, Head.size() - 1) + "\r\n");
    }
    void TearDown() override
    {
        if (F_editor* e = Editor())
            delete e;
        MainWindowOnTestFolder::TearDown();
    }

    F_editor* Editor() const { return mf ? mf->findChild<F_editor*>("F_editor") : nullptr; }
    // The editor of the English round cancelled by its button, then the interface in Russian.
    void CancelEditorAndSwitchToRussian()
    {
        QTest::mouseClick(Editor()->findChild<QPushButton*>("C_cncl"), Qt::LeftButton);
        Settle();
        ASSERT_FALSE(Editor());
        mf->ML_EngRus_Click(1);
    }
    F_Logger* OpenLogger()
    {
        mf->Load(folder.path() + "fix.oat");
        Settle();
        mf->Item("Mf_editor")->trigger();
        Settle();
        F_editor* e = Editor();
        if (!e)
            return nullptr;
        QPushButton* open = e->findChild<QPushButton*>("C_DataLog");
        EXPECT_TRUE(open->isEnabled());
        open->click();
        Settle();
        return e->LoggerDialog();
    }
    template <typename W> W* Child(F_Logger* f, const QString& name) const
    {
        return f->findChild<W*>(name);
    }
    void Load(F_Logger* f, const std::string& name)
    {
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { folder.path() + name, name, 1 });
        f->C_openf_Click();
        Settle();
    }
};

TEST_F(LoggerWindowTest, ExportInMinutesReachesTheEditorLessTheStartTime)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Data loading");
    EXPECT_EQ(Child<QComboBox>(f, "Cmb_InsWell")->count(), 2) << "the observation wells";
    auto* unit = Child<QComboBox>(f, "Cmb_time");
    unit->setCurrentIndex(2);
    f->Cmb_time_Click();
    Load(f, "log.txt");
    EXPECT_TRUE(services.Messages->Messages.empty());
    ASSERT_EQ(f->Table().Rows(), 5);
    EXPECT_EQ(f->Table().Time[4], "40");
    EXPECT_EQ(Child<QPlainTextEdit>(f, "T_info")->toPlainText().toStdString(),
        Head.substr(0, Head.find(';')) + "\nW1\n");
    EXPECT_EQ(Child<QLineEdit>(f, "T_limit(0)")->text(), "2");
    EXPECT_TRUE(Child<QTabWidget>(f, "SSTab")->isTabEnabled(2));

    auto* start = Child<QLineEdit>(f, "T_limit(0)");
    start->setText("3");
    f->BoxLeft(start);
    EXPECT_EQ(Child<QLineEdit>(f, "T_Limit_t(0)")->text(), "20");
    auto* dd = Child<QCheckBox>(f, "Ch_dd");
    dd->click();
    ASSERT_TRUE(dd->isChecked());
    auto* insert = Child<QPushButton>(f, "C_well_insert");
    ASSERT_TRUE(insert->isEnabled());
    EXPECT_FALSE(Child<QTabWidget>(f, "SSTab")->isTabEnabled(2));

    const int before = Editor()->Model().EdSeriesCount;
    services.Messages->Answers.push_back(platform::MessageResult::Cancel);
    insert->click();
    EXPECT_EQ(Editor()->Model().EdSeriesCount, before) << "Cancel changes nothing";

    services.Messages->Answers.push_back(platform::MessageResult::No);
    insert->click();
    const editor::EditorModel& m = Editor()->Model();
    ASSERT_EQ(m.EdSeriesCount, 3);
    EXPECT_EQ(m.EdSeriesTimes(1, 3), "10") << "row 3 at 20 minutes less t0 = 10";
    EXPECT_EQ(m.EdSeriesTimes(3, 3), "30");
    EXPECT_EQ(m.EdSeriesValues(1), "-1") << "level 5.0 less the depth 6.0";
}

// The grid opens with its columns in proportion to the first one (the date widest, the row number
// narrowest), together as wide as the grid less the room of its scroll bar, so that no column is
// cut and no scroll bar runs across; a file read into it keeps them.
TEST_F(LoggerWindowTest, GridColumnsOpenInProportionToTheFirst)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        if (language == 1) {
            ASSERT_NO_FATAL_FAILURE(CancelEditorAndSwitchToRussian());
        }
        F_Logger* f = OpenLogger();
        ASSERT_TRUE(f);
        Child<QTabWidget>(f, "SSTab")->setCurrentIndex(1);
        Settle();
        auto* grid = Child<QTableView>(f, "MSFGrid");
        const int inside = grid->viewport()->width();
        const int scrollBar = grid->verticalScrollBar()->sizeHint().width();
        std::vector<int> opened;
        const auto expectWidths = [&] {
            const double factor[] = { 0.7, 1.8, 1.3, 1.3 };
            int sum = 0;
            for (int column = 0; column < 4; ++column)
                sum += grid->columnWidth(column);
            const double first = sum / (0.7 + 1.8 + 1.3 + 1.3);
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(grid->columnWidth(column), factor[column] * first, 1.5)
                    << "column " << column;
            EXPECT_LE(sum, inside - scrollBar);
            EXPECT_GE(sum, inside - scrollBar - 4);
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        };
        expectWidths();
        for (int column = 0; column < 4; ++column)
            opened.push_back(grid->columnWidth(column));
        Load(f, "log.txt");
        ASSERT_EQ(f->Table().Rows(), 5);
        Settle();
        expectWidths();
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid->columnWidth(column), opened[static_cast<size_t>(column)]);
    }
}

TEST_F(LoggerWindowTest, RefusedHeaderLeavesTheDialogEmpty)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    Load(f, "bad.txt");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "Incorrect file format");
    EXPECT_TRUE(f->Table().Empty());
    EXPECT_TRUE(Child<QLineEdit>(f, "T_file")->text().isEmpty());
    EXPECT_FALSE(Child<QTabWidget>(f, "SSTab")->isTabEnabled(2));
    EXPECT_EQ(Child<QTableView>(f, "MSFGrid")->model()->rowCount(), 1);
}

// A FIFO chosen as the export would hold the reading until some writer came: it is refused at
// once in both languages, and the dialog stays empty.
TEST_F(LoggerWindowTest, AFifoInPlaceOfTheExportIsRefusedAtOnce)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    const std::string path = folder.path() + "fifo.txt";
    const quelmora::testing::Fifo fifo(path);
    ASSERT_TRUE(fifo.Made());
    Load(f, "fifo.txt");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, path + ": not a regular file");
    EXPECT_EQ(services.Messages->Messages[0].Text.Russian, path + ": не является обычным файлом");
    EXPECT_TRUE(f->Table().Empty());
    EXPECT_TRUE(Child<QLineEdit>(f, "T_file")->text().isEmpty());
}

TEST_F(LoggerWindowTest, BadDataLineKeepsTheRowsBeforeIt)
{
    folder.Write(
        "cut.txt", Head + "\r\n12.12.2026 10:00:00\t5.0\t\r\n12.12.2026 10:10:00\t5.5\t\r\n\r\n");
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    Load(f, "cut.txt");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("Line 4 "), std::string::npos);
    EXPECT_NE(services.Messages->Messages[0].Text.Russian.find("4"), std::string::npos);
    EXPECT_EQ(f->Table().Rows(), 2);
    EXPECT_TRUE(Child<QTabWidget>(f, "SSTab")->isTabEnabled(2));
}

TEST_F(LoggerWindowTest, StopEndsAReadingWithTheDialogEmpty)
{
    std::string text = Head + "\r\n";
    for (int i = 0; i < 300000; ++i)
        text += "12.12.2026 10:00:00\t5.0\t\r\n";
    folder.Write("long.txt", text);
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    auto* stop = Child<QPushButton>(f, "C_stop");
    EXPECT_FALSE(stop->isVisible());
    bool shown = false;
    QTimer::singleShot(0, f, [&] {
        shown = stop->isVisible();
        stop->click();
    });
    Load(f, "long.txt");
    EXPECT_TRUE(shown) << "offered while the file is read";
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(f->Table().Empty());
    EXPECT_TRUE(Child<QLineEdit>(f, "T_file")->text().isEmpty());
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(LoggerWindowTest, RussianTexts)
{
    app.Write("lang.opn", " 1 \r\n");
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    QAbstractItemModel* grid = Child<QTableView>(f, "MSFGrid")->model();
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), "№");
    EXPECT_EQ(grid->headerData(3, Qt::Horizontal).toString(), "Значение");
    auto* tab = Child<QTabWidget>(f, "SSTab");
    EXPECT_EQ(tab->tabText(0), "Данные");
    EXPECT_EQ(tab->tabText(2), "График");
    EXPECT_EQ(f->windowTitle(), "Загрузка данных");
}

TEST_F(LoggerWindowTest, PastedColumnsAndClicksOnThePlot)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    services.Clipboard->Content = "0,5\t10\r\n1\t11\n2\t12\r\n4\t13\r\n8\t14";
    f->C_Paste_Click();
    ASSERT_EQ(f->Table().Rows(), 6);
    EXPECT_EQ(f->Table().Time[1], "0.5");
    EXPECT_EQ(Child<QLineEdit>(f, "T_limit(0)")->text(), "2");
    EXPECT_EQ(Child<QLineEdit>(f, "T_limit(1)")->text(), "6");

    // A right click just left of row 5's point sets Finish 5; Ctrl + Right moves Start up.
    const logger::PlotScale& s = f->DataScale();
    f->PictG_MouseDown(0, 2, 0, s.Column(logger::LgT(4)) - 1, 10);
    EXPECT_EQ(Child<QLineEdit>(f, "T_limit(1)")->text(), "5");
    f->PictG_KeyDown(0, 39, 2);
    EXPECT_EQ(Child<QLineEdit>(f, "T_limit(0)")->text(), "3");
    EXPECT_EQ(Child<QLineEdit>(f, "T_point(1)")->text(), "3");

    // The level row's up-down: one row up, the level follows.
    f->findChild<QWidget*>("UpDn_dd")->findChildren<QToolButton*>().at(0)->click();
    EXPECT_EQ(Child<QLineEdit>(f, "T_dd")->text(), "2");
    EXPECT_EQ(Child<QLineEdit>(f, "T_level")->text(), "10");

    // Day to hour: pasted times scale by 24.
    auto* unit = Child<QComboBox>(f, "Cmb_time");
    unit->setCurrentIndex(1);
    f->Cmb_time_Click();
    EXPECT_EQ(f->Table().Time[1], "12");
    EXPECT_EQ(f->TimeFactor(), 24);

    services.Clipboard->Content = "0\t1\r\n0\t2\r\n0\t3";
    f->C_Paste_Click();
    EXPECT_TRUE(f->Table().Empty()) << "all times 0";
}

// "Redraw" at the ranges the dialog wrote into its boxes draws what the dialog drew, although
// each box's seven digits read back a little inside the point the range was taken from: the Start
// row's point on the left edge, the largest reading on the top edge, and the Start (green) and
// level (blue) lines there. Only a limit typed truly inside a point leaves that point out.
TEST_F(LoggerWindowTest, RedrawAtTheWrittenRangesKeepsThePointsOnTheFrame)
{
    std::string text = Head + "\r\n";
    for (int i = 0; i < 20; ++i) {
        // Row 1 gives the level, row 2 is the Start row at the left edge, row 3 the top.
        const char* reading = i == 0 || i == 2 ? "1.2345674" : (i == 3 ? "1.0000006" : "1.07");
        text += QStringLiteral("12.12.2026 10:%1:00\t%2\t5.000\t\r\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(reading))
                    .toStdString();
    }
    folder.Write("edges.txt", text);
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    Load(f, "edges.txt");
    ASSERT_EQ(f->Table().Rows(), 20);
    const float left = logger::LgT(f->Table().TimeOf(2)), top = f->Table().ReadingOf(3);
    auto* minX = Child<QLineEdit>(f, "T_minX");
    auto* maxY = Child<QLineEdit>(f, "T_maxY");
    ASSERT_GT(static_cast<float>(logger::CellNumber(minX->text().toStdString())), left);
    ASSERT_LT(static_cast<float>(logger::CellNumber(maxY->text().toStdString())), top);

    const auto picture = [&](int k) {
        return Child<QWidget>(f, QStringLiteral("PictG(%1)").arg(k))
            ->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // What lies on the edges: the points of row 2 (left edge) on both plots and of row 3 (top
    // edge) on plot 1, and plot 1's Start and level lines on its frame.
    const auto onEdges = [&] {
        const logger::PlotScale& s = f->DataScale();
        const QImage g[2] = { picture(0), picture(1) };
        const int leftRow = static_cast<int>(s.Row(1.07f));
        const int topColumn = static_cast<int>(s.Column(logger::LgT(f->Table().TimeOf(3))));
        const auto& lines = Child<logger::LoggerCanvas>(f, "PictG(0)")->Lines;
        const QRgb white = qRgb(255, 255, 255);
        std::string seen;
        seen += g[0].pixel(2, leftRow) != white ? " left" : "";
        seen += g[1].pixel(2, leftRow) != white ? " left2" : "";
        seen += g[0].pixel(topColumn, 1) != white ? " top" : "";
        seen += lines[0].At.x1() == 0 && g[0].pixel(0, g[0].height() / 2) == qRgb(0, 128, 0)
            ? " Start"
            : "";
        seen += lines[2].At.y1() == 0 && g[0].pixel(g[0].width() / 2, 0) == qRgb(0, 0, 255)
            ? " level"
            : "";
        return seen;
    };
    EXPECT_EQ(onEdges(), " left left2 top Start level") << "as loaded";

    auto* tabs = Child<QTabWidget>(f, "SSTab");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    ASSERT_EQ(tabs->currentIndex(), 2);
    const auto redraw = [&] {
        QTest::mouseClick(Child<QPushButton>(f, "C_Redraw"), Qt::LeftButton);
        Settle();
    };
    for (const char* before : { "", "C_default" }) {
        SCOPED_TRACE(before);
        if (*before) {
            QTest::mouseClick(Child<QPushButton>(f, "C_default(0)"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(f, "C_default(1)"), Qt::LeftButton);
        }
        redraw();
        EXPECT_EQ(minX->text(), "-3.158362");
        EXPECT_EQ(onEdges(), " left left2 top Start level");
    }

    // Limits typed truly inside the two points: their own texts lie beyond them.
    for (QLineEdit* box : { minX, maxY }) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, box == minX ? "-3.15836" : "1.234566");
    }
    redraw();
    EXPECT_EQ(onEdges(), "");
}

// Pasted days chosen in minutes by the keyboard, then in days again: the table, the time boxes
// and the series handed to the editor keep the digits that were pasted (0.6 days are 864
// minutes, not 864.0001, and the editor gets 0.6 days, not 0.6000001).
TEST_F(LoggerWindowTest, PastedDaysInMinutesAndBackKeepTheirDigits)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    auto* tabs = Child<QTabWidget>(f, "SSTab");
    tabs->setCurrentIndex(1);
    services.Clipboard->Content = "0\t5\r\n0.6\t5.5\r\n0.65\t6\r\n1.1\t6.5";
    QTest::mouseClick(Child<QPushButton>(f, "C_Paste"), Qt::LeftButton);
    ASSERT_EQ(f->Table().Rows(), 4);
    tabs->setCurrentIndex(0);
    auto* level = Child<QLineEdit>(f, "T_dd");
    level->setText("3");
    f->BoxLeft(level);

    struct Unit
    {
        const char* name;
        std::vector<std::string> times; // rows 1..4
        const char *start, *finish, *level; // the time boxes: rows 2, 4 and 3
    };
    const Unit units[] = {
        { "Minute", { "0", "864", "936", "1584" }, "864", "1584", "936" },
        { "Day", { "0", "0.6", "0.65", "1.1" }, "0.6", "1.1", "0.65" },
        { "Minute", { "0", "864", "936", "1584" }, "864", "1584", "936" },
    };
    auto* unit = Child<QComboBox>(f, "Cmb_time");
    for (const Unit& u : units) {
        // As a keyboard user chooses: the list opened, the unit reached by the arrows, Enter.
        const int steps = unit->findText(QLatin1String(u.name)) - unit->currentIndex();
        QTest::keyClick(unit, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(unit->view()->isVisible());
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(unit->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(unit->view(), Qt::Key_Return);
        Settle();
        ASSERT_EQ(unit->currentText(), u.name);
        EXPECT_EQ(f->Table().Time, u.times) << u.name;
        EXPECT_EQ(Child<QLineEdit>(f, "T_Limit_t(0)")->text().toStdString(), u.start) << u.name;
        EXPECT_EQ(Child<QLineEdit>(f, "T_Limit_t(1)")->text().toStdString(), u.finish) << u.name;
        EXPECT_EQ(Child<QLineEdit>(f, "T_Level_t")->text().toStdString(), u.level) << u.name;
    }

    QTest::mouseClick(Child<QCheckBox>(f, "Ch_dd"), Qt::LeftButton);
    services.Messages->Answers.push_back(platform::MessageResult::No);
    QTest::mouseClick(Child<QPushButton>(f, "C_well_insert"), Qt::LeftButton);
    const editor::EditorModel& m = Editor()->Model();
    ASSERT_EQ(m.EdSeriesCount, 3);
    const char* days[] = { "0.6", "0.65", "1.1" };
    const char* minutes[] = { "864", "936", "1584" };
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(m.EdSeriesTimes(r, 1), days[r - 1]) << r;
        EXPECT_EQ(m.EdSeriesTimes(r, 3), minutes[r - 1]) << r;
    }
}

// What a user cannot read or use on a page of the dialog: a control squeezed lower than its
// font, or a number box whose text does not fit (the box would show its tail only).
QStringList Unreadable(QWidget* page)
{
    QStringList problems;
    if (page->height() < page->minimumSizeHint().height()
        || page->width() < page->minimumSizeHint().width())
        problems << QStringLiteral("page %1 smaller than it needs").arg(page->objectName());
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w)
            || (qobject_cast<QAbstractButton*>(w)
                && !static_cast<QAbstractButton*>(w)->text().isEmpty());
        if (text && w->height() < w->fontMetrics().height())
            problems << w->objectName() + QStringLiteral(" lower than its font");
        auto* box = qobject_cast<QLineEdit*>(w);
        if (!box || box->objectName() == QLatin1String("T_file") || box->text().isEmpty())
            continue;
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const QRect contents = box->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                                   .marginsRemoved(box->textMargins());
        if (box->fontMetrics().horizontalAdvance(box->text()) > contents.width() - 4)
            problems << box->objectName() + QStringLiteral(" cuts ") + box->text();
    }
    return problems;
}

TEST_F(LoggerWindowTest, UsableAtItsOpeningSizeInBothLanguages)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        if (language == 1) {
            ASSERT_NO_FATAL_FAILURE(CancelEditorAndSwitchToRussian());
        }
        F_Logger* f = OpenLogger();
        ASSERT_TRUE(f);
        EXPECT_GE(f->width(), 840);
        EXPECT_GE(f->height(), 586);
        // A record of times from a minute on, in days, with levels of seven digits.
        services.Clipboard->Content = "0.000694444\t-12.34567\r\n0.00138889\t-12.5\r\n"
                                      "0.0104167\t-13.25\r\n0.0416667\t-14.0625\r\n"
                                      "0.25\t-15.125\r\n1.5\t-16.75";
        f->C_Paste_Click();
        ASSERT_EQ(f->Table().Rows(), 7);
        auto* start = Child<QLineEdit>(f, "T_limit(0)");
        start->setText("2");
        f->BoxLeft(start);
        EXPECT_EQ(Child<QLineEdit>(f, "T_Limit_t(0)")->text(), "0.000694444");
        auto* tab = Child<QTabWidget>(f, "SSTab");
        for (int page : { 0, 2 }) {
            tab->setCurrentIndex(page);
            Settle();
            EXPECT_EQ(Unreadable(tab->widget(page)).join(QStringLiteral("; ")).toStdString(), "")
                << "tab " << page;
        }
        tab->setCurrentIndex(0);

        // Plot 3 lies over plots 1 and 2 together.
        auto* dd = Child<QCheckBox>(f, "Ch_dd");
        dd->click();
        ASSERT_TRUE(dd->isChecked());
        const QRect b0 = Child<QWidget>(f, "PictB(0)")->geometry();
        const QRect b1 = Child<QWidget>(f, "PictB(1)")->geometry();
        auto* b2 = Child<QWidget>(f, "PictB(2)");
        EXPECT_TRUE(b2->isVisible());
        EXPECT_EQ(b2->geometry(), QRect(b0.topLeft(), QPoint(b0.right(), b1.bottom())));
        EXPECT_LT(tab->geometry().right(), b0.left()) << "the plots beside the tabs";
        EXPECT_LE(b0.right(), f->width());
        EXPECT_LE(b1.bottom(), f->height());
    }
}

// Plot 1 prints its point counts along its bottom, where "lg t" has its corner: the box never
// covers them, in either language, at the opening size or at any width down to 200 px less. At
// the opening size counts of five digits have room beside the box, also in Russian, whose line
// is the longer; a load that clears the data puts the box back in its corner.
TEST_F(LoggerWindowTest, TheLgtBoxLeavesThePointCountsInSight)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        if (language == 1) {
            ASSERT_NO_FATAL_FAILURE(CancelEditorAndSwitchToRussian());
        }
        F_Logger* f = OpenLogger();
        ASSERT_TRUE(f);
        const QSize opening = f->size();
        auto* plot = Child<QWidget>(f, "PictB(0)");
        auto* lgt = Child<QCheckBox>(f, "Ch_Lgt");
        const auto inCorner = [&] {
            const QRect g = lgt->geometry();
            return plot->width() - 1 - g.right() == plot->height() - 1 - g.bottom();
        };
        const auto countsInSight = [&]() -> ::testing::AssertionResult {
            // The plot's own picture, without the controls on it.
            QImage shown(plot->size(), QImage::Format_RGB32);
            plot->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            const auto dark = [&shown](const QRect& r) {
                int n = 0;
                for (int y = std::max(0, r.top()); y <= std::min(r.bottom(), shown.height() - 1);
                     ++y)
                    for (int x = std::max(0, r.left()); x <= std::min(r.right(), shown.width() - 1);
                         ++x)
                        n += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
                return n;
            };
            const int band = plot->fontMetrics().height() + 8;
            if (dark(QRect(0, plot->height() - band, plot->width(), band)) == 0)
                return ::testing::AssertionFailure() << "no counts printed";
            if (!lgt->isVisible() || !plot->rect().contains(lgt->geometry()))
                return ::testing::AssertionFailure() << "the box is not on the plot";
            if (const int covered = dark(lgt->geometry()))
                return ::testing::AssertionFailure()
                    << "the box covers " << covered << " pixels of the counts";
            return ::testing::AssertionSuccess();
        };
        services.Clipboard->Content = "1\t10\r\n2\t11\r\n3\t12\r\n4\t13\r\n5\t14";
        f->C_Paste_Click();
        ASSERT_EQ(f->Table().Rows(), 6);
        for (int narrower = 0; narrower <= 200; ++narrower) {
            f->resize(opening.width() - narrower, opening.height());
            Settle();
            ASSERT_EQ(f->width(), opening.width() - narrower);
            EXPECT_TRUE(countsInSight()) << narrower << " px narrower";
        }
        if (language == 1) {
            f->resize(opening);
            std::string rows;
            for (int r = 1; r <= 12345; ++r)
                rows += std::to_string(r) + "\t" + std::to_string(r % 7) + "\r\n";
            services.Clipboard->Content = rows;
            f->C_Paste_Click();
            Settle();
            ASSERT_EQ(Child<QLineEdit>(f, "T_point(0)")->text().size(), 5);
            EXPECT_TRUE(countsInSight());
            EXPECT_TRUE(inCorner()) << "the counts have room beside the box";
            f->resize(opening.width() - 200, opening.height());
            Settle();
        }
        ASSERT_FALSE(inCorner()) << "raised above the counts";
        Load(f, "bad.txt");
        ASSERT_TRUE(f->Table().Empty());
        EXPECT_TRUE(inCorner());
        services.Messages->Messages.clear();
    }
}

// Plot 3 hides plots 1 and 2 whole while it is shown: its box spans both and their controls, and
// the window shows there only what plot 3 draws, the white of its outer box included (no "lg t",
// no gap between the plots). At the opening size and at the smallest window the layout still
// sizes the plots for, in both languages.
TEST_F(LoggerWindowTest, PlotThreeHidesPlotsOneAndTwo)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        if (language == 1) {
            ASSERT_NO_FATAL_FAILURE(CancelEditorAndSwitchToRussian());
        }
        F_Logger* f = OpenLogger();
        ASSERT_TRUE(f);
        std::string rows;
        for (int r = 1; r <= 60; ++r)
            rows += std::to_string(r) + "\t" + std::to_string(10 + r % 7) + "\r\n";
        services.Clipboard->Content = rows;
        f->C_Paste_Click();
        ASSERT_EQ(f->Table().Rows(), 61);
        auto* dd = Child<QCheckBox>(f, "Ch_dd");
        dd->click();
        ASSERT_TRUE(dd->isChecked());
        auto* b2 = Child<QWidget>(f, "PictB(2)");
        const QPoint origin = Child<QWidget>(f, "PictB(0)")->pos();
        // The smallest window whose size still sets the plots' height and width.
        const QSize smallest(origin.x() + 300 / 15 + 1, origin.y() + 1700 / 15 + 1);
        for (const QSize size : { f->size(), smallest }) {
            SCOPED_TRACE(size.width());
            f->resize(size);
            Settle();
            const QRect over = b2->geometry();
            // Their controls ("lg t" among them) are drawn inside their boxes.
            for (const char* plot : { "PictB(0)", "PictB(1)" })
                EXPECT_TRUE(over.contains(Child<QWidget>(f, plot)->geometry())) << plot;
            const QImage window = f->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage own = b2->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            int differ = 0;
            const QRect seen = over & f->rect();
            for (int y = seen.top(); y <= seen.bottom(); ++y)
                for (int x = seen.left(); x <= seen.right(); ++x)
                    differ += window.pixel(x, y) != own.pixel(x - over.left(), y - over.top());
            EXPECT_EQ(differ, 0) << "pixels of the window other than plot 3's own";
            // The margin right of plot 3's area and time labels is its outer box: white.
            const int right = std::max(Child<QWidget>(f, "PictG(2)")->geometry().right(),
                                  Child<QWidget>(f, "PictX(2)")->geometry().right())
                + 1;
            int notWhite = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = right; x < own.width(); ++x)
                    notWhite += own.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(notWhite, 0) << "in the right margin";
        }
    }
}

// Deleted while it shows its table, right after a paste filled it (the table has not laid out its
// new rows yet): the table's model reads the logger's data, which goes before the table. As the
// window goes its table is hidden and asks for its header again; by then it holds no model of
// that data.
TEST_F(LoggerWindowTest, DeletedWhileItShowsItsTable)
{
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    Child<QTabWidget>(f, "SSTab")->setCurrentIndex(1);
    Settle();
    auto* grid = Child<QTableView>(f, "MSFGrid");
    ASSERT_TRUE(grid->isVisible());
    ASSERT_FALSE(grid->grab().isNull());
    services.Clipboard->Content = "1\t10\r\n2\t11\r\n3\t12\r\n4\t13";
    f->C_Paste_Click();
    ASSERT_EQ(f->Table().Rows(), 5);
    const QAbstractItemModel* rows = grid->model();
    int asked = 0, askedTheRows = 0;
    QObject::connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, [&] {
        if (grid->isVisible())
            return;
        ++asked;
        askedTheRows += grid->model() == rows ? 1 : 0;
    });
    delete f;
    EXPECT_GT(asked, 0) << "the table was not asked as the window went";
    EXPECT_EQ(askedTheRows, 0);
    Settle();
    EXPECT_FALSE(Editor()->LoggerDialog());
}

TEST_F(LoggerWindowTest, RateWithoutWellsKeepsInsertDisabled)
{
    folder.Write(
        "fix.oat", "\"Fixture\"\r\n\"Theis\"\r\n0\r\n2\r\n\"W1\"\r\n\"W2\"\r\n3 , 0 , 20\r\n");
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    services.Clipboard->Content = "1\t10\r\n2\t11\r\n3\t12";
    f->C_Paste_Click();
    auto* rate = Child<QRadioButton>(f, "Op_data(2)");
    rate->click();
    EXPECT_EQ(Child<QCheckBox>(f, "Ch_dd")->text(), "Show plot of rate");
    EXPECT_EQ(Child<QComboBox>(f, "Cmb_InsWell")->count(), 0);
    Child<QCheckBox>(f, "Ch_dd")->click();
    EXPECT_FALSE(Child<QPushButton>(f, "C_well_insert")->isEnabled());
}

} // namespace

// On a desktop whose font is larger than the design's, the window grows only by what its tabs
// need: the tab control holds its tallest page with no empty height below it, the window fits
// the screen's free area, and plot 2 lies whole inside it.
TEST_F(LoggerWindowTest, LargerFontGrowsTheWindowOnlyByWhatItsTabsNeed)
{
    struct LargerFont
    {
        const QFont before = QApplication::font();
        LargerFont()
        {
            QFont larger = before;
            larger.setPointSizeF(before.pointSizeF() * 1.6);
            QApplication::setFont(larger);
        }
        ~LargerFont() { QApplication::setFont(before); }
    } font;
    F_Logger* f = OpenLogger();
    ASSERT_TRUE(f);
    auto* tab = Child<QTabWidget>(f, "SSTab");
    EXPECT_LE(tab->height(), tab->minimumSizeHint().height() + 8);
    EXPECT_LE(f->frameGeometry().height(), f->screen()->availableGeometry().height());
    EXPECT_TRUE(f->rect().contains(Child<QWidget>(f, "PictB(1)")->geometry()))
        << f->width() << " x " << f->height();
}
