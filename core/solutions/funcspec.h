#pragma once

// Elementary and special functions of the analytical core.
// Accuracy: that of the cited Abramowitz & Stegun approximations (stated per function below);
//   the series (BesselIn, BesselKn) to about 1e-15 relative within their ranges.
// Testing: spot values per branch and seam, W(u) against a 30-digit table made by
//   tools/refvalues/e1_table.py, the Bessel functions against std::cyl_bessel_*.
// Implementation: closed-form polynomial and rational approximations, evaluated in double;
//   arguments typed float are single-precision values by contract.

#include "core/testdata/session.h"

#include <cstdint>

namespace quelmora::funcspec {

// The value of pi used by every formula of the analytical core, and its multiples.
inline constexpr double Pi = 3.14159265358979;
inline constexpr double TwoPi = 6.28318530717958;
// Euler's constant.
inline constexpr double EulerGamma = 0.577215664901533;

// Decimal logarithm rounded to single; 0 for x <= 0.
float Lg(float x);
// Decimal logarithm of a double; 0 for x <= 0.
double Lg8(double x);

// Hyperbolic functions from both exponentials. Cosh and Sinh give 0 for x > 700, Tanh gives 1
// for x > 25. Below about -709.78 the exponential overflows: EvaluationError.
double Cosh(double x);
double Sinh(double x);
double Tanh(double x);
// ln(sqrt(x x + 1) + x); EvaluationError where that is not finite.
double Asinh(double x);

// Theis well function W(u) = E1(u); 0 for u <= 0. Abramowitz & Stegun 5.1.53 below u = 1
// (|error| < 2e-7), the rational form 5.1.56 from u = 1 on (|u e^u W - approx| < 5e-5).
double WellFunction(float u);

// Complementary error function, Abramowitz & Stegun 7.1.26 (|error| <= 1.5e-7).
double Erfc(float x);
double Erf(float x);
// First repeated integral of erfc: e^(-x^2) / sqrt(pi) - x erfc(x).
double Ierfc(float x);
// Derivative of erf: (2 / sqrt(pi)) e^(-x^2).
double ErfDerivative(float x);

// Bessel functions of the first and second kind, Abramowitz & Stegun 9.4.1 to 9.4.6
// (absolute error below about 1e-7). Y0 and Y1 give 0 for x <= 0.
double BesselJ0(double x);
double BesselJ1(double x);
double BesselY0(double x);
double BesselY1(double x);

// Modified Bessel functions, Abramowitz & Stegun 9.8.1 to 9.8.8 (relative error below about
// 5e-7). I0 and I1 give the finite value 1e300 above 700; K0 and K1 give 0 for x <= 0 and for
// x > 700, which the solutions rely on.
double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x);
double BesselK1(double x);

// n! as a product in double; 1 for n < 1. EvaluationError above 170 (double overflow).
double Factorial(int n);

// I_n(x) by the power series Abramowitz & Stegun 9.6.10 (at most 151 terms, terms whose
// coefficient 1 / (k! (n + k)!) is below 1e-50 dropped, which limits the accuracy above
// x of about 30). Orders 0 to 20; any other order is an EvaluationError.
double BesselIn(int32_t n, double x);
// K_n(x) of the order |n| for x > 0: the series Abramowitz & Stegun 9.6.11 up to x = 9.55, the
// asymptotic expansion 9.7.2 above; 0 above ln(1e300). EvaluationError for x <= 0, and when a
// series reaches its term limit or overflows.
double BesselKn(int32_t n, double x);

// sin x and cos x (x in radians), with an exact 0 at the whole-degree zeros when the functions
// calculator is set to degrees (session.AngleInDegrees).
double SinDeg(const Session& session, double x);
double CosDeg(const Session& session, double x);

// arcsin and arccos through the arctangent, giving +-pi/2 (arcsin) and 0 or pi (arccos) at
// |x| = 1 without dividing by zero. EvaluationError for |x| > 1.
double ArcSin(double x);
double ArcCos(double x);

} // namespace quelmora::funcspec
