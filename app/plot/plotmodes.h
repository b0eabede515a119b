#pragma once

// The interactive modes of the plot window without Qt: which mode is on (read from the overlay
// lines that are shown), the key codes the key dispatcher works with, the step rules of the
// value-reading keys, picking the point nearest to a click, the free line's parameters, the
// status-bar readouts of the pointer and the switching of measured points on and off.
//
// Modes. A mode has no variable of its own: it is whatever the visible overlay lines of the plot
// area say (`Overlays`), read by `ModeOf` in the dispatcher's order. The plot window's key
// preview is on exactly while a mode is on.

#include "core/platform/keys.h"
#include "core/solutions/plotkind.h"
#include "core/testdata/session.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::plot {

// Key codes of the key dispatcher (Qt keys are mapped to them by the plot window).
namespace keys {
// The desktop's codes (Enter, Esc, PageUp ... Down, Insert, Delete, Digit0, Pad0, PadPlus,
// PadMinus, F1), and the dispatcher's own names beside them.
using namespace platform::keycode;
inline constexpr int Refresh = 0; // re-place the current point, refresh the readouts
inline constexpr int Digit1 = Digit0 + 1;
inline constexpr int Digit2 = Digit0 + 2;
inline constexpr int Digit3 = Digit0 + 3;
} // namespace keys

// Shift states, summed.
using platform::keycode::AltKey;
using platform::keycode::CtrlKey;
using platform::keycode::ShiftKey;

// The overlay lines of the plot area that are shown.
struct Overlays
{
    bool LineV = false; // Line_v: vertical line of the cross-hair, or the limit line alone
    bool LineH = false; // Line_h: horizontal line of the cross-hair
    bool LineL = false; // Line_L: the straight line of a graphical method
    bool LineOnly = false; // Line_only: the free line
    bool LineSV = false; // Line_s_v, Line_s_h: the type curve's match-point cross
    bool LineSH = false;
};

enum class PlotMode { None, TypeCurve, FreeLine, LimitLine, StraightLine, ValueReading };

// The first mode of the dispatch order that the overlays show: type curve (on the log-log
// kinds), free line, limit line, straight line, value reading.
PlotMode ModeOf(const Overlays& o, PlotKind kind);

// The six log-log kinds on which a type curve is overlaid.
bool IsTypeCurveKind(PlotKind kind);

// X titles ending in "lg(t)" or "lg(r)": the X axis may be relabelled with 10^x.
bool XIsLgTimeOrDistance(PlotKind kind);

// The help topic of F1 on the plot area.
int HelpTopic(const Overlays& o, PlotKind kind);

// Values the modes keep between keys; 0 means "not yet set" where the mode sets them at its
// first key.
struct ModeValues
{
    float LimitStep = 0.0f;
    float LineStepX = 0.0f;
    float LineStepY = 0.0f;
    float TypeStepX = 0.0f;
    float TypeStepY = 0.0f;
    float TypeShiftX = 0.0f;
    float TypeShiftY = 0.0f;
    float CursorStepX = 0.0f;
    float CursorStepY = 0.0f;
    float CursorX = 0.0f;
    float CursorY = 0.0f;
};

// A key of the limit line on the world abscissa x: Left and Right move it by `step`, kept within
// [xmin, xmax]; "1" halves the step, "2" doubles it, "3" resets it to a 200th of the range.
float LimitLineStep(int key, float x, float& step, float xmin, float xmax);

// On a distance plot the arrows turn: Right to Down, Left to Up, Down to Left, Up to Right, so
// that Left and Right walk the well list and Up and Down change the time. Other keys unchanged.
int RemapDistanceArrow(int key);

// The next time index from `current` in direction `step` (+1 or -1) over 1..count. On a time
// plot it stops at the ends. On a distance plot it wraps and skips the times `shown` rejects;
// after `count` steps without a shown time it gives `current` back.
int StepTime(
    int current, int count, int step, bool distancePlot, const std::function<bool(int)>& shown);

// The list index after moving by `step` over 0..count-1, wrapping at both ends; -1 when empty.
int WrapListIndex(int index, int count, int step);

// ---------------------------------------------------------------------------------------------
// Picking the point nearest to a click in value reading

enum class PickRule {
    Ignored, // the click does nothing
    NearestTime, // compare a time from the clicked X with the test's times
    NearestWellDistance, // compare a distance from the clicked X with the wells' distances
    NearestPlottedTime, // compare the clicked X with each time's plotted X of the current well
    NearestPlottedWell, // compare the clicked X with each shown well's plotted X
};
PickRule PickRuleOf(PlotKind kind);

// What the clicked abscissa stands for, for the rules that turn it back into a time or a
// distance (r, dz of the current well to the first pumping well, tp the pumping duration, n the
// time power, rEquiv the current well's equivalent distance).
struct PickGeometry
{
    float R = 0.0f;
    float Dz = 0.0f;
    float Tp = 0.0f;
    float N = 1.0f;
    int Treatment = 0;
    float REquiv = 0.0f;
};
double PickedValue(PlotKind kind, float x, const PickGeometry& g);

// The index of the candidate nearest to `target`; a tie keeps the earlier candidate; 0 when
// there is none.
int NearestIndex(std::span<const std::pair<int, double>> candidates, double target);

// ---------------------------------------------------------------------------------------------
// The free line

struct FreeLineTexts
{
    std::string C;
    std::string Ay;
    std::string Ax;
    std::string T;
    bool ShowsT = false; // the window shows the T row on this plot kind
};
// Slope C, intercepts Ay and Ax and, on "s - lg(t / r ^ 2)", "s - lg(t)" and "s - lg(r)", the
// transmissivity T = 0.183 Q / C (times -2 on "s - lg(r)") from the world ends of the line.
FreeLineTexts ParamForLine(float x1, float y1, float x2, float y2, PlotKind kind, float totalRate);

// ---------------------------------------------------------------------------------------------
// Status-bar readouts of the pointer: panels 2 to 5

std::array<std::string, 4> PointerReadouts(
    PlotKind kind, float x, float y, float power, bool english);
// Panel 4 in other time units: Shift hours, Ctrl minutes, both seconds; other states unchanged.
std::string ShowTimeInUnits(const std::string& panel4, int shift, bool english);

// A zoom box is kept only when at least 1/50 of the plot area in both directions.
bool ZoomBoxAccepted(double width, double height, double areaWidth, double areaHeight);

// ---------------------------------------------------------------------------------------------
// Switching measured points on and off for the analysis (PointFlags of well `well`). Each gives
// the times whose flag changed; a missing value is never switched.

bool SwitchPoint(TestData& t, int well, int time, bool on);
std::vector<int> SwitchRange(TestData& t, int well, int from, int to, bool on);
// From `from` on, the first measured point whose flag differs from `on` is switched; its time
// or 0.
int SwitchNext(TestData& t, int well, int from, bool on);

// A number typed into a cell of the main data table, by the leading-number rule of typed
// numbers ("." the only decimal point: "2,5" reads 2, "12abc" 12); nothing for a text that does
// not begin with a number ("abc", "-"), which would otherwise be stored as a measured 0.
std::optional<float> CellNumber(const std::string& text);

} // namespace quelmora::plot
