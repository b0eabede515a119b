#pragma once

// The automatic world window of the main plot and the texts of the axis dialog's limit boxes.
// The default mode keeps the data extents, with the margins and zero floors each kind needs;
// the refined mode also rounds the limits to round steps chosen by the width of the range, or to
// whole decades on a logarithmic axis. Every interval is a tenth of the range unless said
// otherwise. Single-precision arithmetic throughout, as the limits are held.

#include "core/testdata/session.h"
#include "plotframe.h"

#include <string>
#include <string_view>

namespace quelmora::plot {

// The axis dialog's state that the ranges read.
struct AxisRangeOptions
{
    bool Refined = false; // the hidden mode box reads "1" while a refined computation runs
    bool AxisClassic = false; // "Logarithmic scale"
};

// Xmin, Xmax and dX from the data extent. An extent that stayed at its start values (a kind or
// test condition without an abscissa rule) gives the window 0..1 with interval 0.1.
void minmaxX(Session& session, PlotFrame& frame, const AxisRangeOptions& options);
// Ymin, Ymax and dY; the two bisector kinds take the X range and dX, so X comes first. A plot
// without a counted value gives Ymax = 1 over a floor of 0 (below 0 by a fortieth of the range on
// the lg(s) kinds).
void minmaxY(Session& session, PlotFrame& frame, const AxisRangeOptions& options);

// The rounding of the refined mode: the step table by the width max - min, then RoundRangeToStep
// or RoundLimitDigits; interval is the tenth of the unrounded range.
void RoundRange(float& min, float& max, float interval);
// min = s floor(min / s), max = s ceil(max / s): outward to the nearest multiples of s.
void RoundRangeToStep(float& min, float& max, float s);
// A limit v > 0 moved by direction (+1 out above, -1 out below) times interval and kept to two
// significant digits below 10 and to whole numbers from 10 on (halves to even).
float RoundLimitDigits(float v, int direction, float interval);
// The decade (its lg) at or above 10^v (up), or below it (down) unless 10^v is a decade; no
// decade below 1E-9 is used: an upper limit there gives -9, a lower one -10.
enum class Decade { Down, Up };
float RoundToDecade(float v, Decade direction);

// Texts of the axis dialog's boxes: the general number text (up to seven significant digits,
// "." as decimal separator) of Xmin, Xmax, dX or Ymin, Ymax, dY.
struct AxisTexts
{
    std::string Min;
    std::string Max;
    std::string Step;
};
AxisTexts PlotX_to_Axis(const PlotFrame& frame);
AxisTexts PlotY_to_Axis(const PlotFrame& frame);
// The limits typed by the user: each text's leading number with "." as the decimal point (a
// comma ends the number), 0 for a text without one, stored as single. The dialog has refused a
// minimum not below its maximum before.
void AxesUser(PlotFrame& frame, const AxisTexts& x, const AxisTexts& y);

} // namespace quelmora::plot
