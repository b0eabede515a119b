#include "app/analysis/leastsquares.h"
#include "app/analysis/theorcurves.h"
#include "app/plot/extents.h"
#include "app/plot/linecalc.h"
#include "app/plot/pairwells.h"
#include "app/plot/plotkinds.h"
#include "app/plot/sums.h"
#include "app/plot/typecurve.h"
#include "app/report/reportplan.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/images.h"
#include "core/solutions/theoretical.h"
#include "core/text/numbertext.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace quelmora {
namespace {

namespace fs = std::filesystem;
using linecalc::CalcLineParams;

constexpr double c1 = 0.183233899719857;
constexpr double c2 = 0.366467799439714;
constexpr double Pi = 3.14159265358979;

// One pumping well of 1000 m3/day, wells at 10, 20 and 40 m, four times, one rate step; the
// wells lie 15 m (pumping) and 25, 30, 35 m (observation) from the first boundary of a strip
// 400 m wide.
Session LineFixture(int wells = 3)
{
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = static_cast<int16_t>(wells);
    d.TimeCount = 4;
    d.PumpNames.Redim(1);
    d.PumpNames(1) = "PW";
    d.ObsNames.Redim(wells);
    d.ObsNamesShown.Redim(wells);
    for (int o = 1; o <= wells; ++o)
        d.ObsNames(o) = d.ObsNamesShown(o) = "OW-" + std::to_string(o);
    d.Times.Redim(4);
    d.TimesShown.Redim(4);
    const float times[] = { 0.01f, 0.1f, 1.0f, 10.0f };
    for (int j = 1; j <= 4; ++j)
        d.Times(j) = d.TimesShown(j) = times[j - 1];
    d.Drawdowns.Redim(wells, 4);
    d.PointFlags.Redim(wells, 4);
    d.EndDrawdowns.Redim(wells);
    d.Rates.Redim(1);
    d.Rates(1) = 1000.0f;
    d.PumpStartTimes.Redim(1);
    d.RateStepCounts.Redim(1);
    d.RateStepCounts(1) = 1;
    d.RateStepRates.Redim(1, 1);
    d.RateStepRates(1, 1) = 1000.0f;
    d.RateStepEnds.Redim(1, 1);
    d.RateStepEnds(1, 1) = 100.0f;
    d.Distances.Redim(1, wells);
    d.VerticalOffsets.Redim(1, wells);
    d.ObsBoundDist.Redim(wells);
    d.ObsBoundDist2.Redim(wells);
    for (int o = 1; o <= wells; ++o) {
        d.Distances(1, o) = 10.0f * static_cast<float>(1 << (o - 1));
        d.ObsBoundDist(o) = 20.0f + 5.0f * o;
        d.ObsBoundDist2(o) = 50.0f;
    }
    d.PumpBoundDist.Redim(1);
    d.PumpBoundDist(1) = 15.0f;
    d.PumpBoundDist2.Redim(1);
    d.PumpBoundDist2(1) = 60.0f;
    d.PumpScreenLength.Redim(1);
    d.PumpScreenLength(1) = 2.0f;
    d.WellRadii.Redim(1 + wells);
    d.StripWidth = 400.0f;
    d.PumpDuration = 1.0f;
    d.WellCountKind = "Single";
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = "s - lg(t)";
    return s;
}

struct Outputs
{
    float T, a, a2, Tsum;
};
Outputs Read(const Session& s)
{
    return { s.Params.Transmissivity, s.Params.Diffusivity, s.Params.Diffusivity2,
        s.Params.TransmissivitySum };
}
// Marks that tell an untouched output from a computed one.
void Mark(Session& s)
{
    s.Params.Transmissivity = -1.0f;
    s.Params.Diffusivity = -2.0f;
    s.Params.Diffusivity2 = -3.0f;
    s.Params.TransmissivitySum = -4.0f;
}

TEST(CalcLineParams, ReferenceLines)
{
    Session s = LineFixture();
    CalcLineParams(s, 1, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity, 183.2339f, 1e-3);
    EXPECT_NEAR(std::log10(s.Params.Diffusivity), 3.64862, 1e-5);
    CalcLineParams(s, 1, 1.0f, 36.0f); // lg a = 37.6486
    EXPECT_EQ(s.Params.Diffusivity, 0.0f);

    // "s - 1 / d": a = (k / b)^2 / (pi t_j).
    s.Analysis.PlotName = "s - 1 / d";
    s.Test.Times(3) = 1.0f;
    CalcLineParams(s, 3, 2.0f, -1.0f);
    EXPECT_NEAR(s.Params.Diffusivity, 4.0 / Pi, 1e-5);
    EXPECT_NEAR(s.Params.Transmissivity, 1000.0 / (4.0 * Pi * 2.0), 1e-3);

    // A recovery of several wells with delayed starts: the three-digit 0.183, no rate factor.
    s.Analysis.PlotName = "s - lg(t')";
    s.Test.WellCountKind = "Multi";
    s.Test.RateDelay = true;
    s.Test.Treatment = 1;
    CalcLineParams(s, 1, 2.0f, 1.0f);
    EXPECT_EQ(s.Params.Transmissivity, static_cast<float>(0.183 / 2.0f));
}

// lg a converts up to 37 inclusive and gives 0 only above it: among the intercepts next to the
// one that makes lg a = 37 on "s - lg(t)" (lg a = b + 2 lg 10 - lg 2.2458...), one gives exactly
// 1E37 and every larger one 0.
TEST(CalcLineParams, DiffusivityConvertsUpToLgThirtySeven)
{
    Session s = LineFixture();
    const float nearest = static_cast<float>(37.0 - 2.0 + std::log10(2.24583793426754));
    bool exact = false;
    float b = nearest;
    for (int step = 0; step < 64; ++step)
        b = std::nextafter(b, 0.0f);
    for (int step = 0; step < 128; ++step, b = std::nextafter(b, 100.0f)) {
        s.Params.Diffusivity = -2.0f;
        CalcLineParams(s, 1, 1.0f, b);
        const float a = s.Params.Diffusivity;
        if (a == static_cast<float>(1e37))
            exact = true;
        else if (exact)
            EXPECT_EQ(a, 0.0f) << "b = " << b;
        else
            EXPECT_NE(a, 0.0f) << "b = " << b;
    }
    EXPECT_TRUE(exact);
}

// "(s / Q) - lg(r)" at a time before any pumping well has started: the rate sum is 0, so no
// diffusivity follows, but the transmissivity c2 / k is still stored.
TEST(CalcLineParams, DistancePerRateBeforeAnyWellStarts)
{
    Session s = LineFixture();
    TestData& d = s.Test;
    d.RateStepCounts(1) = 2;
    d.RateStepRates.Redim(1, 2);
    d.RateStepEnds.Redim(1, 2);
    d.RateStepRates(1, 1) = 0.0f;
    d.RateStepEnds(1, 1) = 0.5f;
    d.RateStepRates(1, 2) = 1000.0f;
    d.RateStepEnds(1, 2) = 100.0f;
    s.Analysis.PlotName = "(s / Q) - lg(r)";
    Mark(s);
    CalcLineParams(s, 2, 0.5f, 1.5f); // t = 0.1 day, before the step of 1000 m3/day
    const Outputs o = Read(s);
    EXPECT_NEAR(o.T, c2 / 0.5, 1e-6);
    EXPECT_EQ(o.a, -2.0f);
    EXPECT_EQ(o.Tsum, -4.0f);
}

// The scheme-independent kinds and the Theis family: one row per case, the outputs it sets
// (NaN: unchanged) with k = 0.5, b = 1.5 on well or time index 2 (r = 20 m, t = 0.1 day).
struct KindCase
{
    const char* plot;
    const char* scheme;
    int treatment;
    const char* wells;
    double T, lgA, Tsum;
    float tp = 1.0f; // pumping duration, days
};

TEST(CalcLineParams, RowsOfThePlotKinds)
{
    const double k = 0.5, b = 1.5, kb = 3.0, lgr = std::log10(20.0);
    const double lgGs = std::log10(2.245838), G = 2.24583793426754;
    const double lgtj = std::log10(0.1), tp = 1.0, teq = tp * 0.1 / (tp + 0.1);
    const double none = std::nan("");
    const KindCase cases[] = {
        { "s - lg(t)", "Theis", 0, "Single", c1 * 1000 / k, kb + 2 * lgr - lgGs, none },
        { "(s0 - s) - lg(t'')", "Theis", 0, "Single", c1 * 1000 / k, kb + 2 * lgr - lgGs, none },
        { "s - lg(t' / r ^ 2)", "Leaky", 0, "Single", c1 * 1000 / k, kb - lgGs, none },
        { "(s / Q) - lg(t' / r ^ 2)", "Theis", 0, "Single", c1 / k, kb - lgGs, none },
        { "s - lg(t / r')", "Theis-II", 0, "Single", c2 * 1000 / k, kb - lgGs, none },
        { "s* - lg(t)", "Unconf", 0, "Single", c2 * 1000 / k, kb + 2 * lgr - lgGs, none },
        { "s* - lg(r)", "Unconf", 0, "Single", 2 * c2 * 1000 / k, 2 * kb - std::log10(G * 0.1),
            none },
        { "s* - lg(t')", "Unconf", 1, "Single", c2 * 1000 / k, none, none },
        { "s* - lg(t')", "Unconf", 3, "Single", none, none, none },
        { "s - lg(t')", "Theis", 2, "Single", c1 * 1000 / k, kb + 2 * lgr - lgGs, none },
        { "s - lg(t')", "Theis", 1, "Single", c1 * 1000 / k,
            (1.0 / k) + 2 * lgr - lgGs - std::log10(tp), 1000.0 },
        // A pumping duration other than 1 day, so that its logarithm counts.
        { "s - lg(t')", "Theis", 1, "Single", c1 * 1000 / k,
            (1.0 / k) + 2 * lgr - lgGs - std::log10(2.5), 1000.0, 2.5f },
        { "s - lg(t')", "Theis", 3, "Single", none, none, none },
        { "s - lg(t')", "Theis-II", 1, "Single", c2 * 1000 / k, none, none },
        { "s - lg(t')", "HeteroLine", 2, "Single", none, none, none },
        { "s - lg(r)", "Theis", 0, "Single", c2 * 1000 / k, 2 * kb - std::log10(G * 0.1), none },
        { "s - lg(r)", "Theis", 2, "Single", none, 2 * kb - std::log10(G * teq), none },
        { "s - lg(r')", "Theis", 0, "Single", c2 * 1000 / k, 2 * kb - std::log10(G * 0.1), none },
        { "s - lg(r')", "Theis", 1, "Single", c2 * 1000 / k, none, none },
        { "s - lg(r')", "Theis-II", 0, "Single", c2 * 1000 / k, kb - lgtj - lgGs, none },
        { "s - lg(r')", "Theis-I", 0, "Multi", c2 / k, none, none },
        { "s - lg(r')", "Theis-II-II", 0, "Single", 82 * c1 * 1000 / k, none, none },
        { "(s / Q) - lg(r)", "Theis", 0, "Single", c2 / k, 2 * kb + 1 - lgGs, none },
        { "s - lg(t - t0)", "Theis", 4, "Single", -c1 * 0 / k, none, none },
        { "Q - t", "Theis", 0, "Single", none, none, none },
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::string(c.plot) + " " + c.scheme + " " + std::to_string(c.treatment));
        Session s = LineFixture();
        s.Test.Treatment = static_cast<uint8_t>(c.treatment);
        s.Test.WellCountKind = c.wells;
        s.Test.EndDrawdowns(2) = 1.0f;
        s.Test.RateStepCounts(1) = 1;
        s.Test.PumpDuration = c.tp;
        s.Analysis.PlotName = c.plot;
        s.Analysis.SchemeKey = c.scheme;
        Mark(s);
        CalcLineParams(s, 2, static_cast<float>(k), static_cast<float>(b));
        const Outputs o = Read(s);
        if (std::isnan(c.T))
            EXPECT_EQ(o.T, -1.0f);
        else
            EXPECT_NEAR(o.T, c.T, 1e-4 * std::fabs(c.T) + 1e-6);
        if (std::isnan(c.lgA))
            EXPECT_EQ(o.a, -2.0f);
        else
            EXPECT_NEAR(std::log10(o.a), c.lgA, 2e-5);
        if (std::isnan(c.Tsum))
            EXPECT_EQ(o.Tsum, -4.0f);
        else
            EXPECT_NEAR(o.Tsum, c.Tsum, 1e-3 * c.Tsum);
        EXPECT_EQ(o.a2, -3.0f);
    }
}

TEST(CalcLineParams, BoundedRowsOnTheTimeAndDifferencePlots)
{
    // Between two no-flow sides: the sum of lg(d2 / d1) over every image, 0.369958515507418
    // (tools/refvalues/cut_strip_series_values.py), which 20 reflections cut by 7E-4.
    Session s = LineFixture();
    s.Test.ReflectionCount = 20;
    s.Analysis.SchemeKey = "Theis-II-II";
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    CalcLineParams(s, 0, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity, 2.0 * c1 * 1000.0 / 2.0 * 0.369958515507418, 2e-5);

    // A right-angle wedge of two no-flow sides: three images.
    s.Test.WedgeAngle = 90.0f;
    s.Analysis.SchemeKey = "Theis-II^II";
    s.Analysis.PlotName = "s - lg(t)";
    CalcLineParams(s, 1, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity, 4 * c1 * 1000.0, 1e-3);
    s.Analysis.PlotName = "(s1 - s2) - lg(t)";
    const double wedge = sums::WedgeEquivDistanceB(s, 2) / sums::WedgeEquivDistanceB(s, 1);
    CalcLineParams(s, 0, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity / (1000.0 / 2.0 * std::log10(wedge)), 8 * c1, 1e-5);

    // "Leaky" without a leakage factor changes nothing, not even a marked diffusivity.
    s.Analysis.SchemeKey = "Leaky";
    s.Params.LeakageFactor = 0.0f;
    for (const char* plot : { "s - lg(t)", "(s1 - s2) - lg(t)" }) {
        s.Analysis.PlotName = plot;
        Mark(s);
        CalcLineParams(s, 1, 1.0f, 2.0f);
        EXPECT_EQ(Read(s).T, -1.0f);
        EXPECT_EQ(Read(s).a, -2.0f);
    }
    s.Params.LeakageFactor = 100.0f;
    s.Analysis.PlotName = "s - lg(t)";
    CalcLineParams(s, 1, 1.0f, 2.0f);
    EXPECT_NEAR(
        s.Params.Transmissivity, 1000.0 / (2 * Pi * 2.0) * funcspec::BesselK0(10.0 / 100.0), 1e-2);
}

// Each bounded scheme on "s - lg(t)" reads the horizontal line's intercept through its own
// steady image sum: one row per scheme, its expected T (b = 2, well 2) from that sum.
TEST(CalcLineParams, SteadyRowsOfTheBoundedSchemes)
{
    using Sum = double (*)(const Session&);
    struct Case
    {
        const char* scheme;
        int variant;
        Sum T;
    };
    const double b = 2.0;
    const Case cases[] = {
        { "Theis-I", 0,
            [](const Session& s) {
                return c2 * 1000.0 / 2.0
                    * std::log10(schema::ImageDistance(s, 1, 2) / s.Test.Distances(1, 2));
            } },
        { "Theis-I-I", 0,
            [](const Session& s) { return c2 * 500.0 * std::log10(sums::StripImageRatio(s, 2)); } },
        { "Theis-I-I", 1,
            [](const Session& s) {
                return c1 * 500.0 * std::log10(sums::StripCoshRatio(s, 1, 2));
            } },
        { "Theis-I-II", 0,
            [](const Session& s) { return c2 * 500.0 * std::log10(sums::StripMixedSum(s, 2)); } },
        { "Theis-I-II", 1,
            [](const Session& s) {
                return c1 * 500.0 * std::log10(sums::MixedStripCoshRatio(s, 1, 2));
            } },
        { "Theis-I^I", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::WedgeEquivDistanceA(s, 2));
            } },
        { "Theis-I^II", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::WedgeEquivDistanceC(s, 2));
            } },
        { "Theis-I-I-I", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::CrossEquivDistanceA(s, 2));
            } },
        { "Theis-I-I-II", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::CrossEquivDistanceB(s, 2));
            } },
        { "Theis-II-II-I", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::CrossEquivDistanceC(s, 2));
            } },
        { "Theis-I-II-I", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::CrossEquivDistanceD(s, 2));
            } },
        { "Theis-I-II-II", 0,
            [](const Session& s) {
                return c2 * 500.0 * std::log10(sums::CrossEquivDistanceE(s, 2));
            } },
        { "Point", 0, [](const Session&) { return 1000.0 / (4 * Pi * 2.0 * 20.0); } },
        { "Leaky-I", 0,
            [](const Session& s) {
                const float B = s.Params.LeakageFactor;
                return 1000.0 / (2 * Pi * 2.0)
                    * (funcspec::BesselK0(20.0f / B)
                        - funcspec::BesselK0(schema::ImageDistance(s, 1, 2) / B));
            } },
        { "Leaky-II-II", 0,
            [](const Session& s) { return 1000.0 / (4 * Pi) * sums::LeakyStripSum(s, 2); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + std::to_string(c.variant));
        Session s = LineFixture();
        s.Test.WedgeAngle = 90.0f;
        s.Test.ReflectionCount = 8;
        s.Params.LeakageFactor = 50.0f;
        s.Flags.Isotropic = true;
        s.Analysis.SchemeKey = c.scheme;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        Mark(s);
        CalcLineParams(s, 2, 1.0f, static_cast<float>(b));
        const double expected = c.T(s);
        ASSERT_TRUE(std::isfinite(expected) && expected != 0.0);
        EXPECT_NEAR(s.Params.Transmissivity, expected, 2e-5 * std::fabs(expected));
        EXPECT_EQ(s.Params.Diffusivity, -2.0f); // the steady rows give no a
    }

    // The pair plots read the pair as the plot window shows it, exchanged when inverted.
    Session s = LineFixture();
    s.Analysis.PlotName = "(s1* - s2*) - lg(t)";
    CalcLineParams(s, 0, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity, 2 * c2 * 500.0 * std::log10(2.0), 1e-3);
    CalcLineParams(s, 0, 1.0f, 2.0f, true);
    EXPECT_NEAR(s.Params.Transmissivity, -2 * c2 * 500.0 * std::log10(2.0), 1e-3);
}

// The steady point-sink rows in a strip 100 m wide (the pumping well 30 m, both observation wells
// 60 m from the first boundary, 50 m and 200 m from the pumping well, 20 reflections): k from the
// whole image sum (tools/refvalues/steady_layer_values.py), where the sum the count cuts gives it
// 6.5 % high on one well and 17 times the value on the pair. Between two no-flow sides there is
// no steady sum: both rows are refused with the reason, in both languages, and change nothing.
TEST(CalcLineParams, SteadyPointSinkRowsInAStrip)
{
    const double near = 7.526073435546354e-3; // 50 m away, two constant-head sides
    const double far = 3.0423024143119172e-5; // 200 m away
    const struct
    {
        const char* plot;
        const char* scheme;
        double sum;
    } cases[] = {
        { "s - lg(t)", "Point-I-I", near },
        { "(s1 - s2) - lg(t)", "Point-I-I", near - far },
        { "s - lg(t)", "Point-II-II", 0.0 },
        { "(s1 - s2) - lg(t)", "Point-II-II", 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " on " + c.plot);
        Session s = LineFixture(2);
        s.Test.StripWidth = 100.0f;
        s.Test.PumpBoundDist(1) = 30.0f;
        s.Test.ObsBoundDist(1) = s.Test.ObsBoundDist(2) = 60.0f;
        s.Test.Distances(1, 1) = 50.0f;
        s.Test.Distances(1, 2) = 200.0f;
        s.Test.ReflectionCount = 20;
        s.Flags.Isotropic = true;
        s.Analysis.SchemeKey = c.scheme;
        s.Analysis.BoundaryPosition = "LR";
        s.Analysis.PlotName = c.plot;
        Mark(s);
        const linecalc::LineRefusal refusal = CalcLineParams(s, 1, 1.0f, 2.0f).Refusal;
        if (c.sum != 0.0) {
            EXPECT_TRUE(refusal.Empty()) << refusal.English;
            const double k = 1000.0 / (4 * Pi * 2.0) * c.sum;
            EXPECT_NEAR(s.Params.Transmissivity, k, 2e-5 * k);
            continue;
        }
        EXPECT_EQ(refusal.English,
            "Point-II-II: between two no-flow boundaries the image sum of a point sink has no "
            "steady value (it grows with every reflection)");
        EXPECT_EQ(refusal.Russian,
            "Point-II-II: между двумя непроницаемыми границами сумма отражений точечного стока не "
            "имеет установившегося значения (растет с каждым отражением)");
        EXPECT_EQ(s.Params.Transmissivity, -1.0f);
    }
}

TEST(CalcLineParams, FaultsLeaveEveryOutputUnchanged)
{
    // A zero distance (lg of 0), a zero image product and a zero equivalent time.
    struct Case
    {
        const char* plot;
        const char* scheme;
        int treatment;
    } cases[] = {
        { "s - lg(t)", "Theis", 0 },
        { "s - lg(t)", "Theis-I", 0 },
        { "(s0 - s) - lg(t'')", "Theis", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        Session s = LineFixture();
        s.Test.Distances(1, 1) = 0.0f;
        s.Test.PumpBoundDist(1) = 0.0f;
        s.Analysis.PlotName = c.plot;
        s.Analysis.SchemeKey = c.scheme;
        Mark(s);
        CalcLineParams(s, 1, 1.0f, 2.0f);
        EXPECT_EQ(Read(s).T, -1.0f);
        EXPECT_EQ(Read(s).a, -2.0f);
    }

    // 4N + 2 with the largest reflection count does not wrap.
    Session s = LineFixture();
    s.Test.ReflectionCount = 9999;
    s.Analysis.SchemeKey = "Theis-II-II";
    s.Analysis.PlotName = "s - lg(r')";
    CalcLineParams(s, 2, 1.0f, 2.0f);
    EXPECT_NEAR(s.Params.Transmissivity, 39998.0 * c1 * 1000.0, 1.0);
}

TEST(CalcLineParams, DiffusivityIsConvertedWheneverALogarithmWasStored)
{
    // Scheme-independent rows store lg a for "Point..." and "HeteroLine" too, and it is converted:
    // "HeteroLine" takes Diffusivity as its first zone's a in m2/day, so 445.27 here, never the
    // logarithm 2.64862. The spherical rows store a itself.
    struct Case
    {
        const char* plot;
        const char* scheme;
        double a;
    } cases[] = {
        { "s - lg(t' / r ^ 2)", "Point", std::pow(10.0, 3.0 - std::log10(2.245838)) },
        { "s - lg(t' / r ^ 2)", "HeteroLine", std::pow(10.0, 3.0 - std::log10(2.245838)) },
        { "ds - d / t ^ 0.5", "Point", 9.0 / Pi },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        Session s = LineFixture();
        s.Analysis.PlotName = c.plot;
        s.Analysis.SchemeKey = c.scheme;
        CalcLineParams(s, 1, 1.0f, 3.0f);
        EXPECT_NEAR(s.Params.Diffusivity, c.a, 1e-4 * c.a);
    }
    // "HeteroLine" keeps its second zone apart.
    Session s = LineFixture();
    s.Analysis.SchemeKey = "HeteroLine";
    s.Analysis.PlotName = "s - lg(t / r ^ 2)";
    Mark(s);
    CalcLineParams(s, 1, 1.0f, 3.0f);
    EXPECT_EQ(s.Params.Transmissivity, -1.0f);
    EXPECT_NEAR(s.Params.TransmissivitySum, c1 * 1000.0, 1e-3);
    EXPECT_NEAR(s.Params.Diffusivity2, std::pow(10.0, 3.0 - std::log10(2.245838)), 0.1);
    s.Analysis.SchemeVariant = 0;
    s.Analysis.PlotName = "s - lg(t)";
    Mark(s);
    CalcLineParams(s, 1, 1.0f, 3.0f);
    EXPECT_EQ(s.Params.Diffusivity2, -3.0f);
    EXPECT_NEAR(s.Params.TransmissivitySum, c1 * 1000.0, 1e-3);
}

class SlugLine : public ::testing::Test
{
protected:
    // A folder of the test's own: the suite runs again, at the same time, under a decimal comma.
    quelmora::testing::TempFolder m_folder;
    fs::path m_dir = fs::path(m_folder.path()).parent_path();
};

TEST_F(SlugLine, SolutionsAndTheirFile)
{
    Session s = LineFixture();
    s.Folders.TestFolder = m_dir.string() + "/";
    s.Analysis.PlotName = "lg(s0 / s) - t";
    s.Test.WellRadii(1) = 0.05f;
    s.Params.CasingRadius = 0.1f;
    const double ln10 = std::log(10.0), rc2 = 0.01, L = 2.0, rw = 0.05;
    struct Case
    {
        const char* file;
        double K;
    } cases[] = {
        { "3, 1\r\n", ln10 * rc2 * std::log(40.0) / (2 * L) }, // x = 40 halved, F = ln 40
        { "1, 10\r\n", ln10 * rc2 * std::log(4.0 + std::sqrt(17.0)) / (2 * L) }, // x = 4
        { "2, .5\r\n", ln10 * Pi * rc2 / (4 * 0.5 * rw) },
        { "4, 2\r\n", 2 * Pi * ln10 * rc2 / (11 * 2 * rw) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(m_dir / "slugline.opn") << c.file;
        CalcLineParams(s, 1, 1.0f, 0.0f);
        EXPECT_NEAR(s.Params.Transmissivity, c.K, 1e-6);
    }
    // A missing file, an index outside 0..4 or a bad item: Bouwer-Rice with factor 1.
    for (const char* text : { "", "7, 2", "x" }) {
        const linecalc::SlugLineChoice choice = linecalc::ParseSlugLine(text);
        EXPECT_EQ(choice.Index, 0) << text;
        EXPECT_EQ(choice.Factor, 1.0f) << text;
    }
    EXPECT_EQ(linecalc::ParseSlugLine("2").Index, 2);
    EXPECT_EQ(linecalc::ParseSlugLine("2").Factor, 1.0f);
    fs::remove(m_dir / "slugline.opn");
    EXPECT_EQ(linecalc::ReadSlugLine(s.Folders.TestFolder).Index, 0);
}

// A line reports the values it derives and no other: the slug-test line gives k alone, and the a
// a line before it derived is not reported as its own.
TEST_F(SlugLine, ALineReportsOnlyWhatItDerives)
{
    Session s = LineFixture();
    s.Folders.TestFolder = m_dir.string() + "/";
    s.Test.WellRadii(1) = 0.05f;
    s.Params.CasingRadius = 0.1f;
    std::ofstream(m_dir / "slugline.opn") << "3, 1\r\n";
    const struct
    {
        const char* plot;
        bool T, a;
    } rows[] = { { "s - lg(t)", true, true }, { "lg(s0 / s) - t", true, false },
        { "s - lg(t)", true, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plot);
        s.Analysis.PlotName = row.plot;
        const float before = s.Params.Diffusivity;
        const plot::DerivedValues derived = CalcLineParams(s, 1, 1.0f, 2.0f).Derived;
        EXPECT_EQ(derived.Transmissivity, row.T);
        EXPECT_EQ(derived.Diffusivity, row.a);
        EXPECT_FALSE(derived.TransmissivitySum);
        EXPECT_FALSE(derived.Diffusivity2);
        if (!row.a) {
            EXPECT_EQ(s.Params.Diffusivity, before);
        }
    }
    fs::remove(m_dir / "slugline.opn");
}

TEST_F(SlugLine, WrittenInPrintZonesAndReadBack)
{
    const std::string folder = m_dir.string() + "/";
    linecalc::WriteSlugLine(folder, { 1, 0.5f });
    std::ifstream in(m_dir / "slugline.opn", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, " 1             .5 \r\n");
    EXPECT_EQ(bytes.size(), 20u);
    linecalc::WriteSlugLine(folder, { 4, 2.25f });
    const linecalc::SlugLineChoice back = linecalc::ReadSlugLine(folder);
    EXPECT_EQ(back.Index, 4);
    EXPECT_EQ(back.Factor, 2.25f);
}

TEST(LineSums, StepRatesImageDistancesAndWedgeProducts)
{
    // Two wells at 10 and 100 m; well 1 runs 100 until day 1, then 300.
    Session s = LineFixture(1);
    TestData& d = s.Test;
    d.PumpCount = 2;
    d.Rates.Redim(2);
    d.Rates(1) = 100.0f;
    d.Rates(2) = 100.0f;
    d.Distances.Redim(2, 1);
    d.Distances(1, 1) = 10.0f;
    d.Distances(2, 1) = 100.0f;
    d.RateStepCounts.Redim(2);
    d.RateStepRates.Redim(2, 2);
    d.RateStepEnds.Redim(2, 2);
    d.RateStepCounts(1) = 2;
    d.RateStepRates(1, 1) = 100.0f;
    d.RateStepEnds(1, 1) = 1.0f;
    d.RateStepRates(1, 2) = 300.0f;
    d.RateStepEnds(1, 2) = 10.0f;
    d.RateStepCounts(2) = 1;
    d.RateStepRates(2, 1) = 100.0f;
    d.RateStepEnds(2, 1) = 10.0f;
    d.SelectedStepTime = 1.0f; // step 1 of both: (100 + 200) / 200
    EXPECT_NEAR(sums::StepRateLgDistance(s, 1), 1.5f, 1e-6);
    d.SelectedStepTime = 2.0f; // (300 + 200) / 400
    EXPECT_NEAR(sums::StepRateLgDistance(s, 1), 1.25f, 1e-6);
    EXPECT_EQ(sums::LastStepRateSum(s), 100.0f); // the step before the last; 0 for one step

    // One well of 100 m3/day at r = 10 m with its image at 40 m.
    Session e = LineFixture(1);
    e.Test.Rates(1) = 100.0f;
    e.Test.PumpBoundDist(1) = 15.0f;
    e.Test.ObsBoundDist(1) = 25.0f;
    EXPECT_NEAR(schema::ImageDistance(e, 1, 1), 40.0f, 1e-5);
    EXPECT_NEAR(sums::EquivDistanceImage(e, 1), 400.0f, 1e-2);

    // A right-angle wedge has three images.
    e.Test.WedgeAngle = 90.0f;
    e.Test.PumpBoundDist2.Redim(1);
    e.Test.PumpBoundDist2(1) = 20.0f;
    e.Test.ObsBoundDist2(1) = 28.0f;
    const double r = e.Test.Distances(1, 1);
    const double w1 = schema::WedgeImageDistance(e, 1, 1, 1);
    const double w2 = schema::WedgeImageDistance(e, 1, 1, 2);
    const double w3 = schema::WedgeImageDistance(e, 1, 1, 3);
    EXPECT_NEAR(sums::WedgeEquivDistanceA(e, 1), (w1 / r) * (w3 / w2), 1e-12);
    EXPECT_NEAR(sums::WedgeEquivDistanceB(e, 1), std::pow(r * w1 * w2 * w3, 0.25), 1e-9);
    EXPECT_NEAR(sums::WedgeEquivDistanceC(e, 1), (w2 * w3) / (r * w1), 1e-12);
}

TEST(LineSums, StripClosedFormsAgreeWithTheImageProducts)
{
    // Between two constant heads, W = 100 m, both wells 50 m from a boundary and 10 m apart: the
    // image product converges as 1 / N.
    Session s = LineFixture(1);
    s.Test.StripWidth = 100.0f;
    s.Test.PumpBoundDist(1) = 50.0f;
    s.Test.ObsBoundDist(1) = 50.0f;
    s.Test.ReflectionCount = 2000;
    for (const char* key : { "Theis-I-I", "Theis-I-II" }) {
        SCOPED_TRACE(key);
        s.Analysis.SchemeKey = key;
        float T[2];
        for (int variant : { 0, 1 }) {
            s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
            CalcLineParams(s, 1, 1.0f, 2.0f);
            T[variant] = s.Params.Transmissivity;
        }
        EXPECT_NEAR(T[0], T[1], 1e-3 * T[1]);
    }
    // One pumping well: the rate-weighted cosh sum is the rate times lg of the ratio.
    EXPECT_NEAR(sums::StripCoshLgSum(s, 1),
        1000.0 * std::log10(static_cast<float>(sums::StripCoshRatio(s, 1, 1))), 1e-3);
    // Far-away images of a leaky strip add nothing; a series for another key is 0.
    s.Analysis.SchemeKey = "Leaky-I-I";
    s.Analysis.SchemeVariant = 0;
    s.Params.LeakageFactor = 1.0f;
    EXPECT_NEAR(sums::LeakyStripSum(s, 1), funcspec::BesselK0(10.0), 1e-15);
    s.Analysis.SchemeKey = "Leaky";
    s.Analysis.SchemeVariant = 1;
    EXPECT_EQ(sums::LeakyStripSum(s, 1), 0.0);
}

// The Fourier series of a steady leaky strip and its K0 image sum are two forms of one drawdown.
// Reference: the image sums to 30 digits (tools/refvalues/leaky_strip_values.py); between two
// constant heads the series carries the factor 2 (4 would give 0.500881677191443).
TEST(LineSums, LeakyStripSeriesAgreeWithTheImageSums)
{
    struct Case
    {
        const char* key;
        double reference;
    } cases[] = {
        { "Leaky-I-I", 0.250440838595721 },
        { "Leaky-II-II", 0.642434754748129 },
        { "Leaky-I-II", 0.353933010749405 },
    };
    for (const auto& [key, reference] : cases) {
        SCOPED_TRACE(key);
        Session s = LineFixture(1);
        s.Test.StripWidth = 100.0f;
        s.Test.PumpBoundDist(1) = 30.0f;
        s.Test.ObsBoundDist(1) = 60.0f;
        s.Test.Distances(1, 1) = 50.0f; // 40 m apart along the boundaries
        s.Test.ReflectionCount = 40;
        s.Params.LeakageFactor = 50.0f;
        s.Analysis.SchemeKey = key;
        const double images = sums::LeakyStripSum(s, 1);
        s.Analysis.SchemeVariant = 1;
        const double series = sums::LeakyStripSum(s, 1);
        EXPECT_NEAR(series, images, 1e-4 * std::fabs(images));
        // The series converges to double precision in 40 terms; K0 holds 5e-7.
        EXPECT_NEAR(series, reference, 1e-12);
        EXPECT_NEAR(images, reference, 2e-6 * reference);
    }
}

// The steady image products of the strip and of the strip closed by a third boundary, each taken
// from its image distances in the order of its rule. Reference: the same products in 40 digits
// (tools/refvalues/strip_products_values.py); every distance of this fixture is a whole number,
// so the products hold to double precision, and the rate-weighted sum to the single precision
// its products are rounded to. The products are carried on past the 8 reflections, which leave
// out up to a third of them: the rows hold the whole products.
TEST(LineSums, StripAndCrossProductsFromTheImageDistances)
{
    Session s;
    TestData& t = s.Test;
    t.PumpCount = 2;
    t.ObsCount = 1;
    t.StripWidth = 100.0f;
    t.ReflectionCount = 8;
    t.Rates.Redim(2);
    t.Distances.Redim(2, 1);
    t.PumpBoundDist.Redim(2);
    t.PumpBoundDist2.Redim(2);
    t.ObsBoundDist.Redim(1);
    t.ObsBoundDist2.Redim(1);
    t.ObsBoundDist(1) = 60.0f;
    t.ObsBoundDist2(1) = 60.0f;
    // Well 1: 30 m and 20 m from the first and third boundaries, 40 m along them from the point.
    t.Rates(1) = 100.0f;
    t.PumpBoundDist(1) = 30.0f;
    t.PumpBoundDist2(1) = 20.0f;
    t.Distances(1, 1) = 50.0f;
    // Well 2: 80 m from the first boundary, 21 m along it.
    t.Rates(2) = 300.0f;
    t.PumpBoundDist(2) = 80.0f;
    t.Distances(2, 1) = 29.0f;

    using Product = double (*)(const Session&, int);
    const struct
    {
        const char* name;
        Product value;
        double reference;
    } cases[] = {
        { "StripImageRatio", sums::StripImageRatio, 1.4742838165006011 },
        { "CrossEquivDistanceA", sums::CrossEquivDistanceA, 1.3063884673346441 },
        { "CrossEquivDistanceB", sums::CrossEquivDistanceB, 1.6637568578893552 },
        { "CrossEquivDistanceC", sums::CrossEquivDistanceC, 3.2837620858801719 },
        { "CrossEquivDistanceD", sums::CrossEquivDistanceD, 1.4821326004125165 },
        { "CrossEquivDistanceE", sums::CrossEquivDistanceE, 3.4777382571014067 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value(s, 1), c.reference, 1e-13 * c.reference) << c.name;
    EXPECT_NEAR(sums::StripLgSum(s, 1), 101.79904815378362, 5e-5);
}

// A strip 1000 m wide between two constant heads (or a constant head and a no-flow side), every
// well halfway across it, the observation wells 10, 30 and 100 m along it from the pumping well,
// and a count of 5 reflections: far too few for the steady image products (which converge as
// 1 / N) and, at a = 1.5E6 m2/day, for the image sums of the last times of the test.
Session CutStripFixture(const char* scheme, const char* wells)
{
    Session s = LineFixture(3);
    TestData& d = s.Test;
    const float times[] = { 0.0006944444f, 0.001388889f, 0.003472222f, 0.006944444f, 0.01388889f,
        0.03125f, 0.0625f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f };
    d.TimeCount = 12;
    d.Times.Redim(12);
    d.TimesShown.Redim(12);
    for (int j = 1; j <= 12; ++j)
        d.Times(j) = d.TimesShown(j) = times[j - 1];
    d.Drawdowns.Redim(3, 12);
    d.PointFlags.Redim(3, 12);
    for (int o = 1; o <= 3; ++o)
        for (int j = 1; j <= 12; ++j) {
            d.Drawdowns(o, j) = 0.1f * static_cast<float>(j) / static_cast<float>(o);
            d.PointFlags(o, j) = 1;
        }
    d.Rates(1) = 500.0f;
    d.RateStepRates(1, 1) = 500.0f;
    d.StripWidth = 1000.0f;
    d.PumpBoundDist(1) = 500.0f;
    const float r[] = { 10.0f, 30.0f, 100.0f };
    for (int o = 1; o <= 3; ++o) {
        d.Distances(1, o) = r[o - 1];
        d.ObsBoundDist(o) = 500.0f;
    }
    d.ReflectionCount = 5;
    d.WellCountKind = wells;
    s.Analysis.SchemeKey = scheme;
    s.Params.Transmissivity = 200.0f;
    s.Params.Diffusivity = 1.5e6f;
    return s;
}

// Every consumer of the strip sums on one cut strip. The steady image sums are carried on to the
// whole sum: every straight-line row and every distance abscissa that reads them gives the value
// of the whole sum, whatever the count. The bisecting-line kinds, whose points
// are theoretical values the count cannot serve late in the test, leave those points off the
// plot and its window, and name them with the count that serves. Reference: lg of the whole
// products and the whole leaky sums (tools/refvalues/whole_strip_products_values.py), which the
// sums cut at 5 miss by 1 to 5 %.
TEST(CutStrip, EveryConsumerOfTheStripSums)
{
    const double wholeConstantHead[] = { 1.80391584020295, 1.32708017538596, 0.807431628954973 };
    const double wholeMixed[] = { 2.10491904832766, 1.62786922190617, 1.1058018178095 };
    const auto whole = [&](const Session& s, int o) {
        return (s.Analysis.SchemeKey == "Theis-I-I" ? wholeConstantHead : wholeMixed)[o - 1];
    };
    // The transmissivity a line gives, or NaN for a line refused or without one.
    const auto lineT = [](Session& s, const char* plot, int index, float slope, float intercept) {
        s.Analysis.PlotName = plot;
        s.Params.Transmissivity = NAN;
        CalcLineParams(s, index, slope, intercept);
        return static_cast<double>(s.Params.Transmissivity);
    };
    struct Value
    {
        const char* command;
        std::function<double(Session&)> run;
        std::function<double(const Session&)> expected;
    };
    const Value values[] = {
        { "straight line, s - lg(t), OW-1",
            [&](Session& s) { return lineT(s, "s - lg(t)", 1, 1.0f, 1.0f); },
            [&](const Session& s) { return c2 * 500.0 * whole(s, 1); } },
        { "straight line, s - lg(t), OW-3",
            [&](Session& s) { return lineT(s, "s - lg(t)", 3, 1.0f, 1.0f); },
            [&](const Session& s) { return c2 * 500.0 * whole(s, 3); } },
        { "straight line, (s1 - s2) - lg(t)",
            [&](Session& s) { return lineT(s, "(s1 - s2) - lg(t)", 1, 1.0f, 1.0f); },
            [&](const Session& s) {
                int w1 = 0, w2 = 0;
                plot::GetDifferenceWells(s.Test, false, w1, w2);
                return c2 * 500.0 * (whole(s, w1) - whole(s, w2));
            } },
        { "s - lg(r') abscissa, OW-1",
            [](Session& s) {
                s.Analysis.PlotName = "s - lg(r')";
                const auto series = plot::PlotPoints(s, plot::PlotFrame {});
                return static_cast<double>(series.at(0).Points.at(1).X);
            },
            [&](const Session& s) {
                return (s.Test.WellCountKind == "Single" ? 1.0 : 500.0) * whole(s, 1);
            } },
        { "s - lg(r') window",
            [](Session& s) {
                s.Analysis.PlotName = "s - lg(r')";
                plot::PlotFrame frame;
                plot::DataExtentX(s, frame);
                return static_cast<double>(frame.Xmax - frame.Xmin);
            },
            [&](const Session& s) {
                return (s.Test.WellCountKind == "Single" ? 1.0 : 500.0)
                    * (whole(s, 1) - whole(s, 3));
            } },
    };
    for (const char* scheme : { "Theis-I-I", "Theis-I-II" })
        for (const char* wells : { "Single", "Multi" })
            for (const Value& v : values) {
                SCOPED_TRACE(std::string(scheme) + ", " + wells + ": " + v.command);
                Session s = CutStripFixture(scheme, wells);
                const double expected = v.expected(s);
                EXPECT_NEAR(v.run(s), expected, 2e-6 * std::fabs(expected) + 1e-5);
            }

    // The horizontal line of the strips closed by a third boundary (its mirrors 110 m along the
    // strip from OW-1) and of the leaky strips (B = 2000 m, the image sums, and their Fourier
    // series, variant 1, whose whole value is the same) at OW-1; between two no-flow sides the
    // difference line, whose sum of lg(d(w2) / d(w1)) over every image the 5 reflections also cut
    // (tools/refvalues/cut_strip_series_values.py).
    const auto noFlowPair = [](const Session& s) {
        int w1 = 0, w2 = 0;
        plot::GetDifferenceWells(s.Test, false, w1, w2);
        const double lgRatio[3][3] = { { 0.0, 0.477692575438666, 1.00704906549807 },
            { -0.477692575438666, 0.0, 0.529356490059408 },
            { -1.00704906549807, -0.529356490059408, 0.0 } };
        return c2 * 500.0 * lgRatio[w1 - 1][w2 - 1];
    };
    const struct
    {
        const char* scheme;
        int variant;
        const char* plot;
        const char* wells;
        std::function<double(const Session&)> expected;
    } steady[] = {
        { "Theis-I-I-I", 0, "s - lg(t)", "Single",
            [](auto&) { return c2 * 500.0 * 1.03713622648143; } },
        { "Theis-I-I-II", 0, "s - lg(t)", "Single",
            [](auto&) { return c2 * 500.0 * 2.57069545392447; } },
        { "Theis-II-II-I", 0, "s - lg(t)", "Single",
            [](auto&) { return c2 * 500.0 * 1.04993116577; } },
        { "Theis-I-II-I", 0, "s - lg(t)", "Single",
            [](auto&) { return c2 * 500.0 * 1.04032298419242; } },
        { "Theis-I-II-II", 0, "s - lg(t)", "Single",
            [](auto&) { return c2 * 500.0 * 3.1695151124629; } },
        { "Leaky-I-I", 0, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 4.12752977805229; } },
        { "Leaky-II-II", 0, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 9.04662234365057; } },
        { "Leaky-I-II", 0, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 4.74735546092494; } },
        { "Leaky-I-I", 1, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 4.12752977805229; } },
        { "Leaky-II-II", 1, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 9.04662234365057; } },
        { "Leaky-I-II", 1, "s - lg(t)", "Single",
            [](auto&) { return 500.0 / (2.0 * Pi) * 4.74735546092494; } },
        { "Theis-II-II", 0, "(s1 - s2) - lg(t)", "Single", noFlowPair },
        { "Theis-II-II", 0, "(s1 - s2) - lg(t)", "Multi", noFlowPair },
    };
    for (const auto& c : steady) {
        SCOPED_TRACE(
            std::string(c.scheme) + " " + std::to_string(c.variant) + " " + c.plot + " " + c.wells);
        Session s = CutStripFixture(c.scheme, c.wells);
        s.Test.PumpBoundDist2(1) = 60.0f;
        s.Params.LeakageFactor = 2000.0f;
        s.Analysis.SchemeVariant = c.variant;
        // A cut that serves within the images' tolerance (1E-5 of the sum) is kept as it is.
        const double expected = c.expected(s);
        EXPECT_NEAR(lineT(s, c.plot, 1, 1.0f, 1.0f), expected, 1.2e-5 * std::fabs(expected));
    }
    // The abscissa of the distance plot between two no-flow sides, lg of the geometric mean of the
    // 2N + 1 distances: its differences between the wells are the whole sums over (2N + 1).
    for (const char* wells : { "Single", "Multi" }) {
        SCOPED_TRACE(std::string("Theis-II-II s - lg(r') window, ") + wells);
        Session s = CutStripFixture("Theis-II-II", wells);
        s.Analysis.PlotName = "s - lg(r')";
        plot::PlotFrame frame;
        plot::DataExtentX(s, frame);
        EXPECT_NEAR(frame.Xmax - frame.Xmin, 1.00704906549807 / 11.0, 2e-6);
    }
    // A leakage factor a million widths long: the steady sum of the leaky strips needs more
    // reflections than the test takes, and the refused line names the well it is cut for and the
    // count, never a time (the sum has none).
    for (const char* scheme : { "Leaky-I-I", "Leaky-II-II" })
        for (int well : { 1, 3 }) {
            SCOPED_TRACE(std::string(scheme) + ", OW-" + std::to_string(well));
            Session s = CutStripFixture(scheme, "Single");
            s.Params.LeakageFactor = 1e9f;
            s.Analysis.PlotName = "s - lg(t)";
            const linecalc::LineRefusal refusal = CalcLineParams(s, well, 1.0f, 1.0f).Refusal;
            const std::string ow = "OW-" + std::to_string(well);
            EXPECT_EQ(refusal.English.rfind("The straight line gives no parameters for well " + ow
                              + " (" + scheme
                              + ": 5 reflections cut the steady image sum short; more than "
                                "9999 would be needed (the number of reflections",
                          0),
                0u)
                << refusal.English;
            EXPECT_EQ(
                refusal.Russian.rfind("Прямая не дала параметров для скважины " + ow + " (" + scheme
                        + ": при 5 отражениях установившаяся сумма отражений не полна; "
                          "нужно больше 9999 (",
                    0),
                0u)
                << refusal.Russian;
        }

    // The series of an observation well straight across the strip from the pumping well (nothing
    // between them along it): its terms do not fall, no count serves it, and the line is refused
    // with the count, again without a time.
    {
        Session s = CutStripFixture("Leaky-I-I", "Single");
        s.Params.LeakageFactor = 2000.0f;
        s.Analysis.SchemeVariant = 1;
        s.Test.ObsBoundDist(1) = 600.0f;
        s.Test.Distances(1, 1) = 100.0f;
        s.Analysis.PlotName = "s - lg(t)";
        const linecalc::LineRefusal refusal = CalcLineParams(s, 1, 1.0f, 1.0f).Refusal;
        EXPECT_EQ(refusal.English.rfind("The straight line gives no parameters for well OW-1 "
                                        "(Leaky-I-I: 5 reflections cut the steady strip series "
                                        "short; more than 9999 would be needed (",
                      0),
            0u)
            << refusal.English;
        EXPECT_EQ(refusal.Russian.rfind("Прямая не дала параметров для скважины OW-1 (Leaky-I-I: "
                                        "при 5 отражениях установившийся ряд полосы не полон; "
                                        "нужно больше 9999 (",
                      0),
            0u)
            << refusal.Russian;
    }

    // The bisecting line, on its two kinds: the last two times are left off, each named, with the
    // count that serves them, in both languages; the window reaches as far as the valued points.
    const struct
    {
        const char* plot;
        std::vector<float> gaps;
        const char* times;
    } bisecting[] = {
        { "(s1 / s2) - (f1 / f2)", { 0.75f, 1.0f }, "0.75, 1" },
        { "lg(s0 / s) - lg(f0 / f)", { 0.5f, 0.75f, 1.0f }, "0.5, 0.75, 1" },
    };
    for (const auto& [plotName, gapTimes, times] : bisecting) {
        SCOPED_TRACE(plotName);
        Session s = CutStripFixture("Theis-I-I", "Single");
        s.Analysis.PlotName = plotName;
        if (std::string(plotName) == "lg(s0 / s) - lg(f0 / f)")
            s.Test.PumpDuration = 0.5f;
        plot::PlotFrame frame;
        frame.Well1 = 1;
        frame.Well2 = 3;
        const plot::TheoryGaps gaps = plot::TheoryRatioGaps(s, frame);
        EXPECT_EQ(gaps.Times, gapTimes);
        const std::string englishCut
            = "Points of the bisecting-line plot have no value at t = " + std::string(times)
            + " (Theis-I-I: 5 reflections cut the image sum short at this time; ";
        EXPECT_EQ(gaps.English.substr(0, englishCut.size()), englishCut) << gaps.English;
        EXPECT_NE(gaps.English.find(" are needed (the number of reflections of the test"),
            std::string::npos)
            << gaps.English;
        const std::string russianCut = "Точки графика способа биссектрисы не получили значения "
                                       "при t = "
            + std::string(times)
            + " (Theis-I-I: при 5 отражениях сумма отражений в это время не полна; нужно ";
        EXPECT_EQ(gaps.Russian.substr(0, russianCut.size()), russianCut) << gaps.Russian;
        Session drawn = s;
        int valued = 0;
        for (const plot::PlotSeries& series : plot::PlotPoints(drawn, frame))
            for (int j = 1; j <= 12; ++j) {
                const plot::PlotPoint& p = series.Points.at(static_cast<size_t>(j));
                const bool gap = std::find(gapTimes.begin(), gapTimes.end(), drawn.Test.Times(j))
                    != gapTimes.end();
                EXPECT_EQ(p.HasX, !gap) << j;
                valued += p.HasX;
            }
        EXPECT_EQ(valued, 12 - static_cast<int>(gapTimes.size()));
        Session extent = s;
        plot::DataExtentX(extent, frame);
        EXPECT_GT(frame.Xmin, -10.0f);
        EXPECT_LT(frame.Xmax, 10.0f);
        EXPECT_LT(frame.Xmin, frame.Xmax);
    }
    // The type curves of the strips and of a point sink between the strip's sides (the graphical
    // method) end before their first point the count cannot serve and name it with the count
    // that serves; with that count the curve runs to the end of its grid.
    for (const char* scheme : { "Theis-I-I", "Theis-I-I-II", "Point-I-I" }) {
        SCOPED_TRACE(scheme);
        Session s = CutStripFixture(scheme, "Single");
        s.Test.PumpBoundDist2(1) = 60.0f;
        s.Analysis.BoundaryPosition = "LR"; // the point sink's sides
        s.Flags.Isotropic = true;
        s.Analysis.PlotName = "lg(s) - lg(t)";
        const int grid = typecurve::GridOf(s).Count;
        const typecurve::TypeCurve cut = typecurve::MakeTypeCurve(s, 1, 1);
        EXPECT_GT(cut.Count(), 0);
        EXPECT_LT(cut.Count(), grid);
        const std::string english = "Points of the type curve from x = ";
        const std::string reason
            = std::string(scheme) + ": 5 reflections cut the image sum short at this time; ";
        EXPECT_EQ(cut.CutEnglish.substr(0, english.size()), english) << cut.CutEnglish;
        const size_t at = cut.CutEnglish.find(reason);
        ASSERT_NE(at, std::string::npos) << cut.CutEnglish;
        EXPECT_NE(cut.CutRussian.find(std::string(scheme) + ": при 5 отражениях сумма отражений"),
            std::string::npos)
            << cut.CutRussian;
        // (Some 2700 reflections: each point of a curve costs the square of the count.)
        if (std::string(scheme) != "Theis-I-I")
            continue;
        s.Test.ReflectionCount
            = static_cast<int16_t>(std::stoi(cut.CutEnglish.substr(at + reason.size())));
        const typecurve::TypeCurve whole = typecurve::MakeTypeCurve(s, 1, 1);
        EXPECT_EQ(whole.Count(), grid) << whole.CutEnglish;
        EXPECT_TRUE(whole.CutEnglish.empty());
    }

    // The commands that compute theoretical values at many points of the cut strip name the
    // points the count leaves without a value (the well and the time) and the count that serves
    // them, in both languages. Each row runs its command and gives its message with the places
    // of the points the command itself computed without a value.
    struct Told
    {
        std::string English, Russian;
        std::string EnglishPlaces, RussianPlaces; // as the message must name them
    };
    const auto invalidTimes = [](const std::vector<float>& days) {
        std::string text;
        for (const float t : days)
            text += (text.empty() ? "" : ", ") + text::GeneralNumberText(t);
        return text;
    };
    // The measured points the core leaves without a value for a cut at the diffusivity a, as
    // the messages name them (the late times of each well, neighbours of this fixture), in
    // English and in Russian.
    const auto cutAt = [&](const Session& s, float a) {
        std::string english, russian;
        for (int o = 1; o <= 3; ++o) {
            Session at = s;
            at.Analysis.PlotName = "Ucode"; // the abscissa is the time in days
            at.Params.Diffusivity = a;
            std::vector<float> gaps;
            for (int j = 1; j <= at.Test.TimeCount; ++j) {
                float t = at.Test.Times(j);
                at.Eval.WidestCut = nullptr;
                at.Eval.WidestCutNeed = 0;
                if (schema::TheoreticalValue(at, o, t) == InvalidPoint && at.Eval.WidestCut)
                    gaps.push_back(at.Test.Times(j));
            }
            if (gaps.empty())
                continue;
            const std::string times = gaps.size() >= 3
                ? invalidTimes({ gaps.front() }) + " .. " + invalidTimes({ gaps.back() })
                : invalidTimes(gaps);
            english += (english.empty() ? "" : "; ") + s.Test.ObsNames(o) + " at t = " + times;
            russian += (russian.empty() ? "" : "; ") + s.Test.ObsNames(o) + " при t = " + times;
        }
        EXPECT_FALSE(english.empty());
        return std::pair { english, russian };
    };
    // The report's closing message and its paragraph that opens with `opening` (the report is
    // written in Russian).
    const auto reportSays = [](const Session& s, const report::DrawnResult& drawn,
                                const std::string& opening) {
        report::ReportInputs in;
        in.HasResult = true;
        const report::BilingualText gaps = report::ResultGaps(s, drawn);
        in.ResultGaps = gaps.Russian;
        std::string paragraph;
        for (const report::Block& b : report::BuildReportPlan(s, in).Blocks)
            for (const report::Run& r : b.Runs)
                if (r.Text.rfind(opening, 0) == 0)
                    paragraph = r.Text;
        return std::pair { report::ReadyMessage({ "Report is ready", "Отчет готов" }, gaps).English,
            paragraph };
    };
    report::DrawnResult pairOneThree;
    pairOneThree.Well1 = 1;
    pairOneThree.Well2 = 3;
    const auto bisected = [](Session& s) {
        s.Analysis.MethodName = "Bisect";
        s.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    };
    // The type curve of OW-1 between the point sink's sides, as the plot window made it.
    const auto typed = [](Session& s) {
        s.Test.PumpBoundDist2(1) = 60.0f;
        s.Analysis.BoundaryPosition = "LR";
        s.Flags.Isotropic = true;
        s.Analysis.PlotName = "lg(s) - lg(t)";
        s.Analysis.MethodName = "Type";
        const typecurve::TypeCurve curve = typecurve::MakeTypeCurve(s, 1, 1);
        report::DrawnResult drawn;
        drawn.TypeCurveCut = { curve.CutEnglish, curve.CutRussian };
        return drawn;
    };
    // The grid abscissa of the type curve's first point without a value: the one after the last
    // point the curve kept.
    const auto typeCutX = [](const Session& s) {
        const typecurve::Grid g = typecurve::GridOf(s);
        const int kept = typecurve::MakeTypeCurve(s, 1, 1).Count();
        EXPECT_LT(kept, g.Count);
        return text::GeneralNumberText(
            static_cast<float>(g.Start + kept * static_cast<double>(g.Step)));
    };
    const struct
    {
        const char* command;
        std::function<Told(Session&)> run;
        const char* english; // the message's opening, before the places
        const char* russian;
    } named[] = {
        { "F7 Apply, curve of OW-1 on s - lg(t) from 0.25 to 1 day",
            [&](Session& s) {
                s.Analysis.PlotName = "s - lg(t)";
                matching::CurvePlanInput in;
                in.N = 6;
                in.Selected.push_back({ 1, std::log10(0.25f), 0.0f, 2.0f, 255 });
                std::mutex mutex;
                std::condition_variable ready;
                matching::CurveRun run(s, matching::PlanCurves(s, in), [&] {
                    const std::lock_guard lock(mutex);
                    ready.notify_all();
                });
                std::vector<matching::CurveResult> results;
                {
                    std::unique_lock lock(mutex);
                    EXPECT_TRUE(ready.wait_for(lock, std::chrono::minutes(5), [&] {
                        for (const matching::CurveResult& r : run.Take())
                            results.push_back(r);
                        return run.Finished();
                    }));
                }
                std::vector<float> gaps; // the times of the points without a value
                for (const matching::CurveResult& r : results)
                    if (r.Y == InvalidPoint)
                        gaps.push_back(std::pow(10.0f, r.X));
                EXPECT_FALSE(gaps.empty());
                EXPECT_LT(gaps.size(), results.size());
                const matching::RunFailureText text = matching::FailureReport({ { "OW-1",
                    results.size(), results.size() - gaps.size(), run.Failures().at(0) } });
                const std::string lost
                    = std::to_string(gaps.size()) + " of " + std::to_string(results.size());
                // Three or more neighbouring points are named by their ends.
                const std::string times = gaps.size() >= 3
                    ? invalidTimes({ gaps.front() }) + " .. " + invalidTimes({ gaps.back() })
                    : invalidTimes(gaps);
                return Told { text.English, text.Russian,
                    "OW-1: " + lost + " points have no value at t = " + times,
                    "OW-1: точек без значения " + std::to_string(gaps.size()) + " из "
                        + std::to_string(results.size()) + " при t = " + times };
            },
            "Points of the theoretical curves have no value:\n",
            "Точки теоретических кривых не получили значения:\n" },
        { "F8 automatic search from a = 1.5E6 m2/day",
            [&](Session& s) {
                leastsquares::AutoSearch search(s, { 1.5e6f, 1e5f, 10.0f });
                leastsquares::Event event = leastsquares::Event::Step;
                float largest = 0.0f;
                for (int i = 0; i < 10000 && event == leastsquares::Event::Step; ++i) {
                    event = search.Next();
                    largest = std::max(largest, search.LastStep().a);
                }
                EXPECT_EQ(event, leastsquares::Event::Failed);
                const auto [english, russian] = cutAt(s, largest);
                return Told { search.FailureMessage(true), search.FailureMessage(false), english,
                    russian };
            },
            "Points of the search have no value: ", "Точки подбора не получили значения: " },
        // The report and the workbook read the lines of "calc.tm", which pass over the points
        // without a value: the report's result section and both commands' closing messages name
        // them.
        { "report of a result of F7",
            [&](Session& s) {
                s.Analysis.MethodName = "Podbor";
                report::ReportInputs in;
                in.HasResult = true;
                const report::BilingualText gaps = report::ResultGaps(s);
                in.ResultGaps = gaps.Russian;
                std::string paragraph; // the report is written in Russian
                for (const report::Block& b : report::BuildReportPlan(s, in).Blocks)
                    for (const report::Run& r : b.Runs)
                        if (r.Text.rfind("Точки расчета", 0) == 0)
                            paragraph = r.Text;
                const auto [english, russian] = cutAt(s, s.Params.Diffusivity);
                return Told {
                    report::ReadyMessage({ "Report is ready", "Отчет готов" }, gaps).English,
                    paragraph,
                    "Report is ready\n\nPoints of the calculation have no value: " + english,
                    "Точки расчета не получили значения: " + russian
                };
            },
            "", "" },
        { "Create Excel plot of a result of F7",
            [&](Session& s) {
                s.Analysis.MethodName = "Podbor";
                const report::BilingualText said = report::ReadyMessage(
                    { "Plot is ready", "График готов" }, report::ResultGaps(s));
                const auto [english, russian] = cutAt(s, s.Params.Diffusivity);
                return Told { said.English, said.Russian, english, russian };
            },
            "Plot is ready\n\nPoints of the calculation have no value: ",
            "График готов\n\nТочки расчета не получили значения: " },
        // After the bisecting line the bisector of "calc.tm" was drawn over the ratio points of
        // the pair that have a value (OW-1 and OW-3: the last two times have none); after the
        // type curve its line ends where the curve was cut.
        { "report of a result of the bisecting line",
            [&](Session& s) {
                bisected(s);
                const auto [ready, paragraph]
                    = reportSays(s, pairOneThree, "Точки графика способа биссектрисы");
                return Told { ready, paragraph,
                    "Report is ready\n\nPoints of the bisecting-line plot have no value at t = "
                    "0.75, 1",
                    "Точки графика способа биссектрисы не получили значения при t = 0.75, 1" };
            },
            "", "" },
        { "Create Excel plot of a result of the bisecting line",
            [&](Session& s) {
                bisected(s);
                const report::BilingualText said = report::ReadyMessage(
                    { "Plot is ready", "График готов" }, report::ResultGaps(s, pairOneThree));
                return Told { said.English, said.Russian, "t = 0.75, 1", "t = 0.75, 1" };
            },
            "Plot is ready\n\nPoints of the bisecting-line plot have no value at ",
            "График готов\n\nТочки графика способа биссектрисы не получили значения при " },
        { "report of a result of the type curve",
            [&](Session& s) {
                const report::DrawnResult drawn = typed(s);
                const auto [ready, paragraph] = reportSays(s, drawn, "Точки эталонной кривой");
                const std::string x = typeCutX(s);
                return Told { ready, paragraph,
                    "Report is ready\n\nPoints of the type curve from x = " + x
                        + " on have no value",
                    "Точки эталонной кривой начиная с x = " + x + " не получили значения" };
            },
            "", "" },
        { "Create Excel plot of a result of the type curve",
            [&](Session& s) {
                const report::DrawnResult drawn = typed(s);
                const report::BilingualText said = report::ReadyMessage(
                    { "Plot is ready", "График готов" }, report::ResultGaps(s, drawn));
                const std::string x = typeCutX(s);
                return Told { said.English, said.Russian, x + " on have no value",
                    x + " не получили значения" };
            },
            "Plot is ready\n\nPoints of the type curve from x = ",
            "График готов\n\nТочки эталонной кривой начиная с x = " },
    };
    for (const auto& row : named) {
        SCOPED_TRACE(row.command);
        Session s = CutStripFixture("Theis-I-I", "Single");
        const Told told = row.run(s);
        const std::string english = row.english + told.EnglishPlaces
            + " (Theis-I-I: 5 "
              "reflections cut the "
              "image sum short at "
              "this time; ";
        EXPECT_EQ(told.English.substr(0, english.size()), english) << told.English;
        EXPECT_NE(told.English.find(" are needed (the number of reflections of the test"),
            std::string::npos)
            << told.English;
        const std::string russian = row.russian + told.RussianPlaces
            + " (Theis-I-I: при 5 отражениях сумма отражений в это время не полна; нужно ";
        EXPECT_EQ(told.Russian.substr(0, russian.size()), russian) << told.Russian;
    }

    // With the count the message names, every point has its value.
    Session served = CutStripFixture("Theis-I-I", "Single");
    served.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    plot::PlotFrame pair;
    pair.Well1 = 1;
    pair.Well2 = 3;
    const std::string text = plot::TheoryRatioGaps(served, pair).English;
    const size_t need = text.find("; ") + 2;
    served.Test.ReflectionCount = static_cast<int16_t>(std::stoi(text.substr(need)));
    EXPECT_TRUE(plot::TheoryRatioGaps(served, pair).Times.empty())
        << plot::TheoryRatioGaps(served, pair).English;
}

TEST(LineFits, LeastSquaresThroughThePlottedPoints)
{
    Session s = LineFixture(2);
    plot::PlotFrame frame;
    // Active points at 10 and 100 days with drawdowns 1 and 3, X axis 0..4.
    TestData& d = s.Test;
    d.Times(3) = 10.0f;
    d.Times(4) = 100.0f;
    d.Drawdowns(1, 3) = 1.0f;
    d.Drawdowns(1, 4) = 3.0f;
    d.PointFlags(1, 3) = d.PointFlags(1, 4) = 1;
    const linecalc::FittedLine line = linecalc::FitLineTime(s, frame, 1, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Y1, -1.0f);
    EXPECT_FLOAT_EQ(line.Y2, 7.0f);
    EXPECT_EQ(line.X2, 4.0f);
    d.PointFlags(1, 4) = 0; // a single point gives no line
    const linecalc::FittedLine none = linecalc::FitLineTime(s, frame, 1, 0.0f, 4.0f);
    EXPECT_EQ(none.X1 + none.X2 + none.Y1 + none.Y2, 0.0f);

    // The distance fit leaves out switched-off and missing points instead of fitting 1E-30.
    s.Analysis.PlotName = "s - lg(r)";
    d.Drawdowns(1, 2) = 2.0f;
    d.Drawdowns(2, 2) = 1.0f;
    d.PointFlags(1, 2) = d.PointFlags(2, 2) = 1;
    const linecalc::FittedLine two
        = linecalc::FitLineDistance(s, frame, 2, 1.0f, std::log10(20.0f));
    EXPECT_NEAR(two.Y1, 2.0f, 1e-5);
    EXPECT_NEAR(two.Y2, 1.0f, 1e-5);
    d.PointFlags(2, 2) = 0;
    const linecalc::FittedLine one = linecalc::FitLineDistance(s, frame, 2, 1.0f, 2.0f);
    EXPECT_EQ(one.Y1, 0.0f);
}

// On "s - 1 / t ^ 0.5" the line runs through the points as plotted (1 / square root of t),
// whatever the treatment.
TEST(LineFits, TheLineFollowsThePlottedAbscissa)
{
    Session s = LineFixture(1);
    TestData& d = s.Test;
    d.Treatment = 1;
    d.Times(1) = 1.0f;
    d.Times(2) = 0.25f;
    d.Drawdowns(1, 1) = 1.0f;
    d.Drawdowns(1, 2) = 3.0f;
    d.PointFlags(1, 1) = d.PointFlags(1, 2) = 1;
    s.Analysis.PlotName = "s - 1 / t ^ 0.5";
    const linecalc::FittedLine line = linecalc::FitLineTime(s, {}, 1, 0.0f, 2.0f);
    EXPECT_NEAR(line.Y1, -1.0f, 1e-5);
    EXPECT_NEAR(line.Y2, 3.0f, 1e-5);
}

// Two active points give the line through both as the plot shows them, also where the plotted
// coordinate is not the plain time or distance function of the scheme: the Horner ratio on a
// recovery plot whatever the scheme, t' over r^2, s* and d s as ordinates, 1 / d for any scheme.
// A line fitted on other coordinates would miss the points it is drawn over (on "s - lg(t')" with
// "Leaky" and Treatment 1, a fit on lg t instead of lg((tp + t) / t) even turns the slope round).
TEST(LineFits, TheLineRunsThroughTwoPlottedPoints)
{
    enum class Fit { Time, Composite, Distance };
    struct Case
    {
        const char* plot;
        const char* scheme;
        int treatment;
        Fit fit;
    } cases[] = {
        { "s - lg(t')", "Leaky", 1, Fit::Time },
        { "s - lg(t)", "Theis", 1, Fit::Time },
        { "s* - lg(t)", "Theis", 0, Fit::Time },
        { "s - lg(t' / r ^ 2)", "Theis", 2, Fit::Composite },
        { "ds - d / t ^ 0.5", "Theis", 0, Fit::Composite },
        { "s* - lg(t / r ^ 2)", "Unconf", 0, Fit::Composite },
        { "s - lg(r)", "Theis-I", 0, Fit::Distance },
        { "s - 1 / d", "Theis", 0, Fit::Distance },
        { "s* - lg(r)", "Unconf", 0, Fit::Distance },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        Session s = LineFixture(2);
        TestData& d = s.Test;
        s.Analysis.PlotName = c.plot;
        s.Analysis.SchemeKey = c.scheme;
        d.Treatment = static_cast<int16_t>(c.treatment);
        d.Thickness = 20.0f;
        d.VerticalOffsets(1, 2) = 5.0f;
        // Time fit: well 1 at 0.1 and 10 days; composite: well 1 at 0.1, well 2 at 10 days;
        // distance fit: both wells at 1 day.
        const int well[2] = { 1, c.fit == Fit::Time ? 1 : 2 };
        const int time[2] = { c.fit == Fit::Distance ? 3 : 2, c.fit == Fit::Distance ? 3 : 4 };
        d.Drawdowns(well[0], time[0]) = 2.5f;
        d.Drawdowns(well[1], time[1]) = 0.5f;
        d.PointFlags(well[0], time[0]) = d.PointFlags(well[1], time[1]) = 1;
        plot::PlotFrame frame;
        float x[2], y[2];
        plot::PointEvaluator e(s, frame);
        for (int p = 0; p < 2; ++p) {
            ASSERT_TRUE(e.X(well[p], time[p], x[p]));
            y[p] = e.Y(well[p], time[p]);
        }
        ASSERT_NE(x[0], x[1]);
        const linecalc::FittedLine line = c.fit == Fit::Time
            ? linecalc::FitLineTime(s, frame, 1, x[0], x[1])
            : c.fit == Fit::Composite ? linecalc::FitLineComposite(s, frame, x[0], x[1])
                                      : linecalc::FitLineDistance(s, frame, 3, x[0], x[1]);
        EXPECT_NEAR(line.Y1, y[0], 1e-4 * std::fabs(y[0]));
        EXPECT_NEAR(line.Y2, y[1], 1e-4 * std::fabs(y[1]));
        // A missing drawdown at an active point has no plotted Y and leaves no line.
        d.Drawdowns(well[1], time[1]) = MissingValue;
        const linecalc::FittedLine none = c.fit == Fit::Time
            ? linecalc::FitLineTime(s, frame, 1, x[0], x[1])
            : c.fit == Fit::Composite ? linecalc::FitLineComposite(s, frame, x[0], x[1])
                                      : linecalc::FitLineDistance(s, frame, 3, x[0], x[1]);
        EXPECT_EQ(none.X1 + none.X2 + none.Y1 + none.Y2, 0.0f);
    }
}

// The composite fit takes the points of the wells the plot shows: a hidden well's points, however
// many and wherever they lie, leave the line where the shown wells put it.
TEST(LineFits, TheCompositeLineLeavesHiddenWellsOut)
{
    Session s = LineFixture(3); // wells at 10, 20 and 40 m
    TestData& d = s.Test;
    s.Analysis.PlotName = "s - lg(t / r ^ 2)";
    s.Analysis.SchemeKey = "Theis";
    d.Drawdowns(1, 2) = 2.5f; // t = 0.1, r = 10: lg(t / r^2) = -3
    d.Drawdowns(2, 4) = 0.5f; // t = 10, r = 20: lg(0.025) = -1.60206
    d.Drawdowns(3, 3) = 10.0f; // t = 1, r = 40: lg(1 / 1600) = -3.20412
    d.Drawdowns(3, 4) = 9.0f;
    for (const auto& [well, time] : { std::pair { 1, 2 }, { 2, 4 }, { 3, 3 }, { 3, 4 } })
        d.PointFlags(well, time) = 1;
    d.ObsNamesShown(3).clear();
    const float x1 = -3.0f, x2 = static_cast<float>(std::log10(0.025));
    const linecalc::FittedLine line = linecalc::FitLineComposite(s, {}, x1, x2);
    EXPECT_NEAR(line.Y1, 2.5f, 1e-4);
    EXPECT_NEAR(line.Y2, 0.5f, 1e-4);
}

// A synthetic Theis test from the core's well function: the late points of one well, fitted and
// passed on, give T and S back.
TEST(LineFits, TheisAndHornerLinesGiveTheAquiferBack)
{
    const double T = 100.0, S = 1e-4, Q = 1000.0, r = 10.0, a = T / S, tp = 1.0;
    Session s = LineFixture(1);
    TestData& d = s.Test;
    const int n = 20;
    d.TimeCount = n;
    d.Times.Redim(n);
    d.TimesShown.Redim(n);
    d.Drawdowns.Redim(1, n);
    d.PointFlags.Redim(1, n);
    const auto well = [&](double t) {
        return Q / (4 * Pi * T) * funcspec::WellFunction(static_cast<float>(r * r / (4 * a * t)));
    };
    for (int j = 1; j <= n; ++j) {
        const double t = 0.005 * std::pow(10.0, 2.3 * (j - 1) / (n - 1)); // u <= 0.005
        d.Times(j) = d.TimesShown(j) = static_cast<float>(t);
        d.Drawdowns(1, j) = static_cast<float>(well(t));
        d.PointFlags(1, j) = 1;
    }
    plot::PlotFrame frame;
    const auto apply = [&](const linecalc::FittedLine& l) {
        const float k = (l.Y2 - l.Y1) / (l.X2 - l.X1);
        CalcLineParams(s, 1, k, l.Y2 - k * l.X2);
    };
    apply(linecalc::FitLineTime(s, frame, 1, -3.0f, 1.0f));
    EXPECT_NEAR(s.Params.Transmissivity, T, 0.01 * T);
    EXPECT_NEAR(s.Params.Transmissivity / s.Params.Diffusivity, S, 0.01 * S);

    // Recovery after tp = 1 day, Horner abscissa lg((tp + t') / t').
    d.PumpDuration = static_cast<float>(tp);
    d.Treatment = 1;
    s.Analysis.PlotName = "s - lg(t')";
    for (int j = 1; j <= n; ++j) {
        const double t = d.Times(j);
        d.Drawdowns(1, j) = static_cast<float>(well(tp + t) - well(t));
    }
    s.Params.Transmissivity = 0.0f;
    apply(linecalc::FitLineTime(s, frame, 1, 0.0f, 3.0f));
    EXPECT_NEAR(s.Params.Transmissivity, T, 0.01 * T);
}

class CalcFile : public SlugLine
{
protected:
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_dir / "calc.tm", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(CalcFile, LineAndTypeBlocksAreAppended)
{
    Session s = LineFixture();
    s.Folders.AppFolder = m_dir.string() + "/";
    s.Analysis.MethodName = "Line";
    RecordingNotifier notifier;
    ASSERT_TRUE(linecalc::SaveLineCalc(s, notifier, 0.0f, 4.0f, -1.0f, 7.0f));
    const std::vector<std::string> expected { "x_Line, y_Line\r", "0,-1\r", "4,7\r", "/, /\r" };
    EXPECT_EQ(Lines(), expected);
    s.Analysis.MethodName = "HLine";
    ASSERT_TRUE(linecalc::SaveLineCalc(s, notifier, 0.0f, 4.0f, 2.5f, 2.5f));
    EXPECT_EQ(Lines().size(), 8u);
    EXPECT_EQ(Lines()[4], "x_HLin, y_HLin\r");

    // X from 0 to 10 and Y from 0 to 10: x = -1 lies on the widened limit and is skipped,
    // y = -1 lies on it and is written.
    fs::remove(m_dir / "calc.tm");
    s.Analysis.MethodName = "Line";
    const std::vector<float> xs { -1.0f, 5.0f, 5.0f, 11.5f };
    const std::vector<float> ys { 5.0f, -1.0f, 11.5f, 5.0f };
    ASSERT_TRUE(linecalc::SaveTypeCalc(s, notifier, xs, ys, 0.0f, 0.0f, 10.0f, 10.0f));
    const std::vector<std::string> type { "x_Type, y_Type\r", "5,-1\r", "/, /\r" };
    EXPECT_EQ(Lines(), type);
    EXPECT_EQ(s.Analysis.MethodName, "Type");
    EXPECT_TRUE(notifier.messages.empty());

    // A folder that cannot be written: reported, not dropped.
    s.Folders.AppFolder = (m_dir / "missing" / "").string();
    s.IsEnglish = false;
    EXPECT_FALSE(linecalc::SaveLineCalc(s, notifier, 0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].title, "Ошибка");
}

} // namespace
} // namespace quelmora
