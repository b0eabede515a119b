/*
 * Draws panel button icons by name on a transparent 40 x 40 pixmap. PanelIcon sets up the painter
 * and lets DrawOwnGlyph look for the name in its chain of branches. A name not found there goes on
 * to the areal model's icons, and the empty pixmap is dropped. All coordinates are fixed pixels of
 * that square, so a change of its size means redoing the glyphs.
 */
#include "gridart.h"

#include "app/arealmodel/amodelart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <cmath>

namespace quelmora::radialgrid {

namespace {

const QColor Ink(30, 30, 30);
const QColor Paint(64, 128, 128); // the window's first paint colour

// A floppy disk: the body, its shutter and its label.
void Disk(QPainter& p, const QColor& body)
{
    // Each rectangle is filled over the one before, so the body has to come first. The pen and the
    // white brush stay set afterwards, and a caller that draws a mark on the disk sets its own
    // pen.
    p.setPen(QPen(Ink, 2));
    p.setBrush(body);
    p.drawRect(7, 5, 26, 30);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(12, 5, 14, 9);
    p.setBrush(Qt::white);
    p.drawRect(11, 21, 18, 14);
}

// An arrow from one point to another with its head at the second.
void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // d is the unit vector along the arrow and n the one across it. The two points must differ,
    // since the length is the divisor.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // The tip lies 2 beyond the end point and the base 7 behind it, 6 to each side. For an arrow
    // from (20, 3) to (20, 28), d is (0, 1) and n is (-1, 0), which gives the tip (20, 30) and the
    // corners (14, 21) and (26, 21).
    p.drawPolygon(QPolygonF({ to + d * 2, to - d * 7 + n * 6, to - d * 7 - n * 6 }));
}

// Whether the glyph is one of this window's own; the shared ones are the areal model's.
bool DrawOwnGlyph(QPainter& p, const QString& name)
{
    // The pen and brush a branch starts with. Arrow leaves no pen and a dark brush behind, which
    // is why the branches that use it call it last.
    p.setPen(QPen(Ink, 2));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("C_undo")) {
        QPainterPath path;
        path.moveTo(30, 32);
        path.cubicTo(38, 20, 28, 8, 12, 12);
        p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // The head is drawn by hand because the shaft is a curve: it covers the curve's end at
        // (12, 12) and points left.
        p.drawPolygon(QPolygonF({ QPointF(4, 13), QPointF(14, 5), QPointF(15, 19) }));
    } else if (name == QLatin1String("Ch_copy")) {
        // A cell that hands its value and colour on to the next.
        p.setBrush(Paint);
        p.drawRect(5, 5, 16, 16);
        p.setBrush(QColor(Paint.lighter(150)));
        p.drawRect(19, 19, 16, 16);
        Arrow(p, QPointF(14, 14), QPointF(26, 26));
    } else if (name == QLatin1String("C_import")) {
        p.drawPolyline(QPolygon({ QPoint(5, 22), QPoint(5, 35), QPoint(35, 35), QPoint(35, 22) }));
        Arrow(p, QPointF(20, 3), QPointF(20, 28));
    } else if (name == QLatin1String("C_modify")) {
        // One value replaced by another.
        p.setBrush(QColor(0, 0, 255));
        p.drawRect(4, 12, 12, 12);
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(24, 12, 12, 12);
        Arrow(p, QPointF(15, 31), QPointF(27, 31));
    } else if (name == QLatin1String("C_allselect")) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paint);
        // Sixteen squares of side 7, set 7 apart so that neighbours share an edge; the block runs
        // from 6 to 34 both ways.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                p.drawRect(6 + i * 7, 6 + j * 7, 7, 7);
    } else if (name == QLatin1String("C_psave")) {
        Disk(p, QColor(120, 120, 120));
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawPolyline(
            QPolygon({ QPoint(12, 33), QPoint(18, 25), QPoint(22, 30), QPoint(28, 23) }));
    } else if (name == QLatin1String("C_picker")) {
        // A pipette over a drop of the cell's colour.
        p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(14, 26, 30, 10);
        p.setPen(QPen(Ink, 2));
        p.drawLine(24, 6, 34, 16);
        p.setBrush(Paint);
        p.drawEllipse(5, 27, 9, 9);
    } else if (name == QLatin1String("C_mesh")) {
        // Columns growing outward from the well, layers across them.
        const int columns[] = { 6, 9, 13, 19, 27, 35 };
        // The gaps between these lines are 3, 4, 6, 8 and 8, and the last line, at 35, is where
        // the layer lines end.
        for (int x : columns)
            p.drawLine(x, 6, x, 34);
        for (int z : { 6, 15, 25, 34 })
            p.drawLine(6, z, 35, z);
        p.setPen(QPen(QColor(0, 0, 255), 3));
        p.drawLine(4, 6, 4, 34);
    } else if (name == QLatin1String("C_legenda")) {
        const QColor colours[] = { QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255) };
        // Rows are 11 apart and swatches 8 high, so the swatches start at 6, 17 and 28 and the
        // lines at 10, 21 and 32 run level with their middles.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(Ink, 1));
            p.setBrush(colours[i]);
            p.drawRect(5, 6 + i * 11, 9, 8);
            p.setPen(QPen(Ink, 2));
            p.drawLine(18, 10 + i * 11, 35, 10 + i * 11);
        }
    } else if (name == QLatin1String("C_save")) {
        Disk(p, QColor(0, 64, 160));
    } else if (name == QLatin1String("C_OK")) {
        Disk(p, QColor(0, 64, 160));
        p.setPen(QPen(QColor(0, 160, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygon({ QPoint(13, 27), QPoint(18, 32), QPoint(36, 12) }));
    } else if (name == QLatin1String("C_cncl")) {
        // A door left open: out without saving.
        p.drawRect(8, 5, 18, 30);
        p.setBrush(QColor(160, 110, 60));
        p.drawPolygon(QPolygon({ QPoint(8, 5), QPoint(18, 9), QPoint(18, 38), QPoint(8, 35) }));
        Arrow(p, QPointF(22, 20), QPointF(36, 20));
    } else {
        return false;
    }
    return true;
}

} // namespace

QIcon PanelIcon(const QString& name)
{
    QPixmap pix(40, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const bool own = DrawOwnGlyph(p, name);
    // Painting has to be finished before the pixmap is handed to an icon.
    p.end();
    return own ? QIcon(pix) : amodel::SideIcon(name);
}

} // namespace quelmora::radialgrid
