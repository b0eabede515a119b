/*
 * Edits block sizes and layer thicknesses and derives the radii and centres from them. Column 1 of
 * each table is the input; typing, "Make columns" and "Make layers" each end in MakeCenterBlock,
 * which fills the other computed columns. Writes made by code run under signal blockers, because
 * itemChanged would otherwise lead back into SizeEdited. The grid itself keeps its sizes until
 * C_OK_Click has the grid window read them out of the tables.
 */
#include "f_gmesh.h"

#include "app/dialogs/textboxes.h"
#include "app/platform/services.h"
#include "app/radialgrid/f_grid.h"
#include "app/radialgrid/gridcompanions.h"
#include "core/text/numbertext.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace quelmora {

using namespace gridcompanion;

namespace {

// Row 0 exists only to be hidden: data starts at row 1, so a row number equals the column number
// of the grid, and the visible captions sit in the horizontal header.
QTableWidget* Table(QWidget* parent, const char* name, int columns)
{
    auto* table = new QTableWidget(1, columns, parent);
    table->setObjectName(QLatin1String(name));
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setRowHidden(0, true);
    return table;
}

float SizeAt(const QTableWidget* table, int row)
{
    return static_cast<float>(text::TypedNumber(TextMatrix(table, row, 1).toStdString()));
}

// Only the size column takes typing; row 0 is the caption row of the flex-grid addressing.
void LockColumns(QTableWidget* table)
{
    table->setRowHidden(0, true);
    for (int row = 1; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column) {
            // A table cell never written has no item, and flags need one. Creating items and
            // setting flags can both emit itemChanged, so the caller must hold blockers on the
            // table.
            if (!table->item(row, column))
                table->setItem(row, column, new QTableWidgetItem);
            QTableWidgetItem* item = table->item(row, column);
            const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            item->setFlags(column == 1 ? flags | Qt::ItemIsEditable : flags);
        }
}

} // namespace

F_gmesh::F_gmesh(F_grid* grid)
    : GridCompanion(grid, "F_gmesh")
{
    SayTitle("Change mesh", "Изменить сетку");
    auto* layout = new QGridLayout(this);
    m_radwell = Box(this, "T_Radwell");
    m_lastR = Box(this, "T_lastR");
    m_dz = Box(this, "T_dz");
    // The boxes are corrected when editing ends, not at each key, so a half-typed number is left
    // alone.
    for (QLineEdit* b : { m_radwell, m_lastR, m_dz })
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextPositive(b); });
    auto* lr = Said(new QLabel(this), "First block, m", "Первый блок, м");
    lr->setObjectName(QStringLiteral("L_Radwell"));
    auto* ll = Said(new QLabel(this), "Outer radius, m", "Внешний радиус, м");
    ll->setObjectName(QStringLiteral("L_lastR"));
    auto* lz = Said(new QLabel(this), "Thickness, m", "Мощность, м");
    lz->setObjectName(QStringLiteral("L_dz"));
    auto* radii = Said(Button(this, "C_radii", {}), "Make columns", "Построить колонки");
    auto* layers = Said(Button(this, "C_layers", {}), "Make layers", "Построить слои");
    layout->addWidget(lr, 0, 0);
    layout->addWidget(m_radwell, 0, 1);
    layout->addWidget(ll, 1, 0);
    layout->addWidget(m_lastR, 1, 1);
    layout->addWidget(radii, 2, 0, 1, 2);
    layout->addWidget(lz, 0, 2);
    layout->addWidget(m_dz, 0, 3);
    layout->addWidget(layers, 2, 2, 1, 2);

    m_r = Table(this, "MSFGrid_r", 4);
    SayHeader(m_r, 0, "Column", "Колонка");
    SayHeader(m_r, 1, "Block size, m", "Блок, м");
    SayHeader(m_r, 2, "Radius, m", "Радиус, м");
    SayHeader(m_r, 3, "Centre, m", "Центр, м");
    m_l = Table(this, "MSFGrid_L", 3);
    SayHeader(m_l, 0, "Layer", "Слой");
    SayHeader(m_l, 1, "Thickness, m", "Мощность, м");
    SayHeader(m_l, 2, "Centre Z, m", "Центр Z, м");
    layout->addWidget(m_r, 3, 0, 1, 2);
    layout->addWidget(m_l, 3, 2, 1, 2);
    connect(m_r, &QTableWidget::itemChanged, this, &F_gmesh::SizeEdited);
    connect(m_l, &QTableWidget::itemChanged, this, &F_gmesh::SizeEdited);

    auto* ok = Said(Button(this, "C_OK", {}), "Apply", "Применить");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(ok, 4, 2);
    layout->addWidget(close, 4, 3);
    connect(radii, &QPushButton::clicked, this, &F_gmesh::C_radii_Click);
    connect(layers, &QPushButton::clicked, this, &F_gmesh::C_layers_Click);
    connect(ok, &QPushButton::clicked, this, &F_gmesh::C_OK_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 480);
}

void F_gmesh::SizeEdited(QTableWidgetItem* item)
{
    // Ignores the hidden row and the derived columns; only a size changes the geometry.
    if (item->column() != 1 || item->row() < 1)
        return;
    const QString capped
        = QString::fromStdString(radialgrid::CapBlockSize(item->text().toStdString()));
    // Without the blocker, writing the capped text would emit itemChanged and enter this slot
    // again.
    const QSignalBlocker block(item->tableWidget());
    item->setText(capped);
    MakeCenterBlock();
}

void F_gmesh::MakeCenterBlock()
{
    // Taken before LockColumns, which also changes items.
    const QSignalBlocker br(m_r), bl(m_l);
    LockColumns(m_r);
    LockColumns(m_l);
    // The outer radius is a running sum and the centre lies half a block inside it: sizes 1, 2, 4
    // give radii 1, 3, 7 and centres 0.5, 2, 5.
    float outer = 0.0f;
    for (int row = 1; row < m_r->rowCount(); ++row) {
        const float size = SizeAt(m_r, row);
        outer += size;
        SetTextMatrix(m_r, row, 2, Shown(outer));
        SetTextMatrix(m_r, row, 3, Shown(outer - size / 2));
    }
    // The layers are listed from the top: the heights add up from the last row.
    float top = 0.0f;
    // Thicknesses 10, 20, 30 from the top give the bottom row a centre at 15, the middle one at 40
    // and the top one at 55.
    for (int row = m_l->rowCount() - 1; row >= 1; --row) {
        const float size = SizeAt(m_l, row);
        top += size;
        SetTextMatrix(m_l, row, 2, Shown(top - size / 2));
    }
}

void F_gmesh::C_radii_Click()
{
    ClampTextPositive(m_radwell);
    ClampTextPositive(m_lastR);
    const auto first = static_cast<float>(text::TypedNumber(m_radwell->text().toStdString()));
    const auto outer = static_cast<float>(text::TypedNumber(m_lastR->text().toStdString()));
    // The row count less the hidden row is the number of columns, which stays as it is; only their
    // sizes change. An empty result leaves the table untouched.
    const auto sizes = radialgrid::GrowingBlocks(first, outer, m_r->rowCount() - 1);
    if (!sizes) {
        platform::ShowMessage({ "The outer radius must be larger than the first block",
                                  "Внешний радиус должен быть больше первого блока" },
            { "Change mesh", "Изменить сетку" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, this);
        return;
    }
    const QSignalBlocker block(m_r);
    // Row 1 takes element 0 of the sizes. Each passes through the same cap as a typed size.
    for (int row = 1; row < m_r->rowCount(); ++row)
        SetTextMatrix(m_r, row, 1,
            QString::fromStdString(radialgrid::CapBlockSize(
                text::GeneralNumberText((*sizes)[static_cast<size_t>(row - 1)]))));
    MakeCenterBlock();
}

void F_gmesh::C_layers_Click()
{
    ClampTextPositive(m_dz);
    const QString size
        = QString::fromStdString(radialgrid::CapBlockSize(m_dz->text().toStdString()));
    const QSignalBlocker block(m_l);
    for (int row = 1; row < m_l->rowCount(); ++row)
        SetTextMatrix(m_l, row, 1, size);
    // The blocker has kept SizeEdited from running, so the centres are brought up to date by hand.
    MakeCenterBlock();
}

void F_gmesh::C_OK_Click()
{
    // The sizes have to be in the grid before the save question is raised. The window stays open
    // for further changes.
    m_grid->MakeRadialGrid();
    // New sizes go to "rz.kas" with the next Save: the parameter switch asks for it.
    m_grid->Save_YesNo();
}

} // namespace quelmora
