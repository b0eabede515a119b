// Three special geometries: a fractured aquifer, as a double-porosity medium in the Laplace
// domain or as a single vertical (Gringarten & Witherspoon 1972) or horizontal (Gringarten &
// Ramey 1974) fracture; an aquifer whose base or top slopes, replaced by a leaky aquifer of the
// equivalent leakage length (Hantush 1962); and a horizontal or inclined well, in the Laplace
// domain or by a quadrature over time of the line-source kernel (Daviau et al. 1988).

#include "checked.h"
#include "dualporosity.h"
#include "evalerror.h"
#include "funcspec.h"
#include "horwell.h"
#include "integral.h"
#include "schemefamilies.h"

#include <cmath>

namespace quelmora::schema {

namespace {

using funcspec::Pi;
using integral::IntegrandId;

// 2 pi as the vertical-fracture closed form holds it.
constexpr double TwoPiConstant = 6.28318530717958;

// A slope angle (degrees) not above this counts as a horizontal base.
constexpr float FlatSlope = 1e-30f;

float Single(double value, const char* what) { return CheckedSingle(value, what); }

bool Fracture(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const double r = e.EvalDistance;
    const double x = call.X;
    const double m = test.Thickness;
    const double B2 = p.LeakageFactor2;
    const double d = test.ObsBoundDist(call.o);
    switch (call.scheme.variant) {
    case 0:
    case 1:
    case 2:
        e.EvalResult = Checked(dualporosity::DualPorosityDrawdown(
                                   session, e.EvalPumpWell, call.o, call.X, e.EvalDistance)
                / m,
            "Fracture");
        return true;
    case 3: {
        // Vertical fracture of half-length B2 seen at the distance d from its plane.
        const double q = r * r - d * d;
        const float p2 = q < 0.0 ? 0.0f : Single(2.0 * std::sqrt(q) / B2, "Fracture");
        const float p3 = Single((d / B2) * (d / B2), "Fracture");
        integral::IntegrandContext context(session);
        const double in = integral::Integrate4(
            context, 0.0, x, 100, 1e-7, call.X, p2, p3, 0.0f, IntegrandId::FractureShort);
        e.EvalResult = Checked(in / 2.0 * std::sqrt(Pi), "Fracture");
        return true;
    }
    case 4: {
        const float v = Single(d * d / x, "Fracture");
        const double erf = funcspec::Erf(Single(std::sqrt(static_cast<double>(v)), "Fracture"));
        e.EvalResult = Checked((TwoPiConstant / B2)
                * (std::sqrt(x / Pi) * std::exp(-static_cast<double>(v)) + d * (erf - 1.0)),
            "Fracture");
        return true;
    }
    case 5:
    case 6: {
        const double f = call.f;
        const double c = B2 * Pi / (2.0 * m * f);
        integral::IntegrandContext context(session);
        const double in
            = integral::Integrate5(context, 0.0, x, 100, 0.001, call.X, Single(r / B2, "Fracture"),
                Single(c * c, "Fracture"), Single((m - p.ExtraParam) * Pi / m, "Fracture"),
                Single((m - test.ObsScreenDepth(call.o)) * Pi / m, "Fracture"), "FractureHorizont");
        e.EvalResult = Checked(2.0 * in / m, "Fracture");
        return true;
    }
    default:
        return false;
    }
}

bool Slope(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const double r = e.EvalDistance;
    const double m = test.Thickness;
    const double E = p.ExtraParam;
    const float u = Single(r * r / call.X, "Slope");
    // The co-ordinate of the observation point along the slope.
    float y = test.ObsBoundDist2(call.o);
    integral::IntegrandContext context(session);
    const auto leaky = [&](float b) {
        return integral::Integrate4(
            context, u, 10000.0, 100, 1e-7, u, b, 0.0f, 0.0f, IntegrandId::WellUB);
    };
    switch (call.scheme.variant) {
    case 0: {
        // Thickness varying from E to m: a point beyond the slope's end is taken at its end (a
        // local value; the test keeps its geometry).
        if (y > e.EvalDistance)
            y = e.EvalDistance;
        const double yd = y;
        const double x = std::sqrt(r * r - yd * yd);
        float b = 0.0f;
        if (x != 0.0 && E != m && E > 0.0) {
            const float L = Single(2.0 * x / std::log(m / E), "Slope");
            b = Single(r / L, "Slope");
        }
        const double in = leaky(std::fabs(b));
        e.EvalResult = Checked(std::sqrt(m / E) * in / m, "Slope");
        return true;
    }
    case 1:
    case 2: {
        // E is the slope angle in degrees.
        float b = 0.0f;
        float c = 0.0f;
        if (p.ExtraParam > FlatSlope) {
            const float L = Single(1.875 * m / std::tan(E * Pi / 180.0), "Slope");
            c = Single(r / L, "Slope");
            if (call.scheme.variant == 1) {
                b = c;
            } else {
                const double B = p.LeakageFactor;
                const double Ld = L;
                b = Single(r * std::sqrt(1.0 / (Ld * Ld) + 1.0 / (B * B)), "Slope");
            }
        }
        // Only variant 0 limits y: a point farther along the slope than from the well has no
        // value (the square root below would not be a number).
        const double yd = y;
        if (yd > r)
            throw EvaluationError("Slope: observation point beyond its distance from the well");
        const double in = leaky(b);
        const double x = std::sqrt(r * r - yd * yd);
        const double s = session.Flags.ObservationZone == 0 ? -1.0 : 1.0;
        const double g = std::exp(Checked(s * c * x / r, "Slope"));
        e.EvalResult = Checked(2.0 * g * in, "Slope");
        return true;
    }
    default:
        return false;
    }
}

bool HorWell(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const int i = e.EvalPumpWell;
    const int variant = call.scheme.variant;
    if (variant == 1 || variant == 2) {
        e.EvalResult = horwell::HorizontalWellDrawdown(session, i, call.o, call.X, e.EvalDistance);
        return true;
    }
    if (variant != 0 && variant != 3 && variant != 4)
        return false;
    const double r = e.EvalDistance;
    const double m = test.Thickness;
    const double f = call.f;
    const double lw = test.PumpScreenLength(i);
    const double y = test.ObsBoundDist2(call.o);
    const float p1 = Single(p.VerticalConductivity * static_cast<double>(call.X)
            / (static_cast<double>(p.Storativity) * m),
        "HorWell");
    const float p2 = Single((lw / m) * f / 2.0, "HorWell");
    const float q = Single(r * r - y * y, "HorWell");
    // The observation point farther across the well than from its centre: no value.
    if (q < 0.0f)
        return false;
    const float p3 = Single((std::sqrt(static_cast<double>(q)) / m) * f, "HorWell");
    const float p4 = Single((y / m) * f, "HorWell");
    const float p5 = Single((m - test.ObsScreenDepth(call.o)) / m, "HorWell");
    const float p6 = Single((m - test.PumpScreenDepth(i)) / m, "HorWell");
    const double B = p.LeakageFactor;
    const float p7 = variant == 0 ? 0.0f : Single((m / B) * (m / B), "HorWell");
    integral::IntegrandContext context(session);
    const double in = integral::Integrate7(
        context, 0.0, p1, 100, 1e-7, p1, p2, p3, p4, p5, p6, p7, IntegrandId::HorWell);
    e.EvalResult = Checked(in / lw, "HorWell");
    return true;
}

} // namespace

bool FractureSlopeSolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::Fracture:
        return Fracture(session, call);
    case SchemeFamily::Slope:
        return Slope(session, call);
    case SchemeFamily::HorWell:
        return HorWell(session, call);
    default:
        return false;
    }
}

} // namespace quelmora::schema
