/*
 * Loads logger records from a text file or the clipboard, shows them as a table and as plots, and
 * hands a chosen series to the editor. m_table holds the record; the grid model reads it in place,
 * and RedrawDataPlots runs the selection over it with the options in the boxes and keeps the
 * result in m_selection. Ticking Ch_dd shows the selected series in a third plot over the other
 * two. The order is table, axis ranges, scale and images, then limit lines. Captions and several
 * handlers find controls by object name.
 */
#include "f_logger.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/platform/colors.h"
#include "app/platform/keycodes.h"
#include "app/platform/labelroom.h"
#include "app/platform/labelstride.h"
#include "app/platform/services.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/inputfile.h"
#include "loggerhost.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace quelmora {

namespace logger {

// The logger table in the grid: header titles, then per row its number, date, time and value;
// an empty table shows one empty row.
class LoggerTableModel final : public QAbstractTableModel
{
public:
    // Takes the table by reference and does not copy it, so the table must outlive the model, and
    // a change of its contents shows in the grid once Reset has run.
    LoggerTableModel(const LoggerTable& t, QObject* parent)
        : QAbstractTableModel(parent)
        , m_table(t)
    { }
    // Sends no signal of its own: the caller follows it with Reset, as ApplyLanguage does, so that
    // the header is read again.
    void SetTitles(const QStringList& titles) { m_titles = titles; }
    void Reset()
    {
        // A full reset makes the view drop what it knows of the old rows, so it asks for row count
        // and cells afresh whatever changed in the table.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent means a cell is asked for children; a flat table has none and must answer
        // 0. At the top level an empty table still answers 1, for the blank row.
        return parent.isValid() ? 0 : std::max(1, m_table.Rows());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The blank row of an empty table passes rowCount but has no entry in the vectors, so this
        // test has to come before the indexing below.
        if (role != Qt::DisplayRole || m_table.Empty())
            return {};
        const auto r = static_cast<size_t>(index.row());
        switch (index.column()) {
        case 0:
            return index.row() + 1;
        case 1:
            return QString::fromStdString(m_table.Date[r]);
        case 2:
            return QString::fromStdString(m_table.Time[r]);
        default:
            return QString::fromStdString(m_table.Value[r]);
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The grid gets the model before the titles are set, so a header may be asked for while
        // the list is still empty.
        if (role != Qt::DisplayRole || o != Qt::Horizontal || section >= m_titles.size())
            return {};
        return m_titles[section];
    }

private:
    // Refers to the window's own table. The window detaches and deletes the model in its
    // destructor, before this reference would dangle.
    const LoggerTable& m_table;
    QStringList m_titles;
};

LoggerCanvas::LoggerCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Without a click focus policy the canvas would never receive the arrow keys that move the
    // limits after a click on the plot.
    setFocusPolicy(Qt::ClickFocus);
}

void LoggerCanvas::ClearPicture()
{
    platform::ScopedPrintWatch::Cleared(this);
    // The image takes the widget's present size, so a canvas is laid out first and cleared
    // afterwards. The lower bound of 1 keeps the image from being null while the widget has no
    // size, since a painter cannot be opened on a null image.
    m_image = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    update();
}

void LoggerCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
    // The lines are painted over the stored image and are not part of it: moving a limit needs a
    // repaint only, with no redrawing of axes and points.
    for (const Line& l : Lines) {
        if (!l.Visible)
            continue;
        p.setPen(QPen(l.Color, 1));
        p.drawLine(l.At);
    }
}

void LoggerCanvas::mousePressEvent(QMouseEvent* e)
{
    // Sends the position in whole pixels of this canvas, the same coordinates the plot scale uses,
    // so the handler can turn them straight back into time and value.
    emit MouseDown(platform::PressedButton(e->button()), platform::ShiftState(e->modifiers()),
        static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void LoggerCanvas::keyPressEvent(QKeyEvent* e)
{
    // The plot's key handler moves the limit rows by Left and Right and ignores every other code.
    emit KeyDown(platform::KeyCode(*e), platform::ShiftState(e->modifiers()));
}

} // namespace logger

using namespace logger;

namespace {

// Divisions by this are integer divisions and drop the fraction: a height of 372 becomes 24
// pixels, not 24.8. Sums are therefore not exact unless they are made before dividing.
constexpr int Twips = 15; // twips per pixel

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Gives an indexed control its object name: base "Op_Clmn" and index 0 give "Op_Clmn(0)". The
// caption table and the findChild calls spell the names the same way, so the form must not change
// in one place alone.
QString Name(const char* base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Creates a control with its parent and object name together, so that it is owned by the window's
// tree and can be found by name from the start.
template <typename W> W* Make(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
template <typename W> W* Make(QWidget* parent, const char* name)
{
    return Make<W>(parent, QString::fromLatin1(name));
}

// One row per control: the object name given when it is built, and its caption in either language.
// ApplyLanguage looks up the control by that name, so renaming a control means changing its row
// here too.
struct Caption
{
    const char* Name;
    const char* English;
    const char* Russian;
};
// The texts of the controls in both languages.
const Caption Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "C_stop", "Stop", "Стоп" },
    { "Ch_dd", "Calculate drawdown", "Рассчитать понижение" },
    { "C_well_insert", "Insert well", "Вставить скважину" },
    { "C_Paste", "Paste", "Вставить" },
    { "Fr_namefile", "File name:", "Имя файла:" },
    { "Ch_Depth", "Depth", "Глубина" },
    { "Op_Clmn(0)", "Logger 1", "Датчик 1" },
    { "Op_Clmn(1)", "Logger 2", "Датчик 2" },
    { "Fr_data", "Date and well", "Данные и скважина" },
    { "Op_data(0)", "Pumping", "Откачка" },
    { "Op_data(1)", "Recovery", "Восстановление" },
    { "Op_data(2)", "Rate", "Расход" },
    { "L_InsWell", "Well", "Скважина" },
    { "L_time", "Time", "Время" },
    { "L_rate", "Rate", "Расход" },
    { "Fr_Trim", "Trimming", "Разрядка данных" },
    { "Ch_LogPoint", "Logarithmic scale", "Логарифмический масштаб" },
    { "L_multi", "Multiplier", "Множитель" },
    { "L_Step", "Step", "Шаг" },
    { "Fr_limit", "Limits", "Ограничения" },
    { "L_LNumber", "Number:", "Номер" },
    { "L_LTime", "Time:", "Время" },
    { "L_LValue", "Value:", "Значение" },
    { "L_limit(0)", "Start:", "Старт:" },
    { "L_limit(1)", "Finish:", "Финиш:" },
    { "L_dd", "Level:", "Уровень:" },
    { "Ch_auto(0)", "Auto", "Авто" },
    { "Ch_auto(1)", "Auto", "Авто" },
    { "Fr_points", "Number of points", "Количество точек:" },
    { "L_point(0)", "Plot 1:", "График 1:" },
    { "L_point(1)", "Plot 2:", "График 2:" },
    { "Fr_bottom", "Bottom axes", "Нижняя ось" },
    { "Fr_left", "Left axes", "Левая ось" },
    { "L_minX", "Minimum:", "Минимум:" },
    { "L_minY", "Minimum:", "Минимум:" },
    { "L_maxX", "Maximum:", "Максимум:" },
    { "L_maxY", "Maximum:", "Максимум:" },
    { "L_digitX", "Decimal digits:", "Десятичные знаки:" },
    { "L_digitY", "Decimal digits:", "Десятичные знаки:" },
    { "L_gridX", "Number of grid lines:", "Линии сетки:" },
    { "L_gridY", "Number of grid lines:", "Линии сетки:" },
    { "C_default(0)", "Default", "По умолчанию" },
    { "C_default(1)", "Default", "По умолчанию" },
    { "Fr_Point", "Points", "Точки" },
    { "L_pw", "Width:", "Толщина" },
    { "L_pc", "Color:", "Цвет:" },
    { "C_Redraw", "Redraw", "Обновить" },
    { "Ch_Lgt", "lg t", "lg t" },
};

// The date-time in the user's locale's short form, as days since 30 December 1899.
std::optional<double> LocaleDateTime(std::string_view text)
{
    // Runs on the reading thread, as ReadLoggerText's date parser, so it must not touch widgets or
    // the window's members.
    const QDateTime dt = QLocale().toDateTime(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QLocale::ShortFormat);
    // No value is how the caller learns that the text is not a date-time in this form; it is not
    // an error here.
    if (!dt.isValid())
        return std::nullopt;
    // Whole days come from the difference of Julian day numbers and the time of day is added as a
    // fraction of 86,400,000 milliseconds: 31 December 1899, 06:00 gives 1 + 0.25 = 1.25.
    const double days
        = static_cast<double>(dt.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// The caption of Ch_dd for the kind of data: rates are only shown, levels become drawdowns.
QString DrawdownCaption(bool rate, bool english)
{
    return rate ? Q(english ? "Show plot of rate" : "Показать график расхода")
                : Q(english ? "Calculate drawdown" : "Рассчитать понижение");
}

// A number box at least as wide as the widest number text it can be given: a row number, or a
// time or value in the general form of seven digits, sign and exponent included.
enum class BoxHolds { Row, Number };
void FitNumberBox(QLineEdit* box, BoxHolds holds)
{
    // Measured in the box's own font, so the minimum follows the desktop's font and not the
    // designed pixel sizes.
    const QFontMetrics metrics(box->font());
    int text = 0;
    // Seven digits cover row numbers up to 9,999,999. For numbers the wider of a small decimal and
    // an exponent form decides, as the general form can yield either.
    if (holds == BoxHolds::Row)
        text = metrics.horizontalAdvance(QStringLiteral("8888888"));
    else
        for (const char* widest : { "-0.0008888888", "-8.888888E-08" })
            text = std::max(text, metrics.horizontalAdvance(QString::fromLatin1(widest)));
    // The line edit's own text margins (2 pixels a side) and its frame.
    const QMargins margins = box->textMargins();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QSize contents(text + 4 + margins.left() + margins.right(), metrics.height());
    // The style adds its frame to the contents, so the minimum applies to the whole box and the
    // text inside still fits whatever style is in use.
    box->setMinimumWidth(
        box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width());
}

} // namespace

F_Logger::F_Logger(LoggerHost& editor, Session& session, QWidget* parent)
    : QWidget(parent, OwnedWindowFlags)
    , m_editor(editor)
    , m_session(session)
{
    setObjectName(QStringLiteral("F_Logger"));
    // Closing the window deletes it. LoadLoggerFile runs an event loop inside a member function,
    // which is why closeEvent refuses to close while a file is being read.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // Captions come before FitOpeningSize, which measures them, and after BuildControls, which
    // creates the controls and the grid model they go to.
    ApplyLanguage();
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FitOpeningSize();
    CenterOnScreen(this);
    m_tab->setTabEnabled(2, false);
    // These first values are set by code, so the handlers tied to user choices do not run; the
    // time factor is therefore set by hand below.
    m_step->setCurrentText(QStringLiteral("1"));
    m_time->setCurrentIndex(0);
    m_rate->setCurrentIndex(0);
    // Needs the data kind buttons and Ch_dd, whose states decide which wells are listed and
    // whether inserting is allowed.
    FillInsertWellList();
    m_timeFactor = 1;
    m_tab->setCurrentIndex(0);
    // Brings the window into the same state as after a failed load: plot tab off, selection frames
    // disabled, images blank.
    ClearLoggerData();
}

F_Logger::~F_Logger()
{
    // A box that has the keys as the window goes loses them in its own destruction, after this
    // window's part is gone: its leave check must not run then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The table model reads the logger table, a member that goes before the grid showing it.
    if (m_grid)
        m_grid->setModel(nullptr);
    // The grid is the model's parent. Deleting the model here takes it off the grid's child list,
    // so the grid does not delete it a second time.
    delete m_model;
}

void F_Logger::BuildControls()
{
    m_tab = Make<QTabWidget>(this, "SSTab");
    m_tab->addTab(BuildDataTab(), QString());
    m_tab->addTab(BuildTableTab(), QString());
    m_tab->addTab(BuildPlotTab(), QString());
    auto* close = Make<QPushButton>(this, "C_close");
    auto* help = Make<QPushButton>(this, "C_help");
    close->setGeometry(120 / Twips, 120 / Twips, 1212 / Twips, 372 / Twips);
    help->setGeometry(1440 / Twips, 120 / Twips, 1212 / Twips, 372 / Twips);
    m_bar = Make<QProgressBar>(this, "PrBar");
    m_bar->setGeometry(2800 / Twips, 160 / Twips, 2900 / Twips, 300 / Twips);
    m_bar->hide();
    m_stop = Make<QPushButton>(this, "C_stop");
    // Has the same place as C_close. LoadLoggerFile hides the one before it shows the other, so
    // the two must stay swapped and not both visible.
    m_stop->setGeometry(120 / Twips, 120 / Twips, 1212 / Twips, 372 / Twips);
    m_stop->hide();
    // The flag is read by the reading thread through its progress callback, so the click itself
    // stops nothing; the reading ends when the callback next answers false.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    m_tab->setGeometry(120 / Twips, 720 / Twips, 5655 / Twips, 7815 / Twips);
    // The plots are built in index order because BuildPlot appends to the lists, and the place in
    // a list is the plot number used everywhere else.
    for (int k = 0; k < 3; ++k)
        BuildPlot(k);
    // The series plot stays hidden until Ch_dd_Click shows it; LayoutPlots then lays it over the
    // two data plots.
    m_pictB[2]->hide();
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 2170); });
    SelectTextOnFocusAll(this);
}

void F_Logger::BuildPlot(int k)
{
    // Plots 0 and 1 stand one under the other; plot 2 starts anywhere near them, as LayoutPlots
    // moves it onto their joint area before it is drawn.
    const int designTop[] = { 120, 3600, 4320 };
    auto* b = Make<LoggerCanvas>(this, Name("PictB", k));
    b->setGeometry(
        (k == 2 ? 6600 : 6000) / Twips, designTop[k] / Twips, 6252 / Twips, 3372 / Twips);
    m_pictB.push_back(b);
    // Creates a canvas inside the outer box, so that the five parts move, hide and rise with it.
    auto inner = [&](const char* name, int l, int t, int w, int h) {
        auto* c = Make<LoggerCanvas>(b, Name(name, k));
        c->setGeometry(l / Twips, t / Twips, w / Twips, h / Twips);
        return c;
    };
    // The five parts: value labels down the left with a strip above them for the topmost label,
    // the plot area, time labels below it, and the corner that takes the first time label.
    m_pictY0.push_back(inner("PictY0", 0, 0, 1092, 240));
    m_pictY.push_back(inner("PictY", 0, 240, 1092, 2760));
    m_pictG.push_back(inner("PictG", 1080, 240, 5052, 2760));
    m_pictX.push_back(inner("PictX", 1080, 3000, 5052, 300));
    m_pictX0.push_back(inner("PictX0", 0, 3000, 1080, 300));
    LoggerCanvas* g = m_pictG.back();
    if (k == 0) {
        g->Lines = { { {}, false, QColor(0, 128, 0) }, { {}, false, QColor(255, 0, 0) },
            { {}, false, QColor(0, 0, 255) } };
        m_lgt = Make<QCheckBox>(b, "Ch_Lgt");
        m_lgt->setChecked(true);
        m_lgt->setGeometry(5520 / Twips, 2760 / Twips, 615 / Twips, 495 / Twips);
        connect(m_lgt, &QCheckBox::clicked, this, &F_Logger::Ch_Lgt_Click);
    }
    // All three plot areas are connected, but the handlers leave at once while the plot tab is
    // disabled, which it is as long as the series plot shows.
    connect(g, &LoggerCanvas::MouseDown, this, [this, k](int button, int shift, int x, int y) {
        PictG_MouseDown(k, button, shift, x, y);
    });
    connect(g, &LoggerCanvas::KeyDown, this,
        [this, k](int key, int shift) { PictG_KeyDown(k, key, shift); });
}

QWidget* F_Logger::BuildDataTab()
{
    // The page is a child of the window from the start, so the handlers called at the end of this
    // method can find its controls by name before the page is added to the tab control.
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);

    auto* fileFrame = Make<QGroupBox>(page, "Fr_namefile");
    auto* fl = new QGridLayout(fileFrame);
    m_file = Make<QLineEdit>(fileFrame, "T_file");
    m_file->setReadOnly(true);
    auto* open = Make<QToolButton>(fileFrame, "C_openf");
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    open->setToolTip(QStringLiteral("Open file"));
    fl->addWidget(m_file, 0, 0, 1, 3);
    fl->addWidget(open, 0, 3);
    for (int i = 0; i < 2; ++i) {
        m_clmn.push_back(Make<QRadioButton>(fileFrame, Name("Op_Clmn", i)));
        fl->addWidget(m_clmn.back(), 1, i);
        connect(m_clmn.back(), &QRadioButton::clicked, this, [this, i] { Op_Clmn_Click(i); });
    }
    // Set by code, so Op_Clmn_Click does not run. LoadLoggerFile reads the choice from the second
    // button when it starts.
    m_clmn[0]->setChecked(true);
    m_depth = Make<QCheckBox>(fileFrame, "Ch_Depth");
    m_depth->setChecked(true);
    fl->addWidget(m_depth, 1, 2);
    connect(open, &QToolButton::clicked, this, &F_Logger::C_openf_Click);
    connect(m_depth, &QCheckBox::clicked, this, &F_Logger::InvalidateResult);
    v->addWidget(fileFrame);

    auto* dataFrame = Make<QGroupBox>(page, "Fr_data");
    auto* dl = new QGridLayout(dataFrame);
    for (int i = 0; i < 3; ++i) {
        m_data.push_back(Make<QRadioButton>(dataFrame, Name("Op_data", i)));
        dl->addWidget(m_data.back(), 0, i);
        connect(m_data.back(), &QRadioButton::clicked, this, [this, i] { Op_data_Click(i); });
    }
    m_data[0]->setChecked(true);
    // The time and rate units side by side under the well, so that the page fits the window.
    dl->addWidget(Make<QLabel>(dataFrame, "L_InsWell"), 1, 0);
    m_insWell = Make<QComboBox>(dataFrame, "Cmb_InsWell");
    dl->addWidget(m_insWell, 1, 1, 1, 3);
    dl->addWidget(Make<QLabel>(dataFrame, "L_time"), 2, 0);
    m_time = Make<QComboBox>(dataFrame, "Cmb_time");
    dl->addWidget(m_time, 2, 1);
    dl->addWidget(Make<QLabel>(dataFrame, "L_rate"), 2, 2);
    m_rate = Make<QComboBox>(dataFrame, "Cmb_rate");
    for (const char* u :
        { "m^3/day", "m^3/hour", "m^3/min", "m^3/s", "l/day", "l/hour", "l/min", "l/s" })
        m_rate->addItem(QString::fromLatin1(u));
    dl->addWidget(m_rate, 2, 3);
    // The activated signal comes from a choice by the user, not from code, so filling the list or
    // setting its index does not rescale the table.
    connect(m_time, &QComboBox::activated, this, &F_Logger::Cmb_time_Click);
    v->addWidget(dataFrame);

    auto* limits = Make<QGroupBox>(page, "Fr_limit");
    auto* ll = new QGridLayout(limits);
    ll->addWidget(Make<QLabel>(limits, "L_LNumber"), 0, 1);
    ll->addWidget(Make<QLabel>(limits, "L_LTime"), 0, 2);
    ll->addWidget(Make<QLabel>(limits, "L_LValue"), 0, 3);
    // An up-down beside a row box: one row up or down within 1..the last row (set as a record
    // loads), then the box's own update.
    const auto upDown = [this, limits](QLineEdit* box, const QString& name, auto changed) {
        auto* u = new UpDown(box, name, 1, 1, 1, limits);
        connect(u, &UpDown::Stepped, this, changed);
        return u;
    };
    for (int k = 0; k < 2; ++k) {
        ll->addWidget(Make<QLabel>(limits, Name("L_limit", k)), k + 1, 0);
        m_limit.push_back(Make<QLineEdit>(limits, Name("T_limit", k)));
        m_limitT.push_back(Make<QLineEdit>(limits, Name("T_Limit_t", k)));
        m_limitS.push_back(Make<QLineEdit>(limits, Name("T_Limit_s", k)));
        m_limitS.back()->setReadOnly(true);
        ll->addWidget(m_limit.back(), k + 1, 1);
        ll->addWidget(m_limitT.back(), k + 1, 2);
        ll->addWidget(m_limitS.back(), k + 1, 3);
        // A step goes to ApplyLimitRow without the clamping that BoxLeft does, so the range set on
        // the up-down must already keep to rows the box would accept.
        ll->addWidget(
            upDown(m_limit.back(), Name("UpDn_Limit", k), [this, k] { ApplyLimitRow(k); }), k + 1,
            5);
    }
    // The finish time follows from its row and cannot be typed. The start time can, once its Auto
    // box is off; Ch_auto_Click switches that.
    m_limitT[1]->setReadOnly(true);
    auto* ddLabel = Make<QLabel>(limits, "L_dd");
    m_ddRow = Make<QLineEdit>(limits, "T_dd");
    m_levelT = Make<QLineEdit>(limits, "T_Level_t");
    m_levelT->setReadOnly(true);
    m_level = Make<QLineEdit>(limits, "T_level");
    ll->addWidget(ddLabel, 3, 0);
    ll->addWidget(m_ddRow, 3, 1);
    ll->addWidget(m_levelT, 3, 2);
    ll->addWidget(m_level, 3, 3);
    // Goes through BoxLeft, so a stepped level row is clamped and applied by the same path as a
    // typed one.
    auto* ddUpDown = upDown(m_ddRow, QStringLiteral("UpDn_dd"), [this] { BoxLeft(m_ddRow); });
    ll->addWidget(ddUpDown, 3, 5);
    for (int i = 0; i < 2; ++i) {
        m_auto.push_back(Make<QCheckBox>(limits, Name("Ch_auto", i)));
        m_auto.back()->setChecked(true);
        ll->addWidget(m_auto.back(), i == 0 ? 1 : 3, 4);
        connect(m_auto.back(), &QCheckBox::clicked, this, [this, i] { Ch_auto_Click(i); });
    }
    // What makes sense for levels but not for rates. Op_data_Click shows or hides the whole list,
    // so a new control for the level belongs in it.
    m_levelControls = { ddLabel, m_ddRow, ddUpDown, m_levelT, m_level, m_auto[1], m_depth };
    v->addWidget(limits);

    auto* trim = Make<QGroupBox>(page, "Fr_Trim");
    auto* tl = new QGridLayout(trim);
    tl->addWidget(Make<QLabel>(trim, "L_Step"), 0, 0);
    m_step = Make<QComboBox>(trim, "Cmb_step");
    m_step->setEditable(true);
    for (int s : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 50, 100 })
        m_step->addItem(QString::number(s));
    // Typed steps go beyond the list's, up to the box's largest.
    FitBoxToTexts(m_step, { QString::number(StepBoxMost), QString::number(StepBoxLeast) });
    tl->addWidget(m_step, 0, 1);
    tl->addWidget(Make<QLabel>(trim, "L_multi"), 0, 2);
    m_multi = Make<QLineEdit>(trim, "T_multi");
    m_multi->setText(QStringLiteral("1.2589"));
    tl->addWidget(m_multi, 0, 3);
    m_logPoint = Make<QCheckBox>(trim, "Ch_LogPoint");
    tl->addWidget(m_logPoint, 1, 0, 1, 4);
    connect(m_step, &QComboBox::activated, this, &F_Logger::InvalidateResult);
    m_step->lineEdit()->setObjectName(QStringLiteral("Cmb_step_text"));
    // Typed text is corrected in the box before the plots are redrawn, so that what the user reads
    // is the step the selection uses.
    connect(m_step->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_step->setCurrentText(Q(ClampStepBox(S(m_step->currentText()))));
        InvalidateResult();
    });
    connect(m_logPoint, &QCheckBox::clicked, this, &F_Logger::Ch_LogPoint_Click);
    v->addWidget(trim);

    auto* points = Make<QGroupBox>(page, "Fr_points");
    auto* pl = new QGridLayout(points);
    for (int k = 0; k < 2; ++k) {
        pl->addWidget(Make<QLabel>(points, Name("L_point", k)), 0, 2 * k);
        m_point.push_back(Make<QLineEdit>(points, Name("T_point", k)));
        m_point.back()->setReadOnly(true);
        pl->addWidget(m_point.back(), 0, 2 * k + 1);
    }
    v->addWidget(points);

    m_dd = Make<QCheckBox>(page, "Ch_dd");
    m_insert = Make<QPushButton>(page, "C_well_insert");
    // Inserting needs both a ticked Ch_dd and a well in the list; FillInsertWellList and
    // Ch_dd_Click keep to that rule.
    m_insert->setEnabled(false);
    auto* last = new QHBoxLayout;
    last->addWidget(m_dd);
    last->addWidget(m_insert);
    v->addLayout(last);
    v->addStretch(1);
    // The clicked signal does not fire on setChecked. Code that unticks Ch_dd therefore calls
    // Ch_dd_Click itself; without the call plot 3 would stay on show and the plot tab disabled.
    connect(m_dd, &QCheckBox::clicked, this, &F_Logger::Ch_dd_Click);
    connect(m_insert, &QPushButton::clicked, this, &F_Logger::C_well_insert_Click);

    // The signal comes on Enter and when the box loses the focus, so half-typed numbers are not
    // corrected under the user's hands.
    for (QLineEdit* box : { m_limit[0], m_limit[1], m_limitT[0], m_ddRow, m_level, m_multi })
        connect(box, &QLineEdit::editingFinished, this, [this, box] { BoxLeft(box); });
    for (QLineEdit* box : { m_limit[0], m_limit[1], m_ddRow, m_point[0], m_point[1] })
        FitNumberBox(box, BoxHolds::Row);
    for (QLineEdit* box : { m_limitT[0], m_limitT[1], m_limitS[0], m_limitS[1], m_levelT, m_level })
        FitNumberBox(box, BoxHolds::Number);
    // Runs the handlers once to make the enabled and read-only states agree with the ticks set
    // above. The table is still empty, so nothing is drawn.
    Ch_LogPoint_Click();
    Ch_auto_Click(0);
    Ch_auto_Click(1);
    return page;
}

QWidget* F_Logger::BuildTableTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    m_info = Make<QPlainTextEdit>(page, "T_info");
    m_info->setReadOnly(true);
    m_info->setMaximumHeight(80);
    auto* paste = Make<QPushButton>(page, "C_Paste");
    m_grid = Make<QTableView>(page, "MSFGrid");
    // The model gets m_table itself. Code that changes the table has to call TableChanged
    // afterwards, or the grid keeps the old row count.
    m_model = new LoggerTableModel(m_table, m_grid);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    v->addWidget(m_info);
    v->addWidget(paste);
    v->addWidget(m_grid, 1);
    // The columns take their widths when the grid first has its own.
    m_grid->installEventFilter(this);
    connect(paste, &QPushButton::clicked, this, &F_Logger::C_Paste_Click);
    return page;
}

// The row number narrow, the date widest, the time and the value between, all measured from the
// grid's first column: 1.8, 1.3 and 1.3 times it, then the first 0.7 times itself. The first is
// as wide as lets the four fill the grid, with room kept for the scroll bar a long file brings,
// so that they show whole side by side.
void F_Logger::SetGridColumnWidths()
{
    int inside = m_grid->maximumViewportSize().width();
    // Transient scroll bars float over the cells and take no width, so room is kept for the other
    // kind only.
    if (!m_grid->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_grid))
        inside -= m_grid->verticalScrollBar()->sizeHint().width();
    // Each width is rounded: the four together may come out two pixels wider than the first
    // times their factors.
    const double first = std::max(0, inside - 2) / (0.7 + 1.8 + 1.3 + 1.3);
    // With 412 pixels inside, the first measure is 410 / 5.1 = 80.39, and the columns get 145,
    // 105, 105 and 56: 411 together, one above the 410 divided and still within the grid.
    m_grid->setColumnWidth(1, static_cast<int>(std::lround(1.8 * first)));
    m_grid->setColumnWidth(2, static_cast<int>(std::lround(1.3 * first)));
    m_grid->setColumnWidth(3, static_cast<int>(std::lround(1.3 * first)));
    m_grid->setColumnWidth(0, static_cast<int>(std::lround(0.7 * first)));
}

bool F_Logger::eventFilter(QObject* watched, QEvent* event)
{
    // The grid's first size of its own, as its page is first shown: until then it has none.
    if (watched == m_grid && event->type() == QEvent::Resize && !m_gridColumnsSet
        && m_grid->parentWidget()->isVisible()) {
        // Done once only, so that widths the user has dragged are not thrown away by a later
        // resize.
        m_gridColumnsSet = true;
        SetGridColumnWidths();
    }
    // The event is watched, not consumed: the grid must still get its resize.
    return QWidget::eventFilter(watched, event);
}

QWidget* F_Logger::BuildPlotTab()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    // Builds one axis frame and hands its boxes back through the reference parameters, so the same
    // code fills the X and the Y members. The index tells C_default_Click which axis to reset.
    auto axis = [&](const char* frame, const char* axisName, QLineEdit*& mn, QLineEdit*& mx,
                    QLineEdit*& digits, QLineEdit*& grid, int index) {
        auto* f = Make<QGroupBox>(page, frame);
        auto* g = new QGridLayout(f);
        auto row = [&](const char* label, const char* box, int r) {
            g->addWidget(
                Make<QLabel>(
                    f, QStringLiteral("L_%1%2").arg(QLatin1String(label), QLatin1String(axisName))),
                r, 0);
            auto* e = Make<QLineEdit>(
                f, QStringLiteral("T_%1%2").arg(QLatin1String(box), QLatin1String(axisName)));
            g->addWidget(e, r, 1);
            return e;
        };
        mn = row("min", "min", 0);
        mx = row("max", "max", 1);
        digits = row("digit", "digit", 2);
        grid = row("grid", "grid", 3);
        digits->setText(QStringLiteral("2"));
        grid->setText(QStringLiteral("5"));
        FitNumberBox(mn, BoxHolds::Number);
        FitNumberBox(mx, BoxHolds::Number);
        auto* def = Make<QPushButton>(f, Name("C_default", index));
        g->addWidget(def, 4, 1);
        connect(def, &QPushButton::clicked, this, [this, index] { C_default_Click(index); });
        // Leaving one of these boxes only corrects its text. The number of lines is read when a
        // range is next computed, and typed ends take effect through C_Redraw_Click.
        for (QLineEdit* box : { mn, mx, grid })
            connect(box, &QLineEdit::editingFinished, this, [this, box] { BoxLeft(box); });
        v->addWidget(f);
    };
    axis("Fr_bottom", "X", m_minX, m_maxX, m_digitX, m_gridX, 0);
    axis("Fr_left", "Y", m_minY, m_maxY, m_digitY, m_gridY, 1);
    auto* pf = Make<QGroupBox>(page, "Fr_Point");
    auto* pg = new QGridLayout(pf);
    pg->addWidget(Make<QLabel>(pf, "L_pw"), 0, 0);
    m_pw = Make<QLineEdit>(pf, "T_pw");
    m_pw->setText(QStringLiteral("6"));
    pg->addWidget(m_pw, 0, 1);
    pg->addWidget(Make<QLabel>(pf, "L_pc"), 1, 0);
    m_colP = Make<QPushButton>(pf, "C_colP");
    // The button's background is where the point colour is kept; both drawing methods read it from
    // there.
    platform::SetBackColor(m_colP, Qt::black);
    pg->addWidget(m_colP, 1, 1);
    connect(m_colP, &QPushButton::clicked, this, [this] { ChooseColor(m_colP); });
    v->addWidget(pf);
    auto* redraw = Make<QPushButton>(page, "C_Redraw");
    connect(redraw, &QPushButton::clicked, this, &F_Logger::C_Redraw_Click);
    v->addWidget(redraw);
    v->addStretch(1);
    return page;
}

void F_Logger::ApplyLanguage()
{
    const bool en = m_session.IsEnglish;
    setWindowTitle(Q(en ? "Data loading" : "Загрузка данных"));
    // Object names are the link to the controls, so the whole window has to be built before this
    // runs.
    for (const Caption& c : Captions) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(c.Name));
        const QString text = Q(en ? c.English : c.Russian);
        SetControlCaption(w, text);
    }
    const char* tabs[2][3] = { { "Data", "Table", "Plot" }, { "Данные", "Таблица", "График" } };
    for (int i = 0; i < 3; ++i)
        m_tab->setTabText(i, Q(tabs[en ? 0 : 1][i]));
    // The position in the list is what TimeFactorOf and the editor receive, so the units must
    // stand in the same order in both languages.
    m_time->clear();
    const char* units[2][4]
        = { { "Day", "Hour", "Minute", "Second" }, { "Сутки", "Час", "Минута", "Секунда" } };
    for (const char* u : units[en ? 0 : 1])
        m_time->addItem(Q(u));
    // The titles follow the column order of the model's data: number, date, time, value.
    m_model->SetTitles(en ? QStringList { "No", "Data", "Time", "Value" }
                          : QStringList { Q("№"), Q("Дата"), Q("Время"), Q("Значение") });
    m_model->Reset();
}

// ---------------------------------------------------------------------------------------------
// Reading

void F_Logger::C_openf_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Open file", "Открыть файл" };
    request.Filter = { "*.txt|*.txt", "*.txt|*.txt" };
    const auto chosen = platform::Services().FileDialogs->Open(this, request, m_session.IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    // Clearing empties the file name box too, so it comes before the new path is put there.
    ClearLoggerData();
    m_file->setText(Q(chosen->Path));
    LoadLoggerFile(chosen->Path);
}

void F_Logger::LoadLoggerFile(const std::string& path)
{
    std::string bytes;
    try {
        bytes = text::ReadFileBytes(path);
    } catch (const text::FileError& e) {
        // A FIFO or device would hold the reading for ever: refused at once. A file that cannot
        // be read gives no bytes and reads as a file of another format.
        if (e.kind() == text::FileError::Kind::NotRegular) {
            platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
                platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
            ClearLoggerData();
            return;
        }
    }
    auto* close = findChild<QWidget*>(QStringLiteral("C_close"));
    auto* help = findChild<QWidget*>(QStringLiteral("C_help"));
    close->hide();
    help->hide();
    m_bar->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Decoded before the thread starts, so the worker only reads this text and nothing changes it
    // while it runs.
    const std::string text = DecodeLoggerText(bytes);
    // The reader gets the factor of the unit now selected, so the table holds times in that unit
    // from the start.
    const int factor = TimeFactorOf(m_time->currentIndex(), 1);
    m_bar->setMaximum(1000);
    m_bar->setValue(0);
    // The reading runs beside the interface, which keeps the bar moving and the "Stop" button
    // answering; the table itself changes only after it has finished.
    const int column = m_clmn[1]->isChecked() ? 1 : 0;
    // Carries the reading position from the worker to the timer. Relaxed order is enough, as it is
    // a mere progress number and no other data is reached through it.
    std::atomic<size_t> done { 0 };
    m_stopRequested = false;
    // Written by the worker alone and read here only after wait, so it needs no lock. The lambda
    // refers to locals of this call, which stay alive because the call does not return before the
    // worker has ended.
    LoggerReadResult r;
    QThread* worker = QThread::create([&] {
        r = ReadLoggerText(text, factor, column, LocaleDateTime, [&](size_t p) {
            done.store(p, std::memory_order_relaxed);
            // False asks the reader to stop. It is the only way a reading is broken off, whether
            // by the button or by closing the window.
            return !m_stopRequested.load(std::memory_order_relaxed);
        });
    });
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        // An empty text would mean a division by zero. Otherwise the bar shows thousandths:
        // position 250,000 in 1,000,000 bytes sets it to 250.
        if (!text.empty())
            m_bar->setValue(static_cast<int>(
                std::min<size_t>(1000, done.load(std::memory_order_relaxed) * 1000 / text.size())));
    });
    // The signal is raised in the worker and the loop belongs to this thread, so the quit is
    // queued. Even a reading that ends before exec begins is not missed.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // From here events are handled in the middle of this method. The flag makes closeEvent refuse,
    // and the disabled tab control keeps the user from changing options or starting a second load.
    m_loading = true;
    m_tab->setEnabled(false);
    m_stop->show();
    timer.start(50);
    worker->start();
    loop.exec();
    // The finished signal is sent shortly before the thread is really over. Waiting makes deleting
    // it legal and makes its writes to the result visible here.
    worker->wait();
    delete worker;
    timer.stop();
    m_stop->hide();
    m_tab->setEnabled(true);
    // Cursor, buttons and flag are restored before any message is shown, so all outcomes below
    // start from a normal window.
    m_loading = false;
    QApplication::restoreOverrideCursor();
    m_bar->hide();
    close->show();
    help->show();
    const std::string line = std::to_string(r.Line);
    // A wrong header and a stopped reading clear everything and return. A bad line and missing
    // data leave the switch, so that whatever rows were read can still be taken over.
    switch (r.Status) {
    case LoggerReadStatus::BadHeader:
        platform::ShowMessage({ "Incorrect file format", "Неверный формат файла" },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        ClearLoggerData();
        return;
    case LoggerReadStatus::BadLine:
        platform::ShowMessage({ "Line " + line
                                      + " of the file does not have the layout of the data lines; "
                                        "the lines before it are loaded.",
                                  "Строка " + line
                                      + " файла не соответствует формату строк данных; "
                                        "загружены строки до неё." },
            { "Error", "Ошибка" }, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
            this);
        break;
    case LoggerReadStatus::NoData:
        platform::ShowMessage({ "The file has no data lines (line " + line + ").",
                                  "В файле нет строк данных (строка " + line + ")." },
            { "Error", "Ошибка" }, platform::MessageIcon::Warning, platform::MessageButtons::Ok,
            this);
        break;
    case LoggerReadStatus::Stopped:
        ClearLoggerData();
        return;
    case LoggerReadStatus::Ok:
        break;
    }
    // The header fields go into the information box one to a line; if the table proves empty,
    // ClearLoggerData wipes them again.
    QString info;
    for (const std::string& f : r.HeaderFields)
        info += Q(f) + QLatin1Char('\n');
    m_info->setPlainText(info);
    // The old record is replaced in one step here. Until then a reload after a change of logger
    // column leaves the former table in place.
    m_table = std::move(r.Table);
    TableChanged();
    if (m_table.Empty()) {
        ClearLoggerData();
        return;
    }
    PrepareLoadedData();
}

void F_Logger::C_Paste_Click()
{
    const std::string text = platform::Services().Clipboard->Text();
    // The old record goes even if the clipboard turns out to be empty, so a paste without text
    // leaves a cleared window.
    ClearLoggerData();
    if (text.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No time factor is passed, unlike for a file: the pasted times are taken as numbers in the
    // unit the window is showing.
    m_table = PasteLoggerColumns(text);
    QApplication::restoreOverrideCursor();
    if (!PastedTableAccepted(m_table)) {
        // The rejected rows already sit in the table the model reads, so they are removed and the
        // grid is told before leaving.
        m_table.Clear();
        TableChanged();
        return;
    }
    TableChanged();
    PrepareLoadedData();
}

void F_Logger::TableChanged() { m_model->Reset(); }

void F_Logger::ClearLoggerData()
{
    // Has to be done while the table is still there: unticking lays out and redraws the data
    // plots, which would otherwise refill m_selection and the images after they had been cleared.
    if (m_dd->isChecked()) {
        m_dd->setChecked(false);
        Ch_dd_Click();
    }
    // Comes after the unticking, because Ch_dd_Click enables the plot tab again when the table has
    // rows.
    m_tab->setTabEnabled(2, false);
    EnablePlotControls(false);
    m_file->clear();
    m_info->clear();
    m_table.Clear();
    m_selection = Selection {};
    TableChanged();
    for (LoggerCanvas* c : m_pictB)
        c->ClearPicture();
    for (auto* list : { &m_pictG, &m_pictX, &m_pictX0, &m_pictY, &m_pictY0 })
        for (LoggerCanvas* c : *list)
            c->ClearPicture();
    // The printed count line has gone with the image, so "lg t" no longer has to keep above it and
    // returns to the corner.
    m_countLineRight = 0;
    PlaceLgtBox();
}

void F_Logger::EnablePlotControls(bool on)
{
    // Shows or hides all three lines; the next step takes the level line away again for rates,
    // which have no level.
    for (auto& l : m_pictG[0]->Lines)
        l.Visible = on;
    if (m_data[2]->isChecked())
        m_pictG[0]->Lines[2].Visible = false;
    m_pictG[0]->update();
    // The enabled state of these frames also tells others that a record is loaded: Cmb_time_Click
    // asks it of Fr_limit, and Op_data_Click asks it of Ch_dd.
    for (const char* name : { "Fr_Trim", "Fr_limit", "Fr_points" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(on);
    m_lgt->setEnabled(on);
    m_dd->setEnabled(on);
}

void F_Logger::PrepareLoadedData()
{
    m_tab->setTabEnabled(2, true);
    const int last = LastRow();
    // The arrows stop where the row boxes' checks stop a typed row: the level never lies on
    // row 1, nor a limit when row 1 is at time 0, so a step never shows a row the box would
    // not keep.
    const int firstLimit = m_table.TimeOf(1) == 0 ? 2 : 1;
    // The range follows the record: with 500 rows and row 1 at time 0 the limits may step from 2
    // to 500.
    for (UpDown* u : findChildren<UpDown*>())
        u->SetRange(u->Buddy() == m_ddRow ? 2 : firstLimit, std::max(last, 1));
    // BoxLeft returns at once while this is set, so the boxes are not checked against each other
    // while some still hold rows of the previous record.
    m_busy = true;
    m_limit[0]->setText(m_table.TimeOf(1) == 0 ? QStringLiteral("2") : QStringLiteral("1"));
    m_limit[1]->setText(QString::number(last));
    m_ddRow->setText(QStringLiteral("1"));
    m_point[0]->setText(m_limit[1]->text());
    m_busy = false;
    EnablePlotControls(true);
    // The order matters: ranges from the table, then images and scale, then the time boxes. The
    // limit lines are placed from the time boxes and the scale, so they come last, through
    // ApplyLevelRow.
    ResetDataRanges();
    RedrawDataPlots();
    ShowLimitRow(0);
    ShowLimitRow(1);
    // Besides placing the lines this unticks Ch_dd if it was still on for the previous record,
    // which hides the old series.
    ApplyLevelRow();
    EnablePlotControls(true);
}

// ---------------------------------------------------------------------------------------------
// Wells and hand-over

void F_Logger::FillInsertWellList()
{
    // The editor decides which wells are offered, given whether rates are wanted, so the list is
    // filled again when the kind of data changes.
    const std::vector<std::string> wells = m_editor.ListWells(m_data[2]->isChecked());
    m_insWell->clear();
    for (const std::string& w : wells)
        m_insWell->addItem(Q(w));
    if (m_insWell->count() > 0)
        m_insWell->setCurrentIndex(0);
    // Clearing and refilling may leave the list empty; without a well there is nothing to insert
    // into.
    m_insert->setEnabled(m_dd->isChecked() && m_insWell->count() > 0);
}

void F_Logger::C_well_insert_Click()
{
    if (m_insWell->count() == 0 || m_insWell->currentIndex() < 0)
        return;
    // No is not a refusal here: it hands the series over as well, with 7 in place of 6. Cancel
    // alone leaves the editor untouched.
    const platform::MessageResult answer = platform::ShowMessage(
        { "Insert data in main table?", "Вставить данные в основную таблицу?" },
        { "Insert well data", "Вставить данные по скважине" }, platform::MessageIcon::None,
        platform::MessageButtons::YesNoCancel, this);
    if (answer == platform::MessageResult::Cancel)
        return;
    LoggerChoice choice;
    // 0 is pumping, 1 recovery and 2 rate, the same order as the buttons.
    choice.Kind = m_data[1]->isChecked() ? 1 : (m_data[2]->isChecked() ? 2 : 0);
    // The well goes as a position, not as a name, so the list must keep the order in which
    // ListWells returned it.
    choice.Well = m_insWell->currentIndex();
    choice.TimeUnit = m_time->currentIndex();
    m_editor.InsertDataLogger(
        m_selection.Series, answer == platform::MessageResult::Yes ? 6 : 7, choice);
}

void F_Logger::Op_data_Click(int index)
{
    const bool level = index != 2;
    SetVisibleAll(level, m_levelControls);
    // Ch_dd is enabled only while a record is loaded, which is how the level line stays hidden in
    // an empty window.
    m_pictG[0]->Lines[2].Visible = level && m_dd->isEnabled();
    m_pictG[0]->update();
    // The shown series belongs to the kind of data chosen before, so it is dropped rather than
    // left under a new heading.
    if (m_dd->isChecked()) {
        m_dd->setChecked(false);
        Ch_dd_Click();
    }
    FillInsertWellList();
    m_data[static_cast<size_t>(index)]->setFocus();
    m_dd->setText(DrawdownCaption(index == 2, m_session.IsEnglish));
}

void F_Logger::Op_Clmn_Click(int)
{
    if (!m_file->text().isEmpty()) {
        // The path is copied out of the box first, because a failed load clears the box while the
        // name is still in use.
        const std::string path = S(m_file->text());
        LoadLoggerFile(path);
    }
}

// ---------------------------------------------------------------------------------------------
// Selection options

void F_Logger::InvalidateResult()
{
    // Both branches end in RedrawDataPlots, which runs the selection again: unticking gets there
    // through Ch_dd_Click and LayoutPlots, the other branch directly. With an empty table nothing
    // happens.
    if (m_dd->isChecked()) {
        m_dd->setChecked(false);
        Ch_dd_Click();
    } else if (!m_table.Empty()) {
        RedrawDataPlots();
    }
}

void F_Logger::Ch_LogPoint_Click()
{
    const bool log = m_logPoint->isChecked();
    // The two ways of thinning exclude each other: the multiplier counts on the logarithmic scale,
    // the step otherwise, and the unused box is disabled with its label.
    m_multi->setEnabled(log);
    findChild<QWidget*>(QStringLiteral("L_multi"))->setEnabled(log);
    m_step->setEnabled(!log);
    findChild<QWidget*>(QStringLiteral("L_Step"))->setEnabled(!log);
    if (m_point.size() == 2)
        InvalidateResult();
}

void F_Logger::Ch_auto_Click(int index)
{
    // With Auto on, the row box leads and the time or level box is locked to that row's value.
    // With it off, the row box is disabled and the other takes typed numbers.
    const bool on = m_auto[static_cast<size_t>(index)]->isChecked();
    QLineEdit* locked = index == 0 ? m_limitT[0] : m_level;
    const QString upDown = index == 0 ? QStringLiteral("UpDn_Limit(0)") : QStringLiteral("UpDn_dd");
    findChild<QWidget*>(upDown)->setEnabled(on);
    if (index == 0) {
        m_limit[0]->setEnabled(on);
        m_limitS[0]->setEnabled(on);
    } else {
        m_ddRow->setEnabled(on);
        m_levelT->setEnabled(on);
    }
    locked->setReadOnly(on);
    platform::SetBackColor(locked, on ? QColor(255, 255, 192) : palette().color(QPalette::Base));
    // Going back to Auto throws away the typed number: the row box is applied again and writes its
    // own row's values.
    if (on && !m_table.Empty())
        BoxLeft(index == 0 ? m_limit[0] : m_ddRow);
}

void F_Logger::Ch_Lgt_Click()
{
    if (m_table.Empty())
        return;
    // The axis runs in time or in its logarithm, so its ends are computed anew before drawing. The
    // value axis does not depend on this box.
    SetTimeRange();
    RedrawDataPlots();
    PlaceLimitLines();
}

void F_Logger::Ch_dd_Click()
{
    const bool on = m_dd->isChecked();
    // Needs at least two rows. On failure the box is unticked and the method calls itself once;
    // that call has the box off and cannot come back here.
    if (on && RowBox(m_limit[1]) <= RowBox(m_limit[0])) {
        platform::ShowMessage({ "t1 >= t2", "t1 >= t2" }, { "Quelmora", "Quelmora" },
            platform::MessageIcon::Warning, platform::MessageButtons::Ok, this);
        m_dd->setChecked(false);
        Ch_dd_Click();
        return;
    }
    m_insert->setEnabled(on && m_insWell->count() > 0);
    m_pictB[2]->setVisible(on);
    // Tab 2 is closed while the series shows. Since PlotTabOn asks this state, clicks and keys on
    // the plots are ignored for the same time.
    m_tab->setTabEnabled(2, !on && !m_table.Empty());
    // LayoutPlots draws the series itself when Ch_dd is on, so axes must exist before it is
    // called.
    if (on)
        ResetSeriesRanges();
    LayoutPlots();
    if (on) {
        // Laying out redraws the data plots and with them selects again, under the options now
        // set. The axes are computed a second time so that they fit this new series and not the
        // one before.
        ResetSeriesRanges();
        RedrawSeriesPlot();
    }
}

void F_Logger::Cmb_time_Click()
{
    const int f = TimeFactorOf(m_time->currentIndex(), m_timeFactor);
    if (findChild<QWidget*>(QStringLiteral("Fr_limit"))->isEnabled() && !m_table.Empty()) {
        // The boxes are rewritten before the factor changes, so they scale by new / old.
        for (QLineEdit* box : { m_limitT[0], m_limitT[1], m_levelT })
            box->setText(Q(CellText(ScaledTime(S(box->text()), f, m_timeFactor))));
        // The whole time column is converted in place, so the grid, the ranges and the limit boxes
        // must all follow before anything is drawn in the new unit.
        RescaleTimeColumn(m_table, f, m_timeFactor);
        TableChanged();
        m_timeFactor = f;
        ResetDataRanges();
        InvalidateResult();
        PlaceLimitLines();
    }
    // Also needed with no record loaded: a record read later is already in this unit, and the next
    // change must scale from it.
    m_timeFactor = f;
}

// ---------------------------------------------------------------------------------------------
// Boxes

int F_Logger::RowBox(QLineEdit* box) const
{
    // Rounds to the nearest row, so 2.6 in the box means row 3. It does not check the range;
    // BoxLeft clamps the text beforehand.
    return static_cast<int>(std::lround(CellNumber(S(box->text()))));
}

float F_Logger::BoxNumber(QLineEdit* box) const
{
    return static_cast<float>(CellNumber(S(box->text())));
}

// Serves as the test whether the data plots may be worked on: it is true with a record loaded and
// Ch_dd off.
bool F_Logger::PlotTabOn() const { return m_tab->isTabEnabled(2); }

void F_Logger::BoxLeft(QLineEdit* box)
{
    if (m_busy || m_table.Empty())
        return;
    // A first row at time 0 cannot be a limit, so the clamping is told of it. PrepareLoadedData
    // gives the up-downs the same lower bound.
    const bool row1Zero = m_table.TimeOf(1) == 0;
    if (box == m_limit[0] || box == m_limit[1]) {
        box->setText(Q(ClampRowBox(S(box->text()), row1Zero, LastRow())));
        ApplyLimitRow(box == m_limit[0] ? 0 : 1);
    } else if (box == m_limitT[0]) {
        // Under Auto the text comes from the row and must not be clamped as if it were typed.
        if (m_auto[0]->isChecked())
            return;
        ClampTextPositive(box);
        const float bound = m_dataX.Max + (m_dataX.Max - m_dataX.Min) * 10;
        if (BoxNumber(box) > bound)
            box->setText(Q(CellText(bound)));
        RefreshLinesAndPlots();
    } else if (box == m_ddRow) {
        box->setText(Q(ClampLevelRowBox(S(box->text()), LastRow())));
        ApplyLevelRow();
    } else if (box == m_level) {
        if (m_auto[1]->isChecked())
            return;
        ClampTextSigned(box);
        // A typed level may lie up to ten axis lengths outside the axis: with an axis from 2 to 5
        // it is kept between -28 and 35.
        const float r = m_dataY.Max - m_dataY.Min;
        if (BoxNumber(box) > m_dataY.Max + 10 * r)
            box->setText(Q(CellText(m_dataY.Max + 10 * r)));
        else if (BoxNumber(box) < m_dataY.Min - 10 * r)
            box->setText(Q(CellText(m_dataY.Min - 10 * r)));
        RefreshLinesAndPlots();
    } else if (box == m_multi) {
        box->setText(Q(ClampMultiplierBox(S(box->text()))));
        InvalidateResult();
    } else if (box == m_gridX || box == m_gridY) {
        box->setText(Q(ClampGridBox(S(box->text()))));
    } else {
        // What is left are the axis ends, which may be negative and so are only brought into the
        // form of a number.
        ClampTextSigned(box);
    }
}

void F_Logger::ShowLimitRow(int k)
{
    const int r = RowBox(m_limit[static_cast<size_t>(k)]);
    m_limitT[static_cast<size_t>(k)]->setText(Q(CellText(m_table.TimeOf(r))));
    const float v = m_table.ReadingOf(r);
    // Shows the value's text as the table holds it, not the parsed number. Rows count from 1 and
    // the vector from 0, hence r - 1; a missing reading leaves the box blank.
    m_limitS[static_cast<size_t>(k)]->setText(v == MissingValue || r < 1 || r > LastRow()
            ? QString()
            : Q(m_table.Value[static_cast<size_t>(r - 1)]));
}

void F_Logger::ShowLevelRow()
{
    const int r = RowBox(m_ddRow);
    const float v = m_table.ReadingOf(r);
    // Follows the same rule as ShowLimitRow: table text, or blank for a missing reading or a row
    // outside the record.
    m_level->setText(v == MissingValue || r < 1 || r > LastRow()
            ? QString()
            : Q(m_table.Value[static_cast<size_t>(r - 1)]));
    m_levelT->setText(Q(CellText(m_table.TimeOf(r))));
}

void F_Logger::ApplyLimitRow(int k)
{
    // The boxes are written first because the redraw that follows reads the limits from them, and
    // the lines are placed from their times.
    ShowLimitRow(k);
    InvalidateResult();
    PlaceLimitLines();
}

void F_Logger::ApplyLevelRow()
{
    ShowLevelRow();
    PlaceLimitLines();
    // With Ch_dd off the level needs no new selection yet: ticking the box runs it with the level
    // shown then. With it on, the series was made for the old level and is dropped.
    if (m_dd->isChecked()) {
        m_dd->setChecked(false);
        Ch_dd_Click();
    }
}

void F_Logger::RefreshLinesAndPlots()
{
    PlaceLimitLines();
    InvalidateResult();
}

void F_Logger::PlaceLimitLines()
{
    const float t0 = BoxNumber(m_limitT[0]), t1 = BoxNumber(m_limitT[1]);
    // Written as a negation so that a time that is not a number is caught as well. A zero or
    // negative time has no logarithm; the lines then stay where they were.
    if (!(t0 > 0) || !(t1 > 0))
        return;
    const bool lgt = m_lgt->isChecked();
    auto& lines = m_pictG[0]->Lines;
    const float yTop = m_dataScale.Row(m_dataScale.YMax),
                yBottom = m_dataScale.Row(m_dataScale.YMin);
    // A line whose value reads on a limit stands on the frame, as the points do.
    const auto onX
        = [this](float x) { return OnAxis(x, m_dataScale.XMin, m_dataScale.XMax).value_or(x); };
    for (int k = 0; k < 2; ++k) {
        // Uses the scale of the last drawing, so the lines agree with the image on show. On the
        // logarithmic axis the time is converted before it becomes a column.
        const float x = m_dataScale.Column(onX(lgt ? LgT(k == 0 ? t0 : t1) : (k == 0 ? t0 : t1)));
        lines[static_cast<size_t>(k)].At = QLineF(x, yBottom, x, yTop);
    }
    const float level = BoxNumber(m_level);
    // A level that OnAxis does not place keeps its own value, so its line falls outside the
    // picture instead of sticking to the frame.
    const float y
        = m_dataScale.Row(OnAxis(level, m_dataScale.YMin, m_dataScale.YMax).value_or(level));
    lines[2].At
        = QLineF(m_dataScale.Column(m_dataScale.XMin), y, m_dataScale.Column(m_dataScale.XMax), y);
    m_pictG[0]->update();
}

// ---------------------------------------------------------------------------------------------
// Ranges and drawing

void F_Logger::SetTimeRange()
{
    float lo = m_dataX.Min, hi = m_dataX.Max;
    // During C_Redraw_Click the typed ends are used and the boxes left alone. Otherwise the ends
    // come from the table and are written back, so the boxes show the axis in use.
    if (m_memoPlot) {
        lo = BoxNumber(m_minX);
        hi = BoxNumber(m_maxX);
    } else {
        TimeEndsFromTable(m_table, m_lgt->isChecked(), lo, hi);
    }
    m_dataX = TimeAxis(lo, hi, GridCount(S(m_gridX->text())));
    if (!m_memoPlot) {
        m_minX->setText(Q(CellText(m_dataX.Min)));
        m_maxX->setText(Q(CellText(m_dataX.Max)));
    }
}

void F_Logger::SetValueRange()
{
    float lo = 0, hi = 0;
    // Works as SetTimeRange does, for the value axis: typed ends under m_memoPlot, ends from the
    // table otherwise.
    if (m_memoPlot) {
        lo = BoxNumber(m_minY);
        hi = BoxNumber(m_maxY);
    } else {
        ValueEndsFromTable(m_table, lo, hi);
    }
    m_dataY = ValueAxis(lo, hi, GridCount(S(m_gridY->text())));
    if (!m_memoPlot) {
        m_minY->setText(Q(CellText(m_dataY.Min)));
        m_maxY->setText(Q(CellText(m_dataY.Max)));
    }
}

void F_Logger::ResetDataRanges()
{
    SetTimeRange();
    SetValueRange();
}

void F_Logger::ResetSeriesRanges()
{
    // The series has its own axes, but takes its numbers of grid lines from the same boxes as the
    // data plots.
    m_seriesX
        = SeriesTimeAxis(m_selection.Series, m_lgt->isChecked(), GridCount(S(m_gridX->text())));
    const int kind = m_data[2]->isChecked() ? Rate : (m_data[1]->isChecked() ? Recovery : Pumping);
    m_seriesY = SeriesValueAxis(m_selection.Series, kind, GridCount(S(m_gridY->text())));
}

void F_Logger::C_default_Click(int index)
{
    // Computes the axis and refills its boxes without drawing. m_dataScale stays as it was, so the
    // limit lines still match the old image until the next redraw.
    if (index == 0)
        SetTimeRange();
    else
        SetValueRange();
}

void F_Logger::C_Redraw_Click()
{
    // Set for this call only. Left on, it would make later loads and unit changes keep the typed
    // ends instead of reading the table.
    m_memoPlot = true;
    SetTimeRange();
    SetValueRange();
    RedrawDataPlots();
    PlaceLimitLines();
    m_memoPlot = false;
}

void F_Logger::FitLabelRoom(int k, const AxisRange& x, const AxisRange& y)
{
    // The labels are painted in the pictures' painters' font.
    const QFontMetricsF fm { QFont() };
    platform::LabelRoomNeed need;
    const int dx = static_cast<int>(CellNumber(S(m_digitX->text())));
    const int dy = static_cast<int>(CellNumber(S(m_digitY->text())));
    for (const float v : AxisLines(y))
        need.YLabels.push_back(fm.horizontalAdvance(Q(AxisLabel(v, dy, y))));
    // The first time label stands in the corner canvas, left of the plot, so it limits the room on
    // that side too. The other time labels do not.
    for (const float v : AxisLines(x))
        if (v == x.Min)
            need.CornerLabels.push_back(fm.horizontalAdvance(Q(AxisLabel(v, dx, x))));
    // The difference of the two designed widths after rounding: 72 - 72 = 0 pixels.
    need.CornerShort = 1092 / Twips - 1080 / Twips;
    const auto at = static_cast<size_t>(k);
    // Moves the border between labels and plot, so it must run before the images are cleared to
    // their new sizes and before the scale is taken from the plot's width.
    platform::KeepLabelRoom(platform::LabelRoom(1092 / Twips, need), m_pictY[at], m_pictY0[at],
        m_pictX0[at], m_pictG[at], m_pictX[at], need.CornerShort);
}

void F_Logger::DrawAxes(
    int k, const AxisRange& x, const AxisRange& y, const PlotScale& s, bool zeroLine)
{
    // Grid lines go into the plot's image while labels and ticks go into the neighbouring
    // canvases, so several painters are open here, each on an image of its own.
    LoggerCanvas* g = m_pictG[static_cast<size_t>(k)];
    QPainter p(&g->Image());
    p.setPen(QPen(Qt::black, 1));
    const int dx = static_cast<int>(CellNumber(S(m_digitX->text())));
    const int dy = static_cast<int>(CellNumber(S(m_digitY->text())));
    {
        QPainter px(&m_pictX[static_cast<size_t>(k)]->Image());
        QPainter px0(&m_pictX0[static_cast<size_t>(k)]->Image());
        const int h = m_pictX[static_cast<size_t>(k)]->height();
        const int w0 = m_pictX0[static_cast<size_t>(k)]->width();
        const QFontMetrics fm(px.font());
        const std::vector<float> lines = AxisLines(x);
        // Neighbouring labels keep a blank between them: where they would not, only every second
        // (third, ...) from the first and the last keep their labels. The first ends where the
        // plot begins.
        std::vector<std::pair<double, double>> spans;
        // A label ends at its grid line and reaches left by its width. The first one ends at 0,
        // the plot's left edge, although it is painted in the corner canvas.
        for (const float v : lines) {
            const double right = v == x.Min ? 0.0 : s.Column(v);
            spans.emplace_back(right - fm.horizontalAdvance(Q(AxisLabel(v, dx, x))), right);
        }
        const std::vector<bool> kept
            = platform::KeptLabels(spans, fm.horizontalAdvance(QLatin1Char(' ')));
        for (size_t i = 0; i < lines.size(); ++i) {
            const float v = lines[i];
            const float c = s.Column(v);
            p.drawLine(QPointF(c, s.Row(y.Min)), QPointF(c, s.Row(y.Max)));
            px.drawLine(QPointF(c, 0), QPointF(c, h / 6.0));
            // A left-out label still keeps its grid line and tick, as both are drawn before this
            // test.
            if (!kept[i])
                continue;
            const QString label = Q(AxisLabel(v, dx, x));
            const double width = fm.horizontalAdvance(label);
            // The first label is set against the right edge of the corner canvas: 72 pixels wide
            // with a label of 30 puts it at 42.
            const QRectF at(v == x.Min ? w0 - width : c - width, 1, width, fm.height());
            (v == x.Min ? px0 : px).drawText(QPointF(at.left(), 1 + fm.ascent()), label);
            platform::ScopedPrintWatch::Note(
                (v == x.Min ? m_pictX0 : m_pictX)[static_cast<size_t>(k)], label, at, px.font());
        }
    }
    {
        QPainter py(&m_pictY[static_cast<size_t>(k)]->Image());
        QPainter py0(&m_pictY0[static_cast<size_t>(k)]->Image());
        const int w = m_pictY[static_cast<size_t>(k)]->width();
        const int h0 = m_pictY0[static_cast<size_t>(k)]->height();
        const QFontMetrics fm(py.font());
        for (const float v : AxisLines(y)) {
            const float r = s.Row(v);
            p.drawLine(QPointF(s.Column(x.Min), r), QPointF(s.Column(x.Max), r));
            py.drawLine(QPointF(w * 0.95, r), QPointF(w, r));
            const QString label = Q(AxisLabel(v, dy, y));
            const double width = fm.horizontalAdvance(label);
            // The left end of the text, despite its name: the label ends 4% of the width short of
            // the plot. With a width of 72 and a label of 30 it starts at 39.12.
            const double right = w - 0.04 * w - width;
            // Labels stand just above their line. The topmost would rise out of the upper edge and
            // be cut off, so it goes to the strip above, measured from that strip's lower edge.
            const double top = (v == y.Max ? h0 : r) - 0.95 * fm.height();
            (v == y.Max ? py0 : py).drawText(QPointF(right, top + fm.ascent()), label);
            platform::ScopedPrintWatch::Note(
                (v == y.Max ? m_pictY0 : m_pictY)[static_cast<size_t>(k)], label,
                QRectF(right, top, width, fm.height()), py.font());
        }
    }
    // The dotted line at value 0 is asked for by the series plot; an axis without length would
    // give it no place.
    if (zeroLine && y.Max > y.Min && x.Max > x.Min) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(QPointF(s.Column(x.Min), s.Row(0)), QPointF(s.Column(x.Max), s.Row(0)));
    }
}

void F_Logger::RedrawDataPlots()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Plots 1 and 2 share their axes, and so their room for labels.
    FitLabelRoom(0, m_dataX, m_dataY);
    FitLabelRoom(1, m_dataX, m_dataY);
    for (int k = 0; k < 2; ++k) {
        m_pictB[static_cast<size_t>(k)]->ClearPicture();
        for (auto* list : { &m_pictG, &m_pictX, &m_pictX0, &m_pictY, &m_pictY0 })
            (*list)[static_cast<size_t>(k)]->ClearPicture();
    }
    // One scale serves both plots, since LayoutPlots gives their areas the same size. Clicks and
    // limit lines use it as well until the next drawing.
    m_dataScale = PlotScale::Of(m_dataX, m_dataY, m_pictG[0]->width(), m_pictG[0]->height());
    for (int k = 0; k < 2; ++k)
        DrawAxes(k, m_dataX, m_dataY, m_dataScale, false);

    SelectionOptions o;
    o.Start = RowBox(m_limit[0]);
    o.Finish = RowBox(m_limit[1]);
    // Step and multiplier are clamped again here, because a redraw can come while a box still
    // holds text that has not been checked.
    o.Step = static_cast<int>(CellNumber(ClampStepBox(S(m_step->currentText()))));
    o.LogThinning = m_logPoint->isChecked();
    o.Multiplier = static_cast<float>(CellNumber(ClampMultiplierBox(S(m_multi->text()))));
    o.Lgt = m_lgt->isChecked();
    o.AutoStart = m_auto[0]->isChecked();
    o.TypedT0 = BoxNumber(m_limitT[0]);
    o.Level = BoxNumber(m_level);
    o.Kind = m_data[2]->isChecked() ? Rate : (m_data[1]->isChecked() ? Recovery : Pumping);
    o.Depth = m_depth->isChecked();

    // Each pixel is marked once however many rows fall on it, so a redraw over a long record
    // paints only what can be seen.
    const int w = m_pictG[0]->Image().width(), h = m_pictG[0]->Image().height();
    // One byte per pixel, row after row. Bit 1 marks a point of plot 1 and bit 2 one of plot 2, so
    // one array serves both. In a plot 336 wide, column 5 of row 10 is byte 10 * 336 + 5 = 3365.
    std::vector<uint8_t> marks(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const PlotScale s = m_dataScale;
    // A point whose own text reads on a limit is set on the frame; only what lies truly beyond a
    // limit is left out.
    auto mark = [&](float x, float y, uint8_t bit) {
        const std::optional<float> ox = OnAxis(x, s.XMin, s.XMax), oy = OnAxis(y, s.YMin, s.YMax);
        if (!ox || !oy)
            return;
        const float c = s.Column(*ox), r = s.Row(*oy);
        // Guards the index below. The negated form also rejects a coordinate that is not a number,
        // for which a cast to an index would be undefined.
        if (!(c >= 0 && c < w && r >= 0 && r < h))
            return;
        marks[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)] |= bit;
    };
    // Runs the selection anew and reports points through the two callbacks while it works. Its
    // result, the series and the counts, replaces the former one, so a redraw is also what brings
    // m_selection up to date.
    m_selection = SelectLoggerPoints(
        m_table, o, [&](float x, float y) { mark(x, y, 1); },
        [&](float x, float y) { mark(x, y, 2); });
    // Text that gives 0 or less still draws points of one pixel.
    const int pw = std::max(1, static_cast<int>(CellNumber(S(m_pw->text()))));
    const QColor colour = platform::BackColor(m_colP);
    for (int k = 0; k < 2; ++k) {
        QPainter p(&m_pictG[static_cast<size_t>(k)]->Image());
        p.setPen(QPen(colour, pw, Qt::SolidLine, Qt::RoundCap));
        // Gives 1 for plot 1 and 2 for plot 2, matching the bits set by the callbacks.
        const auto bit = static_cast<uint8_t>(1 << k);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (marks[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)]
                    & bit)
                    p.drawPoint(c, r);
    }
    m_point[0]->setText(QString::number(m_selection.Plot1Count));
    m_point[1]->setText(QString::number(m_selection.Kept));
    // The scale has just been replaced, so the lines have to be put on it.
    PlaceLimitLines();
    PrintPointCounts();
    for (int k = 0; k < 2; ++k)
        for (auto* list : { &m_pictG, &m_pictX, &m_pictX0, &m_pictY, &m_pictY0 })
            (*list)[static_cast<size_t>(k)]->update();
    QApplication::restoreOverrideCursor();
}

void F_Logger::PrintPointCounts()
{
    const bool en = m_session.IsEnglish;
    // Counts both end rows: limits 2 and 101 make 100.
    const int range = RowBox(m_limit[1]) - RowBox(m_limit[0]) + 1;
    const QString lines[2] = {
        DownloadedCountLine(en, m_point[0]->text(), range),
        Q(std::string(
              en ? "Selected data. Number of points: " : "Отобранные данные. Количество точек: ")
            + S(m_point[1]->text())),
    };
    // The text goes straight into the outer box's image, which RedrawDataPlots has cleared just
    // before; without that a new count would be printed over the old one.
    for (int k = 0; k < 2; ++k) {
        LoggerCanvas* b = m_pictB[static_cast<size_t>(k)];
        QPainter p(&b->Image());
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QPointF(100.0 / Twips,
                       (b->height() * Twips - 300.0) / Twips + QFontMetrics(f).ascent()),
            lines[k]);
        // Remembers where plot 1's text ends, rounded up, so that PlaceLgtBox can tell whether "lg
        // t" would cover it.
        if (k == 0)
            m_countLineRight = static_cast<int>(
                std::ceil(100.0 / Twips + QFontMetricsF(f).horizontalAdvance(lines[k])));
        b->update();
    }
    PlaceLgtBox();
}

QString F_Logger::DownloadedCountLine(bool english, const QString& points, int range)
{
    // A number that is not negative gets a blank where the minus sign would stand: 100 gives " 100
    // " and -3 gives "-3 ".
    const std::string rangeText = (range >= 0 ? " " : "") + std::to_string(range) + " ";
    return Q(std::string(english ? "Downloaded data. Number of points: "
                                 : "Загруженные данные. Количество точек: ")
        + S(points) + "   /  " + rangeText + "  /");
}

void F_Logger::PlaceLgtBox()
{
    // In the bottom-right corner of plot 1 (plot 2 has the same size); where plot 1's line of
    // point counts reaches under it there, just above that line, which it would cover.
    const QSize b = m_pictB[1]->size();
    const int left = b.width() - m_lgt->width() - 60 / Twips;
    int top = b.height() - m_lgt->height() - 60 / Twips;
    // In a box 224 pixels high with a check box of 33, the corner puts it at 187; above the line
    // of counts, which starts at 204, it goes to 171.
    if (m_countLineRight > left)
        top = std::min(top, (b.height() * Twips - 300) / Twips - m_lgt->height());
    m_lgt->move(left, top);
}

void F_Logger::RedrawSeriesPlot()
{
    // Room, clearing, scale and axes follow in the same order as in RedrawDataPlots, and for the
    // same reasons.
    FitLabelRoom(2, m_seriesX, m_seriesY);
    // The outer box too: plot 3 lies over plots 1 and 2, and wherever it drew nothing of its own
    // they would show through it.
    for (auto* list : { &m_pictB, &m_pictG, &m_pictX, &m_pictX0, &m_pictY, &m_pictY0 })
        (*list)[2]->ClearPicture();
    m_seriesScale = PlotScale::Of(m_seriesX, m_seriesY, m_pictG[2]->width(), m_pictG[2]->height());
    DrawAxes(2, m_seriesX, m_seriesY, m_seriesScale, true);
    // Opened after DrawAxes has returned: its painter on this image is closed by then, and an
    // image takes one active painter at a time.
    QPainter p(&m_pictG[2]->Image());
    const int pw = std::max(1, static_cast<int>(CellNumber(S(m_pw->text()))));
    const QColor colour = platform::BackColor(m_colP);
    const Array2D<float>& series = m_selection.Series;
    const bool lgt = m_lgt->isChecked();
    // Entry 0 holds the time the others are measured from, so the points start at 1 and entry 0
    // itself is not drawn.
    for (int k = 1; k <= series.Upper2(); ++k) {
        const float v = series(1, k);
        if (v == MissingValue)
            continue;
        float t = series(0, k) - series(0, 0);
        if (lgt)
            t = LgT(t);
        // Negative values are drawn in red whatever colour is chosen for the points.
        p.setPen(QPen(v < 0 ? QColor(255, 0, 0) : colour, pw, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(m_seriesScale.Column(t), m_seriesScale.Row(v)));
    }
    for (auto* list : { &m_pictG, &m_pictX, &m_pictX0, &m_pictY, &m_pictY0 })
        (*list)[2]->update();
}

// ---------------------------------------------------------------------------------------------
// Layout, clicks and keys

void F_Logger::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The images have fixed sizes, so a new window size means new geometry and a new drawing.
    LayoutPlots();
}

void F_Logger::closeEvent(QCloseEvent* event)
{
    // A file being read is stopped first; the window closes on the next request.
    if (m_loading) {
        // The loading call is still on the stack, and an accepted close would delete the window
        // under it. So the reading is asked to stop and the close is refused.
        m_stopRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void F_Logger::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutPlots();
}

void F_Logger::FitOpeningSize()
{
    // The designed window is drawn for a smaller font than the desktop's: where a page needs more
    // room than the designed tab control gives, the tab control widens (the plots keep their
    // distance to it) and the window grows until the tab control, whose height follows the
    // window's, holds the page. "Calculate drawdown" reads "Show plot of rate" for rates: the
    // check box keeps room for the longer caption.
    const QString caption = m_dd->text();
    const int drawdownWidth = m_dd->sizeHint().width();
    // The longer caption is put in for measuring only and the former one restored, so the check
    // box need not grow when the kind of data changes.
    m_dd->setText(DrawdownCaption(true, m_session.IsEnglish));
    m_dd->setMinimumWidth(std::max(drawdownWidth, m_dd->sizeHint().width()));
    m_dd->setText(caption);
    const QSize need = m_tab->minimumSizeHint();
    const int widen = std::max(0, need.width() - m_tab->width());
    m_tab->resize(m_tab->width() + widen, m_tab->height());
    // The plots move by as much as the tab control grows; they would otherwise lie over it.
    for (LoggerCanvas* b : m_pictB)
        b->move(b->x() + widen, b->y());
    QSize size(12600 / Twips + widen, 8800 / Twips);
    // Plot 1 prints its point counts along its bottom, left of "lg t": wide enough for counts of
    // five digits beside the box.
    QFont bold;
    bold.setBold(true);
    const int line = 100 / Twips
        + static_cast<int>(std::ceil(QFontMetricsF(bold).horizontalAdvance(
            DownloadedCountLine(m_session.IsEnglish, QStringLiteral("99999"), 99999))));
    const int lineNeed = line + 60 / Twips + m_lgt->sizeHint().width() + 60 / Twips;
    // Takes off the same right margin as LayoutPlots, so the width compared is the one plot 1 will
    // really get.
    const int plotWidth = size.width() - 200 / Twips - m_pictB[0]->x();
    if (lineNeed > plotWidth)
        size.rwidth() += lineNeed - plotWidth;
    resize(size);
    // The window is not yet shown, so its resize event is still to come; the layout is done by
    // hand to have true heights for the loop below.
    LayoutPlots();
    // The tab control's height follows the window's one to one, less the rounding of the halves.
    for (int i = 0; i < 4 && m_tab->height() < need.height(); ++i) {
        size.rheight() += need.height() - m_tab->height();
        resize(size);
        LayoutPlots();
    }
}

void F_Logger::LayoutPlots()
{
    // A resize can arrive before all three plots are built, and their lists are indexed below.
    if (m_pictB.size() < 3)
        return;
    const int fh = height() * Twips, fw = width() * Twips;
    QRect b0 = m_pictB[0]->geometry();
    const int top = b0.top() * Twips, left = b0.left() * Twips;
    // A window 586 pixels high with plot 1 at 8 gives (8790 - 120 - 700) / 2 / 15 = 265 pixels for
    // each plot. Below the bound the former height stays, so it cannot become negative.
    if (fh - top > 1700)
        b0.setHeight((fh - top - 700) / 2 / Twips);
    if (fw - left > 300)
        b0.setWidth((fw - 200 - left) / Twips);
    m_pictB[0]->setGeometry(b0);
    // Fits the parts of a plot into its outer box: the area gives up 73 pixels of height and 93 of
    // width for the labels, and the label canvases then follow its edges.
    auto inner = [&](int k) {
        const QRect b = m_pictB[static_cast<size_t>(k)]->geometry();
        QRect g = m_pictG[static_cast<size_t>(k)]->geometry();
        if (b.height() * Twips > 1100)
            g.setHeight(b.height() - 1100 / Twips);
        if (b.width() * Twips > 1400)
            g.setWidth(b.width() - 1400 / Twips);
        m_pictG[static_cast<size_t>(k)]->setGeometry(g);
        // QRect's bottom is the last row inside, hence the 1 added to put the labels directly
        // below the area.
        m_pictX[static_cast<size_t>(k)]->setGeometry(
            g.left(), g.bottom() + 1, g.width(), m_pictX[0]->height());
        QRect x0 = m_pictX0[static_cast<size_t>(k)]->geometry();
        x0.moveTop(g.bottom() + 1);
        m_pictX0[static_cast<size_t>(k)]->setGeometry(x0);
        QRect y = m_pictY[static_cast<size_t>(k)]->geometry();
        y.setHeight(g.height());
        m_pictY[static_cast<size_t>(k)]->setGeometry(y);
    };
    inner(0);
    m_pictB[1]->setGeometry(
        m_pictB[1]->x(), b0.bottom() + 1 + 100 / Twips, b0.width(), b0.height());
    inner(1);
    const QRect b1 = m_pictB[1]->geometry();
    QRect tab = m_tab->geometry();
    // The tab control ends level with plot 2. In the example above plot 2 runs from 279 to 544, so
    // a tab control starting at 48 becomes 496 high.
    tab.setHeight(b1.bottom() + 1 - tab.top());
    m_tab->setGeometry(tab);
    if (!m_table.Empty())
        RedrawDataPlots();
    // Comes after RedrawDataPlots, which has renewed the series. Plot 3 covers both data plots and
    // the gap between them and is raised above them.
    if (!m_table.Empty() && m_dd->isChecked()) {
        m_pictB[2]->setGeometry(b0.left(), b0.top(), b0.width(), b1.bottom() + 1 - b0.top());
        inner(2);
        m_pictB[2]->raise();
        RedrawSeriesPlot();
    }
    // The designed width is too narrow for "lg t" and its box in the font the box shows.
    m_lgt->resize(std::max(m_lgt->width(), m_lgt->sizeHint().width()), m_lgt->height());
    PlaceLgtBox();
}

void F_Logger::PictG_MouseDown(int, int button, int shift, float x, float y)
{
    if (!PlotTabOn() || m_table.Empty())
        return;
    // Button 1 sets the start row and button 2 the finish row. Button 1 with Shift picks the
    // level: by row under Auto, otherwise by the height of the click.
    const bool rowClick = ((button == 1 || button == 2) && shift == 0)
        || (button == 1 && shift == 1 && m_auto[1]->isChecked());
    const bool levelClick = button == 1 && shift == 1 && !m_auto[1]->isChecked();
    const bool lgt = m_lgt->isChecked();
    if (rowClick) {
        const int row = RowAtColumn(m_table, m_dataScale, lgt, m_auto[0]->isChecked(), x);
        // Row 0 means that no row belongs to this column; rows count from 1.
        if (row == 0)
            return;
        if (shift == 0) {
            m_limit[static_cast<size_t>(button - 1)]->setText(QString::number(row));
            ApplyLimitRow(button - 1);
            // With Auto off the start time is the clicked place itself, not the row's time. It is
            // written after ApplyLimitRow, which fills the box from the row.
            if (button == 1 && !m_auto[0]->isChecked()) {
                float t = m_dataScale.XAt(x);
                if (lgt)
                    t = static_cast<float>(std::pow(10.0, t));
                m_limitT[0]->setText(Q(CellText(t)));
                PlaceLimitLines();
            }
        } else {
            m_ddRow->setText(QString::number(row));
            ApplyLevelRow();
        }
    } else if (levelClick) {
        m_level->setText(Q(CellText(m_dataScale.YAt(y))));
        PlaceLimitLines();
    }
}

void F_Logger::PictG_KeyDown(int, int key, int shift)
{
    if (!PlotTabOn() || m_table.Empty())
        return;
    LimitRows rows { RowBox(m_limit[0]), RowBox(m_limit[1]), RowBox(m_ddRow) };
    // ArrowKey changes the rows it is given and returns which one moved: 0 start, 1 finish, 2
    // level. A negative result means the key moved nothing, and the boxes stay as they are.
    const int moved = ArrowKey(rows, key, shift, LastRow());
    if (moved == 2) {
        m_ddRow->setText(QString::number(rows.Level));
        ApplyLevelRow();
    } else if (moved >= 0) {
        m_limit[static_cast<size_t>(moved)]->setText(
            QString::number(moved == 0 ? rows.Start : rows.Finish));
        ApplyLimitRow(moved);
    }
}

} // namespace quelmora
