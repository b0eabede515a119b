/*
 * Evaluates the quadrature kernels at one node at a time. A name is first mapped to an id;
 * NamedIntegrand then dispatches on the id stored in the context, and the chosen kernel reads its
 * parameters, and in some cases the scheme variant, from that context. Whatever a kernel returns
 * passes one finiteness test there, so a NaN or infinity becomes an EvaluationError. The two
 * kernels that need an inner quadrature run it on a copy of the context, because the inner run
 * needs its own integrand id. The "LeakyCapasity" kernel is split into a geometry, a node that
 * does not depend on the time and a final form that adds the time, so nodes can be reused from one
 * time to the next.
 */
#include "integrands.h"

#include "evalerror.h"
#include "funcspec.h"
#include "integral.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace quelmora::integral {

namespace fs = quelmora::funcspec;

namespace {

constexpr double Pi = fs::Pi;
constexpr double PiSquared = Pi * Pi;

// The match is exact and case-sensitive, so the spellings here are the keys callers must use. A
// new integrand needs a row here and a case in Evaluate.
constexpr std::pair<std::string_view, IntegrandId> Names[] = {
    { "W(u,b)", IntegrandId::WellUB },
    { "W(u)", IntegrandId::WellU },
    { "M", IntegrandId::M },
    { "H(u,b)", IntegrandId::Hub },
    { "LeakySlightly", IntegrandId::LeakySlightly },
    { "LeakySlightlySemi", IntegrandId::LeakySlightlySemi },
    { "J*", IntegrandId::JStar },
    { "RiverZlotnik", IntegrandId::RiverZlotnik },
    { "RiverZlotnik+Leaky", IntegrandId::RiverZlotnikLeaky },
    { "6.1.1", IntegrandId::Boulton611 },
    { "Boulton", IntegrandId::Boulton },
    { "Boulton-2", IntegrandId::Boulton2 },
    { "Boulton-3", IntegrandId::Boulton3 },
    { "LeakyUnconst1", IntegrandId::LeakyUnconst1 },
    { "LeakyUnconst2", IntegrandId::LeakyUnconst2 },
    { "LeakyUnconst3", IntegrandId::LeakyUnconst3 },
    { "LeakyUnconst4", IntegrandId::LeakyUnconst4 },
    { "LeakyCapasity", IntegrandId::LeakyCapasity },
    { "Hc(u,b)", IntegrandId::Hcub },
    { "Cooley-Case", IntegrandId::CooleyCase },
    { "FractureShort", IntegrandId::FractureShort },
    { "FractureHorizont", IntegrandId::FractureHorizont },
    { "inFractureHorizont", IntegrandId::InFractureHorizont },
    { "HorWell", IntegrandId::HorWell },
    { "Cooper", IntegrandId::Cooper },
    { "BigWellw", IntegrandId::BigWellw },
    { "BigWell", IntegrandId::BigWell },
    { "BigWellLw", IntegrandId::BigWellLw },
    { "BigWellL", IntegrandId::BigWellL },
    { "A(u,b)", IntegrandId::Aub },
    { "Z(u,b,b2)", IntegrandId::Zubb2 },
    { "HConstRadialHetero", IntegrandId::HConstRadialHetero },
    { "SlugSkin", IntegrandId::SlugSkin },
    { "RadialHetero", IntegrandId::RadialHetero },
};

// A double argument rounded to single for a function that takes single precision; an
// argument that is not finite or overflows single precision is an evaluation fault.
float Single(double v)
{
    // The test comes before the cast because converting a double beyond the float range is
    // undefined. Small values pass and may round to 0, as 1e-50 does.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw EvaluationError("argument out of single-precision range");
    return static_cast<float>(v);
}

double Quotient(double a, double b)
{
    // Only an exact zero is caught here. A tiny divisor may still overflow to infinity, which
    // Single or the finiteness test of NamedIntegrand then reports.
    if (b == 0.0)
        throw EvaluationError("division by zero in an integrand");
    return a / b;
}

double Sq(double v) { return v * v; }

// (p1 q1 + p2 q2) / (p1^2 + p2^2) with both pairs first scaled by powers of two, so that
// factors near 1e300 (the Bessel functions of the second kind near x = 0) do not overflow.
double ScaledRatio(double p1, double p2, double q1, double q2)
{
    // frexp brings the larger member of each pair into [0.5, 1), so the scaled denominator stays
    // between 0.25 and 2. The numerator loses 2^(e1+e2) and the denominator 2^(2 e1), hence the
    // final exponent e2 - e1. For p = (3, 4) and q = (8, 0): e1 = 3, e2 = 4, the scaled ratio is
    // 0.1875 / 0.390625 = 0.48, and doubling gives 0.96 = 24 / 25.
    int e1 = 0;
    int e2 = 0;
    std::frexp(std::max(std::fabs(p1), std::fabs(p2)), &e1);
    std::frexp(std::max(std::fabs(q1), std::fabs(q2)), &e2);
    const double a1 = std::ldexp(p1, -e1);
    const double a2 = std::ldexp(p2, -e1);
    const double b1 = std::ldexp(q1, -e2);
    const double b2 = std::ldexp(q2, -e2);
    return std::ldexp((a1 * b1 + a2 * b2) / (a1 * a1 + a2 * a2), e2 - e1);
}

// Large-diameter wells and slug tests.
double BesselRatioWell(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    switch (c.Integrand) {
    case IntegrandId::Cooper: {
        // Y1 and 1 / x diverge at 0, but the kernel itself goes as x / (2 p2) there, so 0 is its
        // limit.
        if (x == 0.0)
            return 0.0;
        const double p = p2;
        const double P = x * fs::BesselJ0(x) - 2.0 * p * fs::BesselJ1(x);
        const double Q = x * fs::BesselY0(x) - 2.0 * p * fs::BesselY1(x);
        return (8.0 * p2 / PiSquared) * std::exp(-p1 * x * x / p2) / x / (P * P + Q * Q);
    }
    case IntegrandId::BigWellw: {
        const double p = p2;
        const double P = x * fs::BesselJ0(x) - 2.0 * p * fs::BesselJ1(x);
        const double Q = x * fs::BesselY0(x) - 2.0 * p * fs::BesselY1(x);
        // Near x = 0 the factor 1 - exp is about x^2 / (4 p1) and Q^2 about 16 p2^2 / (Pi x)^2, so
        // the kernel falls to 0 as x / (2 p1) in spite of the division by x^3.
        return (32.0 * p2 * p2 / PiSquared) * (1.0 - std::exp(-x * x / (4.0 * p1))) / (x * x * x)
            / (P * P + Q * Q);
    }
    case IntegrandId::BigWell: {
        const double p = p3;
        const double P = x * fs::BesselJ0(x) - 2.0 * p * fs::BesselJ1(x);
        const double Q = x * fs::BesselY0(x) - 2.0 * p * fs::BesselY1(x);
        return (Q * fs::BesselJ0(p2 * x) - P * fs::BesselY0(p2 * x)) * (8.0 * p3 / Pi)
            * (1.0 - std::exp(-x * x / (4.0 * p1))) / (x * x) / (P * P + Q * Q);
    }
    case IntegrandId::BigWellLw: {
        // With p2 = 0, z is x^2, P and Q each gain a factor x, and the expression becomes that of
        // BigWellw with p3 in the place of its p2. BigWellL reduces to BigWell in the same way
        // when its p3 is 0. A change to one of a pair should keep this agreement.
        const double z = p2 * p2 + x * x;
        const double g = 2.0 * p3 * x;
        const double P = z * fs::BesselJ0(x) - g * fs::BesselJ1(x);
        const double Q = z * fs::BesselY0(x) - g * fs::BesselY1(x);
        return (32.0 * p3 * p3 / PiSquared) * (1.0 - std::exp(-z / (4.0 * p1))) * x / z
            / (P * P + Q * Q);
    }
    case IntegrandId::BigWellL: {
        const double z = p3 * p3 + x * x;
        const double g = 2.0 * p4 * x;
        const double P = z * fs::BesselJ0(x) - g * fs::BesselJ1(x);
        const double Q = z * fs::BesselY0(x) - g * fs::BesselY1(x);
        return (Q * fs::BesselJ0(p2 * x) - P * fs::BesselY0(p2 * x)) * (8.0 * p4 / Pi)
            * (1.0 - std::exp(-z / (4.0 * p1))) * x / z / (P * P + Q * Q);
    }
    case IntegrandId::Aub: {
        const double j0 = fs::BesselJ0(x);
        const double y0 = fs::BesselY0(x);
        return std::exp(-p1 * x * x) / x * (fs::BesselY0(p2 * x) * j0 - fs::BesselJ0(p2 * x) * y0)
            / (j0 * j0 + y0 * y0);
    }
    // At p3 = 0 this is the Aub kernel with the opposite sign, since the numerator is written the
    // other way round.
    case IntegrandId::Zubb2: {
        const double j0 = fs::BesselJ0(x);
        const double y0 = fs::BesselY0(x);
        return std::exp(-p1 * x * x) * x / (p3 * p3 + x * x)
            * (fs::BesselJ0(p2 * x) * y0 - fs::BesselY0(p2 * x) * j0) / (y0 * y0 + j0 * j0);
    }
    default:
        return 0.0;
    }
}

// Composite aquifer with a skin zone around the well.
double BesselRatioComposite(const IntegrandContext& c, double x)
{
    const int variant = c.session->Analysis.SchemeVariant;
    const IntegrandId id = c.Integrand;
    // SlugSkin ignores the scheme variant. The other two integrands exist for variants 4 and 5
    // only and are 0 elsewhere, before any Bessel function is computed.
    if (id != IntegrandId::SlugSkin && variant != 4 && variant != 5)
        return 0.0;
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    const double p5 = c.p(5);
    const double p6 = c.p(6);
    const double p7 = c.p(7);
    const double a = p3 * x;
    const double b = p4 * x;
    const double cc = p5 * x;
    const double d = p2 * x;
    const double kx = p5 * p2 * x / p3;
    const double e = std::exp(-p1 * x * x);

    const double j0a = fs::BesselJ0(a);
    const double j1a = fs::BesselJ1(a);
    const double y0a = fs::BesselY0(a);
    const double y1a = fs::BesselY1(a);
    const double j0b = fs::BesselJ0(b);
    const double y0b = fs::BesselY0(b);
    // ScaledRatio can only rescue finite inputs, while the products forming u and v would
    // themselves overflow with factors this large. Y1(a) is about 2 / (Pi a), so it passes 1e300
    // once a drops below about 6e-301.
    if (id == IntegrandId::HConstRadialHetero
        && (std::fabs(y0b) > 1e300 || std::fabs(y0a) > 1e300 || std::fabs(y1a) > 1e300))
        return 0.0;
    const double j0c = fs::BesselJ0(cc);
    const double j1c = fs::BesselJ1(cc);
    const double y0c = fs::BesselY0(cc);
    const double y1c = fs::BesselY1(cc);

    // Used by variant 5 alone; variant 4 works with the argument kx instead, so the Bessel
    // functions of d are not computed for it.
    const auto lTerms = [&](double& l1, double& l2) {
        const double j0d = fs::BesselJ0(d);
        const double y0d = fs::BesselY0(d);
        l1 = j0a * y0d - y0a * j0d;
        l2 = j1a * y0d - y1a * j0d;
    };

    if (id == IntegrandId::HConstRadialHetero || id == IntegrandId::SlugSkin) {
        const double m1 = y0b * j0a - y0a * j0b;
        const double m2 = y0b * j1a - j0b * y1a;
        const double u = p6 * m1 * y1c - m2 * y0c;
        const double v = m2 * j0c - p6 * m1 * j1c;
        if (id == IntegrandId::SlugSkin) {
            const double j1b = fs::BesselJ1(b);
            const double y1b = fs::BesselY1(b);
            const double n1 = j0a * y1b - y0a * j1b;
            const double n2 = j1a * y1b - y1a * j1b;
            const double aa = v * p7 * p4 * x - 2.0 * p2 * (j0c * n2 - p6 * j1c * n1);
            const double bb = -u * p7 * p4 * x - 2.0 * p2 * (y0c * n2 - p6 * y1c * n1);
            const double value = e * (bb * v + aa * u) / (bb * bb + aa * aa);
            // If aa, bb, u and v are all near 1e160, the products and the squares overflow and the
            // direct form is infinity over infinity, a NaN. ScaledRatio then forms the same
            // quotient without leaving the range. Its argument order must mirror the numerator: bb
            // pairs with v, aa with u.
            return std::isfinite(value) ? value : e * ScaledRatio(bb, aa, v, u);
        }
        if (variant == 4) {
            const double y0k = fs::BesselY0(kx);
            const double j0k = fs::BesselJ0(kx);
            const double value = e / (x * x) * (v * y0k + u * j0k) / (v * v + u * u);
            // Dividing by x twice matters: x * x underflows to 0 for x = 1e-170, while two
            // separate divisions keep the scale.
            return std::isfinite(value) ? value : e * ScaledRatio(v, u, y0k, j0k) / x / x;
        }
        double l1 = 0.0;
        double l2 = 0.0;
        lTerms(l1, l2);
        const double u5 = p6 * y1c * l1 - y0c * l2;
        const double v5 = j0c * l2 - p6 * j1c * l1;
        const double value = e / x * (v * u5 - u * v5) / (v * v + u * u);
        // The minus sign of u * v5 is carried by the last argument, because ScaledRatio adds its
        // two products.
        return std::isfinite(value) ? value : e * ScaledRatio(v, u, u5, -v5) / x;
    }

    // RadialHetero
    const double j1b = fs::BesselJ1(b);
    const double y1b = fs::BesselY1(b);
    const double n1 = j0a * y1b - y0a * j1b;
    const double n2 = j1a * y1b - y1a * j1b;
    const double aa = n2 * j0c - p6 * n1 * j1c;
    const double bb = n2 * y0c - p6 * n1 * y1c;
    if (variant == 4) {
        const double y0k = fs::BesselY0(kx);
        const double j0k = fs::BesselJ0(kx);
        // Here the time factor is 1 - e, where the HConstRadialHetero branch has e. It behaves as
        // p1 x^2 for small x and so takes up two of the three divisions by x.
        const double value = (1.0 - e) / (x * x * x) * (aa * y0k - bb * j0k) / (bb * bb + aa * aa);
        return std::isfinite(value) ? value
                                    : (1.0 - e) / x * ScaledRatio(aa, bb, y0k, -j0k) / x / x;
    }
    double l1 = 0.0;
    double l2 = 0.0;
    lTerms(l1, l2);
    const double up = y0c * l2 - p6 * y1c * l1;
    const double vp = p6 * j1c * l1 - j0c * l2;
    const double value = (bb * vp + aa * up) * (1.0 - e) / (x * x) / (bb * bb + aa * aa);
    return std::isfinite(value) ? value : ScaledRatio(bb, aa, vp, up) * (1.0 - e) / x / x;
}

// Leaky aquifer under a water-table aquifer; the roots exist only under that scheme.
double LeakyUnconstKernel(const IntegrandContext& c, double x)
{
    const Session& s = *c.session;
    // Under any other scheme the roots stay 0, the divisions below give no finite value, and
    // NamedIntegrand throws.
    double r = 0.0;
    double l1 = 0.0;
    double l2 = 0.0;
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    if (s.Analysis.SchemeKey == "LeakyUnconst"
        && (s.Analysis.SchemeVariant == 0 || s.Analysis.SchemeVariant == 1)) {
        const double x2 = x * x;
        // l1 and l2 are the roots of a quadratic with sum A + B, where A = p3^2 + x^2 and B = p4
        // (p2^2 + x^2), and r is their distance. Their product is p4 x^2 (x^2 + p2^2 + p3^2), so
        // l2 vanishes at x = 0 and the test below returns 0 there. With p2 = p3 = p4 = x = 1: r =
        // 2, l1 = 3, l2 = 1.
        r = std::sqrt(4.0 * p4 * Sq(p2 * p3) + Sq(p3 * p3 + x2 * (1.0 - p4) - p2 * p2 * p4));
        l1 = (p2 * p2 * p4 + p3 * p3 + x2 * (p4 + 1.0) + r) / 2.0;
        l2 = (p2 * p2 * p4 + p3 * p3 + x2 * (p4 + 1.0) - r) / 2.0;
        if (r == 0.0 || l1 == 0.0 || l2 == 0.0)
            return 0.0;
    }
    const double j = fs::BesselJ0(x);
    switch (c.Integrand) {
    case IntegrandId::LeakyUnconst1:
        return (1.0 - std::exp(-p1 * l2)) * x * j / (l2 * r);
    case IntegrandId::LeakyUnconst2:
        return (1.0 - std::exp(-p1 * l1)) * x * j / (l1 * r);
    case IntegrandId::LeakyUnconst3:
        return (l2 - x * x) * std::exp(-p1 * l2) * x * j / (l2 * r);
    default: // LeakyUnconst4
        return (r * x * x / l2 - (l1 - x * x) * std::exp(-p1 * l1)) * x * j / (l1 * r);
    }
}

// The kernel of variants 0 to 4 from the node's parts; a is the first aquitard's factor.
double CapasityForm(
    int variant, double x, double p1, double p3, double p4, double a, const CapasityNode& n)
{
    const double d1 = n.d1;
    const double r = n.r;
    const double jp = n.jp;
    const double jm = n.jm;
    const double sine = n.sine;
    // The time p1 enters only through this exponential and e2 below; everything taken from the
    // node is independent of it.
    const double e = std::exp(-p1 * a * x * x);
    switch (variant) {
    case 0:
        return (1.0 - e) * jp / x;
    case 1:
        return ((1.0 - d1 / r) * jm + (1.0 + d1 / r) * jp) * (1.0 - e) / x;
    case 2:
        return 2.0 * p3 * p3 * (1.0 - e) * (jp - jm) / (r * sine);
    case 3: {
        // The quotient has a removable singularity at x = p4 Pi, where e equals e2. With k = p1 a
        // (p4 Pi)^2 the bracket tends to 1 - e2 (1 + k) there, for example about 0.264 at k = 1.
        const double e2 = std::exp(-p1 * p4 * p4 * PiSquared * a);
        return ((e2 - e) / (1.0 - Sq(x / (p4 * Pi))) + 1.0 - e2) * jp / x;
    }
    case 4: {
        const double e2 = std::exp(-p1 * p4 * p4 * PiSquared * a);
        // (-1)^p4: exactly +1 or -1 for a whole p4, which pow computes slowly at every node.
        const double sign = p4 == std::trunc(p4) && std::fabs(p4) < 9.0e15
            ? (std::fmod(p4, 2.0) == 0.0 ? 1.0 : -1.0)
            : std::pow(-1.0, p4);
        // With ee below, which is the bracket of variant 3 negated, this yields the Bessel
        // combination of variant 1 minus sign times that of variant 2, all multiplied by the
        // variant 3 bracket. A p4 that is not whole makes sign a NaN, which ends as an evaluation
        // fault.
        const double delta = sign * 2.0 * p3 * p3 * x / (r * sine) - d1 / r;
        const double ee = e2 - 1.0 - (e2 - e) / (1.0 - x * x / (p4 * p4 * PiSquared));
        return ((delta - 1.0) * jp - (delta + 1.0) * jm) * ee / x;
    }
    default:
        return 0.0;
    }
}

} // namespace

// True where the kernel can be built from a stored node and the time. Variant 5 is excluded
// because its p1 sits together with x inside the erfc argument.
bool HasCapasityNodes(const IntegrandContext& c)
{
    const Session& s = *c.session;
    return s.Analysis.SchemeKey == "LeakyCapasity" && s.Analysis.SchemeVariant >= 0
        && s.Analysis.SchemeVariant <= 4;
}

// Holds what a node needs besides x, so it can be shared by all times of a curve with the same
// parameters. With p2 = 0.5, Storativity 1e-4 and AquitardStorage 1e-3, a is 0.25 * 0.1 = 0.025.
// An AquitardStorage of 0 throws, for either kind of variant, as both quotients are formed.
CapasityGeometry CapasityGeometryOf(const IntegrandContext& c)
{
    const Session& s = *c.session;
    const int variant = s.Analysis.SchemeVariant;
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    return { Quotient(p2 * p2 * s.Params.Storativity, s.Params.AquitardStorage),
        Quotient(p3 * p3 * s.Params.Storativity2, s.Params.AquitardStorage), p2, p3,
        variant == 0 || variant == 3 };
}

// With one aquitard only jp is set, as variants 0 and 3 use no other part in their result. With
// two aquifers all five parts are set.
CapasityNode MakeCapasityNode(const CapasityGeometry& g, double x)
{
    const double a = g.a;
    const double b = g.b;
    const double p2 = g.p2;
    const double p3 = g.p3;
    CapasityNode n;
    if (g.oneAquitard) {
        // v is negative just right of a multiple of Pi and grows without bound towards the next
        // one, so jp starts at 0 and then oscillates ever faster. With a = p2 = 1: x = 0.5 gives v
        // = -0.665 and jp = 0; x = 1 gives v = 0.358 and jp = J0(0.598), about 0.91.
        const double v = a * x * x - p2 * p2 * x / std::tan(x);
        n.jp = v >= 0.0 ? fs::BesselJ0(std::sqrt(v)) : 0.0;
    } else {
        const double t = std::tan(x);
        n.d1 = x * x * (a - b) - (p2 * p2 - p3 * p3) * x / t;
        const double d2 = x * x * (b + a) - (p3 * p3 + p2 * p2) * x / t;
        n.sine = std::sin(x);
        // (d2 + r) / 2 and (d2 - r) / 2 are the eigenvalues of a symmetric 2 by 2 matrix with
        // trace d2 and diagonal difference d1. jp belongs to the larger, jm to the smaller, and a
        // negative eigenvalue contributes 0.
        n.r = std::sqrt(n.d1 * n.d1 + Sq(2.0 * p2 * p3 * x / n.sine));
        n.jp = n.r + d2 >= 0.0 ? fs::BesselJ0(std::sqrt((n.r + d2) / 2.0)) : 0.0;
        n.jm = d2 - n.r >= 0.0 ? fs::BesselJ0(std::sqrt((d2 - n.r) / 2.0)) : 0.0;
    }
    return n;
}

// The product of the two eigenvalues divided by x^2. It is written out with cot^2 - 1 / sin^2 =
// -1, which removes two terms that both grow without bound near a multiple of Pi and would cancel
// there. Its sign is the sign of the smaller eigenvalue whenever the larger is positive.
double TwoAquiferProduct(const CapasityGeometry& g, double x)
{
    const double q2 = g.p2 * g.p2;
    const double q3 = g.p3 * g.p3;
    return g.a * g.b * x * x - (g.a * q3 + g.b * q2) * x / std::tan(x) - q2 * q3;
}

double TwoAquiferKernel(int variant, double x, const CapasityGeometry& g, bool bothPositive)
{
    const double q2 = g.p2 * g.p2;
    const double q3 = g.p3 * g.p3;
    const double cot = 1.0 / std::tan(x);
    const double sine = std::sin(x);
    const double d1 = x * x * (g.a - g.b) - (q2 - q3) * x * cot;
    const double d2 = x * x * (g.b + g.a) - (q3 + q2) * x * cot;
    const double r = std::sqrt(d1 * d1 + Sq(2.0 * g.p2 * g.p3 * x / sine));
    const double product = x * x * TwoAquiferProduct(g, x);
    double plus = 0.0;
    double minus = 0.0;
    // Only the eigenvalue whose terms have equal signs is formed by addition; the other follows
    // from the product, which avoids subtracting nearly equal numbers. With d2 = 1e8 and a product
    // of 1 the small one is 1e-8, while (d2 - r) / 2 could only yield multiples of about 7.5e-9.
    if (d2 >= 0.0) {
        plus = (d2 + r) / 2.0;
        minus = product / plus;
    } else {
        minus = (d2 - r) / 2.0;
        plus = product / minus;
    }
    const double jp = fs::BesselJ0(std::sqrt(std::max(plus, 0.0)));
    // The caller states the sign for the whole range, so rounding close to the root cannot switch
    // the jm term on or off. The max turns a slightly negative rounded value into 0 before the
    // square root.
    const double jm = bothPositive ? fs::BesselJ0(std::sqrt(std::max(minus, 0.0))) : 0.0;
    if (variant == 1)
        return ((1.0 - d1 / r) * jm + (1.0 + d1 / r) * jp) / x;
    return 2.0 * q3 * (jp - jm) / (r * sine);
}

// Adds the time to a prepared node. The node must have been made from the same g and x. The value
// is returned without the finiteness test that NamedIntegrand applies.
double LeakyCapasityKernel(
    const IntegrandContext& c, double x, const CapasityGeometry& g, const CapasityNode& n)
{
    const int variant = c.session->Analysis.SchemeVariant;
    const double p1 = c.p(1);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    return CapasityForm(variant, x, p1, p3, p4, g.a, n);
}

namespace {

// Leaky aquifers with aquitard storage, by variant.
double LeakyCapasityKernel(const IntegrandContext& c, double x)
{
    const Session& s = *c.session;
    const int variant = s.Analysis.SchemeVariant;
    if (variant >= 6)
        return 0.0;
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    // Needs x above a positive p1: below it the root is a NaN and at x = p1 the quotient is
    // infinite, and Single throws for both.
    if (variant == 5)
        return std::exp(-x) / x * fs::Erfc(Single((p2 + p3) * std::sqrt(p1 / (x * (x - p1)))));
    if (s.Analysis.SchemeKey == "LeakyCapasity") {
        const CapasityGeometry g = CapasityGeometryOf(c);
        return CapasityForm(variant, x, p1, p3, p4, g.a, MakeCapasityNode(g, x));
    }
    CapasityNode n;
    n.sine = std::sin(x);
    return CapasityForm(variant, x, p1, p3, p4, 0.0, n);
}

// The kernel of "H(u,b)".
double HubKernel(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double q = x * (x - p1);
    // Left of x = p1 the kernel is 0, and both signs are tested before the roots are taken. With
    // p1 = p2 = 1 and x = 2: q = 2, erfc(0.707) = 0.317, and the value is about 0.0215.
    if (q < 0.0 || p1 < 0.0)
        return 0.0;
    return std::exp(-x) / x * fs::Erfc(Single(Quotient(c.p(2) * std::sqrt(p1), std::sqrt(q))));
}

// The kernel of "LeakySlightly".
double LeakySlightlyKernel(const IntegrandContext& c, double x)
{
    const double p3 = c.p(3);
    // For positive p1 and p2 the quotient turns negative beyond x = sqrt(p1) / p3, for example
    // beyond 2 with p1 = 1 and p3 = 0.5, and the kernel is 0 from there on. An x exactly on that
    // point throws.
    const double q = Quotient(c.p(2), c.p(1) - p3 * p3 * x * x);
    if (q < 0.0)
        return 0.0;
    return fs::WellFunction(Single(q)) * x * std::exp(-x * x);
}

// The kernel of "LeakySlightlySemi".
double LeakySlightlySemiKernel(const IntegrandContext& c, double x)
{
    // For positive p1 and p2 this is negative while x^2 < p2, so the kernel starts at sqrt(p2);
    // from there q falls from infinity towards p1.
    const double q = Quotient(c.p(1) * x * x, x * x - c.p(2));
    if (q < 0.0)
        return 0.0;
    return fs::WellFunction(Single(q)) * std::exp(-x * x);
}

// The kernel of "J*".
double JStarKernel(const IntegrandContext& c, double x)
{
    const double p3 = c.p(3);
    const double z = p3 * p3 + x * x;
    // Both exponents are summed before exp is taken. Near x = 0 with p2 = 800 and p1 z = 200,
    // exp(800) alone would overflow, but exp(600) is finite.
    return 2.0 * x * std::exp(-c.p(2) * (x - 1.0) - c.p(1) * z) / z;
}

// The kernel of "RiverZlotnik".
double RiverZlotnikKernel(const IntegrandContext& c, double x)
{
    const double u = (Sq(c.p(4) * x + c.p(3)) + c.p(5)) / c.p(1);
    // W(u) falls off as exp(-u) / u and is below the double range long before this bound, so 0 is
    // exact here. It also keeps a huge u from reaching Single, which would throw.
    if (u >= 1e18)
        return 0.0;
    return std::exp(-x) * fs::WellFunction(Single(u));
}

// The kernel of "RiverZlotnik+Leaky" (an inner W(u,b) quadrature per node, on a copy of the
// context).
double RiverZlotnikLeakyKernel(const IntegrandContext& c, double x)
{
    const double g = Sq(c.p(4) * x + c.p(3)) + c.p(5);
    const float u = Single(g / c.p(1));
    const float beta = Single(std::sqrt(g) / c.p(2));
    // The inner integral runs on a copy: the outer parameters stay as they are.
    IntegrandContext inner = c;
    // u serves twice, as the lower limit and as the first parameter of the inner W(u,b). This
    // integral is repeated for each outer node, so its limits and tolerance govern the cost of the
    // whole kernel.
    const double w
        = Integrate4(inner, u, 10000.0, 100, 1e-7, u, beta, 0.0f, 0.0f, IntegrandId::WellUB);
    return std::exp(-x) * w;
}

// The kernel of "6.1.1".
double Boulton611Kernel(const IntegrandContext& c, double x)
{
    const double z = x * x;
    // The bracket goes to 0 as x^2 (1 + p2 - exp(-p3)) for small x, which outweighs the division
    // by x.
    return fs::BesselJ0(c.p(1) * x) / x
        * (1.0 - std::exp(-c.p(2) * z / (z + 1.0)) / (z + 1.0)
            - z / (z + 1.0) * std::exp(-c.p(3) * (z + 1.0)));
}

// The kernel of "Boulton-2".
double Boulton2Kernel(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double z = x * x;
    const double d = p1 * p2 * (z + 1.0) / 2.0;
    // For p2 above 1 the radicand is positive, because (z + 1)^2 >= 4 z. With p2 = 0.5 and x = 1
    // it is 1 - 2 = -1, and the NaN root becomes an evaluation fault.
    const double sr = std::sqrt(p2 * p2 * Sq(z + 1.0) - 4.0 * p2 * z);
    const double g = p1 * sr / 2.0;
    // exp(-d) is merged into the hyperbolic functions. Since d^2 - g^2 = p1^2 p2 z is not
    // negative, g never exceeds d for positive parameters, and both exponentials stay at most 1
    // where cosh(g) alone could overflow.
    const double ch = (std::exp(g - d) + std::exp(-d - g)) / 2.0;
    const double sh = (std::exp(g - d) - std::exp(-d - g)) / 2.0;
    const double h = p1 * p2 * (1.0 - z) * sh / (2.0 * g) + ch;
    return fs::BesselJ0(c.p(3) * x) / x * (1.0 - h);
}

// The kernel of "Boulton-3".
double Boulton3Kernel(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double t = x * fs::Tanh(x);
    const double a = p1 * (p3 * t + p2) / 2.0;
    const double b = p1 * (p2 - p3 * t) / 2.0;
    const double sr = std::sqrt(Sq(p3 * t + p2) - 4.0 * p3 * t);
    const double cc = p1 * sr / 2.0;
    double q = 0.0;
    // cosh overflows a double slightly above 710, and the quotient would then be infinity over
    // infinity. Past 700 q stays 0 and the kernel is J0(p4 x) / x.
    if (!(x > 700.0 || cc > 700.0))
        q = std::exp(-a) * fs::Cosh((1.0 - c.p(5)) * x) / fs::Cosh(x)
            * (b * fs::Sinh(cc) / cc + fs::Cosh(cc));
    return fs::BesselJ0(c.p(4) * x) / x * (1.0 - q);
}

// The kernel of "Hc(u,b)".
double HcubKernel(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double z = p2 + 4.0 * x * x;
    // Near x = 0 the bracket is about x^2 (4 / p2 + 1 / p1), so the kernel starts from 0 linearly
    // in x.
    return 2.0 * fs::BesselJ0(2.0 * x) / x * (1.0 - p2 / z * std::exp(-p2 * x * x / (p1 * z)));
}

// The kernel of "Cooley-Case".
double CooleyCaseKernel(const IntegrandContext& c, double x)
{
    const double p1 = c.p(1);
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    const double q = p4 * x * x;
    // The radicand equals (4 q - p2)^2 + p2^2 (p3 - 1), so p3 >= 1 keeps it from going negative.
    const double sr = std::sqrt(16.0 * q * q - p2 * (8.0 * q - p2 * p3));
    const double r = (p2 * p3 - 4.0 * q) / sr;
    const double sigma = sr / (4.0 * p1 * p4);
    const double e = std::exp(-x * x / p1);
    const double ch = sigma <= 700.0 ? fs::Cosh(sigma) + r * fs::Sinh(sigma) : 0.0;
    const double den = 8.0 * q - p2 * p3;
    if (den == 0.0)
        return 0.0;
    // v is den / (p3 p4) written out, so with positive p3 and p4 both change sign at the same x.
    // Below that point v is raised to 0 and the Bessel factor is 1.
    double v = 8.0 * x * x / p3 - p2 / p4;
    if (v < 0.0)
        v = 0.0;
    return (1.0 - ch * e) * 16.0 * p4 * x * fs::BesselJ0(std::sqrt(v)) / den;
}

// The kernel of "FractureShort".
double FractureShortKernel(const IntegrandContext& c, double x)
{
    const double p2 = c.p(2);
    const double sx = std::sqrt(x);
    // As x shrinks, the two erf terms tend to 1 + 1 = 2 for p2 between 0 and 1, but cancel to 0
    // for p2 above 1, where the second is negative. x must be positive, since x = 0 makes the
    // arguments infinite and Single throws.
    return std::exp(-c.p(3) / x)
        * (fs::Erf(Single((1.0 + p2) / (2.0 * sx))) + fs::Erf(Single((1.0 - p2) / (2.0 * sx))))
        / sx;
}

// The kernel of "FractureHorizont" (the series factor times an inner integral over the unit
// interval).
double FractureHorizontKernel(const IntegrandContext& c, double x)
{
    const double f = FractureSeries(c, x);
    const double p2 = c.p(2);
    const double g = std::exp(-p2 * p2 / x) / x;
    // The inner integral over the unit interval runs on a copy that carries x.
    IntegrandContext inner = c;
    // The inner kernel reads the outer node from this field and shares p(2), so both the field and
    // the id must be set before the inner integration starts.
    inner.SavedIntegrationVariable = x;
    inner.Integrand = IntegrandId::InFractureHorizont;
    const double i = IntegrateUnitInterval(inner);
    return g * f * i;
}

// The kernel of "inFractureHorizont" (the inner integrand; the outer variable is carried in the
// context).
double InFractureHorizontKernel(const IntegrandContext& c, double x)
{
    const double outer = c.SavedIntegrationVariable;
    const double r = c.p(2) * x / outer;
    // I0(r) grows roughly as exp(r) and leaves the double range a little above 700.
    if (r > 700.0)
        return 0.0;
    return fs::BesselI0(r) * std::exp(-x * x / (4.0 * outer)) * x;
}

// The kernel of "HorWell" (variants 0, 3 and 4; 0 for the others).
double HorWellKernel(const IntegrandContext& c, double x)
{
    const Session& s = *c.session;
    const int variant = s.Analysis.SchemeVariant;
    if (variant != 0 && variant != 3 && variant != 4)
        return 0.0;
    const double p2 = c.p(2);
    const double p3 = c.p(3);
    const double p4 = c.p(4);
    const double sx = std::sqrt(x);
    const double e1 = fs::Erf(Single((p2 + p3) / (2.0 * sx)));
    const double e2 = fs::Erf(Single((p2 - p3) / (2.0 * sx)));
    const double g = std::exp(-p4 * p4 / (4.0 * x));
    double sum = 0.0;
    // The series adds to sum, so sum must start at 0.
    LayerCosineSeries(c, sum, x);
    // The 1 is the n = 0 term of the cosine series, which the loop starting at n = 1 leaves out.
    // For variant 3 that term is exp(-p7 x). Variant 4 sums from n = 0 itself and needs no extra
    // term.
    if (variant == 0)
        return (e2 + e1) * g * (2.0 * sum + 1.0) / sx;
    if (variant == 3)
        return (e2 + e1) * g * (2.0 * sum + std::exp(-c.p(7) * x)) / sx;
    return (e2 + e1) * g * 2.0 * sum / sx;
}

double Evaluate(const IntegrandContext& c, double x)
{
    switch (c.Integrand) {
    case IntegrandId::Unknown:
        return 0.0;
    case IntegrandId::WellU:
        return WellKernel(x);
    case IntegrandId::WellUB:
        return LeakyWellKernel(c.p(2), x);
    case IntegrandId::M:
        return std::exp(-x) / x * (1.0 - fs::Erfc(Single(c.p(2) * std::sqrt(x))));
    case IntegrandId::Hub:
        return HubKernel(c, x);
    case IntegrandId::LeakySlightly:
        return LeakySlightlyKernel(c, x);
    case IntegrandId::LeakySlightlySemi:
        return LeakySlightlySemiKernel(c, x);
    case IntegrandId::JStar:
        return JStarKernel(c, x);
    case IntegrandId::RiverZlotnik:
        return RiverZlotnikKernel(c, x);
    case IntegrandId::RiverZlotnikLeaky:
        return RiverZlotnikLeakyKernel(c, x);
    case IntegrandId::Boulton611:
        return Boulton611Kernel(c, x);
    case IntegrandId::Boulton:
        // J0(p2 x) / x and tanh(x) are passed in ready made because they do not depend on the time
        // p1, which lets the quadrature keep them between times.
        return BoultonKernel(c.p(1), x, fs::BesselJ0(c.p(2) * x) / x, fs::Tanh(x));
    case IntegrandId::Boulton2:
        return Boulton2Kernel(c, x);
    case IntegrandId::Boulton3:
        return Boulton3Kernel(c, x);
    case IntegrandId::LeakyUnconst1:
    case IntegrandId::LeakyUnconst2:
    case IntegrandId::LeakyUnconst3:
    case IntegrandId::LeakyUnconst4:
        return LeakyUnconstKernel(c, x);
    case IntegrandId::LeakyCapasity:
        return LeakyCapasityKernel(c, x);
    case IntegrandId::Hcub:
        return HcubKernel(c, x);
    case IntegrandId::CooleyCase:
        return CooleyCaseKernel(c, x);
    case IntegrandId::FractureShort:
        return FractureShortKernel(c, x);
    case IntegrandId::FractureHorizont:
        return FractureHorizontKernel(c, x);
    case IntegrandId::InFractureHorizont:
        return InFractureHorizontKernel(c, x);
    case IntegrandId::HorWell:
        return HorWellKernel(c, x);
    case IntegrandId::Cooper:
    case IntegrandId::BigWellw:
    case IntegrandId::BigWell:
    case IntegrandId::BigWellLw:
    case IntegrandId::BigWellL:
    case IntegrandId::Aub:
    case IntegrandId::Zubb2:
        return BesselRatioWell(c, x);
    case IntegrandId::HConstRadialHetero:
    case IntegrandId::SlugSkin:
    case IntegrandId::RadialHetero:
        return BesselRatioComposite(c, x);
    }
    return 0.0;
}

} // namespace

// An unmatched name gives Unknown, for which Evaluate returns 0; no exception is raised here.
IntegrandId IntegrandFromName(std::string_view name)
{
    for (const auto& [text, id] : Names)
        if (text == name)
            return id;
    return IntegrandId::Unknown;
}

double NamedIntegrand(const IntegrandContext& context, double x)
{
    const double value = Evaluate(context, x);
    if (!std::isfinite(value))
        throw EvaluationError("integrand value is not finite");
    return value;
}

void LayerCosineSeries(const IntegrandContext& context, double& sum, double x)
{
    const int variant = context.session->Analysis.SchemeVariant;
    const double p5 = context.p(5);
    const double p6 = context.p(6);
    const double p7 = context.p(7);
    if (variant == 0 || variant == 3) {
        for (int n = 1; n <= 1000; ++n) {
            const double nn = static_cast<double>(n) * n;
            const double t = variant == 0 ? std::exp(-nn * PiSquared * x)
                                          : std::exp(-(nn * PiSquared + p7) * x);
            // Stops when the exponential underflows to 0, past an exponent of about 745. For
            // variant 0 and x = 0.1 that happens at n = 28, where the exponent is 774. At x = 1e-6
            // all 1000 terms are summed and the last exponential is still exp(-9.87).
            if (t == 0.0)
                break;
            sum = sum + t * std::cos(n * Pi * p5) * std::cos(n * Pi * p6);
        }
    } else if (variant == 4) {
        for (int n = 0; n <= 1000; ++n) {
            // The frequencies are the odd multiples of Pi / 2, so n = 0 gives a true term, unlike
            // in the branch above.
            const double c = n * Pi + Pi / 2.0;
            const double t = std::exp(-(c * c + p7) * x);
            if (t == 0.0)
                break;
            sum = sum + t * std::cos(c * p5) * std::cos(c * p6);
        }
    }
}

double FractureSeries(const IntegrandContext& context, double x)
{
    const Session& s = *context.session;
    const int variant = s.Analysis.SchemeVariant;
    const double p3 = context.p(3);
    const double p4 = context.p(4);
    const double p5 = context.p(5);
    if (variant == 5) {
        // For large c, c sin(i / c) / i tends to 1 and the series turns into that of variant 6.
        // With Thickness 10 and Aquitard2Storage 2, c is 3.18 and the factor at i = 1 is about
        // 0.984. An Aquitard2Storage of 0 throws.
        const double c = Quotient(2.0 * s.Test.Thickness, Pi * s.Params.Aquitard2Storage);
        double sum = 0.0;
        for (int i = 1; i <= 200; ++i)
            sum = sum
                + std::exp(-static_cast<double>(i) * i * p3 * x) * std::sin(i / c)
                    * std::cos(i * p4) * std::cos(i * p5) / i;
        return 1.0 + 2.0 * c * sum;
    }
    if (variant == 6) {
        double sum = 0.0;
        for (int i = 1; i <= 200; ++i)
            sum = sum
                + std::cos(i * p4) * std::exp(-static_cast<double>(i) * i * p3 * x)
                    * std::cos(i * p5);
        return 1.0 + 2.0 * sum;
    }
    // Variants other than 5 and 6 make the whole "FractureHorizont" kernel 0, as this value
    // multiplies the inner integral.
    return 0.0;
}

} // namespace quelmora::integral
