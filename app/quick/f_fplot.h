#pragma once

#include "app/quick/quickwindow.h"
#include "app/quick/series.h"
#include "app/quick/smallplotframe.h"

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QTabWidget;

namespace quelmora::platform {
class PictureBox;
}

namespace quelmora::quick {

class QuickWindows;

// "Plot": a calculator's result over 30 values of one input, as a table and as a red curve,
// with measured data pasted beside it as a blue curve. The bottom axis is logarithmic by
// default; either axis may be linear or logarithmic with automatic or typed ranges. The window
// keeps no settings: everything is rebuilt by the next series.
class F_fplot final : public QuickForm
{
    Q_OBJECT

public:
    static constexpr int HelpTopic = 7000;

    explicit F_fplot(QWidget* parent = nullptr);

    // Headers and column widths; the first tab.
    void Load();
    void Activate() override;

    // A new series table (30 point rows), drawn at once.
    void SetSeries(SeriesRows rows);
    // Redraws: with "Redraw" checked the ranges, scales and axes are made anew and the pictures
    // cleared; without it the curves are drawn over the old graph with the old ranges.
    void MakePlot();

    const SeriesRows& Series() const { return m_series; }
    const SeriesRows& Data() const { return m_data; }
    const SmallPlotFrame& Frame() const { return m_frame; }
    QProgressBar* PrBar() const { return m_progress; }

private slots:
    void C_apply_Click();
    void C_copy_Click();
    void C_paste_Click();
    void C_help_Click();

private:
    void Build();
    QWidget* BuildPlotTab();
    QWidget* BuildTableTab(QTableWidget*& grid, const char* gridName, const char* buttonName);
    QWidget* BuildOptionsTab();
    QWidget* BuildAxisFrame(char axis);
    void FillTable(QTableWidget* grid, const SeriesRows& rows);
    void SetSeriesRangeX();
    void SetSeriesRangeY();
    // The tick labels of an axis, one for each of its tick values.
    std::vector<QString> AxisLabels(bool y) const;
    // The Y axis strip and the corners widened (and the graph narrowed) to the widest label.
    void FitLabelRoom();
    void SetSeriesScales();
    void DrawSeriesAxisX();
    void DrawSeriesAxisY();
    void DrawCurve(const SeriesRows& rows, const QColor& color);
    void Readout(double px, double py);
    bool Checked(const char* name) const;
    QLineEdit* Box(const char* name) const;

    QProgressBar* m_progress = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grid = nullptr;
    QTableWidget* m_gridData = nullptr;
    platform::PictureBox* m_pictG = nullptr;
    platform::PictureBox* m_pictX = nullptr;
    platform::PictureBox* m_pictY = nullptr;
    platform::PictureBox* m_pictX0 = nullptr;
    platform::PictureBox* m_pictY0 = nullptr;
    QLabel* m_readX = nullptr;
    QLabel* m_readY = nullptr;
    SeriesRows m_series;
    SeriesRows m_data;
    SmallPlotFrame m_frame;
};

// "Plot..." of a calculator: the varied box runs over 30 values from 0.0001 to its value, the
// calculator's calc2(flag) writes the result box for each, and the rows fill the series table
// of the plot window. The varied and the result box keep the last point's texts. A value below
// 0 has no real series: the rows stay empty and the boxes unchanged.
void PlotParamSeries(QuickWindows& windows, QuickCalculator& calculator, QLineEdit* varied,
    QLineEdit* result, uint8_t flag);

} // namespace quelmora::quick
