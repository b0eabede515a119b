/*
 * Draws lines, boxes, grids, points and text into an image held by the widget, and paints named
 * lines and shapes over that image without altering it. A drawing call turns user units into
 * pixels with ToPixel and paints through Surface, which first fits the image to the widget and
 * asks for a repaint. Controls keep user units and are converted at each painting, so a new scale
 * moves them, while pixels already drawn stay put. paintEvent and ComposedImage both lay
 * PaintControls over Image, so the screen and a composed image show the same. Mouse positions go
 * the other way, through ToUserX and ToUserY, before they are emitted.
 */
#include "picturebox.h"

#include "keycodes.h"
#include "labelroom.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace quelmora::platform {

namespace {

// Solid and InsideSolid share the plain line, which is also the answer for a value outside the
// enumeration. Transparent gives no pen at all, so a box or shape drawn with it shows only its
// fill.
Qt::PenStyle PenStyleOf(DrawStyle style)
{
    switch (style) {
    case DrawStyle::Dash:
        return Qt::DashLine;
    case DrawStyle::Dot:
        return Qt::DotLine;
    case DrawStyle::DashDot:
        return Qt::DashDotLine;
    case DrawStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case DrawStyle::Transparent:
        return Qt::NoPen;
    case DrawStyle::Solid:
    case DrawStyle::InsideSolid:
        break;
    }
    return Qt::SolidLine;
}

// Shared by the drawing primitives, through MakePen, and by the controls, so that equal width and
// style look alike in both.
QPen PenOf(const QColor& color, int width, DrawStyle style)
{
    QPen pen(color);
    pen.setWidth(width);
    pen.setStyle(PenStyleOf(style));
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

// Only the numbers change here and a repaint is requested; the image below is untouched, so moving
// a line needs no erasing. The ends stay in user units until PaintControls converts them.
void LineControl::SetEnds(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_owner->update();
}
void LineControl::SetVisible(bool visible)
{
    m_visible = visible;
    m_owner->update();
}
void LineControl::SetBorderColor(const QColor& color)
{
    m_color = color;
    m_owner->update();
}
void LineControl::SetBorderWidth(int width)
{
    // Widths below 1 become 1, as in SetDrawWidth; a line is hidden with SetVisible or the
    // Transparent style, not by a zero width.
    m_width = std::max(1, width);
    m_owner->update();
}
void LineControl::SetBorderStyle(DrawStyle style)
{
    m_style = style;
    m_owner->update();
}

void ShapeControl::SetBounds(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_owner->update();
}
void ShapeControl::SetKind(Kind kind)
{
    m_kind = kind;
    m_owner->update();
}
void ShapeControl::SetVisible(bool visible)
{
    m_visible = visible;
    m_owner->update();
}
void ShapeControl::SetBorderColor(const QColor& color)
{
    m_color = color;
    m_owner->update();
}
void ShapeControl::SetBorderWidth(int width)
{
    m_borderWidth = std::max(1, width);
    m_owner->update();
}
void ShapeControl::SetBorderStyle(DrawStyle style)
{
    m_style = style;
    m_owner->update();
}
void ShapeControl::SetFillColor(const QColor& color)
{
    m_fill = color;
    m_owner->update();
}

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers the whole widget with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would stay
    // silent on a plain hover.
    setMouseTracking(true);
}

// The maps own the controls, so references got from LineNamed and ShapeNamed end with the box.
PictureBox::~PictureBox() = default;

// Brings the image to the widget's size, at least 1 by 1 pixel, since an empty image cannot be
// painted on. The old drawing is copied unscaled to the top left: growing from 100 to 150 pixels
// wide adds 50 columns of back colour, and shrinking cuts off pixels that a later growth does not
// bring back. It is const, with a mutable image, so that Image can call it too.
void PictureBox::SyncSize() const
{
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (m_image.size() == wanted)
        return;
    QImage image(wanted, QImage::Format_RGB32);
    image.fill(m_back);
    if (!m_image.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, m_image);
    }
    m_image = image;
}

// Every primitive gets its image here. The repaint is only scheduled, so it runs after the caller
// has finished drawing.
QImage& PictureBox::Surface()
{
    SyncSize();
    update();
    return m_image;
}

const QImage& PictureBox::Image() const
{
    SyncSize();
    return m_image;
}

// A zero range is refused and the former scale stays, because ToPixel divides by these numbers.
// Neither the drawing nor the current position is converted to the new scale.
void PictureBox::SetScale(double left, double top, double width, double height)
{
    if (width == 0 || height == 0)
        return; // no scale can map the picture onto an empty range
    m_userScale = true;
    m_scaleLeft = left;
    m_scaleTop = top;
    m_scaleWidth = width;
    m_scaleHeight = height;
}

// Corners (0, 100) and (50, 0) give a width of 50 and a height of -100, so y grows upward. Two
// corners with the same x or the same y leave the scale as it was.
void PictureBox::SetScaleCorners(double x1, double y1, double x2, double y2)
{
    SetScale(x1, y1, x2 - x1, y2 - y1);
}

void PictureBox::ResetScale()
{
    m_userScale = false;
    m_scaleLeft = m_scaleTop = 0;
}

// With no user scale a unit is a pixel. The floor of 1 matches ToPixel and SyncSize and keeps the
// division there from meeting zero while the widget has no width.
double PictureBox::ScaleWidth() const { return m_userScale ? m_scaleWidth : std::max(1, width()); }

double PictureBox::ScaleHeight() const
{
    return m_userScale ? m_scaleHeight : std::max(1, height());
}

// In a picture of 200 by 100 pixels with corners (0, 100) and (50, 0), the point (10, 75) falls at
// x = 10 * 200 / 50 = 40 and y = (75 - 100) * 100 / -100 = 25. Points outside the scale are not
// clamped.
QPointF PictureBox::ToPixel(double x, double y) const
{
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    return { (x - m_scaleLeft) * w / ScaleWidth(), (y - m_scaleTop) * h / ScaleHeight() };
}

// The inverse of ToPixel along x. It takes fractions of a pixel, which FilledGrid uses to ask for
// a pixel's centre.
double PictureBox::ToUserX(double pixelX) const
{
    return m_scaleLeft + pixelX * ScaleWidth() / std::max(1, width());
}

double PictureBox::ToUserY(double pixelY) const
{
    return m_scaleTop + pixelY * ScaleHeight() / std::max(1, height());
}

QPen PictureBox::MakePen(const QColor& color) const
{
    return PenOf(color, m_drawWidth, m_drawStyle);
}

// The colour must be stored before Cls, which fills with it. The call therefore erases the drawing
// and resets the current position.
void PictureBox::SetBackColor(const QColor& color)
{
    m_back = color;
    Cls();
}

void PictureBox::Cls()
{
    Surface().fill(m_back);
    ScopedPrintWatch::Cleared(this);
    // The position returns to user point (0, 0), which is the top left corner only if the scale
    // starts there.
    m_currentX = 0;
    m_currentY = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color)
{
    QPainter p(&Surface());
    p.setPen(MakePen(Or(color)));
    p.drawLine(ToPixel(x1, y1), ToPixel(x2, y2));
    m_currentX = x2;
    m_currentY = y2;
}

void PictureBox::LineTo(double x2, double y2, const QColor& color)
{
    Line(m_currentX, m_currentY, x2, y2, color);
}

void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor& color)
{
    QPainter p(&Surface());
    p.setPen(MakePen(Or(color)));
    p.setBrush(Qt::NoBrush);
    // Under an upward y scale the second corner may lie above the first; normalizing gives the
    // rectangle a positive width and height whichever corners are passed.
    p.drawRect(QRectF(ToPixel(x1, y1), ToPixel(x2, y2)).normalized());
    m_currentX = x2;
    m_currentY = y2;
}

void PictureBox::FilledBox(double x1, double y1, double x2, double y2, const QColor& color)
{
    QPainter p(&Surface());
    const QColor c = Or(color);
    // The border takes the fill colour, so the box also covers the pixels its outline falls on.
    p.setPen(MakePen(c));
    p.setBrush(c);
    p.drawRect(QRectF(ToPixel(x1, y1), ToPixel(x2, y2)).normalized());
    m_currentX = x2;
    m_currentY = y2;
}

void PictureBox::FilledBoxes(const std::vector<FilledRect>& boxes, const QColor& outline)
{
    // An empty list leaves the current position alone, and back() at the end needs at least one
    // box.
    if (boxes.empty())
        return;
    QPainter p(&Surface());
    const QPen edge = MakePen(outline);
    for (const FilledRect& b : boxes) {
        const QRectF r = QRectF(ToPixel(b.X1, b.Y1), ToPixel(b.X2, b.Y2)).normalized();
        p.setPen(MakePen(b.Fill));
        p.setBrush(b.Fill);
        p.drawRect(r);
        // Each box gets its outline before the next one is filled, so where neighbours share an
        // edge the later box paints over it and then draws its own outline there.
        if (outline.isValid()) {
            p.setPen(edge);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
    m_currentX = boxes.back().X2;
    m_currentY = boxes.back().Y2;
}

void PictureBox::FilledGrid(double x0, double y0, double dx, double dy, int nx, int ny,
    const std::vector<QRgb>& colours, const QColor& outline)
{
    // Too few colours for nx * ny blocks, or a count below 1, draws nothing and leaves the current
    // position. The product is taken in size_t so that large counts do not overflow int.
    if (nx < 1 || ny < 1 || colours.size() < static_cast<size_t>(nx) * static_cast<size_t>(ny))
        return;
    // One block's corners in pixels give its size on the picture, and that size picks the method:
    // drawn boxes, or colours written pixel by pixel.
    const QPointF a = ToPixel(x0, y0), b = ToPixel(x0 + dx, y0 + dy);
    const bool wide = std::fabs(b.x() - a.x()) >= MinOutlinedBlock;
    const bool tall = std::fabs(b.y() - a.y()) >= MinOutlinedBlock;
    QImage& image = Surface();
    // The pixel loops below write QRgb values straight into the scan lines, which fits only 32
    // bits per pixel; another depth goes through the painter.
    if ((wide && tall) || image.depth() != 32) {
        std::vector<FilledRect> boxes;
        boxes.reserve(colours.size());
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const double x1 = x0 + i * dx, y1 = y0 + j * dy;
                boxes.push_back({ x1, y1, x1 + dx, y1 + dy,
                    QColor::fromRgb(colours[static_cast<size_t>(j) * nx + i]) });
            }
        FilledBoxes(boxes, wide && tall ? outline : QColor());
        return;
    }
    const int w = image.width(), h = image.height();
    // The block column of each pixel column and the block row of each pixel row (by the
    // pixel's centre), -1 outside the grid.
    const auto blockOf = [](double user, double origin, double size, int count) {
        // With origin 10, size 2 and count 5, user 13 gives floor(1.5) = 1, while 20 gives 5 and
        // so -1. A negative size works as well, since both differences change sign, and a zero
        // size gives no block.
        const double k = std::floor((user - origin) / size);
        return k >= 0 && k < count ? static_cast<int>(k) : -1;
    };
    // Blocks are looked up once per column and once per row, so the division is done w + h times
    // instead of w * h times.
    std::vector<int> column(static_cast<size_t>(w)), row(static_cast<size_t>(h));
    for (int px = 0; px < w; ++px)
        column[static_cast<size_t>(px)] = blockOf(ToUserX(px + 0.5), x0, dx, nx);
    for (int py = 0; py < h; ++py)
        row[static_cast<size_t>(py)] = blockOf(ToUserY(py + 0.5), y0, dy, ny);
    for (int py = 0; py < h; ++py) {
        const int j = row[static_cast<size_t>(py)];
        if (j < 0)
            continue;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        const QRgb* colour = colours.data() + static_cast<size_t>(j) * nx;
        // Pixels outside the grid keep what was drawn there. The top byte is forced to full
        // because the RGB32 format expects it, whatever alpha the given colour carries.
        for (int px = 0; px < w; ++px)
            if (const int i = column[static_cast<size_t>(px)]; i >= 0)
                line[px] = colour[i] | 0xFF000000u;
    }
    // Blocks 10 pixels wide and 1.5 tall get only the lines between columns. These lines are one
    // pixel thick whatever the draw width and style.
    if (outline.isValid() && (wide || tall)) {
        // The pixels the block edges fall in, over the span of the grid, along the axis whose
        // blocks are wide enough to keep their colour between the lines.
        const auto pixel = [](double v, int size) {
            return std::clamp(static_cast<int>(std::floor(v)), 0, size - 1);
        };
        std::vector<char> edgeX(static_cast<size_t>(w)), edgeY(static_cast<size_t>(h));
        // nx blocks have nx + 1 edges, hence the <=. When the blocks are too narrow the loop does
        // not run and no column is marked.
        for (int i = 0; wide && i <= nx; ++i)
            edgeX[static_cast<size_t>(pixel(ToPixel(x0 + i * dx, y0).x(), w))] = 1;
        for (int j = 0; tall && j <= ny; ++j)
            edgeY[static_cast<size_t>(pixel(ToPixel(x0, y0 + j * dy).y(), h))] = 1;
        const QPointF c = ToPixel(x0 + nx * dx, y0 + ny * dy);
        const int left = pixel(std::min(a.x(), c.x()), w), right = pixel(std::max(a.x(), c.x()), w);
        const int top = pixel(std::min(a.y(), c.y()), h), bottom = pixel(std::max(a.y(), c.y()), h);
        const QRgb ink = outline.rgb();
        for (int py = top; py <= bottom; ++py) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
            const bool across = edgeY[static_cast<size_t>(py)] != 0;
            for (int px = left; px <= right; ++px)
                if (across || edgeX[static_cast<size_t>(px)])
                    line[px] = ink;
        }
    }
    m_currentX = x0 + nx * dx;
    m_currentY = y0 + ny * dy;
}

void PictureBox::Circle(double x, double y, double radius, const QColor& color, const QColor& fill)
{
    QPainter p(&Surface());
    p.setPen(MakePen(Or(color)));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // The radius follows the x scale alone, so the circle stays round when the two axes differ:
    // radius 5 in a scale 50 wide on 200 pixels gives 20. The absolute value allows for a negative
    // scale width.
    const double r = std::fabs(radius * std::max(1, width()) / ScaleWidth());
    p.drawEllipse(ToPixel(x, y), r, r);
    m_currentX = x;
    m_currentY = y;
}

void PictureBox::PSet(double x, double y, const QColor& color)
{
    QPainter p(&Surface());
    const QPointF c = ToPixel(x, y);
    if (m_drawWidth <= 1) {
        p.setPen(QPen(Or(color), 1));
        p.drawPoint(c);
    } else {
        // A thick point is a filled disc without a pen, so the draw style has no effect on it; a
        // draw width of 5 gives a radius of 2.5 pixels.
        p.setPen(Qt::NoPen);
        p.setBrush(Or(color));
        p.drawEllipse(c, m_drawWidth / 2.0, m_drawWidth / 2.0);
    }
    m_currentX = x;
    m_currentY = y;
}

void PictureBox::Print(const QString& text, bool endLine)
{
    {
        QPainter p(&Surface());
        p.setFont(font());
        p.setPen(m_fore);
        const QPointF at = ToPixel(m_currentX, m_currentY);
        // The huge rectangle serves only to anchor the text at its top left, so that long text is
        // neither wrapped nor cut at a box edge.
        p.drawText(
            QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        // The metrics are worked out only while a watch lives, so ordinary printing does not pay
        // for them.
        if (ScopedPrintWatch::Watching()) {
            const QFontMetricsF metrics(font());
            const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            ScopedPrintWatch::Note(this, text,
                QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height() * lines)),
                font());
        }
    }
    if (endLine) {
        // TextHeight carries the sign of the scale, so the next line lies lower in the picture
        // even when y grows upward. It starts at the left of the scale, not where this text began.
        m_currentY += TextHeight(text);
        m_currentX = m_scaleLeft;
    } else {
        m_currentX += TextWidth(text);
    }
}

void PictureBox::PrintRotated(const QString& text, double degrees, bool opaque)
{
    QPainter p(&Surface());
    p.setFont(font());
    p.translate(ToPixel(m_currentX, m_currentY));
    // QPainter turns clockwise for positive angles, hence the minus. The translation comes first
    // so that the turn is about the current position.
    p.rotate(-degrees);
    const QFontMetricsF metrics(font());
    const QRectF box(0, 0, metrics.horizontalAdvance(text), metrics.height());
    if (opaque)
        p.fillRect(box, m_back);
    p.setPen(m_fore);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Pixels to user units: 40 pixels of text in a scale 50 wide on 200 pixels measure 10. The result
// is negative when the scale width is.
double PictureBox::TextWidth(const QString& text) const
{
    const QFontMetricsF metrics(font());
    return metrics.horizontalAdvance(text) * ScaleWidth() / std::max(1, width());
}

double PictureBox::TextHeight(const QString& text) const
{
    const QFontMetricsF metrics(font());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return metrics.height() * lines * ScaleHeight() / std::max(1, height());
}

void PictureBox::PaintPicture(
    const QImage& picture, double x, double y, double width, double height)
{
    QPainter p(&Surface());
    const QPointF topLeft = ToPixel(x, y);
    if (width > 0 && height > 0)
        p.drawImage(QRectF(topLeft, ToPixel(x + width, y + height)).normalized(), picture);
    else
        p.drawImage(topLeft, picture);
}

QColor PictureBox::Point(double x, double y) const
{
    const QPointF c = ToPixel(x, y);
    // Rounding down, not toward zero, keeps a point just left of or above the picture outside it:
    // -0.5 becomes -1, not pixel 0.
    const QPoint pixel(static_cast<int>(std::floor(c.x())), static_cast<int>(std::floor(c.y())));
    // Image() fits the image to the widget first, so the direct read of m_image below sees the
    // same size.
    if (!Image().valid(pixel))
        return {};
    return QColor(m_image.pixel(pixel));
}

// The returned reference stays good while other controls come and go, since the map holds a
// pointer to each; it ends at RemoveControl. A new line is visible, with both ends at (0, 0),
// until SetEnds.
LineControl& PictureBox::LineNamed(const QString& name)
{
    auto& slot = m_lines[name];
    if (!slot) {
        // The constructor is private to PictureBox, so std::make_unique could not call it.
        slot.reset(new LineControl(this));
        m_order.push_back(name);
        update();
    }
    return *slot;
}

ShapeControl& PictureBox::ShapeNamed(const QString& name)
{
    auto& slot = m_shapes[name];
    if (!slot) {
        slot.reset(new ShapeControl(this));
        m_order.push_back(name);
        update();
    }
    return *slot;
}

bool PictureBox::HasControl(const QString& name) const
{
    return m_lines.count(name) != 0 || m_shapes.count(name) != 0;
}

// Destroys the control, so references to it must not be used afterwards. An unknown name changes
// nothing.
void PictureBox::RemoveControl(const QString& name)
{
    m_lines.erase(name);
    m_shapes.erase(name);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), name), m_order.end());
    update();
}

void PictureBox::PaintControls(QPainter& painter) const
{
    // Visible lines that continue one another in one pen (a chain of segments such as a type
    // curve) are stroked as one polyline: one pass, and joins without gaps.
    QPolygonF chain;
    const LineControl* last = nullptr;
    // Strokes the chain gathered so far in the pen of its last line, which all its lines share,
    // and starts afresh. It must run before anything else is painted, or the creation order would
    // be lost.
    const auto flush = [&] {
        if (chain.size() > 1) {
            painter.setPen(PenOf(last->m_color, last->m_width, last->m_style));
            painter.drawPolyline(chain);
        }
        chain.clear();
        last = nullptr;
    };
    for (const QString& name : m_order) {
        if (auto l = m_lines.find(name); l != m_lines.end()) {
            const LineControl& line = *l->second;
            // A hidden line does not break the chain: the lines before and after it are still
            // joined if their ends and pens agree.
            if (!line.m_visible)
                continue;
            // Ends are compared exactly, so lines join only if the same numbers were given to
            // both. Lines (0, 0)-(1, 1) and (1, 1)-(2, 3) in one pen make a single polyline of
            // three points; a different colour on the second makes two.
            const bool continues = last && last->m_x2 == line.m_x1 && last->m_y2 == line.m_y1
                && last->m_color == line.m_color && last->m_width == line.m_width
                && last->m_style == line.m_style;
            if (!continues) {
                flush();
                chain.append(ToPixel(line.m_x1, line.m_y1));
            }
            chain.append(ToPixel(line.m_x2, line.m_y2));
            last = &line;
            continue;
        }
        flush();
        if (auto s = m_shapes.find(name); s != m_shapes.end()) {
            const ShapeControl& shape = *s->second;
            if (!shape.m_visible)
                continue;
            painter.setPen(PenOf(shape.m_color, shape.m_borderWidth, shape.m_style));
            painter.setBrush(shape.m_fill.isValid() ? QBrush(shape.m_fill) : QBrush(Qt::NoBrush));
            QRectF r = QRectF(ToPixel(shape.m_left, shape.m_top),
                ToPixel(shape.m_left + shape.m_width, shape.m_top + shape.m_height))
                           .normalized();
            using Kind = ShapeControl::Kind;
            if (shape.m_kind == Kind::Square || shape.m_kind == Kind::Circle
                || shape.m_kind == Kind::RoundedSquare) {
                // The shorter side is taken in pixels, after scaling, so a square looks square
                // whatever the two scales: bounds of 100 by 40 pixels give a side of 40 about the
                // same centre.
                const double side = std::min(r.width(), r.height());
                r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
            }
            switch (shape.m_kind) {
            case Kind::Oval:
            case Kind::Circle:
                painter.drawEllipse(r);
                break;
            case Kind::RoundedRectangle:
            case Kind::RoundedSquare:
                painter.drawRoundedRect(r, 15, 15, Qt::RelativeSize);
                break;
            default:
                painter.drawRect(r);
                break;
            }
        }
    }
    // Paints the chain still open when the last control was a line.
    flush();
}

QImage PictureBox::ComposedImage() const
{
    // A copy, so that the controls do not become part of the persistent drawing.
    QImage image = Image().copy();
    QPainter painter(&image);
    PaintControls(painter);
    return image;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Image());
    PaintControls(painter);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The image is fitted before the signal, so whoever redraws on Resized finds the new size.
    SyncSize();
    emit Resized();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit MouseDown(ButtonState(event->button()), ShiftState(event->modifiers()), ToUserX(p.x()),
        ToUserY(p.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    // A move has no button of its own, so the buttons held are passed; press and release pass the
    // one that changed, which on release is no longer among those held.
    emit MouseMove(ButtonState(event->buttons()), ShiftState(event->modifiers()), ToUserX(p.x()),
        ToUserY(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    emit MouseUp(ButtonState(event->button()), ShiftState(event->modifiers()), ToUserX(p.x()),
        ToUserY(p.y()));
}

} // namespace quelmora::platform
