/*
 * Turns a plot kind into points: for a well number i and a time index j it yields an abscissa and
 * an ordinate from the session's test and analysis. Building a PointEvaluator first computes what
 * depends on the time alone or the well alone and keeps it in tables; X and Y then combine these
 * entries by kind. The tables are not refreshed, so a changed session needs a new evaluator. They
 * are indexed from 1, with slot 0 left unused. X returns false where there is no abscissa, while Y
 * returns MissingValue. TheoryRatioGaps repeats the bisecting-line evaluations on a copy of the
 * session to explain absent points.
 */
#include "plotkinds.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/theoretical.h"
#include "core/text/numbertext.h"
#include "sums.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quelmora::plot {

using funcspec::Lg;

namespace {

// lg of a quotient formed in double precision and handed over as a single, as the plotted
// abscissas are.
float LgOf(double v) { return Lg(static_cast<float>(v)); }

// lg of the equivalent distance of observation well obs. A distance that is not positive makes
// it the invalid point, which must stay invalid: Lg would turn it into 0, a point drawn at r' = 1.
float LgEquivDistance(const Session& session, int obs)
{
    const float r = schema::EquivDistance(session, obs);
    return r == InvalidPoint ? InvalidPoint : Lg(r);
}

// An exact comparison: only the sentinel itself counts as missing. A NaN equals nothing and passes
// here, and is caught by the finite check at the end of YOf.
bool Missing(float s) { return s == MissingValue; }

// The rank of each shown observation well among the shown wells, 0 for a hidden well.
std::vector<int16_t> ShownRanks(const TestData& d)
{
    // A negative count is raised to 0 before the conversion to size_t, which would otherwise make
    // it huge. The extra slot lets well numbers index directly.
    std::vector<int16_t> rank(static_cast<size_t>(std::max<int>(d.ObsCount, 0)) + 1, 0);
    // Counts only the shown wells, so the ranks have no gaps: of three wells with the second
    // hidden, the ranks are 1, 0, 2.
    int16_t p = 0;
    for (int i = 1; i <= d.ObsCount; ++i)
        if (d.ObsNamesShown(i) == d.ObsNames(i))
            rank[static_cast<size_t>(i)] = ++p;
    return rank;
}

} // namespace

PointEvaluator::PointEvaluator(Session& session, const PlotFrame& frame)
    : m_session(session)
    , m_test(session.Test)
    , m_frame(frame)
    , m_info(&KindOf(session.Analysis.PlotName))
    , m_scheme(schema::ResolveScheme(session.Analysis))
{
    // The two flags exclude each other, since both test RateKind. Both stay false for a single
    // well at constant rate, and Divisor then returns 0.
    m_var = m_test.RateKind == "Var";
    m_multiConst = m_test.WellCountKind == "Multi" && m_test.RateKind == "Const";
    m_totalRate = schema::TotalRate(session);
    // Must come last: it reads the kind, the scheme and m_multiConst set above.
    Prepare();
}

// Fills the per-time and per-well tables that X and Y read. An IndexError is caught inside each
// loop, so a time or well whose data is lacking loses its own points and leaves the others intact.
void PointEvaluator::Prepare()
{
    const PlotKind kind = m_info->Kind;
    const TestData& d = m_test;
    const bool recoveryDelayed
        = (kind == PlotKind::S_LgTRecovery || kind == PlotKind::Sc_LgTRecovery) && d.RateDelay;
    // Limited to Treatment 2 because the well loop below gives this kind no abscissa for a delayed
    // start under another treatment, so its time sums would not be read.
    const bool equivDelayed = kind == PlotKind::S_LgTere2 && d.RateDelay && d.Treatment == 2;
    // SQ_LgR belongs here although its abscissa is a plain lg r: its ordinate goes through
    // Divisor, which indexes m_times without a bounds check. A new kind that calls Divisor or
    // Times must be added too, or it would index an empty table.
    const bool rated = kind == PlotKind::SQ_LgTRate || kind == PlotKind::SQ_LgTRater2
        || kind == PlotKind::SQ_LgTRatere2 || kind == PlotKind::SQ_LgR || kind == PlotKind::SQ_LgRe;

    // Sums over pumping wells and rate steps: once per time, whatever the number of wells.
    if (rated || recoveryDelayed || equivDelayed) {
        m_times.assign(static_cast<size_t>(std::max<int>(d.TimeCount, 0)) + 1, TimeValues {});
        for (int j = 1; j <= d.TimeCount; ++j) {
            TimeValues& v = m_times[static_cast<size_t>(j)];
            try {
                if (rated) {
                    v.StepLgTime = sums::StepLgTimeSum(m_session, j);
                    v.RateNow = sums::RateAtTime(m_session, j);
                    v.RateLgTime = sums::RateLgTimeSum(m_session, j);
                    v.RateStarted = sums::RateStartedBefore(m_session, j);
                } else if (d.Treatment == 1 && !equivDelayed) {
                    // Recovery holds one of two sums depending on the treatment. RecoveryX reads
                    // the same field in both cases, so this choice must agree with the branches
                    // there.
                    v.Recovery = sums::RateLgHornerSum(m_session, j);
                } else if (d.Treatment == 2) {
                    v.Recovery = sums::RateLgEquivTimeSum(m_session, j);
                }
            } catch (const IndexError&) {
                // One failed sum voids the whole time, including sums already stored. The NaN
                // makes X fail its finite check, and the zero rates make PerRateX refuse the point
                // and Y return MissingValue.
                v.Recovery = v.StepLgTime = v.RateLgTime = NAN;
                v.RateNow = v.RateStarted = 0.0f;
            }
        }
    }

    // Only these two kinds read the terms per pumping well. For several wells at constant rate
    // SQ_LgRe takes its abscissa from m_wells instead, so it survives a failure here.
    if (kind == PlotKind::SQ_LgTRatere2 || kind == PlotKind::SQ_LgRe) {
        try {
            PrepareWellTerms();
            m_termsReady = true;
        } catch (const IndexError&) {
            m_termsReady = false; // rate steps the test does not hold: no abscissa
        }
    }

    // Distance terms: once per well.
    m_wells.assign(static_cast<size_t>(std::max<int>(d.ObsCount, 0)) + 1, WellValues {});
    const std::vector<int16_t> ranks = ShownRanks(d);
    const bool single = d.WellCountKind == "Single";
    const std::string& scheme = m_session.Analysis.SchemeKey;
    for (int i = 1; i <= d.ObsCount; ++i) {
        WellValues& w = m_wells[static_cast<size_t>(i)];
        w.Rank = ranks[static_cast<size_t>(i)];
        try {
            switch (kind) {
            case PlotKind::S_LgTre2:
                // Under any scheme other than Theis this kind gets no abscissa for any well.
                w.HasX = scheme == "Theis";
                if (w.HasX)
                    w.Value = schema::EquivDistance(m_session, i);
                break;
            case PlotKind::S_LgTrImage:
                w.HasX = true;
                // Already a product of two distances in the single-well case, so TimeOverDistanceX
                // divides by it once. S_LgTre2 above stores a plain distance, which is squared
                // there.
                w.Value = single ? schema::ImageDistance(m_session, 1, i) * d.Distances(1, i)
                                 : sums::EquivDistanceImage(m_session, i);
                break;
            case PlotKind::S_LgTere2:
                if (!d.RateDelay) {
                    w.HasX = true;
                    w.Value = schema::EquivDistance(m_session, i);
                } else if (d.Treatment == 2) {
                    w.HasX = true;
                    // Value changes meaning here: a logarithm of distance with delayed rates, a
                    // distance without. RecoveryX tests RateDelay again to decide between
                    // subtracting twice the value and dividing by its square.
                    w.Value = sums::RateLgDistanceMean(m_session, i);
                }
                break;
            case PlotKind::S_LgTeImage:
                w.HasX = true;
                w.Value = schema::ImageDistance(m_session, 1, i) * d.Distances(1, i);
                break;
            case PlotKind::SQ_LgRe:
                // Under variable rate the weighting changes with time, so no single value per well
                // would do. PerRateX then uses the kept step terms and does not read this slot.
                if (m_multiConst) {
                    w.HasX = true;
                    w.Value = LgEquivDistance(m_session, i);
                }
                break;
            case PlotKind::S_LgRImage:
                // For this kind Value must end up as a logarithm, because DistanceX hands it over
                // unchanged. HasX is set ahead of the scheme choice and withdrawn again for an
                // unlisted scheme.
                w.HasX = true;
                if (scheme == "Theis") {
                    w.Value = LgEquivDistance(m_session, i);
                } else if (scheme == "Theis-I") {
                    w.Value = single
                        ? Lg(schema::ImageDistance(m_session, 1, i) / d.Distances(1, i))
                        : sums::RateLgImageRatioSum(m_session, i);
                } else if (scheme == "Theis-II") {
                    w.Value = single
                        ? Lg(d.Distances(1, i) * schema::ImageDistance(m_session, 1, i))
                        : Lg(sums::EquivDistanceImage(m_session, i));
                } else if (scheme == "Theis-I-I") {
                    // The single-well ratio still needs its logarithm, whereas StripLgSum is taken
                    // as it comes and only narrowed to single precision. The same split applies to
                    // StripMixedSum and StripAltSum below.
                    w.Value = single ? LgOf(sums::StripImageRatio(m_session, i))
                                     : static_cast<float>(sums::StripLgSum(m_session, i));
                } else if (scheme == "Theis-II-II") {
                    w.Value = single ? LgOf(sums::StripGeomDistance(m_session, i))
                                     : LgOf(sums::StripGeomDistanceRated(m_session, i));
                } else if (scheme == "Theis-I-II") {
                    w.Value = single ? LgOf(sums::StripMixedSum(m_session, i))
                                     : static_cast<float>(sums::StripAltSum(m_session, i));
                } else {
                    w.HasX = false;
                }
                break;
            // The remaining kinds read their distances directly from the test or use none, so they
            // need only the rank set above.
            default:
                break;
            }
        } catch (const EvaluationError&) {
            // HasX was set to true before the value was computed, so a throw has to withdraw it,
            // or the default value would be plotted.
            w.HasX = false;
        } catch (const IndexError&) {
            w.HasX = false;
        }
        // A failed equivalent distance, or one that is not finite, gives no abscissa.
        if (w.HasX && (!std::isfinite(w.Value) || w.Value == InvalidPoint))
            w.HasX = false;
    }

    // Bisecting line on recovery: f0 at the end of pumping under pumping conditions, then every f
    // under recovery counted from the start of pumping.
    if (kind == PlotKind::LgS0OverS_LgF0OverF) {
        // The treatment must be switched before f0 is evaluated and set to 1 afterwards. m_session
        // keeps Treatment 1 from then on, and the later TheoryAt calls of TheoryRatioX run under
        // it.
        m_session.Test.Treatment = 0;
        m_f0 = TheoryAt(m_frame.Well1, d.PumpDuration);
        m_session.Test.Treatment = 1;
    }
}

// The terms of the equivalent distance of the started wells and of the rate-weighted lg distance
// at the rates in force, kept so that a point costs one pass over the pumping wells without a
// logarithm. The sums are formed exactly as sums::EquivDistanceActive and
// sums::StepRateLgDistanceAt form them.
void PointEvaluator::PrepareWellTerms()
{
    const TestData& d = m_test;
    // Row width of the flat tables: the entry for row i and pumping well k lies at i * stride + k.
    // With three pumping wells the stride is 4, so row 2, well 3 is element 11.
    const size_t stride = static_cast<size_t>(std::max<int>(d.PumpCount, 0)) + 1;
    m_lnR.assign(stride * (static_cast<size_t>(std::max<int>(d.ObsCount, 0)) + 1), 0.0f);
    m_lgR.assign(m_lnR.size(), 0.0f);
    for (int i = 1; i <= d.ObsCount; ++i)
        for (int k = 1; k <= d.PumpCount; ++k) {
            const size_t at = static_cast<size_t>(i) * stride + static_cast<size_t>(k);
            // Both logarithms are kept because the two means differ in form: EquivActive raises e
            // to its weighted sum and needs ln, while StepRateLgDistance returns a mean of lg
            // values.
            m_lnR[at] = std::log(d.Distances(k, i));
            m_lgR[at] = Lg(d.Distances(k, i));
        }
    m_rateInForce.assign(stride * (static_cast<size_t>(std::max<int>(d.TimeCount, 0)) + 1), 0.0f);
    for (int j = 1; j <= d.TimeCount; ++j) {
        const float t = d.Times(j);
        for (int k = 1; k <= d.PumpCount; ++k) {
            const int n = d.RateStepCounts(k);
            int step = 1;
            // Stops at the first step whose end is not before t, so a time equal to a step's end
            // still belongs to that step. A time after the last end keeps the last step, and a
            // well without steps falls to step 0 and rate 0.
            while (step <= n && t > d.RateStepEnds(k, step))
                ++step;
            if (step > n)
                step = n;
            // The increments telescope to the rate of the step found, less the entry of step 0,
            // which must therefore exist. With rates 0, 10, 25 for steps 0 to 2, step 2 gives (10
            // - 0) + (25 - 10) = 25.
            float q = 0.0f;
            for (int m = 1; m <= step; ++m)
                q += d.RateStepRates(k, m) - d.RateStepRates(k, m - 1);
            m_rateInForce[static_cast<size_t>(j) * stride + static_cast<size_t>(k)] = q;
        }
    }
    // A key names a run of consecutive times with the same rates in force and the same started
    // wells, using the index of the run's first time. If the only change lies between times 2 and
    // 3 of four, the keys are 1, 1, 3, 3.
    m_termKey.assign(m_rateInForce.size() / stride, 0);
    for (int j = 1; j <= d.TimeCount; ++j) {
        // The first time always opens a run, since row 0 is not a time. Comparison is with the
        // previous time only, so a return to an earlier state gets a new key and is merely
        // computed again.
        bool same = j > 1;
        for (int k = 1; k <= d.PumpCount && same; ++k) {
            const size_t at = static_cast<size_t>(j) * stride + static_cast<size_t>(k);
            same = m_rateInForce[at] == m_rateInForce[at - stride]
                && (d.PumpStartTimes(k) < d.Times(j)) == (d.PumpStartTimes(k) < d.Times(j - 1));
        }
        m_termKey[static_cast<size_t>(j)] = same ? m_termKey[static_cast<size_t>(j) - 1] : j;
    }
    const size_t wells = static_cast<size_t>(std::max<int>(d.ObsCount, 0)) + 1;
    // Key 0 belongs to no time from 1 upwards, so it marks a well for which nothing has been kept
    // yet.
    m_equivKey.assign(wells, 0);
    m_stepKey.assign(wells, 0);
    m_lgEquiv.assign(wells, 0.0f);
    m_stepLg.assign(wells, 0.0f);
}

// Keeps one result per well, for the key used last. Walking the times in ascending order within a
// well, as PlotPoints does, costs one evaluation per run; another order gives the same values with
// more work.
float PointEvaluator::LgEquivActiveKept(int i, int j)
{
    const size_t w = static_cast<size_t>(i);
    const int key = m_termKey[static_cast<size_t>(j)];
    if (m_equivKey[w] != key) {
        m_lgEquiv[w] = Lg(EquivActive(i, j));
        m_equivKey[w] = key;
    }
    return m_lgEquiv[w];
}

// Needs the tables of PrepareWellTerms, so callers check m_termsReady first. The mean is already a
// logarithm and is stored without a further Lg.
float PointEvaluator::StepRateLgDistanceKept(int i, int j)
{
    const size_t w = static_cast<size_t>(i);
    const int key = m_termKey[static_cast<size_t>(j)];
    if (m_stepKey[w] != key) {
        m_stepLg[w] = StepRateLgDistance(i, j);
        m_stepKey[w] = key;
    }
    return m_stepLg[w];
}

// The rate-weighted geometric mean of the distances, exp(sum(Q ln r) / sum Q). Rates 100 and 300
// at distances 10 and 20 give exp(1129 / 400), about 16.8.
float PointEvaluator::EquivActive(int i, int j) const
{
    const TestData& d = m_test;
    const size_t stride = static_cast<size_t>(d.PumpCount) + 1;
    const float t = d.Times(j);
    float s = 0.0f;
    for (int k = 1; k <= d.PumpCount; ++k)
        if (d.PumpStartTimes(k) < t)
            s += d.Rates(k) * m_lnR[static_cast<size_t>(i) * stride + static_cast<size_t>(k)];
    // This must be the sum of the same wells' rates as in the loop, where a well starting exactly
    // at t does not count. If it is 0 the undivided sum is returned, which avoids a division by
    // zero.
    const float q = m_times[static_cast<size_t>(j)].RateStarted;
    return q != 0.0f ? std::exp(s / q) : s;
}

// The mean of lg r weighted by the rates in force. Rates 100 and 300 at distances 10 and 100 give
// (100 * 1 + 300 * 2) / 400 = 1.75. If the rates add up to 0, the plain weighted sum is returned.
float PointEvaluator::StepRateLgDistance(int i, int j) const
{
    const TestData& d = m_test;
    const size_t stride = static_cast<size_t>(d.PumpCount) + 1;
    float numerator = 0.0f;
    float total = 0.0f;
    for (int k = 1; k <= d.PumpCount; ++k) {
        const float q = m_rateInForce[static_cast<size_t>(j) * stride + static_cast<size_t>(k)];
        numerator += q * m_lgR[static_cast<size_t>(i) * stride + static_cast<size_t>(k)];
        total += q;
    }
    return total != 0.0f ? numerator / total : numerator;
}

float PointEvaluator::TheoryAt(int well, float t)
{
    float x = t; // the core may replace an abscissa of 0 in its argument
    return schema::TheoreticalValue(m_session, m_scheme, well, x);
}

bool PointEvaluator::Shown(int j) const { return m_test.TimesShown(j) == m_test.Times(j); }

// The rate by which the specific-drawdown kinds divide: the rate in force under variable rate,
// the rate of the started wells for several wells at constant rate, else 0 (no point).
float PointEvaluator::Divisor(int j) const
{
    const TimeValues& v = m_times[static_cast<size_t>(j)];
    if (m_var)
        return v.RateNow;
    if (m_multiConst)
        return v.RateStarted;
    return 0.0f;
}

// The recovery time t' = tp t / (tp + t) after pumping stopped tp days after it began.
float PointEvaluator::RecoveryTime(float t) const
{
    // For positive times the result stays below both tp and t and approaches tp as t grows: with
    // tp = 10, t = 10 gives 5 and t = 90 gives 9.
    const float tp = m_test.PumpDuration;
    return tp * t / (tp + t);
}

const PointEvaluator::WellValues& PointEvaluator::Well(int i) const
{
    return m_wells[static_cast<size_t>(i)];
}

const PointEvaluator::TimeValues& PointEvaluator::Times(int j) const
{
    return m_times[static_cast<size_t>(j)];
}

// Which step of X a plot kind takes.
PointEvaluator::XRule PointEvaluator::RuleOfX() const
{
    switch (m_info->Kind) {
    case PlotKind::S_LgTr2:
    case PlotKind::LgS_LgTr2:
    case PlotKind::Sc_LgTr2:
    case PlotKind::LgSc_LgTr2:
    case PlotKind::S_LgTre2:
    case PlotKind::S_LgTrImage:
        return XRule::TimeOverDistance;
    case PlotKind::S_LgTRecovery:
    case PlotKind::Sc_LgTRecovery:
    case PlotKind::S_LgTer2:
    case PlotKind::Sc_LgTer2:
    case PlotKind::S_LgTere2:
    case PlotKind::S_LgTeImage:
    case PlotKind::S0MinusS_LgTe:
        return XRule::Recovery;
    case PlotKind::Sc_LgR:
    case PlotKind::S_LgR:
    case PlotKind::LgS_LgR:
    case PlotKind::SQ_LgR:
    case PlotKind::S_LgRImage:
    case PlotKind::S_Well:
        return XRule::Distance;
    case PlotKind::S_InvD:
    case PlotKind::DS_DOverSqrtT:
    case PlotKind::LgDS_LgTd2:
        return XRule::SpatialDistance;
    case PlotKind::SQ_LgTRate:
    case PlotKind::SQ_LgTRater2:
    case PlotKind::SQ_LgTRatere2:
    case PlotKind::SQ_LgRe:
        return XRule::PerRate;
    case PlotKind::S1OverS2_F1OverF2:
    case PlotKind::LgS0OverS_LgF0OverF:
        return XRule::TheoryRatio;
    default: // the time kinds and any other name
        return XRule::Time;
    }
}

// PlotPoints relies on this to copy the first well's abscissas to the others. A kind may take
// XRule::Time only if its abscissa does not depend on the well.
bool PointEvaluator::XOfTimeOnly() const { return RuleOfX() == XRule::Time; }

// The result decides whether x may be used: on false it can be untouched or hold a value that is
// not finite. Evaluation and index failures become false here, so one bad point does not stop a
// curve.
bool PointEvaluator::X(int i, int j, float& x)
{
    bool has = false;
    try {
        switch (RuleOfX()) {
        case XRule::TimeOverDistance:
            has = TimeOverDistanceX(i, j, x);
            break;
        case XRule::Recovery:
            has = RecoveryX(i, j, x);
            break;
        case XRule::Distance:
            has = DistanceX(i, x);
            break;
        case XRule::SpatialDistance:
            has = SpatialDistanceX(i, j, x);
            break;
        case XRule::PerRate:
            has = PerRateX(i, j, x);
            break;
        case XRule::TheoryRatio:
            has = TheoryRatioX(j, x);
            break;
        case XRule::Time:
            has = TimeX(j, x);
            break;
        }
    } catch (const EvaluationError&) {
        has = false;
    } catch (const IndexError&) {
        has = false;
    }
    // Catches the NaN that Prepare stores for a failed time, and quotients such as 1 / sqrt(t) at
    // t = 0.
    return has && std::isfinite(x);
}

// The kinds over the time itself; lg t for every kind without a rule of its own.
bool PointEvaluator::TimeX(int j, float& x) const
{
    const TestData& d = m_test;
    const float t = d.Times(j);
    switch (m_info->Kind) {
    case PlotKind::S_TPowerN:
        // The root of order TimePower: t = 16 with a TimePower of 2 gives 4.
        x = static_cast<float>(std::pow(
            static_cast<double>(t), 1.0 / static_cast<double>(m_session.Analysis.TimePower)));
        break;
    case PlotKind::S_InvSqrtT:
        x = static_cast<float>(1.0 / std::sqrt(static_cast<double>(t)));
        break;
    // The left-hand position comes from the frame, so those points move with the window: for Xmin
    // = 0 and Xmax = 5 they stand at -0.5.
    case PlotKind::S_LgTMinusT0:
        // The pumping period's points stand a tenth of the window left of it.
        if (j > d.PumpTimeCount)
            x = Lg(t - d.PumpDuration);
        else
            x = m_frame.Xmin - (m_frame.Xmax - m_frame.Xmin) / 10.0f;
        break;
    case PlotKind::LgS0OverS_T:
    case PlotKind::Q_T:
        x = t;
        break;
    default:
        x = Lg(t);
        break;
    }
    return true;
}

// lg of the time over the squared distance r, over the squared equivalent distance r', or over
// the image distance r'.
bool PointEvaluator::TimeOverDistanceX(int i, int j, float& x) const
{
    const TestData& d = m_test;
    const float t = d.Times(j);
    switch (m_info->Kind) {
    case PlotKind::S_LgTre2:
    case PlotKind::S_LgTrImage: {
        const WellValues& w = Well(i);
        if (!w.HasX)
            return false;
        const double e = m_info->Kind == PlotKind::S_LgTre2 ? static_cast<double>(w.Value) * w.Value
                                                            : static_cast<double>(w.Value);
        x = LgOf(t / e);
        return true;
    }
    default: {
        // The distance is taken to pumping well 1, however many wells pump. With t = 100 and r =
        // 10 the abscissa is lg(100 / 100) = 0.
        const float r = d.Distances(1, i);
        x = LgOf(t / (static_cast<double>(r) * r));
        return true;
    }
    }
}

// The recovery kinds: lg t' alone or over a distance, and the Horner-type ratio (tp + t) / t
// under Treatment 1; a delayed start of the rates takes the recovery sums over the steps.
bool PointEvaluator::RecoveryX(int i, int j, float& x) const
{
    const TestData& d = m_test;
    const float t = d.Times(j);
    const float tp = d.PumpDuration;
    switch (m_info->Kind) {
    // With tp = 10 and t = 10 and no rate delay, Treatment 1 gives lg(20 / 10) = 0.301 and
    // Treatment 2 gives lg 5 = 0.699. Other treatments have no abscissa.
    case PlotKind::S_LgTRecovery:
    case PlotKind::Sc_LgTRecovery:
        if (d.Treatment == 1)
            x = d.RateDelay ? Times(j).Recovery : LgOf((static_cast<double>(tp) + t) / t);
        else if (d.Treatment == 2)
            x = d.RateDelay ? Times(j).Recovery : Lg(RecoveryTime(t));
        else
            return false;
        return true;
    case PlotKind::S_LgTer2:
    case PlotKind::Sc_LgTer2: {
        const float r = d.Distances(1, i);
        x = LgOf(RecoveryTime(t) / (static_cast<double>(r) * r));
        return true;
    }
    case PlotKind::S_LgTere2: {
        // This check must precede any use of Times(j): with delayed rates and a treatment other
        // than 2, Prepare leaves m_times empty and HasX false.
        const WellValues& w = Well(i);
        if (!w.HasX)
            return false;
        if (!d.RateDelay)
            x = LgOf(RecoveryTime(t) / (static_cast<double>(w.Value) * w.Value));
        else
            x = Times(j).Recovery - 2.0f * w.Value;
        // Both terms are logarithms here, so this is lg(t' / r'^2) written as lg t' - 2 lg r'.
        return true;
    }
    case PlotKind::S_LgTeImage: {
        const WellValues& w = Well(i);
        if (!w.HasX)
            return false;
        x = LgOf(RecoveryTime(t) / static_cast<double>(w.Value));
        return true;
    }
    default: // "(s0 - s) - lg(t'')"
        x = Lg(RecoveryTime(t));
        return true;
    }
}

// The kinds over the well's distance: lg r, the prepared lg r' of the image-well schemes, or
// the well's rank among the shown wells.
bool PointEvaluator::DistanceX(int i, float& x) const
{
    switch (m_info->Kind) {
    case PlotKind::S_LgRImage:
        if (!Well(i).HasX)
            return false;
        x = Well(i).Value;
        return true;
    case PlotKind::S_Well:
        x = Well(i).Rank;
        return true;
    default:
        x = Lg(m_test.Distances(1, i));
        return true;
    }
}

// The kinds over d = sqrt(r^2 + z^2), the distance that includes the vertical offset z.
bool PointEvaluator::SpatialDistanceX(int i, int j, float& x) const
{
    const TestData& d = m_test;
    const float t = d.Times(j);
    const double rr = d.Distances(1, i);
    const double dz = d.VerticalOffsets(1, i);
    if (m_info->Kind == PlotKind::LgDS_LgTd2) {
        x = LgOf(t / (dz * dz + rr * rr));
        return true;
    }
    // The offset enters as a square, so its sign does not matter. With r = 3 and z = 4, d is 5:
    // S_InvD gives 0.2, and DS_DOverSqrtT at t = 4 gives 2.5.
    const double dd = static_cast<double>(static_cast<float>(std::sqrt(rr * rr + dz * dz)));
    x = static_cast<float>(
        m_info->Kind == PlotKind::S_InvD ? 1.0 / dd : dd / std::sqrt(static_cast<double>(t)));
    return true;
}

// The specific-drawdown kinds: the rate-weighted lg time of the steps (variable rate) or of the
// started wells (several wells at constant rate), alone or less 2 lg of a distance.
bool PointEvaluator::PerRateX(int i, int j, float& x)
{
    const TestData& d = m_test;
    // Needs several pumping wells: at constant rate the value prepared per well serves all times,
    // while under variable rate it follows the rates in force. A single well gets no abscissa.
    if (m_info->Kind == PlotKind::SQ_LgRe) {
        if (m_multiConst) {
            if (!Well(i).HasX)
                return false;
            x = Well(i).Value;
            return true;
        }
        if (m_var && d.WellCountKind == "Multi" && m_termsReady) {
            x = StepRateLgDistanceKept(i, j);
            return true;
        }
        return false;
    }
    const TimeValues& v = Times(j);
    switch (m_info->Kind) {
    case PlotKind::SQ_LgTRate:
        if (m_var && v.RateNow != 0.0f)
            x = v.StepLgTime / v.RateNow;
        else if (m_multiConst && v.RateStarted != 0.0f)
            x = v.RateLgTime / v.RateStarted;
        else
            return false;
        return true;
    case PlotKind::SQ_LgTRater2:
        if (v.RateNow == 0.0f)
            return false;
        // Subtracting 2 lg r stands for division by r^2 inside the logarithm: a weighted lg time
        // of 3 at r = 10 gives 1.
        x = v.StepLgTime / v.RateNow - 2.0f * Lg(d.Distances(1, i));
        return true;
    default: // "(s / Q) - lg(t' / r' ^ 2)"
        if (!m_termsReady)
            return false;
        // Time and distance must be weighted by matching rates: those of the started wells at
        // constant rate, those in force under variable rate. Mixing the two would shift the
        // points.
        if (m_multiConst && v.RateStarted != 0.0f)
            x = v.RateLgTime / v.RateStarted - 2.0f * LgEquivActiveKept(i, j);
        else if (m_var && v.RateNow != 0.0f)
            x = v.StepLgTime / v.RateNow - 2.0f * StepRateLgDistanceKept(i, j);
        else
            return false;
        return true;
    }
}

// The bisecting-line kinds: a ratio of theoretical values of the pair's wells.
bool PointEvaluator::TheoryRatioX(int j, float& x)
{
    const float t = m_test.Times(j);
    if (m_info->Kind == PlotKind::S1OverS2_F1OverF2) {
        const float f1 = TheoryAt(m_frame.Well1, t);
        // Written as a negated comparison so that a NaN is refused along with values too small to
        // divide by.
        if (!(f1 > 0.0001f))
            return false;
        const float f2 = TheoryAt(m_frame.Well2, t);
        x = f2 / f1;
        return f2 != InvalidPoint;
    }
    const float f = TheoryAt(m_frame.Well1, t);
    // A value of 0 cannot be a divisor, and without a valid f0 no time has an abscissa.
    if (!(f != 0.0f && f != InvalidPoint && m_f0 != InvalidPoint))
        return false;
    // The ordinate of this kind is the matching lg(s0 / s). With f0 = 2 and f = 0.5 the abscissa
    // is lg 4 = 0.602.
    x = Lg(m_f0 / f);
    return true;
}

// Only IndexError is handled because YOf reads tables and never evaluates a theoretical value,
// unlike X.
float PointEvaluator::Y(int i, int j) const
{
    try {
        return YOf(i, j);
    } catch (const IndexError&) {
        return MissingValue; // a table the test does not hold, such as rates without "dq.at"
    }
}

float PointEvaluator::YOf(int i, int j) const
{
    const TestData& d = m_test;
    float y = MissingValue;
    switch (m_info->Kind) {
    case PlotKind::Q_T:
        return d.RateTable(i, j);
    case PlotKind::S1MinusS2_LgT:
    case PlotKind::S1OverS2_LgT:
    case PlotKind::Sc1MinusSc2_LgT:
    case PlotKind::S1OverS2_F1OverF2:
    case PlotKind::LgS0OverS_LgF0OverF: {
        // These kinds take both wells from the frame and ignore i, so repeating them for another
        // observation well would give the same curve.
        const float s1 = d.Drawdowns(m_frame.Well1, j);
        const float s2 = d.Drawdowns(m_frame.Well2, j);
        const float m2 = 2.0f * d.Thickness;
        switch (m_info->Kind) {
        case PlotKind::S1MinusS2_LgT:
            if (!Missing(s1) && !Missing(s2))
                y = s1 - s2;
            break;
        case PlotKind::Sc1MinusSc2_LgT:
            // Each drawdown is corrected to (2m - s) s before subtracting. For a thickness of 10,
            // s1 = 2 and s2 = 1 this gives 36 - 19 = 17.
            if (!Missing(s1) && !Missing(s2))
                y = (m2 - s1) * s1 - (m2 - s2) * s2;
            break;
        case PlotKind::LgS0OverS_LgF0OverF:
            if (s1 > 0.0f && !Missing(s1))
                y = Lg(d.EndDrawdowns(m_frame.Well1) / s1);
            break;
        default: // the two ratio kinds: the second well over the first
            if (s1 > 0.0f && !Missing(s1) && !Missing(s2))
                y = s2 / s1;
            break;
        }
        break;
    }
    default: {
        const float s = d.Drawdowns(i, j);
        // Hidden times are dropped only for kinds flagged as distance kinds; the others still
        // return their ordinate.
        if (m_info->DistanceKind && !Shown(j))
            return MissingValue;
        const float sc = (2.0f * d.Thickness - s) * s;
        switch (m_info->Kind) {
        case PlotKind::LgS_LgT:
        case PlotKind::LgS_LgTr2:
        case PlotKind::LgS_LgR:
            if (s > 0.0f && !Missing(s))
                y = Lg(s);
            break;
        case PlotKind::S0MinusS_LgTe:
            if (!Missing(s))
                y = d.EndDrawdowns(i) - s;
            break;
        case PlotKind::S0OverS_LgT:
            if (s > 0.0f && !Missing(s))
                y = d.EndDrawdowns(i) / s;
            break;
        case PlotKind::SOverS0_LgT:
            // An end drawdown of 0 gives an infinite or NaN quotient, which the final check turns
            // into MissingValue.
            if (!Missing(s))
                y = s / d.EndDrawdowns(i);
            break;
        case PlotKind::LgS0OverS_T:
            // Both drawdowns must be positive because Lg turns a non-positive argument into 0,
            // which would plot as if s equalled the end drawdown.
            if (s > 0.0f && !Missing(s) && d.EndDrawdowns(i) > 0.0f)
                y = Lg(d.EndDrawdowns(i) / s);
            break;
        case PlotKind::Sc_LgT:
        case PlotKind::Sc_LgTr2:
        case PlotKind::Sc_LgR:
        case PlotKind::Sc_LgTRecovery:
        case PlotKind::Sc_LgTer2:
            if (!Missing(s))
                y = sc;
            break;
        case PlotKind::LgSc_LgT:
        case PlotKind::LgSc_LgTr2:
            // A positive s is not enough: the corrected drawdown falls to 0 at s = 2m and is
            // negative beyond. With a thickness of 10, s = 20 already has no point.
            if (s > 0.0f && !Missing(s) && sc > 0.0f)
                y = Lg(sc);
            break;
        case PlotKind::DS_DOverSqrtT:
        case PlotKind::LgDS_LgTd2: {
            if (Missing(s))
                break;
            const float r = d.Distances(1, i);
            const float dz = d.VerticalOffsets(1, i);
            // With r = 3, z = 4 and s = 2 this is 10. A zero drawdown is a valid 0 on the linear
            // kind but has no logarithm on the other.
            const float ds = std::sqrt(r * r + dz * dz) * s;
            if (m_info->Kind == PlotKind::DS_DOverSqrtT)
                y = ds;
            else if (s > 0.0f)
                y = Lg(ds);
            break;
        }
        case PlotKind::SQ_LgTRate:
        case PlotKind::SQ_LgTRater2:
        case PlotKind::SQ_LgTRatere2:
        case PlotKind::SQ_LgR:
        case PlotKind::SQ_LgRe: {
            float q = Divisor(j);
            // This kind replaces the divisor: at constant rate it uses the total rate even at
            // times when not every well has started, where its siblings use the started wells
            // only.
            if (m_info->Kind == PlotKind::SQ_LgRe)
                q = m_var ? m_times[static_cast<size_t>(j)].RateNow : m_totalRate;
            // A rate of 0 means no point, which also covers times whose sums failed in Prepare.
            if (q != 0.0f && !Missing(s))
                y = s / q;
            break;
        }
        default: // s itself; a missing drawdown stays MissingValue
            y = s;
            break;
        }
        break;
    }
    }
    // Turns overflow and undefined quotients from the branches above into the one value that
    // callers test for.
    return std::isfinite(y) ? y : MissingValue;
}

// Reuses the series and point storage passed in, so repeated redraws with the same sizes need few
// allocations. Each used point has X, HasX and Y written anew.
void PlotPoints(Session& session, const PlotFrame& frame, std::vector<PlotSeries>& series)
{
    PointEvaluator eval(session, frame);
    const TestData& d = session.Test;
    const bool rates = eval.Kind().Kind == PlotKind::Q_T;
    // For Q_T, i numbers pumping wells instead of observation wells. That is sound because its
    // ordinate reads RateTable and its abscissa depends on the time alone, so i never indexes the
    // observation tables.
    const int wells = rates ? d.PumpCount : d.ObsCount;
    const size_t points = static_cast<size_t>(std::max<int>(d.TimeCount, 0)) + 1;
    const bool timeOnlyX = eval.XOfTimeOnly();
    size_t used = 0;
    for (int i = 1; i <= wells; ++i) {
        const bool shown
            = rates ? d.PumpNamesShown(i) == d.PumpNames(i) : d.ObsNamesShown(i) == d.ObsNames(i);
        if (!shown)
            continue;
        if (used == series.size())
            series.emplace_back();
        // Taken only after emplace_back, which may move the existing series. The pointer to the
        // first series below is likewise renewed for each well and never outlives a reallocation.
        PlotSeries& curve = series[used++];
        curve.Well = static_cast<int16_t>(i);
        curve.Points.resize(points);
        curve.Points[0] = PlotPoint {};
        // On the time kinds every well has the abscissas of the first: a logarithm per time
        // instead of one per point.
        const PlotSeries* sameX = timeOnlyX && used > 1 ? &series[0] : nullptr;
        for (int j = 1; j <= d.TimeCount; ++j) {
            PlotPoint& p = curve.Points[static_cast<size_t>(j)];
            p.Y = eval.Y(i, j);
            if (sameX) {
                p.X = sameX->Points[static_cast<size_t>(j)].X;
                p.HasX = sameX->Points[static_cast<size_t>(j)].HasX;
                continue;
            }
            p.HasX = eval.X(i, j, p.X);
            // Gives an absent abscissa a defined number, since X may have left NaN or infinity in
            // it; HasX remains what tells whether the point exists.
            if (!p.HasX)
                p.X = 0.0f;
        }
        // One curve is all a pair kind has. It carries the number of the first shown well, which
        // need not be Well1.
        if (eval.Kind().PairKind)
            break;
    }
    // Drops series left from an earlier call that had more shown wells.
    series.resize(used);
}

std::vector<PlotSeries> PlotPoints(Session& session, const PlotFrame& frame)
{
    std::vector<PlotSeries> series;
    PlotPoints(session, frame, series);
    return series;
}

bool PointX(Session& session, const PlotFrame& frame, float& x)
{
    // The full preparation is run for a single point, so a caller that needs many points should
    // use PlotPoints.
    PointEvaluator eval(session, frame);
    return eval.X(frame.CurWell, frame.CurTime, x);
}

float PointY(Session& session, const PlotFrame& frame)
{
    PointEvaluator eval(session, frame);
    return eval.Y(frame.CurWell, frame.CurTime);
}

// Lists the times at which a bisecting-line point fails for a recorded reason and builds one
// message from the first failure and the widest cut. Other plot kinds return an empty result.
TheoryGaps TheoryRatioGaps(const Session& session, const PlotFrame& frame)
{
    TheoryGaps gaps;
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    if (kind != PlotKind::S1OverS2_F1OverF2 && kind != PlotKind::LgS0OverS_LgF0OverF)
        return gaps;
    // Work on a copy, because the evaluations below change Treatment and the failure records, and
    // the caller's session is const.
    Session copy = session;
    const schema::ResolvedScheme scheme = schema::ResolveScheme(copy.Analysis);
    Evaluation& e = copy.Eval;
    std::exception_ptr first;
    Evaluation widest;
    // The theoretical value of a well at t; false when it has none for a reason, which is kept.
    const auto valued = [&](int well, float t, float& f) {
        // Cleared before each evaluation, so that a failure found afterwards belongs to this call
        // and not to an earlier well or time.
        e.FirstFailure = nullptr;
        e.WidestCut = nullptr;
        e.WidestCutNeed = 0;
        float x = t;
        f = schema::TheoreticalValue(copy, scheme, well, x);
        // An invalid value without a recorded failure counts as valued: it has no reason to report
        // and is not listed as a gap.
        if (f != InvalidPoint || !e.FirstFailure)
            return true;
        if (!first)
            first = e.FirstFailure;
        if (e.WidestCut)
            widest.NoteCut(e.WidestCut, e.WidestCutNeed);
        return false;
    };
    const TestData& d = copy.Test;
    bool endless = false; // the recovery's f0 has no value: no point has one
    if (kind == PlotKind::LgS0OverS_LgF0OverF) {
        // Follows the order of Prepare: f0 under Treatment 0, then everything else under 1. d
        // refers to the copy, so it sees these changes.
        copy.Test.Treatment = 0;
        float f0 = 0.0f;
        endless = !valued(frame.Well1, d.PumpDuration, f0);
        copy.Test.Treatment = 1;
    }
    for (int j = 1; j <= d.TimeCount; ++j) {
        const float t = d.Times(j);
        float f = 0.0f;
        // If f0 failed, nothing is evaluated for this kind and every time is listed as a gap.
        bool has = !endless && valued(frame.Well1, t, f);
        // The second well is judged too where the first has no value, so that the count named
        // serves both.
        if (kind == PlotKind::S1OverS2_F1OverF2 && (!has || f > 0.0001f)) {
            // Uses the threshold of TheoryRatioX. A first value that exists but is too small has
            // no point on the plot, yet is not reported, since nothing failed.
            float f2 = 0.0f;
            // The call stands first on purpose: with has in front, a failed first well would skip
            // it and its cut would not reach widest.
            has = valued(frame.Well2, t, f2) && has;
        }
        if (!has)
            gaps.Times.push_back(t);
    }
    if (gaps.Times.empty())
        return gaps;
    std::string times;
    for (float t : gaps.Times)
        times += (times.empty() ? "t = " : ", ") + text::GeneralNumberText(t);
    // Reached only if some evaluation returned false, so first holds an exception here. The list
    // of times reads like "t = 5, 12" and is shared by both languages.
    gaps.English = "Points of the bisecting-line plot have no value at " + times + " ("
        + schema::RunFailureMessage(first, widest.WidestCut, true) + ")";
    gaps.Russian = "Точки графика способа биссектрисы не получили значения при " + times + " ("
        + schema::RunFailureMessage(first, widest.WidestCut, false) + ")";
    return gaps;
}

} // namespace quelmora::plot
