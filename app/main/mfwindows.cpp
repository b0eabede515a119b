// The main window's wiring of each area's windows: the plot window, the data editor, the areal
// model, the radial grid, the quick and tool windows, the matching dialog and the test set-up.
#include "app/analysis/f_auto.h"
#include "app/analysis/f_bisect.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_podbor.h"
#include "app/analysis/f_slgln.h"
#include "app/analysis/f_stepdq.h"
#include "app/analysis/f_ucode.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_aexport.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/dialoghelpers.h"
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
#include "mf.h"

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
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace quelmora {

namespace {

// The hooks look up the step-function window when they are called, since it can open and close
// while the plot lives. The first one holds the main window by reference, so the main window must
// outlive the plot.
void FillStepPlotHooks(MF& mf, F_plot* plot)
{
    // Up and Down of the value reading on the rate plot choose the well of the step-function
    // window; a window not open yet opens for that, as Tools > Step-function opens it.
    plot->Hooks().StepFunctionWell = [&mf](int step) {
        // After opening, the current window is asked for again. If the hook is empty or no window
        // came of it, the step is dropped.
        if (!F_stepdq::Current() && mf.Hooks().ShowStepFunction)
            mf.Hooks().ShowStepFunction();
        if (F_stepdq* dialog = F_stepdq::Current())
            dialog->StepWell(step);
    };
    // Takes the time and rate read at the cursor as text. Without an open step-function window the
    // row goes nowhere.
    plot->Hooks().WriteStepRow = [](const std::string& time, const std::string& rate) {
        if (F_stepdq* dialog = F_stepdq::Current())
            dialog->WriteCursorRow(QString::fromStdString(time), QString::fromStdString(rate));
    };
    plot->Hooks().CloseStepFunction = [] {
        if (F_stepdq* dialog = F_stepdq::Current())
            dialog->Unload(false); // the value reading is ending already
    };
    plot->Hooks().StepFunctionInLanguage = [] {
        if (F_stepdq* dialog = F_stepdq::Current())
            dialog->SetTextsInLanguage(platform::AppSession().IsEnglish);
    };
}

} // namespace

using mfshared::Indexed;
using mfshared::Q;
using mfshared::S;
using mfshared::ShowBisectDialog;

// ---------------------------------------------------------------------------------------------
// The plot window

F_plot* MF::PlotWindow() const { return m_plot; }

void MF::ShowPlotWindow()
{
    // PlotWindowClosed clears panels 2 to 6, so panel 1 is emptied here before a new plot starts.
    StatusPanel(1)->clear();
    auto* plot = new F_plot(PlotLinks());
    // The bisector is drawn with the pen the bisecting-line dialog shows, also in a window made
    // after the pen was changed.
    if (const F_bisect* bisect = F_bisect::Made()) {
        plot->PlotSettings().BisectorWidth = bisect->LineWidth();
        plot->PlotSettings().BisectorColor = bisect->LineColor();
    }
    FillStepPlotHooks(*this, plot);
    QMdiSubWindow* sub = m_mdi->addSubWindow(plot);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Set before Load and show, because the links given to the plot find it through PlotWindow,
    // and they may be called while it loads.
    m_plot = plot;
    // The comparison keeps the late closing of an earlier plot from clearing the pointer to its
    // successor, or from resetting menus and title that belong to the new one.
    connect(plot, &F_plot::Closed, this, [this, plot] {
        if (m_plot == plot) {
            m_plot = nullptr;
            PlotWindowClosed();
        }
    });
    // The plot is the context object, so the connection ends with it. The area reports the
    // activation of its other sub-windows too, hence the test for the plot's own.
    connect(m_mdi, &QMdiArea::subWindowActivated, plot, [plot, sub](QMdiSubWindow* active) {
        if (active == sub)
            plot->Form_Activate();
    });
    plot->Load(m_mdi->viewport());
    sub->show();
    // The first drawing follows from the window's sizing and showing.
}

PlotWindowLinks MF::PlotLinks()
{
    PlotWindowLinks links;
    links.DataTable = m_grid;
    links.SymbolFontFamily = [fonts = m_fonts](int index) -> std::optional<QString> {
        // An index outside the list gives no value, which lets the caller tell the end of the list
        // from a font: with five entries, 4 gives a name and 5 gives none.
        if (index < 0 || index >= fonts->count())
            return std::nullopt;
        // The list's current entry follows the font last asked for.
        fonts->setCurrentIndex(index);
        return fonts->itemText(index);
    };
    links.PictureArea = m_mdi;
    // The check mark of the Word item serves as the flag for a report being made; there is no
    // separate variable here.
    links.ReportInProgress = [this] { return Item(QStringLiteral("Mt_Word"))->isChecked(); };
    links.AppendHistory = [this] { AppendHistory(); };
    links.ShowBisectDialog = [this] { ShowBisectDialog(*this); };
    links.SetToolbarEnabled = [this](bool enabled) { m_toolbar->setEnabled(enabled); };
    AddPlotModeLinks(links);
    AddAppearanceLinks(links);
    return links;
}

void MF::ClosePlotWindow()
{
    if (!m_plot)
        return;
    // A local copy, because closing can run the Closed handler, which sets m_plot to null. The
    // member still points to the plot during the close, so that the handler recognises it and
    // calls PlotWindowClosed.
    F_plot* plot = m_plot;
    plot->parentWidget()->close();
    m_plot = nullptr;
}

void MF::PlotWindowClosed()
{
    // The small plots belong to the test's plot: they are hidden with it, not closed.
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (commands::IsSmallPlotKind(w->windowTitle().toStdString()))
            w->hide();
    // The table, the menus, the status texts and the title all describe the open test, so they go
    // back to the state without one together.
    m_grid->setVisible(false);
    MainMenuFalse();
    for (int i = 2; i <= 6; ++i)
        StatusPanel(i)->clear();
    setWindowTitle(QString::fromLatin1(ProductTitle));
}

// ---------------------------------------------------------------------------------------------
// The data editor

void MF::ShowDataEditor(bool fromOpening)
{
    // One editor at a time: a second request brings the open one to the front and ignores
    // fromOpening.
    if (m_editor) {
        m_editor->raise();
        platform::ActivateWindow(m_editor);
        return;
    }
    EditorLinks links;
    links.SetMemoryCaption = [this](const QString& caption) { m_memory->setText(caption); };
    links.OpenForAnalysis
        = [this](const std::string& path) { OpenTest(HeaderTitle(path), path, OpenForAnalysis); };
    // "Conceptual scheme..." of the editor: the scheme dialog hands its choice to the editor and
    // is unloaded with it.
    auto scheme = std::make_shared<QPointer<QWidget>>();
    // The show and close links share one QPointer through the shared_ptr, so closing finds the
    // dialog that was opened last and finds null if it is already gone.
    links.ShowSchemeDialog = [this, scheme] {
        SetupLinks dialogLinks = DialogLinks();
        // These two links are filled here and left empty by DialogLinks, so they exist just for a
        // scheme dialog opened from the editor. Both test m_editor, because the editor may have
        // closed in the meantime.
        dialogLinks.SchemEditor = [this](const std::string& key) {
            if (m_editor)
                m_editor->SchemEditor(key);
        };
        dialogLinks.FocusEditor = [this] {
            if (m_editor) {
                m_editor->raise();
                platform::ActivateWindow(m_editor);
            }
        };
        auto* dialog = new F_schema(dialogLinks, this);
        *scheme = dialog;
        // It holds the editor it was opened from, above which it stays.
        if (m_editor)
            SetWindowOwner(dialog, m_editor);
        dialog->Open();
    };
    links.CloseSchemeDialog = [scheme] {
        if (QWidget* dialog = *scheme) {
            dialog->close();
            dialog->deleteLater();
        }
    };
    auto* form = new F_editor(S(), std::move(links), this);
    // A false result means there is nothing to edit. The form is deleted before m_editor is set,
    // so the member does not point to an editor without a file.
    if (!form->EditorFile()) {
        delete form;
        return;
    }
    m_editor = form;
    // The form is itself sending this signal, so it is deleted later, once control is back in the
    // event loop. The pointer is cleared first, and a new editor can be opened straight away.
    connect(form, &F_editor::Closed, this, [this, form] {
        if (m_editor == form)
            m_editor = nullptr;
        form->deleteLater();
    });
    form->Load();
    if (fromOpening)
        form->LoadSchema();
}

// ---------------------------------------------------------------------------------------------
// The areal model window

void MF::Ma_open_Click()
{
    Session& s = S();
    platform::FileDialogRequest request;
    request.Title = { "Open analytical model", "Открыть аналитическую модель" };
    request.Filter = { "*.atm|*.atm", "*.atm|*.atm" };
    request.DefaultExt = "atm";
    request.FileMustExist = true;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, s.IsEnglish);
    // Cancelling leaves here, before the plot window is closed and the menus are reset.
    if (!chosen || chosen->Path.empty())
        return;
    ClosePlotWindow();
    MainMenuFalse();
    // The earlier model is closed before the new one is set up: its Unloaded handler switches on
    // the menus and the status bar that the lines further down switch off.
    if (m_amodel)
        m_amodel->parentWidget()->close();
    s.Test.Treatment = 0;
    ArealModelLinks links;
    const std::string& title = chosen->FileTitle;
    // The name is the title without its four-character extension, "m1.atm" giving "m1"; a title of
    // four characters or fewer gives an empty name. The folder is the path without the title,
    // including its last separator.
    links.TestName = title.size() > 4 ? title.substr(0, title.size() - 4) : std::string();
    links.ModelFolder = chosen->Path.substr(0, chosen->Path.size() - title.size());
    links.AppFolder = s.Folders.AppFolder;
    links.ResourceFolder = s.Folders.ResourceFolder;
    links.PictureArea = m_mdi;
    links.ReportInProgress = [this] { return Item(QStringLiteral("Mt_Word"))->isChecked(); };
    links.EnableMainMenus = [this](bool enabled) {
        Item(QStringLiteral("M0_file"))->setEnabled(enabled);
        Item(QStringLiteral("M0_model"))->setEnabled(enabled);
        m_toolbar->setEnabled(enabled);
    };
    // Copied to the session before the links are moved into Open, after which their strings can no
    // longer be relied on.
    s.Folders.TestName = links.TestName;
    // A folder that cannot be opened has been reported; the main window stays as it is.
    F_amodel* model = F_amodel::Open(std::move(links));
    if (!model)
        return;
    // These two menus, the status bar and the table panel are put away while the model is open.
    // The handler below brings back the menus and the status bar, but not the panel.
    Item(QStringLiteral("M0_modfe"))->setEnabled(false);
    Item(QStringLiteral("M0_radflow"))->setEnabled(false);
    statusBar()->hide();
    m_panel->hide();
    Item(QStringLiteral("Mv_table"))->setChecked(false);
    QMdiSubWindow* sub = m_mdi->addSubWindow(model,
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    // Centred across the free area, a quarter of the free height from its top.
    CenterInMainWindow(model);
    m_amodel = model;
    Item(QStringLiteral("Ma_crQuelmora"))->setEnabled(true);
    // Undoes the settings made on opening and also enables the toolbar, in case the model was
    // unloaded while its link had switched it off. The plot window's stored left and top go back
    // to 0.
    connect(model, &F_amodel::Unloaded, this, [this] {
        m_toolbar->setEnabled(true);
        Item(QStringLiteral("M0_modfe"))->setEnabled(true);
        Item(QStringLiteral("M0_radflow"))->setEnabled(true);
        Item(QStringLiteral("Ma_crQuelmora"))->setEnabled(false);
        statusBar()->show();
        F_plot::PlotWindowLeft = 0;
        F_plot::PlotWindowTop = 0;
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, model, [model, sub](QMdiSubWindow* active) {
        if (active == sub)
            model->Form_Activate();
    });
    sub->show();
}

void MF::Ma_crQuelmora_Click()
{
    if (m_amodel)
        F_aexport::Show(m_amodel);
}

// ---------------------------------------------------------------------------------------------
// The radial grid window

void MF::Mm_open_Click()
{
    Session& s = S();
    platform::FileDialogRequest request;
    request.Title
        = { "Open KASTO model: the folder's grid file", "Открыть модель KASTO: файл сетки" };
    request.Filter = { "KASTO grid (rz.kas)|rz.kas", "Сетка KASTO (rz.kas)|rz.kas" };
    request.FileMustExist = true;
    // The shipped sample grid until a grid was opened; then that grid's folder.
    request.InitialFolder
        = m_gridFolder.empty() ? s.Folders.ResourceFolder + "samples/kasto/" : m_gridFolder;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, s.IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    // The grid window keeps its own folder: an open areal model keeps ModelFolder.
    GridLinks links;
    links.ModelFolder = platform::NormaliseFolder(
        chosen->Path.substr(0, chosen->Path.size() - chosen->FileTitle.size()));
    links.AppFolder = s.Folders.AppFolder;
    links.PictureArea = m_mdi;
    links.SetToolbarEnabled = [this](bool enabled) { m_toolbar->setEnabled(enabled); };
    // An open grid window is ended through its own cancel command before the new one is made, so
    // one grid is held at a time.
    if (m_radialGrid)
        m_radialGrid->C_cncl_Click();
    // Kept aside because links is moved into Open on the next line, while the folder is remembered
    // only after Open has succeeded.
    const std::string folder = links.ModelFolder;
    F_grid* grid = F_grid::Open(std::move(links));
    if (!grid)
        return;
    m_gridFolder = folder;
    QMdiSubWindow* sub = m_mdi->addSubWindow(grid,
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    CenterInMainWindow(grid);
    m_radialGrid = grid;
    // The four commands work on the open grid and go off with it. The toolbar is enabled again in
    // case the grid had switched it off through its link.
    connect(grid, &F_grid::Unloaded, this, [this, sub] {
        SetEnabledAll(false,
            std::vector<QAction*> { Item(QStringLiteral("Mm_run")),
                Item(QStringLiteral("Mm_postpr")), Item(QStringLiteral("Mm_UcodeKasto")),
                Item(QStringLiteral("Mm_observ")) });
        m_toolbar->setEnabled(true);
        // The sub-window goes with the grid window it holds.
        QTimer::singleShot(0, sub, [sub] { sub->close(); });
    });
    connect(m_mdi, &QMdiArea::subWindowActivated, grid, [grid, sub](QMdiSubWindow* active) {
        if (active == sub)
            grid->Form_Activate();
    });
    sub->show();
}

// Quick estimating

void MF::ConnectQuickWindows()
{
    // The commands wired below reach the windows through m_quick, so it has to be made before one
    // of them can be triggered.
    m_quick = new quick::QuickWindows(m_mdi, this);
    connect(
        Item(QStringLiteral("Mq_schem_conf")), &QAction::triggered, this, &MF::Mq_schem_conf_Click);
    ConnectSteadyWindows();
    ConnectHeterogeneousAndPit();

    // The leaky and semi-infinite aquifer calculators and the estimation window.
    connect(Item(QStringLiteral("Mq_schem_leaky")), &QAction::triggered, this,
        [this] { m_quick->ShowLeaky(); });
    connect(Item(QStringLiteral("Mq_schem_bound")), &QAction::triggered, this,
        [this] { m_quick->ShowSemiinfinite(); });
    connect(Item(QStringLiteral("Mq_transmissivity")), &QAction::triggered, this,
        [this] { m_quick->ShowEstimation(); });
}

void MF::Mq_schem_conf_Click() { m_quick->ShowConfined(); }

// The steady-state calculators of "Quick estimating" > "Steady-state".
void MF::ConnectSteadyWindows()
{
    connect(Item(QStringLiteral("Mq_Steady_River")), &QAction::triggered, this,
        [this] { m_quick->ShowSteadyRiver(); });
    connect(Item(QStringLiteral("Mq_Steady_Dipole")), &QAction::triggered, this,
        [this] { m_quick->ShowSteadyDipole(); });
    connect(Item(QStringLiteral("Mq_Steady_Circular")), &QAction::triggered, this,
        [this] { m_quick->ShowSteadyCircular(); });
}

// Quick estimating: the heterogeneous aquifer and the inflow into a pit.
void MF::ConnectHeterogeneousAndPit()
{
    connect(Item(QStringLiteral("Mq_Steady_Hetero")), &QAction::triggered, this,
        [this] { m_quick->ShowHeterogeneous(); });
    connect(
        Item(QStringLiteral("Mq_Pit")), &QAction::triggered, this, [this] { m_quick->ShowPit(); });
}

// The matching dialog: Analysis > Direct solution (F7) and toolbar button 11 open it; the plot
// window's x-axis strip will open it through ShowMatchingDialog.

void MF::WireMatchingDialog()
{
    connect(Item(QStringLiteral("Mrun_dm")), &QAction::triggered, this, &MF::ShowMatchingDialog);
    connect(Button(11), &QAction::triggered, this, &MF::ShowMatchingDialog);
}

void MF::ShowMatchingDialog()
{
    PodborLinks links;
    // Without a plot the range is 0 to 1. Both returns must have the same type, since the lambda's
    // result is deduced from them; that is why the constants are floats.
    links.XRange = [this] {
        if (F_plot* plot = PlotWindow())
            return std::pair { plot->Frame().Xmin, plot->Frame().Xmax };
        return std::pair { 0.0f, 1.0f };
    };
    links.AxisClassic = [this] { return PlotWindow() && PlotWindow()->PlotSettings().AxisClassic; };
    links.FocusPlot = [this] {
        // Into the plot window, to the control of it that had the keys (the plot area of a
        // mode), not to the window's frame.
        if (F_plot* plot = PlotWindow()) {
            // The focus widget is used only if it lies inside the plot; otherwise the plot window
            // itself takes the keys.
            QWidget* inner = plot->focusWidget();
            (inner && plot->isAncestorOf(inner) ? inner : plot)->setFocus();
        }
    };
    links.PlotWindow = [this] { return PlotWindow(); };
    links.AppendHistory = [this] { AppendHistory(); };
    links.EnableRunMenus = [this] { EnableRunMenus(); };
    // The hook is copied when the dialog opens, so a later change of the main window's hook does
    // not reach a dialog already open.
    links.ShowUcode = m_hooks.ShowUcode;
    links.FromUcode = [] {
        if (F_podbor* dialog = F_podbor::Current())
            dialog->ReadInverseSolution();
    };
    F_podbor::Open(std::move(links));
}

// ---------------------------------------------------------------------------------------------
// The plot modes

void MF::WirePlotModes()
{
    const auto onPlot = [this](void (F_plot::*command)()) {
        return [this, command] {
            if (F_plot* plot = PlotWindow())
                (plot->*command)();
        };
    };
    connect(Item(QString::fromLatin1(FixItem)), &QAction::triggered, this,
        onPlot(&F_plot::PressEnterSavePlot));
    // Escape switches itself and Fix off even when no plot is open. Mrun_grm_Click switches both
    // on when a graphical mode starts.
    connect(Item(QString::fromLatin1(EscapeItem)), &QAction::triggered, this, [this] {
        if (F_plot* plot = PlotWindow())
            plot->PressEscSavePlot();
        Item(QString::fromLatin1(EscapeItem))->setEnabled(false);
        Item(QString::fromLatin1(FixItem))->setEnabled(false);
    });
    connect(
        Item(QStringLiteral("Mv_redraw")), &QAction::triggered, this, onPlot(&F_plot::RedrawPlot));
    connect(
        Item(QStringLiteral("Mt_value")), &QAction::triggered, this, onPlot(&F_plot::Menu_Value));
    connect(Button(15), &QAction::triggered, this, onPlot(&F_plot::Menu_Value));
    connect(
        Item(QStringLiteral("Mt_line")), &QAction::triggered, this, onPlot(&F_plot::Mt_line_Click));
    connect(Button(16), &QAction::triggered, this, onPlot(&F_plot::Mt_line_Click));
}

void MF::AddPlotModeLinks(PlotWindowLinks& links)
{
    links.MenuEnableWork = [this](bool noMode) { MenuEnableWork(noMode); };
    links.EnableCommand = [this](const QString& name, bool enabled) {
        // Button 16 is named like a control but is reached through Button, so it has its own
        // branch. Other names go to Item, and one that is not found is ignored.
        if (name == QStringLiteral("Tlbr_main(16)"))
            Button(16)->setEnabled(enabled);
        else if (QAction* item = Item(name))
            item->setEnabled(enabled);
    };
    links.DirectSolutionEnabled = [this] { return Item(QStringLiteral("Mrun_dm"))->isEnabled(); };
    links.StatusText = [this](int panel, const QString& text) {
        if (QLabel* label = StatusPanel(panel))
            label->setText(text);
    };
    links.MainWindow = this;
    links.ShowMatchingDialog = [this] { ShowMatchingDialog(); };
    links.ShowStepFunctionDialog = [this] { Hooks().ShowStepFunction(); };
    // A right click on the plot opens the plot choice on the tab of the shift state.
    links.ShowPlotChoice = [this](int tab) {
        // The choice goes through the menu item, so a right click obeys the same enabling as the
        // menu: if the item for that tab is off, nothing opens.
        if (QAction* item = Item(Indexed("Mch_choise", tab)); item && item->isEnabled())
            item->trigger();
    };
}

void MF::MenuEnableWork(bool noMode)
{
    // noMode is true when no plot mode is active. While a mode runs, the three menus and the
    // buttons are off, so that no other command cuts into it.
    QAction* choose = Item(QStringLiteral("M0_choise"));
    QAction* run = Item(QStringLiteral("M0_run"));
    QAction* tools = Item(QStringLiteral("M0_tools"));
    for (QAction* menu : { choose, run, tools })
        menu->setEnabled(noMode);
    SetButtonsEnabled(6, 16, noMode);
    SetButtonsEnabled(20, 21, noMode);
    // Four buttons follow their menu items.
    const auto both = [this](QAction* menu, const char* item) {
        // Both states are needed, since an item can keep its own enabled state while the menu
        // above it is switched off; asking the item alone would leave the button on during a mode.
        return menu->isEnabled() && Item(QString::fromLatin1(item))->isEnabled();
    };
    // These lines correct the ranges set above and must follow them. Leaving a mode with Mrun_dm
    // disabled, button 11 is first switched on with the range and then off again here.
    Button(11)->setEnabled(both(run, "Mrun_dm"));
    Button(12)->setEnabled(both(run, "Mrun_grm"));
    Button(13)->setEnabled(both(tools, "Mt_s1s2"));
    Button(15)->setEnabled(both(tools, "Mt_value"));
    // Comes last, because the lines above may have switched on buttons whose hook is empty.
    RefreshHookedCommands();
}

// ---------------------------------------------------------------------------------------------
// The automatic least-squares matching

void MF::ShowAutoMatching()
{
    auto* dialog = new F_auto(S(), this);
    dialog->Load();
}

// ---------------------------------------------------------------------------------------------
// Test set-up: scheme, test conditions, plot choice

void MF::NameSchemaStatusBar()
{
    Session& s = S();
    // The position is stored back before the text is made, so the session and the status bar agree
    // on it. PlotInfoNow later copies this panel text into the history and the saved plots.
    s.Analysis.BoundaryPosition
        = scheme::OpenedPosition(s.Analysis.SchemeKey, s.Analysis.BoundaryPosition);
    StatusPanel(6)->setText(
        Q(scheme::StatusTextOfKey(s.Analysis.SchemeKey, s.Analysis.BoundaryPosition, s.IsEnglish)));
}

SetupLinks MF::DialogLinks()
{
    // The links ask the main window at the time of the call, so a dialog that stays open finds the
    // present plot, not the one that was there when it was opened.
    SetupLinks links;
    links.Memory = m_memory;
    links.EnableRunMenus = [this] { EnableRunMenus(); };
    links.NameSchemaStatusBar = [this] { NameSchemaStatusBar(); };
    links.PlotWindow = [this] { return PlotWindow(); };
    // The data editor fills SchemEditor and FocusEditor when it opens the dialog.
    return links;
}

void MF::ConnectSetupCommands()
{
    const auto schema = [this] { (new F_schema(DialogLinks(), this))->Open(); };
    const auto type = [this] { (new F_type(DialogLinks(), this))->Open(); };
    const auto choise = [this](int page) {
        auto* dialog = new F_choise(DialogLinks(), this);
        dialog->Open();
        // The page is set after Open, so that it stands over the page the dialog opens with.
        dialog->Tab()->setCurrentIndex(page);
    };
    connect(Item(QStringLiteral("Mch_schema")), &QAction::triggered, this, schema);
    connect(Button(6), &QAction::triggered, this, schema);
    connect(Item(QStringLiteral("Mch_type")), &QAction::triggered, this, type);
    // The page number equals the index of the menu item, 0 to 2, and is captured by value because
    // the loop variable is gone when the command fires. Button 7 opens page 0.
    for (int page = 0; page < 3; ++page)
        connect(Item(Indexed("Mch_choise", page)), &QAction::triggered, this,
            [choise, page] { choise(page); });
    connect(Button(7), &QAction::triggered, this, [choise] { choise(0); });
}

// ---------------------------------------------------------------------------------------------
// Help > the engineering tools

void MF::ConnectToolWindows()
{
    // The tool windows object is also the receiver of these connections, so they end with it and
    // no command can reach it afterwards.
    m_tools = new tools::ToolWindows(m_mdi, this);
    connect(Item(QStringLiteral("MH_unit")), &QAction::triggered, m_tools,
        [this] { m_tools->ShowUnits(); });
    connect(Item(QStringLiteral("MH_unit2")), &QAction::triggered, m_tools,
        [this] { m_tools->ShowUnits2(); });
    connect(Item(QStringLiteral("MH_function")), &QAction::triggered, m_tools,
        [this] { m_tools->ShowFunctions(); });
    connect(Item(QStringLiteral("MH_param")), &QAction::triggered, m_tools,
        [this] { m_tools->ShowParameters(); });
    connect(Item(QStringLiteral("MH_parref")), &QAction::triggered, m_tools,
        [this] { m_tools->ShowTables(); });
}

} // namespace quelmora
