#pragma once

// The drawing of measured data on the plot area: the four primitives that put one point or one
// piece of a curve line into the picture in the style of the current curve, the data lines and
// symbols of a whole plot, and the plotted-points file "obs.tm" written in the same pass.
//
// A full redraw puts many thousands of points into the plot area, so the curves are painted with
// one painter on a copy of the plot area's image, which is then put back in one piece; the
// pixels are those the picture box's own primitives would set.

#include "core/testdata/vbarray.h"
#include "plotframe.h"
#include "plotkinds.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quelmora::plot {

// The display style of every curve, one entry per well from 1 (observation wells, or pumping
// wells on "Q - t"): byte flags 1 = on, widths in pixels, the circle radius in units of the
// pixel scale, the symbol as the character of code SymbolNumber + 33, colours as
// red + 256 green + 65536 blue.
struct CurveStyles
{
    Array1D<uint8_t> LineShown;
    Array1D<uint8_t> LineWidth;
    Array1D<int32_t> LineColor;
    Array1D<uint8_t> CircleShown;
    Array1D<uint8_t> CircleWidth;
    Array1D<uint8_t> CircleRadius;
    Array1D<int32_t> CircleColor;
    Array1D<uint8_t> SymbolShown;
    Array1D<uint8_t> SymbolSize;
    Array1D<int32_t> SymbolColor;
    Array1D<int16_t> SymbolFontIndex;
    Array1D<uint8_t> SymbolNumber;
    Array1D<std::string> SymbolFontName;
};

// Styles for `count` curves until the appearance settings are read: a line and a "+" inside a
// small circle per well, each well in its own colour of a fixed palette.
CurveStyles DefaultCurveStyles(int count);

// The mark of excluded points.
struct ExcludedMark
{
    bool Shown = false;
    uint8_t Width = 3; // dot diameter, pixels
    int32_t Color = 255; // red
};

// The primitives in pixel coordinates of the plot area, converted from world values through
// Xgraph and Ygraph of the frame. The painter works on `canvas` until Finish.
class PlotDrawing
{
public:
    PlotDrawing(QImage& canvas, const PlotFrame& frame, const CurveStyles& styles,
        const ExcludedMark& mark, QColor backColor, float pixelScale);

    // The curve whose style the primitives use (1-based).
    void SetCurrentWell(int well);
    int CurrentWell() const { return m_well; }

    // Circle and symbol of the current curve centred on the point; the symbol in the font and
    // colour set by SetSymbolFont.
    void DrawSymbol(float x, float y);
    // A dot of the excluded-point mark, when marking is on.
    void DrawExcludedMark(float x, float y);
    // Puts the drawing position on the point; the one pixel there takes the back colour.
    void StartPolyline(float x, float y);
    // A line from the drawing position to the point in the current curve's line pen.
    void DrawPolylineTo(float x, float y);
    // Font and colour of the symbols of the current curve, when its symbol is shown.
    void SetSymbolFont(const QFont& font);

    void Finish() { m_painter.end(); }
    const CurveStyles& Styles() const { return m_styles; }

private:
    // The circle and symbol of the current curve as one picture with fully opaque or fully
    // transparent pixels, put down at every point of the curve.
    struct Stamp
    {
        QImage Image;
        QPoint Origin; // the point's pixel inside the image
    };
    QPointF Pixel(float x, float y) const;
    const Stamp& SymbolStamp();

    QPainter m_painter;
    const PlotFrame& m_frame;
    const CurveStyles& m_styles;
    const ExcludedMark& m_mark;
    QColor m_back;
    float m_pixelScale;
    QPointF m_position;
    QFont m_font;
    QColor m_fore = Qt::black;
    // Pens and the symbol of the current curve, made once per curve.
    int m_well = 1;
    QPen m_linePen;
    QPen m_circlePen;
    double m_radius = 0;
    Stamp m_stamp;
    bool m_stampReady = false;
    QPoint m_lastStamp { INT_MIN, INT_MIN }; // a stamp put twice on one pixel changes nothing
};

// The data curves of one plot: connecting lines first, then symbols and excluded marks, so that
// symbols lie over lines. Returns the text of "obs.tm": per curve a header of two quoted names,
// one line "x,y" per plotted point with a used flag, and "/, /", lines ending in CR LF. A point
// without an abscissa is neither joined nor drawn nor written. `fontOf` gives the symbol font of
// a curve.
std::string DrawCurves(PlotDrawing& drawing, const Session& session,
    const std::vector<PlotSeries>& series, const std::function<QFont(int)>& fontOf);

// The "x,y" text of one point line: numbers with "." and no blank, each reading back as the
// identical single-precision value; the same digits as the file number text without its blank.
std::string PointLine(float x, float y);
void AppendNumber(std::string& out, float value);

} // namespace quelmora::plot
