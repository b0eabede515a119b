#pragma once

// "Trace": marks the cells whose values lie in a range by giving them the paint colour of the
// grid window; the values stay as they are. A double click on the grid traces the value of the
// cell clicked in a colour of its own.

#include "app/radialgrid/gridcompanion.h"

#include <cstdint>

class QLabel;

namespace quelmora {

class F_gtrace final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_gtrace(F_grid* grid);

    // Colours the cells from minimum to maximum (either order) with the paint colour and shows
    // the range; the caller redraws. The number of cells marked.
    int64_t trace(float& minimum, float& maximum);

    QLineEdit* T_min() const { return m_min; }
    QLineEdit* T_max() const { return m_max; }
    QLabel* L_count() const { return m_count; }

public slots:
    // The range of the boxes, then the grid redrawn.
    void C_trace_Click();

private:
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace quelmora
