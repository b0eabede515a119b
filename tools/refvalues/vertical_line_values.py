#!/usr/bin/python3
"""The whole image sum of a screen between the top and the bottom of a layer, seen at a
piezometer, late in a long test: the values of ImageRest.VerticalImagesJudgedAtEveryCount in
tests/core/solutions/bounded_rest_test.cpp (copied by hand).

Run by hand:

    python3 tools/refvalues/vertical_line_values.py

The line sink of a screen L long is the point kernel g(z) = 2 erfc(R / sqrt X) / R,
R = sqrt(r^2 + z^2), averaged over the screen (Gauss-Legendre, 40 nodes, exact here to far
below the digits printed: the screen lies at least r away from the observation point). The
images of the screen's centre zp in the top (z = 0) and the bottom (z = m) lie at 2 k m + zp
(2 |k| mirrors) and at 2 k m - zp (|2 k - 1| mirrors), k any integer; each mirror multiplies by
s = -1 (constant head) or +1 (no flow). They are summed outward, ring by ring, until erfc has
put them below 1e-300 or they lie 9 sqrt X away (erfc(9) = 4e-37): nothing that counts is cut.
Each row is { key, X, sum, the screen's own line sink }, in 1/m.
"""

import math


def legendre(n):
    nodes = []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-16:
                break
        nodes.append((x, 2 / ((1 - x * x) * dp * dp)))
    return nodes


GAUSS = legendre(40)


def screen(r, z, L, X):
    """g averaged over a screen L long whose centre lies z below the observation point."""
    total = []
    for x, w in GAUSS:
        for h in (z + x * L / 2, z - x * L / 2):
            R = math.hypot(r, h)
            total.append(w / 2 * 2 * math.erfc(R / math.sqrt(X)) / R / 2)
    return math.fsum(total)


def whole(s, m, zp, zo, L, r, X):
    # Mirror in the top: z -> -z; in the bottom: z -> 2 m - z. The images of a sink at zp are
    # at 2 k m + zp (an even number of mirrors, 2 |k|) and at 2 k m - zp (|2 k - 1| mirrors,
    # counting the top as the first).
    terms = [screen(r, zo - zp, L, X)]
    k = 1
    while True:
        ring = []
        for depth, mirrors in ((2 * k * m + zp, 2 * k), (-2 * k * m + zp, 2 * k),
                               (2 * k * m - zp, 2 * k - 1), (-2 * (k - 1) * m - zp, 2 * k - 1)):
            ring.append(s ** mirrors * screen(r, zo - depth, L, X))
        terms.extend(ring)
        if max(abs(t) for t in ring) < 1e-300 or 2 * k * m - zp - zo > 9 * math.sqrt(X):
            break
        k += 1
    return math.fsum(terms)


# m = 20 m, the screen 10 m long with its centre 10 m deep, the piezometer 15 m deep and 30 m
# away; X = 4 a t with a = 5E4 m2/d at 1E4 days, and a hundred times that.
for X in (2e9, 2e11):
    for key, s in (("Line-I-I", -1), ("Line-II-II", 1)):
        print('{ "%s", %.0e, %.17g, %.17g },'
              % (key, X, whole(s, 20.0, 10.0, 15.0, 10.0, 30.0, X), screen(30.0, 5.0, 10.0, X)))
