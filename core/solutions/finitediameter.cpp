// "Theis" variants 1 to 4: the finite diameter of the pumped well. Variants 1 and 2 take the
// storage of the well bore with an optional skin (the Laplace-domain solution of the well with
// storage, at an observation well and in the pumped well); variants 3 and 4 a large-diameter
// well whose storage is set by the casing radius (Papadopulos & Cooper 1967, by quadrature), at
// an observation well at r and in the pumped well.

#include "checked.h"
#include "dorv3.h"
#include "func2.h"
#include "schemefamilies.h"

namespace quelmora::schema {

bool TheisFiniteDiameterSolution(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int i = e.EvalPumpWell;
    const double x = call.X;
    const double r = e.EvalDistance;
    switch (call.scheme.variant) {
    case 1:
    case 2: {
        // The time argument is a dt / rw^2 here; the solution tells the two variants apart.
        const float tD = call.X;
        e.EvalResult = dorv3::Dorv3Drawdown(session, i, call.o, tD, e.EvalDistance);
        return true;
    }
    case 3:
    case 4: {
        const double rw = session.Test.WellRadii(i);
        const double rc = session.Params.CasingRadius;
        // (rw / rc)^2 T / a: the storativity implied by T and a, relative to the casing.
        const float alpha = CheckedSingle(
            (rw / rc) * (rw / rc) * session.Params.Transmissivity / session.Params.Diffusivity,
            "Large-diameter well");
        const float u = CheckedSingle(rw * rw / x, "Large-diameter well");
        e.EvalResult = call.scheme.variant == 3
            ? func2::BigWellObs(session, u, CheckedSingle(r / rw, "Large-diameter well"), alpha)
            : func2::BigWellInWell(session, u, alpha);
        return true;
    }
    default:
        return false;
    }
}

} // namespace quelmora::schema
