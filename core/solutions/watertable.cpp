// Water-table (unconfined) aquifers: unbounded, with one straight boundary and in a strip. The
// variants choose the delayed-yield model: Neuman (1974), the Boulton (1963) type kernels by
// quadrature, the Laplace-domain partially penetrating well with instantaneous drainage, the
// finite-diameter well with storage and skin, the drainage form run by the external drawdown
// program, the Theis and Hantush well functions, and a well whose cone of depression turns the
// confined aquifer into a water-table one inside a radius found by a root search. Bounded keys
// superpose the real well and its images with the kernel of the variant.

#include "checked.h"
#include "delayneuman.h"
#include "dorv2.h"
#include "dorv3.h"
#include "externaldorv.h"
#include "func2.h"
#include "funcspec.h"
#include "imagerest.h"
#include "images.h"
#include "integral.h"
#include "schemefamilies.h"

#include <cmath>

namespace quelmora::schema {

namespace {

using integral::IntegrandId;

// 4 pi, as the converted-zone constant holds it.
constexpr double FourPiConstant = 12.56637061435916;

// A strip pass whose two raw kernel values both fall below this ends the image loop.
constexpr double NegligibleKernel = 1e-7;

// The radius stand-in of a zone that does not exist (the initial head not above the top).
constexpr double NoZone = 1e30;

// One kernel of the variant at the distance rho from the real or an image well.
class Kernel
{
public:
    Kernel(Session& session, int o, float X, bool singleFactor)
        : m_session(session)
        , m_o(o)
        , m_X(X)
    {
        const AquiferParams& p = session.Params;
        const double m = session.Test.Thickness;
        const double T = p.Transmissivity;
        const double Sy = p.SpecificYield;
        const double S = p.Storativity;
        if (session.Analysis.SchemeVariant == 6) {
            m_c = Checked(std::sqrt((3.0 * T / (Sy * m)) * (Sy + S) / (m * T)), "Unconf");
            if (singleFactor)
                m_c = CheckedSingle(m_c, "Unconf");
        }
    }

    // N, G, Bo, V or Bt of the variant (0 to 6).
    double operator()(double rho) const
    {
        const Session& s = m_session;
        const AquiferParams& p = s.Params;
        const double m = s.Test.Thickness;
        const double x = m_X;
        const double S = p.Storativity;
        const double Sy = p.SpecificYield;
        const int i = s.Eval.EvalPumpWell;
        const float rhoSingle = CheckedSingle(rho, "Unconf");
        switch (s.Analysis.SchemeVariant) {
        case 0:
        case 1:
            return delayneuman::NeumanDrawdown(
                s, i, m_o, CheckedSingle(x / (rho * rho), "Unconf"), rhoSingle);
        case 2:
            return Quadrature(IntegrandId::Boulton611, 100,
                CheckedSingle(rho * std::sqrt(3.0) / m, "Unconf"), CheckedSingle(3.0 * x, "Unconf"),
                CheckedSingle(3.0 * x * (Sy + S) / S, "Unconf"), 0.0f);
        case 3:
            return Quadrature(
                IntegrandId::Boulton, 1000, m_X, CheckedSingle(rho / m, "Unconf"), 0.0f, 0.0f);
        case 4:
        case 5:
            return dorv2::Dorv2Drawdown(
                s, i, m_o, CheckedSingle(x / (rho * rho), "Unconf"), rhoSingle);
        case 6:
            return Quadrature(IntegrandId::Boulton2, 100,
                CheckedSingle(x * 3.0 * p.Transmissivity / (Sy * m), "Unconf"),
                CheckedSingle((Sy + S) / S, "Unconf"), CheckedSingle(rho * m_c, "Unconf"), 0.0f);
        default:
            return 0.0;
        }
    }

    // The closing step of the variant: sum / m, or 2 sum / m for the quadrature kernels.
    double Close(double sum) const
    {
        const int v = m_session.Analysis.SchemeVariant;
        const double m = m_session.Test.Thickness;
        return Checked((v == 2 || v == 3 || v == 6 ? 2.0 * sum : sum) / m, "Unconf");
    }

private:
    double Quadrature(
        IntegrandId id, int subintervals, float p1, float p2, float p3, float p4) const
    {
        integral::IntegrandContext context(m_session);
        return integral::Integrate4(context, 0.0, 10000.0, subintervals, 1e-7, p1, p2, p3, p4, id);
    }

    const Session& m_session;
    int m_o;
    float m_X;
    double m_c = 0.0; // the "Boulton-2" distance factor
};

bool HasKernel(int variant) { return variant >= 0 && variant <= 6; }

// "Unconf" variant 12: inside the radius sqrt(y X) the storage is Sy, outside it S.
bool ConvertedZone(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const double r = e.EvalDistance;
    const double x = call.X;
    const float u = CheckedSingle(r * r / x, "Unconf");
    const float uy
        = CheckedSingle(static_cast<double>(p.Storativity) * u / p.SpecificYield, "Unconf");
    const float q = CheckedSingle(static_cast<double>(p.Storativity) / p.SpecificYield, "Unconf");
    double y = NoZone;
    const float h0 = test.InitialHead;
    const float m = test.Thickness;
    if (h0 > m) {
        const int i = e.EvalPumpWell;
        const int k = e.EvalRateStep;
        const double dq
            = static_cast<double>(test.RateStepRates(i, k)) - test.RateStepRates(i, k - 1);
        const double c = Checked(
            std::fabs(dq / ((static_cast<double>(h0) - m) * FourPiConstant * p.Transmissivity)),
            "Unconf");
        y = CheckedSingle(func2::DrainageRootSearch(c, q), "Unconf");
        e.EvalAux2 = Checked(std::sqrt(y * x), "Unconf");
    } else {
        e.EvalAux2 = NoZone;
    }
    if (static_cast<float>(e.EvalAux2) > e.EvalDistance)
        e.EvalResult = funcspec::WellFunction(u) - funcspec::WellFunction(static_cast<float>(y));
    else
        e.EvalResult = Checked(
            funcspec::WellFunction(uy) * std::exp((static_cast<double>(q) - 1.0) * y), "Unconf");
    return true;
}

bool Unbounded(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    const int variant = call.scheme.variant;
    const double r = e.EvalDistance;
    const double m = session.Test.Thickness;
    if (HasKernel(variant)) {
        const Kernel kernel(session, call.o, call.X, false);
        e.EvalResult = kernel.Close(kernel(r));
        return true;
    }
    switch (variant) {
    case 7:
    case 8:
    case 9:
        if (session.Flags.Drainage) {
            if (!ExternalDorvDrawdown(session, e.EvalPumpWell, call.o, call.X))
                return false;
            e.EvalResult = Checked(e.EvalResult / m, "Unconf");
        } else {
            e.EvalResult = Checked(
                dorv3::Dorv3Drawdown(session, e.EvalPumpWell, call.o, call.X, e.EvalDistance) / m,
                "Unconf");
        }
        return true;
    case 10:
        e.EvalResult = 2.0 * funcspec::WellFunction(CheckedSingle(r * r / call.X, "Unconf"));
        return true;
    case 11: {
        integral::IntegrandContext context(session);
        const float u = CheckedSingle(r * r / call.X, "Unconf");
        e.EvalResult = 2.0
            * integral::Integrate4(context, u, 10000.0, 100, 1e-7, u,
                CheckedSingle(r / session.Params.LeakageFactor, "Unconf"), 0.0f, 0.0f,
                IntegrandId::WellUB);
        return true;
    }
    case 12:
        return ConvertedZone(session, call);
    default:
        return false;
    }
}

bool OneBoundary(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    if (!HasKernel(call.scheme.variant))
        return false;
    const double s = call.scheme.constantHeadImage ? -1.0 : 1.0;
    const double image = ImageDistance(session, e.EvalPumpWell, call.o);
    const Kernel kernel(session, call.o, call.X, false);
    e.EvalResult = kernel.Close(kernel(e.EvalDistance) + s * kernel(image));
    return true;
}

bool Strip(Session& session, const SchemeCall& call)
{
    Evaluation& e = session.Eval;
    if (!HasKernel(call.scheme.variant))
        return false;
    const int i = e.EvalPumpWell;
    const Kernel kernel(session, call.o, call.X, true);
    e.EvalResult = kernel(e.EvalDistance);
    const double own = e.EvalResult;
    // Raw kernel values end the sum; a value that is not a number counts as negligible. Images
    // the number of reflections leaves out must not count (beside the sum, or beside the well's
    // own kernel where the images cancel it).
    SumImagePasses(session.Analysis.SchemeKey, session.Test.ReflectionCount, e.EvalResult,
        std::fabs(own), [&](int n) {
            const double k1 = kernel(StripImageDistanceA(session, i, call.o, n));
            const double k2 = kernel(StripImageDistanceB(session, i, call.o, n));
            const ImageSignPair s = ImageSigns(call.scheme.stripSigns, n);
            return ImagePass { s.s1 * k1, s.s2 * k2,
                !(k1 >= NegligibleKernel) && !(k2 >= NegligibleKernel) };
        });
    e.EvalResult = kernel.Close(e.EvalResult);
    return true;
}

} // namespace

bool WaterTableSolution(Session& session, const SchemeCall& call)
{
    switch (call.scheme.family) {
    case SchemeFamily::Unconf:
        return Unbounded(session, call);
    case SchemeFamily::UnconfOneBoundary:
        return OneBoundary(session, call);
    case SchemeFamily::UnconfStrip:
        return Strip(session, call);
    default:
        return false;
    }
}

} // namespace quelmora::schema
