#include "clamps.h"

#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora {

namespace {

struct Rule
{
    bool commaStep;
    double upper; // above it -> upperText
    const char* upperText;
    double lower; // below it -> lowerText
    const char* lowerText;
    const char* overflowText;
};

double ValueOf(const std::string& text) { return text::TypedNumber(text); }

std::string Apply(const Rule& rule, std::string text)
{
    if (rule.commaStep)
        text = CommaToDot(std::move(text));
    double v = ValueOf(text);
    if (std::isinf(v))
        return rule.overflowText;
    if (v > rule.upper) {
        text = rule.upperText;
        v = ValueOf(text);
    }
    if (v < rule.lower)
        text = rule.lowerText;
    return text;
}

} // namespace

std::string CommaToDot(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

std::string ShortText(double value) { return text::GeneralNumberText(static_cast<float>(value)); }

std::string ClampTextSigned(std::string text)
{
    text = CommaToDot(std::move(text));
    double v = ValueOf(text);
    if (std::isinf(v))
        return "0";
    if (v > 1e30)
        text = "1E+30";
    else if (v < -1e30)
        text = "-1E+30";
    v = ValueOf(text);
    if (text.empty() || std::fabs(v) < 1e-30)
        text = "0";
    return text;
}

std::string ClampTextPositive(std::string text)
{
    // Zero, empty and unreadable texts read 0 and so fall below the lower limit.
    return Apply({ true, 1e30, "1E+30", 1e-30, "1e-30", "1" }, std::move(text));
}

std::string ClampTextPositiveLive(std::string text)
{
    text = CommaToDot(std::move(text));
    const double v = ValueOf(text);
    if (std::isinf(v))
        return "1";
    // Leaves room to type: an empty box, a lone sign or "0." must stay while they are typed.
    if (v == 0.0)
        return text;
    return Apply({ false, 1e30, "1E+30", 1e-30, "1e-30", "1" }, std::move(text));
}

std::string ClampTextSignedLive(std::string text)
{
    text = CommaToDot(std::move(text));
    double v = ValueOf(text);
    if (std::isinf(v))
        return "0";
    if (v > 1e30)
        text = "1E+30";
    else if (v < -1e30)
        text = "-1E+30";
    v = ValueOf(text);
    if (v != 0.0 && std::fabs(v) < 1e-30)
        text = "0";
    return text;
}

std::string ClampTextNonNegative(std::string text)
{
    return Apply({ true, 1e30, "1E+30", 0.0, "0", "1" }, std::move(text));
}

std::string ClampTextConverter(std::string text)
{
    return Apply({ true, 1e20, "1E+20", 0.0, "0", "0" }, std::move(text));
}

std::string ClampTextFunctionArg(std::string text)
{
    return Apply({ false, 1e18, "1E+18", 0.0, "0", "0" }, std::move(text));
}

std::string ClampTextFunctionArgSigned(std::string text)
{
    return Apply({ false, 1e18, "1E+18", -1e18, "-1E+18", "0" }, std::move(text));
}

std::string ClampTextAtLeastOne(std::string text)
{
    // An overflowing number is no usable width either: it becomes "1" as well.
    return Apply({ false, HUGE_VAL, "", 1.0, "1", "1" }, std::move(text));
}

std::string ClampText(ClampKind kind, std::string text)
{
    switch (kind) {
    case ClampKind::Signed:
        return ClampTextSigned(std::move(text));
    case ClampKind::Positive:
        return ClampTextPositive(std::move(text));
    case ClampKind::PositiveLive:
        return ClampTextPositiveLive(std::move(text));
    case ClampKind::SignedLive:
        return ClampTextSignedLive(std::move(text));
    case ClampKind::NonNegative:
        return ClampTextNonNegative(std::move(text));
    case ClampKind::Converter:
        return ClampTextConverter(std::move(text));
    case ClampKind::FunctionArg:
        return ClampTextFunctionArg(std::move(text));
    case ClampKind::FunctionArgSigned:
        return ClampTextFunctionArgSigned(std::move(text));
    case ClampKind::AtLeastOne:
        return ClampTextAtLeastOne(std::move(text));
    }
    return text;
}

std::vector<std::string> ConvertUnitRowTexts(
    const std::vector<double>& factors, double value, int source)
{
    std::vector<std::string> texts;
    if (source < 0 || static_cast<size_t>(source) >= factors.size())
        return texts;
    for (double factor : factors) {
        // The intermediate text of fifteen digits is part of the result: it rounds the quotient
        // before it is multiplied back.
        const double quotient = value / factor;
        const double shown = text::TypedNumber(text::GeneralNumberText(quotient))
            * factors[static_cast<size_t>(source)];
        // A factor of 0, one beyond the range of double (a density typed as 0 or 1E+999) or a
        // value beyond single precision has no number to show: the box says it overflowed,
        // never "nan".
        const float single = static_cast<float>(shown);
        if (std::isfinite(quotient) && std::isfinite(single))
            texts.push_back(ShortText(shown));
        else
            texts.push_back(
                std::signbit(quotient) != std::signbit(factors[static_cast<size_t>(source)])
                    ? "-inf"
                    : "inf");
    }
    texts[static_cast<size_t>(source)] = ShortText(value);
    return texts;
}

} // namespace quelmora
