#pragma once

// The straight line of the graphical method without Qt: where its first line comes from, its
// default ends, what each key does to its world end points, the slope and intercept handed on to
// the parameter formulas, and the Value window's readouts.

#include "core/testdata/session.h"

#include <optional>
#include <string>
#include <string_view>

namespace quelmora::plot {

// World end points of the line: (X1, Y1) is the first end, (X2, Y2) the second.
struct LineEnds
{
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};

struct WorldRange
{
    double Xmin = 0;
    double Xmax = 1;
    double Ymin = 0;
    double Ymax = 1;
};

// The line's key steps, kept by the window between key presses.
struct LineStepSizes
{
    double X = 0;
    double Y = 0;
};

// A rising diagonal a ninth inside the corners; descending on the plots whose data fall.
LineEnds DefaultLineEnds(std::string_view plotName, const WorldRange& w);

// Where the first line of an entry comes from.
enum class LineStart {
    HorizontalAtTop, // across the window at Ymax (pair difference plots)
    HorizontalAtLast, // across the window at the current well's last drawdown
    FitTime, // least squares through the current well
    FitComposite, // least squares through all shown wells
    FitDistance, // least squares through the shown wells at the current time
    LowerCorner, // from (Xmin, Ymin) to a ninth inside the upper corner
    Default, // DefaultLineEnds
};
// `rateDelay`: the test has a rate delay (the line on "s - lg(t')" is then not fitted).
LineStart InitialLineStart(std::string_view plotName, bool horizontal, bool rateDelay);
// A sloped line on the plots of s* starts on the window's diagonal, whatever the fit gave.
bool StartsOnDiagonal(std::string_view plotName, bool horizontal);

// Applies one straight-line key to the ends and the steps. Returns whether the line is to be
// placed again (every key but refresh 0 and Escape). Keys that tilt or pin an end are ignored on
// a horizontal line; growing or shrinking a vertical line is ignored, as it has no slope to
// follow.
bool ApplyLineKey(
    int key, bool horizontal, const WorldRange& w, LineEnds& ends, LineStepSizes& steps);

// Slope C and intercept A of the drawn line as the parameter formulas take them.
struct SlopeIntercept
{
    double C = 0;
    double A = 0;
};
SlopeIntercept LineSlopeIntercept(
    const LineEnds& ends, std::string_view schemeKey, std::string_view plotName);

// Distance plots hand on the current time, the others the current well.
bool LineIndexIsTime(std::string_view plotName);

// The values that one placing of the line derived: the formula of the plot kind and scheme in
// force forms some of the four and leaves the others as they were, perhaps from another test.
struct DerivedValues
{
    bool Transmissivity = false;
    bool TransmissivitySum = false;
    bool Diffusivity = false;
    bool Diffusivity2 = false;
};

// The mark a readout shows where the line gives no value.
inline constexpr std::string_view NoReadout = "--";

// What the straight line's three readouts of the Value window show after the parameters were
// computed: a number, "--", or nothing when the label keeps its text. A value the line did not
// derive reads "--": the window never shows a value left from an earlier line or test as the
// line's. The slug test derives its conductivity alone, so its second row is left alone.
struct LineReadouts
{
    std::optional<std::string> P1;
    std::optional<std::string> P2;
    std::optional<std::string> P3;
};

struct LineReadoutContext
{
    std::string_view SchemeKey;
    std::string_view PlotName;
    bool Horizontal = false;
    int Treatment = 0;
    std::string_view WellCountKind = "Single";
    int SchemeVariant = 0;
    DerivedValues Derived { true, true, true, true };
};

LineReadouts LineReadoutTexts(const AquiferParams& p, const LineReadoutContext& c);

} // namespace quelmora::plot
