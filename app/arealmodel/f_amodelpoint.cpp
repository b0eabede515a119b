// The areal model window's calculation point: the read-outs and their boxes, the distances,
// the value at the point, the wells handed to a test and the test project made from the model.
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
#include "core/testdata/loader.h"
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

namespace {

// The calculation point's marker, twips.
constexpr double CentreMarkerTwips = 80.0;

} // namespace

// ---------------------------------------------------------------------------------------------
// Read-outs

QLabel* F_amodel::StatusPanel(int index) const { return m_panels.at(static_cast<size_t>(index)); }

F_Adist* F_amodel::DistanceDialog() const { return m_dist; }

void F_amodel::SetPanel(int index, const QString& text) { StatusPanel(index)->setText(text); }

// The centre is kept as text in status panels 5 and 6 and parsed back here on each call.
// DefWellCentre has to fill those panels first, and the result is no more precise than the text
// shown there.
std::pair<float, float> F_amodel::DefXcYc() const
{
    return amodel::DefXcYc(
        StatusPanel(5)->text().toStdString(), StatusPanel(6)->text().toStdString());
}

// Puts the point at x, y without holding it to the model; the clamping is done by T_x_LostFocus
// and T_y_LostFocus. Lines, boxes and distance read-outs are brought into step here, so a caller
// needs no further refresh.
void F_amodel::MoveCalcPoint(float x, float y)
{
    const ArealModel& m = m_model;
    m_plane->LineNamed(QStringLiteral("Line_v")).SetEnds(x, m.Y1, x, m.Y2);
    m_plane->LineNamed(QStringLiteral("Line_h")).SetEnds(m.X1, y, m.X2, y);
    // Both boxes are filled before the distance is worked out, because ShowDistanceToCalcPoint
    // reads the point from them and not from x and y.
    m_tx->setText(Q(amodel::ShownNumber(x)));
    m_ty->setText(Q(amodel::ShownNumber(y)));
    ShowDistanceToCalcPoint();
    m_plane->update();
}

// Two distances to the same centre are shown. Panel 4 takes the position written in panels 1 and
// 2, while the distance box takes the point in the x and y boxes.
void F_amodel::ShowDistanceToCalcPoint()
{
    const float x = amodel::PanelNumber(StatusPanel(1)->text().toStdString(), 3);
    const float y = amodel::PanelNumber(StatusPanel(2)->text().toStdString(), 3);
    const auto [xc, yc] = DefXcYc();
    SetPanel(4, Q(amodel::DistancePanel(x, y, xc, yc)));
    // Outside the "Mesh" mode and with m_val unticked the distance box is left as it is.
    if (L_buffer == QLatin1String("Mesh") || m_val->isChecked())
        m_tr->setText(Q(amodel::DistanceBoxText(Val(m_tx), Val(m_ty), xc, yc)));
}

// Works out the centre anew from the model's wells and publishes it through the panels. It has to
// run again after the wells change, since DefXcYc reads the panels and not the wells.
void F_amodel::DefWellCentre()
{
    const auto [xc, yc] = amodel::WellCentre(m_model);
    const QSizeF size = MarkerSize(CentreMarkerTwips);
    // The marker hangs from its top left corner with a negative height, as y grows upwards. With a
    // centre of (10, 20) and a size of 4 by 4 it starts at (8, 22) and reaches down to y = 18, so
    // the centre lies in its middle.
    m_plane->ShapeNamed(QStringLiteral("Sh_center"))
        .SetBounds(xc - size.width() / 2, yc + size.height() / 2, size.width(), -size.height());
    // The panels are the stored centre, so they are written before the boundary lines, which start
    // from it, are read again.
    const auto [p5, p6] = amodel::CentrePanels(xc, yc);
    SetPanel(5, Q(p5));
    SetPanel(6, Q(p6));
    // The boundary lines are drawn from the centre: with a boundary they follow it, and
    // "bound.am" is read again.
    if (m_model.BoundaryCode != 0)
        ReadBoundFile();
}

// Holds the typed x to the model's extent along x, then moves the vertical line and refreshes the
// distances. The text is rewritten when clamping changed the number; otherwise it stays exactly as
// typed.
void F_amodel::T_x_LostFocus()
{
    const ArealModel& m = m_model;
    const double v = amodel::ClampToModel(Val(m_tx), m.ModelX0, m.ModelLength);
    if (v != Val(m_tx))
        m_tx->setText(Q(amodel::ShownNumber(static_cast<float>(v))));
    // The box is read again instead of using v, so the line stands where the shown, possibly
    // rounded, number says. The line keeps its y ends.
    auto& line = m_plane->LineNamed(QStringLiteral("Line_v"));
    line.SetEnds(Val(m_tx), line.Y1(), Val(m_tx), line.Y2());
    ShowDistanceToCalcPoint();
    m_plane->update();
}

// The counterpart of T_x_LostFocus for y: held by ModelY0 and ModelWidth, and the horizontal line
// moves while its x ends stay.
void F_amodel::T_y_LostFocus()
{
    const ArealModel& m = m_model;
    const double v = amodel::ClampToModel(Val(m_ty), m.ModelY0, m.ModelWidth);
    if (v != Val(m_ty))
        m_ty->setText(Q(amodel::ShownNumber(static_cast<float>(v))));
    auto& line = m_plane->LineNamed(QStringLiteral("Line_h"));
    line.SetEnds(line.X1(), Val(m_ty), line.X2(), Val(m_ty));
    ShowDistanceToCalcPoint();
    m_plane->update();
}

// Turns a typed distance into a point. m_tr0 holds the text last dealt with, so merely passing
// through the box does not move the point.
void F_amodel::T_r_LostFocus()
{
    if (m_tr->text() == m_tr0 || !m_val->isChecked())
        return;
    // Remembered before the point is sought, so a text that gives no point is not tried again at
    // the next loss of focus.
    m_tr0 = m_tr->text();
    const auto [xc, yc] = DefXcYc();
    const auto point
        = amodel::PointAtDistance(xc, yc, text::LeadingNumber(m_tr->text().toStdString()));
    if (!point)
        return;
    // The point goes through the boxes' text and back, so the lines are drawn at the numbers the
    // user sees.
    m_tx->setText(Q(amodel::ShownNumber(point->first)));
    m_ty->setText(Q(amodel::ShownNumber(point->second)));
    MoveCalcPoint(Val(m_tx), Val(m_ty));
    // MoveCalcPoint has rewritten the distance box from the rounded coordinates. Without taking
    // its text again, the next loss of focus would see a new distance and move the point once
    // more.
    m_tr0 = m_tr->text();
    m_plane->ShapeNamed(QStringLiteral("Sh_circle")).SetVisible(false);
}

// A text set by code causes no loss of focus, so the two handlers are called directly to clamp the
// values and move the lines.
void F_amodel::CalcPointToCentre()
{
    const auto [xc, yc] = DefXcYc();
    m_tx->setText(Q(amodel::ShownNumber(xc)));
    T_x_LostFocus();
    m_ty->setText(Q(amodel::ShownNumber(yc)));
    T_y_LostFocus();
    // Set last, because each handler above may rewrite the distance box. The matching m_tr0 makes
    // T_r_LostFocus take the zero as already handled.
    m_tr->setText(QStringLiteral("0"));
    m_tr0 = m_tr->text();
}

// Moves one end of the measuring line, chosen by the mouse button. The line on the plane follows
// even when no distance dialog exists; the dialog's boxes are filled when there is one.
void F_amodel::DefDistance(float x, float y, int button, int shift)
{
    amodel::DefDistanceEnds(m_distLine, x, y, button, shift);
    m_plane->LineNamed(QStringLiteral("Line_dist"))
        .SetEnds(m_distLine.X1, m_distLine.Y1, m_distLine.X2, m_distLine.Y2);
    m_plane->update();
    if (!m_dist)
        return;
    // The boxes copy the other end's text with Ctrl (x) or Alt (y), as the line does.
    const bool first = button == amodel::LeftButton;
    // Boxes 1 and 2 hold the x of the two ends, 3 and 4 their y. The left button fills 1 and 3 and
    // may copy from 2 and 4; another button does the reverse.
    QLineEdit* bx = m_dist->T_xy(first ? 1 : 2);
    QLineEdit* by = m_dist->T_xy(first ? 3 : 4);
    QLineEdit* ox = m_dist->T_xy(first ? 2 : 1);
    QLineEdit* oy = m_dist->T_xy(first ? 4 : 3);
    // Ctrl gives both ends the same x, a vertical line, and Alt the same y, a horizontal one. The
    // tests are for equality, so any other value of shift takes both coordinates from the mouse.
    if (shift == amodel::CtrlKey) {
        bx->setText(ox->text());
        by->setText(Q(amodel::ShownNumber(y)));
    } else if (shift == amodel::AltKey) {
        bx->setText(Q(amodel::ShownNumber(x)));
        by->setText(oy->text());
    } else {
        bx->setText(Q(amodel::ShownNumber(x)));
        by->setText(Q(amodel::ShownNumber(y)));
    }
}

void F_amodel::RandomColorWell()
{
    // Seeded from the clock, so repeated calls give different colours; nothing here keeps the
    // colours of two neighbouring wells apart.
    std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 1; i <= m_model.WellCount; ++i) {
        // A number from 0 up to but not including 1, times 255 and rounded, gives 0 to 255: 0.5
        // becomes 127.5 and so 128.
        const auto component
            = [&] { return static_cast<int32_t>(std::lround(unit(generator) * 255)); };
        const int32_t r = component(), g = component(), b = component();
        // Red lies in the lowest byte, then green, then blue. Red 255, green 128 and blue 0 give
        // 255 + 256 * 128 = 33023.
        m_model.ColWell(i) = r + 256 * g + 65536 * b;
    }
}

// ---------------------------------------------------------------------------------------------
// The value at the calculation point

amodel::PointModel F_amodel::PointSnapshot() const
{
    amodel::PointModel p = amodel::SnapshotOf(m_model, m_links.ModelFolder);
    // The snapshot takes the centre from the panels, so it matches what the window shows at this
    // moment.
    const auto [xc, yc] = DefXcYc();
    p.CentreX = xc;
    p.CentreY = yc;
    p.WellMarkerWidth = static_cast<float>(m_wellSize.width());
    // The height may carry the sign of the upward y axis; the calculation is given its magnitude.
    p.WellMarkerHeight = static_cast<float>(std::abs(m_wellSize.height()));
    p.ObsMarkerWidth = static_cast<float>(m_obsSize.width());
    p.ObsMarkerHeight = static_cast<float>(std::abs(m_obsSize.height()));
    p.ShownWellMarkers = m_shownWellMarkers;
    p.ShownObsMarkers = m_shownObsMarkers;
    // Without the layer list in the window, the two layer fields keep what SnapshotOf put there.
    if (auto* lay = findChild<QComboBox*>(QStringLiteral("Cmb_lay"))) {
        p.LayerIndex = lay->currentIndex();
        p.LayerListCount = lay->count();
    }
    return p;
}

// Computes the drawdown at the point and shows it as it is, or as a head when mode is 2. The
// calculation works in the application's session, whose selection is handed back to
// SetVariantAndZone after the run.
void F_amodel::CalcPointValue(int mode)
{
    // Qt stacks override cursors, so each way out of this method has to restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Session& s = platform::AppSession();
    const amodel::PointModel p = PointSnapshot();
    const double x = text::LeadingNumber(m_tx->text().toStdString());
    const double y = text::LeadingNumber(m_ty->text().toStdString());
    float value = MissingValue;
    try {
        const amodel::SavedSelection saved = amodel::PrepareCalcPoint(s, p, x, y);
        float t = static_cast<float>(text::LeadingNumber(m_time->text().toStdString()));
        // In the "Mesh" mode the time comes from the test's time table and not from the box. A
        // layer outside the table, such as -1, gives 0, and the box is overwritten to show the
        // time used.
        if (L_buffer == QLatin1String("Mesh")) {
            const int layer = m_model.TimeLayer;
            t = layer >= 0 && layer <= s.Test.Times.Upper() ? s.Test.Times(layer) : 0.0f;
            m_time->setText(Q(amodel::ShownNumber(t)));
        }
        value = amodel::RunSchema(s, p, t);
        amodel::SetVariantAndZone(s, saved);
    } catch (const text::FileError& e) {
        QApplication::restoreOverrideCursor();
        // The old value and its marker are removed, so that a failed calculation does not leave an
        // earlier result on show.
        m_value->clear();
        m_cross->LineNamed(QStringLiteral("Line_PointH")).SetVisible(false);
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
        return;
    }
    // The missing value is tested before the conversion to head, since subtracting it would turn
    // it into an ordinary number. With an initial head of 50 and a drawdown of 3.2, mode 2 shows
    // 46.8.
    if (value == MissingValue) {
        m_value->clear();
    } else {
        if (mode == 2)
            value = s.Test.InitialHead - value;
        ShowValueName(mode == 2
                ? (s.IsEnglish ? QStringLiteral("Head, m") : QStringLiteral("Напор, м"))
                : (s.IsEnglish ? QStringLiteral("Drawdown, m") : QStringLiteral("Понижение, м")));
        m_value->setText(Q(amodel::ShownNumber(value)));
    }
    auto& marker = m_cross->LineNamed(QStringLiteral("Line_PointH"));
    // Runs along the section by y when m_crossDir is ticked and by x otherwise. Both ends of the
    // line coincide, so it marks a single spot.
    const double level = amodel::SectionMarkerDepth(s, p, value, mode);
    const double along = m_crossDir->isChecked() ? y : x;
    marker.SetEnds(along, level, along, level);
    marker.SetVisible(true);
    m_cross->update();
    QApplication::restoreOverrideCursor();
}

// Loads the model's parameters into the session. A failure is reported to the user but not to the
// caller: the boundary code is returned either way.
int16_t F_amodel::DefParamRatePit()
{
    try {
        amodel::LoadModelParamsStrict(platform::AppSession(), PointSnapshot());
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
    }
    return m_model.BoundaryCode;
}

float F_amodel::Unconf_Ihead() const
{
    return static_cast<float>(platform::AppSession().Test.InitialHead - m_model.ModelThickness);
}

// Takes over a list of wells whose length is set by the names alone. The wells' other arrays are
// then brought to the same upper bound, so any index up to WellCount is valid in each of them.
void F_amodel::TakeWell(const Array1D<std::string>& names, const Array1D<float>& rates,
    const Array1D<float>& xs, const Array1D<float>& ys)
{
    ArealModel& m = m_model;
    const int n = names.Upper();
    m.NameWell = names;
    m.RateWell = rates;
    m.XWell = xs;
    m.YWell = ys;
    // An empty array may have a negative upper bound; the count does not go below 0.
    m.WellCount = static_cast<int16_t>(std::max(n, 0));
    for (auto* a : { &m.ZWell, &m.LWell, &m.RwWell, &m.ZWell2, &m.LWell2 })
        a->RedimPreserve(n);
    m.TransparentWell.RedimPreserve(n);
    m.VarRateWell.RedimPreserve(n);
    m.ColWell.RedimPreserve(n);
    m.RateWell.RedimPreserve(n);
    m.XWell.RedimPreserve(n);
    m.YWell.RedimPreserve(n);
}

// Keeps the result in m_export, which CreateQuelmoraProject later passes to the conversion, so
// this has to be called first.
void F_amodel::WriteWellQuelmoraProject() { m_export = amodel::WriteWellQuelmoraProject(m_model); }

// Asks for the new test's file and clears its folder of old test files if the user agrees. The
// session's test folder is emptied at the start and set at the very end, so after false it is
// empty.
bool F_amodel::ChooseNewTestFile(QWidget* owner)
{
    Session& s = platform::AppSession();
    s.Folders.TestFolder.clear();
    platform::FileDialogRequest request;
    request.Title = { "Create new QUELMORA project", "Создать новый проект для QUELMORA" };
    request.Filter = { "*.oat|*.oat", "*.oat|*.oat" };
    request.DefaultExt = "oat";
    request.OverwritePrompt = true;
    const auto chosen = platform::Services().FileDialogs->Save(owner, request, s.IsEnglish);
    if (!chosen || chosen->Path.empty())
        return false;
    const amodel::TestTarget target = amodel::TestTargetOf(chosen->Path, chosen->FileTitle);
    if (amodel::IsProgramFolder(target.Folder, s.Folders.AppFolder)) {
        platform::ShowMessage(
            { "Create folfer for data", "Данные должны находиться в отдельном каталоге" },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Error,
            platform::MessageButtons::Ok, owner);
        return false;
    }
    // The files of an earlier test would mix with the new ones. The second button, No, is the
    // default, and refusing leaves both the files and the test name untouched.
    if (amodel::HoldsTestFiles(target.Folder)) {
        const auto answer
            = platform::ShowMessage({ "Files already exist. Do you want to delete them?",
                                        "Файлы уже существуют. Удалить их?" },
                { "Warning", "Предупреждение" }, platform::MessageIcon::Warning,
                platform::MessageButtons::YesNo, owner, platform::MessageDefault::Second);
        if (answer != platform::MessageResult::Yes)
            return false;
        amodel::DeleteTestFiles(target.Folder);
    }
    s.Folders.TestFolder = target.Folder;
    s.Folders.TestName = target.Name;
    return true;
}

// Runs from the choice of file through conversion and writing to reading the test back. True means
// that all of it succeeded; false covers a cancelled choice as well as a reported failure.
bool F_amodel::CreateQuelmoraProject(const std::function<void(int)>& progress, QWidget* owner)
{
    if (!owner)
        owner = this;
    if (!ChooseNewTestFile(owner))
        return false;
    Session& s = platform::AppSession();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_conversion = amodel::ConvertModelPoints(s, PointSnapshot(), m_model, m_export, progress);
        s.Test.ObsCount = static_cast<int16_t>(m_conversion.Names.size());
        // The boxes take the last converted point. The check is needed because an empty list has
        // no last element.
        if (!m_conversion.Coordinates.empty()) {
            m_tx->setText(Q(amodel::ShownNumber(m_conversion.Coordinates.back().first)));
            m_ty->setText(Q(amodel::ShownNumber(m_conversion.Coordinates.back().second)));
        }
        amodel::WriteTestFromModel(s.Folders.TestFolder,
            amodel::TestFilesFromModel(
                s, m_model, m_conversion, m_links.ModelFolder, s.Folders.TestName));
        // The session now names the test just written; it is read back, so that its counts and
        // tables agree again (the point calculations used the session's test as their scratch,
        // and the count of points alone left its tables short for every window that reads them).
        // A test of no points has nothing to read by well: its count alone is safe.
        if (s.Test.ObsCount > 0)
            LoadTestData(s);
    } catch (const text::FileError& e) {
        // The cursor is restored before the message, so the user does not answer it under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        platform::ShowMessage({ e.Message(true), e.Message(false) },
            { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error,
            platform::MessageButtons::Ok, owner);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}
} // namespace quelmora
