// Neuman's delayed-yield solution: its published limits (Theis with S at early time, Theis with
// Sy at late time), the continuity of its partial-penetration and screen-average forms, the
// observation geometry and the degenerate inputs.
#include "core/solutions/delayneuman.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <latch>
#include <thread>
#include <vector>

namespace quelmora::delayneuman {
namespace {

constexpr float Thickness = 20.0f;

// An aquifer 20 m thick; T = 10 m2/d, S / Sy = 0.001 / 0.1; one pumping well and one
// observation well with their screens (depth of the centre below the top, length).
Session MakeSession(float pumpDepth, float pumpLength, float obsDepth, float obsLength,
    int variant = 0, const char* plot = "s - lg(t)")
{
    Session s;
    s.Analysis.SchemeKey = "Unconf";
    s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
    s.Analysis.PlotName = plot;
    s.Flags.Isotropic = true;
    s.Params.Transmissivity = 10.0f;
    s.Params.VerticalConductivity = 0.5f;
    s.Params.Storativity = 0.001f;
    s.Params.SpecificYield = 0.1f;
    s.Test.Thickness = Thickness;
    s.Test.PumpScreenDepth.Redim(1);
    s.Test.PumpScreenLength.Redim(1);
    s.Test.ObsScreenDepth.Redim(1);
    s.Test.ObsScreenLength.Redim(1);
    s.Test.PumpScreenDepth(1) = pumpDepth;
    s.Test.PumpScreenLength(1) = pumpLength;
    s.Test.ObsScreenDepth(1) = obsDepth;
    s.Test.ObsScreenLength(1) = obsLength;
    return s;
}

// Distance at which beta = r^2 / m^2 (isotropic) takes the given value.
float DistanceFor(double beta) { return static_cast<float>(Thickness * std::sqrt(beta)); }

// The piecewise sum stops when the mean of the last two partial sums changes by at most 1 %.
constexpr double SumTolerance = 0.01;

// The time-independent parts of the integrand are kept from one time to the next of the same
// geometry: a value must not depend on what was evaluated before it, in any order and across a
// change of geometry (another distance, another screen, another sigma).
TEST(NeumanDrawdown, AValueDoesNotDependOnTheEvaluationsBeforeIt)
{
    const float times[] = { 0.05f, 3.0f, 0.2f, 5e4f, 40.0f, 0.05f };
    const Session a = MakeSession(12.0f, 8.0f, 6.0f, 2.0f);
    Session b = MakeSession(12.0f, 8.0f, 6.0f, 2.0f);
    b.Params.SpecificYield = 0.2f;
    auto first = [](const Session& s, float ts, float r) {
        // A geometry evaluated nowhere else clears what the last evaluation kept.
        Session other = s;
        other.Test.PumpScreenLength(1) = 7.5f;
        NeumanDrawdown(other, 1, 1, 1.0f, 11.0f);
        return NeumanDrawdown(s, 1, 1, ts, r);
    };
    for (const float ts : times)
        for (const float r : { 15.0f, 4.0f }) {
            SCOPED_TRACE(testing::Message() << "ts " << ts << " r " << r);
            const double aloneA = first(a, ts, r);
            const double aloneB = first(b, ts, r);
            for (const float before : times) {
                NeumanDrawdown(a, 1, 1, before, r);
                EXPECT_EQ(NeumanDrawdown(a, 1, 1, ts, r), aloneA);
                EXPECT_EQ(NeumanDrawdown(b, 1, 1, ts, r), aloneB);
                NeumanDrawdown(b, 1, 1, before, r);
                EXPECT_EQ(NeumanDrawdown(a, 1, 1, ts, r), aloneA);
            }
        }
}

// The kept tables belong to one geometry, the observation point's height included: a point
// evaluated after points at other heights of the same well and distance keeps its own value, the
// limit of the average over a short screen centred on it.
TEST(NeumanDrawdown, APointAfterPointsAtOtherHeightsKeepsItsValue)
{
    const float depths[] = { 17.0f, 3.0f, 10.0f };
    for (const float ts : { 0.5f, 50.0f })
        for (const float depth : depths) {
            SCOPED_TRACE(testing::Message() << "ts " << ts << " depth " << depth);
            for (const float other : depths)
                if (other != depth)
                    NeumanDrawdown(MakeSession(14.0f, 6.0f, other, 0.0f, 1), 1, 1, ts, 12.0f);
            const double point
                = NeumanDrawdown(MakeSession(14.0f, 6.0f, depth, 0.0f, 1), 1, 1, ts, 12.0f);
            const double screen
                = NeumanDrawdown(MakeSession(14.0f, 6.0f, depth, 0.02f, 0), 1, 1, ts, 12.0f);
            EXPECT_NEAR(point, screen, 1e-3 * screen);
        }
}

// The node parts are shared by the threads and built by whichever thread needs a piece first;
// neither may change a value. Pinned to the bit: the screen average at early, middle and late
// time, the point of a fully penetrating well, the point sink at the top, a short screen's
// centre.
TEST(NeumanDrawdown, ValuesArePinnedToTheBit)
{
    struct Case
    {
        float pumpDepth, pumpLength, obsDepth, obsLength;
        int variant;
        float ts, r;
        double sd;
    };
    const Case cases[] = {
        { 12.0f, 8.0f, 6.0f, 2.0f, 0, 0.2f, 15.0f, 0x1.963dd5a883cb4p-4 },
        { 12.0f, 8.0f, 6.0f, 2.0f, 0, 40.0f, 15.0f, 0x1.973d4369470ffp-1 },
        { 12.0f, 8.0f, 6.0f, 2.0f, 0, 5e4f, 15.0f, 0x1.be3b86c49bb9ep+2 },
        { 10.0f, 20.0f, 15.0f, 0.0f, 1, 1.0f, 4.0f, 0x1.0abb53745ddfbp+0 },
        { 0.0f, 0.0f, 10.0f, 20.0f, 0, 1000.0f, 15.0f, 0x1.8925bfbb897dbp+1 },
        { 14.0f, 6.0f, 5.0f, 0.02f, 1, 50.0f, 12.0f, 0x1.c39af4c7a088ep-1 },
    };
    for (const Case& c : cases) {
        const Session s
            = MakeSession(c.pumpDepth, c.pumpLength, c.obsDepth, c.obsLength, c.variant);
        EXPECT_EQ(NeumanDrawdown(s, 1, 1, c.ts, c.r), c.sd)
            << "screen " << c.pumpDepth << "/" << c.pumpLength << ", observation " << c.obsDepth
            << "/" << c.obsLength << ", ts " << c.ts << ", r " << c.r;
    }
}

// Threads that evaluate the same geometries at once share each piece's nodes, one building
// what another then reads, and more geometries than are kept at a time, so that tables are
// dropped or taken for another geometry while other threads still read them. Every thread,
// each in its own order, gets the bits of one thread alone.
TEST(NeumanDrawdown, ThreadsEvaluatingAtOnceGetTheValuesOfOneThread)
{
    const Session s = MakeSession(12.0f, 8.0f, 6.0f, 2.0f);
    const float times[] = { 0.05f, 0.2f, 3.0f, 40.0f, 5e4f };
    constexpr size_t Times = std::size(times);
    constexpr size_t Distances = 12;
    constexpr size_t Values = Times * Distances;
    const auto value = [&](size_t k) {
        const float r = 3.0f + 1.5f * static_cast<float>(k / Times);
        return NeumanDrawdown(s, 1, 1, times[k % Times], r);
    };
    std::vector<double> alone(Values);
    for (size_t k = 0; k < Values; ++k)
        alone[k] = value(k);

    constexpr size_t Threads = 8;
    std::vector<std::vector<double>> got(Threads, std::vector<double>(Values));
    std::latch start(Threads);
    {
        std::vector<std::jthread> threads;
        for (size_t t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                // 7 and the number of values have no common factor: every value once.
                for (size_t step = 0; step < Values; ++step) {
                    const size_t k = (step * 7 + t * 13) % Values;
                    try {
                        got[t][k] = value(k);
                    } catch (const EvaluationError&) {
                        got[t][k] = std::nan("");
                    }
                }
            });
    }
    for (size_t t = 0; t < Threads; ++t)
        EXPECT_EQ(got[t], alone) << "thread " << t;
}

// 0 and the first count zeros of J0, by Newton's method from McMahon's first term (k - 1/4) pi.
std::vector<double> J0ZerosFromZero(int count)
{
    std::vector<double> zeros { 0.0 };
    for (int k = 1; k <= count; ++k) {
        double x = (k - 0.25) * funcspec::Pi;
        for (int step = 0; step < 8; ++step)
            x += std::cyl_bessel_j(0.0, x) / std::cyl_bessel_j(1.0, x);
        zeros.push_back(x);
    }
    return zeros;
}

// The pieces of the integral run between successive zeros of J0(y sqrt(beta)), and the sum stops
// once the mean of the last two partial sums changes by at most 1 % of that mean itself: a
// negative mean never passes, and the sum goes on to its 50th piece unless the last two means
// are both below 0.001. Just above the bottom, below a screen from 11 m to 17 m, 0.5 m away and
// early, the means stay near -0.003 (the 20-point rule is too coarse here): the result is the
// mean of the 49th and 50th, not that of the first two that agree to 1 %.
TEST(NeumanDrawdown, NegativeEstimatesNeverPassTheRelativeTest)
{
    const Session s = MakeSession(14.0f, 6.0f, 19.5f, 0.0f, 1);
    const std::vector<double> zeros = J0ZerosFromZero(50);
    for (const float ts : { 0.2f, 0.7f }) {
        const NeumanParams p = MakeNeumanParams(s, 1, 1, ts, 0.5f);
        double total = 0.0;
        double estimate = 0.0;
        double previous = 0.0;
        for (size_t k = 1; k <= 50; ++k) {
            const double part
                = NeumanIntervalIntegral(p, zeros[k - 1] / p.SqrtBeta, zeros[k] / p.SqrtBeta);
            total += part;
            previous = estimate;
            estimate = total - part / 2.0;
            if (k >= 5) {
                ASSERT_LT(estimate, -0.001) << "ts " << ts << ", piece " << k;
            }
        }
        const double expected = (estimate + previous) / 2.0;
        EXPECT_NEAR(NeumanDrawdown(s, 1, 1, ts, 0.5f), expected, 1e-9 * std::fabs(expected))
            << "ts " << ts;
    }
}

TEST(NeumanDrawdown, EarlyTimeFollowsTheisWithStorativity)
{
    // Fully penetrating well, observation point 15 m below the water table. Drainage at the
    // water table lowers the early drawdown within a layer about sqrt(beta ts) times the
    // thickness deep; the point lies well below it.
    const Session s = MakeSession(10.0f, 20.0f, 15.0f, 0.0f, 1);
    for (double beta : { 0.001, 0.01 })
        for (float ts : { 0.1f, 0.3f, 1.0f }) {
            const double theis = funcspec::WellFunction(1.0f / (4.0f * ts));
            EXPECT_NEAR(NeumanDrawdown(s, 1, 1, ts, DistanceFor(beta)), theis, SumTolerance * theis)
                << "beta " << beta << ", ts " << ts;
        }
}

TEST(NeumanDrawdown, LateTimeFollowsTheisWithSpecificYield)
{
    const Session s = MakeSession(10.0f, 20.0f, 10.0f, 20.0f);
    const double sigma = 0.001 / 0.1;
    for (double beta : { 0.01, 0.1, 1.0 })
        for (float ts : { 1e4f, 3e4f, 1e5f }) {
            // ty = Sy-based dimensionless time = sigma ts.
            const double theis
                = funcspec::WellFunction(static_cast<float>(1.0 / (4.0 * sigma * ts)));
            EXPECT_NEAR(NeumanDrawdown(s, 1, 1, ts, DistanceFor(beta)), theis, SumTolerance * theis)
                << "beta " << beta << ", ts " << ts;
        }
}

TEST(NeumanDrawdown, NegligibleEarlyDrawdownIsExactlyZero)
{
    const Session s = MakeSession(10.0f, 20.0f, 10.0f, 20.0f);
    EXPECT_EQ(NeumanDrawdown(s, 1, 1, 0.01f, DistanceFor(0.01)), 0.0);
    EXPECT_GT(NeumanDrawdown(s, 1, 1, 0.1f, DistanceFor(0.01)), 0.0);
}

TEST(NeumanDrawdown, PartialPenetrationFormTendsToTheFullyPenetratingOne)
{
    // A screen from 1e-4 m to 19.9999 m goes through the partial-penetration factors; the
    // exact 0..20 m screen takes the fully penetrating factor 1.
    for (int variant : { 0, 1 }) {
        const Session full = MakeSession(10.0f, 20.0f, 6.0f, 4.0f, variant);
        const Session almost = MakeSession(10.0f, 19.9998f, 6.0f, 4.0f, variant);
        for (float ts : { 0.5f, 50.0f, 5000.0f }) {
            const double a = NeumanDrawdown(full, 1, 1, ts, 15.0f);
            const double b = NeumanDrawdown(almost, 1, 1, ts, 15.0f);
            EXPECT_NEAR(b, a, 1e-3 * a) << "variant " << variant << ", ts " << ts;
        }
    }
}

TEST(NeumanDrawdown, ShortScreenAverageTendsToThePointValue)
{
    // Variant 0 averages over the observation screen, variant 1 takes its centre.
    const Session screen = MakeSession(14.0f, 6.0f, 5.0f, 0.02f, 0);
    const Session point = MakeSession(14.0f, 6.0f, 5.0f, 0.02f, 1);
    for (float ts : { 0.5f, 50.0f, 5000.0f }) {
        const double a = NeumanDrawdown(point, 1, 1, ts, 12.0f);
        const double b = NeumanDrawdown(screen, 1, 1, ts, 12.0f);
        EXPECT_NEAR(b, a, 1e-3 * a) << "ts " << ts;
    }
}

TEST(NeumanDrawdown, ScreenAtTheTopOfZeroLengthIsAPointSink)
{
    // lD = 0 selects the gamma coth(gamma) factor: finite, and between no drawdown and that of
    // a fully penetrating well at late time.
    const Session top = MakeSession(0.0f, 0.0f, 10.0f, 20.0f);
    const double sd = NeumanDrawdown(top, 1, 1, 1000.0f, 15.0f);
    EXPECT_TRUE(std::isfinite(sd));
    EXPECT_GT(sd, 0.0);
}

struct GeometryCase
{
    const char* name;
    const char* plot;
    const char* scheme;
    int variant;
    double zD, z1D, z2D;
};

TEST(NeumanParamsTest, ObservationGeometryFollowsPlotSchemeAndVariant)
{
    // Pumping screen 8..16 m below the top of a 20 m aquifer: dD = 0.4, lD = 0.8; observation
    // screen 4..8 m: heights 0.6..0.8 above the bottom, centre 0.7.
    const GeometryCase cases[] = {
        { "distance plot, variant 0", "s - lg(r)", "Unconf", 0, 0.0, 0.2, 0.6 },
        { "recovery distance plot, variant 1", "s* - lg(r)", "Unconf", 1, 0.4, 0.0, 0.0 },
        { "time plot, variant 0", "s - lg(t)", "Unconf", 0, 0.0, 0.6, 0.8 },
        { "time plot, variant 2", "s - lg(t)", "Unconf", 2, 0.7, 0.0, 0.0 },
        { "distance plot of a bounded scheme", "s - lg(r)", "Unconf-I", 0, 0.0, 0.6, 0.8 },
    };
    for (const GeometryCase& c : cases) {
        const Session s = MakeSession(12.0f, 8.0f, 6.0f, 4.0f, c.variant, c.plot);
        Session t = s;
        t.Analysis.SchemeKey = c.scheme;
        const NeumanParams p = MakeNeumanParams(t, 1, 1, 2.0f, 10.0f);
        EXPECT_NEAR(p.ScreenTopDepth, 0.4, 1e-12) << c.name;
        EXPECT_NEAR(p.ScreenBottomDepth, 0.8, 1e-12) << c.name;
        EXPECT_NEAR(p.PointHeight, c.zD, 1e-12) << c.name;
        EXPECT_NEAR(p.ObsBottomHeight, c.z1D, 1e-12) << c.name;
        EXPECT_NEAR(p.ObsTopHeight, c.z2D, 1e-12) << c.name;
        EXPECT_NEAR(p.Sigma, 0.01, 1e-9) << c.name;
        EXPECT_NEAR(p.Beta, 0.25, 1e-12) << c.name;
        EXPECT_NEAR(p.BetaTs, 0.5, 1e-12) << c.name;
    }
}

TEST(NeumanParamsTest, AnisotropyScalesBeta)
{
    Session s = MakeSession(10.0f, 20.0f, 10.0f, 20.0f);
    s.Flags.Isotropic = false; // kz / kr = 0.5 / 10
    EXPECT_NEAR(MakeNeumanParams(s, 1, 1, 1.0f, 10.0f).Beta, 0.05 * 0.25, 1e-12);
}

TEST(NeumanParamsTest, DistancePlotsOfUnconfNeedNoObservationScreens)
{
    Session s = MakeSession(12.0f, 8.0f, 6.0f, 4.0f, 0, "s - lg(r)");
    s.Test.ObsScreenDepth.Redim(-1);
    s.Test.ObsScreenLength.Redim(-1);
    EXPECT_NO_THROW(MakeNeumanParams(s, 1, 1, 2.0f, 10.0f));
    s.Analysis.PlotName = "s - lg(t)";
    EXPECT_THROW(MakeNeumanParams(s, 1, 1, 2.0f, 10.0f), IndexError);
}

TEST(NeumanDrawdown, DegenerateInputsAreEvaluationErrors)
{
    const Session good = MakeSession(12.0f, 8.0f, 6.0f, 4.0f);
    EXPECT_THROW(NeumanDrawdown(good, 1, 1, 1.0f, 0.0f), EvaluationError);
    Session s = good;
    s.Params.Storativity = 0.0f;
    EXPECT_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f), EvaluationError);
    s = good;
    s.Params.SpecificYield = 0.0f;
    EXPECT_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f), EvaluationError);
    s = good;
    s.Test.Thickness = 0.0f;
    EXPECT_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f), EvaluationError);
    s = good;
    s.Test.PumpScreenLength(1) = 0.0f; // a zero-length screen below the top
    EXPECT_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f), EvaluationError);
    s = good;
    s.Test.ObsScreenLength(1) = 0.0f; // a zero-length screen to average over
    EXPECT_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f), EvaluationError);
    s.Analysis.SchemeVariant = 1; // the point form needs no length
    EXPECT_NO_THROW(NeumanDrawdown(s, 1, 1, 1.0f, 10.0f));
}

TEST(NeumanIntegrandTest, NothingBelowOneThousandth)
{
    const Session s = MakeSession(12.0f, 8.0f, 6.0f, 4.0f);
    const NeumanParams p = MakeNeumanParams(s, 1, 1, 100.0f, 10.0f);
    EXPECT_EQ(NeumanIntegrand(p, 0.001), 0.0);
    EXPECT_EQ(NeumanIntegrand(p, -1.0), 0.0);
    EXPECT_NE(NeumanIntegrand(p, 0.0011), 0.0);
}

} // namespace
} // namespace quelmora::delayneuman
