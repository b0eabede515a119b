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


def numbers(key, variant):
    """The document numbers of a variant: the observation point in the aquifer, then elsewhere."""
    if key == "Leaky-I-II" and variant == 1:
        return ["1"]
    if key == "Multilayers2":
        return ["2", "20"] if variant > 2 else ["1", "10"]
    if key == "Fracture" and variant in (0, 1):
        return ["1", "2"]
    return [str(variant + 1)]


def documents():
    """Document name -> the solution names it describes."""
    lists = catalogue()
    docs = {}
    for key, _position, list_name, part in LISTS:
        names = lists[list_name]
        if part:
            names = names[part[0]:part[1]]
        for variant, name in enumerate(names):
            for number in numbers(key, variant):
                solutions = docs.setdefault(f"{key}-{number}", [])
                if name not in solutions:
                    solutions.append(name)
    return docs


def paragraphs(solutions):
    title = "Решение: " if len(solutions) == 1 else "Решения: "
    return [f"<b>{title}{'; '.join(solutions)}</b>", FITTING]
