#include "gridediting.h"

#include "app/dialogs/gridcell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTableView>

namespace quelmora {

namespace {

void SetCell(QAbstractItemModel* model, int row, int column, const std::string& text)
{
    model->setData(model->index(row, column), QString::fromStdString(text), Qt::EditRole);
}

} // namespace

void StoreGridCellText(QTableView* grid, std::string& editText)
{
    quelmora::StoreGridCellText(editText);
    const QModelIndex current = grid->currentIndex();
    if (current.isValid())
        SetCell(grid->model(), current.row(), current.column(), editText);
}

void GridKeyDownEdit(int keyCode, QTableView* grid, std::string& editText)
{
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
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(this);
    if (grid->selectionModel())
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_editText.clear(); });
}

bool GridCellTyping::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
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
        GridKeyDownEdit(key->key() == Qt::Key_Backspace ? 8 : 46, m_grid, m_editText);
        emit CellStored(current.row(), current.column());
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    bool typed = false;
    for (const char32_t c : text.toUcs4())
        if (c >= 32 && c != 127) {
            GridKeyPressEdit(c, m_grid, m_editText);
            typed = true;
        }
    if (typed)
        emit CellStored(current.row(), current.column());
    return typed;
}

} // namespace quelmora
