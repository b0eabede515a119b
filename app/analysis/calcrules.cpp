/*
 * Turns float inputs and typed box texts into checked results for a parameter dialog. The numeric
 * functions widen to double before multiplying or dividing, so a limit can be tested before the
 * value is narrowed to float. The text functions return either the typed text or a replacement the
 * box can show. No function keeps state between calls.
 */
#include "calcrules.h"

#include "app/dialogs/clamps.h"
#include "core/solutions/func.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::calcrules {

std::optional<float> LeakageFactor(
    float T, float k1, float m1, bool secondAquitard, float k2, float m2)
{
    if (!secondAquitard) {
        if (k1 == 0.0f)
            return std::nullopt;
        // With the bound of 1e70 the root is at most 1e35, which still fits a float.
        const double q = static_cast<double>(m1) * T / k1;
        if (q > 1e70 || q < 0.0)
            return std::nullopt;
        return static_cast<float>(std::sqrt(q));
    }
    // With m1 = m2 = 10, T = 100 and k1 = k2 = 0.01 the denominator is 0.2, q is 50000 and the
    // result is about 223.6.
    const double denominator = static_cast<double>(k1) * m2 + static_cast<double>(k2) * m1;
    if (denominator > 1e35 || denominator == 0.0)
        return std::nullopt;
    const double q = static_cast<double>(m1) * T * m2 / denominator;
    if (q > 1e70 || q < 0.0)
        return std::nullopt;
    return static_cast<float>(std::sqrt(q));
}

std::optional<float> Diffusivity(float T, float S)
{
    if (S == 0.0f)
        return std::nullopt;
    const double a = static_cast<double>(T) / S;
    if (a > 1e30)
        return std::nullopt;
    return static_cast<float>(a);
}

float CappedProduct(float a, float b)
{
    const double p = static_cast<double>(a) * b;
    return p > 1e30 ? 1e30f : static_cast<float>(p);
}

std::optional<float> RiverBedShestakov(float T, float k0, float m0, float width)
{
    if (k0 <= 0.0f)
        return std::nullopt;
    const double c = static_cast<double>(T) * m0 / k0;
    if (c <= 0.0)
        return std::nullopt;
    const double L = std::sqrt(c);
    const double x = width / L;
    // x = 0 would divide by zero below, and the upper bound keeps exp(x) within double range. With
    // L = 10 and width = 10, x is 1 and the result about 13.13.
    if (x == 0.0 || x > 300.0)
        return std::nullopt;
    return static_cast<float>(L * (std::exp(x) + std::exp(-x)) / (std::exp(x) - std::exp(-x)));
}

std::optional<float> RiverBedHantush(float T, float m, float k0, float m0)
{
    if (m == 0.0f || k0 == 0.0f)
        return std::nullopt;
    return static_cast<float>(static_cast<double>(T) / m * m0 / k0);
}

std::optional<float> ShapeFactorValue(
    int shapeCase, float r, float Lf, float m, float anisotropy, bool modified)
{
    // The case number travels in a local Session, so the session of the open test is not touched.
    Session s;
    s.Analysis.ShapeFactorCase = static_cast<int16_t>(shapeCase);
    const float f = func::ShapeFactor(s, r, Lf, m, std::sqrt(anisotropy));
    if (f == 0.0f || !std::isfinite(f))
        return std::nullopt;
    return modified ? static_cast<float>(f / TwoPi) : f;
}

double ToggleModified(double value, bool nowModified)
{
    return nowModified ? value / TwoPi : value * 2.0 * 3.14159265358979;
}

std::string CheckParamText(const std::string& text)
{
    const double v = text::TypedNumber(text);
    if (v > 1e30)
        return "1E+30";
    if (v < 0.0)
        return "0";
    // Zero can be a typed zero or an unreadable text, so the characters decide: "0.0" has a digit
    // and stays.
    if (v == 0.0) {
        // A text that holds no number at all cannot be read; keep what is being typed ("", "0.").
        bool digit = false;
        for (char ch : text)
            digit = digit || (ch >= '0' && ch <= '9');
        if (!digit && !text.empty() && text != "." && text != "-")
            return "0";
    }
    return text;
}

std::string ReflectionText(const std::string& text)
{
    // The sign goes first and the fraction second, so -12.7 gives 12.
    const double v = std::trunc(std::fabs(text::TypedNumber(CommaToDot(text))));
    if (v < 2.0)
        return "2";
    if (v > 9999.0)
        return "20";
    return text::NumberText(static_cast<float>(v));
}

} // namespace quelmora::calcrules
