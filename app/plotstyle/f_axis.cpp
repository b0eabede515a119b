/*
 * Runs the axis options dialog, which edits the axis record of the current plot. ToControls copies
 * the record into widgets looked up by object name, and FromControls copies them back. Apply
 * checks the ranges, stores the controls, redraws and resizes the plot, and writes the state to
 * axis.del; Cancel reads that file back. LeaveBox corrects a box when it is left and keeps the
 * logarithmic and real-valued limits in step. One instance is kept hidden between openings, so
 * methods that may run while it is hidden refill it from the record before storing its controls.
 */
#include "f_axis.h"

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/solutions/funcspec.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora {

// Counts the times Apply beeped instead of resizing, because the plot's frame was minimized or
// maximized.
int F_axis::BeepCount = 0;

namespace {

// The one dialog, or null before the first Instance call and after the dialog is destroyed.
F_axis* g_axis = nullptr;

Session& S() { return platform::AppSession(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Str(const QLineEdit* box) { return box->text().toStdString(); }

// Names of the text boxes whose texts are numbers; each selects its text on focus.
const char* const TextBoxes[]
    = { "T_minX", "T_maxX", "T_dX", "T_ndx", "T_digitX", "T_minXcl", "T_maxXcl", "T_minY", "T_maxY",
          "T_dY", "T_ndy", "T_digitY", "T_minYcl", "T_maxYcl", "T_width", "T_pW", "T_pH" };

} // namespace

// Creates the dialog on first use. The pointer is set after the constructor has finished, so code
// run by the constructor must not call Instance: it would still find null and build a second
// dialog.
F_axis& F_axis::Instance()
{
    if (!g_axis)
        g_axis = new F_axis();
    return *g_axis;
}

// Tells whether the dialog is there without creating it, which Instance would do.
bool F_axis::Exists() { return g_axis != nullptr; }

// Builds the widgets and gives them the object names by which the other methods find them. A
// renamed widget must be renamed in the lookup lists too, because the lookups dereference their
// result without a test.
F_axis::F_axis()
    : QDialog(platform::MainWindow())
{
    setObjectName(QStringLiteral("F_axis"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    // The main window is the parent and deletes the dialog with itself; clearing the pointer keeps
    // Instance from returning a destroyed object.
    connect(this, &QObject::destroyed, [] { g_axis = nullptr; });
    auto* row = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    row->addWidget(m_tabs);

    auto box = [this](QWidget* parent, const char* name, int length) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setMaxLength(length);
        return b;
    };
    auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto check = [](QWidget* parent, const char* name) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };

    // The two axis tabs mirror each other.
    for (const char axis : { 'X', 'Y' }) {
        const bool x = axis == 'X';
        // Puts the axis letter in place of '#': for X, "T_min#cl" becomes "T_minXcl".
        auto n = [axis](const char* pattern) {
            return QString::fromLatin1(pattern).replace(QLatin1Char('#'), QLatin1Char(axis));
        };
        // The same name as bytes for the helpers that take a const char*. A temporary lives to the
        // end of the calling statement, long enough for the helper to copy the name into a
        // QString.
        auto nb = [&](const char* pattern) { return n(pattern).toLatin1(); };
        auto* tab = new QWidget;
        auto* v = new QVBoxLayout(tab);
        auto* fr = new QGroupBox(tab);
        fr->setObjectName(n("Fr_#"));
        auto* g = new QGridLayout(fr);
        const QByteArray minName = nb("T_min#"), maxName = nb("T_max#");
        g->addWidget(label(fr, nb("L_min#")), 0, 0);
        g->addWidget(box(fr, minName, 15), 0, 1);
        // The logarithmic limit and its real-valued "cl" partner share one grid cell;
        // Ch_AxisClassic_Click shows one and hides the other.
        g->addWidget(box(fr, nb("T_min#cl"), 15), 0, 1);
        g->addWidget(label(fr, nb("L_max#")), 1, 0);
        g->addWidget(box(fr, maxName, 15), 1, 1);
        g->addWidget(box(fr, nb("T_max#cl"), 15), 1, 1);
        // These names end in a small x or y, so the '#' pattern, which inserts a capital, cannot
        // form them.
        g->addWidget(label(fr, x ? "L_dx" : "L_dy"), 2, 0);
        g->addWidget(box(fr, nb("T_d#"), 15), 2, 1);
        g->addWidget(label(fr, x ? "L_ndx" : "L_ndy"), 3, 0);
        // Two characters are enough for the 1 to 99 that the arrows allow.
        QLineEdit* nd = box(fr, x ? "T_ndx" : "T_ndy", 2);
        g->addWidget(nd, 3, 1);
        g->addWidget(
            new UpDown(nd, QLatin1String(x ? "UpDn_ndx" : "UpDn_ndy"), 1, 99, 1, fr), 3, 2);
        v->addWidget(fr);
        auto* ff = new QGroupBox(tab);
        ff->setObjectName(n("Fr_#format"));
        auto* fg = new QGridLayout(ff);
        auto* fixed = new QRadioButton(ff);
        fixed->setObjectName(n("Op_fix#"));
        auto* exp = new QRadioButton(ff);
        exp->setObjectName(n("Op_exp#"));
        fg->addWidget(fixed, 0, 0);
        fg->addWidget(exp, 1, 0);
        fg->addWidget(label(ff, nb("L_digit#")), 2, 0);
        QLineEdit* digits = box(ff, nb("T_digit#"), 1);
        fg->addWidget(digits, 2, 1);
        // The box turns 0 digits into 1 and more than 7 into 7 when it is left: the arrows stop
        // at 1 and 7, so the number a step shows is the one the axis takes.
        fg->addWidget(new UpDown(digits, n("UpDndigit#"), 1, plot::MaxLabelDigits, 1, ff), 2, 2);
        v->addWidget(ff);
        v->addWidget(check(tab, nb("Ch_grid#")));
        v->addWidget(check(tab, nb("Ch_fix#")));
        // A hidden box that carries the record's marker text unchanged through ToControls and
        // FromControls.
        QLineEdit* marker = box(tab, nb("T_fix#"), 1);
        marker->hide();
        (x ? m_fixXMarker : m_fixYMarker) = marker;
        (x ? m_fixX : m_fixY) = fixed;
        (x ? m_expX : m_expY) = exp;
        m_tabs->addTab(tab, QString());
    }

    auto* option = new QWidget;
    auto* ov = new QVBoxLayout(option);
    auto* backRow = new QHBoxLayout;
    backRow->addWidget(label(option, "L_backCol"));
    m_colBack = new QPushButton(option);
    m_colBack->setObjectName(QStringLiteral("C_col_back"));
    // The background of the button is the chosen colour itself: ToControls paints it and
    // ColorValue reads it back.
    m_colBack->setAutoFillBackground(true);
    backRow->addWidget(m_colBack);
    ov->addLayout(backRow);
    auto* fr0 = new QGroupBox(option);
    fr0->setObjectName(QStringLiteral("Fr_Grid0"));
    auto* g0 = new QGridLayout(fr0);
    g0->addWidget(check(fr0, "Ch_grid0"), 0, 0);
    g0->addWidget(label(fr0, "L_width"), 1, 0);
    QLineEdit* width = box(fr0, "T_width", 1);
    g0->addWidget(width, 1, 1);
    g0->addWidget(new UpDown(width, QStringLiteral("UpDn_width"), 0, 9, 1, fr0), 1, 2);
    g0->addWidget(label(fr0, "L_col"), 2, 0);
    m_colAxis = new QPushButton(fr0);
    m_colAxis->setObjectName(QStringLiteral("C_col_axis"));
    m_colAxis->setAutoFillBackground(true);
    g0->addWidget(m_colAxis, 2, 1);
    ov->addWidget(fr0);
    auto* frSize = new QGroupBox(option);
    frSize->setObjectName(QStringLiteral("Fr_plotsize"));
    auto* gs = new QGridLayout(frSize);
    gs->addWidget(label(frSize, "L_pW"), 0, 0);
    gs->addWidget(box(frSize, "T_pW", 15), 0, 1);
    gs->addWidget(label(frSize, "L_pH"), 1, 0);
    gs->addWidget(box(frSize, "T_pH", 15), 1, 1);
    ov->addWidget(frSize);
    auto* frShow = new QGroupBox(option);
    frShow->setObjectName(QStringLiteral("Fr_show"));
    auto* vs = new QVBoxLayout(frShow);
    for (const char* name : { "Ch_frame", "Ch_AxisTitle", "Ch_AxisClassic", "Ch_InterLines" })
        vs->addWidget(check(frShow, name));
    ov->addWidget(frShow);
    m_tabs->addTab(option, QString());

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, void (F_axis::*slot)()) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Inside a dialog Qt makes push buttons auto-default, so Enter would press the one that
        // has the focus. This is turned off before SetDefaultButtons is given OK and Cancel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* def = button("C_default", &F_axis::C_default_Click);
    // The filter sees the mouse press, and with it the Shift key, before the clicked signal
    // reaches C_default_Click.
    def->installEventFilter(this);
    button("C_min", &F_axis::C_min_Click);
    button("C_max", &F_axis::C_max_Click);
    button("C_interval", &F_axis::C_interval_Click);
    button("C_font", &F_axis::C_font_Click);
    QPushButton* ok = button("C_OK", &F_axis::C_OK_Click);
    // C_OK was created in the statement before, so it stands above C_cncl in the column; creating
    // both among the arguments would leave their order open.
    SetDefaultButtons(this, ok, button("C_cncl", &F_axis::C_cncl_Click));
    button("C_apply", &F_axis::C_apply_Click);
    button("C_help", &F_axis::C_help_Click);
    buttons->addStretch();
    // Holds the record's TenPr text out of sight. A Shift click on C_default or a call of
    // AxesDefault writes it, and FromControls passes it to the record.
    m_10pr = box(this, "T_10pr", 1);
    m_10pr->hide();
    row->addLayout(buttons);

    // Connected after the tabs were added, so adding them does not call the handler while widgets
    // it looks up are still missing.
    connect(m_tabs, &QTabWidget::currentChanged, this, &F_axis::SSTab_Click);
    connect(Check("Ch_grid0"), &QCheckBox::clicked, this, &F_axis::Ch_grid0_Click);
    connect(Check("Ch_AxisClassic"), &QCheckBox::clicked, this, &F_axis::Ch_AxisClassic_Click);
    connect(m_colBack, &QPushButton::clicked, this, [this] { ChooseColor(m_colBack); });
    connect(m_colAxis, &QPushButton::clicked, this, [this] { ChooseColor(m_colAxis); });
    // Corrects the width while it is typed. setText emits textChanged again, and the comparison
    // ends that recursion once the checked text equals the text.
    connect(width, &QLineEdit::textChanged, this, [width](const QString& t) {
        const std::string checked = plot::CheckWidth(t.toStdString());
        if (checked != t.toStdString())
            width->setText(Q(checked));
    });
    for (const char* name : TextBoxes) {
        QLineEdit* b = Box(name);
        SelectTextOnFocus(b);
        // editingFinished comes when the user leaves the box or presses Enter, not after setText.
        // Code that sets a limit must therefore call LeaveBox itself, as RefreshClassicValues
        // does.
        connect(b, &QLineEdit::editingFinished, this, [this, b] { LeaveBox(b); });
    }
    // The eight limit boxes take Shift and Ctrl clicks through eventFilter, which passes them to
    // LimitPopup.
    for (const char* name :
        { "T_minX", "T_maxX", "T_minY", "T_maxY", "T_minXcl", "T_maxXcl", "T_minYcl", "T_maxYcl" })
        Box(name)->installEventFilter(this);

    // The design state of the record before anything is read.
    ToControls();
    SetCaptions();
    Ch_grid0_Click();
    // The first tab became current before currentChanged was connected, so its handler is called
    // by hand.
    SSTab_Click();
}

// Finds a text box at any depth below the dialog. Names are case-sensitive ("T_dX" but "T_ndx"),
// and an unknown one gives null.
QLineEdit* F_axis::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QCheckBox* F_axis::Check(const char* name) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// The current plot window, asked for anew at each call and null when there is none.
F_plot* F_axis::Plot() const { return F_plot::Current(); }

// Places the dialog's two files, axis.del and afont.opn, in the application folder.
std::string F_axis::AxisFile(const char* name) const
{
    return platform::ResolveFile(S().Folders.AppFolder, name);
}

// ---------------------------------------------------------------------------------------------
// The record and the controls

void F_axis::ToControls()
{
    plot::AxisRecord defaults;
    // Both choices are existing objects, so r refers to the plot's live record and not to a copy.
    // Without a plot the local defaults fill the controls.
    const plot::AxisRecord& r = Plot() ? Plot()->PlotSettings() : defaults;
    const std::pair<const char*, const std::string*> texts[] = { { "T_minX", &r.MinX },
        { "T_maxX", &r.MaxX }, { "T_dX", &r.DX }, { "T_minY", &r.MinY }, { "T_maxY", &r.MaxY },
        { "T_dY", &r.DY }, { "T_minXcl", &r.MinXcl }, { "T_maxXcl", &r.MaxXcl },
        { "T_minYcl", &r.MinYcl }, { "T_maxYcl", &r.MaxYcl }, { "T_ndx", &r.NdX },
        { "T_ndy", &r.NdY }, { "T_pH", &r.PlotHeightText }, { "T_pW", &r.PlotWidthText },
        { "T_10pr", &r.TenPr }, { "T_fixX", &r.FixXMarker }, { "T_fixY", &r.FixYMarker } };
    for (const auto& [name, value] : texts) {
        // Signals are held back so that filling the boxes does not run their textChanged handlers.
        const QSignalBlocker block(Box(name));
        Box(name)->setText(Q(*value));
    }
    Box("T_digitX")->setText(QString::number(static_cast<int>(r.DigitX)));
    Box("T_digitY")->setText(QString::number(static_cast<int>(r.DigitY)));
    // Set without a blocker, so the handler connected in the constructor passes this text through
    // CheckWidth.
    Box("T_width")->setText(QString::number(r.ZeroWidth));
    (r.FixedNotationX ? m_fixX : m_expX)->setChecked(true);
    (r.FixedNotationY ? m_fixY : m_expY)->setChecked(true);
    const std::pair<const char*, bool> checks[] = { { "Ch_gridX", r.GridX },
        { "Ch_gridY", r.GridY }, { "Ch_fixX", r.FixX }, { "Ch_fixY", r.FixY },
        { "Ch_grid0", r.ZeroAxes }, { "Ch_frame", r.Frame }, { "Ch_AxisTitle", r.AxisTitle },
        { "Ch_AxisClassic", r.AxisClassic }, { "Ch_InterLines", r.InterLines } };
    // setChecked does not emit clicked, the signal the handlers are connected to; the two calls at
    // the end of this method therefore update the dependent controls.
    for (const auto& [name, value] : checks)
        Check(name)->setChecked(value);
    platform::SetBackColor(m_colBack, platform::ColorFromValue(r.BackColor));
    platform::SetBackColor(m_colAxis, platform::ColorFromValue(r.ZeroColor));
    // The record's own numbers are remembered because a button gives back a plain colour;
    // ColorValue compares against them.
    m_backColor = r.BackColor;
    m_axisColor = r.ZeroColor;
    Ch_grid0_Click();
    Ch_AxisClassic_Click();
}

// The reverse of ToControls: stores the texts as they stand, without checking that a minimum lies
// below its maximum. C_apply_Click does that before it calls this method. Without a plot nothing
// happens.
void F_axis::FromControls()
{
    if (!Plot())
        return;
    plot::AxisRecord& r = Plot()->PlotSettings();
    r.MinX = Str(Box("T_minX"));
    r.MaxX = Str(Box("T_maxX"));
    r.DX = Str(Box("T_dX"));
    r.MinY = Str(Box("T_minY"));
    r.MaxY = Str(Box("T_maxY"));
    r.DY = Str(Box("T_dY"));
    r.MinXcl = Str(Box("T_minXcl"));
    r.MaxXcl = Str(Box("T_maxXcl"));
    r.MinYcl = Str(Box("T_minYcl"));
    r.MaxYcl = Str(Box("T_maxYcl"));
    r.NdX = Str(Box("T_ndx"));
    r.NdY = Str(Box("T_ndy"));
    r.PlotHeightText = Str(Box("T_pH"));
    r.PlotWidthText = Str(Box("T_pW"));
    r.TenPr = Str(m_10pr);
    r.FixXMarker = Str(m_fixXMarker);
    r.FixYMarker = Str(m_fixYMarker);
    // Digits and width are numbers in the record, so they are converted here, while limits,
    // intervals and counts stay texts.
    r.DigitX = plot::BoxValue(Str(Box("T_digitX")));
    r.DigitY = plot::BoxValue(Str(Box("T_digitY")));
    r.ZeroWidth = static_cast<int>(plot::BoxValue(Str(Box("T_width"))));
    r.FixedNotationX = m_fixX->isChecked();
    r.FixedNotationY = m_fixY->isChecked();
    r.GridX = Check("Ch_gridX")->isChecked();
    r.GridY = Check("Ch_gridY")->isChecked();
    r.FixX = Check("Ch_fixX")->isChecked();
    r.FixY = Check("Ch_fixY")->isChecked();
    // Width and colour of the zero axes are stored even when this box is off, so they are still
    // there when it is switched on again.
    r.ZeroAxes = Check("Ch_grid0")->isChecked();
    r.Frame = Check("Ch_frame")->isChecked();
    r.AxisTitle = Check("Ch_AxisTitle")->isChecked();
    r.AxisClassic = Check("Ch_AxisClassic")->isChecked();
    r.InterLines = Check("Ch_InterLines")->isChecked();
    r.BackColor = ColorValue(m_colBack, m_backColor);
    r.ZeroColor = ColorValue(m_colAxis, m_axisColor);
}

int32_t F_axis::ColorValue(QWidget* button, int32_t kept) const
{
    // A system colour stays its number while the button still shows it.
    const QColor shown = platform::BackColor(button);
    if (shown == platform::ColorFromValue(kept))
        return kept;
    // Reached when the button shows a colour other than the remembered one, that is after another
    // choice.
    return platform::ValueOfColor(shown);
}

// Sets the texts in the current language. It can run repeatedly, which the kept dialog needs after
// a change of language. The names listed must exist as widgets, since each lookup is used at once.
void F_axis::SetCaptions()
{
    const bool en = S().IsEnglish;
    auto T = [en](const char* e, const char* r) { return QString::fromUtf8(en ? e : r); };
    setWindowTitle(T("Axis properties", "Свойства осей"));
    m_tabs->setTabText(0, T("Bottom", "Нижняя"));
    m_tabs->setTabText(1, T("Left", "Левая"));
    m_tabs->setTabText(2, T("Option", "Опции"));
    const std::pair<const char*, QString> labels[] = { { "L_minX", T("Minimum:", "Минимум:") },
        { "L_maxX", T("Maximum:", "Максимум:") }, { "L_dx", T("Interval:", "Интервал:") },
        { "L_ndx", T("Number of intervals:", "Число интервалов:") },
        { "L_digitX", T("Decimal digits:", "Знаков после запятой:") },
        { "L_minY", T("Minimum:", "Минимум:") }, { "L_maxY", T("Maximum:", "Максимум:") },
        { "L_dy", T("Interval:", "Интервал:") },
        { "L_ndy", T("Number of intervals:", "Число интервалов:") },
        { "L_digitY", T("Decimal digits:", "Знаков после запятой:") },
        { "L_backCol", T("Backcolor:", "Цвет фона:") }, { "L_width", T("Width:", "Толщина:") },
        { "L_col", T("Color:", "Цвет:") }, { "L_pW", T("Width:", "Ширина:") },
        { "L_pH", T("Height:", "Высота:") } };
    for (const auto& [name, text] : labels)
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    const std::pair<const char*, QString> checks[] = { { "Ch_gridX",
                                                           T("Show grid lines", "Линии сетки") },
        { "Ch_gridY", T("Show grid lines", "Линии сетки") },
        { "Ch_fixX", T("Fix axis", "Фиксировать ось") },
        { "Ch_fixY", T("Fix axis", "Фиксировать ось") }, { "Ch_grid0", T("Show", "Показать") },
        { "Ch_frame", T("Show frame", "Показать рамку") },
        { "Ch_AxisTitle", T("Show axis title", "Показать названия осей") },
        { "Ch_AxisClassic", T("Logarithmic scale", "Логарифмическая шкала") },
        { "Ch_InterLines", T("intermediate lines", "промежуточные линии") } };
    for (const auto& [name, text] : checks)
        Check(name)->setText(text);
    for (QRadioButton* b : { m_fixX, m_fixY })
        b->setText(T("Fixed", "Фиксированный"));
    for (QRadioButton* b : { m_expX, m_expY })
        b->setText(T("Exponential", "Экспоненциальный"));
    for (const char* name : { "Fr_Xformat", "Fr_Yformat" })
        findChild<QGroupBox*>(QString::fromLatin1(name))
            ->setTitle(T("Label format", "Формат подписей"));
    findChild<QGroupBox*>(QStringLiteral("Fr_Grid0"))
        ->setTitle(T("Lines for 0-axis", "Линии нулевых осей"));
    findChild<QGroupBox*>(QStringLiteral("Fr_plotsize"))
        ->setTitle(T("Size of plot, cm", "Размер графика, см"));
    const std::pair<const char*, QString> buttons[]
        = { { "C_default", T("Default", "По умолчанию") },
              { "C_min", T("Auto-Minimum", "Авто-минимум") },
              { "C_max", T("Auto-Maximum", "Авто-максимум") },
              { "C_interval", T("Auto-Interval", "Авто-интервал") },
              { "C_font", T("Font...", "Шрифт...") }, { "C_OK", QStringLiteral("OK") },
              { "C_cncl", T("Cancel", "Отмена") }, { "C_apply", T("Apply", "Применить") },
              { "C_help", T("Help...", "Справка...") } };
    for (const auto& [name, text] : buttons)
        findChild<QPushButton*>(QString::fromLatin1(name))->setText(text);
    findChild<QPushButton*>(QStringLiteral("C_default"))
        ->setToolTip(T("Click + Shift", "Щелчок + Shift"));
}

// ---------------------------------------------------------------------------------------------
// Showing, cancelling

void F_axis::ShowTab(int tab)
{
    // Paired with ReleaseMainWindow in CancelAction, which Cancel, OK and the close button all go
    // through.
    HoldMainWindow(this);
    if (!isVisible()) {
        // The dialog is kept between openings; the language may have changed meanwhile, and a
        // window manager reads the title as the window is mapped and may keep it.
        SetCaptions();
        QWidget* main = platform::MainWindow();
        // Centred across, a quarter of the spare height down: for a main window at (100, 50) of
        // 1200 by 800 and a dialog of 500 by 400 this gives (450, 150).
        if (main)
            move(main->x() + (main->width() - width()) / 2,
                main->y() + (main->height() - height()) / 4);
        show();
    }
    // Tabs are 0 for the bottom axis, 1 for the left axis and 2 for the options.
    m_tabs->setCurrentIndex(tab);
    Activate();
    // Every opening starts in the first box of the tab shown (its text selected as it gets the
    // focus), not in the box the dialog was last left from.
    if (QWidget* last = focusWidget())
        last->clearFocus();
    if (QWidget* first = OpeningControl(this))
        first->setFocus(Qt::OtherFocusReason);
    raise();
    platform::ActivateWindow(this);
}

// Brings the dialog up to date with the plot, then stores that state as the point Cancel returns
// to. Writing comes last because WriteAxisCancel saves what the controls hold, including the plot
// size and real-valued limits refreshed here.
void F_axis::Activate()
{
    ToControls();
    SetCaptions();
    PlotSize_to_Axis();
    RefreshClassicValues();
    const std::string& name = S().Analysis.PlotName;
    // Without a logarithmic axis the box is disabled but keeps its check mark; LogScaleOn then
    // counts it as off.
    Check("Ch_AxisClassic")->setEnabled(plot::IsLogAxisX(name) || plot::IsLogAxisY(name));
    // ToControls ran this handler before the box was enabled or disabled for the present plot, so
    // it has to run again.
    Ch_AxisClassic_Click();
    WriteAxisCancel();
}

void F_axis::closeEvent(QCloseEvent* event)
{
    // The dialog stays loaded: closing is the Cancel action.
    event->ignore();
    CancelAction();
}

void F_axis::C_cncl_Click() { CancelAction(); }

// Applies, then closes through the Cancel path. That works because a successful Apply writes
// axis.del last: CancelAction reads back the values just applied.
void F_axis::C_OK_Click()
{
    C_apply_Click();
    CancelAction();
}

// Restores the record from the last cancel point and hides the dialog, which stays alive.
void F_axis::CancelAction()
{
    ReleaseMainWindow(this);
    ReadAxisCancel();
    if (F_plot* plot = Plot()) {
        plot->PlotX_to_Axis();
        plot->PlotY_to_Axis();
    }
    // ReadAxisCancel has already filled the controls, but the two plot calls come after it;
    // filling them again makes the dialog show the record as those calls leave it.
    ToControls();
    hide();
}

// Makes the present state the cancel point. The controls go into the record first and the record
// is what gets written, so stale controls would overwrite it: a caller with a hidden dialog must
// call ToControls before.
void F_axis::WriteAxisCancel()
{
    FromControls();
    if (!Plot())
        return;
    try {
        platform::WriteFileAtomic(
            AxisFile("axis.del"), plot::WriteAxisCancel(Plot()->PlotSettings()));
    } catch (const text::FileError&) {
        // A folder that takes no file leaves the last cancel point; nothing is lost on screen.
    }
}

// The counterpart of WriteAxisCancel: file to record, then record to controls. Without a plot the
// controls are left alone as well.
void F_axis::ReadAxisCancel()
{
    if (!Plot())
        return;
    // Stays empty when the file cannot be read, and is handed to the parser all the same.
    std::string text;
    try {
        text = text::ReadTextFile(AxisFile("axis.del"));
    } catch (const text::FileError&) {
        // A missing file gives the defaults of the record.
    }
    plot::ReadAxisCancel(Plot()->PlotSettings(), text);
    ToControls();
}

// A hidden dialog may be older than the record, so it is refilled before WriteAxisCancel stores
// the controls. A visible one is not: entries not yet applied go into the record and the file.
void F_axis::SaveProjectAxisCancel()
{
    if (!isVisible())
        ToControls();
    PlotSize_to_Axis();
    WriteAxisCancel();
}

// Takes record and controls from axis.del, the file SaveProjectAxisCancel writes.
void F_axis::LoadProjectAxisCancel() { ReadAxisCancel(); }

// Takes six texts in the order minimum, maximum, interval, first for X and then for Y. Record and
// box are both set, so a later FromControls does not bring back an older limit.
void F_axis::LoadAxisState(const std::array<std::string, 6>& texts)
{
    F_plot* plot = Plot();
    if (!plot)
        return;
    plot::AxisRecord& r = plot->PlotSettings();
    // This array and the one below run in parallel; their order must stay the same, and the same
    // as that of the texts.
    std::string* fields[] = { &r.MinX, &r.MaxX, &r.DX, &r.MinY, &r.MaxY, &r.DY };
    const char* boxes[] = { "T_minX", "T_maxX", "T_dX", "T_minY", "T_maxY", "T_dY" };
    for (size_t i = 0; i < texts.size(); ++i) {
        *fields[i] = texts[i];
        const QSignalBlocker block(Box(boxes[i]));
        Box(boxes[i])->setText(Q(texts[i]));
    }
}

// Has the plot put its size into the record, then shows the two size texts. The other controls are
// not touched, so entries in them survive.
void F_axis::PlotSize_to_Axis()
{
    if (F_plot* plot = Plot()) {
        plot->PlotSize_to_Axis();
        Box("T_pH")->setText(Q(plot->PlotSettings().PlotHeightText));
        Box("T_pW")->setText(Q(plot->PlotSettings().PlotWidthText));
    }
}

// ---------------------------------------------------------------------------------------------
// Apply and the automatic ranges

void F_axis::C_apply_Click()
{
    // Without a plot there is nothing to apply. Otherwise the order is check, store, redraw,
    // resize, and last the new cancel point.
    F_plot* plot = Plot();
    if (!plot)
        return;
    // Hidden, the dialog may show an older state than the record (the plot choice and a new
    // plot write into it): it takes the record first.
    if (!isVisible())
        ToControls();
    const auto value = [this](const char* name) { return plot::BoxValue(Str(Box(name))); };
    // Compared as numbers, since as texts "10" would come before "9". Equal limits are refused
    // too, as they leave no range to draw.
    if (value("T_maxX") <= value("T_minX")) {
        platform::ShowMessage(
            { "X-minimum must be < X-maximum",
                "Минимальное значение по оси X должно быть меньше максимального" },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        return;
    }
    if (value("T_maxY") <= value("T_minY")) {
        platform::ShowMessage(
            { "Y-minimum must be < Y-maximum",
                "Минимальное значение по оси Y должно быть меньше максимального" },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        return;
    }
    // Set after the checks, so their early returns cannot leave the wait cursor on; the last line
    // of the method takes it off again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The record must hold the new values before the calls below draw from it.
    FromControls();
    SetLogScaleTitles();
    PaintBackColor();
    plot->RedrawPlot();
    // An empty width box asks for the present size: Activate refills both size boxes from the
    // plot.
    if (Str(Box("T_pW")).empty())
        Activate();
    // The window to be sized is the plot's parent when it has one, otherwise the plot itself.
    QWidget* frame = plot->parentWidget() ? plot->parentWidget() : plot;
    // A minimized or maximized frame is not resized; a beep tells the user that the size was not
    // taken.
    if (frame->isMinimized() || frame->isMaximized()) {
        ++BeepCount;
        QApplication::beep();
    } else {
        // Stores the boxes once more right before SizePlot, since Activate may have refilled them
        // after the first call.
        FromControls();
        plot->SizePlot();
    }
    // What was applied becomes the cancel point, so a later Cancel returns to here and not to the
    // state at opening.
    WriteAxisCancel();
    QApplication::restoreOverrideCursor();
}

void F_axis::PaintBackColor()
{
    F_plot* plot = Plot();
    if (!plot)
        return;
    plot->PaintBackColor();
    plot->AxesUser();
    plot->Plot();
}

// Rewrites both axis titles to suit the logarithmic scale box. It does not test for a plot itself;
// C_apply_Click has done so before the call.
void F_axis::SetLogScaleTitles()
{
    F_plot* plot = Plot();
    std::string x = plot->TitleXLabel()->text().toStdString();
    std::string y = plot->TitleYText();
    // x and y go in as the present titles and come back changed, after which both are put on the
    // plot.
    plot::SetLogScaleTitles(
        x, y, Check("Ch_AxisClassic")->isChecked(), S().Analysis.PlotName, S().IsEnglish);
    plot->TitleXLabel()->setText(Q(x));
    plot->SetTitleYText(y);
}

// Runs LeaveBox for the limits of the logarithmic axes so that the "cl" boxes follow limits set by
// code. Linear axes are skipped because their real-valued boxes play no part.
void F_axis::RefreshClassicValues()
{
    const std::string& name = S().Analysis.PlotName;
    for (const char axis : { 'X', 'Y' }) {
        if (!(axis == 'X' ? plot::IsLogAxisX(name) : plot::IsLogAxisY(name)))
            continue;
        for (const char* end : { "min", "max" }) {
            // Builds the box name from its parts: "T_" + "min" + 'X' is "T_minX".
            const QByteArray limit = QByteArray("T_") + end + axis;
            LeaveBox(Box(limit.constData()));
        }
    }
}

// Computes automatic ranges and applies them at once: for X on tab 0, for Y on tab 1, for both on
// the options tab.
void F_axis::C_default_Click()
{
    F_plot* plot = Plot();
    if (!plot)
        return;
    // Comes first so that other entries in the dialog, and the hidden TenPr text, are in the
    // record before the ranges are computed.
    FromControls();
    const int tab = m_tabs->currentIndex();
    if (tab != 1) {
        plot->PlotSettings().NdX = "10";
        plot->minmaxX();
    }
    if (tab != 0) {
        plot->PlotSettings().NdY = "10";
        plot->minmaxY();
    }
    // TenPr serves one default; ToControls then clears the hidden box too, so the next plain click
    // does not repeat it.
    plot->PlotSettings().TenPr = "0";
    ToControls();
    RefreshClassicValues();
    C_apply_Click();
}

// Sets both axes to their automatic ranges from code, with `index` as the TenPr value. The hidden
// box takes one character, so the index must be a single digit.
void F_axis::AxesDefault(int index)
{
    if (!isVisible())
        ToControls();
    PlotSize_to_Axis();
    // Must come after ToControls, which would overwrite the box with the record's text.
    m_10pr->setText(QString::number(index));
    // On the options tab C_default_Click treats both axes.
    m_tabs->setCurrentIndex(2);
    C_default_Click();
}

// Fills the interval from the two limits and the number of intervals. The current tab decides the
// axis, so LeaveBox switches tabs before it calls this.
void F_axis::C_interval_Click()
{
    const char axis = m_tabs->currentIndex() == 0 ? 'X' : 'Y';
    auto b = [this, axis](const char* pattern) {
        return Box(QString::fromLatin1(pattern)
                       .replace(QLatin1Char('#'), QLatin1Char(axis))
                       .toLatin1()
                       .constData());
    };
    b("T_d#")->setText(Q(plot::AutoInterval(
        Str(b("T_min#")), Str(b("T_max#")), Str(axis == 'X' ? Box("T_ndx") : Box("T_ndy")))));
}

// Derives the maximum from the minimum, the interval and the number of intervals of the tab's
// axis.
void F_axis::C_max_Click()
{
    const bool x = m_tabs->currentIndex() == 0;
    QLineEdit* max = Box(x ? "T_maxX" : "T_maxY");
    max->setText(Q(plot::AutoMaximum(Str(Box(x ? "T_minX" : "T_minY")),
        Str(Box(x ? "T_dX" : "T_dY")), Str(Box(x ? "T_ndx" : "T_ndy")))));
    // setText does not run LeaveBox, so the new limit is clamped and its real-valued partner
    // updated here.
    RefreshClassicValues();
}

// The mirror of C_max_Click: the minimum comes from the maximum, with the same interval and count.
void F_axis::C_min_Click()
{
    const bool x = m_tabs->currentIndex() == 0;
    QLineEdit* min = Box(x ? "T_minX" : "T_minY");
    min->setText(Q(plot::AutoMinimum(Str(Box(x ? "T_maxX" : "T_maxY")),
        Str(Box(x ? "T_dX" : "T_dY")), Str(Box(x ? "T_ndx" : "T_ndy")))));
    RefreshClassicValues();
}

void F_axis::C_help_Click() { ShowHelpTopic(this, 2422); }

void F_axis::SSTab_Click()
{
    // The options tab belongs to neither axis, and the three buttons take their axis from the tab.
    const bool axisTab = m_tabs->currentIndex() != 2;
    for (const char* name : { "C_min", "C_max", "C_interval" })
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(axisTab);
}

void F_axis::Ch_grid0_Click()
{
    const bool on = Check("Ch_grid0")->isChecked();
    for (const char* name : { "L_width", "T_width", "UpDn_width", "L_col", "C_col_axis" })
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(on);
}

// Both conditions count: on a plot without logarithmic axes the box is disabled but may still be
// checked.
bool F_axis::LogScaleOn() const
{
    const QCheckBox* c = Check("Ch_AxisClassic");
    return c->isEnabled() && c->isChecked();
}

void F_axis::Ch_AxisClassic_Click()
{
    const bool on = LogScaleOn();
    Check("Ch_InterLines")->setEnabled(on);
    const char* const xs[] = { "L_dx", "T_dX", "L_ndx", "T_ndx", "UpDn_ndx", "Fr_Xformat" };
    const char* const ys[] = { "L_dy", "T_dY", "L_ndy", "T_ndy", "UpDn_ndy", "Fr_Yformat" };
    // Taking the array by reference with its size makes a list of another length fail to compile.
    auto set = [this](const char* const(&names)[6], bool enabled) {
        for (const char* name : names)
            findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(enabled);
    };
    // Swaps the two boxes in a limit's shared cell: the real-valued one appears as the logarithmic
    // one disappears, or the reverse.
    auto classic = [this](char axis, bool visible) {
        for (const char* end : { "min", "max" }) {
            const QByteArray name = QByteArray("T_") + end + axis + "cl";
            Box(name.constData())->setVisible(visible);
            const QByteArray limit = QByteArray("T_") + end + axis;
            Box(limit.constData())->setVisible(!visible);
        }
    };
    set(xs, true);
    set(ys, true);
    // Both axes go back to the plain state first, because the plot may have changed since the last
    // call; the branches below then change the axes concerned.
    classic('X', false);
    classic('Y', false);
    const std::string& name = S().Analysis.PlotName;
    // These two plots take the last branch, which switches both axes together. A plot without a
    // logarithmic axis gets there too, but once Activate has disabled the check box `on` is false
    // and the plain state stays.
    const bool both = name == "lg(s) - lg(r)" || name == "lg(s) - lg(t)";
    if (!both && plot::IsLogAxisX(name)) {
        set(xs, !on);
        classic('X', on);
    } else if (!both && plot::IsLogAxisY(name)) {
        set(ys, !on);
        classic('Y', on);
    } else {
        set(xs, !on);
        set(ys, !on);
        classic('X', on);
        classic('Y', on);
    }
}

// ---------------------------------------------------------------------------------------------
// The checks of the boxes

void F_axis::LeaveBox(QLineEdit* box)
{
    // Corrects the box just left. A limit is clamped and updates its real-valued partner, a "cl"
    // box updates the logarithmic limit and the interval, and the others pass through the check
    // for their name. A name without a check keeps its text.
    const QString name = box->objectName();
    const std::string text = Str(box);
    const std::string& plotName = S().Analysis.PlotName;
    // The second test is for "T_ndx", whose x is small; the other X boxes have a capital X in
    // their names.
    const bool x = name.contains(QLatin1Char('X')) || name.endsWith(QLatin1String("dx"));
    std::string result = text;
    if (name == QLatin1String("T_minX") || name == QLatin1String("T_maxX")
        || name == QLatin1String("T_minY") || name == QLatin1String("T_maxY")) {
        result = ClampTextSigned(text);
        box->setText(Q(result));
        if (x ? plot::IsLogAxisX(plotName) : plot::IsLogAxisY(plotName)) {
            QLineEdit* classic = Box((name + QStringLiteral("cl")).toLatin1().constData());
            std::string real = Str(classic);
            // The partner changes when the conversion succeeds; otherwise it keeps its text.
            if (plot::LgToClassic(result, real))
                classic->setText(Q(real));
        }
        return;
    }
    if (name.endsWith(QLatin1String("cl"))) {
        // A real-valued limit must be positive to have a logarithm, so it is clamped before the
        // conversion below.
        result = ClampTextPositive(text);
        box->setText(Q(result));
        // Cutting the last two characters gives the partner's name: "T_minXcl" becomes "T_minX".
        QLineEdit* limit = Box(name.left(name.size() - 2).toLatin1().constData());
        limit->setText(Q(plot::ClassicToLg(result)));
        // C_interval_Click takes its axis from the current tab, so the tab of this box is selected
        // for the call and the former one put back.
        const int tab = m_tabs->currentIndex();
        m_tabs->setCurrentIndex(x ? 0 : 1);
        C_interval_Click();
        m_tabs->setCurrentIndex(tab);
        return;
    }
    // The interval is judged against both limits of its axis; the other checks need just the box's
    // own text.
    if (name == QLatin1String("T_dX") || name == QLatin1String("T_dY"))
        result = plot::CheckInterval(
            Str(Box(x ? "T_minX" : "T_minY")), Str(Box(x ? "T_maxX" : "T_maxY")), text);
    else if (name == QLatin1String("T_ndx") || name == QLatin1String("T_ndy"))
        result = plot::CheckIntervalCount(text);
    else if (name.startsWith(QLatin1String("T_digit")))
        result = plot::CheckDigits(text);
    else if (name == QLatin1String("T_width"))
        result = plot::CheckWidth(text);
    else if (name == QLatin1String("T_pW") || name == QLatin1String("T_pH"))
        result = plot::CheckPlotSize(text);
    // An unchanged text is not set again, since setText would drop the selection and the undo
    // history.
    if (result != text)
        box->setText(Q(result));
}

// ---------------------------------------------------------------------------------------------
// Popups of the limit boxes

bool F_axis::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the press, before a button reports clicked. The press on C_default is passed on
    // after the mark is set, so the button still works.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers m = mouse->modifiers();
        if (watched->objectName() == QLatin1String("C_default")) {
            // The modifiers are compared as a whole: Shift together with Ctrl does not count as
            // Shift.
            if (m == Qt::ShiftModifier)
                m_10pr->setText(QStringLiteral("1"));
        } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // 1 stands for Shift alone and 2 for Ctrl alone; 0 leaves the press to the box.
            const int shift = m == Qt::ShiftModifier ? 1 : (m == Qt::ControlModifier ? 2 : 0);
            if (shift != 0) {
                LimitPopup(box, shift);
                // The press is used up, so the box does not also move its cursor or extend the
                // selection.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shift offers to change the box's text; Ctrl shows the limit's value in other units without
// setting the box here. The plot name decides whether the X limit is a time or a distance.
void F_axis::LimitPopup(QLineEdit* box, int shift)
{
    const QString name = box->objectName();
    const std::string& plotName = S().Analysis.PlotName;
    const std::string text = Str(box);
    const double value = plot::BoxValue(text);
    auto endsWith = [&plotName](const char* tail) {
        const std::string t(tail);
        // The length is compared first because the subtraction is unsigned and would wrap for a
        // shorter plot name.
        return plotName.size() >= t.size() && plotName.substr(plotName.size() - t.size()) == t;
    };
    double power = 0;
    // Replaces a real value typed into a logarithmic box by its logarithm; callers make sure the
    // value is above 0.
    const auto lg
        = [box, value] { box->setText(Q(plot::BoxText(funcspec::Lg(static_cast<float>(value))))); };
    // These boxes already hold real values, so no power of ten is taken. Units are offered for X
    // on a time plot alone.
    if (name.endsWith(QLatin1String("cl"))) {
        if (!name.contains(QLatin1Char('X')) || !endsWith("lg(t)"))
            return;
        if (shift == 1)
            TimeUnitsPopupText(box);
        else if (!box->text().trimmed().isEmpty())
            TimeUnitsPopup(value);
        return;
    }
    if (name.endsWith(QLatin1Char('X'))) {
        if (endsWith("lg(t)")) {
            // Shift reads the text as a real value to be converted, hence above 0; Ctrl reads it
            // as a logarithm and raises ten to it first.
            if (shift == 1 && value > 0)
                LgTimeUnitsPopup(box);
            else if (shift == 2 && plot::PowerOfTen(text, power))
                TimeUnitsPopup(power);
        } else if (endsWith("lg(r)")) {
            // The Ctrl branch below also wants the logarithm under 30, so the distance shown stays
            // under 1e30.
            if (shift == 1 && value > 0)
                lg();
            else if (shift == 2 && plot::PowerOfTen(text, power) && value < 30)
                DistanceUnitsPopup(power);
        }
        return;
    }
    // The "cl" and X boxes have returned above, so what arrives here is a Y limit.
    if (plot::IsLogAxisY(plotName)) {
        if (shift == 1 && value > 0)
            lg();
        else if (shift == 2 && plot::PowerOfTen(text, power) && value < 30)
            DrawdownUnitsPopup(power);
    }
}

// ---------------------------------------------------------------------------------------------
// Axis label fonts

namespace {

// The largest axis label font: in it, labels of the most decimals the axis options allow, in
// exponent form, stand beside and under a plot area that holds them on a plot window that fits
// the smallest screen the program is laid out for. A larger choice is taken at this size.
constexpr double LargestAxisLabelPoints = 24;

QFont AxisLabelFont(QFont font)
{
    // A font sized in pixels reports -1 points and passes unchanged; 36 points become 24, and 12
    // stay 12.
    if (font.pointSizeF() > LargestAxisLabelPoints)
        font.setPointSizeF(LargestAxisLabelPoints);
    return font;
}

} // namespace

// Chooses the label font of an axis, applies it to the plot's picture boxes, saves both axes'
// fonts and redraws.
void F_axis::C_font_Click()
{
    F_plot* plot = Plot();
    if (!plot)
        return;
    auto pict = [plot](const char* name) {
        return plot->findChild<platform::PictureBox*>(QString::fromLatin1(name));
    };
    const int tab = m_tabs->currentIndex();
    // The options tab starts from the left axis font, and the choice is given to the bottom axis
    // further down.
    platform::PictureBox* picture = pict(tab == 0 ? "PictX" : "PictY");
    platform::PictureBox* corner = pict(tab == 0 ? "PictX0" : "PictY0");
    const platform::FontChoice initial { picture->font(), picture->ForeColor() };
    // If no font is chosen, the present one stands in and the steps below run with it.
    const platform::FontChoice chosen
        = platform::Services().Fonts->ChooseFont(this, initial).value_or(initial);
    auto take = [&chosen](platform::PictureBox* p) {
        p->setFont(AxisLabelFont(chosen.Font));
        p->SetForeColor(chosen.Color);
    };
    take(picture);
    take(corner);
    if (tab == 2) {
        take(pict("PictX"));
        take(pict("PictX0"));
    }
    std::string out;
    // X is written before Y, the order in which LoadFontAxis reads. The corner boxes are not
    // saved, since loading copies them from their axes.
    for (const char* name : { "PictX", "PictY" }) {
        FontSettings f = FontSettingsOf(pict(name));
        f.Color = platform::ValueOfColor(pict(name)->ForeColor());
        WriteFontSettings(f, out);
    }
    try {
        platform::WriteFileAtomic(AxisFile("afont.opn"), out);
    } catch (const text::FileError&) {
        // The fonts stay on screen; the next change tries again.
    }
    // Labels in the new font may need another width: the room left of the plot area is fitted
    // to them again before they are drawn.
    plot->RedrawPlot();
}

void F_axis::PlotWindowLoading()
{
    // Must be asked before Instance, after which the answer would be true in any case.
    const bool existed = Exists();
    F_axis& dialog = Instance();
    // A dialog from before this plot hands its settings to the plot's record, with both axes
    // released from their fixed state. A dialog just built has read the record itself and has
    // nothing to hand over.
    if (existed && dialog.Plot()) {
        dialog.FromControls();
        plot::AxisRecord& r = dialog.Plot()->PlotSettings();
        r.FixX = r.FixY = false;
        dialog.ToControls();
    }
    dialog.LoadFontAxis();
}

// Restores the label fonts saved by C_font_Click. Without a plot or a file the fonts stay as they
// are.
void F_axis::LoadFontAxis()
{
    F_plot* plot = Plot();
    const std::string path = AxisFile("afont.opn");
    if (!plot || !platform::FileExists(path))
        return;
    auto pict = [plot](const char* name) {
        return plot->findChild<platform::PictureBox*>(QString::fromLatin1(name));
    };
    // Each record is taken whole or not at all: a short file leaves what it lacks as it was.
    try {
        text::FreeFormatReader in = text::FreeFormatReader::Open(path);
        for (const char* name : { "PictX", "PictY" }) {
            // The record is read completely before the box is touched, so an error while reading
            // leaves this axis as it was.
            const FontSettings f = ReadFontSettings(in);
            ApplyFontSettings(pict(name), f);
            // The size limit is applied again, because the file may name a larger font.
            pict(name)->setFont(AxisLabelFont(pict(name)->font()));
            pict(name)->SetForeColor(platform::ColorFromValue(f.Color));
        }
    } catch (const text::FileError&) { }
    // Runs after a failed read as well, so that each corner box matches its axis whatever could be
    // loaded.
    for (const auto& [from, to] : { std::pair { "PictX", "PictX0" }, { "PictY", "PictY0" } }) {
        pict(to)->setFont(pict(from)->font());
        pict(to)->SetForeColor(pict(from)->ForeColor());
    }
}

} // namespace quelmora
