/*
 * Answers a view's requests for cells by reading single records from a results file. Show opens
 * the file and sets the grid, layer and head settings; data then turns a table position into a
 * block and Value fetches its number. The object owns the file descriptor and holds one at a time.
 */
#include "gridresulttable.h"

#include "app/arealmodel/gridrun.h"

#include <QString>

#include <bit>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quelmora::amodel {

GridResultTable::GridResultTable(QObject* parent)
    : QAbstractTableModel(parent)
{ }

GridResultTable::~GridResultTable() { CloseFile(); }

void GridResultTable::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marked as closed, so that a second call cannot close a number the system has since given to
    // another file.
    m_fd = -1;
}

void GridResultTable::Show(
    const std::string& path, int nx, int ny, int layer, bool head, float initialHead)
{
    CloseFile();
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool resized = nx != m_nx || ny != m_ny;
    // A reset makes the view drop its selection, so it is kept for a changed size; otherwise
    // dataChanged over the inner cells is enough.
    if (resized)
        beginResetModel();
    m_nx = std::max(nx, 0);
    m_ny = std::max(ny, 0);
    m_layer = layer;
    m_head = head;
    m_initialHead = initialHead;
    if (resized)
        endResetModel();
    else if (m_nx > 0 && m_ny > 0)
        emit dataChanged(index(1, 1), index(m_ny, m_nx), { Qt::DisplayRole });
}

void GridResultTable::Clear()
{
    CloseFile();
    beginResetModel();
    m_nx = m_ny = 0;
    endResetModel();
}

int GridResultTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_ny < 1 ? 0 : m_ny + 1;
}

int GridResultTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_nx < 1 ? 0 : m_nx + 1;
}

float GridResultTable::Value(int i, int j) const
{
    // Records count from 1 and take 8 bytes, the value in the first four: record 5 starts at byte
    // 32.
    const int64_t record = GridRecordIndex(m_nx, m_ny, m_layer, i, j);
    unsigned char bytes[4] {};
    const ssize_t got = ::pread(m_fd, bytes, sizeof bytes, static_cast<off_t>((record - 1) * 8));
    if (got != static_cast<ssize_t>(sizeof bytes))
        return 0.0f;
    // The file is little-endian, as this machine is.
    static_assert(std::endian::native == std::endian::little);
    float v = 0.0f;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

QVariant GridResultTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const int r = index.row(), c = index.column();
    if (r == 0 && c == 0)
        return QString();
    if (r == 0)
        return QString::number(c);
    // With m_ny at 5, table row 1 is block row 5 and table row 5 is block row 1.
    if (c == 0)
        return QString::number(m_ny - r + 1);
    if (m_fd < 0)
        return QString();
    return QString::fromStdString(ResultCellText(Value(c, m_ny - r + 1), m_head, m_initialHead));
}

} // namespace quelmora::amodel
