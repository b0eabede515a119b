/*
 * Checks the theoretical curve values that a session yields for a plot kind, scheme and abscissa.
 * The tests start from a fixture session, change a few inputs, evaluate, and compare both the
 * returned number and the coordinates left in `s.Eval` with formulas written out here or with the
 * fixture's Theis solution. The later tables call the separate stages directly: time argument,
 * scaling to drawdown, water-table form, scheme constants and equivalent distance. Evaluation
 * writes into the session, so a check on `s.Eval` has to follow the evaluation it belongs to and
 * come before the next one.
 */
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelmora::schema {
namespace {

using funcspec::Pi;
using testing::TheisDrawdown;
using testing::TheorySession;

// Takes the abscissa by value, so a correction that TheoreticalValue writes back into it is lost
// here. Tests that need to see the corrected abscissa call TheoreticalValue with a variable of
// their own.
float Value(Session& s, int obs, float x) { return TheoreticalValue(s, obs, x); }

// The bound is relative, with a small absolute part that keeps it above zero when the expected
// value is 0. For an expected 50 it is about 1e-4.
void ExpectClose(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, 2e-6 * std::fabs(expected) + 1e-9) << what;
}

// Every plot kind's abscissa turned into t, r and z, and the Theis value at them.
TEST(PlotKinds, AbscissaGivesTimeDistanceAndOffset)
{
    // One abscissa and the coordinates it must turn into. `log` says the plotted value is the
    // decimal logarithm of the drawdown; `scaled` is false where the plotted value lacks the
    // division by 4 pi T.
    struct Case
    {
        std::string plot;
        int obs;
        float x;
        double t;
        double r;
        double z;
        bool log;
        bool scaled;
    };
    // Square of the slant distance, from 50 m horizontally and 3 m vertically: 2509. The kinds
    // written with d use this, while those with r use 50 * 50 = 2500.
    const double d2 = 50.0 * 50.0 + 3.0 * 3.0;
    // The expected times invert the abscissa of each kind. For "s - t ^ n" t = 4 ^ 0.5 = 2; for "s
    // - 1 / t ^ 0.5" t = 1 / 0.5 ^ 2 = 4; for t / r ^ 2 at x = -3 t = 0.001 * 2500 = 2.5; for "ds
    // - d / t ^ 0.5" t = 2509 / 20 ^ 2, about 6.27.
    const std::vector<Case> cases = {
        { "s - t ^ n", 1, 4.0f, 2.0, 50.0, 3.0, false, true }, // TimePower 0.5
        { "Ucode", 1, 3.0f, 3.0, 50.0, 3.0, false, true },
        { "AModel", 1, 3.0f, 3.0, 50.0, 3.0, false, true },
        { "(s1 / s2) - (f1 / f2)", 1, 3.0f, 3.0, 50.0, 3.0, false, false },
        { "lg(s0 / s) - lg(f0 / f)", 1, 3.0f, 3.0, 50.0, 3.0, false, false },
        { "lg(s) - lg(t)", 1, 0.5f, std::pow(10.0, 0.5), 50.0, 3.0, true, true },
        { "s - lg(t)", 1, 0.3f, std::pow(10.0, 0.3), 50.0, 3.0, false, true },
        { "(s0 / s) - lg(t)", 1, 0.3f, std::pow(10.0, 0.3), 50.0, 3.0, false, false },
        { "(s / s0) - lg(t)", 1, 0.3f, std::pow(10.0, 0.3), 50.0, 3.0, false, true },
        { "lg(s*) - lg(t)", 1, -1.0f, 0.1, 50.0, 3.0, true, true },
        { "(s1* - s2*) - lg(t)", 1, -1.0f, 0.1, 50.0, 3.0, false, true },
        { "s - lg(t - t0)", 1, 0.3f, std::pow(10.0, 0.3) + 100.0, 50.0, 3.0, false, true },
        { "s - 1 / t ^ 0.5", 1, 0.5f, 4.0, 50.0, 3.0, false, true },
        { "lg(s) - lg(t / r ^ 2)", 1, -3.0f, 2.5, 50.0, 3.0, true, true },
        { "s* - lg(t / r ^ 2)", 1, -3.0f, 2.5, 50.0, 3.0, false, true },
        { "ds - d / t ^ 0.5", 1, 20.0f, d2 / 400.0, 50.0, 3.0, false, true },
        { "lg(ds) - lg(t / d ^ 2)", 1, -3.0f, 1e-3 * d2, 50.0, 3.0, true, true },
        { "s - well", 1, 5.0f, 5.0, 50.0, 3.0, false, true },
        // Distance kinds of a scheme without images: obs indexes Times, x gives the distance.
        { "s - lg(r)", 2, 1.7f, 2.0, std::pow(10.0, 1.7), 0.0, false, true },
        { "lg(s) - lg(r)", 4, 1.7f, 4.0, std::pow(10.0, 1.7), 0.0, true, true },
        { "s - 1 / d", 3, 0.02f, 3.0, 50.0, 0.0, false, true },
    };
    for (const Case& c : cases) {
        Session s = TheorySession();
        s.Analysis.PlotName = c.plot;
        // Set for every row though only "s - t ^ n" depends on it, so a kind that wrongly picked
        // up the exponent would miss its expected time.
        s.Analysis.TimePower = 0.5f;
        const float value = Value(s, c.obs, c.x);
        const std::string what = c.plot;
        ExpectClose(s.Eval.EvalTime, c.t, what + " t");
        ExpectClose(s.Eval.EvalDistance, c.r, what + " r");
        EXPECT_EQ(s.Eval.EvalVerticalOffset, static_cast<float>(c.z)) << what;
        // Uses the coordinates the session actually holds, not the table's doubles. Those were
        // checked just above, and this way their rounding to float does not enter the comparison
        // of the drawdown.
        double expected = TheisDrawdown(s, 1000.0, s.Eval.EvalDistance, s.Eval.EvalTime);
        if (!c.scaled)
            expected *= 4.0 * Pi * s.Params.Transmissivity;
        // Only the logarithmic ds kind carries the factor d, here about 50.09; the row "ds - d / t
        // ^ 0.5" expects the plain drawdown. The factor has to go in before the logarithm is
        // taken.
        if (c.plot == "lg(ds) - lg(t / d ^ 2)")
            expected *= std::sqrt(d2);
        if (c.log)
            expected = std::log10(expected);
        EXPECT_NEAR(value, expected, 2e-5 * std::fabs(expected)) << what;
        // Evaluation must leave the user's exponent as it was, whichever kind is plotted.
        EXPECT_EQ(s.Analysis.TimePower, 0.5f) << what;
    }
}

// For these schemes a distance plot does not move the observation point. The abscissa 7 is taken
// directly as the time, not as lg(r), obs selects the observation well, and distance and offset
// remain those of that well.
TEST(PlotKinds, DistanceKindsOfImageSchemesEvaluateTheRealPosition)
{
    for (const char* key :
        { "Theis-II", "Point-I", "Line-I", "River", "LeakyLine", "HeteroLine" }) {
        Session s = TheorySession();
        s.Analysis.SchemeKey = key;
        s.Analysis.PlotName = "s - lg(r)";
        Value(s, 1, 7.0f);
        EXPECT_EQ(s.Eval.EvalTime, 7.0f) << key;
        EXPECT_EQ(s.Eval.EvalDistance, 50.0f) << key;
        EXPECT_EQ(s.Eval.EvalVerticalOffset, 3.0f) << key;
    }
}

// Separates two outcomes: an abscissa with no usable time gives 0, while a plot kind that does not
// apply to the treatment, or is unknown, gives InvalidPoint. Both are fixed results, so they are
// compared exactly.
TEST(PlotKinds, GuardsOfTheAbscissa)
{
    struct Case
    {
        std::string plot;
        int treatment;
        float x;
        float expected;
    };
    const std::vector<Case> cases = {
        { "s - t ^ n", 0, -1.0f, 0.0f },
        { "s - t ^ n", 0, 0.0f, 0.0f },
        { "AModel", 0, -2.0f, 0.0f },
        { "s - 1 / t ^ 0.5", 0, 0.0f, 0.0f },
        { "ds - d / t ^ 0.5", 0, -1.0f, 0.0f },
        { "s - 1 / d", 0, 0.0f, 0.0f },
        { "s - lg(t')", 2, 2.0f, 0.0f }, // 10^x = tp
        { "s - lg(t')", 0, 0.5f, InvalidPoint }, // no recovery form without recovery
        { "(s0 - s) - lg(t'')", 3, 0.5f, InvalidPoint },
        { "s* - lg(t')", 4, 0.5f, InvalidPoint },
        { "s - lg(t' / r ^ 2)", 0, -1.39f, InvalidPoint }, // 10^x r^2 = 101.9 >= tp
        { "s - new kind", 0, 1.0f, InvalidPoint },
    };
    for (const Case& c : cases) {
        Session s = TheorySession();
        s.Analysis.PlotName = c.plot;
        s.Test.Treatment = static_cast<uint8_t>(c.treatment);
        EXPECT_EQ(Value(s, 1, c.x), c.expected) << c.plot << " x " << c.x;
    }
    // The counterpart of the -1.39 row above: the two abscissas lie on either side of the limit
    // 10^x r^2 = tp = 100, and only the lower one has a solution.
    Session s = TheorySession();
    s.Analysis.PlotName = "s - lg(t' / r ^ 2)";
    EXPECT_GT(Value(s, 1, -1.4f), 0.0f); // 10^x r^2 = 99.5 < tp
}

TEST(Recovery, TreatmentsEqualExplicitTheisDifferences)
{
    // Must equal the pumping duration that TheorySession sets, since the expected times and
    // differences below are built from it.
    const double tp = 100.0;
    for (const char* plot : { "s - lg(t')", "(s0 - s) - lg(t'')", "s - lg(t)" }) {
        for (int treatment : { 1, 2 }) {
            // Early recovery, and late recovery where s(tp + t) - s(t) is small against s(tp).
            for (const float x : { 0.6f, 1.9f }) {
                Session s = TheorySession();
                s.Analysis.PlotName = plot;
                s.Test.Treatment = static_cast<uint8_t>(treatment);
                const float value = Value(s, 1, x);
                // Read back after the evaluation because the expected drawdown is formed at this
                // time. For "s - lg(t)" the time itself is not checked here.
                const double t = s.Eval.EvalTime;
                const std::string what = std::string(plot) + " treatment "
                    + std::to_string(treatment) + " x " + std::to_string(x);
                if (std::string(plot) != "s - lg(t)") {
                    const double p10 = std::pow(10.0, x);
                    // Inverts the recovery abscissa. Treatment 1 has 10^x = (tp + t) / t, so x =
                    // 0.6 gives t = 100 / 2.981 = 33.5. Treatment 2 has 10^x = tp t / (tp + t), so
                    // the same x gives t = 398.1 / 96.02 = 4.15.
                    ExpectClose(t, treatment == 1 ? tp / (p10 - 1.0) : tp * p10 / (tp - p10), what);
                }
                auto theis = [&](double time) { return TheisDrawdown(s, 1000.0, 50.0, time); };
                // Treatment 1 expects the residual drawdown, pumping continued to tp + t less the
                // recovery part at t. Treatment 2 expects the rise since the stop, which is s(tp)
                // minus that residual.
                const double expected = treatment == 1 ? theis(tp + t) - theis(t)
                                                       : theis(tp) - theis(tp + t) + theis(t);
                EXPECT_NEAR(value, expected, 2e-5 * std::fabs(expected)) << what;
            }
        }
    }
}

// At x = 0 the Horner time tp / (10^x - 1) would divide by zero. The abscissa is therefore
// replaced by 1e-7 and handed back to the caller, which gives a very large but finite time.
TEST(Recovery, HornerAbscissaOfZeroBecomesTenToTheMinusSeven)
{
    Session s = TheorySession();
    s.Analysis.PlotName = "s - lg(t')";
    s.Test.Treatment = 1;
    float x = 0.0f;
    // Called directly, not through Value, because the check is on the changed abscissa.
    const float value = TheoreticalValue(s, 1, x);
    EXPECT_EQ(x, 1e-7f);
    // The expected time is about 4.34e8. The difference 10^x - 1 is only 2.3e-7 and has to be
    // formed in double: rounded to float it would be about 2.4e-7, some 3 percent off, far outside
    // the tolerance.
    ExpectClose(s.Eval.EvalTime, 100.0 / (std::pow(10.0, 1e-7f) - 1.0), "t");
    EXPECT_GT(s.Eval.EvalTime, 4e8f);
    EXPECT_NE(value, InvalidPoint);
    // The vertical offset is that of the pair evaluated, not one left by an earlier evaluation.
    s.Eval.EvalVerticalOffset = 99.0f;
    x = 0.5f;
    TheoreticalValue(s, 1, x);
    EXPECT_EQ(s.Eval.EvalVerticalOffset, 3.0f);
    // Other treatments leave the abscissa alone.
    s.Test.Treatment = 2;
    x = 0.0f;
    TheoreticalValue(s, 1, x);
    EXPECT_EQ(x, 0.0f);
}

// The plot with r' replaces the separate well distances by one equivalent distance. With equal
// rates at 50 and 80 m, r' = sqrt(50 * 80) = 63.2, X = 0.01 * 4000 = 40 and t = 100 * 40 / 60 =
// 66.7.
TEST(Recovery, EquivalentDistanceKind)
{
    Session s = TheorySession(2, 1);
    s.Analysis.PlotName = "s - lg(t' / r' ^ 2)";
    const float x = -2.0f;
    const float value = Value(s, 1, x);
    const double r = EquivDistance(s, 1);
    ExpectClose(s.Eval.EvalDistance, r, "r'");
    const double X = 1e-2 * r * r;
    ExpectClose(s.Eval.EvalTime, 100.0 * X / (100.0 - X), "t");
    // Both wells are evaluated at r', not at their own distances, so the result is twice the Theis
    // value of one well pumping 1000.
    EXPECT_NEAR(value, 2.0 * TheisDrawdown(s, 1000.0, r, s.Eval.EvalTime), 1e-4);
    // Without a total rate there is no equivalent distance.
    s.Test.Rates(1) = 0.0f;
    s.Test.Rates(2) = 0.0f;
    EXPECT_EQ(Value(s, 1, x), InvalidPoint);
}

// Two pumping wells with three rate steps each.
Session SteppedSession()
{
    Session s = TheorySession(2, 1, 3);
    // Each row is a well and each column a step. The values are the full rate during a step, not
    // the change from the step before; the second well stands still from 2 to 2.5 days and then
    // restarts.
    const float rates[2][3] = { { 500.0f, 1200.0f, 300.0f }, { 800.0f, 0.0f, 900.0f } };
    const float ends[2][3] = { { 1.0f, 3.0f, 10.0f }, { 2.0f, 2.5f, 10.0f } };
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) {
            s.Test.RateStepRates(i, k) = rates[i - 1][k - 1];
            s.Test.RateStepEnds(i, k) = ends[i - 1][k - 1];
        }
    s.Analysis.PlotName = "s - well";
    return s;
}

double SteppedDrawdown(const Session& s, double t)
{
    double total = 0.0;
    for (int i = 1; i <= 2; ++i) {
        double previousRate = 0.0;
        double start = 0.0;
        // The comparison is strict, so a step that starts exactly at t is left out and Theis is
        // not asked for a time of 0.
        for (int k = 1; k <= 3 && t > start; ++k) {
            const double rate = s.Test.RateStepRates(i, k);
            total
                += (rate - previousRate) * TheisDrawdown(s, 1.0, s.Test.Distances(i, 1), t - start);
            previousRate = rate;
            // A step starts where the one before it ends. The end of the last step is therefore
            // never used, and its rate continues beyond it, as the case t = 25 needs.
            start = s.Test.RateStepEnds(i, k);
        }
    }
    return total;
}

TEST(Superposition, WellsAndRateStepsBegun)
{
    // Before the first step end, exactly at step ends (the step starting there is not yet
    // superposed), between ends, and beyond the last end (every step).
    for (float t : { 0.5f, 1.0f, 2.0f, 2.7f, 3.0f, 6.0f, 25.0f }) {
        Session s = SteppedSession();
        const float value = Value(s, 1, t);
        const double expected = SteppedDrawdown(s, t);
        EXPECT_NEAR(value, expected, 2e-5 * std::fabs(expected) + 1e-6) << t;
        // The well counter is left in the session one past the last of the two wells.
        EXPECT_EQ(s.Eval.EvalPumpWell, 3);
    }
}

// A first step with rate 0 delays the well. Up to and including day 4 nothing has been superposed
// but a zero rate, so the result is exactly 0. At 150 days the last rate still counts although its
// step ended at 100.
TEST(Superposition, LateStartEqualsShiftedTheis)
{
    Session s = TheorySession(1, 1, 2);
    s.Test.RateStepRates(1, 1) = 0.0f;
    s.Test.RateStepEnds(1, 1) = 4.0f; // the well starts at 4 days
    s.Test.RateStepRates(1, 2) = 1000.0f;
    s.Test.RateStepEnds(1, 2) = 100.0f;
    s.Analysis.PlotName = "s - well";
    EXPECT_EQ(Value(s, 1, 3.0f), 0.0f);
    EXPECT_EQ(Value(s, 1, 4.0f), 0.0f);
    for (float t : { 4.5f, 10.0f, 150.0f }) {
        const double expected = TheisDrawdown(s, 1000.0, 50.0, t - 4.0);
        EXPECT_NEAR(Value(s, 1, t), expected, 2e-5 * expected) << t;
    }
}

// Valid evaluations are mixed in between the faults on the same session, so a result left over
// from the previous point would show up as a positive number where InvalidPoint is expected.
TEST(InvalidPoints, NoStaleValueAfterAValidPoint)
{
    Session s = TheorySession();
    ASSERT_GT(Value(s, 1, 0.0f), 0.0f);
    // A variant without a solution.
    s.Analysis.SchemeVariant = 6;
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    // A time argument of 0 (a = 0).
    s.Analysis.SchemeVariant = 0;
    ASSERT_GT(Value(s, 1, 0.0f), 0.0f);
    s.Params.Diffusivity = 0.0f;
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    // A key outside the catalogue.
    s = TheorySession();
    ASSERT_GT(Value(s, 1, 0.0f), 0.0f);
    // The trailing blank is deliberate: keys have to match exactly and are not trimmed.
    s.Analysis.SchemeKey = "Theis ";
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    // Scheme constants that define no solution.
    s.Analysis.SchemeKey = "HeteroLine";
    // The constant of this scheme contains ln(a / a2), which has no finite value for a2 = 0.
    s.Params.Diffusivity2 = 0.0f;
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    s.Analysis.SchemeKey = "TwoUnconf";
    s.Params.SpecificYield = 0.0f;
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
}

// Division by zero, a logarithm without a finite value and an index out of range must all come
// back as InvalidPoint, not as an exception thrown at the caller.
TEST(InvalidPoints, NumericAndIndexFaults)
{
    Session s = TheorySession();
    s.Params.Transmissivity = 0.0f; // scaling divides by T
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    s = TheorySession();
    s.Analysis.SchemeVariant = -1;
    s.Test.Distances(1, 1) = 0.0f; // ln(0.5625 X / 0)
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
    s = TheorySession();
    EXPECT_EQ(Value(s, 2, 0.0f), InvalidPoint); // one observation well only
    s.Analysis.PlotName = "s - lg(r)";
    // On this plot obs selects one of the session's times, not an observation well, so the limit
    // it breaks is a different one from the check above.
    EXPECT_EQ(Value(s, 9, 1.0f), InvalidPoint); // five times only
    s = TheorySession();
    s.Analysis.SchemeVariant = 1; // a dt / rw^2 with rw = 0
    s.Test.WellRadii(1) = 0.0f;
    EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint);
}

// A drawdown of exactly 0 is a proper value on a linear axis but has no logarithm. It is produced
// in two ways: an observation point on a constant-head boundary, where the image cancels the well,
// and a session with no pumping wells, where the sum is empty.
TEST(LogarithmicKinds, NonPositiveValuesAreInvalid)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = "Theis-I";
    s.Test.ObsBoundDist(1) = 0.0f; // on the constant-head boundary: drawdown 0
    s.Analysis.PlotName = "s - lg(t)";
    EXPECT_EQ(Value(s, 1, 0.0f), 0.0f);
    for (const char* plot :
        { "lg(s) - lg(t)", "lg(s*) - lg(t / r ^ 2)", "lg(ds) - lg(t / d ^ 2)" }) {
        s.Analysis.PlotName = plot;
        EXPECT_EQ(Value(s, 1, 0.0f), InvalidPoint) << plot;
    }
    Session none = TheorySession(0, 1);
    none.Analysis.PlotName = "s - lg(t)";
    EXPECT_EQ(Value(none, 1, 0.0f), 0.0f);
    none.Analysis.PlotName = "lg(s) - lg(t)";
    EXPECT_EQ(Value(none, 1, 0.0f), InvalidPoint);
}

// With an exponent of 2 and x = 3, the power plot must give t = 3 ^ 2 = 9, while the other kinds
// that read the abscissa as plain time must stay at 3 and leave the stored exponent alone.
TEST(TimePowerKinds, OnlyThePowerPlotReadsTheUsersExponent)
{
    Session s = TheorySession();
    s.Analysis.TimePower = 2.0f;
    for (const char* plot :
        { "Ucode", "AModel", "(s1 / s2) - (f1 / f2)", "lg(s0 / s) - lg(f0 / f)" }) {
        s.Analysis.PlotName = plot;
        Value(s, 1, 3.0f);
        EXPECT_EQ(s.Eval.EvalTime, 3.0f) << plot;
        EXPECT_EQ(s.Analysis.TimePower, 2.0f) << plot;
    }
    s.Analysis.PlotName = "s - t ^ n";
    Value(s, 1, 3.0f);
    EXPECT_EQ(s.Eval.EvalTime, 9.0f);
}

TEST(TimeArgumentTable, EveryRow)
{
    struct Case
    {
        std::string key;
        int variant;
        bool drainage;
        std::string boundary;
        double expected; // for dt = 2 days with the fixture's parameters
    };
    // Double copies of the fixture's parameters, which must be kept in step with TheorySession.
    // The expected column is computed from them, independently of the session.
    const double T = 100, a = 1e5, S = 1e-3, S2 = 1e-3, Sy = 0.1, a2 = 4e4, m = 20, rw = 0.1,
                 B2 = 200, S2a = 1e-4, dt = 2, ks = 1, Ss = 1e-4;
    // For "Theis" variant 1 the argument is 1e5 * 2 / 0.1 ^ 2 = 2e7; for "LeakyUnconst" variant -1
    // it is 2 * 1e5 * 4e4 / 1.4e5 * 2, about 114286. "Line-II-II" variant 6 appears twice because
    // its boundary position selects the formula.
    const std::vector<Case> cases = {
        { "Theis", 1, false, "", a * dt / (rw * rw) },
        { "Theis", 2, false, "", a * dt / (rw * rw) },
        { "Line-II-II", 6, false, "TB", a * dt / (rw * rw) },
        { "Line-II-II", 6, false, "LR", 4 * a * dt },
        { "Unconf", 0, false, "", m * T * dt / S },
        { "Unconf-I-II", 5, false, "", m * T * dt / S },
        { "Unconf-I", 3, false, "", T * dt / (m * Sy) },
        { "Unconf", 6, false, "", dt },
        { "Unconf", 8, true, "", dt },
        { "Unconf", 9, false, "", T * dt / (rw * rw * S2) },
        { "Unconf", 12, false, "", 4 * T * dt / Sy },
        { "Unconf", 10, false, "", 4 * a * dt },
        { "LeakyUnconst", 1, false, "", a2 * dt },
        { "LeakyUnconst", 3, false, "", 4 * a * dt },
        { "LeakyUnconst", -1, false, "", 2 * a * a2 / (a + a2) * dt },
        { "LeakyCapasity", 5, false, "", 4 * T * dt / S },
        { "LeakyCapasity", 6, false, "", Pi * std::sqrt(S2a * dt) },
        { "LeakyCapasity", 9, false, "", 4 * a * dt },
        { "LeakyCapasity", 8, false, "", 4 * dt },
        { "LeakyCapasity", 2, false, "", T * dt / S },
        { "LeakyLine", 3, false, "", 4 * T * m * dt / S },
        { "Slope", 0, false, "", 4 * T * m * dt / S },
        { "Slope", 1, false, "", 4 * a * dt },
        { "TwoUnconf", 1, false, "", dt },
        { "HorWell", 2, false, "", dt },
        { "Multilayers", 3, false, "", 4 * T * dt / S },
        { "Multilayers2", 7, false, "", T * dt / (S * rw * rw) },
        { "Fracture", 2, false, "", T * dt / (S * rw * rw) },
        { "Fracture", 3, false, "", 4 * a * dt / (B2 * B2) },
        { "Fracture", 4, false, "", 4 * a * dt },
        { "Fracture", 6, false, "", 4 * T * dt / (S * B2 * B2) },
        { "Fracture", 7, false, "", 4 * a * dt },
        { "HeteroLine", 5, false, "", a2 * dt },
        { "Constant head", 4, false, "", a2 * dt },
        { "Constant head", 6, false, "", a * dt },
        { "Slug test", 0, false, "", T * dt },
        { "Slug test", 2, false, "", m * ks * dt / Ss },
        { "Theis", 0, false, "", 4 * a * dt },
        { "Theis-I^II", 0, false, "", 4 * a * dt },
        { "Point-I", 0, false, "", 4 * a * dt },
        { "River", 2, false, "", 4 * a * dt },
    };
    for (const Case& c : cases) {
        Session s = TheorySession();
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Flags.Drainage = c.drainage;
        s.Analysis.BoundaryPosition = c.boundary;
        const StepArguments args = TimeArguments(s, 1, 1, 2.0f, 2.0f);
        const std::string what = c.key + " " + std::to_string(c.variant);
        ExpectClose(args.arg, c.expected, what);
        if (c.key != "Slug test") {
            // The other two arguments apply the factor arg / dt to tp + dt and to tp, with tp =
            // 100. For "Theis" variant 0 the factor is 4e5, giving 8e5, 4.08e7 and 4e7. The
            // square-root row follows the same rule: its factor is taken at dt and then multiplied
            // by the longer time.
            ExpectClose(args.second, (100.0 + dt) * (c.expected / dt), what + " second");
            ExpectClose(args.third, c.expected / dt * 100.0, what + " third");
        }
    }
}

// In "Slug test" variant 1 the first two arguments change places: `arg` belongs to tp + t and
// `second` to t. With the factor 4 T / S = 4e5 they are 4.08e7 and 8e5.
TEST(TimeArgumentTable, SlugRecoveryAndDirectionalRows)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = "Slug test";
    s.Analysis.SchemeVariant = 1;
    const StepArguments slug = TimeArguments(s, 1, 1, 2.0f, 2.0f);
    const double factor = 4.0 * 100.0 / 1e-3;
    ExpectClose(slug.arg, (100.0 + 2.0) * factor, "arg");
    ExpectClose(slug.second, factor * 2.0, "second");
    ExpectClose(slug.third, factor * 100.0, "third");

    // The anisotropic plane: the direction is z - ExtraParam degrees, z itself for "AModel".
    for (const char* plot : { "s - lg(t)", "AModel" }) {
        Session d = TheorySession();
        d.Analysis.SchemeKey = "Leaky";
        d.Analysis.SchemeVariant = 3;
        d.Analysis.PlotName = plot;
        d.Params.ExtraParam = 10.0f;
        d.Eval.EvalVerticalOffset = 40.0f;
        // The offset field holds an angle here: 40 - 10 = 30 degrees on an ordinary plot, and the
        // full 40 on "AModel".
        const double degrees = std::string(plot) == "AModel" ? 40.0 : 30.0;
        const double theta = degrees * Pi / 180.0;
        const double T = 100, kz = 2, S = 1e-3, dt = 2;
        const double c = std::cos(theta), sn = std::sin(theta);
        const StepArguments args = TimeArguments(d, 1, 1, 2.0f, 2.0f);
        // At 30 degrees the directional term is 2 * 0.75 + 100 * 0.25 = 26.5, so the argument is
        // 1600 / 0.0265, about 60377.
        ExpectClose(args.arg, 4 * T * kz * dt / ((kz * c * c + T * sn * sn) * S), plot);
        // The direction also stays in the session, converted to radians.
        EXPECT_NEAR(d.Eval.EvalAux1, theta, 1e-6) << plot;
    }
}

TEST(ScalingTable, EveryRow)
{
    struct Case
    {
        std::string key;
        int variant;
        std::string boundary;
        double divisor; // 0: multiplied by `factor` instead
        double factor;
        bool dividesByT;
    };
    const double T = 100, T2 = 50, m = 20, kz = 2;
    const std::vector<Case> cases = {
        { "Line", 0, "", 8 * Pi * T, 0, true },
        { "Line-I-II", 3, "TB", 8 * Pi * T, 0, true },
        { "Line-II-II", 0, "TB", 8 * Pi * T, 0, true },
        { "Line-II-II", 2, "TB", 4 * Pi * T, 0, true },
        { "Line-II-II", 6, "TB", 4 * Pi * T * m, 0, true },
        { "Line-II-II", 6, "LR", 8 * Pi * T, 0, true },
        { "Line-II-II-(I)", 1, "", 4 * Pi * T, 0, true },
        { "LeakyUnconst", 2, "", 2 * Pi * (T + T2), 0, false },
        { "HeteroLine", 1, "", 4 * Pi * T2, 0, false },
        { "HeteroLine", 2, "", 4 * Pi * T, 0, true },
        { "HorWell", 3, "", 4 * std::sqrt(Pi * T * kz), 0, true },
        { "HorWell", 2, "", 2 * Pi * m * std::cbrt(T * T * kz), 0, true },
        { "HorWell", 5, "", 0, 1.0, false },
        { "Slug test", 1, "", 0, 1.5, false },
        { "Constant head", 0, "", 0, 2.0, false },
        { "Theis", 0, "", 4 * Pi * T, 0, true },
        { "Multilayers", 2, "", 4 * Pi * T, 0, true },
    };
    for (const Case& c : cases) {
        Session s = TheorySession();
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Analysis.BoundaryPosition = c.boundary;
        const std::string what = c.key + " " + std::to_string(c.variant) + " " + c.boundary;
        // The input 10 is either divided or multiplied. The common divisor 4 pi T = 1256.6 gives
        // 0.00796, while "Slug test" variant 1 gives 10 * 1.5 = 15.
        const double expected = c.divisor != 0 ? 10.0 / c.divisor : 10.0 * c.factor;
        ExpectClose(ScaleToDrawdown(s, 1, 10.0f, 0.5), expected, what);
        // T = 0: only the rows that divide by T fail.
        s.Params.Transmissivity = 0.0f;
        // "LeakyUnconst" divides by T + T2, which is still 50 when T is 0, and "HeteroLine"
        // variant 1 divides by T2 alone. The blank at the end of the compared text is needed
        // because `what` ends with a separator followed by the empty boundary.
        const bool dividesByT
            = c.divisor != 0 && c.key != "LeakyUnconst" && what != "HeteroLine 1 ";
        // Called on its own, the scaling reports a zero divisor by throwing; through
        // TheoreticalValue the same T = 0 comes out as InvalidPoint.
        if (dividesByT)
            EXPECT_THROW(ScaleToDrawdown(s, 1, 10.0f, 0.5), EvaluationError) << what;
        else
            EXPECT_NO_THROW(ScaleToDrawdown(s, 1, 10.0f, 0.5)) << what;
    }
    // The failure mark of the layered schemes.
    Session s = TheorySession();
    s.Analysis.SchemeKey = "TwoUnconf";
    s.Analysis.SchemeVariant = 1;
    EXPECT_EQ(ScaleToDrawdown(s, 1, 10.0f, FailedSolutionMark), InvalidPoint);
    s.Analysis.SchemeVariant = 2;
    // The mark counts as a failure only for certain schemes and variants. For "TwoUnconf" variant
    // 2 it is scaled like any other solution value.
    EXPECT_NE(ScaleToDrawdown(s, 1, 10.0f, FailedSolutionMark), InvalidPoint);
    s.Analysis.SchemeKey = "Multilayers";
    // The variant is still 2 here, so it is the change of key that makes the mark count again.
    EXPECT_EQ(ScaleToDrawdown(s, 1, 10.0f, FailedSolutionMark), InvalidPoint);
}

TEST(WaterTableForms, CorrectionAndHeadTransform)
{
    const double m = 20.0;
    struct Case
    {
        std::string key;
        int variant;
        bool corrected;
        float value;
        double expected;
    };
    // Two conversions are covered. The correction takes a drawdown: 3 gives 20 - sqrt(400 - 120) =
    // 3.27. The head transform takes a difference of squared heads: 30 gives 20 - sqrt(370) =
    // 0.76, and a set correction flag does not add a second conversion. Where the root would be
    // negative, as for 12 or 500, the result stops at the thickness 20.
    const std::vector<Case> cases = {
        { "Unconf", 0, true, 3.0f, m - std::sqrt(m * m - 2 * m * 3.0) },
        { "Unconf", 0, true, 12.0f, m }, // 2 m s >= m^2
        { "Unconf", 0, false, 3.0f, 3.0 },
        { "Unconf-I", 0, true, 3.0f, 3.0 },
        { "Unconf", 10, false, 30.0f, m - std::sqrt(m * m - 30.0) },
        { "Unconf", 11, true, 30.0f, m - std::sqrt(m * m - 30.0) },
        { "River", 1, false, 30.0f, m - std::sqrt(m * m - 30.0) },
        { "River", 3, true, 3.0f, m - std::sqrt(m * m - 2 * m * 3.0) },
        { "River", 3, false, 3.0f, 3.0 },
        { "Slope", 2, false, 500.0f, m },
        { "Slope", 0, false, 30.0f, 30.0 },
    };
    for (const Case& c : cases) {
        Session s = TheorySession();
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
        s.Flags.CorrectedDrawdown = c.corrected;
        ExpectClose(
            WaterTableForm(s, c.value), c.expected, c.key + " " + std::to_string(c.variant));
    }
    // The converted zone of "Unconf" variant 12.
    Session s = TheorySession();
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = 12;
    s.Test.InitialHead = 25.0f;
    s.Eval.EvalDistance = 50.0f;
    s.Eval.EvalAux2 = 60.0;
    // The point at 50 lies inside the converted zone of radius 60, so the initial head above the
    // aquifer top is added: 25 + 2 - 20 = 7. With the radius at 40 the point is outside and the
    // value passes unchanged.
    EXPECT_FLOAT_EQ(WaterTableForm(s, 2.0f), 25.0f + 2.0f - 20.0f);
    s.Eval.EvalAux2 = 40.0;
    EXPECT_EQ(WaterTableForm(s, 2.0f), 2.0f);
}

TEST(SchemeConstants, PreparedBeforeTheWells)
{
    Session s = TheorySession();
    s.Analysis.SchemeKey = "HeteroLine";
    s.Params.Transmissivity2 = s.Params.Transmissivity;
    s.Params.Diffusivity2 = s.Params.Diffusivity;
    Value(s, 1, 0.0f);
    // With equal diffusivities the formula below becomes 0 / 0. Its limit is -1 + 1 = 0, and
    // exactly that is expected.
    EXPECT_EQ(s.Eval.EvalAux1, 0.0);
    const double a = 1e5, a2 = 4e4;
    s.Params.Diffusivity2 = static_cast<float>(a2);
    Value(s, 1, 0.0f);
    // With a = 1e5 and a2 = 4e4 this is -1.667 * 0.916 + 1 = -0.527. Variant 1 then subtracts
    // ln(2.5) as well and arrives at -1.443.
    EXPECT_NEAR(s.Eval.EvalAux1, a / (a2 - a) * std::log(a / a2) + 1.0, 1e-12);
    s.Analysis.SchemeVariant = 1; // T2 = T: K - ln(a / a2)
    Value(s, 1, 0.0f);
    EXPECT_NEAR(s.Eval.EvalAux1, a / (a2 - a) * std::log(a / a2) + 1.0 - std::log(a / a2), 1e-12);

    s = TheorySession();
    s.Analysis.SchemeKey = "TwoUnconf";
    s.Test.AquitardThickness = 5.0f;
    Value(s, 1, 0.0f);
    // The meaning of the auxiliary fields depends on the variant. Variant 0 stores 500 * 0.1 /
    // 0.101 = 495.05 in the first; variant 1 stores the sum of the three storage terms, 0.1011,
    // there and 100 * 500 = 50000 in the second.
    EXPECT_NEAR(s.Eval.EvalAux1, 5.0 / 0.01 * 0.1 / (1e-3 + 0.1), 1e-3);
    s.Analysis.SchemeVariant = 1;
    Value(s, 1, 0.0f);
    EXPECT_NEAR(s.Eval.EvalAux1, 1e-4 + 1e-3 + 0.1, 1e-7);
    EXPECT_NEAR(s.Eval.EvalAux2, 100.0 * 5.0 / 0.01, 1e-2);

    s = TheorySession();
    s.Analysis.SchemeKey = "Slug test";
    s.Analysis.SchemeVariant = 2;
    Value(s, 1, 0.0f);
    const double ratio = 100.0 / (20.0 * 1.0);
    const double storage = 1e-3 / 1e-4;
    // The ratio is 5 and the storage quotient 10, so the two constants are sqrt(0.5) = 0.707 and
    // sqrt(50) = 7.07.
    EXPECT_NEAR(s.Eval.EvalAux1, std::sqrt(ratio / storage), 1e-6);
    EXPECT_NEAR(s.Eval.EvalAux2, std::sqrt(ratio * storage), 1e-5);
}

TEST(RateAndDistance, TotalRateAndEquivalentDistance)
{
    Session s = TheorySession(2, 1);
    s.Test.Rates(1) = 300.0f;
    s.Test.Rates(2) = 100.0f;
    EXPECT_EQ(TotalRate(s), 400.0f);
    // Distances 50 and 80 m weighted 3 : 1.
    EXPECT_NEAR(EquivDistance(s, 1),
        std::exp((300.0 * std::log(50.0) + 100.0 * std::log(80.0)) / 400.0), 1e-4);
    Session one = TheorySession(1, 1);
    EXPECT_NEAR(EquivDistance(one, 1), 50.0f, 1e-4);
    for (float r : { 0.0f, -5.0f }) { // no logarithm: the invalid point, never a value
        Session zero = one;
        zero.Test.Distances(1, 1) = r;
        EXPECT_EQ(EquivDistance(zero, 1), InvalidPoint) << r;
    }
    s.Test.Rates(1) = 0.0f;
    s.Test.Rates(2) = 0.0f;
    EXPECT_EQ(EquivDistance(s, 1), InvalidPoint);
    s.Test.Rates(1) = 100.0f;
    s.Test.Distances(2, 1) = 0.0f;
    // The second well has rate 0 at this point, yet its zero distance still makes the result
    // invalid: a weight of 0 does not take a well out of the check.
    EXPECT_EQ(EquivDistance(s, 1), InvalidPoint);
    EXPECT_EQ(TotalRate(TheorySession(0, 1)), 0.0f);
}

// Every key and listed variant on one fixture: a finite value or an invalid point, and nothing
// in the session changed but the evaluation variables.
TEST(CatalogueSweep, EveryKeyAndVariantGivesAValueOrAnInvalidPoint)
{
    const std::vector<testing::Variants> catalogue = testing::SweepVariants();
    for (const CatalogueEntry& entry : SchemeCatalogue()) {
        // Makes sure the sweep list covers the whole scheme catalogue, so a scheme added there
        // without listed variants fails here instead of going untested.
        bool listed = false;
        for (const testing::Variants& v : catalogue)
            listed = listed || v.key == entry.key;
        EXPECT_TRUE(listed) << entry.key;
    }

    // One plot that takes the abscissa as time and one that takes it as distance for schemes
    // without images, so each variant is tried on both kinds.
    const char* plots[] = { "s - lg(t)", "s - lg(r)" };
    for (const testing::Variants& v : catalogue)
        for (int variant : v.variants)
            for (const char* plot : plots) {
                Session s = TheorySession(2, 1);
                s.Test.WedgeAngle = 90.0f;
                s.Analysis.BoundaryPosition = "TB";
                s.Analysis.SchemeKey = v.key;
                s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
                s.Analysis.PlotName = plot;
                s.Analysis.TimePower = 0.5f;
                // A full copy taken after all the inputs are set, so every difference found below
                // was made by the evaluation. The evaluation variables are left out of the
                // comparison because they are meant to change.
                const Session before = s;
                const float value = Value(s, 1, 0.3f);
                const std::string what = v.key + " " + std::to_string(variant) + " " + plot;
                // Rejects NaN and infinity, and also a finite number at or below -1e29 that is not
                // exactly InvalidPoint, as would result from doing arithmetic on a huge negative
                // mark.
                EXPECT_TRUE(std::isfinite(value) && (value == InvalidPoint || value > -1e29f))
                    << what << " " << value;
                EXPECT_EQ(s.Params, before.Params) << what;
                EXPECT_EQ(s.Flags, before.Flags) << what;
                EXPECT_EQ(s.Analysis.SchemeKey, before.Analysis.SchemeKey) << what;
                EXPECT_EQ(s.Analysis.SchemeVariant, before.Analysis.SchemeVariant) << what;
                EXPECT_EQ(s.Analysis.PlotName, before.Analysis.PlotName) << what;
                EXPECT_EQ(s.Analysis.TimePower, before.Analysis.TimePower) << what;
                EXPECT_EQ(s.Analysis.BoundaryPosition, before.Analysis.BoundaryPosition) << what;
                EXPECT_TRUE(s.Test.Distances == before.Test.Distances) << what;
                EXPECT_TRUE(s.Test.ObsBoundDist == before.Test.ObsBoundDist) << what;
                EXPECT_TRUE(s.Test.ObsBoundDist2 == before.Test.ObsBoundDist2) << what;
                EXPECT_TRUE(s.Test.PumpBoundDist == before.Test.PumpBoundDist) << what;
                EXPECT_TRUE(s.Test.RateStepRates == before.Test.RateStepRates) << what;
                EXPECT_TRUE(s.Test.RateStepEnds == before.Test.RateStepEnds) << what;
                EXPECT_TRUE(s.Test.WellRadii == before.Test.WellRadii) << what;
                EXPECT_TRUE(s.Test.Times == before.Test.Times) << what;
                EXPECT_EQ(s.Test.ReflectionCount, before.Test.ReflectionCount) << what;
            }
}

} // namespace
} // namespace quelmora::schema
