#pragma once

// The plot-kind catalogue: every plot kind the system knows, named by its text (PlotName, such
// as "s - lg(t)"), with the traits that the theoretical value, the plot window, the menu rules
// and the solutions ask about. A name is compared exactly, case and blanks included; a name not
// in the catalogue is the Other kind, which has no theoretical value and is plotted as lg(t)
// against s. Nothing else tests a plot kind's name string: whoever needs to know something about
// a kind asks KindOf and reads a trait, or compares the PlotKind value.

#include <cstdint>
#include <span>
#include <string_view>

namespace quelmora {

enum class PlotKind : uint8_t {
    Other, // a name not in the catalogue
    S_LgT,
    LgS_LgT,
    S_TPowerN,
    S_InvSqrtT,
    S_LgTr2,
    LgS_LgTr2,
    S_LgTre2,
    S_LgTrImage,
    S_LgTMinusT0,
    S_LgTRecovery,
    S_LgTer2,
    S_LgTere2,
    S_LgTeImage,
    S0MinusS_LgTe,
    S0OverS_LgT,
    SOverS0_LgT,
    LgS0OverS_T,
    Sc_LgT,
    Sc_LgTr2,
    Sc_LgR,
    Sc_LgTRecovery,
    Sc_LgTer2,
    LgSc_LgT,
    LgSc_LgTr2,
    S_LgR,
    LgS_LgR,
    S_LgRImage,
    S_InvD,
    S_Well,
    DS_DOverSqrtT,
    LgDS_LgTd2,
    SQ_LgTRate,
    SQ_LgTRater2,
    SQ_LgTRatere2,
    SQ_LgR,
    SQ_LgRe,
    S1MinusS2_LgT,
    S1OverS2_LgT,
    Sc1MinusSc2_LgT,
    S1OverS2_F1OverF2,
    LgS0OverS_LgF0OverF,
    Q_T,
    // Kinds that the main plot window draws as lg(t) against s, as it does an unknown name.
    SQ_LgT,
    SQ_LgTre2,
    H_T,
    H_LgT,
    Q_LgT,
    Ucode, // the inverse-modelling runs: time points
    AModel, // the areal model: time points, absolute directions
};

// How the theoretical value turns its abscissa x into a time t, a distance r and an offset z
// (tp the pumping duration, d the distance including the vertical offset).
enum class AbscissaRule : uint8_t {
    TimePower, // t = x ^ n
    LogTime, // t = 10^x
    LogTimeSinceStop, // t = 10^x + tp
    InverseRootTime, // t = 1 / x^2
    LogTimeOverR2, // t = 10^x r^2
    InverseRootTimeOverD, // t = (d / x)^2
    LogTimeOverD2, // t = 10^x d^2
    Recovery, // Horner-type recovery times
    RecoveryOverR2, // t = tp X / (tp - X), X = 10^x r^2
    RecoveryOverEquivR2, // the same with the equivalent distance
    Distance, // r = 10^x, or the time for image-well schemes
    InverseDistance, // r = 1 / x
    WellTime, // t = x
    None, // a plot kind without a theoretical value
};

// The logarithm a theoretical value ends in: none, lg of the value, or lg of the value times d.
enum class LogForm : uint8_t { None, Value, ValueTimesDistance };

// The answers about one kind. The first group is what the theoretical value reads; the second
// what the plot window and the menu rules read.
struct PlotKindInfo
{
    std::string_view Name;
    PlotKind Kind = PlotKind::Other;

    AbscissaRule Rule = AbscissaRule::None;
    LogForm Log = LogForm::None;
    // "s - t ^ n" raises x to the user's TimePower; the other kinds of its rule use 1.
    bool UserTimePower = false;
    // A ratio of theoretical values, not scaled into a drawdown.
    bool Dimensionless = false;
    // The areal model's directions are absolute, not relative to the pumping well.
    bool AModel = false;

    // One point per shown well and selected time, over the well's distance.
    bool DistanceKind = false;
    // Compares the wells Well1 and Well2 and has one curve.
    bool PairKind = false;
    // The drawdown divided by the rate, "(s / Q) ...".
    bool PerRate = false;
    // The abscissa holds r': the equivalent distance of several pumping wells or an image
    // well's distance.
    bool EquivDistance = false;
    // The ordinate is built from the corrected drawdown s* = (2m - s) s of a water-table aquifer.
    bool CorrectedDrawdown = false;
    // A ratio of drawdowns or of theoretical values.
    bool Ratio = false;
    // The abscissa is a time of the recovery after pumping stopped (t', t'', t - t0).
    bool Recovery = false;
    // Plotted over lg t or lg r: the classic logarithmic X axis may show it.
    bool LogX = false;
    // Plotted as lg s: the classic logarithmic Y axis may show it.
    bool LogY = false;
    // The curves are rates of the pumping wells, not drawdowns of the observation wells.
    bool PumpingWells = false;
    // The main plot window has plotted coordinates of its own for the kind.
    bool MainPlot = false;
};

// Every kind of the catalogue; names are unique. The kinds of the main plot window come first.
std::span<const PlotKindInfo> PlotKinds();
// The kinds that the main plot window has plotted coordinates of its own for.
std::span<const PlotKindInfo> MainPlotKinds();
// The entry of a plot name; the Other entry for a name not in the catalogue.
const PlotKindInfo& KindOf(std::string_view plotName);
// The entry of a kind (the Other entry for PlotKind::Other).
const PlotKindInfo& InfoOf(PlotKind kind);

} // namespace quelmora
