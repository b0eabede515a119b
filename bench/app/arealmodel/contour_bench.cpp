// The default contour map: a kriged grid of 51 x 51 nodes over a 2000 m x 1000 m window with a
// drawdown cone, 10 levels (every other one labelled): the tracing and labels alone, and painted
// onto a shown plane of 900 x 600 pixels with its refresh after every row of cells.

#include "app/arealmodel/contourpaint.h"
#include "app/platform/picturebox.h"
#include "bench/app/offscreenapp.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace quelmora;

namespace {

amodel::KrigedGrid DefaultGrid()
{
    amodel::KrigedGrid g = amodel::KrigedGrid::Blank(51, 51);
    for (int k = 0; k < 51; ++k) {
        g.x[k] = 2000.0 * k / 50;
        g.y[k] = 1000.0 * k / 50;
    }
    for (int i = 0; i < 51; ++i)
        for (int j = 0; j < 51; ++j)
            g.Z(i, j) = 5 - std::log(std::hypot(g.x[i] - 700, g.y[j] - 450) + 10);
    return g;
}

std::vector<amodel::ContourLevel> DefaultLevels(const amodel::KrigedGrid& g)
{
    double lo = g.z[0], hi = g.z[0];
    for (double v : g.z) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::vector<amodel::ContourLevel> levels;
    for (int k = 0; k < 10; ++k)
        levels.push_back({ lo + (hi - lo) * (k + 0.5) / 10, k % 2 == 0, 2, 0x0000FF * (k + 1) });
    return levels;
}

void BM_ContourTraceAndLabels(benchmark::State& state)
{
    const amodel::KrigedGrid g = DefaultGrid();
    const auto levels = DefaultLevels(g);
    amodel::ContourLabelSettings settings;
    settings.area = amodel::LabelAreaOf(0, 0, 2000, 1000, 10);
    settings.halfHeight = 10;
    for (auto _ : state) {
        size_t n = 0;
        amodel::ContourGrid(
            g, levels, amodel::CellRange::Whole(g), [&](const amodel::ContourSegment&) { ++n; });
        auto labels = amodel::LabelContours(g, levels, amodel::CellRange::Whole(g), settings);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_ContourTraceAndLabels)->Unit(benchmark::kMillisecond);

void BM_ContourPainted(benchmark::State& state)
{
    static auto app = bench::OffscreenApplication("bench_amodel_contour");
    platform::PictureBox plane;
    plane.resize(900, 600);
    plane.SetScale(0, 1000, 2000, -1000);
    plane.show();
    const amodel::KrigedGrid g = DefaultGrid();
    const auto levels = DefaultLevels(g);
    for (auto _ : state) {
        plane.Cls();
        auto labels = amodel::PaintContours(plane, g, levels, { 0, 0, 2000, 1000 }, {});
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_ContourPainted)->Unit(benchmark::kMillisecond);

} // namespace
