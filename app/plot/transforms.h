#pragma once

// World values of the current plot to pixels of the plot area and back. The scales are those of
// the last full redraw; pixel columns run right from Xmin, pixel rows down from Ymax.

#include "plotframe.h"

namespace quelmora::plot {

// kx = (width - 1) / (Xmax - Xmin) and ky = (height - 1) / (Ymax - Ymin), in double precision,
// from the plot area's size in pixels.
void SetScales(PlotFrame& frame, double widthPixels, double heightPixels);

// (x - Xmin) kx and (Ymax - y) ky, computed in double precision and rounded to single.
float Xgraph(const PlotFrame& frame, float x);
float Ygraph(const PlotFrame& frame, float y);
// px / kx + Xmin and Ymax - py / ky.
float Xworld(const PlotFrame& frame, float px);
float Yworld(const PlotFrame& frame, float py);

} // namespace quelmora::plot
