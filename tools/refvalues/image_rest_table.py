#!/usr/bin/python3
"""Reference drawdowns of a well in a strip between two parallel boundaries and in a strip closed
at one end by a third boundary at right angles (U-shaped), by image wells summed until the images
left are negligible, for the test ImageRest in tests/core/solutions/bounded_rest_test.cpp.

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    python3 tools/refvalues/image_rest_table.py > tests/core/solutions/image_rest_reference.inc

The images are built here by mirroring the well in the boundaries themselves, not from the
formulas of the program: the strip's boundaries are the lines x = 0 and x = W, the third one the
line y = 0; a mirror in a constant-head boundary ("I") turns the image's sign, one in a no-flow
boundary ("II") keeps it. The well at (x0, y0) has the images 2 k W + x0 (k != 0, mirrored 2 |k|
times) and 2 k W - x0 (mirrored 2 |k| - 1 or 2 |k| + 1 times), and with a third boundary each of
these and the well mirrored to -y0. The drawdown is

    s = Q / (4 pi T) sum of sign W(rho^2 / (4 a t)),   W = E1,

over the well and its images, the images taken in growing rings of k until a whole ring adds
less than 1e-30. Beside it the script prints the sum cut after n reflections, as the program's
loop takes them, for n = 20 (the default number of reflections) and the fewest n whose rest
stays within 1e-5 of the sum (of 1 for a sum below 1, in units of W) for every larger n: the
count the program asks for.

Each row is { key, t, value, cut at 20, needed }: t in days, the drawdowns in m to 17
significant digits.

With the argument "leaky" it prints the same rows for a leaky strip (Hantush's W(u, rho / B) on
the images, B = 2000 m) 1E4 days into the test, where every image's W(u, rho / B) has reached
its steady 2 K0(rho / B) to 6e-13, for tests/core/solutions/leaky_rest_reference.inc:

    python3 tools/refvalues/image_rest_table.py leaky > tests/core/solutions/leaky_rest_reference.inc

With "series" it prints the steady drawdown of a leaky strip (B = 150 m) 2 m along the strip from
the well, where the Fourier series across the strip converge slowly, for
tests/core/solutions/series_rest_reference.inc:

    python3 tools/refvalues/image_rest_table.py series > tests/core/solutions/series_rest_reference.inc

With "point" it prints the kernel sums of a point sink between the top and the bottom of a
layer, for tests/core/solutions/point_rest_reference.inc:

    python3 tools/refvalues/image_rest_table.py point > tests/core/solutions/point_rest_reference.inc

With "line" it prints the line-sink sums of a screen between the top and the bottom of a layer
10 m thick, for tests/core/solutions/line_rest_reference.inc:

    python3 tools/refvalues/image_rest_table.py line > tests/core/solutions/line_rest_reference.inc
"""

import sys

import mpmath
from mpmath import e1, mpf

mpmath.mp.dps = 30

# The test: a strip 100 m wide; the well 30 m from the first boundary and 40 m from the third,
# the observation well 60 m and 80 m from them, 50 m from the well; T = 100 m2/d, S = 0.01
# (a = 1E4 m2/d), Q = 1000 m3/d.
W = mpf(100)
PUMP = (mpf(30), mpf(40))
OBS = (mpf(60), mpf(80))
T = mpf(100)
A = mpf(10000)
Q = mpf(1000)
TOLERANCE = mpf("1e-5")

KEYS = {
    # key: (first boundary, second boundary, third boundary or None)
    "Theis-I-I": ("I", "I", None),
    "Theis-I-II": ("I", "II", None),
    "Theis-II-II": ("II", "II", None),
    "Theis-I-I-II": ("I", "I", "II"),
    "Theis-I-II-II": ("I", "II", "II"),
    "Theis-I-I-I": ("I", "I", "I"),
}
TIMES = [mpf("0.01"), mpf("0.1"), mpf(1), mpf(10), mpf(100), mpf(1000)]


def sign(kind):
    return -1 if kind == "I" else 1


def strip_images(first, second, k):
    """The images of ring k (k >= 1) of the strip as (offset across, sign) pairs."""
    s1, s2 = sign(first), sign(second)
    x0 = PUMP[0]
    # 2 k W + x0 and -2 k W + x0: mirrored k times in each boundary.
    images = [(2 * k * W + x0, (s1 * s2) ** k), (-2 * k * W + x0, (s1 * s2) ** k)]
    # 2 k W - x0: k times in the second boundary, k - 1 in the first; -2 (k - 1) W - x0: k times
    # in the first, k - 1 in the second.
    images.append((2 * k * W - x0, s2**k * s1 ** (k - 1)))
    images.append((-2 * (k - 1) * W - x0, s1**k * s2 ** (k - 1)))
    return images


def ring_terms(key, X, k):
    """The well function terms of ring k (k = 0: the well itself)."""
    first, second, third = KEYS[key]
    if k == 0:
        points = [(PUMP[0], 1)]
    else:
        points = strip_images(first, second, k)
    terms = []
    for x, s in points:
        for y, s3 in [(PUMP[1], 1)] + ([(-PUMP[1], sign(third))] if third else []):
            rho2 = (OBS[0] - x) ** 2 + (OBS[1] - y) ** 2
            terms.append(s * s3 * e1(rho2 / X))
    return terms


def full_sum(key, X):
    total = mpf(0)
    k = 0
    while True:
        ring = sum(ring_terms(key, X, k))
        total += ring
        if k > 0 and abs(ring) < mpf("1e-30"):
            return total
        k += 1


def program_pass(key, X, n):
    """The two images of the program's pass n (and their mirrors in the third boundary): pass n
    takes the n-th image of each family, the family that begins with the mirror in the first
    boundary and the one that begins with that in the second."""
    first, second, third = KEYS[key]
    # The images in the order of their mirrors: family A starts across x = 0, family B across
    # x = W; each next image of a family is the last one mirrored in the other boundary.
    x0 = PUMP[0]
    a, b = x0, x0
    sa, sb = 1, 1
    walls = [(mpf(0), sign(first)), (W, sign(second))]
    for m in range(n):
        wa = walls[m % 2]
        wb = walls[(m + 1) % 2]
        a, sa = 2 * wa[0] - a, sa * wa[1]
        b, sb = 2 * wb[0] - b, sb * wb[1]
    terms = mpf(0)
    for x, s in ((a, sa), (b, sb)):
        for y, s3 in [(PUMP[1], 1)] + ([(-PUMP[1], sign(third))] if third else []):
            rho2 = (OBS[0] - x) ** 2 + (OBS[1] - y) ** 2
            terms += s * s3 * e1(rho2 / X)
    return terms


def main():
    print("// Drawdowns (m) of a well in a strip and in a U-shaped aquifer by image sums carried")
    print("// to convergence; made by tools/refvalues/image_rest_table.py (see there).")
    print("// { key, t (d), drawdown, drawdown cut at 20 reflections, reflections needed }")
    scale = Q / (4 * mpmath.pi * T)
    for key in KEYS:
        for t in TIMES:
            X = 4 * A * t
            whole = full_sum(key, X)
            # The program's passes until the rest stays within the tolerance for good.
            partial = [ring_terms(key, X, 0)]
            base = sum(partial[0])
            passes = []
            n = 1
            while True:
                passes.append(program_pass(key, X, n))
                if abs(passes[-1]) < mpf("1e-40") and n > 20:
                    break
                n += 1
            cut20 = base + sum(passes[:20])
            needed = 0
            rest = whole - base - sum(passes)
            for m in range(len(passes), -1, -1):
                if abs(rest) > TOLERANCE * max(1, abs(whole)):
                    needed = m + 1
                    break
                if m > 0:
                    rest += passes[m - 1]
            check = base + sum(passes)
            assert abs(check - whole) < mpf("1e-20"), (key, t, check, whole)
            print(
                '{ "%s", %s, %s, %s, %d },'
                % (
                    key,
                    mpmath.nstr(t, 6),
                    mpmath.nstr(scale * whole, 17, min_fixed=-5, max_fixed=5),
                    mpmath.nstr(scale * cut20, 17, min_fixed=-5, max_fixed=5),
                    needed,
                )
            )


# The leaky strips: the aquitard's leakage factor B = 2000 m lets the images reach far beyond 20
# reflections; after 1E4 days every image's W(u, rho / B) has reached its steady 2 K0(rho / B)
# within e1(a t / B^2) = e1(25), about 6e-13.
LEAKAGE = mpf(2000)
LEAKY_KEYS = {"Leaky-I-I": ("I", "I"), "Leaky-I-II": ("I", "II"), "Leaky-II-II": ("II", "II")}


def leaky_pass(key, n):
    """The steady terms 2 K0(rho / B) of the program's pass n (n = 0: the well itself)."""
    first, second = LEAKY_KEYS[key]
    if n == 0:
        rho = mpmath.sqrt((OBS[0] - PUMP[0]) ** 2 + (OBS[1] - PUMP[1]) ** 2)
        return 2 * mpmath.besselk(0, rho / LEAKAGE)
    x0 = PUMP[0]
    a, b = x0, x0
    sa, sb = 1, 1
    walls = [(mpf(0), sign(first)), (W, sign(second))]
    for m in range(n):
        wa = walls[m % 2]
        wb = walls[(m + 1) % 2]
        a, sa = 2 * wa[0] - a, sa * wa[1]
        b, sb = 2 * wb[0] - b, sb * wb[1]
    total = mpf(0)
    for x, s in ((a, sa), (b, sb)):
        rho = mpmath.sqrt((OBS[0] - x) ** 2 + (OBS[1] - PUMP[1]) ** 2)
        total += s * 2 * mpmath.besselk(0, rho / LEAKAGE)
    return total


def leaky():
    print("// Steady drawdowns (m) of a well in a leaky strip, B = 2000 m, by K0 image sums carried")
    print("// to convergence; made by tools/refvalues/image_rest_table.py leaky (see there).")
    print("// { key, t (d), drawdown, drawdown cut at 20 reflections, reflections needed }")
    scale = Q / (4 * mpmath.pi * T)
    t = mpf(10000)
    for key in LEAKY_KEYS:
        passes = []
        n = 1
        while True:
            passes.append(leaky_pass(key, n))
            if abs(passes[-1]) < mpf("1e-40"):
                break
            n += 1
        base = leaky_pass(key, 0)
        whole = base + sum(passes)
        rest = mpf(0)
        needed = 0
        for m in range(len(passes), -1, -1):
            if abs(rest) > TOLERANCE * max(1, abs(whole)):
                needed = m + 1
                break
            if m > 0:
                rest += passes[m - 1]
        print(
            '{ "%s", %s, %s, %s, %d },'
            % (
                key,
                mpmath.nstr(t, 6),
                mpmath.nstr(scale * whole, 17, min_fixed=-5, max_fixed=5),
                mpmath.nstr(scale * (base + sum(passes[:20])), 17, min_fixed=-5, max_fixed=5),
                needed,
            )
        )


def series():
    """The steady leaky strip of the Fourier series' test: the observation well 2 m from the
    pumping well along the strip, B = 150 m; K0 image sums carried to convergence."""
    global PUMP, OBS, LEAKAGE
    PUMP, OBS, LEAKAGE = (mpf(30), mpf(0)), (mpf(60), mpf(2)), mpf(150)
    print("// Steady drawdowns (m) of a well in a leaky strip, 2 m along it from the well, B = 150")
    print("// m, by K0 image sums; made by tools/refvalues/image_rest_table.py series (see there).")
    print("// { key, drawdown }")
    scale = Q / (4 * mpmath.pi * T)
    for key in LEAKY_KEYS:
        total = leaky_pass(key, 0)
        n = 1
        while True:
            term = leaky_pass(key, n)
            total += term
            if abs(term) < mpf("1e-30"):
                break
            n += 1
        print('{ "%s", %s },' % (key, mpmath.nstr(scale * total, 17, min_fixed=-5, max_fixed=5)))


def point():
    """A point sink between the top and the bottom of a layer 20 m thick, isotropic: the sink 8 m
    and the observation point 11 m below the top, 50 m apart; the kernels erfc(rho / sqrt X) /
    rho of the sink and its images mirrored in the two planes, carried until they fall below
    1e-40, and the fewest passes of the program's loop (the n-th image mirrored first in the top
    and first in the bottom) whose rest stays within 1e-5 of the sum (of the sink's own kernel
    where that is larger)."""
    print("// Point-sink kernel sums in a layer 20 m thick (sink 8 m, point 11 m deep, 50 m apart),")
    print("// made by tools/refvalues/image_rest_table.py point (see there).")
    print("// { key, X (m2), kernel sum (1/m), passes needed }")
    m, zp, zo, r = mpf(20), mpf(8), mpf(11), mpf(50)
    keys = {"Point-I-I": ("I", "I"), "Point-I-II": ("I", "II"), "Point-II-II": ("II", "II")}
    for key, (top, bottom) in keys.items():
        for X in [mpf(400), mpf(4000), mpf(400000)]:
            def kernel(z):
                rho = mpmath.sqrt(r * r + (zo - z) ** 2)
                return mpmath.erfc(rho / mpmath.sqrt(X)) / rho
            own = kernel(zp)
            walls = [(mpf(0), sign(top)), (m, sign(bottom))]
            passes = []
            a, b, sa, sb = zp, zp, 1, 1
            n = 0
            while True:
                wa, wb = walls[n % 2], walls[(n + 1) % 2]
                a, sa = 2 * wa[0] - a, sa * wa[1]
                b, sb = 2 * wb[0] - b, sb * wb[1]
                term = sa * kernel(a) + sb * kernel(b)
                passes.append(term)
                n += 1
                if abs(term) < mpf("1e-40"):
                    break
            whole = own + sum(passes)
            rest = mpf(0)
            needed = 0
            for k in range(len(passes), -1, -1):
                if abs(rest) > TOLERANCE * max(abs(own), abs(whole)):
                    needed = k + 1
                    break
                if k > 0:
                    rest += passes[k - 1]
            print('{ "%s", %s, %s, %d },' % (key, mpmath.nstr(X, 8), mpmath.nstr(whole, 17), needed))


def line():
    """A screen 2 m long centred 4 m below the top of a layer 10 m thick, isotropic, a = 1E4
    m2/d, and a piezometer 7 m deep 20 m away; the top and the bottom at a constant head ("I")
    or closed ("II"). The line sink of the screen is the point kernel 2 erfc(R / sqrt X) / R
    averaged over it (R the distance from the piezometer, X = 4 a t), by quadrature here. The
    images, mirrored in the two planes as the program's loop takes them (the n-th image mirrored
    first in the top and first in the bottom; a mirror in a constant-head plane turns the sign),
    are summed until they lie 7 sqrt X away. Between two closed planes that sum must agree with
    the layer's Fourier series (Hantush's closed layer, 2 / m [W(u) + 2 m / (pi L) sum of W(u,
    n pi r / m) (sin(n pi g1 / m) - sin(n pi g2 / m)) cos(n pi e / m) / n], u = r^2 / X, W(u, b)
    the leaky well function). Beside each sum: the sum cut at 20 reflections and the fewest
    reflections whose rest stays within 1e-5 of the sum (of the screen's own line sink where
    that is larger)."""
    print("// Line-sink sums (1/m) of a screen in a layer 10 m thick between its top and bottom")
    print("// (screen 3..5 m, piezometer 7 m deep, 20 m away, a = 1E4 m2/d), made by")
    print("// tools/refvalues/image_rest_table.py line (see there).")
    print("// { key, t (d), X (m2), sum, sum cut at 20 reflections, reflections needed }")
    m, zp, length, zo, r = mpf(10), mpf(4), mpf(2), mpf(7), mpf(20)
    a = mpf(10000)
    pi = mpmath.pi

    def leaky_w(u, b):
        return mpmath.quad(lambda y: mpmath.exp(-y - b * b / (4 * y)) / y, [u, 1, mpmath.inf])

    def series(X):
        u = r * r / X
        total = e1(u)
        g1, g2 = zp + length / 2, zp - length / 2
        for n in range(1, 60):
            total += (
                2 * m / (pi * length) / n * leaky_w(u, n * pi * r / m)
                * (mpmath.sin(n * pi * g1 / m) - mpmath.sin(n * pi * g2 / m))
                * mpmath.cos(n * pi * zo / m)
            )
        return 2 * total / m

    keys = {"Line-II-II": ("II", "II"), "Line-I-I": ("I", "I"), "Line-I-II": ("I", "II")}
    for key, (top, bottom) in keys.items():
        for t in [mpf("0.01"), mpf("0.1"), mpf(1), mpf(13)]:
            X = 4 * a * t
            root = mpmath.sqrt(X)

            def screen(z):
                def kernel(h):
                    rho = mpmath.sqrt(r * r + h * h)
                    return 2 * mpmath.erfc(rho / root) / rho
                return mpmath.quad(kernel, [z - length / 2, z + length / 2]) / length

            own = screen(zo - zp)
            walls = [(mpf(0), sign(top)), (m, sign(bottom))]
            passes = []
            ia, ib, sa, sb = zp, zp, 1, 1
            n = 0
            while True:
                wa, wb = walls[n % 2], walls[(n + 1) % 2]
                ia, sa = 2 * wa[0] - ia, sa * wa[1]
                ib, sb = 2 * wb[0] - ib, sb * wb[1]
                passes.append(sa * screen(zo - ia) + sb * screen(zo - ib))
                n += 1
                if n >= 20 and min(abs(zo - ia), abs(zo - ib)) > 7 * root:
                    break
            whole = own + sum(passes)
            if key == "Line-II-II":
                check = series(X)
                assert abs(whole - check) < mpf("1e-15") * whole, (t, whole, check)
            rest = mpf(0)
            needed = 0
            for k in range(len(passes), -1, -1):
                if abs(rest) > TOLERANCE * max(abs(own), abs(whole)):
                    needed = k + 1
                    break
                if k > 0:
                    rest += passes[k - 1]
            print(
                '{ "%s", %s, %s, %s, %s, %d },'
                % (
                    key,
                    mpmath.nstr(t, 6),
                    mpmath.nstr(X, 8),
                    mpmath.nstr(whole, 17),
                    mpmath.nstr(own + sum(passes[:20]), 17),
                    needed,
                )
            )


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "line":
        line()
    elif len(sys.argv) > 1 and sys.argv[1] == "leaky":
        leaky()
    elif len(sys.argv) > 1 and sys.argv[1] == "point":
        point()
    elif len(sys.argv) > 1 and sys.argv[1] == "series":
        series()
    else:
        main()
