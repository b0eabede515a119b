/*
 * Works out which plot kinds the dialog offers for a test and where each option stands, and
 * separately lists the rate step end times. BuildPlotList first takes a list for the scheme from
 * ByScheme, then lets the treatment, delayed-start and single-well rules replace or extend it, and
 * finally turns it into placed options. A list travels as a Built: its base kinds fill the first
 * column and its extras the second. Later rules overwrite the result of earlier ones, so their
 * order decides the outcome.
 */
#include "plotlist.h"

#include "core/solutions/plotkind.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <algorithm>

namespace quelmora {

namespace {

using List = std::vector<std::string>;

// Nine kinds, used for a single-well "Theis" test and for the leaky group. Unlike ListB it has
// "lg(s) - lg(r)" and lacks "s - well".
const List& ListA()
{
    static const List list
        = { "s - lg(t / r ^ 2)", "s - lg(r)", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(t)",
              "lg(s) - lg(r)", "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)", "s - t ^ n", "Q - t" };
    return list;
}

// The size of this list is repeated as the literal 9 in GeneralPlotList, so adding or removing a
// kind means changing both.
const List& ListB()
{
    static const List list
        = { "s - lg(t / r ^ 2)", "s - lg(r)", "s - well", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(t)",
              "(s1 / s2) - lg(t)", "(s1 - s2) - lg(t)", "s - t ^ n", "Q - t" };
    return list;
}

// The size is repeated as the literal 6 in GeneralPlotList and must change together with the list.
const List& ListC()
{
    static const List list = { "s - well", "lg(s) - lg(t)", "(s1 / s2) - lg(t)",
        "(s1 - s2) - lg(t)", "s - t ^ n", "Q - t" };
    return list;
}

// A reverse search starting at position 0 can match only at the start of the text, so this is a
// prefix test: "Theis-I-II" passes for "Theis".
bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

struct Built
{
    // The first `First` kinds belong to the first column, and whatever follows them goes to the
    // second. Appending to Kinds without touching First therefore adds to the second column.
    List Kinds;
    int First = 0;
};

// First is taken from the base before the extras are appended. ListA with three extras gives 12
// kinds and First = 9.
Built Base(const List& base, List extras = {})
{
    Built b { base, static_cast<int>(base.size()) };
    b.Kinds.insert(b.Kinds.end(), extras.begin(), extras.end());
    return b;
}

// For a well count other than "Single" or "Multi", GeneralPlotList leaves the zero count and empty
// list set here, so the result is an empty Built.
Built General(const std::string& wellCountKind)
{
    int count = 0;
    List list;
    GeneralPlotList(wellCountKind, count, list);
    return { list, count };
}

// The kinds of the scheme, before the recovery, delayed-start and single-well rules.
Built ByScheme(const PlotListInputs& in)
{
    const std::string& key = in.SchemeKey;
    const bool one = in.WellCountKind == "Single";
    const bool several = in.WellCountKind == "Multi";
    const bool constant = in.RateKind == "Const";
    const bool variable = in.RateKind == "Var";
    const int t = in.Treatment;

    // This block returns on every path. The blocks below can fall out of their tests, for example
    // when the well count is neither value, and then reach the general list at the end.
    if (key == "Theis") {
        if (one && constant) {
            if (t == 1)
                return Base(ListA(), { "s - lg(t')", "(s0 / s) - lg(t)", "(s0 - s) - lg(t'')" });
            if (t == 2)
                return Base(ListA(), { "s - lg(t')", "s - lg(t' / r ^ 2)" });
            return Base(ListA());
        }
        if (one && variable)
            return Base(
                ListA(), { "(s / Q) - lg(t')", "(s / Q) - lg(t' / r ^ 2)", "(s / Q) - lg(r)" });
        if (several && constant) {
            if (t == 1)
                return Base(ListC(), { "s - lg(t')" });
            if (t == 2)
                return Base(ListC(), { "s - lg(t')", "s - lg(t' / r' ^ 2)", "s - lg(r')" });
            // Treatments 1 and 2 have already returned. Treatment 3 gets extras only without a
            // rate delay; with one it ends at the plain ListC below.
            if (!in.RateDelay && (t == 0 || t == 3 || t == 4))
                return Base(ListC(), { "s - lg(t / r' ^ 2)", "s - lg(r')" });
            if (in.RateDelay && (t == 0 || t == 4))
                return Base(ListC(),
                    { "(s / Q) - lg(t')", "(s / Q) - lg(t' / r' ^ 2)", "(s / Q) - lg(r')" });
            return Base(ListC());
        }
        if (several && variable)
            return Base(
                ListC(), { "(s / Q) - lg(t')", "(s / Q) - lg(t' / r' ^ 2)", "(s / Q) - lg(r')" });
        return General(in.WellCountKind);
    }
    if (key == "Theis-I") {
        List extras;
        if (constant)
            extras.push_back("s - lg(r')");
        if (one)
            return Base(ListB(), extras);
        if (several)
            return Base(ListC(), extras);
    }
    if (key == "Theis-II") {
        if (one) {
            if (t == 1)
                return Base(ListB(), { "s - lg(t')" });
            if (t == 2)
                return Base(ListB(), { "s - lg(t')", "s - lg(t' / r')", "s - lg(r')" });
            return Base(ListB(), { "s - lg(t / r')", "s - lg(r')" });
        }
        if (several && constant)
            return Base(ListC(), { "s - lg(t / r')", "s - lg(r')" });
        if (several && variable)
            return Base(ListC());
    }
    if (key == "Theis-I-I" || key == "Theis-II-II" || key == "Theis-I-II") {
        List extras;
        // "Theis-II-II" never gets an extra here, and neither does a rate kind other than "Const".
        if (key != "Theis-II-II" && constant)
            extras.push_back(t == 1 ? "s - lg(t')" : "s - lg(r')");
        if (one)
            return Base(ListB(), extras);
        if (several)
            return Base(ListC(), extras);
    }
    const bool pointBounded = key == "Point-I" || key == "Point-II" || key == "Point-I-I"
        || key == "Point-II-II" || key == "Point-I-II";
    if (key == "Point" || pointBounded) {
        if (one && constant) {
            if (key == "Point")
                return Base(ListB(),
                    { "s - 1 / t ^ 0.5", "s - 1 / d", "ds - d / t ^ 0.5",
                        "lg(ds) - lg(t / d ^ 2)" });
            return Base(ListB(), { "s - 1 / t ^ 0.5", "lg(ds) - lg(t / d ^ 2)" });
        }
        if (several)
            return Base(ListC(), { "s - 1 / t ^ 0.5" });
        // An empty Built, not the general list: only option 0 remains, unless a later rule in
        // BuildPlotList adds kinds.
        if (one && variable)
            return {};
    }
    if (key == "Leaky" || key == "LeakyUnconst" || key == "LeakyCapasity" || key == "TwoUnconf"
        || key == "Multilayers" || key == "Constant head") {
        if (one)
            return Base(ListA());
        if (several)
            return Base(ListC());
    }
    if (key == "Unconf") {
        if (one) {
            if (t == 1)
                return Base(ListB(), { "s* - lg(t')" });
            if (t == 2)
                return Base(ListB(), { "s* - lg(t')", "s* - lg(t' / r ^ 2)" });
            return Base(ListB(),
                { "s* - lg(t)", "s* - lg(t / r ^ 2)", "s* - lg(r)", "lg(s*) - lg(t / r ^ 2)",
                    "lg(s*) - lg(t)", "(s1* - s2*) - lg(t)" });
        }
        if (several)
            return Base(ListC(), { "s* - lg(t)", "lg(s*) - lg(t)" });
    }
    // Passed as a base without extras, so all four kinds stay in the first column, whatever the
    // well count.
    if (key == "Slug test")
        return Base({ "(s / s0) - lg(t)", "lg(s0 / s) - t", "s - t ^ n", "Q - t" });
    return General(in.WellCountKind);
}

} // namespace

void GeneralPlotList(const std::string& wellCountKind, int& count, std::vector<std::string>& list)
{
    if (wellCountKind == "Single") {
        count = 9;
        list = ListB();
    } else if (wellCountKind == "Multi") {
        count = 6;
        list = ListC();
    }
}

// Copies everything the choice depends on into one value, so BuildPlotList reads neither the
// session nor the disk; the caller finds out whether the rate file exists.
PlotListInputs PlotListInputsFrom(const Session& s, bool rateFileExists)
{
    PlotListInputs in;
    in.SchemeKey = s.Analysis.SchemeKey;
    in.WellCountKind = s.Test.WellCountKind;
    in.RateKind = s.Test.RateKind;
    in.RateDelay = s.Test.RateDelay;
    in.Treatment = s.Test.Treatment;
    in.SingleWellMethod = s.Analysis.SingleWellMethod;
    in.ObsCount = s.Test.ObsCount;
    in.PlotName = s.Analysis.PlotName;
    in.RateFileExists = rateFileExists;
    return in;
}

PlotList BuildPlotList(const PlotListInputs& in, int pixelTwips)
{
    const int t = in.Treatment;
    Built built = ByScheme(in);
    const bool oneUnconf = in.SchemeKey == "Unconf" && in.WellCountKind == "Single";
    // Under treatments 1 and 2 the scheme's own list survives only for keys starting with "Theis",
    // for single-well "Unconf" and for "Slug test". "Leaky" with "Single" and t = 1, for instance,
    // changes from ListA to ListB.
    if ((t == 1 || t == 2) && !StartsWith(in.SchemeKey, "Theis") && !oneUnconf
        && in.SchemeKey != "Slug test")
        built = General(in.WellCountKind);
    // Must follow the replacement above, which would otherwise drop this kind. First stays as it
    // is, so the option lands in the second column.
    if (t == 4 && ((in.RateKind == "Const" && in.RateDelay) || in.RateKind == "Var"))
        built.Kinds.push_back("s - lg(t - t0)");
    // Comes last because it discards everything chosen so far, including the "s - lg(t - t0)"
    // kind.
    if (in.SingleWellMethod) {
        built = Base({ "lg(s) - lg(t)", "s - t ^ n", "Q - t" });
        // The prefix test takes in every key that begins with "Unconf". The starred kinds are
        // pushed after Base has set First to 3, so they form the second column.
        if (StartsWith(in.SchemeKey, "Unconf")) {
            if (t == 0 || t == 3 || t == 4) {
                built.Kinds.push_back("s* - lg(t)");
                built.Kinds.push_back("lg(s*) - lg(t)");
            } else {
                built.Kinds.push_back("s* - lg(t')");
            }
        }
    }

    PlotList list;
    const int n = static_cast<int>(built.Kinds.size());
    const int a = built.First;
    list.FirstColumnCount = a;
    // The height also serves as the row pitch: with pixelTwips = 15 it is 372 - 12 + 15 = 375,
    // which puts the first column at 240, 615, 990 and so on.
    PlotOptionLayout zero { PlotOptionLeft, PlotOptionTop, PlotOptionDesignWidth,
        PlotOptionDesignHeight - 12 + pixelTwips };
    // n differs from a only when there are extras; all options, option 0 included, are then
    // narrowed to make room for the second column.
    if (n != a)
        zero.Width = PlotOptionNarrowWidth;
    list.Options.push_back({ "s - lg(t)", true, zero });
    // Option i shows Kinds[i - 1], because option 0 is fixed and not part of Kinds.
    for (int i = 1; i <= n; ++i) {
        PlotOption o { built.Kinds[static_cast<size_t>(i - 1)], true, zero };
        // Each first-column option stands one row below the one before it, so the options have to
        // be appended in order.
        if (i <= a) {
            o.Place.Top = list.Options[static_cast<size_t>(i - 1)].Place.Top + zero.Height;
        } else {
            // The second column starts level with option 0. With a = 9, option 10 has k = 0 and
            // Top 240, and option 11 has k = 1 and stands one row lower.
            const int k = i - a - 1; // row in the second column
            o.Place.Left = PlotSecondColumnLeft;
            o.Place.Top = zero.Top + k * zero.Height;
        }
        list.Options.push_back(o);
    }
    // Starts at 1, so option 0 always stays enabled.
    for (size_t i = 1; i < list.Options.size(); ++i) {
        PlotOption& o = list.Options[i];
        const PlotKindInfo& kind = KindOf(o.Caption);
        // Only a count of exactly 1 disables the pair kinds; a count of 0 leaves them enabled.
        if (kind.PairKind && in.ObsCount == 1)
            o.Enabled = false;
        if (kind.Kind == PlotKind::Q_T && (t == 1 || t == 2 || t == 3 || !in.RateFileExists))
            o.Enabled = false;
    }
    // Option 0 takes part here, and the first matching caption wins. Enabled is not consulted, so
    // a disabled option can be the selected one.
    for (size_t i = 0; i < list.Options.size(); ++i)
        if (list.Options[i].Caption == in.PlotName) {
            list.Selected = static_cast<int>(i);
            break;
        }
    return list;
}

std::vector<StepEntry> RateStepEntries(const TestData& test, int timeFactor)
{
    struct Value
    {
        // Shown is the scaled value used for sorting and text; Days keeps the unscaled table value
        // for the entry.
        float Shown;
        float Days;
    };
    std::vector<Value> values;
    // Tables not built yet (no rate steps read) give no entries.
    const int wells = std::min<int>(test.PumpCount, test.RateStepCounts.Upper());
    // Wells and steps count from 1. Both loops are also limited by the table bounds, so a count
    // larger than its table does not read past the end.
    for (int i = 1; i <= wells; ++i)
        for (int k = 1; k <= std::min<int>(test.RateStepCounts(i), test.RateStepEnds.Upper2());
             ++k) {
            const float days = test.RateStepEnds(i, k);
            values.push_back({ static_cast<float>(static_cast<double>(days) * timeFactor), days });
        }
    std::vector<StepEntry> entries;
    // The limit applies before equal values are merged: with two wells, 21 steps give an empty
    // list even if many of them coincide.
    if (values.size() > static_cast<size_t>(10 * test.PumpCount))
        return entries;
    // Sorting puts equal values side by side, which the comparison with only the last entry below
    // relies on. Being stable, it keeps equal values in well and step order, so the earliest one
    // supplies Days.
    std::stable_sort(values.begin(), values.end(),
        [](const Value& a, const Value& b) { return a.Shown < b.Shown; });
    // Values are compared as text, so two that differ slightly but print alike also become one
    // entry.
    for (const Value& v : values)
        if (entries.empty() || text::NumberText(v.Shown) != entries.back().Text)
            entries.push_back({ text::NumberText(v.Shown), v.Days });
    return entries;
}

} // namespace quelmora
