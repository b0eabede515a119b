#pragma once

namespace quelmora::dorv {

// Modified Bessel functions of the first and second kind, orders 0 and 1, real argument.
// Accuracy: that of the polynomial approximations, |relative error| below about 2e-7.
// Testing: spot values in both branches and at the seams against tabulated values.
// Implementation: Abramowitz & Stegun 9.8.1 - 9.8.8 with the printed coefficients (Euler's
// constant 0.57721566 as printed in 9.8.5). There are no guards: callers keep arguments of K0 and
// K1 in (0, 708], where exp(-x) does not underflow.
double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x); // series for x <= 2, asymptotic form above
double BesselK1(double x); // series for x <= 2, asymptotic form above

} // namespace quelmora::dorv
