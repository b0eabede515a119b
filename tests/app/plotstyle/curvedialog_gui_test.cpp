// The curve style dialog on the plot's wells, its symbol picker and the legend.
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/recorders.h"
#include "app/plot/curvestyle.h"
#include "app/plot/f_plot.h"
#include "app/plotstyle/f_legend0.h"
#include "app/plotstyle/f_line.h"
#include "app/plotstyle/f_symbol.h"
#include "tests/app/plot/plotsession.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::PlotFixtureSession;
using quelmora::testing::Settle;
using quelmora::testing::TempFolder;

namespace {

// Three wells, each its own style: symbols 30, 31, 32, line colours red, green, blue.
const std::string StyleFile = " 1  1  0  9  0  0  30  2  255  1  4  0 \r\n"
                              " 1  1  0  9  0  0  31  2  65280  1  4  0 \r\n"
                              " 1  1  0  9  0  0  32  2  16711680  1  4  0 \r\n";

class CurveDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        PlotFixtureSession(app.path(), test.path()).Analysis.PlotName = "s - lg(t)";
        const std::string first = ScreenFont();
        test.Write("curve_s.at", StyleFile + first + "\r\n" + first + "\r\n" + first + "\r\n");
        plot = std::make_unique<F_plot>();
        plot->Load(nullptr);
    }
    void TearDown() override
    {
        if (F_Legend0::Current())
            delete F_Legend0::Current();
        plot.reset();
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }
    static std::string ScreenFont();
    template <typename T = QWidget> T* Child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // Types a text into a box and leaves it, as the user does.
    void Leave(F_line* d, const char* name, const QString& text)
    {
        auto* box = Child<QLineEdit>(d, name);
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    TempFolder app, test;
    platform::RecordingServices services;
    std::unique_ptr<F_plot> plot;
};

// The first font of the list: the one every index 0 names.
std::string CurveDialogTest::ScreenFont()
{
    return QFontDatabase::families().value(0).toStdString();
}

} // namespace

TEST_F(CurveDialogTest, EditsReachTheTargetWellsAndOnlyApplyWrites)
{
    const std::string before = test.Read("curve_s.at");
    F_line* d = F_line::Show();
    QListWidget* list = d->CurveList();
    ASSERT_EQ(list->count(), 3);
    // Wells 1 and 3 selected, well 2 focused: the controls show the focused well.
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    list->item(1)->setSelected(true);
    Child<QCheckBox>(d, "Ch_circle")->click();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(d->Working().CircleShown(i), 1) << i;
    EXPECT_EQ(Child<QPushButton>(d, "C_symbol")->text(),
        QString::fromStdString(plotstyle::SymbolText(31)));

    // Whole part of the magnitude, at least 1.
    struct Case
    {
        const char* typed;
        const char* shown;
        int stored;
    };
    for (const Case& c : { Case { "-3.7", "3", 3 }, Case { "0", "1", 1 }, Case { "abc", "1", 1 },
             Case { "12", "12", 12 } }) {
        Leave(d, "T_lw", QString::fromLatin1(c.typed));
        EXPECT_EQ(Child<QLineEdit>(d, "T_lw")->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(d->Working().LineWidth(3), c.stored) << c.typed;
    }
    // A colour chosen goes to every target; a cancelled choice changes nothing.
    services.Colors->Answers.push_back(QColor(0, 0, 255));
    services.Colors->Answers.push_back(std::nullopt);
    for (int k = 0; k < 2; ++k)
        Child<QPushButton>(d, "C_colL")->click();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(d->Working().LineColor(i), 16711680) << i;

    // No well selected: the focused one alone.
    list->clearSelection();
    Leave(d, "T_cr", "9");
    EXPECT_EQ(d->Working().CircleRadius(2), 9);
    EXPECT_EQ(d->Working().CircleRadius(1), 4);
    EXPECT_EQ(test.Read("curve_s.at"), before) << "nothing written before Apply";

    // "M": the focused well's working style as the template, the test's file untouched.
    Child<QPushButton>(d, "C_M")->click();
    const plotstyle::CurveStyle m = plotstyle::ReadTemplate(app.path() + "curve.opn", {});
    EXPECT_EQ(m.CircleRadius, 9);
    EXPECT_EQ(m.SymbolNumber, 31);
    EXPECT_EQ(m.FontName, ScreenFont());
    EXPECT_EQ(test.Read("curve_s.at"), before);

    Child<QPushButton>(d, "C_apply")->click();
    Child<QPushButton>(d, "C_cncl")->click();
    const auto applied = plotstyle::ReadCurveNumbers(test.path() + "curve_s.at", 3, { "a" });
    EXPECT_EQ(applied[1].CircleRadius, 9);
    EXPECT_EQ(applied[2].LineWidth, 12);
    EXPECT_EQ(plot->Styles().LineWidth(3), 12) << "the plot reloaded its styles";

    // Cancel after edits writes nothing.
    const std::string kept = test.Read("curve_s.at");
    d = F_line::Show();
    Leave(d, "T_lw", "40");
    Child<QPushButton>(d, "C_cncl")->click();
    EXPECT_EQ(test.Read("curve_s.at"), kept);
}

TEST_F(CurveDialogTest, SymbolPickerStartsAtTheCellAndHandsBackItsChoice)
{
    F_line* d = F_line::Show();
    auto* number = Child<QLineEdit>(d, "T_nsymb");
    struct Case
    {
        int number, row, column;
    };
    for (const Case& c :
        { Case { 10, 0, 9 }, Case { 15, 1, 4 }, Case { 0, 0, 0 }, Case { 230, 0, 0 } }) {
        number->setText(QString::number(c.number));
        auto* picker = new F_symbol(d);
        EXPECT_EQ(picker->Grid()->currentRow(), c.row) << c.number;
        EXPECT_EQ(picker->Grid()->currentColumn(), c.column) << c.number;
        EXPECT_FALSE(Child(d, "Lst_curve")->isEnabled()) << "the style dialog waits";
        delete picker;
        EXPECT_TRUE(Child(d, "Lst_curve")->isEnabled());
    }

    // An empty cell of the last row is refused; a character cell goes to the target wells.
    d->CurveList()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    d->CurveList()->clearSelection();
    auto* picker = new F_symbol(d);
    picker->Grid()->setCurrentCell(22, 5);
    Child<QPushButton>(picker, "C_OK")->click();
    EXPECT_EQ(d->Working().SymbolNumber(1), 30);
    picker->Grid()->setCurrentCell(1, 4);
    Child<QPushButton>(picker, "C_OK")->click();
    EXPECT_EQ(d->Working().SymbolNumber(1), 15);
    EXPECT_EQ(d->Working().SymbolNumber(2), 31);
    EXPECT_EQ(Child<QPushButton>(d, "C_symbol")->text(),
        QString::fromStdString(plotstyle::SymbolText(15)));
    Child<QPushButton>(d, "C_cncl")->click();
}

// The picker cannot be widened: a row of its grid shows whole, all ten characters side by side.
TEST_F(CurveDialogTest, SymbolPickerShowsEveryColumnOfItsGrid)
{
    F_line* d = F_line::Show();
    auto* picker = new F_symbol(d);
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    const QTableWidget* grid = picker->Grid();
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    delete picker;
    Child<QPushButton>(d, "C_cncl")->click();
}

TEST_F(CurveDialogTest, LegendRowsOfTheShownWellsInTheirColours)
{
    Session& s = platform::AppSession();
    s.Test.ObsNamesShown(2).clear();
    F_Legend0* legend = F_Legend0::Show();
    ASSERT_TRUE(legend);
    legend->resize(300, 200);
    legend->Activate();
    EXPECT_EQ(legend->RowCount(), 2);
    const QImage image = legend->Picture()->Image();
    const auto lineColourAt = [&](float row, QColor colour) {
        const int y = static_cast<int>(legend->Ygraph(row - 0.5f));
        for (int dy = -1; dy <= 1; ++dy)
            for (float x = 0.05f; x < 0.3f; x += 0.05f)
                if (QColor(image.pixel(static_cast<int>(legend->Xgraph(x)), y + dy)) == colour)
                    return true;
        return false;
    };
    // Well 1 (red) in row 1, well 3 (blue) in row 2; well 2's green nowhere.
    EXPECT_TRUE(lineColourAt(1, QColor(255, 0, 0)));
    EXPECT_TRUE(lineColourAt(2, QColor(0, 0, 255)));
    EXPECT_FALSE(lineColourAt(1, QColor(0, 255, 0)) || lineColourAt(2, QColor(0, 255, 0)));

    // The legend closes with the plot window.
    QPointer<F_Legend0> kept(legend);
    plot.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull() || !kept->isVisible());
}

// A size typed and taken by Enter is what OK stores, in every size and width box.
TEST_F(CurveDialogTest, SizeTypedAndTakenByEnterIsStored)
{
    struct Case
    {
        const char* box;
        uint8_t plotstyle::CurveStyle::*field;
    };
    for (const Case& c : { Case { "T_Ssize", &plotstyle::CurveStyle::SymbolSize },
             Case { "T_lw", &plotstyle::CurveStyle::LineWidth },
             Case { "T_cw", &plotstyle::CurveStyle::CircleWidth },
             Case { "T_cr", &plotstyle::CurveStyle::CircleRadius } }) {
        SCOPED_TRACE(c.box);
        // Gone once OK has closed it.
        const QPointer<F_line> d = F_line::Show();
        for (const char* check : { "Ch_symbol", "Ch_line", "Ch_circle" })
            if (!Child<QCheckBox>(d, check)->isChecked())
                Child<QCheckBox>(d, check)->click();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto* box = Child<QLineEdit>(d, c.box);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("17"));
        QTest::keyClick(box, Qt::Key_Return);
        Settle();
        EXPECT_TRUE(!d || !d->isVisible());
        const auto stored = plotstyle::ReadCurveNumbers(test.path() + "curve_s.at", 3, { "a" });
        EXPECT_EQ(static_cast<int>(stored[0].*c.field), 17);
    }
}
