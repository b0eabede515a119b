// The fixed header row and column of every grid stay in view whatever the user scrolls: by the
// scroll bars or by moving the current cell far with the keys, the headings stay at the top and
// the first column at the left, the current cell stays in sight beside them, and a value typed
// there shows in the current cell. A double click on the part of a cell left in sight beside
// them takes that cell, and they stay in view while it is edited. A table whose headings are its
// own header bars keeps its first row and column of values scrolling with the rest.
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/units.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/recorders.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

class FixedCellsTest : public GuiTest
{
};

const FormEntry& Entry(const char* name)
{
    for (const FormEntry& entry : Forms())
        if (entry.Name == QLatin1String(name))
            return entry;
    throw std::logic_error(name);
}

// Shows the tab pages that hold a control.
void Reveal(QWidget* control, QWidget* form)
{
    for (QWidget* w = control; w && w != form; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
}

// The table as in a window made small: its fixed row and column and one and a half of the cells
// beside them in sight, so that it scrolls both ways.
void MakeSmall(QTableView* table)
{
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const int around = 2 * table->frameWidth() + bar;
    const int width = table->columnWidth(0) + table->columnWidth(1) * 3 / 2;
    const int height = table->rowHeight(0) + table->rowHeight(1) * 5 / 2;
    table->setFixedSize(width + around, height + around);
}

// What the user sees at a point of the table's viewport: the cell of the view drawn uppermost
// there, and that cell's place in the table's viewport.
struct Seen
{
    QModelIndex Cell;
    QRect Place;
};

Seen SeenAt(QTableView* table, QPoint point)
{
    const QPoint inTable = table->viewport()->mapTo(table, point);
    for (QWidget* w = table->childAt(inTable); w && w != table->parentWidget();
         w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            const QPoint at = view->viewport()->mapFrom(table, inTable);
            const QModelIndex cell = view->indexAt(at);
            const QPoint shift = view->viewport()->mapTo(table, QPoint())
                - table->viewport()->mapTo(table, QPoint());
            return { cell, view->visualRect(cell).translated(shift) };
        }
    return {};
}

QString CellText(const QModelIndex& cell)
{
    return cell.isValid() ? QStringLiteral("(%1, %2)").arg(cell.row()).arg(cell.column())
                          : QStringLiteral("nothing");
}

// The fixed cells where the user looks for them: the corner at the top left, the heading of the
// column beside the fixed column above it, the first cell of the row below the heading left of
// it, each over the table's own column or row. A table without a fixed column shows the heading
// of its first column in sight at its top left.
QStringList FixedCellFaults(QTableView* table, int fixedColumns)
{
    QStringList faults;
    const QAbstractItemModel* model = table->model();
    const int fixedWidth = fixedColumns > 0 ? table->columnWidth(0) : 0;
    const int fixedHeight = table->rowHeight(0);
    if (fixedColumns > 0) {
        const Seen corner = SeenAt(table, { 2, 2 });
        if (corner.Cell != model->index(0, 0))
            faults << QStringLiteral("the corner shows %1").arg(CellText(corner.Cell));
    }
    const int column = table->columnAt(fixedWidth + 2);
    if (column >= fixedColumns) {
        const Seen heading = SeenAt(table, { fixedWidth + 2, 2 });
        if (heading.Cell != model->index(0, column))
            faults << QStringLiteral("above column %1 shows %2")
                          .arg(column)
                          .arg(CellText(heading.Cell));
        else if (heading.Place.left() != table->columnViewportPosition(column)
            || heading.Place.width() != table->visualRect(model->index(1, column)).width())
            faults << QStringLiteral("the heading of column %1 is not over it").arg(column);
    }
    const int row = table->rowAt(fixedHeight + 2);
    if (row > 0 && fixedColumns > 0) {
        const Seen first = SeenAt(table, { 2, fixedHeight + 2 });
        if (first.Cell != model->index(row, 0))
            faults << QStringLiteral("left of row %1 shows %2").arg(row).arg(CellText(first.Cell));
        else if (first.Place.top() != table->rowViewportPosition(row)
            || first.Place.height() != table->visualRect(model->index(row, 1)).height())
            faults << QStringLiteral("the first cell of row %1 is not beside it").arg(row);
    }
    return faults;
}

// A table whose headings are its own header bars: the bars are shown, and under them the user
// sees the table's own cells as scrolled, no cell of its first row or column held in place.
QStringList OwnHeaderFaults(QTableView* table)
{
    QStringList faults;
    if (!table->horizontalHeader()->isVisible() || !table->verticalHeader()->isVisible())
        faults << QStringLiteral("a header bar is hidden");
    for (const QPoint point : { QPoint(2, 2), QPoint(table->viewport()->width() - 3, 2),
             QPoint(2, table->viewport()->height() - 3) }) {
        const QModelIndex cell = table->indexAt(point);
        const Seen seen = SeenAt(table, point);
        if (cell.isValid() && seen.Cell != cell)
            faults << QStringLiteral("%1 shows %2 over %3")
                          .arg(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()),
                              CellText(seen.Cell), CellText(cell));
    }
    return faults;
}

// The current cell in sight: what the user sees at its middle is the cell itself.
QString CurrentCellFault(QTableView* table)
{
    const QModelIndex current = table->currentIndex();
    const QRect place = table->visualRect(current);
    const Seen seen = SeenAt(table, place.center());
    if (!table->viewport()->rect().contains(place.center()) || seen.Cell != current)
        return QStringLiteral("the current cell %1 is hidden under %2")
            .arg(CellText(current), CellText(seen.Cell));
    return {};
}

// The text the user sees in the current cell: an editor's over it, else the cell's own.
QString TextInTheCurrentCell(QTableView* table)
{
    const QPoint middle = table->visualRect(table->currentIndex()).center();
    QWidget* shown = table->childAt(table->viewport()->mapTo(table, middle));
    if (auto* editor = qobject_cast<QLineEdit*>(shown))
        return editor->text();
    return SeenAt(table, middle).Cell.data().toString();
}

void Press(QTableView* table, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(table, key);
    Settle();
}

// Mouse events at a point of the table's viewport as the window system delivers them, each to the
// widget then under the pointer.
void MouseAt(QTableView* table, QPoint point, std::initializer_list<QTest::MouseAction> actions)
{
    const QPoint inTable = table->viewport()->mapTo(table, point);
    for (const QTest::MouseAction action : actions) {
        QWidget* shown = table->childAt(inTable);
        ASSERT_TRUE(shown);
        QTest::mouseEvent(action, shown, Qt::LeftButton, {}, shown->mapFrom(table, inTable));
        QCoreApplication::processEvents();
    }
    Settle();
}

// One step down and across until a column lies partly under the fixed column: a double click on
// its visible part takes that cell without scrolling it away, and a digit typed there, into an
// editor where the table opens one, lands in it with the fixed cells in view.
void DoubleClickACellPartlyUnderTheFixedColumn(
    QTableView* table, bool typed, const std::function<std::string()>& faults)
{
    QScrollBar* across = table->horizontalScrollBar();
    QScrollBar* down = table->verticalScrollBar();
    across->triggerAction(QAbstractSlider::SliderToMinimum);
    down->triggerAction(QAbstractSlider::SliderToMinimum);
    down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const int fixedWidth = table->columnWidth(0);
    const int fixedHeight = table->rowHeight(0);
    int column = -1;
    for (int step = 0; step < table->model()->columnCount() && column < 0; ++step) {
        across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        Settle();
        const int under = table->columnAt(fixedWidth - 1);
        if (under > 0
            && table->columnViewportPosition(under) + table->columnWidth(under) > fixedWidth + 6)
            column = under;
    }
    ASSERT_GT(column, 0) << "no column lies partly under the fixed column";
    const int row = table->rowAt(fixedHeight + 2);
    ASSERT_GT(row, 0);
    const int right = table->columnViewportPosition(column) + table->columnWidth(column);
    const int top = std::max(table->rowViewportPosition(row), fixedHeight);
    const int bottom = table->rowViewportPosition(row) + table->rowHeight(row);
    const QPoint point((fixedWidth + right) / 2, (top + bottom) / 2);
    const QPersistentModelIndex target = table->model()->index(row, column);
    ASSERT_EQ(CellText(SeenAt(table, point).Cell), CellText(target));
    const std::pair scrolled(across->value(), down->value());
    // The first click of the double click, then the rest.
    MouseAt(table, point, { QTest::MousePress, QTest::MouseRelease });
    EXPECT_EQ(CellText(table->currentIndex()), CellText(target)) << "clicked";
    EXPECT_EQ(std::pair(across->value(), down->value()), scrolled) << "the cell in sight moved";
    MouseAt(table, point, { QTest::MouseDClick, QTest::MouseRelease });
    EXPECT_EQ(CellText(table->currentIndex()), CellText(target)) << "double clicked";
    QLineEdit* editor = nullptr;
    for (auto* child : table->viewport()->findChildren<QLineEdit*>())
        if (child->isVisible())
            editor = child;
    if (!editor && !typed)
        return;
    QString expected = QStringLiteral("7");
    if (editor) {
        EXPECT_EQ(editor->geometry(), table->visualRect(target));
        EXPECT_EQ(faults(), "") << "with an editor open";
        EXPECT_EQ(CurrentCellFault(table).toStdString(), "") << "with an editor open";
        // The digit replaces the text the editor selected as it opened, or goes to its caret.
        expected = editor->text();
        if (editor->hasSelectedText())
            expected.replace(
                editor->selectionStart(), editor->selectedText().size(), QStringLiteral("7"));
        else
            expected.insert(editor->cursorPosition(), QStringLiteral("7"));
    }
    QWidget* typedInto = QApplication::focusWidget();
    if (!typedInto || !table->isAncestorOf(typedInto))
        typedInto = table;
    QTest::keyClick(typedInto, Qt::Key_7);
    Settle();
    EXPECT_EQ(CellText(table->currentIndex()), CellText(target)) << "typed into";
    EXPECT_EQ(TextInTheCurrentCell(table).toStdString(), expected.toStdString());
    EXPECT_EQ(CurrentCellFault(table).toStdString(), "") << "typed into";
    EXPECT_EQ(faults(), "") << "typed into";
    if (editor) {
        // Scrolled by the bars while it is open, the editor goes under the fixed cells.
        across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        Settle();
        EXPECT_EQ(faults(), "") << "scrolled with an editor open";
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        EXPECT_NEAR(
            target.data().toString().toDouble(), expected.toDouble(), 1E-5 * expected.toDouble())
            << "stored from the editor";
    }
}

TEST_F(FixedCellsTest, TheFixedRowAndColumnStayInViewWhateverIsScrolled)
{
    struct Case
    {
        const char* Form;
        const char* Table;
        // The cells take typed digits.
        bool Typed;
        // Opens the form as the user finds the table filled; the registry's opening otherwise.
        std::function<QWidget*(FormStage&)> Open;
        // Rows the table holds as the user has filled it.
        int Rows = 0;
        // Its fixed columns: the first, or none where only its heading row is fixed.
        int Columns = 1;
        // Its headings are the table's own header bars, not its first row and column.
        bool OwnHeaders = false;
    };
    const auto gridRun = [](FormStage& stage) -> QWidget* {
        F_amodel* model = stage.Model();
        return model && RunTheModelsGrid(*model) ? model->GridRunWindow() : nullptr;
    };
    // The model's export window as the user finds it after "Create...": its four tables filled,
    // each time into a folder of no test yet.
    TempFolder exported;
    int exports = 0;
    const auto converted = [&exported, &exports](FormStage& stage) -> QWidget* {
        QWidget* form = Entry("F_aexport").Open(stage);
        if (!form)
            return nullptr;
        const std::string folder = exported.path() + std::to_string(++exports) + "/";
        std::filesystem::create_directory(folder);
        stage.Services().FileDialogs->Answers.push_back(
            platform::FileDialogResult { folder + "model.oat", "model.oat", 1 });
        stage.Click(form, "C_create");
        return form;
    };
    const Case cases[] = {
        { "MF", "MSFGrid", false, {} },
        { "F_choise", "MSFGrid_r", false, {}, 12 },
        { "F_editor", "MSFGrid", true, {} },
        { "F_stepdq", "MSFGrid", true, {}, 12 },
        { "F_awell", "MSFGrid", true, {} },
        { "F_awell", "MSFGrid_r", false, {}, 0, 1, true },
        { "F_aexport", "MSFGrid", false, converted },
        { "F_aexport", "MSFGrid_r", false, converted },
        { "F_aexport", "MSFGrid_z", false, converted },
        { "F_aexport", "MSFGrid_w", false, converted },
        { "F_aQstep", "MSFGrid", true, {} },
        { "F_aIsoln", "MSFGrid", true, {} },
        { "F_Aclass", "MSFGrid", true, {} },
        { "F_Amgrid", "MSFGrid", false, gridRun },
        { "F_aplot", "MSFGrid", false, {}, 12 },
        { "F_Ucode", "MSFGrid", false, {}, 0, 0 },
        { "F_fplot", "MSFGrid", false, {} },
        { "F_fplot", "MSFGrid_Data", false, {}, 12 },
    };
    FormStage stage(true, QUELMORA_RESOURCES);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + " " + c.Table);
        const auto before = ShownWindows();
        const QPointer<QWidget> form = c.Open ? c.Open(stage) : Entry(c.Form).Open(stage);
        ASSERT_TRUE(form);
        auto* table = form->findChild<QTableView*>(QLatin1String(c.Table));
        ASSERT_TRUE(table);
        Reveal(table, form);
        if (c.Rows > 0)
            table->model()->insertRows(
                table->model()->rowCount(), c.Rows - table->model()->rowCount());
        form->window()->activateWindow();
        Settle();
        MakeSmall(table);
        Settle();
        QScrollBar* across = table->horizontalScrollBar();
        QScrollBar* down = table->verticalScrollBar();
        EXPECT_GT(across->maximum() + down->maximum(), 0) << "the table does not scroll";
        const auto faults = [&c, table] {
            return (c.OwnHeaders ? OwnHeaderFaults(table) : FixedCellFaults(table, c.Columns))
                .join("; ")
                .toStdString();
        };

        // By the scroll bars, to their far ends.
        across->triggerAction(QAbstractSlider::SliderToMaximum);
        down->triggerAction(QAbstractSlider::SliderToMaximum);
        Settle();
        EXPECT_EQ(faults(), "") << "by the scroll bars";

        // By the keys: the current cell to the far corner and back beside the fixed cells.
        across->triggerAction(QAbstractSlider::SliderToMinimum);
        down->triggerAction(QAbstractSlider::SliderToMinimum);
        table->setFocus(Qt::OtherFocusReason);
        table->setCurrentIndex(table->model()->index(1, 1));
        Settle();
        const int rows = table->model()->rowCount();
        const int columns = table->model()->columnCount();
        Press(table, Qt::Key_Right, columns);
        Press(table, Qt::Key_Down, rows);
        EXPECT_EQ(faults(), "") << "at the far corner";
        EXPECT_EQ(CurrentCellFault(table).toStdString(), "") << "at the far corner";
        Press(table, Qt::Key_Left, columns - 2);
        Press(table, Qt::Key_Up, rows - 2);
        EXPECT_EQ(CurrentCellFault(table).toStdString(), "") << "back beside the fixed cells";
        EXPECT_EQ(table->currentIndex(), table->model()->index(1, 1));
        EXPECT_EQ(faults(), "") << "back beside the fixed cells";
        if (c.Typed) {
            Press(table, Qt::Key_Right, columns);
            Press(table, Qt::Key_Down, rows);
            // The last column but one where the last is a fixed or a colour column.
            if (columns > 2)
                Press(table, Qt::Key_Left, 1);
            QWidget* typedInto = QApplication::focusWidget();
            if (!typedInto || !table->isAncestorOf(typedInto))
                typedInto = table;
            QTest::keyClick(typedInto, Qt::Key_7);
            Settle();
            EXPECT_EQ(TextInTheCurrentCell(table).toStdString(), "7");
            EXPECT_EQ(CurrentCellFault(table).toStdString(), "") << "typed into";
        }

        if (!c.OwnHeaders && c.Columns > 0 && across->maximum() > 0)
            DoubleClickACellPartlyUnderTheFixedColumn(table, c.Typed, faults);

        if (form && form.data() != &stage.Main())
            CloseForm(Entry(c.Form), form.data());
        CloseWindowsSince(before);
        stage.Services().Messages->Messages.clear();
    }
}

// The plot choice's distances between a few wells fit their table: a wheel turn over it leaves
// the pump names in sight.
TEST_F(FixedCellsTest, TheDistancesOfAFewWellsShowWithoutScrolling)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    const QPointer<QWidget> form = Entry("F_choise").Open(stage);
    ASSERT_TRUE(form);
    auto* table = form->findChild<QTableView*>(QStringLiteral("MSFGrid_r"));
    ASSERT_TRUE(table);
    Reveal(table, form);
    Settle();
    ASSERT_GT(table->model()->rowCount(), 2);
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
    const QPoint middle = table->viewport()->rect().center();
    QWheelEvent wheel(middle, table->viewport()->mapToGlobal(middle), {}, { 0, -120 }, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table->viewport(), &wheel);
    Settle();
    EXPECT_EQ(table->rowAt(2), 0);
    EXPECT_EQ(table->rowAt(table->viewport()->height() - 3), table->model()->rowCount() - 1);
    CloseForm(Entry("F_choise"), form.data());
}

// A click on a fixed cell does what it did before the table scrolled: a right click on a time of
// the main table, scrolled down and across, offers that time in other units.
TEST_F(FixedCellsTest, ARightClickOnAFixedTimeActsOnThatTime)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    auto* table = stage.Main().findChild<QTableView*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(table);
    MakeSmall(table);
    Settle();
    table->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    Settle();
    // Amid the time column, where the table itself has scrolled a well's column.
    const QPoint point(table->columnWidth(0) / 2, table->rowHeight(0) + table->rowHeight(1) / 2);
    const int row = table->rowAt(point.y());
    ASSERT_GT(row, 1);
    const QPoint inTable = table->viewport()->mapTo(table, point);
    QWidget* shown = table->childAt(inTable);
    ASSERT_TRUE(shown);
    auto& popups = stage.Services().Popups->Shown;
    popups.clear();
    QTest::mouseClick(shown, Qt::RightButton, {}, shown->mapFrom(table, inTable));
    Settle();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front(), TimeUnitsPopupLines(platform::AppSession().Test.Times(row), true));
}

// The inverse solution's observations scrolled down: a right click on the heading that stays at
// the top offers no time, one on the first time below it offers that time.
TEST_F(FixedCellsTest, ARightClickOnTheObservationsHeadingOffersNoTime)
{
    FormStage stage(true, QUELMORA_RESOURCES);
    const QPointer<QWidget> form = Entry("F_Ucode").Open(stage);
    ASSERT_TRUE(form);
    auto* table = form->findChild<QTableView*>(QStringLiteral("MSFGrid"));
    ASSERT_TRUE(table);
    Reveal(table, form);
    Settle();
    MakeSmall(table);
    Settle();
    table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    Settle();
    auto& popups = stage.Services().Popups->Shown;
    const auto rightClick = [&](QPoint point) {
        const QPoint inTable = table->viewport()->mapTo(table, point);
        QWidget* shown = table->childAt(inTable);
        ASSERT_TRUE(shown);
        popups.clear();
        QTest::mouseClick(shown, Qt::RightButton, {}, shown->mapFrom(table, inTable));
        Settle();
    };
    const int x = table->columnWidth(0) / 2;
    rightClick({ x, table->rowHeight(0) / 2 });
    EXPECT_TRUE(popups.empty());
    const QPoint below(x, table->rowHeight(0) + table->rowHeight(1) / 2);
    const int row = table->rowAt(below.y());
    ASSERT_GT(row, 1);
    rightClick(below);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front(), TimeUnitsPopupLines(platform::AppSession().Test.Times(row), true));
    CloseForm(Entry("F_Ucode"), form.data());
}

} // namespace
