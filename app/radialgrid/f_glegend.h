#pragma once

// "Legenda": the colours of the shown parameter, each with the range of values its cells hold
// and their number, ordered by value; the colour of the current cell is framed. The entries
// stand in a row or a column, a chosen distance apart.

#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"

#include <QImage>

#include <vector>

class QComboBox;
class QLabel;

namespace quelmora {

class F_glegend final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_glegend(F_grid* grid);

    // Reads the colours of the grid again and frames `colour`.
    void legenda(uint32_t& colour);
    // 0 a row, 1 a column.
    QComboBox* Cmb_orient() const { return m_orient; }
    // The distance between entries, in twips.
    QLineEdit* T_space() const { return m_space; }

    const std::vector<radialgrid::LegendEntry>& Entries() const { return m_entries; }
    uint32_t Marked() const { return m_marked; }
    QImage Picture() const { return m_picture; }

public slots:
    void C_copy_Click();

private:
    void Draw();

    QComboBox* m_orient = nullptr;
    QLineEdit* m_space = nullptr;
    QLabel* m_legend = nullptr; // P_legend
    QLabel* m_more = nullptr; // L_more: the colours beyond those drawn
    std::vector<radialgrid::LegendEntry> m_entries;
    uint32_t m_marked = 0;
    QImage m_picture;
};

} // namespace quelmora
