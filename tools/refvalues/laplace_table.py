#!/usr/bin/python3
"""Reference values of the Laplace-domain solutions for the tests of the Stehfest inversion.

Run by hand with Debian's python3-mpmath (apt-get install python3-mpmath):

    /usr/bin/python3 tools/refvalues/laplace_table.py > tests/core/solutions/laplace_reference.inc

Inputs are single-precision numbers (the test data and parameters are single precision). Values
are computed with 30 digits and printed with 17 significant digits.

- Finite-diameter well with wellbore storage WD and skin SW in a confined aquifer, at rD = r / rw
  and in the pumped well: the Stehfest sum (N = 8, exact weights) of the transform
      h(p) = K0(rD q) / (q K1(q)) / (p (1 + p WD (K0(q) / (q K1(q)) + SW))), q = sqrt(p)
  (pumped well: (K0 / (q K1) + SW) / (p (1 + p WD (K0 / (q K1) + SW)))), times 2.
- Partially penetrating well in a confined layer between no-flow top and bottom (Hantush 1961),
  time domain: W(u) + 2 / (pi^2 (l - d) (l' - d')) sum 1/n^2 (sin(n pi l) - sin(n pi d))
  (sin(n pi l') - sin(n pi d')) W(u, n pi rD sqrt(KD)) for a screen from depth d' to l', and
  W(u) + 2 / (pi (l - d)) sum 1/n (sin(n pi l) - sin(n pi d)) cos(n pi z) W(u, ...) at depth z;
  depths relative to the thickness, W(u, b) Hantush's leaky well function.
- Layered leaky aquifer with aquitard storage and double-porosity aquifer: the Stehfest sum
  (N = 8, exact weights) of the Laplace-domain drawdown in the aquifer (fractures), in an aquitard
  or in a block, with the leakage and matrix terms of Hantush (1960) and Moench (1984, 1985).
- Horizontal well screen in a confined layer (no-flow top and bottom), point observation, time
  domain: sqrt(pi) / (2 LD) integral from 0 to tD of (erf((LD/2 - xD) / (2 sqrt(tau)))
  + erf((LD/2 + xD) / (2 sqrt(tau)))) exp(-yD^2 / (4 tau)) (1 + 2 sum cos(n pi zD) cos(n pi zwD)
  exp(-n^2 pi^2 tau)) / sqrt(tau) dtau.
"""

import struct

import mpmath as mp

mp.mp.dps = 30
PI = mp.mpf("3.14159265358979")


def single(x):
    return mp.mpf(struct.unpack("<f", struct.pack("<f", float(x)))[0])


def stehfest_weights(n):
    nh = n // 2
    f = mp.factorial
    v = []
    for i in range(1, n + 1):
        s = mp.mpf(0)
        for k in range((i + 1) // 2, min(i, nh) + 1):
            s += mp.mpf(k) ** nh * f(2 * k) / (f(nh - k) * f(k) * f(k - 1) * f(i - k) * f(2 * k - i))
        v.append(s if (i + nh) % 2 == 0 else -s)
    return v


V8 = stehfest_weights(8)
LN2 = mp.log(2)


def stehfest(transform, t):
    return LN2 / t * mp.fsum(V8[i - 1] * transform(i * LN2 / t) for i in range(1, 9))


def k0(x):
    return mp.besselk(0, x)


def k1(x):
    return mp.besselk(1, x)


def out(name, values):
    print("// " + name)
    for row in values:
        print("    { " + ", ".join(mp.nstr(x, 17, min_fixed=-4, max_fixed=6) if not isinstance(x, str) else x for x in row) + " },")


def storage_well(rd, wd, sw, td, pumped):
    def h(p):
        q = mp.sqrt(p)
        m = k0(q) / (q * k1(q))
        if pumped:
            i = m + sw
            return i / (p * (1 + p * wd * i))
        return k0(rd * q) / (q * k1(q)) / (p * (1 + p * wd * (m + sw)))
    return 2 * stehfest(h, td)


def leaky_w(u, b):
    return mp.quad(lambda y: mp.exp(-y - b * b / (4 * y)) / y, [u, u + 1, u + 10, mp.inf])


def hantush(u, rd, kd, d, l, obs):
    # obs: ("screen", d', l') or ("point", z)
    total = mp.e1(u)
    n = 1
    while True:
        beta = n * PI * rd * mp.sqrt(kd)
        pump = mp.sin(n * PI * l) - mp.sin(n * PI * d)
        if obs[0] == "screen":
            term = 2 / (PI**2 * (l - d) * (obs[2] - obs[1])) / n**2 * pump * (
                mp.sin(n * PI * obs[2]) - mp.sin(n * PI * obs[1])) * leaky_w(u, beta)
        else:
            term = 2 / (PI * (l - d)) / n * pump * mp.cos(n * PI * obs[1]) * leaky_w(u, beta)
        total += term
        if n > 5 and abs(term) < mp.mpf(10) ** -20:
            return total
        n += 1


def dual_porosity(case, layers, zone, p_):
    """p_: dict of the derived quantities; returns the Laplace-domain drawdown function."""
    def h(p):
        s = mp.sqrt(p)
        x1 = min(s * p_["c1"], mp.mpf(100))
        x2 = min(s * p_["c2"], mp.mpf(100))
        zx1 = min(p_["z1"] * s * p_["c1"], mp.mpf(100))
        zx2 = min(p_["z2"] * s * p_["c2"], mp.mpf(100))
        x3 = s * mp.sqrt(p_["omega"]) / p_["lf"]
        phi2 = 0
        sf = p_["sf"]
        g = 0
        if case == 1:
            phi1, phi2 = s * p_["a1"] / mp.tanh(x1), s * p_["a2"] / mp.tanh(x2)
        elif case == 2:
            phi1, phi2 = s * p_["a1"] * mp.tanh(x1), s * p_["a2"] * mp.tanh(x2)
        elif case == 4:
            phi1 = mp.sqrt(p_["omega"]) * p_["lf"] * s * mp.tanh(x3) / (sf * x3 * mp.tanh(x3) + 1)
        elif case == 5:
            g = x3 / mp.tanh(x3)
            phi1 = 3 * p_["lf"] ** 2 * (g - 1) / ((g - 1) * sf + 1)
        if layers == 1:
            phi2 = 0
        q = mp.sqrt(p + phi1 + phi2)
        rd = p_["rd"]
        if not p_["skin"]:
            hh = k0(q * rd) / p
        else:
            num = k0(q) + q * k1(q) * p_["sw"] if rd == 1 else k0(q * rd)
            f = p * p_["wd"] * (k0(q) + p_["sw"] * q * k1(q)) + q * k1(q)
            hh = num / (f * p)
        if zone == 0:
            return hh
        if case == 1:
            return (mp.sinh(x1 - zx1) / mp.sinh(x1) if zone == 1 else mp.sinh(x2 - zx2) / mp.sinh(x2)) * hh
        if case == 2:
            return (mp.cosh(x1 - zx1) / mp.cosh(x1) if zone == 1 else mp.cosh(x2 - zx2) / mp.cosh(x2)) * hh
        if case == 4:
            return hh / (sf * x3 * mp.tanh(x3) + 1) * mp.cosh(p_["zb"] * x3) / mp.cosh(x3)
        if case == 5:
            zb = p_["zb"] if p_["zb"] != 0 else mp.mpf("1e-7")
            return hh / (((g - 1) * sf + 1) * zb) * mp.sinh(zb * x3) / mp.sinh(x3)
    return h


def horizontal_confined(td, ld, xd, yd, zd, zwd):
    def f(tau):
        e = mp.erf((ld / 2 - xd) / (2 * mp.sqrt(tau))) + mp.erf((ld / 2 + xd) / (2 * mp.sqrt(tau)))
        series = 1 + 2 * mp.nsum(lambda n: mp.cos(n * PI * zd) * mp.cos(n * PI * zwd)
                                 * mp.exp(-n * n * PI**2 * tau), [1, mp.inf])
        return e * mp.exp(-yd * yd / (4 * tau)) * series / mp.sqrt(tau)
    return mp.sqrt(PI) / (2 * ld) * mp.quad(f, [0, td / 100, td / 10, td])


def main():
    print("// Made by tools/refvalues/laplace_table.py; do not edit.")
    # Finite-diameter well: rw = 0.125, r = 6.25, rc = 0.125, T = 100, a = 1E5, b = 20,
    # skin 0.125 / 1 -> WD = 500, SW = 5 (or 0 without skin).
    rows = []
    for pumped in (False, True):
        for sw in (0, 5):
            for td in (100, 10000, 1000000):
                rows.append([str(int(pumped)), str(sw), str(td),
                             storage_well(mp.mpf(50), mp.mpf(500), mp.mpf(sw), mp.mpf(td), pumped)])
    print("struct StorageCase { int pumped; int skin; float tD; double value; };")
    print("constexpr StorageCase StorageReference[] = {")
    out("pumped well?, SW, tD, 2 x (Stehfest sum of h)", rows)
    print("};")

    # Confined partial penetration: b = 20, pumping screen centre depth 8, length 6
    # (d = 0.25, l = 0.55), observation screen centre 12, length 4 (0.5 .. 0.7) or the point at
    # depth 12 (0.6), r = 10 (rD = 0.5), KD = 0.5.
    rows = []
    for kind in ("screen", "point"):
        for u in ("0.001", "0.05", "0.5"):
            uu = mp.mpf(u)
            obs = ("screen", mp.mpf("0.5"), mp.mpf("0.7")) if kind == "screen" else ("point", mp.mpf("0.6"))
            rows.append([str(int(kind == "point")), u + "f", hantush(uu, mp.mpf("0.5"), mp.mpf("0.5"),
                                                                     mp.mpf("0.25"), mp.mpf("0.55"), obs)])
    print("struct HantushCase { int point; float u; double value; };")
    print("constexpr HantushCase HantushReference[] = {")
    out("point?, u = 1 / (4 tD), Hantush's drawdown function", rows)
    print("};")

    # Layered and double-porosity systems (parameters in laplace_test.cpp).
    s, s1, s2 = single(1e-3), single(2e-4), single(5e-4)
    rw, r = single(0.1), single(10)
    b1, b2 = single(300), single(200)
    t, t2 = single(100), single(50)
    base = dict(a1=mp.sqrt(s1 / s) * rw / b1, a2=mp.sqrt(s2 / s) * rw / b2,
                c1=mp.sqrt(s1 / s) / (rw / b1), c2=mp.sqrt(s2 / s) / (rw / b2),
                omega=single(1e-3) / s, lf=rw / (b2 / 2) * mp.sqrt(t2 / t), rd=r / rw,
                z1=single(2) / single(5), z2=single(2) / single(8), zb=0, sf=0, skin=False)
    rows = []
    for variant, case, layers in ((0, 1, 2), (1, 2, 2), (3, 1, 1)):
        for zone in (0, 1, 2):
            if layers == 1 and zone == 2:
                continue
            for td in (10000, 100000, 1000000):
                rows.append(["\"Multilayers2\"", str(variant), str(zone), str(td),
                             max(2 * stehfest(dual_porosity(case, layers, zone, base), mp.mpf(td)), 0)])
    # Fractures: T = 100, S = 1E-3, S2 = 1E-2, T2 = 0.01, B2 = 2 (block), rw = 0.1, r = 10, offset
    # 0.5 (zb = 0.5), fracture skin S'' = 1E-4, k'' = 1E-3 (SF = 10); with the well skin rc = 0.1,
    # b = 20, skin 0.01 / 10 (WD = 25, SW = 1) in the pumped well.
    frac = dict(a1=0, a2=0, c1=0, c2=0, omega=single(1e-2) / s,
                lf=rw / (single(2) / 2) * mp.sqrt(single(0.01) / t), rd=r / rw, z1=0, z2=0,
                zb=single(0.5) / (single(2) / 2), sf=t * single(1e-4) / ((single(2) / 2) * single(1e-3)),
                skin=False)
    for variant, case in ((0, 4), (1, 5)):
        for zone in (0, 1):
            for td in (10000, 1000000, 100000000):
                rows.append(["\"Fracture\"", str(variant), str(zone), str(td),
                             max(2 * stehfest(dual_porosity(case, 1, zone, frac), mp.mpf(td)), 0)])
    print("struct LayeredCase { const char* key; int variant; int zone; float tD; double value; };")
    print("constexpr LayeredCase LayeredReference[] = {")
    out("key, variant, ObservationZone, tD, 2 ln 2 / tD x (Stehfest sum)", rows)
    print("};")
    skin = dict(frac, rd=mp.mpf(1), skin=True, sf=0, zb=0,
                wd=single(0.1) ** 2 / (2 * rw * rw * s * single(20)),
                sw=t * single(0.01) / (single(10) * rw))
    rows = []
    for variant, case in ((0, 4), (1, 5)):
        for td in (100, 10000, 1000000):
            rows.append([str(variant), str(td), max(2 * stehfest(dual_porosity(case, 1, 0, skin), mp.mpf(td)), 0)])
    print("struct FractureWellCase { int variant; float tD; double value; };")
    print("constexpr FractureWellCase FractureWellReference[] = {")
    out("Fracture variant, tD, drawdown in the pumped well with storage and skin", rows)
    print("};")

    # Horizontal well in a confined layer: b = 10, K = 1, centre depth 5, length 20, point at depth
    # 3, 3 m along and 2 m across the well.
    rows = []
    for td in ("0.01", "0.1", "1.0"):
        rows.append([td + "f", horizontal_confined(mp.mpf(td), mp.mpf(2), mp.mpf("0.3"), mp.mpf("0.2"),
                                                    mp.mpf("0.7"), mp.mpf("0.5"))])
    print("struct HorizontalCase { float tD; double value; };")
    print("constexpr HorizontalCase HorizontalReference[] = {")
    out("tD, drawdown function of the horizontal screen in a confined layer", rows)
    print("};")


main()
