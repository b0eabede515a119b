// The radial grid window's companion windows and the editing of the mesh: selecting and
// painting cells, the mouse and keys of the pictures, colours, undo, the well flags and sizes.
#include "app/arealmodel/f_adist.h"
#include "app/dialogs/appearancecontrols.h"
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
// Companion windows

namespace {

// Shows a companion window as a tool window of the grid's window, making it at its first call.
// The keys it gives back as it goes are the mesh's, whose cell the arrows move, not those of the
// panel's button a click gave them to.
template <typename Window> Window* ShowCompanion(QPointer<Window>& window, F_grid* grid)
{
    // A QPointer turns null when its window is destroyed, so a deleted window is made anew here
    // while a living one is used again.
    if (!window)
        window = new Window(grid);
    grid->P_mesh()->setFocus();
    SetAlwaysOnTop(window, true);
    window->raise();
    return window;
}

} // namespace

// This getter and the five below return null as long as their window does not exist, so callers
// have to test the result.
F_gclass* F_grid::ClassesWindow() const { return m_classes; }
F_glegend* F_grid::LegendWindow() const { return m_legend; }
F_ggraph* F_grid::GraphWindow() const { return m_graph; }
F_gmesh* F_grid::MeshWindow() const { return m_meshWindow; }
F_gtrace* F_grid::TraceWindow() const { return m_trace; }
F_gmodify* F_grid::ModifyWindow() const { return m_modify; }

// Opening the window already counts as a change to the grid, whatever is done in it.
void F_grid::C_class_Click()
{
    m_changed = true;
    ShowCompanion(m_classes, this);
    m_mesh->setFocus();
}

void F_grid::C_legenda_Click()
{
    F_glegend* legend = ShowCompanion(m_legend, this);
    uint32_t colour = CurrentRecord().Colour;
    legend->legenda(colour);
    // Orientation and spacing are set at each click, so a choice made earlier in the legend window
    // is replaced.
    legend->Cmb_orient()->setCurrentIndex(1);
    legend->T_space()->setText(QStringLiteral("150"));
    m_mesh->setFocus();
}

// Counts upwards from 0 to the first missing number, so the Line_point controls have to be
// numbered without gaps.
int F_grid::LinePointCount() const
{
    int n = 0;
    while (m_mesh->HasControl(Indexed("Line_point", n)))
        ++n;
    return n;
}

// Adds the current cell to the profile on the mesh. Until the graph window reports Unloaded, the
// panel stays disabled and m_buffer reads MeshGraph; the handler is connected when the window is
// made, so it is not added twice.
void F_grid::C_graph_Click()
{
    m_buffer->setText(QStringLiteral("MeshGraph"));
    m_frame->setEnabled(false);
    if (!m_graph) {
        m_graph = new F_ggraph(this);
        connect(m_graph, &F_ggraph::Unloaded, this, [this] {
            m_frame->setEnabled(true);
            m_buffer->setText(QStringLiteral("Empty"));
        });
    }
    ShowCompanion(m_graph, this);
    m_graph->AddPoint();
    // Counted after AddPoint so that a line made there is included.
    const int n = LinePointCount();
    // The centre of the current cell in drawing units.
    const float px = m_x0 + DrawnSize(m_col, m_grid.dx, m_uniformR) / 2;
    const float pz = m_z0 + DrawnSize(m_lay, m_grid.dz, m_uniformZ) / 2;
    // The first point of a profile has no predecessor, so entry 0 of both lists is laid on it as a
    // line of no length. Line_graph(1) then starts and ends at the same place.
    if (n == 2)
        for (const char* name : { "Line_point", "Line_graph" })
            m_mesh->LineNamed(Indexed(name, 0)).SetEnds(px, pz, px, pz);
    if (n >= 2) {
        m_mesh->LineNamed(Indexed("Line_point", n - 1)).SetEnds(px, pz, px, pz);
        // Each new segment starts where the one before it ends. With centres (5, 2) and then (9,
        // 4), the count of 3 makes Line_graph(2) run from (5, 2) to (9, 4).
        const platform::LineControl& previous = m_mesh->LineNamed(Indexed("Line_graph", n - 2));
        const double fromX = previous.X2(), fromZ = previous.Y2();
        m_mesh->LineNamed(Indexed("Line_graph", n - 1)).SetEnds(fromX, fromZ, px, pz);
    }
    m_mesh->update();
    m_graph->Take_dx_dz(m_grid.dx, m_grid.dz);
    m_mesh->setFocus();
}

void F_grid::C_mesh_Click()
{
    F_gmesh* mesh = ShowCompanion(m_meshWindow, this);
    const int nr = m_grid.NR, nz = m_grid.NZ;
    mesh->T_Radwell()->setText(Shown(m_grid.dx(1)));
    // The false asks for the extent from the true sizes, whatever the uniform view switch says.
    mesh->T_lastR()->setText(Shown(FullExtent(m_grid.dx, nr, false)));
    mesh->T_dz()->setText(Shown(m_grid.dz(1)));
    QTableWidget* r = mesh->MSFGrid_r();
    QTableWidget* l = mesh->MSFGrid_L();
    // Filling the tables would send change signals for the cells. The blockers last to the end of
    // the method and so cover MakeCenterBlock too.
    const QSignalBlocker br(r), bl(l);
    r->setRowCount(nr + 1);
    l->setRowCount(nz + 1);
    float outer = 0.0f;
    for (int i = 1; i <= nr; ++i) {
        // The third column is the running sum of the widths: 0.1 and 0.2 give outer radii of 0.1
        // and 0.3.
        outer += m_grid.dx(i);
        gridcompanion::SetTextMatrix(r, i, 0, QString::number(i));
        gridcompanion::SetTextMatrix(r, i, 1, Shown(m_grid.dx(i)));
        gridcompanion::SetTextMatrix(r, i, 2, Shown(outer));
    }
    // Layers are listed from the top down as in the picture: with nz = 5, row 1 shows layer 5 and
    // row 5 shows layer 1.
    for (int i = 1; i <= nz; ++i) {
        gridcompanion::SetTextMatrix(l, i, 0, QString::number(nz + 1 - i));
        gridcompanion::SetTextMatrix(l, i, 1, Shown(m_grid.dz(nz + 1 - i)));
    }
    mesh->MakeCenterBlock();
}

// Gives the trace window to code that needs its work done, without the raising and the change of
// focus that ShowCompanion brings.
F_gtrace* F_grid::EnsureTraceWindow()
{
    if (!m_trace)
        m_trace = new F_gtrace(this);
    return m_trace;
}

void F_grid::C_trace_Click() { ShowCompanion(m_trace, this); }

void F_grid::C_modify_Click() { ShowCompanion(m_modify, this); }

// The link may be left unset by the owner of the window; the button then does nothing.
void F_grid::C_animat_Click()
{
    if (m_links.ShowAnimation)
        m_links.ShowAnimation();
}

void F_grid::C_post_Click()
{
    if (m_links.ShowPost)
        m_links.ShowPost();
}

// ---------------------------------------------------------------------------------------------
// Mesh editing

void F_grid::PaintCurrentCell()
{
    WriteGuarded([this] { m_work.Write(RecordOf(m_col, m_lay), { m_entry, m_paint }); });
}

// Sets index and corner of the current cell together, as the drawing methods need them to match.
// The old cell must be unmarked beforehand, since its position is lost here.
void F_grid::SelectAt(double x, double z)
{
    const CellHit column = CellAt(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR);
    const CellHit layer = CellAt(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ);
    m_col = column.Index;
    m_x0 = column.Corner;
    m_lay = layer.Index;
    m_z0 = layer.Corner;
    element();
}

// The rectangle is kept in m_rect even when it is being hidden, because the zoom at the end of a
// drag is worked out from it.
void F_grid::SetDragRectangle(const DragRectangle& r, bool visible)
{
    m_rect = r;
    platform::ShapeControl& sel = m_mesh->ShapeNamed(QStringLiteral("Sh_sel"));
    // The picture's z points up: the rectangle hangs down from its top.
    sel.SetBounds(r.Left, r.Top, r.Width, -r.Height);
    sel.SetVisible(visible);
    m_mesh->update();
}

// Presses outside the grid are ignored, and while the distance tool is shown a press moves an end
// of its line and selects nothing. Otherwise the button and shift state choose between selecting,
// filling and zooming.
void F_grid::P_mesh_MouseDown(int button, int shift, double x, double z)
{
    if (x < 0 || z < 0 || x > m_xfull || z > m_zfull)
        return;
    if (DistanceShown()) {
        ShowReadout(x, z);
        SetDistancePoint(x, z, button, shift);
        return;
    }
    m_drag = Drag::None;
    // With the copy box checked the new cell is painted before the next block runs. That block
    // unmarks and selects it again, which brings the new colour and value to the screen.
    if (button == 1 && shift == 0 && m_copy->isChecked()) {
        m_changed = true;
        UnmarkCell();
        SelectAt(x, z);
        PaintCurrentCell();
    }
    if (button == 1 && (shift == 0 || shift == 2)) {
        UnmarkCell();
        SelectAt(x, z);
    } else if (shift == 1) {
        UnmarkCell();
        SelectAt(x, z);
        m_drag = Drag::Fill;
        m_pressX = static_cast<float>(x);
        m_pressZ = static_cast<float>(z);
        // The start is kept apart because MouseMove lets m_col and m_lay follow the pointer during
        // the drag.
        m_fillStart = { m_col, m_lay };
        SetDragRectangle({ m_pressX, m_pressZ, 0, 0 }, true);
        // Kept for whoever reads the start cell from the file; the fill itself uses m_fillStart.
        try {
            // A failed write is ignored so that it cannot stop the drag.
            platform::WriteFileAtomic(
                m_links.AppFolder + "timefile.del", TimeFileText(m_col, m_lay, m_file));
        } catch (const text::FileError&) { }
    } else if (button == 1 && shift == 4) {
        m_drag = Drag::Zoom;
        m_pressX = static_cast<float>(x);
        m_pressZ = static_cast<float>(z);
        SetDragRectangle({ m_pressX, m_pressZ, 0, 0 }, true);
    }
    ShowWellFlags();
}

void F_grid::P_mesh_MouseMove(int button, int shift, double x, double z)
{
    if ((button == 0 && shift == 0) || DistanceShown())
        ShowReadout(x, z);
    // The shift state must still match the kind of drag that was started; if the key is let go
    // midway, the rectangle stops following.
    const bool dragging = button == 1
        && ((shift == 1 && m_drag == Drag::Fill) || (shift == 4 && m_drag == Drag::Zoom));
    if (!dragging)
        return;
    SetDragRectangle(
        FollowPointer(m_pressX, m_pressZ, static_cast<float>(x), static_cast<float>(z)), true);
    if (shift == 1) {
        // The end cell lies at the larger x and the smaller z of press and pointer, so a fill
        // grows to the right and downwards. Pressed at (10, 8) with the pointer at (4, 3), the end
        // is taken at (10, 3). Clamping keeps the position on the grid when the pointer leaves it.
        const float cx = std::clamp(std::max(static_cast<float>(x), m_pressX), 0.0f, m_xfull);
        const float cz = std::clamp(std::min(static_cast<float>(z), m_pressZ), 0.0f, m_zfull);
        const CellHit column = CellAt(cx, m_grid.dx, m_grid.NR, m_uniformR);
        const CellHit layer = CellAt(cz, m_grid.dz, m_grid.NZ, m_uniformZ);
        m_col = column.Index;
        m_x0 = column.Corner;
        m_lay = layer.Index;
        m_z0 = layer.Corner;
        ShowCellBoxes();
    }
}

void F_grid::P_mesh_MouseUp(int button, int shift, double x, double z)
{
    if (DistanceShown()) {
        ShowReadout(x, z);
        SetDistancePoint(x, z, button, shift);
        return;
    }
    // The drag is closed before the branches, so the early return below leaves none open.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (button == 1 && shift == 2) {
        // Shifts the view so that the corner of the cell picked at the press lands under the
        // pointer. With the corner at 10, a release at 14 and a view of 0 to 20, dx is -4 and the
        // view becomes -4 to 16; 10 now stands where 14 stood.
        const float dx = m_x0 - static_cast<float>(x);
        const float dz = m_z0 - static_cast<float>(z);
        m_view.XMIN += dx;
        m_view.XMAX += dx;
        m_view.ZMIN += dz;
        m_view.ZMAX += dz;
        Form_Resize();
        return;
    }
    // A drag can end outside the picture, so the position is brought back onto the grid before a
    // cell is looked up.
    x = std::clamp(x, 0.0, static_cast<double>(m_xfull));
    z = std::clamp(z, 0.0, static_cast<double>(m_zfull));
    if (button == 1 && shift == 1 && drag == Drag::Fill) {
        m_changed = true;
        setCursor(Qt::WaitCursor);
        // The end cell is read from the boxes that MouseMove kept up to date. If the pointer never
        // moved they still show the start cell, and that single cell is filled.
        const Cell end { CellIndexFromText(m_nx->text().toStdString(), m_grid.NR),
            CellIndexFromText(m_nz->text().toStdString(), m_grid.NZ) };
        WriteGuarded([&] {
            for (const Cell& c : FillCells(m_fillStart, end))
                m_work.Write(RecordOf(c.Column, c.Layer), { m_entry, m_paint });
        });
        SetDragRectangle(m_rect, false);
        // The cell under the pointer becomes current. It can differ from the end of the fill when
        // the drag went left or up.
        const CellHit column = CellAt(static_cast<float>(x), m_grid.dx, m_grid.NR, m_uniformR);
        const CellHit layer = CellAt(static_cast<float>(z), m_grid.dz, m_grid.NZ, m_uniformZ);
        m_col = column.Index;
        m_x0 = column.Corner;
        m_lay = layer.Index;
        m_z0 = layer.Corner;
        Form_Resize();
        ShowWellFlags();
        unsetCursor();
    } else if (button == 1 && shift == 4 && drag == Drag::Zoom) {
        SetDragRectangle(m_rect, false);
        // When the rectangle yields no view, the present one is kept.
        if (const auto v = ZoomToRectangle(m_rect)) {
            m_view = *v;
            Form_Resize();
        }
    }
    // Also hides the rectangle when the key was let go before the button and neither branch above
    // ran.
    SetDragRectangle(m_rect, false);
}

// A press on the well acts as a plain left press at the mesh's left edge in that layer, so the
// copy box and the distance tool apply to it as well.
void F_grid::P_well_MouseDown(int, int, double, double z) { P_mesh_MouseDown(1, 0, 0.0, z); }

void F_grid::P_mesh_KeyDown(int keyCode, int shift)
{
    // Codes 37 to 40 are left, up, right and down. When painting is on, the cell being left is
    // painted before the step; up and down change the layer, so the well boxes are refreshed as
    // well.
    if (keyCode >= 37 && keyCode <= 40) {
        if (shift == 1 || m_copy->isChecked()) {
            m_changed = true;
            PaintCurrentCell();
            element();
        }
        key(keyCode);
        if (keyCode == 38 || keyCode == 40)
            ShowWellFlags();
    } else if (keyCode == 13 && shift == 1) {
        m_changed = true;
        WriteGuarded([this] {
            // A layer's records lie side by side, so one run paints the row: with NR = 10 and
            // layer 3 it covers records 21 to 30.
            PaintRun(m_work, static_cast<int64_t>(m_lay - 1) * m_grid.NR + 1, m_grid.NR, m_entry,
                m_paint);
        });
        redraw();
    }
}

void F_grid::key(int keyCode)
{
    // Has to come before the indexes change, since it repaints the cell they name.
    UnmarkCell();
    const Cell next = StepCell({ m_col, m_lay }, keyCode, m_grid.NR, m_grid.NZ);
    m_col = next.Column;
    m_lay = next.Layer;
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    element();
}

// Picks a random paint colour and hands the current cell's value to the trace window as both
// minimum and maximum, so the range is that single value.
void F_grid::P_mesh_DblClick()
{
    m_changed = true;
    const float v = static_cast<float>(text::TypedNumber(m_value->text().toStdString()));
    std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto component
        = [&] { return static_cast<uint32_t>(std::lround(unit(generator) * 255)); };
    const uint32_t red = component(), green = component(), blue = component();
    // Red is the lowest byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    m_paint = red + 256 * green + 65536 * blue;
    ShowPaintColour();
    float minimum = v, maximum = v;
    EnsureTraceWindow()->trace(minimum, maximum);
    redraw();
}

// The text is limited first and then read back, so m_entry, the value used for painting, agrees
// with what the box shows.
void F_grid::T_memo_LostFocus()
{
    ClampTextSigned(m_memo);
    m_entry = static_cast<float>(text::TypedNumber(m_memo->text().toStdString()));
}

void F_grid::ShowPaintColour()
{
    platform::SetBackColor(m_color, Rgb(m_paint));
    // A push button paints its own face: the paint colour is set on the face too.
    m_color->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(Rgb(m_paint).name()));
}

void F_grid::C_color_Click()
{
    // The choice comes back as the button's background colour, so m_paint is read from there.
    ChooseColor(m_color);
    m_paint = ValueOf(platform::BackColor(m_color));
    ShowPaintColour();
    m_mesh->setFocus();
}

void F_grid::C_picker_Click()
{
    // The mask keeps the three colour bytes and drops the top one: 0x01FF8000 becomes 0xFF8000.
    m_paint = CurrentRecord().Colour & 0xFFFFFF;
    ShowPaintColour();
    m_mesh->setFocus();
}

void F_grid::Ch_copy_Click()
{
    m_changed = true;
    PaintCurrentCell();
    element();
    m_mesh->setFocus();
}

void F_grid::C_allselect_Click()
{
    m_changed = true;
    const uint32_t colour = ValueOf(platform::BackColor(m_color));
    // The cast makes the product 64 bits wide; 50000 by 50000 cells is more than an int can hold.
    WriteGuarded(
        [&] { PaintRun(m_work, 1, static_cast<int64_t>(m_grid.NR) * m_grid.NZ, m_entry, colour); });
    redraw();
    m_mesh->setFocus();
}

void F_grid::C_undo_Click()
{
    // The second button, No, is the default, so a hasty Enter does not throw the changes away.
    const auto answer = platform::ShowMessage({ "Are you sure?", "Вы уверены?" },
        { "Undo all changes", "Отменить все изменения" }, platform::MessageIcon::Warning,
        platform::MessageButtons::YesNo, this, platform::MessageDefault::Second);
    if (answer == platform::MessageResult::Yes) {
        WriteGuarded([this] { OpenWorkingCopy(); });
        redraw();
    }
    m_mesh->setFocus();
}

// Runs at the press, before the box has toggled, so the new flag is the opposite of what the box
// shows. With shift 1 and the left button, the well and screen flags are set for all layers at
// once; packer flags are set one layer at a time.
void F_grid::Ch_well_MouseDown(int index, int button, int shift)
{
    QCheckBox* box = m_wellBoxes[static_cast<size_t>(index)];
    // Only the left button toggles the box; the flags are what the box shows afterwards.
    m_wellPressSeen = button == 1;
    const uint8_t flag = box->isChecked() ? 0 : 1;
    if (shift == 1 && button == 1 && (index == FlagWell || index == FlagScreen)) {
        for (int r = 1; r <= m_grid.NZ; ++r)
            m_flags(index, r) = flag;
    } else {
        m_flags(index, m_lay) = flag;
    }
    DrawWellColumn();
    // DrawWellColumn cleared the picture, so the current layer's mark is drawn again.
    DrawWellLayer(m_lay, m_z0, SelectionBlue);
}

void F_grid::Ch_well_Click(int index)
{
    // A box toggled from the keyboard sets the flag of the current layer.
    if (!m_wellPressSeen) {
        m_flags(index, m_lay) = m_wellBoxes[static_cast<size_t>(index)]->isChecked() ? 1 : 0;
        DrawWellColumn();
        DrawWellLayer(m_lay, m_z0, SelectionBlue);
    }
    // Cleared after each click so that a later toggle from the keyboard is not taken for one the
    // mouse handler has dealt with.
    m_wellPressSeen = false;
    ShowWellFlags();
    // While the grid is loading, the focus is left where it is.
    if (!m_loading)
        m_mesh->setFocus();
}

// The box is rewritten with the column really used. The old cell is unmarked before m_col changes,
// because UnmarkCell depends on it.
void F_grid::T_nx_Apply()
{
    const int column = CellIndexFromText(m_nx->text().toStdString(), m_grid.NR);
    m_nx->setText(QString::number(column));
    UnmarkCell();
    m_col = column;
    MoveToColumn();
}

void F_grid::T_nz_Apply()
{
    const int layer = CellIndexFromText(m_nz->text().toStdString(), m_grid.NZ);
    m_nz->setText(QString::number(layer));
    UnmarkCell();
    m_lay = layer;
    MoveToLayer();
    // The well flags belong to a layer, so the boxes have to follow here, unlike after a change of
    // column.
    ShowWellFlags();
}

// The limited text goes back into the box and is read from there, so the stored width equals the
// shown one. A new width changes the full extent, so minmax runs before the window is laid out and
// the view returns to the whole grid.
void F_grid::T_dx_Apply()
{
    m_dx->setText(Q(CapBlockSize(m_dx->text().toStdString())));
    m_grid.dx(m_col) = static_cast<float>(text::TypedNumber(m_dx->text().toStdString()));
    minmax();
    m_x0 = CornerOf(m_col, m_grid.dx, m_uniformR);
    Form_Resize();
}

// Works for the layer's height as T_dx_Apply does for the column's width, including the return to
// the whole grid.
void F_grid::T_dz_Apply()
{
    m_dz->setText(Q(CapBlockSize(m_dz->text().toStdString())));
    m_grid.dz(m_lay) = static_cast<float>(text::TypedNumber(m_dz->text().toStdString()));
    minmax();
    m_z0 = CornerOf(m_lay, m_grid.dz, m_uniformZ);
    Form_Resize();
}

} // namespace quelmora
