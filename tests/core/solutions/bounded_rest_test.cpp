// Image sums of strips and U-shaped aquifers cut by the test's number of reflections: a point
// whose rest beyond the cut is not negligible has no value and says how many reflections it
// needs; the points the number serves keep their values. The references are image sums carried
// to convergence by tools/refvalues/image_rest_table.py.

#include "core/solutions/evalerror.h"
#include "core/solutions/func2.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/schema.h"
#include "core/solutions/strips.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

struct LineReference
{
    const char* key;
    double t;
    float X;
    double sum;
    double cutAt20;
    int needed;
};

constexpr LineReference LineReferences[] = {
#include "tests/core/solutions/line_rest_reference.inc"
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

// The reason a sum of `key` cut at `count` reflections gives where it needs `needed`.
std::string CutReason(const std::string& key, int count, int needed)
{
    try {
        TooFewReflections(key, count, needed);
    } catch (const EvaluationError& e) {
        return e.Message(true);
    }
    return {};
}

// A screen between the top and the bottom of a layer 10 m thick, seen at a piezometer ("TB",
// variant 0): its images in the two planes have no stop rule. With 20 reflections the sum
// between two closed planes misses 1.8 % of the drawdown at 1 day and 18 % at 13 days, and
// between two constant heads it comes out 3.5 and 13 times the steady drawdown. Those points
// have no value and name the reflections they need, which give the whole sum (between closed
// planes that of the layer's series); 500 give it to 5e-7. The early points keep the value of
// their 20 passes bit for bit.
TEST(ImageRest, LineSinkBetweenTopAndBottom)
{
    const auto prepared = [](const char* key, int reflections) {
        Session s = testing::TheorySession();
        s.Flags.Isotropic = true;
        TestData& t = s.Test;
        t.Thickness = 10.0f;
        t.PumpScreenDepth(1) = 4.0f;
        t.PumpScreenLength(1) = 2.0f;
        t.ObsScreenDepth(1) = 7.0f;
        t.Distances(1, 1) = 20.0f;
        t.VerticalOffsets(1, 1) = 3.0f;
        t.ReflectionCount = static_cast<int16_t>(reflections);
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = 0;
        s.Analysis.BoundaryPosition = "TB";
        s.Eval.EvalPumpWell = 1;
        s.Eval.EvalDistance = 20.0f;
        s.Eval.EvalVerticalOffset = 3.0f;
        return s;
    };
    int refused = 0;
    for (const LineReference& r : LineReferences) {
        SCOPED_TRACE(std::string(r.key) + " t = " + std::to_string(r.t));
        Session s = prepared(r.key, 20);
        const float u = static_cast<float>(400.0 / r.X);
        const double own = func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, 3.0f);
        // Within the tolerance of the sum, or of the screen's own line sink where the images
        // cancel it.
        const double scale = std::max(own, std::fabs(r.sum));
        Session many = prepared(r.key, 500);
        ASSERT_TRUE(SchemeSolution(many, 1, r.X));
        // Where the images cancel the screen's own line sink, the single-precision arguments of
        // hundreds of terms leave up to 2e-6 of it.
        EXPECT_NEAR(many.Eval.EvalResult, r.sum, (r.sum > own ? 5e-7 : 2e-5) * scale);

        if (r.needed <= 20) {
            ASSERT_TRUE(SchemeSolution(s, 1, r.X));
            double passes = own;
            for (int n = 1; n <= 20; ++n) {
                const ImageSignPair sign = ImageSigns(r.key, n);
                passes = passes
                    + sign.s1 * func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, LayerOffsetA(s, 1, 1, n))
                    + sign.s2
                        * func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, LayerOffsetB(s, 1, 1, n));
            }
            EXPECT_EQ(s.Eval.EvalResult, passes);
            EXPECT_NEAR(s.Eval.EvalResult, r.sum, 2e-5 * scale);
            continue;
        }
        ++refused;
        EXPECT_GT(std::fabs(r.sum - r.cutAt20), 0.01 * std::fabs(r.sum));
        std::string english;
        try {
            SchemeSolution(s, 1, r.X);
            ADD_FAILURE() << "a value: " << s.Eval.EvalResult;
        } catch (const EvaluationError& e) {
            english = e.Message(true);
        }
        int needed = 0;
        for (int k = r.needed - 1; k <= r.needed + 1; ++k)
            if (english == CutReason(r.key, 20, k))
                needed = k;
        ASSERT_NE(needed, 0) << english;
        Session enough = prepared(r.key, needed);
        ASSERT_TRUE(SchemeSolution(enough, 1, r.X));
        EXPECT_NEAR(enough.Eval.EvalResult, r.sum, 2e-5 * scale);
    }
    EXPECT_EQ(refused, 6);
}

// A count that serves the sum of a screen between the top and the bottom, twice the fewest the
// table names and more, so that the last images add a part in 1e10 and less, keeps the sum of
// its passes bit for bit: the screen's own line sink, then each pass's image in the top and in
// the bottom, added in that order. The screen is 3 m long: each term is a sum of M values over
// its length, off the grid of single-precision M values, so that another order of the
// additions shows in the last bits.
TEST(ImageRest, LineSinkBetweenTopAndBottomKeepsTheOrderOfItsPasses)
{
    int served = 0;
    for (const LineReference& r : LineReferences) {
        if (r.needed <= 20)
            continue;
        SCOPED_TRACE(std::string(r.key) + " t = " + std::to_string(r.t));
        const int count = 2 * r.needed + 20;
        Session s = testing::TheorySession();
        s.Flags.Isotropic = true;
        TestData& t = s.Test;
        t.Thickness = 10.0f;
        t.PumpScreenDepth(1) = 4.0f;
        t.PumpScreenLength(1) = 3.0f;
        t.ObsScreenDepth(1) = 7.0f;
        t.ReflectionCount = static_cast<int16_t>(count);
        s.Analysis.SchemeKey = r.key;
        s.Analysis.SchemeVariant = 0;
        s.Analysis.BoundaryPosition = "TB";
        s.Eval.EvalPumpWell = 1;
        s.Eval.EvalDistance = 20.0f;
        s.Eval.EvalVerticalOffset = 3.0f;
        ASSERT_TRUE(SchemeSolution(s, 1, r.X));
        const float u = static_cast<float>(400.0 / r.X);
        double passes = func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, 3.0f);
        for (int n = 1; n <= count; ++n) {
            const ImageSignPair sign = ImageSigns(r.key, n);
            passes = passes
                + sign.s1 * func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, LayerOffsetA(s, 1, 1, n))
                + sign.s2 * func2::LineSinkDrawdown(s, 1, 1, u, 20.0f, LayerOffsetB(s, 1, 1, n));
        }
        EXPECT_EQ(s.Eval.EvalResult, passes);
        ++served;
    }
    EXPECT_EQ(served, 6);
}

// Late in a long test the images in the top and the bottom of a layer 20 m thick count as far
// as the largest number of reflections and beyond: at X = 2E11 m2 (1E4 days at a = 5E6 m2/d)
// the sum cut at the editor's largest count, or at more read from a file, is 3 % off and swings
// with the count. Every count is judged: a point is either refused as needing more than the
// editor takes, or the whole sum (tools/refvalues/vertical_line_values.py), within 2e-5 of it or
// of the screen's own line sink where the images cancel that; at X = 2E9 m2 those counts serve.
TEST(ImageRest, VerticalImagesJudgedAtEveryCount)
{
    const struct
    {
        const char* key;
        float X;
        double whole, own;
    } rows[] = {
        { "Line-I-I", 2e9f, 0.0012891507410638366, 0.065439567404861038 },
        { "Line-II-II", 2e9f, 1.4036803039280463, 0.065439567404861038 },
        { "Line-I-I", 2e11f, 0.0012891507410638374, 0.065484983782415504 },
        { "Line-II-II", 2e11f, 1.8641972779768605, 0.065484983782415504 },
    };
    int served = 0;
    for (const auto& row : rows)
        for (const int count : { 9998, 9999, 10000 }) {
            SCOPED_TRACE(std::string(row.key) + " X " + std::to_string(row.X) + " count "
                + std::to_string(count));
            Session s = testing::TheorySession();
            s.Flags.Isotropic = true;
            TestData& t = s.Test;
            t.Thickness = 20.0f;
            t.PumpScreenDepth(1) = 10.0f;
            t.PumpScreenLength(1) = 10.0f;
            t.ObsScreenDepth(1) = 15.0f;
            t.ObsScreenLength(1) = 2.0f;
            t.ReflectionCount = static_cast<int16_t>(count);
            s.Analysis.SchemeKey = row.key;
            s.Analysis.SchemeVariant = 0;
            s.Analysis.BoundaryPosition = "TB";
            s.Eval.EvalPumpWell = 1;
            s.Eval.EvalDistance = 30.0f;
            s.Eval.EvalVerticalOffset = 5.0f;
            try {
                ASSERT_TRUE(SchemeSolution(s, 1, row.X));
                EXPECT_NEAR(s.Eval.EvalResult, row.whole, 2e-5 * std::max(row.whole, row.own));
                served += row.X < 1e10f;
            } catch (const EvaluationError& e) {
                EXPECT_GT(row.X, 1e10f) << e.Message(true);
                EXPECT_EQ(e.Message(true), CutReason(row.key, count, 0));
            }
        }
    EXPECT_EQ(served, 6);
}

// The screened forms of the line sink (variants 1 and 2) take no depth of an image: between a
// constant-head top and bottom every pass would add the real well's term again, so the value
// swings with the number of reflections. Such a point is refused by name in both languages,
// whatever the count; without reflections the screen's own line sink stands.
TEST(ImageRest, ScreenedLineSinksTakeNoImagesInTheTopAndBottom)
{
    for (const char* key : { "Line-I-I", "Line-I-II" })
        for (int variant : { 1, 2 })
            for (int reflections : { 0, 19, 20 }) {
                SCOPED_TRACE(std::string(key) + " v" + std::to_string(variant) + " n"
                    + std::to_string(reflections));
                Session s = testing::TheorySession();
                s.Flags.Isotropic = true;
                TestData& t = s.Test;
                t.Thickness = 10.0f;
                t.PumpScreenDepth(1) = 4.0f;
                t.PumpScreenLength(1) = 2.0f;
                t.ObsScreenDepth(1) = 7.0f;
                t.ObsScreenLength(1) = 1.0f;
                t.ReflectionCount = static_cast<int16_t>(reflections);
                s.Analysis.SchemeKey = key;
                s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
                s.Analysis.BoundaryPosition = "TB";
                s.Eval.EvalPumpWell = 1;
                s.Eval.EvalDistance = 20.0f;
                s.Eval.EvalVerticalOffset = 3.0f;
                const float X = 1e4f;
                if (reflections == 0) {
                    ASSERT_TRUE(SchemeSolution(s, 1, X));
                    EXPECT_EQ(s.Eval.EvalResult,
                        func2::LineSinkDrawdown(s, 1, 1, 400.0f / X, 20.0f, 3.0f));
                    continue;
                }
                try {
                    SchemeSolution(s, 1, X);
                    ADD_FAILURE() << "a value: " << s.Eval.EvalResult;
                } catch (const EvaluationError& e) {
                    const std::string v = std::to_string(variant);
                    EXPECT_EQ(e.Message(true),
                        std::string(key) + " variant " + v
                            + ": the line sink of this variant takes no depth of an image, so the "
                              "images in the top and bottom of the layer cannot be summed");
                    EXPECT_EQ(e.Message(false),
                        std::string(key) + ", вариант " + v
                            + ": линейный сток этого варианта не учитывает глубину отражения, "
                              "поэтому отражения от кровли и подошвы пласта не суммируются");
                }
            }
}

// A water-table strip between two constant heads (Boulton's kernel, X = 10), the observation well
// 2 m from the first boundary straight across from the well 30 m from it: the first image all
// but cancels the well, and the sum is a tenth of the well's own kernel. The kernels of the well
// and of its images, mirrored here in the two boundaries, come one by one from the unbounded
// aquifer and are summed here, as far as the strip's rule (both raw kernels of a pass below
// 1e-7) ends them. A point whose rest lies within 1e-5 of the well's own kernel has the cut value
// (with 4 and 5 reflections, though their rests are 4e-5 and 8e-5 of the sum); with fewer the
// point names the fewest reflections whose rest stays within it.
TEST(ImageRest, WaterTableStripJudgedBesideTheWellsOwnKernel)
{
    const float X = 10.0f;
    const float m = 20.0f;
    const auto strip = [&](int reflections) {
        Session s = testing::TheorySession();
        s.Analysis.SchemeKey = "Unconf-I-I";
        s.Analysis.SchemeVariant = 3;
        TestData& t = s.Test;
        t.Thickness = m;
        t.StripWidth = 100.0f;
        t.PumpBoundDist(1) = 30.0f;
        t.ObsBoundDist(1) = 2.0f;
        t.Distances(1, 1) = 28.0f;
        t.ReflectionCount = static_cast<int16_t>(reflections);
        s.Eval.EvalPumpWell = 1;
        s.Eval.EvalRateStep = 1;
        s.Eval.EvalDistance = 28.0f;
        return s;
    };
    // The well's kernel at the distance rho, as the unbounded aquifer gives it (2 Bo(rho) / m).
    const auto kernel = [&](double rho) {
        Session s = strip(0);
        s.Analysis.SchemeKey = "Unconf";
        s.Eval.EvalDistance = static_cast<float>(rho);
        EXPECT_TRUE(SchemeSolution(s, 1, X));
        return s.Eval.EvalResult;
    };
    const double own = kernel(28.0);
    // The passes of the two families of images, each mirrored first in the boundary at 0 and in
    // the one at 100 m (a constant head turns the sign), until both raw kernels fall below 1e-7.
    std::vector<double> passes;
    double a = 30.0, b = 30.0, signA = 1.0, signB = 1.0;
    for (int n = 0;; ++n) {
        a = (n % 2 == 0 ? 0.0 : 200.0) - a;
        b = (n % 2 == 0 ? 200.0 : 0.0) - b;
        signA = -signA;
        signB = -signB;
        const double kA = kernel(std::fabs(2.0 - a));
        const double kB = kernel(std::fabs(2.0 - b));
        passes.push_back(signA * kA + signB * kB);
        if (kA * m / 2.0 < 1e-7 && kB * m / 2.0 < 1e-7)
            break;
    }
    double whole = own;
    for (const double pass : passes)
        whole += pass;
    ASSERT_LT(std::fabs(whole), 0.15 * own);
    const auto rest = [&](int count) {
        double sum = 0.0;
        for (size_t n = static_cast<size_t>(count); n < passes.size(); ++n)
            sum += passes[n];
        return sum;
    };
    const auto served = [&](int count) {
        return std::fabs(rest(count)) <= ImageRestTolerance * std::max(own, std::fabs(whole));
    };
    int needed = static_cast<int>(passes.size());
    while (needed > 0 && served(needed - 1))
        --needed;
    ASSERT_GE(needed, 3);
    for (int count = 1; count <= needed + 1; ++count) {
        SCOPED_TRACE(std::to_string(count) + " reflections");
        Session s = strip(count);
        if (count >= needed) {
            // The rest is within the tolerance of the well's own kernel, not of the sum.
            EXPECT_GT(std::fabs(rest(count)), 2.0 * ImageRestTolerance * std::fabs(whole));
            EXPECT_TRUE(SchemeSolution(s, 1, X));
            EXPECT_NEAR(s.Eval.EvalResult, whole - rest(count), 1e-9 * own);
            continue;
        }
        std::string english;
        try {
            SchemeSolution(s, 1, X);
            ADD_FAILURE() << "a value: " << s.Eval.EvalResult;
        } catch (const EvaluationError& e) {
            english = e.Message(true);
        }
        EXPECT_EQ(english, CutReason("Unconf-I-I", count, needed));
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
