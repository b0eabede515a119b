// Adaptive quadrature and named integrands: the rule tables against exact polynomial moments,
// the subdivision and heap contract, the stated reference integrals, nesting, and the guards
// of the kernels.
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/integral.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quelmora::integral {
namespace {

// Sum of w_i x_i^k over the rule against the exact moment of [-1, 1]. The tables hold 15
// significant digits, so the moments agree to a few 1e-15.
double MomentError(const std::array<double, 61>& weights, int k)
{
    double sum = 0.0;
    for (size_t i = 0; i < 61; ++i)
        sum += weights[i] * std::pow(KronrodAbscissae[i], k);
    const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
    return std::fabs(sum - exact);
}

TEST(QuadratureTables, KronrodIsExactToDegree91AndGaussToDegree59)
{
    for (int k = 0; k <= 91; ++k)
        EXPECT_LT(MomentError(KronrodWeights, k), 2e-14) << "Kronrod degree " << k;
    for (int k = 0; k <= 59; ++k)
        EXPECT_LT(MomentError(GaussWeights, k), 2e-14) << "Gauss degree " << k;
}

TEST(QuadratureTables, LayoutOfNodesAndWeights)
{
    EXPECT_EQ(KronrodAbscissae[0], 0.999484410050491);
    EXPECT_EQ(KronrodAbscissae[30], 0.0);
    EXPECT_EQ(KronrodWeights[0], 0.00138901369867701);
    EXPECT_EQ(KronrodWeights[30], 0.0514947294294516);
    EXPECT_EQ(GaussWeights[1], 0.00796819249616661);
    EXPECT_EQ(GaussWeights[59], 0.00796819249616661);
    for (size_t i = 0; i <= 60; ++i) {
        EXPECT_EQ(KronrodAbscissae[i], -KronrodAbscissae[60 - i]);
        EXPECT_EQ(KronrodWeights[i], KronrodWeights[60 - i]);
        EXPECT_EQ(GaussWeights[i], GaussWeights[60 - i]);
        if (i % 2 == 0) {
            EXPECT_EQ(GaussWeights[i], 0.0);
        }
        if (i > 0) {
            EXPECT_LT(KronrodAbscissae[i], KronrodAbscissae[i - 1]);
        }
    }
}

// A table whose rows carry their original position in column 1.
std::vector<IntervalRow> Rows(std::initializer_list<double> errors)
{
    std::vector<IntervalRow> rows;
    for (double e : errors)
        rows.push_back({ e, static_cast<double>(rows.size()), 0.0, 0.0 });
    return rows;
}

TEST(IntervalHeap, PopMovesTheLargestToTheEndAndKeepsTiesInPlace)
{
    auto rows = Rows({ 9, 7, 7, 1, 5 });
    IntervalHeapPop(rows, 5);
    EXPECT_EQ(rows[4][1], 0.0); // the root (9) moved to the last row with all its columns
    EXPECT_EQ(rows[4][0], 9.0);
    // Equal children 7 and 7: the left one (row 1) rises.
    EXPECT_EQ(rows[0][1], 1.0);
    EXPECT_EQ(rows[0][0], 7.0);
    EXPECT_EQ(rows[1][0], 5.0);
    EXPECT_EQ(rows[2][1], 2.0);

    auto single = Rows({ 3 });
    IntervalHeapPop(single, 1);
    EXPECT_EQ(single[0][1], 0.0);

    // A child equal to its parent stays below it: after the swap of rows 0 and 2, the moved
    // row 2 (4) keeps the root over row 1 (4).
    auto tie = Rows({ 1, 4, 4 });
    IntervalHeapPop(tie, 3);
    EXPECT_EQ(tie[2][1], 0.0);
    EXPECT_EQ(tie[0][1], 2.0);
    EXPECT_EQ(tie[1][1], 1.0);
}

TEST(IntervalHeap, SiftUpOnlyOnStrictlyLargerError)
{
    auto rows = Rows({ 5, 3, 5 });
    IntervalHeapSiftUp(rows, 2);
    EXPECT_EQ(rows[0][1], 0.0); // equal to the root: stays
    rows[2][0] = 6.0;
    IntervalHeapSiftUp(rows, 2);
    EXPECT_EQ(rows[0][1], 2.0);
    EXPECT_EQ(rows[2][1], 0.0);
}

class Quadrature : public ::testing::Test
{
protected:
    Session session;
    IntegrandContext context { session };

    double Run(std::string_view name, double lower, double upper, double tol, int32_t n,
        int32_t& count, bool& converged)
    {
        context.Integrand = IntegrandFromName(name);
        double result = 0.0;
        converged = GaussKronrodAdaptive(context, lower, upper, tol, n, result, count);
        return result;
    }
};

TEST_F(Quadrature, SmoothIntegrandIsAcceptedAfterOneInterval)
{
    int32_t count = 0;
    bool converged = false;
    const double v = Run("W(u)", 1.0, 10.0, 1e-7, 100, count, converged);
    EXPECT_TRUE(converged);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(v, 0.2193797774, 1e-10);
}

TEST_F(Quadrature, TheisWellFunctionReferenceValues)
{
    EXPECT_NEAR(
        Integrate4(context, 1e-5, 10000.0, 1000, 1e-7, 0, 0, 0, 0, "W(u)"), 10.9357198, 1e-7);
    EXPECT_NEAR(Integrate4(context, 1.0, 10000.0, 1000, 1e-7, 0, 0, 0, 0, "W(u)"), 0.2193839, 1e-7);
}

TEST_F(Quadrature, EmptyAndReversedRanges)
{
    int32_t count = 0;
    bool converged = false;
    EXPECT_EQ(Run("W(u)", 2.0, 2.0, 1e-7, 100, count, converged), 0.0);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(converged);
    const double forward = Run("W(u)", 0.5, 3.0, 1e-9, 100, count, converged);
    const double backward = Run("W(u)", 3.0, 0.5, 1e-9, 100, count, converged);
    EXPECT_NEAR(backward, -forward, 1e-14);
    EXPECT_GT(forward, 0.0);
}

TEST_F(Quadrature, NonPositiveToleranceFillsEveryRow)
{
    int32_t count = 0;
    bool converged = true;
    const double v = Run("W(u)", 1.0, 10.0, 0.0, 7, count, converged);
    EXPECT_FALSE(converged);
    EXPECT_EQ(count, 7);
    EXPECT_NEAR(v, 0.2193797774, 1e-10);
    Run("W(u)", 1.0, 10.0, -1.0, 1, count, converged);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(converged);
}

TEST_F(Quadrature, ErrorSumEqualToToleranceIsNotConverged)
{
    context.Integrand = IntegrandId::WellU;
    double error = 0.0;
    const double first = GaussKronrodRule(context, 0.1, 10.0, error);
    ASSERT_GT(error, 0.0);
    int32_t count = 0;
    bool converged = false;
    Run("W(u)", 0.1, 10.0, error, 100, count, converged);
    EXPECT_GT(count, 1);
    EXPECT_EQ(Run("W(u)", 0.1, 10.0, std::nextafter(error, 1.0), 100, count, converged), first);
    EXPECT_EQ(count, 1);
}

TEST_F(Quadrature, SubdivisionReachesATightTolerance)
{
    // "M" with p2 large is W's kernel (erf(p2 sqrt x) = 1); from 1e-3 to 10000 its peak at the
    // lower end needs many halvings. E1(1e-3 as a single) = 6.3315393166861729 (mpmath).
    int32_t count = 0;
    bool converged = false;
    context.IntegrandParams[1] = 1e4f;
    const double v = Run("M", 0.001f, 10000.0, 1e-9, 1000, count, converged);
    EXPECT_TRUE(converged);
    EXPECT_GT(count, 10);
    EXPECT_NEAR(v, 6.3315393166861729, 1e-9);
}

TEST_F(Quadrature, UnknownNamesIntegrateToZero)
{
    for (const char* name : { "", "w(u)", "W(u) ", "Theis" })
        EXPECT_EQ(Integrate4(context, 1.0, 2.0, 100, 1e-7, 1, 1, 1, 1, name), 0.0) << name;
    EXPECT_EQ(IntegrandFromName("W(u,b)"), IntegrandId::WellUB);
    EXPECT_EQ(IntegrandFromName("RadialHetero"), IntegrandId::RadialHetero);
}

TEST_F(Quadrature, EntriesStoreOnlyTheirParameters)
{
    context.IntegrandParams = { 9, 9, 9, 9, 9, 9, 9 };
    Integrate4(context, 1, 2, 10, 1e-7, 1, 2, 3, 4, "W(u)");
    EXPECT_EQ(context.IntegrandParams, (std::array<float, 7> { 1, 2, 3, 4, 9, 9, 9 }));
    Integrate5(context, 1, 2, 10, 1e-7, 5, 6, 7, 8, 1, "W(u)");
    EXPECT_EQ(context.IntegrandParams, (std::array<float, 7> { 5, 6, 7, 8, 1, 9, 9 }));
    Integrate7(context, 1, 2, 10, 1e-7, 1, 2, 3, 4, 5, 6, 7, "M");
    EXPECT_EQ(context.IntegrandParams, (std::array<float, 7> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(context.Integrand, IntegrandId::M);
}

TEST_F(Quadrature, FaultsAreEvaluationErrors)
{
    EXPECT_THROW(Integrate4(context, 1, 2, 0, 1e-7, 0, 0, 0, 0, "W(u)"), EvaluationError);
    // The water-table leaky kernels divide by roots that exist only under their scheme.
    EXPECT_THROW(
        Integrate4(context, 0.1, 1, 10, 1e-7, 1, 1, 1, 1, "LeakyUnconst1"), EvaluationError);
}

TEST_F(Quadrature, NestedIntegralLeavesTheOuterOneUnchanged)
{
    // "RiverZlotnik+Leaky": exp(-x) W(u(x), beta(x)) with an inner quadrature per node.
    const float p[5] = { 2.0f, 5.0f, 1.0f, 0.5f, 0.25f };
    const double v = Integrate5(
        context, 0.0, 5.0, 100, 1e-7, p[0], p[1], p[2], p[3], p[4], "RiverZlotnik+Leaky");
    EXPECT_EQ(context.Integrand, IntegrandId::RiverZlotnikLeaky);
    EXPECT_EQ(context.IntegrandParams, (std::array<float, 7> { 2, 5, 1, 0.5f, 0.25f, 0, 0 }));

    // The same integral by a hand-written outer rule over the inner one.
    IntegrandContext inner(session);
    double reference = 0.0;
    const int n = 2000;
    for (int k = 0; k < n; ++k) {
        const double x = (k + 0.5) * 5.0 / n;
        const double g = std::pow(p[3] * x + p[2], 2) + p[4];
        const float u = static_cast<float>(g / p[0]);
        const float beta = static_cast<float>(std::sqrt(g) / p[1]);
        reference += std::exp(-x)
            * Integrate4(inner, u, 10000.0, 100, 1e-7, u, beta, 0, 0, "W(u,b)") * 5.0 / n;
    }
    EXPECT_NEAR(v, reference, 1e-6);
}

TEST_F(Quadrature, FractureHorizontCarriesItsVariableIntoTheInnerIntegral)
{
    session.Analysis.SchemeVariant = 6;
    const float p[5] = { 0.0f, 0.5f, 0.3f, 0.2f, 0.4f };
    context.IntegrandParams = { p[0], p[1], p[2], p[3], p[4], 0, 0 };
    context.Integrand = IntegrandId::FractureHorizont;
    const double x = 0.7;
    const double value = NamedIntegrand(context, x);
    EXPECT_EQ(context.Integrand, IntegrandId::FractureHorizont);
    EXPECT_EQ(context.SavedIntegrationVariable, 0.0);

    // G F I with I = integral over (0, 1) of I0(p2 xi / x) exp(-xi^2 / (4 x)) xi.
    double inner = 0.0;
    const int n = 4000;
    for (int k = 0; k < n; ++k) {
        const double xi = (k + 0.5) / n;
        inner += funcspec::BesselI0(p[1] * xi / x) * std::exp(-xi * xi / (4 * x)) * xi / n;
    }
    const double g = std::exp(-p[1] * p[1] / x) / x;
    EXPECT_NEAR(value, g * FractureSeries(context, x) * inner, 1e-6);
}

class Integrands : public ::testing::Test
{
protected:
    Session session;
    IntegrandContext context { session };

    double At(IntegrandId id, std::array<float, 7> p, double x)
    {
        context.Integrand = id;
        context.IntegrandParams = p;
        return NamedIntegrand(context, x);
    }
};

TEST_F(Integrands, GuardsReturnZero)
{
    EXPECT_EQ(At(IntegrandId::Hub, { 2, 1 }, 1.5), 0.0); // x below p1
    EXPECT_EQ(At(IntegrandId::Hub, { -1, 1 }, 1.5), 0.0);
    EXPECT_GT(At(IntegrandId::Hub, { 1, 1 }, 1.5), 0.0);
    EXPECT_EQ(At(IntegrandId::LeakySlightly, { 1, -1, 1 }, 0.5), 0.0); // q < 0
    EXPECT_EQ(At(IntegrandId::RiverZlotnik, { 1e-18f, 0, 1, 1, 0 }, 1.0), 0.0); // u >= 1e18
    EXPECT_EQ(At(IntegrandId::Cooper, { 1, 1 }, 0.0), 0.0);
}

TEST_F(Integrands, WaterTableLeakyRootsVanishingGiveZeroForTheirKernelsOnly)
{
    session.Analysis.SchemeKey = "LeakyUnconst";
    session.Analysis.SchemeVariant = 0;
    // p2 = p3 = 0 and p4 = 1: R = 0 at every x.
    EXPECT_EQ(At(IntegrandId::LeakyUnconst2, { 1, 0, 0, 1 }, 0.5), 0.0);
    // Kernels that do not use the roots are evaluated as they are.
    EXPECT_EQ(At(IntegrandId::WellU, { 1, 0, 0, 1 }, 0.5), std::exp(-0.5) / 0.5);
    EXPECT_GT(At(IntegrandId::LeakyUnconst1, { 1, 0.5f, 0.5f, 0.5f }, 0.5), 0.0);
}

TEST_F(Integrands, AquitardStorageOfZeroDoesNotBreakOtherIntegrals)
{
    session.Analysis.SchemeKey = "LeakyCapasity";
    session.Analysis.SchemeVariant = 0;
    session.Params.AquitardStorage = 0.0f;
    EXPECT_NEAR(Integrate4(context, 0.01, 10000.0, 100, 1e-7, 0.01f, 0.1f, 0, 0, "W(u,b)"),
        3.8150165316809215, 1e-6);
    EXPECT_THROW(At(IntegrandId::LeakyCapasity, { 1, 1, 1, 1 }, 0.5), EvaluationError);
    session.Analysis.SchemeVariant = 6;
    EXPECT_EQ(At(IntegrandId::LeakyCapasity, { 1, 1, 1, 1 }, 0.5), 0.0);
}

TEST_F(Integrands, HorizontalWellSeriesByVariant)
{
    const std::array<float, 7> p { 0, 0.3f, 0.1f, 0.2f, 0.25f, 0.5f, 1.0f };
    const double x = 100.0; // exp(-pi^2 x) underflows: the series adds nothing
    const double p2 = p[1];
    const double p3 = p[2];
    const double p4 = p[3];
    const double e1 = funcspec::Erf(static_cast<float>((p2 + p3) / (2 * 10.0)));
    const double e2 = funcspec::Erf(static_cast<float>((p2 - p3) / (2 * 10.0)));
    const double g = std::exp(-p4 * p4 / (4 * x));
    session.Analysis.SchemeVariant = 0;
    EXPECT_DOUBLE_EQ(At(IntegrandId::HorWell, p, x), (e2 + e1) * g / 10.0);
    for (int16_t v : { 1, 2, 5 }) {
        session.Analysis.SchemeVariant = v;
        EXPECT_EQ(At(IntegrandId::HorWell, p, 0.01), 0.0) << v;
    }
    // At small x the series adds exp(-pi^2 x) cos(pi p5) cos(pi p6) + ...
    session.Analysis.SchemeVariant = 0;
    double sum = 0.0;
    context.IntegrandParams = p;
    LayerCosineSeries(context, sum, 0.05);
    double reference = 0.0;
    for (int n = 1; n <= 50; ++n)
        reference += std::exp(-n * n * funcspec::Pi * funcspec::Pi * 0.05)
            * std::cos(n * funcspec::Pi * 0.25) * std::cos(n * funcspec::Pi * 0.5);
    EXPECT_NEAR(sum, reference, 1e-15);
}

TEST_F(Integrands, BesselRatioKernelsByVariant)
{
    const std::array<float, 7> p { 0.1f, 1.5f, 1.2f, 1.0f, 1.3f, 0.7f, 0.9f };
    for (int16_t v : { 0, 1, 2, 3 }) {
        session.Analysis.SchemeVariant = v;
        EXPECT_EQ(At(IntegrandId::HConstRadialHetero, p, 0.8), 0.0) << v;
        EXPECT_EQ(At(IntegrandId::RadialHetero, p, 0.8), 0.0) << v;
    }
    session.Analysis.SchemeVariant = 0;
    const double slug = At(IntegrandId::SlugSkin, p, 0.8);
    EXPECT_NE(slug, 0.0);
    for (int16_t v : { 4, 5, 9 }) {
        session.Analysis.SchemeVariant = v;
        EXPECT_EQ(At(IntegrandId::SlugSkin, p, 0.8), slug) << v;
        if (v != 9) {
            EXPECT_NE(At(IntegrandId::HConstRadialHetero, p, 0.8), 0.0) << v;
            EXPECT_NE(At(IntegrandId::RadialHetero, p, 0.8), 0.0) << v;
        }
    }
    // The constant-head kernel vanishes at the well radius itself.
    for (double x : { 0.01, 0.5, 3.0, 40.0 })
        EXPECT_EQ(At(IntegrandId::Aub, { 0.5f, 1.0f }, x), 0.0) << x;
}

TEST_F(Integrands, SkinZoneLikeTheAquiferReducesToTheHomogeneousKernel)
{
    // With the skin zone as conductive and storative as the aquifer (p5 = p3, p6 = 1) and a
    // unit well radius, the Wronskian J1 Y0 - J0 Y1 = 2 / (pi z) turns the composite
    // constant-head kernel into pi R / 2 times "A(u,b)".
    session.Analysis.SchemeVariant = 4;
    const float u = 0.2f;
    const float b = 2.0f;
    const float R = 1.5f;
    for (double x : { 0.05, 0.7, 2.5 }) {
        const double hetero = At(IntegrandId::HConstRadialHetero, { u, b, R, 1.0f, R, 1.0f, 0 }, x);
        const double homogeneous = At(IntegrandId::Aub, { u, b }, x);
        EXPECT_NEAR(hetero, funcspec::Pi * R / 2 * homogeneous, 1e-6 * std::fabs(hetero)) << x;
    }
}

} // namespace
} // namespace quelmora::integral

namespace quelmora::integral {
namespace {

TEST(HantushKernels, SharedFormsAgree)
{
    // Aquitard storage variant 5 is Hantush's H(u, b) kernel with b the sum of the two
    // aquitard terms; with b = 0 the H function is W(u).
    Session session;
    session.Analysis.SchemeKey = "LeakyCapasity";
    session.Analysis.SchemeVariant = 5;
    IntegrandContext capacity(session);
    const double h = Integrate4(capacity, 0.05, 10000.0, 100, 1e-9, 0.05f, 0.25f, 0, 0, "H(u,b)");
    const double v5
        = Integrate4(capacity, 0.05, 10000.0, 100, 1e-9, 0.05f, 0.125f, 0.125f, 0, "LeakyCapasity");
    EXPECT_EQ(v5, h);
    EXPECT_LT(h, funcspec::WellFunction(0.05f));
    const double w = Integrate4(capacity, 0.05, 10000.0, 100, 1e-9, 0.05f, 0.0f, 0, 0, "H(u,b)");
    // erfc(0) by Abramowitz & Stegun 7.1.26 is 1 within 1e-9.
    const double theis = Integrate4(capacity, 0.05, 10000.0, 100, 1e-9, 0, 0, 0, 0, "W(u)");
    EXPECT_NEAR(w, theis, 1e-8);
}

// The quadrature keeps J0(p2 x) / x of the "Boulton" kernel at the intervals a thread integrated:
// an integral must not depend on what the thread integrated before it (another time p1, another
// distance p2), nor on the release of what is kept.
TEST(BoultonQuadrature, AnIntegralDoesNotDependOnTheIntegralsBeforeIt)
{
    const Session session;
    auto integral = [&session](float p1, float p2) {
        IntegrandContext context(session);
        return Integrate4(
            context, 0.0, 10000.0, 1000, 1e-7, p1, p2, 0.0f, 0.0f, IntegrandId::Boulton);
    };
    auto onFreshThread = [&integral](float p1, float p2) {
        double value = 0.0;
        std::thread([&] { value = integral(p1, p2); }).join();
        return value;
    };
    for (const float p1 : { 0.5f, 50.0f })
        for (const float p2 : { 0.1f, 2.5f }) {
            SCOPED_TRACE(testing::Message() << "p1 " << p1 << " p2 " << p2);
            const double fresh = onFreshThread(p1, p2);
            integral(3.0f * p1, p2);
            integral(p1, 1.5f * p2);
            EXPECT_EQ(integral(p1, p2), fresh);
            ReleaseQuadratureCaches();
            EXPECT_EQ(integral(p1, p2), fresh);
        }
}

} // namespace
} // namespace quelmora::integral
