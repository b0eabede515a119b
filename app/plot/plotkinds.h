#pragma once

// The plotted coordinates of a measured point on the main plot, by the plot kind of the core's
// catalogue (core/solutions/plotkind.h); a name without coordinates of its own is plotted as
// lg(t) against s. Every value is single precision: times in days, drawdowns
// in m, rates in m3/day, and the decimal logarithm itself on lg axes.
//
// A point has no plotted Y when its Y is MissingValue (1E-30); every drawing, reading and fitting
// loop skips such a point. A point may also have no X (a zero divisor, a scheme or test condition
// that the kind has no abscissa for, a theoretical value at or below 0.0001 on the pair-ratio
// kind): such a point is not drawn at all, never at the previous point's place.

#include "core/solutions/plotkind.h"
#include "core/solutions/schema.h"
#include "core/testdata/session.h"
#include "plotframe.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::plot {

// The kinds are those of the core's catalogue; the main plot has coordinates of its own for
// MainPlotKinds() and plots every other name as lg(t) against s.
using quelmora::InfoOf;
using quelmora::KindOf;
using quelmora::MainPlotKinds;
using quelmora::PlotKind;
using quelmora::PlotKindInfo;
using quelmora::PlotKinds;

// Evaluates the plotted coordinates of one plot kind for the session's test. What the kind needs
// for every point of one time (the rate sums over pumping wells and rate steps) or of one well
// (equivalent and image distances) is computed once when the evaluator is made, so a whole plot
// costs one pass over wells and times. The session and the frame must not change while the
// evaluator is used; the pair-ratio kinds read theoretical values through the session.
//
// "lg(s0 / s) - lg(f0 / f)" takes f0 at the end of pumping under Treatment 0 and f under
// Treatment 1, and leaves Treatment at 1.
class PointEvaluator
{
public:
    PointEvaluator(Session& session, const PlotFrame& frame);

    const PlotKindInfo& Kind() const { return *m_info; }
    // The plotted X of observation well i (pumping well on "Q - t") at time index j; false when
    // the point has no X.
    bool X(int i, int j, float& x);
    // The plotted Y, or MissingValue when the point has no Y.
    float Y(int i, int j) const;
    // Whether X depends on the time index alone (the time kinds), the same for every well.
    bool XOfTimeOnly() const;

private:
    // The step of X a plot kind takes: one per group of kinds.
    enum class XRule {
        TimeOverDistance,
        Recovery,
        Distance,
        SpatialDistance,
        PerRate,
        TheoryRatio,
        Time
    };
    XRule RuleOfX() const;
    struct TimeValues
    {
        float StepLgTime = 0.0f; // StepLgTimeSum
        float RateNow = 0.0f; // RateAtTime
        float RateLgTime = 0.0f; // RateLgTimeSum
        float RateStarted = 0.0f; // RateStartedBefore
        float Recovery = 0.0f; // the recovery abscissa under delayed starts
    };
    struct WellValues
    {
        bool HasX = false; // the well's distance abscissa exists
        float Value = 0.0f; // the kind's per-well distance term
        int16_t Rank = 0; // rank among the shown wells ("s - well")
    };

    void Prepare();
    // The steps of X, one per group of kinds; each returns false when the point has no X.
    bool TimeX(int j, float& x) const;
    bool TimeOverDistanceX(int i, int j, float& x) const;
    bool RecoveryX(int i, int j, float& x) const;
    bool DistanceX(int i, float& x) const;
    bool SpatialDistanceX(int i, int j, float& x) const;
    bool PerRateX(int i, int j, float& x);
    bool TheoryRatioX(int j, float& x);
    float RecoveryTime(float t) const;
    const WellValues& Well(int i) const;
    const TimeValues& Times(int j) const;
    float YOf(int i, int j) const;
    void PrepareWellTerms();
    float EquivActive(int i, int j) const;
    float StepRateLgDistance(int i, int j) const;
    float LgEquivActiveKept(int i, int j);
    float StepRateLgDistanceKept(int i, int j);
    bool Shown(int j) const;
    float Divisor(int j) const;
    float TheoryAt(int well, float t);

    Session& m_session;
    const TestData& m_test;
    const PlotFrame& m_frame;
    const PlotKindInfo* m_info;
    const schema::ResolvedScheme m_scheme; // the ratio kinds' theoretical values
    std::vector<TimeValues> m_times; // by time index, element 0 unused
    std::vector<WellValues> m_wells; // by observation well, element 0 unused
    // Terms of pumping well k and observation well i at [i * (PumpCount + 1) + k]: ln r and lg r;
    // the rate of pumping well k in force at time j at [j * (PumpCount + 1) + k].
    std::vector<float> m_lnR;
    std::vector<float> m_lgR;
    std::vector<float> m_rateInForce;
    bool m_termsReady = false;
    // The started wells and the rates in force change only at starts and step ends: times with
    // the same key share them, so a well's distance term is formed once per key.
    std::vector<int> m_termKey; // by time index
    std::vector<int> m_equivKey, m_stepKey; // by observation well: key of the kept value
    std::vector<float> m_lgEquiv, m_stepLg; // lg of EquivActive, StepRateLgDistance
    float m_f0 = 0.0f;
    bool m_var = false; // RateKind "Var"
    bool m_multiConst = false; // WellCountKind "Multi" with RateKind "Const"
    float m_totalRate = 0.0f;
};

// One point of the plot as the drawing layer receives it.
struct PlotPoint
{
    float X = 0.0f;
    float Y = MissingValue; // MissingValue: no point
    bool HasX = false;
    bool Drawn() const { return HasX && Y != MissingValue; }
};

// The points of one curve: the shown well (observation well, or pumping well on "Q - t") and
// one point per time index 1..TimeCount (element 0 of Points unused).
struct PlotSeries
{
    int16_t Well = 0;
    std::vector<PlotPoint> Points;
};

// The plotted points of every shown well, in well order; for the pair kinds only the first shown
// well, whose curve is the pair's.
std::vector<PlotSeries> PlotPoints(Session& session, const PlotFrame& frame);
// The same into a kept list, whose storage is reused from one redraw to the next.
void PlotPoints(Session& session, const PlotFrame& frame, std::vector<PlotSeries>& series);

// The times of a bisecting-line kind ("(s1 / s2) - (f1 / f2)", "lg(s0 / s) - lg(f0 / f)") at
// which the pair's theoretical value has none for a reason the core gave (an image sum the
// number of reflections cuts, a numeric fault): such a point is not drawn, and the command that
// drew the plot tells the user which points and why. The reason is that of the first such point,
// except that a cut sum names the most reflections any of them needs, a count that serves them
// all; both texts in the two languages. No times and empty texts for every other kind.
struct TheoryGaps
{
    std::vector<float> Times;
    std::string English;
    std::string Russian;
};
TheoryGaps TheoryRatioGaps(const Session& session, const PlotFrame& frame);

// The plotted X and Y of the frame's current point (CurWell, CurTime), for single readings; the
// drawing of a whole plot uses PlotPoints.
bool PointX(Session& session, const PlotFrame& frame, float& x);
float PointY(Session& session, const PlotFrame& frame);

} // namespace quelmora::plot
