#pragma once

// The result table of the grid-run window: one time layer of a block results file as head or
// drawdown. The table holds no cell of its own: a cell reads its record from the file when the
// view draws it, so that showing a layer, switching head and drawdown or choosing another time
// costs the same at any grid size.
#include <QAbstractTableModel>

#include <cstdint>
#include <string>

namespace quelmora::amodel {

class GridResultTable final : public QAbstractTableModel
{
public:
    explicit GridResultTable(QObject* parent = nullptr);
    ~GridResultTable() override;

    // Shows layer t of an nx x ny grid of the file at path: ny + 1 rows and nx + 1 columns, row
    // 0 the block column numbers, column 0 the block row numbers from the largest y down. The
    // file is opened afresh (a new run replaces it); a file that cannot be opened shows empty
    // cells. With head the cells show initialHead - drawdown.
    void Show(const std::string& path, int nx, int ny, int layer, bool head, float initialHead);
    // Empty again, the file closed.
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void CloseFile();
    // The value of block (i, j) of the shown layer; 0 past the end of the file.
    float Value(int i, int j) const;

    int m_fd = -1;
    int m_nx = 0, m_ny = 0, m_layer = 0;
    bool m_head = false;
    float m_initialHead = 0.0f;
};

} // namespace quelmora::amodel
