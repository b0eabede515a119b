#include "strips.h"

#include "checked.h"
#include "funcspec.h"
#include "images.h"

#include <cmath>

namespace quelmora::schema {

namespace {

using funcspec::Pi;

// Terms of the confined strip series.
constexpr int ConfinedTerms = 20;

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
    return Checked(std::exp(a) * (2.0 - poly * std::exp(-(ad * ad))), "ExpErfc");
}

double StripSeries(const Session& session, int obs, float X)
{
    return StripSeries(session, ResolveScheme(session.Analysis), obs, X);
}

double StripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    const int variant = scheme.variant;
    const bool strip = scheme.family == SchemeFamily::TheisStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    const bool mixed = strip && scheme.stripSigns == SignClass::Mixed;
    if (!constantHead && !noFlow && !mixed)
        return 0.0;
    if (variant != 1 && variant != 2 && variant != -1)
        return 0.0;
    if ((mixed && variant == 2) || (noFlow && variant == -1))
        return 0.0;

    const StripGeometry g = Geometry(session, obs);
    const double Y = Checked(Pi * g.along / g.width, "StripSeries");
    const double P = Checked(Pi * (g.pumpDist + g.obsDist) / g.width, "StripSeries");
    const double M = Checked(Pi * (g.obsDist - g.pumpDist) / g.width, "StripSeries");
    const double x = X;
    const double Q = Checked(Pi * std::sqrt(x / 4.0) / g.width, "StripSeries");
    const double Z = Checked(g.along / std::sqrt(x), "StripSeries");
    // P' and M' of the second transient form.
    const double Po = Pi * g.obsDist / g.width;
    const double Mp = Pi * g.pumpDist / g.width;

    if (constantHead) {
        const double c1 = funcspec::Cosh(Y) - std::cos(P);
        const double c2 = funcspec::Cosh(Y) - std::cos(M);
        if (variant == -1)
            return c1 > 0.0 && c2 > 0.0 ? Log(c1 / c2, "StripSeries") : 0.0;
        double s = 0.0;
        for (int i = 1; i <= ConfinedTerms; ++i) {
            const double di = i;
            if (variant == 1) {
                s += (1.0 / di) * (std::cos(di * P) - std::cos(di * M))
                    * (ExpErfc(-di * Y, static_cast<float>(di * Q - Z))
                        + ExpErfc(di * Y, static_cast<float>(di * Q + Z)));
            } else {
                s += (1.0 / di) * std::sin(di * Po) * std::sin(di * Mp)
                    * (ExpErfc(-di * Y, static_cast<float>(Z - di * Q))
                        - ExpErfc(di * Y, static_cast<float>(Z + di * Q)));
            }
        }
        if (variant == 2)
            return Checked(2.0 * s, "StripSeries");
        return c1 > 0.0 && c2 > 0.0 ? Checked(Log(c1 / c2, "StripSeries") + s, "StripSeries") : 0.0;
    }

    if (noFlow) {
        double s = 0.0;
        for (int i = 1; i <= ConfinedTerms; ++i) {
            const double di = i;
            if (variant == 1) {
                s += (1.0 / di) * (std::cos(di * M) + std::cos(di * P))
                    * (ExpErfc(-di * Y, static_cast<float>(di * Q - Z))
                        + ExpErfc(di * Y, static_cast<float>(di * Q + Z)));
            } else {
                s += (1.0 / di) * std::cos(di * Po) * std::cos(di * Mp)
                    * (ExpErfc(-di * Y, static_cast<float>(Z - di * Q))
                        - ExpErfc(di * Y, static_cast<float>(Z + di * Q)));
            }
        }
        const float z = static_cast<float>(Z);
        if (variant == 2) {
            return Checked(2.0
                    * (std::sqrt(Pi) * std::sqrt(x) * std::exp(-(Z * Z)) / g.width
                        - Y * funcspec::Erfc(z) + s),
                "StripSeries");
        }
        const double c = (funcspec::Cosh(Y) - std::cos(P)) * (funcspec::Cosh(Y) - std::cos(M));
        if (c == 0.0)
            return 0.0;
        return Checked(4.0 * Q * funcspec::Ierfc(z)
                + Log(Checked(std::exp(2.0 * Y), "StripSeries") / (4.0 * c), "StripSeries") - s,
            "StripSeries");
    }

    // Constant head at the first boundary, no flow at the second: period 2 W, angles halved.
    const double ch = funcspec::Cosh(Y / 2.0);
    const double c = (ch + std::cos(P / 2.0)) * (ch - std::cos(M / 2.0));
    if (c == 0.0)
        return 0.0;
    const double ratio = (ch - std::cos(P / 2.0)) * (ch + std::cos(M / 2.0)) / c;
    if (ratio <= 0.0)
        return 0.0;
    const double logRatio = Log(ratio, "StripSeries");
    if (variant == -1)
        return logRatio;
    double s = 0.0;
    for (int i = 1; i <= ConfinedTerms; i += 2) { // even terms vanish: (1 - (-1)^i) = 0
        const double di = i;
        s += (2.0 / di) * (std::cos(di * P / 2.0) - std::cos(di * M / 2.0))
            * (ExpErfc(-di * Y / 2.0, static_cast<float>(di * Q / 2.0 - Z))
                + ExpErfc(di * Y / 2.0, static_cast<float>(di * Q / 2.0 + Z)));
    }
    return Checked(logRatio + s, "StripSeries");
}

double LeakyStripSeries(const Session& session, int obs, float X)
{
    return LeakyStripSeries(session, ResolveScheme(session.Analysis), obs, X);
}

double LeakyStripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    const bool strip = scheme.family == SchemeFamily::LeakyStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    if (!constantHead && !noFlow)
        return 0.0;
    const StripGeometry g = Geometry(session, obs);
    const double b = session.Params.LeakageFactor;
    const double x = X;
    const float Y = CheckedSingle(Pi * g.along / g.width, "LeakyStripSeries");
    const float O = CheckedSingle(Pi * g.obsDist / g.width, "LeakyStripSeries");
    const float Pp = CheckedSingle(Pi * g.pumpDist / g.width, "LeakyStripSeries");
    const float Q = CheckedSingle(Pi * std::sqrt(x / 4.0) / g.width, "LeakyStripSeries");
    const float Z = CheckedSingle(g.along / std::sqrt(x), "LeakyStripSeries");
    const double wb = g.width / (Pi * b);
    const float L = CheckedSingle(wb * wb, "LeakyStripSeries");
    const int count = session.Test.ReflectionCount;
    double s = 0.0;
    for (int k = 1; k <= count; ++k) {
        const double dk = k;
        const double nu = std::sqrt(dk * dk + L);
        const double bracket = ExpErfc(-Y * nu, static_cast<float>(Z - Q * nu))
            - ExpErfc(Y * nu, static_cast<float>(Z + Q * nu));
        const double trig = constantHead ? std::sin(dk * Pp) * std::sin(dk * O)
                                         : std::cos(dk * Pp) * std::cos(dk * O);
        s += trig * bracket / nu;
    }
    Checked(s, "LeakyStripSeries");
    if (constantHead)
        return s < 0.0 ? 0.0 : 2.0 * s;
    const float q = CheckedSingle(std::sqrt(x / 4.0) / b, "LeakyStripSeries");
    const double yb = Checked(g.along / b, "LeakyStripSeries");
    const double t0 = (Pi * b / (2.0 * g.width))
        * (ExpErfc(-yb, static_cast<float>(Z - q)) - ExpErfc(yb, static_cast<float>(Z + q)));
    const double value = Checked(2.0 * (s + t0), "LeakyStripSeries");
    return value < 0.0 ? 0.0 : value;
}

double LeakyStripSteady(const Session& session, int obs)
{
    return LeakyStripSteady(session, ResolveScheme(session.Analysis), obs);
}

double LeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs)
{
    const bool strip = scheme.family == SchemeFamily::LeakyStrip;
    const bool constantHead = strip && scheme.stripSigns == SignClass::ConstantHead;
    const bool noFlow = strip && scheme.stripSigns == SignClass::NoFlow;
    const bool mixed = strip && scheme.stripSigns == SignClass::Mixed;
    if (!constantHead && !noFlow && !mixed)
        return 0.0;
    const StripGeometry g = Geometry(session, obs);
    const double b = session.Params.LeakageFactor;
    const int count = session.Test.ReflectionCount;
    double s = 0.0;
    if (mixed) {
        // Period 2 W: only the odd harmonics 2k - 1 of the doubled width.
        const double w2 = 2.0 * g.width;
        const float Y = CheckedSingle(Pi * g.along / w2, "LeakyStripSteady");
        const float Pp = CheckedSingle(Pi * (g.pumpDist - g.width) / w2, "LeakyStripSteady");
        const float O = CheckedSingle(Pi * (g.obsDist - w2) / w2, "LeakyStripSteady");
        const double wb = w2 / (Pi * b);
        const float L = CheckedSingle(wb * wb, "LeakyStripSteady");
        for (int k = 1; k <= count; ++k) {
            const double h = 2.0 * k - 1.0;
            const double mu = std::sqrt(h * h + L);
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            s += sign * std::cos(h * Pp) * std::sin(h * O) * std::exp(-Y * mu) / mu;
        }
        Checked(s, "LeakyStripSteady");
        return s < 0.0 ? 0.0 : 8.0 * s;
    }
    const float Y = CheckedSingle(Pi * g.along / g.width, "LeakyStripSteady");
    const float O = CheckedSingle(Pi * g.obsDist / g.width, "LeakyStripSteady");
    const float Pp = CheckedSingle(Pi * g.pumpDist / g.width, "LeakyStripSteady");
    const double wb = g.width / (Pi * b);
    const float L = CheckedSingle(wb * wb, "LeakyStripSteady");
    for (int k = 1; k <= count; ++k) {
        const double dk = k;
        const double nu = std::sqrt(dk * dk + L);
        const double trig = constantHead ? std::sin(dk * Pp) * std::sin(dk * O)
                                         : std::cos(dk * Pp) * std::cos(dk * O);
        s += trig * std::exp(-Y * nu) / nu;
    }
    Checked(s, "LeakyStripSteady");
    if (constantHead)
        return s < 0.0 ? 0.0 : 4.0 * s;
    const double t0 = (Pi * b / g.width) * std::exp(-Checked(g.along / b, "LeakyStripSteady"));
    const double value = Checked(2.0 * (2.0 * s + t0), "LeakyStripSteady");
    return value < 0.0 ? 0.0 : value;
}

} // namespace quelmora::schema
