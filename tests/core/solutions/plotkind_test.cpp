#include "core/solutions/plotkind.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

using namespace quelmora;

namespace {

bool StartsWith(std::string_view s, std::string_view head)
{
    return s.substr(0, head.size()) == head;
}
bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

} // namespace

TEST(PlotKindCatalogue, EveryNameFindsItsOwnUniqueEntry)
{
    std::set<std::string_view> names;
    std::set<PlotKind> kinds;
    for (const PlotKindInfo& info : PlotKinds()) {
        EXPECT_TRUE(names.insert(info.Name).second) << info.Name;
        EXPECT_TRUE(kinds.insert(info.Kind).second) << info.Name;
        EXPECT_NE(info.Kind, PlotKind::Other) << info.Name;
        EXPECT_EQ(&KindOf(info.Name), &info) << info.Name;
        EXPECT_EQ(&InfoOf(info.Kind), &info) << info.Name;
    }
    // The menu rules, the small plots, the inverse runs and the areal model name these.
    for (const char* name : { "(s / Q) - lg(t)", "(s / Q) - lg(t / r' ^ 2)", "H - t", "H - lg(t)",
             "Q - t", "Q - lg(t)", "Ucode", "AModel" })
        EXPECT_NE(KindOf(name).Kind, PlotKind::Other) << name;
}

TEST(PlotKindCatalogue, UnknownNamesAreOtherWithoutValueOrLogAxes)
{
    // Compared exactly: case, blanks and spacing count.
    for (const char* name : { "", "S - lg(t)", "s - lg(t) ", "s - lg(t/r^2)", "lg(s)", "s*" }) {
        const PlotKindInfo& info = KindOf(name);
        EXPECT_EQ(info.Kind, PlotKind::Other) << name;
        EXPECT_EQ(info.Rule, AbscissaRule::None) << name;
        EXPECT_EQ(info.Log, LogForm::None) << name;
        EXPECT_FALSE(info.LogX || info.LogY || info.DistanceKind || info.PairKind || info.PerRate
            || info.MainPlot)
            << name;
    }
    EXPECT_EQ(&InfoOf(PlotKind::Other), &KindOf("no such kind"));
}

// The main plot window's own kinds open the catalogue, as its coordinate table expects.
TEST(PlotKindCatalogue, MainPlotKindsAreThePlotWindowsOwn)
{
    ASSERT_EQ(MainPlotKinds().size(), 42u);
    EXPECT_EQ(MainPlotKinds().front().Kind, PlotKind::S_LgT);
    EXPECT_EQ(MainPlotKinds().back().Kind, PlotKind::Q_T);
    for (const PlotKindInfo& info : PlotKinds())
        EXPECT_EQ(info.MainPlot, &info <= &MainPlotKinds().back()) << info.Name;
}

// The plot traits carry what the name tests they replaced decided.
TEST(PlotKindCatalogue, PlotTraitsFollowTheNamesTheyReplaced)
{
    for (const PlotKindInfo& info : PlotKinds()) {
        const std::string_view n = info.Name;
        SCOPED_TRACE(std::string(n));
        EXPECT_EQ(info.LogX, EndsWith(n, "lg(t)") || EndsWith(n, "lg(r)"));
        EXPECT_EQ(info.LogY, StartsWith(n, "lg(s)"));
        EXPECT_EQ(info.EquivDistance, EndsWith(n, "r' ^ 2)") || EndsWith(n, "r')"));
        EXPECT_EQ(info.PerRate, StartsWith(n, "(s / Q)"));
        EXPECT_EQ(info.CorrectedDrawdown,
            StartsWith(n, "(s1* - s2*)") || StartsWith(n, "lg(s*)") || StartsWith(n, "s*"));
        EXPECT_EQ(info.PumpingWells, StartsWith(n, "Q - "));
        // Two wells' drawdowns, or their theoretical values f.
        EXPECT_EQ(info.PairKind,
            n.find("s1") != std::string_view::npos || n.find("f0") != std::string_view::npos);
        EXPECT_EQ(info.Ratio, n.find(" / s") != std::string_view::npos);
        EXPECT_EQ(info.Recovery,
            (n.find("t'") != std::string_view::npos && !info.PerRate) || EndsWith(n, "(t - t0)"));
    }
    // The distance kinds: one point per shown well and selected time.
    for (PlotKind k : { PlotKind::S_LgR, PlotKind::LgS_LgR, PlotKind::Sc_LgR, PlotKind::S_LgRImage,
             PlotKind::S_InvD, PlotKind::S_Well, PlotKind::SQ_LgR, PlotKind::SQ_LgRe })
        EXPECT_TRUE(InfoOf(k).DistanceKind) << InfoOf(k).Name;
    int distance = 0;
    for (const PlotKindInfo& info : PlotKinds())
        distance += info.DistanceKind;
    EXPECT_EQ(distance, 8);
}

// The theoretical value's reading of each of its plot kinds, as it has classified them: the
// abscissa rule, "s - t ^ n" alone reading TimePower, the three ratios of theoretical values
// left unscaled, the lg of the value on the names that begin with lg(s) or lg(s*), lg of the
// value times d on "lg(ds) - lg(t / d ^ 2)", absolute directions on "AModel".
TEST(PlotKindCatalogue, TheoreticalTraitsOfEveryKindWithAValue)
{
    using A = AbscissaRule;
    using L = LogForm;
    struct Row
    {
        const char* name;
        AbscissaRule rule;
        bool userTimePower = false;
        bool dimensionless = false;
        LogForm log = L::None;
        bool amodel = false;
    };
    const Row rows[] = {
        { "s - lg(t)", A::LogTime },
        { "lg(s) - lg(t)", A::LogTime, false, false, L::Value },
        { "(s1 / s2) - lg(t)", A::LogTime },
        { "(s1 - s2) - lg(t)", A::LogTime },
        { "(s0 / s) - lg(t)", A::LogTime, false, true },
        { "(s / s0) - lg(t)", A::LogTime },
        { "s* - lg(t)", A::LogTime },
        { "lg(s*) - lg(t)", A::LogTime, false, false, L::Value },
        { "(s1* - s2*) - lg(t)", A::LogTime },
        { "Ucode", A::TimePower },
        { "AModel", A::TimePower, false, false, L::None, true },
        { "s - t ^ n", A::TimePower, true },
        { "(s1 / s2) - (f1 / f2)", A::TimePower, false, true },
        { "lg(s0 / s) - lg(f0 / f)", A::TimePower, false, true },
        { "s - lg(t - t0)", A::LogTimeSinceStop },
        { "s - 1 / t ^ 0.5", A::InverseRootTime },
        { "lg(s) - lg(t / r ^ 2)", A::LogTimeOverR2, false, false, L::Value },
        { "s - lg(t / r ^ 2)", A::LogTimeOverR2 },
        { "s* - lg(t / r ^ 2)", A::LogTimeOverR2 },
        { "lg(s*) - lg(t / r ^ 2)", A::LogTimeOverR2, false, false, L::Value },
        { "ds - d / t ^ 0.5", A::InverseRootTimeOverD },
        { "lg(ds) - lg(t / d ^ 2)", A::LogTimeOverD2, false, false, L::ValueTimesDistance },
        { "(s0 - s) - lg(t'')", A::Recovery },
        { "s - lg(t')", A::Recovery },
        { "s* - lg(t')", A::Recovery },
        { "s* - lg(t' / r ^ 2)", A::RecoveryOverR2 },
        { "s - lg(t' / r ^ 2)", A::RecoveryOverR2 },
        { "s - lg(t' / r' ^ 2)", A::RecoveryOverEquivR2 },
        { "lg(s) - lg(r)", A::Distance, false, false, L::Value },
        { "s - lg(r)", A::Distance },
        { "s* - lg(r)", A::Distance },
        { "s - 1 / d", A::InverseDistance },
        { "s - well", A::WellTime },
    };
    std::set<std::string_view> withValue;
    for (const Row& row : rows) {
        const PlotKindInfo& info = KindOf(row.name);
        SCOPED_TRACE(row.name);
        EXPECT_NE(info.Kind, PlotKind::Other);
        EXPECT_EQ(info.Rule, row.rule);
        EXPECT_EQ(info.UserTimePower, row.userTimePower);
        EXPECT_EQ(info.Dimensionless, row.dimensionless);
        EXPECT_EQ(info.Log, row.log);
        EXPECT_EQ(info.AModel, row.amodel);
        withValue.insert(row.name);
    }
    // Every other kind has no theoretical value and none of its flags.
    for (const PlotKindInfo& info : PlotKinds()) {
        if (withValue.count(info.Name))
            continue;
        SCOPED_TRACE(std::string(info.Name));
        EXPECT_EQ(info.Rule, A::None);
        EXPECT_FALSE(info.UserTimePower || info.Dimensionless || info.AModel);
        EXPECT_EQ(info.Log, L::None);
    }
}
