#!/usr/bin/python3
"""Reference values of the slug test in a well with a skin zone, for the tests of the slug-test
solution with skin.

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/slug_skin_table.py > tests/core/solutions/slug_skin_reference.inc
    /usr/bin/python3 tools/refvalues/slug_skin_table.py grid > tests/core/solutions/slug_skin_grid_reference.inc

The second is the grid of skins from 1E-3 to 1E6 times the aquifer's conductivity and with
storativities from 1E-12 to 1E-2 (a skin that stores almost nothing), at three times; its points
are computed in four processes at 30 digits, Talbot's and de Hoog's values agreeing to 1E-15.

Two radial zones of the same thickness m: the skin from the well radius rw to R = rw + ms
(conductivity ks, storativity Ss), the aquifer beyond R (transmissivity T, storativity S), both
at rest when the water level in the well (casing radius rc) is raised by H0 at t = 0. In the
Laplace domain (parameter p), with q1 = sqrt(p Ss / (ks m)) and q2 = sqrt(p S / T):
  skin:    h1(r) = A K0(q1 r) + B I0(q1 r),   aquifer: h2(r) = C K0(q2 r);
  at R:    h1 = h2 and ks m dh1/dr = T dh2/dr;
  at rw:   H = h1(rw) and pi rc^2 (p H - H0) = 2 pi rw ks m dh1/dr.
With g = T q2 K1(q2 R) / K0(q2 R), B / A = (ks m q1 K1(q1 R) - g K0(q1 R)) /
(ks m q1 I1(q1 R) + g I0(q1 R)), and F = h1'(rw) / h1(rw):
  H(p) / H0 = rc^2 / (p rc^2 - 2 rw ks m F).
H(t) / H0 is inverted by Talbot's method and by de Hoog's, at 40 digits; the two must agree to
1E-20. With ks m = T and Ss = S the skin is the aquifer, and the rows must equal the function of
Cooper, Bredehoeft & Papadopulos (1967) computed by its own integral (leaky_table.py) to 1E-12.

Inputs are single-precision numbers (the test data and parameters are single precision), printed
with enough digits to read back exactly; values are printed with 17 significant digits.
"""

import multiprocessing
import os
import struct
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from leaky_table import cooper  # noqa: E402

mp.mp.dps = 40


def single(x):
    return mp.mpf(struct.unpack("<f", struct.pack("<f", float(x)))[0])


def head_ratio(T, S, rc, rw, ks, Ss, ms, m, t, agreement=mp.mpf(10) ** -20):
    R = rw + ms
    T1 = ks * m

    def transform(p):
        q1 = mp.sqrt(p * Ss / T1)
        q2 = mp.sqrt(p * S / T)
        g = T * q2 * mp.besselk(1, q2 * R) / mp.besselk(0, q2 * R)
        ratio = (T1 * q1 * mp.besselk(1, q1 * R) - g * mp.besselk(0, q1 * R)) / (
            T1 * q1 * mp.besseli(1, q1 * R) + g * mp.besseli(0, q1 * R))
        f = q1 * (-mp.besselk(1, q1 * rw) + ratio * mp.besseli(1, q1 * rw)) / (
            mp.besselk(0, q1 * rw) + ratio * mp.besseli(0, q1 * rw))
        return rc * rc / (p * rc * rc - 2 * rw * T1 * f)

    talbot = mp.invertlaplace(transform, t, method="talbot")
    dehoog = mp.invertlaplace(transform, t, method="dehoog")
    assert abs(talbot - dehoog) < agreement, (ks, Ss, t, talbot, dehoog)
    return talbot


def main():
    # The well and the aquifer: rw = rc = 0.1 m, m = 10 m, T = 10 m2/d, S = 1E-3, skin 0.1 m
    # thick; times from the Cooper argument beta = T t / rc^2 = 1000 t (t in days).
    T, S, m = single(10), single(1e-3), single(10)
    rc, rw, ms = single(0.1), single(0.1), single(0.1)
    skins = (
        ("tight", single(0.2), single(1e-3)),
        ("open", single(5), single(1e-3)),
        ("equal", single(1), single(1e-3)),
        ("tight, less storage", single(0.2), single(1e-4)),
    )
    betas = (0.01, 0.03, 0.1, 0.3, 1, 3, 10, 30)
    print("// Made by tools/refvalues/slug_skin_table.py; do not edit.")
    print("// T = 10 m2/d, S = 1E-3, m = 10 m, rw = rc = 0.1 m, skin 0.1 m thick.")
    print("// { k(skin) m/d, S(skin), t days, H / H0 in the well }")
    print("constexpr SlugSkinReference SlugSkinTable[] = {")
    for name, ks, ss in skins:
        print("    // %s skin" % name)
        for beta in betas:
            t = single(beta / 1000)
            value = head_ratio(T, S, rc, rw, ks, ss, ms, m, t)
            if ks * m == T and ss == S:
                cbp = cooper(T * t / (rc * rc), rw * rw / (rc * rc) * S)
                assert abs(value - cbp) < mp.mpf(10) ** -12, (t, value, cbp)
            print("    { %.9g, %.9g, %.9g, %s }," % (ks, ss, t, mp.nstr(value, 17, min_fixed=-5, max_fixed=5)))
    print("};")


# The grid: the aquifer and the well of main(); k(skin) in decades from 1E-3 to 1E6 times the
# aquifer's conductivity T / m = 1 m/d, with 5000 and 50000 beside them, S(skin) in every second
# decade from 1E-12 to 1E-2, at Cooper's beta = 0.1, 1 and 10.
GRID_KS = (1e-3, 1e-2, 0.1, 1, 10, 100, 1000, 5000, 1e4, 5e4, 1e5, 1e6)
GRID_SS = (1e-12, 1e-10, 1e-8, 1e-6, 1e-4, 1e-2)
GRID_T = (1e-4, 1e-3, 1e-2)


def grid_point(args):
    ks, ss, t = args
    mp.mp.dps = 30
    T, S, m = single(10), single(1e-3), single(10)
    rc, rw, ms = single(0.1), single(0.1), single(0.1)
    value = head_ratio(T, S, rc, rw, single(ks), single(ss), ms, m, single(t), mp.mpf(10) ** -15)
    return "    { %.9g, %.9g, %.9g, %s }," % (
        single(ks), single(ss), single(t), mp.nstr(value, 17, min_fixed=-5, max_fixed=5))


def grid():
    points = [(ks, ss, t) for ks in GRID_KS for ss in GRID_SS for t in GRID_T]
    with multiprocessing.Pool(4) as pool:
        rows = pool.map(grid_point, points, chunksize=1)
    print("// Made by tools/refvalues/slug_skin_table.py grid; do not edit.")
    print("// T = 10 m2/d, S = 1E-3, m = 10 m, rw = rc = 0.1 m, skin 0.1 m thick.")
    print("// { k(skin) m/d, S(skin), t days, H / H0 in the well }")
    print("constexpr SlugSkinReference SlugSkinGrid[] = {")
    for row in rows:
        print(row)
    print("};")


if __name__ == "__main__":
    if sys.argv[1:] == ["grid"]:
        grid()
    else:
        main()
