/*
 * Fits parameters by damped Gauss-Newton on the weighted sum of squares. Regress first takes the
 * start values into the regression realm (logarithms when transform is set), and only Problem::Run
 * turns them back for a model call. An iteration goes from finite-difference sensitivities to
 * normal equations, a Marquardt step, two damping factors, and a new run at the moved parameters.
 * Steps are not rejected when the sum grows, so the best point is kept apart from the current one.
 * The statistics come last, from undamped normal equations for the best point, with the t value
 * found by bisection on an incomplete beta function.
 */
#include "regression.h"

#include "core/text/fileerror.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace quelmora::invdriver {

using text::QuotedText;

namespace {

using Matrix = std::vector<std::vector<double>>;

// Marquardt parameter: raised by mu = Factor mu + Increment while the step makes an angle with
// the steepest-descent direction whose cosine is below Cosine.
constexpr double MarquardtFactor = 1.5;
// Lifts mu off zero, which the factor alone could not do: from 0 the tries use 0.001, 0.0025,
// 0.00475 and so on.
constexpr double MarquardtIncrement = 0.001;
// An angle of about 85 degrees. A step closer to a right angle with the descent direction gains
// almost nothing, which happens when the matrix is nearly singular.
constexpr double MarquardtCosine = 0.08;
constexpr int MarquardtTries = 50;

// Inverse of the std::log that takes start values into the regression realm; its result is
// positive or, on underflow, 0.
double Native(double x, bool transform) { return transform ? std::exp(x) : x; }

// Cholesky factor L of a symmetric matrix (lower triangle); nothing when not positive definite.
std::optional<Matrix> Cholesky(const Matrix& a)
{
    // Only the lower triangle of a is read, and the upper half of the result stays zero.
    const size_t n = a.size();
    Matrix l(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j <= i; ++j) {
            double sum = a[i][j];
            for (size_t k = 0; k < j; ++k)
                sum -= l[i][k] * l[j][k];
            if (i == j) {
                // The pivot is what the earlier rows leave of the diagonal. For rows (1, 1) and
                // (1, 1) the second pivot is 1 - 1 = 0, so there is no factor. The bound is
                // relative to the diagonal because rounding rarely leaves an exact zero, and the
                // negated test also turns away NaN.
                if (!(sum > 1e-14 * std::max(1.0, a[i][i])))
                    return std::nullopt;
                l[i][i] = std::sqrt(sum);
            } else {
                l[i][j] = sum / l[j][j];
            }
        }
    }
    return l;
}

// Solves L L' z = b in place on its own copy of b, so a caller can use the same right-hand side
// again. L must come from Cholesky, whose pivot test keeps the divisions by the diagonal away from
// zero.
std::vector<double> CholeskySolve(const Matrix& l, std::vector<double> b)
{
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < i; ++k)
            b[i] -= l[i][k] * b[k];
        b[i] /= l[i][i];
    }
    // Back substitution with L', read as l[k][i] since only L is stored. The index is unsigned, so
    // it is tested before it is decremented and the loop ends after row 0.
    for (size_t i = n; i-- > 0;) {
        for (size_t k = i + 1; k < n; ++k)
            b[i] -= l[k][i] * b[k];
        b[i] /= l[i][i];
    }
    return b;
}

// Binds the data of one regression to the forward model. It holds references only, so the
// arguments of the constructor must outlive it; Regress builds it on its own parameters and drops
// it on return.
class Problem
{
public:
    Problem(const RegressionSettings& s, const std::vector<std::string>& names,
        const std::vector<double>& observed, const std::vector<double>& weights,
        const ForwardModel& model)
        : m_s(s)
        , m_names(names)
        , m_observed(observed)
        , m_weights(weights)
        , m_model(model)
    { }

    // Takes x in the regression realm and hands the model native values. The size check matters to
    // the callers, which index observations, weights and results with one counter.
    std::vector<double> Run(const std::vector<double>& x) const
    {
        std::vector<double> b(x.size());
        for (size_t j = 0; j < x.size(); ++j)
            b[j] = Native(x[j], m_s.transform);
        auto sim = m_model(b);
        if (sim.size() != m_observed.size())
            throw std::runtime_error("the model gave " + std::to_string(sim.size()) + " values for "
                + std::to_string(m_observed.size()) + " observations");
        return sim;
    }

    // Sensitivities d y'_i / d x_j in the regression realm, column j for parameter j.
    Matrix Sensitivities(const std::vector<double>& x, const std::vector<double>& sim) const
    {
        const size_t np = x.size();
        Matrix columns(np);
        for (size_t j = 0; j < np; ++j) {
            const double b = Native(x[j], m_s.transform);
            // The perturbation is relative to the native value, so parameters of very different
            // size are shifted alike; at 0 that would give no shift, so perturbAmt itself is used.
            // For 5 and 0.01 the shifted value is 5.05.
            const double db = b == 0 ? m_s.perturbAmt : m_s.perturbAmt * std::fabs(b);
            auto shifted = [&](double nativeValue) {
                std::vector<double> xs = x;
                xs[j] = m_s.transform ? std::log(nativeValue) : nativeValue;
                return xs;
            };
            const std::vector<double> xp = shifted(b + db);
            const std::vector<double> simP = Run(xp);
            std::vector<double> simM = sim;
            double xm = x[j];
            if (m_s.senMethod == 2) {
                // The lower point needs a logarithm, so it must stay above 0. The upper point b +
                // db needs no such test, as both terms are positive.
                if (m_s.transform && !(b - db > 0))
                    throw std::runtime_error(
                        "PerturbAmt takes " + QuotedText(m_names[j]) + " to 0 or below");
                const std::vector<double> xms = shifted(b - db);
                simM = Run(xms);
                xm = xms[j];
            }
            // The distance is measured in the regression realm, which makes the quotient a
            // derivative by the logarithm when transform is set. For 5 and 0.01 without transform
            // it is 0.05 forward and 0.1 central.
            const double dx = xp[j] - xm;
            columns[j].resize(sim.size());
            for (size_t i = 0; i < sim.size(); ++i)
                columns[j][i] = (simP[i] - simM[i]) / dx;
        }
        return columns;
    }

    // J' W J and J' W r.
    void NormalEquations(
        const Matrix& jac, const std::vector<double>& sim, Matrix& h, std::vector<double>& g) const
    {
        const size_t np = jac.size();
        h.assign(np, std::vector<double>(np, 0.0));
        g.assign(np, 0.0);
        for (size_t j = 0; j < np; ++j) {
            for (size_t i = 0; i < sim.size(); ++i)
                g[j] += jac[j][i] * m_weights[i] * (m_observed[i] - sim[i]);
            // The matrix is symmetric, so half of it is summed and each value is stored twice.
            for (size_t k = 0; k <= j; ++k) {
                double sum = 0;
                for (size_t i = 0; i < sim.size(); ++i)
                    sum += jac[j][i] * m_weights[i] * jac[k][i];
                h[j][k] = h[k][j] = sum;
            }
        }
        // Separates two causes of a value that is not finite. If the sensitivities are finite, the
        // products overflowed and the data are to blame; otherwise the next loop names the
        // parameter. That loop would blame a parameter for an overflow if it ran first.
        bool sensitivitiesFinite = true;
        for (const auto& column : jac)
            for (double v : column)
                sensitivitiesFinite = sensitivitiesFinite && std::isfinite(v);
        for (size_t j = 0; j < np && sensitivitiesFinite; ++j)
            if (!std::isfinite(g[j]) || !std::isfinite(h[j][j]))
                throw std::runtime_error("the sum of squared weighted residuals overflowed in "
                                         "the normal equations (an observation value or weight "
                                         "too large)");
        // Guarantees a positive, finite diagonal, which GaussNewtonStep and ComputeStatistics rely
        // on when they divide by its square root. A parameter that affects only observations of
        // weight 0 fails here too.
        for (size_t j = 0; j < np; ++j)
            if (!(h[j][j] > 0) || !std::isfinite(h[j][j]))
                throw std::runtime_error("no observation is sensitive to the parameter "
                    + QuotedText(m_names[j])
                    + " (the model does not read it, or its sensitivities are " + "not finite)");
    }

    double Sum(const std::vector<double>& sim) const
    {
        return SumOfSquares(m_observed, m_weights, sim);
    }

    const RegressionSettings& settings() const { return m_s; }

private:
    const RegressionSettings& m_s;
    const std::vector<std::string>& m_names;
    const std::vector<double>& m_observed;
    const std::vector<double>& m_weights;
    const ForwardModel& m_model;
};

// The scaled, Marquardt-regularised Gauss-Newton step in the regression realm, and the
// Marquardt parameter it took.
std::vector<double> GaussNewtonStep(const Matrix& h, const std::vector<double>& g, double& mu)
{
    const size_t np = h.size();
    std::vector<double> c(np), gs(np);
    for (size_t j = 0; j < np; ++j) {
        // Scaling by these factors gives the matrix a unit diagonal, so mu and the pivot bound in
        // Cholesky mean the same whatever the units of the parameters.
        c[j] = 1.0 / std::sqrt(h[j][j]);
        gs[j] = c[j] * g[j];
    }
    double gNorm = 0;
    for (double v : gs)
        gNorm += v * v;
    gNorm = std::sqrt(gNorm);
    mu = 0;
    // A zero gradient leaves no direction to compare with, and the cosine below would divide by
    // zero. The zero step makes the largest change 0, which Regress then tests against TolPar.
    if (gNorm == 0)
        return std::vector<double>(np, 0.0);
    for (int attempt = 0; attempt < MarquardtTries; ++attempt) {
        Matrix a(np, std::vector<double>(np));
        for (size_t j = 0; j < np; ++j)
            for (size_t k = 0; k < np; ++k)
                a[j][k] = c[j] * h[j][k] * c[k] + (j == k ? mu : 0.0);
        // A larger mu helps in both failing cases: it raises the pivots and turns the step towards
        // the gradient. The matrix is built anew for each try, so mu is never added twice.
        if (const auto l = Cholesky(a)) {
            const std::vector<double> ds = CholeskySolve(*l, gs);
            double dot = 0, dNorm = 0;
            for (size_t j = 0; j < np; ++j) {
                dot += ds[j] * gs[j];
                dNorm += ds[j] * ds[j];
            }
            dNorm = std::sqrt(dNorm);
            if (dNorm > 0 && dot / (dNorm * gNorm) >= MarquardtCosine) {
                std::vector<double> d(np);
                // Undoes the scaling, since the equations were solved for d[j] / c[j].
                for (size_t j = 0; j < np; ++j)
                    d[j] = c[j] * ds[j];
                return d;
            }
        }
        mu = MarquardtFactor * mu + MarquardtIncrement;
    }
    throw std::runtime_error("the normal equations cannot be solved (parameters that the "
                             "observations cannot tell apart)");
}

// The largest factor rho <= 1 for which no parameter's change under rho d exceeds MaxChange in
// the realm asked for, and the parameter that sets it. Native realm of a log-transformed
// parameter: its value may grow or shrink by a factor of at most 1 + MaxChange. Otherwise: the
// change relative to the value's magnitude in that realm (the change itself at a value of 0).
double MaxChangeDamping(const std::vector<double>& x, const std::vector<double>& d,
    const RegressionSettings& s, size_t& limiting)
{
    double rho = 1;
    limiting = 0;
    double largest = -1;
    for (size_t j = 0; j < x.size(); ++j) {
        double allowed; // the largest |step| in the regression realm
        // Equal bounds up and down in the logarithm: with MaxChange 2 the step may reach log(3),
        // about 1.1, so the value can at most triple or fall to a third. In the other branch a
        // value of 0.5 may move by 1, and a step of 3 gives rho = 1/3.
        if (s.transform && s.realm == ChangeRealm::Native)
            allowed = std::log1p(s.maxChange);
        else
            allowed = s.maxChange * (x[j] == 0 ? 1.0 : std::fabs(x[j]));
        const double ratio = std::fabs(d[j]) / allowed;
        // The limiting parameter is tracked even when no step exceeds its bound and rho stays 1,
        // because Regress uses it for the oscillation test.
        if (ratio > largest) {
            largest = ratio;
            limiting = j;
        }
        if (std::fabs(d[j]) > allowed)
            rho = std::min(rho, allowed / std::fabs(d[j]));
    }
    return rho;
}

void ComputeStatistics(const Problem& problem, const Matrix& h, const std::vector<double>& x,
    size_t n, double sumOfSquares, Statistics& st)
{
    const size_t np = x.size();
    // Must come before n - np is used: the difference is unsigned and would wrap, and StudentT
    // needs at least one degree of freedom.
    if (n <= np) {
        st.note = "no degrees of freedom left (observations no more than parameters)";
        return;
    }
    std::vector<double> c(np);
    Matrix a(np, std::vector<double>(np));
    for (size_t j = 0; j < np; ++j)
        c[j] = 1.0 / std::sqrt(h[j][j]);
    for (size_t j = 0; j < np; ++j)
        for (size_t k = 0; k < np; ++k)
            a[j][k] = c[j] * h[j][k] * c[k];
    const auto l = Cholesky(a);
    if (!l) {
        st.note = "the normal equations are singular at the estimate";
        return;
    }
    Matrix inv(np);
    // Solves for one unit vector per column. Scaling the result by c on both sides turns the
    // inverse of the scaled matrix into the inverse of h.
    for (size_t k = 0; k < np; ++k) {
        std::vector<double> e(np, 0.0);
        e[k] = 1;
        const auto col = CholeskySolve(*l, e);
        for (size_t j = 0; j < np; ++j)
            inv[j].push_back(c[j] * col[j] * c[k]);
    }
    const bool transform = problem.settings().transform;
    st.errorVariance = sumOfSquares / static_cast<double>(n - np);
    st.tValue = StudentT(0.95, static_cast<int>(n - np));
    st.correlation.assign(np, std::vector<double>(np));
    for (size_t j = 0; j < np; ++j) {
        const double sd = std::sqrt(st.errorVariance * inv[j][j]);
        st.standardDeviation.push_back(sd);
        // The interval is symmetric in the regression realm only. For an estimate of 10 with a
        // half-width of log(2), the native limits are 5 and 20.
        st.lower.push_back(Native(x[j] - st.tValue * sd, transform));
        st.upper.push_back(Native(x[j] + st.tValue * sd, transform));
        for (size_t k = 0; k < np; ++k)
            st.correlation[j][k] = inv[j][k] / std::sqrt(inv[j][j] * inv[k][k]);
    }
    // Set last, so the early returns above leave only a note behind.
    st.available = true;
}

// Regularised incomplete beta I_x(a, b) by its continued fraction (modified Lentz).
double IncompleteBeta(double a, double b, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // The fraction converges fast only below this bound, so the mirrored integral is used above
    // it. The mirrored x lies below its own bound, so the recursion goes one level deep.
    if (x > (a + 1) / (a + b + 2))
        return 1 - IncompleteBeta(b, a, 1 - x);
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b)
        + a * std::log(x) + b * std::log1p(-x));
    const double tiny = 1e-300;
    double f = 1, c = 1, d = 0;
    for (int i = 0; i <= 400; ++i) {
        const int m = i / 2;
        double num;
        if (i == 0)
            num = 1;
        else if (i % 2 == 0)
            num = m * (b - m) * x / ((a + 2.0 * m - 1) * (a + 2.0 * m));
        else
            num = -((a + m) * (a + b + m) * x) / ((a + 2.0 * m) * (a + 2.0 * m + 1));
        d = 1 + num * d;
        d = std::fabs(d) < tiny ? tiny : d;
        d = 1 / d;
        c = 1 + num / c;
        c = std::fabs(c) < tiny ? tiny : c;
        const double cd = c * d;
        f *= cd;
        if (std::fabs(1 - cd) < 1e-15)
            break;
    }
    // The first term of the loop has numerator 1, which makes f one more than the fraction wanted.
    return front * (f - 1) / a;
}

} // namespace

// The weight multiplies the squared residual: a residual of 0.5 with weight 4 adds 1. The three
// vectors must be of equal length, which Problem::Run ensures for the simulated values.
double SumOfSquares(const std::vector<double>& observed, const std::vector<double>& weights,
    const std::vector<double>& simulated)
{
    double s = 0;
    for (size_t i = 0; i < observed.size(); ++i) {
        const double r = observed[i] - simulated[i];
        s += weights[i] * r * r;
    }
    return s;
}

double StudentT(double confidence, int dof)
{
    const double nu = dof;
    // P(|T| > t) = I_{nu / (nu + t^2)}(nu / 2, 1 / 2), falling in t: bisection on it.
    const double tail = 1 - confidence;
    double lo = 0, hi = 1;
    // Doubles hi until the root lies between 0 and hi. For 95 % and 10 degrees of freedom, whose
    // value is about 2.23, hi goes from 1 over 2 to 4.
    while (IncompleteBeta(nu / 2, 0.5, nu / (nu + hi * hi)) > tail)
        hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (IncompleteBeta(nu / 2, 0.5, nu / (nu + mid * mid)) > tail)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

Estimate Regress(const RegressionSettings& s, const std::vector<std::string>& names,
    const std::vector<double>& start, const std::vector<double>& observed,
    const std::vector<double>& weights, const ForwardModel& model,
    const std::function<void(const IterationRecord&)>& progress)
{
    const Problem problem(s, names, observed, weights, model);
    const size_t np = start.size();
    std::vector<double> x(np);
    for (size_t j = 0; j < np; ++j)
        x[j] = s.transform ? std::log(start[j]) : start[j];

    Estimate e;
    std::vector<double> sim = problem.Run(x);
    double sum = problem.Sum(sim);
    // An observation value or weight near the largest double (1E308) makes the sum infinite,
    // and no step could be told better than another: said as it is, before any step.
    if (!std::isfinite(sum))
        throw std::runtime_error("the sum of squared weighted residuals overflowed at the start "
                                 "values (an observation value or weight too large)");
    // Reads x and sum by reference at the time of the call, so it must run after both have been
    // updated. The record made before the loop holds the start values.
    auto record = [&](IterationRecord r) {
        r.sumOfSquares = sum;
        for (double v : x)
            r.values.push_back(Native(v, s.transform));
        e.history.push_back(r);
        if (progress)
            progress(e.history.back());
    };
    record(IterationRecord {});
    std::vector<double> bestX = x, bestSim = sim;
    double bestSum = sum;
    std::vector<double> lastApplied(np, 0.0); // the previous damped step, against oscillation
    // The starting sum counts as one of the three, so TolSOSC can stop the run after the second
    // iteration at the earliest.
    std::vector<double> recentSums { sum };

    Matrix h;
    std::vector<double> g;
    Matrix jac;
    // With a maxIter of 0 the start values themselves become the estimate, not converged.
    for (int it = 1; it <= s.maxIter && !e.converged; ++it) {
        jac = problem.Sensitivities(x, sim);
        problem.NormalEquations(jac, sim, h, g);
        double mu = 0;
        const std::vector<double> d = GaussNewtonStep(h, g, mu);
        size_t jmax = 0;
        double rho = MaxChangeDamping(x, d, s, jmax);
        // Against oscillation: compare the step of the parameter changing most with its
        // previous damped step (Cooley 1983).
        if (lastApplied[jmax] != 0 && d[jmax] != 0) {
            // Negative when the parameter turns back. After an applied step of 2, a new step of -3
            // gives t = -1.5 and caps rho at 1/3. The one rho scales all parameters, so the
            // direction of the step is kept.
            const double t = d[jmax] / lastApplied[jmax];
            rho = std::min(rho, OscillationDamping(t));
        }
        double largest = 0;
        for (size_t j = 0; j < np; ++j) {
            const double step = rho * d[j];
            lastApplied[j] = step;
            // The relative change of the native value; in the logarithm a step of 0.1 is a change
            // of about 10.5 %. It must be taken before x[j] is moved, as it divides by the old
            // value.
            const double change = s.transform
                ? std::fabs(std::expm1(step))
                : (x[j] == 0 ? std::fabs(step) : std::fabs(step / x[j]));
            largest = std::max(largest, change);
            x[j] += step;
        }
        sim = problem.Run(x);
        sum = problem.Sum(sim);
        e.iterations = it;
        IterationRecord r;
        r.iteration = it;
        r.marquardt = mu;
        r.damping = rho;
        r.largestChange = largest;
        record(r);
        // An infinite or NaN sum fails the comparison with a finite best, so such a point is
        // passed over. The next iteration still starts from x, not from bestX.
        if (sum < bestSum || !std::isfinite(bestSum)) {
            bestSum = sum;
            bestX = x;
            bestSim = sim;
        }
        recentSums.push_back(sum);
        if (largest < s.tolPar) {
            e.converged = true;
            e.convergedBy = "TolPar";
        } else if (s.tolSosc > 0 && recentSums.size() >= 3) {
            const auto last3 = std::vector<double>(recentSums.end() - 3, recentSums.end());
            const auto [lo, hi] = std::minmax_element(last3.begin(), last3.end());
            // The spread of the last three sums is measured against the smallest: 10.05, 10.02 and
            // 10.00 spread by 0.05, which passes with a TolSOSC of 0.01 (bound 0.1).
            if (*hi - *lo <= s.tolSosc * *lo) {
                e.converged = true;
                e.convergedBy = "TolSOSC";
            }
        }
    }
    e.values.resize(np);
    for (size_t j = 0; j < np; ++j)
        e.values[j] = Native(bestX[j], s.transform);
    e.sumOfSquares = bestSum;
    e.simulated = bestSim;
    if (e.converged || s.statsOnNonconverge) {
        // Converged at the last iterate: the last sensitivities were taken at parameters that
        // differ from the estimate by less than TolPar, close enough for linear intervals and
        // one forward run per parameter cheaper. Otherwise they are taken at the estimate.
        if (!(e.converged && bestX == x))
            jac = problem.Sensitivities(bestX, bestSim);
        // mu never enters this matrix, as GaussNewtonStep adds it to a local copy, so the
        // variances are not shrunk by the damping.
        problem.NormalEquations(jac, bestSim, h, g);
        ComputeStatistics(problem, h, bestX, observed.size(), bestSum, e.statistics);
    } else {
        e.statistics.note = "not computed: the regression did not converge";
    }
    return e;
}

// At t = -1 both branches give 1/2, so the factor has no jump. It is 1 for t >= 0, about 0.71 at
// -0.5 and 0.25 at -2.
double OscillationDamping(double t)
{
    return t < -1 ? 1 / (2 * std::fabs(t)) : (3 + t) / (3 + std::fabs(t));
}

} // namespace quelmora::invdriver
