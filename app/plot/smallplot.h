#pragma once

// The computations of the small plot windows, without Qt: the ten kinds, the point of a well at
// a time, the default limits, the scale and the walk of grid lines along an axis. A small plot
// never divides by zero: equal limits are widened, a point whose coordinates are not finite is
// left out, and with nothing to draw the Y range is 0 to 1.

#include "core/testdata/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::plotstyle {

enum class SmallKind {
    None,
    S_LgT, // "s - lg(t)"
    S_LgTr2, // "s - lg(t / r ^ 2)"
    S_LgR, // "s - lg(r)"
    LgS_LgTr2, // "lg(s) - lg(t / r ^ 2)"
    LgS_LgT, // "lg(s) - lg(t)"
    S_Tn, // "s - t ^ n"
    H_T, // "H - t"
    H_LgT, // "H - lg(t)"
    Q_T, // "Q - t"
    Q_LgT, // "Q - lg(t)"
};

// The kind of a window title, compared exactly; None for any other text.
SmallKind SmallKindOf(std::string_view title);
// The two rate kinds list pumping wells; the others observation wells.
bool IsRateKind(SmallKind kind);
// Wells listed by the kind.
int WellCount(const Session& s, SmallKind kind);

// Limits, grid steps and pixels per world unit of one redraw.
struct SmallPlotScale
{
    float Xmin = 0, Xmax = 1, Ymin = 0, Ymax = 1;
    float dX = 0.2f, dY = 0.2f;
    float kx = 1, ky = 1;
    // Pixels kept free inside the graph area at every side, so that a well's symbol on the frame
    // is drawn whole.
    float Inset = 0;
};

// The transforms of a graph area: Xmin on the first pixel column, Ymax on the top row, both
// moved in by the inset. The logger import window draws through the same pair over its own
// limits.
inline float XgraphSmall(const SmallPlotScale& s, float x) { return s.Inset + (x - s.Xmin) * s.kx; }
inline float YgraphSmall(const SmallPlotScale& s, float y) { return s.Inset + (s.Ymax - y) * s.ky; }

// The ordinate of well i at time j alone, which the Y limits take: false when it is missing,
// not above 0 on the lg(s) kinds or at a time not in TimesShown on "s - lg(r)".
bool OrdinateOf(const Session& s, SmallKind kind, int well, int time, float& y);
// The point of well i (1-based) at time j: false when it is not drawable (missing value, a
// drawdown not above 0 on the lg(s) kinds, a time not in TimesShown on "s - lg(r)", or a
// coordinate that is not finite).
// `timeX`, when given, holds the abscissa of every time (TimeAbscissae) for the kinds whose
// abscissa depends on the time alone.
bool PointOf(const Session& s, SmallKind kind, int well, int time, float& x, float& y,
    const std::vector<float>* timeX = nullptr);
// The abscissa of every time (entry j - 1 for time j) on the kinds whose abscissa is a function
// of the time alone, so that a redraw takes each logarithm once; empty for the other kinds.
std::vector<float> TimeAbscissae(const Session& s, SmallKind kind);

// Default limits over the wells selected in `wells` (entry i - 1 for well i); the step is the
// range over `grid` intervals. Equal X limits are widened by a fortieth of their magnitude, or
// by 1 when that is 0; equal Y limits by 10 with the step 2; no drawable Y value gives 0 to 1.
void DefaultX(const Session& s, SmallKind kind, const std::vector<bool>& wells, int grid,
    float& min, float& max, float& step);
void DefaultY(const Session& s, SmallKind kind, const std::vector<bool>& wells, int grid,
    float& min, float& max, float& step);

// The room kept for symbols is at most this share of the graph's shorter side: a symbol as large
// as the style dialog allows is cut at the edge rather than shrink the graph and crowd its labels.
inline constexpr int MaxInsetShare = 10;

// The scale of a redraw from typed limits and grid counts for a graph of width x height pixels,
// the limits `inset` pixels in from its edges, at most a tenth of the shorter side (see
// MaxInsetShare); equal typed limits are widened as the default limits are.
SmallPlotScale ScaleOf(float xmin, float xmax, float ymin, float ymax, int gridX, int gridY,
    int width, int height, int inset = 0);

// Whether a value lies within the limits min and max (either order) as the window's boxes hold
// them: a value whose own limit text reads as a limit lies on it. A limit is the text of a single
// at seven significant digits, so an automatic limit can fall a little inside the extreme point
// it was taken from; that point is on the frame, not beyond it.
bool WithinLimits(float value, float min, float max);

// The values of the grid lines: from min by step while not beyond max + step / 9, the last
// within step / 9 of max put exactly on max.
std::vector<float> AxisWalk(float min, float max, float step);

// The label pattern of `digits` decimals: "0", "0.0", "0.00" ...
std::string LabelPattern(int digits);
std::string LabelText(float value, const std::string& pattern);
// A limit as the window's boxes hold it: at most seven significant digits, no leading blank.
std::string LimitText(float value);
// A time as the window's time list holds it: " .5", " 100".
std::string TimeText(float value);

} // namespace quelmora::plotstyle
