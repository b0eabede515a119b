#pragma once

// The theoretical curves of the matching dialog without Qt: the checks before a run, the
// abscissa grid, which curves a run computes and how each point's plotted value is formed, the
// band of kept values, and the run itself on the curve evaluator's workers, handing the points
// over in curve order as they are finished.

#include "core/testdata/session.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quelmora::matching {

// "Aquitard thickness must be > 0" in the language of the session.
std::string AquitardMsg(bool english);

// What the checks before a run decide: run, stop silently, or stop with the message.
struct ApplyCheck
{
    enum Outcome { Run, Silent, Message } Result = Run;
    std::string English;
    std::string Russian;
};
ApplyCheck CheckApply(const Session& session);

// Single-well solvers are drawn on "s - lg(t)": true when the plot must be switched first.
bool NeedsSingleWellPlot(const Session& session);

// The abscissas of a curve from S to F in N intervals, accumulated in single precision, ending
// one step beyond F (at F when `endAtFinish`). S equal to F gives the one point S; a step that
// is not a finite number, or N below 1, gives no point.
std::vector<float> CurveGrid(float start, float finish, int n, bool endAtFinish);

// The numerical-inversion settings the "Default" button puts back for a scheme and solver.
std::array<double, 5> DefaultMoench(const std::string& schemeKey, int variant);

// How a run computes its curves.
enum class CurveBranch { ByItem, Ratio, Difference, WellByWell };
CurveBranch BranchOf(const Session& session);

// One entry of the dialog's curve list with its range in plot abscissas and its style.
struct CurveItem
{
    int Item = 0; // observation well or time number
    float Start = 0.0f;
    float Finish = 0.0f;
    float Width = 2.0f;
    int32_t Color = 255;
};

// One computed curve: a block of "calc.tm".
struct CurveJob
{
    CurveBranch Branch = CurveBranch::ByItem;
    std::string XName;
    std::string YName;
    int Obs = 0; // the item, or the first well of a pair
    int Obs2 = 0; // the second well of a pair
    std::vector<float> Xs; // the abscissas; for well-by-well points the plotted x per well
    std::vector<int> Wells; // well-by-well points: the well of each point
    float Time = 0.0f; // well-by-well points: the time in days
    float Width = 2.0f;
    int32_t Color = 255;
    // "TwoUnconf" 1 and "Multilayers": a run of invalid points is bridged thin and dashed.
    bool StyleSwitch = false;
};

// The curves of a run. `selected` are the selected list entries in list order; `listed` every
// entry (a pair's first well takes its range and style from there); `pair` the wells of a
// difference plot; `fallback` the range and style of the dialog's boxes, used when the first
// well of a pair is not listed.
struct CurvePlanInput
{
    std::vector<CurveItem> Selected;
    std::vector<CurveItem> Listed;
    int N = 50;
    int PairFirst = 1;
    int PairSecond = 1;
    CurveItem Fallback;
};
std::vector<CurveJob> PlanCurves(const Session& session, const CurvePlanInput& input);

// The plotted value of point k of a job on a session copy (its Treatment already set for the
// ratio branch); s0 is the ratio branch's drawdown at the end of pumping.
float CurvePointValue(Session& copy, const CurveJob& job, size_t k, float s0);
// The ratio branch's s0 on a copy: Treatment 0 for it, 1 afterwards.
float RatioReference(Session& copy, int obs);

// The band of kept values: y outside [minY - 10 maxY, 10 maxY] becomes InvalidPoint.
float KeptValue(float y, float minY, float maxY);

// One finished point of a run.
struct CurveResult
{
    size_t Job = 0;
    size_t Point = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

// Where a point without a value lies, as a message names it: its time in days (its well for a
// curve of well-by-well points, its plot abscissa on the distance plots), with its place in
// the curve.
struct FailedPlace
{
    size_t Point = 0;
    std::string Text; // "0.75", "OW-1"
};

// The points of one curve a run left without a value for a reason the core gave: how many, and
// the reason of the earliest of them.
struct CurveFailure
{
    size_t Points = 0;
    size_t First = 0; // the point whose reason is kept
    std::exception_ptr Reason;
    // Of its points whose image sum the number of reflections cut, the reason of the one that
    // needs the most reflections, and that need (Evaluation::NoteCut).
    std::exception_ptr WidestCut;
    int WidestCutNeed = 0;
    // Where each of those points lies: "t = " (or "x = ") and the values, or the wells, as
    // PlacesName gives it; in the order the workers finished them.
    std::string PlacesName = "t = ";
    std::vector<FailedPlace> Places {};
};

// Where point k of `job` lies, read from the session copy that has just evaluated it.
FailedPlace PlaceOf(const Session& evaluated, const CurveJob& job, size_t k);

// The points of `places` as a message lists them, in curve order: "t = 0.5, 0.75" (runs of three
// or more neighbouring points as their ends, "t = 0.5 .. 1"); `name` comes first.
std::string PlacesText(const std::string& name, std::vector<FailedPlace> places);

// The name a message gives a curve: its well, its pair of wells, or its time (days).
std::string CurveLabel(const Session& session, const CurveJob& job);

// What became of one curve of a finished run, for the message after it.
struct CurveOutcome
{
    std::string Label;
    size_t Points = 0; // points computed
    size_t Valued = 0; // points with a value
    CurveFailure Failure;
};
// The message after a run whose curves lost points for a reason: a line per such curve, saying
// whether it has no point at all or how many it lost and where, with the first reason; a sum cut by
// the number of reflections names the most reflections any curve of the run needs. Both texts empty
// when no curve lost a point for a reason.
struct RunFailureText
{
    std::string English;
    std::string Russian;
};
RunFailureText FailureReport(const std::vector<CurveOutcome>& curves);

// A run of jobs on a worker thread; each job's points go to the curve evaluator's workers in
// small batches, and every finished batch is handed over in order through Take. `notify` is
// called on the worker thread after each batch and once at the end. Stop returns at once; the
// destructor waits for the point in progress.
class CurveRun
{
public:
    CurveRun(const Session& session, std::vector<CurveJob> jobs, std::function<void()> notify,
        unsigned threads = 0);
    ~CurveRun();
    CurveRun(const CurveRun&) = delete;
    CurveRun& operator=(const CurveRun&) = delete;

    const std::vector<CurveJob>& Jobs() const { return m_jobs; }
    std::vector<CurveResult> Take();
    bool Finished();
    void Stop();
    // Per job, the points left without a value for a reason so far.
    std::vector<CurveFailure> Failures();

private:
    void Work(std::stop_token stop);
    void NoteFailure(size_t job, size_t point, size_t points, std::exception_ptr reason,
        const Evaluation* evaluation = nullptr, std::optional<FailedPlace> place = std::nullopt);

    Session m_session;
    std::vector<CurveJob> m_jobs;
    std::function<void()> m_notify;
    unsigned m_threads = 0;
    std::mutex m_mutex;
    std::vector<CurveResult> m_ready;
    std::vector<CurveFailure> m_failures;
    bool m_finished = false;
    std::jthread m_worker;
};

} // namespace quelmora::matching
