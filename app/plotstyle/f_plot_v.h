#pragma once

// A small plot window of the View menu: the measured data of the open test in one of ten fixed
// kinds (its title), in the curve styles of the test, with its own limits, grid counts, label
// digits and choice of wells kept in hidden controls that its options dialog copies by name.
// Each window draws itself: it lays itself out and redraws at every activation and resize, so
// an arrangement of the main window's document area needs nothing more.

#include "app/platform/picturebox.h"
#include "app/plot/curvestyle.h"
#include "app/plot/smallplot.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QFrame;
class QLineEdit;
class QListWidget;
class QMdiArea;

namespace quelmora {

class F_plot_v final : public QWidget
{
    Q_OBJECT

public:
    // A window of `kind`, its lists filled from the open test (no time selected: the last one,
    // in TimesShown too). Not drawn until shown or MakeNewForm.
    explicit F_plot_v(const QString& kind, QWidget* parent = nullptr);

    // A new window of `kind` in the document area, half the main plot's size (`size`), drawn
    // with default limits.
    static F_plot_v* MakeNewForm(QMdiArea* area, const QString& kind, QSize size);

    // Default limits from the selected wells, written into the limit boxes.
    void minmaxX();
    void minmaxY();
    // Limits and grid counts from the boxes, the scale, the grid, ticks and labels.
    void Plot();
    // The data of the selected wells in the test's curve styles.
    void drawplot();
    // The layout of the five areas for the window's size, then Plot and drawplot; nothing while
    // the window's lists no longer match the open test.
    void LayoutPlot();
    // Whether both lists still fit the open test (a window left open from another test).
    bool MatchesTest() const;

    plotstyle::SmallKind Kind() const { return m_kind; }
    const plotstyle::SmallPlotScale& Scale() const { return m_scale; }
    float SymbolScale() const { return m_symbolScale; }
    platform::PictureBox* Area(const char* name) const;
    QLineEdit* Box(const char* name) const;
    QListWidget* WellList() const { return m_wells; }
    QListWidget* TimeList() const { return m_times; }
    // The selection of the well list, entry i - 1 for well i.
    std::vector<bool> SelectedWells() const;

    // The options dialog on tab 0 ("Plot") or 1 ("Axes"), with this window's settings.
    void ShowOptions(int tab);

    // A tick label as the last Plot printed it: its text, its box and the box of the picture it
    // stands in, both in the window's drawing area.
    struct DrawnLabel
    {
        QString Text;
        QRectF Box;
        QRectF Picture;
    };
    const std::vector<DrawnLabel>& Labels() const { return m_labels; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a well's circle and symbol are put down: one stamp of 2 Half + 1 pixels square.
    struct Stamp
    {
        QFont Font;
        QString Symbol;
        double TextWidth = 0, TextHeight = 0, Ascent = 0, Radius = 0;
        int Half = 0;
    };
    std::vector<plotstyle::CurveStyle> CurveStyles() const;
    Stamp StampOf(const plotstyle::CurveStyle& c) const;
    // Widens the pictures left of the graph to the widest Y label and the label at Xmin, or
    // back to the design's width; whether the graph moved.
    bool FitLabelRoom();
    void DrawXAxis();
    void DrawYAxis();
    void PrintLabel(platform::PictureBox* where, const QString& label, double left, double top);
    int GridCount(const char* name) const;

    plotstyle::SmallKind m_kind;
    plotstyle::SmallPlotScale m_scale;
    float m_symbolScale = 1;
    QWidget* m_pictB = nullptr;
    platform::PictureBox* m_pictG = nullptr;
    platform::PictureBox* m_pictX = nullptr;
    platform::PictureBox* m_pictX0 = nullptr;
    platform::PictureBox* m_pictY = nullptr;
    platform::PictureBox* m_pictY0 = nullptr;
    QFrame* m_settings = nullptr;
    QListWidget* m_wells = nullptr;
    QListWidget* m_times = nullptr;
    std::vector<DrawnLabel> m_labels;
};

} // namespace quelmora
