"""What the plot window computes from a straight line or a type-curve match point, written for
the report: the formulas of the line-parameter rows (app/analysis/linecalc.cpp) and of the
match point (app/plot/typematch.cpp), chosen by the same scheme, plot kind and test conditions.
A line y = C·x + A is the line on the plot: C its slope, A its ordinate at x = 0."""

SUB = lambda s: f"<sub>{s}</sub>"  # noqa: E731

Q = "Q"
QS = "ΣQ" + SUB("j")
LG225 = "lg 2.25"
NOTHING = ("Параметры по этой прямой программой не вычисляются: прямая служит для "
           "качественного анализа графика.")

TYPE_KINDS = {"LgS_LgT", "LgS_LgTr2", "LgS_LgR", "LgSc_LgT", "LgSc_LgTr2", "LgDS_LgTd2"}


def lga(expr):
    return f"lg a = {expr}"


def with_rate(f):
    """The rate of the time-plot rows: one pumping well, or the sum of a group."""
    return Q if f.single else QS


# --- "s - lg(t)" ---------------------------------------------------------------------------

IMAGE_TERMS = {
    "Theis-I^I": "r" + SUB("e") + " — приведенное расстояние углового пласта с границами "
                 "обеспеченного питания (по отраженным скважинам)",
    "Theis-I^II": "r" + SUB("e") + " — приведенное расстояние углового пласта с разнотипными "
                  "границами (по отраженным скважинам)",
    "Theis-I-I-I": "r" + SUB("e") + " — приведенное расстояние U-образного пласта (по отраженным "
                   "скважинам)",
    "Theis-I-I-II": "r" + SUB("e") + " — приведенное расстояние U-образного пласта (по отраженным "
                    "скважинам)",
    "Theis-II-II-I": "r" + SUB("e") + " — приведенное расстояние U-образного пласта (по "
                     "отраженным скважинам)",
    "Theis-I-II-I": "r" + SUB("e") + " — приведенное расстояние U-образного пласта (по отраженным "
                    "скважинам)",
    "Theis-I-II-II": "r" + SUB("e") + " — приведенное расстояние U-образного пласта (по "
                     "отраженным скважинам)",
}

RI = "r" + SUB("i")  # the image well's distance
POINT_SUM = ("Σ(1/ρ) — сумма обратных расстояний от точки наблюдения до фильтра и его "
             "отражений")


def time_rows(f):
    k = f.key
    if k == "Theis":
        if f.single:
            return ["T = 0.183·Q/C", lga("A/C + 2·lg r − " + LG225)]
        return ["T = 0.183·ΣQ/C", lga("A/C + 2·lg r' − " + LG225) + ", r' — приведенное "
                "расстояние: lg r' = ΣQ" + SUB("j") + "·lg r" + SUB("j") + "/ΣQ" + SUB("j")]
    if k == "Theis-II":
        if f.const and f.multi and f.treatment == 0:
            return ["T = 0.366·ΣQ/C", lga("A/C + lg(r'" + SUB("i") + "/2.25)") + ", r'" + SUB("i")
                    + " — приведенное расстояние с учетом отраженных скважин"]
        return ["T = 0.366·Q/C", lga(f"A/C + lg(r·{RI}/2.25)") + f", {RI} — расстояние от "
                "отраженной скважины"]
    if k == "Theis-I":
        if f.single:
            return [f"T = 0.366·Q/A·lg({RI}/r), A — стабилизировавшееся понижение, {RI} — "
                    "расстояние от отраженной скважины"]
        return [f"T = 0.366/A·ΣQ{SUB('j')}·lg({RI}{SUB('j')}/r{SUB('j')})"]
    if k in ("Theis-I-I", "Theis-I-II"):
        if f.single and f.variant == 0:
            return ["T = 0.366·Q/A·lg F, F — отношение расстояний от отраженных скважин полосы"]
        if f.single:
            return ["T = 0.183·Q/A·lg F, F — отношение сумм гиперболических косинусов функции "
                    "Грина полосы"]
        if f.variant == 0:
            return ["T = 0.366/A·Σ, Σ — сумма по скважинам группы Q" + SUB("j") + "·lg F" + SUB("j")]
        return ["T = 0.183/A·Σ, Σ — сумма по скважинам группы Q" + SUB("j") + "·lg F" + SUB("j")
                + " по функции Грина полосы"]
    if k in IMAGE_TERMS:
        return ["T = 0.366·Q/A·lg r" + SUB("e") + ", " + IMAGE_TERMS[k]]
    if k == "Theis-II^II":
        return ["T = (n + 1)·0.183·Q/C, n — число отраженных скважин угла",
                lga("A/C + 2·lg r" + SUB("e") + " − " + LG225) + ", r" + SUB("e")
                + " — приведенное расстояние по отраженным скважинам"]
    if k == "Point":
        if f.single:
            return ["T = Q/(4π·A·ρ), ρ — расстояние от центра фильтра до точки наблюдения"]
        return ["T = Σ(Q" + SUB("j") + "/ρ" + SUB("j") + ")/(4π·A)"]
    if k in ("Point-I", "Point-II", "Point-I-I", "Point-II-II", "Point-I-II"):
        return ["T = Q/(4π·A)·Σ(1/ρ), " + POINT_SUM]
    if k == "Line":
        return ["T = Q/(4π·A·l)·F, l — длина фильтра опытной скважины, F — логарифмический член "
                "несовершенной скважины на расстоянии r"]
    if k in ("Line-I", "Line-II"):
        return ["T = Q/(4π·A·l)·F, F — функция несовершенства с учетом границы"]
    if k == "Leaky":
        return ["T = Q/(2π·A)·K" + SUB("0") + "(r/B) при заданном факторе перетекания B &gt; 0 "
                "(без B параметры не вычисляются)"]
    if k == "Leaky-I":
        return ["T = Q/(2π·A)·[K" + SUB("0") + f"(r/B) − K{SUB('0')}({RI}/B)] при B &gt; 0"]
    if k == "Leaky-II":
        return ["T = Q/(2π·A)·[K" + SUB("0") + f"(r/B) + K{SUB('0')}({RI}/B)] при B &gt; 0"]
    if k in ("Leaky-I-I", "Leaky-II-II", "Leaky-I-II"):
        return ["T = Q/(2π·A)·Σ, Σ — сумма функций K" + SUB("0") + " по отраженным скважинам "
                "полосы"]
    if k == "LeakyUnconst":
        return ["T" + SUB("1") + " + T" + SUB("2") + " = 0.183·Q/C"]
    if k == "HeteroLine":
        out = ["T" + SUB("1") + " + T" + SUB("2") + " = 0.183·Q/C"]
        if f.variant in (1, 3):
            out.append("lg a" + SUB("2") + " = A/C + 2·lg r − " + LG225 + " (решения для "
                       "смежной зоны)")
        return out
    if k == "River":
        return [f"T = 0.366·Q/A·lg({RI}/r), {RI} — расстояние от скважины, отраженной "
                "относительно реки"]
    return []


def recovery_rows(f):
    k = f.key
    if k == "Theis":
        if f.single and f.treatment == 1:
            return ["T = 0.183·Q/C", "величина 10<sup>A/C</sup> (сдвиг прямой по оси времени) сохраняется вместе с T",
                    lga("s" + SUB("p") + "/C + 2·lg r − " + LG225 + " − lg t" + SUB("p"))
                    + ", s" + SUB("p") + " — понижение на момент остановки"]
        if f.single and f.treatment == 2:
            return ["T = 0.183·Q/C", lga("A/C + 2·lg r − " + LG225)]
        if f.single:
            return []
        if not f.delay and f.treatment == 2:
            return ["T = 0.183·ΣQ/C", lga("A/C + 2·lg r' − " + LG225)]
        if not f.delay:
            return ["T = 0.183·ΣQ/C"]
        if f.treatment == 1:
            return ["T = 0.183/C (при разновременном пуске скважин расходы уже входят в "
                    "абсциссу)"]
        if f.treatment == 2:
            return ["T = 0.183·ΣQ/C", lga("A/C + 2·Σ(Q" + SUB("j") + "·lg r" + SUB("j") + ")/ΣQ − "
                                       + LG225)]
        return []
    if k == "Theis-II":
        if f.treatment == 1:
            return ["T = 0.366·Q/C"]
        if f.treatment == 2:
            return ["T = 0.366·Q/C", lga(f"A/C + lg(r·{RI}) − " + LG225)]
        return []
    if k in ("Theis-I-I", "Theis-I-II"):
        return ["T = 0.183·Q/C"]
    return []


def difference_rows(f):
    k = f.key
    pair = "r" + SUB("1") + ", r" + SUB("2") + " — расстояния до скважин пары"
    if k == "Theis":
        if f.const and f.multi:
            return ["T = 0.366·ΣQ/A·lg(r'" + SUB("2") + "/r'" + SUB("1")
                    + "), r' — приведенные расстояния скважин пары"]
        return ["T = 0.366·Q/A·lg(r" + SUB("2") + "/r" + SUB("1") + "), " + pair]
    if k == "Theis-I":
        if f.single:
            return ["T = 0.366·Q/A·lg(r" + SUB("i1") + "·r" + SUB("2") + "/(r" + SUB("i2") + "·r"
                    + SUB("1") + ")), r" + SUB("i") + " — расстояния от отраженной скважины"]
        return ["T = 0.366/A·[Σ" + SUB("1") + " − Σ" + SUB("2") + "], Σ = ΣQ" + SUB("j") + "·lg(r"
                + SUB("ij") + "/r" + SUB("j") + ") для каждой скважины пары"]
    if k == "Theis-II":
        if f.multi:
            return ["T = 0.366·ΣQ/A·lg(r'" + SUB("i2") + "/r'" + SUB("i1") + "), r'" + SUB("i")
                    + " — приведенные расстояния с учетом отраженных скважин"]
        return ["T = 0.366·Q/A·lg(r" + SUB("i2") + "·r" + SUB("2") + "/(r" + SUB("i1") + "·r"
                + SUB("1") + "))"]
    if k in ("Theis-I-I", "Theis-I-II"):
        factor = "0.366" if f.variant == 0 else "0.183"
        rate = "Q" if f.single else "ΣQ" + SUB("j")
        return [f"T = {factor}/A·({rate}·lg F" + SUB("1") + " − …·lg F" + SUB("2")
                + "), F — функции отраженных скважин полосы для скважин пары"]
    if k == "Theis-II-II":
        rate = "Q" if f.single else "ΣQ"
        return [f"T = (4N + 2)·0.183·{rate}/A·lg(ρ" + SUB("2") + "/ρ" + SUB("1")
                + "), N — число отражений, ρ — средние геометрические расстояния от скважины и "
                "ее отражений"]
    if k in IMAGE_TERMS:
        return ["T = 0.366·Q/A·lg(r" + SUB("e1") + "/r" + SUB("e2") + "), " + IMAGE_TERMS[k]]
    if k == "Theis-II^II":
        return ["T = 2(n + 1)·0.183·Q/A·lg(r" + SUB("e2") + "/r" + SUB("e1")
                + "), n — число отраженных скважин угла"]
    if k == "Point":
        if f.single:
            return ["T = Q/(4π·A)·(1/ρ" + SUB("1") + " − 1/ρ" + SUB("2") + ")"]
        return ["T = [Σ(Q" + SUB("j") + "/ρ" + SUB("j1") + ") − Σ(Q" + SUB("j") + "/ρ"
                + SUB("j2") + ")]/(4π·A)"]
    if k.startswith("Point"):
        return ["T = Q/(4π·A)·[Σ" + SUB("1") + "(1/ρ) − Σ" + SUB("2") + "(1/ρ)], " + POINT_SUM]
    if k in ("Line", "Line-I", "Line-II"):
        return ["T = Q/(4π·A·l)·(F" + SUB("1") + " − F" + SUB("2") + "), F — функция "
                "несовершенства скважин пары, l — длина фильтра"]
    if k == "Leaky":
        return ["T = Q/(2π·A)·[K" + SUB("0") + "(r" + SUB("1") + "/B) − K" + SUB("0") + "(r"
                + SUB("2") + "/B)] при B &gt; 0"]
    return []


def image_distance_rows(f):
    k = f.key
    te = "t" + SUB("e") + " = t" + SUB("p") + "·t'/(t" + SUB("p") + " + t')"
    if k == "Theis":
        if not f.delay:
            out = ["T = 0.366·ΣQ/C"]
            if f.treatment in (0, 4):
                out.append(lga("2A/C − lg(2.25·t)"))
            elif f.treatment == 2:
                out.append(lga("2A/C − lg(2.25·t" + SUB("e") + "), " + te))
            return out
        if f.multi and f.treatment == 2:
            return ["T = 0.366·ΣQ/C", lga("2A/C − " + LG225 + " − Σ(Q" + SUB("j") + "·lg t"
                                         + SUB("ej") + ")/ΣQ")]
        return []
    if k in ("Theis-I", "Theis-I-I", "Theis-I-II"):
        return ["T = 0.366·Q/C" if f.single else "T = 0.366/C"]
    if k == "Theis-II":
        out = ["T = 0.366·" + ("Q" if f.single else "ΣQ") + "/C"]
        if f.treatment in (0, 3, 4):
            out.append(lga("A/C − lg t − " + LG225))
        elif f.treatment == 2:
            out.append(lga("A/C − lg(2.25·t" + SUB("e") + "), " + te))
        return out
    if k == "Theis-II-II":
        return ["T = (4N + 2)·0.183·" + ("Q" if f.single else "ΣQ") + "/C, N — число отражений"]
    return []


def straight_line(f):
    """The formulas of a straight line on plot kind f.kind, or [] when none is computed."""
    kind = f.kind
    k = f.key
    if kind == "S_LgT":
        return time_rows(f)
    if kind == "S_LgTRecovery":
        return recovery_rows(f)
    if kind == "S1MinusS2_LgT":
        return difference_rows(f)
    if kind == "S_LgRImage":
        return image_distance_rows(f)
    if kind == "S0MinusS_LgTe":
        return ["T = 0.183·Q/C", lga("A/C + 2·lg r − " + LG225)]
    if kind == "SQ_LgTRate":
        out = ["T = 0.183/C (понижение отнесено к расходу)"]
        if f.const and f.multi and f.delay:
            out.append(lga("A/C + 2·lg r' − " + LG225) + ", r' — приведенное расстояние "
                       "скважин, работающих к выбранному моменту")
        elif f.var and f.single:
            out.append(lga("A/C + 2·lg r − " + LG225))
        elif f.var and f.multi:
            out.append(lga("A/C + 2·Σ(ΔQ·lg r)/ΣΔQ − " + LG225) + " (расстояния, взвешенные "
                       "по ступеням расхода)")
        return out
    if kind == "S_LgTr2":
        if k == "HeteroLine":
            return ["T" + SUB("1") + " + T" + SUB("2") + " = 0.183·Q/C",
                    "lg a" + SUB("2") + " = A/C − " + LG225]
        return ["T = 0.183·Q/C", lga("A/C − " + LG225)]
    if kind == "S_LgTer2":
        return ["T = 0.183·Q/C", lga("A/C − " + LG225)]
    if kind == "S_LgTre2":
        return ["T = 0.183·ΣQ/C", lga("A/C − " + LG225)]
    if kind in ("SQ_LgTRater2", "SQ_LgTRatere2"):
        return ["T = 0.183/C", lga("A/C − " + LG225)]
    if kind == "S_LgTere2":
        if not f.delay or (f.multi and f.treatment == 2):
            return ["T = 0.183·ΣQ/C", lga("A/C − " + LG225)]
        return []
    if kind == "S_LgTrImage":
        return ["T = 0.366·" + ("Q" if f.single else "ΣQ") + "/C", lga("A/C − " + LG225)]
    if kind in ("S_LgTeImage", "Sc_LgTr2", "Sc_LgTer2"):
        return ["T = 0.366·Q/C", lga("A/C − " + LG225)]
    if kind == "S_LgR":
        if k == "Theis" and f.treatment == 2:
            return [lga("2A/C − lg(2.25·t" + SUB("e") + "), t" + SUB("e") + " = t" + SUB("p")
                        + "·t'/(t" + SUB("p") + " + t')")]
        if k == "Theis":
            return ["T = 0.366·Q/C", lga("2A/C − lg(2.25·t)")]
        if k == "HeteroLine":
            return ["T" + SUB("1") + " + T" + SUB("2") + " = 0.366·Q/C",
                    "lg a" + SUB("2") + " = 2A/C − lg(2.25·t)"]
        return []
    if kind == "SQ_LgR":
        return ["T = 0.366/C", lga("2A/C − L/Q(t) − " + LG225) + ", L = ΣΔQ" + SUB("i")
                + "·lg(t − t" + SUB("i") + ") по ступеням, Q(t) — расход на момент t"]
    if kind == "SQ_LgRe":
        if f.const and not f.delay:
            return ["T = 0.366/C"]
        if f.const:
            return ["T = 0.366/C", lga("2A/C − L/Q − " + LG225) + ", L = ΣQ" + SUB("j")
                    + "·lg(t − t" + SUB("j") + ") по скважинам, пущенным к моменту t"]
        return ["T = 0.366/C", lga("2A/C − L/Q(t) − " + LG225) + ", L = ΣΔQ" + SUB("i")
                + "·lg(t − t" + SUB("i") + ") по ступеням"]
    if kind == "S_InvSqrtT":
        if k == "Point" and f.single:
            return ["T = Q/(4π·A·ρ)", "a = ρ²·(A/C)²/π"]
        if k == "Point":
            return ["T = Σ(Q" + SUB("j") + "/ρ" + SUB("j") + ")/(4π·A)",
                    "a = (A/C)²·(ΣQ/Σ(Q" + SUB("j") + "/ρ" + SUB("j") + "))²/π"]
        if k == "Point-II":
            return ["T = Q/(4π·A)·P, P = Σ(1/ρ) по фильтру и его отражению", "a = 4·(A/C)²/(π·P²)"]
        return []
    if kind == "S_InvD":
        return ["T = Q/(4π·C)", "a = (C/A)²/(π·t)"]
    if kind == "DS_DOverSqrtT":
        return ["T = Q/(4π·A)", "a = (A/C)²/π"]
    if kind == "Sc_LgT":
        return ["T = 0.366·Q/C", lga("A/C + 2·lg r − " + LG225)]
    if kind == "Sc_LgR":
        return ["T = 0.732·Q/C", lga("2A/C − lg(2.25·t)")]
    if kind == "Sc_LgTRecovery":
        if f.treatment == 1:
            return ["T = 0.366·Q/C"]
        if f.treatment == 2:
            return ["T = 0.366·Q/C", lga("A/C + 2·lg r − " + LG225)]
        return []
    if kind == "Sc1MinusSc2_LgT":
        return ["T = 0.732·Q/A·lg(r" + SUB("2") + "/r" + SUB("1") + ")"]
    if kind == "S_LgTMinusT0":
        return ["T = −0.183·ΣQ" + SUB("n−1") + "/C, Q" + SUB("n−1")
                + " — расход ступени перед последним изменением (сумма по скважинам)"]
    return []


def type_curve(f):
    """The match-point formulas; X, Y are the shifts of the type curve (decimal logarithms)."""
    kind = f.kind
    k = f.key
    if f.multi and f.const:
        t = "T = 1/(4π·10<sup>Y</sup>)"
    else:
        t = "T = " + ("2·" if k == "Unconf" else "") + "Q/(4π·10<sup>Y</sup>)"
    if kind in ("LgS_LgT", "LgSc_LgT"):
        if k.startswith("Point"):
            if not f.single:
                t = "T = 1/(4π·10<sup>Y</sup>)"
            else:
                t = "T = Q/(4π·10<sup>Y</sup>·ρ)"
            return [t, "a = ρ²·10<sup>−X</sup>/4"]
        if k.startswith("Line"):
            if f.variant == 2:
                t = "T = Q·r/(8π·10<sup>Y</sup>·l·l" + SUB("н") + "), l" + SUB("н")
                t += " — длина фильтра наблюдательной скважины"
            else:
                t = "T = Q/(8π·10<sup>Y</sup>·l), l — длина фильтра опытной скважины"
        return [t, "a = r²·10<sup>−X</sup>/4"]
    if kind == "LgS_LgR":
        if k == "Leaky":
            return ["T = 2·" + t[4:] if not t.startswith("T = 2·") else t,
                    "B = 10<sup>X</sup> (фактор перетекания)"]
        return [t, "a = 10<sup>2X</sup>/(4t)"]
    return [t, "a = 10<sup>−X</sup>/4"]


def formulas(f):
    if f.kind in TYPE_KINDS:
        return type_curve(f)
    return straight_line(f)
