#pragma once

// "Modify": replaces the values of the cells that hold one value, or whose values lie in a
// range, by a new value, written with the paint colour of the grid window as painting does.

#include "app/radialgrid/gridcompanion.h"

#include <cstdint>

class QLabel;
class QRadioButton;

namespace quelmora {

class F_gmodify final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_gmodify(F_grid* grid);

    QRadioButton* Opt_value() const { return m_byValue; } // cells holding "From"
    QRadioButton* Opt_range() const { return m_byRange; } // cells from "From" to "To"
    QLineEdit* T_from() const { return m_from; }
    QLineEdit* T_to() const { return m_to; }
    QLineEdit* T_new() const { return m_new; }
    QLabel* L_count() const { return m_count; }

public slots:
    // Replaces, redraws; the number of cells replaced.
    int64_t C_OK_Click();

private:
    QRadioButton* m_byValue = nullptr;
    QRadioButton* m_byRange = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_new = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace quelmora
