// A point sink (an intake short against the aquifer thickness) in an anisotropic aquifer,
// unbounded, with one plane boundary, or between two parallel boundaries (the top and bottom of
// the layer, "TB", or two vertical sides, "LR"). Every term is the transient point-source
// kernel erfc(rho / sqrt X) / rho (Carslaw & Jaeger 1959, 10.2), rho the distance from the
// observation point to the source or one of its images in stretched co-ordinates.

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"
#include "images.h"
#include "schemefamilies.h"

#include <cmath>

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
        return true;
    }
    default:
        return false;
    }
}

} // namespace quelmora::schema
