/*
 * Edits a table of value classes with colours and paints the blocks of the map's grid results by
 * it. The calculation tab feeds the class tab: a range read from the results, or typed, becomes
 * table rows in C_EnterClass_Click. OK writes the colours of the chosen time layers into the
 * results file, lays the pit colour over them and saves the settings to class.am, which Form_Load
 * reads back. One dialog is kept and merely hidden between openings, so its settings last until
 * another map needs it. Table row 0 is the header, and SetClassRowCount keeps m_count and the rows
 * in step.
 */
#include "f_aclass.h"

#include "app/arealmodel/classapply.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/pit.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridcell.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "app/quick/quickformat.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
bool English() { return platform::AppSession().IsEnglish; }
double Value(const QLineEdit* box) { return quick::BoxValue(box->text().toStdString()); }
// Narrows to single precision before formatting, so the text does not carry the extra digits of a
// double.
QString SingleText(double v) { return Q(text::GeneralNumberText(static_cast<float>(v))); }
// The background of a swatch button is where its colour setting lives; there is no separate field
// for it.
int32_t ColourOf(const QWidget* w) { return platform::ValueOfColor(platform::BackColor(w)); }

// The guarded pointer turns null by itself when the dialog is deleted, whether by Show or with its
// map, so callers need only test it.
QPointer<F_Aclass>& Kept()
{
    static QPointer<F_Aclass> kept;
    return kept;
}

} // namespace

// Gives the dialog even while it is hidden, but only to the map it was made for. A destroyed map
// reads as null in m_map and matches no map passed in.
F_Aclass* F_Aclass::OpenFor(const F_amodel* map)
{
    F_Aclass* kept = Kept();
    return kept && map && kept->m_map == map ? kept : nullptr;
}

F_Aclass* F_Aclass::Show(F_amodel* map)
{
    if (!map)
        return nullptr;
    QPointer<F_Aclass>& kept = Kept();
    // A plain delete, not deleteLater: the guarded pointer must already be null at the next test,
    // or no new dialog would be made for this map.
    if (kept && kept->m_map != map)
        delete kept.data();
    if (!kept)
        kept = new F_Aclass(map);
    // Only hidden between openings: the button it was left by, or a control of a tab no longer
    // shown, is no place to open with the keys (the class table is).
    ForgetTheControlLeftOn(kept);
    OpenModalForm(kept);
    // The constructor sets the texts only once, and the language may have changed while the dialog
    // was hidden.
    kept->Form_Activate();
    return kept;
}

// There is no parent to delete the dialog, so its life is tied to the map by the connection to
// destroyed. The controls must exist before Form_Load, which fills and reads them.
F_Aclass::F_Aclass(F_amodel* map)
    : QWidget(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_Aclass"));
    // The map unloads the dialog when it closes.
    connect(map, &QObject::destroyed, this, &QObject::deleteLater);
    BuildControls();
    Form_Load();
}

void F_Aclass::BuildControls()
{
    setFixedSize(470, 400);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    m_tab->setGeometry(6, 6, 340, 388);
    auto* classes = new QWidget;
    auto* calc = new QWidget;
    m_tab->addTab(classes, QString());
    m_tab->addTab(calc, QString());

    // Eleven rows are the header and ten classes, in line with the "10" the count box starts with.
    m_table = new QStandardItemModel(11, 4, this);
    m_grid = new QTableView(classes);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setModel(m_table);
    m_grid->setGeometry(6, 6, 322, 300);
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(0, 40);
    m_grid->setColumnWidth(1, 1400 / 15);
    m_grid->setColumnWidth(2, 1400 / 15);
    m_grid->setColumnWidth(3, 60);
    KeepFixedCellsInView(m_grid);
    m_typing = new GridCellTyping(m_grid);
    // Installed after the typing, so it sees the keys first: the colour column takes no text.
    m_grid->installEventFilter(this);
    // Two filters are needed: key presses reach the table view itself, mouse releases its
    // viewport.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == 3)
            ChooseClassColour(index.row());
    });

    m_number = new QLineEdit(QStringLiteral("10"), classes);
    m_number->setObjectName(QStringLiteral("T_number"));
    m_number->setMaxLength(3);
    m_number->setGeometry(6, 316, 44, 22);
    m_upDn = new UpDown(m_number, QStringLiteral("UpDn_number"), 1, 999, 1, classes);
    m_upDn->setGeometry(50, 316, 18, 22);
    auto* numberLabel = new QLabel(classes);
    numberLabel->setObjectName(QStringLiteral("L_number"));
    numberLabel->setGeometry(76, 318, 200, 20);
    SelectTextOnFocus(m_number);
    connect(m_number, &QLineEdit::editingFinished, this, &F_Aclass::T_number_LostFocus);
    // Enter in the count only sets the rows; it does not end the dialog.
    EnterLeavesTheBox(m_number);
    connect(m_upDn, &UpDown::Stepped, this, &F_Aclass::UpDn_number_Change);

    auto* values = new QGroupBox(calc);
    values->setObjectName(QStringLiteral("Fr_value"));
    values->setGeometry(6, 6, 322, 150);
    // The labels are made without text. Form_Activate fills them by object name, so a name given
    // here must be the one used there.
    const auto box = [](QWidget* parent, const char* label, const char* name, int x, int y,
                         int width, int length) {
        auto* l = new QLabel(parent);
        l->setObjectName(QLatin1String(label));
        l->setGeometry(x, y, 80, 20);
        auto* b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(length);
        b->setGeometry(x + 80, y, width, 22);
        SelectTextOnFocus(b);
        return b;
    };
    m_min = box(values, "L_Min", "T_Min", 8, 20, 100, 15);
    m_max = box(values, "L_Max", "T_Max", 8, 48, 100, 15);
    m_interval = box(values, "L_interval", "T_interval", 8, 76, 100, 15);
    m_multi = box(values, "L_multi", "T_multi", 8, 104, 60, 6);
    m_multi->setText(QStringLiteral("1"));
    auto* calcMinMax = new QPushButton(values);
    calcMinMax->setObjectName(QStringLiteral("C_calcMinMax"));
    calcMinMax->setGeometry(196, 20, 118, 50);
    for (QLineEdit* b : { m_min, m_max, m_interval })
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextSigned(b); });
    // The multiplier has a handler of its own, since its value also decides whether the interval
    // box is enabled.
    connect(m_multi, &QLineEdit::editingFinished, this, &F_Aclass::T_multi_LostFocus);
    connect(calcMinMax, &QPushButton::clicked, this, &F_Aclass::C_calcMinMax_Click);

    auto* colours = new QGroupBox(calc);
    colours->setObjectName(QStringLiteral("Fr_color"));
    colours->setGeometry(6, 162, 322, 80);
    // The start colour goes straight into the button's background, from which ColourOf reads it
    // when classes are built or settings saved.
    const auto swatch
        = [](QWidget* parent, const char* label, const char* name, int x, int y, int32_t colour) {
              auto* l = new QLabel(parent);
              l->setObjectName(QLatin1String(label));
              l->setGeometry(x, y, 40, 20);
              auto* b = new QPushButton(parent);
              b->setObjectName(QLatin1String(name));
              b->setGeometry(x + 42, y, 40, 22);
              platform::SetBackColor(b, platform::ColorFromValue(colour));
              return b;
          };
    m_from = swatch(colours, "L_from", "C_color(0)", 8, 20, 0xFFFF00);
    m_to = swatch(colours, "L_to", "C_color(1)", 8, 48, 0x0000FF);
    m_random = new QCheckBox(colours);
    m_random->setObjectName(QStringLiteral("Ch_random"));
    m_random->setGeometry(130, 20, 180, 22);
    auto* enter = new QPushButton(colours);
    enter->setObjectName(QStringLiteral("C_EnterClass"));
    enter->setGeometry(196, 48, 118, 26);
    connect(m_from, &QPushButton::clicked, this, [this] { ChooseColor(m_from); });
    connect(m_to, &QPushButton::clicked, this, [this] { ChooseColor(m_to); });
    connect(m_random, &QCheckBox::clicked, this, &F_Aclass::Ch_random_Click);
    connect(enter, &QPushButton::clicked, this, &F_Aclass::C_EnterClass_Click);

    m_allTime = new QCheckBox(calc);
    m_allTime->setObjectName(QStringLiteral("Ch_alltime"));
    m_allTime->setChecked(true);
    m_allTime->setGeometry(10, 248, 318, 22);

    m_pitFrame = new QGroupBox(calc);
    m_pitFrame->setObjectName(QStringLiteral("Fr_Selpit"));
    m_pitFrame->setGeometry(6, 276, 322, 56);
    m_pitColour = swatch(m_pitFrame, "L_colorPit", "C_colorPit", 8, 22, 0xC0FFFF);
    m_selPit = new QCheckBox(m_pitFrame);
    m_selPit->setObjectName(QStringLiteral("Ch_SelPit"));
    m_selPit->setChecked(true);
    m_selPit->setGeometry(130, 22, 180, 22);
    connect(m_pitColour, &QPushButton::clicked, this, [this] { ChooseColor(m_pitColour); });
    connect(m_selPit, &QCheckBox::clicked, this, &F_Aclass::Ch_SelPit_Click);

    const auto button = [this](const char* name, int y) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(356, y, 106, 26);
        return b;
    };
    auto* ok = button("C_OK", 30);
    // "OK" is the same in both languages, so it is set once here and has no entry in
    // Form_Activate.
    ok->setText(QStringLiteral("OK"));
    auto* cancel = button("C_cncl", 62);
    SetDefaultButtons(this, ok, cancel);
    auto* load = button("C_load", 94);
    auto* help = button("C_help", 126);
    connect(ok, &QPushButton::clicked, this, &F_Aclass::C_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &F_Aclass::C_cncl_Click);
    connect(load, &QPushButton::clicked, this, &F_Aclass::C_load_Click);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3282); });
}

// The defaults come first and a readable class.am then replaces them. The model folder and the
// file name are joined as they stand, so the folder text has to end with a separator.
void F_Aclass::Form_Load()
{
    m_tab->setCurrentIndex(0);
    m_count = 10;
    SetClassRowCount();
    const bool pit = PitShown();
    // Disabling the frame matters beyond its look: a child of a disabled widget stays unusable in
    // Qt even if Ch_SelPit_Click later enables it, as happens when LoadClasses restores the
    // settings.
    SetEnabledAll(pit,
        std::initializer_list<QWidget*> {
            m_pitFrame, findChild<QLabel*>(QStringLiteral("L_colorPit")), m_pitColour, m_selPit });
    if (m_map)
        LoadClasses(m_map->Links().ModelFolder + "class.am");
    Form_Activate();
}

void F_Aclass::Form_Activate()
{
    const bool en = English();
    // Tries a button first (which includes check boxes), then a label, then a group box, since
    // each takes its text by a different call. A name that matches none of them is passed over.
    const auto set = [this, en](const char* name, const char* english, const char* russian) {
        const QString text = en ? QLatin1String(english) : QString::fromUtf8(russian);
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(name)))
            b->setText(text);
        else if (auto* l = findChild<QLabel*>(QLatin1String(name)))
            l->setText(text);
        else if (auto* g = findChild<QGroupBox*>(QLatin1String(name)))
            g->setTitle(text);
    };
    setWindowTitle(
        en ? QStringLiteral("Classed post map properties") : QStringLiteral("Выделение зон"));
    set("C_cncl", "Cancel", "Отмена");
    set("C_help", "Help...", "Справка...");
    set("C_load", "Load...", "Загрузить...");
    set("L_number", "number of classes", "количество зон");
    set("Fr_value", "Values", "Значения");
    set("L_Min", "Minimum:", "Минимум:");
    set("L_Max", "Maximum:", "Максимум:");
    set("L_interval", "Interval:", "Интервал:");
    set("C_calcMinMax", "Calculate classes", "Рассчитать зоны");
    set("Fr_color", "Color spectrum", "Диапазон цвета");
    set("L_from", "From:", "От:");
    set("L_to", "To:", "До:");
    set("Ch_random", "Random colors", "Случайные цвета");
    set("C_EnterClass", "Enter classes", "Ввести зоны");
    set("L_multi", "multiplier", "множитель");
    set("Ch_alltime", "Apply to all time step", "Применять ко всем временным шагам");
    set("Fr_Selpit", "Pit", "Карьер");
    set("L_colorPit", "Color:", "Цвет:");
    set("Ch_SelPit", "Select", "Отметить");
    m_tab->setTabText(0, en ? QStringLiteral("Classes") : QStringLiteral("Зоны"));
    m_tab->setTabText(1, en ? QStringLiteral("Calculation") : QStringLiteral("Расчет"));
    const QString headers[4] = { en ? QStringLiteral("No") : QStringLiteral("№"),
        en ? QStringLiteral(">= Minimum") : QStringLiteral(">= Минимум"),
        en ? QStringLiteral("< Maximum") : QStringLiteral("< Максимум"),
        en ? QStringLiteral("Color") : QStringLiteral("Цвет") };
    // The view's own headers are hidden, so the column titles are ordinary cells of row 0. setItem
    // deletes the item it replaces, so repeated activation leaves nothing behind.
    for (int c = 0; c < 4; ++c) {
        auto* item = new QStandardItem(headers[c]);
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(0, c, item);
    }
    // The counterpart is ReleaseMainWindow in C_cncl_Click, through which OK, Cancel and the close
    // box all leave.
    HoldMainWindow(this);
}

void F_Aclass::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation too; the test lets only a gain refresh the texts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// A new table model has no items, and item() gives null until one is set, so the cell is made on
// first use. Only the text changes; a background already set stays.
void F_Aclass::SetCell(int row, int column, const QString& text)
{
    QStandardItem* item = m_table->item(row, column);
    if (!item) {
        item = new QStandardItem;
        m_table->setItem(row, column, item);
    }
    item->setText(text);
}

// The count box rules: its clamped value becomes m_count, and the table gets one row more for the
// header. Lowering the count drops the rows beyond it with their contents: going from 10 to 4
// keeps rows 0 to 4, and going back to 10 adds rows 5 to 10 with only their numbers filled in.
void F_Aclass::SetClassRowCount()
{
    m_count = amodel::ClampClassCount(Value(m_number));
    m_table->setRowCount(m_count + 1);
    for (int r = 1; r <= m_count; ++r) {
        SetCell(r, 0, QString::number(r));
        m_table->item(r, 0)->setTextAlignment(Qt::AlignCenter);
        // Every class row gets an item in the colour column, because C_EnterClass_Click,
        // SetSettings and ChooseClassColour use it without a null test.
        if (!m_table->item(r, 3))
            m_table->setItem(r, 3, new QStandardItem);
    }
}

void F_Aclass::UpDn_number_Change() { SetClassRowCount(); }

// The text is put right before the rows are set from it, so the box and the table show the same
// count. C_EnterClass_Click calls this directly, as setText does not emit editingFinished.
void F_Aclass::T_number_LostFocus()
{
    m_number->setText(Q(amodel::ClassCountText(m_number->text().toStdString())));
    SetClassRowCount();
}

// The interval is used only with a multiplier of exactly 1, when C_EnterClass_Click derives the
// class count from it. With any other multiplier the count in its box stands and the interval is
// disabled.
void F_Aclass::T_multi_LostFocus()
{
    ClampTextPositive(m_multi);
    const bool one = Value(m_multi) == 1;
    SetEnabledAll(one,
        std::initializer_list<QWidget*> {
            m_interval, findChild<QLabel*>(QStringLiteral("L_interval")) });
}

// Random colours leave the two end colours without use, so they are disabled together with their
// labels. SetSettings also calls this, because setChecked does not emit clicked.
void F_Aclass::Ch_random_Click()
{
    SetEnabledAll(!m_random->isChecked(),
        std::initializer_list<QWidget*> { findChild<QLabel*>(QStringLiteral("L_from")),
            findChild<QLabel*>(QStringLiteral("L_to")), m_from, m_to });
}

void F_Aclass::Ch_SelPit_Click()
{
    SetEnabledAll(m_selPit->isChecked(),
        std::initializer_list<QWidget*> {
            findChild<QLabel*>(QStringLiteral("L_colorPit")), m_pitColour });
}

// The pit counts as shown when its centre mark exists on the map's plane and is visible. Existence
// is tested first, so ShapeNamed is asked only for a shape that is there.
bool F_Aclass::PitShown() const
{
    if (!m_map)
        return false;
    platform::PictureBox* plane = m_map->Plane();
    return plane->HasControl(QStringLiteral("Sh_PitCenter"))
        && plane->ShapeNamed(QStringLiteral("Sh_PitCenter")).Visible();
}

// Both ends are inclusive and layer 0 counts: a TimeCount of 5 gives 0 to 5, which is six layers.
// For a single step both ends are the layer selected in the grid window; without that window they
// stay 0.
void F_Aclass::SeekTimeLayer(int& first, int& last) const
{
    first = 0;
    last = 0;
    if (m_allTime->isChecked()) {
        last = platform::AppSession().Test.TimeCount;
    } else if (m_map && m_map->GridRunWindow()) {
        first = last = m_map->GridRunWindow()->SelectedLayer();
    }
}

// Turns the table into numbers for ApplyClassColours, one class for each row under the header,
// blank rows included. A cell that never got a background has the brush style NoBrush and gives
// colour 0.
std::vector<amodel::ValueClass> F_Aclass::ReadClassTable() const
{
    std::vector<amodel::ValueClass> classes;
    for (int r = 1; r <= m_count && r < m_table->rowCount(); ++r) {
        const auto text
            = [this, r](int c) { return m_table->index(r, c).data().toString().toStdString(); };
        amodel::ValueClass k;
        k.lower = static_cast<float>(quick::BoxValue(text(1)));
        k.upper = static_cast<float>(quick::BoxValue(text(2)));
        const QStandardItem* cell = m_table->item(r, 3);
        k.colour = cell && cell->background().style() != Qt::NoBrush
            ? platform::ValueOfColor(cell->background().color())
            : 0;
        classes.push_back(k);
    }
    return classes;
}

// Fills the boxes only; the table changes when C_EnterClass_Click is run. The range covers the
// layers SeekTimeLayer gives and the quantity selected in the grid window.
void F_Aclass::C_calcMinMax_Click()
{
    if (!m_map || !m_map->GridFile().IsOpen() || !m_map->GridRunWindow())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    F_Amgrid* grid = m_map->GridRunWindow();
    int first = 0, last = 0;
    SeekTimeLayer(first, last);
    try {
        const amodel::ClassRange range = amodel::ClassValueRange(m_map->GridFile(), grid->GridNx(),
            grid->GridNy(), first, last, grid->HeadSelected(), m_map->Model().InitialHead);
        m_min->setText(SingleText(range.min));
        m_max->setText(SingleText(range.max));
        // The interval splits the range evenly over the present count: 0 to 50 with 10 classes
        // gives 5.
        m_interval->setText(
            SingleText(std::fabs(range.max - range.min) / static_cast<float>(m_count)));
    } catch (const text::FileError&) {
        // A results file shorter than the grid gives no range; the boxes keep their values.
    }
    // Qt stacks override cursors, so each one set must be taken back. The catch above lets control
    // reach this line after a file error as well.
    QApplication::restoreOverrideCursor();
}

// Replaces the bounds and colours in the table from the calculation tab. It turns to the class tab
// first, so that tab is in front even when no count can be derived and the table stays as it was.
void F_Aclass::C_EnterClass_Click()
{
    m_tab->setCurrentIndex(0);
    amodel::ClassSetup setup;
    setup.multiplier = Value(m_multi);
    setup.min = Value(m_min);
    setup.max = Value(m_max);
    setup.interval = Value(m_interval);
    // With a multiplier of 1 the count follows from the range and interval and overwrites the
    // count box. T_number_LostFocus then clamps it and resizes the table.
    if (setup.multiplier == 1) {
        const auto n = amodel::ClassCountFromInterval(setup.min, setup.max, setup.interval);
        if (!n)
            return;
        m_number->setText(QString::number(*n));
        T_number_LostFocus();
    }
    // Read after the resizing above, so it is the count the table really has, not the one typed
    // before.
    setup.count = m_count;
    setup.from = ColourOf(m_from);
    setup.to = ColourOf(m_to);
    setup.random = m_random->isChecked();
    const auto classes = amodel::BuildClasses(setup, amodel::SharedUniform);
    // Class c goes to row c + 1, below the header. The rows must already exist, since the colour
    // item is used without a test.
    for (size_t c = 0; c < classes.size(); ++c) {
        const int r = static_cast<int>(c) + 1;
        SetCell(r, 1, SingleText(classes[c].lower));
        SetCell(r, 2, SingleText(classes[c].upper));
        m_table->item(r, 3)->setBackground(platform::ColorFromValue(classes[c].colour));
    }
    // The last upper bound takes the text of the Maximum box, so rounding in the built bounds
    // cannot shift the end of the range.
    if (!classes.empty())
        SetCell(static_cast<int>(classes.size()), 2, m_max->text());
}

// Borrows the "From" swatch, as ChooseColor works on a button: the cell's colour is put there,
// changed by the user and copied back to the cell. A cell without a colour starts from black. The
// header row and a row of -1 (no cell chosen) are turned away.
void F_Aclass::ChooseClassColour(int row)
{
    if (row < 1 || row > m_count)
        return;
    QStandardItem* cell = m_table->item(row, 3);
    const QColor kept = platform::BackColor(m_from);
    platform::SetBackColor(m_from,
        cell->background().style() != Qt::NoBrush ? cell->background().color() : QColor(Qt::black));
    ChooseColor(m_from);
    const int32_t chosen = amodel::StoredClassColour(ColourOf(m_from));
    cell->setBackground(platform::ColorFromValue(chosen));
    // The swatch is itself a setting that Settings() saves, so its own colour has to come back,
    // and only after the chosen one has been read from it.
    platform::SetBackColor(m_from, kept);
}

// Finds the blocks covered by the pit and gives them the pit colour in layers first to last. The
// outline comes from the lines drawn on the plane if there are at least two, otherwise from the
// pit file in the model folder.
void F_Aclass::MarkPitBlocks(int nx, int ny, int first, int last)
{
    if (!m_map || !m_map->GridRunWindow())
        return;
    platform::PictureBox* plane = m_map->Plane();
    amodel::PitOutline pit;
    const auto edge = [](int k) { return QStringLiteral("Line_pit(%1)").arg(k); };
    if (plane->HasControl(edge(1)) && plane->HasControl(edge(2))) {
        pit.shape = amodel::PitShape::Polygon;
        for (int k = 1; plane->HasControl(edge(k)); ++k) {
            const auto& line = plane->LineNamed(edge(k));
            pit.vertices.push_back(
                { static_cast<float>(line.X1()), static_cast<float>(line.Y1()) });
        }
    } else {
        try {
            const amodel::Pit read = amodel::ReadPitShape(text::ReadTextFile(
                platform::ResolveFile(m_map->Links().ModelFolder, amodel::files::PitShape)));
            // The map's current pit state, where there is one, decides the kind over the file;
            // size and centre come from the file in either case.
            const int kind = m_map->PitState() ? m_map->PitState()->Kind : read.Kind;
            pit.shape = kind == 0 ? amodel::PitShape::Circle
                : kind == 1       ? amodel::PitShape::Square
                                  : amodel::PitShape::Other;
            // The outline is held as a half size about the centre: a Size of 100 becomes 50.
            pit.half = static_cast<float>(read.Size) / 2;
            pit.xc = static_cast<float>(read.X);
            pit.yc = static_cast<float>(read.Y);
        } catch (const text::FileError&) {
            return; // no outline to mark
        }
    }
    F_Amgrid* grid = m_map->GridRunWindow();
    double x0 = 0, y0 = 0;
    m_map->X0_Y0(x0, y0);
    const auto blocks = amodel::PitBlocks(pit, nx, ny, grid->BlockDx(), grid->BlockDy(),
        static_cast<float>(x0), static_cast<float>(y0));
    // The amodel qualifier is needed: without it the name would find this member function instead.
    amodel::MarkPitBlocks(m_map->GridFile(), nx, ny, first, last, blocks,
        static_cast<uint32_t>(ColourOf(m_pitColour)));
}

// Writes the colours into the map's results file and redraws. With no open file or no grid window
// it does nothing, and C_OK_Click still saves the settings.
void F_Aclass::ApplyClasses()
{
    if (!m_map || !m_map->GridFile().IsOpen() || !m_map->GridRunWindow())
        return;
    F_Amgrid* grid = m_map->GridRunWindow();
    const int nx = grid->GridNx(), ny = grid->GridNy();
    int first = 0, last = 0;
    SeekTimeLayer(first, last);
    try {
        amodel::ApplyClassColours(m_map->GridFile(), nx, ny, first, last, ReadClassTable(),
            grid->HeadSelected(), m_map->Model().InitialHead);
        // The pit comes after the classes because both colour the same blocks: in the other order
        // the class colours would cover it. PitShown is asked again here, as the check box can be
        // ticked while no pit is on the map.
        if (m_selPit->isChecked() && PitShown())
            MarkPitBlocks(nx, ny, first, last);
    } catch (const text::FileError&) {
        // The classes are colours only: a file that cannot be written keeps its colours.
    }
    m_map->redraw();
}

// Numbers are taken as the text in their boxes, not as parsed values, so what was typed is kept.
// An uncoloured cell gives 0, the same value ReadClassTable uses for it.
amodel::ClassSettings F_Aclass::Settings() const
{
    amodel::ClassSettings s;
    s.count = m_number->text().toStdString();
    for (int r = 1; r < m_table->rowCount(); ++r) {
        amodel::ClassRowText row;
        row.lower = m_table->index(r, 1).data().toString().toStdString();
        row.upper = m_table->index(r, 2).data().toString().toStdString();
        const QStandardItem* cell = m_table->item(r, 3);
        row.colour = cell && cell->background().style() != Qt::NoBrush
            ? platform::ValueOfColor(cell->background().color())
            : 0;
        s.rows.push_back(row);
    }
    s.min = m_min->text().toStdString();
    s.max = m_max->text().toStdString();
    s.interval = m_interval->text().toStdString();
    s.multiplier = m_multi->text().toStdString();
    s.allTimes = m_allTime->isChecked();
    s.from = ColourOf(m_from);
    s.to = ColourOf(m_to);
    s.random = m_random->isChecked();
    s.selectPit = m_selPit->isChecked();
    s.pitColour = ColourOf(m_pitColour);
    return s;
}

// The count goes first, since it makes the rows the loop fills. Stored rows beyond it are left
// out: a count of 3 with five stored rows fills rows 1 to 3.
void F_Aclass::SetSettings(const amodel::ClassSettings& s)
{
    m_number->setText(Q(s.count));
    SetClassRowCount();
    for (size_t c = 0; c < s.rows.size() && static_cast<int>(c) < m_count; ++c) {
        const int r = static_cast<int>(c) + 1;
        SetCell(r, 1, Q(s.rows[c].lower));
        SetCell(r, 2, Q(s.rows[c].upper));
        m_table->item(r, 3)->setBackground(platform::ColorFromValue(s.rows[c].colour));
    }
    m_min->setText(Q(s.min));
    m_max->setText(Q(s.max));
    m_interval->setText(Q(s.interval));
    m_multi->setText(Q(s.multiplier));
    // Setting a text or a check mark from code emits neither editingFinished nor clicked, so this
    // handler and the two below are called by hand to enable or disable what depends on them.
    T_multi_LostFocus();
    m_allTime->setChecked(s.allTimes);
    platform::SetBackColor(m_from, platform::ColorFromValue(s.from));
    platform::SetBackColor(m_to, platform::ColorFromValue(s.to));
    m_random->setChecked(s.random);
    Ch_random_Click();
    m_selPit->setChecked(s.selectPit);
    platform::SetBackColor(m_pitColour, platform::ColorFromValue(s.pitColour));
    Ch_SelPit_Click();
}

// A missing file is an ordinary case and changes nothing. SetSettings runs only after the file has
// been read and parsed, so a failure in either leaves every control as it was.
void F_Aclass::LoadClasses(const std::string& path)
{
    if (!platform::FileExists(path))
        return;
    try {
        SetSettings(amodel::ReadClassFile(text::ReadTextFile(path), path, Settings()));
    } catch (const text::FileError&) {
        // A file that cannot be read leaves the dialog as it was; the dialog shows no message.
    }
}

// A failed write is reported, unlike a failed read, because the settings would otherwise be lost
// without notice. The dialog still closes afterwards, as C_OK_Click goes on.
void F_Aclass::SaveClasses()
{
    if (!m_map)
        return;
    try {
        platform::WriteFileAtomic(
            m_map->Links().ModelFolder + "class.am", amodel::ClassFileText(Settings()));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Classed post map properties", "Выделение зон" }, platform::MessageIcon::Error);
    }
}

// Fills the dialog only; the map takes the loaded classes with OK, which saves them to class.am in
// the model's own folder, not to the file chosen here.
void F_Aclass::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load file", "Загрузить файл" };
    request.Filter = { "class.am|class.am", "class.am|class.am" };
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    LoadClasses(chosen->Path);
}

void F_Aclass::C_OK_Click()
{
    // ApplyClasses and SaveClasses handle file errors themselves, so such an error does not skip
    // the restoring of the cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyClasses();
    SaveClasses();
    QApplication::restoreOverrideCursor();
    // As Cancel: the map has the keys again on its plane, which takes the arrows (the focus on
    // the map's window itself would leave them to nothing).
    C_cncl_Click();
}

// Hides without undoing anything: edits made before Cancel are there at the next opening, though
// neither applied to the map nor saved.
void F_Aclass::C_cncl_Click()
{
    hide();
    ReleaseMainWindow(this);
    if (m_map)
        m_map->Plane()->setFocus();
}

void F_Aclass::closeEvent(QCloseEvent* event)
{
    // The close box keeps the dialog and its settings, as Cancel does, and never leaves the main
    // window disabled.
    event->ignore();
    C_cncl_Click();
}

// Keeps text out of the colour column and handles the right button. Returning true ends the event
// here, before the cell typing sees it; false passes it on.
bool F_Aclass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && m_grid->currentIndex().column() == 3) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter chooses the colour, as a double click does, and is done with there.
            ChooseClassColour(m_grid->currentIndex().row());
            return true;
        }
        // The colour column takes no typing. Escape, Tab and the arrows (and the window's Ctrl
        // and Alt keys) go on as from any other cell.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return true;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // The text is split into whole code points, so a character outside the 16-bit range is
        // judged as one and not as two halves.
        const QList<uint> typed = key->text().toUcs4();
        return std::any_of(typed.begin(), typed.end(), [](uint c) { return IsTypedCharacter(c); });
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The header is not a class, so 11 table rows put "10" in the count box, from which
        // SetClassRowCount then sets m_count.
        m_number->setText(QString::number(m_table->rowCount() - 1));
        SetClassRowCount();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
