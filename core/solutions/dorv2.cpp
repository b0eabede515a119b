/*
 * Evaluates one drawdown value by adding up weighted Laplace-domain values at the Stehfest points
 * p = i ln 2 / tD. Dorv2Drawdown checks the time, has MakeDorv2State reduce the session to one
 * plain state, then runs either the water-table series alone or the full-screen term plus its
 * partial-penetration correction. These sums read nothing but the state and the time; their
 * tolerances and term limits come from session.Solver. EigenRoot serves the water-table series,
 * which needs new roots for each p.
 */
#include "dorv2.h"

#include "checked.h"
#include "evalerror.h"
#include "funcspec.h"
#include "plotkind.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quelmora::dorv2 {

namespace {

using funcspec::BesselK0;
using funcspec::Pi;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// Iterates on x sin x - w cos x, which has the same roots as x tan x = w but no poles. For n = 1
// and w = pi / 4 the start pi / 4 is already the root, so the first step is practically zero and
// ends the search. A NaN never meets the stop test and runs into the exception.
double EigenRoot(int n, double w, double tolerance)
{
    double x = (n - 0.75) * Pi;
    for (int step = 1; step <= MaxNewtonSteps; ++step) {
        const double s = std::sin(x);
        const double c = std::cos(x);
        const double next = x - (x * s - w * c) / (s + x * c + w * s);
        const bool done = std::fabs(next - x) <= tolerance * next;
        x = next;
        if (done)
            return x;
    }
    throw EvaluationError("Root of x tan x = W: no convergence in 100 Newton steps");
}

Dorv2State MakeDorv2State(const Session& session, int i, int j, float r)
{
    const SolverOptions& options = session.Solver;
    const AnalysisSelection& analysis = session.Analysis;
    const AquiferParams& params = session.Params;
    const TestData& test = session.Test;
    const std::string_view key = analysis.SchemeKey;
    const int variant = analysis.SchemeVariant;

    Dorv2State s;
    s.Rerrh = options.Values[0];
    s.Rerrnr = options.Values[1];
    s.Rerrsum = options.Values[2];
    s.Xmax = schema::SolverOption(
        options, 3, [](double v) { return schema::RoundToInteger16(v, "XMAX"); });
    s.Terms = schema::SolverOption(
        options, 4, [](double v) { return stehfest::TermCount(v, MaxTerms); });
    s.V = stehfest::Weights<MaxTerms>(s.Terms);
    s.Ln2 = stehfest::Ln2();

    // The exact name or the trailing hyphen is required, so a key such as "Line-II-III" would not
    // count as confined.
    s.WaterTable = !(key == "Line-II-II" || StartsWith(key, "Line-II-II-"));
    s.Sigma = s.WaterTable
        ? static_cast<double>(params.Storativity) / static_cast<double>(params.SpecificYield)
        : 1.0;
    s.ObservationKind = (StartsWith(key, "Line-II-II-") && variant == 3)
            || (StartsWith(key, "Unconf") && variant == 5) || (key == "Line-II-II" && variant == 4)
        ? 2
        : 0;
    s.Kd = session.Flags.Isotropic ? 1.0
                                   : static_cast<double>(params.VerticalConductivity)
            / static_cast<double>(params.Transmissivity);

    const double b = test.Thickness;
    const double pumpDepth = test.PumpScreenDepth(i);
    const double pumpLength = test.PumpScreenLength(i);
    // The depths given are those of the screen centre: thickness 10, depth 4 and length 2 give Ld
    // = 0.5 and Dd = 0.3.
    s.Ld = (pumpDepth + pumpLength / 2.0) / b;
    s.Dd = (pumpDepth - pumpLength / 2.0) / b;
    s.Rd = r / b;
    s.Beta = s.Rd * s.Rd * s.Kd;
    const PlotKind plot = KindOf(analysis.PlotName).Kind;
    if ((plot == PlotKind::S_LgR || plot == PlotKind::Sc_LgR) && key == "Unconf") {
        // On the distance plots the observation screen is the pumping well's own.
        s.Zd = 1.0 - (s.Dd + s.Ld) / 2.0;
        s.Z1d = 1.0 - s.Ld;
        s.Z2d = 1.0 - s.Dd;
    } else {
        const double obsDepth = test.ObsScreenDepth(j);
        const double obsLength = test.ObsScreenLength(j);
        s.Zd = (b - obsDepth) / b;
        s.Z1d = (b - obsDepth - obsLength / 2.0) / b;
        s.Z2d = (b - obsDepth + obsLength / 2.0) / b;
    }
    return s;
}

double Dorv2FullPenetrationTerm(const Dorv2State& s, double tD)
{
    double sum = 0.0;
    for (int i = 1; i <= s.Terms; ++i) {
        // The cap matters only at very early times: for i = 1, sqrt(p) passes 708 once tD falls
        // below about 1.4e-6, where K0 is practically zero.
        const double p = i * s.Ln2 / tD;
        sum += s.V[static_cast<size_t>(i)] * BesselK0(std::min(std::sqrt(p), s.BesselLimit)) / p;
    }
    return 2.0 * s.Ln2 / tD * sum;
}

double Dorv2PartialPenetrationSeries(const Dorv2State& s, double tD)
{
    const double c = Pi * Pi * s.Beta;
    double sum = 0.0;
    double previousTerm = 0.0;
    for (int n = 1;; ++n) {
        if (n > MaxPartialPenetrationTerms)
            throw EvaluationError("Partial-penetration series: no convergence");
        const double np = n * Pi;
        const double pump = std::sin(np * s.Ld) - std::sin(np * s.Dd);
        // The depth factor does not depend on p, so it is formed once per n with the Stehfest sum
        // inside. The water-table series has to nest its loops the other way round, because its
        // roots change with p.
        const double e = s.ObservationKind == 2
            ? pump * std::cos(np * (1.0 - s.Zd)) / n
            : pump * (std::sin(np * (1.0 - s.Z2d)) - std::sin(np * (1.0 - s.Z1d)))
                / (static_cast<double>(n) * n);
        double g = 0.0;
        for (int i = 1; i <= s.Terms; ++i) {
            const double p = i * s.Ln2 / tD;
            g += s.V[static_cast<size_t>(i)]
                * BesselK0(std::min(std::sqrt(static_cast<double>(n) * n * c + p), s.BesselLimit))
                / p;
        }
        const double term = e * g;
        sum += term;
        // Two successive terms are tested together because single ones can vanish: with Ld = 0.5
        // and Dd = 0 the even terms are practically zero long before the series has settled.
        if (n >= 20 && std::fabs(s.Rerrh * sum) >= std::fabs(previousTerm + term))
            break;
        previousTerm = term;
    }
    double scaled = sum * s.Ln2 / tD;
    // The sine difference in e runs opposite to the integral of the cosine over the screen depth,
    // hence the minus sign.
    if (s.ObservationKind != 2)
        scaled = -scaled / ((s.Z2d - s.Z1d) * Pi);
    return 4.0 * scaled / ((s.Ld - s.Dd) * Pi);
}

double Dorv2WaterTableSeries(const Dorv2State& s, double tD)
{
    double stehfestSum = 0.0;
    double change = 0.0; // relative change of the last term; kept across the Stehfest terms
    for (int i = 1; i <= s.Terms; ++i) {
        const double p = i * s.Ln2 / tD;
        // With the large Alpha, w is close to p / (Beta Sigma); if that product is 0, w becomes
        // Alpha instead of infinite.
        const double w = p / (s.Beta * s.Sigma + p / s.Alpha);
        double d = 0.0;
        if (s.Xmax > 1) {
            for (int n = 1;; ++n) {
                const double eps = EigenRoot(n, w, s.Rerrnr);
                const double q = std::min(std::sqrt(p + s.Beta * eps * eps), s.BesselLimit);
                const double m
                    = (std::sin(eps * (1.0 - s.Dd)) - std::sin(eps * (1.0 - s.Ld))) * BesselK0(q);
                const double rn = s.ObservationKind == 2
                    ? m * std::cos(eps * s.Zd)
                    : (std::sin(eps * s.Z2d) - std::sin(eps * s.Z1d)) * m / (eps * (s.Z2d - s.Z1d));
                // This is eps times the integral of cos^2(eps z) over the thickness; the factor
                // eps comes from integrating the cosine over the pumping screen.
                const double norm = (eps + std::sin(2.0 * eps) / 2.0) / 2.0;
                const double before = d;
                if (norm != 0.0)
                    d += rn / norm;
                if (d != 0.0)
                    change = std::fabs((before - d) / d);
                // Reaching the limit is not an error: Xmax = 10 sums at most nine roots and keeps
                // what has been added.
                if (change < s.Rerrsum || n + 1 >= s.Xmax)
                    break;
            }
        }
        stehfestSum += s.V[static_cast<size_t>(i)] * d / p;
    }
    return 2.0 * s.Ln2 * stehfestSum / ((s.Ld - s.Dd) * tD);
}

double Dorv2Drawdown(const Session& session, int i, int j, float tD, float r)
{
    if (!(tD > 0.0f) || !std::isfinite(tD))
        throw EvaluationError("Partially penetrating well: the time must be positive");
    const Dorv2State state = MakeDorv2State(session, i, j, r);
    const double t = tD;
    const double value = state.WaterTable
        ? Dorv2WaterTableSeries(state, t)
        : Dorv2FullPenetrationTerm(state, t) + Dorv2PartialPenetrationSeries(state, t);
    // Checked gets the raw value before the sign test, since NaN > 0 is false and would otherwise
    // turn into a drawdown of 0.
    return schema::Checked(value, "Partially penetrating well") > 0.0 ? value : 0.0;
}

} // namespace quelmora::dorv2
