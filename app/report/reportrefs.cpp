#include "reportrefs.h"

#include "core/solutions/plotkind.h"
#include "reportkeys.h"
#include "reportphrases.h"

#include <initializer_list>

namespace quelmora::report {

namespace {

enum class MethodClass : uint8_t { Lines, TypeCurve, Fitting };

MethodClass ClassOf(const std::string& method)
{
    if (method == "HLine" || method == "Line")
        return MethodClass::Lines;
    if (method == "Type")
        return MethodClass::TypeCurve;
    return MethodClass::Fitting;
}

enum class Also : uint8_t {
    Always,
    RecoveryFromStart, // plot "s - lg(t')" with treatment 1
    RadialPlot, // plot "lg(s) - lg(r)"
    NotRadialPlot,
    Drainage,
    LeftRight,
    NotLeftRight,
    FirstSlugLine, // slug-test line solution number 1
    OtherSlugLine,
};

bool Holds(Also a, const Session& s)
{
    switch (a) {
    case Also::Always:
        return true;
    case Also::RecoveryFromStart:
        return KindOf(s.Analysis.PlotName).Kind == PlotKind::S_LgTRecovery && s.Test.Treatment == 1;
    case Also::RadialPlot:
        return KindOf(s.Analysis.PlotName).Kind == PlotKind::LgS_LgR;
    case Also::NotRadialPlot:
        return KindOf(s.Analysis.PlotName).Kind != PlotKind::LgS_LgR;
    case Also::Drainage:
        return s.Flags.Drainage;
    case Also::LeftRight:
        return s.Analysis.BoundaryPosition == "LR";
    case Also::NotLeftRight:
        return s.Analysis.BoundaryPosition != "LR";
    case Also::FirstSlugLine:
        return ReadSlugLineCount(s) == 1;
    case Also::OtherSlugLine:
        return ReadSlugLineCount(s) != 1;
    }
    return false;
}

struct ReferenceRow
{
    MethodClass Method;
    std::string_view Keys;
    VariantSet Variants;
    Also Condition;
    std::array<uint8_t, 3> Numbers; // up to the first 0
};

constexpr VariantSet A = AnyVariant;
constexpr VariantSet NotZero = AnyVariant & ~VariantSet { 1 };
constexpr VariantSet V(std::initializer_list<int> list) { return Variants(list); }
constexpr MethodClass L = MethodClass::Lines;
constexpr MethodClass T = MethodClass::TypeCurve;
constexpr MethodClass F = MethodClass::Fitting;
constexpr Also All = Also::Always;

constexpr std::string_view WedgeAndU = "Theis-I^I|Theis-I^II|Theis-II^II|Theis-I-I-I|"
                                       "Theis-I-I-II|Theis-II-II-I|Theis-II-II-II|"
                                       "Theis-I-II-I|Theis-I-II-II";
constexpr std::string_view UnconfKeys
    = "Unconf|Unconf-I|Unconf-II|Unconf-I-I|Unconf-II-II|Unconf-I-II";
constexpr std::string_view LineStripOuterKeys
    = "Line-II-II-(I)|Line-II-II-(II)|Line-II-II-(I-I)|Line-II-II-(II-II)|Line-II-II-(I-II)";

// Every row that holds adds its numbers, in table order.
constexpr ReferenceRow References[] = {
    // Straight lines.
    { L, "Theis", A, All, { 36, 17 } },
    { L, "Theis", A, Also::RecoveryFromStart, { 38 } },
    { L, "Theis-I|Theis-II", A, All, { 10 } },
    { L, "Theis-I-I", NotZero, All, { 49 } },
    { L, "Theis-I-II", NotZero, All, { 31 } },
    { L, WedgeAndU, A, All, { 66, 9 } },
    { L, PointKeys, A, All, { 5, 9 } },
    { L, "Line", A, All, { 1, 3 } },
    { L, "Line-I|Line-II", A, All, { 1, 3, 9 } },
    { L, "Unconf", A, All, { 36, 17 } },
    { L, "Leaky|Leaky-I|Leaky-II", A, All, { 37 } },
    { L, "Leaky-I-I|Leaky-II-II|Leaky-I-II", V({ 0 }), All, { 37 } },
    { L, "Leaky-I-I|Leaky-II-II|Leaky-I-II", NotZero, All, { 31 } },
    { L, "LeakyUnconst", A, All, { 30 } },
    { L, "LeakyLine", A, All, { 27 } },
    { L, "HeteroLine", A, All, { 6 } },
    { L, "River", A, All, { 4 } },
    { L, "Slug test", A, Also::FirstSlugLine, { 14, 13 } },
    { L, "Slug test", A, Also::OtherSlugLine, { 35 } },
    // Type curves.
    { T, "Theis", A, All, { 59 } },
    { T, "Theis-I|Theis-II|Theis-I-I|Theis-II-II|Theis-I-II", A, All, { 59, 9 } },
    { T, WedgeKeys, A, All, { 59, 66, 9 } },
    { T, UShapedKeys, A, All, { 66, 9 } },
    { T, PointKeys, A, All, { 5, 9 } },
    { T, "Line", V({ 0 }), All, { 8 } },
    { T, "Line", V({ 1 }), All, { 23, 24 } },
    { T, "Line", V({ 2 }), All, { 24 } },
    { T, "Line-I|Line-II|Line-I-I|Line-II-II|Line-I-II", A, All, { 8, 9 } },
    { T, "Unconf", A, All, { 59 } },
    { T, "Leaky", A, Also::RadialPlot, { 37 } },
    { T, "Leaky", A, Also::NotRadialPlot, { 33 } },
    // Fitted solutions, by variant.
    { F, "Theis", V({ 0 }), All, { 59 } },
    { F, "Theis", V({ 1, 2 }), All, { 47 } },
    { F, "Theis", V({ 3, 4 }), All, { 56 } },
    { F, "Theis", V({ 5 }), All, { 29, 34 } },
    { F, "Theis-I|Theis-II", A, All, { 59 } },
    { F, "Theis-I-I|Theis-II-II|Theis-I-II", V({ 0 }), All, { 59, 9 } },
    { F, "Theis-I-I|Theis-II-II|Theis-I-II", V({ 1 }), All, { 2 } },
    { F, "Theis-I-I|Theis-II-II", V({ 2 }), All, { 32 } },
    { F, WedgeKeys, A, All, { 59, 66, 9 } },
    { F, UShapedKeys, A, All, { 66, 9 } },
    { F, "Point", A, All, { 5 } },
    { F, "Point-I|Point-II|Point-I-I|Point-II-II|Point-I-II", A, All, { 5, 9 } },
    { F, "Line", V({ 0 }), All, { 8 } },
    { F, "Line", V({ 1 }), All, { 23, 24 } },
    { F, "Line", V({ 2 }), All, { 24 } },
    { F, "Line-I|Line-II|Line-I-I|Line-I-II", A, All, { 8, 9 } },
    { F, "Line-II-II", A, Also::LeftRight, { 8, 9 } },
    { F, "Line-II-II", V({ 0 }), Also::NotLeftRight, { 8, 9 } },
    { F, "Line-II-II", V({ 1, 2 }), Also::NotLeftRight, { 24, 27 } },
    { F, "Line-II-II", V({ 3, 4 }), Also::NotLeftRight, { 45, 46 } },
    { F, "Line-II-II", V({ 5, 6, 7 }), Also::NotLeftRight, { 47 } },
    { F, LineStripOuterKeys, V({ 0, 1 }), All, { 24, 27 } },
    { F, LineStripOuterKeys, V({ 2, 3 }), All, { 45, 46 } },
    { F, UnconfKeys, V({ 0 }), All, { 51, 52 } },
    { F, UnconfKeys, V({ 1 }), All, { 50, 51 } },
    { F, UnconfKeys, V({ 2, 6 }), All, { 12 } },
    { F, UnconfKeys, V({ 3 }), All, { 11 } },
    { F, UnconfKeys, V({ 4, 5 }), All, { 45, 46 } },
    { F, UnconfKeys, V({ 7, 8, 9 }), All, { 47 } },
    { F, UnconfKeys, V({ 7, 8, 9 }), Also::Drainage, { 65 } },
    { F, UnconfKeys, V({ 10 }), All, { 59 } },
    { F, UnconfKeys, V({ 11 }), All, { 33 } },
    { F, UnconfKeys, V({ 12 }), All, { 48 } },
    { F, "Leaky", V({ 0 }), All, { 33 } },
    { F, "Leaky", V({ 1, 2 }), All, { 42 } },
    { F, "Leaky", V({ 3 }), All, { 29, 34 } },
    { F, "Leaky-I|Leaky-II", A, All, { 33 } },
    { F, "Leaky-I-I|Leaky-II-II|Leaky-I-II", V({ 0 }), All, { 33, 9 } },
    { F, "Leaky-I-I|Leaky-II-II|Leaky-I-II", V({ 1 }), All, { 32 } },
    { F, "LeakyUnconst", A, All, { 30 } },
    { F, "LeakyCapasity", V({ 0, 1, 2, 3, 4, 5 }), All, { 54, 55 } },
    { F, "LeakyCapasity", V({ 6, 7, 8, 9 }), All, { 53 } },
    { F, "LeakyLine", A, All, { 27 } },
    { F, "TwoUnconf", V({ 0 }), All, { 7 } },
    { F, "TwoUnconf", V({ 1, 2 }), All, { 15 } },
    { F, "Multilayers", A, All, { 22 } },
    { F, "Multilayers2", A, All, { 44 } },
    { F, "HeteroLine", V({ 0, 1 }), All, { 6 } },
    { F, "HeteroLine", V({ 2, 3 }), All, { 18 } },
    { F, "HeteroLine", V({ 4, 5 }), All, { 69 } },
    { F, "River", V({ 0 }), All, { 4 } },
    { F, "River", V({ 1 }), All, { 28 } },
    { F, "River", V({ 2 }), All, { 71 } },
    { F, "River", V({ 3 }), All, { 72 } },
    { F, "Slope", V({ 0 }), All, { 25 } },
    { F, "Slope", V({ 1 }), All, { 26 } },
    { F, "Slope", V({ 2 }), All, { 27 } },
    { F, "Fracture", V({ 0, 1 }), All, { 43 } },
    { F, "Fracture", V({ 2 }), All, { 43, 60 } },
    { F, "Fracture", V({ 3 }), All, { 20 } },
    { F, "Fracture", V({ 4 }), All, { 40 } },
    { F, "Fracture", V({ 5, 6 }), All, { 19 } },
    { F, "HorWell", V({ 0 }), All, { 63 } },
    { F, "HorWell", V({ 1, 2 }), All, { 62 } },
    { F, "HorWell", V({ 4, 5 }), All, { 64 } },
    { F, "Constant head", V({ 0 }), All, { 39, 27 } },
    { F, "Constant head", V({ 1, 3 }), All, { 58 } },
    { F, "Constant head", V({ 2 }), All, { 21, 27 } },
    { F, "Constant head", V({ 4, 5 }), All, { 73 } },
    { F, "Constant head", V({ 6 }), All, { 74 } },
    { F, "Slug test", V({ 0 }), All, { 16 } },
    { F, "Slug test", V({ 1 }), All, { 57 } },
    { F, "Slug test", V({ 2 }), All, { 70 } },
};

enum class ParamWhen : uint8_t {
    Always,
    WaterTable, // a key beginning with "Unconf"
    ThreeLayers, // "Multilayers", or "Multilayers2" with variant 2 or less
    Slope,
    Variants34,
    Variants56,
};

bool Holds(ParamWhen w, const AnalysisSelection& a)
{
    switch (w) {
    case ParamWhen::Always:
        return true;
    case ParamWhen::WaterTable:
        return a.SchemeKey.starts_with("Unconf");
    case ParamWhen::ThreeLayers:
        return a.SchemeKey == "Multilayers"
            || (a.SchemeKey == "Multilayers2" && a.SchemeVariant <= 2);
    case ParamWhen::Slope:
        return a.SchemeKey == "Slope";
    case ParamWhen::Variants34:
        return a.SchemeVariant == 3 || a.SchemeVariant == 4;
    case ParamWhen::Variants56:
        return a.SchemeVariant == 5 || a.SchemeVariant == 6;
    }
    return false;
}

struct ParamRow
{
    std::string_view Symbol;
    ParamWhen Condition;
    std::string_view Name; // empty: the symbol itself
};

// The first row of the symbol that holds; none leaves the name as it was.
constexpr ParamRow ParamDocs[] = {
    { "T", ParamWhen::Always, "" },
    { "T1", ParamWhen::Always, "" },
    { "T2", ParamWhen::Always, "" },
    { "Tx", ParamWhen::Always, "" },
    { "Ty", ParamWhen::Always, "" },
    { "a", ParamWhen::WaterTable, "a0" },
    { "a", ParamWhen::Always, "" },
    { "a1", ParamWhen::Always, "" },
    { "a2", ParamWhen::Always, "" },
    { "az", ParamWhen::Always, "" },
    { "a'", ParamWhen::Always, "" },
    { "S", ParamWhen::Always, "" },
    { "S1", ParamWhen::Always, "" },
    { "S2", ParamWhen::Always, "" },
    { "S'", ParamWhen::ThreeLayers, "S1'" },
    { "S'", ParamWhen::Always, "" },
    { "S''", ParamWhen::Always, "S2'" },
    { "Ss", ParamWhen::Always, "" },
    { "Ss'", ParamWhen::Always, "" },
    { "Sy", ParamWhen::Always, "" },
    { "B", ParamWhen::Always, "" },
    { "B1", ParamWhen::Always, "" },
    { "B2", ParamWhen::Always, "" },
    { "k", ParamWhen::Always, "" },
    { "kr", ParamWhen::Always, "" },
    { "kz", ParamWhen::Always, "" },
    { "k'", ParamWhen::Always, "" },
    { "dL", ParamWhen::Always, "" },
    { "rc", ParamWhen::Always, "" },
    { "Teta", ParamWhen::Slope, "tetaS" },
    { "Teta", ParamWhen::Always, "teta" },
    { "Alfa", ParamWhen::Always, "alfa" },
    { "(T1+T2)/2", ParamWhen::Always, "T0" },
    { "T1+T2", ParamWhen::Always, "T12" },
    { "mp", ParamWhen::Always, "" },
    { "k(fr)", ParamWhen::Always, "kf" },
    { "k(bl)", ParamWhen::Always, "kb" },
    { "Ss(fr)", ParamWhen::Always, "Ssf" },
    { "Ss(bl)", ParamWhen::Always, "Ssb" },
    { "m(bl)", ParamWhen::Always, "mb" },
    { "k(skin)", ParamWhen::Always, "kskin" },
    { "S(skin)", ParamWhen::Always, "Sskin" },
    { "m(skin)", ParamWhen::Always, "mskin" },
    { "k(fr_skin)", ParamWhen::Always, "kfskin" },
    { "m(fr_skin)", ParamWhen::Always, "mfskin" },
    { "Lf", ParamWhen::Variants34, "Lf" },
    { "Lf", ParamWhen::Variants56, "Lf2" },
    { "zf", ParamWhen::Always, "" },
    { "mf", ParamWhen::Always, "" },
    { "R", ParamWhen::Always, "" },
    { "b", ParamWhen::Always, "b-riv" },
};

} // namespace

void ReportReferenceList(const Session& session, ReferenceList& list)
{
    list[0] = GeneralReference;
    size_t next = 1;
    const MethodClass method = ClassOf(session.Analysis.MethodName);
    const AnalysisSelection& a = session.Analysis;
    for (const ReferenceRow& row : References) {
        if (row.Method != method || !InList(row.Keys, a.SchemeKey)
            || !HasVariant(row.Variants, a.SchemeVariant) || !Holds(row.Condition, session))
            continue;
        for (uint8_t number : row.Numbers) {
            if (number == 0 || next >= list.size())
                break;
            list[next++] = number;
        }
    }
}

void ReportParamDocName(const Session& session, std::string_view symbol, std::string& name)
{
    for (const ParamRow& row : ParamDocs) {
        if (row.Symbol == symbol && Holds(row.Condition, session.Analysis)) {
            name = row.Name.empty() ? row.Symbol : row.Name;
            return;
        }
    }
}

} // namespace quelmora::report
