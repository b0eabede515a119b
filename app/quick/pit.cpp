/*
 * Works out the inflow into a drained pit, or the drawdown for a given inflow, from box values and
 * list selections. PitInflow applies the validity rules, lets Reduce condense the boundary kind
 * into one equivalent radius or leaky resistance, and then solves the formula of the aquifer kind
 * in the wanted direction. PitShownInputs ties the selections to the inputs they need and steers
 * both the checks and the choice of formula. InvestigationRadius supplies R beforehand and tells
 * its caller whether an inflow should follow. No state is kept between calls; an impossible case
 * comes back as an empty optional, a zero or a cleared flag.
 */
#include "pit.h"

#include "app/quick/quickformat.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace quelmora::quick {

namespace {

constexpr double Pi = funcspec::Pi;
constexpr double TwoPi = funcspec::TwoPi;

// Inputs pass through this rounding before most formulas, so a limit such as so = m is compared at
// single precision on both sides.
float F(double v) { return static_cast<float>(v); }

bool OneOf(int v, std::initializer_list<int> set)
{
    for (int s : set)
        if (v == s)
            return true;
    return false;
}

// exp(a) erfc(x) without overflowing the exponential where erfc is already tiny: erfc of the
// rounded x has the form t e^(-x^2) poly(t), so the two exponentials are joined.
double ExpTimesErfc(double a, float x)
{
    // exp overflows a double a little above 709, so up to 700 the plain product can be formed.
    if (a <= 700)
        return std::exp(a) * funcspec::Erfc(x);
    // Here erfc is at least 1 and cannot tame the exponential. The infinity makes the series
    // non-finite, which Reduce turns into 0.
    if (x <= 0)
        return HUGE_VAL;
    const double xd = x;
    const double t = 1 / (1 + 0.3275911 * xd);
    const double poly = t
        * (0.254829592
            + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
    // With a = 750 and x = 28 the joined exponent is 750 - 784 = -34, an ordinary number, whereas
    // exp(750) alone would be infinite.
    return poly * std::exp(a - xd * xd);
}

} // namespace

PitShown PitShownInputs(int aquifer, int boundary, int rMode, int radiusMode)
{
    // These conditions mirror the switch in Reduce: Lo is read for boundaries 1 to 8, L for 3 to
    // 5, Lo1 for 6 to 8, Rc and Lc for 9 and 10, and a and t for 2, 4, 7 and 10 without leakage. A
    // boundary kind added there needs its inputs added here too. A selection of -1 matches none of
    // the tests.
    PitShown v;
    v.RList = boundary == 0 && aquifer != PitLeaky;
    v.Infiltration = v.RList && rMode == 1;
    v.ObservationWell = v.RList && rMode == 3;
    v.Transient
        = (v.RList && rMode == 2) || (aquifer != PitLeaky && OneOf(boundary, { 2, 4, 7, 10 }));
    v.H = aquifer == PitConfinedUnconfined;
    v.B = aquifer == PitLeaky;
    v.Lo = boundary >= 1 && boundary <= 8;
    v.L = boundary >= 3 && boundary <= 5;
    v.Quadrant = boundary >= 6 && boundary <= 8;
    v.Circle = boundary == 9 || boundary == 10;
    v.Qdop = boundary == 10;
    v.Eta = radiusMode == 3;
    v.Param = radiusMode >= 1 && radiusMode <= 3;
    return v;
}

double StripSeries22(float ro, float a, float t, float L, float Lo)
{
    const double g = ro / std::sqrt(4.0 * a * t);
    const double u = Pi * std::sqrt(static_cast<double>(a) * t) / L;
    const double v = Pi * ro / L;
    const double w = Pi * Lo / L;
    double S = 0;
    for (int n = 1; n <= 20; ++n) {
        // The first product decays in both factors and can be formed directly. In the second,
        // exp(n v) grows while erfc shrinks, so it goes through ExpTimesErfc.
        const double c = std::cos(n * w);
        S += (c * c / n)
            * (std::exp(-n * v) * funcspec::Erfc(F(g - n * u)) - ExpTimesErfc(n * v, F(g + n * u)));
    }
    return ro
        * (S
            + (std::sqrt(Pi) / L)
                * (std::sqrt(static_cast<double>(a) * t) * std::exp(-g * g)
                    - ro * std::sqrt(Pi) * funcspec::Erfc(F(g))));
}

namespace {
double Lambda(float L, float B)
{
    const double x = static_cast<double>(L) * B / Pi;
    return x * x;
}
} // namespace

double LeakyStripSeries11(float L, float Lo, float B)
{
    const double lambda = Lambda(L, B);
    double sum = 0;
    for (int n = 1; n <= 20; ++n) {
        // The squared sine vanishes at Lo = 0 and Lo = L. Halfway, at Lo = L / 2, it is 1 for odd
        // n and 0 for even n, so only every other term counts.
        const double s = std::sin(n * Pi * Lo / L);
        sum += s * s / std::sqrt(n * n + lambda);
    }
    return 2 * sum;
}

double LeakyStripSeries22(float L, float Lo, float B)
{
    const double lambda = Lambda(L, B);
    double sum = 0;
    for (int n = 1; n <= 20; ++n) {
        const double c = std::cos(n * Pi * Lo / L);
        sum += c * c / std::sqrt(n * n + lambda);
    }
    return Pi * B / L + 2 * sum;
}

double LeakyStripSeries12(float L, float Lo, float B)
{
    const double lambda = Lambda(L, B);
    double sum = 0;
    for (int n = 1; n <= 20; ++n) {
        const int j = 2 * n - 1;
        // The sine and cosine below multiply to (-1)^n sin^2(j pi Lo / 2L). This sign cancels the
        // alternation, so no term is negative. For n = 1, j is 1 and the term is sin^2(pi Lo / 2L)
        // / sqrt(1 + lambda).
        const double sign = n % 2 == 0 ? 1 : -1;
        sum += sign * std::sin(j * Pi * (Lo - 2.0 * L) / (2.0 * L))
            * std::cos(j * Pi * (Lo - static_cast<double>(L)) / (2.0 * L))
            / std::sqrt(j * j + lambda);
    }
    return 4 * sum;
}

double LeakyCircleSeries1(float ro, float Lc, float B, float Rc)
{
    const double xL = static_cast<double>(Lc) / B;
    const double xR = static_cast<double>(Rc) / B;
    // The order 0 term stands apart because it counts once, while orders 1 to 20 count twice in
    // the return. For large arguments I0 can overflow; the non-finite sum then becomes a
    // resistance of 0 in Reduce.
    const double i0 = funcspec::BesselI0(xL);
    double phi = funcspec::BesselK0(static_cast<double>(ro) / B)
        - i0 * i0 * funcspec::BesselK0(xR) / funcspec::BesselI0(xR);
    double sum = 0;
    for (int n = 1; n <= 20; ++n) {
        const double in = funcspec::BesselIn(n, xL);
        sum += in * in * funcspec::BesselKn(n, xR) / funcspec::BesselIn(n, xR);
    }
    return phi - 2 * sum;
}

double LeakyCircleSeries2(float ro, float Lc, float B, float Rc)
{
    const double xL = static_cast<double>(Lc) / B;
    const double xR = static_cast<double>(Rc) / B;
    const double i0 = funcspec::BesselI0(xL);
    // K1 / I1 is the order 0 case of the ratio in the loop, since K0' = -K1 and I0' = I1.
    double phi = funcspec::BesselK0(static_cast<double>(ro) / B)
        + i0 * i0 * funcspec::BesselK1(xR) / funcspec::BesselI1(xR);
    double sum = 0;
    for (int n = 1; n <= 19; ++n) {
        const double in = funcspec::BesselIn(n, xL);
        // K(n-1) + K(n+1) = -2 Kn' and I(n-1) + I(n+1) = 2 In', so this is the ratio of
        // derivatives at the circle, with the factors 2 cancelling. The loop stops at 19, so n + 1
        // reaches order 20, the highest the other circle series uses.
        sum += in * in * (funcspec::BesselKn(n - 1, xR) + funcspec::BesselKn(n + 1, xR))
            / (funcspec::BesselIn(n - 1, xR) + funcspec::BesselIn(n + 1, xR));
    }
    return phi + 2 * sum;
}

namespace {

// What the boundary kind leaves for the flow formulas. alpha, beta and X stay 0 except for
// boundary 10 without leakage: there alpha is added to the logarithm ln(Rp / ro), beta is a
// drawdown added to so, and X carries a term whose square root must exist.
struct Reduced
{
    float Value = 0; // Rp or the leaky resistance
    double alpha = 0, beta = 0, X = 0;
};

// Only the inputs of the chosen boundary affect the value, so the others may hold anything that
// passes the validity rules. Bessel calls may throw EvaluationError, which both callers catch.
Reduced Reduce(const PitInputs& in)
{
    const float k = F(in.k), m = F(in.m), ro = F(in.ro), B = F(in.B), L = F(in.L), Lo = F(in.Lo),
                Lo1 = F(in.Lo1), a = F(in.a), t = F(in.t), Rc = F(in.Rc), Lc = F(in.Lc),
                R = F(in.R);
    const double d = std::sqrt(static_cast<double>(Lo1) * Lo1 + static_cast<double>(Lo) * Lo);
    Reduced out;
    if (in.aquifer == PitLeaky) {
        auto K0 = [](double x) { return funcspec::BesselK0(x); };
        const double b = B;
        double phi = 0;
        switch (in.boundary) {
        case 0:
            phi = K0(ro / b);
            break;
        case 1:
            phi = K0(ro / b) - K0(2.0 * Lo / b);
            break;
        case 2:
            phi = K0(ro / b) + K0(2.0 * Lo / b);
            break;
        case 3:
            phi = LeakyStripSeries11(L, Lo, B);
            break;
        case 4:
            phi = LeakyStripSeries22(L, Lo, B);
            break;
        case 5:
            phi = LeakyStripSeries12(L, Lo, B);
            break;
        // In cases 6 to 8 the pit has three images, at 2 Lo1, 2 Lo and, across the corner, 2 d.
        // The corner image carries the product of the other two signs: minus times minus gives
        // plus in case 6, and plus times minus gives minus in case 8.
        case 6:
            phi = K0(ro / b) - K0(2.0 * Lo1 / b) + K0(2 * d / b) - K0(2.0 * Lo / b);
            break;
        case 7:
            phi = K0(ro / b) + K0(2.0 * Lo1 / b) + K0(2 * d / b) + K0(2.0 * Lo / b);
            break;
        case 8:
            phi = K0(ro / b) + K0(2.0 * Lo1 / b) - K0(2 * d / b) - K0(2.0 * Lo / b);
            break;
        case 9:
            phi = LeakyCircleSeries1(ro, Lc, B, Rc);
            break;
        case 10:
            phi = LeakyCircleSeries2(ro, Lc, B, Rc);
            break;
        default:
            break;
        }
        // A resistance beyond the single-precision range would give an inflow of 0.
        out.Value = std::isfinite(F(phi)) ? F(phi) : 0;
        return out;
    }
    double rp = 0;
    const double at = static_cast<double>(a) * t;
    switch (in.boundary) {
    case 0:
        rp = R;
        break;
    case 1:
        rp = 2 * in.Lo;
        break;
    case 2:
        // With a = 1e5, t = 100 and Lo = 200, at is 1e7 and Rp is 2.25e7 / 400 = 56250 m.
        rp = 2.25 * at / (2.0 * Lo);
        break;
    case 3:
        rp = (2 / Pi) * L * std::sin(Pi * Lo / L);
        break;
    case 4:
        rp = StripSeries22(ro, a, t, L, Lo);
        break;
    case 5:
        // The validity rules keep Lo below L, so the angle stays under pi / 2 and the tangent is
        // finite and positive. The sine of case 3 relies on the same rule.
        rp = (4 / Pi) * L * std::tan(Pi * Lo / (2.0 * L));
        break;
    case 6:
        rp = 2.0 * Lo * Lo1 / d;
        break;
    case 7:
        rp = (2.25 * at) * (2.25 * at) / (8.0 * Lo1 * Lo * d);
        break;
    case 8:
        rp = 2.0 * Lo
            / std::sqrt(static_cast<double>(Lo) * Lo / (Lo1 * static_cast<double>(Lo1)) + 1);
        break;
    case 9:
        rp = Rc - static_cast<double>(Lc) / Rc;
        break;
    case 10: {
        const double rc = Rc, lc = Lc, r0 = ro;
        const double D = rc * rc * rc * rc + lc * lc * r0 * r0 - rc * rc * lc * lc;
        out.X = D;
        // Without a positive D the root does not exist; Rp = 0 then ends as "no inflow" in
        // PitInflow.
        rp = D > 0 ? rc * rc * rc / std::sqrt(D) : 0;
        rp = F(rp) * std::exp(0.75 - (r0 * r0 - lc * lc) * 0.5 / (rc * rc));
        // With the default inputs at = 1e7 and Rc = 1000, so alpha = 2e7 / 1e6 = 20 and beta = 10
        // * 1e7 / (1e6 * 30 pi), about 1.06 m.
        out.alpha = 2 * at / (rc * rc);
        out.beta = in.Qdop * at / (rc * rc * (k * Pi * m));
        break;
    }
    default:
        break;
    }
    out.Value = std::isfinite(F(rp)) ? F(rp) : 0;
    // An Rp equal to ro would make ln(Rp / ro) zero and a smaller one would make it negative. The
    // negated test catches both and leaves 0, the mark for no resistance.
    if (!(out.Value > ro))
        out.Value = 0;
    return out;
}

// A drawdown that takes the water in the pit below the aquifer's base: beyond the unconfined
// aquifer's saturated thickness m, beyond the head H of the confined-unconfined one. The
// formulas would go on with a negative depth of water. The pit drained to the base itself is a
// drawdown it can have.
bool WaterBelowTheBase(int aquifer, float so, float m, float H)
{
    return (aquifer == PitUnconfined && so > m) || (aquifer == PitConfinedUnconfined && so > H);
}

// X = (the largest inflow's share) - Q / c of the inverse forms: 0 gives the drawdown to the
// aquifer's base. Q is read back rounded from its box, so the largest inflow typed as shown may
// leave X a little below 0; within that rounding it is the largest inflow.
double AtMostTheLargestInflow(double X, double taken)
{
    // With m = 30 and Q / c read back as 900.0005, X is -0.0005, within the allowed 0.0009, and
    // becomes 0, so the drawdown is exactly m. A larger shortfall stays negative and PitInflow
    // rejects it.
    return X < 0 && -X <= PitReadBackTolerance * std::abs(taken) ? 0 : X;
}

bool PitInputsValid(const PitInputs& in, int flag)
{
    const PitShown shown = PitShownInputs(in.aquifer, in.boundary, in.rMode, in.radiusMode);
    const float k = F(in.k), m = F(in.m), ro = F(in.ro), H = F(in.H), B = F(in.B), a = F(in.a),
                t = F(in.t), r = F(in.r), L = F(in.L), Rc = F(in.Rc), s = F(in.s), Lo = F(in.Lo),
                Lo1 = F(in.Lo1), Lc = F(in.Lc), so = F(in.so), Q = F(in.Q), R = F(in.R);
    // Written as !(v > 0) so that NaN is refused along with zero and negative values.
    for (float v : { k, m, ro, H, B, a, t, r, L, Rc })
        if (!(v > 0))
            return false;
    for (double v : { static_cast<double>(s), in.e, in.Qdop, static_cast<double>(Lo),
             static_cast<double>(Lo1), static_cast<double>(Lc) })
        if (!(v >= 0))
            return false;
    if ((flag == 0 && !(so >= 0)) || (flag == 1 && !(Q >= 0)))
        return false;
    if (flag == 0 && WaterBelowTheBase(in.aquifer, so, m, H))
        return false;
    if (Rc <= Lc)
        return false;
    // R = ro passes here but still yields no inflow, because Reduce turns an Rp not above ro into
    // 0.
    if (shown.RList && (in.rMode == 0 || in.rMode == 3) && R < ro)
        return false;
    // The pit, centred Lc from the middle, may touch the circle but not cross it.
    if (shown.Circle && F(static_cast<double>(ro) + Lc) > Rc)
        return false;
    if (shown.Quadrant && F(2.0 * ro) > Lo1)
        return false;
    if (shown.L && L <= Lo)
        return false;
    // Equality passes: ro = 50 with Lo = 100 is accepted. The default ro = Lo = 100 is not, since
    // 200 > 100.
    if (shown.Lo && F(2.0 * ro) > Lo)
        return false;
    if (shown.ObservationWell && (r <= ro || so <= s))
        return false;
    if (shown.H && H < m)
        return false;
    if (shown.Eta && in.eta > 0.5)
        return false;
    if (shown.Param && F(in.P) <= 0)
        return false;
    return true;
}

} // namespace

bool SameReadBack(double a, double b)
{
    // 1234.567 and 1234.568 differ by 0.001, under the allowed 0.00123, and count as the same. The
    // <= lets two zeros match.
    return std::abs(a - b) <= PitReadBackTolerance * std::max(std::abs(a), std::abs(b));
}

float PitResistance(const PitInputs& in)
{
    try {
        return Reduce(in).Value;
    } catch (const EvaluationError&) {
        return 0;
    }
}

std::optional<double> PitInflow(const PitInputs& in, int flag)
{
    // A list without a selection arrives as -1 and stops here, before a switch could treat it as a
    // valid kind. radiusMode is not tested, since ro is already given as a number.
    if (in.boundary < 0 || in.boundary >= PitBoundaryKinds || in.rMode < 0 || in.aquifer < 0
        || in.aquifer > PitLeaky)
        return std::nullopt;
    if (!PitInputsValid(in, flag))
        return std::nullopt;
    Reduced red;
    try {
        red = Reduce(in);
    } catch (const EvaluationError&) {
        return std::nullopt;
    }
    if (!(red.Value > 0))
        return std::nullopt;
    const double k = F(in.k), m = F(in.m), ro = F(in.ro), H = F(in.H), so = F(in.so), Q = F(in.Q),
                 s = F(in.s), r = F(in.r);
    const double rp = red.Value, alpha = red.alpha, beta = red.beta;
    double X = red.X;
    const bool obs
        = PitShownInputs(in.aquifer, in.boundary, in.rMode, in.radiusMode).ObservationWell;
    double result = 0;
    switch (in.aquifer) {
    case PitConfined: {
        if (obs) {
            const double c = TwoPi * k * m / std::log(r / ro);
            result = flag == 0 ? c * (so - s) : Q / c + s;
        } else {
            // With the defaults R = 3000, ro = 100, k = 1 and m = 30, c = 188.5 / ln 30, about
            // 55.4, and so = 10 gives Q of about 554.
            const double c = TwoPi * k * m / (std::log(rp / ro) + alpha);
            result = flag == 0 ? c * (so + beta) : Q / c - beta;
        }
        break;
    }
    case PitUnconfined: {
        // Unlike the confined case, c holds no thickness, because the flow depends on differences
        // of squared water depths: so (2m - so) = m^2 - (m - so)^2.
        const double c = Pi * k / ((obs ? std::log(r / ro) : std::log(rp / ro) + alpha));
        if (flag == 0) {
            result = obs ? c * (so * (2 * m - so) - s * (2 * m - s))
                         : c * (so * (2 * m - so) + m * beta);
        } else {
            // X is the square of the water depth left in the pit. With m = 30 and Q / c = 500, X
            // is 400 and the drawdown is 30 - 20 = 10, the so that gives Q / c = 10 * 50 = 500 in
            // the other direction.
            X = AtMostTheLargestInflow(
                obs ? m * m - s * (2 * m - s) - Q / c : m * m - (Q / c - m * beta), Q / c);
            if (X >= 0)
                result = m - std::sqrt(X);
        }
        break;
    }
    case PitConfinedUnconfined: {
        const double c = Pi * k / ((obs ? std::log(r / ro) : std::log(rp / ro) + alpha));
        if (flag == 0) {
            // (2H - m) m belongs to the confined part of the flow and (H - so)^2 to the water
            // depth in the pit. At so = H - m both this and the confined formula give the same Q:
            // with H = 40, m = 30 and so = 10, 1500 - 900 = 600 times pi k equals 10 times 2 pi k
            // m.
            result = obs ? c * ((H - s) * (H - s) - (H - so) * (H - so))
                         : c * ((2 * H - m) * m - (H - so) * (H - so) + m * beta);
        } else {
            X = AtMostTheLargestInflow(
                obs ? (H - s) * (H - s) - Q / c : (2 * H - m) * m - (Q / c - m * beta), Q / c);
            if (X >= 0)
                result = H - std::sqrt(X);
        }
        break;
    }
    default: {
        // The leaky resistance takes the place of the whole logarithm, so neither alpha nor beta
        // enters.
        const double c = TwoPi * k * m / rp;
        result = flag == 0 ? c * so : Q / c;
        break;
    }
    }
    const float shown = F(result);
    // A negative X leaves result at 0 in the inverse branches, which would look like a real zero
    // drawdown; testing X here tells the two apart.
    if (!std::isfinite(shown) || shown < 0 || X < 0)
        return std::nullopt;
    // The input check covers so only when it is given, so a computed drawdown is held to the same
    // limit here.
    if (flag == 1 && WaterBelowTheBase(in.aquifer, shown, F(m), F(H)))
        return std::nullopt;
    return result;
}

double ElongationFactor(double eta)
{
    // The factor is 1.0007 at eta = 0 and about 1.174 at eta = 0.5, the largest ratio the validity
    // rules accept in radius mode 3.
    return -5.1183 * eta * eta * eta * eta + 7.1598 * eta * eta * eta - 3.8585 * eta * eta
        + 1.1255 * eta + 1.0007;
}

std::optional<float> PitRadius(int radiusMode, double P, double eta)
{
    const double p = F(P);
    double ro = 0;
    switch (radiusMode) {
    case 1:
        if (p < 0) // no pit has a negative area
            return std::nullopt;
        ro = std::sqrt(p / Pi);
        break;
    case 2:
        ro = p / TwoPi;
        break;
    case 3:
        // P is the pit's length here and p * eta its width. P = 100 with eta = 0.5 gives 150 *
        // 1.174 / 4, about 44 m.
        ro = (p + p * eta) * ElongationFactor(eta) / 4;
        break;
    default:
        return std::nullopt;
    }
    const float single = F(ro);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

InfiltrationResult InfiltrationRadius(double e, double k, double m, double ro, double so)
{
    InfiltrationResult out;
    if (e <= 0 || so < 0 || !(ro > 0)) // without a pit there is no radius either
        return out;
    const double X = so * (2 * m - so) * (k / e) - 0.5 * ro;
    // The negated test also stops a NaN, and an infinite X is refused because no candidate could
    // satisfy it.
    if (!(X >= 0) || !std::isfinite(X))
        return out;
    const double c = funcspec::Lg(F(ro));
    // Starting at 1.7 ro keeps the root below real: lg 1.7 is about 0.230, just above the 0.217
    // subtracted from it.
    const double R0 = 1.7 * ro;
    const double top = 0.66 * std::sqrt(X);
    // The candidate R0 + n is accepted when top / sqrt(lg R - lg ro - 0.217) < R. The left side
    // does not grow with R, so the first accepted candidate is found by halving.
    auto accepted = [&](long long n) {
        const double R = R0 + static_cast<double>(n);
        const double d = top / std::sqrt(funcspec::Lg(F(R)) - (c + 0.217)) - R;
        return d < 0;
    };
    // The halving assumes that its upper end is accepted, so this must be checked first; otherwise
    // the search would return the limit itself as if it were a solution.
    if (!accepted(MaxInfiltrationSteps)) {
        out.Bounded = false;
        return out;
    }
    long long lo = 0, hi = MaxInfiltrationSteps;
    // Throughout, hi is accepted and every candidate below lo is refused, so they meet at the
    // first accepted step after about 30 halvings. The defaults with so = 10 start at 170 and end
    // at Steps = 1336, R = 1506.
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (accepted(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    out.Steps = lo;
    out.R = R0 + static_cast<double>(lo);
    return out;
}

InvestigationStep InvestigationRadius(const PitInputs& in)
{
    InvestigationStep step;
    if (in.rMode < 0 || in.aquifer == PitLeaky)
        return step;
    step.Act = true;
    double R = 0;
    switch (in.rMode) {
    case 0:
        R = in.R;
        break;
    case 1: {
        // When no infiltration radius exists, R comes back as 0. It is still written, but the last
        // test of this method then withholds the inflow.
        const InfiltrationResult inf = InfiltrationRadius(in.e, in.k, in.m, in.ro, in.so);
        if (!inf.Bounded) {
            step.R = std::nullopt;
            return step;
        }
        R = inf.R;
        break;
    }
    case 2: {
        const double at = in.a * Pi * in.t;
        if (at < 0) { // no radius for a negative time or diffusivity
            step.WriteR = false;
            return step;
        }
        // The default a = 1e5 and t = 100 give 100 + sqrt(pi * 1e7), about 5705 m.
        R = in.ro + std::sqrt(at);
        break;
    }
    case 3: {
        const double so = F(in.so), s = F(in.s), m = F(in.m), H = F(in.H);
        // f and g are the drawdown measures at the pit wall and at the observation well, in the
        // form that falls linearly with lg of the distance for the given aquifer. R is where that
        // line reaches zero.
        double f = so, g = s;
        if (in.aquifer == PitUnconfined) {
            f = so * (2 * m - so);
            g = s * (2 * m - s);
        } else if (in.aquifer == PitConfinedUnconfined) {
            f = (2 * H - m) * m - (H - so) * (H - so);
            g = (2 * H - m) * m - (H - s) * (H - s);
        }
        // Equal values would divide by zero below, and a smaller f would mean a drawdown that does
        // not fall away from the pit.
        if (!(f > g)) {
            step.Act = false;
            return step;
        }
        // With so = 10 at ro = 100 and s = 1 at r = 150 in a confined aquifer, the exponent is
        // (21.76 - 2) / 9, about 2.196, and R is about 157 m.
        const double exponent = (f * funcspec::Lg(F(in.r)) - g * funcspec::Lg(F(in.ro))) / (f - g);
        R = std::pow(10.0, exponent);
        if (!std::isfinite(F(R))) { // beyond any radius the boxes can show
            step.R = std::nullopt;
            return step;
        }
        break;
    }
    default:
        step.Act = false;
        return step;
    }
    step.R = F(R);
    // r must lie inside R in all modes, not only with an observation well.
    step.ComputeInflow = R > 0 && in.r < R;
    return step;
}

std::string PitSettingsText(const PitSettings& settings)
{
    // The indexes below follow the order listed at PitSettings::Boxes; changing either side alone
    // would put values into the wrong places of the file.
    const auto& b = settings.Boxes;
    auto line = [&](std::initializer_list<size_t> items) {
        std::string text;
        for (size_t i : items) {
            if (!text.empty())
                text += ' ';
            text += SettingsItemText(b[i]);
        }
        return text + "\r\n";
    };
    std::string text = line({ 0, 1, 2 }) + line({ 3, 4 }) + line({ 5, 6, 7 }) + line({ 8, 9, 10 })
        + line({ 11, 12 }) + line({ 13, 14 }) + line({ 15, 16, 17 });
    // The memos run together, each behind its own sign place; a negative one gets a blank so
    // that it stays apart from the memo before it.
    for (size_t i : { 18, 19, 20 }) {
        if (b[i] < 0)
            text += ' ';
        text += SettingsItemText(b[i]);
    }
    text += ' ' + SettingsItemText(b[21]) + "\r\n";
    text += line({ 22, 23 });
    // An index of 2 is written as " 2 " and a missing selection as "-1 ", so the sign place stays
    // one character wide.
    for (int index : settings.Lists)
        text += (index < 0 ? "-" + std::to_string(-index) : " " + std::to_string(index)) + ' ';
    return text + "\r\n";
}

} // namespace quelmora::quick
