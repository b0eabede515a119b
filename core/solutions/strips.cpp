/*
 * Sums Fourier series for a pumped well in a strip between two parallel boundaries, confined or
 * leaky, transient or steady. An evaluating function scales the well distances to angles, adds up
 * a limited number of terms and keeps the terms beside the value. The plain entry points return
 * that value as it is; the Complete ones also judge the terms beyond the sum through the same Term
 * and Bound code, so terms, factor and value must describe one series. The session is only read,
 * and its pumped well and strip geometry must be set first.
 */
#include "strips.h"

#include "checked.h"
#include "funcspec.h"
#include "imagerest.h"
#include "images.h"

#include <cmath>
#include <optional>

namespace quelmora::schema {

namespace {

using funcspec::Pi;

// Terms of the confined strip series.
constexpr int ConfinedTermCount = 20;

// The geometry every strip series starts from.
struct StripGeometry
{
    double width = 0.0; // W
    double pumpDist = 0.0; // dp
    double obsDist = 0.0; // do
    double along = 0.0; // y
};

StripGeometry Geometry(const Session& session, int obs)
{
    const TestData& t = session.Test;
    const int w = session.Eval.EvalPumpWell;
    StripGeometry g;
    g.width = t.StripWidth;
    g.pumpDist = t.PumpBoundDist(w);
    g.obsDist = t.ObsBoundDist(obs);
    g.along = DistanceAlongBoundary(session, w, obs);
    return g;
}

double Log(double v, const char* what) { return Checked(std::log(v), what); }

} // namespace

// Returns exp(a) erfc(x) with both exponents joined before exp is taken. At a = 800 and x = 29 the
// joined exponent is 800 - 841 = -41, whereas exp(800) alone would overflow a double.
double ExpErfc(double a, float x)
{
    // Abramowitz & Stegun 7.1.26 on |x|, reflected for negative x, as funcspec::Erfc.
    const float ax = std::fabs(x);
    const double ad = ax;
    const double t = 1.0 / (1.0 + 0.3275911 * ad);
    const double poly = t
        * (0.254829592
            + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
    if (x >= 0.0f)
        return poly * std::exp(a - ad * ad);
    // Here erfc(x) lies between 1 and 2, so no falling exponent offsets exp(a). The series pair a
    // negative x with an exponent that is not positive, as long as the distance along the boundary
    // is not negative.
    return Checked(std::exp(a) * (2.0 - poly * std::exp(-(ad * ad))), "ExpErfc");
}

double StripSeries(const Session& session, int obs, float X)
{
    return StripSeries(session, ResolveScheme(session.Analysis), obs, X);
}

namespace {

// The terms of a confined strip series beyond the 20 it sums, as they add to its value.
struct ConfinedTerms
{
    enum class Form { ConstantHead1, ConstantHead2, NoFlow1, NoFlow2, Mixed1 };
    Form form = Form::ConstantHead1;
    // Y, P, M, Po and Mp are distances times pi / W; Q grows with the root of the time argument
    // and Z falls with it. By construction 2 Q Z = Y, P = Po + Mp and M = Po - Mp, which lets two
    // forms describe the same solution.
    double Y = 0.0, P = 0.0, M = 0.0, Q = 0.0, Z = 0.0, Po = 0.0, Mp = 0.0;

    // The i-th term of the sum S as the series adds it.
    double Term(int i) const
    {
        const double di = i;
        switch (form) {
        case Form::ConstantHead1:
            // Because 2 Q Z = Y, both joined exponents reduce to -(i Q)^2 - Z^2 and the growing
            // exp(i Y) cancels. With Y = 40 the term i = 20 would otherwise need exp(800).
            return (1.0 / di) * (std::cos(di * P) - std::cos(di * M))
                * (ExpErfc(-di * Y, static_cast<float>(di * Q - Z))
                    + ExpErfc(di * Y, static_cast<float>(di * Q + Z)));
        case Form::ConstantHead2:
            // As an infinite series this equals the closed logarithm plus the ConstantHead1 terms,
            // since cos M - cos P = 2 sin Po sin Mp. At y = 0 these terms fall off only as 1 / i
            // once i Q is large, those of ConstantHead1 as exp(-(i Q)^2).
            return (1.0 / di) * std::sin(di * Po) * std::sin(di * Mp)
                * (ExpErfc(-di * Y, static_cast<float>(Z - di * Q))
                    - ExpErfc(di * Y, static_cast<float>(Z + di * Q)));
        case Form::NoFlow1:
            return (1.0 / di) * (std::cos(di * M) + std::cos(di * P))
                * (ExpErfc(-di * Y, static_cast<float>(di * Q - Z))
                    + ExpErfc(di * Y, static_cast<float>(di * Q + Z)));
        case Form::NoFlow2:
            return (1.0 / di) * std::cos(di * Po) * std::cos(di * Mp)
                * (ExpErfc(-di * Y, static_cast<float>(Z - di * Q))
                    - ExpErfc(di * Y, static_cast<float>(Z + di * Q)));
        case Form::Mixed1:
            // The leading 2 stands for 1 - (-1)^i, which is 2 for odd i and 0 for even i. The
            // expression therefore holds for odd i alone, and loops must advance by Step.
            return (2.0 / di) * (std::cos(di * P / 2.0) - std::cos(di * M / 2.0))
                * (ExpErfc(-di * Y / 2.0, static_cast<float>(di * Q / 2.0 - Z))
                    + ExpErfc(di * Y / 2.0, static_cast<float>(di * Q / 2.0 + Z)));
        }
        return 0.0;
    }

    // A bound of |Term(i)|: the angles' factors at their largest.
    double Bound(int i) const
    {
        const double di = i;
        switch (form) {
        case Form::ConstantHead1:
        case Form::NoFlow1:
            return (2.0 / di)
                * (ExpErfc(-di * Y, static_cast<float>(di * Q - Z))
                    + ExpErfc(di * Y, static_cast<float>(di * Q + Z)));
        case Form::ConstantHead2:
        case Form::NoFlow2:
            return (1.0 / di)
                * (ExpErfc(-di * Y, static_cast<float>(Z - di * Q))
                    + ExpErfc(di * Y, static_cast<float>(Z + di * Q)));
        case Form::Mixed1:
            return (4.0 / di)
                * (ExpErfc(-di * Y / 2.0, static_cast<float>(di * Q / 2.0 - Z))
                    + ExpErfc(di * Y / 2.0, static_cast<float>(di * Q / 2.0 + Z)));
        }
        return 0.0;
    }

    // What a unit of S adds to the value.
    double Factor() const
    {
        // These factors repeat what EvaluateStripSeries does with its sum: doubled in the second
        // forms, subtracted in NoFlow1. A change there must be made here too, or
        // CompleteStripSeries weighs the wrong rest.
        switch (form) {
        case Form::ConstantHead2:
        case Form::NoFlow2:
            return 2.0;
        case Form::NoFlow1:
            return -1.0;
        default:
            return 1.0;
        }
    }

    // The step of the index: the mixed strip's even terms vanish.
    int Step() const { return form == Form::Mixed1 ? 2 : 1; }
};

// The value of a confined strip series and, where it sums terms, the terms.
struct ConfinedSeries
{
    double value = 0.0;
    // Empty for the closed steady forms and for inputs turned away, which report 0;
    // CompleteStripSeries then has nothing to check.
    std::optional<ConfinedTerms> terms;
};

ConfinedSeries EvaluateStripSeries(
    const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    // Variant -1 is the steady state, 1 a closed logarithm with a transient correction, 2 the
    // direct series.
    const int variant = scheme.variant;
    const bool strip = scheme.family == SchemeFamily::TheisStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    const bool mixed = strip && scheme.stripSigns == SignClass::Mixed;
    if (!constantHead && !noFlow && !mixed)
        return {};
    if (variant != 1 && variant != 2 && variant != -1)
        return {};
    // The mixed strip has no second form here, and between two no-flow boundaries a confined
    // aquifer reaches no steady state.
    if ((mixed && variant == 2) || (noFlow && variant == -1))
        return {};

    const StripGeometry g = Geometry(session, obs);
    ConfinedTerms t;
    t.Y = Checked(Pi * g.along / g.width, "StripSeries");
    t.P = Checked(Pi * (g.pumpDist + g.obsDist) / g.width, "StripSeries");
    t.M = Checked(Pi * (g.obsDist - g.pumpDist) / g.width, "StripSeries");
    const double x = X;
    t.Q = Checked(Pi * std::sqrt(x / 4.0) / g.width, "StripSeries");
    t.Z = Checked(g.along / std::sqrt(x), "StripSeries");
    // P' and M' of the second transient form.
    t.Po = Pi * g.obsDist / g.width;
    t.Mp = Pi * g.pumpDist / g.width;
    const double Y = t.Y;
    const double P = t.P;
    const double M = t.M;
    const double Q = t.Q;
    const double Z = t.Z;

    if (constantHead) {
        // c1 belongs to the mirrored distance do + dp, c2 to do - dp; c2 is zero at the pumped
        // well, where y = 0 and do = dp. On the boundary do = 0 both cosines are equal, so ln(c1 /
        // c2) = 0 keeps the head constant.
        const double c1 = funcspec::Cosh(Y) - std::cos(P);
        const double c2 = funcspec::Cosh(Y) - std::cos(M);
        if (variant == -1)
            return { c1 > 0.0 && c2 > 0.0 ? Log(c1 / c2, "StripSeries") : 0.0, {} };
        t.form = variant == 1 ? ConfinedTerms::Form::ConstantHead1
                              : ConfinedTerms::Form::ConstantHead2;
        double s = 0.0;
        for (int i = 1; i <= ConfinedTermCount; ++i)
            s += t.Term(i);
        if (variant == 2)
            return { Checked(2.0 * s, "StripSeries"), t };
        if (!(c1 > 0.0 && c2 > 0.0))
            return {};
        return { Checked(Log(c1 / c2, "StripSeries") + s, "StripSeries"), t };
    }

    if (noFlow) {
        t.form = variant == 1 ? ConfinedTerms::Form::NoFlow1 : ConfinedTerms::Form::NoFlow2;
        double s = 0.0;
        for (int i = 1; i <= ConfinedTermCount; ++i)
            s += t.Term(i);
        const float z = static_cast<float>(Z);
        if (variant == 2) {
            // Twice the part in front of s is the harmonic of index 0, the average across the
            // strip, which grows with time. It is the same amount as 4 Q ierfc(Z) in the first
            // form.
            return { Checked(2.0
                             * (std::sqrt(Pi) * std::sqrt(x) * std::exp(-(Z * Z)) / g.width
                                 - Y * funcspec::Erfc(z) + s),
                         "StripSeries"),
                t };
        }
        const double c = (funcspec::Cosh(Y) - std::cos(P)) * (funcspec::Cosh(Y) - std::cos(M));
        if (c == 0.0)
            return {};
        // The logarithm is 2 Y - ln(4 c). Far along the strip 4 c approaches exp(2 Y), so this
        // part tends to 0.
        return { Checked(4.0 * Q * funcspec::Ierfc(z)
                         + Log(Checked(std::exp(2.0 * Y), "StripSeries") / (4.0 * c), "StripSeries")
                         - s,
                     "StripSeries"),
            t };
    }

    // Constant head at the first boundary, no flow at the second: period 2 W, angles halved.
    const double ch = funcspec::Cosh(Y / 2.0);
    // At do = 0 the cosines of P / 2 and M / 2 coincide, so the ratio below is 1 and its logarithm
    // 0. At the pumped well c is zero and the result stays 0 without terms.
    const double c = (ch + std::cos(P / 2.0)) * (ch - std::cos(M / 2.0));
    if (c == 0.0)
        return {};
    const double ratio = (ch - std::cos(P / 2.0)) * (ch + std::cos(M / 2.0)) / c;
    if (ratio <= 0.0)
        return {};
    const double logRatio = Log(ratio, "StripSeries");
    if (variant == -1)
        return { logRatio, {} };
    t.form = ConfinedTerms::Form::Mixed1;
    double s = 0.0;
    for (int i = 1; i <= ConfinedTermCount; i += 2) // even terms vanish: (1 - (-1)^i) = 0
        s += t.Term(i);
    return { Checked(logRatio + s, "StripSeries"), t };
}

} // namespace

double StripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    return EvaluateStripSeries(session, scheme, obs, X).value;
}

double CompleteStripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    const ConfinedSeries series = EvaluateStripSeries(session, scheme, obs, X);
    if (!series.terms)
        return series.value;
    const ConfinedTerms& t = *series.terms;
    // The first term left out is number 21, an odd one, so the mixed strip goes on from 19 to 21.
    // An odd term count would start its rest on an even index, where Term does not hold.
    const std::optional<double> rest = SeriesRest(
        ConfinedTermCount + 1, t.Step(), series.value,
        [&](int i) { return t.Factor() * t.Term(i); },
        [&](int i) { return std::fabs(t.Factor()) * t.Bound(i); });
    // A rest that cannot be estimated is treated like one too large. The estimate is only weighed
    // against the completed value, never added to the one returned.
    if (!rest || !NegligibleRest(*rest, series.value + *rest, SeriesRestTolerance))
        CutStripSeries(session.Analysis.SchemeKey, scheme.variant, ConfinedTermCount);
    return series.value;
}

double LeakyStripSeries(const Session& session, int obs, float X)
{
    return LeakyStripSeries(session, ResolveScheme(session.Analysis), obs, X);
}

namespace {

// The terms of a leaky strip series, as they add to its value (the factor applied), with a bound
// of their size, and the value they sum to with ReflectionCount terms.
struct LeakySeries
{
    enum class Form { Transient, Steady, SteadyMixed };
    Form form = Form::Transient;
    bool constantHead = false;
    // Y, O and Pp are the angles of the distance along the strip, the observation well and the
    // pumped well. L = (W / (pi b))^2 turns the index k into sqrt(k^2 + L); at L = 0 the transient
    // terms become those of the confined second forms.
    float Y = 0.0f, O = 0.0f, Pp = 0.0f, Q = 0.0f, Z = 0.0f, L = 0.0f;
    double factor = 2.0;
    double value = 0.0;
    bool summed = false;

    // The k-th term of the sum S as the series adds it.
    double Term(int k) const
    {
        const double dk = k;
        switch (form) {
        case Form::Transient: {
            const double nu = std::sqrt(dk * dk + L);
            const double bracket = ExpErfc(-Y * nu, static_cast<float>(Z - Q * nu))
                - ExpErfc(Y * nu, static_cast<float>(Z + Q * nu));
            const double trig = constantHead ? std::sin(dk * Pp) * std::sin(dk * O)
                                             : std::cos(dk * Pp) * std::cos(dk * O);
            return trig * bracket / nu;
        }
        case Form::Steady: {
            const double nu = std::sqrt(dk * dk + L);
            const double trig = constantHead ? std::sin(dk * Pp) * std::sin(dk * O)
                                             : std::cos(dk * Pp) * std::cos(dk * O);
            // The late-time limit of the transient bracket: its erfc factors go to 2 and 0,
            // leaving 2 exp(-Y nu). That 2 sits in the factor, hence 4 instead of 2.
            return trig * std::exp(-Y * nu) / nu;
        }
        case Form::SteadyMixed: {
            const double h = 2.0 * k - 1.0;
            const double mu = std::sqrt(h * h + L);
            // The sign undoes the shifts in Pp and O: the product equals sin(h pi dp / (2 W))
            // sin(h pi do / (2 W)), zero at do = 0. For dp = do = W and k = 1 it is -1 * 1 *
            // sin(-pi / 2) = 1.
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            return sign * std::cos(h * Pp) * std::sin(h * O) * std::exp(-Y * mu) / mu;
        }
        }
        return 0.0;
    }

    double Bound(int k) const
    {
        const double dk = k;
        switch (form) {
        case Form::Transient: {
            const double nu = std::sqrt(dk * dk + L);
            // The trigonometric product is at most 1 in size and is left out; the difference of
            // the bracket becomes a sum.
            return (ExpErfc(-Y * nu, static_cast<float>(Z - Q * nu))
                       + ExpErfc(Y * nu, static_cast<float>(Z + Q * nu)))
                / nu;
        }
        case Form::Steady: {
            const double nu = std::sqrt(dk * dk + L);
            return std::exp(-Y * nu) / nu;
        }
        case Form::SteadyMixed: {
            const double h = 2.0 * k - 1.0;
            const double mu = std::sqrt(h * h + L);
            return std::exp(-Y * mu) / mu;
        }
        }
        return 0.0;
    }
};

double SumTerms(const LeakySeries& t, int count)
{
    double s = 0.0;
    for (int k = 1; k <= count; ++k)
        s += t.Term(k);
    return s;
}

LeakySeries EvaluateLeakyStripSeries(
    const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    LeakySeries t;
    const bool strip = scheme.family == SchemeFamily::LeakyStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    if (!constantHead && !noFlow)
        return t;
    const StripGeometry g = Geometry(session, obs);
    const double b = session.Params.LeakageFactor;
    const double x = X;
    t.constantHead = constantHead;
    t.Y = CheckedSingle(Pi * g.along / g.width, "LeakyStripSeries");
    t.O = CheckedSingle(Pi * g.obsDist / g.width, "LeakyStripSeries");
    t.Pp = CheckedSingle(Pi * g.pumpDist / g.width, "LeakyStripSeries");
    t.Q = CheckedSingle(Pi * std::sqrt(x / 4.0) / g.width, "LeakyStripSeries");
    t.Z = CheckedSingle(g.along / std::sqrt(x), "LeakyStripSeries");
    const double wb = g.width / (Pi * b);
    t.L = CheckedSingle(wb * wb, "LeakyStripSeries");
    const float Z = t.Z;
    const double s = SumTerms(t, session.Test.ReflectionCount);
    // Called for its check alone. It stands before the clamping because a NaN would fail the test
    // s < 0.0 and pass through.
    Checked(s, "LeakyStripSeries");
    t.summed = true;
    if (constantHead) {
        t.value = s < 0.0 ? 0.0 : 2.0 * s;
        return t;
    }
    const float q = CheckedSingle(std::sqrt(x / 4.0) / b, "LeakyStripSeries");
    const double yb = Checked(g.along / b, "LeakyStripSeries");
    // The harmonic of index 0 at half weight: there nu = W / (pi b), so Y nu = y / b, Q nu = q and
    // half of 1 / nu is pi b / (2 W). The constant-head strip has no such part, since sin(0) = 0.
    const double t0 = (Pi * b / (2.0 * g.width))
        * (ExpErfc(-yb, static_cast<float>(Z - q)) - ExpErfc(yb, static_cast<float>(Z + q)));
    const double value = Checked(2.0 * (s + t0), "LeakyStripSeries");
    t.value = value < 0.0 ? 0.0 : value;
    return t;
}

LeakySeries EvaluateLeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs)
{
    LeakySeries t;
    const bool strip = scheme.family == SchemeFamily::LeakyStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    const bool mixed = strip && scheme.stripSigns == SignClass::Mixed;
    if (!constantHead && !noFlow && !mixed)
        return t;
    const StripGeometry g = Geometry(session, obs);
    const double b = session.Params.LeakageFactor;
    const int count = session.Test.ReflectionCount;
    t.constantHead = constantHead;
    if (mixed) {
        // Period 2 W: only the odd harmonics 2k - 1 of the doubled width.
        const double w2 = 2.0 * g.width;
        t.form = LeakySeries::Form::SteadyMixed;
        t.Y = CheckedSingle(Pi * g.along / w2, "LeakyStripSteady");
        t.Pp = CheckedSingle(Pi * (g.pumpDist - g.width) / w2, "LeakyStripSteady");
        t.O = CheckedSingle(Pi * (g.obsDist - w2) / w2, "LeakyStripSteady");
        const double wb = w2 / (Pi * b);
        t.L = CheckedSingle(wb * wb, "LeakyStripSteady");
        // Must equal the multiplier of s in the value below, because Complete scales the later
        // terms with this member.
        t.factor = 8.0;
        const double s = SumTerms(t, count);
        Checked(s, "LeakyStripSteady");
        t.summed = true;
        t.value = s < 0.0 ? 0.0 : 8.0 * s;
        return t;
    }
    t.form = LeakySeries::Form::Steady;
    t.Y = CheckedSingle(Pi * g.along / g.width, "LeakyStripSteady");
    t.O = CheckedSingle(Pi * g.obsDist / g.width, "LeakyStripSteady");
    t.Pp = CheckedSingle(Pi * g.pumpDist / g.width, "LeakyStripSteady");
    const double wb = g.width / (Pi * b);
    t.L = CheckedSingle(wb * wb, "LeakyStripSteady");
    t.factor = 4.0;
    const double s = SumTerms(t, count);
    Checked(s, "LeakyStripSteady");
    t.summed = true;
    if (constantHead) {
        t.value = s < 0.0 ? 0.0 : 4.0 * s;
        return t;
    }
    const double t0 = (Pi * b / g.width) * std::exp(-Checked(g.along / b, "LeakyStripSteady"));
    const double value = Checked(2.0 * (2.0 * s + t0), "LeakyStripSteady");
    t.value = value < 0.0 ? 0.0 : value;
    return t;
}

// A leaky strip series summed to ReflectionCount terms is a value only where the terms beyond
// are negligible.
double Complete(const Session& session, const LeakySeries& t)
{
    if (!t.summed)
        return t.value;
    const double small = 1e-18 * std::max(1.0, std::fabs(t.value));
    RequireNegligibleRest(
        session.Analysis.SchemeKey, session.Test.ReflectionCount, t.value,
        [&](int k) -> std::optional<double> {
            // The bound decides, not the term, which can vanish through its sine or cosine while
            // later ones do not. With dp = W / 2, sin(k pi / 2) is 0 at k = 2 and -1 at k = 3.
            if (t.factor * t.Bound(k) < small)
                return std::nullopt;
            return t.factor * t.Term(k);
        },
        CutSum::StripSeries);
    return t.value;
}

} // namespace

double LeakyStripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    return EvaluateLeakyStripSeries(session, scheme, obs, X).value;
}

double CompleteLeakyStripSeries(
    const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    return Complete(session, EvaluateLeakyStripSeries(session, scheme, obs, X));
}

double LeakyStripSteady(const Session& session, int obs)
{
    return LeakyStripSteady(session, ResolveScheme(session.Analysis), obs);
}

double LeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs)
{
    return EvaluateLeakyStripSteady(session, scheme, obs).value;
}

// Unlike the transient counterpart, this covers the mixed strip as well; there the transient
// series is turned away and returns 0 unchecked.
double CompleteLeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs)
{
    return Complete(session, EvaluateLeakyStripSteady(session, scheme, obs));
}

} // namespace quelmora::schema
