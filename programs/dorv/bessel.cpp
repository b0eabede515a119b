#include "bessel.h"

#include <cmath>

namespace quelmora::dorv {

// Uses x through its square or its magnitude alone, so both signs of an argument give the same
// result.
double BesselI0(double x)
{
    const double ax = std::fabs(x);
    // Below the seam y runs from 0 up to 1; at |x| = 3.75 the other form takes over, also with y =
    // 1. The coefficients are fitted to their own side, so this bound cannot be moved without
    // replacing them.
    if (ax < 3.75) {
        // A&S 9.8.1, t = x / 3.75.
        const double y = (x / 3.75) * (x / 3.75);
        return 1.0
            + y
            * (3.5156229
                + y
                    * (3.0899424
                        + y * (1.2067492 + y * (0.2659732 + y * (0.0360768 + y * 0.0045813)))));
    }
    // A&S 9.8.2.
    const double y = 3.75 / ax;
    // exp(ax) overflows to infinity for |x| above about 709, and the result with it.
    return (std::exp(ax) / std::sqrt(ax))
        * (0.39894228
            + y
                * (0.01328592
                    + y
                        * (0.00225319
                            + y
                                * (-0.00157565
                                    + y
                                        * (0.00916281
                                            + y
                                                * (-0.02057706
                                                    + y
                                                        * (0.02635537
                                                            + y
                                                                * (-0.01647633
                                                                    + y * 0.00392377))))))));
}

double BesselI1(double x)
{
    const double ax = std::fabs(x);
    if (ax < 3.75) {
        // A&S 9.8.3.
        const double y = (x / 3.75) * (x / 3.75);
        // The factor x stands outside the polynomial, so x = 0 gives exactly 0 and a tiny x gives
        // x / 2.
        return x
            * (0.5
                + y
                    * (0.87890594
                        + y
                            * (0.51498869
                                + y
                                    * (0.15084934
                                        + y * (0.02658733 + y * (0.00301532 + y * 0.00032411))))));
    }
    // A&S 9.8.4.
    const double y = 3.75 / ax;
    return (std::exp(ax) / std::sqrt(ax))
        * (0.39894228
            + y
                * (-0.03988024
                    + y
                        * (-0.00362018
                            + y
                                * (0.00163801
                                    + y
                                        * (-0.01031555
                                            + y
                                                * (0.02282967
                                                    + y
                                                        * (-0.02895312
                                                            + y
                                                                * (0.01787654
                                                                    + y * -0.00420059))))))));
}

// x = 0 gives infinity, because the logarithm is infinite while BesselI0(0) is 1; a negative x
// gives NaN.
double BesselK0(double x)
{
    if (x <= 2.0) {
        // A&S 9.8.5.
        const double y = x * x / 4.0;
        // x is at most 2 here, so BesselI0 answers from its small-argument polynomial. At x = 2
        // the logarithm is 0 and y = 1, which leaves the plain sum of the coefficients,
        // 0.11389388.
        return (-std::log(x / 2.0) * BesselI0(x))
            + (-0.57721566
                + y
                    * (0.42278420
                        + y
                            * (0.23069756
                                + y
                                    * (0.03488590
                                        + y * (0.00262698 + y * (0.00010750 + y * 0.00000740))))));
    }
    // A&S 9.8.6, with exp(-x) rather than a division by exp(x) so that x up to 708 stays finite.
    const double y = 2.0 / x;
    return (std::exp(-x) / std::sqrt(x))
        * (1.25331414
            + y
                * (-0.07832358
                    + y
                        * (0.02189568
                            + y
                                * (-0.01062446
                                    + y * (0.00587872 + y * (-0.00251540 + y * 0.00053208))))));
}

// x = 0 gives NaN rather than infinity: the infinite logarithm meets BesselI1(0) = 0.
double BesselK1(double x)
{
    if (x <= 2.0) {
        // A&S 9.8.7.
        const double y = x * x / 4.0;
        // At x = 2 the logarithm drops out and y = 1: half the coefficient sum 0.27973176 gives
        // 0.13986588.
        return (std::log(x / 2.0) * BesselI1(x))
            + (1.0 / x)
            * (1.0
                + y
                    * (0.15443144
                        + y
                            * (-0.67278579
                                + y
                                    * (-0.18156897
                                        + y
                                            * (-0.01919402
                                                + y * (-0.00110404 + y * -0.00004686))))));
    }
    // A&S 9.8.8.
    const double y = 2.0 / x;
    return (std::exp(-x) / std::sqrt(x))
        * (1.25331414
            + y
                * (0.23498619
                    + y
                        * (-0.03655620
                            + y
                                * (0.01504268
                                    + y * (-0.00780353 + y * (0.00325614 + y * -0.00068245))))));
}

} // namespace quelmora::dorv
