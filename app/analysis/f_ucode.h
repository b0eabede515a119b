#pragma once

// "Inverse solution (UCODE)": the front end of an inverse run for the open test. It lists the
// parameter rows of the current scheme and solver as the matching dialog's panel lays them out,
// lets the user choose which are estimated and from which start values, shows the observation
// wells the plot uses, keeps the driver's control data, and runs the inverse-modelling driver:
// the exchange files are written, the driver is started as a child process in the program folder
// and watched without blocking, its lines shown in a progress window that can stop it.

#include "app/analysis/ucoderules.h"

#include <QPointer>
#include <QProcess>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace quelmora {

// What the dialog is given by the window that opens it.
struct UcodeLinks
{
    // "Matching...": shows the matching dialog (after this one has closed).
    std::function<void()> ShowMatching;
    // Whether the main window's "Direct solution..." is enabled.
    std::function<bool()> MatchingEnabled;
};

// The window that shows the driver's lines while it runs, with Cancel.
class F_UcodeProgress final : public QWidget
{
    Q_OBJECT

public:
    explicit F_UcodeProgress(QWidget* parent);
    void AppendLine(const QString& line);
    QString Text() const;

signals:
    void CancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* m_log = nullptr; // T_log
    QPushButton* m_cancel = nullptr; // C_stop
};

class F_Ucode final : public QWidget
{
    Q_OBJECT

public:
    explicit F_Ucode(UcodeLinks links = {}, QWidget* parent = nullptr);
    ~F_Ucode() override;

    static F_Ucode* Current();
    // Creates and loads the dialog (or raises the open one).
    static F_Ucode* Open(UcodeLinks links);

    void Load();
    void BuildParamList();
    void ShowIsotropRow();
    void FillWellList();
    void CopyStartValues();
    void LoadUcodeSettings();
    inverse::UcodeSettings Settings() const;

    const std::vector<float>& StartValues() const { return m_startValues; }
    bool Running() const { return m_process != nullptr; }
    F_UcodeProgress* Progress() const { return m_progress; }
    // The driver's lines of the last run, kept after its progress window has gone.
    const QString& LastLog() const { return m_lastLog; }
    // The driver process of the running run (0 when none).
    qint64 DriverPid() const { return m_process ? m_process->processId() : 0; }
    // Stops a run: the driver and the model it runs end.
    void StopRun();

signals:
    // A run ended (converged, not converged, failed, stopped); its report has been shown.
    void RunFinished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Cmb_method_Click();
    void Lst_param_Click();
    void T_start_Change();
    void Ch_isotrop_Click();
    void Ch_skin_Click();
    void Ch_skinFr_Click();
    void Cmb_Multi_Click();
    void Lst_well_Click();
    void SSTab_Click();
    void C_Default_Click();
    void T_pert_Change();
    void C_help_Click();
    void C_Matching_Click();
    void C_cncl_Click();
    void C_run_Click();

private:
    void Build();
    QWidget* BuildParametersTab();
    QWidget* BuildObservationsTab();
    QWidget* BuildControlTab();
    void SetRussianCaptions();
    void T_start_LostFocus();
    void KeepDashedRowUnselected();
    void KeepPlotWellSelection();
    int CurrentRow() const; // 1-based row of the current item, 0 without one
    void StartDriver();
    void DriverOutput();
    void DriverFinished(int exitCode, QProcess::ExitStatus status);
    void DriverFailedToStart();
    void EndRun(int code);

    UcodeLinks m_links;
    std::vector<float> m_startValues; // StartValues, entry 0 spare
    std::array<float, 20> m_rowValues {}; // RowValues, rows 1 to 19
    int m_rowSpacing = 360; // RowSpacing
    std::vector<int> m_variants; // the variant of each entry of Cmb_method
    bool m_closing = false;

    QPointer<QProcess> m_process;
    QPointer<F_UcodeProgress> m_progress;
    QTimer* m_limit = nullptr;
    QByteArray m_pending; // a partial line of the driver's output
    QString m_lastError; // the driver's last line on standard error
    QString m_lastLog;
    bool m_stopped = false;
    bool m_timedOut = false;

    QTabWidget* m_tabs = nullptr; // SSTab
    QListWidget* m_params = nullptr; // Lst_param
    QLabel* m_methodLabel = nullptr; // L_method
    QComboBox* m_solvers = nullptr; // Cmb_method
    QCheckBox* m_isotrop = nullptr;
    QCheckBox* m_correctDD = nullptr;
    QCheckBox* m_skin = nullptr;
    QCheckBox* m_skinFr = nullptr;
    QComboBox* m_zones = nullptr; // Cmb_Multi
    QLineEdit* m_start = nullptr; // T_start
    QListWidget* m_wells = nullptr; // Lst_well
    QTableWidget* m_grid = nullptr; // MSFGrid
    QLineEdit* m_tol = nullptr;
    QLineEdit* m_sosr = nullptr;
    QLineEdit* m_maxiter = nullptr;
    QLineEdit* m_maxchan = nullptr;
    QLineEdit* m_pert = nullptr;
    std::array<QRadioButton*, 2> m_differ {}; // Op_differ(1..2)
    std::array<QRadioButton*, 2> m_realm {}; // Op_MaxChangeRealm(1..2)
    QPushButton* m_matching = nullptr; // C_Matching
    QPushButton* m_default = nullptr; // C_Default
    QPushButton* m_run = nullptr; // C_run

    static QPointer<F_Ucode> s_current;
};

} // namespace quelmora
