/*
 * Holds the solver names of each scheme key in fixed tables and answers questions about them by
 * variant number. ListOf maps a key and boundary position to a table or a slice of one, and
 * SolverList numbers that slice from 0; the offered list and the saved name are both built on
 * SolverList. The numbers therefore come from table order alone, while IsSingleWellSolver,
 * OfferedSolvers and the curve code compare against literal numbers, so reordering a table changes
 * which solver those tests mean.
 */
#include "solvers.h"

#include <algorithm>
#include <span>

namespace quelmora::matching {

namespace {

// One table row. The views point at string literals, which live as long as the program, so entries
// copied out of a table stay valid after the list that held them is gone.
struct Names
{
    std::string_view English;
    std::string_view Russian;
};

// Variants 0 to 5. The two pumping-well rows, 2 and 4, are the numbers IsSingleWellSolver tests
// for this key.
constexpr Names Theis[] = {
    { "Function of Theis", "Функция влияния скважины (Тейс)" },
    { "Drawdown in observation well (Moench, finite diameter of pumping well)",
        "Понижение в набл. скважине (решение Менча с емкостью опытной скважины)" },
    { "Drawdown in pumping well (Moench, finite diameter of pumping well)",
        "Понижение в опытной скважине (решение Менча)" },
    { "Drawdown in observation well (Papadopulos, finite diameter of pumping well)",
        "Понижение в набл. скважине (реш. Пападопулоса с емкостью опытной скважины)" },
    { "Drawdown in pumping well (Papadopulos, finite diameter of pumping well)",
        "Понижение в опытной скважине (решение Пападопулоса)" },
    { "Horizontal anisotropic aquifer", "Планово-анизотропный водоносный пласт" },
};

// The leaky-aquifer form has to stay last, because "Theis-I-II" is given only the first two rows.
constexpr Names TheisStrip[] = {
    { "Function of Theis", "Функция влияния скважины (Тейс)" },
    { "Function of Green", "Функция Грина" },
    { "Function of Green (from Green's function for leaky aquifer)",
        "Функция Грина (из функции Грина для пласта с перетеканием)" },
};

constexpr Names Line[] = {
    { "Drawdown in piezometer (short equation)", "Понижение в пьезометре (упрощенное решение)" },
    { "Drawdown in piezometer (full equation)", "Понижение в пьезометре (полное решение)" },
    { "Drawdown in observation well", "Понижение в наблюдательной скважине" },
};

// Variants 0 to 7 for the key "Line-II-II" itself. DefaultMoench singles out 3 and 4, the Moench
// rows without a finite well diameter, and IsSingleWellSolver tests 7. The longer keys get rows 1
// to 4 only, renumbered from 0.
constexpr Names LineStrip[] = {
    { "Drawdown in piezometer", "Понижение в пьезометре (суперпозиция)" },
    { "Hantush: Drawdown in piezometer", "Понижение в пьезометре (решение Хантуша)" },
    { "Hantush: Drawdown in observation well",
        "Понижение в наблюдательной скважине (решение Хантуша)" },
    { "Moench: Drawdown in observation well",
        "Понижение в наблюдательной скважине (решение Менча)" },
    { "Moench: Drawdown in piezometer", "Понижение в пьезометре (решение Менча)" },
    { "Moench: drawdown in observation well (finite diameter of pumping well)",
        "Понижение в набл. скважине (решение Менча с емкостью опытной скважины)" },
    { "Moench: drawdown in piezometer (finite diameter of pumping well)",
        "Понижение в пьезометре (решение Менча с емкостью опытной скважины)" },
    { "Moench: drawdown in pumping well", "Понижение в опытной скважине (решение Менча)" },
};

// Variants 0 to 12, of which several are tested by number: 4 and 5 in DefaultMoench, 9 in
// IsSingleWellSolver, 10 and 11 in OfferedSolvers and CheckApply. The first seven rows also serve
// the other keys that begin with "Unconf", so a new row is least disruptive at the end.
constexpr Names Unconf[] = {
    { "Neuman: drawdown in observation well (average)",
        "Понижение в наблюдательной скважине (решение Ньюмана)" },
    { "Neuman: drawdown in piezometer", "Понижение в пьезометре (решение Ньюмана)" },
    { "Boulton: drawdown in observation well",
        "Понижение в наблюдательной скважине (решение Болтона)" },
    { "Boulton: drawdown of the water table", "Понижение уровня грунтовых вод (решение Болтона)" },
    { "Moench: drawdown in observation well",
        "Понижение в наблюдательной скважине (решение Менча)" },
    { "Moench: drawdown in piezometer", "Понижение в пьезометре (решение Менча)" },
    { "Boulton: drawdown in observation well (2)",
        "Понижение в наблюдательной скважине (решение-2 Болтона)" },
    { "Moench: drawdown in observation well (finite diameter of pumping well)",
        "Понижение в набл. скважине (решение Менча с емкостью опытной скважины)" },
    { "Moench: drawdown in piezometer (finite diameter of pumping well)",
        "Понижение в пьезометре (решение Менча с емкостью опытной скважины)" },
    { "Moench: drawdown in pumping well", "Понижение в опытной скважине (решение Менча)" },
    { "Theis: drawdown of the water table", "Понижение уровня грунтовых вод (решение Тейса)" },
    { "Hantush: drawdown of the water table",
        "Понижение уровня грунтовых вод (решение Хантуша, учет перетекания)" },
    { "Moench-Prickett: confined-unconfined aquifer",
        "Понижение в напорно-безнапорном пласте (Mенч-Прикет)" },
};

// Row 2, the pumping well of large diameter, is the one IsSingleWellSolver tests.
constexpr Names Leaky[] = {
    { "Function of Hantush", "Функция влияния скважины с учетом перетекания (Хантуш)" },
    { "Drawdown in observation well (finite diameter of pumping well)",
        "Понижение в набл. скважине с учетом емкости опытной скважины" },
    { "Drawdown in pumping well of large diameter",
        "Понижение в опытной скважине большого диаметра" },
    { "Horizontal anisotropic aquifer", "Планово-анизотропный водоносный пласт" },
};

constexpr Names LeakyStrip[] = {
    { "Function of Hantush", "Функция влияния скважины с учетом перетекания (Хантуш)" },
    { "Function of Green", "Функция Грина" },
};

// Differs from LeakyStrip in variant 1, so the same stored number means another solution when the
// key changes from "Leaky-I-I" to "Leaky-I-II".
constexpr Names LeakyMixedStrip[] = {
    { "Function of Hantush", "Функция влияния скважины с учетом перетекания (Хантуш)" },
    { "Function of Hantush (graphical method - Green's function)",
        "Подбор - Хантуш (прямая линия на основе функции Грина)" },
};

constexpr Names LeakyUnconst[] = {
    { "Drawdown in aquifer #1 (aquifer with pumping well)",
        "Понижение в пласте №1 (пласт с опытной скважиной)" },
    { "Drawdown in aquifer #2 (aquifer without pumping well)",
        "Понижение в пласте №2 (пласт без опытной скважиной)" },
    { "Drawdown in aquifer #1 (a1 = a2, aquifer with pumping well)",
        "Понижение в пласте №1 (a1 = a2, пласт с опытной скважиной)" },
    { "Drawdown in aquifer #2 (a1 = a2, aquifer without pumping well)",
        "Понижение в пласте №2 (a1 = a2, пласт без опытной скважиной)" },
};

// Rows 7 and 9 carry identical names, and each refers to the row just before it, 6 and 8. A name
// therefore does not identify a variant here, and these pairs must stay adjacent.
constexpr Names LeakyCapasity[] = {
    { "Drawdown in aquifer #1 (head in aquifer #2 is constant)",
        "Понижение в пласте №1 (напор в пласте №2 постоянный)" },
    { "Drawdown in aquifer #1 (head in aquifer #2 is variable)",
        "Понижение в пласте №1 (напор в пласте №2 переменный)" },
    { "Drawdown in aquifer #2 (aquifer without pumping well)",
        "Понижение в пласте №2 (пласт без опытной скважины)" },
    { "Drawdown in aquitard (head in aquifer #2 is constant)",
        "Понижение в разделяющем слое (напор в пласте №2 постоянный)" },
    { "Drawdown in aquitard (head in aquifer #2 is variable)",
        "Понижение в разделяющем слое (напор в пласте №2 переменный)" },
    { "Drawdown in semi-infinite aquitard", "Понижение в полуограниченном слабопроницаемом слое" },
    { "Drawdown in aquitard (slightly leaky aquifer)",
        "Понижение в разделяющем слое (незначительное перетекание)" },
    { "The same: simplify for big times", "То же: аппроксимация для больших замеров" },
    { "Drawdown in semi-infinite aquitard (slightly leaky aquifer)",
        "Понижение в полуограниченном слабопроницаемом слое (незначительное перетекание)" },
    { "The same: simplify for big times", "То же: аппроксимация для больших замеров" },
};

// Variant 1 is the one for which PlanCurves sets StyleSwitch.
constexpr Names TwoUnconf[] = {
    { "Mironenko, Serdukov (1968)", "Понижение в основном пласте (Мироненко, Сердюков)" },
    { "Cooley, Case (1973)", "Понижение в основном пласте (Cooley, Case)" },
    { "Simplify solution: Cooley, Case (1973)",
        "Понижение для гравитационного режима (Cooley, Case)" },
};

constexpr Names HeteroLine[] = {
    { "Drawdown in zona #1 (Maksimov)",
        "Понижение в основной зоне планово-неоднородного пласта (решение Максимова)" },
    { "Drawdown in zona #2 (Maksimov)",
        "Понижение в смежной зоне планово-неоднородного пласта (решение Максимова)" },
    { "Drawdown in zona #1 (Fenske)",
        "Понижение в основной зоне планово-неоднородного пласта (решение Фенске)" },
    { "Drawdown in zona #2 (Fenske)",
        "Понижение в смежной зоне планово-неоднородного пласта (решение Фенске)" },
    { "Drawdown in formation zona of radial-heterogeneous aquifer",
        "Понижение в основной зоне радиально-неоднородного пласта" },
    { "Drawdown in well zona of radial-heterogeneous aquifer",
        "Понижение в прискважинной зоне радиально-неоднородного пласта" },
};

// Rows 0 to 2 are the three-layer systems and rows 3 to 5 have two layers. CheckApply relies on
// this split when it tests variant < 3 for "Multilayers2", to which only the first five rows are
// offered.
constexpr Names Multilayers[] = {
    { "Semipervious layers are under- and overlying two other aquifers with constant heads",
        "Трехслойные системы (два смежных пласта с постоянным уровнем)" },
    { "Semipervious layers are under- and overlying two impermeable layers",
        "Трехслойные системы (смежные пласты отсутствуют)" },
    { "Semipervious layers are under- and overlying impermeable layer layer and aquifer",
        "Трехслойные системы (один смежный пласт с постоянным уровнем)" },
    { "Semipervious layer is under- or overlying other aquifer with constant head",
        "Двухслойные системы (смежный пласт с постоянным уровнем)" },
    { "Semipervious layer is under- or overlying impermeable layer",
        "Двухслойные системы (смежные пласты отсутствуют)" },
    { "Aquifer and semi-infinite semipervious layer",
        "Водоносный пласт и полуограниченный слабопроницаемый слой" },
};

constexpr Names Fracture[] = {
    { "Slab-shaped blocks (Moench)", "Слоистые блоки (решение Менча)" },
    { "Sphere-shaped blocks (Moench)", "Сферические блоки (решение Менча)" },
    { "Warren and Root model (Moench)", "Схема Warren-Root (решение Менча)" },
    { "Vertical fracture (Gringarten, Ramey, Raghavan)",
        "Вертикальная трещина (Gringarten, Ramey, Raghavan)" },
    { "Vertical fracture - parallel flow (Jenkins, Prentice)",
        "Вертикальная трещина - параллельный поток (Jenkins, Prentice)" },
    { "Horizontal fracture (Gringarten-Ramey)", "Горизонтальная трещина (Gringarten, Ramey)" },
    { "Horizontal fracture without thickness (Gringarten, Ramey)",
        "Горизонтальная трещина с нулевой толщиной (Gringarten, Ramey)" },
};

constexpr Names Slope[] = {
    { "Wedge-shaped aquifer", "Понижение в пласте переменной мощности" },
    { "Sloping unconfined aquifer", "Понижение в наклонном безнапорном пласте" },
    { "Sloping unconfined leaky aquifer",
        "Понижение в наклонном безнапорном пласте с перетеканием" },
};

constexpr Names ConstantHead[] = {
    { "A(u, beta) function for confined aquifer", "Функция A(u, beta) для напорного пласта" },
    { "Solution of Sternberg for confined aquifer", "Решение Стернберга для напорного пласта" },
    { "Z(u, beta1, beta2) function for leaky aquifer",
        "Функция Z(u, beta1, beta2) для пласта с перетеканием" },
    { "Solution of Sternberg for leaky aquifer", "Решение Стернберга для пласта с перетеканием" },
    { "Drawdown in formation zona of radial-heterogeneous aquifer",
        "Понижение в основной зоне радиально-неоднородного пласта" },
    { "Drawdown in well zona of radial-heterogeneous aquifer",
        "Понижение в прискважинной зоне радиально-неоднородного пласта" },
    { "Solution of Mishra-Guyonnet for confined aquifer",
        "Решение Mishra-Guyonnet для напорного пласта" },
};

// Row 2, the solution with skin, is the one for which CheckApply refuses a negative skin
// thickness.
constexpr Names SlugTest[] = {
    { "Solution of Cooper", "Решение Cooper" },
    { "Solution of Picking", "Решение Picking" },
    { "Solution with skin", "Решение с учетом скина" },
};

constexpr Names River[] = {
    { "Solution of Shestakov", "Решение Шестакова" },
    { "Solution of Hantush", "Решение Хантуша" },
    { "Solution for drawdown behind the river", "Решение с учетом понижения за рекой" },
    { "Solution for drawdown behind the river (leaky aquifer)",
        "Решение с учетом понижения за рекой (пласт с перетеканием)" },
};

// Rows 1 and 2, the two unconfined ones, get their own starting values in DefaultMoench.
constexpr Names HorWell[] = {
    { "Confined aquifer", "Напорный пласт" },
    { "Unconfined aquifer (drawdown in piezometer)", "Безнапорный пласт (понижение в пьезометре)" },
    { "Unconfined aquifer (drawdown in observation well)",
        "Безнапорный пласт (понижение в наблюдательной скважине)" },
    { "Leaky aquifer", "Водоносный комплекс с перетеканием" },
    { "Leaky aquifer with water reservoir", "Водоносный комплекс с перетеканием под водоемом" },
};

// The names of a key's list and how many of them it offers; none for a key without solvers.
std::span<const Names> ListOf(std::string_view key, std::string_view position)
{
    // The position takes part only in the two "Line-II-II" tests. With another position such a key
    // matches nothing further down and ends at the empty list.
    const bool tb = position == "TB";
    // Keys are compared exactly, including case. The returned spans refer to the constant tables
    // above and not to local data, so they outlive the call.
    if (key == "Theis")
        return Theis;
    if (key == "Theis-II-II" || key == "Theis-I-I")
        return TheisStrip;
    if (key == "Theis-I-II")
        return std::span(TheisStrip).first(2);
    if (key == "Line")
        return Line;
    if (key == "Line-II-II" && tb)
        return LineStrip;
    // The trailing hyphen keeps the plain key out of this test. The slice holds rows 1 to 4 and is
    // numbered anew: the Hantush piezometer solution is variant 1 for "Line-II-II" but variant 0
    // for a longer key.
    if (key.starts_with("Line-II-II-") && tb)
        return std::span(LineStrip).subspan(1, 4);
    if (key == "Unconf")
        return Unconf;
    // The prefix also matches the plain "Unconf", so the exact test has to come first; in the
    // other order that key would lose rows 7 to 12.
    if (key.starts_with("Unconf"))
        return std::span(Unconf).first(7);
    if (key == "Leaky")
        return Leaky;
    if (key == "Leaky-II-II" || key == "Leaky-I-I")
        return LeakyStrip;
    if (key == "Leaky-I-II")
        return LeakyMixedStrip;
    if (key == "LeakyUnconst")
        return LeakyUnconst;
    if (key == "LeakyCapasity")
        return LeakyCapasity;
    if (key == "TwoUnconf")
        return TwoUnconf;
    if (key == "HeteroLine")
        return HeteroLine;
    if (key == "Multilayers")
        return Multilayers;
    // Leaves out the last row, the aquifer with a semi-infinite layer.
    if (key == "Multilayers2")
        return std::span(Multilayers).first(5);
    if (key == "Fracture")
        return Fracture;
    if (key == "Slope")
        return Slope;
    if (key == "Constant head")
        return ConstantHead;
    if (key == "Slug test")
        return SlugTest;
    if (key == "River")
        return River;
    if (key == "HorWell")
        return HorWell;
    // An unknown key is not an error: SolverList then returns an empty list and SolverName an
    // empty string.
    return {};
}

} // namespace

std::vector<SolverEntry> SolverList(std::string_view key, std::string_view boundaryPosition)
{
    std::vector<SolverEntry> list;
    const auto names = ListOf(key, boundaryPosition);
    list.reserve(names.size());
    // The number is the position within the slice ListOf returned, not within the table the slice
    // was cut from.
    for (size_t i = 0; i < names.size(); ++i)
        list.push_back({ static_cast<int>(i), names[i].English, names[i].Russian });
    return list;
}

std::vector<SolverEntry> OfferedSolvers(
    std::string_view key, std::string_view boundaryPosition, PlotKind plot)
{
    auto list = SolverList(key, boundaryPosition);
    // Erasing leaves the Variant of the remaining entries as it was: once 10 and 11 are gone,
    // variant 12 stands at position 10. A position in this list must therefore be turned into a
    // number through its entry. Only the exact key is tested, since the lists of the other
    // "Unconf" keys stop at variant 6.
    if (key == "Unconf" && (plot == PlotKind::S1MinusS2_LgT || plot == PlotKind::S1OverS2_LgT))
        std::erase_if(
            list, [](const SolverEntry& e) { return e.Variant == 10 || e.Variant == 11; });
    return list;
}

int PositionOfVariant(const std::vector<SolverEntry>& list, int variant)
{
    const auto it = std::find_if(
        list.begin(), list.end(), [variant](const SolverEntry& e) { return e.Variant == variant; });
    // A result of 0 may mean the first entry, a variant that was not found or an empty list. A
    // caller has to check that the list has entries before using it as an index.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

std::string SolverName(
    std::string_view key, std::string_view boundaryPosition, int variant, bool english)
{
    const auto list = SolverList(key, boundaryPosition);
    // Besides hiding the name of a lone solver, this guards the indexing below, where an unknown
    // variant yields position 0 and so the name of the first entry.
    if (list.size() < 2)
        return {};
    return std::string(list[PositionOfVariant(list, variant)].Name(english));
}

// The numbers repeat positions in the tables above and must be kept in step with them. The keys
// with shortened lists need no test: the "Line-II-II-" slice has variants 0 to 3 and the other
// "Unconf" keys stop at 6, short of the pumping-well rows.
bool IsSingleWellSolver(std::string_view key, std::string_view boundaryPosition, int variant)
{
    if (key == "Theis")
        return variant == 2 || variant == 4;
    if (key == "Line-II-II" && boundaryPosition == "TB")
        return variant == 7;
    if (key == "Unconf")
        return variant == 9;
    if (key == "Leaky")
        return variant == 2;
    return false;
}

} // namespace quelmora::matching
