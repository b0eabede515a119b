/*
 * Presents one grid of text cells to Qt views and stores edits in the model's own copy. SetContent
 * exchanges the whole grid, while SetLabel and setData change one cell and announce it; a change
 * made through Content() emits no signal.
 */
#include "editortablemodel.h"

namespace quelmora::editor {

EditorTableModel::EditorTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void EditorTableModel::SetContent(GridContent content)
{
    // The reset makes views discard their indexes, as the new grid may have other dimensions.
    beginResetModel();
    m_content = std::move(content);
    endResetModel();
}

void EditorTableModel::SetLabel(int row, const std::string& text)
{
    // Rows includes the header row: 10 data rows make Rows 11, and labels 1 to 10 are accepted.
    if (row < 1 || row >= m_content.Rows || m_content.Cols < 1)
        return;
    m_content.At(row, 0) = text;
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at, { Qt::DisplayRole });
}

int EditorTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_content.Rows;
}

int EditorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_content.Cols;
}

QVariant EditorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(m_content.At(r, c));
    case Qt::TextAlignmentRole:
        if (r == 0)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignTop);
        if (c == 0 && m_content.NameLabels)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignTop);
        return {};
    default:
        return {};
    }
}

bool EditorTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Repeats the limits set in flags, because setData can also be called directly.
    if (!index.isValid() || role != Qt::EditRole || index.row() == 0 || index.column() == 0)
        return false;
    m_content.At(index.row(), index.column()) = value.toString().toStdString();
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

Qt::ItemFlags EditorTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() == 0 || index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace quelmora::editor
