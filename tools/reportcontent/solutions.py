"""The fitted-solution documents ("Theis-1", "Leaky-3" ...): one per solution variant of a
scheme, named as the report names the document of a single well pumping at a constant rate.
The solution names are read from the matching dialog's solver catalogue
(app/analysis/solvers.cpp), so that the documents follow it; the key-to-list rules and the
few schemes whose documents are numbered otherwise mirror that catalogue and the report."""

import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CATALOGUE = os.path.join(ROOT, "app", "analysis", "solvers.cpp")

FITTING = ("Параметры определяются способом подбора: их значения изменяются до наилучшего "
           "совпадения понижений, рассчитанных по выбранному решению, с фактическими; совпадение "
           "оценивается на графике или по сумме квадратов отклонений (автоматический подбор).")

# Key (and boundary position) -> list of the catalogue and the slice it offers.
LISTS = [
    ("Theis", None, "Theis", None),
    ("Theis-I-I", None, "TheisStrip", None),
    ("Theis-II-II", None, "TheisStrip", None),
    ("Theis-I-II", None, "TheisStrip", (0, 2)),
    ("Line", None, "Line", None),
    ("Line-II-II", "TB", "LineStrip", None),
    ("Line-II-II-(I)", "TB", "LineStrip", (1, 5)),
    ("Line-II-II-(II)", "TB", "LineStrip", (1, 5)),
    ("Line-II-II-(I-I)", "TB", "LineStrip", (1, 5)),
    ("Line-II-II-(II-II)", "TB", "LineStrip", (1, 5)),
    ("Line-II-II-(I-II)", "TB", "LineStrip", (1, 5)),
    ("Unconf", None, "Unconf", None),
    ("Unconf-I", None, "Unconf", (0, 7)),
    ("Unconf-II", None, "Unconf", (0, 7)),
    ("Unconf-I-I", None, "Unconf", (0, 7)),
    ("Unconf-II-II", None, "Unconf", (0, 7)),
    ("Unconf-I-II", None, "Unconf", (0, 7)),
    ("Leaky", None, "Leaky", None),
    ("Leaky-I-I", None, "LeakyStrip", None),
    ("Leaky-II-II", None, "LeakyStrip", None),
    ("Leaky-I-II", None, "LeakyMixedStrip", None),
    ("LeakyUnconst", None, "LeakyUnconst", None),
    ("LeakyCapasity", None, "LeakyCapasity", None),
    ("TwoUnconf", None, "TwoUnconf", None),
    ("HeteroLine", None, "HeteroLine", None),
    ("Multilayers", None, "Multilayers", None),
    ("Multilayers2", None, "Multilayers", (0, 5)),
    ("Fracture", None, "Fracture", None),
    ("Slope", None, "Slope", None),
    ("Constant head", None, "ConstantHead", None),
    ("Slug test", None, "SlugTest", None),
    ("River", None, "River", None),
    ("HorWell", None, "HorWell", None),
]


def catalogue():
    text = open(CATALOGUE, encoding="utf-8").read()
    lists = {}
    for name, body in re.findall(r"constexpr Names (\w+)\[\] = \{(.*?)\n\};", text, re.S):
        lists[name] = [ru for _, ru in re.findall(
            r'\{\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\s*\}', body)]
    return lists


SLUG_TEST = "экспресс-опробование скважины"

# The forms a code names; a document named by the variant's number serves every form.
CODE_FORMS = {"Rs": "Rs", "Rf": "Rf", "nWRs": "NwRs", "nWRf": "NwRf", "dQR": "dQR",
              "dQnWR": "dQnWR", "nW": "nW", "dQ": "dQ", "dQnW": "dQnW"}
PUMPING_AND_RECOVERY = ("Понижения периода откачки и восстановления уровня обрабатываются как "
                        "единый ряд: после остановки к откачке добавляется нагнетание с тем же "
                        "расходом (суперпозиция), и параметры подбираются одновременно по обоим "
                        "периодам.")


def offered(key, position):
    """The catalogue's solution names of a key and boundary position, by variant."""
    lists = catalogue()
    for list_key, list_position, list_name, part in LISTS:
        if list_key != key or (list_position and list_position != position):
            continue
        names = lists[list_name]
        return names[part[0]:part[1]] if part else names
    return []


def documents():
    """Document name -> (the solution names it describes, its form code, the scheme key)."""
    import composed  # the chooser's mirror

    cache = {}
    docs = {}
    for name, cases in composed.fitted_names().items():
        entry = docs.setdefault(name, ([], "", cases[0][0].key))
        for f, code in cases:
            if (f.key, f.position) not in cache:
                cache[f.key, f.position] = offered(f.key, f.position)
            names = cache[f.key, f.position]
            if f.variant < len(names) and names[f.variant] not in entry[0]:
                entry[0].append(names[f.variant])
        code = cases[0][1].rstrip("0123456789")
        docs[name] = (entry[0], code, entry[2])
    return docs


def paragraphs(solutions, code="", key=""):
    import graphical

    out = []
    if solutions:
        title = "Решение: " if len(solutions) == 1 else "Решения: "
        out.append(f"<b>{title}{'; '.join(solutions)}</b>")
    else:
        scheme = graphical.SCHEMES.get(key, SLUG_TEST if key == "Slug test" else key)
        out.append(f"<b>Расчетная функция схемы: {scheme}</b>")
    if code == "PR":
        out.append(PUMPING_AND_RECOVERY)
    elif code in CODE_FORMS:
        out += graphical.FORMS[CODE_FORMS[code]]
        if code in ("Rs", "Rf", "nWRs", "nWRf"):
            out.append("Расчетное восстановление получается суперпозицией: к откачке "
                       "добавляется нагнетание с тем же расходом от момента остановки.")
    out.append(FITTING)
    return out
