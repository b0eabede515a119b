// Tests not run at a prescribed rate. "Constant head": a well held at a constant drawdown
// (Jacob & Lohman 1952; Hantush 1964 for the leaky aquifer; a radially composite aquifer around
// the well), giving the drawdown as a fraction of the drawdown held in the well. "Slug test":
// the head after an instantaneous change of the water level (Cooper, Bredehoeft & Papadopulos
// 1967; Papadopulos & Cooper 1967; a skin zone around the well), as a fraction of that change.
//
// The slug test with a skin zone integrates over the skin zone's wavenumber x from 0 to where
// the damping exp(-X x^2), X = m k(skin) t / S(skin), falls below exp(-40): the range follows the
// kernel wherever the skin puts its mass (a very open skin, or one that stores almost nothing,
// puts it far below 1 per metre). The tolerance holds the head ratio itself within 1E-7; a
// quadrature that misses it within its budget is an evaluation failure, never a value. It
// agrees with the two-zone solution inverted at high precision (tools/refvalues/
// slug_skin_table.py: skins 5 times tighter and more open than the aquifer, an equal one, which
// is the Cooper function, and a tight one with less storage; and the grid of skins from 1E-3 to
// 1E6 times the aquifer's conductivity with storativities from 1E-12 to 1E-2) to 2E-7 relative.

#include "checked.h"
#include "evalerror.h"
#include "func2.h"
#include "funcspec.h"
#include "integral.h"
#include "schemefamilies.h"

#include <algorithm>
#include <cmath>

namespace quelmora::schema {

namespace {

using integral::IntegrandContext;
using integral::IntegrandId;
constexpr double Pi = funcspec::Pi;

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
        const double i1 = integral::Integrate4(
            context, 0.0, 0.01, 1000, 1e-15, u, b, 0.0f, 0.0f, IntegrandId::Aub);
        const double i2 = integral::Integrate4(
            context, 0.01, 100.0, 100, 1e-15, u, b, 0.0f, 0.0f, IntegrandId::Aub);
        e.EvalResult = 1.0 - (2.0 / Pi) * (i1 + i2);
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
        const double i1 = integral::Integrate4(
            context, 0.0, 0.01, 1000, 1e-15, u, b, b2, 0.0f, IntegrandId::Zubb2);
        const double i2 = integral::Integrate4(
            context, 0.01, 100.0, 1000, 1e-15, u, b, b2, 0.0f, IntegrandId::Zubb2);
        const double bb = b;
        const double bb2 = b2;
        e.EvalResult = Checked(funcspec::BesselK0(bb * bb2) / funcspec::BesselK0(bb2)
                + (2.0 / Pi) * std::exp(-static_cast<double>(u) * bb2 * bb2) * (i1 + i2),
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
        const double c = Checked(
            std::sqrt(static_cast<double>(p.Diffusivity2) / p.Diffusivity), "Constant head");
        const float rwI = test.WellRadii(e.EvalPumpWell);
        const float p5 = CheckedSingle(R1 * c, "Constant head");
        const float p6 = CheckedSingle(
            static_cast<double>(p.Transmissivity) / p.Transmissivity2 * c, "Constant head");
        const double s1 = integral::Integrate7(context, 0.0, 0.01, 1000, 1e-7, call.X,
            e.EvalDistance, R1, rwI, p5, p6, 0.0f, IntegrandId::HConstRadialHetero);
        const double s2 = integral::Integrate7(context, 0.01, 100.0, 100, 1e-7, call.X,
            e.EvalDistance, R1, rwI, p5, p6, 0.0f, IntegrandId::HConstRadialHetero);
        const double sum = s1 + s2;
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
