/*
 * Gathers values of a map's blocks, or a time series, in a seven-column table and draws them as a
 * curve on linear or log axes in a tool window beside the map. The table is the store: row 0 is
 * the heading, whose second cell also tells a profile from a time plot, and saving, copying and
 * drawing read the rows below it. For a profile, a block is first selected through the map's
 * boxes, then its numbers and value become a row, a dot and a segment on the map's plane. A redraw
 * fits the ranges and scales in m_frame before axes and curve are drawn, since both convert
 * through it.
 */
#include "f_aplot.h"

#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/gridrun.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/labelroom.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "app/plot/axislayout.h"
#include "app/quick/quickformat.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
double Value(const QLineEdit* box) { return quick::BoxValue(box->text().toStdString()); }
bool English() { return platform::AppSession().IsEnglish; }
const char* TimeHeader() { return English() ? "Time, day" : "Время, сут"; }
const char* DistanceHeader() { return English() ? "Distance, m" : "Расстояние, м"; }

// Twips of the graph's layout in pixels (15 twips a pixel).
int Px(int twips) { return twips / 15; }

// Rounds to single precision before formatting and puts a dot for a decimal comma, so a limit
// written to a range box has the dot whatever the number text used.
QString SingleText(double v)
{
    return Q(CommaToDot(text::GeneralNumberText(static_cast<float>(v))));
}

} // namespace

namespace {

// The one plot window. It deletes itself when closed, and the QPointer then turns null by itself,
// so no caller can reach a dead window.
QPointer<F_aplot>& OpenPlot()
{
    static QPointer<F_aplot> open;
    return open;
}

} // namespace

// Null for a null map, with no plot open, or when the open plot belongs to another map.
F_aplot* F_aplot::OpenFor(const F_amodel* map)
{
    F_aplot* open = OpenPlot();
    return open && map && open->m_map == map ? open : nullptr;
}

void F_aplot::Unload(const F_amodel* map)
{
    if (F_aplot* open = OpenFor(map)) {
        // The pointer is dropped before closing because deletion on close is deferred: until it
        // runs, OpenFor would still find the closing window.
        open->RemovePolyline(1);
        OpenPlot() = nullptr;
        open->close();
    }
}

F_aplot* F_aplot::Show(F_amodel* map)
{
    if (!map)
        return nullptr;
    // The opener always starts fresh, so a profile shown before gives way to a time plot.
    QPointer<F_aplot>& open = OpenPlot();
    // Deleted at once rather than closed: the destructor takes the old lines off the plane now. A
    // deferred deletion would run after the new plot had begun and could remove lines under the
    // same names.
    if (open)
        delete open.data();
    open = new F_aplot(map);
    SetAlwaysOnTop(open, true);
    return open;
}

// The order of the calls matters: captions are found by object name, so the controls come first;
// Clear asks the heading for the mode, so the heading precedes it; Form_Activate comes last to
// adjust to the map's state.
F_aplot::F_aplot(F_amodel* map)
    : QWidget(nullptr, Qt::Tool)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_aplot"));
    setAttribute(Qt::WA_DeleteOnClose);
    // It shows results beside the map, which keeps the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window has no parent, so the map's end has to take it along. The QPointer to the map is
    // null by then and the destructor leaves the plane alone.
    connect(map, &QObject::destroyed, this, &QObject::deleteLater);
    BuildControls();
    SetTexts();
    SetHeader(false);
    Clear();
    Form_Activate();
}

// Covers deletion without a close event, as when Show replaces an open plot. After an ordinary
// close the lines are already gone.
F_aplot::~F_aplot() { RemovePolyline(1); }

// Lays out the tabs, pictures, axis options, table and buttons. The object names are part of the
// working: SetTexts and the range boxes' enabling find controls by them. The window comes out 498
// pixels wide, as seven buttons (8 + 7 * 70) need more than the graph (420 + 20).
void F_aplot::BuildControls()
{
    // Wide enough for the graph and for the seven buttons of a row.
    setFixedSize(std::max(Px(6300) + 20, 8 + 7 * 70), Px(3300) + 160);
    auto* tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("SSTab"));
    tab->setGeometry(4, 4, width() - 8, height() - 84);
    auto* plot = new QWidget;
    auto* table = new QWidget;
    auto* options = new QWidget;
    tab->addTab(plot, QString());
    tab->addTab(table, QString());
    tab->addTab(options, QString());

    // Places and sizes are given in twips and cut to whole pixels, with 4 pixels added at the top.
    // PictG, for instance, lands at 72, 20 and measures 336 by 184.
    const auto picture = [plot](const char* name, int l, int t, int w, int h) {
        auto* p = new platform::PictureBox(plot);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(Px(l), Px(t) + 4, Px(w), Px(h));
        p->SetBackColor(Qt::white);
        return p;
    };
    // The five pictures tile the page: the graph, the two axis strips to its left and below, and
    // two corner pieces for the labels that would not fit in a strip, the topmost Y label and the
    // leftmost X label.
    m_pictY0 = picture("PictY0", 0, 0, 1080, 240);
    m_pictY = picture("PictY", 0, 240, 1080, 2760);
    m_pictG = picture("PictG", 1080, 240, 5052, 2760);
    m_pictX0 = picture("PictX0", 0, 3000, 1080, 300);
    m_pictX = picture("PictX", 1080, 3000, 5052, 300);
    auto& marker = m_pictG->LineNamed(QStringLiteral("Line_grid"));
    marker.SetBorderColor(QColor(0, 192, 0));
    // The right end lies far beyond the picture's width, so the line crosses the whole graph even
    // after the label room changes that width.
    marker.SetEnds(0, 0, 6300, 0);
    marker.SetVisible(false);

    const auto check = [](QWidget* parent, const char* name, bool on, int x, int y) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        c->setGeometry(x, y, 150, 20);
        return c;
    };
    const int top = 4;
    // Builds the option frame of either axis. The names differ only in the closing X or Y, and the
    // finished controls go to the members of that axis.
    const auto axisFrame = [&](bool y, int x) {
        auto* f = new QGroupBox(options);
        f->setObjectName(y ? QStringLiteral("Fr_Y") : QStringLiteral("Fr_X"));
        f->setGeometry(x, top, 150, 150);
        const char* s = y ? "Y" : "X";
        // The bottom axis starts logarithmic and the left one linear; both start with automatic
        // limits.
        auto* log = check(f, y ? "Ch_LogY" : "Ch_LogX", !y, 4, 16);
        auto* autoBox = check(f, y ? "Ch_autoY" : "Ch_autoX", true, 4, 36);
        QLineEdit* boxes[3] {};
        const char* names[3] = { "T_min", "T_max", "T_digit" };
        for (int k = 0; k < 3; ++k) {
            auto* l = new QLabel(f);
            // Skipping the first two characters of the box's name gives the label's name: "T_min"
            // becomes "L_minX" or "L_minY".
            l->setObjectName(
                QStringLiteral("L_%1%2").arg(QLatin1String(names[k] + 2), QLatin1String(s)));
            l->setGeometry(4, 58 + 28 * k, 70, 20);
            boxes[k] = new QLineEdit(f);
            boxes[k]->setObjectName(QLatin1String(names[k]) + QLatin1String(s));
            boxes[k]->setGeometry(76, 58 + 28 * k, 66, 22);
        }
        boxes[0]->setMaxLength(y ? 30 : 15);
        boxes[1]->setMaxLength(y ? 30 : 15);
        boxes[2]->setMaxLength(1);
        boxes[2]->setText(QStringLiteral("2"));
        // The digits' up-down beside their box: one digit a step, 0 to 9 as the box takes one
        // character. A step writes the box as typing does.
        auto* upDown
            = new UpDown(boxes[2], QStringLiteral("UpDndigit") + QLatin1String(s), 0, 9, 1, f);
        upDown->setGeometry(124, 58 + 28 * 2, 18, 22);
        // The box shrinks from 66 to 48 pixels so that it ends at 76 + 48 = 124, where the up-down
        // begins.
        boxes[2]->setGeometry(76, 58 + 28 * 2, 48, 22);
        for (int k = 0; k < 2; ++k) {
            SelectTextOnFocus(boxes[k]);
            connect(boxes[k], &QLineEdit::editingFinished, this,
                [b = boxes[k]] { ClampTextSigned(b); });
        }
        // Whatever text reads as zero is rewritten as a plain 0 when the box is left.
        connect(boxes[2], &QLineEdit::editingFinished, this, [b = boxes[2]] {
            if (quick::BoxValue(b->text().toStdString()) == 0)
                b->setText(QStringLiteral("0"));
        });
        // The limits can be typed only while automatic scaling is off; with it on, a redraw
        // overwrites them. The lambda outlives this call, so it holds copies of the pointers, and
        // the axis letter is a literal that stays valid.
        const auto enableRange = [f, autoBox, s] {
            for (const char* n : { "T_min", "T_max", "L_min", "L_max" })
                if (auto* w = f->findChild<QWidget*>(QLatin1String(n) + QLatin1String(s)))
                    w->setEnabled(!autoBox->isChecked());
        };
        connect(autoBox, &QCheckBox::toggled, this, enableRange);
        // Called once by hand, since the box was ticked before the signal was connected.
        enableRange();
        (y ? m_logY : m_logX) = log;
        (y ? m_autoY : m_autoX) = autoBox;
        (y ? m_minY : m_minX) = boxes[0];
        (y ? m_maxY : m_maxX) = boxes[1];
        (y ? m_digitY : m_digitX) = boxes[2];
    };
    axisFrame(false, 4);
    axisFrame(true, 160);
    m_redraw = check(options, "Ch_redraw", true, 320, top);
    m_value = check(options, "Ch_Line", false, 320, top + 22);
    m_connect = check(options, "Ch_connect", true, 320, top + 44);
    m_head = check(options, "Ch_head", false, 320, top + 66);

    // Starts with the heading and one blank row, the same shape that Clear restores.
    m_table = new QStandardItemModel(2, 7, this);
    m_grid = new QTableView(table);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setModel(m_table);
    // The cells are read back as data for the curve, the file and the chain of blocks, so the user
    // must not type into them.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setGeometry(4, 4, width() - 20, height() - 130);
    // The fixed column narrow, the four number columns wider, the two block numbers between.
    const int w0 = m_grid->horizontalHeader()->defaultSectionSize();
    // A default width of 100 gives 45 for the first column, 120 for the four number columns and 54
    // for the two block columns.
    const int c0 = static_cast<int>(w0 / 2.2), c1 = static_cast<int>(w0 * 1.2);
    const int c5 = static_cast<int>(c0 * 1.2);
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnWidth(c, c == 0 ? c0 : c <= 4 ? c1 : c5);
    KeepFixedCellsInView(m_grid);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PrBar"));
    m_bar->setGeometry(4, height() - 78, 200, 14);
    m_bar->setVisible(false);

    // k is the place in rows of seven: 0 to 6 fill the upper row and 7 starts the lower one, so 11
    // stands fifth in it at x = 4 + 70 * 4 = 284. The creation order below sets only the tab
    // order.
    const auto button = [this](const char* name, int k) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(4 + 70 * (k % 7), height() - 62 + 30 * (k / 7), 68, 26);
        return b;
    };
    auto* time = button("C_time", 11);
    auto* clear = button("C_clear", 12);
    auto* help = button("C_help", 13);
    m_add = button("C_add", 0);
    m_connectButton = button("C_connect", 1);
    m_del = button("C_del", 2);
    m_xplot = button("C_Xplot", 3);
    m_yplot = button("C_Yplot", 4);
    auto* save = button("C_save", 5);
    auto* load = button("C_load", 6);
    auto* copy = button("C_copy", 7);
    auto* apply = button("C_apply", 8);
    m_profile = button("C_cross", 9);
    auto* close = button("C_close", 10);
    m_profile->setEnabled(false);
    m_connectButton->setEnabled(false);
    m_del->setEnabled(false);
    connect(time, &QPushButton::clicked, this, &F_aplot::C_time_Click);
    connect(clear, &QPushButton::clicked, this, &F_aplot::Clear);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3250); });
    connect(m_add, &QPushButton::clicked, this, &F_aplot::C_add_Click);
    connect(m_connectButton, &QPushButton::clicked, this, &F_aplot::C_connect_Click);
    connect(m_del, &QPushButton::clicked, this, &F_aplot::C_del_Click);
    connect(m_xplot, &QPushButton::clicked, this, &F_aplot::C_xplot_Click);
    connect(m_yplot, &QPushButton::clicked, this, &F_aplot::C_yplot_Click);
    connect(save, &QPushButton::clicked, this, &F_aplot::C_save_Click);
    connect(load, &QPushButton::clicked, this, &F_aplot::C_load_Click);
    connect(copy, &QPushButton::clicked, this, &F_aplot::C_copy_Click);
    connect(apply, &QPushButton::clicked, this, &F_aplot::C_apply_Click);
    connect(close, &QPushButton::clicked, this, &F_aplot::C_close_Click);
    connect(m_profile, &QPushButton::clicked, this, &F_aplot::C_cross_Click);
    // The profile button's state serves as the sign that two or more blocks are gathered:
    // unticking the box enables Connect only then, and ticking it disables Connect.
    connect(m_connect, &QCheckBox::toggled, this,
        [this] { m_connectButton->setEnabled(!m_connect->isChecked() && m_profile->isEnabled()); });
}

// Fits the controls to the map's mode, at construction and at each activation, because the user
// can change that mode in the map's window meanwhile.
void F_aplot::Form_Activate()
{
    if (!m_map)
        return;
    auto* val = m_map->findChild<QAbstractButton*>(QStringLiteral("Ch_val"));
    const bool valueMode = val && val->isChecked();
    // In this mode the controls that gather or connect blocks are closed and the head choice is
    // opened.
    if (valueMode) {
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_xplot, m_yplot, m_connectButton, m_add, m_del, m_value, m_connect })
            w->setEnabled(false);
        m_head->setEnabled(true);
    } else {
        m_head->setEnabled(false);
        m_value->setEnabled(true);
    }
    // For this kind of map the head box takes the choice made in the grid run window, replacing
    // what was ticked here before.
    if (m_map->L_buffer == QLatin1String("Mesh"))
        if (F_Amgrid* grid = m_map->GridRunWindow())
            m_head->setChecked(grid->HeadSelected());
}

// Writes the captions in the current language. It can be repeated at will, as it changes only
// texts; the first tab's caption is also the window's title.
void F_aplot::SetTexts()
{
    static constexpr NamedCaption captions[] = { { "Fr_X", "Bottom axis", "Нижняя ось" },
        { "Fr_Y", "Left axis", "Левая ось" }, { "Ch_LogX", "Log scale", "Log-масштаб" },
        { "Ch_LogY", "Log scale", "Log-масштаб" }, { "Ch_autoX", "Auto scale", "Автомасштаб" },
        { "Ch_autoY", "Auto scale", "Автомасштаб" }, { "L_minX", "Minimum:", "Минимум:" },
        { "L_minY", "Minimum:", "Минимум:" }, { "L_maxX", "Maximum:", "Максимум:" },
        { "L_maxY", "Maximum:", "Максимум:" }, { "L_digitX", "Decimal digits", "Десятичные знаки" },
        { "L_digitY", "Decimal digits", "Десятичные знаки" },
        { "Ch_redraw", "Redraw", "Перерисовка" },
        { "Ch_Line", "Show block value", "Показать значение в блоке" },
        { "Ch_connect", "Connection", "Соединение" },
        { "Ch_head", "Plot piezometric head", "Показать напор" },
        { "C_time", "t-plot", "t-график" }, { "C_clear", "Clear", "Очистить" },
        { "C_help", "Help...", "Справка..." }, { "C_add", "Add", "Добавить" },
        { "C_connect", "Connect", "Соединить" }, { "C_del", "Delete", "Удалить" },
        { "C_Xplot", "X-plot", "X-график" }, { "C_Yplot", "Y-plot", "Y-график" },
        { "C_save", "Save...", "Сохранить..." }, { "C_load", "Load...", "Загрузить..." },
        { "C_copy", "Copy", "Копировать" }, { "C_apply", "Apply", "Применить" },
        { "C_cross", "Profile...", "Разрез..." }, { "C_close", "Close", "Закрыть" } };
    static constexpr const char* tabs[][2]
        = { { "Plot", "График" }, { "Table", "Таблица" }, { "Options", "Опции" } };
    const bool english = English();
    const auto text
        = [english](const char* const* c) { return QString::fromUtf8(c[english ? 0 : 1]); };
    setWindowTitle(text(tabs[0]));
    SetNamedCaptions(this, captions, english);
    if (auto* tab = findChild<QTabWidget*>(QStringLiteral("SSTab")))
        for (int i = 0; i < 3; ++i)
            tab->setTabText(i, text(tabs[i]));
}

// The activation event comes both on gaining and on losing activity, so the check for the active
// window lets only the first through.
void F_aplot::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window stays open beside the map: the language may have changed since it was last
    // active. The table's heading row follows it; the rows the user gathered stay.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        SetTexts();
        // The mode is read from the old heading before the new text replaces it. This works across
        // a language change because ProfileMode knows both wordings.
        SetHeader(ProfileMode());
        Form_Activate();
    }
}

// Replaces the table's content with the map's time series and draws it.
void F_aplot::C_time_Click()
{
    if (!m_map)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Distances and times must not share a table. The heading changes before Clear, which then
    // leaves the profile button disabled for the right mode.
    if (ProfileMode()) {
        SetHeader(false);
        Clear();
    }
    m_map->TimePlot(this);
    // Counted from the table after it is filled, less the heading: 13 rows make 12 points.
    m_pointCount = m_table->rowCount() - 1;
    RedrawResultPlot();
    QApplication::restoreOverrideCursor();
}

// Besides labelling the columns this sets the window's mode, since the second heading is the only
// place where the mode is kept. The rows below are not touched, so a real change of mode needs a
// Clear after it.
void F_aplot::SetHeader(bool profile)
{
    const QString header[7] = { English() ? QStringLiteral("No") : QStringLiteral("№"),
        QString::fromUtf8(profile ? DistanceHeader() : TimeHeader()),
        English() ? QStringLiteral("Value") : QStringLiteral("Значение"), QStringLiteral("lg(X)"),
        QStringLiteral("lg(Y)"), English() ? QStringLiteral("No x") : QStringLiteral("№ x"),
        English() ? QStringLiteral("No y") : QStringLiteral("№ y") };
    // Only the texts of a heading already there: the table keeps its current cell.
    for (int c = 0; c < 7; ++c) {
        QStandardItem* item = m_table->item(0, c);
        if (!item) {
            item = new QStandardItem;
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            m_table->setItem(0, c, item);
        }
        item->setText(header[c]);
    }
}

// Compares with the wording of both languages, since the heading may have been written before the
// language changed. These texts must stay equal to those of DistanceHeader, or a profile would be
// taken for a time plot.
bool F_aplot::ProfileMode() const
{
    const QString h = m_table->index(0, 1).data().toString();
    return h == QLatin1String("Distance, m") || h == QStringLiteral("Расстояние, м");
}

bool F_aplot::HeadChecked() const { return m_head->isChecked(); }

// Copies all rows under the heading as text. A cleared table still yields one row of seven empty
// cells, so callers must cut to the point count or test for empty cells.
amodel::PlotRows F_aplot::Rows() const
{
    amodel::PlotRows rows;
    for (int r = 1; r < m_table->rowCount(); ++r) {
        amodel::PlotRow row;
        for (int c = 0; c < 7; ++c)
            row[static_cast<size_t>(c)] = m_table->index(r, c).data().toString().toStdString();
        rows.push_back(row);
    }
    return rows;
}

// Sets the row count first, so rows left from a longer table disappear, and brings the point count
// into step. An empty list leaves the heading alone.
void F_aplot::SetRows(const amodel::PlotRows& rows)
{
    m_table->setRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            m_table->setItem(
                static_cast<int>(r) + 1, c, new QStandardItem(Q(rows[r][static_cast<size_t>(c)])));
    m_pointCount = static_cast<int>(rows.size());
}

amodel::AxisChoice F_aplot::Choice(bool y) const
{
    return { (y ? m_logY : m_logX)->isChecked(), (y ? m_autoY : m_autoX)->isChecked(),
        Value(y ? m_minY : m_minX), Value(y ? m_maxY : m_maxX) };
}

// With Redraw ticked it refits the ranges, wipes the pictures and draws new axes; without it the
// curve goes over what is already there, on the scales of the last redraw, so that curves can be
// compared.
void F_aplot::RedrawResultPlot()
{
    if (m_redraw->isChecked()) {
        amodel::PlotRows rows = Rows();
        // Drops the blank row that a cleared table keeps: with a count of 0 and one row, nothing
        // is left for the ranges. The clamp keeps the resize from adding empty rows if the count
        // exceeds the table.
        rows.resize(
            static_cast<size_t>(std::clamp(m_pointCount, 0, static_cast<int>(rows.size()))));
        const auto y = amodel::ResultRangeY(rows, Choice(true));
        const auto x = amodel::ResultRangeX(rows, Choice(false), m_logY->isChecked());
        m_frame.XMin = x.Min;
        m_frame.XMax = x.Max;
        m_frame.XStep = x.Step;
        m_frame.YMin = y.Min;
        m_frame.YMax = y.Max;
        m_frame.YStep = y.Step;
        // The limits found are shown in the boxes, so switching automatic scaling off starts from
        // the range on screen.
        if (m_autoX->isChecked()) {
            m_minX->setText(SingleText(x.Min));
            m_maxX->setText(SingleText(x.Max));
        }
        if (m_autoY->isChecked()) {
            m_minY->setText(SingleText(y.Min));
            m_maxY->setText(SingleText(y.Max));
        }
        // This may change the sizes of the pictures, so it has to come before the wiping and
        // before the scales are taken from the graph's width and height.
        FitLabelRoom();
        m_labelBoxes.clear();
        for (auto* p : { m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0 })
            p->Cls();
        m_frame.SetScales(m_pictG->width(), m_pictG->height());
        DrawAxis(false);
        DrawAxis(true);
    }
    DrawCurve();
}

// Measures the labels that stand left of the graph and passes the room they need on to the five
// pictures. These are all the Y labels and, of the X labels, only the one at the minimum, as it is
// printed in the corner. An empty range adds no labels, which leaves the base width of 72 pixels
// to decide.
void F_aplot::FitLabelRoom()
{
    platform::LabelRoomNeed need;
    const quick::AxisRange ys { m_frame.YMin, m_frame.YMax, m_frame.YStep };
    if (ys.Max > ys.Min) {
        const std::string pattern = quick::LabelPattern(static_cast<int>(Value(m_digitY)), ys.Max);
        for (double v : quick::TickValues(ys))
            need.YLabels.push_back(m_pictY->TextWidth(Q(quick::LabelText(v, pattern))));
    }
    const quick::AxisRange xs { m_frame.XMin, m_frame.XMax, m_frame.XStep };
    if (xs.Max > xs.Min)
        need.CornerLabels.push_back(m_pictX0->TextWidth(Q(quick::LabelText(
            xs.Min, quick::LabelPattern(static_cast<int>(Value(m_digitX)), xs.Max)))));
    platform::KeepLabelRoom(
        platform::LabelRoom(Px(1080), need), m_pictY, m_pictY0, m_pictX0, m_pictG, m_pictX);
}

// Prints at a place inside the picture and records the label's rectangle in the coordinates of the
// page holding the pictures, so labels of different pictures can be compared. A label at 10 in a
// picture that begins at 72 is recorded at 82.
void F_aplot::PrintLabel(platform::PictureBox* p, const QString& label, double left, double top)
{
    p->SetCurrentX(left);
    p->SetCurrentY(top);
    p->Print(label, false);
    m_labelBoxes.emplace_back(QRectF(p->geometry()).left() + left,
        QRectF(p->geometry()).top() + top, p->TextWidth(label), p->TextHeight(label));
}

void F_aplot::DrawAxis(bool y)
{
    const quick::AxisRange range = y
        ? quick::AxisRange { m_frame.YMin, m_frame.YMax, m_frame.YStep }
        : quick::AxisRange { m_frame.XMin, m_frame.XMax, m_frame.XStep };
    // Written as a negation so that a NaN limit is turned away too, not only equal or reversed
    // ones.
    if (!(range.Max > range.Min))
        return; // an empty table's range draws nothing
    const int digits = static_cast<int>(Value(y ? m_digitY : m_digitX));
    const std::string pattern = quick::LabelPattern(digits, range.Max);
    const std::vector<double> ticks = quick::TickValues(range);
    // Neighbouring X labels keep a blank between them: where they would not, only every second
    // (third, ...) from the first and the last keep their labels. The label at the minimum ends
    // where the graph begins.
    std::vector<bool> kept(ticks.size(), true);
    // Works out where each label would begin and end, measured from the graph's left edge. Labels
    // end at their tick, and the one at the minimum ends at 0, so its span is negative.
    if (!y) {
        std::vector<std::pair<double, double>> spans;
        for (double v : ticks) {
            const QString label = Q(quick::LabelText(v, pattern));
            const double right = v == range.Min ? 0.0 : m_frame.XToPixel(v);
            const double width = (v == range.Min ? m_pictX0 : m_pictX)->TextWidth(label);
            spans.emplace_back(right - width, right);
        }
        kept = plot::KeptLabels(spans, m_pictX->TextWidth(QStringLiteral(" ")));
    }
    for (size_t k = 0; k < ticks.size(); ++k) {
        const double v = ticks[k];
        const QString label = Q(quick::LabelText(v, pattern));
        if (!y) {
            // The grid line and the tick are drawn for each value, even where the label is left
            // out below.
            const double px = m_frame.XToPixel(v);
            m_pictG->Line(px, m_frame.YToPixel(m_frame.YMin), px, m_frame.YToPixel(m_frame.YMax));
            m_pictX->Line(px, 0, px, m_pictX->height() / 6.0);
            if (!kept[k])
                continue;
            platform::PictureBox* p = v == range.Min ? m_pictX0 : m_pictX;
            // Set flush right: a label 30 wide at pixel 100 starts at 70, and the one at the
            // minimum ends at the right edge of the corner picture.
            PrintLabel(p, label, (v == range.Min ? p->width() : px) - p->TextWidth(label), 1);
        } else {
            const double py = m_frame.YToPixel(v);
            m_pictG->Line(m_frame.XToPixel(m_frame.XMin), py, m_frame.XToPixel(m_frame.XMax), py);
            m_pictY->Line(0.95 * m_pictY->width(), py, m_pictY->width(), py);
            const double h = m_pictY->TextHeight(label);
            const double m = 0.04 * m_pictY->width();
            // Labels stand above their tick, so the topmost would fall outside the top of the
            // strip. It goes to the corner picture instead, whose bottom edge is level with the
            // graph's top.
            platform::PictureBox* p = v == range.Max ? m_pictY0 : m_pictY;
            PrintLabel(p, label, p->width() - p->TextWidth(label) - m,
                (v == range.Max ? p->height() : py) - 0.95 * h);
        }
    }
}

// Joins the table's rows in their order. The columns have to match the units of m_frame: lg(X) and
// lg(Y) for a log axis, the plain values otherwise.
void F_aplot::DrawCurve()
{
    const size_t xc = m_logX->isChecked() ? 3 : 1;
    const size_t yc = m_logY->isChecked() ? 4 : 2;
    m_pictG->SetDrawWidth(2);
    bool first = true;
    for (const auto& row : Rows()) {
        // A row without a number in a chosen column is passed over, and the line runs straight
        // from the row before it to the row after.
        if (row[xc].empty() || row[yc].empty())
            continue;
        const double px = m_frame.XToPixel(quick::BoxValue(row[xc]));
        const double py = m_frame.YToPixel(quick::BoxValue(row[yc]));
        // LineTo draws from the current position, so the first point sets that position; otherwise
        // the curve would start where the last label or line ended.
        if (first) {
            m_pictG->SetCurrentX(px);
            m_pictG->SetCurrentY(py);
            first = false;
        }
        m_pictG->LineTo(px, py, QColor(255, 0, 0));
    }
    // The axes are drawn with this same picture and expect the thin line.
    m_pictG->SetDrawWidth(1);
}

// Moves the marker to the height of the map's current value, taking 0 when there is no value box.
// It can hide the marker but not show it; C_apply_Click does that.
void F_aplot::ValueOnGraph()
{
    auto& marker = m_pictG->LineNamed(QStringLiteral("Line_grid"));
    if (!m_value->isChecked())
        marker.SetVisible(false);
    const auto* box = m_map ? m_map->findChild<QLineEdit*>(QStringLiteral("T_value")) : nullptr;
    const double v = box ? Value(box) : 0;
    const double y = amodel::MarkerHeight(m_frame, v, m_logY->isChecked());
    marker.SetEnds(0, y, 6300, y);
}

void F_aplot::C_apply_Click()
{
    RedrawResultPlot();
    // Follows the redraw because the height is computed from the range that the redraw has just
    // set.
    ValueOnGraph();
    m_pictG->LineNamed(QStringLiteral("Line_grid")).SetVisible(m_value->isChecked());
}

// Empties the plot but keeps the heading, and with it the mode. It needs the controls and the
// heading to exist already.
void F_aplot::Clear()
{
    // Ticked again so that the next points get axes of their own instead of a curve on the old
    // scales.
    m_redraw->setChecked(true);
    // One blank row stays below the heading. Its cells are replaced by new empty items, as
    // shrinking the table would keep the first point's texts.
    m_table->setRowCount(2);
    for (int c = 0; c < 7; ++c)
        m_table->setItem(1, c, new QStandardItem(QString()));
    RemovePolyline(1);
    m_pointCount = 0;
    for (auto* p : { m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0 })
        p->Cls();
    // m_frame is not reset, so the axes appear with the last range used.
    DrawAxis(false);
    DrawAxis(true);
    m_connectButton->setEnabled(false);
    m_del->setEnabled(false);
    // Comes after the count is set to 0, so the profile button ends up disabled.
    UpdateProfileEnabled();
}

void F_aplot::UpdateProfileEnabled()
{
    // The profile needs a chain of two blocks at least.
    m_profile->setEnabled(ProfileMode() && m_pointCount >= 2);
}

void F_aplot::C_cross_Click()
{
    // The button's state is checked too, so a direct call cannot open a profile with fewer than
    // two blocks.
    if (!m_map || !m_profile->isEnabled())
        return;
    // This window hides while the profile is open and comes back as it closes: the keys go back
    // to this button.
    if (F_aCross* profile = F_aCross::Show(this, m_map))
        platform::KeysGoBackTo(profile, m_profile);
}

// Removes the dots and segments from the given number up: 1 clears the whole polyline, the point
// count only its last piece. The search stops at the first number with neither line, so the
// numbers must have no gaps.
void F_aplot::RemovePolyline(int from)
{
    if (!m_map)
        return;
    platform::PictureBox* plane = m_map->Plane();
    for (int k = from;; ++k) {
        const QString point = QStringLiteral("Line_point(%1)").arg(k);
        const QString graph = QStringLiteral("Line_graph(%1)").arg(k);
        if (!plane->HasControl(point) && !plane->HasControl(graph))
            break;
        plane->RemoveControl(point);
        plane->RemoveControl(graph);
    }
}

void F_aplot::SelectBlock(int i, int j)
{
    if (!m_map)
        return;
    // Through the block boxes: the up-downs do not follow a block picked with the mouse, so
    // setting one to the value it holds would select nothing.
    const std::pair<const char*, int> boxes[] = { { "T_nx", i }, { "T_ny", j } };
    for (const auto& [name, n] : boxes)
        if (auto* box = m_map->findChild<QLineEdit*>(QLatin1String(name))) {
            // Setting the text alone does not signal an edit, so the signal is sent by hand. The
            // boxes change one after the other: going from 3, 4 to 5, 6 they read 5, 4 in between.
            box->setText(QString::number(n));
            emit box->editingFinished();
        }
}

// Appends the map's selected block to the profile, as a row and on the plane. The selection and
// the value box must already show the wanted block, so callers that walk over blocks use
// SelectBlock first.
void F_aplot::AddPoint()
{
    if (!m_map)
        return;
    // The first block after a time plot turns the table into a profile and drops the times.
    if (!ProfileMode()) {
        SetHeader(true);
        Clear();
    }
    // Without a grid run window the block sizes of the last call stay in use.
    if (F_Amgrid* grid = m_map->GridRunWindow()) {
        m_blockDx = grid->BlockDx();
        m_blockDy = grid->BlockDy();
    }
    const int n = ++m_pointCount;
    if (n > 1 && !m_connect->isChecked())
        m_connectButton->setEnabled(true);
    m_del->setEnabled(true);
    const amodel::GridSelection sel = m_map->Selection();
    const auto* valueBox = m_map->findChild<QLineEdit*>(QStringLiteral("T_value"));
    amodel::PlotRows rows = Rows();
    // Cuts to the points before this one. For the first point that removes the blank row, for the
    // third it keeps two rows.
    rows.resize(static_cast<size_t>(n - 1));
    const amodel::PlotRow row
        = amodel::ProfileRow(n, n > 1 ? &rows.back() : nullptr, { sel.Ix, sel.Iy },
            valueBox ? valueBox->text().toStdString() : std::string(), m_blockDx, m_blockDy);
    rows.push_back(row);
    SetRows(rows);
    // The polyline on the plane: a dot at the block's centre and the segment from the previous.
    platform::PictureBox* plane = m_map->Plane();
    // Blocks are numbered from 1, so half a block is taken off: with an origin of 0 and blocks of
    // 10, block 3 has its centre at 30 - 5 = 25.
    const auto centre = [&sel](int i, int j) {
        return QPointF(static_cast<float>(sel.Grid.X0 + i * sel.Grid.Dx - sel.Grid.Dx / 2),
            static_cast<float>(sel.Grid.Y0 + j * sel.Grid.Dy - sel.Grid.Dy / 2));
    };
    const QPointF c = centre(sel.Ix, sel.Iy);
    auto& dot = plane->LineNamed(QStringLiteral("Line_point(%1)").arg(n));
    // A line of no length and width 5 shows as a dot.
    dot.SetEnds(c.x(), c.y(), c.x(), c.y());
    dot.SetBorderWidth(5);
    dot.SetVisible(true);
    // The first point's segment starts and ends at its own centre. It is still created, so each
    // number has both a dot and a segment.
    QPointF p = c;
    if (n > 1)
        p = centre(static_cast<int>(std::lround(quick::BoxValue(rows[rows.size() - 2][5]))),
            static_cast<int>(std::lround(quick::BoxValue(rows[rows.size() - 2][6]))));
    auto& segment = plane->LineNamed(QStringLiteral("Line_graph(%1)").arg(n));
    segment.SetEnds(p.x(), p.y(), c.x(), c.y());
    segment.SetVisible(true);
    UpdateProfileEnabled();
    RedrawResultPlot();
}

// Adds the selected block and, with Connection ticked, replaces the jump from the previous block
// by a chain.
void F_aplot::PickPlotBlock()
{
    AddPoint();
    if (m_pointCount > 1 && m_connect->isChecked()) {
        // The box is off while the chain is laid and is then ticked again; blocking its signals
        // keeps these two changes from reaching the handler that sets the Connect button.
        const QSignalBlocker block(m_connect);
        m_connect->setChecked(false);
        C_connect_Click();
        m_connect->setChecked(true);
    }
}

void F_aplot::C_add_Click()
{
    if (!m_map)
        return;
    const amodel::GridSelection sel = m_map->Selection();
    const amodel::PlotRows rows = Rows();
    // Adding the same block twice in a row does nothing. The numbers are compared as text with the
    // last point's cells; a block visited earlier may be added again.
    if (ProfileMode() && !rows.empty() && !rows.front()[5].empty() && m_pointCount > 0
        && rows[static_cast<size_t>(m_pointCount - 1)][5] == std::to_string(sel.Ix)
        && rows[static_cast<size_t>(m_pointCount - 1)][6] == std::to_string(sel.Iy))
        return;
    PickPlotBlock();
}

// Puts the blocks between the last two points into the profile. It needs two points and works on
// the last pair only.
void F_aplot::C_connect_Click()
{
    if (!m_map || m_pointCount < 2)
        return;
    const amodel::PlotRows rows = Rows();
    const auto block = [&rows](int n) {
        // Point n is at index n - 1, since Rows leaves out the heading.
        const auto& r = rows[static_cast<size_t>(n - 1)];
        return amodel::BlockNo { static_cast<int>(std::lround(quick::BoxValue(r[5]))),
            static_cast<int>(std::lround(quick::BoxValue(r[6]))) };
    };
    const int n = m_pointCount;
    const amodel::BlockNo from = block(n - 1), to = block(n);
    const amodel::GridSelection sel = m_map->Selection();
    const auto chain = amodel::BlockChain(from, to, m_blockDx, m_blockDy, sel.Grid.Nx, sel.Grid.Ny);
    // The target leaves the chain and comes back as its last block.
    RemovePolyline(n);
    m_pointCount = n - 1;
    amodel::PlotRows kept = rows;
    kept.resize(static_cast<size_t>(n - 1));
    SetRows(kept);
    SelectBlock(from.I, from.J);
    // The chain's first block is already in the table as the point before the target, so it is
    // skipped. With five points and a chain of four blocks, the fifth point is removed and three
    // are added, which makes seven.
    for (size_t k = 1; k < chain.size(); ++k) {
        SelectBlock(chain[k].I, chain[k].J);
        AddPoint();
    }
}

// Builds a profile along a whole row or column of blocks through the selected one, replacing what
// was gathered. The selection ends on the last block.
void F_aplot::AxisPlot(bool alongY)
{
    if (!m_map)
        return;
    SetHeader(true);
    Clear();
    // Taken once before the walk: each step changes the map's selection, while the fixed block
    // number and the grid's size must stay those of the start.
    const amodel::GridSelection sel = m_map->Selection();
    const int last = alongY ? sel.Grid.Ny : sel.Grid.Nx;
    const QSignalBlocker block(m_connect);
    const bool connected = m_connect->isChecked();
    m_connect->setChecked(false); // neighbours need no chain
    for (int i = 1; i <= last; ++i) {
        SelectBlock(alongY ? sel.Ix : i, alongY ? i : sel.Iy);
        AddPoint();
    }
    m_connect->setChecked(connected);
}

void F_aplot::C_xplot_Click() { AxisPlot(false); }
void F_aplot::C_yplot_Click() { AxisPlot(true); }

// Takes back the last point in the table and on the plane. Deleting the only point clears the
// plot.
void F_aplot::C_del_Click()
{
    const int n = m_pointCount;
    if (n <= 0)
        return;
    RemovePolyline(n);
    m_pointCount = n - 1;
    // With the heading included, n rows hold n - 1 points: five points leave five rows. At least
    // two remain, so deleting the only point keeps the row that Clear then blanks.
    m_table->setRowCount(std::max(n, 2));
    if (m_pointCount == 0) {
        Clear();
        return;
    }
    if (m_pointCount > 1)
        RedrawResultPlot();
    else
        m_connectButton->setEnabled(false);
    UpdateProfileEnabled();
}

void F_aplot::C_save_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Create file for GRAPHER", "Create file for GRAPHER" };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    request.DefaultExt = "dat";
    // A cancelled dialog gives no path, and nothing is written.
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    try {
        // Writes the rows of the table, not the picture, so a loaded curve is not part of the
        // file. A failed write arrives as a FileError and is reported; the plot stays as it was.
        platform::WriteFileAtomic(chosen->Path, amodel::DatText(Rows()));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Plot", "График" },
            platform::MessageIcon::Error);
    }
}

// Draws a curve from a file in blue over the present graph. It does not enter the table, so it is
// neither saved nor copied, and the next full redraw wipes it. The ranges are not refitted; the
// points use the scales and log choices in force.
void F_aplot::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load file", "Load file" };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    // An empty or missing file draws nothing and is left as it is.
    if (platform::FileLength(chosen->Path) <= 0)
        return;
    const auto curve
        = amodel::ReadDatCurveFile(chosen->Path, m_logX->isChecked(), m_logY->isChecked());
    m_pictG->SetDrawWidth(2);
    bool first = true;
    for (const auto& [x, y] : curve.Points) {
        const double px = m_frame.XToPixel(x), py = m_frame.YToPixel(y);
        if (first) {
            m_pictG->SetCurrentX(px);
            m_pictG->SetCurrentY(py);
            first = false;
        }
        m_pictG->LineTo(px, py, QColor(0, 0, 255));
    }
    m_pictG->SetDrawWidth(1);
}

void F_aplot::C_copy_Click()
{
    platform::Services().Clipboard->SetText(amodel::PlotCopyText(Rows()));
}

void F_aplot::C_close_Click()
{
    // Copied first because closing schedules this window's deletion. The copy turns null if the
    // map itself goes, and then the focus is left alone.
    QPointer<F_amodel> map = m_map;
    close();
    if (map)
        map->Plane()->setFocus();
}

void F_aplot::closeEvent(QCloseEvent* event)
{
    // Clears the polyline from the plane at once; the deletion that follows a close comes later.
    Clear();
    QWidget::closeEvent(event);
}

} // namespace quelmora
