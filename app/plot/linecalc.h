#pragma once

// The aquifer parameters behind a straight line on the main plot, the least-squares lines
// through the plotted points, and the blocks of fixed lines and type curves in "calc.tm".
// No Qt: the plot window calls these with the line it shows.
//
// CalcLineParams reads the line y = k x + b in the coordinates of the plot kind (PlotName) and
// writes at most Transmissivity, Diffusivity, Diffusivity2 and TransmissivitySum. Each plot kind
// has its table of rows (scheme, condition, formula); the first row whose conditions hold is
// applied. Rows of the logarithmic family give lg a, which the last step turns into a (0 above
// 37). A row that meets a zero divisor, the logarithm of a value that is not positive, a result
// that is not finite or a fault of the geometry changes nothing in that call.
//
// Units: m, days, m3/day. Constants and the order of products are those of the closed forms,
// single precision where the stored values are single.

#include "app/plot/plotframe.h"
#include "core/testdata/notifier.h"
#include "core/testdata/session.h"
#include "slugline.h"
#include "straightline.h"

#include <span>
#include <string>

namespace quelmora::linecalc {

// Why a row gives no value for a reason the user is told (a steady image sum that has none or
// does not settle), in both languages; empty where the row formed its values or failed silently.
struct LineRefusal
{
    std::string English;
    std::string Russian;
    bool Empty() const { return English.empty(); }
};

// What one placing of the line gave: the values it stored, and why it stored none where the user
// is told.
struct LineOutcome
{
    plot::DerivedValues Derived;
    LineRefusal Refusal;
};

// index: the observation well on time plots, the time index on the distance plots; slope never
// 0. pairsInverted: the plot window's exchange of the pair wells ("s1 <-> s2"). Gives the values
// the call stored (none when it changed nothing) and, for a row refused for a reason the user is
// told, that reason; a refused row changes nothing either.
LineOutcome CalcLineParams(
    Session& session, int index, float slope, float intercept, bool pairsInverted = false);

// A fitted line from (X1, Y1) to (X2, Y2); all four 0 when the points give no line.
struct FittedLine
{
    float X1 = 0.0f;
    float X2 = 0.0f;
    float Y1 = 0.0f;
    float Y2 = 0.0f;
};

// The single-precision sums of a least-squares line, accumulated point by point.
struct LineSums
{
    float n = 0.0f, sx = 0.0f, sy = 0.0f, sxy = 0.0f, sxx = 0.0f;
    void Add(float x, float y);
    FittedLine Line(float x1, float x2) const;
};

// The least-squares lines through the points as the plot window plots them (plotted X and Y of
// the plot kind), from x1 to x2, the caller's X axis limits. Switched-off points and points
// without a plotted X or Y are left out.
// The points of observation well o at every time.
FittedLine FitLineTime(Session& session, const plot::PlotFrame& frame, int o, float x1, float x2);
// The points of every shown well at every time.
FittedLine FitLineComposite(Session& session, const plot::PlotFrame& frame, float x1, float x2);
// The points of every shown well at time index j.
FittedLine FitLineDistance(
    Session& session, const plot::PlotFrame& frame, int j, float x1, float x2);

// Append one block to AppFolder + "calc.tm": the end points of a fixed line under the header
// x_Line, y_Line (x_HLin, y_HLin when MethodName is "HLine"), or the points of a type curve
// (xs, ys, element 0 first) under x_Type, y_Type that lie in the view widened by a tenth of each
// axis range (strictly inside along X, limits included along Y); SaveTypeCalc sets MethodName
// to "Type". A file that cannot be written is reported through the notifier; false then.
bool SaveLineCalc(Session& session, Notifier& notifier, float x1, float x2, float y1, float y2);
bool SaveTypeCalc(Session& session, Notifier& notifier, std::span<const float> xs,
    std::span<const float> ys, float xmin, float ymin, float xmax, float ymax);

} // namespace quelmora::linecalc
