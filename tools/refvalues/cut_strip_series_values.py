#!/usr/bin/python3
"""Reference values of two steady strip sums that the number of reflections cuts, for the test
CutStrip.EveryConsumerOfTheStripSums in tests/app/plot/linecalc_test.cpp (copied by hand).

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/cut_strip_series_values.py

1. The Fourier series of the steady drawdown in a leaky strip W wide (B the leakage factor), the
   pumping well dp and the observation well do from the first boundary, x apart along it, in
   units of K0 (s = Q / (2 pi T) times the value):
     I-I:   2 sum over k >= 1 of e^(-pi x q / W) / q sin(k pi dp / W) sin(k pi do / W),
            q = sqrt(k^2 + (W / (pi B))^2)
     II-II: (pi B / W) e^(-x / B) + the same with cosines
     I-II:  4 sum over k >= 1 of (-1)^k e^(-pi x p / (2 W)) / p cos((dp - W) m) sin((do - 2W) m),
            m = (2k - 1) pi / (2 W), p = sqrt((2k - 1)^2 + (2 W / (pi B))^2)
   taken whole (terms to 1E-40), beside the same cut at 5 terms, and checked against the image
   sums of K0 (the signs of the kinds), carried on until a pair adds less than 1E-40: the two
   forms of one drawdown must agree.
2. Between two no-flow boundaries, the sum over every image of a pumping well (both families,
   at dp + 2 k W and -dp + 2 k W across the strip, k over all integers) of lg(d(w2) / d(w1)), d
   the distances to two observation wells: summed symmetrically in k by mpmath's nsum
   (independent of any closed form), beside the sum the test's rule builds from the real well
   and N images of each family (A(n), B(n) as in strip_products_values.py) at N = 5, 20, 200.

The fixture of the test: W = 1000 m, every well 500 m from the first boundary, the observation
wells 10, 30 and 100 m along the strip, B = 2000 m, 5 reflections. Then the case of a short walk
through the program: W = 200 m, every well 50 m from the first boundary, the wells 10, 30 and
100 m along, B = 1000 m, 2 reflections (the series' 2 terms against its whole, and the no-flow
sum at 2 and 20 reflections against its whole). Last the no-flow sum of the fixture of
CalcLineParams.BoundedRowsOnTheTimeAndDifferencePlots: W = 400 m, the pumping well 15 m and the
observation wells 25 and 30 m from the first boundary, 10 and 20 m from the pumping well (0 and
sqrt(175) m along the strip), beside its cut at 20 reflections, 15 digits.
"""

import mpmath
from mpmath import besselk, cos, exp, floor, log10, mpf, pi, sin, sqrt

mpmath.mp.dps = 40


def series(kind, W, dp, do, x, B, terms=None):
    total = mpf(0)
    k = 0
    while True:
        k += 1
        if kind == "I-II":
            m = (2 * k - 1) * pi / (2 * W)
            p = sqrt((2 * k - 1) ** 2 + (2 * W / (pi * B)) ** 2)
            e = exp(-pi * x * p / (2 * W)) / p
            total += (-1) ** k * e * cos((dp - W) * m) * sin((do - 2 * W) * m)
        else:
            q = sqrt(k**2 + (W / (pi * B)) ** 2)
            e = exp(-pi * x * q / W) / q
            f = sin if kind == "I-I" else cos
            total += e * f(k * pi * dp / W) * f(k * pi * do / W)
        if terms is not None and k == terms:
            break
        if terms is None and e < mpf("1e-40"):
            break
    if kind == "I-II":
        return 4 * total
    if kind == "II-II":
        return (pi * B / W) * exp(-x / B) + 2 * total
    return 2 * total


def E(n):
    return floor(mpf(n) / 2)


def O(n):
    return floor(mpf(n - 1) / 2)


def families(W, dp, do, x):
    xa = lambda n: dp + do + 2 * (E(n) * (W - do) + O(n) * do)
    xb = lambda n: (W - do) + W - dp + 2 * (E(n) * do + O(n) * (W - do))
    return (lambda n: sqrt(x**2 + xa(n) ** 2)), (lambda n: sqrt(x**2 + xb(n) ** 2))


def signs(kind, n):
    if kind == "I-I":
        return (1, 1) if n % 2 == 0 else (-1, -1)
    if kind == "II-II":
        return (1, 1)
    p = lambda e: 1 if e % 2 == 0 else -1
    return (p(n // 2), p(n // 2)) if n % 2 == 0 else (p((n + 1) // 2), p((n + 3) // 2))


def images(kind, W, dp, do, x, B):
    A, Bf = families(W, dp, do, x)
    total = besselk(0, x / B)
    n = 0
    while True:
        n += 1
        s1, s2 = signs(kind, n)
        a, b = besselk(0, A(n) / B), besselk(0, Bf(n) / B)
        total += s1 * a + s2 * b
        if a + b < mpf("1e-40"):
            return total


def lg_distance(W, dp, do, x, k):
    # Every image of the no-flow strip, k a whole number.
    return log10(x**2 + (do - dp - 2 * k * W) ** 2) / 2 + log10(x**2 + (do + dp - 2 * k * W) ** 2) / 2


def whole_no_flow(W, dp, wells, w1, w2):
    (do1, x1), (do2, x2) = wells[w1], wells[w2]
    term = lambda k: lg_distance(W, dp, do2, x2, k) - lg_distance(W, dp, do1, x1, k)
    # The real well's own term: lg of the distance without the image at k = 0 across dp + do.
    pair = lambda k: term(k) + term(-k)
    return term(0) + mpmath.nsum(pair, [1, mpmath.inf])


def cut_no_flow(W, dp, wells, w1, w2, N):
    def lg_sum(do, x):
        A, Bf = families(W, dp, do, x)
        r = sqrt(x**2 + (do - dp) ** 2)
        return log10(r) + sum(log10(A(n)) + log10(Bf(n)) for n in range(1, N + 1))

    return lg_sum(*wells[w2]) - lg_sum(*wells[w1])


for title, W, d, B, N, more in (
    ("Fixture", mpf(1000), mpf(500), mpf(2000), 5, 200),
    ("Walk", mpf(200), mpf(50), mpf(1000), 2, 20),
):
    print(f"{title}: W = {W}, wells {d} m from the first boundary, B = {B}, {N} reflections")
    for kind in ("I-I", "II-II", "I-II"):
        for x in (10, 30, 100):
            x = mpf(x)
            whole = series(kind, W, d, d, x, B)
            image = images(kind, W, d, d, x, B)
            assert abs(whole - image) < mpf("1e-25") * abs(image), (kind, x, whole, image)
            cut = series(kind, W, d, d, x, B, N)
            print(f"  Leaky-{kind} x = {int(x)}: whole {mpmath.nstr(whole, 15)}; cut at {N} "
                  f"{mpmath.nstr(cut, 15)} (whole / cut {mpmath.nstr(whole / cut, 6)})")
    wells = {1: (d, mpf(10)), 2: (d, mpf(30)), 3: (d, mpf(100))}
    for w1, w2 in ((1, 3), (1, 2), (2, 3)):
        whole = whole_no_flow(W, d, wells, w1, w2)
        cuts = [cut_no_flow(W, d, wells, w1, w2, n) for n in (N, more)]
        big = cut_no_flow(W, d, wells, w1, w2, 2000)
        assert abs(big - whole) < mpf("1e-4") * abs(whole), (w1, w2, big, whole)
        print(f"  II-II sum of lg(d{w2} / d{w1}): whole {mpmath.nstr(whole, 15)}; cut at {N}, "
              f"{more}: {', '.join(mpmath.nstr(c, 15) for c in cuts)} "
              f"(whole / cut at {N} {mpmath.nstr(whole / cuts[0], 6)})")

W, dp = mpf(400), mpf(15)
wells = {1: (mpf(25), mpf(0)), 2: (mpf(30), sqrt(mpf(400) - 15**2))}
whole = whole_no_flow(W, dp, wells, 1, 2)
cut = cut_no_flow(W, dp, wells, 1, 2, 20)
print(f"Line fixture: II-II sum of lg(d2 / d1): whole {mpmath.nstr(whole, 15)}; cut at 20 "
      f"{mpmath.nstr(cut, 15)}")
