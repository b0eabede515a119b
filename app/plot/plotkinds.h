#pragma once

// The plot kinds of the main plot and the plotted coordinates of a measured point. A kind is
// named by its text (PlotName), compared exactly, case and blanks included; a name not in the
// table is plotted as lg(t) against s. Every value is single precision: times in days, drawdowns
// in m, rates in m3/day, and the decimal logarithm itself on lg axes.
//
// A point has no plotted Y when its Y is MissingValue (1E-30); every drawing, reading and fitting
// loop skips such a point. A point may also have no X (a zero divisor, a scheme or test condition
// that the kind has no abscissa for, a theoretical value at or below 0.0001 on the pair-ratio
// kind): such a point is not drawn at all, never at the previous point's place.

#include "core/testdata/session.h"
#include "plotframe.h"

#include <span>
#include <string_view>
#include <vector>

namespace quelmora::plot {

enum class PlotKind : uint8_t {
    Other, // lg(t) against s
    S_LgT,
    LgS_LgT,
    S_TPowerN,
    S_InvSqrtT,
    S_LgTr2,
    LgS_LgTr2,
    S_LgTre2,
    S_LgTrImage,
    S_LgTMinusT0,
    S_LgTRecovery,
    S_LgTer2,
    S_LgTere2,
    S_LgTeImage,
    S0MinusS_LgTe,
    S0OverS_LgT,
    SOverS0_LgT,
    LgS0OverS_T,
    Sc_LgT,
    Sc_LgTr2,
    Sc_LgR,
    Sc_LgTRecovery,
    Sc_LgTer2,
    LgSc_LgT,
    LgSc_LgTr2,
    S_LgR,
    LgS_LgR,
    S_LgRImage,
    S_InvD,
    S_Well,
    DS_DOverSqrtT,
    LgDS_LgTd2,
    SQ_LgTRate,
    SQ_LgTRater2,
    SQ_LgTRatere2,
    SQ_LgR,
    SQ_LgRe,
    S1MinusS2_LgT,
    S1OverS2_LgT,
    Sc1MinusSc2_LgT,
    S1OverS2_F1OverF2,
    LgS0OverS_LgF0OverF,
    Q_T,
};

struct PlotKindInfo
{
    std::string_view Name;
    PlotKind Kind;
    // A distance kind plots only the selected times, one point per shown well and time.
    bool DistanceKind;
    // A pair kind compares the wells Well1 and Well2 and has one curve.
    bool PairKind;
};

// Every kind with its text, in the order of the plot kind table.
std::span<const PlotKindInfo> PlotKinds();
// The kind of a plot name; PlotKind::Other for a name not in the table.
const PlotKindInfo& KindOf(std::string_view plotName);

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

private:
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

// The plotted X and Y of the frame's current point (CurWell, CurTime), for single readings; the
// drawing of a whole plot uses PlotPoints.
bool PointX(Session& session, const PlotFrame& frame, float& x);
float PointY(Session& session, const PlotFrame& frame);

} // namespace quelmora::plot
