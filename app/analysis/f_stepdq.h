#pragma once

// "Rate steps": the step function of every pumping well of a variable-rate test, edited one well
// at a time in a table, detected from the measured rates ("Auto"), taken from another step file
// ("Load...") and stored in the test's "dqstep.at". A tool window kept on top; it works beside
// the plot's value-reading mode, which digitises steps into the table's current row.
#include <QColor>
#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace quelmora {

class GridCellTyping;
class UpDown;

// What the dialog asks of the plot window. Each may be empty.
struct StepDialogLinks
{
    std::function<void()> Plot; // redraw the plot (wipes a drawn step function)
    std::function<void()> DrawSteps; // draw the table's steps over the plot
    std::function<void()> EndValueReading; // the plot's value-reading mode ends
    // The value window's curve list follows the well chosen here (when it has a selection).
    std::function<void(int index)> SelectValueCurve;
    bool PlotIsRates = false; // the plot kind is "Q - t": "Apply" and "Clear" work
};

class F_stepdq final : public QDialog
{
    Q_OBJECT

public:
    // Shows the dialog (or raises the open one) beside `mainWindow`.
    static F_stepdq* Open(const StepDialogLinks& links, QWidget* mainWindow);
    static F_stepdq* Current();

    // The plot's value-reading mode: Up and Down choose the previous or next well (wrapping
    // round) and make row 1 current; its Escape closes the dialog as Cancel does.
    void StepWell(int step);
    void Unload(bool endValueReading = true);
    // A language chosen while the window is open.
    void SetTextsInLanguage(bool english);

    // The plot's step-rate cursor: time and rate into the table's current row (row 1 when none
    // is current), which then moves on to the next row, staying on the last.
    void WriteCursorRow(const QString& time, const QString& rate);
    // What "Apply" draws over the plot: the typed step count, the rows' texts (end time, rate),
    // and the line's width and colour.
    int TypedStepCount() const;
    std::vector<std::pair<std::string, std::string>> StepRows() const;
    int LineWidth() const;
    QColor LineColor() const;

    int StepWellIndex() const { return m_stepWellIndex; }
    int StepCount() const { return m_stepCount; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Cmb_well_Click();
    void T_number_LostFocus();
    void UpDn_number_Change();
    void T_delta_LostFocus();
    void T_nload_LostFocus();
    void T_lw_LostFocus();
    void C_clear_Click();
    void C_auto_Click();
    void C_save_Click();
    void C_load_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_apply_Click();
    void C_help_Click();
    void C_lcol_Click();

private:
    F_stepdq(const StepDialogLinks& links, QWidget* parent);
    void SetCaptions(bool english);
    void FillWells();
    void SelectStepWell();
    void StoreStepGrid();
    void ResizeStepGrid();
    void LoadStepBlock(const std::string& path);
    bool SaveSteps(); // false when "dqstep.at" could not be written
    void SetRowCount(int steps);
    void SetRow(int row, float end, float rate);
    void SetRowTexts(int row, const QString& end, const QString& rate);
    float CellValue(int row, int column) const;
    void SetNumberText(int value);

    StepDialogLinks m_links;
    int m_stepWellIndex = 0;
    int m_stepCount = 0;
    bool m_unloading = false;

    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid = nullptr; // MSFGrid
    GridCellTyping* m_typing = nullptr;
    QComboBox* m_well = nullptr; // Cmb_well
    QLineEdit* m_number = nullptr; // T_number
    UpDown* m_upDnNumber = nullptr; // UpDn_number
    QLineEdit* m_delta = nullptr; // T_delta
    QLineEdit* m_nload = nullptr; // T_nload
    QCheckBox* m_redraw = nullptr; // Ch_redraw
    QLineEdit* m_lw = nullptr; // T_lw
    UpDown* m_upDnLw = nullptr; // UpDn_lw
    QPushButton* m_lcol = nullptr; // C_lcol
    QLineEdit* m_time = nullptr; // T_time, hidden
    QPushButton* m_apply = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace quelmora
