#pragma once

// The plot choice dialog "Choose plot": the plot kind, the observation and pumping wells drawn,
// the times of the distance plots, the rate step, the display time unit and the power of
// "s - t ^ n". Apply writes the choice into the session and draws the plot anew; OK applies
// and closes.

#include "plotlist.h"
#include "setuplinks.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace quelmora {

class F_choise final : public QDialog
{
    Q_OBJECT

public:
    explicit F_choise(SetupLinks links, QWidget* parent = nullptr);

    // Loads the dialog from the session and shows it modal on page 0; the caller may turn to
    // another page after.
    void Open();
    // A saved plot restored: the dialog is loaded without being shown, applied and closed.
    static void LoadProjectPlot(SetupLinks links);

    QTabWidget* Tab() const { return m_tab; }

public slots:
    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void BuildPlotList();
    void FitDistancesToTheirRows();
    void FillTimes();
    void BuildStepList();
    void Cmb_time_Click(int index);
    void Op_plot_Click(int index);
    void T_degree_LostFocus();
    void CloseForm();

    SetupLinks m_links;
    bool m_closing = false;
    bool m_stepListLocked = false;

    QTabWidget* m_tab = nullptr; // SSTab
    QGroupBox* m_plotFrame = nullptr; // Fr_plot
    std::vector<QRadioButton*> m_plots; // Op_plot
    QListWidget* m_wells = nullptr; // Lst_well
    QListWidget* m_pumps = nullptr; // Lst_pwell
    QTableWidget* m_distances = nullptr; // MSFGrid_r
    QListWidget* m_times = nullptr; // Lst_time
    QListWidget* m_steps = nullptr; // Lst_step
    QLabel* m_stepLabel = nullptr; // L_step
    QLineEdit* m_degree = nullptr; // T_degree
    QComboBox* m_timeUnit = nullptr; // Cmb_time
    std::vector<QLabel*> m_labels;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace quelmora
