/*
 * Slides the match point of the type-curve mode and turns its two logarithms into aquifer
 * parameters. MatchPointParams raises ten to the coordinates under guards, lets the plot name and
 * then the scheme choose the formulas, and stores whatever could be computed. Intermediate values
 * travel as optionals, so a refused power or a zero divisor empties one parameter without
 * disturbing the others.
 */
#include "app/plot/typematch.h"

#include "core/text/numbertext.h"

#include <cmath>
#include <optional>

namespace quelmora::plot {

namespace {

constexpr double FourPi = 12.56637061435916;
constexpr double EightPi = 25.13274122871832;
// A float ends near 3.4e38, so a power below 1e35 still fits one with room for moderate factors.
constexpr double PowerGuard = 35;

// 10^e for the X terms, only while the exponent (sign kept) is below the guard.
std::optional<double> PowerX(double e)
{
    // The negated comparison also turns away NaN. A large negative exponent passes and gives a
    // value near 0.
    if (!(e < PowerGuard))
        return std::nullopt;
    return std::pow(10.0, e);
}

// 10^e for the Y term, only while its single-precision magnitude is below the guard.
std::optional<double> PowerY(double e)
{
    // Both signs are limited because this power is a divisor: 10^-40 would blow the quotient up.
    if (!(std::fabs(static_cast<float>(e)) < PowerGuard))
        return std::nullopt;
    return std::pow(10.0, e);
}

void SetIf(float& target, std::optional<double> value)
{
    if (value && std::isfinite(*value))
        target = static_cast<float>(*value);
}

// q / d, or nothing when d is 0.
std::optional<double> Over(double q, double d)
{
    if (d == 0)
        return std::nullopt;
    return q / d;
}

} // namespace

bool ApplyTypeCurveKey(int key, const WorldRange& w, ModeValues& m, double clickX, double clickY)
{
    const auto resetSteps = [&] {
        m.TypeStepX = static_cast<float>((w.Xmax - w.Xmin) / 50);
        m.TypeStepY = static_cast<float>((w.Ymax - w.Ymin) / 35);
    };
    // A zero step marks a mode not yet entered. With X from -2 to 3 the step becomes 0.1 and the
    // shift 0.5; the same key then still acts, so Left ends at 0.4.
    if (m.TypeStepX == 0) {
        resetSteps();
        m.TypeShiftX = static_cast<float>(w.Xmin + (w.Xmax - w.Xmin) / 2);
        m.TypeShiftY = static_cast<float>(w.Ymin + (w.Ymax - w.Ymin) / 2);
    }
    switch (key) {
    case keys::Left:
        m.TypeShiftX -= m.TypeStepX;
        return true;
    case keys::Right:
        m.TypeShiftX += m.TypeStepX;
        return true;
    case keys::Up:
        m.TypeShiftY += m.TypeStepY;
        return true;
    case keys::Down:
        m.TypeShiftY -= m.TypeStepY;
        return true;
    case keys::Digit1:
        m.TypeStepX /= 2;
        m.TypeStepY /= 2;
        return false;
    case keys::Digit2:
        m.TypeStepX *= 2;
        m.TypeStepY *= 2;
        return false;
    case keys::Digit3:
        resetSteps();
        return false;
    case TypeCurveClick:
        m.TypeShiftX = static_cast<float>(clickX);
        m.TypeShiftY = static_cast<float>(clickY);
        return true;
    case keys::Refresh:
        return true;
    default:
        return false;
    }
}

MatchReadouts MatchPointParams(
    double matchX, double matchY, const MatchInputs& in, AquiferParams& p)
{
    const std::optional<double> py = PowerY(matchY);
    const std::string_view plot = in.PlotName;
    const std::string_view scheme = in.SchemeKey;

    std::optional<double> t;
    if (py) {
        // With several wells at constant rate, Rate stays out of the formula. Otherwise Rate 100
        // at matchY 0 gives 100 / 12.566 = 7.96, doubled for "Unconf".
        if (in.WellCountKind == "Multi" && in.RateKind == "Const")
            t = 1 / (FourPi * *py);
        else
            t = in.Rate / (FourPi * *py) * (scheme == "Unconf" ? 2 : 1);
    }
    std::optional<double> a;
    std::optional<double> b;
    if (plot == "lg(s) - lg(t)" || plot == "lg(s*) - lg(t)") {
        const std::optional<double> px = PowerX(-matchX);
        if (px)
            a = in.Distance * in.Distance * *px / 4;
        // Point and line schemes replace the t formed above; point schemes also replace a, using
        // the distance in space.
        if (scheme.starts_with("Point")) {
            if (in.WellCountKind != "Single")
                t = py ? std::optional(1 / (FourPi * *py)) : std::nullopt;
            else
                t = py ? Over(in.Rate, FourPi * *py * in.SpatialDistance) : std::nullopt;
            a = px ? std::optional(in.SpatialDistance * in.SpatialDistance * *px / 4)
                   : std::nullopt;
        } else if (scheme.starts_with("Line")) {
            if (!py)
                t = std::nullopt;
            else if (in.SchemeVariant == 2)
                t = Over(in.Rate * in.Distance, EightPi * *py * in.ObsScreen * in.PumpScreen);
            else
                t = Over(in.Rate, EightPi * *py * in.PumpScreen);
        }
    } else if (plot == "lg(s) - lg(r)") {
        if (scheme == "Leaky") {
            // The abscissa is a distance here, so the power itself is the leakage factor. For
            // other schemes it is squared: matchX 1 and Time 5 give 100 / 20 = 5.
            b = PowerX(matchX);
        } else if (const std::optional<double> px = PowerX(2 * matchX)) {
            a = Over(*px, 4 * in.Time);
        }
    } else if (const std::optional<double> px = PowerX(-matchX)) {
        a = *px / 4;
    }

    const bool leakyDistance = plot == "lg(s) - lg(r)" && scheme == "Leaky";
    if (leakyDistance && t)
        t = 2 * *t;
    SetIf(p.Transmissivity, t);
    SetIf(p.Diffusivity, a);
    SetIf(p.LeakageFactor, b);

    MatchReadouts r;
    // The texts come from p, not from t, a and b, so a parameter that was not computed shows its
    // earlier value.
    r.P1 = text::GeneralNumberText(p.Transmissivity);
    if (leakyDistance) {
        r.P2 = "--";
        r.LeakageFactor = text::GeneralNumberText(p.LeakageFactor);
    } else {
        r.P2 = text::GeneralNumberText(p.Diffusivity);
    }
    return r;
}

} // namespace quelmora::plot
