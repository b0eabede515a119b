/*
 * Evaluates steady drawdowns, rates and related values for wells in a circular aquifer. Each
 * public function checks its inputs, then hands Evaluate a lambda that fills two output values or
 * returns false to refuse. Evaluate runs it and reports a valid pair only when both numbers can be
 * shown. In the leaky branches, lengths are divided by a leakage factor before they enter the
 * Bessel functions, and the image or rim terms enforce the condition at radius R. Nothing is kept
 * between calls.
 */
#include "steadycircular.h"

#include "app/quick/quickformat.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"

#include <cmath>
#include <limits>
#include <string>

namespace quelmora::quick {

namespace {

constexpr double TwoPi = 6.28318530717958;
constexpr double FourPi = 12.56637061435916;

using funcspec::BesselI0;
using funcspec::BesselI1;
using funcspec::BesselIn;
using funcspec::BesselK0;
using funcspec::BesselK1;
using funcspec::BesselKn;

// NaN and infinities fail too, so the narrowing casts in Evaluate stay within range.
bool Showable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// Both values shown, or none: a Bessel value that underflowed to 0 and divides, an overflow or an
// evaluation error of the core leave no number to show.
template <typename Compute> CircularResult Evaluate(Compute compute)
{
    try {
        double first = 0;
        double second = 0;
        // The lambda must run first, since it writes the two values that the later operands test.
        if (!compute(first, second) || !Showable(first) || !Showable(second))
            return {};
        return { true, static_cast<float>(first), static_cast<float>(second) };
    } catch (const EvaluationError&) {
        return {};
    }
}

} // namespace

CircularResult CircularCentre(const CircularCentreInputs& in)
{
    // B must be positive even without leakage, and the negated form rejects NaN.
    if (!(in.k > 0 && in.m > 0 && in.B > 0 && in.r > 0 && in.rw > 0 && in.R > 0 && in.r < in.R
            && in.rw < in.R))
        return {};
    return Evaluate([&](double& s, double& sw) {
        const double a = in.Q / (TwoPi * in.k * in.m);
        if (!in.Leaky) {
            // With Q = 500, k = 1, m = 20, R = 120, r = 10 and rw = 0.1, a is about 3.979, giving
            // s of about 9.89 and sw of about 28.21.
            s = a * std::log(in.R / in.r);
            sw = a * std::log(in.R / in.rw);
            return true;
        }
        const double xr = in.r / in.B;
        const double xR = in.R / in.B;
        const double xw = in.rw / in.B;
        if (in.Rim == RimKind::ConstantHead) {
            const double k0R = BesselK0(xR);
            // The rim term cancels K0 at r = R, so the drawdown there is 0. If K0(xR) has already
            // rounded to 0, the correction is 0 and the fast-growing I0 is not evaluated.
            const double cr = k0R != 0 ? k0R * BesselI0(xr) / BesselI0(xR) : 0;
            s = a * (BesselK0(xr) - cr);
            // I0(xw) is taken as 1 here, which holds closely while rw is small against B.
            const double cw = k0R != 0 ? k0R / BesselI0(xR) : 0;
            sw = a * (BesselK0(xw) - cw);
            return true;
        }
        // The slope of the bracketed numerator vanishes at r = R, which is the condition of an
        // impervious rim. The denominator and B / rw fit the inflow at the well radius to Q.
        s = a * (in.B / in.rw) * (BesselI1(xR) * BesselK0(xr) + BesselI0(xr) * BesselK1(xR))
            / (BesselI1(xR) * BesselK1(xw) - BesselI1(xw) * BesselK1(xR));
        const double k1R = BesselK1(xR);
        const double c = k1R != 0 ? k1R / BesselI1(xR) : 0;
        // The logarithm is the small-argument form of K0(rw / B): for B = 100 and rw = 0.1 it is
        // ln 1123, about 7.02.
        sw = a * (std::log(1.123 * in.B / in.rw) + c);
        return true;
    });
}

CircularResult CircularEccentric(const CircularEccentricInputs& in)
{
    // Law of cosines for the angle at the centre between well and point, with 0 standing in so
    // that nothing is divided by 0 before the check below. Lw = Lp = r = 10 gives 0.5, or 60
    // degrees; r = 25 gives -2.125, which no triangle allows, and is rejected.
    const double c = in.Lw > 0 && in.Lp > 0
        ? (in.Lw * in.Lw + in.Lp * in.Lp - in.r * in.r) / (2 * in.Lw * in.Lp)
        : 0.0;
    if (!(in.k > 0 && in.m > 0 && in.B > 0 && in.r > 0 && in.rw > 0 && in.R > 0 && in.Lw > 0
            && in.Lp > 0 && in.Lw < in.R && in.Lp < in.R && in.r < in.R && in.rw < in.R
            && std::fabs(c) <= 1))
        return {};
    return Evaluate([&](double& s, double& sw) {
        const double theta = funcspec::ArcCos(c);
        const double a = in.Q / (TwoPi * in.k * in.m);
        if (!in.Leaky) {
            // The image well lies at R^2 / Lw from the centre on the well's ray.
            const double r2 = in.R * in.R;
            const double rho2 = r2 * r2 / (in.Lw * in.Lw) + in.Lp * in.Lp
                - 2 * r2 * in.Lp * std::cos(theta) / in.Lw;
            if (rho2 < 0)
                return false;
            // This scaling makes the logarithm 0 for a point on the rim. For R = 120 and Lw = Lp =
            // r = 10, rho2 is 2059300 and its argument is about 143, so with Q = 500, k = 1 and m
            // = 20 s is about 9.87.
            const double ratio = in.Lw / (in.R * in.r);
            s = in.Q / (FourPi * in.k * in.m) * std::log(ratio * ratio * rho2);
            sw = a * std::log((r2 - in.Lw * in.Lw) / (in.R * in.rw));
            return true;
        }
        const double xr = in.r / in.B;
        const double xR = in.R / in.B;
        // Here xw is the well's distance from the centre, not its radius as in the other
        // functions; the radius is xrw.
        const double xw = in.Lw / in.B;
        const double xp = in.Lp / in.B;
        const double xrw = in.rw / in.B;
        double sum = 0;
        double sumW = 0;
        if (in.Rim == RimKind::ConstantHead) {
            // The rim's effect is a cosine series in theta, cut off after order 20. The order 0
            // term stands outside the sum, and the others count twice. sumW is the same series
            // with the point placed at the well, where theta is 0 and Lp equals Lw.
            for (int n = 1; n <= 20; ++n) {
                sum += BesselKn(n, xR) * BesselIn(n, xw) * BesselIn(n, xp) / BesselIn(n, xR)
                    * std::cos(n * theta);
                sumW += BesselKn(n, xR) * BesselIn(n, xw) * BesselIn(n, xw) / BesselIn(n, xR);
            }
            s = a
                * (BesselK0(xr) - BesselI0(xw) * BesselK0(xR) * BesselI0(xp) / BesselI0(xR)
                    - 2 * sum);
            sw = a
                * (BesselK0(xrw) - BesselI0(xw) * BesselK0(xR) * BesselI0(xw) / BesselI0(xR)
                    - 2 * sumW);
            return true;
        }
        // By the Bessel recurrences this is -K'n(xR) / I'n(xR), the factor that makes the radial
        // slope of each order vanish at the rim.
        const auto coefficient = [&](int n) {
            return (BesselKn(n - 1, xR) + BesselKn(n + 1, xR))
                / (BesselIn(n - 1, xR) + BesselIn(n + 1, xR));
        };
        // The coefficient reaches order n + 1, so stopping at 19 keeps the highest order at 20, as
        // in the other branch.
        for (int n = 1; n <= 19; ++n) {
            sum += coefficient(n) * BesselIn(n, xw) * BesselIn(n, xp) * std::cos(n * theta);
            sumW += coefficient(n) * BesselIn(n, xw) * BesselIn(n, xw);
        }
        s = a
            * (BesselK0(xr) + BesselI0(xw) * BesselK1(xR) * BesselI0(xp) / BesselI1(xR) + 2 * sum);
        sw = a
            * (BesselK0(xrw) + BesselI0(xw) * BesselK1(xR) * BesselI0(xw) / BesselI1(xR)
                + 2 * sumW);
        return true;
    });
}

CircularResult CircularConstantHead(const CircularConstantHeadInputs& in)
{
    if (!(in.k > 0 && in.m > 0 && in.B > 0 && in.r > 0 && in.rw > 0 && in.R > 0 && in.r < in.R
            && in.rw < in.R))
        return {};
    return Evaluate([&](double& s, double& q) {
        const double xr = in.r / in.B;
        const double xw = in.rw / in.B;
        const double xR = in.R / in.B;
        if (!in.Leaky) {
            // For sw = 1, R = 120, r = 10 and rw = 0.1, s is ln 12 / ln 1200, about 0.35; with k =
            // 1 and m = 20 the rate is about 17.7.
            s = in.sw * std::log(in.R / in.r) / std::log(in.R / in.rw);
            q = TwoPi * in.k * in.m * in.sw / std::log(in.R / in.rw);
            return true;
        }
        if (in.Rim == RimKind::ConstantHead) {
            const double ratio = BesselK0(xR) / BesselI0(xR);
            // d is the unscaled drawdown at the well radius, so dividing by it makes s equal sw at
            // r = rw. The rate follows from the slope there, which turns K0 into K1 and I0 into I1
            // and flips the sign between them.
            const double d = BesselK0(xw) - BesselI0(xw) * ratio;
            s = in.sw * (BesselK0(xr) - BesselI0(xr) * ratio) / d;
            q = TwoPi * in.k * in.m * in.sw * xw * (BesselK1(xw) + BesselI1(xw) * ratio) / d;
            return true;
        }
        // This ratio makes the slope 0 at R instead of the drawdown, hence the opposite signs to
        // the branch above.
        const double ratio = BesselK1(xR) / BesselI1(xR);
        const double d = BesselK0(xw) + BesselI0(xw) * ratio;
        s = in.sw * (BesselK0(xr) + BesselI0(xr) * ratio) / d;
        q = TwoPi * in.k * in.m * in.sw * xw * (BesselK1(xw) - BesselI1(xw) * ratio) / d;
        return true;
    });
}

CircularTwoLeakyResult CircularTwoLeaky(const CircularTwoLeakyInputs& in)
{
    CircularTwoLeakyResult out;
    if (!(in.k > 0 && in.m > 0 && in.B > 0 && in.r > 0 && in.R > 0 && in.T2 > 0 && in.r < in.R))
        return out;
    const double t = in.k * in.m;
    // Computed outside Evaluate so that B2 survives when the drawdowns fail. B = 100, T2 = 50 and
    // k m = 20 give about 158.1.
    const double b2 = in.B * std::sqrt(in.T2 / t);
    if (!Showable(b2))
        return out;
    out.HasB2 = true;
    out.B2 = static_cast<float>(b2);
    // The drawdowns take B2 as its box shows it.
    const double shownB2 = BoxValue(ResultText(b2));
    out.Drawdowns = Evaluate([&](double& s, double& s2) {
        // Inverse squares add, so the combined factor is below either one: 100 and 158.1 give
        // about 84.5.
        const double combined = 1 / std::sqrt(1 / (in.B * in.B) + 1 / (shownB2 * shownB2));
        const double xr = in.r / combined;
        const double xR = in.R / combined;
        const double f = BesselK0(xr) - BesselI0(xr) * BesselK0(xR) / BesselI0(xR);
        const double l = std::log(in.R / in.r);
        const double a = in.Q / (TwoPi * (t + in.T2));
        // f is the part exchanged between the aquifers. It cancels in t * s + T2 * s2, and both f
        // and l are 0 at the rim.
        s = a * (l + in.T2 / t * f);
        s2 = a * (l - f);
        return true;
    });
    return out;
}

CircularResult CircularTwoLayer(const CircularTwoLayerInputs& in)
{
    if (!(in.k1 > 0 && in.m1 > 0 && in.k2 > 0 && in.m2 > 0 && in.rw > 0 && in.R > 0
            && in.rw < in.R))
        return {};
    return Evaluate([&](double& kav, double& sw) {
        // Layers add by transmissivity: k1 = 1 and k2 = 3 with m1 = m2 = 20 sum to 80, so k(av) is
        // 2.
        const double sum = in.k1 * in.m1 + in.k2 * in.m2;
        sw = in.Q / (sum * TwoPi) * std::log(in.R / in.rw);
        kav = sum / (in.m1 + in.m2);
        return true;
    });
}

} // namespace quelmora::quick
