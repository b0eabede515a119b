#include "amos.h"

#include <acb_hypgeom.h>
#include <array>
#include <cmath>

namespace quelmora::dorv {

namespace {

using Complex = std::complex<double>;

// AMOS's limits for double precision: beyond the first, half the digits are lost (IERR = 3);
// beyond the second, all of them (IERR = 4, no value).
constexpr double PartialLossLimit = 32768.0;
constexpr double CompleteLossLimit = 1073741824.0;
// Smallest magnitude kept; below it the value counts as underflow.
constexpr double UnderflowLimit = 1e-305;
// Working precision (bits) of the first try, the bits both values need and the precision given up
// at (never reached over the arguments of the drainage term).
constexpr slong FirstPrecision = 80;
constexpr slong NeededBits = 60;
constexpr slong LastPrecision = 5120;

struct Pair
{
    AmosValue j, y;
};

// RAII holder of one complex ball.
struct Ball
{
    acb_t v;
    Ball() { acb_init(v); }
    ~Ball() { acb_clear(v); }
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;
};

double Midpoint(const arb_t x) { return arf_get_d(arb_midref(x), ARF_RND_NEAR); }

AmosValue Rounded(const acb_t x, int ierr)
{
    AmosValue result;
    result.ierr = ierr;
    const Complex value(Midpoint(acb_realref(x)), Midpoint(acb_imagref(x)));
    if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
        result.ierr = 2;
        return result;
    }
    if (std::abs(value) < UnderflowLimit && !acb_is_zero(x)) {
        result.nz = 1;
        return result;
    }
    result.value = value;
    return result;
}

Pair Compute(double order, Complex z)
{
    Pair pair;
    const double size = std::abs(z);
    const bool invalid = !(order >= 0) || std::isnan(size);
    if (invalid || size > CompleteLossLimit || order > CompleteLossLimit) {
        pair.j.ierr = pair.y.ierr = invalid ? 1 : 4;
        return pair;
    }
    if (z == Complex()) {
        pair.j.value = order == 0 ? 1.0 : 0.0;
        pair.y.ierr = 1;
        return pair;
    }
    const int ierr = size > PartialLossLimit || order > PartialLossLimit ? 3 : 0;
    Ball nu, x, j, y;
    arb_t scale;
    arb_init(scale);
    acb_set_d(nu.v, order);
    acb_set_d_d(x.v, z.real(), z.imag());
    for (slong precision = FirstPrecision;; precision *= 2) {
        acb_hypgeom_bessel_jy(j.v, y.v, nu.v, x.v, precision);
        arb_set_d(scale, -std::fabs(z.imag()));
        arb_exp(scale, scale, precision);
        acb_mul_arb(j.v, j.v, scale, precision);
        acb_mul_arb(y.v, y.v, scale, precision);
        const bool exact
            = acb_rel_accuracy_bits(j.v) >= NeededBits && acb_rel_accuracy_bits(y.v) >= NeededBits;
        if (exact || precision >= LastPrecision) {
            pair.j = Rounded(j.v, exact ? ierr : 5);
            pair.y = Rounded(y.v, exact ? ierr : 5);
            break;
        }
    }
    arb_clear(scale);
    return pair;
}

// J and Y come together, and the drainage term asks for J at its arguments before Y at the same
// ones: the last few pairs are kept.
struct Cached
{
    double order = std::nan("");
    Complex z;
    Pair pair;
};

const Pair& Lookup(double order, Complex z)
{
    thread_local std::array<Cached, 4> cache;
    thread_local size_t next = 0;
    for (const auto& entry : cache)
        if (entry.order == order && entry.z == z)
            return entry.pair;
    Cached& entry = cache[next];
    next = (next + 1) % cache.size();
    entry.order = order;
    entry.z = z;
    entry.pair = Compute(order, z);
    return entry.pair;
}

long calls = 0;

} // namespace

AmosValue ScaledBesselJ(double order, std::complex<double> z)
{
    ++calls;
    return Lookup(order, z).j;
}

AmosValue ScaledBesselY(double order, std::complex<double> z)
{
    ++calls;
    return Lookup(order, z).y;
}

long AmosCallCount() { return calls; }

} // namespace quelmora::dorv
