#pragma once

// The main window's data table: one row per time of the test, one column per well shown on the
// plot, refilled by every redraw of the plot. The table is a model over a copy of the plotted
// numbers; cell texts are made only for the rows on screen, so a test of many thousands of
// times is refilled and redrawn at once.
//
// Editing: a double click opens the cell editor over a cell, leaving the cell (or Enter and the
// arrows in the editor) stores the typed value into that one drawdown (or rate on "Q - t") of the
// test in memory and redraws the plot.

#include "core/testdata/session.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QLineEdit;
class QTableView;

namespace quelmora::plot {

class MainTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MainTableModel(QObject* parent = nullptr);

    // Rows 0..TimeCount; column 0 the times in the display time unit, columns 1.. the shown
    // observation wells (pumping wells on "Q - t"); row 0 the headings: "t, " with the time
    // unit word, then the wells' names. Drawdowns with two decimals, rates as they are, a
    // missing value as an empty cell.
    void Fill(const Session& session);
    // The time column's title ("t, days") in the interface language now set, for the unit of
    // the times it shows; the cells stay.
    void RetitleTimeColumn(const Session& session);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString Text(int row, int column) const;
    // The well of a data column (1-based index into the test's well arrays), 0 for column 0.
    int WellOfColumn(int column) const;
    bool Rates() const { return m_rates; }
    // The one cell with a back colour of its own (the current point of value reading); a row
    // of -1 gives every cell the standard colours.
    void SetHighlight(int row, int column, const QColor& color);
    std::pair<int, int> Highlight() const;

private:
    bool m_rates = false;
    int m_timeCount = 0;
    QString m_corner;
    int m_timeUnit = -1; // of the times shown (`TimeUnitIndex` at the last fill)
    std::vector<float> m_times; // by row, display unit
    std::vector<int> m_wells; // by data column - 1
    std::vector<QString> m_names;
    std::vector<std::vector<float>> m_values; // [data column - 1][row]
    std::map<std::pair<int, int>, QString> m_typed; // texts set on cells since the last fill
    std::pair<int, int> m_highlight { -1, -1 };
    QColor m_highlightColor;
};

// The cell editing and the mouse of the table panel.
class MainTablePanel final : public QObject
{
    Q_OBJECT

public:
    // `editAllowed` says whether a cell may be opened for editing now; `redraw` redraws the plot
    // (which refills the table).
    MainTablePanel(QTableView* grid, QLineEdit* editor, std::function<bool()> editAllowed,
        std::function<void()> redraw);

    // Opens the editor on the current cell (when allowed).
    void MSFGrid_DblClick();
    // Stores the editor's text into the cell and the test, hides the editor and redraws.
    void StoreEdit(int row, int column);
    // The cell editor's moves by key code (Enter and the arrows).
    void T_value_KeyDown(int keyCode);
    // Closes the editor without storing its text: the test it was opened over is being left.
    void DropEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCellEditor();
    void MoveTo(int row, int column);
    void MSFGrid_MouseDown(const QPoint& pos);
    void MSFGrid_MouseMove(const QPoint& pos);

    QTableView* m_grid;
    QLineEdit* m_editor;
    std::function<bool()> m_editAllowed;
    std::function<void()> m_redraw;
};

} // namespace quelmora::plot
