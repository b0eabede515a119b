#pragma once

// The rest of an image sum cut by the test's number of reflections ("width.at"). A strip's image
// sum ends by its own stop rule once the images lie too far to count; the number of reflections
// cuts it before that late in a test, where the images that are left out hold the drawdown on the
// plateau the boundaries give it (a cut sum of a strip between two constant-head boundaries
// comes out several times too large). Such a point is no value: the sum is continued past the
// cut, as far as the stop rule, and a point whose rest exceeds the tolerance is an
// EvaluationError that names the reflections it needs. A point the number of reflections serves
// keeps its value as computed; the continuation only judges it. A point names the count that
// serves all its wells and rate steps, and a run the largest any of its points needs
// (Evaluation::NoteCut, RunFailureMessage), so that one change of the count serves the run. The
// Fourier series across a
// strip, cut by design (20 terms confined, the number of reflections leaky), are judged the same
// way against the looser tolerance they are held to.
//
// Accuracy: a rest is negligible within ImageRestTolerance of the sum (of 1 for a sum below 1,
//   in units of the well function), the accuracy the image sums are held to, and within
//   SeriesRestTolerance for the series; the reflections named are the fewest whose rest stays
//   within it for every larger count.
// Testing: bounded_rest_test against image sums carried to convergence in high precision
//   (tools/refvalues/image_rest_table.py), the series' points close along the strip.

#include "core/testdata/session.h"
#include "evalerror.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::schema {

// A rest of an image sum within this fraction of the sum (of 1 for a sum below 1) is negligible:
// the accuracy to which the image sums are held (the strip series match them to 1e-5, the
// rational form of W(u) beyond u = 1 is held to 5e-5).
inline constexpr double ImageRestTolerance = 1e-5;
// The largest number of reflections the test's editor takes: a sum that needs more is not
// carried on.
inline constexpr int MostReflections = 9999;

// What the number of reflections cuts: the image sum of a strip at a time, the steady image sum
// of a strip (a well's, whatever the time), the Fourier series across a leaky strip, whose terms
// it counts too, at a time, or that series of the steady drawdown.
enum class CutSum {
    ImageSum,
    SteadySum,
    StripSeries,
    SteadySeries,
};

// The EvaluationError of a sum of `scheme` cut at `count` reflections that needs `needed` (0: more
// than MostReflections). It names where the user sets the count, and carries the count needed so
// that a run can name the largest its points need.
class ReflectionsCut : public EvaluationError
{
public:
    ReflectionsCut(const std::string& scheme, int count, int needed, CutSum what);
    int Needed() const { return m_needed; }
    // The order of the counts needed: more than MostReflections above every count.
    int Rank() const { return m_needed > 0 ? m_needed : MostReflections + 1; }

private:
    int m_needed = 0;
};

// Throws the ReflectionsCut of a sum of `scheme` cut at `count` reflections that needs `needed`
// (0: more than MostReflections).
[[noreturn]] void TooFewReflections(
    const std::string& scheme, int count, int needed, CutSum what = CutSum::ImageSum);

// Notes a cut sum in `e` (Evaluation::NoteCut) when `failure` is one; false for any other failure.
bool NoteReflectionsCut(Evaluation& e, const std::exception_ptr& failure);

// Why the points of a run have no value, in the language asked: the reason of the first of them,
// except that a sum cut by the reflections names the most reflections any point of the run needs
// (a count that serves them all); a cut that is not the first reason follows it. Empty for no
// failure.
std::string RunFailureMessage(
    const std::exception_ptr& first, const std::exception_ptr& widestCut, bool english);

// Measured points of a test without a value, as a message names them: each well by its name with
// the times of its points (days), "OW-1 at t = 0.5, 0.75; OW-3 at t = 1" ("при" for "at" in
// Russian), runs of three or more neighbouring times of a well as their ends ("t = 0.5 .. 1").
// `points` are (well, time index) pairs, in any order.
std::string MeasuredPointsText(
    const TestData& test, std::vector<std::pair<int, int>> points, bool english);

// Throws the EvaluationError of a confined strip series of `terms` terms (a number of its own)
// that its terms cannot serve: the image sum serves that point.
[[noreturn]] void CutStripSeries(const std::string& scheme, int variant, int terms);

// The rest of a series beyond its cut: the terms term(i) for i = first, first + step, ... until
// their bound bound(i) has fallen below 1e-18 of the value (the terms of the strip series fall
// from there at least as fast as e^-(i Y), Y = pi y / W, and as erfc(i Q)); nothing where
// MostReflections terms do not get there.
template <typename Term, typename Bound>
std::optional<double> SeriesRest(int first, int step, double value, Term term, Bound bound)
{
    double rest = 0.0;
    const double small = 1e-18 * std::max(1.0, std::fabs(value));
    for (int i = first; i <= MostReflections; i += step) {
        if (bound(i) < small)
            return rest;
        rest += term(i);
    }
    return std::nullopt;
}

// The images of a strip beyond the number of reflections, for the rest of its sum: the offsets
// across the strip of the n-th images of both families (StripOffsetA and StripOffsetB) in closed
// form and in double precision, the separation along the strip, and that of the images mirrored
// in a third boundary closing it.
struct StripImages
{
    double along = 0.0;
    double beyond = 0.0;
    double firstA = 0.0, evenA = 0.0, oddA = 0.0;
    double firstB = 0.0, evenB = 0.0, oddB = 0.0;

    double A(int n) const { return firstA + evenA * (n / 2) + oddA * ((n - 1) / 2); }
    double B(int n) const { return firstB + evenB * (n / 2) + oddB * ((n - 1) / 2); }
    // The squared distances of the two images of pass n.
    double SquareA(int n) const { return along * along + A(n) * A(n); }
    double SquareB(int n) const { return along * along + B(n) * B(n); }
};

// The offsets across a strip or layer `width` wide of the images of a point `near` the first
// boundary, seen from a point `far` from it (the pumping and the observation well's distances to
// the first boundary, or their depths below the top), in double precision; nothing along.
StripImages ImagesAcross(double near, double far, double width);

// The images of pumping well i seen from observation well o; with `third`, also the separation of
// their mirrors in a third boundary.
StripImages StripImagesBeyondTheCut(const Session& session, int i, int o, bool third);

// The Fourier series of the strips are cut by design (the confined ones at 20 terms, the leaky
// ones at the number of reflections) and are held to the image sums within this fraction: a
// rest within it is negligible for them.
inline constexpr double SeriesRestTolerance = 1e-3;

// Whether `rest` is negligible beside the sum `sum` it is missing from, within `tolerance` of it
// (of `floor` for a sum below that: 1 for sums of well functions).
inline bool NegligibleRest(
    double rest, double sum, double tolerance = ImageRestTolerance, double floor = 1.0)
{
    return std::fabs(rest) <= tolerance * std::max(floor, std::fabs(sum));
}

// The last pass the rest of a sum cut at `count` reflections is looked at to: MostReflections,
// or as many passes beyond a count that already reaches it (a count read from a file), so that
// every count's rest is judged.
inline int LastPassOfTheRest(int count)
{
    return count < MostReflections ? MostReflections : count + MostReflections;
}

// The count a rest names: `needed`, or 0 (more than MostReflections) beyond what the editor takes.
inline int NamedCount(int needed) { return needed <= MostReflections ? needed : 0; }

// Judges the rest of an image sum of `scheme` whose loop ran all `count` passes to the value
// `cut`: pass(n) gives the contribution of pass n, or nothing where the loop's own stop rule
// would end the sum there. A count below 1 asks for no images at all and is not judged. `floor`
// is the smallest sum the tolerance is taken of (NegligibleRest).
template <typename Pass>
void RequireNegligibleRest(const std::string& scheme, int count, double cut, Pass pass,
    CutSum what = CutSum::ImageSum, double floor = 1.0)
{
    if (count < 1)
        return;
    std::vector<double> terms;
    const int last = LastPassOfTheRest(count);
    for (int n = count + 1;; ++n) {
        // A family whose terms are all nil (a variant without a formula for it) leaves no rest,
        // however far its images reach.
        if (n > last) {
            if (std::all_of(terms.begin(), terms.end(), [](double t) { return t == 0.0; }))
                return;
            TooFewReflections(scheme, count, 0, what);
        }
        const std::optional<double> term = pass(n);
        if (!term)
            break;
        terms.push_back(*term);
    }
    double total = 0.0;
    for (size_t k = terms.size(); k-- > 0;)
        total += terms[k];
    const double tolerance = what == CutSum::ImageSum ? ImageRestTolerance : SeriesRestTolerance;
    if (NegligibleRest(total, cut + total, tolerance, floor))
        return;
    // The rest after each larger count, from the far end: the fewest reflections whose rest, and
    // that of every count beyond, stays within the tolerance.
    double rest = 0.0;
    for (size_t k = terms.size(); k-- > 0;) {
        rest += terms[k];
        if (!NegligibleRest(rest, cut + total, tolerance, floor))
            TooFewReflections(scheme, count, NamedCount(count + static_cast<int>(k) + 1), what);
    }
    TooFewReflections(scheme, count, NamedCount(count + 1), what);
}

// One pass of an image sum whose loop ends by a rule of its own: its two signed terms, and
// whether the rule ends the sum after it.
struct ImagePass
{
    double first = 0.0;
    double second = 0.0;
    bool last = false;
};

// Adds to `sum` the passes 1, 2, ... of an image sum whose own rule ends it (pass(n) gives an
// ImagePass), at most `count` of them, each pass's terms one after the other. Where the count
// cuts the sum before its rule ends it, the passes beyond are judged as RequireNegligibleRest
// does, with `floor` as the smallest sum the tolerance is taken of.
template <typename Pass>
void SumImagePasses(const std::string& scheme, int count, double& sum, double floor, Pass pass)
{
    bool ended = false;
    for (int n = 1; n <= count && !ended; ++n) {
        const ImagePass p = pass(n);
        sum = sum + p.first + p.second;
        ended = p.last;
    }
    if (ended)
        return;
    RequireNegligibleRest(
        scheme, count, sum,
        [&](int n) -> std::optional<double> {
            if (ended)
                return std::nullopt;
            const ImagePass p = pass(n);
            ended = p.last;
            return p.first + p.second;
        },
        CutSum::ImageSum, floor);
}

} // namespace quelmora::schema
