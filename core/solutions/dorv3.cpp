/*
 * Computes the drawdown caused by a pumped well of finite radius with casing storage and skin,
 * seen in that well or at an observation well, by a Stehfest sum over p. LoadSolverOptions fills
 * session.Solver, which MakeDorv3State reads, so loading belongs before the evaluations.
 * Dorv3Drawdown builds a state for each call and hands it to the confined or the water-table sum.
 * Both form one sum for the pumping screen and one for the observation, and CloseWithStorage
 * combines the two at each p.
 */
#include "dorv3.h"

#include "checked.h"
#include "core/platform/files.h"
#include "core/text/freeformat.h"
#include "dorv2.h"
#include "evalerror.h"
#include "func.h"
#include "funcspec.h"
#include "plotkind.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quelmora::dorv3 {

namespace {

using funcspec::BesselK0;
using funcspec::BesselK1;
using funcspec::Pi;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The Laplace-domain value h(p) shared by both forms: storage and skin close the pumping-screen
// sum `pumpSum` (without the skin) and the observation sum `obsSum`.
double CloseWithStorage(const Dorv3State& s, double p, double pumpSum, double obsSum)
{
    // With Wd = 0 there is no storage effect and h is 1. With p = 2, Wd = 0.5 and pumpSum = 3, h
    // is 4, so an obsSum of 1 without delay gives 1 / 8.
    const double h = 1.0 + p * s.Wd * pumpSum;
    // The pumped well returns before the delay factor, which describes the observation well's own
    // storage.
    if (s.Pumped)
        return pumpSum / (p * h);
    if (s.Delayed)
        return obsSum / (1.0 + p * s.Wdp) / (p * h);
    return obsSum / (p * h);
}

// Callers must rule out now = 0 first. The first nonzero term added to an empty sum gives a change
// of 1.
double RelativeChange(double before, double now) { return std::fabs((before - now) / now); }

} // namespace

void LoadSolverOptions(Session& session)
{
    SolverOptions options;
    options.Values = DefaultSolverOptions;
    const std::string path = platform::ResolveFile(session.Folders.AppFolder, SolverOptionsFile);
    if (platform::FileExists(path)) {
        auto reader = text::FreeFormatReader::Open(path);
        options.File = path;
        // Items replace the defaults in order, so a file with two numbers sets the first two
        // options and leaves the others at their defaults.
        for (size_t k = 0; k < options.Values.size(); ++k) {
            if (reader.AtEnd())
                break;
            // The line is asked for before the read, which moves the reader past the item.
            options.Lines[k] = reader.LineOfNextItem();
            options.Values[k] = reader.ReadDouble();
            options.AsRead[k] = options.Values[k];
        }
    }
    options.Loaded = true;
    // The session changes only here, so an exception while reading leaves its former options in
    // place.
    session.Solver = std::move(options);
}

Dorv3State MakeDorv3State(const Session& session, int i, int j, float r)
{
    const SolverOptions& options = session.Solver;
    const AnalysisSelection& analysis = session.Analysis;
    const AquiferParams& params = session.Params;
    const TestData& test = session.Test;
    const std::string_view key = analysis.SchemeKey;
    const int variant = analysis.SchemeVariant;

    Dorv3State s;
    s.Rerrnr = options.Values[1];
    s.Rerrsum = options.Values[2];
    s.Xmax = schema::SolverOption(
        options, 3, [](double v) { return schema::RoundToInteger16(v, "XMAX"); });
    s.Terms = schema::SolverOption(
        options, 4, [](double v) { return stehfest::TermCount(v, MaxTerms); });
    s.V = stehfest::Weights<MaxTerms>(s.Terms);
    s.Ln2 = stehfest::Ln2();

    const bool theis = key == "Theis";
    const bool line = StartsWith(key, "Line");
    const double b = test.Thickness;
    const double rw = test.WellRadii(i);
    const double t = params.Transmissivity;
    const double a = params.Diffusivity;
    // The "Line" schemes hold the specific storage as T / a; the user's Storativity2 stays.
    const double s2 = line ? static_cast<double>(params.Transmissivity / params.Diffusivity)
                           : static_cast<double>(params.Storativity2);

    s.WaterTable = !theis && !line;
    s.Delayed = session.Flags.PiezometerDelay;
    s.Kd = session.Flags.Isotropic ? 1.0f : params.VerticalConductivity / params.Transmissivity;
    if (s.WaterTable)
        s.Sigma = b * s2 / static_cast<double>(params.SpecificYield);

    if (theis) {
        s.FullPenetration = true;
        s.Pumped = variant == 2;
        s.ObservationKind = 1;
    } else {
        const double pumpDepth = test.PumpScreenDepth(i);
        const double pumpLength = test.PumpScreenLength(i);
        s.Ld = (pumpDepth + pumpLength / 2.0) / b;
        s.Dd = (pumpDepth - pumpLength / 2.0) / b;
        // The comparison is exact: thickness 10, depth 5 and length 10 give Ld = 1 and Dd = 0,
        // while a slightly shorter screen takes the partial-penetration path.
        s.FullPenetration = s.Ld == 1.0 && s.Dd == 0.0;
        const PlotKind plot = KindOf(analysis.PlotName).Kind;
        if ((plot == PlotKind::S_LgR || plot == PlotKind::Sc_LgR) && key == "Unconf") {
            // On the distance plots the observation point is the centre of the pumping screen.
            s.Zd = pumpDepth / b;
            s.Z1d = s.Ld;
            s.Z2d = s.Dd;
        } else {
            const double obsDepth = test.ObsScreenDepth(j);
            const double obsLength = test.ObsScreenLength(j);
            // Zd, Z1d and Z2d are depths below the top here, whereas Dorv2State holds heights
            // above the base. An observation depth of 4 in a thickness of 10 gives 0.4 here and
            // 0.6 there, so the formulas of the two solutions cannot be exchanged as they stand.
            s.Zd = obsDepth / b;
            s.Z1d = (obsDepth + obsLength / 2.0) / b;
            s.Z2d = (obsDepth - obsLength / 2.0) / b;
        }
        // For the "Line" schemes variant 6 is a point and 7 the pumped well; for the water-table
        // schemes these are 8 and 9. Other variants average over the observation screen.
        const int screenVariant = line ? 5 : 7;
        s.Pumped = variant == screenVariant + 2;
        s.ObservationKind = variant == screenVariant + 1 ? 2 : 0;
        // An observation screen over the whole thickness gets its own kind: the average of cos(n
        // pi z) over it is zero, so the confined form needs no series for it.
        if (s.Z1d == 1.0 && s.Zd == 0.5 && s.Z2d == 0.0)
            s.ObservationKind = 1;
    }

    s.Rwd = rw / b;
    s.BetaW = s.Kd * s.Rwd * s.Rwd;
    // Distances are scaled by the well radius, so K0(sqrt(p)) belongs to the well face and
    // K0(sqrt(p) Rd) to the observation distance. In dorv2 K0(sqrt(p)) belongs to the distance r
    // itself, so tD has a different reference length there.
    s.Rd = r / rw;
    // This must follow the assignments above, which it overrides. If kind 1 from a full
    // observation screen stayed in force, the confined form would skip the series that the pumped
    // well needs under partial penetration.
    if (s.Pumped) {
        s.ObservationKind = 2;
        s.Zd = 1.0;
        s.Rd = 1.0;
    }

    const double rc = params.CasingRadius;
    const double screen = s.Ld - s.Dd;
    // For the "Line" schemes a / t is 1 / s2, so the second and third forms express the same
    // ratio. In the Theis form, rc = rw and a / t = 1000 give Wd = 500.
    if (theis)
        s.Wd = rc * rc * a / (2.0 * rw * rw * t);
    else if (line)
        s.Wd = rc * rc * a / (2.0 * rw * rw * t * screen * b);
    else
        s.Wd = rc * rc / (2.0 * rw * rw * s2 * screen * b);
    if (session.Flags.WellSkin) {
        const double ratio = static_cast<double>(params.SkinThickness)
            / (static_cast<double>(params.SkinConductivity) * rw);
        // Theis divides the transmissivity by b to get a conductivity; the other schemes use the
        // field as a conductivity already, as the ratio Kd does. T = 100, b = 10 and ratio = 1
        // give Sw = 10 under Theis.
        s.Sw = theis ? t / b * ratio : t * ratio;
    }

    // The delayed response needs the shape factor of the observation well's intake; without a
    // positive shape factor there is no delay.
    if (s.Delayed && !s.Pumped) {
        // The radii of the observation wells follow those of the pumping wells in the same table.
        const float rp = test.WellRadii(test.PumpCount + j);
        const float f
            = func::ShapeFactor(session, rp, test.ObsScreenLength(j), test.Thickness, s.Kd);
        if (f > 0.0f) {
            const double rp2 = static_cast<double>(rp) * rp;
            s.Wdp
                = theis ? (b * a / t) * rp2 / (2.0 * rw * rw * f) : rp2 / (2.0 * rw * rw * s2 * f);
        }
    }
    return s;
}

double Dorv3ConfinedDrawdown(const Dorv3State& s, double tD)
{
    const double screen = s.Ld - s.Dd;
    const bool series = !s.FullPenetration && s.ObservationKind != 1;
    // Declared outside the loop so that, when K1 underflows to zero at a large p, the values of
    // the preceding p stay in use instead of a division by zero.
    double m = 0.0;
    double l = 0.0;
    double sum = 0.0;
    for (int i = 1; i <= s.Terms; ++i) {
        const double p = i * s.Ln2 / tD;
        const double sp = std::sqrt(p);
        const double q = std::min(sp, s.BesselLimit);
        const double qr = std::min(sp * s.Rd, s.BesselLimit);
        const double qk1 = q * BesselK1(q);
        if (qk1 != 0.0) {
            m = screen * BesselK0(q) / qk1;
            l = screen * BesselK0(qr) / qk1;
        }
        double e = 0.0;
        double f = 0.0;
        if (series) {
            double pumpTerm = 0.0;
            double obsTerm = 0.0;
            for (int n = 1; n < s.Xmax; ++n) {
                const double mn = n * Pi;
                const double qnFree = std::sqrt(mn * mn * s.BetaW + p);
                const double qn = std::min(qnFree, s.BesselLimit);
                const double qnr = std::min(qnFree * s.Rd, s.BesselLimit);
                const double delta = std::sin(mn * (1.0 - s.Dd)) - std::sin(mn * (1.0 - s.Ld));
                const double y = mn * qn * BesselK1(qn) / 2.0;
                if (y != 0.0) {
                    const double k0r = BesselK0(qnr);
                    pumpTerm = delta * delta * BesselK0(qn) / (mn * screen) / y;
                    obsTerm = s.ObservationKind == 0
                        ? (std::sin(mn * (1.0 - s.Z2d)) - std::sin(mn * (1.0 - s.Z1d))) * delta
                            * k0r / (mn * ((1.0 - s.Z2d) - (1.0 - s.Z1d))) / y
                        : delta * k0r * std::cos(mn * (1.0 - s.Zd)) / y;
                }
                const double eBefore = e;
                const double fBefore = f;
                e += pumpTerm;
                f += obsTerm;
                // The sines can make early terms small by chance, so at least 25 are summed before
                // testing, if Xmax allows. A sum that is still zero ends the series, because
                // RelativeChange would divide by it; otherwise both sums must have settled.
                if (n >= 25) {
                    if (e == 0.0 || f == 0.0)
                        break;
                    if (RelativeChange(eBefore, e) < s.Rerrsum
                        && RelativeChange(fBefore, f) < s.Rerrsum)
                        break;
                }
            }
        }
        sum += s.V[static_cast<size_t>(i)] * CloseWithStorage(s, p, e + m + s.Sw, f + l);
    }
    // The terms m and l carry the factor screen, which this division cancels under partial
    // penetration.
    return 2.0 * s.Ln2 * sum / ((s.FullPenetration ? 1.0 : screen) * tD);
}

double Dorv3WaterTableDrawdown(const Dorv3State& s, double tD)
{
    const double screen = s.Ld - s.Dd;
    // Where the convergence test begins: at once under full penetration, else after 25 roots
    // for an observation point and after 250 for the pumping well.
    const int testFrom = s.FullPenetration ? 1 : (s.Pumped ? 250 : 25);
    double changeE = 0.0;
    double changeF = 0.0;
    double sum = 0.0;
    for (int i = 1; i <= s.Terms; ++i) {
        const double p = i * s.Ln2 / tD;
        const double w = p / (p / s.Alpha + s.BetaW * s.Sigma);
        double e = 0.0;
        double f = 0.0;
        if (s.Xmax > 1) {
            for (int n = 1;; ++n) {
                // The roots depend on p through w, so they are found afresh for each Stehfest
                // term.
                const double x = dorv2::EigenRoot(n, w, s.Rerrnr);
                const double qnFree = std::sqrt(x * x * s.BetaW + p);
                const double qn = std::min(qnFree, s.BesselLimit);
                const double qnr = std::min(qnFree * s.Rd, s.BesselLimit);
                const double delta = std::sin(x * (1.0 - s.Dd))
                    - (s.FullPenetration ? 0.0 : std::sin(x * (1.0 - s.Ld)));
                const double denominator = (x + std::sin(2.0 * x) / 2.0) * qn * BesselK1(qn) / 2.0;
                const double eBefore = e;
                const double fBefore = f;
                // A term whose Bessel denominator vanishes (arguments beyond the range of K1)
                // is negligible and skipped.
                if (denominator != 0.0) {
                    e += delta * delta * BesselK0(qn) / (screen * x) / denominator;
                    // For the pumped well f stays 0, since CloseWithStorage then uses the pumping
                    // sum alone.
                    if (!s.Pumped) {
                        const double k0r = BesselK0(qnr);
                        double term = 0.0;
                        // Each kind gives the mean of the cosine over the observed interval or its
                        // value at a point. Kind 1 is the screen average taken from 0 to 1, where
                        // it reduces to sin(x) / x.
                        if (s.ObservationKind == 0)
                            term = (std::sin(x * (1.0 - s.Z2d)) - std::sin(x * (1.0 - s.Z1d))) * k0r
                                * delta / (((1.0 - s.Z2d) - (1.0 - s.Z1d)) * x);
                        else if (s.ObservationKind == 1)
                            term = k0r * delta * std::sin(x) / x;
                        else
                            term = k0r * delta * std::cos(x * (1.0 - s.Zd));
                        f += term / denominator;
                    }
                }
                if (e != 0.0)
                    changeE = RelativeChange(eBefore, e);
                if (f != 0.0)
                    changeF = RelativeChange(fBefore, f);
                if (n >= testFrom
                    && (s.Pumped ? changeE < s.Rerrsum
                                 : changeE < s.Rerrsum && changeF < s.Rerrsum))
                    break;
                // The limit also applies before testFrom is reached: a partially penetrating
                // pumped well with Xmax = 100 stops after 99 roots without any convergence test,
                // and the sum is used as it is.
                if (n + 1 >= s.Xmax)
                    break;
            }
        }
        // The skin enters the pumping sum only, so an observation well feels it solely through the
        // storage denominator h.
        sum += s.V[static_cast<size_t>(i)] * CloseWithStorage(s, p, e + s.Sw, f);
    }
    return 2.0 * s.Ln2 * sum / ((s.FullPenetration ? 1.0 : screen) * tD);
}

double Dorv3Drawdown(const Session& session, int i, int j, float tD, float r)
{
    // The negated comparison rejects NaN as well as zero and negative times, before tD is used as
    // a divisor.
    if (!(tD > 0.0f) || !std::isfinite(tD))
        throw EvaluationError("Well with storage: the time must be positive");
    const Dorv3State state = MakeDorv3State(session, i, j, r);
    const double value
        = state.WaterTable ? Dorv3WaterTableDrawdown(state, tD) : Dorv3ConfinedDrawdown(state, tD);
    return schema::Checked(value, "Well with storage") > 0.0 ? value : 0.0;
}

} // namespace quelmora::dorv3
