// The plot modes of F_plot: the key dispatcher, value reading with the Value window, the plot
// area's keys and mouse, the free line and the axis pictures. The Qt-free rules are in
// plotmodes.h.

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/desktophints.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "axisranges.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/paramlist.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_plot.h"
#include "f_value.h"
#include "maintable.h"
#include "plotkinds.h"
#include "plottitles.h"
#include "transforms.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableView>

#include <cmath>

namespace quelmora {

namespace {

using plot::PlotKind;
namespace keys = plot::keys;

// Hands out a reference to the application's session, so a write through it, such as the
// PointFlags change in ExcludePoint, reaches the shared data and not a copy.
Session& S() { return platform::AppSession(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Takes the string by value, because replace works in place and the caller's text must stay as it
// was. "12,5" becomes "12.5".
QString Dots(QString s) { return s.replace(QLatin1Char(','), QLatin1Char('.')); }

QString Num(float v) { return Dots(Q(text::GeneralNumberText(v))); }

// Looks the plot kind up from the session's plot name at the moment of the call, so nothing has to
// be updated here when the user changes the plot.
const plot::PlotKindInfo& Kind() { return plot::KindOf(S().Analysis.PlotName); }

// The range test needs the four arrow codes to be consecutive, with Left the lowest and Down the
// highest.
bool IsArrow(int key) { return key >= keys::Left && key <= keys::Down; }

// Giving rfind the position 0 lets it match at the start alone, so the rest of the string is not
// searched. The prefix "Theis-" does not match the plain scheme "Theis".
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The distance plot kinds on which a line mode lists times instead of wells.
bool TimeListKind(const plot::PlotKindInfo& k)
{
    // S_Well is ruled out by name, whatever its DistanceKind says, so its list holds wells.
    // Value_ChangeWell relies on this to decide whether a list number is a well or a time.
    return k.DistanceKind && k.Kind != PlotKind::S_Well;
}

// An hourglass while points are switched.
struct BusyCursor
{
    // Qt keeps override cursors on a stack, so the push here must be matched by exactly one pop.
    // The destructor does it on each way out of the scope, early returns included.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copied object would pop the cursor stack a second time, so copying is ruled out.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Overlays and mode state

void F_plot::MakeOverlays()
{
    const QColor red(255, 0, 0);
    for (const char* name :
        { "Line_v", "Line_h", "Line_L", "Line_only", "Line_s_v", "Line_s_h", "Line_et(0)" }) {
        // The lines start hidden because their visibility is the mode state: Mode() and KeyDown
        // work out the current mode from which of them are shown.
        platform::LineControl& line = m_pictG->LineNamed(QString::fromLatin1(name));
        line.SetVisible(false);
        line.SetBorderColor(red);
    }
    // These settings come after the loop, which has just made the lines red. BurnLine draws with
    // the overlay's own width and colour, so they also decide how a line looks once it is drawn
    // into the picture.
    m_pictG->LineNamed(QStringLiteral("Line_L")).SetBorderWidth(2);
    m_pictG->LineNamed(QStringLiteral("Line_only")).SetBorderWidth(2);
    m_pictG->LineNamed(QStringLiteral("Line_only")).SetBorderColor(QColor(0, 0, 255));
    platform::ShapeControl& lens = m_pictG->ShapeNamed(QStringLiteral("Shp_lens"));
    lens.SetVisible(false);
    lens.SetBorderStyle(platform::DrawStyle::Dot);
    m_pictG->setFocusPolicy(Qt::StrongFocus);
    // Without mouse tracking Qt sends move events only while a button is down, and PictG_MouseMove
    // could not keep the status readouts up to date under a free pointer.
    m_pictG->setMouseTracking(true);

    // The picture box reports positions as double, while the handlers and the world conversion
    // work in float, so the lambdas narrow them here.
    connect(
        m_pictG, &platform::PictureBox::MouseDown, this, [this](int b, int s, double x, double y) {
            PictG_MouseDown(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(
        m_pictG, &platform::PictureBox::MouseMove, this, [this](int b, int s, double x, double y) {
            PictG_MouseMove(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(
        m_pictG, &platform::PictureBox::MouseUp, this, [this](int b, int s, double x, double y) {
            PictG_MouseUp(b, s, static_cast<float>(x), static_cast<float>(y));
        });
    connect(m_pictX, &platform::PictureBox::MouseDown, this,
        [this](int b, int s, double, double) { PictX_MouseDown(b, s); });
    connect(m_pictX0, &platform::PictureBox::MouseDown, this,
        [this](int b, int s, double, double) { PictX0_MouseDown(b, s); });
    connect(m_pictY, &platform::PictureBox::MouseDown, this,
        [this](int b, int s, double x, double) { PictY_MouseDown(b, s, static_cast<float>(x)); });
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_pictX, m_pictY, m_pictG, m_caption, m_titleX, m_titleY })
        w->installEventFilter(this);
    m_hooks.LimitLineKey = [this](int key) { LimitLineKey(key); };
    m_hooks.MoveLimitLine = [this](float column) { MoveLimitLine(column); };
    m_hooks.RelabelLogY = [this] { RelabelLogY(); };
    m_hooks.RelabelLogX = [this] { RelabelLogX(); };
    // The leakage factor typed into the Value window is kept in the parameter files at once.
    m_hooks.SaveParams = [this] {
        // The exception is caught here, so a failed write ends in a message and ApplyLeakageFactor
        // goes on. The typed value is already in the session by then and stays in use.
        try {
            quelmora::SaveParams(S());
        } catch (const text::FileError& e) {
            platform::Services().Messages->Show(this, { e.Message(true), e.Message(false) },
                { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
                S().IsEnglish);
        }
    };
    FillModeHooks();
    // A click in the data table during value reading selects that point.
    if (QTableView* grid = m_links.DataTable)
        connect(grid, &QTableView::clicked, this, [this] {
            if (Mode() == plot::PlotMode::ValueReading)
                Value_from_Table();
        });
}

platform::LineControl& F_plot::Overlay(const char* name) const
{
    // The control comes back as a changeable reference although the method is const, so const
    // methods can move or hide an overlay too.
    return m_pictG->LineNamed(QString::fromLatin1(name));
}

plot::Overlays F_plot::OverlaysShown() const
{
    // The result is a snapshot and does not follow later changes. Code that may hide a line, as
    // the Esc branches of KeyDown do, has to take a new one before it tests the lines again.
    plot::Overlays o;
    o.LineV = Overlay("Line_v").Visible();
    o.LineH = Overlay("Line_h").Visible();
    o.LineL = Overlay("Line_L").Visible();
    o.LineOnly = Overlay("Line_only").Visible();
    o.LineSV = Overlay("Line_s_v").Visible();
    o.LineSH = Overlay("Line_s_h").Visible();
    return o;
}

// No mode variable is kept: the mode follows from the visible overlays and the plot kind. Showing
// or hiding one of these lines is therefore a change of mode, while m_keyPreview has to be
// switched separately with SetKeyPreview.
plot::PlotMode F_plot::Mode() const { return plot::ModeOf(OverlaysShown(), Kind().Kind); }

void F_plot::SetKeyPreview(bool on)
{
    // The old value is saved before it is overwritten, because the test below needs both, while
    // MenuEnable_Work reads the new one. A repeated switch-on passes the test and sets the menus
    // again.
    const bool was = m_keyPreview;
    m_keyPreview = on;
    // Switching off while no mode is on leaves the menus to whoever set them.
    if (on || was)
        MenuEnable_Work();
}

void F_plot::EnableCommand(const char* name, bool enabled)
{
    if (m_links.EnableCommand)
        m_links.EnableCommand(QString::fromLatin1(name), enabled);
}

// Turns a pixel column of the plot area into a world x through m_frame. The same pixel gives
// another value once the axis limits or the layout change, so results that must outlive a layout
// are stored in world units, as m_freeX1 is.
float F_plot::PixelToX(float px) const { return plot::Xworld(m_frame, px); }
float F_plot::PixelToY(float py) const { return plot::Yworld(m_frame, py); }

void F_plot::MenuEnable_Work()
{
    // The sense is inverted: the work menus are enabled while no mode has the keys and disabled
    // while one does.
    if (m_links.MenuEnableWork)
        m_links.MenuEnableWork(!m_keyPreview);
}

void F_plot::PressEnterSavePlot()
{
    // KeyDown takes the key by reference and may change it, so a named variable is needed in place
    // of the constant.
    int key = keys::Enter;
    KeyDown(key, 0);
}

void F_plot::PressEscSavePlot()
{
    int key = keys::Esc;
    KeyDown(key, 0);
}

// The Value window's Esc takes the same way as the plot's own Esc, so it ends whichever mode is on
// and restores the commands that mode had switched.
void F_plot::Del_value() { PressEscSavePlot(); }

void F_plot::EscStepdQ() { PressEscSavePlot(); }

// ---------------------------------------------------------------------------------------------
// Keys

int F_plot::KeyCodeOf(const QKeyEvent& event)
{
    // The modes use these codes alone; any other key (the keypad's 1 to 9, the digits from 4 on,
    // the letters) goes on to the widget.
    const int code = platform::KeyCode(event);
    switch (code) {
    case keys::Enter:
    case keys::Esc:
    case keys::PageUp:
    case keys::PageDown:
    case keys::End:
    case keys::Home:
    case keys::Left:
    case keys::Up:
    case keys::Right:
    case keys::Down:
    case keys::Insert:
    case keys::Delete:
    case keys::Digit0:
    case keys::Digit1:
    case keys::Digit2:
    case keys::Digit3:
    case keys::Pad0:
    case keys::PadPlus:
    case keys::PadMinus:
    case keys::F1:
        return code;
    default:
        // The negative value tells keyPressEvent to leave the key to the base widget.
        return -1;
    }
}

void F_plot::keyPressEvent(QKeyEvent* event)
{
    int code = KeyCodeOf(*event);
    if (code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int shift = platform::ShiftState(event->modifiers());
    // While a mode is on the window sees every key first; the plot area's own keys follow.
    if (m_keyPreview)
        KeyDown(code, shift);
    // KeyDown may have changed the code: an arrow is remapped on a distance plot, and a straight
    // line's Enter becomes 0. Keys that value reading does not use, such as Delete and Insert,
    // pass through it unchanged and do their work here.
    PictG_KeyDown(code, shift);
    event->accept();
}

void F_plot::KeyDown(int& keyCode, int shift)
{
    const plot::PlotKindInfo& kind = Kind();
    // The blocks below are tried in a fixed order. A block that can end its mode without returning
    // takes the snapshot again, so the later blocks test the lines as they now stand.
    plot::Overlays o = OverlaysShown();

    // Type curve: its own routine has every key.
    if (plot::IsTypeCurveKind(kind.Kind) && o.LineSV) {
        // The two zeros stand where a mouse position would be; PictG_MouseDown calls the same hook
        // with key -1 and the real pixels.
        if (m_hooks.TypeCurveKey)
            m_hooks.TypeCurveKey(keyCode, 0, 0);
        return;
    }

    // Free line.
    if (o.LineOnly) {
        if (keyCode == keys::Esc) {
            Overlay("Line_only").SetVisible(false);
            CloseLineWindow();
            SetKeyPreview(false);
            EnableCommand("Mv_escape", false);
            EnableCommand("Mv_Enter", false);
        } else if (keyCode == keys::Enter) {
            // Enter draws the line into the picture and leaves the overlay visible, so the mode
            // goes on and the line can be moved and drawn again. The return keeps the same Enter
            // from the blocks below.
            BurnLine("Line_only");
            return;
        }
        o = OverlaysShown();
    }

    // Limit line.
    if (o.LineV && !o.LineH) {
        if (keyCode == keys::Esc) {
            Overlay("Line_v").SetVisible(false);
            SetKeyPreview(false);
            EnableCommand("Mv_escape", false);
            // The hook runs after the line is hidden and the keys are given back, so its receiver
            // finds the plot with the limit-line mode already ended.
            if (m_hooks.LimitLineCancelled)
                m_hooks.LimitLineCancelled();
        } else if (m_hooks.LimitLineKey) {
            m_hooks.LimitLineKey(keyCode);
        }
        o = OverlaysShown();
    }

    // Straight line.
    if (o.LineL) {
        if (!kind.DistanceKind)
            ShowWellDistances();
        if (keyCode == keys::Enter) {
            // The line is drawn into the picture first, then its pixel ends are turned into world
            // values for saving. The hook takes both x values before both y values, not one point
            // after the other.
            BurnLine("Line_L");
            const platform::LineControl& l = Overlay("Line_L");
            const float x1 = PixelToX(static_cast<float>(l.X1()));
            const float x2 = PixelToX(static_cast<float>(l.X2()));
            const float y1 = PixelToY(static_cast<float>(l.Y1()));
            const float y2 = PixelToY(static_cast<float>(l.Y2()));
            if (m_hooks.SaveStraightLine)
                m_hooks.SaveStraightLine(x1, x2, y1, y2);
            // The Enter has been dealt with, so the key is cleared before StraightLineKey runs,
            // which then sees 0 and not a second Enter. As keyCode is a reference, the caller sees
            // the 0 too.
            keyCode = 0;
        }
        if (m_hooks.StraightLineKey)
            m_hooks.StraightLineKey(keyCode);
        return;
    }

    if (o.LineV && o.LineH)
        ValueReadingKey(keyCode, shift);
}

void F_plot::ValueReadingKey(int& keyCode, int shift)
{
    const plot::PlotKindInfo& kind = Kind();
    const bool rates = kind.Kind == PlotKind::Q_T;
    const auto stepRate = [this](int key, float x, float y) {
        if (m_hooks.StepRateKey)
            m_hooks.StepRateKey(key, x, y);
    };
    if (rates) {
        // On the rate plot Enter belongs to the step function and burns no lines. Exactly
        // Ctrl+Enter sends -2 without a position; with another shift state Enter sends the cross's
        // pixel position, x from the vertical line and y from the horizontal one.
        if (keyCode == keys::Enter) {
            if (shift == plot::CtrlKey)
                stepRate(-2, 0, 0);
            else
                stepRate(keys::Enter, static_cast<float>(Overlay("Line_v").X1()),
                    static_cast<float>(Overlay("Line_h").Y1()));
            return;
        }
        // With Shift the arrows go to the step function and the current point stays. Without it
        // they fall through to the switch below and walk the points.
        if (IsArrow(keyCode) && shift == plot::ShiftKey) {
            stepRate(keyCode, 0, 0);
            return;
        }
    }
    // This test stands outside the rates block, so the digits 1 to 3 go to the hook on the other
    // plot kinds as well.
    if (keyCode >= keys::Digit1 && keyCode <= keys::Digit3) {
        stepRate(keyCode, 0, 0);
        return;
    }
    if (kind.DistanceKind)
        keyCode = plot::RemapDistanceArrow(keyCode);

    TestData& t = S().Test;
    switch (keyCode) {
    case keys::Enter:
        BurnLine("Line_v");
        BurnLine("Line_h");
        return;
    case keys::Esc:
        LeaveValueReading();
        return;
    case keys::Left:
    case keys::Right: {
        // A time counts as shown when its entry in TimesShown equals its entry in Times. The wells
        // use the same test on their names. StepTime gets it as a predicate.
        const auto shown = [&t](int j) { return t.Times(j) == t.TimesShown(j); };
        m_frame.CurTime = static_cast<int16_t>(plot::StepTime(m_frame.CurTime, t.TimeCount,
            keyCode == keys::Right ? 1 : -1, kind.DistanceKind, shown));
        break;
    }
    case keys::Up:
    case keys::Down:
        if (m_value) {
            QListWidget* list = m_value->Lst_grcurve;
            const int next = plot::WrapListIndex(
                list->currentRow(), list->count(), keyCode == keys::Down ? 1 : -1);
            if (next >= 0) {
                {
                    // The list's signals are held back while the row changes, because
                    // Value_ChangeWell is called directly just below.
                    const QSignalBlocker quiet(list);
                    list->setCurrentRow(next);
                }
                Value_ChangeWell();
            }
        }
        break;
    case keys::Refresh:
        break;
    default:
        return; // a key value reading does not use
    }
    // Value_ChangeWell has already refreshed the point after an Up or Down, but with shift 0. This
    // call passes the real shift state, without which Shift with an arrow would not give the
    // theoretical value at the new point.
    RePlacePoint(shift);
    // The step function is told last, when CurWell and the cross already stand on the new pumping
    // well.
    if (rates && (keyCode == keys::Up || keyCode == keys::Down) && m_hooks.StepFunctionWell)
        m_hooks.StepFunctionWell(keyCode == keys::Down ? 1 : -1);
}

void F_plot::LeaveValueReading()
{
    SetKeyPreview(false);
    CloseValueWindow();
    if (m_hooks.CloseStepFunction)
        m_hooks.CloseStepFunction();
    Overlay("Line_v").SetVisible(false);
    Overlay("Line_h").SetVisible(false);
    // Menu_Value disabled these two commands when the reading began, so leaving it has to enable
    // them again. The Esc and Enter commands go the other way.
    EnableCommand("Mt_line", true);
    EnableCommand("Tlbr_main(16)", true);
    ClearHighlight();
    EnableCommand("Mv_escape", false);
    EnableCommand("Mv_Enter", false);
}

void F_plot::BurnLine(const char* name)
{
    const platform::LineControl& line = Overlay(name);
    // The overlay's ends are already pixels of the plot area, so they are drawn unchanged. The
    // drawn line belongs to the picture and, unlike the overlay, is not moved by LayoutOverlays.
    m_pictG->SetDrawWidth(line.BorderWidth());
    m_pictG->Line(line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderColor());
    // The width goes back to 1, so that a later drawing into the picture does not inherit the
    // overlay's width.
    m_pictG->SetDrawWidth(1);
}

// ---------------------------------------------------------------------------------------------
// The current point

void F_plot::RePlacePoint(int shift)
{
    Session& s = S();
    const int well = m_frame.CurWell;
    const int time = m_frame.CurTime;
    // On plots of pumping wells CurWell counts pumping wells, on the others observation wells, so
    // the upper limit differs.
    const bool rates = Kind().PumpingWells;
    const int wells = rates ? s.Test.PumpCount : s.Test.ObsCount;
    // A current point outside the data leaves the cross, the readouts and the highlighted cell as
    // they are. Indices start at 1, so 0 also ends here.
    if (well < 1 || well > wells || time < 1 || time > s.Test.TimeCount)
        return;
    // PointX writes to a local value, and CrossX takes it when the call succeeds. Otherwise the
    // vertical line keeps its last place.
    float x = CrossX;
    if (plot::PointX(s, m_frame, x))
        CrossX = x;
    CrossY = plot::PointY(s, m_frame);
    // The reason is cleared for each new point, or the Y readout could show the explanation of an
    // earlier failure.
    m_readingReason = {};
    // Shift swaps the measured Y for the theoretical one, provided that the direct solution is
    // enabled. It runs before PlaceCross and ShowReadouts because both take CrossY as it stands.
    if (shift == plot::ShiftKey && m_links.DirectSolutionEnabled && m_links.DirectSolutionEnabled())
        TheoreticalReading();
    PlaceCross();
    ShowReadouts();
    HighlightCell();
}

void F_plot::TheoreticalReading()
{
    Evaluation& e = S().Eval;
    // These fields live in the shared session and may hold the failure of an earlier calculation.
    // They are reset before the evaluation, so that what is found afterwards belongs to this
    // point.
    e.FirstFailure = nullptr;
    e.WidestCut = nullptr;
    e.WidestCutNeed = 0;
    CrossY = TheoreticalCrossY(CrossY);
    // A point without a theoretical value reads "--", and the user learns why every time: the
    // reason stands on the Y readout, and a message tells it once in a value reading while the
    // reason holds, so that stepping along many such points does not pile up messages (an image
    // sum the number of reflections cuts names the count that serves).
    if (CrossY != InvalidPoint || !e.FirstFailure) {
        // Forgetting the last reason at a point that has a value, or that fails without a reason,
        // lets the same message appear again later. Fail, succeed, fail gives two messages; two
        // failures in a row for the same reason give one.
        m_readingFailure.clear();
        return;
    }
    // The English text also serves as the key for comparing reasons, so switching the language
    // during a reading does not repeat a message.
    const std::string english = schema::RunFailureMessage(e.FirstFailure, e.WidestCut, true);
    const std::string time = text::GeneralNumberText(S().Test.Times(m_frame.CurTime));
    m_readingReason = { "The theoretical value at t = " + time + " has none (" + english + ")",
        "Теоретическое значение при t = " + time + " не получено ("
            + schema::RunFailureMessage(e.FirstFailure, e.WidestCut, false) + ")" };
    if (english == m_readingFailure)
        return;
    m_readingFailure = english;
    platform::ShowMessage({ m_readingReason.first, m_readingReason.second },
        { "Value", "Значение" }, platform::MessageIcon::Warning);
}

float F_plot::TheoreticalCrossY(float measured)
{
    Session& s = S();
    const TestData& t = s.Test;
    const plot::PlotKindInfo& kind = Kind();
    const std::string& scheme = s.Analysis.SchemeKey;
    // The thickness m serves the correction s * (2m - s) below. With m = 10 and a drawdown of 2 it
    // gives 2 * 18 = 36.
    const float m = t.Thickness;
    const int well = m_frame.CurWell;
    const auto theory = [&s](int obs, float x) { return schema::TheoreticalValue(s, obs, x); };
    // Most prefixes end in a hyphen and so leave out the plain names: "Theis-" does not take in
    // "Theis". A scheme that fails this test is evaluated further down by its plot kind.
    const bool singleWellScheme = StartsWith(scheme, "Unconf-") || StartsWith(scheme, "Leaky-")
        || StartsWith(scheme, "Point-") || StartsWith(scheme, "Theis-")
        || StartsWith(scheme, "Line-") || scheme == "River" || scheme == "HeteroLine"
        || scheme == "LeakyLine";
    // The x coordinate of these plots is not a time, so the solution is evaluated for the current
    // well at the current time and not at CrossX. The two lg r kinds do this only with a single
    // pumping well and one of the schemes above.
    if (kind.Kind == PlotKind::S_Well
        || ((kind.Kind == PlotKind::Sc_LgR || kind.Kind == PlotKind::S_LgR) && t.PumpCount == 1
            && singleWellScheme))
        return theory(well, t.Times(m_frame.CurTime));
    // Both wells are evaluated at the same CrossX and then combined as the plot kind combines
    // them. A pair kind without a case here keeps the measured value.
    if (kind.PairKind) {
        const float y1 = theory(well, CrossX);
        const float y2 = theory(m_frame.Well2, CrossX);
        switch (kind.Kind) {
        case PlotKind::S1MinusS2_LgT:
            return y1 - y2;
        case PlotKind::Sc1MinusSc2_LgT:
            return y1 * (2 * m - y1) - y2 * (2 * m - y2);
        case PlotKind::S1OverS2_LgT:
            // The ratio is formed for a positive y1 alone, which rules out a division by zero;
            // otherwise y1 itself is returned. With y1 = 4 and y2 = 2 the result is 0.5.
            return y1 > 0 ? y2 / y1 : y1;
        default:
            return measured;
        }
    }
    if (kind.DistanceKind) {
        // On a distance plot a curve belongs to one time, so the first argument is the time's
        // index and CrossX is the place along the distance axis.
        const float y = theory(m_frame.CurTime, CrossX);
        return kind.CorrectedDrawdown && !kind.LogY ? y * (2 * m - y) : y;
    }
    float y = theory(well, CrossX);
    // The marker must leave before the scaling below. Once multiplied or corrected it would no
    // longer equal InvalidPoint, and TheoreticalReading, PlaceCross and ShowReadouts would take it
    // for a number.
    if (y == InvalidPoint)
        return y;
    if (kind.Kind == PlotKind::DS_DOverSqrtT) {
        const float dz = t.VerticalOffsets(1, well);
        const float r = t.Distances(1, well);
        // The factor is the straight distance in space, from the vertical offset and the
        // horizontal distance to the first pumping well: offsets 3 and 4 give 5.
        y *= std::sqrt(dz * dz + r * r);
    } else if (kind.CorrectedDrawdown && !kind.LogY) {
        y = y * (2 * m - y);
    } else if (kind.CorrectedDrawdown && kind.LogY) {
        // Here y is a logarithm, so it is raised back to a drawdown, corrected and turned into a
        // logarithm again. With m = 10 and y = lg 2, v is 2, the corrected value 36 and the result
        // about 1.556.
        const float v = std::pow(10.0f, y);
        y = std::log10(v * (2 * m - v));
    }
    // This plot shows drawdown relative to the well's EndDrawdowns value, so the theoretical value
    // is divided by it. The test for a positive value prevents a division by zero.
    if (scheme == "Slug test" && kind.Kind == PlotKind::SOverS0_LgT && t.EndDrawdowns(well) > 0)
        y /= t.EndDrawdowns(well);
    return y;
}

void F_plot::PlaceCross()
{
    const float px = Xgraph(CrossX);
    Overlay("Line_v").SetEnds(px, Ygraph(m_frame.Ymin), px, Ygraph(m_frame.Ymax));
    platform::LineControl& h = Overlay("Line_h");
    // With no valid Y the horizontal line keeps its height while the vertical one still moves to
    // the point. The "--" readout tells the user that the height does not count.
    const float py = CrossY == InvalidPoint ? static_cast<float>(h.Y1()) : Ygraph(CrossY);
    h.SetEnds(Xgraph(m_frame.Xmin), py, Xgraph(m_frame.Xmax), py);
}

void F_plot::ShowReadouts()
{
    if (!m_value)
        return;
    const Session& s = S();
    const TestData& t = s.Test;
    const bool rates = Kind().Kind == PlotKind::Q_T;
    const int well = m_frame.CurWell;
    const int time = m_frame.CurTime;
    const float measured = rates ? t.RateTable(well, time) : t.Drawdowns(well, time);
    // A point without a measurement shows the words in both fields, even if CrossY holds a number.
    if (measured == MissingValue) {
        const QString missing
            = s.IsEnglish ? QStringLiteral("Missing data") : QStringLiteral("Данных нет");
        m_value->L_s->setText(missing);
        m_value->L_y->setText(missing);
    } else {
        m_value->L_s->setText(Num(measured));
        // Two markers are told apart here: InvalidPoint shows the no-value sign, MissingValue
        // leaves the field blank. Neither must reach Num, which would print it as an ordinary
        // number.
        if (CrossY == InvalidPoint)
            m_value->L_y->setText(Q(std::string(plot::NoReadout)));
        else
            m_value->L_y->setText(CrossY == MissingValue ? QString() : Num(CrossY));
    }
    // The tooltip is set on each refresh, with an empty text for a valid point, so that an old
    // reason does not stay on the field.
    m_value->L_y->setToolTip(CrossY == InvalidPoint
            ? Q(s.IsEnglish ? m_readingReason.first : m_readingReason.second)
            : QString());
    if (!rates)
        ShowWellDistances();
    m_value->L_time->setText(Num(t.Times(time)));
    m_value->L_x->setText(Num(CrossX));
}

void F_plot::ShowWellDistances()
{
    if (!m_value)
        return;
    const TestData& t = S().Test;
    const int well = m_frame.CurWell;
    // The first distance is read without a loop test, so at least one pumping well and a valid
    // observation well are needed. This method is also called from the straight-line mode, where
    // RePlacePoint has not checked the indices.
    if (well < 1 || well > t.ObsCount || t.PumpCount < 1)
        return;
    // The well's distances to the pumping wells are joined in order, for example "10 / 25.5". Dots
    // runs once over the finished text.
    QString text = Q(text::GeneralNumberText(t.Distances(1, well)));
    for (int i = 2; i <= t.PumpCount; ++i)
        text += QStringLiteral(" / ") + Q(text::GeneralNumberText(t.Distances(i, well)));
    m_value->L_r->setText(Dots(text));
}

void F_plot::HighlightCell()
{
    QTableView* grid = m_links.DataTable;
    auto* model = grid ? qobject_cast<plot::MainTableModel*>(grid->model()) : nullptr;
    if (!model || !m_value)
        return;
    const int row = m_frame.CurTime;
    // The column comes from the list row and not from CurWell, since the list leaves out hidden
    // wells. Row 0 of the list is table column 1, because column 0 and row 0 of the table hold no
    // readings.
    const int column = m_value->Lst_grcurve->currentRow() + 1;
    if (row < 1 || row >= model->rowCount() || column < 1 || column >= model->columnCount())
        return;
    model->SetHighlight(row, column, Overlay("Line_h").BorderColor());
    m_highlightRow = row;
    m_highlightColumn = column;
    // The cell becomes the current one without being selected, and a cell the user clicked is
    // unselected: the selection colour would cover the cell's own back colour.
    grid->selectionModel()->setCurrentIndex(model->index(row, column), QItemSelectionModel::Clear);
}

void F_plot::ClearHighlight()
{
    QTableView* grid = m_links.DataTable;
    if (auto* model = grid ? qobject_cast<plot::MainTableModel*>(grid->model()) : nullptr) {
        // The indices -1 match no cell and so take the mark off the table.
        model->SetHighlight(-1, -1, {});
        grid->selectionModel()->clearSelection();
    }
    m_highlightRow = m_highlightColumn = -1;
}

// ---------------------------------------------------------------------------------------------
// Value reading and its window

void F_plot::ModeWindowsInLanguage()
{
    const bool english = S().IsEnglish;
    if (m_value)
        m_value->SetTextsInLanguage(english);
    if (m_ca)
        m_ca->SetTextsInLanguage(english);
    if (m_hooks.StepFunctionInLanguage)
        m_hooks.StepFunctionInLanguage();
}

F_value* F_plot::OpenValueWindow()
{
    // An open window is reused, so repeated calls while filling lists or laying out parameters do
    // not stack up windows or lose what the user sees.
    if (m_value)
        return m_value;
    auto* w = new F_value(this);
    // The window deletes itself when it closes, so m_value must not be used after that.
    // CloseValueWindow clears the pointer for this reason.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->OnEscape = [this] { Del_value(); };
    w->OnListClick = [this] { Value_ChangeWell(); };
    w->OnTimeRightClick = [this] { TranslTime(); };
    w->OnListRightClick = [this] {
        const PlotKind k = Kind().Kind;
        // The right click converts a time, so it acts on those straight-line plots whose list
        // holds times.
        if (Overlay("Line_L").Visible()
            && (k == PlotKind::S_InvD || k == PlotKind::SQ_LgR || k == PlotKind::S_LgR))
            TranslTime();
    };
    w->OnLeakageTyped = [this](bool byEnter) {
        if (!m_value)
            return;
        // A text left without Enter is first brought to a positive number, then applied in the
        // same way as one confirmed with Enter.
        if (!byEnter)
            ClampTextPositive(m_value->T_doppar);
        ApplyLeakageFactor();
    };
    m_value = w;
    w->ShowBeside(m_links.MainWindow);
    return w;
}

void F_plot::CloseValueWindow()
{
    if (m_value) {
        F_value* w = m_value;
        // The member is cleared before close, so code that runs during the closing finds no Value
        // window. The leakage callback is dropped too, as closing can end the editing of the field
        // and would then apply and save its text.
        m_value = nullptr;
        w->OnLeakageTyped = nullptr;
        w->close();
    }
}

void F_plot::CloseLineWindow()
{
    if (m_ca) {
        F_CA* w = m_ca;
        // The pointer is cleared first because the window deletes itself on closing.
        // Param_for_Line builds a new one when it finds none.
        m_ca = nullptr;
        w->close();
    }
}

void F_plot::Menu_Value()
{
    EnableCommand("Mv_escape", true);
    EnableCommand("Mv_Enter", true);
    Overlay("Line_only").SetVisible(false);
    Overlay("Line_L").SetVisible(false);
    CloseLineWindow();
    // Any type curve ends without its fixing.
    if (m_hooks.TypeCurveKey && Overlay("Line_s_v").Visible())
        m_hooks.TypeCurveKey(keys::Esc, 0, 0);
    Overlay("Line_s_v").SetVisible(false);
    Overlay("Line_s_h").SetVisible(false);
    m_modeValues.TypeStepX = 0;
    // LayoutValueParams hides frames of the window and fixes its size, so the reading starts with
    // a fresh window and not with one shaped for another mode.
    CloseValueWindow();
    m_readingFailure.clear(); // a new reading tells a reason again
    EnableCommand("Mt_line", false);
    EnableCommand("Tlbr_main(16)", false);
    platform::LineControl& v = Overlay("Line_v");
    platform::LineControl& h = Overlay("Line_h");
    // The cross keeps its position and is merely stretched over the present axis limits.
    // FillValueWellList then moves it to the first point.
    v.SetEnds(v.X1(), Ygraph(m_frame.Ymin), v.X1(), Ygraph(m_frame.Ymax));
    h.SetEnds(Xgraph(m_frame.Xmin), h.Y1(), Xgraph(m_frame.Xmax), h.Y1());
    // Both lines must be visible before the list is filled: Value_ChangeWell sends a Refresh
    // through KeyDown, which reaches ValueReadingKey only when the two are shown.
    v.SetVisible(true);
    h.SetVisible(true);
    FillValueWellList();
    SetKeyPreview(true);
}

void F_plot::FillValueWellList()
{
    const TestData& t = S().Test;
    F_value* w = OpenValueWindow();
    QListWidget* list = w->Lst_grcurve;
    // Clearing and refilling the list would otherwise send selection signals while the list is
    // half built.
    const QSignalBlocker quiet(list);
    list->clear();
    const bool rates = Kind().Kind == PlotKind::Q_T;
    const int count = rates ? t.PumpCount : t.ObsCount;
    for (int i = 1; i <= count; ++i) {
        const bool shown
            = rates ? t.PumpNamesShown(i) == t.PumpNames(i) : t.ObsNamesShown(i) == t.ObsNames(i);
        if (!shown)
            continue;
        auto* item = new QListWidgetItem(Q(rates ? t.PumpNames(i) : t.ObsNames(i)), list);
        // The row number is no well number once a hidden well is left out, so the real index
        // travels with the item. With wells 1 and 3 shown, row 1 carries 3.
        item->setData(Qt::UserRole, i);
    }
    // With no well shown the window stays open with an empty list, and the current point is left
    // alone.
    if (list->count() == 0)
        return;
    m_frame.CurTime = 1;
    m_frame.CurWell = static_cast<int16_t>(list->item(0)->data(Qt::UserRole).toInt());
    list->setCurrentRow(0);
    Value_ChangeWell();
    SetValueCaptions();
}

void F_plot::FillValueTimeList()
{
    const TestData& t = S().Test;
    F_value* w = OpenValueWindow();
    QListWidget* list = w->Lst_grcurve;
    const QSignalBlocker quiet(list);
    list->clear();
    // The hidden times are skipped, so here too the item carries the real time index and the row
    // does not.
    for (int j = 1; j <= t.TimeCount; ++j)
        if (t.Times(j) == t.TimesShown(j))
            (new QListWidgetItem(Num(t.Times(j)), list))->setData(Qt::UserRole, j);
    if (list->count() == 0)
        return;
    m_frame.CurTime = static_cast<int16_t>(list->item(0)->data(Qt::UserRole).toInt());
    list->setCurrentRow(0);
    Value_ChangeWell();
    SetValueCaptions();
}

void F_plot::LayoutValueParams()
{
    const Session& s = S();
    const std::string& scheme = s.Analysis.SchemeKey;
    // The parameter rows belong to a straight line or to a type curve. The latter is recognised by
    // the control "Line_et(1)" being present in the picture, as in Value_ChangeWell.
    if (!Overlay("Line_L").Visible() && !m_pictG->HasControl(QStringLiteral("Line_et(1)")))
        return;
    F_value* w = OpenValueWindow();
    // A single-well recovery under "Theis" has the storativity ratio as a third row.
    const bool third = scheme == "Theis" && s.Test.Treatment == 1
        && s.Test.WellCountKind == "Single" && Kind().Kind == PlotKind::S_LgTRecovery;
    int height = third ? 2052 : 1452;
    w->L_capP3Theis->setVisible(third);
    w->L_P3Theis->setVisible(third);
    // The methods that derive one value have one row: the second is hidden, not only left
    // below the frame's edge, so that fitting the window to its texts cannot bring it back.
    const bool oneRow = scheme == "LeakyUnconst" || scheme == "Slug test";
    w->L_capP2Theis->setVisible(!oneRow);
    w->L_P2Theis->setVisible(!oneRow);
    w->Fr_data->setVisible(false);
    w->Fr_axes->setVisible(false);
    const int top = 2040;
    // Heights are in twips and add up from the top: 2040 + 1452 + 444 = 3936 for two rows, and
    // 2040 + 2052 + 444 = 4536 for three. The leakage frame adds 852 and the one-row layout gives
    // 3324.
    int windowHeight = top + height + 444;
    // The hyphen matters: "LeakyUnconst" matches none of these three tests and so reaches the
    // one-row branch below.
    if (StartsWith(scheme, "Leaky-") || scheme == "River" || scheme == "Leaky") {
        // The leakage frame starts where the parameter frame ends, so it depends on the height
        // chosen for two or three rows.
        w->Fr_doppar->move(F_value::Twips(120), F_value::Twips(top + height));
        w->Fr_doppar->setVisible(true);
        windowHeight += 852;
        w->T_doppar->setText(Num(s.Params.LeakageFactor));
        // On "lg(s) - lg(r)" the type curve's match gives B.
        w->T_doppar->setReadOnly(Kind().Kind == PlotKind::LgS_LgR);
    } else if (oneRow) {
        height = 840;
        windowHeight = top + height + 444;
    }
    w->Fr_Theis->setGeometry(
        F_value::Twips(120), F_value::Twips(top), F_value::Twips(1452), F_value::Twips(height));
    w->Fr_Theis->setVisible(true);
    w->setFixedSize(F_value::Twips(1695), F_value::Twips(windowHeight));
}

void F_plot::SetValueCaptions()
{
    const Session& s = S();
    const plot::PlotKindInfo& kind = Kind();
    if (Overlay("Line_h").Visible() && kind.DistanceKind) {
        // Time 0 lies before the first time, so the step starts outside the data and goes through
        // the same remapping and shown-time test as a key from the user. The cross and the
        // readouts follow from it.
        m_frame.CurTime = 0;
        int key = keys::Up;
        KeyDown(key, 0);
    }
    if (!m_value)
        return;
    const bool en = s.IsEnglish;
    if (kind.Kind == PlotKind::Q_T) {
        // The rate plot reads a pumping rate, for which a distance to the pumping wells has no
        // meaning, so that row is hidden. ShowReadouts skips filling it for the same kind.
        m_value->L_scap->setText(
            QStringLiteral("Q, ") + (en ? QStringLiteral("m^3/day") : QStringLiteral("м^3/сут")));
        m_value->L_scap->adjustSize();
        m_value->L_Rcap->setVisible(false);
        m_value->L_r->setVisible(false);
    }
    const std::string& scheme = s.Analysis.SchemeKey;
    const QString perDay = en ? QStringLiteral("m^2/day") : QStringLiteral("м^2/сут");
    // Schemes that match no branch keep the captions the window already has. The tests without a
    // hyphen take in each scheme that begins with "Point" or "Line".
    if (StartsWith(scheme, "Point") || StartsWith(scheme, "Line") || scheme == "Unconf"
        || scheme == "Slug test")
        m_value->L_capP1Theis->setText(
            QStringLiteral("k, ") + (en ? QStringLiteral("m/day") : QStringLiteral("м/сут")));
    else if (scheme == "LeakyUnconst")
        m_value->L_capP1Theis->setText(QStringLiteral("T1+T2, ") + perDay);
    else if (scheme == "HeteroLine") {
        m_value->L_capP1Theis->setText(QStringLiteral("T', ") + perDay);
        const int variant = s.Analysis.SchemeVariant;
        // Variants 0 and 2 label the second row a1, other variants a2.
        m_value->L_capP2Theis->setText(
            (variant == 0 || variant == 2 ? QStringLiteral("a1, ") : QStringLiteral("a2, "))
            + perDay);
    }
    m_value->L_capP1Theis->adjustSize();
    m_value->L_capP2Theis->adjustSize();
}

void F_plot::Value_ChangeWell()
{
    if (!m_value)
        return;
    QListWidgetItem* item = m_value->Lst_grcurve->currentItem();
    if (!item)
        return;
    const int b = item->data(Qt::UserRole).toInt();
    const plot::PlotKindInfo& kind = Kind();
    const bool segments = m_pictG->HasControl(QStringLiteral("Line_et(1)"));
    // The item's number is a time when the plot lists times and a straight line or a type curve is
    // on. Otherwise it is a well, and this includes value reading on a distance plot.
    if (!TimeListKind(kind) || (!Overlay("Line_L").Visible() && !segments))
        m_frame.CurWell = static_cast<int16_t>(b);
    else
        m_frame.CurTime = static_cast<int16_t>(b);
    // The hooks run after the index is stored, as they place the line or build the curve for the
    // newly chosen well or time.
    if (Overlay("Line_L").Visible() && m_hooks.PlaceInitialLine)
        m_hooks.PlaceInitialLine();
    if (segments && m_hooks.MakeTypeCurve)
        m_hooks.MakeTypeCurve();
    // Refresh goes through KeyDown, so the mode that is on updates itself. In value reading it
    // places the cross anew without a step.
    int key = keys::Refresh;
    KeyDown(key, 0);
    m_pictG->setFocus();
    // A choice made in the tool window hands the keys on to the plot, whose keys walk the
    // points: the plot's window is made active again, not only its focus set.
    platform::GiveBackTheKeysAfterAChoice(m_pictG->window(), m_value);
    if (kind.Kind == PlotKind::LgS_LgR && segments && m_hooks.TypeCurveKey)
        m_hooks.TypeCurveKey(0, 0, 0);
}

void F_plot::Value_from_Table()
{
    QTableView* grid = m_links.DataTable;
    if (!grid || !m_value)
        return;
    const QModelIndex index = grid->currentIndex();
    QListWidget* list = m_value->Lst_grcurve;
    // Row 0 and column 0 belong to no point. The column is also checked against the list, whose
    // row is one less than the table column: column 3 selects list row 2.
    if (!index.isValid() || index.row() < 1 || index.column() < 1
        || index.column() - 1 >= list->count())
        return;
    m_frame.CurTime = static_cast<int16_t>(index.row());
    {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(index.column() - 1);
    }
    // The time and the list row are set beforehand, because this call reads the well from the row
    // and refreshes the point at the time stored above.
    Value_ChangeWell();
    int key = keys::Refresh;
    KeyDown(key, 0);
}

void F_plot::TranslTime()
{
    const TestData& t = S().Test;
    const int time = m_frame.CurTime;
    // CurTime can be outside the data, for instance 0, so it is checked before the table of times
    // is read.
    if (time >= 1 && time <= t.TimeCount)
        TimeUnitsPopup(t.Times(time));
}

void F_plot::ApplyLeakageFactor()
{
    Session& s = S();
    const std::string& scheme = s.Analysis.SchemeKey;
    if (!m_value || !(StartsWith(scheme, "Leaky") || scheme == "River"))
        return;
    // The sign is dropped, so a typed -120 is stored as 120. The field is then rewritten from the
    // stored number and shows what is in use.
    const float b
        = static_cast<float>(std::fabs(text::TypedNumber(m_value->T_doppar->text().toStdString())));
    s.Params.LeakageFactor = b;
    m_value->T_doppar->setText(Num(b));
    if (m_hooks.SaveParams)
        m_hooks.SaveParams();
    // This comes after the new factor is stored, so that the line or curve placed by the hooks,
    // and a point being read, are worked out again with it.
    Value_ChangeWell();
}

// ---------------------------------------------------------------------------------------------
// The plot area's keys: help and switching points

void F_plot::PictG_KeyDown(int keyCode, int shift)
{
    const plot::Overlays o = OverlaysShown();
    const plot::PlotKindInfo& kind = Kind();
    // Help is tested before the mode, so F1 works with no overlay shown as well; the visible lines
    // and the plot kind select the topic.
    if (keyCode == keys::F1) {
        ShowHelpTopic(this, plot::HelpTopic(o, kind.Kind));
        return;
    }
    // Points are switched in value reading alone, where a current point exists. PointFlags is
    // indexed by observation well, so plots of pumping wells are left out.
    if (!(o.LineV && o.LineH) || kind.PumpingWells)
        return;
    const BusyCursor busy;
    // The shift state must match exactly: Delete with Ctrl, for example, does nothing. End and
    // Home include with Shift and exclude with Ctrl, while the keypad plus ignores the shift
    // state.
    if (keyCode == keys::Delete && shift == 0)
        ExcludePoint();
    else if (keyCode == keys::Insert && shift == 0)
        IncludePoint();
    else if (keyCode == keys::Delete && shift == plot::ShiftKey)
        ExcludeNextIncluded();
    else if (keyCode == keys::Insert && shift == plot::ShiftKey)
        IncludeNextExcluded();
    else if (keyCode == keys::End && shift == plot::ShiftKey)
        IncludeToEnd();
    else if (keyCode == keys::End && shift == plot::CtrlKey)
        ExcludeToEnd();
    else if (keyCode == keys::Home && shift == plot::ShiftKey)
        IncludeToBegin();
    else if (keyCode == keys::Home && shift == plot::CtrlKey)
        ExcludeToBegin();
    else if (keyCode == keys::PadPlus)
        IncludeAllPoints();
}

void F_plot::SwitchSymbols(const std::vector<int>& times, bool on)
{
    // Only the picture changes here, and PointFlags is not touched. An empty list, as when a range
    // had nothing to switch, saves copying and repainting the picture.
    if (times.empty())
        return;
    Session& s = S();
    const int well = m_frame.CurWell;
    plot::PointEvaluator points(s, m_frame);
    // A symbol is erased by drawing it again in the back colour.
    const QColor back = platform::ColorFromValue(m_settings.BackColor);
    // The back colour is put into a copy of the styles, so the well's real colours in m_styles are
    // still there when the point is included again.
    plot::CurveStyles styles = m_styles;
    if (!on && well <= styles.SymbolColor.Upper() && well <= styles.CircleColor.Upper()) {
        styles.SymbolColor(well) = m_settings.BackColor;
        styles.CircleColor(well) = m_settings.BackColor;
    }
    // The symbols are drawn on a copy of the present picture, which is then painted back, so the
    // curves need no full redraw and lines drawn by BurnLine stay.
    QImage canvas = m_pictG->Image();
    {
        plot::PlotDrawing drawing(canvas, m_frame, styles, m_mark, back, PixelScale());
        drawing.SetCurrentWell(well);
        drawing.SetSymbolFont(SymbolFont(well));
        for (int j : times) {
            float x = 0;
            if (!points.X(well, j, x))
                continue;
            const float y = points.Y(well, j);
            if (y == MissingValue)
                continue;
            // The order counts: for an excluded point the symbol is first wiped with the back
            // colour, then the mark goes on top. The other way round the wiping would damage the
            // mark.
            drawing.DrawSymbol(x, y);
            if (!on)
                drawing.DrawExcludedMark(x, y);
        }
        // The drawing is finished, and its object destroyed at the end of the block, before the
        // canvas is painted back to the plot area.
        drawing.Finish();
    }
    m_pictG->PaintPicture(canvas, 0, 0);
}

void F_plot::ExcludePoint()
{
    TestData& t = S().Test;
    const int well = m_frame.CurWell;
    const int time = m_frame.CurTime;
    // A missing reading has no symbol to switch and is refused, along with indices outside the
    // data.
    if (well < 1 || well > t.ObsCount || time < 1 || time > t.TimeCount
        || t.Drawdowns(well, time) == MissingValue)
        return;
    t.PointFlags(well, time) = 0;
    SwitchSymbols({ time }, false);
    // The step to the next point goes through KeyDown, so repeated Delete keys walk along the
    // curve. On a distance plot the remapping makes it a step to another well.
    int key = keys::Right;
    KeyDown(key, 0);
}

void F_plot::IncludePoint()
{
    TestData& t = S().Test;
    const int well = m_frame.CurWell;
    const int time = m_frame.CurTime;
    if (well < 1 || well > t.ObsCount || time < 1 || time > t.TimeCount
        || t.Drawdowns(well, time) == MissingValue)
        return;
    // The flag is set before the symbol is redrawn and before the step, since the step changes the
    // current point.
    t.PointFlags(well, time) = 1;
    SwitchSymbols({ time }, true);
    int key = keys::Right;
    KeyDown(key, 0);
}

// The range and next-point switches keep the current point and refresh once at their end: a
// step per point would, on a distance plot, walk to other wells.
void F_plot::AfterRangeSwitch(int keptTime)
{
    m_frame.CurTime = static_cast<int16_t>(keptTime);
    int key = keys::Refresh;
    KeyDown(key, 0);
}

void F_plot::IncludeAllPoints()
{
    const int kept = m_frame.CurTime;
    // The range runs over the well's times from 1 to the last. SwitchRange returns the times whose
    // symbols then have to be redrawn.
    SwitchSymbols(plot::SwitchRange(S().Test, m_frame.CurWell, 1, S().Test.TimeCount, true), true);
    AfterRangeSwitch(kept);
}

void F_plot::IncludeToEnd()
{
    const int kept = m_frame.CurTime;
    SwitchSymbols(
        plot::SwitchRange(S().Test, m_frame.CurWell, kept, S().Test.TimeCount, true), true);
    AfterRangeSwitch(kept);
}

void F_plot::ExcludeToEnd()
{
    const int kept = m_frame.CurTime;
    SwitchSymbols(
        plot::SwitchRange(S().Test, m_frame.CurWell, kept, S().Test.TimeCount, false), false);
    AfterRangeSwitch(kept);
}

void F_plot::IncludeToBegin()
{
    const int kept = m_frame.CurTime;
    // The bounds run backwards here, from the current time down to 1.
    SwitchSymbols(plot::SwitchRange(S().Test, m_frame.CurWell, kept, 1, true), true);
    AfterRangeSwitch(kept);
}

void F_plot::ExcludeToBegin()
{
    const int kept = m_frame.CurTime;
    SwitchSymbols(plot::SwitchRange(S().Test, m_frame.CurWell, kept, 1, false), false);
    AfterRangeSwitch(kept);
}

void F_plot::IncludeNextExcluded()
{
    const int kept = m_frame.CurTime;
    // SwitchNext gives 0 when it finds no point to switch. As times start at 1, 0 can serve as the
    // test, and nothing is redrawn.
    if (const int j = plot::SwitchNext(S().Test, m_frame.CurWell, kept, true))
        SwitchSymbols({ j }, true);
    AfterRangeSwitch(kept);
}

void F_plot::ExcludeNextIncluded()
{
    const int kept = m_frame.CurTime;
    if (const int j = plot::SwitchNext(S().Test, m_frame.CurWell, kept, false))
        SwitchSymbols({ j }, false);
    AfterRangeSwitch(kept);
}

// ---------------------------------------------------------------------------------------------
// Mouse on the plot area

void F_plot::PictG_MouseDown(int button, int shift, float x, float y)
{
    const plot::Overlays o = OverlaysShown();
    const plot::PlotKindInfo& kind = Kind();
    // With no mode on, the click either opens the plot choice or, with Alt and the left button,
    // starts a zoom box. The clicked corner is kept for PictG_MouseMove and PictG_MouseUp.
    if (!m_keyPreview) {
        if (button == 2 && shift >= 0 && shift <= 2) {
            if (m_links.ShowPlotChoice)
                m_links.ShowPlotChoice(shift);
        } else if (button == 1 && shift == plot::AltKey) {
            ZoomX0 = x;
            ZoomY0 = y;
            platform::ShapeControl& lens = m_pictG->ShapeNamed(QStringLiteral("Shp_lens"));
            lens.SetBounds(x, y, 0, 0);
            lens.SetVisible(true);
        }
        return;
    }
    // Shift on the rate plot is tested first, since the value-reading branch at the end would
    // otherwise take the click as a choice of point.
    if (o.LineV && o.LineH && kind.Kind == PlotKind::Q_T && shift == plot::ShiftKey) {
        if (m_hooks.StepRateKey)
            m_hooks.StepRateKey(-1, x, y);
        return;
    }
    if (o.LineOnly) {
        platform::LineControl& l = Overlay("Line_only");
        // The left button moves the first end and the right button the second, while the other end
        // stays. PictG_MouseMove calls this method again during a drag, so the end follows the
        // pointer.
        if (button == 1)
            l.SetEnds(x, y, l.X2(), l.Y2());
        else if (button == 2)
            l.SetEnds(l.X1(), l.Y1(), x, y);
        Param_for_Line();
        return;
    }
    if (plot::IsTypeCurveKind(kind.Kind) && !o.LineV && !o.LineH && o.LineSV) {
        if (m_hooks.TypeCurveKey)
            m_hooks.TypeCurveKey(-1, x, y);
        return;
    }
    if (o.LineL) {
        platform::LineControl& l = Overlay("Line_L");
        // In this mode both ends take the clicked height and keep their x values, so the line
        // stays horizontal whichever button is used.
        if (HLineMode)
            l.SetEnds(l.X1(), y, l.X2(), y);
        else if (button == 1)
            l.SetEnds(x, y, l.X2(), l.Y2());
        else if (button == 2)
            l.SetEnds(l.X1(), l.Y1(), x, y);
        if (m_hooks.PlaceLine)
            m_hooks.PlaceLine(PixelToX(static_cast<float>(l.X1())),
                PixelToX(static_cast<float>(l.X2())), PixelToY(static_cast<float>(l.Y1())),
                PixelToY(static_cast<float>(l.Y2())));
        return;
    }
    if (o.LineV && !o.LineH) {
        // The hook gets the pixel column and not a world value, as MoveLimitLine sets the line's
        // ends in pixels.
        if (m_hooks.MoveLimitLine)
            m_hooks.MoveLimitLine(x);
        return;
    }
    if (o.LineV && o.LineH) {
        // The pick only changes the current well or time; the Refresh then moves the cross. It
        // passes the shift state on, so Shift with a click reads the theoretical value.
        PickNearest(PixelToX(x));
        int key = keys::Refresh;
        KeyDown(key, shift);
    }
}

void F_plot::PickNearest(float X)
{
    Session& s = S();
    const TestData& t = s.Test;
    const plot::PlotKindInfo& kind = Kind();
    const int well = m_frame.CurWell;
    // Pairs of a well or time index and the value to compare. NearestIndex gives 0 when it finds
    // no match, and the current point then stays.
    std::vector<std::pair<int, double>> candidates;
    const auto shownWell = [&t](int i) { return t.ObsNamesShown(i) == t.ObsNames(i); };
    switch (plot::PickRuleOf(kind.Kind)) {
    case plot::PickRule::Ignored:
        return;
    case plot::PickRule::NearestWellDistance: {
        plot::PickGeometry g;
        if (well >= 1 && well <= t.ObsCount && t.PumpCount >= 1)
            g.Dz = t.VerticalOffsets(1, well);
        for (int i = 1; i <= t.ObsCount; ++i)
            if (shownWell(i) && t.PumpCount >= 1)
                candidates.emplace_back(i, t.Distances(1, i));
        if (const int best = plot::NearestIndex(candidates, plot::PickedValue(kind.Kind, X, g)))
            m_frame.CurWell = static_cast<int16_t>(best);
        return;
    }
    case plot::PickRule::NearestPlottedWell: {
        // The equivalent distance is compared in metres, the ranks and image distances as
        // plotted.
        const bool metres = kind.Kind == PlotKind::SQ_LgRe;
        // A copy of the frame is stepped through the wells, because PointX reads the well from the
        // frame. The real current point is not disturbed by the search.
        plot::PlotFrame f = m_frame;
        for (int i = 1; i <= t.ObsCount; ++i) {
            if (!shownWell(i))
                continue;
            f.CurWell = static_cast<int16_t>(i);
            float x = 0;
            // Comparing in metres can give another well than comparing logarithms. For wells
            // plotted at 1 and 2 (10 m and 100 m), a click at 1.6 is about 39.8 m: it is 29.8 m
            // from the first and 60.2 m from the second, so the first is chosen, though 2 is
            // nearer on the axis.
            if (plot::PointX(s, f, x))
                candidates.emplace_back(i, metres ? std::pow(10.0, double(x)) : double(x));
        }
        const double target = metres ? std::pow(10.0, double(X)) : double(X);
        if (const int best = plot::NearestIndex(candidates, target))
            m_frame.CurWell = static_cast<int16_t>(best);
        return;
    }
    case plot::PickRule::NearestPlottedTime: {
        plot::PlotFrame f = m_frame;
        for (int j = 1; j <= t.TimeCount; ++j) {
            f.CurTime = static_cast<int16_t>(j);
            float x = 0;
            if (plot::PointX(s, f, x))
                candidates.emplace_back(j, x);
        }
        // With no time to compare with, the current point stays.
        if (const int best = plot::NearestIndex(candidates, X))
            m_frame.CurTime = static_cast<int16_t>(best);
        return;
    }
    case plot::PickRule::NearestTime: {
        plot::PickGeometry g;
        // The geometry is needed to turn the clicked x back into a time on plots whose x combines
        // time with distance. It is read only for a valid well with a pumping well present.
        if (well >= 1 && well <= t.ObsCount && t.PumpCount >= 1) {
            g.R = t.Distances(1, well);
            g.Dz = t.VerticalOffsets(1, well);
            g.REquiv = schema::EquivDistance(s, well);
        }
        g.Tp = t.PumpDuration;
        g.N = static_cast<float>(s.Analysis.TimePower);
        g.Treatment = t.Treatment;
        candidates.reserve(static_cast<size_t>(t.TimeCount));
        for (int j = 1; j <= t.TimeCount; ++j)
            candidates.emplace_back(j, t.Times(j));
        if (const int best = plot::NearestIndex(candidates, plot::PickedValue(kind.Kind, X, g)))
            m_frame.CurTime = static_cast<int16_t>(best);
        return;
    }
    }
}

void F_plot::PictG_MouseMove(int button, int shift, float x, float y)
{
    const plot::PlotMode mode = Mode();
    // A move with a button held is handled as a new press at the present position, which makes
    // dragging a line work like many small clicks. The status readouts are skipped meanwhile.
    if (button != 0
        && (mode == plot::PlotMode::FreeLine || mode == plot::PlotMode::TypeCurve
            || mode == plot::PlotMode::StraightLine)) {
        PictG_MouseDown(button, shift, x, y);
        return;
    }
    const Session& s = S();
    std::array<std::string, 4> panels = plot::PointerReadouts(
        Kind().Kind, PixelToX(x), PixelToY(y), s.Analysis.TimePower, s.IsEnglish);
    panels[2] = plot::ShowTimeInUnits(panels[2], shift, s.IsEnglish);
    if (m_links.StatusText)
        for (int i = 0; i < 4; ++i)
            m_links.StatusText(i + 2, Q(panels[static_cast<size_t>(i)]));
    platform::ShapeControl& lens = m_pictG->ShapeNamed(QStringLiteral("Shp_lens"));
    // The box grows to the right and downwards from its first corner. With a corner at x = 100, a
    // pointer at 160 gives width 60, and moving back to 90 keeps the last width.
    if (lens.Visible())
        lens.SetBounds(ZoomX0, ZoomY0, x > ZoomX0 ? x - ZoomX0 : lens.Width(),
            y > ZoomY0 ? y - ZoomY0 : lens.Height());
}

void F_plot::PictG_MouseUp(int, int, float, float)
{
    platform::ShapeControl& lens = m_pictG->ShapeNamed(QStringLiteral("Shp_lens"));
    // A visible box is the sign that a zoom was started, so other button releases end here.
    if (!lens.Visible())
        return;
    lens.SetVisible(false);
    const double w = lens.Width();
    const double h = lens.Height();
    // A refused box has already been hidden, so nothing is left on the plot and the axes keep
    // their limits.
    if (!plot::ZoomBoxAccepted(w, h, m_pictG->width(), m_pictG->height()))
        return;
    // The box's world corners become the axis limits of the plot.
    const plot::AxisTexts xs = plot::PlotX_to_Axis(m_frame);
    const plot::AxisTexts ys = plot::PlotY_to_Axis(m_frame);
    const auto t = [](float v) { return Dots(Num(v)).toStdString(); };
    const plot::AxisTexts x { t(PixelToX(ZoomX0)), t(PixelToX(static_cast<float>(ZoomX0 + w))),
        xs.Step };
    // Pixels grow downwards and world values upwards, so the box's lower edge gives the minimum of
    // Y and its upper edge the maximum. The step texts are taken over from the present axes.
    const plot::AxisTexts y { t(PixelToY(static_cast<float>(ZoomY0 + h))), t(PixelToY(ZoomY0)),
        ys.Step };
    m_settings.MinX = x.Min;
    m_settings.MaxX = x.Max;
    m_settings.MinY = y.Min;
    m_settings.MaxY = y.Max;
    // The limits are already in the settings, so when the link is set it does the rest. Without it
    // the frame is changed and the plot redrawn here.
    if (m_links.ApplyAxes) {
        m_links.ApplyAxes();
        return;
    }
    plot::AxesUser(m_frame, x, y);
    RedrawPlot();
}

// ---------------------------------------------------------------------------------------------
// The free line

void F_plot::Mt_line_Click()
{
    EnableCommand("Mv_Enter", true);
    EnableCommand("Mv_escape", true);
    // The line starts on the diagonal of the world window, inset by a ninth of each range.
    const float dx = (m_frame.Xmax - m_frame.Xmin) / 9;
    const float dy = (m_frame.Ymax - m_frame.Ymin) / 9;
    platform::LineControl& l = Overlay("Line_only");
    l.SetEnds(Xgraph(m_frame.Xmin + dx), Ygraph(m_frame.Ymin + dy), Xgraph(m_frame.Xmax - dx),
        Ygraph(m_frame.Ymax - dy));
    l.SetVisible(true);
    SetKeyPreview(true);
    Param_for_Line();
    // Param_for_Line may just have opened its window, so the focus is given to the plot
    // afterwards, where the mode's keys are handled.
    m_pictG->setFocus();
}

void F_plot::Param_for_Line()
{
    Session& s = S();
    const platform::LineControl& l = Overlay("Line_only");
    // The ends are kept in world units as well, because the overlay's pixels lose their meaning at
    // a new layout. LayoutOverlays puts the line back from these four values.
    m_freeX1 = PixelToX(static_cast<float>(l.X1()));
    m_freeX2 = PixelToX(static_cast<float>(l.X2()));
    m_freeY1 = PixelToY(static_cast<float>(l.Y1()));
    m_freeY2 = PixelToY(static_cast<float>(l.Y2()));
    const plot::FreeLineTexts p = plot::ParamForLine(
        m_freeX1, m_freeY1, m_freeX2, m_freeY2, Kind().Kind, schema::TotalRate(s));
    // The window is built at the first call and then only its texts change, as this method runs
    // for each move of a dragged end.
    if (!m_ca) {
        auto* w = new F_CA(this, p.ShowsT);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // When the window is activated it hands activation and focus back to the plot, so the keys
        // keep working on the line.
        w->OnActivate = [this] {
            if (QWidget* top = window())
                platform::ActivateWindow(top);
            m_pictG->setFocus();
        };
        m_ca = w;
        FitToTitle(w);
        if (m_links.MainWindow) {
            const QRect g = m_links.MainWindow->geometry();
            // The window's right edge ends half its own width inside the main window's right edge.
            // With a main window 1000 wide at 0 and this one 200 wide, it starts at 700 and ends
            // at 900.
            w->move(g.left() + g.width() - static_cast<int>(1.5 * w->width()),
                g.top() + (g.height() - w->height()) / 4);
        }
        SetAlwaysOnTop(w, true);
    }
    m_ca->L_C->setText(Q(p.C));
    m_ca->L_Ay->setText(Q(p.Ay));
    m_ca->L_Ax->setText(Q(p.Ax));
    m_ca->L_T->setText(Q(p.T));
}

// ---------------------------------------------------------------------------------------------
// Axis pictures

void F_plot::PictX_DblClick()
{
    // The argument names the axis: 0 for X here, 1 for Y in PictY_DblClick.
    if (!m_keyPreview && m_links.ShowAxisDialog)
        m_links.ShowAxisDialog(0);
}

void F_plot::PictX_MouseDown(int button, int shift)
{
    if (button == 1 && shift == plot::ShiftKey && plot::XIsLgTimeOrDistance(Kind().Kind)
        && !m_settings.AxisClassic && m_hooks.RelabelLogX)
        m_hooks.RelabelLogX();
}

void F_plot::PictX0_MouseDown(int button, int)
{
    if (button != 2 || m_keyPreview)
        return;
    const PlotKind kind = Kind().Kind;
    if (kind == PlotKind::S1OverS2_F1OverF2) {
        if (m_links.ShowBisectDialog)
            m_links.ShowBisectDialog();
    } else if (kind == PlotKind::Q_T) {
        // The dialog is opened first, then value reading starts, in which the step-rate keys and
        // clicks are handled.
        if (m_links.ShowStepFunctionDialog)
            m_links.ShowStepFunctionDialog();
        Menu_Value();
    } else if (m_links.DirectSolutionEnabled && m_links.DirectSolutionEnabled()
        && m_links.ShowMatchingDialog) {
        m_links.ShowMatchingDialog();
    }
}

void F_plot::PictY_DblClick()
{
    if (m_keyPreview)
        return;
    // The flag was set by the first press of this double click, in PictY_MouseDown. Qt sends the
    // second press as a double-click event, so the flag still describes the first one.
    if (YTitleHit) {
        if (m_links.EditLabel)
            m_links.EditLabel(m_titleY);
        else if (m_links.ShowCaptionDialog)
            m_links.ShowCaptionDialog();
    } else if (m_links.ShowAxisDialog) {
        m_links.ShowAxisDialog(1);
    }
}

void F_plot::L_caption_MouseDown(int button, int shift)
{
    if (button == 1 && shift == plot::ShiftKey)
        m_caption->setText(Q(plot::DescriptiveTitle(S().Analysis.PlotName)));
    else if (button == 2)
        m_caption->clear();
    // A caption of several lines gave way to one line or none: the plot area rises again.
    PlaceTitles();
}

void F_plot::L_TitleX_MouseDown(int button)
{
    if (button == 2)
        m_titleX->clear();
}

void F_plot::PictY_MouseDown(int button, int shift, float x)
{
    // The flag is cleared on each press, so that a title hit from an earlier click cannot decide a
    // later double click.
    YTitleHit = false;
    const bool lgS = plot::IsLogAxisY(S().Analysis.PlotName);
    if (button == 1 && shift == plot::ShiftKey && lgS && !m_settings.AxisClassic
        && m_hooks.RelabelLogY)
        m_hooks.RelabelLogY();
    if (button == 1 && m_settings.AxisTitle) {
        if (shift == 0) {
            // The left half of the picture counts as the title and the right half as the axis
            // itself.
            YTitleHit = x < m_pictY->width() / 2.0f;
        } else if (shift == plot::CtrlKey) {
            // The title's middle goes where the click was.
            m_titleY->move(
                static_cast<int>(std::lround(x - m_titleY->height() / 2.0f)), m_titleY->y());
            YtitleChange();
            VertText();
        }
    }
    if (button == 2) {
        SetTitleYText(std::string());
        YtitleChange();
    }
}

void F_plot::PictG_DblClick()
{
    if (!m_keyPreview) {
        if (m_links.ShowCurveDialog)
            m_links.ShowCurveDialog();
        return;
    }
    const bool v = Overlay("Line_v").Visible();
    const bool h = Overlay("Line_h").Visible();
    if (v && !h) {
        int key = keys::Enter;
        KeyDown(key, 0);
    }
    // On the rate plot a double click in value reading counts as Enter at the cross, with the same
    // pixel arguments as in ValueReadingKey.
    if (S().Analysis.PlotName == "Q - t" && Overlay("Line_v").Visible()
        && Overlay("Line_h").Visible() && m_hooks.StepRateKey)
        m_hooks.StepRateKey(keys::Enter, static_cast<float>(Overlay("Line_v").X1()),
            static_cast<float>(Overlay("Line_h").Y1()));
}

bool F_plot::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    // The movable text labels are recognised by their parent and their object name, so one rule
    // covers them however many there are. For other widgets label is null and the test is false.
    const bool textLabel = label && label != m_text0 && label->parentWidget() == m_pictG
        && label->objectName().startsWith(QStringLiteral("L_text("));
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const int shift = platform::ShiftState(e->modifiers());
        if (watched == m_caption)
            L_caption_MouseDown(platform::PressedButton(e->button()), shift);
        else if (watched == m_titleX)
            L_TitleX_MouseDown(platform::PressedButton(e->button()));
        else if (textLabel) {
            if (e->button() == Qt::RightButton) {
                label->hide();
            } else if (e->button() == Qt::LeftButton && shift == plot::ShiftKey) {
                QString text = Q(ParamListText(S()));
                // The parameter list has Windows line ends, and the label needs plain line feeds.
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                label->setText(text);
                label->adjustSize();
            } else {
                // The press starts a drag. Where the label was gripped is kept, so the drop can
                // put the same spot of it under the pointer.
                m_dragged = label;
                m_dragOffset = e->position();
                label->setCursor(Qt::SizeAllCursor);
            }
            return true;
        }
    }
    if (textLabel && event->type() == QEvent::MouseButtonRelease && m_dragged == label) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The event's position is relative to the label, so the label's own place is added to get
        // the point in the plot area.
        const QPointF drop = QPointF(label->pos()) + e->position();
        // The number is cut out of the name: "L_text(12)" without its first seven characters is
        // "12)", and without the last one "12".
        const int index = label->objectName().mid(7).chopped(1).toInt();
        DropTextLabel(index, static_cast<float>(drop.x()), static_cast<float>(drop.y()),
            static_cast<float>(m_dragOffset.x()), static_cast<float>(m_dragOffset.y()));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (textLabel || watched == m_caption || watched == m_titleX || watched == m_titleY) {
            if (m_links.EditLabel)
                m_links.EditLabel(label);
            return true;
        }
        if (watched == m_pictG && Mode() != plot::PlotMode::LimitLine) {
            PictG_DblClick();
            return true;
        }
        // A double click fixes the limit line, as Enter does.
        if (watched == m_pictG && Mode() == plot::PlotMode::LimitLine) {
            int key = keys::Enter;
            KeyDown(key, 0);
            return true;
        }
        if (watched == m_pictX) {
            PictX_DblClick();
            return true;
        }
        if (watched == m_pictY) {
            PictY_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Limit-line mode: the matching dialog's Start or Finish picked on the plot

void F_plot::StartLimitLine(float x)
{
    platform::LineControl& v = Overlay("Line_v");
    // A vertical line without the horizontal one is what marks this mode. If the horizontal line
    // stayed visible, KeyDown would treat the keys as value reading.
    Overlay("Line_h").SetVisible(false);
    SetKeyPreview(true);
    const float px = Xgraph(x);
    v.SetEnds(px, Ygraph(m_frame.Ymin), px, Ygraph(m_frame.Ymax));
    v.SetVisible(true);
    EnableCommand("Mv_escape", true);
    setFocus();
}

void F_plot::LimitLineKey(int key)
{
    float x = PixelToX(static_cast<float>(Overlay("Line_v").X1()));
    // The step is a reference into the mode values, so a step set here is still there for the next
    // key. Zero means not set yet and becomes 1/200 of the x range: 0.05 for a range of 0 to 10.
    float& step = m_modeValues.LimitStep;
    if (step == 0.0f)
        step = (m_frame.Xmax - m_frame.Xmin) / 200.0f;
    x = plot::LimitLineStep(key, x, step, m_frame.Xmin, m_frame.Xmax);
    if (key == keys::Refresh || key == keys::Left || key == keys::Right)
        MoveLimitLine(Xgraph(x));
    else if (key == keys::Enter)
        FixLimit();
}

void F_plot::MoveLimitLine(float column)
{
    platform::LineControl& v = Overlay("Line_v");
    // Only the column changes; the line keeps the vertical ends it got from StartLimitLine.
    v.SetEnds(column, v.Y1(), column, v.Y2());
}

void F_plot::FixLimit()
{
    platform::LineControl& v = Overlay("Line_v");
    // The position is read first, then the mode is fully ended, and the hook runs last. Its
    // receiver can therefore start another mode without these lines undoing it.
    const float x = PixelToX(static_cast<float>(v.X1()));
    v.SetVisible(false);
    SetKeyPreview(false);
    EnableCommand("Mv_escape", false);
    if (m_hooks.LimitFixed)
        m_hooks.LimitFixed(x);
}

// ---------------------------------------------------------------------------------------------
// A new layout: the overlays follow their world points

void F_plot::LayoutOverlays()
{
    const plot::Overlays o = OverlaysShown();
    // The cross is placed from CrossX and CrossY, which are world values, so it stays on its point
    // after a change of size or axis limits. The free line follows in the same way from its stored
    // ends.
    if (o.LineV && o.LineH)
        PlaceCross();
    if (o.LineOnly)
        Overlay("Line_only")
            .SetEnds(Xgraph(m_freeX1), Ygraph(m_freeY1), Xgraph(m_freeX2), Ygraph(m_freeY2));
}

} // namespace quelmora
