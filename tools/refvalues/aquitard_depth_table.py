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
the two profiles have the sine series over the depth

    sinh(g (1 - y)) / sinh g = (2 / pi) sum (1 / j) sin(j pi y) L_j,
    sinh(g y) / sinh g = -(2 / pi) sum (1 / j) (-1)^j sin(j pi y) L_j,
    L_j = lambda_j / (lambda_j + P),  lambda_j = (j pi beta)^2 / gamma,

each term the aquifers' drawdowns delayed by the aquitard's j-th mode. The solution sums the first
20 terms, so the tables hold the transforms of that sum,

    one aquifer:  (2 / pi) sum_{j <= 20} (1 / j) sin(j pi y) L_j F1,
    two aquifers: (2 / pi) sum_{j <= 20} (1 / j) sin(j pi y) L_j (F1 - (-1)^j F2),

F1 and F2 = 4 pi T s1,2 / Q in the Laplace domain, inverted at 30 digits by Talbot's method and
checked against de Hoog's (the two must agree to 1e-15 of the larger value). Beside each row the
comment gives the drawdown of the whole profile (no truncation), by Talbot's method, to show how
far the 20 terms are from it. The late time of each aquifer is checked against the sum of the
steady terms, 2 K0(r / B) for one aquifer and the late-time limits of the two aquifers of
two_aquifer_table.py, to 1e-5.

The arguments are the single-precision numbers the solution is given, printed with enough
digits to read back exactly, y being z / m' for the aquitard of 5 m (z = 0.5, 2.5 or 4.5 m);
each row is { variant, tau, B, B2, S, S2, S', z, value } with the value to 17 significant digits
(B2 and S2 are 0 for the one aquifer).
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
    if abs(talbot - hoog) > 1e-15 * max(abs(talbot), 1e-3):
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
    """The 20-term series and the whole profile at the depth y."""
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

    value = invert(series, tau, (tau, beta1, beta2, s_prime, y))
    exact = mpmath.invertlaplace(whole, tau, method="talbot")
    return value, exact, weights


def late_series(tau, beta1, beta2, s1, s2, s_prime, weights):
    if beta2 is None:
        one, two = 2 * mpmath.besselk(0, mpmath.mpf(beta1)), 0
    else:
        one, two = two_aquifer_table.late(tau, beta1, beta2, s1, s2, s_prime)
    return 2 / mpmath.pi * sum(w * (one - (-1)**j * two) for j, w, _ in weights)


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


def row(args):
    variant, (b, b2, s2, s_prime), z, tau = args
    s = to_single(STORATIVITY)
    b, s_prime, z, t = (to_single(v) for v in (b, s_prime, z, tau))
    beta1 = to_single(1.0 / b)
    beta2 = None if b2 is None else to_single(1.0 / to_single(b2))
    s2 = None if s2 is None else to_single(s2)
    y = z / to_single(THICKNESS)
    value, exact, weights = depth_drawdowns(t, beta1, beta2, s, s2, s_prime, y)
    if tau == LATE[variant]:
        limit = late_series(t, beta1, beta2, s, s2, s_prime, weights)
        if abs(value - limit) > 1e-5:
            raise ArithmeticError("no late-time limit at %r: %r %r" % (args, value, limit))
    fmt = lambda v: "0" if abs(v) < 1e-30 else mpmath.nstr(v, 17, min_fixed=-5, max_fixed=5)
    return "{ %d, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %s }, // whole profile %s" % (
        variant, t, b, 0 if b2 is None else to_single(b2), s, 0 if s2 is None else s2, s_prime,
        z, fmt(value), mpmath.nstr(exact, 10))


def slow_cases():
    return ([(3, system, z, tau) for system in ONE_SLOW for z in DEPTHS for tau in SLOW_TIMES]
            + [(4, system, z, tau) for system in TWO_SLOW for z in DEPTHS for tau in SLOW_TIMES])


def main():
    print("// The drawdown 4 pi T s' / Q inside an aquitard with storage, at z of its 5 m from the")
    print("// pumped aquifer, by the 20-term depth series of a line-source well: variant 3 the aquitard")
    print("// under a constant head, variant 4 the aquitard joining two aquifers:")
    print("// { variant, tau = T t / (S r^2), B, B2 (r = 1), S, S2, S', z, value },")
    print("// by Laplace inversion at 30 digits (mpmath %s)." % mpmath.__version__)
    print("// Generated by tools/refvalues/aquitard_depth_table.py; do not edit.")
    cases = [(3, system, z, tau) for system in ONE for z in DEPTHS for tau in TIMES + (LATE[3],)]
    cases += [(4, system, z, tau) for system in TWO for z in DEPTHS for tau in TIMES + (LATE[4],)]
    cases += slow_cases()
    with multiprocessing.Pool(3) as pool:
        for line in pool.map(row, cases):
            print(line)


if __name__ == "__main__":
    main()
