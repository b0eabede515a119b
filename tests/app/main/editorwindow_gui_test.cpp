// The data editor as the main window opens it: the load sequence and its captions, the grid, the
// series of one well, and Save, Create and OK.
#include "app/dialogs/dialoghelpers.h"
#include "app/editor/f_editor.h"
#include "app/editor/f_wellcoord.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"
#include "tests/support/testfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>

using namespace quelmora;
using quelmora::testing::MainWindowOnTestFolder;
using quelmora::testing::Settle;
using quelmora::testing::WriteFixTest;

namespace {

// Runs the data editor inside a real main window, on a small test written to a folder before each
// case. Input goes in through widgets, lands in the grid, moves to the editor's model when a table
// is stored, and reaches files on Save, Create or OK; the cases check these stages separately. The
// helpers find widgets by object name in the open editor, so OpenEditor or a load that opens it
// must come first. Later fixtures build on this one, adding cell keys and clicks, well lists and
// the coordinate dialog. Messages, popups, the clipboard and file dialogs are recorded, and
// answers are queued ahead.
class EditorWindowTest : public MainWindowOnTestFolder
{
protected:
    // The files are in place before a test body runs; a case that needs other tables overwrites or
    // removes them before it loads the test.
    void SetUp() override
    {
        MainWindowOnTestFolder::SetUp();
        WriteFixTest(folder, false);
    }
    // A case may end with the editor open. It is deleted while the main window still exists, which
    // also takes it off its parent's list of children, so it is not deleted twice.
    void TearDown() override
    {
        if (F_editor* e = Editor())
            delete e;
        MainWindowOnTestFolder::TearDown();
    }

    // Searched anew at each call, so the result turns null once the editor is destroyed. Callers
    // let pending events run after closing it before they rely on that.
    F_editor* Editor() const { return mf ? mf->findChild<F_editor*>("F_editor") : nullptr; }
    // Opens the fixture for analysis, then the editor from the menu.
    F_editor* OpenEditor()
    {
        // The load is allowed to settle before the menu command, so the editor opens on a test
        // that is already there. The result is null if no editor came up.
        mf->Load(folder.path() + "fix.oat");
        Settle();
        mf->Item("Mf_editor")->trigger();
        Settle();
        return Editor();
    }
    // Needs an open editor. Gives null when no child has both this name and this type, which lets
    // a caller try two types for one name.
    template <typename W> W* Child(const char* name) const
    {
        return Editor()->findChild<W*>(QString::fromLatin1(name));
    }
    // Row 0 and column 0 hold captions, so data start at (1, 1). This is the text of the grid,
    // which can be ahead of the editor's model until the table is stored.
    QString Cell(int r, int c) const
    {
        return Editor()->Grid()->model()->index(r, c).data().toString();
    }
    // Clicks the option button of table k where its circle is.
    void Choose(int k)
    {
        // A button stretched by its layout can be wider than its circle and text, so its centre is
        // not a sure place to click.
        auto* option = Editor()->findChild<QRadioButton*>(QStringLiteral("Op_Data(%1)").arg(k));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    // Leaves the cell open: nothing here presses Enter. The caller commits by a key, a table
    // change, a tab change or a button, and several cases depend on that unfinished state.
    void Type(int r, int c, const QString& text)
    {
        QTableView* grid = Editor()->Grid();
        grid->setCurrentIndex(grid->model()->index(r, c));
        grid->setFocus();
        QTest::keyClicks(grid, text);
    }
};

TEST_F(EditorWindowTest, OpensFromTheMenuOverTheDisabledMainWindow)
{
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(editor->isVisible());
    // The editor holds the main window disabled while it is open, and closing it must enable it
    // again, as checked at the end.
    EXPECT_FALSE(MainWindowEnabled());
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "Editor");
    EXPECT_EQ(editor->windowTitle(), "Editor for aquifer test data [fix.eat]");
    // The editor works on its own header, fix.eat, which starts as an exact copy of fix.oat.
    EXPECT_EQ(folder.Read("fix.eat"), folder.Read("fix.oat"));
    EXPECT_EQ(editor->Model().ShownTable, 0);
    EXPECT_TRUE(Child<QRadioButton>("Op_Data(0)")->isChecked());
    EXPECT_EQ(Child<QTabWidget>("SSTab")->currentIndex(), 0);
    auto* wells = Child<QComboBox>("Cmb_InsWell");
    ASSERT_EQ(wells->count(), 2);
    EXPECT_EQ(wells->itemText(1), "W2");
    EXPECT_EQ(Cell(0, 1), "Day");
    // The columns after the caption are days, hours, minutes and seconds; the third time is 100
    // days, and 100 * 1440 = 144000 minutes.
    EXPECT_EQ(Cell(3, 3), "144000");
    EXPECT_EQ(Child<QLineEdit>("T_thick")->text(), " 20");
    EXPECT_TRUE(Child<QPushButton>("C_NewRow")->isEnabled()) << "offered for \"Time\"";

    // Every control the captions name exists.
    for (const char* name : { "C_load", "C_create", "C_save", "C_OK", "C_cncl", "C_help",
             "C_Schema", "L_PumpName", "Op_well(1)", "L_slope", "Op_Data(10)", "L_InsWell",
             "Cmb_dd_rec", "L_rate", "Fr_copy", "Op_how(5)", "Fr_load", "Op_Load(1)", "L_notr",
             "T_value", "P_help", "Lst_well", "T_wellname", "Cmb_nAngle", "T_notr" })
        EXPECT_TRUE(Editor()->findChild<QWidget*>(QString::fromLatin1(name))) << name;

    // The action is triggered directly, so it runs although the window is disabled, and must find
    // the editor that is already open.
    mf->Item("Mf_editor")->trigger();
    Settle();
    EXPECT_EQ(mf->findChildren<F_editor*>().size(), 1) << "one instance";

    QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "");
}

TEST_F(EditorWindowTest, RussianCaptionsAndLists)
{
    // Written before the editor opens, since its captions are set in the language found then.
    app.Write("lang.opn", " 1 \r\n");
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(),
        "Редактор для ввода данных опытно-фильтрационного опробования [fix.eat]");
    EXPECT_EQ(Child<QPushButton>("C_create")->text(), "Создать");
    EXPECT_EQ(Child<QRadioButton>("Op_Data(10)")->text(), "Замеры по скв.");
    EXPECT_EQ(Child<QTabWidget>("SSTab")->tabText(1), "Данные");
    EXPECT_EQ(Child<QComboBox>("Cmb_rate")->itemText(7), "л/сек");
    EXPECT_EQ(Child<QComboBox>("Cmb_dd_rec")->itemText(1), "Восстановление");
    EXPECT_EQ(Child<QLabel>("L_InsWell")->text(), "Набл. скважина:");
    EXPECT_EQ(Cell(0, 4), "Секунда");
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    EXPECT_EQ(Cell(1, 0), "1 д");
    // Column 0 of the times holds the unit the row is shown in; 3 stands for minutes. The model is
    // changed behind the grid, so the caption must be redrawn by hand: 1 day becomes 1440 minutes.
    Editor()->Model().EdPumpTimes(1, 0) = "3";
    Editor()->ShowTimeCell(1);
    EXPECT_EQ(Cell(1, 0), "1440 м");
}

TEST_F(EditorWindowTest, TypedCellsReachTheModelWhenTheTableChanges)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    EXPECT_EQ(Cell(2, 2), "") << "the missing drawdown";
    // A decimal comma is typed on purpose; the stored text has a point.
    Type(2, 2, "0,25");
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 2), "") << "the grid is a copy";
    // Choosing another table is what stores the one shown, including the cell still being typed.
    Choose(4);
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 2), "0.25");
    EXPECT_EQ(Cell(2, 0), "W2");
    EXPECT_EQ(Cell(2, 1), "30");
}

TEST_F(EditorWindowTest, SavedEditsAreThereWhenTheEditorOpensAgain)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(1);
    // Grid and model count the other way round: grid row 3, column 2 is the model's well 2, time
    // 3.
    Type(3, 2, "0,8");
    // The comma inside the name checks that it does not cut the text when the file is read back.
    Child<QLineEdit>("T_PumpName")->setText("Renamed, at last");
    // The cell typed above is still open here, so Save has to take it in before writing.
    QTest::mouseClick(Child<QPushButton>("C_save"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(Editor());
    // Nine characters are the quoted old name; Save writes the editor's files and leaves the
    // header used for analysis alone.
    EXPECT_EQ(folder.Read("fix.oat").substr(0, 9), "\"Fixture\"") << "the test itself is untouched";
    mf->Item("Mf_editor")->trigger();
    Settle();
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->Model().EdPumpDrawdowns(2, 3), "0.8");
    EXPECT_EQ(Child<QLineEdit>("T_PumpName")->text(), "Renamed, at last");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(EditorWindowTest, SeriesOfOneWellLiveInTheirOwnFiles)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(10);
    // The file name is the well's number, then nothing for drawdown, \"r\" for recovery or \"dQ\"
    // for the rates of a pumping well.
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "1.e");
    // Eleven rows are the caption row and ten empty ones.
    EXPECT_EQ(Editor()->Grid()->model()->rowCount(), 11) << "a new series offers ten rows";
    EXPECT_EQ(Cell(0, 5), "Drawdown");
    Child<QComboBox>("Cmb_dd_rec")->setCurrentIndex(1);
    EXPECT_TRUE(folder.Exists("1.e")) << "the old series is stored under its old name";
    Child<QComboBox>("Cmb_InsWell")->setCurrentIndex(1);
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "2r.e");
    // Typed into the recovery series of well 2 and stored by the table change that follows.
    Type(1, 5, "0,5");
    Choose(0);
    ASSERT_TRUE(folder.Exists("2r.e"));
    // Five empty fields with their commas take 15 characters and \"0.5\" in quotes takes 5, which
    // makes 20.
    EXPECT_EQ(folder.Read("2r.e").substr(0, 20), "\"\",\"\",\"\",\"\",\"\",\"0.5\"");

    // Table 0 is on the screen now. Changing the kind of series must switch to table 10 by itself
    // and fill the well list with pumping wells, starting at the first.
    Child<QComboBox>("Cmb_dd_rec")->setCurrentIndex(2);
    EXPECT_EQ(Child<QLabel>("L_InsWell")->text(), "Pumping well:");
    EXPECT_EQ(Child<QComboBox>("Cmb_InsWell")->itemText(0), "PW");
    EXPECT_EQ(Editor()->Model().EdSeriesFile, "1dQ.e");
    EXPECT_EQ(Cell(1, 5), "") << "not the recovery series of W2";
    EXPECT_EQ(Editor()->Model().ShownTable, 10);
}

TEST_F(EditorWindowTest, OkSavesCreatesAndOpensTheTest)
{
    ASSERT_TRUE(OpenEditor());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    Choose(2);
    Child<QComboBox>("Cmb_rate")->setCurrentIndex(7); // l/s
    // 100 l/s is 100 * 86.4 = 8640 m3/day, the unit in which q.at and the opened test hold the
    // rate.
    Type(1, 1, "100");
    QTest::mouseClick(Child<QPushButton>("C_OK"), Qt::LeftButton);
    Settle();
    // Reports the text of each unexpected message and goes on, so a failed run says what the
    // program complained about.
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Shown();
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(folder.Exists("crate.e"));
    EXPECT_EQ(folder.Read("q.at"), " 8640  0 \r\n");
    EXPECT_TRUE(mf->PlotWindow()) << "the test opened for analysis";
    EXPECT_EQ(platform::AppSession().Test.Rates(1), 8640.0f);
}

TEST_F(EditorWindowTest, CreateOpensTheTestBehindTheEditorThatStaysOpen)
{
    // The header names one pumping well, one observation well and two times, but no table for
    // these sizes exists yet.
    folder.Write("new.eat", "\"New\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n1\r\n\"W1\"\r\n2 , 0 , 2\r\n");
    mf->Load(folder.path() + "new.eat");
    Settle();
    ASSERT_TRUE(Editor()) << "a test header that is no .oat goes to the editor";
    EXPECT_FALSE(mf->PlotWindow());
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    // The tables are filled one after another. Each Choose stores the table before it, and Create
    // has to take in the last one, whose final cell is still open.
    Type(1, 1, "1");
    Type(2, 1, "2");
    Choose(1);
    Type(1, 1, "0.5");
    Type(2, 1, "0.7");
    Choose(2);
    Type(1, 1, "100");
    Choose(4);
    Type(1, 1, "10");
    Choose(6);
    Type(1, 1, "0");
    Type(2, 1, "0");
    QTest::mouseClick(Child<QPushButton>("C_create"), Qt::LeftButton);
    Settle();
    for (const auto& m : services.Messages->Messages)
        ADD_FAILURE() << m.Shown();
    EXPECT_TRUE(Editor());
    // The folder already had this file from the fixture, and Create does not replace it.
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  0 \r\n") << "kept: the fixture's own";
    // The header is written anew in the program's own layout, so it differs from the text above in
    // its blanks and its closing line.
    EXPECT_EQ(folder.Read("new.oat"),
        "\"New\"\r\n\"Theis\"\r\n 1 \r\n\"PW\"\r\n 1 \r\n\"W1\"\r\n 2  0  2 \r\n\"TB\"\r\n");
    ASSERT_TRUE(mf->PlotWindow());
    EXPECT_EQ(platform::AppSession().Test.TimeCount, 2);
    // Well 1, time 2: the 0.7 typed in the second row of the drawdowns.
    EXPECT_EQ(platform::AppSession().Test.Drawdowns(1, 2), 0.7f);
}

TEST_F(EditorWindowTest, CreateRefusesAHoleAndWritesNothing)
{
    ASSERT_TRUE(OpenEditor());
    // Taken before the attempt, so that a table written in part would show as a difference.
    const std::string before = folder.Read("dd_p.at");
    // The blank opens the cell in place of its old text, and Backspace then empties it, which
    // leaves a hole in the times.
    Type(2, 1, " ");
    QTest::keyClick(Editor()->Grid(), Qt::Key_Backspace);
    EXPECT_EQ(Cell(2, 1), "");
    QTest::mouseClick(Child<QPushButton>("C_create"), Qt::LeftButton);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    // A search from the end limited to position 0 means \"starts with\"; the rest of the message
    // may change freely.
    EXPECT_EQ(services.Messages->Messages[0].Text.English.rfind("Table \"Time\", row 2", 0), 0u);
    EXPECT_EQ(folder.Read("dd_p.at"), before);
    EXPECT_TRUE(Editor()) << "the editor stays open";
}

TEST_F(EditorWindowTest, AMissingTableOpensTheEditorAfterTheWarning)
{
    // The header still promises rates, so loading the .oat file cannot lead to a plot and ends in
    // the editor instead.
    std::filesystem::remove(folder.path() + "q.at");
    mf->Load(folder.path() + "fix.oat");
    Settle();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Text.English, "Fill tables and press 'Create'");
    ASSERT_TRUE(Editor());
    // The missing file leaves its cells empty, while the name from the header is still read.
    EXPECT_EQ(Editor()->Model().EdRates(1), "");
    EXPECT_EQ(Child<QLineEdit>("T_PumpName")->text(), "Fixture");
}

TEST_F(EditorWindowTest, AHeaderCutShortIsNamedAndTheEditorStaysClosed)
{
    // The text stops after the name of the pumping well, before the number of observation wells.
    folder.Write("cut.eat", "\"Cut\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n");
    mf->Load(folder.path() + "cut.eat");
    Settle();
    EXPECT_FALSE(Editor());
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Text.English.find("cut.eat"), std::string::npos);
    // A refused load must not leave the main window disabled with no editor to close.
    EXPECT_TRUE(MainWindowEnabled());
}

} // namespace

// ---- The cell editor, blocks, fields, rate units, rows and closing

class EditorEditingTest : public EditorWindowTest
{
protected:
    // Table numbers as used by the cases: 0 times, 1 drawdowns, 2 rates, 4 distances, 6 well data,
    // 10 the series of one well.
    F_editor* OpenOnData(int k)
    {
        F_editor* editor = OpenEditor();
        Child<QTabWidget>("SSTab")->setCurrentIndex(1);
        Choose(k);
        return editor;
    }
    // The one line edit that is laid over the grid while a cell is being typed; its visibility
    // tells whether a cell is open.
    QLineEdit* Value() const { return Child<QLineEdit>("T_value"); }
    // Goes to the open cell if there is one and to the grid otherwise, so the same call can commit
    // a cell or act on the marked block.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = Value()->isVisible() ? static_cast<QWidget*>(Value()) : Editor()->Grid();
        QTest::keyClick(target, key, modifiers);
    }
    // In viewport coordinates, which is why clicks and moves built from it are sent to the
    // viewport and not to the grid.
    QPoint CellCentre(int r, int c) const
    {
        QTableView* grid = Editor()->Grid();
        return grid->visualRect(grid->model()->index(r, c)).center();
    }
    void Click(
        int r, int c, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Editor()->Grid()->viewport(), button, modifiers, CellCentre(r, c));
    }
};

TEST_F(EditorEditingTest, TimesTypedInOneUnitFollowInTheOthers)
{
    F_editor* editor = OpenOnData(0);
    ASSERT_TRUE(editor);
    // 90 minutes are 90/1440 = 0.0625 days, 1.5 hours and 5400 seconds; the other units follow
    // while the cell is still open.
    Type(1, 3, "90");
    ASSERT_TRUE(Value()->isVisible());
    EXPECT_EQ(Cell(1, 1), "0.0625");
    EXPECT_EQ(Cell(1, 2), "1.5");
    EXPECT_EQ(Cell(1, 4), "5400");
    EXPECT_EQ(editor->Model().EdPumpTimes(1, 0), "3") << "the unit at once";
    Key(Qt::Key_Return);
    EXPECT_FALSE(Value()->isVisible());
    EXPECT_EQ(Cell(1, 3), "90");
    // Enter commits and moves one row down.
    EXPECT_EQ(editor->Grid()->currentIndex().row(), 2);

    // A time may be typed as two parts. In days, 1/12 is 1 day and 12 hours, so 1.5 days or 36
    // hours; in hours, 2\\30 is 2 hours and 30 minutes, so 2.5 hours or 2.5/24 = 0.1041667 days.
    const struct
    {
        int row, col;
        QString typed;
        QString cell, other;
        int otherCol;
    } composite[] = {
        { 2, 1, "1/12", "1.5", "36", 2 },
        { 3, 2, "2\\30", "2.5", "0.1041667", 1 },
    };
    for (const auto& c : composite) {
        Type(c.row, c.col, c.typed);
        // Checked before the commit: the neighbouring unit already has the sum while the typed
        // cell still shows its two parts.
        EXPECT_EQ(Cell(c.row, c.otherCol), c.other) << c.typed.toStdString();
        Key(Qt::Key_Up);
        EXPECT_EQ(Cell(c.row, c.col), c.cell) << "the summed time, not " << c.typed.toStdString();
    }

    Choose(1);
    // The drawdown table labels its rows with the time in the unit it was typed in, here minutes.
    EXPECT_EQ(Cell(1, 0), "90 m");
    Choose(0);
    // Enter in the last row of "Time" adds a row; in "Drawdown" it only commits.
    Type(3, 1, "5");
    Key(Qt::Key_Return);
    // The caption row and three times made four rows; Enter in row 3 adds the fifth and moves into
    // it.
    EXPECT_EQ(editor->Grid()->model()->rowCount(), 5);
    EXPECT_EQ(editor->Model().EdPumpTimeCount, 4);
    EXPECT_EQ(editor->Grid()->currentIndex().row(), 4);
    EXPECT_EQ(Cell(3, 1), "5");

    // An emptied "Second" clears the row and its unit.
    Type(2, 4, "7");
    // Cleared while open and then committed empty, which is different from leaving the cell
    // untouched. The row itself stays, as the later row count of 5 shows.
    Value()->clear();
    Key(Qt::Key_Return);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(Cell(2, c), "") << c;
    EXPECT_EQ(editor->Model().EdPumpTimes(2, 0), "");

    Choose(1);
    Type(4, 2, "0,25");
    // The comma is turned into a point while typing, and the caret must stay behind the last of
    // the four characters.
    EXPECT_EQ(Value()->text(), "0.25");
    EXPECT_EQ(Value()->cursorPosition(), 4);
    // From position 2 Left goes to 1 and Right returns to 2. Both stay within the text, so neither
    // key may leave the cell.
    Value()->setCursorPosition(2);
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    EXPECT_TRUE(Value()->isVisible()) << "inside the text the keys move the caret";
    EXPECT_EQ(Value()->cursorPosition(), 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(editor->Grid()->model()->rowCount(), 5) << "no row added to \"Drawdown\"";
    EXPECT_EQ(Cell(4, 2), "0.25");

    QWidget* viewport = editor->Grid()->viewport();
    // A move with no button held, sent straight to the viewport, so the case does not depend on
    // where the real pointer stands.
    QMouseEvent move(QEvent::MouseMove, CellCentre(2, 1), viewport->mapToGlobal(CellCentre(2, 1)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(editor->Grid()->toolTip(), "No 2");

    // A tab change commits the cell being typed and stores the table.
    Type(1, 1, "9");
    // The cell typed in the line before has not been committed by a key; leaving the page must do
    // it.
    Child<QTabWidget>("SSTab")->setCurrentIndex(2);
    EXPECT_EQ(editor->Model().EdPumpDrawdowns(1, 1), "9");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(EditorEditingTest, BlocksAndTheClipboard)
{
    F_editor* editor = OpenOnData(1);
    ASSERT_TRUE(editor);
    // The operation for marked blocks is chosen on the third page: here multiply, by the factor in
    // T_change.
    Child<QTabWidget>("SSTab")->setCurrentIndex(2);
    Child<QRadioButton>("Op_how(2)")->setChecked(true);
    Child<QLineEdit>("T_change")->setText("2");
    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    // Column of W1: 0.5, 1, 1.5.
    Click(1, 1);
    // The Shift click marks rows 1 to 3 and applies the operation at once: 0.5, 1, 1.5 times 2
    // gives 1, 2, 3.
    Click(3, 1, Qt::ShiftModifier);
    EXPECT_EQ(Cell(1, 1), "1");
    EXPECT_EQ(Cell(2, 1), "2");
    EXPECT_EQ(Cell(3, 1), "3");

    // Ctrl+C copies the marked block; the popup's "Paste" puts it elsewhere.
    Click(1, 1);
    // Marked through the selection model, because another Shift click would double the numbers
    // again.
    editor->Grid()->selectionModel()->select(
        QItemSelection(editor->Grid()->model()->index(1, 1), editor->Grid()->model()->index(2, 2)),
        QItemSelectionModel::ClearAndSelect);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Tabs part the columns and each row ends in CR LF; the missing drawdown in row 2 is an empty
    // field after its tab.
    EXPECT_EQ(services.Clipboard->Content, "1\t0.25\r\n2\t\r\n");
    // Lines ending in LF alone are accepted as well; the times pasted further down end in CR LF.
    services.Clipboard->Content = "7\n8\n9\n";
    // The choice is queued before the right click. Choices count from 1, so 2 is the entry at
    // index 1, \"Paste\".
    services.Popups->Choices.push_back(2);
    Click(2, 2);
    Click(2, 2, {}, Qt::RightButton);
    ASSERT_EQ(services.Popups->Shown.size(), 1u);
    EXPECT_EQ(services.Popups->Shown[0][1].caption, "Paste");
    EXPECT_EQ(Cell(2, 2), "7");
    EXPECT_EQ(Cell(3, 2), "8");
    EXPECT_EQ(editor->Grid()->model()->rowCount(), 4) << "a line beyond the last row is dropped";

    // Three minutes pasted at the last "Time" row add two rows with unit 3.
    Choose(0);
    services.Clipboard->Content = "60\r\n120\r\n180\r\n";
    // The paste starts in the last row: 60, 120 and 180 minutes go to rows 3, 4 and 5, so four
    // rows become six, and 180 minutes show as 10800 seconds.
    Click(3, 3);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editor->Grid()->model()->rowCount(), 6);
    EXPECT_EQ(Cell(5, 4), "10800");
    EXPECT_EQ(editor->Model().EdPumpTimes(5, 0), "3");

    // A double click opens the cell editor with the cell's text, a typed key with the key alone.
    QTest::mouseDClick(editor->Grid()->viewport(), Qt::LeftButton, {}, CellCentre(5, 3));
    EXPECT_EQ(Value()->text(), "180");
    // Starting on another cell closes the one opened by the double click, whose text was not
    // changed and must remain 180.
    Type(4, 3, "7");
    EXPECT_EQ(Value()->text(), "7");
    EXPECT_EQ(Cell(5, 3), "180");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(EditorEditingTest, FieldsAreCheckedOnLeaving)
{
    ASSERT_TRUE(OpenEditor());
    // Text put into a box and what is left of it: a zero thickness or slope empties the box, a
    // negative thickness becomes a tiny positive number, and values out of range or not numeric
    // are replaced.
    const struct
    {
        const char* box;
        QString in, out;
    } cases[] = {
        { "T_thick", "0", "" },
        { "T_thick", "-3", "1e-30" },
        { "T_slope", "0.0", "" },
        { "T_notr", "12000", "20" },
        { "T_OneColumn", "0", "1" },
        { "T_change", "abc", "0" },
    };
    for (const auto& c : cases) {
        auto* box = Child<QLineEdit>(c.box);
        box->setText(c.in);
        // The check runs when the box loses the focus. Sending that event directly spares the case
        // from needing an active window or a second box to move to.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->text(), c.out) << c.box << " " << c.in.toStdString();
    }
    // Loading a single column needs the column's number and not the time unit of a whole file, so
    // the two controls swap their state.
    Child<QRadioButton>("Op_Load(1)")->click();
    EXPECT_TRUE(Child<QLineEdit>("T_OneColumn")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>("Cmb_timeColumn")->isEnabled());
}

TEST_F(EditorEditingTest, RateUnitsConvertTheRatesBeingTypedToo)
{
    F_editor* editor = OpenOnData(2);
    ASSERT_TRUE(editor);
    EXPECT_EQ(Cell(1, 1), "500");
    // 500 m3/day divided by 86.4 is 5.787037 l/s.
    Child<QComboBox>("Cmb_rate")->setCurrentIndex(7); // l/s
    EXPECT_EQ(Cell(1, 1), "5.787037");
    // The cell is still open when the unit changes. It has to be committed as 2.5 l/s first and
    // converted afterwards: 2.5 * 86.4 = 216 m3/day.
    Type(1, 1, "2,5");
    Child<QComboBox>("Cmb_rate")->setCurrentIndex(0); // back to m3/day
    EXPECT_FALSE(Value()->isVisible());
    EXPECT_EQ(Cell(1, 1), "216");

    Child<QComboBox>("Cmb_rate")->setCurrentIndex(1); // m3/hour
    // 24 m3/hour are 24 * 24 = 576 m3/day, the figure expected in the popup that a Ctrl click on
    // the open cell brings up.
    Type(1, 1, "24");
    QTest::mouseClick(Value(), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(services.Popups->Shown.size(), 1u);
    EXPECT_NE(services.Popups->Shown[0][0].caption.find("576"), std::string::npos)
        << services.Popups->Shown[0][0].caption;
}

namespace {

// The cells of the grid whose text is cut short: the item needs more room than its column.
QStringList CutCells(QTableView* grid)
{
    QStringList cut;
    QAbstractItemModel* model = grid->model();
    QStyleOptionViewItem option;
    // Takes the font and style state of the viewport, so the size hint is measured as the grid
    // would draw the text.
    option.initFrom(grid->viewport());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex at = model->index(r, c);
            // A shown grid line takes one pixel of the column. Text exactly as wide as the
            // remaining room still counts as whole.
            const int room = grid->columnWidth(c) - (grid->showGrid() ? 1 : 0);
            if (grid->itemDelegate()->sizeHint(option, at).width() > room)
                cut << at.data().toString();
        }
    return cut;
}

} // namespace

TEST_F(EditorEditingTest, EveryNumberShowsWholeAtTheOpeningSize)
{
    // Times of a minute and an hour and a half, and drawdowns of seven digits.
    folder.Write("dd_p.at",
        " .000694444  1234.567  -.0012345\r\n .0625  1E-03  1E-30\r\n 1.5  12345.67  .75\r\n");
    // Captions differ in length between the languages, and they share the columns with the
    // numbers, so both are measured.
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language == 0 ? "English" : "Russian");
        // The editor from the first pass is closed before the language changes, and the next one
        // opens with the new captions.
        if (language == 1) {
            QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
            Settle();
            mf->ML_EngRus_Click(1);
        }
        F_editor* editor = OpenOnData(0);
        ASSERT_TRUE(editor);
        QTableView* grid = editor->Grid();
        ASSERT_EQ(grid->model()->rowCount(), 4);
        // Joined into one text so that a failure prints the cells that are cut, not just their
        // number.
        EXPECT_EQ(CutCells(grid).join(QStringLiteral(", ")).toStdString(), "");
        // Fitting each column is not enough: together they must also fit the viewport, or the grid
        // would scroll sideways.
        int width = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            width += grid->columnWidth(c);
        EXPECT_LE(width, grid->viewport()->width()) << "the four units side by side";
        Choose(1);
        EXPECT_EQ(CutCells(grid).join(QStringLiteral(", ")).toStdString(), "");
        // A longer number typed into a cell widens its column as it is typed.
        Type(1, 2, QStringLiteral("-0.000123456789"));
        // Committed before measuring, so the width is checked for the stored text and not for the
        // line edit above it.
        Key(Qt::Key_Return);
        EXPECT_EQ(Cell(1, 2), "-0.000123456789");
        EXPECT_EQ(CutCells(grid).join(QStringLiteral(", ")).toStdString(), "");
    }
}

// The grid is the box of the "Data" page: the tab shown again by the keys or by a click hands it
// the keys, also where a drop-down stands before it (the rate unit of the rate tables, the well
// and the kind of the "t - s" table), and a digit typed at once opens its current cell with it.
TEST_F(EditorEditingTest, TheDataPageShownAgainGivesTheKeysToTheGrid)
{
    // A table to show and the way back to its page: a click on the tab bar or the keys.
    struct Case
    {
        int Table;
        bool ByClick;
    };
    for (const Case c : { Case { 2, false }, Case { 2, true }, Case { 3, false },
             Case { 10, false }, Case { 10, true } }) {
        SCOPED_TRACE(
            ::testing::Message() << "table " << c.Table << (c.ByClick ? ", click" : ", keys"));
        F_editor* editor = OpenOnData(c.Table);
        ASSERT_TRUE(editor);
        // The focus is tied to the active window, so the editor is made active before the focus
        // widget is read or sent keys.
        QApplication::setActiveWindow(editor);
        editor->activateWindow();
        // The drop-down used last holds the keys as the page goes.
        Child<QComboBox>(c.Table == 10 ? "Cmb_InsWell" : "Cmb_rate")
            ->setFocus(Qt::MouseFocusReason);
        Settle();
        auto* tabs = Child<QTabWidget>("SSTab");
        if (c.ByClick) {
            QTabBar* bar = tabs->tabBar();
            // Page 2 and back to page 1, by the centres of their tabs.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        } else {
            // Ctrl+Tab goes one page on and Ctrl+Shift+Tab comes back. The focus widget is asked
            // for again the second time, because the page change may have moved the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(
                QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        }
        Settle();
        ASSERT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), editor->Grid()) << (QApplication::focusWidget()
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("none"));
        // Remembered before the digit is typed, to show that typing opens this cell and does not
        // move to another.
        const QModelIndex current = editor->Grid()->currentIndex();
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_TRUE(Value()->isVisible());
        EXPECT_EQ(Value()->text(), "7");
        EXPECT_EQ(editor->Grid()->currentIndex(), current);
        // Ends the round with no editor open, so the next table starts from a freshly opened one.
        QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
        Settle();
    }
}

TEST_F(EditorEditingTest, RowCommandsHelpAndCancel)
{
    F_editor* editor = OpenOnData(0);
    ASSERT_TRUE(editor);
    auto* insert = Child<QPushButton>("C_InsRow");
    auto* remove = Child<QPushButton>("C_DelRow");
    ASSERT_TRUE(insert->isEnabled());
    // Makes row 2 current, which is where the new row goes: the old rows 2 and 3 become 3 and 4 in
    // the tables that share these times.
    Click(2, 1);
    QTest::mouseClick(insert, Qt::LeftButton);
    EXPECT_EQ(editor->Model().EdPumpTimeCount, 4);
    Choose(1);
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(3, 1), "1") << "the drawdowns moved with their times";
    EXPECT_EQ(Cell(4, 2), "0.75");

    Choose(10);
    // A new series has ten rows, so ten removals empty it. With no row left there is nothing to
    // insert before or remove, and just adding a row remains.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(editor->Model().EdSeriesCount, 0);
    EXPECT_FALSE(insert->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(Child<QPushButton>("C_NewRow"), Qt::LeftButton);
    // The caption row and the one row just added.
    EXPECT_EQ(editor->Grid()->model()->rowCount(), 2);
    EXPECT_TRUE(insert->isEnabled());

    Choose(6);
    EXPECT_TRUE(Child<QWidget>("P_help")->isVisible()) << "the sketch of the well data";
    QTest::mouseClick(Child<QPushButton>("C_help"), Qt::LeftButton);
    ASSERT_EQ(services.Help->Topics.size(), 1u);
    EXPECT_EQ(services.Help->Topics[0].Number, 2135);

    Child<QPushButton>("C_Schema")->click();
    Settle();
    // The dialog is looked up under the main window, not under the editor, yet it must go when the
    // editor goes, as checked at the end.
    auto* scheme = mf->findChild<QDialog*>("F_schema");
    ASSERT_TRUE(scheme);
    // Emptied first, so that \"Theis\" afterwards can have come from the dialog alone.
    editor->Model().EdScheme.clear();
    // Becomes null if the dialog is destroyed, so the check below holds whether OK deletes the
    // dialog or hides it.
    const QPointer<QDialog> shownScheme = scheme;
    scheme->findChild<QPushButton*>("C_OK")->click();
    EXPECT_EQ(editor->Model().EdScheme, "Theis") << "the choice goes to the editor";
    Settle();
    EXPECT_TRUE(!shownScheme || !shownScheme->isVisible()) << "OK closes the dialog";
    EXPECT_EQ(QApplication::activeWindow(), editor) << "the editor has the keys back";
    QTest::mouseClick(Child<QPushButton>("C_cncl"), Qt::LeftButton);
    // Objects marked for later deletion must really be gone before the lookups below, which would
    // still find them.
    quelmora::testing::SettleAndDelete();
    EXPECT_FALSE(Editor());
    EXPECT_FALSE(mf->findChild<QDialog*>("F_schema")) << "unloaded with the editor";
    EXPECT_EQ(mf->findChild<QLabel*>("L_memory")->text(), "");
    EXPECT_TRUE(MainWindowEnabled());
    EXPECT_TRUE(services.Messages->Messages.empty());
}

// ---------------------------------------------------------------------------------------------
// Wells, series merge, dat files and well coordinates

class EditorWellTest : public EditorEditingTest
{
protected:
    // Works for a list box and a drop-down: the lookup by type is null for the kind that does not
    // match, and a name that fits neither gives an empty list.
    QStringList Items(const char* name) const
    {
        QStringList items;
        if (auto* list = Child<QListWidget>(name))
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        if (auto* combo = Child<QComboBox>(name))
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        return items;
    }
    bool Enabled(const char* name) const { return Child<QPushButton>(name)->isEnabled(); }
    // Uses click(), which works on a page that is not shown but does nothing on a disabled button.
    void Press(const char* name) { Child<QPushButton>(name)->click(); }
    // Directory order is not defined, so the names are sorted to give the same list on each run.
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EditorWellTest, WellOperationsCarryTablesAndSeriesFiles)
{
    // One letter per file marks its first owner: A for W1, B for W2, Q for the pumping well. Later
    // reads follow the letter to see where the file went.
    folder.Write("1.e", "A");
    folder.Write("2.e", "B");
    folder.Write("1dQ.e", "Q");
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    // The first well is selected on opening, so it can go down but not up.
    EXPECT_EQ(Items("Lst_well"), (QStringList { "W1", "W2" }));
    EXPECT_FALSE(Enabled("C_Up"));
    EXPECT_TRUE(Enabled("C_Down"));
    EXPECT_TRUE(Enabled("C_well_del"));

    // The swap must carry everything indexed by well: the lists, the distances, and the files, so
    // B is now in 1.e. The selection stays on W1, now second.
    Press("C_Down");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "W2", "W1" }));
    EXPECT_EQ(Child<QListWidget>("Lst_well")->currentRow(), 1);
    EXPECT_TRUE(Enabled("C_Up"));
    EXPECT_FALSE(Enabled("C_Down"));
    EXPECT_EQ(editor->Model().EdDistances(1, 1), "30") << "W2's distance moved with it";
    EXPECT_EQ(Items("Cmb_InsWell"), (QStringList { "W2", "W1" }));
    EXPECT_EQ(editor->Model().ShownTable, 0);
    EXPECT_EQ(folder.Read("1.e"), "B");
    EXPECT_EQ(folder.Read("2.e"), "A");
    // Swapping two files goes through a third name beginning with 0, which must not remain.
    for (const std::string& name : FolderFiles())
        EXPECT_NE(name[0], '0') << name << ": no exchange file left over";

    // The first press is answered with No and must change nothing.
    services.Messages->Answers.push_back(platform::MessageResult::No);
    Press("C_well_del");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "Are you sure?");
    EXPECT_EQ(services.Messages->Messages[0].Title.English, "Delete");
    EXPECT_EQ(services.Messages->Messages[0].Default, platform::MessageDefault::Second)
        << "Enter answers No";
    EXPECT_EQ(editor->Model().EdObsCount, 2);
    // No answer is queued this time and the removal goes ahead. W1 is the selected second well, so
    // 2.e goes and W2 keeps 1.e.
    Press("C_well_del");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "W2" }));
    EXPECT_EQ(Child<QListWidget>("Lst_well")->currentRow(), 0) << "the new last well";
    EXPECT_FALSE(Enabled("C_well_del"));
    EXPECT_FALSE(folder.Exists("2.e"));
    EXPECT_EQ(folder.Read("1.e"), "B");

    // Inserted before the selected well: the newcomer takes number 1 with empty tables and no
    // file, and W2 moves to number 2 with its series.
    Press("C_well_insert");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "1p", "W2" }));
    EXPECT_EQ(editor->Model().EdObsNames(1), "1p");
    EXPECT_EQ(editor->Model().EdPumpDrawdowns(1, 1), "");
    EXPECT_TRUE(Enabled("C_well_del"));
    EXPECT_FALSE(folder.Exists("1.e"));
    EXPECT_EQ(folder.Read("2.e"), "B");

    // Pumping wells: the rate series follow them too.
    Child<QRadioButton>("Op_well(0)")->click();
    EXPECT_EQ(Items("Lst_well"), (QStringList { "PW" }));
    EXPECT_FALSE(Enabled("C_Up"));
    EXPECT_FALSE(Enabled("C_Down"));
    EXPECT_FALSE(Enabled("C_well_del"));
    // PW becomes well 2, so its rate of 500 and its file 1dQ.e move to index 2.
    Press("C_well_insert");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "1w", "PW" }));
    EXPECT_EQ(editor->Model().EdRates(2), "500");
    EXPECT_EQ(folder.Read("2dQ.e"), "Q");
    EXPECT_FALSE(folder.Exists("1dQ.e"));
    // The new first well is the selected one. Removing it brings the rate file back to number 1.
    Press("C_well_del");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "PW" }));
    EXPECT_EQ(folder.Read("1dQ.e"), "Q");
    // Unlike an insert, a new well is added at the end and selected; its name takes its number.
    Press("C_well_new");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "PW", "2w" }));
    EXPECT_EQ(Child<QListWidget>("Lst_well")->currentRow(), 1);
    EXPECT_EQ(editor->Model().EdAquifer.Upper(), 4);
    // One question for each press of delete: two for the observation wells and one for the pumping
    // well. Inserting and adding ask nothing.
    EXPECT_EQ(services.Messages->Messages.size(), 3u);
}

TEST_F(EditorWellTest, NewObservationWellWritesTheFirstSeries)
{
    F_editor* editor = OpenEditor();
    ASSERT_TRUE(editor);
    // Adding a well also refills the well drop-down of the series table, though that table is not
    // on the screen.
    Press("C_well_new");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "W1", "W2", "3p" }));
    EXPECT_EQ(Items("Cmb_InsWell"), (QStringList { "W1", "W2", "3p" }));
    EXPECT_EQ(editor->Model().ShownTable, 0);
    EXPECT_TRUE(folder.Exists("1.e")) << "the first entry's series, ten empty rows";
}

TEST_F(EditorWellTest, LoggerSeriesAndTheMergeIntoTheCommonTables)
{
    F_editor* editor = OpenOnData(10);
    ASSERT_TRUE(editor);
    // The sizes are upper bounds and not counts: indexes run to (1, 3), with times in row 0 and
    // drawdowns in row 1.
    Array2D<float> ddplot(1, 3);
    const float times[] = { 0, 5, 10, 200 };
    for (int k = 0; k <= 3; ++k) {
        ddplot(0, k) = times[k];
        ddplot(1, k) = 0.1f * static_cast<float>(k);
    }
    // The 7 keeps the record in the well's own series; the 6 used further down merges it into the
    // common tables as well.
    editor->InsertDataLogger(ddplot, 7, { 0, 1, 0 });
    EXPECT_EQ(Child<QComboBox>("Cmb_InsWell")->currentIndex(), 1);
    // Three points and the caption row: the reading at time 0 is left out, and the series starts
    // at 5 days, or 120 hours.
    EXPECT_EQ(editor->Grid()->model()->rowCount(), 4);
    EXPECT_EQ(Cell(1, 1), "5");
    EXPECT_EQ(Cell(1, 2), "120");
    EXPECT_EQ(Cell(3, 5), "0.3");
    EXPECT_EQ(editor->Model().EdPumpTimeCount, 3) << "No leaves the common tables";

    editor->InsertDataLogger(ddplot, 6, { 0, 1, 0 });
    const editor::EditorModel& m = editor->Model();
    // The times 1, 10 and 100 merged with 5, 10 and 200 give 1, 5, 10, 100 and 200. The common 10
    // stays one row, which gains the drawdown that W2 lacked, while W1 gets a blank at 5 days.
    ASSERT_EQ(m.EdPumpTimeCount, 5);
    EXPECT_EQ(m.EdPumpTimes(2, 1), "5");
    EXPECT_EQ(m.EdPumpDrawdowns(2, 2), "0.1");
    EXPECT_EQ(m.EdPumpDrawdowns(1, 2), "");
    EXPECT_EQ(m.EdPumpDrawdowns(2, 3), "0.2") << "10 days was already a row";
    EXPECT_EQ(m.EdPumpDrawdowns(1, 3), "1");
    EXPECT_EQ(m.EdPumpTimes(5, 1), "200");
    EXPECT_TRUE(folder.Exists("2.e"));

    // A copy, unlike m, which refers to the live model and shows what the presses below do to it.
    const editor::EditorModel before = m;
    ASSERT_TRUE(Enabled("C_LoadTime"));
    // Reads the well's series back from the common tables, one row for each of the five times.
    Press("C_LoadTime");
    EXPECT_EQ(m.EdSeriesCount, 5);
    EXPECT_EQ(Cell(2, 5), "0.1");
    // Merging the same numbers again finds each time already there, so the tables must come out
    // unchanged.
    Press("C_InsWell");
    EXPECT_EQ(m.EdPumpTimes, before.EdPumpTimes);
    EXPECT_EQ(m.EdPumpDrawdowns, before.EdPumpDrawdowns);
    EXPECT_EQ(m.EdRateTable, before.EdRateTable);
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(EditorWellTest, DatFilesLoadWholeOrByColumn)
{
    // Four columns under a line of names; the second file has a letter where a number belongs.
    folder.Write("a.dat", "t s1 s2 s3\r\n2 1.2 1.4 1.6\r\n4 1.3 1.5 1.7\r\n");
    folder.Write("bad.dat", "t s1\r\n1 x\r\n");
    F_editor* editor = OpenOnData(0);
    ASSERT_TRUE(editor);
    Child<QTabWidget>("SSTab")->setCurrentIndex(2);
    Child<QCheckBox>("Ch_firstline")->setChecked(true);
    // Entry 1 is hours, stored as unit 2, so the second time of 4 hours reads 240 minutes.
    Child<QComboBox>("Cmb_timeColumn")->setCurrentIndex(1);
    ASSERT_TRUE(Enabled("C_load"));
    // The file choice is queued before the press that asks for it.
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "bad.dat", "bad.dat", 1 });
    Press("C_load");
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_NE(services.Messages->Messages[0].Shown().find("line 2"), std::string::npos);
    EXPECT_EQ(editor->Model().EdObsCount, 2) << "a broken file changes nothing";

    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "a.dat", "a.dat", 1 });
    Press("C_load");
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.Title.English, "Load dat-file");
    const editor::EditorModel& m = editor->Model();
    // The whole file replaces the wells: three columns after the time give three wells named from
    // the first line, in place of the two there were.
    EXPECT_EQ(m.EdObsCount, 3);
    EXPECT_EQ(m.EdObsNames(3), "s3");
    EXPECT_EQ(m.EdPumpTimeCount, 2);
    EXPECT_EQ(m.EdPumpTimes(2, 0), "2");
    EXPECT_EQ(m.EdPumpTimes(2, 3), "240");
    // After loading a whole file the editor moves to the drawdown table, whatever table was shown.
    EXPECT_EQ(m.ShownTable, 1);
    EXPECT_TRUE(Child<QRadioButton>("Op_Data(1)")->isChecked());
    EXPECT_EQ(Cell(2, 3), "1.7");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "s1", "s2", "s3" }));

    Child<QRadioButton>("Op_Load(1)")->click();
    // The file has four columns, so a fifth is refused with the highest number allowed.
    Child<QLineEdit>("T_OneColumn")->setText(QStringLiteral("5"));
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "a.dat", "a.dat", 1 });
    Press("C_load");
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_EQ(services.Messages->Messages[1].Shown(), "Column number must be <=  4");

    Child<QTabWidget>("SSTab")->setCurrentIndex(1);
    // A single column goes into the table shown, so the times are put on the screen before
    // returning to the load page.
    Choose(0);
    Child<QTabWidget>("SSTab")->setCurrentIndex(2);
    Child<QLineEdit>("T_OneColumn")->setText(QStringLiteral("1"));
    // Entry 2 aims the file's first column at grid column 3, the minutes: its second number, 4,
    // becomes 240 seconds and the row's unit changes to 3.
    Child<QComboBox>("Cmb_ncol")->setCurrentIndex(2);
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "a.dat", "a.dat", 1 });
    Press("C_load");
    EXPECT_EQ(Cell(2, 3), "4");
    EXPECT_EQ(Cell(2, 4), "240");
    EXPECT_EQ(m.EdPumpTimes(2, 0), "3") << "the minutes were loaded";
    EXPECT_EQ(services.Messages->Messages.size(), 2u);

    // A file of times alone leaves no observation well: only "New" is offered.
    folder.Write("t.dat", "t\r\n1\r\n2\r\n");
    Child<QRadioButton>("Op_Load(0)")->click();
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { folder.path() + "t.dat", "t.dat", 1 });
    Press("C_load");
    EXPECT_EQ(m.EdObsCount, 0);
    EXPECT_TRUE(Items("Lst_well").isEmpty());
    for (const char* name : { "C_Up", "C_Down", "C_well_insert", "C_well_del" })
        EXPECT_FALSE(Enabled(name)) << name;
    // With no well in the list, adding is the way to begin again. The first well can then be
    // inserted before, but not deleted, being the last one.
    Press("C_well_new");
    EXPECT_EQ(Items("Lst_well"), (QStringList { "1p" }));
    EXPECT_EQ(m.EdPumpDrawdowns(1, 2), "");
    EXPECT_TRUE(Enabled("C_well_insert"));
    EXPECT_FALSE(Enabled("C_well_del"));
}

// Adds the dialog that turns well coordinates into distances. It is opened from the editor, works
// on its own copies until OK, and is reached through the editor's CoordinateDialog, which is null
// while it is closed.
class WellCoordTest : public EditorWellTest
{
protected:
    // As a user gets there: the "Data" tab, the "Distance" table, then "Coordinates...".
    F_wellcoord* OpenCoordinates()
    {
        if (!OpenEditor())
            return nullptr;
        ClickTab(1);
        Choose(4);
        auto* coord = Child<QPushButton>("C_coord");
        EXPECT_TRUE(coord->isVisible() && coord->isEnabled());
        // The expectation has already recorded the failure; returning null stops the case at its
        // assert instead of clicking a button no user could reach.
        if (!coord->isVisible() || !coord->isEnabled())
            return nullptr;
        QTest::mouseClick(coord, Qt::LeftButton);
        Settle();
        return Editor()->CoordinateDialog();
    }
    void ClickTab(int index)
    {
        QTabBar* bar = Child<QTabWidget>("SSTab")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Like Child, but within the coordinate dialog, which must be open.
    template <typename W> W* Part(const char* name) const
    {
        return Editor()->CoordinateDialog()->findChild<W*>(QString::fromLatin1(name));
    }
    // Types a text into a coordinate box and leaves it.
    void Enter(const char* name, const QString& text)
    {
        // The text is replaced as a whole and then the box loses the focus, since that is when the
        // dialog takes the value over.
        auto* box = Part<QLineEdit>(name);
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
};

TEST_F(WellCoordTest, CoordinatesIsOfferedWithTheDistanceTableOnly)
{
    ASSERT_TRUE(OpenEditor());
    auto* coord = Child<QPushButton>("C_coord");
    // The steps run in one editor, each starting where the one before ended: after the detour to
    // tab 2, tab 1 must still have table 4 and offer the button again.
    struct Step
    {
        int Tab;
        int Table; // -1: the table stays
        bool Offered;
    };
    // Offered means seen and usable: on the tab shown, and enabled.
    const Step steps[] = { { 0, -1, false }, { 1, 0, false }, { 1, 4, true }, { 2, -1, false },
        { 1, -1, true }, { 0, -1, false }, { 1, -1, true }, { 1, 6, false } };
    for (const Step& step : steps) {
        ClickTab(step.Tab);
        if (step.Table >= 0)
            Choose(step.Table);
        SCOPED_TRACE(::testing::Message() << "tab " << step.Tab << ", table " << step.Table);
        EXPECT_EQ(Child<QTabWidget>("SSTab")->currentIndex(), step.Tab);
        EXPECT_EQ(coord->isVisible() && coord->isEnabled(), step.Offered);
    }
}

TEST_F(WellCoordTest, DistancesFromCoordinates)
{
    F_wellcoord* dialog = OpenCoordinates();
    ASSERT_TRUE(dialog);
    // The dialog keeps the editor disabled until it closes, as the editor does with the main
    // window.
    EXPECT_FALSE(Editor()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Well coordinate");
    platform::PictureBox* plan = dialog->Plan();
    // Wells that all lie at one point have no extent to scale by, so the plan falls back to 1.2
    // units on each side. The top is the positive edge: Y grows upwards.
    EXPECT_NEAR(plan->ScaleLeft(), -1.2, 1e-12) << "every well at 0";
    EXPECT_NEAR(plan->ScaleTop(), 1.2, 1e-12);
    EXPECT_NEAR(plan->ScaleWidth(), 2.4, 1e-12);
    // Red marks the selected observation well and must move with the selection.
    EXPECT_EQ(plan->ShapeNamed("Sh_obs(1)").FillColor(), QColor(Qt::red));
    EXPECT_EQ(plan->ShapeNamed("Sh_obs(2)").FillColor(), QColor(Qt::black));
    EXPECT_EQ(plan->ShapeNamed("Sh_well(1)").BorderColor(), QColor(Qt::black)) << "one well";
    Part<QListWidget>("Lst_owell")->setCurrentRow(1);
    EXPECT_EQ(plan->ShapeNamed("Sh_obs(1)").FillColor(), QColor(Qt::black));
    EXPECT_EQ(plan->ShapeNamed("Sh_obs(2)").FillColor(), QColor(Qt::red));
    Part<QListWidget>("Lst_owell")->setCurrentRow(0);

    // A 3-4-5 triangle: 30 and 40 apart gives a distance of 50.
    Enter("T_pwX", "0");
    Enter("T_pwY", "0");
    Enter("T_owX", "30");
    Enter("T_owY", "40");
    EXPECT_EQ(Part<QLineEdit>("T_r")->text(), "50");
    // A shape's Left is its edge, so half the width is added to get the centre that must lie on
    // the well.
    EXPECT_NEAR(
        plan->ShapeNamed("Sh_obs(1)").Left() + plan->ShapeNamed("Sh_obs(1)").Width() / 2, 30, 1e-9);
    // The button lives in the dialog; the distance lands in the editor's grid.
    QTest::mouseClick(Part<QPushButton>("C_calcdist"), Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1), "50");
    // Typed after the distance was calculated; it changes the dialog's own value, and reaches the
    // editor with OK.
    Enter("T_pwX", "12,5");
    EXPECT_EQ(Part<QLineEdit>("T_pwX")->text(), "12.5");
    EXPECT_EQ(dialog->PumpX()(1), "12.5");

    QTest::mouseClick(Part<QPushButton>("C_help"), Qt::LeftButton);
    ASSERT_FALSE(services.Help->Topics.empty());
    EXPECT_EQ(services.Help->Topics.back().Number, 2125);

    QTest::mouseClick(Part<QPushButton>("C_OK"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Editor()->CoordinateDialog());
    EXPECT_TRUE(Editor()->isEnabled());
    // OK is the step that copies the coordinates to the editor's model.
    EXPECT_EQ(Editor()->Model().EdObsX(1), "30");
    EXPECT_EQ(Editor()->Model().EdPumpX(1), "12.5");

    // Opened again it shows them; Cancel drops what was typed since.
    QTest::mouseClick(Child<QPushButton>("C_coord"), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(Editor()->CoordinateDialog());
    EXPECT_EQ(Part<QLineEdit>("T_pwX")->text(), "12.5");
    Enter("T_pwX", "99");
    QTest::mouseClick(Part<QPushButton>("C_cncl"), Qt::LeftButton);
    Settle();
    // 99 was already taken into the dialog when its box lost the focus, so this shows that Cancel
    // keeps it from the editor.
    EXPECT_EQ(Editor()->Model().EdPumpX(1), "12.5");
    EXPECT_TRUE(Editor()->isEnabled());
}

// "Calculate distance" gives every cell its distance: a coordinate that is no number (a box left
// empty) stands at 0, as the plan draws it, whether one well or both have none.
// The pointer's place on the plan is read in the plan's single-precision units: seven digits at
// most, each number with its blank for the sign.
TEST_F(WellCoordTest, PointerPlaceShowsSevenDigitsAtMost)
{
    F_wellcoord* dialog = OpenCoordinates();
    ASSERT_TRUE(dialog);
    platform::PictureBox* plan = dialog->Plan();
    auto* label = Part<QLabel>("L_pcoord");
    // Two places near opposite corners, so that the digits are counted for different coordinates.
    for (const QPoint at : { QPoint(37, 41), QPoint(plan->width() - 23, plan->height() - 19) }) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(plan->mapToGlobal(at)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plan, &move);
        // The numbers use a decimal point, so a comma and a blank can only be the gap between the
        // two.
        const QStringList numbers = label->text().split(QStringLiteral(", "));
        ASSERT_EQ(numbers.size(), 2) << label->text().toStdString();
        for (const QString& number : numbers) {
            SCOPED_TRACE(number.toStdString());
            // An exponent is cut off first, because its digits do not count towards the seven.
            const QString mantissa = number.section(QLatin1Char('E'), 0, 0);
            int digits = 0;
            for (const QChar c : mantissa)
                digits += c.isDigit() ? 1 : 0;
            // Without a lower limit an empty number would pass.
            EXPECT_GE(digits, 1);
            EXPECT_LE(digits, 7);
            EXPECT_TRUE(number.startsWith(QLatin1Char(' ')) || number.startsWith(QLatin1Char('-')));
        }
    }
}

TEST_F(WellCoordTest, CalculateDistanceGivesEveryCellItsDistance)
{
    ASSERT_TRUE(OpenCoordinates());
    // The distances from the files must be neither 0 nor empty, or the zeros of the first step
    // would prove nothing.
    for (const QString& measured : { Cell(1, 1), Cell(2, 1) }) {
        ASSERT_NE(measured, "0");
        ASSERT_NE(measured, "");
    }
    struct Step
    {
        const char* What;
        int Obs; // the observation well whose boxes are typed into; 0 for the pumping well
        const char* X;
        const char* Y;
        const char* Obs1; // then the distances of observation wells 1 and 2
        const char* Obs2;
    };
    // One pumping well; the wells' coordinates start empty.
    const Step steps[] = {
        { "every well without coordinates", 0, "", "", "0", "0" },
        { "the pumping well without coordinates", 1, "30", "40", "50", "0" },
        { "one coordinate of the pumping well", 0, "3", "", "48.25971", "3" },
        { "numbers for all but one well", 0, "3", "4", "45", "5" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Obs == 0) {
            Enter("T_pwX", QString::fromLatin1(step.X));
            Enter("T_pwY", QString::fromLatin1(step.Y));
        } else {
            // The list counts from 0 and the wells from 1; the boxes belong to the selected well,
            // so the selection comes first.
            Part<QListWidget>("Lst_owell")->setCurrentRow(step.Obs - 1);
            Enter("T_owX", QString::fromLatin1(step.X));
            Enter("T_owY", QString::fromLatin1(step.Y));
        }
        QTest::mouseClick(Part<QPushButton>("C_calcdist"), Qt::LeftButton);
        EXPECT_EQ(Cell(1, 1).toStdString(), step.Obs1);
        EXPECT_EQ(Cell(2, 1).toStdString(), step.Obs2);
    }
}

TEST_F(WellCoordTest, ZoomBoxAndMeasuringLine)
{
    F_wellcoord* dialog = OpenCoordinates();
    ASSERT_TRUE(dialog);
    // With the other wells at 0 the plan spans 100 units across and adds a tenth on each side:
    // from -10 to 110.
    Enter("T_owX", "100");
    Enter("T_owY", "20");
    platform::PictureBox* plan = dialog->Plan();
    EXPECT_NEAR(plan->ScaleLeft(), -10, 1e-9);
    // Equal scales give the height the same 120 units as the width, centred between the wells at Y
    // = 10: from 70 down to -50. ScaleHeight is negative because the top is the larger value.
    Part<QCheckBox>("Ch_equal")->click();
    EXPECT_NEAR(plan->ScaleTop(), 70, 1e-9);
    EXPECT_NEAR(plan->ScaleTop() + plan->ScaleHeight(), -50, 1e-9);

    // The last two arguments are plan units, not pixels. This box is 0.005 units wide, too little
    // to zoom to.
    dialog->P_well_MouseDown(1, 4, 10, 30);
    dialog->P_well_MouseMove(1, 4, 10.005, 0);
    dialog->P_well_MouseUp(1, 4, 10.005, 0);
    EXPECT_NEAR(plan->ScaleLeft(), -10, 1e-9) << "too narrow a box changes nothing";
    // Dragged from X = 10 to X = 50, the box becomes the new view: left edge 10, width 40.
    dialog->P_well_MouseDown(1, 4, 10, 30);
    dialog->P_well_MouseMove(1, 4, 50, 0);
    dialog->P_well_MouseUp(1, 4, 50, 0);
    EXPECT_NEAR(plan->ScaleLeft(), 10, 1e-9);
    EXPECT_NEAR(plan->ScaleWidth(), 40, 1e-9);
    // The button brings back the view of the whole plan.
    QTest::mouseClick(Part<QPushButton>("C_zoom"), Qt::LeftButton);
    EXPECT_NEAR(plan->ScaleLeft(), -10, 1e-9);

    Part<QCheckBox>("Ch_dist")->click();
    // Button 2 sets the start of the line at (3, 4) and button 1 its end. With Ctrl the end keeps
    // the start's X, so (40, 9) becomes (3, 9) and the length is 9 - 4 = 5.
    dialog->P_well_MouseDown(2, 0, 3, 4);
    dialog->P_well_MouseDown(1, 2, 40, 9); // Ctrl: vertical
    EXPECT_EQ(dialog->RulerEnds().X1, 3);
    EXPECT_EQ(dialog->RulerEnds().Y1, 9);
    EXPECT_EQ(Part<QLabel>("L_dist")->text(), "5");
    EXPECT_TRUE(plan->LineNamed("Line_dist").Visible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "Esc ends the measuring line first";
    EXPECT_FALSE(Part<QCheckBox>("Ch_dist")->isChecked());
    EXPECT_EQ(Part<QLabel>("L_dist")->text(), "");
    // With the measuring line gone, a second Esc closes the dialog as Cancel does, so the 100
    // typed above does not reach the editor.
    QTest::keyClick(dialog, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Editor()->CoordinateDialog());
    EXPECT_EQ(Editor()->Model().EdObsX(1), "") << "cancelled";
}
