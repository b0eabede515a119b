/*
 * Runs the contour-line dialog of a model window: the table of levels, the value range, the line
 * attributes and the counts of the lattice and the grid. Closing it merely hides it, so the
 * settings last as long as the dialog. StartPipeline copies what a calculation needs and gives it
 * to a worker thread, which writes the point values to a file, runs the kriging and posts its
 * outcome to PipelineFinished in the interface thread. There the grid is read and, if asked for,
 * the lines are drawn. m_levels holds the levels and m_grid displays them, so an edit changes
 * m_levels first and then redraws the row.
 */
#include "f_aisoln.h"

#include "app/arealmodel/classmap.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridcell.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The lowest byte is red, then green, then blue: 255 is pure red. ToLong is the inverse: red 255,
// green 128 and blue 0 give 255 + 32768 = 33023. Transparency is not kept.
QColor FromLong(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t ToLong(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

bool English() { return platform::AppSession().IsEnglish; }

QString Indexed(const char* name, int i)
{
    // Gives names such as "Op_param(0)", by which SetCaptions finds the control again.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

const platform::Bilingual Title { "Groundwater potentiometric map", "Построение изолиний" };

// A box with its caption and, where it has one, its up-down buttons stepping it within
// min..max.
QLineEdit* Box(QGridLayout* layout, int row, const char* labelName, const char* boxName,
    const QString& text, UpDown** upDn = nullptr, const char* upDnName = nullptr, int min = 0,
    int max = 0)
{
    // The label stays empty here; SetCaptions finds it by its object name and writes the text.
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(labelName));
    auto* box = new QLineEdit(text);
    box->setObjectName(QLatin1String(boxName));
    layout->addWidget(label, row, 0);
    layout->addWidget(box, row, 1);
    // The up-down buttons are made just for a caller that passes a place for their pointer;
    // without one the name and the limits are ignored.
    if (upDn) {
        auto* upDown = new UpDown(box, QLatin1String(upDnName), min, max);
        upDown->setFixedWidth(20);
        layout->addWidget(upDown, row, 2);
        *upDn = upDown;
    }
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Making and loading

F_aIsoln* F_aIsoln::Open(F_amodel* map)
{
    // A dialog made before comes back with its settings, and Form_Load runs for a new one alone.
    // Neither path shows the dialog, and map must not be null here.
    if (F_aIsoln* open = map->ContourDialog())
        return open;
    auto* dialog = new F_aIsoln(map);
    map->SetContourDialog(dialog);
    dialog->Form_Load();
    return dialog;
}

void F_aIsoln::ShowWithTheKeys()
{
    ForgetTheControlLeftOn(this);
    show();
    raise();
    platform::ActivateWindow(this);
}

// The window of the map becomes the parent, so the dialog is destroyed along with it.
F_aIsoln::F_aIsoln(F_amodel* map)
    : QWidget(map ? map->window() : nullptr, Qt::Tool)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_aIsoln"));
    BuildControls();
}

// The worker holds this pointer, so it must have ended before the members go. The destructor of
// std::jthread would not do: it signals the thread's own token, while the calculation watches
// m_stop.
F_aIsoln::~F_aIsoln() { StopPipeline(); }

void F_aIsoln::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    m_tab = new QTabWidget;
    m_tab->setObjectName(QStringLiteral("SSTab"));
    top->addWidget(m_tab);

    // Tab 0: the level table.
    auto* lines = new QWidget;
    auto* linesLayout = new QGridLayout(lines);
    auto* numberRow = new QGridLayout;
    m_number = Box(numberRow, 0, "L_number", "T_number", QStringLiteral("10"), &m_numberUpDn,
        "UpDn_number", 1, amodel::MaxLevelCount);
    linesLayout->addLayout(numberRow, 0, 0, 1, 3);
    m_grid = new QTableWidget(1, 5);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    // The table's own editors stay off: eventFilter takes the keys and changes m_levels, from
    // which the cells are written.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Divided by 15 below, in whole numbers: 600 gives 40 pixels, 1400 gives 93.
    const int widths[] = { 600, 1400, 900, 900, 600 };
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[c] / 15);
    m_grid->setMinimumSize(300, 220);
    KeepACurrentCell(m_grid);
    KeepFixedCellsInView(m_grid);
    linesLayout->addWidget(m_grid, 1, 0, 1, 3);
    int col = 0;
    for (const char* name : { "C_clear", "C_Line_insert", "C_Line_del" }) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        linesLayout->addWidget(b, 2, col++);
    }
    m_tab->addTab(lines, QString());

    // Tab 1: the values and the attributes.
    auto* values = new QWidget;
    auto* valuesLayout = new QGridLayout(values);
    auto* range = new QGroupBox;
    range->setObjectName(QStringLiteral("Fr_value"));
    auto* rangeLayout = new QGridLayout(range);
    m_min = Box(rangeLayout, 0, "L_Min", "T_Min", {});
    m_max = Box(rangeLayout, 1, "L_Max", "T_Max", {});
    m_interval = Box(rangeLayout, 2, "L_interval", "T_interval", {});
    valuesLayout->addWidget(range, 0, 0);
    auto* calc = new QGroupBox;
    calc->setObjectName(QStringLiteral("Fr_calc"));
    auto* calcLayout = new QGridLayout(calc);
    for (int i = 0; i < 2; ++i) {
        m_param[i] = new QRadioButton;
        m_param[i]->setObjectName(Indexed("Op_param", i));
        calcLayout->addWidget(m_param[i], i, 0, 1, 2);
    }
    // Button 0 is the head and button 1 the drawdown, which is the choice until Form_Activate
    // finds the zone panel visible.
    m_param[1]->setChecked(true);
    m_time = Box(calcLayout, 2, "L_time", "T_time", {});
    m_timeLabel = calc->findChild<QLabel*>(QStringLiteral("L_time"));
    auto* calcButton = new QPushButton;
    calcButton->setObjectName(QStringLiteral("C_calcMinMax"));
    calcLayout->addWidget(calcButton, 3, 0, 1, 2);
    valuesLayout->addWidget(calc, 1, 0);
    auto* attrs = new QGroupBox;
    attrs->setObjectName(QStringLiteral("Fr_color"));
    auto* attrsLayout = new QGridLayout(attrs);
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(i == 0 ? "L_from" : "L_to"));
        m_color[i] = new QPushButton;
        m_color[i]->setObjectName(Indexed("C_color", i));
        m_color[i]->setFixedSize(40, 20);
        // The colour buttons have no clicked handler. The filter takes the mouse press instead,
        // because it needs to know whether Shift was held.
        m_color[i]->installEventFilter(this);
        attrsLayout->addWidget(label, i, 0);
        attrsLayout->addWidget(m_color[i], i, 1);
    }
    m_random = new QCheckBox;
    m_random->setObjectName(QStringLiteral("Ch_random"));
    attrsLayout->addWidget(m_random, 2, 0, 1, 3);
    // Passing its address is what makes Box build the buttons. The pointer itself is overwritten
    // by the next box and not used; only the buttons of the level count are kept, for their
    // Stepped signal.
    UpDown* upDown = nullptr;
    m_lw = Box(attrsLayout, 3, "L_Lw", "T_Lw", QStringLiteral("2"), &upDown, "UpDn_Lw", 1, 99);
    m_skip = Box(
        attrsLayout, 4, "L_Skip", "T_Skip", QStringLiteral("100"), &upDown, "UpDn_Skip", 0, 999);
    m_digit = Box(
        attrsLayout, 5, "L_Digit", "T_Digit", QStringLiteral("2"), &upDown, "UpDn_Digit", 0, 7);
    m_indent = Box(attrsLayout, 6, "L_Indent", "T_Indent", QStringLiteral("10"), &upDown,
        "UpDn_Indent", 1, 50);
    for (const char* name : { "C_font", "C_EnterClass" }) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        // The third character tells the two names apart: "C_font" goes to row 7, "C_EnterClass" to
        // row 8.
        attrsLayout->addWidget(b, name[2] == 'f' ? 7 : 8, 0, 1, 3);
    }
    valuesLayout->addWidget(attrs, 0, 1, 2, 1);
    m_tab->addTab(values, QString());

    // Tab 2: the lattice and the grid.
    auto* points = new QWidget;
    auto* pointsLayout = new QGridLayout(points);
    const auto frame = [&](const char* name, int row, int column) {
        auto* f = new QGroupBox;
        f->setObjectName(QLatin1String(name));
        auto* l = new QGridLayout(f);
        pointsLayout->addWidget(f, row, column);
        return l;
    };
    QGridLayout* size = frame("Fr_ModelSize", 0, 0);
    m_xx = Box(size, 0, "L_xx", "T_xx", {});
    m_yy = Box(size, 1, "L_yy", "T_yy", {});
    QGridLayout* lattice = frame("Fr_Grid", 0, 1);
    m_nx = Box(lattice, 0, "L_nx", "T_nx", QStringLiteral("21"));
    m_ny = Box(lattice, 1, "L_ny", "T_ny", QStringLiteral("21"));
    QGridLayout* block = frame("Fr_BlockSize", 1, 0);
    m_dx = Box(block, 0, "L_dx", "T_dx", {});
    m_dy = Box(block, 1, "L_dy", "T_dy", {});
    QGridLayout* grid = frame("Fr_GridG", 1, 1);
    m_nxG = Box(grid, 0, "L_nxG", "T_nxG", QStringLiteral("51"));
    m_nyG = Box(grid, 1, "L_nyG", "T_nyG", QStringLiteral("51"));
    // These four are results: the sizes come from the map, the intervals from size and count, so
    // typing into them is barred.
    for (QLineEdit* b : { m_xx, m_yy, m_dx, m_dy })
        b->setReadOnly(true);
    auto* newcalc = new QPushButton;
    newcalc->setObjectName(QStringLiteral("C_newcalc"));
    pointsLayout->addWidget(newcalc, 2, 0, 1, 2);
    m_tab->addTab(points, QString());

    // The button row, and the progress bar that takes its place during a computation.
    auto* row = new QHBoxLayout;
    m_ok = new QPushButton;
    m_ok->setObjectName(QStringLiteral("C_OK"));
    m_apply = new QPushButton;
    m_apply->setObjectName(QStringLiteral("C_apply"));
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("C_cncl"));
    m_help = new QPushButton;
    m_help->setObjectName(QStringLiteral("C_help"));
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("PrBar"));
    m_bar->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*> { m_ok, m_apply, m_cancel, m_help, m_bar })
        row->addWidget(w);
    top->addLayout(row);

    // Finds a button by the object name given above. The names in the connections below must match
    // exactly, since an unknown one gives a null pointer.
    const auto button
        = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    connect(m_ok, &QPushButton::clicked, this, &F_aIsoln::C_OK_Click);
    connect(m_apply, &QPushButton::clicked, this, &F_aIsoln::C_apply_Click);
    connect(m_cancel, &QPushButton::clicked, this, &F_aIsoln::C_cncl_Click);
    connect(m_help, &QPushButton::clicked, this, &F_aIsoln::C_help_Click);
    // Escape hides the dialog as Cancel does; while a run hides Cancel it stops the run instead.
    SetDefaultButtons(this, nullptr, m_cancel);
    connect(button("C_clear"), &QPushButton::clicked, this, &F_aIsoln::C_clear_Click);
    connect(button("C_Line_insert"), &QPushButton::clicked, this, &F_aIsoln::C_Line_insert_Click);
    connect(button("C_Line_del"), &QPushButton::clicked, this, &F_aIsoln::C_Line_del_Click);
    connect(button("C_calcMinMax"), &QPushButton::clicked, this, &F_aIsoln::C_calcMinMax_Click);
    connect(newcalc, &QPushButton::clicked, this, &F_aIsoln::C_newcalc_Click);
    connect(button("C_EnterClass"), &QPushButton::clicked, this, &F_aIsoln::C_EnterClass_Click);
    connect(button("C_font"), &QPushButton::clicked, this, &F_aIsoln::C_font_Click);
    connect(m_random, &QCheckBox::clicked, this, &F_aIsoln::Ch_random_Click);
    connect(m_tab, &QTabWidget::currentChanged, this, &F_aIsoln::SSTab_Click);
    // Enter takes the new count over without leaving the box; leaving it reaches the same method
    // through eventFilter.
    connect(m_number, &QLineEdit::returnPressed, this, &F_aIsoln::T_number_LostFocus);
    connect(m_numberUpDn, &UpDown::Stepped, this, &F_aIsoln::UpDn_number_Change);

    // The counts: held within 1..150 while typing, at least 2 on leaving; the lattice counts
    // keep their intervals in step.
    const auto lengthOf = [](QLineEdit* box) { return text::TypedNumber(S(box->text())); };
    const auto count = [this, lengthOf](QLineEdit* box, QLineEdit* interval, QLineEdit* length) {
        connect(box, &QLineEdit::textChanged, this, [box, interval, length, lengthOf] {
            const QString checked = Q(amodel::MapCountWhileTyping(S(box->text())));
            // Writing the corrected text back emits textChanged again. That nested call updates
            // the interval, so the outer one returns. It ends because a text that is already
            // correct has to come back unchanged from the check.
            if (checked != box->text()) {
                box->setText(checked);
                return;
            }
            if (interval)
                interval->setText(Q(amodel::LatticeIntervalText(
                    lengthOf(length), static_cast<int>(text::TypedNumber(S(checked))))));
        });
        box->installEventFilter(this);
    };
    count(m_nx, m_dx, m_xx);
    count(m_ny, m_dy, m_yy);
    // The grid counts have no interval box; with a null interval the length is not read either.
    count(m_nxG, nullptr, nullptr);
    count(m_nyG, nullptr, nullptr);
    for (QLineEdit* b : { m_min, m_max, m_interval })
        ClampOnLeave(b, ClampKind::Signed);
    // Watched for the check that eventFilter makes when the focus leaves them; the time box also
    // for clicks with Shift or Ctrl.
    for (QLineEdit* b : { m_lw, m_skip, m_digit, m_indent, m_number, m_time })
        b->installEventFilter(this);
    SelectTextOnFocusAll(this);

    // The collected text belongs to the cell being typed in. Without clearing it, the first key in
    // the next cell would be added to the text of the previous one.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { m_cellEditText.clear(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &F_aIsoln::MSFGrid_DblClick);
    m_grid->installEventFilter(this);
}

void F_aIsoln::Form_Load()
{
    OpenModalForm(this);
    m_tab->setCurrentIndex(0);
    // These colours stand when there is no map to load options for; otherwise LoadIsolineOptions
    // replaces them a few lines on.
    SetButtonColour(0, amodel::DefaultLevelColour);
    SetButtonColour(1, amodel::DefaultLevelColour);
    // Ten lines agree with the text "10" that BuildControls puts into the count box;
    // RebuildLevelTable reads the count from there.
    m_lineCount = 10;
    m_levels.assign(10, {});
    RebuildLevelTable(1);
    LoadIsolineOptions();
    // Uses m_colours[0] for the label colour and so has to come after LoadIsolineOptions, which
    // sets it.
    DefaultLabelFont();
    Form_Activate();
    NumberLineGSLIB();
}

void F_aIsoln::SetCaptions()
{
    const bool en = English();
    const auto set = [this, en](const char* name, const char* english, const char* russian) {
        const QString text = QString::fromUtf8(en ? english : russian);
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        SetControlCaption(w, text);
    };
    setWindowTitle(QString::fromUtf8(en ? Title.English.c_str() : Title.Russian.c_str()));
    // Object name, English text, Russian text. A name has to match one given in BuildControls, or
    // findChild finds no control for it.
    const char* captions[][3] = { { "C_OK", "OK", "OK" }, { "C_apply", "Apply", "Применить" },
        { "C_cncl", "Cancel", "Отмена" }, { "C_help", "Help...", "Справка..." },
        { "L_number", "Number", "Всего" }, { "C_clear", "Clear", "Очистить" },
        { "C_Line_insert", "Insert", "Вставить" }, { "C_Line_del", "Delete", "Удалить" },
        { "Fr_value", "Values", "Значения" }, { "L_Min", "Minimum:", "Минимум:" },
        { "L_Max", "Maximum:", "Максимум:" }, { "L_interval", "Interval:", "Интервал:" },
        { "Fr_calc", "Recalculation", "Пересчет" }, { "Op_param(0)", "Head", "Напор" },
        { "Op_param(1)", "Drawdown", "Понижение" }, { "L_time", "Time, day", "Время, сут" },
        { "C_calcMinMax", "Calculate values", "Рассчитать значения" },
        { "Fr_color", "Attributes", "Атрибуты" }, { "L_from", "From:", "От:" },
        { "L_to", "To:", "До:" }, { "Ch_random", "Random colors", "Случайные цвета" },
        { "L_Lw", "Line width", "Толщина" }, { "L_Skip", "Skip label", "Пропуск" },
        { "L_Digit", "Decimal digits", "Число знаков" }, { "L_Indent", "Intend", "Отступ" },
        { "C_font", "Font...", "Шрифт..." }, { "C_EnterClass", "Enter lines", "Задать линии" },
        { "Fr_ModelSize", "Model size, m", "Размер модели, м" }, { "L_xx", "Length", "Длина" },
        { "L_yy", "Width", "Ширина" }, { "Fr_Grid", "Virtual wells", "Количество точек" },
        { "L_nx", "X-direction", "по оси X" }, { "L_ny", "Y-direction", "по оси Y" },
        { "Fr_BlockSize", "Virtual well interval, m", "Размер блоков, м" }, { "L_dx", "dx", "dx" },
        { "L_dy", "dy", "dy" },
        { "Fr_GridG", "Number of grid lines for interpolation", "Количество линий сетки" },
        { "L_nxG", "X-direction", "по оси X" }, { "L_nyG", "Y-direction", "по оси Y" },
        { "C_newcalc", "Interpolation", "Расчет" } };
    for (const auto& c : captions)
        set(c[0], c[1], c[2]);
    const char* tabs[][2]
        = { { "Contours", "Линии" }, { "Values", "Значения" }, { "Interpolation", "Точки" } };
    for (int i = 0; i < 3; ++i)
        m_tab->setTabText(i, QString::fromUtf8(tabs[i][en ? 0 : 1]));
    const char* headers[][2] = { { "No", "№" }, { "Value", "Значение" }, { "Label", "Метка" },
        { "Width", "Толщина" }, { "Color", "Цвет" } };
    for (int c = 0; c < 5; ++c) {
        // A fresh item replaces the heading of the former language, and the table deletes the old
        // one. The flags leave it enabled but not selectable.
        auto* item = new QTableWidgetItem(QString::fromUtf8(headers[c][en ? 0 : 1]));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(0, c, item);
    }
}

void F_aIsoln::Form_Activate()
{
    SetCaptions();
    if (m_map) {
        // While the zone panel is visible, the dialog is tied to the head at the last time of the
        // test: the time box and the drawdown button are disabled. Otherwise the time is taken
        // from the map's own box.
        const bool zone = m_map->ZonePanel() && m_map->ZonePanel()->isVisible();
        if (zone) {
            const Session& s = platform::AppSession();
            const int n = s.Test.TimeCount;
            // Reads the last time only if the count lies inside the array. With 12 times in an
            // array that reaches 20 this is Times(12); with a count of 0 the box shows 0.
            m_time->setText(Q(text::GeneralNumberText(
                n >= 1 && n <= s.Test.Times.Upper() ? s.Test.Times(n) : 0.0f)));
            m_param[0]->setChecked(true);
        } else {
            m_time->setText(m_map->TimeBox()->text());
        }
        for (QWidget* w : std::initializer_list<QWidget*> { m_time, m_timeLabel, m_param[1] })
            w->setEnabled(!zone);
    }
    // Form_Load comes through here before the dialog is shown. The main window is held once the
    // dialog is visible, and C_cncl_Click releases it.
    if (isVisible())
        HoldMainWindow(this);
}

void F_aIsoln::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void F_aIsoln::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void F_aIsoln::closeEvent(QCloseEvent* event)
{
    // The title bar hides the dialog as Cancel does, so the main window is always enabled again
    // and the settings stay.
    event->ignore();
    C_cncl_Click();
}

void F_aIsoln::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && Running()) {
        // The request returns at once, without waiting. The worker ends on its own and its report
        // brings PipelineFinished, which puts the buttons back.
        m_stop.request_stop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The counts and the range

void F_aIsoln::NumberLineGSLIB()
{
    // Without a map both stay 0, and the default counts are worked out from zeros.
    double length = 0, width = 0;
    if (m_map)
        m_map->XX_YY(length, width);
    const amodel::MapCounts c = amodel::DefaultMapCounts(length, width);
    // The lengths go in before the lattice counts, because a changed count makes its textChanged
    // handler work out the interval from the length box. The intervals written last then replace
    // those texts.
    m_xx->setText(Q(c.Length));
    m_yy->setText(Q(c.Width));
    m_nx->setText(Q(c.Nx));
    m_ny->setText(Q(c.Ny));
    m_nxG->setText(Q(c.NxG));
    m_nyG->setText(Q(c.NyG));
    m_dx->setText(Q(c.Dx));
    m_dy->setText(Q(c.Dy));
}

int F_aIsoln::GridNx() const { return amodel::MapCountOf(S(m_nxG->text())); }
int F_aIsoln::GridNy() const { return amodel::MapCountOf(S(m_nyG->text())); }
int F_aIsoln::LatticeNx() const { return amodel::MapCountOf(S(m_nx->text())); }
int F_aIsoln::LatticeNy() const { return amodel::MapCountOf(S(m_ny->text())); }
bool F_aIsoln::HeadSelected() const { return m_param[0]->isChecked(); }
bool F_aIsoln::RangeEmpty() const { return m_min->text().isEmpty(); }

int F_aIsoln::LabelDigits() const
{
    // The number is rounded and limited while still a double, so that a huge entry cannot overflow
    // the int: 9 gives 7, -1 gives 0, and 2.5 gives 2 with the usual rounding of halves to even.
    const double d = std::nearbyint(text::TypedNumber(S(m_digit->text())));
    return static_cast<int>(std::clamp(d, 0.0, 7.0));
}

double F_aIsoln::LabelIndentPercent() const { return text::TypedNumber(S(m_indent->text())); }

std::vector<amodel::Level> F_aIsoln::Levels() const
{
    return amodel::LevelsOf(m_levels, amodel::LineCountOf(S(m_number->text())));
}

void F_aIsoln::FillRange(const amodel::KrigingGrid& grid)
{
    // The map window is recorded on every call, even when the texts below are left alone.
    if (m_map) {
        amodel::MapWindow w;
        m_map->X12_Y12(w.X1, w.Y1, w.X2, w.Y2);
        m_rangeWindow = w;
    }
    // A minimum already there means that the range stands, and maximum and interval are not looked
    // at. Whoever wants new values clears the minimum first.
    if (!m_min->text().isEmpty())
        return;
    const amodel::RangeTexts r
        = amodel::ValueRangeTexts(grid.ZMin, grid.ZMax, amodel::LineCountOf(S(m_number->text())));
    m_min->setText(Q(r.Min));
    m_max->setText(Q(r.Max));
    m_interval->setText(Q(r.Interval));
}

void F_aIsoln::ResetRange()
{
    // Clearing the minimum is enough for the next FillRange to replace all three texts.
    m_min->clear();
    m_tab->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------------
// The commands

void F_aIsoln::SSTab_Click(int index)
{
    // Page 2, with the lattice and the grid, has its own command, C_newcalc; OK and Apply work
    // again as soon as another page is chosen.
    SetEnabledAll(index != 2, std::initializer_list<QWidget*> { m_ok, m_apply });
}

void F_aIsoln::C_help_Click() { ShowHelpTopic(this, 3245); }

void F_aIsoln::C_apply_Click()
{
    if (Running() || !m_map)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed save shows its message and returns normally, so the lines are still drawn.
    SaveIsolineOptions();
    m_map->DrawIsolines();
    if (m_map->ZonePanel() && m_map->ZonePanel()->isVisible())
        m_map->DrawArrow_from();
    QApplication::restoreOverrideCursor();
    setFocus();
}

void F_aIsoln::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

void F_aIsoln::C_cncl_Click()
{
    // Comes before hiding, so that a run cannot finish and draw its lines after the dialog was
    // dismissed.
    StopPipeline();
    hide();
    ReleaseMainWindow(this);
    if (m_map)
        m_map->Plane()->setFocus();
}

void F_aIsoln::C_clear_Click()
{
    if (m_map)
        m_map->Redraw_from();
    setFocus();
}

void F_aIsoln::C_calcMinMax_Click()
{
    if (Running() || !m_map)
        return;
    // An empty minimum lets FillRange accept the range of the new calculation; otherwise the old
    // values would stay.
    m_min->clear();
    // The time has to reach the map first, since StartPipeline asks the map for it and does not
    // read m_time.
    m_map->TimeBox()->setText(m_time->text());
    // Computes the points and the grid but draws nothing; the lines wait for Apply or OK.
    StartPipeline(true, true, false);
}

void F_aIsoln::C_newcalc_Click()
{
    C_calcMinMax_Click();
    // C_calcMinMax_Click has merely started the run, so the page with the range appears while the
    // worker is still busy.
    m_tab->setCurrentIndex(1);
}

void F_aIsoln::SetButtonsVisible(bool visible)
{
    SetVisibleAll(visible, std::initializer_list<QWidget*> { m_ok, m_cancel, m_apply, m_help });
    m_bar->setVisible(!visible);
}

void F_aIsoln::StartPipeline(
    bool lattice, bool krige, bool draw, std::optional<std::vector<amodel::IsolinePoint>> points)
{
    if (Running() || !m_map)
        return;
    // The session is copied, and the worker gets its own copy of the model too, so edits in the
    // interface during a run cannot change data it is reading.
    Session session = platform::AppSession();
    const amodel::PointModel model = m_map->PointSnapshot();
    amodel::MapWindow w;
    m_map->X12_Y12(w.X1, w.Y1, w.X2, w.Y2);
    amodel::IsolineJob job;
    // Without this step the job stays empty and no point file is written; the worker goes straight
    // to the kriging if that was asked for.
    if (lattice) {
        // Points handed in by the caller take the place of the lattice that the window and the
        // count boxes would give.
        job.Points = points ? std::move(*points)
                            : amodel::IsolinePoints(model, w, LatticeNx(), LatticeNy());
        const bool zone = m_map->ZonePanel() && m_map->ZonePanel()->isVisible();
        // The condition covers both tests: a visible zone panel gives mode 1 whatever button is
        // chosen, and without it drawdown gives 1 and head gives 2.
        job.Mode = zone || m_param[1]->isChecked() ? 1 : 2;
        job.Time = m_map->ContourTime();
        if (zone) {
            m_map->PrepareRegionalFlow();
            // One head per point in the order of job.Points, as both lists go side by side into
            // the file text. They are fetched here because the worker does not touch the map.
            for (const amodel::IsolinePoint& p : job.Points)
                job.RegionalHeads.push_back(m_map->RegionalHeadAt(p.X, p.Y));
        }
    }
    // A stop once requested cannot be taken back, so each run gets a new source; with the old one,
    // a run after a stopped one would end at once.
    m_stop = std::stop_source();
    const ArealModelLinks& links = m_map->Links();
    amodel::KrigingRun run;
    run.AppFolder = links.AppFolder;
    run.ResourceFolder = links.ResourceFolder;
    run.NxG = GridNx();
    run.NyG = GridNy();
    run.Window = w;
    run.Stop = m_stop.get_token();

    SetButtonsVisible(false);
    // At least 1, because a range of 0 to 0 would show a busy indicator instead of progress.
    m_bar->setRange(0, static_cast<int>(std::max<size_t>(job.Points.size(), 1)));
    m_bar->setValue(0);
    setCursor(Qt::BusyCursor);
    const std::stop_token stop = m_stop.get_token();
    // The data is captured by value, and this serves for posting calls to the interface thread.
    // The thread's own token stays unnamed and unused; stopping goes through m_stop.
    m_worker = std::jthread([this, session = std::move(session), model, job = std::move(job), run,
                                stop, lattice, krige, draw](std::stop_token) {
        std::string english, russian;
        bool stopped = false;
        try {
            if (lattice) {
                amodel::IsolineRunOptions o;
                // hardware_concurrency may return 0 when the number is unknown; one thread is then
                // used.
                o.Threads = std::max(1u, std::thread::hardware_concurrency());
                o.Stop = stop;
                o.Progress = [this](size_t done, size_t) {
                    // Widgets may be touched in the interface thread alone, so the report is
                    // queued for it. Queuing does not wait, which also keeps the worker from
                    // blocking while StopPipeline joins it.
                    QMetaObject::invokeMethod(
                        this, [this, done] { m_bar->setValue(static_cast<int>(done)); },
                        Qt::QueuedConnection);
                };
                const auto values = amodel::ComputeIsolineValues(session, model, job, o);
                // No values means that the run was stopped. The file is not written then, so the
                // one from an earlier run stays whole.
                if (!values)
                    stopped = true;
                else
                    platform::WriteFileAtomic(run.AppFolder + amodel::IsolinePointFile,
                        amodel::IsolineFileText(job.Points, *values, job.RegionalHeads));
            }
            if (!stopped && krige) {
                if (const auto fault = amodel::RunKriging(run)) {
                    english = fault->English;
                    russian = fault->Russian;
                }
                // A stop during the kriging counts as stopped even if a fault was returned too;
                // PipelineFinished then shows no message.
                stopped = stop.stop_requested();
            }
        } catch (const text::FileError& e) {
            // An exception leaving a thread function would end the program, so it is turned into
            // texts for the message box in both languages.
            english = e.Message(true);
            russian = e.Message(false);
        } catch (const std::exception& e) {
            // A general exception has a single text, which serves for both languages.
            english = russian = e.what();
        }
        // The last act of the worker, so the join in PipelineFinished has next to nothing to wait
        // for.
        QMetaObject::invokeMethod(
            this,
            [this, stopped, english, russian, krige, draw] {
                PipelineFinished(stopped, english, russian, krige, draw);
            },
            Qt::QueuedConnection);
    });
}

void F_aIsoln::StopPipeline()
{
    // No thread means no run: the method may be called at any time, as C_cncl_Click and the
    // destructor do.
    if (!m_worker.joinable())
        return;
    m_stop.request_stop();
    // Waits in the interface thread until the worker has seen the request. This cannot lock up, as
    // the worker's calls to the dialog are queued and do not wait for an answer.
    m_worker.join();
    m_worker = std::jthread();
    SetButtonsVisible(true);
    unsetCursor();
    // The worker's last report may still wait in the queue; it finds no run then.
}

void F_aIsoln::PipelineFinished(
    bool stopped, const std::string& english, const std::string& russian, bool krige, bool draw)
{
    if (!m_worker.joinable())
        return; // stopped and reported already
    m_worker.join();
    m_worker = std::jthread();
    SetButtonsVisible(true);
    unsetCursor();
    bool complete = false;
    if (m_map) {
        m_map->EndIsolinePoints();
        // The English text doubles as the mark of a fault. A stopped run passes both branches, so
        // it shows no message and counts as not complete.
        if (!stopped && !english.empty()) {
            platform::ShowMessage({ english, russian }, Title, platform::MessageIcon::Error);
        } else if (!stopped) {
            // A run without kriging has no grid to read and is complete as it is. Otherwise the
            // grid must have been read before anything is drawn.
            complete = !krige || m_map->ReadIsolineGrid().has_value();
            if (complete && draw)
                m_map->DrawIsolines();
        }
    }
    // Called for a stopped or failed run as well, with false. A run ended by StopPipeline does not
    // get here, since its thread is gone by then.
    if (PipelineDone)
        PipelineDone(complete);
}

// ---------------------------------------------------------------------------------------------
// The level table

void F_aIsoln::ShowLevelRow(int row)
{
    // Row 0 holds the headings, so table row 1 is m_levels[0]. The row must lie between 1 and the
    // number of levels.
    const amodel::LevelRow& r = m_levels[static_cast<size_t>(row - 1)];
    const auto cell = [this, row](int c) {
        QTableWidgetItem* item = m_grid->item(row, c);
        // Rows added by setRowCount have no items, so a cell gets its item when it is first
        // written. The number in column 0 cannot be selected.
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0 || c == 2)
                item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            m_grid->setItem(row, c, item);
        }
        return item;
    };
    cell(0)->setText(QStringLiteral(" %1").arg(row));
    cell(1)->setText(Q(r.Value));
    cell(2)->setText(Q(r.Label));
    cell(3)->setText(Q(r.Width));
    // A level without a colour gets an empty brush, which leaves the ordinary cell background.
    cell(4)->setBackground(
        r.Colour == amodel::NoLevelColour ? QBrush() : QBrush(FromLong(r.Colour)));
}

void F_aIsoln::ShowLevels()
{
    // One more than the levels, for the heading row. Surplus rows vanish with their items when the
    // table shrinks.
    m_grid->setRowCount(static_cast<int>(m_levels.size()) + 1);
    for (int row = 1; row <= static_cast<int>(m_levels.size()); ++row)
        ShowLevelRow(row);
}

void F_aIsoln::SetLineCount(int count) { m_lineCount = count; }

void F_aIsoln::RebuildLevelTable(int start)
{
    amodel::RebuildLevelTable(m_levels, start, amodel::LineCountOf(S(m_number->text())));
    // m_lineCount is renewed after the rebuild; until then it is the former count, which the
    // callers for a changed count pass as start.
    SetLineCount(static_cast<int>(m_levels.size()));
    ShowLevels();
}

void F_aIsoln::T_number_LostFocus()
{
    // Read before the rebuild, which overwrites it with the new count. The text is corrected
    // before the rebuild as well, since the count is taken from the box.
    const int start = m_lineCount;
    m_number->setText(Q(amodel::LineCountTextOnLeaving(S(m_number->text()))));
    RebuildLevelTable(start);
}

void F_aIsoln::UpDn_number_Change() { RebuildLevelTable(m_lineCount); }

void F_aIsoln::C_EnterClass_Click()
{
    // The button lies on another page than the table's: the keys it had go on to the count above
    // the table, its text selected as a tab switch leaves a box, so that a count typed at once
    // replaces the one made here instead of joining it.
    QWidget* keys = focusWidget();
    const bool keysOnAnotherPage
        = keys && m_tab->isAncestorOf(keys) && !m_tab->widget(0)->isAncestorOf(keys);
    const auto handTheKeysOn = [this, keysOnAnotherPage] {
        if (!keysOnAnotherPage)
            return;
        m_number->setFocus(Qt::TabFocusReason);
        m_number->selectAll();
    };
    m_tab->setCurrentIndex(0);
    amodel::EnterLinesInput in;
    in.Interval = text::TypedNumber(S(m_interval->text()));
    // A zero or unreadably large interval gives no series of levels. The table is left as it was,
    // and just the keys are passed on.
    if (in.Interval == 0 || !std::isfinite(in.Interval)) {
        handTheKeysOn();
        return;
    }
    in.Min = text::TypedNumber(S(m_min->text()));
    in.Max = text::TypedNumber(S(m_max->text()));
    in.WidthText = S(m_lw->text());
    in.SkipText = S(m_skip->text());
    in.From = m_colours[0];
    in.To = m_colours[1];
    in.Random = m_random->isChecked();
    in.Uniform = [] { return amodel::SharedUniform(); };
    amodel::LevelTable levels = amodel::EnterLines(in);
    // T_number_LostFocus rebuilds m_levels for the new count, so the finished levels have to be
    // assigned after it; the other way round the rebuild would work on them. ShowLevels then
    // replaces the rows shown in between.
    m_number->setText(QString::number(levels.size()));
    T_number_LostFocus();
    m_levels = std::move(levels);
    ShowLevels();
    handTheKeysOn();
}

void F_aIsoln::C_Line_insert_Click()
{
    // No current cell (-1) or the heading row (0) counts as row 1.
    const int k = std::max(1, m_grid->currentRow());
    // When the insertion is refused, count and table stay as they are, and only the selection is
    // set again below.
    if (amodel::InsertLevel(m_levels, k)) {
        m_number->setText(QString::number(m_levels.size()));
        SetLineCount(static_cast<int>(m_levels.size()));
        ShowLevels();
    }
    m_grid->setCurrentCell(k, 1);
    m_grid->setFocus();
}

void F_aIsoln::C_Line_del_Click()
{
    const int k = m_grid->currentRow();
    if (amodel::DeleteLevel(m_levels, k)) {
        m_number->setText(QString::number(m_levels.size()));
        SetLineCount(static_cast<int>(m_levels.size()));
        ShowLevels();
    }
    // After the last row is deleted, its number no longer exists: deleting row 5 of 5 puts the
    // cell on row 4.
    m_grid->setCurrentCell(std::clamp(k, 1, static_cast<int>(m_levels.size())), 1);
    m_grid->setFocus();
}

void F_aIsoln::MSFGrid_KeyDown(int key)
{
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    // Value and width take keys; label and colour change by a double click, and the number column
    // not at all.
    if (row < 1 || (column != 1 && column != 3))
        return;
    // Whether the key edits at all is decided there, along with the new text; a key that does not
    // leaves the level untouched.
    if (!GridKeyDownEdit(key, m_cellEditText))
        return;
    amodel::LevelRow& r = m_levels[static_cast<size_t>(row - 1)];
    (column == 1 ? r.Value : r.Width) = m_cellEditText;
    ShowLevelRow(row);
}

void F_aIsoln::MSFGrid_KeyPress(char32_t character)
{
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 1 || (column != 1 && column != 3))
        return;
    amodel::LevelRow& r = m_levels[static_cast<size_t>(row - 1)];
    std::string& cell = column == 1 ? r.Value : r.Width;
    if (GridKeyPressEdit(character, m_cellEditText))
        cell = m_cellEditText;
    // The width is brought into form after every key, even one that changed nothing. The collected
    // text is not altered by this, so typing goes on from what was typed.
    if (column == 3)
        cell = amodel::WidthCellText(cell);
    ShowLevelRow(row);
}

void F_aIsoln::MSFGrid_DblClick(int row, int column)
{
    if (row < 1 || row > static_cast<int>(m_levels.size()))
        return;
    amodel::LevelRow& r = m_levels[static_cast<size_t>(row - 1)];
    if (column == 2) {
        r.Label = amodel::ToggledLabel(r.Label);
    } else if (column == 4) {
        // The chooser opens with colour 0, black, for a level that has none. If it is cancelled,
        // this starting colour is what gets stored.
        const int32_t start = r.Colour == amodel::NoLevelColour ? 0 : r.Colour;
        const auto chosen = platform::Services().Colors->ChooseColor(this, FromLong(start));
        r.Colour = amodel::StoredLevelColour(chosen ? ToLong(*chosen) : start);
    } else {
        return;
    }
    ShowLevelRow(row);
}

// ---------------------------------------------------------------------------------------------
// Colours, options and the label font

int32_t F_aIsoln::ButtonColour(int index) const { return m_colours[static_cast<size_t>(index)]; }

void F_aIsoln::SetButtonColour(int index, int32_t colour)
{
    // m_colours is the value that is saved and used; the style sheet merely shows it on the
    // button.
    m_colours[static_cast<size_t>(index)] = colour;
    m_color[index]->setStyleSheet(
        QStringLiteral("background-color: %1").arg(FromLong(colour).name()));
}

void F_aIsoln::C_color_MouseDown(int index, int shift)
{
    // With Shift the button takes the colour of the other one: 1 - index turns 0 into 1 and 1 into
    // 0.
    if ((shift & 1) != 0) {
        SetButtonColour(index, ButtonColour(1 - index));
        return;
    }
    if (const auto chosen
        = platform::Services().Colors->ChooseColor(this, FromLong(ButtonColour(index))))
        SetButtonColour(index, ToLong(*chosen));
}

void F_aIsoln::Ch_random_Click()
{
    // Random colours need no end colours, so both labels and both buttons are disabled while the
    // box is checked.
    const bool on = !m_random->isChecked();
    SetEnabledAll(on,
        std::initializer_list<QWidget*> { findChild<QWidget*>(QStringLiteral("L_from")),
            findChild<QWidget*>(QStringLiteral("L_to")), m_color[0], m_color[1] });
}

void F_aIsoln::LoadIsolineOptions()
{
    if (!m_map)
        return;
    const amodel::IsolineOptions o = amodel::LoadIsolineOptions(m_map->Links().ModelFolder);
    SetButtonColour(0, o.From);
    SetButtonColour(1, o.To);
    m_random->setChecked(o.Random);
    // setChecked does not emit clicked, so the end colours have to be enabled or disabled by hand
    // to match the loaded state.
    Ch_random_Click();
    m_lw->setText(Q(o.Width));
    m_skip->setText(Q(o.Skip));
    m_digit->setText(Q(o.Digits));
    m_indent->setText(Q(o.Indent));
}

void F_aIsoln::SaveIsolineOptions()
{
    if (!m_map)
        return;
    // The values are given by position, so their order has to follow the fields of IsolineOptions.
    // The four texts are stored as they stand in the boxes.
    amodel::IsolineOptions o { m_colours[0], m_colours[1], m_random->isChecked(), S(m_lw->text()),
        S(m_skip->text()), S(m_digit->text()), S(m_indent->text()) };
    try {
        amodel::SaveIsolineOptions(m_map->Links().ModelFolder, o);
    } catch (const text::FileError& e) {
        platform::ShowMessage(
            { e.Message(true), e.Message(false) }, Title, platform::MessageIcon::Error);
    }
}

void F_aIsoln::DefaultLabelFont()
{
    if (!m_map)
        return;
    try {
        amodel::WriteDefaultLabelFont(m_map->Links().ModelFolder,
            amodel::DefaultLabelFontSettings(S(m_map->Plane()->font().family()), m_colours[0]));
    } catch (const text::FileError& e) {
        platform::ShowMessage(
            { e.Message(true), e.Message(false) }, Title, platform::MessageIcon::Error);
    }
}

void F_aIsoln::C_font_Click()
{
    if (!m_map)
        return;
    const std::string folder = m_map->Links().ModelFolder;
    // Without a stored font the dialog starts from the same default that DefaultLabelFont writes.
    const FontSettings current = amodel::LoadLabelFont(folder).value_or(
        amodel::DefaultLabelFontSettings(S(m_map->Plane()->font().family()), m_colours[0]));
    platform::FontChoice start;
    start.Font = QFont(Q(current.Name));
    start.Font.setPointSizeF(current.Size);
    start.Font.setBold(current.Bold);
    start.Font.setItalic(current.Italic);
    start.Font.setUnderline(current.Underline);
    start.Font.setStrikeOut(current.Strikethrough);
    start.Color = FromLong(current.Color);
    // A cancelled dialog gives back what it was started with.
    const platform::FontChoice chosen
        = platform::Services().Fonts->ChooseFont(this, start).value_or(start);
    FontSettings f;
    f.Name = S(chosen.Font.family());
    f.Size = static_cast<float>(chosen.Font.pointSizeF());
    f.Bold = chosen.Font.bold();
    f.Italic = chosen.Font.italic();
    f.Underline = chosen.Font.underline();
    f.Strikethrough = chosen.Font.strikeOut();
    f.Color = ToLong(chosen.Color);
    try {
        amodel::SaveLabelFont(folder, f);
    } catch (const text::FileError& e) {
        platform::ShowMessage(
            { e.Message(true), e.Message(false) }, Title, platform::MessageIcon::Error);
    }
}

// ---------------------------------------------------------------------------------------------
// Events of the boxes, the colour buttons and the table

bool F_aIsoln::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut) {
        // Null when the watched object is no line edit. It then matches none of the boxes below,
        // and apply, which uses it, is not called.
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto apply = [box](std::string (*check)(const std::string&)) {
            const QString text = Q(check(S(box->text())));
            // An unchanged text is not set again, which would move the cursor and, for a count
            // box, gain nothing.
            if (text != box->text())
                box->setText(text);
        };
        if (box == m_lw)
            apply(amodel::LineWidthTextOnLeaving);
        else if (box == m_skip)
            apply(amodel::SkipTextOnLeaving);
        else if (box == m_digit)
            apply(amodel::DigitTextOnLeaving);
        else if (box == m_indent)
            apply(amodel::IndentTextOnLeaving);
        else if (box == m_nx || box == m_ny || box == m_nxG || box == m_nyG)
            apply(amodel::MapCountOnLeaving);
        else if (box == m_number)
            T_number_LostFocus();
        else if (box == m_time) {
            ClampTextPositive(m_time);
            // The time set here goes on to the map's own box, unless that is read-only at the
            // moment.
            if (m_map && !m_map->TimeBox()->isReadOnly())
                m_map->TimeBox()->setText(m_time->text());
        }
    } else if (type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The colour buttons and the time box test the Shift and Ctrl bits only.
        const int shift = platform::ShiftState(mouse->modifiers());
        for (int i = 0; i < 2; ++i)
            if (watched == m_color[i]) {
                C_color_MouseDown(i, shift);
                // The press ends here, so the button does not react to it a second time.
                return true;
            }
        if (watched == m_time) {
            // Shift is tested first, so with both keys held a writable box gets the first popup; a
            // read-only one can still reach the second with Ctrl.
            if ((shift & 1) != 0 && !m_time->isReadOnly())
                TimeUnitsPopupText(m_time);
            else if ((shift & 2) != 0 && !m_time->text().trimmed().isEmpty())
                TimeUnitsPopup(text::LeadingNumber(S(m_time->text())));
        }
    } else if (type == QEvent::KeyPress && watched == m_grid) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // Delete is a key-down alone: its text (DEL) is no character to type.
            MSFGrid_KeyDown(46);
            return true;
        }
        // Backspace passes through both methods, first as a key going down and then as a character
        // below, whereas Delete above stops after the first.
        if (key->key() == Qt::Key_Backspace)
            MSFGrid_KeyDown(8);
        const QString text = key->text();
        if (key->key() == Qt::Key_Backspace)
            MSFGrid_KeyPress(8);
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            MSFGrid_KeyPress(13);
        else if (text.size() == 1 && IsTypedCharacter(text.at(0).unicode()))
            MSFGrid_KeyPress(text.at(0).unicode());
        else
            return false; // arrows and the like move between the cells
        // A key used for editing must not reach the table, whose own keyboard search would move
        // the current cell on a typed character.
        return true;
    }
    // Leaving a box and clicks into the time box are merely observed: the event goes on to the
    // control, which handles it as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
