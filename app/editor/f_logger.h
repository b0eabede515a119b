#pragma once

// The logger import window "Data loading": opened beside the data editor by its "Data
// loading..." button, it reads a logger export or pasted columns into the logger table, thins
// the rows between Start and Finish, draws them in three small plots and hands the converted
// series to the editor ("Insert well"). The rules are in loggerrules; this form holds controls
// and pictures only.

#include "loggerrules.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <string>
#include <vector>

class QAbstractTableModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace quelmora {

class LoggerHost;
struct Session;

namespace logger {
class LoggerTableModel;

// One picture box of a logger plot: an image drawn by code, with the limit lines laid over it.
class LoggerCanvas final : public QWidget
{
    Q_OBJECT

public:
    explicit LoggerCanvas(QWidget* parent);
    QImage& Image() { return m_image; }
    // A white picture of the box's size.
    void ClearPicture();
    // The lines of plot 1: Start (green), Finish (red), level (blue).
    struct Line
    {
        QLineF At;
        bool Visible = false;
        QColor Color;
    };
    std::vector<Line> Lines;

signals:
    void MouseDown(int button, int shift, int x, int y);
    void KeyDown(int key, int shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
};
} // namespace logger

class F_Logger final : public QWidget
{
    Q_OBJECT

public:
    F_Logger(LoggerHost& host, Session& session, QWidget* parent = nullptr);
    ~F_Logger() override;

    // Reading: the whole export at the path (T_file must hold it), then the prepared dialog.
    void LoadLoggerFile(const std::string& path);
    void C_openf_Click();
    void C_Paste_Click();
    void ClearLoggerData();
    void PrepareLoadedData();
    void FillInsertWellList();
    void C_well_insert_Click();
    void Op_data_Click(int index);
    void Op_Clmn_Click(int index);
    void Cmb_time_Click();
    void Ch_dd_Click();
    void C_Redraw_Click();
    void C_default_Click(int index);
    // Clicks and arrow keys on a plot area, as the platform's handlers give them.
    void PictG_MouseDown(int index, int button, int shift, float x, float y);
    void PictG_KeyDown(int index, int key, int shift);
    // The checks of a box on leaving it.
    void BoxLeft(QLineEdit* box);

    const logger::LoggerTable& Table() const { return m_table; }
    const Array2D<float>& Series() const { return m_selection.Series; }
    const logger::PlotScale& DataScale() const { return m_dataScale; }
    int TimeFactor() const { return m_timeFactor; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildDataTab();
    QWidget* BuildTableTab();
    void SetGridColumnWidths();
    QWidget* BuildPlotTab();
    void BuildPlot(int k);
    void ApplyLanguage();
    void TableChanged();
    void EnablePlotControls(bool on);
    void LayoutPlots();
    // The opening size: the tab control wide and tall enough for its pages in the language shown.
    void FitOpeningSize();
    void ResetDataRanges();
    void ResetSeriesRanges();
    void RedrawDataPlots();
    void RedrawSeriesPlot();
    // The Y picture and the corners of plot k widened (its plot area narrowed) to the widest
    // label its axes are to be drawn with.
    void FitLabelRoom(int k, const logger::AxisRange& x, const logger::AxisRange& y);
    void DrawAxes(int k, const logger::AxisRange& x, const logger::AxisRange& y,
        const logger::PlotScale& s, bool zeroLine);
    void PrintPointCounts();
    // Plot 1's line of point counts: the rows kept for it and the rows from Start to Finish.
    static QString DownloadedCountLine(bool english, const QString& points, int range);
    void PlaceLgtBox();
    void SetTimeRange();
    void SetValueRange();
    void ShowLimitRow(int k);
    void ShowLevelRow();
    void ApplyLimitRow(int k);
    void ApplyLevelRow();
    void PlaceLimitLines();
    void RefreshLinesAndPlots();
    void InvalidateResult();
    void Ch_auto_Click(int index);
    void Ch_LogPoint_Click();
    void Ch_Lgt_Click();
    bool PlotTabOn() const;
    int LastRow() const { return m_table.Rows(); }
    int RowBox(QLineEdit* box) const;
    float BoxNumber(QLineEdit* box) const;

    LoggerHost& m_editor;
    Session& m_session;
    logger::LoggerTable m_table;
    logger::Selection m_selection;
    logger::AxisRange m_dataX, m_dataY, m_seriesX, m_seriesY;
    logger::PlotScale m_dataScale, m_seriesScale;
    int m_timeFactor = 1; // TimeFactor
    bool m_memoPlot = false; // T_memoPlot "1" while "Redraw" runs
    bool m_busy = false; // handlers run by code: a box's checks are not repeated
    bool m_loading = false; // a file is being read
    bool m_gridColumnsSet = false; // the grid's columns have their opening widths
    std::atomic<bool> m_stopRequested { false }; // "Stop" pressed while reading

    QTabWidget* m_tab = nullptr; // SSTab
    QTableView* m_grid = nullptr; // MSFGrid
    logger::LoggerTableModel* m_model = nullptr;
    QPlainTextEdit* m_info = nullptr; // T_info
    QLineEdit* m_file = nullptr; // T_file
    QProgressBar* m_bar = nullptr; // PrBar
    std::vector<QRadioButton*> m_clmn, m_data; // Op_Clmn, Op_data
    QCheckBox *m_depth = nullptr, *m_dd = nullptr, *m_logPoint = nullptr, *m_lgt = nullptr;
    int m_countLineRight = 0; // where plot 1's line of point counts ends; 0 when none is printed
    std::vector<QCheckBox*> m_auto; // Ch_auto(0..1)
    QComboBox *m_time = nullptr, *m_insWell = nullptr, *m_rate = nullptr, *m_step = nullptr;
    std::vector<QLineEdit*> m_limit, m_limitT, m_limitS, m_point; // T_limit, T_Limit_t, ...
    QLineEdit *m_ddRow = nullptr, *m_levelT = nullptr, *m_level = nullptr, *m_multi = nullptr;
    QLineEdit *m_minX = nullptr, *m_maxX = nullptr, *m_minY = nullptr, *m_maxY = nullptr;
    QLineEdit *m_digitX = nullptr, *m_digitY = nullptr, *m_gridX = nullptr, *m_gridY = nullptr;
    QLineEdit* m_pw = nullptr;
    QPushButton *m_colP = nullptr, *m_insert = nullptr, *m_stop = nullptr;
    std::vector<logger::LoggerCanvas*> m_pictB, m_pictG, m_pictX, m_pictX0, m_pictY, m_pictY0;
    std::vector<QWidget*> m_levelControls;
};

} // namespace quelmora
