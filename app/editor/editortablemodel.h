#pragma once

// The editor's grid: one table model over the copy of the table shown, so that a table of many
// wells and thousands of rows is shown without a widget per cell; cell texts are made only for
// the cells on screen. Row 0 and column 0 are the fixed header cells (the view's own headers are
// hidden), data cells are edited in place.

#include "editorgrid.h"

#include <QAbstractTableModel>

namespace quelmora::editor {

class EditorTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit EditorTableModel(QObject* parent = nullptr);

    void SetContent(GridContent content);
    // Column 0 holds labels that only the editor itself writes.
    void SetLabel(int row, const std::string& text);
    GridContent& Content() { return m_content; }
    const GridContent& Content() const { return m_content; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    GridContent m_content;
};

} // namespace quelmora::editor
