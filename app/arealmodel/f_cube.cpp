/*
 * Draws one time layer of an areal model's grid file as a 3D picture that can be turned, cut to
 * ranges and animated. MakeChange and Slice_3d collect the settings from the option form,
 * CubeScene turns them and the layer's records into a list of primitives, and PaintCubeScene
 * paints that list into an image for the surface. The slider, a resize and the animation timer all
 * end in Slice_3d, which redraws the whole picture. On opening, FindValueRange must run before
 * MakeChange, because it writes the limit texts that MakeChange reads. StopRequest carries the
 * wish to stop or close from the event handlers to the running animation.
 */
#include "f_cube.h"

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_opt3d.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "app/plot/f_pict.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
double Number(const QLineEdit* box)
{
    // A missing box counts as 0, so callers can pass the result of a failed findChild.
    return box ? text::LeadingNumber(box->text().toStdString()) : 0.0;
}
// Cuts toward zero and does not round: 2.9 gives 2 and -2.9 gives -2.
int Whole(const QLineEdit* box) { return static_cast<int>(std::trunc(Number(box))); }
bool Ticked(const QWidget* form, const char* name)
{
    // A missing form or a missing check box reads as not ticked.
    auto* box = form ? form->findChild<QCheckBox*>(QLatin1String(name)) : nullptr;
    return box && box->isChecked();
}
QString NumberText(float v) { return Q(CommaToDot(text::GeneralNumberText(v))); }
// Fifteen twips make one pixel, and the division drops the rest: Tw(600) is 40 and Tw(200) is 13.
constexpr int Tw(int twips) { return twips / 15; }

QPointer<F_cube>& OpenView()
{
    // The guarded pointer turns null by itself when the view is deleted, so nobody has to clear
    // it.
    static QPointer<F_cube> open;
    return open;
}

int& Pictures()
{
    // Counts for the whole program run, not per view, so a number is not given out twice when the
    // view is closed and opened again.
    static int count = 0;
    return count;
}

QColor Rgb(std::int32_t c) { return platform::ColorFromValue(c); }
// The pixel of a colour value red + 256 green + 65536 blue.
QRgb Pixel(std::int32_t c)
{
    // Negative values need the platform's own conversion; the others are unpacked here, red in the
    // lowest byte: 255 is pure red and 65280 pure green.
    return c < 0 ? Rgb(c).rgb() : qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
}

} // namespace

// The faces go straight into the picture's pixels: a scan-line fill of the convex quadrilateral
// and its one-pixel outline. A bar chart of 100 x 100 blocks paints 30,000 of them per frame,
// which the painter's general polygon path cannot do at animation speed.
class FacePainter
{
public:
    // Keeps a raw pointer into the picture's pixels, so the picture must outlive this object and
    // must not be resized or reassigned meanwhile. The stride is counted in pixels of four bytes,
    // which makes Fill and Outline valid for 32-bit formats only.
    explicit FacePainter(QImage& picture)
        : m_bits(reinterpret_cast<QRgb*>(picture.bits()))
        , m_stride(static_cast<int>(picture.bytesPerLine() / 4))
        , m_w(picture.width())
        , m_h(picture.height())
    { }

    // Finds the leftmost and rightmost crossing of each row and fills between them. That is right
    // for convex shapes only, and n may be at most 4, the size of the edge table.
    void Fill(const QPoint* p, int n, QRgb colour)
    {
        struct Edge
        {
            // The rows of the two end corners are left out, because the corners are tested on
            // their own below. The edge from (10,0) to (14,2) has slope 2, y1 = y2 = 1 and x = 12.
            int y1, y2; // rows strictly inside the edge
            double x, slope; // x at row y1, and its change per row
        };
        Edge edges[4];
        int count = 0;
        int top = p[0].y(), bottom = p[0].y();
        for (int i = 0; i < n; ++i) {
            QPoint a = p[i], b = p[(i + 1) % n];
            top = std::min(top, a.y());
            bottom = std::max(bottom, a.y());
            // A level edge has no slope and would divide by zero; its two corners still give the
            // row its full extent.
            if (a.y() == b.y())
                continue;
            // Edges are kept running downward, so that y1 is the upper row and the slope is a
            // change per row down.
            if (a.y() > b.y())
                std::swap(a, b);
            const double slope = static_cast<double>(b.x() - a.x()) / (b.y() - a.y());
            edges[count++] = { a.y() + 1, b.y() - 1, a.x() + slope, slope };
        }
        // Cutting the rows to the picture first keeps a face far outside from costing time or
        // writing beyond the pixels.
        const int first = std::max(top, 0), last = std::min(bottom, m_h - 1);
        for (int y = first; y <= last; ++y) {
            // The range starts inside out, so a row that meets neither corner nor edge keeps left
            // > right and is skipped.
            double left = std::numeric_limits<double>::infinity(), right = -left;
            for (int i = 0; i < n; ++i)
                if (p[i].y() == y) {
                    left = std::min(left, static_cast<double>(p[i].x()));
                    right = std::max(right, static_cast<double>(p[i].x()));
                }
            for (int e = 0; e < count; ++e)
                if (edges[e].y1 <= y && y <= edges[e].y2) {
                    const double x = edges[e].x + (y - edges[e].y1) * edges[e].slope;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            if (left > right)
                continue;
            // Both end columns belong to the span, hence the + 1 on the end pointer of the fill. A
            // span wholly outside the picture ends with x1 > x2 and paints nothing.
            const int x1 = std::max(Nearest(left), 0);
            const int x2 = std::min(Nearest(right), m_w - 1);
            if (x1 <= x2)
                std::fill(m_bits + static_cast<ptrdiff_t>(y) * m_stride + x1,
                    m_bits + static_cast<ptrdiff_t>(y) * m_stride + x2 + 1, colour);
        }
    }

    void Outline(const QPoint* p, int n, QRgb colour)
    {
        // The modulo joins the last corner back to the first and so closes the outline.
        for (int i = 0; i < n; ++i)
            Line(p[i], p[(i + 1) % n], colour);
    }

private:
    // Half up, without a library call per row.
    static int Nearest(double x)
    {
        // The cast cuts toward zero, which is one too high for negative fractions: -1.7 becomes
        // -1.2, is cut to -1 and corrected to -2. For 1.5 the result is 2.
        const double shifted = x + 0.5;
        const int whole = static_cast<int>(shifted);
        return shifted < whole ? whole - 1 : whole;
    }

    void Line(QPoint a, QPoint b, QRgb colour)
    {
        // Upright edges (every side of a bar has two) in a plain loop down the column.
        if (a.x() == b.x()) {
            // The column is checked once here and the rows are cut below, so the loop needs no
            // test per pixel.
            if (a.x() < 0 || a.x() >= m_w)
                return;
            const int y1 = std::max(std::min(a.y(), b.y()), 0);
            const int y2 = std::min(std::max(a.y(), b.y()), m_h - 1);
            for (int y = y1; y <= y2; ++y)
                m_bits[static_cast<ptrdiff_t>(y) * m_stride + a.x()] = colour;
            return;
        }
        // Bresenham's line with whole numbers, both end points included. From (0,0) to (4,2), dx
        // is 4, dy is -2 and the error starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2),
        // (4,2).
        int x = a.x(), y = a.y();
        const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
        const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            // Pixels outside are skipped but the walk goes on, so a line that enters the picture
            // later does so at the right place.
            if (x >= 0 && x < m_w && y >= 0 && y < m_h)
                m_bits[static_cast<ptrdiff_t>(y) * m_stride + x] = colour;
            if (x == b.x() && y == b.y())
                return;
            // Taken once before either step: both tests must see the same error, or a diagonal
            // step would be judged by a value already changed.
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    QRgb* m_bits;
    int m_stride, m_w, m_h;
};

// Paints the primitives in the order of the list, so later ones cover earlier ones. There is no
// depth test here; hiding what lies behind depends on the order of the scene.
void PaintCubeScene(QImage& picture, const std::vector<amodel::CubePrimitive>& scene,
    const amodel::CubeBox& box, const QColor& back)
{
    picture.fill(back);
    if (picture.isNull())
        return;
    const amodel::CubePoint size = amodel::CubePictureSize(box);
    // The two directions are scaled separately, so the scene fills the picture whatever its
    // proportions.
    const double kx = picture.width() / size.px;
    const double ky = size.py > 0 ? picture.height() / size.py : 0.0;
    const auto pixel = [&](const amodel::CubePoint& p) {
        // Scene heights grow upward and picture rows downward. With a scene height of 200 in a
        // picture of 400 rows ky is 2, and a point at height 50 lands on row (200 - 50) * 2 = 300.
        return QPoint(static_cast<int>(std::lround(p.px * kx)),
            static_cast<int>(std::lround((size.py - p.py) * ky)));
    };
    // Only these formats hold one QRgb per pixel as FacePainter writes it; for any other format
    // the faces go through the painter.
    const bool direct = picture.format() == QImage::Format_RGB32
        || picture.format() == QImage::Format_ARGB32
        || picture.format() == QImage::Format_ARGB32_Premultiplied;
    // Both tools write into the same pixels, which is how directly filled faces and painter-drawn
    // lines can cover one another in scene order.
    FacePainter faces(picture);
    QPainter painter(&picture);
    // The painter rebuilds its fill data at every pen or brush change: change them only when
    // the colour or the width does (the faces of a bar share them).
    std::int32_t penColour = -1, brushColour = -1;
    int penWidth = -1;
    const auto usePen = [&](std::int32_t colour, int width) {
        if (colour == penColour && width == penWidth)
            return;
        penColour = colour;
        penWidth = width;
        // A pen of width 1 is the one-pixel cosmetic pen; round ends only where they show.
        QPen pen(Rgb(colour), width <= 1 ? 0 : width);
        pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
        painter.setPen(pen);
    };
    QPoint corners[4];
    for (const amodel::CubePrimitive& p : scene) {
        switch (p.kind) {
        case amodel::CubePrimitiveKind::Face: {
            // The corner buffer holds four points; further ones are ignored.
            const size_t n = std::min<size_t>(p.points.size(), 4);
            for (size_t i = 0; i < n; ++i)
                corners[i] = pixel(p.points[i]);
            // The direct outline is one pixel wide, so wider ones need the painter's pen.
            if (direct && p.width <= 1) {
                faces.Fill(corners, static_cast<int>(n), Pixel(p.fill));
                faces.Outline(corners, static_cast<int>(n), Pixel(p.outline));
                break;
            }
            usePen(p.outline, p.width);
            if (p.fill != brushColour) {
                brushColour = p.fill;
                painter.setBrush(Rgb(p.fill));
            }
            painter.drawConvexPolygon(corners, static_cast<int>(n));
            break;
        }
        case amodel::CubePrimitiveKind::Point:
            if (p.points.empty())
                break;
            // Points and lines take their colour from fill, not from outline. The size of a point
            // is the pen width, and the round cap makes it a dot.
            usePen(p.fill, p.width);
            painter.drawPoint(pixel(p.points[0]));
            break;
        case amodel::CubePrimitiveKind::Line:
            if (p.points.size() < 2)
                break;
            usePen(p.fill, p.width);
            painter.drawLine(pixel(p.points[0]), pixel(p.points[1]));
            break;
        }
    }
}

F_cube* F_cube::Opened()
{
    // A view that accepted its closing is on its way out until the event loop deletes it.
    F_cube* view = OpenView();
    return view && !view->m_closing ? view : nullptr;
}

int F_cube::PictureCount() { return Pictures(); }

// Keeps to one view at a time: a view of another map is asked to close, one of this map is brought
// to the front. Returns null when the map has no open grid file or Form_Load refuses.
F_cube* F_cube::Show(F_amodel* map)
{
    if (!map || !map->GridFile().IsOpen())
        return nullptr;
    if (F_cube* open = Opened(); open && open->m_map != map)
        open->C_cncl_Click();
    if (F_cube* open = Opened()) {
        open->Frame()->show();
        open->Frame()->raise();
        open->setFocus();
        return open;
    }
    auto* view = new F_cube(map);
    // The view was never shown or registered in OpenView, so it can be deleted at once.
    if (!view->Form_Load()) {
        delete view;
        return nullptr;
    }
    OpenView() = view;
    // A child window of the main window when the map is one; a window of its own otherwise.
    QMdiArea* area = nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(map->parentWidget()))
        area = sub->mdiArea();
    QSize size(600, 450);
    // Two thirds of the main window: 1200 x 900 gives 800 x 600.
    if (QMainWindow* main = platform::MainWindow())
        size = QSize(static_cast<int>(main->width() / 1.5), static_cast<int>(main->height() / 1.5));
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(view);
        // The sub-window owns the view and deletes it along with itself. Closing it first asks the
        // view, so F_cube::closeEvent decides for both.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(size);
        // A window of the document area is activated by the area, not by the window system.
        connect(sub, &QMdiSubWindow::aboutToActivate, view, &F_cube::Form_Activate);
    } else {
        view->resize(size);
    }
    CenterOnScreen(view->Frame());
    view->Frame()->show();
    view->Form_Activate();
    // The view has the keys as it opens (Escape stops its animation), whatever the map's plane
    // had a moment before.
    view->setFocus();
    return view;
}

F_cube::F_cube(F_amodel* map)
    : QWidget(nullptr)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_cube"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("3D view"));
    // The timer is stopped first, because a further tick would draw from a map that is gone. The
    // deletion waits for the event loop, since this runs inside the map's own destruction.
    connect(map, &QObject::destroyed, this, [this] {
        m_tick.stop();
        ReleaseOptions();
        Frame()->deleteLater();
    });

    const auto button = [this](const char* name, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 4, 28, 28);
        return b;
    };
    m_option = button("C_option", 8);
    m_pictureButton = button("C_Picture", 40);
    m_psave = button("C_psave", 72);
    m_animat = button("C_animat", 104);
    m_cncl = button("C_cncl", 0);
    for (auto [b, icon] : { std::pair { m_option, QStyle::SP_FileDialogDetailedView },
             std::pair { m_pictureButton, QStyle::SP_FileDialogNewFolder },
             std::pair { m_psave, QStyle::SP_DialogSaveButton },
             std::pair { m_animat, QStyle::SP_MediaPlay },
             std::pair { m_cncl, QStyle::SP_DialogCloseButton } })
        b->setIcon(style()->standardIcon(icon));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider"));
    m_slider->setMinimum(0);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("P_3d"));
    m_frame->setAutoFillBackground(true);
    // 40 pixels down, just below the button row, which ends at 4 + 28 = 32.
    m_frame->move(8, Tw(600));
    m_surface = new platform::PictureBox(m_frame);
    m_surface->setObjectName(QStringLiteral("P_3d0"));
    m_surface->move(Tw(120), Tw(120));
    m_surface->installEventFilter(this);
    m_time = new QLineEdit(QStringLiteral("0"), m_surface);
    m_time->setObjectName(QStringLiteral("T_time"));
    m_time->setReadOnly(true);
    m_time->setMaxLength(30);
    // Wide enough for any time the view shows, in the box's own font.
    m_time->setGeometry(0, 0,
        m_time->fontMetrics().horizontalAdvance(
            QString::fromStdString(text::GeneralNumberText(-1.234568e-28f)))
            + 14,
        20);
    m_time->installEventFilter(this);

    connect(m_option, &QAbstractButton::clicked, this, &F_cube::C_option_Click);
    connect(m_pictureButton, &QAbstractButton::clicked, this, &F_cube::C_Picture_Click);
    connect(m_psave, &QAbstractButton::clicked, this, &F_cube::C_psave_Click);
    connect(m_animat, &QAbstractButton::clicked, this, &F_cube::C_animat_Click);
    connect(m_cncl, &QAbstractButton::clicked, this, &F_cube::C_cncl_Click);
    connect(m_slider, &QSlider::valueChanged, this, &F_cube::Slider_Scroll);
    // An interval of 0 fires whenever the event loop has nothing else waiting: the animation runs
    // as fast as it can draw, yet keys and clicks are handled between two frames.
    m_tick.setInterval(0);
    connect(&m_tick, &QTimer::timeout, this, &F_cube::RunTick);
}

// The window to show, move or close: the sub-window around the view when there is one, otherwise
// the view itself.
QWidget* F_cube::Frame()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

F_amodel* F_cube::Map() const { return m_map; }

F_Amgrid* F_cube::Grid() const { return m_map ? m_map->GridRunWindow() : nullptr; }

int F_cube::TimeCount() const { return m_map ? m_map->Model().TimeCount : 0; }

double F_cube::ModelLength() const
{
    // Read from the text box of the grid window, so the length is 0 when that window is absent.
    return Grid() ? Number(Grid()->findChild<QLineEdit*>(QStringLiteral("T_xx"))) : 0.0;
}

double F_cube::ModelWidth() const
{
    return Grid() ? Number(Grid()->findChild<QLineEdit*>(QStringLiteral("T_yy"))) : 0.0;
}

const QImage& F_cube::Picture() const { return m_surface->Image(); }

// Returns false, before changing anything on screen, when there is no grid window or the file is
// too short; Show then drops the view.
bool F_cube::Form_Load()
{
    F_Amgrid* grid = Grid();
    if (!grid || !m_map)
        return false;
    // At least one block each way, so the layer size and record numbers computed from these cannot
    // be zero.
    m_nx = std::max(grid->GridNx(), 1);
    m_ny = std::max(grid->GridNy(), 1);
    // A results file shorter than the grid is never shown.
    const int64_t layerSize = static_cast<int64_t>(m_nx) * m_ny;
    // The file must hold layer 0 and one layer per model time: a 100 x 100 grid with 5 times needs
    // 60,000 records.
    if (m_map->GridFile().RecordCount() < layerSize * (TimeCount() + 1))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_options = F_opt3D::Load(this);
    m_layer = std::clamp(grid->SelectedLayer(), 0, TimeCount());
    {
        // Without the blocker setValue would call Slider_Scroll and draw before the value range
        // and the options are ready.
        const QSignalBlocker block(m_slider);
        m_slider->setMaximum(TimeCount());
        m_slider->setValue(m_layer);
    }
    ShowLayerTime();
    FindValueRange();
    MakeChange();
    QApplication::restoreOverrideCursor();
    return true;
}

void F_cube::Form_Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    const auto tr = [english](const char* en, const char* ru) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(ru);
    };
    setWindowTitle(tr("3D view", "3D вид"));
    m_option->setToolTip(tr("Options", "Опции"));
    m_pictureButton->setToolTip(tr("Put picture and clipboard", "Новое окно и буфер обмена"));
    m_psave->setToolTip(tr("Save picture", "Сохранить картинку"));
    m_animat->setToolTip(tr("Animation", "Анимация"));
    m_cncl->setToolTip(tr("Close", "Закрыть окно"));
}

void F_cube::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void F_cube::FindValueRange()
{
    // Covers the records of all layers, not just the one shown, so colours and heights can be
    // compared from time to time.
    const int64_t count = static_cast<int64_t>(m_nx) * m_ny * (TimeCount() + 1);
    const std::vector<amodel::BlockRecord> all = m_map->GridFile().ReadRun(1, count);
    float vmin = 1E+30F, vmax = -1E+30F;
    for (const amodel::BlockRecord& r : all) {
        vmin = std::min(vmin, r.Value);
        vmax = std::max(vmax, r.Value);
    }
    m_vmin = vmin;
    m_vmax = vmax;
    // Filled only while the lower limit is empty, so limits already entered survive. Boxes 2 and 3
    // hold the whole range, boxes 0 and 1 the chosen limits; ReleaseOptions empties all four.
    if (m_options && m_options->Box(QStringLiteral("T_val(0)"))->text().isEmpty()) {
        m_options->Box(QStringLiteral("T_val(2)"))->setText(NumberText(vmin));
        m_options->Box(QStringLiteral("T_val(3)"))->setText(NumberText(vmax));
        m_options->Box(QStringLiteral("T_val(0)"))->setText(NumberText(vmin));
        m_options->Box(QStringLiteral("T_val(1)"))->setText(NumberText(vmax));
    }
    // One height scale for every layer of this opening.
    m_state.levels = amodel::CubeHeightLevels(vmin, vmax);
}

// Takes over the option texts without drawing; the change shows at the next Slice_3d. Frame,
// style, line width and the column and row limits are not kept here, since Slice_3d reads them
// afresh each time.
void F_cube::MakeChange()
{
    if (!m_options)
        return;
    const F_opt3D* o = m_options;
    m_state.from = static_cast<float>(Number(o->Box(QStringLiteral("T_val(0)"))));
    m_state.to = static_cast<float>(Number(o->Box(QStringLiteral("T_val(1)"))));
    // A limit left at the whole range keeps it exactly: its text, cut to seven digits, could
    // fall inside the range and drop the blocks of the smallest or the largest value.
    if (o->Box(QStringLiteral("T_val(0)"))->text() == o->Box(QStringLiteral("T_val(2)"))->text())
        m_state.from = std::min(m_state.from, m_vmin);
    if (o->Box(QStringLiteral("T_val(1)"))->text() == o->Box(QStringLiteral("T_val(3)"))->text())
        m_state.to = std::max(m_state.to, m_vmax);
    // Angles and box sizes count in whole numbers: a typed 30.7 is used as 30.
    m_state.box.alpha = amodel::CubeRadians(static_cast<float>(Whole(o->Box("T_Angle"))));
    m_state.box.beta = amodel::CubeRadians(static_cast<float>(Whole(o->Box("T_beta"))));
    m_state.box.x = static_cast<float>(Whole(o->Box("T_X")));
    m_state.box.y = static_cast<float>(Whole(o->Box("T_Y")));
    m_state.box.z = static_cast<float>(Whole(o->Box("T_z")));
    m_state.grid = Ticked(o, "Ch_grid");
    m_state.colour = Ticked(o, "Ch_color");
    m_state.inactive = Ticked(o, "Ch_inactive");
}

std::vector<amodel::CubeWell> F_cube::LoadWells3D(bool pumping, bool observation) const
{
    // Pumping and observation wells are read separately, so a failure in one set still leaves the
    // other in the picture.
    std::vector<amodel::CubeWell> wells;
    if (!m_map)
        return wells;
    const std::string& folder = m_map->Links().ModelFolder;
    // A well file that cannot be read leaves its wells out of the picture; the view shows no
    // messages of its own.
    if (pumping) {
        // A model of its own receives the wells, so the one the map works with stays untouched.
        // The wells count from 1.
        amodel::ArealModel m;
        try {
            amodel::ReadWellFiles(m, folder);
            for (int i = 1; i <= m.WellCount; ++i)
                wells.push_back({ m.XWell(i), m.YWell(i), true });
        } catch (const text::FileError&) { }
    }
    if (observation) {
        amodel::ArealModel m;
        try {
            amodel::ReadObsWellFiles(m, folder);
            for (int i = 1; i <= m.ObsWellCount; ++i)
                wells.push_back({ m.XObsWell(i), m.YObsWell(i), false });
        } catch (const text::FileError&) { }
    }
    return wells;
}

// Draws the current layer anew from file to surface. Does nothing without a map, options or an
// open grid file, so it may be called at any time, also from the first resize.
void F_cube::Slice_3d()
{
    if (!m_map || !m_options || !m_map->GridFile().IsOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const F_opt3D* o = m_options;
    // A copy, so the settings read below apply to this drawing only and m_state stays as
    // MakeChange left it.
    amodel::CubeOptions options = m_state;
    options.frame = Ticked(o, "Ch_frame");
    const auto* style = o->findChild<QComboBox*>(QStringLiteral("Cmb_style"));
    // A combo box without a choice reports -1; the clamp turns that into the first style and keeps
    // the cast within four values.
    options.style = static_cast<amodel::CubeStyle>(std::clamp(style->currentIndex(), 0, 3));
    options.lineWidth = std::max(Whole(o->Box(QStringLiteral("T_width"))), 1);
    options.c1 = Whole(o->Box(QStringLiteral("T_nx(0)")));
    options.c2 = Whole(o->Box(QStringLiteral("T_nx(1)")));
    options.r1 = Whole(o->Box(QStringLiteral("T_ny(0)")));
    options.r2 = Whole(o->Box(QStringLiteral("T_ny(1)")));
    m_layer = std::clamp(m_slider->value(), 0, TimeCount());

    // The layer in one read.
    amodel::CubeLayer layer { m_nx, m_ny, {}, {} };
    const int64_t size = static_cast<int64_t>(m_nx) * m_ny;
    // Records count from 1 and the layers follow one another: in a 100 x 100 grid, layer 2 starts
    // at record 20,001.
    const std::vector<amodel::BlockRecord> records
        = m_map->GridFile().ReadRun(size * m_layer + 1, size);
    layer.values.reserve(records.size());
    layer.colours.reserve(records.size());
    for (const amodel::BlockRecord& r : records) {
        layer.values.push_back(r.Value);
        layer.colours.push_back(static_cast<std::int32_t>(r.Colour));
    }
    // The block sizes of the grid the map shows.
    amodel::CubeGrid grid;
    grid.dx = m_map->Model().BlockDx;
    grid.dy = m_map->Model().BlockDy;
    grid.xx = static_cast<float>(ModelLength());
    grid.yy = static_cast<float>(ModelWidth());
    double x0 = 0, y0 = 0;
    m_map->X0_Y0(x0, y0);
    grid.x0 = static_cast<float>(x0);
    grid.y0 = static_cast<float>(y0);
    const std::vector<amodel::CubeWell> wells
        = LoadWells3D(Ticked(o, "Ch_Show_pw"), Ticked(o, "Ch_Show_ow"));
    m_scene = amodel::CubeScene(options, layer, wells, grid);

    // The frame gets the same colour as the picture, so the margin around the surface does not
    // show as a border.
    const QColor back = platform::BackColor(o->findChild<QWidget*>(QStringLiteral("C_bcolor")));
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Window, back);
    m_frame->setPalette(palette);
    m_surface->ResetScale();
    m_surface->SetBackColor(back);
    // The image is kept between frames and made anew only when the surface changes size;
    // PaintCubeScene clears it each time.
    if (m_picture.size() != m_surface->size())
        m_picture = QImage(m_surface->size(), QImage::Format_RGB32);
    PaintCubeScene(m_picture, m_scene, options.box, back);
    m_surface->PaintPicture(m_picture, 0, 0);
    QApplication::restoreOverrideCursor();
}

void F_cube::ShowLayerTime()
{
    const Session& s = platform::AppSession();
    float time = 0;
    // Layer 0 lies before the first model time and shows 0. The other times are multiplied by the
    // factor of the unit chosen in the session.
    if (m_map && m_layer >= 1 && m_layer <= TimeCount())
        time = static_cast<float>(
            static_cast<double>(m_map->Model().Times(m_layer)) * TimeUnitFactor(s.TimeUnitIndex));
    m_time->setText(NumberText(time));
}

void F_cube::Slider_Scroll(int value)
{
    m_layer = value;
    Slice_3d();
    m_surface->update();
    ShowLayerTime();
}

void F_cube::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// Places the picture, then the slider and close button under it. In a view of 600 x 450 the frame
// is 573 x 348, the surface 557 x 332, and the lower row starts at 398.
void F_cube::Layout()
{
    // Below these sizes the picture keeps its layout.
    if (width() <= Tw(5000) || height() <= Tw(2000))
        return;
    m_frame->resize(
        width() - m_frame->x() - Tw(200) - Tw(90), height() - Tw(600) - Tw(850) - Tw(90));
    m_surface->resize(m_frame->width() - Tw(240), m_frame->height() - Tw(240));
    // Must follow the resize of the surface, from which the picture takes its size.
    Slice_3d();
    const int bottom = m_frame->y() + m_frame->height() + Tw(150);
    m_cncl->move(m_frame->x() + m_frame->width() - m_cncl->width(), bottom);
    // The slider ends 13 pixels before the close button and keeps at least 10 pixels of width.
    m_slider->setGeometry(
        m_frame->x(), bottom, std::max(m_cncl->x() - m_frame->x() - Tw(200), 10), 28);
}

void F_cube::C_option_Click()
{
    if (m_options)
        m_options->ShowFor(this);
}

void F_cube::C_Picture_Click()
{
    const int number = ++Pictures();
    auto* window = new F_pict;
    // "3D" and the number with a leading blank: two blanks between them.
    window->setWindowTitle(QStringLiteral("3D  %1").arg(number));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    // The new window joins the document area the view lives in; without one it opens as a window
    // of its own.
    if (auto* own = qobject_cast<QMdiSubWindow*>(parentWidget()); own && own->mdiArea()) {
        sub = own->mdiArea()->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The picture is copied in memory; no file is written for it.
    const QImage picture = m_surface->Image();
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    frame->resize(m_surface->width() + Tw(90), m_surface->height() + Tw(450));
    window->P_picture()->resize(m_surface->width(), m_surface->height() + Tw(100));
    window->P_picture()->PaintPicture(picture, 0, 0);
    window->MakePicture2(window->P_picture());
    frame->showNormal();
    // The clipboard service may be absent; the picture window is shown all the same.
    if (auto& clipboard = platform::Services().Clipboard)
        clipboard->SetImage(window->P_picture()->Image());
}

void F_cube::C_psave_Click()
{
    // The bitmap shows the drawing with the frame's margin around it.
    QImage picture(m_frame->size(), QImage::Format_RGB32);
    picture.fill(m_frame->palette().color(QPalette::Window));
    {
        QPainter painter(&picture);
        painter.drawImage(m_surface->pos(), m_surface->Image());
    }
    SavePictureAsBmp(this, picture);
}

void F_cube::C_animat_Click()
{
    // A run already under way goes on; a second one would only race it over the same layers.
    if (Running())
        return;
    m_next = amodel::CubeAnimationStart(m_slider->value(), TimeCount());
    // 0 lets the run go on, 1 ends it and 2 ends it and closes the view.
    StopRequest = 0;
    // Escape reaches keyPressEvent only while the view has the keys, and the click on the button
    // may have moved them.
    setFocus();
    m_tick.start();
}

// Draws one layer per call and returns to the event loop, which is where a stop or close request
// gets in. A request is seen before the next layer is drawn.
void F_cube::RunTick()
{
    if (StopRequest != 0 || m_next > TimeCount()) {
        EndRun();
        return;
    }
    const int t = m_next++;
    {
        // The slider follows the run without its signal, which would draw the same layer a second
        // time.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(t);
    }
    m_layer = t;
    ShowLayerTime();
    // Painted at once, so the new time is seen while the layer is still being drawn.
    m_time->repaint();
    Slice_3d();
    m_surface->update();
    // Ends the run with its last frame, without waiting for one more tick.
    if (m_next > TimeCount())
        EndRun();
}

void F_cube::EndRun()
{
    m_tick.stop();
    // Asks again for the closing that closeEvent put off, now that the timer has stopped.
    if (StopRequest == 2)
        Frame()->close();
}

void F_cube::C_cncl_Click() { Frame()->close(); }

void F_cube::closeEvent(QCloseEvent* event)
{
    StopRequest = 2;
    // A running animation ends after the frame it draws and then completes the closing.
    if (Running()) {
        event->ignore();
        return;
    }
    ReleaseOptions();
    if (m_map)
        m_map->Plane()->setFocus();
    // From here Opened no longer returns this view, though the object lives on until the event
    // loop deletes it.
    m_closing = true;
    event->accept();
}

// Hides the options and empties only the four value boxes; an empty lower limit is the sign for
// FindValueRange to fill them. The other options keep their settings.
void F_cube::ReleaseOptions()
{
    // The next opening finds the value range again and starts from it.
    if (!m_options)
        return;
    m_options->hide();
    for (int i = 0; i < 4; ++i)
        m_options->Box(QStringLiteral("T_val(%1)").arg(i))->clear();
}

void F_cube::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (Running())
            StopRequest = 1;
        // Escape is used up here even when nothing runs, so it is not passed on to a parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

bool F_cube::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::MouseButtonDblClick) {
        C_option_Click();
        return true;
    }
    if (watched == m_time && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            // The box shows the time in the chosen unit, so it is divided back before the popup
            // gets it: with a factor of 60, a shown 120 is passed as 2. A factor of 0 counts as 1.
            const int32_t f = TimeUnitFactor(platform::AppSession().TimeUnitIndex);
            TimeUnitsPopup(Number(m_time) / (f != 0 ? f : 1));
            // The press is used up, so the box does not move its cursor or start a selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
