/*
 * Decides how a straight line on a plot starts, moves under the keyboard, turns into a slope and
 * intercept, and reads out as text. Nothing is kept here between calls: the caller owns the ends
 * and step sizes, and ApplyLineKey changes them in place. Plot and scheme names work as lookup
 * keys compared character for character, so a renamed plot silently falls through to the default
 * branch of these functions. LineSlopeIntercept works from the current ends, while
 * LineReadoutTexts formats parameters that were already computed from such a line.
 */
#include "app/plot/straightline.h"

#include "app/plot/plotmodes.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <utility>

namespace quelmora::plot {

namespace {

// The smallest slope and intercept the parameter formulas are given: they divide by both.
constexpr float TinyValue = 1E-8F;

bool Descending(std::string_view plotName)
{
    return plotName == "(s / Q) - lg(r')" || plotName == "(s / Q) - lg(r)"
        || plotName == "s - lg(r')" || plotName == "s - lg(t - t0)";
}

// The value at x of the line through the two ends (the ends differ in x).
double ValueAt(const LineEnds& e, double x)
{
    return e.Y1 + (e.Y2 - e.Y1) * (x - e.X1) / (e.X2 - e.X1);
}

// Moves the first end by -dx and the second by +dx in x along the line, so the slope stays; a
// negative dx shortens it. Ends (0, 0) and (10, 20) with dx = 1 become (-1, -2) and (11, 22).
void Stretch(LineEnds& e, double dx)
{
    // ValueAt divides by the difference in x, which is 0 here.
    if (e.X1 == e.X2)
        return;
    const LineEnds old = e;
    e.Y1 = ValueAt(old, old.X1 - dx);
    e.X1 = old.X1 - dx;
    // Reads the moved first end together with the second end still in place. Both lie on the same
    // line, but X1 and Y1 must be set before this and X2 only after it.
    e.Y2 = ValueAt(e, old.X2 + dx);
    e.X2 = old.X2 + dx;
}

// Plots on which LineSlopeIntercept hands on the slope with its sign changed; the same plot can
// count under one scheme and not under another.
bool SlopeReversed(std::string_view scheme, std::string_view plot)
{
    if (scheme == "Theis")
        return plot == "(s / Q) - lg(r)" || plot == "s - lg(r)" || plot == "(s / Q) - lg(r')"
            || plot == "s - lg(r')";
    if (scheme == "Theis-II" || scheme == "Theis-II-II")
        return plot == "s - lg(r')";
    return scheme == "Unconf" && plot == "s* - lg(r)";
}

} // namespace

LineEnds DefaultLineEnds(std::string_view plotName, const WorldRange& w)
{
    const double dx = (w.Xmax - w.Xmin) / 9;
    const double dy = (w.Ymax - w.Ymin) / 9;
    // The initializer follows the member order X1, X2, Y1, Y2, not point by point. A range of 0 to
    // 9 on both axes gives (1, 1) to (8, 8), or (1, 8) to (8, 1) when descending.
    LineEnds e { w.Xmin + dx, w.Xmax - dx, w.Ymin + dy, w.Ymax - dy };
    if (Descending(plotName))
        std::swap(e.Y1, e.Y2);
    return e;
}

bool ApplyLineKey(int key, bool horizontal, const WorldRange& w, LineEnds& e, LineStepSizes& steps)
{
    const double sx = steps.X;
    const double sy = steps.Y;
    switch (key) {
    case keys::Refresh:
    case keys::Esc:
        return false;
    case keys::PageUp:
    case keys::PageDown:
        if (!horizontal)
            e.Y2 += key == keys::PageUp ? sy : -sy;
        break;
    case keys::Home:
    case keys::End:
        if (!horizontal)
            e.Y1 += key == keys::Home ? sy : -sy;
        break;
    // Shifting both ends by the same amount keeps the slope, so a horizontal line may move too.
    case keys::Left:
    case keys::Right: {
        const double d = key == keys::Right ? sx : -sx;
        e.X1 += d;
        e.X2 += d;
        break;
    }
    case keys::Up:
    case keys::Down: {
        const double d = key == keys::Up ? sy : -sy;
        e.Y1 += d;
        e.Y2 += d;
        break;
    }
    // Only the first end goes to the origin; the second stays, so the line tilts to pass through
    // (0, 0).
    case keys::Digit0:
    case keys::Pad0:
        if (!horizontal) {
            e.X1 = 0;
            e.Y1 = 0;
        }
        break;
    case keys::PadPlus:
        Stretch(e, sx);
        break;
    case keys::PadMinus:
        Stretch(e, -sx);
        break;
    // Digits 1 to 3 change only the steps and leave the ends alone, with effect from the next key
    // press. Digit 3 sets them afresh from the window: a width of 50 gives an x step of 5.
    case keys::Digit1:
        steps = { sx / 2, sy / 2 };
        break;
    case keys::Digit2:
        steps = { sx * 2, sy * 2 };
        break;
    case keys::Digit3:
        steps = { (w.Xmax - w.Xmin) / 10, (w.Ymax - w.Ymin) / 10 };
        break;
    default:
        break;
    }
    return true;
}

SlopeIntercept LineSlopeIntercept(
    const LineEnds& e, std::string_view schemeKey, std::string_view plotName)
{
    double c = e.X2 != e.X1 ? (e.Y2 - e.Y1) / (e.X2 - e.X1) : 0.0;
    if (c == 0)
        c = TinyValue;
    // Needs the slope as drawn, so the sign change comes afterwards. Ends (1, 8) and (8, 1) give c
    // = -1 and a = 9; a reversed plot then returns C = 1, A = 9.
    double a = e.Y2 - c * e.X2;
    if (SlopeReversed(schemeKey, plotName))
        c = -c;
    // An intercept this close to 0 becomes +1E-8 whichever sign it had.
    if (std::fabs(static_cast<float>(a)) <= TinyValue)
        a = TinyValue;
    return { c, a };
}

bool LineIndexIsTime(std::string_view plotName)
{
    return plotName == "(s / Q) - lg(r)" || plotName == "s - lg(r)" || plotName == "s* - lg(r)"
        || plotName == "(s / Q) - lg(r')" || plotName == "s - lg(r')" || plotName == "s - 1 / d";
}

namespace {

constexpr std::string_view NoValue = NoReadout;

// The cases in which the second parameter cannot be read from a sloped line of this plot.
bool SecondParamUnknown(const LineReadoutContext& c)
{
    const std::string_view s = c.SchemeKey;
    const std::string_view p = c.PlotName;
    if (c.Horizontal || (s == "Theis-I" && p == "s - lg(r')"))
        return true;
    if (p == "s - lg(t')" && c.Treatment == 1
        && ((s == "Theis" && c.WellCountKind == "Multi") || s == "Theis-II"))
        return true;
    if ((s == "Theis-I-I" || s == "Theis-II-II" || s == "Theis-I-II")
        && (p == "s - lg(t')" || p == "s - lg(r')"))
        return true;
    if (p == "s* - lg(t')" && s == "Unconf" && c.Treatment == 1)
        return true;
    return p == "s - lg(t - t0)" && s == "Theis" && c.Treatment == 4;
}

} // namespace

LineReadouts LineReadoutTexts(const AquiferParams& p, const LineReadoutContext& c)
{
    // A row never assigned stays empty, which is different from "--": empty leaves the label's
    // text alone.
    LineReadouts r;
    const DerivedValues& d = c.Derived;
    const auto shown = [](bool derived, float value) {
        return derived ? text::GeneralNumberText(value) : std::string(NoValue);
    };
    if (c.SchemeKey == "HeteroLine") {
        r.P1 = shown(d.TransmissivitySum, p.TransmissivitySum);
        const bool unknown
            = c.PlotName == "s - lg(t)" && (c.SchemeVariant == 0 || c.SchemeVariant == 2);
        r.P2 = shown(d.Diffusivity2 && !unknown, p.Diffusivity2);
        return r;
    }
    if (c.SchemeKey == "LeakyUnconst") {
        r.P1 = shown(d.TransmissivitySum, p.TransmissivitySum);
        return r;
    }
    r.P1 = shown(d.Transmissivity, p.Transmissivity);
    if (c.SchemeKey == "Slug test")
        return r;
    // Two conditions must hold: the formula formed the value, and this plot allows it to be read.
    r.P2 = shown(d.Diffusivity && !SecondParamUnknown(c), p.Diffusivity);
    if (c.SchemeKey == "Theis" && c.Treatment == 1 && c.WellCountKind == "Single")
        r.P3 = shown(d.TransmissivitySum, p.TransmissivitySum);
    return r;
}

// The horizontal case is settled first, so the fits below apply to sloped lines only.
LineStart InitialLineStart(std::string_view plotName, bool horizontal, bool rateDelay)
{
    const std::string_view p = plotName;
    if (horizontal)
        return p == "(s1* - s2*) - lg(t)" || p == "(s1 - s2) - lg(t)" ? LineStart::HorizontalAtTop
                                                                      : LineStart::HorizontalAtLast;
    if (p == "s - lg(t)" || p == "s - 1 / t ^ 0.5" || p == "s* - lg(t)")
        return LineStart::FitTime;
    if (p == "s - lg(t')")
        return rateDelay ? LineStart::Default : LineStart::FitTime;
    if (p == "s - lg(t / r ^ 2)" || p == "s - lg(t' / r ^ 2)" || p == "ds - d / t ^ 0.5"
        || p == "s* - lg(t / r ^ 2)")
        return LineStart::FitComposite;
    if (p == "s - lg(r)" || p == "s - 1 / d" || p == "s* - lg(r)")
        return LineStart::FitDistance;
    if (p == "lg(s0 / s) - t")
        return LineStart::LowerCorner;
    return LineStart::Default;
}

bool StartsOnDiagonal(std::string_view plotName, bool horizontal)
{
    return !horizontal && plotName.starts_with("s*");
}

} // namespace quelmora::plot
