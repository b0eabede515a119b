#pragma once

// The room a plot keeps left of its plot area for its tick labels: the Y axis picture, the corner
// above or below it that holds the label at one end of the Y axis, and the corner beneath it that
// holds the label of the first abscissa. A plot sizes that room by the labels it is about to
// print, sign and exponent included, so that none begins left of the window's edge whatever the
// decimals and the format its options allow.

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace quelmora::platform {

struct LabelRoomNeed
{
    // Widths of the labels printed in the Y picture and in its corner, each ending YMargin (a
    // share of the Y picture's width) short of that picture's right edge, with Lead pixels kept
    // free on their left (an upright axis title).
    std::vector<double> YLabels;
    double YMargin = 0.04;
    double Lead = 0;
    // Widths of the labels ending at the right edge of the corner beneath the Y picture, which is
    // CornerShort pixels narrower than the Y picture.
    std::vector<double> CornerLabels;
    int CornerShort = 0;
};

// The width the Y picture needs: `design`, or the least whole width that shows every label of
// `need` whole with a pixel to spare.
int LabelRoom(int design, const LabelRoomNeed& need);

// Gives the pictures left of the plot area the width `room` (the corner beneath `cornerShort`
// pixels less) and moves the left edges of the plot area and of the X axis picture by as much,
// their right edges staying. Answers whether anything moved.
bool KeepLabelRoom(int room, QWidget* yAxis, QWidget* yCorner, QWidget* xCorner, QWidget* area,
    QWidget* xAxis, int cornerShort = 0);

// A resizable plot window takes no size below `least` (what its labels' room, its design's
// margins and a plot area that holds its labels need); a window of the document area gives its
// frame as much more.
void KeepLeastSize(QWidget* window, QSize least);

// A test's look at the texts plots print: while one lives (on the interface thread), every text
// a picture box prints and every tick label a plot paints on a canvas of its own is recorded with
// its rectangle in the pixels of the picture it went to; clearing a picture forgets its texts.
class ScopedPrintWatch
{
public:
    struct Printed
    {
        const QWidget* Picture = nullptr;
        QString Text;
        QRectF Rect; // the text's advance by the font's line height
        QRectF Ink; // the pixels its glyphs cover
    };
    ScopedPrintWatch();
    ~ScopedPrintWatch();
    ScopedPrintWatch(const ScopedPrintWatch&) = delete;
    ScopedPrintWatch& operator=(const ScopedPrintWatch&) = delete;

    const std::vector<Printed>& Texts() const { return m_texts; }

    // Called by whatever prints or clears a picture; nothing happens while no watch lives.
    static bool Watching();
    // `rect` is the text's box as painted from its top left in `font`.
    static void Note(
        const QWidget* picture, const QString& text, const QRectF& rect, const QFont& font);
    static void Cleared(const QWidget* picture);

private:
    std::vector<Printed> m_texts;
};

} // namespace quelmora::platform
