/*
 * Shows the drawdowns or pump rates of the session as a grid and lets the user overtype single
 * cells. The model holds a copy of the session's numbers, taken at each fill, with typed texts
 * laid over it until the next one. The panel places one line edit over the current cell; leaving
 * that cell is what stores the text, first in the model's overlay, then in the session, after
 * which the redraw callback runs. The grid must have its model before the panel is built, because
 * the panel connects to the selection model that exists at that moment.
 */
#include "maintable.h"

#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/testdata/cells.h"
#include "core/text/numbertext.h"
#include "plotkinds.h"
#include "plotmodes.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <optional>

namespace quelmora::plot {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const TimeWords[2][4]
    = { { "seconds", "minutes", "hours", "days" }, { "секунды", "минуты", "часы", "сутки" } };

// An unknown unit has no word; its times stay in days.
bool KnownTimeUnit(const Session& session)
{
    return session.TimeUnitIndex >= 0 && session.TimeUnitIndex <= 3;
}

// The title of times shown in `unit` (-1: an unknown unit, whose times stay in days).
QString TimeColumnTitle(int unit, bool english)
{
    return QStringLiteral("t, ")
        + (unit >= 0 ? QString::fromUtf8(TimeWords[english ? 0 : 1][unit]) : QString());
}

} // namespace

// Element 0 of the time and value vectors is a filler, so that a table row equals the time index
// counted from 1. Well 0 means no well, so an edit in the starting column reaches no session
// value.
MainTableModel::MainTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_timeCount(1)
    , m_times(2, 0.0f)
    , m_wells { 0 }
    , m_names { QString() }
    , m_values { std::vector<float>(2, MissingValue) }
{
    // Two empty rows and columns until the first fill, so the design widths can be set.
}

// Everything is gathered in locals first and the members change only between the reset calls, so a
// view never reads a half-replaced table.
void MainTableModel::Fill(const Session& session)
{
    const TestData& t = session.Test;
    const bool rates = KindOf(session.Analysis.PlotName).Kind == PlotKind::Q_T;
    const int timeCount = std::max<int>(0, t.TimeCount);
    // An unknown unit is converted with the factor of days, while the title index of -1 leaves the
    // unit word out of the corner.
    const int unit = KnownTimeUnit(session) ? session.TimeUnitIndex : 3;
    const int titleUnit = KnownTimeUnit(session) ? session.TimeUnitIndex : -1;
    const QString corner = TimeColumnTitle(titleUnit, session.IsEnglish);
    const float factor = static_cast<float>(TimeUnitFactor(unit));
    std::vector<float> times(static_cast<size_t>(timeCount) + 1, 0.0f);
    // Rows beyond the stored times keep 0 instead of reading past the array.
    for (int j = 1; j <= timeCount && j <= t.Times.Upper(); ++j)
        times[static_cast<size_t>(j)] = t.Times(j) * factor;
    std::vector<int> wells;
    std::vector<QString> names;
    std::vector<std::vector<float>> values;
    const int count = rates ? t.PumpCount : t.ObsCount;
    const Array2D<float>& table = rates ? t.RateTable : t.Drawdowns;
    for (int i = 1; i <= count; ++i) {
        const std::string& name = rates ? t.PumpNames(i) : t.ObsNames(i);
        const std::string& shown = rates ? t.PumpNamesShown(i) : t.ObsNamesShown(i);
        // Hidden wells get no column, so column numbers and well indices drift apart. With wells 1
        // to 3 and well 2 hidden, m_wells is {1, 3} and column 2 belongs to well 3; WellOfColumn
        // does this translation.
        if (shown != name)
            continue;
        wells.push_back(i);
        names.push_back(Q(name));
        std::vector<float> column(static_cast<size_t>(timeCount) + 1, MissingValue);
        for (int j = 1; j <= timeCount; ++j)
            column[static_cast<size_t>(j)] = table(i, j);
        values.push_back(std::move(column));
    }

    // A table of the same shape keeps its current cell and selection: only the texts change.
    const bool sameShape = timeCount == m_timeCount && wells.size() == m_wells.size();
    if (!sameShape)
        beginResetModel();
    m_rates = rates;
    m_timeCount = timeCount;
    m_corner = corner;
    m_timeUnit = titleUnit;
    m_times = std::move(times);
    m_wells = std::move(wells);
    m_names = std::move(names);
    m_values = std::move(values);
    // Typed texts win over the values in Text, so any left here would cover the numbers just
    // loaded.
    m_typed.clear();
    if (sameShape)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else
        endResetModel();
}

int MainTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children; Qt expects 0 for a valid parent in a flat table.
    return parent.isValid() ? 0 : m_timeCount + 1;
}

int MainTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_wells.size()) + 1;
}

int MainTableModel::WellOfColumn(int column) const
{
    // The time column and columns outside the table give 0, which callers take as no well.
    return column >= 1 && column <= static_cast<int>(m_wells.size())
        ? m_wells[static_cast<size_t>(column - 1)]
        : 0;
}

void MainTableModel::RetitleTimeColumn(const Session& session)
{
    if (m_corner.isEmpty())
        return; // not filled yet
    // The unit of the times shown: a unit chosen since (and not yet drawn) is not theirs.
    m_corner = TimeColumnTitle(m_timeUnit, session.IsEnglish);
    emit dataChanged(index(0, 0), index(0, 0));
}

QString MainTableModel::Text(int row, int column) const
{
    if (row < 0 || row > m_timeCount || column < 0 || column > static_cast<int>(m_wells.size()))
        return {};
    // Looked up before the stored values, so a cell shows the text exactly as typed until the next
    // fill.
    if (auto it = m_typed.find({ row, column }); it != m_typed.end())
        return it->second;
    if (row == 0)
        return column == 0 ? m_corner : m_names[static_cast<size_t>(column - 1)];
    // A filled table has at least "t, " in its corner, so an empty corner marks the starting rows,
    // which stay blank instead of showing a time of 0.
    if (column == 0)
        return m_corner.isEmpty() ? QString()
                                  : Q(text::GeneralNumberText(m_times[static_cast<size_t>(row)]));
    const float v = m_values[static_cast<size_t>(column - 1)][static_cast<size_t>(row)];
    if (v == MissingValue)
        return {};
    return Q(m_rates ? text::GeneralNumberText(v) : text::FixedText(v, 2));
}

QVariant MainTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.row() == 0)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && index.row() == m_highlight.first
        && index.column() == m_highlight.second)
        return m_highlightColor;
    return {};
}

// The new position is set before the signals go out, because views ask data() again in answer to
// them. Both the cell left and the cell entered need a repaint. A negative row matches no cell and
// so removes the highlight.
void MainTableModel::SetHighlight(int row, int column, const QColor& color)
{
    const auto old = m_highlight;
    m_highlight = { row, column };
    m_highlightColor = color;
    if (old.first >= 0 && old != m_highlight)
        emit dataChanged(
            index(old.first, old.second), index(old.first, old.second), { Qt::BackgroundRole });
    if (row >= 0)
        emit dataChanged(index(row, column), index(row, column), { Qt::BackgroundRole });
}

std::pair<int, int> MainTableModel::Highlight() const { return m_highlight; }

// Changes only the overlay of typed texts; the session's own value is written by StoreEdit.
bool MainTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_typed[{ index.row(), index.column() }] = value.toString();
    emit dataChanged(index, index, { Qt::DisplayRole });
    return true;
}

Qt::ItemFlags MainTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells are not marked editable, since editing goes through the panel's line edit and not
    // through a Qt delegate.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------------------------------------

MainTablePanel::MainTablePanel(QTableView* grid, QLineEdit* editor,
    std::function<bool()> editAllowed, std::function<void()> redraw)
    : QObject(grid)
    , m_grid(grid)
    , m_editor(editor)
    , m_editAllowed(std::move(editAllowed))
    , m_redraw(std::move(redraw))
{
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, moves would arrive only while a button is held, and the row tooltip would
    // not follow the pointer.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_editor->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { MSFGrid_DblClick(); });
    // The current cell changing is the moment the edit of the cell left is stored.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex&, const QModelIndex& previous) {
            if (previous.isValid())
                StoreEdit(previous.row(), previous.column());
        });
}

void MainTablePanel::MSFGrid_DblClick()
{
    // Without a permission callback the table is read-only.
    if (!m_editAllowed || !m_editAllowed())
        return;
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return;
    ShowCellEditor();
    m_editor->setText(m_grid->model()->data(index, Qt::DisplayRole).toString());
    m_editor->selectAll();
}

void MainTablePanel::ShowCellEditor()
{
    const QRect cell = m_grid->visualRect(m_grid->currentIndex());
    m_editor->setGeometry(cell);
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
}

// Abandons the edit: hiding the editor first means that a later change of the current cell finds
// nothing to store.
void MainTablePanel::DropEdit()
{
    if (m_editor->isHidden())
        return;
    m_editor->hide();
    m_editor->clear();
}

// A hidden editor means that no edit is open, so a second call for the same edit does nothing.
// Both outcomes, refused and stored, end with the editor hidden and empty.
void MainTablePanel::StoreEdit(int row, int column)
{
    if (m_editor->isHidden())
        return;
    auto* model = qobject_cast<MainTableModel*>(m_grid->model());
    const QString typed = m_editor->text();
    // A text that is not one number would be stored as 0 or as its leading digits and then be
    // plotted as a measurement: it is refused and the cell keeps its value.
    if (!typed.trimmed().isEmpty() && !CellNumber(typed.toStdString())) {
        // The editor is closed before the message appears, so the refused text can't be stored
        // while the message is open. The message uses the copy taken above.
        m_grid->setFocus();
        m_editor->hide();
        m_editor->clear();
        platform::ShowMessage(
            { "\"" + typed.toStdString() + "\" is not a number. The value is not changed.",
                "\"" + typed.toStdString() + "\" - не число. Значение не изменено." },
            { "Error", "Ошибка" }, platform::MessageIcon::Error);
        return;
    }
    if (model && row >= 1 && row < model->rowCount()) {
        model->setData(model->index(row, column), typed, Qt::EditRole);
        // Every well of the column's name takes the value: wells of one name are one column.
        const int well = model->WellOfColumn(column);
        TestData& t = platform::AppSession().Test;
        // Blank text leaves this empty, which keeps a cleared cell distinct from a typed 0.
        std::optional<float> value;
        if (!typed.trimmed().isEmpty())
            value = CellNumber(typed.toStdString());
        if (well >= 1 && !model->Rates()) {
            const std::string name = t.ObsNames(well);
            for (int i = 1; i <= t.ObsCount; ++i)
                if (t.ObsNames(i) == name)
                    StoreDrawdownCell(t, i, row, value);
        } else if (well >= 1) {
            const std::string name = t.PumpNames(well);
            for (int i = 1; i <= t.PumpCount; ++i)
                if (t.PumpNames(i) == name)
                    StoreRateCell(t, i, row, value);
        }
    }
    // The grid takes the focus first: a focused editor that disappears would hand it on to the
    // grid as a Tab does, which moves the current cell.
    m_grid->setFocus();
    m_editor->hide();
    m_editor->clear();
    // Reached only when the text was accepted, after the session has its new value.
    if (m_redraw)
        m_redraw();
}

// Changing the current cell also stores an open edit, through the currentChanged connection made
// in the constructor.
void MainTablePanel::MoveTo(int row, int column)
{
    m_grid->setCurrentIndex(m_grid->model()->index(row, column));
}

// Where the cell can change, the move does the storing: Enter in row 3 of a longer table makes row
// 4 current, and the signal stores row 3. At an edge no signal would come, so the branches for
// Enter, Up, Right and Left call StoreEdit themselves.
void MainTablePanel::T_value_KeyDown(int keyCode)
{
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return;
    const int row = index.row();
    const int column = index.column();
    const int lastRow = m_grid->model()->rowCount() - 1;
    const int lastColumn = m_grid->model()->columnCount() - 1;
    const auto focus = [this] { m_grid->setFocus(); };
    switch (keyCode) {
    case keys::Enter:
        if (row == lastRow)
            StoreEdit(row, column);
        else
            MoveTo(row + 1, column);
        focus();
        break;
    case keys::Down:
        if (row != lastRow) {
            MoveTo(row + 1, column);
            StoreEdit(row + 1, column);
        }
        focus();
        break;
    case keys::Up:
        // Row 1 is the first row of values, so Up stores in place there and does not enter the
        // titles.
        if (row < 2)
            StoreEdit(row, column);
        else
            MoveTo(row - 1, column);
        focus();
        break;
    case keys::Right:
        // Right leaves the cell only from behind the last character: in "12.5" that is caret
        // position 4. Anywhere before it the key belongs to the line edit.
        if (m_editor->cursorPosition() != m_editor->text().size())
            return;
        if (column == lastColumn)
            StoreEdit(row, column);
        else
            MoveTo(row, column + 1);
        focus();
        break;
    case keys::Left:
        if (m_editor->cursorPosition() != 0)
            return;
        // Column 1 holds the first well, so Left stops there and does not enter the times.
        if (column < 2)
            StoreEdit(row, column);
        else
            MoveTo(row, column - 1);
        focus();
        break;
    default:
        break;
    }
}

void MainTablePanel::MSFGrid_MouseDown(const QPoint& pos)
{
    const QModelIndex index = m_grid->indexAt(pos);
    auto* model = qobject_cast<MainTableModel*>(m_grid->model());
    if (!index.isValid() || !model || index.row() < 1)
        return;
    const TestData& t = platform::AppSession().Test;
    if (index.column() == 0) {
        // A row without a stored time shows 0 but opens no popup.
        if (index.row() <= t.Times.Upper())
            TimeUnitsPopup(t.Times(index.row()));
    } else if (model->Rates()) {
        // The rate is read back from the text on display, so a typed value counts here too; a
        // blank cell opens nothing.
        const QString cell = model->Text(index.row(), index.column());
        if (!cell.isEmpty())
            RateUnitsPopup(text::TypedNumber(cell.toStdString()));
    }
}

void MainTablePanel::MSFGrid_MouseMove(const QPoint& pos)
{
    const int row = m_grid->rowAt(pos.y());
    // The title row is 0, and Qt gives -1 below the last row; both clear the tooltip.
    if (row <= 0) {
        m_grid->setToolTip({});
        return;
    }
    const bool english = platform::AppSession().IsEnglish;
    m_grid->setToolTip(
        (english ? QStringLiteral("No ") : QStringLiteral("№ ")) + QString::number(row));
}

bool MainTablePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const int code = platform::KeyCode(*static_cast<QKeyEvent*>(event));
        // Text and caret are taken before the handler runs, because storing the edit clears the
        // editor.
        const QString text = m_editor->text();
        const int caret = m_editor->cursorPosition();
        T_value_KeyDown(code);
        // With the caret at 2 in "125", Left must still reach the line edit, so the event is
        // passed on. With the caret at 0 the handler has dealt with the key, and it is swallowed.
        const bool caretMoves
            = (code == keys::Right && caret != text.size()) || (code == keys::Left && caret != 0);
        if (!caretMoves && (code == keys::Enter || (code >= keys::Left && code <= keys::Down)))
            return true;
    } else if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)
        && watched == m_grid->viewport()) {
        // The event's type is looked at first: the editor and the viewport still have events
        // while the table is being destroyed, when it can no longer be asked for its viewport.
        auto* e = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseMove) {
            MSFGrid_MouseMove(e->position().toPoint());
        } else if (e->button() == Qt::RightButton) {
            MSFGrid_MouseDown(e->position().toPoint());
            // Swallowing the right click keeps the grid from changing the current cell, which
            // would store an open edit. Moves are passed on.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelmora::plot
