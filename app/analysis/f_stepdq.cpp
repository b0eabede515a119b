/*
 * Edits the rate steps of one pumping well at a time and keeps them in the session's test data,
 * from which the step file is written. Choosing a well fills the table from the stored lists,
 * while leaving the well, changing the count and saving store the rows back, so m_stepWellIndex
 * and m_stepCount must describe the table at those moments. Row 0 of the grid holds the headings,
 * so step k sits in row k. Detected steps go into the table alone, whereas steps loaded from a
 * file go to the lists first and the table is refilled from them. OK, Cancel, Escape and the
 * window's close button end in Unload, which reloads the session's rate steps.
 */
#include "f_stepdq.h"

#include "app/analysis/ratesteps.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/stepcursor.h"
#include "core/testdata/loader.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora {

namespace {

// Turns null by itself when the dialog, which deletes itself on closing, is gone, so Current()
// cannot hand out a dangling pointer.
QPointer<F_stepdq> g_current;

Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Whole part of the absolute value as trimmed text, 0 becoming 1, at most `digits` digits.
int WholeCount(const QString& text, int most)
{
    const double v = std::trunc(std::fabs(text::TypedNumber(text.toStdString())));
    // Written as a negation so that a value that is not a number also becomes 1. 0.9 has already
    // been cut to 0 here and becomes 1 as well.
    if (!(v >= 1.0))
        return 1;
    // `most` is the largest value allowed, not a number of digits. The comparison comes before the
    // cast, so a huge typed number cannot overflow int: 5000 with a limit of 999 gives 999.
    return v > most ? most : static_cast<int>(v);
}

// Names a widget and hands it back, so that creating and naming it fit in one expression.
// SetCaptions looks its targets up by these names, so a name changed here has to change there too.
template <typename W> W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void ShowFileError(QWidget* parent, const text::FileError& e)
{
    platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
        platform::MessageIcon::Error, platform::MessageButtons::Ok, parent);
}

} // namespace

F_stepdq* F_stepdq::Current() { return g_current.data(); }

// An open dialog is reused with its well, table and options as they stand and takes over the new
// links, so its callbacks go to the window that asked last.
F_stepdq* F_stepdq::Open(const StepDialogLinks& links, QWidget* mainWindow)
{
    if (g_current) {
        g_current->m_links = links;
        g_current->show();
        g_current->raise();
        return g_current.data();
    }
    auto* dialog = new F_stepdq(links, mainWindow);
    g_current = dialog;
    // The size must be settled first, as the position below is worked out from the dialog's width
    // and height.
    dialog->adjustSize();
    const int mainHeight = mainWindow ? mainWindow->height() : dialog->height();
    const QPoint origin = mainWindow ? mainWindow->geometry().topLeft() : QPoint();
    // Centred vertically on the main window: with that window at y 100 and 900 high, a dialog 300
    // high goes to y 400. A dialog taller than the window would give a negative offset, so it
    // starts at the window's top edge instead.
    dialog->move(origin.x() + dialog->width() / 10,
        origin.y() + std::max(0, (mainHeight - dialog->height()) / 2));
    SetAlwaysOnTop(dialog, true);
    dialog->FillWells();
    return dialog;
}

F_stepdq::F_stepdq(const StepDialogLinks& links, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
    , m_links(links)
{
    setObjectName(QStringLiteral("F_stepdq"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The value-reading mode it opens with keeps the keys on the plot.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Rate steps"));
    auto* layout = new QHBoxLayout(this);
    m_tabs = Named(new QTabWidget(this), "SSTab");
    layout->addWidget(m_tabs);

    // "Steps"
    auto* steps = new QWidget(m_tabs);
    auto* sl = new QGridLayout(steps);
    sl->addWidget(Named(new QLabel(QStringLiteral("Pumping well:"), steps), "L_well"), 0, 0);
    m_well = Named(new QComboBox(steps), "Cmb_well");
    sl->addWidget(m_well, 0, 1, 1, 2);
    sl->addWidget(Named(new QLabel(QStringLiteral("Number of steps:"), steps), "L_number"), 1, 0);
    m_number = Named(new QLineEdit(QStringLiteral("2"), steps), "T_number");
    // Three characters keep a typed count within the 999 that the arrows and the handlers allow.
    m_number->setMaxLength(3);
    sl->addWidget(m_number, 1, 1);
    m_upDnNumber = new UpDown(m_number, QStringLiteral("UpDn_number"), 1, 999, 1, steps);
    sl->addWidget(m_upDnNumber, 1, 2);
    // Starts with the heading row alone; ResizeStepGrid takes a table of fewer than two rows as
    // empty and fills it from the lists.
    m_grid = Named(new QTableWidget(1, 3, steps), "MSFGrid");
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setColumnWidth(0, 60);
    m_grid->setColumnWidth(1, 94);
    m_grid->setColumnWidth(2, 94);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepFixedCellsInView(m_grid);
    sl->addWidget(m_grid, 2, 0, 1, 3);
    m_tabs->addTab(steps, QStringLiteral("Steps"));

    // "Options"
    auto* options = new QWidget(m_tabs);
    auto* ol = new QGridLayout(options);
    ol->addWidget(
        Named(new QLabel(QStringLiteral("Range in one step, m^3/day"), options), "L_delta"), 0, 0);
    m_delta = Named(new QLineEdit(QStringLiteral("0"), options), "T_delta");
    m_delta->setMaxLength(15);
    ol->addWidget(m_delta, 0, 1);
    ol->addWidget(
        Named(new QLabel(QStringLiteral("Pumping well load number"), options), "L_nload"), 1, 0);
    m_nload = Named(new QLineEdit(QStringLiteral("1"), options), "T_nload");
    m_nload->setMaxLength(3);
    ol->addWidget(m_nload, 1, 1);
    m_redraw = Named(new QCheckBox(QStringLiteral("Redraw"), options), "Ch_redraw");
    ol->addWidget(m_redraw, 2, 0);
    auto* line = Named(new QGroupBox(QStringLiteral("Line"), options), "Fr_line");
    auto* ll = new QGridLayout(line);
    ll->addWidget(Named(new QLabel(QStringLiteral("Width:"), line), "L_lw"), 0, 0);
    m_lw = Named(new QLineEdit(QStringLiteral("4"), line), "T_lw");
    m_lw->setMaxLength(2);
    ll->addWidget(m_lw, 0, 1);
    m_upDnLw = new UpDown(m_lw, QStringLiteral("UpDn_lw"), 1, 99, 1, line);
    ll->addWidget(m_upDnLw, 0, 2);
    ll->addWidget(Named(new QLabel(QStringLiteral("Color:"), line), "L_lcol"), 1, 0);
    // The button's background is where the line colour is kept: LineColor reads it back from
    // there, and no field holds a copy.
    m_lcol = Named(new QPushButton(line), "C_lcol");
    m_lcol->setAutoDefault(false);
    platform::SetBackColor(m_lcol, platform::ColorFromValue(0x00FF0000));
    ll->addWidget(m_lcol, 1, 1);
    ol->addWidget(line, 3, 0, 1, 2);
    m_tabs->addTab(options, QStringLiteral("Options"));

    // A hidden go-between: the unit popups that change a value work on a line edit, so eventFilter
    // passes a cell's text through this box.
    m_time = Named(new QLineEdit(this), "T_time");
    m_time->setVisible(false);

    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    struct Button
    {
        const char* name;
        const char* caption;
        void (F_stepdq::*slot)();
    };
    const Button list[] = { { "C_OK", "OK", &F_stepdq::C_OK_Click },
        { "C_cncl", "Cancel", &F_stepdq::C_cncl_Click },
        { "C_apply", "Apply", &F_stepdq::C_apply_Click },
        { "C_clear", "Clear", &F_stepdq::C_clear_Click },
        { "C_auto", "Auto", &F_stepdq::C_auto_Click },
        { "C_save", "Save", &F_stepdq::C_save_Click },
        { "C_load", "Load...", &F_stepdq::C_load_Click },
        { "C_help", "Help...", &F_stepdq::C_help_Click } };
    for (const Button& b : list) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), this), b.name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box
        // could then press one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, b.slot);
        // The names are compared as std::string because == on two char pointers would compare
        // addresses.
        if (std::string(b.name) == "C_OK")
            SetDefaultButtons(this, button, nullptr);
        if (std::string(b.name) == "C_apply")
            m_apply = button;
        if (std::string(b.name) == "C_clear")
            m_clear = button;
    }
    buttons->addStretch();

    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem;
        // Enabled without the editable or selectable flag, so a heading cannot be typed over.
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(0, c, item);
    }
    // Must come after the heading items and the named widgets are made: it writes into the items
    // of row 0 and finds the group box by name without testing for null.
    SetCaptions(S().IsEnglish);
    m_typing = new GridCellTyping(m_grid);
    // Mouse presses in a table are delivered to its viewport, so the filter has to sit there and
    // not on the table itself.
    m_grid->viewport()->installEventFilter(this);
    m_number->installEventFilter(this);
    SelectTextOnFocusAll(this);
    m_apply->setEnabled(m_links.PlotIsRates);
    m_clear->setEnabled(m_links.PlotIsRates);

    // `activated` comes from the user's choice and not from setCurrentIndex, which is why
    // FillWells and StepWell do the follow-up work themselves.
    connect(m_well, &QComboBox::activated, this, &F_stepdq::Cmb_well_Click);
    connect(m_number, &QLineEdit::editingFinished, this, &F_stepdq::T_number_LostFocus);
    connect(m_upDnNumber, &UpDown::Stepped, this, &F_stepdq::UpDn_number_Change);
    connect(m_delta, &QLineEdit::editingFinished, this, &F_stepdq::T_delta_LostFocus);
    connect(m_nload, &QLineEdit::editingFinished, this, &F_stepdq::T_nload_LostFocus);
    connect(m_lw, &QLineEdit::editingFinished, this, &F_stepdq::T_lw_LostFocus);
    connect(m_lcol, &QPushButton::clicked, this, &F_stepdq::C_lcol_Click);
}

void F_stepdq::SetCaptions(bool english)
{
    const auto say = [english](const char* en, const char* ru) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ru);
    };
    setWindowTitle(say("Rate steps", "Ступени переменного расхода"));
    m_tabs->setTabText(0, say("Steps", "Ступени"));
    m_tabs->setTabText(1, say("Options", "Опции"));
    // OK has no entry because its caption is the same in both languages.
    static constexpr NamedCaption captions[] = { { "C_cncl", "Cancel", "Отмена" },
        { "C_apply", "Apply", "Применить" }, { "C_clear", "Clear", "Очистить" },
        { "C_auto", "Auto", "Авто" }, { "C_save", "Save", "Сохранить" },
        { "C_load", "Load...", "Загрузить..." }, { "C_help", "Help...", "Справка..." },
        { "L_well", "Pumping well:", "Опытная скважина:" },
        { "L_number", "Number of steps:", "Число ступеней:" },
        { "L_nload", "Pumping well load number", "Номер скважины для загрузки" },
        { "L_delta", "Range in one step, m^3/day", "Дельта для ступени, м^3/сут" },
        { "L_lw", "Width:", "Толщина:" }, { "L_lcol", "Color:", "Цвет:" },
        { "Ch_redraw", "Redraw", "Перерисовка" } };
    SetNamedCaptions(this, captions, english);
    findChild<QGroupBox*>(QStringLiteral("Fr_line"))->setTitle(say("Line", "Линия"));
    const QString headers[3] = { say("Number", "Номер"), say("Time, day", "Время, сут"),
        say("Rate, m^3/day", "Расход, м^3/сут") };
    // The headings are ordinary cells of row 0, so changing them leaves the step rows alone.
    for (int c = 0; c < 3; ++c)
        m_grid->item(0, c)->setText(headers[c]);
}

void F_stepdq::SetTextsInLanguage(bool english)
{
    // Switched while the window is open: every caption in the new language, the window grown to
    // them; the steps, the well and the options stay as they are.
    SetCaptions(english);
    if (isVisible())
        FitToTexts(this);
}

// Lists the wells whose shown name equals their name and keeps each well's 1-based number as the
// item's data, since positions shift when a well is left out: with well 2 of 3 missing, the second
// entry carries 3. With no entry at all m_stepWellIndex stays 0, and the methods that touch the
// lists return at their range check.
void F_stepdq::FillWells()
{
    const TestData& t = S().Test;
    m_well->clear();
    for (int i = 1; i <= t.PumpCount; ++i)
        if (t.PumpNamesShown(i) == t.PumpNames(i))
            m_well->addItem(Q(t.PumpNames(i)), i);
    if (m_well->count() > 0) {
        m_well->setCurrentIndex(0);
        SelectStepWell();
    }
}

// ---------------------------------------------------------------------------------------------
// The table

void F_stepdq::SetRowCount(int steps)
{
    // One row more than the steps, for the headings. Rows that stay keep their items and texts,
    // while new rows start without items and get them below, so SetRowTexts can rely on them.
    m_grid->setRowCount(steps + 1);
    for (int r = 1; r <= steps; ++r)
        for (int c = 0; c < 3; ++c)
            if (!m_grid->item(r, c)) {
                auto* item = new QTableWidgetItem;
                // Column 0 shows the step's number and cannot be edited; the end time and the rate
                // can.
                if (c == 0) {
                    item->setFlags(Qt::ItemIsEnabled);
                    item->setTextAlignment(Qt::AlignCenter);
                }
                m_grid->setItem(r, c, item);
            }
}

void F_stepdq::SetRowTexts(int row, const QString& end, const QString& rate)
{
    m_grid->item(row, 0)->setText(QString::number(row));
    m_grid->item(row, 1)->setText(end);
    m_grid->item(row, 2)->setText(rate);
}

void F_stepdq::SetRow(int row, float end, float rate)
{
    SetRowTexts(row, Q(ratesteps::CellText(end)), Q(ratesteps::CellText(rate)));
}

// Reads the cell's text as a number for the lists; a cell without an item counts as 0.
float F_stepdq::CellValue(int row, int column) const
{
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? static_cast<float>(text::LeadingNumber(item->text().toStdString())) : 0.0f;
}

void F_stepdq::SetNumberText(int value) { m_number->setText(QString::number(value)); }

void F_stepdq::SelectStepWell()
{
    // An empty list has no current data, which reads as 0 and ends the method here.
    m_stepWellIndex = m_well->currentData().toInt();
    if (m_stepWellIndex < 1)
        return;
    TestData& t = S().Test;
    m_stepCount = t.RateStepCounts(m_stepWellIndex);
    // The table is filled afresh from the lists: the count shown equals the count stored.
    SetRowCount(0);
    // Must equal m_stepCount. ResizeStepGrid then meets a header-only table with N == n and merely
    // refills it; a different number would make it change the stored steps first.
    SetNumberText(m_stepCount);
    ResizeStepGrid();
}

// Copies the table into the lists of the well it belongs to. It relies on m_stepWellIndex still
// naming that well, so it has to run before another well is selected.
void F_stepdq::StoreStepGrid()
{
    const int w = m_stepWellIndex;
    TestData& t = S().Test;
    if (w < 1 || w > t.PumpCount)
        return;
    // Takes the smaller of the two counts, so rows that do not exist are not read: with
    // m_stepCount at 5 and 3 step rows in the table, 3 steps are stored and the count becomes 3.
    const int rows = std::min(m_stepCount, m_grid->rowCount() - 1);
    ratesteps::EnsureStepCapacity(t, rows);
    t.RateStepCounts(w) = static_cast<int16_t>(rows);
    for (int k = 1; k <= rows; ++k) {
        t.RateStepEnds(w, k) = CellValue(k, 1);
        t.RateStepRates(w, k) = CellValue(k, 2);
    }
}

// Brings table and lists to the count in the box. An unchanged count returns early, an empty table
// is filled from the lists, and otherwise the typed rows are stored before steps are inserted or
// removed at the current row.
void F_stepdq::ResizeStepGrid()
{
    const int w = m_stepWellIndex;
    TestData& t = S().Test;
    if (w < 1 || w > t.PumpCount)
        return;
    const int n = m_stepCount;
    // The box reads 0 only when set from code (a well without steps); typing never leaves 0.
    const int N = static_cast<int>(std::min(
        999.0, std::nearbyint(std::fabs(text::TypedNumber(m_number->text().toStdString())))));
    const bool emptyTable = m_grid->rowCount() < 2;
    if (N == n && !emptyTable)
        return; // nothing changed: the rows keep what was typed into them
    // Read before the table is resized, because removing rows can move the current cell.
    const int current = m_grid->currentRow();
    if (emptyTable) {
        // Filled from the lists; a table that had no rows gets zero steps.
        ratesteps::EnsureStepCapacity(t, N);
        if (N != n)
            ratesteps::ChangeStepCount(t, w, 0, N, 0); // new rows of an empty table are zero
        m_stepCount = N;
        SetRowCount(N);
        t.RateStepCounts(w) = static_cast<int16_t>(N);
        for (int k = 1; k <= N; ++k)
            SetRow(k, t.RateStepEnds(w, k), t.RateStepRates(w, k));
        return;
    }
    // The user changed the count: store the rows kept, then insert or remove at the current row.
    m_stepCount = std::min(n, N);
    // Works on the table before it is resized, with m_stepCount held to the smaller count. Growing
    // from 2 steps to 4 stores the 2 typed rows, and ChangeStepCount then makes room for the new
    // ones.
    StoreStepGrid();
    m_stepCount = N;
    SetRowCount(N);
    // The current row is -1 when there is none and 0 on the headings; both count as row 1.
    ratesteps::ChangeStepCount(t, w, n, N, current < 1 ? 1 : current);
    for (int g = 1; g <= N; ++g)
        SetRow(g, t.RateStepEnds(w, g), t.RateStepRates(w, g));
    // With m_stepCount now N, this also leaves the stored count at N.
    StoreStepGrid();
}

// ---------------------------------------------------------------------------------------------
// Handlers

void F_stepdq::Cmb_well_Click()
{
    // Comes first while m_stepWellIndex still names the old well; after SelectStepWell its typed
    // rows would be gone.
    StoreStepGrid();
    if (m_links.SelectValueCurve)
        m_links.SelectValueCurve(m_well->currentIndex());
    SelectStepWell();
}

void F_stepdq::StepWell(int step)
{
    const int count = m_well->count();
    if (count == 0)
        return;
    // In C++ the remainder of a negative number is negative, so the count is added once more: from
    // entry 0 of 3 a step of -1 gives -1, then 2, the last well.
    m_well->setCurrentIndex(((m_well->currentIndex() + step) % count + count) % count);
    // setCurrentIndex does not emit `activated`, so the handler is called by hand.
    Cmb_well_Click();
    if (m_grid->rowCount() > 1)
        m_grid->setCurrentCell(1, 1);
}

void F_stepdq::WriteCursorRow(const QString& time, const QString& rate)
{
    const int rows = m_grid->rowCount();
    if (rows < 2)
        return; // no step row to write into
    int row = m_grid->currentRow();
    if (row < 1)
        row = 1;
    m_grid->item(row, 1)->setText(time);
    m_grid->item(row, 2)->setText(rate);
    // Column 0, or -1 when no cell is current, becomes 1, which keeps the current cell out of the
    // step numbers. The texts reach the lists at the next store.
    m_grid->setCurrentCell(
        plot::StepRowAfterWrite(row, rows), std::max(1, m_grid->currentColumn()));
}

// Reads the box and not m_stepCount, so a count typed but not yet taken over is the one returned.
// The limit is applied before the cast to int.
int F_stepdq::TypedStepCount() const
{
    return static_cast<int>(std::min(
        999.0, std::nearbyint(std::fabs(text::TypedNumber(m_number->text().toStdString())))));
}

std::vector<std::pair<std::string, std::string>> F_stepdq::StepRows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    const auto cell = [this](int r, int c) {
        const QTableWidgetItem* item = m_grid->item(r, c);
        return item ? item->text().toStdString() : std::string();
    };
    // Starts at 1 to leave out the headings.
    for (int r = 1; r < m_grid->rowCount(); ++r)
        rows.emplace_back(cell(r, 1), cell(r, 2));
    return rows;
}

int F_stepdq::LineWidth() const { return std::max(1, WholeCount(m_lw->text(), 99)); }

QColor F_stepdq::LineColor() const { return platform::BackColor(m_lcol); }

void F_stepdq::T_number_LostFocus()
{
    // Normalises the box before the table follows it. A well without steps shows 0, which becomes
    // 1 here, so running this gives it a first step.
    SetNumberText(WholeCount(m_number->text(), 999));
    ResizeStepGrid();
}

void F_stepdq::UpDn_number_Change() { ResizeStepGrid(); }

void F_stepdq::T_delta_LostFocus()
{
    // The tolerance is a size, so its sign is dropped, and a decimal comma is accepted: "-2,5"
    // reads as 2.5.
    const double v = std::fabs(text::TypedNumber(CommaToDot(m_delta->text().toStdString())));
    m_delta->setText(Q(ClampTextSigned(text::GeneralNumberText(v))));
}

void F_stepdq::T_nload_LostFocus()
{
    m_nload->setText(QString::number(WholeCount(m_nload->text(), 999)));
}

void F_stepdq::T_lw_LostFocus()
{
    const int v = WholeCount(m_lw->text(), 99);
    m_lw->setText(QString::number(v));
}

void F_stepdq::C_clear_Click()
{
    if (m_links.Plot)
        m_links.Plot();
}

void F_stepdq::C_apply_Click()
{
    // The redraw has to come before the steps are drawn, as it wipes a drawn step function.
    // Without it the new steps are laid over what the plot already shows.
    if (m_redraw->isChecked() && m_links.Plot)
        m_links.Plot();
    if (m_links.DrawSteps)
        m_links.DrawSteps();
}

// Puts the detected steps into the table without storing them, so the lists keep the earlier steps
// until the rows are stored by a save, a change of well or a change of count.
void F_stepdq::C_auto_Click()
{
    const int w = m_stepWellIndex;
    TestData& t = S().Test;
    if (w < 1 || w > t.PumpCount)
        return;
    const float tolerance
        = static_cast<float>(std::fabs(text::TypedNumber(m_delta->text().toStdString())));
    const std::vector<ratesteps::Step> steps = ratesteps::DetectSteps(t, w, tolerance);
    const int k = static_cast<int>(steps.size());
    SetRowCount(k);
    for (int g = 1; g <= k; ++g) {
        const auto& s = steps[static_cast<size_t>(g - 1)];
        SetRowTexts(g, Q(text::GeneralNumberText(s.End)), Q(text::GeneralNumberText(s.Rate)));
    }
    // A well whose rates are all missing keeps a header-only table and a count of 0 in the box.
    m_number->setText(QString::number(k));
    // Box, table and m_stepCount must agree from here on: an old count would make the next store
    // drop rows, or the next ResizeStepGrid insert or remove some.
    m_stepCount = k;
    ratesteps::EnsureStepCapacity(t, k);
}

bool F_stepdq::SaveSteps()
{
    // The file is written from the session, so the rows on screen have to be stored first.
    StoreStepGrid();
    try {
        ratesteps::WriteRateStepFile(S());
    } catch (const text::FileError& e) {
        ShowFileError(this, e);
        return false;
    }
    return true;
}

void F_stepdq::C_save_Click() { SaveSteps(); }

void F_stepdq::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load file", "Загрузить файл" };
    request.Filter = { "dqstep.at|dqstep.at", "dqstep.at|dqstep.at" };
    request.InitialFolder = S().Folders.TestFolder;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, S().IsEnglish);
    if (chosen)
        LoadStepBlock(chosen->Path);
}

// Takes one numbered block of the file into the well now selected, whatever well it was written
// for. The block is read completely before anything is stored, so a failed read or a missing block
// leaves table and lists as they were.
void F_stepdq::LoadStepBlock(const std::string& path)
{
    const int w = m_stepWellIndex;
    TestData& t = S().Test;
    if (w < 1 || w > t.PumpCount)
        return;
    const int load = WholeCount(m_nload->text(), 999);
    ratesteps::StepBlock block;
    try {
        block = ratesteps::ReadStepBlock(path, load);
    } catch (const text::FileError& e) {
        ShowFileError(this, e);
        return;
    }
    if (block.fewerBlocks) {
        const std::string n = std::to_string(load);
        platform::ShowMessage({ "Number of pumping wells in file < " + n,
                                  "Количество опытных скважин в файле меньше" + n },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, this);
        return;
    }
    // The lists are filled first; emptying the table and setting the box to the same count then
    // makes ResizeStepGrid refill the rows from them, as SelectStepWell does.
    ratesteps::StoreSteps(t, w, block.steps);
    m_stepCount = static_cast<int>(block.steps.size());
    SetRowCount(0);
    SetNumberText(m_stepCount);
    ResizeStepGrid();
}

void F_stepdq::C_OK_Click()
{
    // The plot's links may ask the dialog for its rows, so the steps are drawn while it is still
    // open.
    C_apply_Click();
    if (!SaveSteps())
        return; // nothing is lost: the dialog stays open with its steps
    Unload();
}

void F_stepdq::C_cncl_Click() { Unload(); }

void F_stepdq::C_help_Click() { ShowHelpTopic(this, 2475); }

void F_stepdq::C_lcol_Click() { ChooseColor(m_lcol); }

void F_stepdq::Unload(bool endValueReading)
{
    // Guards against a second pass: the closing at the end and the value-reading link may lead
    // back into this method while it is at work.
    if (m_unloading)
        return;
    m_unloading = true;
    try {
        LoadRateSteps(S());
    } catch (const text::FileError& e) {
        ShowFileError(this, e); // the steps in memory stay
    }
    if (endValueReading && m_links.EndValueReading)
        m_links.EndValueReading();
    CloseModalForm(this);
}

// Escape reaches a QDialog as reject, so it is sent the same way as Cancel.
void F_stepdq::reject() { Unload(); }

void F_stepdq::closeEvent(QCloseEvent* event)
{
    // The first request to close is refused and turned into Unload, which sets m_unloading and
    // closes the window itself; the close event of that second attempt is accepted.
    if (!m_unloading) {
        event->ignore();
        Unload();
        return;
    }
    event->accept();
}

bool F_stepdq::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter takes the count over and is swallowed; passed on, it would press the default
            // button OK and close the dialog.
            T_number_LostFocus();
            return true;
        }
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
        const int column = index.column();
        // A press outside the cells gives row -1 and is left out together with the headings and
        // the step numbers.
        if (index.row() < 1 || (column != 1 && column != 2))
            return false;
        QTableWidgetItem* item = m_grid->item(index.row(), column);
        if (!item)
            return false;
        // Shift sends the cell's text through the hidden box, so a conversion made in the popup
        // comes back into the cell. Ctrl just hands the value to the popup and leaves the cell as
        // it is. The event then goes on, so the click still selects the cell.
        if (mouse->modifiers() & Qt::ShiftModifier) {
            m_time->setText(item->text());
            if (column == 1)
                TimeUnitsPopupText(m_time);
            else
                RateUnitsPopupText(m_time);
            item->setText(m_time->text());
        } else if (mouse->modifiers() & Qt::ControlModifier) {
            const double v = text::LeadingNumber(item->text().toStdString());
            if (column == 1)
                TimeUnitsPopup(v);
            else
                RateUnitsPopup(v);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quelmora
