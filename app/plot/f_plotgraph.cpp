// The graphical methods of F_plot: entering the method, the straight line, the type curve, the
// step-rate cursor and the rate overlays. The rules are Qt-free (graphmethod, straightline,
// typematch, stepcursor, rateoverlay); this file moves the overlay lines and fills the Value
// window.

#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/linecalc.h"
#include "core/solutions/images.h"
#include "core/text/numbertext.h"
#include "f_plot.h"
#include "f_value.h"
#include "graphmethod.h"
#include "plotkinds.h"
#include "rateoverlay.h"
#include "stepcursor.h"
#include "straightline.h"
#include "typematch.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <vector>

namespace quelmora {

namespace {

namespace keys = plot::keys;

Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Replaces every comma, not only a decimal one: "0,25" becomes "0.25", and a comma used as
// punctuation would turn into a dot as well.
QString Dots(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }

QString Num(float v) { return Dots(Q(text::GeneralNumberText(v))); }

// The brackets belong to the control's name, so 3 gives "Line_et(3)". Drawn segments count from 1;
// index 0 is the template that BurnTypeCurve asks for width and colour.
QString SegmentName(int i) { return QStringLiteral("Line_et(%1)").arg(i); }

} // namespace

// Each routine captures this window, so a hook must not be called after the window is gone. Hooks
// not assigned here keep whatever they hold, which is why callers test them before use.
void F_plot::FillModeHooks()
{
    m_hooks.StraightLineKey = [this](int key) { LineKey(key); };
    m_hooks.PlaceInitialLine = [this] { PlaceInitialLine(); };
    m_hooks.PlaceLine
        = [this](float x1, float x2, float y1, float y2) { PlaceLine(x1, x2, y1, y2); };
    m_hooks.SaveStraightLine = [this](float x1, float x2, float y1, float y2) {
        Session& s = S();
        platform::ServiceNotifier notifier;
        // The save runs first, with or without a history link; the history gets a record only when
        // the save reports success.
        if (linecalc::SaveLineCalc(s, notifier, x1, x2, y1, y2) && m_links.AppendHistory)
            m_links.AppendHistory();
    };
    m_hooks.TypeCurveKey = [this](int key, float x, float y) { TypeCurveKey(key, x, y); };
    m_hooks.StepRateKey = [this](int key, float x, float y) { StepRateKey(key, x, y); };
}

// ---------------------------------------------------------------------------------------------
// Entry

void F_plot::Menu_lines()
{
    Session& s = S();
    Overlay("Line_only").SetVisible(false);
    Overlay("Line_v").SetVisible(false);
    Overlay("Line_h").SetVisible(false);
    // A free line or a cross-hair ends without its Esc processing.
    CloseLineWindow();
    EnableCommand("Mt_line", false);
    EnableCommand("Tlbr_main(16)", false);
    Overlay("Line_L").SetVisible(true);

    const plot::MethodChoice m = plot::ChooseMethod(s.Analysis.PlotName, s.Analysis.SchemeKey);
    HLineMode = m.HLineMode;
    // A type-curve method also passes through here with a straight-line name, which is replaced
    // further down once the curve has been built.
    s.Analysis.MethodName = std::string(m.HLineMode ? plot::MethodHLine : plot::MethodLine);

    LayoutValueParams();
    if (m.TimeList) {
        FillValueTimeList();
        // Set after the list has been filled, so that the caption says times instead of wells. The
        // window pointer becomes null when the window is destroyed, hence the test.
        if (m_value)
            m_value->L_well->setText(
                s.IsEnglish ? QStringLiteral("Times, day:") : QStringLiteral("Время, сут:"));
    } else {
        FillValueWellList();
    }
    if (m.TypeCurve) {
        Overlay("Line_L").SetVisible(false);
        Overlay("Line_s_v").SetVisible(true);
        Overlay("Line_s_h").SetVisible(true);
        if (m_hooks.MakeTypeCurve)
            m_hooks.MakeTypeCurve();
        s.Analysis.MethodName = std::string(plot::MethodType);
    }
    SetKeyPreview(true);
    // "3": the line's steps become a tenth of the ranges, and the line is placed once more.
    LineKey(keys::Digit3);
    // The match point and its readouts, so that the panel shows the curve's parameters at once.
    if (m.TypeCurve)
        TypeCurveKey(keys::Refresh, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Straight line

void F_plot::LineKey(int key)
{
    if (key == keys::Esc) {
        LeaveLineMode();
        return;
    }
    const platform::LineControl& l = Overlay("Line_L");
    // The ends are listed as both abscissas, then both ordinates, not point by point; swapping the
    // middle two would still compile.
    plot::LineEnds e { PixelToX(static_cast<float>(l.X1())), PixelToX(static_cast<float>(l.X2())),
        PixelToY(static_cast<float>(l.Y1())), PixelToY(static_cast<float>(l.Y2())) };
    const plot::WorldRange w { m_frame.Xmin, m_frame.Xmax, m_frame.Ymin, m_frame.Ymax };
    plot::LineStepSizes steps { m_modeValues.LineStepX, m_modeValues.LineStepY };
    const bool place = plot::ApplyLineKey(key, HLineMode, w, e, steps);
    // Stored whether or not the line is to be placed, so a key that changes only the step size is
    // not lost.
    m_modeValues.LineStepX = static_cast<float>(steps.X);
    m_modeValues.LineStepY = static_cast<float>(steps.Y);
    if (place)
        PlaceLine(static_cast<float>(e.X1), static_cast<float>(e.X2), static_cast<float>(e.Y1),
            static_cast<float>(e.Y2));
}

// Gives back the two commands that Menu_lines switched off. The line is just hidden, and nothing
// is saved on this way out.
void F_plot::LeaveLineMode()
{
    Overlay("Line_L").SetVisible(false);
    EnableCommand("Mt_line", true);
    EnableCommand("Tlbr_main(16)", true);
    CloseValueWindow();
    SetKeyPreview(false);
    EnableCommand("Mv_escape", false);
    EnableCommand("Mv_Enter", false);
}

// Picks the starting ends by plot kind, line direction and rate delay, then goes through
// PlaceLine, so the first line gets its parameters and readouts in the same way as a moved one.
void F_plot::PlaceInitialLine()
{
    Session& s = S();
    const std::string& name = s.Analysis.PlotName;
    const plot::WorldRange w { m_frame.Xmin, m_frame.Xmax, m_frame.Ymin, m_frame.Ymax };
    const float xmin = m_frame.Xmin;
    const float xmax = m_frame.Xmax;
    linecalc::FittedLine f;
    switch (plot::InitialLineStart(name, HLineMode, s.Test.RateDelay)) {
    case plot::LineStart::HorizontalAtTop:
        f = { xmin, xmax, m_frame.Ymax, m_frame.Ymax };
        break;
    case plot::LineStart::HorizontalAtLast: {
        const int well = m_frame.CurWell;
        const int last = s.Test.TimeCount;
        // Both indices are checked before the drawdown is read, since the arrays count from 1 and
        // the current well may lie outside them. Without a valid well or time the height is
        // MissingValue.
        const bool known = well >= 1 && well <= s.Test.ObsCount && last >= 1;
        const float y = known ? s.Test.Drawdowns(well, last) : MissingValue;
        f = { xmin, xmax, y, y };
        break;
    }
    case plot::LineStart::FitTime:
        f = linecalc::FitLineTime(s, m_frame, m_frame.CurWell, xmin, xmax);
        break;
    case plot::LineStart::FitComposite:
        f = linecalc::FitLineComposite(s, m_frame, xmin, xmax);
        break;
    case plot::LineStart::FitDistance:
        f = linecalc::FitLineDistance(s, m_frame, m_frame.CurTime, xmin, xmax);
        break;
    case plot::LineStart::LowerCorner:
        // The far end stops a ninth of each range short of the maximum. With X from 0 to 9 and Y
        // from 0 to 18 the line runs from (0, 0) to (8, 16).
        f = { xmin, xmax - (xmax - xmin) / 9, m_frame.Ymin,
            m_frame.Ymax - (m_frame.Ymax - m_frame.Ymin) / 9 };
        break;
    case plot::LineStart::Default: {
        const plot::LineEnds e = plot::DefaultLineEnds(name, w);
        f = { static_cast<float>(e.X1), static_cast<float>(e.X2), static_cast<float>(e.Y1),
            static_cast<float>(e.Y2) };
        break;
    }
    }
    // Applied last, so it overrides the ends chosen above, a fitted line included.
    if (plot::StartsOnDiagonal(name, HLineMode))
        f = { xmin, xmax, m_frame.Ymin, m_frame.Ymax };
    PlaceLine(f.X1, f.X2, f.Y1, f.Y2);
}

// Draws the line, derives slope and intercept from the world ends as given, not from the rounded
// overlay, and turns them into parameters. When these are refused, the first readout is blanked
// and the reason is told.
void F_plot::PlaceLine(float x1, float x2, float y1, float y2)
{
    Session& s = S();
    Overlay("Line_L").SetEnds(Xgraph(x1), Ygraph(y1), Xgraph(x2), Ygraph(y2));
    const std::string& name = s.Analysis.PlotName;
    const plot::SlopeIntercept si
        = plot::LineSlopeIntercept({ x1, x2, y1, y2 }, s.Analysis.SchemeKey, name);
    // On plots where a line belongs to one moment the calculation needs the current time; on the
    // others it needs the current well.
    const int index = plot::LineIndexIsTime(name) ? m_frame.CurTime : m_frame.CurWell;
    const linecalc::LineOutcome outcome = linecalc::CalcLineParams(
        s, index, static_cast<float>(si.C), static_cast<float>(si.A), PairsInverted);
    ShowLineReadouts(outcome.Derived);
    const linecalc::LineRefusal& refusal = outcome.Refusal;
    QLabel* first = OpenValueWindow()->L_P1Theis;
    if (refusal.Empty()) {
        first->setToolTip(QString());
        // Forgetting the reason after a good line lets the same refusal be announced again later.
        // Refusals A, A, good, A give a message for the first and the last A.
        m_lineRefusal.clear();
        return;
    }
    // The parameters of an earlier line stay in the session; the readout does not pass them off
    // as this line's, and the user is told why there are none: on the readout at every placing,
    // in a message once while the reason holds.
    first->setText(Q(std::string(plot::NoReadout)));
    first->setToolTip(Q(s.IsEnglish ? refusal.English : refusal.Russian));
    // The English text serves as the key in both languages, so changing the interface language
    // does not repeat the message. The tooltip has already been renewed by this point.
    if (refusal.English == m_lineRefusal)
        return;
    m_lineRefusal = refusal.English;
    platform::ShowMessage({ refusal.English, refusal.Russian }, { "Straight line", "Прямая" },
        platform::MessageIcon::Warning);
}

// A parameter without a text leaves its label as it was, so labels that do not apply to the method
// keep their earlier content.
void F_plot::ShowLineReadouts(const plot::DerivedValues& derived)
{
    const Session& s = S();
    F_value* w = OpenValueWindow();
    plot::LineReadoutContext c;
    c.SchemeKey = s.Analysis.SchemeKey;
    c.PlotName = s.Analysis.PlotName;
    c.Horizontal = HLineMode;
    c.Treatment = s.Test.Treatment;
    c.WellCountKind = s.Test.WellCountKind;
    c.SchemeVariant = s.Analysis.SchemeVariant;
    c.Derived = derived;
    const plot::LineReadouts r = plot::LineReadoutTexts(s.Params, c);
    const std::pair<const std::optional<std::string>&, QLabel*> labels[]
        = { { r.P1, w->L_P1Theis }, { r.P2, w->L_P2Theis }, { r.P3, w->L_P3Theis } };
    for (const auto& [text, label] : labels)
        if (text)
            label->setText(Dots(Q(*text)));
}

// ---------------------------------------------------------------------------------------------
// Type curve

void F_plot::TypeCurveKey(int key, float x, float y)
{
    if (key == keys::Esc) {
        LeaveTypeCurve();
        return;
    }
    const plot::WorldRange w { m_frame.Xmin, m_frame.Xmax, m_frame.Ymin, m_frame.Ymax };
    const bool click = key == plot::TypeCurveClick;
    const bool moved = plot::ApplyTypeCurveKey(
        key, w, m_modeValues, click ? PixelToX(x) : 0.0, click ? PixelToY(y) : 0.0);
    // Enter is handled before the test of moved, because it has to act even when the curve stays
    // where it is. Both calls read the loaded segments, so these must not be removed before them;
    // the mode stays on afterwards.
    if (key == keys::Enter) {
        BurnTypeCurve();
        SaveTypeCurve();
        return;
    }
    if (!moved)
        return;
    MoveTypeCurve(m_modeValues.TypeShiftX, m_modeValues.TypeShiftY);
    ShowMatchReadouts();
}

// Gathers the test data that belongs to the match point and shows the resulting parameters.
// Pumping well 1 supplies the rate, screen length and distance; the observation well and the time
// follow the plot's current ones.
void F_plot::ShowMatchReadouts()
{
    Session& s = S();
    const TestData& t = s.Test;
    const int well = m_frame.CurWell;
    const int time = m_frame.CurTime;
    plot::MatchInputs in;
    in.PlotName = s.Analysis.PlotName;
    in.SchemeKey = s.Analysis.SchemeKey;
    in.WellCountKind = t.WellCountKind;
    in.RateKind = t.RateKind;
    in.SchemeVariant = s.Analysis.SchemeVariant;
    // A value the test does not hold reads 0, which the formulas take as unknown.
    const auto at1
        = [](const Array1D<float>& a, int i) { return i >= 1 && i <= a.Upper() ? a(i) : 0.0f; };
    const auto at2 = [](const Array2D<float>& a, int i, int j) {
        return i >= 1 && i <= a.Upper1() && j >= 1 && j <= a.Upper2() ? a(i, j) : 0.0f;
    };
    in.Rate = at1(t.Rates, 1);
    in.PumpScreen = at1(t.PumpScreenLength, 1);
    in.ObsScreen = at1(t.ObsScreenLength, well);
    in.Distance = at2(t.Distances, 1, well);
    // The offsets must cover both wells before the spatial distance is asked for; otherwise the
    // field keeps its initial value.
    if (s.Analysis.SchemeKey.starts_with("Point") && well >= 1 && well <= t.VerticalOffsets.Upper2()
        && t.VerticalOffsets.Upper1() >= 1)
        in.SpatialDistance = schema::SpatialDistance(s, 1, well);
    if (time >= 1 && time <= t.TimeCount)
        in.Time = t.Times(time);
    // Calculated before the window is tested, so anything this does to the session's parameters
    // happens without a Value window too.
    const plot::MatchReadouts r
        = plot::MatchPointParams(m_modeValues.TypeShiftX, m_modeValues.TypeShiftY, in, s.Params);
    if (!m_value)
        return;
    m_value->L_P1Theis->setText(Dots(Q(r.P1)));
    m_value->L_P2Theis->setText(Dots(Q(r.P2)));
    // An empty text means that the method gives no leakage factor, and the field's present content
    // must then survive.
    if (!r.LeakageFactor.empty())
        m_value->T_doppar->setText(Dots(Q(r.LeakageFactor)));
}

// Paints the overlay segments into the picture itself, so the curve remains after LeaveTypeCurve
// has removed them.
void F_plot::BurnTypeCurve()
{
    const int n = TypeCurveSegments();
    if (n == 0)
        return;
    const platform::LineControl& style = Overlay("Line_et(0)");
    m_pictG->SetDrawWidth(style.BorderWidth());
    const platform::LineControl& first = m_pictG->LineNamed(SegmentName(1));
    m_pictG->Line(first.X1(), first.Y1(), first.X2(), first.Y2(), style.BorderColor());
    // Only the first segment needs both ends; each later one continues from where the pen stopped.
    // Three segments make one Line and two LineTo calls.
    for (int i = 2; i <= n; ++i) {
        const platform::LineControl& l = m_pictG->LineNamed(SegmentName(i));
        m_pictG->LineTo(l.X2(), l.Y2(), style.BorderColor());
    }
    // The width is a setting of the picture, so it goes back to 1 or later drawing would inherit
    // the curve's thickness.
    m_pictG->SetDrawWidth(1);
}

// Takes the points from the overlay segments, so they include the shift of the match. Each segment
// contributes its start: 40 segments give 40 pairs.
void F_plot::SaveTypeCurve()
{
    Session& s = S();
    const int n = TypeCurveSegments();
    std::vector<float> xs;
    std::vector<float> ys;
    xs.reserve(static_cast<size_t>(n));
    ys.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const platform::LineControl& l = m_pictG->LineNamed(SegmentName(i));
        xs.push_back(PixelToX(static_cast<float>(l.X1())));
        ys.push_back(PixelToY(static_cast<float>(l.Y1())));
    }
    platform::ServiceNotifier notifier;
    // The limits go in as minimum X, minimum Y, maximum X, maximum Y, unlike the order of
    // WorldRange used elsewhere here.
    if (linecalc::SaveTypeCalc(
            s, notifier, xs, ys, m_frame.Xmin, m_frame.Ymin, m_frame.Xmax, m_frame.Ymax)
        && m_links.AppendHistory)
        m_links.AppendHistory();
}

void F_plot::LeaveTypeCurve()
{
    Overlay("Line_s_v").SetVisible(false);
    Overlay("Line_s_h").SetVisible(false);
    EnableCommand("Mt_line", true);
    EnableCommand("Tlbr_main(16)", true);
    // The count is read once, before the first removal, and the loop goes down from the last
    // segment. It stops at 1 because the template Line_et(0) is needed for the next curve.
    for (int i = TypeCurveSegments(); i >= 1; --i)
        m_pictG->RemoveControl(SegmentName(i));
    m_modeValues.TypeStepX = 0;
    CloseValueWindow();
    SetKeyPreview(false);
}

// ---------------------------------------------------------------------------------------------
// Step-rate cursor

void F_plot::StepRateKey(int key, float x, float y)
{
    if (plot::KindOf(S().Analysis.PlotName).Kind != plot::PlotKind::Q_T)
        return;
    const plot::WorldRange w { m_frame.Xmin, m_frame.Xmax, m_frame.Ymin, m_frame.Ymax };
    // Only Enter and a click carry a meaningful pixel point; for other keys zeros are passed
    // instead of converted coordinates.
    const bool at = key == keys::Enter || key == plot::StepCursorClick;
    const plot::StepCursorAction a = plot::ApplyStepCursorKey(
        key, w, m_modeValues, CrossX, CrossY, at ? PixelToX(x) : 0.0, at ? PixelToY(y) : 0.0);
    const float cx = m_modeValues.CursorX;
    const float cy = m_modeValues.CursorY;
    if (a.Redraw) {
        // Each line of the cross-hair spans the full range of the other axis, so only the cursor's
        // own coordinate changes when it moves.
        Overlay("Line_v").SetEnds(
            Xgraph(cx), Ygraph(m_frame.Ymin), Xgraph(cx), Ygraph(m_frame.Ymax));
        Overlay("Line_h").SetEnds(
            Xgraph(m_frame.Xmin), Ygraph(cy), Xgraph(m_frame.Xmax), Ygraph(cy));
    }
    if (a.Write && m_hooks.WriteStepRow)
        m_hooks.WriteStepRow(plot::StepCellText(cx), plot::StepCellText(cy));
    // Refreshed on every key, even one that neither moves the cross-hair nor writes a row.
    if (m_value) {
        m_value->L_x->setText(Num(cx));
        m_value->L_y->setText(Num(cy));
    }
}

// ---------------------------------------------------------------------------------------------
// Rate overlays

void F_plot::Overlay_Q()
{
    Session& s = S();
    const TestData& t = s.Test;
    // Has to be a copy, not a reference, because the next statement overwrites the name.
    const std::string kept = s.Analysis.PlotName;
    s.Analysis.PlotName = "Q - t";
    OpenViewCurve();

    std::vector<int> wells;
    std::vector<std::vector<float>> rates;
    for (int w = 1; w <= t.PumpCount; ++w) {
        // A pumping well counts as shown when its entry in the shown list equals its name. Skipped
        // wells leave no gap: with wells 1 and 3 shown, index 1 of the lists below stands for well
        // 3.
        if (t.PumpNamesShown(w) != t.PumpNames(w))
            continue;
        wells.push_back(w);
        std::vector<float>& r = rates.emplace_back();
        for (int i = 1; i <= t.TimeCount; ++i)
            r.push_back(t.RateTable(w, i));
    }
    std::vector<double> times;
    for (int i = 1; i <= t.TimeCount; ++i)
        times.push_back(t.Times(i));
    const std::vector<std::vector<plot::WorldPoint>> points
        = plot::RateOverlayPoints(times, rates, m_frame.Ymax);

    if (!points.empty()) {
        // Drawing goes onto a copy of the current picture, so the drawdown plot stays underneath.
        // The inner block ends the drawing object before the canvas is painted back.
        m_canvas = m_pictG->Image();
        {
            plot::PlotDrawing drawing(m_canvas, m_frame, m_styles, m_mark,
                platform::ColorFromValue(m_settings.BackColor), PixelScale());
            for (size_t k = 0; k < wells.size() && k < points.size(); ++k) {
                const int w = wells[k];
                // The style arrays may cover fewer wells than the test has; a well beyond them has
                // no style and is left out.
                if (w > m_styles.LineShown.Upper())
                    continue;
                drawing.SetCurrentWell(w);
                drawing.SetSymbolFont(SymbolFont(w));
                for (const plot::WorldPoint& p : points[k])
                    drawing.DrawSymbol(static_cast<float>(p.X), static_cast<float>(p.Y));
            }
            // A second pass, so that the connecting lines are drawn after the symbols of all
            // wells. An empty series is skipped because its first point is read unconditionally; a
            // single point starts a line but adds no segment.
            for (size_t k = 0; k < wells.size() && k < points.size(); ++k) {
                const int w = wells[k];
                if (w > m_styles.LineShown.Upper() || m_styles.LineShown(w) != 1
                    || points[k].empty())
                    continue;
                drawing.SetCurrentWell(w);
                const std::vector<plot::WorldPoint>& line = points[k];
                drawing.StartPolyline(static_cast<float>(line[0].X), static_cast<float>(line[0].Y));
                for (size_t i = 1; i < line.size(); ++i)
                    drawing.DrawPolylineTo(
                        static_cast<float>(line[i].X), static_cast<float>(line[i].Y));
            }
            drawing.Finish();
        }
        m_pictG->PaintPicture(m_canvas, 0, 0);
    }
    // The name must be restored before the styles are reloaded, because OpenViewCurve goes by the
    // current plot kind.
    s.Analysis.PlotName = kept;
    OpenViewCurve();
}

// Draws straight into the picture, with Ymin as the base of the outlines, and changes nothing in
// the session.
void F_plot::stepdq(int stepCount, const std::vector<std::pair<std::string, std::string>>& rows,
    int width, const QColor& color)
{
    const std::vector<std::vector<plot::WorldPoint>> boxes
        = plot::StepOutlines(stepCount, rows, m_frame.Ymin);
    m_pictG->SetDrawWidth(width);
    for (const std::vector<plot::WorldPoint>& box : boxes) {
        // Joins neighbouring points, so five points give four lines. Starting at 1 and looking
        // back means that an outline with no point or just one draws nothing.
        for (size_t i = 1; i < box.size(); ++i)
            m_pictG->Line(Xgraph(static_cast<float>(box[i - 1].X)),
                Ygraph(static_cast<float>(box[i - 1].Y)), Xgraph(static_cast<float>(box[i].X)),
                Ygraph(static_cast<float>(box[i].Y)), color);
    }
    m_pictG->SetDrawWidth(1);
}

} // namespace quelmora
