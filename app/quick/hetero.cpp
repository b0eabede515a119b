/*
 * Computes drawdowns as sums of logarithms of distance ratios, using mirrored wells for the zone
 * boundaries and layer resistances for the rings. The functions share no state; inputs are checked
 * first, and computed results pass through Finite, so bad numbers end as empty values. Two
 * geometries need two calls in order: SemicircleLpc before SemicircleDrawdowns, and AngleLpPrime
 * before AngleDrawdown, which takes the distance as shown to the user.
 */
#include "hetero.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"

#include <cmath>

namespace quelmora::quick {

namespace {

constexpr double Pi = funcspec::Pi;
constexpr double TwoPi = funcspec::TwoPi;
constexpr double Rad = Pi / 180;

// A drawdown is shown only when it is a real number.
std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double IntPower(double base, int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= base;
    return p;
}

} // namespace

TwoDrawdowns TwoZoneDrawdowns(const TwoZoneInputs& in)
{
    // Written as a negated comparison so that NaN is rejected too. Q is not tested: zero or a
    // negative rate is computed like any other.
    for (double v : { in.k1, in.k2, in.m, in.r1, in.r2, in.L, in.Lw, in.Lp1, in.Lp2 })
        if (!(v > 0))
            return {};
    // Positive conductivities keep eps strictly between -1 and 1, so its powers shrink: 1 and 0.2
    // give -0.667, whose 20th power is about 0.0003. Equal conductivities give 0, and the image
    // terms vanish.
    const double eps = (in.k2 - in.k1) / (in.k1 + in.k2);
    TwoDrawdowns out;

    const double y1 = in.r1 * in.r1 - (in.Lw - in.Lp1) * (in.Lw - in.Lp1);
    // Distance from point 1 to the well mirrored across the zero-drawdown line: swapping Lw - Lp1
    // for Lw + Lp1 adds 4 Lw Lp1 to the squared distance.
    const double rho1 = std::sqrt(in.r1 * in.r1 + 4 * in.Lw * in.Lp1);
    double s1 = 0;
    bool ok1 = true;
    for (int i = 1; i <= 20 && ok1; ++i) {
        const double a = 2 * i * in.L;
        const double d1 = (a + in.Lp1 - in.Lw) * (a + in.Lp1 - in.Lw) + y1;
        const double d2 = (a - in.Lp1 + in.Lw) * (a - in.Lp1 + in.Lw) + y1;
        // A zero divisor puts an image on the point. One failed term leaves s1 without a value,
        // while s2 is still computed.
        if (d1 == 0 || d2 == 0) {
            ok1 = false;
            break;
        }
        const double n1 = (a + in.Lp1 + in.Lw) * (a + in.Lp1 + in.Lw) + y1;
        const double n2 = (a - in.Lp1 - in.Lw) * (a - in.Lp1 - in.Lw) + y1;
        const double ratio = (n1 / d1) * (n2 / d2);
        if (!(ratio > 0)) // a point off the strip's geometry: no real logarithm
            ok1 = false;
        else
            s1 += IntPower(eps, i) * std::log(std::sqrt(ratio));
    }
    if (ok1)
        out.s1 = Finite(in.Q / (TwoPi * in.k1 * in.m) * (std::log(rho1 / in.r1) + s1));

    const double y2 = in.r2 * in.r2 - (in.Lw - in.Lp2) * (in.Lw - in.Lp2);
    const double rho2 = std::sqrt(in.r2 * in.r2 + 4 * in.Lw * in.Lp2);
    double s2 = 0;
    bool ok2 = true;
    for (int i = 1; i <= 20 && ok2; ++i) {
        const double a = 2 * i * in.L;
        const double d = (a + in.Lp2 - in.Lw) * (a + in.Lp2 - in.Lw) + y2;
        if (d == 0) {
            ok2 = false;
            break;
        }
        const double ratio = ((a + in.Lp2 + in.Lw) * (a + in.Lp2 + in.Lw) + y2) / d;
        if (!(ratio > 0))
            ok2 = false;
        else
            s2 += IntPower(eps, i) * std::log(std::sqrt(ratio));
    }
    // k1 + k2 replaces the 2 k1 of s1, so both factors agree when the zones are equal.
    if (ok2)
        out.s2 = Finite(in.Q / ((in.k2 + in.k1) * Pi * in.m) * (std::log(rho2 / in.r2) + s2));
    return out;
}

std::optional<double> SemicircleLpc(const SemicircleInputs& in)
{
    if (!(in.Lw <= in.Lwc))
        return std::nullopt;
    const double along = in.r1 * in.r1 - (in.Lw - in.Lp1) * (in.Lw - in.Lp1);
    const double centre = in.Lwc * in.Lwc - in.Lw * in.Lw;
    if (along < 0 || centre < 0) // no such point: the distances do not meet
        return std::nullopt;
    // Offsets are measured along the straight side, with the point on the side of the well towards
    // the centre. The defaults give 56.57 - 90 = -33.43, and with Lp1 = 100 a distance of 105.44;
    // squaring drops the sign.
    const double x = std::sqrt(along) - std::sqrt(centre);
    return Finite(std::sqrt(x * x + in.Lp1 * in.Lp1));
}

TwoDrawdowns SemicircleDrawdowns(
    const SemicircleInputs& in, std::optional<double> lpc, double lpcShown)
{
    for (double v : { in.k1, in.k2, in.m, in.r1, in.r2, in.R, in.Lw, in.Lwc, in.Lp1, in.Lp2 })
        if (!(v > 0))
            return {};
    // The shown distance serves only these range checks; the formula below uses the unrounded lpc,
    // which must be tested before it is dereferenced.
    if (!lpc || !(in.Lw <= in.Lwc) || !(in.Lp1 <= lpcShown) || !(in.R >= in.Lwc)
        || !(in.R >= lpcShown))
        return {};
    const double eps = (in.k1 - in.k2) / (in.k1 + in.k2);
    TwoDrawdowns out;
    const double A = in.Lwc * in.Lwc - in.R * in.R;
    const double B = *lpc * *lpc - in.R * in.R;
    const double rho1 = std::sqrt(in.r1 * in.r1 + 4 * in.Lw * in.Lp1);
    // nc and dc are squared distances from point 1 to the circle inversions of the mirrored and
    // the real well, both scaled by Lwc squared. The scale cancels in nc / dc, and the factor 0.5
    // below takes the root.
    const double nc = rho1 * rho1 * in.R * in.R + A * B;
    const double dc = in.r1 * in.r1 * in.R * in.R + A * B;
    if (nc > 0 && dc > 0)
        out.s1 = Finite(in.Q / (TwoPi * in.k1 * in.m)
            * (std::log(rho1 / in.r1) + 0.5 * eps * std::log(nc / dc)));
    const double rho2 = std::sqrt(in.r2 * in.r2 + 4 * in.Lw * in.Lp2);
    out.s2 = Finite(in.Q / ((in.k2 + in.k1) * Pi * in.m) * std::log(rho2 / in.r2));
    return out;
}

bool AngleInputsValid(const AngleInputs& in)
{
    for (double v : { in.k1, in.k2, in.m, in.r, in.Lw, in.Lw1, in.Lp })
        if (!(v > 0))
            return false;
    // theta > 0 protects the divisions by theta, and the bound on r keeps the arcsine argument
    // within -1 to 1. The default theta of 0 is therefore invalid until an angle is set.
    return in.theta > 0 && in.r >= std::fabs(in.Lw - in.Lp);
}

std::optional<double> AngleLpPrime(const AngleInputs& in)
{
    if (!AngleInputsValid(in))
        return std::nullopt;
    double alpha = 0;
    try {
        alpha = funcspec::ArcSin((in.Lp - in.Lw) / in.r) / Rad;
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
    return Finite(in.Lw1 + in.r * std::cos((90 - in.theta + alpha) * Rad));
}

namespace {

// Polar position of a point at distances a and b from the first and the second side.
std::pair<double, double> Polar(double theta, double a, double b)
{
    // Follows from a = rho sin(phi) and b = rho sin(theta - phi). For theta = 90, a = 120, b = 90
    // it gives phi = 53.13 and rho = 150.
    const double phi = std::atan(std::sin(theta * Rad) / (b / a + std::cos(theta * Rad))) / Rad;
    return { phi, a / std::sin(phi * Rad) };
}

} // namespace

std::vector<std::pair<double, double>> WedgeImages(double theta, double Lw, double Lw1)
{
    const int n = static_cast<int>(std::lround(360 / theta - 1));
    const auto [phiW, rhoW] = Polar(theta, Lw, Lw1);
    std::vector<std::pair<double, double>> images;
    // A theta above 360 can make n negative, which would turn into a huge size; the loop then adds
    // nothing.
    images.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int k = 1; k <= n; ++k) {
        const int j = (k + 1) / 2;
        const double psi = (k % 2 == 1 ? 2 * j * theta - phiW : 2 * j * theta + phiW) * Rad;
        images.emplace_back(rhoW * std::cos(psi), rhoW * std::sin(psi));
    }
    return images;
}

std::optional<double> AngleDrawdown(const AngleInputs& in, double lpPrimeShown)
{
    if (!AngleInputsValid(in))
        return std::nullopt;
    const double eps = (in.k2 - in.k1) / (in.k1 + in.k2);
    const auto images = WedgeImages(in.theta, in.Lw, in.Lw1);
    const auto [phiP, rhoP] = Polar(in.theta, in.Lp, lpPrimeShown);
    const double px = rhoP * std::cos(phiP * Rad);
    const double py = rhoP * std::sin(phiP * Rad);
    // Sized one larger so that d[k] matches image k; d[0] stays unused.
    std::vector<double> d(images.size() + 1);
    for (size_t k = 1; k <= images.size(); ++k) {
        const double dx = images[k - 1].first - px;
        const double dy = images[k - 1].second - py;
        d[k] = std::sqrt(dx * dx + dy * dy);
        if (!(d[k] > 0)) // the point on an image: no finite drawdown
            return std::nullopt;
    }
    const int J = static_cast<int>(std::lround(90 / in.theta));
    const size_t N = static_cast<size_t>(4 * J - 1);
    // The sum below indexes d up to 4J - 1, so the counts must agree. For theta = 60, J rounds to
    // 2 and N is 7 against 5 images, hence no value.
    if (N != images.size())
        return std::nullopt;
    auto at = [&](int k) { return d[static_cast<size_t>(k)]; };
    double S = 0;
    // Pairs the images from both ends of the list. For theta = 30, J is 3: d1/d2 with d9/d10, then
    // d3/d4 with d7/d8, then d5/d6 alone after the loop; d11 joins r in the result. For theta = 90
    // the loop is empty.
    for (int i = 1; i <= J - 1; ++i)
        S += IntPower(eps, i)
            * std::log((at(2 * i - 1) / at(2 * i)) * (at(4 * J - 2 * i - 1) / at(4 * J - 2 * i)));
    S += IntPower(eps, J) * std::log(at(2 * J - 1) / at(2 * J));
    return Finite(in.Q / (TwoPi * in.k1 * in.m) * (std::log(d[N] / in.r) + S));
}

std::optional<double> RingDrawdown(const RingInputs& in)
{
    // The upper bound on n also keeps the loop inside the six-element arrays.
    if (in.n < 2 || in.n > 6 || !(in.m > 0) || !(in.rw > 0))
        return std::nullopt;
    double sum = 0;
    double inner = in.rw;
    for (size_t i = 0; i < static_cast<size_t>(in.n); ++i) {
        if (!(in.k[i] > 0) || !(in.R[i] > 0))
            return std::nullopt;
        // Each ring starts at the previous radius. With n = 2 the defaults add ln(1000) / 1 and
        // ln(2) / 0.1, 13.84 in all, for a drawdown of about 55.1.
        sum += std::log(in.R[i] / inner) / in.k[i];
        inner = in.R[i];
    }
    return Finite(in.Q / (TwoPi * in.m) * sum);
}

} // namespace quelmora::quick
