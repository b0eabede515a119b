// Well functions by quadrature: the leaky and slug-test functions against 30-digit tables made
// by tools/refvalues/leaky_table.py, the closed-form branches, and identities between members
// that share a kernel (well face versus observation well, line sink versus its images, a leaky
// layer without leakage versus the confined layer).
#include "core/solutions/evalerror.h"
#include "core/solutions/func2.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/integral.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>

namespace quelmora::func2 {
namespace {

struct LeakyReference
{
    float u;
    float b;
    double value;
};
struct SlugReference
{
    float beta;
    float alpha;
    double value;
};
#include "leaky_reference.inc"

using funcspec::Pi;

double LeakyW(const Session& session, float u, float b)
{
    integral::IntegrandContext context(session);
    return integral::Integrate4(context, u, 10000.0, 100, 1e-7, u, b, 0, 0, "W(u,b)");
}

TEST(LeakyWellFunction, AgreesWithTheHighPrecisionTable)
{
    // The quadrature stops when the summed |Gauss - Kronrod| estimates fall below 1e-7,
    // which bounds the absolute error.
    Session session;
    for (const LeakyReference& row : LeakyTable)
        EXPECT_NEAR(LeakyW(session, row.u, row.b), row.value, 1e-7)
            << "u = " << row.u << ", b = " << row.b;
}

TEST(SlugTestFunction, AgreesWithTheHighPrecisionTable)
{
    // The Bessel functions are good to about 1e-7 absolute; the ratio kernel amplifies
    // that near its small-x end, hence a relative 1e-5.
    Session session;
    for (const SlugReference& row : SlugTable)
        EXPECT_NEAR(CooperSlug(session, row.beta, row.alpha), row.value, 1e-5 * row.value)
            << "beta = " << row.beta << ", alpha = " << row.alpha;
    EXPECT_EQ(CooperSlug(session, 0.0f, 0.01f), 0.0);
}

TEST(LargeDiameterWell, ObservationAtTheWellFaceIsTheDrawdownInTheWell)
{
    // At r = rw the Wronskian J1 Y0 - J0 Y1 = 2 / (pi x) turns each observation kernel into
    // its in-well kernel.
    Session session;
    for (float u : { 1e-4f, 1e-2f, 0.5f }) {
        const double inWell = BigWellInWell(session, u, 1e-3f);
        EXPECT_NEAR(BigWellObs(session, u, 1.0f, 1e-3f), inWell, 1e-5 * inWell) << u;
        const double leakyInWell = BigWellLeakyInWell(session, u, 0.05f, 1e-3f);
        EXPECT_NEAR(
            BigWellLeakyObs(session, u, 1.0f, 0.05f, 1e-3f), leakyInWell, 1e-5 * leakyInWell)
            << u;
    }
    // Long after the casing has emptied the large well follows the Theis function.
    const double late = BigWellInWell(session, 1e-7f, 1e-3f);
    EXPECT_NEAR(late, funcspec::WellFunction(1e-7f), 0.01 * late);
}

// The large-diameter well's quadrature tolerance is its ratio squared over 1000, at most 1E-7:
// 1E-9 for a ratio of 0.001, 1E-7 for a ratio of 1. Each row is the same quadrature called
// with that tolerance, on a point where a tolerance ten times larger or smaller would change it.
TEST(LargeDiameterWell, ToleranceFollowsTheRatio)
{
    struct Row
    {
        float u;
        float ratio;
        double eps;
        double other; // a tolerance that gives another value here
    };
    const Row rows[] = {
        { 0.01f, 1e-3f, 1e-9, 1e-8 },
        { 0.05f, 1e-3f, 1e-9, 1e-10 },
        { 0.1f, 1e-3f, 1e-9, 1e-10 },
        { 0.001f, 1.0f, 1e-7, 1e-6 },
        { 0.1f, 1.0f, 1e-7, 1e-6 },
        { 2.0f, 1.0f, 1e-7, 1e-6 },
    };
    Session session;
    integral::IntegrandContext context(session);
    for (const Row& r : rows) {
        auto quad = [&](double eps) {
            return integral::Integrate4(
                context, 0.0, 1000.0, 100, eps, r.u, r.ratio, 0, 0, "BigWellw");
        };
        const double value = BigWellInWell(session, r.u, r.ratio);
        EXPECT_EQ(value, quad(r.eps)) << r.u << " " << r.ratio;
        EXPECT_NE(value, quad(r.other)) << r.u << " " << r.ratio;
    }
}

TEST(PartialPenetration, ClosedFormsAndTheQuadratureBranch)
{
    Session session;
    // Far beyond 5 / beta^2 the function is W(u) itself: what it leaves out is below
    // erfc(5) W(1) = 3e-13.
    EXPECT_EQ(PartialPenetrationM(session, 1.0f, 5.0f), funcspec::WellFunction(1.0f));
    // Far below 0.05 / beta^2: 2 (asinh beta - 2 beta sqrt(u) / sqrt(pi)), which leaves out less
    // than 2e-6 here.
    const double closed = 2.0
        * (std::asinh(5.0) - 2.0 * 5.0 * std::sqrt(static_cast<double>(1e-5f)) / std::sqrt(Pi));
    EXPECT_NEAR(PartialPenetrationM(session, 1e-5f, 5.0f), closed, 1e-13);
    EXPECT_THROW(PartialPenetrationM(session, 0.1f, 0.0f), EvaluationError);
    // The quadrature branch against a 30-digit value (mpmath): M(0.3, 2) = 0.869924160499389.
    EXPECT_NEAR(PartialPenetrationM(session, 0.3f, 2.0f), 0.869924160499389, 1e-7);
}

struct MReference
{
    float u;
    float beta;
    double value;
};
const MReference MTable[] = {
#include "m_reference.inc"
};

// M(u, beta), the integral of exp(-y) erf(beta sqrt(y)) / y from u, against a 30-digit table
// (tools/refvalues/m_table.py) over u = 1e-4..10 and beta = 0.05..20, with the pairs 0.1 % on
// either side of u = 5, 0.5 and 0.05 over beta^2, where the closed forms once took over however
// far off they were (M(1, 0.7) was 26 % low, and M jumped at 0.5 / beta^2): within 1e-5 of the
// value, or 2e-7, the quadrature's own tolerance, where that is larger.
TEST(PartialPenetration, MAgainstHighPrecisionTable)
{
    Session session;
    ASSERT_GE(std::size(MTable), 200u);
    for (const MReference& r : MTable)
        EXPECT_NEAR(
            PartialPenetrationM(session, r.u, r.beta), r.value, std::max(1e-5 * r.value, 2e-7))
            << "u = " << r.u << ", beta = " << r.beta;
}

TEST(PartialPenetration, ScreenTermCompletesTheIntegralOverBeta)
{
    Session session;
    EXPECT_EQ(MScreenTerm(0.05f, 1.5f, 1.5f), 0.0);
    // z1 M(z1) - z2 M(z2) + MScreenTerm = integral of M(u, zeta) d zeta from z2 to z1,
    // checked with Simpson's rule over quadratures of "M".
    const float u = 0.05f;
    const float z1 = 2.0f;
    const float z2 = 0.5f;
    integral::IntegrandContext context(session);
    const auto m = [&](double zeta) {
        return integral::Integrate4(
            context, u, 10000.0, 100, 1e-9, u, static_cast<float>(zeta), 0, 0, "M");
    };
    const int n = 200;
    const double h = (z1 - z2) / n;
    double simpson = m(z2) + m(z1);
    for (int k = 1; k < n; ++k)
        simpson += (k % 2 == 1 ? 4.0 : 2.0) * m(z2 + k * h);
    simpson *= h / 3.0;
    // MScreenTerm carries erfc to 1.5e-7 times s1 + s2 < 3.4, doubled.
    EXPECT_NEAR(z1 * m(z1) - z2 * m(z2) + MScreenTerm(u, z1, z2), simpson, 1.5e-6);
}

Session LayerSession(float thickness, float screen, float depth)
{
    Session session;
    TestData& t = session.Test;
    t.Thickness = thickness;
    for (auto* a :
        { &t.PumpScreenLength, &t.PumpScreenDepth, &t.ObsScreenLength, &t.ObsScreenDepth })
        a->Redim(2);
    t.PumpScreenLength(1) = screen;
    t.PumpScreenDepth(1) = depth;
    t.ObsScreenLength(1) = screen;
    t.ObsScreenDepth(1) = depth;
    return session;
}

TEST(LineSink, FarImagesVanishSoVariantOneIsVariantZero)
{
    // Variant 1 adds the images of the screen across the aquifer top; with both far away
    // (d + e large) their M values cancel and M is odd in beta, leaving variant 0 at
    // z = d - e.
    Session session = LayerSession(1000.0f, 10.0f, 500.0f);
    session.Test.ObsScreenDepth(1) = 497.0f;
    session.Analysis.SchemeVariant = 1;
    const double one = LineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 0.0f);
    session.Analysis.SchemeVariant = 0;
    const double zero = LineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 3.0f);
    EXPECT_NEAR(one, zero, 1e-7);
    EXPECT_GT(zero, 0.0);
    session.Analysis.SchemeVariant = 3;
    EXPECT_EQ(LineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 3.0f), 0.0);
    session.Test.PumpScreenLength(1) = 0.0f;
    session.Analysis.SchemeVariant = 0;
    EXPECT_THROW(LineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 3.0f), EvaluationError);
}

// A screen far shorter than its distance (a micron and less at 10 m) is the point sink it
// shrinks to, K(z) = 2 erfc(R sqrt(u) / r) / R with R = sqrt(r^2 + z^2), for the screened forms
// with the image of the screen's centre in the top (K(d + e) + K(d - e)); where only the pumping
// screen is that short, variant 2 is the pair of point sinks averaged over the observation
// screen (Simpson's rule here). The difference of M at the ends of such a screen is lost in the
// rounding of their arguments: 4 times too low at 1 micron, 34 times too high at 1e-10 m.
TEST(LineSink, AScreenTooShortToResolveIsThePointSink)
{
    const float u = 0.01f;
    const double r = 10.0;
    const double d = 6.0;
    const double e = 14.0;
    const auto K = [&](double z) {
        const double R = std::hypot(r, z);
        return 2.0 * std::erfc(R * std::sqrt(static_cast<double>(u)) / r) / R;
    };
    const auto pair = [&](double h) { return K(d + h) + K(d - h); };
    double alongTheObservationScreen = 0.0;
    const int steps = 2000;
    for (int k = 0; k <= steps; ++k) {
        const double h = e - 1.0 + 2.0 * k / steps;
        alongTheObservationScreen += (k == 0 || k == steps ? 1.0
                                             : k % 2 == 1  ? 4.0
                                                           : 2.0)
            * pair(h);
    }
    alongTheObservationScreen *= (2.0 / steps) / 3.0 / 2.0;
    const struct
    {
        int variant;
        float pumped, seen; // the two screens' lengths
        float z;
        double point;
    } rows[] = {
        { 0, 1e-6f, 2.0f, 8.0f, K(8.0) },
        { 0, 1e-10f, 2.0f, 8.0f, K(8.0) },
        { 0, 1e-20f, 2.0f, 8.0f, K(8.0) },
        { 0, 1e-10f, 2.0f, 0.0f, K(0.0) },
        { 0, 1e-10f, 2.0f, 26.0f, K(26.0) },
        { 1, 1e-6f, 2.0f, 0.0f, pair(e) },
        { 1, 1e-20f, 2.0f, 0.0f, pair(e) },
        { 2, 1e-8f, 1e-8f, 0.0f, pair(e) },
        { 2, 1e-8f, 2.0f, 0.0f, alongTheObservationScreen },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("variant " + std::to_string(row.variant) + " screen "
            + std::to_string(row.pumped) + " z " + std::to_string(row.z));
        Session session = LayerSession(20.0f, row.pumped, static_cast<float>(d));
        session.Test.ObsScreenDepth(1) = static_cast<float>(e);
        session.Test.ObsScreenLength(1) = row.seen;
        session.Analysis.SchemeVariant = static_cast<int16_t>(row.variant);
        EXPECT_NEAR(LineSinkDrawdown(session, 1, 1, u, static_cast<float>(r), row.z), row.point,
            1e-6 * row.point);
    }
}

TEST(LayerLineSink, FullPenetrationIsTheTheisFunction)
{
    // A screen over the whole layer: every sin(n a1) - sin(n a2) vanishes, up to a1 = pi
    // rounded to single (8.7e-8 off).
    Session session = LayerSession(20.0f, 20.0f, 10.0f);
    const double w = funcspec::WellFunction(0.01f);
    EXPECT_NEAR(LayerLineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 1), w, 1e-7);
    EXPECT_NEAR(LayerLineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 2), w, 1e-7);
    EXPECT_EQ(LayerLineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, 3), 0.0);
}

// The layer's series of a screen far shorter than the layer and the distance (1e-6 m and less
// at 5 m) is the series of the point the screen shrinks to, continuous with a screen of a few
// centimetres summed as a screen; the pumping screen, the observation screen or both that short.
// Their sines' difference, formed from single-precision ends, gave the unbounded Theis value
// (ends that round to one) or a multiple of the point's part.
TEST(LayerLineSink, AScreenTooShortToResolveIsThePoint)
{
    const struct
    {
        int16_t mode;
        float pumped, seen, resolvedPumped, resolvedSeen;
    } rows[] = {
        { 1, 1e-6f, 2.0f, 0.05f, 2.0f },
        { 1, 1e-12f, 2.0f, 0.05f, 2.0f },
        { 2, 1e-8f, 2.0f, 0.05f, 2.0f },
        { 2, 2.0f, 1e-8f, 2.0f, 0.05f },
        { 2, 1e-8f, 1e-8f, 0.05f, 0.05f },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + " screens " + std::to_string(row.pumped)
            + " / " + std::to_string(row.seen));
        const auto series = [&](float pumped, float seen) {
            Session session = LayerSession(20.0f, pumped, 6.0f);
            session.Test.ObsScreenLength(1) = seen;
            session.Test.ObsScreenDepth(1) = 9.0f;
            return LayerLineSinkDrawdown(session, 1, 1, 0.01f, 5.0f, row.mode);
        };
        const double resolved = series(row.resolvedPumped, row.resolvedSeen);
        EXPECT_NEAR(series(row.pumped, row.seen), resolved, 2e-4 * resolved);
    }
}

TEST(LayerLineSink, PartialScreenRaisesDrawdownNearItAndLowersItFarBelow)
{
    Session session = LayerSession(20.0f, 4.0f, 2.0f);
    const double w = funcspec::WellFunction(0.01f);
    const double nearScreen = LayerLineSinkDrawdown(session, 1, 1, 0.01f, 2.0f, 1);
    session.Test.ObsScreenDepth(1) = 19.0f;
    const double farBelow = LayerLineSinkDrawdown(session, 1, 1, 0.01f, 2.0f, 1);
    EXPECT_GT(nearScreen, w);
    EXPECT_LT(farBelow, w);
}

TEST(LeakyLineSink, WithoutLeakageItIsTheConfinedLayer)
{
    // beta = 0 and kappa = rho^2 give the arguments n rho pi / M of the confined layer.
    Session session = LayerSession(20.0f, 4.0f, 2.0f);
    session.Test.ObsScreenDepth(1) = 6.0f;
    const float u = 0.02f;
    const float rho = 3.0f;
    const double confined = LayerLineSinkDrawdown(session, 1, 1, u, rho, 1);
    const double leaky = LeakyLineDrawdown(session, u, 0.0f, rho * rho, 1, 1);
    EXPECT_NEAR(leaky, confined, 1e-5 * confined);
    // A full screen leaves the leaky well function.
    Session full = LayerSession(20.0f, 20.0f, 10.0f);
    EXPECT_NEAR(LeakyLineDrawdown(full, u, 0.3f, rho * rho, 1, 1), LeakyW(full, u, 0.3f), 1e-9);
}

TEST(LeakyUnderWaterTable, GuardsAndTheTermsOfItsVariants)
{
    Session session;
    session.Analysis.SchemeKey = "LeakyUnconst";
    AquiferParams& p = session.Params;
    p.LeakageFactor = 50.0f;
    p.LeakageFactor2 = 80.0f;
    p.Diffusivity = 100.0f;
    p.Diffusivity2 = 400.0f;
    p.Transmissivity = 10.0f;
    p.Transmissivity2 = 30.0f;
    session.Analysis.SchemeVariant = 1;
    const double one = LeakyUnconfDrawdown(session, 5.0f, 10.0f);
    session.Analysis.SchemeVariant = 0;
    const double zero = LeakyUnconfDrawdown(session, 5.0f, 10.0f);
    EXPECT_TRUE(std::isfinite(one));
    EXPECT_NE(zero, one);
    p.LeakageFactor = 1e-16f; // 1 / B^2 above 1e30
    EXPECT_EQ(LeakyUnconfDrawdown(session, 5.0f, 10.0f), 0.0);
}

TEST(SlightlyLeaky, NeverNegative)
{
    Session session;
    session.Test.AquitardThickness = 10.0f;
    for (float d : { 2.0f, 15.0f, 17.0f })
        EXPECT_GE(SlightlyLeakyDrawdown(session, 1.0f, 0.5f, 2.0f, d), 0.0) << d;
}

TEST(DrainageRoot, FindsTheSignChangeOrNothing)
{
    // a = 2, q = 1: e^-x (2 - 1 / W(x)) vanishes where W(x) = 1/2.
    const double x = DrainageRootSearch(2.0, 1.0);
    EXPECT_GT(x, 0.0);
    EXPECT_NEAR(funcspec::WellFunction(static_cast<float>(x)), 0.5, 1e-6);
    // a = 0: f < 0 everywhere, no root above 0.
    EXPECT_EQ(DrainageRootSearch(0.0, 1.0), 0.0);
    EXPECT_THROW(DrainageRootSearch(1.0, 0.0), EvaluationError);
}

} // namespace
} // namespace quelmora::func2
