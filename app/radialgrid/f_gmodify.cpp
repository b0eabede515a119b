/*
 * Replaces the values of matching cells in the grid's working copy. C_OK_Click turns the boxes
 * into a range, a new value and a colour, and passes the grid window a function that decides cell
 * by cell; the grid window does the reading, writing and error reporting.
 */
#include "f_gmodify.h"

#include "app/radialgrid/f_grid.h"
#include "app/radialgrid/gridcompanions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quelmora {

using namespace gridcompanion;

F_gmodify::F_gmodify(F_grid* grid)
    : GridCompanion(grid, "F_gmodify")
{
    SayTitle("Modify", "Замена значений");
    auto* layout = new QGridLayout(this);
    m_byValue = Said(new QRadioButton(this), "Value", "Значение");
    m_byValue->setObjectName(QStringLiteral("Opt_value"));
    m_byRange = Said(new QRadioButton(this), "Range", "Интервал");
    m_byRange->setObjectName(QStringLiteral("Opt_range"));
    m_byValue->setChecked(true);
    m_from = Box(this, "T_from", QStringLiteral("0"));
    m_to = Box(this, "T_to", QStringLiteral("0"));
    m_new = Box(this, "T_new", QStringLiteral("0"));
    layout->addWidget(m_byValue, 0, 0);
    layout->addWidget(m_byRange, 0, 1);
    layout->addWidget(Said(new QLabel(this), "From", "От"), 1, 0);
    layout->addWidget(m_from, 1, 1);
    layout->addWidget(Said(new QLabel(this), "To", "До"), 2, 0);
    layout->addWidget(m_to, 2, 1);
    layout->addWidget(Said(new QLabel(this), "New value", "Новое значение"), 3, 0);
    layout->addWidget(m_new, 3, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("L_count"));
    layout->addWidget(m_count, 4, 0, 1, 2);
    auto* ok = Said(Button(this, "C_OK", {}), "Replace", "Заменить");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(ok, 5, 0);
    layout->addWidget(close, 5, 1);
    m_to->setEnabled(false);
    // Follows the Range button; the box starts disabled to match Value being checked first.
    connect(m_byRange, &QRadioButton::toggled, m_to, &QWidget::setEnabled);
    connect(ok, &QPushButton::clicked, this, &F_gmodify::C_OK_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

int64_t F_gmodify::C_OK_Click()
{
    const float from = SignedValue(m_from);
    // Value mode is a range with equal ends, so From 5 tests 5 to 5 and one comparison serves both
    // modes.
    const float to = m_byRange->isChecked() ? SignedValue(m_to) : from;
    const float value = SignedValue(m_new);
    const uint32_t colour = m_grid->PaintColour();
    // An empty answer leaves a cell as it is; a match gets both the new value and the colour. If
    // the write fails the count is 0.
    const int64_t replaced = m_grid->ChangeCells(
        [&](const radialgrid::BlockRecord& r) -> std::optional<radialgrid::BlockRecord> {
            if (radialgrid::InRange(r.Value, from, to))
                return radialgrid::BlockRecord { value, colour };
            return std::nullopt;
        });
    m_count->setText(Tr("Cells: %1", "Ячеек: %1").arg(replaced));
    // Called only when a cell was replaced; the redraw runs either way.
    if (replaced > 0)
        m_grid->Save_YesNo();
    m_grid->redraw();
    return replaced;
}

} // namespace quelmora
