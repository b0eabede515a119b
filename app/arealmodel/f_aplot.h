#pragma once

// "Plot": the result plot tool window of the map. Its 7-column table holds either a time series
// (value over the model times at the calculation point or the selected block) or a distance
// profile along a chain of grid blocks picked on the map, drawn as a polyline on the plane. The
// graph draws the table's value (or lg) column over its X (or lg) column with automatic or fixed
// ranges; the two columns are saved to and drawn from ".dat" files and copied to the clipboard.
#include "app/arealmodel/resultplot.h"
#include "app/quick/smallplotframe.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace quelmora {

class F_amodel;
namespace platform {
class PictureBox;
}

class F_aplot final : public QWidget
{
    Q_OBJECT

public:
    // Opens the window of the map fresh (an open one is closed first), in time mode.
    static F_aplot* Show(F_amodel* map);
    // The open window of `map`, if any.
    static F_aplot* OpenFor(const F_amodel* map);
    // Closes the window of `map`, if open; its profile line leaves the plane at once.
    static void Unload(const F_amodel* map);
    ~F_aplot() override;

    // The data rows 1 .. Rows - 1 of the table as texts.
    amodel::PlotRows Rows() const;
    // Replaces the data rows (none leaves the header only) and sets PointCount to their number.
    void SetRows(const amodel::PlotRows& rows);
    bool ProfileMode() const;
    int PointCount() const { return m_pointCount; }
    const quick::SmallPlotFrame& Frame() const { return m_frame; }
    QProgressBar* ProgressBar() const { return m_bar; }
    // "Plot piezometric head" is visible and checked.
    bool HeadChecked() const;

    void RedrawResultPlot();
    // The boxes of the tick labels the last redraw printed, in the plot tab's pixels.
    const std::vector<QRectF>& LabelBoxes() const { return m_labelBoxes; }
    void ValueOnGraph();
    void C_time_Click();
    void Form_Activate();
    void C_add_Click();
    void C_connect_Click();
    void C_del_Click();
    void C_xplot_Click();
    void C_yplot_Click();
    void C_save_Click();
    void C_load_Click();
    void C_copy_Click();
    void C_apply_Click();
    void C_close_Click();
    // "Profile...": hides this window and opens the vertical profile of the chain.
    void C_cross_Click();
    void Clear();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    explicit F_aplot(F_amodel* map);
    void BuildControls();
    // The title, captions and tab texts in the interface language.
    void SetTexts();
    void SetHeader(bool profile);
    void PickPlotBlock();
    void AddPoint();
    void AxisPlot(bool alongY);
    void SelectBlock(int i, int j);
    amodel::AxisChoice Choice(bool y) const;
    void DrawAxis(bool y);
    // Widens the pictures left of the graph to the widest label they hold, or back to the
    // design's width, the graph giving up that room.
    void FitLabelRoom();
    void PrintLabel(platform::PictureBox* p, const QString& label, double left, double top);
    void DrawCurve();
    void RemovePolyline(int from);
    void UpdateProfileEnabled();

    QPointer<F_amodel> m_map;
    int m_pointCount = 0;
    float m_blockDx = 0, m_blockDy = 0;
    quick::SmallPlotFrame m_frame;

    QStandardItemModel* m_table = nullptr;
    QTableView* m_grid = nullptr;
    QProgressBar* m_bar = nullptr;
    platform::PictureBox *m_pictG = nullptr, *m_pictX = nullptr, *m_pictY = nullptr,
                         *m_pictX0 = nullptr, *m_pictY0 = nullptr;
    QCheckBox *m_logX = nullptr, *m_logY = nullptr, *m_autoX = nullptr, *m_autoY = nullptr,
              *m_redraw = nullptr, *m_value = nullptr, *m_connect = nullptr, *m_head = nullptr;
    QLineEdit *m_minX = nullptr, *m_maxX = nullptr, *m_minY = nullptr, *m_maxY = nullptr,
              *m_digitX = nullptr, *m_digitY = nullptr;
    QPushButton *m_add = nullptr, *m_connectButton = nullptr, *m_del = nullptr, *m_xplot = nullptr,
                *m_yplot = nullptr, *m_profile = nullptr;
    std::vector<QRectF> m_labelBoxes;
};

} // namespace quelmora
