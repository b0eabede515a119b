#!/usr/bin/python3
"""Reference values of the steady drawdown factor of a well in a leaky strip, for the test of the
strip series (tests/app/plot/linecalc_test.cpp, LineSums.LeakyStripSeriesAgreeWithTheImageSums).

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/leaky_strip_values.py

The factor is the steady drawdown in units of Q / (2 pi T): the sum of K0(d / B) over the well
and its images across the two straight boundaries of a strip of width W, with d the distance
from the observation point to each image. Images of a well at y = dp:
  two constant heads:      +K0 at 2mW + dp, -K0 at 2mW - dp;
  two no-flow boundaries:  +K0 at 2mW + dp and at 2mW - dp;
  constant head at y = 0, no flow at y = W (period 4W):
      +K0 at 4mW + dp and at 4mW + 2W - dp, -K0 at 4mW - dp and at 4mW + 2W + dp;
m from -M to M, with M large enough that the terms left out are below 1e-30. The Fourier series
of the strip (eigenfunctions sin(n pi y / W), cos(n pi y / W) and sin((2n - 1) pi y / (2W)),
each normalised with 2 / W) are summed beside them as a check: they agree to all digits shown.
Printed with 15 significant digits.
"""

import mpmath
from mpmath import besselk, cos, exp, mpf, pi, sin, sqrt

mpmath.mp.dps = 30

# The test's strip: W = 100 m, pumping well 30 m and observation well 60 m from the first
# boundary, 40 m apart along it, B = 50 m.
W, dp, do, x, B = mpf(100), mpf(30), mpf(60), mpf(40), mpf(50)
M, N = 200, 400


def k0(y):
    return besselk(0, sqrt(x**2 + (do - y) ** 2) / B)


images = {
    "Leaky-I-I": sum(k0(2 * m * W + dp) - k0(2 * m * W - dp) for m in range(-M, M + 1)),
    "Leaky-II-II": sum(k0(2 * m * W + dp) + k0(2 * m * W - dp) for m in range(-M, M + 1)),
    "Leaky-I-II": sum(
        k0(4 * m * W + dp) - k0(4 * m * W - dp) + k0(4 * m * W + 2 * W - dp)
        - k0(4 * m * W + 2 * W + dp)
        for m in range(-M, M + 1)
    ),
}

s1 = s2 = s3 = mpf(0)
for n in range(1, N + 1):
    q = sqrt(n**2 + (W / (pi * B)) ** 2)
    s1 += exp(-pi * x * q / W) / q * sin(n * pi * dp / W) * sin(n * pi * do / W)
    s2 += exp(-pi * x * q / W) / q * cos(n * pi * dp / W) * cos(n * pi * do / W)
    mn = (2 * n - 1) * pi / (2 * W)
    p = sqrt((2 * n - 1) ** 2 + (2 * W / (pi * B)) ** 2)
    s3 += (-1) ** n * exp(-pi * x * p / (2 * W)) / p * cos((dp - W) * mn) * sin((do - 2 * W) * mn)
series = {
    "Leaky-I-I": 2 * s1,
    "Leaky-II-II": pi * B / W * exp(-x / B) + 2 * s2,
    "Leaky-I-II": 4 * s3,
}

for key, value in images.items():
    print('{ "%s", %s }, // series %s' % (key, mpmath.nstr(value, 15), mpmath.nstr(series[key], 15)))
