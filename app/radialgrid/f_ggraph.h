#pragma once

// "Profile": the values of the shown parameter along a line of cells chosen on the grid, drawn
// against the distance between the real centres of the cells. Every "Add point" takes the
// current cell of the grid window as the next point and lays the profile line over the grid
// picture; while a profile is shown, a marker line gives the value of the current cell. The
// panel of the grid window waits until the window closes, which takes the line off the grid.

#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"

#include <vector>

class QLabel;

namespace quelmora {

namespace platform {
class LineControl;
class PictureBox;
} // namespace platform

class F_ggraph final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_ggraph(F_grid* grid);

    // One more point: the current cell of the grid, with one more element of the grid
    // picture's line arrays `Line_point` and `Line_graph`, shown (the grid window places them).
    void AddPoint();
    // The block sizes and thicknesses the distances are measured with.
    void Take_dx_dz(const Array1D<float>& dx, const Array1D<float>& dz);
    // The marker of the current cell's value.
    platform::LineControl& Line_grid();
    void ValueOnGraph();

    const std::vector<radialgrid::Cell>& Points() const { return m_cells; }
    std::vector<radialgrid::ProfilePoint> Profile() const;
    platform::PictureBox* PictG() const { return m_picture; }

public slots:
    // "Add point": through the grid window, as its graph button does.
    void C_add_Click();

signals:
    // The window is closing: the profile line is off the grid.
    void Unloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Draw();

    std::vector<radialgrid::Cell> m_cells;
    Array1D<float> m_dx, m_dz;
    bool m_unloaded = true;
    platform::PictureBox* m_picture = nullptr; // PictG
    QLabel* m_range = nullptr; // L_range: the values and distances drawn
};

} // namespace quelmora
