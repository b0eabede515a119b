/*
 * Builds type curves, the lg F ordinates of well functions over a fixed grid, and checks them
 * against values worked out independently with the standard library's exponential integral, erfc
 * and Bessel functions. The tests start from one session with a single pumping well and a single
 * observation well, change what they need, and pass it to MakeTypeCurve, whose points are read
 * from index 1 up to Count(). Later tests pass such a curve on to MoveTypeCurve, which turns it
 * into shifted line segments, and compare these with the drawdown of a computed pumping test. The
 * rest pins down when the result is empty or flat, and that the number of workers does not change
 * it.
 */
#include "app/plot/typecurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelmora {
namespace {

using typecurve::GridOf;
using typecurve::MakeTypeCurve;
using typecurve::MoveTypeCurve;
using typecurve::Segment;

// One pumping well of 1000 m3/day and one observation well 30 m away, 25 m and 40 m from the
// first boundary; a layer 20 m thick with both screens 4 m long.
Session CurveFixture(const std::string& key, const std::string& plot = "lg(s) - lg(t)")
{
    // The tables are addressed from 1, so Redim(1) provides the single entry (1) and Redim(1, 1)
    // the pair of pumping well 1 and observation well 1.
    Session s;
    TestData& d = s.Test;
    d.PumpCount = 1;
    d.ObsCount = 1;
    d.Rates.Redim(1);
    d.Rates(1) = 1000.0f;
    d.Distances.Redim(1, 1);
    d.Distances(1, 1) = 30.0f;
    d.VerticalOffsets.Redim(1, 1);
    d.VerticalOffsets(1, 1) = 2.0f;
    d.PumpBoundDist.Redim(1);
    d.PumpBoundDist(1) = 25.0f;
    d.ObsBoundDist.Redim(1);
    d.ObsBoundDist(1) = 40.0f;
    // The second-boundary distances are given a size but no value here; a test that depends on
    // them has to fill them itself.
    d.PumpBoundDist2.Redim(1);
    d.ObsBoundDist2.Redim(1);
    d.PumpScreenDepth.Redim(1);
    d.PumpScreenDepth(1) = 6.0f;
    d.ObsScreenDepth.Redim(1);
    d.ObsScreenDepth(1) = 8.0f;
    d.PumpScreenLength.Redim(1);
    d.PumpScreenLength(1) = 4.0f;
    d.ObsScreenLength.Redim(1);
    d.ObsScreenLength(1) = 4.0f;
    d.StripWidth = 300.0f;
    d.Thickness = 20.0f;
    s.Params.Transmissivity = 100.0f;
    s.Params.VerticalConductivity = 5.0f;
    s.Params.Storativity = 1e-4f;
    s.Flags.Isotropic = true;
    s.Analysis.SchemeKey = key;
    s.Analysis.PlotName = plot;
    return s;
}

// std::expint is Ei, and for u > 0 the well function is W(u) = E1(u) = -Ei(-u); for example E1(1)
// is about 0.2194. The argument must stay positive, which the powers of ten passed in guarantee.
double E1(double u) { return -std::expint(-u); }

TEST(TypeCurve, GridTakesTheRadialPlotFirstThenTheScheme)
{
    struct Row
    {
        const char* key;
        const char* plot;
        int count;
        float start;
        float end;
    };
    // Count, start and end together fix the step: 211 points from -1 to 20 are 210 steps of 0.1,
    // and 530 points from -10 to 0.58 are 529 steps of 0.02. Theis and Point differ on the time
    // plots but share one grid on "lg(s) - lg(r)", which shows that the plot is looked at before
    // the scheme.
    const Row rows[] = {
        { "Theis", "lg(s) - lg(t)", 211, -1.0f, 20.0f },
        { "Point", "lg(s) - lg(t / r ^ 2)", 121, -2.0f, 10.0f },
        { "Leaky", "lg(s) - lg(t)", 111, -1.0f, 10.0f },
        { "Theis-II", "lg(s*) - lg(t)", 111, -1.0f, 10.0f },
        { "Theis", "lg(s) - lg(r)", 530, -10.0f, 0.58f },
        { "Point", "lg(s) - lg(r)", 530, -10.0f, 0.58f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " on " + row.plot);
        const Session s = CurveFixture(row.key, row.plot);
        EXPECT_EQ(GridOf(s).Count, row.count);
        // The grid is checked twice, as GridOf announces it and as the finished curve carries it.
        // The ASSERT on the count comes first because the last point is then read at that index.
        const auto curve = MakeTypeCurve(s, 1);
        ASSERT_EQ(curve.Count(), row.count);
        EXPECT_FLOAT_EQ(curve.X[1], row.start);
        EXPECT_NEAR(curve.X[static_cast<size_t>(row.count)], row.end, 1e-5);
    }
}

TEST(TypeCurve, OrdinatesFollowTheClosedForms)
{
    struct Row
    {
        const char* key;
        const char* plot;
        double (*f)(double x); // F at grid abscissa x
    };
    // On the time plots x is lg(1/u), so u = 10^-x, and the point source takes erfc of the root of
    // u, hence x / 2. On the distance plot x is the lg of a distance ratio; u grows with its
    // square, which gives 10^(2x). At x = 0 the Theis rows expect lg 0.2194, about -0.659.
    const Row rows[] = {
        { "Theis", "lg(s) - lg(t)", [](double x) { return E1(std::pow(10.0, -x)); } },
        { "Unconf", "lg(s) - lg(t)", [](double x) { return E1(std::pow(10.0, -x)); } },
        { "Point", "lg(s) - lg(t)", [](double x) { return std::erfc(std::pow(10.0, -x / 2)); } },
        { "Leaky", "lg(s) - lg(r)",
            [](double x) { return std::cyl_bessel_k(0.0, std::pow(10.0, x)); } },
        { "Theis", "lg(s) - lg(r)", [](double x) { return E1(std::pow(10.0, 2 * x)); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " on " + row.plot);
        const auto curve = MakeTypeCurve(CurveFixture(row.key, row.plot), 1);
        // An empty curve would skip the loop below and pass without a single comparison.
        ASSERT_GT(curve.Count(), 100);
        for (int k = 1; k <= curve.Count(); ++k) {
            const double f = row.f(curve.X[static_cast<size_t>(k)]);
            if (f < 1e-3)
                continue; // the approximations' absolute errors dominate below
            // A tolerance of 0.002 in lg F allows a relative error of about 0.46 % in F.
            EXPECT_NEAR(curve.Y[static_cast<size_t>(k)], std::log10(f), 2e-3) << "x " << k;
        }
    }
}

TEST(TypeCurve, LeakyWithoutLeakageIsTheWellFunctionAndTheBoundaryImageSubtracts)
{
    Session leaky = CurveFixture("Leaky");
    // A leakage factor of 0 stands for no leakage here, so the result has to fall back to the
    // Theis curve instead of dividing by it.
    leaky.Params.LeakageFactor = 0.0f;
    const auto l = MakeTypeCurve(leaky, 1);
    const auto t = MakeTypeCurve(CurveFixture("Theis"), 1);
    // The leaky curve has 111 points and the Theis curve 211, but both start at -1 with a step of
    // 0.1, so equal indices mean equal abscissas and the shorter count bounds the loop.
    ASSERT_EQ(l.Count(), 111);
    for (int k = 1; k <= l.Count(); ++k)
        EXPECT_NEAR(l.Y[static_cast<size_t>(k)], t.Y[static_cast<size_t>(k)], 2e-3) << k;

    // Theis-I with one well: lg(W(u) - W(u q)), q = (r' / r1)^2 with r'^2 = r^2 + 4 dp do.
    const auto b = MakeTypeCurve(CurveFixture("Theis-I"), 1);
    // With r = 30, dp = 25 and do = 40 this is (900 + 4000) / 900, about 5.44. For small u the
    // difference of the two well functions settles at ln q, about 1.69, so the curve flattens near
    // lg F = 0.23 instead of rising on.
    const double q = (30.0 * 30.0 + 4.0 * 25.0 * 40.0) / (30.0 * 30.0);
    int positive = 0;
    for (int k = 1; k <= b.Count(); ++k) {
        const double u = std::pow(10.0, -b.X[static_cast<size_t>(k)]);
        const double f = E1(u) - E1(u * q);
        // A logarithm needs a positive argument: clearly positive differences are compared,
        // non-positive ones must be stored as exactly 0, and the small ones between are left
        // unchecked.
        if (f > 1e-3) {
            ++positive;
            EXPECT_NEAR(b.Y[static_cast<size_t>(k)], std::log10(f), 2e-3) << k;
        } else if (f <= 0.0) {
            EXPECT_EQ(b.Y[static_cast<size_t>(k)], 0.0f) << k;
        }
    }
    // Makes sure that the comparison branch really ran for a good part of the curve.
    EXPECT_GT(positive, 50);
}

TEST(TypeCurve, SeveralWellsAtConstantRatesCarryTheirRates)
{
    // A second pumping well of 500 m3/day 60 m from the observation well.
    Session s = CurveFixture("Theis");
    TestData& d = s.Test;
    d.PumpCount = 2;
    d.WellCountKind = "Multi";
    // RedimPreserve keeps the 1000 of well 1 while adding a place for well 2. The distance table
    // is resized without preserving, so both of its entries are written again.
    d.Rates.RedimPreserve(2);
    d.Rates(2) = 500.0f;
    d.Distances.Redim(2, 1);
    d.Distances(1, 1) = 30.0f;
    d.Distances(2, 1) = 60.0f;
    const auto theis = MakeTypeCurve(s, 1);
    d.RateKind = "Var";
    const auto varying = MakeTypeCurve(s, 1);
    for (int k = 1; k <= theis.Count(); k += 10) {
        const double u = std::pow(10.0, -theis.X[static_cast<size_t>(k)]);
        // u belongs to well 1 at 30 m; well 2 is twice as far away, and u grows with the square of
        // the distance, hence 4u. At x = 0 the sum is 1000 * 0.2194 + 500 * 0.0038, about 221.3,
        // and the ordinate about 2.345.
        const double f = 1000.0 * E1(u) + 500.0 * E1(4.0 * u);
        if (f > 1e-3) {
            EXPECT_NEAR(theis.Y[static_cast<size_t>(k)], std::log10(f), 2e-3) << k;
        }
        // With varying rates the curve is pumping well 1's alone.
        if (E1(u) > 1e-3) {
            EXPECT_NEAR(varying.Y[static_cast<size_t>(k)], std::log10(E1(u)), 2e-3) << k;
        }
    }
}

TEST(TypeCurve, BuildsNoCurveWithoutAWellOrWithAZeroDistance)
{
    EXPECT_EQ(MakeTypeCurve(CurveFixture("Theis"), 0).Count(), 0); // nothing selected
    Session zero = CurveFixture("Theis-I");
    // The image-well ratio of this scheme has the squared distance as its divisor, so a zero
    // distance leaves nothing to compute.
    zero.Test.Distances(1, 1) = 0.0f;
    EXPECT_EQ(MakeTypeCurve(zero, 1).Count(), 0);
    Session point = CurveFixture("Point-I");
    point.Test.Distances(1, 1) = 0.0f;
    // The offset is cleared as well, because the fixture's 2 m would still keep the point source
    // apart from the observation point.
    point.Test.VerticalOffsets(1, 1) = 0.0f;
    EXPECT_EQ(MakeTypeCurve(point, 1).Count(), 0);
    // On "lg(s) - lg(r)" the selected entry is a time: a family that needs a well is not built,
    // the well-free ones are, whatever the entry.
    EXPECT_EQ(MakeTypeCurve(CurveFixture("Theis-I", "lg(s) - lg(r)"), 1).Count(), 0);
    EXPECT_EQ(MakeTypeCurve(CurveFixture("Leaky", "lg(s) - lg(r)"), 7).Count(), 530);
    // A scheme without a type curve: a flat chain at lg F = 0.
    const auto flat = MakeTypeCurve(CurveFixture("Boulton"), 1);
    ASSERT_EQ(flat.Count(), 111);
    for (int k = 1; k <= flat.Count(); ++k)
        EXPECT_EQ(flat.Y[static_cast<size_t>(k)], 0.0f);
}

TEST(TypeCurve, MovedToTheMatchPointPassesThroughATheisTest)
{
    const double T = 100.0, S = 1e-4, Q = 1000.0, r = 30.0;
    const auto curve = MakeTypeCurve(CurveFixture("Theis"), 1);
    // Since 1/u = 4Tt / (r^2 S), lg t is x plus lg(r^2 S / 4T). Here that is lg(2.25e-4), about
    // -3.648, and the vertical shift lg(Q / 4 pi T) is about -0.099.
    const float dx = static_cast<float>(std::log10(r * r * S / (4 * T)));
    const float dy = static_cast<float>(std::log10(Q / (4 * 3.14159265358979 * T)));
    std::vector<Segment> seg;
    MoveTypeCurve(curve, curve.Count(), dx, dy, seg);
    // Slot 0 is a placeholder, and segment k ends at curve point k. Segment 1 has no predecessor,
    // so it starts and ends at the first point.
    ASSERT_EQ(seg.size(), static_cast<size_t>(curve.Count()) + 1);
    EXPECT_EQ(seg[1].X1, seg[1].X2);
    EXPECT_EQ(seg[1].Y1, seg[1].Y2);
    // The curve's origin (x = 0 at point 11, lg F = 0) sits on the match point.
    EXPECT_NEAR(seg[11].X2 - dx, 0.0, 1e-6);
    for (double t = 1e-4; t < 10.0; t *= 1.7) {
        // Times with u above 1, here those before 2.25e-4 day, lie on the steep early part and are
        // left out.
        const double u = r * r * S / (4 * T * t);
        if (u > 1.0)
            continue;
        const double lgs = std::log10(Q / (4 * 3.14159265358979 * T) * E1(u));
        const double lgt = std::log10(t);
        bool crossed = false;
        // Starts at 2 because segment 1 has zero length and would make the interpolation below
        // divide by zero.
        for (size_t k = 2; k < seg.size(); ++k) {
            if (seg[k].X1 <= lgt && lgt <= seg[k].X2) {
                const double a = (lgt - seg[k].X1) / (seg[k].X2 - seg[k].X1);
                EXPECT_NEAR(seg[k].Y1 + a * (seg[k].Y2 - seg[k].Y1), lgs, 0.01) << "t " << t;
                crossed = true;
                break;
            }
        }
        // Without this check a time outside the moved curve would go by without a comparison.
        EXPECT_TRUE(crossed) << "t " << t;
    }
    // A move keeps the shape: every end point shifts by the change of the offset alone.
    std::vector<Segment> moved;
    // The offsets count from the unmoved curve, not from the previous position, so the same curve
    // object is passed again with the complete new shift.
    MoveTypeCurve(curve, curve.Count(), dx + 1.0f, dy - 0.5f, moved);
    for (size_t k = 1; k < seg.size(); ++k) {
        EXPECT_NEAR(moved[k].X2 - seg[k].X2, 1.0, 1e-5);
        EXPECT_NEAR(moved[k].Y2 - seg[k].Y2, -0.5, 1e-5);
    }
}

TEST(TypeCurve, SpreadingThePointsOverWorkersGivesTheSameCurve)
{
    for (const char* key : { "Line-II-II", "Line-II" }) {
        for (const char* place : { "TB", "LR" }) {
            SCOPED_TRACE(std::string(key) + " " + place);
            Session s = CurveFixture(key);
            s.Analysis.BoundaryPosition = place;
            s.Test.ReflectionCount = 3;
            const auto one = MakeTypeCurve(s, 1, 1);
            const auto four = MakeTypeCurve(s, 1, 4);
            ASSERT_EQ(one.Count(), 111);
            // Compared exactly and not within a tolerance: each point has to come out the same
            // whichever worker computes it.
            EXPECT_EQ(one.Y, four.Y);
            // Two curves lying flat at 0 would also be equal, so more than 50 nonzero ordinates
            // are required.
            int drawn = 0;
            for (int k = 1; k <= one.Count(); ++k)
                drawn += one.Y[static_cast<size_t>(k)] != 0.0f ? 1 : 0;
            EXPECT_GT(drawn, 50);
        }
    }
}

} // namespace
} // namespace quelmora
