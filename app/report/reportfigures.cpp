/*
 * Turns the selected scheme, method and plot of a session into three pieces of report text: the
 * scheme picture's name, the Russian title of the aquifer model and the caption under the plot.
 * The choices sit in constant tables and the functions walk them from top to bottom, so the order
 * of the rows is part of the logic. Picture and caption stop at the first row that fits, while the
 * title runs through its whole body table, replacing or extending the text, and then adds a
 * sentence on the boundaries. Picture and title share the row conditions tested against the
 * session. Results go into the caller's string, and no changing state is kept here, so the three
 * can be called in any order.
 */
#include "reportfigures.h"

#include "core/solutions/plotkind.h"
#include "reportkeys.h"
#include "reportphrases.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quelmora::report {

namespace {

using K = PlotKind;

// --- the scheme picture ---

enum class When : uint8_t {
    // Leaves the choice to key and variant. In the picture table such a row, combined with A,
    // catches what the key's earlier rows let through, so it has to stay last among the rows of
    // its key.
    Always,
    // Placed ahead of the variant rows, this makes the method outrank the variant: "Unconf" with a
    // graphical method gets "unconf-line-at3_r" even for variant 0, which otherwise gives
    // "unconf-line-at".
    Graphical,
    NotGraphical,
    LeftRight, // BoundaryPosition "LR"
    // Needed by the title table, where a later row is still tried after one has applied. The
    // picture table can do without it, because there a plain fallback row after the LeftRight one
    // is enough.
    NotLeftRight,
    ExtraNonZero, // the additional scheme parameter is not 0
    // Narrower than Graphical: a slug test with another graphical method falls through to the rows
    // chosen by variant.
    StraightLine, // MethodName "Line" itself
    // This and TwoLayers split the variants with no gap or overlap, so a "Multilayers" title is
    // set exactly once: variant 2 still reads as three layers, variant 3 as two.
    ThreeLayers, // SchemeVariant 2 or less
    TwoLayers, // SchemeVariant above 2
};

// One candidate picture. Key, variant and condition must all fit, and specific rows stand before
// general ones. For "Theis", a graphical method gives "theis-at" whatever the variant; otherwise
// variant 0 gives "theis-at", variant 5 "theis-at3" and variant 2 reaches the last row,
// "theis-at2".
struct PictureRow
{
    // Compared as a whole, so the row for "Theis" does not catch "Theis-I"; each bounded scheme
    // needs rows of its own.
    std::string_view Key;
    // A variant that no row of the key lists has no picture: "Unconf-I" has rows for 0 to 6, so 7
    // matches nothing. A new variant therefore has to be added to a set here or be covered by an A
    // row.
    VariantSet Variants;
    When Condition;
    // "#" stands for the slug-test line solution's number.
    std::string_view Name;
};

// One-letter shorthands keep the table rows short enough to be read as columns.
constexpr VariantSet A = AnyVariant;
// Has to stay constexpr, since the tables built with it are themselves compile-time constants.
constexpr VariantSet V(std::initializer_list<int> list) { return Variants(list); }

// The first row of the key that holds gives the name; none leaves the name as it was.
constexpr PictureRow Pictures[] = {
    { "Theis", A, When::Graphical, "theis-at" },
    { "Theis", V({ 0 }), When::Always, "theis-at" },
    { "Theis", V({ 5 }), When::Always, "theis-at3" },
    { "Theis", A, When::Always, "theis-at2" },
    { "Theis-I", A, When::Always, "theis_semi_I-at" },
    { "Theis-II", A, When::Always, "theis_semi_II-at" },
    { "Theis-I-I", A, When::Always, "theis_strip_I_I-at" },
    { "Theis-II-II", A, When::Always, "theis_strip_II_II-at" },
    { "Theis-I-II", A, When::Always, "theis_strip_I_II-at" },
    { "Theis-I^I", A, When::Always, "theis_angle_I^I-at_r" },
    { "Theis-I^II", A, When::Always, "theis_angle_I^II-at_r" },
    { "Theis-II^II", A, When::Always, "theis_angle_II^II-at_r" },
    { "Theis-I-I-I", A, When::Always, "theis_U_I_I_I-at" },
    { "Theis-I-I-II", A, When::Always, "theis_U_I_I_II-at" },
    { "Theis-II-II-I", A, When::Always, "theis_U_II_II_I-at" },
    { "Theis-II-II-II", A, When::Always, "theis_U_II_II_II-at" },
    { "Theis-I-II-I", A, When::Always, "theis_U_I_II_I-at" },
    { "Theis-I-II-II", A, When::Always, "theis_U_I_II_II-at" },
    { "Point", A, When::Always, "point-at2" },
    { "Point-I", A, When::Always, "point_semi_I-at" },
    { "Point-II", A, When::LeftRight, "point_semi_II-at" },
    { "Point-II", A, When::Always, "point_semi_II-TB-at" },
    { "Point-I-I", A, When::Always, "point_strip_I_I-at" },
    { "Point-I-II", A, When::Always, "point_strip_I_II-at" },
    { "Point-II-II", A, When::LeftRight, "point_strip_II_II-at" },
    { "Point-II-II", A, When::Always, "point_strip_II_II-TB-at" },
    { "Line", V({ 2 }), When::Always, "line-at2" },
    { "Line", A, When::Always, "line-at3" },
    { "Line-I", A, When::Always, "line_semi_I-at" },
    { "Line-II", A, When::LeftRight, "line_semi_II-at" },
    { "Line-II", A, When::Always, "line_semi_II-TB-at" },
    { "Line-I-I", A, When::Always, "line_strip_I_I-at" },
    { "Line-I-II", A, When::Always, "line_strip_I_II-at" },
    { "Line-II-II", A, When::LeftRight, "line_strip_II_II-at" },
    { "Line-II-II", V({ 2, 3, 5 }), When::Always, "line_strip_II_II-TB-at2" },
    { "Line-II-II", A, When::Always, "line_strip_II_II-TB-at3" },
    { "Line-II-II-(I)", V({ 1, 2 }), When::Always, "Line_strip_II_II_(I)-TB-at" },
    { "Line-II-II-(I)", A, When::Always, "Line_strip_II_II_(I)-TB-at2" },
    { "Line-II-II-(II)", V({ 1, 2 }), When::Always, "Line_strip_II_II_(II)-TB-at" },
    { "Line-II-II-(II)", A, When::Always, "Line_strip_II_II_(II)-TB-at2" },
    { "Line-II-II-(I-I)", V({ 1, 2 }), When::Always, "Line_strip_II_II_(I-I)-TB-at" },
    { "Line-II-II-(I-I)", A, When::Always, "Line_strip_II_II_(I-I)-TB-at2" },
    { "Line-II-II-(II-II)", V({ 1, 2 }), When::Always, "Line_strip_II_II_(II-II)-TB-at" },
    { "Line-II-II-(II-II)", A, When::Always, "Line_strip_II_II_(II-II)-TB-at2" },
    { "Line-II-II-(I-II)", V({ 1, 2 }), When::Always, "Line_strip_II_II_(I-II)-TB-at" },
    { "Line-II-II-(I-II)", A, When::Always, "Line_strip_II_II_(I-II)-TB-at2" },
    { "Unconf", A, When::Graphical, "unconf-line-at3_r" },
    { "Unconf", V({ 0, 4, 7, 9 }), When::Always, "unconf-line-at" },
    { "Unconf", V({ 1, 5, 8 }), When::Always, "unconf-line-at2" },
    { "Unconf", V({ 2, 3, 6, 10 }), When::Always, "unconf-line-at3_r" },
    { "Unconf", V({ 11 }), When::Always, "unconf-line-at5" },
    { "Unconf", V({ 12 }), When::Always, "unconf-line-at6" },
    { "Unconf-I", V({ 0, 4 }), When::Always, "unconf-line_I-at" },
    { "Unconf-I", V({ 1, 5 }), When::Always, "unconf-line_I-at2" },
    { "Unconf-I", V({ 2, 3, 6 }), When::Always, "unconf-line_I-at3" },
    { "Unconf-II", V({ 0, 4 }), When::Always, "unconf-line_II-at" },
    { "Unconf-II", V({ 1, 5 }), When::Always, "unconf-line_II-at2" },
    { "Unconf-II", V({ 2, 3, 6 }), When::Always, "unconf-line_II-at3" },
    { "Unconf-I-I", V({ 0, 4 }), When::Always, "unconf-line-strip_I_I-at" },
    { "Unconf-I-I", V({ 1, 5 }), When::Always, "unconf-line-strip_I_I-at2" },
    { "Unconf-I-I", V({ 2, 3, 6 }), When::Always, "unconf-line-strip_I_I-at3" },
    { "Unconf-II-II", V({ 0, 4 }), When::Always, "unconf-line-strip_II_II-at" },
    { "Unconf-II-II", V({ 1, 5 }), When::Always, "unconf-line-strip_II_II-at2" },
    { "Unconf-II-II", V({ 2, 3, 6 }), When::Always, "unconf-line-strip_II_II-at3" },
    { "Unconf-I-II", V({ 0, 4 }), When::Always, "unconf-line-strip_I_II-at" },
    { "Unconf-I-II", V({ 1, 5 }), When::Always, "unconf-line-strip_I_II-at2" },
    { "Unconf-I-II", V({ 2, 3, 6 }), When::Always, "unconf-line-strip_I_II-at3" },
    { "Leaky", V({ 3 }), When::NotGraphical, "Leaky_const-at6" },
    { "Leaky", A, When::Always, "Leaky_const-at" },
    { "Leaky-I", A, When::Always, "Leaky_semi_I-at" },
    { "Leaky-II", A, When::Always, "Leaky_semi_II-at" },
    { "Leaky-I-I", A, When::Always, "Leaky_strip_I_I-at" },
    { "Leaky-II-II", A, When::Always, "Leaky_strip_II_II-at" },
    { "Leaky-I-II", A, When::Always, "Leaky_strip_I_II-at" },
    { "LeakyUnconst", A, When::Always, "Leaky_unconst-at" },
    { "LeakyCapasity", V({ 0, 3, 6, 7 }), When::Always, "Leaky_capacity_3lay_N-at0" },
    { "LeakyCapasity", V({ 5, 8, 9 }), When::Always, "Leaky_capacity_3lay_N-at4" },
    { "LeakyCapasity", A, When::Always, "Leaky_capacity_3lay_N-at" },
    { "LeakyLine", A, When::Always, "Leaky_aniz-at" },
    { "TwoUnconf", A, When::Always, "Two_unconf-at" },
    { "Multilayers", V({ 0 }), When::Always, "multi-at" },
    { "Multilayers", V({ 1 }), When::Always, "multi-at3" },
    { "Multilayers", V({ 2 }), When::Always, "multi-at4" },
    { "Multilayers", V({ 3 }), When::Always, "multi-at7" },
    { "Multilayers", V({ 4 }), When::Always, "multi-at10" },
    { "Multilayers", V({ 5 }), When::Always, "multi-at12" },
    { "Multilayers2", V({ 0 }), When::Always, "multi2-at" },
    { "Multilayers2", V({ 1 }), When::Always, "multi2-at3" },
    { "Multilayers2", V({ 2 }), When::Always, "multi2-at4" },
    { "Multilayers2", V({ 3 }), When::Always, "multi2-at7" },
    { "Multilayers2", V({ 4 }), When::Always, "multi2-at10" },
    { "HeteroLine", V({ 0, 1, 2, 3 }), When::Always, "Hetero2-at" },
    { "HeteroLine", V({ 4, 5 }), When::Always, "Hetero2-at3" },
    { "River", V({ 0 }), When::Always, "River-at" },
    { "River", V({ 1 }), When::Always, "River-at3" },
    { "River", V({ 2 }), When::Always, "River-at5" },
    { "River", V({ 3 }), When::Always, "River-at6" },
    { "Slope", V({ 0 }), When::Always, "slope-at" },
    { "Slope", V({ 1 }), When::Always, "slope-at2" },
    { "Slope", V({ 2 }), When::Always, "slope-at3" },
    { "Fracture", V({ 0 }), When::Always, "fracture-at" },
    { "Fracture", V({ 1 }), When::Always, "fracture-at2" },
    { "Fracture", V({ 2 }), When::Always, "fracture-at3" },
    { "Fracture", V({ 3, 4 }), When::Always, "fracture-at5" },
    { "Fracture", V({ 5, 6 }), When::Always, "fracture-at7" },
    { "HorWell", V({ 0 }), When::Always, "HorWell-at" },
    { "HorWell", V({ 1 }), When::ExtraNonZero, "HorWell-at4" },
    { "HorWell", V({ 1 }), When::Always, "HorWell-at2" },
    { "HorWell", V({ 2 }), When::ExtraNonZero, "HorWell-at5" },
    { "HorWell", V({ 2 }), When::Always, "HorWell-at3" },
    { "HorWell", V({ 3 }), When::Always, "HorWell-at6" },
    { "HorWell", V({ 4 }), When::Always, "HorWell-at7" },
    { "Constant head", V({ 0, 1, 6 }), When::Always, "hconst-at" },
    { "Constant head", V({ 2, 3 }), When::Always, "hconst-at2" },
    { "Constant head", V({ 4, 5 }), When::Always, "Hconst-at3" },
    { "Slug test", A, When::StraightLine, "slug-at#_r" },
    { "Slug test", V({ 0, 1 }), When::Always, "slug-at_r" },
    { "Slug test", V({ 2 }), When::Always, "slug-at6" },
};

// Tests the part of a row that key and variant cannot express. Both the picture and the title
// table go through it, so changing the meaning of a condition affects both. A second overload
// below serves the boundary endings and is picked by its argument types.
bool Holds(When w, const Session& s)
{
    const std::string& method = s.Analysis.MethodName;
    switch (w) {
    case When::Always:
        return true;
    case When::Graphical:
        return IsGraphicalMethod(method);
    case When::NotGraphical:
        return !IsGraphicalMethod(method);
    case When::LeftRight:
        // The comparison is exact and case-sensitive. Any other text, an empty one included,
        // counts as not left-right and leads to the "-TB-" pictures and to the titles for a bed
        // limited in section.
        return s.Analysis.BoundaryPosition == "LR";
    case When::NotLeftRight:
        return s.Analysis.BoundaryPosition != "LR";
    case When::ExtraNonZero:
        // Compared exactly with zero, with no tolerance, so even a tiny value selects the other
        // picture: "HorWell" variant 1 gives "HorWell-at4" for 0.001 and "HorWell-at2" for 0.
        return s.Params.ExtraParam != 0.0f;
    case When::StraightLine:
        return method == "Line";
    case When::ThreeLayers:
        return s.Analysis.SchemeVariant <= 2;
    case When::TwoLayers:
        return s.Analysis.SchemeVariant > 2;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point at a newly added condition that lacks its case; until it
    // gets one, its rows would not apply.
    return false;
}

// --- the scheme title ---

struct OpeningRow
{
    // Matched as a beginning, so one row serves a whole family: "Leaky" also covers
    // "LeakyUnconst", "LeakyCapasity" and "Leaky-I-II". No entry is the beginning of another,
    // hence their order does not matter.
    std::string_view KeyStart;
    std::string_view Text;
};

// The first sentence for families whose body rows merely append. Without an entry here, a key with
// Append rows alone would have its text joined to whatever the caller's string held.
constexpr OpeningRow Openings[] = {
    { "Point", "Точечный источник: несовершенная скважина в напорном водоносном пласте" },
    { "Line", "Линейный источник: несовершенная скважина в напорном водоносном пласте" },
    { "Leaky", "Водоносный комплекс с перетеканием" },
};

// Set discards what has been gathered so far, an opening included; Append continues it. For a
// given key, a Set row must therefore come before the Append rows that build on it.
enum class Mode : uint8_t { Set, Append };

// One step in building the title. "HorWell" with variant 1 takes two: the first row sets "Откачка
// из горизонтальной скважины ", the second appends "в безнапорном водоносном пласте".
struct BodyRow
{
    // One key or several parted by "|", so schemes with the same wording share a row. UShapedKeys
    // and WedgeKeys are such lists kept under a name.
    std::string_view Keys;
    VariantSet Variants;
    When Condition;
    Mode How;
    // Appended pieces are joined with no separator, so each text carries its own. Most begin with
    // ". "; for "HorWell" the space ends the Set text, for "Constant head" it begins the appended
    // one. Neither text ends with a full stop, because a boundary sentence may follow.
    std::string_view Text;
};

// Every row that holds applies, in order (a key's rows are exclusive but for the two-part
// titles of "HorWell" and "Constant head", which set a start and append by variant).
constexpr BodyRow Bodies[] = {
    { "Theis", A, When::Always, Mode::Set, "Напорный неограниченный в плане водоносный пласт" },
    { "Theis-I|Theis-II", A, When::Always, Mode::Set,
        "Напорный полуограниченный в плане водоносный пласт" },
    { "Theis-I-I|Theis-II-II|Theis-I-II", A, When::Always, Mode::Set,
        "Напорный ограниченный в плане водоносный пласт (пласт-полоса)" },
    { WedgeKeys, A, When::Always, Mode::Set,
        "Напорный ограниченный в плане водоносный пласт (угловой пласт)" },
    { UShapedKeys, A, When::Always, Mode::Set,
        "Напорный ограниченный в плане водоносный пласт (U-образный пласт)" },
    { "Point", A, When::Always, Mode::Append, ". Пласт неограничен в плане и разрезе" },
    { "Point-I|Point-II|Line-I|Line-II", A, When::LeftRight, Mode::Append,
        ". Пласт полуограничен в плане и неограничен в разрезе" },
    { "Point-I|Point-II|Line-I|Line-II", A, When::NotLeftRight, Mode::Append,
        ". Пласт полуограничен в разрезе и неограничен в плане" },
    { "Point-I-I|Point-II-II|Point-I-II|Line-I-I|Line-II-II|Line-I-II", A, When::LeftRight,
        Mode::Append, ". Пласт ограничен в плане и неограничен в разрезе" },
    { "Point-I-I|Point-II-II|Point-I-II|Line-I-I|Line-II-II|Line-I-II", A, When::NotLeftRight,
        Mode::Append, ". Пласт ограничен в разрезе и неограничен в плане" },
    { "Line-II-II-(I)|Line-II-II-(II)", A, When::Always, Mode::Append,
        ". Напорный полуограниченный в плане водоносный пласт" },
    { "Line-II-II-(I-I)|Line-II-II-(II-II)|Line-II-II-(I-II)", A, When::Always, Mode::Append,
        ". Напорный ограниченный в плане водоносный пласт (пласт-полоса)" },
    { "Unconf", A, When::Always, Mode::Set, "Безнапорный неограниченный в плане водоносный пласт" },
    { "Unconf-I|Unconf-II", A, When::Always, Mode::Set,
        "Безнапорный полуограниченный в плане водоносный пласт" },
    { "Unconf-I-I|Unconf-II-II|Unconf-I-II", A, When::Always, Mode::Set,
        "Безнапорный ограниченный в плане водоносный пласт (пласт-полоса)" },
    { "Leaky", A, When::Always, Mode::Append,
        ". Перетекание из водоносного пласта с постоянным напором" },
    { "Leaky-I|Leaky-II", A, When::Always, Mode::Append,
        ". Перетекание из водоносного пласта с постоянным напором. Полуограниченный в плане "
        "водоносный комплекс" },
    { "Leaky-I-I|Leaky-II-II|Leaky-I-II", A, When::Always, Mode::Append,
        ". Перетекание из водоносного пласта с постоянным напором. Ограниченный в плане "
        "водоносный комплекс" },
    { "LeakyUnconst", A, When::Always, Mode::Append,
        ". Перетекание из водоносного пласта с изменяющимся напором" },
    { "LeakyCapasity", A, When::Always, Mode::Append,
        ". Перетекание с учетом емкости разделяющего слоя" },
    { "LeakyLine", A, When::Always, Mode::Append, ". Профильно-анизотропный водоносный пласт" },
    { "TwoUnconf", A, When::Always, Mode::Set, "Двухслойный водоносный комплекс" },
    { "Multilayers|Multilayers2", A, When::ThreeLayers, Mode::Set, "Трехслойная система" },
    { "Multilayers|Multilayers2", A, When::TwoLayers, Mode::Set, "Двухслойная система" },
    { "HeteroLine", V({ 0, 1, 2, 3 }), When::Always, Mode::Set,
        "Планово-неоднородный водоносный пласт" },
    { "HeteroLine", V({ 4, 5 }), When::Always, Mode::Set,
        "Радиально-неоднородный водоносный пласт" },
    { "River", A, When::Always, Mode::Set, "Откачка около реки" },
    { "Slope", V({ 0 }), When::Always, Mode::Set, "Напорный водоносный пласт переменной мощности" },
    { "Slope", V({ 1 }), When::Always, Mode::Set, "Наклонный безнапорный водоносный пласт" },
    { "Slope", V({ 2 }), When::Always, Mode::Set,
        "Наклонный безнапорный водоносный комплекс с перетеканием" },
    { "HorWell", A, When::Always, Mode::Set, "Откачка из горизонтальной скважины " },
    { "HorWell", V({ 0 }), When::Always, Mode::Append, "в напорном водоносном пласте" },
    { "HorWell", V({ 1, 2 }), When::Always, Mode::Append, "в безнапорном водоносном пласте" },
    { "HorWell", V({ 3 }), When::Always, Mode::Append, "в водоносном комплексе с перетеканием" },
    { "HorWell", V({ 4 }), When::Always, Mode::Append,
        "в водоносном комплексе с перетеканием, расположенным под водоемом" },
    { "Constant head", A, When::Always, Mode::Set, "Откачка с постоянным понижением" },
    { "Constant head", V({ 0, 1, 6 }), When::Always, Mode::Append,
        " в напорном водоносном пласте" },
    { "Constant head", V({ 2, 3 }), When::Always, Mode::Append,
        " в водоносном комплексе с перетеканием" },
    { "Constant head", V({ 4, 5 }), When::Always, Mode::Append,
        " в радиально-неоднородном водоносном пласте" },
    { "Slug test", A, When::Always, Mode::Set, "Экспресс-опробование" },
};

// Keys are matched in full here, since three boundaries cannot be told from the last part of the
// key: "Theis-I-I-II" and "Theis-I-II-II" both end with "I-II" but need different sentences.
struct KeyEndingRow
{
    std::string_view Key;
    std::string_view Text;
};

// The U-shaped aquifers name each of their three boundaries.
constexpr KeyEndingRow UShapedEndings[] = {
    { "Theis-I-I-I", ". Все границы обеспеченного питания" },
    { "Theis-I-I-II",
        ". Параллельные границы обеспеченного питания и непроницаемая перпендикулярная граница" },
    { "Theis-II-II-I",
        ". Непроницаемые параллельные границы и перпендикулярная граница обеспеченного питания" },
    { "Theis-II-II-II", ". Все границы непроницаемые" },
    { "Theis-I-II-I",
        ". Граница обеспеченного питания и непроницаемая граница параллельны друг "
        "другу и перпендикулярная им граница обеспеченного питания" },
    { "Theis-I-II-II",
        ". Граница обеспеченного питания и непроницаемая граница параллельны друг "
        "другу и перпендикулярная им непроницаемая граница" },
};

// One boundary sentence with two independent ways to match: the Ends and Except pair, or the
// OrEnds list. Row order matters, because "II-II" also ends with "I-II"; the row for two
// impermeable boundaries has to precede the mixed one, or "Theis-II-II" would be described as
// mixed.
struct SuffixEndingRow
{
    // Empty switches the pair off and leaves the match to OrEnds.
    std::string_view Ends; // with Except: ends with this but not with Except
    // Keeps two-boundary keys out of the one-boundary rows: "Theis-I-I" ends with "-I" but also
    // with "I-I", so it passes on to the third row. It must not be empty where Ends is set, since
    // every string ends with the empty one and the pair could then not match.
    std::string_view Except;
    // Not subject to Except. The bracketed forms describe the boundaries in plan of the
    // "Line-II-II-(...)" schemes, so "Line-II-II-(I)" gets the single supply boundary and the
    // "II-II" before the bracket plays no part.
    std::string_view OrEnds; // or ends with one of these ("A|B")
    std::string_view Text;
};

// Other keys by the boundaries their name ends with; the first row that holds.
constexpr SuffixEndingRow SuffixEndings[] = {
    { "-I", "I-I", "(I)", ". Граница обеспеченного питания" },
    { "-II", "I-II", "(II)", ". Непроницаемая граница" },
    { "", "", "(I-I)|I^I|I-I", ". Границы обеспеченного питания" },
    { "", "", "(II-II)|II^II|II-II", ". Непроницаемые границы" },
    { "", "", "(I-II)|I^II|I-II", ". Граница обеспеченного питания и непроницаемая граница" },
};

// Cuts the list at each "|" and tries the pieces from left to right. An empty list gives false,
// but an empty piece between two bars would match any key, so the tables must not contain one.
bool EndsWithOneOf(std::string_view key, std::string_view list)
{
    while (!list.empty()) {
        const size_t bar = list.find('|');
        // When no bar is left, find returns npos and substr takes the whole remainder, so the last
        // piece needs no handling of its own.
        if (key.ends_with(list.substr(0, bar)))
            return true;
        if (bar == std::string_view::npos)
            break;
        // Drops the piece together with its bar; without the plus one the next search would find
        // the same bar at position 0 and test an empty piece, which matches everything.
        list.remove_prefix(bar + 1);
    }
    return false;
}

// Example for "Theis-I-II": the first row fails because the key does not end with "-I", the second
// because Except "I-II" rules it out, the third and fourth find none of their endings, and the
// fifth matches "I-II", giving one supply and one impermeable boundary.
bool Holds(const SuffixEndingRow& row, std::string_view key)
{
    if (!row.Ends.empty() && key.ends_with(row.Ends) && !key.ends_with(row.Except))
        return true;
    return EndsWithOneOf(key, row.OrEnds);
}

// --- the plot caption ---

struct CaptionRow
{
    // Unused places have to be filled with Other explicitly: left out, they would be
    // zero-initialised and name whichever kind has the value 0.
    PlotKind Kinds[3]; // filled up with Other, which names no kind
    // Ends with a full stop where the sentence about the data follows. The flow-rate caption has
    // none, because the bracket with the wells comes directly after it.
    std::string_view Caption;
};

// The first row naming the plot kind; any other kind is a plain level plot.
constexpr CaptionRow Captions[] = {
    { { K::Q_T, K::Other, K::Other }, "График изменения расхода" },
    { { K::S_LgT, K::Sc_LgT, K::S_TPowerN }, "График временного прослеживания." },
    { { K::S_LgR, K::Sc_LgR, K::Other }, "График площадного прослеживания." },
    { { K::S_LgTr2, K::Sc_LgTr2, K::Other }, "График комбинированного прослеживания." },
    { { K::LgS_LgT, K::LgSc_LgT, K::Other }, "Билогарифмический график временного прослеживания." },
    { { K::LgS_LgR, K::Other, K::Other }, "Билогарифмический график площадного прослеживания." },
    { { K::LgS_LgTr2, K::LgSc_LgTr2, K::Other },
        "Билогарифмический график комбинированного прослеживания." },
    { { K::S1MinusS2_LgT, K::Sc1MinusSc2_LgT, K::Other }, "График разности понижений." },
    { { K::S1OverS2_LgT, K::S1OverS2_F1OverF2, K::LgS0OverS_LgF0OverF },
        "График отношения понижений." },
    { { K::S_Well, K::Other, K::Other },
        "График изменения уровня в скважинах на заданный момент времени." },
    { { K::S_LgTRecovery, K::Sc_LgTRecovery, K::Other },
        "График временного прослеживания от приведенного времени." },
    { { K::S_LgTer2, K::Sc_LgTer2, K::Other },
        "График комбинированного прослеживания от приведенного времени." },
    { { K::S_LgTre2, K::S_LgTrImage, K::Other },
        "График комбинированного прослеживания от приведенного расстояния." },
    { { K::S_LgTere2, K::S_LgTeImage, K::Other },
        "График комбинированного прослеживания от приведенного времени и расстояния." },
    { { K::S_LgRImage, K::Other, K::Other },
        "График площадного прослеживания от приведенного расстояния." },
    { { K::SQ_LgTRate, K::Other, K::Other },
        "График временного прослеживания для приведенного понижения от приведенного времени." },
    { { K::SQ_LgTRatere2, K::Other, K::Other },
        "График комбинированного прослеживания для приведенного "
        "понижения от приведенного времени и расстояния." },
    { { K::SQ_LgTRater2, K::Other, K::Other },
        "График комбинированного прослеживания для приведенного "
        "понижения от приведенного времени." },
    { { K::SQ_LgRe, K::Other, K::Other },
        "График площадного прослеживания для приведенного понижения от "
        "приведенного расстояния." },
    { { K::SQ_LgR, K::Other, K::Other },
        "График площадного прослеживания для приведенного понижения." },
    { { K::S0OverS_LgT, K::Other, K::Other },
        "График временного прослеживания для отношения понижения на конец "
        "откачки к восстановлению уровня." },
    { { K::S0MinusS_LgTe, K::Other, K::Other },
        "График временного прослеживания для разности понижения на конец "
        "откачки и восстановления уровня от приведенного времени." },
    { { K::S_InvSqrtT, K::Other, K::Other }, "Нестандартный график временного прослеживания." },
    { { K::S_InvD, K::Other, K::Other }, "Нестандартный график площадного прослеживания." },
    { { K::DS_DOverSqrtT, K::Other, K::Other },
        "Нестандартный график комбинированного прослеживания." },
    { { K::LgDS_LgTd2, K::Other, K::Other },
        "Билогарифмический нестандартный график комбинированного прослеживания." },
    { { K::SOverS0_LgT, K::Other, K::Other },
        "График временного прослеживания для отношения восстановления уровня "
        "к его начальному изменению." },
    { { K::LgS0OverS_T, K::Other, K::Other },
        "График временного прослеживания для логарифма отношения начального "
        "изменения уровня к его восстановлению." },
    { { K::S_LgTMinusT0, K::Other, K::Other },
        "График временного прослеживания восстановления уровня после откачки с "
        "переменным расходом." },
};

// What the plotted data are, by Treatment 0..4.
constexpr std::string_view DataPhrases[] = {
    "понижения уровня",
    "восстановления уровня, отсчитанного от начала откачки",
    "восстановления уровня, отсчитанного от окончания откачки",
    "восстановления уровня, отсчитанного от окончания откачки",
    "понижения и восстановления уровня",
};

} // namespace

// Leaves the caller's name untouched when no row fits, so a caller that wants to detect a missing
// picture has to clear the string first.
void ReportSchemePictureName(const Session& session, std::string& name)
{
    const AnalysisSelection& a = session.Analysis;
    for (const PictureRow& row : Pictures) {
        if (row.Key != a.SchemeKey || !HasVariant(row.Variants, a.SchemeVariant)
            || !Holds(row.Condition, session))
            continue;
        // Copies the table text into the caller's string, which lets the placeholder be replaced
        // there while the table stays constant.
        name = row.Name;
        // The number is read only for a name holding "#", which is the slug-test row for method
        // "Line". A result of 3 turns "slug-at#_r" into "slug-at3_r".
        if (const size_t hash = name.find('#'); hash != std::string::npos)
            name.replace(hash, 1, std::to_string(ReadSlugLineCount(session)));
        // Stopping at the first fit is what lets a general row follow the special ones; going on
        // would let the last fitting row overwrite the name.
        return;
    }
}

// Builds the title in three stages: opening by family, body rows, boundary sentence. "Point-II"
// with position "LR" gets the point-source opening, then the sentence on a bed half-bounded in
// plan, then ". Непроницаемая граница". A key without any matching row leaves the caller's text as
// it was.
void ReportModelTitle(const Session& session, std::string& title)
{
    const std::string& key = session.Analysis.SchemeKey;
    for (const OpeningRow& row : Openings) {
        if (key.starts_with(row.KeyStart)) {
            title = row.Text;
            break;
        }
    }
    // Deliberately has no break, since a title may need several rows. Two Append rows that both
    // hold would both show up in the text, so rows for one key must exclude each other unless they
    // are meant to add up.
    for (const BodyRow& row : Bodies) {
        if (!InList(row.Keys, key) || !HasVariant(row.Variants, session.Analysis.SchemeVariant)
            || !Holds(row.Condition, session))
            continue;
        if (row.How == Mode::Set)
            title = row.Text;
        else
            title += row.Text;
    }
    // Has to come before the suffix rows and return on its own: "Theis-I-I-I" also ends with "I-I"
    // and would otherwise receive the two-boundary sentence on top of its own.
    if (IsUShapedKey(key)) {
        for (const KeyEndingRow& row : UShapedEndings) {
            if (row.Key == key)
                title += row.Text;
        }
        return;
    }
    // Keys without a boundary part, such as "Theis" or "River", match no row and keep the title as
    // built so far.
    for (const SuffixEndingRow& row : SuffixEndings) {
        if (Holds(row, key)) {
            title += row.Text;
            return;
        }
    }
}

// Writes the caption from scratch: kind of plot, then what the data are, then the wells. For a
// time plot with Treatment 0 and one well "5" it reads "График временного прослеживания. График
// построен по фактическим данным понижения уровня (скважина 5)."
void ReportPlotCaption(
    const Session& session, const std::vector<std::string>& headers, std::string& caption)
{
    const PlotKind plot = KindOf(session.Analysis.PlotName).Kind;
    // Set first as the fallback, so a plot kind without a row still gets a general caption and
    // nothing of the string's former content survives.
    caption = "График изменения уровня.";
    for (const CaptionRow& row : Captions) {
        // The test against Other is needed because Other also pads the rows: without it such a
        // plot would match the padding of the very first row and be captioned as a flow-rate plot.
        if (plot != K::Other && std::ranges::find(row.Kinds, plot) != std::end(row.Kinds)) {
            caption = row.Caption;
            break;
        }
    }
    // A flow-rate plot shows no levels, so the phrase about drawdown or recovery is left out for
    // it.
    if (plot != K::Q_T) {
        caption += " График построен по фактическим данным ";
        // Taken as unsigned so that one comparison covers both ends of the range: a negative value
        // turns into a very large one and fails the check below instead of indexing before the
        // table.
        const unsigned treatment = session.Test.Treatment;
        if (treatment < std::size(DataPhrases))
            caption += DataPhrases[treatment];
    }
    // Without a well column there is nothing to list, and an opening bracket left unclosed
    // would spoil the caption.
    const size_t columns = headers.size();
    // The first header is not a well, so wells are counted from the second column on. This also
    // covers an empty list, where nothing may be indexed.
    if (columns < 2)
        return;
    // Two columns mean a single well and the singular word; more take the plural.
    caption += columns == 2 ? " (скважина " : " (скважины ";
    // Starts at 1 to pass over the first column. The last well closes the bracket and the
    // sentence, the others are followed by a comma: headers "t", "12", "15" give " (скважины 12,
    // 15)."
    for (size_t i = 1; i < columns; ++i)
        caption += headers[i] + (i + 1 == columns ? ")." : ", ");
}

} // namespace quelmora::report
