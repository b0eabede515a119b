/*
 * Turns typed numbers into the texts of a function calculator's result boxes. The well functions
 * check their arguments first and then evaluate inside Guarded, which turns a thrown
 * EvaluationError into the domain marker. The other builders compute a whole tab at once and
 * return it as pairs of box name and text. Computed numbers pass through DoubleText or SingleText,
 * where NaN becomes the domain marker and infinity an overflow text. Nothing is kept between
 * calls.
 */
#include "funccalc.h"

#include "core/solutions/evalerror.h"
#include "core/solutions/func2.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/integral.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <functional>

namespace quelmora::tools {

namespace {

using funcspec::Pi;

constexpr const char* Overflow = "inf";

std::string DoubleText(double v, const char* overflow = Overflow)
{
    // NaN has to be tested first: isfinite is false for it too, so the next test would show it as
    // an overflow.
    if (std::isnan(v))
        return DomainError;
    if (!std::isfinite(v))
        return v < 0 ? std::string("-") + overflow : overflow;
    return text::GeneralNumberText(v);
}

std::string SingleText(double v)
{
    // The narrowing decides about overflow: 1E+39 is finite as a double but beyond the float limit
    // of about 3.4E+38, so it shows as "inf".
    const float f = static_cast<float>(v);
    if (std::isnan(f))
        return DomainError;
    if (!std::isfinite(f))
        return f < 0 ? std::string("-") + Overflow : Overflow;
    return text::GeneralNumberText(f);
}

// A value of the core; a fault of the evaluation (an argument it cannot take) is a domain
// error of the box.
std::string Guarded(const std::function<double()>& f)
{
    // Only EvaluationError is turned into text; an exception of another type goes on to the
    // caller.
    try {
        return DoubleText(f());
    } catch (const EvaluationError&) {
        return DomainError;
    }
}

// A radian angle kept to fifteen digits, then in the unit of the tab.
double Angle(double radians, double factor, bool roundTrip)
{
    if (roundTrip)
        radians = text::TypedNumber(text::GeneralNumberText(radians));
    // The factor comes after the rounding, so degrees are computed from the shortened radians.
    return radians * factor;
}

} // namespace

std::string WuText(const Session&, float u)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(u > 0))
        return DomainError;
    return Guarded([&] { return funcspec::WellFunction(u); });
}

std::string WubText(const Session& session, float u, float b)
{
    // Here b may be 0 but u may not; in MubText it is the other way round.
    if (!(u > 0 && b >= 0))
        return DomainError;
    return Guarded([&] {
        // The context is made inside the guarded function, so each evaluation has its own and an
        // EvaluationError thrown while it is set up is caught as well.
        integral::IntegrandContext context(session);
        return integral::Integrate4(context, u, 10000, 1000, 1e-7, u, b, 0, 0, "W(u,b)");
    });
}

std::string MubText(const Session& session, float u, float b)
{
    if (!(u >= 0 && b > 0))
        return DomainError;
    return Guarded([&] { return func2::PartialPenetrationM(session, u, b); });
}

std::string BoultonText(const Session& session, float u, float b)
{
    if (!(u > 0 && b > 0))
        return DomainError;
    return Guarded([&] {
        integral::IntegrandContext context(session);
        return integral::Integrate4(context, 0, 10000, 1000, 1e-7, u, b, 0, 0, "Boulton");
    });
}

std::string BigWellText(const Session& session, float u, float b)
{
    if (!(u > 0 && b > 0))
        return DomainError;
    return Guarded([&] { return func2::BigWellInWell(session, u, b); });
}

std::string CooperText(const Session& session, float u, float b)
{
    if (u > 0 && b > 0)
        return Guarded([&] { return func2::CooperSlug(session, u, b); });
    // At u = 0 the answer is 1 without a look at b; what remains is outside the domain.
    return u == 0 ? "1" : DomainError;
}

BoxTexts ErfTexts(double uRead)
{
    const float u = static_cast<float>(uRead);
    std::string erf = DoubleText(1 - funcspec::Erfc(u));
    std::string erfc = DoubleText(funcspec::Erfc(u));
    // The limit is tested on the number as read, not on its float. T_ierfc(1) shares the text of
    // T_erfc and follows this replacement; T_ierfc(0) and T_ierfc(2) are computed from u in either
    // case.
    if (!(uRead > 1e-16)) {
        erf = "0";
        erfc = "1";
    }
    return { { "T_erf", erf }, { "T_erfc", erfc },
        { "T_ierfc(0)", DoubleText(funcspec::ErfDerivative(u)) }, { "T_ierfc(1)", erfc },
        { "T_ierfc(2)", DoubleText(funcspec::Ierfc(u)) } };
}

BoxTexts BesselTexts(double u)
{
    constexpr const char* Inf = "Inf";
    // Passing "Inf" makes an overflow found by DoubleText read the same as the texts set directly
    // below.
    auto text = [](double v) { return DoubleText(v, "Inf"); };
    BoxTexts t { { "T_bJ0", text(funcspec::BesselJ0(u)) },
        { "T_bJ1", text(funcspec::BesselJ1(u)) } };
    t.emplace_back("T_bY0", u > 0 ? text(funcspec::BesselY0(u)) : Inf);
    t.emplace_back("T_bY1", u > 0 ? text(funcspec::BesselY1(u)) : Inf);
    // The exponential growth of I0 and I1 sets the bound: e^709 is about 8.2E+307, and e^710 no
    // longer fits a double.
    t.emplace_back("T_bI0", u < 709 ? text(funcspec::BesselI0(u)) : Inf);
    t.emplace_back("T_bI1", u < 709 ? text(funcspec::BesselI1(u)) : Inf);
    // K0 and K1 grow without limit towards zero and fade like e^-u, so the two ends get fixed
    // texts: Inf up to 0, and "0" from 709 on.
    const auto k = [&](double (*f)(double)) -> std::string {
        if (u <= 0)
            return Inf;
        return u < 709 ? text(f(u)) : "0";
    };
    t.emplace_back("T_bK0", k(funcspec::BesselK0));
    t.emplace_back("T_bK1", k(funcspec::BesselK1));
    return t;
}

BoxTexts LogTexts(double u)
{
    // Both arguments are evaluated before the call, so the log of a negative number or 1 / 0 is
    // still computed and then dropped. That is why the square root below takes fabs(u).
    auto when = [](bool valid, double v) { return valid ? DoubleText(v) : DomainError; };
    // The upper limits follow from the double range, about 1.8E+308: 1E+154 squared is 1E+308, and
    // pi^620 is about e^709.73, just under the largest double at e^709.78.
    return {
        { "T_ln", when(u > 0, std::log(u)) },
        { "T_lg", when(u > 0, funcspec::Lg8(u)) },
        { "T_10", when(!(u > 308), std::pow(10.0, u)) },
        { "T_10_", when(!(u < -308), std::pow(10.0, -u)) },
        { "T_exp", when(u < 709, std::exp(u)) },
        { "T_exp_", when(u > -709, std::exp(-u)) },
        { "T_inv", when(u != 0, 1 / u) },
        { "T_u2", when(u < 1e154, u * u) },
        { "T_u3", when(u < 1e102, u * u * u) },
        { "T_sqr", when(u >= 0, std::sqrt(std::fabs(u))) },
        { "T_upi", DoubleText(u * Pi) },
        { "T_piu", when(!(u > 620), std::pow(Pi, u)) },
    };
}

BoxTexts TrigTexts(const Session& session, double u)
{
    const bool degrees = session.AngleInDegrees;
    // The factor takes the radians of the inverse functions to the unit of the tab; x goes the
    // other way for the direct ones, so a typed 180 degrees becomes pi.
    const double factor = degrees ? 180 / Pi : 1;
    const double x = degrees ? u * Pi / 180 : u;
    const double s = funcspec::SinDeg(session, x);
    const double c = funcspec::CosDeg(session, x);
    auto when = [](bool valid, double v) { return valid ? SingleText(v) : DomainError; };
    auto angle = [&](bool valid, double radians) {
        return valid ? SingleText(Angle(radians, factor, true)) : DomainError;
    };
    const double halfPi = Pi / 2;
    BoxTexts t {
        { "T_sin", SingleText(s) },
        { "T_cos", SingleText(c) },
        { "T_tan", when(c != 0, s / c) },
        { "T_cotan", when(s != 0, c / s) },
        { "T_sec", when(c != 0, 1 / c) },
        { "T_cosec", when(s != 0, 1 / s) },
    };
    // The ends -1 and 1 are kept out because the root would be 0 there and divide u; their angles
    // are entered as constants. For u = 0.5 the root is 0.866 and atan(0.577) gives 30 degrees.
    const bool inside = u > -1 && u < 1;
    const double root = inside ? std::sqrt(1 - u * u) : 1;
    t.emplace_back("T_arcsin",
        angle(inside || std::fabs(u) == 1,
            inside ? std::atan(u / root) : (u > 0 ? halfPi : -halfPi)));
    // 2 * atan(1) is pi / 2, so this is pi / 2 minus the arcsine: 60 degrees for u = 0.5.
    t.emplace_back("T_arccos",
        angle(inside || std::fabs(u) == 1,
            inside ? std::atan(-u / root) + 2 * std::atan(1.0) : (u > 0 ? 0 : Pi)));
    // This is the one inverse angle that is not cut to fifteen digits before the factor.
    t.emplace_back("T_arctan", SingleText(Angle(std::atan(u), factor, false)));
    // The result lies between 0 and pi: u = -1 gives pi - pi / 4, or 135 degrees.
    const double arccotan
        = u > 0 ? std::atan(1 / u) : (u == 0 ? halfPi : Pi - std::atan(1 / std::fabs(u)));
    t.emplace_back("T_arccotan", angle(true, arccotan));
    // The reciprocal also serves T_arcsech and T_arccosech below; 0 stands in for it at u = 0,
    // where those boxes show the marker.
    const double r = u != 0 ? 1 / u : 0;
    const double secRoot = u > 1 ? std::sqrt(1 - r * r) : 1;
    t.emplace_back(
        "T_arcsec", angle(u >= 1, u > 1 ? std::atan(-r / secRoot) + 2 * std::atan(1.0) : 0));
    t.emplace_back("T_arccosec", angle(u >= 1, u > 1 ? std::atan(r / secRoot) : halfPi));

    // The hyperbolic functions take u as typed, whatever the angle unit.
    if (std::fabs(u) > 89) {
        for (auto [name, text] : { std::pair { "T_sinh", "inf" }, { "T_cosh", "inf" },
                 { "T_tanh", "1" }, { "T_cotanh", "1" }, { "T_sech", "0" }, { "T_cosech", "0" } })
            t.emplace_back(name, text);
    } else {
        // Up to 89 the values still fit a float: cosh(89) is about 2.2E+38.
        const double sh = funcspec::Sinh(u);
        const double ch = funcspec::Cosh(u);
        const double th = funcspec::Tanh(u);
        t.emplace_back("T_sinh", SingleText(sh));
        t.emplace_back("T_cosh", SingleText(ch));
        t.emplace_back("T_tanh", SingleText(th));
        t.emplace_back("T_cotanh", when(th != 0, 1 / th));
        t.emplace_back("T_sech", when(ch != 0, 1 / ch));
        t.emplace_back("T_cosech", when(sh != 0, 1 / sh));
    }
    const double asinhSum = std::sqrt(u * u + 1) + u;
    t.emplace_back("T_arcsinh", when(asinhSum > 0, std::log(asinhSum)));
    // For u = -2 the sum is 1.732 - 2, a negative number, so the second test below refuses
    // arguments of -1 and less.
    const double acoshSum = u * u >= 1 ? std::sqrt(u * u - 1) + u : 0;
    t.emplace_back("T_arccosh", when(u * u >= 1 && acoshSum > 0, std::log(acoshSum)));
    t.emplace_back("T_arctanh", when(u * u < 1, 0.5 * std::log((u + 1) / (1 - u))));
    t.emplace_back("T_arccotanh", when(u * u > 1, 0.5 * std::log((u + 1) / (u - 1))));
    t.emplace_back(
        "T_arcsech", when(u > 0 && u < 1, std::log(r + std::sqrt(std::fabs(r * r - 1)))));
    t.emplace_back("T_arccosech", when(u > 0, std::log(r + std::sqrt(r * r + 1))));

    if (degrees) {
        // The angle as typed keeps double precision; only the converted one is rounded to single.
        t.emplace_back("T_grad", DoubleText(u));
        t.emplace_back("T_rad", SingleText(u * Pi / 180));
    } else {
        t.emplace_back("T_rad", DoubleText(u));
        t.emplace_back("T_grad", SingleText(u * 180 / Pi));
    }
    return t;
}

} // namespace quelmora::tools
