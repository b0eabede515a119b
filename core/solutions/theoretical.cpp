#include "theoretical.h"

#include "checked.h"
#include "core/text/numbertext.h"
#include "evalerror.h"
#include "funcspec.h"
#include "imagerest.h"
#include "plotkind.h"
#include "schema.h"
#include "valueorigin.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quelmora::schema {

namespace {

using funcspec::Pi;

// 2 pi, 4 pi and 8 pi as products of the literal pi (exact: powers of two).
constexpr double TwoPi = 2.0 * Pi;
constexpr double FourPi = 4.0 * Pi;
constexpr double EightPi = 8.0 * Pi;

// A solution value above this stops the superposition of the well's remaining steps.
constexpr double StepOverflow = 1e20;

// Under Treatment 1 a Horner-type abscissa of exactly 0 (an infinite time) becomes this.
constexpr float HornerZero = 1e-7f;

// A call of the dispatcher that produced no value: the whole point has none.
struct NoResult
{
};

// The time argument of the dispatcher for a step of duration dt (days).
enum class ArgRule {
    DiffusivityOverWellArea, // a dt / rw^2
    Directional, // 4 T kz dt / ((kz cos^2 theta + T sin^2 theta) S)
    ThicknessTOverS, // m T dt / S
    TOverThicknessSy, // T dt / (m Sy)
    Time, // dt
    TOverWellAreaS2, // T dt / (rw^2 S2)
    FourTOverSy, // 4 T dt / Sy
    Diffusivity2, // a2 dt
    FourDiffusivity, // 4 a dt, the default
    MeanDiffusivity, // 2 a a2 / (a + a2) dt
    FourTOverS, // 4 T dt / S
    PiRootAquitard2, // pi sqrt(S'' dt)
    FourTime, // 4 dt
    TOverS, // T dt / S
    FourTThicknessOverS, // 4 T m dt / S
    TOverSWellArea, // T dt / (S rw^2)
    FourDiffusivityOverB2, // 4 a dt / B2^2
    FourTOverSB2, // 4 T dt / (S B2^2)
    Diffusivity, // a dt
    Transmissivity, // T dt
    SlugRecovery, // (tp + dt) 4 T / S, with its own second and third arguments
    SkinDiffusivity, // m ks dt / Ss
};

template <typename... Values> bool In(int v, Values... values) { return ((v == values) || ...); }

ArgRule ChooseArgRule(const Session& session, const ResolvedScheme& scheme)
{
    const int v = scheme.variant;
    using F = SchemeFamily;
    switch (scheme.family) {
    case F::Theis:
        if (In(v, 1, 2))
            return ArgRule::DiffusivityOverWellArea;
        if (v == 5)
            return ArgRule::Directional;
        break;
    case F::LineStrip:
        if (scheme.closedLayer && In(v, 5, 6, 7))
            return ArgRule::DiffusivityOverWellArea;
        break;
    case F::Leaky:
        if (v == 3)
            return ArgRule::Directional;
        break;
    case F::Unconf:
    case F::UnconfOneBoundary:
    case F::UnconfStrip:
        if (In(v, 0, 1, 4, 5))
            return ArgRule::ThicknessTOverS;
        if (In(v, 2, 3))
            return ArgRule::TOverThicknessSy;
        if (v == 6)
            return ArgRule::Time;
        if (In(v, 7, 8, 9))
            return session.Flags.Drainage ? ArgRule::Time : ArgRule::TOverWellAreaS2;
        if (v == 12)
            return ArgRule::FourTOverSy;
        break;
    case F::LeakyUnconst:
        if (In(v, 0, 1))
            return ArgRule::Diffusivity2;
        if (v == -1)
            return ArgRule::MeanDiffusivity;
        break; // 2, 3 and the rest: 4 a dt
    case F::LeakyCapasity:
        if (v == 5)
            return ArgRule::FourTOverS;
        if (v == 6)
            return ArgRule::PiRootAquitard2;
        if (In(v, 7, 9))
            return ArgRule::FourDiffusivity;
        if (v == 8)
            return ArgRule::FourTime;
        return ArgRule::TOverS;
    case F::LeakyLine:
        return ArgRule::FourTThicknessOverS;
    case F::Slope:
        if (v == 0)
            return ArgRule::FourTThicknessOverS;
        break;
    case F::TwoUnconf:
    case F::HorWell:
        return ArgRule::Time;
    case F::Multilayers:
        return ArgRule::FourTOverS;
    case F::Multilayers2:
        return ArgRule::TOverSWellArea;
    case F::Fracture:
        if (In(v, 0, 1, 2))
            return ArgRule::TOverSWellArea;
        if (v == 3)
            return ArgRule::FourDiffusivityOverB2;
        if (In(v, 5, 6))
            return ArgRule::FourTOverSB2;
        break; // 4 and the rest: 4 a dt
    case F::HeteroLine:
        if (In(v, 4, 5))
            return ArgRule::Diffusivity2;
        break;
    case F::ConstantHead:
        if (In(v, 4, 5))
            return ArgRule::Diffusivity2;
        if (In(v, 0, 1, 2, 3, 6))
            return ArgRule::Diffusivity;
        break;
    case F::SlugTest:
        if (v == 0)
            return ArgRule::Transmissivity;
        if (v == 1)
            return ArgRule::SlugRecovery;
        if (v == 2)
            return ArgRule::SkinDiffusivity;
        break;
    default:
        break;
    }
    // Every other scheme and variant: 4 a dt, so that r^2 / X is the Theis argument.
    return ArgRule::FourDiffusivity;
}

// The confined image-well and point-source families: scaled by 4 pi T, no water-table form.
bool HasPlainForms(SchemeFamily family)
{
    switch (family) {
    case SchemeFamily::Theis:
    case SchemeFamily::TheisOneBoundary:
    case SchemeFamily::TheisStrip:
    case SchemeFamily::TheisWedge:
    case SchemeFamily::TheisUShaped:
    case SchemeFamily::Point:
    case SchemeFamily::PointOneBoundary:
    case SchemeFamily::PointStrip:
        return true;
    default:
        return false;
    }
}

// What the scheme changes in the theoretical value, looked up once per evaluation.
struct SchemeTraits
{
    SchemeFamily family = SchemeFamily::None;
    ArgRule arg = ArgRule::FourDiffusivity;
    bool imageWellDistances = false; // the distance plot kinds evaluate the real position
    bool replaceSum = false; // "Constant head", "Slug test": the last step's value, no rate
    bool slug = false;
};

SchemeTraits Traits(const Session& session, const ResolvedScheme& scheme)
{
    SchemeTraits traits;
    traits.family = scheme.family;
    traits.arg = ChooseArgRule(session, scheme);
    traits.imageWellDistances = scheme.imageWellDistances;
    traits.slug = traits.family == SchemeFamily::SlugTest;
    traits.replaceSum = traits.slug || traits.family == SchemeFamily::ConstantHead;
    return traits;
}

// Scheme constants prepared before the well loop into EvalAux1 and EvalAux2. Returns false
// when the parameters define no solution.
bool PrepareSchemeConstants(Session& session, const ResolvedScheme& scheme)
{
    const int v = scheme.variant;
    const AquiferParams& p = session.Params;
    Evaluation& e = session.Eval;
    if (scheme.family == SchemeFamily::TwoUnconf) {
        const float m1 = session.Test.AquitardThickness;
        const float k1 = p.AquitardConductivity;
        if (v == 0) {
            e.EvalAux1 = CheckedSingle(
                (m1 / k1) * p.SpecificYield / (p.Storativity + p.SpecificYield), "TwoUnconf");
            if (e.EvalAux1 == 0.0)
                return false;
        } else if (v == 1) {
            e.EvalAux1 = p.AquitardStorage + p.Storativity + p.SpecificYield;
            e.EvalAux2 = CheckedSingle(p.Transmissivity * m1 / k1, "TwoUnconf");
        } else if (v == 2) {
            e.EvalAux2 = CheckedSingle(p.Transmissivity * m1 / k1, "TwoUnconf");
        }
    } else if (scheme.family == SchemeFamily::HeteroLine) {
        const double t1 = p.Transmissivity;
        const double t2 = p.Transmissivity2;
        const double a1 = p.Diffusivity;
        const double a2 = p.Diffusivity2;
        if (a2 == 0.0 || t2 == 0.0)
            return false;
        if (v == 0 || v == 1) {
            // Transition coefficient of the two zones.
            double k = 0.0;
            if (t1 == t2 && a1 == a2) {
                k = 0.0;
            } else if (t1 == t2) {
                k = Checked(a1 / (a2 - a1) * std::log(a1 / a2) + 1.0, "HeteroLine");
            } else {
                const double sa1 = std::sqrt(a1);
                const double sa2 = std::sqrt(a2);
                const double c = Checked(
                    (sa1 - sa2) / (sa1 + sa2) * (t1 * sa2 - t2 * sa1) / (t2 * sa1 + t1 * sa2),
                    "HeteroLine");
                if (c < 0.0)
                    return false;
                const double phi = std::atan(std::sqrt(c));
                const double d = t1 * t1 * a2 - t2 * t2 * a1;
                if (d == 0.0)
                    return false;
                const double ratio = Checked((a1 - a2) / d, "HeteroLine");
                if (ratio < 0.0)
                    return false;
                k = Checked((4.0 * t1 * std::sqrt(ratio) * phi + std::log(a2 / a1)) * 2.0 * t1 * t2
                        / (t1 * t1 - t2 * t2),
                    "HeteroLine");
                e.EvalAux2 = ratio;
            }
            if (v == 1)
                k = Checked(t2 / t1 * k - 2.0 * t2 / (t2 + t1) * std::log(a1 / a2), "HeteroLine");
            e.EvalAux1 = k;
        }
    } else if (scheme.family == SchemeFamily::ConstantHead && (v == 4 || v == 5)) {
        // A zone around the well thinner than nothing would put the aquifer inside the well.
        if (p.SkinThickness < 0.0f)
            throw EvaluationError("Constant head: the skin radius m(skin) = "
                    + text::GeneralNumberText(p.SkinThickness) + " is negative",
                "Откачка с постоянным понижением: радиус скина m(skin) = "
                    + text::GeneralNumberText(p.SkinThickness) + " отрицателен");
    } else if (scheme.family == SchemeFamily::SlugTest && v == 2) {
        // A skin thinner than nothing would put the aquifer inside the well.
        if (p.SkinThickness < 0.0f)
            throw EvaluationError("Slug test: the skin thickness m(skin) = "
                + text::GeneralNumberText(p.SkinThickness) + " is negative");
        const double a = static_cast<double>(p.Transmissivity)
            / (static_cast<double>(session.Test.Thickness) * p.SkinConductivity);
        const double b = static_cast<double>(p.Storativity) / p.SkinStorage;
        e.EvalAux1 = Checked(std::sqrt(a / b), "Slug test");
        e.EvalAux2 = Checked(std::sqrt(a * b), "Slug test");
    }
    return true;
}

StepArguments Arguments(
    Session& session, ArgRule rule, bool amodel, int w, int k, float t, float dt, bool recovery)
{
    const AquiferParams& p = session.Params;
    const TestData& test = session.Test;
    const float T = p.Transmissivity;
    const float a = p.Diffusivity;
    const float S = p.Storativity;
    const float m = test.Thickness;
    const float tp = test.PumpDuration;
    StepArguments args;
    float arg = 0.0f;
    switch (rule) {
    case ArgRule::DiffusivityOverWellArea: {
        const float rw = test.WellRadii(w);
        arg = a * dt / (rw * rw);
        break;
    }
    case ArgRule::Directional: {
        const float z = session.Eval.EvalVerticalOffset;
        const float degrees = amodel ? z : z - p.ExtraParam;
        const double theta = degrees * Pi / 180.0;
        session.Eval.EvalAux1 = theta;
        const float kz = p.VerticalConductivity;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        arg = CheckedSingle(4.0f * T * kz * dt / ((kz * c * c + T * s * s) * S), "TimeArgument");
        break;
    }
    case ArgRule::ThicknessTOverS:
        arg = m * T * dt / S;
        break;
    case ArgRule::TOverThicknessSy:
        arg = T * dt / (m * p.SpecificYield);
        break;
    case ArgRule::Time:
        arg = dt;
        break;
    case ArgRule::TOverWellAreaS2: {
        const float rw = test.WellRadii(w);
        arg = T * dt / (rw * rw * p.Storativity2);
        break;
    }
    case ArgRule::FourTOverSy:
        arg = 4.0f * T * dt / p.SpecificYield;
        break;
    case ArgRule::Diffusivity2:
        arg = p.Diffusivity2 * dt;
        break;
    case ArgRule::FourDiffusivity:
        arg = 4.0f * a * dt;
        break;
    case ArgRule::MeanDiffusivity:
        arg = 2.0f * a * p.Diffusivity2 / (a + p.Diffusivity2) * dt;
        break;
    case ArgRule::FourTOverS:
        arg = 4.0f * T * dt / S;
        break;
    case ArgRule::PiRootAquitard2:
        arg = CheckedSingle(
            Pi * std::sqrt(static_cast<double>(p.Aquitard2Storage * dt)), "TimeArgument");
        break;
    case ArgRule::FourTime:
        arg = 4.0f * dt;
        break;
    case ArgRule::TOverS:
        arg = T * dt / S;
        break;
    case ArgRule::FourTThicknessOverS:
        arg = 4.0f * T * m * dt / S;
        break;
    case ArgRule::TOverSWellArea: {
        const float rw = test.WellRadii(w);
        arg = T * dt / (S * rw * rw);
        break;
    }
    case ArgRule::FourDiffusivityOverB2:
        arg = 4.0f * a * dt / (p.LeakageFactor2 * p.LeakageFactor2);
        break;
    case ArgRule::FourTOverSB2:
        arg = 4.0f * T * dt / (S * p.LeakageFactor2 * p.LeakageFactor2);
        break;
    case ArgRule::Diffusivity:
        arg = a * dt;
        break;
    case ArgRule::Transmissivity:
        arg = T * dt;
        break;
    case ArgRule::SlugRecovery: {
        const float factor = 4.0f * T / S;
        args.arg
            = CheckedSingle((tp + t - test.RateStepEnds(w, k - 1)) * 4.0f * T / S, "TimeArgument");
        args.second = CheckedSingle(factor * dt, "TimeArgument");
        args.third = CheckedSingle(factor * tp, "TimeArgument");
        return args;
    }
    case ArgRule::SkinDiffusivity:
        arg = m * p.SkinConductivity * dt / p.SkinStorage;
        break;
    }
    args.arg = CheckedSingle(arg, "TimeArgument");
    if (recovery) {
        const float ratio = args.arg / dt;
        args.second = CheckedSingle((tp + dt) * ratio, "TimeArgument");
        args.third = CheckedSingle(ratio * tp, "TimeArgument");
    }
    return args;
}

float Scale(
    const Session& session, const ResolvedScheme& scheme, int obs, float sum, double lastSolution)
{
    using F = SchemeFamily;
    const F family = scheme.family;
    if (HasPlainForms(family))
        return CheckedSingle(sum / (FourPi * session.Params.Transmissivity), "Scaling");
    const TestData& test = session.Test;
    const AquiferParams& params = session.Params;
    const int variant = scheme.variant;
    const double T = params.Transmissivity;
    const double m = test.Thickness;
    const bool lineLayer = scheme.closedLayer;
    const bool failureMarked = (family == F::TwoUnconf && variant == 1) || family == F::Multilayers;
    auto divide = [&](double divisor) { return CheckedSingle(sum / divisor, "Scaling"); };
    if ((family == F::Line || family == F::LineOneBoundary || family == F::LineStrip)
        && !(lineLayer && variant != 0))
        return divide(EightPi * T);
    if (family == F::LeakyUnconst)
        return divide(TwoPi * (T + params.Transmissivity2));
    if (family == F::HeteroLine && In(variant, 1, 3))
        return divide(FourPi * params.Transmissivity2);
    if (lineLayer && In(variant, 5, 6, 7))
        return divide(FourPi * T * m);
    if (failureMarked && lastSolution == FailedSolutionMark)
        return InvalidPoint;
    if (family == F::HorWell && In(variant, 0, 3, 4))
        return divide(4.0 * std::sqrt(Pi * T * params.VerticalConductivity));
    if (family == F::HorWell && In(variant, 1, 2))
        return divide(TwoPi * m * std::cbrt(T * T * params.VerticalConductivity));
    if (family == F::HorWell)
        return sum;
    if (family == F::SlugTest)
        return CheckedSingle(static_cast<double>(sum) * test.EndDrawdowns(obs), "Scaling");
    if (family == F::ConstantHead)
        return CheckedSingle(static_cast<double>(sum) * test.ConstHeadDrawdowns(1), "Scaling");
    return divide(FourPi * T);
}

float WaterTable(const Session& session, const ResolvedScheme& scheme, float value)
{
    using F = SchemeFamily;
    const F family = scheme.family;
    if (HasPlainForms(family))
        return value;
    const TestData& test = session.Test;
    const int variant = scheme.variant;
    // m^2 - h^2 into the drawdown m - h; with the flag, the corrected drawdown
    // s = m - sqrt(m^2 - 2 m s) (Jacob 1944).
    const bool corrected = session.Flags.CorrectedDrawdown;
    const bool doubled = corrected
        && ((family == F::Unconf && variant < 10) || (family == F::River && In(variant, 2, 3)));
    const bool transformed = doubled || (family == F::Unconf && In(variant, 10, 11))
        || (family == F::River && variant == 1) || (family == F::Slope && In(variant, 1, 2));
    if (doubled)
        value = value * 2.0f * test.Thickness;
    if (transformed) {
        const double m = test.Thickness;
        const double d = m * m - value;
        value = d <= 0.0 ? test.Thickness : static_cast<float>(m - std::sqrt(d));
    }
    // Inside the converted zone of "Unconf" variant 12 the head is counted from the top.
    if (family == F::Unconf && variant == 12
        && static_cast<float>(session.Eval.EvalAux2) > session.Eval.EvalDistance
        && test.InitialHead >= test.Thickness)
        value = test.InitialHead + value - test.Thickness;
    return value;
}

// The solution value for the time argument X: one call of the dispatcher.
double Solution(Session& session, const ResolvedScheme& scheme, int obs, float X)
{
    if (!SchemeSolution(session, scheme, obs, X))
        throw NoResult {};
    return Checked(session.Eval.EvalResult, "SchemeSolution");
}

// 10^x, the same for every well of a point; recomputed only if x changes (Treatment 1 replaces a
// 0).
class PowerOfTen
{
public:
    double operator()(float v)
    {
        if (!(v == m_for)) {
            m_for = v;
            m_value = std::pow(10.0, static_cast<double>(v));
        }
        return m_value;
    }

private:
    float m_for = std::numeric_limits<float>::quiet_NaN();
    double m_value = 0.0;
};

// What the abscissa step decided for a pumping well.
enum class Placement {
    Placed, // EvalTime, EvalDistance and EvalVerticalOffset are set
    StopWithSum, // the point ends with the sum of the wells before this one
    Invalid, // the point has no value
};

// The pumping well's own distance and vertical offset from observation well obs.
void PlaceAtWell(Session& session, int w, int obs)
{
    session.Eval.EvalDistance = session.Test.Distances(w, obs);
    session.Eval.EvalVerticalOffset = session.Test.VerticalOffsets(w, obs);
}

// The time, distance and vertical offset of the plot kind's abscissa x for pumping well w.
Placement PlaceAbscissa(Session& session, const PlotKindInfo& kind, const SchemeTraits& scheme,
    int w, int obs, float& x, PowerOfTen& powerOfTen)
{
    const TestData& test = session.Test;
    Evaluation& e = session.Eval;
    const float tp = test.PumpDuration;
    switch (kind.Rule) {
    case AbscissaRule::TimePower: {
        if (x < 0.0f)
            return Placement::StopWithSum;
        const double power = kind.UserTimePower ? session.Analysis.TimePower : 1.0;
        e.EvalTime = CheckedSingle(std::pow(static_cast<double>(x), power), "TimePower");
        PlaceAtWell(session, w, obs);
        if (e.EvalTime <= 0.0f)
            return Placement::StopWithSum;
        break;
    }
    case AbscissaRule::LogTime:
        e.EvalTime = CheckedSingle(powerOfTen(x), "Abscissa");
        PlaceAtWell(session, w, obs);
        break;
    case AbscissaRule::LogTimeSinceStop:
        e.EvalTime = CheckedSingle(powerOfTen(x) + tp, "Abscissa");
        PlaceAtWell(session, w, obs);
        break;
    case AbscissaRule::InverseRootTime:
        if (x <= 0.0f)
            return Placement::StopWithSum;
        e.EvalTime = CheckedSingle(1.0 / (static_cast<double>(x) * x), "Abscissa");
        PlaceAtWell(session, w, obs);
        break;
    case AbscissaRule::LogTimeOverR2: {
        PlaceAtWell(session, w, obs);
        const double r = e.EvalDistance;
        e.EvalTime = CheckedSingle(powerOfTen(x) * r * r, "Abscissa");
        break;
    }
    case AbscissaRule::InverseRootTimeOverD: {
        if (x <= 0.0f)
            return Placement::StopWithSum;
        PlaceAtWell(session, w, obs);
        const double r = e.EvalDistance;
        const double z = e.EvalVerticalOffset;
        const double q = std::sqrt(r * r + z * z) / x;
        e.EvalTime = CheckedSingle(q * q, "Abscissa");
        break;
    }
    case AbscissaRule::LogTimeOverD2: {
        PlaceAtWell(session, w, obs);
        const double r = e.EvalDistance;
        const double z = e.EvalVerticalOffset;
        e.EvalTime = CheckedSingle(powerOfTen(x) * (r * r + z * z), "Abscissa");
        break;
    }
    case AbscissaRule::Recovery:
        if (test.Treatment == 1) {
            if (x == 0.0f)
                x = HornerZero;
            e.EvalTime = CheckedSingle(tp / (powerOfTen(x) - 1.0), "Abscissa");
        } else if (test.Treatment == 2) {
            const double p10 = powerOfTen(x);
            if (static_cast<float>(p10) >= tp)
                return Placement::StopWithSum;
            e.EvalTime = CheckedSingle(tp * p10 / (tp - p10), "Abscissa");
        } else {
            // No recovery form under this treatment: the point has no value.
            return Placement::Invalid;
        }
        PlaceAtWell(session, w, obs);
        break;
    case AbscissaRule::RecoveryOverR2:
    case AbscissaRule::RecoveryOverEquivR2: {
        e.EvalDistance = kind.Rule == AbscissaRule::RecoveryOverR2 ? test.Distances(w, obs)
                                                                   : EquivDistance(session, obs);
        if (e.EvalDistance == InvalidPoint)
            return Placement::Invalid;
        e.EvalVerticalOffset = test.VerticalOffsets(w, obs);
        const double r = e.EvalDistance;
        const float X = CheckedSingle(powerOfTen(x) * r * r, "Abscissa");
        if (X >= tp)
            return Placement::Invalid;
        e.EvalTime = CheckedSingle(static_cast<double>(tp) * X / (tp - X), "Abscissa");
        break;
    }
    case AbscissaRule::Distance:
        if (scheme.imageWellDistances) {
            e.EvalTime = x;
            PlaceAtWell(session, w, obs);
        } else {
            e.EvalTime = test.Times(obs);
            e.EvalDistance = CheckedSingle(powerOfTen(x), "Abscissa");
            e.EvalVerticalOffset = 0.0f;
        }
        break;
    case AbscissaRule::InverseDistance:
        if (x <= 0.0f)
            return Placement::StopWithSum;
        e.EvalTime = test.Times(obs);
        e.EvalDistance = CheckedSingle(1.0 / static_cast<double>(x), "Abscissa");
        e.EvalVerticalOffset = 0.0f;
        break;
    case AbscissaRule::WellTime:
        e.EvalTime = x;
        PlaceAtWell(session, w, obs);
        break;
    case AbscissaRule::None:
        return Placement::Invalid;
    }
    return Placement::Placed;
}

// The value of one rate step in the form of the test treatment: the solution at the time
// argument, or the recovery forms that combine it with the arguments at tp + dt and at tp; the
// slug test's own recovery ratio for its variant 1.
double StepValue(Session& session, const ResolvedScheme& resolved, const SchemeTraits& scheme,
    int obs, const StepArguments& args)
{
    const int treatment = session.Test.Treatment;
    if (scheme.slug) {
        double v = Solution(session, resolved, obs, args.arg);
        if (resolved.variant == 1) {
            v = v - Solution(session, resolved, obs, args.second);
            const double atStop = Solution(session, resolved, obs, args.third);
            if (atStop != 0.0)
                v = v / atStop;
        }
        return v;
    }
    if (treatment == 1) {
        const double a = Solution(session, resolved, obs, args.arg);
        return Solution(session, resolved, obs, args.second) - a;
    }
    if (treatment == 2) {
        const double a = Solution(session, resolved, obs, args.arg);
        const double b = Solution(session, resolved, obs, args.second);
        return Solution(session, resolved, obs, args.third) - (b - a);
    }
    return Solution(session, resolved, obs, args.arg);
}

// The superposed rate steps of pumping well w at EvalTime: each step's value times its rate
// change (or, for the schemes that replace the sum, the last step's value alone). Step k is
// superposed when every earlier step ended before t: the walk stops after the first step whose
// end is not before t (the step in force), after the last step, or after a value above
// StepOverflow. lastValue keeps the last step value for the failure mark of the scaling.
// Of the steps whose image sum the number of reflections cut, the one that needs the most: the
// point names that count, which serves every step.
struct WidestStepCut
{
    std::exception_ptr failure;
    int need = 0;
};

float SuperposeSteps(Session& session, const ResolvedScheme& resolved, const SchemeTraits& scheme,
    bool amodel, int obs, int w, double& lastValue, WidestStepCut& cut)
{
    const TestData& test = session.Test;
    Evaluation& e = session.Eval;
    const AquiferParams& params = session.Params;
    // Treatments 1 and 2 need the arguments at tp + dt and at tp as well.
    const bool recovery = !scheme.slug && (test.Treatment == 1 || test.Treatment == 2);
    const float t = e.EvalTime;
    float wellSum = 0.0f;
    float previousEnd = test.RateStepEnds(w, 0);
    float previousRate = test.RateStepRates(w, 0);
    const int stepCount = test.RateStepCounts(w);
    for (int k = 1; k <= stepCount; ++k) {
        e.EvalRateStep = static_cast<int16_t>(k);
        const float dt = t - previousEnd;
        StepArguments args;
        if (scheme.arg == ArgRule::FourDiffusivity && !recovery)
            args.arg = CheckedSingle(4.0f * params.Diffusivity * dt, "TimeArgument");
        else
            args = Arguments(session, scheme.arg, amodel, w, k, t, dt, recovery);
        double v = 0.0;
        try {
            v = StepValue(session, resolved, scheme, obs, args);
        } catch (const ReflectionsCut& c) {
            // The point has no value; the later steps are still judged for the count they need.
            if (c.Rank() > cut.need)
                cut = { std::current_exception(), c.Rank() };
        }
        lastValue = v;
        if (v > StepOverflow)
            break;
        if (scheme.replaceSum) {
            wellSum = CheckedSingle(v, "Superposition");
        } else {
            const float rate = test.RateStepRates(w, k);
            const float dq = rate - previousRate;
            previousRate = rate;
            wellSum = CheckedSingle(wellSum + dq * v, "Superposition");
        }
        previousEnd = test.RateStepEnds(w, k);
        if (t <= previousEnd)
            break;
    }
    return wellSum;
}

// The sum over the wells scaled into a drawdown (except on the dimensionless plot kinds), then
// in the water-table forms of the schemes that have them.
float ScaledValue(const Session& session, const ResolvedScheme& resolved,
    const SchemeTraits& scheme, const PlotKindInfo& kind, int obs, float value, double lastValue)
{
    if (!kind.Dimensionless)
        value = HasPlainForms(scheme.family)
            ? CheckedSingle(value / (FourPi * session.Params.Transmissivity), "Scaling")
            : Scale(session, resolved, obs, value, lastValue);
    if (!HasPlainForms(scheme.family))
        value = WaterTable(session, resolved, value);
    return value;
}

// The decimal logarithm of the logarithmic plot kinds (of the value, or of the value times the
// spatial distance of the last evaluation); InvalidPoint for a value <= 0.
float LogarithmicForm(const Evaluation& e, LogForm log, float value)
{
    if (log == LogForm::Value)
        return value > 0.0f ? funcspec::Lg(value) : InvalidPoint;
    if (log == LogForm::ValueTimesDistance) {
        if (!(value > 0.0f))
            return InvalidPoint;
        const double r = e.EvalDistance;
        const double z = e.EvalVerticalOffset;
        return funcspec::Lg(CheckedSingle(value * std::sqrt(r * r + z * z), "Logarithm"));
    }
    return value;
}

float Evaluate(Session& session, const ResolvedScheme& resolved, int obs, float& x)
{
    const PlotKindInfo& kind = KindOf(session.Analysis.PlotName);
    const SchemeTraits scheme = Traits(session, resolved);
    if (!HasPlainForms(scheme.family) && !PrepareSchemeConstants(session, resolved))
        return InvalidPoint;

    PowerOfTen powerOfTen;
    float value = 0.0f;
    double lastValue = 0.0;
    const int pumpCount = session.Test.PumpCount;
    WidestStepCut cut;
    for (int w = 1; w <= pumpCount; ++w) {
        session.Eval.EvalPumpWell = static_cast<int16_t>(w);
        switch (PlaceAbscissa(session, kind, scheme, w, obs, x, powerOfTen)) {
        case Placement::Placed:
            break;
        case Placement::StopWithSum:
            if (cut.failure)
                std::rethrow_exception(cut.failure);
            return value;
        case Placement::Invalid:
            if (cut.failure)
                std::rethrow_exception(cut.failure);
            return InvalidPoint;
        }
        value = value
            + SuperposeSteps(session, resolved, scheme, kind.AModel, obs, w, lastValue, cut);
    }
    if (cut.failure)
        std::rethrow_exception(cut.failure);
    session.Eval.EvalPumpWell = static_cast<int16_t>(pumpCount + 1);

    value = ScaledValue(session, resolved, scheme, kind, obs, value, lastValue);
    value = LogarithmicForm(session.Eval, kind.Log, value);
    return std::isfinite(value) ? value : InvalidPoint;
}

} // namespace

float ScaleToDrawdown(const Session& session, int obs, float sum, double lastSolution)
{
    return Scale(session, ResolveScheme(session.Analysis), obs, sum, lastSolution);
}

float WaterTableForm(const Session& session, float value)
{
    return WaterTable(session, ResolveScheme(session.Analysis), value);
}

StepArguments TimeArguments(Session& session, int w, int k, float t, float dt)
{
    const ResolvedScheme scheme = ResolveScheme(session.Analysis);
    return Arguments(session, ChooseArgRule(session, scheme),
        KindOf(session.Analysis.PlotName).AModel, w, k, t, dt,
        scheme.family != SchemeFamily::SlugTest);
}

float TheoreticalValue(Session& session, int obs, float& x)
{
    return TheoreticalValue(session, ResolveScheme(session.Analysis), obs, x);
}

float TheoreticalValue(Session& session, const ResolvedScheme& scheme, int obs, float& x)
{
    // The reason is kept for a caller that must say why no point has a value; a point without
    // a solution (NoResult) has none to give beyond what its solution noted itself.
    auto& e = session.Eval;
    try {
        return Evaluate(session, scheme, obs, x);
    } catch (const NoResult&) {
    } catch (const FileValueError&) {
        e.NoteFailure(std::current_exception());
    } catch (const ReflectionsCut& cut) {
        e.NoteFailure(std::current_exception());
        e.NoteCut(std::current_exception(), cut.Rank());
    } catch (const EvaluationError&) {
        // A value beyond the boxes read from a file is the cause, named where it stands; the
        // first failure alone is traced (reading the files costs more than the point).
        if (!e.FirstFailure) {
            const int pump = e.EvalPumpWell;
            if (auto traced = ValueBeyondTheBoxes(session, pump, obs))
                e.NoteFailure(std::make_exception_ptr(FileValueError(std::move(*traced))));
        }
        e.NoteFailure(std::current_exception());
    } catch (const IndexError&) {
        e.NoteFailure(std::current_exception());
    } catch (const std::domain_error&) {
        e.NoteFailure(std::current_exception());
    } catch (const std::range_error&) {
        e.NoteFailure(std::current_exception());
    } catch (const std::overflow_error&) {
        e.NoteFailure(std::current_exception());
    } catch (const std::underflow_error&) {
        e.NoteFailure(std::current_exception());
    }
    return InvalidPoint;
}

float TotalRate(const Session& session)
{
    float total = 0.0f;
    for (int i = 1; i <= session.Test.PumpCount; ++i)
        total = total + session.Test.Rates(i);
    return total;
}

float EquivDistance(const Session& session, int obs)
{
    const float q = TotalRate(session);
    if (q == 0.0f)
        return InvalidPoint;
    float sum = 0.0f;
    for (int i = 1; i <= session.Test.PumpCount; ++i) {
        const float d = session.Test.Distances(i, obs);
        if (!(d > 0.0f))
            return InvalidPoint;
        sum = static_cast<float>(sum + session.Test.Rates(i) * std::log(static_cast<double>(d)));
    }
    const float distance = static_cast<float>(std::exp(static_cast<double>(sum) / q));
    return std::isfinite(distance) ? distance : InvalidPoint;
}

} // namespace quelmora::schema
