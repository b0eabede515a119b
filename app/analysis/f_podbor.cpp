/*
 * Runs the window in which a solution's parameters and options are set and its theoretical curves
 * are computed, drawn on the plot and written to a file. Three copies of the parameters are kept
 * in step: the text boxes, `m_panel` and the session; handlers read the boxes into `m_panel`, let
 * a rule from `matching` change it, and put it back with `ApplyPanel`. `Apply` saves the settings,
 * plans the curve jobs and starts a `CurveRun`, whose points come back through queued `TakePoints`
 * calls until `FinishRun` or `StopApply` closes the file and `EndApply` restores the dialog. The
 * curve list's rows and the 1-based style arrays share one order, so the list must be filled
 * before `LoadCurveStyles` sizes the arrays. `Load` must follow construction, and `Open` sees to
 * both.
 */
#include "f_podbor.h"

#include "app/analysis/curvefiles.h"
#include "app/analysis/f_calcb.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_unsatur.h"
#include "app/analysis/matchfiles.h"
#include "app/analysis/matchrules.h"
#include "app/analysis/solvers.h"
#include "app/analysis/ucoderules.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/dialogs/writeorreport.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "app/plot/pairwells.h"
#include "core/platform/files.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/params.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace quelmora {

using namespace matching;

// A guarded pointer: it turns null by itself when the dialog deletes itself on closing, so
// `Current` never returns a dead window.
QPointer<F_podbor> F_podbor::s_current;

namespace {

Session& AppS() { return platform::AppSession(); }

// The length is passed on because a string view need not end in a zero byte.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Positions are kept in twips; the screen has 15 twips to the pixel at 96 dots per inch.
int Px(int twips) { return twips / 15; }

// Builds the name of one member of a control group: "T_limit" with index 0 gives "T_limit(0)".
// `SetRussianCaptions` looks controls up by exactly this spelling.
QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Returns the widget it was given, so a control can be created, named and stored in one
// expression. The names are lookup keys for the `findChild` calls further down, so renaming one
// here means renaming it there as well.
template <typename W> W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

constexpr int DesignLineColor = 255; // red
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 420;
constexpr int BoxLeft = 440;
constexpr int BoxWidth = 90;
constexpr int PanelTop = 40; // the panel area below the solver row, pixels

// "from UCODE" reads the inverse solution's last trial values: without that file it has nothing
// to read and stays disabled.
bool UcodeResultExists()
{
    return platform::FileExists(platform::ResolveFile(AppS().Folders.AppFolder, "input.atu"));
}

// The order is that of `Solver.Values`: label, box and stored value share one index from 0 to 4.
const char* const MoenchLabels[5] = { "RERRH (1e-6)", "RERRNR (1e-9 -- 1e-10)",
    "RERRSUM (1e-7 -- 1e-8)", "XMAX (1000 -- 4000)", "NS (4 -- 12)" };

} // namespace

// The name depends on the session's `SchemeVariant`, so that must be settled first; the member
// function of the same name refills the solver list before calling this.
std::string DefSolver(const Session& session)
{
    const AnalysisSelection& an = session.Analysis;
    return SolverName(an.SchemeKey, an.BoundaryPosition, an.SchemeVariant, session.IsEnglish);
}

// The panel is loaded in English only to have a valid state while the controls are built; `Load`
// replaces it with one in the session's language.
F_podbor::F_podbor(PodborLinks links, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_links(std::move(links))
    , m_panel(LoadPanel(true))
{
    setObjectName(QStringLiteral("F_podbor"));
    // Closing destroys the object, so code that runs after a close must not rely on members of
    // this dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    // The recalculation and data-correction dialogs belong to this area: the dialog opens them
    // itself unless its opener routes them elsewhere.
    if (!m_links.ShowCalcB)
        m_links.ShowCalcB = [this] { F_calcB::Open(m_piezomDelay->isVisible(), this); };
    // Like the hook above, this one runs only when the command is clicked, so it can be installed
    // before `Build` has created the controls. With both defaults in place, `Load` always finds
    // these two commands hooked.
    if (!m_links.ShowCorrect)
        m_links.ShowCorrect = [this] { F_corct::Open(QStringLiteral("Podbor"), this); };
    Build();
    s_current = this;
}

// Covers a dialog destroyed without passing through `closeEvent`, where `Unload` would have
// stopped the run.
F_podbor::~F_podbor()
{
    // The workers hand their points to this window: they end before it does.
    m_run.reset();
}

F_podbor* F_podbor::Current() { return s_current.data(); }

// There is one dialog at a time. If it is already open it is brought forward and the links passed
// in are dropped; the open dialog keeps those it was created with.
F_podbor* F_podbor::Open(PodborLinks links)
{
    if (F_podbor* open = Current()) {
        // Asked for while it is hidden for a pick on the plot: the pick ends as its Escape ends
        // it, which brings the dialog back holding the main window.
        if (open->isHidden() && open->m_pickEnds)
            if (F_plot* plot = open->Plot())
                plot->PressEscSavePlot();
        open->show();
        open->raise();
        return open;
    }
    // Nobody has to free the form: it belongs to the main window and deletes itself when closed.
    auto* form = new F_podbor(std::move(links), platform::MainWindow());
    form->Load();
    return form;
}

// ---------------------------------------------------------------------------------------------
// Controls

void F_podbor::Build()
{
    // The three tabs are built before the event filter is installed below, because building them
    // is what registers the boxes in `m_leave`.
    setWindowTitle(QStringLiteral("Matching parameters"));
    setFixedSize(700, 520);
    m_tabs = Named(new QTabWidget(this), QStringLiteral("SSTab"));
    m_tabs->setGeometry(8, 8, 684, 440);
    m_tabs->addTab(BuildParametersTab(), QStringLiteral("Parameters"));
    m_tabs->addTab(BuildViewTab(), QStringLiteral("View"));
    m_tabs->addTab(BuildOptionsTab(), QStringLiteral("Options"));

    // One row per button along the bottom: object name, English caption and the slot to connect.
    struct Command
    {
        const char* Name;
        const char* Caption;
        void (F_podbor::*Slot)();
    };
    const Command commands[] = { { "C_OK", "OK", &F_podbor::C_OK_Click },
        { "C_apply", "Apply", &F_podbor::C_apply_Click },
        { "C_cncl", "Cancel", &F_podbor::C_cncl_Click },
        { "C_help", "Help...", &F_podbor::C_help_Click },
        { "C_calcB", "Recalculate...", &F_podbor::C_calcB_Click },
        { "C_ucode", "from UCODE", &F_podbor::C_ucode_Click },
        { "C_clear", "Clear", &F_podbor::C_clear_Click },
        { "C_Matching", "UCODE...", &F_podbor::C_Matching_Click } };
    // Eight buttons of 81 pixels at a step of 85 start at 8 and end at 8 + 7 * 85 + 81 = 684,
    // level with the right part of the tabs in a window 700 wide. A ninth would not fit.
    int x = 8;
    for (const Command& c : commands) {
        auto* b = Named(
            new QPushButton(QString::fromLatin1(c.Caption), this), QString::fromLatin1(c.Name));
        b->setGeometry(x, 456, 81, 26);
        x += 85;
        connect(b, &QPushButton::clicked, this, c.Slot);
    }
    // Never shown: it mirrors the panel's `LD` text, which `ApplyPanel` writes into it.
    m_ld = Named(new QLineEdit(this), QStringLiteral("T_LD"));
    m_ld->setVisible(false);

    SelectTextOnFocusAll(this);
    // Boxes registered in `m_leave` after this loop would get no filter, and their leave action
    // would not run on a loss of focus.
    for (QObject* box : m_leave.keys())
        box->installEventFilter(this);
}

QWidget* F_podbor::BuildParametersTab()
{
    // Creates the controls of the first tab. The places given to the parameter rows and option
    // boxes are provisional: `ApplyPanel` sets their tops from the panel's layout.
    auto* page = new QWidget;
    m_method = Named(new QLabel(QStringLiteral("Solver:"), page), QStringLiteral("L_method"));
    m_method->setGeometry(LabelLeft, Px(DesignMethodLabelTop), 60, 20);
    m_solvers = Named(new QComboBox(page), QStringLiteral("Cmb_method"));
    m_solvers->setGeometry(70, 6, 440, 24);
    connect(m_solvers, &QComboBox::activated, this, &F_podbor::Cmb_method_Click);
    m_zones = Named(new QComboBox(page), QStringLiteral("Cmb_Multi"));
    m_zones->setGeometry(520, Px(DesignMethodLabelTop - 120), 150, 24);
    m_zones->addItems(
        { QStringLiteral("Aquifer"), QStringLiteral("Aquitard 1"), QStringLiteral("Aquitard 2") });
    connect(m_zones, &QComboBox::activated, this, &F_podbor::Cmb_Multi_Click);

    m_panelArea = new QWidget(page);
    m_panelArea->setGeometry(0, PanelTop, 680, 370);
    m_frame = Named(new QGroupBox(m_panelArea), QStringLiteral("Fr_parameter"));
    m_frame->setGeometry(4, 0, 666, Px(DesignFrameHeight));
    // `Row` numbers the labels, the boxes and `m_panel.Rows` alike, so one index reaches the same
    // parameter in all three.
    for (int r = 0; r < RowCount; ++r) {
        const Row row = static_cast<Row>(r);
        m_labels[r] = Named(new QLabel(m_frame), Q(LabelName(row)));
        m_boxes[r] = Named(new QLineEdit(m_frame), Q(BoxName(row)));
        m_labels[r]->resize(LabelWidth, 20);
        m_boxes[r]->resize(BoxWidth, 19); // rows may stand 300 twips (20 pixels) apart
        m_leave.insert(m_boxes[r], [this, row] { ParamBox_LostFocus(row); });
    }
    // Watched on every change and not just on leaving, so that kz can follow while km is still
    // being typed.
    connect(m_boxes[km], &QLineEdit::textChanged, this, &F_podbor::T_km_Change);

    m_piezomDelay
        = Named(new QCheckBox(QStringLiteral("Delayed piezometer response included"), m_panelArea),
            QStringLiteral("Ch_PiezomDelay"));
    m_isotrop = Named(new QCheckBox(QStringLiteral("Isotropic aquifer"), m_panelArea),
        QStringLiteral("Ch_isotrop"));
    // Ticked before the handler is connected further down, so building the tab does not run
    // `Ch_isotrop_Click` on a panel that has not been laid out.
    m_isotrop->setChecked(true);
    m_skin = Named(new QCheckBox(QStringLiteral("Skin"), m_frame), QStringLiteral("Ch_skin"));
    m_skinFr = Named(new QCheckBox(QStringLiteral("Skin"), m_frame), QStringLiteral("Ch_skinFr"));
    m_drainage = Named(
        new QCheckBox(QStringLiteral("Drainage"), m_panelArea), QStringLiteral("Ch_Drainage"));
    m_drainageParam = Named(new QPushButton(QStringLiteral("Parameters..."), m_panelArea),
        QStringLiteral("C_DrainageParam"));
    m_correctDD = Named(new QCheckBox(QStringLiteral("Corrected drawdown"), m_panelArea),
        QStringLiteral("Ch_CorrectDD"));
    m_correctDD->setChecked(true);
    // The order must match the option numbers used for `m_panel.Options` and the `lefts` table
    // below, because `ApplyPanel` pairs them by index.
    m_options = { m_piezomDelay, m_isotrop, m_skin, m_skinFr, m_zones, m_drainage, m_drainageParam,
        m_correctDD };
    // Left edges in option order, each relative to the control's own parent: the two skin boxes
    // lie in the frame, the zone list on the page, the others in the panel area. Tops are left
    // alone here. The zone list keeps the size it was given.
    const int lefts[OptionCount] = { 300, 8, 545, 545, 520, 300, 400, 8 };
    for (int o = 0; o < OptionCount; ++o) {
        m_options[o]->move(lefts[o], m_options[o]->y());
        if (o != Multi)
            m_options[o]->adjustSize();
    }
    connect(m_isotrop, &QCheckBox::toggled, this, &F_podbor::Ch_isotrop_Click);
    connect(m_correctDD, &QCheckBox::toggled, this, &F_podbor::Ch_CorrectDD_Click);
    connect(m_skin, &QCheckBox::toggled, this, &F_podbor::Ch_skin_Click);
    connect(m_skinFr, &QCheckBox::toggled, this, &F_podbor::Ch_skinFr_Click);
    connect(m_drainage, &QCheckBox::toggled, this, &F_podbor::Ch_Drainage_Click);
    connect(m_piezomDelay, &QCheckBox::toggled, this, &F_podbor::Ch_PiezomDelay_Click);
    connect(m_drainageParam, &QPushButton::clicked, this, &F_podbor::C_DrainageParam_Click);

    // Shown on the tab like the other option boxes; no solution reads it, and ticking it
    // changes nothing.
    // Below the lowest place the option boxes take (ten rows of parameters).
    m_leakage = Named(new QCheckBox(QStringLiteral("Use leakage factor"), m_panelArea),
        QStringLiteral("Ch_leakage"));
    // The panel area is 370 high, so this stands at 344.
    m_leakage->move(LabelLeft, m_panelArea->height() - 26);
    m_leakage->adjustSize();
    return page;
}

QWidget* F_podbor::BuildViewTab()
{
    auto* page = new QWidget;
    m_wellFrame = Named(new QGroupBox(QStringLiteral("Wells"), page), QStringLiteral("Fr_well"));
    m_wellFrame->setGeometry(8, 8, 220, 380);
    m_curves = Named(new QListWidget(m_wellFrame), QStringLiteral("Lst_curve"));
    m_curves->setGeometry(8, 22, 204, 300);
    // Selection and current row are two different things here: the selected rows are the curves
    // `Apply` passes on as selected, the current row is the one whose style and limits are shown.
    m_curves->setSelectionMode(QAbstractItemView::MultiSelection);
    m_curves->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both signals are needed: this one reports a change of the current row, also by keyboard, the
    // next one a click on the row that is already current.
    connect(m_curves, &QListWidget::currentRowChanged, this, &F_podbor::Lst_curve_Click);
    connect(m_curves, &QListWidget::itemClicked, this, &F_podbor::Lst_curve_Click);
    connect(m_curves, &QListWidget::customContextMenuRequested, this,
        [this] { ListSelectPopup(m_curves); });
    m_distLabel
        = Named(new QLabel(QStringLiteral("Distance, m:"), m_wellFrame), QStringLiteral("L_dist"));
    m_distLabel->setGeometry(8, 330, 90, 20);
    m_dist = Named(new QLineEdit(m_wellFrame), QStringLiteral("T_dist"));
    m_dist->setGeometry(8, 350, 204, 22);
    // Starts locked; `Load` unlocks it for a test whose `WellCountKind` is "Single", the only kind
    // `T_dist_LostFocus` accepts.
    m_dist->setReadOnly(true);
    m_leave.insert(m_dist, [this] { T_dist_LostFocus(); });

    auto* line = Named(new QGroupBox(QStringLiteral("Line"), page), QStringLiteral("Fr_line"));
    line->setGeometry(240, 8, 320, 70);
    Named(new QLabel(QStringLiteral("Width:"), line), QStringLiteral("L_w"))
        ->setGeometry(8, 30, 60, 20);
    m_lw = Named(new QLineEdit(QStringLiteral("2"), line), QStringLiteral("T_Lw"));
    m_lw->setGeometry(70, 28, 50, 22);
    m_leave.insert(m_lw, [this] { T_Lw_LostFocus(); });
    m_upDnLw = new UpDown(m_lw, QStringLiteral("UpDn_Lw"), 1, MaxCurveWidth, 1, line);
    m_upDnLw->setGeometry(122, 28, 18, 22);
    // Stepping the width does not take the focus from the box, so the step runs the leave action
    // itself to bring the new width into `m_curveWidth`.
    connect(m_upDnLw, &UpDown::Stepped, this, &F_podbor::UpDn_Lw_Change);
    Named(new QLabel(QStringLiteral("Color:"), line), QStringLiteral("L_c"))
        ->setGeometry(170, 30, 60, 20);
    m_lcol = Named(new QPushButton(line), QStringLiteral("C_lcol"));
    m_lcol->setGeometry(232, 28, 40, 22);
    // The button's background is where the line color is kept: `LoadCurveStyles` and `Apply` read
    // it back from there.
    platform::SetBackColor(m_lcol, platform::ColorFromValue(DesignLineColor));
    connect(m_lcol, &QPushButton::clicked, this, &F_podbor::C_lcol_Click);

    m_limitFrame = Named(new QGroupBox(QStringLiteral("Limits"), page), QStringLiteral("Fr_limit"));
    m_limitFrame->setGeometry(240, 90, 320, 100);
    for (int i = 0; i < 2; ++i) {
        m_limits[i] = Named(new QLineEdit(m_limitFrame), Indexed("T_limit", i));
        // The index decides everything about a limit: 0 is the start at y 24, 1 the finish at y
        // 56, and the same index picks the array in `T_limit_LostFocus`.
        m_limits[i]->setGeometry(8, 24 + 32 * i, 120, 22);
        m_leave.insert(m_limits[i], [this, i] { T_limit_LostFocus(i); });
        auto* pick = Named(
            new QPushButton(
                i == 0 ? QStringLiteral("Start...") : QStringLiteral("Finish..."), m_limitFrame),
            Indexed("C_limit", i));
        pick->setGeometry(136, 24 + 32 * i, 80, 24);
        connect(pick, &QPushButton::clicked, this, [this, i] { C_limit_Click(i); });
    }
    auto* def = Named(
        new QPushButton(QStringLiteral("Default"), m_limitFrame), QStringLiteral("C_Default"));
    def->setGeometry(224, 24, 86, 24);
    connect(def, &QPushButton::clicked, this, &F_podbor::C_Default_Click);
    return page;
}

QWidget* F_podbor::BuildOptionsTab()
{
    auto* page = new QWidget;
    auto* moench
        = Named(new QGroupBox(QStringLiteral("Numerical inversion parameters (Moench)"), page),
            QStringLiteral("Fr_Moench"));
    moench->setGeometry(8, 8, 560, 190);
    // Placeholders until `ShowMoenchParams` writes the session's values over them during `Load`.
    const char* designTexts[5] = { "1e-6", "1e-9", "1e-7", "3000", "8" };
    for (int i = 0; i < 5; ++i) {
        Named(new QLabel(QString::fromLatin1(MoenchLabels[i]), moench), Indexed("L_Moench", i))
            ->setGeometry(8, 24 + 30 * i, 200, 20);
        m_moench[i] = Named(
            new QLineEdit(QString::fromLatin1(designTexts[i]), moench), Indexed("T_Moench", i));
        m_moench[i]->setGeometry(210, 22 + 30 * i, 100, 22);
        m_leave.insert(m_moench[i], [this, i] { T_Moench_LostFocus(i); });
    }
    auto* defMoench = Named(
        new QPushButton(QStringLiteral("Default"), moench), QStringLiteral("C_defaultMoench"));
    defMoench->setGeometry(330, 22, 100, 24);
    connect(defMoench, &QPushButton::clicked, this, &F_podbor::C_defaultMoench_Click);

    auto* point = Named(new QGroupBox(QStringLiteral("Points"), page), QStringLiteral("Fr_point"));
    point->setGeometry(8, 206, 270, 70);
    auto* psizeLabel = Named(new QLabel(QStringLiteral("Size:"), point), QStringLiteral("L_psize"));
    psizeLabel->setGeometry(8, 30, 50, 20);
    m_psize = Named(new QLineEdit(QStringLiteral("10"), point), QStringLiteral("T_psize"));
    m_psize->setGeometry(60, 28, 50, 22);
    // Leaving this box only tidies its text. Nothing is stored; `Apply` reads the size from the
    // box itself.
    m_leave.insert(m_psize, [this] {
        m_psize->setText(QString::fromStdString(PointSizeText(m_psize->text().toStdString())));
    });
    auto* upDnPsize
        = new UpDown(m_psize, QStringLiteral("UpDn_psize"), MinPointSize, MaxPointSize, 1, point);
    upDnPsize->setGeometry(112, 28, 18, 22);
    auto* pcolLabel = Named(new QLabel(QStringLiteral("Color:"), point), QStringLiteral("L_pcol"));
    pcolLabel->setGeometry(150, 30, 50, 20);
    m_pcol = Named(new QPushButton(point), QStringLiteral("C_pcol"));
    m_pcol->setGeometry(204, 28, 40, 22);
    platform::SetBackColor(m_pcol, platform::ColorFromValue(0));
    connect(m_pcol, &QPushButton::clicked, this, &F_podbor::C_pcol_Click);
    // Has to be filled before the radio button is ticked at the end of the "Draw" group, since
    // that tick already enables or disables this list.
    m_pointSettings = { point, psizeLabel, m_psize, upDnPsize, pcolLabel, m_pcol };

    auto* draw = Named(new QGroupBox(QStringLiteral("Draw"), page), QStringLiteral("Fr_draw"));
    draw->setGeometry(290, 206, 278, 100);
    Named(new QLabel(QStringLiteral("Frequency"), draw), QStringLiteral("L_FreqPlot"))
        ->setGeometry(8, 26, 80, 20);
    m_freq = Named(new QLineEdit(QStringLiteral("50"), draw), QStringLiteral("T_FreqPlot"));
    m_freq->setGeometry(90, 24, 60, 22);
    m_leave.insert(m_freq, [this] { T_FreqPlot_LostFocus(); });
    // Not kept in a member: `Apply` finds the box by its object name, as `FinishRun` does with the
    // two save boxes below.
    Named(new QCheckBox(QStringLiteral("Redraw"), draw), QStringLiteral("Ch_redraw"))
        ->setGeometry(160, 24, 110, 22);
    for (int i = 0; i < 2; ++i) {
        m_draw[i] = Named(
            new QRadioButton(i == 0 ? QStringLiteral("Line") : QStringLiteral("Point"), draw),
            Indexed("Op_draw", i));
        m_draw[i]->setGeometry(8 + 100 * i, 60, 90, 22);
        // A change of choice toggles both buttons, one off and one on; only the one switched on
        // acts, so the handler runs once.
        connect(m_draw[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Op_draw_Click(i);
        });
    }
    // Connected already, so this tick runs `Op_draw_Click(0)` at once and the point settings start
    // disabled.
    m_draw[0]->setChecked(true);

    auto* save = Named(new QGroupBox(QStringLiteral("Save"), page), QStringLiteral("Fr_save"));
    save->setGeometry(8, 314, 400, 70);
    auto* saveButton
        = Named(new QPushButton(QStringLiteral("Save..."), save), QStringLiteral("C_Save"));
    saveButton->setGeometry(8, 28, 90, 24);
    connect(saveButton, &QPushButton::clicked, this, &F_podbor::C_Save_Click);
    Named(new QCheckBox(QStringLiteral("Observation data"), save), QStringLiteral("Ch_obs"))
        ->setGeometry(110, 20, 280, 20);
    Named(new QCheckBox(QStringLiteral("Calculation data"), save), QStringLiteral("Ch_calc"))
        ->setGeometry(110, 42, 280, 20);
    auto* correct = Named(
        new QPushButton(QStringLiteral("Data correction..."), page), QStringLiteral("C_correct"));
    correct->setGeometry(420, 320, 140, 56);
    connect(correct, &QPushButton::clicked, this, &F_podbor::C_correct_Click);
    return page;
}

void F_podbor::SetRussianCaptions()
{
    // Pairs object names with Russian texts. It works one way: nothing puts the English captions
    // back, so it is applied once per dialog. The captions of the parameter rows are not here, as
    // they come from `m_panel`.
    struct Caption
    {
        const char* Name;
        const char* Russian;
    };
    const Caption captions[] = { { "C_cncl", "Отмена" }, { "C_apply", "Применить" },
        { "C_help", "Справка..." }, { "C_calcB", "Пересчет..." }, { "C_ucode", "из UCODE" },
        { "C_clear", "Очистить" }, { "C_Save", "Сохранить..." }, { "L_method", "Решатель:" },
        { "Ch_isotrop", "Изотропный пласт" }, { "Ch_leakage", "Использовать параметр перетекания" },
        { "Ch_PiezomDelay", "Включить емкость пьезометра" }, { "Ch_skin", "Скин" },
        { "Ch_skinFr", "Скин" }, { "Ch_Drainage", "Дренаж" }, { "C_DrainageParam", "Параметры..." },
        { "Ch_CorrectDD", "Скорректированное понижение" }, { "Fr_well", "Скважины" },
        { "Fr_limit", "Ограничение" }, { "C_limit(0)", "Старт..." }, { "C_limit(1)", "Финиш..." },
        { "C_Default", "По умолчанию" }, { "C_defaultMoench", "По умолчанию" },
        { "Fr_line", "Линия" }, { "L_w", "Толщина:" }, { "L_c", "Цвет:" }, { "L_pcol", "Цвет:" },
        { "L_dist", "Расстояние, м:" }, { "L_FreqPlot", "Частота" }, { "Fr_draw", "Рисовать" },
        { "Op_draw(0)", "Линии" }, { "Op_draw(1)", "Точки" }, { "Fr_point", "Точки" },
        { "L_psize", "Размер:" }, { "Fr_save", "Сохранить" }, { "Ch_obs", "Фактические данные" },
        { "Ch_calc", "Расчетные данные" }, { "Ch_redraw", "Перерисовка" },
        { "Fr_Moench", "Численные параметры (решения Менча)" },
        { "C_correct", "Корректи-\r\nровка\r\nданных..." } };
    for (const Caption& c : captions) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(c.Name));
        const QString text = QString::fromUtf8(c.Russian);
        SetControlCaption(w, text);
    }
    // The tab titles are not widgets with names of their own, so they are set by position and must
    // follow the order in which `Build` added the tabs.
    m_tabs->setTabText(0, QStringLiteral("Параметры"));
    m_tabs->setTabText(1, QStringLiteral("Вид"));
    m_tabs->setTabText(2, QStringLiteral("Опции"));
}

// ---------------------------------------------------------------------------------------------
// Loading and closing

void F_podbor::Load()
{
    // The order of the steps matters. The lists come first, as choosing a solver and laying out
    // the panel may change flags and texts; the parameter texts follow, then the styles, which
    // need the filled curve list; the option boxes come last.
    Session& s = AppS();
    // The zone list and the solver list both save the observation zone as they are filled, and
    // the panel's layout saves its option flags: a program folder that cannot be written is told
    // once, and the dialog still opens whole.
    const LoadingReportsEachFailureOnce reportOnce(this);
    // A window manager reads the title as the window is mapped and may keep it: it is in the
    // language of the moment before the dialog shows.
    if (!s.IsEnglish)
        setWindowTitle(QStringLiteral("Подбор параметров"));
    OpenModalForm(this);
    // Takes the place of the English panel from the constructor, before any step that changes or
    // shows it.
    m_panel = LoadPanel(s.IsEnglish);
    if (!s.IsEnglish)
        SetRussianCaptions();
    FillZoneList();
    m_tabs->setCurrentIndex(0);
    if (!UcodeResultExists())
        findChild<QWidget*>(QStringLiteral("C_ucode"))->setEnabled(false);
    // The commands whose windows are not there stay disabled.
    const std::pair<const char*, bool> hooked[]
        = { { "C_calcB", bool(m_links.ShowCalcB) }, { "C_correct", bool(m_links.ShowCorrect) },
              { "C_Matching", bool(m_links.ShowUcode) }, { "C_ucode", bool(m_links.FromUcode) } };
    for (const auto& [name, on] : hooked)
        if (!on)
            findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);

    FillMatchList();
    // Must come before `LoadCurveStyles`, which sizes its arrays by the number of rows.
    LayoutParamPanel();
    FillSolverList();
    // The parameter texts from the shared parameters (an isotropic layout has set kz to T).
    for (int r = 0; r < RowCount; ++r)
        m_panel.Rows[r].Text = ValueText(Member(s.Params, static_cast<Row>(r)));
    // With an isotropic aquifer the vertical value is shown equal to the horizontal one, whatever
    // the shared parameters hold for it.
    if (m_panel.Options[Isotrop].Visible && s.Flags.Isotropic && m_panel.Rows[kz].Visible)
        m_panel.Rows[kz].Text = m_panel.Rows[km].Text;
    ApplyPanel();
    ShowMoenchParams();
    LoadCurveStyles();
    for (int i = 0; i < m_curves->count(); ++i)
        m_curves->item(i)->setSelected(true);
    // `NoUpdate` moves the current row without touching the selection made just above. The move
    // still raises `currentRowChanged`, so the first curve's properties are shown; its style must
    // be loaded by then.
    if (m_curves->count() > 0)
        m_curves->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_saveFilePath.clear();

    // Signals are not blocked for these four: a flag that is on ticks an unticked box and so runs
    // that box's handler, while a flag that is off changes nothing.
    m_piezomDelay->setChecked(s.Flags.PiezometerDelay);
    m_skin->setChecked(s.Flags.WellSkin);
    m_skinFr->setChecked(s.Flags.FractureSkin);
    m_drainage->setChecked(s.Flags.Drainage);
    // Set by hand because the handler, which also does this, runs only when the tick changes.
    m_drainageParam->setEnabled(s.Flags.Drainage);
    m_dist->setReadOnly(s.Test.WellCountKind != "Single");
    if (KindOf(s.Analysis.PlotName).Kind == PlotKind::S_Well) {
        m_limitFrame->setEnabled(false);
        for (QLineEdit* box : m_limits)
            box->clear();
    }
}

void F_podbor::FillZoneList()
{
    // Offers the observation zones of the current scheme and brings the saved zone into their
    // range.
    Session& s = AppS();
    const auto items = ZoneItems(s.Analysis.SchemeKey, s.IsEnglish);
    {
        const QSignalBlocker block(m_zones);
        m_zones->clear();
        for (const std::string& item : items)
            m_zones->addItem(QString::fromStdString(item));
    }
    // The saved zone may come from a scheme with more zones. With three items the indexes 0 to 2
    // stand; a saved 3 falls back to 0.
    if (s.Flags.ObservationZone > items.size() - 1)
        s.Flags.ObservationZone = 0;
    {
        const QSignalBlocker block(m_zones);
        m_zones->setCurrentIndex(s.Flags.ObservationZone);
    }
    // The list's `activated` signal is raised by a user's choice, not by `setCurrentIndex`, so the
    // handler has to be called here.
    Cmb_Multi_Click();
}

// Refills the solver list first, which settles the scheme variant that the name is taken from,
// then hands the name back through `name`. A `flag` of 1 also closes the dialog, or stops a run
// that is going on.
void F_podbor::DefSolver(std::string& name, int flag)
{
    FillSolverList();
    name = quelmora::DefSolver(AppS());
    if (flag == 1)
        C_cncl_Click();
}

void F_podbor::closeEvent(QCloseEvent* event)
{
    Unload();
    QWidget::closeEvent(event);
}

// The one place where the dialog lets go of everything outside it: the run, the drainage window,
// the main window and the focus.
void F_podbor::Unload()
{
    if (m_unloaded)
        return;
    // Set before the run is stopped: with `m_closeAfterRun` set, `StopApply` ends in
    // `C_cncl_Click`, which closes the dialog and can lead back here.
    m_unloaded = true;
    if (m_run)
        StopApply();
    F_unsatur::UnloadCurrent();
    ReleaseMainWindow(this);
    if (m_links.FocusPlot)
        m_links.FocusPlot();
}

void F_podbor::C_cncl_Click()
{
    // During a run Cancel stops it, as Esc does; the dialog stays for the next Apply.
    if (m_run) {
        StopApply();
        return;
    }
    // `EndApply` can use this function to close the dialog because the run has been reset by then
    // and the branch above is passed over.
    F_unsatur::UnloadCurrent();
    CloseModalForm(this);
}

// ---------------------------------------------------------------------------------------------
// Curve list and styles

bool F_podbor::WellList() const { return !TimeListKind(KindOf(AppS().Analysis.PlotName).Kind); }

void F_podbor::FillMatchList()
{
    // Lists the wells or, for plots drawn over another variable than time, the times. Only items
    // marked as shown are listed.
    const Session& s = AppS();
    const TestData& t = s.Test;
    if (WellList()) {
        FillCurveList(m_curves, t.ObsNames, t.ObsNamesShown, t.ObsCount);
        m_wellFrame->setTitle(s.IsEnglish ? QStringLiteral("Wells") : QStringLiteral("Скважины"));
    } else {
        m_curves->clear();
        for (int j = 1; j <= t.TimeCount; ++j) {
            // A time is hidden when its shown value differs from its real one.
            if (t.TimesShown(j) != t.Times(j))
                continue;
            auto* item
                = new QListWidgetItem(QString::fromStdString(ValueText(t.Times(j))), m_curves);
            // Hidden times make row and time number differ: with the second of three times hidden,
            // the second row stands for time 3. The 1-based number is therefore kept with the
            // item, and `Apply` reads it from there.
            item->setData(Qt::UserRole, j);
        }
        m_wellFrame->setTitle(s.IsEnglish ? QStringLiteral("Time") : QStringLiteral("Время"));
    }
    m_distLabel->setVisible(WellList());
    m_dist->setVisible(WellList());
}

void F_podbor::SetDefaultLimits()
{
    // Without a plot to ask, the range is 0 to 1.
    const auto [xmin, xmax] = m_links.XRange ? m_links.XRange() : std::pair { 0.0f, 1.0f };
    // Whether limits are shown in real units or as logarithms depends on the kind of plot and on
    // this axis setting, so every place that reads or writes a limit asks for both anew.
    const bool classic = m_links.AxisClassic && m_links.AxisClassic();
    const auto texts = DefaultLimitTexts(
        xmin, xmax, LimitsInRealUnits(KindOf(AppS().Analysis.PlotName).Kind, classic));
    m_limits[0]->setText(QString::fromStdString(texts.first));
    m_limits[1]->setText(QString::fromStdString(texts.second));
}

// Gives each row of the curve list a width, a color and limits. It reads the dialog's own controls
// as the defaults, so those must hold sensible values before the call, and it overwrites them at
// the end with the first row's style.
void F_podbor::LoadCurveStyles()
{
    const Session& s = AppS();
    m_freq->setText(QString::number(ReadFreqFile(s.Folders.AppFolder)));
    const int32_t lineColor = platform::ValueOfColor(platform::BackColor(m_lcol));
    const float lineWidth = static_cast<float>(text::TypedNumber(m_lw->text().toStdString()));
    // A test folder that cannot be written is reported; the curves keep the dialog's style.
    if (!s.Folders.TestFolder.empty())
        WrittenOrReported(
            [&] {
                EnsureCurveFile(
                    s.Folders.TestFolder, s.Test.ObsCount, m_lw->text().toStdString(), lineColor);
            },
            this);
    // The arrays count from 1 and the list from 0: entry k belongs to item k - 1 everywhere.
    const int n = m_curves->count();
    m_curveWidth.Redim(n);
    m_curveColor.Redim(n);
    m_curveStart.Redim(n);
    m_curveFinish.Redim(n);
    SetDefaultLimits();
    const float start = static_cast<float>(text::TypedNumber(m_limits[0]->text().toStdString()));
    const float finish = static_cast<float>(text::TypedNumber(m_limits[1]->text().toStdString()));
    std::vector<std::optional<CurveStyleLine>> styles;
    if (WellList() && !s.Folders.TestFolder.empty())
        styles = ReadCurveFile(s.Folders.TestFolder, s.Test.ObsCount);
    // Each row starts with the dialog's style and the default limits; for wells, a stored style
    // then replaces width and color. The limits are not stored and start from the defaults at
    // every opening.
    for (int k = 1; k <= n; ++k) {
        m_curveWidth(k) = lineWidth;
        m_curveColor(k) = lineColor;
        m_curveStart(k) = start;
        m_curveFinish(k) = finish;
        if (!WellList())
            continue;
        // The stored styles are ordered by well number, not by row: a row that stands for well 3
        // takes `styles[2]`. A well without a readable entry keeps the defaults.
        const int well = m_curves->item(k - 1)->data(Qt::UserRole).toInt();
        if (well >= 1 && well <= static_cast<int>(styles.size()) && styles[well - 1]) {
            m_curveWidth(k) = styles[well - 1]->Width;
            m_curveColor(k) = styles[well - 1]->Color;
        }
    }
    // Shows the style of the first row, which `Load` then makes current. With an empty list the
    // controls stay as they were.
    if (n > 0) {
        m_lw->setText(QString::fromStdString(ValueText(m_curveWidth(1))));
        platform::SetBackColor(m_lcol, platform::ColorFromValue(m_curveColor(1)));
    }
}

void F_podbor::ShowCurveProps()
{
    // With no current row this is 0, and the check below leaves the controls alone.
    const int k = m_curves->currentRow() + 1;
    if (k < 1 || k > m_curveWidth.Upper())
        return;
    m_limits[0]->setText(QString::fromStdString(ValueText(m_curveStart(k))));
    m_limits[1]->setText(QString::fromStdString(ValueText(m_curveFinish(k))));
    m_lw->setText(QString::fromStdString(ValueText(m_curveWidth(k))));
    platform::SetBackColor(m_lcol, platform::ColorFromValue(m_curveColor(k)));
    const TestData& t = AppS().Test;
    std::string dist;
    // One distance per pumping well to the current well, parted by " /  ": two pumping wells give
    // two numbers with one separator between them. For a list of times the text stays empty.
    if (WellList()) {
        const std::string name = m_curves->currentItem()->text().toStdString();
        for (int i = 1; i <= t.PumpCount; ++i)
            for (int j = 1; j <= t.ObsCount; ++j)
                if (t.ObsNamesShown(j) == t.ObsNames(j) && t.ObsNames(j) == name)
                    dist += ValueText(t.Distances(i, j)) + (i < t.PumpCount ? " /  " : "");
    }
    m_dist->setText(QString::fromStdString(dist));
}

// Writes what `Apply` needs on disk. Parameters, inversion values and frequency are written for
// every kind of plot, curve styles only when the list holds wells and the test has a folder.
void F_podbor::SaveCurveSettings()
{
    Session& s = AppS();
    SaveParams(s);
    WriteMoenchFile(s.Folders.AppFolder, s.Solver);
    WriteFreqFile(s.Folders.AppFolder, m_freq->text().toStdString());
    if (!WellList() || s.Folders.TestFolder.empty())
        return;
    // A negative count would turn into an enormous size when cast, so it is raised to 0 first.
    std::vector<bool> shown(static_cast<size_t>(std::max<int>(s.Test.ObsCount, 0)));
    for (int i = 1; i <= s.Test.ObsCount; ++i)
        shown[static_cast<size_t>(i - 1)] = s.Test.ObsNamesShown(i) == s.Test.ObsNames(i);
    // There is one style per list row but one `shown` entry per observation well, so both go to
    // the curve file: hidden wells have no row and no style here.
    std::vector<CurveStyleLine> styles;
    for (int k = 1; k <= m_curveWidth.Upper(); ++k)
        styles.push_back({ m_curveWidth(k), m_curveColor(k) });
    UpdateCurveFile(s.Folders.TestFolder, shown, styles);
}

// False means a file could not be written and the user has been told; `Apply` then does not start.
bool F_podbor::SaveCurveSettingsOrReport()
{
    return WrittenOrReported([this] { SaveCurveSettings(); }, this);
}

void F_podbor::ShowMoenchParams()
{
    for (int i = 0; i < 5; ++i)
        m_moench[i]->setText(
            QString::fromStdString(ValueText(AppS().Solver.Values[static_cast<size_t>(i)])));
}

// ---------------------------------------------------------------------------------------------
// Solver list and panel

void F_podbor::FillSolverList()
{
    // Offers the solvers that fit the scheme, the boundary position and the plot, then acts as if
    // the one in use had been chosen.
    Session& s = AppS();
    const AnalysisSelection& an = s.Analysis;
    const auto list = OfferedSolvers(an.SchemeKey, an.BoundaryPosition, KindOf(an.PlotName).Kind);
    m_variants.clear();
    {
        const QSignalBlocker block(m_solvers);
        m_solvers->clear();
        for (const SolverEntry& e : list) {
            m_solvers->addItem(Q(e.Name(s.IsEnglish)));
            // Kept parallel to the list: position i in the box is the variant `m_variants[i]`,
            // because variant numbers need not run from 0 without gaps.
            m_variants.push_back(e.Variant);
        }
    }
    if (list.empty()) {
        m_solvers->setVisible(false);
        m_method->setVisible(false);
        // Recorded in the panel too, or the next `ApplyPanel` would show the label again.
        m_panel.MethodLabelVisible = false;
        s.Analysis.SchemeVariant = 0;
        return;
    }
    {
        const QSignalBlocker block(m_solvers);
        m_solvers->setCurrentIndex(PositionOfVariant(list, an.SchemeVariant));
    }
    // Filling the list by code does not raise `activated`, so the choice is carried out by a
    // direct call.
    Cmb_method_Click();
}

// Applies the chosen solver to the panel and the session. The rule may settle on another position
// or zone than the one picked, so both lists are set from its answer at the end.
void F_podbor::Cmb_method_Click()
{
    SyncBoxTexts();
    SolverChoice choice;
    if (!OptionCommand([&] {
            choice = SolverChosen(
                m_panel, AppS(), m_variants, m_solvers->currentIndex(), m_zones->currentIndex());
        })) {
        const QSignalBlocker block(m_solvers);
        // The session is back at the old variant by now, so the box is returned to the position of
        // that variant, if the list holds it.
        const auto at
            = std::find(m_variants.begin(), m_variants.end(), AppS().Analysis.SchemeVariant);
        if (at != m_variants.end())
            m_solvers->setCurrentIndex(static_cast<int>(at - m_variants.begin()));
        return;
    }
    ApplyPanel();
    const QSignalBlocker blockSolvers(m_solvers);
    const QSignalBlocker blockZones(m_zones);
    m_solvers->setCurrentIndex(choice.Position);
    m_zones->setCurrentIndex(choice.ZoneIndex);
}

void F_podbor::Cmb_Multi_Click()
{
    // Starts from the zone in force, and the rule answers with the index to show, which may differ
    // from the one picked.
    int index = AppS().Flags.ObservationZone;
    if (!OptionCommand([&] { index = ZoneChosen(AppS(), m_zones->currentIndex()); }))
        return;
    const QSignalBlocker block(m_zones);
    m_zones->setCurrentIndex(index);
}

void F_podbor::LayoutParamPanel()
{
    // The pattern of all layout changes: read the boxes into the panel, let the rule change the
    // panel, show the panel. Without the first step the last would put old texts over what was
    // just typed.
    SyncBoxTexts();
    matching::LayoutParamPanel(m_panel, AppS());
    ApplyPanel();
}

// Copies box to panel; `ApplyPanel` goes the other way. It takes the raw text, checked or not.
void F_podbor::SyncBoxTexts()
{
    for (int r = 0; r < RowCount; ++r)
        m_panel.Rows[r].Text = m_boxes[r]->text().toStdString();
}

// Makes the controls match `m_panel` and changes neither the panel nor the session, so it can be
// called again at any time.
void F_podbor::ApplyPanel()
{
    for (int r = 0; r < RowCount; ++r) {
        const RowState& row = m_panel.Rows[r];
        m_labels[r]->setText(QString::fromStdString(row.Caption));
        // Each caption stands level with its box (the designed label top lay a third of a row
        // below the box's, which puts the text of a label of this height under it).
        m_boxes[r]->move(BoxLeft, Px(row.BoxTop));
        // Centers the label on its box. At the sizes given when built, a box of 19 and a label of
        // 20, the offset is -1 / 2, which is 0 in whole numbers, so both tops coincide.
        m_labels[r]->move(
            LabelLeft, m_boxes[r]->y() + (m_boxes[r]->height() - m_labels[r]->height()) / 2);
        m_labels[r]->setVisible(row.Visible);
        m_boxes[r]->setVisible(row.Visible);
        m_labels[r]->setEnabled(row.Enabled);
        m_boxes[r]->setEnabled(row.Enabled);
        const QString text = QString::fromStdString(row.Text);
        if (m_boxes[r]->text() != text) {
            // Without the block, writing km here would run `T_km_Change` and change the panel
            // while it is being shown.
            const QSignalBlocker block(m_boxes[r]);
            m_boxes[r]->setText(text);
        }
    }
    for (int o = 0; o < OptionCount; ++o) {
        m_options[o]->setVisible(m_panel.Options[o].Visible);
        // Only the top comes from the layout; the left edge stays as set when the tab was built.
        m_options[o]->move(m_options[o]->x(), Px(m_panel.Options[o].Top));
    }
    {
        // These two boxes are only being shown their state. Unblocked, a changed tick would start
        // its handler, which runs the rule again and may come back here.
        const QSignalBlocker a(m_isotrop);
        const QSignalBlocker b(m_correctDD);
        m_isotrop->setChecked(m_panel.IsotropValue);
        m_correctDD->setChecked(m_panel.CorrectDDValue);
    }
    m_frame->resize(m_frame->width(), Px(m_panel.FrameHeight));
    m_method->setVisible(m_panel.MethodLabelVisible);
    m_ld->setText(QString::fromStdString(m_panel.LD));
    // The rows were placed anew: their captions may need the room they were given at opening.
    if (isVisible())
        FitToTexts(this);
}

// ---------------------------------------------------------------------------------------------
// Option flags

bool F_podbor::OptionCommand(const std::function<void()>& command)
{
    // Runs a command that changes settings and saves them, as a whole or not at all. The flags,
    // the analysis choice, the parameters and the panel are copied first; if the write fails and
    // is reported, all four return and the controls are set to match. Changes made before the call
    // are part of the copies and are not undone.
    Session& s = AppS();
    const SolutionFlags flags = s.Flags;
    const AnalysisSelection analysis = s.Analysis;
    const AquiferParams params = s.Params;
    const PanelState panel = m_panel;
    if (WrittenOrReported(command, this))
        return true;
    s.Flags = flags;
    s.Analysis = analysis;
    s.Params = params;
    m_panel = panel;
    const std::pair<QCheckBox*, bool> boxes[] = { { m_skin, flags.WellSkin },
        { m_skinFr, flags.FractureSkin }, { m_drainage, flags.Drainage } };
    for (const auto& [box, value] : boxes) {
        // Blocked, or putting the tick back would start the same command again.
        const QSignalBlocker block(box);
        box->setChecked(value);
    }
    {
        const QSignalBlocker block(m_zones);
        // The zone in force may lie beyond a list that has since been filled with fewer items; the
        // index is then left alone.
        if (flags.ObservationZone < m_zones->count())
            m_zones->setCurrentIndex(flags.ObservationZone);
    }
    // Also puts back the isotropic and corrected-drawdown ticks, which is why they are absent from
    // the table above.
    ApplyPanel();
    return false;
}

void F_podbor::Ch_isotrop_Click()
{
    SyncBoxTexts();
    OptionCommand([this] {
        // Set inside the command, after the panel was copied, so that a failed write brings back
        // the old value. Set before the call, the new value would be in the copy and survive the
        // failure.
        m_panel.IsotropValue = m_isotrop->isChecked();
        matching::Ch_isotrop_Click(m_panel, AppS());
    });
    ApplyPanel();
}

void F_podbor::Ch_CorrectDD_Click()
{
    OptionCommand([this] {
        // Inside the command for the same reason as the isotropic value: the panel's copy must
        // still hold the old tick.
        m_panel.CorrectDDValue = m_correctDD->isChecked();
        matching::Ch_CorrectDD_Click(m_panel, AppS());
    });
}

void F_podbor::Ch_skin_Click()
{
    SyncBoxTexts();
    // On failure `OptionCommand` has already shown the restored panel, so only success needs
    // `ApplyPanel` here.
    if (OptionCommand([this] { matching::Ch_skin_Click(m_panel, AppS(), m_skin->isChecked()); }))
        ApplyPanel();
}

void F_podbor::Ch_skinFr_Click()
{
    SyncBoxTexts();
    if (OptionCommand(
            [this] { matching::Ch_skinFr_Click(m_panel, AppS(), m_skinFr->isChecked()); }))
        ApplyPanel();
}

void F_podbor::Ch_Drainage_Click()
{
    OptionCommand([this] { matching::Ch_Drainage_Click(AppS(), m_drainage->isChecked()); });
    // Goes by the flag and not by the tick asked for, so it is also right after a command that was
    // undone.
    m_drainageParam->setEnabled(AppS().Flags.Drainage);
}

// Changes the flag in memory without saving, so there is no failed write to undo.
void F_podbor::Ch_PiezomDelay_Click() { AppS().Flags.PiezometerDelay = m_piezomDelay->isChecked(); }

// ---------------------------------------------------------------------------------------------
// Fields

bool F_podbor::eventFilter(QObject* watched, QEvent* event)
{
    // Runs the leave action of the box that lost the focus, then lets the event go on. Focus is
    // also lost when another window becomes active, so a leave action may run several times on
    // unchanged text and must bear that.
    if (event->type() == QEvent::FocusOut) {
        const auto it = m_leave.constFind(watched);
        if (it != m_leave.constEnd())
            (*it)();
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on each keystroke in km. The rule decides whether kz follows; only the kz box is written,
// so the change cannot start this function again.
void F_podbor::T_km_Change()
{
    m_panel.Rows[km].Text = m_boxes[km]->text().toStdString();
    KmTextChanged(m_panel, AppS());
    const QString kzText = QString::fromStdString(m_panel.Rows[kz].Text);
    if (m_boxes[kz]->text() != kzText)
        m_boxes[kz]->setText(kzText);
}

// All the boxes are read, as the rule gets the whole panel, but only the box that was left is
// rewritten. The write is not blocked, so a corrected km text still passes through `T_km_Change`
// to kz.
void F_podbor::ParamBox_LostFocus(Row row)
{
    SyncBoxTexts();
    matching::ParamBoxLeft(m_panel, AppS(), row);
    const QString text = QString::fromStdString(m_panel.Rows[row].Text);
    if (m_boxes[row]->text() != text)
        m_boxes[row]->setText(text);
}

void F_podbor::T_Moench_LostFocus(int index)
{
    const std::string text = MoenchText(index, m_moench[index]->text().toStdString());
    m_moench[index]->setText(QString::fromStdString(text));
    // Taken from the corrected text and not from what was typed, so box and session hold the same
    // number.
    AppS().Solver.Values[static_cast<size_t>(index)] = text::TypedNumber(text);
}

void F_podbor::T_FreqPlot_LostFocus()
{
    m_freq->setText(QString::fromStdString(FreqPlotText(m_freq->text().toStdString())));
}

void F_podbor::T_limit_LostFocus(int index)
{
    if (index < 0 || index > 1)
        return;
    // Decides how the typed limit is checked: as a real value or as the logarithm the axis shows.
    const bool classic = m_links.AxisClassic && m_links.AxisClassic();
    const bool real = LimitsInRealUnits(KindOf(AppS().Analysis.PlotName).Kind, classic);
    QLineEdit* box = m_limits[index];
    box->setText(QString::fromStdString(LimitText(box->text().toStdString(), real)));
    // The helper fills any array of per-curve values from a box, so it serves the limits as well
    // as the width.
    ApplyCurveWidth(this, box, index == 0 ? m_curveStart : m_curveFinish);
}

void F_podbor::T_Lw_LostFocus()
{
    // The text is corrected first, so the array receives a width that has been through the check.
    m_lw->setText(QString::fromStdString(LineWidthText(m_lw->text().toStdString())));
    ApplyCurveWidth(this, m_lw, m_curveWidth);
}

void F_podbor::UpDn_Lw_Change() { T_Lw_LostFocus(); }

void F_podbor::T_dist_LostFocus()
{
    // Lets the distance of the current well be typed in, for a single pumping test only; in other
    // tests the box may hold several distances in one text.
    TestData& t = AppS().Test;
    if (t.WellCountKind != "Single" || !m_curves->currentItem())
        return;
    // The box keeps what was typed, unchecked: a text without a leading number is a distance
    // of 0, and "12,5" is 12, as the typed numbers of the data table read.
    const float value = static_cast<float>(text::TypedNumber(m_dist->text().toStdString()));
    // A number beyond the range of a distance is no distance: the wells keep theirs.
    if (!std::isfinite(value))
        return;
    const std::string name = m_curves->currentItem()->text().toStdString();
    // The first index is the pumping well, as in `ShowCurveProps`, and only the first one is
    // written. Each shown observation well with the current name gets the distance.
    for (int i = 1; i <= t.ObsCount; ++i)
        if (t.ObsNamesShown(i) == t.ObsNames(i) && t.ObsNames(i) == name)
            t.Distances(1, i) = value;
}

void F_podbor::Lst_curve_Click() { ShowCurveProps(); }

void F_podbor::C_lcol_Click() { ChooseCurveColorByIndex(this, m_lcol, m_curveColor); }

// The color stays on the button alone; `Apply` takes it from there for curves drawn as points.
void F_podbor::C_pcol_Click() { ChooseColor(m_pcol); }

void F_podbor::Op_draw_Click(int index) { SetEnabledAll(index == 1, m_pointSettings); }

// ---------------------------------------------------------------------------------------------
// Apply: the theoretical curves

F_plot* F_podbor::Plot() const { return m_links.PlotWindow ? m_links.PlotWindow() : nullptr; }

// Switches the commands off for a run and back on after it. A command without a hook stays off in
// both cases. The "from UCODE" file is looked for each time, so that button can come alive after a
// run if the file has appeared since.
void F_podbor::SetRunButtonsEnabled(bool enabled)
{
    struct Command
    {
        const char* Name;
        bool Hooked;
    };
    // Cancel stays live through a run: it stops the run (C_cncl_Click).
    const Command commands[] = { { "C_calcB", static_cast<bool>(m_links.ShowCalcB) },
        { "C_ucode", m_links.FromUcode && UcodeResultExists() }, { "C_Save", true },
        { "C_clear", true }, { "C_OK", true }, { "C_apply", true }, { "C_help", true } };
    for (const Command& c : commands)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(c.Name)))
            b->setEnabled(enabled && c.Hooked);
}

// Returns false only when a file could not be written. True does not mean that a run has started:
// a check may have refused it, so callers look at `m_run` to tell.
bool F_podbor::Apply()
{
    if (m_run)
        return true;
    Session& s = AppS();
    if (!SaveCurveSettingsOrReport())
        return false;
    s.Analysis.MethodName = "Podbor";
    const ApplyCheck check = CheckApply(s);
    // A result that is neither `Run` nor `Message` ends the call without a word to the user.
    if (check.Result != ApplyCheck::Run) {
        if (check.Result == ApplyCheck::Message)
            platform::Services().Messages->Show(this, { check.English, check.Russian },
                { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
                s.IsEnglish);
        return true;
    }
    F_plot* plot = Plot();
    // Some settings can only be shown on the plot for a single well. The plot is switched and
    // rebuilt before its frame is read below, or the vertical range would be that of the old plot.
    if (NeedsSingleWellPlot(s)) {
        s.Analysis.PlotName = "s - lg(t)";
        if (m_links.EnableRunMenus)
            m_links.EnableRunMenus();
        if (plot) {
            plot->CreatePlot();
            plot->Plot();
            plot->CaptionGraf();
        }
    }
    // Taken once for the whole run: `KeepPoint` measures every point against this range. Without a
    // plot it is 0 to 1.
    m_minY = plot ? plot->Frame().Ymin : 0.0f;
    m_maxY = plot ? plot->Frame().Ymax : 1.0f;
    // A path left by `C_Save_Click` is what turns this call into a save, which writes that file
    // and draws nothing.
    m_saveMode = !m_saveFilePath.empty();
    if (findChild<QCheckBox*>(QStringLiteral("Ch_redraw"))->isChecked() && plot)
        plot->RedrawPlot();

    CurvePlanInput plan;
    plan.N = static_cast<int>(std::nearbyint(text::TypedNumber(m_freq->text().toStdString())));
    const bool classic = m_links.AxisClassic && m_links.AxisClassic();
    const bool real = LimitsInRealUnits(KindOf(s.Analysis.PlotName).Kind, classic);
    // Brings a limit to the units of the axis: where limits are typed in real units, 100 becomes
    // 2; otherwise it passes unchanged.
    const auto plotted = [real](float v) { return real ? funcspec::Lg(v) : v; };
    // The second bound keeps k inside the style arrays should the list have more rows than they
    // do.
    for (int k = 1; k <= m_curves->count() && k <= m_curveWidth.Upper(); ++k) {
        QListWidgetItem* item = m_curves->item(k - 1);
        const CurveItem c { item->data(Qt::UserRole).toInt(), plotted(m_curveStart(k)),
            plotted(m_curveFinish(k)), m_curveWidth(k), m_curveColor(k) };
        plan.Listed.push_back(c);
        if (item->isSelected())
            plan.Selected.push_back(c);
    }
    plot::GetDifferenceWells(s.Test, F_plot::PairsInverted, plan.PairFirst, plan.PairSecond);
    // The boxes as they stand now, for use where a curve has no list row to take its limits and
    // style from.
    plan.Fallback.Start
        = plotted(static_cast<float>(text::TypedNumber(m_limits[0]->text().toStdString())));
    plan.Fallback.Finish
        = plotted(static_cast<float>(text::TypedNumber(m_limits[1]->text().toStdString())));
    plan.Fallback.Width = static_cast<float>(text::TypedNumber(m_lw->text().toStdString()));
    plan.Fallback.Color = platform::ValueOfColor(platform::BackColor(m_lcol));
    std::vector<CurveJob> jobs = PlanCurves(s, plan);
    // This branch is drawn as separate points, so the width and color of the line give way to the
    // size and color of the point.
    if (BranchOf(s) == CurveBranch::WellByWell)
        for (CurveJob& job : jobs) {
            job.Width = static_cast<float>(text::TypedNumber(m_psize->text().toStdString()));
            job.Color = platform::ValueOfColor(platform::BackColor(m_pcol));
        }

    const std::string path = m_saveMode ? m_saveFilePath : s.Folders.AppFolder + "calc.tm";
    // The calculation file is opened for appending and so gathers the curves of several runs; a
    // file chosen for saving is started afresh.
    m_out.open(path, std::ios::binary | (m_saveMode ? std::ios::trunc : std::ios::app));
    if (!m_out) {
        platform::Services().Messages->Show(this,
            { "The file " + path + " could not be written", "Не удалось записать файл " + path },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            s.IsEnglish);
        // Forgotten, so that the next Apply is an ordinary one and not another try at saving.
        m_saveFilePath.clear();
        return false;
    }
    setCursor(Qt::WaitCursor);
    SetRunButtonsEnabled(false);
    // Everything `TakePoints` and `KeepPoint` rely on is set before the run is created below. The
    // two counters take their size here, as the jobs are moved away right after.
    m_stopRequested = false;
    m_job = 0;
    m_blockOpen = false;
    m_sinceRepaint.start();
    const bool ratio = BranchOf(s) == CurveBranch::Ratio;
    m_valued.assign(jobs.size(), 0);
    m_computed.assign(jobs.size(), 0);
    // The callback may come from a worker, so it touches no widget and only queues `TakePoints`
    // for the window's own thread. The exchange lets one call stand for many: while one is
    // waiting, further points queue nothing.
    m_run = std::make_unique<CurveRun>(s, std::move(jobs), [this] {
        if (!m_takePending.exchange(true))
            QMetaObject::invokeMethod(this, &F_podbor::TakePoints, Qt::QueuedConnection);
    });
    // The ratio's drawdowns are those of the recovery; the treatment stays so after the run.
    if (ratio)
        s.Test.Treatment = 1;
    return true;
}

void F_podbor::TakePoints()
{
    // Cleared before the points are taken, so one that arrives meanwhile queues a new call.
    // Cleared afterwards, its notice could be lost.
    m_takePending = false;
    // A call queued before a stop can arrive when the run is already gone.
    if (!m_run)
        return;
    for (const CurveResult& point : m_run->Take())
        KeepPoint(point);
    if (m_run->Finished())
        FinishRun();
    else
        RepaintPlot(false);
}

// Leaves the block of `job` open. If block 0 is open and the next point belongs to job 2, block 0
// is ended, block 1 is written with header and end but no points, and block 2 is opened. It moves
// forward only, so points have to come in the order of their jobs.
void F_podbor::BeginBlock(size_t job)
{
    // Blocks of curves without a point are written too, header and end.
    while (m_job < job || !m_blockOpen) {
        if (m_blockOpen) {
            EndBlock();
            ++m_job;
            continue;
        }
        const CurveJob& j = m_run->Jobs()[m_job];
        m_out << BlockHeader(j.XName, j.YName);
        m_blockOpen = true;
        // Each curve starts with the pen up, solid and at its own width; otherwise its first line
        // would run from the end of the curve before.
        m_penSet = false;
        // A width that rounds to 0, such as 0.3, is drawn as 1.
        m_penWidth = std::max(1, static_cast<int>(std::nearbyint(j.Width)));
        m_penDashed = false;
    }
}

// Does nothing when no block is open, so it can be called at any end of a run. It does not move on
// to the next job; `BeginBlock` does that.
void F_podbor::EndBlock()
{
    if (!m_blockOpen)
        return;
    m_out << BlockEnd;
    m_blockOpen = false;
}

// Writes one point to the file and draws it, unless the run is a save. The block is opened first,
// as that also resets the pen used below.
void F_podbor::KeepPoint(const CurveResult& point)
{
    BeginBlock(point.Job);
    const CurveJob& job = m_run->Jobs()[point.Job];
    // Counts each point computed, while the line below counts those with a value; `RunFailures`
    // makes its report from the two.
    ++m_computed[point.Job];
    m_valued[point.Job] += point.Y != InvalidPoint ? 1 : 0;
    F_plot* plot = m_saveMode ? nullptr : Plot();
    const QColor color = platform::ColorFromValue(job.Color);
    if (job.Branch == CurveBranch::WellByWell) {
        // Points far off the picture are not drawn: with a range of 0 to 5 only values between -50
        // and 50 are. The file below receives the point either way.
        if (plot && m_minY - 10.0f * m_maxY < point.Y && point.Y < 10.0f * m_maxY) {
            platform::PictureBox* g = plot->PictG();
            g->SetDrawWidth(m_penWidth);
            g->SetDrawStyle(platform::DrawStyle::Solid);
            g->PSet(plot->Xgraph(point.X), plot->Ygraph(point.Y), color);
        }
        m_out << BlockPoint(point.X, point.Y);
        return;
    }
    // A value the rule rejects becomes `InvalidPoint` and is then neither drawn nor written.
    const float y = KeptValue(point.Y, m_minY, m_maxY);
    if (y != InvalidPoint) {
        if (plot) {
            platform::PictureBox* g = plot->PictG();
            const float px = plot->Xgraph(point.X);
            const float py = plot->Ygraph(y);
            g->SetDrawWidth(m_penWidth);
            g->SetDrawStyle(m_penDashed ? platform::DrawStyle::Dash : platform::DrawStyle::Solid);
            // The first valid point has nothing to be joined to: it is set as a dot and the pen is
            // placed on it, so the line below has no length this time.
            if (!m_penSet) {
                g->PSet(px, py, color);
                m_penX = px;
                m_penY = py;
                m_penSet = true;
            }
            g->Line(m_penX, m_penY, px, py, color);
            m_penX = px;
            m_penY = py;
        }
        m_out << BlockPoint(point.X, y);
    }
    // Changes the pen for the next segment, not the one just drawn. The pen stays at the last
    // valid point, so after an invalid value the line to the next valid one bridges the gap,
    // dashed and 1 wide; that valid point then restores the curve's own width and solid line.
    if (job.StyleSwitch) {
        const bool valid = y != InvalidPoint;
        m_penWidth = valid ? std::max(1, static_cast<int>(std::nearbyint(job.Width))) : 1;
        m_penDashed = !valid;
    }
}

void F_podbor::RepaintPlot(bool now)
{
    F_plot* plot = Plot();
    if (!plot || m_saveMode)
        return;
    // At most about 60 pictures a second, however fast the points arrive.
    constexpr qint64 FrameMs = 16;
    if (now || m_sinceRepaint.elapsed() >= FrameMs) {
        plot->PictG()->update();
        m_sinceRepaint.restart();
    } else if (!m_repaintPending) {
        // Points that come too soon after a repaint are covered by a single delayed one. Without
        // it the last points of a burst would stay unseen until something else repainted the plot.
        m_repaintPending = true;
        // Tied to this dialog, so the timer's call is dropped if the dialog is destroyed first.
        QTimer::singleShot(FrameMs, this, [this] {
            m_repaintPending = false;
            RepaintPlot(true);
        });
    }
}

void F_podbor::FinishRun()
{
    // The curves that have no point yet still get their (empty) blocks.
    const size_t jobs = m_run->Jobs().size();
    if (jobs > 0) {
        BeginBlock(jobs - 1);
        EndBlock();
    }
    // Closed before the merge below, which works on the same file and needs all of it on disk.
    m_out.close();
    // Read while the run still exists, since its jobs and failures go with it.
    const RunFailureText failed = RunFailures();
    // Ended before any message is shown: calls of `TakePoints` that arrive while the message is
    // open find no run and return.
    m_run.reset();
    if (!failed.English.empty())
        platform::Services().Messages->Show(this, { failed.English, failed.Russian },
            { "Matching parameters", "Подбор параметров" }, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok, AppS().IsEnglish);
    if (m_saveMode) {
        Session& s = AppS();
        if (!matching::MergeSaveFile(m_saveFilePath, s.Folders.AppFolder + "obs.tm",
                findChild<QCheckBox*>(QStringLiteral("Ch_obs"))->isChecked(),
                findChild<QCheckBox*>(QStringLiteral("Ch_calc"))->isChecked()))
            platform::Services().Messages->Show(this,
                { "The file " + m_saveFilePath + " could not be written",
                    "Не удалось записать файл " + m_saveFilePath },
                { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
                s.IsEnglish);
    }
    // Last, because it clears the save mode and the path that the merge has just used.
    EndApply();
}

RunFailureText F_podbor::RunFailures()
{
    // One outcome per job, in job order: its label, the points computed, those with a value and
    // the failure noted by the run.
    const std::vector<CurveFailure> failures = m_run->Failures();
    std::vector<CurveOutcome> outcomes;
    for (size_t j = 0; j < m_run->Jobs().size(); ++j)
        outcomes.push_back(
            { CurveLabel(AppS(), m_run->Jobs()[j]), m_computed[j], m_valued[j], failures[j] });
    return FailureReport(outcomes);
}

// Ends a run early and keeps what was computed so far. Does nothing without a run, so callers need
// not check.
void F_podbor::StopApply()
{
    if (!m_run)
        return;
    m_stopRequested = true;
    m_run->Stop();
    // Points finished before the stop but not yet collected are still drawn and written; the run
    // must not be reset before this.
    for (const CurveResult& point : m_run->Take())
        KeepPoint(point);
    // The open block is closed, so the file never ends inside a block; the save file stays as
    // written and is not merged.
    EndBlock();
    m_out.close();
    m_run.reset();
    EndApply();
}

// The common end of a finished and a stopped run, called once `m_run` is reset and the file
// closed. A stopped run is added to the history too.
void F_podbor::EndApply()
{
    m_stopRequested = false;
    m_saveMode = false;
    m_saveFilePath.clear();
    SetRunButtonsEnabled(true);
    RepaintPlot(true);
    if (m_links.AppendHistory)
        m_links.AppendHistory();
    unsetCursor();
    emit ApplyFinished();
    if (m_closeAfterRun) {
        // Cleared before closing, so that the flag cannot act a second time. The close comes last
        // because nothing here should run after it.
        m_closeAfterRun = false;
        C_cncl_Click();
    }
}

void F_podbor::keyPressEvent(QKeyEvent* event)
{
    // Outside a run Escape goes to the base class and does not stop or close anything here.
    if (event->key() == Qt::Key_Escape && m_run) {
        StopApply();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Commands

void F_podbor::C_apply_Click() { Apply(); }

void F_podbor::C_OK_Click()
{
    hide();
    // Set before `Apply`, so that it is in place whenever the run ends: the hidden dialog stays
    // alive until then and `EndApply` closes it.
    m_closeAfterRun = true;
    // A file that cannot be written keeps the dialog open with what was typed.
    if (!Apply()) {
        m_closeAfterRun = false;
        show();
        return;
    }
    // No run was started, for instance because a check refused it, so no `EndApply` will come to
    // close the dialog and it is closed here.
    if (!m_run) {
        m_closeAfterRun = false;
        C_cncl_Click();
    }
}

void F_podbor::C_help_Click() { ShowHelpTopic(this, m_tabs->currentIndex() == 1 ? 2514 : 2512); }

void F_podbor::C_calcB_Click()
{
    if (m_links.ShowCalcB)
        m_links.ShowCalcB();
}

void F_podbor::C_ucode_Click()
{
    if (m_links.FromUcode)
        m_links.FromUcode();
}

void F_podbor::ReadInverseSolution()
{
    // Takes the values of the inverse solution into the session, the panel and the boxes together,
    // so that the three agree. If the result belongs to another setup, a warning is shown and
    // nothing changes.
    Session& s = AppS();
    SyncBoxTexts();
    const inverse::ReadBack back = inverse::ReadInverseResult(s);
    if (back.State == inverse::ReadBack::Status::OtherSetup) {
        const inverse::Message m = inverse::OtherSetupMessage();
        platform::Services().Messages->Show(this, { m.English, m.Russian },
            { "Inverse solution (UCODE)", "Обратное решение (UCODE)" },
            platform::MessageIcon::Warning, platform::MessageButtons::Ok, s.IsEnglish);
        return;
    }
    for (const auto& [member, value] : back.Values) {
        const Row row = inverse::PanelRowOf(member);
        Member(s.Params, row) = value;
        m_panel.Rows[row].Text = ValueText(value);
        // Not blocked: a new km passes through `T_km_Change`, which may carry it to kz.
        m_boxes[row]->setText(Q(m_panel.Rows[row].Text));
    }
}

void F_podbor::C_correct_Click()
{
    if (m_links.ShowCorrect)
        m_links.ShowCorrect();
}

void F_podbor::C_Matching_Click()
{
    // Copied because the dialog is closed before the hook is called, and its members may be gone
    // by then.
    const auto show = m_links.ShowUcode;
    // A run stops first: Cancel alone would only stop it, and the UCODE window would open over
    // this dialog.
    StopApply();
    C_cncl_Click();
    if (show)
        show();
}

void F_podbor::C_clear_Click()
{
    // With a plot open, the redraw is the whole command. The files are removed here only when
    // there is no plot.
    if (F_plot* plot = Plot()) {
        plot->RedrawPlot();
        return;
    }
    const Session& s = AppS();
    platform::RemoveFile(s.Folders.AppFolder + "calc.tm");
    platform::RemoveFile(s.Folders.AppFolder + "calcparam.tm");
}

void F_podbor::C_Save_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Save dat-file", "Сохранить dat-файл" };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    request.DefaultExt = "dat";
    request.OverwritePrompt = true;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, AppS().IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    // The path is the only sign to `Apply` that this is a save; it is kept until the run ends.
    m_saveFilePath = chosen->Path;
    Apply();
    // A run stopped by a check leaves no save mode behind for the next Apply.
    if (!m_run)
        m_saveFilePath.clear();
}

void F_podbor::C_Default_Click()
{
    // Puts the default limits into the boxes, then into the selected curves only; curves that are
    // not selected keep theirs.
    SetDefaultLimits();
    const float start = static_cast<float>(text::TypedNumber(m_limits[0]->text().toStdString()));
    const float finish = static_cast<float>(text::TypedNumber(m_limits[1]->text().toStdString()));
    for (int k = 1; k <= m_curves->count() && k <= m_curveStart.Upper(); ++k)
        if (m_curves->item(k - 1)->isSelected()) {
            m_curveStart(k) = start;
            m_curveFinish(k) = finish;
        }
}

void F_podbor::C_defaultMoench_Click()
{
    Session& s = AppS();
    // The defaults depend on scheme and variant, so the same button can give other numbers after
    // another solver is chosen.
    s.Solver.Values = DefaultMoench(s.Analysis.SchemeKey, s.Analysis.SchemeVariant);
    ShowMoenchParams();
}

void F_podbor::C_limit_Click(int index)
{
    // Lets the limit be picked on the plot. The dialog hides and waits for one of three ends: a
    // picked value, a cancelled pick or the closing of the plot.
    F_plot* plot = Plot();
    if (!plot || index < 0 || index > 1)
        return;
    // The plot reports only a position, so the limit being picked is remembered here for
    // `LimitPicked`.
    m_pickIndex = index;
    // The main window is held while the dialog is open; it must be let go or the plot could not be
    // used for the pick.
    ReleaseMainWindow(this);
    hide();
    const bool classic = m_links.AxisClassic && m_links.AxisClassic();
    const bool real = LimitsInRealUnits(KindOf(AppS().Analysis.PlotName).Kind, classic);
    const float value
        = static_cast<float>(text::TypedNumber(m_limits[index]->text().toStdString()));
    // The hooks are kept by the plot and may be called after this dialog is gone; the guarded
    // pointer then makes them do nothing.
    const QPointer<F_podbor> self(this);
    plot->Hooks().LimitFixed = [self](float x) {
        if (self)
            self->LimitPicked(x);
    };
    plot->Hooks().LimitLineCancelled = [self] {
        if (self)
            self->LimitPickCancelled();
    };
    // The dialog belongs to the test of this plot: the plot closed during the pick (another test
    // opened, its close box) takes the hidden dialog along, which holds nothing any more.
    disconnect(m_pickEnds);
    m_pickEnds = connect(plot, &F_plot::Closed, this, [this] { CloseWindow(this); });
    // The line starts at the present limit in the units of the axis: where limits are in real
    // units, 100 is handed over as 2.
    plot->StartLimitLine(real ? funcspec::Lg(value) : value);
}

void F_podbor::LimitPicked(float x)
{
    // The pick is over, so closing the plot must no longer close the dialog. The empty connection
    // also tells `Open` that no pick is going on.
    disconnect(m_pickEnds);
    m_pickEnds = {};
    HoldMainWindow(this);
    show();
    const bool classic = m_links.AxisClassic && m_links.AxisClassic();
    if (LimitsInRealUnits(KindOf(AppS().Analysis.PlotName).Kind, classic))
        x = std::pow(10.0f, x);
    // Where limits are in real units the axis position has been raised back to one: 2 is shown as
    // 100.
    m_limits[m_pickIndex]->setText(QString::fromStdString(text::GeneralNumberText(x)));
    // The box did not have the focus, so its leave action is run by hand; it checks the text and
    // stores the limit in the curve array.
    T_limit_LostFocus(m_pickIndex);
}

void F_podbor::LimitPickCancelled()
{
    // Undoes the same things as a completed pick but leaves the limit box and the curve arrays as
    // they were.
    disconnect(m_pickEnds);
    m_pickEnds = {};
    HoldMainWindow(this);
    show();
}

void F_podbor::C_DrainageParam_Click() { F_unsatur::Open(this); }

} // namespace quelmora
