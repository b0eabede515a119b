// Tests not run at a prescribed rate. "Constant head": a well held at a constant drawdown
// (Jacob & Lohman 1952; Hantush 1964 for the leaky aquifer; a radially composite aquifer around
// the well), giving the drawdown as a fraction of the drawdown held in the well. "Slug test":
// the head after an instantaneous change of the water level (Cooper, Bredehoeft & Papadopulos
// 1967; Papadopulos & Cooper 1967; a skin zone around the well), as a fraction of that change.
//
// Accuracy: the constant-head well in a homogeneous aquifer (variant 0), in a leaky one
// (variant 2) and with a zone around it (variants 4 beyond the zone and 5 inside it) is held
// within 1E-7 of the held drawdown by the quadrature, and agrees with the Laplace-domain
// solutions inverted at high precision within 1E-7 (tools/refvalues/constant_head_table.py:
// r / rw 1.05 to 1000, a t / rw^2 1E-4 to 1E10, rw / B 1E-2 and 1E-4; zones tighter than, equal
// to and more open than the aquifer; the test allows 1E-6). Variants 1, 3 and 6 are closed
// forms of their own approximations, not of these solutions: late in the test (a t / rw^2 above
// 1E4) they lie within 0.022 of sw of the inverted ones, early up to 0.2.
// The slug test with a skin zone agrees with the two-zone solution inverted at high precision
// (tools/refvalues/slug_skin_table.py: skins 5 times tighter and more open than the aquifer, an
// equal one, which is the Cooper function, and a tight one with less storage; and the grid of
// skins from 1E-3 to 1E6 times the aquifer's conductivity with storativities from 1E-12 to
// 1E-2) to 2E-7 relative.
// Testing: consthead_test against those tables, a zone of negative thickness refused by name, a
// point on the other side of R1 than its variant's refused with both, a missed tolerance an
// invalid point; leakyschemes_test for the slug test against its tables and
// the identities between variants.
// Implementation: the constant-head kernels of variants 0, 4 and 5 go as 1 / (x ln^2 x) at 0,
// whose integral from 0 to d is about 1 / |ln d|: no quadrature from 0 reaches it in double
// precision, so it is taken in closed form below d = 1E-6 of the kernel's smallest length
// scale, the rest in ln x up to where the Bessel functions begin to oscillate and in x beyond,
// to where the damping exp(-u x^2) has fallen below exp(-40) (ConstantHeadIntegral). The leaky
// kernel of variant 2 is regular at 0 but goes so between rw / B and the oscillations; it is
// integrated the same way, its part below 1E-6 rw / B left out. The slug
// test with a skin zone integrates over the skin zone's wavenumber x from 0 to where the damping
// exp(-X x^2), X = m k(skin) t / S(skin), falls below exp(-40): the range follows the kernel
// wherever the skin puts its mass (a very open skin, or one that stores almost nothing, puts it
// far below 1 per metre). In both the tolerance is absolute on the value; a quadrature that
// misses it within its budget is an evaluation failure, never a value.

#include "checked.h"
#include "core/text/numbertext.h"
#include "evalerror.h"
#include "func2.h"
#include "funcspec.h"
#include "integral.h"
#include "schemefamilies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace quelmora::schema {

namespace {

using integral::IntegrandContext;
using integral::IntegrandId;
constexpr double Pi = funcspec::Pi;

// The drawdown ratio of the constant-head well is held within this of its value: the integral's
// tolerance is this divided by the factor that turns the integral into the ratio.
constexpr double HeadTolerance = 1e-7;
// The damping exp(-u x^2) of the constant-head kernels falls below exp(-40) beyond
// x = sqrt(40 / u); the kernels fall as 1 / x or faster there.
constexpr double HeadDamping = 40.0;
// The near part in closed form reaches out to NearReach times the smallest of the kernel's
// length scales, where the neglected terms (of order x^2 ln x) are far below the tolerance.
constexpr double NearReach = 1e-6;
// Budgets of intervals: the range in ln x is smooth; the range in x holds up to b / 2 pi
// oscillations per unit of x (b the largest Bessel argument per unit), up to the damping's
// reach, which at the earliest times and the farthest wells needs some thousands of intervals.
constexpr int32_t HeadLogBudget = 1000;
constexpr int32_t HeadBudget = 20000;
// Over the thousands of oscillations that the damping leaves at early times far from the well,
// the summed |Gauss - Kronrod| estimates understate the error (at 1E-7 the value at r / rw 200,
// a t / rw^2 1E-3 stood 2E-6 off): they are driven below a hundredth of the tolerance.
constexpr double EstimateMargin = 100.0;

// A constant-head kernel near x = 0: w / (x (1 + (2 / pi)^2 (ln x + k)^2)).
struct NearZero
{
    double weight;
    double shift;
};
// The kernel's length scales: `stiffness` multiplies the terms neglected near 0 (1 for a
// homogeneous aquifer), `frequency` the largest Bessel argument per unit of x, `inner` the
// inverse of a scale below which the kernel changes its form (the leaky one at rw / B).
struct KernelScales
{
    double stiffness;
    double frequency;
    double inner = 0.0;
};

// The integral from 0 to infinity of the kernel of context (p1 the damping u of exp(-u x^2)).
// A kernel that goes as 1 / (x ln^2 x) at 0 has an integral from 0 to d of about
// w pi / (2 |ln d|), which no quadrature from 0 reaches in double precision: it is taken in
// closed form, w (pi / 2) (pi / 2 + arctan((2 / pi) (ln d + k))), from a d so small that the
// terms the form neglects (J0 -> 1, J1 -> x / 2, Y0 -> (2 / pi) (ln(x / 2) + gamma),
// Y1 -> -2 / (pi x), exp(-u x^2) -> 1) are far below the tolerance. The rest is integrated in
// ln x up to where the Bessel functions begin to oscillate, and in x beyond, to where the
// damping has taken the kernel. A quadrature that misses its tolerance is an EvaluationError.
double ConstantHeadIntegral(
    const IntegrandContext& context, NearZero near, KernelScales scales, double tolerance)
{
    const double u = context.p(1);
    if (!(u > 0.0))
        throw EvaluationError("Constant head: the time must be positive");
    const double upper = std::sqrt(HeadDamping / u);
    const double d = NearReach / std::max({ scales.frequency, std::sqrt(u), scales.inner, 1.0 })
        / scales.stiffness;
    const double v = (2.0 / Pi) * (std::log(d) + near.shift);
    if (!(v < 0.0))
        throw EvaluationError("Constant head: the kernel is beyond its form near 0");
    const double nearPart = near.weight * (Pi / 2.0) * std::atan(-1.0 / v);
    const double bend = std::min(upper, 1.0 / scales.frequency);
    double logPart = 0.0;
    double rest = 0.0;
    int32_t count = 0;
    const auto missed = [] {
        return EvaluationError("Constant head: the quadrature misses its tolerance",
            "Откачка с постоянным понижением: интеграл не достигает заданной точности");
    };
    if (!integral::GaussKronrodAdaptiveLog(
            context, d, bend, tolerance / (2.0 * EstimateMargin), HeadLogBudget, logPart, count))
        throw missed();
    if (upper > bend
        && !integral::GaussKronrodAdaptive(
            context, bend, upper, tolerance / (2.0 * EstimateMargin), HeadBudget, rest, count))
        throw missed();
    return Checked(nearPart + logPart + rest, "Constant head");
}

// Half the spacing of single-precision values at x: a typed decimal read into a single lies
// within this of the decimal.
double HalfSpacing(float x)
{
    const float a = std::fabs(x);
    return 0.5
        * (static_cast<double>(std::nextafter(a, std::numeric_limits<float>::infinity())) - a);
}

// Whether the well at r lies at the zone's edge R1 = rw + m(skin) as the three were typed: each
// value as read stands within half its spacing of its decimal, so a well typed at rw + m(skin)
// may come out a few units of the last place to either side of the sum of the values as read
// (0.1 + 0.02 against 0.12). Closer than that, the values read cannot tell the two apart.
bool AtZoneEdge(float r, float rw, float skin)
{
    const double apart = std::fabs(static_cast<double>(r) - (static_cast<double>(rw) + skin));
    return apart <= HalfSpacing(r) + HalfSpacing(rw) + HalfSpacing(skin);
}

// Variant 4 is the drawdown in the formation, at r >= R1 = rw + m(skin), variant 5 that in the
// zone around the well, at r <= R1: on the other side the formula of either has no meaning (a
// value of 1.3 sw inside the zone, or 0 beyond it), so a point there is refused, with the side
// the variant needs and where the point lies. A well typed at R1 lies on both sides.
void CheckZoneSide(int variant, float r, float rw, float skin, float R1)
{
    const bool formation = variant == 4;
    if (formation ? r >= R1 : r <= R1)
        return;
    if (AtZoneEdge(r, rw, skin))
        return;
    const std::string zone = text::GeneralNumberText(R1);
    const std::string at = text::GeneralNumberText(r);
    if (formation)
        throw EvaluationError("Constant head: variant 4 gives the drawdown in the formation zone, "
                              "r >= R1 = rw + m(skin) = "
                + zone + " m; the well lies at r = " + at + " m, inside the well zone",
            "Откачка с постоянным понижением: вариант 4 дает понижение в основной зоне пласта, "
            "r >= R1 = rw + m(skin) = "
                + zone + " м; скважина находится на расстоянии r = " + at
                + " м, в прискважинной зоне");
    throw EvaluationError("Constant head: variant 5 gives the drawdown in the well zone, "
                          "r <= R1 = rw + m(skin) = "
            + zone + " m; the well lies at r = " + at + " m, beyond that zone",
        "Откачка с постоянным понижением: вариант 5 дает понижение в прискважинной зоне, "
        "r <= R1 = rw + m(skin) = "
            + zone + " м; скважина находится на расстоянии r = " + at + " м, за ее пределами");
}

bool ConstantHead(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const TestData& test = session.Test;
    const AquiferParams& p = session.Params;
    const double rw1 = test.WellRadii(1);
    if (rw1 == 0.0)
        return false;
    const double r = e.EvalDistance;
    if (!(r > rw1)) {
        e.EvalResult = 1.0;
        return true;
    }
    const double x = call.X;
    const double B = p.LeakageFactor;
    IntegrandContext context(session);
    switch (call.scheme.variant) {
    case 0: {
        const float u = CheckedSingle(x / (rw1 * rw1), "Constant head");
        const float b = CheckedSingle(r / rw1, "Constant head");
        context.IntegrandParams = { u, b, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        context.Integrand = IntegrandId::Aub;
        // Near 0, A = (2 / pi) ln b / (x (1 + (2 / pi)^2 (ln(x / 2) + gamma)^2)).
        const double bb = b;
        const NearZero near { (2.0 / Pi) * std::log(bb), funcspec::EulerGamma - std::log(2.0) };
        const double i
            = ConstantHeadIntegral(context, near, { 1.0, bb }, (Pi / 2.0) * HeadTolerance);
        e.EvalResult = 1.0 - (2.0 / Pi) * i;
        return true;
    }
    case 1: {
        const double q = Checked(std::sqrt(1.0 / (2.0 * x)), "Constant head");
        const double dw = funcspec::BesselK0(rw1 * q);
        if (dw == 0.0)
            return false;
        e.EvalResult = funcspec::BesselK0(r * q) / dw;
        return true;
    }
    case 2: {
        const float u = CheckedSingle(x / (rw1 * rw1), "Constant head");
        const float b = CheckedSingle(r / rw1, "Constant head");
        const float b2 = CheckedSingle(rw1 / B, "Constant head");
        context.IntegrandParams = { u, b, b2, 0.0f, 0.0f, 0.0f, 0.0f };
        context.Integrand = IntegrandId::Zubb2;
        const double bb = b;
        const double bb2 = b2;
        // The kernel is regular at 0: below rw / B it goes as x / b2^2 times that of variant 0,
        // so that its integral from 0 to d <= 1E-6 b2 is below 1E-12 ln b and is left out; above,
        // up to where the Bessel functions oscillate, as 1 / (x ln^2 x), which the quadrature in
        // ln x takes. The damping exp(-u x^2) reaches beyond x = 100 before a t / rw^2 = 0.004.
        const double i = ConstantHeadIntegral(context, { 0.0, 0.0 },
            { 1.0, bb, bb2 > 0.0 ? 1.0 / bb2 : 0.0 }, (Pi / 2.0) * HeadTolerance);
        e.EvalResult = Checked(funcspec::BesselK0(bb * bb2) / funcspec::BesselK0(bb2)
                + (2.0 / Pi) * std::exp(-static_cast<double>(u) * bb2 * bb2) * i,
            "Constant head");
        return true;
    }
    case 3: {
        const double q = CheckedSingle(std::sqrt(1.0 / (B * B) + 1.0 / (2.0 * x)), "Constant head");
        const double dw = funcspec::BesselK0(q * rw1);
        if (dw == 0.0)
            return false;
        e.EvalResult = funcspec::BesselK0(q * r) / dw;
        return true;
    }
    case 4:
    case 5: {
        const float R1 = CheckedSingle(rw1 + p.SkinThickness, "Constant head");
        const float rr = static_cast<float>(e.EvalDistance);
        CheckZoneSide(call.scheme.variant, rr, test.WellRadii(1), p.SkinThickness, R1);
        const double c = Checked(
            std::sqrt(static_cast<double>(p.Diffusivity2) / p.Diffusivity), "Constant head");
        const float rwI = test.WellRadii(e.EvalPumpWell);
        const float p5 = CheckedSingle(R1 * c, "Constant head");
        const float p6 = CheckedSingle(
            static_cast<double>(p.Transmissivity) / p.Transmissivity2 * c, "Constant head");
        const float X = call.X;
        context.IntegrandParams = { X, rr, R1, rwI, p5, p6, 0.0f };
        context.Integrand = IntegrandId::HConstRadialHetero;
        // Near 0 (the zone's Bessel functions at R1 x, rw x and, in variant 5, r x; the
        // aquifer's at c R1 x and, in variant 4, c r x) the kernel goes as
        // w / (x (1 + (2 / pi)^2 (ln x + k)^2)) with k = ln(c R1 / 2) + gamma - t ln(R1 / rw),
        // t = (T / T2) (the ratio of the zone's drawdown gradient to the aquifer's at R1):
        // variant 4: w = R1 (ln(r / R1) + t ln(R1 / rw)); variant 5: w = -(2 / pi) t ln(r / rw).
        const double d2 = rr;
        const double d3 = R1;
        const double d4 = rwI;
        const double d5 = p5;
        const double tr = static_cast<double>(p6) * d3 / d5;
        const double lnZone = std::log(d3 / d4);
        const double k = std::log(d5 / 2.0) + funcspec::EulerGamma - tr * lnZone;
        const bool outside = call.scheme.variant == 4;
        const double weight = outside ? d3 * (std::log(d2 / d3) + tr * lnZone)
                                      : -(2.0 / Pi) * tr * std::log(d2 / d4);
        const double valueFactor = outside ? 4.0 / (d3 * Pi * Pi) : 2.0 / Pi;
        const double sum = ConstantHeadIntegral(context, { weight, k },
            { std::max(1.0, tr * (1.0 + lnZone)), std::max({ d3, d5, d2, d5 * d2 / d3 }) },
            HeadTolerance / valueFactor);
        if (call.scheme.variant == 4)
            e.EvalResult = std::max(0.0, 1.0 - 4.0 * sum / (R1 * Pi * Pi));
        else
            e.EvalResult = std::max(0.0, 1.0 + (2.0 / Pi) * sum);
        return true;
    }
    case 6: {
        const double rwI = test.WellRadii(e.EvalPumpWell);
        const double dw
            = funcspec::WellFunction(CheckedSingle(rwI * rwI / (4.0 * x), "Constant head"));
        if (dw == 0.0)
            return false;
        e.EvalResult
            = funcspec::WellFunction(CheckedSingle(r * r / (4.0 * x), "Constant head")) / dw;
        return true;
    }
    default:
        return false;
    }
}

// The slug test with a skin zone: the damping exp(-X x^2) of its kernel falls below exp(-40)
// beyond x = sqrt(40 / X), so the integral runs from 0 to there, wherever the time and the
// skin put that (at X = 0, which has no damping, to 10 per metre).
constexpr double SlugSkinDamping = 40.0;
constexpr double SlugSkinUpper = 10.0;
// The absolute tolerance of the value H / H0 (of the integral when its factor is below 1).
constexpr double SlugSkinTolerance = 1e-7;
// Every skin of the reference grid meets the tolerance within 100 intervals; the rest of the
// budget serves skins beyond it.
constexpr int32_t SlugSkinBudget = 1000;

double SlugSkinIntegral(const IntegrandContext& context, float X, double tolerance)
{
    const double upper = X > 0.0f ? std::sqrt(SlugSkinDamping / X) : SlugSkinUpper;
    double result = 0.0;
    int32_t count = 0;
    if (!integral::GaussKronrodAdaptive(
            context, 0.0, upper, tolerance, SlugSkinBudget, result, count))
        throw EvaluationError("Slug test: the quadrature misses its tolerance");
    return result;
}

bool SlugTest(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double rc = p.CasingRadius;
    const double x = call.X;
    switch (call.scheme.variant) {
    case 0:
    case 1: {
        const double ratio = r / rc;
        const float alpha = CheckedSingle(ratio * ratio * p.Storativity, "Slug test");
        if (call.scheme.variant == 0)
            e.EvalResult
                = func2::CooperSlug(session, CheckedSingle(x / (rc * rc), "Slug test"), alpha);
        else
            e.EvalResult
                = func2::BigWellInWell(session, CheckedSingle(r * r / x, "Slug test"), alpha);
        return true;
    }
    case 2: {
        const double rw1 = session.Test.WellRadii(1);
        const float R1 = CheckedSingle(rw1 + p.SkinThickness, "Slug test");
        const double sRatio
            = Checked(static_cast<double>(p.Storativity) / p.SkinStorage, "Slug test");
        const double factor = 2.0 * sRatio * rw1 / Pi;
        // The integration variable is the wavenumber of the skin zone; the aquifer's is that
        // times sqrt(skin diffusivity / aquifer diffusivity) = 1 / EvalAux1, so the kernel takes
        // the outer zone's argument at the skin's edge as R1 / EvalAux1.
        IntegrandContext context(session);
        context.IntegrandParams
            = { call.X, CheckedSingle((rw1 / rc) * (rw1 / rc) * p.Storativity, "Slug test"), R1,
                  static_cast<float>(rw1), CheckedSingle(R1 / e.EvalAux1, "Slug test"),
                  CheckedSingle(e.EvalAux2, "Slug test"), CheckedSingle(sRatio, "Slug test") };
        context.Integrand = IntegrandId::SlugSkin;
        const double i
            = SlugSkinIntegral(context, call.X, SlugSkinTolerance / std::max(1.0, factor));
        e.EvalResult = Checked(factor * std::max(i, 0.0), "Slug test");
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool ConstantHeadSlugSolution(Session& session, const SchemeCall& call)
{
    if (call.scheme.family == SchemeFamily::ConstantHead)
        return ConstantHead(session, call);
    if (call.scheme.family == SchemeFamily::SlugTest)
        return SlugTest(session, call);
    return false;
}

} // namespace quelmora::schema
