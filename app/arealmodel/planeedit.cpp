/*
 * Decides what mouse and keyboard input on the model plane means and does the small calculations
 * behind its panels and boxes. The dispatch functions take a snapshot of the plane's state and
 * return a decision for the caller to carry out, changing nothing themselves. Their tests run in
 * order of precedence, so moving one changes which mode wins when several are on. The placement
 * mode is not stored separately but recognised from the prompt text. Numbers likewise pass through
 * panel texts and are parsed back from them.
 */
#include "planeedit.h"

#include "app/arealmodel/pointcalc.h"
#include "core/text/numbertext.h"

#include <cfloat>
#include <cmath>

namespace quelmora::amodel {

namespace {

constexpr const char* ClickEnglish = ": Click - well, Esc - exit";
constexpr const char* ClickRussian = ": Click - скважина, Esc - выход";

// The size test comes first because compare throws when the start lies beyond the end of the text.
bool Exactly(const std::string& text, size_t from, size_t count, const std::string& what)
{
    return text.size() >= from + count && text.compare(from, count, what) == 0;
}

} // namespace

Placement PlacementOf(const std::string& prompt)
{
    if (prompt.empty())
        return Placement::None;
    // "Линия" is five letters of two bytes each in the texts of this program.
    if (prompt.rfind("Line", 0) == 0 || prompt.rfind("Линия", 0) == 0)
        return Placement::Boundary;
    // "New pumping well" has "pumping" at offset 4, after "New ". Any other non-empty prompt means
    // an observation well.
    if (Exactly(prompt, 4, 7, "pumping") || prompt.rfind("Добавить опытную", 0) == 0)
        return Placement::PumpWell;
    return Placement::ObsWell;
}

// PlacementOf recognises the mode by the opening words of these texts, so a change of wording here
// must be matched there.
std::string PlacementPrompt(Placement placement, bool english)
{
    switch (placement) {
    case Placement::PumpWell:
        return english ? std::string("New pumping well") + ClickEnglish
                       : std::string("Добавить опытную скважину") + ClickRussian;
    case Placement::ObsWell:
        return english ? std::string("New observation well") + ClickEnglish
                       : std::string("Добавить наблюдательную скважину") + ClickRussian;
    case Placement::Boundary:
        return english ? "Line of boundary: Left (Right) Click - Line, Esc - exit"
                       : "Линия границы: Left (Right) Click - Линия, Esc - выход";
    case Placement::None:
        break;
    }
    return {};
}

PressDecision DispatchPress(const PlaneState& state, int button, int shift)
{
    PressDecision d;
    // Placement outranks every other mode, but only while the frame is visible; with a hidden
    // frame the prompt is ignored and the tests below apply.
    if (!state.Prompt.empty() && state.FrameVisible) {
        switch (PlacementOf(state.Prompt)) {
        case Placement::Boundary:
            d.Action = button == LeftButton ? PressAction::BoundaryFirstEnd
                : button == RightButton     ? PressAction::BoundarySecondEnd
                                            : PressAction::BoundaryRedraw;
            return d;
        case Placement::PumpWell:
            d.Action = button == LeftButton ? PressAction::PlaceWell : PressAction::None;
            return d;
        case Placement::ObsWell:
            d.Action = button == LeftButton ? PressAction::PlaceObsWell : PressAction::None;
            return d;
        case Placement::None:
            break;
        }
    }
    if (state.Measuring) {
        d.Action = PressAction::Measure;
        return d;
    }
    // Modifiers are compared exactly: Alt together with Ctrl does not start a zoom unless the zoom
    // switch is on.
    if ((shift == AltKey || state.ZoomChecked) && button == LeftButton) {
        d.Action = PressAction::ZoomStart;
        return d;
    }
    if (state.GridView && !state.ValueMode) {
        d.Action = PressAction::GridSelect;
        return d;
    }
    if (state.ValueMode) {
        // Shift with the right button is the one press in value mode that leaves the circle
        // standing.
        d.HideCircle = !(button == RightButton && shift == ShiftKey);
        d.Action = PressAction::ValueOther;
        const int kind = shift == ShiftKey ? 1 : shift == CtrlKey ? 2 : 0;
        // The left button picks a point with no modifier, Shift or Ctrl, giving kinds 0, 1 and 2.
        // Other combinations, such as Ctrl+Shift, remain ValueOther.
        if (button == LeftButton && (shift == 0 || shift == ShiftKey || shift == CtrlKey)) {
            d.Action = PressAction::ValuePoint;
            d.ValueKind = kind;
        } else if (button == RightButton && (shift == ShiftKey || shift == CtrlKey)) {
            d.Action = PressAction::ValueCircle;
            d.ValueKind = kind;
        }
        return d;
    }
    // An open zone panel blocks dragging and the well actions below, but not the modes handled
    // above.
    if (state.ZonePanelVisible)
        return d;
    // Alt alone with this button never arrives here, as the zoom test has already taken it.
    if (button == LeftButton) {
        if (shift == 0)
            d.Action = PressAction::StartDrag;
        else if (shift == ShiftKey)
            d.Action = PressAction::OpenWellDialog;
        else if (shift == CtrlKey)
            d.Action = PressAction::AddWell;
        else if (shift == (CtrlKey | AltKey))
            d.Action = PressAction::AddObsWell;
    } else if (button == RightButton && shift == 0) {
        d.Action = PressAction::DeleteWell;
    }
    return d;
}

MoveDecision DispatchMove(const PlaneState& state, int buttons, int shift)
{
    MoveDecision d;
    // The buttons value must equal one button, so holding both down does not move an end of the
    // measured line.
    if (state.Measuring && (buttons == LeftButton || buttons == RightButton)) {
        d.Action = MoveAction::DistanceEnd;
        return d;
    }
    if ((shift == AltKey || state.ZoomChecked) && buttons == LeftButton) {
        d.Action = MoveAction::ZoomGrow;
        return d;
    }
    // The two flags are independent and may both be set.
    d.FollowValue = buttons == LeftButton && state.ValueMode;
    d.Drag = state.Dragging;
    return d;
}

KeyAction DispatchKey(const PlaneState& state, int keyCode, int shift)
{
    if (keyCode == KeyT && shift == CtrlKey)
        return KeyAction::AddText;
    // One Escape ends one mode: placement first, then value mode, zoom and measuring. A user in
    // several modes presses it repeatedly.
    if (keyCode == KeyEscape && !state.Prompt.empty() && state.FrameVisible)
        return KeyAction::EndPlacement;
    if (keyCode == KeyInsert && state.ValueMode)
        return KeyAction::PointToCentre;
    if (keyCode == KeyEscape) {
        if (state.ValueMode)
            return KeyAction::EndValueMode;
        if (state.ZoomChecked)
            return KeyAction::EndZoom;
        if (state.Measuring)
            return KeyAction::EndMeasuring;
    }
    if (keyCode == KeyF1)
        return KeyAction::Help;
    if (keyCode >= 37 && keyCode <= 40)
        return KeyAction::Arrow;
    return KeyAction::None;
}

int PlaneHelpTopic(const PlaneState& state)
{
    return state.ValueMode ? 3240 : state.FrameVisible ? 3200 : 3600;
}

int ChooseDeletion(bool pumpFound, int wellCount, bool obsFound, int obsWellCount)
{
    // The last pumping well is never chosen. If it is the one found, an observation well found at
    // the same place can still be deleted.
    if (pumpFound && wellCount > 1)
        return 1;
    if (obsFound && obsWellCount > 0)
        return 2;
    return 0;
}

bool ZoomBoxAccepted(double width, double height, double scaleWidth, double scaleHeight)
{
    // Each side must reach a fiftieth of the window: 20 for a width of 1000. The height scale may
    // be negative, hence fabs.
    return width >= scaleWidth / 50.0 && height >= std::fabs(scaleHeight) / 50.0;
}

bool StepKey(ArealModel& m, char key)
{
    switch (key) {
    case '1':
        m.StepX /= 2.0f;
        m.StepY /= 2.0f;
        return true;
    case '2':
        // Both steps are tested together, so they double together or not at all and stay finite.
        // The key counts as handled either way.
        if (std::fabs(m.StepX) <= FLT_MAX / 2.0f && std::fabs(m.StepY) <= FLT_MAX / 2.0f) {
            m.StepX *= 2.0f;
            m.StepY *= 2.0f;
        }
        return true;
    case '3':
        m.StepX = static_cast<float>(m.ModelLength / 20.0);
        m.StepY = static_cast<float>(m.ModelWidth / 20.0);
        return true;
    default:
        return false;
    }
}

std::pair<float, float> CircleStep(double& angle, float xc, float yc, float r)
{
    constexpr double Pi = 3.14159265358979;
    // Advances 15 degrees, 24 steps to a turn. Past a full turn the angle restarts at 15 degrees,
    // not 0, because 0 would repeat the point just given. From angle 0, centre (0, 0) and radius
    // 10 the first point is about (-9.66, -2.59).
    angle += Pi / 12.0;
    if (angle > 6.28318530717958)
        angle = Pi / 12.0;
    return { static_cast<float>(xc - std::cos(angle) * r),
        static_cast<float>(yc - std::sin(angle) * r) };
}

std::string ShownNumber(float value)
{
    std::string s = text::GeneralNumberText(value);
    for (char& c : s)
        if (c == ',')
            c = '.';
    return s;
}

std::pair<float, float> WellCentre(const ArealModel& m)
{
    // Summed in double to limit the rounding of many single-precision coordinates.
    double sx = 0.0, sy = 0.0;
    for (int i = 1; i <= m.WellCount; ++i) {
        sx += m.XWell(i);
        sy += m.YWell(i);
    }
    // The loader refuses a model without a pumping well.
    const double n = m.WellCount > 0 ? m.WellCount : 1;
    return { static_cast<float>(sx / n), static_cast<float>(sy / n) };
}

std::pair<std::string, std::string> CentrePanels(float xc, float yc)
{
    return { "Xc = " + ShownNumber(xc), "Yc = " + ShownNumber(yc) };
}

float PanelNumber(const std::string& panel, size_t prefix)
{
    // A panel with nothing after its prefix counts as 0; substr would throw on one shorter than
    // the prefix.
    if (panel.size() <= prefix)
        return 0.0f;
    return static_cast<float>(text::LeadingNumber(std::string_view(panel).substr(prefix)));
}

std::pair<float, float> DefXcYc(const std::string& panel5, const std::string& panel6)
{
    // Four characters cut off "Xc =" or "Yc =" as CentrePanels writes them, leaving the blank and
    // the number.
    return { PanelNumber(panel5, 4), PanelNumber(panel6, 4) };
}

float Distance(float x1, float y1, float x2, float y2)
{
    // Widened before subtracting, so the difference itself is not rounded to single precision.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

std::string DistancePanel(float x, float y, float xc, float yc)
{
    return "R = " + ShownNumber(Distance(x, y, xc, yc));
}

std::string BoundaryPanel(const ArealModel& m, float x, float y)
{
    if (m.BoundaryCode == 0)
        return "Z = 0";
    // DistPointLine takes a point model, so a temporary one carries just the two ends of the
    // boundary line.
    PointModel line;
    line.BoundaryX1 = m.XBound1;
    line.BoundaryY1 = m.YBound1;
    line.BoundaryX2 = m.XBound2;
    line.BoundaryY2 = m.YBound2;
    return "L = " + ShownNumber(static_cast<float>(DistPointLine(line, x, y)));
}

std::string DistanceBoxText(float x, float y, float xc, float yc)
{
    const float r = Distance(x, y, xc, yc);
    return r < 0.01f ? std::string("0") : ShownNumber(r);
}

std::optional<std::pair<float, float>> PointAtDistance(float xc, float yc, double r)
{
    const double x = xc - r;
    // Checked before the cast, since converting a double outside the float range is undefined.
    // Centre x 100 and distance 30 give x 70 with y unchanged.
    if (!std::isfinite(x) || std::fabs(x) > FLT_MAX)
        return std::nullopt;
    return std::pair { static_cast<float>(x), yc };
}

double ClampToModel(double value, double origin, double extent)
{
    if (value > origin + extent)
        value = origin + extent;
    // For origin 0 and extent 500, 620 gives 500 and -3 gives 0. The origin is tested last, so it
    // wins if the extent is negative.
    if (value < origin)
        value = origin;
    return value;
}

float CasingHeight(float z, float length, float headAboveTop)
{
    // From the screen's centre up to its top, plus the head above the layer: z 12, length 4 and
    // head 3 give 13. A negative result becomes 0.
    const float h = z - length / 2.0f + headAboveTop;
    return h > 0.0f ? h : 0.0f;
}

void DefDistanceEnds(DistanceLine& line, float x, float y, int button, int shift)
{
    // The left button moves the first end, any other button the second. Ctrl takes x from the
    // opposite end, making the line vertical; Alt takes y from it, making the line horizontal.
    if (button == LeftButton) {
        if (shift == CtrlKey) {
            line.X1 = line.X2;
            line.Y1 = y;
        } else if (shift == AltKey) {
            line.X1 = x;
            line.Y1 = line.Y2;
        } else {
            line.X1 = x;
            line.Y1 = y;
        }
    } else {
        if (shift == CtrlKey) {
            line.X2 = line.X1;
            line.Y2 = y;
        } else if (shift == AltKey) {
            line.X2 = x;
            line.Y2 = line.Y1;
        } else {
            line.X2 = x;
            line.Y2 = y;
        }
    }
}

std::string DistanceText(
    const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2)
{
    // Works from the box texts, so the result matches the numbers shown there: ends (0, 0) and (3,
    // 4) give "5".
    const double ax = text::LeadingNumber(x1), ay = text::LeadingNumber(y1);
    const double bx = text::LeadingNumber(x2), by = text::LeadingNumber(y2);
    const double d = std::sqrt((by - ay) * (by - ay) + (bx - ax) * (bx - ax));
    return ShownNumber(static_cast<float>(d));
}

} // namespace quelmora::amodel
