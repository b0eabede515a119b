#pragma once

// Rate-weighted sums over the pumping wells and their rate steps, and the equivalent and image
// distances that stand for all pumping wells of a test on the plotted axes. Free procedures
// without state: each call reads the session as it stands.
//
// Units: times in days, rates in m3/day, distances in m. lg is the decimal logarithm that gives 0
// for a non-positive argument, so a non-positive elapsed time adds nothing to a time sum.
// Single-precision results are accumulated in single precision in the order of wells and steps;
// the strip products are built in double precision in the order given, since that order is part
// of their rounding.
//
// Nothing is validated: a zero recovery time, a zero distance or an overflow gives a result that
// is not finite, and callers test for that. The image distances of the core raise
// EvaluationError for a geometry without a real image; an index outside the test arrays raises
// IndexError.

#include "core/testdata/session.h"

namespace quelmora::sums {

// Step k of pumping well i runs from RateStepEnds(i, k - 1) to RateStepEnds(i, k) at
// RateStepRates(i, k). The step in force at t is the first whose end is not before t, the last
// step after every end; a well without steps has none and adds nothing.
int StepInForce(const TestData& test, int i, float t);

// Sum over wells and their steps up to the one in force at t = Times(j) of the rate change times
// lg of the time since the step began: the variable-rate superposition time.
float StepLgTimeSum(const Session& session, int j);
// The total rate in force at Times(j), from the rate steps.
float RateAtTime(const Session& session, int j);
// Sum of q(i) lg r(i) over all pumping wells divided by the sum of q(i), q(i) the rate of well i
// in force at Times(j) and r(i) its distance to observation well o; the undivided sum when the
// total is 0.
float StepRateLgDistanceAt(const Session& session, int o, int j);
// The same with the rates in force at SelectedStepTime, the time chosen in the plot dialog's
// time-step list.
float StepRateLgDistance(const Session& session, int o);
// Sum over the pumping wells of the rate of the step before each well's final step,
// RateStepRates(i, n(i) - 1): after a recovery's closing zero-rate step, the total rate at the
// stop of pumping. A well with one step adds its element 0, that is 0; one without steps adds 0.
float LastStepRateSum(const Session& session);

// A pumping well has started at t when its start time is strictly before t.
// Sum of Rates(i) lg(t - t0(i)) over the wells started at Times(j).
float RateLgTimeSum(const Session& session, int j);
// Sum of Rates(i) over the wells started at Times(j).
float RateStartedBefore(const Session& session, int j);
// Recovery, t' = Times(j) the time since pumping stopped, tp = PumpDuration: sum over every well of
// Rates(i) lg((tp - t0(i) + t') / t') (the Horner time of delayed starts).
float RateLgHornerSum(const Session& session, int j);
// Sum over every well of Rates(i) lg(d t' / (d + t')), d = tp - t0(i), divided by TotalRate when
// that is not 0 (the equivalent time of delayed starts).
float RateLgEquivTimeSum(const Session& session, int j);
// Sum over every well of Rates(i) lg r(i) to observation well o, divided by TotalRate when not 0.
float RateLgDistanceMean(const Session& session, int o);
// exp(S / Q) with S the sum of Rates(i) ln r(i) and Q the sum of Rates(i) over the wells started at
// Times(j): the equivalent distance of the started wells; S itself when Q is 0.
float EquivDistanceActive(const Session& session, int o, int j);

// One straight boundary, r' the distance to the image of a pumping well.
// Rate-weighted geometric mean of r r' over the pumping wells; the weighted ln sum when the total
// rate is 0.
float EquivDistanceImage(const Session& session, int o);
// Sum of Rates(i) lg(r'(i) / r(i)) over the pumping wells, not divided by the total.
float RateLgImageRatioSum(const Session& session, int o);

// Two parallel boundaries (strips), An and Bn the distances to the n-th image of the two image
// families, N = ReflectionCount. The forms named for one pumping well use pumping well 1.
// The products of the strips with a steady drawdown (StripImageRatio, StripLgSum, StripMixedSum,
// StripAltSum) converge only as 1 / N: each well's product is the one the count builds where the
// images it leaves out are negligible (within ImageRestTolerance of the whole sum, 2 ln of the
// product in units of the well function), and elsewhere the whole product, the square root of the
// closed form of the image series (StripCoshRatio, MixedStripCoshRatio), so that a count of some
// tens gives no point or transmissivity a tenth astray.
// Both boundaries of constant head, one pumping well: (AN / r) times, for n = 1, 3, 5 ... <= N - 1,
// (An / An+1) (Bn / Bn+1).
double StripImageRatio(const Session& session, int o);
// Rate-weighted: sum of Rates(i) lg(Pi), Pi = A1 B1 / r(i) times, for n = 2, 4 ... <= N - 1,
// (An+1 / An) (Bn+1 / Bn), divided by AN, rounded to single before lg.
double StripLgSum(const Session& session, int o);
// Both boundaries without flow, one pumping well: geometric mean of r and the 2N image distances,
// r^(1 / (2N + 1)) times (An Bn)^(1 / (2N + 1)) for n = 1..N. Where the ratio of two wells' means
// leaves out images that are not negligible (StripGeomLgRatio), the mean at observation well o
// is that at well 1 times the (2N + 1)-th root of the whole ratio of the two.
double StripGeomDistance(const Session& session, int o);
// Rate-weighted geometric mean of each pumping well's StripGeomDistance; the weighted ln sum when
// the total rate is 0.
double StripGeomDistanceRated(const Session& session, int o);
// Both boundaries without flow: the sum of lg(d(w2) / d(w1)) over pumping well p's real well and
// images, d its distances to observation wells w1 and w2. The count's own, (2N + 1) lg of the
// ratio of p's geometric means, where the images it leaves out are negligible (as for the other
// strip products), else (Whole) the whole sum from the closed form of the image series. The
// geometric mean itself has no whole value (it grows with the count), the ratio of two wells' has.
struct ServedLgRatio
{
    double Lg = 0.0;
    bool Whole = false;
};
ServedLgRatio StripGeomLgRatio(const Session& session, int p, int w1, int w2);
// Mixed boundaries (constant head, then no flow), one pumping well: (1 / r) times, for
// n = 1, 5, 9 ... <= N - 3, (An / An+2) (An+1 / An+3) (Bn+1 / Bn) (Bn+2 / Bn+3), times AN.
double StripMixedSum(const Session& session, int o);
// Rate-weighted: sum of Rates(i) lg(Mi), Mi the StripMixedSum of pumping well i rounded to single.
double StripAltSum(const Session& session, int o);

// Steady image-well products of pumping well 1 and observation well o, built in double
// precision in the order given (the order is part of the rounding); w(k) is the distance to the
// k-th image of a wedge of M = WedgeImageCount images, An, Bn the strip images, c the image
// across the third boundary of a strip closed at one end, CAn, CBn the strip images mirrored
// across it.
// Wedge of two constant-head sides: (w1 / r) times w(k+1) / w(k) for k = 2, 4 ... <= M.
double WedgeEquivDistanceA(const Session& session, int o);
// Wedge of two no-flow sides: the geometric mean of r and w1..wM.
double WedgeEquivDistanceB(const Session& session, int o);
// Wedge of a constant-head and a no-flow side: for k = 0, 4, 8 ... <= M, with w0 = r,
// w(k+2) / w(k) times w(k+3) / w(k+1).
double WedgeEquivDistanceC(const Session& session, int o);
// Strip closed by a third boundary; the letters follow the boundary types I-I-I, I-I-II,
// II-II-I, I-II-I and I-II-II.
double CrossEquivDistanceA(const Session& session, int o);
double CrossEquivDistanceB(const Session& session, int o);
double CrossEquivDistanceC(const Session& session, int o);
double CrossEquivDistanceD(const Session& session, int o);
double CrossEquivDistanceE(const Session& session, int o);
// Steady point sinks: the sum over the pumping wells of Rates(i) / sqrt(dz^2 + r^2), without
// anisotropy scaling.
double RateOverSpatialDistance(const Session& session, int o);
// Steady leaky strip ("Leaky-I-I", "Leaky-II-II", "Leaky-I-II"), B = LeakageFactor: with
// SchemeVariant 0 the image form K0(r / B) + the sum of s1 K0(An / B) + s2 K0(Bn / B) over
// n = 1..ReflectionCount; otherwise the Fourier series of the key with ReflectionCount terms
// (0 for any other key), which equals the image form once both have converged. Either is carried
// on past the count where what it leaves out is not negligible (ImageRestTolerance of the sum);
// a sum that does not end within MostReflections raises ReflectionsCut (SteadySum, or
// SteadySeries for the series, whose terms do not fall for a well straight across the strip).
double LeakyStripSum(const Session& session, int o);

// Closed forms of the strip image series, pumping well i and observation well w, x the
// separation along the boundaries, yi and yw the distances to the first boundary, W the width:
// between two constant-head boundaries (cosh X - cos D) / (cosh X - cos E), X = pi x / W,
// D = pi (yi + yw) / W, E = pi (yw - yi) / W.
double StripCoshRatio(const Session& session, int i, int w);
// Sum over the pumping wells of Rates(i) lg(StripCoshRatio(i, w) rounded to single).
double StripCoshLgSum(const Session& session, int w);
// Constant head, then no flow: (cosh X - cos D)(cosh X + cos E) / ((cosh X - cos E)(cosh X +
// cos D)) with X, D, E as above over 2W.
double MixedStripCoshRatio(const Session& session, int i, int w);
double MixedStripCoshLgSum(const Session& session, int w);

// Minimum and maximum of a value over the observation wells shown on the plot (ObsNamesShown(o)
// equal to ObsNames(o)). The search starts from 1E+30 and -1E+30 (the maximum from 0 where said),
// and a search without a shown well returns the start values. Double values are rounded to single
// first. Values that are not finite are passed over.
struct ValueRange
{
    float Min = 1e30f;
    float Max = -1e30f;
};
// Distances(1, o).
ValueRange DistanceRange(const Session& session);
// sqrt(r^2 + dz^2) to pumping well 1, without anisotropy scaling.
ValueRange SpatialDistanceRange(const Session& session);
// EquivDistance(o); the maximum starts at 0.
ValueRange EquivDistanceRange(const Session& session);
// lg(r' / r) to pumping well 1 when SchemeKey is exactly "Theis-I", lg(r r') otherwise.
ValueRange ImageRatioRange(const Session& session);
ValueRange ImageRatioSumRange(const Session& session); // of RateLgImageRatioSum
ValueRange ImageProductRange(const Session& session); // of r r' to pumping well 1
ValueRange EquivDistanceImageRange(const Session& session);
ValueRange StripRatioRange(const Session& session);
ValueRange StripLgSumRange(const Session& session);
ValueRange StripGeomDistanceRange(const Session& session);
ValueRange StripGeomDistanceRatedRange(const Session& session);
ValueRange StripMixedSumRange(const Session& session);
ValueRange StripAltSumRange(const Session& session);
// Of StepRateLgDistanceAt over the shown wells and the shown times (TimesShown(j) equal to
// Times(j)); the maximum starts at 0.
ValueRange StepRateLgDistanceRange(const Session& session);

} // namespace quelmora::sums
