// The areal model window's plane handlers: finding, adding and deleting wells, and the
// plane's mouse and keys.
#include "app/arealmodel/amodelart.h"
#include "app/arealmodel/amodelform.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_aplot.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_amodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolButton>

#include <chrono>
#include <cmath>
#include <random>

namespace quelmora {

using amodel::ArealModel;
using amodel::PressAction;
using amodelform::Q;
using amodelform::Val;

// ---------------------------------------------------------------------------------------------
// The plane's handlers

amodel::PlaneState F_amodel::State() const
{
    // The decision functions for presses, moves and keys see the window only through this
    // snapshot. It is built afresh at each event, so a widget changed by a handler counts in the
    // next decision.
    amodel::PlaneState s;
    // The text of panel 7 is itself the state: a placement lasts while it is not empty, and
    // clearing the panel ends it.
    s.Prompt = StatusPanel(7)->text().toStdString();
    s.FrameVisible = !m_frame->isHidden();
    s.Measuring = m_plane->LineNamed(QStringLiteral("Line_dist")).Visible();
    s.ZoomChecked = m_zoomIcon->isChecked();
    s.GridView = L_buffer == QLatin1String("Mesh");
    s.ValueMode = m_val->isChecked();
    s.ZonePanelVisible = !m_zonePanel->isHidden();
    s.Dragging = m_sizePointer;
    return s;
}

// Looks for the pumping well whose marker covers the point and leaves its number in SelWell, which
// the callers read afterwards. A miss leaves 0 there, so a search also clears the old selection;
// SelObsWell is not touched.
bool F_amodel::FindWellAt(float x, float y)
{
    m_model.SelWell = 0;
    // Both limits are needed: a well can be hit only if it is in the model and its marker is
    // shown.
    for (int i = 1; i <= std::min<int>(m_model.WellCount, m_shownWellMarkers); ++i) {
        const double left = m_model.XWell(i) - m_wellSize.width() / 2;
        // Y grows upwards on the plane, so the top edge is the centre plus half the height. A
        // marker 10 by 10 at (100, 200) covers 95 to 105 across and 195 to 205 up, edges included.
        const double top = m_model.YWell(i) + m_wellSize.height() / 2;
        if (left <= x && x <= left + m_wellSize.width() && top - m_wellSize.height() <= y
            && y <= top) {
            // The first match ends the search, so of overlapping markers the one with the lowest
            // number is taken.
            m_model.SelWell = static_cast<int16_t>(i);
            SetPanel(3, Q(m_model.NameWell(i)));
            return true;
        }
    }
    return false;
}

// The same search for observation wells, with its result in SelObsWell. Where a drag or the wells
// dialog starts, it runs only after FindWellAt has missed, so SelWell is 0 by then and the two
// selections do not compete.
bool F_amodel::FindObsWellAt(float x, float y)
{
    m_model.SelObsWell = 0;
    for (int i = 1; i <= std::min<int>(m_model.ObsWellCount, m_shownObsMarkers); ++i) {
        const double left = m_model.XObsWell(i) - m_obsSize.width() / 2;
        const double top = m_model.YObsWell(i) + m_obsSize.height() / 2;
        if (left <= x && x <= left + m_obsSize.width() && top - m_obsSize.height() <= y
            && y <= top) {
            m_model.SelObsWell = static_cast<int16_t>(i);
            SetPanel(3, Q(m_model.NameObsWell(i)));
            return true;
        }
    }
    return false;
}

void F_amodel::AddWellAt(float x, float y)
{
    // The qualifier is needed: inside this class the bare name would mean this method itself. The
    // model changes first, because the markers and the file changes are both made from it.
    amodel::AddWellAt(m_model, x, y);
    DrawWells();
    Commit(amodel::WellFileChanges(m_model));
    m_plane->update();
}

void F_amodel::AddObsWellAt(float x, float y)
{
    amodel::AddObsWellAt(m_model, x, y);
    DrawObsWells();
    Commit(amodel::ObsWellFileChanges(m_model));
    m_plane->update();
    m_cross->update();
}

void F_amodel::DeleteSelWell()
{
    // The rate files are read before the deletion, while the model still holds the well; the
    // deletion then takes them and returns the file changes to commit.
    const auto rates = amodel::ReadRateFiles(m_model, m_links.ModelFolder);
    const auto changes = amodel::DeleteSelWell(m_model, rates);
    UnloadShapeWell();
    Commit(changes);
    DrawWells();
    m_plane->update();
    m_cross->update();
}

void F_amodel::DeleteSelObsWell()
{
    // No rate files are involved here, so the file changes are made from the model once the well
    // is out of it.
    amodel::DeleteSelObsWell(m_model);
    UnloadShapeOWell();
    Commit(amodel::ObsWellFileChanges(m_model));
    DrawObsWells();
    m_plane->update();
    m_cross->update();
}

void F_amodel::PlaceSelBox()
{
    // The box hangs down from its top edge, so its height is passed as negative: top 80 and height
    // 20 cover 80 down to 60.
    m_plane->ShapeNamed(QStringLiteral("Sh_sel"))
        .SetBounds(m_selLeft, m_selTop, m_selWidth, -m_selHeight);
    m_plane->update();
}

// Carries out what DispatchPress decides for a press. Mouse moves in value mode and the arrow keys
// call it too, with a left press of their own, so the calculation point is handled in one place.
// Boundary and placement presses are dealt with before the switch.
void F_amodel::P_Plane_MouseDown(int button, int shift, float x, float y)
{
    amodel::PressDecision d = amodel::DispatchPress(State(), button, shift);
    if (d.Action == PressAction::BoundaryFirstEnd || d.Action == PressAction::BoundarySecondEnd
        || d.Action == PressAction::BoundaryRedraw) {
        // The link gets 1 or 2 for the end of the boundary being placed and 0 for a redraw. The
        // press is used up even if no link is set.
        if (m_links.BoundaryEnd)
            m_links.BoundaryEnd(d.Action == PressAction::BoundaryFirstEnd ? 1
                    : d.Action == PressAction::BoundarySecondEnd          ? 2
                                                                          : 0,
                x, y);
        return;
    }
    if (d.Action == PressAction::PlaceWell || d.Action == PressAction::PlaceObsWell) {
        if (d.Action == PressAction::PlaceWell)
            AddWellAt(x, y);
        else
            AddObsWellAt(x, y);
        m_frame->setEnabled(true);
        // The prompt must be cleared before the state is read again below; with the old text still
        // there the second decision would see the placement as still running.
        SetPanel(7, {});
        // The placement goes on as a press with Shift: it opens the wells dialog on the new well.
        shift = amodel::ShiftKey;
        d = amodel::DispatchPress(State(), button, shift);
    }
    switch (d.Action) {
    case PressAction::Measure:
        DefDistance(x, y, button, shift);
        return;
    case PressAction::ZoomStart:
        // The pressed point is the upper left corner of the zoom box and stays fixed while the box
        // grows.
        m_selLeft = x;
        m_selTop = y;
        m_selWidth = m_selHeight = 0;
        // The visible box is also the sign by which the mouse release knows that a zoom is under
        // way.
        m_plane->ShapeNamed(QStringLiteral("Sh_sel")).SetVisible(true);
        PlaceSelBox();
        return;
    case PressAction::GridSelect:
        SelectBlockAt(x, y);
        ShowDistanceToCalcPoint();
        return;
    case PressAction::ValuePoint:
    case PressAction::ValueCircle:
    case PressAction::ValueOther: {
        m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
        m_value->clear();
        // In the mesh view the name of the value is kept; only the value itself is cleared.
        if (L_buffer != QLatin1String("Mesh"))
            m_valueName->clear();
        if (d.HideCircle)
            m_plane->ShapeNamed(QStringLiteral("Sh_circle")).SetVisible(false);
        if (d.Action == PressAction::ValuePoint) {
            // A press on a marker moves the point to the exact position of the well, pumping wells
            // first; elsewhere the pressed position is used as it is.
            if (FindWellAt(x, y)) {
                x = m_model.XWell(m_model.SelWell);
                y = m_model.YWell(m_model.SelWell);
            } else if (FindObsWellAt(x, y)) {
                x = m_model.XObsWell(m_model.SelObsWell);
                y = m_model.YObsWell(m_model.SelObsWell);
            }
            MoveCalcPoint(x, y);
        } else if (d.Action == PressAction::ValueCircle) {
            const auto [xc, yc] = DefXcYc();
            auto& circle = m_plane->ShapeNamed(QStringLiteral("Sh_circle"));
            // The circle is shown on the first press and stays for the next ones, which only move
            // the point along it.
            if (!circle.Visible()) {
                MoveCalcPoint(Val(m_tx), Val(m_ty));
                const double r = Val(m_tr);
                // Left and top are the centre less and plus the radius. For centre (50, 40) and
                // radius 10 the bounds are 40, 50, 20 and -20, which cover 40 to 60 across and 30
                // to 50 up.
                circle.SetBounds(xc - r, yc + r, 2 * r, -2 * r);
                circle.SetVisible(true);
            }
            const auto [px, py] = amodel::CircleStep(m_circleAngle, xc, yc, Val(m_tr));
            MoveCalcPoint(px, py);
        }
        // The value is asked for last, after the point has been moved; kind 0 asks for none.
        if (d.ValueKind != 0 && m_links.CalcPointValue)
            m_links.CalcPointValue(d.ValueKind);
        return;
    }
    case PressAction::StartDrag:
        // The searches are called for the selection they leave behind: MouseMove shifts that well,
        // and MouseUp commits it. A press beside all markers starts no drag.
        if (FindWellAt(x, y) || FindObsWellAt(x, y)) {
            m_sizePointer = true;
            m_plane->setCursor(Qt::SizeAllCursor);
        }
        return;
    case PressAction::OpenWellDialog:
        if (FindWellAt(x, y)) {
            // The number and the kind of the well are put into the two shared buffers before the
            // dialog is shown.
            T_buff = QString::number(m_model.SelWell);
            L_buffer = QStringLiteral("pump");
            Commit(amodel::WellFileChanges(m_model));
        } else if (FindObsWellAt(x, y)) {
            T_buff = QString::number(m_model.SelObsWell);
            L_buffer = QStringLiteral("obs");
            Commit(amodel::ObsWellFileChanges(m_model));
        } else {
            return;
        }
        // An open dialog is unloaded first, so that showing it starts again with the well just
        // chosen.
        if (m_links.UnloadWells)
            m_links.UnloadWells();
        if (m_links.ShowWells)
            m_links.ShowWells();
        return;
    case PressAction::AddWell:
        AddWellAt(x, y);
        return;
    case PressAction::AddObsWell:
        AddObsWellAt(x, y);
        return;
    case PressAction::DeleteWell: {
        const bool pump = FindWellAt(x, y);
        // A pumping well under the point ends the search only if there is more than one. With a
        // single pumping well an observation well at the same place is still looked for, and
        // ChooseDeletion gets both results.
        const bool obs = !(pump && m_model.WellCount > 1) && FindObsWellAt(x, y);
        switch (amodel::ChooseDeletion(pump, m_model.WellCount, obs, m_model.ObsWellCount)) {
        case 1:
            DeleteSelWell();
            break;
        case 2:
            DeleteSelObsWell();
            break;
        default:
            break;
        }
        return;
    }
    default:
        return;
    }
}

void F_amodel::P_Plane_MouseMove(int buttons, int shift, float x, float y)
{
    const amodel::MoveDecision d = amodel::DispatchMove(State(), buttons, shift);
    if (d.Action == amodel::MoveAction::DistanceEnd) {
        DefDistance(x, y, buttons, shift);
        return;
    }
    if (d.Action == amodel::MoveAction::ZoomGrow) {
        // The pointer is held at the fixed corner, so the box grows only right and down and its
        // sizes are never negative. From corner (10, 80), a pointer at (40, 60) gives 30 by 20 and
        // one at (5, 90) gives 0 by 0.
        if (x < m_selLeft)
            x = static_cast<float>(m_selLeft);
        m_selWidth = x - m_selLeft;
        if (y > m_selTop)
            y = static_cast<float>(m_selTop);
        m_selHeight = m_selTop - y;
        PlaceSelBox();
        return;
    }
    SetPanel(1, QStringLiteral("X = ") + Q(amodel::ShownNumber(x)));
    SetPanel(2, QStringLiteral("Y = ") + Q(amodel::ShownNumber(y)));
    // Panel 3 is shared with the well searches, which put the name of a found well there; a press
    // that follows below can therefore replace this text.
    SetPanel(3, Q(amodel::BoundaryPanel(m_model, x, y)));
    ShowDistanceToCalcPoint();
    // In this mode a move counts as a left press at the new place, so the value follows the
    // pointer.
    if (d.FollowValue)
        P_Plane_MouseDown(amodel::LeftButton, shift, x, y);
    if (!d.Drag)
        return;
    ArealModel& m = m_model;
    // The selection made when the drag started tells which well moves. Only the model and the
    // markers change here; the files wait for the mouse release, so they are not written at every
    // step.
    if (m.SelWell != 0) {
        m.XWell(m.SelWell) = x;
        m.YWell(m.SelWell) = y;
        DrawWells();
    } else if (m.SelObsWell != 0) {
        m.XObsWell(m.SelObsWell) = x;
        m.YObsWell(m.SelObsWell) = y;
        DrawObsWells();
    }
    m_plane->update();
    m_cross->update();
}

void F_amodel::P_Plane_MouseUp(int button, int, float, float)
{
    auto& sel = m_plane->ShapeNamed(QStringLiteral("Sh_sel"));
    if (button == amodel::LeftButton && sel.Visible()) {
        sel.SetVisible(false);
        // A box that is not accepted just disappears and the view keeps its limits.
        if (amodel::ZoomBoxAccepted(
                m_selWidth, m_selHeight, m_plane->ScaleWidth(), m_plane->ScaleHeight())) {
            // The fixed corner gives the left and upper limits, the sizes the other two: corner
            // (10, 80) with 30 by 20 gives a view from 10 to 40 across and from 60 to 80 up. All
            // four are set before Form_Resize is called.
            m_model.X1 = static_cast<float>(m_selLeft);
            m_model.X2 = static_cast<float>(m_selLeft + m_selWidth);
            m_model.Y2 = static_cast<float>(m_selTop);
            m_model.Y1 = static_cast<float>(m_selTop - m_selHeight);
            Form_Resize();
            // The bar keeps its place in the view: its figures follow it.
            WriteScaleLabels(m_model.LengthScale);
        }
        m_plane->update();
        return;
    }
    if (m_sizePointer) {
        m_sizePointer = false;
        m_plane->unsetCursor();
        // Removing the drag cursor also loses the zoom cursor, so that one is put back while the
        // zoom icon is checked.
        if (m_zoomIcon->isChecked())
            m_plane->setCursor(amodel::ZoomCursor());
        if (m_model.SelWell != 0)
            Commit(amodel::WellFileChanges(m_model));
        if (m_model.SelObsWell != 0)
            Commit(amodel::ObsWellFileChanges(m_model));
    }
}

void F_amodel::P_Plane_DblClick()
{
    const amodel::PlaneState s = State();
    // During a placement or with the zone panel open a double click does nothing, in the mesh view
    // as well.
    if (!s.Prompt.empty() || s.ZonePanelVisible)
        return;
    if (s.GridView) {
        // A double click marks every block of the clicked block's exact value in a new colour.
        TraceClickedBlock();
        return;
    }
    if (s.Measuring || s.ZoomChecked || s.ValueMode)
        return;
    if (m_links.ShowDimensions)
        m_links.ShowDimensions();
}

void F_amodel::MoveByArrowKey(int key)
{
    // In the mesh view the arrows move the selected block, unless value mode is on; then they move
    // the calculation point as in the other view. Outside both they do nothing.
    if (L_buffer == QLatin1String("Mesh") && !m_val->isChecked()) {
        MoveGridBlock(key);
        return;
    }
    if (!m_val->isChecked())
        return;
    const ArealModel& m = m_model;
    float x = Val(m_tx);
    float y = Val(m_ty);
    // The codes 37, 38, 39 and 40 are left, up, right and down. A step stops at the edge of the
    // view: from 95 with a step of 10 and a limit of 100 the point goes to 100.
    if (key == 39)
        x = std::min(x + m.StepX, m.X2);
    else if (key == 37)
        x = std::max(x - m.StepX, m.X1);
    else if (key == 38)
        y = std::min(y + m.StepY, m.Y2);
    else if (key == 40)
        y = std::max(y - m.StepY, m.Y1);
    // The new position is handed on as a plain left press, so the point and its value change in
    // the same way as after a click.
    P_Plane_MouseDown(amodel::LeftButton, 0, x, y);
}

void F_amodel::P_Plane_KeyDown(int keyCode, int shift)
{
    const amodel::PlaneState s = State();
    switch (amodel::DispatchKey(s, keyCode, shift)) {
    case amodel::KeyAction::EndPlacement: {
        const amodel::Placement placement = amodel::PlacementOf(s.Prompt);
        if (placement == amodel::Placement::Boundary) {
            if (m_links.BoundaryPlacementEnded)
                m_links.BoundaryPlacementEnded();
        } else {
            // Back to the wells dialog on the last pumping well, whichever placement ran.
            T_buff = QString::number(m_model.WellCount);
            // L_buffer also marks the mesh view, so its "Mesh" must not be overwritten here, or
            // State() would no longer report that view.
            if (L_buffer != QLatin1String("Mesh"))
                L_buffer = QStringLiteral("pump");
            if (m_links.ShowWells)
                m_links.ShowWells();
        }
        // The controls were disabled for the placement; they come back and the prompt goes for
        // either kind of placement.
        m_frame->setEnabled(true);
        SetPanel(7, {});
        return;
    }
    case amodel::KeyAction::PointToCentre: {
        const auto [xc, yc] = DefXcYc();
        MoveCalcPoint(xc, yc);
        return;
    }
    case amodel::KeyAction::EndValueMode:
        // In Qt, setting the check from code sends no clicked signal, so the click handler is
        // called by hand; the zoom icon below needs the same.
        m_val->setChecked(false);
        Ch_val_Click();
        return;
    case amodel::KeyAction::EndZoom:
        m_zoomIcon->setChecked(false);
        Ch_zoomIcon_Click();
        return;
    case amodel::KeyAction::EndMeasuring:
        if (m_dist)
            m_dist->close();
        return;
    case amodel::KeyAction::Help:
        ShowHelpTopic(this, amodel::PlaneHelpTopic(s));
        return;
    case amodel::KeyAction::Arrow:
        MoveByArrowKey(keyCode);
        ShowDistanceToCalcPoint();
        // The arrow's own press was made without modifiers. With Shift or Ctrl held, a second
        // press follows at the position now in the coordinate boxes and carries the modifier, so
        // that it can lead to another decision.
        if ((shift == amodel::ShiftKey || shift == amodel::CtrlKey) && m_val->isChecked())
            P_Plane_MouseDown(amodel::LeftButton, shift, Val(m_tx), Val(m_ty));
        return;
    case amodel::KeyAction::AddText:
        // StartTextModel returns the index of the label, which is then made visible.
        TextLabel(StartTextModel())->setVisible(true);
        return;
    case amodel::KeyAction::None:
        return;
    }
}

void F_amodel::P_Plane_KeyPress(int character)
{
    // Step keys count only in value mode. The range check keeps the code within ASCII, so the
    // conversion to char below loses nothing.
    if (!m_val->isChecked() || character < 0 || character > 127)
        return;
    amodel::StepKey(m_model, static_cast<char>(character));
}

} // namespace quelmora
