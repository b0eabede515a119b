/*
 * Turns typed box texts into texts the dialog can show, mostly by parsing a number, limiting it
 * and formatting it again. The functions keep no state and depend on their arguments alone.
 */
#include "matchrules.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"
#include "matchfiles.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace quelmora::matching {

bool TimeListKind(PlotKind kind)
{
    return kind == PlotKind::Sc_LgR || kind == PlotKind::S_LgR || kind == PlotKind::LgS_LgR
        || kind == PlotKind::S_InvD;
}

bool LimitsInRealUnits(PlotKind kind, bool axisClassic) { return axisClassic && InfoOf(kind).LogX; }

std::pair<std::string, std::string> DefaultLimitTexts(float xmin, float xmax, bool realUnits)
{
    if (!realUnits)
        return { ValueText(xmin), ValueText(xmax) };
    // The plot's x is a decimal exponent here: -1 shows as 0.1 and 2 as 100.
    auto real = [](float x) { return ValueText(static_cast<float>(std::pow(10.0, x))); };
    return { real(xmin), real(xmax) };
}

std::string FreqPlotText(const std::string& typed)
{
    const double v = text::TypedNumber(CommaToDot(typed));
    // This test comes before the cast, because a value outside the range of long, which can be 32
    // bits, has no defined result. "-25.7" passes and gives 25.
    if (!std::isfinite(v) || std::abs(v) >= 1e9)
        return std::to_string(MinCurvePoints);
    const long n = std::labs(static_cast<long>(std::trunc(v)));
    return n < MinCurvePoints ? std::to_string(MinCurvePoints) : std::to_string(n);
}

std::string MoenchText(int index, const std::string& typed)
{
    std::string out = ClampTextPositive(typed);
    // The other options may be fractions, so their clamped text is returned as it is.
    if (index != 3 && index != 4)
        return out;
    double v = std::trunc(text::TypedNumber(out));
    if (index == 3 && v > 30000)
        v = 30000;
    // Truncation comes first: 12.7 becomes 12 and 3.9 becomes 3, then 4.
    if (index == 4)
        v = v < 4 ? 4 : (v > 12 ? 12 : v);
    return ValueText(v);
}

std::string LimitText(const std::string& typed, bool realUnits)
{
    std::string out = ClampTextSigned(typed);
    if (realUnits)
        return out;
    const double v = text::TypedNumber(out);
    if (v > 30)
        return "30";
    if (v < -30)
        return "-30";
    return out;
}

std::string LineWidthText(const std::string& typed)
{
    // The comma is replaced only for the comparison; a width within the range returns exactly as
    // typed.
    const double v = text::TypedNumber(CommaToDot(typed));
    if (v <= 0)
        return "1";
    return v > MaxCurveWidth ? std::to_string(MaxCurveWidth) : typed;
}

std::string PointSizeText(const std::string& typed)
{
    const double v = text::TypedNumber(CommaToDot(typed));
    if (v < MinPointSize)
        return std::to_string(MinPointSize);
    return v > MaxPointSize ? std::to_string(MaxPointSize) : typed;
}

std::string ValueText(float value) { return CommaToDot(text::GeneralNumberText(value)); }
std::string ValueText(double value) { return CommaToDot(text::GeneralNumberText(value)); }

} // namespace quelmora::matching
