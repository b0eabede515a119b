#pragma once

// Fourier-series solutions for an aquifer strip between two parallel straight boundaries,
// without image sums: confined ("Theis-I-I", "Theis-II-II", "Theis-I-II") and leaky
// ("Leaky-I-I", "Leaky-II-II", "Leaky-I-II"), transient and steady. Each returns the
// dimensionless value that the theoretical value scales by 4 pi T like a sum of well functions.
//
// Geometry: W = StripWidth, dp = PumpBoundDist(w) for the pumping well w = Eval.EvalPumpWell,
// do = ObsBoundDist(obs), y = DistanceAlongBoundary(w, obs), B = LeakageFactor (m). X is the
// time argument 4 a dt (m2). The confined series always sum 20 terms; the leaky series sum
// ReflectionCount terms. Combinations a series does not handle give 0, and so do a closed-form
// part that is undefined (a logarithm of a non-positive value, a zero denominator) and a leaky
// sum that comes out negative. A remaining numeric fault (W = 0, B = 0, X = 0) raises
// EvaluationError.
//
// Accuracy: the fixed 20 terms of the confined series match the image-well sums to 1e-5 absolute
//   plus 2e-5 relative once they have converged (20 Q well above Z, or a separation along the
//   strip large against W / 20); the steady leaky series match the K0 image sums to 1e-5
//   relative; ExpErfc equals e^a erfc(x) to 1e-13 relative where the product is finite. Where
//   the terms have not converged by the cut, the Complete forms the dispatcher takes refuse the
//   point (their terms carried on past the cut miss the value by more than 1e-3, imagerest.h).
// Testing: cross-checks with the image sums of the same strip (strips_test), the steady forms
//   as the late-time limit of the transient ones (1e-6), the zero of the forms a series does not
//   handle, the term counts (20 confined, ReflectionCount leaky); bounded_rest_test for the
//   points the cut series cannot serve.
// Implementation: the erfc products go through ExpErfc so that no exponential overflows; the
//   arguments of erfc are rounded to single, as Erfc takes them.

#include "core/testdata/session.h"
#include "schema.h"

namespace quelmora::schema {

// e^a erfc(x), with erfc by Abramowitz & Stegun 7.1.26 as in funcspec::Erfc. For x >= 0 the
// exponentials are combined before they are taken, so that e^a erfc(x) stays finite wherever the
// product is, even when e^a alone would overflow (a large separation along a strip).
double ExpErfc(double a, float x);

// Confined strip, transient variants 1 ("Theis-I-I", "Theis-II-II", "Theis-I-II") and 2
// ("Theis-I-I", "Theis-II-II"), steady variant -1 ("Theis-I-I", "Theis-I-II"); 0 otherwise.
// The overloads with a resolved scheme are the same for the scheme of the session's selection.
double StripSeries(const Session& session, int obs, float X);
double StripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X);
// The same value where the terms beyond the 20 are negligible (within 1e-3 of it, or of 1 below
// 1); a point they are not negligible for (early in the test, close along the strip) is an
// EvaluationError that names the image sum, variant 0, as the form that serves it.
double CompleteStripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X);

// Leaky strip, transient: "Leaky-I-I" and "Leaky-II-II"; 0 for every other key.
double LeakyStripSeries(const Session& session, int obs, float X);
double LeakyStripSeries(const Session& session, const ResolvedScheme& scheme, int obs, float X);
// The same value where the terms beyond ReflectionCount are negligible; otherwise an
// EvaluationError naming the number of terms (reflections) the point needs.
double CompleteLeakyStripSeries(
    const Session& session, const ResolvedScheme& scheme, int obs, float X);

// Leaky strip, steady: "Leaky-I-I", "Leaky-II-II" and "Leaky-I-II"; 0 for every other key.
double LeakyStripSteady(const Session& session, int obs);
double LeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs);
double CompleteLeakyStripSteady(const Session& session, const ResolvedScheme& scheme, int obs);

} // namespace quelmora::schema
