"""The graphical methods' documents: for every name the report's chooser can compose
(composed.py), the method on the scheme in its form ("Leaky-101", "Theis-Rs101", "Point-nW0")
and the plot it is applied to ("Leaky-G1", "Theis-dQnWG3"). The plot names come from the
plot-kind catalogue (core/solutions/plotkind.cpp) and the formulas from what the plot window
computes (linelaws.py). The texts are templates shared by every form: a form paragraph (one
well, recovery, group, variable rate), the plot's axes and what is read off the line or the
type curve."""

import os
import re

import linelaws
import methods
import schemes

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CATALOGUE = os.path.join(ROOT, "core", "solutions", "plotkind.cpp")

SCHEMES = schemes.SCHEMES

FIRST = {
    101: ("Способ прямой линии",
          "На участке квазистационарного режима точки полулогарифмического графика ложатся на "
          "прямую; параметры пласта определяются по уклону прямой на логарифмический цикл и по "
          "ее начальной ординате из логарифмической асимптотики расчетной функции схемы."),
    102: ("Способ прямой линии по расчетной функции схемы",
          "Прямая строится по функции влияния схемы (с учетом границ, перетекания, "
          "несовершенства скважины или сферического характера потока, в том числе по функции "
          "Грина), а не по асимптотике Тейса; параметры определяются по уклону и положению "
          "прямой."),
    1: ("Способ эталонной кривой", methods.TYPE_CURVE),
}


def plot_names():
    text = open(CATALOGUE, encoding="utf-8").read()
    return {kind: name for name, kind in re.findall(r'Row\("([^"]+)", K::(\w+)', text)}


# --- the form of the test: one paragraph per name prefix ---

TP = "t<sub>p</sub>"
TE = "t<sub>e</sub> = t<sub>p</sub>·t'/(t<sub>p</sub> + t')"
GROUP = ("Откачка ведется группой скважин. Понижение в точке наблюдения есть сумма понижений от "
         "каждой скважины (суперпозиция); на квазистационарном участке сумма логарифмических "
         "асимптотик выражается через суммарный расход ΣQ<sub>j</sub> и приведенное расстояние "
         "r': lg r' = ΣQ<sub>j</sub>·lg r<sub>j</sub>/ΣQ<sub>j</sub>. При разновременном пуске "
         "вклад каждой скважины отсчитывается от момента ее пуска.")
STEPS = ("Расход изменяется ступенями. Каждая ступень рассматривается как пуск скважины с "
         "приращением расхода ΔQ<sub>i</sub> = Q<sub>i</sub> − Q<sub>i−1</sub> в момент "
         "t<sub>i</sub>, и понижения от ступеней суммируются: s(t) = ΣΔQ<sub>i</sub>·"
         "f(t − t<sub>i</sub>), где f — понижение по расчетной функции схемы при единичном "
         "расходе. На графиках удельного понижения s/Q понижение отнесено к "
         "расходу на момент замера, а время заменено приведенным, объединяющим ступени.")
FROM_START = ("Обрабатывается восстановление уровня после откачки продолжительностью " + TP
              + ": остаточное понижение s' отсчитывается от статического уровня, t' — время "
              "после остановки; на графиках s – lg(t') и s* – lg(t') по оси абсцисс откладывается "
              "lg((" + TP + " + t')/t') = lg(t/(t − " + TP + ")), где t = " + TP + " + t' — "
              "время от начала откачки; на остальных графиках восстановления — эквивалентное "
              "время " + TE + ".")
FROM_STOP = ("Обрабатывается восстановление уровня после откачки продолжительностью " + TP
             + ": время t' отсчитывается от остановки, восстановление рассматривается как "
             "понижение от нагнетания с тем же расходом, начатого в момент остановки; на "
             "графиках восстановления по оси абсцисс откладывается эквивалентное время " + TE + ".")
STEP_RECOVERY = ("Обрабатывается восстановление уровня после откачки с переменным расходом: "
                 "остаточное понижение строится от времени t − t<sub>0</sub>, прошедшего с "
                 "последнего изменения расхода t<sub>0</sub>; вклад предшествующих ступеней "
                 "учитывается суперпозицией.")
FORMS = {
    "": ["Откачка из одной скважины с постоянным расходом Q."],
    "Rs": [FROM_START],
    "Rf": [FROM_STOP],
    "NwRs": [FROM_START, GROUP],
    "NwRf": [FROM_STOP, GROUP],
    "nW": [GROUP],
    "dQ": [STEPS],
    "dQnW": [STEPS, GROUP],
    "dQR": [STEP_RECOVERY],
    "dQnWR": [STEP_RECOVERY, GROUP],
}
FORM_TITLES = {
    "": "", "Rs": "восстановление уровня (отношение t/(t − t<sub>p</sub>))",
    "Rf": "восстановление уровня (эквивалентное время)",
    "NwRs": "восстановление после групповой откачки (отношение t/(t − t<sub>p</sub>))",
    "NwRf": "восстановление после групповой откачки (эквивалентное время)",
    "nW": "групповая откачка", "dQ": "откачка с переменным расходом",
    "dQnW": "групповая откачка с переменным расходом",
    "dQR": "восстановление после откачки с переменным расходом",
    "dQnWR": "восстановление после групповой откачки с переменным расходом",
}

# --- the plot: its axes, for every kind a number row names ---

ORDINATES = {
    "s": "понижение s", "lg(s)": "lg s", "s*": "исправленное понижение s* безнапорного пласта",
    "lg(s*)": "lg s*", "(s / Q)": "удельное понижение s/Q", "ds": "произведение d·s",
    "lg(ds)": "lg(d·s)", "(s1 - s2)": "разность понижений s<sub>1</sub> − s<sub>2</sub> в двух "
    "наблюдательных скважинах", "(s1* - s2*)": "разность исправленных понижений в двух "
    "наблюдательных скважинах", "(s0 - s)": "разность s<sub>0</sub> − s понижения на момент "
    "остановки и остаточного понижения",
}
RECOVERY_TIME = {1: "lg((t<sub>p</sub> + t')/t'), t' — время после остановки",
                 2: "lg t<sub>e</sub>, " + TE}
ABSCISSAS = {
    "S_LgT": "lg t, t — время от начала откачки",
    "LgS_LgT": "lg t", "Sc_LgT": "lg t", "LgSc_LgT": "lg t", "S1MinusS2_LgT": "lg t",
    "Sc1MinusSc2_LgT": "lg t",
    "S_LgR": "lg r на выбранный момент времени t, r — расстояние до наблюдательной скважины",
    "LgS_LgR": "lg r на выбранный момент времени", "Sc_LgR": "lg r на выбранный момент времени",
    "S_LgTr2": "lg(t/r²)", "LgS_LgTr2": "lg(t/r²)", "Sc_LgTr2": "lg(t/r²)",
    "LgSc_LgTr2": "lg(t/r²)",
    "S_LgTre2": "lg(t/r'²), r' — приведенное расстояние",
    "S_LgTrImage": "lg(t/r'), r' = r·r<sub>i</sub> — произведение расстояний от опытной и "
                   "отраженной скважин",
    "S_LgRImage": "lg r' на выбранный момент времени, r' — приведенное расстояние (по скважинам "
                  "группы или с учетом отраженных скважин)",
    "S_LgTMinusT0": "lg(t − t<sub>0</sub>), t<sub>0</sub> — момент последнего изменения расхода",
    "SQ_LgTRate": "lg t', t' — приведенное время, объединяющее ступени расхода или пуски скважин",
    "SQ_LgTRater2": "lg(t'/r²), t' — приведенное время",
    "SQ_LgTRatere2": "lg(t'/r'²), t' — приведенное время, r' — приведенное расстояние",
    "SQ_LgR": "lg r на выбранный момент времени", "SQ_LgRe": "lg r' на выбранный момент времени",
    "S_InvSqrtT": "1/t<sup>1/2</sup>", "S_InvD": "1/d, d — расстояние от центра фильтра",
    "DS_DOverSqrtT": "d/t<sup>1/2</sup>", "LgDS_LgTd2": "lg(t/d²)",
}
# Recovery kinds: the time argument depends on where time is counted from.
RECOVERY_ABSCISSAS = {
    "S_LgTRecovery": "{t}", "Sc_LgTRecovery": "{t}",
    "S0MinusS_LgTe": "lg t<sub>e</sub>, " + TE,
    "S_LgTer2": "lg(t<sub>e</sub>/r²), " + TE, "Sc_LgTer2": "lg(t<sub>e</sub>/r²), " + TE,
    "S_LgTere2": "lg(t<sub>e</sub>/r'²), " + TE + ", r' — приведенное расстояние",
    "S_LgTeImage": "lg(t<sub>e</sub>/r'), " + TE + ", r' = r·r<sub>i</sub>",
}


def axes(kind, name, treatment):
    left, right = name.rsplit(" - ", 1)
    ordinate = ORDINATES.get(left, left)
    if kind in RECOVERY_ABSCISSAS:
        t = RECOVERY_TIME.get(treatment, "время восстановления (вне восстановления точки "
                                         "графика не строятся)")
        abscissa = RECOVERY_ABSCISSAS[kind].replace("{t}", t)
    elif kind == "S_LgT" and treatment in (1, 2):
        abscissa = "lg t', t' — время замера после остановки откачки"
    else:
        abscissa = ABSCISSAS.get(kind, right)
    return f"по оси ординат — {ordinate}, по оси абсцисс — {abscissa}"


def plot_paragraphs(kind, name, cases):
    """The paragraphs of one plot kind over the facts that lead to the document."""
    type_kind = kind in linelaws.TYPE_KINDS
    treatments = sorted({f.treatment for f in cases if f.treatment in (1, 2)}) or [0]
    out = [f"<b>График {name}</b>: " + "; ".join(dict.fromkeys(
        axes(kind, name, t) for t in treatments)) + "."]
    if type_kind:
        out.append("График в логарифмическом масштабе совмещается с эталонной кривой схемы, "
                   "построенной в тех же модулях; X и Y — смещения эталонной кривой по осям в "
                   "точке совмещения (десятичные логарифмы).")
    else:
        out.append("Через точки квазистационарного участка проводится прямая y = C·x + A; C — "
                   "ее уклон на логарифмический цикл (на единицу абсциссы), A — отрезок на оси "
                   "ординат при x = 0.")
    groups = conditional_formulas(cases)
    if len(groups) == 1:
        lines = next(iter(groups))
        out.append(("Расчет параметров: " + "; ".join(lines) + ".") if lines else linelaws.NOTHING)
    else:
        for lines, label in groups.items():
            out.append(f"{label[0].upper()}{label[1:]}: "
                       + ("; ".join(lines) + "." if lines else linelaws.NOTHING[0].lower()
                          + linelaws.NOTHING[1:]))
    return out


# The facts the formulas may depend on within one document, coarsest first, and how a set of
# their values reads.
TREATMENT_NAMES = {0: "данные откачки", 1: "восстановление от начала откачки",
                   2: "восстановление от остановки", 3: "вид обработки 3",
                   4: "откачка с восстановлением"}


def spans(values):
    values = sorted(values)
    out, start = [], values[0]
    for a, b in zip(values, values[1:] + [None]):
        if b != a + 1:
            out.append(str(start + 1) if start == a else f"{start + 1}–{a + 1}")
            start = b
    return ", ".join(out)


DIMENSIONS = [
    (lambda f: f.single, lambda v: {frozenset({True}): "одна опытная скважина",
                                    frozenset({False}): "несколько опытных скважин"}.get(v)),
    (lambda f: f.const, lambda v: {frozenset({True}): "постоянный расход",
                                   frozenset({False}): "переменный расход"}.get(v)),
    (lambda f: f.delay, lambda v: {frozenset({True}): "разновременный пуск скважин",
                                   frozenset({False}): "одновременный пуск скважин"}.get(v)),
    (lambda f: f.treatment, lambda v: ", ".join(TREATMENT_NAMES[t] for t in sorted(v))),
    (lambda f: f.variant, lambda v: "вариант схемы " + spans(v)),
]


def conditional_formulas(cases):
    """Formula lines -> the conditions they hold under ("" when they hold throughout)."""
    results = [(f, tuple(linelaws.formulas(f))) for f in cases]
    for depth in range(len(DIMENSIONS) + 1):
        dims = DIMENSIONS[:depth]
        by_key = {}
        for f, lines in results:
            by_key.setdefault(tuple(d(f) for d, _ in dims), set()).add(lines)
        if all(len(v) == 1 for v in by_key.values()):
            break
    groups = {}
    for f, lines in results:
        groups.setdefault(lines, []).append(f)
    if len(groups) == 1:
        return {next(iter(groups)): ""}
    labelled = {}
    for lines, facts in groups.items():
        parts = []
        for d, text in dims:
            values = frozenset(d(f) for f in facts)
            everywhere = frozenset(d(f) for f in cases)
            if values != everywhere:
                parts.append(text(values) or "")
        labelled[lines] = "при условиях: " + "; ".join(p for p in parts if p) if any(parts) \
            else "в остальных случаях"
    return labelled


def method_title(number, kinds):
    straight = [k for k in kinds if k not in linelaws.TYPE_KINDS]
    curve = [k for k in kinds if k in linelaws.TYPE_KINDS]
    titles = []
    if straight:
        titles.append(FIRST[102][0] if number == 102 else FIRST[101][0])
    if curve:
        titles.append(FIRST[1][0])
    return " и ".join(titles)


def method_paragraphs(number, kinds):
    out = []
    if any(k not in linelaws.TYPE_KINDS for k in kinds):
        out.append(FIRST[102][1] if number == 102 else FIRST[101][1])
    if any(k in linelaws.TYPE_KINDS for k in kinds):
        out.append(FIRST[1][1])
    return out


def scheme_text(key):
    scheme = SCHEMES.get(key, key)
    return scheme[0].upper() + scheme[1:]


def documents():
    """Document name -> paragraphs, for every graphical-method name the chooser composes."""
    import composed  # the chooser's mirror reads this module's scheme list

    plots = plot_names()
    kinds = sorted(set(plots) & {r.kind for r in composed.rows()} | {"S_LgTMinusT0", "Other"})
    firsts, seconds = composed.graphical_names(kinds)
    docs = {}
    for name, cases in firsts.items():
        f0, n, _ = cases[0]
        p = composed.prefix(f0)
        form = FORM_TITLES[p]
        if n == 0:
            docs[name] = ([methods.h(scheme_text(f0.key) + (f": {form}" if form else ""))]
                          + FORMS[p] + [methods.NO_ROW_N])
            continue
        used = sorted({f.kind for f, _, _ in cases}, key=lambda k: plots[k])
        title = method_title(n, used)
        docs[name] = ([methods.h(f"{title}: {SCHEMES.get(f0.key, f0.key)}"
                                 + (f"; {form}" if form else ""))] + FORMS[p]
                      + method_paragraphs(n, used)
                      + ["Применяется к графикам: " + ", ".join(plots[k] for k in used) + "."])
    for name, cases in seconds.items():
        f0, _, g = cases[0]
        p = composed.prefix(f0)
        if g == 0:
            docs[name] = [methods.NO_ROW_G] + FORMS[p]
            continue
        by_kind = {}
        for f, _, _ in cases:
            by_kind.setdefault(f.kind, []).append(f)
        paragraphs = [f"Форма опыта: {FORM_TITLES[p]}."] if p else []
        for kind in sorted(by_kind, key=lambda k: plots[k]):
            paragraphs += plot_paragraphs(kind, plots[kind], by_kind[kind])
        docs[name] = paragraphs
    # The slug test numbers its plots by the chosen line of the slug-test dialog.
    for n, text in methods.SLUG_LINES.items():
        docs.setdefault(f"Slug test-G{n}", [text])
    return docs
