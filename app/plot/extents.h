#pragma once

// How far the data of the current plot kind reach on each axis, in plotted units (the same
// numbers the points are plotted at, for example lg t on "s - lg(t)"). The extents read the wells
// and times selected for the plot, the drawdowns and rates, the geometry and, for the bisecting
// line kinds, theoretical values.
//
// Both start from 1E+30 (minimum) and -1E+30 (maximum); a kind or test condition without a rule,
// or a plot without a counted value, leaves them, and the axis ranges make a usable window of
// that. "s - lg(r')" under a scheme without image distances gives 0 and 0.

#include "core/testdata/session.h"
#include "plotframe.h"

namespace quelmora::plot {

// Sets Xmin and Xmax. The bisecting line on recovery ("lg(s0 / s) - lg(f0 / f)") takes f0 under
// Treatment 0 and leaves Treatment at 1. "s - lg(t' / r')" follows its plotted abscissa,
// lg(te / (r r')), over the shown wells.
void DataExtentX(Session& session, PlotFrame& frame);
// Sets Ymin and Ymax; the two bisector kinds copy the X extent, which must be settled first.
void DataExtentY(Session& session, PlotFrame& frame);

// Widen the range to include v. UpdateRangeY passes over a missing value (1E-30); both pass over
// a value that is not finite.
void UpdateRangeX(PlotFrame& frame, float v);
void UpdateRangeY(PlotFrame& frame, float v);

} // namespace quelmora::plot
