/*
 * Paints the map, the cursor and the icons with QPainter instead of loading them from files.
 * Underlay and ZoomCursor keep their picture in a function-local static, painted at the first call
 * and handed out by reference afterwards, while SideIcon paints a new icon at each call and leaves
 * the choice of drawing to DrawGlyph. QPixmap needs a QGuiApplication, so ZoomCursor and SideIcon
 * must not run before one exists, for instance from a static initialiser.
 */
#include "amodelart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace quelmora::amodel {

namespace {

QImage MakeUnderlay()
{
    QImage image(932, 466, QImage::Format_RGB888);
    image.fill(QColor(236, 242, 222));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Fields in a loose grid of soft colours, fixed so every run draws the same map.
    const QColor fields[] = { QColor(222, 234, 200), QColor(240, 236, 206), QColor(214, 228, 214),
        QColor(230, 226, 200) };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
            // The remainders shift each row sideways and each column down by a fixed amount: row 1
            // starts 14 pixels in (37 % 23), column 1 sits 12 pixels lower (29 % 17). With a pitch
            // of 104 by 94 and fields of 92 by 82, 12 pixels of background stay between neighbours
            // in a row or column.
            const int x = col * 104 + ((row * 37) % 23);
            const int y = row * 94 + ((col * 29) % 17);
            // One row down adds 3 to the index and one column right adds 1, so fields side by side
            // or one above the other differ in colour.
            p.fillRect(QRect(x, y, 92, 82), fields[(row * 3 + col) % 4]);
        }
    // A wood in the north-east.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 206, 160));
    p.drawEllipse(QRect(660, 30, 220, 120));
    // The river from the north-west to the south-east.
    QPainterPath river;
    // Both ends lie 10 pixels outside the image, which keeps the round caps of the 14-pixel
    // stroke, 7 pixels deep, out of sight.
    river.moveTo(-10, 60);
    river.cubicTo(200, 40, 280, 260, 470, 250);
    river.cubicTo(640, 240, 700, 420, 942, 440);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 170, 220), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    // The same path again, narrow and darker, as a centre line. The roads are drawn later so that
    // they cross over the river.
    p.setPen(QPen(QColor(80, 130, 200), 2));
    p.drawPath(river);
    // Two roads and a track.
    p.setPen(QPen(QColor(150, 140, 130), 5));
    p.drawLine(0, 330, 932, 300);
    p.drawLine(380, 0, 430, 466);
    p.setPen(QPen(QColor(170, 160, 150), 2, Qt::DashLine));
    p.drawLine(600, 0, 560, 466);
    // A village by the crossing.
    p.setPen(QPen(QColor(120, 100, 90), 1));
    p.setBrush(QColor(210, 180, 160));
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRect(360 + (i % 4) * 22, 280 + (i / 4) * 26 + (i % 2) * 6, 14, 12));
    return image;
}

QPixmap MakeZoomPixmap()
{
    QPixmap pix(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(6, 6, 16, 16));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(10, 14), QPointF(18, 14));
    p.drawLine(QPointF(14, 10), QPointF(14, 18));
    return pix;
}

// Works in the coordinates of SideIcon's 40 x 40 canvas. Pen and brush are set afresh at the start
// of each call, so a branch may change them without restoring them.
void DrawGlyph(QPainter& p, const QString& name)
{
    const QPen ink(QColor(30, 30, 30), 2);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("C_lay")) {
        p.setBrush(QColor(0, 128, 192));
        p.drawRect(6, 16, 28, 12);
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(6, 8, 28, 8);
    } else if (name == QLatin1String("C_well")) {
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(8, 8, 10, 10);
        p.setBrush(Qt::black);
        p.drawEllipse(24, 22, 7, 7);
    } else if (name == QLatin1String("C_Aparam")) {
        p.drawText(QRect(2, 2, 36, 36), Qt::AlignCenter, QStringLiteral("T,S"));
    } else if (name == QLatin1String("C_PictLoad")) {
        p.drawRect(6, 8, 28, 22);
        p.drawLine(8, 28, 18, 16);
        p.drawLine(18, 16, 32, 28);
    } else if (name == QLatin1String("Ch_zoomIcon") || name == QLatin1String("Ch_zoomIconS")) {
        p.drawEllipse(8, 8, 16, 16);
        p.setPen(QPen(QColor(30, 30, 30), 4));
        p.drawLine(22, 22, 32, 32);
    } else if (name == QLatin1String("C_zoom0") || name == QLatin1String("C_zoom0S")) {
        p.drawRect(6, 6, 28, 28);
        p.drawLine(6, 6, 14, 14);
        p.drawLine(34, 34, 26, 26);
    } else if (name == QLatin1String("Ch_XtoY")) {
        p.drawLine(8, 32, 32, 32);
        p.drawLine(8, 32, 8, 8);
        p.drawLine(8, 32, 30, 10);
    } else if (name == QLatin1String("C_distance") || name == QLatin1String("C_distanceS")) {
        p.setPen(QPen(Qt::black, 4));
        p.drawLine(6, 30, 34, 10);
    } else if (name == QLatin1String("Ch_val")) {
        p.drawLine(20, 4, 20, 36);
        p.drawLine(4, 20, 36, 20);
        p.drawEllipse(14, 14, 12, 12);
    } else if (name == QLatin1String("C_graph")) {
        p.drawLine(6, 34, 6, 6);
        p.drawLine(6, 34, 34, 34);
        // Qt counts angles in sixteenths of a degree: this is the quarter from three o'clock to
        // twelve o'clock around (7, 32), a curve falling from the top of the vertical axis.
        p.drawArc(QRect(-18, 2, 50, 60), 0, 90 * 16);
    } else if (name == QLatin1String("C_defs") || name == QLatin1String("C_defH")) {
        p.drawText(QRect(2, 2, 36, 36), Qt::AlignCenter,
            name == QLatin1String("C_defs") ? QStringLiteral("s") : QStringLiteral("H"));
    } else if (name == QLatin1String("C_post")) {
        for (int i = 0; i < 4; ++i) {
            p.drawLine(6 + i * 9, 6, 6 + i * 9, 33);
            p.drawLine(6, 6 + i * 9, 33, 6 + i * 9);
        }
    } else if (name == QLatin1String("C_isoline")) {
        p.drawEllipse(6, 8, 28, 24);
        p.drawEllipse(12, 13, 16, 14);
        p.drawEllipse(17, 17, 6, 6);
    } else if (name == QLatin1String("C_picture")) {
        p.drawRect(6, 10, 20, 16);
        p.drawRect(14, 16, 20, 16);
    } else if (name == QLatin1String("C_datfile")) {
        p.drawRect(8, 6, 24, 28);
        p.drawRect(13, 6, 14, 10);
    } else if (name == QLatin1String("C_MinMax(0)") || name == QLatin1String("C_MinMax(1)")) {
        // A bar chart with its lowest or highest bar marked.
        const bool max = name == QLatin1String("C_MinMax(1)");
        const int heights[4] = { 14, 22, 8, 28 };
        for (int i = 0; i < 4; ++i) {
            // Index 2 is the lowest bar (8) and index 3 the highest (28); a change to the heights
            // has to move these indices too.
            const bool marked = max ? i == 3 : i == 2;
            p.setBrush(marked ? QColor(220, 0, 0) : QColor(200, 200, 200));
            // y grows downwards, so a bar of height 28 starts at 6 to stand on the line at 34.
            p.drawRect(5 + i * 8, 34 - heights[i], 6, heights[i]);
        }
    } else if (name == QLatin1String("Ch_grid")) {
        p.setPen(QPen(QColor(30, 30, 30), 1, Qt::DashLine));
        for (int i = 0; i < 5; ++i) {
            p.drawLine(6 + i * 7, 6, 6 + i * 7, 34);
            p.drawLine(6, 6 + i * 7, 34, 6 + i * 7);
        }
    } else if (name == QLatin1String("C_class")) {
        const QColor classes[4]
            = { QColor(0, 0, 255), QColor(0, 192, 0), QColor(255, 200, 0), QColor(255, 0, 0) };
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(classes[i]);
            p.drawRect(6, 6 + i * 7, 28, 7);
        }
    } else if (name == QLatin1String("C_trace")) {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // Marks two adjacent anti-diagonals, 4 + 3 = 7 of the 16 cells, as a stepped band
                // from the lower left to the upper right.
                p.setBrush((i + j == 3 || i + j == 4) ? QColor(128, 128, 64) : QColor(Qt::white));
                p.drawRect(6 + i * 7, 6 + j * 7, 7, 7);
            }
    } else if (name == QLatin1String("C_animat")) {
        p.setBrush(QColor(0, 160, 0));
        p.drawPolygon(QPolygon({ QPoint(10, 6), QPoint(32, 20), QPoint(10, 34) }));
    } else if (name == QLatin1String("C_3D")) {
        p.drawRect(6, 14, 20, 20);
        // Open polylines are enough: the edges they leave out are already drawn by the square.
        p.drawPolyline(QPolygon({ QPoint(6, 14), QPoint(14, 6), QPoint(34, 6), QPoint(26, 14) }));
        p.drawPolyline(QPolygon({ QPoint(34, 6), QPoint(34, 26), QPoint(26, 34) }));
    } else if (name == QLatin1String("C_postClose")) {
        for (int i = 0; i < 4; ++i) {
            p.drawLine(6 + i * 9, 6, 6 + i * 9, 33);
            p.drawLine(6, 6 + i * 9, 33, 6 + i * 9);
        }
        p.setPen(QPen(QColor(220, 0, 0), 4));
        p.drawLine(8, 8, 32, 32);
        p.drawLine(32, 8, 8, 32);
    } else {
        p.drawRect(8, 8, 24, 24);
    }
}

} // namespace

const QImage& Underlay()
{
    static const QImage image = MakeUnderlay();
    return image;
}

const QCursor& ZoomCursor()
{
    // The hot spot (14, 14) is the centre of the circle drawn in the 16-pixel square at (6, 6);
    // moving the lens means moving it too.
    static const QCursor cursor(MakeZoomPixmap(), 14, 14);
    return cursor;
}

QIcon SideIcon(const QString& name)
{
    QPixmap pix(40, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, name);
    // Ends the painting before the icon takes the pixmap, so that the picture is complete when it
    // is copied.
    p.end();
    return QIcon(pix);
}

} // namespace quelmora::amodel
