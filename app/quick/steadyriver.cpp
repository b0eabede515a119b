#include "steadyriver.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/testdata/session.h"

#include <cmath>
#include <limits>

namespace quelmora::quick {

namespace {

constexpr double TwoPi = 6.28318530717958;

// A drawdown as shown: MissingValue when it is no number or beyond the single range.
float Shown(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return MissingValue;
    return static_cast<float>(value);
}

} // namespace

double ExpWellFunction(double x)
{
    if (x >= 700)
        return 0;
    const auto single = static_cast<float>(x);
    // A positive x below the single-precision range would be taken as 0, where W is 0: the
    // term, which grows without bound as x falls, would drop out of its sum.
    if (x > 0 && single == 0)
        return std::nan("");
    return std::exp(x) * funcspec::WellFunction(single);
}

float RiverWellDrawdown(const RiverWellInputs& in)
{
    const double zt = in.Tw - in.lw / 2;
    const double zb = in.Tw + in.lw / 2;
    const double below = in.m - zb;
    if (!(in.k > 0 && in.m > 0 && in.lw > 0 && in.rw > 0 && zt > 0 && in.m > in.lw
            && below + 0.25 * in.lw > 0))
        return MissingValue;
    const double a
        = (0.75 * in.lw / in.rw) * std::sqrt((below + 0.75 * in.lw) / (below + 0.25 * in.lw));
    const double c = ((0.75 * in.lw + zt) * (0.25 * in.lw + in.m))
        / ((in.m - 0.25 * in.lw) * (0.25 * in.lw + zt));
    return Shown(in.Q / (in.k * TwoPi * in.lw) * (std::log(a) - 0.5 * std::log(c)));
}

float RiverBedDrawdown(const RiverBedInputs& in)
{
    if (!(in.k > 0 && in.m > 0 && in.rw > 0 && in.kBed > 0 && in.mBed > 0))
        return MissingValue;
    const double leakage = std::sqrt(in.k / in.kBed * in.m * in.mBed);
    return Shown(in.Q / (in.k * TwoPi * in.m) * std::log(1.12 * leakage / in.rw));
}

RiverZonesResult RiverZones(const RiverZonesInputs& in)
{
    RiverZonesResult out;
    if (!(in.k > 0 && in.m > 0 && in.m3 > 0 && in.b > 0 && in.Lw > 0 && in.Lp1 >= 0 && in.Lp2 >= 0
            && in.Lp3 >= 0 && in.Lp1 != in.Lw && in.kBed > 0 && in.mBed > 0))
        return out;
    out.Valid = true;
    const double leakage = std::sqrt(in.k * in.m * in.mBed / in.kBed);
    const double dL = leakage / funcspec::Tanh(in.b / leakage);
    out.dL = Shown(dL);
    const double alpha = in.m3 / (in.m * leakage * leakage) * dL;
    const double cosh = funcspec::Cosh(in.b / leakage);
    const double c = cosh > 0 ? 1 / cosh : 0;
    const double scale = in.Q / (in.k * TwoPi * in.m);

    const double rho = std::sqrt((in.Lp1 - in.Lw) * (in.Lp1 - in.Lw) + 4 * in.Lw * in.Lp1);
    const double near = (in.Lp1 + in.Lw) * alpha;
    out.s1 = Shown(scale
        * (std::log(rho / std::fabs(in.Lp1 - in.Lw)) + ExpWellFunction(near * (1 + c))
            + ExpWellFunction(near * (1 - c))));

    const double d2 = in.Lp2 + in.Lw - in.b;
    out.s2 = Shown(
        scale * (ExpWellFunction(d2 * alpha * (1 - c)) - ExpWellFunction(d2 * alpha * (1 + c))));

    // Under the river the drawdown needs sinh(b / B), which the core gives as 0 beyond 700, and
    // sinh(-Lp3 / B), which overflows beyond about 709.78: no value then.
    try {
        const double s1 = funcspec::Sinh((in.b - in.Lp3) / leakage);
        const double s2 = funcspec::Sinh(-in.Lp3 / leakage);
        const double s3 = funcspec::Sinh(in.b / leakage);
        if (s3 == 0) {
            out.s3 = MissingValue;
        } else {
            const double w = in.Lw * alpha;
            out.s3 = Shown(scale
                * ((s1 - s2) / s3 * ExpWellFunction(w * (1 - c))
                    + (s1 + s2) / s3 * ExpWellFunction(w * (1 + c))));
        }
    } catch (const EvaluationError&) {
        out.s3 = MissingValue;
    }
    return out;
}

} // namespace quelmora::quick
