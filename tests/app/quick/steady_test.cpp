/*
 * Checks the calculations behind the steady-state windows directly, with no window, against
 * reference numbers, closed formulas and the standard library. Each kind of input has a struct
 * with defaults; a case changes a few fields, often through a lambda, and compares what comes
 * back. An input the formulas cannot take is expected to give MissingValue or a result that is not
 * Valid, while a rate of 0 is a proper input with a drawdown of 0. The last tests cover the rules
 * by which the windows switch rim and sketch, and the limits of single precision.
 */
#include "app/quick/quickformat.h"
#include "app/quick/steadycircular.h"
#include "app/quick/steadydipole.h"
#include "app/quick/steadyriver.h"
#include "app/quick/steadysketch.h"
#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::quick;

namespace {

// A shown value against the reference to the digits it is given with; an empty box is
// MissingValue.
struct Shown
{
    const char* name;
    float got;
    double expected;
    double tolerance;
};
constexpr double Empty = MissingValue;

void Check(const Shown& c)
{
    if (c.expected == Empty)
        EXPECT_EQ(c.got, MissingValue) << c.name;
    else
        EXPECT_NEAR(c.got, c.expected, c.tolerance) << c.name;
}

template <typename Change> RiverWellInputs Well(Change change)
{
    // The change is applied to a fresh default struct, so no case sees what another one changed.
    RiverWellInputs in;
    change(in);
    return in;
}
template <typename Change> RiverZonesInputs Zones(Change change)
{
    RiverZonesInputs in;
    change(in);
    return in;
}

} // namespace

TEST(SteadyRiver, WellUnderRiverAndUnderItsBed)
{
    // The borders are tried from both sides: Tw 19.6 still gives a number, 19.8 none. A rate of 0
    // gives 0, but k 0 would divide by zero. For the bed, the numbers follow 500 / (2 pi 20) *
    // ln(35.42 / rw): 23.355 at 0.1 and, past 35.42, the negative -1.372 at 50, which is returned
    // as it is.
    const Shown cases[] = {
        { "defaults", RiverWellDrawdown({}), 63.21335, 5e-5 },
        { "lw 2", RiverWellDrawdown(Well([](auto& in) { in.lw = 2; })), 42.17566, 5e-5 },
        { "screen ending below the layer", RiverWellDrawdown(Well([](auto& in) { in.Tw = 19.6; })),
            86.6699, 5e-4 },
        { "screen too far below", RiverWellDrawdown(Well([](auto& in) { in.Tw = 19.8; })), Empty,
            0 },
        { "lw equal to m", RiverWellDrawdown(Well([](auto& in) { in.lw = 20; })), Empty, 0 },
        { "Tw at half the screen", RiverWellDrawdown(Well([](auto& in) { in.Tw = 0.5; })), Empty,
            0 },
        { "Q 0", RiverWellDrawdown(Well([](auto& in) { in.Q = 0; })), 0, 0 },
        { "k 0", RiverWellDrawdown(Well([](auto& in) { in.k = 0; })), Empty, 0 },
        { "bed defaults", RiverBedDrawdown({}), 23.35516, 5e-5 },
        { "bed rw 50", RiverBedDrawdown({ 500, 1, 20, 50, 0.01, 0.5 }), -1.371982, 5e-6 },
        { "bed k' 0", RiverBedDrawdown({ 500, 1, 20, 0.1, 0, 0.5 }), Empty, 0 },
    };
    for (const Shown& c : cases)
        Check(c);
}

TEST(SteadyRiver, ThreeZones)
{
    const RiverZonesResult defaults = RiverZones({});
    ASSERT_TRUE(defaults.Valid);
    const RiverZonesResult wide = RiverZones(Zones([](auto& in) { in.b = 1000; }));
    const RiverZonesResult dry = RiverZones(Zones([](auto& in) { in.Q = 0; }));
    const RiverZonesResult behind = RiverZones(Zones([](auto& in) {
        in.Lw = 10;
        in.Lp2 = 0;
    }));
    // A tolerance of 0 asks for the exact value: dL does not depend on Q, so it must equal the
    // default one.
    const Shown cases[] = {
        { "dL", defaults.dL, 56.4954, 5e-4 },
        { "s1", defaults.s1, 12.0117, 5e-4 },
        { "s2", defaults.s2, 3.005832, 5e-6 },
        { "s3", defaults.s3, 4.266903, 5e-6 },
        { "wide river dL", wide.dL, 31.62278, 5e-5 },
        { "wide river s2", wide.s2, 0, 0 },
        { "point behind the river s2", behind.s2, 0, 0 },
        { "Q 0 s1", dry.s1, 0, 0 },
        { "Q 0 s3", dry.s3, 0, 0 },
        { "Q 0 dL", dry.dL, defaults.dL, 0 },
    };
    for (const Shown& c : cases)
        Check(c);
    EXPECT_FALSE(RiverZones(Zones([](auto& in) { in.Lp1 = 40; })).Valid);
    EXPECT_FALSE(RiverZones(Zones([](auto& in) { in.b = 0; })).Valid);
}

TEST(SteadyRiver, UndefinedDrawdownUnderTheRiverLeavesTheOthers)
{
    // b / B above 700 makes sinh(b / B) 0; Lp3 / B above 709.78 overflows sinh(-Lp3 / B).
    const RiverZonesResult wide = RiverZones(Zones([](auto& in) { in.b = 31.62278 * 701; }));
    // Valid stays true although s3 is missing, so callers have to test each drawdown as well.
    ASSERT_TRUE(wide.Valid);
    EXPECT_EQ(wide.s3, MissingValue);
    EXPECT_NEAR(wide.dL, 31.62278, 5e-5);
    EXPECT_NE(wide.s1, MissingValue);
    const RiverZonesResult far = RiverZones(Zones([](auto& in) { in.Lp3 = 31.62278 * 720; }));
    ASSERT_TRUE(far.Valid);
    EXPECT_EQ(far.s3, MissingValue);
    const RiverZonesResult defaults = RiverZones({});
    // Lp3 enters s3 alone, so the other values are compared for equality, with no tolerance.
    EXPECT_EQ(far.s1, defaults.s1);
    EXPECT_EQ(far.s2, defaults.s2);
    EXPECT_EQ(far.dL, defaults.dL);
}

TEST(SteadyDipole, TwoWellsAndTheRateForADrawdown)
{
    // The water table case is 20 - sqrt(20^2 - 2 * 20 * 4.371239) = 4.994987. With m 5 the root is
    // taken of 25 - 174.85, which is negative, so there is no value.
    DipoleWellsInputs unconfined;
    unconfined.Unconfined = true;
    DipoleWellsInputs thin = unconfined;
    thin.m = 5;
    DipoleWellsInputs swapped;
    // The drawdown goes with ln(r2 / r1), so exchanging 10 and 30 turns only its sign.
    swapped.r1 = 30;
    swapped.r2 = 10;
    // Repeats the rule of the drawdown box: take the drawdown at a trial rate of 100 and scale it.
    // Confined, that is 100 * 2 / 0.8742478 = 228.7681. The inputs come by value, so the caller's
    // rate stays.
    const auto rateFor = [](DipoleWellsInputs in, double s) {
        in.Q = 100;
        return static_cast<float>(100 * s / DipoleWellsDrawdown(in));
    };
    const Shown cases[] = {
        { "confined", DipoleWellsDrawdown({}), 4.371239, 5e-6 },
        { "unconfined", DipoleWellsDrawdown(unconfined), 4.994987, 5e-6 },
        { "unconfined, too thin", DipoleWellsDrawdown(thin), Empty, 0 },
        { "r2 < r1", DipoleWellsDrawdown(swapped), -4.371239, 5e-6 },
        { "rate for 2, confined", rateFor({}, 2), 228.7681, 5e-4 },
        // The rate is scaled linearly also for a water table, where s is not linear in Q.
        { "rate for 2, unconfined", rateFor(unconfined, 2), 223.6537, 5e-4 },
    };
    for (const Shown& c : cases)
        Check(c);
}

TEST(SteadyDipole, TwoScreensSeries)
{
    const auto screens = [](auto change) {
        DipoleScreensInputs in;
        change(in);
        return DipoleScreens(in);
    };
    const DipoleScreensResult defaults = DipoleScreens({});
    const DipoleScreensResult leaky = screens([](auto& in) { in.Leaky = true; });
    // 100 * 0.004 rounds to 0 terms: the sums stay empty and both drawdowns are 0, not missing.
    const DipoleScreensResult none = screens([](auto& in) { in.m = 0.004f; });
    const Shown cases[] = {
        { "s1", defaults.s1, 159.07, 5e-3 },
        { "s2", defaults.s2, -155.53, 5e-3 },
        { "leaky s1", leaky.s1, 159.06, 5e-3 },
        { "no terms s1", none.s1, 0, 0 },
        { "no terms s2", none.s2, 0, 0 },
        { "z2 = z1", screens([](auto& in) { in.z2 = 3; }).s2, Empty, 0 },
        { "B 0 while not leaky", screens([](auto& in) { in.B = 0; }).s1, Empty, 0 },
        // Beyond the 32-bit count the series is not summed rather than summed over a wrapped
        // count.
        { "m 3e7", screens([](auto& in) { in.m = 3e7f; }).s1, Empty, 0 },
    };
    for (const Shown& c : cases)
        Check(c);
    // The count is 100 * m rounded to a whole number, or -1 when it does not fit 32 bits. 0.125 is
    // exact in binary, so 12.5 is a true tie and goes to the even 12. 21474836 gives 2147483600,
    // just below the limit of 2147483647.
    EXPECT_EQ(DipoleTermCount(20), 2000);
    EXPECT_EQ(DipoleTermCount(0.125f), 12); // halves to even
    EXPECT_EQ(DipoleTermCount(0.135f), 14);
    EXPECT_EQ(DipoleTermCount(21474836), 2147483600);
    EXPECT_EQ(DipoleTermCount(3e7f), -1);
}

TEST(SteadyDipole, EarlyStopLeavesTheSumsBitIdentical)
{
    for (float m : { 0.5f, 5.0f, 20.0f, 80.0f })
        for (double rw : { 0.1, 1.0, 3.0, 12.0 })
            for (bool leaky : { false, true }) {
                DipoleScreensInputs in;
                in.m = m;
                in.z1 = 0.1f * m;
                in.z2 = 0.6f * m;
                in.lw = 0.05f * m;
                in.rw = rw;
                in.Leaky = leaky;
                // With true the summing may stop once further terms no longer matter; with false
                // it runs through.
                const DipoleScreensResult early = DipoleScreens(in, true);
                const DipoleScreensResult full = DipoleScreens(in, false);
                // Compares bytes, so even 0 and -0 would count as different. This holds for any
                // padding in the struct too, so a new field must not bring any.
                EXPECT_EQ(std::memcmp(&early, &full, sizeof early), 0) << m << " " << rw;
            }
}

TEST(SteadyDipole, InfiniteAquifer)
{
    // z2 takes the way it has in the window: written as text, read back and narrowed to float, so
    // the calculation gets the number that is shown.
    const auto infinite = [](auto change) {
        DipoleInfiniteInputs in;
        change(in);
        return DipoleInfinite(in, static_cast<float>(BoxValue(DipoleZ2Text(in.z1, in.z))));
    };
    const auto formula
        = [&](ScreenFormula f) { return infinite([f](auto& in) { in.Formula = f; }); };
    const DipoleInfiniteResult atLw = infinite([](auto& in) { in.z = 1; });
    // At z 0.5 the short-screen formula still has a value and the thin-well one has none; at z 1,
    // equal to lw, neither has.
    const DipoleInfiniteResult within0
        = infinite([](auto& in) { in.z = 0.5, in.Formula = ScreenFormula::ShortScreens; });
    const DipoleInfiniteResult within1 = infinite([](auto& in) { in.z = 0.5; });
    const DipoleInfiniteResult noWell = infinite([](auto& in) { in.rw = 0; });
    const Shown cases[] = {
        { "s", formula(ScreenFormula::ThinWell).s, 0.1053, 5e-5 },
        { "sw, short screens", formula(ScreenFormula::ShortScreens).sw, 154.63, 5e-3 },
        { "sw, thin well", formula(ScreenFormula::ThinWell).sw, 161.59, 5e-3 },
        { "sw, thin long screens", formula(ScreenFormula::ThinLongScreens).sw, 153.83, 5e-3 },
        { "z = lw, sw", atLw.sw, Empty, 0 },
        { "z = lw, short screens",
            infinite([](auto& in) { in.z = 1, in.Formula = ScreenFormula::ShortScreens; }).sw,
            Empty, 0 },
        { "z < lw, thin well", within1.sw, Empty, 0 },
        { "rw 0, sw", noWell.sw, Empty, 0 },
        { "rw 0, s", noWell.s, 0.1053, 5e-5 },
        { "z 0", infinite([](auto& in) { in.z = 0; }).s, Empty, 0 },
    };
    for (const Shown& c : cases)
        Check(c);
    EXPECT_NE(atLw.s, MissingValue); // s stays shown where sw is undefined
    EXPECT_NE(within0.sw, MissingValue);
    EXPECT_EQ(DipoleZ2Text(7, 8), "15");
    // The float nearest 0.3 is 0.300000011920929 as a double; with 15 digits the sum shows that
    // difference.
    EXPECT_EQ(DipoleZ2Text(0.3f, 8), "8.30000001192093");
}

namespace {

template <typename Inputs, typename Change> Inputs With(Change change)
{
    Inputs in;
    change(in);
    return in;
}

void CheckPair(
    const char* name, const CircularResult& r, double first, double second, double tolerance)
{
    if (first == Empty) {
        EXPECT_FALSE(r.Valid) << name;
        return;
    }
    // Leaves this helper only; the loop in the test goes on with its next case.
    ASSERT_TRUE(r.Valid) << name;
    // Relative, unlike the absolute tolerance in Shown, so an expected 0 must be met exactly.
    EXPECT_NEAR(r.First, first, tolerance * std::fabs(first)) << name;
    EXPECT_NEAR(r.Second, second, tolerance * std::fabs(second)) << name;
}

} // namespace

TEST(SteadyCircular, WellInCentreAndEccentricWell)
{
    using C = CircularCentreInputs;
    using E = CircularEccentricInputs;
    const auto leakyI = [](auto& in) { in.Leaky = true; };
    const auto leakyII = [](auto& in) {
        in.Leaky = true;
        in.Rim = RimKind::NoFlow;
    };
    struct Case
    {
        const char* name;
        CircularResult got;
        double first;
        double second;
    };
    // The references have four digits, which can be off by 5e-4 of the value; hence 6e-4 below.
    // The case c = 0.6 is the cosine in the triangle of Lw 50, Lp 30 and r 40: (2500 + 900 - 1600)
    // / 3000. B 0 is refused although it is not used without leakage.
    const Case cases[] = {
        { "centre", CircularCentre({}), 9.887, 28.21 },
        { "centre, leaky I", CircularCentre(With<C>(leakyI)), 8.745, 27.04 },
        { "centre, leaky II", CircularCentre(With<C>(leakyII)), 12.08, 30.37 },
        { "centre, r = R", CircularCentre(With<C>([](auto& in) { in.r = 120; })), Empty, 0 },
        { "centre, hidden B 0", CircularCentre(With<C>([](auto& in) { in.B = 0; })), Empty, 0 },
        { "centre, Q 0", CircularCentre(With<C>([](auto& in) { in.Q = 0; })), 0, 0 },
        { "eccentric", CircularEccentric({}), 9.873, 28.18 },
        { "eccentric, on the ray", CircularEccentric(With<E>([](auto& in) { in.Lp = 20; })), 9.831,
            28.18 },
        { "eccentric, c = 0.6",
            CircularEccentric(With<E>([](auto& in) { in.Lw = 50, in.Lp = 30, in.r = 40; })), 4.130,
            27.45 },
        { "eccentric, no triangle", CircularEccentric(With<E>([](auto& in) { in.r = 25; })), Empty,
            0 },
        { "eccentric, leaky I", CircularEccentric(With<E>(leakyI)), 8.737, 27.02 },
        { "eccentric, leaky II", CircularEccentric(With<E>(leakyII)), 12.10, 30.40 },
    };
    for (const Case& c : cases)
        CheckPair(c.name, c.got, c.first, c.second, 6e-4);

    // A well almost at the centre gives the centred well's drawdowns.
    const CircularResult nearCentre = CircularEccentric(With<E>([](auto& in) {
        in.Lw = 0.000001;
        in.Leaky = true;
    }));
    const CircularResult centre = CircularCentre(With<C>(leakyI));
    CheckPair("Lw 1e-6", nearCentre, centre.First, centre.Second, 1e-4);
}

TEST(SteadyCircular, WithoutLeakageTheCentreIsThiem)
{
    for (double r : { 0.5, 10.0, 60.0, 119.0 })
        for (double R : { 120.0, 1000.0 }) {
            CircularCentreInputs in;
            in.r = r;
            in.R = R;
            const CircularResult got = CircularCentre(in);
            // For r 10 and R 120 this is 3.9789 * ln 12 = 9.887, the value of the centre case
            // above.
            const double thiem = 500 / (2 * M_PI * 20) * std::log(R / r);
            // The absolute 1e-6 covers the small drawdowns near the rim, such as r 119 with R 120.
            EXPECT_NEAR(got.First, thiem, 2e-6 * thiem + 1e-6) << r << " " << R;
        }
}

TEST(SteadyCircular, ConstantHeadTestLeakyAquifersAndTwoLayers)
{
    using H = CircularConstantHeadInputs;
    using T = CircularTwoLeakyInputs;
    using L = CircularTwoLayerInputs;
    struct Case
    {
        const char* name;
        CircularResult got;
        double first;
        double second;
    };
    const CircularTwoLeakyResult leaky = CircularTwoLeaky({});
    const CircularTwoLeakyResult beyond = CircularTwoLeaky(With<T>([](auto& in) { in.r = 130; }));
    // In the constant-head test the second number is the rate: doubling k doubles it from 17.72 to
    // 35.44, while the drawdown, ln(120 / 10) / ln(120 / 0.1) = 0.3505, has no k in it. With two
    // layers the first number is the mean k, which stays 1 at Q 0.
    const Case cases[] = {
        { "constant head", CircularConstantHead({}), 0.3505, 17.72 },
        { "constant head, leaky I",
            CircularConstantHead(With<H>([](auto& in) { in.Leaky = true; })), 0.3235, 18.49 },
        { "constant head, leaky II", CircularConstantHead(With<H>([](auto& in) {
             in.Leaky = true, in.Rim = RimKind::NoFlow;
         })),
            0.3979, 16.47 },
        { "constant head, double k", CircularConstantHead(With<H>([](auto& in) { in.k = 2; })),
            0.3505, 35.44 },
        { "two aquifers", leaky.Drawdowns, 8.822, 0.4261 },
        { "two aquifers, r beyond R", beyond.Drawdowns, Empty, 0 },
        { "two layers", CircularTwoLayer({}), 1, 14.11 },
        { "two layers, unequal", CircularTwoLayer({ 500, 5, 10, 1, 30, 120, 0.1 }), 2, 7.053 },
        { "two layers, rw = R", CircularTwoLayer(With<L>([](auto& in) { in.rw = 120; })), Empty,
            0 },
        { "two layers, Q 0", CircularTwoLayer(With<L>([](auto& in) { in.Q = 0; })), 1, 0 },
    };
    for (const Case& c : cases)
        CheckPair(c.name, c.got, c.first, c.second, 6e-4);
    EXPECT_EQ(ResultText(leaky.B2), "158.1139");
    EXPECT_FALSE(beyond.HasB2);
}

TEST(SteadyCircular, ExtremeInputsGiveNoNumber)
{
    using C = CircularCentreInputs;
    using E = CircularEccentricInputs;
    // With B 1e30, R / B is 1.2e-28, and its 20th power, near 4e-559, is far below the smallest
    // double.
    const CircularResult cases[] = {
        // Q / (2 pi k m) beyond single precision.
        CircularCentre(With<C>([](auto& in) { in.Q = 1e30, in.k = 1e-10; })),
        // I_20(R / B) underflows to 0 and divides.
        CircularEccentric(With<E>([](auto& in) { in.Leaky = true, in.B = 1e30; })),
        CircularEccentric(
            With<E>([](auto& in) { in.Leaky = true, in.B = 1e30, in.Rim = RimKind::NoFlow; })),
    };
    for (const CircularResult& r : cases)
        EXPECT_FALSE(r.Valid);
}

TEST(SteadyCircular, BesselSeriesOfAllOrdersAgainstTheStandardLibrary)
{
    // The orders the eccentric well uses, up to the arguments where the series of I_n still
    // keeps its terms (the dropped ones limit it beyond about 10 for the high orders).
    for (int n = 0; n <= 20; ++n)
        for (double x : { 0.05, 0.3, 1.2, 4.0, 7.5, 10.0 }) {
            const double i = std::cyl_bessel_i(static_cast<double>(n), x);
            EXPECT_NEAR(funcspec::BesselIn(n, x), i, 1e-12 * i) << n << ", " << x;
            const double k = std::cyl_bessel_k(static_cast<double>(n), x);
            // The error allowed for K_n is widest near 9.55: below, it grows with exp(2 x) and is
            // 1.3e-9 at 7.5; above, it falls with exp(-2 x) and is 8e-9 at 10.
            const double relative
                = 1e-12 + (x > 9.55 ? 4.0 * std::exp(-2.0 * x) : 4e-16 * std::exp(2.0 * x));
            EXPECT_NEAR(funcspec::BesselKn(n, x), k, relative * k) << n << ", " << x;
        }
}

TEST(SteadySketch, LeakyRulesAndTheSketchState)
{
    struct Case
    {
        bool leaky;
        RimKind rim;
        RimKind rimAfter;
        bool noFlowEnabled;
    };
    // Without leakage a no-flow rim turns into constant head; the other three rows come back
    // unchanged.
    const Case cases[] = {
        { false, RimKind::NoFlow, RimKind::ConstantHead, false },
        { false, RimKind::ConstantHead, RimKind::ConstantHead, false },
        { true, RimKind::NoFlow, RimKind::NoFlow, true },
        { true, RimKind::ConstantHead, RimKind::ConstantHead, true },
    };
    for (const Case& c : cases) {
        const LeakyChoice after = ApplyLeakyRules({ c.leaky, c.rim });
        EXPECT_EQ(after.Rim, c.rimAfter);
        EXPECT_EQ(NoFlowRimEnabled(after), c.noFlowEnabled);
        EXPECT_EQ(LeakageFactorShown(after), c.leaky);
        const SketchState sketch { SketchScheme::CircularCentre, after.Leaky, false, after.Rim };
        EXPECT_EQ(ConfiningBedShown(sketch), !c.leaky);
        EXPECT_EQ(RimLines(sketch),
            c.rimAfter == RimKind::ConstantHead ? SketchLine::Dashed : SketchLine::Solid);
        EXPECT_EQ(RimOutline(sketch),
            c.rimAfter == RimKind::ConstantHead ? SketchLine::Dotted : SketchLine::Solid);
    }
    SketchState wells { SketchScheme::DipoleWells };
    EXPECT_TRUE(ConfiningLayerShown(wells));
    EXPECT_EQ(HeadLinesShiftTwips(wells), 0);
    wells.Unconfined = true;
    EXPECT_FALSE(ConfiningLayerShown(wells));
    // The water table moves the head lines and the layer line by the same 480 twips, a third of an
    // inch, in opposite directions.
    EXPECT_EQ(HeadLinesShiftTwips(wells), 480);
    EXPECT_EQ(LayerLineShiftTwips(wells), -480);
}

// A zone term e^x W(x) whose positive x rounds to 0 in single precision cannot be computed: the
// drawdown it belongs to shows no value rather than the sum of the other terms.
TEST(SteadyRiver, ATermThatCannotBeComputedGivesNoValue)
{
    // For 0, a negative x and 700 the term simply counts as 0. NaN is kept for a positive x that
    // is lost in single precision: 1e-50 is below the smallest float, about 1.4e-45, while 1e-40
    // still fits.
    EXPECT_EQ(ExpWellFunction(0), 0);
    EXPECT_EQ(ExpWellFunction(-5), 0);
    EXPECT_EQ(ExpWellFunction(700), 0);
    EXPECT_TRUE(std::isnan(ExpWellFunction(1e-50)));
    // For tiny x, e^x is 1 and W(x) is -0.5772 - ln x, here 91.526. The tolerance allows for the
    // few digits a float this small still has.
    EXPECT_NEAR(ExpWellFunction(1e-40), -0.5772157 - std::log(1e-40), 1e-4);

    // A thick aquifer under a thin semi-pervious bed: the zone terms' arguments fall below the
    // single-precision range.
    const RiverZonesResult tiny = RiverZones(Zones([](auto& in) {
        in.m = 1e30;
        in.m3 = 1e-30;
    }));
    ASSERT_TRUE(tiny.Valid);
    EXPECT_EQ(tiny.s1, MissingValue);
    EXPECT_EQ(tiny.s3, MissingValue);
    const RiverZonesResult defaults = RiverZones({});
    EXPECT_NE(defaults.s1, MissingValue);
    EXPECT_NE(defaults.s3, MissingValue);
}
