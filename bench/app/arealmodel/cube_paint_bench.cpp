// One full redraw of the 3D view, offscreen: a layer of 100 x 100 blocks read in one go from an
// open block results file, its primitives, and their painting onto a picture of 1000 x 700
// pixels, in Barchart style (30,000 faces) and in Surface style (10,000 faces).

#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/cubescene.h"
#include "app/arealmodel/f_cube.h"
#include "bench/app/offscreenapp.h"
#include "tests/support/tempfolder.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <memory>

using namespace quelmora;

namespace {

constexpr int N = 100;
constexpr int Layers = 3;

struct Fixture
{
    Fixture()
    {
        app = bench::OffscreenApplication<QGuiApplication>("bench_amodel_cube_paint");
        std::vector<amodel::BlockRecord> records;
        for (int t = 0; t < Layers; ++t)
            for (int k = 0; k < N * N; ++k)
                records.push_back({ static_cast<float>((k * 7 + t) % 97) * 0.1F,
                    static_cast<uint32_t>(k * 1237 % 0xFFFFFF) });
        const std::string path = folder.path() + "dd0.bin";
        amodel::WriteBlockFile(path, records);
        file.Open(path);
    }
    std::unique_ptr<QGuiApplication> app;
    quelmora::testing::TempFolder folder;
    amodel::BlockFile file;
    QImage picture { 1000, 700, QImage::Format_RGB32 };
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_CubeRedraw(benchmark::State& state)
{
    Fixture& f = Shared();
    amodel::CubeOptions options;
    options.box = { 100, 70, 50, amodel::CubeRadians(45), amodel::CubeRadians(45) };
    options.levels = amodel::CubeHeightLevels(0, 9.6F);
    options.style = static_cast<amodel::CubeStyle>(state.range(0));
    options.c2 = options.r2 = N;
    for (auto _ : state) {
        amodel::CubeLayer layer { N, N, {}, {} };
        const auto records = f.file.ReadRun(N * N + 1, N * N);
        layer.values.reserve(records.size());
        layer.colours.reserve(records.size());
        for (const auto& r : records) {
            layer.values.push_back(r.Value);
            layer.colours.push_back(static_cast<std::int32_t>(r.Colour));
        }
        const auto scene = amodel::CubeScene(options, layer);
        PaintCubeScene(f.picture, scene, options.box, QColor(255, 255, 225));
        benchmark::DoNotOptimize(f.picture.constBits());
    }
}

} // namespace

BENCHMARK(BM_CubeRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
