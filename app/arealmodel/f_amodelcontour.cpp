// The model window's part of the contour map: its command, the lattice and kriging stages it
// starts through the contour dialog, the kriged grid read back and the contours drawn on the
// plane.
#include "app/arealmodel/contourpaint.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_amodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

namespace quelmora {

namespace {

const platform::Bilingual Title { "Groundwater potentiometric map", "Построение изолиний" };

} // namespace

F_aIsoln* F_amodel::ContourDialog() const { return m_isoln; }

void F_amodel::SetContourDialog(F_aIsoln* dialog) { m_isoln = dialog; }

// The visibility is read before the pipeline stops and the dialog is deleted, because only a
// dialog that was on screen has the main window released for it. The pipeline has to stop first,
// so that no stage is still working for a dialog that is about to go.
void F_amodel::CloseContourDialog()
{
    if (!m_isoln)
        return;
    const bool shown = m_isoln->isVisible();
    m_isoln->StopPipeline();
    if (shown)
        ReleaseMainWindow(m_isoln.data());
    delete m_isoln.data();
}

// With grid results shown, the time comes from the selected layer, and a layer outside the
// session's time table gives 0. Otherwise it is the leading number of the time box.
float F_amodel::ContourTime() const
{
    if (L_buffer == QLatin1String("Mesh")) {
        const Session& s = platform::AppSession();
        const int layer = m_model.TimeLayer;
        return layer >= 0 && layer <= s.Test.Times.Upper() ? s.Test.Times(layer) : 0.0f;
    }
    return static_cast<float>(text::LeadingNumber(m_time->text().toStdString()));
}

void F_amodel::ContourViewChanged()
{
    // A map belongs to the window it was computed for: a new view asks for a new computation.
    if (!m_isoln || m_isoln->RangeEmpty() || !m_isoln->RangeWindow())
        return;
    amodel::MapWindow w;
    X12_Y12(w.X1, w.Y1, w.X2, w.Y2);
    const amodel::MapWindow& r = *m_isoln->RangeWindow();
    // The corners are compared exactly, so a pan or zoom that moves a single corner by any amount
    // drops the range.
    if (w.X1 != r.X1 || w.Y1 != r.Y1 || w.X2 != r.X2 || w.Y2 != r.Y2)
        m_isoln->ResetRange();
}

void F_amodel::C_isoline_Click()
{
    LeaveValueAndZoomModes();
    F_aIsoln* dialog = F_aIsoln::Open(this);
    // Results already there are only shown again, and a run in progress is left alone, so a second
    // click never starts a second pipeline.
    if (dialog->RangeEmpty() && !dialog->Running()) {
        Form_Resize();
        dialog->show();
        dialog->NumberLineGSLIB();
        dialog->StartPipeline(true, true, true);
    }
    dialog->ShowWithTheKeys();
}

// Unlike C_isoline_Click this leaves the form size as it is and draws the flow arrow even while
// the stages it started may still be running.
void F_amodel::C_Hisoline_Click()
{
    F_aIsoln* dialog = F_aIsoln::Open(this);
    dialog->ShowWithTheKeys();
    if (dialog->RangeEmpty() && !dialog->Running())
        dialog->StartPipeline(true, true, true);
    DrawFlowArrow();
    platform::ActivateWindow(dialog);
}

void F_amodel::ApplyIsoline()
{
    if (m_zonePanel->isHidden())
        Form_Resize();
    IsolineCalcPoint();
}

// Only the first of the three stage flags is set here. BuildIsolineMap sets the other two, so one
// call after the other asks for what C_isoline_Click requests at once.
void F_amodel::IsolineCalcPoint() { F_aIsoln::Open(this)->StartPipeline(true, false, false); }

void F_amodel::IsolineCalcPoint2()
{
    F_aIsoln* dialog = F_aIsoln::Open(this);
    amodel::MapWindow w;
    X12_Y12(w.X1, w.Y1, w.X2, w.Y2);
    // The points are worked out here from the current window and the dialog's lattice size, and
    // handed over with the request for the first stage.
    dialog->StartPipeline(true, false, false,
        amodel::CombinedIsolinePoints(
            PointSnapshot(), w, dialog->LatticeNx(), dialog->LatticeNy()));
}

void F_amodel::BuildIsolineMap() { F_aIsoln::Open(this)->StartPipeline(false, true, true); }

void F_amodel::EndIsolinePoints()
{
    for (QLineEdit* box : { m_tx, m_ty, m_tr, m_value })
        box->clear();
    m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
    m_cross->update();
}

std::optional<amodel::KrigingGrid> F_amodel::ReadIsolineGrid()
{
    F_aIsoln* dialog = m_isoln;
    if (!dialog)
        return std::nullopt;
    amodel::MapWindow w;
    X12_Y12(w.X1, w.Y1, w.X2, w.Y2);
    // A copy by value: GridPlot and MakeRObsWell are given this session to work on, so the node
    // tests leave the application's own session as it was.
    Session s = platform::AppSession();
    const amodel::PointModel m = PointSnapshot();
    std::function<bool(double, double)> outside;
    try {
        // Only a model with a boundary has nodes outside the aquifer.
        if (m.BoundaryCode != 0) {
            amodel::GridPlot(s, m, 0);
            // The lambda holds s and m by reference and may only be called while this method runs.
            // A node counts as outside when the first boundary distance is -1, and the bound check
            // comes first because the array can be empty.
            outside = [&s, &m](double x, double y) {
                amodel::MakeRObsWell(s, m, x, y);
                return s.Test.ObsBoundDist.Upper() >= 1 && s.Test.ObsBoundDist(1) == -1.0f;
            };
        }
        amodel::KrigingGrid grid = amodel::ReadKrigingGridFile(
            m_links.AppFolder, dialog->GridNx(), dialog->GridNy(), w, outside);
        // The dialog gets the range before the grid is returned, so DrawIsolines can build its
        // levels from the values just read.
        dialog->FillRange(grid);
        return grid;
    } catch (const text::FileError& e) {
        platform::ShowMessage({ "The kriged grid cannot be read: " + e.Message(true)
                                      + "\nPlease calculate the values again.",
                                  "Не удается прочитать сетку кригинга: " + e.Message(false)
                                      + "\nРассчитайте значения заново." },
            Title, platform::MessageIcon::Error);
        return std::nullopt;
    }
}

// Open makes sure a dialog exists, so an empty result from ReadIsolineGrid means a failed read
// that the user has already been told about.
void F_amodel::DrawIsolines()
{
    F_aIsoln* dialog = F_aIsoln::Open(this);
    const std::optional<amodel::KrigingGrid> read = ReadIsolineGrid();
    if (!read)
        return;
    // An empty table, or one whose first row has no value, is filled as if the user had pressed
    // the button. This has to follow ReadIsolineGrid, which hands the dialog its range.
    if (dialog->LevelTable().empty() || dialog->LevelTable().front().Value.empty())
        dialog->C_EnterClass_Click();
    std::vector<amodel::ContourLevel> levels;
    for (const amodel::Level& l : dialog->Levels())
        levels.push_back({ l.Value, l.Label, l.Width, l.Colour });
    amodel::KrigedGrid grid;
    grid.x = read->X;
    grid.y = read->Y;
    grid.z = read->Z;
    amodel::PlaneWindow w;
    X12_Y12(w.x1, w.y1, w.x2, w.y2);
    amodel::ContourLabelLook look;
    look.indentPercent = dialog->LabelIndentPercent();
    look.digits = dialog->LabelDigits();
    look.transparent
        = amodel::LabelTransparency(m_links.ModelFolder, L_buffer == QLatin1String("Mesh"));
    look.fontFile = m_links.ModelFolder + amodel::LabelFontFile;
    amodel::PaintContours(*m_plane, grid, levels, w, look);
    m_plane->update();
    // Counts finished drawings only; a failed read returns before this.
    ++m_contourDraws;
}

} // namespace quelmora
