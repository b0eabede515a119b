#pragma once

// The curve evaluator: the one way to evaluate many points of the same analysis (a theoretical
// curve, the points of a fit, the nodes of an areal model's grid or of a contour lattice, the
// points of a drainage curve that runs DORV-v2 once per point). The points are split over the
// calling thread and a small pool of worker threads, each with its own copy of the caller's
// session; progress is reported and the evaluation can be stopped between points.
//
// Results do not depend on the number of threads or on which thread evaluated which point: every
// point starts from the caller's evaluation variables (session.Eval), so nothing one point leaves
// behind reaches the next. With one thread the points are evaluated in order on the calling
// thread and no thread is started. So is a curve whose points together cost less than handing
// them to the workers (about 0.2 ms): the cost of a point is measured on the first points and
// kept per kind of work (the point function and the analysis selection), so a curve of a kind
// known to be costly goes to the workers at once.

#include "core/testdata/session.h"
#include "schema.h"

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

namespace quelmora::schema {

struct CurveOptions
{
    // Worker threads; 0: one per core the system reports (at least 1). Never more than points.
    unsigned threads = 0;
    // Checked between points; a stop also ends the DORV-v2 runs in progress.
    std::stop_token stop;
    // Called on the calling thread with (points done, all points), in increasing order of done,
    // after each point it finishes itself and, once it has no point left, after each point the
    // workers finish; empty: no progress.
    std::function<void(size_t done, size_t total)> progress;
};

// One point of a curve: observation well obs and the abscissa x in the unit of the plot kind's
// horizontal axis, as TheoreticalValue takes them.
struct CurvePoint
{
    int obs = 1;
    float x = 0.0f;
};

struct CurveValues
{
    // TheoreticalValue per point; InvalidPoint for a point not evaluated because of a stop.
    std::vector<float> values;
    // The abscissa of each point as the evaluation left it (Treatment 1 replaces an abscissa of
    // exactly 0 on the recovery plot kinds by 1E-7).
    std::vector<float> abscissas;
    // Points evaluated; less than the number of points when the evaluation was stopped.
    size_t done = 0;
    bool stopped = false;
};

// The theoretical value of every point for the session's analysis selection, with the scheme
// resolved once. Each value is bit-identical to TheoreticalValue on a copy of session for that
// point alone. The caller's session is not changed.
CurveValues EvaluateCurve(
    const Session& session, std::span<const CurvePoint> points, const CurveOptions& options = {});

// The general form for work other than the theoretical value: evaluate(copy, k) for every k in
// 0..count-1, each call on a worker's copy of session whose Eval is reset to session.Eval first.
// evaluate must depend only on its session copy and k. Returns the values in the order of k
// (InvalidPoint where the evaluation was stopped first) and the points done; an exception thrown
// by evaluate stops the other workers and is thrown again here.
struct PointValues
{
    std::vector<float> values;
    size_t done = 0;
    bool stopped = false;
};
using PointFunction = std::function<float(Session& copy, size_t k)>;
PointValues EvaluatePoints(const Session& session, size_t count, const PointFunction& evaluate,
    const CurveOptions& options = {});

// The worker threads a CurveOptions::threads value gives for count points.
unsigned CurveThreads(unsigned requested, size_t count);

} // namespace quelmora::schema
