/*
 * Turns one dimensionless time into one dimensionless drawdown. Both solutions sum Bessel-function
 * terms at the real Laplace values p = i ln 2 / t for i = 1..NS, pass the pumped-well and
 * observation sums through StorageAndSkin and add the results with the weights in s.V. Those
 * weights, IWELL and the current well's geometry must be in the shared state first, and the calls
 * can change DD, LD and NNN there.
 */
#include "solutions.h"

#include "bessel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quelmora::dorv {

namespace {

constexpr double Ln2 = 0.6931471805599453;
constexpr double Pi = 3.141592653589793;
// Largest argument passed to K0 and K1: exp(-708) is still a normal double.
constexpr double XMAX = 708.0;

// Laplace-domain value from the pumped-well and observation sums with wellbore storage, skin and
// the delayed observation response.
double StorageAndSkin(const DorvState& s, double p, double sumWell, double sumObs)
{
    // The storage term uses the pumped-well sum for an observation well too, so sumWell must be
    // complete whichever well is computed.
    const double c = 1.0 + p * s.WD * (sumWell + s.SW);
    if (s.IWELL == 1)
        return (sumWell + s.SW) / (p * c);
    if (s.IDPR == 0)
        return sumObs / (p * c);
    return sumObs / ((1.0 + p * s.WDP) * p * c);
}

} // namespace

double ConfinedDrawdown(DorvState& s, OutputFile& out, double t)
{
    double hd = 0;
    if (s.IWELL == 1 && s.IRUN == 0)
        return hd;
    if (s.IPWS == 1) {
        s.DD = 0;
        s.LD = 1;
    }
    const double length = s.LD - s.DD;
    // The series accounts for a pumped well open over part of the thickness. Over a fully
    // penetrating observation well its cosine terms average to zero, so it is skipped; the pumped
    // well itself arrives with IOWS 2 from WellTurn and keeps it.
    const bool series = s.IPWS == 0 && s.IOWS != 1;
    // With RERRSUM 0 the series takes all NMAX terms: as many as the water-table series may.
    if (series && s.NMAX > MaxWaterTableRoots) {
        out.Record(" PROGRAM STOPPED BECAUSE NMAX EXCEEDS " + std::to_string(MaxWaterTableRoots));
        throw StopRun {};
    }
    double sum = 0;
    for (int i = 1; i <= s.NS; ++i) {
        const double p = i * Ln2 / t;
        const double x = std::sqrt(p);
        const double xw = std::min(x, XMAX);
        const double xo = std::min(x * s.RD, XMAX);
        const double wellBessel = xw * BesselK1(xw);
        const double aw = length * BesselK0(xw) / wellBessel;
        const double ao = length * BesselK0(xo) / wellBessel;
        double sw = 0, so = 0;
        if (series) {
            s.NNN = 0;
            for (;;) {
                CountWork(s);
                s.NNN = s.NNN + 1;
                // NNN is raised before this test, so at most NMAX - 1 terms are added: NMAX = 30
                // leaves the loop with 29.
                if (s.NNN >= s.NMAX)
                    break;
                const double e = s.NNN * Pi;
                const double xn = std::min(std::sqrt(p + s.BETAW * e * e), XMAX);
                const double d = std::sin(e * (1.0 - s.DD)) - std::sin(e * (1.0 - s.LD));
                const double denominator = e * xn * BesselK1(xn) / 2.0;
                const double swBefore = sw, soBefore = so;
                sw = sw + d * d * BesselK0(xn) / (length * e) / denominator;
                if (s.IWELL >= 2) {
                    const double k = BesselK0(std::min(xn * s.RD, XMAX));
                    if (s.IOWS == 0)
                        so = so
                            + (std::sin(e * s.Z2D) - std::sin(e * s.Z1D)) * k * d
                                / ((s.Z2D - s.Z1D) * e) / denominator;
                    else if (s.IOWS == 2)
                        so = so + std::cos(e * s.ZD) * k * d / denominator;
                }
                // The minimum of 25 terms keeps an early vanishing term from passing for
                // convergence: with DD = 0 and LD = 0.5, d is practically zero at n = 2. With
                // RERRSUM 0 the strict comparisons cannot succeed.
                if (s.NNN >= 25) {
                    const bool wellDone = std::fabs(sw - swBefore) < s.RERRSUM * sw;
                    const bool obsDone = std::fabs(so - soBefore) < s.RERRSUM * so;
                    if (s.IWELL == 1 ? wellDone : (wellDone && obsDone))
                        break;
                }
            }
        }
        sum = sum + s.V[i] * StorageAndSkin(s, p, aw + sw, ao + so);
    }
    hd = 2.0 * Ln2 * sum / (length * t);
    if (s.NNN >= s.NMAX)
        out.Record("PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX.");
    return hd;
}

int WaterTableRootCount(double beta, int ntms)
{
    // Each tenfold drop in beta doubles the count: ntms = 20 gives 5 at beta = 1, 20 at 0.01 and
    // 80 at 0.0001.
    const double wanted = std::round(ntms * std::pow(2.0, -2.0 - std::log10(beta)));
    // Beyond the limit the exact count does not matter (and may not fit an int): the run stops.
    const double limited = std::min(wanted, static_cast<double>(MaxWaterTableRoots + 1));
    return std::max(4, static_cast<int>(limited));
}

int CheckedWaterTableRootCount(const DorvState& s, OutputFile& out)
{
    const int roots = WaterTableRootCount(s.BETA, s.NTMS);
    if (roots > MaxWaterTableRoots) {
        out.Record(" PROGRAM STOPPED BECAUSE THE NUMBER OF EIGENVALUES EXCEEDS "
            + std::to_string(MaxWaterTableRoots));
        throw StopRun {};
    }
    return roots;
}

double WaterTableDrawdown(DorvState& s, OutputFile& out, double t)
{
    double hd = 0;
    if (s.IWELL == 1 && s.IRUN == 0)
        return hd;
    if (s.IPWS == 1) {
        s.DD = 0;
        s.LD = 1;
    }
    if (s.IOWS == 1) {
        s.Z1D = 0;
        s.Z2D = 1;
    }
    const double length = s.LD - s.DD;
    const int roots = CheckedWaterTableRootCount(s, out);
    double sum = 0;
    for (int i = 1; i <= s.NS; ++i) {
        const double p = i * Ln2 / t;
        double w;
        // w is the right-hand side of e tan e = w. The delayed form tends to the instantaneous one
        // as the GAMMA constants grow, and it needs NGAMMA of at least 1 because it divides by it.
        if (s.IDRA == 1) {
            double drain = 0;
            for (int j = 1; j <= s.NGAMMA; ++j)
                drain = drain + 1.0 / (s.SIGMA * s.BETAW + p / s.GAMMA[j]);
            w = (p / s.NGAMMA) * drain;
        } else {
            w = p / (s.SIGMA * s.BETAW);
        }
        double sw = 0, so = 0;
        // First guess for the root between 0 and pi/2. For small w, e tan e is close to e squared,
        // so w = 0.01 starts at 0.1; for large w the root nears pi/2, and w = 100 starts at about
        // 1.561.
        double start = w < 1.0 ? std::sqrt(w) : std::atan(w);
        for (int n = 1; n <= roots - 1; ++n) {
            CountWork(s);
            // Newton-Raphson on f(e) = e sin e - w cos e.
            double e = start;
            double previous = e;
            for (int step = 1;; ++step) {
                if (step > 100) {
                    out.Record(" PROGRAM STOPPED BECAUSE NEWTON-RAPHSON ITERATIONS EXCEED 100");
                    throw StopRun {};
                }
                previous = e;
                e = e
                    - (e * std::sin(e) - w * std::cos(e))
                        / (w * std::sin(e) + std::sin(e) + e * std::cos(e));
                if (std::fabs(e - previous) <= s.RERRNR * e)
                    break;
            }
            // Consecutive roots lie less than pi apart, so the next search starts above its root
            // but on the same branch of the tangent. Each search depends on the one before, so the
            // terms must run in order.
            start = previous + Pi;
            s.NNN = n;
            const double xn = std::min(std::sqrt(p + s.BETAW * e * e), XMAX);
            const double d
                = std::sin(e * (1.0 - s.DD)) - (s.IPWS == 1 ? 0.0 : std::sin(e * (1.0 - s.LD)));
            // At e = n pi the sin(2e) part vanishes and this equals the denominator of the
            // confined series.
            const double denominator = (e + std::sin(2.0 * e) / 2.0) * xn * BesselK1(xn) / 2.0;
            sw = sw + d * d * BesselK0(xn) / (length * e) / denominator;
            if (s.IWELL >= 2) {
                const double k = BesselK0(std::min(xn * s.RD, XMAX));
                if (s.IOWS == 0)
                    so = so
                        + (std::sin(e * s.Z2D) - std::sin(e * s.Z1D)) * k * d
                            / ((s.Z2D - s.Z1D) * e) / denominator;
                else if (s.IOWS == 1)
                    so = so + std::sin(e) * k * d / e / denominator;
                else
                    so = so + std::cos(e * s.ZD) * k * d / denominator;
            }
        }
        sum = sum + s.V[i] * StorageAndSkin(s, p, sw, so);
    }
    hd = 2.0 * Ln2 * sum / (length * t);
    return hd;
}

} // namespace quelmora::dorv
