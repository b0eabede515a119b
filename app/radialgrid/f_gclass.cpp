/*
 * Lets the user divide the grid's values into coloured classes and applies those colours to its
 * blocks. Showing the window fills the bounds, C_make_Click turns bounds and count into equal
 * classes, and SetClasses writes them to the table. The table is the only store of the classes:
 * Classes reads them back from its cells when C_OK_Click recolours the grid through F_grid.
 */
#include "f_gclass.h"

#include "app/platform/services.h"
#include "app/radialgrid/f_grid.h"
#include "core/text/numbertext.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include <algorithm>
#include <tuple>

namespace quelmora {

using namespace gridcompanion;
using radialgrid::ValueClass;

namespace {

// A typed count is held to 1 through this limit: 80 becomes 50, and 0 becomes 1.
constexpr int MaxClasses = 50;

// Red sits in the lowest byte, then green, then blue, so 255 is pure red and 65280 pure green.
// Bits above the lowest 24 are ignored.
QColor Rgb(uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

// The inverse of Rgb: red 10, green 20, blue 30 give 10 + 5120 + 1966080 = 1971210. The two must
// keep the same byte order, since colours pass through the table and back.
uint32_t ValueOf(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) + 256u * static_cast<uint32_t>(c.green())
        + 65536u * static_cast<uint32_t>(c.blue());
}

} // namespace

F_gclass::F_gclass(F_grid* grid)
    : GridCompanion(grid, "F_gclass")
{
    SayTitle("Classes", "Классы");
    auto* layout = new QGridLayout(this);
    m_min = Box(this, "T_min");
    m_max = Box(this, "T_max");
    m_count = Box(this, "T_count", QStringLiteral("5"));
    const std::tuple<QLineEdit*, const char*, const char*> boxes[] = {
        { m_min, "From", "От" },
        { m_max, "To", "До" },
        { m_count, "Classes", "Классов" },
    };
    int column = 0;
    for (const auto& [box, english, russian] : boxes) {
        layout->addWidget(Said(new QLabel(this), english, russian), 0, column);
        layout->addWidget(box, 1, column++);
    }
    auto* make = Said(Button(this, "C_make", {}), "Make", "Построить");
    // The loop leaves column at 3, so the button stands to the right of the three boxes, in the
    // last of the table's four columns.
    layout->addWidget(make, 1, column);

    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("MSFGrid_class"));
    SayHeader(m_table, 0, "From", "От");
    SayHeader(m_table, 1, "To", "До");
    SayHeader(m_table, 2, "Color", "Цвет");
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_table, 2, 0, 1, 4);

    auto* ok = Said(Button(this, "C_OK", {}), "Apply", "Применить");
    auto* close = Said(Button(this, "C_close", {}), "Close", "Закрыть");
    layout->addWidget(ok, 3, 2);
    layout->addWidget(close, 3, 3);
    connect(make, &QPushButton::clicked, this, &F_gclass::C_make_Click);
    connect(ok, &QPushButton::clicked, this, &F_gclass::C_OK_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &F_gclass::MSFGrid_class_DblClick);
    resize(420, 360);
}

void F_gclass::showEvent(QShowEvent* event)
{
    // The bounds start from the values the grid shows now.
    const radialgrid::ValueSpan span
        = radialgrid::SpanOf(m_grid->WorkingCopy(), m_grid->Grid(), m_grid->TimeIndex());
    m_min->setText(Shown(span.Min));
    m_max->setText(Shown(span.Max));
    // Classes are made only for an empty table, and after the bounds are set because C_make_Click
    // reads them. On a later showing the bounds are refreshed, but existing rows and their colours
    // stay until Make is pressed.
    if (m_table->rowCount() == 0)
        C_make_Click();
    GridCompanion::showEvent(event);
}

void F_gclass::C_make_Click()
{
    const float from = SignedValue(m_min);
    const float to = SignedValue(m_max);
    const int count = std::clamp(
        static_cast<int>(text::TypedNumber(m_count->text().toStdString())), 1, MaxClasses);
    // Shows the count really used, after the fraction is cut off and the limits applied.
    m_count->setText(QString::number(count));
    // All rows are replaced, so colours picked by hand are lost.
    SetClasses(radialgrid::EqualClasses(from, to, count));
}

void F_gclass::SetClasses(const std::vector<ValueClass>& classes)
{
    m_table->setRowCount(static_cast<int>(classes.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const ValueClass& c = classes[static_cast<size_t>(row)];
        SetTextMatrix(m_table, row, 0, Shown(c.From));
        SetTextMatrix(m_table, row, 1, Shown(c.To));
        auto* colour = new QTableWidgetItem;
        // Without the editable flag a double click opens no text editor, leaving it to the colour
        // choice.
        colour->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        colour->setBackground(Rgb(c.Colour));
        m_table->setItem(row, 2, colour);
    }
}

// The limits come from the cell text, so they carry only the precision that Shown wrote. A row
// without a colour item keeps the default Colour of ValueClass.
std::vector<ValueClass> F_gclass::Classes() const
{
    std::vector<ValueClass> classes;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        ValueClass c;
        c.From = static_cast<float>(text::TypedNumber(TextMatrix(m_table, row, 0).toStdString()));
        c.To = static_cast<float>(text::TypedNumber(TextMatrix(m_table, row, 1).toStdString()));
        if (const QTableWidgetItem* item = m_table->item(row, 2))
            c.Colour = ValueOf(item->background().color());
        classes.push_back(c);
    }
    return classes;
}

void F_gclass::MSFGrid_class_DblClick(int row, int column)
{
    QTableWidgetItem* item = m_table->item(row, 2);
    if (column != 2 || !item)
        return;
    // An empty choice leaves the old colour. A new one changes only the table until Apply is
    // pressed.
    if (const auto chosen
        = platform::Services().Colors->ChooseColor(this, item->background().color()))
        item->setBackground(*chosen);
}

// Only the colour of a block changes; its value is passed back as it was. A value for which
// ClassColour finds nothing yields no record. The lambda holds the classes by reference, so it
// must not be used after this call. Saving and redrawing follow the change so that they work on
// the new colours, and the window stays open.
int64_t F_gclass::C_OK_Click()
{
    const std::vector<ValueClass> classes = Classes();
    const int64_t coloured = m_grid->ChangeCells(
        [&](const radialgrid::BlockRecord& r) -> std::optional<radialgrid::BlockRecord> {
            if (const auto colour = radialgrid::ClassColour(classes, r.Value))
                return radialgrid::BlockRecord { r.Value, *colour };
            return std::nullopt;
        });
    m_grid->Save_YesNo();
    m_grid->SaveClass();
    m_grid->redraw();
    return coloured;
}

} // namespace quelmora
