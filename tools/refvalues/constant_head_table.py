#!/usr/bin/python3
"""Reference values of the drawdown around a well held at a constant drawdown, for the tests of
the constant-head solutions.

Run by hand with mpmath:

    python3 tools/refvalues/constant_head_table.py > tests/core/solutions/constant_head_reference.inc
    python3 tools/refvalues/constant_head_table.py curve > tests/programs/invdriver/constant_head_curve.inc

A well of radius rw, its water level held at the drawdown sw from t = 0, in an aquifer at rest.
In the Laplace domain (parameter p) the drawdown ratio s / sw is, with q = sqrt(p / a):
  homogeneous aquifer:   K0(r q) / (p K0(rw q));
  leaky aquifer:         the same with q = sqrt(p / a + 1 / B^2);
  two radial zones:      the zone around the well from rw to R1 = rw + m(skin) (T2, a2,
                         q2 = sqrt(p / a2)) and the aquifer beyond it (T, a):
                         zone: A K0(q2 r) + C I0(q2 r), aquifer: D K0(q r), the drawdown 1 / p at
                         rw, head and flux (T2 in the zone, T beyond) continuous at R1. With
                         g = T q K1(q R1) / K0(q R1),
                         C / A = (T2 q2 K1(q2 R1) - g K0(q2 R1)) / (T2 q2 I1(q2 R1) + g I0(q2 R1)),
                         in the zone (K0(q2 r) + (C / A) I0(q2 r)) / (p (K0(q2 rw) + (C / A) I0(q2 rw))),
                         beyond it that ratio at R1 times K0(q r) / K0(q R1).
Each value is inverted by Talbot's method and by de Hoog's at 20 digits; the two must agree to
1E-12 (absolutely; the values lie between 0 and 1). With the zone equal to the aquifer the
two-zone rows equal the homogeneous ones, which the script checks.

Inputs are single-precision numbers (the test data and parameters are single precision), printed
with enough digits to read back exactly; values are printed with 17 significant digits. The grid
(rw 0.1 m, a 250000 m2/d) covers r / rw from 1.05 to 1000 and a t / rw^2 from 1E-4 to 1E10; the
second table is the test of 52 log-spaced times from 1E-4 to 10 days at 1, 5 and 20 m from which
the fit of a must come back; "curve" prints its drawdowns for sw = 3 m as the observations of
that test (well, time index, drawdown in m, 10 digits).
"""

import multiprocessing
import struct
import sys

import mpmath as mp

mp.mp.dps = 20
AGREEMENT = mp.mpf(10) ** -12


def single(x):
    return mp.mpf(struct.unpack("<f", struct.pack("<f", float(x)))[0])


def invert(transform, t):
    talbot = mp.invertlaplace(transform, t, method="talbot")
    dehoog = mp.invertlaplace(transform, t, method="dehoog")
    assert abs(talbot - dehoog) < AGREEMENT, (t, talbot, dehoog)
    return talbot


def homogeneous(a, rw, r, t, B=None):
    def transform(p):
        q2 = p / a if B is None else p / a + 1 / (B * B)
        q = mp.sqrt(q2)
        return mp.besselk(0, r * q) / (p * mp.besselk(0, rw * q))

    return invert(transform, t)


def two_zone(T, a, T2, a2, rw, ms, r, t):
    R1 = rw + ms

    def transform(p):
        q = mp.sqrt(p / a)
        q2 = mp.sqrt(p / a2)
        g = T * q * mp.besselk(1, q * R1) / mp.besselk(0, q * R1)
        ratio = (T2 * q2 * mp.besselk(1, q2 * R1) - g * mp.besselk(0, q2 * R1)) / (
            T2 * q2 * mp.besseli(1, q2 * R1) + g * mp.besseli(0, q2 * R1))
        well = mp.besselk(0, q2 * rw) + ratio * mp.besseli(0, q2 * rw)
        if r <= R1:
            return (mp.besselk(0, q2 * r) + ratio * mp.besseli(0, q2 * r)) / (p * well)
        edge = mp.besselk(0, q2 * R1) + ratio * mp.besseli(0, q2 * R1)
        return edge / (p * well) * mp.besselk(0, q * r) / mp.besselk(0, q * R1)

    return invert(transform, t)


RW = 0.1
A = 250000.0
T = 50.0
TAUS = (1e-4, 1e-3, 1e-2, 1e-1, 1, 10, 100, 1e3, 1e4, 1e6, 1e8, 1e10)
RATIOS = (1.05, 1.5, 2, 10, 50, 200, 1000)
# Leaky: B 10 m and 1000 m (rw / B 1E-2 and 1E-4).
LEAKAGE = (10.0, 1000.0)
# Two zones: the zone equal to the aquifer, a tighter one (T2 10, a2 50000) and a more open one
# (T2 250, a2 1E6), 0.5 m thick; the distances beyond the zone (variant 4) and inside it (5).
ZONES = ((50.0, 250000.0), (10.0, 50000.0), (250.0, 1e6))
SKIN = 0.5
OUTSIDE = (1.0, 20.0, 100.0)
INSIDE = (0.15, 0.4)
ZONE_TAUS = (1e-3, 1e-1, 1, 10, 100, 1e4, 1e6, 1e8, 1e10)


def fmt(v, digits=17):
    # Below 1E-30 (far below the tests' tolerance, and beyond a double at the earliest times) 0.
    if abs(v) < mp.mpf(10) ** -30:
        return "0"
    return mp.nstr(v, digits, min_fixed=-5, max_fixed=5)


def point(args):
    mp.mp.dps = 20
    kind = args[0]
    if kind == "homogeneous":
        _, r, t = args
        v = homogeneous(single(A), single(RW), single(r), single(t))
        return "    { %.9g, %.9g, %s }," % (single(r), single(t), fmt(v))
    if kind == "leaky":
        _, B, r, t = args
        v = homogeneous(single(A), single(RW), single(r), single(t), single(B))
        return "    { %.9g, %.9g, %.9g, %s }," % (single(B), single(r), single(t), fmt(v))
    _, T2, a2, r, t = args
    v = two_zone(single(T), single(A), single(T2), single(a2), single(RW), single(SKIN),
                 single(r), single(t))
    if T2 == T and a2 == A:
        h = homogeneous(single(A), single(RW), single(r), single(t))
        assert abs(v - h) < AGREEMENT, (r, t, v, h)
    return "    { %.9g, %.9g, %.9g, %.9g, %s }," % (single(T2), single(a2), single(r), single(t),
                                                    fmt(v))


def time_of(tau):
    # t in days from a t / rw^2.
    return tau * RW * RW / A


def main():
    homog = [("homogeneous", RW * k, time_of(tau)) for k in RATIOS for tau in TAUS]
    series = series_points()
    leaky = [("leaky", B, RW * k, time_of(tau)) for B in LEAKAGE for k in (1.05, 2, 100, 1000)
             for tau in TAUS]
    zones = [("zone", T2, a2, r, time_of(tau)) for T2, a2 in ZONES for r in OUTSIDE + INSIDE
             for tau in ZONE_TAUS]
    with multiprocessing.Pool(int(sys.argv[1]) if len(sys.argv) > 1 else 3) as pool:
        rows = pool.map(point, homog + series + leaky + zones, chunksize=1)
    n1 = len(homog)
    n2 = n1 + len(series)
    n3 = n2 + len(leaky)
    print("// Made by tools/refvalues/constant_head_table.py; do not edit.")
    print("// rw = 0.1 m, a = 250000 m2/d, T = 50 m2/d; s / sw at r m and t days.")
    print("// { r, t, s / sw }: the homogeneous aquifer over r / rw 1.05..1000 and")
    print("// a t / rw^2 1E-4..1E10")
    print("constexpr ConstantHeadReference ConstantHeadGrid[] = {")
    print("\n".join(rows[:n1]))
    print("};")
    print("// The same at 1, 5 and 20 m, 52 times with lg t from -4 in steps of 0.1")
    print("constexpr ConstantHeadReference ConstantHeadSeries[] = {")
    print("\n".join(rows[n1:n2]))
    print("};")
    print("// { B, r, t, s / sw }: the leaky aquifer")
    print("constexpr LeakyConstantHeadReference LeakyConstantHeadGrid[] = {")
    print("\n".join(rows[n2:n3]))
    print("};")
    print("// { T2, a2, r, t, s / sw }: a zone from rw to 0.6 m (m(skin) 0.5) around the well;")
    print("// r > 0.6 m beyond the zone, r < 0.6 m inside it")
    print("constexpr TwoZoneConstantHeadReference TwoZoneConstantHeadGrid[] = {")
    print("\n".join(rows[n3:]))
    print("};")


def series_points():
    return [("homogeneous", r, 10 ** (-4 + 0.1 * j)) for r in (1.0, 5.0, 20.0) for j in range(52)]


def curve_point(args):
    mp.mp.dps = 20
    _, r, t = args
    return homogeneous(single(A), single(RW), single(r), single(t))


def curve():
    points = series_points()
    with multiprocessing.Pool(int(sys.argv[2]) if len(sys.argv) > 2 else 3) as pool:
        values = pool.map(curve_point, points, chunksize=1)
    print("// Made by tools/refvalues/constant_head_table.py curve; do not edit.")
    print("// rw = 0.1 m, a = 250000 m2/d, sw = 3 m; wells at 1, 5 and 20 m, lg t from -4 by 0.1.")
    print("// { observation well, time index, drawdown m }")
    for k, v in enumerate(values):
        print("    { %d, %d, %s }," % (k // 52 + 1, k % 52 + 1, fmt(3 * v, 10)))


if __name__ == "__main__":
    if sys.argv[1:2] == ["curve"]:
        curve()
    else:
        main()
