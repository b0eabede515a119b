#!/usr/bin/python3
"""Reference values of the drawdowns around a line-source well in the lower of two aquifers that
an aquitard with storage joins.

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/two_aquifer_table.py > tests/core/solutions/two_aquifer_reference.inc
    /usr/bin/python3 tools/refvalues/two_aquifer_table.py curve > tests/programs/invdriver/two_aquifer_curve.inc

The second writes the drawdowns of a pumping test that the automatic fit must come back from
(CURVE below).

The pumped aquifer (transmissivity T, storativity S) and the other one (T2, S2) are joined by an
aquitard (thickness m', conductivity K', specific storage Ss') that carries one-dimensional
vertical flow between them: its head is the pumped aquifer's drawdown s1 at its base and the
other's, s2, at its top. In the Laplace domain (variable p), with k = sqrt(p Ss' / K'), the
leakage out of the pumped aquifer is K' k (coth(k m') s1 - csch(k m') s2) and that out of the
other K' k (coth(k m') s2 - csch(k m') s1), so that

    T lap(s1) = S p s1 + K' k (coth(k m') s1 - csch(k m') s2) - Q delta / p,
    T2 lap(s2) = S2 p s2 + K' k (coth(k m') s2 - csch(k m') s1).

In the dimensionless time tau = T t / (S r^2), with beta = r / B (B^2 = T m' / K'), beta2 = r / B2
(B2^2 = T2 m' / K', so T2 / T = beta^2 / beta2^2), gamma = S' / S (S' = Ss' m') and
g = sqrt(gamma P) / beta, the pair (s1, s2) satisfies lap(s) = A s - source with

    A = [[P + beta^2 g coth g, -beta^2 g csch g],
         [-beta2^2 g csch g,   (S2 / S) (beta2^2 / beta^2) P + beta2^2 g coth g]],

so that 4 pi T (s1, s2) / Q = 2 K0(sqrt(A)) (1, 0) / P, the matrix function formed from the two
eigenvalues of A (Sylvester's formula). Both are inverted here at 30 digits by Talbot's method
and checked against de Hoog's (the two must agree to 1e-15 of the larger drawdown). Their limits:
the Theis function early in the pumped aquifer, and late the Theis function of one aquifer of
transmissivity T + T2 and storativity S + S2 + S' in both, the pumped one above the other by the
steady 2 K0(sqrt(beta^2 + beta2^2)) (T / (T + T2) of it in units of the pumped aquifer).

The arguments are the single-precision numbers the solution is given (tau, B and B2 for r = 1, S,
S2 and S'), printed with enough digits to read back exactly; each row is
{ tau, B, B2, S, S2, S', 4 pi T s1 / Q, 4 pi T s2 / Q } with the values to 17 significant
digits. The late time 1E11 of each system is checked against the late-time limit to 1e-5.
"""

import multiprocessing
import struct

import mpmath

mpmath.mp.dps = 30


def to_single(x):
    """The single-precision number nearest to x, as an exact Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def columns(beta1, beta2, s1, s2, s_prime):
    """p -> the first column of K0 of the system's matrix (pumped aquifer, other aquifer)."""
    beta1, beta2 = mpmath.mpf(beta1), mpmath.mpf(beta2)
    gamma = mpmath.mpf(s_prime) / mpmath.mpf(s1)
    c2 = mpmath.mpf(s2) / mpmath.mpf(s1) * beta2**2 / beta1**2

    def column(p):
        g = mpmath.sqrt(gamma * p) / beta1
        co, cs = g * mpmath.coth(g), g * mpmath.csch(g)
        a11, a12 = p + beta1**2 * co, -beta1**2 * cs
        a21, a22 = -beta2**2 * cs, c2 * p + beta2**2 * co
        half, det = (a11 + a22) / 2, a11 * a22 - a12 * a21
        d = mpmath.sqrt(half * half - det)
        l1, l2 = half + d, half - d
        k1, k2 = mpmath.besselk(0, mpmath.sqrt(l1)), mpmath.besselk(0, mpmath.sqrt(l2))
        return (k1 * (a11 - l2) - k2 * (a11 - l1)) / (l1 - l2), (k1 - k2) * a21 / (l1 - l2)
    return column


def drawdowns(tau, beta1, beta2, s1, s2, s_prime):
    column = columns(beta1, beta2, s1, s2, s_prime)
    values = []
    for i in (0, 1):
        def transform(p):
            return 2 * column(p)[i] / p
        talbot = mpmath.invertlaplace(transform, tau, method="talbot")
        hoog = mpmath.invertlaplace(transform, tau, method="dehoog")
        values.append((talbot, hoog))
    scale = max(abs(values[0][0]), abs(values[1][0]))
    for talbot, hoog in values:
        if abs(talbot - hoog) > 1e-15 * scale:
            raise ArithmeticError("the inversions disagree at %r: %r %r" % ((tau, beta1, beta2), talbot, hoog))
    return values[0][0], values[1][0]


def late(tau, beta1, beta2, s1, s2, s_prime):
    """The late-time limit: Theis of both aquifers as one, and the steady difference."""
    beta1, beta2 = mpmath.mpf(beta1), mpmath.mpf(beta2)
    total = beta1**2 + beta2**2  # (T + T2) / T = total / beta2^2
    storage = 1 + (mpmath.mpf(s2) + mpmath.mpf(s_prime)) / mpmath.mpf(s1)
    theis = beta2**2 / total * mpmath.e1(storage * beta2**2 / (4 * tau * total))
    steady = 2 * mpmath.besselk(0, mpmath.sqrt(total))
    return theis + beta1**2 / total * steady, theis - beta2**2 / total * steady


# S = 1E-4, S2 from 1E-4 to 1E-3, S' / S from 1 to 100; r / B from 0.05 to 1 and r / B2 from 0.2
# to 1; tau from u = r^2 / (4 tau) = 2.5 on.
STORATIVITY = 1e-4
SYSTEMS = (  # B, B2, S2, S' (r = 1)
    (20.0, 5.0, 1e-4, 1e-4), (20.0, 1.0, 1e-3, 1e-2), (5.0, 2.0, 1e-4, 1e-3),
    (2.0, 5.0, 1e-3, 1e-4), (2.0, 1.0, 1e-4, 1e-2), (1.0, 2.0, 1e-3, 1e-3),
    (1.0, 1.0, 1e-4, 1e-4), (1.0, 5.0, 1e-4, 1e-2))
TIMES = (0.1, 0.3, 1.0, 3.0, 10.0, 100.0, 1000.0, 1e5, 1e11)
# Much aquitard storage (S' / S = 1E4 to 1E6) with the longest and the shortest leakage factor,
# where the drawdowns integrated over x need thousands of ranges early: tau from u = 2.5 over
# five decades (no late-time check: the aquitard has not filled by then).
MUCH_STORAGE = (
    (20.0, 3.0, 2e-4, 1.0), (20.0, 3.0, 2e-4, 10.0), (20.0, 3.0, 2e-4, 100.0), (1.0, 3.0, 2e-4, 10.0))
MUCH_STORAGE_TIMES = (0.1, 0.3, 1.0, 10.0, 100.0, 1e4)
# Early in the last of them the range-by-range quadrature over x exhausts its budget (at tau 1.25).
EXHAUSTED = ((1.0, 3.0, 2e-4, 10.0, 1.25),)


def row(args):
    b, b2, s2, s_prime, tau = args
    s = to_single(STORATIVITY)
    b, b2, s2, s_prime, t = (to_single(v) for v in (b, b2, s2, s_prime, tau))
    beta1, beta2 = to_single(1.0 / b), to_single(1.0 / b2)
    one, two = drawdowns(t, beta1, beta2, s, s2, s_prime)
    if tau == TIMES[-1]:
        for value, limit in zip((one, two), late(t, beta1, beta2, s, s2, s_prime)):
            if abs(value - limit) > 1e-5:
                raise ArithmeticError("no late-time limit at %r: %r %r" % (args, value, limit))
    # Below 1e-30 (drawdowns far beyond double's range among them) a value is written as 0.
    fmt = lambda v: "0" if abs(v) < 1e-30 else mpmath.nstr(v, 17, min_fixed=-5, max_fixed=5)
    return "{ %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %s, %s }," % (
        t, b, b2, s, s2, s_prime, fmt(one), fmt(two))


# The pumping test of the fit: Q = 100 m3/d, T = 100 m2/d, S = 1E-4, B = 200 m, S2 = 2E-4,
# B2 = 150 m (T2 = 56.25 m2/d), S' = 1E-3, observation wells in the pumped aquifer at 20 and 60 m,
# 13 times from 1E-4 to 100 days (tau from 0.03 to 1E6).
CURVE_Q, CURVE_T, CURVE_S, CURVE_B = 100.0, 100.0, 1e-4, 200.0
CURVE_S2, CURVE_B2, CURVE_S_PRIME = 2e-4, 150.0, 1e-3
CURVE_R = (20.0, 60.0)
CURVE_TIMES = [1e-4 * 10 ** (k / 2) for k in range(13)]


def curve_point(args):
    well, r, t = args
    t_, s_, b_, s2_, b2_, sp_ = (mpmath.mpf(to_single(v)) for v in (
        CURVE_T, CURVE_S, CURVE_B, CURVE_S2, CURVE_B2, CURVE_S_PRIME))
    r = mpmath.mpf(to_single(r))
    t = to_single(t)
    tau = t_ * t / (s_ * r * r)
    pumped = drawdowns(tau, r / b_, r / b2_, s_, s2_, sp_)[0]
    value = CURVE_Q / (4 * mpmath.pi * t_) * pumped
    return "{ %d, %.9g, %s }," % (well, t, mpmath.nstr(value, 10))


def curve():
    print("// Drawdowns (m) in the pumped one of two aquifers joined by an aquitard with storage:")
    print("// Q = 100 m3/d, T = 100 m2/d, S = 1E-4, B = 200 m, S2 = 2E-4, B2 = 150 m, S' = 1E-3,")
    print("// wells at 20 and 60 m: { well, time (d), s }, by Laplace inversion at 30 digits")
    print("// (mpmath %s)." % mpmath.__version__)
    print("// Generated by tools/refvalues/two_aquifer_table.py curve; do not edit.")
    cases = [(well, r, t) for well, r in enumerate(CURVE_R, start=1) for t in CURVE_TIMES]
    with multiprocessing.Pool(3) as pool:
        for line in pool.map(curve_point, cases):
            print(line)


def main():
    print("// The drawdowns 4 pi T s1 / Q and 4 pi T s2 / Q of a line-source well in the first of two")
    print("// aquifers joined by an aquitard with storage: { tau = T t / (S r^2), B, B2 (r = 1), S, S2,")
    print("// S', s1, s2 }, by Laplace inversion at 30 digits (mpmath %s)." % mpmath.__version__)
    print("// Generated by tools/refvalues/two_aquifer_table.py; do not edit.")
    cases = [system + (tau,) for system in SYSTEMS for tau in TIMES]
    cases += [system + (tau,) for system in MUCH_STORAGE for tau in MUCH_STORAGE_TIMES]
    cases += list(EXHAUSTED)
    with multiprocessing.Pool(3) as pool:
        for line in pool.map(row, cases):
            print(line)


if __name__ == "__main__":
    import sys

    curve() if sys.argv[1:] == ["curve"] else main()
