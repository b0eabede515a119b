// The main window itself: its construction, menus, toolbar, status bar and layout, start-up,
// the language, the enabling of commands, the File menu and the opening of a test.
#include "mf.h"

#include "app/analysis/f_auto.h"
#include "app/analysis/f_bisect.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_podbor.h"
#include "app/analysis/f_slgln.h"
#include "app/analysis/f_stepdq.h"
#include "app/analysis/f_ucode.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/placing.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/editor/f_digit.h"
#include "app/editor/f_editor.h"
#include "app/main/commandrules.h"
#include "app/main/f_choise.h"
#include "app/main/f_schema.h"
#include "app/main/f_type.h"
#include "app/main/menurules.h"
#include "app/main/mfcaptions.h"
#include "app/main/mfshared.h"
#include "app/main/schememodel.h"
#include "app/main/startup.h"
#include "app/main/toolbaricons.h"
#include "app/platform/appstate.h"
#include "app/platform/desktophints.h"
#include "app/platform/helpwindow.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "app/plot/f_value.h"
#include "app/plot/maintable.h"
#include "app/plot/plottitles.h"
#include "app/quick/quickwindows.h"
#include "app/radialgrid/f_grid.h"
#include "app/report/createreport.h"
#include "app/report/createworkbook.h"
#include "app/tools/toolwindows.h"
#include "core/platform/files.h"
#include "core/solutions/dorv3.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/checks.h"
#include "core/testdata/flags.h"
#include "core/testdata/loader.h"
#include "core/testdata/params.h"
#include "core/testdata/testfiles.h"
#include "core/text/fileerror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

namespace quelmora {

QRect MainWindowOpeningGeometry(const QRect& area)
{
    const QSize size(qMin(1200, area.width() * 9 / 10), qMin(800, area.height() * 9 / 10));
    return { area.center() - QPoint(size.width() / 2, size.height() / 2), size };
}

namespace {

// --- Rate steps and data correction ------------------------------------------------------------
// Tools > Step-function (and a right click on the plot's lower-left corner on "Q - t") open the
// rate-step window beside the plot; Analysis > Data correction opens the correction dialog.
void OpenStepDialog(MF& mf)
{
    QPointer<F_plot> plot = mf.PlotWindow();
    StepDialogLinks links;
    links.PlotIsRates = KindOf(platform::AppSession().Analysis.PlotName).Kind == PlotKind::Q_T;
    links.Plot = [plot] {
        if (plot)
            plot->Plot();
    };
    links.DrawSteps = [plot] {
        F_stepdq* dialog = F_stepdq::Current();
        if (plot && dialog)
            plot->stepdq(dialog->TypedStepCount(), dialog->StepRows(), dialog->LineWidth(),
                dialog->LineColor());
    };
    links.EndValueReading = [plot] {
        if (plot)
            plot->EscStepdQ();
    };
    links.SelectValueCurve = [plot](int index) {
        F_value* value = plot ? plot->ValueWindow() : nullptr;
        if (value && !value->Lst_grcurve->selectedItems().isEmpty()
            && index < value->Lst_grcurve->count())
            value->Lst_grcurve->setCurrentRow(index);
    };
    F_stepdq::Open(links, &mf);
}

void FillStepDialogHooks(MF& mf)
{
    mf.Hooks().ShowStepFunction = [&mf] { OpenStepDialog(mf); };
    mf.Hooks().ShowDataCorrection = [] { F_corct::Open(QStringLiteral("Menu")); };
}
// --- end of rate steps and data correction -----------------------------------------------------

// --- graphical methods -------------------------------------------------------------------------
// Analysis > Graphical method enters the method of the plot kind (on a slug test after the
// slug-line dialog's OK); Tools > Overlay rate plot draws the rates over the plot.
void FillGraphMethodHooks(MF& mf)
{
    const auto menuLines = [&mf] {
        if (F_plot* plot = mf.PlotWindow())
            plot->Menu_lines();
    };
    mf.Hooks().MenuLines = menuLines;
    mf.Hooks().ShowSlugLine = [&mf, menuLines] { F_slgLn::Open(&mf, menuLines); };
    mf.Hooks().OverlayRates = [&mf] {
        if (F_plot* plot = mf.PlotWindow())
            plot->Overlay_Q();
    };
}
// --- end of graphical methods ------------------------------------------------------------------

// The heading row of the data table: the time, then the shown wells.
std::vector<std::string> HeaderRowTexts(const QTableView* grid)
{
    std::vector<std::string> headers;
    if (const QAbstractItemModel* model = grid->model())
        for (int c = 0; c < model->columnCount(); ++c)
            headers.push_back(model->index(0, c).data().toString().toStdString());
    return headers;
}

// What the plot window holds of the result it drew: the pair of the bisector's plot and where
// the type curve ends. No window, no result drawn: the report takes the test's first pair.
report::DrawnResult DrawnResultOf(F_plot* plot)
{
    report::DrawnResult drawn;
    if (!plot)
        return drawn;
    drawn.Well1 = plot->Frame().Well1;
    drawn.Well2 = plot->Frame().Well2;
    const typecurve::TypeCurve& curve = plot->TypeCurvePoints();
    drawn.TypeCurveCut = { curve.CutEnglish, curve.CutRussian };
    return drawn;
}

// Error texts of the file layer reach the user in the interface language.
void ShowFileError(const text::FileError& e)
{
    platform::ShowMessage(
        { e.Message(true), e.Message(false) }, { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

// Design widths of the first two table columns, in pixels; start-up gives column 0 1.2 times
// and column 1 half of it.
constexpr int GridColumn0Design = 80;
constexpr int GridColumn1Design = 120;
constexpr int PanelWidth = 220;

} // namespace

using mfshared::Indexed;
using mfshared::Q;
using mfshared::S;
using mfshared::ShowBisectDialog;

MF::MF(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MF"));
    setWindowTitle(QString::fromLatin1(ProductTitle));
    // Every window of the program lets its controls grow to their texts as it opens.
    FitEveryWindowOnShow();
    // ...and opens with the focus in its first box, ready for what the user types.
    GiveEveryWindowItsOpeningFocus();
    // Ctrl+Tab and Ctrl+PgDn switch a tab control's tab from anywhere in its pages.
    SwitchEveryTabControlFromItsPages();
    // An open list owns Escape; Tab into an option group lands on its chosen option.
    KeepTheKeysOfListsAndOptionGroups();
    // A table the user types into has a current cell from its opening.
    KeepACurrentCellInEveryTable();
    BuildCentralArea();
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    ConnectQuickWindows();
    ConnectToolWindows();
    WireMatchingDialog();
    WirePlotModes();
    SetMainCaptions();
    ConnectSetupCommands();
    ConnectCommands();
}

MF::~MF()
{
    if (platform::MainWindow() == this)
        platform::SetMainWindow(nullptr);
}

const std::vector<QString>& MF::ToolWindowNames()
{
    static const std::vector<QString> names { QStringLiteral("F_value"), QStringLiteral("F_CA"),
        QStringLiteral("F_stepdq"), QStringLiteral("F_aplot"), QStringLiteral("F_Legend0"),
        QStringLiteral("F_Aanimat"), QStringLiteral("F_Atrace") };
    return names;
}

// ---------------------------------------------------------------------------------------------
// Construction

QMenu* MF::AddMenu(QWidget* owner, const QString& name)
{
    const QString caption = Q(MainCaptionText(name.toStdString(), S().IsEnglish));
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        menu = bar->addMenu(caption);
    else if (auto* parentMenu = qobject_cast<QMenu*>(owner))
        menu = parentMenu->addMenu(caption);
    else
        menu = new QMenu(caption, owner); // a popup that is never on the menu bar
    menu->setObjectName(name);
    return menu;
}

QAction* MF::AddItem(QMenu* menu, const QString& name)
{
    QAction* a = menu->addAction(Q(MainCaptionText(name.toStdString(), S().IsEnglish)));
    a->setObjectName(name);
    return a;
}

QAction* MF::AddSeparator(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

// Every menu and item takes its caption from the captions table; the steps below give only the
// names, the order, the keys and the commands.
void MF::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    BuildFileMenu(bar);
    BuildViewMenu(bar);
    BuildChooseMenu(bar);
    BuildAnalysisMenu(bar);
    BuildToolsMenu(bar);
    BuildModelMenu(bar);
    FillStepDialogHooks(*this);
    m_hooks.ShowBisect = [this] { ShowBisectDialog(*this); };
    FillGraphMethodHooks(*this);
    FillAppearanceHooks();
    BuildLanguageMenu(bar);
    BuildWindowMenu(bar);
    BuildHelpMenu(bar);
    BuildPopupMenus();
    DisableDesignItems();
}

void MF::BuildFileMenu(QMenuBar* bar)
{
    // The recent-file items go between Mf_l2 and Mf_l3, after the hidden placeholder.
    QMenu* file = m_fileMenu = AddMenu(bar, QStringLiteral("M0_file"));
    AddItem(file, QStringLiteral("Mf_create"));
    QAction* open = AddItem(file, QStringLiteral("Mf_open"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(open, &QAction::triggered, this, &MF::Mf_open_Click);
    QAction* editor = AddItem(file, QStringLiteral("Mf_editor"));
    editor->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    connect(editor, &QAction::triggered, this, [this] { ShowDataEditor(); });
    AddSeparator(file, QStringLiteral("Mf_l5"));
    AddItem(file, QStringLiteral("Mf_SavePlot"));
    AddItem(file, QStringLiteral("Mf_LoadPlot"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    AddItem(file, QStringLiteral("Mf_History"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    AddSeparator(file, QStringLiteral("Mf_L"));
    AddItem(file, QStringLiteral("Mf_dat"));
    AddItem(file, QStringLiteral("Mf_bmp"));
    AddSeparator(file, QStringLiteral("Mf_l4"));
    AddItem(file, QStringLiteral("Mf_pref"));
    QAction* table = AddItem(file, QStringLiteral("Mv_table"));
    table->setCheckable(true);
    table->setChecked(true);
    connect(table, &QAction::triggered, this, &MF::Mv_table_Click);
    AddSeparator(file, QStringLiteral("Mf_l2"));
    AddItem(file, Indexed("M1_file", 0))->setVisible(false);
    m_recentEnd = AddSeparator(file, QStringLiteral("Mf_l3"));
    QAction* exit = AddItem(file, QStringLiteral("Mf_exit"));
    connect(exit, &QAction::triggered, this, &MF::Mf_exit_Click);
}

void MF::BuildViewMenu(QMenuBar* bar)
{
    // Items 3 and up of Mv_plot are made for each opened test.
    QMenu* view = AddMenu(bar, QStringLiteral("M0_view"));
    AddItem(view, Indexed("Mv_plot", 0));
    AddSeparator(view, Indexed("Mv_plot", 1));
    AddItem(view, Indexed("Mv_plot", 2));
    AddSeparator(view, QStringLiteral("Mv_l"));
    AddItem(view, QStringLiteral("Mv_redraw"))->setShortcut(QKeySequence(Qt::Key_F5));
    AddItem(view, QString::fromLatin1(FixItem));
    AddItem(view, QString::fromLatin1(EscapeItem));
}

void MF::BuildChooseMenu(QMenuBar* bar)
{
    QMenu* choose = AddMenu(bar, QStringLiteral("M0_choise"));
    AddItem(choose, QStringLiteral("Mch_schema"));
    AddItem(choose, QStringLiteral("Mch_type"));
    AddSeparator(choose, QStringLiteral("Mch_l"));
    const QKeySequence keys[] = { QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_F2),
        QKeySequence(QStringLiteral("Ctrl+F2")) };
    for (int i = 0; i < 3; ++i)
        AddItem(choose, Indexed("Mch_choise", i))->setShortcut(keys[i]);
}

void MF::BuildAnalysisMenu(QMenuBar* bar)
{
    QMenu* run = AddMenu(bar, QStringLiteral("M0_run"));
    AddItem(run, QStringLiteral("Mrun_dm"))->setShortcut(QKeySequence(Qt::Key_F7));
    AddItem(run, QStringLiteral("Mrun_grm"))->setShortcut(QKeySequence(Qt::Key_F6));
    AddItem(run, QStringLiteral("Mrun_bisector"));
    QMenu* inverse = AddMenu(run, QStringLiteral("Mrun_im"));
    QAction* leastSquares = AddItem(inverse, QStringLiteral("Mrun_mls"));
    leastSquares->setShortcut(QKeySequence(Qt::Key_F8));
    connect(leastSquares, &QAction::triggered, this, &MF::ShowAutoMatching);
    AddItem(inverse, QStringLiteral("Mrun_u"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F8")));
    m_hooks.ShowUcode = [this] {
        UcodeLinks links;
        links.ShowMatching = [this] { ShowMatchingDialog(); };
        links.MatchingEnabled = [this] { return Item(QStringLiteral("Mrun_dm"))->isEnabled(); };
        F_Ucode::Open(std::move(links));
    };
    AddSeparator(run, QStringLiteral("Mrun_l"));
    AddItem(run, QStringLiteral("Mrun_DataCorrect"));
}

void MF::BuildToolsMenu(QMenuBar* bar)
{
    QMenu* tools = AddMenu(bar, QStringLiteral("M0_tools"));
    AddItem(tools, QStringLiteral("Mt_value"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+F5")));
    AddItem(tools, QStringLiteral("Mt_line"));
    AddItem(tools, QStringLiteral("Mt_title"));
    AddItem(tools, QStringLiteral("Mt_text"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    AddItem(tools, QStringLiteral("Mt_textParam"));
    AddItem(tools, QStringLiteral("Mt_Legend"));
    AddSeparator(tools, QStringLiteral("Mt_l1"));
    AddItem(tools, QStringLiteral("Mt_picture"))->setShortcut(QKeySequence(Qt::Key_F9));
    AddItem(tools, QStringLiteral("Mt_Word"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+F9")));
    AddItem(tools, QStringLiteral("Mt_Excel"))
        ->setShortcut(QKeySequence(QStringLiteral("Shift+F9")));
    m_hooks.CreateWordReport = [this] {
        report::ReportLinks links;
        links.PlotPicture = [this] { return m_plot ? m_plot->ComposePlotPicture() : QImage(); };
        links.GridHeaders = [this] { return HeaderRowTexts(m_grid); };
        links.ClearParamLabel = [this] {
            if (m_plot)
                m_plot->TextTemplate()->setText(QString());
        };
        links.Drawn = [this] { return DrawnResultOf(m_plot); };
        report::CreateWordReport(S(), links, this);
    };
    m_hooks.CreateExcelPlot = [this] {
        report::WorkbookLinks links;
        links.GridHeaders = [this] { return HeaderRowTexts(m_grid); };
        if (m_plot) {
            links.Caption = m_plot->CaptionLabel()->text().toStdString();
            links.TitleX = m_plot->TitleXLabel()->text().toStdString();
            links.TitleY = m_plot->TitleYText();
            links.LogarithmicAxes = m_plot->PlotSettings().AxisClassic;
            links.ShowAxisTitles = m_plot->PlotSettings().AxisTitle;
        }
        links.Drawn = DrawnResultOf(m_plot);
        report::CreateExcelPlot(S(), links, this);
    };
    AddSeparator(tools, QStringLiteral("Mt_l0"));
    AddItem(tools, Indexed("Mt_axisDefault", 0))->setShortcut(QKeySequence(Qt::Key_F12));
    AddItem(tools, Indexed("Mt_axisDefault", 1))
        ->setShortcut(QKeySequence(QStringLiteral("Shift+F12")));
    AddItem(tools, QStringLiteral("Mt_axis"))->setShortcut(QKeySequence(Qt::Key_F4));
    AddItem(tools, QStringLiteral("Mt_curve"))
        ->setShortcut(QKeySequence(QStringLiteral("Shift+F4")));
    AddSeparator(tools, QStringLiteral("Mt_L"));
    AddItem(tools, QStringLiteral("Mt_s1s2"))
        ->setShortcut(QKeySequence(QStringLiteral("Shift+F2")));
    AddItem(tools, QStringLiteral("Mt_stepdq"));
    AddItem(tools, QStringLiteral("Mt_Q_lgt"));
}

void MF::BuildModelMenu(QMenuBar* bar)
{
    QMenu* model = AddMenu(bar, QStringLiteral("M0_model"));
    QMenu* areal = AddMenu(model, QStringLiteral("M0_amodel"));
    // "Create..." shows the scheme chooser (through Ma_create_Click, which first closes the test);
    // the chooser itself creates nothing yet.
    AddItem(areal, QStringLiteral("Ma_create"));
    m_hooks.ShowModelCreation = [this] { F_Acreate::Show(this); };
    connect(
        AddItem(areal, QStringLiteral("Ma_open")), &QAction::triggered, this, &MF::Ma_open_Click);
    AddSeparator(areal, QStringLiteral("Ma_l"));
    // Enabled while a model window is open.
    connect(AddItem(areal, QStringLiteral("Ma_crQuelmora")), &QAction::triggered, this,
        &MF::Ma_crQuelmora_Click);

    QMenu* quick = AddMenu(model, QStringLiteral("M0_quick"));
    for (const char* name : { "Mq_schem_conf", "Mq_schem_unconf", "Mq_schem_leaky",
             "Mq_schem_LeakyUnconst", "Mq_schem_LeakyCapacity", "Mq_schem_pump2aquifer",
             "Mq_schem_pump2aquifer2", "Mq_schem_twolayer", "Mq_schem_Multilayers",
             "Mq_schem_bound", "Mq_schem_strip", "Mq_schem_Rectangular", "Mq_schem_line" })
        AddItem(quick, QString::fromLatin1(name));
    AddSeparator(quick, QStringLiteral("Mq_schem_l0"));
    AddItem(quick, QStringLiteral("Mq_schem_ConstantHead"));
    AddItem(quick, QStringLiteral("Mq_schem_slug"));
    AddSeparator(quick, QStringLiteral("Mq_schem_l"));
    QMenu* steady = AddMenu(quick, QStringLiteral("Mq_Steady"));
    for (const char* name :
        { "Mq_Steady_River", "Mq_Steady_Dipole", "Mq_Steady_Circular", "Mq_Steady_Hetero" })
        AddItem(steady, QString::fromLatin1(name));
    AddItem(quick, QStringLiteral("Mq_transmissivity"));
    AddSeparator(quick, QStringLiteral("Mq_l"));
    AddItem(quick, QStringLiteral("Mq_Pit"));

    // The external model programs: of KASTO only the grid window opens (its other commands have
    // no windows yet); MODFE and RADFLOW not available.
    QMenu* kasto = AddMenu(model, QStringLiteral("M0_Kasto"));
    for (const char* name : { "Mm_create", "Mm_open", "Mm_run", "Mm_postpr" })
        AddItem(kasto, QString::fromLatin1(name));
    kasto->addSeparator();
    AddItem(kasto, QStringLiteral("Mm_UcodeKasto"));
    AddItem(kasto, QStringLiteral("Mm_observ"));
    connect(Item(QStringLiteral("Mm_open")), &QAction::triggered, this, &MF::Mm_open_Click);
    QMenu* modfe = AddMenu(model, QStringLiteral("M0_modfe"));
    for (const char* name : { "Mm2_create", "Mm2_open", "Mm2_zona", "Mm2_run", "Mm2_postpr" })
        AddItem(modfe, QString::fromLatin1(name))->setEnabled(false);
    QMenu* radflow = AddMenu(model, QStringLiteral("M0_radflow"));
    for (const char* name : { "Mm3_create", "Mm3_open", "Mm3_run", "Mm3_postpr" })
        AddItem(radflow, QString::fromLatin1(name))->setEnabled(false);
}

void MF::BuildLanguageMenu(QMenuBar* bar)
{
    QMenu* language = AddMenu(bar, QStringLiteral("M0_language"));
    for (int i = 0; i < 2; ++i) {
        QAction* a = AddItem(language, Indexed("ML_EngRus", i));
        a->setCheckable(true);
        a->setChecked(i == 0);
        connect(a, &QAction::triggered, this, [this, i] { ML_EngRus_Click(i); });
    }
}

void MF::BuildWindowMenu(QMenuBar* bar)
{
    QMenu* window = AddMenu(bar, QStringLiteral("M0_window"));
    for (const char* name : { "M1_horizont", "M1_vertic", "M1_cascade" })
        AddItem(window, QString::fromLatin1(name));
}

void MF::BuildHelpMenu(QMenuBar* bar)
{
    QMenu* help = AddMenu(bar, QStringLiteral("M0_help"));
    AddItem(help, QStringLiteral("MH_content"));
    AddItem(help, QStringLiteral("MH_about"));
    AddSeparator(help, QStringLiteral("MH_l"));
    for (const char* name : { "MH_param", "MH_function", "MH_unit", "MH_unit2" })
        AddItem(help, QString::fromLatin1(name));
    AddSeparator(help, QStringLiteral("MH_l2"));
    AddItem(help, QStringLiteral("MH_parref"));
    AddItem(help, QStringLiteral("MH_digitize"));
    m_hooks.ShowDigitizer
        = [this](const std::string& picture) { F_digit::Show(m_mdi, S(), picture); };
}

void MF::BuildPopupMenus()
{
    // The popups that are never on the menu bar. An item's command only marks it: the code that
    // popped the menu up reads the mark.
    auto mark = [this](QAction* a) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, a, [a] { a->setChecked(true); });
    };
    QMenu* time = AddMenu(this, QStringLiteral("M0_time"));
    for (const char* name : { "M1_d", "M1_h", "M1_min", "M1_s" })
        mark(AddItem(time, QString::fromLatin1(name)));
    // lg(t) and ln(t) have no command: choosing them leaves no mark.
    AddItem(time, QStringLiteral("M1_lgt"));
    AddItem(time, QStringLiteral("M1_lnt"));
    QMenu* rate = AddMenu(this, QStringLiteral("M0_rate"));
    for (int i = 1; i <= 8; ++i)
        mark(AddItem(rate, Indexed("M1_rate", i)));
    QMenu* select = AddMenu(this, QStringLiteral("M0_select"));
    for (int i = 0; i < 3; ++i)
        mark(AddItem(select, Indexed("M1_select", i)));
}

void MF::DisableDesignItems()
{
    // The design state: items that nothing enables yet.
    for (const char* name :
        { "Mf_create", "Mt_s1s2", "Mt_stepdq", "Ma_crQuelmora", "Mq_schem_unconf",
            "Mq_schem_LeakyUnconst", "Mq_schem_LeakyCapacity", "Mq_schem_pump2aquifer",
            "Mq_schem_pump2aquifer2", "Mq_schem_twolayer", "Mq_schem_Multilayers", "Mq_schem_strip",
            "Mq_schem_Rectangular", "Mq_schem_line", "Mq_schem_ConstantHead", "Mq_schem_slug",
            "Mm_create", "Mm_run", "Mm_postpr", "Mm_UcodeKasto", "Mm_observ" })
        Item(QString::fromLatin1(name))->setEnabled(false);
}

void MF::BuildToolbar()
{
    // The cool bar is the band along the top; the toolbar sits in it.
    auto* band = new QToolBar(this);
    band->setObjectName(QStringLiteral("CoolBar"));
    band->setMovable(false);
    band->setFloatable(false);
    band->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, band);

    m_toolbar = new QToolBar(band);
    m_toolbar->setObjectName(QStringLiteral("Tlbr_main"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    band->addWidget(m_toolbar);

    m_buttons.assign(LastButton + 1, nullptr);
    for (int i = 1; i <= LastButton; ++i) {
        const bool separator = i == 1 || i == 5 || i == 10 || i == 14 || i == 19;
        QAction* a
            = separator ? m_toolbar->addSeparator() : m_toolbar->addAction(ToolbarIcon(i), {});
        a->setObjectName(Indexed("Tlbr_main", i));
        m_buttons[static_cast<size_t>(i)] = a;
    }
    connect(Button(3), &QAction::triggered, this, &MF::Mf_open_Click);
}

void MF::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatBar"));
    m_panels.assign(7, nullptr);
    // 1: free; 2 to 5: "x = ", "y = " and the point under the mouse in units; 6: the scheme.
    const int widths[] = { 0, 60, 100, 100, 140, 140, 0 };
    for (int i = 1; i <= 6; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(Indexed("StatBar", i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(widths[i]);
        m_panels[static_cast<size_t>(i)] = label;
        bar->addWidget(label, i == 6 ? 1 : 0);
    }
}

void MF::BuildCentralArea()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("MainArea"));
    splitter->setChildrenCollapsible(false);

    auto* panel = new QFrame(splitter);
    panel->setObjectName(QStringLiteral("P_window"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(14); // above 200 twips
    m_panel = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);

    m_grid = new QTableView(panel);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setModel(new plot::MainTableModel(m_grid));
    m_grid->setColumnWidth(0, GridColumn0Design);
    m_grid->setColumnWidth(1, GridColumn1Design);
    // Row 0 and column 0 of the table hold its headings (filled with the data).
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    KeepFixedCellsInView(m_grid);
    m_grid->setVisible(false);
    layout->addWidget(m_grid);

    m_cellEditor = new QLineEdit(m_grid->viewport());
    m_cellEditor->setObjectName(QStringLiteral("T_value"));
    m_cellEditor->setVisible(false);
    // Cells open for editing while the Choose menu is on, or while the plot shows a line to fit
    // by eye (the method's straight line, the free line or a type curve), where Choose is off;
    // a stored edit redraws the plot.
    m_tablePanel = new plot::MainTablePanel(
        m_grid, m_cellEditor,
        [this] {
            if (Item(QStringLiteral("M0_choise"))->isEnabled())
                return true;
            const F_plot* plot = PlotWindow();
            if (!plot)
                return false;
            const plot::Overlays shown = plot->OverlaysShown();
            return shown.LineL || shown.LineOnly || plot->TypeCurveSegments() > 0;
        },
        [this] {
            if (F_plot* plot = PlotWindow())
                plot->Plot();
        });

    // Words and lists that other windows read; never shown.
    m_fonts = new QComboBox(panel);
    m_fonts->setObjectName(QStringLiteral("Cmb_font"));
    m_fonts->setVisible(false);
    m_memory = new QLabel(panel);
    m_memory->setObjectName(QStringLiteral("L_memory"));
    m_memory->setVisible(false);
    m_smallPlot = new QLabel(panel);
    m_smallPlot->setObjectName(QStringLiteral("L_smallplot"));
    m_smallPlot->setVisible(false);

    m_mdi = new QMdiArea(splitter);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    // Ctrl+F4 closes the window of the document area that has the keys, as its close box does;
    // Alt+F4 is the window manager's, and closes the main window as its close box does.
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), m_mdi, nullptr, nullptr,
        Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, m_mdi, [this] {
        if (QMdiSubWindow* sub = m_mdi->activeSubWindow())
            sub->close();
    });
    // A window of the area that closes hands the keys to the one the user worked in before it
    // (the window that opened it), not to the next one made.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    GiveTheKeysBackInTheArea(m_mdi);
    KeepTheAreaTitleBarsTrue(m_mdi);
    splitter->addWidget(panel);
    splitter->addWidget(m_mdi);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ PanelWidth, 800 });
    setCentralWidget(splitter);
}

// ---------------------------------------------------------------------------------------------
// Lookup

QAction* MF::Item(const QString& name) const
{
    if (auto* menu = findChild<QMenu*>(name))
        return menu->menuAction();
    return findChild<QAction*>(name);
}

QAction* MF::Button(int index) const
{
    return index >= 1 && index <= LastButton ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

QLabel* MF::StatusPanel(int index) const
{
    return index >= 1 && index <= 6 ? m_panels[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up and shutdown

void MF::Load(const std::string& commandLine)
{
    Session& s = S();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QString::fromLatin1(ProductTitle));
    MainMenuFalse();
    m_dialogFolder = s.Folders.ResourceFolder;
    if (m_dialogFolder.size() > 1 && m_dialogFolder.back() == '/')
        m_dialogFolder.pop_back();
    m_grid->setColumnWidth(0, qRound(GridColumn0Design * 1.2));
    m_grid->setColumnWidth(1, qRound(GridColumn1Design * 0.5));
    FillFontList(m_fonts);
    s.TimeUnitIndex = 3;
    s.Analysis.TimePower = 1.0f;
    s.Analysis.ShapeFactorCase = 3;
    // A broken settings file is reported and start-up goes on with what could be read.
    try {
        LoadParamsAtStart(s);
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
    try {
        dorv3::LoadSolverOptions(s);
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
    RebuildRecentFilesMenu();
    const int language = ReadLanguageIndex(s.Folders.AppFolder);
    s.IsEnglish = language == 0;
    ML_EngRus_Click(language);
    // A failure of the test's opening that the opening does not handle (no memory for a damaged
    // test) is left to the caller, but only after the rest of start-up has run.
    std::exception_ptr openFailure;
    if (!commandLine.empty()) {
        m_commandLine = commandLine;
        try {
            M1_file_Click(0);
        } catch (...) {
            openFailure = std::current_exception();
        }
    }
    HideSamplePlotFolders(s.Folders.ResourceFolder);
    QApplication::restoreOverrideCursor();
    RunIntroScript();
    if (openFailure)
        std::rethrow_exception(openFailure);
}

void MF::RunIntroScript()
{
    const Session& s = S();
    const std::string script = platform::ResolveFile(s.Folders.ResourceFolder, IntroScript);
    if (!platform::FileExists(script))
        return;
    // Not waited for and its outcome not looked at.
    platform::Services().Processes->StartDetached("/bin/sh", { script }, s.Folders.AppFolder);
}

void MF::Mf_exit_Click() { close(); }

void MF::closeEvent(QCloseEvent* event)
{
    // While a dialog holds the main window its close box does nothing: the dialog is answered
    // first.
    if (!MainWindowEnabled() && ShownHolder()) {
        event->ignore();
        GiveKeysToHolder();
        return;
    }
    platform::HelpWindow::CloseByTitle(QStringLiteral("Справка Quelmora"));
    platform::HelpWindow::CloseByTitle(QStringLiteral("Quelmora help"));
    // The program ends at once: no other window's close handling runs, nothing is asked.
    event->ignore();
    QCoreApplication::exit(0);
}

void MF::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ArrangeToolWindows(false);
    // Clicked or restored while a dialog holds it, the keys stay with the dialog.
    // Not once another window of ours has them meanwhile (the one a closing window gave them
    // back to, beside the dialog): the manager's passing choice is over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !MainWindowEnabled())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                GiveKeysToHolder();
        });
}

void MF::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangeToolWindows(true);
}

// A tool window the minimise hid comes back once the manager has finished withdrawing it: mapped
// while the manager still withdraws it, it would stay off the screen though the program shows it
// (a restore right after the minimise). After two seconds it is shown all the same.
void MF::ShowAgainOnceLetGo(QWidget* tool, QPoint frame, int attempts)
{
    if (attempts > 0 && !platform::LetGoByTheManager(tool)) {
        QTimer::singleShot(20, tool, [this, guard = QPointer<MF>(this), tool, frame, attempts] {
            if (guard && !isMinimized() && !tool->isVisible())
                ShowAgainOnceLetGo(tool, frame, attempts - 1);
        });
        return;
    }
    // Where the user left it, not where the window manager would place it anew.
    ShowsAgainAt(tool, frame);
    ShowToolWindow(tool);
}

void MF::ArrangeToolWindows(bool everyLoaded)
{
    // Minimising hides the tool windows that are shown; restoring shows those again; any other
    // change of the size shows every loaded one, also one that hid itself (the areal model's plot
    // under its profile).
    const auto& names = ToolWindowNames();
    const auto isTool = [&](const QWidget* w) {
        return w != this && std::find(names.begin(), names.end(), w->objectName()) != names.end();
    };
    if (isMinimized()) {
        // Heard only once the manager has put the main window back (a busy program, a quick
        // restore): the minimise is over and the tool windows came back with their owner. Hidden
        // and shown again now, one could be lost between the manager's withdrawing and its mapping.
        if (platform::OnTheScreenForTheManager(this))
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !isTool(w))
                continue;
            m_toolsHiddenByMinimise.push_back({ w, w->frameGeometry().topLeft() });
            w->hide();
        }
        return;
    }
    for (const HiddenTool& hidden : std::exchange(m_toolsHiddenByMinimise, {}))
        if (QWidget* w = hidden.Window)
            ShowAgainOnceLetGo(w, hidden.Frame);
    if (everyLoaded)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->isVisible() && isTool(w))
                ShowToolWindow(w);
}

// ---------------------------------------------------------------------------------------------
// Language and captions

void MF::ML_EngRus_Click(int index)
{
    // The windows set their texts again in the new language and keep the user's choices.
    const LanguageSwitch switching;
    Session& s = S();
    s.IsEnglish = index == 0;
    Item(Indexed("ML_EngRus", 0))->setChecked(s.IsEnglish);
    Item(Indexed("ML_EngRus", 1))->setChecked(!s.IsEnglish);
    try {
        WriteLanguageIndex(s.Folders.AppFolder, index);
    } catch (const text::FileError&) {
        // A read-only settings folder: the choice holds for this run only.
    }
    SetMainCaptions();
    ActivateTheAreasWindowAgain();
    // The scheme of the open test in the new language; an empty panel (no test) stays empty.
    if (QLabel* scheme = StatusPanel(6); scheme && !scheme->text().isEmpty())
        scheme->setText(Q(scheme::StatusTextOfKey(
            s.Analysis.SchemeKey, s.Analysis.BoundaryPosition, s.IsEnglish)));
    if (auto* table = qobject_cast<plot::MainTableModel*>(m_grid->model()))
        table->RetitleTimeColumn(s);
    if (Item(QStringLiteral("M0_view"))->isEnabled())
        for (auto* plot : findChildren<QWidget*>(QStringLiteral("F_plot")))
            plot->setWindowTitle(Q(plot::MainPlotCaption(s.IsEnglish)));
    // The axis titles that carry a unit take the new language; the Y title is drawn again.
    // So do the tool windows of a mode that is on.
    if (m_plot) {
        m_plot->ModeWindowsInLanguage();
        QLabel* x = m_plot->TitleXLabel();
        x->setText(Q(plot::TitleInLanguage(x->text().toStdString(), s.IsEnglish)));
        const std::string y = plot::TitleInLanguage(m_plot->TitleYText(), s.IsEnglish);
        if (y != m_plot->TitleYText()) {
            m_plot->SetTitleYText(y);
            if (m_plot->PlotSettings().AxisTitle) {
                m_plot->YtitleChange();
                m_plot->VertText();
            }
        }
    }
}

void MF::ActivateTheAreasWindowAgain()
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub)
        return;
    // The keys stay on the control that had them, its text as it was: the area moves them out
    // and back as it activates a window.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focus.data());
    const int start = line ? line->selectionStart() : -1;
    const int length = line ? line->selectionLength() : 0;
    const int cursor = line ? line->cursorPosition() : 0;
    m_mdi->setActiveSubWindow(nullptr);
    m_mdi->setActiveSubWindow(sub);
    if (focus && focus != QApplication::focusWidget() && sub->isAncestorOf(focus))
        focus->setFocus(Qt::PopupFocusReason);
    if (line && focus && line->hasFocus()) {
        if (start >= 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(cursor);
    }
}

void MF::SetMainCaptions()
{
    const bool english = S().IsEnglish;
    for (const MainCaption& c : MainMenuCaptions()) {
        const QString name = Q(c.Name);
        const QString text = Q(english ? c.English : c.Russian);
        if (auto* menu = findChild<QMenu*>(name))
            menu->setTitle(text);
        else if (auto* item = findChild<QAction*>(name))
            item->setText(text);
    }
    // The key at the right edge; the plain caption is set first, so it never doubles.
    Item(QString::fromLatin1(FixItem))
        ->setText(Q(MainCaptionText(FixItem, english)) + '\t' + FixKeyText);
    Item(QString::fromLatin1(EscapeItem))
        ->setText(Q(MainCaptionText(EscapeItem, english)) + '\t' + EscapeKeyText);
    // The pair plots return to their list order with the tooltip that shows it.
    F_plot::PairsInverted = false;
    for (const MainCaption& c : ToolbarTooltips()) {
        if (QAction* button = findChild<QAction*>(Q(c.Name))) {
            const QString text = Q(english ? c.English : c.Russian);
            button->setText(text);
            button->setToolTip(text);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Menu enabling

void MF::SetItemsEnabled(const std::vector<std::string>& names, bool enabled)
{
    QList<QAction*> items;
    for (const std::string& n : names)
        if (QAction* a = Item(Q(n)))
            items << a;
    SetEnabledAll(enabled, items);
}

void MF::SetButtonsEnabled(int first, int last, bool enabled)
{
    for (int i = first; i <= last; ++i)
        Button(i)->setEnabled(enabled);
}

void MF::MainMenuFalse()
{
    std::vector<std::string> names = TestMenuNames();
    names.push_back(EscapeItem);
    names.push_back(FixItem);
    SetItemsEnabled(names, false);
    SetButtonsEnabled(FirstTestButton, LastButton, false);
}

void MF::EnableInversionMenu()
{
    const bool on = InversionEnabled(S().Analysis.PlotName);
    Item(QStringLiteral("Mt_s1s2"))->setEnabled(on);
    Button(InversionButton)->setEnabled(on);
}

void MF::EnableRunMenus()
{
    const RunMenuState state = quelmora::EnableRunMenus(MenuInputsFrom(S()));
    const std::pair<const char*, bool> items[] = { { "Mrun_dm", state.Mrun_dm },
        { "Mrun_grm", state.Mrun_grm }, { "Mrun_bisector", state.Mrun_bisector },
        { "Mrun_im", state.Mrun_im }, { "Mrun_mls", state.Mrun_mls },
        { "Mch_type", state.Mch_type }, { "Mt_stepdq", state.Mt_stepdq },
        { "Mt_Q_lgt", state.Mt_Q_lgt }, { "Mt_s1s2", state.Mt_s1s2 } };
    for (const auto& [name, on] : items)
        Item(QString::fromLatin1(name))->setEnabled(on);
    Button(11)->setEnabled(state.Button11);
    Button(12)->setEnabled(state.Button12);
    Button(InversionButton)->setEnabled(state.Button13);
    RefreshHookedCommands();
}

// ---------------------------------------------------------------------------------------------
// Opening a test and the recent files

void MF::RebuildRecentFilesMenu()
{
    for (QAction* a : m_recentItems) {
        m_fileMenu->removeAction(a);
        delete a;
    }
    m_recentItems.clear();
    for (const RecentFileItem& item : RebuildRecentFiles(S().Folders.AppFolder)) {
        auto* a = new QAction(Q(item.Path), m_fileMenu);
        a->setObjectName(Indexed("M1_file", item.Index));
        m_fileMenu->insertAction(m_recentEnd, a);
        const int index = item.Index;
        connect(a, &QAction::triggered, this, [this, index] { M1_file_Click(index); });
        m_recentItems.push_back(a);
    }
}

void MF::M1_file_Click(int index)
{
    std::string path;
    if (index == 0) {
        path = m_commandLine;
        // A relative path would name another file once the list is used from elsewhere.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        if (!ec && !path.empty())
            path = absolute.lexically_normal().string();
    } else if (QAction* a = Item(Indexed("M1_file", index))) {
        path = a->text().toStdString();
    } else {
        return;
    }
    const std::string title = HeaderTitle(path);
    m_dialogFolder = path;
    OpenTest(title, path, OpenKindOfTitle(title));
    try {
        AddRecentFile(S().Folders.AppFolder, path);
    } catch (const text::FileError&) { }
    RebuildRecentFilesMenu();
}

void MF::Mf_open_Click()
{
    const bool english = S().IsEnglish;
    platform::FileDialogRequest request;
    request.Title = { "Open aquifer test data", "Открыть данные опробования" };
    request.Filter = { "Plot (*.oat)|*.oat|Editor (*.eat)|*.eat",
        "График (*.oat)|*.oat|Редактор (*.eat)|*.eat" };
    request.FilterIndex = 1;
    // The dialog keeps the last test's header: it opens that header's folder.
    request.InitialFolder = m_dialogFolder;
    if (platform::FileExists(m_dialogFolder))
        request.InitialFolder = std::filesystem::path(m_dialogFolder).parent_path().string();
    request.FileMustExist = true;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, english);
    if (!chosen || chosen->Path.empty())
        return;
    if (platform::FileLength(chosen->Path) == 0) {
        platform::RemoveFile(chosen->Path);
        return;
    }
    m_dialogFolder = chosen->Path;
    // The filter chosen, not the file's extension, decides how the test opens.
    OpenTest(
        chosen->FileTitle, chosen->Path, chosen->FilterIndex == 1 ? OpenForAnalysis : OpenInEditor);
    try {
        AddRecentFile(S().Folders.AppFolder, chosen->Path);
    } catch (const text::FileError&) { }
    RebuildRecentFilesMenu();
}

void MF::Mv_table_Click() { m_panel->setVisible(Item(QStringLiteral("Mv_table"))->isChecked()); }

void MF::OpenTest(const std::string& title, const std::string& path, int kind)
{
    Session& s = S();
    // A cell left open for editing belongs to the test being left: its text must not be stored
    // into the next test's cell of the same place.
    m_tablePanel->DropEdit();
    // A plot window moved by the user comes back where it was left.
    if (F_plot::PlotWindowLeft != 0 && F_plot::PlotWindowTop != 0 && PlotWindow()) {
        const QWidget* frame = PlotWindow()->parentWidget();
        F_plot::PlotWindowLeft = frame->x();
        F_plot::PlotWindowTop = frame->y();
    }
    // A test and an areal model are never open together.
    if (m_amodel)
        m_amodel->parentWidget()->close();
    m_panel->setVisible(Item(QStringLiteral("Mv_table"))->isChecked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClosePlotWindow();
    MainMenuFalse();
    setWindowTitle(QString::fromLatin1(ProductTitle));
    SetTestFromHeader(s.Folders, title, path);
    F_bisect::TestOpened();
    m_dialogFolder = path;

    if (kind == OpenForAnalysis) {
        const std::string& folder = s.Folders.TestFolder;
        // Anything in a table's place goes to the loader, which names what is not a regular
        // file; only a table that is not there at all asks for the editor.
        const bool complete
            = platform::PathExists(platform::ResolveFile(folder, testfiles::TestConditions))
            && platform::PathExists(platform::ResolveFile(folder, testfiles::WellDistances))
            && platform::PathExists(platform::ResolveFile(folder, testfiles::Rates));
        if (complete) {
            platform::ServiceNotifier notifier;
            try {
                LoadTestData(s);
                s.Analysis.BoundaryPosition
                    = scheme::OpenedPosition(s.Analysis.SchemeKey, s.Analysis.BoundaryPosition);
                const int dataFailed = CheckTestData(s, notifier);
                const int boundaryFailed = CheckBoundaryData(s, notifier);
                if (dataFailed != 0 || boundaryFailed != 0)
                    kind = OpenInEditor;
            } catch (const text::FileError& e) {
                // A table that cannot be read goes to the editor like one that fails the checks.
                ShowFileError(e);
                kind = OpenInEditor;
            }
        } else {
            platform::ShowMessage(
                { "Fill tables and press 'Create'", "Заполните таблицы и нажмите 'Создать'" },
                { "Warning", "Предупреждение" }, platform::MessageIcon::Warning);
            kind = OpenInEditor;
        }
    }

    if (kind != OpenForAnalysis) {
        ShowDataEditor(true);
        QApplication::restoreOverrideCursor();
        return;
    }

    try {
        LoadParamsForData(s);
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
    try {
        WriteCurrentTestRef(s);
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
    s.Analysis.PlotName = "s - lg(t)";
    ShowPlotWindow();
    m_plot->CaptionGraf();
    m_plot->FillMainTable();
    // A test just opened shows its table from the first cell, with the times and the first
    // well, not scrolled where the user left the table of the test before.
    if (m_grid->model()->rowCount() > 1 && m_grid->model()->columnCount() > 1)
        m_grid->selectionModel()->setCurrentIndex(
            m_grid->model()->index(1, 1), QItemSelectionModel::NoUpdate);
    m_grid->scrollToTop();
    m_grid->horizontalScrollBar()->setValue(0);
    MakeViewMenuAddPlot();
    m_grid->setVisible(true);
    setWindowTitle(Q(CaptionWithTest(path)));
    SetItemsEnabled(TestMenuNames(), true);
    SetButtonsEnabled(FirstTestButton, LastButton, true);
    Button(InversionButton)->setEnabled(false);
    EnableRunMenus();
    NameSchemaStatusBar();
    QApplication::restoreOverrideCursor();
}

namespace mfshared {

// --- bisecting-line method ---------------------------------------------------------------------
void ShowBisectDialog(MF& mf)
{
    BisectLinks links;
    links.DisableRunCommands = [&mf] {
        SetEnabledAll(false,
            std::array { mf.Item(QStringLiteral("Mrun_dm")), mf.Item(QStringLiteral("Mrun_grm")),
                mf.Button(11), mf.Button(12) });
    };
    links.EnableInversionMenu = [&mf] { mf.EnableInversionMenu(); };
    links.AppendHistory = [&mf] { mf.AppendHistory(); };
    F_bisect::Instance().SetLinks(std::move(links));
    F_bisect::Instance().ShowDialog();
}
// --- end of bisecting-line method --------------------------------------------------------------

} // namespace mfshared

} // namespace quelmora
