/*
 * Connects the typing rules for cell texts to a live table view. GridCellTyping filters the grid's
 * key events, passes them through the rules together with its edit text, writes the result into
 * the current cell and then emits CellStored. Since typing needs a current cell, a keeper object
 * owned by the grid supplies one whenever it finds none, and an application-wide filter attaches
 * such keepers to tables that use the toolkit's editors. The remaining functions fill the time
 * columns of the current row and copy a range to the clipboard.
 */
#include "gridediting.h"

#include "app/dialogs/gridcell.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace quelmora {

namespace {

void SetCell(QAbstractItemModel* model, int row, int column, const std::string& text)
{
    model->setData(model->index(row, column), QString::fromStdString(text), Qt::EditRole);
}

// Gives a grid its first typable cell as current wherever it has none.
class CurrentCellKeeper final : public QObject
{
public:
    // The grid is the parent, so it deletes the keeper, and KeepACurrentCell finds an existing one
    // among its children.
    explicit CurrentCellKeeper(QTableView* grid)
        : QObject(grid)
        , m_grid(grid)
    {
        grid->installEventFilter(this);
        Watch();
        Mend();
    }

    // A grid given another model is watched anew.
    void Watch()
    {
        QAbstractItemModel* model = m_grid->model();
        // Returning for the model already watched lets Mend call this each time without connecting
        // the signals twice.
        if (!model || model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        // After the view has taken the change in (it may drop its current cell then).
        const auto later = [this] {
            // Several changes in a row queue several calls; once one has set a cell, the later
            // ones find it valid and do nothing.
            QMetaObject::invokeMethod(
                this, [this] { Mend(); }, Qt::QueuedConnection);
        };
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::columnsInserted, this, later);
        connect(model, &QAbstractItemModel::columnsRemoved, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
    }

    void Mend()
    {
        // The signals connected so far belong to the old model, so a replaced model is noticed
        // here, at the next focus or show event.
        Watch();
        const QAbstractItemModel* model = m_grid->model();
        if (!model || m_grid->currentIndex().isValid())
            return;
        const QModelIndex first = FirstCell(*model);
        if (first.isValid())
            m_grid->setCurrentIndex(first);
    }

    // A table edited by the toolkit's editors: its first cell in sight that takes typing. A grid
    // typed into by its window: row 0 and column 0 hold the fixed header cells where it has more.
    QModelIndex FirstCell(const QAbstractItemModel& model) const
    {
        // A grid of 5 rows and 4 columns gives cell (1, 1); one with a single row and 4 columns
        // gives (0, 1).
        if (m_grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            return model.index(model.rowCount() > 1 ? 1 : 0, model.columnCount() > 1 ? 1 : 0);
        constexpr Qt::ItemFlags typable = Qt::ItemIsEnabled | Qt::ItemIsEditable;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex cell = model.index(row, column);
                if (!m_grid->isRowHidden(row) && !m_grid->isColumnHidden(column)
                    && (model.flags(cell) & typable) == typable)
                    return cell;
            }
        // With no cell to type into, the invalid index makes Mend leave the grid without a current
        // cell.
        return {};
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::Show)
            Mend();
        return false;
    }

private:
    QTableView* m_grid;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace

void KeepACurrentCell(QTableView* grid)
{
    // The keeper class has no Q_OBJECT, so dynamic_cast is what recognises it. A second call for
    // the same grid changes nothing.
    for (QObject* child : grid->children())
        if (dynamic_cast<CurrentCellKeeper*>(child))
            return;
    new CurrentCellKeeper(grid);
}

bool KeepsACurrentCell(const QTableView* grid)
{
    const QObjectList& children = grid->children();
    return std::any_of(children.begin(), children.end(),
        [](const QObject* child) { return dynamic_cast<const CurrentCellKeeper*>(child); });
}

namespace {

// Gives every table edited by the toolkit's editors its current cell as it is first shown.
class EveryTableKeepsACurrentCell final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* table = qobject_cast<QTableView*>(watched);
                table && table->editTriggers() != QAbstractItemView::NoEditTriggers)
                KeepACurrentCell(table);
        return false;
    }
};

} // namespace

void KeepACurrentCellInEveryTable()
{
    static EveryTableKeepsACurrentCell* installed = nullptr;
    // Without an application object nothing is recorded as installed, so a later call can still do
    // it.
    if (installed || !qApp)
        return;
    installed = new EveryTableKeepsACurrentCell(qApp);
    qApp->installEventFilter(installed);
}

void StoreGridCellText(QTableView* grid, std::string& editText)
{
    quelmora::StoreGridCellText(editText);
    const QModelIndex current = grid->currentIndex();
    // Without a current cell the edit text is still limited, but no cell is written.
    if (current.isValid())
        SetCell(grid->model(), current.row(), current.column(), editText);
}

void GridKeyDownEdit(int keyCode, QTableView* grid, std::string& editText)
{
    // The rule has already limited the text; passing it through the store again leaves it the same
    // and writes it to the cell.
    if (quelmora::GridKeyDownEdit(keyCode, editText))
        StoreGridCellText(grid, editText);
}

void GridKeyPressEdit(char32_t character, QTableView* grid, std::string& editText)
{
    if (quelmora::GridKeyPressEdit(character, editText))
        StoreGridCellText(grid, editText);
}

void UpdateTimeColumns(QTableView* grid, const std::string& text)
{
    const QModelIndex current = grid->currentIndex();
    TimeColumnUpdate update;
    // The current column is taken as the unit of the text, so this must run while the cell typed
    // into is still current.
    if (!current.isValid() || !TimeColumnTexts(text, current.column(), update))
        return;
    for (int k = 1; k <= 4; ++k)
        if (update.write[static_cast<size_t>(k)])
            SetCell(grid->model(), current.row(), k, update.texts[static_cast<size_t>(k)]);
}

void CopyGridToClipboard(QTableView* grid, int firstRow, int firstColumn)
{
    const QAbstractItemModel* model = grid->model();
    std::vector<std::vector<std::string>> rows;
    // Starting at row 1 and column 1 leaves the header cells out; a start past the last row gives
    // an empty text.
    for (int r = firstRow; r < model->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = firstColumn; c < model->columnCount(); ++c)
            row.push_back(
                model->data(model->index(r, c), Qt::DisplayRole).toString().toStdString());
        rows.push_back(row);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(GridRangeText(rows)));
}

GridCellTyping::GridCellTyping(QTableView* grid)
    : QObject(grid)
    , m_grid(grid)
{
    // Must come before KeepACurrentCell, which picks a cell at once and reads the edit triggers to
    // decide whether to skip the header row and column.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    KeepACurrentCell(grid);
    // This follows the selection model the grid has now, so the grid needs its model set before
    // typing is attached.
    if (grid->selectionModel())
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_editText.clear(); });
}

bool GridCellTyping::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // The next key after the focus returns starts a new text instead of adding to the old one.
        // The event itself goes on to the grid.
        m_editText.clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        // Reported as handled although nothing changes, so the grid does not act on the key
        // either.
        if (m_readOnly)
            return true;
        // The rules take 8 and 46 for these keys, which are not Qt's own key values.
        GridKeyDownEdit(key->key() == Qt::Key_Backspace ? 8 : 46, m_grid, m_editText);
        emit CellStored(current.row(), current.column());
        return true;
    }
    const QString text = key->text();
    // Combinations with Ctrl or Alt are passed on, so they can still work as shortcuts.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    bool typed = false;
    // Split into whole code points, so a character outside the basic plane, two units in a
    // QString, is stored as one.
    for (const char32_t c : text.toUcs4())
        if (IsTypedCharacter(c)) {
            // Taken all the same, so that it does not search the grid for a cell instead.
            if (!m_readOnly)
                GridKeyPressEdit(c, m_grid, m_editText);
            typed = true;
        }
    // Sent once for each key event, after all its characters are stored, even if its text held
    // several.
    if (typed && !m_readOnly)
        emit CellStored(current.row(), current.column());
    // Keys whose text is only control characters, such as Enter, Esc or Tab, give false and go on
    // to the grid.
    return typed;
}

} // namespace quelmora
