// The 3D view's primitives of one layer of 100 x 100 blocks: the part of a redraw before any
// painting, in Barchart style (30,000 faces) and in Surface style (10,000 faces).

#include "app/arealmodel/cubescene.h"

#include <benchmark/benchmark.h>

using namespace quelmora;

namespace {

void BM_CubeScene(benchmark::State& state)
{
    constexpr int n = 100;
    amodel::CubeLayer layer { n, n, {}, {} };
    for (int k = 0; k < n * n; ++k) {
        layer.values.push_back(static_cast<float>(k % 97) * 0.1F);
        layer.colours.push_back(k * 1237 % 0xFFFFFF);
    }
    amodel::CubeOptions options;
    options.box = { 100, 100, 50, amodel::CubeRadians(45), amodel::CubeRadians(45) };
    options.levels = amodel::CubeHeightLevels(0, 9.6F);
    options.style = static_cast<amodel::CubeStyle>(state.range(0));
    options.c2 = options.r2 = n;
    for (auto _ : state) {
        auto scene = amodel::CubeScene(options, layer);
        benchmark::DoNotOptimize(scene.data());
    }
}

} // namespace

BENCHMARK(BM_CubeScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
