/*
 * Turns the text typed in a dialog box into the text the box shows next. The box functions parse
 * it to a double, truncate or clamp that and format it again; the last two check a window's limits
 * and word the refusal. No state is kept between calls.
 */
#include "modelboxes.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::amodel {

namespace {

double Value(const std::string& text) { return text::TypedNumber(text); }

std::string Whole(double v)
{
    // Clamped before the cast, because converting NaN, infinity or a value too large for the
    // integer type is undefined. The sign survives and NaN counts as positive.
    if (!std::isfinite(v) || std::fabs(v) >= 2147483647.0)
        v = std::copysign(2147483647.0, std::isnan(v) ? 1.0 : v);
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

} // namespace

std::string SectionShareOnLeave(const std::string& text)
{
    return Whole(std::fabs(std::trunc(Value(text))));
}

std::string SectionBlockOnLeave(const std::string& text, int maximum)
{
    double v = Value(text);
    if (v <= 0.0)
        v = 1.0;
    v = std::trunc(v);
    if (v > maximum)
        v = maximum;
    return Whole(v);
}

std::string LineWidthOnChange(const std::string& text)
{
    double v = std::trunc(Value(text));
    if (v < 1.0)
        v = 1.0;
    return Whole(v);
}

std::optional<std::string> BoundEndOnLeave(
    const std::string& text, const std::string& originText, double origin, double extent)
{
    const double v = Value(text);
    if (v < origin)
        return originText;
    // With origin 100 and extent 50, "160" becomes "150", while "120" gives nothing and the box
    // stays as typed.
    if (v > origin + extent)
        return CommaToDot(text::GeneralNumberText(static_cast<float>(origin + extent)));
    return std::nullopt;
}

std::string LimitOnLeave(const std::string& text, double origin, double extent)
{
    double v = Value(text);
    if (v < origin)
        v = origin;
    if (v > origin + extent)
        v = origin + extent;
    return CommaToDot(text::GeneralNumberText(static_cast<float>(v)));
}

bool LimitsAccepted(double x1, double y1, double x2, double y2) { return x2 > x1 && y2 > y1; }

std::string LimitsMessage(bool english)
{
    return english ? "X1 >= X2 or Y1 >= Y2" : "X1 >= X2 или Y1 >= Y2";
}

} // namespace quelmora::amodel
