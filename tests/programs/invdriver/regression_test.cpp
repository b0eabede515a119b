// The regression on models computed in the test itself, so that every rule can be seen without
// a process start.
#include "programs/invdriver/regression.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace quelmora::invdriver;

namespace {

// y_i = p1 (1 - exp(-t_i / p2)), t_i = 1..12: smooth, nonlinear in p2.
std::vector<double> Rise(const std::vector<double>& p)
{
    std::vector<double> y;
    // The division is done in double because p[1] is one. At { 3, 4 } the fourth value is 3 * (1 -
    // exp(-1)), about 1.896.
    for (int i = 1; i <= 12; ++i)
        y.push_back(p[0] * (1 - std::exp(-i / p[1])));
    return y;
}

// Observations that the model meets exactly at P1 = 3 and P2 = 4, with equal weights. The best sum
// of squares is therefore 0, and a test can compare estimates with known values; tests that need
// noise or an overflow change their own copy.
struct Data
{
    std::vector<double> observed = Rise({ 3.0, 4.0 });
    std::vector<double> weights = std::vector<double>(12, 1.0);
    std::vector<std::string> names { "P1", "P2" };
};

} // namespace

TEST(InvdriverRegression, RecoversTheParametersFromPerturbedStarts)
{
    // Covers both ways of taking differences, both realms for the step limit, and runs with and
    // without the log transform.
    struct Case
    {
        int senMethod;
        ChangeRealm realm;
        bool transform;
        std::vector<double> start;
    };
    // The starts lie on both sides of { 3, 4 }. The last one is the farthest, off by factors of 30
    // and 25, so the limited steps need several iterations to get there.
    const Case cases[] = {
        { 1, ChangeRealm::Native, true, { 10, 0.8 } },
        { 2, ChangeRealm::Native, true, { 0.5, 20 } },
        { 1, ChangeRealm::Regression, true, { 10, 0.8 } },
        { 2, ChangeRealm::Regression, true, { 0.5, 20 } },
        { 1, ChangeRealm::Native, false, { 5, 2 } },
        { 2, ChangeRealm::Regression, false, { 2.5, 5 } },
        { 1, ChangeRealm::Native, true, { 0.1, 100 } },
    };
    const Data d;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "SenMethod " << c.senMethod << " realm " << static_cast<int>(c.realm) << " log "
            << c.transform << " start " << c.start[0] << ", " << c.start[1]);
        RegressionSettings s;
        s.senMethod = c.senMethod;
        s.realm = c.realm;
        s.transform = c.transform;
        // Tighter than the relative 1e-6 that the checks on the values allow (3e-6 of 3.0, 4e-6 of
        // 4.0).
        s.tolPar = 1e-7;
        s.maxIter = 60;
        int runs = 0;
        const Estimate e = Regress(
            s, d.names, c.start, d.observed, d.weights, [&runs](const std::vector<double>& p) {
                // Counts the calls of the model, which in the driver would be the costly part.
                ++runs;
                return Rise(p);
            });
        EXPECT_TRUE(e.converged);
        EXPECT_EQ(e.convergedBy, "TolPar");
        EXPECT_NEAR(e.values[0], 3.0, 3e-6);
        EXPECT_NEAR(e.values[1], 4.0, 4e-6);
        // The start, then per iteration one (forward) or two (central) runs per parameter and
        // one at the new values; the statistics take the last iteration's sensitivities.
        const int perIteration = 1 + 2 * c.senMethod;
        // With two parameters an iteration takes 3 runs forward and 5 central, so four central
        // iterations make 1 + 5 * 4 = 21. One extra run for the statistics would break the
        // equality.
        EXPECT_EQ(runs, 1 + perIteration * e.iterations);
        // Entry 0 is the start, before any iteration.
        EXPECT_EQ(e.history.size(), static_cast<size_t>(e.iterations + 1));
        EXPECT_TRUE(e.statistics.available);
    }
}

TEST(InvdriverRegression, MaxChangeLimitsEachStepInTheRealmChosen)
{
    const Data d;
    for (const ChangeRealm realm : { ChangeRealm::Native, ChangeRealm::Regression }) {
        RegressionSettings s;
        s.transform = true;
        s.realm = realm;
        s.maxChange = 0.5;
        s.maxIter = 3;
        // Keeps the parameter test from ending the run early, so that all three iterations are
        // there to check.
        s.tolPar = 0;
        // The start is far off so that the limit matters. From 100 one step may reach 150 or 66.7
        // in the native realm; in the log realm ln 100 = 4.605 may change by 2.303, which allows
        // values down to 10.
        const Estimate e = Regress(s, d.names, { 100, 100 }, d.observed, d.weights, Rise);
        ASSERT_EQ(e.history.size(), 4u);
        // Each entry is compared with the one before it, hence the start at 1.
        for (size_t k = 1; k < e.history.size(); ++k)
            for (size_t j = 0; j < 2; ++j) {
                const double before = e.history[k - 1].values[j];
                const double after = e.history[k].values[j];
                if (realm == ChangeRealm::Native) {
                    // A factor of at most 1 + MaxChange either way.
                    EXPECT_LE(std::max(after / before, before / after), 1.5 * (1 + 1e-12));
                } else {
                    // The limit is a share of the logarithm's own size, not of the value. The
                    // factor 1 + 1e-12 leaves room for rounding.
                    EXPECT_LE(std::fabs(std::log(after) - std::log(before)),
                        0.5 * std::fabs(std::log(before)) * (1 + 1e-12));
                }
            }
    }
}

// A step that reverses the previous one is damped, the more the larger the reversal; one that
// goes on in the same direction is not. The two rules meet at t = -1.
TEST(InvdriverRegression, OscillationDampingOnBothSidesOfMinusOne)
{
    const struct
    {
        // From -1 upwards rho is (3 + t) / (3 + |t|), which is 1 for any t not below 0 and 2.5 /
        // 3.5 at -0.5. Below -1 it is 1 / (2 |t|), so -4 gives 0.125. Both give 0.5 at -1.
        double t, rho;
    } cases[] = { { 2.0, 1.0 }, { 0.5, 1.0 }, { 0.0, 1.0 }, { -0.5, 2.5 / 3.5 },
        { -0.9, 2.1 / 3.9 }, { -1.0, 0.5 }, { -1.5, 1.0 / 3.0 }, { -4.0, 0.125 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OscillationDamping(c.t), c.rho) << c.t;
}

TEST(InvdriverRegression, ACaseThatCannotConvergeStillGivesItsBestEstimate)
{
    const Data d;
    RegressionSettings s;
    s.transform = true;
    // Two iterations are too few from this start to meet a tolerance of 1e-9.
    s.maxIter = 2;
    s.tolPar = 1e-9;
    const Estimate e = Regress(s, d.names, { 30, 0.5 }, d.observed, d.weights, Rise);
    EXPECT_FALSE(e.converged);
    EXPECT_EQ(e.iterations, 2);
    // The start takes part in the search, so an estimate that only got worse would have to fall
    // back to it.
    double lowest = e.history[0].sumOfSquares;
    for (const auto& r : e.history)
        lowest = std::min(lowest, r.sumOfSquares);
    // Compared exactly: the sum reported has to be the lowest one in the history, which need not
    // be the last.
    EXPECT_EQ(e.sumOfSquares, lowest);
    EXPECT_TRUE(e.statistics.available); // Stats_On_Nonconverge=yes
    // Same start and settings otherwise, so the flag alone decides whether the statistics are
    // given.
    s.statsOnNonconverge = false;
    EXPECT_FALSE(
        Regress(s, d.names, { 30, 0.5 }, d.observed, d.weights, Rise).statistics.available);
}

TEST(InvdriverRegression, SumOfSquaresTestEndsAStalledRun)
{
    // Noise the model cannot follow: the parameters settle, the sum of squares stays.
    Data d;
    // Alternates -0.01 and 0.01 from one point to the next. A smooth curve cannot follow that, so
    // the sum of squares stays above 0.
    for (size_t i = 0; i < d.observed.size(); ++i)
        d.observed[i] += (i % 2 ? 0.01 : -0.01);
    RegressionSettings s;
    s.transform = true;
    s.tolPar = 0; // never by TolPar
    s.tolSosc = 1e-6;
    s.maxIter = 30;
    const Estimate e = Regress(s, d.names, { 2, 3 }, d.observed, d.weights, Rise);
    EXPECT_TRUE(e.converged);
    EXPECT_EQ(e.convergedBy, "TolSOSC");
    // Tells an end by the test from one by running out of iterations.
    EXPECT_LT(e.iterations, 30);
}

TEST(InvdriverRegression, AParameterNoObservationFeelsIsNamed)
{
    const Data d;
    RegressionSettings s;
    s.transform = true;
    try {
        // The model leaves p[1] out and uses 4.0 instead, so no result moves when the second
        // parameter does. The message has to give that parameter's name, P4, not its position.
        Regress(
            s, { "P1", "P4" }, { 2, 3 }, d.observed, d.weights, [](const std::vector<double>& p) {
                return Rise({ p[0], 4.0 });
            });
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("parameter P4"), std::string::npos) << e.what();
    }
}

TEST(InvdriverRegression, LinearIntervalsOfAStraightLineMatchTheClosedForm)
{
    // y = a + b x with residuals: the intervals of ordinary least squares.
    const std::vector<double> x { 1, 2, 3, 4, 5, 6 };
    const std::vector<double> y { 2.1, 3.9, 6.2, 7.8, 10.1, 12.0 };
    const std::vector<double> w(6, 1.0);
    RegressionSettings s;
    s.tolPar = 1e-10;
    s.maxIter = 10;
    const Estimate e = Regress(s, { "a", "b" }, { 1, 1 }, y, w, [&x](const std::vector<double>& p) {
        std::vector<double> out;
        for (double xi : x)
            out.push_back(p[0] + p[1] * xi);
        return out;
    });
    ASSERT_TRUE(e.statistics.available);
    // The sums for the normal equations, worked out apart from Regress as a second way to the same
    // line.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < 6; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    // Here det = 6 * 91 - 21 * 21 = 105, which gives a slope of about 1.9914 and an intercept of
    // about 0.0467.
    const double n = 6, det = n * sxx - sx * sx;
    const double b = (n * sxy - sx * sy) / det, a = (sy - b * sx) / n;
    EXPECT_NEAR(e.values[0], a, 1e-6);
    EXPECT_NEAR(e.values[1], b, 1e-6);
    double sse = 0;
    for (size_t i = 0; i < 6; ++i)
        sse += std::pow(y[i] - a - b * x[i], 2);
    // Six observations less two parameters leave 4 degrees of freedom, the same 4 as in the t
    // value below.
    const double s2 = sse / 4;
    const double sdB = std::sqrt(s2 * n / det);
    EXPECT_NEAR(e.statistics.errorVariance, s2, 1e-6 * s2);
    EXPECT_NEAR(e.statistics.standardDeviation[1], sdB, 1e-4 * sdB);
    EXPECT_NEAR(e.statistics.tValue, 2.776445, 1e-5); // t(0.975, 4)
    // The interval reaches t standard deviations to either side of the estimate, so its full width
    // is twice that.
    EXPECT_NEAR(e.statistics.upper[1] - e.statistics.lower[1], 2 * 2.776445 * sdB, 1e-3 * sdB);
}

TEST(InvdriverRegression, StudentTCriticalValues)
{
    // Two-sided 95 %: the published table.
    const std::pair<int, double> table[]
        = { { 1, 12.7062 }, { 2, 4.3027 }, { 10, 2.2281 }, { 30, 2.0423 }, { 1000, 1.9623 } };
    // The first argument is the two-sided level: 0.95 leaves 2.5 % in each tail. The tolerance
    // suits a table of four decimals.
    for (const auto& [dof, t] : table)
        EXPECT_NEAR(StudentT(0.95, dof), t, 1e-4) << dof;
}

TEST(InvdriverRegression, AnOverflowingSumOfSquaresIsSaidAsSuch)
{
    for (const bool weight : { true, false }) {
        SCOPED_TRACE(weight ? "weight" : "value");
        // Fresh in each pass, so the two causes of overflow are never combined.
        Data d;
        if (weight) {
            d.weights[5] = 1e308;
            d.observed[5] += 10; // a residual of 10 at the start: 1E310
        } else {
            // Finite by itself, but its square is about 1E616, far beyond the largest double of
            // about 1.8E308.
            d.observed[5] = 1e308;
        }
        try {
            Regress(RegressionSettings {}, d.names, { 2, 3 }, d.observed, d.weights, Rise);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("sum of squared weighted residuals overflowed"),
                std::string::npos)
                << e.what();
        }
    }
}
