// A point sink (an intake short against the aquifer thickness) in an anisotropic aquifer,
// unbounded, with one plane boundary, or between two parallel boundaries (the top and bottom of
// the layer, "TB", or two vertical sides, "LR"). Every term is the transient point-source
// kernel erfc(rho / sqrt X) / rho (Carslaw & Jaeger 1959, 10.2), rho the distance from the
// observation point to the source or one of its images in stretched co-ordinates.

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"
#include "imagerest.h"
#include "images.h"
#include "schemefamilies.h"

#include <cmath>
#include <optional>

namespace quelmora::schema {

namespace {

// erfc(rho / sqrt X) / rho, the argument rounded to single. A zero distance (an image that
// BoundaryPosition does not place) is a division by zero.
double PointKernel(double rho, float X)
{
    if (rho == 0.0)
        throw EvaluationError("PointKernel: zero distance to a point source");
    return Checked(
        funcspec::Erfc(CheckedSingle(rho / std::sqrt(static_cast<double>(X)), "PointKernel")) / rho,
        "PointKernel");
}

// Beyond this many times sqrt X an image's kernel is below erfc(7) / rho, 4e-23 / rho: the images
// left are negligible.
constexpr double FarPointImage = 7.0;

// The offsets of the n-th images of a layer or strip family in closed form (LayerOffsetA ...).
double OffsetAt(double first, double even, double odd, int n)
{
    return first + even * (n / 2) + odd * ((n - 1) / 2);
}

// A point sink's image sum cut by the number of reflections has no stop rule of its own: late in
// the test the images beyond the cut still count (between two no-flow planes the sum grows with
// every image within reach of sqrt X). It is a value only where they are negligible beside the
// sum, or beside the source's own kernel `own` where the images cancel it.
void RequireCompletePointSum(Session& session, const SchemeCall& call, int count, double own)
{
    const TestData& t = session.Test;
    const int i = session.Eval.EvalPumpWell;
    const int o = call.o;
    const double f = AnisotropyFactor(session);
    const bool layer = call.scheme.place == BoundaryPlace::TopBottom;
    double base = 0.0; // the squared distance that every image shares
    double firstA = 0.0, evenA = 0.0, oddA = 0.0, firstB = 0.0, evenB = 0.0, oddB = 0.0;
    double scaleOffset = 1.0;
    if (layer) {
        const double r = t.Distances(i, o);
        const double zp = t.PumpScreenDepth(i);
        const double zo = t.ObsScreenDepth(o);
        const double m = t.Thickness;
        base = f * r * r;
        firstA = zo + zp, evenA = 2.0 * (m - zo), oddA = 2.0 * zo;
        firstB = (m - zo) + m - zp, evenB = 2.0 * zo, oddB = 2.0 * (m - zo);
    } else {
        const double rs = SpatialDistance(session, i, o, static_cast<float>(f));
        const double dp = t.PumpBoundDist(i);
        const double dobs = t.ObsBoundDist(o);
        const double w = t.StripWidth;
        const double d = dp - dobs;
        base = rs * rs - f * d * d;
        scaleOffset = f;
        firstA = dp + dobs, evenA = 2.0 * (w - dobs), oddA = 2.0 * dobs;
        firstB = (w - dobs) + w - dp, evenB = 2.0 * dobs, oddB = 2.0 * (w - dobs);
    }
    const double reach = FarPointImage * std::sqrt(static_cast<double>(call.X));
    RequireNegligibleRest(
        session.Analysis.SchemeKey, count, session.Eval.EvalResult,
        [&](int n) -> std::optional<double> {
            const double a = OffsetAt(firstA, evenA, oddA, n);
            const double b = OffsetAt(firstB, evenB, oddB, n);
            const double rho1 = std::sqrt(base + scaleOffset * a * a);
            const double rho2 = std::sqrt(base + scaleOffset * b * b);
            if (rho1 > reach && rho2 > reach)
                return std::nullopt;
            const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
            return s.s1 * PointKernel(rho1, call.X) + s.s2 * PointKernel(rho2, call.X);
        },
        CutSum::ImageSum, std::fabs(own));
}

} // namespace

bool PointSourceSolution(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int i = e.EvalPumpWell;
    const double rf = static_cast<double>(e.EvalDistance) * call.f;
    const double z = e.EvalVerticalOffset;
    const float rho = CheckedSingle(std::sqrt(rf * rf + z * z), "PointSource");

    switch (call.scheme.family) {
    case SchemeFamily::Point:
        if (rho == 0.0f)
            return false;
        e.EvalResult = PointKernel(rho, call.X);
        return true;
    case SchemeFamily::PointOneBoundary: {
        const double s = call.scheme.constantHeadImage ? -1.0 : 1.0;
        const float image = PointImageDistance(session, call.scheme.place, i, call.o);
        if (rho == 0.0f)
            return false;
        e.EvalResult = PointKernel(rho, call.X) + s * PointKernel(image, call.X);
        return true;
    }
    case SchemeFamily::PointStrip: {
        if (rho == 0.0f)
            return false;
        e.EvalResult = PointKernel(rho, call.X);
        const int count = session.Test.ReflectionCount;
        for (int n = 1; n <= count; ++n) {
            const double rho1 = PointLayerImageDistanceA(session, call.scheme.place, i, call.o, n);
            const double rho2 = PointLayerImageDistanceB(session, call.scheme.place, i, call.o, n);
            const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
            e.EvalResult = e.EvalResult + s.s1 * PointKernel(rho1, call.X)
                + s.s2 * PointKernel(rho2, call.X);
        }
        RequireCompletePointSum(session, call, count, PointKernel(rho, call.X));
        return true;
    }
    default:
        return false;
    }
}

} // namespace quelmora::schema
