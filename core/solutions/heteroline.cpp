// Lateral heterogeneity: two zones of different transmissivity and diffusivity meeting along a
// straight line (an image well weighted by the contrast of the zones, with a transition term), a
// radially composite zone around the well, and an aquifer cut by a river whose bed resists flow
// (Hantush 1965; Zlotnik et al. 1999 for a stream of limited width and depth). The distances of
// the wells to the line or river are the boundary distances of the test.

#include "checked.h"
#include "func.h"
#include "funcspec.h"
#include "images.h"
#include "integral.h"
#include "schemefamilies.h"

#include <cmath>

namespace quelmora::schema {

namespace {

using funcspec::Pi;
using funcspec::WellFunction;
using integral::IntegrandId;

// Exponent arguments beyond this make the transition term of "HeteroLine" meaningless: the
// value is then 0.
constexpr float LargestExponent = 700.0f;

// Values of W and exp below this count as underflowed in the image weights of "HeteroLine".
constexpr double Underflow = 1e-30;
// Same threshold in single precision, for the ratios g and h, which are held as floats.
constexpr float UnderflowSingle = 1e-30f;

float Single(double value) { return CheckedSingle(value, "HeteroLine"); }

// The transition term (exp(-v) - ds sqrt(pi / X) exp(-q / X) erfc(ds / sqrt X)) k, rounded.
float Transition(double v, double ds, double q, float X, double k)
{
    const double x = X;
    // Erfc takes a single, so the quotient is narrowed here, while the rest of the term stays in
    // double until the final rounding.
    const double erfc = funcspec::Erfc(Single(ds / std::sqrt(x)));
    // A negative q turns exp(-q / x) into a growing exponential. Callers therefore compare -q / X
    // with LargestExponent first; exp(700) is about 1e304 and still fits a double.
    return Single((std::exp(-v) - ds * std::sqrt(Pi / x) * std::exp(-q / x) * erfc) * k);
}

// Reads the pumping well, distance and, for variants 0 and 1, EvalAux1 from session.Eval, so these
// must be set before the call. A true return means EvalResult was written, possibly as 0; false
// means the variant is unknown and EvalResult is untouched.
bool HeteroLine(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const int i = e.EvalPumpWell;
    const double r = e.EvalDistance;
    const double x = call.X;
    const double T = p.Transmissivity;
    const double T2 = p.Transmissivity2;
    const double a = p.Diffusivity;
    const double a2 = p.Diffusivity2;
    const int variant = call.scheme.variant;

    // Variants 4 and 5 evaluate the same integral and differ only in the closing factor: 8 / (rw1
    // R1 pi^2) against 4 / (rw1 pi), both times T / T2.
    if (variant == 4 || variant == 5) {
        // A composite zone of radius R1 around the well.
        const double rw1 = test.WellRadii(1);
        // The zone's outer radius is the radius of well 1 plus the skin thickness: 0.1 and 0.4
        // give R1 = 0.5.
        const float R1 = test.WellRadii(1) + p.SkinThickness;
        const double c = std::sqrt(a2 / a);
        integral::IntegrandContext context(session);
        double value = integral::Integrate7(context, 0.0, 10000.0, 100, 1e-7, call.X,
            e.EvalDistance, R1, test.WellRadii(1), Single(R1 * c), Single((T / T2) * c), 0.0f,
            IntegrandId::RadialHetero);
        if (value < 0.0)
            value = 0.0;
        if (variant == 4)
            e.EvalResult = Checked(value * 8.0 * (T / T2) / (rw1 * R1 * (Pi * Pi)), "HeteroLine");
        else
            e.EvalResult = Checked(value * 4.0 * (T / T2) / (rw1 * Pi), "HeteroLine");
        return true;
    }
    // Past this check only variants 0 to 3 remain, which is why the default branch of the switch
    // can stand for 2 and 3.
    if (variant < 0 || variant > 3)
        return false;

    const double dPump = test.PumpBoundDist(i);
    const float ds = test.ObsBoundDist(call.o) + test.PumpBoundDist(i);
    const float dd = test.PumpBoundDist(i) - test.ObsBoundDist(call.o);
    const float u = Single(r * r / x);
    const double image = ImageDistance(session, i, call.o);
    const float uImage = Single(image * image / x);
    // Variants 0 and 2 take the difference of the boundary distances, 1 and 3 their sum. By
    // Pythagoras q is then the squared offset parallel to the line: distances 30 and 10 with r =
    // 25 give dd = 20 and q = 625 - 400 = 225, an offset of 15.
    const double along = variant == 0 || variant == 2 ? dd : ds;
    const float q = Single(r * r - along * along);

    switch (variant) {
    case 0: {
        if (Single(-q / x) > LargestExponent) {
            e.EvalResult = 0.0;
            return true;
        }
        const float h = Transition(uImage, ds, q, call.X, e.EvalAux1);
        // The image weight vanishes for equal transmissivities and tends to -1 as T2 grows; T =
        // 300 and T2 = 100 give 200 / 400 = 0.5.
        e.EvalResult = Checked(
            WellFunction(u) + ((T - T2) / (T + T2)) * WellFunction(uImage) - h, "HeteroLine");
        return true;
    }
    case 1: {
        // Rescales to the second diffusivity: un equals r^2 / xPrime. With a = 4, a2 = 2, x = 100
        // and r = 10, u = 1 becomes un = 2 and xPrime is 50.
        const float un = Single(a * u / a2);
        const float xPrime = Single(a2 * x / a);
        if (Single(-q / static_cast<double>(xPrime)) > LargestExponent) {
            e.EvalResult = 0.0;
            return true;
        }
        const float h = Transition(un, ds, q, xPrime, e.EvalAux1);
        e.EvalResult = Checked((2.0 * T2 / (T2 + T)) * WellFunction(un) - h, "HeteroLine");
        return true;
    }
    default: {
        // Variants 2 and 3: image weights from the well functions at the line.
        const float w = Single((dPump * dPump + q) / x);
        const float ar = Single(a / a2);
        // Written as a negation so that a NaN is caught together with zero and negative values.
        if (!(w > 0.0f)) {
            e.EvalResult = 0.0;
            return true;
        }
        const double A = WellFunction(Single(static_cast<double>(ar) * w));
        // A is the divisor of g, so an underflowed value has to leave before the division; ex is
        // tested below for the same reason, as the divisor of h.
        if (A < Underflow) {
            e.EvalResult = 0.0;
            return true;
        }
        const float g = Single(WellFunction(w) / A);
        const double ex = std::exp(-static_cast<double>(w) * ar);
        if (ex < Underflow) {
            e.EvalResult = 0.0;
            return true;
        }
        const float h = Single(std::exp(-static_cast<double>(w)) / ex);
        // With both ratios negligible the weights below would approach 0 / 0. Variant 2 then keeps
        // just the direct term W(u), and variant 3 gives 0.
        const bool negligible = h <= UnderflowSingle && g <= UnderflowSingle;
        const double hd = h;
        const double gd = g;
        // For equal diffusivities ar = 1, so g = h = 1 and the weights reduce to (T - T2) / (T +
        // T2) for variant 2 and 2 T2 / (T + T2) for variant 3, the same as in variants 0 and 1.
        if (variant == 2)
            e.EvalResult = negligible
                ? WellFunction(u)
                : Checked(WellFunction(u)
                        + ((hd * T - T2 * gd) / (hd * T + T2 * gd)) * WellFunction(uImage),
                    "HeteroLine");
        else
            e.EvalResult = negligible ? 0.0
                                      : Checked((2.0 * gd * hd * T2 / (hd * T + T2 * gd))
                                              * WellFunction(Single(static_cast<double>(ar) * u)),
                                          "HeteroLine");
        return true;
    }
    }
}

// Follows the same contract as HeteroLine: true with EvalResult written, or false for an unknown
// variant.
bool River(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const int i = e.EvalPumpWell;
    const double r = e.EvalDistance;
    const double x = call.X;
    const double m = test.Thickness;
    const float dObs = test.ObsBoundDist(call.o);
    const float dPump = test.PumpBoundDist(i);
    // The sum and difference are rounded to single first and then widened, so later products run
    // in double on the rounded distances.
    const double ds = static_cast<float>(dObs + dPump);
    const double dd = static_cast<float>(dPump - dObs);
    const auto theis
        = [&](double rho) { return WellFunction(CheckedSingle(rho * rho / x, "River")); };

    switch (call.scheme.variant) {
    case 0: {
        const double image = func::RiverImageDistance(session, i, call.o);
        e.EvalResult = theis(r) - theis(image);
        return true;
    }
    case -1: {
        // This is the large-x limit of variant 0: for small u, W(u) is about -gamma - ln u, so x
        // cancels from the difference and 2 ln(image / r) remains. An image at 100 and r = 10 give
        // about 4.605.
        const double image = func::RiverImageDistance(session, i, call.o);
        e.EvalResult = Checked(2.0 * std::log(image / r), "River");
        return true;
    }
    case 1: {
        const double image = ImageDistance(session, i, call.o);
        e.EvalResult = theis(r) - theis(image);
        const float u2 = CheckedSingle(ds * ds / x, "River");
        const float b2 = CheckedSingle(ds / p.LeakageFactor, "River");
        float q = CheckedSingle(r * r - dd * dd, "River");
        // Rounding can leave r^2 slightly below dd^2; without the clamp the square root for p3
        // would be NaN.
        if (q < 0.0f)
            q = 0.0f;
        // With both distances zero ds is zero too, and it is the divisor of p3, so the integral
        // has to be skipped.
        if (dPump == 0.0f && dObs == 0.0f)
            return true;
        const float p3 = CheckedSingle(std::sqrt(static_cast<double>(q)) / ds, "River");
        integral::IntegrandContext context(session);
        // The range 1 to 10000 is integrated in two pieces that meet at 10, with EvalResult
        // serving as the running sum. Both calls must keep the same parameters and the shared
        // limit.
        e.EvalResult = e.EvalResult
            + 2.0
                * integral::Integrate4(
                    context, 1.0, 10.0, 100, 1e-7, u2, b2, p3, 0.0f, IntegrandId::JStar);
        e.EvalResult = e.EvalResult
            + 2.0
                * integral::Integrate4(
                    context, 10.0, 10000.0, 100, 1e-7, u2, b2, p3, 0.0f, IntegrandId::JStar);
        e.EvalResult = Checked(2.0 * e.EvalResult, "River");
        return true;
    }
    case 2:
    case 3: {
        const double y = session.Flags.ObservationZone == 0
            ? DistanceAlongBoundary(session, i, call.o)
            : DistanceAlongBoundaryAlt(session, i, call.o);
        const float bed = CheckedSingle(2.0 * p.LeakageFactor * m / p.ExtraParam, "River");
        const float y2 = CheckedSingle(y * y, "River");
        integral::IntegrandContext context(session);
        double value = 0.0;
        // Both variants subtract a river integral from the drawdown term without the river.
        // Variant 2 uses the Theis term and passes 0 in the leakage slot; variant 3 uses a
        // leaky-well integral, passes LeakageFactor2 and extends the river integral to 1000.
        if (call.scheme.variant == 2) {
            const double in = integral::Integrate5(context, 0.0, 100.0, 100, 1e-7, call.X, 0.0f,
                static_cast<float>(ds), bed, y2, "RiverZlotnik");
            value = Checked((theis(r) - in) / m, "River");
        } else {
            const double in = integral::Integrate5(context, 0.0, 1000.0, 100, 1e-7, call.X,
                p.LeakageFactor2, static_cast<float>(ds), bed, y2, "RiverZlotnik+Leaky");
            // The leaky term runs to 100 only.
            const float u = CheckedSingle(r * r / x, "River");
            const double j = integral::Integrate4(context, u, 100.0, 100, 1e-7, u,
                CheckedSingle(r / p.LeakageFactor2, "River"), 0.0f, 0.0f, IntegrandId::WellUB);
            value = Checked((j - in) / m, "River");
        }
        // The difference of two nearly equal terms can come out slightly negative, so it is
        // floored at 0.
        e.EvalResult = value < 0.0 ? 0.0 : value;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Dispatches on the scheme family and passes the handler's answer through; false tells the caller
// that neither the family nor the variant was handled here.
bool HeteroRiverSolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::HeteroLine:
        return HeteroLine(session, call);
    case SchemeFamily::River:
        return River(session, call);
    default:
        return false;
    }
}

} // namespace quelmora::schema
