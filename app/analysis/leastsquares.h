#pragma once

// Automatic least-squares matching of the hydraulic diffusivity a (m2/day).
//
// For the schemes whose drawdown is s = F(a) / (4 pi T) (Theis and leaky schemes; k in place of
// T for point sources), the factor c = 1 / (4 pi T) of a trial a follows from linear least
// squares over the used measurements, c = Ssf / Sff, and the slope of the misfit
// sum (s - c F)^2 with respect to a is 2 c f with f = Sgs - c Sgf, G = -dF/da. The search steps a
// upward from an initial value until the misfit turns from falling to rising, takes a from the
// straight line through the last two trials and T = 1 / (4 pi c); on request it continues from
// the trial before the turn with the step divided.
//
// Everything that does not depend on a (the superposed rate steps of every used point with their
// rate changes and elapsed times, the distances and image distances, the signs) is gathered once
// when a search starts, so that a trial is only the well-function, erfc or quadrature calls. The
// model values and the sums are single precision, the slope double.
//
// Nothing here knows a window: the search is driven one trial at a time (AutoSearch), or whole
// with callbacks (RunAutoMatching).

#include "core/solutions/evalerror.h"
#include "core/testdata/mlsfile.h"
#include "core/testdata/session.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora::leastsquares {

// The largest trial value, held in single precision (9.9999998E+22).
inline constexpr float UpperDiffusivity = 1e23f;
// 4 pi as the transmissivity of a result is derived with it.
inline constexpr double FourPi = 12.56637061435916;

// The model families; None for every scheme key the search has no model for.
enum class ModelKind : uint8_t {
    None,
    Theis, // "Theis"
    TheisImage, // "Theis-I", "Theis-II"
    TheisStrip, // "Theis-I-I", "Theis-II-II", "Theis-I-II"
    Point, // "Point"
    PointImage, // "Point-I", "Point-II"
    PointStrip, // "Point-I-I", "Point-II-II", "Point-I-II"
    Leaky, // "Leaky"
};
// Keys are compared whole and case-sensitively.
ModelKind ModelOf(std::string_view schemeKey);

// The model function F and the slope term G = -dF/da at one measurement.
struct ModelValue
{
    float F = 0.0f;
    float G = 0.0f;
};

// The sums of one trial over the used points.
struct TrialSums
{
    float Sgs = 0.0f;
    float Ssf = 0.0f;
    float Sgf = 0.0f;
    float Sff = 0.0f;
};

// The model of the open test, gathered once: the used points are the measurements of the
// observation wells shown on the plot (ObsNamesShown(i) equal to ObsNames(i)) whose PointFlags
// entry is 1. Throws EvaluationError or IndexError when the geometry has no value (an image that
// does not exist, an array too short).
class Model
{
public:
    explicit Model(const Session& session);

    ModelKind Kind() const { return m_kind; }
    int PointCount() const { return static_cast<int>(m_points.size()); }

    // F and G of used point k (0-based, in well and time order) at the trial a. A value that is
    // not finite (a point source at distance 0) is returned as it is.
    ModelValue ValueAt(int k, float a) const;
    // F and G of observation well obs at time index j, whether used or not.
    ModelValue ValueAt(int obs, int j, float a);
    TrialSums SumsAt(float a) const;
    // Whether the test's number of reflections serves every used point at the trial a: a strip's
    // image sum it cuts while the images left out still add more than the image sums' tolerance
    // is no value, and the EvaluationError thrown names the reflections needed. The used points
    // it leaves without a value are added to `cut` as (well, time index) pairs.
    void RequireWholeImageSums(float a, std::vector<std::pair<int, int>>* cut = nullptr) const;

private:
    struct Term
    {
        float elapsed = 0.0f; // days since the rate step began
        float rateChange = 0.0f; // m3/day
        int geometry = 0; // index into m_geometry
    };
    struct Geometry
    {
        float r = 0.0f; // direct distance (spatial distance for point sources), m
        float image = 0.0f; // single image, m
        float beta = 0.0f; // r / B
        int stripBegin = 0; // pairs in m_strips
        int stripEnd = 0;
        int p = 0; // the pumping and the observation well
        int obs = 0;
    };
    struct StripPair
    {
        double d1 = 0.0; // families A and B, m (spatial for point sources)
        double d2 = 0.0;
        int16_t s1 = 1;
        int16_t s2 = 1;
    };
    struct UsedPoint
    {
        float s = 0.0f;
        int obs = 0; // the measurement: well and time index
        int j = 0;
        int termBegin = 0;
        int termEnd = 0;
    };

    int GeometryOf(int p, int obs);
    void AddTerms(int obs, int j, std::vector<Term>& terms);
    ModelValue Evaluate(const Term* begin, const Term* end, float a) const;
    float Phi(const Geometry& g, float A, float a, float& gamma) const;
    // The n-th image pair of a strip for the wells p and obs.
    StripPair PairOf(int p, int obs, int n) const;
    // Whether both images of a pair lie too far at A to count.
    bool Far(const StripPair& pair, float A) const;
    // The signed terms of a pair's two images at A, and their slope terms.
    struct PairTerms
    {
        double phiA = 0.0, phiB = 0.0, gammaA = 0.0, gammaB = 0.0;
    };
    PairTerms TermsOf(const StripPair& pair, float A, float a) const;

    const Session& m_session;
    ModelKind m_kind = ModelKind::None;
    float m_imageSign = 1.0f;
    std::vector<Geometry> m_geometry; // (p, obs) pairs, PumpCount per observation well
    std::vector<int> m_geometryIndex; // (obs - 1) * PumpCount + p - 1 -> m_geometry, or -1
    std::vector<StripPair> m_strips;
    std::vector<Term> m_terms;
    std::vector<UsedPoint> m_points;
};

// Whether a trial ends its pass: a slope of exactly 0, or the misfit's slope 2 c f changing its
// sign from the previous trial. The first trial of a pass, whose previous slope is 0, does not;
// a first trial whose misfit already rises fails the search (the start lies beyond the optimum,
// and the scan, which only goes up, would never come back to it).
bool EndsPass(double cPrev, double fPrev, double c, double f);
// The zero of the straight line through (aPrev, fPrev) and (a, f), rounded to single; a itself
// when both slopes are equal (a slope of 0 at the first trial of a pass).
float InterpolatedDiffusivity(float aPrev, double fPrev, float a, double f);

// One step line: the trial, its slope and the step in force.
struct StepLine
{
    float a = 0.0f;
    double f = 0.0;
    float h = 0.0f;
};

// A result: a from the interpolation, T (k for point sources) from the last trial.
struct SearchResult
{
    float Diffusivity = 0.0f;
    float Transmissivity = 0.0f;
};

// What one call of AutoSearch::Next did.
enum class Event : uint8_t {
    Step, // a trial was made and printed; the pass goes on
    Result, // a trial was made and printed, and it ended the pass with a result
    Failed, // the search cannot go on: the message "Try to change parameters of mathing"
};

// The search driven one trial at a time. A run consists of passes; each pass scans a = a0,
// a0 + h, ... until the misfit turns from falling to rising. After a result the caller either
// calls Continue (the next pass starts from the trial before the turn, with h / q) or ends.
class AutoSearch
{
public:
    // Reads the settings now; the model is gathered at the first trial.
    AutoSearch(Session& session, const AutoSearchSettings& settings);

    // One trial. After Failed, Next keeps answering Failed; after Result, only Continue goes on.
    // A Step or Result event leaves its line in LastStep; Result leaves the result in LastResult
    // and stores it in the session (Transmissivity, Diffusivity and, for "Point",
    // VerticalConductivity).
    Event Next();
    void Continue();

    bool Waiting() const { return m_waiting; }
    const StepLine& LastStep() const { return m_line; }
    const SearchResult& LastResult() const { return m_result; }
    // Why the search failed where it knows more than that it cannot go on (trial sums or a result
    // the test's number of reflections does not serve, naming the reflections that carry the pass
    // to its result: the trials beyond those made so far included); empty otherwise.
    const std::string& FailureReason(bool english) const
    {
        return english ? m_reason.English : m_reason.Russian;
    }
    // The message a failed search shows: the reason, after the measured points the number of
    // reflections left without a value at the trials judged, where it cut them ("Points of the
    // search have no value: OW-1 at t = 0.5 .. 1 (reason)"); "Try to change parameters of
    // mathing" without a reason.
    std::string FailureMessage(bool english) const;

private:
    void StartPass();
    Event Fail();
    Event Finish(float a, double f, const TrialSums& sums);
    // Gives `cut` as the reason, naming a count that serves the search (see the source).
    void NameTheReflectionsOfTheSearch(const EvaluationError& cut);
    // RequireWholeImageSums at the trials a and b, keeping the points it cuts; throws the
    // first one's cut.
    void JudgeTheImageSums(float a, float b);

    Session& m_session;
    std::optional<Model> m_model;
    float m_a0 = 0.0f;
    float m_h = 0.0f;
    float m_q = 0.0f;
    float m_a = 0.0f;
    float m_aPrev = 0.0f;
    double m_fPrev = 0.0;
    double m_cPrev = 0.0; // c = Ssf / Sff of the previous trial
    bool m_waiting = false;
    bool m_failed = false;
    bool m_scanOver = false; // the scan cannot go beyond the last trial
    bool m_firstTrial = true; // of the pass
    float m_aFirst = 0.0f; // the first and the largest trial of the search
    float m_aLargest = 0.0f;
    // The reflections the reason names as needed (MostReflections + 1 for more than that); 0
    // where the reason is no cut.
    int m_namedReflections = 0;
    // The measured points the test's number of reflections left without a value at the trials
    // judged for the reason.
    std::vector<std::pair<int, int>> m_cutPoints;
    bool m_judgesItsReach = true; // false for the search run again to find that count
    StepLine m_line;
    SearchResult m_result;
    struct
    {
        std::string English;
        std::string Russian;
    } m_reason;
};

// The whole run with callbacks: GoOn is asked before every trial (false ends the run at once,
// without a message); Step and Result report; after a result, Continue answers whether to go
// on with a smaller step. Failed is called once when the run fails.
struct SearchCallbacks
{
    std::function<bool()> GoOn;
    std::function<void(const StepLine&)> Step;
    std::function<void(const SearchResult&)> Result;
    std::function<bool()> Continue;
    std::function<void()> Failed;
};
enum class RunEnd : uint8_t { Ended, Stopped, Failed };
RunEnd RunAutoMatching(
    Session& session, const AutoSearchSettings& settings, const SearchCallbacks& callbacks);

// Texts of the log and the History tab. English or Russian by `english`.
// The unit of a: " m^2/day".
std::string DiffusivityUnit(bool english);
// "a =" N(a) U at column 10, "f =" N(f) at column 40, "da =" N(h) at column 70 (columns from 1),
// filled with blanks; an item that reaches the next column is followed by one blank.
std::string StepLineText(const StepLine& line, bool english);
// "a =" N(a) U at column 10, then at column 40 the name, " =", N(T), " " and the unit: "T" and
// "m^2/day", or "k" and "m/day" for the schemes whose key begins with "Point".
std::string ResultLineText(const SearchResult& result, std::string_view schemeKey, bool english);
// The same values for the History tab: "a = " N(a) U ";   " name " = " N(T) " " unit, CR LF.
std::string HistoryLineText(const SearchResult& result, std::string_view schemeKey, bool english);
// Places text at a tab column (from 1) of a line being built.
void AppendAtColumn(std::string& line, int column, std::string_view text);

// The scrolling log area inside the frame of the log window (pixels): the rectangle that
// scrolls, inside the frame's border, and the print position of the last log line, four text
// lines above the last whole line that fits.
struct LogArea
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int LastLineY = 0;
};
LogArea AutoLogArea(double left, double top, double width, double height, double textHeight);

} // namespace quelmora::leastsquares
