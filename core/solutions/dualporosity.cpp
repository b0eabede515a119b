/*
 * Works out one drawdown value by summing weighted Laplace-domain values at real points p = k ln 2
 * / tD. Each call first turns the session into a small state of dimensionless constants, which the
 * loop then only reads. In the loop the aquitard or matrix exchange is reduced to terms added to
 * p, the root q of that sum goes through the Bessel functions to give the aquifer value h, and h
 * is scaled by a profile to reach a point inside an aquitard or block. The three sums run side by
 * side and the zone picks one at the end.
 */
#include "dualporosity.h"

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"
#include "plotkind.h"

#include <array>
#include <cmath>
#include <complex>
#include <string_view>

namespace quelmora::dualporosity {

namespace {

using Complex = std::complex<double>;
using funcspec::Cosh;
using funcspec::Sinh;
using funcspec::Tanh;

// Squared abscissas and weights of the 15-point Gauss-Hermite rule: the node 0, then the seven
// positive nodes (the negative ones by symmetry).
constexpr std::array<double, 8> HermiteNodes2 { 0.0, 0.319303633920635, 1.29075862295915,
    2.95837445869665, 5.40903159724444, 8.80407957805676, 13.4685357432515, 20.2499163658709 };
// With the seven positive nodes counted twice, the weights add up to sqrt(pi) = 1.7724538, the
// integral of exp(-t^2), which is a quick check after touching the table.
constexpr std::array<double, 8> HermiteWeights { 0.5641003087264, 0.4120286874989, 0.1584889157959,
    0.03078003387255, 0.002778068842913, 0.0001000044412325, 1.059115547711E-06,
    1.522475804254E-09 };
constexpr double SqrtPiHalf = 0.886226925452758; // sqrt(pi) / 2
constexpr double Sqrt2 = 1.41421356237309;
constexpr double HalfPi = 1.570796326794895;

int RoundedCount(double value) { return static_cast<int>(std::nearbyint(value)); }

// exp(x) K0(z), exp(x) K1(z) as complex values.
void ScaledK01(double x, double y, Complex& k0, Complex& k1)
{
    const double r2 = x * x + y * y;
    // The finiteness test also catches a NaN argument, which passes both comparisons, and an x or
    // y so large that its square overflows.
    if (r2 == 0.0 || x < 0.0 || !std::isfinite(r2))
        throw EvaluationError("Bessel functions K0, K1: argument zero or outside Re z >= 0");
    const double r = std::sqrt(r2);
    const Complex z(x, y);
    // The asymptotic and quadrature branches produce exp(z) K(z). The caller wants exp(x) K(z), so
    // only the phase exp(-iy) is taken back out.
    const Complex rotation(std::cos(y), -std::sin(y)); // exp(-iy)
    if (r2 >= 196.0) {
        // Asymptotic expansion; exp(z) K(nu, z) = sqrt(pi / (2z)) S(nu).
        const int n = RoundedCount(81.2 / r + 3.91);
        Complex a0(1.0, 0.0);
        Complex a1(1.0, 0.0);
        Complex s0 = a0;
        Complex s1 = a1;
        for (int k = 1; k <= n; ++k) {
            const double odd = 2.0 * k - 1.0;
            const Complex d = 8.0 * k * z;
            // Each term follows from the one before by (4 nu^2 - (2k - 1)^2) / (8 k z), with nu =
            // 0 here and nu = 1 in the next line. For k = 1 the factors are -1 / (8z) and 3 /
            // (8z).
            a0 = a0 * (-(odd * odd)) / d;
            a1 = a1 * (4.0 - odd * odd) / d;
            s0 += a0;
            s1 += a1;
        }
        // 1 / sqrt(z) in real arithmetic: sqrt(z) is (root + i y / root) / sqrt(2), and its
        // conjugate over r is the reciprocal. With x >= 0 the sum r + x cannot cancel to zero.
        const double root = std::sqrt(r + x);
        const Complex factor = SqrtPiHalf * Complex(root, -y / root) / r;
        k0 = factor * s0 * rotation;
        k1 = factor * s1 * rotation;
    } else if (r2 >= 18.49) {
        // exp(z) K0(z) = integral of exp(-t^2) / sqrt(t^2 + 2z) over the real line, and
        // exp(z) K1(z) = (1 / z) integral of exp(-t^2) t^2 sqrt(t^2 + 2z); the complex square
        // roots in real arithmetic, the factor sqrt(2) applied once.
        Complex sum0(0.0, 0.0);
        Complex sum1(0.0, 0.0);
        for (size_t i = 0; i < HermiteNodes2.size(); ++i) {
            const double a = HermiteNodes2[i] + 2.0 * x;
            const double b = 2.0 * y;
            const double rho = std::sqrt(a * a + b * b);
            // p + iq is sqrt(2) times the root of a + ib. At node 0 with x = 0, a is 0, but rho =
            // 2|y| is still positive in this region, so the division by p holds.
            const double p = std::sqrt(rho + a);
            const double q = b / p;
            const double w = i == 0 ? HermiteWeights[i] : 2.0 * HermiteWeights[i];
            sum0 += w * Complex(p, -q) / rho;
            // Node 0 adds nothing because of the factor t^2. These weights are not doubled for the
            // negative nodes; the factor 2 in k1 does that for the whole sum.
            if (i > 0)
                sum1 += HermiteWeights[i] * HermiteNodes2[i] * Complex(p, q);
        }
        k0 = sum0 / Sqrt2 * rotation;
        k1 = 2.0 / z * (sum1 / Sqrt2) * rotation;
    } else {
        // Ascending series with c0 = -(ln(z / 2) + Euler's constant).
        const int n = r <= 0.8 ? RoundedCount(2.129 * r + 4.0) : RoundedCount(2.106 * r + 4.4);
        const double angle = x == 0.0 ? HalfPi : std::atan(y / x);
        const Complex c0(-(std::log(r / 2.0) + funcspec::EulerGamma), -angle);
        const Complex h2 = z * z / 4.0;
        Complex t(1.0, 0.0);
        double harmonic = 0.0;
        Complex sum0 = c0;
        Complex sum1 = c0 + 0.5; // k = 0: (H0 + H1) / 2 = 1/2
        for (int k = 1; k <= n; ++k) {
            // t holds (z^2 / 4)^k / (k!)^2. The K1 series needs k! (k + 1)! instead, hence its
            // further division by k + 1.
            t = t * h2 / (static_cast<double>(k) * k);
            // next and following are the harmonic numbers H(k) and H(k + 1). For k = 1 they are 1
            // and 1.5, so the K1 term adds 1.25 to c0.
            const double next = harmonic + 1.0 / k;
            const double following = next + 1.0 / (k + 1);
            sum0 += t * (c0 + next);
            sum1 += t / static_cast<double>(k + 1) * (c0 + (next + following) / 2.0);
            harmonic = next;
        }
        // Unlike the other two branches, the series yields K0 and K1 themselves, so the full
        // factor exp(x) is applied and no rotation.
        const double scale = std::exp(x);
        k0 = sum0 * scale;
        k1 = (1.0 / z - z / 2.0 * sum1) * scale;
    }
}

// cosh(a) / cosh(b) and sinh(a) / sinh(b) for b > 700, where the hyperbolic functions of the
// core stop: the ratios from exponentials that stay in range (|a| <= b inside a block).
double CoshRatio(double a, double b)
{
    const double aa = std::fabs(a);
    // Only the difference |a| - b enters a large exponent: a = 690, b = 710 gives about exp(-20) =
    // 2.1e-9 without forming either cosh.
    return std::exp(aa - b) * (1.0 + std::exp(-2.0 * aa)) / (1.0 + std::exp(-2.0 * b));
}
double SinhRatio(double a, double b)
{
    const double aa = std::fabs(a);
    const double ratio
        = std::exp(aa - b) * (1.0 - std::exp(-2.0 * aa)) / (1.0 - std::exp(-2.0 * b));
    return a < 0.0 ? -ratio : ratio;
}

bool DistancePlot(std::string_view plot)
{
    const PlotKind kind = KindOf(plot).Kind;
    return kind == PlotKind::S_LgR || kind == PlotKind::LgS_LgR;
}

} // namespace

void ScaledComplexBesselK01(double x, double y, double& k0, double& k1)
{
    Complex c0;
    Complex c1;
    ScaledK01(x, y, c0, c1);
    k0 = c0.real();
    k1 = c1.real();
}

void ComplexBesselK01(double x, double y, double& k0, double& k1)
{
    ScaledComplexBesselK01(x, y, k0, k1);
    const double scale = std::exp(-x);
    k0 *= scale;
    k1 *= scale;
}

DualPorosityState MakeDualPorosityState(const Session& session, int i, int j, float r)
{
    const AnalysisSelection& analysis = session.Analysis;
    const AquiferParams& params = session.Params;
    const TestData& test = session.Test;
    const std::string_view key = analysis.SchemeKey;
    const int variant = analysis.SchemeVariant;
    const bool fracture = key == "Fracture";

    DualPorosityState s;
    if (key == "Multilayers2" && variant >= 0 && variant <= 4) {
        constexpr std::array<LeakageCase, 5> cases { LeakageCase::BothConstantHead,
            LeakageCase::BothClosed, LeakageCase::ConstantHeadThenClosed,
            LeakageCase::BothConstantHead, LeakageCase::BothClosed };
        // Variants 3 and 4 repeat the first two cases with a single aquitard, so the case alone
        // does not tell how many layers count; Layers must be set with it.
        s.Case = cases[static_cast<size_t>(variant)];
        s.Layers = variant <= 2 ? 2 : 1;
    } else if (fracture && variant >= 0 && variant <= 2) {
        // Relies on the enum values Slabs = 4, Spheres = 5 and WarrenRoot = 6 standing in variant
        // order; renumbering the enum would select the wrong exchange.
        s.Case = static_cast<LeakageCase>(4 + variant);
        s.Layers = 1;
    } else {
        throw EvaluationError("Double-porosity solution: no case for this scheme and variant");
    }
    s.Terms = schema::SolverOption(
        session.Solver, 4, [](double v) { return stehfest::TermCount(v, MaxTerms); });
    s.V = stehfest::Weights<MaxTerms>(s.Terms);
    s.Ln2 = stehfest::Ln2();
    s.Zone = session.Flags.ObservationZone;
    s.WellSkin = session.Flags.WellSkin;

    // A pumping well without a radius is taken as 0.1 m (the single-precision value a radius
    // holds); the test keeps its own value.
    double rw = test.WellRadii(i);
    if (rw == 0.0)
        rw = 0.1f;
    const double storativity = params.Storativity;
    const double b1 = params.LeakageFactor;
    const double b2 = params.LeakageFactor2;
    const double t = params.Transmissivity;
    const double t2 = params.Transmissivity2;
    const double thickness = test.Thickness;
    const double ratio1 = std::sqrt(params.AquitardStorage / storativity);
    const double ratio2 = std::sqrt(params.Aquitard2Storage / storativity);
    // A1 and C1 are split so that their product is S'/S and their quotient (rw / B)^2. At late
    // time a closed aquitard therefore adds p S'/S, its storage, and one with a constant head adds
    // (rw / B)^2, steady leakage. The fracture cases do not read these four values, so a zero
    // leakage factor there does no harm.
    s.A1 = ratio1 * rw / b1;
    s.A2 = ratio2 * rw / b2;
    s.C1 = ratio1 / (rw / b1);
    s.C2 = ratio2 / (rw / b2);
    s.Omega = params.Storativity2 / storativity;
    s.LambdaF = rw / (b2 / 2.0) * std::sqrt(t2 / t);
    // This equals 15 LambdaF^2. Without fracture skin, the Warren & Root term and the sphere term
    // then both start as p Omega (1 - x3^2 / 15) for small x3.
    s.Lambda = 60.0 * rw * rw * (t2 / t) / (b2 * b2);
    s.Rd = r / rw;

    // On distance plots, or without an aquitard thickness, the position stays 0, which is the face
    // towards the aquifer, where the profile equals h.
    if (key == "Multilayers2" && !DistancePlot(analysis.PlotName)) {
        if (s.Zone == 1 && test.AquitardThickness > 0.0f)
            s.Z1 = test.VerticalOffsets(i, j) / static_cast<double>(test.AquitardThickness);
        if (s.Zone == 2 && test.Aquitard2Thickness > 0.0f)
            s.Z2 = test.VerticalOffsets(i, j) / static_cast<double>(test.Aquitard2Thickness);
    }
    const bool blocks = fracture && variant <= 1;
    // The offset is counted from the block's centre in units of half B2: with B2 = 2 m, an offset
    // of 0.5 m gives Zb = 0.5. On distance plots it stays at the centre.
    if (blocks && s.Zone == 1 && !DistancePlot(analysis.PlotName))
        s.Zb = test.VerticalOffsets(i, j) / (b2 / 2.0);

    if (s.WellSkin) {
        const double rc = params.CasingRadius;
        s.Wd = rc * rc / (2.0 * rw * rw * storativity);
        if (fracture)
            s.Wd /= thickness;
        const double skin = static_cast<double>(params.SkinThickness)
            / (static_cast<double>(params.SkinConductivity) * rw);
        // The transmissivity is used as a conductivity in the fracture scheme and divided by the
        // thickness otherwise. With T = 5, thickness 10 and skin = 2, Sw is 10 for fractures and 1
        // for layers.
        s.Sw = fracture ? t * skin : t / thickness * skin;
    }
    // For blocks, the storage and conductivity fields of aquitard 2 supply the resistance of the
    // fracture skin; the block cases use that storage in no other term.
    if (blocks && session.Flags.FractureSkin)
        s.Sf = t * static_cast<double>(params.Aquitard2Storage)
            / ((b2 / 2.0) * static_cast<double>(params.Aquitard2Conductivity));
    return s;
}

double DualPorosityDrawdown(const Session& session, int i, int j, float tD, float r)
{
    // Written as a negated comparison so that a NaN time is refused too.
    if (!(tD > 0.0f) || !std::isfinite(tD))
        throw EvaluationError("Double-porosity solution: the time must be positive");
    const DualPorosityState s = MakeDualPorosityState(session, i, j, r);
    // The sphere profile sinh(Zb x3) / Zb is 0/0 at the centre. The small stand-off gives its
    // limit, x3, instead.
    const double zbPrime = s.Zb == 0.0 ? 1e-7 : s.Zb;
    double sum = 0.0;
    double sum1 = 0.0;
    double sum2 = 0.0;
    for (int k = 1; k <= s.Terms; ++k) {
        const double p = k * s.Ln2 / tD;
        const double sp = std::sqrt(p);
        double x1 = sp * s.C1;
        double x2 = sp * s.C2;
        const double x3 = sp * std::sqrt(s.Omega) / s.LambdaF;
        // Taken before x1 is capped, to keep the true decay with depth. For x1 = 400 and Z1 = 0.2,
        // zx1 is 80 and the ratio of sinh(20) to sinh(100) is exp(-80); after the cap it would be
        // exp(-20).
        double zx1 = s.Z1 * x1;
        double zx2 = x2 * s.Z2;
        // Beyond 100 the hyperbolic functions of the aquitards have reached their limits.
        if (zx1 >= 100.0)
            zx1 = 100.0;
        if (zx2 >= 100.0)
            zx2 = 100.0;
        if (x1 > 100.0)
            x1 = 100.0;
        if (x2 > 100.0)
            x2 = 100.0;

        double phi1 = 0.0;
        double phi2 = 0.0;
        double g = 0.0; // x3 / tanh x3 of the spheres
        switch (s.Case) {
        case LeakageCase::BothConstantHead:
            phi1 = sp * s.A1 / Tanh(x1);
            phi2 = sp * s.A2 / Tanh(x2);
            break;
        case LeakageCase::BothClosed:
            phi1 = sp * s.A1 * Tanh(x1);
            phi2 = sp * s.A2 * Tanh(x2);
            break;
        case LeakageCase::ConstantHeadThenClosed:
            phi1 = sp * s.A1 / Tanh(x1);
            phi2 = sp * s.A2 * Tanh(x2);
            break;
        // In both block cases a fracture skin enters only through the denominator, which is 1 when
        // Sf = 0. At late time each exchange tends to p Omega, the full storage of the matrix.
        case LeakageCase::Slabs:
            phi1 = std::sqrt(s.Omega) * s.LambdaF * sp * Tanh(x3) / (s.Sf * x3 * Tanh(x3) + 1.0);
            break;
        case LeakageCase::Spheres:
            g = x3 / Tanh(x3);
            phi1 = 3.0 * s.LambdaF * s.LambdaF * (g - 1.0) / ((g - 1.0) * s.Sf + 1.0);
            break;
        case LeakageCase::WarrenRoot: {
            const double a = p * s.Omega;
            // The exchange follows p Omega while that is small and levels off at Lambda: with both
            // at 0.01 it is 0.005.
            phi1 = a / (a / s.Lambda + 1.0);
            break;
        }
        }
        // Must follow the switch, since the aquitard cases fill phi2 whatever the number of
        // layers.
        if (s.Layers == 1)
            phi2 = 0.0;

        const double q = std::sqrt(p + phi1 + phi2);
        double k0r = 0.0;
        double k1r = 0.0;
        ComplexBesselK01(q * s.Rd, 0.0, k0r, k1r);
        double h = 0.0;
        if (!s.WellSkin) {
            h = k0r / p;
        } else {
            double k0 = 0.0;
            double k1 = 0.0;
            ComplexBesselK01(q, 0.0, k0, k1);
            // The pumping well itself also feels the head loss across its skin. The exact
            // comparison works because r and rw both come from single-precision values, so equal
            // radii divide to exactly 1.
            const double numerator = s.Rd == 1.0 ? k0 + q * k1 * s.Sw : k0r;
            // As q goes to 0, q K1(q) goes to 1, so with no storage and no skin this form joins
            // the line-source value K0 / p of the other branch.
            const double f = p * s.Wd * (k0 + s.Sw * q * k1) + q * k1;
            h = numerator / (f * p);
        }

        double h1 = 0.0;
        double h2 = 0.0;
        if (s.Zone != 0) {
            switch (s.Case) {
            case LeakageCase::BothConstantHead:
                // The profile is 1 at the aquifer face and 0 at the far side, where the head is
                // held. The closed form with Cosh has zero slope there instead.
                h1 = Sinh(x1 - zx1) * h / Sinh(x1);
                if (s.Layers == 2)
                    h2 = Sinh(x2 - zx2) * h / Sinh(x2);
                break;
            case LeakageCase::BothClosed:
                h1 = Cosh(x1 - zx1) * h / Cosh(x1);
                if (s.Layers == 2)
                    h2 = Cosh(x2 - zx2) * h / Cosh(x2);
                break;
            case LeakageCase::ConstantHeadThenClosed:
                h1 = Sinh(x1 - zx1) * h / Sinh(x1);
                if (s.Layers == 2)
                    h2 = Cosh(x2 - zx2) * h / Cosh(x2);
                break;
            case LeakageCase::Slabs: {
                // The head just behind the fracture skin, reduced by the same denominator as in
                // phi1; the profile then carries it into the block.
                const double surface = h / (s.Sf * x3 * Tanh(x3) + 1.0);
                const double a = s.Zb * x3;
                h1 = (a > 700.0 || x3 > 700.0) ? surface * CoshRatio(a, x3)
                                               : surface * Cosh(a) / Cosh(x3);
                break;
            }
            case LeakageCase::Spheres: {
                const double surface = h / (((g - 1.0) * s.Sf + 1.0) * zbPrime);
                const double a = zbPrime * x3;
                h1 = (a > 700.0 || x3 > 700.0) ? surface * SinhRatio(a, x3)
                                               : surface * Sinh(a) / Sinh(x3);
                break;
            }
            // This exchange has no profile inside the block, so h1 stays 0 and zone 1 reports a
            // drawdown of 0.
            case LeakageCase::WarrenRoot:
                break;
            }
        }
        // The weights are indexed from 1, like k.
        const double v = s.V[static_cast<size_t>(k)];
        sum += v * h;
        sum1 += v * h1;
        sum2 += v * h2;
    }
    double chosen = 0.0;
    if (s.Zone == 0)
        chosen = sum;
    else if (s.Zone == 1)
        chosen = sum1;
    else if (s.Zone == 2)
        chosen = sum2;
    // ln 2 / tD belongs to the Stehfest sum. The factor 2 scales h so that, without exchange or
    // well skin, the result is the Theis well function at u = Rd^2 / (4 tD).
    const double value = schema::Checked(chosen * 2.0 * s.Ln2 / tD, "Double-porosity solution");
    return value > 0.0 ? value : 0.0;
}

} // namespace quelmora::dualporosity
