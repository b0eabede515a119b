#!/usr/bin/python3
"""Reference values of the whole steady image products of a strip (every reflection taken), for
the test CutStrip.EveryConsumerOfTheStripSums in tests/app/plot/linecalc_test.cpp (copied by
hand).

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/whole_strip_products_values.py

The strip is W = 1000 m wide; the pumping well and the observation wells all lie 500 m from the
first boundary, the wells 10, 30 and 100 m from the pumping well (y = r along the strip). Images
as in strip_products_values.py:
  A(n) = sqrt(y^2 + xA(n)^2),  xA(n) = dp + do + 2 (E(n) (W - do) + O(n) do)
  B(n) = sqrt(y^2 + xB(n)^2),  xB(n) = (W - do) + W - dp + 2 (E(n) do + O(n) (W - do))
The products of the rules, with N images of each family:
  I-I:  P(N) = A(1) B(1) / r * prod over n = 2, 4 .. <= N - 1 of (A(n+1) / A(n)) (B(n+1) / B(n)),
        divided by A(N)
  I-II: M(N) = 1 / r * prod over n = 1, 5 .. <= N - 3 of A(n) / A(n+2) A(n+1) / A(n+3)
        B(n+1) / B(n) B(n+2) / B(n+3), times A(N)
Both converge as 1 / N. lg of the whole product is taken three ways that must agree: the product
at N = 2^14 and 2^15 extrapolated in 1 / N (Richardson, twice), and half lg of the closed forms of
the image series, (cosh X - cos D) / (cosh X - cos E) with X = pi y / W, D = pi (dp + do) / W,
E = pi (do - dp) / W, and for I-II (cosh X - cos D) (cosh X + cos E) / ((cosh X - cos E)
(cosh X + cos D)) over 2 W. Printed beside lg of the cut products at N = 5, 20 and 200, and the
transmissivity c2 Q / b lg P (c2 = 0.366, Q = 500, b = 1) of a horizontal line at 1 m, 15 digits.

The same strip closed by a third boundary, the pumping well 60 m and the observation wells 50 m
from it (the mirrors' separation along the strip z = 110 m), well OW-1 (y = 10 m): lg of the
whole products P(y) / P(z) (I-I-I), P(y) P(z) (I-I-II), sqrt(F(z) / F(y)) (II-II-I, F(x) =
(cosh X - cos D) (cosh X - cos E)), M(y) / M(z) (I-II-I) and M(y) M(z) (I-II-II), P and M the
whole products above.

A leaky strip (B = 2000 m) at OW-1: the steady image sum K0(r / B) + the sum over n of
s1(n) K0(A(n) / B) + s2(n) K0(B(n) / B), signs alternating from -1 between constant heads, all +1
between no-flow sides, and -1, +1 / -1, -1 / +1, +1 ... in the mixed strip, carried on until a
pair adds less than 1E-40; beside it the sum cut at 5 reflections.
"""

import mpmath
from mpmath import cos, cosh, floor, log10, mpf, pi, sqrt

mpmath.mp.dps = 40

W, dp, do = mpf(1000), mpf(500), mpf(500)


def E(n):
    return floor(mpf(n) / 2)


def O(n):
    return floor(mpf(n - 1) / 2)


def families(r):
    xa = lambda n: dp + do + 2 * (E(n) * (W - do) + O(n) * do)
    xb = lambda n: (W - do) + W - dp + 2 * (E(n) * do + O(n) * (W - do))
    return (lambda n: sqrt(r**2 + xa(n) ** 2)), (lambda n: sqrt(r**2 + xb(n) ** 2))


def lg_constant_head(r, N):
    A, B = families(r)
    p = A(1) * B(1) / r
    for n in range(2, N, 2):
        p *= A(n + 1) / A(n) * B(n + 1) / B(n)
    return log10(p / A(N))


def lg_mixed(r, N):
    A, B = families(r)
    m = 1 / r
    for n in range(1, N - 2, 4):
        m *= A(n) / A(n + 2) * A(n + 1) / A(n + 3) * B(n + 1) / B(n) * B(n + 2) / B(n + 3)
    return log10(m * A(N))


def extrapolated(f, r):
    # Three counts of one period class (multiples of 4), extrapolated twice in 1 / N.
    n = 2**13
    a, b, c = f(r, n), f(r, 2 * n), f(r, 4 * n)
    ab, bc = 2 * b - a, 2 * c - b
    return (4 * bc - ab) / 3


def closed(r, mixed):
    w = 2 * W if mixed else W
    X, D, Ee = pi * r / w, pi * (dp + do) / w, pi * (do - dp) / w
    ratio = (cosh(X) - cos(D)) / (cosh(X) - cos(Ee))
    if mixed:
        ratio *= (cosh(X) + cos(Ee)) / (cosh(X) + cos(D))
    return log10(ratio) / 2


for name, f, mixed in (("I-I", lg_constant_head, False), ("I-II", lg_mixed, True)):
    for r in (10, 30, 100):
        r = mpf(r)
        whole = closed(r, mixed)
        extra = extrapolated(f, r)
        assert abs(whole - extra) < mpf("1e-9"), (name, r, whole, extra)
        cuts = ", ".join(mpmath.nstr(f(r, N), 15) for N in (5, 20, 200))
        print(f"{name} r = {int(r)}: whole lg {mpmath.nstr(whole, 15)} (T {mpmath.nstr(mpf('0.366') * 500 * whole, 15)}); cut at 5, 20, 200: {cuts}")


def whole_P(x, mixed):
    w = 2 * W if mixed else W
    X, D, Ee = pi * x / w, pi * (dp + do) / w, pi * (do - dp) / w
    ratio = (cosh(X) - cos(D)) / (cosh(X) - cos(Ee))
    if mixed:
        ratio *= (cosh(X) + cos(Ee)) / (cosh(X) + cos(D))
    return log10(ratio) / 2


def F(x):
    X, D, Ee = pi * x / W, pi * (dp + do) / W, pi * (do - dp) / W
    return (cosh(X) - cos(D)) * (cosh(X) - cos(Ee))


y, z = mpf(10), mpf(60 + 50)
cross = {
    "Theis-I-I-I": whole_P(y, False) - whole_P(z, False),
    "Theis-I-I-II": whole_P(y, False) + whole_P(z, False),
    "Theis-II-II-I": log10(F(z) / F(y)) / 2,
    "Theis-I-II-I": whole_P(y, True) - whole_P(z, True),
    "Theis-I-II-II": whole_P(y, True) + whole_P(z, True),
}
for key, value in cross.items():
    print(f"{key} OW-1: whole lg {mpmath.nstr(value, 15)}")


def signs(kind, n):
    if kind == "I-I":
        return (1, 1) if n % 2 == 0 else (-1, -1)
    if kind == "II-II":
        return (1, 1)
    p = lambda e: 1 if e % 2 == 0 else -1
    return (p(n // 2), p(n // 2)) if n % 2 == 0 else (p((n + 1) // 2), p((n + 3) // 2))


Bl = mpf(2000)
A, Bf = families(y)
for kind in ("I-I", "II-II", "I-II"):
    total = mpmath.besselk(0, y / Bl)
    cut = None
    n = 0
    while True:
        n += 1
        s1, s2 = signs(kind, n)
        a, b = mpmath.besselk(0, A(n) / Bl), mpmath.besselk(0, Bf(n) / Bl)
        total += s1 * a + s2 * b
        if n == 5:
            cut = total
        if a + b < mpf("1e-40"):
            break
    print(f"Leaky-{kind} OW-1: whole {mpmath.nstr(total, 15)}; cut at 5 {mpmath.nstr(cut, 15)}")
