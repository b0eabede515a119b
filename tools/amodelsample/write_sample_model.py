#!/usr/bin/env python3
"""Writes the sample areal model folder resources/samples/amodel/ in the printed form of the
model files: three pumping wells of a small well field, four observation wells around it and
twelve model times from 0.01 to 100 days, with the model parameters and the depth of the
calculation point, so that a value, a grid run and a contour map need nothing else. Run from anywhere; it rewrites the folder whole.

The numbers are written as the program writes them: a blank before a number that is not
negative, no zero before the point (" .1"), whole numbers without a point; numbers "printed
directly" (counts, flags, colours) carry one blank after them as well.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "samples", "amodel")


def s(x):
    """A number converted to text."""
    text = repr(float(x))
    if text.endswith(".0"):
        text = text[:-2]
    if text.startswith("0."):
        text = text[1:]
    return (" " if x >= 0 else "") + text


def n(x):
    """A number printed directly."""
    return s(x) + " "


def rgb(r, g, b):
    return r + 256 * g + 65536 * b


PUMPING = [  # name, x, y, colour, rate m3/day
    ("1w", 800, 500, rgb(255, 0, 0), 1200),
    ("2w", 1000, 560, rgb(0, 160, 0), 900),
    ("3w", 1200, 500, rgb(0, 0, 255), 1500),
]
OBSERVATION = [  # name, x, y
    ("1p", 900, 420),
    ("2p", 1000, 700),
    ("3p", 1400, 480),
    ("4p", 650, 600),
]
TIMES = [0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 100]


def lines(*rows):
    return "".join(row + "\r\n" for row in rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    # Model length, width and thickness; the static level; the plane colour; five layer records
    # (thickness, colour, kind); the colour of a second transmissivity zone.
    files["layer.am"] = lines(
        n(2000) + n(1000) + n(45), n(50), n(rgb(255, 255, 255)),
        n(45) + n(rgb(0, 128, 192)) + n(1), *(n(0) + n(0) + n(0) for _ in range(4)),
        n(rgb(64, 128, 128)))
    well = [n(len(PUMPING))]
    for name, x, y, colour, rate in PUMPING:
        well += [name, s(x) + " " + s(y) + " " + s(22.5) + " " + s(45), n(0) + n(colour),
                 s(0.1) + " " + s(rate)]
    well += [n(0) for _ in PUMPING]
    files["well.am"] = lines(*well)
    files["well2.am"] = lines(*(s(22.5) + " " + s(45) for _ in PUMPING))
    obs = [n(len(OBSERVATION))]
    for name, x, y in OBSERVATION:
        obs += [name, s(x) + " " + s(y) + " " + s(22.5) + " " + s(45), n(0)]
    files["obswell.am"] = lines(*obs)
    files["obswell2.am"] = lines(*(s(22.5) + " " + s(45) for _ in OBSERVATION))
    files["runtime.am"] = lines(
        s(TIMES[0]) + " " + s(TIMES[-1]) + " " + n(len(TIMES)), n(len(TIMES)),
        *(s(t) for t in TIMES))
    # The model parameters: k, kz, S, Sy of the aquifer; k2, S2 of the second zone; k', S' and
    # k'', S'' of the aquitards; the leakage distance B; the extra parameter. Then the depth of
    # the calculation point below the model top, the middle of the aquifer.
    files["param.am"] = lines(
        " ".join(s(v) for v in (10, 1, 0.001, 0.1)), s(10) + " " + s(0.0001),
        s(0.01) + " " + s(0.0001), s(0.01) + " " + s(0.0001), s(100), s(30))
    files["z.am"] = lines(s(22.5))
    # The model file is chosen by the user and never read as a whole.
    files["amodel.atm"] = lines(s(2000) + " " + n(1))
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w", newline="", encoding="ascii") as f:
            f.write(text)


if __name__ == "__main__":
    main()
