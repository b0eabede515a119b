/*
 * Turns a straight line on a plot, given by its slope k and intercept b, into aquifer parameters.
 * CalcLineParams wraps the inputs in a Line, Rows picks the formulas by plot kind, and where they
 * depend on the scheme Evaluate searches a table for the row to apply. The formulas write only
 * into the Line's optionals; CalcLineParams then converts and checks them and stores the formed
 * ones in the session, so a failed call leaves the earlier parameters in place. A T divided by k
 * comes from the slope, one divided by b from the level of the line.
 */
#include "linecalc.h"

#include "app/plot/pairwells.h"
#include "app/plot/sums.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/func.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/images.h"
#include "core/solutions/plotkind.h"
#include "core/solutions/theoretical.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace quelmora::linecalc {

namespace {

using funcspec::Lg;

// The factors carry ln 10 because the formulas take decimal logarithms: Q / (4 pi T) * ln x equals
// c1 * Q / T * lg x. c2 is twice c1 and c4 four times c1, so a wrong pick shifts T by a whole
// factor of 2.
constexpr double c1 = 0.183233899719857; // ln 10 / (4 pi)
constexpr double c2 = 0.366467799439714; // ln 10 / (2 pi)
constexpr double c4 = 0.732935598879428; // ln 10 / pi
// The same constant in two precisions: G goes into products whose logarithm is taken afterwards,
// Gs into lgGs(), which is subtracted from logarithms already in float.
constexpr double G = 2.24583793426754;
constexpr float Gs = 2.245838f;
constexpr double Pi = 3.14159265358979;
constexpr double Pi2 = 6.28318530717958;
constexpr double Pi4 = 12.56637061435916;
constexpr double Ln10 = 2.302585092994046;

// Thrown by a row whose value cannot be formed (zero divisor, logarithm of a value that is not
// positive): the call changes nothing.
struct NoValue
{
};

// The logarithm of a row's formula: a value that is not positive has none.
float LgOf(double x)
{
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused together with zero and negative values.
    if (!(x > 0.0))
        throw NoValue {};
    return Lg(static_cast<float>(x));
}

// One call's inputs and the outputs it forms; nothing reaches the session until every formed
// value is finite.
struct Line
{
    Session& s;
    const TestData& d;
    int index;
    float k;
    float b;
    bool inverted;

    // An empty optional means "not formed": the session then keeps its old value for that
    // parameter. A row may therefore fill just some of them.
    std::optional<double> T, Tsum;
    std::optional<float> lgA, lgA2;
    std::optional<double> a; // stored as it is (spherical-flow rows)
    // Differs from leaving the optionals empty: it also drops whatever Rows formed before the
    // table was searched.
    bool end = false; // the call ends without any change

    // A zero slope is not caught here. The division gives an infinity or a NaN, which the finite
    // checks at the end of the call turn into "no result".
    float kb() const { return b / k; }
    float Q1() const { return d.Rates(1); }
    float Qt() const { return schema::TotalRate(s); }
    float r() const { return d.Distances(1, index); }
    float image() const { return schema::ImageDistance(s, 1, index); }
    float tj() const { return d.Times(index); }
    float teq() const
    {
        // The time that stands for t in the treatment 2 rows: with tp = 10 and t = 10 it is 100 /
        // 20 = 5. It stays below both tp and t when they are positive.
        const float tp = d.PumpDuration;
        return tp * tj() / (tp + tj());
    }
    bool single() const { return d.WellCountKind == "Single"; }
    bool multi() const { return d.WellCountKind == "Multi"; }
    bool varRate() const { return d.RateKind == "Var"; }
    bool constRate() const { return d.RateKind == "Const"; }
    int var() const { return s.Analysis.SchemeVariant; }
    int N() const { return d.ReflectionCount; }
    double B() const { return s.Params.LeakageFactor; }
    float lgGs() const { return Lg(Gs); }
    // Stores lg a; the last step of the call turns it into a.
    void SetLgA(float value) { lgA = value; }
    std::pair<int, int> Pair() const
    {
        int first = 1, second = 1;
        plot::GetDifferenceWells(d, inverted, first, second);
        return { first, second };
    }
};

// A row of a plot kind's table: the scheme it serves (empty: any), the condition beyond the
// scheme, and what it forms. The evaluator applies the first row whose scheme and condition
// hold; a row without a formula forms nothing.
struct Row
{
    std::string_view scheme;
    bool (*when)(const Line&);
    void (*apply)(Line&);
};

bool Always(const Line&) { return true; }
void Nothing(Line&) { }

void Evaluate(Line& line, std::span<const Row> rows)
{
    // The first match wins, so narrow rows must stand above the wide ones of the same scheme; a
    // row with Always hides each later row of its scheme. If no row fits, the Line stays as it
    // was, which is no error.
    const std::string& key = line.s.Analysis.SchemeKey;
    for (const Row& row : rows)
        if ((row.scheme.empty() || row.scheme == key) && row.when(line)) {
            row.apply(line);
            return;
        }
}

// ---- "s - lg(t)" --------------------------------------------------------------------------

template <double (*Value)(const Session&, int)> void ImageLgRow(Line& l)
{
    // Steady level: b is the drawdown the line settles at and the slope is not used. With Q = 100,
    // b = 2 and a Value of 10, T = 0.36647 * 100 / 2 * lg 10 = 18.3.
    l.T = c2 * l.Q1() / l.b * LgOf(Value(l.s, l.index));
}

void LineRow(Line& l, double term)
{
    // T is proportional to term, so a caller can pass the term of one well or the difference of
    // two. The result is rounded to float before it goes into the double T.
    const double f = l.Q1() / (Pi4 * l.b * l.d.PumpScreenLength(1));
    l.T = static_cast<float>(f * term);
}

// Guards the rows that divide by B(). With a B that is zero, negative or NaN the search goes on to
// the EndCall row of the same scheme, and the call changes nothing.
bool PositiveB(const Line& l) { return l.B() > 0.0; }
void EndCall(Line& l) { l.end = true; }

// Rows for schemes whose drawdown keeps rising use the slope and also give lg a; rows for schemes
// that level off use b and give T alone. For each Leaky scheme guarded by PositiveB, the guarded
// row must come before its EndCall row.
const Row TimeRows[] = {
    { "Theis", [](const Line& l) { return l.single(); },
        [](Line& l) {
            // With Q = 100 and k = 0.5, T = 0.18323 * 100 / 0.5 = 36.6. With b = 0.5 and r = 10 as
            // well, lg a = 1 + 2 - 0.351 = 2.649, so a is about 445.
            l.T = c1 * l.Q1() / l.k;
            l.SetLgA(l.kb() + 2.0f * LgOf(l.r()) - l.lgGs());
        } },
    { "Theis", [](const Line& l) { return l.multi(); },
        [](Line& l) {
            l.T = c1 * l.Qt() / l.k;
            l.SetLgA(l.kb() + 2.0f * LgOf(schema::EquivDistance(l.s, l.index)) - l.lgGs());
        } },
    { "Theis-II", [](const Line& l) { return l.constRate() && l.multi() && l.d.Treatment == 0; },
        [](Line& l) {
            // The well and its image both add to the slope, hence c2 in place of c1. The logarithm
            // is not doubled, because the product of the two distances takes the place of r
            // squared.
            l.T = c2 * l.Qt() / l.k;
            l.SetLgA(l.kb() + LgOf(sums::EquivDistanceImage(l.s, l.index) / G));
        } },
    { "Theis-II", Always,
        [](Line& l) {
            l.T = c2 * l.Q1() / l.k;
            l.SetLgA(l.kb() + LgOf(l.image() * l.r() / G));
        } },
    { "Theis-I", [](const Line& l) { return l.single(); },
        [](Line& l) { l.T = c2 * l.Q1() / l.b * LgOf(l.image() / l.r()); } },
    { "Theis-I", Always,
        [](Line& l) { l.T = c2 / l.b * sums::RateLgImageRatioSum(l.s, l.index); } },
    { "Theis-I-I", [](const Line& l) { return l.single() && l.var() == 0; },
        ImageLgRow<sums::StripImageRatio> },
    { "Theis-I-I", [](const Line& l) { return l.single(); },
        [](Line& l) { l.T = c1 * l.Q1() / l.b * LgOf(sums::StripCoshRatio(l.s, 1, l.index)); } },
    { "Theis-I-I", [](const Line& l) { return l.var() == 0; },
        [](Line& l) { l.T = c2 / l.b * sums::StripLgSum(l.s, l.index); } },
    { "Theis-I-I", Always, [](Line& l) { l.T = c1 / l.b * sums::StripCoshLgSum(l.s, l.index); } },
    { "Theis-I-II", [](const Line& l) { return l.single() && l.var() == 0; },
        ImageLgRow<sums::StripMixedSum> },
    { "Theis-I-II", [](const Line& l) { return l.single(); },
        [](Line& l) {
            l.T = c1 * l.Q1() / l.b * LgOf(sums::MixedStripCoshRatio(l.s, 1, l.index));
        } },
    { "Theis-I-II", [](const Line& l) { return l.var() == 0; },
        [](Line& l) { l.T = c2 / l.b * sums::StripAltSum(l.s, l.index); } },
    { "Theis-I-II", Always,
        [](Line& l) { l.T = c1 / l.b * sums::MixedStripCoshLgSum(l.s, l.index); } },
    { "Theis-I^I", Always, ImageLgRow<sums::WedgeEquivDistanceA> },
    { "Theis-II^II", Always,
        [](Line& l) {
            // The added 1 is the pumping well itself. With a count of 3 the slope is that of four
            // equal wells, so T = 4 * c1 * Q / k.
            const int images = schema::WedgeImageCount(l.s) + 1;
            l.T = images * c1 * l.Q1() / l.k;
            l.SetLgA(l.kb() + 2.0f * LgOf(sums::WedgeEquivDistanceB(l.s, l.index)) - l.lgGs());
        } },
    { "Theis-I^II", Always, ImageLgRow<sums::WedgeEquivDistanceC> },
    { "Theis-I-I-I", Always, ImageLgRow<sums::CrossEquivDistanceA> },
    { "Theis-I-I-II", Always, ImageLgRow<sums::CrossEquivDistanceB> },
    { "Theis-II-II-I", Always, ImageLgRow<sums::CrossEquivDistanceC> },
    { "Theis-I-II-I", Always, ImageLgRow<sums::CrossEquivDistanceD> },
    { "Theis-I-II-II", Always, ImageLgRow<sums::CrossEquivDistanceE> },
    { "Point", [](const Line& l) { return l.single(); },
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b * schema::SpatialDistance(l.s, 1, l.index)); } },
    { "Point", Always,
        [](Line& l) { l.T = sums::RateOverSpatialDistance(l.s, l.index) / (Pi4 * l.b); } },
    { "Point-I", Always,
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b) * schema::PointImageSum(l.s, 1, l.index); } },
    { "Point-II", Always,
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b) * schema::PointImageSum(l.s, 1, l.index); } },
    { "Point-I-I", Always,
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b) * schema::PointLayerImageSum(l.s, 1, l.index); } },
    { "Point-II-II", Always,
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b) * schema::PointLayerImageSum(l.s, 1, l.index); } },
    { "Point-I-II", Always,
        [](Line& l) { l.T = l.Q1() / (Pi4 * l.b) * schema::PointLayerImageSum(l.s, 1, l.index); } },
    { "Line", Always,
        [](Line& l) {
            LineRow(l, func::ScreenLogTerm(l.s, l.r(), l.d.VerticalOffsets(1, l.index)));
        } },
    { "Line-I", Always,
        [](Line& l) {
            LineRow(l, func::PartialPenetrationTerm(l.s, l.index, l.d.VerticalOffsets(1, l.index)));
        } },
    { "Line-II", Always,
        [](Line& l) {
            LineRow(l, func::PartialPenetrationTerm(l.s, l.index, l.d.VerticalOffsets(1, l.index)));
        } },
    { "Leaky", PositiveB,
        [](Line& l) {
            // The steady drawdown is Q / (2 pi T) * K0(r / B), solved here for T with b as the
            // drawdown. K0 comes from a natural-logarithm solution, so no ln 10 factor appears.
            l.T = l.Q1() / (Pi2 * l.b) * funcspec::BesselK0(static_cast<float>(l.r() / l.B()));
        } },
    { "Leaky-I", PositiveB,
        [](Line& l) {
            // The image term is subtracted here and added in the "Leaky-II" row; that sign is the
            // whole difference between the two.
            l.T = l.Q1() / (Pi2 * l.b)
                * (funcspec::BesselK0(static_cast<float>(l.r() / l.B()))
                    - funcspec::BesselK0(static_cast<float>(l.image() / l.B())));
        } },
    { "Leaky-II", PositiveB,
        [](Line& l) {
            l.T = l.Q1() / (Pi2 * l.b)
                * (funcspec::BesselK0(static_cast<float>(l.r() / l.B()))
                    + funcspec::BesselK0(static_cast<float>(l.image() / l.B())));
        } },
    { "Leaky", Always, EndCall },
    { "Leaky-I", Always, EndCall },
    { "Leaky-II", Always, EndCall },
    { "Leaky-I-I", Always,
        [](Line& l) { l.T = l.Q1() / (Pi2 * l.b) * sums::LeakyStripSum(l.s, l.index); } },
    { "Leaky-II-II", Always,
        [](Line& l) { l.T = l.Q1() / (Pi2 * l.b) * sums::LeakyStripSum(l.s, l.index); } },
    { "Leaky-I-II", Always,
        [](Line& l) { l.T = l.Q1() / (Pi2 * l.b) * sums::LeakyStripSum(l.s, l.index); } },
    { "LeakyUnconst", Always, [](Line& l) { l.Tsum = c1 * l.Q1() / l.k; } },
    { "HeteroLine", Always,
        [](Line& l) {
            l.Tsum = c1 * l.Q1() / l.k;
            // For the other variants Diffusivity2 keeps its earlier value and just the sum of
            // transmissivities is formed.
            if (l.var() == 1 || l.var() == 3)
                l.lgA2 = l.kb() + 2.0f * LgOf(l.r()) - l.lgGs();
        } },
    { "River", Always,
        [](Line& l) {
            l.T = c2 * l.Q1() / l.b * LgOf(func::RiverImageDistance(l.s, 1, l.index) / l.r());
        } },
};

// ---- "s - lg(t')" -------------------------------------------------------------------------

bool Treat(const Line& l, int t) { return l.d.Treatment == t; }

const Row RecoveryRows[] = {
    { "Theis", [](const Line& l) { return l.single() && Treat(l, 1); },
        [](Line& l) {
            l.T = c1 * l.Q1() / l.k;
            // Here Tsum holds 10^(b / k), not a sum of transmissivities: b / k = 0.3 gives about
            // 2. The limit keeps the power within the range of float; from 37 up TransmissivitySum
            // keeps its old value while T and a are still formed.
            if (l.kb() < 37.0f)
                l.Tsum = std::pow(10.0, l.kb());
            // With treatment 1 lg a cannot come from the intercept, so it is found from the
            // drawdown at the end of pumping, e = k * lg(G * a * tp / r^2). With e / k = 3, r = 10
            // and tp = 10 this gives 3 + 2 - 0.351 - 1 = 3.649.
            const float e = l.d.EndDrawdowns(l.index);
            l.SetLgA(e / l.k + 2.0f * LgOf(l.r()) - l.lgGs() - LgOf(l.d.PumpDuration));
        } },
    { "Theis", [](const Line& l) { return l.single() && Treat(l, 2); },
        [](Line& l) {
            l.T = c1 * l.Q1() / l.k;
            l.SetLgA(l.kb() + 2.0f * LgOf(l.r()) - l.lgGs());
        } },
    { "Theis", [](const Line& l) { return l.single(); }, Nothing },
    { "Theis", [](const Line& l) { return l.multi() && !l.d.RateDelay && Treat(l, 2); },
        [](Line& l) {
            l.T = c1 * l.Qt() / l.k;
            l.SetLgA(l.kb() + 2.0f * LgOf(schema::EquivDistance(l.s, l.index)) - l.lgGs());
        } },
    { "Theis", [](const Line& l) { return l.multi() && !l.d.RateDelay; },
        [](Line& l) { l.T = c1 * l.Qt() / l.k; } },
    // Delayed starts: the abscissa already carries the rates, hence no rate factor.
    { "Theis", [](const Line& l) { return l.multi() && Treat(l, 1); },
        [](Line& l) { l.T = 0.183 / l.k; } },
    { "Theis", [](const Line& l) { return l.multi() && Treat(l, 2); },
        [](Line& l) {
            l.T = c1 * l.Qt() / l.k;
            // The mean is used as a logarithm already, so LgOf must not be applied to it again.
            l.SetLgA(l.kb() + 2.0f * sums::RateLgDistanceMean(l.s, l.index) - l.lgGs());
        } },
    { "Theis-II", [](const Line& l) { return Treat(l, 1); },
        [](Line& l) { l.T = c2 * l.Q1() / l.k; } },
    { "Theis-II", [](const Line& l) { return Treat(l, 2); },
        [](Line& l) {
            l.T = c2 * l.Q1() / l.k;
            l.SetLgA(l.kb() + LgOf(l.image() * l.r()) - l.lgGs());
        } },
    { "Theis-I-I", Always, [](Line& l) { l.T = c1 * l.Q1() / l.k; } },
    { "Theis-I-II", Always, [](Line& l) { l.T = c1 * l.Q1() / l.k; } },
};

// ---- "(s / Q) - lg(t')" --------------------------------------------------------------------

int StepTimeIndex(const TestData& d)
{
    // Gives the number of times before the selected one: for times 1, 2, 5 and a selected 5 it
    // returns 2, and 0 if the first is selected. The comparison is exact, so the selected time has
    // to be the very value held in the table; otherwise the full count is returned.
    for (int i = 1; i <= d.TimeCount; ++i)
        if (d.Times(i) == d.SelectedStepTime)
            return i - 1;
    return d.TimeCount;
}

// T has been set by Rows before this table is searched, so these rows add lg a alone. With a
// constant rate and no delayed starts no row fits, and Diffusivity keeps its earlier value.
const Row PerRateRecoveryRows[] = {
    { "", [](const Line& l) { return l.constRate() && l.multi() && l.d.RateDelay; },
        [](Line& l) {
            const float re = sums::EquivDistanceActive(l.s, l.index, StepTimeIndex(l.d));
            l.SetLgA(l.kb() + 2.0f * LgOf(re) - l.lgGs());
        } },
    { "", [](const Line& l) { return l.varRate() && l.single(); },
        [](Line& l) { l.SetLgA(l.kb() + 2.0f * LgOf(l.r()) - l.lgGs()); } },
    { "", [](const Line& l) { return l.varRate() && l.multi(); },
        [](Line& l) {
            l.SetLgA(l.kb() + 2.0f * sums::StepRateLgDistance(l.s, l.index) - l.lgGs());
        } },
};

// ---- "s - lg(r)" and the other distance plots (index j) -----------------------------------

const Row DistanceRows[] = {
    { "Theis", [](const Line& l) { return Treat(l, 2); },
        [](Line& l) { l.SetLgA(2.0f * l.kb() - LgOf(G * l.teq())); } },
    { "Theis", Always,
        [](Line& l) {
            // Drawdown changes with lg r twice as fast as with lg t, hence c2 here and the doubled
            // b / k in lg a. k is used with the sign it was passed with: for a positive rate, T is
            // positive only if k is.
            l.T = c2 * l.Q1() / l.k;
            l.SetLgA(2.0f * l.kb() - LgOf(G * l.tj()));
        } },
    { "HeteroLine", Always,
        [](Line& l) {
            l.Tsum = c2 * l.Q1() / l.k;
            l.lgA2 = 2.0f * l.kb() - LgOf(G * l.tj());
        } },
};

// With several wells no rate enters, so T holds only if the plotted values already carry the
// rates.
void StripSingleOrQ(Line& l, bool single) { l.T = single ? c2 * l.Q1() / l.k : c2 / l.k; }

const Row ImageDistanceRows[] = {
    { "Theis", [](const Line& l) { return !l.d.RateDelay; },
        [](Line& l) {
            l.T = c2 * l.Qt() / l.k;
            // Treatments 0 and 4 use the measured time and 2 the reduced one from teq(); for any
            // other treatment the row gives T and leaves a alone.
            if (Treat(l, 0) || Treat(l, 4))
                l.SetLgA(2.0f * l.kb() - LgOf(G * l.tj()));
            else if (Treat(l, 2))
                l.SetLgA(2.0f * l.kb() - LgOf(G * l.teq()));
        } },
    { "Theis", [](const Line& l) { return l.multi() && Treat(l, 2); },
        [](Line& l) {
            l.T = c2 * l.Qt() / l.k;
            // The sum stands where the row above has lg t, so it is subtracted as it is, and the
            // constant is taken off separately through lgGs().
            l.SetLgA(2.0f * l.kb() - l.lgGs() - sums::RateLgEquivTimeSum(l.s, l.index));
        } },
    { "Theis", Always, Nothing },
    { "Theis-I", Always, [](Line& l) { StripSingleOrQ(l, l.single()); } },
    { "Theis-II", Always,
        [](Line& l) {
            l.T = (l.single() ? c2 * l.Q1() : c2 * l.Qt()) / l.k;
            // Both branches are the same formula with a different time. b / k is taken once here,
            // not twice as in the "Theis" rows of this table.
            if (Treat(l, 0) || Treat(l, 3) || Treat(l, 4))
                l.SetLgA(l.kb() - LgOf(l.tj()) - l.lgGs());
            else if (Treat(l, 2))
                l.SetLgA(l.kb() - LgOf(G * l.teq()));
        } },
    { "Theis-I-I", Always, [](Line& l) { StripSingleOrQ(l, l.single()); } },
    { "Theis-I-II", Always, [](Line& l) { StripSingleOrQ(l, l.single()); } },
    { "Theis-II-II", Always,
        [](Line& l) {
            // 4N + 2 in 32 bits: ReflectionCount may be as large as 9999.
            const int32_t images = 4 * static_cast<int32_t>(l.N()) + 2;
            // 4N + 2 is twice 2N + 1: the doubling belongs to the lg r axis, as c2 is to c1. With
            // N = 2, T = 10 * c1 * Q / k.
            l.T = images * c1 * (l.single() ? l.Q1() : l.Qt()) / l.k;
        } },
};

// ---- difference plots (wells of the pair) -------------------------------------------------

template <double (*Value)(const Session&, int)> void PairLgRow(Line& l)
{
    const auto [w1, w2] = l.Pair();
    // A difference of two logarithms is the logarithm of the ratio, with the first well on top. If
    // the second value is zero the ratio is not finite, and the final checks refuse the call.
    l.T = c2 * l.Q1() / l.b * LgOf(Value(l.s, w1) / Value(l.s, w2));
}

double Image(const Line& l, int w) { return schema::ImageDistance(l.s, 1, w); }
double Dist(const Line& l, int w) { return l.d.Distances(1, w); }

const Row DifferenceRows[] = {
    { "Theis", [](const Line& l) { return l.constRate() && l.multi(); },
        [](Line& l) {
            // The second well is on top because drawdown falls with distance. With distances 10
            // and 100, Q = 100 and b = 1, T = 0.36647 * 100 * lg 10 = 36.6; swapping the wells
            // would turn the sign of T.
            const auto [w1, w2] = l.Pair();
            l.T = c2 * l.Qt() / l.b
                * LgOf(static_cast<double>(schema::EquivDistance(l.s, w2))
                    / schema::EquivDistance(l.s, w1));
        } },
    { "Theis", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c2 * l.Q1() / l.b * LgOf(Dist(l, w2) / Dist(l, w1));
        } },
    { "Theis-I", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // The image works against the well, so its distances stand the other way up: the first
            // well's image on top, the second's below.
            l.T = c2 * l.Q1() / l.b
                * LgOf((Image(l, w1) * Dist(l, w2)) / (Image(l, w2) * Dist(l, w1)));
        } },
    { "Theis-I", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c2 / l.b
                * (sums::RateLgImageRatioSum(l.s, w1) - sums::RateLgImageRatioSum(l.s, w2));
        } },
    { "Theis-II", [](const Line& l) { return l.multi(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c2 * l.Qt() / l.b
                * LgOf(static_cast<double>(sums::EquivDistanceImage(l.s, w2))
                    / sums::EquivDistanceImage(l.s, w1));
        } },
    { "Theis-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // The image adds to the well here, so both of its distances stand the same way up as
            // the direct ones.
            l.T = c2 * l.Q1() / l.b
                * LgOf((Image(l, w2) * Dist(l, w2)) / (Image(l, w1) * Dist(l, w1)));
        } },
    { "Theis-I-I", [](const Line& l) { return l.single() && l.var() == 0; },
        PairLgRow<sums::StripImageRatio> },
    { "Theis-I-I", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c1 * l.Q1() / l.b
                * LgOf(sums::StripCoshRatio(l.s, 1, w1) / sums::StripCoshRatio(l.s, 1, w2));
        } },
    { "Theis-I-I", [](const Line& l) { return l.var() == 0; },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c2 / l.b * (sums::StripLgSum(l.s, w1) - sums::StripLgSum(l.s, w2));
        } },
    { "Theis-I-I", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c1 / l.b * (sums::StripCoshLgSum(l.s, w1) - sums::StripCoshLgSum(l.s, w2));
        } },
    { "Theis-II-II", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // When Whole is set, Lg takes the place of the whole sum over images and needs just
            // the factor 2. Multiplying it by 4N + 2 as well would count the images again.
            if (const sums::ServedLgRatio sum = sums::StripGeomLgRatio(l.s, 1, w1, w2); sum.Whole) {
                l.T = 2.0 * c1 * l.Q1() / l.b * sum.Lg;
                return;
            }
            const int32_t images = 4 * static_cast<int32_t>(l.N()) + 2;
            l.T = images * c1 * l.Q1() / l.b
                * LgOf(sums::StripGeomDistance(l.s, w2) / sums::StripGeomDistance(l.s, w1));
        } },
    { "Theis-II-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // Where the count leaves out images that are not negligible for one pumping well,
            // every well's sum is taken as served, each weighted by its rate.
            double sum = 0.0;
            // One well with Whole set is enough to switch the entire result to the summed form;
            // the two forms are not mixed within one T.
            bool whole = false;
            for (int i = 1; i <= l.d.PumpCount; ++i) {
                const sums::ServedLgRatio well = sums::StripGeomLgRatio(l.s, i, w1, w2);
                sum += static_cast<double>(l.d.Rates(i)) * well.Lg;
                whole = whole || well.Whole;
            }
            if (whole) {
                // The rates are already inside the sum as weights, so Qt() must not appear here,
                // unlike in the form below.
                l.T = 2.0 * c1 / l.b * sum;
                return;
            }
            const int32_t images = 4 * static_cast<int32_t>(l.N()) + 2;
            l.T = images * c1 * l.Qt() / l.b
                * LgOf(
                    sums::StripGeomDistanceRated(l.s, w2) / sums::StripGeomDistanceRated(l.s, w1));
        } },
    { "Theis-I-II", [](const Line& l) { return l.single() && l.var() == 0; },
        PairLgRow<sums::StripMixedSum> },
    { "Theis-I-II", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c1 * l.Q1() / l.b
                * LgOf(
                    sums::MixedStripCoshRatio(l.s, 1, w1) / sums::MixedStripCoshRatio(l.s, 1, w2));
        } },
    { "Theis-I-II", [](const Line& l) { return l.var() == 0; },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c2 / l.b * (sums::StripAltSum(l.s, w1) - sums::StripAltSum(l.s, w2));
        } },
    { "Theis-I-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = c1 / l.b
                * (sums::MixedStripCoshLgSum(l.s, w1) - sums::MixedStripCoshLgSum(l.s, w2));
        } },
    { "Theis-I^I", Always, PairLgRow<sums::WedgeEquivDistanceA> },
    { "Theis-II^II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // Twice the number of wells, since the logarithm below holds plain distances and not
            // their squares. With a count of 3 the factor is 8.
            const int32_t images = 2 * (static_cast<int32_t>(schema::WedgeImageCount(l.s)) + 1);
            l.T = images * c1 * l.Q1() / l.b
                * LgOf(sums::WedgeEquivDistanceB(l.s, w2) / sums::WedgeEquivDistanceB(l.s, w1));
        } },
    { "Theis-I^II", Always, PairLgRow<sums::WedgeEquivDistanceC> },
    { "Theis-I-I-I", Always, PairLgRow<sums::CrossEquivDistanceA> },
    { "Theis-I-I-II", Always, PairLgRow<sums::CrossEquivDistanceB> },
    { "Theis-II-II-I", Always, PairLgRow<sums::CrossEquivDistanceC> },
    { "Theis-I-II-I", Always, PairLgRow<sums::CrossEquivDistanceD> },
    { "Theis-I-II-II", Always, PairLgRow<sums::CrossEquivDistanceE> },
    { "Point", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // Steady spherical flow goes with 1 / distance, so no logarithm is taken. With
            // distances 10 and 20, Q = 100 and b = 1, T = 100 / 12.566 * 0.05 = 0.40.
            l.T = l.Q1() / (Pi4 * l.b)
                * (1.0 / schema::SpatialDistance(l.s, 1, w1)
                    - 1.0 / schema::SpatialDistance(l.s, 1, w2));
        } },
    { "Point", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = 1.0 / (Pi4 * l.b)
                * (sums::RateOverSpatialDistance(l.s, w1) - sums::RateOverSpatialDistance(l.s, w2));
        } },
    { "Point-I", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // The image sums stand where 1 / distance stands in the "Point" row, so they are
            // subtracted directly and not inverted.
            l.T = l.Q1() / (Pi4 * l.b)
                * (schema::PointImageSum(l.s, 1, w1) - schema::PointImageSum(l.s, 1, w2));
        } },
    { "Point-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = l.Q1() / (Pi4 * l.b)
                * (schema::PointImageSum(l.s, 1, w1) - schema::PointImageSum(l.s, 1, w2));
        } },
    { "Point-I-I", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = l.Q1() / (Pi4 * l.b)
                * (schema::PointLayerImageSum(l.s, 1, w1) - schema::PointLayerImageSum(l.s, 1, w2));
        } },
    { "Point-II-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = l.Q1() / (Pi4 * l.b)
                * (schema::PointLayerImageSum(l.s, 1, w1) - schema::PointLayerImageSum(l.s, 1, w2));
        } },
    { "Point-I-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            l.T = l.Q1() / (Pi4 * l.b)
                * (schema::PointLayerImageSum(l.s, 1, w1) - schema::PointLayerImageSum(l.s, 1, w2));
        } },
    { "Line", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // The term is linear in LineRow, so one call with the difference serves both wells.
            // The first well's term comes first, to match the sign of b.
            LineRow(l,
                func::ScreenLogTerm(l.s, Dist(l, w1), l.d.VerticalOffsets(1, w1))
                    - func::ScreenLogTerm(l.s, Dist(l, w2), l.d.VerticalOffsets(1, w2)));
        } },
    { "Line-I", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            LineRow(l,
                func::PartialPenetrationTerm(l.s, w1, l.d.VerticalOffsets(1, w1))
                    - func::PartialPenetrationTerm(l.s, w2, l.d.VerticalOffsets(1, w2)));
        } },
    { "Line-II", Always,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            LineRow(l,
                func::PartialPenetrationTerm(l.s, w1, l.d.VerticalOffsets(1, w1))
                    - func::PartialPenetrationTerm(l.s, w2, l.d.VerticalOffsets(1, w2)));
        } },
    { "Leaky", PositiveB,
        [](Line& l) {
            const auto [w1, w2] = l.Pair();
            // K0 falls as its argument grows, so a nearer first well gives a positive difference
            // and, with positive Q and b, a positive T.
            l.T = l.Q1() / (Pi2 * l.b)
                * (funcspec::BesselK0(Dist(l, w1) / l.B())
                    - funcspec::BesselK0(Dist(l, w2) / l.B()));
        } },
    { "Leaky", Always, EndCall },
};

// ---- spherical flow -----------------------------------------------------------------------

const Row InverseRootTimeRows[] = {
    { "Point", [](const Line& l) { return l.single(); },
        [](Line& l) {
            const double rho = schema::SpatialDistance(l.s, 1, l.index);
            const double bk = l.kb();
            l.T = l.Q1() / (Pi4 * l.b * rho);
            // From s = Q / (4 pi T rho) * (1 - rho / sqrt(pi a t)): |b / k| = sqrt(pi a) / rho.
            // The square makes the sign of the slope irrelevant. With rho = 10 and b / k = 2, a =
            // 100 * 4 / pi = 127.
            l.a = rho * rho * (bk * bk) / Pi;
        } },
    { "Point", Always,
        [](Line& l) {
            const double S = sums::RateOverSpatialDistance(l.s, l.index);
            const double bk = l.kb();
            // A mean distance weighted by the rates, used in place of rho. Two wells of rate 100
            // at 10 and 20 give S = 15 and q = 200 / 15 = 13.3; for one well q is its own
            // distance.
            const double q = l.Qt() / S;
            l.T = S / (Pi4 * l.b);
            l.a = bk * bk * (q * q) / Pi;
        } },
    { "Point-II", Always,
        [](Line& l) {
            const double P = schema::PointImageSum(l.s, 1, l.index);
            const double bk = l.kb();
            l.T = l.Q1() / (Pi4 * l.b) * P;
            // The well and its image both add a time term, so 2 / P plays the part of rho above,
            // and its square brings in the 4.
            l.a = 4.0 * (bk * bk) / (Pi * P * P);
        } },
};

// ---- slug test ----------------------------------------------------------------------------

void SlugRow(Line& l)
{
    const TestData& d = l.d;
    double rw = d.WellRadii(1);
    // A well radius of zero means that none was entered as far as this formula goes; the first
    // distance is then used. If that is zero too, the rows dividing by rw give no finite value and
    // the call stores nothing.
    if (rw == 0.0)
        rw = d.Distances(1, 1);
    // The choice is read through the test folder on each call, so the formula follows what that
    // read returns and not a value kept in the Line.
    const SlugLineChoice choice = ReadSlugLine(l.s.Folders.TestFolder);
    const double m = choice.Factor;
    const double L = d.PumpScreenLength(1);
    const double rc = l.s.Params.CasingRadius;
    const double k = l.k;
    switch (choice.Index) {
    case 0:
        // Ln10 turns the slope of the decimal logarithm into a natural rate per time. rc * rc * k
        // / L has the dimension of length per time, so what goes into T here is a conductivity,
        // not a transmissivity.
        l.T = Ln10 * k * rc * rc * func::BouwerRiceFactor(l.s) / (2.0 * L);
        break;
    case 1:
    case 3: {
        double x = L / (m * rw);
        if (choice.Index == 3)
            x /= 2.0;
        // The second form is asinh(x); above 4 it is replaced by its limit ln(2x). At x = 4 the
        // two are 2.095 and 2.079, so F makes a small step there. With L = 10, m = 1 and rw = 0.1,
        // x is 100 and F is 5.30.
        const double F = x > 4.0 ? std::log(2.0 * x) : std::log(x + std::sqrt(x * x + 1.0));
        l.T = Ln10 * rc * rc * k * F / (2.0 * L);
        break;
    }
    case 2:
        l.T = Ln10 * Pi * rc * rc * k / (4.0 * m * rw);
        break;
    case 4:
        l.T = 2.0 * Pi * Ln10 * rc * rc * k / (11.0 * m * rw);
        break;
    default:
        break;
    }
}

// ---- the rows of every plot kind ----------------------------------------------------------

void Rows(Line& l)
{
    const Session& s = l.s;
    const TestData& d = l.d;
    const std::string& key = s.Analysis.SchemeKey;
    const float kb = l.kb();
    // A kind with the same formula for each scheme is worked out in place; the others go to a
    // table. Kinds that reach the default form nothing, and the call returns without a change or a
    // message.
    switch (KindOf(s.Analysis.PlotName).Kind) {
    case PlotKind::S1MinusS2_LgT:
        Evaluate(l, DifferenceRows);
        break;
    case PlotKind::S0MinusS_LgTe:
        l.T = c1 * l.Q1() / l.k;
        l.SetLgA(kb + 2.0f * LgOf(l.r()) - l.lgGs());
        break;
    case PlotKind::S_LgT:
        Evaluate(l, TimeRows);
        break;
    case PlotKind::S_LgTRecovery:
        Evaluate(l, RecoveryRows);
        break;
    case PlotKind::SQ_LgTRate:
        // T is formed ahead of the table because it holds even when no row fits. The ordinate is
        // already divided by the rate, hence c1 / k without Q.
        l.T = c1 / l.k;
        Evaluate(l, PerRateRecoveryRows);
        break;
    case PlotKind::S_LgTr2:
        if (key == "HeteroLine") {
            l.Tsum = c1 * l.Q1() / l.k;
            l.lgA2 = kb - l.lgGs();
        } else {
            // The distance is part of the abscissa t / r^2, so no lg r is added: b / k = 3 gives a
            // = 1000 / 2.2458 = 445.
            l.T = c1 * l.Q1() / l.k;
            l.SetLgA(kb - l.lgGs());
        }
        break;
    case PlotKind::S_LgTer2:
        l.T = c1 * l.Q1() / l.k;
        l.SetLgA(kb - l.lgGs());
        break;
    case PlotKind::S_LgTre2:
        l.T = c1 * l.Qt() / l.k;
        l.SetLgA(kb - l.lgGs());
        break;
    case PlotKind::SQ_LgTRater2:
    case PlotKind::SQ_LgTRatere2:
        l.T = c1 / l.k;
        l.SetLgA(kb - l.lgGs());
        break;
    case PlotKind::S_LgTere2:
        // With delayed starts and any other combination nothing is formed, and both parameters
        // keep their earlier values.
        if (!d.RateDelay || (l.multi() && Treat(l, 2))) {
            l.T = c1 * l.Qt() / l.k;
            l.SetLgA(kb - l.lgGs());
        }
        break;
    case PlotKind::S_LgTrImage:
        l.T = c2 * (l.single() ? l.Q1() : l.Qt()) / l.k;
        l.SetLgA(kb - l.lgGs());
        break;
    case PlotKind::S_LgTeImage:
    case PlotKind::Sc_LgTr2:
    case PlotKind::Sc_LgTer2:
        l.T = c2 * l.Q1() / l.k;
        l.SetLgA(kb - l.lgGs());
        break;
    case PlotKind::S_LgR:
        Evaluate(l, DistanceRows);
        break;
    case PlotKind::SQ_LgR: {
        l.T = c2 / l.k;
        const float L = sums::StepLgTimeSum(s, l.index);
        const float Qj = sums::RateAtTime(s, l.index);
        // L / Qj stands for lg t, averaged over the rates. With a zero rate at this time there is
        // no such mean: a is left alone and T is still stored.
        if (Qj != 0.0f)
            l.SetLgA(2.0f * kb - L / Qj - l.lgGs());
        break;
    }
    case PlotKind::S_LgRImage:
        Evaluate(l, ImageDistanceRows);
        break;
    case PlotKind::SQ_LgRe: {
        l.T = c2 / l.k;
        float L = 0.0f, Qj = 0.0f;
        if (l.constRate()) {
            // The break leaves the whole case, not just this branch, so T alone is kept for a
            // constant rate without delayed starts.
            if (!d.RateDelay)
                break;
            L = sums::RateLgTimeSum(s, l.index);
            Qj = sums::RateStartedBefore(s, l.index);
        } else {
            L = sums::StepLgTimeSum(s, l.index);
            Qj = sums::RateAtTime(s, l.index);
        }
        if (Qj != 0.0f)
            l.SetLgA(2.0f * kb - L / Qj - l.lgGs());
        break;
    }
    case PlotKind::S_InvSqrtT:
        Evaluate(l, InverseRootTimeRows);
        break;
    case PlotKind::S_InvD: {
        // The ratio is k / b here, not b / k: against 1 / d the slope is Q / (4 pi T) and the
        // intercept carries the time term, so |k / b| = sqrt(pi a t).
        const double kbi = static_cast<double>(l.k) / l.b;
        l.T = l.Q1() / (Pi4 * l.k);
        l.a = kbi * kbi / (Pi * l.tj());
        break;
    }
    case PlotKind::DS_DOverSqrtT: {
        // The distance is in both axes, so neither T nor a needs rho: |b / k| = sqrt(pi a). A b /
        // k of 2 gives a = 4 / pi = 1.27.
        const double bk = kb;
        l.T = l.Q1() / (Pi4 * l.b);
        l.a = bk * bk / Pi;
        break;
    }
    case PlotKind::Sc_LgT:
        // The Sc kinds take twice the factor of the matching s kinds: c2 where those have c1, and
        // c4 where they have c2. The formula for lg a stays the same.
        l.T = c2 * l.Q1() / l.k;
        l.SetLgA(kb + 2.0f * LgOf(l.r()) - l.lgGs());
        break;
    case PlotKind::Sc_LgR:
        l.T = c4 * l.Q1() / l.k;
        l.SetLgA(2.0f * kb - LgOf(G * l.tj()));
        break;
    case PlotKind::Sc_LgTRecovery:
        // Treatment 1 gives T alone, 2 gives T and a, and any other treatment forms nothing.
        if (Treat(l, 1)) {
            l.T = c2 * l.Q1() / l.k;
        } else if (Treat(l, 2)) {
            l.T = c2 * l.Q1() / l.k;
            l.SetLgA(kb + 2.0f * LgOf(l.r()) - l.lgGs());
        }
        break;
    case PlotKind::Sc1MinusSc2_LgT: {
        const auto [w1, w2] = l.Pair();
        l.T = c4 * l.Q1() / l.b * LgOf(Dist(l, w2) / Dist(l, w1));
        break;
    }
    case PlotKind::LgS0OverS_T:
        SlugRow(l);
        break;
    case PlotKind::S_LgTMinusT0:
        // Because of the minus, T is positive when the slope and the last step's rate sum have
        // opposite signs.
        l.T = -c1 * sums::LastStepRateSum(s) / l.k;
        break;
    default:
        break;
    }
}

// A value that was not formed passes, so one missing parameter does not block the others.
bool Finite(const std::optional<float>& v) { return !v || std::isfinite(*v); }

// 10^lg, or 0 above 37 (37 itself still converts).
float FromLg(float lg) { return lg > 37.0f ? 0.0f : static_cast<float>(std::pow(10.0, lg)); }

// A line refused for a sum the number of reflections cuts names where the sum is cut: the well
// on a time plot, the time on a distance plot.
LineRefusal CutRefusal(const Session& session, int index, const schema::ReflectionsCut& cut)
{
    // The index counts from 1. One outside the table is shown as a bare number, so that building
    // the message cannot itself read past the table. The refusal holds the same text in English
    // and in Russian.
    const TestData& d = session.Test;
    std::string english = "The straight line gives no parameters ";
    std::string russian = "Прямая не дала параметров ";
    if (plot::LineIndexIsTime(session.Analysis.PlotName)) {
        const std::string t = index >= 1 && index <= d.TimeCount
            ? text::GeneralNumberText(d.Times(index))
            : std::to_string(index);
        english += "at t = " + t;
        russian += "при t = " + t;
    } else {
        const std::string well
            = index >= 1 && index <= d.ObsCount ? d.ObsNames(index) : std::to_string(index);
        english += "for well " + well;
        russian += "для скважины " + well;
    }
    return { english + " (" + cut.Message(true) + ")", russian + " (" + cut.Message(false) + ")" };
}

} // namespace

// index is a well on a time plot and a time on a distance plot. The outcome tells which parameters
// were stored; a refusal text comes back only for sums that were refused or cut, while the other
// failures return an empty outcome. Session parameters are written at the very end, after the last
// return that can give up.
LineOutcome CalcLineParams(
    Session& session, int index, float slope, float intercept, bool pairsInverted)
{
    Line line { .s = session,
        .d = session.Test,
        .index = index,
        .k = slope,
        .b = intercept,
        .inverted = pairsInverted,
        .T = {},
        .Tsum = {},
        .lgA = {},
        .lgA2 = {},
        .a = {} };
    try {
        Rows(line);
    } catch (const NoValue&) {
        // Values formed before the throw are dropped along with the Line, so a row that fails at
        // lg a does not store its T either.
        return {};
    } catch (const schema::SteadySumRefused& e) {
        return { .Derived = {}, .Refusal = { e.Message(true), e.Message(false) } };
    } catch (const schema::ReflectionsCut& e) {
        return { .Derived = {}, .Refusal = CutRefusal(session, index, e) };
    } catch (const EvaluationError&) {
        return {};
    } catch (const IndexError&) {
        return {};
    }
    if (line.end)
        return {};
    // Every value of this call is formed before any is stored, so that a fault leaves the
    // previous results in place.
    // lg a becomes a for every scheme: the two-zone line scheme reads Diffusivity as the first
    // zone's diffusivity in m2/day too, so a logarithm left there would be taken for one.
    std::optional<float> a;
    // lgA takes precedence over a. The spherical rows fill a directly because their formulas give
    // it without a logarithm.
    if (line.lgA)
        a = FromLg(*line.lgA);
    else if (line.a)
        a = static_cast<float>(*line.a);
    std::optional<float> a2;
    if (line.lgA2)
        a2 = FromLg(*line.lgA2);
    // Narrowed before the check on purpose: a double that is finite but too large for float
    // becomes infinite here and is then caught below.
    std::optional<float> T, Tsum;
    if (line.T)
        T = static_cast<float>(*line.T);
    if (line.Tsum)
        Tsum = static_cast<float>(*line.Tsum);
    // The logarithms are checked as well as the values made from them: FromLg turns an infinite lg
    // into a plain 0, which would pass as a finite diffusivity.
    if (!Finite(T) || !Finite(Tsum) || !Finite(a) || !Finite(a2) || !Finite(line.lgA)
        || !Finite(line.lgA2))
        return {};
    // From here on nothing can fail, so the parameters change together or not at all. Those not
    // formed keep the values of an earlier call.
    AquiferParams& p = session.Params;
    if (T)
        p.Transmissivity = *T;
    if (Tsum)
        p.TransmissivitySum = *Tsum;
    if (a)
        p.Diffusivity = *a;
    if (a2)
        p.Diffusivity2 = *a2;
    // The flags follow the order T, Tsum, a, a2 and let the caller tell fresh values from ones
    // left over in the session.
    return { .Derived = { T.has_value(), Tsum.has_value(), a.has_value(), a2.has_value() },
        .Refusal = {} };
}

} // namespace quelmora::linecalc
