#include "app/analysis/leastsquares.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/theoretical.h"
#include "tests/app/analysis/searchfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::leastsquares;
using quelmora::testing::SearchSession;
using quelmora::testing::TrueA;
using quelmora::testing::TrueT;

namespace {

// What a run reported, in order.
struct Recording
{
    std::vector<StepLine> steps;
    std::vector<SearchResult> results;
    std::vector<size_t> stepsBeforeResult; // steps printed when each result came
    bool failed = false;
};

RunEnd RunSearch(
    Session& s, AutoSearchSettings settings, int continues, Recording& rec, int stopAfterSteps = -1)
{
    SearchCallbacks callbacks;
    callbacks.GoOn
        = [&] { return stopAfterSteps < 0 || static_cast<int>(rec.steps.size()) < stopAfterSteps; };
    callbacks.Step = [&](const StepLine& line) { rec.steps.push_back(line); };
    callbacks.Result = [&](const SearchResult& r) {
        rec.results.push_back(r);
        rec.stepsBeforeResult.push_back(rec.steps.size());
    };
    callbacks.Continue = [&] { return static_cast<int>(rec.results.size()) <= continues; };
    callbacks.Failed = [&] { rec.failed = true; };
    return RunAutoMatching(s, settings, callbacks);
}

double Relative(double value, double expected) { return std::fabs(value / expected - 1.0); }

} // namespace

TEST(AutoSearch, RecoversTheisDiffusivityAndTransmissivity)
{
    Session s = SearchSession(1, 3, 40);
    Recording rec;
    EXPECT_EQ(RunSearch(s, {}, 3, rec), RunEnd::Ended);
    ASSERT_EQ(rec.results.size(), 4u);
    EXPECT_FALSE(rec.failed);
    EXPECT_LT(Relative(rec.results.back().Diffusivity, TrueA), 1e-4);
    EXPECT_LT(Relative(rec.results.back().Transmissivity, TrueT), 1e-4);
    EXPECT_EQ(s.Params.Diffusivity, rec.results.back().Diffusivity);
    EXPECT_EQ(s.Params.Transmissivity, rec.results.back().Transmissivity);
    EXPECT_EQ(s.Params.VerticalConductivity, 3.0f); // set for "Point" only

    // The first pass scans from the defaults; each Continue starts again at the trial before the
    // turn with the step divided by 10, and the scan never goes down.
    EXPECT_EQ(rec.steps.front().a, 10000.0f);
    EXPECT_EQ(rec.steps.front().h, 10000.0f);
    for (size_t k = 0; k + 1 < rec.results.size(); ++k) {
        const size_t last = rec.stepsBeforeResult[k] - 1;
        const StepLine& before = rec.steps[last - 1];
        const StepLine& next = rec.steps[last + 1];
        EXPECT_EQ(next.a, before.a) << "pass " << k + 2;
        EXPECT_FLOAT_EQ(next.h, rec.steps[last].h / 10.0f) << "pass " << k + 2;
        EXPECT_LT(before.f * rec.steps[last].f, 0.0) << "pass " << k + 1;
    }
}

// F at a trial a is 4 pi T times the core's drawdown for the same scheme and parameters, through
// every rate step and pumping well: a second rate step, a time equal to the end of the first
// step, a well that starts late (zero rate in its first step).
TEST(AutoSearch, ModelMatchesTheCoreDrawdown)
{
    const struct
    {
        const char* key;
        const char* boundary;
    } schemes[] = { { "Theis", "" }, { "Theis-I", "" }, { "Theis-II", "" }, { "Point", "" },
        { "Point-I", "LR" }, { "Point-II", "LR" }, { "Leaky", "" }, { "Theis-I-I", "" },
        { "Theis-II-II", "" }, { "Theis-I-II", "" }, { "Point-I-I", "LR" }, { "Point-II-II", "LR" },
        { "Point-I-II", "LR" } };
    for (const auto& scheme : schemes) {
        Session s = SearchSession(2, 3, 12, 2);
        TestData& t = s.Test;
        t.Times(6) = 0.5f;
        for (int k = 1; k <= 2; ++k)
            t.RateStepEnds(1, k) = k == 1 ? 0.5f : 100.0f;
        t.RateStepRates(1, 2) = 1600.0f;
        t.RateStepRates(2, 1) = 0.0f;
        t.RateStepEnds(2, 1) = 0.02f;
        t.RateStepRates(2, 2) = 700.0f;
        s.Analysis.SchemeKey = scheme.key;
        s.Analysis.BoundaryPosition = scheme.boundary;
        // The core sums every strip image the count asks for (and gives no value where the count
        // leaves images that still count); the search ends the series where both images of a
        // pair are too far to count. The count serves every time of the test.
        t.ReflectionCount = 200;
        // A geometry that exists: no well nearer to another than their distances to the
        // boundary differ.
        for (int o = 1; o <= t.ObsCount; ++o)
            t.ObsBoundDist(o) = 195.0f;
        s.Params.Transmissivity = 120.0f;
        s.Params.Diffusivity = 3e5f;
        Model model(s);
        for (int o = 1; o <= t.ObsCount; ++o)
            for (int j = 1; j <= t.TimeCount; ++j) {
                float x = t.Times(j);
                const double core = schema::TheoreticalValue(s, o, x);
                const double ours = model.ValueAt(o, j, s.Params.Diffusivity).F
                    / (4.0 * funcspec::Pi * s.Params.Transmissivity);
                EXPECT_NEAR(ours, core, 2e-6 * std::fabs(core) + 1e-9)
                    << scheme.key << " well " << o << " time " << t.Times(j);
            }
    }
}

// Wells near one side of the strip: the two image families reach the "too far" threshold at
// different n, so a series that ended when either image of a pair is far would drop the near
// family's terms.
TEST(AutoSearch, StripSeriesEndsOnlyWhenBothImagesAreFar)
{
    for (const char* key : { "Point-I-I", "Point-II-II", "Point-I-II", "Theis-I-I" }) {
        Session s = SearchSession(1, 3, 12);
        TestData& t = s.Test;
        s.Analysis.SchemeKey = key;
        s.Analysis.BoundaryPosition = "LR";
        // A count that serves every time of the test: the series ends by its own rule.
        t.ReflectionCount = 200;
        t.PumpBoundDist(1) = 30.0f;
        for (int o = 1; o <= t.ObsCount; ++o)
            t.ObsBoundDist(o) = 25.0f;
        s.Params.Transmissivity = 120.0f;
        s.Params.Diffusivity = 3e5f;
        Model model(s);
        for (int o = 1; o <= t.ObsCount; ++o)
            for (int j = 1; j <= t.TimeCount; ++j) {
                float x = t.Times(j);
                const double core = schema::TheoreticalValue(s, o, x);
                const double ours = model.ValueAt(o, j, s.Params.Diffusivity).F
                    / (4.0 * funcspec::Pi * s.Params.Transmissivity);
                EXPECT_NEAR(ours, core, 2e-6 * std::fabs(core) + 1e-9)
                    << key << " well " << o << " time " << t.Times(j);
            }
    }
}

// G is -dF/da for every family, images and strips included.
TEST(AutoSearch, SlopeTermIsTheNegativeDerivative)
{
    for (const char* key : { "Theis", "Theis-I", "Theis-II-II", "Theis-I-II", "Point", "Point-I",
             "Point-I-I", "Point-II-II", "Leaky" }) {
        Session s = SearchSession(1, 3, 5);
        s.Analysis.SchemeKey = key;
        Model model(s);
        for (int k = 0; k < model.PointCount(); ++k) {
            const float a = 2e5f;
            const float da = 200.0f;
            const ModelValue v = model.ValueAt(k, a);
            const double dF
                = (static_cast<double>(model.ValueAt(k, a + da).F) - model.ValueAt(k, a - da).F)
                / (2.0 * da);
            // The central difference's own error, the resolution of F in single precision and,
            // for the leaky function, the quadrature's absolute tolerance times the rate.
            const double absoluteF
                = 6e-8 * std::fabs(v.F) + (model.Kind() == ModelKind::Leaky ? 1e-4 : 0.0);
            const double tolerance = 2e-3 * std::fabs(dF) + 2.0 * absoluteF / da;
            EXPECT_NEAR(v.G, -dF, tolerance) << key << " point " << k;
        }
    }
}

// The superposition rules at one point, against W(u) sums written out: a time equal to the end
// of step 1 superposes step 1 only; a late well adds nothing in its zero-rate first step.
TEST(AutoSearch, RateStepsInForce)
{
    const float a = 1e5f;
    const auto W = [&](float r, float dt) {
        return funcspec::WellFunction(static_cast<float>(double(r) * r / (4.0f * a * dt)));
    };
    const struct
    {
        float time;
        double expected;
    } cases[] = {
        { 0.5f, 1000.0 * W(10.0f, 0.5f) }, // end of step 1 of well 1; well 2 not yet on
        { 1.0f, 1000.0 * W(10.0f, 1.0f) + 600.0 * W(10.0f, 0.5f) + 400.0 * W(15.0f, 0.2f) },
    };
    for (const auto& c : cases) {
        Session s = SearchSession(2, 1, 1, 2);
        TestData& t = s.Test;
        t.Times(1) = c.time;
        t.RateStepEnds(1, 1) = 0.5f;
        t.RateStepRates(1, 2) = 1600.0f;
        t.RateStepRates(2, 1) = 0.0f;
        t.RateStepEnds(2, 1) = 0.8f;
        t.RateStepRates(2, 2) = 400.0f;
        t.Distances(2, 1) = 15.0f;
        Model model(s);
        EXPECT_NEAR(model.ValueAt(1, 1, a).F, c.expected, 2e-6 * c.expected) << c.time;
    }
}

// Only the shown wells' flagged measurements enter the sums.
TEST(AutoSearch, UsedPoints)
{
    Session s = SearchSession(1, 3, 4);
    s.Test.ObsNamesShown(2) = "";
    s.Test.PointFlags(3, 1) = 0;
    EXPECT_EQ(Model(s).PointCount(), 4 + 3);
}

TEST(AutoSearch, EdgeCasesOfARun)
{
    struct Case
    {
        const char* name;
        const char* key;
        AutoSearchSettings settings;
        void (*prepare)(Session&);
        RunEnd end;
        size_t steps; // step lines printed, 99 for any number
        float firstA;
    };
    const auto none = [](Session&) {};
    const Case cases[] = {
        { "key outside the table", "Unconf", {}, none, RunEnd::Failed, 0, 0 },
        { "strip key of three boundaries", "Theis-I-I-II", {}, none, RunEnd::Failed, 0, 0 },
        { "no shown well", "Theis", {}, [](Session& s) { s.Test.ObsNamesShown(1) = "x"; },
            RunEnd::Failed, 0, 0 },
        { "all drawdowns zero", "Theis", {},
            [](Session& s) {
                for (int j = 1; j <= s.Test.TimeCount; ++j)
                    s.Test.Drawdowns(1, j) = 0.0f;
            },
            RunEnd::Failed, 0, 0 },
        { "point source at distance 0", "Point", {},
            [](Session& s) { s.Test.Distances(1, 1) = s.Test.VerticalOffsets(1, 1) = 0.0f; },
            RunEnd::Failed, 0, 0 },
        { "leaky without a leakage factor", "Leaky", {},
            [](Session& s) { s.Params.LeakageFactor = 0.0f; }, RunEnd::Failed, 0, 0 },
        { "start of 0 starts at 1", "Theis", { 0.0f, 1e5f, 10.0f }, none, RunEnd::Ended, 99, 1.0f },
        { "negative start starts at 1", "Theis", { -5.0f, 1e5f, 10.0f }, none, RunEnd::Ended, 99,
            1.0f },
        { "a step that no longer advances a", "Theis", { 1e5f, 1e-3f, 10.0f }, none, RunEnd::Failed,
            1, 1e5f },
        { "a step that is not positive", "Theis", { 1e4f, -1.0f, 10.0f }, none, RunEnd::Failed, 1,
            1e4f },
        { "a start beyond the optimum, near the end of the scan", "Theis", { 1e22f, 5e22f, 10.0f },
            none, RunEnd::Failed, 0, 0.0f },
    };
    for (const Case& c : cases) {
        Session s = SearchSession(1, 1, 20);
        s.Analysis.SchemeKey = c.key;
        c.prepare(s);
        Recording rec;
        EXPECT_EQ(RunSearch(s, c.settings, 0, rec), c.end) << c.name;
        EXPECT_EQ(rec.failed, c.end == RunEnd::Failed) << c.name;
        if (c.steps != 99) {
            EXPECT_EQ(rec.steps.size(), c.steps) << c.name;
        }
        if (!rec.steps.empty()) {
            EXPECT_EQ(rec.steps.front().a, c.firstA) << c.name;
        }
        if (c.end == RunEnd::Failed) {
            EXPECT_EQ(s.Params.Transmissivity, 1.0f) << c.name;
            EXPECT_EQ(s.Params.Diffusivity, 1.0f) << c.name;
        }
    }
}

// The transmissivity of a result is the k of a point source; only "Point" sets kz with it.
TEST(AutoSearch, VerticalConductivityOnlyForPoint)
{
    for (const char* key : { "Point", "Point-II" }) {
        Session s = SearchSession(1, 2, 20);
        s.Analysis.SchemeKey = key;
        s.Analysis.BoundaryPosition = "LR";
        Recording rec;
        ASSERT_EQ(RunSearch(s, { 1e4f, 1e4f, 10.0f }, 0, rec), RunEnd::Ended) << key;
        EXPECT_EQ(s.Params.Transmissivity, rec.results.back().Transmissivity) << key;
        EXPECT_EQ(s.Params.VerticalConductivity,
            std::string(key) == "Point" ? rec.results.back().Transmissivity : 3.0f)
            << key;
    }
}

// Ending during a pass stops before the next trial and leaves the shared parameters alone.
TEST(AutoSearch, StopDuringAPass)
{
    Session s = SearchSession(1, 2, 20);
    Recording rec;
    EXPECT_EQ(RunSearch(s, {}, 0, rec, 3), RunEnd::Stopped);
    EXPECT_EQ(rec.steps.size(), 3u);
    EXPECT_TRUE(rec.results.empty());
    EXPECT_EQ(s.Params.Transmissivity, 1.0f);
}

TEST(AutoSearch, PassEndsWhereTheMisfitsSlopeChangesSign)
{
    const struct
    {
        double cPrev, fPrev, c, f;
        bool ends;
    } cases[] = {
        { 0.0, 0.0, 1.0, -2.0, false }, // first trial of a pass
        { 0.0, 0.0, 1.0, 0.0, true }, // a slope of exactly 0
        { 1.0, -2.0, 1.0, 3.0, true }, // falling, then rising: a minimum
        { 1.0, 2.0, 1.0, -3.0, true }, // rising, then falling
        { -1.0, 2.0, -1.0, -3.0, true }, // negative factor: the misfit's slope is 2 c f
        { 1.0, -2.0, 1.0, -1.0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndsPass(c.cPrev, c.fPrev, c.c, c.f), c.ends)
            << c.cPrev << " " << c.fPrev << " " << c.c << " " << c.f;
    EXPECT_EQ(InterpolatedDiffusivity(100.0f, -1.0, 200.0f, 3.0), 125.0f);
    EXPECT_EQ(InterpolatedDiffusivity(100.0f, 0.0, 100.0f, 0.0), 100.0f);
}

// A start above the optimum: the misfit rises from the first trial on, and the scan, which only
// goes up, would run on for ever. The search fails at once with the message instead.
TEST(AutoSearch, StartBeyondTheOptimumFailsAtOnce)
{
    Session s = SearchSession(1, 3, 40);
    Recording rec;
    EXPECT_EQ(
        RunSearch(s, { 50 * quelmora::testing::TrueA, 1e6f, 10.0f }, 0, rec, 1000), RunEnd::Failed);
    EXPECT_TRUE(rec.failed);
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_EQ(s.Params.Transmissivity, 1.0f);
    // Below the optimum the same search finds it.
    rec = {};
    EXPECT_EQ(RunSearch(s, { quelmora::testing::TrueA / 50, 1e5f, 10.0f }, 2, rec), RunEnd::Ended);
    ASSERT_EQ(rec.results.size(), 3u);
    EXPECT_LT(std::fabs(rec.results.back().Diffusivity / quelmora::testing::TrueA - 1.0f), 1e-2f);
}

TEST(AutoSearchTexts, LinesAtTheirColumns)
{
    const struct
    {
        std::string text;
        std::string expected;
    } cases[] = {
        { StepLineText({ 10000.0f, -0.25, 10000.0f }, true),
            std::string(9, ' ') + "a = 10000 m^2/day" + std::string(13, ' ') + "f =-.25"
                + std::string(23, ' ') + "da = 10000" },
        { StepLineText({ 1.5e7f, 2.0, 0.5f }, false),
            std::string(9, ' ') + "a = 1.5E+07 м^2/сут" + std::string(11, ' ') + "f = 2"
                + std::string(25, ' ') + "da = .5" },
        { ResultLineText({ 1e6f, 100.0f }, "Theis-I", true),
            std::string(9, ' ') + "a = 1000000 m^2/day" + std::string(11, ' ')
                + "T = 100 m^2/day" },
        { ResultLineText({ 1e6f, 2.5f }, "Point-I-I", false),
            std::string(9, ' ') + "a = 1000000 м^2/сут" + std::string(11, ' ') + "k = 2.5 м/сут" },
        { HistoryLineText({ 1e6f, 100.0f }, "Theis", true),
            "a =  1000000 m^2/day;   T =  100 m^2/day\r\n" },
        { HistoryLineText({ 123456.7f, 0.5f }, "Point", false),
            "a =  123456.7 м^2/сут;   k =  .5 м/сут\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
    std::string crowded(45, 'x');
    AppendAtColumn(crowded, 40, "y");
    EXPECT_EQ(crowded, std::string(45, 'x') + " y");
}

TEST(AutoSearchTexts, LogArea)
{
    // A frame at (4, 40), 473 x 417 pixels, text 16 pixels high: 26 whole lines fit.
    const LogArea area = AutoLogArea(4, 40, 473, 417, 16);
    EXPECT_EQ(area.Left, 5);
    EXPECT_EQ(area.Top, 41);
    EXPECT_EQ(area.Right, 475);
    EXPECT_EQ(area.Bottom, 455);
    EXPECT_EQ(area.LastLineY, (26 - 4) * 16 + 40);
}

// A strip whose image sum the test's number of reflections cuts while the images left out still
// count (late in the test, far beyond the strip's width) gives no result: the search fails
// naming the reflections needed and where the count is set, in both languages. A count that
// serves every point gives the result as before.
TEST(AutoSearch, AResultOfImageSumsCutShortIsNoResult)
{
    for (const char* key : { "Theis-I-I", "Theis-I-II" }) {
        SCOPED_TRACE(key);
        for (const int16_t count : { 4, 200 }) {
            Session s = SearchSession(1, 3, 20);
            s.Analysis.SchemeKey = key;
            s.Analysis.BoundaryPosition = "LR";
            s.Test.ReflectionCount = count;
            AutoSearch search(s, {});
            Event event = Event::Step;
            for (int trial = 0; trial < 100000 && event == Event::Step; ++trial)
                event = search.Next();
            if (count == 4) {
                EXPECT_EQ(event, Event::Failed);
                const std::string english = search.FailureReason(true);
                EXPECT_NE(english.find(std::string(key) + ": 4 reflections cut the image sum"),
                    std::string::npos)
                    << english;
                EXPECT_NE(english.find("are needed"), std::string::npos) << english;
                EXPECT_NE(english.find("\"width.at\""), std::string::npos) << english;
                EXPECT_NE(search.FailureReason(false).find("при 4 отражениях"), std::string::npos)
                    << search.FailureReason(false);
            } else {
                EXPECT_EQ(event, Event::Result) << search.FailureReason(true);
                EXPECT_TRUE(search.FailureReason(true).empty());
            }
        }
    }
}

// A search started below the truth on a strip whose late points 20 reflections cut: the cut sums
// make the misfit rise from the first trial, which ends the search. It fails naming the
// reflections the trial needs and where the count is set, in both languages; with that count the
// reflections are no longer the reason.
TEST(AutoSearch, TrialsOfImageSumsCutShortNameTheReflections)
{
    for (const char* key : { "Theis-I-I", "Theis-I-II" }) {
        SCOPED_TRACE(key);
        const auto run = [key](int count, std::string& english, std::string& russian) {
            Session s = SearchSession(1, 3, 20);
            s.Analysis.SchemeKey = key;
            s.Analysis.BoundaryPosition = "LR";
            s.Test.ReflectionCount = static_cast<int16_t>(count);
            AutoSearch search(s, { 3e5f, 3e5f, 10.0f });
            Event event = Event::Step;
            int trials = 0;
            for (; trials < 100000 && event == Event::Step; ++trials)
                event = search.Next();
            english = search.FailureReason(true);
            russian = search.FailureReason(false);
            return std::pair { event, trials };
        };
        std::string english, russian;
        const auto [event, trials] = run(20, english, russian);
        EXPECT_EQ(event, Event::Failed);
        EXPECT_EQ(trials, 1);
        const std::string prefix
            = std::string(key) + ": 20 reflections cut the image sum short at this time; ";
        ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
        const int needed = std::stoi(english.substr(prefix.size()));
        EXPECT_GT(needed, 20);
        EXPECT_NE(english.find("\"width.at\": Analysis > Data correction..., \"Well data\", "
                               "\"Number of reflection\")"),
            std::string::npos)
            << english;
        EXPECT_EQ(russian.rfind(std::string(key) + ": при 20 отражениях сумма отражений", 0), 0u)
            << russian;
        EXPECT_NE(russian.find("нужно " + std::to_string(needed)), std::string::npos) << russian;

        // With that count the trial's sums are whole: the search fails for its start alone (the
        // drawdowns are those of an unbounded aquifer, whose fit in the strip lies lower).
        run(needed, english, russian);
        EXPECT_EQ(english, "");
    }
}

namespace {

// A strip 120 m wide between a constant head and a no-flow side, whose drawdowns (with a little
// noise) are its own at a = 2E5 m2/day summed whole; or, `flat`, 1 m at five times of one well.
Session MixedStrip(int reflections, bool flat = false)
{
    Session s = flat ? SearchSession(1, 1, 5) : SearchSession(1, 3, 20);
    TestData& t = s.Test;
    s.Analysis.SchemeKey = "Theis-I-II";
    s.Analysis.BoundaryPosition = "LR";
    t.StripWidth = 120.0f;
    t.PumpBoundDist(1) = 60.0f;
    for (int o = 1; o <= t.ObsCount; ++o)
        t.ObsBoundDist(o) = 55.0f;
    t.ReflectionCount = 5000;
    Model model(s);
    for (int o = 1; o <= t.ObsCount; ++o)
        for (int j = 1; j <= t.TimeCount; ++j) {
            const double noise = 1.0 + 0.005 * ((o * 7 + j * 13) % 5 - 2);
            t.Drawdowns(o, j) = flat ? 1.0f
                                     : static_cast<float>(noise * model.ValueAt(o, j, 2e5f).F
                                         / (4.0 * funcspec::Pi * TrueT));
        }
    t.ReflectionCount = static_cast<int16_t>(reflections);
    return s;
}

// Runs a search to its first result or its failure: the event and the trials made.
std::pair<Event, std::vector<float>> FirstPass(AutoSearch& search)
{
    std::vector<float> trials;
    Event event = Event::Step;
    while (event == Event::Step && trials.size() < 100000) {
        event = search.Next();
        if (event != Event::Failed)
            trials.push_back(search.LastStep().a);
    }
    return { event, trials };
}

} // namespace

// The reflections a search names serve the search: a count named for the trials made so far
// would be refused again further on, where a larger a takes more images (20 reflections named
// 70, and 70 then 72). With the count named the search goes to its result.
TEST(AutoSearch, TheReflectionsNamedServeTheWholeSearch)
{
    Session cut = MixedStrip(20);
    AutoSearch search(cut, { 1e5f, 1e4f, 10.0f });
    ASSERT_EQ(FirstPass(search).first, Event::Failed);
    const std::string english = search.FailureReason(true);
    const std::string prefix = "Theis-I-II: 20 reflections cut the image sum short at this time; ";
    ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
    const int named = std::stoi(english.substr(prefix.size()));

    Session served = MixedStrip(named);
    AutoSearch again(served, { 1e5f, 1e4f, 10.0f });
    const auto [event, trials] = FirstPass(again);
    EXPECT_EQ(event, Event::Result) << again.FailureReason(true);
    EXPECT_GT(trials.size(), 5u);
    EXPECT_NEAR(again.LastResult().Diffusivity, 2e5f, 2e4f);
}

// A search that fails after several trials (drawdowns that never turn the misfit, scanned with
// a step of 1E22 m2/day until a passes its end) names the reflections its largest trial needs,
// not only those of its first, which the count may serve.
TEST(AutoSearch, AFailedSearchNamesTheReflectionsOfAllItsTrials)
{
    for (const int count : { 20, 200 }) {
        SCOPED_TRACE(count);
        Session s = MixedStrip(count, true);
        AutoSearch search(s, { 1e5f, 1e22f, 10.0f });
        const auto [event, trials] = FirstPass(search);
        EXPECT_EQ(event, Event::Failed);
        EXPECT_GT(trials.size(), 5u);
        EXPECT_EQ(search.FailureReason(true),
            schema::ReflectionsCut("Theis-I-II", count, 0, schema::CutSum::ImageSum).Message(true));
    }
}
