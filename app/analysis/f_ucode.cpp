/*
 * Sets up, starts and watches the inverse solution of a test. Load fills the dialog from the
 * session, and BuildParamList rebuilds the parameter rows and options when the solver or a skin
 * option changes. C_run_Click checks the choices, gathers them into one UcodeRun, writes the files
 * and calls StartDriver, which launches the driver script as a child process. From then on a
 * non-null m_process means that a run is going; its output goes to the progress window, and EndRun
 * clears it after DriverFinished or DriverFailedToStart. The value arrays count parameter rows
 * from 1, one more than the list's row, with entry 0 standing for no current row.
 */
#include "f_ucode.h"

#include "app/analysis/matchrules.h"
#include "app/analysis/solvers.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/writeorreport.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/flags.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <sys/types.h>
#include <unistd.h>

namespace quelmora {

using namespace matching;
using platform::Bilingual;

// Set by the constructor and null again once the dialog has deleted itself, so Open can tell
// whether one exists.
QPointer<F_Ucode> F_Ucode::s_current;

namespace {

Session& AppS() { return platform::AppSession(); }

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

template <typename W> W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Builds the name of one control of a group: "Op_differ" with 1 gives "Op_differ(1)".
QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// How long a stopped driver and its group are given to end on SIGTERM, and then on SIGKILL.
constexpr int StopGraceMs = 500;

// How long one inverse run may take before it is stopped: QUELMORA_INVERSE_LIMIT seconds when
// set, else six hours (a run is many zirk runs, each with its own limit in the driver).
int RunLimitMs()
{
    // A limit of 90 gives 90000 ms; zero, a negative number or text without a number falls through
    // to the default. The cap of 2.0e9 ms keeps the cast within int, whose largest value is
    // 2147483647.
    if (const char* v = std::getenv("QUELMORA_INVERSE_LIMIT")) {
        const double s = text::LeadingNumber(v);
        if (s > 0)
            return static_cast<int>(std::min(s * 1000.0, 2.0e9));
    }
    return 6 * 3600 * 1000;
}

const Bilingual Title { "Inverse solution (UCODE)", "Обратное решение (UCODE)" };

// The file name is joined on without a separator, so the folder has to end with one.
std::string DriverScript(const Session& s) { return s.Folders.ResourceFolder + "ucode2005.bat"; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Progress window

F_UcodeProgress::F_UcodeProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("F_UcodeProgress"));
    const bool en = AppS().IsEnglish;
    setWindowTitle(Q(Title.Text(en)));
    resize(560, 320);
    m_log = Named(new QPlainTextEdit(this), QStringLiteral("T_log"));
    m_log->setReadOnly(true);
    m_log->setGeometry(8, 8, 544, 264);
    m_cancel
        = Named(new QPushButton(en ? QStringLiteral("Cancel") : QStringLiteral("Отмена"), this),
            QStringLiteral("C_stop"));
    m_cancel->setGeometry(456, 282, 96, 28);
    // The button just passes the wish on. F_Ucode connects the signal to StopRun, and the window
    // stays until EndRun removes it, so the last output can still be shown.
    connect(m_cancel, &QPushButton::clicked, this, &F_UcodeProgress::CancelRequested);
}

void F_UcodeProgress::AppendLine(const QString& line) { m_log->appendPlainText(line); }

QString F_UcodeProgress::Text() const { return m_log->toPlainText(); }

void F_UcodeProgress::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel; it goes when the run has ended.
    emit CancelRequested();
    // Refused because EndRun owns the end of this window: it reads the log from it before hiding
    // and deleting it.
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
// Dialog

F_Ucode::F_Ucode(UcodeLinks links, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_links(std::move(links))
{
    setObjectName(QStringLiteral("F_Ucode"));
    setAttribute(Qt::WA_DeleteOnClose);
    Build();
    s_current = this;
}

F_Ucode::~F_Ucode()
{
    // Destroying a QProcess ends the process it started and not that process's children; StopRun
    // signals the whole group.
    if (m_process)
        StopRun();
}

F_Ucode* F_Ucode::Current() { return s_current.data(); }

F_Ucode* F_Ucode::Open(UcodeLinks links)
{
    // One dialog at a time: an open one comes to the front with its selections untouched and keeps
    // the links it was built with.
    if (F_Ucode* open = Current()) {
        open->show();
        open->raise();
        return open;
    }
    auto* form = new F_Ucode(std::move(links), platform::MainWindow());
    form->Load();
    return form;
}

// Creates the controls with English texts at fixed places, hence the fixed window size. Values,
// translations and the visibility of the options are left to Load.
void F_Ucode::Build()
{
    setWindowTitle(Q(Title.English));
    setFixedSize(560, 470);
    m_tabs = Named(new QTabWidget(this), QStringLiteral("SSTab"));
    m_tabs->setGeometry(8, 8, 544, 410);
    m_tabs->addTab(BuildParametersTab(), QStringLiteral("Parameters"));
    m_tabs->addTab(BuildObservationsTab(), QStringLiteral("Observations"));
    m_tabs->addTab(BuildControlTab(), QStringLiteral("Control data"));
    // Connected after the tabs are added on purpose: adding the first tab already emits
    // currentChanged, and SSTab_Click would then use the Matching and Default buttons before they
    // exist.
    connect(m_tabs, &QTabWidget::currentChanged, this, &F_Ucode::SSTab_Click);

    auto button = [this](const char* name, const char* caption, int left, void (F_Ucode::*slot)()) {
        auto* b
            = Named(new QPushButton(QString::fromLatin1(caption), this), QString::fromLatin1(name));
        b->setGeometry(left, 428, 100, 30);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Shares its place with the Default button below; SSTab_Click shows one of the two at a time.
    m_matching = button("C_Matching", "Matching...", 8, &F_Ucode::C_Matching_Click);
    m_default = button("C_Default", "Default", 8, &F_Ucode::C_Default_Click);
    m_default->setVisible(false);
    button("C_help", "Help...", 116, &F_Ucode::C_help_Click);
    button("C_cncl", "Close", 344, &F_Ucode::C_cncl_Click);
    m_run = button("C_run", "Run...", 452, &F_Ucode::C_run_Click);
}

QWidget* F_Ucode::BuildParametersTab()
{
    auto* tab = new QWidget;
    Named(new QLabel(QStringLiteral("List of parameters:"), tab), QStringLiteral("L_param"))
        ->setGeometry(8, 8, 300, 20);
    m_params = Named(new QListWidget(tab), QStringLiteral("Lst_param"));
    m_params->setGeometry(8, 30, 300, 300);
    // Each click toggles a row. Selected rows are the parameters to be estimated, while the
    // current row is the one whose start value is being edited, so the two must be kept apart.
    m_params->setSelectionMode(QAbstractItemView::MultiSelection);
    m_params->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both signals are needed: a click on the row that is already current does not change the
    // current row, and moving with the keys gives no click.
    connect(m_params, &QListWidget::itemClicked, this, &F_Ucode::Lst_param_Click);
    connect(m_params, &QListWidget::currentRowChanged, this, &F_Ucode::Lst_param_Click);
    connect(m_params, &QListWidget::itemSelectionChanged, this, &F_Ucode::KeepDashedRowUnselected);
    connect(m_params, &QListWidget::customContextMenuRequested, this, [this] {
        ListSelectPopup(m_params);
        KeepDashedRowUnselected();
    });

    m_methodLabel = Named(new QLabel(QStringLiteral("Solver:"), tab), QStringLiteral("L_method"));
    m_methodLabel->setGeometry(320, 8, 200, 20);
    m_methodLabel->setVisible(false);
    m_solvers = Named(new QComboBox(tab), QStringLiteral("Cmb_method"));
    m_solvers->setGeometry(320, 30, 210, 24);
    m_solvers->setVisible(false);
    connect(m_solvers, &QComboBox::activated, this, &F_Ucode::Cmb_method_Click);

    auto* frame = Named(new QGroupBox(tab), QStringLiteral("Fr_options"));
    frame->setGeometry(320, 64, 210, 170);
    // The boxes start hidden; BuildParamList shows the ones the current panel offers.
    auto check = [frame](const char* name, const char* caption, int top) {
        auto* c
            = Named(new QCheckBox(QString::fromLatin1(caption), frame), QString::fromLatin1(name));
        c->setGeometry(8, top, 196, 22);
        c->setVisible(false);
        return c;
    };
    m_isotrop = check("Ch_isotrop", "Isotropic aquifer", 10);
    m_correctDD = check("Ch_CorrectDD", "Corrected drawdown", 36);
    m_skin = check("Ch_skin", "Skin", 62);
    m_skinFr = check("Ch_skinFr", "Skin for fracture", 88);
    m_zones = Named(new QComboBox(frame), QStringLiteral("Cmb_Multi"));
    m_zones->setGeometry(8, 118, 196, 24);
    m_zones->setVisible(false);
    // `clicked` is not emitted by setChecked, so BuildParamList and the rollback in the skin
    // handlers can set the boxes without running these handlers again.
    connect(m_isotrop, &QCheckBox::clicked, this, &F_Ucode::Ch_isotrop_Click);
    connect(m_skin, &QCheckBox::clicked, this, &F_Ucode::Ch_skin_Click);
    connect(m_skinFr, &QCheckBox::clicked, this, &F_Ucode::Ch_skinFr_Click);
    connect(m_zones, &QComboBox::activated, this, &F_Ucode::Cmb_Multi_Click);

    Named(new QLabel(QStringLiteral("Start value"), tab), QStringLiteral("L_start"))
        ->setGeometry(320, 250, 200, 20);
    m_start = Named(new QLineEdit(tab), QStringLiteral("T_start"));
    m_start->setGeometry(320, 272, 120, 24);
    // `textEdited` comes from typing and not from setText, so showing another row's value does not
    // write it back into the array.
    connect(m_start, &QLineEdit::textEdited, this, &F_Ucode::T_start_Change);
    // The filter watches for the focus leaving the box, where T_start_LostFocus corrects the
    // value.
    m_start->installEventFilter(this);
    return tab;
}

QWidget* F_Ucode::BuildObservationsTab()
{
    auto* tab = new QWidget;
    Named(new QLabel(QStringLiteral("Observation wells:"), tab), QStringLiteral("L_well"))
        ->setGeometry(8, 8, 220, 20);
    m_wells = Named(new QListWidget(tab), QStringLiteral("Lst_well"));
    m_wells->setGeometry(8, 30, 220, 340);
    m_wells->setSelectionMode(QAbstractItemView::MultiSelection);
    // The plot chooses the wells of a run: whatever changes the list's selection (a click, Space,
    // Ctrl+A, Shift with an arrow, a drag) is put back at once, and the grid follows the well
    // that is current, by key or by mouse.
    connect(m_wells, &QListWidget::itemSelectionChanged, this, &F_Ucode::KeepPlotWellSelection);
    connect(m_wells, &QListWidget::itemClicked, this, &F_Ucode::Lst_well_Click);
    connect(m_wells, &QListWidget::currentRowChanged, this, &F_Ucode::Lst_well_Click);
    m_grid = Named(new QTableWidget(tab), QStringLiteral("MSFGrid"));
    m_grid->setGeometry(236, 8, 296, 362);
    m_grid->setColumnCount(3);
    // The table is for viewing; Lst_well_Click rewrites it for the current well.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setColumnWidth(0, 96);
    m_grid->setColumnWidth(2, 84);
    // Mouse presses arrive at the viewport; the filter turns a right press on a time into the
    // units popup.
    m_grid->viewport()->installEventFilter(this);
    // Its heading row stays at the top while the times scroll under it; the times are data and
    // scroll across with the rest.
    KeepFixedCellsInView(m_grid, 1, 0);
    return tab;
}

QWidget* F_Ucode::BuildControlTab()
{
    auto* tab = new QWidget;
    struct Box
    {
        QLineEdit** box;
        const char* name;
        const char* text;
        const char* label;
    };
    // Each entry carries the address of the member pointer to fill, so one loop can create the
    // boxes and set the members. C_Default_Click takes its texts from a default UcodeSettings, so
    // a changed default belongs in both places.
    const Box boxes[] = {
        { &m_tol, "T_tol", "0.01", "Convergence criterion: changes in parameter values (TolPar)" },
        { &m_sosr, "T_sosr", "0.00", "Tolerance based on changes to model fit (TolSOSC)" },
        { &m_maxiter, "T_maxiter", "5",
            "Maximum number of parameter-estimation iterations (MaxIter)" },
        { &m_maxchan, "T_maxchan", "2", "Maximum fractional amount parameter values (MaxChange)" },
        { &m_pert, "T_pert", "0.01",
            "Fractional amount of parameter value to perturb (PerturbAmt)" },
    };
    int top = 10;
    for (const Box& b : boxes) {
        new QLabel(QString::fromLatin1(b.label), tab);
        // The label is not kept in a variable, so it is fetched back as the newest QLabel of the
        // tab. This holds as long as no other label is made between the two lines.
        tab->findChildren<QLabel*>().last()->setGeometry(8, top, 420, 22);
        *b.box
            = Named(new QLineEdit(QString::fromLatin1(b.text), tab), QString::fromLatin1(b.name));
        (*b.box)->setGeometry(436, top, 90, 22);
        top += 30;
    }
    connect(m_pert, &QLineEdit::textEdited, this, &F_Ucode::T_pert_Change);
    auto* method = Named(
        new QGroupBox(QStringLiteral("Method (SenMethod):"), tab), QStringLiteral("Fr_differ"));
    method->setGeometry(8, top + 4, 520, 76);
    // Entry 0 of this array stands for method 1 and entry 1 for method 2 in UcodeSettings; the
    // realm buttons below follow the same rule. Each pair has its own group box as parent, so
    // choosing in one leaves the other alone.
    m_differ[0] = Named(
        new QRadioButton(QStringLiteral("Calculate by forward-difference perturbation"), method),
        Indexed("Op_differ", 1));
    m_differ[1] = Named(
        new QRadioButton(QStringLiteral("Calculate by central-difference perturbation"), method),
        Indexed("Op_differ", 2));
    m_differ[0]->setGeometry(8, 20, 500, 22);
    m_differ[1]->setGeometry(8, 46, 500, 22);
    m_differ[0]->setChecked(true);
    auto* realm
        = Named(new QGroupBox(QStringLiteral("MaxChange applies in space (MaxChangeRealm):"), tab),
            QStringLiteral("Fr_MaxChangeRealm"));
    realm->setGeometry(8, top + 88, 520, 76);
    m_realm[0]
        = Named(new QRadioButton(QStringLiteral("Native"), realm), Indexed("Op_MaxChangeRealm", 1));
    m_realm[1] = Named(
        new QRadioButton(QStringLiteral("Regression"), realm), Indexed("Op_MaxChangeRealm", 2));
    m_realm[0]->setGeometry(8, 20, 500, 22);
    m_realm[1]->setGeometry(8, 46, 500, 22);
    m_realm[0]->setChecked(true);
    return tab;
}

void F_Ucode::SetRussianCaptions()
{
    const std::pair<const char*, const char*> captions[] = { { "C_cncl", "Закрыть" },
        { "C_help", "Справка..." }, { "C_run", "Пуск..." }, { "C_Default", "По умолчанию" },
        { "C_Matching", "Сравнение..." }, { "Ch_isotrop", "Изотропный пласт" },
        { "Ch_CorrectDD", "Скорректированное понижение" }, { "Ch_skin", "Учитывать скин скважины" },
        { "L_param", "Список параметров:" }, { "L_start", "Начало подбора" },
        { "L_method", "Решатель:" }, { "L_well", "Наблюдательные скважины:" } };
    for (const auto& [name, text] : captions) {
        // A name that is not found gives null, both casts then give null too, and the entry is
        // skipped without an error.
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QString::fromUtf8(text));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(QString::fromUtf8(text));
    }
    m_tabs->setTabText(0, QStringLiteral("Параметры"));
    m_tabs->setTabText(1, QStringLiteral("Наблюдения"));
    m_tabs->setTabText(2, QStringLiteral("Управление"));
}

// ---------------------------------------------------------------------------------------------
// Loading

void F_Ucode::Load()
{
    Session& s = AppS();
    // The parameter list and the solver save the observation zone as they are filled: a program
    // folder that cannot be written is told once, and the dialog still opens whole.
    const LoadingReportsEachFailureOnce reportOnce(this);
    // A window manager reads the title as the window is mapped and may keep it.
    setWindowTitle(Q(Title.Text(s.IsEnglish)));
    OpenModalForm(this);
    if (!s.IsEnglish)
        SetRussianCaptions();
    m_tabs->setCurrentIndex(0);
    // Called by hand because the first tab is already current, and setting it again emits no
    // signal.
    SSTab_Click();
    // The spare entry 0 and room for one row; BuildParamList enlarges the array to the rows it
    // finds.
    m_startValues.assign(2, 0.0f);

    const TestData& t = s.Test;
    // Row 0 is the heading row, so table row r shows time r of the test's 1-based arrays.
    m_grid->setRowCount(t.TimeCount + 1);
    m_grid->horizontalHeader()->setVisible(false);
    const bool en = s.IsEnglish;
    const QString heads[3] = { en ? QStringLiteral("Time, day") : QStringLiteral("Время, сут"),
        en ? QStringLiteral("s, m") : QStringLiteral("s, м"),
        en ? QStringLiteral("Include") : QStringLiteral("Учитывать") };
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(heads[c]);
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(0, c, item);
    }
    // The cells of the drawdown and mark columns are created empty here, because Lst_well_Click
    // writes into them without testing for a missing item.
    for (int r = 1; r <= t.TimeCount; ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(Q(ValueText(t.Times(r)))));
        m_grid->setItem(r, 1, new QTableWidgetItem());
        auto* mark = new QTableWidgetItem();
        mark->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(r, 2, mark);
    }

    FillWellList();
    BuildParamList();
    LoadUcodeSettings();
    if (m_wells->count() > 0) {
        // NoUpdate makes the row current without selecting it; in this list a selection means that
        // the plot shows the well.
        m_wells->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        Lst_well_Click();
    }
    // Run once by hand so that the session's variant, the parameter rows and the zone agree with
    // the solver shown.
    if (m_solvers->count() > 0)
        Cmb_method_Click();
    // Has to follow the solver step, which rebuilds m_rowValues, and come before Lst_param_Click,
    // which shows the start value copied here.
    CopyStartValues();
    if (m_params->count() > 0) {
        // As with the wells, the row becomes current without being selected, so the dialog does
        // not choose a parameter to estimate by itself.
        m_params->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        Lst_param_Click();
    }
    // Without a ShowMatching link the button is off; a missing MatchingEnabled link counts as a
    // yes.
    m_matching->setEnabled(
        m_links.ShowMatching && (!m_links.MatchingEnabled || m_links.MatchingEnabled()));
    SelectTextOnFocusAll(this);
}

// Rebuilds the parameter rows, options, zones and solver from the matching panel for the session's
// present state. A caller changes the session first and then calls this. The list ends without a
// current row, and start values already typed stay in their array.
void F_Ucode::BuildParamList()
{
    Session& s = AppS();
    // Cleared so that a row the new panel does not have cannot keep the value of the previous one.
    m_rowValues.fill(0.0f);
    int zone = -1;
    const PanelState panel = inverse::LoadMatchingPanel(s, &zone);
    m_rowSpacing = static_cast<int>(text::LeadingNumber(panel.LD));
    const auto rows = inverse::ParamRows(panel, s);

    {
        // Clearing and filling the list would emit row changes and run Lst_param_Click on a
        // half-filled list.
        const QSignalBlocker block(m_params);
        m_params->clear();
        for (const inverse::ParamRow& r : rows) {
            // Values are placed by the row's own number and not by its position in the loop; a
            // number outside 1 to the array's last index is skipped.
            if (r.Number >= 1 && r.Number < static_cast<int>(m_rowValues.size()))
                m_rowValues[static_cast<size_t>(r.Number)] = r.Value;
            m_params->addItem(Q(r.Caption));
        }
        m_params->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }

    // The option controls as the matching dialog shows them.
    const bool en = s.IsEnglish;
    m_isotrop->setVisible(panel.Options[Isotrop].Visible);
    m_isotrop->setChecked(s.Flags.Isotropic);
    m_correctDD->setVisible(panel.Options[CorrectDD].Visible);
    m_correctDD->setChecked(panel.CorrectDDValue);
    m_skin->setVisible(panel.Options[Skin].Visible);
    m_skin->setChecked(s.Flags.WellSkin);
    m_skinFr->setVisible(panel.Options[SkinFr].Visible);
    m_skinFr->setChecked(s.Flags.FractureSkin);
    // The well-skin box opens with a caption of its own and then reads as the matching dialog's.
    if (!en) {
        m_skin->setText(QStringLiteral("Скин"));
        m_skinFr->setText(QStringLiteral("Скин трещины"));
    }
    {
        const QSignalBlocker block(m_zones);
        m_zones->setVisible(panel.Options[Multi].Visible);
        m_zones->clear();
        for (const std::string& item : ZoneItems(s.Analysis.SchemeKey, en))
            m_zones->addItem(Q(item));
        // An empty list gets -1, no choice; otherwise the session's zone is the position in the
        // list.
        m_zones->setCurrentIndex(m_zones->count() > 0 ? s.Flags.ObservationZone : -1);
    }

    // The solver list is filled the first time it is found empty. Later calls only move the choice
    // to the session's variant, so the user's list does not change under the open box.
    if (m_solvers->count() == 0) {
        const AnalysisSelection& an = s.Analysis;
        const auto list
            = OfferedSolvers(an.SchemeKey, an.BoundaryPosition, KindOf(an.PlotName).Kind);
        if (!list.empty()) {
            const QSignalBlocker block(m_solvers);
            // Runs parallel to the box: the entry at position i has variant m_variants[i], which
            // Cmb_method_Click uses to go from position to variant.
            m_variants.clear();
            for (const SolverEntry& e : list) {
                m_solvers->addItem(Q(e.Name(en)));
                m_variants.push_back(e.Variant);
            }
            m_solvers->setCurrentIndex(PositionOfVariant(list, an.SchemeVariant));
            m_solvers->setVisible(true);
            m_methodLabel->setVisible(true);
        }
    } else {
        const QSignalBlocker block(m_solvers);
        for (size_t i = 0; i < m_variants.size(); ++i)
            if (m_variants[i] == s.Analysis.SchemeVariant)
                m_solvers->setCurrentIndex(static_cast<int>(i));
    }
    // isVisibleTo answers from the hide settings between the box and the dialog, so it does not
    // depend on the dialog itself being on screen.
    if (m_isotrop->isVisibleTo(this))
        ShowIsotropRow();

    const size_t count = static_cast<size_t>(m_params->count());
    // One entry more than the rows, as entry 0 is spare: 5 rows need 6. The array grows and is not
    // cut, so start values typed earlier survive a rebuild; added entries are 0.
    if (m_startValues.size() < count + 1)
        m_startValues.resize(count + 1, 0.0f);
    // A panel without rows leaves nothing to run and no start value to edit.
    m_run->setEnabled(count > 0 && !m_process);
    m_start->setEnabled(count > 0);
}

void F_Ucode::ShowIsotropRow()
{
    // The second row is the one that an isotropic aquifer takes away; with fewer than two rows
    // there is nothing to mark.
    if (m_params->count() < 2)
        return;
    QListWidgetItem* row2 = m_params->item(1);
    if (AppS().Flags.Isotropic) {
        // The dashed text is also the mark by which the other handlers know the row is out of use:
        // they test for a leading '-'. It is unselected as well, so that a run does not count it
        // among the estimated parameters.
        row2->setText(Q(inverse::DashedRow));
        row2->setSelected(false);
    } else {
        row2->setText(Q(inverse::VerticalConductivityCaption(AppS().IsEnglish)));
    }
}

void F_Ucode::FillWellList()
{
    const TestData& t = AppS().Test;
    const QSignalBlocker block(m_wells);
    m_wells->clear();
    for (int i = 1; i <= t.ObsCount; ++i) {
        // The distance table may be smaller than the list of wells, so both its bounds are
        // checked, and a well without an entry is shown with r = 0.
        const float r
            = t.Distances.Upper1() >= 1 && t.Distances.Upper2() >= i ? t.Distances(1, i) : 0.0f;
        new QListWidgetItem(
            Q(t.ObsNames(i) + " ( r = " + inverse::ShortDecimal(r) + " m)"), m_wells);
    }
    // New items start unselected, so the selection has to be put in place once the list is
    // complete.
    KeepPlotWellSelection();
}

void F_Ucode::KeepPlotWellSelection()
{
    const std::vector<bool> shown = inverse::PlotWells(AppS().Test);
    // This method is itself connected to itemSelectionChanged, so without the blocker each
    // setSelected would call it again.
    const QSignalBlocker block(m_wells);
    // The flags count wells from 1 and the list from 0, so well i is item i - 1. Flags beyond the
    // list, or items beyond the flags, are left out.
    for (int i = 1; i <= m_wells->count() && static_cast<size_t>(i) < shown.size(); ++i) {
        QListWidgetItem* item = m_wells->item(i - 1);
        if (item->isSelected() != shown[static_cast<size_t>(i)])
            item->setSelected(shown[static_cast<size_t>(i)]);
    }
}

void F_Ucode::CopyStartValues()
{
    // Starts from 1 and stops at the shorter of list and value array. m_startValues has room
    // because BuildParamList has sized it for the same list.
    for (int i = 1; i <= m_params->count() && i < static_cast<int>(m_rowValues.size()); ++i)
        m_startValues[static_cast<size_t>(i)] = m_rowValues[static_cast<size_t>(i)];
}

void F_Ucode::LoadUcodeSettings()
{
    const Session& s = AppS();
    // Without a test folder there is no file to look for, and the texts set while the tab was
    // built stay.
    if (s.Folders.TestFolder.empty())
        return;
    const auto settings
        = inverse::ReadUcodeSettings(platform::ResolveFile(s.Folders.TestFolder, "param2005.uco"));
    if (!settings)
        return; // missing or malformed: the defaults stay
    // 1 picks the first button and other values the second; Settings() maps the buttons back to 1
    // and 2.
    m_differ[settings->SenMethod == 1 ? 0 : 1]->setChecked(true);
    m_tol->setText(Q(settings->TolPar));
    m_sosr->setText(Q(settings->TolSOSC));
    m_maxiter->setText(Q(settings->MaxIter));
    m_maxchan->setText(Q(settings->MaxChange));
    m_pert->setText(Q(settings->PerturbAmt));
    m_realm[settings->MaxChangeRealm == 1 ? 0 : 1]->setChecked(true);
}

// Collects the control tab for a run. The numbers are passed on as the texts typed, without being
// converted here.
inverse::UcodeSettings F_Ucode::Settings() const
{
    inverse::UcodeSettings s;
    s.SenMethod = m_differ[0]->isChecked() ? 1 : 2;
    s.TolPar = m_tol->text().toStdString();
    s.TolSOSC = m_sosr->text().toStdString();
    s.MaxIter = m_maxiter->text().toStdString();
    s.MaxChange = m_maxchan->text().toStdString();
    s.PerturbAmt = m_pert->text().toStdString();
    s.MaxChangeRealm = m_realm[0]->isChecked() ? 1 : 2;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Handlers

int F_Ucode::CurrentRow() const { return m_params->currentRow() + 1; }

void F_Ucode::Cmb_method_Click()
{
    Session& s = AppS();
    const int index = m_solvers->currentIndex();
    // Position -1, when nothing is chosen, leaves the session's variant as it is.
    if (index >= 0 && index < static_cast<int>(m_variants.size()))
        s.Analysis.SchemeVariant = static_cast<int16_t>(m_variants[static_cast<size_t>(index)]);
    // Has to come after the variant is set, as the panel and its rows are read from the session.
    BuildParamList();
    raise();
    Lst_param_Click();
    Cmb_Multi_Click();
}

// Takes back a selection of the second row while it is dashed out, for instance after "select all"
// in the popup. The blocker keeps setSelected from calling this method again through
// itemSelectionChanged.
void F_Ucode::KeepDashedRowUnselected()
{
    if (m_params->count() > 1 && m_params->item(1)->text().startsWith(QLatin1Char('-'))
        && m_params->item(1)->isSelected()) {
        const QSignalBlocker block(m_params);
        m_params->item(1)->setSelected(false);
    }
}

void F_Ucode::Lst_param_Click()
{
    if (m_params->count() > 1 && m_params->currentRow() == 1
        && m_params->item(1)->text().startsWith(QLatin1Char('-'))) {
        const QSignalBlocker block(m_params);
        // The dashed row has no start value to edit, so the current row moves to the first one and
        // its value is shown instead.
        m_params->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    // Without a current row this is 0, the spare entry, so the array is not read out of range.
    const size_t row = static_cast<size_t>(std::max(0, CurrentRow()));
    if (row < m_startValues.size())
        m_start->setText(Q(text::GeneralNumberText(m_startValues[row])));
    KeepDashedRowUnselected();
}

// Stores the value at each keystroke, so that a run started straight from the box uses what was
// typed. Zero or a negative number may stand here for the moment; T_start_LostFocus replaces it.
void F_Ucode::T_start_Change()
{
    ClampTextSignedLive(m_start);
    const size_t row = static_cast<size_t>(std::max(0, CurrentRow()));
    if (row < m_startValues.size())
        m_startValues[row] = static_cast<float>(text::TypedNumber(m_start->text().toStdString()));
}

void F_Ucode::T_start_LostFocus()
{
    if (text::TypedNumber(m_start->text().toStdString()) <= 0) {
        // setText does not emit textEdited, so the array entry has to be set here as well, or the
        // box would show 1 while the run used the old value.
        m_start->setText(QStringLiteral("1"));
        const size_t row = static_cast<size_t>(std::max(0, CurrentRow()));
        if (row < m_startValues.size())
            m_startValues[row] = 1.0f;
    }
}

void F_Ucode::Ch_isotrop_Click()
{
    // Changes the session's flag and the second row's text; the other rows stay, so no rebuild is
    // needed.
    AppS().Flags.Isotropic = m_isotrop->isChecked();
    if (m_isotrop->isVisibleTo(this))
        ShowIsotropRow();
}

// The flag is changed first because SaveSkinFlags writes it from the session. If the write fails,
// flag and box go back and the rows stay as they were; otherwise the list is rebuilt for the new
// choice.
void F_Ucode::Ch_skin_Click()
{
    Session& s = AppS();
    s.Flags.WellSkin = m_skin->isChecked();
    if (!WrittenOrReported([&s] { SaveSkinFlags(s); }, this)) {
        s.Flags.WellSkin = !s.Flags.WellSkin;
        m_skin->setChecked(s.Flags.WellSkin);
        return;
    }
    BuildParamList();
    if (m_skin->isVisibleTo(this))
        platform::ActivateWindow(this);
    Lst_param_Click();
}

// Follows the same order as Ch_skin_Click: set, save, undo on failure, rebuild on success. Both
// flags go through the same save function, so a change to that order belongs in both handlers.
void F_Ucode::Ch_skinFr_Click()
{
    Session& s = AppS();
    s.Flags.FractureSkin = m_skinFr->isChecked();
    if (!WrittenOrReported([&s] { SaveSkinFlags(s); }, this)) {
        s.Flags.FractureSkin = !s.Flags.FractureSkin;
        m_skinFr->setChecked(s.Flags.FractureSkin);
        return;
    }
    BuildParamList();
    if (m_skinFr->isVisibleTo(this))
        platform::ActivateWindow(this);
    Lst_param_Click();
}

void F_Ucode::Cmb_Multi_Click()
{
    if (m_zones->count() == 0)
        return;
    Session& s = AppS();
    // Remembered before ZoneChosen runs, so that a failed write can put the session back to the
    // zone it had.
    const uint8_t before = s.Flags.ObservationZone;
    int index = before;
    if (!WrittenOrReported([&] { index = ZoneChosen(s, m_zones->currentIndex()); }, this)) {
        s.Flags.ObservationZone = before;
        index = before;
    }
    // The list shows the position ZoneChosen returned, which need not be the one clicked, or the
    // old zone after a failure.
    const QSignalBlocker block(m_zones);
    if (index < m_zones->count())
        m_zones->setCurrentIndex(index);
}

void F_Ucode::Lst_well_Click()
{
    const TestData& t = AppS().Test;
    // The list counts from 0 and the test data from 1; no current row gives 0 and ends the method
    // at the range check.
    const int i = m_wells->currentRow() + 1;
    if (i < 1 || i > t.ObsCount)
        return;
    // The plot chooses the wells: a click cannot change the selection.
    KeepPlotWellSelection();
    const bool shown = t.ObsNamesShown(i) == t.ObsNames(i);
    for (int r = 1; r <= t.TimeCount; ++r) {
        // A missing measurement leaves its cell empty, so it cannot be taken for a drawdown of
        // 0.00.
        const float dd = t.Drawdowns(i, r);
        if (dd != MissingValue)
            m_grid->item(r, 1)->setText(Q(text::FixedText(dd, 2)));
        else
            m_grid->item(r, 1)->setText(QString());
        // A point is marked when its own flag is set and its well is shown in the plot. A well
        // that is not shown therefore has no marks at all, and its table is greyed below.
        m_grid->item(r, 2)->setText(
            t.PointFlags(i, r) != 0 && shown ? QStringLiteral("X") : QString());
    }
    m_grid->setEnabled(shown);
}

void F_Ucode::SSTab_Click()
{
    const int tab = m_tabs->currentIndex();
    // Default concerns the control data alone, so it replaces Matching on that tab, the third,
    // with index 2.
    m_default->setVisible(tab == 2);
    m_matching->setVisible(tab != 2);
}

void F_Ucode::C_Default_Click()
{
    m_differ[0]->setChecked(true);
    // A freshly made settings object supplies the default texts; this changes the controls and
    // writes no file.
    const inverse::UcodeSettings d;
    m_tol->setText(Q(d.TolPar));
    m_sosr->setText(Q(d.TolSOSC));
    m_maxiter->setText(Q(d.MaxIter));
    m_maxchan->setText(Q(d.MaxChange));
    m_pert->setText(Q(d.PerturbAmt));
    m_realm[0]->setChecked(true);
}

void F_Ucode::T_pert_Change() { ClampTextSigned(m_pert); }

void F_Ucode::C_help_Click() { ShowHelpTopic(this, 2544); }

void F_Ucode::C_Matching_Click()
{
    // Copied out first, so that the call after closing does not depend on this dialog, which
    // deletes itself once closed.
    const auto show = m_links.ShowMatching;
    // A run still going may keep the dialog open (the user said no to stopping it).
    if (!close())
        return;
    if (show)
        show();
}

void F_Ucode::C_cncl_Click() { close(); }

void F_Ucode::closeEvent(QCloseEvent* event)
{
    if (m_process) {
        // A run still going: ask, and end it before the dialog goes.
        const auto answer
            = platform::ShowMessage({ "The inverse solution is still running. Stop it?",
                                        "Обратное решение еще выполняется. Остановить его?" },
                Title, platform::MessageIcon::Question, platform::MessageButtons::YesNo, this);
        // On a no the event is ignored, close() returns false to its caller, and the run goes on.
        if (answer != platform::MessageResult::Yes) {
            event->ignore();
            return;
        }
        StopRun();
    }
    // The main window is released a single time, even if more than one close event arrives.
    if (!m_closing) {
        m_closing = true;
        ReleaseMainWindow(this);
    }
    QWidget::closeEvent(event);
}

void F_Ucode::changeEvent(QEvent* event)
{
    // The isotropic flag lives in the session and not in this dialog, so the second row is brought
    // in line with it each time the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && m_isotrop->isVisibleTo(this))
        ShowIsotropRow();
    QWidget::changeEvent(event);
}

bool F_Ucode::eventFilter(QObject* watched, QEvent* event)
{
    // Works alongside the normal handling: the event still goes on to the box.
    if (watched == m_start && event->type() == QEvent::FocusOut)
        T_start_LostFocus();
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->position().toPoint();
            int row = m_grid->rowAt(at.y());
            // rowAt gives -1 below the last row; such a press counts for the last time in the
            // table.
            if (row < 0)
                row = m_grid->rowCount() - 1;
            // Only the time column opens the popup, and the heading row is left out. Table row and
            // time index are the same number.
            if (row >= 1 && m_grid->columnAt(at.x()) == 0 && row <= AppS().Test.TimeCount)
                TimeUnitsPopup(AppS().Test.Times(row));
            // A right press is swallowed wherever it falls in the table, so it does not change the
            // current cell.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Run

void F_Ucode::C_run_Click()
{
    if (m_process)
        return; // a second run would rewrite the files under the running one
    Session& s = AppS();
    // The wells of the run are the plot's, the same set "observ.at" gives zirk: the instruction
    // file then lists exactly the values zirk writes.
    const std::vector<bool> used = inverse::PlotWells(s.Test);
    const auto selectedWells = std::count(used.begin(), used.end(), true);
    // Counts the parameter rows to be estimated; a dashed row has already been unselected by
    // KeepDashedRowUnselected.
    const auto selectedRows = m_params->selectedItems().size();
    if (const auto missing = inverse::SelectionRefusal(
            static_cast<int>(selectedWells), static_cast<int>(selectedRows))) {
        platform::ShowMessage({ missing->English, missing->Russian },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, this);
        return;
    }

    // From here the choices are frozen into one object, so the checks and the file writer see the
    // same values whatever the controls show later.
    inverse::UcodeRun run;
    const int n = m_params->count();
    // One entry more than the rows so that index i means parameter row i, as in m_startValues;
    // entry 0 is unused.
    run.StartValues.assign(static_cast<size_t>(n) + 1, 0.0f);
    run.Estimated.assign(static_cast<size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
        run.StartValues[static_cast<size_t>(i)] = m_startValues[static_cast<size_t>(i)];
        run.Estimated[static_cast<size_t>(i)] = m_params->item(i - 1)->isSelected();
    }
    run.Observations = inverse::Observations(s.Test, used);
    run.Settings = Settings();
    run.SchemeKey = s.Analysis.SchemeKey;
    run.Variant = s.Analysis.SchemeVariant;
    run.BoundaryPosition = s.Analysis.BoundaryPosition;

    // The second check looks at the whole run and at whether the driver script exists. It stands
    // before the first write, so a refusal leaves the files of the previous run in place.
    const auto refusal = inverse::RunRefusal(run, static_cast<int>(selectedWells),
        s.Analysis.SingleWellMethod, platform::FileExists(DriverScript(s)));
    if (refusal) {
        platform::ShowMessage({ refusal->English, refusal->Russian },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, this);
        return;
    }
    // The run keeps its exchange files in the program folder: one that cannot be written (a
    // read-only settings folder) stops the run before anything is written, and says why.
    if (const std::string& folder = s.Folders.AppFolder; !platform::IsWritableFolder(folder)) {
        const std::string english = "The files of the inverse solution could not be written: "
                                    "the program folder \""
            + folder + "\" cannot be written to (it is read-only or missing). Nothing was changed.";
        const std::string russian = "Не удалось записать файлы обратного решения: папка "
                                    "программы \""
            + folder + "\" недоступна для записи (только для чтения или отсутствует). "
            + "Ничего не изменено.";
        platform::ShowMessage({ english, russian }, Title, platform::MessageIcon::Error,
            platform::MessageButtons::Ok, this);
        return;
    }
    // The driver starts after both writes have succeeded; an exception from either ends the
    // method, so it does not start on a half-written set.
    try {
        WriteObservationFlags(s);
        inverse::WriteRunFiles(run, s.Folders.AppFolder, s.Folders.TestFolder);
    } catch (const std::exception& e) {
        platform::ShowMessage(
            { std::string("The files of the inverse solution could not be written: ") + e.what(),
                std::string("Не удалось записать файлы обратного решения: ") + e.what() },
            Title, platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return;
    }
    StartDriver();
}

void F_Ucode::StartDriver()
{
    const Session& s = AppS();
    // Left over from an earlier run, these flags would make DriverFinished report a time limit or
    // stay silent, and an old error text would be shown as the reason of a new failure.
    m_stopped = false;
    m_timedOut = false;
    m_pending.clear();
    m_lastError.clear();
    m_process = new QProcess(this);
    m_process->setProgram(QStringLiteral("/bin/sh"));
    // The script's path is handed to the shell as one argument, so spaces in it need no quoting
    // and the file need not be marked executable.
    m_process->setArguments({ QString::fromStdString(DriverScript(s)) });
    // The folder WriteRunFiles has just written to, so the driver finds its input by plain file
    // names.
    m_process->setWorkingDirectory(QString::fromStdString(s.Folders.AppFolder));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUELMORA_HOME"), QString::fromStdString(s.Folders.AppFolder));
    m_process->setProcessEnvironment(env);
    // The driver leads a process group of its own, so a stop reaches it with all it started.
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &F_Ucode::DriverOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        const QString text = QString::fromUtf8(m_process->readAllStandardError()).trimmed();
        if (!text.isEmpty()) {
            // Keeps the last line of the newest error output; DriverFinished shows it as the
            // reason when a run fails.
            m_lastError = text.split(QLatin1Char('\n')).last().trimmed();
            if (m_progress)
                m_progress->AppendLine(text);
        }
    });
    connect(m_process, &QProcess::finished, this, &F_Ucode::DriverFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that could not start does not emit `finished`, so this case needs its own way
        // to EndRun. Other errors, such as a crash, are left to `finished`, or the run would be
        // ended twice.
        if (error == QProcess::FailedToStart)
            DriverFailedToStart();
    });

    // EndRun deletes the window after each run, so a new one with an empty log is made here.
    if (!m_progress) {
        m_progress = new F_UcodeProgress(this);
        connect(m_progress, &F_UcodeProgress::CancelRequested, this, &F_Ucode::StopRun);
    }
    m_progress->show();
    m_run->setEnabled(false);
    // The timer, unlike the window, is kept from run to run, so its signal is connected once.
    if (!m_limit) {
        m_limit = new QTimer(this);
        m_limit->setSingleShot(true);
        connect(m_limit, &QTimer::timeout, this, [this] {
            // Set before StopRun, because DriverFinished may run inside that call and picks its
            // message by this flag.
            m_timedOut = true;
            StopRun();
        });
    }
    // Started before the process: a start that fails at once goes through EndRun, which stops the
    // timer; started afterwards, the timer would run on without a run.
    m_limit->start(RunLimitMs());
    m_process->start();
}

void F_Ucode::DriverOutput()
{
    if (!m_process)
        return;
    // Output arrives in pieces that can end inside a line or inside a UTF-8 character, so bytes
    // are collected and decoded a whole line at a time. After "iter 1\nite" the line "iter 1" is
    // shown and "ite" waits for the rest.
    m_pending += m_process->readAllStandardOutput();
    for (;;) {
        const auto end = m_pending.indexOf('\n');
        if (end < 0)
            break;
        QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (m_progress)
            m_progress->AppendLine(line);
    }
}

// Ends the driver with its process group, politely first and by force after the grace time. It
// waits twice at most, about one second in all. Called by Cancel, the time limit, closing and the
// destructor, it does nothing when no run is going.
void F_Ucode::StopRun()
{
    if (!m_process)
        return;
    // Set before the process is signalled, so DriverFinished takes the ending as wanted and not as
    // a failure.
    m_stopped = true;
    // The driver ends its model on SIGTERM, then itself; whatever of its group does not end in
    // a moment is killed, so the window is never held for long.
    const auto group = static_cast<pid_t>(-m_process->processId());
    // A negative number addresses a process group. A process that is not running has id 0, and
    // kill with 0 would signal this program's own group, hence the test.
    if (group < 0)
        ::kill(group, SIGTERM);
    // The `finished` signal can arrive during this wait, in which case DriverFinished and EndRun
    // have run and m_process is null when it returns true. Nothing after this block may use
    // m_process.
    if (!m_process->waitForFinished(StopGraceMs)) {
        if (group < 0)
            ::kill(group, SIGKILL);
        m_process->kill();
        m_process->waitForFinished(StopGraceMs);
    }
}

void F_Ucode::DriverFailedToStart()
{
    const bool en = AppS().IsEnglish;
    (void)en;
    platform::ShowMessage({ "The inverse-modelling program could not be started.",
                              "Не удалось запустить программу обратного решения." },
        Title, platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    // The code -1 tells listeners of RunFinished that there is no exit status from the driver.
    EndRun(-1);
}

void F_Ucode::DriverFinished(int exitCode, QProcess::ExitStatus status)
{
    // Fetches output still unread, so the log is complete before EndRun copies it.
    DriverOutput();
    // A last line without a newline is still waiting in m_pending and is shown now.
    if (!m_pending.isEmpty() && m_progress)
        m_progress->AppendLine(QString::fromUtf8(m_pending).trimmed());
    m_pending.clear();
    // After a crash the exit code means nothing; -1 keeps it from being read as 0, converged, or
    // 1, not converged.
    int code = status == QProcess::NormalExit ? exitCode : -1;
    // Tested before m_stopped, because the time limit stops the run through StopRun and so sets
    // both flags.
    if (m_timedOut) {
        platform::ShowMessage({ "The inverse solution took too long and was stopped.",
                                  "Обратное решение выполнялось слишком долго и остановлено." },
            Title, platform::MessageIcon::Warning, platform::MessageButtons::Ok, this);
    } else if (m_stopped) {
        // Stopped by the user: nothing to report.
    } else if (code == 0) {
        platform::ShowMessage({ "The inverse solution converged. \"from UCODE\" in the matching "
                                "dialog reads the estimated parameters.",
                                  "Обратное решение сошлось. Кнопка \"из UCODE\" окна подбора "
                                  "параметров читает найденные значения." },
            Title, platform::MessageIcon::Information, platform::MessageButtons::Ok, this);
    } else if (code == 1) {
        platform::ShowMessage({ "The inverse solution did not converge within the allowed "
                                "iterations; the best estimate found is kept.",
                                  "Обратное решение не сошлось за заданное число итераций; "
                                  "сохранена лучшая найденная оценка." },
            Title, platform::MessageIcon::Warning, platform::MessageButtons::Ok, this);
    } else {
        // Without any error text the number stands in for it, for example "exit status 2".
        const std::string reason = m_lastError.isEmpty() ? "exit status " + std::to_string(code)
                                                         : m_lastError.toStdString();
        platform::ShowMessage({ "The inverse solution failed: " + reason,
                                  "Обратное решение завершилось с ошибкой: " + reason },
            Title, platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
    EndRun(code);
}

// The one way out of a run, whether it finished, was stopped or did not start. It puts timer,
// process and window away and leaves the dialog ready for the next run.
void F_Ucode::EndRun(int code)
{
    if (m_limit)
        m_limit->stop();
    if (m_process) {
        // Cuts the connections first, so that nothing the old process still emits reaches the
        // dialog. deleteLater is used because this is reached from the process's own signal, where
        // deleting it directly would destroy the sender.
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    if (m_progress) {
        // The log goes with the window, so its text is saved before the window is dropped.
        m_lastLog = m_progress->Text();
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    m_run->setEnabled(m_params->count() > 0);
    // Sent last, when m_process is null and the button is set again, so a receiver finds the
    // dialog idle.
    emit RunFinished(code);
}

} // namespace quelmora
