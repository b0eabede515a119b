#pragma once

// "Classes": the values of the shown parameter divided into classes, each with a colour; the
// colours are written into the cells of the working copy whose values the classes hold (cells
// outside every class keep theirs). The classes are made of equal width between the bounds
// given, or edited in the table; a double click on a colour chooses another.

#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"

#include <vector>

class QTableWidget;

namespace quelmora {

class F_gclass final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_gclass(F_grid* grid);

    QLineEdit* T_min() const { return m_min; }
    QLineEdit* T_max() const { return m_max; }
    QLineEdit* T_count() const { return m_count; }
    // Columns: from, to, colour (the cell's back colour).
    QTableWidget* MSFGrid_class() const { return m_table; }
    // The classes as the table holds them.
    std::vector<radialgrid::ValueClass> Classes() const;

public slots:
    void C_make_Click();
    // Colours the cells by their classes. The number of cells coloured.
    int64_t C_OK_Click();
    void MSFGrid_class_DblClick(int row, int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetClasses(const std::vector<radialgrid::ValueClass>& classes);

    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_count = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace quelmora
