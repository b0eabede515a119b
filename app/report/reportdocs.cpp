/*
 * Composes the file names of the texts that describe the analysis method. ReportMethodDocNames
 * reduces the session to Facts and then takes one of two ways. A graphical method gets two names,
 * built from a number pair and a prefix. Any other method gets only the second name, whose code
 * comes from FittingCode or, when that gives none, from ReportMethodDocNumber. The answers stand
 * in constant tables read from the top, where the first fitting row wins, so the order of rows
 * matters as much as their contents.
 */
#include "reportdocs.h"

#include "core/solutions/plotkind.h"
#include "reportkeys.h"
#include "reportphrases.h"

#include <climits>
#include <cstdint>
#include <string_view>

namespace quelmora::report {

namespace {

using K = PlotKind;

// --- the facts of the analysis the tables test ---

struct Facts
{
    // Key and Position are views of text held elsewhere, so Facts is meant for use within one call
    // while the session is unchanged.
    std::string_view Key;
    int Variant;
    std::string_view Position;
    PlotKind Plot;
    int Treatment;
    bool Single; // WellCountKind "Single"
    bool Multi; // WellCountKind "Multi"
    // Const and Var are two separate comparisons with the rate kind. For any other text both are
    // false, and rows that ask for either one do not hold.
    bool Const;
    bool Var;
    bool Group;
    bool Delay;
};

// The values are matched to the fields of Facts by position. Several neighbours are bool, so a
// changed order on one side alone would still compile and mix up the facts.
Facts FactsOf(const Session& s)
{
    const TestData& t = s.Test;
    return { s.Analysis.SchemeKey, s.Analysis.SchemeVariant, s.Analysis.BoundaryPosition,
        KindOf(s.Analysis.PlotName).Kind, t.Treatment, t.WellCountKind == "Single",
        t.WellCountKind == "Multi", t.RateKind == "Const", t.RateKind == "Var", IsGroupPumping(t),
        t.RateDelay };
}

// Treatment 4 counts as pumping even when the plot shows a recovery. Tables that tell the two
// apart therefore try step recovery before the general pumping cases.
bool IsPumping(const Facts& f) { return f.Treatment == 0 || f.Treatment == 3 || f.Treatment == 4; }

// Recovery after a variable-rate test drawn against the time since the last rate change.
bool IsStepRecovery(const Facts& f)
{
    return f.Var && f.Treatment == 4 && f.Plot == K::S_LgTMinusT0;
}

// --- graphical methods: the numbers N and G of the two names ---

enum class Treat : uint8_t { Every, Pumping, Recovery1, Recovery2, NotRecovery1, OnlyMixed };

// Every accepts any number at all, while NotRecovery1 names its four, so an unknown treatment such
// as 5 passes the first and fails the second.
bool Holds(Treat t, int treatment)
{
    switch (t) {
    case Treat::Every:
        return true;
    case Treat::Pumping:
        return treatment == 0 || treatment == 3 || treatment == 4;
    case Treat::Recovery1:
        return treatment == 1;
    case Treat::Recovery2:
        return treatment == 2;
    case Treat::NotRecovery1:
        return treatment == 0 || treatment == 2 || treatment == 3 || treatment == 4;
    case Treat::OnlyMixed:
        return treatment == 4;
    }
    // Reached only by a value outside the enum. Without a default label the compiler can warn when
    // a new enumerator has no case.
    return false;
}

enum class Cond : uint8_t {
    Any,
    ConstSingle,
    Group,
    NotGroup,
    VarSingle,
    VarMulti,
    GroupNoDelay,
    GroupDelay,
};

// The conditions do not exclude one another here: Group is decided by IsGroupPumping, Var and
// Multi by the session's texts. Should Group and VarMulti both hold for "Theis" on SQ_LgTRate
// while pumping, the Group row stands first and gives 102/6, not 101/1.
bool Holds(Cond c, const Facts& f)
{
    switch (c) {
    case Cond::Any:
        return true;
    case Cond::ConstSingle:
        return f.Const && f.Single;
    case Cond::Group:
        return f.Group;
    case Cond::NotGroup:
        return !f.Group;
    case Cond::VarSingle:
        return f.Var && f.Single;
    case Cond::VarMulti:
        return f.Var && f.Multi;
    case Cond::GroupNoDelay:
        return f.Group && !f.Delay;
    case Cond::GroupDelay:
        return f.Group && f.Delay;
    }
    return false;
}

enum class Pos : uint8_t { Any, TB };

bool Holds(Pos p, std::string_view position)
{
    // For TB the right side comes down to position == "TB". A third enumerator would pass here for
    // every position except "TB", so adding one means changing this line.
    return p == Pos::Any || (p == Pos::TB) == (position == "TB");
}

// What GraphicalNumbers does with the numbers of a row once the row has been chosen; the rule
// plays no part in the choice.
enum class Rule : uint8_t {
    Fixed,
    // Strips with a variant other than 0: N 101 becomes 102 and G is multiplied by 10.
    StripVariant,
    // N and G follow the variant: (variant + 1) and (variant + 2).
    ByVariant,
};

// One line of the table: the tests first, then the numbers. Keys may list several scheme keys
// parted by "|". The last three fields have defaults, so a row that needs a position or a variant
// set must also spell out the fields before it, as the "Line-II" rows do with Rule::Fixed.
struct NumberRow
{
    std::string_view Keys;
    PlotKind Plot;
    Treat Treatment;
    Cond Conditions;
    uint8_t N;
    uint8_t G;
    Rule How = Rule::Fixed;
    Pos Position = Pos::Any;
    VariantSet Variants = AnyVariant;
};

// Short names that keep a table row on one line.
constexpr Treat P = Treat::Pumping;
constexpr Treat R1 = Treat::Recovery1;
constexpr Treat R2 = Treat::Recovery2;
constexpr Treat E = Treat::Every;

constexpr std::string_view StripKeys = "Theis-I-I|Theis-I-II";
// The pieces are joined without anything between them, so each piece but the last must end in "|".
// Otherwise the last key of one line and the first key of the next would merge into a key that no
// scheme has.
constexpr std::string_view WedgeAndUKeys = "Theis-I^I|Theis-I^II|Theis-II^II|Theis-I-I-I|"
                                           "Theis-I-I-II|Theis-II-II-I|Theis-II-II-II|"
                                           "Theis-I-II-I|Theis-I-II-II";

// The first row that holds gives N/G; no row gives 0/0.
constexpr NumberRow Numbers[] = {
    // "Theis" while pumping, by test conditions.
    { "Theis", K::S_LgT, P, Cond::ConstSingle, 101, 1 },
    { "Theis", K::S_LgT, P, Cond::Group, 101, 1 },
    { "Theis", K::S_LgR, P, Cond::ConstSingle, 101, 2 },
    { "Theis", K::S_LgTr2, P, Cond::ConstSingle, 101, 3 },
    { "Theis", K::LgS_LgT, P, Cond::ConstSingle, 1, 4 },
    { "Theis", K::LgS_LgT, P, Cond::Group, 1, 2 },
    { "Theis", K::LgS_LgTr2, P, Cond::ConstSingle, 1, 5 },
    { "Theis", K::LgS_LgR, P, Cond::ConstSingle, 1, 6 },
    { "Theis", K::S1MinusS2_LgT, P, Cond::ConstSingle, 101, 7 },
    { "Theis", K::S1MinusS2_LgT, P, Cond::Group, 101, 5 },
    { "Theis", K::S_LgRImage, P, Cond::Group, 1, 3 },
    { "Theis", K::S_LgTre2, P, Cond::Group, 101, 4 },
    { "Theis", K::SQ_LgTRate, P, Cond::Group, 102, 6 },
    { "Theis", K::SQ_LgTRate, P, Cond::VarSingle, 101, 1 },
    { "Theis", K::SQ_LgTRate, P, Cond::VarMulti, 101, 1 },
    { "Theis", K::SQ_LgRe, P, Cond::Group, 102, 7 },
    { "Theis", K::SQ_LgRe, P, Cond::VarMulti, 101, 2 },
    { "Theis", K::SQ_LgTRatere2, P, Cond::Group, 102, 6 },
    { "Theis", K::SQ_LgTRatere2, P, Cond::VarMulti, 101, 3 },
    { "Theis", K::SQ_LgR, P, Cond::VarSingle, 101, 2 },
    { "Theis", K::SQ_LgTRater2, P, Cond::VarSingle, 101, 3 },
    { "Theis", K::S_LgTMinusT0, Treat::OnlyMixed, Cond::VarSingle, 101, 1 },
    { "Theis", K::S_LgTMinusT0, Treat::OnlyMixed, Cond::VarMulti, 101, 1 },
    // "Theis" in recovery.
    { "Theis", K::S_LgTRecovery, R1, Cond::NotGroup, 101, 1 },
    { "Theis", K::S_LgTRecovery, R1, Cond::GroupNoDelay, 101, 1 },
    { "Theis", K::S_LgTRecovery, R1, Cond::GroupDelay, 102, 3 },
    { "Theis", K::S1MinusS2_LgT, R1, Cond::NotGroup, 101, 2 },
    { "Theis", K::S1MinusS2_LgT, R1, Cond::GroupNoDelay, 1, 2 },
    { "Theis", K::S1MinusS2_LgT, R1, Cond::GroupDelay, 2, 2 },
    { "Theis", K::S0MinusS_LgTe, R1, Cond::NotGroup, 101, 3 },
    { "Theis", K::S_LgR, R2, Cond::NotGroup, 101, 1 },
    { "Theis", K::S_LgTRecovery, R2, Cond::NotGroup, 101, 2 },
    { "Theis", K::S_LgTRecovery, R2, Cond::GroupNoDelay, 101, 1 },
    { "Theis", K::S_LgTRecovery, R2, Cond::GroupDelay, 102, 5 },
    { "Theis", K::S_LgTer2, R2, Cond::NotGroup, 101, 3 },
    { "Theis", K::S1MinusS2_LgT, R2, Cond::NotGroup, 101, 4 },
    { "Theis", K::S1MinusS2_LgT, R2, Cond::GroupNoDelay, 101, 4 },
    { "Theis", K::S1MinusS2_LgT, R2, Cond::GroupDelay, 102, 4 },
    { "Theis", K::S_LgRImage, R2, Cond::GroupNoDelay, 101, 2 },
    { "Theis", K::S_LgRImage, R2, Cond::GroupDelay, 102, 6 },
    { "Theis", K::S_LgTere2, R2, Cond::GroupNoDelay, 101, 3 },
    { "Theis", K::S_LgTere2, R2, Cond::GroupDelay, 102, 7 },
    // One boundary.
    { "Theis-I", K::S_LgT, P, Cond::Any, 101, 1 },
    { "Theis-I", K::S_LgT, R1, Cond::Any, 1, 1 },
    { "Theis-I", K::S_LgT, R2, Cond::Any, 101, 1 },
    { "Theis-I", K::LgS_LgT, P, Cond::Any, 1, 2 },
    { "Theis-I", K::LgS_LgTr2, P, Cond::NotGroup, 1, 3 },
    { "Theis-I", K::S_LgRImage, P, Cond::NotGroup, 101, 4 },
    { "Theis-I", K::S_LgRImage, P, Cond::Group, 101, 3 },
    { "Theis-I", K::S_LgRImage, R1, Cond::Any, 1, 2 },
    { "Theis-I", K::S_LgRImage, R2, Cond::Any, 101, 2 },
    { "Theis-I", K::S1MinusS2_LgT, P, Cond::NotGroup, 101, 5 },
    { "Theis-I", K::S1MinusS2_LgT, P, Cond::Group, 101, 4 },
    { "Theis-I", K::S1MinusS2_LgT, R1, Cond::Any, 1, 3 },
    { "Theis-I", K::S1MinusS2_LgT, R2, Cond::Any, 101, 3 },
    { "Theis-II", K::S_LgT, P, Cond::Any, 101, 1 },
    { "Theis-II", K::S_LgTRecovery, R1, Cond::Any, 1, 1 },
    { "Theis-II", K::S_LgTRecovery, R2, Cond::Any, 101, 1 },
    { "Theis-II", K::LgS_LgT, P, Cond::Any, 1, 2 },
    { "Theis-II", K::LgS_LgTr2, P, Cond::NotGroup, 1, 3 },
    { "Theis-II", K::S_LgRImage, P, Cond::NotGroup, 101, 4 },
    { "Theis-II", K::S_LgRImage, P, Cond::Group, 1, 3 },
    { "Theis-II", K::S_LgRImage, R2, Cond::Any, 101, 2 },
    { "Theis-II", K::S_LgTrImage, P, Cond::NotGroup, 101, 5 },
    { "Theis-II", K::S_LgTrImage, P, Cond::Group, 101, 4 },
    { "Theis-II", K::S1MinusS2_LgT, P, Cond::NotGroup, 101, 6 },
    { "Theis-II", K::S1MinusS2_LgT, P, Cond::Group, 101, 5 },
    { "Theis-II", K::S1MinusS2_LgT, R1, Cond::Any, 1, 2 },
    { "Theis-II", K::S1MinusS2_LgT, R2, Cond::Any, 101, 4 },
    { "Theis-II", K::S_LgTeImage, R2, Cond::Any, 101, 3 },
    // Strips with a constant-head boundary.
    { StripKeys, K::S_LgT, P, Cond::Any, 101, 1, Rule::StripVariant },
    { StripKeys, K::S_LgT, R1, Cond::Any, 1, 2, Rule::StripVariant },
    { StripKeys, K::S_LgT, R2, Cond::Any, 101, 1, Rule::StripVariant },
    { StripKeys, K::S_LgTRecovery, R1, Cond::Any, 101, 1 },
    { StripKeys, K::LgS_LgT, P, Cond::Any, 1, 2 },
    { StripKeys, K::LgS_LgTr2, P, Cond::NotGroup, 1, 3 },
    { StripKeys, K::S_LgRImage, P, Cond::NotGroup, 101, 4, Rule::StripVariant },
    { StripKeys, K::S_LgRImage, P, Cond::Group, 101, 3, Rule::StripVariant },
    { StripKeys, K::S_LgRImage, R2, Cond::Any, 101, 2, Rule::StripVariant },
    { StripKeys, K::S1MinusS2_LgT, P, Cond::NotGroup, 101, 5, Rule::StripVariant },
    { StripKeys, K::S1MinusS2_LgT, P, Cond::Group, 101, 4, Rule::StripVariant },
    { StripKeys, K::S1MinusS2_LgT, R1, Cond::Any, 1, 3, Rule::StripVariant },
    { StripKeys, K::S1MinusS2_LgT, R2, Cond::Any, 101, 3, Rule::StripVariant },
    { "Theis-II-II", K::LgS_LgT, Treat::NotRecovery1, Cond::Any, 1, 1 },
    { "Theis-II-II", K::LgS_LgTr2, Treat::NotRecovery1, Cond::NotGroup, 1, 2 },
    { "Theis-II-II", K::S1MinusS2_LgT, Treat::NotRecovery1, Cond::NotGroup, 1, 3 },
    { "Theis-II-II", K::S1MinusS2_LgT, Treat::NotRecovery1, Cond::Group, 1, 2 },
    { "Theis-II-II", K::S1MinusS2_LgT, R1, Cond::Any, 1, 1 },
    // Schemes whose numbers depend on the plot alone.
    { WedgeAndUKeys, K::S_LgT, E, Cond::Any, 101, 1 },
    { WedgeAndUKeys, K::LgS_LgT, E, Cond::Any, 1, 2 },
    { WedgeAndUKeys, K::LgS_LgTr2, E, Cond::Any, 1, 3 },
    { WedgeAndUKeys, K::S1MinusS2_LgT, E, Cond::Any, 101, 4 },
    { "Point", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Point", K::LgS_LgT, E, Cond::Any, 1, 2 },
    { "Point", K::S_InvSqrtT, E, Cond::Any, 102, 3 },
    { "Point", K::S_InvD, E, Cond::NotGroup, 102, 4 },
    { "Point", K::DS_DOverSqrtT, E, Cond::NotGroup, 102, 5 },
    { "Point", K::LgDS_LgTd2, E, Cond::NotGroup, 1, 6 },
    { "Point", K::S1MinusS2_LgT, E, Cond::NotGroup, 101, 7 },
    { "Point", K::S1MinusS2_LgT, E, Cond::Group, 101, 4 },
    { "Point-I|Point-I-I|Point-I-II", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Point-I|Point-I-I|Point-I-II", K::LgS_LgT, E, Cond::Any, 1, 2 },
    { "Point-I|Point-I-I|Point-I-II", K::LgDS_LgTd2, E, Cond::Any, 1, 3 },
    { "Point-I|Point-I-I|Point-I-II", K::S1MinusS2_LgT, E, Cond::Any, 101, 4 },
    { "Point-II", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Point-II", K::LgS_LgT, E, Cond::Any, 1, 2 },
    { "Point-II", K::S_InvSqrtT, E, Cond::Any, 102, 3 },
    { "Point-II", K::LgDS_LgTd2, E, Cond::Any, 1, 4 },
    { "Point-II", K::S1MinusS2_LgT, E, Cond::Any, 101, 5 },
    { "Point-II-II", K::LgS_LgT, E, Cond::Any, 1, 1 },
    { "Point-II-II", K::LgDS_LgTd2, E, Cond::Any, 1, 2 },
    { "Point-II-II", K::S1MinusS2_LgT, E, Cond::Any, 1, 3 },
    { "Line", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Line", K::LgS_LgT, E, Cond::Any, 1, 2, Rule::ByVariant },
    { "Line", K::S1MinusS2_LgT, E, Cond::Any, 101, 5 },
    { "Line-II", K::S_LgT, E, Cond::Any, 102, 1, Rule::Fixed, Pos::TB },
    { "Line-II", K::LgS_LgT, E, Cond::Any, 10, 20, Rule::Fixed, Pos::TB },
    { "Line-II", K::S1MinusS2_LgT, E, Cond::Any, 102, 3, Rule::Fixed, Pos::TB },
    { "Line-I|Line-II", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Line-I|Line-II", K::LgS_LgT, E, Cond::Any, 1, 2 },
    { "Line-I|Line-II", K::S1MinusS2_LgT, E, Cond::Any, 101, 3 },
    { "Line-I-I|Line-I-II", K::LgS_LgT, E, Cond::Any, 1, 1 },
    { "Line-II-II", K::LgS_LgT, E, Cond::Any, 1, 1, Rule::Fixed, Pos::TB },
    { "Leaky", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Leaky", K::LgS_LgT, E, Cond::Any, 1, 2 },
    { "Leaky", K::LgS_LgTr2, E, Cond::Any, 1, 3 },
    { "Leaky", K::LgS_LgR, E, Cond::Any, 101, 4 },
    { "Leaky", K::S1MinusS2_LgT, E, Cond::Any, 101, 5 },
    { "Leaky-I|Leaky-II|River", K::S_LgT, E, Cond::Any, 101, 1 },
    { "Leaky-I-I|Leaky-II-II|Leaky-I-II", K::S_LgT, E, Cond::Any, 101, 1, Rule::Fixed, Pos::Any,
        Variants({ 0 }) },
    { "Leaky-I-I|Leaky-II-II|Leaky-I-II", K::S_LgT, E, Cond::Any, 102, 1 },
    { "LeakyUnconst", K::S_LgT, E, Cond::Any, 101, 1, Rule::Fixed, Pos::Any, Variants({ 0, 2 }) },
    { "LeakyUnconst", K::S_LgT, E, Cond::Any, 102, 1 },
    { "HeteroLine", K::S_LgT, E, Cond::Any, 101, 1, Rule::Fixed, Pos::Any, Variants({ 0, 2 }) },
    { "HeteroLine", K::S_LgT, E, Cond::Any, 102, 2 },
    { "HeteroLine", K::S_LgR, E, Cond::Any, 102, 3 },
    { "HeteroLine", K::S_LgTr2, E, Cond::Any, 102, 4 },
    // The water-table aquifer, by treatment.
    { "Unconf", K::Sc_LgT, P, Cond::Any, 101, 1 },
    { "Unconf", K::Sc_LgR, P, Cond::Any, 101, 2 },
    { "Unconf", K::Sc_LgTr2, P, Cond::Any, 101, 3 },
    { "Unconf", K::LgSc_LgT, P, Cond::Any, 1, 4 },
    { "Unconf", K::LgSc_LgTr2, P, Cond::Any, 1, 5 },
    { "Unconf", K::Sc1MinusSc2_LgT, P, Cond::Any, 101, 6 },
    { "Unconf", K::Sc_LgTRecovery, R1, Cond::Any, 101, 1 },
    { "Unconf", K::Sc_LgTRecovery, R2, Cond::Any, 101, 1 },
    { "Unconf", K::Sc_LgTer2, R2, Cond::Any, 101, 2 },
};

// The fields are wider than the uint8_t of the table, which leaves room for the multiplication by
// 10. The zeros are also the answer when no row holds, and they go into the file names as they
// are.
struct NumberPair
{
    unsigned N = 0;
    unsigned G = 0;
};

// All six tests of a row must hold. For "Theis" with treatment 0, constant rate, one well and the
// plot S_LgT, the very first row gives 101/1.
NumberPair GraphicalNumbers(const Facts& f)
{
    // Narrow rows have to stand ahead of broad ones. "Line-II" at position "TB" on S_LgT gets
    // 102/1 from its own row; placed after "Line-I|Line-II", which asks for no position, that row
    // would never be reached.
    for (const NumberRow& row : Numbers) {
        if (!InList(row.Keys, f.Key) || row.Plot != f.Plot || !Holds(row.Treatment, f.Treatment)
            || !Holds(row.Conditions, f) || !Holds(row.Position, f.Position)
            || !HasVariant(row.Variants, f.Variant))
            continue;
        NumberPair pair { row.N, row.G };
        // "Theis-I-I" with variant 2, pumping without a group, on S_LgRImage finds 101/4 and turns
        // it into 102/40; variant 0 keeps 101/4. An N of 1 stays 1: in recovery 1 on S_LgT the
        // pair 1/2 becomes 1/20.
        if (row.How == Rule::StripVariant && f.Variant != 0) {
            if (pair.N == 101)
                pair.N = 102;
            pair.G *= 10;
        } else if (row.How == Rule::ByVariant) {
            // "Line" on LgS_LgT gets 1/2 for variant 0, the same as its row, and 3/4 for variant
            // 2. The casts let the braces take an int without a narrowing error, and they hold the
            // value up to variant 253.
            pair = { static_cast<uint8_t>(f.Variant + 1), static_cast<uint8_t>(f.Variant + 2) };
        }
        return pair;
    }
    return {};
}

// --- graphical methods: the prefix of the two names ---

enum class PrefixCond : uint8_t {
    Group,
    NotGroup,
    // A special case of StepRecovery. Its row must come first in the table, or a single well would
    // get the prefix "dQnWR".
    StepRecoverySingle,
    StepRecovery,
    VarSingle,
    VarMulti
};

// A step recovery also has a variable rate, so its rows stand before those for VarSingle and
// VarMulti; the other way round they could not be reached for one or several wells.
struct PrefixRow
{
    Treat Treatment;
    PrefixCond Conditions;
    std::string_view Prefix;
};

// First row that holds; none gives the empty prefix (constant rate, one well).
constexpr PrefixRow Prefixes[] = {
    { R1, PrefixCond::Group, "NwRs" },
    { R1, PrefixCond::NotGroup, "Rs" },
    { R2, PrefixCond::Group, "NwRf" },
    { R2, PrefixCond::NotGroup, "Rf" },
    { P, PrefixCond::StepRecoverySingle, "dQR" },
    { P, PrefixCond::StepRecovery, "dQnWR" },
    { P, PrefixCond::Group, "nW" },
    { P, PrefixCond::VarSingle, "dQ" },
    { P, PrefixCond::VarMulti, "dQnW" },
};

bool Holds(PrefixCond c, const Facts& f)
{
    switch (c) {
    case PrefixCond::Group:
        return f.Group;
    case PrefixCond::NotGroup:
        return !f.Group;
    case PrefixCond::StepRecoverySingle:
        return IsStepRecovery(f) && f.Single;
    case PrefixCond::StepRecovery:
        return IsStepRecovery(f);
    case PrefixCond::VarSingle:
        return f.Var && f.Single;
    case PrefixCond::VarMulti:
        return f.Var && f.Multi;
    }
    return false;
}

// With a variable rate, one well, treatment 4 and no group, the plot S_LgTMinusT0 gives "dQR" and
// any other plot "dQ". The prefix depends on treatment, rate, wells and plot, not on the scheme
// key.
std::string_view GraphicalPrefix(const Facts& f)
{
    for (const PrefixRow& row : Prefixes) {
        if (Holds(row.Treatment, f.Treatment) && Holds(row.Conditions, f))
            return row.Prefix;
    }
    return {};
}

// --- other methods: the code of the second name ---

// The cases are tried in order; the first whose guard holds is the only one whose rows are
// tried, and when none of its rows holds the code stays empty.
enum class Guard : uint8_t {
    RecoveryAlone, // treatment 1 or 2, not group pumping
    RecoveryGroup, // treatment 1 or 2, group pumping
    StepRecovery, // pumping treatments, variable rate, treatment 4 on K::S_LgTMinusT0
    MixedSingle, // one well, treatment 4, constant rate, another plot
    GroupPumping,
    VarSingle,
    VarMulti,
};

// The two recovery guards share out treatments 1 and 2 between them, and the rest ask for
// IsPumping. A treatment outside 0 to 4 therefore meets no guard.
bool Holds(Guard g, const Facts& f)
{
    const bool recovery = f.Treatment == 1 || f.Treatment == 2;
    switch (g) {
    case Guard::RecoveryAlone:
        return recovery && !f.Group;
    case Guard::RecoveryGroup:
        return recovery && f.Group;
    case Guard::StepRecovery:
        return IsPumping(f) && IsStepRecovery(f);
    case Guard::MixedSingle:
        // At a constant rate, treatment 4 on S_LgTMinusT0 is neither this case nor a step
        // recovery. Unless the wells are a group it meets no guard at all, and its code stays
        // empty.
        return IsPumping(f) && f.Single && f.Treatment == 4 && f.Const && f.Plot != K::S_LgTMinusT0;
    case Guard::GroupPumping:
        return IsPumping(f) && f.Group;
    case Guard::VarSingle:
        return IsPumping(f) && f.Var && f.Single;
    case Guard::VarMulti:
        return IsPumping(f) && f.Var && f.Multi;
    }
    return false;
}

// The order in which FittingCode tries the cases. StepRecovery stands ahead of GroupPumping,
// VarSingle and VarMulti because their conditions can hold at the same time.
constexpr Guard Guards[] = { Guard::RecoveryAlone, Guard::RecoveryGroup, Guard::StepRecovery,
    Guard::MixedSingle, Guard::GroupPumping, Guard::VarSingle, Guard::VarMulti };

// Which schemes a code applies to. A scheme outside the test gets no code here and is named by
// number instead.
enum class SchemeTest : uint8_t {
    Theis0, // "Theis" itself, variant 0
    TheisDelayed, // "Theis" itself with delayed starts, any variant
    TheisLike0OrUnconf10, // a key beginning with "Theis" at variant 0, or "Unconf" 10; no wedge or
                          // U
    TheisLike0OrPoint, // a key beginning with "Theis" at variant 0, or "Point"; no wedge or U
};

bool Holds(SchemeTest t, const Facts& f)
{
    // The prefix test takes in keys with boundaries, such as "Theis-I" and "Theis-II-II". Wedge
    // and U keys may begin the same way, which is why the last two cases take them out again
    // through `bounded`.
    const bool theisLike0 = f.Key.starts_with("Theis") && f.Variant == 0;
    const bool bounded = IsWedgeKey(f.Key) || IsUShapedKey(f.Key);
    switch (t) {
    case SchemeTest::Theis0:
        return f.Key == "Theis" && f.Variant == 0;
    case SchemeTest::TheisDelayed:
        return f.Key == "Theis" && f.Delay;
    case SchemeTest::TheisLike0OrUnconf10:
        // The inner brackets matter: without them "not bounded" would bind to the "Unconf" part
        // alone, and wedges at variant 0 would pass.
        return (theisLike0 || (f.Key == "Unconf" && f.Variant == 10)) && !bounded;
    case SchemeTest::TheisLike0OrPoint:
        return (theisLike0 || f.Key == "Point") && !bounded;
    }
    return false;
}

enum class Tri : uint8_t { Any, No, Yes };

// Any accepts both values; otherwise Yes wants true and No wants false.
bool Holds(Tri t, bool value) { return t == Tri::Any || (t == Tri::Yes) == value; }

// A row is read only under its own Case, so it need not repeat what the guard has settled. That is
// why the pumping rows leave the treatment at -1.
struct CodeRow
{
    Guard Case;
    int Treatment; // -1 any
    Tri Delay;
    Tri Single;
    SchemeTest Scheme;
    std::string_view Code;
};

// "nW2" stands before "nW1" because "Theis" at variant 0 with delayed starts meets both scheme
// tests. In the other order the delay would go unnoticed at that variant.
constexpr CodeRow Codes[] = {
    { Guard::RecoveryAlone, 1, Tri::Any, Tri::Any, SchemeTest::TheisLike0OrUnconf10, "Rs1" },
    { Guard::RecoveryAlone, 2, Tri::Any, Tri::Any, SchemeTest::TheisLike0OrUnconf10, "Rf1" },
    { Guard::RecoveryGroup, 1, Tri::No, Tri::Any, SchemeTest::Theis0, "nWRs1" },
    { Guard::RecoveryGroup, 1, Tri::Yes, Tri::Any, SchemeTest::Theis0, "nWRs2" },
    { Guard::RecoveryGroup, 2, Tri::No, Tri::Any, SchemeTest::Theis0, "nWRf1" },
    { Guard::RecoveryGroup, 2, Tri::Yes, Tri::Any, SchemeTest::Theis0, "nWRf2" },
    { Guard::StepRecovery, -1, Tri::Any, Tri::Yes, SchemeTest::Theis0, "dQR1" },
    { Guard::StepRecovery, -1, Tri::Any, Tri::No, SchemeTest::Theis0, "dQnWR1" },
    { Guard::MixedSingle, -1, Tri::Any, Tri::Any, SchemeTest::Theis0, "PR1" },
    { Guard::GroupPumping, -1, Tri::Any, Tri::Any, SchemeTest::TheisDelayed, "nW2" },
    { Guard::GroupPumping, -1, Tri::Any, Tri::Any, SchemeTest::TheisLike0OrPoint, "nW1" },
    { Guard::VarSingle, -1, Tri::Any, Tri::Any, SchemeTest::Theis0, "dQ1" },
    { Guard::VarMulti, -1, Tri::Any, Tri::Any, SchemeTest::Theis0, "dQnW1" },
};

// "Theis" at variant 0 with treatment 2, group pumping and delayed starts meets RecoveryGroup. The
// row that wants no delay fails, and the next one for treatment 2 gives "nWRf2".
std::string_view FittingCode(const Facts& f)
{
    for (Guard g : Guards) {
        if (!Holds(g, f))
            continue;
        for (const CodeRow& row : Codes) {
            if (row.Case == g && (row.Treatment < 0 || row.Treatment == f.Treatment)
                && Holds(row.Delay, f.Delay) && Holds(row.Single, f.Single) && Holds(row.Scheme, f))
                return row.Code;
        }
        // Later guards are not tried once one has held. "Theis-I" at variant 1 in recovery without
        // a group stops here with an empty code, and ReportMethodDocNumber then makes it "2", for
        // the name "Theis-I-2.doc".
        return {};
    }
    return {};
}

// --- the number that stands for a code ---

struct NumberCodeRow
{
    std::string_view Key;
    std::string_view Position; // empty: any
    int FromVariant;
    int ToVariant;
    std::string_view Code; // observation point in the aquifer (zone 0)
    std::string_view CodeOutside; // elsewhere (an aquitard, a block)
};

// "Leaky-I-II" at variant 1 gets "1" where the usual numbering would give "2", so it shares its
// text with variant 0. "Fracture" likewise has one text for variants 0 and 1, while variant 2 is
// not listed and becomes "3".
constexpr NumberCodeRow NumberCodes[] = {
    { "Line-II", "TB", INT_MIN, INT_MAX, "10", "10" },
    { "Line-II-II", "LR", INT_MIN, INT_MAX, "0", "0" },
    { "Leaky-I-II", "", 1, 1, "1", "1" },
    { "Multilayers2", "", 3, INT_MAX, "2", "20" },
    { "Multilayers2", "", INT_MIN, 2, "1", "10" },
    { "Fracture", "", 0, 1, "1", "2" },
};

} // namespace

// `code` is both input and output: a code that is already there is left alone, so the caller can
// pass on whatever FittingCode gave.
void ReportMethodDocNumber(const Session& session, std::string& code)
{
    if (!code.empty())
        return;
    const AnalysisSelection& a = session.Analysis;
    for (const NumberCodeRow& row : NumberCodes) {
        if (row.Key != a.SchemeKey || (!row.Position.empty() && row.Position != a.BoundaryPosition)
            || a.SchemeVariant < row.FromVariant || a.SchemeVariant > row.ToVariant)
            continue;
        // A zone other than 0 takes the second code. "Multilayers2" at variant 4 gets "2" in zone
        // 0 and "20" elsewhere. Rows whose two codes are equal do not depend on the zone.
        code = session.Flags.ObservationZone != 0 ? row.CodeOutside : row.Code;
        return;
    }
    // Variants count from 0 and the numbers in the file names from 1.
    code = std::to_string(a.SchemeVariant + 1);
}

void ReportMethodDocNames(const Session& session, std::string& first, std::string& second)
{
    // Both are emptied first because a method that is not graphical sets only `second`; old text
    // left in `first` would pass for a document name.
    first.clear();
    second.clear();
    const Facts f = FactsOf(session);
    // A string of its own, since the names below are joined with +, which std::string_view does
    // not offer for this.
    const std::string key(f.Key);
    if (!IsGraphicalMethod(session.Analysis.MethodName)) {
        std::string code(FittingCode(f));
        ReportMethodDocNumber(session, code);
        second = key + "-" + code + ".doc";
        return;
    }
    NumberPair numbers;
    std::string prefix;
    // The slug test bypasses the tables: N stays 0, the prefix stays empty and G is the line
    // count. A count of 2 gives "Slug test-0.doc" and "Slug test-G2.doc".
    if (f.Key == "Slug test") {
        numbers.G = ReadSlugLineCount(session);
    } else {
        numbers = GraphicalNumbers(f);
        prefix = GraphicalPrefix(f);
    }
    // "Theis" in recovery 1 after group pumping with delayed starts, on S_LgTRecovery, has the
    // numbers 102/3 and the prefix "NwRs". The names are "Theis-NwRs102.doc" and
    // "Theis-NwRsG3.doc". Whether such files exist is not checked here.
    first = key + "-" + prefix + std::to_string(numbers.N) + ".doc";
    second = key + "-" + prefix + "G" + std::to_string(numbers.G) + ".doc";
}

} // namespace quelmora::report
