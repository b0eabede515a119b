// The theoretical curves without windows: the grid, the checks before a run, the default
// inversion settings, the branch for the distance plots, a whole run of "Theis" curves against
// the well function, the ".dat" table of a save and the drainage parameters file.
#include "app/analysis/curvefiles.h"
#include "app/analysis/theorcurves.h"
#include "app/plot/plotmodes.h"
#include "core/platform/files.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/imagerest.h"
#include "core/text/freeformat.h"
#include "tests/core/solutions/theoryfixture.h"
#include "tests/support/tempfolder.h"
#include "tests/support/wholefile.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace quelmora;
using namespace quelmora::matching;
using quelmora::testing::ReadWholeFile;
using quelmora::testing::TempFolder;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(CurveGrid, StepsFromStartBeyondFinish)
{
    struct Case
    {
        float Start, Finish;
        int N;
        bool EndAtFinish;
        size_t MinCount, MaxCount;
        float Step, Last;
    };
    const Case cases[] = {
        { -2.0f, 1.0f, 50, false, 51, 52, 0.06f, 1.06f }, // one step beyond Finish
        { -2.0f, 1.0f, 50, true, 50, 51, 0.06f, 1.0f }, // the ratio plot ends at Finish
        { 1.0f, -2.0f, 50, false, 51, 52, -0.06f, -2.06f }, // backwards
        { 0.5f, 0.5f, 50, false, 1, 1, 0.0f, 0.5f }, // equal limits: one point
        { 0.0f, 10.0f, 10, false, 12, 12, 1.0f, 11.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " " + std::to_string(c.Finish));
        const std::vector<float> xs = CurveGrid(c.Start, c.Finish, c.N, c.EndAtFinish);
        ASSERT_GE(xs.size(), c.MinCount);
        ASSERT_LE(xs.size(), c.MaxCount);
        EXPECT_EQ(xs.front(), c.Start);
        if (xs.size() > 1) {
            EXPECT_NEAR(xs[1] - xs[0], c.Step, 1e-6);
        }
        EXPECT_NEAR(xs.back(), c.Last, xs.size() == c.MaxCount ? 1e-4 : std::abs(c.Step) + 1e-4);
    }
    // A step that is no number starts no run instead of never ending.
    EXPECT_TRUE(CurveGrid(0.0f, INFINITY, 50, false).empty());
    EXPECT_TRUE(CurveGrid(NAN, 1.0f, 50, false).empty());
    EXPECT_TRUE(CurveGrid(0.0f, 1.0f, 0, false).empty());
    // A step lost against a large start cannot run on.
    EXPECT_LE(CurveGrid(1e9f, 1e9f + 64.0f, 1000, false).size(), 1004u);
}

TEST(ApplyChecks, MessagesAndSilentStops)
{
    struct Case
    {
        const char* Key;
        int Variant;
        int Zone;
        float Aquitard, Aquitard2, Sy, B;
        ApplyCheck::Outcome Result;
        const char* English;
    };
    const Case cases[] = {
        { "LeakyCapasity", 0, 0, -1.0f, 1.0f, 0.1f, 300.0f, ApplyCheck::Message,
            "Aquitard thickness must be > 0" },
        { "TwoUnconf", 0, 0, -1.0f, 1.0f, 0.1f, 300.0f, ApplyCheck::Run, "" },
        { "TwoUnconf", 0, 0, 0.0f, 1.0f, 0.1f, 300.0f, ApplyCheck::Message,
            "Aquitard thickness must be > 0" },
        { "Unconf", 4, 0, 1.0f, 1.0f, 0.0f, 300.0f, ApplyCheck::Silent, "" },
        { "Unconf", 10, 0, 1.0f, 1.0f, 0.0f, 300.0f, ApplyCheck::Run, "" },
        { "Unconf", 11, 0, 1.0f, 1.0f, 0.0f, 0.0f, ApplyCheck::Silent, "" },
        { "Leaky", 0, 0, 1.0f, 1.0f, 0.1f, 0.0f, ApplyCheck::Silent, "" },
        { "Multilayers2", 1, 1, 0.0f, 1.0f, 0.1f, 300.0f, ApplyCheck::Message,
            "Upper Aquitard thickness (1) must be > 0" },
        { "Multilayers2", 1, 2, 1.0f, 0.0f, 0.1f, 300.0f, ApplyCheck::Message,
            "Lower Aquitard thickness (2) must be > 0" },
        { "Multilayers2", 3, 1, 0.0f, 1.0f, 0.1f, 300.0f, ApplyCheck::Message,
            "Aquitard thickness must be > 0" },
        { "Theis", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, ApplyCheck::Run, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Variant));
        Session s = quelmora::testing::TheorySession();
        s.Analysis.SchemeKey = c.Key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.Variant);
        s.Flags.ObservationZone = static_cast<uint8_t>(c.Zone);
        s.Test.AquitardThickness = c.Aquitard;
        s.Test.Aquitard2Thickness = c.Aquitard2;
        s.Params.SpecificYield = c.Sy;
        s.Params.LeakageFactor = c.B;
        const ApplyCheck check = CheckApply(s);
        EXPECT_EQ(check.Result, c.Result);
        EXPECT_EQ(check.English, c.English);
        if (check.Result == ApplyCheck::Message) {
            EXPECT_FALSE(check.Russian.empty());
        }
    }
    Session s = quelmora::testing::TheorySession();
    s.Params.Diffusivity = 0.0f;
    EXPECT_EQ(CheckApply(s).Result, ApplyCheck::Silent);
    // The slug test with a skin names a negative skin thickness; no thickness is no skin, and
    // the slug tests without a skin do not read it.
    s = quelmora::testing::TheorySession();
    s.Analysis.SchemeKey = "Slug test";
    s.Analysis.SchemeVariant = 2;
    s.Params.SkinThickness = -0.05f;
    const ApplyCheck skin = CheckApply(s);
    EXPECT_EQ(skin.Result, ApplyCheck::Message);
    EXPECT_EQ(skin.English, "Thickness of the well bore skin m(skin) must be >= 0");
    EXPECT_EQ(skin.Russian, "Толщина скина m(skin) должна быть не меньше 0");
    s.Analysis.SchemeVariant = 0;
    EXPECT_EQ(CheckApply(s).Result, ApplyCheck::Run);
    s.Analysis.SchemeVariant = 2;
    s.Params.SkinThickness = 0.0f;
    EXPECT_EQ(CheckApply(s).Result, ApplyCheck::Run);
}

TEST(ApplyChecks, DefaultInversionSettings)
{
    using V = std::array<double, 5>;
    EXPECT_EQ(DefaultMoench("HorWell", 2), (V { 1e-6, 1e-10, 1e-7, 30, 8 }));
    EXPECT_EQ(DefaultMoench("Unconf", 5), (V { 1e-6, 1e-9, 1e-15, 3000, 8 }));
    EXPECT_EQ(DefaultMoench("Line-II-II", 3), (V { 1e-6, 1e-9, 1e-15, 3000, 8 }));
    EXPECT_EQ(DefaultMoench("Theis", 0), (V { 1e-6, 1e-9, 1e-7, 3000, 8 }));
}

// On distance plots the core reads (well, time) for the schemes it places at their real
// positions and (time number, lg r) for the others: the branch follows that reading, whatever
// the number of pumping wells.
TEST(ApplyBranches, FollowTheCoresReadingOnDistancePlots)
{
    struct Case
    {
        const char* Plot;
        const char* Key;
        const char* WellCount;
        CurveBranch Branch;
    };
    const Case cases[] = {
        { "s - lg(r)", "Theis-I", "Multi", CurveBranch::WellByWell },
        { "s - lg(r)", "Theis-I", "Single", CurveBranch::WellByWell },
        { "s* - lg(r)", "River", "Multi", CurveBranch::WellByWell },
        { "s - lg(r)", "Leaky-I", "Single", CurveBranch::ByItem },
        { "s - lg(r)", "Unconf-I", "Single", CurveBranch::ByItem },
        { "s - lg(r)", "Theis", "Single", CurveBranch::ByItem },
        { "s - 1 / d", "Theis-I", "Single", CurveBranch::ByItem },
        { "s - well", "Theis", "Multi", CurveBranch::WellByWell },
        { "(s1 - s2) - lg(t)", "Theis", "Single", CurveBranch::Difference },
        { "(s0 / s) - lg(t)", "Theis", "Single", CurveBranch::Ratio },
        { "s - lg(t)", "Theis-I", "Single", CurveBranch::ByItem },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Plot) + " " + c.Key);
        Session s = quelmora::testing::TheorySession();
        s.Analysis.PlotName = c.Plot;
        s.Analysis.SchemeKey = c.Key;
        s.Test.WellCountKind = c.WellCount;
        EXPECT_EQ(BranchOf(s), c.Branch);
    }
}

TEST(ApplyBranches, PairWithoutListedFirstWellTakesTheDialogsStyle)
{
    Session s = quelmora::testing::TheorySession(1, 3);
    s.Test.ObsNames.Redim(3);
    for (int i = 1; i <= 3; ++i)
        s.Test.ObsNames(i) = "W" + std::to_string(i);
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    CurvePlanInput in;
    in.N = 10;
    in.PairFirst = 3;
    in.PairSecond = 1;
    in.Listed = { { 1, -2.0f, 1.0f, 5.0f, 77 } };
    in.Fallback = { 0, 0.0f, 2.0f, 3.0f, 99 };
    const auto jobs = PlanCurves(s, in);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].XName, "Xcalc_W3");
    EXPECT_EQ(jobs[0].Xs.front(), 0.0f);
    EXPECT_EQ(jobs[0].Width, 3.0f);
    EXPECT_EQ(jobs[0].Color, 99);
}

// Three "Theis" wells at 50, 80 and 110 m: every point of the run is Q / (4 pi T) E1(u).
TEST(CurveRunTest, TheisCurvesMatchTheWellFunction)
{
    Session s = quelmora::testing::TheorySession(1, 3);
    s.Analysis.PlotName = "s - lg(t)";
    s.Test.ObsNames.Redim(3);
    for (int i = 1; i <= 3; ++i)
        s.Test.ObsNames(i) = "W" + std::to_string(i);
    CurvePlanInput in;
    in.N = 50;
    for (int i = 1; i <= 3; ++i)
        in.Selected.push_back({ i, -2.0f, 1.0f, 2.0f, 255 });
    std::vector<CurveJob> jobs = PlanCurves(s, in);
    ASSERT_EQ(jobs.size(), 3u);
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    std::vector<CurveResult> all;
    CurveRun run(s, jobs, [&] {
        const std::lock_guard lock(m);
        ended = true;
        cv.notify_one();
    });
    for (;;) {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return ended; });
        ended = false;
        lock.unlock();
        for (const CurveResult& r : run.Take())
            all.push_back(r);
        if (run.Finished())
            break;
    }
    size_t expected = 0;
    for (const CurveJob& j : jobs)
        expected += j.Xs.size();
    ASSERT_EQ(all.size(), expected);
    const double q = 1000, t = 100, a = 1e5;
    for (size_t k = 0; k < all.size(); ++k) {
        const CurveResult& r = all[k];
        if (k > 0) { // in curve order, point by point
            EXPECT_TRUE(r.Job > all[k - 1].Job || r.Point == all[k - 1].Point + 1);
        }
        const double dist = 50.0 + 30.0 * static_cast<double>(r.Job);
        const double time = std::pow(10.0, static_cast<double>(r.X));
        const double e1 = -std::expint(-dist * dist / (4 * a * time));
        const double exact = q / (4 * 3.14159265358979 * t) * e1;
        EXPECT_NEAR(r.Y, exact, 1e-4 * exact) << r.Job << " " << r.X;
    }
}

TEST(CurveRunTest, StopEndsTheRunAtOnce)
{
    Session s = quelmora::testing::TheorySession(1, 1);
    s.Test.ObsNames.Redim(1);
    CurvePlanInput in;
    // Enough points that the whole curve takes far longer than the step from starting the run to
    // stopping it, even on a loaded machine where cheap points run on the calling thread.
    in.N = 2000000;
    in.Selected = { { 1, -2.0f, 1.0f, 2.0f, 255 } };
    CurveRun run(s, PlanCurves(s, in), {});
    run.Stop();
    // A loaded machine may take a while to schedule the worker; what matters is that it ends
    // long before its 2,000,002 points are done.
    for (int i = 0; i < 12000 && !run.Finished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(run.Finished());
    EXPECT_LT(run.Take().size(), 2000002u);
}

// Every point of run taken over once it has finished.
std::vector<CurveResult> RunToEnd(CurveRun& run)
{
    std::vector<CurveResult> all;
    for (int i = 0; i < 12000 && !run.Finished(); ++i) {
        for (const CurveResult& r : run.Take())
            all.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const CurveResult& r : run.Take())
        all.push_back(r);
    EXPECT_TRUE(run.Finished());
    return all;
}

// A constant-head well in a zone of 70 m: the formation's drawdown (variant 4) has no value at
// W1, 50 m from the well, inside the zone; W2 and W3 lie beyond it. The run keeps, per curve,
// the points left without a value and the reason of the first, in both languages; a failure
// the session noted before the run is none of its points' reasons.
TEST(CurveRunTest, PointsWithoutAValueKeepTheirReasonPerCurve)
{
    Session s = quelmora::testing::TheorySession(1, 3);
    s.Analysis.SchemeKey = "Constant head";
    s.Analysis.SchemeVariant = 4;
    s.Analysis.PlotName = "s - lg(t)";
    s.Params.SkinThickness = 70.0f;
    s.Test.ObsNames.Redim(3);
    for (int i = 1; i <= 3; ++i)
        s.Test.ObsNames(i) = "W" + std::to_string(i);
    s.Eval.FirstFailure = std::make_exception_ptr(EvaluationError("an earlier failure"));
    CurvePlanInput in;
    in.N = 10;
    for (int i = 1; i <= 3; ++i)
        in.Selected.push_back({ i, 0.0f, 1.0f, 2.0f, 255 });
    CurveRun run(s, PlanCurves(s, in), {});
    const std::vector<CurveResult> all = RunToEnd(run);
    const std::vector<CurveFailure> failures = run.Failures();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].Points, run.Jobs()[0].Xs.size());
    EXPECT_EQ(failures[0].First, 0u);
    EXPECT_EQ(FailureMessage(failures[0].Reason, true),
        "Constant head: variant 4 gives the drawdown in the formation zone, r >= R1 = rw + "
        "m(skin) = 70.1 m; the well lies at r = 50 m, inside the well zone");
    EXPECT_NE(FailureMessage(failures[0].Reason, false).find("r = 50 м, в прискважинной зоне"),
        std::string::npos);
    for (size_t j : { 1u, 2u }) {
        EXPECT_EQ(failures[j].Points, 0u) << j;
        EXPECT_FALSE(failures[j].Reason) << j;
    }
    for (const CurveResult& r : all)
        EXPECT_EQ(r.Y == InvalidPoint, r.Job == 0) << r.Job << " " << r.X;
}

// The message after a run: a line per curve that lost points for a reason, none for a curve
// that lost none or lost them without one (outside the band, a recovery before its start).
TEST(FailureReportTest, OneLinePerCurveThatLostPointsForAReason)
{
    const auto reason = std::make_exception_ptr(EvaluationError("the reason", "причина"));
    const auto english = std::make_exception_ptr(EvaluationError("in English only"));
    struct Case
    {
        const char* name;
        std::vector<CurveOutcome> curves;
        std::string english;
        std::string russian;
    };
    const Case cases[] = {
        { "nothing lost", { { "W1", 11, 11, {} }, { "W2", 11, 4, {} } }, "", "" },
        { "a curve without any point",
            { { "W1", 11, 11, {} }, { "W2", 11, 0, { 11, 0, reason, nullptr, 0 } } },
            "Points of the theoretical curves have no value:\nW2: no point has a value (the "
            "reason)",
            "Точки теоретических кривых не получили значения:\nW2: ни одна точка не получила "
            "значения (причина)" },
        { "early points lost, a reason in English only",
            { { "W1", 51, 39, { 12, 0, english, nullptr, 0 } },
                { "t = 0.5", 3, 0, { 3, 1, reason, nullptr, 0 } } },
            "Points of the theoretical curves have no value:\nW1: 12 of 51 points have no value "
            "(in English only)\nt = 0.5: no point has a value (the reason)",
            "Точки теоретических кривых не получили значения:\nW1: точек без значения 12 из 51 "
            "(in English only)\nt = 0.5: ни одна точка не получила значения (причина)" },
        // Where the points lie, in curve order whatever order the workers noted them in: three
        // or more neighbours by their ends; the wells of well-by-well points; none where a batch
        // failed as a whole and not every point is known.
        { "the points named",
            { { "W1", 10, 6,
                  { 4, 5, reason, nullptr, 0,
                      "t = ", { { 9, "1" }, { 6, "0.6" }, { 5, "0.5" }, { 7, "0.7" } } } },
                { "W2", 10, 8, { 2, 8, reason, nullptr, 0, "x = ", { { 9, "2" }, { 8, "1" } } } },
                { "t = 0.5", 3, 1,
                    { 2, 0, reason, nullptr, 0, "", { { 0, "OW-1" }, { 2, "OW-3" } } } },
                { "W3", 10, 7, { 3, 7, reason, nullptr, 0, "t = ", { { 7, "0.9" } } } } },
            "Points of the theoretical curves have no value:\nW1: 4 of 10 points have no value at "
            "t = 0.5 .. 0.7, 1 (the reason)\nW2: 2 of 10 points have no value at x = 1, 2 (the "
            "reason)\nt = 0.5: 2 of 3 points have no value for OW-1, OW-3 (the reason)\nW3: 3 of "
            "10 points have no value (the reason)",
            "Точки теоретических кривых не получили значения:\nW1: точек без значения 4 из 10 при "
            "t = 0.5 .. 0.7, 1 (причина)\nW2: точек без значения 2 из 10 при x = 1, 2 "
            "(причина)\nt = 0.5: точек без значения 2 из 3 у скважин OW-1, OW-3 (причина)\nW3: "
            "точек без значения 3 из 10 (причина)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunFailureText text = FailureReport(c.curves);
        EXPECT_EQ(text.English, c.english);
        EXPECT_EQ(text.Russian, c.russian);
    }
}

// Curves whose image sums the number of reflections cut name the count that serves every curve
// of the run, the largest any point needs, not their first point's; a curve that lost its
// first point for another reason gives that reason and the count after it.
TEST(FailureReportTest, CutSumsNameTheReflectionsThatServeTheWholeRun)
{
    const auto cut = [](int needed) {
        return std::make_exception_ptr(
            schema::ReflectionsCut("Theis-I-I", 20, needed, schema::CutSum::ImageSum));
    };
    const auto other = std::make_exception_ptr(EvaluationError("the reason", "причина"));
    const std::vector<CurveOutcome> curves = {
        { "W1", 10, 7, { 3, 7, cut(25), cut(61), 61 } },
        { "W2", 10, 8, { 2, 8, cut(192), cut(247), 247 } },
        { "W3", 10, 9, { 1, 2, other, cut(30), 30 } },
    };
    const RunFailureText text = FailureReport(curves);
    const std::string english = "20 reflections cut the image sum short at this time; 247 are "
                                "needed (the number of reflections of the test, \"width.at\": "
                                "Analysis > Data correction..., \"Well data\", \"Number of "
                                "reflection\")";
    EXPECT_EQ(text.English,
        "Points of the theoretical curves have no value:\nW1: 3 of 10 points have no value "
        "(Theis-I-I: "
            + english + ")\nW2: 2 of 10 points have no value (Theis-I-I: " + english
            + ")\nW3: 1 of 10 points have no value (the reason; Theis-I-I: " + english + ")");
    EXPECT_NE(text.Russian.find("W1: точек без значения 3 из 10 (Theis-I-I: при 20 отражениях "
                                "сумма отражений в это время не полна; нужно 247 "),
        std::string::npos)
        << text.Russian;
}

// The name a message gives a curve: its well, its pair, or its time in days.
TEST(FailureReportTest, CurvesAreNamedByWellPairOrTime)
{
    Session s = quelmora::testing::TheorySession(1, 2);
    s.Test.ObsNames.Redim(2);
    s.Test.ObsNames(1) = "OW-1";
    s.Test.ObsNames(2) = "OW-2";
    s.Test.Times(2) = 0.25f;
    s.Analysis.PlotName = "s - lg(t)";
    CurveJob job;
    job.Obs = 2;
    EXPECT_EQ(CurveLabel(s, job), "OW-2");
    job.Branch = CurveBranch::Difference;
    job.Obs = 1;
    job.Obs2 = 2;
    EXPECT_EQ(CurveLabel(s, job), "OW-1, OW-2");
    job.Branch = CurveBranch::WellByWell;
    job.Time = 1.5f;
    EXPECT_EQ(CurveLabel(s, job), "t = 1.5");
    s.Analysis.PlotName = "s - lg(r)";
    job.Branch = CurveBranch::ByItem;
    job.Obs = 2;
    EXPECT_EQ(CurveLabel(s, job), "t = 0.25");
}

TEST(KeptValues, BandAroundTheAxis)
{
    EXPECT_EQ(KeptValue(5.0f, 0.0f, 1.0f), 5.0f);
    EXPECT_EQ(KeptValue(10.5f, 0.0f, 1.0f), InvalidPoint);
    EXPECT_EQ(KeptValue(-10.5f, 0.0f, 1.0f), InvalidPoint);
    EXPECT_EQ(KeptValue(-10.0f, 0.0f, 1.0f), -10.0f);
}

TEST(LimitLine, StepsStayInsideTheAxis)
{
    namespace keys = plot::keys;
    float step = 0.1f;
    EXPECT_EQ(plot::LimitLineStep(keys::Left, -2.0f, step, -2.0f, 1.0f), -2.0f);
    EXPECT_EQ(plot::LimitLineStep(keys::Right, 0.95f, step, -2.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(plot::LimitLineStep(keys::Left, 0.0f, step, -2.0f, 1.0f), -0.1f);
    plot::LimitLineStep(keys::Digit1, 0.0f, step, -2.0f, 1.0f);
    EXPECT_FLOAT_EQ(step, 0.05f);
    plot::LimitLineStep(keys::Digit2, 0.0f, step, -2.0f, 1.0f);
    EXPECT_FLOAT_EQ(step, 0.1f);
    plot::LimitLineStep(keys::Digit3, 0.0f, step, -2.0f, 1.0f);
    EXPECT_FLOAT_EQ(step, 3.0f / 200.0f);
}

// A plot of two wells of 30 and 25 points saved with two curves of 52 points.
TEST(SaveFile, MergedTableOfObservedAndCalculatedBlocks)
{
    TempFolder folder;
    const std::string obs = folder.path() + "obs.tm";
    const std::string dat = folder.path() + "curves.dat";
    std::string observed;
    for (int w = 1; w <= 2; ++w) {
        observed += BlockHeader("x_W" + std::to_string(w), "y_W" + std::to_string(w));
        for (int k = 0; k < (w == 1 ? 30 : 25); ++k)
            observed += BlockPoint(static_cast<float>(k), static_cast<float>(w));
        observed += BlockEnd;
    }
    std::string calculated;
    for (int w = 1; w <= 2; ++w) {
        calculated += BlockHeader("Xcalc_W" + std::to_string(w), "Ycalc_W" + std::to_string(w));
        for (int k = 0; k < 52; ++k)
            calculated += BlockPoint(static_cast<float>(k) / 4, 0.5f);
        calculated += BlockEnd;
    }
    struct Case
    {
        bool Observed, Calculated;
        size_t Rows, Columns;
    };
    for (const Case& c : { Case { true, true, 53, 8 }, Case { true, false, 31, 4 },
             Case { false, true, 53, 4 }, Case { false, false, 0, 0 } }) {
        SCOPED_TRACE(std::to_string(c.Observed) + std::to_string(c.Calculated));
        platform::WriteFileAtomic(obs, observed);
        platform::WriteFileAtomic(dat, calculated);
        // A file named like a scratch copy of the save file is never touched.
        platform::WriteFileAtomic(dat + "0", "keep");
        ASSERT_TRUE(MergeSaveFile(dat, obs, c.Observed, c.Calculated));
        EXPECT_EQ(ReadWholeFile(dat + "0"), "keep");
        if (!c.Observed && !c.Calculated) {
            EXPECT_FALSE(platform::FileExists(dat));
            continue;
        }
        const auto rows = Lines(ReadWholeFile(dat));
        ASSERT_EQ(rows.size(), c.Rows);
        for (const std::string& row : rows) {
            EXPECT_EQ(static_cast<size_t>(std::count(row.begin(), row.end(), ',')), c.Columns - 1)
                << row;
        }
        if (c.Observed && c.Calculated) {
            EXPECT_EQ(rows[0], "x_W1,y_W1,x_W2,y_W2,Xcalc_W1,Ycalc_W1,Xcalc_W2,Ycalc_W2");
            EXPECT_EQ(rows[25], "24,1,24,2,6,0.5,6,0.5");
            EXPECT_EQ(rows[26], "25,1,, ,6.25,0.5,6.25,0.5"); // row 27
            EXPECT_EQ(rows[52], ", ,, ,12.75,0.5,12.75,0.5");
        }
    }
    // A run without any block leaves an empty file.
    platform::WriteFileAtomic(dat, "");
    ASSERT_TRUE(MergeSaveFile(dat, obs, false, true));
    EXPECT_EQ(ReadWholeFile(dat), "");
}

TEST(DrainageFile, QuotedTextsOnOneLine)
{
    TempFolder folder;
    EXPECT_FALSE(ReadDrainageFile(folder.path()));
    WriteDrainageFile(folder.path(), DefaultDrainageTexts);
    EXPECT_EQ(ReadWholeFile(folder.path() + DrainParFile), "\"5\",\"30\",\"100\",\"10\"\r\n");
    EXPECT_EQ(ReadDrainageFile(folder.path()), DefaultDrainageTexts);
    EXPECT_TRUE(DrainageAccepted({ "5", "5", "1", "1" }));
    EXPECT_FALSE(DrainageAccepted({ "5", "4.9", "1", "1" }));
    platform::WriteFileAtomic(folder.path() + DrainParFile, "\"5\",\"30\"\r\n");
    EXPECT_THROW(ReadDrainageFile(folder.path()), text::FileError);
}

// What a run computes: one block per shown time on "s - well" over the well numbers; a single-well
// solver switches the plot to "s - lg(t)" and draws the first selected well only.
TEST(ApplyBranches, PlannedCurves)
{
    Session s = quelmora::testing::TheorySession(1, 3);
    TestData& t = s.Test;
    t.ObsNames.Redim(3);
    t.ObsNamesShown.Redim(3);
    t.TimesShown.Redim(t.TimeCount);
    for (int i = 1; i <= 3; ++i)
        t.ObsNames(i) = "W" + std::to_string(i);
    t.ObsNamesShown(1) = "W1";
    t.ObsNamesShown(3) = "W3";
    t.TimesShown(2) = t.Times(2);
    t.TimesShown(4) = t.Times(4);
    s.Analysis.PlotName = "s - well";
    CurvePlanInput in;
    in.Selected = { { 1, 0, 1, 2, 255 }, { 3, 0, 1, 2, 255 } };
    auto jobs = PlanCurves(s, in);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].XName, "Xcalc");
    EXPECT_EQ(jobs[1].Time, t.Times(4));
    EXPECT_EQ(jobs[0].Wells, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(jobs[0].Xs, (std::vector<float> { 1.0f, 3.0f }));
    // Every well's value is kept, -1E30 included.
    EXPECT_GT(CurvePointValue(s, jobs[0], 1, 0.0f), 0.0f);

    s.Analysis.PlotName = "lg(s) - lg(t / r ^ 2)";
    s.Analysis.SingleWellMethod = true;
    EXPECT_TRUE(NeedsSingleWellPlot(s));
    s.Analysis.PlotName = "s - lg(t)";
    EXPECT_FALSE(NeedsSingleWellPlot(s));
    in.N = 10;
    in.Selected = { { 1, 0, 10, 2, 255 }, { 3, 0, 10, 2, 255 } };
    jobs = PlanCurves(s, in);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].XName, "Xcalc_W1");
    EXPECT_EQ(jobs[0].Xs.size(), 12u);
}
