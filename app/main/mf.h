#pragma once

#include "app/main/history.h"
#include "app/main/setuplinks.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;

namespace quelmora {

class F_amodel;
class F_grid;
class F_plot;
class F_editor;
struct PlotWindowLinks;
namespace savedplots {
struct PlotPictureState;
}

// The windows of the main window's commands that later work builds. Each is one entry point;
// while it is empty its menu items and toolbar buttons stay disabled.
struct MainWindowHooks
{
    std::function<void(const QString& plotKind)> MakeNewForm; // a small plot window (View)
    std::function<void()> ShowPreferences; // File > Settings
    std::function<void()> ShowCaptionDialog; // Tools > Plot title
    std::function<void()> ShowLegend; // Tools > Show legend
    std::function<void(int index)> AxesDefault; // Tools > Default / Refined axes, buttons 20, 21
    std::function<void()> ShowAxisDialog; // Tools > Axis properties, button 9
    std::function<void()> ShowCurveDialog; // Tools > Observation data symbol, button 8
    std::function<void()> MenuLines; // Analysis > Graphical method: the mode of the plot kind
    std::function<void()> ShowSlugLine; // Analysis > Graphical method on a slug test
    std::function<void()> ShowBisect; // Analysis > Bisecting line method
    std::function<void()> ShowUcode; // Analysis > Inverse solution > UCODE
    std::function<void()> ShowDataCorrection; // Analysis > Data correction (opened from the menu)
    std::function<void()> ShowStepFunction; // Tools > Step-function
    std::function<void()> OverlayRates; // Tools > Overlay rate plot
    std::function<void()> CreateWordReport; // Tools > Create report
    std::function<void()> CreateExcelPlot; // Tools > Create Excel plot
    std::function<void()> ShowModelCreation; // Model > Analytical model > Create
    std::function<void(const std::string& picture)> ShowDigitizer; // Help > Digitize
    // The axis dialog's own settings file "axis.del": written before a plot is saved and taken
    // back after one is restored.
    std::function<void()> SaveProjectAxisCancel;
    std::function<void()> LoadProjectAxisCancel;
    // A restored plot's limits and intervals (minimum, maximum and interval of X, then of Y) put
    // into the axis dialog, whose Apply draws the plot with them.
    std::function<void(const std::array<std::string, 6>&)> LoadAxisState;
};
namespace plot {
class MainTablePanel;
}
namespace quick {
class QuickWindows;
}
namespace tools {
class ToolWindows;
}

// The main window: a multiple-document window with the menus File, View, Choose, Analysis,
// Tools, Model, Language, Window and Help, the toolbar, the status bar and the data-table panel
// docked at its left. Every menu, menu item and control carries its name as objectName; a member
// of a control array carries its index in brackets ("Mch_choise(0)", "M1_file(3)"), a toolbar
// button its number ("Tlbr_main(13)"), a status-bar panel its number ("StatBar(6)").
//
// A command whose window is reached through an empty hook stays disabled.
class MF final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MF(QWidget* parent = nullptr);
    ~MF() override;

    // The start-up sequence, run once before the window is first shown: settings files, menus,
    // language, the test named on the command line (empty: none), the sample plot folders and
    // the intro script. The process session's folders are set before. A failure of the test's
    // opening that the opening does not handle is thrown on once the rest has run.
    void Load(const std::string& commandLine);

    // Every caption and toolbar tooltip in the language of the session.
    void SetMainCaptions();
    // The Language menu: 0 English, any other index Russian; "lang.opn" keeps the index.
    void ML_EngRus_Click(int index);

    // Menu enabling: every command that needs an open test off; the analysis commands that fit
    // the scheme, conditions and plot kind; the well exchange of the difference plots.
    void MainMenuFalse();
    void EnableRunMenus();
    void EnableInversionMenu();

    // The recent-files list: items rebuilt from "files.opn"; a click opens its header (index 0:
    // the command line's).
    void RebuildRecentFilesMenu();
    void M1_file_Click(int index);
    // Opens a test header for analysis (kind 1) or in the data editor (kind 2).
    void OpenTest(const std::string& title, const std::string& path, int kind);

    // A menu item, or the entry of a menu or submenu, by its name; null when there is none.
    QAction* Item(const QString& name) const;
    // Toolbar button 1..21 (1, 5, 10, 14 and 19 are separators).
    QAction* Button(int index) const;
    // Status-bar panel 1..6: 2 to 5 the coordinates under the mouse, 6 the scheme.
    QLabel* StatusPanel(int index) const;
    QMdiArea* MdiArea() const { return m_mdi; }
    // The plot window of the open test; null while none is shown.
    F_plot* PlotWindow() const;

    // The matching dialog "Matching parameters" over the plot window.
    void ShowMatchingDialog();
    // The test set-up: the scheme text of status panel 6 from the session's scheme (the boundary
    // position normalised as the scheme dialog selects it), and what the set-up dialogs are
    // given.
    void NameSchemaStatusBar();
    SetupLinks DialogLinks();

    // The tool windows that stay above the main window and follow it into the minimised state.
    static const std::vector<QString>& ToolWindowNames();

    // ---- Commands, history and saved plots (mfcommands.cpp) ----
    // The entry points of the windows of other areas; RefreshHookedCommands after filling them.
    MainWindowHooks& Hooks() { return m_hooks; }
    void RefreshHookedCommands();
    // View > the small plots 3 to 11 for the open test.
    void MakeViewMenuAddPlot();
    // Restores a saved plot of the open test by its ".sat" file name.
    void LoadPlotFromList(const std::string& satName);
    // File > Save plot with a chosen ".sat" file title: the description, then the snapshot.
    void SavePlot(const std::string& fileTitle);
    // The record of a fixed result in "history.ath" and "calcparam.tm".
    void AppendHistory();
    // Help > Contents: the topic of the active window or scheme.
    int32_t HelpContentsTopic() const;
    // File > Save dat-file into a chosen path; false (and reported) when it cannot be written.
    bool SaveDatFile(const std::string& path);
    // Window > Horizontal (0), Vertical (1), Cascade (2).
    void ArrangeWindows(int how);

protected:
    // The window's close box (and Alt+F4, the window manager's close of the main window,
    // whichever window of the document area has the keys), File > Exit and the session's end:
    // help windows are closed and the program ends at once, nothing asked and nothing saved.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void Mf_open_Click();
    void Mf_exit_Click();
    void Mv_table_Click();
    // Model > Analytical model > Open...: a model file chosen, its folder opens in the model
    // window (the one model window; an open one closes first).
    void Ma_open_Click();
    // Model > Analytical model > Create QUELMORA project: the open model's export window.
    void Ma_crQuelmora_Click();
    // Model > KASTO > Open...: the folder of a chosen "rz.kas" opens in the radial grid window
    // (one at a time; an open one closes first).
    void Mm_open_Click();

private:
    // The window of the document area the user works in stays the area's active one while the
    // main window's menu is used, so a click back into it activates nothing anew: after a
    // language switch it is activated again, and sets and fits its texts as on any activation.
    void ActivateTheAreasWindowAgain();
    // The menus, one step per menu; captions come from the captions table by name.
    void BuildMenus();
    void BuildFileMenu(QMenuBar* bar);
    void BuildViewMenu(QMenuBar* bar);
    void BuildChooseMenu(QMenuBar* bar);
    void BuildAnalysisMenu(QMenuBar* bar);
    void BuildToolsMenu(QMenuBar* bar);
    void BuildModelMenu(QMenuBar* bar);
    // The small plots, the curve style dialog and the legend (mfappearance.cpp).
    void FillAppearanceHooks();
    void BuildLanguageMenu(QMenuBar* bar);
    void BuildWindowMenu(QMenuBar* bar);
    void BuildHelpMenu(QMenuBar* bar);
    void BuildPopupMenus();
    void DisableDesignItems();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildCentralArea();
    // A menu (on the menu bar, in a menu, or a popup of `owner`) or an item named `name`, with
    // its caption from the table in the session's language.
    QMenu* AddMenu(QWidget* owner, const QString& name);
    QAction* AddItem(QMenu* menu, const QString& name);
    QAction* AddSeparator(QMenu* menu, const QString& name);
    void SetItemsEnabled(const std::vector<std::string>& names, bool enabled);
    void SetButtonsEnabled(int first, int last, bool enabled);
    void ArrangeToolWindows(bool everyLoaded);
    void ShowAgainOnceLetGo(QWidget* tool, QPoint frame, int attempts = 100);
    void RunIntroScript();

    // Opening a test for analysis shows the plot window "s - lg(t)" here; closing it returns the
    // main window to its state without a test. A test for the data editor goes to the editor.
    void ShowPlotWindow();
    // What the plot window is given: the data table, the symbol fonts, the area for picture
    // windows and the report state.
    PlotWindowLinks PlotLinks();
    void ClosePlotWindow();
    void PlotWindowClosed();
    // The data editor: one instance over the disabled main window. From the opening road the
    // title and geometry are read once more after the editor is shown.
    void ShowDataEditor(bool fromOpening = false);
    // Analysis > Direct solution and toolbar button 11.
    void WireMatchingDialog();

    // The plot modes: View > Fix, Escape from mode, Redraw; Tools > Value (button 15) and Line
    // (button 16); what the plot window's modes are given of the main window.
    void WirePlotModes();
    void AddPlotModeLinks(PlotWindowLinks& links);
    void AddAppearanceLinks(PlotWindowLinks& links);
    // Menus Choose, Analysis, Tools and the toolbar by whether no plot mode is on.
    void MenuEnableWork(bool noMode);

    // The quick estimation windows, opened in the document area by the menu "Quick estimating".
    // Items without a window of their own stay disabled.
    void ConnectQuickWindows();
    void Mq_schem_conf_Click();
    // The steady-state calculators.
    void ConnectSteadyWindows();
    void ConnectHeterogeneousAndPit();

    // Analysis > Inverse solution > Least-squares method (F8): the automatic matching dialog.
    void ShowAutoMatching();
    // The Choose menu's scheme, conditions and plot commands, with toolbar buttons 6 and 7.
    void ConnectSetupCommands();

    QMdiArea* m_mdi = nullptr;
    QWidget* m_panel = nullptr; // P_window
    QTableView* m_grid = nullptr; // MSFGrid
    QLineEdit* m_cellEditor = nullptr; // T_value
    QComboBox* m_fonts = nullptr; // Cmb_font
    QLabel* m_memory = nullptr; // L_memory
    QLabel* m_smallPlot = nullptr; // L_smallplot
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentEnd = nullptr; // Mf_l3: recent-file items go before it
    QToolBar* m_toolbar = nullptr; // Tlbr_main
    std::vector<QAction*> m_buttons; // index 1..21; 0 unused
    std::vector<QLabel*> m_panels; // index 1..6; 0 unused
    std::vector<QAction*> m_recentItems;
    std::string m_commandLine;
    // The plot window of the open test, and the editing of the data table. The pointer clears
    // itself when the plot goes, also while the main window is being destroyed, when no handler
    // of the main window may run any more.
    QPointer<F_plot> m_plot;
    plot::MainTablePanel* m_tablePanel = nullptr;
    F_editor* m_editor = nullptr; // the data editor while it is open
    std::string m_dialogFolder; // where the open dialog starts
    QPointer<F_amodel> m_amodel; // the areal model window, while one is open
    QPointer<F_grid> m_radialGrid; // the radial grid window, while one is open
    std::string m_gridFolder; // the folder of the grid opened last
    // The tool windows a minimise hid, each with where its frame stood: shown there again on
    // restoring.
    struct HiddenTool
    {
        QPointer<QWidget> Window;
        QPoint Frame;
    };
    std::vector<HiddenTool> m_toolsHiddenByMinimise;
    quick::QuickWindows* m_quick = nullptr;

    // Help > the engineering tools: unit converters, function and parameter calculators and
    // reference tables, child windows of the document area that leave the main window enabled.
    void ConnectToolWindows();
    tools::ToolWindows* m_tools = nullptr;

    // Commands, history and saved plots (mfcommands.cpp).
    void ConnectCommands();
    void Mf_SavePlot_Click();
    void Mf_LoadPlot_Click();
    void Mf_History_Click();
    void Mf_dat_Click();
    void Mf_bmp_Click();
    void MH_content_Click();
    void MH_digitize_Click();
    void Mv_plot_Click(int index);
    void Mt_s1s2_Click();
    void Mt_textParam_Click();
    void Mrun_grm_Click();
    void Mrun_bisector_Click();
    void Ma_create_Click();
    history::PlotInfo PlotInfoNow() const;
    savedplots::PlotPictureState PictureStateOfPlot() const;
    void ApplyPictureState(const savedplots::PlotPictureState& state);
    void DrawSavedCalcCurves();
    std::vector<QAction*> m_smallPlots; // Mv_plot(3) to Mv_plot(11)
    MainWindowHooks m_hooks;
};

// Where the main window opens on a screen whose free area is `area`: 1200 x 800 at most, and at
// most nine tenths of the area each way, centred in it. The size is the window's own area.
QRect MainWindowOpeningGeometry(const QRect& area);

} // namespace quelmora
