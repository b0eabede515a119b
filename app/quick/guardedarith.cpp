/*
 * Forms products, quotients and leakage factors in double and narrows them to float, giving 0 for
 * an unusable divisor; GeometricRatio alone stays in double and has no guard.
 */
#include "guardedarith.h"

#include <cmath>

namespace quelmora {

namespace {

constexpr double Limit = 1e30;
constexpr double SmallestDivisor = 1e-30;

// The double is tested before the cast, so a positive value that passes fits a float, whose
// maximum is about 3.4E+38. A NaN compares false and passes through.
float Capped(double value) { return value > Limit ? 0.0f : static_cast<float>(value); }

} // namespace

float ParamMul(double a, float b) { return Capped(a * static_cast<double>(b)); }

float ParamDiv(double a, float b)
{
    if (b == 0.0f)
        return 0.0f;
    return Capped(a / static_cast<double>(b));
}

float ParamMulDiv(double a, double c, float b)
{
    if (c == 0.0)
        return 0.0f;
    return Capped(static_cast<double>(b) * a / c);
}

float ParamMulDiv2(double a, float b, double c)
{
    if (c == 0.0)
        return 0.0f;
    return Capped(static_cast<double>(b) * a / c);
}

float ParamLeakageFactor(double a, float b, float c, double d)
{
    if (d < SmallestDivisor)
        return 0.0f;
    return static_cast<float>(std::sqrt(static_cast<double>(b) * a * static_cast<double>(c) / d));
}

float ParamLeakageFactor2(double k, double k1, double k2, float thickness, float aquitardThickness,
    float aquitard2Thickness)
{
    const double m = thickness;
    const double m1 = aquitardThickness;
    const double m2 = aquitard2Thickness;
    const double denominator = m2 * k1 + m1 * k2;
    if (denominator < SmallestDivisor)
        return 0.0f;
    return static_cast<float>(std::sqrt(m * k * m1 * m2 / denominator));
}

double GeometricRatio(float first, float last, int16_t n)
{
    // From 1 to 100 in 3 values the exponent is 1 / 2 and the ratio 10, giving 1, 10, 100.
    return std::pow(static_cast<double>(last) / static_cast<double>(first), 1.0 / (n - 1));
}

} // namespace quelmora
