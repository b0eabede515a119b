#!/usr/bin/python3
"""Reference values of the drawdown inside an aquitard with storage, at a depth z of its thickness
m', around a line-source well: the aquitard over one aquifer, its far side at a constant head, and
the aquitard joining two aquifers.

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/aquitard_depth_table.py > tests/core/solutions/aquitard_depth_reference.inc

The aquitard (conductivity K', specific storage Ss') carries one-dimensional vertical flow. In the
Laplace domain (variable p), with k = sqrt(p Ss' / K') and y = z / m' measured from the pumped
aquifer, its drawdown is

    s'(y) = s1 sinh(k m' (1 - y)) / sinh(k m') + s2 sinh(k m' y) / sinh(k m'),

s1 the pumped aquifer's drawdown and s2 that of the far side: 0 for the aquitard under a constant
head (the transform of tools/refvalues/aquitard_storage_table.py), the other aquifer's for two
aquifers (the matrix transform of tools/refvalues/two_aquifer_table.py). In the dimensionless
time tau = T t / (S r^2), with beta = r / B, gamma = S' / S and g = k m' = sqrt(gamma P) / beta,

    4 pi T s' / Q = L^-1[F1 sinh(g (1 - y)) / sinh g + F2 sinh(g y) / sinh g],

F1 and F2 = 4 pi T s1,2 / Q in the Laplace domain. The whole profile is inverted at 30 digits by
Talbot's method and checked against de Hoog's (the two must agree to 1e-12 of the value, or to
1e-25 where it is smaller than that); its late time is checked against the steady profile, the
straight line between the aquifers' late drawdowns (2 K0(r / B) and 0 under a constant head, the
late-time limits of two_aquifer_table.py for two aquifers), to 1e-5.

Beside each row the comment gives what the sine series of the profile over the depth summed to
its first 20 terms gives,

    sinh(g (1 - y)) / sinh g = (2 / pi) sum (1 / j) sin(j pi y) L_j,
    sinh(g y) / sinh g = -(2 / pi) sum (1 / j) (-1)^j sin(j pi y) L_j,
    L_j = lambda_j / (lambda_j + P),  lambda_j = (j pi beta)^2 / gamma,

inverted by Talbot's method: the series converges as 1 / j, and 20 terms are not the profile.

The arguments are the single-precision numbers the solution is given, printed with enough
digits to read back exactly, y being z / m' for the aquitard of 5 m; each row is
{ variant, tau, B, B2, S, S2, S', z, value } with the value to 17 significant digits (B2 and S2
are 0 for the one aquifer).
"""

import multiprocessing
import os
import struct
import sys

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import two_aquifer_table  # noqa: E402

mpmath.mp.dps = 30

TERMS = 20
THICKNESS = 5.0


def to_single(x):
    """The single-precision number nearest to x, as an exact Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def invert(transform, tau, what):
    talbot = mpmath.invertlaplace(transform, tau, method="talbot")
    hoog = mpmath.invertlaplace(transform, tau, method="dehoog")
    if abs(talbot - hoog) > max(1e-12 * abs(talbot), 1e-25):
        raise ArithmeticError("the inversions disagree at %r: %r %r" % (what, talbot, hoog))
    return talbot


def aquifer_transforms(beta1, beta2, s1, s2, s_prime):
    """P -> (F1, F2): 4 pi T s / Q of the pumped aquifer and of the far side in the Laplace domain."""
    beta1 = mpmath.mpf(beta1)
    gamma = mpmath.mpf(s_prime) / mpmath.mpf(s1)
    if beta2 is None:
        def pair(p):
            g = mpmath.sqrt(gamma * p) / beta1
            return 2 * mpmath.besselk(0, mpmath.sqrt(p + beta1 * beta1 * g * mpmath.coth(g))) / p, 0
        return pair
    column = two_aquifer_table.columns(beta1, beta2, s1, s2, s_prime)

    def pair(p):
        one, two = column(p)
        return 2 * one / p, 2 * two / p
    return pair


def depth_drawdowns(tau, beta1, beta2, s1, s2, s_prime, y):
    """The whole profile and the sum of its first 20 terms over the depth, at the depth y."""
    gamma = mpmath.mpf(s_prime) / mpmath.mpf(s1)
    beta1m = mpmath.mpf(beta1)
    y = mpmath.mpf(y)
    pair = aquifer_transforms(beta1, beta2, s1, s2, s_prime)
    weights = [(j, mpmath.sin(j * mpmath.pi * y) / j, (j * mpmath.pi * beta1m)**2 / gamma)
               for j in range(1, TERMS + 1)]

    def series(p):
        f1, f2 = pair(p)
        total = 0
        for j, w, lam in weights:
            total += w * lam / (lam + p) * (f1 - (-1)**j * f2)
        return 2 / mpmath.pi * total

    def whole(p):
        f1, f2 = pair(p)
        g = mpmath.sqrt(gamma * p) / beta1m
        return (f1 * mpmath.sinh(g * (1 - y)) + f2 * mpmath.sinh(g * y)) / mpmath.sinh(g)

    exact = invert(whole, tau, (tau, beta1, beta2, s_prime, y))
    truncated = mpmath.invertlaplace(series, tau, method="talbot")
    return exact, truncated


def late_profile(tau, beta1, beta2, s1, s2, s_prime, y):
    if beta2 is None:
        one, two = 2 * mpmath.besselk(0, mpmath.mpf(beta1)), 0
    else:
        one, two = two_aquifer_table.late(tau, beta1, beta2, s1, s2, s_prime)
    return one * (1 - mpmath.mpf(y)) + two * mpmath.mpf(y)


# One aquifer: r / B 0.05..1, S' / S 1..100; two aquifers: systems of two_aquifer_table.py. The
# depths 0.1, 0.5 and 0.9 of the aquitard; tau from u = r^2 / (4 tau) = 0.8 to the steady state
# (one aquifer) or the common Theis curve (two aquifers).
STORATIVITY = 1e-4
ONE = [(b, None, None, sp) for b, sp in ((20.0, 1e-4), (5.0, 1e-4), (5.0, 1e-3), (1.0, 1e-4),
                                         (1.0, 1e-3), (1.0, 1e-2))]
TWO = [(5.0, 2.0, 1e-4, 1e-3), (1.0, 1.0, 1e-4, 1e-4), (1.0, 5.0, 1e-4, 1e-2)]
DEPTHS = (0.5, 2.5, 4.5)
TIMES = (0.3, 1.0, 3.0, 10.0, 100.0, 1000.0, 1e5)
LATE = {3: 1e9, 4: 1e11}
# Much aquitard storage (S' / S 1E4 and 1E6) against long and short leakage factors, where the
# aquitard takes up to tau = 1E9 to answer: from u = 8 (tau = 0.03) over ten decades.
ONE_SLOW = [(20.0, None, None, 1.0), (20.0, None, None, 100.0), (5.0, None, None, 100.0),
            (1.0, None, None, 100.0)]
TWO_SLOW = [(20.0, 5.0, 1e-4, 1.0), (20.0, 2.0, 1e-3, 100.0), (1.0, 2.0, 1e-3, 100.0)]
SLOW_TIMES = (0.03, 1.0, 100.0, 1e4, 1e6, 1e8)
# A pumping test: Q 500 m3/d, r 40 m, T 200 m2/d, S 2E-4, K' 0.05 m/d and m' 5 m (B 141.4214 m),
# S' 5E-3 and, for two aquifers, S2 1E-3 and B2 100 m; also S' 200 (S' / S 1E6). In units of
# r = 40 m (B 3.535535, B2 2.5); t from 1E-4 d (tau = 625 t) to the late time, at z 0.25 m (the
# twentieth of the aquitard next to the pumped aquifer) and at mid-depth.
ISSUE_S = 2e-4
ISSUE = [(141.4214 / 40.0, None, None, 5e-3), (141.4214 / 40.0, 2.5, 1e-3, 5e-3),
         (141.4214 / 40.0, None, None, 200.0), (141.4214 / 40.0, 2.5, 1e-3, 200.0)]
ISSUE_DEPTHS = (0.25, 2.5)
ISSUE_TIMES = tuple(625.0 * 10.0**lg for lg in (-4.0, -3.0, -2.0, -1.74, -1.0, 0.0, 1.0, 2.0))


def row(args):
    variant, (b, b2, s2, s_prime), z, tau, storativity = args
    s = to_single(storativity)
    b, s_prime, z, t = (to_single(v) for v in (b, s_prime, z, tau))
    beta1 = to_single(1.0 / b)
    beta2 = None if b2 is None else to_single(1.0 / to_single(b2))
    s2 = None if s2 is None else to_single(s2)
    y = z / to_single(THICKNESS)
    value, truncated = depth_drawdowns(t, beta1, beta2, s, s2, s_prime, y)
    if tau == LATE[variant]:
        limit = late_profile(t, beta1, beta2, s, s2, s_prime, y)
        if abs(value - limit) > 1e-5:
            raise ArithmeticError("no late-time limit at %r: %r %r" % (args, value, limit))
    fmt = lambda v: "0" if abs(v) < 1e-30 else mpmath.nstr(v, 17, min_fixed=-5, max_fixed=5)
    return "{ %d, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %s }, // 20 terms %s" % (
        variant, t, b, 0 if b2 is None else to_single(b2), s, 0 if s2 is None else s2, s_prime,
        z, fmt(value), mpmath.nstr(truncated, 10))


def cases():
    late = lambda variant: TIMES + (LATE[variant],)
    rows = [(3, system, z, tau, STORATIVITY) for system in ONE for z in DEPTHS for tau in late(3)]
    rows += [(4, system, z, tau, STORATIVITY) for system in TWO for z in DEPTHS for tau in late(4)]
    rows += [(3, system, z, tau, STORATIVITY)
             for system in ONE_SLOW for z in DEPTHS for tau in SLOW_TIMES]
    rows += [(4, system, z, tau, STORATIVITY)
             for system in TWO_SLOW for z in DEPTHS for tau in SLOW_TIMES]
    for system in ISSUE:
        variant = 3 if system[1] is None else 4
        rows += [(variant, system, z, tau, ISSUE_S)
                 for z in ISSUE_DEPTHS for tau in ISSUE_TIMES + (LATE[variant],)]
    return rows


def main():
    print("// The drawdown 4 pi T s' / Q inside an aquitard with storage, at z of its 5 m from the")
    print("// pumped aquifer, around a line-source well: variant 3 the aquitard under a constant")
    print("// head, variant 4 the aquitard joining two aquifers:")
    print("// { variant, tau = T t / (S r^2), B, B2 (r = 1), S, S2, S', z, value },")
    print("// the whole profile across the aquitard by Laplace inversion at 30 digits (mpmath %s);"
          % mpmath.__version__)
    print("// beside each row the sum of the first 20 terms of its sine series over the depth.")
    print("// Generated by tools/refvalues/aquitard_depth_table.py; do not edit.")
    with multiprocessing.Pool(int(os.environ.get("REFVALUES_PROCESSES", "3"))) as pool:
        for line in pool.map(row, cases()):
            print(line)


if __name__ == "__main__":
    main()
