/*
 * Evaluates geometric factors of well formulas directly from the lengths, depths and distances
 * held in the session, without iteration or quadrature. Each public function forms logarithms,
 * roots or polynomial fits from these inputs and passes its result through one finiteness check,
 * which turns a NaN or infinity into an EvaluationError. The session is taken as const and no
 * state is kept between calls, so their order does not matter.
 */
#include "func.h"

#include "evalerror.h"
#include "funcspec.h"
#include "images.h"

#include <cmath>
#include <string>

namespace quelmora::func {

namespace {

using funcspec::Pi;
using funcspec::TwoPi;

// Returns value unchanged or throws with the caller's name in the message. Intermediates go
// through it too, because a later reciprocal or cap can turn an infinity back into an ordinary
// number.
double Finite(double value, const char* function)
{
    if (!std::isfinite(value))
        throw EvaluationError(std::string(function) + ": division by zero or invalid argument");
    return value;
}

// ln((d + sqrt(d^2 + x^2)) / (c + sqrt(c^2 + x^2))), the potential of a uniform line sink
// between the offsets c and d at the horizontal distance x.
double LineSinkLog(double c, double d, double x)
{
    // For c = -1, d = 1 and x = 1 this is ln(2.414 / 0.414) = 1.763. Nothing is checked here;
    // callers pass the result, or a sum containing it, to Finite.
    return std::log((d + std::sqrt(d * d + x * x)) / (c + std::sqrt(c * c + x * x)));
}

// asinh through its logarithm.
double AsinhLog(double x) { return std::log(x + std::sqrt(x * x + 1.0)); }

// c0 + c1 x + ... + c6 x^6.
double Poly6(const double (&c)[7], double x)
{
    return c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * (c[4] + x * (c[5] + x * c[6])))));
}

// Bouwer & Rice coefficients A, B (partially penetrating) and C (screen to the aquifer bottom)
// as fits in Le / rw, one set up to 200 and one above.
constexpr double ALow[7] = { 1.477330627, 0.02741953547, 8.034000619E-05, -2.504523411E-07,
    -1.220450786E-08, 9.719635571E-11, -2.146380769E-13 };
constexpr double AHigh[7] = { 2.510366028, 0.02605559922, -5.085978074E-05, 5.82308838E-08,
    -3.79293488E-11, 1.293507359E-14, -1.785960715E-18 };
constexpr double BLow[7] = { 0.16675303, 0.004970107393, 5.465442746E-05, -1.278645013E-06,
    1.188790891E-08, -5.178583344E-11, 8.650121079E-14 };
constexpr double BHigh[7] = { -0.06514289943, 0.006547392057, -4.123758421E-06, -2.134052419E-09,
    4.560308308E-12, -2.352973259E-15, 4.092369496E-19 };
constexpr double CLow[7] = { 0.3905696133, 0.08310948978, -0.001515863001, 2.173624221E-05,
    -1.65347895E-07, 6.310718711E-10, -9.493740351E-13 };
constexpr double CHigh[7] = { 0.2593157131, 0.04869991558, -9.455297175E-05, 1.057149207E-07,
    -6.70586794E-11, 2.228653794E-14, -3.004312102E-18 };

} // namespace

double ScreenLogTerm(const Session& session, float x, float z)
{
    const float length = session.Test.PumpScreenLength(1);
    // Signed offsets of the screen ends: length 4 and z = 1 give c = -1 and d = 3.
    const float c = z - length / 2.0f;
    const float d = z + length / 2.0f;
    return Finite(LineSinkLog(c, d, x), "ScreenLogTerm");
}

double PartialPenetrationTerm(const Session& session, int j, float z)
{
    const TestData& test = session.Test;
    const float length = test.PumpScreenLength(1);
    const float r = test.Distances(1, j);
    const float c = z - length / 2.0f;
    const float d = z + length / 2.0f;
    const double direct
        = static_cast<float>(Finite(LineSinkLog(c, d, r), "PartialPenetrationTerm"));
    // A constant-head boundary gives a negative image, any other a positive one.
    const double sign = session.Analysis.SchemeKey == "Line-I" ? -1.0 : 1.0;
    double image;
    if (session.Analysis.BoundaryPosition == "TB") {
        // Image across the aquifer top.
        const float depths = test.ObsScreenDepth(j) + test.PumpScreenDepth(1);
        // The image centre lies the sum of both depths away, so z plays no part: depths 3 and 5
        // with length 4 give offsets 6 and 10, still at distance r.
        const float ci = depths - length / 2.0f;
        const float di = depths + length / 2.0f;
        image = LineSinkLog(ci, di, r);
    } else {
        // A side image keeps the vertical offsets c and d; only the horizontal distance changes.
        const float h = schema::ImageDistance(session, 1, j);
        image = LineSinkLog(c, d, h);
    }
    // direct is already finite, so this check catches a bad image term. With sign -1 and equal
    // terms the result is 0 up to rounding.
    return Finite(direct + sign * image, "PartialPenetrationTerm");
}

double RiverImageDistance(const Session& session, int i, int j)
{
    const TestData& test = session.Test;
    const double bp = test.PumpBoundDist(i);
    const double bo = test.ObsBoundDist(j);
    const double r = test.Distances(i, j);
    const double dL = session.Params.LeakageFactor;
    // The image lies at bp + 2 dL behind the river edge.
    const double sum = bp + bo + 2.0 * dL;
    const double diff = bp - bo;
    // r^2 - diff^2 is the squared separation along the river, and sum the one across it. For bp =
    // 26, bo = 19, r = 25 and dL = 0: sqrt(2025 + 625 - 49) = 51.
    const float rho = static_cast<float>(std::sqrt(sum * sum + r * r - diff * diff));
    const float q = static_cast<float>(dL / rho);
    // At q = 0 the polynomial is 1 and rho itself is returned. If dL and rho are both 0, q is NaN,
    // takes the else branch and is rejected by Finite.
    double result;
    if (q > 2.0f)
        result = rho * (0.96 + 0.16 * q);
    else
        result = rho
            * (1.0 - 0.00259435 * q + 0.1424847 * q * q - 0.04896219 * q * q * q
                + 0.0060177989 * q * q * q * q);
    return Finite(result, "RiverImageDistance");
}

double BouwerRiceFactor(const Session& session)
{
    const TestData& test = session.Test;
    float rw = test.WellRadii(1);
    if (rw == 0.0f)
        rw = test.Distances(1, 1);
    const float le = test.PumpScreenLength(1);
    // Depth of the screen bottom below the water table.
    const float lw = le / 2.0f + test.PumpScreenDepth(1);
    const float thickness = test.Thickness;
    const double x = Finite(static_cast<double>(le) / rw, "BouwerRiceFactor");
    // When lw equals rw the logarithm is 0 and k infinite; unchecked, the final reciprocal would
    // return a plausible 0.
    const double k = Finite(1.1 / std::log(static_cast<double>(lw) / rw), "BouwerRiceFactor");
    double n;
    if (thickness > le && thickness > lw) {
        const bool low = x <= 200.0;
        // The branch condition keeps the numerator positive. A zero distance must be rejected
        // before the cap below, which would otherwise turn the infinity into 6.
        double e = Finite(std::log((static_cast<double>(thickness) - lw) / test.Distances(1, 1)),
            "BouwerRiceFactor");
        // The fits hold for |ln((D - Lw) / r)| up to 6; beyond, the log term is taken as 6.
        if (std::fabs(e) > 6.0)
            e = 6.0;
        n = Poly6(low ? ALow : AHigh, x) + Poly6(low ? BLow : BHigh, x) * e;
    } else {
        n = Poly6(x <= 200.0 ? CLow : CHigh, x);
    }
    // With le = 3, rw = 0.05, lw = 7 and thickness 7: x = 60, n = 2.92 from the C fit, k = 0.223,
    // and the result is about 3.69.
    return Finite(1.0 / (n / x + k), "BouwerRiceFactor");
}

float ShapeFactor(const Session& session, float rw, float L, float m, float a)
{
    double f = 0.0;
    switch (session.Analysis.ShapeFactorCase) {
    case 0:
        // L = 0 would give 0 / 0, so the guard leaves f at 0. L = 2, rw = 0.1, a = 1 give 12.566 /
        // asinh(20) = 3.41.
        if (rw != 0.0f && L != 0.0f && a != 0.0f)
            f = TwoPi * L / AsinhLog(L / (a * rw));
        break;
    case 1:
        f = 4.0 * rw;
        break;
    case 2:
        f = TwoPi * rw;
        break;
    case 3:
        if (rw != 0.0f && m != 0.0f && a != 0.0f) {
            const float y = 2.0f * m / (rw * a);
            const double yd = y;
            f = TwoPi * m / std::log(4.0 + yd + std::sqrt(yd * yd + 1.0));
        }
        break;
    case 4:
        if (rw != 0.0f && L != 0.0f && a != 0.0f)
            f = TwoPi * L / AsinhLog(L / (2.0f * a * rw));
        break;
    case 5:
        f = 5.5 * rw;
        break;
    case 6:
        f = 12.56637061435916 * rw;
        break;
    case 7:
        // L is not tested because it only adds to m in the numerator; L = 0 still yields a shape
        // factor.
        if (rw != 0.0f && m != 0.0f && a != 0.0f)
            f = Pi * (static_cast<double>(L) + m) / AsinhLog(m / (a * rw));
        break;
    default:
        break;
    }
    return static_cast<float>(Finite(f, "ShapeFactor"));
}

} // namespace quelmora::func
