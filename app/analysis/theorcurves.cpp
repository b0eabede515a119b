/*
 * Plans the theoretical curves of a matching plot and evaluates them in the background. PlanCurves
 * turns the plot kind and the chosen items into jobs, CurveRun works through the jobs in batches,
 * and PointValue converts the core's value into what the plot shows. Finished points wait behind a
 * mutex until Take moves them out, while failures gather per job. The branch of a job decides how
 * its fields are read, so planning, evaluation and labels must agree on it. Evaluation changes the
 * session it is given, hence the copies.
 */
#include "theorcurves.h"

#include "core/solutions/curveevaluator.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/plotkind.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace quelmora::matching {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.starts_with(prefix);
}

// Plotted values built from the corrected drawdown: "s* ..." and "lg(s*) ..." of one well.
bool CorrectedKind(const PlotKindInfo& info)
{
    return info.CorrectedDrawdown && !info.PairKind && info.Log == LogForm::None;
}
bool LgCorrectedKind(const PlotKindInfo& info)
{
    return info.CorrectedDrawdown && !info.PairKind && info.Log == LogForm::Value;
}

// An invalid value is passed through unchanged so that later tests still recognise it. With m =
// 10, a drawdown of 2 becomes 2 * (20 - 2) = 36.
float Corrected(float y, float m) { return y == InvalidPoint ? y : y * (2.0f * m - y); }

// The distance plots whose list holds times and whose abscissa the core reads as lg r.
bool DistanceListKind(PlotKind kind)
{
    return kind == PlotKind::S_LgR || kind == PlotKind::Sc_LgR || kind == PlotKind::LgS_LgR;
}

float Value(Session& copy, const schema::ResolvedScheme& scheme, int obs, float x)
{
    return schema::TheoreticalValue(copy, scheme, obs, x);
}

} // namespace

std::string AquitardMsg(bool english)
{
    return english ? "Aquitard thickness must be > 0"
                   : "Мощность слабопроницаемого слоя должна быть больше 0";
}

// The first test that matches decides, so the order matters. Tests with a message for the user
// mostly precede the general silent one: "LeakyCapasity" with neither an aquitard thickness nor a
// transmissivity reports the thickness. If nothing matches, a default ApplyCheck is returned.
ApplyCheck CheckApply(const Session& session)
{
    const std::string& key = session.Analysis.SchemeKey;
    const int variant = session.Analysis.SchemeVariant;
    const int zone = session.Flags.ObservationZone;
    const TestData& t = session.Test;
    const AquiferParams& p = session.Params;
    const auto message = [](std::string english, std::string russian) {
        return ApplyCheck { ApplyCheck::Message, std::move(english), std::move(russian) };
    };
    const auto aquitard = [&] { return message(AquitardMsg(true), AquitardMsg(false)); };
    const ApplyCheck silent { ApplyCheck::Silent, {}, {} };

    // The observation zone selects which of the two layers must have a thickness: zone 1 needs the
    // upper one, zone 2 the lower one. Variants 0 to 2 are the three-layer systems of the solver
    // table.
    if (key == "Multilayers2" && variant < 3 && zone == 1 && t.AquitardThickness == 0.0f)
        return message("Upper Aquitard thickness (1) must be > 0",
            "Мощность верхнего слабопроницаемого слоя (1) должна быть больше 0");
    if (key == "Multilayers2" && variant < 3 && zone == 2 && t.Aquitard2Thickness == 0.0f)
        return message("Lower Aquitard thickness (2) must be > 0",
            "Мощность нижнего слабопроницаемого слоя (2) должна быть больше 0");
    if (key == "Multilayers2" && variant >= 3 && zone == 1 && t.AquitardThickness == 0.0f)
        return aquitard();
    if (key == "TwoUnconf" && t.AquitardThickness == 0.0f)
        return aquitard();
    const bool unconf = StartsWith(key, "Unconf");
    // Unconfined variants other than 10 and 11 need all three values. Those two drop to the second
    // test, where 11, which accounts for leakage, needs a leakage factor and 10 needs nothing
    // more. "LeakyCapasity" is kept out there because its own thickness test follows.
    if (unconf && variant != 10 && variant != 11) {
        if (p.Storativity == 0.0f || p.SpecificYield == 0.0f || t.Thickness == 0.0f)
            return silent;
    } else if (((StartsWith(key, "Leaky") && key != "LeakyCapasity") || (unconf && variant == 11))
        && p.LeakageFactor == 0.0f) {
        return silent;
    }
    if (key == "LeakyCapasity" && t.AquitardThickness <= 0.0f)
        return aquitard();
    if (key == "Slug test" && variant == 2 && p.SkinThickness < 0.0f)
        return message("Thickness of the well bore skin m(skin) must be >= 0",
            "Толщина скина m(skin) должна быть не меньше 0");
    if (p.Diffusivity == 0.0f || p.Transmissivity == 0.0f)
        return silent;
    return {};
}

// True when a single-well method is active on a plot other than the six listed. A plot kind added
// later counts as unsuitable until it is listed here.
bool NeedsSingleWellPlot(const Session& session)
{
    if (!session.Analysis.SingleWellMethod)
        return false;
    switch (KindOf(session.Analysis.PlotName).Kind) {
    case PlotKind::LgS_LgT:
    case PlotKind::S_LgT:
    case PlotKind::S_TPowerN:
    case PlotKind::Sc_LgT:
    case PlotKind::LgSc_LgT:
    case PlotKind::Sc_LgTRecovery:
        return false;
    default:
        return true;
    }
}

// Points from start in steps of (finish - start) / n, in either direction; without endAtFinish the
// grid runs one step further. From 0 to 1 with n = 4 the step is 0.25, giving five points up to 1,
// or six up to 1.25. The result is empty for n < 1 or when the start or the step is not finite.
std::vector<float> CurveGrid(float start, float finish, int n, bool endAtFinish)
{
    std::vector<float> xs;
    if (n < 1)
        return xs;
    const float h = (finish - start) / static_cast<float>(n);
    if (!std::isfinite(h) || !std::isfinite(start))
        return xs;
    if (h == 0.0f) {
        // A zero step would never pass the end: the curve is its one point.
        xs.push_back(start);
        return xs;
    }
    const float end = endAtFinish ? finish : finish + h;
    // The sum is bounded by the points a nominal grid has and a few for rounding, so a step lost
    // against a large start can never run on.
    const size_t limit = static_cast<size_t>(n) + 4;
    // x is summed in single precision, so rounding can cost or add a point at the end. Code using
    // the grid must go by its size and not assume n + 1 points.
    for (float x = start; h > 0.0f ? x <= end : x >= end; x += h) {
        xs.push_back(x);
        if (xs.size() >= limit)
            break;
    }
    return xs;
}

// The changed cases follow the variant numbers of the solver tables: the Moench rows without a
// finite well diameter get another third value, and the two unconfined "HorWell" rows another
// second and fourth one. The last value is 8.0 in each case.
std::array<double, 5> DefaultMoench(const std::string& schemeKey, int variant)
{
    std::array<double, 5> v { 1e-6, 1e-9, 1e-7, 3000.0, 8.0 };
    if ((schemeKey == "Line-II-II" && (variant == 3 || variant == 4))
        || (schemeKey == "Unconf" && (variant == 4 || variant == 5))) {
        v[2] = 1e-15;
    } else if (schemeKey == "HorWell" && (variant == 1 || variant == 2)) {
        v[1] = 1e-10;
        v[3] = 30.0;
        v[4] = 8.0;
    }
    return v;
}

CurveBranch BranchOf(const Session& session)
{
    const PlotKind kind = KindOf(session.Analysis.PlotName).Kind;
    switch (kind) {
    case PlotKind::S1MinusS2_LgT:
    case PlotKind::S1OverS2_LgT:
    case PlotKind::Sc1MinusSc2_LgT:
        return CurveBranch::Difference;
    case PlotKind::S0OverS_LgT:
        return CurveBranch::Ratio;
    case PlotKind::S_Well:
        return CurveBranch::WellByWell;
    default:
        break;
    }
    // The core reads the arguments of these kinds as a well and a time for the schemes it places
    // at their real positions, and as a time number and lg r for all others: each reading has
    // its own branch, so the two are never mixed.
    if (DistanceListKind(kind) && schema::ResolveScheme(session.Analysis).imageWellDistances)
        return CurveBranch::WellByWell;
    return CurveBranch::ByItem;
}

// Builds one job for a difference plot, one per selected item for ratio and item plots, and one
// per time for well-by-well plots. An empty selection, or no time that qualifies, gives an empty
// plan.
std::vector<CurveJob> PlanCurves(const Session& session, const CurvePlanInput& input)
{
    std::vector<CurveJob> jobs;
    const TestData& t = session.Test;
    const PlotKindInfo& info = KindOf(session.Analysis.PlotName);
    const std::string& key = session.Analysis.SchemeKey;
    const bool styleSwitch
        = (key == "TwoUnconf" && session.Analysis.SchemeVariant == 1) || key == "Multilayers";
    // An item outside the well range gives an empty name, so its columns are called just "Xcalc_"
    // and "Ycalc_".
    const auto name
        = [&t](int obs) { return obs >= 1 && obs <= t.ObsCount ? t.ObsNames(obs) : std::string(); };
    const auto styled = [](CurveJob& job, const CurveItem& item) {
        job.Width = item.Width;
        job.Color = item.Color;
    };

    switch (BranchOf(session)) {
    case CurveBranch::Difference: {
        const int w1 = input.PairFirst;
        // The pair's first well supplies the range and style of the single curve. The fallback
        // item is used only if that well is not in the list.
        CurveItem item = input.Fallback;
        const auto found = std::find_if(input.Listed.begin(), input.Listed.end(),
            [w1](const CurveItem& c) { return c.Item == w1; });
        if (found != input.Listed.end())
            item = *found;
        CurveJob job;
        job.Branch = CurveBranch::Difference;
        job.XName = "Xcalc_" + name(w1);
        job.YName = "Ycalc_" + name(w1);
        job.Obs = w1;
        job.Obs2 = input.PairSecond;
        job.Xs = CurveGrid(item.Start, item.Finish, input.N, false);
        job.StyleSwitch = styleSwitch;
        styled(job, item);
        jobs.push_back(std::move(job));
        break;
    }
    case CurveBranch::Ratio:
        for (const CurveItem& item : input.Selected) {
            CurveJob job;
            job.Branch = CurveBranch::Ratio;
            job.XName = "Xcalc_" + name(item.Item);
            job.YName = "Ycalc_" + name(item.Item);
            job.Obs = item.Item;
            // The ratio grid stops at the finish; the difference and item grids go one step beyond
            // it.
            job.Xs = CurveGrid(item.Start, item.Finish, input.N, true);
            styled(job, item);
            jobs.push_back(std::move(job));
        }
        break;
    case CurveBranch::WellByWell:
        for (int j = 1; j <= t.TimeCount; ++j) {
            // A time is planned only while Times and TimesShown hold the same value for it. The
            // wells below are filtered by their names in the same way.
            if (t.Times(j) != t.TimesShown(j))
                continue;
            CurveJob job;
            job.Branch = CurveBranch::WellByWell;
            job.XName = "Xcalc";
            job.YName = "Ycalc";
            job.Time = t.Times(j);
            for (int k = 1; k <= t.ObsCount; ++k) {
                if (t.ObsNamesShown(k) != t.ObsNames(k))
                    continue;
                // Wells and Xs are filled together and must stay the same length, as one index k
                // serves both. PointValue evaluates the well at the job's time; Xs holds only the
                // place on the axis, which is the well number or the lg of its distance.
                job.Wells.push_back(k);
                job.Xs.push_back(info.Kind == PlotKind::S_Well ? static_cast<float>(k)
                                                               : funcspec::Lg(t.Distances(1, k)));
            }
            styled(job, input.Fallback);
            jobs.push_back(std::move(job));
        }
        break;
    case CurveBranch::ByItem: {
        // On the distance plots the item is a time number, so adding a well name to the column
        // would mislabel it.
        const bool bare = info.Kind == PlotKind::S_InvD || DistanceListKind(info.Kind);
        for (const CurveItem& item : input.Selected) {
            CurveJob job;
            job.Branch = CurveBranch::ByItem;
            job.XName = bare ? "Xcalc" : "Xcalc_" + name(item.Item);
            job.YName = bare ? "Ycalc" : "Ycalc_" + name(item.Item);
            job.Obs = item.Item;
            job.Xs = CurveGrid(item.Start, item.Finish, input.N, false);
            job.StyleSwitch = styleSwitch;
            styled(job, item);
            jobs.push_back(std::move(job));
            // A single-well method draws one curve, that of the first selected item.
            if (session.Analysis.SingleWellMethod)
                break;
        }
        break;
    }
    }
    return jobs;
}

// Returns the value at the end of pumping, computed under treatment 0, which every point of a
// ratio curve is divided into. It leaves the copy at treatment 1, and the points that follow are
// evaluated in that state, so it has to run before them and on a copy that no other job uses.
float RatioReference(Session& copy, int obs)
{
    copy.Test.Treatment = 0;
    // The abscissa is passed as a logarithm: a duration of 10 gives x = 1.
    float x = funcspec::Lg(copy.Test.PumpDuration);
    const float s0 = schema::TheoreticalValue(copy, obs, x);
    copy.Test.Treatment = 1;
    return s0;
}

namespace {

// Evaluates point k of a job in the units of the plot. InvalidPoint is an ordinary float that
// compares equal to itself, so each branch tests for it before calculating; otherwise it would
// turn into a plausible number.
float PointValue(
    Session& copy, const schema::ResolvedScheme& scheme, const CurveJob& job, size_t k, float s0)
{
    const TestData& t = copy.Test;
    const PlotKindInfo& info = KindOf(copy.Analysis.PlotName);
    const float m = t.Thickness;
    switch (job.Branch) {
    case CurveBranch::WellByWell: {
        const float y = Value(copy, scheme, job.Wells[k], job.Time);
        return CorrectedKind(info) ? Corrected(y, m) : y;
    }
    case CurveBranch::Ratio: {
        const float y = Value(copy, scheme, job.Obs, job.Xs[k]);
        // An invalid point at either end of the quotient has no ratio.
        if (y == 0.0f || y == InvalidPoint || s0 == InvalidPoint)
            return InvalidPoint;
        return s0 / y;
    }
    case CurveBranch::Difference: {
        const float y2 = Value(copy, scheme, job.Obs2, job.Xs[k]);
        const float y1 = Value(copy, scheme, job.Obs, job.Xs[k]);
        // A difference with an invalid value is no drawdown difference.
        if (y1 == InvalidPoint || y2 == InvalidPoint)
            return InvalidPoint;
        // With y1 = 2 and y2 = 1 the ratio is 0.5, second well over first, and the plain
        // difference is 1. The corrected kind converts each drawdown before subtracting: for m =
        // 10 that is 36 - 19 = 17, which differs from correcting the difference.
        switch (info.Kind) {
        case PlotKind::S1OverS2_LgT:
            return y1 > 0.0f ? y2 / y1 : InvalidPoint;
        case PlotKind::Sc1MinusSc2_LgT:
            return y1 * (2.0f * m - y1) - y2 * (2.0f * m - y2);
        default:
            return y1 - y2;
        }
    }
    case CurveBranch::ByItem:
        break;
    }
    const int p = job.Obs;
    float y = Value(copy, scheme, p, job.Xs[k]);
    if (y == InvalidPoint)
        return y;
    if (info.Kind == PlotKind::DS_DOverSqrtT) {
        const float dz = t.VerticalOffsets(1, p);
        const float r = t.Distances(1, p);
        // Scales by the straight-line distance to the first pumping well: an offset of 3 and a
        // distance of 4 give the factor 5.
        y = y * std::sqrt(dz * dz + r * r);
    } else if (CorrectedKind(info)) {
        y = Corrected(y, m);
    } else if (LgCorrectedKind(info)) {
        // The core's value is already a logarithm here, so it is undone, corrected and taken
        // again. For m = 10, y = lg 2 becomes lg 36, about 1.556.
        const float u = std::pow(10.0f, y);
        y = funcspec::Lg(u * (2.0f * m - u));
    }
    // The slug-test value is divided by the well's EndDrawdowns entry only if that is positive;
    // otherwise it stays as computed.
    if (copy.Analysis.SchemeKey == "Slug test" && info.Kind == PlotKind::SOverS0_LgT
        && t.EndDrawdowns(p) > 0.0f)
        y = y / t.EndDrawdowns(p);
    // Turns an infinity or NaN from the conversions above into the marker the callers test for.
    return std::isfinite(y) ? y : InvalidPoint;
}

} // namespace

// Evaluates a single point outside a run. It resolves the scheme on each call, which CurveRun does
// once per job. For a ratio job, s0 must come from RatioReference called on this same copy.
float CurvePointValue(Session& copy, const CurveJob& job, size_t k, float s0)
{
    const schema::ResolvedScheme scheme = schema::ResolveScheme(copy.Analysis);
    return PointValue(copy, scheme, job, k, s0);
}

std::string CurveLabel(const Session& session, const CurveJob& job)
{
    const TestData& t = session.Test;
    // A well number out of range is shown as the number itself, so a label is not left blank.
    const auto well = [&t](int obs) {
        return obs >= 1 && obs <= t.ObsCount ? t.ObsNames(obs) : std::to_string(obs);
    };
    const auto time = [](float days) { return "t = " + text::GeneralNumberText(days); };
    switch (job.Branch) {
    case CurveBranch::WellByWell:
        return time(job.Time);
    case CurveBranch::Difference:
        return well(job.Obs) + ", " + well(job.Obs2);
    case CurveBranch::Ratio:
        return well(job.Obs);
    case CurveBranch::ByItem:
        break;
    }
    // The distance plots list times: their item is a time number.
    if (DistanceListKind(KindOf(session.Analysis.PlotName).Kind))
        return job.Obs >= 1 && job.Obs <= t.TimeCount ? time(t.Times(job.Obs))
                                                      : std::to_string(job.Obs);
    return well(job.Obs);
}

namespace {

// What a curve's points without a value are named by: the wells of well-by-well points, the
// plot's abscissa on the distance plots (a distance, or a time on the image-well plots), else the
// time of the point (the core's, whatever the plot's abscissa made of it).
std::string PlacesNameOf(const Session& session, const CurveJob& job)
{
    // The empty name is a signal as well: FailureReport takes it to mean that the places are wells
    // and words the sentence accordingly.
    if (job.Branch == CurveBranch::WellByWell)
        return "";
    if (job.Branch == CurveBranch::ByItem
        && DistanceListKind(KindOf(session.Analysis.PlotName).Kind))
        return "x = ";
    return "t = ";
}

} // namespace

// Must get the session in which the point was just evaluated, since the time is read from its
// evaluation state and another session would name a different moment.
FailedPlace PlaceOf(const Session& evaluated, const CurveJob& job, size_t k)
{
    const TestData& t = evaluated.Test;
    if (job.Branch == CurveBranch::WellByWell) {
        const int well = job.Wells[k];
        return { k, well >= 1 && well <= t.ObsCount ? t.ObsNames(well) : std::to_string(well) };
    }
    if (PlacesNameOf(evaluated, job) == "x = ")
        return { k, text::GeneralNumberText(job.Xs[k]) };
    return { k, text::GeneralNumberText(evaluated.Eval.EvalTime) };
}

std::string PlacesText(const std::string& name, std::vector<FailedPlace> places)
{
    // Places arrive in the order the workers finished, while the search for runs below needs
    // ascending points.
    std::sort(places.begin(), places.end(),
        [](const FailedPlace& a, const FailedPlace& b) { return a.Point < b.Point; });
    std::string text;
    for (size_t i = 0; i < places.size();) {
        // Three or more neighbours shrink to their ends and two are both written out. Points 2, 3,
        // 4, 7, 8 with texts a to e and the name "t = " give "t = a .. c, d, e".
        size_t end = i + 1; // one past the run of neighbouring points from i
        while (end < places.size() && places[end].Point == places[end - 1].Point + 1)
            ++end;
        text += (text.empty() ? name : ", ") + places[i].Text;
        if (end - i >= 3)
            text += " .. " + places[end - 1].Text;
        else if (end - i == 2)
            text += ", " + places[i + 1].Text;
        i = end;
    }
    return text;
}

// Adds one line per curve that lost points, in both languages. Curves without failures are
// skipped, and if none failed both texts stay empty without even the heading.
RunFailureText FailureReport(const std::vector<CurveOutcome>& curves)
{
    RunFailureText report;
    // The count that serves every curve of the run.
    Evaluation widest;
    for (const CurveOutcome& c : curves)
        if (c.Failure.WidestCut)
            widest.NoteCut(c.Failure.WidestCut, c.Failure.WidestCutNeed);
    for (const CurveOutcome& c : curves) {
        if (c.Failure.Points == 0)
            continue;
        // A curve with a cut of its own is reported with the widest need of the whole run, so one
        // setting taken from the message covers them all. A curve without a cut gets none.
        const std::exception_ptr& cut = c.Failure.WidestCut ? widest.WidestCut : nullptr;
        const std::string english = schema::RunFailureMessage(c.Failure.Reason, cut, true);
        const std::string russian = schema::RunFailureMessage(c.Failure.Reason, cut, false);
        if (c.Valued == 0) {
            report.English += "\n" + c.Label + ": no point has a value (" + english + ")";
            report.Russian
                += "\n" + c.Label + ": ни одна точка не получила значения (" + russian + ")";
        } else {
            // Where they lie, once every one of them is known (a batch that failed as a whole
            // names none).
            std::string at, atRussian;
            if (!c.Failure.Places.empty() && c.Failure.Places.size() == c.Failure.Points) {
                const std::string places = PlacesText(c.Failure.PlacesName, c.Failure.Places);
                // An empty name stands for wells, as PlacesNameOf sets it, and selects the
                // wording.
                const bool wells = c.Failure.PlacesName.empty();
                at = (wells ? " for " : " at ") + places;
                atRussian = (wells ? " у скважин " : " при ") + places;
            }
            const std::string lost
                = std::to_string(c.Failure.Points) + " of " + std::to_string(c.Points);
            report.English += "\n" + c.Label + ": " + lost + " points have no value" + at + " ("
                + english + ")";
            report.Russian += "\n" + c.Label + ": точек без значения "
                + std::to_string(c.Failure.Points) + " из " + std::to_string(c.Points) + atRussian
                + " (" + russian + ")";
        }
    }
    if (report.English.empty())
        return report;
    report.English = "Points of the theoretical curves have no value:" + report.English;
    report.Russian = "Точки теоретических кривых не получили значения:" + report.Russian;
    return report;
}

// The permitted band reaches ten times maxY above zero and the same amount below minY. With minY =
// 0 and maxY = 5, values from -50 to 50 are kept.
float KeptValue(float y, float minY, float maxY)
{
    if (y > 10.0f * maxY || y < minY - 10.0f * maxY)
        return InvalidPoint;
    return y;
}

// ---------------------------------------------------------------------------------------------
// The run

CurveRun::CurveRun(const Session& session, std::vector<CurveJob> jobs, std::function<void()> notify,
    unsigned threads)
    : m_session(session)
    , m_jobs(std::move(jobs))
    , m_notify(std::move(notify))
    , m_threads(threads)
{
    // Every point starts from this evaluation: a failure the session noted before the run is
    // none of its points' reasons.
    m_session.Eval.FirstFailure = nullptr;
    m_session.Eval.WidestCut = nullptr;
    m_session.Eval.WidestCutNeed = 0;
    // One entry per job has to exist before the thread starts, because NoteFailure indexes this
    // vector by job.
    m_failures.resize(m_jobs.size());
    // Started last, since the worker uses the session, jobs and failures at once.
    m_worker = std::jthread([this](std::stop_token stop) { Work(stop); });
}

// Waits for the worker before the members it uses are destroyed. The callback can still run during
// this wait, so it must not itself wait for the destroying thread, or the two would block each
// other.
CurveRun::~CurveRun()
{
    m_worker.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

// Only asks for the stop and returns at once. The batch in progress is dropped, and the worker
// still marks the run finished and notifies.
void CurveRun::Stop() { m_worker.request_stop(); }

std::vector<CurveResult> CurveRun::Take()
{
    const std::lock_guard lock(m_mutex);
    std::vector<CurveResult> taken;
    // The swap empties the queue under the lock, so each result is handed out once.
    taken.swap(m_ready);
    return taken;
}

std::vector<CurveFailure> CurveRun::Failures()
{
    const std::lock_guard lock(m_mutex);
    // A copy of the failures so far; while the run goes on, later calls may return more.
    return m_failures;
}

// Adds failed points to a job's record under the lock. A batch that failed as a whole passes its
// count but neither evaluation nor place, so Places can be shorter than Points, which
// FailureReport checks before naming places.
void CurveRun::NoteFailure(size_t job, size_t point, size_t points, std::exception_ptr reason,
    const Evaluation* evaluation, std::optional<FailedPlace> place)
{
    const std::lock_guard lock(m_mutex);
    CurveFailure& f = m_failures[job];
    if (place) {
        f.PlacesName = PlacesNameOf(m_session, m_jobs[job]);
        f.Places.push_back(std::move(*place));
    }
    if (evaluation && evaluation->WidestCut && evaluation->WidestCutNeed > f.WidestCutNeed) {
        f.WidestCut = evaluation->WidestCut;
        f.WidestCutNeed = evaluation->WidestCutNeed;
    }
    // The earliest point's reason, whichever worker finished it first.
    if (f.Points == 0 || point < f.First) {
        f.First = point;
        f.Reason = std::move(reason);
    }
    // Added after the test above, where a count of zero marks the first failure noted for this
    // job.
    f.Points += points;
}

bool CurveRun::Finished()
{
    const std::lock_guard lock(m_mutex);
    // Stays false while results wait in the queue, so a caller that polls this does not miss the
    // last points. It has to keep calling Take for it to become true.
    return m_finished && m_ready.empty();
}

// The body of the worker thread: jobs in order, each cut into batches whose results are queued
// before the next batch begins.
void CurveRun::Work(std::stop_token stop)
{
    const unsigned threads = schema::CurveThreads(m_threads, 1024);
    // Small batches, so that a curve grows on the screen while the workers share each batch.
    const size_t batch = std::max<size_t>(8, 2 * static_cast<size_t>(threads));
    for (size_t j = 0; j < m_jobs.size() && !stop.stop_requested(); ++j) {
        const CurveJob& job = m_jobs[j];
        // A new copy per job, so the treatment that RatioReference changes does not carry over
        // into the next one.
        Session copy = m_session;
        float s0 = 0.0f;
        if (job.Branch == CurveBranch::Ratio)
            s0 = RatioReference(copy, job.Obs);
        const schema::ResolvedScheme scheme = schema::ResolveScheme(copy.Analysis);
        for (size_t first = 0; first < job.Xs.size() && !stop.stop_requested(); first += batch) {
            // The last batch takes what is left: 50 points in batches of 16 run as 16, 16, 16 and
            // 2.
            const size_t count = std::min(batch, job.Xs.size() - first);
            schema::CurveOptions options;
            options.threads = m_threads;
            options.stop = stop;
            schema::PointValues values;
            try {
                values = schema::EvaluatePoints(
                    copy, count,
                    [&](Session& c, size_t k) {
                        // k counts within the batch, so first is added to get the curve's point.
                        // The session passed in, c, must be used here and not copy, as the failure
                        // and its place are read from the evaluation that just ran in c.
                        const float y = PointValue(c, scheme, job, first + k, s0);
                        // An invalid value without a noted failure, such as a ratio over zero, is
                        // queued like the rest but not counted as failed.
                        if (y == InvalidPoint && c.Eval.FirstFailure)
                            NoteFailure(j, first + k, 1, c.Eval.FirstFailure, &c.Eval,
                                PlaceOf(c, job, first + k));
                        return y;
                    },
                    options);
            } catch (const std::exception&) {
                // A fault outside the numeric ones the core turns into invalid points: the
                // points of the batch have no value.
                values.values.assign(count, InvalidPoint);
                // Marks the batch as complete, so its invalid points pass the test below and the
                // run goes on with the next batch.
                values.done = count;
                NoteFailure(j, first, count, std::current_exception());
            }
            // An incomplete batch is discarded whole, because its remaining values were not
            // computed. Points queued from earlier batches stay.
            if (values.stopped || values.done < count || stop.stop_requested())
                break;
            {
                const std::lock_guard lock(m_mutex);
                for (size_t k = 0; k < count; ++k)
                    m_ready.push_back({ j, first + k, job.Xs[first + k], values.values[k] });
            }
            // Called after the lock is released, so the callback may call Take, which locks the
            // same mutex.
            if (m_notify)
                m_notify();
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    // This last call comes after a stop and for an empty job list too, so a listener learns of the
    // end in those cases as well.
    if (m_notify)
        m_notify();
}

} // namespace quelmora::matching
