/*
 * Builds two windows of unit converters on one shared form and recalculates a converter whenever
 * its start value or its unit changes. The constructors of F_dim and F_dim2 describe their pages
 * in small tables; AddTab and AddConverter turn these into widgets and record them in the order
 * added. Activate then puts the captions into the current language and fills the unit lists from
 * the labels. From there the signals drive Convert, which reads the start box and writes the
 * result boxes. Object names tie the parts together, so a name used in a lookup must match the one
 * given at construction.
 */
#include "f_dim.h"

#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "core/text/numbertext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quelmora::tools {

namespace {

// Captions contain Cyrillic and need UTF-8 decoding; the object names are plain ASCII and go
// through fromLatin1 instead.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Units per column before a converter's rows wrap into a second column.
constexpr int RowsPerColumn = 15;

} // namespace

ConverterForm::ConverterForm(const char* name, int firstTopic)
{
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    // Topic numbers go up by ten per tab: with a first topic of 6310, tab 3 has 6340. Adding a tab
    // in the middle therefore shifts the topics of those after it.
    m_tabs = NewTabs([firstTopic](int tab) { return firstTopic + 10 * tab; });
    layout->addWidget(m_tabs);
}

void ConverterForm::AddTab(QWidget* page, TabCaption caption)
{
    m_tabs->addTab(page, Utf8(caption.Russian));
    // Kept in step with the tabs, since Activate looks up the caption of tab i at index i. A page
    // added to m_tabs directly would break that.
    m_tabCaptions.push_back(caption);
}

QWidget* ConverterForm::AddConverter(QWidget* page, const ConverterEntry& entry)
{
    Converter c;
    c.entry = entry;
    auto* grid = new QGridLayout;
    c.list = new QComboBox(page);
    c.list->setObjectName(QString::fromLatin1(entry.List));
    c.start = Box(page, QString::fromLatin1(entry.Start), QStringLiteral("1"));
    // Row 0 belongs to the list and the start box, which is why the unit rows below begin at 1.
    grid->addWidget(c.list, 0, 0, 1, 3);
    grid->addWidget(c.start, 0, 3);
    const auto captions
        = entry.kind == Kind::Temperature ? TemperatureCaptions() : UnitCaptions(entry.quantity);
    const int count = static_cast<int>(captions.size());
    for (int i = 0; i < count; ++i) {
        QLabel* label
            = Label(page, Indexed(entry.Labels, i), Utf8(captions[static_cast<size_t>(i)].Russian));
        QLineEdit* box = ResultBox(page, Indexed(entry.Boxes, i));
        // Each block of rows takes two grid columns, label and box. Unit 17 goes to row 3, with
        // its label in column 2 and its box in column 3.
        const int column = (i / RowsPerColumn) * 2;
        grid->addWidget(label, 1 + i % RowsPerColumn, column);
        grid->addWidget(box, 1 + i % RowsPerColumn, column + 1);
        c.labels.push_back(label);
        c.boxes.push_back(box);
    }
    // The index is taken before the entry is added and is what the slots capture; a reference to
    // the entry could dangle once the list grows.
    const size_t index = m_converters.size();
    m_converters.push_back(c);
    // Connected after the entry is stored, because Convert looks it up by index at once. The
    // initial "1" in the start box was set earlier and triggers nothing.
    connect(c.start, &QLineEdit::textChanged, this, [this, index] { Convert(index); });
    connect(c.list, &QComboBox::currentIndexChanged, this, [this, index] { Convert(index); });
    auto* holder = new QWidget(page);
    // Setting the layout makes the holder the parent of the widgets in the grid, so the caller has
    // one widget to place.
    holder->setLayout(grid);
    return holder;
}

void ConverterForm::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    for (int i = 0; i < m_tabs->count(); ++i) {
        const TabCaption& t = m_tabCaptions[static_cast<size_t>(i)];
        m_tabs->setTabText(i, Utf8(english ? t.English : t.Russian));
    }
    for (Converter& c : m_converters) {
        const auto captions = c.entry.kind == Kind::Temperature ? TemperatureCaptions()
                                                                : UnitCaptions(c.entry.quantity);
        // Relies on the caption table having at least as many entries as when AddConverter made
        // the labels from it.
        for (int i = 0; i < c.labels.size(); ++i) {
            const UnitCaption& u = captions[static_cast<size_t>(i)];
            c.labels[i]->setText(Utf8(english ? u.English : u.Russian));
        }
    }
    SetOtherCaptions(english);
    // The lists are built from the label texts, so this has to follow the loop that translates the
    // labels.
    for (Converter& c : m_converters)
        FillListFromCaptions(c.list, c.labels);
}

void ConverterForm::ConvertList(const QString& listName)
{
    // Compares with the object name given in AddConverter, and converts every converter whose list
    // bears that name.
    for (size_t i = 0; i < m_converters.size(); ++i)
        if (m_converters[i].list->objectName() == listName)
            Convert(i);
}

void ConverterForm::Convert(size_t index)
{
    Converter& c = m_converters[index];
    const int source = c.list->currentIndex();
    // A combo box without a selection reports -1, as it does before Activate has filled it. The
    // result boxes are then left alone.
    if (source < 0)
        return;
    if (c.entry.kind == Kind::Temperature) {
        ClampTextFunctionArgSigned(c.start);
        // Temperature scales differ by an offset as well as a factor (0 °C is 32 °F), so the texts
        // are computed together instead of through UnitFactors. The start box is clamped first, so
        // the number comes from the text it holds afterwards.
        const auto texts
            = TemperatureTexts(text::TypedNumber(c.start->text().toStdString()), source);
        for (int i = 0; i < c.boxes.size() && i < static_cast<int>(texts.size()); ++i) {
            // Keeps the box from signalling a change as if someone had typed in it. It lasts to
            // the end of the loop body and so covers TextCommaToDot too.
            const QSignalBlocker blocker(c.boxes[i]);
            c.boxes[i]->setText(QString::fromStdString(texts[static_cast<size_t>(i)]));
            TextCommaToDot(c.boxes[i]);
        }
        return;
    }
    ClampTextConverter(c.start);
    const double value = text::TypedNumber(c.start->text().toStdString());
    // Stands in for the kinds that have no density box; Rate replaces it with the number typed on
    // its own tab.
    double density = 1000;
    if (c.entry.kind == Kind::Rate) {
        density = Value(QStringLiteral("T_dens"));
        // Without a density the mass rows have no meaning: the tab stays as it was.
        if (density == 0)
            return;
    }
    ConvertUnitRow(c.boxes, UnitFactors(c.entry.quantity, density), value, source);
    // Must follow ConvertUnitRow, which fills the row by plain factors: the texts from
    // DensityTexts then replace the first boxes, as many as there are texts.
    if (c.entry.kind == Kind::Density) {
        const auto texts = DensityTexts(value, source);
        for (int i = 0; i < c.boxes.size() && i < static_cast<int>(texts.size()); ++i) {
            const QSignalBlocker blocker(c.boxes[i]);
            c.boxes[i]->setText(QString::fromStdString(texts[static_cast<size_t>(i)]));
        }
    }
}

// ---------------------------------------------------------------------------------------------

F_dim::F_dim()
    : ConverterForm("F_dim", 6310)
{
    const ConverterEntry simple[] = {
        { "Cmb_k", "T_kstart", "T_k", "L_k", Kind::Standard, Quantity::Conductivity },
        { "Cmb_km", "T_kmstart", "T_km", "L_km", Kind::Standard, Quantity::Transmissivity },
        { "Cmb_m2", "T_m2start", "T_m2", "L_m2", Kind::Standard, Quantity::Permeability },
    };
    const TabCaption captions[] = { { "Hydraulic conductivity", "Коэф. фильтрации" },
        { "Transmissivity", "Проводимость" }, { "Permeability", "Проницаемость" } };
    for (int i = 0; i < 3; ++i) {
        // Made without a parent, as the tab widget takes ownership of the page when AddTab adds
        // it.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        AddTab(page, captions[i]);
        layout->addWidget(AddConverter(page, simple[i]));
        // Takes up the spare height, so the rows stay together at the top of the page.
        layout->addStretch();
    }
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        // Placed between the two loops because the order of adding fixes the position of a tab,
        // and with it its topic.
        AddTab(page, { "Rate", "Расход" });
        // The start value is what the page converts: its box comes first in the page's order
        // and takes a digit typed as the page is shown; the density, made after the converter's
        // rows, follows them.
        layout->addWidget(
            AddConverter(page, { "Cmb_Q", "T_Qstart", "T_Q", "L_Q", Kind::Rate, Quantity::Rate }));
        auto* density = new QHBoxLayout;
        density->addWidget(Label(page, QStringLiteral("L_dens")));
        QLineEdit* dens = Box(page, QStringLiteral("T_dens"), QStringLiteral("1000"));
        density->addWidget(dens);
        layout->addLayout(density);
        layout->addStretch();
        // Convert the rate tab again: the density enters its mass rows.
        connect(
            dens, &QLineEdit::textChanged, this, [this] { ConvertList(QStringLiteral("Cmb_Q")); });
    }
    // The density converter uses T_densStart and T_D because T_dens is already the density box of
    // the rate tab, which Convert finds by name.
    const ConverterEntry more[] = {
        { "Cmb_Press", "T_PressStart", "T_P", "L_P", Kind::Standard, Quantity::Pressure },
        { "Cmb_dens", "T_densStart", "T_D", "L_D", Kind::Density, Quantity::Density },
    };
    const TabCaption moreCaptions[] = { { "Pressure", "Давление" }, { "Density", "Плотность" } };
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        AddTab(page, moreCaptions[i]);
        layout->addWidget(AddConverter(page, more[i]));
        layout->addStretch();
    }
    {
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        AddTab(page, { "Viscosity", "Вязкость" });
        // Two converters share this tab, so converter and tab numbers part here: temperature is
        // tab 7 but converter 8. The group box is passed as the page, which puts the widgets
        // inside it.
        auto* v1 = new QGroupBox(page);
        v1->setObjectName(QStringLiteral("Fr_v1"));
        (new QVBoxLayout(v1))
            ->addWidget(AddConverter(v1,
                { "Cmb_visc1", "T_visc1start", "T_v1", "L_v1", Kind::Standard,
                    Quantity::DynamicViscosity }));
        auto* v2 = new QGroupBox(page);
        v2->setObjectName(QStringLiteral("Fr_v2"));
        auto* v2Layout = new QVBoxLayout(v2);
        v2Layout->addWidget(AddConverter(v2,
            { "Cmb_visc2", "T_visc2start", "T_v2", "L_v2", Kind::Standard,
                Quantity::KinematicViscosity }));
        // Created without text, which SetOtherCaptions supplies by name; wrapping keeps the long
        // sentence from stretching the group.
        QLabel* note = Label(v2, QStringLiteral("L_v"));
        note->setWordWrap(true);
        v2Layout->addWidget(note);
        layout->addWidget(v1);
        layout->addWidget(v2);
    }
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        AddTab(page, { "Temperature", "Температура" });
        // The quantity is a filler: AddConverter, Activate and Convert test for Kind::Temperature
        // first and do not read it.
        layout->addWidget(AddConverter(
            page, { "Cmb_temp", "T_tempStart", "T_t", "L_T", Kind::Temperature, Quantity::Time }));
        layout->addStretch();
    }
}

// Covers the texts that belong to no tab or unit row. Activate calls it on each language pass, and
// the names must be those set in the constructor.
void F_dim::SetOtherCaptions(bool english)
{
    setWindowTitle(Utf8(english ? "Unit of measurement" : "Пересчет размерности"));
    const quick::CaptionText captions[] = {
        { "L_dens", "Density, kg / cubic m", "Плотность, кг / куб. м" },
        { "Fr_v1", "Dynamic viscosity", "Динамическая вязкость" },
        { "Fr_v2", "Kinematic viscosity", "Кинематическая вязкость" },
        { "L_v", "Kinematic viscosity  =  Dynamic viscosity  /  Density",
            "Кинематическая вязкость  =  Динамическая вязкость  /  Плотность" },
    };
    quick::SetCaptions(this, captions, english);
}

// ---------------------------------------------------------------------------------------------

F_dim2::F_dim2()
    : ConverterForm("F_dim2", 6410)
{
    // T_t names the time rows here and the temperature rows in F_dim; the two windows are separate
    // widget trees, so the names do not meet.
    const ConverterEntry entries[] = {
        { "Cmb_t", "T_tstart", "T_t", "L_t", Kind::Standard, Quantity::Time },
        { "Cmb_L", "T_Lstart", "T_L", "L_L", Kind::Standard, Quantity::Length },
        { "Cmb_S", "T_SStart", "T_S", "L_S", Kind::Standard, Quantity::Area },
        { "Cmb_V", "T_Vstart", "T_V", "L_V", Kind::Standard, Quantity::Volume },
        { "Cmb_m", "T_mStart", "T_m", "L_m", Kind::Standard, Quantity::Mass },
    };
    const TabCaption captions[] = { { "Time", "Время" }, { "Length", "Длина" },
        { "Area", "Площадь" }, { "Volume", "Объем" }, { "Mass", "Масса" } };
    // Entries and captions are paired by index, so a new converter needs a line in both tables and
    // a higher bound here.
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        AddTab(page, captions[i]);
        layout->addWidget(AddConverter(page, entries[i]));
        layout->addStretch();
    }
}

void F_dim2::SetOtherCaptions(bool english)
{
    // The title is the one text here outside the tabs and unit rows, so no table of captions is
    // needed.
    setWindowTitle(Utf8(english ? "Unit of measurement: time, length, area..."
                                : "Пересчет размерности: время, длина, площадь..."));
}

} // namespace quelmora::tools
