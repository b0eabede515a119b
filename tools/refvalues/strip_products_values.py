#!/usr/bin/python3
"""Reference values of the steady image products of the strip and of the strip closed by a third
boundary, for the test LineSums.StripAndCrossProductsFromTheImageDistances in
tests/app/plot/linecalc_test.cpp (copied by hand).

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/strip_products_values.py

Images of pumping well p seen from the observation point, in a strip of width W, the well dp and
the point do from the first boundary, y apart along it (y from r and the two offsets), dp2 and do2
from the third boundary that closes the strip at right angles:
  A(n) = sqrt(y^2 + xA(n)^2),  xA(n) = dp + do + 2 (E(n) (W - do) + O(n) do)
  B(n) = sqrt(y^2 + xB(n)^2),  xB(n) = (W - do) + W - dp + 2 (E(n) do + O(n) (W - do))
  CA(n), CB(n): the same with y replaced by dp2 + do2 (the strip images mirrored across the
  third boundary); c = sqrt((dp - do)^2 + (dp2 + do2)^2), the real well's mirror;
E(n) = floor(n / 2), O(n) = floor((n - 1) / 2). The products take the images in pairs or in
periods of four, one factor at a time, N = ReflectionCount images of each family:
  StripImageRatio (I-I):   A(N) / r * prod over n = 1, 3 .. <= N - 1 of (A(n) / A(n+1)) (B(n) / B(n+1))
  StripLgSum (I-I):        sum over wells of Q lg(P), P = A(1) B(1) / r * prod over n = 2, 4 ..
                           <= N - 1 of (A(n+1) / A(n)) (B(n+1) / B(n)), divided by A(N)
  I-I-I:   c / r * prod over n = 1, 3 .. <= N - 1 of A(n) / CA(n) B(n) / CB(n) CA(n+1) / A(n+1)
           CB(n+1) / B(n+1)
  I-I-II:  A(N) / r * CA(N) / c * prod over n = 1, 3 .. <= N - 1 of A(n) / A(n+1) B(n) / B(n+1)
           CA(n) / CA(n+1) CB(n) / CB(n+1)
  II-II-I: c / r * prod over n = 1 .. N of CA(n) / A(n) CB(n) / B(n)
  I-II-I:  A(N) / r * c / CA(N) * prod over n = 1, 5 .. <= N - 3 of the mixed strip's four factors
           A(n) / A(n+2) A(n+1) / A(n+3) B(n+1) / B(n) B(n+2) / B(n+3) and their mirrors inverted,
           CA(n+2) / CA(n) CA(n+3) / CA(n+1) CB(n) / CB(n+1) CB(n+3) / CB(n+2) (a constant-head
           third boundary turns the mirrored images' signs round)
  I-II-II: A(N) / r * CA(N) / c * the same with the mirrors as they stand, CA(n) / CA(n+2)
           CA(n+1) / CA(n+3) CB(n+1) / CB(n) CB(n+2) / CB(n+3)
Printed with 17 significant digits. The products of the strip between two constant heads
converge only as 1 / N, and N = 8 leaves out images that count: the program takes the whole
product instead, the square root of the closed form of the image series, (cosh X - cos D) /
(cosh X - cos E) with X = pi y / W, D = pi (dp + do) / W, E = pi (do - dp) / W, printed after the
cut ones (the rate-weighted sum with each product rounded to single precision, as the program
rounds it).
"""

import struct

import mpmath
from mpmath import cos, cosh, floor, log10, mpf, pi, sqrt

mpmath.mp.dps = 40

# The test's strip: W = 100 m, N = 8, one observation point 60 m from the first boundary and 60 m
# from the third; pumping well 1 (Q = 100) 30 m and 20 m from them, 50 m from the point (y = 40);
# pumping well 2 (Q = 300) 80 m from the first boundary, 29 m from the point (y = 21).
W, N, do, do2 = mpf(100), 8, mpf(60), mpf(60)
wells = [
    {"dp": mpf(30), "dp2": mpf(20), "r": mpf(50), "Q": mpf(100)},
    {"dp": mpf(80), "dp2": mpf(0), "r": mpf(29), "Q": mpf(300)},
]


def E(n):
    return floor(mpf(n) / 2)


def O(n):
    return floor(mpf(n - 1) / 2)


def images(w):
    dp, r = w["dp"], w["r"]
    y = sqrt(abs(r**2 - (do - dp) ** 2))
    z = w["dp2"] + do2
    xa = lambda n: dp + do + 2 * (E(n) * (W - do) + O(n) * do)
    xb = lambda n: (W - do) + W - dp + 2 * (E(n) * do + O(n) * (W - do))
    return (
        lambda n: sqrt(y**2 + xa(n) ** 2),
        lambda n: sqrt(y**2 + xb(n) ** 2),
        lambda n: sqrt(z**2 + xa(n) ** 2),
        lambda n: sqrt(z**2 + xb(n) ** 2),
        sqrt((dp - do) ** 2 + z**2),
    )


A, B, CA, CB, c = images(wells[0])
r = wells[0]["r"]

ratio = A(N) / r
for n in range(1, N, 2):
    ratio *= (A(n) / A(n + 1)) * (B(n) / B(n + 1))

lgsum = mpf(0)
for w in wells:
    a, b, _, _, _ = images(w)
    p = a(1) * b(1) / w["r"]
    for n in range(2, N, 2):
        p *= (a(n + 1) / a(n)) * (b(n + 1) / b(n))
    lgsum += w["Q"] * log10(p / a(N))

cross_a = c / r
cross_b = A(N) / r * CA(N) / c
for n in range(1, N, 2):
    cross_a *= A(n) / CA(n) * B(n) / CB(n) * CA(n + 1) / A(n + 1) * CB(n + 1) / B(n + 1)
    cross_b *= A(n) / A(n + 1) * B(n) / B(n + 1) * CA(n) / CA(n + 1) * CB(n) / CB(n + 1)
cross_c = c / r
for n in range(1, N + 1):
    cross_c *= CA(n) / A(n) * CB(n) / B(n)
cross_d = A(N) / r * c / CA(N)
cross_e = A(N) / r * CA(N) / c
for n in range(1, N - 2, 4):
    strip = A(n) / A(n + 2) * A(n + 1) / A(n + 3) * B(n + 1) / B(n) * B(n + 2) / B(n + 3)
    mirrored = CA(n) / CA(n + 2) * CA(n + 1) / CA(n + 3) * CB(n + 1) / CB(n) * CB(n + 2) / CB(n + 3)
    cross_d *= strip / mirrored
    cross_e *= strip * mirrored

for name, value in [
    ("StripImageRatio", ratio),
    ("StripLgSum", lgsum),
    ("CrossEquivDistanceA", cross_a),
    ("CrossEquivDistanceB", cross_b),
    ("CrossEquivDistanceC", cross_c),
    ("CrossEquivDistanceD", cross_d),
    ("CrossEquivDistanceE", cross_e),
]:
    print("%s: %s" % (name, mpmath.nstr(value, 17)))


def whole(w):
    y = sqrt(abs(w["r"] ** 2 - (do - w["dp"]) ** 2))
    X, D, E = pi * y / W, pi * (w["dp"] + do) / W, pi * (do - w["dp"]) / W
    return sqrt((cosh(X) - cos(D)) / (cosh(X) - cos(E)))


def single(v):
    return mpf(struct.unpack("f", struct.pack("f", float(v)))[0])


print("whole StripImageRatio: %s" % mpmath.nstr(whole(wells[0]), 17))
print("whole StripLgSum: %s" % mpmath.nstr(sum(w["Q"] * log10(single(whole(w))) for w in wells), 17))
