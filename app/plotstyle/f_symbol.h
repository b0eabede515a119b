#pragma once

// The symbol picker: a font of the screen fonts and one of its characters (codes 34 to 255,
// numbered 1 to 222) from a grid of 23 rows by 10 columns. OK hands both to the curve style
// dialog it was opened from; the eight empty cells of the last row cannot be taken.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QTableWidget;

namespace quelmora {

class F_line;

class F_symbol final : public QDialog
{
    Q_OBJECT

public:
    // Opened from the style dialog, which stays disabled until it closes; starts at the font
    // position in its T_nfont and the cell of the number in its T_nsymb (cell 1 for a number
    // outside 1..222).
    explicit F_symbol(F_line* owner);
    ~F_symbol() override;

    // Row and column of a symbol number's cell.
    static int RowOf(int number) { return (number - 1) / 10; }
    static int ColumnOf(int number) { return (number - 1) % 10; }

    int CurrentNumber() const;
    QTableWidget* Grid() const { return m_grid; }
    QComboBox* Fonts() const { return m_fonts; }

private slots:
    void Cmb_font_Click();
    void MSFGrid_EnterCell();
    void C_OK_Click();
    void C_cncl_Click();

private:
    QPointer<F_line> m_owner;
    QComboBox* m_fonts = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_number = nullptr;
};

} // namespace quelmora
