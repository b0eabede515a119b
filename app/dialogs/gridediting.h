#pragma once

#include <QObject>

#include <string>

class QTableView;

namespace quelmora {

// Typing numbers into the cells of a grid (a QTableView or QTableWidget whose row 0 and column
// 0 hold the fixed header cells). The edit text lives in the owning window; these work on the
// grid's current cell.
void StoreGridCellText(QTableView* grid, std::string& editText);
void GridKeyDownEdit(int keyCode, QTableView* grid, std::string& editText);
void GridKeyPressEdit(char32_t character, QTableView* grid, std::string& editText);
// After a time was typed into time column 1..4 (days, hours, minutes, seconds) of the current
// row: fills the other three time columns, or empties all four for a blank text.
void UpdateTimeColumns(QTableView* grid, const std::string& text);
// Copies the grid from (firstRow, firstColumn) to its last row and column to the clipboard as
// tab-separated text with CR LF after every row.
void CopyGridToClipboard(QTableView* grid, int firstRow, int firstColumn);

// Keeps a current cell in a grid the user types into, as a grid control has one from its
// opening: wherever the grid has none (made, filled anew, rows removed, shown, focused), its first
// cell becomes current: below the header row and right of the header column of a grid its window
// types into, the first cell that takes typing of a table the toolkit's editors edit. A grid that
// names another cell sets it itself.
void KeepACurrentCell(QTableView* grid);
// Whether the grid keeps a current cell for typing (KeepACurrentCell): a grid the user types into.
bool KeepsACurrentCell(const QTableView* grid);
// Does so for every table edited by the toolkit's editors, as it is first shown. Installed once by
// the main window for the whole program.
void KeepACurrentCellInEveryTable();

// Attaches typing to a grid (and keeps a current cell in it): keeps the edit text, empties it when
// another cell becomes current and when the grid loses the focus, and routes Backspace, Delete and
// typed characters to the rules above. The grid's own editors are switched off.
class GridCellTyping final : public QObject
{
    Q_OBJECT

public:
    explicit GridCellTyping(QTableView* grid);

    const std::string& EditText() const { return m_editText; }
    // A read-only grid takes no typing: typed characters, Backspace and Delete leave its cells as
    // they are, while the keys that move through it or close its window still work.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

signals:
    // A cell's text was stored by typing.
    void CellStored(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    std::string m_editText;
    bool m_readOnly = false;
};

} // namespace quelmora
