// The whole road of a contour map on the sample model with one Theis well: the values at the well
// and the lattice, the real kriging program, the grid read back and traced. Every contour of a
// drawdown s must lie on the circle r(s) of the Theis solution, within one lattice spacing.
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/contourmap.h"
#include "app/arealmodel/contourtrace.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>

using namespace quelmora;
using namespace quelmora::amodel;
using quelmora::testing::TempFolder;

namespace {

// T = 45 m thick x 10 m/day, S = 1E-3; one well of 1000 m3/day at the model centre.
constexpr double T = 450.0, S = 1e-3, Q = 1000.0, Days = 1.0;
constexpr double WellX = 1000, WellY = 500;

double Theis(double r)
{
    return Q / (4 * std::numbers::pi * T) * -std::expint(-(r * r * S / (4 * T * Days)));
}

// The radius at which the drawdown is s (the drawdown falls with r).
double RadiusOf(double s)
{
    double lo = 0.1, hi = 1e5;
    for (int k = 0; k < 200; ++k) {
        const double mid = std::sqrt(lo * hi);
        (Theis(mid) > s ? lo : hi) = mid;
    }
    return lo;
}

} // namespace

TEST(ContourTheis, EveryContourLiesOnTheTheisCircleOfItsLevel)
{
    TempFolder model, app, resources;
    for (const auto& entry :
        std::filesystem::directory_iterator(QUELMORA_SOURCE_DIR "/resources/samples/amodel"))
        std::filesystem::copy_file(entry.path(), model.path() + entry.path().filename().string());
    model.Write("well.am", " 1 \r\n1w\r\n 1000  500  22.5  45\r\n 0  255 \r\n .1  1000\r\n 0 \r\n");
    model.Write("well2.am", " 22.5  45\r\n");
    model.Write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 30\r\n");
    model.Write("z.am", " 22.5 \r\n");
    std::filesystem::create_symlink(OKB2D_EXECUTABLE, resources.path() + KrigingProgram);

    const ArealModel am = LoadModel(model.path(), app.path(), QUELMORA_SOURCE_DIR "/resources/");
    Session s;
    ApplyModelToSession(am, s);
    const PointModel m = SnapshotOf(am, model.path());
    ASSERT_EQ(m.WellCount, 1);

    const MapWindow w { 0, 0, 2000, 1000 };
    const MapCounts counts = DefaultMapCounts(2000, 1000);
    const int nx = std::stoi(counts.Nx), ny = std::stoi(counts.Ny);
    const double spacing = 2000.0 / (nx - 1);
    IsolineJob job;
    job.Points = IsolinePoints(m, w, nx, ny);
    job.Mode = 1;
    job.Time = static_cast<float>(Days);
    IsolineRunOptions o;
    o.Threads = 2;
    const auto values = ComputeIsolineValues(s, m, job, o);
    ASSERT_TRUE(values);
    // The well's own line first: the value in the well at its radius.
    EXPECT_NEAR((*values)[0], Theis(0.1), 1e-3 * Theis(0.1));
    platform::WriteFileAtomic(app.path() + IsolinePointFile, IsolineFileText(job.Points, *values));

    KrigingRun run { app.path(), resources.path(), std::stoi(counts.NxG), std::stoi(counts.NyG), w,
        std::chrono::milliseconds(30000), {} };
    const auto fault = RunKriging(run);
    ASSERT_FALSE(fault) << fault->English;
    const KrigingGrid g = ReadKrigingGridFile(app.path(), run.NxG, run.NyG, w);

    KrigedGrid grid;
    grid.x = g.X;
    grid.y = g.Y;
    grid.z = g.Z;
    std::vector<ContourLevel> levels;
    std::vector<double> radii;
    for (const double level : { 0.25, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8 }) {
        const double r = RadiusOf(level);
        // Circles close to the well or leaving the map are not judged.
        if (r < 2 * spacing || WellY - r < 0 || WellY + r > 1000)
            continue;
        levels.push_back({ level, false, 1, 0 });
        radii.push_back(r);
    }
    ASSERT_GE(levels.size(), 4u);
    std::vector<int> segments(levels.size());
    for (const ContourSegment& seg : ContourGrid(grid, levels)) {
        const double r = radii[static_cast<size_t>(seg.level)];
        for (const auto& [x, y] : { std::pair { seg.x1, seg.y1 }, std::pair { seg.x2, seg.y2 } })
            EXPECT_NEAR(std::hypot(x - WellX, y - WellY), r, spacing)
                << "level " << levels[static_cast<size_t>(seg.level)].value;
        ++segments[static_cast<size_t>(seg.level)];
    }
    for (size_t k = 0; k < levels.size(); ++k)
        EXPECT_GT(segments[k], 20) << levels[k].value;
}
