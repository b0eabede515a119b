#pragma once

// "Run of analytical model": the grid-run window of the areal model. It sets up the block grid
// over the model rectangle, runs the model over it into the block results file of the chosen
// aquifer (off the interface thread, on every core, Esc stops it), loads earlier results into a
// table of head or drawdown for one time layer, puts the map into its grid-results state and
// out of it, and on its second tab lists the wells with their blocks and centres them.
#include "app/arealmodel/gridrun.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace quelmora {

class F_amodel;
namespace platform {
struct Bilingual;
}
namespace amodel {
class GridResultTable;
}

class F_Amgrid final : public QWidget
{
    Q_OBJECT

public:
    // The window of the model window, opened once (a second call shows the open one).
    static F_Amgrid* Show(F_amodel* model);
    ~F_Amgrid() override;

    // The grid settings every grid view reads.
    int GridNx() const;
    int GridNy() const;
    float BlockDx() const;
    float BlockDy() const;
    int SelectedLayer() const; // L_time
    int SectionBlockX() const;
    int SectionBlockY() const;
    // The block column (alongY) or row the section passes through, as another window sets it.
    void SetSectionBlock(bool alongY, const QString& block);
    bool HeadSelected() const;
    int AquiferIndex() const;
    std::string ResultPath() const;

    // A run is under way on its worker.
    bool Running() const { return m_worker.joinable(); }
    // Stops a run and waits for its worker; the run leaves no file.
    void StopRun();
    // Called on the worker after each finished layer (tests hold a run at a layer with it).
    std::function<void(int layer)> LayerObserver;
    // What the machine has for a run writing the results file (tests stand in a machine).
    std::function<amodel::MachineRoom(const std::string& resultPath)> RoomProbe;

    void C_run_Click();
    void C_load_Click();
    void C_mesh_Click();
    void C_copy_Click();
    void C_close_Click();
    void FillResultTable();
    // Selects time layer t in the time list (its click rule follows).
    void SelectLayer(int t);
    void ShowGridResults();
    void ResetGridView();
    void UpdateLoadEnabled();
    void LoadWellLists();
    void UpdateWellBlocks();
    void C_correct_pw_Click();
    void C_correct_ow_Click();
    // The block counts and sizes of a grid for the well blocks.
    amodel::BlockGrid Grid() const;

    struct WellArrays
    {
        std::vector<float> X, Y; // 0..n, used from 1
        std::vector<int> Ix, Iy;
        int Count() const { return static_cast<int>(X.size()) - 1; }
    };
    const WellArrays& PumpingWells() const { return m_pw; }
    const WellArrays& ObsWells() const { return m_ow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Lst_time_Click();
    void Cmb_timedim_Click();
    void Op_param_Click();
    void Cmb_lay_Click();
    void T_nx_Change();
    void T_ny_Change();
    void Lst_pw_Click();
    void Lst_ow_Click();

private:
    F_Amgrid(F_amodel* model);
    // In front, active, the focus on one of its controls.
    void Activate();
    void BuildControls();
    void Form_Load();
    void Form_Activate();
    // Whether the count was below 2 (and so became 2).
    bool CountLeft(bool alongX);
    void SizeLeft(bool alongX);
    void CountChanged(bool alongX);
    void RunFinished(bool complete, const platform::Bilingual& error);
    // Refuses, with a message naming the figures, a run of nt times that needs more memory or
    // disk than the machine has.
    bool RunFits(int nt);
    void SetButtonsVisible(bool visible);
    void ShowWellData(bool pumping);
    void Correct(bool pumping);
    double ModelLength() const;
    double ModelWidth() const;

    QPointer<F_amodel> m_map;
    std::jthread m_worker;
    std::stop_source m_stop;
    std::atomic<bool> m_aborted { false };
    float m_dx = 0, m_dy = 0;
    std::vector<float> m_times; // the model times of the last Load (0..nt)
    WellArrays m_pw, m_ow;

    QTabWidget* m_tab = nullptr;
    QPushButton *m_run = nullptr, *m_load = nullptr, *m_mesh = nullptr, *m_copy = nullptr,
                *m_close = nullptr, *m_help = nullptr;
    QProgressBar* m_bar = nullptr;
    QGroupBox* m_timeFrame = nullptr;
    QListWidget* m_timeList = nullptr;
    QComboBox* m_timeDim = nullptr;
    QLabel* m_layerLabel = nullptr; // L_time
    QTableView* m_grid = nullptr;
    amodel::GridResultTable* m_table = nullptr;
    int m_fixedWidth = 50; // the table's fixed column, pixels
    QRadioButton* m_head = nullptr;
    QRadioButton* m_drawdown = nullptr;
    QComboBox* m_lay = nullptr;
    QLineEdit *m_nx = nullptr, *m_ny = nullptr, *m_xx = nullptr, *m_yy = nullptr,
              *m_dxBox = nullptr, *m_dyBox = nullptr, *m_blockX = nullptr, *m_blockY = nullptr;
    QCheckBox* m_centre = nullptr;
    QListWidget* m_pwList = nullptr;
    QListWidget* m_owList = nullptr;
    QGroupBox* m_obsFrame = nullptr;
    bool m_captionsEnglish = true; // the language the captions were last set in
};

} // namespace quelmora
