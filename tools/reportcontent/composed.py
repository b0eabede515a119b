"""Every method-document name the report's chooser can compose, with the facts that lead to it.
The number table is read from app/report/reportdocs.cpp; the conditions, the prefix rows and the
codes of the fitted solutions follow the evaluator of that file, so that a document is made for
each name it can give (the content test enumerates the same facts and checks every name)."""

import itertools
import os
import re
from dataclasses import dataclass

import schemes

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "app", "report", "reportdocs.cpp")

# The schemes the report knows and the variants the analyses carry (as the content test).
KEYS = list(schemes.SCHEMES)
VARIANTS = range(14)
POSITIONS = ("TB", "LR")
TREATMENTS = range(5)


@dataclass(frozen=True)
class Facts:
    key: str
    variant: int
    position: str
    kind: str  # the PlotKind name, "Other" for a plot without one
    treatment: int
    single: bool
    const: bool
    delay: bool

    @property
    def multi(self):
        return not self.single

    @property
    def var(self):
        return not self.const

    @property
    def group(self):
        return self.const and self.multi


@dataclass
class Row:
    keys: list
    kind: str
    treat: str
    cond: str
    n: int
    g: int
    rule: str
    pos: str
    variants: object  # None: every variant


def rows():
    text = open(TABLE, encoding="utf-8").read()
    constants = dict(re.findall(r'constexpr std::string_view (\w+)\s*=\s*((?:"[^"]*"\s*)+);', text))
    constants = {k: "".join(re.findall(r'"([^"]*)"', v)) for k, v in constants.items()}
    table = text[text.index("constexpr NumberRow Numbers[] = {"):]
    table = table[:table.index("\n};")]
    row = re.compile(r'\{\s*("[^"]+"|\w+),\s*K::(\w+),\s*([\w:]+),\s*Cond::(\w+),\s*(\d+),\s*(\d+)'
                     r'(?:,\s*Rule::(\w+))?(?:,\s*Pos::(\w+))?(?:,\s*Variants\(\{([\d,\s]*)\}\))?')
    out = []
    for keys, kind, treat, cond, n, g, rule, pos, variants in row.findall(table):
        keys = keys.strip('"') if keys.startswith('"') else constants[keys]
        out.append(Row(keys.split("|"), kind, treat.replace("Treat::", ""), cond, int(n), int(g),
                       rule or "Fixed", pos or "Any",
                       {int(v) for v in variants.split(",")} if variants else None))
    return out


TREAT = {
    "E": lambda t: True,
    "Every": lambda t: True,
    "P": lambda t: t in (0, 3, 4),
    "Pumping": lambda t: t in (0, 3, 4),
    "R1": lambda t: t == 1,
    "R2": lambda t: t == 2,
    "NotRecovery1": lambda t: t != 1,
    "OnlyMixed": lambda t: t == 4,
}

COND = {
    "Any": lambda f: True,
    "ConstSingle": lambda f: f.const and f.single,
    "Group": lambda f: f.group,
    "NotGroup": lambda f: not f.group,
    "VarSingle": lambda f: f.var and f.single,
    "VarMulti": lambda f: f.var and f.multi,
    "GroupNoDelay": lambda f: f.group and not f.delay,
    "GroupDelay": lambda f: f.group and f.delay,
}


def step_recovery(f):
    return f.var and f.treatment == 4 and f.kind == "S_LgTMinusT0"


def prefix(f):
    if f.treatment == 1:
        return "NwRs" if f.group else "Rs"
    if f.treatment == 2:
        return "NwRf" if f.group else "Rf"
    if step_recovery(f):
        return "dQR" if f.single else "dQnWR"
    if f.group:
        return "nW"
    if f.var:
        return "dQ" if f.single else "dQnW"
    return ""


def numbers(table, f):
    for r in table:
        if (f.key in r.keys and r.kind == f.kind and TREAT[r.treat](f.treatment)
                and COND[r.cond](f) and (r.pos == "Any" or (r.pos == "TB") == (f.position == "TB"))
                and (r.variants is None or f.variant in r.variants)):
            n, g = r.n, r.g
            if r.rule == "StripVariant" and f.variant != 0:
                n, g = (102 if n == 101 else n), g * 10
            elif r.rule == "ByVariant":
                n, g = f.variant + 1, f.variant + 2
            return n, g
    return 0, 0


def all_facts(kinds, keys=KEYS):
    for key, variant, position, kind, treatment, single, const, delay in itertools.product(
            keys, VARIANTS, POSITIONS, kinds, TREATMENTS, (True, False), (True, False),
            (False, True)):
        yield Facts(key, variant, position, kind, treatment, single, const, delay)


def graphical_names(kinds):
    """Name -> the facts that lead to it, for the graphical methods ("Theis-Rs101" and
    "Theis-RsG1"; the slug test's own numbering aside)."""
    table = rows()
    first, second = {}, {}
    for f in all_facts(kinds):
        n, g = numbers(table, f)
        p = prefix(f)
        first.setdefault(f"{f.key}-{p}{n}", []).append((f, n, g))
        second.setdefault(f"{f.key}-{p}G{g}", []).append((f, n, g))
    return first, second


# --- the fitted solutions ---

WEDGE_OR_U = {"Theis-I^I", "Theis-I^II", "Theis-II^II", "Theis-I-I-I", "Theis-I-I-II",
              "Theis-II-II-I", "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II"}

NUMBER_CODES = [
    ("Line-II", "TB", None, "10", "10"),
    ("Line-II-II", "LR", None, "0", "0"),
    ("Leaky-I-II", "", {1}, "1", "1"),
    ("Multilayers2", "", set(range(3, 14)), "2", "20"),
    ("Multilayers2", "", set(range(0, 3)), "1", "10"),
    ("Fracture", "", {0, 1}, "1", "2"),
]


def fitting_code(f, kind):
    """The code of a fitted solution's document, "" where the variant's number stands."""
    key = f.key
    recovery = f.treatment in (1, 2)
    pumping = f.treatment in (0, 3, 4)
    stepped = f.var and f.treatment == 4 and kind == "S_LgTMinusT0"
    theis0 = key == "Theis" and f.variant == 0
    bounded = key in WEDGE_OR_U
    theis_like0 = key.startswith("Theis") and f.variant == 0
    if recovery and not f.group:
        ok = (theis_like0 or (key == "Unconf" and f.variant == 10)) and not bounded
        return ("Rs1" if f.treatment == 1 else "Rf1") if ok else ""
    if recovery and f.group:
        if not theis0:
            return ""
        return ("nWRs" if f.treatment == 1 else "nWRf") + ("2" if f.delay else "1")
    if pumping and stepped:
        return ("dQR1" if f.single else "dQnWR1") if theis0 else ""
    if pumping and f.single and f.treatment == 4 and f.const and kind != "S_LgTMinusT0":
        return "PR1" if theis0 else ""
    if pumping and f.group:
        if key == "Theis" and f.delay:
            return "nW2"
        return "nW1" if (theis_like0 or key == "Point") and not bounded else ""
    if pumping and f.var and f.single:
        return "dQ1" if theis0 else ""
    if pumping and f.var and f.multi:
        return "dQnW1" if theis0 else ""
    return ""


def number_code(f, zone):
    for key, position, variants, inside, outside in NUMBER_CODES:
        if key != f.key or (position and position != f.position):
            continue
        if variants is not None and f.variant not in variants:
            continue
        return outside if zone else inside
    return str(f.variant + 1)


def fitted_names():
    """Name -> the facts that lead to it, for the fitted solutions."""
    names = {}
    for f in all_facts(("S_LgTMinusT0", "Other"), KEYS + ["Slug test"]):
        code = fitting_code(f, f.kind)
        for zone in (0, 1):
            c = code or number_code(f, zone)
            names.setdefault(f"{f.key}-{c}", []).append((f, c))
    return names
