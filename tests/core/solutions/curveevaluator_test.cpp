// The curve evaluator: the same bits on any number of threads as a plain loop over the points on
// one session, for a curve of every scheme family and for a drainage curve that runs DORV-v2 per
// point; a stop ends the evaluation within a point's time per thread and leaves no DORV-v2
// process behind.
#include "core/exchange/dorvfiles.h"
#include "core/solutions/curveevaluator.h"
#include "core/solutions/theoretical.h"
#include "tests/support/tempfolder.h"
#include "theoryfixture.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quelmora::schema {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// Two pumping wells of three rate steps each and two observation wells, with every geometry
// value some family reads.
Session FamilySession(const std::string& key, int variant)
{
    Session s = testing::TheorySession(2, 2, 3);
    TestData& t = s.Test;
    for (int w = 1; w <= 2; ++w)
        for (int k = 1; k <= 3; ++k) {
            t.RateStepRates(w, k) = 500.0f * static_cast<float>(k + w);
            t.RateStepEnds(w, k) = 2.0f * static_cast<float>(k * k) + static_cast<float>(w);
        }
    t.PumpDuration = 20.0f;
    t.WedgeAngle = 90.0f;
    t.InitialHead = 25.0f;
    t.AquitardThickness = 5.0f;
    t.VerticalOffsets(2, 1) = 1.0f;
    s.Params.ExtraParam = 30.0f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.BoundaryPosition = key.starts_with("Line") ? "LR" : "TB";
    return s;
}

CurveOptions Options(unsigned threads, std::stop_token stop = {})
{
    CurveOptions options;
    options.threads = threads;
    options.stop = std::move(stop);
    return options;
}

std::vector<CurvePoint> Points()
{
    std::vector<CurvePoint> points;
    for (int obs : { 1, 2 })
        for (float x : { -1.2f, -0.5f, 0.0f, 0.35f, 1.0f, 1.7f })
            points.push_back({ obs, x });
    return points;
}

std::vector<uint32_t> Bits(const std::vector<float>& values)
{
    std::vector<uint32_t> bits;
    for (float v : values)
        bits.push_back(std::bit_cast<uint32_t>(v));
    return bits;
}

// The plain loop the evaluator must match: every point in order on one session copy.
std::vector<float> InOrder(const Session& session, const std::vector<CurvePoint>& points)
{
    Session copy = session;
    std::vector<float> values;
    for (const CurvePoint& p : points) {
        float x = p.x;
        values.push_back(TheoreticalValue(copy, p.obs, x));
    }
    return values;
}

// Returns the values of the plain loop.
std::vector<float> ExpectSameOnAnyThreads(
    const Session& session, const std::vector<CurvePoint>& points)
{
    const std::vector<float> values = InOrder(session, points);
    const std::vector<uint32_t> expected = Bits(values);
    for (unsigned threads : { 1u, 2u, 8u }) {
        SCOPED_TRACE(threads);
        CurveOptions options;
        options.threads = threads;
        const CurveValues curve = EvaluateCurve(session, points, options);
        EXPECT_EQ(Bits(curve.values), expected);
        EXPECT_EQ(curve.done, points.size());
        EXPECT_FALSE(curve.stopped);
    }
    return values;
}

TEST(CurveEvaluator, EveryFamilyGivesTheSameBitsOnAnyNumberOfThreads)
{
    std::set<SchemeFamily> seen;
    for (const CatalogueEntry& entry : SchemeCatalogue()) {
        if (!seen.insert(entry.family).second)
            continue;
        // Variant 0 of "Constant head" integrates numerically at every point; variant 1 does not.
        const int variant = entry.family == SchemeFamily::ConstantHead ? 1 : 0;
        SCOPED_TRACE(std::string(entry.key));
        ExpectSameOnAnyThreads(FamilySession(std::string(entry.key), variant), Points());
    }
}

// The solutions that keep time-independent parts from one point to the next (Neuman's node
// terms, shared by the threads; the aquitard kernel's nodes and the Boulton kernel's intervals,
// per thread): a short curve each, since their points are costly.
TEST(CurveEvaluator, SolutionsWithKeptPartsGiveTheSameBitsOnAnyNumberOfThreads)
{
    const std::vector<CurvePoint> points
        = { { 1, -0.5f }, { 2, 0.35f }, { 1, 1.0f }, { 1, 0.35f } };
    for (const auto& [key, variant] : { std::pair { "Unconf", 0 }, std::pair { "Unconf-I-I", 3 },
             std::pair { "LeakyCapasity", 4 } }) {
        SCOPED_TRACE(::testing::Message() << key << " " << variant);
        Session s = FamilySession(key, variant);
        for (int w = 1; w <= 2; ++w) {
            s.Test.PumpScreenLength(w) = 6.0f;
            s.Test.ObsScreenLength(w) = 4.0f;
        }
        for (float v : ExpectSameOnAnyThreads(s, points))
            EXPECT_GT(v, 0.0f);
    }
}

TEST(CurveEvaluator, RecoveryAbscissasAndTheCallersSessionAsAPlainLoopLeavesThem)
{
    Session s = FamilySession("Theis", 0);
    s.Test.Treatment = 1;
    s.Analysis.PlotName = "s - lg(t')";
    s.Eval.EvalPumpWell = 7;
    const std::vector<CurvePoint> points = { { 1, 0.0f }, { 2, 0.5f }, { 1, 0.0f } };
    const CurveValues curve = EvaluateCurve(s, points, Options(2));
    EXPECT_EQ(curve.abscissas, (std::vector<float> { 1e-7f, 0.5f, 1e-7f }));
    EXPECT_EQ(Bits(curve.values), Bits(InOrder(s, points)));
    EXPECT_EQ(s.Eval.EvalPumpWell, 7);
}

// The folder of the build's DORV-v2, ending with "/".
std::string DorvFolder()
{
    return std::filesystem::path(DORV_EXECUTABLE).parent_path().string() + "/";
}

Session DrainageSession(const TempFolder& test, const std::string& programFolder)
{
    Session s = testing::TheorySession();
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 7;
    s.Flags.Drainage = true;
    s.Folders.TestFolder = test.path();
    s.Folders.ResourceFolder = programFolder;
    TestData& t = s.Test;
    t.Thickness = 20.0f;
    t.Distances(1, 1) = 20.0f;
    t.PumpScreenDepth(1) = 10.0f;
    t.PumpScreenLength(1) = 10.0f;
    t.ObsScreenDepth(1) = 12.0f;
    t.ObsScreenLength(1) = 4.0f;
    s.Params.Transmissivity = 2.0f;
    s.Params.VerticalConductivity = 0.5f;
    s.Params.Storativity2 = 1e-4f;
    s.Params.SpecificYield = 0.1f;
    return s;
}

TEST(CurveEvaluator, ADrainageCurveRunsDorvSideBySideWithTheSameResults)
{
    TempFolder test;
    const Session s = DrainageSession(test, DorvFolder());
    std::vector<CurvePoint> points;
    for (float x : { -2.0f, -1.5f, -1.0f, -0.5f, 0.0f, 0.5f })
        points.push_back({ 1, x });
    for (float v : ExpectSameOnAnyThreads(s, points))
        EXPECT_GT(v, 0.0f);
}

// PIDs written one a line by the stand-in program.
std::vector<pid_t> ReadPids(const TempFolder& folder)
{
    std::vector<pid_t> pids;
    std::istringstream in(folder.Read("pids.txt"));
    for (pid_t pid = 0; in >> pid;)
        pids.push_back(pid);
    return pids;
}

TEST(CurveEvaluator, AStopEndsTheRunningDorvProcesses)
{
    // A stand-in for DORV-v2 that records its process and hangs.
    TempFolder program;
    const std::string path = program.path() + dorv::DorvProgramName;
    program.Write(dorv::DorvProgramName,
        "#!/bin/sh\necho $$ >> '" + program.path() + "pids.txt'\nexec sleep 30\n");
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    TempFolder test;
    const Session s = DrainageSession(test, program.path());
    const std::vector<CurvePoint> points(16, CurvePoint { 1, 0.0f });

    std::stop_source source;
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(500ms);
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    const CurveValues curve = EvaluateCurve(s, points, Options(4, source.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(curve.stopped);
    EXPECT_EQ(curve.done, 0u);
    for (float v : curve.values)
        EXPECT_EQ(v, InvalidPoint);
    const std::vector<pid_t> pids = ReadPids(program);
    EXPECT_EQ(pids.size(), 4u);
    for (pid_t pid : pids) {
        EXPECT_EQ(::kill(pid, 0), -1) << pid;
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(CurveEvaluator, AStopLetsEachThreadFinishAtMostThePointItIsIn)
{
    constexpr size_t Count = 64;
    constexpr unsigned Threads = 4;
    const Session s = testing::TheorySession();
    std::stop_source source;
    std::atomic<size_t> started { 0 };
    size_t startedAtStop = 0;
    std::vector<size_t> reports;
    CurveOptions options = Options(Threads, source.get_token());
    std::chrono::steady_clock::time_point stoppedAt;
    options.progress = [&](size_t done, size_t total) {
        EXPECT_EQ(total, Count);
        reports.push_back(done);
        if (done >= 6 && !source.stop_requested()) {
            startedAtStop = started.load();
            stoppedAt = std::chrono::steady_clock::now();
            source.request_stop();
        }
    };
    const PointValues result = EvaluatePoints(
        s, Count,
        [&](Session&, size_t k) {
            ++started;
            std::this_thread::sleep_for(50ms);
            return static_cast<float>(k);
        },
        options);
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, 1s);
    EXPECT_TRUE(result.stopped);
    EXPECT_LE(started.load(), startedAtStop + Threads);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    size_t kept = 0;
    for (size_t k = 0; k < Count; ++k)
        if (result.values[k] != InvalidPoint) {
            EXPECT_EQ(result.values[k], static_cast<float>(k));
            ++kept;
        }
    EXPECT_EQ(kept, result.done);
}

// A curve of cheap points is finished on the calling thread, whatever the threads asked for
// (handing it out would cost more than the whole curve); costly points are shared with the workers,
// at once once their kind is known to be costly. The values are those of the plain loop either way.
TEST(CurveEvaluator, CheapCurvesStayOnTheCallingThreadCostlyOnesAreSplit)
{
    const Session s = testing::TheorySession();
    const auto caller = std::this_thread::get_id();
    std::vector<std::thread::id> ran(50);
    // A preemption of the calling thread may make one evaluation look costly: it is enough that
    // one of twenty stays entirely on the calling thread.
    bool stayed = false;
    for (int repeat = 0; repeat < 20 && !stayed; ++repeat) {
        const PointValues cheap = EvaluatePoints(
            s, ran.size(),
            [&](Session&, size_t k) {
                ran[k] = std::this_thread::get_id();
                return static_cast<float>(k);
            },
            Options(8));
        ASSERT_EQ(cheap.done, ran.size());
        EXPECT_EQ(cheap.values[49], 49.0f);
        stayed = std::all_of(ran.begin(), ran.end(), [&](auto id) { return id == caller; });
    }
    EXPECT_TRUE(stayed);

    std::vector<std::thread::id> costly(16);
    const auto evaluate = [&](Session&, size_t k) {
        std::this_thread::sleep_for(5ms);
        costly[k] = std::this_thread::get_id();
        return static_cast<float>(k);
    };
    for (int repeat = 0; repeat < 2; ++repeat) {
        std::vector<size_t> reports;
        CurveOptions options = Options(4);
        options.progress = [&](size_t done, size_t) { reports.push_back(done); };
        const PointValues split = EvaluatePoints(s, costly.size(), evaluate, options);
        ASSERT_EQ(split.done, costly.size());
        // Progress runs on from the points done here to the last one done by the workers.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), costly.size());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        for (size_t k = 0; k < costly.size(); ++k)
            EXPECT_EQ(split.values[k], static_cast<float>(k));
        // The calling thread works beside the workers, which take their share.
        std::vector<std::thread::id> threads = costly;
        std::sort(threads.begin(), threads.end());
        threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
        EXPECT_GT(threads.size(), 1u) << repeat;
    }
}

// A point that evaluates a curve of its own evaluates it in place, on whichever thread it runs
// (the calling thread works on the points too): handed out, its points would wait behind the
// outer points that hold every worker. The second curve is of a kind known to be costly, so none
// of its points is a first measure on the calling thread while the workers are free.
TEST(CurveEvaluator, ACurveInsideAPointIsEvaluatedInPlace)
{
    const Session s = testing::TheorySession();
    constexpr size_t Outer = 12;
    constexpr size_t Inner = 6;
    for (int repeat = 0; repeat < 2; ++repeat) {
        std::vector<std::thread::id> outer(Outer);
        std::vector<std::vector<std::thread::id>> inner(Outer, std::vector<std::thread::id>(Inner));
        const PointValues result = EvaluatePoints(
            s, Outer,
            [&](Session& copy, size_t k) {
                outer[k] = std::this_thread::get_id();
                const PointValues in = EvaluatePoints(
                    copy, Inner,
                    [&](Session&, size_t j) {
                        std::this_thread::sleep_for(1ms);
                        inner[k][j] = std::this_thread::get_id();
                        return static_cast<float>(j);
                    },
                    Options(4));
                return in.values[Inner - 1] + static_cast<float>(k);
            },
            Options(4));
        ASSERT_EQ(result.done, Outer);
        for (size_t k = 0; k < Outer; ++k) {
            EXPECT_EQ(result.values[k], static_cast<float>(Inner - 1 + k));
            if (repeat == 1) {
                for (size_t j = 0; j < Inner; ++j)
                    EXPECT_EQ(inner[k][j], outer[k]) << k << ' ' << j;
            }
        }
    }
}

TEST(CurveEvaluator, ProgressEndsAtTheTotalAndAFailureReachesTheCaller)
{
    const Session s = testing::TheorySession();
    std::vector<size_t> reports;
    CurveOptions options = Options(3);
    options.progress = [&](size_t done, size_t) { reports.push_back(done); };
    const PointValues all = EvaluatePoints(
        s, 40, [](Session&, size_t k) { return static_cast<float>(k); }, options);
    EXPECT_EQ(all.done, 40u);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 40u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    for (unsigned threads : { 1u, 4u })
        EXPECT_THROW(EvaluatePoints(
                         s, 40,
                         [](Session&, size_t k) -> float {
                             if (k == 17)
                                 throw std::runtime_error("point 17");
                             return 0.0f;
                         },
                         Options(threads)),
            std::runtime_error);

    // A progress that throws ends the evaluation too, but only once no point is running: the
    // points read what the evaluation holds.
    std::atomic<int> running { 0 };
    CurveOptions throwing = Options(4);
    // From the second point on: the first is timed on the calling thread alone.
    throwing.progress = [](size_t done, size_t) {
        if (done >= 2)
            throw std::runtime_error("progress");
    };
    try {
        EvaluatePoints(
            s, 8,
            [&](Session&, size_t k) {
                ++running;
                std::this_thread::sleep_for(std::chrono::milliseconds(10 * (k % 4 + 1)));
                --running;
                return 0.0f;
            },
            throwing);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error&) {
        EXPECT_EQ(running.load(), 0);
    }
}

} // namespace
} // namespace quelmora::schema
