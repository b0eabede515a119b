// Confined aquifers fed by leakage through an aquitard (Hantush & Jacob 1955): unbounded, with
// one straight boundary and in a strip (image wells on the leaky well function W(u, r / B)),
// the large-diameter well, the anisotropic plane and the steady forms with K0, the leaky aquifer
// under a water-table aquifer, and the partially penetrating well in a leaky layer.

#include "checked.h"
#include "func2.h"
#include "funcspec.h"
#include "imagerest.h"
#include "images.h"
#include "integral.h"
#include "schemefamilies.h"
#include "strips.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quelmora::schema {

namespace {

// Both image arguments of a strip pass above this value end the loop: W(u, b) <= W(u) and
// W(13) is about 1.6e-7.
constexpr float FarLeakyImageArgument = 13.0f;

// Hantush's leaky well function W(u, b) by quadrature from u to 10000.
double LeakyWell(const Session& session, float u, float b)
{
    integral::IntegrandContext context(session);
    return integral::Integrate4(
        context, u, 10000.0, 100, 1e-7, u, b, 0.0f, 0.0f, integral::IntegrandId::WellUB);
}

// W(rho^2 / X, rho / B), both arguments rounded to single.
double LeakyImage(const Session& session, double rho, float X, double B)
{
    return LeakyWell(
        session, CheckedSingle(rho * rho / X, "Leaky"), CheckedSingle(rho / B, "Leaky"));
}

// 2 K0 at a single-precision ratio widened to double.
double K0Ratio(double num, double den)
{
    return funcspec::BesselK0(CheckedSingle(num / den, "Leaky"));
}

bool Unbounded(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double B = p.LeakageFactor;
    const double x = call.X;
    switch (call.scheme.variant) {
    case 0:
        e.EvalResult = LeakyImage(session, r, call.X, B);
        return true;
    case 1:
    case 2: {
        const double rw = session.Test.WellRadii(e.EvalPumpWell);
        const double rc = p.CasingRadius;
        const float u = CheckedSingle(rw * rw / x, "Leaky");
        const float alpha
            = CheckedSingle((rw / rc) * (rw / rc) * p.Transmissivity / p.Diffusivity, "Leaky");
        const float rwB = CheckedSingle(rw / B, "Leaky");
        if (call.scheme.variant == 1)
            e.EvalResult
                = func2::BigWellLeakyObs(session, u, CheckedSingle(r / rw, "Leaky"), rwB, alpha);
        else
            e.EvalResult = func2::BigWellLeakyInWell(session, u, rwB, alpha);
        return true;
    }
    case 3: {
        const float ratio = CheckedSingle(
            static_cast<double>(p.Transmissivity) / p.VerticalConductivity, "Leaky");
        e.EvalResult = Checked(std::sqrt(ratio) * LeakyImage(session, r, call.X, B), "Leaky");
        return true;
    }
    case -1:
        e.EvalResult = 2.0 * K0Ratio(r, B);
        return true;
    case -2: {
        const double t = p.Transmissivity;
        e.EvalResult = Checked(2.0 * K0Ratio(r, B) * t / std::sqrt(p.Transmissivity2 * t), "Leaky");
        return true;
    }
    default:
        return false;
    }
}

bool OneBoundary(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int variant = call.scheme.variant;
    if (variant != 0 && variant != -1)
        return false;
    const double s = call.scheme.constantHeadImage ? -1.0 : 1.0;
    const double r = e.EvalDistance;
    const double B = session.Params.LeakageFactor;
    const double image = ImageDistance(session, e.EvalPumpWell, call.o);
    if (variant == 0)
        e.EvalResult
            = LeakyImage(session, r, call.X, B) + s * LeakyImage(session, image, call.X, B);
    else
        e.EvalResult = 2.0 * (K0Ratio(r, B) + s * K0Ratio(image, B));
    return true;
}

// A leaky strip's image sum whose loop ran every pass the number of reflections allows is a value
// only where the images beyond are negligible. W(u, b) lies below both W(u) and 2 K0(b): where
// the rest of those bounds is negligible (leakage from an aquitard that takes the images beyond
// the cut), nothing more is done; otherwise the sum is carried on past the cut.
void RequireCompleteLeakyStripSum(Session& session, const SchemeCall& call, int count)
{
    if (count < 1)
        return;
    const StripImages g
        = StripImagesBeyondTheCut(session, session.Eval.EvalPumpWell, call.o, false);
    const double B = session.Params.LeakageFactor;
    const double x = call.X;
    const auto bound = [&](double square) {
        const float u = CheckedSingle(square / x, "Leaky strip");
        const float b = CheckedSingle(std::sqrt(square) / B, "Leaky strip");
        return std::min(funcspec::WellFunction(u), 2.0 * funcspec::BesselK0(b));
    };
    double most = 0.0;
    bool ruled = false;
    for (int n = count + 1; n <= MostReflections && !ruled; ++n) {
        const double a = g.SquareA(n);
        const double b = g.SquareB(n);
        most += bound(a) + bound(b);
        ruled = a / x > FarLeakyImageArgument && b / x > FarLeakyImageArgument;
    }
    if (!ruled) {
        // Beyond the last pass each family's b grows by at least 2 W / B every two passes, and
        // K0(b + c) <= K0(b) e^-c.
        const double last = 2.0
            * (funcspec::BesselK0(std::sqrt(g.SquareA(MostReflections)) / B)
                + funcspec::BesselK0(std::sqrt(g.SquareB(MostReflections)) / B));
        const double step = 2.0 * session.Test.StripWidth / B;
        most += 2.0 * last / (1.0 - std::exp(-step));
        if (!NegligibleRest(most, session.Eval.EvalResult))
            TooFewReflections(session.Analysis.SchemeKey, count, 0);
    }
    if (NegligibleRest(most, session.Eval.EvalResult))
        return;
    bool ended = false;
    RequireNegligibleRest(session.Analysis.SchemeKey, count, session.Eval.EvalResult,
        [&](int n) -> std::optional<double> {
            if (ended)
                return std::nullopt;
            const double a = g.SquareA(n);
            const double b = g.SquareB(n);
            const float u1 = CheckedSingle(a / x, "Leaky strip");
            const float u2 = CheckedSingle(b / x, "Leaky strip");
            const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
            ended = u1 > FarLeakyImageArgument && u2 > FarLeakyImageArgument;
            return s.s1 * LeakyWell(session, u1, CheckedSingle(std::sqrt(a) / B, "Leaky strip"))
                + s.s2 * LeakyWell(session, u2, CheckedSingle(std::sqrt(b) / B, "Leaky strip"));
        });
}

bool Strip(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int variant = call.scheme.variant;
    if (variant == 1 && call.scheme.stripSigns != SignClass::Mixed) {
        e.EvalResult = CompleteLeakyStripSeries(session, call.scheme, call.o, call.X);
        return true;
    }
    if (variant == -1) {
        e.EvalResult = CompleteLeakyStripSteady(session, call.scheme, call.o);
        return true;
    }
    const int i = e.EvalPumpWell;
    const double B = session.Params.LeakageFactor;
    e.EvalResult = LeakyImage(session, e.EvalDistance, call.X, B);
    const int count = session.Test.ReflectionCount;
    for (int n = 1; n <= count; ++n) {
        const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
        const double rho1 = StripImageDistanceA(session, i, call.o, n);
        const float u1 = CheckedSingle(rho1 * rho1 / call.X, "Leaky strip");
        e.EvalResult
            = e.EvalResult + s.s1 * LeakyWell(session, u1, CheckedSingle(rho1 / B, "Leaky strip"));
        const double rho2 = StripImageDistanceB(session, i, call.o, n);
        const float u2 = CheckedSingle(rho2 * rho2 / call.X, "Leaky strip");
        e.EvalResult
            = e.EvalResult + s.s2 * LeakyWell(session, u2, CheckedSingle(rho2 / B, "Leaky strip"));
        if (u1 > FarLeakyImageArgument && u2 > FarLeakyImageArgument)
            return true;
    }
    RequireCompleteLeakyStripSum(session, call, count);
    return true;
}

bool UnderWaterTable(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const double r = e.EvalDistance;
    const double x = call.X;
    const int variant = call.scheme.variant;
    if (variant == 0 || variant == 1) {
        e.EvalResult = func2::LeakyUnconfDrawdown(
            session, CheckedSingle(x / (r * r), "LeakyUnconst"), e.EvalDistance);
        return true;
    }
    if (variant != 2 && variant != 3 && variant != -1)
        return false;
    const double B = p.LeakageFactor;
    const double B2 = p.LeakageFactor2;
    const double c = Checked(std::sqrt(1.0 / (B2 * B2) + 1.0 / (B * B)), "LeakyUnconst");
    const double ratio
        = Checked(static_cast<double>(p.Transmissivity2) / p.Transmissivity, "LeakyUnconst");
    if (variant == -1) {
        e.EvalResult = Checked(
            (std::log(2.25 * x / (r * r)) + 2.0 * ratio * funcspec::BesselK0(r * c)) / 2.0,
            "LeakyUnconst");
        return true;
    }
    const float u = CheckedSingle(r * r / x, "LeakyUnconst");
    const double w = funcspec::WellFunction(u);
    const double i = LeakyWell(session, u, CheckedSingle(r * c, "LeakyUnconst"));
    e.EvalResult = variant == 2 ? (w + ratio * i) / 2.0 : (w - i) / 2.0;
    return true;
}

bool LeakyLine(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const double r = e.EvalDistance;
    const double rf = r * call.f;
    const double value
        = func2::LeakyLineDrawdown(session, CheckedSingle(r * r / call.X, "LeakyLine"),
            CheckedSingle(r / session.Params.LeakageFactor, "LeakyLine"),
            CheckedSingle(rf * rf, "LeakyLine"), static_cast<int16_t>(e.EvalPumpWell),
            static_cast<int16_t>(call.o));
    e.EvalResult = Checked(value / session.Test.Thickness, "LeakyLine");
    return true;
}

} // namespace

bool LeakySolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::Leaky:
        return Unbounded(session, call);
    case SchemeFamily::LeakyOneBoundary:
        return OneBoundary(session, call);
    case SchemeFamily::LeakyStrip:
        return Strip(session, call);
    case SchemeFamily::LeakyUnconst:
        return UnderWaterTable(session, call);
    case SchemeFamily::LeakyLine:
        return LeakyLine(session, call);
    default:
        return false;
    }
}

} // namespace quelmora::schema
