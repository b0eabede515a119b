#!/usr/bin/env python3
"""Draws the scheme pictures and writes the scheme descriptions of the scheme dialog.

For every picture base of the scheme table, picture n goes to resources/PICTURE/<base>-at<n>
(no number for the first) as a small GIF, and the description to resources/TXT/<base> as a
short HTML text. The drawings are schematic: the aquifer and its confining layers in section,
the pumping well, and the boundaries (I: constant head, blue; II: no flow, black); pictures
from 2 on show the plan view. The report's scheme pictures that the dialog does not ship (the
names of app/report/reportfigures.cpp) are drawn as sections beside them. Run from the repository root: python3 tools/schemepictures/generate.py
"""

import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "app", "main", "schememodel.cpp")
W, H = 200, 120

# Palette: 0 white, 1 black, 2 blue, 3 sand, 4 grey, 5 light blue, 6 red, 7 dark grey
PALETTE = [(255, 255, 255), (0, 0, 0), (30, 80, 220), (238, 214, 150), (170, 170, 170),
           (200, 225, 255), (200, 30, 30), (90, 90, 90)]


def lzw_gif(pixels, width, height):
    """A GIF87a image of 8 colours, LZW coded."""
    min_code = 3
    clear, end = 1 << min_code, (1 << min_code) + 1
    out_bits, bit_count, data = 0, 0, bytearray()

    def emit(code, size):
        nonlocal out_bits, bit_count
        out_bits |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            data.append(out_bits & 0xFF)
            out_bits >>= 8
            bit_count -= 8

    table = {(i,): i for i in range(clear)}
    next_code, size = end + 1, min_code + 1
    emit(clear, size)
    prefix = (pixels[0],)
    for p in pixels[1:]:
        candidate = prefix + (p,)
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            next_code, size = end + 1, min_code + 1
        prefix = (p,)
    emit(table[prefix], size)
    emit(end, size)
    if bit_count:
        data.append(out_bits & 0xFF)

    gif = bytearray(b"GIF87a")
    gif += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    gif += bytes([0xF2, 0, 0])  # global table of 8 colours
    for r, g, b in PALETTE:
        gif += bytes([r, g, b])
    gif += b"," + (0).to_bytes(2, "little") * 2
    gif += width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
    gif.append(min_code)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        gif.append(len(block))
        gif += block
    gif += b"\x00;"
    return bytes(gif)


class Canvas:
    def __init__(self):
        self.p = [0] * (W * H)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                self.p[y * W + x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width,
                      y - width // 2 + width, c)

    def circle(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < W and 0 <= y < H:
                    self.p[y * W + x] = c


def boundary_colour(kind):
    return 2 if kind == "I" else 1


def split_key(key):
    """Group key and the boundary kinds of the suffix."""
    m = re.match(r"([A-Za-z ]+?\d?)(-.*)?$", key)
    group = m.group(1)
    suffix = (m.group(2) or "")[1:]
    return group, suffix


def section(c, key, top_bottom, number):
    group, suffix = split_key(key)
    confined = not group.startswith("Unconf") and group not in ("Slope",)
    c.rect(0, 40, W, 90, 3)  # aquifer
    if confined:
        c.rect(0, 25, W, 40, 4)
        c.rect(0, 90, W, 105, 4)
    else:
        c.line(0, 48, W, 48, 2)
    if group.startswith("Leaky") or group.startswith("Multi") or group == "TwoUnconf":
        c.rect(0, 8, W, 25, 5)  # the adjacent aquifer
    if group == "River":
        c.rect(150, 25, 190, 45, 5)
    if group == "Fracture":
        for x in range(10, W, 24):
            c.line(x, 40, x + 10, 90, 7)
    # the well: a full screen for line sources, a short one for point sources
    c.line(100, 10, 100, 40, 1, 2)
    if group == "Point":
        c.line(100, 40, 100, 64, 7, 3)
    elif group == "HorWell":
        c.line(100, 40, 100, 65, 7, 3)
        c.line(100, 65, 150, 65, 7, 3)
    else:
        c.line(100, 40, 100, 90, 7, 3)
    c.line(96, 16, 100, 10, 6, 1)
    c.line(104, 16, 100, 10, 6, 1)
    draw_boundaries(c, suffix, top_bottom or "(" in suffix, section=True)
    marker(c, number)


def plan(c, key, top_bottom, number):
    group, suffix = split_key(key)
    c.rect(10, 10, W - 10, H - 10, 3)
    c.circle(100, 60, 5, 1)
    for dx, dy in ((40, -20), (-35, 25), (55, 30)):
        c.circle(100 + dx, 60 + dy, 2, 7)
    draw_boundaries(c, suffix, top_bottom or "(" in suffix, section=False)
    marker(c, number)


def draw_boundaries(c, suffix, top_bottom, section):
    if not suffix:
        return
    if "^" in suffix:
        a, b = suffix.split("^")
        c.line(20, H - 12, W - 20, H - 12, boundary_colour(a), 3)
        c.line(20, H - 12, W - 40, 12, boundary_colour(b), 3)
        return
    main = suffix.split("-(")[0]
    kinds = main.split("-")
    inner = suffix[len(main) + 2:-1].split("-") if "-(" in suffix else []
    if section and top_bottom and not inner:
        # boundaries above and below the screen
        c.line(0, 40, W, 40, boundary_colour(kinds[0]), 3)
        if len(kinds) > 1:
            c.line(0, 90, W, 90, boundary_colour(kinds[1]), 3)
        return
    c.line(30, 5, 30, H - 5, boundary_colour(kinds[0]), 3)
    if len(kinds) > 1:
        c.line(W - 30, 5, W - 30, H - 5, boundary_colour(kinds[1]), 3)
    if len(kinds) > 2:
        c.line(30, 8, W - 30, 8, boundary_colour(kinds[2]), 3)
    for i, k in enumerate(inner):
        y = 40 if i == 0 else 90
        c.line(30, y, W - 30, y, boundary_colour(k), 3)


def marker(c, number):
    for i in range(number):
        c.rect(W - 8 - 6 * (i % 6), H - 8 - 6 * (i // 6), W - 4 - 6 * (i % 6),
               H - 4 - 6 * (i // 6), 6)


def description(key, top_bottom, group_ru, english_base):
    group, suffix = split_key(key)
    kinds = {"I": "первого рода (постоянный напор)", "II": "второго рода (непроницаемая)"}
    parts = [f"<p><b>{group_ru}</b></p>"]
    if suffix:
        names = re.findall(r"II|I", suffix)
        text = ", ".join(kinds[n] for n in names)
        where = "кровля / подошва" if top_bottom or "(" in suffix else "слева / справа"
        parts.append(f"<p>Границы: {text}; расположение: {where}.</p>")
    else:
        parts.append("<p>Пласт неограничен в плане.</p>")
    if english_base:
        parts = [f"<p><b>Scheme {key}</b></p>",
                 f"<p>Boundaries: {suffix or 'none'}"
                 f"{'; top / bottom' if top_bottom else ''}.</p>"]
    parts.append("<p>Схематичный рисунок: разрез и план.</p>" if not english_base else
                 "<p>Schematic picture: section and plan.</p>")
    return "<html><body>" + "".join(parts) + "</body></html>\n"


def rows():
    text = open(TABLE, encoding="utf-8").read()
    groups = dict(re.findall(r'\{ "([^"]+)", "[^"]+",\s*"([^"]+)" \}', text))
    pattern = re.compile(
        r'\{ "([^"]+)", (true|false), "([^"]+)", (nullptr|"[^"]+"), (\d+), \w+ \}')
    for key, tb, base, en, count in pattern.findall(text):
        yield key, tb == "true", base, None if en == "nullptr" else en.strip('"'), int(count), groups


REPORT_TABLE = os.path.join(ROOT, "app", "report", "reportfigures.cpp")


def report_rows():
    """Scheme key and picture base name of every row of the report's picture table; "#" stands
    for the slug-test line solution 1..5."""
    text = open(REPORT_TABLE, encoding="utf-8").read()
    pattern = re.compile(
        r'\{\s*"([^"]+)",\s*(?:A|V\(\{[^}]*\}\)),\s*When::\w+,\s*"([^"]+)"\s*\}')
    for key, name in pattern.findall(text):
        for n in range(1, 6) if "#" in name else [None]:
            yield key, name.replace("#", str(n)) if n else name


def report_pictures(pictures):
    """Draws the report's pictures that the scheme dialog does not already ship (names are
    found without regard to case): the section of the scheme, marked by the name's number."""
    shipped = {n.lower() for n in os.listdir(pictures)}
    written = 0
    for key, name in report_rows():
        if name.lower() in shipped:
            continue
        digits = re.findall(r"at(\d+)", name)
        number = int(digits[-1]) if digits else 1
        c = Canvas()
        section(c, key, "-TB-" in name or "(" in key, max(number, 1))
        with open(os.path.join(pictures, name), "wb") as f:
            f.write(lzw_gif(c.p, W, H))
        shipped.add(name.lower())
        written += 1
    return written


def main():
    pictures = os.path.join(ROOT, "resources", "PICTURE")
    texts = os.path.join(ROOT, "resources", "TXT")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(texts, exist_ok=True)
    written = 0
    for key, tb, base, en, count, groups in rows():
        group = split_key(key)[0]
        for b in [base] + ([en] if en else []):
            for n in range(1, count + 1):
                c = Canvas()
                (section if n % 2 == 1 else plan)(c, key, tb, n)
                name = f"{b}-at" + (str(n) if n >= 2 else "")
                with open(os.path.join(pictures, name), "wb") as f:
                    f.write(lzw_gif(c.p, W, H))
                written += 1
            with open(os.path.join(texts, b), "w", encoding="utf-8", newline="\r\n") as f:
                f.write(description(key, tb, groups.get(group, group), b == en))
    print(f"{written} pictures, {report_pictures(pictures)} report pictures", file=sys.stderr)


if __name__ == "__main__":
    main()
