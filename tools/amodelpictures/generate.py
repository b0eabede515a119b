#!/usr/bin/env python3
"""Draws the scheme pictures of the areal model's creation dialog.

Every layer arrangement of the scheme table in app/arealmodel/amodelscheme.cpp (picture key,
layers, pumped layer) becomes resources/PICTURE/<key>, a small GIF without extension: the layers
in section from the top (the pumped layer sand, aquitards grey, other aquifers light blue) and
the pumping well screened in the pumped layer. Run from anywhere:
python3 tools/amodelpictures/generate.py
"""

import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
TABLE = os.path.join(ROOT, "app", "arealmodel", "amodelscheme.cpp")

# The GIF writer and the canvas of the scheme dialog's pictures.
_source = importlib.util.spec_from_file_location(
    "schemepictures", os.path.join(ROOT, "tools", "schemepictures", "generate.py"))
_pictures = importlib.util.module_from_spec(_source)
_source.loader.exec_module(_pictures)
W, H = _pictures.W, _pictures.H
Canvas, lzw_gif = _pictures.Canvas, _pictures.lzw_gif

SAND, GREY, LIGHT_BLUE, BLUE, BLACK, RED, DARK = 3, 4, 5, 2, 1, 6, 7


def arrangements():
    text = open(TABLE, encoding="utf-8").read()
    seen = []
    for key, layers, pumped in re.findall(r'\{ "([A-Za-z0-9_\-]+)", (\d), (\d) \}', text):
        if key not in [k for k, _, _ in seen]:
            seen.append((key, int(layers), int(pumped)))
    return seen


def draw(key, layers, pumped):
    c = Canvas()
    top, bottom = 14, H - 10
    height = (bottom - top) // layers
    for i in range(1, layers + 1):
        y0 = top + (i - 1) * height
        if i == pumped:
            colour = SAND
        elif key.startswith("Two_unconf") or abs(i - pumped) % 2 == 1:
            colour = GREY
        else:
            colour = LIGHT_BLUE
        c.rect(0, y0, W, y0 + height, colour)
        c.line(0, y0, W, y0, DARK)
    c.line(0, top + layers * height, W, top + layers * height, DARK)
    y_top = top + (pumped - 1) * height
    y_bottom = y_top + height
    if key.startswith("Unconf") or key.startswith("Two_unconf"):
        c.line(0, top + 4, W, top + 4, BLUE)  # the water table
    if key.startswith("River"):
        c.rect(140, top, 180, top + 12, BLUE)
    if key.startswith("Hetero"):
        c.rect(130, y_top, W, y_bottom, LIGHT_BLUE)
        c.line(130, top, 130, bottom, BLACK, 2)
    # The well: casing from the surface, screen in the pumped layer (partial for a line source).
    c.line(70, 2, 70, y_top, BLACK, 2)
    screen_end = y_top + height // 2 if key.startswith("Line") else y_bottom
    c.line(70, y_top, 70, screen_end, RED, 3)
    if "aniz" in key:
        c.line(100, y_top + 4, 160, y_top + 4, BLACK)
        c.line(100, y_top + 4, 100, y_bottom - 4, BLACK)
    return c


def main():
    folder = os.path.join(ROOT, "resources", "PICTURE")
    os.makedirs(folder, exist_ok=True)
    count = 0
    for key, layers, pumped in arrangements():
        c = draw(key, layers, pumped)
        with open(os.path.join(folder, key), "wb") as f:
            f.write(lzw_gif(c.p, W, H))
        count += 1
    print(f"{count} pictures", file=sys.stderr)


if __name__ == "__main__":
    main()
