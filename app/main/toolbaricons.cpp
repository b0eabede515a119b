/*
 * Paints the toolbar pictures in code, each on its own transparent square pixmap. ToolbarIcon lets
 * through the button numbers that have a picture and hands a fresh painter to Draw, which picks
 * the strokes by the same number. The two switches must list the same numbers: one known only to
 * ToolbarIcon would give a blank picture, one known only to Draw would never be drawn. Pen and
 * brush carry over from step to step within a picture, so the order of the calls matters.
 */
#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace quelmora {

namespace {

// The coordinates below are plain pixels in this square, with y growing downwards; changing the
// size alone would not scale the pictures.
constexpr int Size = 32;

const QColor Ink(40, 40, 40);
const QColor Data(200, 40, 40);
const QColor Curve(30, 90, 200);
const QColor Paper(255, 255, 250);
const QColor Water(120, 170, 230);
const QColor Folder(230, 190, 90);

// The axes meet at (5, 27). The dark pen stays set afterwards, so callers choose their own pen
// before drawing on.
void Axes(QPainter& p)
{
    p.setPen(QPen(Ink, 2));
    p.drawLine(5, 4, 5, 27);
    p.drawLine(5, 27, 28, 27);
}

// Rings of radius 2.2 centred on the given points. The brush is left empty, which also keeps
// shapes drawn after them unfilled.
void Points(QPainter& p, std::initializer_list<QPointF> points)
{
    p.setPen(QPen(Data, 1.5));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& pt : points)
        p.drawEllipse(pt, 2.2, 2.2);
}

// A drawdown-like curve falling from the upper left towards the lower right.
QPainterPath FallingCurve()
{
    // The two control points pull the curve down early, so it drops steeply from (7, 8) and
    // flattens towards (28, 24).
    QPainterPath path(QPointF(7, 8));
    path.cubicTo(QPointF(11, 20), QPointF(17, 23), QPointF(28, 24));
    return path;
}

// The page is opaque and hides what lies under it; its paper brush stays set for the shapes that
// follow.
void Page(QPainter& p, QRectF r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawRect(r);
}

void Draw(QPainter& p, int button)
{
    switch (button) {
    case 2: // Create: a blank page with a plus
        Page(p, QRectF(7, 4, 18, 24));
        p.setPen(QPen(Curve, 2.5));
        p.drawLine(16, 11, 16, 21);
        p.drawLine(11, 16, 21, 16);
        break;
    case 3: // Open: a folder
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Folder);
        p.drawPolygon(QPolygonF({ QPointF(3, 9), QPointF(12, 9), QPointF(14, 12), QPointF(29, 12),
            QPointF(29, 27), QPointF(3, 27) }));
        break;
    case 4: // Editor: a page of table rows
        Page(p, QRectF(5, 4, 22, 24));
        p.setPen(QPen(Ink, 1));
        for (int y = 9; y <= 24; y += 5)
            p.drawLine(8, y, 24, y);
        p.drawLine(13, 6, 13, 26);
        break;
    case 6: // Scheme: aquifer layers with a well
        // Without an outline the three bands meet cleanly at y = 13 and y = 22; the well drawn
        // over them ends at the top of the lowest band.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 160, 110));
        p.drawRect(3, 6, 26, 7);
        p.setBrush(Water);
        p.drawRect(3, 13, 26, 9);
        p.setBrush(QColor(150, 120, 80));
        p.drawRect(3, 22, 26, 6);
        p.setPen(QPen(Ink, 2));
        p.drawLine(16, 2, 16, 22);
        break;
    case 7: // Plot: axes with a curve and points
        Axes(p);
        p.setPen(QPen(Curve, 2));
        // A path is filled with the current brush even when open; this stays a mere line because
        // no brush has been set yet.
        p.drawPath(FallingCurve());
        Points(p, { QPointF(10, 15), QPointF(17, 21), QPointF(25, 23) });
        break;
    case 8: // Curves: data symbols of two wells
        Axes(p);
        Points(p, { QPointF(10, 20), QPointF(15, 16), QPointF(20, 12), QPointF(25, 8) });
        p.setPen(QPen(Curve, 1.5));
        for (const QPointF& c : { QPointF(11, 24), QPointF(17, 21), QPointF(24, 18) })
            p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
        break;
    case 9: // Axis: axes with ticks
        Axes(p);
        p.setPen(QPen(Ink, 1.5));
        // Ticks point inwards from the axes, at x = 10, 15, 20, 25 and, below, at y = 8, 13, 18.
        for (int x = 10; x <= 26; x += 5)
            p.drawLine(x, 27, x, 23);
        for (int y = 8; y <= 22; y += 5)
            p.drawLine(5, y, 9, y);
        break;
    case 11: // Direct solution: a theoretical curve through the data
        Axes(p);
        Points(p, { QPointF(9, 12), QPointF(13, 18), QPointF(19, 22), QPointF(26, 24) });
        p.setPen(QPen(Curve, 2));
        p.drawPath(FallingCurve());
        break;
    case 12: // Graphical method: a straight line through the data
        Axes(p);
        Points(p, { QPointF(10, 21), QPointF(15, 17), QPointF(20, 13), QPointF(25, 9) });
        p.setPen(QPen(Curve, 2));
        // The line runs close to the points: at x = 10 it is at about y = 20.7, beside the point
        // at 21.
        p.drawLine(7, 23, 28, 7);
        break;
    case 13: // Inversion: two arrows
        p.setPen(QPen(Ink, 2));
        p.drawLine(6, 11, 26, 11);
        p.drawLine(20, 6, 26, 11);
        p.drawLine(6, 21, 26, 21);
        p.drawLine(6, 21, 12, 26);
        break;
    case 15: // Value: a cross-hair
        p.setPen(QPen(Curve, 1.5));
        p.drawLine(16, 3, 16, 29);
        p.drawLine(3, 16, 29, 16);
        p.setPen(QPen(Data, 2));
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case 16: // Line
        p.setPen(QPen(Curve, 2.5));
        p.drawLine(5, 26, 27, 6);
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Paper);
        // The squares are centred on the line's ends, (5, 26) and (27, 6), and come after it so
        // that their paper fill covers the tips.
        p.drawRect(QRectF(3, 24, 4, 4));
        p.drawRect(QRectF(25, 4, 4, 4));
        break;
    case 17: { // Show parameters: T = on a label
        Page(p, QRectF(3, 7, 26, 18));
        QFont f = p.font();
        // A pixel size keeps the text in proportion to the fixed pixel square, whatever the
        // screen's resolution.
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRectF(3, 7, 26, 18), Qt::AlignCenter, QStringLiteral("T ="));
        break;
    }
    case 18: // Copy and clipboard: two pages
        Page(p, QRectF(4, 3, 16, 20));
        // Drawn second, so it covers the lower right corner of the first page.
        Page(p, QRectF(12, 9, 16, 20));
        p.setPen(QPen(Curve, 1.5));
        p.drawLine(15, 24, 25, 14);
        break;
    case 20: // Default axes
    // Both pictures share this code: ticks at x = 10, 14, 18, 22, 26 are 3 pixels long for button
    // 20 and 6 for 21, and the letter's colour and text differ too.
    case 21: { // Refined axes
        Axes(p);
        p.setPen(QPen(Ink, 1));
        for (int x = 10; x <= 26; x += 4)
            p.drawLine(x, 27, x, button == 21 ? 21 : 24);
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(button == 21 ? Curve : Data);
        p.drawText(QRectF(8, 3, 20, 18), Qt::AlignCenter,
            button == 21 ? QStringLiteral("A+") : QStringLiteral("A"));
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon ToolbarIcon(int button)
{
    switch (button) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
        break;
    default:
        return {};
    }
    QPixmap pixmap(Size, Size);
    // A new pixmap's contents are undefined, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, button);
    // Painting ends here because the painter would otherwise still be active on the pixmap while
    // the icon is made from it.
    p.end();
    return QIcon(pixmap);
}

} // namespace quelmora
