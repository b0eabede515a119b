// The run over the model grid: the bytes of the results file with a stub point, the values
// against the superposed closed form, the thread count, a stop, the centre-block pass; and the
// rules of the grid-run window and of the map's grid results.
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/gridrun.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/support/limitedchild.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/resource.h>

namespace quelmora::amodel {
namespace {

using testing::ModelFixture;
using testing::TempFolder;
using testing::WriteModelParams;

constexpr int32_t Colour = 8421440;

uint32_t Bits(float v)
{
    uint32_t b = 0;
    std::memcpy(&b, &v, 4);
    return b;
}

// A point whose value names its block and time: 1000 t + 10 y + x of the centre on a 1 m grid.
GridPointOps StubOps()
{
    GridPointOps ops;
    ops.Outside = [](Session&, const PointModel&, double x, double y) {
        return x == 1.5 && y == 2.5; // block (2, 3)
    };
    ops.Value = [](Session&, const PointModel&, double x, double y, float t) {
        return static_cast<float>(1000 * t + 10 * y + x);
    };
    return ops;
}

GridRunJob StubJob(int nx, int ny, std::vector<float> times)
{
    GridRunJob job;
    job.Grid = { nx, ny, 1.0f, 1.0f, 0.0, 0.0 };
    job.Times = std::move(times);
    job.Colour = Colour;
    return job;
}

TEST(GridRunFile, RecordsFollowLayersRowsAndColumnsWithTheMaskFirst)
{
    TempFolder dir;
    const std::string path = dir.path() + ResultFileName(0);
    ASSERT_EQ(ComputeGridResults(
                  Session {}, PointModel {}, StubJob(2, 3, { 0, 1, 2 }), path, {}, StubOps()),
        GridRunOutcome::Complete);
    const std::string bytes = dir.Read("dd0.bin");
    ASSERT_EQ(bytes.size(), 8u * 2 * 3 * 3);
    const std::vector<BlockRecord> r = BlockRecordsOf(bytes);
    for (int t = 0; t <= 2; ++t)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 2; ++i) {
                const BlockRecord& rec = r[static_cast<size_t>(GridRecordIndex(2, 3, t, i, j) - 1)];
                EXPECT_EQ(rec.Colour, static_cast<uint32_t>(Colour));
                const bool blank = i == 2 && j == 3;
                const float expected = t == 0
                    ? (blank ? MissingValue : 0.0f)
                    : 1000.0f * static_cast<float>(t) + 10 * (j - 0.5f) + i - 0.5f;
                EXPECT_EQ(rec.Value, expected) << t << " " << i << " " << j;
            }
    // The blank mark's bytes, little-endian, and the colour's.
    const size_t mask = 8 * static_cast<size_t>(GridRecordIndex(2, 3, 0, 2, 3) - 1);
    EXPECT_EQ(bytes.substr(mask, 8), std::string("\x60\x42\xA2\x0D\x40\x80\x80\x00", 8));
    EXPECT_EQ(Bits(MissingValue), 0x0DA24260u);
    EXPECT_FALSE(std::filesystem::exists(path + ".run"));

    // One block, two times: the mask and the two values at the model centre.
    const std::string one = dir.path() + ResultFileName(1);
    ComputeGridResults(Session {}, PointModel {}, StubJob(1, 1, { 0, 1, 2 }), one, {}, StubOps());
    const std::vector<BlockRecord> three = ReadBlockFile(one);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].Value, 0.0f);
    EXPECT_EQ(three[1].Value, 1005.5f);
    EXPECT_EQ(three[2].Value, 2005.5f);
    // The second aquifer's file leaves the first's alone.
    EXPECT_EQ(dir.Read("dd0.bin"), bytes);
    EXPECT_EQ(ResultFileName(1), "dd1.bin");
}

TEST(GridRunFile, AStoppedOrFailedRunLeavesNoFile)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    dir.Write("dd0.bin", "an earlier run");
    std::stop_source stop;
    GridRunOptions o;
    o.LayerDone = [&](int layer) {
        if (layer == 2)
            stop.request_stop();
    };
    o.Stop = stop.get_token();
    int done = 0;
    auto counting = StubOps();
    counting.Value = [&](Session&, const PointModel&, double, double, float) {
        ++done;
        return 1.0f;
    };
    EXPECT_EQ(ComputeGridResults(Session {}, PointModel {}, StubJob(3, 2, { 0, 1, 2, 3, 4, 5 }),
                  path, o, counting),
        GridRunOutcome::Stopped);
    EXPECT_EQ(done, 2 * 6); // layer 3 never starts
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".run"));

    auto failing = StubOps();
    failing.Value = [](Session&, const PointModel&, double, double, float t) -> float {
        if (t > 1)
            throw std::runtime_error("core failed");
        return 1.0f;
    };
    EXPECT_THROW(ComputeGridResults(
                     Session {}, PointModel {}, StubJob(2, 2, { 0, 1, 2 }), path, {}, failing),
        std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".run"));

    // A folder that cannot take the file: the error names the results file, not its temporary.
    const std::string nowhere = dir.path() + "missing/dd0.bin";
    try {
        ComputeGridResults(
            Session {}, PointModel {}, StubJob(2, 2, { 0, 1 }), nowhere, {}, StubOps());
        ADD_FAILURE() << "no error";
    } catch (const text::FileError& e) {
        EXPECT_EQ(e.file(), nowhere);
    }
}

// The layers are written on the calling thread while the workers go on with later ones: a
// failing report must end them and come out of the run, which leaves no file.
TEST(GridRunFile, AFailingLayerReportEndsTheWorkersAndPassesThrough)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    for (const unsigned threads : { 1u, 4u }) {
        GridRunOptions o;
        o.Threads = threads;
        o.LayerDone = [](int layer) {
            if (layer == 1)
                throw std::runtime_error("report failed");
        };
        std::vector<float> times { 0 };
        for (int t = 1; t <= 40; ++t)
            times.push_back(static_cast<float>(t));
        EXPECT_THROW(ComputeGridResults(
                         Session {}, PointModel {}, StubJob(40, 40, times), path, o, StubOps()),
            std::runtime_error)
            << threads;
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(path + ".run"));
    }
}

TEST(GridRunFile, CentreBlockPassKeepsTheLargestMagnitudeAndSkipsWellsOutside)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    // Values: -(distance to (0,0)) * t, so magnitudes grow away from the origin.
    GridPointOps ops;
    ops.Outside = [](Session&, const PointModel&, double, double) { return false; };
    ops.Value = [](Session&, const PointModel&, double x, double y, float t) {
        return static_cast<float>(-std::hypot(x, y) * t);
    };
    GridRunJob job = StubJob(3, 3, { 0, 1, 2 });
    job.Grid = { 3, 3, 10.0f, 10.0f, 0.0, 0.0 };
    // Block (2, 2), centre (15, 15): one well nearer the origin (the centre stays), then two wells
    // in block (3, 1), the second farther out; a well outside the grid touches nothing.
    job.Wells = { { 12, 12, 2, 2 }, { 22, 2, 3, 1 }, { 29, 9, 3, 1 }, { 50, 50, 4, 4 } };
    ComputeGridResults(Session {}, PointModel {}, job, path, {}, ops);
    const std::vector<BlockRecord> r = ReadBlockFile(path);
    ASSERT_EQ(r.size(), 27u);
    const auto at = [&](int t, int i, int j) {
        return r[static_cast<size_t>(GridRecordIndex(3, 3, t, i, j) - 1)].Value;
    };
    for (int t = 1; t <= 2; ++t) {
        EXPECT_EQ(at(t, 2, 2), static_cast<float>(-std::hypot(15.0, 15.0) * t));
        EXPECT_EQ(at(t, 3, 1), static_cast<float>(-std::hypot(29.0, 9.0) * t));
        EXPECT_EQ(at(t, 3, 3), static_cast<float>(-std::hypot(25.0, 25.0) * t));
    }
    // Unchecked, every block holds its centre's value.
    job.CentreBlockPass = false;
    ComputeGridResults(Session {}, PointModel {}, job, path, {}, ops);
    EXPECT_EQ(ReadBlockFile(path)[static_cast<size_t>(GridRecordIndex(3, 3, 1, 3, 1) - 1)].Value,
        static_cast<float>(-std::hypot(25.0, 5.0)));
}

TEST(GridRunFile, AWellsScreenAndVariantServeItsVisitOnly)
{
    // A "Line" model: the well visit switches the variant; the next layer's blocks must see the
    // prepared variant again, whatever worker evaluates them.
    TempFolder dir;
    Session prepared;
    prepared.Analysis.SchemeKey = "Line";
    prepared.Analysis.SchemeVariant = 1;
    GridPointOps ops;
    ops.Outside = [](Session&, const PointModel&, double, double) { return false; };
    ops.Value = [](Session& s, const PointModel&, double, double, float) {
        return static_cast<float>(s.Analysis.SchemeVariant);
    };
    ops.AtWell = [](Session& s, const PointModel&, float, float) { s.Analysis.SchemeVariant = 2; };
    GridRunJob job = StubJob(4, 1, { 0, 1, 2, 3 });
    job.Wells = { { 0.5f, 0.5f, 1, 1 } };
    for (const unsigned threads : { 1u, 3u }) {
        GridRunOptions o;
        o.Threads = threads;
        ComputeGridResults(prepared, PointModel {}, job, dir.path() + "dd0.bin", o, ops);
        const std::vector<BlockRecord> r = ReadBlockFile(dir.path() + "dd0.bin");
        for (int t = 1; t <= 3; ++t) {
            EXPECT_EQ(r[static_cast<size_t>(GridRecordIndex(4, 1, t, 1, 1) - 1)].Value, 2.0f);
            for (int i = 2; i <= 4; ++i)
                EXPECT_EQ(r[static_cast<size_t>(GridRecordIndex(4, 1, t, i, 1) - 1)].Value, 1.0f)
                    << threads << " " << t << " " << i;
        }
    }
}

// A large grid hands its runs to the workers in several batches; each batch must write its own
// values, never the previous batch's left in the buffer. Batches of one to three runs of 32 blocks
// on 10 x 7 blocks end inside layers and inside the centre-block pass's layer.
TEST(GridRunFile, EveryBatchWritesItsOwnValues)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    GridRunJob job = StubJob(10, 7, { 0, 1, 2, 3, 4 });
    // A well in the last run of each layer: its block takes the larger of its centre and the well.
    job.Wells = { { 9.9f, 6.9f, 10, 7 } };
    for (const unsigned threads : { 1u, 4u })
        for (const size_t batch : { size_t { 1 }, size_t { 64 }, size_t { 96 } }) {
            GridRunOptions o;
            o.Threads = threads;
            o.BatchRecords = batch;
            ASSERT_EQ(ComputeGridResults(Session {}, PointModel {}, job, path, o, StubOps()),
                GridRunOutcome::Complete);
            const std::vector<BlockRecord> r = ReadBlockFile(path);
            ASSERT_EQ(r.size(), 10u * 7 * 5);
            int wrong = 0;
            std::string first;
            for (int t = 0; t <= 4; ++t)
                for (int j = 1; j <= 7; ++j)
                    for (int i = 1; i <= 10; ++i) {
                        const float centre = t == 0
                            ? ((i == 2 && j == 3) ? MissingValue : 0.0f)
                            : 1000.0f * static_cast<float>(t) + 10 * (j - 0.5f) + i - 0.5f;
                        const float expected = t > 0 && i == 10 && j == 7
                            ? 1000.0f * static_cast<float>(t) + 69.0f + 9.9f
                            : centre;
                        const float got
                            = r[static_cast<size_t>(GridRecordIndex(10, 7, t, i, j) - 1)].Value;
                        if (got != expected && wrong++ == 0)
                            first = "layer " + std::to_string(t) + " block " + std::to_string(i)
                                + "," + std::to_string(j) + ": " + std::to_string(got);
                    }
            EXPECT_EQ(wrong, 0) << threads << " threads, batches of " << batch << "; first "
                                << first;
        }
}

// What a run needs against what the machine has: nothing said when it fits, the figures of the
// disk, of memory, or of both when it does not.
TEST(GridRunResources, ARunThatDoesNotFitIsRefusedWithItsFigures)
{
    // 2 x 3 blocks and 4 times: 30 records of 8 bytes; memory for them, a colour per block of a
    // layer and the run's buffer.
    const GridRunNeeds small = GridRunNeedsFor(2, 3, 4);
    EXPECT_EQ(small.DiskBytes, 240u);
    EXPECT_EQ(small.MemoryBytes, 240u + 24u + RunBufferBytes);
    // 30000 x 30000 blocks and 5 times: 40.2 GiB of records, 43.6 GiB with the colours.
    const GridRunNeeds huge = GridRunNeedsFor(MaxBlockCount, MaxBlockCount, 5);
    EXPECT_EQ(huge.DiskBytes, uint64_t { 30000 } * 30000 * 6 * 8);
    const uint64_t gb = uint64_t { 1 } << 30;
    const GridRunSize size { MaxBlockCount, MaxBlockCount, 5, "dd0.bin" };
    struct Case
    {
        const char* name;
        MachineRoom room;
        std::vector<std::string> english, russian; // all in the message; none: no refusal
    };
    const std::vector<Case> cases {
        { "fits", { 50 * gb, 50 * gb }, {}, {} },
        { "disk", { 12 * gb, 50 * gb },
            { "30000 x 30000 blocks with 5 model times", "40.2 GB on the disk", "dd0.bin",
                "12.0 GB is free" },
            { "40.2 ГБ на диске", "свободно 12.0 ГБ" } },
        { "memory", { 50 * gb, 3 * gb / 2 },
            { "43.6 GB of memory", "1.5 GB is available", "Choose fewer blocks." },
            { "43.6 ГБ памяти", "доступно 1.5 ГБ" } },
        { "both", { 12 * gb, gb / 2 }, { "40.2 GB on the disk", "43.6 GB of memory", "512.0 MB" },
            { "40.2 ГБ на диске", "43.6 ГБ памяти", "512.0 МБ" } },
    };
    for (const Case& c : cases) {
        const auto refusal = RefuseGridRun(huge, c.room, size);
        ASSERT_EQ(refusal.has_value(), !c.english.empty()) << c.name;
        if (!refusal)
            continue;
        for (const std::string& part : c.english)
            EXPECT_NE(refusal->English.find(part), std::string::npos)
                << c.name << ": " << refusal->English;
        for (const std::string& part : c.russian)
            EXPECT_NE(refusal->Russian.find(part), std::string::npos)
                << c.name << ": " << refusal->Russian;
    }
    EXPECT_FALSE(RefuseGridRun(small, { 1024, 1024 + small.MemoryBytes }, size));
}

// The largest grid in a child process whose address space may grow by 512 MB only: the machine's
// room shows the limit and refuses the run, and a run started anyway writes through its buffer,
// never a whole layer in memory, and ends within a second of its stop leaving no file.
TEST(GridRunResources, TheLargestGridStaysWithinAMemoryLimitAndStopsAtOnce)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    const rlim_t extra = rlim_t { 512 } << 20;
    const std::string result = testing::ResultInLimitedChild(extra, [&]() -> std::string {
        try {
            const MachineRoom room = MachineRoomFor(path);
            const bool refused = RefuseGridRun(GridRunNeedsFor(MaxBlockCount, MaxBlockCount, 5),
                room, { MaxBlockCount, MaxBlockCount, 5, "dd0.bin" })
                                     .has_value();
            GridRunJob job;
            job.Grid = { MaxBlockCount, MaxBlockCount, 1.0f, 1.0f, 0.0, 0.0 };
            job.Times = { 0, 1, 2, 3, 4, 5 };
            GridPointOps ops;
            ops.Outside = [](Session&, const PointModel&, double, double) { return false; };
            ops.Value = [](Session&, const PointModel&, double x, double, float) {
                return static_cast<float>(x);
            };
            std::stop_source stop;
            std::chrono::steady_clock::time_point asked;
            int64_t shown = 0;
            GridRunOptions o;
            o.Stop = stop.get_token();
            o.Progress = [&](int64_t written, int64_t) {
                shown = written;
                // A few stretches of the first layer, far from its end.
                if (written >= (int64_t { 1 } << 18) && !stop.stop_requested()) {
                    asked = std::chrono::steady_clock::now();
                    stop.request_stop();
                }
            };
            const GridRunOutcome outcome
                = ComputeGridResults(Session {}, PointModel {}, job, path, o, ops);
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - asked)
                                .count();
            return std::string(refused ? "refused" : "allowed")
                + (room.MemoryBytes <= extra ? " within" : " beyond")
                + (outcome == GridRunOutcome::Stopped ? " stopped" : " complete")
                + (ms < 1000 ? " promptly" : " late " + std::to_string(ms))
                + (shown < (int64_t { 1 } << 22) ? " small" : " large")
                + (std::filesystem::exists(path) || std::filesystem::exists(path + ".run")
                        ? " file"
                        : " nofile");
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            return e.what();
        }
    });
    EXPECT_EQ(result, "refused within stopped promptly small nofile");
}

// The model fixture's three Theis wells: T = 450 m2/day, a = T / S.
constexpr double T = 450.0;
constexpr double A = 450.0 / 1e-3;

double Theis(double q, double r, double t)
{
    return q / (4 * std::numbers::pi * T) * -std::expint(-(r * r / (4 * A * t)));
}

struct TheisGrid : ::testing::Test
{
    ModelFixture f;
    Session s;
    ArealModel model;
    PointModel m;

    void SetUp() override
    {
        WriteModelParams(f.model);
        model = LoadModel(f.model.path(), f.app.path(), f.resources.path());
        ApplyModelToSession(model, s);
        m = SnapshotOf(model, f.model.path());
        GridPlot(s, m, Colour);
    }
    double Expected(double x, double y, double t) const
    {
        double sum = 0;
        for (int i = 1; i <= model.WellCount; ++i)
            sum += Theis(model.RateWell(i),
                std::max<double>(
                    std::hypot(x - model.XWell(i), y - model.YWell(i)), model.RwWell(i)),
                t);
        return sum;
    }
    GridRunJob Job(int nx, int ny, bool pass) const
    {
        GridRunJob job;
        job.Grid
            = { nx, ny, static_cast<float>(2000.0 / nx), static_cast<float>(1000.0 / ny), 0, 0 };
        job.Times = { 0, 0.1f, 1, 10 };
        job.Colour = Colour;
        job.CentreBlockPass = pass;
        for (int i = 1; i <= model.WellCount; ++i) {
            GridWell w { model.XWell(i), model.YWell(i), 0, 0 };
            FindWellBlock(job.Grid, w.X, w.Y, w.Ix, w.Iy);
            job.Wells.push_back(w);
        }
        return job;
    }
};

TEST_F(TheisGrid, EveryBlockIsTheSuperposedClosedFormAtItsCentre)
{
    const std::string path = f.model.path() + "dd0.bin";
    for (const bool pass : { false, true }) {
        const GridRunJob job = Job(4, 3, pass);
        GridRunOptions o;
        o.Threads = 2;
        ASSERT_EQ(ComputeGridResults(s, m, job, path, o), GridRunOutcome::Complete);
        const std::vector<BlockRecord> r = ReadBlockFile(path);
        ASSERT_EQ(r.size(), 4u * 3 * 4);
        for (int t = 1; t <= 3; ++t)
            for (int j = 1; j <= 3; ++j)
                for (int i = 1; i <= 4; ++i) {
                    const double x = 250 + 500 * (i - 1), y = 1000.0 / 6 + 1000.0 / 3 * (j - 1);
                    double expected = Expected(x, y, job.Times[static_cast<size_t>(t)]);
                    for (const GridWell& w : job.Wells)
                        if (pass && w.Ix == i && w.Iy == j)
                            expected = std::max(
                                expected, Expected(w.X, w.Y, job.Times[static_cast<size_t>(t)]));
                    const float got
                        = r[static_cast<size_t>(GridRecordIndex(4, 3, t, i, j) - 1)].Value;
                    EXPECT_NEAR(got, expected, 3e-4 * expected)
                        << pass << " " << t << " " << i << " " << j;
                }
    }
}

TEST_F(TheisGrid, TheFileIsTheSameWhateverTheThreadCount)
{
    const GridRunJob job = Job(40, 30, true);
    std::string first;
    for (const unsigned threads : { 1u, 2u, 8u }) {
        const std::string path = f.model.path() + "dd" + std::to_string(threads) + ".bin";
        int layers = 0;
        GridRunOptions o;
        o.Threads = threads;
        o.LayerDone = [&](int) { ++layers; };
        ComputeGridResults(s, m, job, path, o);
        EXPECT_EQ(layers, 4);
        const std::string bytes = f.model.Read("dd" + std::to_string(threads) + ".bin");
        ASSERT_EQ(bytes.size(), 8u * 40 * 30 * 4);
        if (first.empty())
            first = bytes;
        EXPECT_TRUE(bytes == first) << threads;
    }
}

// Batches that the workers share: a run of many small batches writes the file of one batch.
TEST_F(TheisGrid, ManyBatchesWriteTheFileOfOne)
{
    const GridRunJob job = Job(40, 30, true);
    const std::string whole = f.model.path() + "whole.bin";
    ASSERT_EQ(ComputeGridResults(s, m, job, whole, {}), GridRunOutcome::Complete);
    const std::string expected = f.model.Read("whole.bin");
    ASSERT_EQ(expected.size(), 8u * 40 * 30 * 4);
    for (const unsigned threads : { 1u, 4u }) {
        GridRunOptions o;
        o.Threads = threads;
        o.BatchRecords = 500; // 16 runs: 19 to a layer of 1200 blocks
        const std::string path = f.model.path() + "dd0.bin";
        ASSERT_EQ(ComputeGridResults(s, m, job, path, o), GridRunOutcome::Complete);
        EXPECT_TRUE(f.model.Read("dd0.bin") == expected) << threads;
    }
}

TEST_F(TheisGrid, APartiallyPenetratingModelKeepsItsVariantAwayFromTheWells)
{
    // A "Line" model of variant 1: the centre-block pass switches the well blocks to the in-well
    // variant; the blocks of the next layers away from the wells keep the point values.
    s.Analysis.SchemeKey = "Line";
    s.Analysis.SchemeVariant = 1;
    m.WellMarkerWidth = m.WellMarkerHeight = 10;
    m.ShownWellMarkers = m.WellCount;
    const GridRunJob job = Job(4, 3, true);
    const std::string path = f.model.path() + "dd0.bin";
    GridRunOptions o;
    o.Threads = 3;
    ComputeGridResults(s, m, job, path, o);
    const std::vector<BlockRecord> r = ReadBlockFile(path);
    const GridPointOps ops = PointCalcOps();
    int compared = 0;
    for (int t = 1; t <= 3; ++t)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 4; ++i) {
                bool well = false;
                for (const GridWell& w : job.Wells)
                    well = well || (w.Ix == i && w.Iy == j);
                if (well)
                    continue;
                Session point = s;
                const BlockGrid& g = job.Grid;
                const float expected
                    = ops.Value(point, m, (i - 1) * static_cast<double>(g.Dx) + g.Dx / 2.0,
                        (j - 1) * static_cast<double>(g.Dy) + g.Dy / 2.0,
                        job.Times[static_cast<size_t>(t)]);
                EXPECT_EQ(point.Analysis.SchemeVariant, 1);
                EXPECT_EQ(
                    r[static_cast<size_t>(GridRecordIndex(4, 3, t, i, j) - 1)].Value, expected)
                    << t << " " << i << " " << j;
                ++compared;
            }
    EXPECT_EQ(compared, 3 * 10);
    // The in-well variant gives other values there, so a variant left behind would show.
    Session inWell = s;
    inWell.Analysis.SchemeVariant = 2;
    Session offWell = s;
    EXPECT_NE(ops.Value(inWell, m, 1250, 500, 1), ops.Value(offWell, m, 1250, 500, 1));
}

TEST(GridRules, BlockCountsFileAndBoxes)
{
    TempFolder dir;
    EXPECT_EQ(ReadBlockCount(dir.path()).Nx, 20);
    WriteBlockCount(dir.path(), "20", "30");
    EXPECT_EQ(dir.Read("nblocks.am"), " 20  30 \r\n");
    dir.Write("nblocks.am", "30\r\n40\r\n");
    EXPECT_EQ(ReadBlockCount(dir.path()).Nx, 30);
    EXPECT_EQ(ReadBlockCount(dir.path()).Ny, 40);
    dir.Write("nblocks.am", "abc");
    EXPECT_EQ(ReadBlockCount(dir.path()).Ny, 20);
    dir.Write("nblocks.am", " 90000, 0");
    EXPECT_EQ(ReadBlockCount(dir.path()).Nx, MaxBlockCount);
    EXPECT_EQ(ReadBlockCount(dir.path()).Ny, 1);

    for (const auto& [typed, shown] :
        std::vector<std::pair<std::string, std::string>> { { "45000", "30000" }, { "0", "1" },
            { "", "1" }, { "abc", "1" }, { "-5", "1" }, { "2.7", "2" }, { "12", "12" } })
        EXPECT_EQ(ClampBlockCountText(typed), shown) << typed;
    EXPECT_EQ(BlockSizeText(1000, 3), "333.3333");
    EXPECT_EQ(CountFromBlockSize(1000, "300"), 3);
    EXPECT_EQ(CountFromBlockSize(1000, "0.001"), MaxBlockCount);
    EXPECT_EQ(CountFromBlockSize(1000, "0"), std::nullopt);
    EXPECT_EQ(CountFromBlockSize(1000, "x"), std::nullopt);
    EXPECT_EQ(ResultCellText(1.25f, true, 10), "8.7500");
    EXPECT_EQ(ResultCellText(1.25f, false, 10), "1.2500");
    EXPECT_EQ(ResultCellText(MissingValue, false, 10), "0.0000");
}

TEST(GridRules, WellBlocksAndCentres)
{
    const BlockGrid g { 20, 20, 50, 50, 0, 0 };
    struct Case
    {
        float x, y;
        int ix, iy;
    };
    for (const Case& c : std::vector<Case> { { 120, 30, 3, 1 }, { 50, 10, 1, 1 }, { 0, 0, 1, 1 },
             { 1000, 1000, 20, 20 }, { 1000.5f, 10, 21, 21 }, { -1, 10, 21, 21 } }) {
        int ix = 0, iy = 0;
        FindWellBlock(g, c.x, c.y, ix, iy);
        EXPECT_EQ(ix, c.ix) << c.x;
        EXPECT_EQ(iy, c.iy) << c.y;
    }
    EXPECT_EQ(DistanceFromBlockCentre(g, 3, 1, 120, 30), std::make_pair(5.0f, -5.0f));
    EXPECT_EQ(BlockCentre(g, 3, 1), std::make_pair(125.0f, 25.0f));
    // An origin away from zero: the line x = X0 + dx is still column 1.
    const BlockGrid h { 3, 3, 333.3333f, 100, 1000.5, 20 };
    int ix = 0, iy = 0;
    FindWellBlock(h, static_cast<float>(1000.5 + 333.3333f), 20, ix, iy);
    EXPECT_EQ(ix, 1);
    EXPECT_EQ(iy, 1);
}

TEST(GridRules, SelectionByPointKeysAndBoxes)
{
    const BlockGrid g { 4, 3, 10, 20, 100, 200 };
    EXPECT_EQ(ColumnFromX(g, 50), 1);
    EXPECT_EQ(ColumnFromX(g, 125), 3);
    EXPECT_EQ(ColumnFromX(g, 1e6), 4);
    EXPECT_EQ(RowFromY(g, 199), 1);
    EXPECT_EQ(RowFromY(g, 241), 3);
    GridSelection sel { g, 1, 2, 1 };
    EXPECT_EQ(sel.Record(), 4 * (2 - 1 + 1 * 3) + 1);
    MoveBlockByKey(sel, 40); // down
    EXPECT_EQ(sel.Iy, 1);
    MoveBlockByKey(sel, 40);
    EXPECT_EQ(sel.Iy, 1);
    MoveBlockByKey(sel, 37);
    EXPECT_EQ(sel.Ix, 1);
    MoveBlockByKey(sel, 38);
    MoveBlockByKey(sel, 39);
    EXPECT_EQ(std::make_pair(sel.Ix, sel.Iy), std::make_pair(2, 2));
    for (const auto& [typed, shown] : std::vector<std::pair<std::string, std::string>> {
             { "0", "1" }, { "-3", "1" }, { "x", "1" }, { "", "1" }, { "2.7", "2" }, { "9", "4" } })
        EXPECT_EQ(ClampBlockBoxText(typed, 4), shown) << typed;
}

TEST(GridRules, MinMaxSearchAndUsableFiles)
{
    TempFolder dir;
    const std::string path = dir.path() + "dd0.bin";
    // 2 x 2 blocks, 2 times; blanks skipped; the same extreme in layers 1 and 2 keeps layer 1.
    std::vector<BlockRecord> r(12, BlockRecord { 0, 0 });
    const auto set = [&](int t, int i, int j, float v) {
        r[static_cast<size_t>(GridRecordIndex(2, 2, t, i, j) - 1)].Value = v;
    };
    set(1, 1, 1, 0.5f);
    set(1, 2, 1, 3.0f);
    set(1, 1, 2, MissingValue);
    set(1, 2, 2, 1.0f);
    set(2, 1, 1, 3.0f);
    set(2, 2, 1, 0.2f);
    set(2, 1, 2, 2.0f);
    set(2, 2, 2, 0.2f);
    WriteBlockFile(path, r);
    BlockFile file;
    file.Open(path);
    const BlockGrid g { 2, 2, 1, 1, 0, 0 };
    const auto found = [&](int kind, int first, int last, bool head) {
        const auto f = FindGridMinMax(file, g, kind, first, last, head, 10);
        return f ? std::tuple { f->Ix, f->Iy, f->Layer } : std::tuple { 0, 0, 0 };
    };
    EXPECT_EQ(found(1, 1, 2, false), std::tuple(2, 1, 1));
    EXPECT_EQ(found(0, 1, 2, false), std::tuple(2, 1, 2));
    EXPECT_EQ(found(0, 1, 2, true), std::tuple(2, 1, 1)); // smallest head, largest drawdown
    EXPECT_EQ(found(0, 2, 2, false), std::tuple(2, 1, 2));
    // Layer 0 holds zeros only here: all blank gives nothing.
    for (BlockRecord& rec : r)
        rec.Value = MissingValue;
    WriteBlockFile(path, r);
    file.Close();
    file.Open(path);
    EXPECT_EQ(found(1, 1, 2, false), std::tuple(0, 0, 0));
    file.Close();

    EXPECT_TRUE(ResultFileUsable(path, 2, 2, 2));
    EXPECT_FALSE(ResultFileUsable(path, 2, 2, 3));
    EXPECT_FALSE(ResultFileUsable(dir.path() + "dd1.bin", 1, 1, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "dd1.bin"));
}

} // namespace
} // namespace quelmora::amodel
