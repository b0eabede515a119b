/*
 * Lets the user choose a plot and the wells, times and rate step it uses, and keeps the choice in
 * the application's shared session. Form_Load fills the tabs from the session; C_apply_Click reads
 * them back and has the plot window redraw; OK applies and then closes. The time unit and the
 * power go to the session as soon as they are changed, without waiting for Apply. The test's
 * arrays count from 1 and the list rows from 0, hence the i - 1 and j - 1.
 */
#include "f_choise.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/dialogrules.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/testfiles.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Form and option sizes are given in twips; 5415 of them make a dialog 361 pixels wide and high.
constexpr int TwipsPerPixel = 15;
// Item data under this role holds the time as the test stores it, in days. The item's text depends
// on the chosen unit and is rounded, so code compares and saves this value instead.
constexpr int DaysRole = Qt::UserRole;

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QListWidget* CheckList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void AddChecked(QListWidget* list, const QString& text, bool checked)
{
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The row must exist: item() returns null for a row outside the list.
bool Checked(const QListWidget* list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

} // namespace

F_choise::F_choise(SetupLinks links, QWidget* parent)
    : QDialog(parent)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_choise"));
    setWindowTitle(QStringLiteral("Choose plot"));
    setFixedSize(5415 / TwipsPerPixel, 5415 / TwipsPerPixel);
    setWindowFlags(
        (windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::MSWindowsFixedSizeDialogHint);

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    m_tab->addTab(page0, QStringLiteral("Plot"));
    m_tab->addTab(page1, QStringLiteral("Well"));
    m_tab->addTab(page2, QStringLiteral("Time"));

    m_plotFrame = new QGroupBox(page0);
    m_plotFrame->setObjectName(QStringLiteral("Fr_plot"));
    (new QVBoxLayout(page0))->addWidget(m_plotFrame);

    m_wells = CheckList(page1, "Lst_well");
    m_pumps = CheckList(page1, "Lst_pwell");
    m_distances = new QTableWidget(page1);
    m_distances->setObjectName(QStringLiteral("MSFGrid_r"));
    m_distances->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_distances->horizontalHeader()->setVisible(false);
    m_distances->verticalHeader()->setVisible(false);
    // The pump names in row 0 and the well names in column 0 head the distances.
    KeepFixedCellsInView(m_distances);
    auto* wellsLayout = new QGridLayout(page1);
    // Form_Load translates these labels by position, so the order of the push_back calls must
    // match its array of Russian texts. The layouts below use the same positions.
    m_labels.push_back(NamedLabel(page1, "L_well", QStringLiteral("Observation wells:")));
    m_labels.push_back(NamedLabel(page1, "L_pwell", QStringLiteral("Pumping wells:")));
    m_labels.push_back(NamedLabel(page1, "L_r", QStringLiteral("Distance, m:")));
    wellsLayout->addWidget(m_labels[0], 0, 0);
    wellsLayout->addWidget(m_labels[1], 0, 1);
    wellsLayout->addWidget(m_wells, 1, 0);
    wellsLayout->addWidget(m_pumps, 1, 1);
    wellsLayout->addWidget(m_labels[2], 2, 0, 1, 2);
    wellsLayout->addWidget(m_distances, 3, 0, 1, 2);

    m_times = CheckList(page2, "Lst_time");
    // This list has no check boxes: its current row is the chosen step, as only one step applies
    // at a time.
    m_steps = new QListWidget(page2);
    m_steps->setObjectName(QStringLiteral("Lst_step"));
    m_degree = new QLineEdit(page2);
    m_degree->setObjectName(QStringLiteral("T_degree"));
    // Six characters just hold 999999, the upper limit T_degree_LostFocus writes; QLineEdit cuts
    // text set by code to this length as well.
    m_degree->setMaxLength(6);
    m_degree->installEventFilter(this);
    m_timeUnit = new QComboBox(page2);
    m_timeUnit->setObjectName(QStringLiteral("Cmb_time"));
    m_timeUnit->addItems({ QStringLiteral("Second"), QStringLiteral("Minute"),
        QStringLiteral("Hour"), QStringLiteral("Day") });
    m_stepLabel = NamedLabel(page2, "L_step", QStringLiteral("Time-step:"));
    m_labels.push_back(NamedLabel(page2, "L_time", QStringLiteral("Time:")));
    m_labels.push_back(m_stepLabel);
    m_labels.push_back(
        NamedLabel(page2, "L_degree", QStringLiteral("Power (for plot s - t ^ n):")));
    m_labels.push_back(NamedLabel(page2, "L_n", QStringLiteral("1 / n =")));
    m_labels.push_back(NamedLabel(page2, "L_timeDim", QStringLiteral("Dimension:")));
    auto* timeLayout = new QGridLayout(page2);
    timeLayout->addWidget(m_labels[3], 0, 0);
    timeLayout->addWidget(m_labels[4], 0, 1);
    timeLayout->addWidget(m_times, 1, 0, 4, 1);
    timeLayout->addWidget(m_steps, 1, 1);
    timeLayout->addWidget(m_labels[5], 2, 1);
    auto* power = new QHBoxLayout;
    power->addWidget(m_labels[6]);
    power->addWidget(m_degree);
    timeLayout->addLayout(power, 3, 1);
    auto* unit = new QHBoxLayout;
    unit->addWidget(m_labels[7]);
    unit->addWidget(m_timeUnit);
    timeLayout->addLayout(unit, 4, 1);

    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_ok = button("C_OK", QStringLiteral("OK"));
    m_cancel = button("C_cncl", QStringLiteral("Cancel"));
    SetDefaultButtons(this, m_ok, m_cancel);
    m_apply = button("C_apply", QStringLiteral("Apply"));
    m_help = button("C_help", QStringLiteral("Help..."));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { m_ok, m_cancel, m_apply, m_help })
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &F_choise::C_OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &F_choise::C_cncl_Click);
    connect(m_apply, &QPushButton::clicked, this, &F_choise::C_apply_Click);
    connect(m_help, &QPushButton::clicked, this, &F_choise::C_help_Click);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so Form_Load has
    // to call Cmb_time_Click itself.
    connect(m_timeUnit, &QComboBox::activated, this, &F_choise::Cmb_time_Click);
    // Only the lists with check boxes get the selection menu; the step list is left out.
    for (QListWidget* list : { m_wells, m_pumps, m_times }) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
            [list](const QPoint&) { ListSelectPopup(list); });
    }
}

void F_choise::Open()
{
    // The fields are filled before the dialog appears, so the user sees the session's present
    // choice.
    Form_Load();
    OpenModalForm(this);
}

void F_choise::LoadProjectPlot(SetupLinks links)
{
    // Applies the plot held in the session through the same code as the dialog: Form_Load turns
    // the stored choice into check marks and C_apply_Click writes it back and redraws. Defaults,
    // such as all wells when none is marked, are therefore filled in here too.
    auto* dialog = new F_choise(std::move(links));
    dialog->Form_Load();
    dialog->C_apply_Click();
    // Never shown, so the main window's state is not the dialog's to give back: a saved plot
    // being restored keeps the main window disabled until its list closes.
    dialog->m_closing = true;
    // Deletion waits for the event loop, so the dialog outlives the calls made from here.
    dialog->deleteLater();
}

void F_choise::Form_Load()
{
    Session& s = S();
    const TestData& t = s.Test;
    m_tab->setCurrentIndex(0);
    if (!s.IsEnglish) {
        setWindowTitle(QStringLiteral("Выбор графика"));
        m_tab->setTabText(0, QStringLiteral("График"));
        m_tab->setTabText(1, QStringLiteral("Скважина"));
        m_tab->setTabText(2, QStringLiteral("Время"));
        // One entry for each label in m_labels, in the same order; nullptr leaves "1 / n =" as it
        // is, since it needs no translation.
        const char* const russian[] = { "Набл. скважины:", "Опытные скважины:", "Расстояние, м:",
            "Время:", "Временной шаг:", "Показатель степени:", nullptr, "Размерность:" };
        for (size_t i = 0; i < m_labels.size(); ++i)
            if (russian[i])
                m_labels[i]->setText(QString::fromUtf8(russian[i]));
        m_cancel->setText(QStringLiteral("Отмена"));
        m_apply->setText(QStringLiteral("Применить"));
        m_help->setText(QStringLiteral("Справка..."));
        // Clearing the box also loses its current index, which is set again from the session
        // further down.
        m_timeUnit->clear();
        m_timeUnit->addItems({ QStringLiteral("Секунда"), QStringLiteral("Минута"),
            QStringLiteral("Час"), QStringLiteral("Сутки") });
    }
    BuildPlotList();

    m_wells->clear();
    // A well counts as shown when its entry in ObsNamesShown equals its name; C_apply_Click stores
    // an empty string for a hidden one. The pumping wells work the same way.
    for (int i = 1; i <= t.ObsCount; ++i)
        AddChecked(m_wells, Q(t.ObsNames(i)), t.ObsNamesShown(i) == t.ObsNames(i));
    m_wells->setCurrentRow(t.ObsCount > 0 ? 0 : -1);

    // One extra row and column hold the names, so well j and pump i meet at row j, column i, while
    // Distances takes the pump first.
    m_distances->setRowCount(t.ObsCount + 1);
    m_distances->setColumnCount(t.PumpCount + 1);
    const auto cell = [this](int row, int column, const std::string& text, Qt::Alignment align) {
        auto* item = new QTableWidgetItem(Q(text));
        item->setTextAlignment(align);
        m_distances->setItem(row, column, item);
    };
    for (int i = 1; i <= t.PumpCount; ++i)
        cell(0, i, t.PumpNames(i), Qt::AlignHCenter | Qt::AlignTop);
    for (int j = 1; j <= t.ObsCount; ++j) {
        cell(j, 0, t.ObsNames(j), Qt::AlignLeft | Qt::AlignVCenter);
        for (int i = 1; i <= t.PumpCount; ++i)
            cell(j, i, text::GeneralNumberText(t.Distances(i, j)),
                Qt::AlignRight | Qt::AlignVCenter);
    }
    m_distances->setCurrentCell(1, 1);
    FitDistancesToTheirRows();

    m_pumps->clear();
    for (int i = 1; i <= t.PumpCount; ++i)
        AddChecked(m_pumps, Q(t.PumpNames(i)), t.PumpNamesShown(i) == t.PumpNames(i));
    m_pumps->setCurrentRow(t.PumpCount > 0 ? 0 : -1);

    m_timeUnit->setCurrentIndex(s.TimeUnitIndex);
    // Builds the step list, which the selection below depends on. On a new dialog the time list is
    // still empty here, so FillTimes has to follow.
    Cmb_time_Click(s.TimeUnitIndex);
    FillTimes();
    // FillTimes leaves every row unchecked; the marks come from TimesShown, where a hidden time is
    // stored as 0.
    for (int j = 1; j <= t.TimeCount; ++j)
        m_times->item(j - 1)->setCheckState(
            t.TimesShown(j) == t.Times(j) ? Qt::Checked : Qt::Unchecked);
    m_times->setCurrentRow(t.TimeCount > 0 ? 0 : -1);

    if (m_steps->count() > 0) {
        // The last step is the default and stays selected when the stored step time is not in the
        // list. Comparing floats exactly works for a step chosen here, because C_apply_Click
        // stored the item's own value.
        m_steps->setCurrentRow(m_steps->count() - 1);
        const float last = m_steps->currentItem()->data(DaysRole).toFloat();
        if (last != t.SelectedStepTime)
            for (int k = 0; k < m_steps->count(); ++k)
                if (m_steps->item(k)->data(DaysRole).toFloat() == t.SelectedStepTime)
                    m_steps->setCurrentRow(k);
    }
    m_degree->setText(Q(text::GeneralNumberText(s.Analysis.TimePower)));
}

void F_choise::FitDistancesToTheirRows()
{
    // As tall as its rows, a scroll bar across included where the pumps overflow its width,
    // while the well lists above keep room for names of their own; a taller table scrolls under
    // its fixed heading row.
    QScrollBar* across = m_distances->horizontalScrollBar();
    // Before the dialog is shown the table has not been laid out and its viewport width means
    // nothing yet, so the dialog's fixed width stands in for it.
    const int width = m_distances->isVisible() ? m_distances->viewport()->width() : this->width();
    const int bar = m_distances->horizontalHeader()->length() > width
        ? m_distances->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, across)
        : 0;
    const int rows = m_distances->verticalHeader()->length() + 2 * m_distances->frameWidth() + bar;
    // The cap is two fifths of the dialog, 144 of its 361 pixels; beyond that the table scrolls.
    m_distances->setMinimumHeight(std::min(rows, height() * 2 / 5));
}

void F_choise::BuildPlotList()
{
    Session& s = S();
    // Whether the test folder has a rate table is looked up on disk each time the list is built,
    // and goes into the inputs that decide the options.
    const bool rates
        = platform::FileExists(platform::ResolveFile(s.Folders.TestFolder, testfiles::RateTable));
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    const PlotList list = quelmora::BuildPlotList(PlotListInputsFrom(s, rates), TwipsPerPixel);
    // The buttons of an earlier build are deleted before the vector is emptied; otherwise they
    // would remain as children of the frame beside the new ones.
    qDeleteAll(m_plots);
    m_plots.clear();
    const auto px = [](int twips) { return twips / TwipsPerPixel; };
    for (size_t i = 0; i < list.Options.size(); ++i) {
        const PlotOption& o = list.Options[i];
        auto* b = new QRadioButton(Q(o.Caption), m_plotFrame);
        b->setObjectName(QStringLiteral("Op_plot(%1)").arg(i));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        b->setFont(font);
        b->setGeometry(px(o.Place.Left), px(o.Place.Top), px(o.Place.Width), px(o.Place.Height));
        b->setEnabled(o.Enabled);
        // The lambda keeps the index by value, since the loop variable is gone by the time of the
        // click.
        const int index = static_cast<int>(i);
        connect(b, &QRadioButton::clicked, this, [this, index] { Op_plot_Click(index); });
        m_plots.push_back(b);
    }
    // A negative Selected means no option is preselected. setChecked does not emit clicked, so the
    // bold caption has to be set by a direct call.
    if (list.Selected >= 0) {
        m_plots[static_cast<size_t>(list.Selected)]->setChecked(true);
        Op_plot_Click(list.Selected);
    }
}

// Only marks the chosen caption in bold and returns the others to normal weight. The session does
// not change here; C_apply_Click looks for the checked button.
void F_choise::Op_plot_Click(int index)
{
    for (size_t i = 0; i < m_plots.size(); ++i) {
        QFont font = m_plots[i]->font();
        font.setBold(static_cast<int>(i) == index);
        m_plots[i]->setFont(font);
    }
}

// Rebuilds the rows in the session's current unit, all unchecked; callers must restore the marks
// and the current row.
void F_choise::FillTimes()
{
    const Session& s = S();
    const int32_t factor = TimeUnitFactor(s.TimeUnitIndex);
    m_times->clear();
    for (int j = 1; j <= s.Test.TimeCount; ++j) {
        const float days = s.Test.Times(j);
        // The product is formed in double and rounded once to single precision for display. With a
        // factor of 24, a stored 0.5 is shown as 12.
        const auto shown = static_cast<float>(static_cast<double>(days) * factor);
        AddChecked(m_times, Q(text::GeneralNumberText(shown)), false);
        m_times->item(j - 1)->setData(DaysRole, days);
    }
}

// Fills the steps in the current unit and decides whether there is anything to choose. Clearing
// the list loses its current row, which Cmb_time_Click puts back.
void F_choise::BuildStepList()
{
    const Session& s = S();
    m_steps->clear();
    for (const StepEntry& e : RateStepEntries(s.Test, TimeUnitFactor(s.TimeUnitIndex))) {
        auto* item = new QListWidgetItem(Q(e.Text), m_steps);
        item->setData(DaysRole, e.Days);
    }
    // One pumping well at a constant rate without delay leaves no step to pick.
    const bool plain
        = s.Test.WellCountKind == "Single" && s.Test.RateKind == "Const" && !s.Test.RateDelay;
    if (m_steps->count() == 0 || plain)
        m_stepListLocked = true;
    // The lock is not lifted by a later rebuild, so a change of unit keeps the list disabled. A
    // disabled list can still have a current row, and C_apply_Click reads it.
    if (m_stepListLocked) {
        m_steps->setEnabled(false);
        m_stepLabel->setEnabled(false);
    }
}

void F_choise::Cmb_time_Click(int index)
{
    // The unit must be stored first, because FillTimes and BuildStepList take it from the session.
    S().TimeUnitIndex = index;
    if (m_times->count() > 0) {
        // Rebuilding the rows drops their marks, so the checked times are remembered by their
        // stored value. That value is the same in each unit, which makes the exact comparison
        // below work, while the texts differ.
        std::vector<float> checked;
        for (int j = 0; j < m_times->count(); ++j)
            if (Checked(m_times, j))
                checked.push_back(m_times->item(j)->data(DaysRole).toFloat());
        const int current = m_times->currentRow();
        FillTimes();
        for (int j = 0; j < m_times->count(); ++j) {
            const float days = m_times->item(j)->data(DaysRole).toFloat();
            if (std::find(checked.begin(), checked.end(), days) != checked.end())
                m_times->item(j)->setCheckState(Qt::Checked);
        }
        m_times->setCurrentRow(current);
    }
    // The step is remembered by row, as a change of unit alters the texts and not the test's
    // steps. The range check covers a list that had no current row or has become shorter.
    const int step = m_steps->currentRow();
    BuildStepList();
    if (step >= 0 && step < m_steps->count())
        m_steps->setCurrentRow(step);
}

bool F_choise::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it still goes on to the base class and the field, which needs it
    // to finish losing the focus.
    if (watched == m_degree && event->type() == QEvent::FocusOut)
        T_degree_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void F_choise::T_degree_LostFocus()
{
    // Below 0.05 the power becomes 1 and not the limit, so 0.01 turns into 1 while 0.5 stays; a
    // huge entry such as 9e9 becomes 999999.
    const double value = text::LeadingNumber(m_degree->text().toStdString());
    if (value < 0.05)
        m_degree->setText(QStringLiteral("1"));
    else if (value > 999999)
        m_degree->setText(QStringLiteral("999999"));
    // The text is read again after the correction, so the session holds the number the field
    // shows.
    S().Analysis.TimePower
        = static_cast<float>(text::LeadingNumber(m_degree->text().toStdString()));
}

void F_choise::C_apply_Click()
{
    Session& s = S();
    TestData& t = s.Test;
    // Override cursors are stacked, so this call needs the matching restore at the end; a return
    // added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept before the name is replaced, to compare the old and new axes further down.
    const std::string oldKind = s.Analysis.PlotName;
    for (QRadioButton* b : m_plots)
        if (b->isChecked()) {
            // The caption itself is the stored plot name. With no button checked the previous name
            // stays.
            s.Analysis.PlotName = b->text().toStdString();
            break;
        }

    bool anyWell = false;
    for (int i = 1; i <= t.ObsCount; ++i) {
        const bool on = Checked(m_wells, i - 1);
        t.ObsNamesShown(i) = on ? t.ObsNames(i) : std::string();
        anyWell = anyWell || on;
    }
    // No mark at all means all wells: unchecking every box shows each of them and not an empty
    // plot. The pumping wells follow the same rule.
    if (!anyWell)
        for (int i = 1; i <= t.ObsCount; ++i)
            t.ObsNamesShown(i) = t.ObsNames(i);
    bool anyPump = false;
    for (int i = 1; i <= t.PumpCount; ++i) {
        const bool on = Checked(m_pumps, i - 1);
        t.PumpNamesShown(i) = on ? t.PumpNames(i) : std::string();
        anyPump = anyPump || on;
    }
    if (!anyPump)
        for (int i = 1; i <= t.PumpCount; ++i)
            t.PumpNamesShown(i) = t.PumpNames(i);
    bool anyTime = false;
    for (int j = 1; j <= t.TimeCount; ++j) {
        const bool on = Checked(m_times, j - 1);
        t.TimesShown(j) = on ? t.Times(j) : 0.0f;
        anyTime = anyTime || on;
    }
    // A distance plot needs at least one time, so the last one is taken when none is marked; with
    // times 1, 5 and 10 that is 10. Other kinds may stay without times. The test uses the plot
    // name set above, so it must come after it.
    if (!anyTime && t.TimeCount > 0 && KindOf(s.Analysis.PlotName).DistanceKind)
        t.TimesShown(t.TimeCount) = t.Times(t.TimeCount);
    t.SelectedStepTime
        = m_steps->currentItem() ? m_steps->currentItem()->data(DaysRole).toFloat() : 0.0f;
    if (m_steps->count() == 0)
        t.SelectedStepTime = 0.0f;

    // Both links are optional, and PlotWindow may also return null; the choice is then stored in
    // the session without a redraw.
    if (m_links.EnableRunMenus)
        m_links.EnableRunMenus();
    if (F_plot* plot = m_links.PlotWindow ? m_links.PlotWindow() : nullptr) {
        plot->CaptionGraf();
        std::string oldX, oldY, newX, newY;
        SplitPlotTitle(oldKind, oldX, oldY);
        SplitPlotTitle(s.Analysis.PlotName, newX, newY);
        F_plot::Settings& axis = plot->PlotSettings();
        // A fixed axis keeps its setting only while it still shows the same quantity: the marker
        // is "1" if the axis is fixed and its part of the title is unchanged, otherwise empty. The
        // markers are set before CreatePlot so that they are in place for the redraw.
        axis.FixXMarker = axis.FixX && oldX == newX ? "1" : "";
        axis.FixYMarker = axis.FixY && oldY == newY ? "1" : "";
        plot->CreatePlot();
        plot->Plot();
    }
    QApplication::restoreOverrideCursor();
}

void F_choise::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

void F_choise::C_cncl_Click() { CloseForm(); }

void F_choise::C_help_Click()
{
    const int topics[] = { 2412, 2414, 2416 };
    // Each tab has its own topic, in tab order; the clamp keeps an index of -1, which QTabWidget
    // gives for no current page, inside the array.
    ShowHelpTopic(this, topics[std::clamp(m_tab->currentIndex(), 0, 2)]);
}

// Cancel, OK, the window's close button and reject all end here. The flag is set before
// CloseModalForm, so that a close event or reject arriving during the call does not run it a
// second time.
void F_choise::CloseForm()
{
    if (m_closing)
        return;
    m_closing = true;
    CloseModalForm(this);
}

void F_choise::closeEvent(QCloseEvent* event)
{
    // A close from the window frame arrives here first and goes through CloseForm; once closing
    // has begun, the event is left to QDialog.
    if (!m_closing) {
        CloseForm();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

// QDialog calls this for the Escape key; the override gives that way out the same ending as
// Cancel.
void F_choise::reject() { CloseForm(); }

} // namespace quelmora
