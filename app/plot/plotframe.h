#pragma once

// The numeric frame of the main plot: the world window, its tick intervals, the world-to-pixel
// scales, and the current and paired wells. The plot window owns one; the computations of this
// folder read and write it and the drawing layer paints from it.

#include <cstdint>

namespace quelmora::plot {

struct PlotFrame
{
    // World window in plotted units: the decimal logarithm itself on lg axes.
    float Xmin = 0.0f;
    float Xmax = 1.0f;
    float Ymin = 0.0f;
    float Ymax = 1.0f;
    // Tick and grid intervals of the linear axes.
    float dX = 0.1f;
    float dY = 0.1f;
    // Pixels per plotted unit of the plot area, set by every full redraw.
    double kx = 1.0;
    double ky = 1.0;
    // The current point: observation well (pumping well on "Q - t") and time index.
    int16_t CurWell = 1;
    int16_t CurTime = 1;
    // The wells s1 and s2 of the pair kinds.
    int16_t Well1 = 1;
    int16_t Well2 = 1;
};

} // namespace quelmora::plot
