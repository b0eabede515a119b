// The data editor's grid: the shown table, the in-place cell editor, the grid keys, cell
// blocks and the clipboard, the row commands and the option-field checks.
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/testdata/testfiles.h"
#include "core/text/numbertext.h"
#include "editorcaptions.h"
#include "editorcells.h"
#include "editordat.h"
#include "editorfiles.h"
#include "editorform.h"
#include "editormerge.h"
#include "editorreaders.h"
#include "editorseries.h"
#include "editorwells.h"
#include "f_editor.h"
#include "f_logger.h"
#include "f_wellcoord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace quelmora {

namespace {

// Grid widths and help heights come in twips, at 1440 to the inch; 15 to a pixel is a 96 dpi
// screen. The divisions are whole-number ones, so 1000 twips give 66 pixels.
constexpr int TwipsPerPixel = 15;

using editorform::BusyCursor;
using editorform::Indexed;
using editorform::Q;
using platform::KeyCode;
using platform::ShiftState;

} // namespace

// ---------------------------------------------------------------------------------------------
// The grid

void F_editor::Op_Data_Click(int k)
{
    // Shows table k. The order matters: the open cell is committed and the old grid stored before
    // ShownTable changes, and the new grid is built from the model after that. A ShownTable of -1
    // skips the storing; C_LoadTime_Click and LoadDatFile set it after changing the tables in the
    // model, as the old grid would otherwise be written over the new values.
    if (k < 0 || k >= editor::DataTableCount)
        return;
    CommitPendingEdit();
    if (m_model.ShownTable != -1)
        StoreGrid();
    m_model.ShownTable = k;
    m_insWellLabel->hide();
    m_insWell->hide();
    m_kind->hide();
    m_help->setVisible(k == editor::ScreenLevelData || k == editor::WellData);
    // The well and kind choosers belong to the series table alone. The series must be read before
    // BuildGrid below, which takes its cells from the model.
    if (k == editor::SeriesData) {
        m_insWellLabel->show();
        m_insWell->show();
        m_kind->show();
        LoadWellSeries();
    }
    m_table->SetContent(
        editor::BuildGrid(m_model, k, m_session.IsEnglish, m_kind->currentText().toStdString()));
    if (k == editor::ConstRateData || k == editor::VarRateData) {
        // The list is being set to the table's own unit, which is no request to convert the rates,
        // hence m_filling. EdRateUnit counts from 1 and the list from 0, so unit 3 is list row 2.
        m_filling = true;
        m_rate->setCurrentIndex(m_model.EdRateUnit - 1);
        m_filling = false;
    }
    // Other methods call this one as well as the table's button, so the button is brought into
    // line here.
    if (!m_data[static_cast<size_t>(k)]->isChecked())
        m_data[static_cast<size_t>(k)]->setChecked(true);
    const editor::GridContent& g = m_table->Content();
    FitColumns();
    // The target columns for a dat file leave out column 0: a grid of 5 columns offers 1 to 4.
    // LoadDatFile relies on this when it takes the list index plus one as the grid column.
    m_ncol->clear();
    for (int c = 1; c < g.Cols; ++c)
        m_ncol->addItem(QString::number(c));
    m_ncol->setCurrentIndex(0);
    // Row 0 and column 0 hold captions, so the first cell for data is (1, 1). A table without data
    // rows gets its current cell in row 0, where ShowCellEditor refuses to open.
    if (g.Rows > 1 && g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(1, 1));
    else if (g.Cols > 1)
        m_grid->setCurrentIndex(m_table->index(0, 1));
    EnableRowButtons();
    MSFGrid_Click();
}

void F_editor::MSFGrid_Click()
{
    // Fits the help picture to the table and the current column. Where HelpMarksFor has nothing
    // for them, the picture keeps its last state.
    const auto marks = editor::HelpMarksFor(m_model.ShownTable, CurrentCol());
    if (!marks)
        return;
    m_help->setFixedHeight(marks->HeightTwips / TwipsPerPixel);
    // The loop covers ten labels, but Red is read for the first nine alone; the tenth is just
    // shown or hidden.
    for (int i = 0; i < 10; ++i) {
        auto* label = m_help->findChild<QLabel*>(Indexed("L_simb", i));
        if (i < 9)
            label->setStyleSheet(
                marks->Red[static_cast<size_t>(i)] ? QStringLiteral("color: red") : QString());
        label->setVisible(!marks->Hidden[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 6; ++i)
        m_help->findChild<QFrame*>(Indexed("L_bound", i))->setVisible(marks->Bounds);
}

void F_editor::StoreGrid()
{
    // Text in the cell editor is not in the grid's content until it is committed, so this comes
    // before the copy into the model.
    CommitPendingEdit();
    editor::StoreGrid(m_model, m_table->Content());
    // A series also goes to its file. SaveWellSeries writes from the model, so the copy above has
    // to be done first.
    if (m_table->Content().Table == editor::SeriesData)
        SaveWellSeries();
}

void F_editor::ShowTimeCell(int row)
{
    const int k = m_model.ShownTable;
    // Drawdowns and variable rates share the pumping times, while recovery has its own. Other
    // tables have no time labels to refresh, and the null pointer ends the method below.
    const Array2D<std::string>* times = k == editor::DrawdownData || k == editor::VarRateData
        ? &m_model.EdPumpTimes
        : k == editor::RecoveryData ? &m_model.EdRecovTimes
                                    : nullptr;
    if (!times || row < 1 || row > times->Upper1())
        return;
    m_table->SetLabel(row, editor::TimeLabel(*times, row, m_session.IsEnglish));
}

// ---------------------------------------------------------------------------------------------
// The cell editor

int F_editor::CurrentRow() const { return m_grid->currentIndex().row(); }
// Gives -1 when there is no current cell, as CurrentRow does. CopyCellBlock tests for that, and
// C_NewRow_Click raises the column to at least 1.
int F_editor::CurrentCol() const { return m_grid->currentIndex().column(); }

void F_editor::SetCurrent(int row, int col) { m_grid->setCurrentIndex(m_table->index(row, col)); }

void F_editor::GridChanged(bool rowsChanged, int row)
{
    // The position is read before the content is set again, so that it can be restored afterwards.
    const int current = CurrentRow();
    const int col = CurrentCol();
    if (rowsChanged) {
        // With a changed row count the content goes through SetContent again, since dataChanged
        // speaks only of cells the view already knows.
        m_table->SetContent(std::move(m_table->Content()));
        const editor::GridContent& g = m_table->Content();
        FitColumns();
        // The old row may be gone: with row 8 current and 8 rows left, the last index is 7 and the
        // current cell moves there.
        const int r = std::min(current, g.Rows - 1);
        if (r >= 0 && col >= 0)
            SetCurrent(r, col);
    } else if (m_table->rowCount() > 0 && m_table->columnCount() > 0) {
        // The signal covers the whole table even when a row is given; the row merely limits the
        // measuring in FitColumns.
        emit m_table->dataChanged(m_table->index(0, 0),
            m_table->index(m_table->rowCount() - 1, m_table->columnCount() - 1));
        FitColumns(row);
    }
}

void F_editor::FitColumns(int row)
{
    // Widens the columns to their texts. A negative row measures the whole table, caption row
    // included; otherwise one row is measured, which keeps typing in a long table quick.
    const editor::GridContent& g = m_table->Content();
    if (g.Cols <= 0 || g.Rows <= 0)
        return;
    // The delegate's own measure of a text cell (text, margins and focus frame) less the text
    // gives the room a cell needs besides its text; one pixel more for the grid line and one for
    // the rounding of the text's width.
    QStyleOptionViewItem option;
    option.initFrom(m_grid->viewport());
    option.font = m_grid->font();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    const QFontMetrics metrics(m_grid->font());
    const int room = m_grid->style()
                         ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_grid)
                         .width()
        - metrics.horizontalAdvance(option.text) + (m_grid->showGrid() ? 1 : 0) + 1;
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? g.Rows - 1 : std::min(row, g.Rows - 1);
    for (int c = 0; c < g.Cols; ++c) {
        // A full fit starts from the table's own width, so a column can shrink back to it. A
        // one-row fit starts from the present width and can only grow, as the other rows are not
        // looked at. For example, 1200 twips are 80 pixels; a text of 70 with a room of 14 needs
        // 84, and the column becomes 84 wide.
        int width = row < 0 ? (c < static_cast<int>(g.Widths.size())
                            ? g.Widths[static_cast<size_t>(c)] / TwipsPerPixel
                            : 0)
                            : m_grid->columnWidth(c);
        for (int r = first; r <= last; ++r)
            width = std::max(width, metrics.horizontalAdvance(Q(g.At(r, c))) + room);
        if (width != m_grid->columnWidth(c))
            m_grid->setColumnWidth(c, width);
    }
    // The cell editor lies over its cell, which may just have widened.
    if (!m_value->isHidden() && m_editRow >= 0 && m_editCol >= 0)
        m_value->setGeometry(m_grid->visualRect(m_table->index(m_editRow, m_editCol)));
}

void F_editor::ShowCellEditor()
{
    // Opens the edit box over the current cell; caption row 0 and column 0 cannot be edited.
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid() || at.row() < 1 || at.column() < 1)
        return;
    // The cell is remembered because the current cell may already have moved on when the text is
    // committed. CommitPendingEdit writes to this cell, not to the current one.
    m_editRow = at.row();
    m_editCol = at.column();
    m_anchorRow = at.row();
    m_anchorCol = at.column();
    m_value->setGeometry(m_grid->visualRect(at));
    // m_valueTag marks changes made by the code, so that T_value_Change does not take them for
    // typing.
    m_valueTag = true;
    m_value->clear();
    m_valueTag = false;
    m_value->show();
    m_value->setFocus();
}

void F_editor::CommitPendingEdit()
{
    // A hidden box means that no edit is open. Methods can therefore call this first without
    // checking, and a second call in a row does nothing.
    if (m_value->isHidden())
        return;
    editor::GridContent& g = m_table->Content();
    // The text has to be taken before the box is cleared below.
    const QString text = m_value->text();
    // Hiding the focused box would hand the focus on to the grid as a move to the next cell.
    if (m_value->hasFocus())
        m_grid->setFocus();
    m_value->hide();
    m_valueTag = true;
    m_value->clear();
    m_valueTag = false;
    // The grid may have fewer rows or columns than when the box was opened; a text whose cell no
    // longer exists is dropped.
    if (m_editRow < 1 || m_editRow >= g.Rows || m_editCol < 1 || m_editCol >= g.Cols)
        return;
    // An empty box empties its cell. This goes through ClearCells, which is given the model too,
    // where a text is put into the grid's content alone.
    if (text.isEmpty()) {
        m_cellText.clear();
        editor::ClearCells(m_model, g, m_editRow, m_editRow, m_editCol);
    } else {
        g.At(m_editRow, m_editCol)
            = editor::CommittedCellText(text.toStdString(), g.Table, m_editCol);
    }
    GridChanged(false);
}

void F_editor::T_value_Change()
{
    // Runs while the user types. Changes under m_valueTag are the code's own, including the
    // setText below, which would otherwise lead back into this method.
    if (m_valueTag || m_value->isHidden())
        return;
    const std::string typed = m_value->text().toStdString();
    if (typed.empty())
        return;
    // A decimal comma becomes a dot before the clamp sees it, so 12,5 is read as 12.5.
    const std::string text = ClampTextSignedLive(CommaToDot(typed));
    if (text != typed) {
        // setText puts the caret at the end, which would disturb typing in the middle of a number.
        // The old place is restored, limited to the length of the corrected text.
        const int caret = m_value->cursorPosition();
        m_valueTag = true;
        m_value->setText(Q(text));
        m_value->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
        m_valueTag = false;
    }
    editor::GridContent& g = m_table->Content();
    m_cellText = editor::TypedCellText(text, g.Table, m_editCol);
    // Outside the time columns the typed text waits in the box until CommitPendingEdit puts it
    // into the grid.
    if (!editor::IsTimeColumn(g.Table, m_editCol))
        return;
    // A time is spread over its row at once. Column 0 of the time table then records which column
    // was typed: a time entered in column 2 leaves "2" there.
    editor::SpreadTime(g, m_editRow, m_editCol, m_cellText);
    if (Array2D<std::string>* times = editor::TimeTableOf(m_model, g.Table);
        times && m_editRow <= times->Upper1())
        (*times)(m_editRow, 0) = std::to_string(m_editCol);
    GridChanged(false, m_editRow);
}

bool F_editor::T_value_KeyDown(int keyCode, int shift)
{
    (void)shift;
    // Returns true when the key has left or closed the cell, and false when the text box should
    // handle it itself. The moves set the current cell first and commit after the switch, which
    // works because the commit uses m_editRow and m_editCol.
    const editor::GridContent& g = m_table->Content();
    const int row = m_editRow;
    const int col = m_editCol;
    switch (keyCode) {
    case 13:
    case 40:
        if (row < g.Rows - 1) {
            SetCurrent(row + 1, col);
        } else {
            // Enter or Down on the last row appends a row if the table allows it. C_NewRow_Click
            // commits the box before adding the row; with the button disabled, the commit here
            // just closes it.
            if (findChild<QPushButton*>(QStringLiteral("C_NewRow"))->isEnabled())
                C_NewRow_Click();
            CommitPendingEdit();
        }
        break;
    case 38:
        // Row 1 is the first data row, so Up from there commits and stays.
        if (row < 2)
            CommitPendingEdit();
        else
            SetCurrent(row - 1, col);
        break;
    case 39:
        // Right leaves the cell only from the end of the text: in 12.5 with the caret at 2 the key
        // moves the caret, at 4 it goes to the next cell. Left works the same way from position 0.
        if (m_value->cursorPosition() < m_value->text().size())
            return false;
        if (col < g.Cols - 1)
            SetCurrent(row, col + 1);
        else
            CommitPendingEdit();
        break;
    case 37:
        if (m_value->cursorPosition() > 0)
            return false;
        if (col > 1)
            SetCurrent(row, col - 1);
        else
            CommitPendingEdit();
        break;
    default:
        return false;
    }
    CommitPendingEdit();
    m_grid->setFocus();
    return true;
}

void F_editor::T_value_MouseDown(int shift)
{
    // With shift 1 the popup is given the box itself; with shift 2 it is given the number typed so
    // far, and a blank box then shows nothing. The delay in column 2 of the constant rates gets
    // time units, while rates get rate units.
    if (shift != 1 && shift != 2)
        return;
    const int k = m_model.ShownTable;
    const bool delay = k == editor::ConstRateData && m_editCol == 2;
    const bool rate = (k == editor::ConstRateData && m_editCol == 1) || k == editor::VarRateData;
    const std::string text = m_value->text().toStdString();
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    if (delay) {
        if (shift == 1)
            TimeUnitsPopupText(m_value);
        else if (!blank)
            TimeUnitsPopup(text::LeadingNumber(text));
    } else if (rate) {
        if (shift == 1) {
            RateUnitsPopupText(m_value);
        } else if (!blank) {
            // The typed rate is in the unit chosen in the list, and dividing by that unit's factor
            // takes it out of it before the popup. A factor of zero cannot be divided by and shows
            // no popup.
            const double factor = RateUnitFactor(m_rate->currentIndex());
            if (factor != 0.0)
                RateUnitsPopup(text::LeadingNumber(text) / factor);
        }
    }
}

void F_editor::EnableRowButtons()
{
    // RowButtonsFor decides from the table and its row count, so this has to run again after
    // either has changed. The names must stay equal to the widgets' object names, by which
    // findChild looks them up.
    const editor::RowButtons b = editor::RowButtonsFor(m_model.ShownTable, m_table->Content().Rows);
    auto enable = [this](const char* name, bool on) {
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("C_NewRow", b.NewRow);
    enable("C_InsRow", b.InsDel);
    enable("C_DelRow", b.InsDel);
    enable("Cmb_rate", b.Rate);
    enable("L_rate", b.Rate);
    enable("C_load", b.Load);
    enable("C_InsWell", b.InsWell);
    enable("C_LoadTime", b.InsWell);
    enable("C_coord", b.Coord);
}

void F_editor::SSTab_Click(int previous)
{
    m_help->hide();
    // Passing the Enter key closes the edit box with its text kept, before the grid is stored or
    // rebuilt.
    if (!m_value->isHidden())
        T_value_KeyDown(13, 0);
    if (m_tab->currentIndex() == 1) {
        EnableRowButtons();
    } else {
        // On a tab other than the grid's, the shown table is stored and the row commands are
        // turned off, as they act on a grid that is out of sight.
        if (m_model.ShownTable != -1)
            StoreGrid();
        for (const char* name :
            { "C_NewRow", "C_InsRow", "C_DelRow", "C_InsWell", "C_LoadTime", "C_coord" })
            findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(false);
    }
    // Coming from tab 0, the shown table is built anew from the model, so changes made there
    // appear in it. The two time tables are left as they stand.
    if (previous == 0 && m_model.ShownTable != -1) {
        const int k = m_dataGroup->checkedId();
        if (k >= 0 && k != editor::TimeData && k != editor::RecovTimeData)
            Op_Data_Click(k);
    }
}

// ---------------------------------------------------------------------------------------------
// Grid keys, blocks and the clipboard

void F_editor::SelectionEnd(int& rowSel, int& colSel) const
{
    // Finds the corner of the marked block opposite the current cell. With row 5 current in a
    // block of rows 2 to 5, rowSel is 2; with row 2 current it is 5. If no range holds the current
    // cell, the result is that cell itself.
    const QModelIndex current = m_grid->currentIndex();
    rowSel = current.row();
    colSel = current.column();
    for (const QItemSelectionRange& range : m_grid->selectionModel()->selection()) {
        if (!range.contains(current))
            continue;
        rowSel = range.top() == current.row() ? range.bottom() : range.top();
        colSel = range.left() == current.column() ? range.right() : range.left();
        return;
    }
}

bool F_editor::MSFGrid_KeyDown(int keyCode, int shift)
{
    const int k = m_model.ShownTable;
    // The Insert key alone has its own meaning in some tables. This test lets it pass with shift 1
    // or 2 to the paste and copy branches further down.
    const bool plain = shift != 1 && shift != 2;
    if (keyCode == 46 && shift == 0) {
        // The open box goes first; committed later, it would put its text back into a cell just
        // cleared.
        CommitPendingEdit();
        int rowSel = 0;
        int colSel = 0;
        SelectionEnd(rowSel, colSel);
        m_cellText.clear();
        editor::ClearCells(m_model, m_table->Content(), CurrentRow(), rowSel, CurrentCol());
        GridChanged(false);
    } else if (keyCode == 45 && plain && k == editor::LastDrawdownData) {
        editor::FillLastDrawdowns(m_model, m_table->Content());
        GridChanged(false);
    } else if (keyCode == 45 && plain
        && (k == editor::DistanceData || (k == editor::WellData && CurrentCol() == 5))) {
        editor::HalveCell(m_table->Content(), CurrentRow(), CurrentCol());
        GridChanged(false);
    } else if (keyCode == 119 && plain && (k == editor::TimeData || k == editor::RecovTimeData)) {
        CommitPendingEdit();
        BusyCursor busy;
        editor::RemoveRepeatedTimes(m_model, m_table->Content());
        // Removing repeated times changes the number of rows, so the grid is set anew and the row
        // buttons are decided again.
        GridChanged(true);
        EnableRowButtons();
    } else if ((keyCode == 67 || keyCode == 45) && shift == 2) {
        CopyCellBlock();
    } else if ((keyCode == 88 && shift == 2) || (keyCode == 46 && shift == 1)) {
        // Cutting is copying followed by the Delete key, in that order, since the copy reads the
        // cells that Delete empties.
        CopyCellBlock();
        MSFGrid_KeyDown(46, 0);
    } else if ((keyCode == 86 && shift == 2) || (keyCode == 45 && shift == 1)) {
        PasteCellBlock();
    } else {
        return false;
    }
    return true;
}

void F_editor::CopyCellBlock()
{
    CommitPendingEdit();
    int rowSel = 0;
    int colSel = 0;
    SelectionEnd(rowSel, colSel);
    const int row = CurrentRow();
    const int col = CurrentCol();
    if (row < 0 || col < 0)
        return;
    // The anchor moves to the block's top left corner, whichever way the block was marked.
    m_anchorRow = std::min(row, rowSel);
    m_anchorCol = std::min(col, colSel);
    platform::Services().Clipboard->SetText(
        editor::CopyBlockText(m_table->Content(), row, col, rowSel, colSel));
}

void F_editor::PasteCellBlock()
{
    CommitPendingEdit();
    int rowSel = 0;
    int colSel = 0;
    SelectionEnd(rowSel, colSel);
    // Pasting starts at the top left corner of the marked block: with row 6 current and the other
    // end at row 3, it starts at row 3.
    const int row = std::min(CurrentRow(), rowSel);
    const int col = std::min(CurrentCol(), colSel);
    const std::string text = platform::Services().Clipboard->Text();
    // An empty clipboard or a start in the captions changes nothing, and the grid is not redrawn.
    if (text.empty() || row < 1 || col < 1)
        return;
    {
        BusyCursor busy;
        editor::PasteCellBlock(m_model, m_table->Content(), row, col, text);
    }
    GridChanged(true);
    SetCurrent(row, col);
    EnableRowButtons();
}

void F_editor::ApplyCellBlock(int anchorRow, int anchorCol, int rowSel)
{
    // The index of the checked button in m_how is the action number handed on; with none checked
    // it stays 0.
    int action = 0;
    for (size_t i = 0; i < m_how.size(); ++i)
        if (m_how[i]->isChecked())
            action = static_cast<int>(i);
    const double v = text::LeadingNumber(m_change->text().toStdString());
    // The cells change in the grid's content alone. They reach the model with the next StoreGrid.
    editor::ApplyCellBlock(m_table->Content(), action, v, anchorRow, rowSel, anchorCol);
    m_cellText.clear();
    GridChanged(false);
}

void F_editor::GridMousePress(QMouseEvent* e)
{
    const QModelIndex at = m_grid->indexAt(e->position().toPoint());
    const int shift = ShiftState(e->modifiers());
    if (e->button() == Qt::RightButton) {
        // The menu works on the current cell and its block, not on the cell under the pointer.
        CommitPendingEdit();
        m_anchorRow = CurrentRow();
        m_anchorCol = CurrentCol();
        const bool english = m_session.IsEnglish;
        // The names and the popup lines must keep the same order: line i gives item i its caption,
        // and the chosen number minus one picks the name.
        const char* names[] = { "M_edit_copy", "M_edit_paste", "M_edit_cut" };
        const platform::PopupLines lines = { { 1, english ? "Copy" : "Копировать", false },
            { 2, english ? "Paste" : "Вставить", false },
            { 3, english ? "Cut" : "Вырезать", false } };
        for (size_t i = 0; i < 3; ++i) {
            QAction* item = m_editMenu->findChild<QAction*>(QString::fromLatin1(names[i]));
            item->setText(QString::fromUtf8(lines[i].caption.c_str()));
            // The check marks carry the choice to the tests below. They are cleared first, as a
            // mark from the last use would run that command again; a closed menu then leaves all
            // three unchecked.
            item->setChecked(false);
        }
        const int chosen = platform::Services().Popups->Popup(m_grid, lines);
        if (chosen >= 1 && chosen <= 3)
            m_editMenu->findChild<QAction*>(QString::fromLatin1(names[chosen - 1]))
                ->setChecked(true);
        auto checked = [this](const char* name) {
            return m_editMenu->findChild<QAction*>(QString::fromLatin1(name))->isChecked();
        };
        if (checked("M_edit_copy"))
            CopyCellBlock();
        if (checked("M_edit_paste"))
            PasteCellBlock();
        if (checked("M_edit_cut")) {
            CopyCellBlock();
            MSFGrid_KeyDown(46, 0);
        }
        return;
    }
    if (shift == 1 && at.isValid() && at.row() >= 1) {
        // Shift and a click mark the block from the anchor to the clicked row; the anchor stays
        // the current cell.
        CommitPendingEdit();
        const QModelIndex anchor = m_table->index(m_anchorRow, m_anchorCol);
        // The clicked cell is moved into the anchor's column, so the marked block is one column
        // wide wherever the click fell.
        m_grid->selectionModel()->select(QItemSelection(anchor, at.siblingAtColumn(m_anchorCol)),
            QItemSelectionModel::ClearAndSelect);
        return;
    }
    // A plain press sets the anchor from which a later Shift and click marks its block, and from
    // which GridMouseRelease applies the change.
    if (at.isValid()) {
        m_anchorRow = at.row();
        m_anchorCol = at.column();
    }
}

void F_editor::GridMouseRelease(QMouseEvent* e)
{
    // Finishes a Shift and click: with the anchor in row 2 and the button released over row 7, the
    // chosen action runs over rows 2 to 7. A release on the anchor's own row does nothing.
    if (ShiftState(e->modifiers()) != 1)
        return;
    const QModelIndex at = m_grid->indexAt(e->position().toPoint());
    if (!at.isValid() || at.row() == m_anchorRow)
        return;
    ApplyCellBlock(m_anchorRow, m_anchorCol, at.row());
}

// ---------------------------------------------------------------------------------------------
// Row commands and the other buttons

void F_editor::C_NewRow_Click()
{
    CommitPendingEdit();
    // Without a current cell, or in column 0, the new row is entered at column 1.
    const int col = std::max(1, CurrentCol());
    editor::NewRow(m_model, m_table->Content());
    GridChanged(true);
    SetCurrent(m_table->Content().Rows - 1, col);
    if (m_table->Content().Rows > 1)
        EnableRowButtons();
    m_grid->setFocus();
}

void F_editor::C_InsRow_Click()
{
    CommitPendingEdit();
    // The position is read before the grid is set anew, so that the same row and column can be
    // made current again afterwards.
    const int row = CurrentRow();
    const int col = CurrentCol();
    editor::InsertRow(m_model, m_table->Content(), row, col);
    GridChanged(true);
    SetCurrent(row, col);
    m_grid->setFocus();
}

void F_editor::C_DelRow_Click()
{
    CommitPendingEdit();
    const int row = CurrentRow();
    const int col = CurrentCol();
    editor::DeleteRow(m_model, m_table->Content(), row, col);
    GridChanged(true);
    // With just the caption row left there is nothing to delete or to insert before.
    if (m_table->Content().Rows <= 1) {
        findChild<QPushButton*>(QStringLiteral("C_InsRow"))->setEnabled(false);
        findChild<QPushButton*>(QStringLiteral("C_DelRow"))->setEnabled(false);
    }
    m_grid->setFocus();
}

void F_editor::C_help_Click()
{
    ShowHelpTopic(this, editor::EditorHelpTopic(m_tab->currentIndex(), m_model.ShownTable));
}

void F_editor::EnableLoadControls()
{
    // A global load takes the whole file and needs its time column; a single load needs one file
    // column and one grid column. The two groups of controls are therefore enabled in turn.
    const bool global = m_load[0]->isChecked();
    for (const char* name : { "T_OneColumn", "L_ncol", "Cmb_ncol" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(!global);
    for (const char* name : { "Cmb_timeColumn", "L_timeColumn" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(global);
}

void F_editor::CheckField(QLineEdit* box)
{
    // The field's object name picks its rule, and a field not named here has to be positive. A new
    // field that may hold zero or a negative number needs its own branch.
    const std::string text = box->text().toStdString();
    const QString name = box->objectName();
    std::string checked;
    if (name == QLatin1String("T_head") || name == QLatin1String("T_slope"))
        checked = editor::CheckNonNegativeText(text);
    else if (name == QLatin1String("T_notr"))
        checked = editor::ReflectionCountText(text);
    else if (name == QLatin1String("T_OneColumn"))
        checked = editor::OneColumnText(text);
    else if (name == QLatin1String("T_change"))
        checked = ClampTextSigned(text);
    else
        checked = editor::CheckPositiveText(text);
    // The text is set only when the check changed it, since setText would also move the caret to
    // the end.
    if (checked != text)
        box->setText(Q(checked));
}

} // namespace quelmora
