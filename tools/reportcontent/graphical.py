"""The graphical methods' documents of one well pumping at a constant rate for every scheme
the report's number table describes: the method on the scheme ("Leaky-101") and the plot it is
applied to ("Leaky-G1"). The rows are read from the report's table (app/report/reportdocs.cpp)
and the plot names from the plot-kind catalogue (core/solutions/plotkind.cpp), so that the
documents follow them."""

import os
import re

import methods

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "app", "report", "reportdocs.cpp")
CATALOGUE = os.path.join(ROOT, "core", "solutions", "plotkind.cpp")

I_, II_ = "граница обеспеченного питания", "непроницаемая граница"
SCHEMES = {
    "Theis": "напорный неограниченный пласт",
    "Theis-I": "напорный полуограниченный пласт, " + I_,
    "Theis-II": "напорный полуограниченный пласт, " + II_,
    "Theis-I-I": "напорный пласт-полоса, границы обеспеченного питания",
    "Theis-II-II": "напорный пласт-полоса, непроницаемые границы",
    "Theis-I-II": "напорный пласт-полоса, " + I_ + " и " + II_,
    "Theis-I^I": "напорный угловой пласт, границы обеспеченного питания",
    "Theis-II^II": "напорный угловой пласт, непроницаемые границы",
    "Theis-I^II": "напорный угловой пласт, " + I_ + " и " + II_,
    "Theis-I-I-I": "напорный U-образный пласт, все границы обеспеченного питания",
    "Theis-I-I-II": "напорный U-образный пласт, параллельные границы обеспеченного питания",
    "Theis-II-II-I": "напорный U-образный пласт, непроницаемые параллельные границы",
    "Theis-II-II-II": "напорный U-образный пласт, все границы непроницаемые",
    "Theis-I-II-I": "напорный U-образный пласт, перпендикулярная граница обеспеченного питания",
    "Theis-I-II-II": "напорный U-образный пласт, перпендикулярная непроницаемая граница",
    "Point": "точечный источник в неограниченном пласте",
    "Point-I": "точечный источник у границы обеспеченного питания",
    "Point-II": "точечный источник у непроницаемой границы",
    "Point-I-I": "точечный источник между границами обеспеченного питания",
    "Point-II-II": "точечный источник между непроницаемыми границами",
    "Point-I-II": "точечный источник между границей обеспеченного питания и непроницаемой",
    "Line": "линейный источник в неограниченном пласте",
    "Line-I": "линейный источник у границы обеспеченного питания",
    "Line-II": "линейный источник у непроницаемой границы",
    "Line-I-I": "линейный источник между границами обеспеченного питания",
    "Line-II-II": "линейный источник между непроницаемыми границами",
    "Line-I-II": "линейный источник между границей обеспеченного питания и непроницаемой",
    "Leaky": "пласт с перетеканием из пласта с постоянным напором",
    "Leaky-I": "полуограниченный пласт с перетеканием, " + I_,
    "Leaky-II": "полуограниченный пласт с перетеканием, " + II_,
    "Leaky-I-I": "пласт-полоса с перетеканием, границы обеспеченного питания",
    "Leaky-II-II": "пласт-полоса с перетеканием, непроницаемые границы",
    "Leaky-I-II": "пласт-полоса с перетеканием, " + I_ + " и " + II_,
    "LeakyUnconst": "пласт с перетеканием из пласта с изменяющимся напором",
    "HeteroLine": "планово-неоднородный пласт",
    "River": "откачка около реки",
    "Unconf": "безнапорный неограниченный пласт",
    "Unconf-I": "безнапорный полуограниченный пласт, " + I_,
    "Unconf-II": "безнапорный полуограниченный пласт, " + II_,
    "Unconf-I-I": "безнапорный пласт-полоса, границы обеспеченного питания",
    "Unconf-II-II": "безнапорный пласт-полоса, непроницаемые границы",
    "Unconf-I-II": "безнапорный пласт-полоса, " + I_ + " и " + II_,
    "Line-II-II-(I)": "линейный источник в полуограниченном пласте, " + I_,
    "Line-II-II-(II)": "линейный источник в полуограниченном пласте, " + II_,
    "Line-II-II-(I-I)": "линейный источник в пласте-полосе, границы обеспеченного питания",
    "Line-II-II-(II-II)": "линейный источник в пласте-полосе, непроницаемые границы",
    "Line-II-II-(I-II)": "линейный источник в пласте-полосе, " + I_ + " и " + II_,
    "LeakyCapasity": "перетекание с учетом емкости разделяющего слоя",
    "LeakyLine": "профильно-анизотропный пласт",
    "TwoUnconf": "двухслойный водоносный комплекс",
    "Multilayers": "многослойная система",
    "Multilayers2": "многослойная система",
    "Slope": "пласт переменной мощности или наклонный пласт",
    "Fracture": "трещиновато-пористая среда",
    "HorWell": "откачка из горизонтальной скважины",
    "Constant head": "откачка с постоянным понижением",
}

FIRST = {
    101: ("Способ прямой линии",
          "На участке квазистационарного режима точки полулогарифмического графика ложатся на "
          "прямую; параметры пласта определяются по уклону прямой на логарифмический цикл и по "
          "ее начальной ординате из логарифмической асимптотики расчетной функции схемы."),
    102: ("Способ прямой линии по расчетной функции схемы",
          "Прямая строится по функции влияния схемы, учитывающей границы и перетекание (в том "
          "числе по функции Грина), а не по асимптотике Тейса; параметры определяются по уклону "
          "и положению прямой."),
    1: ("Способ эталонной кривой", methods.TYPE_CURVE),
}

EXTRA_PLOTS = {
    "s - 1 / t ^ 0.5": ("Нестандартный график временного прослеживания s – 1/t<sup>1/2</sup>: "
                        "для точечного источника при больших временах понижение линейно "
                        "зависит от 1/t<sup>1/2</sup>; по уклону прямой и ее отрезку на оси "
                        "понижений определяются пьезопроводность и коэффициент фильтрации."),
    "s - 1 / d": ("Нестандартный график площадного прослеживания s – 1/d, где d — расстояние от "
                  "центра фильтра до точки наблюдения: на квазистационарном участке прямая, по "
                  "уклону которой определяется коэффициент фильтрации."),
    "ds - d / t ^ 0.5": ("Нестандартный график комбинированного прослеживания d·s – d/t<sup>1/2</sup>: "
                         "по уклону прямой определяется пьезопроводность, по отрезку — "
                         "коэффициент фильтрации."),
    "lg(ds) - lg(t / d ^ 2)": ("Билогарифмический график lg(d·s) – lg(t/d²) совмещается с "
                               "эталонной кривой точечного источника; по точке совмещения "
                               "определяются коэффициент фильтрации и пьезопроводность."),
    "s* - lg(t)": methods.SEMILOG["s - lg(t)"].replace("s – lg t", "s* – lg t") + " Здесь s* = s − s²/(2h) — исправленное понижение безнапорного пласта.",
    "s* - lg(r)": methods.SEMILOG["s - lg(r)"].replace("s – lg r", "s* – lg r") + " Здесь s* = s − s²/(2h).",
    "s* - lg(t / r ^ 2)": methods.SEMILOG["s - lg(t / r ^ 2)"].replace("s – lg(t/r²)", "s* – lg(t/r²)") + " Здесь s* = s − s²/(2h).",
    "lg(s*) - lg(t)": methods.SEMILOG["lg(s) - lg(t)"].replace("lg s – lg t", "lg s* – lg t") + " Эталонные кривые учитывают запаздывающую водоотдачу.",
    "lg(s*) - lg(t / r ^ 2)": methods.SEMILOG["lg(s) - lg(t / r ^ 2)"].replace("lg s – lg(t/r²)", "lg s* – lg(t/r²)") + " Эталонные кривые учитывают запаздывающую водоотдачу.",
    "s - lg(t / r')": ("График комбинированного прослеживания s – lg(t/r'), где r' = r·r<sub>i</sub> — "
                       "приведенное расстояние, объединяющее расстояния от опытной и от отраженной "
                       "скважины. У непроницаемой границы на квазистационарном участке точки ложатся "
                       "на прямую с уклоном C = 0.366·Q/T на логарифмический цикл: T = 0.366·Q/C."),
    "(s1* - s2*) - lg(t)": methods.SEMILOG["(s1 - s2) - lg(t)"] + " Используются исправленные понижения s* = s − s²/(2h).",
}


def plot_names():
    text = open(CATALOGUE, encoding="utf-8").read()
    return {kind: name for name, kind in re.findall(r'Row\("([^"]+)", K::(\w+)', text)}


def rows():
    text = open(TABLE, encoding="utf-8").read()
    constants = dict(re.findall(r'constexpr std::string_view (\w+)\s*=\s*((?:"[^"]*"\s*)+);', text))
    constants = {k: "".join(re.findall(r'"([^"]*)"', v)) for k, v in constants.items()}
    table = text[text.index("constexpr NumberRow Numbers[] = {"):]
    table = table[:table.index("\n};")]
    row = re.compile(r'\{\s*("[^"]+"|\w+),\s*K::(\w+),\s*([\w:]+),\s*Cond::(\w+),\s*(\d+),\s*(\d+)'
                     r'(?:,\s*Rule::(\w+))?')
    for keys, kind, treat, cond, n, g, rule in row.findall(table):
        keys = keys.strip('"') if keys.startswith('"') else constants[keys]
        yield keys.split("|"), kind, treat, cond, int(n), int(g), rule


def documents():
    """Document name -> paragraphs, for one well pumping at a constant rate."""
    plots = plot_names()
    docs = {}
    for keys, kind, treat, cond, n, g, rule in rows():
        if treat not in ("P", "E", "Treat::NotRecovery1") or cond not in ("Any", "ConstSingle", "NotGroup"):
            continue
        if rule == "ByVariant":
            continue
        plot = plots[kind]
        pairs = [(n, g)] + ([(102 if n == 101 else n, g * 10)] if rule == "StripVariant" else [])
        for key in keys:
            for number, figure in pairs:
                title, text = FIRST.get(number, FIRST[1])
                docs.setdefault(f"{key}-{number}",
                                [methods.h(f"{title}: {SCHEMES.get(key, key)}"), text])
                plot_text = methods.SEMILOG.get(plot) or EXTRA_PLOTS.get(plot)
                if plot_text:
                    docs.setdefault(f"{key}-G{figure}", [plot_text])
    # A plot without a row of its own, on any scheme.
    for key, scheme in SCHEMES.items():
        docs.setdefault(f"{key}-0", [methods.h(scheme[0].upper() + scheme[1:]), methods.NO_ROW_N])
        docs.setdefault(f"{key}-G0", [methods.NO_ROW_G])
    return docs
