#include "aquitarddepth.h"

#include "evalerror.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quelmora::aquitarddepth {

namespace {

using Complex = std::complex<double>;

constexpr double Epsilon = 1e-17;

// Ascending series (|z| <= 2): K0 = sum y^k / (k!)^2 (H_k - L) and
// K1 = 1 / z + (z / 2) sum y^k / (k! (k + 1)!) (L - (H_k + H_(k+1)) / 2), with y = z^2 / 4,
// L = ln(z / 2) + Euler's constant and H_k the harmonic numbers.
void SeriesK01(Complex z, Complex& k0, Complex& k1)
{
    const Complex y = z * z / 4.0;
    const Complex l = std::log(z / 2.0) + std::numbers::egamma;
    Complex t0(1.0, 0.0); // y^k / (k!)^2
    Complex t1(1.0, 0.0); // y^k / (k! (k + 1)!)
    double harmonic = 0.0;
    Complex sum0 = -l;
    Complex sum1 = l - 0.5;
    for (int k = 1; k < 60; ++k) {
        t0 *= y / (static_cast<double>(k) * k);
        t1 *= y / (static_cast<double>(k) * (k + 1));
        harmonic += 1.0 / k;
        const Complex d0 = t0 * (harmonic - l);
        const Complex d1 = t1 * (l - (2.0 * harmonic + 1.0 / (k + 1)) / 2.0);
        sum0 += d0;
        sum1 += d1;
        if (std::abs(d0) < Epsilon * std::abs(sum0) && std::abs(d1) < Epsilon * std::abs(sum1))
            break;
    }
    k0 = sum0;
    k1 = 1.0 / z + z / 2.0 * sum1;
}

// Steed's continued fraction for K0 and the ratio K1 / K0 (2 < |z| < 17, Re z >= 0).
void ContinuedFractionK01(Complex z, Complex& k0, Complex& k1)
{
    Complex b = 2.0 * (1.0 + z);
    Complex d = 1.0 / b;
    Complex h = d;
    Complex delh = d;
    Complex q1(0.0, 0.0);
    Complex q2(1.0, 0.0);
    const double a1 = 0.25;
    Complex q(a1, 0.0);
    double c = a1;
    double a = -a1;
    Complex s = 1.0 + q * delh;
    bool converged = false;
    for (int i = 1; i < 2000; ++i) {
        a -= 2 * i;
        c = -a * c / (i + 1.0);
        const Complex next = (q1 - b * q2) / a;
        q1 = q2;
        q2 = next;
        q += c * next;
        b += 2.0;
        d = 1.0 / (b + a * d);
        delh = (b * d - 1.0) * delh;
        h += delh;
        const Complex dels = q * delh;
        s += dels;
        if (std::abs(dels) < Epsilon * std::abs(s)) {
            converged = true;
            break;
        }
    }
    if (!converged)
        throw EvaluationError("Bessel function K0: the continued fraction does not converge");
    h = a1 * h;
    k0 = std::sqrt(std::numbers::pi / (2.0 * z)) * std::exp(-z) / s;
    k1 = k0 * (z + 0.5 - h) / z;
}

// The asymptotic series exp(z) sqrt(2 z / pi) K(nu) = sum of a_k(nu) / z^k (|z| >= 17), taken
// until its terms stop falling below the rounding.
void AsymptoticK01(Complex z, Complex& k0, Complex& k1)
{
    Complex t0(1.0, 0.0);
    Complex t1(1.0, 0.0);
    Complex sum0 = t0;
    Complex sum1 = t1;
    for (int k = 1; k < 60; ++k) {
        const double odd = 2.0 * k - 1.0;
        const Complex step = 8.0 * k * z;
        const Complex n0 = t0 * (-odd * odd) / step;
        const Complex n1 = t1 * (4.0 - odd * odd) / step;
        if (std::abs(n0) > std::abs(t0) && k > 1)
            break;
        t0 = n0;
        t1 = n1;
        sum0 += t0;
        sum1 += t1;
        if (std::abs(t0) < Epsilon * std::abs(sum0) && std::abs(t1) < Epsilon * std::abs(sum1))
            break;
    }
    const Complex factor = std::sqrt(std::numbers::pi / (2.0 * z)) * std::exp(-z);
    k0 = factor * sum0;
    k1 = factor * sum1;
}

// The nodes of the contour: P tau = N (-0.6122 + 0.5017 theta cot(0.6407 theta) + 0.2645 i theta)
// at theta = (k + 1/2) 2 pi / N for k = 0..N/2 - 1 (the conjugate half adds the same imaginary
// parts), with the derivative d(P tau) / d theta.
struct ContourNode
{
    Complex zeta;
    Complex slope;
};

template <int N> std::array<ContourNode, N / 2> ContourNodes()
{
    std::array<ContourNode, N / 2> nodes {};
    for (int k = 0; k < N / 2; ++k) {
        const double theta = -std::numbers::pi + (k + N / 2 + 0.5) * 2.0 * std::numbers::pi / N;
        const double s = std::sin(0.6407 * theta);
        const double cot = std::cos(0.6407 * theta) / s;
        nodes[static_cast<size_t>(k)].zeta
            = static_cast<double>(N) * Complex(-0.6122 + 0.5017 * theta * cot, 0.2645 * theta);
        nodes[static_cast<size_t>(k)].slope = static_cast<double>(N)
            * Complex(0.5017 * cot - 0.5017 * 0.6407 * theta / (s * s), 0.2645);
    }
    return nodes;
}

const std::array<ContourNode, 16> FineContour = ContourNodes<32>();
const std::array<ContourNode, 12> CoarseContour = ContourNodes<24>();

// g coth g and g csch g for Re g > 0.
void Hyperbolic(Complex g, Complex& coth, Complex& csch)
{
    if (g.real() > 1.0) {
        const Complex e = std::exp(-2.0 * g);
        coth = g * (1.0 + e) / (1.0 - e);
        csch = 2.0 * g * std::exp(-g) / (1.0 - e);
    } else {
        const Complex sinh = std::sinh(g);
        coth = g * std::cosh(g) / sinh;
        csch = g / sinh;
    }
}

// (K0(sqrt(l1)) - K0(sqrt(l2))) / (l1 - l2), h = (l1 - l2) / 2; k1 receives K0(sqrt(l1)). Where
// the eigenvalues lie close, by Taylor's series about their middle m in h = (l1 - l2) / 2: the odd
// derivatives of f(l) = K0(sqrt(l)), f^(k)(m) = (-1/2)^k m^(-k/2) K_k(sqrt(m)).
Complex DividedDifference(Complex l1, Complex l2, Complex h, Complex& k1)
{
    Complex unused;
    ComplexBesselK01(std::sqrt(l1), k1, unused);
    const Complex m = (l1 + l2) / 2.0;
    if (std::abs(h) > 0.1 * std::abs(m)) {
        Complex k2;
        ComplexBesselK01(std::sqrt(l2), k2, unused);
        return (k1 - k2) / (2.0 * h);
    }
    const Complex x = std::sqrt(m);
    Complex previous;
    Complex current;
    ComplexBesselK01(x, previous, current); // K_(k-1), K_k for k = 1
    const Complex inverse = -0.5 / x; // (-1/2) m^(-1/2)
    const Complex h2 = h * h;
    Complex power = inverse; // (-1/2)^k m^(-k/2) h^(k-1) / k!, k = 1
    Complex sum = power * current;
    for (int k = 1; k < 60; k += 2) {
        // Two steps of the upward recurrence K_(k+1) = K_(k-1) + (2 k / x) K_k.
        const Complex up = previous + 2.0 * k / x * current;
        const Complex up2 = current + 2.0 * (k + 1) / x * up;
        previous = up;
        current = up2;
        power *= inverse * inverse * h2 / (static_cast<double>(k + 1) * (k + 2));
        const Complex term = power * current;
        sum += term;
        if (std::abs(term) < Epsilon * std::abs(sum))
            break;
    }
    return sum;
}

// The Laplace transforms of the aquifers' integrals at P: for one aquifer that of variant 0
// (first; second 0), for two those of variants 1 and 2.
struct AquiferTransforms
{
    const integral::CapasityGeometry& g;
    bool twoAquifers;

    std::array<Complex, 2> operator()(Complex p) const
    {
        const Complex root = std::sqrt(p / g.a);
        Complex coth;
        Complex csch;
        Hyperbolic(root, coth, csch);
        const double q2 = g.p2 * g.p2;
        if (!twoAquifers) {
            Complex k0;
            Complex k1;
            ComplexBesselK01(std::sqrt(p + q2 * coth), k0, k1);
            return { k0 / p, 0.0 };
        }
        const double q3 = g.p3 * g.p3;
        const Complex a11 = p + q2 * coth;
        const Complex a21 = -q3 * csch;
        const Complex a22 = g.b / g.a * p + q3 * coth;
        const Complex half = (a11 + a22) / 2.0;
        const Complex gap = (a11 - a22) / 2.0;
        const Complex coupling = q2 * q3 * csch * csch;
        // The determinant without the cancellation of a11 a22 - a12 a21 late in the time, where
        // both products near p2^2 p3^2: coth^2 - csch^2 = 1.
        const Complex det
            = g.b / g.a * p * p + p * coth * (q3 + g.b / g.a * q2) + q2 * q3 * p / g.a;
        Complex d = std::sqrt(gap * gap + coupling);
        if (std::real(std::conj(gap) * d) < 0.0)
            d = -d;
        // l1 = half + d the eigenvalue nearer a11, a11 - l1 = gap - d formed without
        // cancellation; the smaller eigenvalue from the determinant.
        Complex l1 = half + d;
        Complex l2 = half - d;
        if (std::abs(l1) < std::abs(l2))
            l1 = det / l2;
        else
            l2 = det / l1;
        const Complex nearness = gap + d == 0.0 ? Complex(0.0) : -coupling / (gap + d);
        Complex k1;
        const Complex divided = DividedDifference(l1, l2, d, k1);
        return { 2.0 * (k1 + nearness * divided) / p, 2.0 * a21 * divided / p };
    }
};

// sinh(g (1 - y)) / sinh g and sinh(g y) / sinh g, the shares of the two sides of the aquitard
// in its drawdown at the depth y (0 <= y <= 1), for Re g > 0. Beyond Re g = 1 in the forms of
// exp(-g y) and exp(-g (1 - y)), which neither overflow for large g nor lose the share of a side at
// y = 0 or 1 (exactly 1 and 0 there); below, sinh itself, which keeps the small g of late times
// without the cancellation of 1 - exp(-2 g).
std::array<Complex, 2> DepthProfile(Complex g, double y)
{
    if (g.real() > 1.0) {
        const Complex near = std::exp(-g * y);
        const Complex far = std::exp(-g * (1.0 - y));
        const Complex denominator = 1.0 - std::exp(-2.0 * g);
        return { near * (1.0 - far * far) / denominator, far * (1.0 - near * near) / denominator };
    }
    const Complex sinh = std::sinh(g);
    return { std::sinh(g * (1.0 - y)) / sinh, std::sinh(g * y) / sinh };
}

// The drawdown at the depth y of the aquitard: the aquifers' transforms weighted by the profile
// across it.
template <size_t M>
double InvertDepth(const std::array<ContourNode, M>& contour, const AquiferTransforms& transforms,
    double tau, double y)
{
    double sum = 0.0;
    for (const ContourNode& node : contour) {
        const Complex p = node.zeta / tau;
        const std::array<Complex, 2> f = transforms(p);
        const std::array<Complex, 2> share = DepthProfile(std::sqrt(p / transforms.g.a), y);
        const Complex factor = std::exp(node.zeta) * node.slope / tau;
        sum += (factor * (share[0] * f[0] + share[1] * f[1])).imag();
    }
    sum = sum / static_cast<double>(M);
    if (!std::isfinite(sum))
        throw EvaluationError("aquitard depth profile: the inversion is not finite");
    return sum;
}

// The aquifers' integrals themselves: the first for one aquifer, the two of variants 1 and 2 for
// two.
template <size_t M>
std::array<double, 2> InvertAquifers(
    const std::array<ContourNode, M>& contour, const AquiferTransforms& transforms, double tau)
{
    std::array<double, 2> sums {};
    for (const ContourNode& node : contour) {
        const Complex p = node.zeta / tau;
        const std::array<Complex, 2> f = transforms(p);
        const Complex factor = std::exp(node.zeta) * node.slope / tau;
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += (factor * f[k]).imag();
    }
    for (double& s : sums) {
        s = s / static_cast<double>(M);
        if (!std::isfinite(s))
            throw EvaluationError("aquifers under an aquitard: the inversion is not finite");
    }
    return sums;
}

// Whether the geometry has the aquitard's storage, its leakage and, for two aquifers, the second
// aquifer's; tau a time.
bool Inverts(const integral::CapasityGeometry& geometry, bool twoAquifers, double tau)
{
    const bool aquifers = !twoAquifers
        || (geometry.b > 0.0 && geometry.p3 > 0.0 && std::isfinite(geometry.b / geometry.a));
    return geometry.a > 0.0 && std::isfinite(geometry.a) && geometry.p2 > 0.0 && tau > 0.0
        && std::isfinite(tau) && aquifers;
}

} // namespace

void ComplexBesselK01(Complex z, Complex& k0, Complex& k1)
{
    const double r = std::abs(z);
    if (!(z.real() >= 0.0) || !(r > 0.0) || !std::isfinite(r))
        throw EvaluationError("Bessel function K0: argument 0 or outside Re z >= 0");
    if (r <= 2.0)
        SeriesK01(z, k0, k1);
    else if (r < 17.0)
        ContinuedFractionK01(z, k0, k1);
    else
        AsymptoticK01(z, k0, k1);
}

double AquitardDrawdown(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau, double y)
{
    if (!Inverts(geometry, twoAquifers, tau))
        throw EvaluationError("aquitard depth profile: no aquitard storage, no leakage or no time");
    if (!(y >= 0.0 && y <= 1.0))
        throw EvaluationError("aquitard depth profile: the depth lies outside the aquitard");
    const AquiferTransforms transforms { geometry, twoAquifers };
    const double fine = InvertDepth(FineContour, transforms, tau, y);
    const double coarse = InvertDepth(CoarseContour, transforms, tau, y);
    if (!(std::fabs(fine - coarse) <= 1e-9 * std::max(1.0, std::fabs(fine))))
        throw EvaluationError("aquitard depth profile: the inversion misses its tolerance");
    return fine;
}

std::array<double, 2> AquiferIntegrals(
    const integral::CapasityGeometry& geometry, bool twoAquifers, double tau)
{
    if (!Inverts(geometry, twoAquifers, tau))
        throw EvaluationError(
            "aquifers under an aquitard: no aquitard storage, no leakage or no time");
    const AquiferTransforms transforms { geometry, twoAquifers };
    const std::array<double, 2> fine = InvertAquifers(FineContour, transforms, tau);
    const std::array<double, 2> coarse = InvertAquifers(CoarseContour, transforms, tau);
    for (size_t k = 0; k < fine.size(); ++k)
        if (!(std::fabs(fine[k] - coarse[k]) <= 1e-9 * std::max(1.0, std::fabs(fine[k]))))
            throw EvaluationError("aquifers under an aquitard: the inversion misses its tolerance");
    return fine;
}

} // namespace quelmora::aquitarddepth
