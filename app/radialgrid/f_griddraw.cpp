// The radial grid window's pictures: drawing the mesh and the well, the cell boxes and the
// read-out, the view buttons, extremes, saved pictures and the distance tool.
#include "app/arealmodel/f_adist.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "app/plot/f_pict.h"
#include "app/radialgrid/f_gclass.h"
#include "app/radialgrid/f_ggraph.h"
#include "app/radialgrid/f_glegend.h"
#include "app/radialgrid/f_gmesh.h"
#include "app/radialgrid/f_gmodify.h"
#include "app/radialgrid/f_gtrace.h"
#include "app/radialgrid/gridcompanion.h"
#include "app/radialgrid/gridcompanions.h"
#include "app/radialgrid/gridform.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_grid.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

namespace quelmora {

using namespace radialgrid;

using gridform::English;
using gridform::Indexed;
using gridform::Q;
using gridform::Rgb;
using gridform::Shown;
using gridform::Tr;
using gridform::Tw;
using gridform::ValueOf;

// ---------------------------------------------------------------------------------------------
// Drawing

QColor F_grid::ButtonFace() const { return palette().color(QPalette::Button); }

// Record numbers depend on the time step as well as on the cell, so a record number kept across a
// change of m_time would point at another step's record.
int64_t F_grid::RecordOf(int column, int layer) const
{
    return CellRecordNumber(m_grid.NR, m_grid.NZ, m_time, layer, column);
}

BlockRecord F_grid::CurrentRecord() const { return m_work.Read(RecordOf(m_col, m_lay)); }

// Takes the full extents in drawing units, which change with the uniform switches, and sets the
// view back to the whole grid. A caller therefore loses the current zoom and has to refresh the
// picture itself.
void F_grid::minmax()
{
    m_xfull = FullExtent(m_grid.dx, m_grid.NR, m_uniformR);
    m_zfull = FullExtent(m_grid.dz, m_grid.NZ, m_uniformZ);
    m_view = { 0.0f, m_xfull, 0.0f, m_zfull };
}

// x and z are the cell's lower corner in drawing units, so they must come from the same uniform
// setting that DrawnSize uses here. With the "#" box checked the border takes the fill colour and
// no mesh line is seen.
void F_grid::DrawMeshCell(int column, int layer, float x, float z, uint32_t colour)
{
    const float w = DrawnSize(column, m_grid.dx, m_uniformR);
    const float h = DrawnSize(layer, m_grid.dz, m_uniformZ);
    const QColor fill = Rgb(colour);
    m_mesh->FilledBox(x, z, x + w, z + h, fill);
    m_mesh->Box(x, z, x + w, z + h, m_gridBox->isChecked() ? fill : QColor(Qt::black));
}

// Marks a layer with two strips at the edges of the well picture, 0 to 0.1 and 0.9 to 1, clear of
// the column drawn between 0.15 and 0.85. SelectionBlue sets the mark; another colour is not drawn
// as such but replaced by the button face, which wipes the mark.
void F_grid::DrawWellLayer(int layer, float z, uint32_t colour)
{
    const float h = DrawnSize(layer, m_grid.dz, m_uniformZ);
    const QColor c = colour == SelectionBlue ? Rgb(colour) : ButtonFace();
    m_well->FilledBox(0, z, 0.1, z + h, c);
    m_well->FilledBox(0.9, z, 1, z + h, c);
}

// Builds the well picture off screen in three passes over the layers: fills, then screens, then
// packers and casing. Cls also wipes the strips of DrawWellLayer, so callers draw the current
// layer's mark again afterwards.
void F_grid::DrawWellColumn()
{
    m_well->Cls();
    if (m_well->width() < 1 || m_well->height() < 1)
        return;
    QImage canvas(m_well->Image().size(), QImage::Format_RGB32);
    canvas.fill(m_well->BackColor());
    QPainter p(&canvas);
    const bool gridChecked = m_gridBox->isChecked();
    // Layers are stacked upwards while pixel rows count downwards, so the two corners give a
    // negative height until the rectangle is normalized.
    auto rect = [this](float x1, float z1, float x2, float z2) {
        return QRectF(m_well->ToPixel(x1, z1), m_well->ToPixel(x2, z2)).normalized();
    };
    const int nz = m_grid.NZ;
    float z = 0.0f;
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        // A layer with the well flag shows the button face; the others take the colour of the
        // record at (r - 1) * NR + 1, the first in the layer's row. With NR = 10, layer 3 reads
        // record 21.
        const QColor fill = m_flags(FlagWell, r) == 1
            ? ButtonFace()
            : Rgb(m_work.Read(static_cast<int64_t>(r - 1) * m_grid.NR + 1).Colour);
        p.setPen(gridChecked ? fill : QColor(Qt::black));
        p.setBrush(fill);
        p.drawRect(rect(0.15f, z, 0.85f, z + h));
        z += h;
    }
    // The height starts again from the bottom for each pass, because z has reached the top of the
    // grid by the end of the one before.
    z = 0.0f;
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        if (m_flags(FlagScreen, r) == 1) {
            p.setPen(gridChecked ? ButtonFace() : QColor(Qt::black));
            p.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
            p.drawRect(rect(0.15f, z, 0.85f, z + h));
        }
        z += h;
    }
    z = 0.0f;
    // These lines are 3 and 5 pixels wide and reach into the neighbouring layers. Drawn in the
    // first loop, they would be partly covered by the fill of the next layer.
    for (int r = 1; r <= nz; ++r) {
        const float h = DrawnSize(r, m_grid.dz, m_uniformZ);
        auto line = [&](float x1, float z1, float x2, float z2, const QColor& c, int width) {
            p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(m_well->ToPixel(x1, z1), m_well->ToPixel(x2, z2));
        };
        if (m_flags(FlagPackerTop, r) == 1)
            line(0.15f, z + h, 0.85f, z + h, Qt::white, 3);
        if (m_flags(FlagPackerBottom, r) == 1)
            line(0.15f, z, 0.85f, z, Qt::white, 3);
        if (m_flags(FlagWell, r) == 1) {
            line(0.13f, z, 0.13f, z + h, QColor(128, 0, 0), 5);
            line(0.87f, z, 0.87f, z + h, QColor(128, 0, 0), 5);
        }
        z += h;
    }
    // The painter has to be finished before the canvas is handed over as a picture.
    p.end();
    m_well->PaintPicture(canvas, m_well->ScaleLeft(), m_well->ScaleTop());
}

// Repaints the whole mesh from the working records, then the well, and marks the current cell last
// so that the new picture does not cover the mark. Without columns, or with a picture of no size,
// it returns before touching the cursor or the boxes.
void F_grid::redraw()
{
    if (m_grid.NR < 1 || m_mesh->width() < 1 || m_mesh->height() < 1)
        return;
    setCursor(Qt::WaitCursor);
    // One painter over the whole grid, cells filled as whole pixels between the pixel edges of
    // the columns and layers: a redraw of a large grid stays well below a frame. Without "#" the
    // grid is first filled black and every cell leaves its one-pixel outline.
    QImage canvas(m_mesh->Image().size(), QImage::Format_RGB32);
    canvas.fill(m_mesh->BackColor());
    {
        const int nr = m_grid.NR, nz = m_grid.NZ;
        // Edge number c is the right side of column c and the left side of column c + 1. Both
        // cells use the same rounded pixel, so rounding can leave neither a gap nor an overlap
        // between them.
        std::vector<int> xs(static_cast<size_t>(nr) + 1), zs(static_cast<size_t>(nz) + 1);
        float edge = 0.0f;
        xs[0] = qRound(m_mesh->ToPixel(0, 0).x());
        for (int c = 1; c <= nr; ++c) {
            edge += DrawnSize(c, m_grid.dx, m_uniformR);
            xs[static_cast<size_t>(c)] = qRound(m_mesh->ToPixel(edge, 0).x());
        }
        edge = 0.0f;
        zs[0] = qRound(m_mesh->ToPixel(0, 0).y());
        for (int r = 1; r <= nz; ++r) {
            // The sizes are summed before rounding, so the rounding error of one edge is not
            // carried to the next.
            edge += DrawnSize(r, m_grid.dz, m_uniformZ);
            zs[static_cast<size_t>(r)] = qRound(m_mesh->ToPixel(0, edge).y());
        }
        const bool outline = !m_gridBox->isChecked();
        const int width = canvas.width(), height = canvas.height();
        QPainter p(&canvas);
        if (outline)
            p.fillRect(
                QRect(QPoint(xs.front(), zs.back()), QPoint(xs.back(), zs.front())), Qt::black);
        // A cell covers the pixels from its left edge up to the next column's edge, and from its
        // top edge down to the next layer's; with the outline its first column and row of
        // pixels stay black.
        const int inset = outline ? 1 : 0;
        // Layer 1 lies at the bottom, so a layer's top edge is the smaller pixel row. Layers and
        // columns wholly outside the canvas are skipped before their records are read, which keeps
        // a zoomed view of a large grid cheap.
        for (int r = 1; r <= nz; ++r) {
            const int bottom = zs[static_cast<size_t>(r - 1)], top = zs[static_cast<size_t>(r)];
            if (top > height || bottom < 0)
                continue;
            for (int c = 1; c <= nr; ++c) {
                const int left = xs[static_cast<size_t>(c - 1)], right = xs[static_cast<size_t>(c)];
                if (left > width || right < 0)
                    continue;
                // QRect made from two points includes both of them, hence the - 1. With edges at
                // 10 and 14 the fill covers pixels 11 to 13 with the outline, and 10 to 13 without
                // it.
                const QRect cell(QPoint(left + inset, top + inset), QPoint(right - 1, bottom - 1));
                // Edges that round too close together leave nothing to fill: with the outline,
                // edges at 10 and 11 would run from 11 to 10. Such a cell is skipped without
                // reading its record and stays black.
                if (cell.isValid())
                    p.fillRect(cell, Rgb(m_work.Read(RecordOf(c, r)).Colour));
            }
        }
    }
    m_mesh->Cls();
    m_mesh->PaintPicture(canvas, m_mesh->ScaleLeft(), m_mesh->ScaleTop());
    DrawWellColumn();
    DrawWellLayer(m_lay, m_z0, CurrentRecord().Colour);
    element();
    unsetCursor();
}

void F_grid::ShowCellBoxes()
{
    m_nx->setText(QString::number(m_col));
    m_nz->setText(QString::number(m_lay));
    m_dx->setText(Shown(m_grid.dx(m_col)));
    m_dz->setText(Shown(m_grid.dz(m_lay)));
}

// Fills the boxes for the current cell and draws its blue mark at m_x0, m_z0, so indexes and
// corners must already agree. It does not remove an earlier mark; a caller that moves the cell
// runs UnmarkCell before changing them.
void F_grid::element()
{
    if (m_grid.NR < 1)
        return;
    ShowCellBoxes();
    m_value->setText(Shown(CurrentRecord().Value));
    DrawMeshCell(m_col, m_lay, m_x0, m_z0, SelectionBlue);
    DrawWellLayer(m_lay, m_z0, SelectionBlue);
    // The centre is worked out without the uniform switch, so the read-out gives the true position
    // even when all cells are drawn alike.
    m_lx->setText(Shown(CellCentre(m_col, m_grid.dx)));
    m_lz->setText(Shown(CellCentre(m_lay, m_grid.dz)));
    // A profile on the mesh: the graph window marks the value of the new cell.
    if (m_graph && LinePointCount() >= 2
        && m_mesh->LineNamed(QStringLiteral("Line_point(1)")).Visible()) {
        m_graph->Line_grid().SetVisible(true);
        m_graph->ValueOnGraph();
    }
}

// Draws the current cell in its stored colour again. It works from m_col, m_lay, m_x0 and m_z0, so
// it has to run while they still describe the cell being left.
void F_grid::UnmarkCell()
{
    const uint32_t colour = CurrentRecord().Colour;
    DrawMeshCell(m_col, m_lay, m_x0, m_z0, colour);
    DrawWellLayer(m_lay, m_z0, colour);
}

void F_grid::MoveToColumn()
{
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    element();
}

void F_grid::MoveToLayer()
{
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    element();
}

// The box number is also the flag's row in m_flags, 1 to 4. Signals are blocked because setChecked
// would otherwise announce a change that the user did not make.
void F_grid::ShowWellFlags()
{
    for (int k = 1; k <= 4; ++k) {
        QCheckBox* box = m_wellBoxes[static_cast<size_t>(k)];
        const QSignalBlocker block(box);
        box->setChecked(m_flags(k, m_lay) == 1);
    }
}

void F_grid::ShowReadout(double x, double z)
{
    m_lx->setText(Shown(Readout(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR)));
    m_lz->setText(Shown(Readout(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ)));
}

void F_grid::Ch_grid_Click()
{
    redraw();
    m_mesh->setFocus();
}

// Index 0 switches the columns, another index the layers. The switch changes the drawing units, so
// the corner of the current cell and the full extents are taken anew before the window is laid
// out.
void F_grid::Ch_view_Click(int index)
{
    (index == 0 ? m_uniformR : m_uniformZ) = m_viewBoxes[static_cast<size_t>(index)]->isChecked();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    minmax();
    Form_Resize();
    m_mesh->setFocus();
}

// ---------------------------------------------------------------------------------------------
// View buttons, extremes, pictures

void F_grid::C_zoom_Click(int index)
{
    m_view = Zoom(m_view, index, m_xfull, m_zfull);
    Form_Resize();
    m_mesh->setFocus();
}

void F_grid::C_move_Click(int index)
{
    m_view = Pan(m_view, index);
    Form_Resize();
    m_mesh->setFocus();
}

// Goes through the text boxes, so the numbers pass the same conversion as typed ones. The column
// is applied first, which marks the new column in the old layer for a moment; T_nz_Apply then
// unmarks that cell and marks the final one.
void F_grid::GoToCell(int column, int layer)
{
    m_nx->setText(QString::number(column));
    T_nx_Apply();
    m_nz->setText(QString::number(layer));
    T_nz_Apply();
}

void F_grid::C_MinMax_Click(int index)
{
    setCursor(Qt::WaitCursor);
    const Cell found = FindExtreme(m_work, m_grid, m_time, index == 1);
    GoToCell(found.Column, found.Layer);
    unsetCursor();
    m_mesh->setFocus();
}

// The counter is raised at each click, so later pictures get new numbers even after earlier
// windows are closed. Without a picture area the window stands alone; with one, both it and its
// frame delete themselves on closing. The picture also goes to the clipboard.
void F_grid::C_picture_Click()
{
    ++m_pictures;
    auto* window = new F_pict;
    const QString number = QStringLiteral(" %1").arg(m_pictures);
    window->SetTitles(QStringLiteral("Grid ") + number, QStringLiteral("Сетка ") + number);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    if (m_links.PictureArea) {
        sub = m_links.PictureArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    frame->resize(m_mesh->width() + Tw(80), height() - m_frame->height() + Tw(50));
    // The picture is copied in memory; no file is written for it.
    const QImage picture = m_mesh->ComposedImage();
    window->P_picture()->resize(m_mesh->size());
    window->P_picture()->PaintPicture(picture, 0, 0);
    window->MakePicture2(window->P_picture());
    frame->showNormal();
    platform::Services().Clipboard->SetImage(window->P_picture()->Image());
}

// The blue mark is taken off first so that it does not appear in the saved picture. element() puts
// it back at the end, also when the dialog is cancelled.
void F_grid::C_psave_Click()
{
    UnmarkCell();
    platform::FileDialogRequest request;
    request.Title = { "Save picture as BMP-file", "Сохранить картинку в виде BMP-файла" };
    request.Filter = { "*.bmp|*.bmp", "*.bmp|*.bmp" };
    request.DefaultExt = "bmp";
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
        // The BMP is encoded in memory and then written in one go. The string_view borrows these
        // bytes, so they must outlive the write.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_mesh->ComposedImage().save(&buffer, "BMP");
        WriteGuarded([&] {
            platform::WriteFileAtomic(chosen->Path,
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        });
    }
    element();
    m_mesh->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Distance tool

bool F_grid::DistanceShown() const
{
    return m_mesh->HasControl(QStringLiteral("Line_dist"))
        && m_mesh->LineNamed(QStringLiteral("Line_dist")).Visible();
}

void F_grid::C_distance_Click()
{
    // The window is made and connected once, so further clicks do not stack up handlers. Its
    // Unloaded signal ends the tool: the line is hidden and the panel, disabled while measuring,
    // is released.
    if (!m_dist) {
        m_dist = new F_Adist(this);
        m_dist->SetVerticalCaption(QStringLiteral("Z"));
        connect(m_dist, &F_Adist::Unloaded, this, [this] {
            m_mesh->LineNamed(QStringLiteral("Line_dist")).SetVisible(false);
            m_frame->setEnabled(true);
            m_mesh->update();
        });
    }
    m_dist->show();
    m_frame->setEnabled(false);
    // SetDistancePoint writes to m_distLine, so both ends are taken from a copy. ShowReadout goes
    // first each time because SetDistancePoint takes the texts for the window from the read-out
    // boxes.
    const amodel::DistanceLine line = m_distLine;
    ShowReadout(line.X1, line.Y1);
    SetDistancePoint(line.X1, line.Y1, 1, 0);
    ShowReadout(line.X2, line.Y2);
    SetDistancePoint(line.X2, line.Y2, 2, 0);
    m_mesh->LineNamed(QStringLiteral("Line_dist")).SetVisible(true);
    m_mesh->update();
    m_mesh->setFocus();
}

void F_grid::SetDistancePoint(double x, double z, int button, int shift)
{
    // Shift states other than Ctrl and Alt count as none.
    if (shift != 2 && shift != 4)
        shift = 0;
    amodel::DefDistanceEnds(m_distLine, static_cast<float>(x), static_cast<float>(z),
        button == 1 ? amodel::LeftButton : amodel::RightButton, shift);
    m_mesh->LineNamed(QStringLiteral("Line_dist"))
        .SetEnds(m_distLine.X1, m_distLine.Y1, m_distLine.X2, m_distLine.Y2);
    m_mesh->update();
    if (!m_dist)
        return;
    // Boxes 1 and 2 hold x of the first and second end, boxes 3 and 4 hold z. Button 1 moves the
    // first end, another button the second. With Ctrl, x is copied from the other end, with Alt,
    // z: the right button with Ctrl puts the text of box 1 in box 2 and the read-out z in box 4.
    const bool first = button == 1;
    QLineEdit* bx = m_dist->T_xy(first ? 1 : 2);
    QLineEdit* bz = m_dist->T_xy(first ? 3 : 4);
    QLineEdit* ox = m_dist->T_xy(first ? 2 : 1);
    QLineEdit* oz = m_dist->T_xy(first ? 4 : 3);
    bx->setText(shift == 2 ? ox->text() : m_lx->text());
    bz->setText(shift == 4 ? oz->text() : m_lz->text());
}

} // namespace quelmora
