#include "func2.h"

#include "evalerror.h"
#include "funcspec.h"
#include "integral.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace quelmora::func2 {

namespace fs = quelmora::funcspec;
using integral::IntegrandContext;
using integral::IntegrandId;
using integral::Integrate4;

namespace {

constexpr double Pi = fs::Pi;

float Single(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw EvaluationError("argument out of single-precision range");
    return static_cast<float>(v);
}

double Quotient(double a, double b)
{
    if (b == 0.0)
        throw EvaluationError("division by zero in a well function");
    return a / b;
}

double Finite(double v)
{
    if (!std::isfinite(v))
        throw EvaluationError("well function value is not finite");
    return v;
}

// I(name; a, b; n, eps; p1..p4) with the parameters not listed at 0.
double Quad(const Session& session, IntegrandId id, double a, double b, int32_t n, double eps,
    float p1, float p2 = 0.0f, float p3 = 0.0f, float p4 = 0.0f)
{
    IntegrandContext context(session);
    return Integrate4(context, a, b, n, eps, p1, p2, p3, p4, id);
}

// What M(u, beta) may be off by: 1e-5 of its value, or the quadrature's own tolerance where that
// is larger. A closed form is taken only where what it leaves out is below half of this.
double MTolerance(double value) { return std::max(1e-5 * std::fabs(value), 2e-7); }

// M(u, beta) by quadrature from u to 10000.
double Mq(const Session& session, float u, float beta)
{
    return Quad(session, IntegrandId::M, u, 10000.0, 100, 1e-7, u, beta);
}

// W(u, beta) by quadrature from u to 10000.
double Wq(const Session& session, float u, float beta)
{
    return Quad(session, IntegrandId::WellUB, u, 10000.0, 100, 1e-7, u, beta);
}

// Term n of the layered series: the leaky well function of the argument by quadrature
// until it agrees with its limit 2 K0 within 1e-7, then 2 K0 for good.
struct LayerTerm
{
    const Session& session;
    float u;
    bool switched = false;

    double operator()(float beta)
    {
        if (switched)
            return 2.0 * fs::BesselK0(beta);
        const double w = Wq(session, u, beta);
        if (std::fabs(w - 2.0 * fs::BesselK0(beta)) < 1e-7)
            switched = true;
        return w;
    }
};

// BesselK0 is exactly 0 above this argument, so once the series has switched to 2 K0 and
// its argument has passed it, every remaining term is exactly 0.
constexpr double K0Zero = 700.0;

constexpr int LayerTerms = 20000;

} // namespace

double CooperSlug(const Session& session, float p1, float p2)
{
    if (p1 == 0.0f)
        return 0.0;
    double upper = static_cast<double>(p2) / p1 * 1000.0;
    if (upper > 10000.0)
        upper = 10000.0;
    if (upper < 0.01) {
        upper = 0.01;
        if (p2 < 1e-10f)
            upper = std::pow(static_cast<double>(p2), 0.25) / 10.0;
    }
    return Quad(session, IntegrandId::Cooper, 0.0, upper, 1000, 1e-7, p1, p2);
}

double BigWellInWell(const Session& session, float p1, float p2)
{
    const double eps = std::min(static_cast<double>(p2) * p2 / 1000.0, 1e-7);
    return Quad(session, IntegrandId::BigWellw, 0.0, 1000.0, 100, eps, p1, p2);
}

double BigWellObs(const Session& session, float p1, float p2, float p3)
{
    const double eps = std::min(static_cast<double>(p3) * p3 / 1000.0, 1e-7);
    return Quad(session, IntegrandId::BigWell, 0.0, 1000.0, 100, eps, p1, p2, p3);
}

double BigWellLeakyInWell(const Session& session, float p1, float p2, float p3)
{
    return Quad(session, IntegrandId::BigWellLw, 0.0, 1000.0, 100, 1e-17, p1, p2, p3);
}

double BigWellLeakyObs(const Session& session, float p1, float p2, float p3, float p4)
{
    return Quad(session, IntegrandId::BigWellL, 0.0, 1000.0, 100, 1e-7, p1, p2, p3, p4);
}

double PartialPenetrationM(const Session& session, float u, float beta)
{
    const double b2 = static_cast<double>(beta) * beta;
    if (b2 == 0.0)
        throw EvaluationError("partial-penetration function with beta = 0");
    const double ud = u;
    const double x = b2 * ud;
    if (u > Single(5.0 / b2)) {
        // W(u) leaves out the integral of exp(-y) erfc(beta sqrt(y)) / y from u, which is below
        // erfc(beta sqrt(u)) W(u): 1.6e-3 W(u) at u = 5 / beta^2.
        const double w = fs::WellFunction(u);
        if (fs::Erfc(Single(std::sqrt(x))) * w <= MTolerance(w) / 2.0)
            return w;
    }
    // Both closed forms below take erf(beta sqrt(y)) as its first term over (0, u): they leave
    // out less than (4 / (9 sqrt(pi))) (beta^2 u)^1.5; the first also takes exp(-y) as 1 there,
    // leaving out less than (4 / (3 sqrt(pi))) beta u^1.5 more. Erfc, 1.5e-7 off, adds 3e-7 beta.
    const double asinhBeta = fs::Asinh(beta);
    const double seriesError = 4.0 / (9.0 * std::sqrt(Pi)) * x * std::sqrt(x) + 3e-7 * beta;
    if (u < Single(0.05 / b2) && 0.05 / b2 < 0.01) {
        const double r = 2.0 * (asinhBeta - 2.0 * beta * std::sqrt(ud) / std::sqrt(Pi));
        const double error = seriesError + 4.0 / (3.0 * std::sqrt(Pi)) * beta * ud * std::sqrt(ud);
        if (error <= MTolerance(r) / 2.0)
            return r;
    }
    if (u < Single(0.5 / b2)) {
        const double r = 2.0 * (asinhBeta - beta * (1.0 - fs::Erfc(Single(std::sqrt(ud)))));
        if (r >= 0.0 && seriesError <= MTolerance(r) / 2.0)
            return r;
    }
    return Mq(session, u, beta);
}

double MScreenTerm(float u, float z1, float z2)
{
    const double s1sq = Single(1.0 + static_cast<double>(z1) * z1);
    const double s2sq = Single(1.0 + static_cast<double>(z2) * z2);
    const double ud = u;
    const double value = 2.0
        * ((std::exp(-ud * s1sq) - std::exp(-ud * s2sq)) / std::sqrt(Pi * ud)
            + std::sqrt(s2sq) * fs::Erfc(Single(std::sqrt(ud * s2sq)))
            - std::sqrt(s1sq) * fs::Erfc(Single(std::sqrt(ud * s1sq))));
    return Finite(value);
}

namespace {

// The point sink that a screen shrinks to: 2 erfc(R sqrt(u) / r) / R, R = sqrt(r^2 + z^2), the
// derivative of M(u, z / r) along z.
double PointKernel(float u, double r, double z)
{
    const double R = std::hypot(r, z);
    return Finite(2.0 * std::erfc(R * std::sqrt(static_cast<double>(u)) / r) / R);
}

// Whether a screen `length` long, centred `z` from the observation point, is too short for the
// difference of M at its two ends: M is held to 1e-5 and its arguments are singles, so that a
// screen below a thousandth of the scale of the point kernel (the distance R, or X / R where the
// kernel falls steeply) loses its value in their rounding, while the point sink stands for it
// within 1e-7 there.
bool PointLike(double length, float u, double r, double z)
{
    // No screen at all is no data for a screen, and at the axis there is no kernel to stand for.
    if (!(length > 0.0) || !(r > 0.0))
        return false;
    const double R = std::hypot(r, z);
    const double X = r * r / u;
    return length <= 1e-3 * std::min(R, X / R);
}

// Whether a screen `length` long in a layer `m` thick is too short for the difference of the
// sines at its ends, formed from single-precision ends: below a thousandth of the layer, the
// distance or sqrt X (the scales over which the terms that count vary) the point stands for it
// within 1e-7.
bool ShortForTheLayer(double length, double m, double r, float u)
{
    if (!(length > 0.0) || !(r > 0.0))
        return false;
    const double root = u > 0.0f ? r / std::sqrt(static_cast<double>(u)) : HUGE_VAL;
    return length <= 1e-3 * std::min({ m, r, root });
}

} // namespace

double LineSinkDrawdown(const Session& session, int16_t j, int16_t i, float u, float rho, float z)
{
    const TestData& test = session.Test;
    const double L = test.PumpScreenLength(j);
    const double d = test.PumpScreenDepth(j);
    const double l = test.ObsScreenLength(i);
    const double e = test.ObsScreenDepth(i);
    const double r = rho;
    const auto m = [&](double beta) { return Mq(session, u, Single(beta)); };
    // A screen too short for the difference of M at its ends is the point sink it shrinks to: for
    // the screened forms that of the screen's centre d and its image in the top, seen from the
    // observation point at e (or along the other screen where only one is that short).
    const auto pointLike = [&](double length, double across) {
        return PointLike(length, u, r, 0.0)
            && PointLike(length, u, r, std::fabs(d) + std::fabs(e) + across);
    };
    const auto pointPair = [&] { return PointKernel(u, r, d + e) + PointKernel(u, r, d - e); };
    const auto screenAtPoint = [&](double length, double a, double b) {
        double sum = m(Quotient(a + b + length / 2.0, r));
        sum = sum - m(Quotient(a + b - length / 2.0, r));
        sum = sum + m(Quotient(a - b + length / 2.0, r));
        sum = sum - m(Quotient(a - b - length / 2.0, r));
        return Quotient(sum, length);
    };
    switch (session.Analysis.SchemeVariant) {
    case 0:
        if (PointLike(L, u, r, z))
            return PointKernel(u, r, z);
        return Quotient(m(Quotient(L / 2.0 + z, r)) + m(Quotient(L / 2.0 - z, r)), L);
    case 1:
        if (pointLike(L, L / 2.0))
            return pointPair();
        return screenAtPoint(L, d, e);
    case 2: {
        const bool pumpedAtAPoint = pointLike(L, L / 2.0 + l / 2.0);
        const bool seenAtAPoint = pointLike(l, L / 2.0 + l / 2.0);
        if (pumpedAtAPoint && seenAtAPoint)
            return pointPair();
        if (pumpedAtAPoint)
            return screenAtPoint(l, e, d);
        if (seenAtAPoint)
            return screenAtPoint(L, d, e);
        const float g1 = Single(d + L / 2.0);
        const float g2 = Single(d - L / 2.0);
        const float h1 = Single(e + l / 2.0);
        const float h2 = Single(e - l / 2.0);
        const auto t = [&](float p, float q) {
            const float z1 = Single(Quotient(p, r));
            const float z2 = Single(Quotient(q, r));
            const double m1 = Mq(session, u, z1);
            const double m2 = Mq(session, u, z2);
            return z1 * m1 - z2 * m2 + MScreenTerm(u, z1, z2);
        };
        double sum = t(g1 + h1, g1 - h1);
        sum = sum - t(h1 + g2, g2 - h1);
        sum = sum + t(h2 + g2, g2 - h2);
        sum = sum - t(g1 + h2, g1 - h2);
        return Finite(Quotient(r * sum, l * L));
    }
    default:
        return 0.0;
    }
}

double LayerLineSinkDrawdown(
    const Session& session, int16_t j, int16_t i, float u, float rho, int16_t mode)
{
    if (mode != 1 && mode != 2)
        return 0.0;
    const TestData& test = session.Test;
    const double L = test.PumpScreenLength(j);
    const double d = test.PumpScreenDepth(j);
    const double l = test.ObsScreenLength(i);
    const double e = test.ObsScreenDepth(i);
    const double m = test.Thickness;
    const float g1 = Single(d + L / 2.0);
    const float g2 = Single(d - L / 2.0);
    const float k = Single(Quotient(rho * Pi, m));
    const double a1 = Single(g1 * Pi / m);
    const double a2 = Single(g2 * Pi / m);
    const double c = Single(e * Pi / m);
    const double c1 = Single((e + l / 2.0) * Pi / m);
    const double c2 = Single((e - l / 2.0) * Pi / m);

    LayerTerm term { session, u };
    // A screen too short for its ends in single precision is the point it shrinks to: each
    // term's factor (m / (n pi L)) (sin(n a1) - sin(n a2)) becomes cos(n a), a the centre's.
    const bool pumpedAtAPoint = ShortForTheLayer(L, m, rho, u);
    const bool seenAtAPoint = mode == 1 || ShortForTheLayer(l, m, rho, u);
    if (pumpedAtAPoint || (mode == 2 && seenAtAPoint)) {
        double pointSum = 0.0;
        for (int n = 1; n <= LayerTerms; ++n) {
            const float beta = Single(static_cast<double>(n) * k);
            if (term.switched && beta > K0Zero)
                break;
            const double wn = term(beta);
            const double pumped = pumpedAtAPoint
                ? std::cos(n * d * Pi / m)
                : m / (n * Pi * L) * (std::sin(n * a1) - std::sin(n * a2));
            const double seen = seenAtAPoint
                ? std::cos(n * c)
                : m / (n * Pi * l) * (std::sin(n * c1) - std::sin(n * c2));
            pointSum = pointSum + wn * pumped * seen;
        }
        return Finite(fs::WellFunction(u) + 2.0 * pointSum);
    }
    double sum = 0.0;
    for (int n = 1; n <= LayerTerms; ++n) {
        const float beta = Single(static_cast<double>(n) * k);
        if (term.switched && beta > K0Zero)
            break;
        const double wn = term(beta);
        if (mode == 1)
            sum = sum + (1.0 / n) * wn * (std::sin(n * a1) - std::sin(n * a2)) * std::cos(n * c);
        else
            sum = sum
                + (1.0 / (static_cast<double>(n) * n)) * wn * (std::sin(n * a1) - std::sin(n * a2))
                    * (std::sin(n * c1) - std::sin(n * c2));
    }
    const double w = fs::WellFunction(u);
    if (mode == 1)
        return Finite(w + Quotient(2.0 * m, L * Pi) * sum);
    return Finite(w + Quotient(2.0 * m * m, Pi * Pi * L * l) * sum);
}

double LeakyLineDrawdown(
    const Session& session, float u, float beta, float kappa, int16_t j, int16_t i)
{
    const TestData& test = session.Test;
    const double L = test.PumpScreenLength(j);
    const double d = test.PumpScreenDepth(j);
    const double e = test.ObsScreenDepth(i);
    const double m = test.Thickness;
    if (m == 0.0)
        throw EvaluationError("leaky line sink in a layer of zero thickness");
    const double g1 = Single(d + L / 2.0);
    const double g2 = Single(d - L / 2.0);
    const double b2 = static_cast<double>(beta) * beta;

    LayerTerm term { session, u };
    double sum = 0.0;
    for (int n = 1; n <= LayerTerms; ++n) {
        const double an = n * Pi / m;
        const float sigma = Single(std::sqrt(b2 + kappa * an * an));
        // sigma does not decrease with n when kappa >= 0.
        if (term.switched && sigma > K0Zero && kappa >= 0.0f)
            break;
        const double wn = term(sigma);
        sum = sum + (1.0 / n) * wn * (std::sin(g1 * an) - std::sin(g2 * an)) * std::cos(e * an);
    }
    const double w0 = Wq(session, u, beta);
    return Finite(w0 + sum * Quotient(2.0 * m, L * Pi));
}

double LeakyUnconfDrawdown(const Session& session, float tau, float r)
{
    const AquiferParams& params = session.Params;
    const double b1 = params.LeakageFactor;
    const double b2 = params.LeakageFactor2;
    const double g = Quotient(1.0, b1 * b1);
    const double h = Quotient(1.0, b2 * b2);
    if (g > 1e30 || h > 1e30)
        return 0.0;
    const float p2 = Single(r / b1);
    const float p3 = Single(r / b2);
    const float p4 = Single(Quotient(params.Diffusivity, params.Diffusivity2));
    const auto integral = [&](IntegrandId id) {
        IntegrandContext context(session);
        const double low = Integrate4(context, 0.0, 0.1, 100, 1e-7, tau, p2, p3, p4, id);
        const double high = Integrate4(context, 0.1, 100.0, 100, 1e-7, tau, p2, p3, p4, id);
        return low + high;
    };
    const double bigG = Single(g + h);
    const double rr = r;
    const double s1 = rr * (p4 * rr) * bigG * integral(IntegrandId::LeakyUnconst1);
    const double s2 = rr * (p4 * rr) * bigG * integral(IntegrandId::LeakyUnconst2);
    double s3 = 0.0;
    double s4 = 0.0;
    if (session.Analysis.SchemeVariant == 0) {
        const double f = Quotient(params.Transmissivity2, params.Transmissivity) + 1.0;
        s3 = f * p4 * integral(IntegrandId::LeakyUnconst3);
        s4 = f * p4 * integral(IntegrandId::LeakyUnconst4);
    }
    return Finite(s1 - s2 + s3 + s4);
}

double SlightlyLeakyDrawdown(const Session& session, float a, float b, float c, float d)
{
    const double phi = Quotient(d * Pi, session.Test.AquitardThickness);
    double sum = 0.0;
    for (int n = 1; n <= 100; ++n) {
        const double nd = n;
        const double upper = Quotient(a * nd, c);
        const double in = Quad(session, IntegrandId::LeakySlightly, 0.0, upper, 100, 1e-7,
            Single(static_cast<double>(a) * a * nd * nd), Single(nd * nd * b), c);
        sum = sum + (1.0 / n) * std::sin(n * phi) * in;
    }
    return sum >= 0.0 ? sum : 0.0;
}

double DrainageRootSearch(double a, double q)
{
    if (q == 0.0)
        throw EvaluationError("drainage root search with q = 0");
    const auto f = [&](double x) {
        const double w = fs::WellFunction(Single(q * x));
        return Finite(a * std::exp(-x) - Quotient(std::exp(-q * x), w));
    };
    double x = 30.0 / q;
    double h = x / 10.0;
    double prev = 0.0;
    for (;;) {
        const double fx = f(x);
        const bool sameSign = prev == 0.0 || (fx > 0.0) == (prev > 0.0);
        if (fx != 0.0 && sameSign) {
            if (x == 1e-7)
                return 0.0;
            prev = fx;
            const double next = x - h;
            if (next == x)
                throw EvaluationError("drainage root search cannot step below its start");
            x = next <= 0.0 ? 1e-7 : next;
        } else {
            if (h < 1e-7)
                return x;
            x = x + h;
            h = h / 10.0;
        }
    }
}

} // namespace quelmora::func2
