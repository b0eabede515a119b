/*
 * Linear maps between world values and pixels in both directions; SetScales must have filled kx
 * and ky of the frame before the four conversions are called.
 */
#include "transforms.h"

namespace quelmora::plot {

void SetScales(PlotFrame& f, double widthPixels, double heightPixels)
{
    // The minus 1 puts Xmax on the last column: 101 pixels over 0 to 10 give kx = 10, so x = 10
    // lands on 100.
    f.kx = (widthPixels - 1.0) / (static_cast<double>(f.Xmax) - static_cast<double>(f.Xmin));
    f.ky = (heightPixels - 1.0) / (static_cast<double>(f.Ymax) - static_cast<double>(f.Ymin));
}

float Xgraph(const PlotFrame& f, float x)
{
    return static_cast<float>((static_cast<double>(x) - f.Xmin) * f.kx);
}

float Ygraph(const PlotFrame& f, float y)
{
    return static_cast<float>((static_cast<double>(f.Ymax) - y) * f.ky);
}

float Xworld(const PlotFrame& f, float px)
{
    return static_cast<float>(static_cast<double>(px) / f.kx + f.Xmin);
}

float Yworld(const PlotFrame& f, float py)
{
    return static_cast<float>(f.Ymax - static_cast<double>(py) / f.ky);
}

} // namespace quelmora::plot
