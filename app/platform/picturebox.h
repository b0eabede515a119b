#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

namespace quelmora::platform {

class PictureBox;

// Pen styles of the drawing primitives and of line and shape controls.
enum class DrawStyle {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Transparent = 5,
    InsideSolid = 6
};

// A line lying over a picture box: not part of its drawing, painted over it, moved by changing
// its ends. Coordinates are in the picture box's scale.
class LineControl
{
public:
    void SetEnds(double x1, double y1, double x2, double y2);
    void SetVisible(bool visible);
    void SetBorderColor(const QColor& color);
    void SetBorderWidth(int width);
    void SetBorderStyle(DrawStyle style);

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    bool Visible() const { return m_visible; }
    QColor BorderColor() const { return m_color; }
    int BorderWidth() const { return m_width; }
    DrawStyle BorderStyle() const { return m_style; }

private:
    friend class PictureBox;
    explicit LineControl(PictureBox* owner)
        : m_owner(owner)
    { }
    PictureBox* m_owner;
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    bool m_visible = true;
    QColor m_color = Qt::black;
    int m_width = 1;
    DrawStyle m_style = DrawStyle::Solid;
};

// A rectangle or ellipse lying over a picture box, such as the rubber rectangle of a zoom.
class ShapeControl
{
public:
    enum class Kind {
        Rectangle = 0,
        Square = 1,
        Oval = 2,
        Circle = 3,
        RoundedRectangle = 4,
        RoundedSquare = 5
    };

    void SetBounds(double left, double top, double width, double height);
    void SetKind(Kind kind);
    void SetVisible(bool visible);
    void SetBorderColor(const QColor& color);
    void SetBorderWidth(int width);
    void SetBorderStyle(DrawStyle style);
    // An invalid colour leaves the inside transparent.
    void SetFillColor(const QColor& color);

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    bool Visible() const { return m_visible; }
    QColor BorderColor() const { return m_color; }
    QColor FillColor() const { return m_fill; }
    int BorderWidth() const { return m_borderWidth; }
    Kind GetKind() const { return m_kind; }

private:
    friend class PictureBox;
    explicit ShapeControl(PictureBox* owner)
        : m_owner(owner)
    { }
    PictureBox* m_owner;
    Kind m_kind = Kind::Rectangle;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    QColor m_color = Qt::black;
    int m_borderWidth = 1;
    DrawStyle m_style = DrawStyle::Solid;
    QColor m_fill;
};

// The picture box every window draws in: a persistent image the size of the widget, drawing
// primitives in a user scale, and named line and shape controls painted over the image.
// Everything drawn stays in the image until Cls; the image is composed for export without the
// window system.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Scale. Pixels by default. SetScale maps the picture's width and height onto `width` and
    // `height` user units starting at (left, top); a negative height puts y upward.
    void SetScale(double left, double top, double width, double height);
    // The corners: (x1, y1) top left, (x2, y2) bottom right.
    void SetScaleCorners(double x1, double y1, double x2, double y2);
    void ResetScale();
    double ScaleLeft() const { return m_scaleLeft; }
    double ScaleTop() const { return m_scaleTop; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    QPointF ToPixel(double x, double y) const;
    double ToUserX(double pixelX) const;
    double ToUserY(double pixelY) const;

    // Drawing state.
    void SetForeColor(const QColor& color) { m_fore = color; }
    QColor ForeColor() const { return m_fore; }
    // The back colour also fills the picture (as Cls does).
    void SetBackColor(const QColor& color);
    QColor BackColor() const { return m_back; }
    void SetDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }
    int DrawWidth() const { return m_drawWidth; }
    void SetDrawStyle(DrawStyle style) { m_drawStyle = style; }
    DrawStyle GetDrawStyle() const { return m_drawStyle; }
    void SetCurrentX(double x) { m_currentX = x; }
    void SetCurrentY(double y) { m_currentY = y; }
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    // The font of printed text is the widget's font (setFont).

    // Primitives; an invalid colour means the fore colour. Each leaves the current position at
    // its last point (Print: at the start of the next line, or behind the text).
    void Cls();
    void Line(double x1, double y1, double x2, double y2, const QColor& color = {});
    void LineTo(double x2, double y2, const QColor& color = {});
    void Box(double x1, double y1, double x2, double y2, const QColor& color = {});
    void FilledBox(double x1, double y1, double x2, double y2, const QColor& color = {});
    // Many filled boxes in one painting pass (a grid of blocks): each as FilledBox draws it, then
    // outlined as Box draws it when outline is valid.
    struct FilledRect
    {
        double X1, Y1, X2, Y2;
        QColor Fill;
    };
    void FilledBoxes(const std::vector<FilledRect>& boxes, const QColor& outline = {});
    // A regular grid of nx x ny blocks of dx by dy from (x0, y0), its colours row by row from
    // the row at y0, each row from x0. Blocks of MinOutlinedBlock pixels and more each way are
    // drawn as FilledBoxes draws them. Smaller blocks share pixels: each pixel then takes the
    // colour of the block under its centre, so that the cost follows the picture's size and not
    // the number of blocks. The outline is drawn only along an axis where the blocks are at least
    // MinOutlinedBlock pixels across: narrower blocks would be all border and no colour.
    void FilledGrid(double x0, double y0, double dx, double dy, int nx, int ny,
        const std::vector<QRgb>& colours, const QColor& outline = {});
    static constexpr double MinOutlinedBlock = 4;
    // Radius in units of the x scale; `fill` invalid leaves the inside as it is.
    void Circle(
        double x, double y, double radius, const QColor& color = {}, const QColor& fill = {});
    // A point DrawWidth pixels across.
    void PSet(double x, double y, const QColor& color = {});
    void Print(const QString& text, bool endLine = true);
    // Prints the text with its top left at the current position, turned counter-clockwise by
    // `degrees` about that point, in the fore colour; `opaque` lays a box of the back colour under
    // it first. The current position stays.
    void PrintRotated(const QString& text, double degrees, bool opaque);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // Paints a picture with its top left at (x, y), stretched to width and height in user units
    // when they are positive.
    void PaintPicture(
        const QImage& picture, double x, double y, double width = 0, double height = 0);
    // Colour of the drawn pixel at a point; invalid outside the picture.
    QColor Point(double x, double y) const;

    // The drawing alone, and the drawing with the visible line and shape controls over it.
    const QImage& Image() const;
    QImage ComposedImage() const;

    // Controls by name; created on first use.
    LineControl& LineNamed(const QString& name);
    ShapeControl& ShapeNamed(const QString& name);
    bool HasControl(const QString& name) const;
    void RemoveControl(const QString& name);

signals:
    // Mouse events in user units; button 1 left, 2 right, 4 middle; shift is the sum of
    // 1 (Shift), 2 (Ctrl) and 4 (Alt).
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class LineControl;
    friend class ShapeControl;
    QImage& Surface();
    void SyncSize() const;
    QPen MakePen(const QColor& color) const;
    QColor Or(const QColor& color) const { return color.isValid() ? color : m_fore; }
    void PaintControls(QPainter& painter) const;

    mutable QImage m_image;
    QColor m_fore = Qt::black;
    QColor m_back = Qt::white;
    int m_drawWidth = 1;
    DrawStyle m_drawStyle = DrawStyle::Solid;
    bool m_userScale = false;
    double m_scaleLeft = 0, m_scaleTop = 0, m_scaleWidth = 0, m_scaleHeight = 0;
    double m_currentX = 0, m_currentY = 0;
    std::map<QString, std::unique_ptr<LineControl>> m_lines;
    std::map<QString, std::unique_ptr<ShapeControl>> m_shapes;
    std::vector<QString> m_order; // controls in creation order, painted in that order
};

} // namespace quelmora::platform
