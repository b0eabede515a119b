/*
 * Builds a constant table with one row per plot kind and answers lookups into it by name or by
 * enum value. Each row packs its yes/no answers into one bit mask, which Row unpacks into the
 * fields of PlotKindInfo during compilation. Two row orders carry the lookups: rows stand in enum
 * order, so InfoOf can index directly, and the main plot's rows come first, so MainPlotKinds is a
 * plain prefix. Both orders are asserted at compile time. Nothing changes at run time, so the
 * references and spans handed out stay valid for the whole program.
 */
#include "plotkind.h"

#include <array>
#include <cstddef>

namespace quelmora {

namespace {

// The traits of one row, or-ed together.
enum Trait : uint32_t {
    // Each trait has a bit of its own. The enum is unscoped so that a row can join traits with |
    // and pass the result as a plain integer without a cast.
    UserPower = 1u << 0,
    Dimensionless = 1u << 1,
    Areal = 1u << 2,
    Distance = 1u << 3,
    Pair = 1u << 4,
    PerRate = 1u << 5,
    Equiv = 1u << 6,
    Corrected = 1u << 7,
    Ratio = 1u << 8,
    Recovery = 1u << 9,
    LogX = 1u << 10,
    LogY = 1u << 11,
    Pumping = 1u << 12,
    Main = 1u << 13,
};

// Being constexpr, it lets the table be a compile-time constant that the static_asserts below can
// read. The name is kept as a view, not copied, so it has to outlive the table, as a string
// literal does.
constexpr PlotKindInfo Row(
    std::string_view name, PlotKind kind, AbscissaRule rule, LogForm log, uint32_t traits)
{
    PlotKindInfo info;
    info.Name = name;
    info.Kind = kind;
    info.Rule = rule;
    info.Log = log;
    // For "s - lg(r)" the mask is Distance | LogX | Main = 8 + 1024 + 8192 = 9224, so
    // DistanceKind, LogX and MainPlot come out true and the other flags false.
    info.UserTimePower = (traits & UserPower) != 0;
    info.Dimensionless = (traits & Dimensionless) != 0;
    info.AModel = (traits & Areal) != 0;
    info.DistanceKind = (traits & Distance) != 0;
    info.PairKind = (traits & Pair) != 0;
    info.PerRate = (traits & PerRate) != 0;
    info.EquivDistance = (traits & Equiv) != 0;
    info.CorrectedDrawdown = (traits & Corrected) != 0;
    info.Ratio = (traits & Ratio) != 0;
    info.Recovery = (traits & Recovery) != 0;
    info.LogX = (traits & LogX) != 0;
    info.LogY = (traits & LogY) != 0;
    info.PumpingWells = (traits & Pumping) != 0;
    info.MainPlot = (traits & Main) != 0;
    return info;
}

using K = PlotKind;
using A = AbscissaRule;
using L = LogForm;

// LogX follows the names that end in lg(t) or lg(r), LogY those that begin with lg(s); the lg
// of the theoretical value those that begin with lg(s) or lg(s*).
constexpr std::array Table {
    Row("s - lg(t)", K::S_LgT, A::LogTime, L::None, LogX | Main),
    Row("lg(s) - lg(t)", K::LgS_LgT, A::LogTime, L::Value, LogX | LogY | Main),
    Row("s - t ^ n", K::S_TPowerN, A::TimePower, L::None, UserPower | Main),
    Row("s - 1 / t ^ 0.5", K::S_InvSqrtT, A::InverseRootTime, L::None, Main),
    Row("s - lg(t / r ^ 2)", K::S_LgTr2, A::LogTimeOverR2, L::None, Main),
    Row("lg(s) - lg(t / r ^ 2)", K::LgS_LgTr2, A::LogTimeOverR2, L::Value, LogY | Main),
    Row("s - lg(t / r' ^ 2)", K::S_LgTre2, A::None, L::None, Equiv | Main),
    Row("s - lg(t / r')", K::S_LgTrImage, A::None, L::None, Equiv | Main),
    Row("s - lg(t - t0)", K::S_LgTMinusT0, A::LogTimeSinceStop, L::None, Recovery | Main),
    Row("s - lg(t')", K::S_LgTRecovery, A::Recovery, L::None, Recovery | Main),
    Row("s - lg(t' / r ^ 2)", K::S_LgTer2, A::RecoveryOverR2, L::None, Recovery | Main),
    Row("s - lg(t' / r' ^ 2)", K::S_LgTere2, A::RecoveryOverEquivR2, L::None,
        Recovery | Equiv | Main),
    Row("s - lg(t' / r')", K::S_LgTeImage, A::None, L::None, Recovery | Equiv | Main),
    Row("(s0 - s) - lg(t'')", K::S0MinusS_LgTe, A::Recovery, L::None, Recovery | Main),
    Row("(s0 / s) - lg(t)", K::S0OverS_LgT, A::LogTime, L::None,
        Dimensionless | Ratio | LogX | Main),
    Row("(s / s0) - lg(t)", K::SOverS0_LgT, A::LogTime, L::None, Ratio | LogX | Main),
    Row("lg(s0 / s) - t", K::LgS0OverS_T, A::None, L::None, Ratio | Main),
    Row("s* - lg(t)", K::Sc_LgT, A::LogTime, L::None, Corrected | LogX | Main),
    Row("s* - lg(t / r ^ 2)", K::Sc_LgTr2, A::LogTimeOverR2, L::None, Corrected | Main),
    Row("s* - lg(r)", K::Sc_LgR, A::Distance, L::None, Corrected | Distance | LogX | Main),
    Row("s* - lg(t')", K::Sc_LgTRecovery, A::Recovery, L::None, Corrected | Recovery | Main),
    Row("s* - lg(t' / r ^ 2)", K::Sc_LgTer2, A::RecoveryOverR2, L::None,
        Corrected | Recovery | Main),
    Row("lg(s*) - lg(t)", K::LgSc_LgT, A::LogTime, L::Value, Corrected | LogX | Main),
    Row("lg(s*) - lg(t / r ^ 2)", K::LgSc_LgTr2, A::LogTimeOverR2, L::Value, Corrected | Main),
    Row("s - lg(r)", K::S_LgR, A::Distance, L::None, Distance | LogX | Main),
    Row("lg(s) - lg(r)", K::LgS_LgR, A::Distance, L::Value, Distance | LogX | LogY | Main),
    Row("s - lg(r')", K::S_LgRImage, A::None, L::None, Distance | Equiv | Main),
    Row("s - 1 / d", K::S_InvD, A::InverseDistance, L::None, Distance | Main),
    Row("s - well", K::S_Well, A::WellTime, L::None, Distance | Main),
    Row("ds - d / t ^ 0.5", K::DS_DOverSqrtT, A::InverseRootTimeOverD, L::None, Main),
    Row("lg(ds) - lg(t / d ^ 2)", K::LgDS_LgTd2, A::LogTimeOverD2, L::ValueTimesDistance, Main),
    // t' of the specific-drawdown kinds is the rate-weighted time of the rate steps.
    Row("(s / Q) - lg(t')", K::SQ_LgTRate, A::None, L::None, PerRate | Main),
    Row("(s / Q) - lg(t' / r ^ 2)", K::SQ_LgTRater2, A::None, L::None, PerRate | Main),
    Row("(s / Q) - lg(t' / r' ^ 2)", K::SQ_LgTRatere2, A::None, L::None, PerRate | Equiv | Main),
    Row("(s / Q) - lg(r)", K::SQ_LgR, A::None, L::None, PerRate | Distance | LogX | Main),
    Row("(s / Q) - lg(r')", K::SQ_LgRe, A::None, L::None, PerRate | Distance | Equiv | Main),
    Row("(s1 - s2) - lg(t)", K::S1MinusS2_LgT, A::LogTime, L::None, Pair | LogX | Main),
    Row("(s1 / s2) - lg(t)", K::S1OverS2_LgT, A::LogTime, L::None, Pair | Ratio | LogX | Main),
    Row("(s1* - s2*) - lg(t)", K::Sc1MinusSc2_LgT, A::LogTime, L::None,
        Pair | Corrected | LogX | Main),
    Row("(s1 / s2) - (f1 / f2)", K::S1OverS2_F1OverF2, A::TimePower, L::None,
        Dimensionless | Pair | Ratio | Main),
    Row("lg(s0 / s) - lg(f0 / f)", K::LgS0OverS_LgF0OverF, A::TimePower, L::None,
        Dimensionless | Pair | Ratio | Main),
    Row("Q - t", K::Q_T, A::None, L::None, Pumping | Main),
    // The main plot draws these as it draws an unknown name.
    Row("(s / Q) - lg(t)", K::SQ_LgT, A::None, L::None, PerRate | LogX),
    Row("(s / Q) - lg(t / r' ^ 2)", K::SQ_LgTre2, A::None, L::None, PerRate | Equiv),
    Row("H - t", K::H_T, A::None, L::None, 0),
    Row("H - lg(t)", K::H_LgT, A::None, L::None, LogX),
    Row("Q - lg(t)", K::Q_LgT, A::None, L::None, Pumping | LogX),
    Row("Ucode", K::Ucode, A::TimePower, L::None, 0),
    Row("AModel", K::AModel, A::TimePower, L::None, Areal),
};

// Kept outside the table so that neither PlotKinds nor MainPlotKinds lists it, while both lookups
// can still return a reference to it.
constexpr PlotKindInfo OtherKind = Row("", K::Other, A::None, L::None, 0);

// Length of the unbroken run of Main rows at the start of the table, 42 with the present rows: "Q
// - t" is the last one counted.
constexpr std::size_t MainCount()
{
    std::size_t n = 0;
    // The bound is tested first, so a table made up of Main rows alone would end the loop instead
    // of being read past its end.
    while (n < Table.size() && Table[n].MainPlot)
        ++n;
    return n;
}

// A Main row placed after the first row without that trait would be missed by MainCount and so by
// MainPlotKinds; this finds such a row.
constexpr bool MainKindsFirst()
{
    for (std::size_t i = MainCount(); i < Table.size(); ++i)
        if (Table[i].MainPlot)
            return false;
    return true;
}
static_assert(MainKindsFirst(), "the main plot's kinds open the table");

// Each enum value but Other has exactly one row, at its own place.
constexpr bool RowsInEnumOrder()
{
    // Other has the value 0 and no row, hence the shift by one: S_LgT is 1 at index 0, and S_LgR
    // is 25 at index 24.
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (static_cast<std::size_t>(Table[i].Kind) != i + 1)
            return false;
    // The loop cannot notice rows missing at the end, so the size is compared as well: 49 rows
    // against AModel = 49. This relies on AModel staying the last enumerator.
    return Table.size() == static_cast<std::size_t>(PlotKind::AModel);
}
// InfoOf depends on this order; a row inserted or moved without the same change in the enum stops
// the build.
static_assert(RowsInEnumOrder(), "one row per kind, in the order of PlotKind");

} // namespace

std::span<const PlotKindInfo> PlotKinds() { return Table; }

// Relies on the Main rows being contiguous from index 0, which MainKindsFirst asserts.
std::span<const PlotKindInfo> MainPlotKinds() { return PlotKinds().first(MainCount()); }

// Linear search through the rows. The result refers to a static entry, so a caller may keep the
// reference.
const PlotKindInfo& KindOf(std::string_view plotName)
{
    for (const PlotKindInfo& info : Table)
        if (info.Name == plotName)
            return info;
    return OtherKind;
}

const PlotKindInfo& InfoOf(PlotKind kind)
{
    const auto at = static_cast<std::size_t>(kind);
    // Zero is tested before 1 is subtracted, since the unsigned index would wrap around. AModel,
    // 49, still reads Table[48], while a number cast to PlotKind beyond that falls back to
    // OtherKind. Both branches are const lvalues of the same type, so the returned reference binds
    // to the static entry and not to a temporary copy.
    return at == 0 || at > Table.size() ? OtherKind : Table[at - 1];
}

} // namespace quelmora
