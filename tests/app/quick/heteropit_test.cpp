#include "app/quick/hetero.h"
#include "app/quick/pit.h"
#include "app/quick/quickformat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <tuple>

using namespace quelmora::quick;

namespace {

constexpr double TwoPi = 6.28318530717958;

// The value a result box shows.
double Shown(std::optional<double> v) { return v ? BoxValue(ResultText(*v)) : NAN; }
std::string Text(std::optional<double> v) { return v ? ResultText(*v) : std::string(); }

} // namespace

TEST(HeterogeneousAquifer, EqualConductivitiesLeaveOnlyTheMirrorTerm)
{
    TwoZoneInputs zones;
    zones.k2 = zones.k1 = 2;
    zones.r1 = 25;
    const TwoDrawdowns z = TwoZoneDrawdowns(zones);
    const double base = zones.Q / (TwoPi * 2 * zones.m);
    EXPECT_NEAR(*z.s1, base * std::log(std::sqrt(25.0 * 25 + 4 * 30 * 10) / 25), 1e-12);
    EXPECT_NEAR(*z.s2, base * std::log(std::sqrt(120.0 * 120 + 4 * 30 * 130) / 120), 1e-12);

    SemicircleInputs semi;
    semi.k2 = semi.k1;
    const auto lpc = SemicircleLpc(semi);
    ASSERT_TRUE(lpc);
    const TwoDrawdowns c = SemicircleDrawdowns(semi, lpc, BoxValue(ResultText(*lpc)));
    EXPECT_NEAR(*c.s1,
        semi.Q / (TwoPi * semi.m) * std::log(std::sqrt(60.0 * 60 + 4 * 120 * 100) / 60), 1e-12);
    semi.Q *= 2;
    EXPECT_NEAR(*SemicircleDrawdowns(semi, lpc, BoxValue(ResultText(*lpc))).s1, 2 * *c.s1, 1e-12);
}

TEST(HeterogeneousAquifer, RejectedGeometriesEmptyOnlyTheirResults)
{
    // The well's image falls on point 1 in the first term: s1 has no value, s2 still has one.
    TwoZoneInputs zones;
    zones.r1 = 20;
    zones.L = 10;
    TwoDrawdowns z = TwoZoneDrawdowns(zones);
    EXPECT_FALSE(z.s1);
    EXPECT_TRUE(z.s2);
    // A point nearer the line than the well allows: the ratio under the root is not positive.
    zones = {};
    zones.r1 = 5;
    zones.L = 12;
    EXPECT_FALSE(TwoZoneDrawdowns(zones).s1);
    zones = {};
    zones.m = 0;
    z = TwoZoneDrawdowns(zones);
    EXPECT_FALSE(z.s1 || z.s2);

    SemicircleInputs semi;
    semi.Lw = 160; // beyond Lwc = 150
    EXPECT_FALSE(SemicircleLpc(semi));
    z = SemicircleDrawdowns(semi, SemicircleLpc(semi), 0);
    EXPECT_FALSE(z.s1 || z.s2);
    semi = {};
    semi.r1 = 10; // shorter than |Lw - Lp1|: no real Lpc
    EXPECT_FALSE(SemicircleLpc(semi));

    TwoZoneInputs still;
    still.Q = 0;
    EXPECT_EQ(Text(TwoZoneDrawdowns(still).s1), "0");
}

TEST(HeterogeneousAquifer, WedgeImagesAreTheWellMirroredAcrossItsRays)
{
    // The well at distances Lw and Lw' from the sides, found independently: the point on the
    // line y = Lw whose distance from the ray at theta is Lw'.
    const double Lw = 120, Lw1 = 90;
    for (double theta : { 90.0, 45.0, 30.0, 15.0 }) {
        const double t = theta * std::numbers::pi / 180;
        const double wy = Lw;
        const double wx = (Lw1 + wy * std::cos(t)) / std::sin(t);
        auto mirror = [](double x, double y, double angle) {
            const double c = std::cos(2 * angle), s = std::sin(2 * angle);
            return std::pair { c * x + s * y, s * x - c * y };
        };
        const auto images = WedgeImages(theta, Lw, Lw1);
        ASSERT_EQ(images.size(), static_cast<size_t>(std::lround(360 / theta - 1))) << theta;
        for (size_t k = 1; k <= images.size(); ++k) {
            const double ray = static_cast<double>((k + 1) / 2) * t;
            // odd: across the ray; even: across the first side, then across the ray
            const auto expected = k % 2 == 1 ? mirror(wx, wy, ray) : mirror(wx, -wy, ray);
            EXPECT_NEAR(images[k - 1].first, expected.first, 1e-6) << theta << " k " << k;
            EXPECT_NEAR(images[k - 1].second, expected.second, 1e-6) << theta << " k " << k;
        }
    }
}

TEST(HeterogeneousAquifer, WedgeDrawdownSumsItsImagePairs)
{
    struct Case
    {
        double theta;
        int J;
    };
    for (const Case c : { Case { 90, 1 }, Case { 45, 2 } }) {
        AngleInputs in;
        in.theta = c.theta;
        const auto lp1 = AngleLpPrime(in);
        ASSERT_TRUE(lp1);
        const double shown = BoxValue(ResultText(*lp1));
        const double eps = (in.k2 - in.k1) / (in.k1 + in.k2);
        // The point's own position, from its two distances as for the well.
        const double t = c.theta * std::numbers::pi / 180;
        const double py = in.Lp, px = (shown + py * std::cos(t)) / std::sin(t);
        const auto images = WedgeImages(c.theta, in.Lw, in.Lw1);
        auto d = [&](int k) {
            return std::hypot(images[static_cast<size_t>(k - 1)].first - px,
                images[static_cast<size_t>(k - 1)].second - py);
        };
        const double S = c.J == 1
            ? eps * std::log(d(1) / d(2))
            : eps * std::log((d(1) / d(2)) * (d(5) / d(6))) + eps * eps * std::log(d(3) / d(4));
        const int N = 4 * c.J - 1;
        EXPECT_NEAR(*AngleDrawdown(in, shown),
            in.Q / (TwoPi * in.k1 * in.m) * (std::log(d(N) / in.r) + S), 1e-9)
            << c.theta;
    }
    AngleInputs flat;
    flat.theta = 30;
    flat.r = 10; // nearer than |Lw - Lp|
    EXPECT_FALSE(AngleLpPrime(flat));
    EXPECT_FALSE(AngleDrawdown(flat, 80));
}

TEST(HeterogeneousAquifer, RingsAddTheirResistances)
{
    RingInputs rings;
    rings.k = { 3, 3, 3, 3, 3, 3 };
    rings.R = { 50, 70, 300, 400, 500, 600 };
    for (int n = 2; n <= 6; ++n) {
        rings.n = n;
        EXPECT_NEAR(*RingDrawdown(rings),
            rings.Q / (TwoPi * 3 * rings.m) * std::log(rings.R[static_cast<size_t>(n - 1)] / 0.1),
            1e-12);
    }
    rings.n = 2;
    rings.k[3] = -1; // beyond the count: ignored
    EXPECT_TRUE(RingDrawdown(rings));
    rings.k[1] = 0;
    EXPECT_FALSE(RingDrawdown(rings));
    rings = {};
    EXPECT_FALSE(RingDrawdown(rings)); // no count chosen
    rings.n = 3;
    rings.Q = 0;
    EXPECT_EQ(Text(RingDrawdown(rings)), "0");
}

TEST(PitInflow, EquivalentRadiusTable)
{
    struct Case
    {
        const char* name;
        int aquifer, boundary;
        double ro, Lo, H;
        const char* expected; // empty: no result
    };
    const Case cases[] = {
        { "confined, infinite", 0, 0, 100, 100, 40, "554.2036" },
        { "unconfined, infinite", 1, 0, 100, 100, 40, "461.8363" },
        { "confined-unconfined, H - so = m", 2, 0, 100, 100, 40, "554.2036" },
        { "confined-unconfined, H below m", 2, 0, 100, 100, 20, "" },
        { "semi-infinite I, 2 ro > Lo", 0, 1, 100, 100, 40, "" },
        { "semi-infinite I", 0, 1, 40, 100, 40, "1171.189" },
    };
    for (const Case& c : cases) {
        PitInputs in;
        in.aquifer = c.aquifer;
        in.boundary = c.boundary;
        in.ro = c.ro;
        in.Lo = c.Lo;
        in.H = c.H;
        EXPECT_EQ(Text(PitInflow(in, 0)), c.expected) << c.name;
    }
    // Independent forms of the infinite aquifers.
    PitInputs in;
    EXPECT_NEAR(*PitInflow(in, 0), TwoPi * 1 * 30 * 10 / std::log(3000.0 / 100), 1e-9);
    in.aquifer = PitUnconfined;
    EXPECT_NEAR(*PitInflow(in, 0),
        3.14159265358979 * (30.0 * 30 - 20.0 * 20) / std::log(3000.0 / 100), 1e-9);
    // Typed back, the rate gives the drawdown; an inflow beyond what the aquifer gives, none.
    for (int aquifer : { 0, 1, 2 }) {
        PitInputs back;
        back.aquifer = aquifer;
        back.Q = BoxValue(Text(PitInflow(back, 0)));
        EXPECT_NEAR(Shown(PitInflow(back, 1)), 10, 2e-5) << aquifer;
    }
    in.Q = 1e6;
    EXPECT_FALSE(PitInflow(in, 1));
}

// Water drawn down below the base of the aquifer (so > m unconfined, so > H confined-unconfined)
// is no drawdown a pit can have, whichever way the window computes; drained to the base itself,
// the pit takes the largest inflow.
TEST(PitInflow, NoDrawdownGoesBelowTheAquiferBase)
{
    struct Case
    {
        const char* name;
        int aquifer, flag;
        double so, Q, s;
        int rMode;
        bool shown;
    };
    const Case cases[] = {
        { "unconfined, so below m", PitUnconfined, 0, 29.9, 0, 1, 0, true },
        { "unconfined, so = m", PitUnconfined, 0, 30, 0, 1, 0, true },
        { "unconfined, so above m", PitUnconfined, 0, 50, 0, 1, 0, false },
        { "confined, so above m", PitConfined, 0, 50, 0, 1, 0, true },
        { "confined-unconfined, so below H", PitConfinedUnconfined, 0, 39.9, 0, 1, 0, true },
        { "confined-unconfined, so = H", PitConfinedUnconfined, 0, 40, 0, 1, 0, true },
        { "confined-unconfined, so above H", PitConfinedUnconfined, 0, 45, 0, 1, 0, false },
        // The observation well's form: with s = m no inflow leaves the pit drained to the base.
        { "unconfined, observation well, so = m from Q", PitUnconfined, 1, 31, 0, 30, 3, true },
        { "unconfined, observation well, so from Q", PitUnconfined, 1, 31, 100, 20, 3, true },
        { "confined-unconfined, observation well, so = H from Q", PitConfinedUnconfined, 1, 41, 0,
            40, 3, true },
    };
    for (const Case& c : cases) {
        PitInputs in;
        in.aquifer = c.aquifer;
        in.so = c.so;
        in.Q = c.Q;
        in.s = c.s;
        in.rMode = c.rMode;
        EXPECT_EQ(PitInflow(in, c.flag).has_value(), c.shown) << c.name;
    }

    // The largest inflow of the design's unbounded aquifer (k 1, m 30, H 40, ro 100, R 3000):
    // pi k (m^2 unconfined, (2H - m) m confined-unconfined) / ln(R / ro), at so = m or H.
    const struct
    {
        int aquifer;
        double base, share;
    } largest[] = { { PitUnconfined, 30, 30.0 * 30 }, { PitConfinedUnconfined, 40, 50.0 * 30 } };
    for (const auto& l : largest) {
        SCOPED_TRACE(l.aquifer);
        const double Q = std::numbers::pi * l.share / std::log(30.0);
        PitInputs in;
        in.aquifer = l.aquifer;
        in.so = l.base;
        EXPECT_NEAR(*PitInflow(in, 0), Q, 1e-9 * Q);
        // Back from that inflow as its box shows it, or above it by less than a box's rounding,
        // the drawdown is the base's; beyond that, the aquifer gives no drawdown at all.
        for (const double typed : { BoxValue(Text(PitInflow(in, 0))), Q * (1 + 5e-7) }) {
            in.Q = typed;
            EXPECT_EQ(Text(PitInflow(in, 1)), Text(l.base)) << typed;
        }
        in.Q = Q * (1 + 1e-5);
        EXPECT_FALSE(PitInflow(in, 1));
    }
}

TEST(PitInflow, BoundariesAndLeakage)
{
    PitInputs in;
    in.boundary = 9;
    EXPECT_FLOAT_EQ(PitResistance(in), 999.95f);
    for (int boundary : { 0, 3, 9 }) {
        in.boundary = boundary;
        in.Lc = 1000; // Rc <= Lc: no scheme, whichever boundary is chosen
        EXPECT_FALSE(PitInflow(in, 0)) << boundary;
    }
    in = {};
    in.aquifer = PitLeaky;
    EXPECT_NEAR(PitResistance(in), 0.42102, 1e-5);
    EXPECT_NEAR(*PitInflow(in, 0), 4477, 0.5);

    // The mixed quadrant has the same equivalent radius as I-I, but not the same leakage.
    for (int aquifer : { 0, 3 }) {
        PitInputs a, b;
        a.aquifer = b.aquifer = aquifer;
        a.ro = b.ro = 30;
        a.Lo1 = b.Lo1 = 300;
        a.boundary = 6;
        b.boundary = 8;
        const std::string qa = Text(PitInflow(a, 0)), qb = Text(PitInflow(b, 0));
        ASSERT_FALSE(qa.empty());
        if (aquifer == 0) {
            EXPECT_EQ(qa, qb);
        } else {
            EXPECT_NE(qa, qb);
        }
    }
    // Every scheme gives a finite inflow at the window's design values, with leakage or not.
    for (int aquifer = 0; aquifer < 4; ++aquifer)
        for (int boundary = 0; boundary < PitBoundaryKinds; ++boundary) {
            PitInputs d;
            d.aquifer = aquifer;
            d.boundary = boundary;
            d.ro = 30;
            d.Lo = 200;
            d.Lo1 = 200;
            const auto q = PitInflow(d, 0);
            ASSERT_TRUE(q) << aquifer << " " << boundary;
            EXPECT_GT(*q, 0) << aquifer << " " << boundary;
        }
    in = {};
    in.so = -1;
    EXPECT_FALSE(PitInflow(in, 0));
    // Extreme leakage factors and times give a number or an empty box, never a number that is
    // none.
    for (int boundary = 0; boundary < PitBoundaryKinds; ++boundary)
        for (double B : { 1e-3, 0.5, 1e7 })
            for (double t : { 1e-9, 1e9 }) {
                PitInputs x;
                x.aquifer = boundary % 2 == 0 ? PitLeaky : PitUnconfined;
                x.boundary = boundary;
                x.ro = 30;
                x.Lo = x.Lo1 = 200;
                x.B = B;
                x.t = t;
                for (int flag : { 0, 1 }) {
                    const auto v = PitInflow(x, flag);
                    EXPECT_TRUE(!v || (std::isfinite(*v) && *v >= 0)) << boundary << " " << B;
                }
            }
}

// A resistance beyond the single-precision range cannot be computed: no inflow rather than 0.
TEST(PitInflow, AResistanceBeyondTheSingleRangeGivesNoInflow)
{
    struct Case
    {
        const char* name;
        int aquifer, boundary;
        double L, Lo, ro, B, a, t;
    };
    const Case cases[] = {
        { "leaky strip II-II, B / L beyond the range", PitLeaky, 4, 1e-20, 5e-21, 1e-21, 1e30, 1e5,
            100 },
        { "quadrant II-II, (2.25 a t)^2 beyond the range", PitConfined, 7, 5000, 200, 30, 100, 1e30,
            1e30 },
    };
    for (const Case& c : cases) {
        PitInputs in;
        in.aquifer = c.aquifer;
        in.boundary = c.boundary;
        in.L = c.L;
        in.Lo = c.Lo;
        in.Lo1 = 200;
        in.ro = c.ro;
        in.B = c.B;
        in.a = c.a;
        in.t = c.t;
        EXPECT_EQ(PitResistance(in), 0) << c.name;
        EXPECT_FALSE(PitInflow(in, 0)) << c.name;
        EXPECT_FALSE(PitInflow(in, 1)) << c.name;
    }
}

// The three leaky-strip series against their sums written out, with L and B apart and neither 1,
// so that lambda = (L B / pi)^2 shows whether B multiplies L.
TEST(PitInflow, LeakyStripSeriesShareTheirLambda)
{
    const double pi = std::numbers::pi;
    for (const auto& [L, Lo, B] :
        { std::tuple { 300.0f, 70.0f, 0.004f }, std::tuple { 50.0f, 12.5f, 0.05f } }) {
        const double lambda = std::pow(double(L) * double(B) / pi, 2);
        double s11 = 0, s22 = 0, s12 = 0;
        for (int n = 1; n <= 20; ++n) {
            const int j = 2 * n - 1;
            s11 += std::pow(std::sin(n * pi * Lo / L), 2) / std::sqrt(n * n + lambda);
            s22 += std::pow(std::cos(n * pi * Lo / L), 2) / std::sqrt(n * n + lambda);
            s12 += (n % 2 == 0 ? 1 : -1) * std::sin(j * pi * (Lo - 2.0 * L) / (2.0 * L))
                * std::cos(j * pi * (Lo - double(L)) / (2.0 * L)) / std::sqrt(j * j + lambda);
        }
        EXPECT_NEAR(LeakyStripSeries11(L, Lo, B), 2 * s11, 1e-12 * std::fabs(s11)) << L;
        EXPECT_NEAR(LeakyStripSeries22(L, Lo, B), pi * B / L + 2 * s22, 1e-12 * s22) << L;
        EXPECT_NEAR(LeakyStripSeries12(L, Lo, B), 4 * s12, 1e-12 * std::fabs(s12) + 1e-15) << L;
    }
}

TEST(PitRadii, ShapeTransientObservationAndInfiltration)
{
    EXPECT_EQ(ResultText(*PitRadius(1, 10000, 0.5)), "56.41896");
    EXPECT_EQ(ResultText(*PitRadius(2, 400, 0.5)), "63.66198");
    EXPECT_DOUBLE_EQ(ElongationFactor(0.5), 1.17390625);
    EXPECT_EQ(ResultText(*PitRadius(3, 150, 0.5)), "66.03223");
    EXPECT_FALSE(PitRadius(1, -5, 0.5));
    EXPECT_FALSE(PitRadius(0, 100, 0.5));

    PitInputs in;
    in.rMode = 2;
    InvestigationStep step = InvestigationRadius(in);
    EXPECT_EQ(Text(step.R), "5704.991");
    EXPECT_TRUE(step.ComputeInflow);
    in.t = -1;
    step = InvestigationRadius(in);
    EXPECT_TRUE(step.Act && !step.WriteR && !step.ComputeInflow);

    in = {};
    in.rMode = 3;
    step = InvestigationRadius(in);
    EXPECT_EQ(Text(step.R), "156.9123");
    EXPECT_TRUE(step.ComputeInflow);
    in.s = 10;
    EXPECT_FALSE(InvestigationRadius(in).Act);
    in.s = 9.999999; // F and G all but equal: 10^(...) beyond any radius empties R and Q
    step = InvestigationRadius(in);
    EXPECT_TRUE(step.Act && !step.R && !step.ComputeInflow);
    in = {};
    in.aquifer = PitLeaky;
    in.rMode = 3;
    EXPECT_FALSE(InvestigationRadius(in).Act);

    const InfiltrationResult design = InfiltrationRadius(1e-4, 1, 30, 100, 10);
    EXPECT_EQ(design.R, 1506);
    EXPECT_EQ(design.Steps, 1336);
    // The first accepted candidate, as a one-metre walk finds it.
    // At e = 0.5 the infiltration term is small enough that half of ro (not of ro^2) counts.
    for (double e : { 1e-3, 3e-5, 1e-6, 0.5 }) {
        const InfiltrationResult fast = InfiltrationRadius(e, 2, 25, 40, 7);
        const double X = 7.0 * (50 - 7) * (2 / e) - 20;
        double R = 68;
        while (0.66 * std::sqrt(X)
                / std::sqrt(std::log10(static_cast<float>(R)) - (std::log10(40.0f) + 0.217))
            >= R)
            R += 1;
        EXPECT_NEAR(fast.R, R, 1) << e;
    }
    EXPECT_EQ(InfiltrationRadius(1e-4, 1, 30, -5, 10).R, 0);
    EXPECT_EQ(InfiltrationRadius(0, 1, 30, 100, 10).R, 0);
    EXPECT_FALSE(InfiltrationRadius(1e-30, 1, 30, 100, 10).Bounded);
    in = {};
    in.rMode = 1;
    in.e = 1e-30;
    step = InvestigationRadius(in);
    EXPECT_TRUE(step.Act && !step.R && !step.ComputeInflow);
}

TEST(PitSettings, LinesAndTheMemosKeptApart)
{
    PitSettings s;
    s.Boxes = { 500, 10, 1, 1, 100, 3000, 100, 30, 100, 5000, 100, 1000, 50, 1, 150, 1e-4, 10, 40,
        10000, 400, 150, 0.5, 100, 1e5 };
    s.Lists = { 0, 10, 3, 1 };
    const std::string text = PitSettingsText(s);
    EXPECT_EQ(text,
        " 500  10  1\r\n 1  100\r\n 3000  100  30\r\n 100  5000  100\r\n 1000  50\r\n 1  150\r\n"
        " 0.0001  10  40\r\n 10000 400 150  0.5\r\n 100  100000\r\n 0  10  3  1 \r\n");
    s.Boxes[19] = -400;
    EXPECT_NE(PitSettingsText(s).find(" 10000 -400 150  0.5\r\n"), std::string::npos);
}
