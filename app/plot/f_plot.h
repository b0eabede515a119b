#pragma once

// The main plot of the open test: a child window of the main window that draws the measured
// data of the current plot kind with its axes, caption and zero axes, fills the main data table
// and exports its picture. One instance at a time; opening a test closes it and shows a new one.

#include "app/platform/picturebox.h"
#include "plotdraw.h"
#include "plotframe.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QMdiArea;
class QTableView;

namespace quelmora {

// What the plot window is given by the window that shows it. Any of them may be missing: the
// plot window then does without (no table to refill, picture windows on their own, symbols in
// the plot's own font, no report being built).
struct PlotWindowLinks
{
    // The main data table that every redraw refills; its model is a plot::MainTableModel.
    QTableView* DataTable = nullptr;
    // The family of entry `index` of the symbol-font list; nothing for an index it does not have.
    std::function<std::optional<QString>(int index)> SymbolFontFamily;
    // Where the picture windows of "Copy and clipboard" open.
    QMdiArea* PictureArea = nullptr;
    // Whether a report is being built: it takes the picture from the clipboard, so no picture
    // window stays open.
    std::function<bool()> ReportInProgress;
};

class F_plot final : public QWidget
{
    Q_OBJECT

public:
    // The settings that the appearance dialogs and "prefer.opn" hold; these are their values
    // until those are read.
    struct Settings
    {
        bool AxisTitle = false; // "Show axis title"
        bool AxisClassic = false; // "Logarithmic scale"
        bool Frame = true;
        bool GridX = false;
        bool GridY = false;
        bool InterLines = false;
        double DigitX = 1;
        double DigitY = 1;
        float PlotHeightCm = 12.0f; // "Size of plot, cm"
        float PlotWidthCm = 17.0f;
        bool ZeroAxes = false; // "Show" of the zero axes
        int ZeroWidth = 1;
        int32_t ZeroColor = 0;
        int BisectorWidth = 1;
        int32_t BisectorColor = 255;
        bool FixX = false; // "Fix axis"
        bool FixY = false;
        // The markers beside "Fix axis" ("T_fixX", "T_fixY"): the plot choice writes "1" when the
        // axis quantity stays the same; an axis is kept only when checked and marked.
        std::string FixXMarker;
        std::string FixYMarker;
        int32_t BackColor = 0xFFFFFF;
    };

    explicit F_plot(PlotWindowLinks links = {}, QWidget* parent = nullptr);
    ~F_plot() override;

    // The window that is open, or null.
    static F_plot* Current();

    // Kept window position in the main window's free area, pixels; both 0: never placed.
    static int PlotWindowLeft;
    static int PlotWindowTop;
    // The toolbar's inversion of the pair plots: s1 and s2 exchanged. The main window shows it
    // in the tooltip of toolbar button 13 and resets both when the language changes.
    static bool PairsInverted;

    // Loading: caption, pens, a new plot of the current kind, the window's size from the plot
    // size, fitted into and placed in `area` (the main window's free area).
    void Load(QWidget* area);

    // A new plot of PlotName: pair wells, automatic ranges unless an axis is fixed and marked,
    // curve styles, no user text labels, the first time current.
    void CreatePlot();
    // The full drawing, then the main data table.
    void Plot();
    // The main window's data table from the shown wells of the current plot kind.
    void FillMainTable();
    // Caption and axis titles from PlotName.
    void CaptionGraf();
    // The whole layout and redraw, at once.
    void RedrawPlot();
    // Window size from the plot size in cm.
    void SizePlot();
    // The picture to the clipboard and to a new picture window.
    void PreparePicture();
    // The picture as a bitmap file; a file that cannot be written is reported.
    void MakeBMPfile(const std::string& path);

    float Xgraph(float x) const;
    float Ygraph(float y) const;

    plot::PlotFrame& Frame() { return m_frame; }
    Settings& PlotSettings() { return m_settings; }
    plot::CurveStyles& Styles() { return m_styles; }
    plot::ExcludedMark& Mark() { return m_mark; }
    platform::PictureBox* PictG() const { return m_pictG; }
    // The plot as exported: axis pictures, plot area, caption and titles composed in memory.
    QImage ComposePlotPicture();
    // Full drawings since the window was made (each one a pass over every point).
    int DrawCount() const { return m_drawCount; }

    static int PictureCount;

signals:
    // The window closed: the main window returns to its state without a test.
    void Closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PlaceInArea();
    void ScheduleRedraw();
    void Form_Resize();
    void DrawPlot();
    void DrawAxes();
    void DrawZeroAxes();
    void OpenViewCurve();
    void BurnOverlayLines();
    QFont SymbolFont(int well) const;
    int Twips(double twips) const; // to pixels

    PlotWindowLinks m_links;
    plot::PlotFrame m_frame;
    Settings m_settings;
    plot::CurveStyles m_styles;
    plot::ExcludedMark m_mark;
    platform::PictureBox* m_pictB = nullptr;
    platform::PictureBox* m_pictG = nullptr;
    platform::PictureBox* m_pictX = nullptr;
    platform::PictureBox* m_pictX0 = nullptr;
    platform::PictureBox* m_pictY = nullptr;
    platform::PictureBox* m_pictY0 = nullptr;
    QLabel* m_caption = nullptr; // L_caption
    QLabel* m_titleX = nullptr; // L_TitleX
    QLabel* m_titleY = nullptr; // L_TitleY
    QLabel* m_text0 = nullptr; // L_text(0)
    std::string m_yTitle;
    int m_pictXHeight = 0; // PictX height of the previous layout
    bool m_redrawPending = false;
    int m_drawCount = 0;
    QImage m_canvas;
    QPointer<QWidget> m_area; // the free area to fit into at the first show
};

} // namespace quelmora
