#!/usr/bin/python3
"""The steady sum of a point sink between two parallel boundaries, for the table of
PointLayerSums.SettledSumsAgainstTheEigenfunctionSeries in tests/core/solutions/images_test.cpp
(copied by hand).

Run by hand with Debian's python3-mpmath:

    python3 tools/refvalues/steady_layer_values.py

The sum over the sink and its images of sign / distance is not summed here: it is the Green's
function of the layer, written as its series over the eigenfunctions across the layer, which
converges as exp(-k pi rho / W) where the image sum converges as 1 / n:

    two constant heads (x = 0 and x = W):
        (4 / W) sum over k >= 1 of sin(k pi x0 / W) sin(k pi x / W) K0(k pi rho / W)
    a constant head at x = 0, no flow at x = W:
        (4 / W) sum over k >= 1 of sin(c x0) sin(c x) K0(c rho),  c = (k - 1/2) pi / W

with x0 and x the distances of the sink and the observation point from the first boundary
(the pumping and the observation well's distances to it, or their depths below the top) and
rho their distance along the boundaries. Each row is { key, place, W, x0, x, r, dz, sum } with
r the horizontal distance between the wells and dz the vertical offset (sides: rho^2 = dz^2 +
r^2 - (x0 - x)^2; top and bottom: rho = r, dz = x - x0); the sum in 1/m to 17 significant digits.
"""

import mpmath as mp

mp.mp.dps = 40


def series(mixed, width, x0, x, rho):
    total = mp.mpf(0)
    k = 1
    while True:
        c = (k - mp.mpf(1) / 2 if mixed else k) * mp.pi / width
        term = mp.sin(c * x0) * mp.sin(c * x) * mp.besselk(0, c * rho)
        total += term
        if c * rho > 120 and k > 5:
            break
        k += 1
    return 4 / mp.mpf(width) * total


ROWS = [
    # key, place, W, x0, x, r, dz
    ("Point-I-I", "LR", 100, 30, 60, 50, 0),
    ("Point-I-I", "LR", 100, 30, 60, 200, 0),
    ("Point-I-I", "LR", 100, 30, 60, 50, 7),
    ("Point-I-II", "LR", 100, 30, 60, 50, 0),
    ("Point-I-II", "LR", 100, 30, 60, 200, 0),
    ("Point-I-I", "TB", 20, 6, 14, 5, 8),
    ("Point-I-I", "TB", 20, 6, 14, 30, 8),
    ("Point-I-II", "TB", 20, 6, 14, 5, 8),
    ("Point-I-II", "TB", 20, 6, 14, 30, 8),
]

for key, place, width, x0, x, r, dz in ROWS:
    if place == "LR":
        rho = mp.sqrt(mp.mpf(dz) ** 2 + mp.mpf(r) ** 2 - (mp.mpf(x0) - x) ** 2)
    else:
        rho = mp.mpf(r)
    value = series(key == "Point-I-II", width, x0, x, rho)
    print('{ "%s", "%s", %d, %d, %d, %d, %d, %s },'
          % (key, place, width, x0, x, r, dz, mp.nstr(value, 17, min_fixed=-1, max_fixed=-1)))
