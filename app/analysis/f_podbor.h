#pragma once

// "Matching parameters": the direct-solution dialog. The user picks a solver of the open test's
// scheme, edits the aquifer parameters of its panel and the option flags, and chooses the curves
// and abscissa range to draw. Shown over the plot window with the main window disabled; closing
// unloads it, so every opening starts again from the shared session and the files.
//
// The panel, the solver lists and the files come from the Qt-free model of this folder; the form
// applies them to its controls, which carry the names the rest of the program knows them by.

#include "app/analysis/parampanel.h"
#include "app/analysis/theorcurves.h"
#include "core/testdata/vbarray.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quelmora {

class F_plot;
class UpDown;

// What the dialog is given by the window that opens it.
struct PodborLinks
{
    // The X range of the plot (plotted units: the decimal logarithm on lg axes).
    std::function<std::pair<float, float>()> XRange;
    // "Logarithmic scale" of the axis settings.
    std::function<bool()> AxisClassic;
    // Gives the plot window the focus when the dialog closes.
    std::function<void()> FocusPlot;
    // The plot window the curves are drawn in; null: the curves are only written.
    std::function<F_plot*()> PlotWindow;
    // Records a finished run in the test's history and "calcparam.tm".
    std::function<void()> AppendHistory;
    // The run menus after the plot kind changed to "s - lg(t)" for a single-well solver.
    std::function<void()> EnableRunMenus;
    // Windows of the neighbouring commands; a command whose window is missing stays disabled.
    std::function<void()> ShowCalcB; // "Recalculate..."
    std::function<void()> ShowCorrect; // "Data correction..."
    std::function<void()> ShowUcode; // "UCODE..."
    std::function<void()> FromUcode; // "from UCODE"
};

// The name of the chosen solver for the descriptions of saved plots and history records: the
// list entry of SchemeVariant, or "" for a scheme with fewer than two solvers. Answered from the
// catalogue; no window is loaded.
std::string DefSolver(const Session& session);

class F_podbor final : public QWidget
{
    Q_OBJECT

public:
    explicit F_podbor(PodborLinks links = {}, QWidget* parent = nullptr);
    ~F_podbor() override;

    // The open dialog, or null.
    static F_podbor* Current();
    // Creates and loads the dialog (or raises the open one).
    static F_podbor* Open(PodborLinks links);

    // The loading sequence: disables the main window, captions, zone list, curve list, panel,
    // solver list, parameter texts, solver options, curve styles, flags.
    void Load();

    // The chosen solver's name; flag 1 closes the dialog afterwards.
    void DefSolver(std::string& name, int flag);

    // Fills the curve list with the shown wells (or, on the distance kinds, the shown times).
    void FillMatchList();
    void LoadCurveStyles();
    void SetDefaultLimits();
    void ShowMoenchParams();
    void FillSolverList();
    void ShowCurveProps();
    // Saves "param.at", "moench.opn", "freq.opn" and, for a well list, "curve.at".
    void SaveCurveSettings();
    // A picked or typed limit: checked, then stored for the selected curves (public: the plot
    // window hands its picked abscissa over through it).
    void T_limit_LostFocus(int index);

    const matching::PanelState& Panel() const { return m_panel; }
    const Array1D<float>& CurveWidth() const { return m_curveWidth; }
    const Array1D<int32_t>& CurveColor() const { return m_curveColor; }
    const Array1D<float>& CurveStart() const { return m_curveStart; }
    const Array1D<float>& CurveFinish() const { return m_curveFinish; }
    // The variant number of every entry of the solver combo, in order.
    const std::vector<int>& SolverVariants() const { return m_variants; }

    // Apply: the theoretical curves of the selected entries, computed on the curve evaluator's
    // workers and drawn and written as they arrive. Returns at once; ApplyFinished follows when
    // the run ends. In save mode (SaveFilePath set) the curves go to that file only. A settings
    // or output file that cannot be written is reported, nothing runs and false is returned.
    // Curves that lost points for a reason the core gave are named with it after the run.
    bool Apply();
    bool Running() const { return m_run != nullptr; }
    // "from UCODE": the inverse solution's last trial values ("input.atu") into the parameters
    // and their boxes, in the order of the current scheme, solver and flags; a result of another
    // set-up is refused with a message.
    void ReadInverseSolution();
    // Esc or Cancel during a run: the run stops at once; the drawn part and its closed block
    // stay.
    void StopApply();
    const std::string& SaveFilePath() const { return m_saveFilePath; }

signals:
    void ApplyFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Cmb_method_Click();
    void Cmb_Multi_Click();
    void Ch_isotrop_Click();
    void Ch_CorrectDD_Click();
    void Ch_skin_Click();
    void Ch_skinFr_Click();
    void Ch_Drainage_Click();
    void Ch_PiezomDelay_Click();
    void Lst_curve_Click();
    void C_lcol_Click();
    void C_pcol_Click();
    void Op_draw_Click(int index);
    void UpDn_Lw_Change();
    void C_cncl_Click();
    // The commands of the dialog; they come with the theoretical curves.
    void C_OK_Click();
    void C_apply_Click();
    void C_help_Click();
    void C_calcB_Click();
    void C_ucode_Click();
    void C_clear_Click();
    void C_Matching_Click();
    void C_Save_Click();
    void C_correct_Click();
    void C_Default_Click();
    void C_defaultMoench_Click();
    void C_limit_Click(int index);
    void C_DrainageParam_Click();

private:
    void Build();
    QWidget* BuildParametersTab();
    QWidget* BuildViewTab();
    QWidget* BuildOptionsTab();
    void SetRussianCaptions();
    void FillZoneList();
    void LayoutParamPanel();
    void ApplyPanel();
    void SyncBoxTexts();
    void ParamBox_LostFocus(matching::Row row);
    void T_Moench_LostFocus(int index);
    void T_FreqPlot_LostFocus();
    void T_Lw_LostFocus();
    void T_dist_LostFocus();
    void T_km_Change();
    bool WellList() const;
    // Closing in any way: the main window enabled, the plot focused.
    void Unload();

    // The run: points taken over from the workers, each drawn and written in order.
    void TakePoints();
    void KeepPoint(const matching::CurveResult& point);
    void BeginBlock(size_t job);
    void EndBlock();
    void RepaintPlot(bool now);
    void FinishRun();
    // The curves of the finished run that lost points for a reason, for the message after it.
    matching::RunFailureText RunFailures();
    void EndApply();
    void SetRunButtonsEnabled(bool enabled);
    // Runs an option's or a combo's handler; when a flag file cannot be written the failure is
    // reported and the session's flags, selection and parameters and the panel are put back.
    bool OptionCommand(const std::function<void()>& command);
    bool SaveCurveSettingsOrReport();
    void LimitPicked(float x);
    void LimitPickCancelled();
    F_plot* Plot() const;

    std::unique_ptr<matching::CurveRun> m_run;
    std::ofstream m_out;
    bool m_saveMode = false;
    bool m_closeAfterRun = false;
    std::atomic<bool> m_takePending { false };
    bool m_repaintPending = false;
    QElapsedTimer m_sinceRepaint;
    size_t m_job = 0; // the job whose block is open
    std::vector<size_t> m_computed; // per job: the points taken over
    std::vector<size_t> m_valued; // per job: those with a value
    bool m_blockOpen = false;
    bool m_penSet = false; // the first valid point of the curve was drawn
    float m_penX = 0.0f;
    float m_penY = 0.0f;
    int m_penWidth = 1;
    bool m_penDashed = false;
    float m_minY = 0.0f;
    float m_maxY = 1.0f;
    int m_pickIndex = 0; // the limit box a pick on the plot fills
    QMetaObject::Connection m_pickEnds; // the plot's closing during a pick

    PodborLinks m_links;
    matching::PanelState m_panel;
    std::vector<int> m_variants;
    bool m_unloaded = false;
    // What leaving each checked box runs.
    QHash<QObject*, std::function<void()>> m_leave;

    Array1D<float> m_curveWidth;
    Array1D<int32_t> m_curveColor;
    Array1D<float> m_curveStart;
    Array1D<float> m_curveFinish;
    std::string m_saveFilePath; // SaveFilePath
    bool m_stopRequested = false; // StopRequested

    QTabWidget* m_tabs = nullptr; // SSTab
    QLabel* m_method = nullptr; // L_method
    QComboBox* m_solvers = nullptr; // Cmb_method
    QComboBox* m_zones = nullptr; // Cmb_Multi
    QWidget* m_panelArea = nullptr;
    QGroupBox* m_frame = nullptr; // Fr_parameter
    std::array<QLineEdit*, matching::RowCount> m_boxes {};
    std::array<QLabel*, matching::RowCount> m_labels {};
    std::array<QWidget*, matching::OptionCount> m_options {};
    QCheckBox* m_isotrop = nullptr;
    QCheckBox* m_correctDD = nullptr;
    QCheckBox* m_skin = nullptr;
    QCheckBox* m_skinFr = nullptr;
    QCheckBox* m_drainage = nullptr;
    QCheckBox* m_piezomDelay = nullptr;
    QPushButton* m_drainageParam = nullptr;
    QCheckBox* m_leakage = nullptr; // Ch_leakage
    QLineEdit* m_ld = nullptr; // T_LD

    QGroupBox* m_wellFrame = nullptr; // Fr_well
    QListWidget* m_curves = nullptr; // Lst_curve
    QLineEdit* m_lw = nullptr; // T_Lw
    UpDown* m_upDnLw = nullptr; // UpDn_Lw
    QPushButton* m_lcol = nullptr; // C_lcol
    QGroupBox* m_limitFrame = nullptr; // Fr_limit
    std::array<QLineEdit*, 2> m_limits {}; // T_limit(0..1)
    QLabel* m_distLabel = nullptr; // L_dist
    QLineEdit* m_dist = nullptr; // T_dist

    std::array<QLineEdit*, 5> m_moench {}; // T_Moench(0..4)
    QLineEdit* m_freq = nullptr; // T_FreqPlot
    QLineEdit* m_psize = nullptr; // T_psize
    QPushButton* m_pcol = nullptr; // C_pcol
    std::array<QRadioButton*, 2> m_draw {}; // Op_draw(0..1)
    QList<QWidget*> m_pointSettings;

    static QPointer<F_podbor> s_current;
};

} // namespace quelmora
