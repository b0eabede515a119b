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
Printed with 17 significant digits. The products converge only as 1 / N (I-I-I as 1 / N^2), and
N = 8 leaves out images that count: the program takes the whole products instead, printed after
the cut ones (the rate-weighted sum with each product rounded to single precision, as the
program rounds it). They come from the closed forms of the image series, with X = pi x / W,
D = pi (dp + do) / W, E = pi (do - dp) / W, x = y for the strip's own images and x = dp2 + do2
for their mirrors in the third boundary:
  I-I:   P(x) = sqrt((cosh X - cos D) / (cosh X - cos E))
  I-II:  M(x) = sqrt((cosh X - cos D) (cosh X + cos E) / ((cosh X - cos E) (cosh X + cos D)))
         over 2 W
  I-I-I = P(y) / P(z), I-I-II = P(y) P(z), I-II-I = M(y) / M(z), I-II-II = M(y) M(z),
  II-II-I = sqrt(F(z) / F(y)) with F(x) = (cosh X - cos D) (cosh X - cos E)
each checked against its product at N = 2^12, 2^13 and 2^14 extrapolated twice in 1 / N.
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


def closed_forms(w):
    y = sqrt(abs(w["r"] ** 2 - (do - w["dp"]) ** 2))

    def terms(x, width):
        X, D, E = pi * x / width, pi * (w["dp"] + do) / width, pi * (do - w["dp"]) / width
        return cosh(X), cos(D), cos(E)

    def P(x):
        ch, cd, ce = terms(x, W)
        return sqrt((ch - cd) / (ch - ce))

    def M(x):
        ch, cd, ce = terms(x, 2 * W)
        return sqrt((ch - cd) * (ch + ce) / ((ch - ce) * (ch + cd)))

    def F(x):
        ch, cd, ce = terms(x, W)
        return (ch - cd) * (ch - ce)

    return y, P, M, F


def single(v):
    return mpf(struct.unpack("f", struct.pack("f", float(v)))[0])


y, P, M, F = closed_forms(wells[0])
z = wells[0]["dp2"] + do2
whole = {
    "StripImageRatio": P(y),
    "CrossEquivDistanceA": P(y) / P(z),
    "CrossEquivDistanceB": P(y) * P(z),
    "CrossEquivDistanceC": sqrt(F(z) / F(y)),
    "CrossEquivDistanceD": M(y) / M(z),
    "CrossEquivDistanceE": M(y) * M(z),
}


def products(n):
    """The products of the rules at n reflections of each family."""
    ratio = A(n) / r
    for k in range(1, n, 2):
        ratio *= (A(k) / A(k + 1)) * (B(k) / B(k + 1))
    a = c / r
    b = A(n) / r * CA(n) / c
    for k in range(1, n, 2):
        a *= A(k) / CA(k) * B(k) / CB(k) * CA(k + 1) / A(k + 1) * CB(k + 1) / B(k + 1)
        b *= A(k) / A(k + 1) * B(k) / B(k + 1) * CA(k) / CA(k + 1) * CB(k) / CB(k + 1)
    cc = c / r
    for k in range(1, n + 1):
        cc *= CA(k) / A(k) * CB(k) / B(k)
    d = A(n) / r * c / CA(n)
    e = A(n) / r * CA(n) / c
    for k in range(1, n - 2, 4):
        strip = A(k) / A(k + 2) * A(k + 1) / A(k + 3) * B(k + 1) / B(k) * B(k + 2) / B(k + 3)
        mirrored = CA(k) / CA(k + 2) * CA(k + 1) / CA(k + 3) * CB(k + 1) / CB(k) * CB(k + 2) / CB(k + 3)
        d *= strip / mirrored
        e *= strip * mirrored
    return {
        "StripImageRatio": ratio,
        "CrossEquivDistanceA": a,
        "CrossEquivDistanceB": b,
        "CrossEquivDistanceC": cc,
        "CrossEquivDistanceD": d,
        "CrossEquivDistanceE": e,
    }


runs = [products(2**k) for k in (12, 13, 14)]
for name, value in whole.items():
    l1, l2, l4 = (mpmath.log(run[name]) for run in runs)
    extrapolated = (4 * (2 * l4 - l2) - (2 * l2 - l1)) / 3
    assert abs(extrapolated - mpmath.log(value)) < mpf("1e-8"), (name, extrapolated, value)
    print("whole %s: %s" % (name, mpmath.nstr(value, 17)))
lgsum = sum(w["Q"] * log10(single(closed_forms(w)[1](closed_forms(w)[0]))) for w in wells)
print("whole StripLgSum: %s" % mpmath.nstr(lgsum, 17))
