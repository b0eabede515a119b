/*
 * Computes the drawdown at one observation point and time as a double sum. HorizontalWellDrawdown
 * checks the time, has MakeHorizontalWellState turn the session's test data into stretched,
 * dimensionless quantities, and hands that state to Series through the horizontal or the inclined
 * wrapper. Series loops over the Stehfest terms and, inside, over the roots of the eigenvalue
 * equation; a root contributes a line integral of K0 weighted by factors for the observation's
 * depth. The state is built anew for each call and only read afterwards, so evaluations share
 * nothing.
 */
#include "horwell.h"

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quelmora::horwell {

namespace {

using funcspec::BesselK0;
using funcspec::Pi;

// Positive abscissas and weights of the 20-point Gauss-Legendre rule on [-1, 1].
constexpr std::array<double, 10> LegendreNodes { 0.076526521133497, 0.227785851141645,
    0.373706088715420, 0.510867001950827, 0.636053680726515, 0.746331906460151, 0.839116971822219,
    0.912234428251326, 0.963971927277914, 0.993128599185094 };
// Entry m belongs to node m and serves its negative too, so these ten add up to 1, half the length
// of [-1, 1].
constexpr std::array<double, 10> LegendreWeights { 0.152753387130725, 0.149172986472604,
    0.142096109318382, 0.131688638449177, 0.118194531961518, 0.101930119817240, 0.083276741576705,
    0.062672048334109, 0.040601429800387, 0.017614007139152 };

double LimitedK0(double argument) { return BesselK0(std::min(argument, BesselLimit)); }

double Series(const HorizontalWellState& s, double xD, double yD, double z1D, double z2D, double tD,
    bool inclined)
{
    const double scale = EigenTermScale(s.Xmax, xD, yD);
    // The count stays fractional and the loop takes its whole part: a scale of 7.5 gives the
    // horizontal series 7 terms.
    const double count = inclined ? std::min(scale, 4.0) : std::max(scale, 4.0);
    // Written as a negated comparison so that a NaN count is refused too, before it can reach the
    // loop.
    if (!(count <= MaxEigenTerms))
        throw EvaluationError("Horizontal well: the point is too far for the eigenvalue series");
    const double az = s.Az;
    double stehfestSum = 0.0;
    for (int k = 1; k <= s.Terms; ++k) {
        const double p = k * s.Ln2 / tD;
        // Right-hand side of the root equation at this p. Delayed drainage multiplies it by AlphaD
        // / (p + AlphaD), which nears 1 when AlphaD is large beside p, the instantaneous case.
        const double w
            = s.Drainage ? s.AlphaD / (p + s.AlphaD) * p / s.SigmaPrime : p / s.SigmaPrime;
        double series = 0.0;
        double lastIterate = 0.0; // the previous root's iterate before its final Newton step
        for (int j = 1; j <= count; ++j) {
            // Starts the first root near its limits: with az = 1, w = 0.01 gives 0.1 for a root
            // near 0.0998, and w = 100 gives 1.561 for one near 1.555. Later roots lie about one
            // period of the tangent, pi / az, apart.
            double x = j == 1 ? (w >= 1.0 ? std::atan(w) : std::sqrt(w)) : lastIterate + Pi / az;
            bool converged = false;
            for (int step = 1; step <= MaxNewtonSteps; ++step) {
                const double sn = std::sin(az * x);
                const double cs = std::cos(az * x);
                // Newton step for f(x) = x sin(az x) - w cos(az x); the denominator is f'(x).
                const double next = x - (x * sn - w * cs) / (sn + az * x * cs + az * w * sn);
                converged = std::fabs(next - x) <= s.Rerrnr * next;
                lastIterate = x;
                x = next;
                if (converged)
                    break;
            }
            // A NaN iterate fails every convergence test and so ends here as well.
            if (!converged)
                throw EvaluationError("Horizontal well: no root in 100 Newton steps");
            double g = 0.0;
            if (!inclined) {
                const double integral = HorizontalLineIntegral(s, x, xD, yD, p);
                const double well = std::cos(x * s.Zwd) * integral;
                // The three kinds are the mean of cos(x z) between z1D and z2D, its mean over the
                // full height 0 to az, and its value at z1D.
                if (s.ObservationKind == 0)
                    g = (std::sin(x * z2D) - std::sin(x * z1D)) * well / ((z2D - z1D) * x);
                else if (s.ObservationKind == 1)
                    g = well * std::sin(x * az) / (az * x);
                else
                    g = well * std::cos(x * z1D);
            } else {
                // The height changes along an inclined screen, so the cosine of the source's
                // height sits inside this integral; the horizontal branch takes it out as cos(x
                // Zwd).
                const double integral = InclinedLineIntegral(s, x, xD, yD, p);
                if (s.ObservationKind == 0)
                    g = (std::sin(x * z2D) - std::sin(x * z1D)) * integral / ((z2D - z1D) * x);
                else if (s.ObservationKind == 1)
                    g = std::sin(x * az) * integral / (az * x);
                else
                    g = std::cos(x * z1D) * integral;
            }
            // Divides by the integral of cos^2(x z) over 0 to az, which normalises the
            // eigenfunction.
            series += g / ((std::sin(2.0 * az * x) / (2.0 * x) + az) / 2.0);
        }
        stehfestSum += s.V[static_cast<size_t>(k)] * series / p;
    }
    // Dividing by Ld turns the integral along the screen into a mean over its length; Ln2 / tD is
    // the Stehfest prefactor.
    return stehfestSum * s.Ln2 / (s.Ld * tD);
}

} // namespace

// Ten times the distance needs four times the terms: a squared distance of 100 gives xmax, one of
// 10000 gives 4 xmax.
double EigenTermScale(int xmax, double xD, double yD)
{
    // An observation point on the well's centre (xD = yD = 0) gives 2^-inf = 0.
    return xmax * std::pow(2.0, std::log10(xD * xD + yD * yD) - 2.0);
}

// Integrates over the screen from -h to h by pairing each positive node with its mirror; the
// factor h at the end scales the rule from [-1, 1].
double HorizontalLineIntegral(
    const HorizontalWellState& s, double x, double xD, double yD, double p)
{
    const double qn = std::sqrt(x * x + p);
    const double h = s.Ld / 2.0;
    double sum = 0.0;
    for (size_t m = 0; m < LegendreNodes.size(); ++m) {
        const double a = h * LegendreNodes[m];
        sum += LegendreWeights[m]
            * (LimitedK0(qn * std::sqrt(yD * yD + (xD - a) * (xD - a)))
                + LimitedK0(qn * std::sqrt((a + xD) * (a + xD) + yD * yD)));
    }
    return h * sum;
}

double InclinedLineIntegral(const HorizontalWellState& s, double x, double xD, double yD, double p)
{
    const double qn = std::sqrt(x * x + p);
    const double h = s.Ld / 2.0;
    const double c = std::cos(s.Theta);
    // a is a length stretched by Ax while heights are stretched by Az, so the slope needs their
    // ratio. At Theta = 0 the result is HorizontalLineIntegral times cos(x Zwd).
    const double rise = s.Az / s.Ax * std::sin(s.Theta);
    double sum = 0.0;
    for (size_t m = 0; m < LegendreNodes.size(); ++m) {
        const double a = h * LegendreNodes[m];
        const double ahead = xD - a * c;
        const double behind = a * c + xD;
        sum += LegendreWeights[m]
            * (LimitedK0(qn * std::sqrt(ahead * ahead + yD * yD)) * std::cos((a * rise + s.Zwd) * x)
                + LimitedK0(qn * std::sqrt(behind * behind + yD * yD))
                    * std::cos((s.Zwd - a * rise) * x));
    }
    return h * sum;
}

double HorizontalWellSeries(
    const HorizontalWellState& state, double xD, double yD, double z1D, double z2D, double tD)
{
    return Series(state, xD, yD, z1D, z2D, tD, false);
}

double InclinedWellSeries(
    const HorizontalWellState& state, double xD, double yD, double z1D, double z2D, double tD)
{
    return Series(state, xD, yD, z1D, z2D, tD, true);
}

HorizontalWellState MakeHorizontalWellState(const Session& session, int i, int j, float r)
{
    const SolverOptions& options = session.Solver;
    const AquiferParams& params = session.Params;
    const TestData& test = session.Test;

    HorizontalWellState s;
    s.Rerrnr = options.Values[1];
    s.Xmax = schema::SolverOption(
        options, 3, [](double v) { return schema::RoundToInteger16(v, "XMAX"); });
    s.Terms = schema::SolverOption(
        options, 4, [](double v) { return stehfest::TermCount(v, MaxTerms); });
    // Must follow Terms: the weights belong to that N, and Series reads them from index 1 to
    // Terms.
    s.V = stehfest::Weights<MaxTerms>(s.Terms);
    s.Ln2 = stehfest::Ln2();

    const double kx = params.Transmissivity;
    const double kz = params.VerticalConductivity;
    const double storativity = params.Storativity;
    const double sy = params.SpecificYield;
    const double b = test.Thickness;
    // Transmissivity is used as the horizontal conductivity here. The stretching keeps volumes, Ax
    // * Ax * Az = 1: kx = 10 and kz = 0.01 give K = 1, Ax = 0.316 and Az = 10.
    s.K = std::pow(kx * kx * kz, 0.3333333333333333);
    s.Ax = std::sqrt(s.K / kx);
    s.Az = std::sqrt(s.K / kz);
    s.TimeFactor = s.K / (b * storativity);
    s.SigmaPrime = storativity / (s.Az * sy);
    s.Drainage = session.Flags.Drainage;
    if (s.Drainage) {
        const double alpha = 3.0 * kz / (sy * b);
        s.AlphaD = storativity * alpha * b / s.K;
    }
    s.Zwd = (b - test.PumpScreenDepth(i)) / b * s.Az;
    s.Ld = test.PumpScreenLength(i) / b * s.Ax;
    s.Theta = params.ExtraParam * Pi / 180.0;
    s.Inclined = params.ExtraParam != 0.0f;

    const double obsDepth = test.ObsScreenDepth(j);
    const double obsLength = test.ObsScreenLength(j);
    if (session.Analysis.SchemeVariant == 1)
        s.ObservationKind = 2;
    else
        s.ObservationKind = obsLength >= b ? 1 : 0;

    const double y = test.ObsBoundDist2(j);
    const double rr = r;
    // Leg of a right triangle: r = 5 and y = 3 give 4. The test keeps the root from a negative
    // argument.
    double x = rr * rr >= y * y ? std::sqrt(rr * rr - y * y) : 0.0;
    if (session.Flags.ObservationZone == 1)
        x = -x;
    s.Xd = x / b * s.Ax;
    s.Yd = y / b * s.Ax; // ay = ax: the same conductivity along and across the well
    if (s.ObservationKind == 0) {
        // Depths become heights above the base, so Z1d is the larger: b = 10, depth 4, length 2
        // and Az = 1 give 0.7 and 0.5. Series divides by the equally negative difference, so the
        // sign cancels.
        s.Z1d = (b - (obsDepth - obsLength / 2.0)) / b * s.Az;
        s.Z2d = (b - (obsDepth + obsLength / 2.0)) / b * s.Az;
    } else if (s.ObservationKind == 1) {
        s.Z1d = 0.0;
        s.Z2d = s.Az;
    } else {
        s.Z1d = (b - obsDepth) / b * s.Az;
        s.Z2d = s.Z1d;
    }
    return s;
}

double HorizontalWellDrawdown(const Session& session, int i, int j, float t, float r)
{
    // The negated test refuses NaN along with zero and negative times.
    if (!(t > 0.0f) || !std::isfinite(t))
        throw EvaluationError("Horizontal well: the time must be positive");
    const HorizontalWellState s = MakeHorizontalWellState(session, i, j, r);
    const double tD = s.TimeFactor * t;
    const double value
        = schema::Checked(s.Inclined ? InclinedWellSeries(s, s.Xd, s.Yd, s.Z1d, s.Z2d, tD)
                                     : HorizontalWellSeries(s, s.Xd, s.Yd, s.Z1d, s.Z2d, tD),
            "Horizontal well");
    // The cut-off also takes in negative values, so a small negative sum from the inversion comes
    // out as 0.
    return value < SmallestResult ? 0.0 : value;
}

} // namespace quelmora::horwell
