// Confined aquifers bounded by straight constant-head ("I") and no-flow ("II") boundaries: the
// Theis well function of the real well plus that of its image wells (Ferris et al. 1962), signs
// -1 across a constant-head and +1 across a no-flow boundary. One boundary, a strip between two
// parallel boundaries (image sum or strip series), a wedge, and a strip closed at one end by a
// third boundary at right angles (U-shaped). A strip or U-shaped sum that the number of
// reflections cuts before its images are negligible is no value (imagerest.h).

#include "checked.h"
#include "funcspec.h"
#include "imagerest.h"
#include "images.h"
#include "schemefamilies.h"
#include "strips.h"

#include <cmath>
#include <optional>

namespace quelmora::schema {

namespace {

// Beyond this argument W(u) is below about 4e-46: a strip pass whose two images both lie this far
// adds nothing and ends the image loop.
constexpr float FarImageArgument = 100.0f;

// W(rho^2 / X), the argument rounded to single precision.
double ImageWell(double rho, float X)
{
    return funcspec::WellFunction(CheckedSingle(rho * rho / X, "ImageWell"));
}

// Pass n beyond the cut of a strip's image sum, or nothing where its stop rule ends the sum; with
// `cross`, the pass of a U-shaped aquifer, whose images mirrored in the third boundary take the
// sign s3.
std::optional<double> StripPassBeyond(
    const StripImages& g, const SchemeCall& call, int n, bool cross, double s3)
{
    const double a = g.A(n);
    const double b = g.B(n);
    const double x = call.X;
    const float u1 = CheckedSingle(g.SquareA(n) / x, "Strip");
    const float u2 = CheckedSingle(g.SquareB(n) / x, "Strip");
    if (u1 > FarImageArgument && u2 > FarImageArgument)
        return std::nullopt;
    const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
    double term = s.s1 * funcspec::WellFunction(u1) + s.s2 * funcspec::WellFunction(u2);
    if (cross) {
        const double b2 = g.beyond * g.beyond;
        term += s3
            * (s.s1 * funcspec::WellFunction(CheckedSingle((a * a + b2) / x, "UShaped"))
                + s.s2 * funcspec::WellFunction(CheckedSingle((b * b + b2) / x, "UShaped")));
    }
    return term;
}

// A sum whose loop ran every pass the number of reflections allows is a value only where the
// images beyond are negligible.
void RequireCompleteStripSum(
    Session& session, const SchemeCall& call, int count, bool cross, double s3)
{
    const StripImages g
        = StripImagesBeyondTheCut(session, session.Eval.EvalPumpWell, call.o, cross);
    RequireNegligibleRest(session.Analysis.SchemeKey, count, session.Eval.EvalResult,
        [&](int n) { return StripPassBeyond(g, call, n, cross, s3); });
}

bool OneBoundary(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int i = e.EvalPumpWell;
    const double image = ImageDistance(session, i, call.o);
    const bool constantHead = call.scheme.constantHeadImage;
    const double r = e.EvalDistance;
    const double x = call.X;
    switch (call.scheme.variant) {
    case 0:
        e.EvalResult
            = ImageWell(r, call.X) + (constantHead ? -1.0 : 1.0) * ImageWell(image, call.X);
        return true;
    case -1:
        if (constantHead)
            e.EvalResult = 2.0 * std::log(Checked(image / r, "Theis-I"));
        else
            e.EvalResult = 2.0 * std::log(Checked(0.5625 * x / (r * image), "Theis-II"));
        Checked(e.EvalResult, "OneBoundary");
        return true;
    default:
        return false;
    }
}

bool Strip(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    if (call.scheme.variant != 0) {
        e.EvalResult = CompleteStripSeries(session, call.scheme, call.o, call.X);
        return true;
    }
    const int i = e.EvalPumpWell;
    e.EvalResult = ImageWell(e.EvalDistance, call.X);
    const int count = session.Test.ReflectionCount;
    for (int n = 1; n <= count; ++n) {
        const double rho1 = StripImageDistanceA(session, i, call.o, n);
        const double rho2 = StripImageDistanceB(session, i, call.o, n);
        const float u1 = CheckedSingle(rho1 * rho1 / call.X, "Strip");
        const float u2 = CheckedSingle(rho2 * rho2 / call.X, "Strip");
        if (u1 > FarImageArgument && u2 > FarImageArgument)
            return true;
        const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
        e.EvalResult
            = e.EvalResult + s.s1 * funcspec::WellFunction(u1) + s.s2 * funcspec::WellFunction(u2);
    }
    RequireCompleteStripSum(session, call, count, false, 1.0);
    return true;
}

bool Wedge(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int i = e.EvalPumpWell;
    e.EvalResult = ImageWell(e.EvalDistance, call.X);
    const int count = WedgeImageCount(session);
    for (int n = 1; n <= count; ++n) {
        const double rho = WedgeImageDistance(session, i, call.o, n);
        const int16_t s = WedgeImageSign(call.scheme.wedgeSigns, n);
        e.EvalResult = e.EvalResult + s * ImageWell(rho, call.X);
    }
    return true;
}

bool UShaped(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int i = e.EvalPumpWell;
    const double s3 = call.scheme.closingNoFlow ? 1.0 : -1.0;
    const double cross = CrossImageDistance(session, i, call.o);
    e.EvalResult = ImageWell(e.EvalDistance, call.X) + s3 * ImageWell(cross, call.X);
    const int count = session.Test.ReflectionCount;
    for (int n = 1; n <= count; ++n) {
        const double rho1 = StripImageDistanceA(session, i, call.o, n);
        const double rho2 = StripImageDistanceB(session, i, call.o, n);
        const float u1 = CheckedSingle(rho1 * rho1 / call.X, "UShaped");
        const float u2 = CheckedSingle(rho2 * rho2 / call.X, "UShaped");
        if (u1 > FarImageArgument && u2 > FarImageArgument)
            return true;
        const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
        e.EvalResult
            = e.EvalResult + s.s1 * funcspec::WellFunction(u1) + s.s2 * funcspec::WellFunction(u2);
        const double rho3 = CrossStripImageDistanceA(session, i, call.o, n);
        const double rho4 = CrossStripImageDistanceB(session, i, call.o, n);
        e.EvalResult
            = e.EvalResult + s3 * (s.s1 * ImageWell(rho3, call.X) + s.s2 * ImageWell(rho4, call.X));
    }
    RequireCompleteStripSum(session, call, count, true, s3);
    return true;
}

} // namespace

bool BoundedConfinedSolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::TheisOneBoundary:
        return OneBoundary(session, call);
    case SchemeFamily::TheisStrip:
        return Strip(session, call);
    case SchemeFamily::TheisWedge:
        return Wedge(session, call);
    case SchemeFamily::TheisUShaped:
        return UShaped(session, call);
    default:
        return false;
    }
}

} // namespace quelmora::schema
