#pragma once

// "Wells and time measurements": the pumping wells, the observation wells, the model times and
// the distances of the open areal model, edited in the dialog's own copy and written into the
// model folder only by Apply (and OK, Model..., the well-system generator). The model window
// then reloads its wells.
#include "app/arealmodel/wellsdialog.h"

#include <QDialog>
#include <QPointer>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace quelmora {

class F_amodel;
class F_aQstep;
class F_Asyswell;
class DistanceTableModel;
class GridCellTyping;

class F_awell final : public QDialog
{
    Q_OBJECT

public:
    // Loads the dialog from the model folder and shows it modally by convention. Null after a
    // message when the model's well files cannot be read.
    static F_awell* Show(F_amodel* model);
    // The dialog open now, if any.
    static F_awell* Current();
    ~F_awell() override;

    // After the well-system generator wrote the pumping wells: reload them and apply.
    void InputWellAfterCreate();

    // Apply: false (after a message naming the file) when the model folder could not be
    // written; the folder then holds what it held before.
    bool C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_load_Click();
    void C_File_Click(int index);
    void C_Model_Click(int index);
    void C_createGroup_Click();
    void C_Label_Click();
    void C_vrate_Click();
    void C_well_new_Click();
    void C_well_del_Click();
    void C_well_new_obs_Click();
    void C_well_del_obs_Click();
    void C_WellLayer_Click();
    void C_WellObsLayer_Click();
    void C_pwC_Click();
    void C_owC_Click();
    void C_random_Click();
    void C_applyTime_Click();
    void C_applyTimeEqual_Click();
    void C_InsRow_Click();
    void C_DelRow_Click();

    // What the rate dialog and the generator read and report.
    F_amodel* Model() const { return m_model; }
    const std::string& ModelFolder() const;
    const amodel::WellSet& Wells() const { return m_set; }
    QListWidget* PumpList() const { return m_pwell; }
    // Column 1 of the time grid's last row: the last model time.
    QString LastModelTime() const;
    QString RateText() const;
    // The content of pumping well k's rate file as this dialog holds it.
    std::optional<std::string> RateContent(int k) const;
    // The rate dialog wrote (or removed, no content) well k's rate file.
    void RateFileWritten(int k, const std::optional<std::string>& content);
    F_aQstep* RateDialog() const;
    F_Asyswell* SystemDialog() const;
    // The model times as the Time tab holds them.
    amodel::ModelTimes Times() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { C_cncl_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Lst_pwell_Click();
    void Lst_owell_Click();
    void Ch_transparent_Click();
    void Ch_vrate_Click();

private:
    explicit F_awell(F_amodel* model, amodel::WellSet set, QWidget* parent);
    void BuildControls();
    void SetCaptions();
    void Form_Load();
    void ConnectBox(QLineEdit* box, int kind);
    void BoxChanged(QLineEdit* box, int kind);
    void NameChanged(bool obs);
    void TimeBoxLeft(QLineEdit* box);
    void TimeGridLeft();
    void TimeGridMouse(QMouseEvent* event);
    void FillPumpingList();
    void FillObsList();
    void ShowPumpingWell();
    void ShowObsWell();
    void EnableWellControls();
    void FillDistanceGrids();
    void FollowDeleteRule();
    void SetTimes(const amodel::ModelTimes& t);
    void SetTimeRows(const std::vector<std::string>& rows);
    void RenumberTimeRows();
    void SetTimeCount(const QString& count);
    void LoadModelTimes(const std::string& folder);
    void LockForGridResults();
    void ImportFromTest(const std::string& folder);
    void ApplyLayerScreen(bool obs);
    QLineEdit* Box(const char* name) const;
    QPushButton* Button(const QString& name) const;

    QPointer<F_amodel> m_model;
    amodel::WellSet m_set;
    std::string m_folder;
    std::string m_appFolder;
    std::string m_startFolder;
    int CurrentWell = 0;
    int CurrentObsWell = 0;
    float m_thickness = 0.0f;
    bool m_filling = false;
    bool m_locked = false;
    bool m_closing = false;

    QTabWidget* m_tabs = nullptr;
    QListWidget* m_pwell = nullptr;
    QListWidget* m_owell = nullptr;
    QTableWidget* m_timeGrid = nullptr; // MSFGrid
    GridCellTyping* m_timeTyping = nullptr;
    QTableView* m_gridR = nullptr; // MSFGrid_r
    QTableView* m_gridRi = nullptr; // MSFGrid_Ri
    DistanceTableModel* m_distModel = nullptr;
    DistanceTableModel* m_riModel = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_vrate = nullptr;
    QPushButton* m_pwC = nullptr;
    QPushButton* m_owC = nullptr;
    QLineEdit* m_time = nullptr; // T_time
    QPointer<F_aQstep> m_qstep;
    QPointer<F_Asyswell> m_syswell;
};

// Gives the model window the wells dialog behind its wells button, unless its opener gave one.
void InstallWellsDialog(F_amodel* model);

} // namespace quelmora
