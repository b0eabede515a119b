#pragma once

#include "arealmodel.h"
#include "core/platform/keys.h"

#include <optional>
#include <string>
#include <utility>

// What the mouse and the keys do on the model plane, decided from the window's state alone, and
// the geometry of the read-outs. The window applies the decisions.
namespace quelmora::amodel {

// Mouse buttons and the shift state as the events carry them: a press reports one button, a
// move the held buttons as a bit set; the shift state is compared whole (Shift+Ctrl is neither).
using platform::keycode::AltKey;
using platform::keycode::CtrlKey;
using platform::keycode::LeftButton;
using platform::keycode::MiddleButton;
using platform::keycode::RightButton;
using platform::keycode::ShiftKey;

// The placement a prompt of status panel 7 stands for: the prompt text is the mode.
enum class Placement { None, Boundary, PumpWell, ObsWell };
Placement PlacementOf(const std::string& prompt);
std::string PlacementPrompt(Placement placement, bool english);

struct PlaneState
{
    std::string Prompt; // status panel 7; empty: no placement
    bool FrameVisible = true; // the side panel
    bool Measuring = false; // the distance line is shown
    bool ZoomChecked = false;
    bool GridView = false; // grid results shown
    bool ValueMode = false;
    bool ZonePanelVisible = false;
    bool Dragging = false; // the plane's pointer is the size pointer
};

enum class PressAction {
    None,
    BoundaryFirstEnd, // boundary placement: the left button sets the first end
    BoundarySecondEnd, // the right button the second
    BoundaryRedraw, // any other button changes no end: the line is only drawn again
    PlaceWell, // well placement: add the well, end the placement, then go on with Shift
    PlaceObsWell,
    Measure, // one end of the distance line
    ZoomStart,
    GridSelect,
    ValuePoint, // the calculation point goes to the press (a well's position when one is hit)
    ValueCircle, // the next step round the circle about the centre
    ValueOther, // value mode, nothing further
    StartDrag, // a well marker under the press starts to follow the mouse
    OpenWellDialog,
    AddWell,
    AddObsWell,
    DeleteWell, // the pumping well under the press (not the only one), else an observation well
};

struct PressDecision
{
    PressAction Action = PressAction::None;
    // Value mode: 1 computes the drawdown at the new point, 2 the head, 0 nothing.
    int ValueKind = 0;
    // Value mode: the circle is hidden (every press but the right button with Shift).
    bool HideCircle = false;
};
PressDecision DispatchPress(const PlaneState& state, int button, int shift);

enum class MoveAction { DistanceEnd, ZoomGrow, ReadOut };
struct MoveDecision
{
    MoveAction Action = MoveAction::ReadOut;
    bool FollowValue = false; // value mode with the left button held: the point follows
    bool Drag = false; // a dragged marker follows
};
MoveDecision DispatchMove(const PlaneState& state, int buttons, int shift);

enum class KeyAction {
    None,
    AddText,
    EndPlacement,
    PointToCentre,
    EndValueMode,
    EndZoom,
    EndMeasuring,
    Help,
    Arrow,
};
inline constexpr int KeyEscape = platform::keycode::Esc, KeyInsert = platform::keycode::Insert,
                     KeyF1 = platform::keycode::F1, KeyT = platform::keycode::LetterA + ('T' - 'A');
KeyAction DispatchKey(const PlaneState& state, int keyCode, int shift);
// The help topic of F1 on the plane.
int PlaneHelpTopic(const PlaneState& state);

// Which well a right press deletes: 1 the pumping well found, 2 the observation well found, 0
// none (the only pumping well is never deleted).
int ChooseDeletion(bool pumpFound, int wellCount, bool obsFound, int obsWellCount);

// A released zoom box becomes the visible window when it is at least 1/50 of the visible width
// and height.
bool ZoomBoxAccepted(double width, double height, double scaleWidth, double scaleHeight);

// The step keys of the value mode: "1" halves the steps, "2" doubles them (a doubling that would
// leave the single-precision range is not made), "3" resets them to a twentieth of the model.
// False for any other character.
bool StepKey(ArealModel& m, char key);

// The next step round the circle of radius r about (xc, yc): the angle grows by pi/12 and starts
// again at pi/12 once past 2 pi; from due west towards the south.
std::pair<float, float> CircleStep(double& angle, float xc, float yc, float r);

// Read-outs. Numbers in panels and boxes: single precision in the general form, "." always.
std::string ShownNumber(float value);
// The calculation centre: the mean of the pumping wells, summed in double precision.
std::pair<float, float> WellCentre(const ArealModel& m);
// The centre as panels 5 and 6 show it, and read back through those texts (the number after
// the four-character prefix), so every use works with the shown, rounded value.
std::pair<std::string, std::string> CentrePanels(float xc, float yc);
std::pair<float, float> DefXcYc(const std::string& panel5, const std::string& panel6);
// The number after the three-character prefix of panels 1 and 2 ("X = ").
float PanelNumber(const std::string& panel, size_t prefix);
// Single-precision distance.
float Distance(float x1, float y1, float x2, float y2);
// "R = " and the distance of the cursor from the centre.
std::string DistancePanel(float x, float y, float xc, float yc);
// Panel 3 under the cursor: "L = " and its distance to boundary line 1 while the model has a
// boundary, else "Z = 0".
std::string BoundaryPanel(const ArealModel& m, float x, float y);
// The text of the distance box: "0" below 0.01 m.
std::string DistanceBoxText(float x, float y, float xc, float yc);
// A distance typed into the distance box puts the point due west of the centre; a point that
// would leave the single-precision range gives nothing (the point stays).
std::optional<std::pair<float, float>> PointAtDistance(float xc, float yc, double r);
// A coordinate box keeps its value inside [origin, origin + extent].
double ClampToModel(double value, double origin, double extent);
// The casing drawn on the section: from the top of the section scale to the top of the screen;
// a screen above the scale's top gives no casing rather than a negative one.
float CasingHeight(float z, float length, float headAboveTop);

// The distance line: its ends are model coordinates kept between uses.
struct DistanceLine
{
    float X1 = 0.0f, Y1 = 0.0f, X2 = 0.0f, Y2 = 0.0f;
};
// One end from a mouse event: the left button the first end, any other the second; with Ctrl
// the end lies vertically above or below the other one (its x), with Alt level with it (its y).
void DefDistanceEnds(DistanceLine& line, float x, float y, int button, int shift);
// The length shown by the distance dialog for the texts of its four boxes.
std::string DistanceText(
    const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2);

} // namespace quelmora::amodel
