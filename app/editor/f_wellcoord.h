#pragma once

// The well-coordinates dialog of the data editor: X and Y of every pumping and observation well,
// a plan of the wells with a measuring line and a zoom box, and the distances between the wells
// written into the editor's "Distance" grid. The editor hands the wells over with WellFromEdit
// and takes the coordinates back on "OK" (EditorCoordLinks); the editor stays disabled while the
// dialog is open.

#include "core/testdata/vbarray.h"
#include "wellplan.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quelmora {

namespace platform {
class PictureBox;
}

struct WellCoordLinks
{
    // "Calculate distance": the editor's grid cell (row, column) gets the text.
    std::function<void(int row, int column, const std::string& text)> SetGridCell;
    // "OK": the coordinates of the pumping and observation wells.
    std::function<void(const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
        const Array1D<std::string>& owX, const Array1D<std::string>& owY)>
        TakeCoordWell;
    // The dialog was closed in any way.
    std::function<void()> Closed;
};

class F_wellcoord final : public QWidget
{
    Q_OBJECT

public:
    F_wellcoord(bool english, WellCoordLinks links, QWidget* parent = nullptr);
    ~F_wellcoord() override;

    void WellFromEdit(const Array1D<std::string>& NamePW, const Array1D<std::string>& NameOW,
        const Array1D<std::string>& pwX_e, const Array1D<std::string>& pwY_e,
        const Array1D<std::string>& owX_e, const Array1D<std::string>& owY_e);

    void ScalePlan();
    void PlaceMarkers();
    void ShowSelectedDistance();
    float WellDistance(int i, int j) const;
    void MoveRulerEnd(double x, double y, int button, int shift);

    // The plan's mouse, in plan units (button 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt).
    void P_well_MouseDown(int button, int shift, double x, double y);
    void P_well_MouseMove(int button, int shift, double x, double y);
    void P_well_MouseUp(int button, int shift, double x, double y);

    platform::PictureBox* Plan() const { return m_plan; }
    const editor::Ruler& RulerEnds() const { return m_ruler; }
    const Array1D<std::string>& PumpX() const { return PlanPumpX; }
    const Array1D<std::string>& PumpY() const { return PlanPumpY; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Lst_pwell_Click();
    void Lst_owell_Click();
    void C_calcdist_Click();
    void C_zoom_Click();
    void Ch_equal_Click();
    void Ch_dist_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();

private:
    void BuildControls(bool english);
    void CoordinateLeft(QLineEdit* box);
    double X(bool pumping, int i) const;
    double Y(bool pumping, int i) const;
    void ShowRuler();
    void ColourMarkers();

    WellCoordLinks m_links;
    int PlanPumpCount = 0;
    int PlanObsCount = 0;
    Array1D<std::string> PlanPumpX, PlanPumpY, PlanObsX, PlanObsY;
    int SelectedPump = 0;
    int SelectedObs = 0;
    editor::Ruler m_ruler;
    double m_boxLeft = 0, m_boxTop = 0;
    bool m_boxOn = false;
    bool m_closed = false;

    platform::PictureBox* m_plan = nullptr; // P_well
    QListWidget* m_pwell = nullptr; // Lst_pwell
    QListWidget* m_owell = nullptr; // Lst_owell
    QLineEdit* m_pwX = nullptr;
    QLineEdit* m_pwY = nullptr;
    QLineEdit* m_owX = nullptr;
    QLineEdit* m_owY = nullptr;
    QLineEdit* m_r = nullptr; // T_r
    QCheckBox* m_equal = nullptr; // Ch_equal
    QCheckBox* m_dist = nullptr; // Ch_dist
    QLabel* m_distLabel = nullptr; // L_dist
    QLabel* m_pcoord = nullptr; // L_pcoord
};

} // namespace quelmora
