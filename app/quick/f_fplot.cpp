/*
 * Builds the graph window of the quick calculators, with a plot, a table of the computed series, a
 * table of pasted data and axis options, and fills it. PlotParamSeries runs a calculator over a
 * range of abscissae and hands the rows to SetSeries, which keeps them, fills the table and calls
 * MakePlot. MakePlot settles the ranges and scales in m_frame before anything is drawn, and the
 * axes, both curves and the mouse readout all convert through that frame. Option controls are
 * found by object name, so the names given while building must match the later lookups.
 */
#include "f_fplot.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/labelroom.h"
#include "app/platform/labelstride.h"
#include "app/platform/picturebox.h"
#include "app/quick/quickformat.h"
#include "app/quick/quickwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quelmora::quick {

namespace {

constexpr int GraphWidth = 400;
constexpr int GraphHeight = 260;
constexpr int StripWidth = 64; // PictY, PictX0, PictY0
constexpr int StripHeight = 22; // PictX, PictX0
constexpr int DesignColumnWidth = 64;
// Far-off points are drawn towards where they lie, within what the painter handles.
constexpr double PixelLimit = 1e5;

const QColor SeriesColor(255, 0, 0);
const QColor DataColor(0, 0, 255);
const QColor GridColor(192, 192, 192);

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// Runs a function for the events of one object.
class EventHook final : public QObject
{
public:
    // The hook becomes a child of its target and is deleted with it, which is why callers create
    // it with new and keep no pointer.
    EventHook(QObject* target, std::function<void(QEvent*)> onEvent)
        : QObject(target)
        , m_onEvent(std::move(onEvent))
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_onEvent(event);
        // Returning false lets the event go on to the target, so a hook only adds to the normal
        // handling.
        return false;
    }

private:
    std::function<void(QEvent*)> m_onEvent;
};

// Keeps the sign of a far-off coordinate: 3e7 becomes 1e5 and -3e7 becomes -1e5. NaN would pass
// through unchanged, so DrawCurve tests for finite values first.
double Clipped(double pixel) { return std::clamp(pixel, -PixelLimit, PixelLimit); }

// The first string of a row is a control's object name, as with Fr_X from BuildAxisFrame, followed
// by its English and Russian texts. Renaming a control means changing its row too.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_apply", "Apply", "Применить" },
    { "C_help", "Help...", "Справка..." },
    { "C_copy", "Copy", "Копировать" },
    { "C_paste", "Paste", "Вставить" },
    { "Fr_X", "Bottom axis", "Нижняя ось" },
    { "Fr_Y", "Left axis", "Левая ось" },
    { "L_minX", "Minimum:", "Минимум:" },
    { "L_minY", "Minimum:", "Минимум:" },
    { "L_maxX", "Maximum:", "Максимум:" },
    { "L_maxY", "Maximum:", "Максимум:" },
    { "L_digitX", "Decimal digits", "Десятичные знаки" },
    { "L_digitY", "Decimal digits", "Десятичные знаки" },
    { "Ch_LogX", "Log scale", "Log-масштаб" },
    { "Ch_LogY", "Log scale", "Log-масштаб" },
    { "Ch_autoX", "Auto scale", "Автомасштаб" },
    { "Ch_autoY", "Auto scale", "Автомасштаб" },
    { "Ch_redraw", "Redraw", "Перерисовка" },
};

} // namespace

F_fplot::F_fplot(QWidget* parent)
    : QuickForm(parent, "F_fplot", "График")
{
    Build();
}

void F_fplot::Build()
{
    auto* layout = new QVBoxLayout(this);
    // The window takes its size from the layout and follows it when the contents change, for
    // example when the progress bar appears; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PrBar"));
    m_progress->setMaximum(SeriesPointCount);
    m_progress->setVisible(false);
    layout->addWidget(m_progress);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    m_tabs->addTab(BuildPlotTab(), QStringLiteral("График"));
    m_tabs->addTab(BuildTableTab(m_grid, "MSFGrid", "C_copy"), QStringLiteral("Таблица"));
    m_tabs->addTab(BuildTableTab(m_gridData, "MSFGrid_Data", "C_paste"), QStringLiteral("Данные"));
    m_tabs->addTab(BuildOptionsTab(), QStringLiteral("Опции"));
    layout->addWidget(m_tabs);
    // Moving over the tabs outside the pictures clears the readout.
    QList<QWidget*> tabParts { m_tabs, m_tabs->tabBar() };
    for (int i = 0; i < m_tabs->count(); ++i)
        tabParts << m_tabs->widget(i);
    for (QWidget* part : tabParts) {
        // Without tracking, Qt sends move events only while a mouse button is held, and the
        // readout would stay when the pointer leaves the graph.
        part->setMouseTracking(true);
        // The hook captures this rather than the two readout labels, which are created only
        // further down; they exist by the time an event arrives.
        new EventHook(part, [this](QEvent* e) {
            if (e->type() == QEvent::MouseMove) {
                m_readX->clear();
                m_readY->clear();
            }
        });
    }

    m_readX = new QLabel(this);
    m_readX->setObjectName(QStringLiteral("L_X"));
    m_readY = new QLabel(this);
    m_readY->setObjectName(QStringLiteral("L_Y"));
    layout->addWidget(m_readX);
    layout->addWidget(m_readY);

    const HelpCloseRow buttons = NewHelpCloseRow("Справка...", "Закрыть");
    layout->addLayout(buttons.Row);
    connect(buttons.Help, &QPushButton::clicked, this, &F_fplot::C_help_Click);
    connect(buttons.Close, &QPushButton::clicked, this, &QuickForm::Unload);
}

QWidget* F_fplot::BuildPlotTab()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PictB"));
    box->setFixedSize(StripWidth + GraphWidth + 8, GraphHeight + StripHeight + 8);
    auto picture = [box](const char* name, int x, int y, int w, int h) {
        auto* p = new platform::PictureBox(box);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(x, y, w, h);
        return p;
    };
    m_pictY = picture("PictY", 0, 4, StripWidth, GraphHeight);
    m_pictG = picture("PictG", StripWidth, 4, GraphWidth, GraphHeight);
    m_pictX = picture("PictX", StripWidth, 4 + GraphHeight, GraphWidth, StripHeight);
    m_pictX0 = picture("PictX0", 0, 4 + GraphHeight, StripWidth, StripHeight);
    // This strip covers the lowest 20 pixels of PictY, from 244 to 264, and is created after it so
    // that it lies on top. DrawSeriesAxisY prints the label of the Y minimum here.
    m_pictY0 = picture("PictY0", 0, 4 + GraphHeight - 20, StripWidth, 20);
    m_pictG->SetForeColor(GridColor);
    m_pictG->setMouseTracking(true);
    connect(m_pictG, &platform::PictureBox::MouseMove, this,
        [this](int, int, double x, double y) { Readout(x, y); });
    return box;
}

QWidget* F_fplot::BuildTableTab(QTableWidget*& grid, const char* gridName, const char* buttonName)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    grid = new QTableWidget(1, 5, page);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headings and the point numbers stay in sight while the 30 rows scroll.
    KeepFixedCellsInView(grid);
    layout->addWidget(grid);
    auto* button = new QPushButton(page);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setAutoDefault(false);
    layout->addWidget(button, 0, Qt::AlignLeft);
    // grid refers to the caller's member, already assigned above, so the comparison holds for the
    // series table and fails for the data table. That decides between a copy and a paste button.
    if (grid == m_grid)
        connect(button, &QPushButton::clicked, this, &F_fplot::C_copy_Click);
    else
        connect(button, &QPushButton::clicked, this, &F_fplot::C_paste_Click);
    return page;
}

// Makes the options of one axis. The axis letter is added to each stem, so "T_min" becomes T_minX
// or T_minY, the names that Box and Checked look up when the plot is made.
QWidget* F_fplot::BuildAxisFrame(char axis)
{
    const auto name
        = [axis](const char* stem) { return QString::fromLatin1(stem) + QLatin1Char(axis); };
    auto* frame = new QGroupBox;
    frame->setObjectName(name("Fr_"));
    auto* grid = new QGridLayout(frame);
    const int maxLength = axis == 'X' ? 15 : 30;
    QList<QWidget*> range;
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(frame);
        label->setObjectName(name(i == 0 ? "L_min" : "L_max"));
        auto* box = new QLineEdit(frame);
        box->setObjectName(name(i == 0 ? "T_min" : "T_max"));
        box->setMaxLength(maxLength);
        SelectTextOnFocus(box);
        ClampOnLeave(box, ClampKind::Signed);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        range << label << box;
    }
    auto* autoScale = new QCheckBox(frame);
    autoScale->setObjectName(name("Ch_auto"));
    autoScale->setChecked(true);
    auto* logScale = new QCheckBox(frame);
    logScale->setObjectName(name("Ch_Log"));
    logScale->setChecked(axis == 'X');
    grid->addWidget(autoScale, 2, 0, 1, 2);
    grid->addWidget(logScale, 3, 0, 1, 2);
    // Auto scale starts ticked, so the range boxes start disabled. The clicked signal comes from
    // the user and not from setChecked, so this first state has to be set by hand.
    SetEnabledAll(false, range);
    // While auto scale is on, the range methods write the computed limits into these boxes, so
    // unticking it lets the user start from the last automatic range.
    connect(autoScale, &QCheckBox::clicked, this,
        [autoScale, range] { SetEnabledAll(!autoScale->isChecked(), range); });

    auto* digitLabel = new QLabel(frame);
    digitLabel->setObjectName(name("L_digit"));
    auto* digits = new QLineEdit(QStringLiteral("2"), frame);
    digits->setObjectName(name("T_digit"));
    digits->setMaxLength(1);
    digits->setFixedWidth(24);
    // Leaving the box with a text that counts as 0, such as an empty one, puts a visible 0 there,
    // so the box shows the digit count that AxisLabels will use.
    new EventHook(digits, [digits](QEvent* e) {
        if (e->type() == QEvent::FocusOut && BoxValue(digits->text().toStdString()) == 0)
            digits->setText(QStringLiteral("0"));
    });
    auto* upDown = new UpDown(digits, name("UpDndigit"), 0, 9, 1, frame);
    upDown->setFixedSize(16, 20);
    auto* digitRow = new QHBoxLayout;
    digitRow->addWidget(digits);
    digitRow->addWidget(upDown);
    digitRow->addWidget(digitLabel);
    digitRow->addStretch();
    grid->addLayout(digitRow, 4, 0, 1, 2);
    return frame;
}

QWidget* F_fplot::BuildOptionsTab()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(BuildAxisFrame('X'), 0, 0);
    layout->addWidget(BuildAxisFrame('Y'), 0, 1);
    auto* redraw = new QCheckBox(page);
    redraw->setObjectName(QStringLiteral("Ch_redraw"));
    redraw->setChecked(true);
    layout->addWidget(redraw, 1, 0);
    auto* apply = new QPushButton(page);
    apply->setObjectName(QStringLiteral("C_apply"));
    apply->setAutoDefault(false);
    layout->addWidget(apply, 1, 1, Qt::AlignRight);
    connect(apply, &QPushButton::clicked, this, &F_fplot::C_apply_Click);
    return page;
}

// Reduces both tables to a heading row with fresh items. It has to run before Activate and
// FillTable's callers use the headings, because those take the items of row 0 without a null test.
// The headings of columns 0 and 2 stay blank here and get their text in Activate.
void F_fplot::Load()
{
    m_tabs->setCurrentIndex(0);
    const bool english = platform::AppSession().IsEnglish;
    for (QTableWidget* grid : { m_grid, m_gridData }) {
        grid->setRowCount(1);
        for (int c = 0; c < 5; ++c)
            grid->setItem(0, c, new QTableWidgetItem);
        grid->item(0, 1)->setText(
            english ? QStringLiteral("Time, day") : QStringLiteral("Время, сут"));
        grid->item(0, 3)->setText(QStringLiteral("lg(X)"));
        grid->item(0, 4)->setText(QStringLiteral("lg(Y)"));
        // From the design width of 64 pixels, the four value columns get 83 and the number column
        // gets 29.
        const int wide = static_cast<int>(std::lround(DesignColumnWidth * 1.3));
        grid->setColumnWidth(0, static_cast<int>(std::lround(DesignColumnWidth / 2.2)));
        for (int c = 1; c < 5; ++c)
            grid->setColumnWidth(c, wide);
        CenterGridHeader(grid);
    }
}

void F_fplot::Activate()
{
    // The window's caption stays as the series set it, naming its calculator in the language the
    // series was made in.
    const bool english = platform::AppSession().IsEnglish;
    SetCaptions(this, Captions, english);
    const char* tabs[][2] = { { "Plot", "График" }, { "Table", "Таблица" }, { "Data", "Данные" },
        { "Options", "Опции" } };
    for (int i = 0; i < 4; ++i)
        m_tabs->setTabText(i, QString::fromUtf8(tabs[i][english ? 0 : 1]));
    for (QTableWidget* grid : { m_grid, m_gridData }) {
        grid->item(0, 0)->setText(english ? QStringLiteral("No") : QStringLiteral("№"));
        // Only the texts: the headings were centred as the window loaded, and centring them again
        // would take the current cell to the heading row and scroll the table back to its top.
        grid->item(0, 2)->setText(english ? QStringLiteral("Value") : QStringLiteral("Значение"));
    }
}

// The name must be that of an existing check box: findChild gives null for any other, and the
// result is used directly. The same holds for the callers of Box.
bool F_fplot::Checked(const char* name) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
}

QLineEdit* F_fplot::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Row 0 is the heading, so series row r goes to table row r + 1. Setting the row count first drops
// rows left from a longer series, and items already present are reused.
void F_fplot::FillTable(QTableWidget* grid, const SeriesRows& rows)
{
    grid->setRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 5; ++c) {
            const QString text = Qs(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            if (QTableWidgetItem* item = grid->item(r + 1, c))
                item->setText(text);
            else
                grid->setItem(r + 1, c, new QTableWidgetItem(text));
        }
    WidenColumnsToTexts(grid);
}

// The rows are kept as well as shown, because later redraws, the automatic ranges and the Copy
// button all read m_series.
void F_fplot::SetSeries(SeriesRows rows)
{
    m_series = std::move(rows);
    FillTable(m_grid, m_series);
    MakePlot();
}

// The order matters: the labels are measured from the ranges, the room for them can change the
// graph's size, and the scales are taken from that size. With redraw off, nothing is cleared and
// the frame stays, so a new curve is drawn over the earlier ones on the same axes.
void F_fplot::MakePlot()
{
    if (Checked("Ch_redraw")) {
        SetSeriesRangeY();
        SetSeriesRangeX();
        FitLabelRoom();
        SetSeriesScales();
        DrawSeriesAxisX();
        DrawSeriesAxisY();
    }
    DrawCurve(m_series, SeriesColor);
    if (!m_data.empty())
        DrawCurve(m_data, DataColor);
}

void F_fplot::SetSeriesRangeX()
{
    AxisRange range;
    if (Checked("Ch_autoX")) {
        // The range is fitted to the computed series alone. Pasted data may fall outside it, and
        // DrawCurve then clips those points.
        range = AutoRangeX(m_series, Checked("Ch_LogX"), Checked("Ch_LogY"));
        Box("T_minX")->setText(Qs(ResultText(range.Min)));
        Box("T_maxX")->setText(Qs(ResultText(range.Max)));
    } else {
        range = ManualRange(BoxValue(Box("T_minX")->text().toStdString()),
            BoxValue(Box("T_maxX")->text().toStdString()));
    }
    // The frame holds what is plotted, which is the logarithm when the log scale is on. Limits
    // typed by hand are therefore logarithms as well: -1 and 2 span 0.1 to 100.
    m_frame.XMin = range.Min;
    m_frame.XMax = range.Max;
    m_frame.XStep = range.Step;
}

void F_fplot::SetSeriesRangeY()
{
    AxisRange range;
    if (Checked("Ch_autoY")) {
        range = AutoRangeY(m_series, Checked("Ch_LogY"));
        Box("T_minY")->setText(Qs(ResultText(range.Min)));
        Box("T_maxY")->setText(Qs(ResultText(range.Max)));
    } else {
        // As on the X axis, hand-typed limits are in plotted units, with no conversion for the log
        // scale.
        range = ManualRange(BoxValue(Box("T_minY")->text().toStdString()),
            BoxValue(Box("T_maxY")->text().toStdString()));
    }
    m_frame.YMin = range.Min;
    m_frame.YMax = range.Max;
    m_frame.YStep = range.Step;
}

// Gives one label per tick, in the order of TickValues, so that labels[k] belongs to ticks[k] in
// the drawing methods. FitLabelRoom measures these same texts, so the room it makes suits what is
// drawn later.
std::vector<QString> F_fplot::AxisLabels(bool y) const
{
    const int digits = static_cast<int>(
        std::lround(BoxValue(Box(y ? "T_digitY" : "T_digitX")->text().toStdString())));
    const AxisRange range = y ? AxisRange { m_frame.YMin, m_frame.YMax, m_frame.YStep }
                              : AxisRange { m_frame.XMin, m_frame.XMax, m_frame.XStep };
    const std::string pattern = LabelPattern(digits, range.Max);
    std::vector<QString> labels;
    for (double v : TickValues(range))
        labels.push_back(Qs(LabelText(v, pattern)));
    return labels;
}

void F_fplot::FitLabelRoom()
{
    // The Y labels and the first abscissa's label stand left of the graph, which gives way to
    // the widest of them.
    platform::LabelRoomNeed need;
    for (const QString& label : AxisLabels(true))
        need.YLabels.push_back(m_pictY->TextWidth(label));
    const std::vector<QString> x = AxisLabels(false);
    // The range may yield no ticks, and front() must not be called on an empty vector.
    if (!x.empty())
        need.CornerLabels.push_back(m_pictX0->TextWidth(x.front()));
    platform::KeepLabelRoom(
        platform::LabelRoom(StripWidth, need), m_pictY, m_pictY0, m_pictX0, m_pictG, m_pictX);
}

// Clears the five pictures and ties the frame to the graph's present size. It has to follow
// FitLabelRoom, since a later change of size would put the curves and the readout out of step with
// the picture.
void F_fplot::SetSeriesScales()
{
    for (platform::PictureBox* p : { m_pictG, m_pictX, m_pictY, m_pictX0, m_pictY0 })
        p->Cls();
    m_frame.SetScales(m_pictG->ScaleWidth(), m_pictG->ScaleHeight());
}

void F_fplot::DrawSeriesAxisX()
{
    const std::vector<double> ticks
        = TickValues(AxisRange { m_frame.XMin, m_frame.XMax, m_frame.XStep });
    const std::vector<QString> labels = AxisLabels(false);
    m_pictG->SetDrawWidth(1);
    m_pictX->SetDrawWidth(1);
    const double tick = m_pictX->ScaleHeight() / 6;
    // Neighbouring labels keep a blank between them: where they would not, only every second
    // (third, ...) from the first and the last keep their labels. The first ends where the graph
    // begins.
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k < ticks.size(); ++k) {
        // Labels end at their tick, so one 24 wide at pixel 100 spans 76 to 100. The first stands
        // in PictX0, whose right edge is pixel 0 here; 18 wide, it spans -18 to 0.
        const double right = k == 0 ? 0.0 : Clipped(m_frame.XToPixel(ticks[k]));
        spans.emplace_back(right - (k == 0 ? m_pictX0 : m_pictX)->TextWidth(labels[k]), right);
    }
    const std::vector<bool> kept
        = platform::KeptLabels(spans, m_pictX->TextWidth(QStringLiteral(" ")));
    for (size_t k = 0; k < ticks.size(); ++k) {
        const double x = ticks[k];
        const double px = Clipped(m_frame.XToPixel(x));
        // The grid line and the tick are drawn for every tick, even where the label is left out.
        m_pictG->Line(px, Clipped(m_frame.YToPixel(m_frame.YMin)), px,
            Clipped(m_frame.YToPixel(m_frame.YMax)));
        m_pictX->Line(px, 0, px, tick);
        if (!kept[k])
            continue;
        const QString& label = labels[k];
        // The comparison is exact and relies on the first tick being XMin itself. The spans above
        // pick the corner label by k == 0, so both tests must mean the same tick.
        platform::PictureBox* target = x == m_frame.XMin ? m_pictX0 : m_pictX;
        const double right = x == m_frame.XMin ? m_pictX0->ScaleWidth() : px;
        target->SetCurrentX(right - target->TextWidth(label));
        target->SetCurrentY(1);
        target->Print(label);
    }
}

void F_fplot::DrawSeriesAxisY()
{
    const std::vector<double> ticks
        = TickValues(AxisRange { m_frame.YMin, m_frame.YMax, m_frame.YStep });
    const std::vector<QString> labels = AxisLabels(true);
    m_pictG->SetDrawWidth(1);
    const double width = m_pictY->ScaleWidth();
    const double margin = 0.04 * width;
    for (size_t k = 0; k < ticks.size(); ++k) {
        const double y = ticks[k];
        const double py = Clipped(m_frame.YToPixel(y));
        m_pictG->Line(Clipped(m_frame.XToPixel(m_frame.XMin)), py,
            Clipped(m_frame.XToPixel(m_frame.XMax)), py);
        // The tick takes the right-hand 5 % of the strip, next to the graph: from 60.8 to 64 at a
        // width of 64.
        m_pictY->Line(0.95 * width, py, width, py);
        const QString& label = labels[k];
        if (y != m_frame.YMin) {
            // The label stands on its tick; the top one would stand above the strip and be cut
            // off, so it hangs below its tick instead.
            m_pictY->SetCurrentY(std::max(0.0, py - 0.95 * m_pictY->TextHeight(label)));
            m_pictY->SetCurrentX(width - margin - m_pictY->TextWidth(label));
            m_pictY->Print(label);
        } else {
            // The minimum's label would run off the bottom of PictY if it were cut by the strip
            // lying over it, so it is printed in that strip, aligned to its lower edge.
            m_pictY0->SetCurrentY(m_pictY0->ScaleHeight() - 0.95 * m_pictY0->TextHeight(label));
            m_pictY0->SetCurrentX(m_pictY0->ScaleWidth() - margin - m_pictY0->TextWidth(label));
            m_pictY0->Print(label);
        }
    }
}

void F_fplot::DrawCurve(const SeriesRows& rows, const QColor& color)
{
    // Columns 1 and 2 hold the values and 3 and 4 their logarithms, so the log scale only changes
    // the column read. The frame's range must have been made with the same setting.
    const size_t cx = Checked("Ch_LogX") ? 3 : 1;
    const size_t cy = Checked("Ch_LogY") ? 4 : 2;
    m_pictG->SetDrawWidth(2);
    bool first = true;
    for (const SeriesRow& row : rows) {
        // A skipped row leaves no gap in the curve: the next usable point is joined to the last
        // one drawn.
        if (row[cx].empty() || row[cy].empty())
            continue;
        const double px = static_cast<float>(m_frame.XToPixel(BoxValue(row[cx])));
        const double py = static_cast<float>(m_frame.YToPixel(BoxValue(row[cy])));
        // This has to come before Clipped, which would turn an infinite coordinate into a point at
        // the pixel limit.
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        // The curve is opened at its first usable point, not at the first row, which may have been
        // skipped.
        if (first) {
            m_pictG->PSet(Clipped(px), Clipped(py), color);
            first = false;
        }
        m_pictG->LineTo(Clipped(px), Clipped(py), color);
    }
    m_pictG->SetDrawWidth(1);
}

// The frame turns pixels back into plotted units, which are logarithms on a log scale; the flag
// tells ReadoutText which kind it gets.
void F_fplot::Readout(double px, double py)
{
    m_readX->setText(Qs(ReadoutText("x", m_frame.PixelToX(px), Checked("Ch_LogX"))));
    m_readY->setText(Qs(ReadoutText("y", m_frame.PixelToY(py), Checked("Ch_LogY"))));
}

void F_fplot::C_apply_Click()
{
    auto* redraw = findChild<QCheckBox*>(QStringLiteral("Ch_redraw"));
    if (redraw->isChecked()) {
        MakePlot();
        return;
    }
    // Changed axis options take effect only in MakePlot's redraw branch, so the box is ticked for
    // one call and then put back. This also wipes curves gathered while redraw was off, leaving
    // the last series and the pasted data.
    redraw->setChecked(true);
    MakePlot();
    redraw->setChecked(false);
}

void F_fplot::C_copy_Click() { QApplication::clipboard()->setText(Qs(SeriesCopyText(m_series))); }

void F_fplot::C_paste_Click()
{
    {
        // The inner block ends the hourglass's life before the plot is drawn.
        Hourglass hourglass;
        // The pasted rows replace the earlier ones and are drawn by each later MakePlot. If the
        // paste yields none, the data table keeps only its heading and no data curve is drawn.
        m_data = PastedRows(QApplication::clipboard()->text().toStdString());
        // Both tables then share the heading of the abscissa column, whatever text the series
        // table has at that moment.
        m_gridData->item(0, 1)->setText(m_grid->item(0, 1)->text());
        FillTable(m_gridData, m_data);
    }
    MakePlot();
}

void F_fplot::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

void PlotParamSeries(QuickWindows& windows, QuickCalculator& calculator, QLineEdit* varied,
    QLineEdit* result, uint8_t flag)
{
    F_fplot* plot = windows.ShowPlot();
    const bool english = platform::AppSession().IsEnglish;
    plot->setWindowTitle((english ? QStringLiteral("Plot:  ") : QStringLiteral("График:  "))
        + calculator.Caption(english).toLower());

    // The starting value is read before the loop, which overwrites this same box with each
    // abscissa.
    const std::vector<float> values
        = SeriesAbscissae(static_cast<float>(BoxValue(varied->text().toStdString())));
    SeriesRows rows;
    QProgressBar* bar = plot->PrBar();
    bar->setMaximum(SeriesPointCount);
    bar->setValue(0);
    bar->setVisible(true);
    for (int i = 1; i <= SeriesPointCount; ++i) {
        // Without abscissae the table still gets its numbered rows, but the calculator is not run;
        // DrawCurve passes over rows whose plotted cells are empty.
        if (values.empty()) {
            rows.push_back({ std::to_string(i) });
            continue;
        }
        // The calculator is driven through its own boxes: the abscissa goes in as text, calc2
        // runs, and both texts are read back. The row thus records the rounded abscissa shown in
        // the box, not the unrounded float.
        varied->setText(Qs(ResultText(values[static_cast<size_t>(i - 1)])));
        calculator.calc2(flag);
        bar->setValue(i);
        rows.push_back(
            MakeSeriesRow(i, varied->text().toStdString(), result->text().toStdString()));
    }
    bar->setVisible(false);
    plot->SetSeries(std::move(rows));
}

} // namespace quelmora::quick
