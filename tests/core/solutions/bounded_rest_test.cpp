// Image sums of strips and U-shaped aquifers cut by the test's number of reflections: a point
// whose rest beyond the cut is not negligible has no value and says how many reflections it
// needs; the points the number serves keep their values. The references are image sums carried
// to convergence by tools/refvalues/image_rest_table.py.

#include "core/solutions/evalerror.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/schema.h"
#include "core/solutions/strips.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace quelmora::schema {
namespace {

struct Reference
{
    const char* key;
    double t;
    double drawdown;
    double cutAt20;
    int needed;
};

constexpr Reference References[] = {
#include "tests/core/solutions/image_rest_reference.inc"
};

constexpr Reference LeakyReferences[] = {
#include "tests/core/solutions/leaky_rest_reference.inc"
};

struct SteadyReference
{
    const char* key;
    double drawdown;
};

constexpr SteadyReference SeriesReferences[] = {
#include "tests/core/solutions/series_rest_reference.inc"
};

struct PointReference
{
    const char* key;
    float X;
    double sum;
    int needed;
};

constexpr PointReference PointReferences[] = {
#include "tests/core/solutions/point_rest_reference.inc"
};

// The strip and well of the table: 100 m wide, the well 30 m and 40 m from the first and the
// third boundary, the observation well 60 m and 80 m from them, 50 m away; T = 100 m2/d,
// a = 1E4 m2/d, 1000 m3/d from time 0 on.
Session StripSession(const std::string& key, int reflections)
{
    Session s = testing::TheorySession();
    TestData& t = s.Test;
    t.StripWidth = 100.0f;
    t.PumpBoundDist(1) = 30.0f;
    t.PumpBoundDist2(1) = 40.0f;
    t.ObsBoundDist(1) = 60.0f;
    t.ObsBoundDist2(1) = 80.0f;
    t.Distances(1, 1) = 50.0f;
    t.PumpDuration = 1e4f;
    t.RateStepEnds(1, 1) = 1e4f;
    t.ReflectionCount = static_cast<int16_t>(reflections);
    s.Params.Storativity = 0.01f;
    s.Params.Diffusivity = 1e4f;
    s.Analysis.SchemeKey = key;
    s.Analysis.SchemeVariant = 0;
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

float Drawdown(Session& s, double t)
{
    float x = static_cast<float>(std::log10(t));
    return TheoreticalValue(s, 1, x);
}

std::string Reason(const Session& s, bool english)
{
    return FailureMessage(s.Eval.FirstFailure, english);
}

// Early in the test the images end by their own rule within 20 reflections and the value is the
// complete sum; late in the test 20 reflections leave out images that hold the drawdown on its
// plateau (the cut sum drifts up to several times the drawdown): the point has no value, and its
// reason names the reflections that serve it, which then give the complete sum.
TEST(ImageRest, PointsTheReflectionsCannotServeHaveNoValue)
{
    int served = 0;
    int refused = 0;
    for (const Reference& r : References) {
        SCOPED_TRACE(std::string(r.key) + " t = " + std::to_string(r.t));
        Session s = StripSession(r.key, 20);
        const float value = Drawdown(s, r.t);
        // Within the tolerance of the cut (1e-5) and the accuracy of W(u).
        const double within = 3e-5 * std::max(std::fabs(r.drawdown), 0.08);
        if (r.needed <= 20) {
            ++served;
            EXPECT_NEAR(value, r.drawdown, within);
            EXPECT_FALSE(s.Eval.FirstFailure) << Reason(s, true);
            continue;
        }
        ++refused;
        // The cut sum is far from the drawdown: no value rather than that one.
        EXPECT_GT(std::fabs(r.cutAt20 - r.drawdown), 1e-3 * r.drawdown);
        EXPECT_EQ(value, InvalidPoint);
        const std::string english = Reason(s, true);
        const std::string prefix
            = std::string(r.key) + ": 20 reflections cut the image sum short at this time; ";
        ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
        const int needed = std::stoi(english.substr(prefix.size()));
        // The images the program sums are those of the reference; their distances differ in the
        // last digits of single precision.
        EXPECT_NEAR(needed, r.needed, 1);
        EXPECT_EQ(english,
            prefix + std::to_string(needed)
                + " are needed (the number of reflections of the test, \"width.at\": Analysis > "
                  "Data "
                  "correction..., \"Well data\", \"Number of reflection\")");
        EXPECT_EQ(Reason(s, false),
            std::string(r.key) + ": при 20 отражениях сумма отражений в это время не полна; нужно "
                + std::to_string(needed)
                + " (количество отражений испытания, \"width.at\": Обработка > Корректировка "
                  "данных..., \"Данные скважин\", \"Число отражений\")");
        Session enough = StripSession(r.key, needed);
        EXPECT_NEAR(Drawdown(enough, r.t), r.drawdown, within);
        EXPECT_FALSE(enough.Eval.FirstFailure) << Reason(enough, true);
    }
    EXPECT_GE(served, 18);
    EXPECT_GE(refused, 12);
}

// A leaky strip whose aquitard lets the images reach far: late in the test 20 reflections give
// about twice the drawdown (between constant heads) or lose a fifth of it (between no-flow
// sides); the point has no value and names the reflections that give the steady sum. Early the
// images end by their own rule and the value is that of any larger number of reflections.
TEST(ImageRest, LeakyStripPointsTheReflectionsCannotServeHaveNoValue)
{
    for (const Reference& r : LeakyReferences) {
        SCOPED_TRACE(r.key);
        Session s = StripSession(r.key, 20);
        s.Params.LeakageFactor = 2000.0f;
        EXPECT_EQ(Drawdown(s, r.t), InvalidPoint);
        const std::string english = Reason(s, true);
        const std::string prefix
            = std::string(r.key) + ": 20 reflections cut the image sum short at this time; ";
        ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
        const int needed = std::stoi(english.substr(prefix.size()));
        EXPECT_NEAR(needed, r.needed, 1);
        Session enough = s;
        enough.Eval.FirstFailure = nullptr;
        enough.Test.ReflectionCount = static_cast<int16_t>(needed);
        // The leaky well function by quadrature misses by 1e-4 at one image of these (u = 0.72,
        // b = 8.49, W(u, b) = 1.75e-4 given as 5.8e-5); the others agree to 2e-7.
        EXPECT_NEAR(Drawdown(enough, r.t), r.drawdown, 1.2e-4 + 1e-5 * r.drawdown);
        EXPECT_FALSE(enough.Eval.FirstFailure) << Reason(enough, true);

        Session early = s;
        early.Eval.FirstFailure = nullptr;
        const float value = Drawdown(early, 0.1);
        EXPECT_FALSE(early.Eval.FirstFailure) << Reason(early, true);
        early.Test.ReflectionCount = 200;
        EXPECT_EQ(Drawdown(early, 0.1), value);
    }
}

// The strip 2 m along from the well, where the Fourier series across the strip converge slowly.
Session CloseAlongSession(const std::string& key, int variant, int reflections)
{
    Session s = StripSession(key, reflections);
    s.Test.Distances(1, 1) = std::sqrt(904.0f); // 30 m across, 2 m along
    s.Params.LeakageFactor = 150.0f;
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    return s;
}

// The series are cut by design and held to the image sums within 1e-3. The steady leaky series
// with the number of reflections as its number of terms misses that close along the strip: the
// point names the reflections it needs, which then give the K0 image sum. The confined series of
// 20 terms early in the test, where the drawdown is nil (W(226) < 1e-99), give values up to
// several times 1e-3 off it: no value, and the reason names the image sum.
TEST(ImageRest, StripSeriesTheirTermsCannotServeHaveNoValue)
{
    for (const SteadyReference& r : SeriesReferences) {
        SCOPED_TRACE(r.key);
        Session s = CloseAlongSession(r.key, -1, 20);
        EXPECT_EQ(Drawdown(s, 1e4), InvalidPoint);
        const std::string english = Reason(s, true);
        const std::string prefix
            = std::string(r.key) + ": 20 reflections cut the strip series short at this time; ";
        ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
        const int needed = std::stoi(english.substr(prefix.size()));
        EXPECT_GT(needed, 20);
        EXPECT_EQ(Reason(s, false),
            std::string(r.key) + ": при 20 отражениях ряд полосы в это время не полон; нужно "
                + std::to_string(needed)
                + " (количество отражений испытания, \"width.at\": Обработка > Корректировка "
                  "данных..., \"Данные скважин\", \"Число отражений\")");
        Session enough = CloseAlongSession(r.key, -1, needed);
        EXPECT_NEAR(Drawdown(enough, 1e4), r.drawdown, 1e-3 * r.drawdown);
        EXPECT_FALSE(enough.Eval.FirstFailure) << Reason(enough, true);
    }
    for (const char* key : { "Theis-I-I", "Theis-II-II", "Theis-I-II" }) {
        SCOPED_TRACE(key);
        Session s = CloseAlongSession(key, 1, 20);
        EXPECT_EQ(Drawdown(s, 1e-4), InvalidPoint);
        EXPECT_EQ(Reason(s, true),
            std::string(key)
                + " variant 1: the strip series of 20 terms is cut short at this time; the image "
                  "sum, variant 0, gives this point");
        EXPECT_EQ(Reason(s, false),
            std::string(key)
                + ", вариант 1: ряд полосы из 20 членов в это время не полон; эту точку дает "
                  "сумма отражений, вариант 0");
        // What the 20 terms give there, against the nil drawdown.
        Session cut = CloseAlongSession(key, 1, 20);
        cut.Eval.EvalPumpWell = 1;
        EXPECT_GT(std::fabs(StripSeries(cut, 1, 4.0f)), 1e-3);
        // Later the terms converge and the value is served.
        Session later = CloseAlongSession(key, 1, 20);
        EXPECT_GT(Drawdown(later, 0.01), 0.02f);
        EXPECT_FALSE(later.Eval.FirstFailure) << Reason(later, true);
    }
}

// A point sink between the top and the bottom of a layer 20 m thick: its image sum has no stop
// rule, and late in the test (X = 4E5 m2) the images beyond 20 reflections still count (between
// two no-flow planes every image within reach of sqrt X adds to the sum). Those points name the
// reflections they need, which then give the complete sum; early the value is the complete sum
// as it was.
TEST(ImageRest, PointSinkInALayer)
{
    for (const PointReference& r : PointReferences) {
        SCOPED_TRACE(std::string(r.key) + " X " + std::to_string(r.X));
        const auto prepared = [&](int reflections) {
            Session s = testing::TheorySession();
            s.Flags.Isotropic = true;
            s.Test.ObsScreenDepth(1) = 11.0f;
            s.Test.ReflectionCount = static_cast<int16_t>(reflections);
            s.Analysis.SchemeKey = r.key;
            s.Analysis.BoundaryPosition = "TB";
            s.Eval.EvalPumpWell = 1;
            s.Eval.EvalDistance = s.Test.Distances(1, 1);
            s.Eval.EvalVerticalOffset = s.Test.VerticalOffsets(1, 1);
            return s;
        };
        // erfc (Abramowitz & Stegun 7.1.26) to 1.5e-7 over distances of 50 m and more.
        const double own
            = std::erfc(std::hypot(50.0, 3.0) / std::sqrt(r.X)) / std::hypot(50.0, 3.0);
        const double within = 2e-5 * std::max(own, std::fabs(r.sum)) + 1e-8;
        Session s = prepared(20);
        if (r.needed <= 20) {
            ASSERT_TRUE(SchemeSolution(s, 1, r.X));
            EXPECT_NEAR(s.Eval.EvalResult, r.sum, within);
            continue;
        }
        try {
            SchemeSolution(s, 1, r.X);
            ADD_FAILURE() << "a value: " << s.Eval.EvalResult;
        } catch (const EvaluationError& e) {
            const std::string prefix
                = std::string(r.key) + ": 20 reflections cut the image sum short at this time; ";
            const std::string english = e.Message(true);
            ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
            const int needed = std::stoi(english.substr(prefix.size()));
            EXPECT_NEAR(needed, r.needed, 1);
            Session enough = prepared(needed);
            ASSERT_TRUE(SchemeSolution(enough, 1, r.X));
            EXPECT_NEAR(enough.Eval.EvalResult, r.sum, within);
        }
    }
}

// A sum that would need more reflections than the test's editor takes is refused as such.
TEST(ImageRest, BeyondTheLargestNumberOfReflections)
{
    Session s = StripSession("Theis-I-I-II", 20);
    EXPECT_EQ(Drawdown(s, 1e9), InvalidPoint);
    EXPECT_EQ(Reason(s, true),
        "Theis-I-I-II: 20 reflections cut the image sum short at this time; more than 9999 would "
        "be needed (the number of reflections of the test, \"width.at\": Analysis > Data "
        "correction..., \"Well data\", \"Number of reflection\")");
    EXPECT_EQ(Reason(s, false),
        "Theis-I-I-II: при 20 отражениях сумма отражений в это время не полна; нужно больше 9999 "
        "(количество отражений испытания, \"width.at\": Обработка > Корректировка данных..., "
        "\"Данные скважин\", \"Число отражений\")");
}

// The strips of a line sink between two sides, of a line sink in a closed layer and of a
// water-table aquifer end their image sums by rules of their own, which the number of
// reflections may cut first. Late in the test 2 reflections leave out images that count: the
// point names the reflections it needs, and those give the sum that any larger number gives.
// Early the images end within 2 reflections and the value is as it was.
TEST(ImageRest, LineSinkAndWaterTableStripsNameTheReflectionsTheyNeed)
{
    const struct
    {
        const char* key;
        int variant;
        const char* position;
        float early; // a time argument within reach of 2 reflections
    } cases[] = {
        { "Line-I-I", 0, "LR", 200.0f },
        { "Line-II-II", 0, "LR", 200.0f },
        { "Line-II-II-(I-I)", 0, "", 200.0f },
        { "Line-II-II-(II-II)", 1, "", 200.0f },
        { "Unconf-I-I", 0, "", 200.0f },
        { "Unconf-II-II", 0, "", 200.0f },
    };
    const auto session = [](const auto& c, int reflections) {
        Session s = testing::TheorySession();
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Analysis.BoundaryPosition = c.position;
        s.Flags.Isotropic = true;
        TestData& t = s.Test;
        t.StripWidth = 60.0f;
        t.PumpBoundDist(1) = 20.0f;
        t.ObsBoundDist(1) = 25.0f;
        t.Distances(1, 1) = 10.0f;
        t.VerticalOffsets(1, 1) = 8.0f;
        t.PumpScreenDepth(1) = 6.0f;
        t.PumpScreenLength(1) = 4.0f;
        t.ObsScreenDepth(1) = 14.0f;
        t.ObsScreenLength(1) = 2.0f;
        t.ReflectionCount = static_cast<int16_t>(reflections);
        s.Eval.EvalPumpWell = 1;
        s.Eval.EvalRateStep = 1;
        s.Eval.EvalDistance = 10.0f;
        s.Eval.EvalVerticalOffset = 8.0f;
        return s;
    };
    const auto solve = [](Session& s, float X) {
        s.Eval.EvalResult = 7.5;
        EXPECT_TRUE(SchemeSolution(s, 1, X));
        return s.Eval.EvalResult;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " variant " + std::to_string(c.variant));
        Session served = session(c, 2);
        Session all = session(c, MostReflections);
        EXPECT_EQ(solve(served, c.early), solve(all, c.early));

        const float late = 2e5f;
        Session cut = session(c, 2);
        std::string english;
        try {
            solve(cut, late);
        } catch (const EvaluationError& e) {
            english = e.Message(true);
        }
        const std::string prefix
            = std::string(c.key) + ": 2 reflections cut the image sum short at this time; ";
        ASSERT_EQ(english.rfind(prefix, 0), 0u) << english;
        const int needed = std::stoi(english.substr(prefix.size()));
        EXPECT_GT(needed, 2);
        Session enough = session(c, needed);
        const double complete = solve(all, late);
        EXPECT_NEAR(solve(enough, late), complete, 2e-5 * std::max(1.0, std::fabs(complete)));
    }
}

// Two pumping wells in the strip closed by a third boundary, the second started long before the
// first: late in the test the first well's images need fewer reflections than the second's. The
// point names the count that serves both, so that with it the point has its value, and a run
// over several such points names the largest any of them needs.
TEST(ImageRest, APointNamesTheReflectionsThatServeAllItsWells)
{
    const auto session = [](int reflections) {
        Session s = testing::TheorySession(2, 1, 1);
        TestData& t = s.Test;
        t.StripWidth = 100.0f;
        t.ObsBoundDist(1) = 60.0f;
        t.ObsBoundDist2(1) = 80.0f;
        for (int p = 1; p <= 2; ++p) {
            t.PumpBoundDist(p) = 30.0f;
            t.PumpBoundDist2(p) = 40.0f;
            t.Distances(p, 1) = 50.0f;
            t.RateStepEnds(p, 1) = 1e4f;
        }
        t.RateStepEnds(1, 0) = 900.0f; // the first well starts at 900 days
        t.PumpDuration = 1e4f;
        t.ReflectionCount = static_cast<int16_t>(reflections);
        s.Params.Storativity = 0.01f;
        s.Params.Diffusivity = 1e4f;
        s.Analysis.SchemeKey = "Theis-I-I-II";
        s.Analysis.PlotName = "s - lg(t)";
        return s;
    };
    const std::string prefix
        = "Theis-I-I-II: 20 reflections cut the image sum short at this time; ";
    const auto needed = [&](const Session& s) {
        const std::string english = FailureMessage(s.Eval.WidestCut, true);
        EXPECT_EQ(english.rfind(prefix, 0), 0u) << english;
        return english.rfind(prefix, 0) == 0 ? std::stoi(english.substr(prefix.size())) : 0;
    };
    // The first well alone 100 days into its pumping needs about 63 (image_rest_reference.inc),
    // the second one at 1000 days about 198.
    Session s = session(20);
    EXPECT_EQ(Drawdown(s, 1000.0), InvalidPoint);
    EXPECT_EQ(Reason(s, true), FailureMessage(s.Eval.WidestCut, true));
    const int point = needed(s);
    EXPECT_GT(point, 190);
    Session enough = session(point);
    EXPECT_NE(Drawdown(enough, 1000.0), InvalidPoint) << Reason(enough, true);

    // Over a run the widest cut is kept, whichever point came first.
    Session run = session(20);
    for (const double t : { 950.0, 1000.0, 920.0 })
        EXPECT_EQ(Drawdown(run, t), InvalidPoint);
    EXPECT_EQ(needed(run), point);
    EXPECT_EQ(RunFailureMessage(run.Eval.FirstFailure, run.Eval.WidestCut, false),
        FailureMessage(run.Eval.WidestCut, false));
}

} // namespace
} // namespace quelmora::schema
