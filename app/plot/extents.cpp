/*
 * Finds the limits of the data on both axes for the current plot kind. DataExtentX and DataExtentY
 * start from crossed limits, minimum 1E+30 and maximum -1E+30, and ExtentX and ExtentY then assign
 * them or widen them through UpdateRangeX and UpdateRangeY. Limits still crossed at the end mean
 * that there is no extent. X has to come before Y, because the two ratio kinds copy the X limits.
 * An error caught on the way puts both limits of that axis back to the start values.
 */
#include "extents.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/theoretical.h"
#include "plotkinds.h"
#include "sums.h"

#include <cmath>
#include <utility>

namespace quelmora::plot {

using funcspec::Lg;

namespace {

float LgOf(double v) { return Lg(static_cast<float>(v)); }
// The square is formed in double, so a quotient such as t / r^2 is rounded to single once, in
// LgOf.
double Sq(float v) { return static_cast<double>(v) * v; }

// A ratio curve's points share one scheme: it is resolved once per extent.
float Theory(Session& session, const schema::ResolvedScheme& scheme, int well, float t)
{
    // The call gets a local copy, so the caller's time cannot change through it.
    float x = t;
    return schema::TheoreticalValue(session, scheme, well, x);
}

// The selection is a second list in step with the full one: a well or time counts as shown when
// both lists agree at the same index.
bool ObsShown(const TestData& d, int i) { return d.ObsNamesShown(i) == d.ObsNames(i); }
bool TimeShown(const TestData& d, int j) { return d.TimesShown(j) == d.Times(j); }

// The abscissa of the first time at which the theoretical ratio of the pair is not negative,
// and that of the last time at which the pair has its ratio: a late time without a theoretical
// value (a sum the number of reflections cuts) is no limit of the window, and a pair without any
// keeps the start values (no extent), never those start values swapped into a window 2E+30 wide.
void PairRatioExtent(Session& session, PlotFrame& f)
{
    const TestData& d = session.Test;
    const schema::ResolvedScheme scheme = schema::ResolveScheme(session.Analysis);
    bool first = false, last = false;
    for (int j = 1; j <= d.TimeCount; ++j) {
        const float a = Theory(session, scheme, f.Well1, d.Times(j));
        // The negated test also skips a NaN, which would slip past a plain a <= 0.0001f, and it
        // keeps tiny denominators from blowing up the ratio.
        if (!(a > 0.0001f))
            continue;
        const float b = Theory(session, scheme, f.Well2, d.Times(j));
        if (b == InvalidPoint)
            continue;
        // The limit is stored before its sign is tested, so if no ratio reaches zero the last one
        // computed stays. Ratios -0.2, -0.1, 0.3 end at 0.3.
        f.Xmin = b / a;
        first = true;
        if (f.Xmin >= 0.0f)
            break;
    }
    for (int j = d.TimeCount; j >= 1; --j) {
        const float a = Theory(session, scheme, f.Well1, d.Times(j));
        // The backward search accepts any nonzero valid denominator, also one below 0.0001, so it
        // can find a limit where the forward search found none.
        if (a == 0.0f || a == InvalidPoint)
            continue;
        const float b = Theory(session, scheme, f.Well2, d.Times(j));
        if (b == InvalidPoint)
            continue;
        f.Xmax = b / a;
        last = true;
        break;
    }
    // One limit alone (a single valued time): a window of that point.
    if (first != last) {
        if (first)
            f.Xmax = f.Xmin;
        else
            f.Xmin = f.Xmax;
    }
    // A ratio that falls with time gives the limits in reverse: 0.8 at the first time and 0.5 at
    // the last become 0.5..0.8.
    if (f.Xmin > f.Xmax && first && last)
        std::swap(f.Xmin, f.Xmax);
}

void RecoveryRatioExtent(Session& session, PlotFrame& f)
{
    TestData& d = session.Test;
    const schema::ResolvedScheme scheme = schema::ResolveScheme(session.Analysis);
    // Treatment is 0 just for f0, the theoretical value at the pumping duration, and must be 1
    // again before the values at the measured times are computed below.
    d.Treatment = 0;
    const float f0 = Theory(session, scheme, f.Well1, d.PumpDuration);
    d.Treatment = 1;
    if (f0 == InvalidPoint)
        return;
    for (int j = 1; j <= d.TimeCount; ++j) {
        const float v = Theory(session, scheme, f.Well1, d.Times(j));
        if (v > 0.0f) {
            // The search stops once the logarithm is not negative, that is once v is no greater
            // than f0. With f0 = 2, a value of 4 gives -0.301 and the search goes on; 0.5 gives lg
            // 4 = 0.602 and ends it.
            f.Xmin = Lg(f0 / v);
            if (f.Xmin >= 0.0f)
                break;
        }
    }
    // The upper limit comes from the latest time with a usable value; with f0 = 2 and v = 0.02 it
    // is lg 100 = 2.
    for (int j = d.TimeCount; j >= 1; --j) {
        const float v = Theory(session, scheme, f.Well1, d.Times(j));
        if (v != 0.0f && v != InvalidPoint) {
            f.Xmax = Lg(f0 / v);
            break;
        }
    }
}

// Scheme and number of wells choose which range from `sums` applies. lgOfBoth tells whether the
// logarithm is still to be taken at the end; otherwise the range is used as it comes. For
// "Theis-I" and "Theis-II" a well count that is neither "Single" nor "Multi" returns early and
// leaves the start values, so the plot has no extent.
void ImageDistanceExtent(const Session& session, PlotFrame& f)
{
    const std::string& scheme = session.Analysis.SchemeKey;
    const bool single = session.Test.WellCountKind == "Single";
    const bool multi = session.Test.WellCountKind == "Multi";
    sums::ValueRange r;
    bool lgOfBoth = false;
    if (scheme == "Theis") {
        r = sums::EquivDistanceRange(session);
        lgOfBoth = true;
    } else if (scheme == "Theis-I") {
        if (single)
            r = sums::ImageRatioRange(session);
        else if (multi)
            r = sums::ImageRatioSumRange(session);
        else
            return;
    } else if (scheme == "Theis-II") {
        if (single) {
            r = sums::ImageRatioRange(session);
        } else if (multi) {
            r = sums::EquivDistanceImageRange(session);
            lgOfBoth = true;
        } else {
            return;
        }
    } else if (scheme == "Theis-I-I") {
        r = single ? sums::StripRatioRange(session) : sums::StripLgSumRange(session);
        lgOfBoth = single;
    } else if (scheme == "Theis-II-II") {
        r = single ? sums::StripGeomDistanceRange(session)
                   : sums::StripGeomDistanceRatedRange(session);
        lgOfBoth = true;
    } else if (scheme == "Theis-I-II") {
        r = single ? sums::StripMixedSumRange(session) : sums::StripAltSumRange(session);
        lgOfBoth = single;
    } else {
        // A scheme without a rule here gives the single point 0, which is a valid extent, unlike
        // the untouched start values.
        f.Xmin = 0.0f;
        f.Xmax = 0.0f;
        return;
    }
    f.Xmin = lgOfBoth ? Lg(r.Min) : r.Min;
    f.Xmax = lgOfBoth ? Lg(r.Max) : r.Max;
}

void ExtentX(Session& session, PlotFrame& f)
{
    const TestData& d = session.Test;
    // The next lines read the first and last time, so an empty list has to leave here with the
    // start values in place.
    if (d.TimeCount < 1)
        return;
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    // The rules below take the limits from the first and last time alone, which holds when the
    // times are in ascending order.
    const float t1 = d.Times(1);
    const float tn = d.Times(d.TimeCount);
    const float tp = d.PumpDuration;
    // The equivalent time grows with t but stays below tp, so the first time still gives the
    // smaller value: tp = 100 and t = 25 give 2500 / 125 = 20.
    auto te = [tp](float t) { return tp * t / (tp + t); };
    const bool multiConst = d.WellCountKind == "Multi" && d.RateKind == "Const";
    const bool multiVar = d.WellCountKind == "Multi" && d.RateKind == "Var";

    switch (kind) {
    case PlotKind::S1OverS2_F1OverF2:
        PairRatioExtent(session, f);
        return;
    case PlotKind::LgS0OverS_LgF0OverF:
        RecoveryRatioExtent(session, f);
        return;
    case PlotKind::S0MinusS_LgTe:
        f.Xmin = Lg(te(t1));
        f.Xmax = Lg(te(tn));
        return;
    case PlotKind::S_LgTr2:
    case PlotKind::LgS_LgTr2:
    case PlotKind::Sc_LgTr2:
    case PlotKind::LgSc_LgTr2: {
        const sums::ValueRange r = sums::DistanceRange(session);
        // The smallest t / r^2 pairs the earliest time with the farthest well, the largest the
        // latest time with the nearest. Times 10..1000 and distances 1..10 give lg 0.1 = -1 and lg
        // 1000 = 3.
        f.Xmin = LgOf(t1 / Sq(r.Max));
        f.Xmax = LgOf(tn / Sq(r.Min));
        return;
    }
    case PlotKind::S_LgR:
    case PlotKind::LgS_LgR:
    case PlotKind::SQ_LgR:
    case PlotKind::Sc_LgR: {
        const sums::ValueRange r = sums::DistanceRange(session);
        f.Xmin = Lg(r.Min);
        f.Xmax = Lg(r.Max);
        return;
    }
    case PlotKind::S_TPowerN:
        f.Xmin = 0.0f;
        // The axis shows the root of the time: with TimePower 2 and a last time of 100 it ends at
        // 10.
        f.Xmax = static_cast<float>(std::pow(
            static_cast<double>(tn), 1.0 / static_cast<double>(session.Analysis.TimePower)));
        return;
    case PlotKind::S_LgTRecovery:
    case PlotKind::Sc_LgTRecovery:
        if (!d.RateDelay && d.Treatment == 1) {
            // (tp + t) / t falls as t grows, so the last time gives the minimum. With tp = 100 and
            // times 1..100 the limits are lg 2 = 0.301 and lg 101 = 2.004.
            f.Xmin = LgOf((static_cast<double>(tp) + tn) / tn);
            f.Xmax = LgOf((static_cast<double>(tp) + t1) / t1);
        } else if (!d.RateDelay && d.Treatment == 2) {
            f.Xmin = Lg(te(t1));
            f.Xmax = Lg(te(tn));
        } else if (d.Treatment == 1) {
            // With a rate delay the sums over the rates replace the closed formulas. The time
            // indexes keep the same order as above: last time first for treatment 1, first time
            // first for treatment 2.
            f.Xmin = sums::RateLgHornerSum(session, d.TimeCount);
            f.Xmax = sums::RateLgHornerSum(session, 1);
        } else if (d.Treatment == 2) {
            f.Xmin = sums::RateLgEquivTimeSum(session, 1);
            f.Xmax = sums::RateLgEquivTimeSum(session, d.TimeCount);
        }
        return;
    case PlotKind::S_LgTer2:
    case PlotKind::Sc_LgTer2: {
        const sums::ValueRange r = sums::DistanceRange(session);
        f.Xmin = LgOf(te(t1) / Sq(r.Max));
        f.Xmax = LgOf(te(tn) / Sq(r.Min));
        return;
    }
    case PlotKind::S_LgTere2: {
        if (!multiConst)
            return;
        const sums::ValueRange r = sums::EquivDistanceRange(session);
        if (!d.RateDelay) {
            f.Xmin = LgOf(te(t1) / Sq(r.Max));
            f.Xmax = LgOf(te(tn) / Sq(r.Min));
        } else {
            // The sum takes the place of lg(te), so the division by r^2 becomes the subtraction of
            // 2 lg r.
            f.Xmin = sums::RateLgEquivTimeSum(session, 1) - 2.0f * Lg(r.Max);
            f.Xmax = sums::RateLgEquivTimeSum(session, d.TimeCount) - 2.0f * Lg(r.Min);
        }
        return;
    }
    case PlotKind::Q_T:
    case PlotKind::LgS0OverS_T:
        // A linear time axis starts at 0, whatever the first measured time is.
        f.Xmin = 0.0f;
        f.Xmax = tn;
        return;
    case PlotKind::SQ_LgTRate:
    case PlotKind::SQ_LgTRater2:
    case PlotKind::SQ_LgTRatere2: {
        // Every time, selected or not; the abscissa of each counted well (one per time on
        // "(s / Q) - lg(t')", whose abscissa is the same for every well).
        if (kind == PlotKind::SQ_LgTRatere2 && !multiConst && !multiVar)
            return;
        // These limits come from evaluating the points one by one and widening the range; a point
        // for which eval.X returns false does not count.
        PointEvaluator eval(session, f);
        for (int j = 1; j <= d.TimeCount; ++j) {
            float x;
            if (kind == PlotKind::SQ_LgTRate) {
                if (eval.X(1, j, x)) // the same abscissa for every well
                    UpdateRangeX(f, x);
                continue;
            }
            for (int i = 1; i <= d.ObsCount; ++i)
                if (ObsShown(d, i) && eval.X(i, j, x))
                    UpdateRangeX(f, x);
        }
        return;
    }
    case PlotKind::S_LgTre2: {
        if (session.Analysis.SchemeKey != "Theis")
            return;
        const sums::ValueRange r = sums::EquivDistanceRange(session);
        f.Xmin = LgOf(t1 / Sq(r.Max));
        f.Xmax = LgOf(tn / Sq(r.Min));
        return;
    }
    case PlotKind::SQ_LgRe:
        if (multiConst) {
            const sums::ValueRange r = sums::EquivDistanceRange(session);
            f.Xmin = Lg(r.Min);
            f.Xmax = Lg(r.Max);
        } else if (multiVar) {
            const sums::ValueRange r = sums::StepRateLgDistanceRange(session);
            // This range is used without Lg, whereas the constant-rate branch above takes the
            // logarithm of its distances.
            f.Xmin = r.Min;
            f.Xmax = r.Max;
        }
        return;
    case PlotKind::S_Well: {
        int count = 0;
        for (int i = 1; i <= d.ObsCount; ++i)
            if (ObsShown(d, i))
                ++count;
        f.Xmin = 0.0f;
        // The upper limit is one more than the number of shown wells: 4 wells give the window
        // 0..5.
        f.Xmax = static_cast<float>(count + 1);
        return;
    }
    case PlotKind::S_LgRImage:
        ImageDistanceExtent(session, f);
        return;
    case PlotKind::S_LgTrImage:
    case PlotKind::S_LgTeImage: {
        const sums::ValueRange p = d.WellCountKind == "Single" || kind == PlotKind::S_LgTeImage
            ? sums::ImageProductRange(session)
            : sums::EquivDistanceImageRange(session);
        const bool equiv = kind == PlotKind::S_LgTeImage;
        // The product p stands where other kinds have r^2, so it is not squared. Its maximum goes
        // with the first time to give the smallest quotient.
        f.Xmin = LgOf((equiv ? te(t1) : t1) / static_cast<double>(p.Max));
        f.Xmax = LgOf((equiv ? te(tn) : tn) / static_cast<double>(p.Min));
        return;
    }
    case PlotKind::S_InvSqrtT:
        // The inverse root falls with time, so the last time gives the minimum: times 4..100 give
        // 0.1..0.5.
        f.Xmin = static_cast<float>(1.0 / std::sqrt(static_cast<double>(tn)));
        f.Xmax = static_cast<float>(1.0 / std::sqrt(static_cast<double>(t1)));
        return;
    case PlotKind::S_InvD: {
        const sums::ValueRange r = sums::SpatialDistanceRange(session);
        // The largest distance gives the smallest inverse. A distance of 0 gives infinity, which
        // DataExtentX then turns into no extent.
        f.Xmin = static_cast<float>(1.0 / r.Max);
        f.Xmax = static_cast<float>(1.0 / r.Min);
        return;
    }
    case PlotKind::DS_DOverSqrtT: {
        const sums::ValueRange r = sums::SpatialDistanceRange(session);
        // The minimum pairs the nearest well with the latest time, the maximum the farthest well
        // with the earliest: distances 2..10 and times 4..100 give 0.2 and 5.
        f.Xmin = static_cast<float>(r.Min / std::sqrt(static_cast<double>(tn)));
        f.Xmax = static_cast<float>(r.Max / std::sqrt(static_cast<double>(t1)));
        return;
    }
    case PlotKind::LgDS_LgTd2: {
        const sums::ValueRange r = sums::SpatialDistanceRange(session);
        f.Xmin = LgOf(t1 / Sq(r.Max));
        f.Xmax = LgOf(tn / Sq(r.Min));
        return;
    }
    case PlotKind::S_LgTMinusT0:
        // The axis begins at the first time after the first PumpTimeCount ones and counts from the
        // end of pumping: with tp = 100 a time of 110 gives lg 10 = 1.
        f.Xmin = Lg(d.Times(d.PumpTimeCount + 1) - tp);
        f.Xmax = Lg(tn - tp);
        return;
    default:
        f.Xmin = Lg(t1);
        f.Xmax = Lg(tn);
        return;
    }
}

void ExtentY(Session& session, PlotFrame& f)
{
    const TestData& d = session.Test;
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    // Twice the thickness, for the corrected drawdown (m2 - s) * s: a thickness of 10 and s = 2
    // give 18 * 2 = 36.
    const float m2 = 2.0f * d.Thickness;
    // The marker has to be tested before any arithmetic, because after it the result would look
    // like an ordinary number and UpdateRangeY could not drop it.
    auto missing = [](float v) { return v == MissingValue; };
    auto eachTime = [&](auto body) {
        for (int j = 1; j <= d.TimeCount; ++j)
            body(j);
    };
    // Hands each drawdown of the shown wells to `body`, missing ones included, so a body that
    // calculates with s must test it first. The kinds drawn over distance or over the wells pass
    // true and thereby leave out times that are not shown; the others take the whole time list.
    auto eachWellTime = [&](bool selectedOnly, auto body) {
        for (int j = 1; j <= d.TimeCount; ++j) {
            if (selectedOnly && !TimeShown(d, j))
                continue;
            for (int i = 1; i <= d.ObsCount; ++i)
                if (ObsShown(d, i))
                    body(i, j, d.Drawdowns(i, j));
        }
    };
    const bool var = d.RateKind == "Var";
    const bool multiConst = d.WellCountKind == "Multi" && d.RateKind == "Const";

    switch (kind) {
    case PlotKind::S1OverS2_LgT:
        eachTime([&](int j) {
            const float s1 = d.Drawdowns(f.Well1, j);
            const float s2 = d.Drawdowns(f.Well2, j);
            // The second well is divided by the first, so a zero in the first is skipped while a
            // zero in the second counts as ratio 0.
            if (s1 != 0.0f && !missing(s1) && !missing(s2))
                UpdateRangeY(f, s2 / s1);
        });
        return;
    case PlotKind::S0OverS_LgT:
        eachWellTime(false, [&](int i, int, float s) {
            if (s != 0.0f && !missing(s))
                UpdateRangeY(f, d.EndDrawdowns(i) / s);
        });
        return;
    case PlotKind::S1MinusS2_LgT:
    case PlotKind::Sc1MinusSc2_LgT:
        eachTime([&](int j) {
            const float s1 = d.Drawdowns(f.Well1, j);
            const float s2 = d.Drawdowns(f.Well2, j);
            if (missing(s1) || missing(s2))
                return;
            // The corrected form subtracts the two corrected drawdowns: with m2 = 20, s1 = 2 and
            // s2 = 1 it is 36 - 19 = 17.
            UpdateRangeY(
                f, kind == PlotKind::S1MinusS2_LgT ? s1 - s2 : (m2 - s1) * s1 - (m2 - s2) * s2);
        });
        return;
    case PlotKind::S0MinusS_LgTe:
        eachWellTime(false, [&](int i, int, float s) {
            if (!missing(s))
                UpdateRangeY(f, d.EndDrawdowns(i) - s);
        });
        return;
    case PlotKind::S_LgR:
    case PlotKind::S_LgRImage:
    case PlotKind::S_InvD:
    case PlotKind::Sc_LgR:
        eachWellTime(true, [&](int, int, float s) {
            // A missing value goes through uncorrected, so that UpdateRangeY still recognises the
            // marker and ignores it.
            UpdateRangeY(f, kind == PlotKind::Sc_LgR && !missing(s) ? (m2 - s) * s : s);
        });
        return;
    case PlotKind::LgS_LgR:
        eachWellTime(true, [&](int, int, float s) {
            if (s > 0.0f && !missing(s))
                UpdateRangeY(f, Lg(s));
        });
        return;
    case PlotKind::Q_T:
        for (int i = 1; i <= d.PumpCount; ++i) {
            if (d.PumpNamesShown(i) != d.PumpNames(i))
                continue;
            // A pumping well that is shown contributes its rates at the whole time list, also at
            // times that are not selected.
            for (int j = 1; j <= d.TimeCount; ++j)
                UpdateRangeY(f, d.RateTable(i, j));
        }
        return;
    case PlotKind::SQ_LgTRate:
    case PlotKind::SQ_LgTRater2:
    case PlotKind::SQ_LgTRatere2:
    case PlotKind::SQ_LgR:
    case PlotKind::SQ_LgRe: {
        // One rate per time, whatever the number of wells.
        const bool selectedOnly = kind == PlotKind::SQ_LgR || kind == PlotKind::SQ_LgRe;
        const float total = schema::TotalRate(session);
        for (int j = 1; j <= d.TimeCount; ++j) {
            if (selectedOnly && !TimeShown(d, j))
                continue;
            // The rate stays 0 when no branch applies, such as a time kind with a constant rate
            // and a single well; the test below then skips that time, which also avoids dividing
            // by zero.
            float q = 0.0f;
            if (kind == PlotKind::SQ_LgR)
                q = sums::RateAtTime(session, j);
            else if (kind == PlotKind::SQ_LgRe)
                q = var ? sums::RateAtTime(session, j) : total;
            else if (var)
                q = sums::RateAtTime(session, j);
            else if (multiConst)
                q = sums::RateStartedBefore(session, j);
            if (q == 0.0f)
                continue;
            for (int i = 1; i <= d.ObsCount; ++i) {
                const float s = d.Drawdowns(i, j);
                if (ObsShown(d, i) && !missing(s))
                    UpdateRangeY(f, s / q);
            }
        }
        return;
    }
    case PlotKind::S_Well:
        // Setting the floor before the drawdowns are added keeps 0 in the range: values 0.5..3
        // give 0..3, and a negative value still lowers it.
        f.Ymin = 0.0f;
        eachWellTime(true, [&](int, int, float s) { UpdateRangeY(f, s); });
        return;
    case PlotKind::DS_DOverSqrtT:
    case PlotKind::LgDS_LgTd2:
        eachWellTime(false, [&](int i, int, float s) {
            if (missing(s))
                return;
            const float r = d.Distances(1, i);
            const float dz = d.VerticalOffsets(1, i);
            // The spatial distance to pumping well 1 times the drawdown: r = 3, dz = 4 and s = 0.2
            // give 5 * 0.2 = 1.
            const float ds = std::sqrt(r * r + dz * dz) * s;
            if (kind == PlotKind::DS_DOverSqrtT)
                UpdateRangeY(f, ds);
            else if (ds > 0.0f)
                UpdateRangeY(f, Lg(ds));
        });
        return;
    case PlotKind::Sc_LgT:
    case PlotKind::Sc_LgTr2:
    case PlotKind::LgSc_LgT:
    case PlotKind::LgSc_LgTr2:
    case PlotKind::Sc_LgTRecovery:
    case PlotKind::Sc_LgTer2: {
        const bool lg = kind == PlotKind::LgSc_LgT || kind == PlotKind::LgSc_LgTr2;
        eachWellTime(false, [&](int, int, float s) {
            if (missing(s))
                return;
            const float sc = (m2 - s) * s;
            if (!lg)
                UpdateRangeY(f, sc);
            else if (s > 0.0f && sc > 0.0f)
                UpdateRangeY(f, Lg(sc));
        });
        return;
    }
    case PlotKind::SOverS0_LgT:
        eachWellTime(false, [&](int i, int, float s) {
            // A zero end drawdown would make the ratio infinite or undefined, so that well adds
            // nothing.
            if (!missing(s) && d.EndDrawdowns(i) != 0.0f)
                UpdateRangeY(f, s / d.EndDrawdowns(i));
        });
        return;
    case PlotKind::LgS0OverS_T:
        eachWellTime(false, [&](int i, int, float s) {
            // Both drawdowns must be positive for the logarithm of their quotient; 2 over 0.02
            // gives lg 100 = 2.
            if (s > 0.0f && !missing(s) && d.EndDrawdowns(i) > 0.0f)
                UpdateRangeY(f, Lg(d.EndDrawdowns(i) / s));
        });
        return;
    case PlotKind::S_LgTMinusT0:
        for (int i = 1; i <= d.ObsCount; ++i)
            if (ObsShown(d, i))
                for (int j = d.PumpTimeCount + 1; j <= d.TimeCount; ++j)
                    UpdateRangeY(f, d.Drawdowns(i, j));
        return;
    default: {
        const bool lg = kind == PlotKind::LgS_LgT || kind == PlotKind::LgS_LgTr2;
        eachWellTime(false, [&](int, int, float s) {
            // On the linear kinds UpdateRangeY filters missing values itself; the logarithm needs
            // the test beforehand.
            if (!lg)
                UpdateRangeY(f, s);
            else if (s > 0.0f && !missing(s))
                UpdateRangeY(f, Lg(s));
        });
        return;
    }
    }
}

} // namespace

void UpdateRangeX(PlotFrame& frame, float v)
{
    if (!std::isfinite(v))
        return;
    // Two separate tests, not an else: the first value has to replace both crossed start limits,
    // so a single 5 gives 5..5.
    if (v > frame.Xmax)
        frame.Xmax = v;
    if (v < frame.Xmin)
        frame.Xmin = v;
}

void UpdateRangeY(PlotFrame& frame, float v)
{
    // The missing marker is dropped here as well, so callers may pass raw drawdowns and rates.
    if (v == MissingValue || !std::isfinite(v))
        return;
    if (v > frame.Ymax)
        frame.Ymax = v;
    if (v < frame.Ymin)
        frame.Ymin = v;
}

void DataExtentX(Session& session, PlotFrame& frame)
{
    frame.Xmin = 1e30f;
    frame.Xmax = -1e30f;
    try {
        // An error can strike after one limit is set, so the handlers reset both and no mixed pair
        // remains.
        ExtentX(session, frame);
    } catch (const EvaluationError&) {
        frame.Xmin = 1e30f;
        frame.Xmax = -1e30f;
    } catch (const IndexError&) {
        frame.Xmin = 1e30f;
        frame.Xmax = -1e30f;
    }
    // A geometry that gives no finite limit (a zero distance) counts as no extent.
    if (!std::isfinite(frame.Xmin) || !std::isfinite(frame.Xmax)) {
        frame.Xmin = 1e30f;
        frame.Xmax = -1e30f;
    }
}

void DataExtentY(Session& session, PlotFrame& frame)
{
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    if (kind == PlotKind::S1OverS2_F1OverF2 || kind == PlotKind::LgS0OverS_LgF0OverF) {
        // Both axes get one common range, so no ordinates are scanned; crossed X limits are copied
        // too and mean no extent for Y as well.
        frame.Ymin = frame.Xmin;
        frame.Ymax = frame.Xmax;
        return;
    }
    frame.Ymin = 1e30f;
    frame.Ymax = -1e30f;
    try {
        ExtentY(session, frame);
    } catch (const IndexError&) {
        frame.Ymin = 1e30f;
        frame.Ymax = -1e30f;
    }
}

} // namespace quelmora::plot
