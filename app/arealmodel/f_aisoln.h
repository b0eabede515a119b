#pragma once

// "Groundwater potentiometric map": the contour map dialog of one model window. It holds what
// the map is made of (the lattice of virtual wells, the interpolation grid, head or drawdown and
// the time, the value range, the level table, the line and label attributes) and starts its
// stages: the values at the wells and the lattice with the kriged grid (off the interface thread,
// the progress bar advancing, Esc stops), drawing the contours, clearing the plane and filling
// the level table. It is made once per model window and hidden, never deleted, by Cancel, OK and
// its title bar, so its settings stay until the model window closes; while it is shown the main
// window is disabled, and every way of hiding it enables the main window again.
#include "app/arealmodel/contourlevels.h"
#include "app/arealmodel/contourmap.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace quelmora {

class F_amodel;
class UpDown;

class F_aIsoln final : public QWidget
{
    Q_OBJECT

public:
    // The dialog of the model window, made (and loaded) at its first use.
    static F_aIsoln* Open(F_amodel* map);
    // Shows the dialog, active; shown again after a close it starts in the first box of its tab,
    // not on the button that closed it.
    void ShowWithTheKeys();
    ~F_aIsoln() override;

    // Resets the model size, the lattice and grid counts and the virtual-well intervals.
    void NumberLineGSLIB();
    // "Enter lines": the level table from the value range.
    void C_EnterClass_Click();

    // The stages of the map. Calculate values empties the minimum, copies the time into the
    // model window and computes the values, the kriged grid and the range; Interpolation does
    // the same and shows tab 1. StartPipeline is their common road: the values at the points
    // (the wells and the lattice, or the points given) into "isoline.am" when lattice is set,
    // the kriging run and the range when krige is set, then the contours when draw is set. A
    // failure of any stage is reported in both languages and draws nothing.
    void C_calcMinMax_Click();
    void C_newcalc_Click();
    void StartPipeline(bool lattice, bool krige, bool draw,
        std::optional<std::vector<amodel::IsolinePoint>> points = std::nullopt);
    bool Running() const { return m_worker.joinable(); }
    void StopPipeline();

    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_clear_Click();

    // What the map procedures read.
    int GridNx() const;
    int GridNy() const;
    int LatticeNx() const;
    int LatticeNy() const;
    bool HeadSelected() const;
    bool RangeEmpty() const;
    // The levels of the table as the tracer takes them (rows 1..T_number).
    std::vector<amodel::Level> Levels() const;
    const amodel::LevelTable& LevelTable() const { return m_levels; }
    int LabelDigits() const;
    double LabelIndentPercent() const; // per cent of the map extent on each side
    // Fills the value range boxes from a grid when the minimum is empty; the window of the plane
    // the grid was read for is kept.
    void FillRange(const amodel::KrigingGrid& grid);
    // The model window's view changed: the range must be computed again.
    void ResetRange();
    // The window of the plane the last grid was read for (nothing before the first).
    const std::optional<amodel::MapWindow>& RangeWindow() const { return m_rangeWindow; }

    // Called on the interface thread after every pipeline run: false when it failed or stopped.
    std::function<void(bool complete)> PipelineDone;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void SSTab_Click(int index);
    void C_help_Click();
    void C_Line_insert_Click();
    void C_Line_del_Click();
    void Ch_random_Click();
    void C_font_Click();
    void T_number_LostFocus();
    void UpDn_number_Change();

private:
    explicit F_aIsoln(F_amodel* map);
    void BuildControls();
    void Form_Load();
    void Form_Activate();
    void SetCaptions();
    void ShowLevels();
    void ShowLevelRow(int row);
    void RebuildLevelTable(int start);
    void SetLineCount(int count);
    void C_color_MouseDown(int index, int shift);
    void MSFGrid_KeyDown(int key);
    void MSFGrid_KeyPress(char32_t character);
    void MSFGrid_DblClick(int row, int column);
    void LoadIsolineOptions();
    void SaveIsolineOptions();
    void DefaultLabelFont();
    void SetButtonsVisible(bool visible);
    void PipelineFinished(bool stopped, const std::string& english, const std::string& russian,
        bool krige, bool draw);
    int32_t ButtonColour(int index) const;
    void SetButtonColour(int index, int32_t colour);

    QPointer<F_amodel> m_map;
    amodel::LevelTable m_levels;
    int m_lineCount = 10; // LineCount
    std::string m_cellEditText; // CellEditText
    std::optional<amodel::MapWindow> m_rangeWindow;
    std::array<int32_t, 2> m_colours { amodel::DefaultLevelColour, amodel::DefaultLevelColour };

    QTabWidget* m_tab = nullptr; // SSTab
    QTableWidget* m_grid = nullptr; // MSFGrid
    QLineEdit* m_number = nullptr; // T_number
    UpDown* m_numberUpDn = nullptr; // UpDn_number
    QLineEdit *m_min = nullptr, *m_max = nullptr, *m_interval = nullptr;
    QRadioButton* m_param[2] = { nullptr, nullptr }; // Op_param
    QLineEdit* m_time = nullptr;
    QLabel* m_timeLabel = nullptr;
    QPushButton* m_color[2] = { nullptr, nullptr }; // C_color
    QCheckBox* m_random = nullptr;
    QLineEdit *m_lw = nullptr, *m_skip = nullptr, *m_digit = nullptr, *m_indent = nullptr;
    QLineEdit *m_xx = nullptr, *m_yy = nullptr, *m_nx = nullptr, *m_ny = nullptr;
    QLineEdit *m_dx = nullptr, *m_dy = nullptr, *m_nxG = nullptr, *m_nyG = nullptr;
    QPushButton *m_ok = nullptr, *m_apply = nullptr, *m_cancel = nullptr, *m_help = nullptr;
    QProgressBar* m_bar = nullptr; // PrBar

    std::jthread m_worker;
    std::stop_source m_stop;
};

} // namespace quelmora
