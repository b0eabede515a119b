#pragma once

// The named integrands of the adaptive quadrature: kernels of the well functions and drawdown
// solutions of the analytical core, selected by name and evaluated from the parameters p1..p7.

#include "core/testdata/session.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace quelmora::integral {

// Every integrand the quadrature knows, resolved once per integral from its name.
enum class IntegrandId : uint8_t {
    Unknown, // any other name: the value 0 everywhere
    WellU, // "W(u)"
    WellUB, // "W(u,b)"
    M, // "M"
    Hub, // "H(u,b)"
    LeakySlightly, // "LeakySlightly"
    LeakySlightlySemi, // "LeakySlightlySemi"
    JStar, // "J*"
    RiverZlotnik, // "RiverZlotnik"
    RiverZlotnikLeaky, // "RiverZlotnik+Leaky"
    Boulton611, // "6.1.1"
    Boulton, // "Boulton"
    Boulton2, // "Boulton-2"
    Boulton3, // "Boulton-3"
    LeakyUnconst1, // "LeakyUnconst1"
    LeakyUnconst2, // "LeakyUnconst2"
    LeakyUnconst3, // "LeakyUnconst3"
    LeakyUnconst4, // "LeakyUnconst4"
    LeakyCapasity, // "LeakyCapasity"
    Hcub, // "Hc(u,b)"
    CooleyCase, // "Cooley-Case"
    FractureShort, // "FractureShort"
    FractureHorizont, // "FractureHorizont"
    InFractureHorizont, // "inFractureHorizont"
    HorWell, // "HorWell"
    Cooper, // "Cooper"
    BigWellw, // "BigWellw"
    BigWell, // "BigWell"
    BigWellLw, // "BigWellLw"
    BigWellL, // "BigWellL"
    Aub, // "A(u,b)"
    Zubb2, // "Z(u,b,b2)"
    HConstRadialHetero, // "HConstRadialHetero"
    SlugSkin, // "SlugSkin"
    RadialHetero, // "RadialHetero"
};

// The integrand whose name is exactly `name` (case-sensitive, whole text); Unknown otherwise.
IntegrandId IntegrandFromName(std::string_view name);

// What a quadrature integrates: the integrand, its parameters and the state of the scheme and
// aquifer that a few kernels read. Callers own it; an entry that stores fewer than seven
// parameters leaves the others as they were. An integrand that runs a quadrature of its own
// does so on a copy, so a nested integral never changes the outer one.
struct IntegrandContext
{
    explicit IntegrandContext(const Session& s)
        : session(&s)
    { }

    const Session* session;
    IntegrandId Integrand = IntegrandId::Unknown;
    std::array<float, 7> IntegrandParams {}; // p1..p7 at 0..6
    // The outer variable of "FractureHorizont" while its inner integral runs.
    double SavedIntegrationVariable = 0.0;

    float p(int k) const { return IntegrandParams[static_cast<size_t>(k - 1)]; }
};

// The kernels of "W(u)" and "W(u,b)", shared with the quadrature's fast path. Below -746 the
// exponential is exactly 0 in double precision; answering that without the library's slow
// underflow path changes no value (most nodes of a range up to 10000 lie there).
inline constexpr double ExpUnderflow = -746.0;
inline double WellKernel(double x)
{
    const double a = -x;
    return (a < ExpUnderflow ? 0.0 : std::exp(a)) / x;
}
inline double LeakyWellKernel(double p2, double x)
{
    const double a = -x - p2 * p2 / (4.0 * x);
    return (a < ExpUnderflow ? 0.0 : std::exp(a)) / x;
}

// The "Boulton" kernel J0(p2 x) / x (1 - exp(-p1 x tanh x)) from its parts that do not depend on
// the time: j0 = J0(p2 x) / x and t = tanh x. Beyond an exponent of 700, exp is far below half
// an ulp of 1, so 1 - exp is 1 exactly; the guard only skips exp's slow underflow path.
inline double BoultonKernel(float p1, double x, double j0, double t)
{
    const double a = -p1 * x * t;
    return j0 * (a < -700.0 ? 1.0 : 1.0 - std::exp(a));
}

// The "LeakyCapasity" kernel of variants 0 to 4 at a node x splits into parts that depend on x
// and the geometry only (neither on the term of the depth series, p4, nor on the time, p1) and
// the rest, so that a quadrature can keep the parts of the nodes it meets again.
struct CapasityGeometry
{
    double a = 0.0; // p2^2 S / S'
    double b = 0.0; // p3^2 S2 / S'
    double p2 = 0.0;
    double p3 = 0.0;
    bool oneAquitard = false; // variants 0 and 3

    bool operator==(const CapasityGeometry&) const = default;
};
struct CapasityNode
{
    double d1 = 0.0;
    double r = 0.0;
    double jp = 0.0;
    double jm = 0.0;
    double sine = 0.0; // sin(x) where a variant reads it
};
// Whether the integrand of context is the "LeakyCapasity" kernel of variants 0 to 4 of that
// scheme, the one formed from node parts.
bool HasCapasityNodes(const IntegrandContext& context);
// EvaluationError when S' is 0.
CapasityGeometry CapasityGeometryOf(const IntegrandContext& context);
CapasityNode MakeCapasityNode(const CapasityGeometry& geometry, double x);
// The kernel at x from the parts of its node; the same value as NamedIntegrand's.
double LeakyCapasityKernel(const IntegrandContext& context, double x,
    const CapasityGeometry& geometry, const CapasityNode& node);
// exp(-p1 a x^2) Jp / x at x from the parts of its node (the geometry of one aquitard): the part
// of the kernel of variant 0, (1 - exp(-p1 a x^2)) Jp / x, that dies away with the time.
inline double LeakyCapasityDecayKernel(double p1, double x, double a, const CapasityNode& node)
{
    return std::exp(-p1 * a * x * x) * node.jp / x;
}

// The kernel of variants 1 and 2 at x (0 < x, not a multiple of pi) without its factor
// 1 - exp(-p1 a x^2), in a form free of the cancellations of the plain one: each eigenvalue
// (D2 +- R) / 2 is formed from the sum that does not cancel and from their product x^2 G,
// G = a b x^2 - (a p3^2 + b p2^2) x / tan x - p2^2 p3^2. bothPositive: whether x lies past the
// root of G in its interval between multiples of pi (the smaller eigenvalue is negative before
// it, Jm 0).
double TwoAquiferKernel(int variant, double x, const CapasityGeometry& geometry, bool bothPositive);
// G above: increasing on each interval between multiples of pi, with one root there.
double TwoAquiferProduct(const CapasityGeometry& geometry, double x);

// The value at x of the integrand of `context`. EvaluationError when the value is not finite
// (a division by zero, an overflow or an argument outside a kernel's domain).
double NamedIntegrand(const IntegrandContext& context, double x);

// Adds the cosine series of the horizontal-well layer at x to sum (variants 0, 3 and 4; any
// other variant leaves sum unchanged). Reads p5..p7.
void LayerCosineSeries(const IntegrandContext& context, double& sum, double x);

// The 200-term series factor of the horizontal-fracture kernel at x; 0 for variants other than
// 5 and 6. Reads p3..p5, Thickness and Aquitard2Storage.
double FractureSeries(const IntegrandContext& context, double x);

} // namespace quelmora::integral
