/*
 * Marks the cells whose values fall in a range typed by the user or passed in by a caller. Both
 * ways meet in trace, which shows the range, hands the grid window a rule for recolouring a record
 * and shows the number of cells marked. The button handler then calls Save_YesNo and redraws; a
 * direct caller has to redraw for itself.
 */
#include "f_gtrace.h"

#include "app/radialgrid/f_grid.h"
#include "app/radialgrid/gridcompanions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora {

using namespace gridcompanion;

F_gtrace::F_gtrace(F_grid* grid)
    : GridCompanion(grid, "F_gtrace")
{
    SayTitle("Trace", "Выделение");
    auto* layout = new QGridLayout(this);
    m_min = Box(this, "T_min", QStringLiteral("0"));
    m_max = Box(this, "T_max", QStringLiteral("0"));
    layout->addWidget(Said(new QLabel(this), "From", "От"), 0, 0);
    layout->addWidget(m_min, 0, 1);
    layout->addWidget(Said(new QLabel(this), "To", "До"), 1, 0);
    layout->addWidget(m_max, 1, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("L_count"));
    layout->addWidget(m_count, 2, 0, 1, 2);
    auto* run = Said(Button(this, "C_trace", {}), "Trace", "Выделить");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(run, 3, 0);
    layout->addWidget(close, 3, 1);
    connect(run, &QPushButton::clicked, this, &F_gtrace::C_trace_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

int64_t F_gtrace::trace(float& minimum, float& maximum)
{
    m_min->setText(Shown(minimum));
    m_max->setText(Shown(maximum));
    // Taken once before the cells are visited, so every cell marked in one run gets the same
    // colour.
    const uint32_t colour = m_grid->PaintColour();
    const float low = minimum, high = maximum;
    const int64_t marked = m_grid->ChangeCells(
        [&](const radialgrid::BlockRecord& r) -> std::optional<radialgrid::BlockRecord> {
            // Both ends count and their order does not matter: a range of 5 to 2 marks the values
            // 2, 3 and 5 alike. Returning nothing leaves a cell as it is.
            if (radialgrid::InRange(r.Value, low, high))
                return radialgrid::BlockRecord { r.Value, colour };
            return std::nullopt;
        });
    m_count->setText(Tr("Cells: %1", "Ячеек: %1").arg(marked));
    return marked;
}

void F_gtrace::C_trace_Click()
{
    float minimum = SignedValue(m_min);
    float maximum = SignedValue(m_max);
    trace(minimum, maximum);
    m_grid->Save_YesNo();
    m_grid->redraw();
}

} // namespace quelmora
