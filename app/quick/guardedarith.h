#pragma once

#include <cstdint>

namespace quelmora {

// Derived hydraulic parameters with a guard: each product or quotient is formed in double
// precision, in the order written (product first, then the division), and returned rounded to
// single precision, or 0 where the value would be undefined or oversized. The guards compare
// signed values, so a negative result passes unchanged. A 0 shown to the user is the sign of a
// zero divisor or an oversized result.

// a * b; 0 when the product is above 1E+30 (exactly 1E+30 passes).
float ParamMul(double a, float b);
// a / b; 0 when b is exactly 0 or the quotient is above 1E+30.
float ParamDiv(double a, float b);
// b * a / c, the divisor second; 0 when c is exactly 0 or the result is above 1E+30.
float ParamMulDiv(double a, double c, float b);
// b * a / c, the divisor last; 0 as ParamMulDiv.
float ParamMulDiv2(double a, float b, double c);
// Leakage factor sqrt(b * a * c / d) (B = sqrt(k m m' / k')); 0 when d is below 1E-30 (every
// d <= 0 included). No upper limit.
float ParamLeakageFactor(double a, float b, float c, double d);
// Leakage factor of an aquifer between two aquitards, sqrt(m k m' m'' / (m'' k1 + m' k2)), with
// the thicknesses m (aquifer), m' and m'' (first and second aquitard); 0 when the denominator
// is below 1E-30. No upper limit.
float ParamLeakageFactor2(double k, double k1, double k2, float thickness, float aquitardThickness,
    float aquitard2Thickness);
// Ratio of a geometric series of n values from first to last: (last / first)^(1 / (n - 1)), in
// double precision and unguarded: the caller keeps first != 0, n >= 2 and last / first >= 0.
double GeometricRatio(float first, float last, int16_t n);

} // namespace quelmora
